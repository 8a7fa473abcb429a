/*
 * Tests units against the criteria of one task, scores them as candidates and hands back those it
 * can do without. HasPropertyOf holds the criterion table, read through LiveFigures for real units
 * and ShownFigures for display records, so both share one set of rules. IsEligible filters
 * candidates, Score ranks them, and the Release methods later unassign resources from m_assigned
 * through the owning allocation. Those calls need GetAllocation to return one; without it they
 * change nothing. ApplyToTask finally passes the forces still assigned to the task's force group.
 */
#include "ai/intel/ScenFTTAllocationRequirement.h"

#include <algorithm>

#include "ai/intel/AllocationSupport.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/intel/ScenSideIntel.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenFTTAllocationRequirement, ScenAllocationRequirement)

using namespace allocation;

namespace {

// Capability codes the criteria test.
constexpr int kCapMove = 0;
constexpr int kCapAssault = 7;
constexpr int kCapBombard = 9;
constexpr int kCapFire = 11;
constexpr int kCapConstructBridge = 22;

// Score adds this weight for each preferred or required criterion a unit meets. A unit that meets
// types 16 and 19 gets 0.5 + 0.2 = 0.7 before any adjustment for minimum and maximum.
CPodFloat WeightOf(int32_t type)
{
    switch (type) {
    case 14:
    case 19:
    case 25:
        return CPodFloat(0.2);
    case 15:
        return CPodFloat(0.3);
    case 16:
        return CPodFloat(0.5);
    case 20:
        return CPodFloat(1);
    default:
        return CPodFloat(0.1);
    }
}

// Only these types have a total that minimum and maximum can be compared with in Score. All of
// them lie within 1 to 24, so they can index CountedTotals directly; a new type must also fit
// kCriterionTypes and get a case in FigureOf.
bool IsCounted(int32_t type)
{
    switch (type) {
    case 1:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
        return true;
    default:
        return false;
    }
}

// The counted figure of a unit for a counted type (as a 16-bit whole number).
int32_t FigureOf(const ScenBaseForce* force, int32_t type)
{
    switch (type) {
    case 1:
        // Every unit counts as one here, whatever its category. Score asks only after the unit has
        // passed the type 1 test, and AssignedTotal checks the category itself.
        return 1;
    case 16:
        return static_cast<int16_t>(force->GetBridgeCount());
    case 17:
        return force->GetInfantryValue();
    case 18:
        return force->GetArmourValue();
    case 19:
        return force->GetEngineerValue();
    case 21:
        return force->GetBombardmentValue(1);
    case 22:
        return force->GetAntiPersonnelValue(1, 0);
    case 23:
        return force->GetAntiArmourValue(1, 0);
    case 24:
        return force->GetAntiPersonnelValue(1, 0) + force->GetAntiArmourValue(1, 0);
    default:
        return 0;
    }
}

// The figures a criterion reads: from the live unit, or from the snapshot that
// the display took of it (both as 16-bit whole numbers).
struct LiveFigures {
    const ScenBaseForce& force;
    int16_t Bridges() const { return static_cast<int16_t>(force.GetBridgeCount()); }
    int16_t Infantry() const { return force.GetInfantryValue(); }
    int16_t Armour() const { return force.GetArmourValue(); }
    int16_t AFVs() const { return static_cast<int16_t>(force.GetAFVCount()); }
    int16_t Engineers() const { return force.GetEngineerValue(); }
    int16_t Bombardment() const { return force.GetBombardmentValue(1); }
    int16_t AntiPersonnel() const { return force.GetAntiPersonnelValue(1, 0); }
    int16_t AntiArmour() const { return force.GetAntiArmourValue(1, 0); }
};

// The same figures taken from the display record, so a check on selected units needs no read of
// the live unit for them.
struct ShownFigures {
    const GameAnimForceData& record;
    int16_t Bridges() const { return static_cast<int16_t>(record.GetBridgeCount()); }
    int16_t Infantry() const { return static_cast<int16_t>(record.GetInfantryValue()); }
    int16_t Armour() const { return record.GetArmourValue(); }
    int16_t AFVs() const { return static_cast<int16_t>(record.GetAFVCount()); }
    int16_t Engineers() const { return static_cast<int16_t>(record.GetEngineerValue()); }
    int16_t Bombardment() const { return record.GetBombardmentValue(); }
    int16_t AntiPersonnel() const { return record.GetAntiPersonnelValue(); }
    int16_t AntiArmour() const { return record.GetAntiArmourValue(); }
};

// The criterion table for every type but 20 (the allocating headquarters),
// without the allocating-headquarters exclusion of type 2.
template <class Figures>
bool HasPropertyOf(const EstabForce& estab, const Figures& f, int32_t type,
                   ScenFTTAllocationRequirement::PropertyTest test)
{
    using Test = ScenFTTAllocationRequirement::PropertyTest;
    // Types 1 to 7 compare this combat class; type 7 is simply type 1 or type 6.
    const int category = estab.GetCombatClass();
    switch (type) {
    case 1:
        return category == kCategoryLine;
    case 2:
        // Headquarters of a size below 5 fail this criterion.
        return category == kCategoryHQ && estab.GetSize() >= 5;
    case 3:
        return category == kCategoryBase;
    case 4:
        return category == kCategoryStatic;
    case 5:
        return category == kCategorySupport;
    case 6:
        return category == kCategoryLineSupport;
    case 7:
        return category == kCategoryLine || category == kCategoryLineSupport;
    case 8:
    case 9:
    case 10:
    case 11:
        // Types 8 to 11 stand for establishment types 0 to 3; criterion 10, for example, matches
        // GetType() equal to 2.
        return estab.GetType() == type - 8;
    case 12:
        // A static unit that is capable of moving still earns the score for this type, but it
        // neither passes as eligible nor counts as a match.
        return estab.IsCapable(kCapMove) && (test == Test::Score || category != kCategoryStatic);
    case 13:
        return estab.IsCapable(kCapAssault);
    case 14:
        return estab.IsCapable(kCapBombard);
    case 15:
        return estab.IsCapable(kCapConstructBridge);
    case 16:
        return f.Bridges() != 0;
    case 17:
        return f.Infantry() != 0;
    case 18:
        // Eligibility looks at AFVs alone, while matching and scoring also accept an armour value.
        // A unit with armour value 4 and no AFVs is therefore scored for type 18, yet is refused
        // by a record of flag 2.
        if (test == Test::Eligible)
            return f.AFVs() != 0;
        return f.Armour() != 0 || f.AFVs() != 0;
    case 19:
        return f.Engineers() != 0;
    case 21:
        return f.Bombardment() != 0;
    case 22:
        return f.AntiPersonnel() != 0;
    case 23:
        return f.AntiArmour() != 0;
    case 24:
        return f.AntiPersonnel() != 0 || f.AntiArmour() != 0;
    case 25:
        return estab.IsCapable(kCapFire);
    default:
        return false;
    }
}

// Whether a headquarters' group values show a unit of the criterion's kind or
// a non-zero figure of it.
bool GroupHasProperty(const ForceGroupValues& v, int32_t type)
{
    switch (type) {
    case 1:
        return v.lineCount != 0;
    case 2:
        return v.lowSubordinateHQCount != 0;
    case 3:
        return v.baseCount != 0;
    case 4:
        return v.staticCount != 0;
    case 5:
        return v.supportCount != 0;
    case 6:
        return v.lineSupportCount != 0;
    case 7:
        return v.lineCount != 0 || v.lineSupportCount != 0;
    case 8:
    case 9:
    case 10:
    case 11:
        // Uses the same offset as the single-unit test: types 8 to 11 read typeCount entries 0 to
        // 3.
        return v.typeCount[type - 8] != 0;
    case 12:
        return v.canMove;
    case 13:
        return v.canAssault;
    case 14:
        return v.canBombard;
    case 15:
        return v.canConstructBridge;
    case 16:
        return static_cast<int16_t>(v.bridgeCount) != 0;
    case 17:
        return static_cast<int16_t>(v.infantryValue) != 0;
    case 18:
        return static_cast<int16_t>(v.armourValue) != 0 || static_cast<int16_t>(v.afvCount) != 0;
    case 19:
        return static_cast<int16_t>(v.engineerValue) != 0;
    case 21:
        return static_cast<int16_t>(v.bombardment) != 0;
    case 22:
        return v.GetAntiPersonnelValue(1, 0) != 0;
    case 23:
        return v.GetAntiArmourValue(1, 0) != 0;
    case 24:
        return v.GetAntiPersonnelValue(1, 0) != 0 || v.GetAntiArmourValue(1, 0) != 0;
    case 25:
        return v.canFire;
    default:
        return false;
    }
}

// How many steps up the chain of superiors the ancestor lies; 0 when it is not
// reached within the depth.
bool IsUnderWithin(const ScenBaseForce* force, const ScenBaseForce* ancestor, int depth)
{
    const ScenRealForce* up = force->GetParentForce();
    for (int step = 0; up && step < depth; ++step) {
        if (up == ancestor)
            return true;
        up = up->GetParentForce();
    }
    return false;
}

} // namespace

