#pragma once
// How a headquarters divides the units of its force group among several tasks:
// one requirement per task, one resource per unit, and a score for each pairing
// that says how near, how timely, how well dug in, how fitting and how close to
// its own formation the unit would be.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ai/intel/ScenAllocation.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "foundation/base/ZRGeometry.h"

class ScenFTTAllocationRequirement;
class ScenSide;
class ScenTask;
struct AllocationCriterion;

class ScenFTTSuitability : public ScenSuitability {
    POD_DECLARE_CLASS(ScenFTTSuitability)

public:
    ScenFTTSuitability();
    ~ScenFTTSuitability() override;

    void Serialise(CPodArchive& archive) override;

    // Why the pairing is unsuitable (0 when it is not).
    int32_t GetReason() const { return m_reason; }
    void SetReason(int32_t reason) { m_reason = reason; }
    // Unsuitable with the reason.
    void MarkUnsuitable(int32_t reason);
    // Connected on variant 0 of the unit's movement table, and on variant 2.
    bool IsReachable() const { return m_reachable; }
    void SetReachable(bool reachable) { m_reachable = reachable; }
    bool IsReachableBySecondVariant() const { return m_reachableSecond; }
    void SetReachableBySecondVariant(bool reachable) { m_reachableSecond = reachable; }
    bool IsInTaskArea() const { return m_inTaskArea; }
    void SetInTaskArea(bool inArea) { m_inTaskArea = inArea; }
    bool MeetsCriteria() const { return m_meetsCriteria; }
    void SetMeetsCriteria(bool meets) { m_meetsCriteria = meets; }
    int32_t GetDistance() const { return m_distance; }
    void SetDistance(int32_t distance) { m_distance = distance; }
    CPodFloat GetCombatPower() const { return m_combatPower; }
    void SetCombatPower(CPodFloat power) { m_combatPower = power; }
    CPodFloat GetEffectiveStrength() const { return m_effectiveStrength; }
    void SetEffectiveStrength(CPodFloat strength) { m_effectiveStrength = strength; }
    int32_t GetDeployment() const { return m_deployment; }
    void SetDeployment(int32_t deployment) { m_deployment = deployment; }
    // The value without the criteria score and the formation bonuses.
    CPodFloat GetBaseValue() const { return m_baseValue; }
    void SetBaseValue(CPodFloat value) { m_baseValue = value; }

    ScenFTTAllocationRequirement* GetFTTRequirement() const;

private:
    int32_t m_reason = 0;
    bool m_reachable = true;
    bool m_reachableSecond = true;
    bool m_inTaskArea = false;
    bool m_meetsCriteria = true;
    int32_t m_distance = 0;
    CPodFloat m_combatPower;
    CPodFloat m_effectiveStrength;
    int32_t m_deployment = 0;
    CPodFloat m_baseValue;
};

class ScenForcesToTasksAllocation : public ScenAllocation {
    POD_DECLARE_CLASS(ScenForcesToTasksAllocation)

public:
    using TaskList = std::vector<ScenTask*>;

    ScenForcesToTasksAllocation();
    ~ScenForcesToTasksAllocation() override;
    // A new allocation in the database, of the group's forces to tasks, for
    // the side and under the own task.
    static CPtr<ScenForcesToTasksAllocation> Create(CPodDatabase& database, ScenForceGroup* group, ScenSide* side,
                                                    ScenTask* ownTask);

    void Serialise(CPodArchive& archive) override;

    // ------------------------------------------------------------------ set-up
    ScenSide* GetSide() const { return m_side; }
    void SetSide(ScenSide* side) { m_side = side; }
    void AddTask(ScenTask* task) { m_tasks.push_back(task); }
    // Each task (none skipped) with its force group emptied, for the
    // allocation to fill it anew.
    void AddTasksAfresh(const TaskList& tasks);
    const TaskList& GetTasks() const { return m_tasks; }
    ScenTask* GetOwnTask() const { return m_ownTask; }
    void SetOwnTask(ScenTask* task) { m_ownTask = task; }

    // ------------------------------------------------------------------- slots
    void SeedRequirements() override;
    void ComputeSuitabilities() override;
    void PreAssign() override;
    void AssignExtraSweeps() override;
    void FillRequirements() override;
    void Finish() override;
    bool CompleteRequirements() override;
    void RescaleRequirements() override;
    void RescaleRequirementsToGroup() override;
    bool IsForcesToTasks() const override { return true; }
    void UpdateAfterChange(ScenAllocationResource* resource) override;
    // Run by the caller after the allocation: gives every unit that nothing
    // took a task of its own (mission null: an own Defend mission at t).
    virtual void AssignLeftovers(const ZRDateTime& t, ScenRealForce* owner, ScenTask* mission);

    // ----------------------------------------------------------------- scoring
    void CreateSuitabilities(ScenAllocationResource* resource);
    void ScoreResource(ScenAllocationResource* resource);
    // The requirements' counted totals and assigned families for one
    // rescoring pass, made on first use: valid only while no assignment and no
    // unit figure changes. The families hold the units and parents of the
    // resources the pass rescores (keys).
    struct PassTable {
        ScenFTTAllocationRequirement::CountedTotals counted;
        ScenAllocationRequirement::AssignedFamily family;
    };
    struct PassTotals {
        ScenAllocationRequirement::ForceKeys keys;
        std::unordered_map<const ScenFTTAllocationRequirement*, PassTable> tables;
    };
    void RescoreFamily(ScenAllocationResource* resource);
    void RescoreFamily(ScenAllocationResource* resource, PassTotals& totals);
    static CPodFloat GetFamilyBonus(const ScenRealForce* parent, const ScenRealForce* child);

    // -------------------------------------------------------- assignment steps
    void AssignLineUnitsInSweeps();
    bool SatisfyCriterion(ScenFTTAllocationRequirement* taker, const AllocationCriterion& criterion);
    static bool ShouldTakeWeakest(const ScenFTTAllocationRequirement* donor,
                                  const ScenFTTAllocationRequirement* taker);
    void ReadmitSecondVariant();
    void RebalanceHeadquarters();
    void AssignReachable();
    void AssignSupportUnits();
    CPodFloat GetHeldBackCombatPower() const;
    bool IsUnassigned(const ScenAllocationResource* resource) const;
    void SortRequirementsByShortfall();
    // Nearest first; equal distances keep their order.
    static void SortRequirementsByDistance(std::vector<ScenFTTAllocationRequirement*>& requirements,
                                           const ZRPoint<int32_t>& point);

    ScenRealForce* GetRootForce() const;
    ScenFTTAllocationRequirement* GetFTTRequirement(int index) const;

private:
    // The criteria loop of the line and all-criteria steps: codeOnly < 0 takes
    // every criterion.
    void SatisfyCriteria(int32_t codeOnly);
    void HoldBackBaseSubordinates(ScenRealForce* hq);
    bool IsAttacking() const;
    void PlaceHeldBack();

    ScenSide* m_side = nullptr;
    TaskList m_tasks;
    ScenTask* m_ownTask = nullptr;
};
