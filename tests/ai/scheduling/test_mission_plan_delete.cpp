// Deleting a mission plan: what it owns goes, its pending reports are
// cancelled, and every list that named it lets it go; and the boss task's
// list of the plans it serves stays true as the boss task changes.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"
#include "map/MapObj.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"

namespace {

using namespace schedtest;

class MissionPlanDelete : public SchedulingTest {
protected:
    template <class Event>
    Event* Report(ScenMissionPlan* plan, ScenRealForce* assigner, ScenRealForce* unit)
    {
        auto* event = new Event();
        db.Add(event);
        event->SetMissionPlan(plan);
        event->SetAssigner(assigner);
        event->SetUnit(unit);
        return event;
    }

    // The list names the plan of the id, found or not.
    static bool Names(const ScenCrossingPoint::PlanList& list, int32_t id)
    {
        for (const CPodIDPtr<ScenMissionPlan>& entry : list)
            if (entry.GetStoredObjectID() == id)
                return true;
        return false;
    }

    ScenCrossingPoint* Crossing(int kind)
    {
        auto* line = new MapLine();
        db.Add(line);
        line->AppendPoint(Point(3000, 3000), false);
        line->AppendPoint(Point(3000, 3200), false);
        auto* crossing = new ScenCrossingPoint();
        db.Add(crossing);
        crossing->SetMapLine(line);
        crossing->SetKind(kind);
        return crossing;
    }
};

TEST_F(MissionPlanDelete, DeleteTakesWhatThePlanOwnsAndUnhooksIt)
{
    ScenMissionPlan* superior = Mission(kTaskAttack);
    ScenTask* order = Task(superior, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {coyA});
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*order);
    ScenMissionPlan* before = scentest::AddMissionPlan(*coyA->GetOpPlan());
    ScenMissionPlan* after = scentest::AddMissionPlan(*coyA->GetOpPlan());
    scentest::ChainPlans(*before, *plan);
    scentest::ChainPlans(*plan, *after);
    ScenTask* move = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10);
    plan->AddObsoleteTask(depot);
    ScenTask* work = ScenTask::Create(db);
    work->SetForce(coyA);
    plan->SetWorkTask(work);
    ScenOpPlan& opPlan = *coyA->GetOpPlan();
    opPlan.AddPostponedMissionPlan(plan);
    const std::vector<CPodPersistent*> owned = {move,
                                                depot,
                                                work,
                                                plan->GetObjectiveTask(),
                                                plan->GetMissionTask(),
                                                plan->GetCoreForceGroup(),
                                                plan->GetMainForceGroup(),
                                                plan->GetTotalForceGroup()};

    Keep(plan);
    for (CPodPersistent* object : owned)
        Keep(object);
    opPlan.RemoveMissionPlan(plan);
    plan->Delete();
    EXPECT_FALSE(IsLive(plan));
    for (const CPodPersistent* object : owned)
        EXPECT_FALSE(IsLive(object)) << object->GetClass().GetName();
    EXPECT_TRUE(order->GetDerivedPlans().empty());
    EXPECT_EQ(before->GetNextPlan(), nullptr);
    EXPECT_EQ(after->GetPrevPlan(), nullptr);
    EXPECT_FALSE(opPlan.IsPostponed(plan));
    EXPECT_TRUE(IsLive(order));
}

TEST_F(MissionPlanDelete, ItsLinkedTasksGoWithItUnlessAPlanWasDerivedFromThem)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    const auto linked = [&](ScenRealForce* unit) {
        ScenTask* task = Task(plan, kTaskDefend, kPlanTaskFirebase, kNow, kNow + 100, {unit});
        plan->RemovePlanTask(task);
        task->SetMissionPlan(plan);
        plan->AddLinkedTask(task);
        return Keep(task);
    };
    ScenTask* firebase = linked(coyB);
    ScenTask* handedOn = linked(coyA);
    ScenMissionPlan* derived = scentest::AddSubordinatePlan(*handedOn);
    Keep(plan);
    HqPlan().RemoveMissionPlan(plan);
    plan->Delete();
    EXPECT_FALSE(IsLive(firebase));
    EXPECT_TRUE(IsLive(handedOn));
    EXPECT_EQ(derived->GetBossTask(), handedOn);
    // The task kept names the deleted plan no more, so no reference holds the
    // plan's index entry open once the last pointer to it goes.
    EXPECT_TRUE(handedOn->GetMissionPlanRef().IsNull());
}

