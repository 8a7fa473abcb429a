/*
 * Drives TaskAttack's reassessment checks directly on a small hand-built plan and reads what they
 * decide. The setup gives a headquarters a current plan, and each test adds phases to it, every
 * phase carried out by a new unit under that headquarters. The tests then arrange task statuses,
 * positions or reported enemy strength, call one check and look at the outcome code, the reason,
 * the reworked tasks and the headquarters' procedure times. Chance is steered through the shared
 * ZRRandom seed, so the seed has to be set immediately before the call whose draw matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/GridLoc.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;
using P = ZRPoint<int32_t>;

// Slot of the sub-attack check in the headquarters' procedure times. The tests reset and read this
// slot, so it has to be the one the check itself marks.
constexpr int kSubAttacksProcedure = 11;

class AttackReassessmentTest : public SimTest {
protected:
    // The base setup runs first because everything here hangs on the sides, units and start time
    // it supplies. The headquarters stands at x 5000 and the objective at x 9000 on the same line,
    // which keeps distances in the tests simple differences of x.
    void SetUp() override
    {
        SimTest::SetUp();
        // The intelligence grid needs its size before a test adds strength to a cell.
        allies->GetIntel()->SetSize(67, 67);
        now = start + ZRDuration(60);
        scenario->SetCurrentTime(now);
        hq = Armed(MakeUnder(alliedTop, estab.alliedInfantry, "1st Bde"), {5000, 5000});
        plan = AddNew<ScenMissionPlan>();
        plan->SetStatus(ScenMissionPlan::kCurrent);
        mission = MakeTask(hq, kTaskAttack);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetLocation({9000, 5000});
        // One task serves as both mission and objective, so a test that passes it to a check
        // covers both roles. The single force group below likewise stands for both the total and
        // the core force.
        plan->SetMissionTask(mission);
        plan->SetObjectiveTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(hq);
        plan->SetTotalForceGroup(total);
        plan->SetCoreForceGroup(total);
        // The cast is unchecked: it holds only as long as the doctrine registered for kTaskAttack
        // really is a TaskAttack.
        attack = static_cast<TaskAttack*>(TaskDoctrine::GetForTaskType(kTaskAttack));
    }

    ScenRealForce* Armed(ScenRealForce* unit, const P& at)
    {
        unit->SetLocation(at);
        unit->SetPersonnel(600);
        // Clearing first leaves the 450 rifles as the unit's whole equipment, whatever it was
        // created with. The recount comes last so that it sees the new holdings.
        unit->ClearEquipmentHoldings();
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 450));
        unit->RecountHoldings();
        return unit;
    }

    // A phase of the plan carried out by a new unit under the headquarters.
    ScenTask* Phase(int type, int planTaskType, int status, const char* name)
    {
        ScenRealForce* unit = Armed(MakeUnder(hq, estab.alliedInfantry, name), {6000, 5000});
        ScenTask* task = MakeTask(unit, type);
        task->SetPlanTaskType(planTaskType);
        task->SetStatus(status);
        task->SetMissionPlan(plan);
        // Tasks are appended in call order, and the unit's status, type and plan are set
        // beforehand so the plan receives a finished phase.
        plan->AddPlanTask(task);
        return task;
    }

    // The seed whose first draw falls in the range.
    static uint32_t SeedDrawing(double low, double high)
    {
        // Both bounds are exclusive, so a range starting at 0.0 skips a draw of exactly zero. The
        // search leaves the generator one draw past the seed it found, and callers must therefore
        // seed again before the call under test. Zero is never tried, which lets it stand for
        // "none found".
        for (uint32_t seed = 1; seed < 200000; ++seed) {
            ZRRandom::SetSeed(int32_t(seed));
            const CPodFloat r = ZRRandom::Draw();
            if (r > CPodFloat(low) && r < CPodFloat(high))
                return seed;
        }
        return 0;
    }

    ZRDateTime now{0};
    ScenRealForce* hq = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    TaskAttack* attack = nullptr;
};

TEST_F(AttackReassessmentTest, InactiveSubAttacksCallTheAttackOffByTheirShareAndTheCommandersDetermination)
{
    // The chance depends on the commander's determination, so the test makes sure there is a
    // commander and fixes the value instead of relying on what the unit came with.
    ScenCommander* commander = hq->GetCommander();
    if (!commander) {
        commander = AddNew<ScenCommander>();
        hq->SetCommander(commander);
    }
    commander->SetDetermination(CPodFloat(1.0));
    // One of four inactive: p = 1/4 / 2 x 0.67 = 0.084.
    Phase(kTaskAttack, kPlanTaskAttack, kTaskAbandoned, "A");
    Phase(kTaskAttack, kPlanTaskAttack, kTaskFuture, "B");
    Phase(kTaskAttack, kPlanTaskSoakOff, kTaskFuture, "C");
    Phase(kTaskAttack, kPlanTaskAttack, kTaskFuture, "D");
    // The plan holds only attacks and a soak-off, no assault phase; this guards that the mission
    // counts as that kind of attack.
    ASSERT_TRUE(mission->IsAttackWithoutAssault());
    SOPLastActionedTimes* procedures = hq->GetSOPTimes();
    ASSERT_NE(procedures, nullptr);
    // The two ranges close in on the threshold: 0.25 / 2 x 0.67 = 0.08375, so draws under 0.0837
    // abandon the attack and draws over 0.0838 spare it. The narrow gap between them keeps
    // rounding at the threshold out of the test.
    struct Case {
        double low, high;
        int outcome;
    } cases[] = {{0.0, 0.0837, kReassessAbandon}, {0.0838, 0.2, kReassessCarryOn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        // The first case marks the procedure until the mission's end, which would keep it from
        // being due in the second. Dating it a day back with no interval makes it due again.
        procedures->SetActioned(kSubAttacksProcedure, now - ZRDuration(1440), ZRDuration(0));
        const uint32_t seed = SeedDrawing(c.low, c.high);
        ASSERT_NE(seed, 0u);
        ZRRandom::SetSeed(int32_t(seed));
        // Starting from -1 shows that the check writes the reason even when the attack carries on,
        // where it must be 0.
        int reason = -1;
        EXPECT_EQ(attack->CheckInactiveSubAttacks(*mission, reason), c.outcome);
        EXPECT_EQ(reason, c.outcome == kReassessAbandon ? int(kReasonInactiveSubAttacks) : 0);
        // Calling off marks the procedure for the rest of the mission; a
        // draw that spares the attack marks nothing.
        const bool marked = procedures->GetLastActionedTime(kSubAttacksProcedure) == now;
        EXPECT_EQ(marked, c.outcome == kReassessAbandon);
        if (marked) {
            EXPECT_EQ(procedures->GetInterval(kSubAttacksProcedure), mission->GetEndTime() - now);
        }
    }
}

TEST_F(AttackReassessmentTest, EveryPhaseInactiveCallsTheAttackOffWhateverTheDraw)
{
    Phase(kTaskAttack, kPlanTaskAttack, kTaskAbandoned, "A");
    ScenTask* stalled = Phase(kTaskAttack, kPlanTaskSoakOff, kTaskCurrent, "B");
    // The second phase is still current, but its unit is in rout status 2, and that alone makes it
    // count as inactive. Two of two phases are then inactive.
    stalled->GetForce()->SetRoutStatus(2);
    // A draw this close to 1 would spare the attack under any modest chance, so an abandonment
    // here cannot come from luck.
    const uint32_t seed = SeedDrawing(0.99, 1.0);
    ASSERT_NE(seed, 0u);
    ZRRandom::SetSeed(int32_t(seed));
    int reason = 0;
    EXPECT_EQ(attack->CheckInactiveSubAttacks(*mission, reason), kReassessAbandon);
    EXPECT_EQ(reason, kReasonInactiveSubAttacks);
}

TEST_F(AttackReassessmentTest, AWithdrawingOrBunkeredDownUnitRunsNoCheck)
{
    // With both phases abandoned the plan would be called off if the check ran, so carrying on
    // below can only come from the unit's reaction.
    Phase(kTaskAttack, kPlanTaskAttack, kTaskAbandoned, "A");
    Phase(kTaskAttack, kPlanTaskAttack, kTaskAbandoned, "B");
    for (const int reaction : {int(ScenRealForce::kReactionWithdrawing), int(ScenRealForce::kReactionBunkeringDown)}) {
        SCOPED_TRACE(reaction);
        hq->SetReactionStatus(reaction);
        ZRRandom::SetSeed(77);
        // The first draw after seed 77 is noted and the seed set again. If the next draw after the
        // reassessment is still this one, the reassessment drew nothing.
        const CPodFloat first = ZRRandom::Draw();
        ZRRandom::SetSeed(77);
        int reason = -1;
        EXPECT_EQ(attack->ReassessAttack(*mission, reason), kReassessCarryOn);
        EXPECT_EQ(reason, 0);
        EXPECT_EQ(ZRRandom::Draw(), first);
        EXPECT_TRUE(hq->GetSOPTimes()->IsDue(kSubAttacksProcedure, now, false));
    }
    // Not reacting, the same plan is called off.
    hq->SetReactionStatus(ScenRealForce::kReactionNone);
    int reason = 0;
    EXPECT_EQ(attack->ReassessAttack(*mission, reason), kReassessAbandon);
    EXPECT_EQ(reason, kReasonInactiveSubAttacks);
}

TEST_F(AttackReassessmentTest, TheFormingUpPointIsPulledBackToTheUnitWhenEnemyLiesWithinFivePoints)
{
    ScenTask* fup = Phase(kTaskReorg, kPlanTaskFUPReorg, kTaskFuture, "FUP");
    fup->SetLocation({8000, 5000});
    // The headquarters itself advances to the forming-up point.
    ScenTask* advance = MakeTask(hq, kTaskMove);
    advance->SetPlanTaskType(kPlanTaskAdvanceToFUP);
    advance->SetStatus(kTaskCurrent);
    advance->SetMissionPlan(plan);
    advance->SetLocation({8000, 5000});
    plan->AddPlanTask(advance);
    FPRouteOutput route;
    for (int i = 0; i < 10; ++i)
        route.GetPoints().push_back(P(5000 + 300 * i, 5000));
    advance->SetRoute(route);
    // The headquarters also holds the mission task, so this confirms that the advance is the one
    // it is carrying out.
    ASSERT_EQ(hq->GetCurrentTask(), advance);

    // No enemy on the way: nothing moves.
    EXPECT_EQ(attack->PullBackFormingUpPoint(*mission), kReassessCarryOn);
    EXPECT_EQ(fup->GetLocation(), P(8000, 5000));

    // The enemy is put on the route's point 4, at x 6200, which is within the first five points.
    allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(P(5000 + 300 * 4, 5000)), 30);
    EXPECT_EQ(attack->PullBackFormingUpPoint(*mission), kReassessTasksReworked);
    EXPECT_EQ(fup->GetLocation(), hq->GetLocation());
    EXPECT_EQ(advance->GetLocation(), hq->GetLocation());
    // The old route led to the abandoned point, so it has to go together with the location.
    EXPECT_EQ(advance->GetRoute().GetRouteOutput().GetPointCount(), 0);
    EXPECT_GE(advance->GetChangeKind(), 7);
}

TEST_F(AttackReassessmentTest, SupportArtilleryExactlyAtFourFifthsOfItsRangeIsDetached)
{
    ScenTask* assault = Phase(kTaskAssault, kPlanTaskAssault, kTaskCurrent, "Assault");
    assault->SetLocation({20000, 5000});
    ScenForceGroup* group = assault->GetForceGroup();
    ScenRealForce* gunsNear = MakeUnder(assault->GetForce(), estab.alliedSPArtillery, "Near");
    ScenRealForce* gunsFar = MakeUnder(assault->GetForce(), estab.alliedSPArtillery, "Far");
    // Both batteries get the same establishment equipment and ammunition, so one range applies to
    // both and only their distance differs.
    for (ScenRealForce* guns : {gunsNear, gunsFar}) {
        guns->ClearEquipmentHoldings();
        for (auto it = estab.alliedSPArtillery->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            guns->AddEquipmentHolding(
                ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        guns->RecountHoldings();
        guns->SetAmmoLevel(CPodFloat(1));
        ScenForceGroup single;
        single.SetRootForce(guns);
        group->AddGroup(single);
    }
    ScenForceGroup probe;
    probe.SetRootForce(gunsNear);
    const ForceGroupValues* values = probe.GetValues(true);
    ASSERT_NE(values, nullptr);
    // Measured on one battery and cut to a whole number. With an average range of 10000 this gives
    // 8000: the near guns stand at x 12000, exactly on the limit, and the far guns at 11999, one
    // beyond it.
    const int32_t range = CPodFloatToInt(CPodFloat(0.8) * CPodFloat(values->averageBombardRange));
    ASSERT_GT(range, 0);
    gunsNear->SetLocation({20000 - range, 5000});
    gunsFar->SetLocation({20000 - range - 1, 5000});
    const size_t before = plan->GetPlanTasks().size();

    EXPECT_EQ(attack->DetachFireSupport(*assault), kReassessTasksReworked);
    EXPECT_FALSE(group->Contains(gunsNear));
    EXPECT_TRUE(group->Contains(gunsFar));
    ASSERT_EQ(plan->GetPlanTasks().size(), before + 1);
    // The support phase is appended, so it is the last task of the plan. It keeps the guns where
    // they already stand and ends with the assault.
    const ScenTask* support = plan->GetPlanTasks().back().Get();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->GetType(), kTaskDefend);
    EXPECT_EQ(support->GetPlanTaskType(), kPlanTaskSupport);
    EXPECT_EQ(support->GetForce(), gunsNear);
    EXPECT_EQ(support->GetLocation(), gunsNear->GetLocation());
    EXPECT_EQ(support->GetEndTime(), assault->GetEndTime());
}

} // namespace
