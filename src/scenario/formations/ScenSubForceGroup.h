#pragma once
// A sub-force: one direct subordinate of a force with everything under it,
// held as a force group with the figures that sharing a force out needs: its
// strength in the seven share categories, whether it has been given away, its
// ratings of the objectives and placement records it could serve, whether it
// holds its position and the ground it covers. Sub-forces are transient: made
// with plain allocation, held by counted references, never added to a
// database.
#include <cstdint>
#include <vector>

#include "ai/intel/IntelStrengthProfile.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/model/ScenForceGroup.h"

class ScenTask;
class SubForceObjective;

// One objective as a sub-force rates it.
struct ObjectiveEvaluation {
    SubForceObjective* objective = nullptr;
    int32_t distance = 0;
    CPodFloat spare;
    CPodFloat strengthRatio;
    int32_t surplus = 0;
    CPodFloat forceRatio;
    CPodFloat neededRatio;
    // In [0, 1]; -99 once rescoring rules the objective out.
    CPodFloat score;
    bool excluded = false;
    // 0 reached directly, 1 only on foot.
    int32_t reachCode = 0;
};

// One placement record as a sub-force rates it: a misfit, lower is better.
struct PlacementEvaluation {
    struct FitEntry {
        int32_t code = 0;
        CPodFloat fit;
    };

    PlacementEvaluation();

    ForceGroupPlacement* record = nullptr;
    int32_t distance = 0;
    CPodFloat distanceRatio;
    FitEntry fits[kShareCategoryCount];
    CPodFloat misfit;
    bool flag = false;
};

// An objective among which a mission's force is shared, with the force
// gathered for it so far.
class SubForceObjective {
public:
    SubForceObjective();
    SubForceObjective(const SubForceObjective& other);
    SubForceObjective& operator=(const SubForceObjective& other);
    ~SubForceObjective();

    // The enemy blocks within the radius of the location, summed through the
    // side picture of the objective's task force (or of its group's root).
    void SumEnemyAround(int32_t radius);
    // The unit whose side is asked: the task's force, else the whole force's
    // root when the task has none, else the own group's root.
    ScenRealForce* GetAskingUnit() const;

    CPodPtr<ScenTask> task;
    CPodPtr<ScenForceGroup> group;
    SubForceObjective* wholeForce = nullptr;
    int32_t cellControl = 1;
    bool needsLineUnits = false;
    bool hasLineUnits = false;
    bool needsArtillery = false;
    bool fourthFlag = false;
    CPodFloat priority{1};
    CPodFloat share{1};
    CPodFloat requiredStrength{1};
    CPodFloat strength{1};
    CPodFloat engineerNeed;
    CPodFloat spareValue;
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    int32_t range = 3000;
    IntelStrengthProfile enemyProfile;
    int32_t spareCount = 99999;
};

class ScenSubForceGroup : public ScenForceGroup {
public:
    struct CountEntry {
        int32_t code = 0;
        int32_t count = 0;
    };

    ScenSubForceGroup();
    ~ScenSubForceGroup() override;

    // ------------------------------------------------------------ bookkeeping
    // The group's figures by share category (personnel, then the others times
    // condition), as the force record counts them.
    void ComputeCategoryCounts();
    // The count of the first entry with that code; 0 when none.
    int GetCount(int code) const;
    void SetCount(int code, int count);
    // 0 free; 1 its root unit roots a group it joined; 2 its units lie in a
    // group rooted elsewhere.
    int IsAssigned() const { return m_assignment; }
    void SetAssigned(int code) { m_assignment = code; }
    int GetGroupsHeaded() const { return m_groupsHeaded; }
    void SetGroupsHeaded(int count) { m_groupsHeaded = count; }
    bool HoldsPosition() const { return m_holdsPosition != 0; }
    void SetHoldsPosition(bool holds) { m_holdsPosition = holds ? 1 : 0; }
    int GetFootprintRadius() const { return m_footprintRadius; }
    void SetFootprintRadius(int radius) { m_footprintRadius = radius; }
    // The establishment category of the root unit; -1 without one.
    int GetRootCategory() const;

