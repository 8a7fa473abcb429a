#pragma once
// The plan doctrine of each planned task type but Probe and Attack. Each is a
// stateless singleton made on the first call of its accessor and destroyed at
// program exit; until a doctrine's own planning is built its MakePlan answers
// 17 ("not interested").
#include "ai/plans/PlanDoctrine.h"

class PlanMove : public PlanDoctrine {
public:
    static PlanMove* GetInstance();
    // Road Column, unless a battalion or smaller by day or on foot draws the
    // general choice with a chance that grows with the danger along its route
    // and the commander's caution: one draw, and the general choice's.
    int ChooseFormation(ScenTask* task, ScenTaskAnalysis* analysis, int referenceFormation, bool exclude,
                        const CPodFloat (&overrides)[5], bool directionGiven, CPodFloat direction) override;
    // Little firing, much movement, the frontage of a column and the depth of
    // a Road Column for the task's men.
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    // The base's, with indices 4 and 5 weighed up to 1.5 and 2 times, at most 1.
    void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused) override;
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    // The time the task's move takes from where its unit will start: the time
    // to recover from a retreat or rout, the travel along its route (searched
    // and stored in the task when it holds none, with the planning time), and
    // a day when a bridge must be rebuilt, which sets the flag. A formation
    // move takes its boss task's time, or the time left.
    ZRDuration GetTaskDuration(bool& flag, ScenTask* task, int routeType, int level, int planTaskType,
                               const ForceGroupValues* values, ScenTask* related) override;
    // The duration with, unless skipped, the time to pass the orders down.
    ZRDuration SetTaskTimes(bool& flag, ScenTask* task, int unused, bool skipOrdersDelay, int ordersMode,
                            const ZRDateTime& start, int routeType, int level, int planTaskType,
                            const ForceGroupValues* values, ScenTask* related) override;
    // The route of the task's (the mission task's) group (the main group) and
    // the time it takes; a move that would end late is timed again at Max
    // rate, then on the Quickest route. 0 and an empty route without one.
    ZRDuration ComputeMoveRoute(ScenMissionPlan* plan, FPRouteOutput& route, ScenTask* task, ScenForceGroup* group);

private:
    // Formation moves ask their boss tasks in turn; depth counts the plans.
    ZRDuration GetMoveDuration(bool& flag, ScenTask* task, int routeType, const ForceGroupValues* values,
                               ScenTask* related, int depth);
};

class PlanSecure : public PlanDoctrine {
public:
    static PlanSecure* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanSecureCrossing : public PlanSecure {
public:
    static PlanSecureCrossing* GetInstance();
};

class PlanDenyCrossing : public PlanSecure {
public:
    static PlanDenyCrossing* GetInstance();
};

// Destroy when looked up by task type alone; through a unit type PlanDelay plans it.
class PlanDestroy : public PlanDoctrine {
public:
    static PlanDestroy* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanAssault : public PlanDoctrine {
public:
    static PlanAssault* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanCrossRiverAssault : public PlanDoctrine {
public:
    static PlanCrossRiverAssault* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanBombard : public PlanDoctrine {
public:
    static PlanBombard* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    bool IsManoeuvreTask() const override { return false; }
};

class PlanOnCallSupport : public PlanDoctrine {
public:
    static PlanOnCallSupport* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    bool IsManoeuvreTask() const override { return false; }
};

class PlanFire : public PlanDoctrine {
public:
    static PlanFire* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    bool IsManoeuvreTask() const override { return false; }
};

class PlanHold : public PlanDoctrine {
public:
    static PlanHold* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanDefend : public PlanDoctrine {
public:
    static PlanDefend* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused) override;
};

class PlanConstructBridge : public PlanDefend {
public:
    static PlanConstructBridge* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanDelay : public PlanDoctrine {
public:
    static PlanDelay* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanWithdraw : public PlanDoctrine {
public:
    static PlanWithdraw* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanExit : public PlanDoctrine {
public:
    static PlanExit* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanRest : public PlanDoctrine {
public:
    static PlanRest* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
};

class PlanReorg : public PlanDoctrine {
public:
    static PlanReorg* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};
