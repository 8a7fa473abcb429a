#pragma once
// One task inside a forces-to-tasks allocation: which kinds of unit the task
// refuses, prefers or insists on (its criteria), how much combat power it needs,
// where it lies, and which of the units given to it are surplus.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenAllocation.h"
#include "foundation/base/ZRGeometry.h"

class GameAnimForceData;
class ScenBaseForce;
class ScenTask;

// A property that a task tests its candidates for. Flag 0 refuses units with
// the property, 1 prefers them, 2 accepts only them; minimum and maximum bound
// the allocated total of a counted property (0 none); selective 0 makes every
// unit match.
struct AllocationCriterion {
    int32_t type = 0;
    int32_t flag = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t selective = 1;

    friend bool operator==(const AllocationCriterion&, const AllocationCriterion&) = default;
};

class ScenFTTAllocationRequirement : public ScenAllocationRequirement {
    POD_DECLARE_CLASS(ScenFTTAllocationRequirement)

public:
    using CriterionList = std::vector<AllocationCriterion>;
    static constexpr int32_t kCriterionTypes = 25;

    ScenFTTAllocationRequirement();
    ~ScenFTTAllocationRequirement() override;

    void Serialise(CPodArchive& archive) override;
    void AfterSweep() override { ReleaseSurplus(); }
    CPodFloat GetFill() const override { return GetFulfilment(); }
    void Apply() override { ApplyToTask(); }
    // Left to the planners; changes nothing.
    virtual void CheckStaticSupport() {}

    // ---------------------------------------------------------------- criteria
    void AddCriterion(const AllocationCriterion& criterion);
    // The last record of the type takes the flag (and the minimum, when one is
    // given); without one a record of the type, flag and minimum is added.
    void SetCriterionFlag(int32_t type, int32_t flag, int32_t minimum = 0);
    // Removes the first record equal to it.
    void RemoveCriterion(const AllocationCriterion& criterion);
    // The last record of the type, or null.
    AllocationCriterion* FindCriterion(int32_t type);
    const AllocationCriterion* FindCriterion(int32_t type) const;
    // The first record with both, or null.
    const AllocationCriterion* FindCriterionWithFlag(int32_t type, int32_t flag) const;
    bool HasCriterion(int32_t type, int32_t flag) const { return FindCriterionWithFlag(type, flag) != nullptr; }
    const CriterionList& GetCriteria() const { return m_criteria; }
    int GetCriterionCount() const { return static_cast<int>(m_criteria.size()); }
    bool PrefersAllocatingHQ() const { return HasCriterion(20, 1); }
    void AddBridgingCriteria();
    void RemoveBridgingCriteria();
    bool HasBridgingCriteria() const;

    // ---------------------------------------------------------------- settings
    ScenTask* GetTask() const { return m_task; }
    void SetTask(ScenTask* task);
    int32_t GetMaximumDistance() const { return m_maximumDistance; }
    int32_t GetNearDistance() const { return m_nearDistance; }
    void SetNearDistance(int32_t distance) { m_nearDistance = distance; }
    CPodFloat GetRequiredCombatPower() const { return m_requiredCombatPower; }
    void SetRequiredCombatPower(CPodFloat power) { m_requiredCombatPower = power; }
    const ZRPoint<int32_t>& GetLocation() const { return m_location; }
    void SetLocation(const ZRPoint<int32_t>& location) { m_location = location; }
    const IntelStrengthProfile& GetEnemyProfile() const { return m_enemyProfile; }
    void SetEnemyProfile(const IntelStrengthProfile& profile) { m_enemyProfile = profile; }
    int32_t GetHQTarget() const { return m_hqTarget; }
    void SetHQTarget(int32_t target) { m_hqTarget = target; }
    int32_t GetSingleForceCap() const { return m_singleForceCap; }
    void SetSingleForceCap(int32_t cap) { m_singleForceCap = cap; }
    // The three numbers the allocation keeps here: the control code of the
    // location, the nearest known enemy's distance and the task's area radius.
    int32_t GetControlCode() const { return m_controlCode; }
    void SetControlCode(int32_t code) { m_controlCode = code; }
    int32_t GetEnemyDistance() const { return m_enemyDistance; }
    void SetEnemyDistance(int32_t distance) { m_enemyDistance = distance; }
    int32_t GetAreaRadius() const { return m_areaRadius; }
    void SetAreaRadius(int32_t radius) { m_areaRadius = radius; }
    // The unit counts the allocation works out when it seeds the requirement.
    int32_t GetMinimumUnits() const { return m_minimumUnits; }
    int32_t GetMaximumUnits() const { return m_maximumUnits; }
    void SetUnitCounts(int32_t minimum, int32_t maximum);

