#pragma once
// The player's set of orders for one side, with six working force groups: the
// first four are copies of the own and the opposing side's whole-side and
// on-map groups, the other two the command tree and the unassigned forces.
//
// Header-only: the model fills it and cannot link the application library.
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

class GamePlan {
public:
    static constexpr int kOwnWholeSideGroup = 0;
    static constexpr int kOpposingWholeSideGroup = 1;
    static constexpr int kOwnOnMapGroup = 2;
    static constexpr int kOpposingOnMapGroup = 3;
    static constexpr int kCommandTreeGroup = 4;
    static constexpr int kUnassignedGroup = 5;
    static constexpr int kGroups = 6;

    // Each group is a new empty force group that the plan owns.
    GamePlan()
    {
        for (CPodPtr<ScenForceGroup>& group : m_groups)
            group.New();
    }
    GamePlan(const GamePlan&) = delete;
    GamePlan& operator=(const GamePlan&) = delete;
    virtual ~GamePlan() = default;

    ScenForceGroup& GetGroup(int index) const { return *m_groups[index]; }

private:
    CPodPtr<ScenForceGroup> m_groups[kGroups];
};
