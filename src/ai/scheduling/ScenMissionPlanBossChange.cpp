// Carrying a refreshed boss task's times into the plan it came from.
#include <algorithm>
#include <cstdint>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using BossChangeMinutes = int64_t;

// Widens both counts to signed 64 bits before subtracting, so an earlier a gives a negative shift:
// minute 100 less minute 130 is -30. The shifts in this code rely on that sign to tell shortening
// from lengthening.
BossChangeMinutes Diff(const ZRDateTime& a, const ZRDateTime& b)
{
    return BossChangeMinutes(a.GetMinutes()) - BossChangeMinutes(b.GetMinutes());
}

// Saturates instead of wrapping: minute 5 shifted by -15 gives 0, and a sum past UINT32_MAX stays
// at UINT32_MAX.
ZRDateTime Plus(const ZRDateTime& t, BossChangeMinutes d)
{
    const BossChangeMinutes m = BossChangeMinutes(t.GetMinutes()) + d;
    return ZRDateTime(uint32_t(std::clamp<BossChangeMinutes>(m, 0, BossChangeMinutes(UINT32_MAX))));
}

ZRDateTime Later(const ZRDateTime& a, const ZRDateTime& b) { return a > b ? a : b; }
ZRDateTime Earlier(const ZRDateTime& a, const ZRDateTime& b) { return a < b ? a : b; }

// Held between the bounds; the lower bound wins when they cross.
ZRDateTime Hold(const ZRDateTime& t, const ZRDateTime& low, const ZRDateTime& high)
{
    return Later(low, Earlier(t, high));
}

bool MissionPlanBossChangeIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

bool MissionPlanBossChangeIsAttackOrProbe(const ScenTask& task)
{
    return task.GetType() == kTaskAttack || task.GetType() == kTaskProbe;
}

// A time of a task has started when it is past, or due within the minute of a
// task already under way.
bool HasStarted(const ZRDateTime& time, const ScenTask& task, const ZRDateTime& now)
{
    return time <= now || (time <= now + ZRDuration(1) && task.GetStatus() == kTaskCurrent);
}

// The H hour at its offset from the start, kept 15 minutes clear of the end;
// too close to the end it falls back to the start and set is cleared.
ZRDateTime HHourFromOffset(const ZRDateTime& start, const ZRDateTime& end, BossChangeMinutes offset, bool& set,
                           bool closeCounts)
{
    // With start 100 and end 160 the margin is 145. An offset of 30 gives 130; an offset of 45
    // lands on 145, which falls back to 100 when closeCounts is true and stays 145 when it is
    // false. A negative offset is held at the start and leaves set alone.
    const ZRDateTime margin = Plus(end, -15);
    const ZRDateTime shifted = Plus(start, offset);
    if (closeCounts ? shifted >= margin : shifted > margin) {
        set = false;
        return start;
    }
    return Hold(shifted, start, margin);
}

} // namespace

