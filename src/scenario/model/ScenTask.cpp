/*
 * Stores, loads and edits a task's orders, and keeps two records shared by the whole process: a
 * count that moves when on-call support tasks may have changed, and lists of tasks by the
 * sub-group entry they name. Serialise is the one path for reading and writing, across many data
 * versions. It passes the type through AssignType, which moves the count, and relists the task
 * once its sub-group reference is loaded. FindNamersOfSubGroups answers from the lists while an
 * earlier walk still vouches for them and otherwise walks the tasks itself. The destructor settles
 * both records.
 */
#include "scenario/model/ScenTask.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenTask, CPodPersistent)

namespace {

// Data versions at which the stored form changed.
constexpr int32_t kVersionSecureCrossing = 62;
constexpr int32_t kVersionSideTaskExtent = 69;
constexpr int32_t kVersionWaypointIndex = 108;
constexpr int32_t kVersionOptions = 113;
constexpr int32_t kVersionAmbush = 114;
constexpr int32_t kVersionSupplyLevels = 119;
constexpr int32_t kVersionNoOldFloat = 120;
constexpr int32_t kVersionStartAt = 124;
constexpr int32_t kVersionLinkLists = 129;
constexpr int32_t kVersionObjectiveTime = 130;
constexpr int32_t kVersionAssociated = 131;
constexpr int32_t kVersionAvoidFriendlies = 134;
constexpr int32_t kVersionNoOldInt = 135;
constexpr int32_t kVersionLossesSetting = 136;
constexpr int32_t kVersionTimingFactor = 137;
constexpr int32_t kVersionFinalFlag = 138;
constexpr int32_t kVersionRestLevel = 139;
constexpr int32_t kVersionChangeKindPlusOne = 143;
constexpr int32_t kVersionChangeKind = 146;
constexpr int32_t kVersionPlayerFlag = 160;
constexpr int32_t kVersionMissionEventLists = 162;

void TransferByte(CPodArchive& archive, int32_t& value)
{
    archive.TransferAsByte(value);
}

// An old acceptable-losses fraction as one of the six settings.
CPodFloat ConvertOldLosses(CPodFloat f)
{
    // The first bound that holds decides, so the bounds must rise: 0.15 is above 0.07 and 0.12,
    // falls within 0.17 and becomes 0.5.
    if (f <= CPodFloat(0.07))
        return CPodFloat(0.1);
    if (f <= CPodFloat(0.12))
        return CPodFloat(0.3);
    if (f <= CPodFloat(0.17))
        return CPodFloat(0.5);
    if (f <= CPodFloat(0.22))
        return CPodFloat(0.7);
    if (f <= CPodFloat(0.57))
        return CPodFloat(0.9);
    return CPodFloat(1);
}

// The old fraction that loads back as the setting (the top of its range).
CPodFloat OldLossesFraction(CPodFloat setting)
{
    // Each fraction is a bound that ConvertOldLosses tests, so 0.5 goes out as 0.17 and comes back
    // as 0.5. A value between settings moves up: 0.4 also goes out as 0.17 and returns as 0.5. The
    // two tables must change together.
    if (setting <= CPodFloat(0.1))
        return CPodFloat(0.07);
    if (setting <= CPodFloat(0.3))
        return CPodFloat(0.12);
    if (setting <= CPodFloat(0.5))
        return CPodFloat(0.17);
    if (setting <= CPodFloat(0.7))
        return CPodFloat(0.22);
    if (setting <= CPodFloat(0.9))
        return CPodFloat(0.57);
    return CPodFloat(1);
}

bool IsCrossingTaskType(int type)
{
    return type == kTaskConstructBridge || type == kTaskSecureCrossing || type == kTaskDenyCrossing;
}

} // namespace

