// The frame around every doctrine's planning: the night and fuel checks made
// before a doctrine plans, the direct task, and work timed by daylight.
#include <algorithm>
#include <cstdint>

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanTimeFactors.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Before a doctrine's MakePlan runs, the mission may be re-timed for night or handed to a night or
// refuelling halt, and a scheduled halt ends planning with 0. Apart from that path, a mission can
// be turned into a single task of the plan's subject, and work can be spread over day and night to
// find when it ends. The shared rule is that times are whole minutes and the scenario's end bounds
// the night checks and the daylight schedule.
const ZRDuration kMissionFrameMinute(1);
// The night allowance of preparation level 1.
constexpr uint32_t kNightPreparationMinutes = 360;

ZRDateTime MissionFrameScenarioEnd()
{
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario the end is one below the largest 32-bit value, so adding the one minute
    // used in this code does not wrap to 0.
    return scenario ? scenario->GetEndTime() : ZRDateTime(UINT32_MAX - 1);
}

// The staff re-times a mission at night once the plan is six hours old, for
// the side's top force or a unit its operation plan currently plans for.
bool RetimesAtNight(ScenRealForce& unit, ScenMissionPlan& plan, const ScenWeatherRegion& region,
                    const ZRDateTime& now)
{
    ScenSide* side = unit.GetSide();
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
    const ScenOpPlan* rootPlan = root ? root->GetOpPlan() : nullptr;
    // A unit other than the top force qualifies only through the top force's operation plan; if
    // the side has no force on the map, nobody does.
    if (&unit != root && !(rootPlan && rootPlan->HasCurrentPlanFor(&unit)))
        return false;
    if (unit.GetStaffSupportSetting() != 1)
        return false;
    // Darkness counts from one minute before dusk. The age test is strict: a plan started at 1000
    // is re-timed from 1361 on.
    const bool dark = now >= region.GetDuskTime(now) - kMissionFrameMinute || now < region.GetDawnTime(now);
    return dark && now > plan.GetStartTime() + ZRDuration(kNightPreparationMinutes);
}

} // namespace

int PlanDoctrine::PlanMission(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // The checks need both unit and mission; without either the doctrine plans directly.
    if (!unit || !mission)
        return MakePlan(plan, mode, flag, value);
    const ZRDateTime now = ScenarioNow();
    const ZRDateTime end = MissionFrameScenarioEnd();
    const bool resting = unit->IsResting();

    if (const ScenWeatherRegion* region = unit->GetWeatherRegion()) {
        if (RetimesAtNight(*unit, *plan, *region, now)) {
            bool changed = false;
            plan->AssessDaylightLevel(changed, ZRDateTime(0));
        }
        // Close to the scenario's end no halt is considered: with an end of 5000 the last minute
        // that passes is 4938.
        if (now < end - ZRDuration(61)) {
            const ZRDateTime dawn = region->GetNextDawnTime(now);
            // If no dawn lies ahead, the night is taken to last until the scenario ends.
            const ZRDateTime start = dawn.GetMinutes() != 0 && dawn > now ? dawn : end;
            ZRPoint<int32_t> point;
            bool pending = false;
            const bool attackAbove = unit->FindAttackObjective(point, pending, plan, mission, false, false);
            // PlanNightHalt stands last because it does the scheduling and must run only when all
            // the other tests hold. At least 60 minutes must remain: a dawn 60 minutes off gives
            // 61 and passes, one 59 off gives 60 and does not.
            if (!attackAbove && !resting && mission->GetType() != kTaskRest && region->IsNight(now) &&
                (start + kMissionFrameMinute) - now > ZRDuration(60) &&
                TaskDoctrine::PlanNightHalt(*mission, plan, mode, flag) == 5)
                return 0;
        }
    }

    if (!unit->IsRefueling() && !resting && !unit->IsReorging(true)) {
        const ForceGroupValues* values = mission->GetForceGroupValues();
        // The mission's group counts as low at exactly 0.1, the unit only below it. The unit's own
        // fuel is ignored for a Defend, where the group's values alone decide.
        const bool low = (values && values->IsFuelAtOrBelow(CPodFloat(0.1))) ||
                         (mission->GetType() != kTaskDefend && unit->IsFuelBelow(CPodFloat(0.1)));
        int reason = 0;
        // Only a scheduled halt takes the mission over; a failed one plans on.
        if (low && TaskDoctrine::PlanRefuelHalt(*mission, reason, mode, flag) == 5)
            return 0;
    }
    return MakePlan(plan, mode, flag, value);
}

