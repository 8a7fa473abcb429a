// The questions the planner asks of a force group, over the planning world's
// brigade on the sample terrain: sums, searches, collections, the group
// orderings and the artillery that answers a call for fire.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;
using Units = std::vector<CPodPtr<ScenRealForce>>;

// Unwraps the smart pointers and keeps the order, so a comparison with a literal list of units
// checks the order of collection as well as the content.
std::vector<ScenRealForce*> Raw(const Units& units)
{
    std::vector<ScenRealForce*> raw;
    for (const CPodPtr<ScenRealForce>& unit : units)
        raw.push_back(unit.Get());
    return raw;
}

// Every test gets a newly built world, so a blown bridge, a changed status or a rewritten date in
// one test does not reach the next.
class ForceGroupQueryTest : public ::testing::Test {
protected:
    ScenForceGroup& Brigade() { return *w.GroupOf(w.brigade); }
    ScenForceGroup& FirstBattalion() { return *w.GroupOf(w.battalions[0]); }

    // A unit that is not on the map, hung into the group.
    ScenRealForce* OffMap(ScenForceGroup& group, EstabForce* type, const P& at)
    {
        // The superior is the brigade whichever group is passed in. The status takes the unit off
        // the map, and the one-unit group built below is what puts it into the caller's group, so
        // a query walking that group meets it.
        ScenRealForce* unit = w.Unit(type, w.brigade, at);
        unit->SetStatus(ScenBaseForce::kStatusReinforcement);
        ScenForceGroup single;
        single.SetRootForce(unit);
        group.AddGroup(single);
        return unit;
    }

    PlanningWorld w;
};

TEST_F(ForceGroupQueryTest, ClosestUnit)
{
    ScenForceGroup& brigade = Brigade();
    // The battalion, two companies and nothing else stand 100 from the point:
    // the first visited wins.
    EXPECT_EQ(GetClosestUnit(brigade, 150, P(900, 900), false), w.battalions[0]);
    // With the battalion left out of the group, the tie at 100 falls to the first of the two
    // companies.
    EXPECT_EQ(GetClosestUnit(*w.GroupOf({w.companies[0][0], w.companies[0][1]}), 150, P(900, 900), false),
              w.companies[0][0]);
    // The nearest units stand 100 away, so a range of 99 finds none and the answer is null.
    EXPECT_EQ(GetClosestUnit(brigade, 99, P(900, 900), false), nullptr);
    // Headquarters only: the brigade's own, 600 away, beats the companies.
    EXPECT_EQ(GetClosestUnit(brigade, 5000, P(1000, 950), true), w.battalions[0]);
    EXPECT_EQ(GetClosestUnit(brigade, 5000, place::kBase, true), w.brigade);
    // Nothing at 99999 or beyond, whatever the range.
    ScenForceGroup alone;
    alone.SetRootForce(w.brigade);
    const P at = w.brigade->GetLocation();
    // Steps outwards until the measured distance is no longer below 99999, which avoids assuming
    // how DistanceTo rounds. The offset dx is then the first one at the limit and dx - 1 the last
    // one below it, so the two checks after the loop pin the limit from both sides. The range of
    // 200000 lies well beyond both and cannot be what rejects the unit.
    int32_t dx = 99990;
    while (at.DistanceTo(at + P(dx, 0)) < 99999)
        ++dx;
    EXPECT_EQ(GetClosestUnit(alone, 200000, at + P(dx, 0), false), nullptr);
    EXPECT_EQ(GetClosestUnit(alone, 200000, at + P(dx - 1, 0), false), w.brigade);
    // The steps below the root are counted, not the tiers: brigade to battalion to company makes
    // 2.
    EXPECT_EQ(GetLevels(brigade), 2);
}

TEST_F(ForceGroupQueryTest, SeniorBaseUnderTheRootFirst)
{
    EXPECT_EQ(GetSeniorBaseSubForce(FirstBattalion()), nullptr);
    EXPECT_EQ(GetSeniorBaseSubForce(Brigade()), w.base);
    // A base deeper down, under a headquarters of a higher echelon than the
    // brigade, is the senior base; the brigade's own still answers.
    ScenRealForce* division = w.Unit(w.estab.alliedDivisionHQ, w.brigade, P(700, 700));
    ScenRealForce* deeper = w.Unit(w.types.supplyBase, division, P(600, 700));
    // Guards the next check. Unless the deeper base outranks the brigade's own, getting the
    // brigade's own back would not show that a place directly under the root comes before
    // seniority.
    ASSERT_TRUE(deeper->IsSeniorTo(w.base));
    EXPECT_EQ(GetSeniorBaseSubForce(Brigade()), w.base);
    EXPECT_EQ(GetSeniorBaseSubForce(*w.GroupOf(division)), deeper);
}