namespace {

// Relaxed: a game reads it on the thread that makes its own changes; another
// game's changes only move it more often.
std::atomic<uint32_t> g_onCallSupportRevision{0};

// The tasks whose sub-group reference is resolved, by the entry it names, so
// that the tasks naming a sub-group are found without a walk of every task:
// only a resolved reference answers a sub-group, the object of its entry.
// Inputs: the reference's handle, which changes only where it is set or loaded
// (SetFormationSubGroup, Serialise: both relist the task); the task's life (it
// leaves when it goes); the entries (a handle holds its entry, so a listed
// entry is never erased, and the object it answers is read from it when asked);
// and which object each task entry holds (a listed task its database's index
// no longer holds is told apart by the index itself). What the lists cannot
// know is a stored task entry not yet loaded: they answer for a database only
// after a walk found all of its task entries in memory, while the database's
// stored epoch stays the one of that walk.
struct SubGroupNamers {
    // Bare pointers in the order of listing, not of object IDs. A task stands in one list at most,
    // the one its m_subGroupListedUnder names, and leaves it when it is destroyed.
    std::unordered_map<const CPodDatabaseEntry*, std::vector<ScenTask*>> byEntry;
    // The stored epoch of each database's last walk that found every task entry
    // in memory.
    std::unordered_map<const CPodDatabase*, uint64_t> completeAt;
};

// Games run on several threads: every use of the lists holds the lock.
std::mutex& SubGroupNamersLock()
{
    // Made on first use and never destroyed, so a task destroyed while the program's statics are
    // torn down still finds the lock and the lists.
    static auto* lock = new std::mutex;
    return *lock;
}

SubGroupNamers& TheSubGroupNamers()
{
    static auto* namers = new SubGroupNamers;
    return *namers;
}

// The caller holds the lock. If the entry has a list, the task must be in it, since erasing at the
// end of a vector is undefined; passing m_subGroupListedUnder is what ensures that. The last task
// to go takes the map's key with it, so no empty list is kept.
void Unlist(SubGroupNamers& namers, const CPodDatabaseEntry* entry, const ScenTask* task)
{
    auto found = namers.byEntry.find(entry);
    if (found == namers.byEntry.end())
        return;
    std::vector<ScenTask*>& tasks = found->second;
    tasks.erase(std::find(tasks.begin(), tasks.end(), task));
    if (tasks.empty())
        namers.byEntry.erase(found);
}

} // namespace

// Code here uses m_route without a null test, Serialise included, so a task has its route from the
// start.
ScenTask::ScenTask() : m_route(std::make_unique<ScenRoute>(this)) {}

ScenTask::~ScenTask()
{
    if (m_type == kTaskOnCallSupport)
        NoteOnCallSupportChange();
    // An unlisted task skips the lock. A listed one must leave here, or the list would keep a
    // pointer to a destroyed task.
    if (m_subGroupListedUnder) {
        std::lock_guard<std::mutex> guard(SubGroupNamersLock());
        Unlist(TheSubGroupNamers(), m_subGroupListedUnder, this);
    }
}

// Brings the lists into line with the reference as it now stands; a repeated call does nothing. An
// unresolved reference counts as none, so the task then only leaves its old list.
void ScenTask::ListUnderSubGroupEntry()
{
    const CPodObjectHandle& handle = m_formationSubGroup.GetHandle();
    const CPodDatabaseEntry* entry = handle.IsResolved() ? handle.GetEntry() : nullptr;
    // Compared before locking, so that an unchanged reference costs no lock, as when Serialise is
    // saving.
    if (entry == m_subGroupListedUnder)
        return;
    std::lock_guard<std::mutex> guard(SubGroupNamersLock());
    SubGroupNamers& namers = TheSubGroupNamers();
    if (m_subGroupListedUnder)
        Unlist(namers, m_subGroupListedUnder, this);
    if (entry)
        namers.byEntry[entry].push_back(this);
    m_subGroupListedUnder = entry;
}

