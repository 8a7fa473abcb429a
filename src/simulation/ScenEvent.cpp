/*
 * Gives scheduled events their shared behaviour: storing the due time, leaving or changing place
 * in the scenario's list, and moving between the event lists of units. The time and the unit
 * references decide where an event is listed, so the methods here take it off the old list before
 * they change either, then enter it again.
 */
#include "simulation/ScenEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenEvent, CPodPersistent)

ScenEvent::ScenEvent() = default;

ScenEvent::~ScenEvent() = default;

void ScenEvent::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    // Only the time is stored; the being-processed flag is not part of the archive.
    archive.TransferObject(time);
}

void ScenEvent::Cancel()
{
    // The list and the database may hold the last references: keep this alive
    // until both are done with it.
    CPtr<ScenEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->RemoveEvent(this);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenEvent::Reschedule(const ZRDateTime& newTime)
{
    // Removal comes before SetTime so that the event is not listed under a time it no longer has.
    // Without a scenario only the time changes.
    ScenScenario* scenario = ScenScenario::Get();
    if (scenario)
        scenario->RemoveEvent(this);
    SetTime(newTime);
    if (scenario)
        scenario->ScheduleEvent(this);
}

void ScenEvent::BindUnit(CPodIDPtr<ScenRealForce>& reference, ScenRealForce* unit)
{
    // The old unit must be read before Set overwrites the reference. A null unit simply unbinds
    // the event.
    if (ScenRealForce* old = reference.Get())
        old->RemoveEvent(this);
    reference.Set(unit);
    if (unit)
        unit->AddEvent(this);
    SetChanged();
}

void ScenEvent::SetTime(const ZRDateTime& newTime)
{
    time = newTime;
    SetChanged();
}

CPodFloat ScenEvent::GetOrderingValue() const
{
    // Id 125 gives 5 / 60; ids 60 apart, such as 5 and 65, share a value.
    return CPodFloat(GetObjectID() % 60) / CPodFloat(60);
}

const char* ScenEvent::GetTypeName(int typeCode)
{
    // Indexed by ScenEventTypeCode, so the order must match the enum. Too few names would still
    // compile and leave null pointers at the end.
    static const char* const kNames[kTypeNameCount] = {
        "Anti Air",
        "Air Raid",
        "Arty Request",
        "Bombard",
        "CAS Arrival",
        "Defend",
        "Daily Supply",
        "Fire",
        "Resupply Request",
        "Move",
        "Off Map Interdiction Arrival",
        "On Map Interdiction Arrival",
        "Send Sit Rep",
        "Strike",
        "Supply Transport",
        "Weather",
        "Crossing",
        "Supply Arrival",
        "Resupply Reassessment",
        "Rest",
        "Reorganise",
        "Retreat",
        "Rout",
        "Abandon Mission",
        "Reassess Mission",
        "Restart Mission",
        "Reassess Task",
        "Receive Orders",
        "Assess Attack Option",
        "Daily Air",
        "Reinforcement",
        "Withdrawal",
        "Change Facing",
        "Change Formation",
        "Rout Recovery",
        "Process Orders",
        "Supply Schedule",
        "Resupply Determination",
        "Respond to Blown Crossing",
        "Respond to Constructed Crossing",
        "Non Event",
        "Replan All",
        "Complete Mission",
    };
    if (typeCode < 0 || typeCode >= kTypeNameCount)
        return "";
    return kNames[typeCode];
}
