// A task's times, its H-hour and the estimate of when its force can start it.
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Doubles as the mark for a time not given: EstimateLeadTime then counts from the task's start,
// and EstimateTimings takes it as no requested start.
const ZRDateTime kZeroTime(0);
const ZRDuration kTaskTimesOneMinute(1);

// Bounds a boss-task walk over damaged plan chains.
constexpr int kMaxSuperiorPlans = 99;

ZRDateTime TaskTimesCurrentTime()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : kZeroTime;
}

// The scenario window and the objective-task rule shared by the start and end setters.
ZRDateTime ClampToScenario(const ScenTask& task, ZRDateTime t)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return t;
    // The bounds are applied in turn and a later one wins. With now 50, end 500 and start 100, a
    // time of 20 becomes 50 and finally 100. Once now has passed the scenario's end, the result is
    // the end.
    const ZRDateTime now = scenario->GetCurrentTime();
    t = Max(t, now);
    t = Min(t, scenario->GetEndTime());
    t = Max(t, scenario->GetStartTime());
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (plan && plan->GetStatus() == ScenMissionPlan::kCurrent) {
        // When the current plan's objective task ends at this very moment, the times of its other
        // tasks are pulled to now, whatever was asked for. The objective task itself is exempt, so
        // its own times stay free.
        ScenTask* objective = plan->GetObjectiveTask();
        if (objective && objective != &task && objective->GetEndTime() == now && t != now)
            t = now;
    }
    return t;
}

// Reads the task's start and end as they are now, so those must be set before any time clamped by
// this.
ZRDateTime ClampToTask(const ScenTask& task, ZRDateTime t)
{
    if (t > task.GetEndTime())
        return task.GetEndTime();
    if (t < task.GetStartTime())
        return task.GetStartTime();
    return t;
}

} // namespace

// Stores the time as given. Bounds are applied only by the clamped setters, which end in these
// plain ones.
void ScenTask::SetStartTime(const ZRDateTime& time)
{
    m_startTime = time;
    SetChanged();
}

void ScenTask::SetEndTime(const ZRDateTime& time)
{
    m_endTime = time;
    SetChanged();
}

void ScenTask::SetHHourTime(const ZRDateTime& time)
{
    m_hHourTime = time;
    SetChanged();
}

void ScenTask::SetStartAtTime(const ZRDateTime& time)
{
    m_startAtTime = time;
    SetChanged();
}

void ScenTask::SetObjectiveTime(const ZRDateTime& time)
{
    m_objectiveTime = time;
    SetChanged();
}

void ScenTask::SetPlayerFlag(bool flag)
{
    m_playerFlag = flag;
    SetChanged();
}

void ScenTask::SetChangeKind(int kind)
{
    m_changeKind = kind;
    SetChanged();
}

void ScenTask::SetVersionCount(int count)
{
    m_versionCount = count;
    SetChanged();
}

void ScenTask::SetMajorVersionCount(int count)
{
    m_majorVersionCount = count;
    SetChanged();
}

// The kind can only rise: with 5 stored, a call with 3 or 5 changes nothing and does not mark the
// task changed.
void ScenTask::RaiseChangeKind(int kind)
{
    if (m_changeKind >= kind)
        return;
    m_changeKind = kind;
    SetChanged();
}

// Every stamp raises the version count, but only one that is not minor raises the major count. Two
// minor stamps and a major one add 3 and 1.
void ScenTask::SetVersionStamp(const ZRDateTime& time, bool minor)
{
    m_versionTime = time;
    ++m_versionCount;
    if (!minor)
        ++m_majorVersionCount;
    SetChanged();
}

// Bounded by the scenario and the objective rule, not by the task's own end time.
void ScenTask::SetStartTimeClamped(ZRDateTime time)
{
    SetStartTime(ClampToScenario(*this, time));
}

void ScenTask::SetEndTimeClamped(ZRDateTime time)
{
    SetEndTime(ClampToScenario(*this, time));
}

