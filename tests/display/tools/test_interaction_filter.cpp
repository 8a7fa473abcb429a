// Raw window messages into gestures, on the manual clock: clicks, single
// clicks after the timer, double clicks, drags and their cancel, a second
// button, and the tool view that hands gestures and keys to the active tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/tools/InteractionFilter.h"
#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolView.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

namespace msg = platform::msg;

// Takes every waiting message off the queue and dispatches it.
void DrainFilterMessages()
{
    // Loops until the queue is empty, because handling one message may post another. What an
    // advance of the clock makes due is seen by the tests once this has run.
    platform::Message m;
    while (platform::PeekMessage(m, true))
        platform::DispatchMessage(m);
}

// Writes a gesture as "click 12,11 shift". The button states in the record are left out, so two
// gestures that differ in nothing else compare equal.
std::string Gesture(const char* name, const InteractionMouse& m)
{
    return std::string(name) + " " + std::to_string(m.x) + "," + std::to_string(m.y) + (m.shift ? " shift" : "") +
           (m.control ? " control" : "");
}

// A window whose filter writes down the gestures it makes.
class GestureWindow : public platform::Window, public InteractionFilter {
public:
    // The window base is listed first and so is built first; the filter is then given a pointer to
    // a window that already exists.
    GestureWindow() : platform::Window("gestures"), InteractionFilter(this) {}
    // The filter sees each message before the window does. One it uses is answered with 0 and goes
    // no further.
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (HandleMessage(message, wParam, lParam))
            return 0;
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    void OnLeftClick(const InteractionMouse& m) override { seen.push_back(Gesture("click", m)); }
    void OnLeftSingleClick(const InteractionMouse& m) override { seen.push_back(Gesture("single", m)); }
    void OnLeftDoubleClick(const InteractionMouse& m) override { seen.push_back(Gesture("double", m)); }
    void OnLeftDragBegin(const InteractionMouse& m) override { seen.push_back(Gesture("begin", m)); }
    void OnLeftDrag(const InteractionMouse& m) override { seen.push_back(Gesture("drag", m)); }
    void OnLeftDragEnd(const InteractionMouse& m) override { seen.push_back(Gesture("end", m)); }
    void OnRightClick(const InteractionMouse& m) override { seen.push_back(Gesture("right click", m)); }
    void OnRightSingleClick(const InteractionMouse& m) override { seen.push_back(Gesture("right single", m)); }
    void OnHover(const InteractionMouse& m) override { seen.push_back(Gesture("hover", m)); }
    // " held" appears when the key was down before, and the number after the x is the repeat
    // count, as in "key 65 held x3".
    bool OnFilterKeyDown(const InteractionKey& k) override
    {
        seen.push_back("key " + std::to_string(k.virtualKey) + (k.wasDown ? " held" : "") + " x" +
                       std::to_string(k.repeat));
        return true;
    }
    // A release that still reads as pressed would add " down?", which no expected list contains,
    // so the comparison would fail.
    bool OnFilterKeyUp(const InteractionKey& k) override
    {
        seen.push_back("key up " + std::to_string(k.virtualKey) + (k.down ? " down?" : ""));
        return true;
    }
    // In order of arrival. The tests compare the whole list, so a missing, extra or misplaced
    // gesture shows up.
    std::vector<std::string> seen;
};

// One step of a gesture: a message at a client point, or time passing.
struct Step {
    // A step either sends this message with the point and flags, or, when it is kWait, moves the
    // clock by advance and ignores the rest.
    uint32_t message;
    int32_t x = 0;
    int32_t y = 0;
    platform::WParam flags = 0;
    uint32_t advance = 0;
};

// Shares the message field with real messages, so it has to differ from every message the cases
// send.
constexpr uint32_t kWait = 0;
constexpr platform::WParam kShiftFlag = 0x0004;

// The expected list covers the whole case, up to the end of its last wait; the name is printed
// when the lists differ.
struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

