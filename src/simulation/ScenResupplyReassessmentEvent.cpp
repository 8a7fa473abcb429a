/*
 * Passes a supply check to the doctrine of the unit's current task. The event keeps only a
 * reference to its unit and looks up task and doctrine when it fires, so a unit without a task
 * lets it pass without effect.
 */
#include "simulation/ScenResupplyReassessmentEvent.h"

#include "ai/tasks/TaskDoctrine.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenResupplyReassessmentEvent, ScenEvent)

ScenResupplyReassessmentEvent::ScenResupplyReassessmentEvent() = default;

ScenResupplyReassessmentEvent::~ScenResupplyReassessmentEvent() = default;

void ScenResupplyReassessmentEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
}

void ScenResupplyReassessmentEvent::Cancel()
{
    // Keeps the event alive while it leaves the unit's list, because the base class still has to
    // cancel it afterwards.
    CPtr<ScenResupplyReassessmentEvent> self(this);
    if (ScenRealForce* force = unit.Get())
        force->RemoveEvent(this);
    ScenEvent::Cancel();
}

void ScenResupplyReassessmentEvent::Process()
{
    ScenRealForce* force = unit.Get();
    ScenTask* task = force ? force->GetCurrentTask() : nullptr;
    if (!task)
        return;
    if (TaskDoctrine* doctrine = TaskDoctrine::GetForTask(*task))
        doctrine->ReassessEmergencyResupply(*task);
}

ScenRealForce* ScenResupplyReassessmentEvent::GetUnit() const { return unit.Get(); }

void ScenResupplyReassessmentEvent::SetUnit(ScenRealForce* newUnit) { BindUnit(unit, newUnit); }
