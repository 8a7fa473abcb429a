// The unit tree, command assignment, human control and seniority. Parent links and
// subordinate lists come from files and may be damaged into cycles: every walk
// keeps the units it has seen and visits each once.
#include <algorithm>
#include <set>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"

namespace {

// Units that are not real forces take both begin and end from this one list, so a loop over their
// subordinates ends at once. Being static, it keeps those iterators valid after the call.
const ScenBaseForce::SubordinateList& EmptyList()
{
    static const ScenBaseForce::SubordinateList empty;
    return empty;
}

// Units whose base seniority is being decided further up the call stack; a unit met
// again is not asked about its relatives a second time.
thread_local std::set<const ScenBaseForce*> t_baseSeniorityInProgress;

// Without an establishment entry the category is -1, so callers need no null check of their own.
int32_t BaseForceTreeCategoryOf(const ScenBaseForce* unit)
{
    EstabForce* estab = unit->GetEstabForce();
    return estab ? estab->GetCombatClass() : -1;
}

// A smaller size number is a higher echelon. A unit with no establishment entry is taken as 5, so
// in IsSeniorTo it loses the echelon test to sizes 0 to 4.
int32_t BaseForceTreeEchelonOf(const ScenBaseForce* unit)
{
    EstabForce* estab = unit->GetEstabForce();
    return estab ? estab->GetSize() : 5;
}

// A unit without a commander ranks below every commander.
int64_t RankOf(const ScenBaseForce* unit)
{
    // Two units that both lack a commander tie here, and the callers then fall through to the
    // object ID.
    ScenCommander* commander = unit->GetCommander();
    return commander ? commander->GetRankIndex() : INT64_MIN;
}

} // namespace

// --- Chain of command, human control and seniority ---

ScenHumanPlayer* ScenBaseForce::GetHumanPlayer() const
{
    ScenCommand* command = GetCommand();
    if (!command)
        return nullptr;
    // The cast gives null for a missing player as well as for one that is not human, so callers
    // test a single pointer.
    return dynamic_cast<ScenHumanPlayer*>(command->GetPlayer());
}

bool ScenBaseForce::IsUnderDirectHumanControl() const
{
    ScenCommand* command = GetCommand();
    return command && command->IsUnderDirectHumanControl();
}

// Only the root unit of its side's on-map group reports the human player's own setting. A missing
// side, group or player, or any other unit in the tree, gives total staff management.
int32_t ScenBaseForce::GetStaffSupportSetting() const
{
    ScenSide* side = GetSide();
    ScenHumanPlayer* player = GetHumanPlayer();
    ScenForceGroup* onMap = side ? side->GetOnMapForceGroup() : nullptr;
    if (onMap && player && onMap->GetRootForce() == this)
        return player->GetStaffSupport();
    return ScenHumanPlayer::kTotalStaffManagement;
}

bool ScenBaseForce::IsSideTopForce() const
{
    ScenSide* side = GetSide();
    return side && side->GetTopForce() == this;
}

bool ScenBaseForce::IsHQOfEchelon(int32_t echelon) const
{
    EstabForce* estab = GetEstabForce();
    return estab && estab->GetCombatClass() == kCategoryHQ && estab->GetSize() == echelon;
}

bool ScenBaseForce::IsHQAtOrAboveEchelon(int32_t echelon) const
{
    EstabForce* estab = GetEstabForce();
    // Echelon numbers fall as the level rises, so "at or above" is a less-or-equal test: asked
    // about echelon 3, an HQ of size 2 passes and one of size 4 fails.
    return estab && estab->GetCombatClass() == kCategoryHQ && estab->GetSize() <= echelon;
}

bool ScenBaseForce::IsHQAtOrBelowEchelon(int32_t echelon) const
{
    EstabForce* estab = GetEstabForce();
    return estab && estab->GetCombatClass() == kCategoryHQ && estab->GetSize() >= echelon;
}

bool ScenBaseForce::IsBase() const
{
    return BaseForceTreeCategoryOf(this) == kCategoryBase;
}

