// Crossing points: kinds and their values, the stored form, the line's
// geometry, the works, the kind cycle and the plan lists with their event.
#include <gtest/gtest.h>

#include <vector>

#include "CrossingTestSupport.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "estab/EstabWeapon.h"
#include "simulation/BombardWeaponEntry.h"
#include "simulation/ScenCrossingEvent.h"
#include "support/PodArchiveSupport.h"

namespace {

using crossingtest::P;
namespace TC = TerrainCode;

// Googletest builds a new fixture for each test, so crossings, plans and events do not carry over
// from one test to the next.
class CrossingPoints : public ::testing::Test {
protected:
    CPodDatabase& Db() { return world.builder.Database(); }
    // Counts over the whole database, so the events of several crossings in one test add up.
    int CrossingEvents() { return Db().Count(PodClassNo::ScenCrossingEvent); }
    // Makes a plan whose objective has a type and a scenario type that may differ.
    // Plan(kTaskSecure, kTaskDenyCrossing) ends with type Secure and scenario type Deny Crossing;
    // a negative scenario type means both are the same.
    ScenMissionPlan* Plan(int objectiveType, int scenarioType = -1)
    {
        ScenTask* task = sidetest::AddNew<ScenTask>(Db());
        {
            // The editor sets the scenario type with the type.
            scentest::TestDocument editor(nullptr, true);
            task->SetType(scenarioType >= 0 ? scenarioType : objectiveType);
        }
        // Must run after the editor document has gone out of scope: now only the type changes and
        // the scenario type set above stays.
        task->SetType(objectiveType);
        ScenMissionPlan* plan = sidetest::AddNew<ScenMissionPlan>(Db());
        plan->SetObjectiveTask(task);
        return plan;
    }

