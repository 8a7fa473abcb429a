/*
 * Exercises the platform layer's message queue, clock, timers, accelerators, SDL input and file
 * drops through their public calls. Most tests post or send to a window, pump the queue, then
 * compare the messages taken off it with those the window procedure saw. The queue belongs to a
 * thread and outlives a single test, so most tests drain it before they begin. The clock in use,
 * the SDL event source and its input window are shared state too: a test that changes one puts it
 * back before its window or clock goes out of scope. Timer tests mostly move a manual clock by
 * hand, which keeps their results independent of real delays.
 */
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/drop_files.h"
#include "platform/resources.h"
#include "platform/message.h"
#include "platform/message_sdl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Keeps a record of what reaches its procedure, whether dispatched from the queue or sent
// directly. The answer, message + wParam, lets a test tell that this procedure ran and with which
// arguments.
struct Recorder : Window {
    explicit Recorder(const char* cls = "recorder") : Window(cls) {}
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        // The last two fields are stored as 0, so key state has to be checked on the messages
        // Drain returns, not on these.
        seen.push_back(Message{Handle(), message, wParam, lParam, 0, 0});
        return static_cast<LResult>(message + wParam);
    }
    std::vector<Message> seen;
};

// Takes every waiting message off the queue and dispatches it.
std::vector<Message> Drain()
{
    std::vector<Message> got;
    Message m;
    // Peeking returns at once when nothing waits, where GetMessage would block. Dispatching inside
    // the loop means that messages posted by a handler are drained in the same call.
    while (PeekMessage(m, true)) {
        got.push_back(m);
        DispatchMessage(m);
    }
    return got;
}

} // namespace

TEST(Clock, ManualClockWrapsUnsigned)
{
    ManualClock clock(0xFFFFFFF0u);
    // Declared after the clock it installs, so it is destroyed first and the real clock is back
    // before the manual one dies.
    ScopedClock use(clock);
    const std::uint32_t start = TickCount();
    // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10. TicksSince still gives 0x20, because unsigned
    // subtraction wraps the same way; comparing ticks with < would not survive this.
    clock.Advance(0x20);
    EXPECT_EQ(TickCount(), 0x10u);
    EXPECT_EQ(TicksSince(TickCount(), start), 0x20u);
    GetClock().Sleep(5); // sleeping moves a manual clock
    EXPECT_EQ(TickCount(), 0x15u);
}

TEST(Clock, RealClockIsBackAfterScope)
{
    ManualClock clock(7);
    {
        ScopedClock use(clock);
        EXPECT_TRUE(GetClock().IsManual());
    }
    EXPECT_FALSE(GetClock().IsManual());
}

TEST(Messages, PostedMessagesComeInOrderThenQuit)
{
    Drain();
    Recorder w;
    ASSERT_TRUE(PostMessage(w.Handle(), msg::User + 1, 10, 20));
    ASSERT_TRUE(PostThreadMessage(CurrentThreadId(), msg::App + 1, 3, 4));
    // Posted before the last message on purpose: the quit must still be delivered after it.
    PostQuitMessage(5);
    ASSERT_TRUE(PostMessage(w.Handle(), msg::User + 2));

    Message m;
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, msg::User + 1); // peek without removing leaves it
    ASSERT_TRUE(GetMessage(m));
    EXPECT_EQ(m.window, w.Handle());
    EXPECT_EQ(DispatchMessage(m), LResult(msg::User + 1 + 10));
    ASSERT_TRUE(GetMessage(m));
    EXPECT_EQ(m.window, 0u);
    EXPECT_EQ(m.message, msg::App + 1);
    EXPECT_EQ(DispatchMessage(m), 0); // a thread message goes to no window
    ASSERT_TRUE(GetMessage(m));
    EXPECT_EQ(m.message, msg::User + 2); // the quit waits behind posted messages
    // GetMessage reports the quit by returning false, yet still fills in m, so the exit code 5 can
    // be read from wParam. Taking it uses it up, as the empty peek that follows shows.
    EXPECT_FALSE(GetMessage(m));
    EXPECT_EQ(m.message, msg::Quit);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_FALSE(PeekMessage(m, false));
}

