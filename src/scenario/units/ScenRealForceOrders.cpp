// The questions that the model asks of a unit's event list: its pending
// reassessment, facing and formation changes, orders, re-plans and resupply
// requests, whether pending orders are newer than its plans, and the
// cancellation of its resupply requests and of a mission's abandon events.
#include "scenario/units/ScenRealForce.h"

#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReplanAllEvent.h"
#include "simulation/ScenResupplyRequestEvent.h"

namespace {

// Passing this to OrdersFor also switches off its issuer test, so a caller that cares about the
// sender has to compare it itself.
const ZRDateTime kAnyTime(0);

// An orders event for the unit that matches the time and issuer, minute 0
// matching any.
const ScenReceiveOrdersEvent* OrdersFor(const ScenEvent* event, const ScenRealForce* unit, const ZRDateTime& time,
                                        const ScenRealForce* issuer)
{
    const auto* orders = dynamic_cast<const ScenReceiveOrdersEvent*>(event);
    if (!orders || orders->GetReceiver() != unit)
        return nullptr;
    // The sender is compared only together with a time. With time 0 and issuer A, orders sent by B
    // still match; with time 500 and issuer A, both the time and the sender have to agree.
    if (time != kAnyTime && (orders->GetTime() != time || orders->GetSender() != issuer))
        return nullptr;
    return orders;
}

// Returns the match nearest the head of the list, going by the type code alone. Entries that yield
// null are stepped over.
ScenEvent* FirstOfType(const ScenRealForce::EventList& events, int typeCode)
{
    for (const CPodIDPtr<ScenEvent>& entry : events) {
        ScenEvent* event = entry.Get();
        if (event && event->GetTypeCode() == typeCode)
            return event;
    }
    return nullptr;
}

// Cancels the entry at index, and takes it off the list when its Cancel left it
// there, so that a walk over the list always moves on.
void CancelAt(ScenRealForce::EventList& events, size_t index)
{
    // A copy, not a reference: Cancel may take the entry off the list, and a reference into the
    // list would then name the following event. The entry must yield an event, which both callers
    // test first.
    const CPodIDPtr<ScenEvent> entry = events[index];
    const size_t before = events.size();
    entry->Cancel();
    // Only an entry that is still in place is erased, or its neighbour would be lost. With A, B, C
    // and index 1, a Cancel that removes B leaves two entries and C stays; if B remains, the size
    // is still three and B is erased here.
    if (events.size() == before && index < events.size() && events[index] == entry)
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace

// Goes by the sender alone; the receiver and the time are not compared. Without a side or a root
// force on the map the answer is false, so orders with no sender cannot match a missing root.
bool ScenRealForce::HasOrdersFromTop() const
{
    const ScenSide* side = GetSide();
    const ScenRealForce* top = side ? side->GetOnMapRootForce() : nullptr;
    if (!top)
        return false;
    for (const CPodIDPtr<ScenEvent>& entry : m_events) {
        const auto* orders = dynamic_cast<const ScenReceiveOrdersEvent*>(entry.Get());
        if (orders && orders->GetSender() == top)
            return true;
    }
    return false;
}

ScenReassessTaskEvent* ScenRealForce::AsReassessTaskEvent(ScenEvent* event)
{
    if (event && event->GetTypeCode() == 26)
        return dynamic_cast<ScenReassessTaskEvent*>(event);
    return nullptr;
}

// Searches from the end, so the last reassessment on the list is the one returned. The index
// found, or kNoEvent, is remembered with the list's revision and answers later calls until that
// revision changes.
ScenReassessTaskEvent* ScenRealForce::FindReassessTaskEvent() const
{
    if (m_reassessRevision == m_events.GetRevision()) {
        if (m_reassessIndex == kNoEvent)
            return nullptr;
        // The remembered index is tested again for its bound, its event and its type. If any of
        // these fails, the full search below runs.
        if (m_reassessIndex < m_events.size())
            if (ScenReassessTaskEvent* reassess = AsReassessTaskEvent(m_events[m_reassessIndex].Get()))
                return reassess;
    }
    // Stays true while the entries passed so far all yield an event. A result reached past a null
    // entry is returned but not remembered, so the next call searches again. For the list
    // (reassessment, null) nothing is stored; for (null, reassessment) index 1 is.
    bool settled = true;
    for (size_t index = m_events.size(); index-- > 0;) {
        ScenEvent* event = m_events[index].Get();
        if (ScenReassessTaskEvent* reassess = AsReassessTaskEvent(event)) {
            if (settled) {
                m_reassessRevision = m_events.GetRevision();
                m_reassessIndex = index;
            }
            return reassess;
        }
        settled = settled && event;
    }
    if (settled) {
        m_reassessRevision = m_events.GetRevision();
        m_reassessIndex = kNoEvent;
    }
    return nullptr;
}

// Gives back the unit's reassessment if it has one, otherwise makes and schedules one for
// ZRDuration(1) after the current time. Callers must expect null: there may be no scenario or
// database, and none is made while the clock still stands at the start time.
ScenReassessTaskEvent* ScenRealForce::EnsureReassessTaskEvent()
{
    if (ScenReassessTaskEvent* found = FindReassessTaskEvent())
        return found;
    ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = GetDatabase();
    if (!scenario || !database || !(scenario->GetCurrentTime() > scenario->GetStartTime()))
        return nullptr;
    CPtr<ScenReassessTaskEvent> event(new ScenReassessTaskEvent());
    database->Add(event);
    event->SetUnit(this);
    event->SetTime(scenario->GetCurrentTime() + ZRDuration(1));
    scenario->ScheduleEvent(event);
    return event;
}

// Unlike FindReassessTaskEvent, this takes the match nearest the head and remembers nothing
// between calls.
ScenEvent* ScenRealForce::FindChangeFacingEvent() const
{
    return FirstOfType(m_events, 32);
}

ScenEvent* ScenRealForce::FindChangeFormationEvent() const
{
    return FirstOfType(m_events, 33);
}

bool ScenRealForce::HasPendingOrders(const ZRDateTime& time, const ScenRealForce* issuer) const
{
    for (const CPodIDPtr<ScenEvent>& entry : m_events)
        if (OrdersFor(entry.Get(), this, time, issuer))
            return true;
    return false;
}

bool ScenRealForce::HasOrdersFromOtherIssuer(const ScenRealForce* issuer) const
{
    for (const CPodIDPtr<ScenEvent>& entry : m_events) {
        const ScenReceiveOrdersEvent* orders = OrdersFor(entry.Get(), this, kAnyTime, nullptr);
        // OrdersFor was called with kAnyTime and lets every sender through, so the issuer is
        // compared here.
        if (orders && orders->GetSender() != issuer)
            return true;
    }
    return false;
}

bool ScenRealForce::HasPendingPlayerOrders() const
{
    for (const CPodIDPtr<ScenEvent>& entry : m_events) {
        const ScenReceiveOrdersEvent* orders = OrdersFor(entry.Get(), this, kAnyTime, nullptr);
        // The source of the orders decides, not who sent them.
        if (orders && orders->GetSource() == ScenReceiveOrdersEvent::kPlayerPlan)
            return true;
    }
    return false;
}

// Pending orders are newer when they carry a version of a boss task that the unit's operation plan
// has not seen, or has no mission plan for. Events that would bring this unit no tasks are passed
// over first.
bool ScenRealForce::HasNewerPendingOrders(const ZRDateTime& time, const ScenRealForce* issuer) const
{
    const ScenOpPlan* opPlan = GetOpPlan();
    std::vector<CPodPtr<ScenTask>> bossTasks;
    // Collected once before the walk, for the events whose source is the sender's plan. Without an
    // operation plan the list is empty.
    if (opPlan)
        opPlan->CollectBossTasks(bossTasks);
    for (const CPodIDPtr<ScenEvent>& entry : m_events) {
        const ScenReceiveOrdersEvent* orders = OrdersFor(entry.Get(), this, time, issuer);
        if (!orders)
            continue;
        // The source's tasks for this unit only decide whether the event counts.
        std::vector<CPodPtr<ScenTask>> tasks;
        bool counts = true;
        switch (orders->GetSource()) {
        case ScenReceiveOrdersEvent::kOwnPlan:
            m_planScheduling->GatherSideOrders(tasks);
            break;
        case ScenReceiveOrdersEvent::kPlayerPlan:
            if (ScenHumanPlayer* player = orders->GetHumanPlayer())
                if (ScenPlayerPlan* plan = player->GetPlayerPlan())
                    plan->CollectOrdersFor(this, tasks);
            break;
        case ScenReceiveOrdersEvent::kSenderPlan:
            if (ScenRealForce* sender = orders->GetSender())
                counts = sender->GetPlanScheduling()->GatherOrdersFor(this, bossTasks, tasks);
            break;
        default:
            break;
        }
        // Only the sender's plan can refuse outright through counts. An unlisted source, or a
        // missing player, player plan or sender, leaves tasks empty and is skipped by the second
        // test.
        if (!counts || tasks.empty())
            continue;
        for (const BossTaskVersion& version : orders->GetBossTaskVersions()) {
            const ScenTask* task = version.task.Get();
            bool planned = false;
            if (opPlan) {
                for (const CPodIDPtr<ScenMissionPlan>& planEntry : opPlan->GetMissionPlans()) {
                    const ScenMissionPlan* plan = planEntry.Get();
                    if (!plan || !task || plan->GetBossTask() != task)
                        continue;
                    planned = true;
                    // Change level 1 is measured against the version seen, any other level against
                    // the major version seen. If the orders carry version 5 at level 1, a plan
                    // that has seen 4 makes them newer and one that has seen 5 does not.
                    const int32_t seen =
                        version.changeLevel == 1 ? plan->GetSeenVersion() : plan->GetSeenMajorVersion();
                    if (seen < version.version)
                        return true;
                }
            }
            // A boss task with no mission plan is news to the unit. The same holds for a version
            // whose task yields null, and for the first version listed when there is no operation
            // plan.
            if (!planned)
                return true;
        }
    }
    return false;
}

bool ScenRealForce::HasPendingReplanAll() const
{
    for (const CPodIDPtr<ScenEvent>& entry : m_events)
        if (dynamic_cast<const ScenReplanAllEvent*>(entry.Get()))
            return true;
    return false;
}

void ScenRealForce::CancelAbandonMissionEvents(const ScenMissionPlan* plan, const ScenRealForce* force)
{
    // Each cancellation starts the walk again from the head of the list.
    for (size_t index = 0; index < m_events.size();) {
        ScenEvent* event = m_events[index].Get();
        const auto* abandon = dynamic_cast<const ScenAbandonMissionEvent*>(event);
        // An event being processed is left alone. The plan and force are compared as pointers, so
        // a null argument matches an event that has none.
        if (event && event->GetTypeCode() == 23 && !event->IsBeingProcessed() && abandon &&
            abandon->GetMissionPlan() == plan && abandon->GetUnit() == force) {
            CancelAt(m_events, index);
            index = 0;
            continue;
        }
        ++index;
    }
}

// --- Resupply requests ---

bool ScenBaseForce::HasPendingResupplyRequest() const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return false;
    for (const CPodIDPtr<ScenEvent>& entry : real->m_events) {
        const auto* request = dynamic_cast<const ScenResupplyRequestEvent*>(entry.Get());
        if (request && request->GetUnit() == real)
            return true;
    }
    // A request can also be open at the depot of the supply base without being on the unit's own
    // list, so both places are asked.
    const ScenRealForce* base = real->GetSupplyBase();
    return base && base->GetDepot()->HasOpenRequestFrom(real);
}

// Works on the event list only. The supply base's depot, which HasPendingResupplyRequest also
// asks, is not addressed here.
void ScenBaseForce::CancelResupplyRequestEvents()
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    ScenRealForce::EventList& events = real->m_events;
    // A cancelled event leaves the list: the same place then holds the next one.
    for (size_t index = 0; index < events.size();) {
        const auto* request = dynamic_cast<const ScenResupplyRequestEvent*>(events[index].Get());
        if (request && request->GetUnit() == real)
            CancelAt(events, index);
        else
            ++index;
    }
}
