// The game loop's driver without its thread: sub-steps per minute from the unit
// count, the events each sub-step admits, the clock step at the last one, and
// the game's conclusion once it is over.
#include <gtest/gtest.h>

#include <vector>

#include "DriverTestEvents.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using scentest::At;

using scentest::TestGameDocument;

class GameDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriverTestEvent::StaticClass();
        start = At(1944, 6, 6, 6, 0);
        builder.Settings("Driver", start, start + ZRDuration(10));
    }

    // An event due now at the ordering value; it records the driver's sub-step.
    DriverTestEvent* Due(int32_t tag, CPodFloat ordering, const ZRDateTime& at)
    {
        CPtr<DriverTestEvent> event(new DriverTestEvent());
        builder.Database().Add(event.Get());
        event->tag = tag;
        event->ordering = ordering;
        event->SetTime(at);
        event->onProcess = [this](DriverTestEvent& e) {
            ran.push_back({e.tag, driver.GetSubStepIndex(), ZRRandom::GetFlag(), e.IsBeingProcessed()});
        };
        builder.Root().ScheduleEvent(event.Get());
        return event.Get();
    }

    struct Run {
        int32_t tag;
        int32_t subStep;
        bool randomFlag;
        bool beingProcessed;
        bool operator==(const Run&) const = default;
    };

    scentest::ScenarioBuilder builder;
    ZRDateTime start;
    GameEventThread driver;
    std::vector<Run> ran;
};

TEST_F(GameDriver, SubStepsPerMinuteGrowWithTheUnits)
{
    EXPECT_EQ(GameEventThread::GetSubStepsFor(0), 42);
    EXPECT_EQ(GameEventThread::GetSubStepsFor(39), 42);
    EXPECT_EQ(GameEventThread::GetSubStepsFor(40), 49);
    EXPECT_EQ(GameEventThread::GetSubStepsFor(79), 49);
    EXPECT_EQ(GameEventThread::GetSubStepsFor(400), 112);

    for (int i = 0; i < 40; ++i)
        builder.Add(new ScenRealForce());
    driver.Start();
    EXPECT_EQ(driver.GetSubStepsPerMinute(), 49);
}

// Sub-step k of n admits ordering values up to k / n; the last admits every
// event due in the minute, then the clock moves on.
TEST_F(GameDriver, EachSubStepAdmitsItsShareOfTheMinute)
{
    driver.Start();
    ASSERT_EQ(driver.GetSubStepsPerMinute(), 42);
    const ZRDateTime now = builder.Root().GetCurrentTime();
    Due(1, CPodFloat(1) / 42, now);                     // exactly 1/42: sub-step 1
    Due(2, CPodFloat::FromRaw((4096 / 42) + 1), now);   // just above: sub-step 2
    Due(3, CPodFloat(0.5), now);                        // 21/42
    Due(4, CPodFloat(2.0), now);                        // beyond the minute: the last
    Due(5, CPodFloat(), now - ZRDuration(3));           // overdue: the first
    Due(6, CPodFloat(), now + ZRDuration(1));           // next minute

    EXPECT_TRUE(driver.RunMinute());
    EXPECT_EQ(ran, (std::vector<Run>{{5, 1, true, true}, {1, 1, true, true}, {2, 2, true, true},
                                     {3, 21, true, true}, {4, 42, true, true}}));
    EXPECT_FALSE(ZRRandom::GetFlag());
    EXPECT_EQ(builder.Root().GetCurrentTime(), now + ZRDuration(1));
    EXPECT_EQ(driver.GetSubStepIndex(), 0);
    EXPECT_EQ(builder.Root().GetEventList().size(), 1u);

    ran.clear();
    driver.RunSubStep();
    EXPECT_EQ(ran, (std::vector<Run>{{6, 1, true, true}}));
}

// The front is fetched anew after each event: one added for this minute within
// the limit runs in the same sub-step.
TEST_F(GameDriver, AnEventAddedForThisMinuteRunsInTheSameSubStep)
{
    driver.Start();
    const ZRDateTime now = builder.Root().GetCurrentTime();
    DriverTestEvent* first = Due(1, CPodFloat(), now);
    first->onProcess = [this, now](DriverTestEvent& e) {
        ran.push_back({e.tag, driver.GetSubStepIndex(), true, true});
        Due(2, CPodFloat(), now);
    };
    driver.RunSubStep();
    EXPECT_EQ(ran, (std::vector<Run>{{1, 1, true, true}, {2, 1, true, true}}));
    EXPECT_TRUE(builder.Root().GetEventList().empty());
}

// An event that ends the game stops the minute: later events stay, the clock
// does not move, and the game is concluded exactly once.
TEST_F(GameDriver, AnEventThatEndsTheGameStopsTheMinuteAndConcludesOnce)
{
    TestGameDocument document;
    scentest::Recorder recorder;
    document.Attach(&recorder);
    driver.Start();
    const ZRDateTime now = builder.Root().GetCurrentTime();
    DriverTestEvent* ender = Due(1, CPodFloat(), now);
    ender->onProcess = [](DriverTestEvent&) { ScenScenario::Get()->SetGameOver(); };
    Due(2, CPodFloat(), now);

    EXPECT_FALSE(driver.RunMinute());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(builder.Root().GetCurrentTime(), now);
    EXPECT_EQ(builder.Root().GetEventList().size(), 1u);
    EXPECT_TRUE(driver.IsConcluded());
    driver.RunCycle();
    driver.RunCycle();
    EXPECT_EQ(recorder.codes, (std::vector<int>{GameEventThread::kSubStepDone, ScenScenario::kGameOverNotice}));
    document.Detach(&recorder);
}

// The minute's last sub-step sends 9004, 9001 and 9003 in that order; the
// minute that passes the end time ends the game.
TEST_F(GameDriver, TheLastSubStepStepsTheClockAndTellsTheDocument)
{
    TestGameDocument document;
    scentest::Recorder recorder;
    document.Attach(&recorder);
    driver.Start();
    for (int k = 1; k < driver.GetSubStepsPerMinute(); ++k)
        driver.RunCycle();
    EXPECT_EQ(recorder.codes.size(), size_t(driver.GetSubStepsPerMinute() - 1));
    recorder.codes.clear();
    driver.RunCycle();
    EXPECT_EQ(recorder.codes, (std::vector<int>{GameEventThread::kSubStepDone, GameEventThread::kMinuteDone,
                                                GameEventThread::kMinuteDoneAfter}));
    // Minutes 1 to 10 end at or before the end time; the eleventh passes it.
    int minutes = 1;
    for (bool running = true; running; ++minutes)
        running = driver.RunMinute();
    EXPECT_EQ(minutes, 11);
    EXPECT_EQ(builder.Root().GetCurrentTime(), start + ZRDuration(11));
    EXPECT_TRUE(builder.Root().IsGameOver());
    EXPECT_EQ(recorder.codes.back(), ScenScenario::kGameOverNotice);
    document.Detach(&recorder);
}

} // namespace