ScenFTTAllocationRequirement::ScenFTTAllocationRequirement() = default;
ScenFTTAllocationRequirement::~ScenFTTAllocationRequirement() = default;

void ScenFTTAllocationRequirement::Serialise(CPodArchive&) {}

void ScenFTTAllocationRequirement::SetTask(ScenTask* task)
{
    m_task = task;
}

void ScenFTTAllocationRequirement::SetUnitCounts(int32_t minimum, int32_t maximum)
{
    m_minimumUnits = minimum;
    m_maximumUnits = maximum;
}

// Looks the headquarters up once and keeps the answer. Until the requirement has an allocation
// nothing is kept, so an early call returns null and a later one tries again. Once an allocation
// has been seen the result stays, even when it is null or the group's root changes afterwards.
ScenRealForce* ScenFTTAllocationRequirement::GetAllocatingHQ() const
{
    if (!m_allocatingHQKnown) {
        ScenAllocation* allocation = GetAllocation();
        ScenForceGroup* group = allocation ? allocation->GetGroup() : nullptr;
        m_allocatingHQ = group ? group->GetRootForce() : nullptr;
        m_allocatingHQKnown = allocation != nullptr;
    }
    return m_allocatingHQ;
}

// -------------------------------------------------------------------- criteria

void ScenFTTAllocationRequirement::AddCriterion(const AllocationCriterion& criterion)
{
    m_criteria.push_back(criterion);
}

