/*
 * Drives ZRApplication through its start-up, message loop, idle time and accelerator handling, and
 * checks the order of events. TestApp and LogWindow write into one shared log, so dispatched
 * messages and application callbacks can be compared as a single sequence. FakeServices replaces
 * the screen, program path and profile access. The services, main window, text filter and current
 * directory are global state, so the cases reset what they set before their local objects go away.
 */
#include "foundation/base/Thread.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRTextFilter.h"

#include "platform/clock.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

using namespace platform;

namespace {

class FakeServices : public ZRApplicationServices {
public:
    std::string GetProgramFilePath() override { return programPath; }
    int GetScreenBitsPerPixel() override { return bitsPerPixel; }
    void ShowMessage(const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + "|" + text);
        // Acts as a user who changes the display settings while the box is open, so the second
        // test of the colour depth sees the new value.
        bitsPerPixel = bitsAfterMessage;
    }
    void SetProfileKey(const std::string& key) override { profileKey = key; }

    std::string programPath;
    int bitsPerPixel = 32;
    int bitsAfterMessage = 8;
    std::vector<std::string> shown;
    std::string profileKey;
};

// Logs each callback and ends the loop by a posted quit. Exit code 3 means the message count ended
// it, 4 that idle time did, so the result of Run tells which way was taken.
class TestApp : public ZRApplication {
public:
    std::string GetApplicationName() const override { return "Halberd"; }
    void OnEachMessage() override
    {
        log.push_back("each");
        // Zero means no limit: the first operand stops the countdown from going below zero.
        if (quitAfter && --quitAfter == 0)
            PostQuitMessage(3);
    }
    bool OnIdle(long count) override
    {
        log.push_back("idle" + std::to_string(count));
        const bool more = ZRApplication::OnIdle(count);
        // A false result from the base class means that idle work has come to rest. With
        // restsBeforeQuit at 2, the first rest lowers it to 1 and the second reaches 0 and quits.
        if (!more && (quitWhenRested || (restsBeforeQuit && --restsBeforeQuit == 0)))
            PostQuitMessage(4);
        if (!more)
            ++rests;
        return more;
    }
    std::vector<std::string> log;
    // Atomic because a second thread polls it while the loop runs.
    std::atomic<int> rests{0};
    int quitAfter = 0;
    bool quitWhenRested = false;
    int restsBeforeQuit = 0;
};

// Holds a reference to the application's log, so the application must be declared before the
// window and outlive it.
struct LogWindow : Window {
    LogWindow(std::vector<std::string>& log) : Window("log"), log(log) {}
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam) override
    {
        // A command is logged by the id in the low word of wParam, other messages by their
        // distance from msg::User, so User + 1 reads "msg1".
        log.push_back(message == msg::Command ? "command" + std::to_string(LowWord(wParam))
                                              : "msg" + std::to_string(message - msg::User));
        return 0;
    }
    std::vector<std::string>& log;
};

// Empties this thread's message queue. Anything left by an earlier test would add entries to the
// log and break the exact comparisons.
void Drain()
{
    Message m;
    while (PeekMessage(m, true)) {
    }
}

// InitInstance changes the directory of the whole process; the destructor restores it even when an
// assertion leaves the test early.
struct CurrentDirectoryGuard {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CurrentDirectoryGuard() { std::filesystem::current_path(saved); }
};

} // namespace

TEST(ZRApplication, OnEachMessageRunsOncePerMessageBeforeAnyIdle)
{
    Drain();
    TestApp app;
    LogWindow w(app.log);
    for (int i = 1; i <= 3; ++i)
        PostMessage(w.Handle(), msg::User + i);
    app.quitWhenRested = true;
    EXPECT_EQ(app.Run(), 4);
    // The step follows the dispatch of its message, and idle starts only when the queue is empty.
    // The base class asks for more after count 0 and rests after count 1. The quit message itself
    // adds no entry.
    const std::vector<std::string> expected = {"msg1", "each", "msg2", "each", "msg3", "each", "idle0", "idle1"};
    EXPECT_EQ(app.log, expected);
}

