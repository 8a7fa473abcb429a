// Taking in orders: gathering them by source, comparing them with the mission
// plans (one per order), refreshing, replacing or dropping plans, new plans
// for new orders; and the plan review and removals that follow.
#include <algorithm>
#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReceiveOrdersEvent.h"

namespace {

// The reason handed to EndMissionPlan for plans that ReviewMissionPlans finds without a valid
// source.
constexpr int kNoBossTask = 29;
constexpr int kActionNewOrders = 12;
constexpr int kReceiveFormationNone = 12;

using PlanList = std::vector<CPodPtr<ScenMissionPlan>>;
using Versions = CPodVector<BossTaskVersion>;

// A null result is normal: there may be no version list at all, or the task may not be in it.
// Callers then fall back on the counts held by the task itself.
const BossTaskVersion* FindVersion(const Versions* versions, const ScenTask* task)
{
    if (!versions || !task)
        return nullptr;
    for (const BossTaskVersion& entry : *versions)
        if (entry.task.Get() == task)
            return &entry;
    return nullptr;
}

bool HoldsTask(const ScenPlanScheduling::TaskList& tasks, const ScenTask* task)
{
    return task && std::any_of(tasks.begin(), tasks.end(),
                               [task](const CPodPtr<ScenTask>& entry) { return entry.Get() == task; });
}

// Keeps each plan in the list once, so a plan reached by two paths is not handled twice.
void AddAffected(PlanList& affected, ScenMissionPlan* plan)
{
    if (std::none_of(affected.begin(), affected.end(),
                     [plan](const CPodPtr<ScenMissionPlan>& entry) { return entry.Get() == plan; }))
        affected.emplace_back(plan);
}

// Must run before a plan is deleted, or BuildPlan would be handed a deleted plan in the affected
// list.
void RemoveAffected(PlanList& affected, const ScenMissionPlan* plan)
{
    affected.erase(std::remove_if(affected.begin(), affected.end(),
                                  [plan](const CPodPtr<ScenMissionPlan>& entry) { return entry.Get() == plan; }),
                   affected.end());
}

void EmptyForceGroups(ScenMissionPlan& plan)
{
    for (ScenForceGroup* group : {plan.GetTotalForceGroup(), plan.GetCoreForceGroup(), plan.GetMainForceGroup()})
        if (group)
            group->Clear();
}

// The op plan's plans as they stand now; removals while walking touch only
// the op plan's own list.
std::vector<CPodPtr<ScenMissionPlan>> Snapshot(const ScenOpPlan& opPlan)
{
    // Entries that no longer resolve to a plan are left out, so the walks need not expect null. A
    // plan can still leave the op plan during a walk, which is why many of them ask HasMissionPlan
    // again.
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan.GetMissionPlans())
        if (ScenMissionPlan* plan = entry.Get())
            plans.emplace_back(plan);
    return plans;
}

void DeletePlan(ScenOpPlan& opPlan, ScenMissionPlan* plan)
{
    if (!plan || !opPlan.HasMissionPlan(plan))
        return;
    // Holds the plan while it leaves the op plan's list, so that the Delete call still has an
    // object to work on.
    CPodPtr<ScenMissionPlan> keep(plan);
    opPlan.RemoveMissionPlan(plan);
    plan->Delete();
}

// Compares which plans they are and in what order; changes inside a plan go unnoticed here.
bool SameOrder(const PlanList& a, const PlanList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Get() != b[i].Get())
            return false;
    return true;
}

} // namespace

