/*
 * Makes the force at the head of a side rebuild its plan when its procedure says that is due.
 * Create binds the unit and time before scheduling the event, and Process checks everything again
 * when the event falls due, because the unit may have lost its place meanwhile.
 */
#include "simulation/ScenReplanAllEvent.h"

#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

POD_IMPLEMENT_CLASS(ScenReplanAllEvent, ScenEvent)

ScenReplanAllEvent::ScenReplanAllEvent() = default;

ScenReplanAllEvent::~ScenReplanAllEvent() = default;

ScenReplanAllEvent* ScenReplanAllEvent::Create(ScenRealForce* unit, const ZRDateTime& time)
{
    if (!unit || !unit->GetDatabase())
        return nullptr;
    auto* event = static_cast<ScenReplanAllEvent*>(StaticClass().Create());
    unit->GetDatabase()->Add(event);
    event->SetUnit(unit);
    event->SetTime(time);
    // Without a scenario the event is still returned, bound but not scheduled.
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    return event;
}

void ScenReplanAllEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
}

void ScenReplanAllEvent::Cancel()
{
    // RemoveEvent may drop the unit's reference to this event; self keeps it alive for the base
    // class call.
    CPtr<ScenReplanAllEvent> self(this);
    if (ScenRealForce* force = unit.Get())
        force->RemoveEvent(this);
    ScenEvent::Cancel();
}

void ScenReplanAllEvent::Process()
{
    ScenRealForce* force = unit.Get();
    if (!force || !force->IsOnMap())
        return;
    const ScenSide* side = force->GetSide();
    // A unit that no longer heads its side does nothing.
    if (!side || side->GetOnMapRootForce() != force || !force->GetCurrentTask())
        return;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    if (now == scenario->GetEndTime())
        return;
    SOPLastActionedTimes* procedures = force->GetSOPTimes();
    ScenPlanScheduling* scheduling = force->GetPlanScheduling();
    if (!procedures || !scheduling || !procedures->IsDue(kReplanProcedure, now, true))
        return;
    scheduling->RebuildPlan(2, nullptr);
    // Recorded only after the rebuild, so the early returns above do not use up the procedure's
    // interval.
    procedures->SetActioned(kReplanProcedure, now, ZRDuration(0));
    scheduling->Replan(0, 1, false);
}

ScenRealForce* ScenReplanAllEvent::GetUnit() const { return unit.Get(); }

void ScenReplanAllEvent::SetUnit(ScenRealForce* newUnit)
{
    BindUnit(unit, newUnit);
}