class InteractionFilterTest : public ::testing::Test {
protected:
    // Empties what an earlier test left in the queue, then tells the filter of the creation by
    // hand, since most tests here make no window on the desktop. TearDown sends the matching
    // Destroy.
    void SetUp() override
    {
        DrainFilterMessages();
        window.HandleMessage(msg::Create, 0, 0);
    }
    void TearDown() override
    {
        window.HandleMessage(msg::Destroy, 0, 0);
        DrainFilterMessages();
    }
    // The queue is emptied after each step, so what one step causes is written down before the
    // next begins. For a key step, flags carries the key code, x the repeat count and y the upper
    // half of the data word: 1 << 14 in y is bit 30 of the whole word.
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            if (step.message == kWait)
                clock.Advance(step.advance);
            else
                platform::SendMessage(window.Handle(), step.message, step.flags, platform::MakeLParam(step.x, step.y));
            DrainFilterMessages();
        }
    }

    // The order of these members matters. The manual clock must exist before it is put in use, and
    // the window, declared last, is destroyed while that clock is still in place.
    platform::ManualClock clock{5000};
    platform::ScopedClock useClock{clock};
    GestureWindow window;
};

// Times count from the press. Released at 100 ms, the first case waits 399 more and stops at 499,
// one short of the single click; the second waits 400 and gets it. The click is reported at the
// release point 12,11 but the single click at the press point 10,10. In the drag case the move to
// 13,13 is 3 pixels away and does nothing, while 30,12 leaves the rectangle and brings both the
// begin and the first drag.
TEST_F(InteractionFilterTest, GesturesOfTheLeftAndRightButtons)
{
    // The tolerance is the double-click rectangle: 4 pixels each way.
    const std::vector<GestureCase> cases = {
        {"a click, then its single click 500 ms after the press",
         {{msg::LButtonDown, 10, 10}, {kWait, 0, 0, 0, 100}, {msg::LButtonUp, 12, 11, kShiftFlag},
          {kWait, 0, 0, 0, 399}},
         {"click 12,11 shift"}},
        {"(the single click follows at 500 ms)",
         {{msg::LButtonDown, 10, 10}, {kWait, 0, 0, 0, 100}, {msg::LButtonUp, 12, 11}, {kWait, 0, 0, 0, 400}},
         {"click 12,11", "single 10,10"}},
        {"a drag: begin at the press, drags, an end and no click",
         {{msg::LButtonDown, 10, 10},
          {msg::MouseMove, 13, 13},
          {msg::MouseMove, 30, 12},
          {msg::MouseMove, 40, 14},
          {msg::LButtonUp, 45, 15},
          {kWait, 0, 0, 0, 1000}},
         {"begin 10,10", "drag 30,12", "drag 40,14", "end 45,15"}},
        {"a double click: click, double click, no single click",
         {{msg::LButtonDown, 10, 10},
          {msg::LButtonUp, 10, 10},
          {kWait, 0, 0, 0, 100},
          {msg::LButtonDblClk, 11, 10},
          {msg::LButtonUp, 11, 10},
          {kWait, 0, 0, 0, 1000}},
         {"click 10,10", "double 11,10"}},
        {"a button held for a second: click and single click at the release",
         {{msg::LButtonDown, 10, 10}, {kWait, 0, 0, 0, 1000}, {msg::LButtonUp, 10, 10}, {kWait, 0, 0, 0, 1000}},
         {"click 10,10", "single 10,10"}},
        {"a second button pressed during the gesture is not used",
         {{msg::LButtonDown, 10, 10},
          {msg::RButtonDown, 10, 10},
          {msg::RButtonUp, 10, 10},
          {msg::LButtonUp, 10, 10},
          {kWait, 0, 0, 0, 500}},
         {"click 10,10", "single 10,10"}},
        {"the right button clicks on its own handlers",
         {{msg::RButtonDown, 50, 60}, {msg::RButtonUp, 50, 60}, {kWait, 0, 0, 0, 500}},
         {"right click 50,60", "right single 50,60"}},
        {"a one-step drag leaves no single click for the next click",
         {{msg::LButtonDown, 10, 10},
          {msg::MouseMove, 40, 10},
          {msg::LButtonUp, 40, 10},
          {msg::LButtonDown, 80, 80},
          {msg::LButtonUp, 80, 80},
          {kWait, 0, 0, 0, 500}},
         {"begin 10,10", "drag 40,10", "end 40,10", "click 80,80", "single 80,80"}},
        // The key's data word: the repeat count, bit 30 when it was down before, bit 31 on release.
        {"a held key: its first press, the repeats as held, one release; a click meanwhile is whole",
         {{msg::LButtonDown, 10, 10},
          {msg::KeyDown, 1, 0, 'A'},
          {msg::KeyDown, 1, 1 << 14, 'A'},
          {msg::KeyDown, 3, 1 << 14, 'A'},
          {msg::LButtonUp, 10, 10},
          {msg::KeyUp, 1, (1 << 14) | (1 << 15), 'A'},
          {kWait, 0, 0, 0, 500}},
         {"key 65 x1", "key 65 held x1", "key 65 held x3", "click 10,10", "key up 65", "single 10,10"}},
    };
    for (const GestureCase& c : cases) {
        window.seen.clear();
        // Drops any gesture or waiting click of the case before, so that the order of the cases
        // does not matter.
        window.Reset();
        Run(c.steps);
        EXPECT_EQ(window.seen, c.expected) << c.name;
        // Whatever the case did, no button may still be held by a gesture at its end; otherwise
        // the next press would count as a second button and be refused.
        EXPECT_EQ(window.GetButton(), 0) << c.name;
    }
}

