// The map editor's view on the bundled map, as a window on the headless
// desktop: its zoom levels, margins, frame and shadow, scroll bars, the mouse
// and the wheel, the magnifier and the hand, the layer list, the tiles of its
// own drawer, the scan underlay and printing. Pictures go to test-output/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "display/map/MapLayerCtrl.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapScrollBar.h"
#include "display/map/Win32MapDrawLayers.h"
#include "editors/map/ChartwrightResources.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWMapDrawFactory.h"
#include "editors/map/CWToolState.h"
#include "editors/map/CWNewCacheTestWindow.h"
#include "editors/map/MapDialog.h"
#include "editors/map/MapEditText.h"
#include "editors/map/MapNameDialog.h"
#include "platform/dialog_host.h"
#include "platform/controls.h"
#include "editors/map/MapScanSet.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "support/MapEditorSession.h"
#include "support/PdfReader.h"
#include "platform/print.h"

namespace {

using P = ZRPoint<int32_t>;
using testsupport::DialogPlayer;
using testsupport::MapEditorSession;
constexpr platform::Color kWhite = platform::RGB(255, 255, 255);
constexpr platform::Color kBlack = platform::RGB(0, 0, 0);

// Handles the messages already waiting, so that injected mouse and key input has taken effect
// before a test looks at the result. The cap of 10000 ends the loop even when a handler keeps
// posting new messages.
void Pump()
{
    platform::Message message;
    for (int i = 0; i < 10000 && platform::PeekMessage(message, true); ++i)
        platform::DispatchMessage(message);
}

// Returns void because ASSERT_TRUE needs that. A failed write therefore ends only this helper, and
// the calling test runs on with a failure recorded.
void WriteScan(const std::string& path, int w, int h, platform::Color colour)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(platform::WriteBmpFile(platform::Image(w, h, colour), path));
}

// Every test gets a fresh session with the demo map open and makes its own view through Show. The
// current tool and the layer control belong to the whole program, not to the view, so the fixture
// resets both.
class MapEditorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // the view colours its tiles with the program's sheets
        const fs::path sheets = fs::path(HALBERD_PROGRAM_DIR) / "Graphics/Map/Default/Normal";
        // copy_file does not create folders, so the session's sheet folder must already exist
        // here. overwrite_existing keeps the copy from failing when a sheet of that name is there.
        for (const char* name : {"MapPat.bmp", "MapPatA.bmp"})
            fs::copy_file(sheets / name, session.Path("Graphics/Map/Default/Normal/") + name,
                          fs::copy_options::overwrite_existing);
        // A fatal failure in SetUp skips the test body, so the bodies can use session.document
        // without checking it.
        ASSERT_TRUE(session.Open(session.Demo()));
        CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
        // Larger than the 640 x 480 windows of these tests, so there is desktop outside the view
        // for the mouse to reach.
        platform::SetScreenSize({1280, 1024});
    }
    // A layer control lives on a test body's stack and no longer exists by now, so the
    // program-wide pointer to it is cleared before the view goes. The view refers to the session's
    // document and is destroyed while that still stands.
    void TearDown() override
    {
        CChartwrightView::SetLayerControl(nullptr);
        view.reset();
        CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
        Pump();
    }

    // The size is that of the created window; once scroll bars appear, the client area is smaller.
    // Zoom z shows 2 << z metres per pixel: zoom 2 is 8 m/px and turns the 20000 wide map into
    // 2500 pixels. The checks are EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    CChartwrightView& Show(platform::Size client, int zoom)
    {
        view = std::make_unique<CChartwrightView>(*session.document);
        EXPECT_TRUE(view->Create({0, 0, client.cx, client.cy}));
        view->ZoomTo(zoom);
        return *view;
    }
    // The result refers to the window's own buffer, which a later paint draws into. A test that
    // compares two paints must copy the first into an Image of its own.
    const platform::Image& Paint(const char* picture = nullptr)
    {
        // Waiting messages go first, so that their changes to the view are in the picture.
        Pump();
        platform::InvalidateRect(*view, nullptr, false);
        platform::UpdateWindow(*view);
        const platform::Image* buffer = platform::GetWindowBuffer(*view);
        EXPECT_NE(buffer, nullptr);
        if (picture) {
            std::filesystem::create_directories(output);
            platform::WritePngFile(*buffer, output + "/" + picture);
        }
        return *buffer;
    }
    // The client pixel of a map point.
    platform::Point At(const P& point) const
    {
        // The reverse of ClientToMap: scale down by the shift, add the margin, take off the scroll
        // position. At 8 m/px P(800, 800) becomes 100 plus the margin minus the scroll position,
        // on each axis. The result holds only until the view is scrolled or zoomed again.
        const platform::Point m = view->GetMargins();
        const int s = view->GetShift();
        return {(point.GetX() >> s) + m.x - view->GetScrollPos(true), (point.GetY() >> s) + m.y - view->GetScrollPos(false)};
    }
    // Uses the client area without the scroll bars, so the point moves slightly when bars come or
    // go.
    P Centre() const
    {
        const platform::Size c = view->GetClientSize();
        return view->ClientToMap({c.cx / 2, c.cy / 2});
    }

    // beside the other tests' pictures, taken before the session moves into its folder
    std::string output = std::filesystem::absolute("test-output").string();
    // Must stay between output and view. Members are initialised in the order they stand, which
    // gives output its path before the session starts, and are destroyed in reverse, which takes
    // the view away before its document.
    MapEditorSession session;
    std::unique_ptr<CChartwrightView> view;
};

TEST_F(MapEditorView, AWindowLargerThanTheMapShowsItCentredWithWhiteMarginsAFrameAndAShadow)
{
    // At 64 m/px the map is 312 x 250 pixels, the half pixel of 312.5 being dropped. The margins
    // are 164 and 115, so the map fills columns 164 to 475 and rows 115 to 364.
    CChartwrightView& v = Show({640, 480}, 5);
    EXPECT_EQ(v.GetViewWidth(), 20000 >> 6);
    EXPECT_EQ(v.GetViewHeight(), 16000 >> 6);
    const platform::Point m = v.GetMargins();
    EXPECT_EQ(m.x, (640 - 312) / 2);
    EXPECT_EQ(m.y, (480 - 250) / 2);
    EXPECT_FALSE(v.HasScrollBar(true));
    EXPECT_FALSE(v.HasScrollBar(false));
    const platform::Image& shown = Paint("map-editor-64m.png");
    const int32_t w = v.GetViewWidth(), h = v.GetViewHeight();
    EXPECT_EQ(shown.GetColor(5, 5), kWhite);
    // Five pixels past the map is column 481, beyond the frame at 476 and the shadow at 477.
    EXPECT_EQ(shown.GetColor(m.x + w + 5, m.y + h / 2), kWhite);
    // the frame just outside the map, the shadow one further right and below
    EXPECT_EQ(shown.GetColor(m.x - 1, m.y - 1), kBlack);
    EXPECT_EQ(shown.GetColor(m.x + w, m.y + h / 2), kBlack);
    EXPECT_EQ(shown.GetColor(m.x + w / 2, m.y + h), kBlack);
    EXPECT_EQ(shown.GetColor(m.x + w + 1, m.y + h / 2), kBlack);
    EXPECT_EQ(shown.GetColor(m.x + w / 2, m.y + h + 1), kBlack);
    // The shadow starts lower than the map's top row, so beside that row its column is still
    // white.
    EXPECT_EQ(shown.GetColor(m.x + w + 1, m.y), kWhite);
    // The left side has the frame only; one pixel further out is margin again.
    EXPECT_EQ(shown.GetColor(m.x - 2, m.y + h / 2), kWhite);
    // the map itself is coloured
    int coloured = 0;
    // Takes 45 samples along the middle row. More than 312 / 7 / 2 = 22 of them must have a
    // colour, which leaves room for white places in the map itself.
    for (int32_t x = 0; x < w; x += 7)
        coloured += shown.GetColor(m.x + x, m.y + h / 2) != kWhite;
    EXPECT_GT(coloured, w / 7 / 2);
}