// A task deleted on its own leaves no entry behind in its plan's lists (the
// fixture's link check runs at the end).
TEST_F(MissionPlanDelete, ADeletedTaskLeavesItsPlansLists)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* kept = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 100, {coyA});
    ScenTask* task = Task(plan, kTaskDefend, kPlanTaskFirebase, kNow, kNow + 100, {coyB});
    plan->AddObsoleteTask(task);
    task->Delete();
    EXPECT_FALSE(plan->ContainsTask(task));
    EXPECT_FALSE(plan->IsObsoleteTask(task));
    ASSERT_EQ(plan->GetPlanTasks().size(), 1u);
    EXPECT_EQ(plan->GetPlanTasks()[0].Get(), kept);
}

// The reports stand in their assigner's list, the op plan's unit: that list is
// walked again from its start after each deletion, and one that is being
// processed stays.
TEST_F(MissionPlanDelete, DeleteCancelsThePlansReportsButOneBeingProcessed)
{
    // The subject is another unit, whose own list holds none of the reports.
    ScenMissionPlan* plan = Mission(kTaskAttack, ScenMissionPlan::kCurrent, coyA);
    ScenMissionPlan* other = Mission(kTaskHold);
    auto* first = Keep(Report<ScenAbandonMissionEvent>(plan, hq, pl1));
    auto* foreign = Report<ScenCompleteMissionEvent>(other, hq, pl1);
    auto* second = Keep(Report<ScenCompleteMissionEvent>(plan, hq, pl2));
    auto* running = Report<ScenCompleteMissionEvent>(plan, hq, pl2);
    auto* third = Keep(Report<ScenAbandonMissionEvent>(plan, hq, pl1));
    running->SetBeingProcessed(1);
    CPtr<ScenEvent> keepRunning(running);

    HqPlan().RemoveMissionPlan(plan);
    plan->Delete();
    EXPECT_FALSE(IsLive(first) || IsLive(second) || IsLive(third));
    EXPECT_TRUE(IsLive(foreign));
    EXPECT_TRUE(IsLive(running));
    EXPECT_TRUE(hq->HasEvent(running));
    EXPECT_TRUE(hq->HasEvent(foreign));
    EXPECT_EQ(hq->GetEvents().size(), 2u);
    running->SetBeingProcessed(0);
    running->Cancel();
}

// The plan leaves the crossing point's list of its objective's kind (all
// three for other kinds), and the bridging lists of its linked crossings.
TEST_F(MissionPlanDelete, DeleteLeavesTheCrossingLists)
{
    struct Row {
        int objectiveType;
        bool denying, securing, bridging; // still listed afterwards
    };
    const Row rows[] = {{kTaskAttack, true, false, true},
                        {kTaskHold, false, true, true},
                        {kTaskConstructBridge, true, true, false},
                        {kTaskDefend, false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.objectiveType);
        ScenCrossingPoint* crossing = Crossing(ScenCrossingPoint::kMediumRoadBridge);
        ScenCrossingPoint* linked = Crossing(ScenCrossingPoint::kFerry);
        ScenMissionPlan* plan = Mission(row.objectiveType);
        crossing->AddDenyingPlan(plan);
        crossing->AddSecuringPlan(plan);
        crossing->AddBridgingPlan(plan, false);
        plan->AddLinkedCrossing(linked);
        ASSERT_EQ(plan->GetCrossingPoint(), crossing);
        const int32_t id = plan->GetObjectID();
        HqPlan().RemoveMissionPlan(plan);
        plan->Delete();
        EXPECT_EQ(Names(crossing->GetDenyingPlans(), id), row.denying);
        EXPECT_EQ(Names(crossing->GetSecuringPlans(), id), row.securing);
        EXPECT_EQ(Names(crossing->GetBridgingPlans(), id), row.bridging);
        EXPECT_FALSE(Names(linked->GetBridgingPlans(), id));
        // The lists of other kinds still name the deleted plan, as an attack
        // is never held at its crossing; the crossing point goes with them.
        crossing->Delete();
    }
}