void ScenTask::SetHHourTimeClamped(ZRDateTime time)
{
    SetHHourTime(ClampToTask(*this, time));
}

void ScenTask::SetObjectiveTimeClamped(ZRDateTime time)
{
    SetObjectiveTime(ClampToTask(*this, time));
}

void ScenTask::SetStartAtTimeClamped(ZRDateTime time)
{
    // The task's window is applied after the present moment and so wins: for a task that ended at
    // 100, with now at 120, the result is 100.
    time = Max(time, TaskTimesCurrentTime());
    SetStartAtTime(ClampToTask(*this, time));
}

// An H-hour equal to the start means that none is set, which is how SetHHourFrom clears it.
bool ScenTask::IsHHourSet() const
{
    return m_hHourTime > m_startTime;
}

// It must be more than one minute ahead: at 100, an H-hour of 101 is no longer pending, while 102
// is.
bool ScenTask::IsHHourPending() const
{
    return IsHHourSet() && m_hHourTime > TaskTimesCurrentTime() + kTaskTimesOneMinute;
}

bool ScenTask::IsHHourPendingWithinTask() const
{
    return IsHHourPending() && m_hHourTime <= m_endTime;
}

// Takes over another task's H-hour only for an attack or probe with a window longer than zero;
// otherwise the start time is stored, meaning none. With a window of 100 to 160, an H-hour of 90
// becomes 101 and one of 200 becomes 160.
void ScenTask::SetHHourFrom(const ScenTask& other)
{
    ZRDateTime hHour = m_startTime;
    if (other.IsHHourSet() && (m_type == kTaskAttack || m_type == kTaskProbe) &&
        other.IsHHourPendingWithinTask() && m_startTime != m_endTime) {
        // One minute after the start is the earliest value that IsHHourSet still recognises.
        const ZRDateTime low = m_startTime + kTaskTimesOneMinute;
        hHour = other.m_hHourTime;
        if (hHour < low)
            hHour = low;
        else if (hHour > m_endTime)
            hHour = m_endTime;
    }
    SetHHourTime(hHour);
}

// Picks the lead from the first rule that fits: a requested start after the base time, no lead,
// the minimum, or the orders delays of the force. The scenario's delay factor then scales whatever
// was picked.
ZRDuration ScenTask::EstimateLeadTime(const ZRDateTime& requestedStart, int mode, ZRDateTime from,
                                      ScenTask* missionTask) const
{
    const bool fireType = m_type == kTaskBombard || m_type == kTaskFire;
    const ZRDuration minimum(fireType ? 3 : 5);
    const int modeIn = mode;

    if (mode == kTimingFromSuperiors) {
        // Climbs from boss to boss while the mission is a derived one or a temporary move. A boss
        // that has predecessors of its own turns the mode to no lead. The mission task passed in
        // replaces the plan's only on the first level.
        ScenMissionPlan* plan = GetMissionPlan();
        ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
        ScenTask* m = missionTask ? missionTask : (plan ? plan->GetMissionTask() : nullptr);
        bool derived = m && m->GetTaskClass() == kTaskClassDerivedMission;
        bool tempMove = m && m->GetTaskClass() == kTaskClassTempMission && m->GetType() == kTaskMove;
        // A damaged chain of boss tasks must not loop.
        for (int plans = 0; boss && (derived || tempMove) && plans < kMaxSuperiorPlans; ++plans) {
            if (!boss->HasNoPrecedingTasks()) {
                mode = kTimingNoLead;
                break;
            }
            plan = boss->GetMissionPlan();
            if (!plan)
                break;
            boss = plan->GetBossTask();
            m = plan->GetMissionTask();
            derived = m && m->GetTaskClass() == kTaskClassDerivedMission;
            // Once set, this stays set and keeps the climb going, whereas the derived flag is
            // judged anew on each level.
            if (m && m->GetTaskClass() == kTaskClassTempMission && m->GetType() == kTaskMove)
                tempMove = true;
        }
    }

    if (from == kZeroTime)
        from = m_startTime;

    ZRDuration lead;
    // Comes first, so an explicit later start counts even when the task has predecessors or the
    // mode asks for no lead.
    if (requestedStart > from) {
        lead = requestedStart - from;
    } else if (!m_precedingTasks.empty() || mode == kTimingNoLead) {
        lead = ZRDuration(0);
    } else if (modeIn == kTimingMinimumLead || fireType) {
        lead = minimum;
    } else {
        ZRDuration inherited;
        ZRDuration own;
        if (ScenRealForce* force = GetForce()) {
            inherited = force->GetInheritedOrdersDelay(false);
            own = force->GetForceOrdersDelay(GetForceGroup(), CPodFloat(1), false);
        }
        if (mode == kTimingHalvedDelays || m_moveRate == kMoveRateMax) {
            // Each delay is halved on its own and loses its odd minute: 7 and 5 give 3 and 2, so 5
            // in all rather than 6.
            inherited = ZRDuration(inherited.GetMinutes() / 2);
            own = ZRDuration(own.GetMinutes() / 2);
        }
        lead = Max(minimum, inherited + own);
    }

    ScenScenario* scenario = ScenScenario::Get();
    // The raw factor has 12 fractional bits, so 4096 stands for 1. A factor of 1.5 is 6144, and a
    // lead of 5 gives 30720, which shifts down to 7 minutes.
    const CPodFloat factor = scenario ? scenario->GetDelayFactor() : CPodFloat(1);
    // Whole minutes of minutes x factor, rounded toward minus infinity.
    const int64_t scaled = (static_cast<int64_t>(lead.GetMinutes()) * factor.GetRaw()) >> 12;
    return ZRDuration(scaled > 0 ? static_cast<uint32_t>(scaled) : 0u);
}