TEST_F(ForceGroupQueryTest, BridgesAndTheEngineersAtWork)
{
    ScenForceGroup& brigade = Brigade();
    EXPECT_TRUE(HasBridges(brigade));
    EXPECT_FALSE(HasBridges(FirstBattalion()));
    // Bridging engineers are collected whether or not they are on the map, so this unit has to
    // turn up in the list behind the brigade's engineers.
    ScenRealForce* spare = OffMap(brigade, w.types.engineers, P(300, 300));
    spare->SetBridgeCount(1);
    Units bridging;
    GetBridgingEngUnits(brigade, bridging);
    EXPECT_EQ(Raw(bridging), (std::vector<ScenRealForce*>{w.engineers, spare}));

    const P site(1300, 1550);
    EXPECT_EQ(GetConstructionEngValueWithinRangeOfLoc(brigade, 500, site), CPodFloat());
    EXPECT_EQ(GetFirstUnusedBridgeUnitWithinRange(brigade, 500, site), w.engineers);
    // Stricter than the query above, which already names the engineers while they stand idle. This
    // one turns true once they are at work on the site, as the same call after StartBridging
    // shows.
    EXPECT_FALSE(HasUnusedBridgeUnitWithinRange(brigade, 500, site));

    // Puts the engineers to work at the site. The checks below then take away one condition at a
    // time (rout state, deployment, task type) and restore the first two before moving on, so each
    // zero has a single cause.
    w.StartBridging(w.engineers, site);
    const CPodFloat full = GetConstructionEngValueWithinRangeOfLoc(brigade, 500, site);
    // The value is 40 scaled by the unit's average condition; at a condition of 0.5 it would be
    // 20. The result is kept as the yardstick for the later checks.
    EXPECT_EQ(full, CPodFloat(40) * w.engineers->GetAverageCondition());
    EXPECT_EQ(GetPrimeUnprimeEngValueWithinRangeOfLoc(brigade, 500, site), full);
    EXPECT_TRUE(HasUnusedBridgeUnitWithinRange(brigade, 500, site));
    ScenForceGroup building;
    GetConstructionEngUnitsWithinRangeOfLoc(brigade, 500, site, building);
    EXPECT_EQ(building.GetRootForce(), w.engineers);
    EXPECT_EQ(building.GetNodeCount(), 1);
    // The engineers stand more than 100 but no more than 500 from the site, so the shorter range
    // loses them although they are still at work.
    EXPECT_EQ(GetConstructionEngValueWithinRangeOfLoc(brigade, 100, site), CPodFloat());

    // A routing engineer is not at work on the bridge at all, so the half it
    // would count never comes into play; halted, it works in full.
    for (int rout : {3, 5}) {
        w.engineers->SetRoutStatus(rout);
        EXPECT_EQ(GetConstructionEngValueWithinRangeOfLoc(brigade, 500, site), CPodFloat()) << rout;
        EXPECT_EQ(GetPrimeUnprimeEngValueWithinRangeOfLoc(brigade, 500, site), CPodFloat()) << rout;
    }
    w.engineers->SetRoutStatus(1);
    EXPECT_EQ(GetConstructionEngValueWithinRangeOfLoc(brigade, 500, site), full);
    w.engineers->SetRoutStatus(0);
    // Not deployed: not at work either.
    w.engineers->SetDeployment(1);
    EXPECT_EQ(GetConstructionEngValueWithinRangeOfLoc(brigade, 500, site), CPodFloat());
    // Deployed again, so that the task type changed next is the sole reason for the construction
    // value to drop to zero.
    w.engineers->SetDeployment(2);
    // At work but on another task: only the priming and unpriming counts it.
    w.engineers->GetCurrentTask()->SetType(kTaskDefend);
    EXPECT_EQ(GetConstructionEngValueWithinRangeOfLoc(brigade, 500, site), CPodFloat());
    EXPECT_EQ(GetPrimeUnprimeEngValueWithinRangeOfLoc(brigade, 500, site), full);
}

