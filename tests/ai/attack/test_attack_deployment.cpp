// Spreading sub-attacks: the immediate attack's flank points and the
// coordinated attack's successive lines and waves abreast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// The default objective, for generated ground; the bridge test passes the sample ground's own
// objective instead.
constexpr P kObjective{20000, 20000};

// A brigade's attack mission of 600 minutes, with sub-attacks added on demand. The constructor
// reads w to fill plan and mission, so w has to be built first, and the two pointers are of use
// only while the struct lives.
struct DeployWorld {
    explicit DeployWorld(PlanningWorld::Ground ground = PlanningWorld::Ground::kGenerated, P objective = kObjective)
        : w(ground)
    {
        ScenRealForce* brigade = w.brigade;
        // A second operation plan is not added where the world already gave the brigade one.
        ScenOpPlan* opPlan = brigade->GetOpPlan() ? brigade->GetOpPlan() : scentest::AddOpPlan(w.Db(), brigade);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.location = objective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
    }
    // Sub-attacks of the companies of the first battalion, then of the second.
    std::vector<ScenTask*> Attacks(int n)
    {
        std::vector<ScenTask*> tasks;
        const uint32_t now = w.Now().GetMinutes();
        for (int i = 0; i < n; ++i) {
            // Three companies to a battalion: i = 4 gives 4 / 3 = 1 and 4 % 3 = 1, the second
            // company of the second battalion. An n beyond three times the number of battalions
            // would index past the end.
            ScenRealForce* unit = w.companies[size_t(i / 3)][size_t(i % 3)];
            ScenTask* task = scentest::AddPlanTask(*plan, kTaskAttack, kPlanTaskAttack, now, now + 300,
                                                   scentest::AddForceGroupOf(w.Db(), {unit}));
            // Each task starts on the objective at priority 1.0, so a different place or priority
            // afterwards is the deployment's doing.
            task->SetLocation(mission->GetLocation());
            task->SetPriority(CPodFloat(1.0));
            tasks.push_back(task);
        }
        return tasks;
    }
    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

// Tells how many draws were made since the generator was seeded with seed. It draws one value
// more, seeds again and replays until that value turns up: after three draws the extra one is the
// fourth, found at n = 3. The generator is left moved on, so call it once the code under test has
// finished; -1 means no match within 400 draws.
int DrawsSince(int seed)
{
    const CPodFloat next = ZRRandom::Draw();
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 400; ++n)
        if (ZRRandom::Draw() == next)
            return n;
    return -1;
}

// The offset at an angle in radians and a distance, to be added to the objective.
P Polar(CPodFloat angle, int32_t distance) { return P(ZRPolarCoord<int32_t>(angle, distance)); }

TEST(SubAttackDeployment, OneImmediateAttackKeepsTheObjectiveWithoutABonus)
{
    DeployWorld d;
    // Standing 5 km west gives the attack a direction; a force on the objective itself is spread
    // by enemy strength instead, as a later test shows.
    d.w.brigade->SetLocation(kObjective + P(-5000, 0));
    std::vector<ScenTask*> tasks = d.Attacks(1);
    // Seeded after the world is built, so that draws made while building it are not counted.
    ZRRandom::SetSeed(3);
    PlanAttack::SpreadImmediateAttacks(d.plan, tasks);
    EXPECT_EQ(tasks[0]->GetLocation(), kObjective);
    EXPECT_EQ(tasks[0]->GetPriority(), CPodFloat(1.0));
    // One draw for each of the three flank points' places.
    EXPECT_EQ(DrawsSince(3), 3);
}