TEST_F(MapEditorView, ScrollBarsTakeLinePageAndThumbCodesWithinTheirRanges)
{
    // At 8 m/px the map is 2500 x 2000 pixels, too large for the window both ways, so both bars
    // appear.
    CChartwrightView& v = Show({640, 480}, 2);
    ASSERT_TRUE(v.HasScrollBar(true));
    ASSERT_TRUE(v.HasScrollBar(false));
    // the bars take their room from the window
    const platform::Size c = v.GetClientSize();
    EXPECT_EQ(c.cx, 640 - KSScrollBarControl::GetDefaultWidth());
    EXPECT_EQ(c.cy, 480 - KSScrollBarHorizontalControl::GetDefaultHeight());
    // The furthest scroll position puts the map's last pixel at the client's edge, so the range is
    // the map's size less the client's, not the map's size.
    const int32_t maxX = 2500 - c.cx, maxY = 2000 - c.cy;
    EXPECT_EQ(v.GetScrollMax(true), maxX);
    EXPECT_EQ(v.GetScrollMax(false), maxY);
    v.ScrollTo(0, 0);
    // One scroll message and the position it must lead to. The steps build on each other: each
    // starts where the one before left the bar, so their order cannot be changed.
    struct Step {
        bool horizontal;
        int code;
        int thumb;
        int32_t expected;
    };
    // the page is the client's height on both bars
    const Step steps[] = {
        {true, 1, 0, 16},      {true, 1, 0, 32},          {true, 0, 0, 16},     {true, 3, 0, 16 + c.cy},
        {true, 2, 0, 16},      {true, 2, 0, 0},           {true, 5, 0, 0},      {true, 5, 700, 700},
        {true, 4, 5000, maxX}, {true, 6, 0, 0},           {true, 7, 0, maxX},   {true, 8, 9, maxX},
        {false, 3, 0, c.cy},   {false, 3, 0, 2 * c.cy},   {false, 3, 0, 3 * c.cy}, {false, 3, 0, maxY},
        {false, 0, 0, maxY - 16},
    };
    for (const Step& s : steps) {
        // The message carries the code in the low word and the thumb position in the high word, so
        // a thumb position has 16 bits.
        platform::SendMessage(v.Handle(), s.horizontal ? CChartwrightView::kHScroll : CChartwrightView::kVScroll,
                              platform::WParam(uint32_t(s.code) | (uint32_t(s.thumb) << 16)), 0);
        EXPECT_EQ(v.GetScrollPos(s.horizontal), s.expected) << s.horizontal << " code " << s.code;
    }
    // a press on the drawn bar's right arrow steps a line
    v.ScrollTo(100, 0);
    // The bar's rectangle is in the view's client coordinates: its top is the first row below the
    // reduced client area.
    const platform::Rect bar = v.GetHorzBar().GetControlRect();
    EXPECT_TRUE(v.GetHorzBar().IsVisible());
    EXPECT_EQ(bar.top, c.cy);
    // Three pixels in from the bar's right end lies on its arrow. One press and release moves 100
    // to 116, the same 16 pixels as code 1.
    platform::InjectMouseButton(platform::MouseButton::Left, true, {bar.right - 3, bar.top + 3});
    platform::InjectMouseButton(platform::MouseButton::Left, false, {bar.right - 3, bar.top + 3});
    Pump();
    EXPECT_EQ(v.GetScrollPos(true), 116);
    const platform::Image shown = Paint("map-editor-scroll-bars.png");
    // Compares the middle of the bar with the map 20 pixels above it, which shows that the bar was
    // really drawn into the window.
    EXPECT_NE(shown.GetColor(bar.left + bar.Width() / 2, bar.top + bar.Height() / 2),
              shown.GetColor(bar.left + bar.Width() / 2, bar.top - 20));
    // a map smaller than the window has no bars and no scrolling
    v.ZoomTo(5);
    // The zoom to 64 m/px makes the map 312 x 250. The position of 116 must fall back to 0, and
    // the client gets back the width the vertical bar had taken.
    EXPECT_FALSE(v.HasScrollBar(true));
    EXPECT_FALSE(v.GetHorzBar().IsVisible());
    EXPECT_EQ(v.GetScrollPos(true), 0);
    EXPECT_EQ(v.GetScrollMax(false), 0);
    EXPECT_EQ(v.GetClientSize().cx, 640);
}

TEST_F(MapEditorView, ZoomingKeepsTheCentresMapPointAndTheTitleNamesTheScale)
{
    CChartwrightView& v = Show({640, 480}, 2);
    v.CenterOn(P(9000, 7000));
    const P before = Centre();
    // The centre can only be met to the pixel, and a pixel is 8 map units at this zoom.
    EXPECT_LE(std::abs(before.GetX() - 9000), 8);
    // All three zooms are compared with the first centre, not with the one before, so small shifts
    // at each step may not add up. The order takes in steps in both directions and a jump over two
    // levels.
    for (int zoom : {1, 0, 3}) {
        // The zoom commands have consecutive numbers in the order of the zoom levels, so the first
        // one plus the level is that level's command.
        v.OnCommand(CChartwrightView::kFirstZoomCommand + zoom);
        EXPECT_EQ(v.GetZoom(), zoom);
        const P now = Centre();
        // Two pixels expressed in map units: 4 at zoom 0, where the shift is 1, and 32 at zoom 3,
        // where it is 4.
        EXPECT_LE(std::abs(now.GetX() - before.GetX()), 2 << v.GetShift()) << zoom;
        EXPECT_LE(std::abs(now.GetY() - before.GetY()), 2 << v.GetShift()) << zoom;
        EXPECT_NE(session.document->GetCaption().find(CChartwrightDoc::GetZoomName(zoom)), std::string::npos);
    }
    EXPECT_TRUE(v.IsCommandChecked(CChartwrightView::kFirstZoomCommand + 3));
}

TEST_F(MapEditorView, TheUnderlayStopsCommandsAndWheelAt32MetresButNotTheMagnifier)
{
    // Zoom 4 is 32 m/px, the coarsest level that the commands and the wheel reach while the
    // underlay is shown.
    CChartwrightView& v = Show({640, 480}, 4);
    v.OnCommand(CChartwrightView::kBitmapUnderlay);
    ASSERT_TRUE(v.IsUnderlayShown());
    v.OnCommand(CChartwrightView::kLastZoomCommand);  // Ctrl+1
    EXPECT_EQ(v.GetZoom(), 4);
    v.OnCommand(CChartwrightView::kZoomOut);
    EXPECT_EQ(v.GetZoom(), 4);
    // A positive delta would zoom out to level 5, which the underlay does not let the wheel do.
    platform::InjectMouseWheel({300, 200}, 120);
    Pump();
    EXPECT_EQ(v.GetZoom(), 4);
    // a wheel delta towards the user zooms in; outside the window nothing
    platform::InjectMouseWheel({300, 200}, -120);
    Pump();
    EXPECT_EQ(v.GetZoom(), 3);
    // Sent straight to the view with a point outside its 640 x 480 window, so it is the view
    // itself that must turn the message down. The delta sits in the high word as a signed 16-bit
    // number, hence the cast before the shift.
    platform::SendMessage(v.Handle(), platform::msg::MouseWheel, platform::WParam(uint32_t(-120) << 16),
                          platform::MakeLParam(900, 900));
    EXPECT_EQ(v.GetZoom(), 3);
    v.ZoomTo(4);
    // ZoomAbout is the magnifier's way of zooming and is not held at level 4. At level 5 the
    // underlay's own command is then disabled.
    v.ZoomAbout(false, P(10000, 8000));
    EXPECT_EQ(v.GetZoom(), 5);
    EXPECT_FALSE(v.IsCommandEnabled(CChartwrightView::kBitmapUnderlay));
}

TEST_F(MapEditorView, AClickWithinTheSquareIsNoStepAndADragIsOne)
{
    CChartwrightView& v = Show({640, 480}, 2);
    v.ScrollTo(0, 0);
    MapContainer* lines = session.UseLayer(52);
    ASSERT_NE(lines, nullptr);
    // The first point lies at map pixel 100, 100 at 8 m/px, where the drag below takes hold of it.
    auto* line = static_cast<MapVector*>(session.tool->NewShape(CWDrawState::kLines, lines));
    line->AppendPoint(P(800, 800), false);
    line->AppendPoint(P(1600, 800), false);
    uint8_t group = 1;
    // Three pixels count as a click and five as a drag. The small move comes first because CanUndo
    // must still be false after it.
    for (const int moved : {3, 5}) {
        const platform::Point press = At(P(800, 800));
        platform::InjectMouseButton(platform::MouseButton::Left, true, press);
        Pump();
        // Made only after Pump, when the view has dealt with the press itself. The test keeps no
        // pointer to it: the move and the release that follow decide whether it becomes an undo
        // step.
        new CWMovePoint(group, v, v.ClientToMap(press), line, 0);
        platform::InjectMouseMove({press.x + moved, press.y});
        platform::InjectMouseButton(platform::MouseButton::Left, false, {press.x + moved, press.y});
        Pump();
        // The mouse capture must end with the release in both cases, click or drag.
        EXPECT_FALSE(v.HasCapture());
        EXPECT_EQ(session.document->CanUndo(), moved == 5) << moved;
    }
    // Five pixels at 8 m/px are 40 units, so the point ends at 840. With the first move's 24 units
    // left in, it would be 864.
    EXPECT_EQ(line->GetPoint(0).GetX(), 800 + (5 << v.GetShift()));
}