TEST(ZRApplication, MessageArrivingWhileIdleRunsTheStepOnceThenIdlesAgain)
{
    Drain();
    TestApp app;
    LogWindow w(app.log);
    PostMessage(w.Handle(), msg::User + 1);
    // The second rest, after the late message, ends the loop.
    app.restsBeforeQuit = 2;
    // Arrives while the loop waits, after its idle calls have come to rest.
    std::thread later([&app, h = w.Handle()] {
        while (app.rests.load() == 0)
            SleepReal(1);
        PostMessage(h, msg::User + 2);
    });
    EXPECT_EQ(app.Run(), 4);
    later.join();
    // The idle count starts again from 0 after the new message.
    const std::vector<std::string> expected = {"msg1", "each", "idle0", "idle1",
                                               "msg2", "each", "idle0", "idle1"};
    EXPECT_EQ(app.log, expected);
}

TEST(ZRApplication, IdleDeliversQueuedNotificationsOnlyWhenPending)
{
    Drain();
    TestApp app;
    EXPECT_EQ(ZRDeferredNotifications::GetWakeThread(), CurrentThreadId());
    // Starts from a known flag, whatever an earlier test left behind.
    ZRDeferredNotifications::ClearPending();
    app.OnIdle(0);
    EXPECT_FALSE(ZRDeferredNotifications::IsPending());

    // A notification from a worker waits in the queue; idle time without the pending
    // flag leaves it there, idle time with the flag delivers everything queued.
    struct Notifier : Thread {
        Notifier(ZRSubject& s, int c) : subject(s), code(c) {}
        // Stops the thread while this object is still whole, since Run uses its members.
        ~Notifier() override { Stop(); }
        void Run() override { subject.Notify(code, nullptr); }
        ZRSubject& subject;
        int code;
    };
    struct Codes : ZRObserver {
        void Update(int code, void*) override { seen.push_back(code); }
        std::vector<int> seen;
    };
    ZRSubject subject;
    Codes observer;
    subject.Attach(&observer);
    auto notifyFromAWorker = [&](int code) {
        Notifier worker(subject, code);
        worker.Start();
        // Waits for the worker to finish, so the notification is queued by the time the helper
        // returns.
        while (worker.IsRunning())
            SleepReal(1);
    };
    notifyFromAWorker(1);
    EXPECT_TRUE(ZRDeferredNotifications::IsPending());
    // The flag and the queue are separate: clearing the flag leaves code 1 queued.
    ZRDeferredNotifications::ClearPending();
    app.OnIdle(0);
    EXPECT_TRUE(observer.seen.empty());
    EXPECT_EQ(ZRDeferredNotifications::Count(), 1u);
    notifyFromAWorker(2);
    app.OnIdle(0);
    // The second notification raised the flag again, so one idle call delivers both codes in the
    // order they were queued.
    EXPECT_EQ(observer.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
    EXPECT_FALSE(ZRDeferredNotifications::IsPending());
    Drain();
}

TEST(ZRApplication, StartUpStepsInOrder)
{
    Drain();
    CurrentDirectoryGuard guard;
    const auto folder = std::filesystem::temp_directory_path() / "halberd-app-test";
    std::filesystem::create_directories(folder);
    FakeServices services;
    // No file of that name is needed; only the folder part becomes the current directory.
    services.programPath = (folder / "halberd").string();
    ZRApplication::SetServices(&services);
    // Cleared first, so that the filter found below must have been set by InitInstance.
    SetArchiveTextFilter(nullptr);

    TestApp app;
    EXPECT_TRUE(app.InitInstance());
    // The temporary path may run through symbolic links, so it is resolved before the comparison.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder));
    EXPECT_TRUE(services.shown.empty()); // enough colours: no message
    EXPECT_EQ(services.profileKey, "Kestrel Games");
    EXPECT_EQ(app.GetProfileKey(), "Kestrel Games");
    EXPECT_EQ(GetArchiveTextFilter(), &ZRTextFilter::GetInstance());

    // The pointer must not outlive the local services object.
    ZRApplication::SetServices(nullptr);
    SetArchiveTextFilter(nullptr);
    std::filesystem::remove_all(folder);
}

TEST(ZRApplication, ColourDepthMessageAndRetest)
{
    CurrentDirectoryGuard guard;
    struct Case {
        int before;
        int after;
        bool passes;
        bool message;
    } cases[] = {
        {16, 16, true, false},
        {8, 8, false, true},
        {8, 15, false, true},
        {8, 16, true, true},
        {15, 32, true, true},
    };
    // 16 bits is the least that passes. The depth is read again once after the message: 8 then 15
    // still fails, 8 then 16 goes on. The message appears at most once.
    for (const Case& c : cases) {
        FakeServices services;
        services.bitsPerPixel = c.before;
        services.bitsAfterMessage = c.after;
        ZRApplication::SetServices(&services);
        TestApp app;
        EXPECT_EQ(app.InitInstance(), c.passes) << c.before << " then " << c.after;
        ASSERT_EQ(services.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(services.shown[0],
                      "Halberd|Sorry, \"Halberd\" requires at least 16 bit color.\n\nEither change display "
                      "settings now to continue, or run this program again after changing the display settings.");
        }
        // a failed test stops the start-up before the profile key
        EXPECT_EQ(services.profileKey.empty(), !c.passes);
    }
    ZRApplication::SetServices(nullptr);
    SetArchiveTextFilter(nullptr);
}

TEST(ZRApplication, UnreadableProgramPathLeavesTheDirectory)
{
    CurrentDirectoryGuard guard;
    // An empty path is no failure: start-up goes on and only the change of directory is left out.
    FakeServices services; // empty path
    ZRApplication::SetServices(&services);
    TestApp app;
    const auto before = std::filesystem::current_path();
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(std::filesystem::current_path(), before);
    ZRApplication::SetServices(nullptr);
    SetArchiveTextFilter(nullptr);
}

TEST(ZRApplication, AcceleratorsNeedATableAndAMainWindow)
{
    Drain();
    RegisterAcceleratorTable(1005, {{AccelVirtKey | AccelControl, 'O', 57601}});
    TestApp app;
    LogWindow w(app.log);
    // Ctrl+O, matching the table entry registered above for command 57601.
    Message key{w.Handle(), msg::KeyDown, 'O', 0, 0, KeyControl};

    EXPECT_FALSE(app.LoadAcceleratorTable(4242));
    EXPECT_FALSE(app.PreTranslateMessage(key)); // no table
    ASSERT_TRUE(app.LoadAcceleratorTable(1005));
    EXPECT_FALSE(app.PreTranslateMessage(key)); // no main window
    EXPECT_EQ(ZRApplication::GetMainWindow(), nullptr);
    ZRApplication::SetMainWindow(&w);
    EXPECT_EQ(ZRApplication::GetMainWindow(), &w);
    // True means the key was used up: the window got the command instead.
    EXPECT_TRUE(app.PreTranslateMessage(key));
    EXPECT_EQ(app.log, std::vector<std::string>{"command57601"});

    // Through the loop: the key becomes the command and is not dispatched itself.
    app.log.clear();
    PostInput(key);
    app.quitAfter = 1;
    EXPECT_EQ(app.Run(), 3);
    // A dispatched key would have added a "msg" entry. The step still runs for a translated
    // message, which lets quitAfter end the loop.
    EXPECT_EQ(app.log, (std::vector<std::string>{"command57601", "each"}));
    ZRApplication::SetMainWindow(nullptr);
}

TEST(ZRApplication, OneApplicationAtATime)
{
    EXPECT_EQ(ZRApplication::GetApplication(), nullptr);
    {
        // The constructor registers the application and the destructor removes it, so the scope
        // decides what GetApplication returns.
        TestApp app;
        EXPECT_EQ(ZRApplication::GetApplication(), &app);
    }
    EXPECT_EQ(ZRApplication::GetApplication(), nullptr);
    EXPECT_EQ(ZRApplication::GetMainWindow(), nullptr);
}

TEST(ZRApplication, DefaultServicesShowTheBoxWithoutOwnerAndOkOnly)
{
    ScriptedPrompter prompter;
    Prompter* before = SetPrompter(&prompter);
    ZRApplicationServices defaults;
    defaults.ShowMessage("Halberd", "text");
    // Restored before the assertions, because a failing ASSERT returns at once and the prompter is
    // local.
    SetPrompter(before);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0], (MessageBoxRequest{"text", "Halberd", MB_OK, false}));
    EXPECT_FALSE(defaults.GetProgramFilePath().empty());
}
