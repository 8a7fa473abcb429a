// Opening a scenario: the checks against the establishment once per save of
// its file, the error report, the map binding with its crossing points and
// terrain codes, and the fitting of stored locations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CrossingTestSupport.h"
#include "app/testing/FPDataDump.h"
#include "app/documents/GameStartupException.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodClassNumbers.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/RecordingAlerts.h"
#include "support/ScenarioBuilderCrossings.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using crossingtest::P;
namespace TC = TerrainCode;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScenarioOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(estabDb);
        side = scentest::AddSide(Db(), estab.allies);
        enemy = scentest::AddSide(Db(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        FPDataDump::SetBaseFolder(world.builder.Folder());
        Root().SetStartTime(ZRDateTime(kStart));
        Root().SetEndTime(ZRDateTime(kStart + 1440));
        Root().SetCurrentTime(ZRDateTime(kStart));
    }
    void TearDown() override { FPDataDump::SetBaseFolder(""); }

    CPodDatabase& Db() { return world.builder.Database(); }
    ScenScenario& Root() { return world.builder.Root(); }
    std::string DumpFolder() { return world.builder.Folder() + "/Dump"; }
    ScenRealForce* BadUnit(const P& at) { return scentest::AddTopUnit(*side, nullptr, at); }

    const uint32_t kStart = scentest::At(1944, 6, 6, 0, 0).GetMinutes();

    crossingtest::CrossingWorld world;
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

// The editor repairs three bad units (and the enemy's pictures of them),
// reports them in one file and warns once; the same establishment file is not
// checked again until it is saved.
TEST_F(ScenarioOpening, TheEditorReportsEveryBadUnitOncePerSaveStamp)
{
    scentest::TestDocument editor(&estabDb, true);
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    std::filesystem::create_directories(DumpFolder());
    Root().SetName("Bridges");
    ScenRealForce* units[] = {BadUnit(P(100, 100)), BadUnit(P(200, 100)), BadUnit(P(300, 100))};
    scentest::AddTopUnit(*side, estab.alliedInfantry, P(400, 100));

    Root().ValidateForPlay(estabDb);
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"6 Errors Found and Report Dumped"});
    for (ScenRealForce* unit : units)
        EXPECT_NE(unit->GetEstabForce(), nullptr);
    EXPECT_EQ(Root().GetEstabSaveStamp(), estabDb.GetSaveStamp());
    const std::string report = ReadFile(DumpFolder() + "/Bridges Errors.htm");
    EXPECT_EQ(report.rfind("<html>\nDump as at: ", 0), 0u) << report;
    EXPECT_NE(report.find("<h2>Error Report</h2>Scenario: Bridges<br/>\n<br/>\n<h4>Error Messages:</h4>"),
              std::string::npos);
    size_t messages = 0;
    for (size_t at = report.find(" ) had no Estab. Default Estab substituted.\n<br/>\n"); at != std::string::npos;
         at = report.find(" ) had no Estab.", at + 1))
        ++messages;
    EXPECT_EQ(messages, 3u) << report;
    EXPECT_NE(report.find("Intel Force:  ( ID = "), std::string::npos);
    // The formation effects are bound every time.
    EXPECT_EQ(Root().GetFormationEffects(4), estab.formations[4]);

    BadUnit(P(500, 100));
    Root().ValidateForPlay(estabDb);
    EXPECT_EQ(warnings.texts.size(), 1u);
    // A new save of the file checks again.
    Root().SetEstabSaveStamp(estabDb.GetSaveStamp() + 1);
    Root().ValidateForPlay(estabDb);
    EXPECT_EQ(warnings.texts.back(), "1 Errors Found and Report Dumped");
}

// The game stops at the first bad unit and remembers nothing.
TEST_F(ScenarioOpening, TheGameStopsAtTheFirstBadUnit)
{
    scentest::TestDocument game(&estabDb, false);
    scentest::AddTopUnit(*side, estab.alliedInfantry, P(400, 100));
    Root().ValidateForPlay(estabDb);
    const int32_t stamp = Root().GetEstabSaveStamp();
    Root().SetEstabSaveStamp(stamp + 1);
    BadUnit(P(100, 100));
    EXPECT_THROW(Root().ValidateForPlay(estabDb), GameStartupException);
    EXPECT_EQ(Root().GetEstabSaveStamp(), stamp + 1);
}

