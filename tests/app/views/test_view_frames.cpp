// The frames that hold a map view in a main window: the view covers the
// frame, a drag of the left edge keeps the map still on the screen, the
// document may keep a frame from closing, and the view's own request to go
// takes the frame with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ScenarioViewFrame.h"
#include "app/views/Win32ScenarioView.h"
#include "display/map/MapViewNotifier.h"
#include "support/ScenarioTestDoubles.h"
#include "foundation/base/ZRObserver.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "ksui/drawing/KSGraphics.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/dialog_host.h"
#include "platform/mdi.h"
#include "platform/resources.h"

namespace {

namespace st = platform::styles;

class ViewFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::CreateWindowEx(mainWindow, 0, "Main", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 640, 480},
                                             nullptr, 0));
    }
    void TearDown() override
    {
        frame.reset();
        if (mainWindow.IsCreated())
            platform::DestroyWindow(mainWindow);
    }

    platform::Window mainWindow{"MainFrame"};
    std::unique_ptr<Win32GameViewFrame> frame = std::make_unique<Win32GameViewFrame>();
};

TEST_F(ViewFrameTest, AGameFrameIsABareChildWhoseViewCoversIt)
{
    ASSERT_TRUE(frame->Create(&mainWindow));
    EXPECT_EQ(frame->Parent(), &mainWindow);
    EXPECT_EQ(frame->Style() & st::WS_CAPTION, 0u);
    EXPECT_EQ(frame->Style() & st::WS_THICKFRAME, 0u);
    EXPECT_EQ(frame->ExStyle(), 0u);
    EXPECT_EQ(frame->Placement(), (platform::Rect{0, 0, 640, 480}));
    auto* view = dynamic_cast<Win32GameView*>(frame->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Parent(), frame.get());
    EXPECT_EQ(view->GetFrame(), frame.get());
    EXPECT_EQ(view->Placement(), (platform::Rect{0, 0, 640, 480}));
    // The view follows the frame's size, and takes the frame's commands.
    platform::MoveWindow(*frame, {0, 0, 500, 300}, true);
    EXPECT_EQ(view->Placement(), (platform::Rect{0, 0, 500, 300}));
    const bool units = view->GetUnits();
    platform::SendMessage(frame->Handle(), platform::msg::Command, Win32ScenarioView::kUnitsCommand, 0);
    EXPECT_NE(view->GetUnits(), units);
}

TEST_F(ViewFrameTest, AScenarioFrameIsTitledAfterTheCurrentDocument)
{
    class Frame : public Win32ScenarioViewFrame {
    public:
        Win32ScenarioView* CreateView() override { return new Win32ScenarioView(); }
    };
    Frame untitled;
    ASSERT_TRUE(untitled.Create(&mainWindow));
    EXPECT_EQ(untitled.Text(), "Untitled");
    EXPECT_NE(untitled.Style() & st::WS_CAPTION, 0u);
    EXPECT_NE(untitled.Style() & st::WS_CHILD, 0u);
}

// Keeps every frame from closing while it is set.
class Veto : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        if (code == Win32MapViewFrame::kClosing && keep)
            static_cast<Win32MapViewFrame::CloseRequest*>(argument)->allow = false;
    }
    bool keep = true;
};

TEST_F(ViewFrameTest, TheDocumentMayKeepAFrameOpenAndTheViewTakesItsFrameWithIt)
{
    ASSERT_TRUE(frame->Create(&mainWindow));
    Veto veto;
    frame->Attach(&veto);
    platform::SendMessage(frame->Handle(), platform::msg::Close, 0, 0);
    EXPECT_TRUE(frame->IsCreated());
    EXPECT_NE(frame->GetView(), nullptr);
    veto.keep = false;
    EXPECT_TRUE(frame->RequestClose());
    EXPECT_FALSE(frame->IsCreated());
    EXPECT_EQ(frame->GetView(), nullptr);
    frame->Detach(&veto);

    // A second frame, gone at its view's request.
    auto second = std::make_unique<Win32GameViewFrame>();
    ASSERT_TRUE(second->Create(&mainWindow));
    second->GetView()->DestroyFrame();
    EXPECT_FALSE(second->IsCreated());
    EXPECT_EQ(second->GetView(), nullptr);
}