TEST(SubAttackDeployment, FiveImmediateAttacksGoForTheObjectiveAndTheShuffledFlankPoints)
{
    DeployWorld d;
    d.w.brigade->SetLocation(kObjective + P(-5000, 0));
    d.mission->SetFrontage(1200);
    std::vector<ScenTask*> tasks = d.Attacks(5);
    ZRRandom::SetSeed(9);
    PlanAttack::SpreadImmediateAttacks(d.plan, tasks);
    // Three draws as with a single attack: the number follows the flank points, not the attacks.
    EXPECT_EQ(DrawsSince(9), 3);
    EXPECT_EQ(tasks[0]->GetLocation(), kObjective);
    // The main attack gains 0.1 four times over, from 1.0 to 1.4, while each flank attack loses
    // 0.1 once.
    EXPECT_EQ(tasks[0]->GetPriority(), CPodFloat(1.0) + CPodFloat(0.1) * 4);
    // Spacing 1200 / 4 = 300 beside and beyond the objective, seen from the west.
    const CPodFloat j = (kObjective + P(-5000, 0)).AngleTo(kObjective);
    std::vector<P> flanks{kObjective + Polar(j + DegreesToRadians(90), 300),
                          kObjective + Polar(j - DegreesToRadians(90), 300), kObjective + Polar(j, 300)};
    // The draws decide which task gets which flank point, so the places are gathered first and
    // each expected point is then looked for among them.
    std::vector<P> got;
    for (int k = 1; k <= 3; ++k) {
        got.push_back(tasks[size_t(k)]->GetLocation());
        EXPECT_EQ(tasks[size_t(k)]->GetPriority(), CPodFloat(1.0) - CPodFloat(0.1));
    }
    for (const P& f : flanks)
        EXPECT_NE(std::find(got.begin(), got.end(), f), got.end()) << f.GetX() << "," << f.GetY();
    // With three flank points taken, the fifth attack falls back on the objective and keeps its
    // plain priority, with neither gain nor loss.
    EXPECT_EQ(tasks[4]->GetLocation(), kObjective);
    EXPECT_EQ(tasks[4]->GetPriority(), CPodFloat(1.0));
}

TEST(SubAttackDeployment, TheSpacingNeverFallsBelow300AndTwoAttacksDivideByTwo)
{
    // Two attacks divide the frontage by two: 100 / 2 = 50 is raised to 300, while 1000 / 2 = 500
    // stands.
    const struct {
        int frontage;
        int32_t spacing;
    } cases[] = {{100, 300}, {1000, 500}};
    for (const auto& c : cases) {
        DeployWorld d;
        d.w.brigade->SetLocation(kObjective + P(-5000, 0));
        d.mission->SetFrontage(c.frontage);
        std::vector<ScenTask*> tasks = d.Attacks(2);
        ZRRandom::SetSeed(4);
        PlanAttack::SpreadImmediateAttacks(d.plan, tasks);
        // Whichever flank point the shuffle gives the second task, its distance from the objective
        // is the spacing, so the seed does not matter here.
        EXPECT_EQ(tasks[1]->GetLocation().DistanceTo(kObjective), c.spacing) << c.frontage;
    }
}

TEST(SubAttackDeployment, AForceOnTheObjectiveGoesForTheStrongestEnemyCellsNearIt)
{
    DeployWorld d;
    d.w.brigade->SetLocation(kObjective);
    ScenSideIntel* intel = d.w.allies->GetIntel();
    // The places are turned into grid cells because the tasks are sent to cell centres, not to the
    // exact points where strength was entered.
    const GridLoc strong(kObjective + P(300, 0));
    const GridLoc weak(kObjective + P(0, -300));
    intel->GetLayer(ScenSideIntel::kEnemyStrength)[intel->GetCellIndex(weak)] = 10;
    intel->GetLayer(ScenSideIntel::kEnemyStrength)[intel->GetCellIndex(strong)] = 50;
    std::vector<ScenTask*> tasks = d.Attacks(4);
    ZRRandom::SetSeed(6);
    PlanAttack::SpreadImmediateAttacks(d.plan, tasks);
    // Only the second cell is a flank point, so one draw.
    EXPECT_EQ(DrawsSince(6), 1);
    EXPECT_EQ(tasks[0]->GetLocation(), strong.GetCentre());
    EXPECT_EQ(tasks[1]->GetLocation(), weak.GetCentre());
    // Both cells are used up after two tasks, so the third and fourth go back to the strongest,
    // which stands in for the objective.
    EXPECT_EQ(tasks[2]->GetLocation(), strong.GetCentre());
    EXPECT_EQ(tasks[3]->GetLocation(), strong.GetCentre());
}