// Only times of the own task that still lie ahead are replaced, since a moment already passed
// cannot be moved. The result tells the caller whether the timing must be worked out again.
bool CopyBossTaskTimes(ScenTask& own, const ScenTask& boss)
{
    const ZRDateTime now = scheduling::GameNow();
    const ZRDateTime next = now + ZRDuration(1);
    // A boss time already past becomes the next moment. If it is 10:00 and the boss start is 9:50,
    // the own start becomes one time unit after 10:00.
    auto pick = [&](const ZRDateTime& t) { return t >= now ? t : next; };
    bool copied = false;
    if (own.GetStartTime() >= now && own.GetStartTime() != boss.GetStartTime()) {
        own.SetStartTime(pick(boss.GetStartTime()));
        copied = true;
    }
    if (own.GetEndTime() >= now && own.GetEndTime() != boss.GetEndTime()) {
        own.SetEndTime(pick(boss.GetEndTime()));
        copied = true;
    }
    // Start and end are settled first, because the H-hour is tested against them. An H-hour left
    // outside the new span is replaced even if it has passed: with the start moved to 11:00, one
    // of 10:30 no longer fits.
    if ((own.GetHHourTime() >= now && own.GetHHourTime() != boss.GetHHourTime()) ||
        own.GetHHourTime() < own.GetStartTime() || own.GetHHourTime() > own.GetEndTime()) {
        own.SetHHourTimeClamped(pick(boss.GetHHourTime()));
        copied = true;
    }
    if (own.GetStartAtTime() >= now && own.GetStartAtTime() != boss.GetStartAtTime()) {
        own.SetStartAtTimeClamped(pick(boss.GetStartAtTime()));
        copied = true;
    }
    if (own.GetMoveRate() != boss.GetMoveRate()) {
        own.SetMoveRate(boss.GetMoveRate());
        copied = true;
    }
    if (copied) {
        // The version moves only when something was copied, so repeating the same order does not
        // look like a change.
        own.RaiseChangeKind(1);
        own.SetVersionStamp(now, true);
    }
    return copied;
}

// Gathers the orders, matches them against the plans, clears out ended plans, then does the least
// work that fits: a new build after a replacement or refresh, a rebuilt group after a change of
// forces, or only a replan.
void ScenPlanScheduling::ReceiveOrders(int source, const CPodVector<BossTaskVersion>* versions, ScenRealForce* sender,
                                       int refresh, int delayFlag, ScenHumanPlayer* player)
{
    ScenRealForce* unit = m_owner;
    ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
    if (!opPlan)
        return;
    CPodPtr<ScenOpPlan> keepOpPlan(opPlan);
    // Taken before any plan is touched, to be compared with the list at the end.
    PlanList before;
    GetCurrentMissionPlans(before);
    TaskList bossTasks;
    opPlan->CollectBossTasks(bossTasks);
    TaskList orders;
    if (source == ScenReceiveOrdersEvent::kOwnPlan) {
        GatherSideOrders(orders);
    } else if (source == ScenReceiveOrdersEvent::kPlayerPlan) {
        if (ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr)
            plan->CollectOrdersFor(unit, orders);
    } else if (source == ScenReceiveOrdersEvent::kSenderPlan) {
        ScenPlanScheduling* superior = sender ? sender->GetPlanScheduling() : nullptr;
        // A superior that fails to gather orders stops everything. A sender without scheduling
        // does not: the orders then stay empty, and the comparison treats the sender's plans as
        // withdrawn.
        if (superior && !superior->GatherOrdersFor(unit, bossTasks, orders))
            return;
    }

    PlanList affected;
    bool forcesChanged = false;
    bool replaced = false;
    bool refreshed = false;
    int degree = 0;
    // A pure refresh has no comparison with the plans. If no plan took it, the method ends here
    // with no review and no replanning.
    if (refresh == 1) {
        bool renewed = false;
        if (!RefreshPlans(sender, versions, orders, affected, &renewed))
            return;
        refreshed = !affected.empty();
        replaced = renewed;
    } else {
        degree = CompareOrdersWithPlans(source, sender, versions, orders, refresh, forcesChanged, replaced, refreshed,
                                        affected);
        // Must follow the comparison: that step deletes plans whose order changed too much, and
        // the order, now without a plan, gets a new one here.
        if (AddPlansForNewOrders(orders))
            replaced = true;
    }
    // A refresh skips the review, so abandoned plans are not taken up again by it. Completed plans
    // are still removed below.
    if (!refreshed)
        ReviewMissionPlans(false, sender);
    DeleteCompletedPlans();
    PlanList after;
    GetCurrentMissionPlans(after, &affected);
    const ZRDateTime now = scheduling::GameNow();
    if (after.empty()) {
        PlanList future;
        // No current plan is left. The next future plans, if there are any, shape the group, and a
        // hold task of the unit's own fills the time.
        opPlan->CollectNextFuturePlans(future);
        if (!future.empty())
            RebuildOpPlanGroup(future);
        CreateIndependentTask(1, 1, 0, nullptr, ZRDateTime(), kTaskHold, ZRPoint<int32_t>());
        Replan(0, delayFlag, false);
        return;
    }
    // Plans that come out the same and in the same order need no new build, unless one was
    // replaced.
    const bool changed = replaced || before.empty() || !SameOrder(before, after);
    if (replaced || changed || refreshed) {
        // A refresh builds with mode 0. Otherwise a delay flag of 0 gives mode 1, and any other
        // value gives mode 2.
        const int buildMode = refreshed ? 0 : (delayFlag == 0 ? 1 : 2);
        BuildPlan(refreshed ? 1 : 0, buildMode, sender, nullptr, &affected);
        // A result other than 0 ends the method here, so the new orders are not entered in the
        // unit's history.
        if (Replan(0, delayFlag, false) != 0)
            return;
        if (source == ScenReceiveOrdersEvent::kPlayerPlan)
            if (UnitActionHistory* history = unit->GetActionHistory())
                history->AddAction(now, kActionNewOrders);
        return;
    }
    if (forcesChanged)
        RebuildOpPlanGroup(after);
    // Degree 0 needs no replanning. Degree 1 sets the last argument and degree 2 does not.
    if (degree > 0)
        Replan(0, 0, degree == 1);
}