TEST_F(MapEditorView, KeysReachTheDrawToolAndBecomeSteps)
{
    CChartwrightView& v = Show({640, 480}, 2);
    CWDrawState& tool = v.GetDrawState();
    tool.SetCurrentLayer(session.document->GetMap()->GetLayer(52));
    auto* line = static_cast<MapVector*>(tool.NewShape(CWDrawState::kLines));
    for (int x : {1000, 2000, 3000})
        line->AppendPoint(P(x, 1000), false);
    // SendMessage returns after the view has handled the key, so the checks can follow at once
    // without Pump.
    const auto key = [&v](int code) { platform::SendMessage(v.Handle(), platform::msg::KeyDown, platform::WParam(code)); };
    const auto character = [&v](int c, platform::LParam flags = 0) {
        platform::SendMessage(v.Handle(), platform::msg::Char, platform::WParam(c), flags);
    };
    // nothing selected: no key does anything
    character('6');
    key(platform::vk::Delete);
    EXPECT_FALSE(session.document->CanUndo());
    tool.AddToSelection(line, true);
    tool.SetSelectedPoint(line, 1);
    // a digit nudges the point one pixel the keypad's way: 8 map units at 8 m/px
    character('9');
    EXPECT_EQ(line->GetPoint(1), P(2008, 992));
    // Left steps back through the points and wraps: from 1 to 0, then to 2, the last of three.
    // Right from 2 comes back to 0.
    key(platform::vk::Left);
    key(platform::vk::Left);
    EXPECT_EQ(tool.GetSelectedIndex(), 2);
    key(platform::vk::Right);
    EXPECT_EQ(tool.GetSelectedIndex(), 0);
    character(8);  // Backspace with a point: that point goes
    // Point 0 was the selected one, so the former point 1, already moved to 2008, 992, becomes the
    // first.
    EXPECT_EQ(line->GetPointCount(), 2);
    EXPECT_EQ(line->GetPoint(0), P(2008, 992));
    // without a selected point the digits move the shapes and Delete takes them out
    tool.SetSelectedPoint(nullptr, -1);
    character('4');
    // One pixel to the left is 8 units: 2008 becomes 2000 and y stays.
    EXPECT_EQ(line->GetPoint(0), P(2000, 992));
    MapContainer* layer = session.document->GetMap()->GetLayer(52);
    const size_t before = layer->GetChildren().size();
    key(platform::vk::Delete);
    EXPECT_EQ(layer->GetChildren().size(), before - 1);
    EXPECT_TRUE(tool.GetSelection().empty());
    // Undo puts the same shape object back into the layer, so line can be selected again below.
    session.document->Undo();
    EXPECT_EQ(layer->GetChildren().size(), before);
    // the keypad's Enter (the extended flag) deselects
    tool.AddToSelection(line, true);
    // Bit 24 of a key message's lParam marks an extended key, which tells the keypad's Enter from
    // the main one.
    character(13, platform::LParam(1) << 24);
    EXPECT_TRUE(tool.GetSelection().empty());
    // Enter on a text opens its dialog
    tool.SetCurrentLayer(session.document->GetMap()->GetLayer(58));
    auto* text = static_cast<MapText*>(tool.NewShape(CWDrawState::kTexts));
    text->SetText("Ford");
    tool.AddToSelection(text, true);
    int shown = 0;
    // The runner stands in for showing the dialog: it sets the words as if typed, and true means
    // OK.
    MapEditText::SetRunner([&shown](MapEditText& dialog) {
        ++shown;
        dialog.words = "Old Ford";
        return true;
    });
    character(13);
    // The runner holds a reference to the local shown and must not outlive this test.
    MapEditText::SetRunner(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(text->GetText(), std::string("Old Ford"));
}

TEST_F(MapEditorView, TheMagnifierZoomsAboutTheClickedPoint)
{
    CChartwrightView& v = Show({640, 480}, 0);
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kMagnifyTool);
    // A plain click zooms in, and level 0 is already the closest, so nothing changes.
    v.OnLButtonDown(P(6000, 5000), 0);
    EXPECT_EQ(v.GetZoom(), 0);
    // With Shift the magnifier zooms out, here to 4 m/px. The tolerance of 4 units below is one
    // pixel at that level.
    v.OnLButtonDown(P(6000, 5000), CWToolState::kShift);
    EXPECT_EQ(v.GetZoom(), 1);
    const P centre = Centre();
    EXPECT_LE(std::abs(centre.GetX() - 6000), 4);
    EXPECT_LE(std::abs(centre.GetY() - 5000), 4);
    v.OnLButtonDown(P(6000, 5000), 0);
    EXPECT_EQ(v.GetZoom(), 0);
}

TEST_F(MapEditorView, TheHandMovesTheMapWithTheMouseAndOnlyAfterComingBackPastAnEdge)
{
    CChartwrightView& v = Show({640, 480}, 2);
    // Well away from the edges, so that the first move is not cut short.
    v.ScrollTo(300, 300);
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kHandTool);
    platform::InjectMouseMove({100, 100});
    Pump();
    platform::InjectMouseButton(platform::MouseButton::Left, true, {100, 100});
    Pump();
    // The map follows the mouse: 50 pixels to the right take the position from 300 down to 250.
    platform::InjectMouseMove({150, 100});
    Pump();
    EXPECT_EQ(v.GetScrollPos(true), 250);
    // 400 pixels past the left edge: the requests add up unclamped
    platform::InjectMouseMove({800, 100});
    Pump();
    EXPECT_EQ(v.GetScrollPos(true), 0);
    // Coming back 350 pixels raises the request to -50, still past the edge, so the map stands
    // still.
    platform::InjectMouseMove({450, 100});
    Pump();
    EXPECT_EQ(v.GetScrollPos(true), 0);
    // Another 60 pixels give -50 + 60 = 10, the first position inside the range again.
    platform::InjectMouseMove({390, 100});
    Pump();
    EXPECT_EQ(v.GetScrollPos(true), 10);
    platform::InjectMouseButton(platform::MouseButton::Left, false, {390, 100});
    Pump();
    EXPECT_FALSE(v.HasCapture());
    // With the button up a move must not scroll; the position stays 10.
    platform::InjectMouseMove({300, 100});
    Pump();
    EXPECT_EQ(v.GetScrollPos(true), 10);
}

TEST_F(MapEditorView, TheSpaceBarHoldsTheHandAndTheToolsCursorComesBack)
{
    CChartwrightView& v = Show({640, 480}, 2);
    v.ScrollTo(300, 300);
    // Injected keys go to the window with the focus, so without this the space bar would not reach
    // the view.
    platform::SetFocus(&v);
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kMagnifyTool);
    platform::InjectMouseMove({200, 200});
    Pump();
    EXPECT_EQ(platform::GetCurrentCursor(), platform::LoadCursor(chartwright::kMagnifyInCursor));
    platform::InjectKey(platform::vk::Space, true);
    Pump();
    EXPECT_EQ(platform::GetCurrentCursor(), platform::LoadCursor(chartwright::kHandCursor));
    // The press falls while Space is held, so it starts the hand and not the magnifier: 60 pixels
    // down take the vertical position from 300 to 240, and the zoom stays at 2.
    platform::InjectMouseButton(platform::MouseButton::Left, true, {200, 200});
    Pump();
    platform::InjectMouseMove({200, 260});
    Pump();
    platform::InjectMouseButton(platform::MouseButton::Left, false, {200, 260});
    Pump();
    EXPECT_EQ(v.GetScrollPos(false), 240);
    EXPECT_EQ(v.GetZoom(), 2);
    platform::InjectKey(platform::vk::Space, false);
    Pump();
    EXPECT_EQ(platform::GetCurrentCursor(), platform::LoadCursor(chartwright::kMagnifyInCursor));
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
    // The cursor is asked for directly because no mouse message follows the change of tool.
    v.UpdateCursor();
    EXPECT_EQ(platform::GetCurrentCursor(), platform::LoadCursor(chartwright::kCrossCursor));
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
    v.UpdateCursor();
    EXPECT_EQ(platform::GetCurrentCursor(), platform::StandardArrowCursor());
}

TEST_F(MapEditorView, ActivationHandsTheLayerListOverAndItsMessagesReachTheView)
{
    // Declared in the test body, so it goes before TearDown runs; the last activation below
    // detaches the view from it first.
    MapLayerCtrl control;
    CChartwrightView::SetLayerControl(&control);
    CChartwrightView& v = Show({640, 480}, 2);
    v.OnActivateView(true);
    EXPECT_TRUE(control.IsEnabled());
    EXPECT_EQ(control.GetNotifyWindow(), v.Handle());
    ASSERT_FALSE(v.GetLayers().empty());
    ASSERT_NE(control.FindCode(52), nullptr);
    // a changed check drops the cache; a new current layer goes to the draw tool
    Paint();
    // Read after a paint, so that the count includes whatever clearing that paint itself caused.
    const int32_t clears = v.GetCache().GetTileClearCount();
    platform::SendMessage(v.Handle(), MapLayerCtrl::kChecksChanged);
    EXPECT_GT(v.GetCache().GetTileClearCount(), clears);
    // Selecting in the control does not yet tell the view; the message sent next does.
    control.SelectCode(52);
    platform::SendMessage(v.Handle(), MapLayerCtrl::kSelectionChanged);
    EXPECT_EQ(v.GetDrawState().GetLayer(), session.document->GetMap()->GetLayer(52));
    v.OnCommand(CChartwrightView::kHideAllLayers);
    EXPECT_EQ(v.FindLayerEntry(52)->checks[0], 0);
    // Deactivation must undo the whole handover: the control is disabled, has no window to notify
    // and no longer lists this map's layers.
    v.OnActivateView(false);
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_EQ(control.GetNotifyWindow(), 0u);
    EXPECT_EQ(control.FindCode(52), nullptr);
}