TEST_F(ForceGroupQueryTest, ReachAcrossTheRiver)
{
    ScenForceGroup& brigade = Brigade();
    EXPECT_EQ(GetFirstUnreachableUnit(brigade, place::kEastBank), nullptr);
    EXPECT_FALSE(MustRebuildBridge(brigade, place::kEastBank));
    w.BlowBridge();
    // The group is searched from its root, so the brigade itself is named here, even if units
    // below it are cut off as well.
    EXPECT_EQ(GetFirstUnreachableUnit(brigade, place::kEastBank), w.brigade);
    EXPECT_EQ(GetFirstUnreachableUnit(brigade, place::kWestBank), nullptr);
    EXPECT_TRUE(MustRebuildBridge(brigade, place::kEastBank));
    EXPECT_FALSE(MustRebuildBridge(brigade, place::kWestBank));
    // A destination in the river moves to the bank the unit can reach.
    EXPECT_FALSE(MustRebuildBridge(brigade, P(1450, 500)));
}

TEST_F(ForceGroupQueryTest, EngagedUnitsWithinTheirRadius)
{
    ScenForceGroup& brigade = Brigade();
    ScenRealForce* company = w.companies[0][0]; // soft: 1000
    const P at = company->GetLocation();
    // Nobody has fired or been fired at yet, so even the company's own place counts as quiet.
    EXPECT_FALSE(HasEngagedUnitWithinRange(brigade, at));
    // The window includes its end: a shot 15 minutes old still counts, one 16 minutes old does
    // not. The radius does too, with 1000 inside and 1001 outside.
    company->SetDate(ScenRealForce::kLastFired, w.Now() - ZRDuration(15));
    EXPECT_TRUE(HasEngagedUnitWithinRange(brigade, at + P(0, -1000)));
    EXPECT_FALSE(HasEngagedUnitWithinRange(brigade, at + P(0, -1001)));
    company->SetDate(ScenRealForce::kLastFired, w.Now() - ZRDuration(16));
    EXPECT_FALSE(HasEngagedUnitWithinRange(brigade, at));
    // A mixed target shot at just now counts out to 3000.
    w.battery->SetDate(ScenRealForce::kLastAPerFireReceived, w.Now());
    // The company's last shot is 16 minutes old by now, so the battery alone can give this answer.
    // Fire received marks a unit as engaged just as its own fire does.
    EXPECT_TRUE(HasEngagedUnitWithinRange(brigade, w.battery->GetLocation() + P(3000, 0)));
    EXPECT_FALSE(HasEngagedUnitWithinRange(brigade, w.battery->GetLocation() + P(3001, 0)));
    // The fire date is still fresh, so the change to false comes from the status: a unit off the
    // map is not counted as engaged.
    w.battery->SetStatus(ScenBaseForce::kStatusReinforcement);
    EXPECT_FALSE(HasEngagedUnitWithinRange(brigade, w.battery->GetLocation()));
}

TEST_F(ForceGroupQueryTest, CollectionsByCategoryAndPlace)
{
    ScenForceGroup& brigade = Brigade();
    // These engineers are off the map and must be missing from the line support below, whereas the
    // bridging collection takes such a unit.
    OffMap(brigade, w.types.engineers, P(300, 300));
    Units lineSupport;
    GetLineSupportUnits(brigade, lineSupport);
    EXPECT_EQ(Raw(lineSupport), (std::vector<ScenRealForce*>{w.engineers}));
    Units support;
    GetSupportUnits(brigade, support);
    EXPECT_EQ(Raw(support), (std::vector<ScenRealForce*>{w.battery, w.mediumBattery}));

    const std::vector<ScenRealForce*>& companies = w.companies[0];
    // Two different deployments, 3 and 5, both count as dug in. The third company keeps the
    // deployment it was built with and stays out, as does the battalion's headquarters, which
    // leaves two nodes.
    companies[0]->SetDeployment(3);
    companies[1]->SetDeployment(5);
    ScenForceGroup dugIn;
    GetDugInDefenders(brigade, dugIn, place::kFirstBattalion, 500);
    EXPECT_EQ(dugIn.GetNodeCount(), 2);
    EXPECT_TRUE(dugIn.Contains(companies[0]) && dugIn.Contains(companies[1]));

    // 141 and 200 from the battalion: only the first two companies.
    ScenForceGroup near;
    // At 50 from the point and off the map, this company is still collected, since the range query
    // does not ask for status. It makes the fourth node beside the battalion and its two nearer
    // companies.
    ScenRealForce* arriving = OffMap(brigade, w.types.rifleCompany, place::kFirstBattalion + P(0, 50));
    GetUnitsWithinRangeOfLoc(brigade, 150, place::kFirstBattalion, near);
    EXPECT_EQ(near.GetNodeCount(), 4);
    EXPECT_EQ(near.GetRootForce(), w.battalions[0]);
    EXPECT_TRUE(near.Contains(arriving) && !near.Contains(companies[2]));

    // Moves the units of the collected group onto one point. The third company is not in that
    // group and has to stay where it was.
    SetFGLocation(near, P(2000, 2000));
    EXPECT_EQ(companies[0]->GetLocation(), P(2000, 2000));
    EXPECT_EQ(companies[2]->GetLocation(), place::kFirstBattalion + P(0, 200));
}

