#pragma once
// One mission plan that a leaving unit touched, with the tasks to re-form, to
// mark and to drop; it lives for one detachment.
#include <vector>

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

struct AffectedPlanRecord {
    // Classification codes of a task for a leaving unit.
    enum Code : int {
        kNothing = 0,
        kLedSubGroup = 1,
        kLedGroup = 2,
        kDropTask = 3,
        kDropAndReschedule = 4,
        kAbandonMission = 5,
    };
    ScenMissionPlan* plan = nullptr;
    // The root of the plan's total force group before the unit left it.
    ScenRealForce* planForce = nullptr;
    int highestCode = kNothing;
    std::vector<ScenTask*> reform;
    std::vector<ScenTask*> mark;
    std::vector<ScenTask*> drop;
};
