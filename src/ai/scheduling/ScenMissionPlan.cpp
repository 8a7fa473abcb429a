/*
 * Builds, saves, repairs and takes apart a mission plan, which ties an order's tasks, force
 * groups, crossing and neighbouring plans together by references. Setters go through one helper
 * that stores the value and marks the plan changed, while loading fills the members directly and a
 * later pass over the database mends the tasks they point to. Deletion is the delicate part: the
 * watcher is told first, then the plan withdraws from the lists of other objects while its op plan
 * and objective can still be read. Only after that do its tasks, force groups and chain links go,
 * with removal from the database last.
 */
#include "ai/scheduling/ScenMissionPlan.h"

#include <vector>

#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/ScenEvent.h"

POD_IMPLEMENT_CLASS(ScenMissionPlan, CPodPersistent)

namespace {
// Each number is the first version to which the newer layout or rule applies. A file of version
// 128, for example, carries linked tasks and the plan chain, but its linked crossings are emptied
// and its assessment time is zeroed on load.
constexpr int32_t kVersionTaskClasses = 104;
constexpr int32_t kVersionLinkedTasks = 116;
constexpr int32_t kVersionPlanChain = 126;
constexpr int32_t kVersionLinkedCrossings = 129;
constexpr int32_t kVersionAssessmentTime = 141;
constexpr int32_t kVersionSeenMajor = 145;

// Marks the plan changed even when the new value equals the old one, so callers that care about
// needless changes must compare first.
template <class T, class V>
void Assign(ScenMissionPlan& plan, T& member, const V& value)
{
    member = value;
    plan.SetChanged();
}

// The plan that a pending mission report names; null for other events.
const ScenMissionPlan* ReportedPlan(const ScenEvent& event)
{
    // The type code picks the class to try and the cast confirms it; an event whose class does not
    // match its code falls through to null.
    switch (event.GetTypeCode()) {
    case kEventAbandonMission:
        if (const auto* abandon = dynamic_cast<const ScenAbandonMissionEvent*>(&event))
            return abandon->GetMissionPlan();
        break;
    case kEventCompleteMission:
        if (const auto* complete = dynamic_cast<const ScenCompleteMissionEvent*>(&event))
            return complete->GetMissionPlan();
        break;
    default:
        break;
    }
    return nullptr;
}

} // namespace

// Takes the scenario's current time as the start, or the zero date-time when no scenario exists.
// Everything else comes from the member initialisers, so a new plan is Future with a first factor
// of 1.
ScenMissionPlan::ScenMissionPlan()
{
    ScenScenario* scenario = ScenScenario::Get();
    m_startTime = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

ScenMissionPlan::~ScenMissionPlan() = default;

// One routine both reads and writes, so the order of the transfers is the file layout: moving one,
// or adding one without a version test, would misread existing files. The work task, pending tasks
// and schedule count are not transferred.
void ScenMissionPlan::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();
    archive.TransferObject(m_startTime);
    archive.TransferObject(m_bossTask);
    archive.Transfer(m_seenVersion);
    // Older files hold a single seen version, which then serves for both: a version 144 file with
    // seen version 7 loads with a seen major version of 7 too.
    if (version >= kVersionSeenMajor)
        archive.Transfer(m_seenMajorVersion);
    else if (loading)
        m_seenMajorVersion = m_seenVersion;
    archive.TransferObject(m_objectiveTask);
    archive.TransferObject(m_missionTask);
    // One byte is enough, as the statuses run from 0 to 4.
    archive.TransferAsByte(m_status);
    archive.TransferObject(m_planTasks);
    archive.TransferObject(m_opPlan);
    archive.Transfer(m_analysisValue);
    archive.Transfer(m_firstFactor);
    archive.TransferObject(m_coreForceGroup);
    archive.TransferObject(m_mainForceGroup);
    archive.TransferObject(m_totalForceGroup);
    archive.TransferObject(m_discardList);
    if (version >= kVersionLinkedTasks)
        archive.TransferObject(m_linkedTasks);
    else if (loading)
        m_linkedTasks.clear();
    archive.Transfer(m_secondFactor);
    archive.Transfer(m_thirdFactor);
    archive.TransferObject(m_crossingPoint);
    if (version >= kVersionLinkedCrossings)
        archive.TransferObject(m_linkedCrossings);
    else if (loading)
        m_linkedCrossings.clear();
    // Both directions of the chain share one version test, so a file never supplies one side
    // without the other.
    if (version >= kVersionPlanChain) {
        archive.TransferObject(m_nextPlan);
        archive.TransferObject(m_prevPlan);
    } else if (loading) {
        m_nextPlan.SetNull();
        m_prevPlan.SetNull();
    }
    if (version >= kVersionAssessmentTime)
        archive.TransferObject(m_assessmentTime);
    else if (loading)
        m_assessmentTime = ZRDateTime(0);
}

