// What a unit ultimately does, read up its chain of mission plans: mission
// types, move routes, exit and attack objectives, assaults; also its visibility
// range and reference figures.
#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "support/MapSupport.h"

using namespace unitstest;

namespace {

// Fixture with one allied infantry unit at the top of its chain. Tests give it plans and link
// superior plans above them, then ask the unit questions that are answered by walking up those
// links.
class MissionTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        unit = MakeTop(allies, estab.alliedInfantry);
    }

    // A force group headed by the unit, as a task's force.
    ScenForceGroup* GroupOf(ScenRealForce* force)
    {
        // The force is set as root directly and nothing is placed below it; a test that needs
        // members under the root adds them itself.
        ScenForceGroup* group = AddNew<ScenForceGroup>();
        group->SetRootForce(force);
        return group;
    }

    // A Move plan task of the plan with a following Move in the formation type.
    ScenTask* AddLinkedMove(ScenMissionPlan* plan, int formationType, ScenTask* planTask = nullptr)
    {
        // A task passed in is not added to the plan here. Callers link it first with LinkSuperior,
        // and it then serves both as the boss task of the lower plan and as the start of a linked
        // move.
        if (!planTask) {
            planTask = NewTask(kTaskMove);
            plan->AddPlanTask(planTask);
        }
        ScenTask* next = NewTask(kTaskMove);
        // The formation goes on the following task, not on the plan task, because FindMoveRoute
        // judges a plan by the move that follows.
        next->SetFormationType(formationType);
        planTask->AddFollowingTask(next);
        return planTask;
    }

    ScenRealForce* unit = nullptr;
};

TEST_F(MissionTest, WithoutAMissionPlanEveryQueryIsFalse)
{
    EXPECT_EQ(unit->GetObjectiveAmmoLevel(), CPodFloat(1));
    // The unit has an Attack as its current task but no plan, so a query that looked at the task
    // alone would wrongly answer true.
    unit->SetCurrentTask(NewTask(kTaskAttack));
    // The outputs start with values that no failed query would produce, so a reset can be seen.
    ZRPoint<int32_t> point(5, 5);
    int32_t radius = 7;
    bool hHour = true;
    ScenRoute route(nullptr);
    EXPECT_FALSE(unit->HasMissionTaskOfType(kTaskAttack));
    EXPECT_FALSE(unit->IsOnHoldMission());
    EXPECT_FALSE(unit->IsOnMissionOfType(kTaskAttack));
    EXPECT_FALSE(unit->IsOnInterimMission());
    EXPECT_FALSE(unit->IsOnStaticDefendMission());
    EXPECT_FALSE(unit->FindMoveRoute(route, nullptr, nullptr, nullptr, 11));
    EXPECT_FALSE(unit->FindExitObjective(point, radius, nullptr, nullptr));
    EXPECT_FALSE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, false, false));
    // A failed attack query still clears its outputs, to (-1, -1) and false. Callers must not
    // count on their old values, in contrast to FindExitObjective, which leaves them alone.
    EXPECT_EQ(point, ZRPoint<int32_t>(-1, -1));
    EXPECT_FALSE(hHour);
    EXPECT_FALSE(unit->IsBunkeringDownInChain(nullptr));
    EXPECT_FALSE(unit->IsInAssaultPhase());
    EXPECT_FALSE(unit->IsInAssaultPhaseChain(nullptr));
    // Without an objective the fuel and ammunition levels both read as full, 1.
    EXPECT_EQ(unit->GetObjectiveFuelLevel(), CPodFloat(1));
}

