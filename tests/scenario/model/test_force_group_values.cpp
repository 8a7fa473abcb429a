// A force group's values, reachability, firepower, supply base and stock requirements.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"
#include "support/EstabFixture.h"
#include "support/MapSupport.h"
#include "support/ScenarioBuilderForces.h"

using scentest::AddUnit;

namespace {

// Checks what a force group derives from its units: cached values, whether it can reach a point,
// the firepower it can bring there, the supply base it picks and the stock it needs. SetUp builds
// one scenario whose clock stands at minute 2000, and the tests add units to the same database
// with AddUnit before they form groups. The cache tests depend on that clock, since moving it is
// what makes a record stale. The reachability test also binds terrain, and a later BindTerrain
// call replaces the map and terrain table the scenario uses.
class ForceGroupValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        maptest::RegisterClasses();
        scenario = new ScenScenario();
        db.Add(scenario);
        scenario->SetStartTime(ZRDateTime(1000));
        scenario->SetEndTime(ZRDateTime(5000));
        scenario->SetCurrentTime(ZRDateTime(2000));
    }

    // The sample terrain's river with or without its bridge on flat ground, or
    // a plateau (a band of 800 m) whose slopes vehicles cannot climb.
    void BindTerrain(bool withBridge, bool plateau)
    {
        // Each terrain gets a database of its own, kept in the fixture, because the scenario goes
        // on pointing at the map after the local sketch is gone.
        mapDbs.push_back(std::make_unique<CPodDatabase>());
        maptest::MapSketch sketch(*mapDbs.back(), 3000, 3000, plateau ? 800 : 10, 0);
        if (plateau) {
            // Cells 22 to 26 in both directions, so kPlateauTop at cell (24, 24) lies inside and
            // kBelowPlateau at (5, 5) outside.
            sketch.AreaCells(26, 22, 22, 26, 26);
        } else {
            // The river fills columns 14 and 15 over rows 0 to 29, from edge to edge, so there is
            // no way round it between the banks.
            sketch.AreaCells(TerrainCode::kMajorRiver, 14, 0, 15, 29);
            sketch.RowLine(TerrainCode::kRoad, 15, 0, 29);
            if (withBridge)
                sketch.RowLine(TerrainCode::kHvyBridge, 15, 13, 16);
        }
        // The scenario takes a copy of the table, as the one Build returns is only a reference,
        // while the map is passed by address.
        MapTerrainTable& table = sketch.Build();
        scenario->SetMap(&sketch.GetMap());
        scenario->SetTerrainTable(std::make_unique<MapTerrainTable>(table));
    }

    // One per terrain bound; they outlive the scenario, which holds the last map.
    std::vector<std::unique_ptr<CPodDatabase>> mapDbs;
    // Declared after mapDbs, so it is destroyed before them.
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    ScenScenario* scenario = nullptr;
};

const ZRPoint<int32_t> kWestBank = maptest::CellCentre(10, 5);
const ZRPoint<int32_t> kEastBank = maptest::CellCentre(20, 5);
const ZRPoint<int32_t> kPlateauTop = maptest::CellCentre(24, 24);
const ZRPoint<int32_t> kBelowPlateau = maptest::CellCentre(5, 5);

} // namespace