void ScenMissionPlan::RepairLoadedPlans(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    for (CPodClassIterator<ScenMissionPlan> it(database); !it.AtEnd(); it.Next())
        if (ScenMissionPlan* plan = it.Current())
            plan->RepairAfterLoad(dataVersion);
}

void ScenMissionPlan::RepairAfterLoad(int32_t dataVersion)
{
    // The comparison with this plan catches an objective that names another plan. The plan holding
    // the objective wins, and the task is pointed back to it.
    ScenTask* objective = GetObjectiveTask();
    if (objective) {
        const int taskClass = objective->GetTaskClass();
        // Data version 103 turns an objective of any class but Blank or TempObjective into Blank;
        // from 104 on the stored class is kept.
        if (dataVersion < kVersionTaskClasses && taskClass != kTaskClassBlank && taskClass != kTaskClassTempObjective)
            objective->SetTaskClass(kTaskClassBlank);
        // A task that names no plan is left so.
        if (!objective->GetMissionPlanRef().IsNull() && objective->GetMissionPlan() != this)
            objective->SetMissionPlan(this);
    }
    if (ScenTask* mission = GetMissionTask(); mission && dataVersion < kVersionTaskClasses && !mission->IsMissionTask())
        mission->SetTaskClass(kTaskClassDerivedMission);
}

ScenTask* ScenMissionPlan::GetBossTask() const { return m_bossTask.Get(); }
ScenTask* ScenMissionPlan::GetObjectiveTask() const { return m_objectiveTask.Get(); }
ScenTask* ScenMissionPlan::GetMissionTask() const { return m_missionTask.Get(); }
ScenOpPlan* ScenMissionPlan::GetOpPlan() const { return m_opPlan.Get(); }
ScenForceGroup* ScenMissionPlan::GetCoreForceGroup() const { return m_coreForceGroup.Get(); }
ScenForceGroup* ScenMissionPlan::GetMainForceGroup() const { return m_mainForceGroup.Get(); }
ScenForceGroup* ScenMissionPlan::GetTotalForceGroup() const { return m_totalForceGroup.Get(); }
ScenCrossingPoint* ScenMissionPlan::GetCrossingPoint() const { return m_crossingPoint.Get(); }
ScenMissionPlan* ScenMissionPlan::GetNextPlan() const { return m_nextPlan.Get(); }
ScenMissionPlan* ScenMissionPlan::GetPrevPlan() const { return m_prevPlan.Get(); }

// Looked up afresh on each call, so the subject follows the total force group; null without one.
ScenRealForce* ScenMissionPlan::GetPlanSubject() const
{
    ScenForceGroup* group = m_totalForceGroup.Get();
    return group ? group->GetRootForce() : nullptr;
}

bool ScenMissionPlan::IsChainConsistent() const
{
    const ScenMissionPlan* next = GetNextPlan();
    const ScenMissionPlan* previous = GetPrevPlan();
    // Looks one step each way only. If A's next plan is B, A needs B's previous plan to be A; a
    // break further along goes unnoticed here.
    return (!next || next->GetPrevPlan() == this) && (!previous || previous->GetNextPlan() == this);
}

ZRDateTime ScenMissionPlan::GetObjectiveStartTime() const
{
    const ScenTask* objective = GetObjectiveTask();
    return objective ? objective->GetStartTime() : ZRDateTime(0);
}