TEST_F(MissionTest, ChainsAreExaminedUpToTheir99thSuperiorPlan)
{
    ScenMissionPlan* own = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    GiveTask(unit, NewTask(kTaskHold), own);
    // 120 superior plans are more than a query will visit, so the limit and not the end of the
    // chain stops the walk. chain[0] is the nearest superior.
    std::vector<ScenMissionPlan*> chain = BuildChain(own, 120);
    // One task serves two queries: its type answers IsOnMissionOfType and its plan task type
    // answers IsOnInterimMission.
    ScenTask* delay = NewTask(kTaskDelay, kPlanTaskInterimDefend);
    // Index 99 is the hundredth superior plan, one beyond the limit, so both queries stay false.
    // Index 98 is the ninety-ninth and is still read.
    chain[99]->SetObjectiveTask(delay);
    EXPECT_FALSE(unit->IsOnMissionOfType(kTaskDelay));
    EXPECT_FALSE(unit->IsOnInterimMission());
    chain[98]->SetObjectiveTask(delay);
    EXPECT_TRUE(unit->IsOnMissionOfType(kTaskDelay));
    EXPECT_TRUE(unit->IsOnInterimMission());

    ScenTask* attack = NewTask(kTaskAttack);
    attack->AddWaypoint(ZRPoint<int32_t>(4000, 2500));
    // The attack search obeys the same limit, but reads the mission task where the queries above
    // were given an objective task.
    chain[99]->SetMissionTask(attack);
    ZRPoint<int32_t> point;
    bool hHour = true;
    EXPECT_FALSE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, false, false));
    chain[98]->SetMissionTask(attack);
    EXPECT_TRUE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, false, false));
    EXPECT_EQ(point, ZRPoint<int32_t>(4000, 2500));

    // A superior plan's missing mission task reads as Blank.
    chain[5]->SetMissionTask(nullptr);
    EXPECT_TRUE(unit->IsOnMissionOfType(kTaskBlank));
    EXPECT_FALSE(unit->IsOnStaticDefendMission());
    // The static defence is found on the nearest superior's objective, although the unit's own
    // plan is a Hold.
    chain[0]->SetObjectiveTask(NewTask(kTaskDefend, kPlanTaskStaticDefend));
    EXPECT_TRUE(unit->IsOnStaticDefendMission());
}

TEST_F(MissionTest, MoveRouteOfTheHighestQualifyingMoveMission)
{
    ScenTask* ownMission = NewTask(kTaskMove);
    // Each level's route starts at a different point, 100, 300 or 500, so the first point of the
    // result tells which plan supplied it.
    GiveRoute(ownMission, {{100, 100}, {200, 200}});
    ScenMissionPlan* own = NewPlan(NewTask(kTaskMove), ownMission);
    GiveTask(unit, NewTask(kTaskMove), own);
    AddLinkedMove(own, 2);

    ScenTask* middleMission = NewTask(kTaskMove);
    GiveRoute(middleMission, {{300, 300}, {400, 400}});
    ScenMissionPlan* middle = NewPlan(NewTask(kTaskMove), middleMission);
    ScenTask* firstBoss = NewTask(kTaskMove);
    LinkSuperior(own, firstBoss, middle);
    // Formation 11 is the unspecified one: this plan qualifies whatever formation is asked for,
    // while the plans above and below it qualify for 2.
    AddLinkedMove(middle, 11, firstBoss);

    ScenTask* upperMission = NewTask(kTaskMove);
    GiveRoute(upperMission, {{500, 500}, {600, 600}});
    ScenMissionPlan* upper = NewPlan(NewTask(kTaskMove), upperMission);
    ScenTask* secondBoss = NewTask(kTaskMove);
    LinkSuperior(middle, secondBoss, upper);
    AddLinkedMove(upper, 2, secondBoss);

    ScenRoute route(nullptr);
    // All three plans qualify for formation 2, and the highest one wins.
    ASSERT_TRUE(unit->FindMoveRoute(route, nullptr, nullptr, nullptr, 2));
    EXPECT_EQ(route.GetRouteOutput().GetPoints().front(), ZRPoint<int32_t>(500, 500));
    // A formation that no linked move has: only Unspecified ones qualify.
    ASSERT_TRUE(unit->FindMoveRoute(route, nullptr, nullptr, nullptr, 1));
    EXPECT_EQ(route.GetRouteOutput().GetPoints().front(), ZRPoint<int32_t>(300, 300));

    // The walk stops at a boss task its plan is about to discard...
    upper->AddObsoleteTask(secondBoss);
    // With the link to the upper plan cut off, the middle plan is the highest one reached and its
    // 11 accepts the 2.
    ASSERT_TRUE(unit->FindMoveRoute(route, nullptr, nullptr, nullptr, 2));
    EXPECT_EQ(route.GetRouteOutput().GetPoints().front(), ZRPoint<int32_t>(300, 300));
    // ...and at one that is not a move.
    firstBoss->SetType(kTaskDefend);
    // Now the walk does not get past the unit's own plan, which still qualifies on its own linked
    // move.
    ASSERT_TRUE(unit->FindMoveRoute(route, nullptr, nullptr, nullptr, 2));
    EXPECT_EQ(route.GetRouteOutput().GetPoints().front(), ZRPoint<int32_t>(100, 100));
    // A given task that the plan does not hold finds nothing in the unit's plan.
    EXPECT_FALSE(unit->FindMoveRoute(route, NewTask(kTaskMove), nullptr, nullptr, 2));
}

