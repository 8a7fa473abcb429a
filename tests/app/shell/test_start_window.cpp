// The start window on the headless desktop: its buttons scaled from the
// 1024 x 768 design, one hover sound per button entered, a click outside that
// does nothing, the commands it sends, and its deletion deferred while a
// command that destroyed it is still running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell/StartupWindow.h"
#include "app/testing/TestRunHarness.h"
#include "display/media/sound/DirectSound.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace {

namespace msg = platform::msg;

// The parent: records the commands and runs a hook on each.
class Parent : public platform::Window {
public:
    Parent() : platform::Window("TestParent") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message == msg::Command) {
            commands.push_back(platform::LowWord(wParam));
            if (onCommand)
                onCommand(platform::LowWord(wParam));
            return 0;
        }
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    std::vector<int> commands;
    std::function<void(int)> onCommand;
};

class Watcher : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        if (code == StartupWindow::kDestroyed)
            destroyed.push_back(argument);
    }
    std::vector<void*> destroyed;
};

class CountedStartupWindow : public StartupWindow {
public:
    explicit CountedStartupWindow(bool& deleted) : deleted(deleted) {}
    ~CountedStartupWindow() override { deleted = true; }
    bool& deleted;
};

std::vector<std::string> Starts(const std::vector<std::string>& log)
{
    std::vector<std::string> starts;
    for (const std::string& line : log)
        if (line.rfind("play ", 0) == 0)
            starts.push_back(line);
    return starts;
}

void StartWindowPump()
{
    while (platform::PumpOneMessage()) {
    }
}

class StartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = platform::GetCurrentDirectory();
        ASSERT_TRUE(platform::SetCurrentDirectory(HALBERD_PROGRAM_DIR));
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        ASSERT_TRUE(DirectSound::GetInstance().Create());
        platform::TakeSoundLog();
    }
    void TearDown() override
    {
        if (parent.IsCreated())
            platform::DestroyWindow(parent);
        StartWindowPump();
        platform::SetCurrentDirectory(folder);
    }
    StartupWindow* Open(int width, int height, StartupWindow* window = nullptr)
    {
        platform::SetScreenSize({width, height});
        namespace st = platform::styles;
        EXPECT_TRUE(platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, width, height},
                                             nullptr, 0));
        StartupWindow* start = window ? window : new StartupWindow();
        start->Attach(&watcher);
        EXPECT_TRUE(start->Create(&parent));
        platform::UpdateWindow(*start);
        return start;
    }

    std::string folder;
    Parent parent;
    Watcher watcher;
};

} // namespace

TEST_F(StartWindow, TheButtonsScaleWithTheWindow)
{
    struct Case {
        int width, height;
        platform::Rect newButton;
    } cases[] = {{1024, 768, {807, 486, 965, 521}},
                 {1280, 1024, {1008, 648, 1206, 694}},
                 {1920, 1080, {1513, 683, 1809, 732}}};
    for (const Case& c : cases) {
        StartupWindow* start = Open(c.width, c.height);
        const platform::Rect r = start->GetButton(0).target;
        EXPECT_EQ(r.left, c.newButton.left) << c.width;
        EXPECT_EQ(r.top, c.newButton.top) << c.width;
        EXPECT_EQ(r.right, c.newButton.right) << c.width;
        EXPECT_EQ(r.bottom, c.newButton.bottom) << c.width;
        platform::DestroyWindow(parent);
        StartWindowPump();
        EXPECT_EQ(watcher.destroyed.size(), 1u);
        watcher.destroyed.clear();
    }
}

