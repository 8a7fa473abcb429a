// The table of cell offsets sorted by distance with their parent links, the
// line stepper that links them, and one unit's fire cover spread through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "ai/intel/GridOffsetTable.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/SightMapFixture.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

TEST(GridOffsetTableTest, BuildsSortedLinkedOffsets)
{
    GridOffsetTable table;
    for (const int cell : {300, 600}) {
        const uint32_t count = table.Build(cell, 3000);
        const std::vector<GridOffsetEntry>& entries = table.GetEntries();
        ASSERT_EQ(count, entries.size());
        EXPECT_EQ(table.GetCellSize(), cell);
        const int reach = 3000 / cell;  // 10 cells of 300, 5 of 600
        int lowest = 0, highest = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const GridOffsetEntry& e = entries[i];
            lowest = std::min(lowest, e.column);
            highest = std::max(highest, e.column);
            EXPECT_LE(e.distance, 3000);
            if (i > 0) {
                EXPECT_LE(entries[i - 1].distance, e.distance);
                EXPECT_LT(entries[size_t(e.parent)].distance, e.distance);
                EXPECT_LT(size_t(e.parent), i);
            }
            EXPECT_EQ(table.FindOffset(e.column, e.row), int32_t(i));
        }
        EXPECT_EQ(lowest, -reach);
        EXPECT_EQ(highest, reach);
        EXPECT_EQ(entries[0].column, 0);
        EXPECT_EQ(entries[0].row, 0);
        auto parentOf = [&](int c, int r) {
            const GridOffsetEntry& e = entries[size_t(table.FindOffset(c, r))];
            return P(entries[size_t(e.parent)].column, entries[size_t(e.parent)].row);
        };
        for (int k = 1; k <= reach; ++k) {
            EXPECT_EQ(parentOf(k, 0), P(k - 1, 0));
            EXPECT_EQ(parentOf(0, -k), P(0, -(k - 1)));
            if (table.FindOffset(k, k) != 0) {
                EXPECT_EQ(parentOf(k, k), P(k - 1, k - 1));
                EXPECT_EQ(parentOf(-k, k), P(-(k - 1), k - 1));
            }
        }
        EXPECT_EQ(table.FindOffset(reach + 1, 0), 0);
    }
    // Equal distances keep the order of the loops: columns outer, rows inner.
    table.Build(300, 300);
    const std::vector<GridOffsetEntry>& ring = table.GetEntries();
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(P(ring[1].column, ring[1].row), P(-1, 0));
    EXPECT_EQ(P(ring[2].column, ring[2].row), P(0, -1));
    EXPECT_EQ(P(ring[3].column, ring[3].row), P(0, 1));
    EXPECT_EQ(P(ring[4].column, ring[4].row), P(1, 0));
}

TEST(GridOffsetTableTest, LineStepperAndDistances)
{
    GridLineStepper stepper;
    stepper.Start(5, 2);
    std::vector<P> cells;
    while (stepper.GetRemaining() > 0) {
        stepper.Step();
        cells.emplace_back(stepper.GetX(), stepper.GetY());
    }
    EXPECT_EQ(cells, (std::vector<P>{P(1, 0), P(2, 1), P(3, 1), P(4, 2), P(5, 2)}));
    stepper.Start(-1, -3);
    stepper.Step();
    EXPECT_EQ(P(stepper.GetX(), stepper.GetY()), P(0, -1));

    EXPECT_EQ(GridOffsetTable::GetOffsetDistance(300, 3, 4), 1500);
    EXPECT_EQ(GridOffsetTable::GetOffsetDistance(600, 0, -5), 3000);

    struct Height {
        int difference;
        double factor;
    } heights[] = {{3, 1.0}, {-3, 1.0}, {4, 1.2}, {-4, 0.8}, {40, 1.2}, {0, 1.0}};
    for (const Height& h : heights)
        EXPECT_EQ(GridOffsetTable::GetHeightFactor(h.difference), CPodFloat(h.factor)) << h.difference;
}

