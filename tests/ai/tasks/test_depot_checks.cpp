/*
 * Checks two depot decisions made by TaskDoctrine: whether the depot phase of an Exit mission's
 * plan is dropped, and whether a depot moves up behind the attack it serves. Each half has its own
 * fixture, which builds the units, tasks and plans and links them by hand. A test then calls one
 * TaskDoctrine function and reads the outcome from its return code and from the objects it
 * changed. In both tests the cases that leave the depot alone come first and the one that changes
 * it comes last, because the cases share one fixture and an early change would spoil the later
 * ones.
 */
#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include <memory>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class DepotCheckTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        base = MakeUnder(alliedTop, estab.alliedInfantry, "Supply Coy");
        base->SetLocation({3000, 5000});
        plan = AddNew<ScenMissionPlan>();
        mission = MakeTask(unit, kTaskExit);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetLocation(exitPoint);
        mission->SetFrontage(2000);
        mission->SetDepth(2000);
        plan->SetMissionTask(mission);
        // Mission and objective start as the same Exit task; the test later swaps the objective
        // alone to tell the two roles apart.
        plan->SetObjectiveTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        plan->SetTotalForceGroup(total);
        plan->SetCoreForceGroup(total);
        unit->GetSide()->AddSideTask(mission);
        depot = MakeTask(base, kTaskDefend, false);
        depot->SetPlanTaskType(19);
        depot->SetMissionPlan(plan);
        // The depot task stands in both lists, so a drop that clears only one of them still leaves
        // HasDepotPhase true.
        plan->AddPlanTask(depot);
        plan->AddObsoleteTask(depot);
    }

    // Searches by the type number 19 instead of reading the depot member, so it does not depend on
    // that task still existing after a drop. Entries whose Get() is null are skipped.
    bool HasDepotPhase() const
    {
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == 19)
                return true;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == 19)
                return true;
        return false;
    }

    const ZRPoint<int32_t> exitPoint{8000, 5000};
    ScenRealForce* unit = nullptr;
    ScenRealForce* base = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ScenTask* depot = nullptr;
};

TEST_F(DepotCheckTest, TheDepotPhaseIsDroppedOnlyAtAFreeExitOfTheObjectiveItself)
{
    // The expected code also tells what becomes of the phase: 0 means it is kept and the reason is
    // set to 0, while 5 means it is gone from both lists.
    struct Case {
        const char* what;
        int control;
        bool playersBase;
        bool objectiveIsExit;
        int expected;
    };
    const Case cases[] = {
        {"a player's base", ScenSide::kFriendlyTerritory, true, true, 0},
        {"an Exit only as the mission", ScenSide::kFriendlyTerritory, false, false, 0},
        {"the enemy seen at the exit", ScenSide::kKnownEnemyPresent, false, true, 0},
        {"the exit in enemy territory", ScenSide::kEnemyTerritory, false, true, 0},
        {"the exit reached, contested", ScenSide::kContested, false, true, 5}, // last: it drops the phase
    };
    ScenSide* side = unit->GetSide();
    Map map;
    map.SetSize(ZRSize<int32_t>(12000, 12000));
    // The control grid is sized from the map before a cell is written; 12000 by 12000 takes in the
    // exit at (8000, 5000).
    side->ResizeControlGrid(map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cell size is a shared setting, so it is read here instead of assumed. With a size of
        // 1000 the exit falls in cell (8, 5). The assertion after the write confirms that a lookup
        // by position reads that same cell.
        const int32_t cell = ControlGridLoc::GetCellSize();
        side->SetCellControl(exitPoint.GetX() / cell, exitPoint.GetY() / cell, c.control);
        ASSERT_EQ(side->GetCellControl(exitPoint), c.control);
        base->SetInPlayerPlan(c.playersBase);
        // Each pass starts from the mission again, so the substitute objective of one row does not
        // carry over to the next. The substitute stands at the exit point too, which leaves the
        // task, not the place, as the difference.
        ScenTask* objective = mission;
        if (!c.objectiveIsExit) {
            objective = MakeTask(unit, kTaskDefend, false);
            objective->SetLocation(exitPoint);
        }
        plan->SetObjectiveTask(objective);
        // Starting at -1 makes the later check for 0 prove that the call wrote the reason.
        int reason = -1;
        EXPECT_EQ(TaskDoctrine::ReassessExitDepot(*mission, reason), c.expected);
        EXPECT_EQ(HasDepotPhase(), c.expected == 0);
        if (c.expected == 0) {
            EXPECT_EQ(reason, 0);
        }
    }
}

} // namespace

