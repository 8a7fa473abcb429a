// The run-until dialog over a running game: one dialog however often it is
// opened, the time stepped by its buttons and pushed up to the game clock by
// every minute that passes it, OK handing the time over unchanged and Cancel
// changing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/GameSpeedManager.h"
#include "app/shell/GameResources.h"
#include "app/shell/RunUntilDialog.h"
#include "platform/clock.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using namespace game_resources;

// A single player's session that never lets a minute start, so that the game
// clock stands while the loop runs.
class StandingNetwork : public GNSinglePlayerNetwork {
public:
    StandingNetwork() : GNSinglePlayerNetwork(false) {}
    bool MayStartNextMinute() override { return false; }
};

class RunUntil : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDisplay = platform::GetDialogDisplay();
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Run until", start, start + ZRDuration(600));
        builder.Root().SetCurrentTime(start + ZRDuration(30));
        document.StartGameLoop();
    }
    void TearDown() override
    {
        if (RunUntilDialog* dialog = RunUntilDialog::GetInstance())
            platform::SendMessage(dialog->Handle(), platform::msg::Command, platform::IDCANCEL);
        document.StopGame();
        platform::SetDialogDisplay(previousDisplay);
    }

    static void Press(int id)
    {
        platform::SendMessage(RunUntilDialog::GetInstance()->Handle(), platform::msg::Command,
                              static_cast<platform::WParam>(id));
    }
    static bool PumpUntilTrue(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 100000; ++i) {
            ZRDeferredNotifications::Deliver();
            if (condition())
                return true;
            platform::SleepReal(1);
        }
        return false;
    }
    static std::string Shown()
    {
        std::string text;
        RunUntilDialog::GetInstance()->Dialog().GetItemText(kRunUntilTime, text);
        return text;
    }
    static std::string TextOf(const ZRDateTime& time)
    {
        std::string text;
        time.GetDateTimeText(text);
        return text;
    }

    platform::DialogDisplay previousDisplay = platform::DialogDisplay::Console;
    platform::ManualClock clock{1000};
    platform::ScopedClock scopedClock{clock};
    scentest::ScenarioBuilder builder;
    ZRDateTime start;
    scentest::TestGameDocument document;
    StandingNetwork network;
};

TEST_F(RunUntil, OpeningTwiceGivesOneDialogShowingTheGameTime)
{
    RunUntilDialog::Open();
    RunUntilDialog* dialog = RunUntilDialog::GetInstance();
    ASSERT_NE(dialog, nullptr);
    RunUntilDialog::Open();
    EXPECT_EQ(RunUntilDialog::GetInstance(), dialog);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->Dialog().GetCaption(), "Run Until...");
    EXPECT_EQ(dialog->GetTime(), start + ZRDuration(30));
    EXPECT_EQ(Shown(), TextOf(start + ZRDuration(30)));
}

// Each button moves the time by its minutes; "-1 Hour" right after opening is
// an hour before the game, and the next game minute brings it up to the clock.
TEST_F(RunUntil, TheButtonsStepTheTimeAndTheClockPushesItUp)
{
    // The test moves the clock itself: no game thread reads it meanwhile.
    document.StopGame();
    RunUntilDialog::Open();
    const ZRDateTime now = start + ZRDuration(30);
    const std::pair<int, int> steps[] = {{kPlusOneHour, 60},   {kPlusTenMinutes, 10},  {kPlusOneMinute, 1},
                                         {kMinusOneMinute, -1}, {kMinusTenMinutes, -10}, {kMinusOneHour, -60}};
    int total = 0;
    for (const auto& [id, minutes] : steps) {
        Press(id);
        total += minutes;
        EXPECT_EQ(RunUntilDialog::GetInstance()->GetTime().GetMinutes(), now.GetMinutes() + uint32_t(total));
    }
    Press(kMinusOneHour);
    EXPECT_EQ(RunUntilDialog::GetInstance()->GetTime(), now - ZRDuration(60));
    EXPECT_EQ(Shown(), TextOf(now - ZRDuration(60)));

    builder.Root().SetCurrentTime(now + ZRDuration(1));
    RunUntilDialog::GetInstance()->Update(GameEventThread::kMinuteDoneAfter, nullptr);
    EXPECT_EQ(RunUntilDialog::GetInstance()->GetTime(), now + ZRDuration(1));
    EXPECT_EQ(Shown(), TextOf(now + ZRDuration(1)));
    // A time ahead of the clock stays.
    Press(kPlusOneHour);
    RunUntilDialog::GetInstance()->Update(GameEventThread::kMinuteDoneAfter, nullptr);
    EXPECT_EQ(RunUntilDialog::GetInstance()->GetTime(), now + ZRDuration(61));
}

// OK hands the time over and the dialog goes: a later time runs the game at
// full speed; one that has already passed is handed over as it is, and the
// speed control then finds it reached. Cancel changes nothing.
TEST_F(RunUntil, OkHandsTheTimeOverAndCancelDoesNot)
{
    scentest::Recorder speeds;
    document.GetSpeedManager()->Attach(&speeds);
    RunUntilDialog::Open();
    Press(kPlusTenMinutes);
    Press(platform::IDOK);
    EXPECT_EQ(RunUntilDialog::GetInstance(), nullptr);
    EXPECT_EQ(document.GetRunUntil(0), start + ZRDuration(40));
    EXPECT_EQ(document.GetLocalSpeed(), 4);

    RunUntilDialog::Open();
    Press(kMinusTenMinutes);
    Press(platform::IDOK);
    auto reached = [&] {
        for (int code : speeds.codes)
            if (code == GameSpeedManager::kRunUntilReached)
                return true;
        return false;
    };
    ASSERT_TRUE(PumpUntilTrue(reached));
    EXPECT_EQ(document.GetRunUntil(0), ZRDateTime(0));
    EXPECT_EQ(document.GetLocalSpeed(), 0);

    RunUntilDialog::Open();
    Press(kPlusOneHour);
    Press(platform::IDCANCEL);
    EXPECT_EQ(RunUntilDialog::GetInstance(), nullptr);
    EXPECT_EQ(document.GetRunUntil(0), ZRDateTime(0));
    document.GetSpeedManager()->Detach(&speeds);
}

} // namespace
