/*
 * Holds the forces that arrive during a game and turns them into arrival events when it starts.
 * Each ScenReinforcement ties one force to a place, an arrival type and a time window, and its
 * Schedule either writes the force off or queues an event for it. ScenReinforcementSchedule keeps
 * these records in order, together with a list of supply entry points. ScheduleArrivals has to run
 * before PlaceArrivalsDueAt, which works on the events that the former has created.
 */
#include "simulation/ScenReinforcement.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcementEvent.h"

POD_IMPLEMENT_CLASS(ScenReinforcement, CPodPersistent)
POD_IMPLEMENT_CLASS(ScenReinforcementSchedule, CPodPersistent)

// A new record's window is the whole scenario.
ScenReinforcement::ScenReinforcement()
{
    // Without a current scenario both ends of the window stay at time 0.
    if (const ScenScenario* scenario = ScenScenario::Get()) {
        m_earliestTime = scenario->GetStartTime();
        m_latestTime = scenario->GetEndTime();
    }
}

ScenReinforcement::~ScenReinforcement() = default;

void ScenReinforcement::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_force);
    archive.TransferObject(m_location);
    archive.TransferAsByte(m_arrivalType);
    archive.TransferObject(m_earliestTime);
    archive.TransferObject(m_latestTime);
    archive.TransferObject(m_event);
    // Data below version 73 has no strengths; loading it leaves both at the values they already
    // had.
    if (archive.GetVersion() >= 73) {
        archive.Transfer(m_minimumStrength);
        archive.Transfer(m_maximumStrength);
    }
}

void ScenReinforcement::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenReinforcement::GetForce() const
{
    return m_force.Get();
}

bool ScenReinforcement::IsForce(const ScenRealForce* force) const
{
    // The cast only fits the reference's comparison, which takes a non-const pointer; the force is
    // not modified.
    return m_force == const_cast<ScenRealForce*>(force);
}

void ScenReinforcement::SetForce(ScenRealForce* force)
{
    m_force.Set(force);
    SetChanged();
}

void ScenReinforcement::SetLocation(const ZRPoint<int32_t>& location)
{
    m_location = location;
    SetChanged();
}

void ScenReinforcement::SetArrivalType(int32_t arrivalType)
{
    m_arrivalType = arrivalType;
    SetChanged();
}

void ScenReinforcement::SetEarliestTime(const ZRDateTime& time)
{
    m_earliestTime = time;
    SetChanged();
}

void ScenReinforcement::SetLatestTime(const ZRDateTime& time)
{
    m_latestTime = time;
    SetChanged();
}

void ScenReinforcement::SetMinimumStrength(CPodFloat strength)
{
    m_minimumStrength = strength;
    SetChanged();
}

void ScenReinforcement::SetMaximumStrength(CPodFloat strength)
{
    m_maximumStrength = strength;
    SetChanged();
}

ScenReinforcementEvent* ScenReinforcement::GetEvent() const
{
    return m_event.Get();
}

void ScenReinforcement::ClearEvent()
{
    m_event.Set(nullptr);
}

namespace {

// Passed to ScenForceGroup::Apply to put each visited force on the same point. Nodes that come
// without a force are passed over.
class MoveToArrivalFunction : public ForceGroupProcessFunction {
public:
    explicit MoveToArrivalFunction(const ZRPoint<int32_t>& location) : m_location(location) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (force)
            force->SetLocation(m_location);
        return false;
    }

private:
    ZRPoint<int32_t> m_location;
};

} // namespace

void ScenReinforcement::Schedule()
{
    // A no-show returns before any event is made, so PlaceArrivalsDueAt has nothing to place for
    // it. The group serves only for the SetRootForceAndStatus call and is added to no database
    // here.
    if (m_arrivalType == kNoShow) {
        CPtr<ScenForceGroup> written(new ScenForceGroup());
        written->SetRootForceAndStatus(1, GetForce());
        return;
    }
    CPodDatabase* database = GetDatabase();
    // The event has to live in the record's own database, so a record outside one cannot be
    // scheduled.
    if (!database)
        return;
    CPtr<ScenReinforcementEvent> event(new ScenReinforcementEvent());
    database->Add(event.Get());
    // Initialise must come before queueing, as it is the only step here that can give the event
    // its time.
    event->Initialise(this);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event.Get());
    // PlaceArrivalsDueAt finds the event through this reference.
    m_event.Set(event.Get());
    SetChanged();
    // The group is asked for only after Initialise has seen the record. Its forces move to the
    // arrival location now, not when the event falls due.
    if (ScenForceGroup* group = event->GetForceGroup()) {
        MoveToArrivalFunction move(m_location);
        group->Apply(move);
    }
}

