#pragma once
// The plan doctrine of each planned task type but Probe and Attack. Each is a
// stateless singleton made on the first call of its accessor and destroyed at
// program exit; until a doctrine's own planning is built its MakePlan answers
// 17 ("not interested").
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/plans/PlanDoctrine.h"

class ScenCommander;
struct SecureGroup;
struct SecureTarget;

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
    // Criterion 12 (able to move) preferred.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;

private:
    // Formation moves ask their boss tasks in turn; depth counts the plans.
    ZRDuration GetMoveDuration(bool& flag, ScenTask* task, int routeType, const ForceGroupValues* values,
                               ScenTask* related, int depth);
};

// Takes and holds an objective area: a player's unit defends it, a force not
// settled on it approaches, one strong enough attacks enemy inside it, and
// otherwise screens go out along the enemy's approaches while the rest
// defends the objective.
class PlanSecure : public PlanDoctrine {
public:
    static PlanSecure* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    // Firing and security 0.75, no movement, the All Round Defense frontage
    // and depth per man.
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    // Flag 1; indices 3, 4 and 6 weighed at most 1.
    void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused) override;
    // Line units, Fire capability and firepower preferred.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    // The doctrine's own constant; no planning step reads it.
    virtual CPodFloat GetSecureFactor() const { return CPodFloat(); }

    // ---- screening (the targets and groups belong to one planning run)
    // What each target of a run needs besides the target itself.
    struct ScreenContext {
        const ForceGroupValues* core = nullptr;
        CPodFloat available;
        CPodFloat perTarget;
        int32_t totalAntiPersonnel = 0;
        int32_t reach = 0;
        ZRDuration window;
        ZRDuration ordersDelay;
    };
    // The share kept on the objective, the enemy cells screened and the
    // screening tasks (Delay tasks on the plan's list of tasks to be discarded).
    void PlanScreens(ScenMissionPlan* plan, const ForceGroupValues& core, IntelStrengthProfile& objectiveEnemy,
                     const std::vector<GridLoc>& searchCells, CPodFloat forceRatio, CPodFloat& share,
                     std::vector<SecureGroup*>& groups, std::vector<SecureTarget*>& targets);
    // Nearest cells first, while their enemy anti-personnel fits the budget.
    void ChooseScreenTargets(ScenMissionPlan* plan, int32_t budget, std::vector<GridLoc> cells,
                             std::vector<GridLoc>& chosen);
    void CreateScreenTargets(ScenMissionPlan* plan, const ForceGroupValues& core, const std::vector<GridLoc>& chosen,
                             IntelStrengthProfile& objectiveEnemy, CPodFloat& share, std::vector<SecureGroup*>& groups,
                             std::vector<SecureTarget*>& targets);
    // A rejected target's share stays on the objective and its enemy counts
    // as the objective's.
    void EvaluateScreenTarget(ScenMissionPlan* plan, const ScreenContext& context,
                              IntelStrengthProfile& objectiveEnemy, SecureTarget& target, CPodFloat& share);
    // Places, splits or gives up the groups until every one left is placed.
    void GroupScreenTargets(std::vector<SecureGroup*>& groups, int32_t limit, int32_t reach, int32_t span,
                            CPodFloat meanWeight, CPodFloat& share, CPodFloat available,
                            const ScenCommander* commander);
    // Two draws: whether the other approaches arrive so much later that the
    // screen is not worth it.
    bool ShouldAbandonScreen(const SecureTarget& best, const std::vector<SecureTarget*>& diverging, int index,
                             const ScenCommander* commander);
    static ZRDuration GetEarliestArrival(const std::vector<SecureTarget*>& targets, int index);
    static CPodFloat GetArrivalGapFactor(const ZRDuration& first, const ZRDuration& second);
    ScenTask* CreateScreenTask(ScenMissionPlan* plan, SecureGroup& group);
    static void FreeScreenTargets(std::vector<SecureTarget*>& targets, std::vector<SecureGroup*>& groups);
    // The objective's priority by the share kept on it; each screen's by its
    // distance against the screens' mean.
    void SetScreenPriorities(ScenMissionPlan* plan, CPodFloat share);
    // Divides the core group between the objective and the screens.
    void AllocateScreens(ScenMissionPlan* plan, const std::vector<SecureGroup*>& groups,
                         const IntelStrengthProfile& objectiveEnemy);
    // Moves each screen's blocking point out along the enemy's approach as far
    // as its time in hand allows; the screen's task runs back to the objective.
    void PositionScreens(ScenMissionPlan* plan);
};

class PlanSecureCrossing : public PlanSecure {
public:
    static PlanSecureCrossing* GetInstance();
    // Line units, engineers (untested), Fire capability and firepower.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    CPodFloat GetSecureFactor() const override { return CPodFloat(5.0); }
};

class PlanDenyCrossing : public PlanSecure {
public:
    static PlanDenyCrossing* GetInstance();
    // Line units and engineers (untested).
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    CPodFloat GetSecureFactor() const override { return CPodFloat(10.0); }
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
    // 24 without a fit line unit; one held position for a force with a single
    // steady line unit or within reach on a short or friendly way, otherwise
    // two blocking positions and a reserve (11 when a block stays unmanned).
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    // The base's, but index 3 weighs nothing and 2 and 5 up to 1.15 times.
    void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused) override;
    // Line units preferred; criteria 25 and 24 added when not already on.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;

    // The one position the core group holds, with the objective's route from it.
    int PlanSingleDelayPosition(ScenMissionPlan* plan, int mode, int flag, int value, bool reach);
    // Two blocking positions one bound apart and a reserve behind the second,
    // manned by an allocation of the main group.
    int PlanDelayPositions(ScenMissionPlan* plan);
    ScenTask* CreateBlockingTask(ScenMissionPlan* plan, const ZRPoint<int32_t>& position);
    ScenTask* CreateReserveTask(ScenMissionPlan* plan, const ZRPoint<int32_t>& position);
    // The main group shared between the tasks; leftovers defend on their own.
    void AllocateDelayForces(ScenMissionPlan* plan, const std::vector<ScenTask*>& tasks);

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

private:
    ScenTask* CreateDelayPositionTask(ScenMissionPlan* plan, const ZRPoint<int32_t>& position, int planTaskType,
                                      CPodFloat priority);
};

class PlanWithdraw : public PlanDoctrine {
public:
    static PlanWithdraw* GetInstance();
    // A rearguard Delay along the way when the force can spare one, then the
    // mission as a Defend of the main body at its waypoints.
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    // Line units preferred; criteria 25 and 24 added when not already on.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    // The rearguard Delay on the plan's obsolete list, from where the unit
    // stands (or along the objective's waypoints) to the mission's place.
    ScenTask* CreateRearguardTask(ScenMissionPlan* plan);
    // The core group shared between the mission and the rearguard by a
    // forces-to-tasks allocation.
    void AllocateWithdrawalForces(ScenMissionPlan* plan);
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
