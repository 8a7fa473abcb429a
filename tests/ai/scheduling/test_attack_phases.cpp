// Where a mission's attack stands, asked of its phase tasks or, for an attack
// without assault, of the plans its Attack tasks ordered; and the finders of
// its support tasks.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"
#include "ai/plans/PositionChoice.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/ScenDepot.h"

namespace {

using namespace schedtest;

// Adds attacks whose subject is really on them to the small command. The phase questions depend on
// the subject's current task as well as on the plan, so a plan made without that step would answer
// as if there were no attack.
class AttackPhases : public SchedulingTest {
protected:
    // A current attack of the subject, whose current task becomes the first
    // task of the plan: the subject is then on an attack.
    ScenMissionPlan* Attack(ScenRealForce* subject, int type = kTaskAttack)
    {
        scentest::MissionSetup setup;
        setup.taskType = type;
        setup.startMinute = kNow;
        setup.endMinute = kNow + 500;
        ScenMissionPlan* plan = scentest::AddMissionPlan(*subject->GetOpPlan(), setup);
        subject->SetCurrentTask(plan->GetMissionTask());
        return plan;
    }

    // An attack through the two companies: each Attack task orders an attack
    // of the company, which assaults itself.
    struct Through {
        // Both arrays share one index: 0 is company A and 1 is company B, and subs[i] is the plan
        // that orders[i] ordered.
        ScenMissionPlan* top;
        ScenTask* orders[2];
        ScenMissionPlan* subs[2];
    };
    Through AttackThroughCompanies()
    {
        Through t{};
        t.top = Attack(hq);
        ScenRealForce* companies[2] = {coyA, coyB};
        for (int i = 0; i < 2; ++i) {
            t.orders[i] = Task(t.top, kTaskAttack, kPlanTaskAttack, kNow, kNow + 400, {companies[i]}, kTaskCurrent);
            t.subs[i] = scentest::AddSubordinatePlan(*t.orders[i]);
            // Each company must be on its own attack as well, or its plan would have no H hour to
            // give to the plan above.
            companies[i]->SetCurrentTask(t.subs[i]->GetMissionTask());
        }
        return t;
    }
};

// Covers a plan that holds its own Assault tasks. Both flags of GetPlanHHour leave the answer
// unchanged here, as there are no subordinate attacks to choose between.
TEST_F(AttackPhases, HHourOfDirectAttacksIsTheLastAssaultsStart)
{
    ScenMissionPlan* defend = Attack(hq, kTaskDefend);
    Task(defend, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10)->SetStartAtTime(ZRDateTime(kNow + 5));
    // The Defend plan has an Assault task with a start-at time, yet its H hour is the null time,
    // because the mission is not an attack.
    EXPECT_EQ(defend->GetPlanHHour(false, false), ZRDateTime(0));

    ScenMissionPlan* plan = Attack(coyA);
    ScenTask* first = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 100, {}, kTaskCurrent);
    ScenTask* last = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 100, {}, kTaskCompleted);
    first->SetStartAtTime(ZRDateTime(kNow + 10));
    last->SetStartAtTime(ZRDateTime(kNow + 60));
    // The completed assault at +60 wins over the current one at +10, so finished assaults count
    // towards the H hour.
    EXPECT_EQ(plan->GetPlanHHour(false, false), ZRDateTime(kNow + 60));
    EXPECT_EQ(plan->GetPlanHHour(true, true), ZRDateTime(kNow + 60));
    // Not on the attack: no H hour.
    coyA->SetCurrentTask(nullptr);
    EXPECT_EQ(plan->GetPlanHHour(false, false), ZRDateTime(0));
}