void ScenTask::EstimateTimings(const ScenTask* linkedTask, int mode, ScenTask* missionTask)
{
    const ZRDateTime start = m_startTime;
    ZRDateTime requested = kZeroTime;
    if (linkedTask) {
        requested = linkedTask->m_startAtTime;
        // A linked task that starts before this one replaces the search through the superiors with
        // halved delays.
        if (requested > kZeroTime && requested < start && mode == kTimingFromSuperiors)
            mode = kTimingHalvedDelays;
    }
    const ZRDuration lead = EstimateLeadTime(requested, mode, kZeroTime, missionTask);
    // A delay factor below 1 can shrink the lead so far that the start falls before the requested
    // time; the maximum prevents that.
    ZRDateTime t = Max(requested, start + lead);

    if (IsHHourPendingWithinTask()) {
        // Leaves 15 minutes before the H-hour where possible, but never goes back before the
        // task's start.
        const ZRDateTime latest = Max(start, m_hHourTime - ZRDuration(15));
        if (t > latest) {
            const ZRDuration available = latest - start;
            CPodFloat ratio(1);
            // With a lead of 20 minutes and 10 available, the ratio is one half. A lead of zero
            // keeps the ratio at 1 and avoids the division.
            if (lead.GetMinutes() != 0)
                ratio = CPodFloat::Ratio(static_cast<int>(available.GetMinutes()), static_cast<int>(lead.GetMinutes()));
            const CPodFloat squeeze = CPodFloat::Interpolate(ratio, CPodFloat(0.4), CPodFloat(0.9), 0);
            // The timing factor is only ever lowered here, so a later estimate with more room does
            // not raise it again.
            if (squeeze < m_timingFactor)
                SetTimingFactor(squeeze);
            t = latest;
        }
    }
    SetStartAtTimeClamped(t);
}

// The end minute counts as part of the task. With the end at 110 and now at 105, 6 minutes remain;
// at 110 there is still 1, and from 111 on there are none.
ZRDuration ScenTask::GetRemainingDuration() const
{
    const ZRDateTime now = TaskTimesCurrentTime();
    if (m_endTime < now)
        return ZRDuration(0);
    return (m_endTime + kTaskTimesOneMinute) - Max(m_startTime, now);
}
