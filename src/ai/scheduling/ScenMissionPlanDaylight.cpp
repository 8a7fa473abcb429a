// How far a mission's work may be tied to daylight, from its place in the
// side's victory conditions and the time left before their deadline.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"

namespace {

// Chains of plans read from a file stop here, in case they loop.
constexpr int kMaxChain = 99;
// Counted in minutes: the most that unsized bridge work is taken to last, and the charge for each
// crossing point of a fallback route.
constexpr uint32_t kOneDay = 1440;
const CPodFloat kNightRate(0.4);

bool MissionPlanDaylightIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

// The reach within which a group stands at its objective: 0.8 of the mean of
// the Vee's whole frontage and depth for its men.
int32_t MissionPlanDaylightObjectiveReach(const ForceGroupValues* values)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    if (!vee || !values)
        return 0;
    // The sum is taken in 64 bits so that the product with the raw factor, which has 12 fraction
    // bits, cannot overflow. A frontage of 300 and a depth of 202 give a mean of 251 and a reach
    // of 200.
    const int64_t half = (int64_t(vee->GetFrontage(values->personnel, true)) + vee->GetDepth(values->personnel, true)) / 2;
    return int32_t((half * CPodFloat(0.8).GetRaw()) >> 12);
}

} // namespace

int ScenMissionPlan::AssessDaylightLevel(bool& changed, const ZRDateTime& time)
{
    std::vector<const ScenMissionPlan*> seen;
    return AssessDaylightLevelFrom(changed, time, seen);
}

