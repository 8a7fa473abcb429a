// The attack doctrine's entry: the refusals, then the operation planner that
// divides the force, keeps a reserve, plans sub-attacks or a single attack
// and ties the phases together; and the two special plans, for a force the
// player holds and for the scenario's last day.
#include "ai/attack/PlanAttack.h"

#include <algorithm>

#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Added to the current time so that a planned start falls just after now.
const ZRDuration kAttackOperationMinute(1);

ZRDateTime AttackOperationScenarioEnd()
{
    // Without a scenario the end reads as time zero, which IsInLastDay treats as being inside the
    // last day.
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(0);
}

// Attack and probe objectives are handled alike: they may consolidate on a place already held,
// where other objective types are refused.
bool IsAttackType(int type) { return type == kTaskAttack || type == kTaskProbe; }

// The root force alone decides whether a group counts as empty.
bool IsEmpty(const ScenForceGroup& group) { return !group.HasRootForce(); }

// A group made for one plan: a database object when the plan has a database,
// so that tasks may hold it; the caller deletes a local one.
ScenForceGroup* AddToGroup(ScenTask* task, const ScenForceGroup& group)
{
    // A null task is accepted, since callers pass a reserve that may not exist, and an empty group
    // is not added. The caller gets the task's own group back, or null.
    ScenForceGroup* own = task ? task->GetForceGroup() : nullptr;
    if (own && group.HasRootForce())
        own->AddGroup(group);
    return own;
}

void CopyIntoTask(ScenTask* task, const ScenForceGroup& group)
{
    if (ScenForceGroup* own = task ? task->GetForceGroup() : nullptr)
        group.CopyTo(*own);
}

void RemoveAndDelete(ScenMissionPlan* plan, ScenTask*& task)
{
    // The task is held before the plan lets go of it, because Delete is still called on it
    // afterwards.
    CPodPtr<ScenTask> hold(task);
    plan->RemovePlanTask(task);
    task->Delete();
    // The caller's own pointer is cleared through the reference, so later tests such as "if
    // (reserve)" see that the task is gone.
    task = nullptr;
}

} // namespace

// Returns 0 when a plan was made and otherwise a number for the refusal. The checks run in order
// and the first that fails decides the number, so moving one changes what callers are told.
int PlanAttack::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    if (!mission || !objectiveTask || !subject)
        return 17;
    const int objectiveType = objectiveTask->GetType();
    const ZRDateTime now = ScenarioNow();
    const ZRDuration left = GetTimeLeft(objectiveTask->GetEndTime(), now);

    const ScenForceGroup* group = mission->GetForceGroup();
    // Location, movement class and rout status come from the root of the mission's group where it
    // has one. The question of player control further down is still put to the plan subject.
    ScenRealForce* force = group && group->GetRootForce() ? group->GetRootForce() : subject;
    const ZRPoint<int32_t> objective = mission->GetLocation();
    const ZRPoint<int32_t> location = force->GetLocation();
    const ForceGroupValues* values = mission->GetForceGroupValues();

    // An attack or probe already on its objective passes here because PlanOperation turns that
    // case into a consolidation.
    if (!IsAttackType(objectiveType) && (location == objective || mission->IsAchieved()))
        return 36;
    // Without a movement grid the connection test is skipped and planning goes on.
    MapMovementTable* grid = GetScenarioMovementGrid(force->GetMovementClass(), 0);
    if (grid && !grid->AreConnected(location, objective))
        return 25;
    const int rout = force->GetRoutStatus();
    if (rout == 3 || rout == 5)
        return 31;
    // The null test must stay ahead of the three checks below, which read the same values.
    if (!values || values->lineCount == 0)
        return 24;
    if (values->lineNotRoutingCount <= 0)
        return 30;
    if (values->lineFuelledCount <= 0)
        return 38;
    if (values->combatPower <= CPodFloat())
        return 28;

    // Starting at 4 lets a mission with under five minutes left skip both planners and still reach
    // the last-day test below. With 3 minutes left no operation is tried, yet a last-day attack
    // may still be planned.
    int result = 4;
    if (left >= ZRDuration(5)) {
        if (subject->IsInPlayerPlan() && !plan->IsSelfAssigned() && IsAttackType(objectiveType))
            result = PlanPlayerAttack(plan, mode, flag, value);
        else
            result = PlanOperation(plan, mode, flag, value);
    }
    const ZRDateTime end = AttackOperationScenarioEnd();
    // Only result 4 opens the last-day plan; other refusals stand. The objective must also end
    // exactly when the scenario does, so an attack due earlier on the last day keeps its refusal.
    if (result == 4 && IsAttackType(mission->GetType()) && objectiveTask->GetEndTime() == end &&
        IsInLastDay(now, end))
        result = PlanLastDayAttack(plan);
    return result;
}

