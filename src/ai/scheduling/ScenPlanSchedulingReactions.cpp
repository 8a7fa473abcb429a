// The unit's short reactions inside its task step, and the completion test
// that goes beyond the task doctrine's own.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenChangeFacingEvent.h"

namespace {

// The enemy strength summed over the 3 by 3 cells around the cell.
int EnemyStrengthAround(const ScenSideIntel& intel, const GridLoc& cell)
{
    // The centre cell is counted too, so the sum covers nine cells.
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += intel.GetEnemyStrengthAt(GridLoc(cell.GetColumn() + dx, cell.GetRow() + dy));
    return sum;
}

} // namespace

// The tests run in order, and a later block is entered only while the task is still unfinished:
// first times and moves, then attacks, then the state of the route. checkFlag is written in one
// case only, so the caller must give it a value beforehand.
bool ScenPlanScheduling::IsTaskFinished(ScenTask* task, bool fromTaskEvent, int& checkFlag)
{
    ScenRealForce* unit = m_owner;
    ScenScenario* scenario = ScenScenario::Get();
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!unit || !scenario || !mission || plan->IsFormationMove())
        return false;
    {
        ZRPoint<int32_t> point;
        int32_t radius = 0;
        bool hHourPending = false;
        // While the unit has an exit objective and no attack objective, this test does not finish
        // the task.
        if (unit->FindExitObjective(point, radius, plan, mission) &&
            !unit->FindAttackObjective(point, hHourPending, plan, mission, false, false))
            return false;
    }

    const ZRDateTime now = scenario->GetCurrentTime();
    const int missionType = mission->GetType();
    const int type = task->GetType();
    const int waypoints = task->GetWaypointCount();
    const bool canBombard = unit->CanBombard();
    const ZRPoint<int32_t> here = unit->GetLocation();
    const ZRPoint<int32_t> there = task->GetLocation();
    const GridLoc cell(there);
    // The group's values are worked out only where a reach is asked.
    const auto reach = [task] {
        const ForceGroupValues* values = task->GetForceGroupValues();
        return values ? values->personnel : 0;
    };
    const TaskDoctrine* doctrine = TaskDoctrine::GetForUnitTaskType(type, unit->GetEstabForce());
    const ScenSide* side = unit->GetSide();
    const ScenSideIntel* intel = unit->GetSideIntel();
    const auto enemyAround = [&] { return intel ? EnemyStrengthAround(*intel, cell) : 0; };
    const auto friendlyAt = [&] { return intel ? int(intel->GetFriendlyStrengthAt(cell)) : 0; };
    const auto quiet = [&] {
        // Quiet needs no enemy strength in the nine cells, no enemy fire value on the cell itself,
        // cell control of at most 1, and the unit within reach. Missing intelligence passes the
        // enemy tests, but friendlyAt then gives 0.
        return enemyAround() == 0 && (!intel || intel->GetEnemyAPerCoverAt(cell) == 0) &&
               (!side || side->GetCellControl(there) <= 1) && IsWithinReach(here, there, reach(), false);
    };

    bool finished = false;
    if (mission->GetTaskClass() == kTaskClassTempMission) {
        // At the exact end time a task event is enough. Without one the mission must also have
        // started before now, so a mission that starts and ends at this very moment is not
        // finished by a plain check.
        if (now >= mission->GetEndTime() && (fromTaskEvent || now > mission->GetStartTime())) {
            finished = true;
        } else if (missionType == kTaskMove && type == kTaskMove) {
            if (mission->IsAchieved()) {
                finished = true;
            } else if (!canBombard && waypoints == 1 && friendlyAt() > 0 && quiet()) {
                // The flag is cleared only when no later task of the plan belongs to this unit.
                if (!task->FindFollowingTaskOfForce(unit))
                    checkFlag = 0;
                finished = true;
            }
        }
    } else if (missionType == kTaskMove && type != kTaskHold) {
        if (mission->IsAchieved()) {
            finished = true;
        } else if (type == kTaskMove && !task->GetFollowingTasks().empty() && !canBombard && waypoints == 1 &&
                   quiet()) {
            // Friendly strength on the cell settles it. Without any, the task waits until the
            // formation's sub-groups are in place, and with no formation it goes on.
            if (friendlyAt() > 0)
                finished = true;
            else if (const ScenForceFormation* formation = task->GetFormation())
                finished = formation->AreSubGroupsInPlace(*task, true);
        }
    }

    if (!finished && (missionType == kTaskAttack || missionType == kTaskProbe)) {
        const bool withoutAssault = mission->IsAttackWithoutAssault();
        // An attack without assault can arrive in any type of task; a normal attack arrives only
        // in its assault task.
        const bool arrived = (withoutAssault || type == kTaskAssault) &&
                             (here == mission->GetLocation() || mission->IsAchieved());
        if (!arrived) {
            const int planTaskType = task->GetPlanTaskType();
            // Before arrival only the two advance steps can end here, on their last waypoint and
            // with no enemy in the nine cells. Other steps are left to the route test below.
            finished = (planTaskType == kPlanTaskAdvanceToFUP || planTaskType == kPlanTaskAdvanceToReserve) &&
                       waypoints == 1 && enemyAround() == 0 && IsWithinReach(here, there, reach(), true);
        } else if (!withoutAssault) {
            finished = true;
        } else if (const ScenTask* boss = plan->GetBossTask()) {
            // The approach is made: whoever decides what follows looks again soon.
            const ScenTask* objective = plan->GetObjectiveTask();
            ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr;
            // An attack without assault is not finished by arriving; a new assessment is brought
            // forward instead. The superior makes it if its own task is an attack or probe and the
            // objective has an assigner, otherwise the unit does.
            if (assigner && (boss->GetType() == kTaskAttack || boss->GetType() == kTaskProbe))
                TaskDoctrine::HastenSuperiorReassessment(unit, assigner, CPodFloat(0.01));
            else
                TaskDoctrine::HastenReassessment(unit, CPodFloat(0.01));
        }
    }

    if (!finished && doctrine && doctrine->IsManoeuvreTask()) {
        // Runs after the mission tests, so a manoeuvre task can also end through its route alone,
        // whatever the mission type.
        const int status = task->GetRoute().GetStatus();
        finished = status == 4 || status == 5;
    }
    return finished;
}