TEST_F(MapEditorView, TheTilesLeaveOutSelectedShapesAndHiddenLayersAndDrawCodesWithoutAnEntry)
{
    CChartwrightView& v = Show({640, 480}, 2);
    Map& map = *session.document->GetMap();
    CWDrawState& tool = v.GetDrawState();
    tool.SetCurrentLayer(map.GetLayer(52));
    auto* line = static_cast<MapVector*>(tool.NewShape(CWDrawState::kLines));
    // Draws one block of 64 x 16 pixels with a new factory and drawer each time, so no earlier
    // result can be reused. At 8 m/px the block starts at pixel 125, 123. The line at y 1000 is on
    // pixel row 125 and crosses the block's full width. The raster has one byte for each pixel.
    const auto render = [&] {
        CWMapDrawFactory factory(v);
        auto drawer = factory.CreateDrawer();
        std::vector<uint8_t> raster(64 * 16);
        drawer->Render(map, 3, 1000 >> 3, 984 >> 3, (1000 >> 3) + 64, (984 >> 3) + 16, raster.data(), 1);
        return raster;
    };
    // Taken while the line has no points yet, so it shows the block as it is without the shape.
    const std::vector<uint8_t> without = render();
    line->AppendPoint(P(1000, 1000), false);
    line->AppendPoint(P(3000, 1000), false);
    const std::vector<uint8_t> drawn = render();
    // An ASSERT because the comparisons below would prove nothing if the line left no mark in the
    // block.
    ASSERT_NE(drawn, without);
    tool.AddToSelection(line, true);
    EXPECT_EQ(render(), without);
    tool.DeselectAll();
    EXPECT_EQ(render(), drawn);
    // no entry: drawn; an entry not shown: left out
    LayerFinder finder(v.GetLayers());
    // Fills the view's layer list from the map. Until here the list has no entry for code 52, and
    // the line was drawn all the same.
    map.Accept(finder);
    // FindLayerEntry gives a const entry, so the cast is needed to change the check directly. No
    // cache is dropped because render does not go through one.
    const_cast<LayerItem*>(v.FindLayerEntry(52))->checks[0] = 0;
    EXPECT_EQ(render(), without);
    const_cast<LayerItem*>(v.FindLayerEntry(52))->checks[0] = 1;
    EXPECT_EQ(render(), drawn);
}

TEST_F(MapEditorView, PicturesShowAHiddenLayerTheGridAndTheScansUnderTheMap)
{
    CChartwrightView& v = Show({640, 480}, 2);
    // the road south from the bridge at Valmoro
    v.CenterOn(P(6052, 9400));
    Paint("map-editor-8m.png");
    // A copy, kept to compare with the later paints.
    const platform::Image shown = Paint();
    const platform::Point road = At(P(6052, 9400));
    // hide every layer: the map's ground alone is left
    LayerFinder finder(v.GetLayers());
    session.document->GetMap()->Accept(finder);
    // Headers and items have checks of their own, and both are cleared.
    for (LayerHeader& header : v.GetLayers()) {
        header.checks[0] = 0;
        for (LayerItem& item : header.items)
            item.checks[0] = 0;
    }
    // The checks were changed behind the view's back, so tiles painted earlier would be shown
    // again without this.
    v.DropCache();
    const platform::Image hidden = Paint("map-editor-hidden-layers.png");
    EXPECT_NE(shown.GetColor(road.x, road.y), hidden.GetColor(road.x, road.y));
    // the road is orange on its line, the wood dark green inside its area
    const platform::Color onRoad = shown.GetColor(road.x, road.y);
    // Orange is tested as clearly more red than green, not as one exact value, because the line's
    // colours pass through the tiles.
    EXPECT_GT(platform::GetRValue(onRoad), platform::GetGValue(onRoad) + 40);
    const platform::Point wood = At(P(4000, 9800));
    const platform::Color inWood = shown.GetColor(wood.x, wood.y);
    EXPECT_LT(platform::GetGValue(inWood), 140);
    EXPECT_NE(inWood, hidden.GetColor(wood.x, wood.y));
    for (LayerHeader& header : v.GetLayers()) {
        header.checks[0] = 1;
        for (LayerItem& item : header.items)
            item.checks[0] = 1;
    }
    v.DropCache();
    // Every pixel must come back, which shows that hiding and showing again leaves no trace in the
    // view.
    EXPECT_EQ(Paint(), shown);
    // the grid's lines at 1 km: 125 pixels apart at 8 m/px
    v.OnCommand(CChartwrightView::kShowGrid);
    const platform::Image grid = Paint();
    // The column of the grid line at x 6000. The column 60 pixels further right lies about midway
    // to the next line, 125 pixels on.
    const int32_t line = At(P(6000, 0)).x;
    int changedOnLine = 0, changedOffLine = 0;
    // Takes 52 samples down each column, and more than 40 must change on the line. The column
    // beside it may change at most 4 times, as 460 pixels can hold no more than four lines across
    // at 125 pixels apart.
    for (int32_t y = 10; y < 470; y += 9) {
        changedOnLine += grid.GetColor(line, y) != shown.GetColor(line, y);
        changedOffLine += grid.GetColor(line + 60, y) != shown.GetColor(line + 60, y);
    }
    EXPECT_GT(changedOnLine, 40);
    EXPECT_LE(changedOffLine, 4);  // where the samples meet a line across
    // a magenta scan under the map shows where the map has no colour of its own
    WriteScan(session.Path(MapScanSet::FileName(0)), 200, 160, platform::RGB(255, 0, 255));
    v.OnCommand(CChartwrightView::kBitmapUnderlay);
    const platform::Image under = Paint("map-editor-grid-underlay.png");
    EXPECT_TRUE(v.GetScans().IsLoaded(0, 0));
    // (through the tiles' 15-bit colours)
    const auto isMagenta = [](platform::Color c) {
        return platform::GetRValue(c) >= 240 && platform::GetGValue(c) < 16 && platform::GetBValue(c) >= 240;
    };
    // Of 66 x 89 = 5874 sample points more than 1000 must show the scan. The same points in the
    // picture without it must show none, so no magenta comes from the map or its grid.
    int magenta = 0, magentaBefore = 0;
    for (int32_t y = 0; y < 460; y += 7)
        for (int32_t x = 0; x < 620; x += 7) {
            magenta += isMagenta(under.GetColor(x, y));
            magentaBefore += isMagenta(grid.GetColor(x, y));
        }
    EXPECT_GT(magenta, 1000);
    EXPECT_EQ(magentaBefore, 0);
    // the grid is still drawn over the scans
    EXPECT_EQ(under.GetColor(line, 200), grid.GetColor(line, 200));
}

TEST_F(MapEditorView, APaintWithoutAMapShowsOnlyTheBackground)
{
    CChartwrightDoc empty;
    // The view keeps to the document it is given, so empty is declared first and destroyed last.
    CChartwrightView blank(empty);
    ASSERT_TRUE(blank.Create({0, 0, 200, 100}));
    Pump();
    platform::InvalidateRect(blank, nullptr, false);
    platform::UpdateWindow(blank);
    const platform::Image* shown = platform::GetWindowBuffer(blank);
    ASSERT_NE(shown, nullptr);
    for (int32_t y = 0; y < 100; y += 11)
        for (int32_t x = 0; x < 200; x += 13)
            ASSERT_EQ(shown->GetColor(x, y), kWhite);
    EXPECT_FALSE(blank.HasScrollBar(true));
}

TEST(MapEditorPrinting, TheSmallestDivisorFitsTheMapIntoThePrintableArea)
{
    struct Case {
        int32_t mapWidth, mapHeight;
        CChartwrightView::PageSizes page;
        int32_t divisor;
    };
    // 20 x 16 km is 1250 x 1000 pixels at 16 m/px
    const Case cases[] = {
        {20000, 16000, {300, 300, 2480, 3508}, 172},  // A4 at 300 dpi: 375000 / 172 is 2180
        {20000, 16000, {96, 96, 816, 1056}, 167},     // a letter page on screen: 120000 / 720
        {1600, 16000, {600, 600, 6000, 6000}, 112},   // a narrow map: 600000 / 5400
        {80000, 60000, {150, 150, 1240, 1754}, 688},  // 80 x 60 km on A4 at 150 dpi: 750000 / 688 is 1090
    };
    for (const Case& c : cases) {
        const int32_t i = CChartwrightView::PrintDivisor(c.mapWidth, c.mapHeight, c.page);
        EXPECT_EQ(i, c.divisor) << c.page.horzRes;
        const int64_t w = c.mapWidth >> 4, h = c.mapHeight >> 4;
        // An inch is taken off the page, half for each side. On the letter page 120000 / 167 is
        // 718 and fits into 816 - 96 = 720.
        EXPECT_LE(c.page.logPixelsX * w / i, c.page.horzRes - c.page.logPixelsX);
        EXPECT_LE(c.page.logPixelsY * h / i, c.page.vertRes - c.page.logPixelsY);
        // One divisor less must be too large in at least one direction, which proves that no
        // smaller one would do: 120000 / 166 is 722, over the 720.
        EXPECT_TRUE(c.page.logPixelsX * w / (i - 1) > c.page.horzRes - c.page.logPixelsX ||
                    c.page.logPixelsY * h / (i - 1) > c.page.vertRes - c.page.logPixelsY);
    }
}