// An attack is hasty with less than 15 minutes to spare over the minimum, or once a set H-hour has
// come. For a minimum of 120, 134 minutes left is hasty and 135 is not, unless the H-hour has
// passed. A null objective task leaves only the time test.
bool PlanAttack::IsHastyAttack(const ZRDuration& left, const ZRDuration& minimum, const ScenTask* objectiveTask,
                               const ZRDateTime& now)
{
    return left < minimum + ZRDuration(15) ||
           (objectiveTask && objectiveTask->IsHHourSet() && now >= objectiveTask->GetHHourTime());
}

bool PlanAttack::IsInLastDay(const ZRDateTime& now, const ZRDateTime& end)
{
    const ZRDuration day(1440);
    // The first test covers a scenario ending within a day of time zero, where the whole span
    // counts and the subtraction is not reached. Otherwise the limit itself is outside: for an end
    // of 4000, 2560 gives false and 2561 gives true.
    return end < ZRDateTime(0) + day || now > end - day;
}

// Divides the main group into local groups and hands them to tasks: fire support is taken out of
// the attack, screened units go to leftOut, and part of the support goes to farSide. Each helper
// works on what the earlier ones left, so the order of the calls matters. Returns 0 for a finished
// plan.
int PlanAttack::PlanOperation(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    if (!objectiveTask || !mission || !hq || !main)
        return 17;
    const int objectiveType = objectiveTask->GetType();
    const ZRDateTime now = ScenarioNow();
    const ZRPoint<int32_t> hqLocation = hq->GetLocation();
    const ZRPoint<int32_t> objective = mission->GetLocation();

    if (hqLocation == objective || mission->IsAchieved())
        return IsAttackType(objectiveType) ? ConsolidateOnObjective(plan, mode, flag, value) : 36;

    const ZRDuration minimum = GetMinimumAttackDuration(plan);
    const ZRDuration left = GetTimeLeft(objectiveTask->GetEndTime(), now);
    if (left < minimum)
        return 4;
    // Time shorter than the minimum has already been refused, so a hasty attack still has at least
    // the minimum duration.
    bool hasty = IsHastyAttack(left, minimum, objectiveTask, now);

    // Noted before any planning; if the mission was the plan's work task, that link is cleared
    // near the end.
    const bool workIsMission = plan->GetWorkTask() == mission;
    ScenForceGroup* core = plan->GetCoreForceGroup();

    // The objective's H-hour is taken over only while it is still pending within that task;
    // otherwise the mission's start serves. It is settled before the timings are estimated.
    if (IsAttackType(objectiveType) && objectiveTask->IsHHourPendingWithinTask())
        mission->SetHHourFrom(*objectiveTask);
    else
        mission->SetHHourTimeClamped(mission->GetStartTime());
    mission->EstimateTimings(objectiveTask, 2, mission);

    const bool secureFollowUp = IsSecureFollowUp(plan);
    // No unit type carries the record flag: it reads as clear.
    const bool flagged = false;
    // With no core group, or one without children, there is nothing below the root to divide, so
    // firebases are not planned.
    const bool single = !core || core->GetChildren().empty();

    DetachLowFuelGroups(plan);
    // Counted again although MakePlan checked the mission's values, because low-fuel groups have
    // just been detached from the plan.
    if (main->GetValues(true)->lineNotRoutingCount <= 0)
        return 30;
    if (!flagged && !single && objectiveTask->GetPlanTaskType() != kPlanTaskReserve && mission->GetBasing())
        PlanFirebases(plan, main, nullptr, nullptr);

    ScenForceGroup fireSupport;
    CollectFireSupportGroup(plan, fireSupport);
    ScenForceGroup attack;
    // A copy is divided up, so the removals below leave the main group whole; independent attacks
    // may be added back to it later.
    main->CopyTo(attack);
    if (!IsEmpty(fireSupport))
        attack.RemoveGroup(fireSupport);

    ScenForceGroup leftOut;
    int32_t averageDistance = 0;
    bool rootOutOfReach = false;
    if (const int r = ScreenAttackGroup(plan, attack, leftOut, averageDistance, rootOutOfReach); r != 0)
        return r;

    // Having no usable line units does not end planning yet, because independent attack tasks in
    // the plan may still carry the attack.
    const bool noLineLeft = attack.GetValues(true)->lineNotRoutingCount <= 0;
    std::vector<CPodPtr<ScenRealForce>> subHQs;
    CollectNonArtilleryHQs(attack, subHQs);

    ScenTask* reserve = CreateReserveTask(plan, secureFollowUp);
    TaskVector tasks;
    if (reserve)
        tasks.push_back(reserve);
    ZRPoint<int32_t> reserveLocation = hqLocation;
    // Only an attack that is neither hasty nor a secure follow-up chooses a separate place for its
    // reserve; the others keep it at the headquarters' location.
    if (!hasty && !secureFollowUp)
        reserveLocation = ChooseReserveLocation(plan, IsEmpty(fireSupport) ? nullptr : &fireSupport);
    if (reserve)
        reserve->SetLocation(reserveLocation);

    // Split off only now because the division depends on the reserve location chosen above.
    ScenForceGroup farSide;
    if (!IsEmpty(fireSupport))
        SeparateFarSideSupport(plan, fireSupport, farSide, reserveLocation);

    ScenTask* finalReorg = nullptr;
    if (!noLineLeft) {
        MoveShortRangeArtillery(fireSupport, attack, reserveLocation, objective);
        int r = 0;
        // Subordinate headquarters each call for sub-attacks; without them the force makes one
        // attack. The final reorganisation task is created only on that second path, so the later
        // helpers receive null for it on the first.
        if (!subHQs.empty()) {
            r = PlanSubAttacks(plan, tasks, attack, reserve, subHQs, hasty, &fireSupport, &leftOut, rootOutOfReach);
        } else {
            finalReorg = CreateFinalReorgTask(plan);
            r = PlanSingleAttack(plan, tasks, attack, finalReorg, reserve, hasty, &fireSupport, &leftOut,
                                 rootOutOfReach);
        }
        if (r != 0)
            return r;
    }

    if (!IsEmpty(farSide))
        CreateSupportDefendTasks(plan, farSide, finalReorg);
    if (!IsEmpty(leftOut))
        DisposeLeftOutUnits(plan, leftOut, attack, reserve, finalReorg, averageDistance);

    if (noLineLeft) {
        // The screened force cannot attack by itself, so the plan stands only if an independent
        // attack exists.
        if (!plan->HasIndependentAttackTask())
            return 16;
        AddToGroup(reserve, attack);
        if (mission->IsHHourPendingWithinTask()) {
            // When both H-hours are pending, the independent attacks become ordinary ones: they
            // take the mission's H-hour, lose their link and have their forces added to the main
            // group. If only the mission's is pending, it falls back to the mission's start.
            if (objectiveTask->IsHHourPendingWithinTask()) {
                for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
                    ScenTask* task = entry.Get();
                    if (!task || task->GetPlanTaskType() != kPlanTaskIndependentAttack)
                        continue;
                    task->SetPlanTaskType(kPlanTaskAttack);
                    task->SetHHourTime(mission->GetHHourTime());
                    plan->RemoveLinkedTask(task);
                    if (const ScenForceGroup* own = task->GetForceGroup(); own && own->HasRootForce())
                        main->AddGroup(*own);
                }
            } else {
                mission->SetHHourTimeClamped(mission->GetStartTime());
            }
        }
    }

    if (reserve) {
        // The reserve is dropped only when it has neither a force nor fire support to take in. One
        // without a force is kept if there is support, which then joins its group.
        if (!reserve->GetForce() && IsEmpty(fireSupport)) {
            RemoveAndDelete(plan, reserve);
        } else {
            AddToGroup(reserve, fireSupport);
            PlaceAndTimeReserve(plan, reserve, finalReorg, hasty || secureFollowUp);
        }
    }

    // Linking waits until the reserve has been filled or removed, so a deleted reserve is not
    // among the tasks to be tied together.
    LinkPhaseTasks(plan);
    const ZRDateTime latest = GetLatestPhaseEnd(plan);
    // With no phase end to go by, the mission keeps the end it had.
    if (latest != ZRDateTime(ZRDateTime::kUnset))
        mission->SetEndTimeClamped(latest);
    ExtendSupportTasks(plan);
    if (workIsMission)
        plan->SetWorkTask(nullptr);

    // A headquarters now moving as part of a formation joins the new route with the reserve's
    // location as reference, or its own if the reserve was removed.
    if (ScenTask* current = hq->GetCurrentTask(); current && current->GetFormationSubGroup())
        mission->SetRouteJoinIndex(current, reserve ? reserve->GetLocation() : hqLocation);

    ScenTask* assault = plan->FindPlanTask(kPlanTaskAssault, false);
    // A formation already chosen is left alone. One chosen here is also given to the
    // reorganisation at the forming-up place, so both phases use the same one.
    if (assault && assault->GetFormationType() == kFormationUnspecified) {
        if (PlanDoctrine* doctrine = GetForUnitTaskType(kTaskAssault, hq->GetEstabForce())) {
            const CPodFloat none[5] = {};
            assault->SetFormationType(
                doctrine->ChooseFormation(assault, nullptr, kFormationUnspecified, false, none, false, CPodFloat()));
            if (ScenTask* fup = plan->FindPlanTask(kPlanTaskFUPReorg, false))
                fup->SetFormationType(assault->GetFormationType());
        }
    }

    // Applies to a single attack in which the headquarters holds the reserve while another force
    // assaults. The advance, the forming up and the assault are then all flagged as final.
    if (subHQs.empty() && assault && reserve && assault->GetForce() != hq && reserve->GetForce() == hq) {
        assault->SetFinalFlag(true);
        if (ScenTask* advance = plan->FindPlanTask(kPlanTaskAdvanceToFUP, false))
            advance->SetFinalFlag(true);
        if (ScenTask* fup = plan->FindPlanTask(kPlanTaskFUPReorg, false))
            fup->SetFinalFlag(true);
    }
    return 0;
}

