#pragma once
// The generic allocation of resources (units) to requirements by suitability.
// An allocation lives only for the call that makes it: created in the side's
// database, set up, run, read and deleted, and never written to a file. The
// derived allocations give every number its meaning; this base fixes the order
// of the passes and the bookkeeping of which resource serves which requirement.
//
// Lists of the allocation's own records hold counted pointers, back references
// are plain (the owner outlives what it holds), and model objects (units,
// groups) are plain pointers that the caller keeps alive for the run.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"

class CPodArchive;
class ScenAllocation;
class ScenAllocationRequirement;
class ScenForceGroup;
class ScenRealForce;
class ZRDateTime;

class ScenSuitability : public CPodPersistent {
    POD_DECLARE_CLASS(ScenSuitability)

public:
    ScenSuitability();
    ~ScenSuitability() override;

    void Serialise(CPodArchive& archive) override;
    // Takes the record out of its database.
    virtual void Delete();

    ScenAllocationRequirement* GetRequirement() const { return m_requirement; }
    void SetRequirement(ScenAllocationRequirement* requirement) { m_requirement = requirement; }
    CPodFloat GetValue() const { return m_value; }
    void SetValue(CPodFloat value) { m_value = value; }
    bool IsSuitable() const { return m_suitable; }
    void SetSuitable(bool suitable) { m_suitable = suitable; }

private:
    ScenAllocationRequirement* m_requirement = nullptr;
    CPodFloat m_value;
    bool m_suitable = true;
};

class ScenAllocationResource : public CPodPersistent {
    POD_DECLARE_CLASS(ScenAllocationResource)

public:
    using SuitabilityList = std::vector<CPtr<ScenSuitability>>;

    ScenAllocationResource();
    ~ScenAllocationResource() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes its suitabilities, then leaves its database.
    virtual void Delete();

    ScenAllocation* GetAllocation() const { return m_allocation; }
    void SetAllocation(ScenAllocation* allocation) { m_allocation = allocation; }
    ScenRealForce* GetForce() const { return m_force; }
    void SetForce(ScenRealForce* force);
    // Its parent in the allocated group; null for a top unit.
    ScenRealForce* GetParent() const { return m_parent; }
    void SetParent(ScenRealForce* parent);
    bool IsFixed() const { return m_fixed; }
    void SetFixed(bool fixed) { m_fixed = fixed; }
    int32_t GetRank() const { return m_rank; }
    void SetRank(int32_t rank) { m_rank = rank; }
    // The unit's combat power, echelon code and category, read when the unit
    // is set: nothing changes them while an allocation runs.
    CPodFloat GetCombatPower() const { return m_combatPower; }
    void SetCombatPower(CPodFloat power) { m_combatPower = power; }
    int GetEchelon() const { return m_echelon; }
    int GetCategory() const { return m_category; }

    void AddSuitability(ScenSuitability* suitability);
    // Its first suitability for the requirement, or null.
    ScenSuitability* FindSuitability(const ScenAllocationRequirement* requirement) const;
    // The n-th in the current order (best first once sorted); null out of range.
    ScenSuitability* GetSuitability(int n) const;
    int GetSuitabilityCount() const { return static_cast<int>(m_suitabilities.size()); }
    const SuitabilityList& GetSuitabilities() const { return m_suitabilities; }
    // By value, highest first; equal values keep their order.
    void SortSuitabilities();

private:
    ScenAllocation* m_allocation = nullptr;
    ScenRealForce* m_force = nullptr;
    ScenRealForce* m_parent = nullptr;
    SuitabilityList m_suitabilities;
    bool m_fixed = false;
    int32_t m_rank = 0;
    CPodFloat m_combatPower;
    int m_echelon = 0;
    int m_category = -1;
};

class ScenAllocationRequirement : public CPodPersistent {
    POD_DECLARE_CLASS(ScenAllocationRequirement)

public:
    using ResourceList = std::vector<CPtr<ScenAllocationResource>>;

    ScenAllocationRequirement();
    ~ScenAllocationRequirement() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes every resource it holds, then leaves its database.
    virtual void Delete();
    // Called after every sweep of the sweep passes.
    virtual void AfterSweep() = 0;
    // How full it is, in the unit of the required amount.
    virtual CPodFloat GetFill() const = 0;
    // Writes the outcome into the model.
    virtual void Apply() = 0;