void ScenFTTAllocationRequirement::SetCriterionFlag(int32_t type, int32_t flag, int32_t minimum)
{
    if (AllocationCriterion* found = FindCriterion(type)) {
        found->flag = flag;
        if (minimum)
            found->minimum = minimum;
        return;
    }
    AllocationCriterion added;
    added.type = type;
    added.flag = flag;
    added.minimum = minimum;
    AddCriterion(added);
}

void ScenFTTAllocationRequirement::RemoveCriterion(const AllocationCriterion& criterion)
{
    auto it = std::find(m_criteria.begin(), m_criteria.end(), criterion);
    if (it != m_criteria.end())
        m_criteria.erase(it);
}

// Searches from the back, so with duplicate types the latest record wins. The pointer leads into
// m_criteria and must not be kept across a call that adds or removes records.
AllocationCriterion* ScenFTTAllocationRequirement::FindCriterion(int32_t type)
{
    for (auto it = m_criteria.rbegin(); it != m_criteria.rend(); ++it)
        if (it->type == type)
            return &*it;
    return nullptr;
}

const AllocationCriterion* ScenFTTAllocationRequirement::FindCriterion(int32_t type) const
{
    // The cast only shares the search; the non-const overload changes nothing itself.
    return const_cast<ScenFTTAllocationRequirement*>(this)->FindCriterion(type);
}

const AllocationCriterion* ScenFTTAllocationRequirement::FindCriterionWithFlag(int32_t type, int32_t flag) const
{
    for (const AllocationCriterion& c : m_criteria)
        if (c.type == type && c.flag == flag)
            return &c;
    return nullptr;
}