// Without a formation-effects record every extent would read nothing: the
// game refuses the file and the editor reports it.
TEST_F(ScenarioOpening, AMissingFormationEffectsRecordIsRefused)
{
    estabDb.Remove(estab.formations[2]);
    {
        scentest::TestDocument game(&estabDb, false);
        EXPECT_THROW(Root().ValidateForPlay(estabDb), GameStartupException);
    }
    scentest::TestDocument editor(&estabDb, true);
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    std::filesystem::create_directories(DumpFolder());
    Root().SetName("Effects");
    Root().ValidateForPlay(estabDb);
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"1 Errors Found and Report Dumped"});
    EXPECT_NE(ReadFile(DumpFolder() + "/Effects Errors.htm").find("formation effects for the &quot;Line&quot;"),
              std::string::npos);
}

// A clock at the end of the range wraps, and an event rescheduled from it falls
// due again at once for ever: the game refuses such times, unset ones among
// them; the editor keeps them to be set.
TEST_F(ScenarioOpening, TheGameRefusesTimesItCannotRun)
{
    constexpr uint32_t kUnset = ZRDateTime::kUnset;
    const uint32_t last = scentest::At(9999, 12, 31, 23, 59).GetMinutes();
    struct Case {
        uint32_t start, end, current;
        bool playable;
    };
    const Case cases[] = {
        {kStart, kStart + 1440, kStart, true},
        {kStart, kStart, kStart + 1440, true},  // a saved game past its end is over, not broken
        {0, last, last, true},
        {kUnset, kStart + 1440, kStart, false},
        {kStart, kUnset, kStart, false},
        {kStart, kStart + 1440, kUnset, false},
        {kStart + 1440, kStart, kStart, false},
        {kStart, last + 1, kStart, false},
        {kStart, kStart + 1440, last + 1, false},
        {kUnset - 1, kUnset - 1, kUnset - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.current);
        Root().SetStartTime(ZRDateTime(c.start));
        Root().SetEndTime(ZRDateTime(c.end));
        Root().SetCurrentTime(ZRDateTime(c.current));
        EXPECT_EQ(Root().HasPlayableTimes(), c.playable);
        {
            scentest::TestDocument game(&estabDb, false);
            if (c.playable)
                EXPECT_NO_THROW(Root().ValidateForPlay(estabDb));
            else
                EXPECT_THROW(Root().ValidateForPlay(estabDb), GameStartupException);
        }
        scentest::TestDocument editor(&estabDb, true);
        EXPECT_NO_THROW(Root().ValidateForPlay(estabDb));
    }
}

// A name cannot lead the report out of the dump folder or into its markup,
// and a report that could not be written is not called dumped.
TEST_F(ScenarioOpening, TheReportNameStaysInTheDumpFolderAndItsTextIsEscaped)
{
    scentest::TestDocument editor(&estabDb, true);
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    BadUnit(P(100, 100));
    Root().SetName("../<b>x\\y");
    Root().ValidateForPlay(estabDb);
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"2 Errors Found; the Report could not be Written"});

    std::filesystem::create_directories(DumpFolder());
    Root().SetEstabSaveStamp(-7);
    BadUnit(P(200, 100));
    Root().ValidateForPlay(estabDb);
    EXPECT_EQ(warnings.texts.back(), "1 Errors Found and Report Dumped");
    const std::string report = ReadFile(DumpFolder() + "/.._<b>x_y Errors.htm");
    EXPECT_NE(report.find("Scenario: ../&lt;b&gt;x\\y<br/>"), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists(world.builder.Folder() + "/<b>x_y Errors.htm"));
}