TEST_F(MapEditorView, APrintedPageHoldsTheWholeMapHalfAnInchIn)
{
    CChartwrightView& v = Show({320, 240}, 2);
    // At 96 dots per inch half an inch is 48 pixels. The divisor is 167, so the map covers 718 x
    // 574 pixels from 48, 48.
    const CChartwrightView::PageSizes page{96, 96, 816, 1056};
    // The page takes in the whole map although the 320 x 240 window shows only a part of it.
    const platform::Image sheet = v.PrintPage(page);
    ASSERT_EQ(sheet.Width(), 816);
    EXPECT_EQ(sheet.GetColor(20, 20), kWhite);
    const int32_t i = CChartwrightView::PrintDivisor(20000, 16000, page);
    int coloured = 0;
    // Samples the middle row of the printed map every fifth pixel; at least half of the samples
    // must have a colour.
    for (int32_t x = 48; x < 48 + 96 * 1250 / i; x += 5)
        coloured += sheet.GetColor(x, 48 + 96 * 1000 / i / 2) != kWhite;
    EXPECT_GT(coloured, 96 * 1250 / i / 5 / 2);
    // Three pixels past the map's right edge, at column 769, the paper is white again.
    EXPECT_EQ(sheet.GetColor(48 + 96 * 1250 / i + 3, 100), kWhite);
}

TEST_F(MapEditorView, ThePrintCommandsWriteTheMapPageToTheChosenFile)
{
    namespace fs = std::filesystem;
    CChartwrightView& v = Show({320, 240}, 2);
    const std::string pdfPath = session.Path("Printed/") + "map.pdf";
    fs::create_directories(fs::path(pdfPath).parent_path());
    // The last settings belong to the whole program. Emptied here, they make Print Direct ask, as
    // the first check needs.
    platform::LastPrintSettings() = {};
    platform::ScriptedPrintPrompter printing;
    platform::SetPrintPrompter(&printing);
    // Cancel in the dialog writes nothing, and Print Direct with nothing chosen yet asks
    for (int command : {CChartwrightView::kPrint, CChartwrightView::kPrintDirect})
        EXPECT_TRUE(v.OnCommand(command));
    // Both commands report that they were handled although the dialog was cancelled, so the count
    // of dialogs and the empty folder are what tells.
    EXPECT_EQ(printing.PrintDialogsShown(), 2);
    EXPECT_TRUE(fs::is_empty(fs::path(pdfPath).parent_path()));

    printing.AnswerPrint([&](platform::PrintSettings& s) {
        s.outputFile = pdfPath;
        s.paper = platform::Paper::Letter;
        // At 72 dots per inch a Letter page of 8.5 x 11 inches is 612 x 792 pixels, so one pixel
        // of the image is one PDF point and the sizes below can be compared directly.
        s.dotsPerInch = 72;
        return true;
    });
    ASSERT_TRUE(v.OnCommand(CChartwrightView::kPrint));
    ASSERT_TRUE(fs::exists(pdfPath));
    // Removed so that the file found next can only come from Print Direct.
    fs::remove(pdfPath);
    // Print Direct takes the last settings without asking
    ASSERT_TRUE(v.OnCommand(CChartwrightView::kPrintDirect));
    // Two cancelled dialogs and one accepted; Print Direct adds none.
    EXPECT_EQ(printing.PrintDialogsShown(), 3);
    std::ifstream in(pdfPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const testsupport::PdfFile pdf = testsupport::ReadPdf(bytes);
    ASSERT_EQ(pdf.error, "");
    EXPECT_EQ(pdf.pageCount, 1);
    EXPECT_EQ(pdf.mediaBox, "0 0 612 792");
    ASSERT_EQ(pdf.images.size(), 1u);
    const testsupport::PdfImage& image = pdf.images[0];
    ASSERT_EQ(image.width, 612);
    ASSERT_EQ(image.height, 792);
    // the page is the view's printed page: the map half an inch in, white around it
    const CChartwrightView::PageSizes page{72, 72, 612, 792};
    const platform::Image sheet = v.PrintPage(page);
    std::filesystem::create_directories(output);
    platform::WritePngFile(sheet, output + "/printed-page.png");
    // The divisor is again 167: 90000 / 167 is 538 and fits into 540. The map runs from 36 to
    // column 574 and row 467.
    const int32_t i = CChartwrightView::PrintDivisor(20000, 16000, page);
    const int32_t right = 36 + 72 * 1250 / i, bottom = 36 + 72 * 1000 / i;
    int coloured = 0;
    for (int32_t y = 36; y < bottom; y += 7)
        for (int32_t x = 36; x < right; x += 7) {
            // Exact equality, so the page's colours must pass through the file unchanged.
            ASSERT_EQ(image.Rgb(x, y), sheet.GetColor(x, y)) << x << "," << y;
            coloured += image.Rgb(x, y) != kWhite;
        }
    EXPECT_GT(coloured, 0);
    for (const platform::Point white : {platform::Point{20, 20}, platform::Point{right + 3, 100}, platform::Point{100, bottom + 3}})
        EXPECT_EQ(image.Rgb(white.x, white.y), kWhite);

    // the preview shows that page; Print there goes on to the dialog, Close ends it
    fs::remove(pdfPath);
    // Closing the preview must not write, which is why the file was removed just before.
    printing.AnswerPreview(platform::IDCANCEL);
    ASSERT_TRUE(v.OnCommand(CChartwrightView::kPrintPreview));
    EXPECT_FALSE(fs::exists(pdfPath));
    printing.AnswerPreview(platform::IDOK);
    // Accepts the dialog without changing anything, so the output file is still the one chosen for
    // the first print.
    printing.AnswerPrint([](platform::PrintSettings&) { return true; });
    ASSERT_TRUE(v.OnCommand(CChartwrightView::kPrintPreview));
    EXPECT_TRUE(fs::exists(pdfPath));
    EXPECT_EQ(printing.PreviewsShown(), (std::vector<platform::Size>{{612, 792}, {612, 792}}));

    // a file that cannot be written gives a box and no file
    session.prompter.Clear();
    // The folder "missing" does not exist. The print must fail with one box that names the path,
    // and must not create the folder on the way.
    platform::LastPrintSettings().outputFile = session.Path("Printed/") + "missing/map.pdf";
    ASSERT_TRUE(v.OnCommand(CChartwrightView::kPrintDirect));
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_NE(session.prompter.Shown()[0].text.find("missing/map.pdf"), std::string::npos);
    EXPECT_FALSE(fs::exists(session.Path("Printed/") + "missing"));
    // The settings outlive the test, and the prompter is a local about to go, so both are reset
    // for the tests that follow.
    platform::LastPrintSettings() = {};
    platform::SetPrintPrompter(nullptr);
}

TEST_F(MapEditorView, MapDataGivesTheViewsANewExtentAndTheLayerListNewRows)
{
    MapLayerCtrl control;
    CChartwrightView::SetLayerControl(&control);
    CChartwrightView& v = Show({640, 480}, 2);
    v.OnActivateView(true);
    // Far beyond the end, so the position stops at the old map's maximum. That makes the shrinking
    // below pull it back.
    v.ScrollTo(10000, 10000);
    const platform::Size c = v.GetClientSize();
    ASSERT_EQ(v.GetScrollPos(true), 2500 - c.cx);
    control.SelectCode(52);
    control.SetCheck(52, false, 0);
    MapDialog dialog = session.document->MakeMapDataDialog();
    const int start = dialog.metresPerLayer;
    dialog.width = 12800;
    dialog.height = 6400;
    dialog.metresPerLayer = start + 5;
    // Applying the new data asks for confirmation, so the answer must be waiting before the call.
    session.prompter.Answer(platform::IDYES);
    const int32_t clears = v.GetCache().GetTileClearCount();
    ASSERT_TRUE(session.document->ApplyMapData(dialog, start));
    EXPECT_EQ(v.GetViewWidth(), 12800 >> 3);
    // The new map is 1600 x 800 pixels at 8 m/px. It is still larger than the window both ways, so
    // the bars stay and the client size c remains valid.
    EXPECT_EQ(v.GetScrollMax(true), 1600 - c.cx);
    // The old position of 2500 - c.cx lies past the new map's end and must move back to the new
    // maximum.
    EXPECT_EQ(v.GetScrollPos(true), 1600 - c.cx);
    EXPECT_EQ(v.GetScrollMax(false), 800 - c.cy);
    EXPECT_GT(v.GetCache().GetTileClearCount(), clears);
    // the rows are found again, the hidden layer and the selection kept
    EXPECT_FALSE(control.GetCheck(52, 0));
    EXPECT_EQ(control.GetSelectedCode(), 52);
    // Code 27 is named after the altitude two steps above the base, so the name must follow the
    // new step: a step of 15 over a base of 0 would read 30 Meters.
    EXPECT_EQ(control.FindCode(27)->name, std::to_string(session.document->GetMap()->GetBaseAltitude() + 2 * (start + 5)) +
                                              " Meters");
    // a closing frame takes the map out of the list
    session.document->PreCloseFrame();
    EXPECT_EQ(control.FindCode(52), nullptr);
}

TEST_F(MapEditorView, TheLayerListHoldsTheKeyOfEachOpenMapUntilItsFrameCloses)
{
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(HALBERD_PROGRAM_DIR) / "Graphics/Map/Default/Normal/MapKey.bmp",
                  session.Path("Graphics/Map/Default/Normal/MapKey.bmp"));
    // The folder is kept for the whole class, so it is emptied again at the end of the test.
    MapLayerCtrl::SetProgramFolder(session.folder.path);
    MapLayerCtrl control;
    CChartwrightView::SetLayerControl(&control);
    // SetUp opened the map before this control was set. It is opened again so that its key goes
    // into the control, which then holds exactly one.
    ASSERT_TRUE(session.Open(session.Demo()));
    EXPECT_EQ(control.GetMapKeyCount(), 1u);
    CChartwrightDoc source;
    ASSERT_TRUE(source.OnOpenDocument(MapEditorSession::DemoSource()));
    EXPECT_EQ(control.GetMapKeyCount(), 2u);
    CChartwrightDoc fresh;
    EXPECT_TRUE(fresh.OnNewDocument(6400, 6400, 10, 0));
    EXPECT_EQ(control.GetMapKeyCount(), 3u);
    // The keys must go when the frames close, not when the documents are destroyed: all three
    // documents still exist at the check for zero.
    for (CChartwrightDoc* document : {&source, &fresh, session.document.get()})
        document->PreCloseFrame();
    EXPECT_EQ(control.GetMapKeyCount(), 0u);
    MapLayerCtrl::SetProgramFolder("");
}