class FireCover : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        savedCell = GridLoc::GetCellSize();
        GridLoc::SetCellSize(300);
        estab = estabfixture::BuildSmallEstab(estabDb);
        const ZRDateTime now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Cover", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        map = std::make_unique<sightfixture::SightMap>(9000, 9000);
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        intel = std::make_unique<ScenSideIntel>(side);
        intel->SetSize(30, 30);
        table.Build(300, 3000);
    }
    void TearDown() override
    {
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
        GridLoc::SetCellSize(savedCell);
    }

    ScenRealForce* Unit(const P& at, int32_t radius)
    {
        ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedInfantry, at);
        unit->SetFormationType(8);
        unit->SetUnitFrontage(2 * radius);
        unit->SetUnitDepth(2 * radius);
        return unit;
    }

    std::vector<uint16_t> Layer(int layer) const
    {
        const uint16_t* values = intel->GetLayer(layer);
        std::vector<uint16_t> copy(size_t(intel->GetCellCount()));
        for (size_t i = 0; i < copy.size(); ++i)
            copy[i] = values[i];
        return copy;
    }
    int Reached(int layer) const
    {
        const std::vector<uint16_t> values = Layer(layer);
        return int(std::count_if(values.begin(), values.end(), [](uint16_t v) { return v != 0; }));
    }

    int savedCell = 300;
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    std::unique_ptr<sightfixture::SightMap> map;
    std::unique_ptr<ScenSideIntel> intel;
    GridOffsetTable table;
};

TEST_F(FireCover, FireValues)
{
    ScenRealForce* unit = Unit(P(4500, 4500), 0);
    int16_t aper[8], aarm[8], armour = 0;
    int16_t rawAper[8];
    unit->GetAntiPersonnelValues(1, rawAper);
    GridOffsetTable::GetFireValues(*unit, aper, aarm, armour);
    const CPodFloat k = unit->GetAverageCondition();
    for (int band = 0; band < 8; ++band) {
        if (rawAper[band] <= 1)
            EXPECT_EQ(aper[band], rawAper[band]) << band;
        else
            EXPECT_EQ(aper[band], std::max(1, CPodFloatToInt(CPodFloat(int(rawAper[band])) * k))) << band;
    }
    int16_t retreating[8];
    unit->SetRoutStatus(2);
    GridOffsetTable::GetFireValues(*unit, retreating, aarm, armour);
    ASSERT_GT(rawAper[0], 1);
    EXPECT_EQ(retreating[0], std::max(1, CPodFloatToInt(CPodFloat(int(rawAper[0])) * (k / CPodFloat(2)))));
    unit->SetRoutStatus(1);
    GridOffsetTable::GetFireValues(*unit, retreating, aarm, armour);
    EXPECT_EQ(retreating[0], aper[0]);
}

TEST_F(FireCover, SpreadsBeyondTheFootprint)
{
    ScenRealForce* unit = Unit(P(4650, 4650), 450);
    table.AddFriendlyFireCover(map->GetMap(), *intel, *unit);
    int16_t aper[8], aarm[8], armour = 0;
    GridOffsetTable::GetFireValues(*unit, aper, aarm, armour);
    // The footprint (one cell around) gets band 0 unscaled; its corner lies at
    // the snapped radius of 300 x sqrt(2) > 300, so only the cross is inside.
    const GridLoc own(P(4650, 4650));
    EXPECT_EQ(intel->GetFriendlyAPerCoverAt(own), aper[0]);
    EXPECT_EQ(intel->GetFriendlyAPerCoverAt(GridLoc(own.GetColumn() + 1, own.GetRow())), aper[0]);
    // Open ground: every cell within the weapons' reach beyond the footprint
    // (2,000 m of mortars, the last band empty) gets at least 1.
    int reachable = 0;
    for (const GridOffsetEntry& e : table.GetEntries())
        reachable += aper[EstabForce::GetRangeBand(std::max(0, e.distance - 300))] > 0 || e.distance <= 300;
    EXPECT_EQ(Reached(ScenSideIntel::kFriendlyAPerCover), reachable);
    EXPECT_EQ(Reached(ScenSideIntel::kEnemyAPerCover), 0);
}

TEST_F(FireCover, NoVisibilityNoSpread)
{
    // Night, with a map that sees nothing by night.
    const ZRDateTime night = scentest::At(1944, 6, 7, 2, 0);
    builder.Root().SetCurrentTime(night);
    builder.AddWeatherRegion("Region")->SetCurrentTime(night);
    for (int light = 0; light < Map::kLightFactors; ++light)
        map->GetMap().SetLightVisibilityFactor(light, CPodFloat());
    ScenRealForce* unit = Unit(P(4650, 4650), 450);
    table.AddEnemyFireCover(map->GetMap(), *intel, *unit);
    // Only the footprint's five cells: no division by a range of 0.
    EXPECT_EQ(Reached(ScenSideIntel::kEnemyAPerCover), 5);
}

