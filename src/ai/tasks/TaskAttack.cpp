// The judgement over a running attack: its timetable, its forming-up and
// reserve positions, its fire support, and when to reorganise or call it off.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

using namespace taskprocedures;
using Point = ZRPoint<int32_t>;

// Shared by CheckInactiveSubAttacks and ReassessClearedObjective. Both ask whether it is due and
// both mark it, so when one of them acts the mark counts for the other too.
constexpr int kInactiveSubAttacksProcedure = 11;
constexpr int kEarlyReorgProcedure = 13;
constexpr int kCallOffProcedure = 15;
constexpr int kTimetableProcedure = 26;
constexpr int kActivityCallingOffAttack = 11;
constexpr int kActivityCribbingAttack = 26;
// Plans linked in a cycle (a damaged file) end the walk here.
constexpr int kMaxPlans = 99;
// Serves as the limit for a lone unit and as the smallest reach for members of a formation.
constexpr int32_t kFormedUpDistance = 100;
// Counted in points of the route, not in distance, so the ground given up depends on how far apart
// the points lie.
constexpr int kPullBackPoints = 5;

bool AttackIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

bool AttackIsAttackOrProbe(const ScenTask* task)
{
    return task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe);
}

bool AttackIsSet(const ZRDateTime& time)
{
    // Zero and the unset value both mean that no time was given; comparing times without this test
    // could take either for a real hour.
    return time != ZRDateTime(0) && time != ZRDateTime(ZRDateTime::kUnset);
}

// Not reacting, or reacting without falling back.
bool IsFallingBack(const ScenRealForce* unit)
{
    // Needs both a reaction in progress and a rout status of 2 or more. A unit with status 2 but
    // no reaction is not falling back, and neither is a null unit.
    return unit && unit->GetReactionStatus() != ScenRealForce::kReactionNone && unit->GetRoutStatus() >= 2;
}

// The last active plan task of the plan task type.
ScenTask* LastPhase(const ScenMissionPlan& plan, int planTaskType)
{
    ScenTask* last = nullptr;
    // The walk does not stop at the first match, so with two active phases of the type the one
    // later in the plan's list is returned.
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (ScenTask* task = entry.Get(); task && AttackIsActive(*task) && task->GetPlanTaskType() == planTaskType)
            last = task;
    return last;
}

// Steps down from a phase to the plan its unit runs to carry it out, found in that unit's own
// operation plan by its boss task. Null when the unit, its operation plan or a matching plan is
// absent.
ScenMissionPlan* BossPlanOf(const ScenTask& task)
{
    const ScenRealForce* unit = task.GetForce();
    const ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
    return opPlan ? opPlan->FindByBossTask(&task) : nullptr;
}

// A major change (8) when more than one task moved, else a minor one (1).
void MarkShifted(ScenTask& mission, int level, const ZRDateTime& now)
{
    if (level >= 2) {
        mission.SetChangeKind(8);
        mission.SetVersionStamp(now, false);
    } else {
        mission.RaiseChangeKind(1);
        mission.SetVersionStamp(now, true);
    }
}

int32_t MinutesBetween(const ZRDateTime& earlier, const ZRDateTime& later)
{
    return int32_t(MinutesUntil(earlier, later).GetMinutes());
}

// Unlike the plain stamps beside its calls, this mark carries an interval, which the callers set
// to the time left in the mission. A unit without the record is passed over.
void MarkProcedure(const ScenRealForce& unit, int procedure, const ZRDateTime& now, const ZRDuration& interval)
{
    if (SOPLastActionedTimes* procedures = unit.GetSOPTimes())
        procedures->SetActioned(procedure, now, interval);
}

// Whether the group or its unit is worn down to the threshold.
bool IsWorn(const ForceGroupValues* values, const ScenRealForce& unit, CPodFloat q)
{
    // Fatigue is turned round so that it runs the same way as cohesion. With q at 0.7, a cohesion
    // of 0.65 is worn and so is a fatigue of 0.35. Any one of the four readings, of the group or
    // of the unit, is enough.
    if (values && (values->cohesion <= q || CPodFloat(1) - values->fatigue <= q))
        return true;
    return unit.GetCohesion() <= q || CPodFloat(1) - unit.GetFatigue() <= q;
}

// The assault phases still to run: the plan's own, or each sub-attack's.
std::vector<ScenTask*> RemainingAssaults(const ScenMissionPlan& plan, bool subAttacks)
{
    std::vector<ScenTask*> assaults;
    if (!subAttacks) {
        if (ScenTask* assault = plan.FindPlanTask(kPlanTaskAssault, false))
            assaults.push_back(assault);
        return assaults;
    }
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (!task || !AttackIsActive(*task) || !AttackIsAttackOrProbe(task))
            continue;
        // A sub-attack without its own plan or assault phase adds nothing, so the list may come
        // back empty and the caller then finds no route to object to.
        if (const ScenMissionPlan* sub = BossPlanOf(*task))
            if (ScenTask* assault = sub->FindPlanTask(kPlanTaskAssault, false))
                assaults.push_back(assault);
    }
    return assaults;
}