TEST_F(AttackPhases, HHourThroughSubordinatesIsTheEarliestOfTheirs)
{
    Through t = AttackThroughCompanies();
    ASSERT_TRUE(t.top->GetMissionTask()->IsAttackWithoutAssault());
    for (int i = 0; i < 2; ++i) {
        ScenTask* assault = Task(t.subs[i], kTaskAssault, kPlanTaskAssault, kNow, kNow + 100);
        // Company A assaults at +40 and company B at +20, while their orders carry H hours of +70
        // and +80. The values all differ, so each answer below shows where it was read.
        assault->SetStartAtTime(ZRDateTime(kNow + 40 - 20 * i));
        t.orders[i]->SetHHourTime(ZRDateTime(kNow + 70 + 10 * i));
    }
    // With the first flag off, the companies' own plans are asked, and the earlier of +40 and +20
    // is +20. With it on, the orders' H hours are read, and the earlier of +70 and +80 is +70.
    EXPECT_EQ(t.top->GetPlanHHour(false, false), ZRDateTime(kNow + 20));
    EXPECT_EQ(t.top->GetPlanHHour(true, false), ZRDateTime(kNow + 70));
    t.orders[0]->SetPlanTaskType(kPlanTaskIndependentAttack);
    // The second flag leaves out independent attacks. Company A's order is now one, so only
    // company B's +80 remains.
    EXPECT_EQ(t.top->GetPlanHHour(true, true), ZRDateTime(kNow + 80));
    EXPECT_TRUE(t.top->HasIndependentAttackTask());
    // A sub-attack without an H hour of its own answers with its order's.
    coyB->SetCurrentTask(nullptr);
    EXPECT_EQ(t.top->GetPlanHHour(false, true), ZRDateTime(kNow + 80));

    ScenMissionPlan::TaskVector attacks;
    // Here the last flag skips the independent attack, which leaves company B's order alone in the
    // result.
    t.top->CollectAttackTasks(attacks, false, true);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].Get(), t.orders[1]);
    t.orders[1]->SetStatus(kTaskCompleted);
    // The vector is not cleared, and the collector appends. The first call left one entry; this
    // one takes in the completed order and the independent one, which makes three.
    t.top->CollectAttackTasks(attacks, true, false);
    EXPECT_EQ(attacks.size(), 3u);
}

// The assault and forming-up tests of the built plan, asked by the planner
// through the plans of a two-company attack.
TEST_F(AttackPhases, AssaultAndFormingUpAreAskedOfTheSubordinatePlans)
{
    // The first flag of HasReachedFupReorg chooses between any company and all of them. The tasks
    // are added one company at a time so that the two readings differ in between.
    Through t = AttackThroughCompanies();
    EXPECT_FALSE(t.top->IsAssaultUnderway());
    EXPECT_FALSE(t.top->HasReachedFupReorg(true, false));
    Task(t.subs[0], kTaskDefend, kPlanTaskFUPReorg, kNow, kNow + 100, {}, kTaskCurrent);
    EXPECT_TRUE(t.top->HasReachedFupReorg(false, false));
    EXPECT_FALSE(t.top->HasReachedFupReorg(true, false)) << "one company of two has formed up";
    Task(t.subs[1], kTaskDefend, kPlanTaskFUPReorg, kNow, kNow + 100, {}, kTaskCurrent);
    EXPECT_TRUE(t.top->HasReachedFupReorg(true, false));
    Task(t.subs[1], kTaskAssault, kPlanTaskAssault, kNow, kNow + 100, {}, kTaskCurrent);
    EXPECT_TRUE(t.top->IsAssaultUnderway());
    EXPECT_TRUE(HqPlan().IsAssaultUnderway());

    EXPECT_FALSE(t.top->IsInFinalReorg());
    Task(t.subs[0], kTaskDefend, kPlanTaskFinalReorg, kNow, kNow + 100, {}, kTaskCurrent);
    // One company in its final reorganisation is enough, although company B has no such task.
    EXPECT_TRUE(t.top->IsInFinalReorg());
    // An attack of the company planned by the headquarters asks the company's plan.
    ScenMissionPlan* forCompany = Mission(kTaskAttack, ScenMissionPlan::kCurrent, coyB);
    ScenTask* unordered = Task(forCompany, kTaskAttack, kPlanTaskAttack, kNow, kNow + 400, {coyA});
    // With the two-company attack set to the future, the op plan's answer has to come from the
    // other current mission, forCompany.
    t.top->SetStatus(ScenMissionPlan::kFuture);
    EXPECT_FALSE(HqPlan().IsAssaultUnderway()) << "its first task ordered no plan";
    forCompany->RemovePlanTask(unordered);
    unordered->Delete();
    // The order of company B leads to a plan with a current assault, so the op plan's answer
    // changes through the order although forCompany itself holds no Assault task.
    forCompany->AddPlanTask(t.orders[1]);
    EXPECT_TRUE(HqPlan().IsAssaultUnderway()) << "its first task ordered the assaulting plan";
    forCompany->RemovePlanTask(t.orders[1]);
    // The order is given back to the plan that made it, since TearDown fails the case on any
    // broken plan link.
    t.orders[1]->SetMissionPlan(t.top);

    // All subordinates asked, none there to ask.
    ScenMissionPlan* empty = Attack(pl1);
    // The platoon's order has no subordinate plan. Asking for all of none must give false, or an
    // attack nobody has started would count as formed up.
    Task(empty, kTaskAttack, kPlanTaskAttack, kNow, kNow + 10, {pl2}, kTaskCurrent);
    EXPECT_FALSE(empty->HasReachedFupReorg(true, false));
}