TEST_F(ForceGroupQueryTest, EnemyAssaultsNearTheGroup)
{
    ScenForceGroup& brigade = Brigade();
    ScenIntelEnemyForce* contact = w.enemyBattalion->GetIntelForce();
    ASSERT_NE(contact, nullptr);
    // The known location is what counts here: 50 east of the engineers, well inside the 200
    // allowed between a contact and a unit of the group.
    contact->SetKnownLocation(place::kEngineers + P(50, 0));
    // A null point with range 0 sets no limit on place, so the whole group is looked at. Nearness
    // alone is not enough, though: the contact must also appear to be assaulting, which the next
    // line sets.
    EXPECT_FALSE(IsEnemyAssaultingWithinRange(brigade, ZRPoint<int32_t>::Null(), 0, 200));
    contact->SetApparentTaskType(kTaskAssault);
    EXPECT_TRUE(IsEnemyAssaultingWithinRange(brigade, ZRPoint<int32_t>::Null(), 0, 200));
    // Range 300 leaves only a unit on the point itself; less, none at all.
    EXPECT_TRUE(IsEnemyAssaultingWithinRange(brigade, place::kEngineers, 300, 200));
    EXPECT_FALSE(IsEnemyAssaultingWithinRange(brigade, place::kEngineers + P(1, 0), 300, 200));
    EXPECT_FALSE(IsEnemyAssaultingWithinRange(brigade, place::kEngineers, 299, 200));
    // The range is shortened by 300 before units are measured against it: 800 leaves 500, which
    // takes in the engineers 400 away.
    EXPECT_TRUE(IsEnemyAssaultingWithinRange(brigade, place::kEngineers + P(0, 400), 800, 200));
    // A contact seen more than 10 minutes ago no longer counts.
    w.SetNow(w.Now() + ZRDuration(11));
    EXPECT_FALSE(IsEnemyAssaultingWithinRange(brigade, ZRPoint<int32_t>::Null(), 0, 200));
}

TEST_F(ForceGroupQueryTest, Culls)
{
    ScenForceGroup& brigade = Brigade();
    ScenForceGroup culled;
    brigade.CopyTo(culled);
    // Works on a copy, because the brigade's own group is needed intact for the comparisons below.
    // Culling against the very group it was copied from removes nothing.
    CullUnitsNotAssignedTo(brigade, culled);
    EXPECT_TRUE(culled.IsSameTree(brigade));

    ScenForceGroup& battalion = FirstBattalion();
    CullUnitsNotAssignedTo(battalion, culled);
    EXPECT_TRUE(culled.IsSameTree(battalion));

    // Filled afresh, since the cull before left just the battalion's tree in the copy.
    brigade.CopyTo(culled);
    CullUnitsAssignedTo(battalion, culled);
    // The four that go are the battalion's headquarters and its three companies.
    EXPECT_EQ(culled.GetNodeCount(), brigade.GetNodeCount() - 4);
    EXPECT_EQ(culled.GetRootForce(), w.brigade);
    EXPECT_FALSE(culled.SharesForceWith(battalion));
    CullUnitsAssignedTo(brigade, culled);
    // When the root itself is culled, the result is a group without a root force, which callers
    // have to test for before using it.
    EXPECT_FALSE(culled.HasRootForce());
}