TEST_F(InteractionFilterTest, TheCursorHoversWhenItRestsForATimerPeriodWithinTheTolerance)
{
    // Hovering depends on the desktop cursor and on the client area, so this test needs a window
    // with a real place, here 200 by 200.
    ASSERT_TRUE(platform::CreateWindowEx(window, 0, "gestures", 0, {0, 0, 200, 200}, nullptr, 0));
    const auto restAt = [&](int x, int y) {
        // The cursor moves on the desktop, and the window hears of it.
        platform::InjectMouseMove(platform::ClientToScreen(window, {x, y}));
        platform::SendMessage(window.Handle(), msg::MouseMove, 0, platform::MakeLParam(x, y));
        DrainFilterMessages();
    };
    // One timer period. A hover takes two of them: one to note the resting point and one to find
    // the cursor still near it.
    const auto tick = [&] {
        clock.Advance(500);
        DrainFilterMessages();
    };
    window.seen.clear();
    restAt(50, 50);
    tick(); // arms at 50,50
    EXPECT_TRUE(window.IsHoverArmed());
    // 3 and 2 pixels from the armed point 50,50, so inside the tolerance of 4. The hover names the
    // new point, and 53,52 becomes the one that the next move is measured from.
    restAt(53, 52);
    tick(); // still within 4 pixels: a hover, armed again there
    EXPECT_EQ(window.seen, std::vector<std::string>{"hover 53,52"});
    // 7 pixels from 53,52, so the move itself disarms without waiting for the timer.
    restAt(60, 52);
    EXPECT_FALSE(window.IsHoverArmed()) << "a move out of the rectangle disarms";
    tick(); // re-armed at 60,52, no hover
    EXPECT_EQ(window.seen.size(), 1u);
    window.HandleMessage(msg::LButtonDown, 0x0001, platform::MakeLParam(60, 52));
    EXPECT_FALSE(window.IsHoverArmed()) << "a button press disarms";
    window.HandleMessage(msg::LButtonUp, 0, platform::MakeLParam(60, 52));
    restAt(500, 500);
    // The first period also delivers the single click of the press at 60,52. Inside the window the
    // two periods would arm and then hover; at 500,500 neither happens.
    tick();
    tick();
    EXPECT_FALSE(window.IsHoverArmed()) << "outside the client area";
    EXPECT_EQ(window.seen, (std::vector<std::string>{"hover 53,52", "click 60,52", "single 60,52"}));
}

