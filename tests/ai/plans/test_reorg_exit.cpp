// The Reorg and Exit doctrines of a headquarters.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"
#include "PlanUtilityWorld.h"

namespace {

using planworld::PlanningWorld;

// Builds an operational plan for the unit and one mission plan in it, starting now and running 600
// minutes, with its location at kObjective. A waypoint count of 2 loads an explicit route; any
// other value leaves the route as AddMissionPlan made it, so callers needing a particular count
// assert it.
ScenMissionPlan* ReorgExitMissionOf(PlanningWorld& w, ScenRealForce* unit, int type, int waypoints = 1)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), unit);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = planworld::place::kObjective;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
    // The route ends at kObjective, so the two-point missions share their end with the one-point
    // ones and differ only in having a point before it.
    if (waypoints == 2)
        plan->GetMissionTask()->LoadWaypoints(std::vector<planworld::P>{
            planworld::P{1900, 1550}, planworld::place::kObjective});
    return plan;
}

// A unit counts as in place when it stands on the mission's location or the mission has the
// In-Situ formation. Planning then adds a single Reorg task; otherwise the Move doctrine is called
// once.
TEST(ReorgDoctrine, InPlaceOneTaskOtherwiseAMoveFirst)
{
    struct Case {
        const char* name;
        planworld::P offset;
        int waypoints;
        bool inSitu;
        bool direct;
    };
    // Offsets are from the mission's location. Being 60 away with two points still needs a Move,
    // while 2100 away needs none once the formation is In-Situ, so the formation overrides
    // distance.
    for (const Case& c : {Case{"on the place, one point", {0, 0}, 1, false, true},
                          Case{"on the place, two points", {0, 0}, 2, false, true},
                          Case{"near, two points", {60, 0}, 2, false, false},
                          Case{"far off", {-2100, 0}, 1, false, false},
                          Case{"far off, In-Situ", {-2100, 0}, 1, true, true}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = ReorgExitMissionOf(w, w.engineers, kTaskReorg, c.waypoints);
        ScenTask* mission = plan->GetMissionTask();
        ASSERT_EQ(mission->GetWaypointCount(), c.waypoints) << c.name;
        if (c.inSitu)
            mission->SetFormationType(kFormationInSitu);
        // Placed only after the mission exists, because the offset is added to the mission's own
        // location.
        w.engineers->SetLocation(mission->GetLocation() + c.offset);
        // A work task is set beforehand so that the null check after MakePlan shows the call
        // cleared it, not that it was empty from the start.
        plan->SetWorkTask(mission);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        // The mission plan may already hold tasks, so the check below is on growth from this size,
        // not on a fixed total.
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanReorg::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.name;
        EXPECT_EQ(move.calls, c.direct ? 0 : 1) << c.name;
        EXPECT_EQ(plan->GetWorkTask(), nullptr) << c.name;
        // Only the in-place cases look at the task list. When a Move is needed, the scripted
        // doctrine answers for it and the call count is the whole check.
        if (c.direct) {
            ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << c.name;
            EXPECT_EQ(plan->GetPlanTasks().back().Get()->GetType(), kTaskReorg) << c.name;
        }
    }
}

// Two more ways to count as in place although the unit is not on the mission's location: standing
// on planning point one, or being unable to move. Both use a two-point route.
TEST(ReorgDoctrine, TheAlternatePlaceAndAStaticUnitCountAsInPlace)
{
    for (const char* name : {"on the alternate place", "static"}) {
        PlanningWorld w;
        // The case is told by the first letter of its name: 's' for "static", 'o' for the other.
        // Renaming a case can therefore change what it sets up.
        const bool isStatic = name[0] == 's';
        ScenRealForce* unit = isStatic ? w.Unit(w.types.fortressBattery, w.brigade, planworld::place::kWestBank)
                                       : w.engineers;
        ASSERT_EQ(unit->IsStatic(), isStatic) << name;
        ScenMissionPlan* plan = ReorgExitMissionOf(w, unit, kTaskReorg, 2);
        ScenTask* mission = plan->GetMissionTask();
        if (!isStatic) {
            // Planning point one serves as the alternate place. The unit is put exactly on it,
            // while the mission itself still ends at kObjective.
            mission->SetPlanningPointOne(planworld::place::kWestBank);
            unit->SetLocation(planworld::place::kWestBank);
        }
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanReorg::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << name;
        EXPECT_EQ(move.calls, 0) << name;
        ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << name;
        const ScenTask* task = plan->GetPlanTasks().back().Get();
        EXPECT_EQ(task->GetType(), kTaskReorg) << name;
        // The new Reorg task must carry the mission's own plan task type, not a default one.
        EXPECT_EQ(task->GetPlanTaskType(), mission->GetPlanTaskType()) << name;
    }
}

// Fixture for the length of a reorganisation. Ideal() gives a unit whose commander and staff are
// both at 1, so each contributes its lowest factor, 0.85; fully trained group values supply the
// third.
class ReorgDuration : public plantest::PlanUtilityWorld {
protected:
    ScenRealForce* Ideal()
    {
        ScenRealForce* unit = Top(s.estab.alliedInfantry);
        unit->GetCommander()->SetEfficiency(CPodFloat(1));
        unit->SetStaffQuality(CPodFloat(1));
        return unit;
    }
};

// The duration is a base time multiplied by factors for commander, staff, training, slowest speed
// and level. The plan task type chooses the base: kPlanTaskFUPReorg takes the reorganisation time,
// kPlanTaskUnspecified the planning time.
TEST_F(ReorgDuration, FactorsLevelsAndTheKindOfReorg)
{
    ScenRealForce* unit = Ideal();
    ASSERT_EQ(unit->GetStaffEfficiency(), CPodFloat(1));
    ScenTask* task = CurrentTask(unit, kTaskReorg);
    // A brigade's men (a battalion plans and reorganises alike in 30),
    // fully trained, slowest at 6: only the three 0.85s.
    ForceGroupValues v = Values(3000, 1, CPodFloat(1));
    // A slowest speed of 6 makes the speed factor 6 / 6 = 1, which keeps it out of the expected
    // products.
    v.slowestSpeed[1] = CPodFloat(6);
    const ZRDuration planning = GetPlanningTime(v, CPodFloat(1));
    const ZRDuration reorganising = GetReorganisationTime(v, CPodFloat(1));
    // If the two base times were equal, the checks below could not tell which one was used.
    ASSERT_NE(planning, reorganising);
    const CPodFloat ideal = CPodFloat(0.85) * CPodFloat(0.85) * CPodFloat(0.85);
    PlanReorg* reorg = PlanReorg::GetInstance();
    // Starts true so that the later EXPECT_FALSE proves the call writes the flag.
    bool flag = true;
    EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskFUPReorg, &v, nullptr), reorganising * ideal);
    EXPECT_FALSE(flag);
    EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &v, nullptr), planning * ideal);
    struct Level {
        int level;
        double factor;
    };
    // Levels 0 to 4 each have a factor, and a level outside them, such as 9 or -1, falls back to
    // 1. At level 3 the result is planning * 0.614125 * 2, or 1.22825 times the planning time.
    for (const Level& l : {Level{0, 0.33}, Level{1, 0.67}, Level{2, 1.0}, Level{3, 2.0}, Level{4, 3.0},
                           Level{9, 1.0}, Level{-1, 1.0}})
        EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, l.level, kPlanTaskUnspecified, &v, nullptr),
                  planning * (ideal * CPodFloat(l.factor)))
            << l.level;

    // A poor commander, staff and training: 1.15 each.
    unit->GetCommander()->SetEfficiency(CPodFloat());
    unit->SetStaffQuality(CPodFloat());
    ForceGroupValues poor = v;
    poor.training = CPodFloat();
    // About 1.52 in all. The level stays at 2 and the speed at 6, so both of those factors remain
    // 1.
    const CPodFloat worst = CPodFloat(1.15) * CPodFloat(1.15) * CPodFloat(1.15);
    EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &poor, nullptr), planning * worst);
}