// Makes types 19, 15 and 16 preferred, with minimums 10, 1 and 1. An existing record is changed in
// place and keeps its maximum and selective values, so repeated calls add no duplicates.
void ScenFTTAllocationRequirement::AddBridgingCriteria()
{
    const struct {
        int32_t type, minimum;
    } wanted[] = {{19, 10}, {15, 1}, {16, 1}};
    for (const auto& w : wanted) {
        if (AllocationCriterion* c = FindCriterion(w.type)) {
            c->flag = 1;
            c->minimum = w.minimum;
        } else {
            m_criteria.push_back(AllocationCriterion{w.type, 1, w.minimum, 0, 1});
        }
    }
}

// Drops at most one record of each bridging type, the last one, whatever its flag. Earlier
// duplicates remain.
void ScenFTTAllocationRequirement::RemoveBridgingCriteria()
{
    for (int32_t type : {19, 15, 16}) {
        for (auto it = m_criteria.rbegin(); it != m_criteria.rend(); ++it) {
            if (it->type == type) {
                // A reverse iterator's base() points one element past the one it refers to, so
                // stepping on first gives the forward iterator of the record itself. Erasing
                // invalidates the loop's iterator, hence the break right after.
                m_criteria.erase(std::next(it).base());
                break;
            }
        }
    }
}

// All three types must have a record with flag 1; with any of them missing or carrying only
// another flag, the task does not count as a bridging task.
bool ScenFTTAllocationRequirement::HasBridgingCriteria() const
{
    return HasCriterion(19, 1) && HasCriterion(15, 1) && HasCriterion(16, 1);
}

// ------------------------------------------------------------ candidate queries

bool ScenFTTAllocationRequirement::HasProperty(const ScenBaseForce* force, int32_t type, PropertyTest test) const
{
    if (!force)
        return false;
    // Type 20 is a question of identity, so it is settled before the establishment is needed. With
    // no allocating headquarters known the comparison fails, as force is not null here.
    if (type == 20)
        return force == GetAllocatingHQ();
    const EstabForce* estab = force->GetEstabForce();
    if (!estab)
        return false;
    // The allocating headquarters does not count as a match for type 2, so it cannot fill the wish
    // for a subordinate one. Eligibility and score still treat it as having the property.
    if (type == 2 && test == PropertyTest::Match && force == GetAllocatingHQ())
        return false;
    return HasPropertyOf(*estab, LiveFigures{*force}, type, test);
}

// Refuses a force that has a property of flag 0 or lacks one of flag 2. Flag 1 is only a
// preference and plays no part in those two tests. An empty criteria list accepts every force.
bool ScenFTTAllocationRequirement::IsEligible(const ScenBaseForce* force) const
{
    for (const AllocationCriterion& c : m_criteria) {
        const bool has = HasProperty(force, c.type, PropertyTest::Eligible);
        if (c.flag == 0 && has)
            return false;
        if (c.flag == 2 && !has)
            return false;
        // A type 1 maximum closes the task to more line units once exactly that many are
        // allocated. With a maximum of 3 and three line units assigned, a fourth is refused, while
        // a unit of another category still gets through. The null ancestor makes the count cover
        // the whole list, so the depth of 0 is not used.
        if (c.type == 1 && c.maximum != 0 && HasProperty(force, 1, PropertyTest::Eligible) &&
            CountAllocatedUnder(nullptr, true, 0) == c.maximum)
            return false;
    }
    return true;
}

// ------------------------------------------------- the new-task tool's checks

bool ScenFTTAllocationRequirement::CheckSelectedUnit(const GameAnimForceData& record) const
{
    const EstabForce* estab = record.GetEstabForce();
    for (const AllocationCriterion& c : m_criteria) {
        // Preferences are left to CheckSelection, which judges the units together, and type 20 is
        // not tested on a single unit.
        if ((c.flag != 0 && c.flag != 2) || c.type == 20)
            continue;
        // A record without an establishment has no property at all: it passes the refusing
        // criteria and fails the insisting ones.
        const bool has = estab && HasPropertyOf(*estab, ShownFigures{record}, c.type, PropertyTest::Eligible);
        if (c.flag == 0 && has)
            return false;
        if (c.flag == 2 && !has)
            return false;
    }
    return true;
}

