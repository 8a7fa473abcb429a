// Re-planning: orders down to the subordinates, and the unit's own next task.
#include <algorithm>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"

namespace {

// The one result code after which Replan leaves the operation plan's force group alone.
constexpr int kUnitDestroyed = 8;

using PlanList = std::vector<CPodPtr<ScenMissionPlan>>;

// Shared by the orders pass and the search for the unit's own task, so both pass over completed
// and abandoned tasks.
bool IsPending(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

// Five minutes stretched by the scenario's delay factor, whole minutes.
ZRDuration Pad()
{
    // Without a scenario the factor counts as 1, which gives the plain 5 minutes; a factor of 2
    // gives 10.
    const ScenScenario* scenario = ScenScenario::Get();
    return ZRDuration(5) * (scenario ? scenario->GetDelayFactor() : CPodFloat(1));
}

// The last current plan whose subject is the unit.
ScenMissionPlan* FindOwnPlan(const PlanList& plans, const ScenRealForce* unit)
{
    ScenMissionPlan* own = nullptr;
    for (const CPodPtr<ScenMissionPlan>& entry : plans)
        if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetPlanSubject() == unit)
            own = plan;
    return own;
}

} // namespace

// Orders go out first, then the unit's own next task is chosen and either started afresh or merely
// stepped. The events list is shared by both halves, so a subordinate addressed by a plan task and
// by the formation gets one event carrying both tasks. Returns 0 when nothing went wrong or
// nothing was due, otherwise the code from StartNextTask or StepTask.
int ScenPlanScheduling::Replan(int refresh, int delayFlag, bool changedOnly)
{
    ScenRealForce* unit = m_owner;
    if (!unit)
        return 0;
    const ZRDateTime now = scheduling::GameNow();
    PlanList plans;
    GetCurrentMissionPlans(plans);
    // With no current plan at the scenario's very end, leftover plans are cleared and an
    // independent Hold is made. The list was filled before that, so it has to be fetched again for
    // the new plan to be seen.
    if (plans.empty() && now == scheduling::ScenarioEnd()) {
        DeleteOrphanPlans();
        CreateIndependentTask(1, 1, 0, nullptr, ZRDateTime(), kTaskHold, ZRPoint<int32_t>());
        GetCurrentMissionPlans(plans);
    }
    OrdersEventList events;
    IssueSubordinateOrders(events, plans, refresh, delayFlag, changedOnly);
    CPodPtr<ScenTask> next(GetNextTask(plans));
    int code = 0;
    // A unit left without a current task, or with one already ended (an attack
    // brought forward ends the phases it no longer needs), takes the next one
    // up, not only steps it: stepping would leave it standing on the ended task.
    const ScenTask* current = unit->GetCurrentTask();
    const bool idle = !current || current->GetStatus() == kTaskCompleted || current->GetStatus() == kTaskAbandoned;
    // A full start happens in three cases: an ordinary replan (refresh 0) finds the next task
    // stamped at this very game time, the next task is already the current one, or the unit is
    // idle. Any other next task takes the branch below, which does not make it the unit's current
    // task.
    if (next && ((refresh == 0 && next->GetVersionTime() == now) || current == next.Get() || idle)) {
        code = StartNextTask(next.Get(), events, refresh, delayFlag);
        if (code != 0)
            return code;
    } else if (next) {
        if (!changedOnly) {
            if (ScenForceFormation* formation = next->GetFormation()) {
                const ScenMissionPlan* plan = next->GetMissionPlan();
                // Only a plan that is neither self-assigned nor under a boss task loses its
                // formation here. The local pointer is taken before the task lets go, so that
                // Delete still has the object to work on.
                if (plan && !plan->IsSelfAssigned() && !plan->GetBossTask()) {
                    CPodPtr<ScenForceFormation> held(formation);
                    next->SetFormation(nullptr);
                    held->Delete();
                }
            }
            // Asked again because the block above may just have detached the formation; in that
            // case no sub-group orders are added here.
            if (const ScenForceFormation* formation = next->GetFormation()) {
                for (const CPodIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups()) {
                    const ScenFormationSubGroup* subGroup = entry.Get();
                    ScenRealForce* force = subGroup ? subGroup->GetRootForce() : nullptr;
                    if (!force)
                        continue;
                    ScenReceiveOrdersEvent* event = FindOrdersEvent(force, events);
                    if (!event) {
                        event = ScenReceiveOrdersEvent::CreateForSubordinate(ScenReceiveOrdersEvent::kSenderPlan, unit,
                                                                             force, refresh, delayFlag, next.Get());
                        if (!event)
                            continue;
                        events.push_back(event);
                    }
                    event->AddBossTask(next.Get());
                }
            }
        }
        // Covers the events from IssueSubordinateOrders as well as those added just above, and
        // must come before the step. The start branch leaves this flag to the events' creation.
        for (ScenReceiveOrdersEvent* event : events)
            event->SetRevisionFlag(refresh);
        code = StepTask(next.Get(), false);
    }
    // Reached after a start that returned 0, after a step, and also when there was no next task. A
    // failed start has already returned above, without this rebuild.
    if (code != kUnitDestroyed)
        if (ScenOpPlan* opPlan = unit->GetOpPlan())
            opPlan->RebuildCurrentForceGroup();
    return code;
}