TEST(SubAttackDeployment, TheFormationTypeAndTheHastyFlagChooseTheLayout)
{
    const P fup = kObjective + P(-3000, 0);
    // Formation 3 with five attacks goes in successive lines, formation 2 with two goes abreast,
    // and formation 3 with two goes abreast when hasty.
    const struct {
        int formation;
        int count;
        bool hasty;
        bool lines;
    } cases[] = {{3, 5, false, true}, {2, 2, false, false}, {3, 2, true, false}};
    for (const auto& c : cases) {
        DeployWorld d;
        d.mission->SetFormationType(c.formation);
        d.mission->SetFrontage(0);
        std::vector<ScenTask*> tasks = d.Attacks(c.count);
        // Cleared so that a width found later must have been written by the deployment.
        for (ScenTask* task : tasks)
            task->SetFrontage(0);
        PlanAttack::DeploySubAttacks(d.plan, fup, tasks, c.hasty);
        // Successive lines set no frontage; abreast gives every task its width.
        bool anyWidth = false;
        for (ScenTask* task : tasks)
            anyWidth = anyWidth || task->GetFrontage() != 0;
        EXPECT_EQ(anyWidth, !c.lines) << c.formation << " " << c.count << " " << c.hasty;
        if (c.lines) {
            // The forming-up point lies to the west, so beyond means a larger x. One line of the
            // five stays short of that, which leaves four beyond the objective.
            int beyond = 0;
            for (ScenTask* task : tasks)
                beyond += task->GetLocation().GetX() > kObjective.GetX() ? 1 : 0;
            EXPECT_EQ(beyond, c.count - 1);
        }
    }
}

TEST(SubAttackDeployment, FourAbreastMakeAWaveOfThreeAndOneCentredBehind)
{
    DeployWorld d;
    d.mission->SetFormationType(2);
    d.mission->SetFrontage(1000);
    const P fup = kObjective + P(-3000, 0);
    std::vector<ScenTask*> tasks = d.Attacks(4);
    PlanAttack::DeploySubAttacks(d.plan, fup, tasks, false);
    // The widths have to add up to the whole frontage, with no metre lost when 1000 is divided by
    // three.
    int32_t sum = 0;
    for (int k = 0; k < 3; ++k)
        sum += tasks[size_t(k)]->GetFrontage();
    EXPECT_EQ(sum, 1000);
    // Equal companies: 333, 333 and the rest.
    EXPECT_EQ(tasks[0]->GetFrontage(), tasks[1]->GetFrontage());
    EXPECT_EQ(tasks[2]->GetFrontage(), 1000 - 2 * tasks[0]->GetFrontage());
    // Alone in its wave, the fourth task gets the full frontage rather than a third.
    EXPECT_EQ(tasks[3]->GetFrontage(), 1000);
    // The fourth stands on the axis (polar offsets round down by a metre),
    // beyond the objective and behind the FUP.
    EXPECT_NEAR(tasks[3]->GetLocation().GetY(), kObjective.GetY(), 1);
    EXPECT_GT(tasks[3]->GetLocation().GetX(), kObjective.GetX());
    EXPECT_NEAR(tasks[3]->GetFUPPoint().GetY(), fup.GetY(), 1);
    EXPECT_LT(tasks[3]->GetFUPPoint().GetX(), fup.GetX());
    // The first wave spreads across the axis.
    EXPECT_NEAR(tasks[0]->GetLocation().GetX(), kObjective.GetX(), 1);
    // The first task keeps the middle, so only the second and third must be off the axis.
    EXPECT_NE(tasks[1]->GetLocation().GetY(), kObjective.GetY());
    EXPECT_NE(tasks[2]->GetLocation().GetY(), kObjective.GetY());
}

