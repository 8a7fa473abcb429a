// The plan builder: decides for each of a unit's current missions whether it
// goes on, is re-staffed, is dropped or is replaced, divides the forces among
// those that go on and schedules them; a unit that can plan nothing holds,
// and a hopeless top force gives up.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionCandidate.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReport.h"

namespace {

using PlanRefs = std::vector<CPodPtr<ScenMissionPlan>>;

// Passed to SetActioned right after ResetAll, so that this entry carries the current time once
// BuildPlan goes on to schedule.
constexpr int kScheduleProcedure = 15;

// A plan that EndMissionPlan or DropMission deleted is no longer read.
bool IsLive(const ScenMissionPlan* plan) { return plan && plan->GetDatabase(); }

// Gives a plan the same forces in its total, core and main groups. Groups the plan lacks are
// skipped, and so is a target that is the source itself, since the caller may pass one of the
// plan's own groups.
void CopyIntoPlanGroups(const ScenForceGroup& group, ScenMissionPlan& plan)
{
    for (ScenForceGroup* target : {plan.GetTotalForceGroup(), plan.GetCoreForceGroup(), plan.GetMainForceGroup()})
        if (target && target != &group)
            group.CopyTo(*target);
}

// Empties the groups but keeps the objects, so that CopyIntoPlanGroups can refill them later.
void ClearPlanGroups(ScenMissionPlan& plan)
{
    for (ScenForceGroup* group : {plan.GetTotalForceGroup(), plan.GetCoreForceGroup(), plan.GetMainForceGroup()})
        if (group)
            group->Clear();
}

// The objective task a copy of the boss task again, with its own class,
// assigner and plan.
void RestoreObjectiveFromBoss(ScenMissionPlan& plan)
{
    ScenTask* objective = plan.GetObjectiveTask();
    const ScenTask* boss = plan.GetBossTask();
    // An objective that is the boss task itself has nothing to restore, and a plan lacking either
    // task is left as it is.
    if (!objective || !boss || objective == boss)
        return;
    const int taskClass = objective->GetTaskClass();
    ScenRealForce* assigner = objective->GetAssigner();
    // The force group is carried across the copy along with the class and the assigner.
    // BuildAllocation relies on this: the forces just allotted to the objective must survive the
    // return to the boss task's values.
    CPtr<ScenForceGroup> group(objective->GetForceGroup());
    objective->CopyFrom(*boss);
    objective->SetForceGroup(group.Get());
    objective->SetTaskClass(taskClass);
    objective->SetAssigner(assigner);
    objective->SetMissionPlan(&plan);
}

// A short-lived group in the side's database.
ScenForceGroup* NewWorkingGroup(CPodDatabase* database)
{
    // The caller ends the group with Delete() when done. Without a database the group is still
    // returned, just not registered anywhere.
    ScenForceGroup* group = new ScenForceGroup();
    if (database)
        database->Add(group);
    return group;
}

} // namespace