// True while the stored epoch is the one recorded by the last complete walk: recorded at 5, the
// answer is yes at 5 and no at 6, until another walk succeeds.
bool ScenTask::KnowsNamersOfSubGroups(CPodDatabase& database)
{
    std::lock_guard<std::mutex> guard(SubGroupNamersLock());
    const auto& completeAt = TheSubGroupNamers().completeAt;
    const auto found = completeAt.find(&database);
    return found != completeAt.end() && found->second == database.GetStoredEpoch();
}

// The keys of namedBy are the sub-groups asked about, and the tasks found are appended to what
// their lists already hold. Both ways of searching give the tasks in ascending object ID, so a
// caller gets the same order whichever ran.
void ScenTask::FindNamersOfSubGroups(CPodDatabase& database, NamersBySubGroup& namedBy)
{
    if (namedBy.empty() || !database.LoadIndex())
        return;
    const int32_t taskClass = StaticClassNumber();
    CPodEntryMap* entries = database.GetClassMap(taskClass);
    if (!entries)
        return;
    if (KnowsNamersOfSubGroups(database)) {
        std::vector<std::pair<int32_t, ScenTask*>> listed;
        for (auto& [group, tasks] : namedBy) {
            // The entry that holds the sub-group; none: no reference answers it.
            CPodDatabase* groupDatabase = group ? group->GetDatabase() : nullptr;
            CPodEntryMap* groupEntries = groupDatabase ? groupDatabase->GetClassMap(group->GetClassNumber()) : nullptr;
            if (!groupEntries)
                continue;
            // The lists are keyed by the entry's address, so the sub-group's entry must be found
            // in its own database and must still hold this very object; otherwise the references
            // listed there would answer a different one.
            const auto groupEntry = groupEntries->find(group->GetObjectID());
            if (groupEntry == groupEntries->end() || groupEntry->second.object.Get() != group)
                continue;
            listed.clear();
            {
                std::lock_guard<std::mutex> guard(SubGroupNamersLock());
                const auto& byEntry = TheSubGroupNamers().byEntry;
                const auto found = byEntry.find(&groupEntry->second);
                if (found == byEntry.end())
                    continue;
                for (ScenTask* task : found->second) {
                    // Only the object its entry holds is one the walk would meet.
                    const int32_t id = task->GetObjectID();
                    const auto entry = entries->find(id);
                    if (entry != entries->end() && entry->second.object.Get() == task)
                        listed.emplace_back(id, task);
                }
            }
            // The lists hold tasks in the order they were added; sorting by ID restores the order
            // of the walk.
            std::sort(listed.begin(), listed.end());
            for (const auto& [id, task] : listed)
                if (task->GetFormationSubGroup() == group)
                    tasks.push_back(task);
        }
        return;
    }
    // The index's task entries in key order, as a class cursor gives them but
    // without its search for the next key at every step: loading an object
    // only adds entries, and a live entry is never erased.
    const uint64_t epoch = database.GetStoredEpoch();
    // Stays true only if each entry in use gave an object; one that would not load might name a
    // sub-group, and the lists could not show it.
    bool allInMemory = true;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (it->second.IsEmpty())
            continue;
        // An object already in memory is used as it is; otherwise this loads it, and its Serialise
        // lists it, which is how a walk fills the lists.
        CPodPersistent* object = it->second.object ? it->second.object.Get() : database.GetObject(taskClass, it->first);
        if (!object) {
            allInMemory = false;
            continue;
        }
        // No class derives from a task: the exact type needs no search.
        ScenTask* task =
            typeid(*object) == typeid(ScenTask) ? static_cast<ScenTask*>(object) : dynamic_cast<ScenTask*>(object);
        // Most tasks name no sub-group: that needs neither a look-up nor a search.
        if (!task || task->NamesNoFormationSubGroup())
            continue;
        auto found = namedBy.find(task->GetFormationSubGroup());
        if (found != namedBy.end())
            found->second.push_back(task);
    }
    // The epoch is read before the walk and again here: if it moved meanwhile, the walk may have
    // missed something stored, so it is not recorded and the next call walks again. The tasks
    // found are returned either way.
    if (allInMemory && database.GetStoredEpoch() == epoch) {
        std::lock_guard<std::mutex> guard(SubGroupNamersLock());
        TheSubGroupNamers().completeAt[&database] = epoch;
    }
}