// Each preferred criterion needs one unit that has it, and different units may meet different
// criteria. An empty selection passes only when there is no criterion of flag 1. Null records are
// skipped.
bool ScenFTTAllocationRequirement::CheckSelection(const std::vector<const GameAnimForceData*>& records) const
{
    for (const AllocationCriterion& c : m_criteria) {
        if (c.flag != 1)
            continue;
        bool met = false;
        for (const GameAnimForceData* record : records) {
            if (record && SelectedUnitHas(*record, c)) {
                met = true;
                break;
            }
        }
        if (!met)
            return false;
    }
    return true;
}

bool ScenFTTAllocationRequirement::SelectedUnitHas(const GameAnimForceData& record,
                                                   const AllocationCriterion& criterion) const
{
    if (criterion.selective == 0)
        return true;
    if (criterion.type == 20) {
        const GameAnimForce* owner = record.GetOwner();
        return owner && owner->GetForce() && owner->GetForce() == GetAllocatingHQ();
    }
    const EstabForce* estab = record.GetEstabForce();
    if (!estab)
        return false;
    bool has = HasPropertyOf(*estab, ShownFigures{record}, criterion.type, PropertyTest::Match);
    // Being able to move or assault is not enough for types 12 and 13: the unit must also be
    // non-static, not refueling and not short of fuel.
    if (has && (criterion.type == 12 || criterion.type == 13)) {
        // A level of -1 is a unit that carries no fuel, which is never short of it.
        const CPodFloat fuel = record.GetFuelLevel();
        // A level of 0.05 is short of fuel, 0.1 is not, and negative levels are excluded by the
        // first comparison.
        const bool shortOfFuel = fuel >= CPodFloat() && fuel < CPodFloat(0.1);
        has = estab->GetCombatClass() != kCategoryStatic &&
              record.GetReactionStatus() != ScenRealForce::kReactionRefueling && !shortOfFuel;
    }
    // A headquarters that lacks the property itself can still supply it through its group. This
    // comes after the fuel test, so a headquarters that failed there is also judged by its group
    // values. Without cached values the answer stays false.
    if (!has && estab->GetCombatClass() == kCategoryHQ) {
        const ScenForceGroup* group = record.GetOpPlanGroup();
        const ForceGroupValues* values = group ? group->GetValuesCache() : nullptr;
        has = values && GroupHasProperty(*values, criterion.type);
    }
    return has;
}

namespace {

// Sums one counted type over the assigned units, skipping resources without a force. For type 1
// the resource's own category decides, because FigureOf would give 1 for any unit.
int32_t AssignedTotal(const ScenAllocationRequirement::ResourceList& assigned, int32_t type)
{
    int32_t total = 0;
    for (const CPtr<ScenAllocationResource>& r : assigned) {
        const ScenRealForce* unit = r->GetForce();
        if (!unit)
            continue;
        if (type == 1)
            total += r->GetCategory() == kCategoryLine ? 1 : 0;
        else
            total += FigureOf(unit, type);
    }
    return total;
}

} // namespace

// Does the summing once, so that many candidates can be scored against the same assigned list.
// Types that no preferring or insisting criterion counts stay 0.
ScenFTTAllocationRequirement::CountedTotals ScenFTTAllocationRequirement::ComputeCountedTotals() const
{
    CountedTotals totals{};
    std::array<bool, kCriterionTypes + 1> done{};
    for (const AllocationCriterion& c : m_criteria) {
        // IsCounted has to come before done[c.type], since it rejects types outside the array. The
        // done flags keep duplicate records of a type from being summed again.
        if ((c.flag != 1 && c.flag != 2) || !IsCounted(c.type) || done[c.type])
            continue;
        done[c.type] = true;
        totals[c.type] = AssignedTotal(m_assigned, c.type);
    }
    return totals;
}