// Runs in three stages: review and collect the current plans, settle which go on and with what
// forces, then schedule the survivors. The middle stage takes one of two routes: a lone mission
// gets the whole op-plan group through assessSingle, while several are thinned out and share it
// through BuildAllocation. Either route can set noPlan, which replaces the last stage by a hold. A
// non-empty newPlans skips the review and serves as the filter when plans are collected.
void ScenPlanScheduling::BuildPlan(int reviewSelfAssigned, int buildMode, ScenRealForce* issuer,
                                   ScenForceGroup* joiningGroup, PlanRefs* newPlans)
{
    m_owner->SetReactionStatus(0);
    ScenSide* side = m_owner->GetSide();
    ScenRealForce* top = side ? side->GetOnMapRootForce() : nullptr;
    // A joining group without a root force counts as no joining group, here and in
    // BuildAllocation.
    const bool hasJoining = joiningGroup && joiningGroup->HasRootForce();
    const bool hasNew = newPlans && !newPlans->empty();
    const PlanRefs* filter = hasNew ? newPlans : nullptr;

    // Must come before ClearPlannedPositions below: missions that keep their old arrangement get
    // their positions back from this list through RestorePlannedPosition.
    std::vector<SavedPlannedPosition> saved;
    if (hasJoining || hasNew)
        SavePlannedPositions(saved);
    if (!issuer)
        issuer = m_owner->GetSuperForce();
    if (!hasNew)
        ReviewMissionPlans(reviewSelfAssigned != 0, issuer);
    ClearPlannedPositions();
    PlanRefs current;
    GetCurrentMissionPlans(current, filter);

    // When forces join the side's top unit, a side task that has no plan yet gets one, so that the
    // newcomers can be considered for it too.
    if (hasJoining && top == m_owner) {
        TaskList orders;
        CollectCurrentSideTasks(orders);
        for (const CPodPtr<ScenTask>& order : orders) {
            const bool planned = std::any_of(current.begin(), current.end(), [&](const CPodPtr<ScenMissionPlan>& p) {
                return p && p->GetBossTask() == order.Get();
            });
            if (planned)
                continue;
            CreateMissionPlanForTask(order.Get());
            // Collected again inside the loop, both to find the plan just made and to let the test
            // for the next order see it. The new plan's groups are then emptied, so that it claims
            // no forces before the allocation.
            GetCurrentMissionPlans(current);
            for (const CPodPtr<ScenMissionPlan>& plan : current)
                if (plan && plan->GetBossTask() == order.Get()) {
                    ClearPlanGroups(*plan);
                    break;
                }
        }
    }

    int count = int(current.size());
    if (!hasJoining && !hasNew && count != 0)
        RebuildOpPlanGroup(current);
    // A unit without missions is given an independent Hold, so that the rest of the method has a
    // plan to work on. The list is then read without the filter, because that plan is not among
    // newPlans. If the count is still zero, noPlan is set further down.
    if (count < 1) {
        DeleteOrphanPlans();
        CreateIndependentTask(1, 0, 0, nullptr, ZRDateTime(0), kTaskHold, ZRPoint<int32_t>::Null());
        GetCurrentMissionPlans(current);
        count = int(current.size());
    }

    CPodDatabase* database = m_owner->GetDatabase();
    ScenForceGroup* opGroup = m_owner->GetOpPlanForceGroup();
    // With a joining group this becomes the op-plan group less the newcomers, in other words the
    // forces that were there before. Otherwise it stays empty. The selection steps and
    // BuildAllocation borrow it, so it is deleted after the last of them.
    CPtr<ScenForceGroup> remainder(NewWorkingGroup(database));
    if (hasJoining && opGroup) {
        opGroup->CopyTo(*remainder);
        remainder->RemoveGroup(*joiningGroup);
    }

    bool noPlan = false;
    int singleClass = 0;
    bool singleHandled = false;
    MissionCandidateList candidates;

    // One plan takes the whole op-plan group and is assessed.
    auto assessSingle = [&](ScenMissionPlan* plan) {
        // With a single mission there is nothing to divide, so the plan is assessed with the whole
        // op-plan group. The groups have to be filled before AssessMission looks at the plan.
        if (opGroup)
            CopyIntoPlanGroups(*opGroup, *plan);
        if (!AssessMission(plan, plan->GetPlanSubject(), nullptr, nullptr, false)) {
            noPlan = true;
            // EndMissionPlan may delete the plan, so nothing reads it afterwards; noPlan sends
            // BuildPlan to the fallback hold.
            EndMissionPlan(plan, kReasonNotFeasible, issuer);
            return;
        }
        singleHandled = true;
        // The class steers the final loop: 0 schedules the mission anew or hands it over, 1 keeps
        // its schedule and brings in the newcomers with a rejoin task, and 2 leaves the mission
        // alone.
        singleClass = ClassifyJoiningGroup(plan, plan->GetTotalForceGroup(), joiningGroup, remainder.Get());
        if (singleClass == 1 || hasNew)
            RestorePlannedPosition(saved, plan->GetObjectiveTask());
    };

    if (count < 1) {
        noPlan = true;
    } else if (count < 2) {
        assessSingle(current.front().Get());
    } else {
        // Missions are thinned in steps, and ratings and priorities are worked out again after a
        // step because they depend on which missions remain. The plans are also collected again,
        // and a further cut is made only while more than one is left. If three missions shrink to
        // one at the surplus step, for example, DropMissionsBeyondStrength is skipped and the lone
        // mission takes the single route.
        BuildMissionCandidates(*m_owner, candidates, filter);
        SelectLinkedVictoryMissions(*m_owner, candidates, remainder.Get(), filter);
        RateMissionCandidates(*m_owner, candidates);
        PrioritiseMissionCandidates(*m_owner, candidates);
        GetCurrentMissionPlans(current, filter);
        if (current.size() > 1) {
            ReleaseSurplusVictoryMissions(*m_owner, candidates, remainder.Get());
            RateMissionCandidates(*m_owner, candidates);
            PrioritiseMissionCandidates(*m_owner, candidates);
            GetCurrentMissionPlans(current, filter);
            if (current.size() > 1) {
                DropMissionsBeyondStrength(*m_owner, candidates, remainder.Get());
                RateMissionCandidates(*m_owner, candidates);
            }
        }
        GetCurrentMissionPlans(current, filter);
        count = int(current.size());
        if (count == 0) {
            noPlan = true;
        } else if (count == 1) {
            ScenMissionPlan* plan = current.front().Get();
            // Crossings held from the earlier plan are given up before the assessment, as
            // BuildAllocation does for its plans.
            plan->ReleaseCrossingPoint();
            plan->ReleaseLinkedCrossings();
            assessSingle(plan);
        } else {
            BuildAllocation(current, candidates, joiningGroup, remainder.Get(), issuer, filter, saved, noPlan);
        }
    }
    remainder->Delete();

    // Nothing feasible is left, so the unit holds, if possible on the plan of a mission it could
    // take up again.
    if (noPlan) {
        PlanRefs revivable;
        CollectRevivablePlans(revivable);
        ScenMissionPlan* fallback = nullptr;
        const ScenOpPlan* opPlan = m_owner->GetOpPlan();
        if (opPlan && opPlan->CountCurrentOrAbandoned() == 1) {
            fallback = revivable.empty() ? nullptr : revivable.front().Get();
        } else {
            // The nearest objective wins, and the earlier plan on a tie: distances of 1200, 800
            // and 800 pick the second plan. Objectives 99999 or more away are not picked, and the
            // hold then has no plan.
            int32_t best = 99999;
            for (const CPodPtr<ScenMissionPlan>& plan : revivable) {
                const ScenTask* objective = plan->GetObjectiveTask();
                const int32_t distance = m_owner->GetLocation().DistanceTo(objective->GetLocation());
                if (distance < best) {
                    best = distance;
                    fallback = plan.Get();
                }
            }
        }
        // Asked before the hold is created, so that the answer reflects the unit as it stood when
        // planning failed. The hold is made even if the side then surrenders.
        const bool surrender = ShouldSurrender();
        if (fallback && opGroup)
            CopyIntoPlanGroups(*opGroup, *fallback);
        HoldingRequest request;
        request.plan = fallback;
        // The hold knows just the lower timing modes: a buildMode of 0 or 1 passes through, and 2
        // becomes 1.
        request.timingMode = std::min(buildMode, 1);
        request.reactionStatus = ScenRealForce::kReactionBunkeringDown;
        CreateHoldingTask(request);
        if (surrender) {
            // A top force under direct human control leaves the decision to the player; otherwise
            // the side surrenders at once. No report or reassessment follows in either case.
            const ScenRealForce* sideTop = side->GetTopForce();
            if (sideTop && sideTop->IsUnderDirectHumanControl())
                side->OfferSurrender();
            else
                side->Surrender();
            return;
        }
        // An issuer in the player's plan is told of the abandoned task, provided there is a
        // fallback to name. For other issuers the superior is made to reassess sooner, so that it
        // can find the unit new work.
        if (issuer && issuer->IsInPlayerPlan()) {
            if (fallback)
                ScenReport::ReportTaskAbandoned(m_owner, fallback->GetObjectiveTask(), kReasonNotFeasible);
        } else {
            TaskDoctrine::HastenSuperiorReassessment(m_owner, issuer, CPodFloat(1));
        }
        return;
    }

    GetCurrentMissionPlans(current, filter);
    if (SOPLastActionedTimes* times = m_owner->GetSOPTimes()) {
        times->ResetAll();
        times->SetActioned(kScheduleProcedure, ScenarioNow(), ZRDuration(0));
    }
    for (const CPodPtr<ScenMissionPlan>& ref : current) {
        ScenMissionPlan* plan = ref.Get();
        // Scheduling or dropping one plan may delete another that is still in this list, so each
        // is tested before use.
        if (!IsLive(plan))
            continue;
        ScenRealForce* subject = plan->GetPlanSubject();
        const MissionCandidate* candidate = FindMissionCandidate(candidates, plan->GetObjectiveTask());
        // A plan without a candidate entry, as when one mission was assessed without building the
        // list, takes the class found by assessSingle. Without either it counts as 0 and is
        // scheduled in full.
        const int joinClass = candidate ? candidate->joinClass : singleHandled ? singleClass : 0;
        if (joinClass == 2) {
            if (!subject)
                DropMission(plan, kReasonNotInterested, 0);
        } else if (joinClass == 1) {
            // The mission's forces are culled against the joining group in a scratch copy, so the
            // plan's own group stays whole. If no root force is left, none of the newcomers went
            // to this mission and no rejoin task is made.
            if (subject == m_owner && plan->GetTotalForceGroup() && joiningGroup) {
                CPtr<ScenForceGroup> part(NewWorkingGroup(database));
                plan->GetTotalForceGroup()->CopyTo(*part);
                CullUnitsNotAssignedTo(*joiningGroup, *part);
                if (part->HasRootForce())
                    CreateRejoinTask(plan, part.Get());
                part->Delete();
            }
        } else if (subject == m_owner) {
            if (!plan->GetObsoleteTasks().empty())
                plan->ClearObsoleteTasks();
            // Scheduling starts with the core group equal to the total group, whatever an earlier
            // schedule had left in it.
            if (plan->GetTotalForceGroup() && plan->GetCoreForceGroup())
                plan->GetTotalForceGroup()->CopyTo(*plan->GetCoreForceGroup());
            // Keeps the object in memory through ScheduleMission, which may delete the plan from
            // the database; without it the IsLive test below would read freed memory.
            CPtr<ScenMissionPlan> keep(plan);
            const int reason = ScheduleMission(plan, buildMode, 0, 0, nullptr);
            // Zero means the mission was scheduled; other values are the reason for failure and go
            // into the player's report.
            if (reason != 0) {
                // A failed scheduling may have dropped (and deleted) the plan:
                // then the unit holds without it and nothing is reported.
                const bool live = IsLive(plan) && plan->GetStatus() != ScenMissionPlan::kCompleted;
                HoldingRequest request;
                request.plan = live ? plan : nullptr;
                request.timingMode = std::min(buildMode, 1);
                request.reactionStatus = ScenRealForce::kReactionBunkeringDown;
                request.group = live ? plan->GetTotalForceGroup() : nullptr;
                CreateHoldingTask(request);
                if (live && issuer && issuer->IsInPlayerPlan())
                    ScenReport::ReportTaskAbandoned(m_owner, plan->GetObjectiveTask(), reason);
                else
                    TaskDoctrine::HastenSuperiorReassessment(m_owner, issuer, CPodFloat(1));
            }
        } else if (subject) {
            HandOverMission(plan);
        }
    }
}