TEST_F(MapEditorView, TheToolButtonsSetTheProgramsToolAndTheSlotsForgetClosedWindows)
{
    CChartwrightDoc& document = *session.document;
    // Pairs of a button's command number and the tool it sets.
    const int buttons[][2] = {{2092, CChartwrightDoc::kSelectTool},  {2094, CChartwrightDoc::kLineTool},
                              {2095, CChartwrightDoc::kFreehandTool}, {2093, CChartwrightDoc::kMagnifyTool},
                              {2096, CChartwrightDoc::kHandTool}};
    for (const auto& button : buttons) {
        EXPECT_TRUE(document.OnCommand(button[0]));
        EXPECT_EQ(CChartwrightDoc::GetCurrentTool(), button[1]);
        // Compares each button with the one pressed, so exactly one of the five may show as
        // checked.
        for (const auto& other : buttons)
            EXPECT_EQ(document.IsCommandChecked(other[0]), other[0] == button[0]);
    }
    // Plain ints serve as windows because only their addresses are used. There is room for twelve:
    // the thirteenth, index 12, is refused until the slot of number 4 is given up.
    int windows[13];
    for (int& w : windows)
        EXPECT_EQ(document.RememberChildWindow(&w), &w != &windows[12]);
    document.ForgetChildWindow(&windows[4]);
    EXPECT_FALSE(document.HoldsChildWindow(&windows[4]));
    EXPECT_TRUE(document.HoldsChildWindow(&windows[5]));
    EXPECT_TRUE(document.RememberChildWindow(&windows[12]));
    // Undo and Redo as commands follow their lists
    EXPECT_FALSE(document.IsCommandEnabled(57643));
    MapVector* line = static_cast<MapVector*>(session.tool->NewShape(CWDrawState::kLines, session.UseLayer(52)));
    line->AppendPoint(P(100, 100), false);
    line->AppendPoint(P(900, 100), false);
    uint8_t group = 1;
    // A move of 50 to the right. Undo brings the point back to 100, and Redo takes it to 150
    // again.
    document.AddAction(new CWMovePointBy(group, line, 0, ZRSize<int32_t>(50, 0)));
    EXPECT_TRUE(document.IsCommandEnabled(57643));
    document.OnCommand(57643);
    EXPECT_EQ(line->GetPoint(0).GetX(), 100);
    EXPECT_TRUE(document.IsCommandEnabled(57644));
    document.OnCommand(57644);
    EXPECT_EQ(line->GetPoint(0).GetX(), 150);
}

TEST_F(MapEditorView, TheCacheTestWindowsKeysModesAndTimingBox)
{
    namespace fs = std::filesystem;
    EXPECT_EQ(session.document->OpenCacheTestWindow(), nullptr);  // no sheets, no window
    const fs::path sheets = fs::path(HALBERD_PROGRAM_DIR) / "Graphics/Map/Default/Normal";
    // This window's sheets come from Graphics/Map/Normal, not from the Default/Normal folder that
    // SetUp filled.
    fs::create_directories(session.Path("Graphics/Map/Normal"));
    for (const char* name : {"MapPat.bmp", "MapPatA.bmp"})
        fs::copy_file(sheets / name, session.Path("Graphics/Map/Normal/") + name);
    session.document->OnCommand(CChartwrightDoc::kCacheTestCommand);
    CWNewCacheTestWindow* window = session.document->OpenCacheTestWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), "Cache test");
    EXPECT_EQ(window->GetZoom(), 4);
    const platform::Rect client = platform::GetClientRect(*window);
    // Returns a copy of the buffer, so that pictures from different settings can be kept side by
    // side.
    const auto paint = [&] {
        Pump();
        platform::InvalidateRect(*window, nullptr, false);
        platform::UpdateWindow(*window);
        return *platform::GetWindowBuffer(*window);
    };
    const platform::Image plain = paint();
    window->OnKey(platform::vk::Right);
    window->OnKey(platform::vk::Down);
    EXPECT_EQ(window->GetScrollX(), 128);
    EXPECT_EQ(window->GetScrollY(), 128);
    window->OnKey(CWNewCacheTestWindow::kZoomInKey);
    EXPECT_EQ(window->GetZoom(), 3);
    // Zooming keeps the middle of the window in place: the middle at 128 + w/2 doubles to 256 + w,
    // and taking off w/2 leaves w/2 + 256. Zooming out reverses this and gives 128 again.
    EXPECT_EQ(window->GetScrollX(), client.Width() / 2 + 256);
    window->OnKey(CWNewCacheTestWindow::kZoomOutKey);
    EXPECT_EQ(window->GetZoom(), 4);
    EXPECT_EQ(window->GetScrollX(), 128);
    window->OnKey(platform::vk::Left);
    window->OnKey(platform::vk::Up);
    // Back at the starting position and zoom, the picture must match the first one exactly.
    EXPECT_EQ(paint(), plain);
    // each mode and the blend colour the same cells their own way
    std::vector<platform::Image> pictures{plain};
    for (int mode : {1, 2}) {
        window->OnKey(CWNewCacheTestWindow::kModeKey);
        EXPECT_EQ(window->GetMode(), mode);
        pictures.push_back(paint());
    }
    // There are three modes, so the third press returns to 0. The blend and the shading are then
    // each tried from the plain state.
    window->OnKey(CWNewCacheTestWindow::kModeKey);
    EXPECT_EQ(window->GetMode(), 0);
    window->OnKey(CWNewCacheTestWindow::kBlendKey);
    pictures.push_back(paint());
    window->OnKey(CWNewCacheTestWindow::kBlendKey);
    window->OnKey(CWNewCacheTestWindow::kShadingKey);
    EXPECT_EQ(window->GetShading(), 1);
    pictures.push_back(paint());
    // Each picture is compared with the plain one only, not with the others.
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], plain) << i;
    // The key only arms the timing. The next paint is measured, shows the box and disarms it
    // again.
    window->OnKey(CWNewCacheTestWindow::kTimeKey);
    ASSERT_TRUE(window->IsTimingNextPaint());
    // Cleared so that the box counted below can only be the timing's.
    session.prompter.Clear();
    paint();
    EXPECT_FALSE(window->IsTimingNextPaint());
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    // rfind from position 0 finds the text only at the very start, so this tests how the message
    // begins.
    EXPECT_EQ(session.prompter.Shown()[0].text.rfind("Time taken == ", 0), 0u);
    EXPECT_NE(session.prompter.Shown()[0].text.find(" milliseconds"), std::string::npos);
}