    ScenAllocation* GetAllocation() const { return m_allocation; }
    void SetAllocation(ScenAllocation* allocation) { m_allocation = allocation; }
    CPodPersistent* GetObject() const { return m_object; }
    void SetObject(CPodPersistent* object) { m_object = object; }
    CPodFloat GetRequiredAmount() const { return m_requiredAmount; }
    void SetRequiredAmount(CPodFloat amount) { m_requiredAmount = amount; }

    void AddAssigned(ScenAllocationResource* resource);
    void RemoveAssigned(ScenAllocationResource* resource);
    const ResourceList& GetAssigned() const { return m_assigned; }
    int GetAssignedCount() const { return static_cast<int>(m_assigned.size()); }
    // The first assigned resource of the unit, or null.
    ScenAllocationResource* FindAssignedResource(const ScenRealForce* force) const;
    // Assigned resources with the same parent as the resource (itself included
    // when assigned here).
    int CountAssignedSiblings(const ScenAllocationResource* resource) const;
    // Assigned resources whose parent is the resource's unit.
    int CountAssignedChildren(const ScenAllocationResource* resource) const;

    // The three answers above from one walk of the assigned list, for callers
    // that ask them many times while nothing is assigned or unassigned. Held
    // only for the units given as keys; a question about any other unit walks
    // the list. Inputs: the assigned list (members and order, for the first
    // match) and each assigned resource's unit and parent.
    class AssignedFamily {
    public:
        ScenAllocationResource* FindAssignedResource(const ScenRealForce* force) const;
        int CountAssignedSiblings(const ScenAllocationResource* resource) const;
        int CountAssignedChildren(const ScenAllocationResource* resource) const;

    private:
        friend class ScenAllocationRequirement;
        struct Entry {
            const ScenRealForce* unit;
            int withParent;
            ScenAllocationResource* first;
        };
        const Entry* Find(const ScenRealForce* unit) const;
        Entry* Find(const ScenRealForce* unit)
        {
            return const_cast<Entry*>(static_cast<const AssignedFamily*>(this)->Find(unit));
        }
        const ScenAllocationRequirement* m_requirement = nullptr;
        // By address, for lookup only: the order reaches no result.
        std::vector<Entry> m_entries;
    };
    using ForceKeys = std::vector<const ScenRealForce*>;
    AssignedFamily ComputeAssignedFamily(const ForceKeys& keys) const;

    // The orders of the assigned list; all stable.
    // By the suitabilities for the requirement given (null: this one).
    void SortAssignedWeakestFirst(const ScenAllocationRequirement* by = nullptr);
    void SortAssignedStrongestFirst(const ScenAllocationRequirement* by = nullptr);
    void SortAssignedByValue();
    void SortAssignedHeadquartersFirst();
    void SortAssignedBySeniority();
    void SortAssignedByRank();

protected:
    ResourceList m_assigned;

private:
    ScenAllocation* m_allocation = nullptr;
    CPtr<CPodPersistent> m_object;
    CPodFloat m_requiredAmount;
};

class ScenAllocation : public CPodPersistent {
    POD_DECLARE_CLASS(ScenAllocation)

public:
    using RequirementList = std::vector<CPtr<ScenAllocationRequirement>>;
    using ResourceList = std::vector<CPtr<ScenAllocationResource>>;
    using ForceList = std::vector<ScenRealForce*>;

    ScenAllocation();
    ~ScenAllocation() override;

    void Serialise(CPodArchive& archive) override;

    // ------------------------------------------------------------------ slots
    // Deletes the unassigned resources, then the requirements (with the
    // resources they hold), then leaves its database.
    virtual void Delete();
    virtual void SeedResources();
    virtual void SeedRequirements() = 0;
    // joining: a group newly joining the allocating unit, or null.
    virtual void Setup(ScenForceGroup* joining);
    virtual void ComputeSuitabilities() = 0;
    virtual void PreAssign() = 0;
    virtual void AssignExtraSweeps() {}
    virtual void FillRequirements();
    virtual void Finish() = 0;
    virtual bool CompleteRequirements() { return false; }
    virtual void RescaleRequirements() {}
    virtual void RescaleRequirementsToGroup() {}
    virtual void HandleDate(const ZRDateTime& /*date*/, int /*argument*/) {}
    virtual bool IsForcesToTasks() const = 0;
    // The force's superior when that is in the forces list, else null.
    virtual ScenRealForce* FindParentForce(ScenRealForce* force) const;
    virtual void UpdateAfterChange(ScenAllocationResource* resource) = 0;