TEST_F(ForceGroupValuesTest, ValuesAreComputedOncePerMinute)
{
    ScenRealForce* battalion = AddUnit(db, estab.alliedInfantry, nullptr, "B", {1000, 1000});
    AddUnit(db, estab.alliedPlatoon, battalion, "P", {1100, 1000});
    ScenForceGroup group;
    // Takes in the battalion and the platoon below it, which gives the unit count of 2.
    group.SetRootForceWithMatchingSubordinates(battalion);
    EXPECT_TRUE(group.IsValuesStale());
    EXPECT_FALSE(group.HasValuesCache());

    // The first request computes, whatever the argument.
    ForceGroupValues* values = group.GetValues(false);
    EXPECT_EQ(values->unitCount, 2);
    EXPECT_EQ(values->personnel, 636);
    EXPECT_EQ(values->date, ZRDateTime(2000));
    EXPECT_FALSE(group.IsValuesStale());

    // Within the minute the record is reused; forced, recomputed.
    values->unitCount = 99;
    // The false value 99 serves as a marker: reading it back proves that nothing was recomputed.
    EXPECT_EQ(group.GetValues(false)->unitCount, 99);
    EXPECT_EQ(group.GetValues(true)->unitCount, 2);

    // A minute later it is stale.
    values->unitCount = 99;
    scenario->SetCurrentTime(ZRDateTime(2001));
    EXPECT_TRUE(group.IsValuesStale());
    // The recomputation writes into the same record, which is why the test can keep marking it
    // through the old pointer.
    EXPECT_EQ(group.GetValues(false)->unitCount, 2);

    // Clearing the group marks the record stale within the same minute.
    values->unitCount = 99;
    group.Clear();
    EXPECT_EQ(values->date, ZRDateTime(0));
    // SetRootForce alone brings in no subordinates, so the count falls from 2 to 1.
    group.SetRootForce(battalion);
    EXPECT_EQ(group.GetValues(false)->unitCount, 1);
    EXPECT_EQ(group.GetValuesCache(), values);

    // A record made and dated by its creator is kept until its date is passed.
    ForceGroupValues* made = group.CreateValuesCache();
    made->unitCount = 42;
    // The date equals the current minute, 2001, so the record counts as fresh and its 42 survives.
    made->date = ZRDateTime(2001);
    EXPECT_EQ(group.GetValues(false)->unitCount, 42);

    // The walk skips destroyed units.
    ScenForceGroup empty;
    EXPECT_EQ(empty.GetValues()->unitCount, 0);
    // A group without units still gets a record, and its condition is one fifth rather than zero.
    EXPECT_EQ(empty.GetValues()->condition, CPodFloat(1) / 5);
}

TEST_F(ForceGroupValuesTest, ReachabilityAcrossTheRiver)
{
    // A result of 0 means the whole group gets there, 1 only its foot element and 2 nobody. The
    // firepower result follows the same scale.
    struct Case {
        bool bridge;
        bool plateau;
        bool motorised;
        ZRPoint<int32_t> point;
        int reachability;
        int firepowerResult;
    };
    const std::vector<Case> cases = {
        {true, false, false, kEastBank, 0, 0},    {true, false, true, kEastBank, 0, 0},
        {false, false, false, kEastBank, 2, 2},   {false, false, true, kEastBank, 2, 2},
        {false, false, true, kWestBank, 0, 0},    {false, true, false, kPlateauTop, 0, 0},
        {false, true, true, kPlateauTop, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bridge << c.plateau << c.motorised << c.point.GetX());
        BindTerrain(c.bridge, c.plateau);
        // The start lies at column 8, west of the river, so reaching kEastBank needs a crossing
        // while kWestBank does not.
        const ZRPoint<int32_t> start = c.plateau ? kBelowPlateau : maptest::CellCentre(8, 10);
        ScenRealForce* root = AddUnit(db, c.motorised ? estab.alliedAntiTank : estab.alliedPlatoon, nullptr, "R", start);
        // The platoon on foot is what lets a motorised group still score 1 on the plateau: the
        // root cannot climb, but this unit can.
        AddUnit(db, estab.alliedPlatoon, root, "F", start);
        ScenForceGroup group;
        group.SetRootForceWithMatchingSubordinates(root);
        ASSERT_EQ(group.GetNodeCount(), 2);
        EXPECT_EQ(group.GetValues()->GetMovementClass(), c.motorised ? 5 : 1);
        EXPECT_EQ(root->GetMovementClass(), c.motorised ? 5 : 1);
        EXPECT_EQ(group.GetReachability(c.point), c.reachability);

        CPodFloat value;
        EXPECT_EQ(group.GetReachableFirepower(c.point, CPodFloat(), value), c.firepowerResult);
        const ForceGroupValues* values = group.GetValuesCache();
        if (c.firepowerResult == 0) {
            // With the whole group able to arrive, its full anti-personnel value counts, scaled by
            // condition. With result 1 just the foot share does.
            EXPECT_EQ(value, CPodFloat(values->GetAntiPersonnelValue(1, 0)) * values->condition);
        } else if (c.firepowerResult == 1) {
            EXPECT_EQ(value, CPodFloat(values->GetFootAntiPersonnelValue(1, 0)) * values->condition);
        } else {
            EXPECT_EQ(value, CPodFloat());
        }
        // Foot firepower that does not exceed the threshold is not brought.
        if (c.firepowerResult == 1) {
            EXPECT_GT(value, CPodFloat());
            // The threshold now equals the firepower available, and the result drops from 1 to 2,
            // so the comparison is strict.
            EXPECT_EQ(group.GetReachableFirepower(c.point, value, value), 2);
        }
    }

    // An empty group reaches nothing, brings nothing and has no base.
    ScenForceGroup empty;
    // Starts at 7 to show that the call overwrites the output with zero instead of leaving it
    // alone.
    CPodFloat value(7);
    EXPECT_EQ(empty.GetReachability(kEastBank), 2);
    EXPECT_EQ(empty.GetReachableFirepower(kEastBank, CPodFloat(), value), 2);
    EXPECT_EQ(value, CPodFloat());
    EXPECT_EQ(empty.ChooseBase(), nullptr);
}