TEST_F(FireCover, CellsOffThePictureReadAsClear)
{
    // A unit standing beyond the picture's last column sees into it through
    // cells off the picture; what an earlier pass left in the table for those
    // offsets (here woods) must not change its cover.
    map->Rect(TerrainCode::kWoods, 4200, 0, 4500, 9000);
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    intel->SetSize(28, 30);
    ScenRealForce* beyond = Unit(P(8850, 4650), 0);
    ScenRealForce* other = Unit(P(4650, 4650), 0);
    table.AddFriendlyFireCover(map->GetMap(), *intel, *beyond);
    const std::vector<uint16_t> fresh = Layer(ScenSideIntel::kFriendlyAPerCover);
    ASSERT_GT(Reached(ScenSideIntel::kFriendlyAPerCover), 0);
    intel->Clear();
    table.AddFriendlyFireCover(map->GetMap(), *intel, *other);
    intel->Clear();
    table.AddFriendlyFireCover(map->GetMap(), *intel, *beyond);
    EXPECT_EQ(Layer(ScenSideIntel::kFriendlyAPerCover), fresh);
}

TEST_F(FireCover, AUnitOffTheGroundCoversNothing)
{
    // Only a damaged file has one; its own height cannot be read. (Set while
    // unused, so that the place is not snapped onto the ground.)
    for (const P& place : {P(9000 + 100, 4650), P(9000 * 40, 4650)}) {
        ScenRealForce* unit = Unit(P(4650, 4650), 450);
        unit->SetStatus(ScenBaseForce::kStatusUnused);
        unit->SetLocation(place);
        ASSERT_EQ(unit->GetLocation(), place);
        intel->Clear();
        table.AddEnemyFireCover(map->GetMap(), *intel, *unit);
        EXPECT_EQ(Reached(ScenSideIntel::kEnemyAPerCover), 0) << place.GetX();
    }
}

TEST_F(FireCover, NegativeExtentsCoverAsAPoint)
{
    // Only a damaged file has them.
    ScenRealForce* point = Unit(P(4650, 4650), 0);
    table.AddFriendlyFireCover(map->GetMap(), *intel, *point);
    const std::vector<uint16_t> expected = Layer(ScenSideIntel::kFriendlyAPerCover);
    ASSERT_GT(Reached(ScenSideIntel::kFriendlyAPerCover), 5);
    for (int32_t extent : {-900, std::numeric_limits<int32_t>::min()}) {
        ScenRealForce* damaged = Unit(P(4650, 4650), 0);
        damaged->SetUnitFrontage(extent);
        damaged->SetUnitDepth(extent);
        ASSERT_LT(damaged->GetEffectiveRadius(), 0);
        intel->Clear();
        table.AddFriendlyFireCover(map->GetMap(), *intel, *damaged);
        EXPECT_EQ(Layer(ScenSideIntel::kFriendlyAPerCover), expected) << extent;
    }
}

TEST_F(FireCover, HillsHideWhatLiesBehind)
{
    // A unit on a plateau sees all of it: the ground between counts from the
    // observer's own height, not from sea level.
    map->Rect(30, 0, 0, 9000, 9000);
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    ScenRealForce* unit = Unit(P(1350, 4650), 0);
    ASSERT_EQ(map->Table().GetHeight(P(1350, 4650)), 100);
    table.AddFriendlyFireCover(map->GetMap(), *intel, *unit);
    const int plateau = Reached(ScenSideIntel::kFriendlyAPerCover);
    intel->Clear();
    builder.Root().SetMap(nullptr);
    builder.Root().SetTerrainTable(nullptr);
    sightfixture::SightMap flat(9000, 9000);
    flat.Build();
    scentest::AttachMap(builder.Root(), flat);
    table.AddFriendlyFireCover(flat.GetMap(), *intel, *unit);
    EXPECT_EQ(plateau, Reached(ScenSideIntel::kFriendlyAPerCover));
    EXPECT_GT(plateau, 100);
}