// Natural widths that already fill the ordered frontage are kept as they are,
// and the wave is laid out from one edge: the second task, the first in the
// middle, the third. With about 400, 300 and 300 in 1000 m the first stands on
// the axis and the others about 350 m to either side of it.
TEST(SubAttackDeployment, WidthsThatFillTheFrontageAreKeptAndTheFirstTaskStandsInTheMiddle)
{
    DeployWorld d;
    d.mission->SetFormationType(2);
    d.mission->SetFrontage(1000);
    const EstabFormationEffects* line = ScenScenario::Get()->GetFormationEffects(2);
    ASSERT_NE(line, nullptr);
    // The widths are at full spacing unless the mission's own line would be
    // wider than its frontage.
    const ForceGroupValues* missionValues = d.mission->GetForceGroupValues();
    ASSERT_NE(missionValues, nullptr);
    // The test makes the same choice of spacing as the deployment, from 0.67 of the mission's men;
    // a table built at the other spacing would give widths the companies do not take.
    const bool full = line->GetFrontage(CPodFloatToInt(CPodFloat(0.67) * missionValues->personnel), true) <= 1000;
    // Not every width is some number of men's: the nearest to 400, 300 and
    // 300 that fill 1000 m.
    std::map<int32_t, int> menFor;
    // Counting down lets a smaller number of men overwrite a larger one of the same width, so each
    // width keeps the fewest men that give it.
    for (int men = 5000; men >= 1; --men)
        menFor[line->GetFrontage(men, full)] = men;
    int32_t narrow = 0;
    // Searches outward from 300, the smaller width first. A width n serves only if 1000 - 2n can
    // be had too: 299 needs 402. The test on narrow ends the search at the first pair.
    for (int32_t step = 0; step <= 50 && narrow == 0; ++step)
        for (const int32_t n : {300 - step, 300 + step})
            if (narrow == 0 && menFor.count(n) && menFor.count(1000 - 2 * n))
                narrow = n;
    ASSERT_GT(narrow, 0);
    const int32_t wide = 1000 - 2 * narrow;
    // Set before the sub-attacks are made, so their force groups are formed from companies already
    // at these strengths. Attacks(3) takes the same three companies in the same order, which makes
    // the first task the wide one.
    d.w.companies[0][0]->SetPersonnel(menFor[wide]);
    d.w.companies[0][1]->SetPersonnel(menFor[narrow]);
    d.w.companies[0][2]->SetPersonnel(menFor[narrow]);
    std::vector<ScenTask*> tasks = d.Attacks(3);
    const P fup = kObjective + P(-3000, 0);
    ZRRandom::SetSeed(2);
    // Called directly, so the choice between lines and abreast plays no part.
    PlanAttack::DeployAbreast(d.plan, fup, tasks);
    EXPECT_EQ(tasks[0]->GetFrontage(), wide);
    EXPECT_EQ(tasks[1]->GetFrontage(), narrow);
    EXPECT_EQ(tasks[2]->GetFrontage(), narrow);
    // From the west the axis runs east: the sides are north and south of it.
    EXPECT_NEAR(tasks[0]->GetLocation().GetX(), kObjective.GetX(), 1);
    EXPECT_NEAR(tasks[0]->GetLocation().GetY(), kObjective.GetY(), 1);
    for (ScenTask* side : {tasks[1], tasks[2]}) {
        EXPECT_NEAR(side->GetLocation().GetX(), kObjective.GetX(), 1);
        // An outer task's centre lies half its own width in from the edge of the frontage: with
        // 300 that is 500 - 150 = 350 from the axis.
        EXPECT_NEAR(std::abs(side->GetLocation().GetY() - kObjective.GetY()), 500 - narrow / 2, 1);
    }
    // A negative product means the two tasks stand on opposite sides of the axis.
    EXPECT_LT((tasks[1]->GetLocation().GetY() - kObjective.GetY()) * (tasks[2]->GetLocation().GetY() - kObjective.GetY()),
              0);
}

TEST(SubAttackDeployment, AFormingUpPointOnABridgeIsLeftForTrackedAndFootWaves)
{
    DeployWorld d(PlanningWorld::Ground::kSample, place::kObjective);
    d.mission->SetFormationType(2);
    MapTerrainTable* terrain = ScenScenario::Get()->GetTerrainTable();
    P bridge = P::Null();
    // Walks along y = 1550 in steps of 50 m and stops at the first bridge or ferry cell; a null
    // point still held afterwards means none was found, and the test cannot go on.
    for (int x = 1300; x <= 1700 && bridge == P::Null(); x += 50)
        if (terrain->IsBridgeOrFerry(P(x, 1550)))
            bridge = P(x, 1550);
    ASSERT_NE(bridge, P::Null());
    ScenRealForce* tanks = d.w.Unit(d.w.estab.alliedArmour, d.w.battalions[0], place::kFirstBattalion);
    std::vector<ScenTask*> tasks = d.Attacks(1);
    const uint32_t now = d.w.Now().GetMinutes();
    // Added by hand because Attacks only takes companies. The one call then has to move both a
    // foot unit's and a tank unit's forming-up point off the bridge.
    tasks.push_back(scentest::AddPlanTask(*d.plan, kTaskAttack, kPlanTaskAttack, now, now + 300,
                                          scentest::AddForceGroupOf(d.w.Db(), {tanks})));
    ZRRandom::SetSeed(2);
    PlanAttack::DeployAbreast(d.plan, bridge, tasks);
    for (ScenTask* task : tasks)
        EXPECT_FALSE(terrain->IsBridgeOrFerry(task->GetFUPPoint()))
            << task->GetFUPPoint().GetX() << "," << task->GetFUPPoint().GetY();
}

} // namespace