TEST_F(MapEditorView, TheMapNameDialogShowsTheNameAndOKTakesTheNewOne)
{
    Map& map = *session.document->GetMap();
    const std::string before = map.GetName();
    {
        // The player must exist before the dialog opens, since the call returns only once the
        // dialog has closed. It records the text it finds in shown, types the new one and presses
        // the given button.
        DialogPlayer player("Map Name", MapNameDialog::kNameEdit, "Lower Valley", platform::IDCANCEL);
        EXPECT_FALSE(session.document->OnMapName());
        EXPECT_EQ(player.shown, before);
    }
    EXPECT_EQ(map.GetName(), before);
    {
        DialogPlayer player("Map Name", MapNameDialog::kNameEdit, "Lower Valley", platform::IDOK);
        // The second run goes through the menu command instead of the direct call, so the
        // command's route to the dialog is tested too.
        session.document->OnCommand(CChartwrightDoc::kMapNameCommand);
    }
    EXPECT_EQ(map.GetName(), "Lower Valley");
    EXPECT_TRUE(session.document->IsModified());
}

// Looks at direct children only and returns the first with that id, or null when there is none.
platform::Window* ItemOf(platform::Window& dialog, int id)
{
    for (platform::Window* child : dialog.Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

TEST_F(MapEditorView, TheMapDataDialogShowsTheMapFollowsItsBoxesAndBrowsesBelowTheMapGraphics)
{
    // The dialog templates must be registered before CreateFromTemplate can find them.
    RegisterChartwrightResources();
    MapDialog dialog = session.document->MakeMapDataDialog();
    ASSERT_TRUE(dialog.CreateFromTemplate(MapDialog::kResource, nullptr));
    EXPECT_EQ(dialog.Text(), "Map Data");
    EXPECT_EQ(dialog.Edit(MapDialog::kWidthEdit).GetWindowText(), "20000");
    EXPECT_EQ(dialog.Edit(MapDialog::kHeightEdit).GetWindowText(), "16000");
    // Row n of the table shows the size at 4 << n metres per pixel: row 1 gives 20000 / 8 = 2500
    // and row 4 gives 16000 / 64 = 250.
    EXPECT_EQ(ItemOf(dialog, MapDialog::kFirstWidthPixels + 1)->Text(), "2500");
    EXPECT_EQ(ItemOf(dialog, MapDialog::kFirstHeightPixels + 4)->Text(), "250");
    EXPECT_EQ(ItemOf(dialog, MapDialog::kFolderText)->Text(), session.document->GetMap()->GetGraphicsFolder());
    EXPECT_EQ(ItemOf(dialog, MapDialog::kNote)->Text(), MapDialog::kCropNote);
    EXPECT_TRUE(dialog.IsOkEnabled());
    platform::ShowWindow(dialog, platform::ShowState::Shown);
    Pump();
    std::filesystem::create_directories(output);
    platform::WritePngFile(platform::ComposeDesktop(), output + "/map-data-dialog.png");
    // the table and OK follow the boxes
    dialog.Edit(MapDialog::kWidthEdit).SetWindowText("999");
    // 999 / 4 is 249.75, cut to 249. The table still follows a width that is too small for OK.
    EXPECT_EQ(ItemOf(dialog, MapDialog::kFirstWidthPixels)->Text(), "249");
    EXPECT_FALSE(dialog.IsOkEnabled());
    dialog.Edit(MapDialog::kWidthEdit).SetWindowText("64000");
    EXPECT_TRUE(dialog.IsOkEnabled());
    dialog.Edit(MapDialog::kMetresEdit).SetWindowText("201");
    EXPECT_FALSE(dialog.IsOkEnabled());
    dialog.Edit(MapDialog::kMetresEdit).SetWindowText("20");
    auto* box = dynamic_cast<platform::ButtonControl*>(ItemOf(dialog, MapDialog::kRescaleBox));
    ASSERT_NE(box, nullptr);
    box->SetCheck(platform::BST_CHECKED);
    // SetCheck changes the box without telling the dialog, so the click's notification is sent by
    // hand, with the control's id in the low word and the code in the high word.
    platform::SendMessage(dialog.Handle(), platform::msg::Command,
                          platform::WParam(MapDialog::kRescaleBox | (platform::BN_CLICKED << 16)), 0);
    EXPECT_EQ(ItemOf(dialog, MapDialog::kNote)->Text(), MapDialog::kRescaleNote);
    // Browse: a folder below the map graphics is taken, another refused with its box
    const std::string program = CChartwrightDoc::GetProgramFolder();
    // The two answers are used in turn, one for each call of OnBrowse.
    session.prompter.AnswerFolder(program + "/Graphics/Map/Winter");
    session.prompter.AnswerFolder("/elsewhere/Winter");
    dialog.OnBrowse();
    // The folder is kept relative to the program folder and written with backslashes, whatever
    // form the answer had.
    EXPECT_EQ(ItemOf(dialog, MapDialog::kFolderText)->Text(), "Graphics\\Map\\Winter");
    // Clears the boxes only: the second folder answer is still waiting, and the first folder
    // dialog is still counted below.
    session.prompter.Clear();
    dialog.OnBrowse();
    EXPECT_EQ(dialog.dataFolder, "Graphics\\Map\\Winter");
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    ASSERT_EQ(session.prompter.FolderDialogsShown().size(), 2u);
    EXPECT_EQ(session.prompter.FolderDialogsShown()[0].title, "Select folder containing map data");
    // Each folder dialog opens at the folder in use at that moment, so the second starts at the
    // one chosen in the first.
    EXPECT_EQ(session.prompter.FolderDialogsShown()[0].initialFolder, program + "/Graphics/Map/Default");
    EXPECT_EQ(session.prompter.FolderDialogsShown()[1].initialFolder, program + "/Graphics/Map/Winter");
    platform::DestroyWindow(dialog);

    // the new-map form hides what only Map Data uses and is shorter
    MapDialog fresh(10);
    fresh.width = 8128;
    fresh.height = 7168;
    ASSERT_TRUE(fresh.CreateFromTemplate(MapDialog::kResource, nullptr));
    for (int id : {MapDialog::kRescaleBox, MapDialog::kRepositionXEdit, MapDialog::kNote, MapDialog::kBrowse})
        EXPECT_EQ(ItemOf(fresh, id)->GetShowState(), platform::ShowState::Hidden) << id;
    EXPECT_EQ(ItemOf(fresh, MapDialog::kWidthEdit)->GetShowState(), platform::ShowState::Shown);
    EXPECT_LT(platform::GetWindowRect(fresh).Height(), 226 * 3 / 2);
    // The shorter form ends 15 pixels below the scale frame, the last group it still shows.
    EXPECT_EQ(platform::GetClientRect(fresh).bottom, ItemOf(fresh, MapDialog::kScaleFrame)->Placement().bottom + 15);
    platform::DestroyWindow(fresh);
}

TEST_F(MapEditorView, TheMapDataCommandAppliesWhatOKTookRoundedTo64)
{
    CChartwrightView& v = Show({640, 480}, 2);
    // The change of size asks first, and the answer must be waiting before the command runs the
    // dialog.
    session.prompter.Answer(platform::IDYES);
    {
        DialogPlayer player("Map Data", MapDialog::kWidthEdit, "12850", platform::IDOK);
        session.document->OnCommand(CChartwrightDoc::kMapDataCommand);
        EXPECT_EQ(player.shown, "20000");
    }
    // 12850 lies between 200 x 64 = 12800 and 201 x 64 = 12864 and goes to the lower one.
    EXPECT_EQ(session.document->GetMap()->GetSize().GetX(), 12800);
    EXPECT_EQ(v.GetViewWidth(), 12800 >> 3);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_NE(session.prompter.Shown()[0].text.find("not be able to undo"), std::string::npos);
}

TEST_F(MapEditorView, TheTextEditDialogShowsTheTextTakesAPresetAndOKWritesItBack)
{
    RegisterChartwrightResources();
    auto* text = static_cast<MapText*>(session.tool->NewShape(CWDrawState::kTexts, session.UseLayer(58)));
    text->SetText("Mill");
    // Gives each of the seven sizes its own value, 8 to 14, so that a mix-up between a box and a
    // size would show.
    for (short level = 0; level < 7; ++level)
        text->SetPointSize(short(8 + level), level);
    {
        MapEditText dialog(*text);
        ASSERT_TRUE(dialog.CreateFromTemplate(MapEditText::kTemplate, nullptr));
        EXPECT_EQ(dialog.Text(), "Text Edit");
        platform::ShowWindow(dialog, platform::ShowState::Shown);
        Pump();
        std::filesystem::create_directories(output);
        platform::WritePngFile(platform::ComposeDesktop(), output + "/map-text-edit-dialog.png");
        EXPECT_EQ(dialog.WordsEdit().GetWindowText(), "Mill");
        EXPECT_EQ(platform::GetFocus(), &dialog.WordsEdit());
        // No preset has these sizes, so the style list says Custom.
        EXPECT_EQ(dialog.StyleList().GetLBText(dialog.StyleList().GetCurSel()), "Custom");
        for (int bit = 0; bit < 5; ++bit)
            EXPECT_EQ(dialog.StyleBox(bit).GetCheck(), platform::BST_UNCHECKED) << bit;
        // box 0 is 64 m/px, the text's size 5; a size without an entry joins its list
        EXPECT_EQ(dialog.SizeList(0).GetLBText(dialog.SizeList(0).GetCurSel()), "13");
        // The boxes run opposite to the sizes: box n shows size 5 - n, so box 5 holds size 0,
        // which is 8.
        EXPECT_EQ(dialog.SizeList(5).GetLBText(dialog.SizeList(5).GetCurSel()), "8");
        // 13 is not among the 13 standard entries and makes the list of box 0 one longer. Box 1
        // holds 12, which is already there.
        EXPECT_EQ(dialog.SizeList(0).GetCount(), 14);
        EXPECT_EQ(dialog.SizeList(1).GetCount(), 13);
        EXPECT_EQ(dialog.SizeList(1).GetLBText(12), "0");
        // "Stream": italic alone and its sizes
        dialog.StyleList().SetCurSel(6);
        // SetCurSel does not notify the dialog, so the selection change is sent by hand, as a
        // user's choice would send it.
        platform::SendMessage(dialog.Handle(), platform::msg::Command,
                              platform::WParam(MapEditText::kStyleList | (platform::CBN_SELCHANGE << 16)), 0);
        EXPECT_EQ(dialog.StyleBox(1).GetCheck(), platform::BST_CHECKED);
        EXPECT_EQ(dialog.StyleBox(0).GetCheck(), platform::BST_UNCHECKED);
        const char* stream[] = {"0", "0", "9", "10", "12", "14"};
        for (int box = 0; box < 6; ++box)
            EXPECT_EQ(dialog.SizeList(box).GetLBText(dialog.SizeList(box).GetCurSel()), stream[box]) << box;
        dialog.WordsEdit().SetWindowText("Mill Stream");
        platform::SendMessage(dialog.Handle(), platform::msg::Command, platform::WParam(platform::IDOK), 0);
    }
    EXPECT_EQ(text->GetText(), std::string("Mill Stream"));
    EXPECT_EQ(text->GetStyle(), int(MapEditText::kItalic));
    // Box 5 held 14 and is written back to size 0, while box 0 held 0 and goes to size 5.
    EXPECT_EQ(text->GetPointSize(0), 14);
    EXPECT_EQ(text->GetPointSize(5), 0);
    // Size 6 has no box of its own; it was 14 before and is 0 after OK.
    EXPECT_EQ(text->GetPointSize(6), 0);
    // the modal run: Cancel leaves the text, OK takes what was typed
    {
        MapEditText dialog(*text);
        DialogPlayer player("Text Edit", MapEditText::kWordsEdit, "Old Mill", platform::IDCANCEL);
        // False means cancelled. The player has typed the new words by then, so this shows that
        // typing alone does not touch the text.
        EXPECT_FALSE(dialog.DoModal());
    }
    EXPECT_EQ(text->GetText(), std::string("Mill Stream"));
    {
        MapEditText dialog(*text);
        DialogPlayer player("Text Edit", MapEditText::kWordsEdit, "Old Mill", platform::IDOK);
        EXPECT_TRUE(dialog.DoModal());
        EXPECT_EQ(player.shown, "Mill Stream");
    }
    EXPECT_EQ(text->GetText(), std::string("Old Mill"));
}

// ---------------------------------------------------------------- the scans

class MapScans : public ::testing::Test {
protected:
    // The scans are looked for below the program folder, a setting of the whole program. It points
    // into a temporary folder during the test and is emptied afterwards.
    void SetUp() override { CChartwrightDoc::SetProgramFolder(folder.path); }
    void TearDown() override { CChartwrightDoc::SetProgramFolder(""); }
    std::string Scan(int n) const { return folder.path + "/" + MapScanSet::FileName(n); }
    testsupport::TemporaryFolder folder{"scans"};
};

TEST_F(MapScans, MissingAndDamagedScansAreWhiteAndTriedAgain)
{
    MapScanSet scans;
    // Two by two scans, numbered row by row: 0 and 1 on top, 2 and 3 below. File 2 is not written
    // at first.
    scans.SetGrid(2);
    WriteScan(Scan(0), 10, 10, platform::RGB(255, 0, 0));
    // scan 1 names its pixels inside its header; scan 3 claims more rows than it holds
    WriteScan(Scan(1), 10, 10, platform::RGB(0, 255, 0));
    WriteScan(Scan(3), 10, 10, platform::RGB(0, 0, 255));
    {
        std::fstream f(Scan(1), std::ios::in | std::ios::out | std::ios::binary);
        // Offset 10 of a BMP file is where the header says how far in the pixels start. The value
        // 8 points into the 14-byte file header itself.
        f.seekp(10);
        f.put(char(8));
    }
    // The header still promises ten rows, but the file now ends before them.
    std::filesystem::resize_file(Scan(3), 200);
    platform::Image picture(100, 80);
    platform::DeviceContext dc(picture);
    // 400 x 320 at shift 2 fills the 100 x 80 picture, so each scan covers 50 x 40 pixels and the
    // four points below fall into one scan each.
    scans.Draw(400, 320, 2, dc);
    EXPECT_EQ(picture.GetColor(10, 10), platform::RGB(255, 0, 0));
    EXPECT_EQ(picture.GetColor(60, 10), kWhite);
    EXPECT_EQ(picture.GetColor(10, 60), kWhite);
    EXPECT_EQ(picture.GetColor(60, 60), kWhite);
    EXPECT_TRUE(scans.IsLoaded(0, 0));
    EXPECT_FALSE(scans.IsLoaded(1, 0));
    // found without regard to case, at the next drawing
    std::filesystem::remove(Scan(3));
    // Scan 2 appears only now, with its name in capitals. The next Draw must find it, so a scan
    // that failed once is not given up for good.
    WriteScan(folder.path + "/MapScans/MAPSCAN 2.BMP", 10, 10, platform::RGB(0, 0, 255));
    scans.Draw(400, 320, 2, dc);
    EXPECT_EQ(picture.GetColor(10, 60), platform::RGB(0, 0, 255));
}

TEST_F(MapScans, ANewGridLetsThePicturesGoAndReadsItsOwnFiles)
{
    MapScanSet scans;
    scans.SetGrid(2);
    // Each file has its own red, 16 times its number, so a colour tells which file was drawn.
    for (int n = 0; n < 16; ++n)
        WriteScan(Scan(n), 4, 4, platform::RGB(n * 16, 0, 0));
    platform::Image picture(64, 64);
    platform::DeviceContext dc(picture);
    scans.Draw(64, 64, 0, dc);
    // In a grid of two each scan covers 32 x 32 pixels. Point 40, 40 is in column 1, row 1, which
    // is file 1 + 1 x 2 = 3.
    EXPECT_EQ(picture.GetColor(40, 40), platform::RGB(3 * 16, 0, 0));
    scans.SetGrid(4);
    // Changing the grid must drop the pictures at once, because the same number now stands for
    // another place on the map.
    EXPECT_FALSE(scans.IsLoaded(0, 0));
    scans.Draw(64, 64, 0, dc);
    // column 2, row 1 is file 2 + 1 x 4
    EXPECT_EQ(picture.GetColor(40, 20), platform::RGB(6 * 16, 0, 0));
    // The cells are 16 pixels wide now, so 60, 60 is in column 3, row 3, which is file 15.
    EXPECT_EQ(picture.GetColor(60, 60), platform::RGB(15 * 16, 0, 0));
    EXPECT_TRUE(scans.IsLoaded(3, 3));
}

TEST(MapScanTargets, SharesOfTheMapDivideWithoutRemainderLoss)
{
    MapScanSet scans;
    scans.SetGrid(4);
    struct Case {
        int32_t w, h;
        int shift, j, i;
        platform::Rect expected;
    };
    // j is the column and i the row: j 1 and i 2 give x from 2500 to 5000 and y from 5000 to 7500.
    // Every edge is worked out from the full size, so neighbours share their edges and the last
    // one ends exactly at the map's. Four widths of 10001 / 4 = 2500 would stop at 10000 and lose
    // a unit.
    const Case cases[] = {
        {10000, 10000, 0, 1, 2, {2500, 5000, 5000, 7500}},
        {10001, 9999, 0, 3, 3, {7500, 7499, 10001, 9999}},
        {10000, 10000, 3, 1, 1, {312, 312, 625, 625}},
        {10000, 10000, 6, 3, 0, {117, 0, 156, 39}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scans.GetTarget(c.w, c.h, c.shift, c.j, c.i), c.expected) << c.w << " " << c.shift;
}

} // namespace