// These setters change this plan alone. The object passed in is not told, so back references and
// list memberships are the caller's work.
void ScenMissionPlan::SetStartTime(const ZRDateTime& time) { Assign(*this, m_startTime, time); }
void ScenMissionPlan::SetSeenVersion(int32_t version) { Assign(*this, m_seenVersion, version); }
void ScenMissionPlan::SetSeenMajorVersion(int32_t version) { Assign(*this, m_seenMajorVersion, version); }
void ScenMissionPlan::SetObjectiveTask(ScenTask* task) { Assign(*this, m_objectiveTask, task); }
void ScenMissionPlan::SetMissionTask(ScenTask* task) { Assign(*this, m_missionTask, task); }
void ScenMissionPlan::SetStatus(int32_t status) { Assign(*this, m_status, status); }
void ScenMissionPlan::SetOpPlan(ScenOpPlan* plan) { Assign(*this, m_opPlan, plan); }
void ScenMissionPlan::SetCoreForceGroup(ScenForceGroup* group) { Assign(*this, m_coreForceGroup, group); }
void ScenMissionPlan::SetMainForceGroup(ScenForceGroup* group) { Assign(*this, m_mainForceGroup, group); }
void ScenMissionPlan::SetTotalForceGroup(ScenForceGroup* group) { Assign(*this, m_totalForceGroup, group); }
void ScenMissionPlan::SetCrossingPoint(ScenCrossingPoint* crossing) { Assign(*this, m_crossingPoint, crossing); }
void ScenMissionPlan::SetNextPlan(ScenMissionPlan* plan) { Assign(*this, m_nextPlan, plan); }
void ScenMissionPlan::SetPrevPlan(ScenMissionPlan* plan) { Assign(*this, m_prevPlan, plan); }
void ScenMissionPlan::SetAssessmentTime(const ZRDateTime& time) { Assign(*this, m_assessmentTime, time); }
void ScenMissionPlan::SetAnalysisValue(CPodFloat value) { Assign(*this, m_analysisValue, value); }

void ScenMissionPlan::SetWorkTask(ScenTask* task)
{
    m_workTask = task;
}

// Giving the task already held is allowed: the plan leaves its derived plans and joins them again.
void ScenMissionPlan::SetBossTask(ScenTask* task)
{
    // The former boss task would go on naming a plan that no longer serves it.
    if (ScenTask* former = GetBossTask())
        former->RemoveDerivedPlan(this);
    if (task) {
        m_bossTask = task;
        task->AddDerivedPlan(this);
    } else {
        ScenTask* objective = GetObjectiveTask();
        if (objective && !objective->GetFormationRef().IsNull())
            objective->SetFormation(nullptr);
        m_bossTask.SetNull();
    }
    SetChanged();
}

// Does nothing without an op plan or its unit, so it must run while the op plan reference is still
// set.
void ScenMissionPlan::CancelReports()
{
    // The reports stand in their assigner's list: the op plan's unit.
    ScenOpPlan* opPlan = GetOpPlan();
    ScenRealForce* unit = opPlan ? opPlan->GetForce() : nullptr;
    if (!unit)
        return;
    ScenRealForce::EventList& events = unit->GetEvents();
    size_t index = 0;
    while (index < events.size()) {
        ScenEvent* event = events[index].Get();
        // Passes over empty entries, events in the middle of their own processing, and reports
        // that name another plan or none.
        if (!event || event->IsBeingProcessed() || ReportedPlan(*event) != this) {
            ++index;
            continue;
        }
        // Cancelling may change the list, so the entry and the size are noted first to tell
        // afterwards whether the event is still in its place.
        const CPodIDPtr<ScenEvent> entry = events[index];
        const size_t before = events.size();
        event->Cancel();
        // An event that stayed in the list is taken off here, so the walk ends.
        if (events.size() == before && index < events.size() && events[index] == entry)
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
        // Starts again from the front because positions may have shifted. With x, r1, y, r2, where
        // r1 and r2 report this plan, cancelling r1 leaves x, y, r2 to be walked anew.
        index = 0;
    }
}

// Picks the lists by the objective's type, so it must run before the objective is deleted. The
// crossing reference itself stays set.
void ScenMissionPlan::LeaveCrossingLists()
{
    ScenCrossingPoint* crossing = GetCrossingPoint();
    if (!crossing)
        return;
    const ScenTask* objective = GetObjectiveTask();
    const int type = objective ? objective->GetType() : kTaskBlank;
    const bool assault = type == kTaskProbe || type == kTaskAttack || type == kTaskSecureCrossing;
    const bool holding = type == kTaskHold || type == kTaskDenyCrossing;
    const bool bridging = type == kTaskConstructBridge;
    // An attack objective leaves only the securing list. A type outside the three groups, or no
    // objective, gives no hint, so all three lists are checked.
    const bool all = !assault && !holding && !bridging;
    if ((assault || all) && crossing->HasSecuringPlan(this))
        crossing->RemoveSecuringPlan(this);
    if ((holding || all) && crossing->HasDenyingPlan(this))
        crossing->RemoveDenyingPlan(this);
    if ((bridging || all) && crossing->HasBridgingPlan(this))
        crossing->RemoveBridgingPlan(this);
}

namespace {

// Shared by all plans in the process and not owned here, so whoever sets a watcher must reset it
// to null before destroying it.
ScenMissionPlanWatcher* s_watcher = nullptr;

} // namespace

