// The window control and its hook, through a child window in the headless
// desktop with injected input on the manual clock.
#include "KSWindowTestSupport.h"

#include "ksui/frame/KSChildWindow.h"
#include "ksui/frame/KSCursor.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSWindowHook.h"

using namespace kstest;
using platform::MouseButton;
using platform::Point;

namespace {

// Two probes sit side by side in a 300 by 200 child window and write into one log, so a test reads
// from a single list what reached which control and in what order. At() adds the window's corner
// at 20, 30, and a probe logs positions from its own corner: At(30, 30) is the screen point 50, 60
// and shows up as 20,20 in a.
class WindowTest : public Desk {
protected:
    void SetUp() override
    {
        Desk::SetUp();
        ASSERT_TRUE(child.Create(&frame, {20, 30, 320, 230}));
        a = new Probe(log, "a");
        a->Create({10, 10, 110, 60}, &child, "a", 11);
        b = new Probe(log, "b");
        b->Create({150, 10, 250, 60}, &child, "b", 12);
        Pump();
        // Whatever creation and the first pump logged is dropped, so the indices and sizes checked
        // in the tests count from zero.
        log.clear();
    }
    void TearDown() override
    {
        // The child goes first, in the reverse order of SetUp, before the base takes down its own
        // part.
        child.Destroy();
        Desk::TearDown();
    }
    // A point of the child window's client area on the screen.
    static Point At(int x, int y) { return {20 + x, 30 + y}; }

    KSChildWindow child;
    // The fixture never deletes the probes; a test that wants one gone calls its Destroy().
    Probe* a = nullptr;
    Probe* b = nullptr;
};

} // namespace

TEST_F(WindowTest, DoubleClicksNeedTwentyPixelsAndHalfASecond)
{
    struct Case {
        int dx;
        std::uint32_t ms;
        const char* second;
    };
    // One pair well inside both limits, one too far apart, one too late, and one just inside both
    // at 19 px and 499 ms. The expected x is 20 + dx, since a's left edge is at 10 in the window.
    for (Case c : {Case{10, 300, "a ldbl 30,20"}, Case{25, 100, "a ldown 45,20"}, Case{0, 600, "a ldown 20,20"},
                   Case{19, 499, "a ldbl 39,20"}}) {
        log.clear();
        Advance(1000); // no pair with the case before
        Click(At(30, 30));
        Advance(c.ms);
        Click(At(30 + c.dx, 30));
        // Each click leaves a press and a release, so the second press is entry 2.
        ASSERT_EQ(log.size(), 4u) << c.dx;
        EXPECT_EQ(log[0], "a ldown 20,20");
        EXPECT_EQ(log[2], c.second) << c.dx << " px, " << c.ms << " ms";
    }
    // a third click after a double click starts a new pair
    log.clear();
    Advance(1000);
    Click(At(30, 30));
    Click(At(30, 30));
    Click(At(30, 30));
    // Entry 4 is the third press: down, up, double, up, down, up.
    EXPECT_EQ(log[4], "a ldown 20,20");
}

TEST_F(WindowTest, ASecondButtonWhileOneIsDownIsIgnored)
{
    Button(MouseButton::Left, true, At(20, 20));
    EXPECT_EQ(platform::GetCapture(), child.GetHost());
    EXPECT_EQ(child.GetCaptureControl(), a);
    // This point lies over b, which must hear nothing while a holds the capture.
    Button(MouseButton::Right, true, At(160, 20));
    Move(At(200, 25)); // the capture control follows outside itself
    Button(MouseButton::Left, false, At(200, 25));
    // By now the capture is gone and the pointer is over b, and this release still adds no entry.
    Button(MouseButton::Right, false, At(200, 25));
    EXPECT_EQ(log, (std::vector<std::string>{"a ldown 10,10", "a lmove 190,15", "a lup 190,15"}));
    // The platform's capture and the window's own record of it must both be cleared.
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_FALSE(child.HasGotCapture());
}

TEST_F(WindowTest, LeavingAControlForTheBackgroundShowsTheArrow)
{
    a->SetToolTipText(nullptr);
    Move(At(20, 20));
    EXPECT_EQ(child.GetMouseOverControl(), a);
    // The point is right of a, left of b and below both, but still inside the window, so the
    // window itself becomes the control under the pointer.
    Move(At(130, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"a move 10,10", "a leave"}));
    EXPECT_EQ(child.GetMouseOverControl(), &child);
    EXPECT_EQ(platform::GetCurrentCursor(), KSCursor::GetStandardCursor(kKSCursor_Arrow));
    // out of the window altogether: the leave notice reaches the window
    log.clear();
    Move(At(20, 20));
    // This is outside the window's screen box, which ends at 320, 230. The control under the
    // pointer is then null and not the window.
    Move({600, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"a move 10,10", "a leave"}));
    EXPECT_EQ(child.GetMouseOverControl(), nullptr);
}