TEST_F(StartWindow, EnteringAButtonPlaysTheHoverSoundOnceAndAClickSendsItsCommand)
{
    StartupWindow* start = Open(1024, 768);
    ASSERT_TRUE(start->GetSound(StartupWindow::kHoverSound).IsLoaded());
    platform::TakeSoundLog();
    auto move = [&](int x, int y) {
        start->WindowProc(msg::MouseMove, 0, platform::MakeLParam(x, y));
    };
    move(850, 500); // NEW
    move(850, 540); // straight onto LOAD
    move(850, 545); // still LOAD
    move(100, 100); // off every button: silent
    // Each at the battle sounds' volume (the silent animation's) and the file's
    // rate; a hover sound still playing is stopped for the next.
    const std::string hover = "play Sounds/Startup/Switch1.wav volume 0 frequency 22050";
    EXPECT_EQ(Starts(platform::TakeSoundLog()), (std::vector<std::string>{hover, hover}));
    EXPECT_EQ(start->GetHover(), -1);
    // A click outside every button does nothing.
    start->WindowProc(msg::LButtonDown, 0, platform::MakeLParam(100, 100));
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_TRUE(platform::TakeSoundLog().empty());
    // NEW, JOIN and QUIT reach the parent; the click sounds.
    for (auto [y, command] : {std::pair{500, 1134}, std::pair{620, 1920}, std::pair{720, 1821}}) {
        move(850, y);
        start->WindowProc(msg::LButtonDown, 0, platform::MakeLParam(850, y));
        EXPECT_EQ(parent.commands.back(), command);
    }
    EXPECT_EQ(parent.commands.size(), 3u);
    const std::vector<std::string> sounds = platform::TakeSoundLog();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play Sounds/Startup/Switch2.wav volume 0 frequency 22050"), 3);
}

// HOST's handler closes the window; the object outlives its window until the
// command has returned, and the top-level window hears 13002 once.
TEST_F(StartWindow, DestroyedWhileItsCommandRunsItIsDeletedWhenTheCommandReturns)
{
    bool deleted = false;
    StartupWindow* start = Open(1024, 768, new CountedStartupWindow(deleted));
    bool deletedDuringCommand = true;
    parent.onCommand = [&](int command) {
        if (command != 1577)
            return;
        platform::PostMessage(start->Handle(), msg::Close);
        StartWindowPump(); // the modal lobby would pump like this
        EXPECT_EQ(start->GetBusy(), 1);
        deletedDuringCommand = deleted;
    };
    start->Choose(2);
    EXPECT_FALSE(deletedDuringCommand);
    EXPECT_TRUE(deleted);
    ASSERT_EQ(watcher.destroyed.size(), 1u);
    EXPECT_EQ(parent.commands, std::vector<int>{1577});
}

// In a test run the first timer tick chooses NEW, once in the process; the
// ticks after it play the radio sounds as outside a test run, the first of
// them always.
TEST_F(StartWindow, ATestRunsFirstTickChoosesNewOnce)
{
    StartupWindow::ResetTestRunChoice();
    ASSERT_TRUE(TestRunHarness::GetInstance().ConfigureTestRun("scenario=Scenarios/Valmoro.hbs"));
    StartupWindow* start = Open(1024, 768);
    start->OnTimer(StartupWindow::kTimerId);
    EXPECT_EQ(parent.commands, std::vector<int>{1134});
    EXPECT_FALSE(start->HasPlayedRadio());
    platform::TakeSoundLog();
    start->OnTimer(StartupWindow::kTimerId);
    start->OnTimer(12);
    EXPECT_EQ(parent.commands, std::vector<int>{1134});
    EXPECT_TRUE(start->HasPlayedRadio());
    const std::vector<std::string> sounds = Starts(platform::TakeSoundLog());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find("Sounds/Startup/Radio"), std::string::npos);
    TestRunHarness::GetInstance().EndTestRun();
    StartupWindow::ResetTestRunChoice();
}

// Without a sound device the sounds are silent and the window works as with one.
TEST_F(StartWindow, WithoutASoundDeviceTheButtonsStillWorkSilently)
{
    platform::SetSoundBackend(platform::SoundBackend::None);
    StartupWindow* start = Open(1024, 768);
    start->WindowProc(msg::MouseMove, 0, platform::MakeLParam(850, 500));
    EXPECT_EQ(start->GetHover(), 0);
    start->OnTimer(StartupWindow::kTimerId);
    start->WindowProc(msg::LButtonDown, 0, platform::MakeLParam(850, 500));
    EXPECT_EQ(parent.commands, std::vector<int>{1134});
    EXPECT_TRUE(platform::TakeSoundLog().empty());
    platform::SetSoundBackend(platform::SoundBackend::Headless);
}