// Lets the allocation share out the op-plan group and reads the result back into the plans. The
// objective tasks carry the data both ways: their groups are emptied first, filled by the run,
// then copied into the plan groups. A mission that got no force is ended, and noPlan is set if
// none remains.
void ScenPlanScheduling::BuildAllocation(const PlanRefs& plans, MissionCandidateList& candidates,
                                         ScenForceGroup* joiningGroup, ScenForceGroup* remainder,
                                         ScenRealForce* issuer, const PlanRefs* filter,
                                         const std::vector<SavedPlannedPosition>& saved, bool& noPlan)
{
    CPodDatabase* database = m_owner->GetDatabase();
    ScenForceGroup* opGroup = m_owner->GetOpPlanForceGroup();
    const bool hasJoining = joiningGroup && joiningGroup->HasRootForce();
    // Nothing is allocated here and noPlan keeps its value, so BuildPlan goes on to its scheduling
    // loop.
    if (!database || !opGroup)
        return;
    CPtr<ScenForcesToTasksAllocation> allocation(new ScenForcesToTasksAllocation());
    database->Add(allocation.Get());
    const ForceGroupValues* values = opGroup->GetValues(true);
    const CPodFloat available = values ? values->combatPower : CPodFloat();
    allocation->SetGroup(opGroup);
    allocation->SetSide(m_owner->GetSide());
    if (hasJoining) {
        allocation->SetJoiningGroup(joiningGroup);
        allocation->SetRemainderGroup(remainder);
    }
    for (const CPodPtr<ScenMissionPlan>& ref : plans) {
        ScenMissionPlan* plan = ref.Get();
        ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        if (!objective)
            continue;
        if (ScenForceGroup* group = objective->GetForceGroup())
            group->Clear();
        // With a joining group the plan groups keep their contents: a mission classed 2 is not
        // refilled below and would otherwise go on with empty groups.
        if (!hasJoining)
            ClearPlanGroups(*plan);
        plan->ReleaseCrossingPoint();
        plan->ReleaseLinkedCrossings();
        allocation->AddTask(objective);
    }
    allocation->Setup(hasJoining ? joiningGroup : nullptr);

    for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
        ScenFTTAllocationRequirement* requirement = allocation->GetFTTRequirement(i);
        ScenTask* task = requirement ? requirement->GetTask() : nullptr;
        const MissionCandidate* candidate = FindMissionCandidate(candidates, task);
        if (!candidate)
            continue;
        requirement->SetEnemyProfile(candidate->enemyProfile);
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task))
            doctrine->SetAllocationCriteria(*requirement);
        // The rating becomes a share of the available combat power, full at 5. With 200 available,
        // a rating of 3 gives 0.6 and asks for 120, while a rating of 8 is capped at 1 and asks
        // for 200. The power asked for is at least 1, even at a rating of zero. Setting these
        // after the doctrine's criteria makes them the values that stand.
        const CPodFloat amount = Min(candidate->rating / CPodFloat(5), CPodFloat(1));
        requirement->SetRequiredAmount(amount);
        requirement->SetRequiredCombatPower(Max(CPodFloat(1), available * amount));
        requirement->SetSingleForceCap(candidate->victoryStake);
    }
    allocation->Run(true);
    // Comes after the run, when it is known which forces go where. Merging may end plans, which is
    // why Live() is asked again in the next loop.
    MergeMissionsAlongRoutes(*m_owner, candidates, hasJoining ? remainder : nullptr);

    const ZRDateTime now = ScenarioNow();
    for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
        ScenFTTAllocationRequirement* requirement = allocation->GetFTTRequirement(i);
        ScenTask* task = requirement ? requirement->GetTask() : nullptr;
        MissionCandidate* candidate = FindMissionCandidate(candidates, task);
        ScenMissionPlan* plan = candidate ? candidate->Live() : nullptr;
        if (!plan)
            continue;
        ScenForceGroup* group = task->GetForceGroup();
        ScenRealForce* force = task->GetForce();
        if (!force || !group) {
            // The objective gets the boss task's values back before the plan is ended, so that no
            // trace of the failed allocation stays in it.
            RestoreObjectiveFromBoss(*plan);
            EndMissionPlan(plan, kReasonNotFeasible, issuer);
            continue;
        }
        candidate->joinClass = ClassifyJoiningGroup(plan, group, joiningGroup, remainder);
        if (candidate->joinClass == 0) {
            CopyIntoPlanGroups(*group, *plan);
            RestoreObjectiveFromBoss(*plan);
            continue;
        }
        // A mission classed 1 or 2 keeps its arrangement, so it gets back the position that
        // BuildPlan cleared. Class 2 stops there, with its plan groups untouched.
        RestorePlannedPosition(saved, task);
        if (candidate->joinClass != 1)
            continue;
        CPtr<ScenForceGroup> keepGroup(group);
        CopyIntoPlanGroups(*group, *plan);
        RestoreObjectiveFromBoss(*plan);
        // BuildPlan creates rejoin tasks just for plans whose subject is the owner. For a mission
        // led by another unit, the enlarged group goes straight into the first plan task instead,
        // which is marked as changed and stamped.
        if (force != m_owner && !plan->GetPlanTasks().empty())
            if (ScenTask* first = plan->GetPlanTasks().front().Get()) {
                if (ScenForceGroup* firstGroup = first->GetForceGroup())
                    keepGroup->CopyTo(*firstGroup);
                first->SetChangeKind(2);
                first->SetVersionStamp(now, false);
            }
    }

    PlanRefs current;
    GetCurrentMissionPlans(current, filter);
    if (current.empty()) {
        noPlan = true;
    } else if (allocation->GetUnassignedCount() > 0) {
        // Forces the run left over are employed until the first remaining mission ends, by its
        // boss task if there is one, else its objective.
        const ScenMissionPlan* first = current.front().Get();
        const ScenTask* timing = first->GetBossTask() ? first->GetBossTask() : first->GetObjectiveTask();
        allocation->AssignLeftovers(timing ? timing->GetEndTime() : now, m_owner, nullptr);
    }
    // Deleted last, because the requirements read above belong to it.
    allocation->Delete();
}
