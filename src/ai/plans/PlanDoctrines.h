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

// The close assault of a position: one direct task, fire called onto the
// targeted cells, timed by the exposure-weighted travel along its route.
class PlanAssault : public PlanDoctrine {
public:
    static PlanAssault* GetInstance();
    ~PlanAssault() override = default;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused) override;
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    ZRDuration GetTaskDuration(bool& flag, ScenTask* task, int routeType, int level, int planTaskType,
                               const ForceGroupValues* values, ScenTask* related) override;
    ZRDuration SetTaskTimes(bool& flag, ScenTask* task, int unused, bool skipOrdersDelay, int ordersMode,
                            const ZRDateTime& start, int routeType, int level, int planTaskType,
                            const ForceGroupValues* values, ScenTask* related) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;

private:
    // The duration with the number of boss plans already climbed; a chain
    // that climbs too far is taken as cyclic and answers 0.
    ZRDuration DurationAt(ScenTask* task, int routeType, const ForceGroupValues* values, ScenTask* related,
                          int depth, bool& cyclic);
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
    // Away from the site a move there first; at it the engineers build (the
    // headquarters itself when it has engineer value) and the rest cover.
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    // The work left to the task's crossing mode at the engineers' rate (at
    // most the crossing's), stretched by the work conditions ahead; 0 when
    // built. Without a rate the work runs to the scenario's end. The flag is set.
    ZRDuration GetTaskDuration(bool& flag, ScenTask* task, int routeType, int level, int planTaskType,
                               const ForceGroupValues* values, ScenTask* related) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;

    // The cover (Defend) and the engineer (Construct Bridge) tasks of the
    // plan subject for the group, at the mission's place and in its times.
    ScenTask* CreateCoverTask(ScenMissionPlan* plan, ScenForceGroup& group);
    ScenTask* CreateEngineerTask(ScenMissionPlan* plan, ScenForceGroup& group);
};

class PlanDelay : public PlanDoctrine {
public:
    static PlanDelay* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;

    // The length of one bound from the start towards the destination, in map
    // units: longer far from it, against a stronger enemy and in open ground.
    static int32_t GetDelayDistance(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, int32_t personnel,
                                    CPodFloat ratio);
    // The next delay position one bound along the route (one draw), or the
    // objective's location when the route offers none.
    static ZRPoint<int32_t> FindDelayPosition(ScenMissionPlan* plan, const FPRouteOutput& route, int32_t personnel);
    // The target takes the source from its point nearest the location on (at
    // least two points), evaluated again for the group with the source's
    // movement class; false when that path is not passable.
    static bool RerouteFromPoint(ScenForceGroup& group, const FPRouteOutput& source, FPRouteOutput& target,
                                 const ZRPoint<int32_t>& location);
    // Turns the task into the move to the delay's next bound and schedules
    // it: the scheduler's reason (0 when planned), or 5 without a route.
    int PlanNextBound(ScenMissionPlan* plan, int mode, int flag, int value, ScenTask& task,
                      const FPRouteOutput& route, const ZRPoint<int32_t>& lastPosition);
    // The plan subject holds at the positions.
    int HoldAtPositions(ScenMissionPlan* plan, int mode, int flag, int value,
                        const std::vector<ZRPoint<int32_t>>& positions);
};

class PlanWithdraw : public PlanDoctrine {
public:
    static PlanWithdraw* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanExit : public PlanDoctrine {
public:
    static PlanExit* GetInstance();
    // A fighting withdrawal when enemy is near and a probe of the way finds
    // it dangerous, otherwise a Defend of the core group at the exit.
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    // Criterion 1 with enemy within 3000 or in a cell not held (control
    // neither 0 nor 1); criterion 4 never.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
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
    // The reorganisation minutes (a FUP Reorg's own, else the planning time)
    // scaled by the commander, staff, training, speed and level factors.
    ZRDuration GetTaskDuration(bool& flag, ScenTask* task, int routeType, int level, int planTaskType,
                               const ForceGroupValues* values, ScenTask* related) override;
    // The duration and, unless skipped, the orders delay; no time is set.
    ZRDuration SetTaskTimes(bool& flag, ScenTask* task, int unused, bool skipOrdersDelay, int ordersMode,
                            const ZRDateTime& start, int routeType, int level, int planTaskType,
                            const ForceGroupValues* values, ScenTask* related) override;
};

// The mission as one task of its own where the plan subject already is (on
// the place or its alternate, static, or In-Situ), otherwise an approach
// move there first.
int PlanInPlaceOrApproach(PlanDoctrine& doctrine, ScenMissionPlan* plan, int mode, int flag, int value);

// The way to an exit is dangerous with contact at the objective or the unit,
// or at odds (the better of the two ratios) below 2.
bool IsExitWayDangerous(const ScenTaskAnalysis& analysis);
