// A moving unit's own-initiative changes of plan: a hasty attack from the
// move, a route of another type, and a safer route not much slower.
#include <algorithm>
#include <cstdint>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/TaskRouteAvoidingTasks.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

using namespace taskprocedures;

namespace {

// Lets a moving unit change its plan on its own initiative, by attacking from the march or by
// taking another route. Each entry point runs cheap refusals first, such as timing, random chance
// and closeness to the destination, before any planning or route search. A new route is searched
// into a local output and reaches the task only when it is accepted, so a refusal leaves the old
// route standing. The two route changes share one procedure stamp, so either of them holds back
// the other. A return of 0 means nothing was changed; other codes tell the caller that the mission
// was rescheduled or the task replaced.
constexpr int kDoctrineRouteChangesCategoryLine = 0;
constexpr int kDoctrineRouteChangesCategoryHQ = 3;
// Compared with the minutes left in the scenario; with fewer than this, no new attack is begun.
constexpr int kLastMinutesWithoutAttack = 15;
constexpr uint32_t kBridgeRebuildMinutes = 1440;

// Within the reach margin and the formation's radius of the task's location.
bool IsNearDestination(const ScenTask& task, const ScenRealForce& unit)
{
    // The radius comes from the task's formation if it has one, else from the default for the
    // group's values, else it is 0 and only the margin counts.
    const ForceGroupValues* values = task.GetForceGroupValues();
    const int32_t margin = GetCloseEnemySearchRadius(unit, values);
    const int32_t radius = task.GetFormation() ? task.GetFormationRadius()
                           : values           ? GetDefaultFormationRadius(*values)
                                              : 0;
    return unit.GetLocation().DistanceTo(task.GetLocation()) <= margin + radius;
}

// Where the new route heads, and whether the group must rebuild a bridge to
// get there.
struct RouteTarget {
    // Chooses the search in MakeRoute: when set, the approach to the attack objective is tried
    // before the waypoints.
    bool towardsAttack = false;
    ZRPoint<int32_t> point;
    // Makes the search use another grid variant, and adds a day of 1440 minutes to the travel time
    // in ReconsiderRoute.
    bool rebuildBridge = false;
};

// Without an attack objective the point is that of the plan's objective, or of the task itself
// when there is none. The bridge check comes last because it needs the final point.
RouteTarget TargetOf(ScenTask& task, const ScenRealForce& unit, ScenMissionPlan* plan)
{
    RouteTarget target;
    bool pending = false;
    target.towardsAttack =
        plan && unit.FindAttackObjective(target.point, pending, plan, plan->GetMissionTask(), false, false);
    if (!target.towardsAttack) {
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        target.point = objective ? objective->GetLocation() : task.GetLocation();
    }
    ScenForceGroup* group = task.GetForceGroup();
    target.rebuildBridge = group && MustRebuildBridge(*group, target.point);
    return target;
}

// The new route of the type: the approach to the attack objective first, else
// the search through the task's waypoints.
bool MakeRoute(ScenTask& task, ScenMissionPlan* plan, const RouteTarget& target, int routeType,
               const ZRPoint<int32_t>& start, CPodFloat weight, ScenTask* mission, FPRouteOutput& route)
{
    if (target.towardsAttack) {
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        const ZRPoint<int32_t> destination = objective ? objective->GetLocation() : target.point;
        // If the approach fails, the output is reset so that nothing of it gets into the waypoint
        // search.
        if (ComputeTaskRouteAvoidingTasks(task, plan, destination, route, mission))
            return true;
        route.Reset();
    }
    RouteThroughWaypoints request;
    request.searchMode = ScenTask::GetRouteSearchMode(routeType);
    request.group = task.GetForceGroup();
    request.output = &route;
    request.start = start;
    request.waypoints.assign(task.GetWaypoints().begin(), task.GetWaypoints().end());
    request.gridVariant = target.rebuildBridge ? 2 : 0;
    request.assault = task.GetType() == kTaskAssault;
    request.coverFlag = ScenTask::UsesCover(routeType) ? 1 : 0;
    request.weight = weight;
    request.factor = CPodFloat(1.0);
    // A task without a force group gets no route, and the caller keeps the old one.
    return request.group && ComputeRouteThroughWaypoints(request);
}

// The route's travel time at the speed the group makes over the move's window.
ZRDuration DoctrineRouteChangesTravelTime(const ScenTask& task, const FPRouteOutput& route, const ZRDateTime& now)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!values)
        return ZRDuration(0);
    // A move not yet begun is timed from its planned start, one under way from now.
    const ZRDateTime start = std::max(now, task.GetStartAtTime());
    return EstimateRouteTravelTime(*values, 1, route, task.GetFormationType(), start);
}

