/*
 * Checks what TaskDoctrine::DisposeOfRemnant does with a badly reduced unit, and how
 * TaskDoctrine::CreateDetachedTask gives a split-off group its own version of a plan phase. The
 * remnant tests build a unit with a set strength, place and armament, give it a Defend task, and
 * read the outcome from the return value, the map, the fate and a friend's headcount. In them a
 * true return goes with a unit that has left the map. The detachment test shares one plan and one
 * main group between its cases, so a case has to hand the company back before the next begins.
 */
#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTaskCodes.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/DrawCounter.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class RemnantTest : public SimTest {
protected:
    // Clears the holdings before adding to them, so the unit carries just the one item chosen
    // here. A test that wants other weapons has to clear again, as the tank test does.
    ScenRealForce* Unit(EstabForce* type, int32_t men, const ZRPoint<int32_t>& at, const char* name)
    {
        ScenRealForce* unit = MakeUnder(alliedTop, type, name);
        unit->SetLocation(at);
        unit->SetPersonnel(men);
        // Armed: an anti-tank unit with a single gun, any other with rifles.
        unit->ClearEquipmentHoldings();
        if (type == estab.alliedAntiTank)
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.antiTankGun, 1));
        else
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 10));
        // Comes after the last change to the holdings, so that the totals include the item just
        // added.
        unit->RecountHoldings();
        return unit;
    }

    // Leaves strength, place and type alone, so an unarmed case differs from an armed one by its
    // weapons only.
    static void Disarm(ScenRealForce* unit)
    {
        unit->ClearEquipmentHoldings();
        unit->RecountHoldings();
    }
};

TEST_F(RemnantTest, TwoVehiclesAndTwoMenGoOn)
{
    ScenRealForce* tanks = Unit(estab.alliedArmour, 2, {5000, 5000}, "Tanks");
    // Swaps the rifles from Unit() for two tanks. The assert on the vehicle count stops the test
    // if the swap did not take, since the outcome would then say nothing about vehicles.
    tanks->ClearEquipmentHoldings();
    tanks->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 2));
    tanks->RecountHoldings();
    ASSERT_EQ(tanks->GetAFVCount(), 2);
    ScenTask* task = MakeTask(tanks, kTaskDefend);
    EXPECT_FALSE(TaskDoctrine::DisposeOfRemnant(*task));
    EXPECT_TRUE(tanks->IsOnMap());
    EXPECT_EQ(tanks->GetPersonnel(), 2);
}

TEST_F(RemnantTest, AnUnarmedUnitIsDisbandedEvenWithAFriendOfItsTypeAtHand)
{
    ScenRealForce* remnant = Unit(estab.alliedInfantry, 40, {5000, 5000}, "Remnant");
    // A friend of the same type, 500 m away and far stronger, is the likeliest unit to take in the
    // 40 men. Its strength staying at 600 instead of rising to 640 shows that weapons are asked
    // about before a merger.
    ScenRealForce* friendly = Unit(estab.alliedInfantry, 600, {5500, 5000}, "Friend");
    Disarm(remnant);
    ScenTask* task = MakeTask(remnant, kTaskDefend);
    EXPECT_TRUE(TaskDoctrine::DisposeOfRemnant(*task));
    EXPECT_FALSE(remnant->IsOnMap());
    // Leaving the map looks the same for a disbanded unit and an absorbed one; the fate is what
    // tells them apart.
    EXPECT_EQ(remnant->GetFate(), ScenBaseForce::kFateDisbanded);
    EXPECT_EQ(friendly->GetPersonnel(), 600);
}

TEST_F(RemnantTest, LineSupportJoinsLineOfItsServiceButNotTheOtherWayRound)
{
    // Both cases return true and take the remnant off the map, so the friend's headcount is the
    // sole sign of a merger: 50 men plus the single gunner make 51, while the lone rifleman is
    // lost and the gun unit stays at 50.
    struct Case {
        EstabForce* remnantType;
        EstabForce* friendType;
        bool absorbed;
    };
    const Case cases[] = {{estab.alliedAntiTank, estab.alliedInfantry, true},
                          {estab.alliedInfantry, estab.alliedAntiTank, false}};
    int32_t x = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absorbed);
        // Puts the cases 20 km apart, with remnants at x = 25000 and 45000. The first case leaves
        // an infantry friend on the map, and an infantry remnant placed close to it in the second
        // case could join that one instead of being turned away by the anti-tank unit.
        x += 20000;
        ScenRealForce* remnant = Unit(c.remnantType, 1, {x, 5000}, "Remnant");
        ScenRealForce* friendly = Unit(c.friendType, 50, {x + 1000, 5000}, "Friend");
        ScenTask* task = MakeTask(remnant, kTaskDefend);
        EXPECT_TRUE(TaskDoctrine::DisposeOfRemnant(*task));
        EXPECT_FALSE(remnant->IsOnMap());
        EXPECT_EQ(friendly->GetPersonnel(), c.absorbed ? 51 : 50);
    }
}

TEST_F(RemnantTest, AFullStrengthUnitGoesOn)
{
    ScenRealForce* unit = Unit(estab.alliedInfantry, 600, {5000, 5000}, "Bn");
    // The threshold is a quarter of the type's establishment, not of the unit's present strength:
    // an establishment of 600 would give 150.
    EXPECT_EQ(unit->GetRemnantThreshold(), estab.alliedInfantry->GetPersonnel() / 4);
    EXPECT_FALSE(TaskDoctrine::DisposeOfRemnant(*MakeTask(unit, kTaskDefend)));
}

