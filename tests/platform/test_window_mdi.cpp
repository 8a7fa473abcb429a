// Child frames of several documents inside a main window: the caption and
// edges they draw and answer hit tests for, sizing and moving by them, the
// maximise, restore and close boxes, and activation moving between children,
// painted in the caption and told to each child.
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/mdi.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace st = platform::styles;

namespace {

void PumpAll()
{
    for (int i = 0; i < 10000 && PumpOneMessage(); ++i) {
    }
}

// Fills its client area green and records activation, sizes and closing.
struct Child : MdiChildFrame {
    Child(std::vector<std::string>& log, std::string name) : MdiChildFrame("Child"), log(log), name(std::move(name)) {}
    LResult WindowProc(std::uint32_t m, WParam w, LParam l) override
    {
        switch (m) {
        case msg::MdiActivate:
            log.push_back(name + (static_cast<WindowHandle>(l) == Handle() ? " in" : " out"));
            break;
        case msg::Size: lastSize = {LowWord(static_cast<WParam>(l)), HighWord(static_cast<WParam>(l))}; break;
        case msg::Close: log.push_back(name + " close"); return 0; // kept open
        case msg::Paint: {
            PaintStruct ps;
            DeviceContext dc = BeginPaint(*this, ps);
            dc.FillRect(GetFrameClientRect(), RGB(0, 160, 0));
            EndPaint(*this, ps);
            return 0;
        }
        default: break;
        }
        return MdiChildFrame::WindowProc(m, w, l);
    }
    std::vector<std::string>& log;
    std::string name;
    Size lastSize;
};

constexpr std::uint32_t kFrameStyle =
    st::WS_CHILD | st::WS_VISIBLE | st::WS_CAPTION | st::WS_SYSMENU | st::WS_THICKFRAME | st::WS_MAXIMIZEBOX | st::WS_MINIMIZEBOX;

class Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        PumpAll();
        ASSERT_TRUE(CreateWindowEx(main, 0, "Main", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 800, 600}, nullptr, 0));
        ASSERT_TRUE(CreateWindowEx(client, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 20, 800, 600}, &main, 0));
    }
    void TearDown() override
    {
        for (auto& c : children)
            if (c->IsCreated())
                DestroyWindow(*c);
        DestroyWindow(main);
        PumpAll();
    }
    Child& Make(const std::string& name, Rect r, std::uint32_t style = kFrameStyle)
    {
        children.push_back(std::make_unique<Child>(log, name));
        Child& c = *children.back();
        EXPECT_TRUE(CreateWindowEx(c, 0, name, style, r, &client, 0));
        c.ActivateFrame();
        return c;
    }
    Color At(Point screen)
    {
        PumpAll();
        return ComposeDesktop().GetColor(screen.x, screen.y);
    }
    void Click(Point screen)
    {
        InjectMouseButton(MouseButton::Left, true, screen);
        InjectMouseButton(MouseButton::Left, false, screen);
        PumpAll();
    }
    void Drag(Point from, Point to)
    {
        InjectMouseButton(MouseButton::Left, true, from);
        InjectMouseMove(to);
        InjectMouseButton(MouseButton::Left, false, to);
        PumpAll();
    }

    ManualClock clock{5000};
    ScopedClock scoped{clock};
    std::vector<std::string> log;
    Window main{"Main"};
    MdiClient client;
    std::vector<std::unique_ptr<Child>> children;
};

} // namespace