// Looks only at the route still ahead of the unit. An assault without a route gives false, the
// same answer as a clear one.
bool HasEnemyAlongAssaultRoute(const ScenMissionPlan& plan, ScenTask& assault, const ScenSideIntel& intel)
{
    ScenRealForce* unit = assault.GetForce();
    if (!unit)
        return false;
    const FPRouteOutput* route = nullptr;
    if (assault.HasRoute()) {
        route = &assault.GetRoute().GetRouteOutput();
    } else if (unit != plan.GetPlanSubject()) {
        // A unit other than the plan's subject may be carrying the route on its own current
        // assault task, so that one is used when the phase has none.
        const ScenTask* current = unit->GetCurrentTask();
        if (current && current->GetType() == kTaskAssault && current->HasRoute())
            route = &current->GetRoute().GetRouteOutput();
    }
    if (!route || route->GetPointCount() == 0)
        return false;
    const auto& points = route->GetPoints();
    const Point here = unit->GetLocation();
    size_t nearest = 0;
    // A negative best marks that no point has been measured yet. On equal distances the earlier
    // point is kept, which leaves the longer stretch to be searched.
    int64_t best = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t dx = int64_t(points[i].GetX()) - here.GetX();
        const int64_t dy = int64_t(points[i].GetY()) - here.GetY();
        const int64_t d = dx * dx + dy * dy;
        if (best < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    const std::vector<Point> ahead(points.begin() + std::ptrdiff_t(nearest), points.end());
    std::vector<GridLoc> cells;
    intel.CollectEnemyBlocksAlongRoute(ahead, 0, cells, false, 0, 0, Point::Null(), 0);
    return !cells.empty();
}

} // namespace

// Two conditions must hold: the current forming-up phase has lasted its planned time, and the
// units are in place. A lone unit is judged by its distance, a formation by each of its main
// sub-groups.
bool TaskAttack::IsFormingUpComplete(ScenTask& task) const
{
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan)
        return false;
    // The caller may pass the forming-up phase itself or another task of the same plan, in which
    // case the phase is looked up.
    ScenTask* fup = task.GetPlanTaskType() == kPlanTaskFUPReorg ? &task : plan->FindPlanTask(kPlanTaskFUPReorg, false);
    if (!fup || fup->GetStatus() != kTaskCurrent)
        return false;
    ScenRealForce* unit = fup->GetForce();
    if (!unit || IsFallingBack(unit))
        return false;
    const ZRDateTime now = Now();
    const ScenTask* mission = plan->GetMissionTask();
    // Without a doctrine for the unit the needed time stays zero, and only the positions decide.
    ZRDuration need(0);
    if (PlanDoctrine* doctrine = PlanDoctrine::GetForUnitTaskType(kTaskReorg, unit->GetEstabForce())) {
        bool flag = false;
        need = doctrine->GetTaskDuration(flag, fup, 0, mission ? mission->GetMoveRate() : 0, kPlanTaskFUPReorg,
                                         fup->GetForceGroupValues(), nullptr);
    }
    // A phase begun at 10:00 that needs 30 minutes cannot be complete before 10:30, even if every
    // unit is already in place.
    if (now < fup->GetStartTime() + need)
        return false;
    ScenForceGroup* group = fup->GetForceGroup();
    if (!group || group->GetChildCount() == 0)
        return !unit->GetLocation().IsFartherThan(task.GetLocation(), kFormedUpDistance);
    const ScenForceFormation* formation = fup->GetFormation();
    if (!formation)
        return false;
    for (ScenFormationSubGroup* sub : formation->LoadSubGroups()) {
        // Sub-groups whose role code lies beyond the right guard do not hold up the assault.
        if (sub->GetRole() > kRoleRightGuard)
            continue;
        ScenRealForce* member = sub->GetRootForce();
        ScenTask* current = member ? member->GetCurrentTask() : nullptr;
        ScenMissionPlan* memberPlan = current ? current->GetMissionPlan() : nullptr;
        const ScenTask* memberMission = memberPlan ? memberPlan->GetMissionTask() : nullptr;
        // Each remaining member must already be on a Reorg mission of its own; one still marching,
        // or without a mission, means the group has not formed up.
        if (!memberMission || memberMission->GetType() != kTaskReorg)
            return false;
        // A large unit may stand off by its own radius: a radius of 250 allows 250, while a radius
        // of 40 still allows 100.
        const int32_t reach = std::max(kFormedUpDistance, member->GetEffectiveRadius());
        if (member->GetLocation().IsFartherThan(current->GetLocation(), reach))
            return false;
    }
    return true;
}

bool TaskAttack::IsReadyToAssault(ScenTask& task) const
{
    // The count is passed by reference through the whole recursion, so it limits the number of
    // plans visited in total and not just the depth.
    int plansLeft = kMaxPlans;
    return IsReadyToAssaultWithin(task, plansLeft);
}

