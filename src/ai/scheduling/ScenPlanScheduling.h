#pragma once
// The plan scheduling of one unit: owned by the unit, not stored. The unit takes
// in orders, re-plans and steps through its tasks through it.
#include "foundation/pod/PodContainers.h"

class BossTaskVersion;
class ScenHumanPlayer;
class ScenRealForce;
class ScenTask;

class ScenPlanScheduling {
public:
    explicit ScenPlanScheduling(ScenRealForce* owner) : m_owner(owner) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;
    virtual ~ScenPlanScheduling() = default;

    ScenRealForce* GetOwner() const { return m_owner; }

    // Orders reach the unit from a source (0 its side's tasks, 1 the player's
    // plan, 2 the sender's plans), with the versions of the superior tasks they
    // carry.
    void ReceiveOrders(int source, const CPodVector<BossTaskVersion>* versions, ScenRealForce* sender, int refresh,
                       int delayFlag, ScenHumanPlayer* player);
    // Clears the unit's current plan (build mode 2 from the events).
    void RebuildPlan(int buildMode, ScenRealForce* sender);
    // Re-plans the unit's tasks and orders its subordinates; a reason code.
    int Replan(int refresh, int delayFlag, bool changedOnly);
    // One step of the unit through its current task; a reason code.
    int StepTask(ScenTask* task, bool fromTaskEvent);

private:
    ScenRealForce* m_owner;
};