// Offers the refresh to each plan and collects what they ask for, so that deleting self-assigned
// plans and replanning happen once after the walk, not once per plan.
bool ScenPlanScheduling::RefreshPlans(ScenRealForce* sender, const CPodVector<BossTaskVersion>* versions,
                                      const TaskList& orders, std::vector<CPodPtr<ScenMissionPlan>>& affected,
                                      bool* renewed)
{
    if (renewed)
        *renewed = false;
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (orders.empty() || !opPlan)
        return false;
    bool result = false;
    bool dropSelf = false;
    bool redoTiming = false;
    bool droppedRefreshed = false;
    for (const CPodPtr<ScenMissionPlan>& entry : Snapshot(*opPlan)) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan || !opPlan->HasMissionPlan(plan))
            continue;
        bool drop = false;
        bool self = false;
        bool redo = false;
        const bool took = RefreshMissionPlan(plan, drop, self, redo, sender, versions, orders, affected);
        if (drop) {
            // A refreshed order must not lose its plan: it gets a new one below.
            if (HoldsTask(orders, plan->GetBossTask()))
                droppedRefreshed = true;
            // The order matters: the plan leaves the affected list before it is deleted.
            RemoveAffected(affected, plan);
            DeletePlan(*opPlan, plan);
        }
        result = result || took;
        dropSelf = dropSelf || self;
        redoTiming = redoTiming || redo;
    }
    if (droppedRefreshed && AddPlansForNewOrders(orders)) {
        result = true;
        // Tells ReceiveOrders that a plan was made anew, which it then counts as a replacement.
        if (renewed)
            *renewed = true;
    }
    // Deleting the self-assigned plans takes precedence. If that is asked for, no replan for
    // timing is made here.
    if (dropSelf)
        opPlan->DeleteSelfAssignedCurrentPlans();
    else if (redoTiming)
        Replan(1, 0, false);
    return result;
}