TEST(Messages, DestroyedWindowLosesItsMessagesAndRefusesPosts)
{
    Drain();
    // Held by pointer so that the window can be destroyed in mid-test while its handle value is
    // kept.
    auto w = std::make_unique<Recorder>();
    const WindowHandle h = w->Handle();
    PostMessage(h, msg::User);
    w.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessage(h, msg::User));
    // A live Recorder would answer msg::User + 0, so an answer of 0 shows that no procedure ran.
    EXPECT_EQ(SendMessage(h, msg::User), 0);
    EXPECT_TRUE(Drain().empty());
}

TEST(Messages, ChildrenAreListedTopmostFirst)
{
    Recorder parent;
    // b is created after a and so lies above it, which puts it at index 0. The parent is declared
    // first and therefore outlives both children.
    Window a("a", "", &parent, 1), b("b", "", &parent, 2);
    ASSERT_EQ(parent.Children().size(), 2u);
    EXPECT_EQ(parent.Children()[0], &b);
    EXPECT_EQ(a.Parent(), &parent);
}

TEST(Messages, PostFromAnotherThreadWakesGet)
{
    Drain();
    Recorder w;
    std::thread poster([h = w.Handle()] {
        // The delay gives the main thread time to block in GetMessage, so that the post has to
        // wake it.
        SleepReal(20);
        PostMessage(h, msg::User + 9, 1, 2);
    });
    Message m;
    ASSERT_TRUE(GetMessage(m));
    poster.join();
    EXPECT_EQ(m.message, msg::User + 9);
}

TEST(Messages, SendFromAnotherThreadRunsOnTheOwner)
{
    Drain();
    struct Owner : Window {
        Owner() : Window("owner") {}
        LResult WindowProc(std::uint32_t message, WParam wParam, LParam) override
        {
            // Written and later read on the owner's thread, so it needs no lock; the answer
            // crosses threads and is atomic.
            ranOn = std::this_thread::get_id();
            if (message == msg::User)
                PostQuitMessage(0);
            return static_cast<LResult>(wParam * 2);
        }
        std::thread::id ranOn;
    } w;
    std::atomic<LResult> answer{0};
    std::thread sender([&, h = w.Handle()] { answer = SendMessage(h, msg::User, 21); });
    Message m;
    // The sender stays blocked until this thread pumps. The procedure posts the quit from within
    // the send, which puts it on this thread's queue and ends the loop; 21 * 2 gives the 42
    // checked below.
    while (GetMessage(m))
        DispatchMessage(m);
    sender.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(w.ranOn, std::this_thread::get_id());
}

TEST(Timers, FireOnTheManualClock)
{
    Drain();
    ManualClock clock(0xFFFFFFC0u); // across the wrap of the tick
    ScopedClock use(clock);
    Recorder w;
    ASSERT_EQ(SetTimer(w.Handle(), 7, 100), 7u);
    EXPECT_TRUE(Drain().empty());
    // The tick wraps after 64 of these 99, so the due time of 100 lies beyond the wrap, at tick
    // 36. At 35 the timer must still be silent.
    clock.Advance(99);
    EXPECT_TRUE(Drain().empty());
    clock.Advance(1);
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, msg::Timer);
    EXPECT_EQ(got[0].wParam, 7u);
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_TRUE(Drain().empty()); // not again until another period
    // 250 ticks hold two full periods of 100, yet a single message comes out.
    clock.Advance(250);           // late periods are not made up
    EXPECT_EQ(Drain().size(), 1u);
    ASSERT_TRUE(KillTimer(w.Handle(), 7));
    clock.Advance(1000);
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(KillTimer(w.Handle(), 7));
}

TEST(Timers, PostedMessagesGoFirstAndTwoTimersAlternate)
{
    Drain();
    ManualClock clock(0);
    ScopedClock use(clock);
    Recorder w;
    SetTimer(w.Handle(), 1, 10);
    SetTimer(w.Handle(), 2, 10);
    // Both timers are three periods late and were due before the post below, but the posted
    // message still comes first. Each timer then fires once, instead of the first one taking both
    // turns.
    clock.Advance(30);
    PostMessage(w.Handle(), msg::User);
    auto got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, msg::User);
    EXPECT_EQ(got[1].message, msg::Timer);
    EXPECT_EQ(got[2].message, msg::Timer);
    EXPECT_NE(got[1].wParam, got[2].wParam);
    KillTimer(w.Handle(), 1);
    KillTimer(w.Handle(), 2);
}