TEST_F(InteractionFilterTest, ASecondButtonIsRefusedAndACaptureLostDuringADragEndsItWithoutFlags)
{
    EXPECT_TRUE(window.HandleMessage(msg::LButtonDown, 0x0001 | kShiftFlag, platform::MakeLParam(10, 10)));
    // False hands the message back to the window, and the capture stays with the gesture of the
    // left button.
    EXPECT_FALSE(window.HandleMessage(msg::RButtonDown, 0x0003, platform::MakeLParam(10, 10)));
    EXPECT_EQ(platform::GetCapture(), &window);
    Run({{msg::MouseMove, 40, 10, 0x0001 | kShiftFlag}});
    ASSERT_TRUE(window.IsDragging());

    platform::Window other("other");
    platform::SetCapture(other);  // the window is told it lost the capture
    // Losing the capture brings no mouse position with it, so the end of the drag is expected at
    // the desktop cursor, converted to client coordinates.
    const platform::Point cursor = platform::ScreenToClient(window, platform::GetCursorPos());
    ASSERT_EQ(window.seen.size(), 3u);
    // The record is built from a point alone. The drag began with Shift held, yet its end must
    // carry no " shift".
    EXPECT_EQ(window.seen.back(), Gesture("end", InteractionMouse{cursor.x, cursor.y}));
    EXPECT_EQ(window.GetButton(), 0);
    EXPECT_FALSE(window.IsDragging());
    platform::ReleaseCapture();
    // The release that follows belongs to no gesture.
    EXPECT_FALSE(window.HandleMessage(msg::LButtonUp, 0, platform::MakeLParam(40, 10)));
    // Well past the double-click time: an interrupted drag must not leave a single click waiting.
    clock.Advance(1000);
    DrainFilterMessages();
    EXPECT_EQ(window.seen.size(), 3u);
}

TEST(InteractionRecords, KeyAndMouseWordsAreRead)
{
    // Bit 30 says that the key was down before, the low 16 bits hold the repeat count 3, and bit
    // 31 is clear because this is a press.
    const InteractionKey held = InteractionFilter::KeyFromMessage(0x41, (1 << 30) | 3);
    EXPECT_EQ(held.virtualKey, 0x41);
    EXPECT_TRUE(held.wasDown && held.down && !held.alt);
    EXPECT_EQ(held.repeat, 3);
    // 0xE in the top four bits sets 31, 30 and 29: a release, of a key that was down, with Alt
    // held.
    const InteractionKey up = InteractionFilter::KeyFromMessage(0x12, static_cast<platform::LParam>(0xE0000001u));
    EXPECT_TRUE(up.alt && !up.down);
    // 0x001F sets the five flags for left, right, Shift, Control and middle. Coordinates are
    // packed as 16 bits each, so -3 travels as 0xFFFD and has to be read back with its sign, not
    // as 65533.
    const InteractionMouse m = InteractionFilter::MouseFromMessage(0x001F, platform::MakeLParam(-3, 70));
    EXPECT_EQ(m.x, -3);
    EXPECT_EQ(m.y, 70);
    EXPECT_TRUE(m.left && m.right && m.shift && m.control && m.middle);
}

// ---------------------------------------------------------------- tool view

