/*
 * Checks nested working displays through a registered window that logs what the displays ask of
 * it. Opening a display sends its title and text, closing it brings back the one beneath, and the
 * window is shown for the first and hidden after the last. Changes also let waiting messages
 * through, which a counting system object measures. Both test objects replace a registered one,
 * which is put back afterwards.
 */
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/base/ZRWorkingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingWindow : ZRWorkingWindow {
    std::vector<std::string> calls;
    bool visible = false;
    std::string title, text, status;
    void Hide() override
    {
        calls.push_back("Hide");
        visible = false;
    }
    void Show() override
    {
        calls.push_back("Show");
        visible = true;
    }
    void SetTitleAndText(const std::string& t, const std::string& x) override
    {
        calls.push_back("Title " + t + " | " + x);
        title = t;
        text = x;
    }
    void SetStatus(const std::string& s) override
    {
        calls.push_back("Status " + s);
        status = s;
    }
};

// Registers itself for its own lifetime. The default member initializer of before runs ahead of
// the constructor body, so it picks up the current system before Register(this) replaces it; the
// destructor restores it.
struct CountingSystem : ZRSystem {
    ZRSystem* before = ZRSystem::GetInstance();
    int pumps = 0;
    CountingSystem() { Register(this); }
    ~CountingSystem() override { Register(before); }
    void ProcessPendingMessages() override { ++pumps; }
};

class WorkingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = ZRWorkingWindow::GetRegistered();
        ZRWorkingWindow::Register(&window);
    }
    void TearDown() override { ZRWorkingWindow::Register(before); }
    RecordingWindow window;
    ZRWorkingWindow* before = nullptr;
};

} // namespace

TEST_F(WorkingWindow, NestedDisplaysRestoreTheOuterOne)
{
    {
        ZRWorkingWindowDisplay outer("Loading", "Loading scenario...");
        EXPECT_TRUE(window.visible);
        ZRWorkingWindowDisplay::SetStatusProgress("Loading", CPodFloat(0.5));
        EXPECT_EQ(window.status, "Loading (50%)");
        {
            ZRWorkingWindowDisplay inner("Halberd", "Connecting to host.");
            EXPECT_EQ(window.title, "Halberd");
            EXPECT_EQ(window.text, "Connecting to host.");
            ZRWorkingWindowDisplay::SetStatus("Please wait while connecting to host...");
            EXPECT_EQ(window.status, "Please wait while connecting to host...");
            EXPECT_EQ(ZRWorkingWindowDisplay::GetDepth(), 2);
        }
        EXPECT_TRUE(window.visible);
        EXPECT_EQ(window.title, "Loading");
        EXPECT_EQ(window.text, "Loading scenario...");
        EXPECT_EQ(window.status, "Loading (50%)");
    }
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(ZRWorkingWindowDisplay::GetDepth(), 0);
    // The inner display adds no Show or Hide, as the window is already up; closing it replays the
    // outer title, text and last status. Show comes before the first title, and Hide is sent once,
    // when the depth falls from 1 to 0.
    const std::vector<std::string> expected = {
        "Show",
        "Title Loading | Loading scenario...",
        "Status Loading (50%)",
        "Title Halberd | Connecting to host.",
        "Status Please wait while connecting to host...",
        "Title Loading | Loading scenario...",
        "Status Loading (50%)",
        "Hide",
    };
    EXPECT_EQ(window.calls, expected);
}

TEST_F(WorkingWindow, ARestoredDisplayWithoutStatusShowsWorking)
{
    ZRWorkingWindowDisplay outer("Starting Single Player Game", "Please wait while game is initialised");
    {
        ZRWorkingWindowDisplay inner("Loading", "Loading Halberd...");
        ZRWorkingWindowDisplay::SetStatus("Loading data files");
    }
    // The outer display never set a status, so closing the inner one must put the default here, or
    // "Loading data files" would stay up under the outer title.
    EXPECT_EQ(window.status, "Working...");
    EXPECT_EQ(window.title, "Starting Single Player Game");
}

TEST_F(WorkingWindow, ProgressPercentRoundsDown)
{
    struct Case {
        CPodFloat fraction;
        const char* status;
    };
    // Rounding is towards minus infinity, not zero: 0.999 is 99.9 percent and shows 99, while
    // -0.001 is -0.1 percent and shows -1.
    const Case cases[] = {
        {CPodFloat(0.5), "Loading (50%)"},
        {CPodFloat(0.999), "Loading (99%)"},
        {CPodFloat(0), "Loading (0%)"},
        {CPodFloat(1), "Loading (100%)"},
        {CPodFloat(-0.001), "Loading (-1%)"},
    };
    ZRWorkingWindowDisplay display("Working", "Please wait ...");
    for (const Case& c : cases) {
        ZRWorkingWindowDisplay::SetStatusProgress("Loading", c.fraction);
        EXPECT_EQ(window.status, c.status);
    }
}

TEST_F(WorkingWindow, EveryChangeLetsMessagesThrough)
{
    CountingSystem system;
    {
        ZRWorkingWindowDisplay display("Working", "Please wait ...");
        EXPECT_EQ(system.pumps, 2); // before the push and after the texts
        ZRWorkingWindowDisplay::SetStatus("Step");
        EXPECT_EQ(system.pumps, 3);
        ZRWorkingWindowDisplay::SetStatusProgress("Step", CPodFloat(0.25));
        EXPECT_EQ(system.pumps, 4);
    }
    // Closing pumps once more: 2 for opening, 1 for each of the two status calls and 1 here make
    // 5.
    EXPECT_EQ(system.pumps, 5);
}

TEST_F(WorkingWindow, StatusWithoutADisplayIsIgnored)
{
    ZRWorkingWindowDisplay::SetStatus("nowhere");
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(WorkingWindow, ALaterRegistrationReplacesTheWindow)
{
    RecordingWindow game;
    ZRWorkingWindow::Register(&game);
    {
        ZRWorkingWindowDisplay display("Loading", "Loading Halberd...");
    }
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(game.calls.front(), "Show");
    // game is destroyed when this body ends, before TearDown runs, so the fixture's window is
    // registered again first.
    ZRWorkingWindow::Register(&window);
}
