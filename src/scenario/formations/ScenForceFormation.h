#pragma once
// The layout of a task's force on the ground: a few sub-groups at offsets
// from the task's location, the extent they cover and the order of march.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

class ForceGroupPlacement;
class ScenFormationSubGroup;
class ScenRealForce;
class ScenSubForceGroup;
class ScenTask;
class ScenBaseForce;

using SubForceList = std::vector<CPodPtr<ScenSubForceGroup>>;

class ScenForceFormation : public CPodPersistent {
    POD_DECLARE_CLASS(ScenForceFormation)

public:
    using SubGroupList = CPodVector<CPodIDPtr<ScenFormationSubGroup>>;
    using ColumnOrder = CPodVector<CPodIDPtr<ScenRealForce>>;

    // Walks through nested formations give up after this many formations, so
    // that a cyclic chain from a damaged file ends.
    static constexpr int kMaxChain = 99;

    ScenForceFormation();
    ~ScenForceFormation() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the sub-groups, forgets the column order and the task, and takes
    // the formation out of its database.
    virtual void Delete();

    // ------------------------------------------------------------- accessors
    int GetType() const { return m_formationType; }
    void SetType(int formationType);
    const SubGroupList& GetSubGroups() const { return m_subGroups; }
    // The sub-groups in list order, loaded (entries that name nothing left out).
    std::vector<ScenFormationSubGroup*> LoadSubGroups() const;
    void AddSubGroup(ScenFormationSubGroup* subGroup);
    int GetFrontage() const { return m_frontage; }
    void SetFrontage(int frontage);
    int GetForwardExtent() const { return m_forwardExtent; }
    void SetForwardExtent(int forwardExtent);
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth);
    // index 0 or 1.
    CPodFloat GetSlowestSpeed(int index) const { return m_slowestSpeed[index & 1]; }
    void SetSlowestSpeeds(CPodFloat first, CPodFloat second);
    CPodFloat GetFrontageMod() const { return m_frontageMod; }
    void SetFrontageMod(CPodFloat mod);
    CPodFloat GetDepthMod() const { return m_depthMod; }
    void SetDepthMod(CPodFloat mod);
    ScenTask* GetTask() const;
    void SetTask(ScenTask* task);
    // forward extent - depth / 2.
    int GetCentreOffset() const { return m_forwardExtent - m_depth / 2; }
    // (frontage + depth) / 4.
    int GetAreaRadius() const { return (m_frontage + m_depth) / 4; }
    // The allowance that trailing members are given behind the column; none
    // is defined, so members keep station on the formation points.
    int GetTrailLength() const { return 0; }
    // The first sub-group in stored order with that role, or null.
    ScenFormationSubGroup* FindSubGroupByRole(int role) const;
    // Takes the first entry naming the sub-group out of the list (the
    // sub-group itself stays).
    void RemoveSubGroup(const ScenFormationSubGroup* subGroup);

    // ------------------------------------------------------------ operations
    // Deletes every sub-group after detaching it from the tasks and plans that
    // name it; the database's tasks are walked once for all of them.
    void DeleteSubGroups();
    // Empties the formation (the column order excepted) for a copy.
    void Reset();
    void CopyTo(ScenForceFormation& destination, ScenTask* task) const;
    bool IsEquivalent(const ScenForceFormation& other) const;
    // At least one sub-group is counted and each counted sub-group's force
    // stands on the location of its own mission under the boss task; with
    // skipRearGuard the rear guard is not counted.
    bool AreSubGroupsInPlace(const ScenTask& bossTask, bool skipRearGuard) const;
    // Takes the group's units out of the sub-groups; true when the formation
    // changed (an emptied filler does not count with guardsOnly).
    bool RemoveForceGroup(ScenForceGroup& group, bool guardsOnly);

    // ---------------------------------------------------------- column order
    // Sorts the sub-groups into march order and lists their units head first;
    // with a complete order each unit learns the unit ahead of it.
    void BuildColumnOrder();
    ScenRealForce* GetUnitAhead(const ScenRealForce* unit) const;
    bool HasUnitAhead(const ScenRealForce* unit) const;
    // The unit at the tail of the formation's leading part.
    ScenRealForce* GetLastColumnUnit() const;
    // Whether the sub-group heads the whole column (Road Column and
    // Successive Lines).
    bool IsColumnHead(const ScenFormationSubGroup* subGroup) const;
    // Whether every guard (the Rear Guard left out on request) stands at the
    // location of its own task under task.
    bool AreGuardsInPosition(const ScenTask* task, bool withoutRearGuard) const;
    ScenFormationSubGroup* FindSubGroupOfUnit(const ScenRealForce* unit) const;
    ScenFormationSubGroup* GetPrecedingSubGroup(const ScenFormationSubGroup* subGroup) const;
    ScenFormationSubGroup* GetLastLeadingGuard() const;
    ScenFormationSubGroup* GetFirstFollowingSubGroup() const;
    // -1 when absent.
    int GetColumnIndex(const ScenRealForce* unit) const;
    ScenRealForce* GetColumnUnit(uint32_t index) const;
    int GetColumnSize() const { return static_cast<int>(m_columnOrder.size()); }
    const ColumnOrder& GetColumnOrder() const { return m_columnOrder; }
    CPodVectorIterator<const ColumnOrder> GetColumnIterator() const
    {
        return CPodVectorIterator<const ColumnOrder>(m_columnOrder);
    }
    bool IsColumnOrderComplete() const { return m_columnOrderComplete; }
    void SetColumnOrderComplete(bool complete);
    // Does not mark the formation changed.
    void ClearColumnOrder() { m_columnOrder.clear(); }
    // Replaces the other formation's column order with a copy of this one.
    void CopyColumnOrder(ScenForceFormation& other) const;

    // --------------------------------------------------------- layout builders
    // Each makes the guard sub-groups of its formation type with one placement
    // record apiece (parent: the force record), appended to records in the
    // order of the sub-groups; the force groups, extents and facings come later.
    void BuildRoadColumn(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                         const ScenTask& task);
    void BuildLine(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                   const ScenTask& task);
    void BuildSuccessiveLines(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                              const ScenTask& task);
    // The Vee's layout.
    void BuildSquare(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                     const ScenTask& task);
    void BuildArrowhead(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                        const ScenTask& task);
    void BuildLeftEchelon(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                          const ScenTask& task);
    void BuildRightEchelon(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                           const ScenTask& task);
    void BuildVee(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                  const ScenTask& task);
    void BuildAllRoundDefense(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                              const ScenTask& task);
    // The builder of a formation type (1 to 9); false for the types without one.
    bool RunLayoutBuilder(int formationType, std::vector<ForceGroupPlacement>& records,
                          ForceGroupPlacement& forceRecord, const ScenTask& task);

    // ----------------------------------------------------- filler sub-groups
    // A new sub-group of this formation holding the sub-force's units, with
    // its own record (priority 1.0, no shares, counts 0) appended to records.
    // Line and Support Fillers start straight behind the reference point; the
    // in-situ sub-groups keep their offsets for placement.
    ScenFormationSubGroup* AddInSituGuard(const ScenTask& task, std::vector<ForceGroupPlacement>& records,
                                          ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord);
    ScenFormationSubGroup* AddLineFiller(const ScenTask& task, std::vector<ForceGroupPlacement>& records,
                                         ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord);
    ScenFormationSubGroup* AddSupportFiller(const ScenTask& task, std::vector<ForceGroupPlacement>& records,
                                            ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord);
    ScenFormationSubGroup* AddInSituFiller(const ScenTask& task, std::vector<ForceGroupPlacement>& records,
                                           ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord);

    // ------------------------------------------------------------------ build
    // Rebuilds the formation for the task: sub-forces, guards and fillers,
    // placement, extent (written to the task too, In-Situ excepted), slowest
    // speeds and the column orders of this and every superior formation.
    void Build(ScenTask& task);
    // One filler per sub-force, standing where its unit stands.
    void BuildInSitu(ScenTask& task);
    void MarkHoldingSubForces(SubForceList& subForces, const ScenTask& task);
    void SetSubForceRadii(SubForceList& subForces, const ScenTask& task);
    // Sorts the sub-forces by men (stable) and runs the type's layout builder
    // when any Line, HQ or else Line Support sub-force leads.
    void LayOut(std::vector<ForceGroupPlacement>& records, SubForceList& subForces,
                ForceGroupPlacement& forceRecord, const ScenTask& task);

    // -------------------------------------------------------------- placement
    void SizeSubGroups(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceSubGroups(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceInSituSubGroups(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void SetSubGroupFacings(const ScenTask& task);
    void MeasureExtent(const std::vector<ForceGroupPlacement>& records, int32_t& frontage, int32_t& depth) const;
    void FitToTask(ScenTask& task, int32_t& frontage, int32_t& depth);
    static ForceGroupPlacement* FindPlacementRecord(std::vector<ForceGroupPlacement>& records, int role);

    // Guard placement by formation type; each hands the fillers on when the
    // records hold more sub-groups than its guards.
    void PlaceRoadColumn(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceLine(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceSuccessiveLines(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceSquare(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceArrowhead(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    // side 0 left, 1 right.
    void PlaceEchelon(std::vector<ForceGroupPlacement>& records, const ScenTask& task, int side);
    void PlaceVee(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceAllRoundDefense(std::vector<ForceGroupPlacement>& records, const ScenTask& task);

    // Filler placement: a column behind the cursor (records sorted by
    // priority in place), rows behind the centre, rings around it.
    void PlaceColumnFillers(std::vector<ForceGroupPlacement>& records, int32_t& cursor);
    void PlaceLineFillers(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceFillerRows(std::vector<ForceGroupPlacement>& records, const ScenTask& task);
    void PlaceFillerRings(std::vector<ForceGroupPlacement>& records, const ScenTask& task);

    // ------------------------------------------------------------ adjustments
    // Holding tasks: each sub-group to a good position near its place, a
    // dug-in unit left where it stands.
    void AdjustForHolding(const ScenTask& task);
    // Moving tasks: sub-groups on bad going to better going nearby.
    void AdjustForMovement(const ScenTask& task);
    // The task's unit with the sub-groups' units below it in role order. The
    // stored list is left as it is: this runs on the animation's thread.
    void BuildDisplayGroup(const ScenTask& task, ScenForceGroup& group) const;
    // Takes the unit out of every sub-group that holds it; emptied sub-groups
    // go. True when any held it.
    bool RemoveForce(ScenRealForce* unit);

    // The same queries with the number of formations walked so far.
    ScenRealForce* GetUnitAhead(const ScenRealForce* unit, int depth) const;
    bool HasUnitAhead(const ScenRealForce* unit, int depth) const;
    ScenRealForce* GetLastColumnUnit(int depth) const;
    bool IsColumnHead(const ScenFormationSubGroup* subGroup, int depth) const;

private:
    // One builder step: a new sub-group of the role with the offset (the
    // distance set after the angle when degrees is given), its record made from
    // the working record and appended.
    struct GuardStep;
    ScenFormationSubGroup* NewSubGroup(int role, const ScenTask& task);
    void AddGuard(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& working,
                  const GuardStep& step, const ScenTask& task);
    void BuildEchelon(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                      const ScenTask& task, int flankRole, int sign);
    ScenFormationSubGroup* AddFiller(int role, const ScenTask& task, std::vector<ForceGroupPlacement>& records,
                                     ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord);

    // The formation above this one, when the task has a boss task and fills a
    // sub-group of it; the sub-group is returned through superiorSubGroup.
    ScenForceFormation* GetSuperiorFormation(ScenFormationSubGroup** superiorSubGroup = nullptr) const;
    // Deletes the sub-groups given, their tasks found in one walk.
    static void DeleteSubGroupList(const std::vector<ScenFormationSubGroup*>& groups,
                                   const ScenForceFormation* formation, bool detachPlans);

    int32_t m_formationType = 11;
    SubGroupList m_subGroups;
    int32_t m_frontage = 0;
    int32_t m_forwardExtent = 0;
    int32_t m_depth = 0;
    CPodFloat m_slowestSpeed[2];
    CPodIDPtr<ScenTask> m_task;
    ColumnOrder m_columnOrder;
    bool m_columnOrderComplete = false;
    CPodFloat m_frontageMod{1};
    CPodFloat m_depthMod{1};
};

// The frontage a task asks of its formation: 20 for a Road Column; else the
// task's own when set, its formation sub-group's, or the formation effects'
// for the force's men.
int32_t GetTaskFormationFrontage(const ScenTask& task);
// The same for the depth (no Road Column exception).
int32_t GetTaskFormationDepth(const ScenTask& task);
// The formation effects' extents of the type for the unit's men (frontage
// 20 for a Road Column).
int32_t GetFormationFrontageOf(int formationType, const ScenTask& task, const ScenBaseForce* unit);
int32_t GetFormationDepthOf(int formationType, const ScenTask& task, const ScenBaseForce* unit);
// Half each depth, summed; the lead depth comes back as depth.
void GetGuardDistance(int32_t headquartersDepth, int32_t leadDepth, int32_t& distance, int32_t& depth);
// 0 the task unit is no headquarters; 1 it is and the guard unit is not; 2 both.
int CompareHeadquarters(const ScenBaseForce* taskUnit, const ScenBaseForce* guardUnit);
// Whole part of k times x in 64 bits, kept within 32.
int32_t ScaleWhole64(CPodFloat k, int32_t x);

// Whole part of k times x: x times the raw fixed-point k in 32 bits, shifted
// right by 12 (0.4 of 1000 is 399).
int32_t ScaleWhole(CPodFloat k, int32_t x);

// Removes every visited unit from the sub-groups of a formation that hold it.
class RemoveFGFromFormationFunction : public ForceGroupProcessFunction {
public:
    RemoveFGFromFormationFunction(ScenForceGroup& group, ScenForceFormation& formation, bool guardsOnly)
        : m_group(group), m_formation(formation), m_guardsOnly(guardsOnly)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    bool GetResult() const { return m_result; }

private:
    [[maybe_unused]] ScenForceGroup& m_group;
    ScenForceFormation& m_formation;
    bool m_guardsOnly;
    bool m_result = false;
};