// A tool view over a window with a scroll position and limits, which writes
// down what the tools ask of it.
class PanningView : public platform::Window, public Win32ToolView {
public:
    // At scale step 2 one pixel covers 4 map units, which the shifts by 2 in the pop-up code below
    // rely on.
    PanningView() : platform::Window("panning"), Win32ToolView(this) { SetScaleStep(2); }
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        // A used SetCursor is answered with 1, which tells the system that the cursor has been
        // set; other used messages are answered with 0.
        if (FilterMessage(message, wParam, lParam))
            return message == msg::SetCursor ? 1 : 0;
        // Relies on the mouse messages from MouseMove to RButtonDblClk having codes in one
        // unbroken run.
        if (message >= msg::MouseMove && message <= msg::RButtonDblClk)
            ++unfiltered;
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    ZRPoint<int32_t> GetScrollPosition() const override { return scroll; }
    platform::Rect GetScrollLimits() const override { return {0, 0, 1000, 800}; }
    // Adds without any limit of its own. A scroll position that stops at 800 therefore shows that
    // the caller respected GetScrollLimits.
    void ScrollBy(int32_t dx, int32_t dy) override
    {
        scroll = ZRPoint<int32_t>(scroll.GetX() + dx, scroll.GetY() + dy);
    }
    // The negative of the scroll position: client x 50 with a scroll of 500 is map pixel 550.
    platform::Point GetOriginOffset() const override { return {-scroll.GetX(), -scroll.GetY()}; }
    bool HasClientArea() const override { return true; }
    platform::Size GetClientSize() const override { return {400, 300}; }
    // Records the request and leaves the scale step alone, so each zoom in a test is worked out
    // from the same starting step of 2.
    void ZoomAndCentre(int16_t shift, const ZRPoint<int32_t>& point) override
    {
        zoomedTo = shift;
        centre = point;
    }
    void Redraw() override {}
    bool ShowTerrainPopup(const ZRPoint<int32_t>& point) override
    {
        popup = point;
        popupShown = true;
        // Drawn beside the client point of the click.
        popupRect = platform::Rect{(point.GetX() >> 2) - scroll.GetX(), (point.GetY() >> 2) - scroll.GetY(), 0, 0};
        // A box of 40 by 30 pixels with its corner at the click. The map point 2600,2000 becomes
        // 650 - 500 = 150 and 500 - 400 = 100, so the box covers 150 to 190 and 100 to 130.
        popupRect.right = popupRect.left + 40;
        popupRect.bottom = popupRect.top + 30;
        return true;
    }
    bool IsTerrainPopupAt(platform::Point client) const override { return popupShown && popupRect.Contains(client); }
    void HideTerrainPopup() override { popupShown = false; }

    // Starts in the middle of the limits, 1000 by 800, so that a pan has room in every direction.
    ZRPoint<int32_t> scroll{500, 400};
    ZRPoint<int32_t> popup;
    bool popupShown = false;
    platform::Rect popupRect;
    int16_t zoomedTo = 0;
    ZRPoint<int32_t> centre;
    int unfiltered = 0;  // mouse messages the filter left to the window
};

class ToolViewGestureTest : public ::testing::Test {
protected:
    void SetUp() override { DrainFilterMessages(); }
    // The active tool is held by maptools and not by the fixture, so without the reset the next
    // test would start with a tool already chosen.
    void TearDown() override
    {
        maptools::ResetTools();
        DrainFilterMessages();
    }
    void Send(uint32_t message, int32_t x, int32_t y, platform::WParam flags = 0)
    {
        platform::SendMessage(view.Handle(), message, flags, platform::MakeLParam(x, y));
        DrainFilterMessages();
    }
    // The data word goes out as given, with one repeat by default. The queue is not emptied here,
    // since the switch made by a key is checked straight after the call.
    void Key(uint32_t message, uint16_t key, uint32_t data = 1)
    {
        platform::SendMessage(view.Handle(), message, key, static_cast<platform::LParam>(data));
    }

    platform::ManualClock clock{5000};
    platform::ScopedClock useClock{clock};
    PanningView view;
};

TEST_F(ToolViewGestureTest, WithoutAnActiveToolTheWindowGetsEveryMessage)
{
    Send(msg::RButtonDown, 300, 200);
    Send(msg::MouseMove, 200, 200);
    Send(msg::RButtonUp, 200, 200);
    // All three messages reach the window untouched, and the capture checked below stays free.
    EXPECT_EQ(view.unfiltered, 3);
    EXPECT_EQ(view.scroll, ZRPoint<int32_t>(500, 400));
    EXPECT_EQ(platform::GetCapture(), nullptr);
}