// For an attack made of sub-attacks this descends into every active one, and all of them must be
// ready. A plain attack is ready when its assault force has formed up, so a reserve's task can be
// asked about too.
bool TaskAttack::IsReadyToAssaultWithin(ScenTask& task, int& plansLeft) const
{
    const int type = task.GetPlanTaskType();
    if (type != kPlanTaskReserve && type != kPlanTaskFUPReorg)
        return false;
    if (IsFallingBack(task.GetForce()))
        return false;
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan || --plansLeft < 0)
        return false;
    const ScenTask* mission = plan->GetMissionTask();
    if (mission && mission->IsAttackWithoutAssault()) {
        // Without this flag a plan with no active sub-attack would fall through the loop and count
        // as ready.
        bool tested = false;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            const ScenTask* phase = entry.Get();
            if (!phase || !AttackIsActive(*phase) ||
                (phase->GetPlanTaskType() != kPlanTaskAttack && phase->GetPlanTaskType() != kPlanTaskSoakOff))
                continue;
            // The way down goes from the phase's unit to its current task, to that task's plan,
            // and on to the assault force there. A gap anywhere leaves no assault task and makes
            // the whole attack not ready.
            const ScenRealForce* unit = phase->GetForce();
            const ScenTask* current = unit ? unit->GetCurrentTask() : nullptr;
            const ScenMissionPlan* sub = current ? current->GetMissionPlan() : nullptr;
            const ScenRealForce* assaultForce = sub ? sub->GetAssaultForce(false) : nullptr;
            ScenTask* assaultTask = assaultForce ? assaultForce->GetCurrentTask() : nullptr;
            if (!assaultTask || !IsReadyToAssaultWithin(*assaultTask, plansLeft))
                return false;
            tested = true;
        }
        return tested;
    }
    const ScenRealForce* assaultForce = plan->GetAssaultForce(false);
    ScenTask* assaultTask = assaultForce ? assaultForce->GetCurrentTask() : nullptr;
    return assaultTask && IsFormingUpComplete(*assaultTask);
}

void TaskAttack::GetEarliestAssaultTime(const ScenMissionPlan& plan, const ZRDateTime& attackTime,
                                        ZRDateTime& earliest) const
{
    int plansLeft = kMaxPlans;
    EarliestAssaultTimeWithin(plan, attackTime, earliest, plansLeft);
}

// The earliest time is both input and output: the caller sets a starting value, and the unset
// value coming back means that the assault cannot be brought forward.
void TaskAttack::EarliestAssaultTimeWithin(const ScenMissionPlan& plan, const ZRDateTime& attackTime,
                                           ZRDateTime& earliest, int& plansLeft) const
{
    const ZRDateTime unset(ZRDateTime::kUnset);
    const ZRDateTime now = Now();
    if (--plansLeft < 0) {
        earliest = unset;
        return;
    }
    const ScenRealForce* subject = plan.GetPlanSubject();
    const ScenTask* mission = plan.GetMissionTask();
    // Orders still on their way to the subject could change the plan, so no earlier time is
    // offered until they have arrived.
    if ((subject && subject->HasPendingOrders(ZRDateTime(0), nullptr)) || !AttackIsAttackOrProbe(mission)) {
        earliest = unset;
        return;
    }
    // A plan with another H-hour is not part of this timetable, so it leaves the time found so far
    // alone.
    if (mission->GetHHourTime() != attackTime)
        return;
    if (mission->IsAttackWithoutAssault()) {
        for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
            const ScenTask* phase = entry.Get();
            if (!phase || !AttackIsActive(*phase) || !AttackIsAttackOrProbe(phase) ||
                phase->GetPlanTaskType() == kPlanTaskIndependentAttack)
                continue;
            const ScenMissionPlan* sub = BossPlanOf(*phase);
            const ScenRealForce* unit = phase->GetForce();
            // One sub-attack that is not running its plan, or whose unit is reacting to something,
            // blocks the advance for all.
            if (!sub || sub->GetStatus() != ScenMissionPlan::kCurrent || !unit ||
                unit->GetReactionStatus() != ScenRealForce::kReactionNone) {
                earliest = unset;
                return;
            }
            EarliestAssaultTimeWithin(*sub, attackTime, earliest, plansLeft);
            // Stopping at once matters, because the next sub-attack could otherwise overwrite the
            // unset value with a time and hide the one that blocks.
            if (earliest == unset)
                return;
        }
        return;
    }
    const ScenRealForce* assaultForce = plan.GetAssaultForce(false);
    ScenTask* current = assaultForce ? assaultForce->GetCurrentTask() : nullptr;
    switch (current ? current->GetPlanTaskType() : -1) {
    case kPlanTaskFUPReorg:
        if (IsFormingUpComplete(*current))
            earliest = now + ZRDuration(1);
        return;
    case kPlanTaskAssault:
    case kPlanTaskFinalReorg:
        // An assault already running moves the time only if it lies in the past: at 10:00 an
        // earliest of 09:50 becomes 10:01, while 10:05 stays.
        if (now > earliest)
            earliest = now + ZRDuration(1);
        return;
    default: earliest = unset; return;
    }
}