// Spends one draw on each call, a coin toss that sets the direction in which judgement is read
// into the range 0.5 to 1.5.
CPodFloat JudgementFactor(CPodFloat judgement)
{
    const int reverse = ZRRandom::Draw() < CPodFloat(0.5) ? 1 : 0;
    return CPodFloat::Interpolate(judgement, CPodFloat(0.5), CPodFloat(1.5), reverse);
}

// The time a group needs to be ready for the next thing, from a start at
// now + 1 minute + the mission's orders delay.
ZRDuration ReorganisationDuration(const ForceGroupValues& values, ScenTask& mission, const ZRPoint<int32_t>& at,
                                  const ZRDateTime& now)
{
    const ZRDateTime start = now + ZRDuration(1) +
                             mission.EstimateLeadTime(mission.GetStartAtTime(), mission.IsHHourSet() ? 3 : 2,
                                                      ZRDateTime(0), &mission);
    const ZRPoint<int32_t> none = ZRPoint<int32_t>::Null();
    return EstimateOperationDuration(values, CPodFloat(1.0), start, nullptr, false, none, none, at, ZRDateTime(0));
}

// Gives null if the unit has no current task or plan, and callers must check for it.
ScenTask* MissionTaskOfUnit(const ScenRealForce& unit)
{
    ScenTask* current = unit.GetCurrentTask();
    ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    return plan ? plan->GetMissionTask() : nullptr;
}

} // namespace

// A non-zero reason explains a refusal. The route is taken by value, so planning works on its own
// copy and the caller's stays as it was.
int TaskDoctrine::TryAttackFromMove(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task, int& reason,
                                    FPRouteOutput route, bool f1, bool f2)
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !plan || !scenario)
        return 0;
    const ZRDateTime now = scenario->GetCurrentTime();
    if (!IsDue(*unit, kAttackFromMoveProcedure, now))
        return 0;
    const ZRDateTime end = scenario->GetEndTime();
    // The check for equal times stands on its own because the span is measured to one minute past
    // the end.
    if (end == now || MinutesUntil(now, end + ZRDuration(1)).GetMinutes() < kLastMinutesWithoutAttack)
        return 0;
    ScenTask* mission = MissionTaskOf(task);
    const ForceGroupValues* values = mission->GetForceGroupValues();
    if (!values || !values->HasFuelledLineUnits() || !values->canAssault)
        return 0;
    // The draw's value plays no part; the generator moves on all the same.
    ZRRandom::Draw();
    const EstabForce* type = unit->GetEstabForce();
    const int category = type ? type->GetCombatClass() : kDoctrineRouteChangesCategoryLine;
    // Only line units and headquarters may attack from the move. For others the reason depends on
    // whether the mission has targeted any enemy grids.
    if (category != kDoctrineRouteChangesCategoryLine && category != kDoctrineRouteChangesCategoryHQ) {
        reason = mission->GetTargetedSuperGrids().empty() ? kReasonNoEnemy : kReasonNoCapability;
        return 0;
    }
    // A unit already attacking or probing has nothing to switch to.
    if (mission->GetType() == kTaskAttack || mission->GetType() == kTaskProbe)
        return 0;

    ScenMissionPlan::TaskVector planTasks, linkedTasks, discarded;
    // The lists are taken out so that the doctrine can fill the plan with new tasks. If it
    // refuses, all three go back and the plan is as before; skipping that would leave the plan
    // without its tasks.
    plan->TakeTaskLists(planTasks, linkedTasks, discarded);
    PlanDoctrine* doctrine = PlanDoctrine::GetForUnitTaskType(task.GetType(), type);
    reason = doctrine ? doctrine->PlanAttackFromMove(plan, a, b, c, task, route, f1, f2) : kReasonNoCapability;
    if (reason != 0) {
        plan->RestoreTaskLists(planTasks, linkedTasks, discarded);
        return 0;
    }
    // The new lists stand; the old plan tasks wait on the discard list.
    plan->RestoreObsoleteTasks(planTasks, false);
    Stamp(*unit, kAttackFromMoveProcedure, now);
    Stamp(*unit, kReviewStamp, now);
    // Read only now, since planning has put a new mission in place, and its type decides which
    // action is recorded.
    const ScenTask* attack = plan->GetMissionTask();
    AddAction(*unit, attack && attack->GetType() == kTaskAttack ? kActionAttacking : kActionProbing, now);
    Stamp(*unit, kReviewStamp, now);
    return kReassessMissionRescheduled;
}

