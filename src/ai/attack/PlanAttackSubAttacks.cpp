// An attack by subordinate headquarters: how many sub-attacks there are,
// whether they go in at once or together from forming-up points, which
// forming-up points, and the times of the whole operation.
#include "ai/attack/PlanAttack.h"

#include <algorithm>

#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The priority budget of one attack: a lone sub-attack gets all of it, n of them get 5 / n each,
// and CountSubAttacks weighs the reserve against it.
const CPodFloat kTopPriority(5.0);

// Without a scenario this is time 0, so FitSubAttackEnd finds any real end too late and gives 4.
ZRDateTime AttackSubAttacksScenarioEnd()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(0);
}

bool IsAttackOrProbe(const ScenTask* task)
{
    return task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe);
}

// Null for a missing task or a task that has no force, so callers need not test either first.
ZRPoint<int32_t> ForceLocation(const ScenTask* task)
{
    const ScenRealForce* force = task ? task->GetForce() : nullptr;
    return force ? force->GetLocation() : ZRPoint<int32_t>::Null();
}

} // namespace

// Gives how many of the count headquarters attack, holding back the reserve's share f = p / (5 +
// p). With four headquarters and p = 2.5, f is about 0.33; that is over 1/4, so about 1.33 goes
// through RoundRandomly and comes off the four. The result can differ between calls with the same
// input.
int PlanAttack::CountSubAttacks(int count, CPodFloat reservePriority, bool hasGivenFup, bool playerHeld)
{
    // One or two headquarters all attack whatever the reserve's priority; a count of 0 also leaves
    // here, before the division by count.
    if (count <= 2)
        return count;
    CPodFloat f = reservePriority / (kTopPriority + reservePriority);
    // A given forming-up point or a player's plan halves the share: the 0.33 above becomes about
    // 0.17, under 1/4, and all four attack.
    if (hasGivenFup || playerHeld)
        f = CPodFloat::FromRaw(f.GetRaw() / 2);
    // A share smaller than one headquarters' part holds nobody back.
    if (CPodFloat(1) / count <= f)
        return count - CPodFloat::RoundRandomly(f * count);
    return count;
}

// Makes one plan task that copies the mission's settings, formation, end, H-hour and start-at
// time. Returns null when the plan, its subject, the mission task or the scheduling is missing, or
// when no task could be created.
ScenTask* PlanAttack::CreateSubAttackTask(ScenMissionPlan* plan, ScenRealForce* unit, int type)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenPlanScheduling* scheduling = hq ? hq->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(unit, type, plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskAttack);
    task->SetLocation(mission->GetLocation());
    task->CopySettingsFrom(*mission);
    task->SetFormationFrom(*mission, false, mission->IsAutoExtent());
    const ZRDateTime end = mission->GetEndTime();
    // The start is a minute from now, but no later than the mission's end.
    task->SetStartTimeClamped(std::min(end, ScenarioNow() + ZRDuration(1)));
    task->SetEndTimeClamped(end);
    task->SetHHourFrom(*mission);
    task->SetStartAtTimeClamped(mission->GetStartAtTime());
    return task;
}

// Every task is created for the planning headquarters itself, not for a subordinate;
// AllocatePhaseForces runs after this in PlanSubAttacks, and only then are tasks tested for a
// force.
void PlanAttack::CreateSubAttacks(ScenMissionPlan* plan, int type, int n, TaskVector& tasks)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    for (int i = 0; i < n; ++i)
        if (ScenTask* task = CreateSubAttackTask(plan, hq, type)) {
            // The share comes from the number asked for, so if one of three tasks cannot be
            // created the other two still get about 1.67 each.
            task->SetPriority(kTopPriority / n);
            tasks.push_back(task);
        }
}

// Brings the reserve down to four fifths of any sub-attack priority below its own, so it ends no
// higher than any of them. A reserve at 2.5 beside three tasks at 1.67 drops to about 1.33 at the
// first and stays there; one already level with the lowest is left alone.
void PlanAttack::LowerReservePriority(ScenTask* reserve, const TaskVector& tasks)
{
    if (!reserve)
        return;
    CPodFloat value = reserve->GetPriority();
    for (const ScenTask* task : tasks)
        if (task && task != reserve && task->GetPriority() < value)
            value = CPodFloat(0.8) * task->GetPriority();
    reserve->SetPriority(value);
}

