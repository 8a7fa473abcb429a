// How well a sub-force would fill a placement record: a misfit from what the
// record still lacks in each share category and how far the sub-force stands
// from the record's place.
#include <cstdlib>

#include "estab/EstabForce.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool IsBaseUnit(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    return estab && estab->GetCombatClass() == ScenBaseForce::kCategoryBase;
}

// A count scaled by the Base factor, whole part of the 32-bit raw product.
int32_t SubForcePlacementsScaled(int32_t count, CPodFloat factor) { return CPodFloatToInt(factor * count); }

// The relative miss of a category: against what is still needed, else (with
// nothing needed nor targeted) against the sub-force's share of the force.
CPodFloat CategoryFit(int32_t miss, int32_t need, int32_t target, const ForceGroupPlacement& record, int code,
                      CPodFloat step)
{
    // Needing 10 and offering 6 misses by 4, a fit of 0.4. An overfilled category has a negative
    // need: target 10 with 14 held and 6 offered misses by 10 against 4, giving 2.5. The absolute
    // value keeps that a penalty.
    if (need != 0)
        return CPodFloat::Ratio(miss, std::abs(need));
    // The target is met exactly, so whatever the sub-force brings in this category costs nothing.
    if (target != 0)
        return CPodFloat();
    // With 80 in the parent and a step of 0.25 the share is 20, so bringing 10 gives 0.5. Without
    // a parent or a share the category is neutral, which also avoids dividing by 0.
    const int32_t whole = record.parent ? SubForcePlacementsScaled(record.parent->GetCount(code), step) : 0;
    return whole != 0 ? CPodFloat::Ratio(miss, whole) : CPodFloat();
}

// How much distance counts beside the seven categories: for an advance guard it makes up 4 parts
// of 11, for a filler 0.5 of 7.5.
CPodFloat RoleWeight(int role)
{
    switch (role) {
    case kRoleAdvanceGuard: return CPodFloat(4);
    case kRoleMainGuard: return CPodFloat(3);
    case kRoleRearGuard: return CPodFloat(1);
    case kRoleLineFiller:
    case kRoleSupportFiller: return CPodFloat(0.5);
    default: return CPodFloat(2);
    }
}

bool IsMovingTask(int type) { return type == kTaskMove || type == kTaskAssault || type == kTaskReorg; }

} // namespace

// Fills the evaluation in place, overwriting its earlier figures, which lets ReevaluatePlacement
// run it on an existing entry.
void ScenSubForceGroup::EvaluatePlacement(CPodFloat step, int32_t extent, ForceGroupPlacement& record,
                                          PlacementEvaluation& e, const ScenTask& task)
{
    const ScenRealForce* root = GetRootForce();
    const CPodFloat base = IsBaseUnit(root) ? CPodFloat(0.5) : CPodFloat(1);
    e.record = &record;

    e.distance = DistanceToNearestUnit(record.position);
    // A force without frontage and without men has no extent: the distance
    // then weighs nothing.
    e.distanceRatio = CPodFloat::Ratio(e.distance, extent);
    // A sub-force holding its position gets half the distance penalty at records within a third of
    // the extent, unless the task is a moving one. With extent 3000 and distance 900 the ratio
    // drops from about 0.3 to 0.15.
    if (HoldsPosition() && !IsMovingTask(task.GetType()) && !(extent / 3 < e.distance))
        e.distanceRatio.SetRaw(e.distanceRatio.GetRaw() / 2);

    CPodFloat sum;
    for (int i = 0; i < kShareCategoryCount; ++i) {
        const int code = record.shares[i].code;
        const int32_t target = record.GetTargetCount(code);
        // Negative when the record already holds more than its target.
        const int32_t need = target - record.GetCount(code);
        const int32_t mine = SubForcePlacementsScaled(GetCount(code), base);
        const int32_t miss = std::abs(mine - need);
        const CPodFloat fit = CategoryFit(miss, need, target, record, code, step);
        e.fits[i].code = code;
        e.fits[i].fit = fit;
        sum += fit;
    }

    const CPodFloat weight = RoleWeight(record.role);
    // The divisor is the seven category fits plus the role's weight. Fits adding up to 1.4 and a
    // distance ratio of 0.5 for a main guard give (1.4 + 1.5) / 10 = 0.29.
    CPodFloat mean = (sum + e.distanceRatio * weight) / (CPodFloat(7) + weight);

    ScenForceGroup* forceGroup = task.GetForceGroup();
    const CPodFloat groupFresh =
        CPodFloat(1) - (forceGroup ? forceGroup->GetValues(false)->fatigue : CPodFloat());
    const CPodFloat ownFresh = CPodFloat(1) - (root ? root->GetFatigue() : CPodFloat());
    // Applies when the root unit's freshness is below 80% of the task group's. At group freshness
    // 0.9 the limit is 0.72, so a unit at 0.5 has its misfit doubled. A task without a group
    // counts as fully fresh.
    if (ownFresh < groupFresh - CPodFloat(0.2) * groupFresh)
        mean = mean * (CPodFloat(1) / ownFresh);
    e.misfit = mean;
}

