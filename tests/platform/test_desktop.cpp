// Windows on the headless desktop: creation and destruction messages, places,
// show states, painting and composition, injected input with capture, leave
// tracking and caption drags, and dialogs from templates with real controls.
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/header_control.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace st = platform::styles;

namespace {

// Handles pending messages until PumpOneMessage reports none left. The bound of 10000 keeps a
// window that posts to itself without end from hanging the whole test run.
void Pump()
{
    for (int i = 0; i < 10000 && PumpOneMessage(); ++i) {
    }
}

// Records the messages it receives (by name where the test cares) and fills its buffer when painted.
struct Logged : Window {
    // The log is held by reference and shared by several windows, which is how a test sees the
    // order of messages across them. The vector must outlive each window, as destruction is logged
    // too.
    Logged(std::vector<std::string>& log, std::string name, Color colour = RGB(200, 0, 0))
        : Window("Logged"), log(log), name(std::move(name)), colour(colour)
    {
    }
    // Cases that end in break go on to Window::WindowProc, so the default handling still happens
    // after the entry is written. The creation check, the hit test and the paint return their own
    // answer instead.
    LResult WindowProc(std::uint32_t m, WParam w, LParam l) override
    {
        switch (m) {
        // An answer of 0 here makes CreateWindowEx fail, which is how a test refuses creation. The
        // entry is written either way.
        case msg::NcCreate: log.push_back(name + " nccreate"); return refuse ? 0 : 1;
        case msg::Create: log.push_back(name + " create"); break;
        case msg::Destroy: log.push_back(name + " destroy"); break;
        case msg::NcDestroy: log.push_back(name + " ncdestroy"); break;
        case msg::Size: log.push_back(name + " size " + std::to_string(LowWord(l)) + "x" + std::to_string(HighWord(l))); break;
        // The answer is whatever the test put in hit, so a test can turn the whole window into a
        // caption or a border without any real frame.
        case msg::NcHitTest: return hit;
        case msg::LButtonDown: log.push_back(name + " ldown " + std::to_string(LowWord(l)) + "," + std::to_string(HighWord(l))); break;
        case msg::LButtonUp: log.push_back(name + " lup"); break;
        case msg::LButtonDblClk: log.push_back(name + " ldouble"); break;
        // The words are printed unsigned, so a position left of or above the window shows up
        // wrapped: -180 is logged as 65356.
        case msg::MouseMove: log.push_back(name + " move " + std::to_string(LowWord(l)) + "," + std::to_string(HighWord(l))); break;
        // The wheel's turn is a signed number in the high word. Without the cast to 16 signed
        // bits, -120 would be logged as 65416.
        case msg::MouseWheel: log.push_back(name + " wheel " + std::to_string(static_cast<std::int16_t>(HighWord(w)))); break;
        case msg::MouseLeave: log.push_back(name + " leave"); break;
        case msg::XButtonDown: log.push_back(name + " xdown " + std::to_string(HighWord(w)) + " " + std::to_string(LowWord(l)) + "," + std::to_string(HighWord(l))); break;
        case msg::XButtonUp: log.push_back(name + " xup " + std::to_string(HighWord(w))); break;
        case msg::CaptureChanged: log.push_back(name + " capturechanged"); break;
        case msg::Close: log.push_back(name + " close"); break;
        // The Control state is read when the message is handled, not when the key was injected, so
        // the suffix depends on when the test pumps.
        case msg::KeyDown: log.push_back(name + " key " + std::to_string(w) + (IsKeyDown(vk::Control) ? " ctrl" : "")); break;
        // Fills the whole client area in the window's own colour, so one pixel of the composed
        // desktop tells which window is on top there. Painting is counted rather than logged,
        // which keeps the expected logs free of it.
        case msg::Paint: {
            PaintStruct ps;
            DeviceContext dc = BeginPaint(*this, ps);
            dc.FillRect(GetClientRect(*this), colour);
            EndPaint(*this, ps);
            ++paints;
            return 0;
        }
        case msg::NcPaint: ++framePaints; break;
        default: break;
        }
        return Window::WindowProc(m, w, l);
    }
    // Must stay valid for the window's whole life, since the messages of destruction are written
    // to it as well.
    std::vector<std::string>& log;
    std::string name;
    Color colour;
    bool WantsDoubleClicks() const override { return doubles; }
    // Tests change this after creation to steer what a press on the window means.
    LResult hit = HTCLIENT;
    bool refuse = false;
    bool doubles = false;
    int paints = 0;
    int framePaints = 0;
};

// Gives each test a clock it controls and an empty log. Queued messages are pumped away before and
// after the body, so that one test's leftovers do not turn up in the next one's log.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override { Pump(); }
    void TearDown() override { Pump(); }
    ManualClock clock{5000};
    // Declared after clock, so it is built after it and destroyed before it. Swapping the two
    // would leave the scope referring to a clock that is already gone.
    ScopedClock scoped{clock};
    std::vector<std::string> log;
};

} // namespace