ScenReinforcementSchedule::ScenReinforcementSchedule() = default;

ScenReinforcementSchedule::~ScenReinforcementSchedule() = default;

void ScenReinforcementSchedule::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(m_name);
    archive.TransferAsByte(m_favour);
    archive.TransferObject(m_reinforcements);
    // Older files have no list; the post-load step builds it.
    if (archive.GetVersion() >= 86)
        archive.TransferObject(m_entryPoints);
}

void ScenReinforcementSchedule::RepairOldEntryPoints(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    // Data of version 85 is repaired, data of version 86 is left alone.
    if (dataVersion >= 86)
        return;
    // The schedules are collected first and held by CPtr, so none is changed while the class
    // iterator is still running.
    std::vector<CPtr<ScenReinforcementSchedule>> schedules;
    for (CPodClassIterator<ScenReinforcementSchedule> it(database); !it.AtEnd(); it.Next())
        if (ScenReinforcementSchedule* schedule = it.Current())
            schedules.emplace_back(schedule);
    for (const CPtr<ScenReinforcementSchedule>& schedule : schedules) {
        // Skipping schedules that already have entry points keeps a repeated run from listing the
        // same points twice.
        if (schedule->m_reinforcements.empty() || !schedule->m_entryPoints.empty())
            continue;
        // Only the front record decides. If it is gone, has no force, or its force has no side,
        // the entry-point list stays empty even when later records could name a side.
        ScenReinforcement* first = schedule->m_reinforcements.front().Get();
        ScenRealForce* force = first ? first->GetForce() : nullptr;
        ScenSide* side = force ? force->GetSide() : nullptr;
        if (!side)
            continue;
        for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : side->GetSupplyEntryPoints())
            if (ScenSupplyEntryPoint* entryPoint = entry.Get())
                schedule->AddEntryPoint(entryPoint);
    }
}

void ScenReinforcementSchedule::Delete()
{
    // Keeps the schedule alive until Remove has returned.
    CPtr<ScenReinforcementSchedule> keep(this);
    // The loop runs over a copy, so it stays valid even if deleting a record changes
    // m_reinforcements.
    const ReinforcementList reinforcements = m_reinforcements;
    for (const CPodIDPtr<ScenReinforcement>& entry : reinforcements)
        if (ScenReinforcement* reinforcement = entry.Get())
            reinforcement->Delete();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenReinforcementSchedule::SetName(const char* name)
{
    // A null name becomes an empty one, because std::string must not be assigned a null pointer.
    m_name = name ? name : "";
    SetChanged();
}

// Appends what it is given, without checking for null or for a record already listed. Position
// matters: ScheduleArrivals works in list order, and RepairOldEntryPoints looks at the front
// record.
void ScenReinforcementSchedule::AddReinforcement(ScenReinforcement* reinforcement)
{
    CPodIDPtr<ScenReinforcement> entry;
    entry.Set(reinforcement);
    m_reinforcements.push_back(entry);
    SetChanged();
}

void ScenReinforcementSchedule::RemoveReinforcement(ScenReinforcement* reinforcement)
{
    for (auto it = m_reinforcements.begin(); it != m_reinforcements.end(); ++it) {
        if (*it == reinforcement) {
            // One call removes one entry. The loop must end here, since erase invalidates its
            // iterator.
            m_reinforcements.erase(it);
            break;
        }
    }
    SetChanged();
}

bool ScenReinforcementSchedule::IsReinforcement(const ScenRealForce* force) const
{
    for (const CPodIDPtr<ScenReinforcement>& entry : m_reinforcements) {
        ScenReinforcement* reinforcement = entry.Get();
        // A no-show for the force does not end the search, as a later record may still bring the
        // same force in.
        if (reinforcement && reinforcement->GetArrivalType() != ScenReinforcement::kNoShow &&
            reinforcement->IsForce(force))
            return true;
    }
    return false;
}

bool ScenReinforcementSchedule::HasArrivalAtStart() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return false;
    const ZRDateTime start = scenario->GetStartTime();
    for (const CPodIDPtr<ScenReinforcement>& entry : m_reinforcements) {
        const ScenReinforcement* reinforcement = entry.Get();
        // Both ends must equal the start. With a start of 100, a window from 100 to 100 counts,
        // but one from 100 to 130 does not.
        if (reinforcement && reinforcement->GetArrivalType() != ScenReinforcement::kNoShow &&
            reinforcement->GetEarliestTime() == start && reinforcement->GetLatestTime() == start)
            return true;
    }
    return false;
}