TEST_F(ViewFrameTest, DraggingTheLeftEdgeKeepsTheMapStillOnTheScreen)
{
    documenttest::ProgramFolder folder;
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    ASSERT_TRUE(frame->Create(&mainWindow));
    Win32ScenarioView& view = *frame->GetView();
    document->AddView(&view);
    platform::MoveWindow(*frame, {100, 0, 500, 300}, true);
    view.SetZoomAndScroll(4, 300, 100);

    // The left edge 40 pixels out: the scroll position 40 pixels back.
    platform::Rect rect{60, 0, 500, 300};
    platform::SendMessage(frame->Handle(), platform::msg::Sizing, platform::WMSZ_LEFT,
                          reinterpret_cast<platform::LParam>(&rect));
    platform::MoveWindow(*frame, rect, true);
    EXPECT_EQ(view.GetScrollPosition(), ZRPoint<int32_t>(260, 100));
    // The right edge changes nothing in the scroll position.
    rect = {60, 0, 560, 300};
    platform::SendMessage(frame->Handle(), platform::msg::Sizing, platform::WMSZ_RIGHT,
                          reinterpret_cast<platform::LParam>(&rect));
    platform::MoveWindow(*frame, rect, true);
    EXPECT_EQ(view.GetScrollPosition(), ZRPoint<int32_t>(260, 100));
    // The top-left corner 30 pixels up and 20 left moves both.
    rect = {40, -30, 560, 300};
    platform::SendMessage(frame->Handle(), platform::msg::Sizing, platform::WMSZ_TOPLEFT,
                          reinterpret_cast<platform::LParam>(&rect));
    platform::MoveWindow(*frame, rect, true);
    EXPECT_EQ(view.GetScrollPosition(), ZRPoint<int32_t>(240, 70));
    EXPECT_EQ(view.Placement(), (platform::Rect{0, 0, 520, 330}));
    frame.reset();
}