    // ------------------------------------------------------------------ set-up
    ScenForceGroup* GetGroup() const { return m_group; }
    void SetGroup(ScenForceGroup* group) { m_group = group; }
    ScenForceGroup* GetJoiningGroup() const { return m_joiningGroup; }
    void SetJoiningGroup(ScenForceGroup* group) { m_joiningGroup = group; }
    ScenForceGroup* GetRemainderGroup() const { return m_remainderGroup; }
    void SetRemainderGroup(ScenForceGroup* group) { m_remainderGroup = group; }
    void AddForces(const ForceList& forces);
    const ForceList& GetForces() const { return m_forces; }
    bool HasJoiningGroup() const { return m_hasJoiningGroup; }
    bool IsReleaseUnbridged() const { return m_releaseUnbridged; }
    void SetReleaseUnbridged(bool release) { m_releaseUnbridged = release; }

    // ------------------------------------------------------------------- lists
    void AddRequirement(ScenAllocationRequirement* requirement);
    const RequirementList& GetRequirements() const { return m_requirements; }
    int GetRequirementCount() const { return static_cast<int>(m_requirements.size()); }
    void AddUnassigned(ScenAllocationResource* resource);
    void RemoveUnassigned(ScenAllocationResource* resource);
    const ResourceList& GetUnassigned() const { return m_unassigned; }
    int GetUnassignedCount() const { return static_cast<int>(m_unassigned.size()); }
    ScenAllocationResource* FindUnassignedResource(const ScenRealForce* force) const;
    void HoldBack(ScenAllocationResource* resource);
    bool IsHeldBack(const ScenAllocationResource* resource) const;
    const ResourceList& GetHeldBack() const { return m_heldBack; }
    void AddPreAssigned(ScenAllocationResource* resource);
    ScenAllocationResource* FindPreAssignedResource(const ScenRealForce* force) const;
    const ResourceList& GetPreAssigned() const { return m_preAssigned; }

    // --------------------------------------------------------- moving resources
    // Each does nothing to a fixed resource.
    void Assign(ScenAllocationResource* resource, ScenAllocationRequirement* requirement);
    void Unassign(ScenAllocationResource* resource, ScenAllocationRequirement* requirement);
    void Reassign(ScenAllocationResource* resource, ScenAllocationRequirement* from, ScenAllocationRequirement* to);

    // ------------------------------------------------------------------ running
    // Answers what CompleteRequirements answers.
    bool Run(bool applyResults);
    void AssignInSweeps();
    void AssignRemaining();
    void ApplyResults();
    // The sweep pass and its variants: a ceiling that rises from 0.8, or none;
    // line units only; fixed resources stepped over; held-back resources
    // counted as skipped, which ends the pass when they are all that is left.
    struct SweepRules {
        bool ceiling = true;
        bool lineOnly = false;
        bool skipFixed = false;
        bool countSkipped = true;
    };
    void RunSweeps(const SweepRules& rules);
    // Every requirement's AfterSweep, in list order.
    void AfterSweepAll();
    // min(0.8 + 0.1 k, 1.0) in fixed point.
    static CPodFloat SweepCeiling(int k);
    // A new unassigned resource of the unit.
    static ScenAllocationResource* MakeResource(ScenAllocation& allocation, ScenRealForce* force,
                                                ScenRealForce* parent);

    // -------------------------------------------------------------------- sorts
    void SortRequirementsByFill();
    void SortRequirementsByNeed();
    void SortUnassignedByParentEchelon();
    void SortUnassignedBySeniority();
    void SortUnassignedForRequirement(const ScenAllocationRequirement* requirement);
    void SortHeldBack();

protected:
    // A new record of the class in this allocation's database.
    template <class T>
    T* CreateRecord();
    void AddToDatabase(CPodPersistent* record);
    // The escort and release rules; false for any pairing but forces to tasks.
    static bool ApplyEscortRule(ScenSuitability* suitability, ScenAllocationRequirement* requirement);
    static bool ApplyReleaseRule(ScenAllocationResource* resource, ScenSuitability* suitability,
                                 ScenAllocationRequirement* requirement);
    void UpdateAfterChangeOfAll();

    RequirementList m_requirements;
    ResourceList m_preAssigned;
    ResourceList m_heldBack;
    ResourceList m_unassigned;

private:
    ScenForceGroup* m_group = nullptr;
    ScenForceGroup* m_joiningGroup = nullptr;
    ScenForceGroup* m_remainderGroup = nullptr;
    ForceList m_forces;
    bool m_hasJoiningGroup = false;
    bool m_releaseUnbridged = false;
};

template <class T>
T* ScenAllocation::CreateRecord()
{
    T* record = new T;
    AddToDatabase(record);
    return record;
}