// True means the sub-attacks go in together from forming-up points, false that they go in at once.
// The force ratio, the commander's aggression and the nearness of the subordinates build up r, the
// threshold for going in at once.
bool PlanAttack::DecideCoordinatedAttack(ScenMissionPlan* plan, const std::vector<CPodPtr<ScenRealForce>>& subHQs)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    // With an H-hour already set there is nothing to draw for: the attack has to be coordinated.
    if (!mission || !hq || mission->IsHHourSet())
        return true;
    const ZRPoint<int32_t> objective = mission->GetLocation();
    CPodFloat ratio = mission->GetAnalysis().GetForceRatio();
    const ScenCommander* commander = hq->GetCommander();
    const CPodFloat aggression =
        CPodFloat::Interpolate(commander ? commander->GetAggression() : CPodFloat(), CPodFloat(0.5), CPodFloat(1.5), 0);
    ratio = ratio * aggression * (mission->GetMoveRate() == kMoveRateMax ? CPodFloat(1.5) : CPodFloat(1.0));
    // The scale starts at a ratio of 3 and spans 15, so an adjusted ratio of 18 gives (18 - 3) /
    // 15 = 1.
    CPodFloat r = CPodFloat::Interpolate((ratio - CPodFloat(3.0)) / CPodFloat(15), CPodFloat(0.05), CPodFloat(0.5), 0);
    const int32_t d = hq->GetLocation().DistanceTo(objective);
    for (const CPodPtr<ScenRealForce>& sub : subHQs) {
        const int32_t own = sub ? sub->GetLocation().DistanceTo(objective) : d;
        // A subordinate close to the objective favours attacking at once. With the headquarters
        // 6000 away, one at 2500 counts because it is under half that distance, and one at 3500
        // does not.
        if (sub && (own < 2000 || own < d / 2))
            r = r + CPodFloat(0.25);
    }
    // Four close subordinates alone would add 1.0, so r is held to 0.95 at most and 0.05 at least.
    r = std::clamp(r, CPodFloat(0.05), CPodFloat(0.95));
    return !(ZRRandom::Draw() <= r);
}

// Hands each sub-attack to one option and gives it that option's forming-up point. The reserve and
// the soak-off keep whatever point they have. The options must not be resized here, as first and
// second point into the vector.
void PlanAttack::AssignTasksToOptions(ScenMissionPlan* plan, OptionVector& options, const TaskVector& tasks,
                                      ScenTask* reserve, ScenTask* soakOff)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission || options.empty())
        return;
    AttackOption* first = &options[0];
    AttackOption* second = nullptr;
    // With no real choice the list is neither scored nor sorted and its first entry takes every
    // task, which is why ChooseSubAttackFups drops rejected options beforehand.
    if (CountViableOptions(options) > 1) {
        if (const ForceGroupValues* values = mission->GetForceGroupValues())
            ScoreOptions(plan, options, *values);
        SortOptions(options);
        first = &options[0];
        second = &options[1];
    }
    // The second-best option is used only below the maximum move rate and with a force ratio above
    // 3.
    const bool mayShare = mission->GetMoveRate() != kMoveRateMax && mission->GetAnalysis().GetForceRatio() > CPodFloat(3.0);
    for (ScenTask* task : tasks) {
        if (!task || task == reserve || task == soakOff)
            continue;
        // One number is drawn per task even when there is no second option, so the count of draws
        // depends on the tasks alone.
        const CPodFloat u = ZRRandom::Draw();
        AttackOption* chosen = second && mayShare && u <= CPodFloat(0.4) ? second : first;
        chosen->AddTask(task);
        task->SetFUPPoint(chosen->GetFupLocation());
    }
}