// Deletes nothing itself. The flags tell the caller what to do with the plan, and true means that
// the refresh concerned it. They are reset first, so they hold this plan's answer only.
bool ScenPlanScheduling::RefreshMissionPlan(ScenMissionPlan* plan, bool& drop, bool& dropSelfAssigned,
                                            bool& redoTiming, ScenRealForce* sender,
                                            const CPodVector<BossTaskVersion>* versions, const TaskList& orders,
                                            std::vector<CPodPtr<ScenMissionPlan>>& affected)
{
    drop = dropSelfAssigned = redoTiming = false;
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    if (orders.empty() || !boss)
        return false;
    // A boss task may be refreshed only by the one who assigned it. A task without an assigner
    // accepts any sender.
    if (boss->GetAssigner() && sender != boss->GetAssigner())
        return false;
    const ZRDateTime now = scheduling::GameNow();
    if (!HoldsTask(orders, boss)) {
        // Absence from a refresh does not withdraw an order. Only a completed boss task drops its
        // plan here, and the self-assigned ones with it.
        if (boss->GetStatus() == kTaskCompleted) {
            drop = dropSelfAssigned = true;
            return true;
        }
        return false;
    }
    const BossTaskVersion* entry = FindVersion(versions, boss);
    const int32_t version = entry ? entry->version : boss->GetVersionCount();
    // A version older than the one seen is out of date. An equal one goes on: with version 4 seen,
    // 3 is ignored while 4 and 5 are worked through.
    if (version < plan->GetSeenVersion())
        return false;
    ScenTask* objective = plan->GetObjectiveTask();
    bool result = false;
    if (plan->GetStatus() != ScenMissionPlan::kCompleted) {
        if (plan->GetMissionTask()) {
            // Class 5 is too great for a refresh and drops the plan, 4 marks it for a new build,
            // and 1 to 3 touch the timing only. The drop returns at once, without recording the
            // version as seen.
            switch (plan->ClassifyBossTaskChange()) {
            case 5:
                drop = true;
                return false;
            case 4:
                AddAffected(affected, plan);
                result = true;
                break;
            case 1:
            case 2:
            case 3:
                redoTiming = true;
                break;
            default:
                break;
            }
        } else if (objective && CopyBossTaskTimes(*objective, *boss) &&
                   plan->GetStatus() != ScenMissionPlan::kAbandoned) {
            // The copy comes before the status in the test, so an abandoned plan still receives
            // the new times but asks for no replanning.
            redoTiming = true;
        }
        const ScenTask* mission = plan->GetMissionTask();
        // A current plan whose mission now starts more than one time unit ahead is no longer
        // current. It is dropped, and RefreshPlans makes a new plan for the order, which can begin
        // as a future one.
        if (mission && plan->GetStatus() == ScenMissionPlan::kCurrent &&
            mission->GetStartTime() > now + ZRDuration(1)) {
            drop = true;
            return result;
        }
        if (plan->GetSeenVersion() < version)
            plan->SetSeenVersion(version);
        return result;
    }
    // From here the plan is completed. It comes back to life only if the boss task still has time
    // to run.
    if (boss->GetEndTime() <= now)
        return false;
    dropSelfAssigned = true;
    plan->SetStatus(ScenMissionPlan::kCurrent);
    if (objective) {
        objective->SetStatus(kTaskCurrent);
        if (CopyBossTaskTimes(*objective, *boss))
            redoTiming = true;
    }
    // The force groups of the completed plan are emptied, and the plan is marked as affected so
    // that ReceiveOrders passes it to BuildPlan.
    EmptyForceGroups(*plan);
    AddAffected(affected, plan);
    return true;
}