uint32_t ScenTask::GetOnCallSupportRevision() { return g_onCallSupportRevision.load(std::memory_order_relaxed); }

void ScenTask::NoteOnCallSupportChange() { g_onCallSupportRevision.fetch_add(1, std::memory_order_relaxed); }

void ScenTask::AssignType(int32_t type)
{
    // Only a change into or out of on-call support moves the count; between two other types, or to
    // the same type, it stays.
    if ((type == kTaskOnCallSupport) != (m_type == kTaskOnCallSupport))
        NoteOnCallSupportChange();
    m_type = type;
}

CPodFloat ScenTask::ConvertOldLossesSetting(CPodFloat fraction)
{
    return ConvertOldLosses(fraction);
}

ScenTask* ScenTask::Create(CPodDatabase& database)
{
    ScenTask* task = new ScenTask();
    database.Add(task);
    return task;
}

// The order of the transfers is the stored form itself, for reading and writing alike: a field
// moved, added or dropped without a version test shifts everything after it in existing data. A
// field the version lacks keeps the value it had, unless a branch below works one out.
void ScenTask::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();

    TransferByte(archive, m_status);
    archive.TransferObject(m_missionPlan);
    archive.TransferObject(m_startTime);
    archive.TransferObject(m_endTime);
    archive.TransferObject(m_hHourTime);
    if (version >= kVersionStartAt) {
        archive.TransferObject(m_startAtTime);
    } else if (version >= kVersionOptions) {
        // Versions 113 to 123 hold a time here that loading discards; the copy takes it so that
        // m_startAtTime is not overwritten. Older data has no such time.
        ZRDateTime dropped = m_startAtTime;
        archive.TransferObject(dropped);
    }
    if (version >= kVersionObjectiveTime)
        archive.TransferObject(m_objectiveTime);
    if (version >= kVersionPlayerFlag)
        archive.Transfer(m_playerFlag);
    if (version >= kVersionLinkLists) {
        archive.TransferObject(m_precedingTasks);
        archive.TransferObject(m_followingTasks);
    } else {
        // One reference each way; a longer list keeps its first entry.
        CPodIDPtr<ScenTask> preceding;
        CPodIDPtr<ScenTask> following;
        if (!loading && !m_precedingTasks.empty())
            preceding = m_precedingTasks.front();
        if (!loading && !m_followingTasks.empty())
            following = m_followingTasks.front();
        archive.TransferObject(preceding);
        archive.TransferObject(following);
        // Loading rebuilds both lists from the single references. Null ones are left out, so a
        // task without neighbours has empty lists, not one null entry.
        if (loading) {
            m_precedingTasks.clear();
            m_followingTasks.clear();
            if (!preceding.IsNull())
                m_precedingTasks.push_back(preceding);
            if (!following.IsNull())
                m_followingTasks.push_back(following);
        }
    }
    if (version >= kVersionAssociated)
        archive.TransferObject(m_associatedTasks);

    if (version >= kVersionChangeKind) {
        TransferByte(archive, m_changeKind);
    } else {
        // Kinds are stored one lower from version 143 and two lower before it: 5 is written as 4
        // or 3 and read back as 5. Zero carries no kind: 8, and kinds no greater than the shift,
        // are written as 0, and reading 0 leaves the field alone.
        const int32_t shift = version >= kVersionChangeKindPlusOne ? 1 : 2;
        int32_t kind = 0;
        if (!loading && m_changeKind != 8)
            kind = std::max(0, m_changeKind - shift);
        TransferByte(archive, kind);
        if (loading && kind != 0)
            m_changeKind = kind + shift;
    }
    archive.TransferObject(m_versionTime);
    archive.Transfer(m_versionCount);
    if (version >= kVersionChangeKind)
        archive.Transfer(m_majorVersionCount);
    else if (loading)
        m_majorVersionCount = m_versionCount;

    archive.TransferObject(m_assigner);
    archive.TransferObject(m_forceGroup);
    // The type goes through a local so that AssignType can compare it with the old one; read
    // straight into m_type, a change to on-call support would pass uncounted.
    int32_t type = m_type;
    TransferByte(archive, type);
    AssignType(type);
    TransferByte(archive, m_planTaskType);
    TransferByte(archive, m_scenarioType);
    archive.Transfer(m_dataWindowFlag);
    archive.TransferObject(m_waypoints);
    archive.TransferObject(m_fupPoint);
    archive.TransferObject(m_planningPointOne);
    archive.TransferObject(m_planningPointTwo);
    archive.TransferObject(m_supportedObject);
    archive.TransferObject(*m_route);
    archive.TransferObject(m_formation);
    TransferByte(archive, m_formationType);
    archive.TransferObject(m_formationSubGroup);
    // A load can change the entry the reference names, and a resolved reference missing from the
    // lists would not be found by the quick search.
    ListUnderSubGroupEntry();
    archive.Transfer(m_formationMove);
    archive.Transfer(m_frontage);
    archive.Transfer(m_depth);
    archive.Transfer(m_facing);
    archive.Transfer(m_autoFacing);
    archive.Transfer(m_autoExtent);
    archive.Transfer(m_aggression);
    if (version >= kVersionLossesSetting) {
        archive.Transfer(m_lossesSetting);
    } else {
        CPodFloat old = OldLossesFraction(m_lossesSetting);
        archive.Transfer(old);
        if (loading)
            m_lossesSetting = ConvertOldLosses(old);
    }
    // Versions before 120 have a value here that the task does not hold. It must still be read or
    // written, to keep the later fields in step; the integer further down is treated alike.
    if (version < kVersionNoOldFloat) {
        CPodFloat dropped;
        archive.Transfer(dropped);
    }
    TransferByte(archive, m_moveRate);
    TransferByte(archive, m_routeType);
    TransferByte(archive, m_rateOfFire);
    archive.Transfer(m_artyDirectSupportOnly);
    if (version >= kVersionSecureCrossing)
        archive.Transfer(m_secureCrossing);
    archive.TransferObject(m_taskEvent);
    archive.Transfer(m_priority);
    if (version < kVersionNoOldInt) {
        int32_t dropped = 0;
        archive.Transfer(dropped);
    }
    archive.Transfer(m_supportCommitted);
    archive.TransferObject(m_supportDuration);
    archive.Transfer(m_scheduleFlag);
    archive.TransferObject(m_derivedPlans);
    archive.TransferObject(m_receiveOrdersEvents);
    if (version >= kVersionMissionEventLists) {
        archive.TransferObject(m_abandonMissionEvents);
        archive.TransferObject(m_completeMissionEvents);
    }
    TransferByte(archive, m_taskClass);
    archive.Transfer(m_startReported);

    // Side tasks from before version 69 may lack an extent. A missing side takes the other's
    // value, so 0 by 800 becomes 800 by 800, and with both missing each is 500. The test needs
    // m_taskClass, so it cannot move above the transfer that reads it.
    if (loading && version < kVersionSideTaskExtent && m_taskClass == kTaskClassSide &&
        (m_frontage == 0 || m_depth == 0)) {
        if (m_frontage != 0) {
            m_depth = m_frontage;
        } else if (m_depth != 0) {
            m_frontage = m_depth;
        } else {
            m_frontage = 500;
            m_depth = 500;
        }
    }
    // For these two classes older data gets an index one past the last waypoint: three waypoints
    // give 3. This relies on m_waypoints being loaded by now; other classes keep the index they
    // had.
    if (version >= kVersionWaypointIndex)
        archive.Transfer(m_waypointIndex);
    else if (loading && (m_taskClass == kTaskClassTempObjective || m_taskClass == kTaskClassBlank))
        m_waypointIndex = static_cast<int32_t>(m_waypoints.size());

    if (version >= kVersionOptions) {
        archive.Transfer(m_attacks);
        archive.Transfer(m_bypass);
        archive.Transfer(m_stragglers);
        archive.Transfer(m_basing);
        if (version >= kVersionAmbush)
            archive.Transfer(m_ambush);
        archive.Transfer(m_retakePosition);
        if (version >= kVersionAvoidFriendlies)
            archive.Transfer(m_avoidFriendlies);
        archive.Transfer(m_spareFlagOne);
        archive.Transfer(m_spareFlagTwo);
        TransferByte(archive, m_spareCode);
        archive.Transfer(m_spareLimit);
        archive.Transfer(m_spareValue);
    }
    if (version >= kVersionRestLevel)
        TransferByte(archive, m_restLevel);
    if (version >= kVersionSupplyLevels) {
        archive.Transfer(m_ammoLevel);
        archive.Transfer(m_basicsLevel);
        archive.Transfer(m_fuelLevel);
    }
    if (version >= kVersionLinkLists) {
        archive.TransferObject(m_crossingPoint);
        TransferByte(archive, m_crossingMode);
    } else if (loading) {
        // The crossing itself is found by the post-load step.
        m_crossingPoint.SetNull();
        m_crossingMode = IsCrossingTaskType(m_type) ? 2 : 0;
    }
    // In side tasks before version 130 the H-hour field serves as the objective time and the start
    // as the H-hour. The objective is copied first, since the next line overwrites its source:
    // start 06:00 and H-hour 08:00 become H-hour 06:00 and objective 08:00.
    if (loading && version < kVersionObjectiveTime && m_taskClass == kTaskClassSide) {
        m_objectiveTime = m_hHourTime;
        m_hHourTime = m_startTime;
    }
    if (version >= kVersionTimingFactor)
        archive.Transfer(m_timingFactor);
    if (version >= kVersionFinalFlag)
        archive.Transfer(m_finalFlag);

    if (loading) {
        // These record what was read, not what is written: a load at version 161 leaves a repair
        // pending, one at 162 does not.
        m_loadedVersion = version;
        m_repairPending = version < kVersionMissionEventLists;
    }
}