void ScenPlanScheduling::ScheduleFacingChange(ScenTask* task)
{
    ScenRealForce* unit = m_owner;
    ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = unit ? unit->GetDatabase() : nullptr;
    if (!task || !unit || !scenario || !database)
        return;
    // One change at a time: a pending change of formation or facing is allowed to finish, and this
    // request is dropped, not queued.
    if (unit->FindChangeFormationEvent() || unit->FindChangeFacingEvent())
        return;
    CPodFloat facing;
    if (task->IsAutoFacing()) {
        facing = task->ChooseFacing(nullptr).facing;
    } else {
        facing = task->GetFacing();
        if (unit->GetFacing() == facing)
            return;
    }
    // Larger, greener and shakier units take longer, suppressed ones longer still.
    const CPodFloat k = CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.75), CPodFloat(1.25), 1) *
                        CPodFloat::Interpolate(unit->GetCohesion(), CPodFloat(0.75), CPodFloat(1.25), 1) *
                        (CPodFloat(1) + CPodFloat(2) * unit->GetSuppression());
    // The suppression factor is 1 plus twice the suppression, so 0.5 alone doubles the time and 1
    // triples it. Training and cohesion are multiplied in as well.
    ZRDuration duration = unit->GetFacingChangeDuration();
    duration.Scale(k);
    CPtr<ScenChangeFacingEvent> event(new ScenChangeFacingEvent());
    database->Add(event.Get());
    event->SetFacing(facing);
    event->SetUnit(unit);
    event->SetTime(scenario->GetCurrentTime() + duration);
    scenario->ScheduleEvent(event.Get());
}

void ScenPlanScheduling::StartRoutRecovery(ScenTask* task, int routStatus)
{
    ScenRealForce* unit = m_owner;
    if (!task || !unit)
        return;
    // The duration is worked out from the status passed in, because the unit does not take on that
    // status until the last line.
    TaskDoctrine::ScheduleRoutRecovery(*task, unit->GetRecoveryDuration(routStatus, CPodFloat(0)));
    unit->SetFacing(task->ChooseFacing(nullptr).facing);
    unit->SetFormationType(kFormationAllRoundDefense);
    // The old route is dropped so that the routed unit has no movement left over from its task.
    if (task->HasRoute())
        task->ClearRoute();
    unit->SetRoutStatus(routStatus);
}

// Gathers the support, then the reach, then the contacts within it, and allocates only when there
// is something to fire with and something to fire at.
void ScenPlanScheduling::CallFireSupport(ScenTask* task)
{
    ScenRealForce* unit = m_owner;
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    if (!unit || !plan || !side)
        return;
    std::vector<OnCallSupportCandidate> support;
    if (ScenForceGroup* group = plan->GetTotalForceGroup(); group && group->HasRootForce())
        CollectOnCallSupport(*group, support, true);
    const bool air = side->HasAirSupport();
    // Air support alone is enough to go on, with an empty list of fire units.
    if (support.empty() && !air)
        return;

    const ForceGroupValues* values = task->GetForceGroupValues();
    int32_t reach = GetEnemySearchRadius(*unit, values);
    // The search radius grows by the formation's own radius. Without a formation a default radius
    // from the group's values takes its place, and without values nothing is added.
    if (const ScenForceFormation* formation = task->GetFormation())
        reach += formation->GetAreaRadius();
    else if (values)
        reach += GetDefaultFormationRadius(*values);
    ZRPoint<int32_t> around = ZRPoint<int32_t>::Null();
    if (task->GetType() == kTaskAssault) {
        // In an assault the search is centred on the objective and must span the way to it. At a
        // distance of 1,200 the reach is at least 1,500, while a reach that is already larger
        // stays.
        reach = std::max(reach, unit->GetLocation().DistanceTo(task->GetLocation()) + 300);
        around = task->GetLocation();
    }
    std::vector<ScenIntelEnemyForce*> contacts;
    side->CollectContactsInReach(unit, task, contacts, reach, around);
    if (contacts.empty())
        return;
    std::vector<FireSupportUnit> fireUnits;
    fireUnits.reserve(support.size());
    for (const OnCallSupportCandidate& candidate : support)
        fireUnits.push_back(FireSupportUnit{candidate.unit.Get(), false, candidate.factor});
    // The lookup serves only as a condition: a task type without a doctrine gets no fire support.
    if (TaskDoctrine::GetForUnitTaskType(task->GetType(), unit->GetEstabForce()))
        TaskDoctrine::AllocateFireSupport(*task, contacts, fireUnits, side->GetAvailableAirStrikeCount(), reach);
}