// The frame's children along its bottom and right edges: laid out, hidden,
// and kept in step with the view; its bars scroll the view and its scale box
// zooms it.
TEST_F(ViewFrameTest, TheBarsAndTheScaleBoxFollowAndMoveTheView)
{
    documenttest::ProgramFolder folder;
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    ASSERT_TRUE(frame->Create(&mainWindow));
    Win32ScenarioView& view = *frame->GetView();
    document->AddView(&view);
    view.SetZoomAndScroll(3, 400, 300);

    // Layout in the 640 x 480 client area: the scale box left of the bar, 110 wide.
    const int32_t cx = KSScrollBarControl::GetDefaultWidth(), cy = KSScrollBarHorizontalControl::GetDefaultHeight();
    EXPECT_EQ(frame->GetSizeBox().GetControlRect(), (platform::Rect{640 - cx, 480 - cy, 640, 480}));
    EXPECT_EQ(frame->GetHorzScrollBar().GetControlRect(), (platform::Rect{110, 480 - cy, 640 - cx, 480}));
    EXPECT_EQ(frame->GetVertScrollBar().GetControlRect(), (platform::Rect{640 - cx, 0, 640, 480 - cy}));
    MapScaleComboBox& box = *frame->GetScaleBox();
    EXPECT_EQ(box.GetControlRect(), (platform::Rect{0, 480 - cy, 110, 480 + 500}));
    EXPECT_EQ(box.GetControlID(), 1873u);
    EXPECT_EQ(view.Placement(), (platform::Rect{0, 0, 640, 480}));
    for (const KSControl* child : {static_cast<const KSControl*>(&frame->GetSizeBox()),
                                   static_cast<const KSControl*>(&frame->GetHorzScrollBar()),
                                   static_cast<const KSControl*>(&frame->GetVertScrollBar()),
                                   static_cast<const KSControl*>(&box)})
        EXPECT_FALSE(child->IsVisible());

    // The bars take the view's extent, page and position as it scrolls.
    EXPECT_EQ(frame->GetHorzScrollBar().GetScrollValue(), 400);
    EXPECT_EQ(frame->GetVertScrollBar().GetScrollValue(), 300);

    // Line and page steps of a tenth and nine tenths of the 640 pixels; the
    // thumb sets the position; another bar's messages do nothing.
    auto scroll = [&](uint32_t message, int request, int thumb, const void* bar) {
        platform::SendMessage(frame->Handle(), message, platform::WParam(request | (thumb << 16)),
                              reinterpret_cast<platform::LParam>(bar));
        return view.GetScrollPosition();
    };
    const void* horz = &frame->GetHorzScrollBar();
    const void* vert = &frame->GetVertScrollBar();
    using F = Win32MapViewFrame;
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kLineDown, 0, horz), ZRPoint<int32_t>(464, 300));
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kPageDown, 0, horz), ZRPoint<int32_t>(1040, 300));
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kPageUp, 0, horz), ZRPoint<int32_t>(464, 300));
    EXPECT_EQ(scroll(F::kVScrollMessage, F::kLineUp, 0, vert), ZRPoint<int32_t>(464, 252));
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kThumbTrack, 700, horz), ZRPoint<int32_t>(700, 252));
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kThumbPosition, 100, horz), ZRPoint<int32_t>(700, 252));
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kLineDown, 0, vert), ZRPoint<int32_t>(700, 252));
    EXPECT_EQ(scroll(F::kHScrollMessage, F::kLineDown, 0, nullptr), ZRPoint<int32_t>(700, 252));
    EXPECT_EQ(frame->GetHorzScrollBar().GetScrollValue(), 700);
    EXPECT_EQ(frame->GetVertScrollBar().GetScrollValue(), 252);

    // The scale box: its six texts, the view's zoom selected, and a choice zooms the view.
    EXPECT_EQ(box.GetItemCount(), 6);
    EXPECT_STREQ(box.GetItem(0), "2 Metres Per Pixel");
    EXPECT_STREQ(box.GetItem(5), "64 Metres Per Pixel");
    EXPECT_EQ(box.GetFont().faceName, "Small Fonts");
    EXPECT_EQ(box.GetFont().height, -platform::PointsToFontHeight(7));
    view.SetZoomAboutCentre(4);
    EXPECT_STREQ(box.GetItem(box.GetCurrentOption()), "16 Metres Per Pixel");
    EXPECT_EQ(box.GetZoom(), 4);
    box.ChooseItem(0);
    EXPECT_EQ(view.GetZoom(), 1);
    EXPECT_EQ(box.GetZoom(), 1);
    // Through its list: the field opens it, the row of "8 Metres Per Pixel" zooms to 3.
    const int32_t row = box.GetFieldHeight();
    box.OnLButtonDown({50, row / 2});
    ASSERT_TRUE(box.IsListOpen());
    box.OnLButtonDown({50, row + 2 * row + row / 2});
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(view.GetZoom(), 3);
    EXPECT_STREQ(box.GetItem(box.GetCurrentOption()), "8 Metres Per Pixel");

    // Activation tells the map views' subject, with the view.
    scentest::Recorder recorder;
    MapViewNotifier::GetInstance().Attach(&recorder);
    const auto handle = static_cast<platform::LParam>(frame->Handle());
    platform::SendMessage(frame->Handle(), platform::msg::MdiActivate, frame->Handle(), 0);
    platform::SendMessage(frame->Handle(), platform::msg::MdiActivate, 0, handle);
    MapViewNotifier::GetInstance().Detach(&recorder);
    EXPECT_EQ(recorder.codes, (std::vector<int>{MapViewNotifier::kViewDeactivated, MapViewNotifier::kViewActivated}));
    EXPECT_EQ(recorder.arguments.back(), static_cast<void*>(static_cast<Win32MapView*>(&view)));
    frame.reset();
}

// A frame that shows its bars beside a view made narrower for them.
class BarsFrame : public Win32GameViewFrame {
public:
    void AdjustViewRect(platform::Rect& rect) override
    {
        rect.right -= KSScrollBarControl::GetDefaultWidth();
        rect.bottom -= KSScrollBarHorizontalControl::GetDefaultHeight();
    }
    void RecalcLayout() override
    {
        Win32MapViewFrame::RecalcLayout();
        GetHorzScrollBar().Show(true);
        GetVertScrollBar().Show(true);
        GetScaleBox()->Show(true);
    }
};