// Fills up to two forming-up points with their task lists and returns 0, or a rejection code.
// hasty works both ways: the caller can ask for a direct attack, and on success it tells which
// kind was chosen.
int PlanAttack::ChooseSubAttackFups(ScenMissionPlan* plan, CPodFloat share, const TaskVector& tasks,
                                    ScenTask* reserve, ScenTask* soakOff, ZRPoint<int32_t>& fup1, TaskVector& list1,
                                    ZRPoint<int32_t>& fup2, TaskVector& list2, bool& hasty)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ForceGroupValues* values = mission ? mission->GetForceGroupValues() : nullptr;
    fup1 = ZRPoint<int32_t>::Null();
    fup2 = ZRPoint<int32_t>::Null();
    list1.clear();
    list2.clear();
    if (!hq || !values)
        return 5;
    const ZRPoint<int32_t> objective = mission->GetLocation();
    const ZRDateTime start = ScenarioNow() + ZRDuration(1);
    const ZRDateTime deadline = AttackSubAttacksScenarioEnd();
    OptionVector options(3);
    const int32_t reach = GetDirectAttackReach(hq, *values, objective);
    const int32_t d = hq->GetLocation().DistanceTo(objective);
    bool direct = false;
    // A direct attack is tried when asked for or when the reach covers the distance. If that
    // option is rejected, hasty falls back to false, even if the caller had set it, and the
    // set-piece options are tried.
    if (hasty || reach >= d) {
        hasty = true;
        if (EvaluateDirectOption(plan, options[0], start, deadline, share) == 0) {
            options.resize(1);
            direct = true;
        } else {
            hasty = false;
        }
    }
    if (!direct) {
        const int r = EvaluateSetPieceOptions(plan, options, reach, start, deadline, share);
        if (r != 0)
            return r;
        options.erase(std::remove_if(options.begin(), options.end(),
                                     [](const AttackOption& o) { return o.IsRejected(); }),
                      options.end());
    }
    AssignTasksToOptions(plan, options, tasks, reserve, soakOff);
    int filled = 0;
    for (const AttackOption& option : options) {
        // Options without tasks are passed over, so fup1 need not be the best option: if every
        // task drew the second one, that becomes fup1 and fup2 stays null.
        if (option.GetTasks().empty())
            continue;
        if (filled == 0) {
            fup1 = option.GetFupLocation();
            for (const CPodPtr<ScenTask>& task : option.GetTasks())
                list1.push_back(task.Get());
        } else {
            fup2 = option.GetFupLocation();
            for (const CPodPtr<ScenTask>& task : option.GetTasks())
                list2.push_back(task.Get());
        }
        if (++filled == 2)
            break;
    }
    return 0;
}

// The moment the slowest attack or probe can stand ready, which PlanSubAttacks takes as H-hour. A
// start-at time of 06:00 with 10 minutes for orders, 30 of preparation and 45 of approach gives
// 07:25. Time 0 means that no task counted.
ZRDateTime PlanAttack::GetLatestReadyTime(ScenMissionPlan* plan, ScenRealForce* hq, const TaskVector& tasks)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ZRDateTime latest(0);
    if (!mission || !hq)
        return latest;
    // The orders delay is added only while the mission's start-at time still equals its start
    // time.
    const bool withOrders = mission->GetStartAtTime() == mission->GetStartTime();
    for (ScenTask* task : tasks) {
        if (!IsAttackOrProbe(task))
            continue;
        const ForceGroupValues* values = task->GetForceGroupValues();
        if (!values)
            continue;
        const ZRDuration orders =
            withOrders ? hq->GetForceOrdersDelay(task->GetForceGroup(), CPodFloat(1.0), false) : ZRDuration(0);
        const ZRDuration preparation = GetPlanningTime(*values, CPodFloat(1.0));
        const ZRDuration approach = GetApproachTravelTime(*values, CPodFloat(1.0), false, ForceLocation(task),
                                                          task->GetFUPPoint(), task->GetLocation());
        latest = std::max(latest, task->GetStartAtTime() + orders + preparation + approach);
    }
    return latest;
}