TEST_F(FireCover, RidgeBlocksTheGroundBehindIt)
{
    ScenRealForce* unit = Unit(P(1050, 4650), 0);
    const GridLoc own(P(1050, 4650));
    const auto cover = [&](int columns) {
        return intel->GetFriendlyAPerCoverAt(GridLoc(own.GetColumn() + columns, own.GetRow()));
    };
    // On open ground the cells 5 and 6 columns away are within the mortars' reach.
    table.AddFriendlyFireCover(map->GetMap(), *intel, *unit);
    ASSERT_GT(cover(5), 0);
    ASSERT_GT(cover(6), 0);
    intel->Clear();
    // A ridge up to 300 high across the row, 3 and 4 columns away.
    for (int band = 26; band <= 40; ++band) {
        const int32_t inset = (band - 26) * 20;
        map->Rect(band, 1800 + inset, 0, 2400 - inset, 9000);
    }
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    ASSERT_GT(map->Table().GetGridMeanHeight(GridLoc(own.GetColumn() + 3, own.GetRow())), 100);
    table.AddFriendlyFireCover(map->GetMap(), *intel, *unit);
    EXPECT_GT(cover(2), 0);  // the plain before the ridge
    EXPECT_GT(cover(3), 0);  // its face
    EXPECT_EQ(cover(5), 0);  // the plain behind it
    EXPECT_EQ(cover(6), 0);
    EXPECT_GT(cover(-2), 0);  // the open plain behind the unit
}

} // namespace

// A table that has spread a unit's cover before replays it while the unit and
// the ground stay as they were; whatever changes, its cover is that of a table
// spreading it for the first time.
TEST_F(FireCover, RepeatedPassesSpreadWhatAFirstPassSpreads)
{
    ScenRealForce* unit = Unit(P(4650, 4650), 300);
    ScenRealForce* other = Unit(P(3000, 5000), 150);
    const P places[3] = {P(4650, 4650), P(4700, 4650), P(1200, 8800)};
    const auto layers = [&] {
        std::vector<std::vector<uint16_t>> all;
        for (int layer = 0; layer < 3; ++layer) {
            all.push_back(Layer(ScenSideIntel::kFriendlyAPerCover + layer));
            all.push_back(Layer(ScenSideIntel::kEnemyAPerCover + layer));
        }
        return all;
    };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        switch (round % 6) {
        case 1:
            unit->SetLocation(places[size_t(round / 6 % 3)]);
            break;
        case 3:
            unit->SetRoutStatus(round % 4 == 1 ? 2 : 0);
            break;
        case 5:
            unit->SetPersonnel(unit->GetPersonnel() * 3 / 4);
            break;
        default:
            break;
        }
        if (round == 12) {
            // New ground under the same units.
            map->Rect(35, 3600, 0, 4200, 9000);
            map->Build();
            scentest::AttachMap(builder.Root(), *map);
        }
        intel->Clear();
        for (ScenRealForce* u : {unit, other, unit}) {
            table.AddFriendlyFireCover(map->GetMap(), *intel, *u);
            table.AddEnemyFireCover(map->GetMap(), *intel, *u);
        }
        const auto replayed = layers();
        intel->Clear();
        GridOffsetTable first;
        first.Build(300, 3000);
        for (ScenRealForce* u : {unit, other, unit}) {
            first.AddFriendlyFireCover(map->GetMap(), *intel, *u);
            first.AddEnemyFireCover(map->GetMap(), *intel, *u);
        }
        EXPECT_EQ(replayed, layers());
    }
}