// Clicks on the arrows step the view by a tenth of its size, a drag of the
// thumb moves it with the thumb, and the frame paints what it shows.
TEST_F(ViewFrameTest, ShownBarsScrollTheViewWhenClickedAndDragged)
{
    documenttest::ProgramFolder folder;
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    BarsFrame bars;
    ASSERT_TRUE(bars.Create(&mainWindow));
    Win32ScenarioView& view = *bars.GetView();
    document->AddView(&view);
    view.SetZoomAndScroll(3, 400, 300);
    const int32_t cx = KSScrollBarControl::GetDefaultWidth(), cy = KSScrollBarHorizontalControl::GetDefaultHeight();
    ASSERT_EQ(view.GetClientSize(), (platform::Size{640 - cx, 480 - cy}));
    const platform::Rect horz = bars.GetHorzScrollBar().GetControlRect();
    const platform::Rect vert = bars.GetVertScrollBar().GetControlRect();

    auto click = [&](int x, int y) {
        platform::SendMessage(bars.Handle(), platform::msg::LButtonDown, 0, platform::MakeLParam(x, y));
        platform::SendMessage(bars.Handle(), platform::msg::LButtonUp, 0, platform::MakeLParam(x, y));
        return view.GetScrollPosition();
    };
    const int32_t lineX = (640 - cx) / 10, lineY = (480 - cy) / 10;
    EXPECT_EQ(click(horz.right - 3, horz.top + 5), ZRPoint<int32_t>(400 + lineX, 300));
    EXPECT_EQ(click(horz.left + 3, horz.top + 5), ZRPoint<int32_t>(400, 300));
    EXPECT_EQ(click(vert.left + 5, vert.top + 3), ZRPoint<int32_t>(400, 300 - lineY));
    EXPECT_EQ(click(vert.left + 5, vert.bottom - 3), ZRPoint<int32_t>(400, 300));
    // Where the view lies, the frame takes no click.
    EXPECT_EQ(click(300, 200), ZRPoint<int32_t>(400, 300));

    // The thumb dragged 60 pixels right: the view follows, the bar with it.
    const KSScrollBarValues& values = bars.GetHorzScrollBar().GetValues();
    int offset = 0, length = 0;
    KSGraphics::ScrollBar_GetThumb(horz.Width(), values.value - values.minimum, values.maximum - values.minimum,
                                   values.page, offset, length);
    const int grab = horz.left + offset + length / 2;
    platform::SendMessage(bars.Handle(), platform::msg::LButtonDown, 0, platform::MakeLParam(grab, horz.top + 5));
    platform::SendMessage(bars.Handle(), platform::msg::MouseMove, 0, platform::MakeLParam(grab + 60, horz.top + 5));
    const int32_t dragged = view.GetScrollPosition().GetX();
    EXPECT_GT(dragged, 400 + 60);
    EXPECT_EQ(bars.GetHorzScrollBar().GetScrollValue(), dragged);
    platform::SendMessage(bars.Handle(), platform::msg::LButtonUp, 0, platform::MakeLParam(grab + 60, horz.top + 5));
    EXPECT_EQ(view.GetScrollPosition(), ZRPoint<int32_t>(dragged, 300));
    EXPECT_FALSE(bars.GetHorzScrollBar().IsScrolling());

    // Painted: both bars and the scale box's field; the view's corner is left alone.
    platform::Image picture(640, 480, 0x010203);
    platform::DeviceContext dc(picture);
    bars.PaintControls(dc);
    EXPECT_NE(picture.GetColor(horz.left + 20, horz.top + 7), 0x010203u);
    EXPECT_NE(picture.GetColor(vert.left + 7, vert.top + 40), 0x010203u);
    EXPECT_NE(picture.GetColor(50, horz.top + 4), 0x010203u);
    EXPECT_EQ(picture.GetColor(300, 200), 0x010203u);
    EXPECT_TRUE(platform::WritePngFile(picture, std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-frame-bars.png"));

    // The open list: six rows under the field, the current zoom's highlighted.
    MapScaleComboBox& box = *bars.GetScaleBox();
    box.OpenList();
    const int32_t row = box.GetFieldHeight();
    platform::Image list(110, row * 7 + 4, 0x010203);
    platform::DeviceContext listDc(list);
    box.Draw(listDc);
    EXPECT_EQ(list.GetColor(100, row * 3 + row / 2), KSComboBoxControl::kListHighlight);
    EXPECT_NE(list.GetColor(100, row * 6 + row / 2), 0x010203u);
    EXPECT_EQ(list.GetColor(100, row * 7 + 2), 0x010203u);
    EXPECT_TRUE(platform::WritePngFile(list, std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-scale-box-list.png"));
}

TEST(MapScaleBox, BeforeItsWindowTheBoxAnswersTheStoredLevel)
{
    MapScaleComboBox box;
    EXPECT_FALSE(box.IsCreated());
    EXPECT_EQ(box.GetZoom(), 4);
    box.SetZoom(2);
    EXPECT_EQ(box.GetZoom(), 2);
    ASSERT_TRUE(box.Create({0, 0, 110, 16}, 500, nullptr, 1873));
    EXPECT_EQ(box.GetCurrentOption(), 1);
    EXPECT_EQ(box.GetControlRect(), (platform::Rect{0, 0, 110, 516}));
    box.Move({10, 20, 120, 36});
    EXPECT_EQ(box.GetControlRect(), (platform::Rect{10, 20, 120, 536}));
}

}  // namespace

namespace {

class TitledFrame : public Win32MapViewFrame {
public:
    explicit TitledFrame(std::string title) : m_title(std::move(title)) {}
    Win32ScenarioView* CreateView() override { return new Win32ScenarioView(); }
    void GetTitle(std::string& title) override { title = m_title; }

private:
    std::string m_title;
};

// Keeps the activation notices of the map views' subject only.
class ActivationRecorder : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        if (code == MapViewNotifier::kViewActivated || code == MapViewNotifier::kViewDeactivated) {
            codes.push_back(code);
            arguments.push_back(argument);
        }
    }
    std::vector<int> codes;
    std::vector<void*> arguments;
};

void PumpFrames()
{
    for (int i = 0; i < 10000 && platform::PumpOneMessage(); ++i) {
    }
}

} // namespace

// Two captioned frames in a main window of several documents: each is made
// maximised and active, restored they show their captions round their views,
// a click moves activation (told to the map views' subject, painted in the
// captions) and a drag of a left edge keeps the map still.
TEST_F(ViewFrameTest, CaptionedFramesInAMainWindowTakeTurnsBeingActive)
{
    documenttest::ProgramFolder folder;
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    platform::MdiClient client;
    ASSERT_TRUE(platform::CreateWindowEx(client, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 0, 640, 480}, &mainWindow, 0));
    ActivationRecorder recorder;
    MapViewNotifier::GetInstance().Attach(&recorder);
    auto viewOf = [](Win32MapViewFrame& f) { return static_cast<void*>(static_cast<Win32MapView*>(f.GetView())); };

    TitledFrame a("Alpha");
    ASSERT_TRUE(a.Create(&client));
    document->AddView(a.GetView());
    EXPECT_TRUE(a.IsMaximized());
    EXPECT_EQ(a.GetView()->Placement(), (platform::Rect{0, 0, 640, 480}));
    EXPECT_EQ(client.GetActiveChild(), &a);
    EXPECT_EQ(platform::GetFocus(), a.GetView());
    EXPECT_EQ(recorder.codes, (std::vector<int>{MapViewNotifier::kViewActivated}));

    // The second is made maximised in the first one's place.
    TitledFrame b("Bravo");
    recorder.codes.clear();
    recorder.arguments.clear();
    ASSERT_TRUE(b.Create(&client));
    document->AddView(b.GetView());
    EXPECT_TRUE(b.IsMaximized());
    EXPECT_FALSE(a.IsMaximized());
    EXPECT_EQ(recorder.codes, (std::vector<int>{MapViewNotifier::kViewDeactivated, MapViewNotifier::kViewActivated}));
    EXPECT_EQ(recorder.arguments, (std::vector<void*>{viewOf(a), viewOf(b)}));

    // Restored, each view lies inside its caption and edges.
    platform::SendMessage(b.Handle(), platform::msg::SysCommand, platform::sc::Restore, 0);
    platform::MoveWindow(a, {20, 20, 380, 300}, true);
    platform::MoveWindow(b, {260, 160, 620, 440}, true);
    EXPECT_EQ(a.GetView()->Placement(), (platform::Rect{4, 22, 356, 276}));
    EXPECT_EQ(b.GetView()->GetClientSize(), (platform::Size{352, 254}));
    a.GetView()->SetZoomAndScroll(4, 300, 100);
    b.GetView()->SetZoomAndScroll(3, 400, 300);

    // A click on Alpha's map: Bravo goes out, Alpha comes in with the focus.
    recorder.codes.clear();
    recorder.arguments.clear();
    const platform::Point inA = platform::ClientToScreen(a, {100, 100});
    platform::InjectMouseButton(platform::MouseButton::Left, true, inA);
    platform::InjectMouseButton(platform::MouseButton::Left, false, inA);
    PumpFrames();
    EXPECT_EQ(recorder.codes, (std::vector<int>{MapViewNotifier::kViewDeactivated, MapViewNotifier::kViewActivated}));
    EXPECT_EQ(recorder.arguments, (std::vector<void*>{viewOf(b), viewOf(a)}));
    EXPECT_EQ(client.GetActiveChild(), &a);
    EXPECT_EQ(platform::GetFocus(), a.GetView());

    // Alpha's left edge dragged 40 pixels out: its map stays where it was.
    const platform::Point edge = platform::ClientToScreen(a, {1, 150});
    platform::InjectMouseButton(platform::MouseButton::Left, true, edge);
    platform::InjectMouseMove({edge.x - 40, edge.y});
    platform::InjectMouseButton(platform::MouseButton::Left, false, {edge.x - 40, edge.y});
    PumpFrames();
    EXPECT_EQ(a.Placement(), (platform::Rect{-20, 20, 380, 300}));
    EXPECT_EQ(a.GetView()->GetScrollPosition(), ZRPoint<int32_t>(260, 100));
    MapViewNotifier::GetInstance().Detach(&recorder);

    // On the screen: Alpha's caption in the active colour, Bravo's in the inactive one, the views inside.
    platform::MoveWindow(a, {20, 20, 380, 300}, true);
    PumpFrames();
    platform::Image screen = platform::ComposeDesktop();
    EXPECT_EQ(screen.GetColor(200, 32), platform::GetSysColor(platform::COLOR_ACTIVECAPTION));
    EXPECT_EQ(screen.GetColor(500, 172), platform::GetSysColor(platform::COLOR_INACTIVECAPTION));
    EXPECT_EQ(screen.GetColor(22, 200), platform::GetSysColor(platform::COLOR_3DFACE));
    EXPECT_NE(screen.GetColor(100, 200), platform::GetSysColor(platform::COLOR_3DFACE));
    EXPECT_TRUE(platform::WritePngFile(screen, std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-frames-mdi.png"));

    // Bravo minimised is its caption at the bottom, its view without height; its box brings both back.
    platform::SendMessage(b.Handle(), platform::msg::SysCommand, platform::sc::Minimize, 0);
    EXPECT_EQ(b.Placement(), (platform::Rect{0, 454, 160, 480}));
    EXPECT_EQ(b.GetView()->GetClientSize(), (platform::Size{152, 0}));
    PumpFrames();
    screen = platform::ComposeDesktop();
    EXPECT_EQ(screen.GetColor(60, 466), platform::GetSysColor(platform::COLOR_INACTIVECAPTION));
    EXPECT_TRUE(platform::WritePngFile(screen, std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-frames-mdi-minimised.png"));
    const platform::Point restore = platform::ClientToScreen(b, {112, 12});
    platform::InjectMouseButton(platform::MouseButton::Left, true, restore);
    platform::InjectMouseButton(platform::MouseButton::Left, false, restore);
    PumpFrames();
    EXPECT_EQ(b.Placement(), (platform::Rect{260, 160, 620, 440}));
    EXPECT_EQ(b.GetView()->GetClientSize(), (platform::Size{352, 254}));
    EXPECT_EQ(client.GetActiveChild(), &b);

    platform::DestroyWindow(b);
    EXPECT_EQ(client.GetActiveChild(), &a);
}