void ScenSubForceGroup::EvaluatePlacements(std::vector<ForceGroupPlacement>& records, int32_t extent,
                                           const ScenTask& task)
{
    // Earlier evaluations are dropped, and with them any pointer FindPlacementEvaluation returned.
    // The new ones point into the records vector, which must stay in place while they are used.
    m_placementEvaluations.clear();
    // Three records give a step of 0.25.
    const CPodFloat step = CPodFloat(1) / CPodFloat(static_cast<int>(records.size()) + 1);
    for (ForceGroupPlacement& record : records) {
        PlacementEvaluation e;
        EvaluatePlacement(step, extent, record, e, task);
        m_placementEvaluations.push_back(e);
    }
}

void ScenSubForceGroup::ReevaluatePlacement(const std::vector<ForceGroupPlacement>& records, int32_t extent,
                                            const ForceGroupPlacement& record, const ScenTask& task)
{
    // The vector serves only to work out the step again, so pass the same records as in the full
    // evaluation.
    const CPodFloat step = CPodFloat(1) / CPodFloat(static_cast<int>(records.size()) + 1);
    for (PlacementEvaluation& e : m_placementEvaluations)
        if (e.record == &record)
            EvaluatePlacement(step, extent, *e.record, e, task);
}

CPodFloat ScenSubForceGroup::GetPlacementScore(const ForceGroupPlacement* record) const
{
    const PlacementEvaluation* e = FindPlacementEvaluation(record);
    return e ? e->misfit : CPodFloat();
}

const PlacementEvaluation* ScenSubForceGroup::FindPlacementEvaluation(const ForceGroupPlacement* record) const
{
    // Records are matched by address, so a copy of a record finds nothing.
    for (const PlacementEvaluation& e : m_placementEvaluations)
        if (e.record == record)
            return &e;
    return nullptr;
}

// Compares two plain averages without role weight, fatigue or the bonus for holding a position.
// With equal distances and one category of target 10, a group holding 8 misses by 0.2; adding 6
// makes 14 and a miss of 0.4, so the answer is true.
bool ScenSubForceGroup::WouldWorsenPlacement(const std::vector<ForceGroupPlacement>& records, int32_t extent,
                                             const ForceGroupPlacement& record)
{
    const CPodFloat step = CPodFloat(1) / CPodFloat(static_cast<int>(records.size()) + 1);

    // The record's group as it stands.
    ScenForceGroup* group = record.group.Get();
    const ScenRealForce* groupRoot = group ? group->GetRootForce() : nullptr;
    const CPodFloat groupBase = IsBaseUnit(groupRoot) ? CPodFloat(0.5) : CPodFloat(1);
    const int32_t groupDistance =
        group ? GetGroupDistanceTo(*group, record.position, IsSeniorHeadquarters(groupRoot)) : 0;
    CPodFloat alone = CPodFloat::Ratio(groupDistance, extent);

    // The same group with this sub-force added.
    const CPodFloat base = IsBaseUnit(GetRootForce()) ? CPodFloat(0.5) : CPodFloat(1);
    // The joined case takes this sub-force's own distance, not that of the group it would join.
    CPodFloat joined = CPodFloat::Ratio(DistanceToNearestUnit(record.position), extent);

    for (int i = 0; i < kShareCategoryCount; ++i) {
        const int code = record.shares[i].code;
        const int32_t target = record.GetTargetCount(code);
        const int32_t have = SubForcePlacementsScaled(record.GetCount(code), groupBase);
        // The target is passed as the need as well, so the miss is measured against the whole
        // target and not the part still lacking. A target of 0 falls through to the share of the
        // parent.
        alone += CategoryFit(std::abs(have - target), target, target, record, code, step);
        const int32_t with = record.GetCount(code) + SubForcePlacementsScaled(GetCount(code), base);
        joined += CategoryFit(std::abs(with - target), target, target, record, code, step);
    }
    // Eight terms each: seven categories and the distance. A tie counts as no worsening.
    return alone / 8 < joined / 8;
}