TEST_F(ToolViewGestureTest, ARightDragPansWithinTheLimitsAndBackExactly)
{
    maptools::SelectTool(ToolArrow::kCode);
    Send(msg::RButtonDown, 300, 200);
    Send(msg::MouseMove, 200, 200);
    EXPECT_EQ(view.scroll, ZRPoint<int32_t>(600, 400)) << "100 pixels to the left scrolls 100 to the right";
    EXPECT_EQ(maptools::GetActiveTool()->GetCursorCode(), ToolState::kPanCursor);
    Send(msg::MouseMove, 300, 200);
    EXPECT_EQ(view.scroll, ZRPoint<int32_t>(500, 400));
    // 1100 pixels above the press at y 200, which would scroll to 400 + 1100 = 1500.
    Send(msg::MouseMove, 300, -900);
    EXPECT_EQ(view.scroll, ZRPoint<int32_t>(500, 800)) << "held at the bottom limit";
    Send(msg::MouseMove, 300, 200);
    Send(msg::RButtonUp, 300, 200);
    EXPECT_EQ(view.scroll.GetX(), 500);
    EXPECT_EQ(maptools::GetActiveTool()->GetCursorCode(), 0);
    // With a tool active the filter uses every mouse message of the drag, in contrast to the test
    // without a tool.
    EXPECT_EQ(view.unfiltered, 0);
}

TEST_F(ToolViewGestureTest, ASwitchOfToolEndsAPanInProgressWithoutAWord)
{
    maptools::SelectTool(ToolArrow::kCode);
    Send(msg::RButtonDown, 300, 200);
    Send(msg::MouseMove, 200, 200);
    ASSERT_EQ(view.scroll, ZRPoint<int32_t>(600, 400));
    // Switched while the right button is still down, so the gesture has to be dropped and the
    // capture given up at once. The move and release that follow then belong to no gesture and
    // scroll nothing.
    maptools::SelectTool(3);
    EXPECT_EQ(view.GetButton(), 0);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    Send(msg::MouseMove, 100, 200);
    Send(msg::RButtonUp, 100, 200);
    EXPECT_EQ(view.scroll, ZRPoint<int32_t>(600, 400)) << "the new tool was never panning";
    EXPECT_FALSE(maptools::GetActiveTool()->IsPanning());
}

TEST_F(ToolViewGestureTest, ARightClickOpensThePopupAtItsMapPointMovesItAndClosesItOverIt)
{
    maptools::SelectTool(ToolArrow::kCode);
    Send(msg::RButtonDown, 50, 60);
    Send(msg::RButtonUp, 50, 60);
    ASSERT_TRUE(view.popupShown);
    // Map pixels (550, 460) at zoom 2.
    EXPECT_EQ(view.popup, ZRPoint<int32_t>(2200, 1840));
    // Past the 500 ms of the double-click time, so the next press starts a gesture of its own.
    clock.Advance(600);
    DrainFilterMessages();
    // Client 150,100 is map pixel 650,500, and times 4 that is 2600,2000. It lies outside the box
    // of the first pop-up, which covers 50 to 90 and 60 to 90, so the pop-up moves instead of
    // closing.
    Send(msg::RButtonDown, 150, 100);
    Send(msg::RButtonUp, 150, 100);
    EXPECT_TRUE(view.popupShown);
    EXPECT_EQ(view.popup, ZRPoint<int32_t>(2600, 2000)) << "moved to the new point";
    clock.Advance(600);
    DrainFilterMessages();
    // Over the pop-up, while the map is scrolled: the client point decides.
    Send(msg::RButtonDown, 160, 110);
    Send(msg::RButtonUp, 160, 110);
    EXPECT_FALSE(view.popupShown);
}