TEST(Timers, BlockedGetWakesWhenTheClockMoves)
{
    Drain();
    ManualClock clock(0);
    ScopedClock use(clock);
    Recorder w;
    SetTimer(w.Handle(), 3, 50);
    std::thread mover([&] {
        // Waits in real time, since Sleep on a manual clock would move the tick itself. Advancing
        // from this thread must wake the GetMessage blocked on the other.
        SleepReal(20);
        clock.Advance(50);
    });
    Message m;
    ASSERT_TRUE(GetMessage(m));
    mover.join();
    EXPECT_EQ(m.message, msg::Timer);
    KillTimer(w.Handle(), 3);
}

TEST(Timers, RealClockTimerEndsAWait)
{
    Drain();
    Recorder w;
    // No manual clock is installed here and nothing is posted, so only the real 30 ms period can
    // end the wait.
    SetTimer(w.Handle(), 4, 30);
    Message m;
    ASSERT_TRUE(GetMessage(m));
    EXPECT_EQ(m.message, msg::Timer);
    KillTimer(w.Handle(), 4);
}

TEST(Accelerators, TranslateKeysWithTheirModifiers)
{
    Drain();
    Recorder w;
    // Each entry holds flags, key and command. With AccelVirtKey it matches a key press; without
    // it, the character in a Char message.
    const AcceleratorTable table = {
        {AccelVirtKey | AccelControl, 'S', 100},
        {AccelVirtKey, vk::F1 + 4, 101},
        {0, '+', 102},
    };
    // Modifiers of a virtual key must match exactly, so Ctrl+Shift+S is not Ctrl+S. For a
    // character Shift is ignored, as it may be needed just to type '+', but Alt still rules the
    // match out.
    struct Case {
        std::uint32_t message;
        WParam key;
        std::uint32_t keys;
        int command; // -1: not translated
    } cases[] = {
        {msg::KeyDown, 'S', KeyControl, 100},
        {msg::KeyDown, 'S', 0, -1},
        {msg::KeyDown, 'S', KeyControl | KeyShift, -1},
        {msg::KeyDown, vk::F1 + 4, 0, 101},
        {msg::KeyUp, vk::F1 + 4, 0, -1},
        {msg::Char, '+', KeyShift, 102},
        {msg::Char, '+', KeyAlt, -1},
    };
    for (const Case& c : cases) {
        w.seen.clear();
        Message m{w.Handle(), c.message, c.key, 0, 0, c.keys};
        // The command is sent straight to the window, not queued: seen is filled with no Drain in
        // between.
        const bool done = TranslateAccelerator(w.Handle(), table, m);
        EXPECT_EQ(done, c.command >= 0) << c.message << " " << c.key;
        if (c.command >= 0) {
            ASSERT_EQ(w.seen.size(), 1u);
            EXPECT_EQ(w.seen[0].message, msg::Command);
            EXPECT_EQ(LowWord(w.seen[0].wParam), c.command);
            // A high word of 1 marks a command as coming from an accelerator, as in Win32.
            EXPECT_EQ(HighWord(w.seen[0].wParam), 1);
        } else {
            EXPECT_TRUE(w.seen.empty());
        }
    }
    RegisterAcceleratorTable(9001, table);
    ASSERT_TRUE(FindAcceleratorTable(9001));
    EXPECT_EQ(FindAcceleratorTable(9001)->size(), 3u);
    EXPECT_FALSE(FindAcceleratorTable(9002));
}