TEST_F(ReorgDuration, TheSpeedFactorIsBoundedAndAStaticRootTakesTheUpperBound)
{
    ScenRealForce* unit = Ideal();
    ScenTask* task = CurrentTask(unit, kTaskReorg);
    ForceGroupValues v = Values(600, 1, CPodFloat(1));
    const ZRDuration planning = GetPlanningTime(v, CPodFloat(1));
    const CPodFloat ideal = CPodFloat(0.85) * CPodFloat(0.85) * CPodFloat(0.85);
    struct Case {
        double speed;
        double factor;
    };
    // 6 / 12 is 0.5, held at 0.75; 6 / 4 is 1.5; 6 / 3 is 2, held at 1.5; no speed at all is 1.5 too.
    for (const Case& c : {Case{12, 0.75}, Case{8, 0.75}, Case{6, 1.0}, Case{4, 1.5}, Case{3, 1.5}, Case{0, 1.5}}) {
        // Speeds 8 and 4 land exactly on the bounds, 6 / 8 = 0.75 and 6 / 4 = 1.5, so 12 gives the
        // same duration as 8, and 3 the same as 4. Zero needs its own answer because it cannot be
        // a divisor.
        v.slowestSpeed[1] = CPodFloat(c.speed);
        bool flag = false;
        EXPECT_EQ(PlanReorg::GetInstance()->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &v, nullptr),
                  planning * (ideal * CPodFloat(c.factor)))
            << c.speed;
    }
}