// The map's bridge and ferry lines get one crossing point each, once; a point
// whose line is gone is deleted; the kinds' terrain codes go into the cells.
TEST_F(ScenarioOpening, AttachingTheMapMakesOneCrossingPerBridgeLine)
{
    MapLine* heavy = world.Line(TC::kHvyBridge, {P(1000, 1000), P(1000, 1400)});
    world.Line(TC::kFerry, {P(3000, 1000), P(3000, 1400)});
    world.Line(TC::kRailBridge, {P(4000, 1000), P(4000, 1400)});
    world.Line(TC::kCrossingPoint, {P(5000, 1000), P(5000, 1400)});
    ScenCrossingPoint* orphan = world.Crossing(nullptr, 2);
    CPtr<ScenCrossingPoint> keepOrphan(orphan);
    world.Attach();
    EXPECT_EQ(Db().Count(PodClassNo::ScenCrossingPoint), 3);
    ScenCrossingPoint* crossing = Root().FindNearestCrossingPoint(P(1000, 1200));
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->GetKind(), 4);
    EXPECT_EQ(crossing->GetMapLine(), heavy);
    EXPECT_EQ(Root().FindNearestCrossingPoint(P(3000, 1200))->GetKind(), 1);
    EXPECT_EQ(Root().FindNearestCrossingPoint(P(4000, 1200))->GetKind(), 5);
    EXPECT_EQ(scentest::AddCrossingPoints(Root()), 3);

    MapTerrainTable& table = *Root().GetTerrainTable();
    ASSERT_FALSE(heavy->GetCrossedCells().empty());
    const P cell = heavy->GetCrossedCells().front();
    EXPECT_TRUE(table.GetCell(cell.GetX(), cell.GetY()).Has(TC::kHvyBridge));
    crossing->AdvanceKind(true);
    EXPECT_TRUE(table.GetCell(cell.GetX(), cell.GetY()).Has(TC::kCrossingPoint));
    EXPECT_FALSE(table.GetCell(cell.GetX(), cell.GetY()).Has(TC::kHvyBridge));

    // A cell outside the table is skipped rather than written into another row.
    const int columns = table.GetColumns();
    heavy->GetCrossedCells().push_back(P(columns, 0));
    heavy->GetCrossedCells().push_back(P(-1, 1));
    crossing->AdvanceKind(true);
    EXPECT_FALSE(table.GetCell(0, 1).Has(TC::kFerry));
    EXPECT_FALSE(table.GetCell(columns - 1, 0).Has(TC::kFerry));
}

// Locations are fitted once per save of the map file; unset ones stay unset;
// a changed map clears the fortification.
TEST_F(ScenarioOpening, LocationsAreFittedOncePerMapSave)
{
    world.map->Rect(TC::kLake, 0, 0, 2000, 2000);
    ScenRealForce* wet = scentest::AddTopUnit(*side, estab.alliedInfantry, P(1000, 1000));
    ScenRealForce* nowhere = scentest::AddTopUnit(*side, estab.alliedInfantry, P(3000, 3000));
    nowhere->SetLocation(P::Null());
    ScenSupplyEntryPoint* entry = scentest::AddEntryPoint(*side, "Road", P(1000, 1500));
    world.Attach();
    EXPECT_NE(wet->GetLocation(), P(1000, 1000));
    EXPECT_TRUE(nowhere->GetLocation().IsNull());
    EXPECT_NE(entry->GetLocation(), P(1000, 1500));
    EXPECT_EQ(Root().GetMapSaveStamp(), world.map->Database().GetSaveStamp());
    MapTerrainTable& table = *Root().GetTerrainTable();
    EXPECT_EQ(Root().GetCellFortifications().size(), size_t(table.GetColumns()) * size_t(table.GetRows()));
    EXPECT_EQ(GridLoc::GetCellSize(), table.GetCellSize() > 200 ? 600 : 300);

    // The same map again: nothing moves, the fortification stays.
    Root().RaiseCellFortification(GridLoc(P(100, 100)), 2);
    entry->SetLocation(P(900, 900));
    Root().AttachMap(&world.map->GetMap());
    EXPECT_EQ(entry->GetLocation(), P(900, 900));
    EXPECT_EQ(Root().GetCellFortification(GridLoc(P(100, 100))), 2);
    // A changed map fits again and clears it.
    Root().SetMapSaveStamp(-5);
    Root().AttachMap(&world.map->GetMap());
    EXPECT_NE(entry->GetLocation(), P(900, 900));
    EXPECT_EQ(Root().GetCellFortification(GridLoc(P(100, 100))), 0);

    Root().AttachMap(nullptr);
    EXPECT_EQ(Root().GetTerrainTable(), nullptr);
}

// A saved game opened again on its map leaves the groups' values to be worked
// out by its first minute, as the game that saved it would: dated the opening's
// minute, they would stand in for that minute's own, and the resumed game would
// play it on figures from before it.
TEST_F(ScenarioOpening, ReopeningOnTheSameMapLeavesTheGroupsValuesToTheFirstMinute)
{
    ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedInfantry, P(3000, 3000));
    ScenTask* task = scentest::AddTask(Db(), kTaskMove, scentest::AddForceGroup(Db(), unit), {P(2500, 2500)},
                                       kStart, kStart + 60);
    world.Attach();
    Root().SetCurrentTime(ZRDateTime(kStart + 1));
    ASSERT_TRUE(task->GetForceGroup()->IsValuesStale());
    Root().AttachMap(&world.map->GetMap());
    EXPECT_EQ(task->GetWaypoint(0), P(2500, 2500));
    EXPECT_TRUE(task->GetForceGroup()->IsValuesStale());
}

} // namespace