// The tests run from strongest to weakest: HQ before everything, line before the rest, then
// echelon, commander's rank and object ID. Each pair of category tests must answer both ways
// round, or the two units could each claim to be senior. Two bases leave this order and are
// compared by IsBaseSeniorTo.
bool ScenBaseForce::IsSeniorTo(const ScenBaseForce* other) const
{
    // A missing unit ranks below every unit. IsBaseSeniorTo relies on this to favour a base that
    // has a relative where the other has none.
    if (!other)
        return true;
    const int32_t mine = BaseForceTreeCategoryOf(this);
    const int32_t theirs = BaseForceTreeCategoryOf(other);
    if (mine == kCategoryHQ && theirs != kCategoryHQ)
        return true;
    if (theirs == kCategoryHQ && mine != kCategoryHQ)
        return false;
    if (mine == kCategoryLine && theirs != kCategoryLine)
        return true;
    if (theirs == kCategoryLine && mine != kCategoryLine)
        return false;
    if (mine == kCategoryBase && theirs == kCategoryBase)
        return IsBaseSeniorTo(other);
    // What arrives here is two HQs, two line units, or two units of neither kind that are not both
    // bases. Echelon 2 beats echelon 4 whatever their commanders' ranks.
    const int32_t myEchelon = BaseForceTreeEchelonOf(this);
    const int32_t theirEchelon = BaseForceTreeEchelonOf(other);
    if (myEchelon != theirEchelon)
        return myEchelon < theirEchelon;
    const int64_t myRank = RankOf(this);
    const int64_t theirRank = RankOf(other);
    if (myRank != theirRank)
        return myRank > theirRank;
    // The lower ID wins the last tie, so of two units with different IDs just one is senior, and a
    // unit is not senior to itself.
    return GetObjectID() < other->GetObjectID();
}

// Bases are ranked by their relatives before themselves: parents first, then the senior units
// drawing on their depots, then their superiors, and finally their own rank and ID. Comparing
// relatives can lead back here through IsSeniorTo when those relatives are bases too, which is why
// the pairs under decision are recorded.
bool ScenBaseForce::IsBaseSeniorTo(const ScenBaseForce* other) const
{
    if (!other)
        return true;
    // One unit of the pair already in progress is enough to skip the relatives. Otherwise bases
    // that are each other's parent, superior or supplied unit would recurse without end.
    const bool revisit = t_baseSeniorityInProgress.count(this) || t_baseSeniorityInProgress.count(other);
    if (!revisit) {
        // Takes the pair out again on each of the early returns below. This block is entered only
        // when neither unit was in the set, so the erase cannot drop an entry that an outer call
        // still needs.
        struct Guard {
            const ScenBaseForce* a;
            const ScenBaseForce* b;
            Guard(const ScenBaseForce* x, const ScenBaseForce* y) : a(x), b(y)
            {
                t_baseSeniorityInProgress.insert(a);
                t_baseSeniorityInProgress.insert(b);
            }
            ~Guard()
            {
                t_baseSeniorityInProgress.erase(a);
                t_baseSeniorityInProgress.erase(b);
            }
        } guard(this, other);
        // The same two tests on a pair of relatives of the two bases.
        auto decide = [](const ScenBaseForce* mine, const ScenBaseForce* theirs, bool& result) {
            // The return value says whether the pair settled the matter, and result says for whom.
            // One relative against none wins for the side that has it; two missing relatives, or
            // the same relative on both sides, settle nothing and the next pair is tried.
            if (mine && mine->IsSeniorTo(theirs)) {
                result = true;
                return true;
            }
            if (theirs && theirs->IsSeniorTo(mine)) {
                result = false;
                return true;
            }
            return false;
        };
        bool result = false;
        if (decide(GetParentForce(), other->GetParentForce(), result))
            return result;
        const ScenRealForce* myReal = AsReal();
        const ScenRealForce* theirReal = other->AsReal();
        ScenRealForce* mySupplied = myReal ? myReal->GetDepot()->GetSeniorDrawingUnit() : nullptr;
        ScenRealForce* theirSupplied = theirReal ? theirReal->GetDepot()->GetSeniorDrawingUnit() : nullptr;
        if (decide(mySupplied, theirSupplied, result))
            return result;
        ScenRealForce* mySuperior = myReal ? myReal->GetSuperForce() : nullptr;
        ScenRealForce* theirSuperior = theirReal ? theirReal->GetSuperForce() : nullptr;
        if (decide(mySuperior, theirSuperior, result))
            return result;
    }
    // Reached when no pair of relatives decided, or at once on a revisit. It looks only at the two
    // bases themselves, which ends the recursion.
    const int64_t myRank = RankOf(this);
    const int64_t theirRank = RankOf(other);
    if (myRank != theirRank)
        return myRank > theirRank;
    return GetObjectID() < other->GetObjectID();
}