// Cells already near full stop at 65535 whether a unit's cover is replayed or
// spread afresh.
TEST_F(FireCover, ReplayedCoverStopsAtFullLikeAFirstPass)
{
    ScenRealForce* unit = Unit(P(4650, 4650), 300);
    const auto fillThenSpread = [&](GridOffsetTable& t, uint16_t fill) {
        intel->Clear();
        for (int layer = 0; layer < 3; ++layer) {
            for (int c = 0; c < 30; ++c) {
                for (int r = 0; r < 30; ++r) {
                    intel->AddValueAt(ScenSideIntel::kFriendlyAPerCover + layer, GridLoc(c, r), fill);
                    intel->AddValueAt(ScenSideIntel::kEnemyAPerCover + layer, GridLoc(c, r), fill);
                }
            }
        }
        t.AddFriendlyFireCover(map->GetMap(), *intel, *unit);
        t.AddEnemyFireCover(map->GetMap(), *intel, *unit);
        std::vector<std::vector<uint16_t>> all;
        for (int layer = 0; layer < 3; ++layer) {
            all.push_back(Layer(ScenSideIntel::kFriendlyAPerCover + layer));
            all.push_back(Layer(ScenSideIntel::kEnemyAPerCover + layer));
        }
        return all;
    };
    for (uint16_t fill : {uint16_t(0), uint16_t(65000), uint16_t(65534), uint16_t(65535)}) {
        SCOPED_TRACE(fill);
        fillThenSpread(table, 0);
        const auto replayed = fillThenSpread(table, fill);
        GridOffsetTable first;
        first.Build(300, 3000);
        const auto fresh = fillThenSpread(first, fill);
        EXPECT_EQ(replayed, fresh);
        if (fill == 65534)
            EXPECT_EQ(fresh[0][size_t(intel->GetCellIndex(GridLoc(15, 15)))], 65535);
    }
}

