/*
 * Runs one link of a self-renewing chain. Process hands the event to the doctrine of the unit's
 * current task or, when there is nothing to reassess yet, queues a successor itself through
 * ScheduleNext. Without a unit or a scenario it queues nothing, and the chain ends there.
 */
#include "simulation/ScenReassessTaskEvent.h"

#include "ai/tasks/TaskDoctrine.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenReassessTaskEvent, ScenEvent)

ScenReassessTaskEvent::ScenReassessTaskEvent() = default;

ScenReassessTaskEvent::~ScenReassessTaskEvent() = default;

void ScenReassessTaskEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
}

void ScenReassessTaskEvent::Cancel()
{
    // Keeps the event alive until the unit and the base class have both let go of it.
    CPtr<ScenReassessTaskEvent> self(this);
    if (ScenRealForce* force = unit.Get())
        force->RemoveEvent(this);
    ScenEvent::Cancel();
}

void ScenReassessTaskEvent::Process()
{
    const ScenScenario* scenario = ScenScenario::Get();
    ScenRealForce* force = unit.Get();
    if (!scenario || !force)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    ScenTask* task = force->GetCurrentTask();
    if (!task) {
        ScheduleNext(now + ZRDuration(1));
        return;
    }
    if (now == scenario->GetEndTime()) {
        ScheduleNext(scenario->GetEndTime() + ZRDuration(1));
        return;
    }
    const TaskDoctrine* doctrine =
        now < task->GetStartTime() ? nullptr : TaskDoctrine::GetForUnitTaskType(task->GetType(), force->GetEstabForce());
    if (!doctrine) {
        // Before the task starts, and for a task type that no doctrine carries
        // out, the chain only waits its interval.
        const ZRDuration interval = TaskDoctrine::GetReassessmentInterval(force, kIntervalCause);
        // With now at 100 and an interval of 30, the successor is due at 129.
        ScheduleNext(now + interval - ZRDuration(1));
        return;
    }
    // On this path Process queues no successor; the event is passed on so that the doctrine can
    // call ScheduleNext.
    doctrine->ReassessTask(this);
}

ScenRealForce* ScenReassessTaskEvent::GetUnit() const { return unit.Get(); }

void ScenReassessTaskEvent::SetUnit(ScenRealForce* newUnit)
{
    BindUnit(unit, newUnit);
}

// The successor gets its unit and time before it is queued. Without a current scenario it is still
// created and returned, but not queued.
ScenReassessTaskEvent* ScenReassessTaskEvent::ScheduleNext(const ZRDateTime& time)
{
    ScenRealForce* force = unit.Get();
    if (!force || !force->GetDatabase())
        return nullptr;
    auto* next = static_cast<ScenReassessTaskEvent*>(StaticClass().Create());
    force->GetDatabase()->Add(next);
    next->SetUnit(force);
    next->SetTime(time);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(next);
    return next;
}