// --- Unit tree ---

ScenBaseForce::SubordinateList::const_iterator ScenBaseForce::GetSubordinateIterator() const
{
    // Callers walk the live list, so a loop over it must not add or remove subordinates on the
    // same unit: that may invalidate its iterators.
    const ScenRealForce* real = AsReal();
    return real ? real->m_subordinates.begin() : EmptyList().begin();
}

ScenBaseForce::SubordinateList::const_iterator ScenBaseForce::GetSubordinateEnd() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->m_subordinates.end() : EmptyList().end();
}

namespace {

// The entry of the list that names the unit, compared by database entry.
ScenBaseForce::SubordinateList::iterator FindEntry(ScenBaseForce::SubordinateList& list, ScenRealForce* force)
{
    const CPodIDPtr<ScenRealForce> key(force);
    return std::find_if(list.begin(), list.end(),
                        [&](const CPodIDPtr<ScenRealForce>& entry) { return entry == key || entry == force; });
}

} // namespace

void ScenBaseForce::AddSubordinate(ScenRealForce* force, bool removeFromOld)
{
    ScenRealForce* real = AsReal();
    if (!real || !force)
        return;
    // Read before the parent link is overwritten below, since the old parent can no longer be
    // found from the unit afterwards.
    ScenRealForce* old = force->GetParentForce();
    // An entry already present is kept, so adding the same unit twice leaves one entry in its old
    // position.
    if (FindEntry(real->m_subordinates, force) == real->m_subordinates.end()) {
        CPodIDPtr<ScenRealForce> entry;
        entry.Set(force);
        real->m_subordinates.push_back(entry);
    }
    force->m_parentForce.Set(real);
    // Both places here that write a parent link call this straight after, and new code that
    // changes the link needs to do the same.
    NoteChainChange();
    force->SetChanged();
    // When the unit is added again to its present parent, old equals real, and without that test
    // the entry just confirmed would be erased. With removeFromOld false the former parent keeps
    // its entry although the unit's own link names the new one.
    if (old && old != real && removeFromOld) {
        auto it = FindEntry(old->m_subordinates, force);
        if (it != old->m_subordinates.end())
            old->m_subordinates.erase(it);
        old->SetChanged();
    }
    SetChanged();
}

void ScenBaseForce::RemoveSubordinate(ScenRealForce* force)
{
    ScenRealForce* real = AsReal();
    if (!real || !force)
        return;
    force->SetSuperForce(nullptr);
    // The link is cleared only if it still points here. A unit that has moved on to another parent
    // keeps that parent, and only the leftover entry in this list goes.
    if (force->m_parentForce == real) {
        force->m_parentForce.SetNull();
        NoteChainChange();
        force->SetChanged();
    }
    auto it = FindEntry(real->m_subordinates, force);
    if (it != real->m_subordinates.end())
        real->m_subordinates.erase(it);
    SetChanged();
}

namespace {

// The units a walk up the chain has met, to stop where a damaged file's
// parents loop. Chains are short: the first few go in place, without the
// allocation of a set, and only a longer chain moves them into one.
class ChainWalkSeen {
public:
    // False when the unit was met before; else it is now.
    bool Insert(const ScenBaseForce* unit)
    {
        // Once the set is in use it holds everything met so far, the in-place units included, so
        // the array need not be searched again.
        if (!m_more.empty())
            return m_more.insert(unit).second;
        for (size_t i = 0; i < m_count; ++i)
            if (m_first[i] == unit)
                return false;
        if (m_count < kInPlace) {
            m_first[m_count++] = unit;
            return true;
        }
        // With 24 units in place, a 25th distinct one copies all 24 into the set and then joins
        // them. From then on the set is not empty and the array is no longer read.
        m_more.insert(m_first, m_first + m_count);
        return m_more.insert(unit).second;
    }

private:
    static constexpr size_t kInPlace = 24;
    // Left uninitialised on purpose of cost; only the first m_count slots are read.
    const ScenBaseForce* m_first[kInPlace];
    size_t m_count = 0;
    std::set<const ScenBaseForce*> m_more;
};

} // namespace

// Walks up from the other unit, which follows one chain, instead of searching down through the
// whole tree.
bool ScenBaseForce::IsAncestorOf(const ScenBaseForce* force) const
{
    return force && force->IsBelowEither(this, nullptr);
}