void ScenReinforcementSchedule::ReportMissingArrivalLocations(const std::string& prefix,
                                                              std::vector<std::string>& errors) const
{
    std::string message;
    for (const CPodIDPtr<ScenReinforcement>& entry : m_reinforcements) {
        const ScenReinforcement* reinforcement = entry.Get();
        if (!reinforcement || !reinforcement->GetLocation().IsNull() ||
            reinforcement->GetArrivalType() == ScenReinforcement::kNoShow)
            continue;
        // An empty message doubles as the sign that nothing has been found yet: the first unit
        // writes the heading, later ones only a comma. Units A and B end the text with "A, B".
        if (message.empty())
            message = prefix + ": In reinforcement schedule '" + m_name +
                      "', the following unit(s) have no arrival location: ";
        else
            message += ", ";
        const ScenRealForce* force = reinforcement->GetForce();
        // A record without a force still takes its place in the list, with an empty name.
        message += force ? force->GetName() : "";
    }
    if (!message.empty())
        errors.push_back(message);
}

void ScenReinforcementSchedule::ScheduleArrivals()
{
    CPtr<ScenReinforcementSchedule> keep(this);
    const ReinforcementList reinforcements = m_reinforcements;
    // This pass finishes before the first record is scheduled, so Schedule runs with the later
    // forces of the list already marked as reinforcements. No-shows are marked too and then
    // written off in the second pass.
    for (const CPodIDPtr<ScenReinforcement>& entry : reinforcements)
        if (ScenReinforcement* reinforcement = entry.Get())
            if (ScenRealForce* force = reinforcement->GetForce())
                force->SetStatus(ScenBaseForce::kStatusReinforcement);
    for (const CPodIDPtr<ScenReinforcement>& entry : reinforcements)
        if (ScenReinforcement* reinforcement = entry.Get())
            reinforcement->Schedule();
}

void ScenReinforcementSchedule::PlaceArrivalsDueAt(const ZRDateTime& startTime)
{
    CPtr<ScenReinforcementSchedule> keep(this);
    const ReinforcementList reinforcements = m_reinforcements;
    for (const CPodIDPtr<ScenReinforcement>& entry : reinforcements) {
        ScenReinforcement* reinforcement = entry.Get();
        // Holds the event through the steps below, in which the record drops its reference and the
        // event is cancelled.
        CPtr<ScenReinforcementEvent> event(reinforcement ? reinforcement->GetEvent() : nullptr);
        // The test for a null event also covers a null record, which yields a null event above;
        // the later conditions can therefore use reinforcement without a check of their own.
        if (!event || event->GetTime() != startTime ||
            reinforcement->GetArrivalType() == ScenReinforcement::kNoShow)
            continue;
        // The units are placed while the event is still intact. Only then does the record forget
        // it and the event get cancelled, as its arrival has been carried out.
        event->PlaceUnits();
        reinforcement->ClearEvent();
        event->Cancel();
    }
}

void ScenReinforcementSchedule::SetFavour(int32_t favour)
{
    m_favour = favour;
    SetChanged();
}

bool ScenReinforcementSchedule::HasEntryPoint(const ScenSupplyEntryPoint* entryPoint) const
{
    // Compares the references themselves and calls Get on none of them.
    for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : m_entryPoints)
        if (entry == const_cast<ScenSupplyEntryPoint*>(entryPoint))
            return true;
    return false;
}

// HasEntryPoint is not consulted, so adding a point that is already listed gives it a second
// entry.
void ScenReinforcementSchedule::AddEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    CPodIDPtr<ScenSupplyEntryPoint> entry;
    entry.Set(entryPoint);
    m_entryPoints.push_back(entry);
    SetChanged();
}

void ScenReinforcementSchedule::RemoveEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    for (auto it = m_entryPoints.begin(); it != m_entryPoints.end(); ++it) {
        if (*it == entryPoint) {
            // A point listed twice needs two calls to disappear. The schedule is marked changed
            // below even when no entry matched.
            m_entryPoints.erase(it);
            break;
        }
    }
    SetChanged();
}