// Adds the weight of each preferred or required property the unit has, then nudges counted types
// by 0.1. It does not test eligibility; callers ask IsEligible for that. Totals passed in must
// come from ComputeCountedTotals on the same criteria and assigned list.
CPodFloat ScenFTTAllocationRequirement::Score(const ScenBaseForce* force, const CountedTotals* totals) const
{
    CPodFloat score;
    for (const AllocationCriterion& c : m_criteria) {
        if (c.flag != 1 && c.flag != 2)
            continue;
        if (!HasProperty(force, c.type, PropertyTest::Score))
            continue;
        score += WeightOf(c.type);
        if (!IsCounted(c.type))
            continue;
        const int32_t current = totals ? (*totals)[c.type] : AssignedTotal(m_assigned, c.type);
        const int32_t added = FigureOf(force, c.type);
        const bool overMaximum = c.maximum != 0 && c.maximum < current + added;
        // Example for type 19, weight 0.2, with minimum 10 and a current total of 4: a unit adding
        // 3 scores 0.2 + 0.1 = 0.3. With a maximum of 6 the sum of 7 exceeds it, and the score is
        // 0.2 - 0.1 = 0.1. The maximum outweighs an unmet minimum.
        if (c.minimum != 0 && current < c.minimum && !overMaximum)
            score += CPodFloat(0.1);
        else if (overMaximum)
            score -= CPodFloat(0.1);
    }
    return score;
}

bool ScenFTTAllocationRequirement::MatchesCriterion(const ScenBaseForce* force,
                                                    const AllocationCriterion& criterion) const
{
    if (criterion.selective == 0)
        return true;
    return HasProperty(force, criterion.type, PropertyTest::Match);
}

// A unit is kept when it matches a preferred criterion whose target is not exceeded. With a target
// of 1, one match in the list keeps the unit, and two matches no longer do. A unit that matches no
// preferred criterion is surplus.
bool ScenFTTAllocationRequirement::IsSurplusToCriteria(const ScenBaseForce* force) const
{
    for (const AllocationCriterion& c : m_criteria) {
        if (c.flag != 1 || !MatchesCriterion(force, c))
            continue;
        if (GetCriterionTarget(c.type) >= CountMatches(c))
            return false;
    }
    return true;
}

int ScenFTTAllocationRequirement::CountMatches(const AllocationCriterion& criterion) const
{
    int count = 0;
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        if (r->GetForce() && MatchesCriterion(r->GetForce(), criterion))
            ++count;
    return count;
}

// The number of matches worth keeping: m_hqTarget for type 2 and 1 for other types. The last
// record of the type decides, and a missing or refusing one gives 0.
int32_t ScenFTTAllocationRequirement::GetCriterionTarget(int32_t type) const
{
    const AllocationCriterion* c = FindCriterion(type);
    if (!c || c->flag == 0)
        return 0;
    return type == 2 ? m_hqTarget : 1;
}

// Only preferences are checked against the assigned units; a record with any other flag passes at
// once. One matching unit is enough, and the minimum is not consulted.
bool ScenFTTAllocationRequirement::IsCriterionSatisfied(const AllocationCriterion& criterion) const
{
    if (criterion.flag != 1)
        return true;
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        if (r->GetForce() && MatchesCriterion(r->GetForce(), criterion))
            return true;
    return false;
}

bool ScenFTTAllocationRequirement::BridgingCriteriaSatisfied() const
{
    if (!HasBridgingCriteria())
        return false;
    for (int32_t type : {19, 15, 16})
        if (!IsCriterionSatisfied(*FindCriterionWithFlag(type, 1)))
            return false;
    return true;
}

bool ScenFTTAllocationRequirement::LineCriterionSatisfied() const
{
    const AllocationCriterion* c = FindCriterionWithFlag(1, 2);
    if (!c)
        c = FindCriterionWithFlag(1, 1);
    return c && IsCriterionSatisfied(*c);
}

bool ScenFTTAllocationRequirement::HasResourceForce(const ScenBaseForce* force) const
{
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        if (r->GetForce() == force)
            return true;
    return false;
}

// The result is negative when more power is assigned than required: 20 required and 23 assigned
// gives -3.
CPodFloat ScenFTTAllocationRequirement::GetShortfall() const
{
    CPodFloat sum;
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        sum += r->GetCombatPower();
    return m_requiredCombatPower - sum;
}

ScenRealForce* ScenFTTAllocationRequirement::GetSeniorAllocatedForce() const
{
    ScenRealForce* best = nullptr;
    int bestEchelon = 0;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        ScenRealForce* unit = r->GetForce();
        if (!unit)
            continue;
        const int echelon = r->GetEchelon();
        // The smallest echelon number wins, and IsSeniorTo settles ties. Testing !best first lets
        // the first unit in without comparing it to the initial 0.
        if (!best || echelon < bestEchelon || (echelon == bestEchelon && unit->IsSeniorTo(best))) {
            best = unit;
            bestEchelon = echelon;
        }
    }
    return best;
}