TEST_F(ForceGroupQueryTest, FuelOfTheSupplyingDepots)
{
    // Men on foot use no fuel: nothing to average.
    ASSERT_EQ(w.types.rifleCompany->GetFuelQuantity(), CPodFloat());
    // With nothing to average, the level is 1 rather than 0, so a group that burns no fuel does
    // not look short of it.
    EXPECT_EQ(GetAveFuelLevelForSupplyingDepots(FirstBattalion()), CPodFloat(1));

    ScenForceGroup& batteries = *w.GroupOf({w.battery, w.mediumBattery});
    ScenDepot& depot = *w.base->GetDepot();
    // The depot holds 300 of the 600 it should, a level of 0.5. With one battery drawing on it the
    // average is (0.5 + 0) / 2 = 0.25; with both, the shared depot counts for each and the average
    // is 0.5.
    depot.GetRequiredStock().SetFuel(600);
    depot.GetDump().SetFuel(300);
    w.mediumBattery->SetSupplyBase(w.base);
    // Half full for the one, nothing for the battery without a base.
    EXPECT_EQ(GetAveFuelLevelForSupplyingDepots(batteries), CPodFloat(0.25));
    w.battery->SetSupplyBase(w.base);
    EXPECT_EQ(GetAveFuelLevelForSupplyingDepots(batteries), CPodFloat(0.5));
    // A depot that is to hold no fuel has a level of 0.
    depot.GetRequiredStock().SetFuel(0);
    // The dump still holds 300, but a required stock of 0 allows no ratio. The answer is 0, unlike
    // the 1 given to a group that uses no fuel.
    EXPECT_EQ(GetAveFuelLevelForSupplyingDepots(batteries), CPodFloat());
}

TEST_F(ForceGroupQueryTest, PreviousTasksOnceEach)
{
    ScenTask* first = w.battalionTasks[0];
    ScenTask* later = scentest::AddPlanTask(*w.mission, kTaskDefend, kPlanTaskMainDefend,
                                            w.Now().GetMinutes() + 300, w.Now().GetMinutes() + 600,
                                            w.GroupOf(w.battalions[0]));
    std::vector<CPodPtr<ScenTask>> tasks;
    // The task passed in marks the point to look back from and is not itself part of the result.
    GetPrevTasks(FirstBattalion(), *w.mission, later, tasks);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].Get(), first);
    // The list goes in still holding the first task and must come out with one entry, so a
    // repeated call does not list a task twice.
    GetPrevTasks(FirstBattalion(), *w.mission, first, tasks);
    EXPECT_EQ(tasks.size(), 1u);
}

TEST_F(ForceGroupQueryTest, GroupOrderings)
{
    using Groups = std::vector<CPodPtr<ScenForceGroup>>;
    const CPodPtr<ScenForceGroup> battalion(w.GroupOf(w.battalions[0]));
    const CPodPtr<ScenForceGroup> company(w.GroupOf(w.companies[1][0]));
    const CPodPtr<ScenForceGroup> brigade(w.GroupOf(w.brigade));
    const CPodPtr<ScenForceGroup> engineers(w.GroupOf(w.engineers));
    const CPodPtr<ScenForceGroup> medium(w.GroupOf(w.mediumBattery));
    const CPodPtr<ScenForceGroup> enemy(w.GroupOf(w.enemyArmour));

    // Starts in the reverse of the expected order, lowest echelon first, so the sort has to move
    // something to pass.
    Groups groups = {brigade, battalion, company};
    StableMergeSort(groups, CompareGroupsByEchelon{});
    EXPECT_EQ(groups, (Groups{company, battalion, brigade}));

    // The battalion's latest task in the plan puts it at the objective.
    groups = {battalion, medium};
    // Without a plan the groups are measured from where they stand, which puts the battalion
    // nearer. With the plan the battalion is measured from the objective, and the medium battery
    // overtakes it.
    StableMergeSort(groups, CompareGroupsByDistance{P(500, 1000), nullptr});
    EXPECT_EQ(groups, (Groups{battalion, medium}));
    StableMergeSort(groups, CompareGroupsByDistance{P(500, 1000), w.mission});
    EXPECT_EQ(groups, (Groups{medium, battalion}));
    EXPECT_EQ(GetGroupReferenceLocation(*battalion, w.mission), place::kObjective);

    const P eastOfTheRiver(1700, 1650);
    groups = {enemy, engineers};
    StableMergeSort(groups, CompareGroupsByConnectionAndDistance{
                                eastOfTheRiver, w.Root().GetMovementTable(1, 0), nullptr});
    EXPECT_EQ(groups, (Groups{engineers, enemy}));
    w.BlowBridge();
    // The list enters with the engineers in front because they are nearer. With the bridge gone
    // they have no way across, and the enemy, farther off but connected, must pass them:
    // connection is compared before distance.
    StableMergeSort(groups, CompareGroupsByConnectionAndDistance{
                                eastOfTheRiver, w.Root().GetMovementTable(1, 0), nullptr});
    EXPECT_EQ(groups, (Groups{enemy, engineers}));

    groups = {battalion, engineers, company};
    // The group handed to the comparator goes ahead even of the engineers, who carry bridges; the
    // battalion, which has none, comes last.
    StableMergeSort(groups, CompareGroupsByBridgesFirst{company.Get()});
    EXPECT_EQ(groups, (Groups{company, engineers, battalion}));
}