TEST_F(RemnantTest, DrawsAreTakenOnlyForTheRatingAndTheChanceToGoOn)
{
    // The counts show the order of the checks: a unit at full strength passes before chance comes
    // in, an unarmed one is settled after the rating, and an armed one goes on to the last draw.
    // An added or dropped draw would also shift the random sequence for whatever draws next.
    struct Case {
        const char* what;
        EstabForce* type;
        int32_t men;
        bool armed;
        int draws;
    };
    // The rating takes one draw; the chance to go on another, only for an
    // armed unit with some fight left.
    const Case cases[] = {{"full strength", estab.alliedInfantry, 600, true, 0},
                          {"unarmed", estab.alliedInfantry, 40, false, 1},
                          {"armed remnant", estab.alliedAntiTank, 1, true, 2}};
    int32_t x = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 20000;
        ScenRealForce* unit = Unit(c.type, c.men, {x, 5000}, "Remnant");
        if (!c.armed)
            Disarm(unit);
        ScenTask* task = MakeTask(unit, kTaskDefend);
        // Built after the unit and its task, so that draws made while setting them up are not
        // counted.
        const unitstest::DrawCounter draws;
        // The result is ignored on purpose: for the armed remnant it hangs on the second draw,
        // while the count is 2 whichever way that falls.
        TaskDoctrine::DisposeOfRemnant(*task);
        EXPECT_EQ(draws.Count(), c.draws);
    }
}

// Sets up a plan whose one Move task is both mission and objective, with a main group made of a
// battalion and the company under it. That company is the part which the test splits off.
class DetachedTaskTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        company = MakeUnder(unit, estab.alliedPlatoon, "A Coy");
        company->SetLocation({5200, 5000});
        plan = AddNew<ScenMissionPlan>();
        ScenTask* objective = MakeTask(unit, kTaskMove, false);
        objective->SetMissionPlan(plan);
        objective->SetLocation({9000, 5000});
        plan->SetMissionTask(objective);
        plan->SetObjectiveTask(objective);
        main = AddNew<ScenForceGroup>();
        // Takes in the battalion together with its company, so the company must already stand
        // under it at this point.
        main->SetRootForceWithMatchingSubordinates(unit);
        plan->SetMainForceGroup(main);
        now = scenario->GetCurrentTime();
    }

    // Makes a current phase for the whole battalion, ending at the given time. Links to
    // neighbouring phases are left to the caller.
    ScenTask* Phase(int type, int planTaskType, const ZRDateTime& end)
    {
        ScenTask* task = MakeTask(unit, type, false);
        task->SetMissionPlan(plan);
        task->SetPlanTaskType(planTaskType);
        task->SetLocation({8000, 5000});
        task->SetEndTime(end);
        task->SetStatus(kTaskCurrent);
        return task;
    }

    ScenRealForce* unit = nullptr;
    ScenRealForce* company = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenForceGroup* main = nullptr;
    ZRDateTime now{0};
};

TEST_F(DetachedTaskTest, TheDetachedPhaseBecomesIndependentAndFollowsTheSourcesLinks)
{
    // Three plan task types change to their independent counterparts when detached; a reserve
    // phase keeps its type.
    struct Case {
        int planTaskType;
        int expected;
    };
    for (const Case& c : {Case{kPlanTaskAdvanceToFUP, kPlanTaskIndependentAdvanceToFUP},
                          Case{kPlanTaskAdvanceToReserve, kPlanTaskIndependentAdvanceToReserve},
                          Case{kPlanTaskMove, kPlanTaskIndependentMove}, Case{kPlanTaskReserve, kPlanTaskReserve}}) {
        SCOPED_TRACE(c.planTaskType);
        // Being current and ending at minute 30, this phase sets the start of the detached task:
        // one minute later, at 31. The end at minute 200 comes from the source.
        ScenTask* before = Phase(kTaskMove, kPlanTaskMove, now + ZRDuration(30));
        ScenTask* source = Phase(kTaskMove, c.planTaskType, now + ZRDuration(200));
        ScenTask* after = Phase(kTaskDefend, kPlanTaskMove, now + ZRDuration(400));
        // The links are made from both ends, and the detached task is later looked for from both
        // ends too: it must know its neighbours and they must know it.
        source->AddPrecedingTask(before);
        before->AddFollowingTask(source);
        source->AddFollowingTask(after);
        after->AddPrecedingTask(source);
        source->SetWaypoints({{7000, 5000}, {8000, 5000}});
        ScenForceGroup split;
        split.SetRootForce(company);
        // Without this the later check that the company has left the main group could pass
        // although nothing was removed.
        ASSERT_TRUE(main->Contains(company));

        ScenTask* detached = TaskDoctrine::CreateDetachedTask(plan, *source, split);
        ASSERT_NE(detached, nullptr);
        EXPECT_EQ(detached->GetPlanTaskType(), c.expected);
        EXPECT_EQ(detached->GetForce(), company);
        EXPECT_EQ(detached->GetWaypoints().size(), 2u);
        EXPECT_TRUE(detached->IsPrecedingTask(before));
        EXPECT_TRUE(before->IsFollowingTask(detached));
        EXPECT_TRUE(detached->IsFollowingTask(after));
        EXPECT_TRUE(after->IsPrecedingTask(detached));
        // After the current phase before it.
        EXPECT_EQ(detached->GetStartTime(), now + ZRDuration(31));
        EXPECT_EQ(detached->GetEndTime(), source->GetEndTime());
        EXPECT_TRUE(plan->HasTask(detached));
        EXPECT_FALSE(main->Contains(company));
        // Undoes the split. The main group outlives the loop body, and the assert above would fail
        // in the next case if the company were still missing.
        main->AddGroup(split);
    }
}

} // namespace