TEST_F(ToolViewGestureTest, AKeyReleaseEndsATemporaryToolButEscapeDoesNot)
{
    maptools::SelectTool(ToolArrow::kCode);
    maptools::PushTemporaryTool(2);
    ASSERT_EQ(maptools::GetActiveToolCode(), 2);
    EXPECT_TRUE(maptools::GetActiveTool()->IsTemporaryTool());
    // While a temporary tool is active, the chosen tool is the saved one that will come back.
    EXPECT_EQ(maptools::GetChosenToolCode(), ToolArrow::kCode);
    maptools::PushTemporaryTool(3);  // Alt again: the first saved tool stays saved
    EXPECT_EQ(maptools::GetSavedTool()->GetToolCode(), ToolArrow::kCode);

    // Held: the repeats reach the base key handler, which uses none of them.
    Key(msg::KeyDown, 0x41);
    Key(msg::KeyDown, 0x41, (1u << 30) | 2);
    // Bits 30 and 31 mark an ordinary release. Escape is the exception among the keys and leaves
    // tool 3 in place.
    Key(msg::KeyUp, platform::vk::Escape, 0xC0000001u);
    EXPECT_EQ(maptools::GetActiveToolCode(), 3);
    Key(msg::SysKeyUp, platform::vk::Menu, 0xE0000001u);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    EXPECT_FALSE(maptools::GetActiveTool()->IsTemporaryTool());
    EXPECT_EQ(maptools::GetSavedTool(), nullptr);
    Key(msg::KeyUp, 0x41, 0xC0000001u);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode) << "no tool saved: nothing changes";
}

TEST_F(ToolViewGestureTest, TheCursorFollowsTheToolAndZoomsToARectangleFitTheClient)
{
    EXPECT_EQ(Win32ToolView::CursorResourceFor(0), 0);
    EXPECT_EQ(Win32ToolView::CursorResourceFor(3), 1878);
    EXPECT_EQ(Win32ToolView::CursorResourceFor(30), 2410);
    EXPECT_EQ(Win32ToolView::CursorResourceFor(2), -1);
    // Keys without a character get codes from 256 up. The function keys keep their spacing: 0x70
    // gives 257, and 0x7B, eleven further on, gives 268. Letters pass through unchanged.
    const std::vector<std::pair<uint16_t, int32_t>> keys = {
        {platform::vk::Escape, 256}, {0x70, 257}, {0x7B, 268}, {platform::vk::Delete, 270},
        {platform::vk::Down, 278},   {0xBB, '='}, {0xDC, '\\'}, {'Q', 'Q'}};
    for (const auto& [key, code] : keys)
        EXPECT_EQ(Win32ToolView::ToolKeyCode(key), code) << key;

    maptools::SelectTool(ToolArrow::kCode);
    // Put to another cursor first, so that finding the arrow afterwards proves that the view set
    // it.
    platform::SetCursor(platform::kDefaultCursor);
    EXPECT_EQ(platform::SendMessage(view.Handle(), msg::SetCursor, view.Handle(), platform::HTCLIENT), 1);
    EXPECT_EQ(platform::GetCurrentCursor(), platform::StandardArrowCursor());

    // 40 times the client's size: larger than zoom 5 shows.
    view.ZoomToRect(ZRRect<int32_t>(0, 0, 400 * 40, 300 * 40));
    // The client is 400 wide and each step doubles what it shows: 400 << 5 is 12800, less than
    // 16000, while 400 << 6 is 25600. The centre is the middle of the rectangle.
    EXPECT_EQ(view.zoomedTo, 6);
    EXPECT_EQ(view.centre, ZRPoint<int32_t>(8000, 6000));
    // An exact fit is enough: 400 << 2 is 1600 and 300 << 2 is 1200.
    view.ZoomToRect(ZRRect<int32_t>(0, 0, 1600, 1200));
    EXPECT_EQ(view.zoomedTo, 2);
}

} // namespace