// Sorts each plan into one of three cases: its order is ended or overlapped, its order is among
// the new ones, or it is missing from them. The returned degree is 0 when no replanning is asked
// for.
int ScenPlanScheduling::CompareOrdersWithPlans(int, ScenRealForce* sender, const CPodVector<BossTaskVersion>* versions,
                                               const TaskList& orders, int, bool& forcesChanged, bool& replaced,
                                               bool& refreshed, std::vector<CPodPtr<ScenMissionPlan>>& affected)
{
    forcesChanged = replaced = refreshed = false;
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return 0;
    const ZRDateTime now = scheduling::GameNow();
    const bool haveOrders = !orders.empty();
    int degree = 0;
    bool deleteSelf = false;
    bool degreeTwo = false;
    // Ends a current or future plan before deleting it. The second helper deletes without ending,
    // for plans whose order still stands and will get a new plan.
    auto removePlan = [&](ScenMissionPlan* plan) {
        CPodPtr<ScenMissionPlan> keep(plan);
        if (plan->GetStatus() == ScenMissionPlan::kCurrent || plan->GetStatus() == ScenMissionPlan::kFuture)
            EndMissionPlan(plan, 0, sender);
        RemoveAffected(affected, plan);
        DeletePlan(*opPlan, plan);
    };
    auto deletePlan = [&](ScenMissionPlan* plan) {
        RemoveAffected(affected, plan);
        DeletePlan(*opPlan, plan);
    };
    for (const CPodPtr<ScenMissionPlan>& entry : Snapshot(*opPlan)) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan || !opPlan->HasMissionPlan(plan))
            continue;
        // Held by a pointer of its own, because the boss task is used again at the end of the
        // loop, after its plan may have been deleted.
        CPodPtr<ScenTask> boss(plan->GetBossTask());
        ScenTask* objective = plan->GetObjectiveTask();
        ScenTask* reference = boss ? boss.Get() : objective;
        const int bossStatus = boss ? boss->GetStatus() : kTaskCurrent;
        const BossTaskVersion* stamped = FindVersion(versions, boss.Get());
        int32_t version = stamped ? stamped->version : 0;
        int level = stamped ? stamped->changeLevel : 0;
        ScenTask* overlapping = nullptr;
        // Overlap is asked only for tasks that someone other than the sender assigned and that
        // have not yet ended. The sender's own tasks are judged by presence in the orders.
        const bool overlaps = haveOrders && reference && sender != reference->GetAssigner() &&
                              reference->GetEndTime() > now &&
                              FindOverlappingOrder(overlapping, reference, orders, sender, false);
        if (overlaps || (haveOrders && !boss) || bossStatus == kTaskCompleted || bossStatus == kTaskAbandoned ||
            (boss && boss->GetEndTime() > now && plan->GetStatus() == ScenMissionPlan::kCompleted) ||
            (boss && objective && boss->GetType() != objective->GetType())) {
            plan->TellEnd(overlaps ? ScenMissionPlanEnd::kOrdersOverlap : ScenMissionPlanEnd::kBossTaskFinished, 0,
                          level);
            removePlan(plan);
        } else if (haveOrders && HoldsTask(orders, boss.Get())) {
            if (!stamped) {
                // Without a stamped version the task's own count stands in. Its change kind counts
                // only if the change was made at this very moment; an older one is treated as
                // level 0.
                version = boss->GetMajorVersionCount();
                level = boss->GetVersionTime() == now ? boss->GetChangeKind() : 0;
            }
            const ScenRealForce* subject = plan->GetPlanSubject();
            // Level 1 changes are measured against the last version seen, the others against the
            // last major one. A plan that has seen its version falls through the empty branch and
            // stays as it is.
            const bool seen = level == 1 ? plan->GetSeenVersion() >= version : plan->GetSeenMajorVersion() >= version;
            if (seen) {
            } else if (level == 8 || plan->GetStatus() == ScenMissionPlan::kAbandoned ||
                       (subject && subject->GetReactionStatus() != 0) ||
                       (level == 7 && !(subject && subject->GetCurrentTask() &&
                                        subject->GetCurrentTask()->GetType() == kTaskMove))) {
                // The plan is deleted without being ended. AddPlansForNewOrders then finds the
                // order without a plan and makes a fresh one.
                plan->TellEnd(ScenMissionPlanEnd::kBossTaskChanged, 0, level);
                deletePlan(plan);
            } else if (level == 1) {
                bool drop = false;
                bool self = false;
                bool redo = false;
                // The smallest change goes through the same method as a pure refresh. Its requests
                // are gathered here, and a drop is treated as an ended plan.
                const bool took = RefreshMissionPlan(plan, drop, self, redo, sender, versions, orders, affected);
                deleteSelf = deleteSelf || self;
                degreeTwo = degreeTwo || redo;
                refreshed = refreshed || took;
                if (drop) {
                    plan->TellEnd(ScenMissionPlanEnd::kRefreshDropped, 0, level);
                    removePlan(plan);
                }
            } else if (level == 0) {
                // Level 0 asks for no work, but both versions are recorded so that the same order
                // is passed over next time.
                plan->SetSeenVersion(version);
                plan->SetSeenMajorVersion(version);
            } else {
                bool forces = false;
                bool replace = false;
                // The largest degree of the plans counts, so a later plan with a small change
                // cannot weaken what an earlier one asked for.
                degree = std::max(degree, ApplyBossTaskChange(plan, level, forces, replace));
                forcesChanged = forcesChanged || forces;
                replaced = replaced || replace;
                if (replace) {
                    plan->TellEnd(ScenMissionPlanEnd::kBossTaskChanged, 0, level);
                    deletePlan(plan);
                } else {
                    plan->SetSeenVersion(version);
                    plan->SetSeenMajorVersion(version);
                }
            }
        } else if (haveOrders) {
            // The order is not in the list. A plan from this sender is withdrawn, one the unit
            // gave itself or that has its own force is kept, and one from anybody else is removed.
            if (reference && reference->GetAssigner() == sender && sender) {
                plan->TellEnd(ScenMissionPlanEnd::kOrdersWithdrawn, 0, level);
                removePlan(plan);
            } else if (!reference || reference->GetAssigner() == m_owner || reference->GetForce() == m_owner) {
            } else {
                plan->TellEnd(ScenMissionPlanEnd::kOrdersWithdrawn, 0, level);
                removePlan(plan);
            }
        } else if (reference && sender && reference->GetAssigner() == sender) {
            // With no orders at all only this sender's plans are withdrawn; those from other
            // sources stay.
            plan->TellEnd(ScenMissionPlanEnd::kOrdersWithdrawn, 0, level);
            removePlan(plan);
        }
        if (deleteSelf)
            opPlan->DeleteSelfAssignedCurrentPlans();
        // A replacement outweighs a refresh. Both flags set would make ReceiveOrders skip the
        // review and build in refresh mode, so the refresh and its affected plans are given up.
        if (refreshed && replaced) {
            refreshed = false;
            affected.clear();
        }
        if (degreeTwo)
            degree = 2;
        // A player's task carries its change kind until it has been compared. It is cleared here
        // so that the same change is not applied again.
        if (boss && boss->GetTaskClass() == kTaskClassPlayer)
            boss->SetChangeKind(0);
    }
    return degree;
}

