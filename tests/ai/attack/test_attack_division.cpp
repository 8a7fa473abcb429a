// Dividing an attacking force: screening the attack group, the artillery too
// short-ranged to support from afar, and the tasks of the units left out.
#include <gtest/gtest.h>

#include "ai/attack/PlanAttack.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// A battalion's attack mission of 600 minutes on a chosen ground and objective. The tests place or
// tire its units and then call one step of the division directly. plan and mission belong to the
// world in w and are of use only while it lives.
struct DivisionWorld {
    explicit DivisionWorld(PlanningWorld::Ground ground, const P& objective) : w(ground)
    {
        ScenRealForce* battalion = w.battalions[0];
        ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.location = objective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
        mission->SetMoveRate(1);
    }
    // The first battalion's companies only; those of the second serve as outsiders in the tests of
    // left-out units.
    std::vector<ScenRealForce*>& Companies() { return w.companies[0]; }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

// What one screening returned. The -1 values are answers no test expects, so a value that was
// never filled in cannot pass for a result of 0 or a distance.
struct Screened {
    int result = -1;
    int32_t average = -1;
    bool rootOut = false;
};

// Runs the screening on the caller's own groups: units it refuses move from attack to leftOut, so
// both must be looked at afterwards, and a group is not fit for a second, independent case.
Screened Screen(DivisionWorld& d, ScenForceGroup& attack, ScenForceGroup& leftOut)
{
    Screened s;
    s.result = PlanAttack::ScreenAttackGroup(d.plan, attack, leftOut, s.average, s.rootOut);
    return s;
}

TEST(AttackDivision, RoutingIsRefusedBeforeTirednessAndTheRootIsNeverTakenForFatigue)
{
    {
        DivisionWorld d(PlanningWorld::Ground::kSample, place::kObjective);
        ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
        for (ScenRealForce* company : d.Companies())
            company->SetRoutStatus(3);
        // One company is both routing and tired, and the root is tired too, so the answer shows
        // which test comes first: 9 is the refusal for routing, 18 the one for tiredness.
        d.Companies()[0]->SetFatigue(CPodFloat(0.9));
        d.w.battalions[0]->SetFatigue(CPodFloat(0.9));
        ScenForceGroup leftOut;
        EXPECT_EQ(Screen(d, *attack, leftOut).result, 9);
        for (ScenRealForce* company : d.Companies())
            EXPECT_TRUE(leftOut.Contains(company));
        // The root stays in the group even when every company has been taken out of it.
        EXPECT_TRUE(attack->Contains(d.w.battalions[0]));
    }
    {
        DivisionWorld d(PlanningWorld::Ground::kSample, place::kObjective);
        ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
        for (ScenRealForce* company : d.Companies())
            company->SetFatigue(CPodFloat(0.9));
        // The root is as tired as its companies, yet only they may be removed for it.
        d.w.battalions[0]->SetFatigue(CPodFloat(0.9));
        ScenForceGroup leftOut;
        EXPECT_EQ(Screen(d, *attack, leftOut).result, 18);
        EXPECT_EQ(attack->GetRootForce(), d.w.battalions[0]);
        EXPECT_FALSE(leftOut.Contains(d.w.battalions[0]));
    }
}

TEST(AttackDivision, TheAverageDistanceTakesTheTwoThirdsNearest)
{
    // Distances to the objective: the companies 1000, 2000 and 3000, the
    // headquarters 4000, all on one side of it.
    const P objective(20000, 20000);
    // The two thirds are rounded up to whole units. Two units count both, (1000 + 4000) / 2 =
    // 2500; three count the nearest two, (1000 + 2000) / 2 = 1500; four count three, (1000 + 2000
    // + 3000) / 3 = 2000. So the headquarters at 4000 only weighs in the case of two.
    const struct {
        int units;
        int32_t average;
    } cases[] = {{1, 1000}, {2, 2500}, {3, 1500}, {4, 2000}};
    for (const auto& c : cases) {
        DivisionWorld d(PlanningWorld::Ground::kGenerated, objective);
        ScenRealForce* hq = d.w.battalions[0];
        hq->SetLocation(objective + P(4000, 0));
        for (int i = 0; i < 3; ++i)
            d.Companies()[size_t(i)]->SetLocation(objective + P(1000 * (i + 1), 0));
        std::vector<ScenRealForce*> members{hq};
        if (c.units == 1)
            members = {d.Companies()[0]};
        // Adds one company fewer than the case has units, nearest first, since the headquarters is
        // already a member.
        for (int i = 0; c.units > 1 && i + 1 < c.units; ++i)
            members.push_back(d.Companies()[size_t(i)]);
        // A headquarters alone counts no line unit: the one-unit case is a company.
        ScenForceGroup* attack = c.units == 1 ? d.w.GroupOf(d.Companies()[0]) : d.w.GroupOf(hq);
        // The headquarters' group brings all its companies along, so those the case does not want
        // are taken out again.
        for (ScenRealForce* company : d.Companies())
            if (std::find(members.begin(), members.end(), company) == members.end())
                attack->RemoveForce(company);
        ScenForceGroup leftOut;
        const Screened s = Screen(d, *attack, leftOut);
        EXPECT_EQ(s.average, c.average) << c.units << " units";
    }
}

TEST(AttackDivision, AUnitExactlyAtTheReachStaysAndTheRootOutOfReachOnlyRaisesTheFlag)
{
    // A battalion's gathering hour takes a foot unit 2 km, so the reach from
    // an objective its nearest units stand on is the least of 3000 m.
    const P objective(20000, 20000);
    // The limit itself is within reach: 3000 stays and 3001 goes. Leaving a company out this way
    // is no refusal, so the result is 0 for both.
    for (const int32_t offset : {3000, 3001}) {
        DivisionWorld d(PlanningWorld::Ground::kGenerated, objective);
        d.w.battalions[0]->SetLocation(objective);
        d.Companies()[0]->SetLocation(objective);
        d.Companies()[1]->SetLocation(objective);
        d.Companies()[2]->SetLocation(objective + P(offset, 0));
        ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
        ScenForceGroup leftOut;
        const Screened s = Screen(d, *attack, leftOut);
        EXPECT_EQ(s.result, 0);
        EXPECT_EQ(attack->Contains(d.Companies()[2]), offset == 3000) << offset;
        EXPECT_FALSE(s.rootOut);
    }
    DivisionWorld d(PlanningWorld::Ground::kGenerated, objective);
    // Now only the root is a metre too far. It is reported through the flag and keeps its place,
    // since the group needs it as its root.
    d.w.battalions[0]->SetLocation(objective + P(0, 3001));
    for (ScenRealForce* company : d.Companies())
        company->SetLocation(objective);
    ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
    ScenForceGroup leftOut;
    const Screened s = Screen(d, *attack, leftOut);
    EXPECT_EQ(s.result, 0);
    EXPECT_TRUE(s.rootOut);
    EXPECT_EQ(attack->GetRootForce(), d.w.battalions[0]);
    // No root force here means that nothing was left out.
    EXPECT_FALSE(leftOut.HasRootForce());
}

// The group's only line unit stays in the attack however far it stands;
// beside a second line unit it is left out when out of reach.
TEST(AttackDivision, TheLastLineUnitStaysOutOfReachButNotBesideAnother)
{
    const P objective(20000, 20000);
    // The far company is placed alike both times; only the presence of near, a second line unit,
    // differs.
    for (bool second : {false, true}) {
        DivisionWorld d(PlanningWorld::Ground::kGenerated, objective);
        ScenRealForce* hq = d.w.battalions[0];
        ScenRealForce* far = d.Companies()[2];
        ScenRealForce* near = d.Companies()[1];
        // The headquarters and two units that are not line units stand by
        // the objective; the far company 6 km off, twice the least reach.
        hq->SetLocation(objective + P(500, 0));
        d.w.battery->SetLocation(objective + P(600, 0));
        d.w.engineers->SetLocation(objective + P(700, 0));
        near->SetLocation(objective + P(400, 0));
        far->SetLocation(objective + P(6000, 0));
        ScenForceGroup* attack = second ? d.w.GroupOf({hq, near, far, d.w.battery, d.w.engineers})
                                        : d.w.GroupOf({hq, far, d.w.battery, d.w.engineers});
        // Makes sure the group holds just the units listed. Were near brought along by its
        // headquarters, the case of a single line unit would not be tested.
        ASSERT_EQ(attack->Contains(near), second);
        ScenForceGroup leftOut;
        const Screened s = Screen(d, *attack, leftOut);
        EXPECT_EQ(s.result, 0) << second;
        EXPECT_EQ(attack->Contains(far), !second) << second;
        EXPECT_EQ(leftOut.Contains(far), second) << second;
        // The battery does not count as a line unit, but it is not left out for that.
        EXPECT_TRUE(attack->Contains(d.w.battery)) << second;
    }
}

TEST(AttackDivision, ArtilleryThatCannotReachFromTheReferenceJoinsTheAttack)
{
    // Two thirds of 12000 reach 6000 m away; two thirds of 8000 do not.
    DivisionWorld d(PlanningWorld::Ground::kGenerated, P(20000, 20000));
    ScenForceGroup* fire = d.w.GroupOf({d.w.brigade, d.w.battery, d.w.mediumBattery});
    ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
    // The reference is 6000 m from the objective. The battery's two thirds make 8000, enough to
    // stay with the fire group; the medium battery's make about 5333, so it has to go forward with
    // the attack.
    PlanAttack::MoveShortRangeArtillery(*fire, *attack, P(14000, 20000), P(20000, 20000));
    EXPECT_TRUE(fire->Contains(d.w.battery));
    EXPECT_FALSE(fire->Contains(d.w.mediumBattery));
    EXPECT_TRUE(attack->Contains(d.w.mediumBattery));

    ScenForceGroup* same = d.w.GroupOf({d.w.brigade, d.w.battery, d.w.mediumBattery});
    // With the reference on the objective the distance is 0, so the medium battery now stays too.
    PlanAttack::MoveShortRangeArtillery(*same, *attack, P(20000, 20000), P(20000, 20000));
    EXPECT_TRUE(same->Contains(d.w.mediumBattery));
}

// A gun with no bombard range at all reaches nowhere from afar: it joins the
// attack whenever the reference point is not the objective itself, however
// near.
TEST(AttackDivision, ArtilleryWithNoBombardRangeJoinsTheAttackFromAnyOtherPoint)
{
    DivisionWorld d(PlanningWorld::Ground::kGenerated, P(20000, 20000));
    d.w.estab.alliedAntiTank->SetCombatClass(2);
    ScenRealForce* guns = d.w.Unit(d.w.estab.alliedAntiTank, d.w.brigade, P(18000, 20000));
    ScenForceGroup one;
    one.SetRootForce(guns);
    // The cases below rest on this range being 0, so it is checked before they run.
    ASSERT_EQ(one.GetValues(true)->averageBombardRange, 0);
    // Two thirds of 0 is still 0, which covers a distance of 0 but not one of a single metre;
    // hence the point at 20001.
    const struct {
        P reference;
        bool joins;
    } cases[] = {{P(20001, 20000), true}, {P(14000, 20000), true}, {P(20000, 20000), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reference.GetX());
        // Both groups are made afresh for each case because the call moves units between them.
        ScenForceGroup* fire = d.w.GroupOf({d.w.brigade, d.w.battery, guns});
        ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
        PlanAttack::MoveShortRangeArtillery(*fire, *attack, c.reference, P(20000, 20000));
        EXPECT_EQ(attack->Contains(guns), c.joins);
        EXPECT_EQ(fire->Contains(guns), !c.joins);
        // Two thirds of 12000 reach the objective from every one of them.
        EXPECT_TRUE(fire->Contains(d.w.battery));
    }
}

// Finds how many draws a call made by looking for the next value in the sequence replayed from the
// same seed. After two draws the next value is the third, met at n = 2. The generator ends up
// reseeded and moved on, so later steps must not count on its state.
int DivisionDrawsSince(int seed)
{
    const CPodFloat next = ZRRandom::Draw();
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 400; ++n)
        if (ZRRandom::Draw() == next)
            return n;
    return -1;
}

