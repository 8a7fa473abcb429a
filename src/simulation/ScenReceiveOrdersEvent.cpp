/*
 * Carries orders to a unit as a timed event. The two factory functions work out the delay, create
 * the event in the receiver's database, fill it in and queue it; Process later passes the contents
 * to the receiver's plan scheduling. Boss tasks are linked from both ends: AddBossTask also
 * registers the event with the task, and Cancel takes it off the tasks and both units again. One
 * atomic counter, shared by all events, records when receivers may have changed.
 */
#include "simulation/ScenReceiveOrdersEvent.h"

#include <atomic>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenReceiveOrdersEvent, ScenEvent)

namespace {

std::atomic<uint64_t> g_receiverRebinds{0};

// Compares the stored object ID and the database instead of calling Get on the reference. The
// database is part of the test because an ID alone could also fit an object of another database. A
// null task or an empty entry matches nothing.
bool ReceiveOrdersEventNames(const BossTaskVersion& entry, const ScenTask* task)
{
    return task && !entry.task.IsNull() && entry.task.GetStoredObjectID() == task->GetObjectID() &&
           entry.task.GetHandle().GetDatabase() == task->GetDatabase();
}

// A new event in the receiver's database (which keeps it), due after the delay.
ScenReceiveOrdersEvent* NewEvent(ScenRealForce& receiver, const ZRDuration& delay)
{
    auto* event = static_cast<ScenReceiveOrdersEvent*>(ScenReceiveOrdersEvent::StaticClass().Create());
    receiver.GetDatabase()->Add(event);
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a current scenario the delay counts from time 0.
    event->SetTime((scenario ? scenario->GetCurrentTime() : ZRDateTime(0)) + delay);
    return event;
}

void Fill(ScenReceiveOrdersEvent& event, int source, ScenRealForce* sender, ScenRealForce* receiver, int revisionFlag,
          int delayFlag)
{
    event.SetSource(source);
    event.SetSender(sender);
    event.SetReceiver(receiver);
    event.SetRevisionFlag(revisionFlag);
    event.SetDelayFlag(delayFlag);
}

} // namespace

void BossTaskVersion::Serialise(CPodArchive& archive)
{
    archive.TransferObject(task);
    archive.Transfer(version);
    // Data below version 112 holds no change level, so loading it resets the field to 0 instead of
    // leaving the value the object had before.
    if (archive.GetVersion() >= kChangeLevelVersion)
        archive.TransferAsByte(changeLevel);
    else if (archive.IsLoading())
        changeLevel = 0;
}

ScenReceiveOrdersEvent::ScenReceiveOrdersEvent() = default;

ScenReceiveOrdersEvent::~ScenReceiveOrdersEvent() = default;

ScenReceiveOrdersEvent* ScenReceiveOrdersEvent::CreateForSubordinate(int source, ScenRealForce* sender,
                                                                     ScenRealForce* receiver, int revisionFlag,
                                                                     int delayFlag, ScenTask* orderedTask)
{
    if (!receiver || !receiver->GetDatabase())
        return nullptr;
    ZRDuration delay(0);
    const int type = orderedTask ? orderedTask->GetType() : kTaskBlank;
    // Only a delayFlag of exactly 1 can bring a delay, and only with a sender to ask for it;
    // otherwise the event is due at the current time. Orders without a task count as kTaskBlank,
    // which is not among the exempt types.
    if (delayFlag == 1 && type != kTaskAssault && type != kTaskReorg && type != kTaskBombard && type != kTaskFire &&
        sender)
        delay = sender->GetUnitOrdersDelay(false);
    ScenReceiveOrdersEvent* event = NewEvent(*receiver, delay);
    Fill(*event, source, sender, receiver, revisionFlag, delayFlag);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    // The event carries no boss tasks at this point; they are put in afterwards through
    // AddBossTask.
    return event;
}

ScenReceiveOrdersEvent* ScenReceiveOrdersEvent::CreateForPlayerOrders(int source, ScenHumanPlayer* player,
                                                                      ScenRealForce* sender, ScenRealForce* receiver,
                                                                      int revisionFlag, int delayFlag,
                                                                      ScenTask* orderedTask)
{
    if (!receiver || !receiver->GetDatabase())
        return nullptr;
    ZRDuration delay(0);
    const int type = orderedTask ? orderedTask->GetType() : kTaskBlank;
    // Assaults and reorganisations wait here too, unlike in CreateForSubordinate. The receiver
    // supplies the delay, so a null sender does not reduce it to 0.
    if (delayFlag == 1 && type != kTaskBombard && type != kTaskFire)
        delay = receiver->GetInheritedOrdersDelay(false);
    ScenReceiveOrdersEvent* event = NewEvent(*receiver, delay);
    event->SetHumanPlayer(player);
    Fill(*event, source, sender, receiver, revisionFlag, delayFlag);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    return event;
}

void ScenReceiveOrdersEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferAsByte(source);
    archive.TransferObject(sender);
    archive.TransferObject(humanPlayer);
    // Reading replaces the receiver without going through SetReceiver, so the change has to be
    // counted here. It counts even when the receiver read is the same one or null.
    if (!archive.IsStoring())
        g_receiverRebinds.fetch_add(1, std::memory_order_acq_rel);
    archive.TransferObject(receiver);
    archive.TransferObject(bossTaskVersions);
    archive.TransferAsByte(revisionFlag);
    archive.TransferAsByte(delayFlag);
}

void ScenReceiveOrdersEvent::Cancel()
{
    CPtr<ScenReceiveOrdersEvent> self(this);
    if (ScenRealForce* unit = sender.Get())
        unit->RemoveEvent(this);
    if (ScenRealForce* unit = receiver.Get())
        unit->RemoveEvent(this);
    // Undoes the registration that AddBossTask made, for each task that can still be reached.
    for (const BossTaskVersion& entry : bossTaskVersions)
        if (ScenTask* task = entry.task.Get())
            task->RemoveReceiveOrdersEvent(this);
    ScenEvent::Cancel();
}

void ScenReceiveOrdersEvent::Process()
{
    ScenRealForce* unit = receiver.Get();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    // Orders whose receiver is gone, or has no plan scheduling, lapse without effect.
    if (!scheduling)
        return;
    // The task list is passed as a pointer to this event's own member, not as a copy, so it is
    // valid only as long as the event lives.
    scheduling->ReceiveOrders(source, &bossTaskVersions, sender.Get(), revisionFlag, delayFlag, humanPlayer.Get());
}

ScenRealForce* ScenReceiveOrdersEvent::GetSender() const { return sender.Get(); }

ScenHumanPlayer* ScenReceiveOrdersEvent::GetHumanPlayer() const { return humanPlayer.Get(); }

ScenRealForce* ScenReceiveOrdersEvent::GetReceiver() const { return receiver.Get(); }

void ScenReceiveOrdersEvent::SetSource(int value)
{
    source = value;
    SetChanged();
}

void ScenReceiveOrdersEvent::SetHumanPlayer(ScenHumanPlayer* player)
{
    humanPlayer = player;
    SetChanged();
}

void ScenReceiveOrdersEvent::SetSender(ScenRealForce* unit)
{
    BindUnit(sender, unit);
}

// An index keeps the count it was built with and compares it later; a different value means that
// it must be rebuilt. The acquire load pairs with the acq_rel increments.
uint64_t ScenReceiveOrdersEvent::GetReceiverRebinds()
{
    return g_receiverRebinds.load(std::memory_order_acquire);
}

void ScenReceiveOrdersEvent::SetReceiver(ScenRealForce* unit)
{
    // Setting the same unit again, or null over a unit, counts as well, since only the old value
    // is tested.
    if (!receiver.IsNull())
        g_receiverRebinds.fetch_add(1, std::memory_order_acq_rel);
    BindUnit(receiver, unit);
}

void ScenReceiveOrdersEvent::SetRevisionFlag(int flag)
{
    revisionFlag = flag;
    SetChanged();
}

void ScenReceiveOrdersEvent::SetDelayFlag(int flag)
{
    delayFlag = flag;
    SetChanged();
}

void ScenReceiveOrdersEvent::AddBossTask(ScenTask* task)
{
    if (!task)
        return;
    // The entry is a snapshot: a task added at version 4 still reads 4 here after the task itself
    // has moved on to 5, until SetBossTaskVersion changes it. Nothing looks for an existing entry,
    // so a task added twice is listed twice.
    BossTaskVersion entry;
    entry.task = task;
    entry.version = task->GetVersionCount();
    entry.changeLevel = task->GetChangeKind();
    bossTaskVersions.push_back(entry);
    task->AddReceiveOrdersEvent(this);
    SetChanged();
}

void ScenReceiveOrdersEvent::RemoveBossTask(ScenTask* task)
{
    for (auto it = bossTaskVersions.begin(); it != bossTaskVersions.end(); ++it) {
        if (ReceiveOrdersEventNames(*it, task)) {
            // Only the first match goes: from A, B, A, removing A leaves B, A. The loop has to
            // stop here because erase invalidates its iterator. The task's own registration of the
            // event is not touched.
            bossTaskVersions.erase(it);
            break;
        }
    }
    SetChanged();
}

bool ScenReceiveOrdersEvent::HasBossTask(const ScenTask* task) const { return FindBossTaskVersion(task) != nullptr; }

int32_t ScenReceiveOrdersEvent::GetBossTaskVersion(const ScenTask* task) const
{
    const BossTaskVersion* entry = FindBossTaskVersion(task);
    return entry ? entry->version : -1;
}

const BossTaskVersion* ScenReceiveOrdersEvent::FindBossTaskVersion(const ScenTask* task) const
{
    for (const BossTaskVersion& entry : bossTaskVersions)
        if (ReceiveOrdersEventNames(entry, task))
            return &entry;
    return nullptr;
}

void ScenReceiveOrdersEvent::SetBossTaskVersion(const ScenTask* task, int32_t version)
{
    // There is no break, so a task listed twice gets the new version in both entries.
    for (BossTaskVersion& entry : bossTaskVersions)
        if (ReceiveOrdersEventNames(entry, task))
            entry.version = version;
    SetChanged();
}