// ---------------------------------------------------------------- accessors

void ScenTask::ClearRoute()
{
    if (!m_route->HasRoute())
        return;
    m_route->Reset();
    SetChanged();
}

bool ScenTask::IsMissionPlanTask() const
{
    // The class and the link to a plan are not enough: the plan itself must list this task, among
    // its plan tasks or its obsolete ones.
    if (m_taskClass != kTaskClassPlan)
        return false;
    const ScenMissionPlan* plan = GetMissionPlan();
    if (!plan)
        return false;
    const auto lists = [this](const auto& list) {
        for (const auto& entry : list)
            if (entry.Get() == this)
                return true;
        return false;
    };
    return lists(plan->GetPlanTasks()) || lists(plan->GetObsoleteTasks());
}

ZRPoint<int32_t> ScenTask::GetRouteNextLocation() const { return m_route->GetNextLocation(); }

CPodFloat ScenTask::GetRouteFacing() const { return m_route->GetFacing(); }

CPodFloat ScenTask::GetRouteSpeed() const { return m_route->GetSpeed(); }

void ScenTask::CommitRouteStep() { m_route->CommitStep(); }

ZRPoint<int32_t> ScenTask::GetLocation() const
{
    // The last waypoint is the task's place; a task without waypoints answers the null point,
    // which callers must allow for.
    return m_waypoints.empty() ? ZRPoint<int32_t>::Null() : m_waypoints.back();
}