TEST_F(ForceGroupQueryTest, BombardingSubTreesAndHeadquarters)
{
    // An infantry headquarters and an artillery one, each over a battery.
    CPtr<EstabForce> artilleryHQ(new EstabForce());
    w.estabDb.Add(artilleryHQ);
    artilleryHQ->SetType(2);
    artilleryHQ->SetCombatClass(3);
    artilleryHQ->SetSize(5);
    artilleryHQ->SetPersonnel(30);
    artilleryHQ->SetCapabilitiesFromClass();
    ScenRealForce* infantryHQ = w.Unit(w.types.battalionHQ, w.brigade, P(300, 2500));
    w.Unit(w.estab.alliedSPArtillery, infantryHQ, P(300, 2600));
    ScenRealForce* regiment = w.Unit(artilleryHQ, w.brigade, P(500, 2500));
    ScenRealForce* regimentBattery = w.Unit(w.estab.alliedSPArtillery, regiment, P(500, 2600));
    // The regiment cannot bombard by itself, so finding it in the collected group shows that an
    // artillery headquarters is taken along with the battery under it.
    ASSERT_FALSE(regiment->CanBombard());

    ScenForceGroup& brigade = Brigade();
    ScenForceGroup bombarding;
    CollectBombardSubTrees(brigade, bombarding);
    // The brigade's two batteries, the regiment and the regiment's battery. The battery under the
    // infantry headquarters is not among them, because its headquarters does not lead an artillery
    // sub-tree.
    EXPECT_EQ(bombarding.GetNodeCount(), 4);
    for (ScenRealForce* unit : {w.battery, w.mediumBattery, regiment, regimentBattery})
        EXPECT_TRUE(bombarding.Contains(unit));
    EXPECT_FALSE(bombarding.Contains(infantryHQ));
    w.battery->SetStatus(ScenBaseForce::kStatusReinforcement);
    ScenForceGroup onMap;
    CollectBombardSubTrees(brigade, onMap);
    EXPECT_EQ(onMap.GetNodeCount(), 3);
    EXPECT_FALSE(onMap.Contains(w.battery));

    Units hqs;
    // Routed, so the second battalion drops out of the headquarters list. The regiment is missing
    // for being artillery, and the brigade at the root is not listed either.
    w.battalions[1]->SetRoutStatus(3);
    CollectNonArtilleryHQs(brigade, hqs);
    EXPECT_EQ(Raw(hqs), (std::vector<ScenRealForce*>{w.battalions[0], infantryHQ}));
}

// The artillery that answers calls for fire.
class OnCallSupportTest : public ForceGroupQueryTest {
protected:
    void SetUp() override
    {
        w.ReadyForCalls(w.battery);
        w.ReadyForCalls(w.mediumBattery);
        // The two judgements differ so that a factor worked out for the wrong battery, or with the
        // draws swapped, does not pass by accident.
        w.battery->GetCommander()->SetJudgement(CPodFloat(0.25));
        w.mediumBattery->GetCommander()->SetJudgement(CPodFloat(0.75));
        // The generator is shared state that outlives a test. Seeding it here lets a test seed it
        // again later and replay the draws the collector took.
        ZRRandom::SetSeed(2468);
    }