    // ------------------------------------------------------ candidate queries
    bool IsEligible(const ScenBaseForce* force) const;
    // The allocated total of each counted criterion type (by type), which every
    // score reads. Inputs: the assigned list, each assigned resource's category
    // and its unit's figures (establishment, strength, AFV and gun levels,
    // bridges). A caller may keep one only while none of them changes.
    using CountedTotals = std::array<int32_t, kCriterionTypes + 1>;
    CountedTotals ComputeCountedTotals() const;
    CPodFloat Score(const ScenBaseForce* force) const { return Score(force, nullptr); }
    // With totals null each counted total is summed afresh.
    CPodFloat Score(const ScenBaseForce* force, const CountedTotals* totals) const;
    bool MatchesCriterion(const ScenBaseForce* force, const AllocationCriterion& criterion) const;
    bool IsSurplusToCriteria(const ScenBaseForce* force) const;
    int CountMatches(const AllocationCriterion& criterion) const;
    int32_t GetCriterionTarget(int32_t type) const;
    bool IsCriterionSatisfied(const AllocationCriterion& criterion) const;
    bool BridgingCriteriaSatisfied() const;
    bool LineCriterionSatisfied() const;
    bool HasResourceForce(const ScenBaseForce* force) const;
    CPodFloat GetShortfall() const;
    ScenRealForce* GetSeniorAllocatedForce() const;
    bool MayJoinAllocatedBattalion(const ScenBaseForce* force) const;
    int CountAllocatedHQsUnder(const ScenBaseForce* superior, int depth) const;
    int CountAllocatedUnder(const ScenBaseForce* ancestor, bool lineOnly, int depth) const;

    // ------------------------------------------------ the new-task tool's checks
    // These read the display snapshots of the selected units, never the units.
    // Whether one selected unit may take the task: the refusing and insisting
    // records on the snapshot's type and figures.
    bool CheckSelectedUnit(const GameAnimForceData& record) const;
    // Whether the selection as a whole has every preferred property.
    bool CheckSelection(const std::vector<const GameAnimForceData*>& records) const;

    // ----------------------------------------------------------------- changes
    // The enemy strength of the blocks within the radius of the location, from
    // the allocating headquarters' side picture; cleared when there is none.
    void ComputeEnemyProfile(int32_t radius);
    void UpdateSubordinateHQCounts();
    void ReleaseIfBridgingUnmet(bool mark);
    void ReleaseIfLineUnmet(bool mark);
    void ReleaseSurplus();
    CPodFloat GetFulfilment() const;
    void ApplyToTask();

    // The allocating headquarters: the root of the allocation's group.
    ScenRealForce* GetAllocatingHQ() const;
    // Whether the force has the property of the criterion type; the variants
    // are the three places where the rules differ.
    enum class PropertyTest { Match, Eligible, Score };
    bool HasProperty(const ScenBaseForce* force, int32_t type, PropertyTest test) const;

private:
    bool SelectedUnitHas(const GameAnimForceData& record, const AllocationCriterion& criterion) const;

    ScenTask* m_task = nullptr;
    int32_t m_maximumDistance = 99999;
    int32_t m_nearDistance = 0;
    CPodFloat m_requiredCombatPower;
    CriterionList m_criteria;
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
    IntelStrengthProfile m_enemyProfile;
    int32_t m_hqTarget = 0;
    int32_t m_singleForceCap = 0;
    int32_t m_controlCode = 1;
    int32_t m_enemyDistance = 3000;
    int32_t m_areaRadius = 0;
    int32_t m_minimumUnits = 0;
    int32_t m_maximumUnits = 0;
    mutable ScenRealForce* m_allocatingHQ = nullptr;
    mutable bool m_allocatingHQKnown = false;
};
