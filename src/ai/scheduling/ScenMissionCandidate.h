#pragma once
// The plan builder's view of one current mission plan, and the four orders in
// which it ranks them. The sharing order tests the left candidate first and
// answers true both ways for some pairs, so none of these may go to a
// standard sort: use StableMergeSort.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenMissionPlan;

struct MissionCandidate {
    CPodPtr<ScenMissionPlan> plan;
    bool selected = false;
    bool objectiveComplete = false;
    bool victory = false;
    // 3 until the candidate is filled.
    int32_t controlValue = 3;
    int32_t forceDistance = 0;
    CPodFloat priority;

    // The plan's object id; -1 without a plan.
    int32_t GetId() const;
};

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