// The unit itself is marked as seen before the walk, so it is never counted as below itself, even
// when damaged parents lead back to it. A null argument matches nothing, which lets IsAncestorOf
// pass one unit.
bool ScenBaseForce::IsBelowEither(const ScenBaseForce* first, const ScenBaseForce* second) const
{
    ChainWalkSeen seen;
    seen.Insert(this);
    for (const ScenBaseForce* unit = GetParentForce(); unit && seen.Insert(unit); unit = unit->GetParentForce())
        if (unit == first || unit == second)
            return true;
    return false;
}

// Appends to the list without clearing it. The unit itself comes first and the highest parent
// last.
void ScenBaseForce::GetAncestry(std::vector<ScenBaseForce*>& list)
{
    ChainWalkSeen seen;
    for (ScenBaseForce* unit = this; unit && seen.Insert(unit); unit = unit->GetParentForce())
        list.push_back(unit);
}

// Returns the nearest parent on the map, and never the unit itself.
ScenRealForce* ScenBaseForce::GetOnMapAncestor() const
{
    ChainWalkSeen seen;
    seen.Insert(this);
    for (ScenRealForce* unit = GetParentForce(); unit && seen.Insert(unit); unit = unit->GetParentForce())
        if (unit->IsOnMap())
            return unit;
    return nullptr;
}

// Looks at direct subordinates only and returns the first match in list order, so that order
// decides between several bases.
ScenRealForce* ScenBaseForce::GetOnMapBaseSubordinate(bool requireHoldMission) const
{
    for (auto it = GetSubordinateIterator(); it != GetSubordinateEnd(); ++it) {
        ScenRealForce* unit = it->Get();
        if (unit && BaseForceTreeCategoryOf(unit) == kCategoryBase && unit->IsOnMap() &&
            (!requireHoldMission || unit->IsOnHoldMission()))
            return unit;
    }
    return nullptr;
}

bool ScenBaseForce::HasOnMapHQSubordinate() const
{
    for (auto it = GetSubordinateIterator(); it != GetSubordinateEnd(); ++it) {
        ScenRealForce* unit = it->Get();
        if (unit && BaseForceTreeCategoryOf(unit) == kCategoryHQ && unit->IsOnMap())
            return true;
    }
    return false;
}

bool ScenBaseForce::HasOnMapHQSubordinateInGroup(ScenForceGroup* group) const
{
    if (!group)
        return false;
    for (auto it = GetSubordinateIterator(); it != GetSubordinateEnd(); ++it) {
        ScenRealForce* unit = it->Get();
        if (unit && BaseForceTreeCategoryOf(unit) == kCategoryHQ && unit->IsOnMap() && group->Contains(unit))
            return true;
    }
    return false;
}

void ScenBaseForce::SetCommand(ScenCommand* command)
{
    if (ScenRealForce* real = AsReal())
        real->m_command.Set(command);
    SetChanged();
}

// Each unit takes the command of its superior, so a superior within the tree has to be settled
// before the units under it. The walk descends by subordinate lists but reads the command through
// GetSuperForce.
void ScenBaseForce::InheritCommand()
{
    std::set<const ScenBaseForce*> seen;
    std::vector<ScenRealForce*> pending;
    if (ScenRealForce* real = AsReal())
        pending.push_back(real);
    // Depth first, each unit before its subordinates in list order.
    while (!pending.empty()) {
        ScenRealForce* unit = pending.back();
        pending.pop_back();
        // Tested when a unit is taken off the stack, since it can be waiting there more than once
        // if several lists name it.
        if (!seen.insert(unit).second)
            continue;
        ScenCommand* command = unit->GetCommand();
        // A unit that is the HQ of its own command keeps it, and its subordinates can then inherit
        // from it. The side's top force inherits nothing and is left without a command.
        if (!command || command->GetHQUnit() != unit) {
            if (unit->IsSideTopForce()) {
                unit->m_command.SetNull();
            } else {
                ScenRealForce* superior = unit->GetSuperForce();
                unit->m_command.Set(superior ? superior->GetCommand() : nullptr);
            }
        }
        unit->SetChanged();
        const SubordinateList& subordinates = unit->m_subordinates;
        // Pushed in reverse because the stack hands back the last one first: for A, B, C the
        // pushes are C, B, A, and A is visited next.
        for (auto it = subordinates.rbegin(); it != subordinates.rend(); ++it)
            if (ScenRealForce* subordinate = it->Get())
                pending.push_back(subordinate);
    }
}