// The levels set here run from 0 to 3, and the lowest along the chain wins. A time of 0 asks for
// the present and writes the result to the tasks; another time is a question about a Current or
// Future plan and writes no level. On the full path changed is raised but not cleared, so the
// caller must set it beforehand.
int ScenMissionPlan::AssessDaylightLevelFrom(bool& changed, const ZRDateTime& time,
                                             std::vector<const ScenMissionPlan*>& seen)
{
    const ZRDateTime now = scheduling::GameNow();
    const bool forNow = time == ZRDateTime(0);
    ScenTask* objective = GetObjectiveTask();
    ScenTask* mission = GetMissionTask();
    if (!forNow && (m_status != kCurrent && m_status != kFuture)) {
        changed = false;
        return 2;
    }
    if (!objective) {
        changed = false;
        return 2;
    }
    // A chain that loops back or runs on past its bound adds no limit.
    if (int(seen.size()) >= kMaxChain || std::find(seen.begin(), seen.end(), this) != seen.end())
        return 3;
    seen.push_back(this);

    int level = 3;
    ZRDateTime t = forNow ? now : time;
    ScenForceGroup* group = GetTotalForceGroup();
    ZRPoint<int32_t> from = ZRPoint<int32_t>::Null();
    // Asked about a later time, the plan starts from where the plan before it leaves the force:
    // that plan's group and its subject's objective position.
    if (!forNow)
        if (const ScenMissionPlan* previous = GetPrevPlan()) {
            group = previous->GetTotalForceGroup();
            from = previous->GetSubjectObjectivePosition();
        }
    ForceGroupValues* values = group ? group->GetValues() : nullptr;
    ScenRealForce* unit = group ? group->GetRootForce() : GetPlanSubject();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenDailySupplyPriority* priority =
        side && scenario ? side->FindDailySupplyPriority(scenario->GetAirDay()) : nullptr;
    const bool restricted = priority && priority->IsRestricted();
    ScenMissionPlan* next = GetNextPlan();
    SetAssessmentTime(now);

    ScenTask* boss = GetBossTask();
    if (!boss && objective->GetAssigner() != unit) {
        changed = false;
        return objective->GetRestLevel();
    }
    // The level is chosen in a lambda so that each return ends just that choice: the next plan and
    // the writing below still have their turn. It works on level, t and next by reference.
    [&] {
        if (!boss) {
            level = 2;
            return;
        }
        const ScenTask* deciding = boss;
        // For a unit other than the side's on-map root force the decision is looked for one plan
        // higher, if that plan has a boss task. The following plan is then the higher plan's next
        // one, so that both belong to the same chain.
        if (side && unit != side->GetOnMapRootForce())
            if (const ScenMissionPlan* above = boss->GetMissionPlan(); above && above->GetBossTask()) {
                deciding = above->GetBossTask();
                next = above->GetNextPlan();
            }
        if (!deciding->IsSideTask()) {
            level = boss->GetRestLevel();
            return;
        }
        if (!side || !side->IsTaskObjectiveScoring(deciding)) {
            level = 2;
            return;
        }
        if (deciding->IsNearlyAchieved()) {
            const ZRPoint<int32_t> at = unit->GetLocation();
            const bool near3000 = side->IsEnemyContactWithin(at, 3000);
            const bool near500 = side->IsEnemyContactWithin(at, 500);
            const CPodFloat fatigue = values ? values->fatigue : CPodFloat();
            // The draw comes last so that a random number is used up just when no enemy is within
            // 3000 and fatigue is at least 0.5. With fatigue 0.7 a draw of 0.6 gives level 3; at
            // 0.8 the check at 500 decides between 1 and 2.
            const bool tired = !near3000 && fatigue >= CPodFloat(0.5) && ZRRandom::Draw() < fatigue;
            level = tired ? 3 : near500 ? 1 : 2;
            return;
        }
        const ScenVictoryCondition* condition = side->FindVictoryConditionForTask(deciding);
        if (!condition || condition->GetPointsRemaining() <= 0) {
            level = 2;
            return;
        }
        ZRDateTime deadline = deciding->GetEndTime();
        // Points still to be earned by occupation need the objective held, so the deadline becomes
        // the moment holding begins, or now if that has passed.
        if (condition->GetOccupationPointsRemaining() != 0) {
            const ZRDateTime holdFrom = deciding->GetObjectiveTime() == ZRDateTime(0) ? deciding->GetStartTime()
                                                                                      : deciding->GetObjectiveTime();
            deadline = std::max(now, holdFrom);
        }
        const ZRDateTime base = std::max(now, t);
        // With now at 600, t at 720 and a deadline of 1000 there are 280 minutes; a deadline
        // already behind gives 0 instead of a negative span.
        const uint32_t available = deadline >= base ? (deadline - base).GetMinutes() : 0;
        const bool urgent = condition->IsAutoEnd();

        // Where the unit stands against its objective.
        const ZRPoint<int32_t> target = GetSubjectObjectivePosition();
        const ZRPoint<int32_t> missionPoint = mission ? mission->GetLocation() : ZRPoint<int32_t>::Null();
        const int32_t reach = MissionPlanDaylightObjectiveReach(values);
        const ZRPoint<int32_t> at = unit->GetLocation();
        bool atObjective;
        // The unit's own objective, and work outside a formation, are met within reach; a unit
        // placed by the objective's formation must stand exactly on its point.
        if (objective->GetForce() == unit)
            atObjective = !at.IsFartherThan(target, reach);
        else if (objective->GetFormation() && objective->FindSubGroupOfForce(unit))
            atObjective = at == target;
        else
            atObjective = !at.IsFartherThan(target, reach);
        const ScenTask& work = mission ? *mission : *objective;
        PlanDoctrine* doctrine = PlanDoctrine::GetForTask(work);
        const auto inDaylight = [&](ZRDuration x, int option) {
            ZRDateTime end;
            return doctrine ? doctrine->ScheduleInDaylight(x, now, end, kNightRate, option, group) : x;
        };
        // Tries daylight option 2 first, then 1, and moves t on by the time settled on, even when
        // neither fits. With 600 minutes available, 700 under option 2 and 500 under option 1 give
        // level 1; 650 under option 1 gives level 0.
        const auto choose = [&](ZRDuration x, bool urgentCase) {
            const ZRDuration y2 = inDaylight(x, 2);
            if (y2.GetMinutes() <= available) {
                level = urgentCase && urgent ? 1 : 2;
                t = t + y2;
                return;
            }
            const ZRDuration y1 = inDaylight(x, 1);
            level = y1.GetMinutes() <= available ? 1 : 0;
            t = t + y1;
        };

        if (atObjective && work.GetType() == kTaskConstructBridge) {
            ZRDuration x = GetRemainingWorkDuration(false);
            // Without a work estimate the remaining duration of the objective, or of the mission
            // when there are no plan tasks, stands in, up to a day: 300 minutes stay 300, 2000
            // become 1440.
            if (x.GetMinutes() == 0) {
                uint32_t cap = kOneDay;
                if (!m_planTasks.empty())
                    cap = std::min(cap, objective->GetRemainingDuration().GetMinutes());
                else if (mission)
                    cap = std::min(cap, mission->GetRemainingDuration().GetMinutes());
                x = ZRDuration(cap);
            }
            choose(x, false);
            return;
        }
        if (atObjective) {
            level = urgent ? 1 : 2;
            return;
        }
        if (available <= 1) {
            level = 0;
            t = t + ZRDuration(available);
            return;
        }
        ZRDuration x(0);
        // A move whose mission point lies within 500 of the target needs no route: the remaining
        // work, or else the task's remaining duration, is enough.
        if (unit->GetRoutStatus() <= 1 && work.GetType() == kTaskMove && !missionPoint.IsNull() &&
            !missionPoint.IsFartherThan(target, 500)) {
            x = GetRemainingWorkDuration(true);
            if (x.GetMinutes() == 0)
                x = work.GetRemainingDuration();
        } else {
            x = GetRemainingWorkDuration(false);
            FPRouteOutput route;
            RouteThroughWaypoints request;
            request.group = group;
            request.output = &route;
            request.start = from.IsNull() ? at : from;
            request.waypoints = {target};
            request.weight = CPodFloat(1);
            request.factor = CPodFloat(1);
            if (group) {
                ComputeRouteThroughWaypoints(request);
                // With no route found, the search is repeated in mode 2 and a full day is added
                // for each crossing point on the result, so two crossings add 2880 minutes.
                if (!route.HasPoints()) {
                    request.searchMode = 2;
                    ComputeRouteThroughWaypoints(request);
                    x = x + ZRDuration(kOneDay * uint32_t(route.GetCrossingPoints().size()));
                }
            }
            if (values) {
                // The speed depends on the time window, so a first travel time sets the window,
                // cut off at the scenario's end, and the speed over that window then gives the
                // time that counts.
                const ZRDuration travel = GetRouteTravelTime(*values, 1, route);
                const ZRDateTime windowStart = now + ZRDuration(1);
                const ZRDateTime windowEnd = std::min(scheduling::ScenarioEnd(), windowStart + travel);
                const CPodFloat speed =
                    GetForceMoveSpeed(*values, CPodFloat(1), 1, work.GetFormationType(), windowStart, windowEnd);
                x = x + route.GetWeightedTravelTime(speed);
                const ZRPoint<int32_t> stop = route.GetCurrentPoint();
                if (!stop.IsNull())
                    x = x + EstimateStopTime(*values, stop);
            }
        }
        if (x.GetMinutes() == 0) {
            level = 2;
            return;
        }
        choose(x, true);
    }();

    // The next plan is asked as of t, when this work should be done. At level 0 it is not asked,
    // as nothing could lower the result; its changed flag is kept apart in local.
    if (next && level > 0) {
        bool local = false;
        level = std::min(level, next->AssessDaylightLevelFrom(local, t, seen));
    }

    if (forNow) {
        auto write = [&](ScenTask* task) {
            if (!task || task->GetRestLevel() == level)
                return;
            task->SetRestLevel(level);
            changed = true;
            task->RaiseChangeKind(3);
            task->SetVersionStamp(now, false);
        };
        write(boss);
        write(objective);
        write(mission);
        // List order matters: a depot task on a restricted day lowers level for itself, the tasks
        // after it and the return value. Level 2 over a move, a depot and a defence writes 2, 1, 1
        // and returns 1.
        for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
            ScenTask* task = entry.Get();
            if (!task || !MissionPlanDaylightIsActive(*task))
                continue;
            // A restricted supply day keeps the depot's work, and what follows
            // it, off the full daylight allowance.
            if (task->GetPlanTaskType() == kPlanTaskDepot && level > 1 && restricted)
                level = 1;
            write(task);
        }
    }
    return level;
}