TEST_F(WindowTest, AHiddenFocusControlLosesTheFocusADestroyedOneSilently)
{
    a->TakeFocus();
    // Keys need two steps to arrive: the platform's focus on the window's host, and the window's
    // own focus control, which TakeFocus set.
    platform::SetFocus(child.GetHost());
    platform::InjectChar('x');
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"a key 120"}));
    log.clear();
    a->Show(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a losefocus"}));
    EXPECT_EQ(child.GetFocusControl(), nullptr);
    // With no focus control the key has nowhere to go, so the log keeps its one entry.
    platform::InjectKey(platform::vk::Left, true);
    Pump();
    EXPECT_EQ(log.size(), 1u);

    b->TakeFocus();
    platform::InjectKey(platform::vk::Left, true);
    platform::InjectKey(platform::vk::F1, true);
    Pump();
    // With the pointer over b as well, Destroy has two references to clear, the focus and the
    // control under the pointer.
    Move(At(160, 20));
    log.clear();
    b->Destroy(); // it was under the pointer too
    // The leave is reported but no losefocus, although the focus pointer is cleared all the same.
    EXPECT_EQ(log, (std::vector<std::string>{"b leave"}));
    EXPECT_EQ(child.GetFocusControl(), nullptr);
    EXPECT_EQ(child.GetMouseOverControl(), nullptr);
}

TEST_F(WindowTest, DestroyingTheCaptureControlCancelsTheCaptureFirst)
{
    Button(MouseButton::Left, true, At(20, 20));
    // The control must be told of the lost capture while it can still log, hence the "a lost"
    // entry.
    a->Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"a ldown 10,10", "a lost"}));
    EXPECT_EQ(platform::GetCapture(), nullptr);
    // The release finds neither a capture nor the control.
    Button(MouseButton::Left, false, At(20, 20));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowTest, TheWheelReachesTheEnabledControlUnderThePointer)
{
    // Turning the wheel by -120 is logged as 1 and by 120 as 0.
    platform::InjectMouseWheel(At(20, 20), -120);
    platform::InjectMouseWheel(At(20, 20), 120);
    Pump();
    // Once disabled, b gets neither the wheel nor the click nor the move below.
    b->Enable(false);
    platform::InjectMouseWheel(At(160, 20), -120);
    Pump();
    Click(At(160, 20));
    Move(At(160, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"a wheel 1", "a wheel 0"}));
}

TEST_F(WindowTest, AResizeRebuildsTheImageAndRedrawsEverything)
{
    KSWindowHook* hook = child.GetWindowHook();
    EXPECT_EQ(hook->GetWindowImage().Width(), 300);
    // Counting draws tells a redraw of one control from a redraw of the whole window.
    int before = a->draws;
    b->Invalidate();
    Pump();
    EXPECT_EQ(a->draws, before); // only the control that asked
    // Only the size changes: the corner stays at 20, 30, so the window's box must end at 220, 150.
    child.SetWindowSize({200, 120});
    Pump();
    EXPECT_EQ(hook->GetWindowImage().Width(), 200);
    EXPECT_EQ(hook->GetWindowImage().Height(), 120);
    EXPECT_EQ(child.GetControlRect(), (platform::Rect{0, 0, 200, 120}));
    EXPECT_GT(a->draws, before);
    EXPECT_EQ(platform::GetWindowRect(*child.GetHost()), (platform::Rect{20, 30, 220, 150}));
    // what the window shows is its image
    const platform::Image* shown = platform::GetWindowBuffer(*child.GetHost());
    ASSERT_NE(shown, nullptr);
    EXPECT_PRED_FORMAT2(SameImage, *shown, hook->GetWindowImage());
}

TEST_F(WindowTest, CommandsBecomeNotificationsOfTheWindow)
{
    struct Recorder : KSChildWindow {
        std::vector<std::pair<int, std::uint32_t>> seen;
        void ReceiveNotification(int code, KSControl* sender) override
        {
            seen.emplace_back(code, sender->GetControlID());
            // The base class still does its normal handling; the override only listens.
            KSChildWindow::ReceiveNotification(code, sender);
        }
    } window;
    ASSERT_TRUE(window.Create(&frame, {0, 0, 50, 50}));
    // The low word holds the id and the high word is 0. No Pump follows, so the message must be
    // handled before SendMessage returns.
    platform::SendMessage(window.GetHost()->Handle(), platform::msg::Command, 4711, 0);
    // The high word is 3 here, and such a command must not become a notification, so 4712 never
    // shows up in seen.
    platform::SendMessage(window.GetHost()->Handle(), platform::msg::Command, (3u << 16) | 4712, 0);
    EXPECT_EQ(window.seen, (std::vector<std::pair<int, std::uint32_t>>{{kKSNotify_Command, 4711}}));
}