// Builds one task for the plan's subject from the mission and returns it unscheduled, or null when
// the mission, the scheduler or the new task is lacking. A blank task type or an unspecified plan
// type is taken from the mission.
ScenTask* PlanDoctrine::CreateDirectTask(ScenMissionPlan* plan, int taskType, int planTaskType)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!mission || !scheduling)
        return nullptr;
    const int type = taskType == kTaskBlank ? mission->GetType() : taskType;
    const int planType = planTaskType == kPlanTaskUnspecified ? mission->GetPlanTaskType() : planTaskType;

    ScenTask* task = scheduling->CreateTask(unit, type, plan, kTaskClassPlan);
    if (!task)
        return nullptr;
    if (ScenForceGroup* own = task->GetForceGroup(); own && plan->GetMainForceGroup())
        plan->GetMainForceGroup()->CopyTo(*own);

    const bool firesFromHome = type == kTaskBombard || type == kTaskFire;
    // A static unit is given its own location, since it cannot go to the mission's. Bombard and
    // Fire keep the mission's location even then, as the unit acts on it from where it stands.
    task->SetLocation(unit->IsStatic() && !firesFromHome ? unit->GetLocation() : mission->GetLocation());

    // The start is a minute from now but not after the mission's end, so start and end stay in
    // order even for a mission already over.
    const ZRDateTime start = std::min(ScenarioNow() + kMissionFrameMinute, mission->GetEndTime());
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(mission->GetEndTime());
    // Probe and Attack keep the H-hour the mission set; for the rest it falls on the task's start.
    if (type == kTaskProbe || type == kTaskAttack)
        task->SetHHourFrom(*mission);
    else
        task->SetHHourTimeClamped(start);
    const bool fixedTiming = type == kTaskAssault || type == kTaskRest || type == kTaskReorg;
    task->EstimateTimings(mission, fixedTiming ? 0 : 2, nullptr);

    task->CopySettingsFrom(*mission);
    task->SetPriority(mission->GetPriority());

    ScenFormationSubGroup* subGroup = nullptr;
    // Only a formation move looks for a subgroup; otherwise the pointer stays null and is passed
    // on as such to SetFormationFrom.
    if (plan->IsFormationMove())
        if (ScenTask* objective = plan->GetObjectiveTask())
            subGroup = objective->FindSubGroupOfForce(unit);
    if (subGroup)
        task->SetFormationSubGroup(subGroup);
    task->SetFormationFrom(*mission, true, false, subGroup, nullptr);
    task->SetPlanTaskType(planType);
    return task;
}

// Walks from start through stretches of day and night, taking the work done in each off what is
// left. Day minutes count in full, night minutes at nightRate, and a night may first cost
// preparation time. The last minute worked goes into end; the returned span counts both end
// minutes. Work of 0 leaves end one minute after start and returns 2.
ZRDuration PlanDoctrine::ScheduleInDaylight(ZRDuration work, const ZRDateTime& start, ZRDateTime& end,
                                            CPodFloat nightRate, int preparationOption, ScenForceGroup* group)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
    const ZRDateTime now = ScenarioNow();
    const ZRDateTime last = MissionFrameScenarioEnd();

    ZRDuration preparation(0);
    if (preparationOption != 0)
        preparation = group ? AdjustPreparationTime(preparationOption, *group) : GetPreparationTime(preparationOption);
    ZRDuration remaining = preparation;
    end = start + kMissionFrameMinute;
    ZRDateTime cursor = start;
    int64_t left = work.GetMinutes();
    // A time of the weather that may bound a stretch of work.
    const auto usable = [&](const ZRDateTime& time) { return time > now && time > cursor && time <= last; };

    while (left > 0) {
        if (region && region->IsNight(cursor)) {
            const ZRDateTime dawn = region->GetNextDawnTime(cursor);
            const ZRDateTime limit = usable(dawn) ? dawn : last;
            // Preparation is spent before any night work. With dawn at 2000 a cursor at 1500 moves
            // on by the preparation, but from 1640 on, within 360 minutes of dawn, it does not
            // move. Either way the preparation is cleared, so the next pass does work.
            if (remaining.GetMinutes() > 0) {
                if (limit == last) {
                    end = last;
                    left = 0;
                } else if (cursor < dawn - ZRDuration(kNightPreparationMinutes)) {
                    cursor = std::min(last, cursor + remaining);
                }
                remaining = ZRDuration(0);
            } else {
                const int64_t counted = (((limit + kMissionFrameMinute) - cursor) * nightRate).GetMinutes();
                if (counted >= left) {
                    // The night minutes the work takes at the rate.
                    const int64_t minutes = left * 4096 / nightRate.GetRaw();
                    end = (cursor - kMissionFrameMinute) + ZRDuration(static_cast<uint32_t>(minutes));
                    left = 0;
                } else if (limit == last) {
                    end = last;
                    left = 0;
                } else {
                    left -= counted;
                    cursor = limit;
                }
            }
        } else {
            ZRDateTime limit = last;
            if (region) {
                const ZRDateTime nightfall = region->GetNextNightfallTime(cursor);
                if (usable(nightfall)) {
                    limit = nightfall;
                    // Each nightfall ahead restores the full preparation, so work that runs over
                    // several nights pays for it again each night.
                    remaining = preparation;
                }
            }
            const int64_t day = ((limit + kMissionFrameMinute) - cursor).GetMinutes();
            if (day >= left) {
                // The cursor's own minute is the first one worked, so one is taken off: 120
                // minutes from 1000 end at 1119, and the return below gives 1119 + 1 - 1000 = 120.
                end = (cursor - kMissionFrameMinute) + ZRDuration(static_cast<uint32_t>(left));
                left = 0;
            } else if (limit == last) {
                // Work that does not fit before the scenario's end is cut off there, so the
                // returned span can be shorter than the work asked for.
                end = last;
                left = 0;
            } else {
                left -= day;
                cursor = limit;
            }
        }
    }
    return (end + kMissionFrameMinute) - start;
}