TEST(AttackDivision, ALeftOutLineUnitBeyondTheObjectiveAttacksAloneAndANeighbourJoinsIt)
{
    DivisionWorld d(PlanningWorld::Ground::kSample, place::kObjective);
    ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
    // Both units come from the second battalion, so they are not in the attack group. They stand
    // 300 m past the objective and 500 m from each other.
    ScenRealForce* first = d.w.companies[1][0];
    ScenRealForce* second = d.w.companies[1][1];
    first->SetLocation(place::kObjective + P(300, 0));
    second->SetLocation(place::kObjective + P(300, 500));
    // A seed whose draw after the initiative rating's own lets the first attack.
    int seed = 1;
    for (; seed < 200; ++seed) {
        ZRRandom::SetSeed(seed);
        // The rating draws from the generator itself, so it is worked out in its own statement:
        // inside the comparison, C++ would not fix which of the two draws came first.
        const CPodFloat rating =
            GetForceGroupPerformanceRating(*d.mission->GetForce(), *d.mission->GetForceGroupValues());
        if (rating >= ZRRandom::Draw())
            break;
    }
    // Running out of seeds would leave one that does not let the unit attack, and the checks below
    // would fail for the wrong reason.
    ASSERT_LT(seed, 200);
    ScenForceGroup one;
    one.SetRootForce(second);
    ScenForceGroup both;
    // The first unit is the root and the second is merged in, so the first is expected to lead the
    // independent attack and the second to join it.
    both.SetRootForce(first);
    both.AddGroup(one);
    // Back to the start of the chosen seed, so the call meets the same two draws the search tried.
    ZRRandom::SetSeed(seed);
    PlanAttack::DisposeLeftOutUnits(d.plan, both, *attack, nullptr, nullptr, 1000);
    // The rating's draw and the first unit's; the joiner draws nothing.
    EXPECT_EQ(DivisionDrawsSince(seed), 2);
    ScenTask* independent = d.plan->FindPlanTask(kPlanTaskIndependentAttack, false);
    ASSERT_NE(independent, nullptr);
    // The independent attack is a probe by task type; only its plan task type marks it as an
    // attack.
    EXPECT_EQ(independent->GetType(), kTaskProbe);
    EXPECT_EQ(independent->GetLocation(), place::kObjective);
    EXPECT_EQ(independent->GetForce(), first);
    EXPECT_TRUE(independent->GetForceGroup()->Contains(second));
    // The joiner belongs to the first unit's task, so no unit remains to be given a defence.
    EXPECT_EQ(d.plan->FindPlanTask(kPlanTaskIndependentDefend, false), nullptr);
}