TEST_F(MissionTest, AttackObjectiveFirstUpTheChainOrTheTopsAttack)
{
    ScenTask* probe = NewTask(kTaskProbe);
    probe->AddWaypoint(ZRPoint<int32_t>(700, 900));
    ScenMissionPlan* own = NewPlan(NewTask(kTaskHold), probe);
    GiveTask(unit, NewTask(kTaskMove), own);
    ScenTask* attack = NewTask(kTaskAttack, kPlanTaskAttack);
    attack->AddWaypoint(ZRPoint<int32_t>(2000, 2000));
    // The objective carries the point and the attack phase, while the mission task is an Attack
    // with no waypoint. A result of (2000, 2000) therefore comes from the objective.
    ScenMissionPlan* top = NewPlan(attack, NewTask(kTaskAttack));
    LinkSuperior(own, NewTask(kTaskMove), top);

    ZRPoint<int32_t> point;
    bool hHour = true;
    ASSERT_TRUE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, false, false));
    EXPECT_EQ(point, ZRPoint<int32_t>(700, 900));
    // The last flag passes over the Probe in the unit's own plan, so the search goes on to the
    // Attack above. The flag before it does the same for Attacks.
    ASSERT_TRUE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, false, true));
    EXPECT_EQ(point, ZRPoint<int32_t>(2000, 2000));
    // Both skipped: the top's attack-phase objective still answers, at no point.
    ASSERT_TRUE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, true, true));
    EXPECT_EQ(point, ZRPoint<int32_t>(-1, -1));
    // Compared with the task's own answer, so the test ties H-hour to this objective without
    // fixing its value.
    EXPECT_EQ(hHour, attack->IsHHourPendingWithinTask());
    // The type is still Attack, but without the attack phase the fallback no longer applies and
    // the query fails.
    attack->SetPlanTaskType(kPlanTaskUnspecified);
    EXPECT_FALSE(unit->FindAttackObjective(point, hHour, nullptr, nullptr, true, true));
}

TEST_F(MissionTest, ExitObjectiveIsTheSidesNearestExitTask)
{
    ScenTask* exit = NewTask(kTaskExit);
    exit->AddWaypoint(ZRPoint<int32_t>(1000, 1000));
    ScenMissionPlan* own = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    GiveTask(unit, NewTask(kTaskMove), own);
    // The Exit mission belongs to the superior plan; the unit's own mission is a Hold, so the
    // query has to walk up to find it.
    LinkSuperior(own, NewTask(kTaskMove), NewPlan(NewTask(kTaskHold), exit));

    // A side without Exit tasks: false, and the outputs are left alone.
    ZRPoint<int32_t> point(3, 4);
    int32_t radius = 9;
    EXPECT_FALSE(unit->FindExitObjective(point, radius, nullptr, nullptr));
    EXPECT_EQ(point, ZRPoint<int32_t>(3, 4));
    EXPECT_EQ(radius, 9);

    // The farther exit is added first, so taking the first side task would fail. From the
    // mission's exit at 1000 the distances are 4000 and 200.
    for (int x : {5000, 1200}) {
        ScenTask* sideExit = NewTask(kTaskExit);
        sideExit->AddWaypoint(ZRPoint<int32_t>(x, 1000));
        sideExit->SetFrontage(800);
        sideExit->SetDepth(400);
        allies->AddSideTask(sideExit);
    }
    ASSERT_TRUE(unit->FindExitObjective(point, radius, nullptr, nullptr));
    EXPECT_EQ(point, ZRPoint<int32_t>(1200, 1000));
    // The frontage of 800 and depth of 400 come out as a radius of 300, which is (800 + 400) / 4.
    EXPECT_EQ(radius, 300);
}

