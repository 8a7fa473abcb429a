/*
 * Checks the root object of a scenario: its state after construction, its lookups and their
 * fallbacks, its change counter, its searches over units and crossing points, and what survives
 * saving and loading. Tests of plain values make a bare root after registering the classes; the
 * others work through a ScenarioBuilder, which supplies the root together with a database.
 * SaveAndReopen loads the objects afresh, so a test asks Root() again afterwards and carries over
 * plain values such as object ids, not pointers. The change counter is compared before and after a
 * call to tell a real change from an ignored one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/SavedGlobals.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "map/MapObj.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/BombardTarget.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTestEvents.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenCommand.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::At;
using scentest::ScenarioBuilder;

TEST(ScenScenario, ConstructionValuesAndCurrentScenario)
{
    scentest::RegisterClasses();
    // The constructor itself makes the new scenario the current one, so Get() answers `first` here
    // and `second` as soon as that one is built.
    CPtr<ScenScenario> first(new ScenScenario());
    EXPECT_EQ(ScenScenario::Get(), first.Get());
    EXPECT_FALSE(first->IsHiddenFromList());
    EXPECT_FALSE(first->IsGameOver());
    // The clock starts unset, while the start and end times start at minute 0; the two states must
    // not be mistaken for each other.
    EXPECT_EQ(first->GetCurrentTime().GetMinutes(), ZRDateTime::kUnset);
    EXPECT_EQ(first->GetStartTime().GetMinutes(), 0u);
    EXPECT_EQ(first->GetEndTime().GetMinutes(), 0u);
    EXPECT_EQ(first->GetAirDay(), 1);
    EXPECT_EQ(first->GetWeatherMode(), 3);
    EXPECT_EQ(first->GetMapSaveStamp(), -1);
    EXPECT_EQ(first->GetEstabSaveStamp(), -1);
    EXPECT_EQ(first->GetDelayFactor(), CPodFloat());
    EXPECT_TRUE(first->GetEventList().empty());
    // An end equal to the start plays one minute.
    EXPECT_EQ(first->GetDuration().GetMinutes(), 1u);

    CPtr<ScenScenario> second(new ScenScenario());
    EXPECT_EQ(ScenScenario::Get(), second.Get());
    // The table remembers `second` as current. It is needed because destroying `first` clears the
    // current scenario even though `second` is still alive, and the restore then brings `second`
    // back.
    SavedGlobals table;
    ScenScenario::SaveCurrentScenario(table);
    // Destroying one that is not current still leaves none.
    first.Reset();
    EXPECT_EQ(ScenScenario::Get(), nullptr);
    EXPECT_TRUE(ScenScenario::RestoreCurrentScenario(table));
    EXPECT_EQ(ScenScenario::Get(), second.Get());
    // A restore from a table that holds nothing returns false and also clears the current
    // scenario, so a caller cannot count on the earlier one still being there after a failure.
    SavedGlobals empty;
    EXPECT_FALSE(ScenScenario::RestoreCurrentScenario(empty));
    EXPECT_EQ(ScenScenario::Get(), nullptr);
}

// A scenario without a name shows its file name, less any folder before a backslash and less the
// .hbs ending, whose letter case does not matter in the spellings tried: "Old\\Ford.Hbs" gives
// "Ford". Another ending stays, as in "Ridge.dat". A name, once set, takes precedence at once.
TEST(ScenScenario, DisplayNameFallsBackToTheFileName)
{
    struct Case {
        const char* fileName;
        const char* expected;
    };
    for (const Case& c : {Case{"Bridge.HBS", "Bridge"}, Case{"Crossing.hbs", "Crossing"}, Case{"Old\\Ford.Hbs", "Ford"},
                          Case{"Ridge.dat", "Ridge.dat"}}) {
        ScenarioBuilder builder(scentest::kCurrentVersion, c.fileName);
        EXPECT_EQ(builder.Root().GetDisplayName(), c.expected) << c.fileName;
        builder.Root().SetName("Named");
        EXPECT_EQ(builder.Root().GetDisplayName(), "Named");
    }
}

TEST(ScenScenario, FormationEffectsElevenAndAboveReadEntryOne)
{
    scentest::RegisterClasses();
    CPtr<ScenScenario> root(new ScenScenario());
    // The vector keeps a counted reference to each record until the test ends, so the plain
    // pointers the root returns can be compared with it.
    std::vector<CPtr<EstabFormationEffects>> effects;
    for (int n = 0; n < ScenScenario::kFormationEffectsCount; ++n) {
        effects.emplace_back(new EstabFormationEffects());
        root->SetFormationEffects(n, effects.back());
    }
    EXPECT_EQ(root->GetFormationEffects(0), effects[0].Get());
    EXPECT_EQ(root->GetFormationEffects(10), effects[10].Get());
    // Entries 0 to 10 read themselves; from 11 on the answer is entry 1, neither null nor the last
    // entry, and 40 shows that there is no upper limit to trip over.
    EXPECT_EQ(root->GetFormationEffects(11), effects[1].Get());
    EXPECT_EQ(root->GetFormationEffects(12), effects[1].Get());
    EXPECT_EQ(root->GetFormationEffects(40), effects[1].Get());
}

TEST(ScenScenario, CellFortificationOnlyRisesAndIgnoresCellsOutsideTheGrid)
{
    scentest::RegisterClasses();
    CPtr<ScenScenario> root(new ScenScenario());
    // No map bound yet: reads 0, writes nothing.
    root->RaiseCellFortification(GridLoc(1, 1), 3);
    EXPECT_EQ(root->GetCellFortification(GridLoc(1, 1)), 0);

    CPtr<Map> map(new Map("Test"));
    map->SetSize(ZRSize<int32_t>(1000, 800));
    auto table = std::make_unique<MapTerrainTable>(*map);
    // A map of 1000 by 800 in cells of 100 has 10 columns and 8 rows, hence the 80 values given to
    // the fortification below. Column 10 and row 8 are the first ones outside.
    table->SetCellSize(100);
    table->Reset();
    ASSERT_EQ(table->GetColumns(), 10);
    root->SetTerrainTable(std::move(table));
    root->ResizeCellFortification(80);

    int32_t before = root->GetChangeCounter();
    root->RaiseCellFortification(GridLoc(3, 2), 2);
    EXPECT_EQ(root->GetCellFortification(GridLoc(3, 2)), 2);
    // The values lie row by row in one flat vector: column 3 of row 2 is 2 x 10 + 3 = 23.
    EXPECT_EQ(root->GetCellFortifications()[23], 2);
    EXPECT_GT(root->GetChangeCounter(), before);

    // Raising to the same or a lower level writes nothing and leaves the change counter alone, so
    // the scenario does not count as changed.
    before = root->GetChangeCounter();
    root->RaiseCellFortification(GridLoc(3, 2), 2);
    root->RaiseCellFortification(GridLoc(3, 2), 1);
    EXPECT_EQ(root->GetCellFortification(GridLoc(3, 2)), 2);
    EXPECT_EQ(root->GetChangeCounter(), before);

    // A damaged file's short vector, and cells beyond the grid.
    for (const GridLoc& cell : {GridLoc(10, 0), GridLoc(-1, 0), GridLoc(0, 8), GridLoc(0, -1)}) {
        // Column and row need their own checks, as the flat index is not enough: (10, 0) would
        // give index 10, which is the valid cell (0, 1). The others would give -1, 80 and -10,
        // outside the vector.
        root->RaiseCellFortification(cell, 5);
        EXPECT_EQ(root->GetCellFortification(cell), 0);
    }
    // With five values left, cell (3, 2) is still inside the grid but its index 23 lies past the
    // vector's end, so the size of the vector has to be checked as well.
    root->ResizeCellFortification(5);
    root->RaiseCellFortification(GridLoc(3, 2), 4);
    EXPECT_EQ(root->GetCellFortification(GridLoc(3, 2)), 0);
    // The resize is the one change counted since `before`; the five ignored raises add nothing.
    EXPECT_EQ(root->GetChangeCounter(), before + 1);
}

TEST(ScenScenario, CombatPowerBands)
{
    scentest::RegisterClasses();
    CPtr<ScenScenario> root(new ScenScenario());
    // No maximum: every threshold is 0.
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(0)), 0);
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(-3)), 0);
    // The smallest step above 0 already exceeds all ten zero thresholds and lands in the top band.
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat::FromRaw(1)), 9);

    root->SetMaxCombatPower(CPodFloat(900));
    // Thresholds: 10 x 1.8^i + 0.5 in fixed point: 0, 18, 32, 58, 105, 189, 340, 612, 1102, 1984.
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(0)), 0);
    // A value equal to a threshold stays in that threshold's band: 18 is band 1, while 19 exceeds
    // 18 but not 32 and is band 2. Band 9 has no ceiling, so 5000 is in it although the last
    // threshold is 1984.
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(18)), 1);
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(19)), 2);
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(1102)), 8);
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(1103)), 9);
    EXPECT_EQ(root->GetCombatPowerBand(CPodFloat(5000)), 9);
}

TEST(ScenScenario, ContainersMarkChangedAndRemoveByIdentity)
{
    ScenarioBuilder builder;
    ScenScenario& root = builder.Root();
    ScenCommand* a = builder.AddCommand();
    ScenCommand* b = builder.AddCommand();
    ASSERT_EQ(root.GetCommands().size(), 2u);
    const int32_t before = root.GetChangeCounter();
    root.RemoveCommand(a);
    EXPECT_GT(root.GetChangeCounter(), before);
    ASSERT_EQ(root.GetCommands().size(), 1u);
    EXPECT_EQ(root.GetCommands()[0].Get(), b);

    ScenWeatherRegion* region = builder.AddWeatherRegion("North", 2);
    builder.AddWeatherRegion("South", 2);
    // The default region is the one added first.
    EXPECT_EQ(root.GetDefaultWeatherRegion(), region);
    // kept, so that what the deletion did to it can be looked at
    CPtr<ScenWeatherRegion> kept(region);
    root.DeleteAllWeatherRegions();
    EXPECT_TRUE(root.GetWeatherRegions().empty());
    // The regions leave the database as well as the root's list, which shows as a null database on
    // the one kept alive.
    EXPECT_EQ(region->GetDatabase(), nullptr);
}

TEST(ScenScenario, RoundTripAtCurrentVersion)
{
    // Called for its effect, not its result: the event class has to be known before events of it
    // are read back from the file.
    TestPlainEvent::StaticClass();
    ScenarioBuilder builder;
    ScenScenario& root = builder.Root();
    builder.Settings("Bridgehead", At(1944, 6, 5, 6, 30), At(1944, 6, 7, 18, 0), "Hold the bridge.");
    root.SetHiddenFromList(true);
    // The values differ from those of a new root (air day 3 against 1, weather mode 1 against 3,
    // stamps 77 and 88 against -1), so a field lost on the way would not pass unnoticed. The
    // fractions 1.5 and 321.25 are exact in binary, which lets them be compared for equality.
    root.SetAirDay(3);
    root.SetExtraText1("one");
    root.SetExtraText2("two");
    root.SetMapFileName("Valley.hbm");
    root.SetMapSaveStamp(77);
    root.SetEstabFileName("Armies.hbe");
    root.SetEstabSaveStamp(88);
    root.SetScenarioOption(2);
    root.SetDelayFactor(CPodFloat(1.5));
    root.SetWeatherMode(1);
    root.SetMaxCombatPower(CPodFloat(321.25));
    root.ResizeCellFortification(4);
    builder.AddCommand();
    builder.AddComputerPlayer("Axis staff");
    builder.AddWeatherRegion("Valley");
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto* event = builder.Add(new TestPlainEvent());
        // The times fall, 10, 9 and 8 minutes after the start, so the order of adding is the
        // reverse of the order in time. The ids are read from the list after scheduling, which
        // makes the comparison one of stored order.
        event->SetTime(root.GetStartTime() + ZRDuration(uint32_t(10 - i)));
        root.ScheduleEvent(event);
    }
    for (const auto& reference : root.GetEventList())
        ids.push_back(reference.GetObjectID());

    builder.SaveAndReopen();
    // `root` belongs to the objects from before the reopening, so the loaded root is fetched under
    // a new name.
    ScenScenario& again = builder.Root();
    EXPECT_EQ(ScenScenario::Get(), &again);
    EXPECT_EQ(builder.Database().GetDataVersion(), 163);
    EXPECT_TRUE(again.IsHiddenFromList());
    EXPECT_FALSE(again.IsGameOver());
    // The test sets no current time of its own; the clock comes back at the start time.
    EXPECT_EQ(again.GetCurrentTime(), At(1944, 6, 5, 6, 30));
    EXPECT_EQ(again.GetAirDay(), 3);
    EXPECT_EQ(again.GetName(), "Bridgehead");
    EXPECT_EQ(again.GetBriefing(), "Hold the bridge.");
    EXPECT_EQ(again.GetExtraText1(), "one");
    EXPECT_EQ(again.GetExtraText2(), "two");
    EXPECT_EQ(again.GetMapFileName(), "Valley.hbm");
    EXPECT_EQ(again.GetMapSaveStamp(), 77);
    EXPECT_EQ(again.GetEstabFileName(), "Armies.hbe");
    EXPECT_EQ(again.GetEstabSaveStamp(), 88);
    EXPECT_EQ(again.GetStartTime(), At(1944, 6, 5, 6, 30));
    EXPECT_EQ(again.GetEndTime(), At(1944, 6, 7, 18, 0));
    EXPECT_EQ(again.GetScenarioOption(), 2);
    EXPECT_EQ(again.GetDelayFactor(), CPodFloat(1.5));
    EXPECT_EQ(again.GetWeatherMode(), 1);
    EXPECT_EQ(again.GetMaxCombatPower(), CPodFloat(321.25));
    EXPECT_EQ(again.GetCellFortifications().size(), 4u);
    EXPECT_EQ(again.GetCommands().size(), 1u);
    ASSERT_EQ(again.GetWeatherRegions().size(), 1u);
    ASSERT_NE(again.GetDefaultWeatherRegion(), nullptr);
    EXPECT_EQ(again.GetDefaultWeatherRegion()->GetName(), "Valley");
    EXPECT_EQ(again.GetDefaultWeatherRegion()->GetDayCount(), 3);
    std::vector<int32_t> reread;
    for (const auto& reference : again.GetEventList())
        reread.push_back(reference.GetObjectID());
    EXPECT_EQ(reread, ids);

    // The summary is read from the database by itself, without the root, and must agree with it,
    // including the duration the root works out from its times.
    ScenarioSummary summary;
    ASSERT_TRUE(summary.Read(builder.Database()));
    EXPECT_EQ(summary.name, "Bridgehead");
    EXPECT_EQ(summary.duration.GetMinutes(), again.GetDuration().GetMinutes());
    EXPECT_EQ(summary.mapFileName, "Valley.hbm");
    EXPECT_EQ(summary.hiddenFromList, 1);
}

TEST(ScenScenario, OldEventQueueIsOrderedByThePostLoadStep)
{
    TestPlainEvent::StaticClass();
    TestMoveEvent::StaticClass();
    // Version 155 gives the file the older form of the event queue, the one that is put in order
    // after loading.
    ScenarioBuilder builder(155);
    ScenScenario& root = builder.Root();
    builder.Settings("Old", At(1944, 6, 5, 6, 0), At(1944, 6, 5, 18, 0));
    // Stored in the order added: an old file held a sorted queue, and the
    // reader orders it again.
    std::vector<int32_t> stored;
    for (uint32_t minutes : {30u, 10u, 20u, 10u}) {
        auto* event = builder.Add(new TestMoveEvent());
        // Equal ordering values leave the two events at minute 10 tied, so that the object id
        // decides between them.
        event->SetOrderingValue(CPodFloat());
        event->SetTime(root.GetStartTime() + ZRDuration(minutes));
        // Appended directly, past ScheduleEvent, so that the list is stored in the order 30, 10,
        // 20, 10.
        root.GetEventList().emplace_back(event);
        stored.push_back(event->GetObjectID());
    }
    builder.SaveAndReopen();
    ScenScenario& again = builder.Root();
    EXPECT_FALSE(again.HasOldEventQueue());
    std::vector<int32_t> order;
    for (const auto& reference : again.GetEventList())
        order.push_back(reference.GetObjectID());
    // 10 (lower id first), 10, 20, 30.
    EXPECT_EQ(order, (std::vector<int32_t>{stored[1], stored[3], stored[2], stored[0]}));
    // The counter is above 0 though the test has edited nothing since loading: putting the queue
    // in order counts as a change to the root.
    EXPECT_GT(again.GetChangeCounter(), 0);

    // Saved again at the current version, the list is the count-and-references form.
    ASSERT_TRUE(builder.Database().Create((builder.Folder() + "/Again.hbs").c_str(), 163, 128));
    ScenScenario* third = nullptr;
    // The new file is written before the close, while the loaded objects exist. From here on
    // `again` must not be used; `order` holds plain ids and remains valid for the comparison.
    builder.Database().Close();
    auto reopened = scentest::OpenScenario(builder.Folder() + "/Again.hbs", &third);
    ASSERT_NE(third, nullptr);
    std::vector<int32_t> kept;
    for (const auto& reference : third->GetEventList())
        kept.push_back(reference.GetObjectID());
    EXPECT_EQ(kept, order);
}

// Status 0 puts the unit on the map, and a caller passes 4 for one that is off it. The pointer
// returned is borrowed; the unit stays in the builder's database.
ScenRealForce* AddUnit(ScenarioBuilder& builder, int32_t x, int32_t y, int status = 0)
{
    auto* unit = builder.Add(new ScenRealForce());
    unit->SetLocation(ZRPoint<int32_t>(x, y));
    unit->SetStatus(status);
    return unit;
}

TEST(ScenScenario, UnitsNearAPointAndInARectangle)
{
    ScenarioBuilder builder;
    ScenRealForce* a = AddUnit(builder, 1000, 1000);
    ScenRealForce* b = AddUnit(builder, 1500, 1000);  // 500 along one axis: not farther
    AddUnit(builder, 1300, 1400);                      // 500 on the slant: farther, as the point test has it
    AddUnit(builder, 1000, 1200, 4);                   // not on the map
    ScenRealForce* c = AddUnit(builder, 1501, 1000);  // 501 away
    std::vector<CPodPtr<ScenRealForce>> near;
    // The limit is inclusive: 500 along an axis is found and 501 is not. The unit at (1300, 1400)
    // is 300 and 400 away, exactly 500 by Pythagoras, yet is left out, so an exact distance in
    // place of the point test's own measure would change the result.
    builder.Root().FindUnitsNear(ZRPoint<int32_t>(1000, 1000), 500, near);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0].Get(), a);
    EXPECT_EQ(near[1].Get(), b);

    // Footprints: frontage across the facing, depth along it.
    c->SetUnitFrontage(400);
    c->SetUnitDepth(100);
    std::vector<BombardTarget> targets;
    // The unit stands at (1501, 1000), so half its frontage, 200, and half its depth, 50, give
    // 1301 to 1701 by 950 to 1050. The rectangle catches just the strip from 1650 on, yet coverage
    // and zoneShare are 1: the search does not put the overlapped part into them.
    builder.Root().FindUnitsInRectangle(ZRRect<int32_t>(1650, 900, 1800, 1100), targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].unit.Get(), c);
    EXPECT_EQ(targets[0].footprint, ZRRect<int32_t>(1301, 950, 1701, 1050));
    EXPECT_EQ(targets[0].coverage, CPodFloat(1));
    EXPECT_EQ(targets[0].zoneShare, CPodFloat(1));
    EXPECT_EQ(targets[0].menLost, 0);
    // Turned a quarter, the footprint stands the other way.
    c->SetFacing(CPodFloat(1.5708));
    // After the quarter turn the half sizes change places, giving 1451 to 1551 by 800 to 1200.
    // That ends short of 1650, so the first rectangle now misses, while the second, from 1150 to
    // 1240 in y, meets the lower or upper end up to 1200.
    targets.clear();
    builder.Root().FindUnitsInRectangle(ZRRect<int32_t>(1650, 900, 1800, 1100), targets);
    EXPECT_TRUE(targets.empty());
    builder.Root().FindUnitsInRectangle(ZRRect<int32_t>(1500, 1150, 1600, 1240), targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].footprint, ZRRect<int32_t>(1451, 800, 1551, 1200));
}

// The rectangle search answers as a walk over every unit would, in the same
// order, while units move, turn, resize, leave the map, join and leave the
// database between searches.
TEST(ScenScenario, TheRectangleSearchFollowsEveryChangeOfTheUnits)
{
    ScenarioBuilder builder;
    std::vector<ScenRealForce*> units;
    // Units taken out of the database stay alive for the expected answer.
    std::vector<CPtr<ScenRealForce>> keep;
    uint32_t state = 99;
    // A small generator with a fixed seed, so a failing round comes up again when the same build
    // is rerun. The product wraps in unsigned arithmetic, which is well defined. Dropping the low
    // eight bits discards the least random ones and keeps the value small enough for a signed
    // result from 0 to range - 1; the range must be above 0.
    const auto next = [&state](int32_t range) {
        state = state * 1103515245u + 12345u;
        return int32_t((state >> 8) % uint32_t(range));
    };
    const auto place = [&](ScenRealForce* unit) {
        unit->SetLocation(ZRPoint<int32_t>(next(20000), next(20000)));
        unit->SetUnitFrontage(next(900));
        unit->SetUnitDepth(next(500));
        // Hundredths from 0 to 6.27 radians, about one full turn. The division comes after the
        // conversion, as an integer division would lose the fraction.
        unit->SetFacing(CPodFloat(next(628)) / 100);
    };
    for (int i = 0; i < 300; ++i) {
        units.push_back(AddUnit(builder, 0, 0));
        keep.emplace_back(units.back());
        place(units.back());
    }
    units[7]->SetUnitFrontage(-40);    // a negative size still counts as the walk has it
    units[8]->SetUnitFrontage(40000);  // wider than the index files
    // Works out the answer independently by testing each unit in the order of adding, with no
    // index involved. A unit taken out of the database has a null database and is skipped; `keep`
    // makes it possible to ask it at all.
    const auto expected = [&](const ZRRect<int32_t>& rect) {
        std::vector<ScenRealForce*> hits;
        for (ScenRealForce* unit : units) {
            if (!unit->GetDatabase() || !unit->IsOnMap())
                continue;
            // The halves are not clamped: a frontage of -40 gives -20 and a footprint whose sides
            // are crossed over, which goes to Overlaps as it is. The search has to agree on that
            // case too.
            int32_t hx = unit->GetUnitFrontage() / 2;
            int32_t hy = unit->GetUnitDepth() / 2;
            // Frontage runs along x only while the cosine is strictly the larger in size. The
            // negated test sends a tie to the swap, and the search must break ties the same way.
            if (!(Abs(CPodFloat::Cosine(unit->GetFacing())) > Abs(CPodFloat::Sine(unit->GetFacing()))))
                std::swap(hx, hy);
            const ZRPoint<int32_t> at = unit->GetLocation();
            if (ZRRect<int32_t>(at.GetX() - hx, at.GetY() - hy, at.GetX() + hx, at.GetY() + hy).Overlaps(rect))
                hits.push_back(unit);
        }
        return hits;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Five changes come before each search, so a position, size or status remembered from an
        // earlier round would give a wrong answer. The same unit may be picked more than once.
        for (int k = 0; k < 5; ++k) {
            ScenRealForce* unit = units[size_t(next(int32_t(units.size())))];
            switch (next(4)) {
            case 0:
                place(unit);
                break;
            case 1:
                unit->SetStatus(unit->IsOnMap() ? 4 : 0);
                break;
            case 2:
                unit->SetFacing(CPodFloat(next(628)) / 100);
                break;
            default:
                // Depths up to 2999 go well past the 499 that `place` gives, so a unit can grow
                // far beyond its earlier footprint without moving.
                unit->SetUnitDepth(next(3000));
                break;
            }
        }
        // Units join in rounds 3, 13 and so on to 53, and go to the end of both vectors, which
        // keeps the expected order that of adding. Removals come in rounds 6 to 56, also ten
        // apart.
        if (round % 10 == 3) {
            units.push_back(AddUnit(builder, 0, 0));
            keep.emplace_back(units.back());
            place(units.back());
        }
        if (round % 10 == 6)
            builder.Database().Remove(units[size_t(next(int32_t(units.size())))]);
        const int32_t x = next(20000);
        const int32_t y = next(20000);
        const ZRRect<int32_t> rect(x, y, x + next(3000), y + next(3000));
        std::vector<BombardTarget> targets;
        builder.Root().FindUnitsInRectangle(rect, targets);
        std::vector<ScenRealForce*> found;
        for (const BombardTarget& target : targets)
            found.push_back(target.unit.Get());
        // Comparing the vectors checks the order of the hits as well as which units they are.
        EXPECT_EQ(found, expected(rect));
    }
}

TEST(ScenScenario, NearestCrossingPoint)
{
    ScenarioBuilder builder;
    EXPECT_EQ(builder.Root().FindNearestCrossingPoint(ZRPoint<int32_t>(0, 0)), nullptr);
    auto addCrossing = [&](ZRPoint<int32_t> p, ZRPoint<int32_t> q) {
        auto* line = builder.Add(new MapLine());
        line->AppendPoint(p, false);
        // The middle point lies far from both ends, so a location taken from it, or averaged over
        // all three points, would not pass. For the west line the ends give (1000 + 1101) / 2 =
        // 1050, rounded down, and 1100.
        line->AppendPoint(ZRPoint<int32_t>(0, 0), false);
        line->AppendPoint(q, false);
        auto* crossing = builder.Add(new ScenCrossingPoint());
        crossing->SetMapLine(line);
        return crossing;
    };
    ScenCrossingPoint* west = addCrossing(ZRPoint<int32_t>(1000, 1000), ZRPoint<int32_t>(1101, 1200));
    ScenCrossingPoint* east = addCrossing(ZRPoint<int32_t>(5000, 1000), ZRPoint<int32_t>(5000, 1100));
    // The midpoint of the line's two ends.
    EXPECT_EQ(west->GetLocation(), ZRPoint<int32_t>(1050, 1100));
    // From (2000, 1000) the west crossing is about 955 away and the east one about 3000; from
    // (4000, 1000) the east one is nearer, at about 1000.
    EXPECT_EQ(builder.Root().FindNearestCrossingPoint(ZRPoint<int32_t>(2000, 1000)), west);
    EXPECT_EQ(builder.Root().FindNearestCrossingPoint(ZRPoint<int32_t>(4000, 1000)), east);
    // Only those closer than 99999.
    EXPECT_EQ(builder.Root().FindNearestCrossingPoint(ZRPoint<int32_t>(200000, 1000)), nullptr);
}

TEST(ScenComputerPlayer, LoadsBackAsTheComputer)
{
    ScenarioBuilder builder;
    // Just the id is kept, because the player object itself does not carry over the reopening.
    const int32_t id = builder.AddComputerPlayer("Staff")->GetObjectID();
    builder.SaveAndReopen();
    CPodPersistent* loaded = builder.Database().GetObject(78, id);
    // The cast succeeds only if loading created the derived class, number 78, and not merely an
    // object of its parent class, number 76.
    auto* player = dynamic_cast<ScenComputerPlayer*>(loaded);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsComputer());
    EXPECT_EQ(player->GetName(), "Staff");
    EXPECT_EQ(player->GetClass().GetNumber(), 78);
    EXPECT_EQ(player->GetClass().GetParentNumber(), 76);
}

} // namespace
