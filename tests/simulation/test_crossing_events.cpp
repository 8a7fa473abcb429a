/*
 * Exercises the events that carry engineering work on a crossing forward, from the arithmetic of
 * one step to the chain of queued steps. The priming figures are checked as a plain calculation,
 * while the other tests share a fixture that supplies one crossing and plans to attach to it.
 * Events are stored and loaded at several format versions, run directly, or run from the front of
 * the queue. The tests with a plan attach it to the crossing before any step runs, since remaining
 * plans keep the chain going.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SimFixture.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "simulation/ScenCrossingEvent.h"
#include "support/PodArchiveSupport.h"

using namespace simtest;

TEST(CrossingFigures, PrimingGainAndLossNetToOneChange)
{
    struct Case {
        int primed, gain, loss, expected;
    };
    // With a rate of 10 the loss can be at most 100, so the last case gives 500 - 100 = 400 rather
    // than 250. The first case sits exactly on that limit and is not cut. In the fourth, 2395 + 10
    // = 2405 is held to 2400.
    const Case cases[] = {
        {500, 10, 100, 410}, // +10 -100 -> -90
        {500, 10, 0, 510},
        {50, 0, 100, 0},      // never below 0
        {2395, 10, 0, 2400},  // never above the capacity
        {500, 0, 250, 400},   // the loss is held to ten times the rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primed);
        EXPECT_EQ(ScenCrossingEvent::GetNextPrimedLevel(CPodFloat(c.primed), CPodFloat(2400), CPodFloat(c.gain),
                                                        CPodFloat(c.loss), CPodFloat(10)),
                  c.expected);
    }
}

class CrossingEventTest : public SimTest {
public:
    void SetUp() override
    {
        SimTest::SetUp();
        crossing = AddNew<ScenCrossingPoint>();
        // This kind differs from both earlier kinds used in the storage test, so a fallback to the
        // current kind can't be mistaken for a loaded value.
        crossing->SetKind(ScenCrossingPoint::kLightRoadBridge);
    }

    ScenMissionPlan* Plan()
    {
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        plan->SetStatus(1);
        return plan;
    }

    ScenCrossingPoint* crossing = nullptr;
};

TEST_F(CrossingEventTest, StoredFormsRoundTripAndOldRespondEventsPassTheCurrentKind)
{
    ScenCrossingEvent* event = AddNew<ScenCrossingEvent>();
    event->SetCrossingPoint(crossing);
    event->SetTime(start + ZRDuration(3));
    ScenRespondToBlownCrossingEvent* blown = AddNew<ScenRespondToBlownCrossingEvent>();
    blown->SetCrossingPoint(crossing);
    blown->SetKindBefore(ScenCrossingPoint::kHeavyRoadBridge);
    ScenRespondToUpgradedCrossingEvent* upgraded = AddNew<ScenRespondToUpgradedCrossingEvent>();
    upgraded->SetCrossingPoint(crossing);
    upgraded->SetKindBefore(ScenCrossingPoint::kFerry);
    for (int32_t version : {163, 115, 114}) {
        SCOPED_TRACE(version);
        ScenCrossingEvent* e = AddNew<ScenCrossingEvent>();
        EXPECT_EQ(podtest::LoadBytes(*e, podtest::StoreBytes(*event, version, &db), version, &db), 0u);
        EXPECT_EQ(e->GetCrossingPoint(), crossing);
        EXPECT_EQ(e->GetTime(), start + ZRDuration(3));
        ScenRespondToBlownCrossingEvent* b = AddNew<ScenRespondToBlownCrossingEvent>();
        EXPECT_EQ(podtest::LoadBytes(*b, podtest::StoreBytes(*blown, version, &db), version, &db), 0u);
        ScenRespondToUpgradedCrossingEvent* u = AddNew<ScenRespondToUpgradedCrossingEvent>();
        EXPECT_EQ(podtest::LoadBytes(*u, podtest::StoreBytes(*upgraded, version, &db), version, &db), 0u);
        EXPECT_EQ(b->GetCrossingPoint(), crossing);
        EXPECT_EQ(u->GetCrossingPoint(), crossing);
        // Version 114 carries no earlier kind, so the effective one falls back to the crossing's
        // present kind; 115 and 163 return the heavy bridge and the ferry.
        const bool stored = version >= 115;
        EXPECT_EQ(b->GetEffectiveKindBefore(), stored ? ScenCrossingPoint::kHeavyRoadBridge : crossing->GetKind());
        EXPECT_EQ(u->GetEffectiveKindBefore(), stored ? ScenCrossingPoint::kFerry : crossing->GetKind());
        // Read from an old file and saved again, the stand-in is what is stored.
        ScenRespondToBlownCrossingEvent* again = AddNew<ScenRespondToBlownCrossingEvent>();
        EXPECT_EQ(podtest::LoadBytes(*again, podtest::StoreBytes(*b, 163, &db), 163, &db), 0u);
        EXPECT_EQ(again->GetKindBefore(), b->GetEffectiveKindBefore());
    }
    EXPECT_EQ(blown->GetTypeCode(), 38);
    EXPECT_EQ(upgraded->GetTypeCode(), 39);
    EXPECT_EQ(event->GetTypeCode(), 16);
}

TEST_F(CrossingEventTest, AFinishedCrossingDoesNotCompleteAgain)
{
    crossing->SetKind(ScenCrossingPoint::kCrossingPoint);
    ScenMissionPlan* plan = Plan();
    crossing->AddBridgingPlan(plan, false);
    // Work already equals the full effort, so the update has nothing left to add.
    crossing->SetUpgradeWork(crossing->GetUpgradeEffort());
    ScenCrossingEvent* event = AddNew<ScenCrossingEvent>();
    event->SetCrossingPoint(crossing);
    // Counted after the plan is attached, so only entries added by the update itself would show.
    const size_t before = Queue().size();
    ZRRandom::SetSeed(5);
    // Called directly instead of through the queue, which keeps rescheduling out of the
    // comparison.
    event->UpdateConstruction();
    // Nothing rounded, nothing completed: no draw and no respond event.
    EXPECT_EQ(ZRRandom::GetSeed(), 5);
    EXPECT_EQ(Queue().size(), before);
    EXPECT_EQ(crossing->GetUpgradeWork(), crossing->GetUpgradeEffort());
}

TEST_F(CrossingEventTest, TheChainRunsWhilePlansRemainAndCancelFreesTheCrossing)
{
    ScenMissionPlan* plan = Plan();
    crossing->AddSecuringPlan(plan);
    crossing->ScheduleCrossingEvent(start + ZRDuration(1));
    ScenEvent* first = crossing->GetCrossingEvent();
    ASSERT_NE(first, nullptr);
    ScenEvent* ran = RunFront();
    EXPECT_EQ(ran, first);
    ScenEvent* second = crossing->GetCrossingEvent();
    ASSERT_NE(second, nullptr);
    // Each step is a new event object one minute after the last; the old pointer is only compared
    // here, not dereferenced.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTime(), start + ZRDuration(2));
    crossing->RemoveSecuringPlan(plan);
    RunFront();
    // With its only plan removed, the crossing must neither queue a successor nor keep pointing at
    // a finished event.
    EXPECT_EQ(crossing->GetCrossingEvent(), nullptr);
    EXPECT_TRUE(Queue().empty());
}