TEST(SdlBackEnd, PostsWakeTheLoopAndKeysBecomeMessages)
{
    Drain();
    if (!UseSdlEvents())
        GTEST_SKIP() << "SDL events unavailable: " << SDL_GetError();
    Recorder w;
    SetSdlInputWindow(w.Handle());

    std::thread poster([h = w.Handle()] {
        SleepReal(30);
        // The queue must wake a loop that is now waiting on SDL events.
        PostMessage(h, msg::User + 3);
    });
    Message m;
    ASSERT_TRUE(GetMessage(m));
    poster.join();
    EXPECT_EQ(m.message, msg::User + 3);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_s;
    key.key.keysym.mod = KMOD_LCTRL;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "a\xc3\xa9", sizeof text.text.text); // "a", e acute
    ASSERT_EQ(SDL_PushEvent(&text), 1);

    auto got = Drain();
    // The key gives KeyDown and a Char, and the text event gives one Char per code point, not per
    // byte: C3 A9 decodes to (3 << 6) + 0x29 = 0xE9. S is the 19th letter, hence the control
    // character 19.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, msg::KeyDown);
    EXPECT_EQ(got[0].wParam, WParam('S'));
    EXPECT_EQ(got[0].keyState, std::uint32_t(KeyControl));
    // Ctrl with a letter makes its control character, as text input never does
    EXPECT_EQ(got[1].message, msg::Char);
    EXPECT_EQ(got[1].wParam, WParam(19));
    EXPECT_EQ(got[2].message, msg::Char);
    EXPECT_EQ(got[2].wParam, WParam('a'));
    EXPECT_EQ(got[3].wParam, WParam(0xE9));

    // Backspace and Enter make theirs; Alt with a letter and a key released make none
    struct Press {
        SDL_Keycode sym;
        std::uint16_t mod;
        bool down;
        std::vector<std::uint32_t> messages;
        // Zero means that no Char is expected, and the check on it is skipped.
        WParam character;
    };
    // A plain x gives KeyDown alone, because its character arrives in a separate text event, which
    // is not pushed here.
    for (const Press& p : {Press{SDLK_BACKSPACE, 0, true, {msg::KeyDown, msg::Char}, 8},
                           Press{SDLK_RETURN, 0, true, {msg::KeyDown, msg::Char}, 13},
                           Press{SDLK_c, KMOD_LALT | KMOD_LCTRL, true, {msg::SysKeyDown}, 0},
                           Press{SDLK_BACKSPACE, 0, false, {msg::KeyUp}, 0},
                           Press{SDLK_x, 0, true, {msg::KeyDown}, 0}}) {
        SDL_Event e{};
        e.type = p.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = p.sym;
        e.key.keysym.mod = p.mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        got = Drain();
        std::vector<std::uint32_t> messages;
        for (const Message& m : got)
            messages.push_back(m.message);
        EXPECT_EQ(messages, p.messages) << p.sym;
        // The size is tested again because a failed EXPECT above does not stop the loop, and
        // got[1] must exist.
        if (p.character && got.size() == 2) {
            EXPECT_EQ(got[1].wParam, p.character) << p.sym;
        }
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // SDL's quit arrives as Close for the input window, not as Quit, so the window decides whether
    // the loop ends.
    got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, msg::Close);

    // Cleared while w still exists, so that SDL input is not left aimed at a dead handle.
    SetSdlInputWindow(0);
    StopSdlEvents();
}

TEST(Messages, TwoThreadsSendingToEachOtherDoNotWaitForEver)
{
    // Each thread is inside SendMessage at the same moment, so a waiting sender has to answer
    // sends that come in or both would hang.
    Drain();
    struct Answering : Window {
        Answering() : Window("answering") {}
        LResult WindowProc(std::uint32_t, WParam wParam, LParam) override { return static_cast<LResult>(wParam + 1); }
    } mine;
    std::atomic<WindowHandle> theirs{0};
    std::atomic<bool> finished{false};
    std::thread other([&] {
        struct Asking : Window {
            explicit Asking(WindowHandle back) : Window("asking"), back(back) {}
            LResult WindowProc(std::uint32_t message, WParam wParam, LParam) override
            {
                if (message == msg::Close) {
                    PostQuitMessage(0);
                    return 0;
                }
                // asks the sender's thread while the sender waits for this answer
                return SendMessage(back, msg::User, wParam * 10) * 2;
            }
            WindowHandle back;
        } w(mine.Handle());
        // Published only once the window exists; the main thread spins until the handle is no
        // longer 0.
        theirs = w.Handle();
        Message m;
        while (GetMessage(m))
            DispatchMessage(m);
        finished = true;
    });
    while (!theirs.load())
        std::this_thread::yield();
    // The other window sends back 4 * 10 = 40, mine answers 41, and the doubled 82 returns here.
    EXPECT_EQ(SendMessage(theirs.load(), msg::User, 4), (4 * 10 + 1) * 2);
    PostMessage(theirs.load(), msg::Close);
    other.join();
    EXPECT_TRUE(finished);
}