// An order that appears twice gets one plan, since the first plan made is found by the second
// test. Plans without a boss task are cleared only when something was made, so a call without new
// orders leaves them alone.
bool ScenPlanScheduling::AddPlansForNewOrders(const TaskList& orders)
{
    bool made = false;
    for (const CPodPtr<ScenTask>& order : orders)
        if (order && !HasPlanForBossTask(order.Get())) {
            CreateMissionPlanForTask(order.Get());
            made = true;
        }
    if (made)
        DeletePlansWithoutBossTask();
    return made;
}

void ScenPlanScheduling::CreateMissionPlanForTask(ScenTask* order)
{
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan || !order)
        return;
    ScenMissionPlan* plan = NewMissionPlan();
    if (!plan)
        return;
    opPlan->AddMissionPlan(plan);
    plan->SetBossTask(order);
    // Both seen versions start at the order's present count, so the first comparison with an
    // unchanged order finds nothing new.
    plan->SetSeenVersion(order->GetVersionCount());
    plan->SetSeenMajorVersion(order->GetVersionCount());
    // Boss and objective must be in place before the force group is built, because
    // BuildPlanForceGroup reads both.
    plan->CreateObjectiveTask(m_owner);
    if (ScenForceGroup* total = plan->GetTotalForceGroup()) {
        // Built straight into the new plan's total, which then stands as a copy
        // of a group built apart would leave it while it has a new group's
        // member status and is not the objective's group. (A formation's
        // sub-groups, the other sources, are never a plain group.)
        const ScenTask* objective = plan->GetObjectiveTask();
        if (total->GetMemberStatus() == 0 && (!objective || objective->GetForceGroup() != total)) {
            BuildPlanForceGroup(plan, *total);
        } else {
            ScenForceGroup group;
            BuildPlanForceGroup(plan, group);
            group.CopyTo(*total);
        }
        // Core and main begin as copies of the total, so it must be complete by now.
        for (ScenForceGroup* other : {plan->GetCoreForceGroup(), plan->GetMainForceGroup()})
            if (other)
                total->CopyTo(*other);
    }
    plan->UpdateCrossingPoint();
    const ZRDateTime now = scheduling::GameNow();
    // A start up to one time unit ahead already counts as current; anything later makes a future
    // plan.
    plan->SetStatus(order->GetStartTime() > now + ZRDuration(1) ? ScenMissionPlan::kFuture : ScenMissionPlan::kCurrent);
    if (order->GetTaskClass() == kTaskClassPlayer)
        order->SetChangeKind(0);
}