    // -------------------------------------------------------------- objectives
    void AddObjectiveEvaluation(const ObjectiveEvaluation& evaluation);
    const std::vector<ObjectiveEvaluation>& GetObjectiveEvaluations() const { return m_objectiveEvaluations; }
    std::vector<ObjectiveEvaluation>& GetObjectiveEvaluations() { return m_objectiveEvaluations; }
    // One evaluation per objective in order; an objective out of reach ends
    // the evaluations. One random draw per scored objective.
    void EvaluateObjectives(std::vector<SubForceObjective>& objectives);
    // The evaluations again for the strength not yet committed to the groups
    // the sub-force joined.
    void RescoreObjectives();
    // In [0, 1]; may rule the objective out. Takes one draw.
    CPodFloat ScoreObjective(const SubForceObjective& objective, ObjectiveEvaluation& evaluation);
    // The score of the first evaluation of the objective; 0 when none.
    CPodFloat GetObjectiveScore(const SubForceObjective* objective) const;

    // --------------------------------------------------------------- placements
    const std::vector<PlacementEvaluation>& GetPlacementEvaluations() const { return m_placementEvaluations; }
    // One evaluation per record, in order, each with the step 1 / (records + 1).
    void EvaluatePlacements(std::vector<ForceGroupPlacement>& records, int32_t extent, const ScenTask& task);
    // Every evaluation of the record computed again.
    void ReevaluatePlacement(const std::vector<ForceGroupPlacement>& records, int32_t extent,
                             const ForceGroupPlacement& record, const ScenTask& task);
    void EvaluatePlacement(CPodFloat step, int32_t extent, ForceGroupPlacement& record,
                           PlacementEvaluation& evaluation, const ScenTask& task);
    // The misfit of the first evaluation of the record; 0 when none.
    CPodFloat GetPlacementScore(const ForceGroupPlacement* record) const;
    // The first evaluation of the record, or null.
    const PlacementEvaluation* FindPlacementEvaluation(const ForceGroupPlacement* record) const;
    // True when the record's group alone fits it better than with this
    // sub-force added.
    bool WouldWorsenPlacement(const std::vector<ForceGroupPlacement>& records, int32_t extent,
                              const ForceGroupPlacement& record);

private:
    // The sub-force's unit nearest the point (the headquarters only for an HQ
    // of Brigade or higher), else its root unit; its distance to the point.
    int32_t DistanceToNearestUnit(const ZRPoint<int32_t>& point);

    CountEntry m_counts[kShareCategoryCount];
    int32_t m_assignment = 0;
    int32_t m_groupsHeaded = 0;
    std::vector<ObjectiveEvaluation> m_objectiveEvaluations;
    std::vector<PlacementEvaluation> m_placementEvaluations;
    int32_t m_holdsPosition = 0;
    int32_t m_footprintRadius = 0;
};

using SubForceList = std::vector<CPodPtr<ScenSubForceGroup>>;

// One sub-force per direct subordinate of the group's root, in node order,
// each with the subordinate's sub-tree and its category counts.
void CollectSubForces(ScenForceGroup& group, SubForceList& out);

// The assignment codes and groups-headed counts of every sub-force after a
// group whose root was rootBefore took a sub-force's units.
void RecordSubForceJoin(SubForceList& all, const ScenRealForce* rootBefore, const ScenForceGroup& group);

// The distance of the group's unit nearest the point (within 99999; the
// headquarters only when hqOnly), else of the root unit; 0 for an empty group.
int32_t GetGroupDistanceTo(ScenForceGroup& group, const ZRPoint<int32_t>& point, bool hqOnly);

// Whether the headquarters flag of the nearest-unit search applies to a
// group with this root: an HQ of Brigade echelon or higher.
bool IsSeniorHeadquarters(const ScenRealForce* root);