// Switches the route type and marks the task as changed. An unspecified type is chosen here, while
// the shortest is refused outright.
int TaskDoctrine::ChangeRouteType(ScenMissionPlan* plan, ScenTask& task, CPodFloat probability, int routeType)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit || routeType == kRouteShortest)
        return 0;
    const ZRDateTime now = Now();
    if (!IsDue(*unit, kRouteProcedure, now) || unit->GetRoutStatus() > 1)
        return 0;
    if (ZRRandom::Draw() > probability)
        return 0;
    if (plan && plan->IsFormationMove())
        return 0;
    if (IsNearDestination(task, *unit))
        return 0;
    // Drawn before the type is known, so the generator moves on equally when the caller names a
    // type.
    const CPodFloat draw = ZRRandom::Draw();
    int type = routeType;
    // The better the unit performs, the likelier it avoids the enemy rather than take the safest
    // way. With a rating of 0.7, a draw of 0.6 gives avoidance and 0.8 the safest route.
    if (type == kRouteUnspecified)
        type = draw <= task.GetAnalysis().GetPerformanceRating() ? kRouteAvoidance : kRouteSafest;
    if (task.GetRouteType() == type)
        return 0;

    ScenTask* mission = MissionTaskOf(task);
    const RouteTarget target = TargetOf(task, *unit, plan);
    FPRouteOutput route;
    // Searches from where the task's route began, unlike ReconsiderRoute, which starts at the
    // unit's present location.
    if (!MakeRoute(task, plan, target, type, task.GetRouteStart(), task.GetRouteThreatWeight(type), mission, route))
        return 0;
    task.SetRoute(route);
    task.SetScheduleFlag(true);
    // The mission takes the type too, so it agrees with the route its task now follows.
    mission->SetRouteType(type);
    MarkChanged(task, 6, now);
    Stamp(*unit, kRouteProcedure, now);
    Stamp(*unit, kChangeStamp, now);
    RecordActivity(*unit, kActivityBypassing, now);
    return kReassessTaskReplaced;
}