    crossingtest::CrossingWorld world;
};

TEST_F(CrossingPoints, KindValues)
{
    struct Row {
        int kind;
        const char* name;
        int capacity;
        int code;
        int rank;
    };
    // Heavy Road Bridge and Rail Bridge share capacity and rank, so only the kind or the terrain
    // code tells them apart. Kind 9 lies outside the known kinds and gets an empty name, no
    // capacity and the Light Road Bridge's code 48.
    const Row rows[] = {{0, "Crossing Point", 0, 50, 0},      {1, "Ferry", 1200, 49, 1},
                        {2, "Light Road Bridge", 2400, 48, 2}, {3, "Medium Road Bridge", 4800, 47, 3},
                        {4, "Heavy Road Bridge", 9600, 46, 4}, {5, "Rail Bridge", 9600, 53, 4},
                        {9, "", 0, 48, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_STREQ(ScenCrossingPoint::GetKindName(row.kind), row.name);
        EXPECT_EQ(ScenCrossingPoint::GetKindCapacity(row.kind), row.capacity);
        EXPECT_EQ(ScenCrossingPoint::GetKindTerrainCode(row.kind), row.code);
        if (row.kind <= 5) {
            EXPECT_EQ(ScenCrossingPoint::GetKindRank(row.kind), row.rank);
        }
    }
    ScenCrossingPoint* crossing = world.Crossing(world.Line(TC::kLtBridge, {P(100, 100), P(100, 300)}), 2);
    EXPECT_EQ(crossing->GetUpgradeRate(), 75);
    EXPECT_EQ(crossing->GetDemolitionRate(), 10);
    // The rates follow the present kind, so changing it is enough: with no bridge left there is
    // nothing to demolish, while building still goes on at 50.
    crossing->SetKind(0);
    EXPECT_EQ(crossing->GetDemolitionRate(), 0);
    EXPECT_EQ(crossing->GetUpgradeRate(), 50);
}

// The previous kind is stored from version 67; older files take the kind.
TEST_F(CrossingPoints, StoredFormAndThePreviousKindOfOldFiles)
{
    world.BindOnly();
    ScenCrossingPoint* crossing = world.Crossing(world.Line(TC::kFerry, {P(100, 100), P(100, 300)}), 3);
    // Moves the kind from 3 to 4 and keeps 3 as the previous one, so the two stored values differ.
    // It comes before the works are set because advancing a kind resets them.
    crossing->AdvanceKind(false);
    crossing->SetUpgradeWork(77);
    crossing->SetDemolitionPreparation(5);
    for (int version : {66, 67, scentest::kCurrentVersion}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes = podtest::StoreBytes(*crossing, version, &Db());
        CPtr<ScenCrossingPoint> copy(new ScenCrossingPoint());
        EXPECT_EQ(podtest::LoadBytes(*copy, bytes, version, &Db()), 0u);
        EXPECT_EQ(copy->GetKind(), 4);
        // A version 66 file has no previous kind, so the 3 is lost and the loaded copy reports its
        // present kind 4 instead.
        EXPECT_EQ(copy->GetPreviousKind(), version >= 67 ? 3 : 4);
        EXPECT_EQ(copy->GetUpgradeWork(), 77);
        EXPECT_EQ(copy->GetDemolitionPreparation(), 5);
        // The previous kind takes exactly one byte, which is the whole difference between the two
        // layouts.
        EXPECT_EQ(bytes.size(), size_t(version >= 67 ? 34 : 33));
        EXPECT_EQ(copy->GetMapLine(), crossing->GetMapLine());
    }
}

TEST_F(CrossingPoints, GeometryOfTheMapLine)
{
    ScenCrossingPoint* a = world.Crossing(world.Line(TC::kRailBridge, {P(100, 500), P(250, 250), P(300, 100)}), 5);
    // Halfway between the line's ends: (100 + 300) / 2 = 200 and (500 + 100) / 2 = 300. The bend
    // at 250,250 does not shift it.
    EXPECT_EQ(a->GetLocation(), P(200, 300));
    // 150,250 is 291 long, 50,150 is 158 long.
    EXPECT_EQ(a->GetLineLength(), 291 + 158);
    EXPECT_EQ(a->GetMapLineKind(), 5);
    EXPECT_FALSE(a->IsBelowMapKind());
    a->SetKind(3);
    EXPECT_TRUE(a->IsBelowMapKind());
    // The difference is taken in ranks, not kinds: a Medium Road Bridge has rank 3 and the map's
    // Rail Bridge rank 4, which gives -1, where the kinds 3 and 5 would give -2.
    EXPECT_EQ(a->GetRankBelowMap(), -1);

    // A short line counts as 100: the effort is the base.
    ScenCrossingPoint* b = world.Crossing(world.Line(TC::kHvyBridge, {P(1000, 1000), P(1000, 1040)}), 1);
    EXPECT_EQ(b->GetLineLength(), 100);
    EXPECT_EQ(b->GetUpgradeEffort(), 10000);
    // A line of 1000 gives ten times the base.
    ScenCrossingPoint* c = world.Crossing(world.Line(TC::kHvyBridge, {P(2000, 1000), P(2000, 2000)}), 2);
    // The base for going on from kind 2 is 20000, and 1000 / 100 = 10 multiplies it.
    EXPECT_EQ(c->GetUpgradeEffort(), 200000);
    EXPECT_EQ(c->GetUpgradeEffortBetween(0, 4), 700000);
    EXPECT_EQ(b->GetUpgradeEffortBetween(0, 4), 70000);
    EXPECT_EQ(b->GetUpgradeEffortBetween(1, 2), 10000);
    // No effort is defined from a Heavy Road Bridge to a Rail Bridge, and equal kinds have no step
    // between them; both give 0.
    EXPECT_EQ(b->GetUpgradeEffortBetween(4, 5), 0);
    EXPECT_EQ(b->GetUpgradeEffortBetween(3, 3), 0);

    // Without a line nothing is located and the crossing is not valid.
    ScenCrossingPoint* none = world.Crossing(nullptr, 2);
    EXPECT_FALSE(none->IsValid());
    EXPECT_TRUE(none->GetLocation().IsNull());
    // The minimum length also holds without a line, so length is no sign of a valid crossing;
    // IsValid has to be asked.
    EXPECT_EQ(none->GetLineLength(), 100);
    EXPECT_TRUE(a->IsValid());
}

TEST_F(CrossingPoints, UpgradeTimeRemaining)
{
    ScenCrossingPoint* ferry = world.Crossing(world.Line(TC::kFerry, {P(100, 100), P(100, 140)}), 1);
    // The line of 40 counts as 100, so the effort is 10000 and this is half of it; the 720 minutes
    // are for the other 5000.
    ferry->SetUpgradeWork(5000);
    EXPECT_EQ(ferry->GetUpgradeTimeRemaining(2).GetMinutes(), 720u);
    // Once the wanted kind is reached the time is zero, even though the work figure is still 5000.
    ferry->SetKind(2);
    EXPECT_EQ(ferry->GetUpgradeTimeRemaining(2).GetMinutes(), 0u);
    // A Heavy Road Bridge has no effort towards a Rail Bridge: nothing to wait for.
    ferry->SetKind(4);
    EXPECT_EQ(ferry->GetUpgradeTimeRemaining(5).GetMinutes(), 0u);
}

TEST_F(CrossingPoints, AdvanceKindBuildsAndCycles)
{
    ScenCrossingPoint* rail = world.Crossing(world.Line(TC::kRailBridge, {P(100, 100), P(100, 300)}), 3);
    rail->SetUpgradeWork(40);
    rail->SetDemolitionPreparation(3);
    rail->AdvanceKind(true);
    EXPECT_EQ(rail->GetKind(), 5);
    EXPECT_EQ(rail->GetPreviousKind(), 3);
    EXPECT_EQ(rail->GetUpgradeWork(), 0);
    EXPECT_EQ(rail->GetDemolitionPreparation(), 0);

    ScenCrossingPoint* heavy = world.Crossing(world.Line(TC::kHvyBridge, {P(500, 100), P(500, 300)}), 4);
    std::vector<int> kinds;
    for (int i = 0; i < 5; ++i) {
        heavy->AdvanceKind(true);
        kinds.push_back(heavy->GetKind());
    }
    // From 4 the cycle wraps to 0 and is back at 4 after five steps; on a road bridge line it does
    // not offer the Rail Bridge.
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4}));
    // Building: from a plain crossing straight to a light bridge, never past heavy.
    std::vector<int> built;
    heavy->SetKind(0);
    for (int i = 0; i < 5; ++i) {
        heavy->AdvanceKind(false);
        built.push_back(heavy->GetKind());
    }
    EXPECT_EQ(built, (std::vector<int>{2, 3, 4, 4, 4}));
    rail->SetKind(3);
    // Building differs from cycling on the same rail line: 3 becomes 4 here, where the cycle gave
    // 5.
    rail->AdvanceKind(false);
    EXPECT_EQ(rail->GetKind(), 4);
}