// The objective anchor is used only for a task starting more than ZRDuration(1) from now; one due
// sooner, or with no anchor, starts from where its force is. With no force that is the null point.
ZRPoint<int32_t> ScenTask::GetRouteStart() const
{
    ScenRealForce* force = GetForce();
    const ZRPoint<int32_t> here = force ? force->GetLocation() : ZRPoint<int32_t>::Null();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return here;
    const ZRPoint<int32_t> anchor = GetObjectiveAnchor(nullptr);
    if (!anchor.IsNull() && m_startTime > scenario->GetCurrentTime() + ZRDuration(1))
        return anchor;
    return here;
}

ZRDuration ScenTask::GetDuration() const
{
    // The end time counts as part of the task, so a task that ends when it starts lasts
    // ZRDuration(1), not zero.
    return (m_endTime + ZRDuration(1)) - m_startTime;
}

// ---------------------------------------------------------------- setters

namespace {
template <class T, class V>
void TaskAssign(ScenTask& task, T& member, const V& value)
{
    member = value;
    task.SetChanged();
}
} // namespace

// These fields need no more than a write and a mark, made even when the value is the same. The
// type and the sub-group reference are not among them, because a change of either must also reach
// the count or the lists.
void ScenTask::SetTaskClass(int taskClass) { TaskAssign(*this, m_taskClass, taskClass); }
void ScenTask::SetDataWindowFlag(bool flag) { TaskAssign(*this, m_dataWindowFlag, flag); }
void ScenTask::SetFUPPoint(const ZRPoint<int32_t>& point) { TaskAssign(*this, m_fupPoint, point); }
void ScenTask::SetPlanningPointOne(const ZRPoint<int32_t>& point) { TaskAssign(*this, m_planningPointOne, point); }
void ScenTask::SetPlanningPointTwo(const ZRPoint<int32_t>& point) { TaskAssign(*this, m_planningPointTwo, point); }
void ScenTask::SetWaypointIndex(int index) { TaskAssign(*this, m_waypointIndex, index); }
void ScenTask::SetFormationType(int formationType) { TaskAssign(*this, m_formationType, formationType); }
void ScenTask::SetFormationMove(bool formationMove) { TaskAssign(*this, m_formationMove, formationMove); }
void ScenTask::SetFrontage(int frontage) { TaskAssign(*this, m_frontage, frontage); }
void ScenTask::SetDepth(int depth) { TaskAssign(*this, m_depth, depth); }
void ScenTask::SetFacing(CPodFloat facing) { TaskAssign(*this, m_facing, facing); }
void ScenTask::SetAutoFacing(bool autoFacing) { TaskAssign(*this, m_autoFacing, autoFacing); }
void ScenTask::SetAutoExtent(bool autoExtent) { TaskAssign(*this, m_autoExtent, autoExtent); }
void ScenTask::SetAggression(CPodFloat aggression) { TaskAssign(*this, m_aggression, aggression); }
void ScenTask::SetLossesSetting(CPodFloat losses) { TaskAssign(*this, m_lossesSetting, losses); }
void ScenTask::SetStartReported(bool reported) { TaskAssign(*this, m_startReported, reported); }
void ScenTask::SetMoveRate(int moveRate) { TaskAssign(*this, m_moveRate, moveRate); }
void ScenTask::SetRouteType(int routeType) { TaskAssign(*this, m_routeType, routeType); }
void ScenTask::SetRateOfFire(int rateOfFire) { TaskAssign(*this, m_rateOfFire, rateOfFire); }
void ScenTask::SetArtyDirectSupportOnly(bool flag) { TaskAssign(*this, m_artyDirectSupportOnly, flag); }
void ScenTask::SetSecureCrossing(bool flag) { TaskAssign(*this, m_secureCrossing, flag); }
void ScenTask::SetPriority(CPodFloat priority) { TaskAssign(*this, m_priority, priority); }
void ScenTask::SetSupportCommitted(bool flag) { TaskAssign(*this, m_supportCommitted, flag); }
void ScenTask::SetSupportDuration(const ZRDuration& duration) { TaskAssign(*this, m_supportDuration, duration); }
void ScenTask::SetScheduleFlag(bool flag) { TaskAssign(*this, m_scheduleFlag, flag); }
void ScenTask::SetAttacks(bool flag) { TaskAssign(*this, m_attacks, flag); }
void ScenTask::SetBypass(bool flag) { TaskAssign(*this, m_bypass, flag); }
void ScenTask::SetStragglers(bool flag) { TaskAssign(*this, m_stragglers, flag); }
void ScenTask::SetBasing(bool flag) { TaskAssign(*this, m_basing, flag); }
void ScenTask::SetAmbush(bool flag) { TaskAssign(*this, m_ambush, flag); }
void ScenTask::SetRetakePosition(bool flag) { TaskAssign(*this, m_retakePosition, flag); }
void ScenTask::SetAvoidFriendlies(bool flag) { TaskAssign(*this, m_avoidFriendlies, flag); }
void ScenTask::SetRestLevel(int level) { TaskAssign(*this, m_restLevel, level); }
void ScenTask::SetSpareFlagOne(bool flag) { TaskAssign(*this, m_spareFlagOne, flag); }
void ScenTask::SetSpareFlagTwo(bool flag) { TaskAssign(*this, m_spareFlagTwo, flag); }
void ScenTask::SetSpareCode(int code) { TaskAssign(*this, m_spareCode, code); }
void ScenTask::SetSpareLimit(int limit) { TaskAssign(*this, m_spareLimit, limit); }
void ScenTask::SetSpareValue(CPodFloat value) { TaskAssign(*this, m_spareValue, value); }
void ScenTask::SetAmmoLevel(CPodFloat level) { TaskAssign(*this, m_ammoLevel, level); }
void ScenTask::SetBasicsLevel(CPodFloat level) { TaskAssign(*this, m_basicsLevel, level); }
void ScenTask::SetFuelLevel(CPodFloat level) { TaskAssign(*this, m_fuelLevel, level); }
void ScenTask::SetCrossingMode(int mode) { TaskAssign(*this, m_crossingMode, mode); }
void ScenTask::SetTimingFactor(CPodFloat factor) { TaskAssign(*this, m_timingFactor, factor); }
void ScenTask::SetFinalFlag(bool flag) { TaskAssign(*this, m_finalFlag, flag); }