TEST(Messages, RegisteredMessagesKeepOneNumberPerName)
{
    std::uint32_t wheel = RegisterWindowMessage("Test_WheelRoll");
    EXPECT_GE(wheel, 0xC000u);
    EXPECT_LE(wheel, 0xFFFFu);
    // Names are matched without regard to case, so this finds the first number again instead of
    // taking a new one.
    EXPECT_EQ(RegisterWindowMessage("test_wheelroll"), wheel);
    EXPECT_EQ(FindWindowMessage("TEST_WHEELROLL"), wheel);
    std::uint32_t other = RegisterWindowMessage("Test_Other");
    EXPECT_NE(other, wheel);
    // 0 lies outside the range C000 to FFFF and so can stand for no message. Looking up an unknown
    // name also gives 0.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(FindWindowMessage("Test_NeverRegistered"), 0u);
}

TEST(SdlBackEnd, DroppedFilesReachTheWindowThatAcceptsThemOnce)
{
    Drain();
    if (!UseSdlEvents())
        GTEST_SKIP() << "SDL events unavailable: " << SDL_GetError();
    Recorder w;
    SetSdlInputWindow(w.Handle());
    auto pushDrop = [](std::uint32_t type, const char* file) {
        SDL_Event e{};
        e.type = type;
        // SDL 2 leaves it to the receiver of a drop event to free the name with SDL_free, so it
        // must come from SDL's allocator, not be a literal.
        e.drop.file = file ? SDL_strdup(file) : nullptr;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    auto dropTwo = [&] {
        pushDrop(SDL_DROPBEGIN, nullptr);
        pushDrop(SDL_DROPFILE, "/maps/one.hbp");
        pushDrop(SDL_DROPFILE, "/maps/two words.hbp");
        pushDrop(SDL_DROPCOMPLETE, nullptr);
    };

    // a window that does not accept files is given nothing
    dropTwo();
    EXPECT_TRUE(Drain().empty());

    DragAcceptFiles(w, true);
    dropTwo();
    auto got = Drain();
    // The files between begin and complete are gathered into one message. Its wParam is a handle
    // to the list, which stays readable until DragFinish releases it.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, msg::DropFiles);
    EXPECT_EQ(DragQueryFiles(got[0].wParam), (std::vector<std::string>{"/maps/one.hbp", "/maps/two words.hbp"}));
    DragFinish(got[0].wParam);
    EXPECT_TRUE(DragQueryFiles(got[0].wParam).empty());

    // a file without begin and end comes alone; the next drop holds only its own
    pushDrop(SDL_DROPFILE, "/maps/three.hbp");
    dropTwo();
    got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(DragQueryFiles(got[0].wParam), std::vector<std::string>{"/maps/three.hbp"});
    EXPECT_EQ(DragQueryFiles(got[1].wParam).size(), 2u);
    DragFinish(got[0].wParam);
    DragFinish(got[1].wParam);

    DragAcceptFiles(w, false);
    SetSdlInputWindow(0);
    StopSdlEvents();
}

TEST(Drops, AChildTakesDropsThroughTheParentThatAcceptsThem)
{
    Recorder parent("drop-parent");
    Recorder child("drop-child");
    ASSERT_TRUE(CreateWindowEx(parent, styles::WS_EX_ACCEPTFILES, "", styles::WS_POPUP | styles::WS_VISIBLE,
                               {100, 100, 300, 300}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(child, 0, "", styles::WS_CHILD | styles::WS_VISIBLE, {10, 10, 60, 60}, &parent, 1));
    // Creating the windows may have queued or sent messages; these are cleared so that the count
    // below covers the drop alone.
    Drain();
    parent.seen.clear();
    EXPECT_EQ(DropTargetOf(&child), &parent);
    // The child starts at 110,110 on the desktop, its position counting from the parent's corner,
    // so 120,120 lies over the child. It does not accept files, and the drop goes to its parent.
    EXPECT_TRUE(PostDroppedFiles({"/a.hbp"}, {120, 120}));
    EXPECT_FALSE(PostDroppedFiles({}, {120, 120}));
    EXPECT_FALSE(PostDroppedFiles({"/b.hbp"}, {5, 5})); // the bare desktop
    Drain();
    ASSERT_EQ(parent.seen.size(), 1u);
    EXPECT_EQ(parent.seen[0].message, msg::DropFiles);
    // The point is still the desktop position that was posted, not one relative to the parent.
    EXPECT_EQ(DragQueryPoint(parent.seen[0].wParam), (Point{120, 120}));
    DragFinish(parent.seen[0].wParam);
    EXPECT_TRUE(child.seen.empty() || child.seen.back().message != msg::DropFiles);
    DestroyWindow(parent);
}