// Runs the checks in a fixed order and returns at the first one that acts, since it may have
// moved, replaced or ended phases that the later checks would read.
int TaskAttack::ReassessAttack(ScenTask& task, int& reason) const
{
    reason = 0;
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenRealForce* unit = task.GetForce();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!plan || !unit || !mission)
        return kReassessCarryOn;
    const int reaction = unit->GetReactionStatus();
    const bool subAttacks = mission->IsAttackWithoutAssault();
    ScenTask* assault = plan->FindPlanTask(kPlanTaskAssault, false);
    const ZRDateTime now = Now();
    const bool underControl = unit->IsUnderDirectHumanControl();
    const bool attacksOption = task.GetAttacks();

    if (reaction == ScenRealForce::kReactionWithdrawing || reaction == ScenRealForce::kReactionBunkeringDown)
        return kReassessCarryOn;
    const ScenTask* boss = plan->GetBossTask();
    // When a superior attack or probe has set the H-hour, this plan does not shift its own times;
    // it can only prompt the superior to look again.
    const bool bossCoordinates = boss && boss->IsHHourSet() && AttackIsAttackOrProbe(boss);

    if (const int r = PullBackReservePosition(*mission); r != kReassessCarryOn)
        return r;
    if (subAttacks) {
        // The call-off test comes before the timetable, so an attack about to be abandoned is not
        // brought forward first.
        if (const int r = CheckInactiveSubAttacks(*mission, reason); r != kReassessCarryOn)
            return r;
        if (const int r = AdvanceAttackTimetable(*mission); r != kReassessCarryOn)
            return r;
        if (const int r = CheckAttackAchieved(*mission, reason); r != kReassessCarryOn)
            return r;
    } else {
        // With no assault phase left to run, the cleared objective check at the end is skipped as
        // well.
        if (!assault)
            return kReassessCarryOn;
        if (const int r = PullBackFormingUpPoint(*mission); r != kReassessCarryOn)
            return r;
        if (IsReadyToAssault(task)) {
            if (bossCoordinates) {
                HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.5));
            } else {
                const ZRDateTime attackTime = plan->GetPlanHHour(false, true);
                const ZRDateTime next = now + ZRDuration(1);
                // Brings the assault forward to the next minute. At 10:00 with an H-hour of 10:31,
                // next is 10:01 and d is 30, so a mission end of 12:00 becomes 11:30 and the
                // plan's phases shift by -30.
                if (AttackIsSet(attackTime) && next < attackTime) {
                    const int32_t d = MinutesBetween(next, attackTime);
                    // The end is held at now or later, as a large shift could otherwise place it
                    // in the past.
                    mission->SetEndTime(Max(now, mission->GetEndTime() - ZRDuration(uint32_t(d))));
                    if (mission->IsHHourSet())
                        mission->SetHHourTime(next);
                    else if (mission->GetStartTime() != mission->GetHHourTime())
                        mission->SetHHourTime(mission->GetStartTime());
                    MarkShifted(*mission, plan->ShiftPlanTasks(-d, true, false, false), now);
                    int result = kReassessCarryOn;
                    ScenTask* fup = task.GetPlanTaskType() == kPlanTaskFUPReorg
                                        ? &task
                                        : plan->FindPlanTask(kPlanTaskFUPReorg, true);
                    ScenForceFormation* formation = fup ? fup->GetFormation() : nullptr;
                    // The assault takes over the formation formed up in only when both phases hold
                    // the same tree of forces; otherwise its places would not match its units. An
                    // in-situ forming-up has no such formation to pass on.
                    if (fup && fup->GetFormationType() != kFormationInSitu && fup->GetForceGroup() &&
                        assault->GetForceGroup() && fup->GetForceGroup()->IsSameTree(*assault->GetForceGroup()) &&
                        formation) {
                        // The assault gets a copy of its own because the forming-up phase keeps
                        // the original. The copy is in the database before it is filled, and the
                        // assault's old formation is released before the copy is set.
                        auto* copy = new ScenForceFormation();
                        if (CPodDatabase* database = unit->GetDatabase())
                            database->Add(copy);
                        formation->CopyTo(*copy, assault);
                        scheduling::ReleaseFormation(*assault);
                        assault->SetFormation(copy);
                        assault->SetFormationType(copy->GetType());
                        assault->SetScheduleFlag(false);
                        assault->RaiseChangeKind(6);
                        assault->SetVersionStamp(now, false);
                        result = kReassessTasksReworked;
                    }
                    return std::max(result, int(kReassessTimesChanged));
                }
            }
        }
        // Fire support is split off only while the assault is running and its unit has not yet
        // reached the assault's location.
        if (assault->GetStatus() == kTaskCurrent && assault->GetForce() &&
            assault->GetLocation() != assault->GetForce()->GetLocation())
            if (const int r = DetachFireSupport(*assault); r != kReassessCarryOn)
                return r;
    }
    // A unit under direct human control is checked only if the task has its attacks option set. An
    // objective that is itself an attack or probe is left out.
    if ((!underControl || attacksOption) && objective && !AttackIsAttackOrProbe(objective))
        if (const int r = ReassessClearedObjective(task, reason); r != kReassessCarryOn)
            return r;
    return kReassessCarryOn;
}

// Calls the attack off with a chance that grows with the share of sub-attacks that have dropped
// out. The answer is final for this run: either carry on unchanged, or abandon with the reason
// set.
int TaskAttack::CheckInactiveSubAttacks(ScenTask& mission, int& reason) const
{
    reason = 0;
    ScenMissionPlan* plan = mission.GetMissionPlan();
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    const ZRDateTime now = Now();
    if (!unit || !IsDue(*unit, kInactiveSubAttacksProcedure, now))
        return kReassessCarryOn;
    int n = 0;
    int k = 0;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* phase = entry.Get();
        if (!phase || (phase->GetPlanTaskType() != kPlanTaskAttack && phase->GetPlanTaskType() != kPlanTaskSoakOff))
            continue;
        // Abandoned and finished phases count in the total too, so the share is taken over all
        // sub-attacks in the plan and not just those still running.
        ++n;
        const ScenRealForce* sub = phase->GetForce();
        // A sub-unit with orders on the way may be about to rejoin, so the whole test waits and
        // leaves no mark.
        if (sub && sub->HasPendingOrders(ZRDateTime(0), nullptr))
            return kReassessCarryOn;
        if (phase->GetStatus() == kTaskAbandoned)
            ++k;
        else if (phase->GetStatus() == kTaskCurrent &&
                 (!sub || sub->GetReactionStatus() != ScenRealForce::kReactionNone || sub->GetRoutStatus() >= 2 ||
                  !AttackIsAttackOrProbe(phase)))
            ++k;
    }
    if (k == 0)
        return kReassessCarryOn;
    // With every sub-attack out the chance stays 1. With one of three out it is 1 / 3 / 2, about
    // 0.167, before the commander's factor: 0.222 at a factor of 1.33 and 0.112 at 0.67.
    CPodFloat p(1.0);
    if (k < n) {
        const ScenCommander* commander = unit->GetCommander();
        const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0);
        const CPodFloat f = CPodFloat::Interpolate(determination, CPodFloat(0.67), CPodFloat(1.33), 1);
        p = CPodFloat(k) / CPodFloat(n) / CPodFloat(2) * f;
    }
    if (ZRRandom::Draw() > p)
        return kReassessCarryOn;
    // The interval runs to the mission's end, and the call-off stamp and activity record use the
    // same moment.
    MarkProcedure(*unit, kInactiveSubAttacksProcedure, now, MinutesUntil(now, mission.GetEndTime()));
    Stamp(*unit, kCallOffProcedure, now);
    RecordActivity(*unit, kActivityCallingOffAttack, now);
    reason = kReasonInactiveSubAttacks;
    return kReassessAbandon;
}