TEST_F(AttackPhases, AssaultForceAtObjectiveIsTheAssaultPhasesForce)
{
    ScenMissionPlan* plan = Attack(hq);
    const Point objective = plan->GetMissionTask()->GetLocation();
    hq->SetLocation(objective);
    EXPECT_TRUE(plan->IsAssaultForceAtObjective()) << "without an assault phase the mission's force";
    // From here the assault group decides and no longer the mission's force: the headquarters
    // stays on the objective, yet the answer turns false when company A is 1000 away.
    ScenTask* assault = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {coyA}, kTaskCompleted);
    coyA->SetLocation(Point(objective.GetX() + 1000, objective.GetY()));
    EXPECT_FALSE(plan->IsAssaultForceAtObjective());
    coyA->SetLocation(Point(objective.GetX() + 100, objective.GetY()));
    EXPECT_TRUE(plan->IsAssaultForceAtObjective());
    // The only assault is completed. It is found with the flag set and not without it.
    EXPECT_EQ(plan->GetAssaultForce(true), coyA);
    EXPECT_EQ(plan->GetAssaultForce(false), nullptr);
    // The reach is the one of the assault group's men, halved, not of its count
    // of units: a large group is at the objective farther out.
    ForceGroupValues* values = assault->GetForceGroupValues();
    // The personnel figure is written straight into the assault group's values, so the reach grows
    // without adding units to the group.
    values->personnel = 3000;
    const int32_t men = values->personnel;
    const int32_t reach = GetReachDistance(men) / 2;
    // Guards the test itself: if the reach for the unit count were as large as that for the men,
    // the checks below could not tell which of the two was used.
    ASSERT_GT(reach, GetReachDistance(values->unitCount) / 2);
    coyA->SetLocation(Point(objective.GetX() + reach, objective.GetY()));
    EXPECT_TRUE(plan->IsAssaultForceAtObjective()) << men << " men, reach " << reach;
    // The limit is inclusive. Exactly at the reach the force is at the objective, and one unit
    // farther it is not.
    coyA->SetLocation(Point(objective.GetX() + reach + 1, objective.GetY()));
    EXPECT_FALSE(plan->IsAssaultForceAtObjective());
    assault->SetStatus(kTaskFuture);
    hq->SetCurrentTask(nullptr);
    EXPECT_FALSE(plan->IsAssaultForceAtObjective()) << "not on an attack";
}

// Each phase finder answers the last active task of its phase in the list, and
// none outside an attack or probe.
TEST_F(AttackPhases, PhaseFindersAnswerTheLastTaskOfTheirPhase)
{
    using Finder = ScenTask* (ScenMissionPlan::*)() const;
    // Pairs each plan task type with the finder that must answer it, so one loop puts all the
    // finders through the same arrangement of tasks.
    const std::pair<int, Finder> phases[] = {{kPlanTaskAdvanceToFUP, &ScenMissionPlan::FindAdvanceToFupTask},
                                             {kPlanTaskFUPReorg, &ScenMissionPlan::FindFupReorgTask},
                                             {kPlanTaskFinalReorg, &ScenMissionPlan::FindFinalReorgTask},
                                             {kPlanTaskReserve, &ScenMissionPlan::FindReserveTask},
                                             {kPlanTaskAdvanceToReserve, &ScenMissionPlan::FindAdvanceToReserveTask}};
    ScenMissionPlan* probe = Attack(hq, kTaskProbe);
    ScenMissionPlan* defend = Attack(coyA, kTaskDefend);
    for (const auto& [phase, find] : phases) {
        SCOPED_TRACE(phase);
        Task(probe, kTaskMove, phase, kNow, kNow + 10, {}, kTaskCurrent);
        // The tasks are listed as current, future, completed. The future one must be the answer:
        // it comes after the current one, and the completed one behind it is passed over.
        ScenTask* last = Task(probe, kTaskMove, phase, kNow, kNow + 10, {}, kTaskFuture);
        Task(probe, kTaskMove, phase, kNow, kNow + 10, {}, kTaskCompleted);
        // This task is active and of the right phase, so the null answer of the Defend plan can
        // only come from its mission type.
        Task(defend, kTaskMove, phase, kNow, kNow + 10, {}, kTaskFuture);
        EXPECT_EQ((probe->*find)(), last);
        EXPECT_EQ((defend->*find)(), nullptr);
    }
}