// The slowest assault counted from H-hour, with the planning time on top: H-hour 07:25, 40 minutes
// of assault and 30 of planning give 08:35. It needs the final H-hour, so it runs after
// GetLatestReadyTime.
ZRDateTime PlanAttack::GetLatestAssaultEnd(const TaskVector& tasks, const ZRDateTime& hHour)
{
    ZRDateTime latest(0);
    for (ScenTask* task : tasks) {
        if (!IsAttackOrProbe(task))
            continue;
        const ForceGroupValues* values = task->GetForceGroupValues();
        if (!values)
            continue;
        const ScenForceGroup* group = task->GetForceGroup();
        const ScenRealForce* root = group ? group->GetRootForce() : nullptr;
        const ZRPoint<int32_t> from = root ? root->GetLocation() : ZRPoint<int32_t>::Null();
        const ZRDuration assault =
            GetMoveToObjectiveTime(*values, CPodFloat(1.0), from, task->GetFUPPoint(), task->GetLocation());
        latest = std::max(latest, hHour + assault + GetPlanningTime(*values, CPodFloat(1.0)));
    }
    return latest;
}

void PlanAttack::SetSubAttackTimes(const ZRDateTime& start, const ZRDateTime& startAt, const ZRDateTime& hHour,
                                   const ZRDateTime& end, const TaskVector& tasks, ScenTask* missionTask)
{
    // Read from the mission, so a new H-hour must already be written there before this method is
    // called; otherwise the attacks would get the start time as their H-hour.
    const bool pending = missionTask && missionTask->IsHHourPendingWithinTask();
    for (ScenTask* task : tasks) {
        if (!task)
            continue;
        task->SetEndTimeClamped(end);
        task->SetStartTimeClamped(start);
        task->SetStartAtTimeClamped(startAt);
        task->SetHHourTimeClamped(IsAttackOrProbe(task) && pending ? hHour : start);
    }
}

// Tries to stretch end to e, first within the objective task's own time and then by asking the
// superior headquarters for more. On a refusal end may already have been raised to the objective's
// end; PlanSubAttacks then returns without writing it to the mission.
int PlanAttack::FitSubAttackEnd(ScenMissionPlan* plan, const ZRDateTime& e, ZRDateTime& end)
{
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    if (!objectiveTask || e > AttackSubAttacksScenarioEnd())
        return 4;
    if (e <= end)
        return 0;
    const ZRDateTime oe = objectiveTask->GetEndTime();
    // With end 10:00 and the objective's end 10:30, an e of 10:20 is simply taken, while an e of
    // 10:50 raises end to 10:30 and leaves 20 minutes to ask for.
    if (e <= oe)
        end = e;
    else if (end < oe)
        end = oe;
    if (e <= end)
        return 0;
    const ZRDuration overrun = e - end;
    ScenTask* boss = plan->GetBossTask();
    ScenRealForce* assigner = objectiveTask->GetAssigner();
    // Extra time can come only from another headquarters, not from the one that is planning.
    if (!assigner || assigner == hq)
        return 4;
    ScenPlanSlippage* upper = assigner->GetPlanSlippage();
    SlippageRecords records;
    const ZRDuration granted = upper && boss ? upper->SlipTask(boss, overrun, records) : ZRDuration(0);
    // All or nothing: a partial grant counts as a refusal. The overrun is above zero here, so
    // passing this test also proves that upper is not null.
    if (granted != overrun)
        return 4;
    upper->EstimateTimes(records, hq);
    // The boss task is fetched again after the estimate, and code 10 reports that the plan has
    // none any more.
    if (!plan->GetBossTask())
        return 10;
    if (ScenPlanSlippage* own = hq->GetPlanSlippage())
        own->ApplyEstimatedTimes(plan, records);
    end = e;
    return 0;
}