// Fills the list with one event per subordinate, however many plans mention it: the first pending
// task for a force creates the event, and later ones are only added to it as boss tasks. The list
// is emptied first, so this has to run before anything else adds events.
void ScenPlanScheduling::IssueSubordinateOrders(OrdersEventList& events, const PlanList& plans, int refresh,
                                                int delayFlag, bool changedOnly)
{
    events.clear();
    const ZRDateTime now = scheduling::GameNow();
    for (const CPodPtr<ScenMissionPlan>& entry : plans) {
        const ScenMissionPlan* plan = entry.Get();
        if (!plan)
            continue;
        // The events' creation may touch the plan; walk a copy.
        const ScenMissionPlan::TaskList tasks = plan->GetPlanTasks();
        for (const CPodIDPtr<ScenTask>& ref : tasks) {
            ScenTask* task = ref.Get();
            if (!task || !IsPending(*task))
                continue;
            // With changedOnly, a task counts as changed only if its version stamp equals the
            // current game time; one stamped a minute ago is left out.
            if (changedOnly && task->GetVersionTime() != now)
                continue;
            ScenRealForce* force = task->GetForce();
            // The owner's own tasks are not sent as orders; GetNextTask deals with those.
            if (!force || force == m_owner)
                continue;
            ScenReceiveOrdersEvent* event = FindOrdersEvent(force, events);
            if (!event) {
                event = ScenReceiveOrdersEvent::CreateForSubordinate(ScenReceiveOrdersEvent::kSenderPlan, m_owner, force,
                                                                     refresh, delayFlag, task);
                if (!event)
                    continue;
                events.push_back(event);
            }
            event->AddBossTask(task);
        }
    }
}

// Callers read null as "no event yet", create one and push it. Creating an event without asking
// here first would give a force two sets of orders.
ScenReceiveOrdersEvent* ScenPlanScheduling::FindOrdersEvent(const ScenRealForce* unit, const OrdersEventList& events)
{
    return events.FindLast(unit);
}

// Picks the earliest start among the unit's pending tasks in plans of which it is the subject; on
// equal starts the first one met stays. A task ending exactly now still qualifies: at 09:00, one
// running 08:30 to 09:00 is chosen ahead of one starting at 09:00.
ScenTask* ScenPlanScheduling::FindNextOwnTask(const PlanList& plans) const
{
    const ZRDateTime now = scheduling::GameNow();
    ScenTask* best = nullptr;
    for (const CPodPtr<ScenMissionPlan>& entry : plans) {
        const ScenMissionPlan* plan = entry.Get();
        if (!plan || plan->GetPlanSubject() != m_owner)
            continue;
        for (const CPodIDPtr<ScenTask>& ref : plan->GetPlanTasks()) {
            ScenTask* task = ref.Get();
            if (!task || !IsPending(*task) || task->GetForce() != m_owner || task->GetEndTime() < now)
                continue;
            if (!best || task->GetStartTime() < best->GetStartTime())
                best = task;
        }
    }
    return best;
}