TEST_F(ForceGroupValuesTest, SupplyBaseOfAGroup)
{
    ScenRealForce* hq = AddUnit(db, estab.alliedDivisionHQ, nullptr, "HQ", {1000, 1000});
    ScenRealForce* baseA = AddUnit(db, estab.axisSupply, hq, "BaseA", {1100, 1000});
    ScenRealForce* baseB = AddUnit(db, estab.axisSupply, hq, "BaseB", {1200, 1000});
    ScenRealForce* line = AddUnit(db, estab.alliedInfantry, hq, "Line", {1300, 1000});
    ASSERT_TRUE(baseA->IsBase());
    // The base returned here is the preferred one that the expectations below refer to.
    ASSERT_EQ(hq->GetOnMapBaseSubordinate(false), baseA);

    // Merges single-unit groups so that a group holds exactly the units listed, whatever hq
    // commands. The root, hq, is listed first each time.
    auto groupOf = [&](std::initializer_list<ScenRealForce*> units) {
        auto group = std::make_unique<ScenForceGroup>();
        for (ScenRealForce* unit : units) {
            ScenForceGroup single;
            single.SetRootForce(unit);
            group->AddGroup(single);
        }
        return group;
    };
    // No base below the root: the preferred base only when it is in the player's plan.
    EXPECT_EQ(groupOf({hq, line})->ChooseBase(), nullptr);
    // Stays set from here on, so the next check also shows that a base inside the group beats a
    // preferred one outside it.
    baseA->SetInPlayerPlan(true);
    EXPECT_EQ(groupOf({hq, line})->ChooseBase(), baseA);
    // One base child, not the preferred one: that child.
    EXPECT_EQ(groupOf({hq, baseB, line})->ChooseBase(), baseB);
    // Several: the preferred when it is among them, else the first.
    EXPECT_EQ(groupOf({hq, baseB, baseA})->ChooseBase(), baseA);
    // Changes the preferred base to baseB, which the last group lacks, so the choice falls to its
    // first base, baseA. This must follow the checks that need baseA as preferred.
    baseA->SetStatus(4);
    ScenRealForce* baseC = AddUnit(db, estab.axisSupply, hq, "BaseC", {1400, 1000});
    EXPECT_EQ(hq->GetOnMapBaseSubordinate(false), baseB);
    EXPECT_EQ(groupOf({hq, baseA, baseC})->ChooseBase(), baseA);
}

TEST_F(ForceGroupValuesTest, StockRequirementsAddEveryUnitsNeeds)
{
    ScenRealForce* battalion = AddUnit(db, estab.alliedInfantry, nullptr, "B", {1000, 1000});
    AddUnit(db, estab.alliedPlatoon, battalion, "P", {1100, 1000});
    ScenForceGroup group;
    group.SetRootForceWithMatchingSubordinates(battalion);
    ScenDump dump;
    // A starting stock of 5 shows that the requirements are added to the dump and do not replace
    // it.
    dump.SetAmmo(5);
    group.DetermineStockRequirements(dump, CPodFloat(2), CPodFloat(1), CPodFloat(0.5));
    ScenDump expected;
    expected.SetAmmo(5);
    for (EstabForce* type : {estab.alliedInfantry, estab.alliedPlatoon}) {
        ScenDump one;
        // Each unit's need becomes a whole number before it is added. Two units needing 1.5 each
        // give 2 or 4, depending on rounding, where converting their total of 3 once would give 3.
        one.SetAmmo(CPodFloatToInt(CPodFloat(type->GetTotalAmmo()) * CPodFloat(2)));
        one.SetBasics(CPodFloatToInt(type->GetBasicsQuantity()));
        one.SetFuel(CPodFloatToInt(type->GetFuelQuantity() * CPodFloat(0.5)));
        expected.Add(one);
    }
    EXPECT_EQ(dump.GetAmmo(), expected.GetAmmo());
    EXPECT_EQ(dump.GetBasics(), expected.GetBasics());
    EXPECT_EQ(dump.GetFuel(), expected.GetFuel());
    // Guards against the ammunition check passing merely because both units need none.
    EXPECT_GT(dump.GetAmmo(), 5);
}