    // The factor of a candidate at chain distance d by the next draw.
    static CPodFloat Lowered(CPodFloat judgement, int d)
    {
        // One draw is used up per call, even at distance 0, so calls have to follow the order in
        // which the collector handles its candidates.
        const CPodFloat draw = ZRRandom::Draw();
        // The draw matters only by its side of one half: 0.1 and 0.4 give the same error for the
        // same judgement.
        const CPodFloat error = CPodFloat::Interpolate(judgement, CPodFloat(), CPodFloat(0.2), draw < CPodFloat(0.5));
        // Distance costs 0.08 a step up to five steps: 0.08 at one, 0.16 at two, and 0.4 from five
        // onwards.
        return CPodFloat(1) - error - (d > 0 ? CPodFloat(0.4) * std::min(d, 5) / 5 : CPodFloat());
    }

    // The brigade's current task belongs to its mission.
    void BrigadeOnItsMission() { w.GiveTask(w.brigade, kTaskMove, place::kObjective)->SetMissionPlan(w.mission); }
};

TEST_F(OnCallSupportTest, DirectSubordinatesAtFullFactorWithoutADraw)
{
    std::vector<OnCallSupportCandidate> candidates;
    CollectOnCallSupport(Brigade(), candidates, false);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].unit.Get(), w.battery);
    EXPECT_EQ(candidates[1].unit.Get(), w.mediumBattery);
    for (const OnCallSupportCandidate& candidate : candidates) {
        EXPECT_EQ(candidate.factor, CPodFloat(1));
        EXPECT_EQ(candidate.used, 0);
    }
    // Notes the first number after the seed, then seeds again and collects. If that same number
    // still comes next, the collector took no draw. The candidates piling up in the list do not
    // matter here.
    ZRRandom::SetSeed(2468);
    const CPodFloat first = ZRRandom::Draw();
    ZRRandom::SetSeed(2468);
    CollectOnCallSupport(Brigade(), candidates, false);
    EXPECT_EQ(ZRRandom::Draw(), first);
}

TEST_F(OnCallSupportTest, TheRootAndTheSuperiorsMissionsDrawInTheirOrder)
{
    BrigadeOnItsMission();
    // The battery heads a group of its own: it is the root, the medium
    // battery is reached through the brigade's mission, one step up.
    std::vector<OnCallSupportCandidate> candidates;
    // The battery is found twice, as the root of its own group and again through the brigade's
    // mission. Both entries stay, each with its own draw and distance.
    CollectOnCallSupport(*w.GroupOf(w.battery), candidates, false);
    // Replays the collector's draws: the root first, then the brigade's batteries in group order.
    // Exchanging two of these lines would pair a judgement with the wrong draw.
    ZRRandom::SetSeed(2468);
    const CPodFloat root = Lowered(CPodFloat(0.25), 0);
    const CPodFloat battery = Lowered(CPodFloat(0.25), 1);
    const CPodFloat medium = Lowered(CPodFloat(0.75), 1);
    // The fourth number after the seed. The second collection below must leave the generator
    // exactly here, which shows that it takes three draws and no more.
    const CPodFloat next = ZRRandom::Draw();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].unit.Get(), w.battery);
    EXPECT_EQ(candidates[0].factor, root);
    EXPECT_EQ(candidates[1].unit.Get(), w.battery);
    EXPECT_EQ(candidates[1].factor, battery);
    EXPECT_EQ(candidates[2].unit.Get(), w.mediumBattery);
    EXPECT_EQ(candidates[2].factor, medium);
    // One step costs 0.08, so the factor cannot exceed 0.92 however small the error.
    EXPECT_LT(medium, CPodFloat(0.93));

    ZRRandom::SetSeed(2468);
    candidates.clear();
    CollectOnCallSupport(*w.GroupOf(w.battery), candidates, false);
    EXPECT_EQ(ZRRandom::Draw(), next);
}