// Not a plain query: it may create a Hold, and it may refill the caller's plan list. It prefers a
// planned task that is due, then a Hold that fills the gap before a later one, then a Hold for the
// rest of the mission.
ScenTask* ScenPlanScheduling::GetNextTask(PlanList& plans)
{
    ScenRealForce* unit = m_owner;
    const ZRDateTime now = scheduling::GameNow();
    const ZRDuration pad = Pad();
    if (ScenTask* best = FindNextOwnTask(plans)) {
        // One minute of grace: at 09:00 a task starting at 09:01 is returned as it is, while one
        // starting at 09:02 gets a filler before it.
        if (best->GetStartTime() <= now + ZRDuration(1))
            return best;
        ScenTask* filler = CreateTask(unit, kTaskHold, best->GetMissionPlan(), kTaskClassPlan);
        // If no filler can be made, the later task is returned early rather than leaving the unit
        // with nothing.
        if (!filler)
            return best;
        filler->SetFormationType(kFormationInSitu);
        filler->SetLocation(unit->GetLocation());
        // The filler ends a minute before the real task. At 09:00 with the task due at 10:00, the
        // gap ends at 09:59, the filler starts at 09:01 and, with a delay factor of 1, its
        // start-at time is 09:06. The minimum keeps the start from passing the end.
        const ZRDateTime gapEnd = best->GetStartTime() - ZRDuration(1);
        const ZRDateTime t = std::min(gapEnd, now + ZRDuration(1));
        filler->SetStartTimeClamped(t);
        filler->SetEndTimeClamped(gapEnd);
        filler->SetHHourTimeClamped(t);
        filler->SetStartAtTimeClamped(t + pad);
        return filler;
    }
    ScenMissionPlan* own = FindOwnPlan(plans, unit);
    if (!own) {
        // Callers normally see to a plan of the unit's own; without one the
        // unit holds where it stands, then chooses again.
        CreateIndependentTask(1, 1, 0, nullptr, ZRDateTime(), kTaskHold, ZRPoint<int32_t>());
        // The independent Hold brings its plan with it, so the list is refreshed before looking
        // for a due task, and then for an own plan to hang a Hold on.
        GetCurrentMissionPlans(plans);
        if (ScenTask* best = FindNextOwnTask(plans); best && best->GetStartTime() <= now + ZRDuration(1))
            return best;
        own = FindOwnPlan(plans, unit);
        if (!own)
            return FindNextOwnTask(plans);
    }
    const ScenTask* mission = own->GetMissionTask();
    if (!mission)
        mission = own->GetObjectiveTask();
    ScenTask* hold = CreateTask(unit, kTaskHold, own, kTaskClassPlan);
    if (!hold)
        return nullptr;
    hold->SetFormationType(kFormationInSitu);
    hold->SetLocation(unit->GetLocation());
    const ZRDateTime end = mission ? mission->GetEndTime() : scheduling::ScenarioEnd();
    const ZRDateTime begin = mission ? std::max(mission->GetStartTime(), now) : now;
    // The start is capped by the end. For a mission from 08:00 to 12:00 at 09:00 the Hold runs
    // 09:00 to 12:00; had the mission ended at 08:30, start and end would both be 08:30.
    const ZRDateTime t = std::min(end, begin);
    hold->SetStartTimeClamped(t);
    hold->SetEndTimeClamped(end);
    hold->SetHHourTimeClamped(t);
    // In a player plan the Hold is cut to ten minutes, so the unit soon chooses again. The added
    // minute counts the end as part of the span: 09:00 to 12:00 measures 181 and becomes 09:00 to
    // 09:10, while 09:00 to 09:09 measures 10 and stays.
    if (unit->IsInPlayerPlan() && (hold->GetEndTime() + ZRDuration(1)) - hold->GetStartTime() > ZRDuration(10))
        hold->SetEndTimeClamped(hold->GetStartTime() + ZRDuration(10));
    hold->SetStartAtTimeClamped(t + pad);
    return hold;
}


// Removes plans that have no boss task and are not self-assigned, the same test Replan uses before
// it drops a formation.
void ScenPlanScheduling::DeleteOrphanPlans()
{
    ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    if (!opPlan)
        return;
    CPodPtr<ScenOpPlan> keep(opPlan);
    // The walk goes over a copy because the loop removes plans from the real list. HasMissionPlan
    // then skips an entry that has left the operation plan since the copy was made.
    const ScenOpPlan::MissionPlanList walk = opPlan->GetMissionPlans();
    for (const CPodIDPtr<ScenMissionPlan>& entry : walk) {
        CPodPtr<ScenMissionPlan> plan(entry.Get());
        if (!plan || !opPlan->HasMissionPlan(plan.Get()) || plan->GetBossTask() || plan->IsSelfAssigned())
            continue;
        opPlan->RemoveMissionPlan(plan.Get());
        plan->Delete();
    }
}