TEST_F(CrossingPoints, PlanListsAndTheOneCrossingEvent)
{
    ScenCrossingPoint* plain = world.Crossing(world.Line(TC::kLtBridge, {P(100, 100), P(100, 300)}), 0);
    ScenMissionPlan* deny = Plan(kTaskDenyCrossing);
    // A plain crossing has nothing to deny or secure, so both calls are refused entirely: no list
    // entry, no link from the plan and no event.
    plain->AddDenyingPlan(deny);
    plain->AddSecuringPlan(deny);
    EXPECT_TRUE(plain->IsDenyingListEmpty());
    EXPECT_TRUE(plain->IsSecuringListEmpty());
    EXPECT_EQ(deny->GetCrossingPoint(), nullptr);
    EXPECT_EQ(CrossingEvents(), 0);
    ScenMissionPlan* bridge = Plan(kTaskConstructBridge);
    // Bridging is accepted on a plain crossing. With false the crossing becomes the plan's own,
    // and the first plan accepted also schedules the event, one minute ahead.
    plain->AddBridgingPlan(bridge, false);
    EXPECT_TRUE(plain->HasBridgingPlan(bridge));
    EXPECT_EQ(bridge->GetCrossingPoint(), plain);
    EXPECT_EQ(CrossingEvents(), 1);
    ASSERT_NE(plain->GetCrossingEvent(), nullptr);
    EXPECT_EQ(plain->GetCrossingEvent()->GetTime(), world.builder.Root().GetCurrentTime() + ZRDuration(1));
    EXPECT_EQ(plain->GetCrossingEvent()->GetCrossingPoint(), plain);

    ScenCrossingPoint* light = world.Crossing(world.Line(TC::kLtBridge, {P(500, 100), P(500, 300)}), 2);
    light->AddDenyingPlan(deny);
    EXPECT_EQ(CrossingEvents(), 2);
    ScenMissionPlan* secure = Plan(kTaskSecureCrossing);
    light->AddSecuringPlan(secure);
    // With true the crossing is only linked: the plan keeps plain as its own crossing. The
    // repeated call must not add a second entry.
    light->AddBridgingPlan(bridge, true);
    light->AddBridgingPlan(bridge, true);
    EXPECT_EQ(CrossingEvents(), 2);
    EXPECT_EQ(light->GetBridgingPlans().size(), 1u);
    EXPECT_TRUE(bridge->HasLinkedCrossing(light));
    EXPECT_EQ(bridge->GetCrossingPoint(), plain);
    EXPECT_EQ(deny->GetCrossingPoint(), light);

    light->RemoveDenyingPlan(deny);
    // Removing a plan that is no longer listed is allowed and does nothing.
    light->RemoveDenyingPlan(deny);
    EXPECT_FALSE(light->HasDenyingPlan(deny));
    // A pending event serves; one being processed is replaced.
    ScenCrossingEvent* pending = light->GetCrossingEvent();
    light->ScheduleCrossingEvent(world.builder.Root().GetCurrentTime() + ZRDuration(5));
    EXPECT_EQ(light->GetCrossingEvent(), pending);
    pending->SetBeingProcessed(1);
    light->ScheduleCrossingEvent(world.builder.Root().GetCurrentTime() + ZRDuration(5));
    EXPECT_NE(light->GetCrossingEvent(), pending);
    // The replaced event stays in the database while it is processed: one event of plain and two
    // of light make three.
    EXPECT_EQ(CrossingEvents(), 3);
}