// SetTaskTimes returns the bare duration, plus the orders delay unless its fourth argument is
// true. Despite its name it leaves the task's start and end alone, so a caller must use the
// returned value.
TEST_F(ReorgDuration, SetTaskTimesAddsTheOrdersDelayUnlessSkippedAndSetsNoTime)
{
    ScenRealForce* unit = Ideal();
    ScenTask* task = CurrentTask(unit, kTaskReorg);
    ForceGroupValues v = Values(600, 1, CPodFloat(1));
    v.slowestSpeed[1] = CPodFloat(6);
    // Kept from before the calls, to compare at the end.
    const ZRDateTime start = task->GetStartTime();
    const ZRDateTime end = task->GetEndTime();
    PlanReorg* reorg = PlanReorg::GetInstance();
    bool flag = true;
    const ZRDuration bare = reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &v, nullptr);
    ASSERT_GT(bare, ZRDuration(0));
    // Set again so that the check after SetTaskTimes does not pass on a value left by
    // GetTaskDuration.
    flag = true;
    EXPECT_EQ(reorg->SetTaskTimes(flag, task, 0, true, 0, Now(), 0, 2, kPlanTaskUnspecified, &v, nullptr), bare);
    EXPECT_FALSE(flag);
    // The delay is taken from the task's own lead time estimate at the same moment, so the
    // expected sum follows the estimate instead of a fixed number.
    const ZRDuration delay = task->EstimateLeadTime(Now(), 0, ZRDateTime(0), nullptr);
    EXPECT_EQ(reorg->SetTaskTimes(flag, task, 0, false, 0, Now(), 0, 2, kPlanTaskUnspecified, &v, nullptr),
              bare + delay);
    EXPECT_EQ(task->GetStartTime(), start);
    EXPECT_EQ(task->GetEndTime(), end);
}

} // namespace