// Either sends a distant force on an approach move to the forming-up point, leaving the attack for
// later planning, or sets the mission's end and passes on to PlanOperation.
int PlanAttack::PlanPlayerAttack(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    if (!objectiveTask || !mission || !hq)
        return 17;
    const ForceGroupValues* values = mission->GetForceGroupValues();
    const int32_t personnel = values ? values->personnel : 0;
    const ZRPoint<int32_t> s = hq->GetLocation();
    const ZRPoint<int32_t> t = mission->GetLocation();
    const ZRPoint<int32_t> f = objectiveTask->GetFUPPoint();
    const ZRDateTime hHour = objectiveTask->GetHHourTime();
    const ZRDateTime now = ScenarioNow();
    const bool hSet = objectiveTask->IsHHourSet();

    // There is no approach when the force is on its objective, when no forming-up point was given,
    // or when a set H-hour has come.
    if (s != t && !mission->IsAchieved() && f != ZRPoint<int32_t>::Null() && !(hSet && now >= hHour)) {
        const ZRPoint<int32_t> r = ChooseReserveLocation(plan, nullptr);
            // Being within reach of either the forming-up point or the reserve location is enough
            // to plan the attack at once, provided the route has no more than two waypoints.
            if (mission->GetWaypointCount() > 2 ||
            (!IsWithinReach(s, f, personnel, false) && !IsWithinReach(s, r, personnel, false))) {
            if (mission->GetWaypointCount() > 1)
                mission->RemoveWaypoint(mission->GetWaypointCount() - 1);
            mission->SetWaypoint(f, mission->GetWaypointCount() - 1);
            mission->SetPlanTaskType(kPlanTaskAdvanceToFUP);
            return PlanApproachMove(plan, mode, flag, value, false);
        }
    }

    if (mission->GetWaypointCount() > 1)
        mission->SetLocation(mission->GetWaypoint(mission->GetWaypointCount() - 1));
    const int delayMode = hSet ? 3 : 2;
    const ZRDateTime hTime = hSet ? hHour : ZRDateTime(0);
    const ZRDuration delay = mission->EstimateLeadTime(mission->GetStartAtTime(), delayMode, ZRDateTime(0), mission);
    // With a lead time of 20 minutes the start falls 21 minutes from now.
    const ZRDateTime start = now + kAttackOperationMinute + delay;
    // The location is read again rather than taken from t, since it may just have been set from
    // the last waypoint. Without values the duration is zero.
    const ZRDuration reorganisation =
        values ? EstimateOperationDuration(*values, CPodFloat(1.0), start, nullptr, hSet, s, f, mission->GetLocation(),
                                           hTime)
               : ZRDuration(0);
    // The objective's end is the ceiling. A start of 600 and a duration of 180 give 780 if the
    // objective ends at 900, but 700 if it ends at 700. PlanOperation still measures the time left
    // by the objective's end.
    mission->SetEndTime(std::min(objectiveTask->GetEndTime(), start + reorganisation));
    return PlanOperation(plan, mode, flag, value);
}