int TaskAttack::CheckAttackAchieved(ScenTask& mission, int& reason) const
{
    reason = 0;
    const ScenMissionPlan* plan = mission.GetMissionPlan();
    const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    if (!boss)
        return kReassessCarryOn;
    const ScenTask* objective = plan->GetObjectiveTask();
    const bool unassigned = !objective || !objective->GetAssigner();
    // An achieved attack ends here only under a boss task, and only if its objective has no
    // assigner or the boss is not itself an attack or probe.
    if ((unassigned || !AttackIsAttackOrProbe(boss)) && mission.IsAchieved()) {
        reason = kReasonCompletedAttack;
        return kReassessAbandon;
    }
    return kReassessCarryOn;
}

// Brings the whole timetable of an attack with sub-attacks forward when the assaults could start
// before the planned H-hour. It acts only if no superior attack has set that hour, and it does not
// move the assault later.
int TaskAttack::AdvanceAttackTimetable(ScenTask& mission) const
{
    ScenMissionPlan* plan = mission.GetMissionPlan();
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    if (!unit)
        return kReassessCarryOn;
    const ScenTask* boss = plan->GetBossTask();
    if (boss && boss->IsHHourSet() && AttackIsAttackOrProbe(boss))
        return kReassessCarryOn;
    const ZRDateTime now = Now();
    if (!plan->HasReachedFupReorg(true, true) || !IsDue(*unit, kTimetableProcedure, now))
        return kReassessCarryOn;
    const ZRDateTime attackTime = plan->GetPlanHHour(false, true);
    if (!AttackIsSet(attackTime))
        return kReassessCarryOn;
    // Starting from the next minute, the sub-plans can push this later or unset it. An unset
    // result, or one no earlier than the present H-hour, leaves all times alone.
    ZRDateTime earliest = now + ZRDuration(1);
    GetEarliestAssaultTime(*plan, attackTime, earliest);
    if (!AttackIsSet(earliest) || !(earliest < attackTime))
        return kReassessCarryOn;

    // With an H-hour of 11:00 and an earliest time of 10:01, d is 59 minutes, and the mission's
    // end moves forward by the same amount.
    const ZRDuration d = attackTime - earliest;
    const ZRDateTime one = now + ZRDuration(1);
    if (mission.IsHHourSet())
        mission.SetHHourTime(earliest);
    mission.SetEndTime(mission.GetEndTime() - d);
    mission.RaiseChangeKind(8);
    mission.SetVersionStamp(now, false);

    // Ending a phase changes the plan's lists: walk a copy, in order.
    std::vector<CPtr<ScenTask>> phases;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        if (ScenTask* task = entry.Get())
            phases.emplace_back(task);
    ScenPlanScheduling* scheduling = unit->GetPlanScheduling();
    for (const CPtr<ScenTask>& entry : phases) {
        ScenTask* q = entry.Get();
        // Status and obsolescence are checked at each phase's turn and not when the copy is made,
        // because finishing an earlier phase may have changed this one.
        if (!q || !AttackIsActive(*q) || plan->IsObsoleteTask(q))
            continue;
        const ZRDateTime s = q->GetStartTime();
        const ZRDateTime e = q->GetEndTime();
        const ZRDateTime h = q->GetHHourTime();
        const ZRDateTime a = q->GetStartAtTime();
        ZRDateTime s2 = s, e2 = e, h2 = h, a2 = a;
        // The advance to the reserve position is cut short: its end becomes now, which sends it to
        // FinishTask further down.
        if (q->GetPlanTaskType() == kPlanTaskAdvanceToReserve) {
            s2 = Min(s, now);
            e2 = now;
            h2 = s2;
            a2 = Min(a, now);
        } else if (q->GetPlanTaskType() == kPlanTaskReserve) {
            // The reserve phase takes over at once. Its end moves by d but stays at least a minute
            // ahead: at 10:00, with d at 59 minutes, an end of 11:05 becomes 10:06.
            s2 = Min(s, now);
            e2 = Max(one, e - d);
            h2 = s2;
            a2 = Min(a, now);
        } else if (plan->HasTask(q)) {
            // The tasks that HasTask accepts are not shifted, only cut to fit inside the mission's
            // new end, which was set before this loop for that reason.
            e2 = Max(one, Min(e, mission.GetEndTime()));
            s2 = Min(s, e2);
            h2 = Min(h, e2);
            a2 = Min(a, e2);
        } else {
            // A phase that has already begun keeps its start. One still to come moves by d but not
            // into the past, and its H-hour follows the new assault time if set, otherwise its
            // start.
            s2 = s > now ? Max(now, s - d) : s;
            e2 = Max(one, e - d);
            h2 = q->IsHHourSet() ? earliest : s2;
            a2 = a > now ? Max(now, a - d) : a;
        }
        if (s2 != s)
            q->SetStartTime(s2);
        if (e2 != e)
            q->SetEndTime(e2);
        if (h2 != h)
            q->SetHHourTime(h2);
        if (a2 != a)
            q->SetStartAtTime(a2);
        // The other branches keep the end at least a minute ahead, so only an advance to the
        // reserve gets here. Its start, H-hour and start-at time are pulled back to now first, so
        // that none lies after its end.
        if (q->GetEndTime() <= now) {
            if (q->GetStartTime() > now)
                q->SetStartTime(now);
            if (q->GetHHourTime() > now)
                q->SetHHourTime(now);
            if (q->GetStartAtTime() > now)
                q->SetStartAtTime(now);
            if (scheduling)
                scheduling->FinishTask(q, 0, 0, 1);
        }
        q->RaiseChangeKind(8);
        q->SetVersionStamp(now, false);
    }
    Stamp(*unit, kTimetableProcedure, now);
    RecordActivity(*unit, kActivityCribbingAttack, now);
    return kReassessTimesChanged;
}