// Asks whether a unit may follow its direct parent into the task. The parent must itself be
// assigned and be a headquarters of echelon 5.
bool ScenFTTAllocationRequirement::MayJoinAllocatedBattalion(const ScenBaseForce* force) const
{
    const ScenRealForce* battalion = force ? force->GetParentForce() : nullptr;
    if (!battalion || !HasResourceForce(battalion))
        return false;
    if (CategoryOf(battalion) != kCategoryHQ || EchelonOf(battalion) != 5)
        return false;
    const EstabForce* estab = force->GetEstabForce();
    // These two subtypes join regardless of how many line units the battalion already has here.
    if (estab && (estab->GetSubType() == 203 || estab->GetSubType() == 209))
        return true;
    // Only line units directly under the battalion are counted. With two assigned, this unit may
    // come as the third; with three, it is turned away.
    return CountAllocatedUnder(battalion, true, 1) < 3;
}

int ScenFTTAllocationRequirement::CountAllocatedHQsUnder(const ScenBaseForce* superior, int depth) const
{
    int count = 0;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        const ScenRealForce* unit = r->GetForce();
        if (unit && unit != superior && r->GetCategory() == kCategoryHQ && IsUnderWithin(unit, superior, depth))
            ++count;
    }
    return count;
}

int ScenFTTAllocationRequirement::CountAllocatedUnder(const ScenBaseForce* ancestor, bool lineOnly, int depth) const
{
    int count = 0;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        const ScenRealForce* unit = r->GetForce();
        if (!unit || (lineOnly && r->GetCategory() != kCategoryLine))
            continue;
        // No ancestor counts every allocated unit of the kind.
        if (!ancestor || IsUnderWithin(unit, ancestor, depth))
            ++count;
    }
    return count;
}

// --------------------------------------------------------------------- changes

void ScenFTTAllocationRequirement::ComputeEnemyProfile(int32_t radius)
{
    const ScenRealForce* hq = GetAllocatingHQ();
    const ScenSideIntel* intel = hq ? hq->GetSideIntel() : nullptr;
    if (!intel)
        return;
    std::vector<GridLoc> blocks;
    // With a null location the block list stays empty, and the profile is still worked out from
    // that empty list. The early return above differs: it leaves m_enemyProfile as it was.
    if (!m_location.IsNull())
        intel->CollectEnemyBlocksNear(GridLoc(m_location), radius, blocks, false, false);
    intel->SumEnemyProfileAround(blocks, m_enemyProfile, true);
}

void ScenFTTAllocationRequirement::UpdateSubordinateHQCounts()
{
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        r->SetRank(CountAllocatedHQsUnder(r->GetForce(), 1));
}

// Applies only to a task that has the three bridging criteria and does not meet them. Units that
// cannot reach the task go first, then the other resources that are not fixed. With mark set,
// their suitability for this requirement is also turned off.
void ScenFTTAllocationRequirement::ReleaseIfBridgingUnmet(bool mark)
{
    if (!HasBridgingCriteria() || BridgingCriteriaSatisfied())
        return;
    ScenAllocation* allocation = GetAllocation();
    if (!allocation)
        return;
    ResourceList released;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        if (r->IsFixed())
            continue;
        // The cast gives null when there is no suitability or it is of another kind; such a
        // resource is passed over in this step.
        auto* s = dynamic_cast<ScenFTTSuitability*>(r->FindSuitability(this));
        if (s && !s->IsReachable()) {
            released.push_back(r);
            if (mark)
                s->SetSuitable(false);
        }
    }
    // The releases wait until the walk over m_assigned has ended, so the list is not altered while
    // it is being iterated. The other release methods follow the same order.
    for (const CPtr<ScenAllocationResource>& r : released)
        allocation->Unassign(r, this);
    if (!HasBridgingCriteria())
        return;
    released.clear();
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        if (r->IsFixed())
            continue;
        released.push_back(r);
        if (mark)
            if (ScenSuitability* s = r->FindSuitability(this))
                s->SetSuitable(false);
    }
    for (const CPtr<ScenAllocationResource>& r : released)
        allocation->Unassign(r, this);
}