TEST_F(Mdi, TheFrameAnswersHitTestsForItsCaptionBoxesAndEdges)
{
    Child& c = Make("A", {100, 100, 400, 300}); // 300 x 200
    EXPECT_EQ(c.GetFrameClientRect(), (Rect{4, 22, 296, 196}));
    EXPECT_EQ(c.GetCaptionButtonRect(HTCLOSE), (Rect{278, 5, 294, 19}));
    EXPECT_EQ(c.GetCaptionButtonRect(HTMAXBUTTON), (Rect{260, 5, 276, 19}));
    EXPECT_EQ(c.GetCaptionButtonRect(HTMINBUTTON), (Rect{244, 5, 260, 19}));
    const struct {
        Point p;
        LResult hit;
    } cases[] = {
        {{150, 100}, HTCLIENT},     {{2, 100}, HTLEFT},        {{297, 100}, HTRIGHT},       {{150, 1}, HTTOP},
        {{150, 198}, HTBOTTOM},     {{1, 1}, HTTOPLEFT},       {{2, 15}, HTTOPLEFT},        {{15, 2}, HTTOPLEFT},
        {{299, 0}, HTTOPRIGHT},     {{0, 199}, HTBOTTOMLEFT},  {{299, 199}, HTBOTTOMRIGHT}, {{285, 197}, HTBOTTOMRIGHT},
        {{150, 10}, HTCAPTION},     {{20, 5}, HTCAPTION},      {{285, 12}, HTCLOSE},        {{265, 12}, HTMAXBUTTON},   {{250, 12}, HTMINBUTTON},
        {{277, 12}, HTCAPTION},     {{300, 100}, HTNOWHERE},   {{150, 21}, HTCAPTION},
    };
    for (const auto& k : cases) {
        const Point screen = ClientToScreen(c, k.p);
        EXPECT_EQ(SendMessage(c.Handle(), msg::NcHitTest, 0, MakeLParam(screen.x, screen.y)), k.hit)
            << k.p.x << "," << k.p.y;
    }
    // Without a sizing border the edges only border; without a system menu there are no boxes.
    Child& fixed = Make("B", {0, 0, 200, 100}, st::WS_CHILD | st::WS_VISIBLE | st::WS_CAPTION);
    EXPECT_EQ(fixed.HitTestFrame({1, 50}), HTBORDER);
    EXPECT_EQ(fixed.HitTestFrame({190, 12}), HTCAPTION);
    EXPECT_TRUE(fixed.GetCaptionButtonRect(HTCLOSE).IsEmpty());
    // A bare child is all client area.
    Child& bare = Make("C", {0, 0, 200, 100}, st::WS_CHILD | st::WS_VISIBLE);
    EXPECT_EQ(bare.GetFrameClientRect(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(bare.HitTestFrame({0, 0}), HTCLIENT);
}

TEST_F(Mdi, TheCaptionShowsWhetherTheFrameIsActive)
{
    Child& a = Make("A", {100, 100, 400, 300});
    Child& b = Make("B", {450, 100, 750, 300});
    EXPECT_EQ(client.GetActiveChild(), &b);
    EXPECT_FALSE(a.IsActiveChild());
    EXPECT_TRUE(b.IsActiveChild());
    // The client's screen origin is (0, 20); the caption bar runs from 4 to 21 in the frame.
    auto caption = [&](const Child& c) { return At(ClientToScreen(c, {240, 12})); };
    EXPECT_EQ(caption(a), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(caption(b), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(At(ClientToScreen(a, {150, 100})), RGB(0, 160, 0));
    EXPECT_EQ(At(ClientToScreen(a, {2, 100})), GetSysColor(COLOR_3DFACE));
    // The close box: raised face, a black cross through its middle.
    EXPECT_EQ(At(ClientToScreen(b, {280, 8})), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(At(ClientToScreen(b, {282, 8})), RGB(0, 0, 0));
    EXPECT_EQ(At(ClientToScreen(b, {286, 12})), RGB(0, 0, 0));

    // A click in A's client area activates A: B hears first, then A.
    log.clear();
    Click(ClientToScreen(a, {150, 100}));
    EXPECT_EQ(log, (std::vector<std::string>{"B out", "A in"}));
    EXPECT_EQ(client.GetActiveChild(), &a);
    EXPECT_EQ(GetFocus(), &a);
    EXPECT_EQ(client.Children().front(), &a);
    EXPECT_EQ(caption(a), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(caption(b), GetSysColor(COLOR_INACTIVECAPTION));
    // Clicking the active one again tells nobody.
    log.clear();
    Click(ClientToScreen(a, {150, 12}));
    EXPECT_TRUE(log.empty());

    // When the active child goes, the next one takes over.
    log.clear();
    DestroyWindow(a);
    EXPECT_EQ(log, (std::vector<std::string>{"B in"}));
    EXPECT_EQ(client.GetActiveChild(), &b);
    DestroyWindow(b);
    EXPECT_EQ(client.GetActiveChild(), nullptr);
}

TEST_F(Mdi, TheCaptionMovesTheFrameAndTheEdgesSizeIt)
{
    Child& a = Make("A", {100, 100, 400, 300});
    Drag(ClientToScreen(a, {150, 10}), ClientToScreen(a, {170, 40}));
    EXPECT_EQ(a.Placement(), (Rect{120, 130, 420, 330}));
    const struct {
        Point grab;
        Point by;
        Rect after;
    } cases[] = {
        {{1, 100}, {-40, 7}, {80, 130, 420, 330}},     // left edge
        {{339, 100}, {25, 0}, {80, 130, 445, 330}},    // right edge
        {{100, 199}, {0, -30}, {80, 130, 445, 300}},   // bottom edge
        {{0, 0}, {10, 20}, {90, 150, 445, 300}},       // top-left corner
        {{354, 149}, {-5, 5}, {90, 150, 440, 305}},    // bottom-right corner
        {{1, 80}, {300, 0}, {348, 150, 440, 305}},     // the left edge stops at the least width
        {{50, 154}, {0, -200}, {348, 150, 440, 176}},  // the bottom edge at the least height
    };
    for (const auto& k : cases) {
        const Point from = ClientToScreen(a, k.grab);
        Drag(from, {from.x + k.by.x, from.y + k.by.y});
        EXPECT_EQ(a.Placement(), k.after) << k.grab.x << "," << k.grab.y;
    }
}

TEST_F(Mdi, TheBoxesMaximiseRestoreAndCloseAndAMaximisedFrameShowsNoCaption)
{
    Child& a = Make("A", {100, 100, 400, 300});
    Click(ClientToScreen(a, {265, 12}));
    EXPECT_TRUE(a.IsMaximized());
    EXPECT_EQ(a.Placement(), (Rect{0, 0, 800, 580}));
    EXPECT_EQ(a.GetFrameClientRect(), (Rect{0, 0, 800, 580}));
    EXPECT_EQ(a.lastSize, (Size{800, 580}));
    EXPECT_EQ(a.HitTestFrame({1, 1}), HTCLIENT);
    EXPECT_EQ(At({1, 21}), RGB(0, 160, 0));
    // The client's new size takes the maximised frame with it.
    MoveWindow(client, {0, 20, 700, 500}, true);
    EXPECT_EQ(a.Placement(), (Rect{0, 0, 700, 480}));

    // A second frame activated while the first is maximised is maximised in its place.
    Child& b = Make("B", {50, 50, 250, 200});
    EXPECT_TRUE(b.IsMaximized());
    EXPECT_FALSE(a.IsMaximized());
    EXPECT_EQ(a.Placement(), (Rect{100, 100, 400, 300}));
    SendMessage(b.Handle(), msg::SysCommand, sc::Restore, 0);
    EXPECT_EQ(b.Placement(), (Rect{50, 50, 250, 200}));
    EXPECT_EQ(b.lastSize, (Size{192, 124}));

    // The close box asks to close only when the button goes up on it.
    log.clear();
    const Point close = ClientToScreen(b, {185, 12});
    InjectMouseButton(MouseButton::Left, true, close);
    InjectMouseButton(MouseButton::Left, false, ClientToScreen(b, {100, 12}));
    PumpAll();
    EXPECT_TRUE(log.empty());
    Click(close);
    EXPECT_EQ(log, (std::vector<std::string>{"B close"}));
}

TEST_F(Mdi, MinimisedFramesAreTheirCaptionsInARowAlongTheBottom)
{
    Child& a = Make("A", {100, 100, 400, 300});
    Child& b = Make("B", {300, 200, 600, 400});
    Click(ClientToScreen(a, {250, 12}));
    EXPECT_TRUE(a.IsIconic());
    EXPECT_EQ(a.Placement(), (Rect{0, 554, 160, 580}));
    EXPECT_EQ(a.lastSize, (Size{152, 0}));
    EXPECT_EQ(a.HitTestFrame({1, 10}), HTBORDER); // no sizing while minimised
    EXPECT_EQ(a.HitTestFrame({60, 10}), HTCAPTION);
    // Its minimise box now restores: two windows drawn in it.
    const Rect box = a.GetCaptionButtonRect(HTMINBUTTON);
    EXPECT_EQ(box, (Rect{104, 5, 120, 19}));
    EXPECT_EQ(At(ClientToScreen(a, {112, 7})), RGB(0, 0, 0));
    EXPECT_EQ(At(ClientToScreen(a, {108, 12})), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(At(ClientToScreen(a, {106, 12})), RGB(0, 0, 0));
    // The next one goes beside it, from maximised; it comes back maximised.
    SendMessage(b.Handle(), msg::SysCommand, sc::Maximize, 0);
    SendMessage(b.Handle(), msg::SysCommand, sc::Minimize, 0);
    EXPECT_EQ(b.Placement(), (Rect{160, 554, 320, 580}));
    EXPECT_FALSE(b.IsMaximized());
    // The row follows the client's bottom edge.
    MoveWindow(client, {0, 20, 800, 500}, true);
    EXPECT_EQ(a.Placement(), (Rect{0, 454, 160, 480}));
    Click(ClientToScreen(b, {112, 12}));
    EXPECT_FALSE(b.IsIconic());
    EXPECT_TRUE(b.IsMaximized());
    EXPECT_EQ(b.Placement(), (Rect{0, 0, 800, 480}));
    SendMessage(b.Handle(), msg::SysCommand, sc::Restore, 0);
    EXPECT_EQ(b.Placement(), (Rect{300, 200, 600, 400}));
    // The maximise box of a minimised frame maximises it; restored, it is where it was.
    Click(ClientToScreen(a, {128, 12}));
    EXPECT_TRUE(a.IsMaximized());
    SendMessage(a.Handle(), msg::SysCommand, sc::Restore, 0);
    EXPECT_EQ(a.Placement(), (Rect{100, 100, 400, 300}));
    EXPECT_EQ(a.lastSize, (Size{292, 174}));
}