// Makes a Defend phase that keeps the supporting unit firing from where it stands, from the next
// minute until the assault ends. Null when the unit or its scheduling is absent or no task was
// created.
ScenTask* TaskAttack::CreateFireSupportTask(ScenMissionPlan& plan, ScenTask& assault, ScenForceGroup& group) const
{
    ScenRealForce* unit = group.GetRootForce();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    ScenTask* task = scheduling ? scheduling->CreateTask(unit, kTaskDefend, &plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskSupport);
    if (ScenForceGroup* own = task->GetForceGroup())
        group.CopyTo(*own);
    task->SetFormationFrom(assault, true, assault.IsAutoExtent());
    // Set after SetFormationFrom, which takes the assault's formation settings; in the other order
    // the in-situ type could be replaced by the assault's.
    task->SetFormationType(kFormationInSitu);
    task->SetLocation(unit->GetLocation());
    const ZRDateTime next = Now() + ZRDuration(1);
    // Near the end of the assault the next minute may lie beyond it, so the start is held to the
    // assault's end and the phase cannot begin after it stops.
    const ZRDateTime start = Min(assault.GetEndTime(), next);
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(assault.GetEndTime());
    task->SetHHourTimeClamped(start);
    task->SetStartAtTimeClamped(start);
    task->CopySettingsFrom(assault);
    task->SetPriority(assault.GetPriority());
    return task;
}

// Splits off the units that can already support the assault from where they are, so that they stop
// moving with it. Artillery is tried first by its bombardment range, then the line support by its
// direct fire.
int TaskAttack::DetachFireSupport(ScenTask& assault) const
{
    ScenMissionPlan* plan = assault.GetMissionPlan();
    ScenForceGroup* group = assault.GetForceGroup();
    if (!plan || !group)
        return kReassessCarryOn;
    const ZRDateTime now = Now();
    const Point location = assault.GetLocation();
    std::vector<CPodPtr<ScenRealForce>> support;
    std::vector<CPodPtr<ScenRealForce>> lineSupport;
    GetSupportUnits(*group, support);
    GetLineSupportUnits(*group, lineSupport);
    // The detached units are gathered here and taken out of the assault's group in one step at the
    // end, so the group stays whole while its units are being tested.
    ScenForceGroup detached;
    bool any = false;
    int result = kReassessCarryOn;

    const auto detach = [&](ScenForceGroup& single) {
        if (ScenTask* task = CreateFireSupportTask(*plan, assault, single)) {
            task->RaiseChangeKind(8);
            task->SetVersionStamp(now, false);
        }
        detached.AddGroup(single);
        any = true;
        assault.RaiseChangeKind(8);
        assault.SetVersionStamp(now, false);
        result = kReassessTasksReworked;
    };
    const auto isArtillery = [](const ScenRealForce& unit) {
        const EstabForce* type = unit.GetEstabForce();
        return type && type->GetType() == kForceArtillery;
    };

    for (const CPodPtr<ScenRealForce>& entry : support) {
        ScenRealForce* unit = entry.Get();
        if (!unit || !isArtillery(*unit))
            continue;
        ScenForceGroup single;
        single.SetRootForce(unit);
        const ForceGroupValues* values = single.GetValues();
        // Only four fifths of the average range is relied on, so 10000 counts as 8000. A unit
        // without values gets a range of 0 and stays with the assault unless it is already on the
        // spot.
        const int32_t range =
            CPodFloatToInt(CPodFloat(0.8) * CPodFloat(values ? values->averageBombardRange : 0));
        if (!unit->GetLocation().IsFartherThan(location, range))
            detach(single);
    }
    for (const CPodPtr<ScenRealForce>& entry : lineSupport) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        ScenForceGroup single;
        single.SetRootForce(unit);
        const ForceGroupValues* values = single.GetValues();
        if (!values)
            continue;
        int32_t range = values->GetAntiPersonnelPeakFractionRange(CPodFloat(1));
        // Artillery with an anti-armour value above 9 at 500 may use its anti-armour range when
        // that is the longer one.
        if (isArtillery(*unit) && values->GetAntiArmourValue(1, 500) > 9)
            range = std::max(range, int32_t(values->GetAntiArmourPeakFractionRange(CPodFloat(1))));
        // Direct fire needs sight of the assault's location as well as range, which the
        // bombardment test above does not ask.
        if (!unit->GetLocation().IsFartherThan(location, range) && unit->HasLineOfSightTo(location))
            detach(single);
    }
    if (any) {
        group->RemoveGroup(detached);
        // The formation must lose the same units as the group, or it would keep places for units
        // that have left. Only when it did change is the assault flagged for scheduling again.
        if (ScenForceFormation* formation = assault.GetFormation(); formation && formation->RemoveForceGroup(detached, false)) {
            assault.SetScheduleFlag(true);
            assault.RaiseChangeKind(6);
            assault.SetVersionStamp(now, false);
        }
    }
    return result;
}