// When the line criterion is not met, the units already gathered are given up together, apart from
// fixed ones. With mark set, each suitability of the expected kind also records reason 7.
void ScenFTTAllocationRequirement::ReleaseIfLineUnmet(bool mark)
{
    if (!(HasCriterion(1, 1) || HasCriterion(1, 2)) || LineCriterionSatisfied())
        return;
    ScenAllocation* allocation = GetAllocation();
    if (!allocation)
        return;
    ResourceList released;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        if (r->IsFixed())
            continue;
        released.push_back(r);
        if (mark) {
            if (auto* s = dynamic_cast<ScenFTTSuitability*>(r->FindSuitability(this))) {
                s->SetSuitable(false);
                s->SetReason(7);
            }
        }
    }
    for (const CPtr<ScenAllocationResource>& r : released)
        allocation->Unassign(r, this);
}

void ScenFTTAllocationRequirement::ReleaseSurplus()
{
    // Sorting comes first because power is added up in list order: units near the front fill the
    // need, and later ones must justify staying.
    SortAssignedByRank();
    const CPodFloat need = m_requiredCombatPower;
    CPodFloat accumulated;
    ResourceList released;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        if (r->IsFixed())
            continue;
        const ScenRealForce* unit = r->GetForce();
        const CPodFloat power = r->GetCombatPower();
        // The cap limits how far a unit may overshoot the need. For a need of 20 it is 21, or 30
        // when a lone resource is allowed the wider limit. For a need of 8 the wider limit is 15,
        // since 12 lies below that floor.
        const CPodFloat cap = m_singleForceCap != 0 && m_assigned.size() == 1 ? Max(CPodFloat(15), need * CPodFloat(1.5))
                                                                              : need * CPodFloat(1.05);
        // With a need of 20 and 18 gathered, a unit of power 2 stays, as 20 is within 21, but one
        // of 5 would reach 23 and must be wanted by a criterion. The !unit test precedes the
        // surplus test and also guarantees a non-null unit in the block below.
        bool stays = (accumulated < need && accumulated + power <= cap) || !unit || !IsSurplusToCriteria(unit);
        if (!stays) {
            // A unit that would otherwise go may stay with its assigned superior, either as a base
            // unit or as a support unit of arm 2 under a superior of echelon 5.
            const ScenRealForce* superior = unit->GetParentForce();
            if (superior && HasResourceForce(superior)) {
                const bool supportArtillery = EchelonOf(superior) == 5 && r->GetCategory() == kCategorySupport &&
                                              ArmOf(unit) == 2;
                stays = supportArtillery || r->GetCategory() == kCategoryBase;
            }
        }
        if (stays)
            accumulated += power;
        else
            released.push_back(r);
    }
    ScenAllocation* allocation = GetAllocation();
    if (!allocation)
        return;
    for (const CPtr<ScenAllocationResource>& r : released)
        allocation->Unassign(r, this);
}

CPodFloat ScenFTTAllocationRequirement::GetFulfilment() const
{
    // A task that needs no combat power reports 0, which also avoids dividing by zero.
    if (m_requiredCombatPower == CPodFloat())
        return CPodFloat();
    CPodFloat sum;
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        sum += r->GetCombatPower();
    // The division is done in CPodLongFloat and then converted back. With 15 assigned of 20
    // required the ratio is 0.75, which is scaled by the required amount; it is not capped, so it
    // can exceed 1.
    const CPodFloat ratio(CPodLongFloat(sum) / CPodLongFloat(m_requiredCombatPower));
    return ratio * GetRequiredAmount();
}

void ScenFTTAllocationRequirement::ApplyToTask()
{
    ScenForceGroup* target = m_task ? m_task->GetForceGroup() : nullptr;
    if (!target)
        return;
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        if (!r->GetForce())
            continue;
        // AddGroup takes a group and not a single force, so each force is wrapped in a temporary
        // group with itself as root.
        ScenForceGroup one;
        one.SetRootForce(r->GetForce());
        target->AddGroup(one);
    }
}