namespace {

// The pass as plainly written: every entry in turn, each view judged by
// walking its chain towards the firer. Values added with AddToCell, in the
// same order, so that full cells saturate alike.
void PlainFireCover(const GridOffsetTable& offsets, const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable& table = *scenario->GetTerrainTable();
    const int32_t g = offsets.GetCellSize();
    int16_t aper[8], aarm[8], armour = 0;
    GridOffsetTable::GetFireValues(unit, aper, aarm, armour);
    const P location = unit.GetLocation();
    ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion();
    ScenHourlyWeather hour;
    if (region)
        hour = region->GetCurrentConditions();
    else
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    const int light = ScenWeatherRegion::GetLightLevel(hour, region ? region->GetMoonPhase() : 0);
    const int32_t range = CPodFloatToInt(CPodFloat(9999) * map.GetLightVisibilityFactor(light) *
                                         map.GetWeatherVisibilityFactor(ScenWeatherRegion::GetObscuration(hour)));
    const int32_t t = table.GetCellSize();
    const GridLoc own(location);
    const int32_t h0 = table.GetHeight(location) + 2;
    const int32_t snapped = std::max(0, (unit.GetEffectiveRadius() + g / 2 - 1) / g) * g;
    const CPodFloat attenuation = CPodFloat(t) / CPodFloat(range) * CPodFloat(g) / CPodFloat(t);
    const std::vector<GridOffsetEntry>& entries = offsets.GetEntries();
    uint16_t* layers[3] = {intel.GetLayer(ScenSideIntel::kFriendlyAPerCover),
                           intel.GetLayer(ScenSideIntel::kFriendlyAArmCover),
                           intel.GetLayer(ScenSideIntel::kFriendlyArmourCover)};
    auto add = [&](int32_t index, int32_t p, int32_t a, int32_t w) {
        ScenSideIntel::AddToCell(layers[0], index, uint32_t(std::max(0, p)));
        ScenSideIntel::AddToCell(layers[1], index, uint32_t(std::max(0, a)));
        ScenSideIntel::AddToCell(layers[2], index, uint32_t(std::max(0, w)));
    };
    auto spread = [](int16_t value, CPodFloat factor) {
        return value <= 0 ? 0 : std::max(1, CPodFloatToInt(CPodFloat(int(value)) * factor));
    };
    // A cell off the picture stands for clear ground at no height.
    auto inside = [&](const GridLoc& cell) { return GridOffsetTable::IsInsideGrid(intel, cell); };
    auto at = [&](const GridOffsetEntry& e) { return GridLoc(own.GetColumn() + e.column, own.GetRow() + e.row); };
    for (const GridOffsetEntry& e : entries) {
        const GridLoc target = at(e);
        if (!inside(target))
            continue;
        const int32_t index = intel.GetCellIndex(target);
        if (e.distance <= snapped) {
            add(index, aper[0], aarm[0], armour);
            continue;
        }
        const int band = EstabForce::GetRangeBand(e.distance - snapped);
        if (aper[band] <= 0 && aarm[band] <= 0 && armour <= 0)
            continue;
        const int32_t ht = table.GetGridMeanHeight(target);
        const CPodFloat slope = CPodFloat(ht - h0) / CPodFloat(g / 2 + e.distance);
        CPodFloat v(1);
        bool blocked = false;
        const GridOffsetEntry* a = &entries[size_t(e.parent)];
        if (a->distance > snapped)
            v -= attenuation * CPodFloat(a->distance) / CPodFloat(100);
        for (; a->distance > snapped && !blocked && v > CPodFloat(); a = &entries[size_t(a->parent)]) {
            if (!inside(at(*a)))
                continue;
            const int32_t rise = CPodFloatToInt(CPodFloat(a->distance) * slope);
            blocked = table.GetGridMeanHeight(at(*a)) > h0 + rise;
            v -= table.GetGridMeanVisibilityReduction(at(*a)) * CPodFloat(g) / CPodFloat(100);
        }
        if (blocked || v <= CPodFloat())
            continue;
        const CPodFloat factor = CPodFloat::Interpolate(v, CPodFloat(0.75), CPodFloat(1.0), 0) *
                                 GridOffsetTable::GetHeightFactor(h0 - ht) * table.GetGridCoverFactor(target);
        add(index, spread(aper[band], factor), spread(aarm[band], factor), spread(armour, factor));
    }
}

// On random hills and woods, units of every type and size anywhere on the
// picture (its edges too) spread what the plain pass spreads.
TEST_F(FireCover, RandomGroundSpreadsWhatThePlainPassSpreads)
{
    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    EstabForce* const types[3] = {estab.alliedInfantry, estab.alliedAntiTank, estab.alliedArmour};
    for (int ground = 0; ground < 6; ++ground) {
        SCOPED_TRACE(ground);
        for (int hill = 0; hill < 12; ++hill) {
            const int32_t x = 150 * pick(60), y = 150 * pick(60);
            map->Rect(26 + pick(15), x, y, x + 150 * (1 + pick(12)), y + 150 * (1 + pick(12)));
        }
        for (int wood = 0; wood < 10; ++wood) {
            const int32_t x = 150 * pick(60), y = 150 * pick(60);
            map->Rect(TerrainCode::kWoods, x, y, x + 100 * (1 + pick(8)), y + 100 * (1 + pick(8)));
        }
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        for (int n = 0; n < 12; ++n) {
            ScenRealForce* unit = Unit(P(pick(9000), pick(9000)), 150 * pick(4));
            unit->SetEstab(types[pick(3)]);
            intel->Clear();
            GridOffsetTable first;
            first.Build(300, 3000);
            first.AddFriendlyFireCover(map->GetMap(), *intel, *unit);
            const auto spread = Layer(ScenSideIntel::kFriendlyAPerCover);
            const auto spreadArmour = Layer(ScenSideIntel::kFriendlyArmourCover);
            intel->Clear();
            PlainFireCover(first, map->GetMap(), *intel, *unit);
            ASSERT_EQ(spread, Layer(ScenSideIntel::kFriendlyAPerCover)) << n;
            ASSERT_EQ(spreadArmour, Layer(ScenSideIntel::kFriendlyArmourCover)) << n;
        }
    }
}

// A random run of changes, some that every pass reads (place, extent, values
// through the condition, rout, strength and type, the light, the ground) and
// some that it does not (facing, speed, a step inside the cell on level
// ground, a radius inside the same whole cells), and new offsets: after each, a table that has spread the units before spreads what a
// table spreading them for the first time spreads. The crowd is large enough
// for the table of memos to grow while units keep theirs.
TEST_F(FireCover, RandomChangesSpreadWhatAFirstPassSpreads)
{
    // A plateau whose edge runs through the middle of column 15's cells.
    map->Rect(30, 4650, 0, 9000, 9000);
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    // Pairs inside one cell from the fifth on; the last two share one of the
    // third's cell's column and row.
    const P places[] = {P(4650, 4650), P(4700, 4650), P(1200, 8800), P(150, 150),  P(4550, 4650),
                        P(4750, 4650), P(1210, 8810), P(1390, 8890), P(2850, 8800), P(1250, 2000)};
    ASSERT_EQ(GridLoc(places[4]), GridLoc(places[5]));
    ASSERT_NE(map->Table().GetHeight(places[4]), map->Table().GetHeight(places[5]));
    ASSERT_EQ(GridLoc(places[6]), GridLoc(places[7]));
    ASSERT_EQ(map->Table().GetHeight(places[6]), map->Table().GetHeight(places[7]));

    std::mt19937 random(20261231);
    const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    std::vector<ScenRealForce*> units;
    for (int i = 0; i < 40; ++i)
        units.push_back(Unit(P(150 + 300 * pick(30), 150 + 300 * pick(30)), 150 * pick(3)));
    EstabForce* const types[3] = {estab.alliedInfantry, estab.alliedAntiTank, estab.alliedArmour};
    const auto layers = [&] {
        std::vector<std::vector<uint16_t>> all;
        for (int layer = 0; layer < 3; ++layer) {
            all.push_back(Layer(ScenSideIntel::kFriendlyAPerCover + layer));
            all.push_back(Layer(ScenSideIntel::kEnemyAPerCover + layer));
        }
        return all;
    };
    const auto spreadAll = [&](GridOffsetTable& t) {
        intel->Clear();
        for (ScenRealForce* v : units) {
            t.AddFriendlyFireCover(map->GetMap(), *intel, *v);
            t.AddEnemyFireCover(map->GetMap(), *intel, *v);
        }
        t.AddFriendlyFireCover(map->GetMap(), *intel, *units[0]);
        return layers();
    };
    int32_t cell = 300;
    int32_t radius = 3000;
    for (int round = 0; round < 1000; ++round) {
        // Most changes go to two units, so that each sees many in a row.
        ScenRealForce* u = units[size_t(pick(4) != 0 ? pick(2) : pick(40))];
        const int change = pick(14);
        SCOPED_TRACE(::testing::Message() << "round " << round << " change " << change);
        switch (change) {
        case 0: u->SetLocation(places[pick(10)]); break;
        case 1:
            // Often a new radius inside the same whole cells.
            u->SetUnitFrontage(100 * pick(10));
            u->SetUnitDepth(100 * pick(10));
            break;
        case 2: u->SetCohesion(CPodFloat::FromRaw(pick(4097))); break;
        case 3: u->SetFatigue(CPodFloat::FromRaw(pick(4097))); break;
        case 4: u->SetRoutStatus(pick(5)); break;
        case 5: u->SetPersonnel(std::max(1, u->GetPersonnel() * (1 + pick(4)) / 3)); break;
        case 6: u->SetEstab(types[pick(3)]); break;
        case 7: u->SetFacing(CPodFloat(pick(360))); break;
        case 8: u->SetSpeed(CPodFloat(pick(30))); break;
        case 9:
        case 12:
        case 13: {
            // A step to a place that differs from the last in one part only:
            // the ground's height inside a cell, the place inside a cell of
            // level ground, the column or the row.
            const std::vector<int> groups[3] = {{4, 5}, {6, 7}, {2, 8, 9}};
            const std::vector<int>& group = groups[pick(3)];
            const auto at = std::find_if(group.begin(), group.end(),
                                         [&](int i) { return u->GetLocation() == places[size_t(i)]; });
            const size_t next = at == group.end() ? 0 : size_t(at - group.begin() + 1 + pick(int(group.size()) - 1));
            u->SetLocation(places[size_t(group[next % group.size()])]);
            break;
        }
        case 10: {
            const CPodFloat factor = CPodFloat::FromRaw(pick(4097));
            for (int light = 0; light < Map::kLightFactors; ++light)
                map->GetMap().SetLightVisibilityFactor(light, factor);
            break;
        }
        default:
            if (pick(4) == 0) {
                map->Rect(35 + pick(5), 300 * pick(30), 0, 300 * pick(30), 9000);
                map->Build();
                scentest::AttachMap(builder.Root(), *map);
            } else if (pick(3) == 0) {
                // Other offsets under the same units: a shorter radius
                // (whose offsets begin as the longer one's do) or longer cells.
                const int which = pick(3);
                cell = which == 2 ? 600 : 300;
                radius = which == 1 ? 2400 : 3000;
                table.Build(cell, radius);
            }
            break;
        }
        const auto kept = spreadAll(table);
        GridOffsetTable first;
        first.Build(cell, radius);
        ASSERT_EQ(kept, spreadAll(first));
    }
}

} // namespace