TEST(AttackDivision, ALeftOutUnitTooFarOrTiredDefendsWhereItStands)
{
    DivisionWorld d(PlanningWorld::Ground::kSample, place::kObjective);
    ScenForceGroup* attack = d.w.GroupOf(d.w.battalions[0]);
    ScenRealForce* tired = d.w.companies[1][0];
    // Tired units are kept from attacking alone, so this one must get a defence.
    tired->SetFatigue(CPodFloat(0.9));
    ScenForceGroup group;
    group.SetRootForce(tired);
    ZRRandom::SetSeed(7);
    PlanAttack::DisposeLeftOutUnits(d.plan, group, *attack, nullptr, nullptr, 1000);
    ScenTask* defend = d.plan->FindPlanTask(kPlanTaskIndependentDefend, false);
    ASSERT_NE(defend, nullptr);
    EXPECT_EQ(defend->GetType(), kTaskDefend);
    // It holds its own position, not the objective, until the mission ends.
    EXPECT_EQ(defend->GetLocation(), tired->GetLocation());
    EXPECT_EQ(defend->GetEndTime(), d.mission->GetEndTime());
    // A plan with no main force group passes as well; what matters is that the tired unit is not
    // in one.
    EXPECT_FALSE(d.plan->GetMainForceGroup() && d.plan->GetMainForceGroup()->Contains(tired));
}

} // namespace