// Tries the sources from the nearest to the most general: the objective's group if the objective
// is this unit's own, the unit's branch of that group, its sub-group in the formation, and last
// the unit alone.
void ScenPlanScheduling::BuildPlanForceGroup(ScenMissionPlan* plan, ScenForceGroup& group)
{
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    group.Clear();
    if (objective && objective->GetForce() == m_owner && objective->GetForceGroup()) {
        objective->GetForceGroup()->CopyTo(group);
        return;
    }
    if (objective && (plan->IsSelfAssigned() || plan->GetBossTask())) {
        if (objective->GetFormationType() == kReceiveFormationNone) {
            if (const ScenForceGroup* from = objective->GetForceGroup(); from && from->Contains(m_owner)) {
                from->CopySubTreeTo(m_owner, group);
                // A copy without a root force is no use as a group, so the search goes on to the
                // unit alone.
                if (group.HasRootForce())
                    return;
            }
        } else if (const ScenForceFormation* formation = objective->GetFormation()) {
            for (const CPodIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups())
                if (const ScenFormationSubGroup* sub = entry.Get(); sub && sub->GetRootForce() == m_owner) {
                    static_cast<const ScenForceGroup*>(sub)->CopyTo(group);
                    return;
                }
        }
    }
    // Cleared again, because a copy that failed above may have left something behind.
    group.Clear();
    group.SetRootForce(m_owner);
}

bool ScenPlanScheduling::HasPlanForBossTask(const ScenTask* task) const
{
    const ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan || !task)
        return false;
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (const ScenMissionPlan* plan = entry.Get(); plan && plan->GetBossTask() == task)
            return true;
    return false;
}