void ScenTask::AddReceiveOrdersEvent(ScenReceiveOrdersEvent* event)
{
    m_receiveOrdersEvents.push_back(CPodIDPtr<ScenReceiveOrdersEvent>(event));
    SetChanged();
}

// Takes out the first match only, so an event added twice stays listed once. The return right
// after the erase matters, since the iterator is no longer valid; an event not listed changes
// nothing.
void ScenTask::RemoveReceiveOrdersEvent(ScenReceiveOrdersEvent* event)
{
    for (auto it = m_receiveOrdersEvents.begin(); it != m_receiveOrdersEvents.end(); ++it) {
        if (it->Get() == event) {
            m_receiveOrdersEvents.erase(it);
            SetChanged();
            return;
        }
    }
}

void ScenTask::SetStrengthWarned(bool warned)
{
    m_strengthWarned = warned;
    SetChanged();
}

bool ScenTask::IsBelowAcceptableStrength() const
{
    ScenForceGroup* group = GetForceGroup();
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    if (!values)
        return false;
    // The 64-bit product keeps large groups from overflowing, and the shift drops the setting's 12
    // fraction bits. An establishment of 1000 at 0.5 gives 1000 * 2048 >> 12 = 500, so 499
    // personnel are below strength and 500 are not.
    const int64_t acceptable = (int64_t(values->estabPersonnel) * m_lossesSetting.GetRaw()) >> 12;
    return values->personnel < acceptable;
}