// Builds a plan without asking for a minimum duration and lets the attack run up to the
// objective's end. Subordinate headquarters each get an attack of their own; without them the
// force reorganises where it stands and then assaults.
int PlanAttack::PlanLastDayAttack(ScenMissionPlan* plan)
{
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = hq ? hq->GetPlanScheduling() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    if (!objectiveTask || !mission || !scheduling || !core)
        return 17;
    const ZRPoint<int32_t> t = mission->GetLocation();
    const ZRPoint<int32_t> hqLocation = hq->GetLocation();
    const ZRDateTime now = ScenarioNow();
    const ZRDateTime objectiveEnd = objectiveTask->GetEndTime();
    // PlanOperation may have created tasks before it gave up, so the plan is emptied first and the
    // mission gets its core group again.
    plan->DeletePlanTasks();
    CopyIntoTask(mission, *core);

    const ZRDateTime missionStart = std::min(objectiveEnd, objectiveTask->GetStartTime());
    mission->SetStartTimeClamped(missionStart);
    mission->SetEndTimeClamped(objectiveEnd);
    mission->SetHHourTimeClamped(missionStart);
    mission->EstimateTimings(objectiveTask, 2, mission);
    // Read only after the timings have been estimated; the tasks below share it as their start-at
    // time.
    const ZRDateTime m = mission->GetStartAtTime();

    ScenForceGroup fireSupport;
    CollectFireSupportGroup(plan, fireSupport);
    ScenForceGroup attack;
    core->CopyTo(attack);
    if (!IsEmpty(fireSupport))
        attack.RemoveGroup(fireSupport);
    ScenForceGroup leftOut;
    int32_t averageDistance = 0;
    bool rootOutOfReach = false;
    ScreenAttackGroup(plan, attack, leftOut, averageDistance, rootOutOfReach);
    const ForceGroupValues* attackValues = attack.GetValues(true);
    // A weak force is noted here and judged at the end, when an independent attack can still save
    // the plan.
    const bool weak = attackValues->lineFuelledCount <= 0 || attackValues->lineNotRoutingCount <= 0;

    ScenTask* reserve = CreateReserveTask(plan, IsSecureFollowUp(plan));
    std::vector<CPodPtr<ScenRealForce>> subHQs;
    CollectNonArtilleryHQs(attack, subHQs);
    const ZRDateTime soon = now + kAttackOperationMinute;

    if (!subHQs.empty()) {
        for (const CPodPtr<ScenRealForce>& unit : subHQs) {
            ScenForceGroup g;
            core->CopySubTreeTo(unit.Get(), g);
            ScenTask* task = scheduling->CreateTask(unit.Get(), mission->GetType(), plan, kTaskClassPlan);
            // If no task comes back, the unit's group stays in the attack group and so passes to
            // the reserve below.
            if (!task)
                continue;
            CopyIntoTask(task, g);
            task->SetPlanTaskType(kPlanTaskAttack);
            task->SetLocation(t);
            task->CopySettingsFrom(*mission);
            // Keeps the start from falling after the end: with the objective ending at 1000 and
            // now also 1000, the start is 1000, not 1001.
            const ZRDateTime start = std::min(objectiveEnd, soon);
            task->SetStartTimeClamped(start);
            task->SetEndTimeClamped(objectiveEnd);
            task->SetHHourTimeClamped(start);
            task->SetStartAtTimeClamped(m);
            // Each subtree leaves the attack group once it has a task, so only the remainder goes
            // to the reserve with the fire support.
            attack.RemoveGroup(g);
        }
        if (!IsEmpty(fireSupport))
            attack.AddGroup(fireSupport);
        CopyIntoTask(reserve, attack);
    } else {
        ScenForceGroup* reserveGroup = reserve ? reserve->GetForceGroup() : nullptr;
        // A headquarters out of reach becomes the root of the reserve and is taken out of the
        // attack, so that it is not given to both.
        if (rootOutOfReach && reserveGroup) {
            reserveGroup->Clear();
            reserveGroup->SetRootForce(hq);
            ScenForceGroup alone;
            alone.SetRootForce(hq);
            attack.RemoveGroup(alone);
        }
        if (reserveGroup) {
            // Support is added beside a headquarters placed there above; otherwise it is copied in
            // by itself. With neither, the group is cleared and the reserve may be removed at the
            // end.
            if (!IsEmpty(fireSupport)) {
                if (rootOutOfReach)
                    reserveGroup->AddGroup(fireSupport);
                else
                    fireSupport.CopyTo(*reserveGroup);
            } else if (!rootOutOfReach) {
                reserveGroup->Clear();
            }
        }
        ScenTask* fup = scheduling->CreateTask(hq, kTaskReorg, plan, kTaskClassPlan);
        if (fup) {
            CopyIntoTask(fup, attack);
            fup->SetPlanTaskType(kPlanTaskFUPReorg);
            fup->SetFormationType(kFormationInSitu);
            fup->SetLocation(hqLocation);
            fup->SetRouteType(kRouteQuickest);
            fup->CopySettingsFrom(*mission);
            // Without a doctrine for reorganising the duration stays zero and the task ends at m.
            ZRDuration duration(0);
            if (PlanDoctrine* reorg = GetForUnitTaskType(kTaskReorg, hq->GetEstabForce())) {
                bool unused = false;
                duration = reorg->GetTaskDuration(unused, fup, 2, 0, kPlanTaskUnspecified, nullptr, nullptr);
            }
            // The assault is created only if the reorganisation ends before the objective does.
            // With m at 500 and a duration of 30, an objective end of 520 caps the task at 520 and
            // gives no assault; an end of 600 gives 530 and an assault lasting until 600.
            const ZRDateTime end = std::min(m + duration, objectiveEnd);
            const ZRDateTime start = std::min(end, soon);
            fup->SetStartTimeClamped(start);
            fup->SetEndTimeClamped(end);
            fup->SetHHourTimeClamped(start);
            fup->SetStartAtTimeClamped(m);
            if (fup->GetEndTime() < objectiveEnd) {
                if (ScenTask* assault = scheduling->CreateTask(hq, kTaskAssault, plan, kTaskClassPlan)) {
                    CopyIntoTask(assault, attack);
                    assault->SetPlanTaskType(kPlanTaskAssault);
                    assault->SetLocation(t);
                    assault->SetFormationType(kFormationLine);
                    assault->SetRouteType(kRouteShortest);
                    assault->CopySettingsFrom(*mission);
                    assault->SetStartTimeClamped(m);
                    assault->SetEndTimeClamped(objectiveEnd);
                    assault->SetHHourTimeClamped(m);
                    assault->SetStartAtTimeClamped(m);
                }
            }
        }
    }

    if (!IsEmpty(leftOut))
        DisposeLeftOutUnits(plan, leftOut, attack, reserve, nullptr, averageDistance);
    if (weak) {
        if (!plan->HasIndependentAttackTask())
            return 16;
        AddToGroup(reserve, attack);
    }
    // Tested last because the steps above may still give the reserve a force.
    if (reserve && !reserve->GetForce())
        RemoveAndDelete(plan, reserve);
    return 0;
}