TEST_F(MissionTest, TheFirstAssaultDecidesAndCyclicPlansEnd)
{
    ScenMissionPlan* own = NewPlan(NewTask(kTaskAttack), NewTask(kTaskAttack));
    GiveTask(unit, NewTask(kTaskMove), own);
    ScenTask* first = NewTask(kTaskAssault);
    first->SetStatus(kTaskFuture);
    ScenTask* second = NewTask(kTaskAssault);
    second->SetStatus(kTaskCurrent);
    own->AddPlanTask(first);
    own->AddPlanTask(second);
    // The second Assault is current, but the first is still in the future and settles the answer.
    EXPECT_FALSE(unit->IsInAssaultPhase());
    first->SetStatus(kTaskCurrent);
    EXPECT_TRUE(unit->IsInAssaultPhase());

    // A current Attack task carried out by another unit asks that unit; two
    // plans that ask each other end without an answer.
    ScenRealForce* other = MakeUnder(unit, estab.alliedArmour);
    ScenMissionPlan* mine = NewPlan(NewTask(kTaskAttack), NewTask(kTaskAttack));
    // Gives the unit a new plan in place of the one with the Assaults, so those no longer affect
    // the answers below.
    GiveTask(unit, NewTask(kTaskMove), mine);
    ScenMissionPlan* theirs = NewPlan(NewTask(kTaskProbe), NewTask(kTaskProbe));
    GiveTask(other, NewTask(kTaskMove), theirs);
    ScenTask* byOther = NewTask(kTaskAttack);
    byOther->SetStatus(kTaskCurrent);
    byOther->SetForceGroup(GroupOf(other));
    mine->AddPlanTask(byOther);
    ScenTask* byUnit = NewTask(kTaskProbe);
    byUnit->SetStatus(kTaskCurrent);
    byUnit->SetForceGroup(GroupOf(unit));
    theirs->AddPlanTask(byUnit);
    // The question goes from the unit to the other unit and back again; the walk has to notice the
    // loop and answer false instead of recursing without end.
    EXPECT_FALSE(unit->IsInAssaultPhase());
    EXPECT_FALSE(other->IsInAssaultPhase());
    ScenTask* assault = NewTask(kTaskAssault);
    assault->SetStatus(kTaskCurrent);
    // Added after the Probe that points back at the unit, yet still found, so the loop does not
    // hide an Assault in the other unit's plan.
    theirs->AddPlanTask(assault);
    EXPECT_TRUE(unit->IsInAssaultPhase());

    // The chain: the superior whose core group holds the unit is in its assault.
    ScenRealForce* company = MakeUnder(other, estab.alliedPlatoon);
    GiveTask(company, NewTask(kTaskMove), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
    EXPECT_FALSE(company->IsInAssaultPhaseChain(nullptr));
    ScenForceGroup* core = GroupOf(other);
    // The new child is also indexed, so that the group can be searched for it and not just for its
    // root. The company's plan has no link to the other plan; being in this core group is what
    // changes the answer.
    core->IndexNode(core->AddChild(company));
    theirs->SetCoreForceGroup(core);
    EXPECT_TRUE(company->IsInAssaultPhaseChain(nullptr));
}

// The mission task's type, a Hold mission reading as none; a base subordinate
// asked for on a Hold mission must be on one.
TEST_F(MissionTest, MissionTaskTypeAndTheBaseOnAHoldMission)
{
    // Three ways to read as Blank are covered: no current task, a current task without a plan, and
    // further down a Hold mission.
    EXPECT_EQ(unit->GetMissionTaskType(), kTaskBlank);
    ScenTask* current = NewTask(kTaskDefend);
    unit->SetCurrentTask(current);
    EXPECT_EQ(unit->GetMissionTaskType(), kTaskBlank);
    ScenMissionPlan* plan = NewPlan(NewTask(kTaskAttack), NewTask(kTaskAttack));
    GiveTask(unit, current, plan);
    EXPECT_EQ(unit->GetMissionTaskType(), kTaskAttack);
    // The type is changed in place on the same plan, so the Hold itself and no other difference
    // turns the answer back to Blank.
    plan->GetMissionTask()->SetType(kTaskHold);
    EXPECT_EQ(unit->GetMissionTaskType(), kTaskBlank);

    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* base = MakeTop(allies, estab.axisSupply);
    hq->AddSubordinate(base, true);
    base->SetStatus(ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(hq->GetOnMapBaseSubordinate(false), base);
    // The base is on the map but has no plan yet, so asking for one on a Hold mission finds none.
    EXPECT_EQ(hq->GetOnMapBaseSubordinate(true), nullptr);
    ScenTask* objective = NewTask(kTaskHold);
    // The base must be the assigner of the objective, and the plan must belong to its own
    // operation plan, before it counts as being on a Hold mission.
    objective->SetAssigner(base);
    ScenMissionPlan* hold = NewPlan(objective, NewTask(kTaskHold));
    hold->SetOpPlan(base->GetOpPlan());
    GiveTask(base, NewTask(kTaskDefend), hold);
    EXPECT_EQ(hq->GetOnMapBaseSubordinate(true), base);
}

TEST_F(MissionTest, HoldAndBunkeringAndObjectiveLevels)
{
    ScenTask* objective = NewTask(kTaskHold);
    objective->SetAssigner(unit);
    objective->SetAmmoLevel(CPodFloat(0.75));
    ScenMissionPlan* own = NewPlan(objective, NewTask(kTaskHold));
    own->SetOpPlan(unit->GetOpPlan());
    GiveTask(unit, NewTask(kTaskDefend), own);
    EXPECT_TRUE(unit->IsOnHoldMission());
    EXPECT_TRUE(unit->HasMissionTaskOfType(kTaskHold));
    // The level is read from the objective and replaces the default of 1.
    EXPECT_EQ(unit->GetObjectiveAmmoLevel(), CPodFloat(0.75));
    // Only the assigner changes and the plan stays a Hold, which shows that a Hold mission must be
    // one the unit set for itself.
    objective->SetAssigner(nullptr);
    EXPECT_FALSE(unit->IsOnHoldMission());

    // Only the subjects of superior plans count, besides the unit itself.
    ScenRealForce* superior = MakeTop(allies, estab.alliedDivisionHQ);
    ScenMissionPlan* upper = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    // The root of the total group is the unit whose reaction status is read for a superior plan.
    upper->SetTotalForceGroup(GroupOf(superior));
    LinkSuperior(own, NewTask(kTaskMove), upper);
    own->SetTotalForceGroup(GroupOf(unit));
    EXPECT_FALSE(unit->IsBunkeringDownInChain(nullptr));
    superior->SetReactionStatus(1);
    EXPECT_TRUE(unit->IsBunkeringDownInChain(nullptr));
    // Passing the upper plan keeps its subject out of the answer, so the superior's status no
    // longer counts. The unit's own status counts whichever plan is passed, as the last check
    // shows.
    EXPECT_FALSE(unit->IsBunkeringDownInChain(upper));
    unit->SetReactionStatus(1);
    EXPECT_TRUE(unit->IsBunkeringDownInChain(upper));
}

TEST_F(MissionTest, VisibilityRangeAndReferenceFigures)
{
    // Without a map there is nothing to measure and the range reads as -1.
    EXPECT_EQ(unit->GetVisibilityRange(), -1);
    Map* map = maptest::BuildSampleTerrain(db);
    scenario->SetMap(map);
    // The editor sees in visibility setting 0.
    document.editor = true;
    ScenHourlyWeather hour;
    ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    // Light and obscuration serve as indexes into the map's factor tables, so the test sets
    // exactly the two entries that the query will use.
    const int light = ScenWeatherRegion::GetLightLevel(hour, 0);
    const int obscuration = ScenWeatherRegion::GetObscuration(hour);
    map->SetLightVisibilityFactor(light, CPodFloat(0.8));
    map->SetWeatherVisibilityFactor(obscuration, CPodFloat(0.5));
    // About 9999 * 0.8 * 0.5, or 3999. It is computed with the same fixed-point type and the
    // factor read back from the map, so rounding matches the code under test.
    const int32_t expected = CPodFloatToInt(CPodFloat(9999) * map->GetLightVisibilityFactor(light) * CPodFloat(0.5));
    EXPECT_EQ(unit->GetVisibilityRange(), expected);
    // Stored: a change of the weather shows only after a refresh.
    map->SetWeatherVisibilityFactor(obscuration, CPodFloat(0.25));
    EXPECT_EQ(unit->GetVisibilityRange(), expected);
    // Halving the weather factor takes effect here and brings the range to about 1999.
    unit->RefreshDerivedValues();
    EXPECT_EQ(unit->GetStoredVisibilityRange(),
              CPodFloatToInt(CPodFloat(9999) * map->GetLightVisibilityFactor(light) * CPodFloat(0.25)));
    scenario->SetMap(nullptr);

    unit->SetPersonnel(estab.alliedInfantry->GetPersonnel() / 2);
    // Strength in hand is not enough: the reference stays zero until it is recorded.
    EXPECT_EQ(unit->GetReferenceStrength(), CPodFloat());
    unit->RecordReferencePersonnel();
    // The same integer division is used on both sides, so an odd establishment gives the same
    // half.
    EXPECT_EQ(unit->GetReferenceStrength(),
              CPodFloat::Ratio(estab.alliedInfantry->GetPersonnel() / 2, estab.alliedInfantry->GetPersonnel()));
    EstabForce* empty = AddNew<EstabForce>();
    // With an establishment of zero men the ratio would be 10 / 0; both reference figures come out
    // as zero instead.
    empty->SetPersonnel(0);
    ScenRealForce* ghost = MakeBare(empty);
    ghost->SetPersonnel(10);
    ghost->RecordReferencePersonnel();
    EXPECT_EQ(ghost->GetReferenceStrength(), CPodFloat());
    EXPECT_EQ(ghost->GetReferenceEquipment(), CPodFloat());
}

} // namespace
