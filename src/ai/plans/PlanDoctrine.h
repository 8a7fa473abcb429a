#pragma once
// How a headquarters plans one kind of task for the forces below it: one
// stateless singleton per planned task type, reached by task type.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"

class ScenForceGroup;
class ScenMissionPlan;
class ScenTask;

class PlanDoctrine {
public:
    PlanDoctrine() = default;
    PlanDoctrine(const PlanDoctrine&) = delete;
    PlanDoctrine& operator=(const PlanDoctrine&) = delete;
    virtual ~PlanDoctrine() = default;

    // An Independent Defend task (type 13, plan task type 17) for a group split
    // off the plan's main group; formation 10 (In-Situ) holds it where its root
    // unit stands, any other at the mission's location.
    virtual ScenTask* CreateIndependentDefendTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                  int32_t formationType);

    // An Independent Move for a group split off the plan's main group: a
    // Defend task (type 13, plan task type 33) at the target.
    virtual ScenTask* CreateIndependentMoveTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                const ZRPoint<int32_t>& target);

    // The doctrine of a task type, or null.
    static PlanDoctrine* GetForTaskType(int taskType);

    // A formation for a unit about to fire toward a facing (0 front, 1 left,
    // 2 right, 3 rear): the allowed ones by firing percentage, taken with a
    // chance that grows with the commander's judgement; None (12) when the
    // unit may take none. table selects the planning table over the firing one.
    static int ChooseFiringFormation(ScenTask* task, int facing, bool table);
};

class PlanDefend : public PlanDoctrine {
public:
    static PlanDefend* GetInstance();
};