// A damaged file's plan without an objective task or force groups is deleted
// and asked without harm.
TEST_F(MissionPlanDelete, APlanWithoutObjectiveOrGroupsIsHandledSafely)
{
    ScenMissionPlan* plan = Mission(kTaskAttack);
    Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10);
    ScenCrossingPoint* crossing = Crossing(ScenCrossingPoint::kLightRoadBridge);
    crossing->AddSecuringPlan(plan);
    plan->GetObjectiveTask()->Delete();
    plan->GetTotalForceGroup()->Delete();
    plan->GetCoreForceGroup()->Delete();
    plan->GetMainForceGroup()->Delete();
    EXPECT_EQ(plan->GetObjectiveTask(), nullptr);
    EXPECT_EQ(plan->GetPlanSubject(), nullptr);
    EXPECT_FALSE(plan->IsSelfAssigned());
    EXPECT_FALSE(plan->IsAssaultUnderway());
    EXPECT_EQ(plan->GetPlanHHour(true, false), ZRDateTime(0));
    EXPECT_FALSE(plan->IsAssaultForceAtObjective());
    EXPECT_FALSE(plan->NeedsCrossingPoint(plan->GetObjectiveTask()));
    plan->UpdateCrossingPoint();
    ScenForceGroup idle;
    plan->GetIdleForces(idle, ZRDateTime(kNow), ZRDateTime(kEnd));
    EXPECT_FALSE(idle.HasRootForce());
    ScenForceGroup current;
    plan->AddCurrentForces(current, hq);
    EXPECT_EQ(HqPlan().GetNextFuturePlan(nullptr), nullptr);
    HqPlan().SortByStartTime();
    HqPlan().RebuildCurrentForceGroup();
    const int32_t id = plan->GetObjectID();
    HqPlan().RemoveMissionPlan(plan);
    plan->Delete();
    EXPECT_FALSE(Names(crossing->GetSecuringPlans(), id));
}

// A new boss task takes the plan over from the former one, whose list then no
// longer names it; setting the same boss task again lists the plan once.
TEST_F(MissionPlanDelete, ChangingTheBossTaskMovesThePlanBetweenTheirLists)
{
    ScenMissionPlan* superior = Mission(kTaskAttack);
    ScenTask* first = Task(superior, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {coyA});
    ScenTask* second = Task(superior, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {coyA});
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*first);
    ASSERT_EQ(first->GetDerivedPlans().size(), 1u);
    plan->SetBossTask(second);
    EXPECT_TRUE(first->GetDerivedPlans().empty());
    plan->SetBossTask(second);
    ASSERT_EQ(second->GetDerivedPlans().size(), 1u);
    EXPECT_EQ(second->GetDerivedPlans()[0].Get(), plan);
    // The former boss task goes without reaching the plan.
    superior->RemovePlanTask(first);
    first->Delete();
    EXPECT_EQ(plan->GetBossTask(), second);
    plan->SetBossTask(nullptr);
    EXPECT_TRUE(second->GetDerivedPlans().empty());
    plan->SetBossTask(second);
    coyA->GetOpPlan()->RemoveMissionPlan(plan);
    plan->Delete();
    EXPECT_TRUE(second->GetDerivedPlans().empty());
}

} // namespace