// Handles an objective that friendly troops are near and no enemy is seen to hold. A worn force
// reorganises early, by the plan's final reorg or a new one; a fresh force has the attack
// abandoned as no longer needed.
int TaskAttack::ReassessClearedObjective(ScenTask& task, int& reason) const
{
    reason = 0;
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenRealForce* unit = task.GetForce();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = Now();
    if (!mission || !unit || !scenario || !IsDue(*unit, kInactiveSubAttacksProcedure, now))
        return kReassessCarryOn;
    // An absence of known enemies says little in poor visibility, so the test is made only above
    // 0.85.
    if (!(scenario->GetVisibilityFactor() > CPodFloat(0.85)))
        return kReassessCarryOn;
    if (plan->IsAssaultForceAtObjective())
        return kReassessCarryOn;
    ScenTask* finalReorg = LastPhase(*plan, kPlanTaskFinalReorg);
    // With under five minutes left, or the final reorg running or due within a minute, the plan is
    // about to end in the same way and is left to do so.
    if (mission->GetEndTime() < now + ZRDuration(5))
        return kReassessCarryOn;
    if (finalReorg && (finalReorg == &task || finalReorg->GetStartTime() <= now + ZRDuration(1)))
        return kReassessCarryOn;
    const ScenSide* side = unit->GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel)
        return kReassessCarryOn;
    const GridLoc objectiveCell(mission->GetLocation());
    if (intel->SumFriendlyStrengthNear(objectiveCell) == 0)
        return kReassessCarryOn;
    if (intel->GetEnemyStrengthAt(objectiveCell) != 0)
        return kReassessCarryOn;
    const bool subAttacks = mission->IsAttackWithoutAssault();
    // One remaining assault with an enemy ahead on its route is enough to keep the whole attack
    // going, even with the objective itself clear.
    for (ScenTask* assault : RemainingAssaults(*plan, subAttacks))
        if (HasEnemyAlongAssaultRoute(*plan, *assault, *intel))
            return kReassessCarryOn;

    // The random part spreads the limit between 0.525 and 0.875. It is drawn once, so all
    // sub-attacks are measured against the same limit.
    const CPodFloat q = CPodFloat(0.7) * CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.75), CPodFloat(1.25), 0);
    bool worn = false;
    if (subAttacks) {
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            const ScenTask* phase = entry.Get();
            const ScenRealForce* sub = phase ? phase->GetForce() : nullptr;
            // Only sub-attacks already in their assault phase are judged for wear, and the first
            // worn one settles the matter for the whole attack.
            if (!sub || !AttackIsActive(*phase) || !AttackIsAttackOrProbe(phase) || !sub->IsInAssaultPhase())
                continue;
            if (IsWorn(phase->GetForceGroupValues(), *sub, q)) {
                worn = true;
                break;
            }
        }
    } else if (unit->IsInAssaultPhase()) {
        worn = IsWorn(mission->GetForceGroupValues(), *unit, q);
    }

    int result = kReassessCarryOn;
    if (worn && finalReorg) {
        // The minute taken off lets the reorg begin just after now: with its start at 10:40 and
        // the time 10:00, d is 39 and the reorg moves to 10:01.
        const int32_t d = MinutesBetween(now, finalReorg->GetStartTime()) - 1;
        // The max matters because a negative d cast to unsigned would become a huge duration.
        mission->SetEndTime(mission->GetEndTime() - ZRDuration(uint32_t(std::max(d, 0))));
        if (mission->IsHHourPendingWithinTask())
            mission->SetHHourTime(now);
        MarkShifted(*mission, plan->ShiftPlanTasks(-d, true, false, false), now);
        // The troops reorganise where the assault force stands now, as the assault that would have
        // carried them to the planned place has been cut short.
        if (const ScenRealForce* assaultForce = plan->GetAssaultForce(false))
            finalReorg->SetLocation(assaultForce->GetLocation());
        result = kReassessTimesChanged;
    } else if (worn) {
        // The old phases are finished before the Reorg is created, so that the new phase is not
        // ended along with them.
        plan->FinishActiveTasksNow();
        ScenPlanScheduling* scheduling = unit->GetPlanScheduling();
        ScenTask* reorg = scheduling ? scheduling->CreateTask(unit, kTaskReorg, plan, kTaskClassPlan) : nullptr;
        if (reorg) {
            if (const ScenForceGroup* group = mission->GetForceGroup())
                if (ScenForceGroup* own = reorg->GetForceGroup())
                    group->CopyTo(*own);
            reorg->SetLocation(unit->GetLocation());
            const ZRDateTime start = Min(mission->GetEndTime(), now + ZRDuration(1));
            reorg->SetStartTimeClamped(start);
            reorg->SetStartAtTimeClamped(start);
            reorg->SetHHourTimeClamped(start);
            reorg->SetEndTimeClamped(mission->GetEndTime());
            reorg->CopySettingsFrom(*mission);
            reorg->SetFormationFrom(*mission, true, mission->IsAutoExtent());
            reorg->SetFormationType(kFormationInSitu);
        }
        if (scheduling)
            scheduling->FinishTask(&task, 0, 0, 1);
        if (reorg) {
            reorg->RaiseChangeKind(8);
            reorg->SetVersionStamp(now, false);
        }
        result = kReassessTaskReplaced;
    } else {
        reason = kReasonNoEnemyAtObjective;
        result = kReassessAbandon;
    }
    // Reached by all three outcomes, so each of them holds this test back for the rest of the
    // mission. The stamp that follows tells an abandoned attack from an early reorg.
    MarkProcedure(*unit, kInactiveSubAttacksProcedure, now, MinutesUntil(now, mission->GetEndTime()));
    Stamp(*unit, result == kReassessAbandon ? kCallOffProcedure : kEarlyReorgProcedure, now);
    RecordActivity(*unit, kActivityCallingOffAttack, now);
    return result;
}

