#pragma once
// The plan slippage estimator of one unit: owned by the unit, not stored.
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPointers.h"

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// The times a task is to take once a slip or crib is written back.
struct SlippageTaskRecord {
    CPodPtr<ScenTask> task;
    ZRDateTime start;
    ZRDateTime end;
    ZRDateTime hHour;
};
using SlippageRecords = std::vector<SlippageTaskRecord>;

class ScenPlanSlippage {
public:
    explicit ScenPlanSlippage(ScenRealForce* owner) : m_owner(owner) {}
    ScenPlanSlippage(const ScenPlanSlippage&) = delete;
    ScenPlanSlippage& operator=(const ScenPlanSlippage&) = delete;
    virtual ~ScenPlanSlippage() = default;

    ScenRealForce* GetOwner() const { return m_owner; }

    // The task ended early by up to gain: the Current and Future tasks that
    // follow it are recorded that much earlier, never before the next minute;
    // the largest advance (0 when none moves).
    virtual ZRDuration CribTask(ScenTask* task, const ZRDuration& gain, SlippageRecords& records,
                                ScenRealForce* origin);
    // The task's plan is to start later by delay: the slack before its
    // deadline, the rest of the scenario at the top of the chain, and what the
    // assigner's plan takes on above; the tasks of the plan are recorded that
    // much later. The slip taken (0 when none).
    virtual ZRDuration SlipTask(ScenTask* task, const ZRDuration& delay, SlippageRecords& records);
    // Writes the recorded times into their tasks.
    virtual void EstimateTimes(SlippageRecords& records, ScenRealForce* origin);
    // Fits the plan's objective and mission task around the recorded times of
    // its tasks: an earlier start is taken over.
    virtual void ApplyEstimatedTimes(ScenMissionPlan* plan, const SlippageRecords& records);

private:
    ScenRealForce* m_owner;
};