TEST_F(AttackPhases, PhaseLocationsLevelsAndTheApproachUpTheChain)
{
    ScenMissionPlan* plan = Attack(hq);
    ScenTask* fup = Task(plan, kTaskDefend, kPlanTaskFUPReorg, kNow, kNow + 10, {}, kTaskCompleted);
    ScenTask* other = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow, kNow + 10);
    // Tasks are matched by plan task type and not by status: the completed forming-up task is
    // moved, and the advance to it stays where it was.
    plan->SetPhaseLocation(Point(4000, 4100), kPlanTaskFUPReorg);
    EXPECT_EQ(fup->GetLocation(), Point(4000, 4100));
    EXPECT_NE(other->GetLocation(), Point(4000, 4100));
    plan->SetUpdateLevelAll(3);
    EXPECT_EQ(plan->GetMissionTask()->GetChangeKind(), 3);
    EXPECT_EQ(fup->GetChangeKind(), 3);
    EXPECT_EQ(other->GetChangeKind(), 3);

    // company's plan <- Attack order of the headquarters' Attack <- Move order
    ScenMissionPlan* above = Attack(coyB, kTaskDefend);
    ScenTask* move = Task(above, kTaskMove, kPlanTaskMove, kNow, kNow + 100, {hq});
    // Hangs the headquarters' attack under a Move order of company B's plan. This gives the climb
    // a link that is not an attack, at which it has to stop.
    plan->SetBossTask(move);
    ScenTask* order = Task(plan, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {coyA});
    ScenMissionPlan* sub = scentest::AddSubordinatePlan(*order);
    const std::vector<Point> approach = {Point(100, 100), Point(200, 200), Point(300, 300)};
    // All seven tasks on the way up get the same three waypoints and forming-up point, so whatever
    // is left at the end shows how far the clearing went.
    for (ScenTask* task : {sub->GetMissionTask(), sub->GetObjectiveTask(), order, plan->GetMissionTask(),
                           plan->GetObjectiveTask(), move, above->GetMissionTask()}) {
        task->LoadWaypoints(approach);
        task->SetFUPPoint(Point(200, 200));
    }
    // Only the mission task becomes a Probe, so the climb starts from a probe and goes on through
    // attacks.
    sub->GetMissionTask()->SetType(kTaskProbe);
    sub->ClearAttackApproach();
    for (ScenTask* task : {sub->GetMissionTask(), order, plan->GetMissionTask(), plan->GetObjectiveTask()}) {
        // Clearing leaves the last waypoint, (300, 300), as the task's location and drops the two
        // before it along with the forming-up point.
        EXPECT_EQ(task->GetWaypointCount(), 1);
        EXPECT_EQ(task->GetLocation(), Point(300, 300));
        EXPECT_TRUE(task->GetFUPPoint().IsNull());
    }
    // The objective stays an Attack, cleared too; the climb stops at the Move.
    EXPECT_EQ(sub->GetObjectiveTask()->GetWaypointCount(), 1);
    EXPECT_EQ(move->GetWaypointCount(), 3);
    EXPECT_EQ(above->GetMissionTask()->GetWaypointCount(), 3);
}

