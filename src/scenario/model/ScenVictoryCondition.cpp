/*
 * Keeps a victory objective's stored state: it moves the fields to and from an archive, upgrades
 * old point values and changes fields through setters. Loading goes through Serialise first;
 * ConvertOldOccupationPoints then works on the loaded objects in the database, because it needs
 * each objective's task. The setters shown here store the value as given, without a range check,
 * and mark the object as changed. Delete takes the objective out of its side before it takes it
 * out of the database.
 */
#include "scenario/model/ScenVictoryCondition.h"

#include <algorithm>
#include <limits>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"

POD_IMPLEMENT_CLASS(ScenVictoryCondition, CPodPersistent)

ScenVictoryCondition::ScenVictoryCondition() = default;

ScenVictoryCondition::~ScenVictoryCondition() = default;

namespace {

// Must agree with the first version test in Serialise: data older than this lacks the exit fields
// and holds occupation points as a rate.
constexpr int32_t kVersionOccupationTotals = 68;

// Marks the object changed even when the new value equals the old one. It is a free function, so
// it relies on SetChanged being callable from outside the class.
template <class T, class V>
void VictoryConditionAssign(ScenVictoryCondition& condition, T& member, const V& value)
{
    member = value;
    condition.SetChanged();
}

} // namespace

// One routine serves both loading and saving, so the order of the transfers is the file layout. A
// new field needs its own version test, or older files would be read out of step from that point
// on.
void ScenVictoryCondition::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    archive.TransferObject(m_side);
    archive.TransferObject(m_task);
    archive.Transfer(m_completionPoints);
    archive.Transfer(m_occupationPoints);
    // For older data these members keep the values they had before the load, which are the
    // header's defaults on a new object. The tests for 78 and 81 can sit inside because those
    // versions also pass this one.
    if (version >= 68) {
        archive.Transfer(m_exitPersonnelTarget);
        archive.Transfer(m_exitArmourTarget);
        archive.Transfer(m_exitBombardTarget);
        archive.Transfer(m_exitedCount);
        archive.Transfer(m_exitedPersonnel);
        archive.Transfer(m_exitedArmour);
        archive.Transfer(m_exitedBombard);
        archive.Transfer(m_completionEarned);
        archive.Transfer(m_occupationEarned);
        if (version >= 78)
            archive.Transfer(m_linked);
        if (version >= 81)
            archive.Transfer(m_linkGroup);
    }
    archive.Transfer(m_achieved);
    archive.Transfer(m_completionAwarded);
    archive.TransferObject(m_occupiedTime);
    archive.Transfer(m_description);
    // Done on loading only, so saving does not alter the text in memory. A one-character text and
    // the stock sentence both become an empty description.
    if (archive.IsLoading() &&
        (m_description.size() == 1 || m_description == "No Objective description provided."))
        m_description.clear();
    if (version >= 98)
        archive.Transfer(m_autoEnd);
    if (version >= 107)
        archive.TransferObject(m_achievedTime);
}

void ScenVictoryCondition::Delete()
{
    // Holds a reference until the function returns, so the object outlives the removals even if
    // the side or the database drops theirs. With a count of zero no reference is taken.
    CPtr<ScenVictoryCondition> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenSide* side = GetSide())
        side->RemoveVictoryCondition(this);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

// Run it once per load: a second run with the same dataVersion would multiply the totals again.
// For example, 5 points a minute with the objective time at minute 160 and the end at 219 gives a
// window of 60 minutes and a total of 300.
void ScenVictoryCondition::ConvertOldOccupationPoints(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    if (dataVersion >= kVersionOccupationTotals)
        return;
    for (CPodClassIterator<ScenVictoryCondition> it(database); !it.AtEnd(); it.Next()) {
        ScenVictoryCondition* condition = it.Current();
        // Without its task the window is unknown and the stored rate stays.
        if (!condition || condition->m_occupationPoints == 0 || !condition->GetTask())
            continue;
        // Points per minute over the window, in 64 bits so that a long window
        // cannot wrap the total.
        const int64_t total = int64_t(condition->m_occupationPoints) * std::max<int64_t>(0, condition->GetWindowMinutes());
        // A window of 0 or less was counted as 0 minutes, so such an objective ends up with 0
        // points. Larger results stop at the 32-bit limits, in either direction.
        condition->m_occupationPoints = static_cast<int32_t>(std::clamp<int64_t>(
            total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        condition->SetChanged();
    }
}

ScenSide* ScenVictoryCondition::GetSide() const
{
    return m_side.Get();
}

// Changes only this object's reference. The side's own list is not touched here, so the caller has
// to keep the two in step.
void ScenVictoryCondition::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

ScenTask* ScenVictoryCondition::GetTask() const
{
    return m_task.Get();
}

void ScenVictoryCondition::SetTask(ScenTask* task)
{
    m_task.Set(task);
    SetChanged();
}

void ScenVictoryCondition::SetCompletionPoints(int32_t points)
{
    m_completionPoints = points;
    SetChanged();
}

// The value is the total for the whole window, not a rate per minute.
void ScenVictoryCondition::SetOccupationPoints(int32_t points)
{
    m_occupationPoints = points;
    SetChanged();
}

void ScenVictoryCondition::SetExitedCount(int32_t count)
{
    m_exitedCount = count;
    SetChanged();
}

void ScenVictoryCondition::SetLinked(bool linked)
{
    m_linked = linked;
    SetChanged();
}

void ScenVictoryCondition::SetLinkGroup(int32_t group)
{
    m_linkGroup = group;
    SetChanged();
}

void ScenVictoryCondition::SetDescription(const std::string& description)
{
    m_description = description;
    SetChanged();
}

void ScenVictoryCondition::SetExitPersonnelTarget(int32_t value) { VictoryConditionAssign(*this, m_exitPersonnelTarget, value); }
void ScenVictoryCondition::SetExitArmourTarget(int32_t value) { VictoryConditionAssign(*this, m_exitArmourTarget, value); }
void ScenVictoryCondition::SetExitBombardTarget(int32_t value) { VictoryConditionAssign(*this, m_exitBombardTarget, value); }
void ScenVictoryCondition::SetExitedPersonnel(int32_t value) { VictoryConditionAssign(*this, m_exitedPersonnel, value); }
void ScenVictoryCondition::SetExitedArmour(int32_t value) { VictoryConditionAssign(*this, m_exitedArmour, value); }
void ScenVictoryCondition::SetExitedBombard(int32_t value) { VictoryConditionAssign(*this, m_exitedBombard, value); }
// Earned points are kept in fixed point, because one force's exit can be worth a fraction of a
// point.
void ScenVictoryCondition::SetCompletionEarned(CPodFloat value) { VictoryConditionAssign(*this, m_completionEarned, value); }
void ScenVictoryCondition::SetOccupationEarned(CPodFloat value) { VictoryConditionAssign(*this, m_occupationEarned, value); }
void ScenVictoryCondition::SetAutoEnd(bool autoEnd) { VictoryConditionAssign(*this, m_autoEnd, autoEnd); }
void ScenVictoryCondition::SetAchievedTime(const ZRDateTime& time) { VictoryConditionAssign(*this, m_achievedTime, time); }