// Parent and child write to one log, which makes the interleaving of their messages part of what
// is checked.
TEST_F(Desktop, CreationAndDestructionSendTheirMessagesInOrder)
{
    Logged top(log, "top"), child(log, "child");
    ASSERT_TRUE(CreateWindowEx(top, 0, "Top", st::WS_POPUP | st::WS_VISIBLE, {10, 20, 210, 170}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(child, 0, "Child", st::WS_CHILD | st::WS_VISIBLE, {5, 5, 55, 45}, &top, 3));
    // The child already exists, so a second creation fails. It also sends nothing: the log below
    // holds a single nccreate for the child.
    EXPECT_FALSE(CreateWindowEx(child, 0, "again", st::WS_CHILD, {}, &top, 3));
    EXPECT_EQ(child.Parent(), &top);
    EXPECT_EQ(top.FirstChild(), &child);
    // A child is placed relative to its parent but reported in screen coordinates. The parent
    // starts at 10,20, so {5, 5, 55, 45} becomes {15, 25, 65, 65}, and the screen point 20,30
    // below is 5,5 inside it.
    EXPECT_EQ(GetWindowRect(child), (Rect{15, 25, 65, 65}));
    EXPECT_EQ(ScreenToClient(child, {20, 30}), (Point{5, 5}));
    EXPECT_TRUE(child.Style() & st::WS_VISIBLE);
    DestroyWindow(top);
    // Destroying the parent takes the child with it. The destroy message goes from parent to child
    // and ncdestroy from child to parent, so a parent hears its last message when its children are
    // already gone.
    EXPECT_EQ(log, (std::vector<std::string>{"top nccreate", "top create", "child nccreate", "child create",
                                             "top destroy", "child destroy", "child ncdestroy", "top ncdestroy"}));
    EXPECT_FALSE(top.IsCreated());
    EXPECT_EQ(top.FirstChild(), nullptr);
    // A window that is no longer created cannot be destroyed again; the call reports failure.
    EXPECT_FALSE(DestroyWindow(top));

    Logged refused(log, "refused");
    refused.refuse = true;
    EXPECT_FALSE(CreateWindowEx(refused, 0, "", st::WS_POPUP, {}, nullptr, 0));
    EXPECT_FALSE(refused.IsCreated());
}

// Maximising and minimising change what the window covers or whether it is seen, while the
// rectangle it was created with is kept aside for the return to the shown state.
TEST_F(Desktop, ShowStatesKeepTheNormalPlacement)
{
    Logged w(log, "w");
    ASSERT_TRUE(CreateWindowEx(w, 0, "", st::WS_POPUP, {10, 10, 110, 60}, nullptr, 0));
    EXPECT_FALSE(IsWindowVisible(w));
    ShowWindow(w, ShowState::Maximized);
    EXPECT_EQ(GetWindowRect(w), (Rect{0, 0, GetScreenSize().cx, GetScreenSize().cy}));
    // While the window covers the screen, the placement still holds the rectangle that the later
    // Shown state goes back to.
    EXPECT_EQ(GetWindowPlacement(w).normal, (Rect{10, 10, 110, 60}));
    ShowWindow(w, ShowState::Minimized);
    // Minimized counts as not visible, even though the window was shown a moment before and still
    // exists.
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ(GetWindowPlacement(w).show, ShowState::Minimized);
    ShowWindow(w, ShowState::Shown);
    EXPECT_EQ(GetWindowRect(w), (Rect{10, 10, 110, 60}));
    log.clear();
    MoveWindow(w, {0, 0, 50, 40}, false);
    // The size message is sent during MoveWindow itself, before anything is pumped. It carries the
    // new width and height, 50 and 40, not the corner.
    EXPECT_EQ(log, (std::vector<std::string>{"w size 50x40"}));
    Pump();
    // The buffer is looked at after pumping, when the window has been painted at its new size; its
    // width then follows the move from 100 to 50.
    ASSERT_NE(GetWindowBuffer(w), nullptr);
    EXPECT_EQ(GetWindowBuffer(w)->Width(), 50);
    DestroyWindow(w);
}

// The system commands' default handling: minimise, maximise and restore change
// the show state, close sends the close message; a disabled window takes none.
TEST_F(Desktop, SystemCommandsChangeTheShowStateOrCloseUnlessTheWindowIsDisabled)
{
    Logged w(log, "w");
    ASSERT_TRUE(CreateWindowEx(w, 0, "", st::WS_POPUP | st::WS_VISIBLE, {10, 10, 110, 60}, nullptr, 0));
    struct Case {
        std::uint32_t command;
        ShowState show;
    } cases[] = {{sc::Minimize, ShowState::Minimized},
                 {sc::Restore, ShowState::Shown},
                 {sc::Maximize | 2, ShowState::Maximized}, // the low bits are the system's own
                 {sc::Restore, ShowState::Shown}};
    // The cases build on each other: each restore starts from the state the case before it left,
    // so their order matters.
    for (const Case& c : cases) {
        SendMessage(w.Handle(), msg::SysCommand, c.command, 0);
        EXPECT_EQ(GetWindowPlacement(w).show, c.show) << c.command;
    }
    // After being minimised and maximised once each, the window is back at exactly the rectangle
    // it was created with.
    EXPECT_EQ(GetWindowRect(w), (Rect{10, 10, 110, 60}));
    log.clear();
    SendMessage(w.Handle(), msg::SysCommand, sc::Close, 0);
    // The default handling of sc::Close sends one close message and the window survives it, as the
    // checks further down still use it.
    EXPECT_EQ(log, std::vector<std::string>{"w close"});
    EnableWindow(w.Handle(), false);
    SendMessage(w.Handle(), msg::SysCommand, sc::Minimize, 0);
    SendMessage(w.Handle(), msg::SysCommand, sc::Close, 0);
    EXPECT_EQ(GetWindowPlacement(w).show, ShowState::Shown);
    // The log still holds the single entry from before, so the second close command, sent while
    // the window was disabled, had no effect.
    EXPECT_EQ(log, std::vector<std::string>{"w close"});
}

// Each window has its own colour, and the sampled points are chosen so that the overlaps decide
// the result. The topmost window is created first, so creation order alone would put it at the
// bottom.
TEST_F(Desktop, TheDesktopShowsWindowsInZOrderTopmostAbove)
{
    Logged low(log, "low", RGB(255, 0, 0)), high(log, "high", RGB(0, 255, 0)), pin(log, "pin", RGB(0, 0, 255)),
        inner(log, "inner", RGB(9, 9, 9));
    ASSERT_TRUE(CreateWindowEx(pin, st::WS_EX_TOPMOST, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 20, 20}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(low, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(high, 0, "", st::WS_POPUP | st::WS_VISIBLE, {50, 50, 150, 150}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(inner, 0, "", st::WS_CHILD | st::WS_VISIBLE, {40, 40, 200, 200}, &low, 0));
    Pump();
    Image d = ComposeDesktop(RGB(1, 1, 1));
    EXPECT_EQ(d.GetColor(10, 10), RGB(0, 0, 255));
    // At 30,30 there is just the low window: the pinned one ends at 20, the child starts at 40 and
    // the high one at 50.
    EXPECT_EQ(d.GetColor(30, 30), RGB(255, 0, 0));
    EXPECT_EQ(d.GetColor(45, 45), RGB(9, 9, 9));
    // Three windows cover 60,60: low, its child and high. The high one was created after low, so
    // it hides low together with the child.
    EXPECT_EQ(d.GetColor(60, 60), RGB(0, 255, 0));
    EXPECT_EQ(d.GetColor(120, 20), RGB(1, 1, 1)); // the child is clipped to its parent
    EXPECT_EQ(WindowFromPoint({45, 45}), &inner);
    const std::string png = ::testing::TempDir() + "desktop.png";
    ASSERT_TRUE(SaveDesktopPng(png));
    // Reading the file back gives the same image as composing again, so the saved picture loses
    // nothing and both use the same default background.
    EXPECT_EQ(ReadPngFile(png), ComposeDesktop());
    // a click brings a window to the top, but not above a topmost one
    InjectMouseButton(MouseButton::Left, true, {30, 30});
    InjectMouseButton(MouseButton::Left, false, {30, 30});
    Pump();
    // The click at 30,30 hit the low window and raised it over the high one. Its child came up
    // with it, which is why 60,60 now shows the child's colour.
    EXPECT_EQ(ComposeDesktop().GetColor(60, 60), RGB(9, 9, 9));
    EXPECT_EQ(GetTopLevelWindows().front(), &pin);
    // The child is not listed, because destroying the low window destroys it too.
    for (Window* w : std::vector<Window*>{&pin, &low, &high})
        DestroyWindow(*w);
}

// Where nobody sees the windows, none of the ways to ask for a paint paints a
// client area, though frames (which set up the controls) still paint; asked
// again once painting is back, the window paints.
TEST_F(Desktop, SkippedClientPaintingLeavesOnlyTheFramesPainted)
{
    Logged top(log, "top"), child(log, "child");
    ASSERT_TRUE(CreateWindowEx(top, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(child, 0, "", st::WS_CHILD | st::WS_VISIBLE, {10, 10, 40, 40}, &top, 1));
    Pump();
    // Counted after the first pump, so that the paints caused by creating the windows do not blur
    // the comparison.
    const int topPaints = top.paints, childPaints = child.paints, childFrames = child.framePaints;
    SetClientPaintingSkipped(true);
    // The switch is not tied to a window, so it would outlast this test. The destructor turns
    // painting back on however the body is left.
    struct Restore {
        ~Restore() { SetClientPaintingSkipped(false); }
    } restore;
    // Each way to ask for a paint gets its turn: invalidating, updating at once, moving with a
    // repaint and hiding followed by showing.
    InvalidateRect(top, nullptr, true);
    UpdateWindow(top);
    // The move also changes the size, from 30x30 to 50x50, and it is this resize that the frame
    // count further down relies on.
    MoveWindow(child, {20, 20, 70, 60}, true);
    ShowWindow(child, ShowState::Hidden);
    ShowWindow(child, ShowState::Shown);
    Pump();
    EXPECT_EQ(top.paints, topPaints);
    EXPECT_EQ(child.paints, childPaints);
    EXPECT_GT(child.framePaints, childFrames) << "the resize still paints the frame";
    EXPECT_EQ(GetUpdateRect(top), Rect{}) << "nothing waits to be painted later";
    SetClientPaintingSkipped(false);
    InvalidateRect(top, nullptr, true);
    Pump();
    // Exactly one more paint: the requests made while painting was skipped were dropped, not saved
    // up, and the new request is honoured.
    EXPECT_EQ(top.paints, topPaints + 1);
    DestroyWindow(top);
}

// The whole exchange ends up in one expected log, so both the receiver and the order of each
// message are checked.
TEST_F(Desktop, InputGoesToTheWindowUnderThePointerOrHoldingTheCapture)
{
    Logged a(log, "a"), b(log, "b");
    ASSERT_TRUE(CreateWindowEx(a, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(b, 0, "", st::WS_POPUP | st::WS_VISIBLE, {200, 0, 300, 100}, nullptr, 0));
    Pump();
    log.clear();
    InjectMouseMove({10, 20});
    // Leave tracking is asked for once the pointer is over the window; the next move, into the
    // other window, then produces the leave entry.
    TrackMouseLeave(a);
    InjectMouseMove({210, 20});
    Pump();
    SetCapture(b);
    // The point lies over a, but b holds the capture. b starts at 200, so x is 20 - 200 = -180,
    // which the unsigned log shows as 65536 - 180 = 65356.
    InjectMouseMove({20, 30}); // to b, in b's coordinates
    InjectMouseWheel({20, 30}, -120);
    Pump();
    // Capture moving to another window tells the old holder, and releasing it tells the current
    // one. Hence b's entry comes before a's.
    SetCapture(a);
    ReleaseCapture();
    EnableWindow(b.Handle(), false);
    InjectMouseButton(MouseButton::Left, true, {210, 20}); // dropped: b is disabled
    InjectMouseButton(MouseButton::Left, false, {210, 20});
    Pump();
    // Keys follow the focus, not the pointer, which was last sent to a point over b.
    SetFocus(&a);
    InjectKey(vk::Control, true);
    InjectKey('C', true);
    Pump();
    // Control is let up again so that the held state does not carry over into later key checks.
    InjectKey(vk::Control, false);
    // Key 17 is Control itself and 67 is 'C'. Both bear the ctrl suffix because Control was
    // already down when they were handled.
    EXPECT_EQ(log, (std::vector<std::string>{"a move 10,20", "a leave", "b move 10,20", "b move 65356,30",
                                             "b wheel -120", "b capturechanged", "a capturechanged",
                                             "a key 17 ctrl", "a key 67 ctrl"}));
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(Desktop, TheExtraButtonsArriveWithTheirNumberInTheHighWord)
{
    Logged a(log, "a");
    ASSERT_TRUE(CreateWindowEx(a, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
    Pump();
    log.clear();
    InjectMouseButton(MouseButton::X1, true, {10, 20});
    InjectMouseButton(MouseButton::X1, false, {10, 20});
    InjectMouseButton(MouseButton::X2, true, {30, 40});
    Pump();
    // At this moment X1 has been let up and X2 is still held, so the held button is reported as a
    // key that is down.
    EXPECT_TRUE(IsKeyDown(0x06));
    InjectMouseButton(MouseButton::X2, false, {30, 40});
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"a xdown 1 10,20", "a xup 1", "a xdown 2 30,40", "a xup 2"}));
    DestroyWindow(a);
}

// A quick second press near the first is a double click for a window that
// takes them; a slow or distant one, or any in another window, is a press.
TEST_F(Desktop, AQuickSecondPressInPlaceIsADoubleClickForAWindowThatTakesThem)
{
    // This clock and the log below hide the fixture's members of the same names, so the test
    // steers time through its own clock.
    ManualClock clock(1000);
    SetClock(&clock);
    std::vector<std::string> log;
    Logged a(log, "a"), b(log, "b");
    a.doubles = true;
    ASSERT_TRUE(CreateWindowEx(a, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(CreateWindowEx(b, 0, "", st::WS_POPUP | st::WS_VISIBLE, {200, 0, 300, 100}, nullptr, 0));
    Pump();
    // The steps form one history, and each entry is judged against the press before it. A gap of
    // 300 ticks still pairs and 501 does not; reordering the rows would change what is heard.
    const struct {
        Point at;
        std::uint32_t after; // ticks since the previous press
        const char* heard;
    } presses[] = {
        {{10, 10}, 0, "a ldown 10,10"},  {{11, 11}, 300, "a ldouble"},    // quick and near
        {{10, 10}, 100, "a ldown 10,10"}, {{10, 10}, 501, "a ldown 10,10"}, // a third press starts anew; too slow
        {{40, 40}, 100, "a ldown 40,40"},                                  // too far
        {{210, 10}, 0, "b ldown 10,10"},  {{210, 10}, 100, "b ldown 10,10"}, // b takes no double clicks
    };
    for (const auto& p : presses) {
        // Time moves just here, so press and release share one tick and the gap counts from the
        // previous press.
        clock.Advance(p.after);
        log.clear();
        InjectMouseButton(MouseButton::Left, true, p.at);
        InjectMouseButton(MouseButton::Left, false, p.at);
        Pump();
        std::vector<std::string> pressed;
        // Releases and other messages are logged as well; the comparison is about how the press
        // arrived, so just those entries are kept.
        for (const std::string& line : log)
            if (line.find("ldown") != std::string::npos || line.find("ldouble") != std::string::npos)
                pressed.push_back(line);
        EXPECT_EQ(pressed, std::vector<std::string>{p.heard}) << p.at.x << "," << p.at.y << " after " << p.after;
    }
    DestroyWindow(a);
    DestroyWindow(b);
    // The local clock ends with this function and must not remain installed after it.
    SetClock(nullptr);
}

// The window claims to be all caption and later all border through its hit-test answer, so the
// places pressed need no real frame under them.
TEST_F(Desktop, ACaptionDragsItsWindowAndABorderDoesNothing)
{
    Logged w(log, "w");
    ASSERT_TRUE(CreateWindowEx(w, 0, "", st::WS_POPUP | st::WS_VISIBLE, {100, 100, 300, 200}, nullptr, 0));
    w.hit = HTCAPTION;
    InjectMouseButton(MouseButton::Left, true, {150, 105});
    InjectMouseMove({170, 135});
    InjectMouseMove({180, 145});
    InjectMouseButton(MouseButton::Left, false, {180, 145});
    // The pointer went from 150,105 to 180,145, that is 30 right and 40 down, and the window moved
    // by just that with its size kept. Nothing is pumped before the check, so the drag takes
    // effect while the input is injected.
    EXPECT_EQ(GetWindowRect(w), (Rect{130, 140, 330, 240}));
    w.hit = HTBORDER;
    InjectMouseButton(MouseButton::Left, true, {131, 141});
    InjectMouseMove({170, 170});
    InjectMouseButton(MouseButton::Left, false, {170, 170});
    Pump();
    EXPECT_EQ(GetWindowRect(w), (Rect{130, 140, 330, 240}));
    // Neither the caption press nor the border press may reach the window as a client click.
    for (const std::string& line : log)
        EXPECT_EQ(line.find("ldown"), std::string::npos) << line;
    DestroyWindow(w);
}

// Builds a template in memory, walks the controls made from it, checks the frame the dialog draws,
// and at the end runs the same template modally.
TEST_F(Desktop, ADialogFromATemplateHasRealControlsToWalk)
{
    ResourceModule module;
    module.name = "desktop tests";
    DialogTemplate& t = module.dialogs[5101];
    t.id = 5101;
    t.style = st::WS_POPUP | st::WS_CAPTION;
    t.caption = "Walk";
    t.box = {0, 0, 200, 100};
    // Adds one item to the template. The order of the calls matters, since the children are later
    // walked and compared in that order.
    auto item = [&](const char* cls, const char* text, int id, std::uint32_t style, Rect box) {
        DialogItemTemplate i;
        i.className = cls;
        i.text = text;
        i.id = id;
        i.style = style;
        i.box = box;
        t.items.push_back(i);
    };
    item("STATIC", "CONTAINER:pane", 10, st::WS_VISIBLE, {4, 4, 40, 12});
    item("BUTTON", "Check", 11, st::WS_VISIBLE | st::WS_DISABLED | st::BS_AUTOCHECKBOX, {4, 20, 40, 28});
    item("EDIT", "", 12, st::ES_MULTILINE, {4, 40, 40, 52});
    item("COMBOBOX", "", 13, st::WS_VISIBLE, {4, 60, 40, 70});
    item("msctls_trackbar32", "", 14, st::WS_VISIBLE, {50, 4, 90, 12});
    item("SCROLLBAR", "", 15, st::WS_VISIBLE | st::SBS_VERT, {180, 4, 190, 90});
    item("SCROLLBAR", "", 16, st::WS_VISIBLE, {100, 80, 170, 88}); // horizontal
    // The strings for a list are keyed by the item's id, here 13, the combo box.
    t.listStrings[13] = {"North", "South"};
    // The module is registered by address, so it has to stay alive until it is unregistered at the
    // end of the test.
    RegisterResourceModule(&module);

    Dialog dialog;
    ASSERT_TRUE(dialog.CreateFromTemplate(5101, nullptr));
    std::vector<std::string> classes;
    for (Window* c = dialog.FirstChild(); c; c = c->NextSibling())
        classes.push_back(c->ClassName());
    // The children come in template order. They carry the control's own class name, so "STATIC" in
    // the template is reported as "Static".
    EXPECT_EQ(classes, (std::vector<std::string>{"Static", "Button", "Edit", "ComboBox", "msctls_trackbar32",
                                                 "ScrollBar", "ScrollBar"}));
    // A vertical bar is a working one; the horizontal bar stays a plain window.
    std::vector<Window*> bars;
    for (Window* c = dialog.FirstChild(); c; c = c->NextSibling())
        if (c->Id() >= 15)
            bars.push_back(c);
    ASSERT_EQ(bars.size(), 2u);
    auto* vertical = dynamic_cast<ScrollBarControl*>(bars[0]);
    ASSERT_NE(vertical, nullptr);
    vertical->SetScrollInfo({0, 99, 10, 0});
    EXPECT_FALSE(vertical->ThumbRect().IsEmpty());
    EXPECT_EQ(dynamic_cast<ScrollBarControl*>(bars[1]), nullptr);
    Window* check = dialog.FirstChild()->NextSibling();
    EXPECT_EQ(check->Text(), "Check");
    EXPECT_EQ(check->Id(), 11);
    EXPECT_EQ(check->Style() & st::BS_TYPEMASK, st::BS_AUTOCHECKBOX);
    EXPECT_FALSE(IsWindowEnabled(check->Handle()));
    // the controls lie inside the frame and caption the dialog draws itself
    EXPECT_EQ(GetWindowPlacement(*check).normal, (Rect{6, 33, 60, 46}.Offset(kFrameBorder, kFrameBorder + kCaptionHeight)));
    Window* edit = check->NextSibling();
    EXPECT_FALSE(edit->Style() & st::WS_VISIBLE);
    Window* combo = edit->NextSibling();
    EXPECT_EQ(SendMessage(combo->Handle(), msg::CbGetCount), 2);
    std::string second;
    // The address of a std::string travels in the LParam and is filled before SendMessage returns.
    // The index counts from zero, so 1 is the second string.
    SendMessage(combo->Handle(), msg::CbGetLbText, 1, reinterpret_cast<LParam>(&second));
    EXPECT_EQ(second, "South");
    EXPECT_NE(SendMessage(dialog.Handle(), msg::GetFont), 0);
    // its frame: the caption bar drags it, the edge takes no click, the rest is client area
    ShowWindow(dialog, ShowState::Shown);
    UpdateWindow(dialog);
    const Rect placed = GetWindowRect(dialog);
    // Takes a point relative to the dialog's outer corner and turns it into the screen position
    // that a hit test expects.
    const auto hitAt = [&](int x, int y) {
        return SendMessage(dialog.Handle(), msg::NcHitTest, 0, MakeLParam(placed.left + x, placed.top + y));
    };
    EXPECT_EQ(hitAt(60, kFrameBorder + 4), HTCAPTION);
    EXPECT_EQ(hitAt(1, 60), HTBORDER);
    // Width and height are one past the last pixel, so subtracting one tests the outermost corner
    // that still belongs to the window.
    EXPECT_EQ(hitAt(placed.Width() - 1, placed.Height() - 1), HTBORDER);
    EXPECT_EQ(hitAt(60, kFrameBorder + kCaptionHeight + 2), HTCLIENT);
    const Image* painted = GetWindowBuffer(dialog);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->GetColor(placed.Width() - 20, kFrameBorder + 1), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(painted->GetColor(placed.Width() / 2, kFrameBorder + kCaptionHeight + 1), GetSysColor(COLOR_3DFACE));
    DestroyWindow(dialog);

    // modally: the owner is disabled while it runs, the idle hook runs, Escape's command ends it
    Logged owner(log, "owner");
    ASSERT_TRUE(CreateWindowEx(owner, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
    // The hook's lambda captures nothing, so what it reads and writes must be static. Both are set
    // again before use, because statics keep their values if the test runs twice in one process.
    static bool ownerWasDisabled;
    static WindowHandle ownerHandle;
    ownerHandle = owner.Handle();
    ownerWasDisabled = false;
    // The hook may run many times; the "or" keeps a single sighting of the disabled owner from
    // being overwritten by a later call.
    SetModalIdleHook([] { ownerWasDisabled = ownerWasDisabled || !IsWindowEnabled(ownerHandle); });
    // Ends itself by posting the command during initialisation. A posted message waits in the
    // queue, so it is handled after OnInitDialog has returned.
    struct Closing : Dialog {
        bool OnInitDialog() override
        {
            PostMessage(Handle(), msg::Command, IDCANCEL, 0);
            return true;
        }
    } modal;
    EXPECT_EQ(modal.DoModal(5101, &owner), IDCANCEL);
    SetModalIdleHook(nullptr);
    EXPECT_TRUE(ownerWasDisabled);
    // Ending the modal run must give the owner its input back; otherwise it would stay deaf to
    // clicks and keys.
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(modal.IsCreated());
    // An id without a template gives -1, which differs from the command ids a dialog ends with.
    EXPECT_EQ(modal.DoModal(999, &owner), -1);
    DestroyWindow(owner);
    // Must come before the module goes out of scope, since the registration refers to the local
    // object.
    UnregisterResourceModule(&module);
}

// The window below fills the screen and is itself topmost, so seeing the box at all means it is
// drawn over topmost windows too.
TEST_F(Desktop, AMessageBoxOfTheHeadlessDisplayLiesAboveTheWindows)
{
    DialogDisplay before = GetDialogDisplay();
    SetDialogDisplay(DialogDisplay::Headless);
    Logged w(log, "w", RGB(10, 20, 30));
    ASSERT_TRUE(CreateWindowEx(w, st::WS_EX_TOPMOST, "", st::WS_POPUP | st::WS_VISIBLE,
                               {0, 0, GetScreenSize().cx, GetScreenSize().cy}, nullptr, 0));
    Pump();
    {
        // The inner block bounds the box's life: once it closes, the desktop is composed again and
        // must show the window in the middle of the screen.
        MessageBoxWindow box(MessageBoxRequest{"Supplies are low.", "Halberd", MB_OK, false});
        box.Show();
        Image desktop = ComposeDesktop();
        const Image& shown = box.Snapshot();
        // The box is expected in the middle of the screen: half of what is left over on each axis
        // gives its corner.
        Point at{(GetScreenSize().cx - shown.Width()) / 2, (GetScreenSize().cy - shown.Height()) / 2};
        EXPECT_EQ(desktop.GetPixelWord(at.x + shown.Width() / 2, at.y + 5), shown.GetPixelWord(shown.Width() / 2, 5));
        EXPECT_EQ(desktop.GetColor(2, 2), RGB(10, 20, 30));
    }
    EXPECT_EQ(ComposeDesktop().GetColor(GetScreenSize().cx / 2, GetScreenSize().cy / 2), RGB(10, 20, 30));
    DestroyWindow(w);
    // The display choice is shared by the whole process, so the value found at the start is put
    // back.
    SetDialogDisplay(before);
}

// A top-level dialog is centred over its owner's window, within the screen, and
// over the screen when it has no owner or the owner is minimised; one that its
// initialisation moved stays where it was put.
TEST_F(Desktop, ATopLevelDialogIsCentredOverItsOwnerOrTheScreen)
{
    ResourceModule module;
    module.name = "centring tests";
    DialogTemplate& t = module.dialogs[5102];
    t.id = 5102;
    t.style = st::WS_POPUP | st::WS_CAPTION;
    t.box = {10, 10, 110, 60}; // 150 x 81 pixels at the template's place
    RegisterResourceModule(&module);
    const Size screen = GetScreenSize();
    // the template's client area with the frame and caption around it
    const Rect designed = DialogUnitsToPixels(t.box, t.pointSize);
    // The template's box describes the client area, so the frame is added on both sides and the
    // caption once, at the top.
    const std::int32_t w = designed.Width() + 2 * kFrameBorder;
    const std::int32_t h = designed.Height() + 2 * kFrameBorder + kCaptionHeight;
    std::vector<std::string> log;
    Logged owner(log, "owner");
    ASSERT_TRUE(CreateWindowEx(owner, 0, "", st::WS_POPUP | st::WS_VISIBLE, {100, 50, 500, 350}, nullptr, 0));
    // Works out the expected rectangle from the sum of the two edges less the size, halved. For
    // the owner {100, 50, 500, 350} the middle is 300,200.
    auto centredOver = [w, h](const Rect& r) {
        const std::int32_t x = (r.left + r.right - w) / 2, y = (r.top + r.bottom - h) / 2;
        return Rect{x, y, x + w, y + h};
    };
    const Rect whole{0, 0, screen.cx, screen.cy};
    struct Case {
        const char* name;
        Window* owner;
        ShowState ownerState;
        Rect expected;
    } cases[] = {
        {"owner", &owner, ShowState::Shown, centredOver({100, 50, 500, 350})},
        {"no owner", nullptr, ShowState::Shown, centredOver(whole)},
        {"minimised owner", &owner, ShowState::Minimized, centredOver(whole)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner's state is set before the dialog is created, since the position is decided
        // during creation.
        ShowWindow(owner, c.ownerState);
        Dialog dialog;
        ASSERT_TRUE(dialog.CreateFromTemplate(5102, c.owner));
        EXPECT_EQ(GetWindowRect(dialog), c.expected);
        DestroyWindow(dialog);
    }
    // The last case left the owner minimised; it is shown again so that centring over it would be
    // possible for the next dialog.
    ShowWindow(owner, ShowState::Shown);
    // Moves itself while it is being initialised. Centring that ignored this would replace the
    // rectangle checked below.
    struct Placed : Dialog {
        bool OnInitDialog() override
        {
            MoveWindow(*this, {5, 6, 105, 56}, false); // placed and sized
            return true;
        }
    } placed;
    ASSERT_TRUE(placed.CreateFromTemplate(5102, &owner));
    EXPECT_EQ(GetWindowRect(placed), (Rect{5, 6, 105, 56}));
    DestroyWindow(placed);
    DestroyWindow(owner);
    UnregisterResourceModule(&module);
}