namespace {

using P = ZRPoint<int32_t>;

// A 20 km map with one road north to south through x = 10500; a base on it
// supports a company attacking 8.5 km to its north, and its Depot phase
// serves that attack's plan.
class DepotMoveTest : public ::testing::Test {
protected:
    // The two cell sizes are shared by the whole process, so they are saved before they are
    // changed, and they are set before the map and the grids are built.
    void SetUp() override
    {
        scentest::RegisterClasses();
        savedCell = GridLoc::GetCellSize();
        savedControlCell = ControlGridLoc::GetCellSize();
        GridLoc::SetCellSize(300);
        ControlGridLoc::SetCellSize(1000);
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Depot", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        map = std::make_unique<sightfixture::SightMap>(20000, 20000);
        map->Line(TerrainCode::kRoad, {P(10500, 0), P(10500, 19999)});
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        side = scentest::AddSide(builder.Database(), estab.axis);
        ScenSide* enemy = scentest::AddSide(builder.Database(), estab.allies);
        scentest::SetOpponents(*side, *enemy);
        side->ResizeControlGrid(map->GetMap());
        // 20000 / 300 is 66.7, so 67 cells each way are needed to cover the map.
        side->GetIntel()->SetSize(67, 67);
        base = scentest::AddTopUnit(*side, estab.axisSupply, home);
        base->InitialiseOwnDepot();
        ScenRealForce* company = scentest::AddTopUnit(*side, estab.axisArmour, P(10500, 12000));
        base->SetSuperForce(company);
        CPodDatabase& db = builder.Database();
        bossPlan = new ScenMissionPlan();
        db.Add(bossPlan);
        // The attack ends at now + 600, which is where the interval expected by the test comes
        // from.
        attack = scentest::AddTask(db, kTaskAttack, scentest::AddForceGroup(db, company),
                                   {P(10500, 12000), P(10500, 6000)}, now.GetMinutes(), (now + ZRDuration(600)).GetMinutes());
        attack->SetMissionPlan(bossPlan);
        bossPlan->SetMissionTask(attack);
        plan = new ScenMissionPlan();
        db.Add(plan);
        // This link leads from the depot to the attack: depot task, its plan, that plan's boss
        // task. The attack itself belongs to a different plan, bossPlan.
        plan->SetBossTask(attack);
        depot = scentest::AddTask(db, kTaskDefend, scentest::AddForceGroup(db, base), {home}, now.GetMinutes(),
                                  (now + ZRDuration(600)).GetMinutes());
        depot->SetPlanTaskType(kPlanTaskDepot);
        depot->SetMissionPlan(plan);
        depot->SetBasing(true);
        // Seeded last, so draws made during the setup cannot shift the sequence the test sees.
        ZRRandom::SetSeed(5);
    }
    // Members are destroyed in reverse order of declaration, so the map goes before the builder;
    // the root must let go of it first. The cell sizes are put back for the tests that run later
    // in the process.
    void TearDown() override
    {
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
        GridLoc::SetCellSize(savedCell);
        ControlGridLoc::SetCellSize(savedControlCell);
    }

    int savedCell = 300;
    int savedControlCell = 1000;
    const P home{10500, 14500};
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenRealForce* base = nullptr;
    CPtr<ScenMissionPlan> bossPlan;
    CPtr<ScenMissionPlan> plan;
    ScenTask* attack = nullptr;
    ScenTask* depot = nullptr;
};

// The depot moves up behind the attack, and the check's stamp takes the
// attack's remaining time as its interval; a base of the player's, or a phase
// without the depot-follows flag, stays where it is.
TEST_F(DepotMoveTest, ADepotMovesUpForTheBossMissionAndStampsItsRemainingTime)
{
    struct Case {
        const char* what;
        bool playersBase;
        bool follows;
    };
    // Both rows run while the depot still stands at home, and each one blocks the move by a single
    // condition.
    for (const Case& c : {Case{"a player's base", true, true}, Case{"not following", false, false}}) {
        SCOPED_TRACE(c.what);
        base->SetInPlayerPlan(c.playersBase);
        depot->SetBasing(c.follows);
        EXPECT_EQ(TaskDoctrine::ReassessDepotLocation(*depot), 0);
        EXPECT_EQ(depot->GetLocation(), home);
    }
    base->SetInPlayerPlan(false);
    depot->SetBasing(true);
    ASSERT_EQ(TaskDoctrine::ReassessDepotLocation(*depot), 4);
    EXPECT_NE(depot->GetLocation(), home);
    // 8500 is the distance from home to the end of the attack's route, 14500 - 6000.
    EXPECT_TRUE(depot->GetLocation().IsWithin(home, 8500));
    const SOPLastActionedTimes& procedures = *base->GetSOPTimes();
    // Both procedures are stamped with the current time, but their intervals differ: procedure 22
    // gets (now + 600) - now = 600, procedure 14 gets zero.
    EXPECT_EQ(procedures.GetLastActionedTime(22), now);
    EXPECT_EQ(procedures.GetInterval(22), attack->GetEndTime() - now);
    EXPECT_EQ(procedures.GetLastActionedTime(14), now);
    EXPECT_EQ(procedures.GetInterval(14), ZRDuration(0));
}

} // namespace