// Boss tasks of a damaged file that lead round in a circle end the walks up
// and down the chain.
TEST_F(AttackPhases, ACircleOfPlansEndsTheWalks)
{
    ScenMissionPlan* a = Attack(coyA);
    ScenMissionPlan* b = Attack(coyB);
    ScenTask* toB = Task(a, kTaskAttack, kPlanTaskAttack, kNow, kNow + 10, {coyB}, kTaskCurrent);
    ScenTask* toA = Task(b, kTaskAttack, kPlanTaskAttack, kNow, kNow + 10, {coyA}, kTaskCurrent);
    // Each plan's boss is the order in the other plan, so going up from a leads to b and back to
    // a, and going down does the same.
    a->SetBossTask(toA);
    b->SetBossTask(toB);
    // Reaching the end of the case is the main check, as a walk without an end would hang here.
    // The answers after it are those of a plan in which nothing was found: false, or the null
    // time.
    a->ClearAttackApproach();
    EXPECT_FALSE(a->IsInFinalReorg());
    EXPECT_FALSE(a->IsAssaultForceAtObjective());
    EXPECT_EQ(a->GetPlanHHour(false, false), ZRDateTime(0));
    EXPECT_FALSE(a->IsAssaultUnderway());
    EXPECT_FALSE(a->HasReachedFupReorg(true, true));
}

TEST_F(AttackPhases, SupportTaskFinders)
{
    ScenMissionPlan* plan = Attack(hq);
    ScenDepot depot(nullptr);
    // The depot is based on company B, so a search for this depot has to pass over company A's
    // task, while a search with null takes any depot task.
    depot.SetBase(coyB);
    EXPECT_FALSE(plan->HasDepotTask(nullptr));
    ScenTask* ofA = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10, {coyA});
    EXPECT_FALSE(plan->HasDepotTask(nullptr)) << "only the discard list is searched";
    plan->AddObsoleteTask(ofA);
    ScenTask* ofB = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10, {coyB});
    plan->AddPendingTask(ofB);
    EXPECT_TRUE(plan->HasDepotTask(nullptr));
    // Company B's task is only pending at this point. HasDepotTask does not look there, but
    // FindDepotTask does, so the two differ for the same depot.
    EXPECT_FALSE(plan->HasDepotTask(&depot));
    EXPECT_EQ(plan->FindDepotTask(&depot), ofB) << "the pending list after the discard list";
    EXPECT_EQ(plan->FindDepotTask(nullptr), ofA);
    plan->RemovePendingTask(ofB);

    EXPECT_FALSE(plan->HasFirebaseTask(nullptr));
    // The firebase task is completed and is still found. Null asks for any firebase, and a unit
    // asks for one that has this unit in its force.
    Task(plan, kTaskDefend, kPlanTaskFirebase, kNow, kNow + 10, {coyA}, kTaskCompleted);
    EXPECT_TRUE(plan->HasFirebaseTask(nullptr));
    EXPECT_TRUE(plan->HasFirebaseTask(coyA));
    EXPECT_FALSE(plan->HasFirebaseTask(coyB));
    ScenMissionPlan::TaskVector firebases;
    plan->CollectFirebaseTasks(firebases);
    EXPECT_EQ(firebases.size(), 1u);

    // A battery alone on the map, able to bombard far, on an unspecified defence.
    ScenRealForce* battery = scentest::AddUnit(db, estab.alliedSPArtillery, hq, "Battery", Point(1500, 1500));
    // A precondition of the test: with a shorter range the battery's task might be left out for a
    // reason the cases below do not mean to test.
    ASSERT_GT(estab.alliedSPArtillery->GetMaxBombardRange(1), 5000);
    ScenTask* fire = Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow, kNow + 10, {battery});
    // Each of the next four tasks misses one condition: a company beside the battery, another plan
    // task type, a Hold in place of a Defend, and a force without the battery.
    Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow, kNow + 10, {battery, coyA});
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 10, {battery});
    Task(plan, kTaskHold, kPlanTaskUnspecified, kNow, kNow + 10, {battery});
    Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow, kNow + 10, {coyA});
    ScenMissionPlan::TaskVector artillery;
    plan->CollectArtilleryDefendTasks(artillery);
    ASSERT_EQ(artillery.size(), 1u);
    EXPECT_EQ(artillery[0].Get(), fire);
    battery->SetStatus(1);
    // Emptied first, or the entry from the earlier call could remain and hide that nothing was
    // collected this time.
    artillery.clear();
    plan->CollectArtilleryDefendTasks(artillery);
    EXPECT_TRUE(artillery.empty()) << "off the map";
}

} // namespace
