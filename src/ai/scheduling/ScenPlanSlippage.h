#pragma once
// The plan slippage estimator of one unit: owned by the unit, not stored. It
// works out how far a delayed task's plan slips (and a task ended early lets
// the plan come forward), up the chain of assigners, into records that the
// caller then writes back into the tasks.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPointers.h"

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// The estimated times of one task.
struct TaskRecord {
    CPodPtr<ScenTask> task;
    ZRDateTime start;
    ZRDateTime end;
    ZRDateTime hHour;
    // False when the task is tied to a pending H hour.
    bool mayShift = true;
    int32_t moveRate = 0;
    ZRDuration wait;
    ZRDateTime startAt;
    // What the crib brought the task forward by.
    ZRDuration startAdvance;
    ZRDuration endAdvance;
};

// One estimate's tracked tasks of a plan and the spans around them.
struct PhaseRecord {
    std::vector<TaskRecord> taskRecords;
    ZRDateTime earliestStart;
    ZRDateTime latestEnd;
    ZRDateTime earliestPlanStart;
    ZRDateTime latestPlanEnd;
    ZRDuration slip;
    ZRDuration crib;
    bool mayShift = true;

    bool HasTask(const ScenTask* task) const;
    // Earlier start first; equal starts keep their order.
    void SortByStart();
};

struct PlanRecord {
    enum Direction : int { kSlipped = 0, kCribbed = 1, kUnchanged = 2 };

    CPodPtr<ScenMissionPlan> plan;
    CPodPtr<ScenRealForce> unit;
    std::vector<PhaseRecord> phases;

    // The last phase that moved decides.
    int GetDirection() const;
};

// Appending may move the elements: fetch references again after any call
// that may append.
using SlippageRecords = std::vector<PlanRecord>;

class ScenPlanSlippage {
public:
    // A damaged chain of assigners ends here at the latest.
    static constexpr size_t kMaxPlanRecords = 99;

    explicit ScenPlanSlippage(ScenRealForce* owner) : m_owner(owner) {}
    ScenPlanSlippage(const ScenPlanSlippage&) = delete;
    ScenPlanSlippage& operator=(const ScenPlanSlippage&) = delete;
    virtual ~ScenPlanSlippage() = default;

    ScenRealForce* GetOwner() const { return m_owner; }

    // The task's plan is to take a delay: the slack before its deadline, the
    // rest of the scenario at the top of the chain, and what the assigner's
    // plan takes on above; the tracked tasks are recorded that much later.
    // The slip taken (0 when none).
    virtual ZRDuration SlipTask(ScenTask* task, const ZRDuration& delay, SlippageRecords& records);
    // The task ended, or can end, early by up to gain: the tracked tasks are
    // recorded earlier, never before the next minute. The largest advance.
    virtual ZRDuration CribTask(ScenTask* task, const ZRDuration& gain, SlippageRecords& records,
                                ScenRealForce* origin);
    // Writes the records into the tasks, fits each recorded plan around them
    // from the top of the chain down, and re-plans every recorded unit but the
    // caller, once per record.
    virtual void EstimateTimes(SlippageRecords& records, ScenRealForce* caller);
    // The plan's objective task takes the recorded times of its boss task,
    // where they still lie ahead.
    virtual void ApplyEstimatedTimes(ScenMissionPlan* plan, const SlippageRecords& records);

    void BuildPhase(ScenTask* task, PhaseRecord& phase);
    void FillTaskRecord(ScenTask* task, TaskRecord& record);
    static void ApplyPhase(const PhaseRecord& phase);
    static const TaskRecord* FindTaskRecord(const ScenTask* task, const PhaseRecord& phase);
    static const TaskRecord* FindTaskRecordInPlanRecord(const ScenTask* task, const PlanRecord& record);
    static const TaskRecord* FindTaskRecordInRecords(const ScenTask* task, const SlippageRecords& records);
    static bool IsPlanRecorded(const ScenMissionPlan* plan, const SlippageRecords& records);

    // How long the task still takes: along its route when it has one, else
    // by its plan doctrine.
    static ZRDuration EstimateTaskDuration(ScenTask* task);

private:
    void CribPhase(PhaseRecord& phase, const ZRDuration& gain, ZRDuration& crib, ScenTask* task,
                   ScenRealForce* origin);
    struct CribRun;
    void CribTaskRecord(size_t index, CribRun& run);

    ScenRealForce* m_owner;
};