namespace {

// The brigade's Exit mission to the north-west corner; the headquarters in
// the south-east corner, 3960 from it.
constexpr planworld::P kExit{100, 100};
// Its distance from the exit is beyond the 3000 that counts as near, so a headquarters here does
// not escape the probe by nearness.
constexpr planworld::P kFarCorner{2900, 2900};

// The shared builder aims the mission at kObjective, so the route is replaced by the single point
// kExit before the headquarters is placed.
ScenMissionPlan* ExitMission(PlanningWorld& w, const planworld::P& at)
{
    ScenMissionPlan* plan = ReorgExitMissionOf(w, w.engineers, kTaskExit);
    plan->GetMissionTask()->LoadWaypoints(std::vector<planworld::P>{kExit});
    // The objective may be the mission task itself, already rerouted above; a separate objective
    // needs the exit loaded too, or it would still point to the old place.
    if (ScenTask* objective = plan->GetObjectiveTask(); objective && objective != plan->GetMissionTask())
        objective->LoadWaypoints(std::vector<planworld::P>{kExit});
    w.engineers->SetLocation(at);
    return plan;
}

// Counts the Move tasks held by the plan, passing over empty entries.
int CountMoves(PlanningWorld& w, const ScenMissionPlan& plan)
{
    (void)w;
    int moves = 0;
    for (const auto& entry : plan.GetPlanTasks())
        if (entry.Get() && entry.Get()->GetType() == kTaskMove)
            ++moves;
    return moves;
}

// Each case meets one condition that makes the probe needless: the headquarters is near the exit,
// no enemy is known near it, or the exit's cell has control 2 or 3.
TEST(ExitDoctrine, NearTheExitWithoutEnemyOrInEnemyGroundTheDefendIsPlannedWithoutAProbe)
{
    struct Case {
        const char* name;
        planworld::P at;
        bool enemyNear;
        int control;
    };
    // The first position is 1900 and 2000 from the exit along the axes, about 2759 in a straight
    // line and so within 3000. A control of -1 means the exit's cell is left as the world made it.
    for (const Case& c : {Case{"within 3000 of the exit", {2000, 2100}, true, -1},
                          Case{"no enemy known near", kFarCorner, false, -1},
                          Case{"exit cell of control 2", kFarCorner, true, 2},
                          Case{"exit cell of control 3", kFarCorner, true, 3}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = ExitMission(w, c.at);
        ASSERT_EQ(plan->GetObjectiveTask()->GetLocation(), kExit) << c.name;
        // The enemy is seen next to the headquarters, or both enemy units by
        // the exit, far from it.
        w.enemyArmour->SetLocation(c.enemyNear ? c.at + planworld::P(-300, 0) : planworld::P(300, 300));
        w.Show(w.enemyArmour);
        if (!c.enemyNear) {
            // Both enemy units are shown by the exit, since either one close to the headquarters
            // would count as a contact. From kFarCorner they are over 3600 away.
            w.enemyBattalion->SetLocation(planworld::P(300, 400));
            w.Show(w.enemyBattalion);
        }
        if (c.control >= 0)
            w.allies->SetCellControl(1, 1, c.control);
        ASSERT_EQ(w.allies->IsEnemyContactWithin(c.at, 3000), c.enemyNear) << c.name;
        scentest::ScriptedPlanDoctrine hold(kTaskDefend);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        scentest::ScriptedPlanDoctrine withdraw(kTaskWithdraw);
        PlanExit::GetInstance()->MakePlan(plan, 2, 0, 0);
        // The probe is timed through the Move doctrine, so no calls here means none was made, not
        // merely that it was removed afterwards.
        EXPECT_EQ(move.calls, 0) << c.name;
        EXPECT_EQ(withdraw.calls, 0) << c.name;
        EXPECT_EQ(CountMoves(w, *plan), 0) << c.name;
    }
}

// None of the exemptions of the previous test holds: the headquarters is far from the exit, an
// enemy is 300 away, and the exit's cell has neither control 2 nor 3.
TEST(ExitDoctrine, TheProbeOfTheWayIsAlwaysDeleted)
{
    PlanningWorld w;
    ScenMissionPlan* plan = ExitMission(w, kFarCorner);
    w.enemyArmour->SetLocation(kFarCorner + planworld::P(-300, 0));
    w.Show(w.enemyArmour);
    ASSERT_NE(w.allies->GetCellControl(kExit), 2);
    ASSERT_NE(w.allies->GetCellControl(kExit), 3);
    // Tasks are counted in the database as well as in the plan, because a task outside the plan's
    // list would not show in the plan's count.
    const int tasksBefore = w.Db().CountObjects(PodClassNo::ScenTask);
    const size_t planTasksBefore = plan->GetPlanTasks().size();
    scentest::ScriptedPlanDoctrine move(kTaskMove);
    PlanExit::GetInstance()->MakePlan(plan, 2, 0, 0);
    // The probe was timed (through the Move doctrine) and is gone again:
    // what remains is what the plan holds.
    EXPECT_GT(move.calls, 0);
    EXPECT_EQ(CountMoves(w, *plan), 0);
    // The database may gain at most one task more than the plan does: if the plan grows by one,
    // the total may grow by two.
    EXPECT_LE(w.Db().CountObjects(PodClassNo::ScenTask) - tasksBefore,
              int(plan->GetPlanTasks().size() - planTasksBefore) + 1);
}

TEST(ExitDoctrine, TheWayIsDangerousWithContactOrOddsBelowTwo)
{
    PlanningWorld w;
    ScenTask* task = w.battalionTasks[0];
    ScenTaskAnalysis analysis(task);
    analysis.Reset();
    // With both faltering states clear, the force ratio alone decides the cases below.
    ASSERT_FALSE(analysis.IsGroupFaltering());
    ASSERT_FALSE(analysis.IsUnitFaltering());
    struct Case {
        double ratio;
        bool dangerous;
    };
    // The bound is strict: odds of exactly 2 are acceptable, 1.99 are not.
    for (const Case& c : {Case{2.0, false}, Case{1.99, true}, Case{3.5, false}, Case{1.0, true}}) {
        analysis.SetForceRatio(CPodFloat(c.ratio));
        EXPECT_EQ(IsExitWayDangerous(analysis), c.dangerous) << c.ratio;
    }
}

// Criterion one is flagged when the nearest enemy is closer than 3000 or the control code is 2 or
// more. Criterion four is always left present with flag 0.
TEST(ExitDoctrine, CriterionOneByTheNearestEnemyOrTheCellAndNeverCriterionFour)
{
    struct Case {
        int32_t distance;
        int control;
        bool first;
    };
    // 2999 and 3000 with control 0 fix the distance bound; the rows at 3000 with controls 1 to 4
    // then show the control code deciding by itself.
    for (const Case& c : {Case{2999, 0, true}, Case{3000, 0, false}, Case{3000, 1, false}, Case{3000, 2, true},
                          Case{3000, 3, true}, Case{3000, 4, true}, Case{99999, 0, false}}) {
        for (bool existing : {false, true}) {
            ScenFTTAllocationRequirement requirement;
            requirement.SetEnemyDistance(c.distance);
            requirement.SetControlCode(c.control);
            // Starting with both criteria present, and four flagged, shows that existing entries
            // are updated instead of added a second time.
            if (existing) {
                AllocationCriterion four;
                four.type = 4;
                four.flag = 1;
                requirement.AddCriterion(four);
                AllocationCriterion one;
                one.type = 1;
                requirement.AddCriterion(one);
            }
            PlanExit::GetInstance()->SetAllocationCriteria(requirement);
            EXPECT_EQ(requirement.HasCriterion(1, 1), c.first) << c.distance << " " << c.control;
            EXPECT_TRUE(requirement.HasCriterion(4, 0)) << c.distance << " " << c.control;
            EXPECT_FALSE(requirement.HasCriterion(4, 1)) << c.distance << " " << c.control;
            // With existing entries the count stays 2 even when criterion one does not apply: it
            // remains, but unflagged. From an empty requirement, distance 3000 and control 0 leave
            // only criterion four, while 2999 gives both.
            EXPECT_EQ(requirement.GetCriteria().size(), existing ? 2u : (c.first ? 2u : 1u));
        }
    }
}

} // namespace
