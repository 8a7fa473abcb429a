/*
 * Ends a unit's rout and gets it working on its task again. Process closes the recovery in the
 * plan scheduling, discards the task's old route, and for some task types builds a new one and
 * checks its exposure. It finishes in one of two ways: the unit re-plans, or its reassessment
 * event is moved to a chosen time.
 */
#include "simulation/ScenRoutRecoveryEvent.h"

#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReassessTaskEvent.h"

POD_IMPLEMENT_CLASS(ScenRoutRecoveryEvent, ScenEvent)

ScenRoutRecoveryEvent::ScenRoutRecoveryEvent() = default;

ScenRoutRecoveryEvent::~ScenRoutRecoveryEvent() = default;

void ScenRoutRecoveryEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
}

void ScenRoutRecoveryEvent::Cancel()
{
    // Holds the event while the unit's list drops it, so that the base class can finish the
    // cancelling.
    CPtr<ScenRoutRecoveryEvent> self(this);
    if (ScenRealForce* force = unit.Get())
        force->RemoveEvent(this);
    ScenEvent::Cancel();
}

void ScenRoutRecoveryEvent::Process()
{
    ScenRealForce* force = unit.Get();
    ScenScenario* scenario = ScenScenario::Get();
    // The unit may have recovered or left since the event was scheduled; a rout status of 1 or
    // less needs no recovery.
    if (!force || !scenario || force->GetRoutStatus() <= 1)
        return;
    ScenPlanScheduling* scheduling = force->GetPlanScheduling();
    if (scheduling)
        scheduling->EndRoutRecovery();
    ScenTask* task = force->GetCurrentTask();
    const ZRDateTime now = scenario->GetCurrentTime();
    // A static unit has no route to repair, so it re-plans at once and skips the rest.
    if (force->IsStatic()) {
        if (scheduling)
            scheduling->Replan(0, 1, false);
        return;
    }

    // Reassessment is due immediately unless a failed re-plan below puts it off.
    ZRDateTime next = now;
    // Without a task there is no route to mend and nothing to re-plan for:
    // the unit only reassesses at once.
    if (task) {
        // The old route is dropped before the end time is tested, so even a task that ends at this
        // minute loses it.
        task->ClearRoute();
        if (task->GetEndTime() == now)
            return;
        bool replan = false;
        const int type = force->GetCurrentTaskType();
        const ZRPoint<int32_t> here = force->GetLocation();
        const ZRPoint<int32_t> objective = task->GetLocation();
        if ((type == kTaskDefend || type == kTaskExit || type == kTaskSecure || type == kTaskMove) &&
            here != objective) {
            // In the written order: the threat distance, which draws, is
            // asked only of a weakened unit near its position.
            const ScenVisibleThreats* threats = force->GetVisibleThreats();
            // The objective becomes the unit's own position only if it is below acceptable
            // strength, within 500 of the objective and has a threat nearer than 2000.
            if (task->IsBelowAcceptableStrength() && here.IsWithin(objective, 500) && threats &&
                threats->GetNearestActiveDistance(false) < 2000) {
                // A weakened unit under threat holds where it stands.
                task->SetLocation(here);
                // The objective has just moved, so a route to the old one must not survive.
                task->ClearRoute();
            }
            ScenRoute& route = task->GetRoute();
            // A route is built only with enough fuel, and only if there is none or its last point
            // is not the task's location. The location is read again here because it may have
            // changed above.
            if (!force->IsFuelBelow(CPodFloat(1)) &&
                (!route.HasRoute() || route.GetRouteOutput().GetPoints().back() != task->GetLocation())) {
                route.Rebuild(CPodFloat(1), 0);
                if (route.GetStatus() == 0)
                    replan = TaskDoctrine::ReassessExposure(*task, 20, true) != 0;
            }
        }
        if (replan && scheduling) {
            // A nonzero result means the new plan takes over and no reassessment is set from here.
            if (scheduling->Replan(0, 1, false) != 0)
                return;
            // One minute short of the normal interval: with an interval of 30 minutes the unit
            // reassesses at now plus 29.
            next = now + TaskDoctrine::GetReassessmentInterval(force, 1) - ZRDuration(1);
        }
    }
    // Before the clock passes the start no reassessment may be made.
    if (ScenReassessTaskEvent* reassess = force->EnsureReassessTaskEvent())
        reassess->Reschedule(next);
}

ScenRealForce* ScenRoutRecoveryEvent::GetUnit() const { return unit.Get(); }

void ScenRoutRecoveryEvent::SetUnit(ScenRealForce* newUnit) { BindUnit(unit, newUnit); }