const char* ScenMissionPlanEnd::GetWayName(int32_t way)
{
    // Indexed by Way, so the order must follow the enum: 3 gives "orders withdrawn". A way outside
    // 0 to 6 yields an empty string.
    static const char* const kNames[kWayCount] = {"ended",           "orders overlap", "boss task finished",
                                                  "orders withdrawn", "boss task changed", "refresh dropped",
                                                  "deleted"};
    return way >= 0 && way < kWayCount ? kNames[way] : "";
}

void ScenMissionPlan::SetWatcher(ScenMissionPlanWatcher* watcher) { s_watcher = watcher; }

// Calls the watcher directly, so it sees the plan as it stands at that moment; Delete therefore
// calls this before detaching anything.
void ScenMissionPlan::TellEnd(int32_t way, int32_t reason, int32_t level) const
{
    if (!s_watcher)
        return;
    ScenMissionPlanEnd end;
    end.way = way;
    end.reason = reason;
    end.level = level;
    s_watcher->PlanEnded(*this, end);
}

void ScenMissionPlan::Delete()
{
    // Keeps the plan alive until the method returns, since the steps below may drop other
    // references to it.
    CPtr<ScenMissionPlan> keep(this);
    // Only live plans are reported as deleted; for a completed or abandoned one the end has
    // already come.
    if (m_status == kCurrent || m_status == kFuture || m_status == kSuspended)
        TellEnd(ScenMissionPlanEnd::kDeleted);
    // The boss task is only told to forget the plan; it is not deleted.
    if (ScenTask* boss = GetBossTask())
        boss->RemoveDerivedPlan(this);
    // These two read the op plan's unit and the objective's type, so they come before the tasks
    // go.
    CancelReports();
    LeaveCrossingLists();
    if (!m_linkedCrossings.empty())
        ReleaseLinkedCrossings();
    // A task's Delete leaves the plan-task list alone, so the walk sees every entry.
    TaskVector tasks;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get())
            tasks.emplace_back(task);
    for (const CPodPtr<ScenTask>& task : tasks)
        task->Delete();
    m_planTasks.clear();
    // A linked task of this plan that no plan was derived from is this plan's
    // alone: it goes with the plan rather than outliving it with a dangling
    // reference to it. One that a plan was derived from stays as that plan's
    // boss task but names this plan no more: a reference to a deleted plan
    // holds its index entry open, and a save does not keep the entry.
    TaskVector linked;
    // Linked tasks that name a different plan are left alone. Those to be deleted are gathered
    // first, so that no task is deleted while the list is being walked.
    for (const CPodIDPtr<ScenTask>& entry : m_linkedTasks) {
        ScenTask* task = entry.Get();
        if (!task || task->GetMissionPlan() != this)
            continue;
        if (task->GetDerivedPlans().empty())
            linked.emplace_back(task);
        else
            task->SetMissionPlan(nullptr);
    }
    for (const CPodPtr<ScenTask>& task : linked)
        task->Delete();
    // Fetched before the other deletions so the work task can be compared with it below.
    ScenTask* objective = GetObjectiveTask();
    if (ScenTask* mission = GetMissionTask()) {
        m_missionTask.SetNull();
        mission->Delete();
    }
    if (ScenTask* work = m_workTask.Get()) {
        // Resetting the member may drop the last reference, so this one holds the task until its
        // deletion is done.
        CPodPtr<ScenTask> held(work);
        m_workTask.Reset();
        // The work task may be the objective itself; that one is left to the next block, so it is
        // deleted once.
        if (work != objective)
            work->Delete();
    }
    if (objective) {
        objective->SetFormation(nullptr);
        m_objectiveTask.SetNull();
        objective->Delete();
    }
    // Each reference is cleared before its group is deleted, so the plan does not point at a group
    // that is going away.
    for (CPodIDPtr<ScenForceGroup>* group : {&m_coreForceGroup, &m_mainForceGroup, &m_totalForceGroup}) {
        ScenForceGroup* object = group->Get();
        group->SetNull();
        if (object)
            object->Delete();
    }
    // The neighbours are not joined to each other: deleting B from A, B, C leaves A without a next
    // plan and C without a previous one.
    if (ScenMissionPlan* next = GetNextPlan()) {
        next->SetPrevPlan(nullptr);
        SetNextPlan(nullptr);
    }
    if (ScenMissionPlan* previous = GetPrevPlan()) {
        previous->SetNextPlan(nullptr);
        SetPrevPlan(nullptr);
    }
    if (ScenOpPlan* opPlan = GetOpPlan(); opPlan && opPlan->IsPostponed(this))
        opPlan->RemovePostponedMissionPlan(this);
    // Comes last, when the lookups and change marks above are done; a plan that is in no database
    // skips it.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}
