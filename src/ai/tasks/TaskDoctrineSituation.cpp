// The unit's own condition at a reassessment, checked in a fixed order.
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/DelayReassessment.h"
#include "ai/tasks/PressureReassessment.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

using namespace taskprocedures;

// Runs a chain of checks on a unit's own state, where the first result other than carry-on ends
// the chain and goes back to the caller. Fuel comes first, then delay or enemy pressure, night
// halt, rest, cohesion, bunkering down, the firebase check and finally turning to face a threat.
// The plan's objective and mission tasks decide which of these checks apply.
constexpr int kBunkerDownProcedure = 15;
constexpr int kActionFallingBack = 19;

// A null task gives false, so a unit without a mission task is treated like one that is not
// attacking.
bool DoctrineSituationIsAttackOrProbe(const ScenTask* task)
{
    return task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe);
}

// A Defend whose location the enemy holds and no friend does: the unit
// bunkers down there once its procedure is due.
bool BunkersDownOnEmptyDefend(ScenTask& task, const ScenTask* mission, const ZRDateTime& now)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit || !mission || mission->GetType() != kTaskDefend || !IsDue(*unit, kBunkerDownProcedure, now))
        return false;
    const ScenSide* side = unit->GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel)
        return false;
    const GridLoc cell(task.GetLocation());
    if (intel->GetEnemyStrengthAt(cell) == 0 || intel->GetFriendlyStrengthAt(cell) != 0)
        return false;
    // Stamped only once every test has passed, so a failed test leaves the procedure's record
    // untouched.
    Stamp(*unit, kBunkerDownProcedure, now);
    RecordActivity(*unit, kActivityBunkeringDown, now);
    return true;
}

} // namespace

int TaskDoctrine::ReassessSituation(ScenTask& task, int& reason) const
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return kReassessCarryOn;
    const ZRDateTime now = Now();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;

    if (const int r = ReassessFuel(task, reason); r != kReassessCarryOn)
        return r;
    // Placed after the fuel check, so even a static or resting unit is still tested for fuel, but
    // for nothing further down.
    if (unit->IsStatic() || unit->IsResting(false) || unit->IsRefueling() || unit->IsReorging(true))
        return kReassessCarryOn;

    // A delay objective replaces both pressure tests, unless the mission is an attack or probe.
    if (objective && objective->GetType() == kTaskDelay && !DoctrineSituationIsAttackOrProbe(mission)) {
        const int r = DelayReassessment::Reassess(task, reason);
        // Abandoning is returned as it is; any other result that ends the check is also logged and
        // reported as falling back.
        if (r != kReassessCarryOn && r != kReassessAbandon) {
            AddAction(*unit, kActionFallingBack, now);
            ScenReport::ReportFallingBack(unit);
        }
        if (r != kReassessCarryOn)
            return r;
    } else {
        ScenMissionPlan* planOut = nullptr;
        if (const int r = PressureReassessment::ContactTest(task, planOut, reason); r != kReassessCarryOn)
            return r;
        planOut = nullptr;
        if (const int r = PressureReassessment::GroupTest(task, planOut); r != kReassessCarryOn)
            return r;
    }

    if (const int r = PlanNightHalt(task, nullptr, 2, 1); r != kReassessCarryOn)
        return r;
    if (const int r = ReassessRest(task, reason); r != kReassessCarryOn)
        return r;
    // An attacking or probing unit is not stopped for poor cohesion.
    if (!DoctrineSituationIsAttackOrProbe(mission))
        if (const int r = ReassessCohesion(task, reason); r != kReassessCarryOn)
            return r;
    if (BunkersDownOnEmptyDefend(task, mission, now))
        return kReassessMissionRescheduled;
    if (const int r = FirebaseReassessment::Reassess(task); r != kReassessCarryOn)
        return r;
    return ReorientToThreat(task, true);
}