// Creates, mans and times the sub-attacks, returning 0 or a rejection code. One sub-attack goes
// straight to its headquarters; several either go in at once or are deployed at forming-up points
// and share an H-hour.
int PlanAttack::PlanSubAttacks(ScenMissionPlan* plan, TaskVector& tasks, ScenForceGroup& attackGroup,
                               ScenTask*& reserve, const std::vector<CPodPtr<ScenRealForce>>& subHQs, bool& hasty,
                               ScenForceGroup* supportGroup, ScenForceGroup* leftOutGroup, bool rootOutOfReach)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    if (!mission || !objectiveTask || !hq || subHQs.empty())
        return 24;
    const ZRPoint<int32_t> givenFup = mission->GetFUPPoint();
    const bool hasFup = givenFup != ZRPoint<int32_t>::Null();
    const bool playerHeld = hq->IsInPlayerPlan();
    const int n = CountSubAttacks(static_cast<int>(subHQs.size()), reserve ? reserve->GetPriority() : CPodFloat(),
                                  hasFup, playerHeld);

    if (n == 1) {
        ScenTask* task = CreateSubAttackTask(plan, subHQs.front(), mission->GetType());
        if (!task)
            return 24;
        task->SetPriority(kTopPriority);
        if (hasFup)
            task->SetFUPPoint(givenFup);
        tasks.push_back(task);
        AllocatePhaseForces(plan, tasks, attackGroup, true, rootOutOfReach);
        // The allocation may leave the task without a force, and then there is no attack.
        return task->GetForce() ? 0 : 24;
    }

    CreateSubAttacks(plan, mission->GetType(), n, tasks);
    ScenTask* soakOff = nullptr;
    if (!hasFup && !playerHeld)
        soakOff = CreateSoakOff(plan, n, reserve, tasks);
    // The reserve gives way only when every subordinate headquarters attacks, that is when
    // CountSubAttacks held none back for it.
    if (reserve && n == static_cast<int>(subHQs.size()))
        LowerReservePriority(reserve, tasks);
    const bool coordinated = DecideCoordinatedAttack(plan, subHQs);
    if (!hasFup && !coordinated)
        SpreadImmediateAttacks(plan, tasks);
    AllocatePhaseForces(plan, tasks, attackGroup, true, rootOutOfReach);
    RemoveUnmannedTasks(plan, tasks, reserve, supportGroup, leftOutGroup);
    // The clean-up may have taken the soak-off out of the list, so the pointer is only compared
    // here and dropped if it is gone.
    if (std::find(tasks.begin(), tasks.end(), soakOff) == tasks.end())
        soakOff = nullptr;
    if (!HasAttackOrProbe(tasks))
        return 24;
    // Sub-attacks that go in at once need no forming-up point or common H-hour and keep the times
    // from CreateSubAttackTask unless SpreadImmediateAttacks changed them.
    if (!hasFup && !coordinated)
        return 0;

    if (!hasFup) {
        ZRPoint<int32_t> fup1, fup2;
        TaskVector list1, list2;
        const int r = ChooseSubAttackFups(plan, CPodFloat(0.67) / n, tasks, reserve, soakOff, fup1, list1, fup2,
                                          list2, hasty);
        if (r != 0)
            return r;
        DeploySubAttacks(plan, fup1, list1, hasty);
        DeploySubAttacks(plan, fup2, list2, hasty);
    } else {
        // With a given forming-up point all attacks and probes use it, and no options are weighed.
        TaskVector list;
        for (ScenTask* task : tasks)
            if (IsAttackOrProbe(task))
                list.push_back(task);
        DeploySubAttacks(plan, givenFup, list, hasty);
    }

    ZRDateTime end = mission->GetEndTime();
    const ZRDateTime start = mission->GetStartTime();
    const ZRDateTime startAt = mission->GetStartAtTime();
    ZRDateTime hHour = mission->GetHHourTime();
    // An H-hour still to come within the mission stands, and the end is not refitted to it.
    // Otherwise H-hour comes first, since the assault's end is counted from it, and a failed fit
    // returns before any mission time has changed.
    if (!mission->IsHHourPendingWithinTask()) {
        hHour = GetLatestReadyTime(plan, hq, tasks);
        const ZRDateTime e = GetLatestAssaultEnd(tasks, hHour);
        if (const int r = FitSubAttackEnd(plan, e, end); r != 0)
            return r;
        mission->SetEndTimeClamped(end);
        if (coordinated || hasFup)
            mission->SetHHourTimeClamped(hHour);
    }
    SetSubAttackTimes(start, startAt, hHour, end, tasks, mission);
    return 0;
}