// Compares the boss task with the objective, then pushes the difference down: objective first,
// mission task next, then the plan tasks, which move by the shifts the mission really made.
// Returns 0 when nothing applies or differs, 5 when the boss task has already ended, 4 when the
// mission has no time left, 3 or 2 when a plan task was dropped, and 1 otherwise.
int ScenMissionPlan::ClassifyBossTaskChange()
{
    if (m_status != kCurrent)
        return 0;
    ScenTask* boss = GetBossTask();
    ScenTask* objective = GetObjectiveTask();
    ScenTask* mission = GetMissionTask();
    if (!boss || !objective || !mission)
        return 0;
    const ZRDateTime now = scheduling::GameNow();
    const ZRDateTime one = now + ZRDuration(1);

    const ZRDateTime bs = boss->GetStartTime(), be = boss->GetEndTime(), bh = boss->GetHHourTime(),
                     ba = boss->GetStartAtTime();
    if (be <= now)
        return 5;
    // The objective serves as the record of the boss times last carried over, so equality in all
    // five values means there is nothing to do.
    if (objective->GetStartTime() == bs && objective->GetEndTime() == be && objective->GetHHourTime() == bh &&
        objective->GetStartAtTime() == ba && objective->GetMoveRate() == boss->GetMoveRate())
        return 0;

    // Must be taken before the objective is updated below, since copying the boss end into it
    // would make this difference zero.
    BossChangeMinutes dE = Diff(be, objective->GetEndTime());
    const bool otherType = mission->GetType() != boss->GetType();
    // These two guards affect only the move rate step near the end; times are carried over
    // whatever the mission type.
    const bool guardRest = otherType && (mission->GetType() == kTaskReorg || mission->GetType() == kTaskRest) &&
                           mission->GetAssigner() == mission->GetForce();
    const bool guardAttack = otherType && MissionPlanBossChangeIsAttackOrProbe(*mission);
    int result = 1;

    // The objective takes the order's times where they still lie ahead.
    {
        bool changed = false;
        if (objective->GetStartTime() >= now && bs >= now && objective->GetStartTime() != bs) {
            objective->SetStartTime(bs);
            changed = true;
        }
        if (objective->GetEndTime() >= now && be >= now && objective->GetEndTime() != be) {
            objective->SetEndTime(be);
            changed = true;
        }
        const ZRDateTime oh = objective->GetHHourTime();
        // Tested against the objective's start and end as just updated, so an H hour left outside
        // the new window is replaced even when the boss H hour is past.
        if (((bh >= now && (oh >= now || oh == objective->GetStartTime())) || oh < objective->GetStartTime() ||
             oh > objective->GetEndTime()) &&
            oh != bh) {
            objective->SetHHourTimeClamped(bh);
            // Compared after the set, so a request that leaves the stored time as it was does not
            // count as a change.
            changed = changed || objective->GetHHourTime() != oh;
        }
        const ZRDateTime oa = objective->GetStartAtTime();
        if (oa >= now && ba >= now && oa != ba) {
            objective->SetStartAtTimeClamped(ba);
            changed = changed || objective->GetStartAtTime() != oa;
        }
        if (objective->GetMoveRate() != boss->GetMoveRate()) {
            objective->SetMoveRate(boss->GetMoveRate());
            changed = true;
        }
        if (changed) {
            objective->RaiseChangeKind(1);
            objective->SetVersionStamp(now, true);
        }
    }

    // The mission task follows, keeping its H-hour and StartAt offsets.
    const ZRDateTime ms = mission->GetStartTime(), me = mission->GetEndTime(), mh = mission->GetHHourTime(),
                     ma = mission->GetStartAtTime();
    const bool missionCurrent = mission->GetStatus() == kTaskCurrent;
    ZRDateTime s = ms, e = me, h = mh, a = ma;
    // Offsets come from the times on entry. A start of 600 with H hour 660 gives 60, so a start
    // moved to 630 puts the H hour at 690.
    const BossChangeMinutes kH = Diff(mh, ms), kA = Diff(ma, ms);
    // Each shift records what the mission task really stored, read back after its setter, and
    // drives the plan tasks below.
    BossChangeMinutes dMs = 0, dMe = 0, dMh = 0, dMa = 0;
    bool missionHHourSet = mission->IsHHourSet();
    bool missionChanged = false;
    const bool missionStarted = HasStarted(ms, *mission, now);

    // A mission under way cannot have its start moved, so a later boss start is felt through the H
    // hour or StartAt instead. If the H hour slips from 600 to 630 while the boss end is
    // unchanged, dE rises from 0 to 30 and the mission end may grow by up to 30 minutes.
    if (missionStarted && bs > ms && bs > now) {
        if (missionHHourSet && mh > now && bh > now && boss->IsHHourSet() && bh > mh)
            dE = std::max(dE, Diff(bh, mh));
        else if (ma > ms && ma > now && ba > bs && ba > now && ba > ma)
            dE = std::max(dE, Diff(ba, ma));
    }
    if (!missionStarted && bs > now && bs != ms) {
        mission->SetStartTimeClamped(bs);
        s = mission->GetStartTime();
        dMs = Diff(s, ms);
        missionChanged = missionChanged || s != ms;
    }
    if (me != be && dE != 0) {
        if (dE < 0) {
            if (me > be) {
                // Shortens by the boss's shift but stops at the boss end: with me 1000, be 900 and
                // dE -60 the end becomes 940. The floor of now and s keeps it from falling before
                // either.
                e = Later(Later(now, s), Later(be, Plus(me, dE)));
                mission->SetEndTimeClamped(e);
                e = mission->GetEndTime();
            }
            dMe = Diff(e, me);
            missionChanged = missionChanged || e != me;
            // The end was floored at now, so reaching now means no time remains. Leaves before any
            // plan task is touched.
            if (mission->GetEndTime() <= now)
                return 4;
            // The boss start has passed but the mission's has not, so the start step above did not
            // run. The start moves with the end, at least one minute ahead: now 480, ms 500 and dE
            // -30 ask for 470 and get 481.
            if (s > now && bs <= now) {
                const ZRDateTime start = Later(one, Earlier(e, Plus(ms, dE)));
                if (start != ms) {
                    mission->SetStartTimeClamped(start);
                    s = mission->GetStartTime();
                    dMs = Diff(s, ms);
                    missionChanged = true;
                }
            }
        } else {
            // Lengthens by dE, capped at the boss end: me 1000, be 1100 and dE 60 give 1060. A
            // mission that outlasted the boss is cut back here, so dMe can be negative even though
            // dE is positive.
            e = Later(Later(now, s), Earlier(be, Plus(me, dE)));
            mission->SetEndTimeClamped(e);
            e = mission->GetEndTime();
            dMe = Diff(e, me);
            missionChanged = missionChanged || e != me;
        }
    }
    if (!HasStarted(mh, *mission, now)) {
        bool handled = false;
        ZRDateTime next = mh;
        if (bh < now) {
            // With the boss H hour past, the mission keeps its own offset, and is touched only if
            // its start moved or its end no longer lies beyond the H hour. The flag may be cleared
            // here, which changes how plan tasks choose their H hour.
            if (missionHHourSet && (Plus(s, kH) != mh || e <= mh)) {
                handled = true;
                next = HHourFromOffset(s, e, kH, missionHHourSet, true);
            }
        } else if (missionHHourSet || (boss->IsHHourSet() && MissionPlanBossChangeIsAttackOrProbe(*mission))) {
            handled = true;
            // The boss has no H hour set, so the mission's own offset is kept inside its window;
            // otherwise the boss H hour is taken directly.
            if (missionHHourSet && !boss->IsHHourSet()) {
                next = Hold(Plus(s, kH), s, e);
            } else {
                next = bh;
                if (!missionHHourSet && next > s)
                    missionHHourSet = true;
            }
        } else if (mh != s) {
            // An H hour that is not set rests on the start, so it follows the start without
            // recording a shift in dMh.
            mission->SetHHourTimeClamped(s);
            h = mission->GetHHourTime();
            missionChanged = true;
        }
        if (handled && next != mh) {
            mission->SetHHourTimeClamped(next);
            next = mission->GetHHourTime();
            dMh = Diff(next, mh);
            missionChanged = missionChanged || next != mh;
        }
        if (handled)
            h = next;
    }
    if (!HasStarted(ma, *mission, now)) {
        ZRDateTime next = ma;
        if (ba <= now) {
            next = Plus(s, kA);
        } else {
            // A boss StartAt equal to the boss start carries no separate time, so the mission
            // keeps its own offset; a distinct one is taken over within the mission window.
            next = ba == bs ? Hold(Plus(s, kA), s, e) : Hold(ba, s, e);
        }
        if (next != ma) {
            mission->SetStartAtTimeClamped(next);
            a = mission->GetStartAtTime();
            dMa = Diff(a, ma);
            missionChanged = missionChanged || a != ma;
        }
    }
    if (missionChanged) {
        mission->RaiseChangeKind(1);
        mission->SetVersionStamp(now, true);
    }

    // The plan tasks, earliest first.
    SortPlanTasksByStart();
    // A separate list is walked because drop calls FinishTask during the loop. Each task is
    // therefore checked again for being active and still in the plan before use.
    TaskVector tasks;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get())
            tasks.push_back(CPodPtr<ScenTask>(task));
    ScenRealForce* subject = GetPlanSubject();
    // Judged on the mission's H hour at entry, not on the updated one.
    const bool missionHHourAhead = missionHHourSet && mh >= now;
    // Ends a task that no longer fits. The larger code wins, so one dropped task of the plan
    // subject gives 3 whatever else is dropped.
    auto drop = [&](ScenTask& task) {
        const int code = task.GetForce() == subject ? 3 : 2;
        if (subject && subject->GetPlanScheduling())
            subject->GetPlanScheduling()->FinishTask(&task, 1, 0, 0);
        else
            task.SetStatus(kTaskCompleted);
        result = std::max(result, code);
    };
    for (const CPodPtr<ScenTask>& entry : tasks) {
        ScenTask& task = *entry;
        if (!MissionPlanBossChangeIsActive(task) || !ContainsTask(&task))
            continue;
        const ZRDateTime ts = task.GetStartTime(), te = task.GetEndTime(), th = task.GetHHourTime(),
                         ta = task.GetStartAtTime();
        // A zero StartAt gets offset 0 rather than minus the whole start time. It also counts as
        // started further down, so it stays zero.
        const BossChangeMinutes kTa = ta == ZRDateTime(0) ? 0 : Diff(ta, ts);
        const BossChangeMinutes kTh = Diff(th, ts);
        ZRDateTime s2 = ts, e2 = te, h2 = th, a2 = ta;
        const bool leadsToAttack = task.HasFollowingAttack(true);
        const bool linkedAssault = task.GetAssociatedAssault() != nullptr;
        const bool isAssault = task.GetType() == kTaskAssault;
        bool changed = false;

        // The start stays put when it has passed, when a current task is due within a minute and
        // the mission end grew, or when the task opened a running mission whose start did not
        // move.
        const bool startFixed = ts <= now || (ts <= one && task.GetStatus() == kTaskCurrent && dMe > 0) ||
                                (missionCurrent && dMs == 0 && ts == ms);
        const bool hCondition = missionHHourAhead && (leadsToAttack || task.IsHHourSet());
        if (!startFixed) {
            // Tasks tied to the H hour move with it, the others with the mission end. With dMh 30
            // and dMe 60, a task leading to an attack goes from 700 to 730, another to 760.
            const BossChangeMinutes d = hCondition ? dMh : dMe;
            if (missionHHourAhead && isAssault) {
                s2 = h;
            } else if (ts == ms || (ts == Plus(ms, 1) && task.HasNoPrecedingTasks())) {
                // Tasks opening the mission follow its start first: ms 600 moved to 620 takes a
                // task at 601 to 621.
                if (dMs != 0)
                    s2 = Later(Later(now, s), Earlier(e, Plus(ts, dMs)));
                else if (dMe != 0 || hCondition)
                    s2 = Later(Later(now, s), Earlier(e, Plus(ts, d)));
            } else {
                bool shifted = false;
                if (dMe != 0 || hCondition) {
                    s2 = Later(Later(now, s), Earlier(e, Plus(ts, d)));
                    shifted = d != 0;
                }
                // Earliest-first order means a preceding task that starts earlier already has its
                // new end here. A start at or before that end goes one minute after it: bound 700
                // and s2 690 give 701.
                const ZRDateTime bound = task.GetLatestPrecedingEnd(false);
                if (bound != ZRDateTime(0) && bound >= s2) {
                    const BossChangeMinutes used = shifted ? d : dMe;
                    // Starting at now lets a task whose time has run out end at now too. A start
                    // one minute later would hold its end past now, as ends are floored at the
                    // start.
                    if (bound == now && dMe < 0 && Plus(te, used) <= now)
                        s2 = now;
                    else
                        s2 = Later(s2, bound + ZRDuration(1));
                }
            }
            // Following a predecessor that ends with the mission leaves no room: bound 800 and e
            // 800 give 801, so the task is dropped.
            if (s2 > e) {
                drop(task);
                continue;
            }
            if (s2 != ts) {
                task.SetStartTimeClamped(s2);
                s2 = task.GetStartTime();
                changed = true;
            }
        }

        bool endSet = false;
        if (te > now && (dMe != 0 || (leadsToAttack && dMh != 0))) {
            const BossChangeMinutes d =
                missionHHourAhead && (leadsToAttack || linkedAssault || isAssault) ? dMh : dMe;
            // Keeps the end between the task's new start, or now if later, and the mission end.
            e2 = Later(Later(now, s2), Earlier(e, Plus(te, d)));
            if (e2 != te) {
                task.SetEndTimeClamped(e2);
                e2 = task.GetEndTime();
                endSet = changed = true;
            }
        } else if (te > now && IsObsoleteTask(&task) && te > objective->GetEndTime()) {
            task.SetEndTimeClamped(objective->GetEndTime());
            endSet = changed = true;
        }
        // Requires endSet, so a task whose end had already passed on entry is not dropped here.
        if (endSet && task.GetEndTime() <= now) {
            drop(task);
            continue;
        }

        bool taskHHourSet = task.IsHHourSet();
        if (missionHHourSet) {
            // An independent attack keeps its own offset, while other attacks and probes share the
            // mission's H hour. Tasks of other types rest on their start.
            if (MissionPlanBossChangeIsAttackOrProbe(task) && task.GetPlanTaskType() == kPlanTaskIndependentAttack)
                h2 = taskHHourSet ? HHourFromOffset(s2, e2, kTh, taskHHourSet, false) : s2;
            else if (MissionPlanBossChangeIsAttackOrProbe(task))
                h2 = h;
            else
                h2 = s2;
        } else {
            h2 = taskHHourSet ? HHourFromOffset(s2, e2, kTh, taskHHourSet, false) : s2;
        }
        if (h2 != th) {
            task.SetHHourTimeClamped(h2);
            changed = changed || task.GetHHourTime() != th;
        }

        if (!HasStarted(ta, task, now)) {
            // A task starting with the mission, or a minute after, takes the mission's StartAt
            // when that moved later; otherwise its own offset is kept within its window.
            if (dMa >= 1 && (s2 == s || s2 == Plus(s, 1)))
                a2 = a;
            else if (kTa > 0)
                a2 = Hold(Plus(s2, kTa), s2, e2);
            else if (ta == ZRDateTime(0))
                a2 = ZRDateTime(0);
            else
                a2 = s2;
            if (a2 != ta) {
                task.SetStartAtTimeClamped(a2);
                changed = changed || task.GetStartAtTime() != ta;
            }
        }
        if (changed) {
            task.RaiseChangeKind(1);
            task.SetVersionStamp(now, true);
        }
    }

    // A guarded mission keeps its own rate, and so do its plan tasks. Dropped tasks are skipped
    // below once they are no longer active.
    if (boss->GetMoveRate() != mission->GetMoveRate() && !guardRest && !guardAttack) {
        const int rate = boss->GetMoveRate();
        mission->SetMoveRate(rate);
        mission->SetVersionStamp(now, true);
        for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
            ScenTask* task = entry.Get();
            if (task && MissionPlanBossChangeIsActive(*task) && task->GetMoveRate() != rate) {
                task->SetMoveRate(rate);
                task->SetVersionStamp(now, true);
            }
        }
    }
    // Reached only with results 1 to 3; the early returns leave the plan's start time unchanged.
    SetStartTime(now);
    return result;
}
