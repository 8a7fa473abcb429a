#pragma once
// The plan builder's view of one current mission plan, and the four orders in
// which it ranks them. The sharing order tests the left candidate first and
// answers true both ways for some pairs, so none of these may go to a
// standard sort: use StableMergeSort.
#include <cstdint>
#include <vector>

#include "ai/intel/IntelStrengthProfile.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;
struct IntelCircle;

struct MissionCandidate {
    CPodPtr<ScenMissionPlan> plan;
    bool selected = false;
    bool objectiveComplete = false;
    bool victory = false;
    int32_t victoryPoints = 0;
    int32_t victoryStake = 0;
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    // 3 until the candidate is filled.
    int32_t controlValue = 3;
    IntelStrengthProfile enemyProfile;
    int32_t joinClass = 0;
    CPodFloat enemyStrength;
    CPodFloat requiredCombatPower;
    int32_t ownDistance = 0;
    int32_t enemyDistance = 0;
    int32_t depth = 0;
    int32_t forceDistance = 0;
    CPodFloat rating;
    CPodFloat priority;
    // The plan's id when the candidate was filled: a plan deleted meanwhile
    // still sorts by it.
    int32_t planId = -1;

    // The plan's object id (or the id it had); -1 without a plan.
    int32_t GetId() const;
    // The plan while it is still in its database; a deleted plan is skipped.
    ScenMissionPlan* Live() const;
};

using MissionCandidateList = std::vector<MissionCandidate>;
using MissionPlanRefs = std::vector<CPodPtr<ScenMissionPlan>>;

// One filled candidate per current plan (filtered by newPlans).
void BuildMissionCandidates(ScenRealForce& unit, MissionCandidateList& candidates, const MissionPlanRefs* newPlans);
// The circles of the other plans within reach of the plan's location.
void CollectNearbyMissionLocations(const MissionPlanRefs& plans, const ScenMissionPlan* plan, int32_t reach,
                                   int32_t spread, std::vector<IntelCircle>& circles);
// The first candidate whose live plan has the task as objective, or null.
MissionCandidate* FindMissionCandidate(MissionCandidateList& candidates, const ScenTask* task);
// Ends every unselected candidate's plan that is still Current.
void AbandonUnselectedMissions(ScenRealForce& unit, MissionCandidateList& candidates, int reason);

// The choice among missions, in the order the plan builder runs them.
void SelectLinkedVictoryMissions(ScenRealForce& unit, MissionCandidateList& candidates,
                                 const ScenForceGroup* remainder, const MissionPlanRefs* newPlans);
void RateMissionCandidates(ScenRealForce& unit, MissionCandidateList& candidates);
void PrioritiseMissionCandidates(ScenRealForce& unit, MissionCandidateList& candidates);
void ReleaseSurplusVictoryMissions(ScenRealForce& unit, MissionCandidateList& candidates,
                                   const ScenForceGroup* remainder);
void DropMissionsBeyondStrength(ScenRealForce& unit, MissionCandidateList& candidates,
                                const ScenForceGroup* remainder);
void MergeMissionsAlongRoutes(ScenRealForce& unit, MissionCandidateList& candidates,
                              const ScenForceGroup* remainder);

// Victory candidates first (open objectives first, then by priority), the
// others by id.
bool MissionCandidateVictoryOrder(const MissionCandidate& a, const MissionCandidate& b);
// Candidates whose plan shares a force with the group first; then unselected
// before selected, the selected by id, the unselected with control values
// other than 2 and 3 first, then by falling priority.
struct MissionCandidateSharingOrder {
    const ScenForceGroup* group = nullptr;
    bool operator()(const MissionCandidate& a, const MissionCandidate& b) const;
};
// Selected first (control value 2 or 3 first, then by priority); unselected by
// falling id.
bool MissionCandidateControlOrder(const MissionCandidate& a, const MissionCandidate& b);
// Selected first by force distance; unselected by id.
bool MissionCandidateDistanceOrder(const MissionCandidate& a, const MissionCandidate& b);