int TaskAttack::PullBackFormingUpPoint(ScenTask& mission) const
{
    return PullBackPosition(mission, kPlanTaskFUPReorg, kPlanTaskAdvanceToFUP, kPlanTaskIndependentAdvanceToFUP);
}

int TaskAttack::PullBackReservePosition(ScenTask& mission) const
{
    return PullBackPosition(mission, kPlanTaskReserve, kPlanTaskAdvanceToReserve,
                            kPlanTaskIndependentAdvanceToReserve);
}

// Shortens an advance that would run into the enemy. The position phase must still lie in the
// future while its approach is current; the approach's goal, the position and the independent
// approach phases are then all set to one point, so that they stay in agreement.
int TaskAttack::PullBackPosition(ScenTask& mission, int positionType, int approachType, int independentType) const
{
    ScenMissionPlan* plan = mission.GetMissionPlan();
    if (!plan || !AttackIsAttackOrProbe(plan->GetMissionTask()))
        return kReassessCarryOn;
    ScenTask* position = LastPhase(*plan, positionType);
    if (!position || position->GetStatus() != kTaskFuture)
        return kReassessCarryOn;
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenTask* approach = LastPhase(*plan, approachType);
    if (!subject || !approach || approach->GetStatus() != kTaskCurrent)
        return kReassessCarryOn;
    ScenRealForce* mover = approach->GetForce();
    ScenTask* current = mover ? mover->GetCurrentTask() : nullptr;
    if (!current)
        return kReassessCarryOn;
    if (mover != subject) {
        const ScenMissionPlan* moverPlan = current->GetMissionPlan();
        const ScenTask* boss = moverPlan ? moverPlan->GetBossTask() : nullptr;
        // When another unit makes the move, its current task must come from a plan whose boss task
        // has the same assigner as the approach; otherwise the route belongs to some other
        // mission.
        if (!boss || boss->GetAssigner() != approach->GetAssigner())
            return kReassessCarryOn;
    }
    const FPRouteOutput& route = current->GetRoute().GetRouteOutput();
    if (route.GetPointCount() == 0)
        return kReassessCarryOn;
    // A negative route index is read as the start of the route. The search for the enemy begins
    // here, so points already passed are ignored.
    const int start = std::max(0, int(current->GetRouteIndex()));
    const int enemy = route.FindFirstEnemyPresenceIndex(subject->GetSide(), start, Point::Null(), 0);
    if (enemy < 0)
        return kReassessCarryOn;
    // Stops five points short of the enemy but not behind the unit. From index 2, an enemy at 12
    // gives 7, while an enemy at 5 gives 2, which means halting on the spot.
    const int e = std::max(start, enemy - kPullBackPoints);
    Point point = route.GetPoints()[size_t(std::min(e, route.GetPointCount() - 1))];
    const ZRDateTime now = Now();
    if (start < e) {
        approach->SetLocation(point);
        if (mover == subject) {
            FPRouteOutput section;
            // Only the subject's own approach gets the shortened route, from the first point up to
            // e. For another mover just the location changes, and an empty section leaves the old
            // route in place.
            ReevaluateRoutePart(route, section, 0, e, mover->GetMovementClass());
            if (section.GetPointCount() > 0)
                approach->SetRoute(section);
        }
    } else {
        // Too close to pull back along the route: the unit's present location becomes the
        // position, and the route is cleared because there is nowhere left to go.
        point = mover->GetLocation();
        approach->SetLocation(point);
        approach->ClearRoute();
    }
    approach->RaiseChangeKind(7);
    approach->SetVersionStamp(now, false);
    position->SetLocation(point);
    position->SetVersionStamp(now, false);
    plan->SetPhaseLocation(point, independentType);
    return kReassessTasksReworked;
}
