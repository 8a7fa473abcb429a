// Firebase phases kept in range and in step with the mission they support.
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/DelayReassessment.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using namespace taskprocedures;

constexpr int kFirebaseProcedure = 10;
constexpr int kFirebaseReassessmentChangeLevel = 7;

// Records the action in three places under one moment: the Firebase procedure that Reassess asks
// IsDue about, the general change stamp, and the unit's activity record.
void MarkFirebaseActioned(const ScenRealForce& unit, const ZRDateTime& now)
{
    Stamp(unit, kFirebaseProcedure, now);
    Stamp(unit, kChangeStamp, now);
    taskprocedures::RecordActivity(unit, kFirebaseProcedure, now);
}

} // namespace

int FirebaseReassessment::Reassess(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ZRDateTime now = Now();
    // These gates and the ones down to the in-situ test change nothing in the plan, so a return
    // from any of them leaves every Firebase phase as it stood.
    if (!unit || !plan || unit->IsResting() || unit->IsReorging() ||
        !taskprocedures::IsDue(*unit, kFirebaseProcedure, now) || !task.GetBasing())
        return 0;
    ScenForceGroup* total = plan->GetTotalForceGroup();
    const ForceGroupValues* totalValues = total ? total->GetValues() : nullptr;
    // The loop further down handles only Firebase phases of other units, so a force of one unit
    // has nothing to reassess.
    if (!totalValues || totalValues->unitCount == 1)
        return 0;
    ScenTask* mission = plan->GetMissionTask();
    ScenTask* objective = plan->GetObjectiveTask();
    if (!mission || !objective)
        return 0;
    Point exitPoint;
    int32_t exitRadius = 0;
    if (unit->FindExitObjective(exitPoint, exitRadius, plan, mission))
        return 0;
    Point attackPoint = Point::Null();
    bool pending = false;
    const bool attackObjective = unit->FindAttackObjective(attackPoint, pending, plan, mission, false, false);
    if (!plan->GetBossTask() || task.GetFormationType() == kFormationInSitu)
        return 0;

    // A Move mission whose objective is a task of another type takes the objective's axis. With a
    // Move mission and an Attack objective the attack's bearing counts, while a Move towards a
    // Move keeps the mission's own.
    const CPodFloat axis = mission->GetType() == kTaskMove && mission->GetType() != objective->GetType()
                               ? GetTaskAxisBearing(*objective)
                               : GetTaskAxisBearing(*mission);
    // The mission's location is the fallback. A delay or withdrawal looks to the first point of
    // the objective's route instead, and because of the else it does not consider the attack point
    // even when one was found.
    Point reference = mission->GetLocation();
    if (mission->GetType() == kTaskDelay || mission->GetType() == kTaskWithdraw) {
        if (objective->HasRoute() && objective->GetRoute().GetRouteOutput().HasPoints())
            reference = objective->GetRoute().GetRouteOutput().GetPoints().front();
    } else if (attackObjective && !attackPoint.IsNull()) {
        reference = attackPoint;
    }
    std::vector<Point> targets;
    // An attacking task or mission has the single reference point as its target; otherwise the
    // targets are collected from the plan and the reference goes unused.
    if (objective->GetAttacks() || mission->GetAttacks())
        targets.push_back(reference);
    else
        CollectFirebaseTargets(targets, plan, true);

    int outcome = 0;
    // Once the assault on an attack objective is underway the Firebases stay where they are. The
    // fire support review after this block still runs.
    if (!(attackObjective && plan->IsAssaultUnderway())) {
        std::vector<ScenTask*> firebases;
        for (const auto& entry : plan->GetPlanTasks()) {
            ScenTask* t = entry.Get();
            // Both the force and its group are checked here because the loop below dereferences
            // them without a further test.
            if (t && t->GetStatus() == kTaskCurrent && t->GetPlanTaskType() == kPlanTaskFirebase &&
                t->GetForce() != unit && t->GetForce() && t->GetForceGroup())
                firebases.push_back(t);
        }
        for (ScenTask* firebase : firebases) {
            int32_t standOff = 0;
            int32_t range = 0;
            bool urgent = false;
            ZRDuration allowed;
            if (!AssessFirebaseNeed(*firebase->GetForceGroup(), *firebase, targets, attackObjective, axis, standOff,
                                    range, urgent, allowed))
                continue;
            // The site is sought with 500 less than the assessed range, so a range of 4000 is
            // passed on as 3500. A null answer leaves that Firebase at its old location and
            // unmarked.
            const Point site = ChooseFirebaseLocation(plan, *firebase->GetForce(), targets, standOff, range - 500,
                                                      axis, urgent, allowed, attackObjective);
            if (site.IsNull())
                continue;
            firebase->SetLocation(site);
            MarkChanged(*firebase, kFirebaseReassessmentChangeLevel, now);
            // The action is booked on the unit being reassessed, not on the Firebase's own unit,
            // since its procedure is the one tested at the top.
            MarkFirebaseActioned(*unit, now);
            outcome = 4;
        }
    }

    ScenForceGroup* core = plan->GetCoreForceGroup();
    // The estab's record flag has no owner yet and reads as clear.
    const bool recordFlag = false;
    if (mission->GetType() == kTaskMove && !recordFlag && core && !core->IsSingleForce() &&
        objective->GetPlanTaskType() != kPlanTaskReserve) {
        std::vector<ScenRealForce*> detached;
        // The planner reports through the detached list. When it stays empty the outcome of the
        // loop above stands; otherwise 5 replaces it, even if Firebases were also moved.
        PlanFirebases(plan, task.GetForceGroup(), &task, &detached);
        if (!detached.empty()) {
            MarkFirebaseActioned(*unit, now);
            outcome = 5;
        }
    }
    return outcome;
}