// The plan goes on the list its objective's type and scenario type choose.
TEST_F(CrossingPoints, RegisteringPlansByTheirObjective)
{
    // The kind has to be above 0 here, or the denying and securing plans would be refused.
    ScenCrossingPoint* crossing = world.Crossing(world.Line(TC::kMedBridge, {P(100, 100), P(100, 300)}), 3);
    struct Row {
        int type;
        int scenarioType;
        int list; // 0 denying, 1 securing, 2 bridging, -1 none
    };
    // The three Secure rows have the same type and differ only in scenario type, which therefore
    // picks the list: denying, securing or none.
    const Row rows[] = {{kTaskHold, -1, 0},          {kTaskDenyCrossing, -1, 0},
                        {kTaskSecure, kTaskDenyCrossing, 0}, {kTaskProbe, -1, 1},
                        {kTaskAttack, -1, 1},        {kTaskSecureCrossing, -1, 1},
                        {kTaskSecure, kTaskSecureCrossing, 1}, {kTaskSecure, kTaskSecure, -1},
                        {kTaskConstructBridge, -1, 2}, {kTaskDefend, -1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ScenMissionPlan* plan = Plan(row.type, row.scenarioType);
        crossing->RegisterPlan(plan);
        // Registering again must change nothing; duplicates would make the sizes checked at the
        // end 6 and 8 instead of 3 and 4.
        crossing->RegisterPlan(plan);
        EXPECT_EQ(crossing->HasDenyingPlan(plan), row.list == 0);
        EXPECT_EQ(crossing->HasSecuringPlan(plan), row.list == 1);
        EXPECT_EQ(crossing->HasBridgingPlan(plan), row.list == 2);
        EXPECT_EQ(plan->GetCrossingPoint(), row.list >= 0 ? crossing : nullptr);
    }
    EXPECT_EQ(crossing->GetDenyingPlans().size(), 3u);
    EXPECT_EQ(crossing->GetSecuringPlans().size(), 4u);
}

TEST_F(CrossingPoints, ShuffleDrawsInOrderAndDeleteFreesThePlans)
{
    ScenCrossingPoint* crossing = world.Crossing(world.Line(TC::kLtBridge, {P(100, 100), P(100, 300)}), 2);
    std::vector<ScenMissionPlan*> plans;
    for (int i = 0; i < 4; ++i) {
        plans.push_back(Plan(kTaskHold));
        crossing->AddDenyingPlan(plans.back());
    }
    ZRRandom::SetSeed(4242);
    std::vector<ScenMissionPlan*> expected = plans;
    // Replays the expected shuffle by hand: the bounds are 3, 2, 1 and 0, and place i is swapped
    // with place i + k. Another order of draws would give another list.
    for (int i = 0; i < 4; ++i) {
        const int k = ZRRandom::DrawInt(4 - i - 1);
        std::swap(expected[size_t(i)], expected[size_t(i + k)]);
    }
    const int after = ZRRandom::GetSeed();
    ZRRandom::SetSeed(4242);
    crossing->ShuffleDenyingPlans();
    // An equal seed shows that the shuffle made the same draws and no extra one, which would shift
    // the random results that follow.
    EXPECT_EQ(ZRRandom::GetSeed(), after);
    std::vector<ScenMissionPlan*> order;
    for (const auto& entry : crossing->GetDenyingPlans())
        order.push_back(entry.Get());
    EXPECT_EQ(order, expected);

    // One plan: no draw.
    ScenCrossingPoint* single = world.Crossing(world.Line(TC::kLtBridge, {P(500, 100), P(500, 300)}), 2);
    single->AddDenyingPlan(Plan(kTaskHold));
    single->ShuffleDenyingPlans();
    EXPECT_EQ(ZRRandom::GetSeed(), after);

    ASSERT_EQ(CrossingEvents(), 2);
    // Deleting has to clear the plans' pointers to the crossing and take its pending event along;
    // the event and the crossing of single remain.
    crossing->Delete();
    for (ScenMissionPlan* plan : plans)
        EXPECT_EQ(plan->GetCrossingPoint(), nullptr);
    EXPECT_EQ(CrossingEvents(), 1);
    EXPECT_EQ(Db().Count(PodClassNo::ScenCrossingPoint), 1);
}

// Blowing a Light Road Bridge strikes a square of half side 88.
TEST(CrossingBlast, TheBlastOfEachKind)
{
    struct Row {
        int kind;
        int weight;
        int halfSide;
        int strength;
    };
    // Weight is what GetBlastParameters returns, while strength ends up in the entry's rounds.
    // Kinds 4 and 5 have the same blast.
    const Row rows[] = {{1, 250, 44, 2}, {2, 500, 88, 4}, {3, 1000, 177, 4}, {4, 2000, 265, 8}, {5, 2000, 265, 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        BombardWeaponEntry blast;
        // Fills the entry as well as returning the weight, so it must come before
        // GetStruckHalfSide, which reads that entry.
        EXPECT_EQ(ScenCrossingPoint::GetBlastParameters(blast, row.kind), CPodFloat(row.weight));
        EXPECT_EQ(ScenCrossingPoint::GetStruckHalfSide(blast), row.halfSide);
        EXPECT_EQ(blast.number, 1);
        EXPECT_EQ(blast.rounds, CPodFloat(row.strength));
        EXPECT_EQ(blast.weapon.Get(), nullptr);
    }
    // A plain crossing and kinds outside 1 to 5 have no blast: the number stays 0 and the struck
    // square has no size.
    for (int kind : {0, 6, -1}) {
        BombardWeaponEntry blast;
        EXPECT_EQ(ScenCrossingPoint::GetBlastParameters(blast, kind), CPodFloat());
        EXPECT_EQ(blast.number, 0);
        EXPECT_EQ(ScenCrossingPoint::GetStruckHalfSide(blast), 0);
    }
}

} // namespace