// Accepts a new route only if it is not much slower, differs enough from the old one and does not
// upset subordinates who are attacking.
int TaskDoctrine::ReconsiderRoute(ScenMissionPlan* plan, ScenTask& task, CPodFloat probability, int routeType)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit || !MayReroute(task, *unit))
        return 0;
    const ZRDateTime now = Now();
    if (!IsDue(*unit, kRouteProcedure, now) || ZRRandom::Draw() > probability)
        return 0;
    if ((plan && plan->IsFormationMove()) || IsNearDestination(task, *unit))
        return 0;

    ScenTaskAnalysis& analysis = task.GetAnalysis();
    FPRouteOutput current;
    task.GetRouteOutputFrom(current, false);
    // A move already behind its end has nothing left, never a wrapped
    // difference that reads as days ahead.
    const ZRDuration h = current.HasPoints() ? DoctrineRouteChangesTravelTime(task, current, now)
                                             : MinutesUntil(now, task.GetEndTime() + ZRDuration(1));
    // The new route is charged with the time needed to pass on orders; the old one needs none.
    const ZRDuration delay = unit->GetForceOrdersDelay(task.GetForceGroup(), CPodFloat(1.0), true);
    CPodFloat score = analysis.GetDistressScore();
    Clamp(CPodFloat(0), score, CPodFloat(1));
    // Distress buys patience: an untroubled unit accepts up to 1.25 times the remaining time, one
    // in full distress twice as much.
    const CPodFloat k = CPodFloat::Interpolate(score, CPodFloat(1.25), CPodFloat(2.0), 0);

    const RouteTarget target = TargetOf(task, *unit, plan);
    FPRouteOutput route;
    // Distress also raises the weight given to the search, from 2.0 up to 3.0.
    if (!MakeRoute(task, plan, target, routeType, unit->GetLocation(), CPodFloat(2.0) + score, nullptr, route))
        return 0;
    ZRDuration d = DoctrineRouteChangesTravelTime(task, route, now) + delay;
    if (target.rebuildBridge)
        d += ZRDuration(kBridgeRebuildMinutes);
    // h x k in 64 bits: a long move times the allowance overflows 32.
    if (analysis.IsMoving() && int64_t(d.GetMinutes()) * 4096 > int64_t(h.GetMinutes()) * k.GetRaw())
        return 0;

    const ScenCommander* commander = unit->GetCommander();
    const CPodFloat aggression = commander ? commander->GetAggression() : CPodFloat(0.5);
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    const CPodFloat hFactor = CPodFloat::Interpolate(aggression, CPodFloat(0.5), CPodFloat(1.5), 0);
    // Poor judgement blurs the threshold. At 0.5, j is 0.05 either way, so the base of 0.33
    // becomes 0.28 or 0.38 before aggression scales it.
    CPodFloat j = (CPodFloat(1) - judgement) / 10;
    if (ZRRandom::Draw() < CPodFloat(0.5))
        j = -j;
    const CPodFloat threshold = (CPodFloat(0.33) + j) * hFactor;
    // The difference is judged over about a third of what remains, but over no less than 2000:
    // 9000 left gives 2970, and 3000 left gives 2000.
    const int32_t length =
        std::max<int32_t>(2000, CPodFloatToInt(CPodFloat(0.33) * task.GetRemainingRouteLength()));
    if (!task.IsRouteDifferentEnough(route, length, threshold))
        return 0;

    if (analysis.AreSubordinatesAttacking()) {
        ScenTask* ownMission = MissionTaskOf(task);
        const int32_t margin = analysis.IsHHourSet() ? GetCloseEnemySearchRadius(*unit, nullptr)
                                                     : GetEnemySearchRadius(*unit, nullptr);
        const CPodFloat ratio = analysis.GetForceRatio();
        // The stronger the force ratio, the less reorganising time is counted. A ratio of 8 halves
        // it, while exactly 5 leaves it whole.
        const CPodFloat scale = ratio > CPodFloat(10.0)  ? CPodFloat(0.25)
                                : ratio > CPodFloat(7.0) ? CPodFloat(0.5)
                                : ratio > CPodFloat(5.0) ? CPodFloat(0.75)
                                                         : CPodFloat(1.0);
        for (const auto& attacker : analysis.GetAttackingForces()) {
            const ScenRealForce* sub = attacker.Get();
            ScenTask* subMission = sub ? MissionTaskOfUnit(*sub) : nullptr;
            // Attackers whose objective lies away from the new route do not matter, and neither do
            // those without a mission.
            if (!subMission || !route.PassesNear(subMission->GetLocation(), margin))
                continue;
            const ZRDuration r = MinutesUntil(now, subMission->GetEndTime());
            ZRDuration v(0);
            if (const ForceGroupValues* values = ownMission->GetForceGroupValues())
                v = ReorganisationDuration(*values, *ownMission, subMission->GetLocation(), now) * scale;
            // The chance to call off the change is high when the subordinate will be done long
            // before the group could reorganise. With r = 30 and v = 120 it is 0.75 before the two
            // factors; once r reaches v it is no longer positive.
            const CPodFloat z = (CPodFloat(1) - CPodFloat::Ratio(int(r.GetMinutes()), int(v.GetMinutes()))) *
                                hFactor * JudgementFactor(judgement);
            // Each attacker near the route gets a draw of its own, and a single hit is enough to
            // keep the old route.
            if (ZRRandom::Draw() <= z)
                return 0;
        }
    }

    task.SetRoute(route);
    task.SetScheduleFlag(true);
    // The formation is chosen again after the new route is in place. Without a doctrine for the
    // task it stays as it is.
    if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(task)) {
        const CPodFloat none[5] = {};
        task.SetFormationType(
            doctrine->ChooseFormation(&task, &analysis, kFormationUnspecified, false, none, false, CPodFloat()));
    }
    // Stamped only on success, so a refused change can be tried again as soon as the procedure is
    // next due.
    Stamp(*unit, kRouteProcedure, now);
    Stamp(*unit, kChangeStamp, now);
    RecordActivity(*unit, kActivityBypassing, now);
    MarkChanged(task, 6, now);
    return kReassessTaskReplaced;
}