TEST_F(OnCallSupportTest, ASuperiorsTaskOutsideAMissionPlanEndsTheWalk)
{
    BrigadeOnItsMission();
    ScenRealForce* company = w.companies[0][0];
    std::vector<OnCallSupportCandidate> candidates;
    CollectOnCallSupport(*w.GroupOf(company), candidates, false);
    EXPECT_EQ(candidates.size(), 0u); // the battalion has no task at all
    w.GiveTask(w.battalions[0], kTaskDefend, place::kFirstBattalion);
    // The battalion now has a task, but one without a mission plan. The walk stops there and does
    // not go on to the brigade, whose mission does have artillery.
    CollectOnCallSupport(*w.GroupOf(company), candidates, false);
    EXPECT_EQ(candidates.size(), 0u);
    // Both superiors are now on the mission and each brings its two batteries, making four. The
    // list is not cleared between the calls, which works because the earlier ones added nothing.
    w.battalions[0]->GetCurrentTask()->SetMissionPlan(w.mission);
    CollectOnCallSupport(*w.GroupOf(company), candidates, false);
    // Two steps up: the brigade's mission through the battalion's, and again.
    EXPECT_EQ(candidates.size(), 4u);
}

TEST_F(OnCallSupportTest, NoMoreThan99SuperiorsAreAsked)
{
    // Builds a chain of 120 headquarters under the brigade with one company at the bottom, long
    // enough to run past the limit on the walk upwards.
    ScenRealForce* superior = w.brigade;
    for (int i = 0; i < 120; ++i)
        superior = w.Unit(w.types.battalionHQ, superior, P(100 + i, 100));
    ScenRealForce* bottom = w.Unit(w.types.rifleCompany, superior, P(100, 200));
    // Every one of the 121 superiors is on the brigade's mission, whose core
    // group holds the two batteries directly under its root.
    for (ScenRealForce* up = bottom->GetSuperForce(); up; up = up->GetSuperForce())
        w.GiveTask(up, kTaskHold, up->GetLocation())->SetMissionPlan(w.mission);
    std::vector<OnCallSupportCandidate> candidates;
    CollectOnCallSupport(*w.GroupOf(bottom), candidates, false);
    // Without the limit there would be 2 * 121 = 242 candidates; stopping after 99 superiors
    // leaves 198.
    EXPECT_EQ(candidates.size(), 2u * 99u);
    // Past five steps the distance lowers a factor no further.
    EXPECT_GE(candidates.back().factor, CPodFloat(1) - CPodFloat(0.2) - CPodFloat(0.4));
}

TEST_F(OnCallSupportTest, TheHumanPlayersTasksAddTheirOwnSupport)
{
    ScenCommand* command = w.Add(new ScenCommand());
    ScenCommand::SetCommandInTree(w.brigade, command);
    auto* player = w.Add(new ScenHumanPlayer());
    player->SetCommand(command);
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    command->SetPlayer(player);
    auto* plan = w.Add(new ScenPlayerPlan());
    plan->Initialise(player);
    player->SetPlayerPlan(plan);
    // The player's tasks matter to a unit under direct human control, so the links between
    // command, player and plan must be in place before anything is collected.
    ASSERT_TRUE(w.companies[0][0]->IsUnderDirectHumanControl());

    // The player's order to the second battalion, with the medium battery.
    ScenTask* order = w.GiveTask(w.battalions[1], kTaskDefend, place::kSecondBattalion);
    ScenForceGroup medium;
    medium.SetRootForce(w.mediumBattery);
    order->GetForceGroup()->AddGroup(medium);
    // The collector finds the order through the player's plan. The company asking belongs to the
    // first battalion and has no part in this order to the second.
    plan->GetTasks().push_back(CPodIDPtr<ScenTask>(order));

    std::vector<OnCallSupportCandidate> candidates;
    ScenForceGroup& company = *w.GroupOf(w.companies[0][0]);
    // Without the flag the player's tasks are left aside, and the company's own group has no
    // artillery to offer.
    CollectOnCallSupport(company, candidates, false);
    EXPECT_TRUE(candidates.empty());
    CollectOnCallSupport(company, candidates, true);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].unit.Get(), w.mediumBattery);
    // Support from the player's own orders comes at the full factor, with no loss for error or
    // distance.
    EXPECT_EQ(candidates[0].factor, CPodFloat(1));

    candidates.clear();
    // Reserves the order's artillery for the order itself, so another group gets nothing from it
    // even with the flag set. The list was cleared first, as the battery found before would
    // otherwise still be in it.
    order->SetArtyDirectSupportOnly(true);
    CollectOnCallSupport(company, candidates, true);
    EXPECT_TRUE(candidates.empty());
}

} // namespace