// Works in two passes: the first ends or starts plans by the clock, the second takes up abandoned
// ones. Plans to be ended are collected first and ended after the walk.
void ScenPlanScheduling::ReviewMissionPlans(bool selfAssigned, ScenRealForce* sender)
{
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    CPodPtr<ScenOpPlan> keep(opPlan);
    const ZRDateTime now = scheduling::GameNow();
    PlanList finished;
    PlanList orphans;
    for (const CPodPtr<ScenMissionPlan>& entry : Snapshot(*opPlan)) {
        ScenMissionPlan* plan = entry.Get();
        // A plan without a boss task is an orphan, unless the caller asked for self-assigned plans
        // to be kept and this is one.
        if (plan->GetBossTask() || (selfAssigned && plan->IsSelfAssigned())) {
            const ScenTask* objective = plan->GetObjectiveTask();
            // The end is tested before the start, so a future plan whose whole span has passed is
            // ended and not made current first.
            if (plan->GetStatus() != ScenMissionPlan::kCompleted && objective && objective->GetEndTime() <= now)
                finished.push_back(entry);
            else if (plan->GetStatus() == ScenMissionPlan::kFuture && objective &&
                     objective->GetStartTime() <= now + ZRDuration(1))
                plan->SetStatus(ScenMissionPlan::kCurrent);
        } else {
            orphans.push_back(entry);
        }
    }
    for (const CPodPtr<ScenMissionPlan>& plan : orphans)
        if (plan && opPlan->HasMissionPlan(plan.Get()))
            EndMissionPlan(plan.Get(), kNoBossTask, sender);
    for (const CPodPtr<ScenMissionPlan>& plan : finished)
        if (plan && opPlan->HasMissionPlan(plan.Get()))
            EndMissionPlan(plan.Get(), 0, sender);
    if (selfAssigned)
        return;
    for (const CPodPtr<ScenMissionPlan>& entry : Snapshot(*opPlan)) {
        ScenMissionPlan* plan = entry.Get();
        ScenTask* boss = plan->GetBossTask();
        // Only an abandoned plan whose boss task still exists is taken up again.
        if (!boss || plan->GetStatus() != ScenMissionPlan::kAbandoned)
            continue;
        if (ScenTask* objective = plan->GetObjectiveTask()) {
            // Deny and secure tasks stay abandoned when their crossing is gone or is of the plain
            // crossing kind. The plan's status is then left untouched.
            if (objective->GetType() == kTaskDenyCrossing || objective->GetType() == kTaskSecureCrossing) {
                const ScenCrossingPoint* crossing = objective->GetCrossingPoint();
                if (!crossing || crossing->GetKind() == ScenCrossingPoint::kCrossingPoint)
                    continue;
            }
            // Plan and objective get matching states, by the same margin of one time unit used
            // when a plan is made.
            const bool later = objective->GetStartTime() > now + ZRDuration(1);
            plan->SetStatus(later ? ScenMissionPlan::kFuture : ScenMissionPlan::kCurrent);
            objective->SetStatus(later ? kTaskFuture : kTaskCurrent);
            // The abandonment the force reported for the plan no longer stands.
            if (ScenRealForce* force = objective->GetForce())
                force->CancelAbandonMissionEvents(plan, force);
            // The objective takes the boss's group again before the plan's own groups are emptied
            // below.
            if (objective->GetForceGroup() && boss->GetForceGroup())
                boss->GetForceGroup()->CopyTo(*objective->GetForceGroup());
        } else {
            // Without an objective there is no start time to judge by, so the plan waits as a
            // future one.
            plan->SetStatus(ScenMissionPlan::kFuture);
        }
        EmptyForceGroups(*plan);
    }
}

// Deletes straight away without EndMissionPlan, so a plan removed here is not ended first.
// AddPlansForNewOrders calls it once the new plans are linked to their orders and so no longer
// match.
void ScenPlanScheduling::DeletePlansWithoutBossTask()
{
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    CPodPtr<ScenOpPlan> keep(opPlan);
    for (const CPodPtr<ScenMissionPlan>& plan : Snapshot(*opPlan))
        if (!plan->GetBossTask())
            DeletePlan(*opPlan, plan.Get());
}

void ScenPlanScheduling::DeleteCompletedPlans()
{
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    // Holds the op plan for the whole walk, since deleting its plans might otherwise release it
    // while it is still in use.
    CPodPtr<ScenOpPlan> keep(opPlan);
    for (const CPodPtr<ScenMissionPlan>& plan : Snapshot(*opPlan))
        if (plan->GetStatus() == ScenMissionPlan::kCompleted)
            DeletePlan(*opPlan, plan.Get());
}
