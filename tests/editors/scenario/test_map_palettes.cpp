// The palettes at the top of the editor's side bar: the zoom slider that
// follows and sets the map view's zoom, and the strategic overview whose
// outline drags the view; with the view and its palettes pictured.
#include <gtest/gtest.h>

#include <vector>

#include "display/icons/Win32ForceIcons.h"
#include "display/map/MapViewNotifier.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/Win32MapPalettes.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "frontend/datawindows/DragDrop.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;

// Counts what a zoom control tells its parent.
class ZoomParent : public platform::Window {
public:
    ZoomParent() : platform::Window("ZoomParent") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        // The window procedure is where a child control's notice arrives: the high word of wParam
        // holds the notice code, the low word the control's id. Other commands are not counted.
        if (message == platform::msg::Command && platform::HighWord(wParam) == ZoomLevelCtrl::kChanged)
            told.push_back(platform::LowWord(wParam));
        // The message goes on to the base class whether or not it was counted, so the parent still
        // behaves as an ordinary window.
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    // Control ids in the order the notices came, so the size is the number of notices and each
    // value names its sender.
    std::vector<int> told;
};

class MapPalettes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each step needs the one before it: without a started session there is no document, and
        // without a document no view. A failed ASSERT in SetUp keeps the test body from running on
        // null pointers.
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        // The cast gives null if the frame holds another kind of view, which the next line turns
        // into a failure.
        view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
        ASSERT_NE(view, nullptr);
        bar = session.Frame()->GetSideBar();
        ASSERT_NE(bar->GetStratMap(), nullptr);
        ASSERT_NE(bar->GetZoomPalette(), nullptr);
    }
    void Click(platform::Window& window, platform::Point client = {-1, -1},
               platform::MouseButton button = platform::MouseButton::Left)
    {
        // The client rectangle starts at 0, 0, so half its width and height is the middle. Any
        // negative x asks for that middle, whatever y holds.
        const platform::Rect r = platform::GetClientRect(window);
        if (client.x < 0)
            client = {r.Width() / 2, r.Height() / 2};
        const platform::Point at = platform::ClientToScreen(window, client);
        platform::InjectMouseMove(at);
        platform::InjectMouseButton(button, true, at);
        platform::InjectMouseButton(button, false, at);
        // The pump comes after the release, so that the whole click has been handled when the
        // caller looks at the result.
        session.Pump();
    }
    // Gives a window's rectangle in its parent's client coordinates. Only the top left corner is
    // converted and the size added to it. The window must have a parent, since it is dereferenced.
    static platform::Rect Placed(const platform::Window& window)
    {
        const platform::Rect r = platform::GetWindowRect(window);
        const platform::Point corner = platform::ScreenToClient(*window.Parent(), {r.left, r.top});
        return {corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
    }

    PlotwrightSession session;
    // Set by SetUp from the running session and never deleted here; neither pointer may be used
    // once the session has stopped.
    Win32PlotwrightView* view = nullptr;
    PWSideBar* bar = nullptr;
};

TEST_F(MapPalettes, TheSideBarStacksTheOverviewAndTheZoomLeftAndTheToolsRight)
{
    Win32StratMapPalette& map = *bar->GetStratMap();
    Win32MapZoomPalette& zoom = *bar->GetZoomPalette();
    EXPECT_EQ(map.Text(), "StratMap");
    EXPECT_EQ(map.Id(), 1461);
    // The sides are 130 - 2 = 128 pixels. The zoom palette below has the same left and right edges
    // and starts at 134, which leaves a gap of 2 pixels.
    EXPECT_EQ(Placed(map), (platform::Rect{2, 2, 130, 132}));
    EXPECT_EQ(zoom.Text(), "MapZoom");
    EXPECT_EQ(zoom.Id(), 1462);
    EXPECT_EQ(Placed(zoom), (platform::Rect{2, 134, 130, 158}));
    EXPECT_EQ(zoom.GetZoomLevel().GetLevels(), 6);
    ASSERT_NE(bar->GetToolPalette(), nullptr);
    EXPECT_NE(dynamic_cast<Win32PWToolPalette*>(bar->GetToolPalette()), nullptr);
    // The tools start at x 130, exactly where the left column ends, and at the same top as the
    // overview.
    EXPECT_EQ(Placed(*bar->GetToolPalette()), (platform::Rect{130, 2, 258, 50}));
}

TEST_F(MapPalettes, TheButtonsStepTheZoomWithinItsLevelsAndTellOnlyOfAChange)
{
    ZoomParent parent;
    // The parent is a visible pop-up because the clicks below are injected at screen points and
    // must land on a shown control.
    ASSERT_TRUE(platform::CreateWindowEx(parent, 0, "", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                         {300, 300, 500, 340}, nullptr, 0));
    ZoomLevelCtrl control;
    ASSERT_TRUE(control.Create(parent, 77, {0, 0, 128, 24}, 6));
    session.Pump();
    Click(control.GetZoomOutButton()); // at the first level: nothing
    EXPECT_TRUE(parent.told.empty());
    // Six levels are the positions 0 to 5, so five clicks from 0 reach the last one.
    for (int i = 0; i < 5; ++i)
        Click(control.GetZoomInButton());
    EXPECT_EQ(control.GetPosition(), 5);
    EXPECT_EQ(control.GetSlider().GetPos(), 5);
    // Five changes give five notices, each carrying the id 77 that the control was created with.
    EXPECT_EQ(parent.told, std::vector<int>(5, 77));
    Click(control.GetZoomInButton()); // at the last: nothing
    EXPECT_EQ(parent.told.size(), 5u);
    // set from outside: moved, nobody told
    control.SetPosition(2);
    EXPECT_EQ(control.GetSlider().GetPos(), 2);
    EXPECT_EQ(parent.told.size(), 5u);
    // the slider dragged to a new place is taken and told
    platform::TrackBarControl& slider = control.GetSlider();
    // The thumb is asked for after SetPosition(2), so the drag starts where it now stands; 3
    // pixels below its top is a point inside it.
    const platform::Rect thumb = slider.ThumbRect();
    const platform::Point from = platform::ClientToScreen(slider, {(thumb.left + thumb.right) / 2, thumb.top + 3});
    const platform::Point to = platform::ClientToScreen(slider, {slider.PositionX(4), thumb.top + 3});
    platform::InjectMouseMove(from);
    platform::InjectMouseButton(platform::MouseButton::Left, true, from);
    platform::InjectMouseMove(to);
    platform::InjectMouseButton(platform::MouseButton::Left, false, to);
    session.Pump();
    EXPECT_EQ(control.GetPosition(), 4);
    // The whole drag from 2 to 4 adds one notice to the five from the clicks.
    EXPECT_EQ(parent.told.size(), 6u);
    // Both windows are locals, so they are destroyed by hand before they go out of scope, the
    // child ahead of its parent.
    platform::DestroyWindow(control);
    platform::DestroyWindow(parent);
}

TEST_F(MapPalettes, TheZoomFollowsTheViewsZoomAndActivationButNotItsScrolling)
{
    ZoomLevelCtrl& zoom = bar->GetZoomPalette()->GetZoomLevel();
    const int start = zoom.GetPosition();
    // Slider and view count in opposite directions: zoom 6 is position 0 and zoom 1 is position 5.
    EXPECT_EQ(start, 6 - view->GetZoom());
    // Two steps in must fit below the last position: from 3 they end at 5, while from 4 the second
    // click would do nothing and the sum below would fail.
    ASSERT_LE(start, 3);
    // the palette sets the view's zoom
    Click(zoom.GetZoomInButton());
    Click(zoom.GetZoomInButton());
    EXPECT_EQ(zoom.GetPosition(), start + 2);
    EXPECT_EQ(view->GetZoom(), 6 - zoom.GetPosition());
    // the view zoomed another way moves the slider; a scroll leaves it
    view->SetZoomAboutCentre(1);
    EXPECT_EQ(zoom.GetPosition(), 5);
    // Moves the slider alone, while the view stays at zoom 1. The slider is now wrong on purpose,
    // so a return to 5 shows that the control has read the view's zoom again.
    zoom.SetPosition(0);
    view->ScrollBy(40, 40);
    EXPECT_EQ(zoom.GetPosition(), 5) << "a scroll reads the same zoom";
    zoom.SetPosition(0);
    Win32MapView* mapView = view; // the notices carry the map view
    // Deactivation must leave the misplaced slider at 0; the activation after it brings the slider
    // back to 5.
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewDeactivated, mapView);
    EXPECT_EQ(zoom.GetPosition(), 0);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewActivated, mapView);
    EXPECT_EQ(zoom.GetPosition(), 5);
}

TEST_F(MapPalettes, TheOverviewsOutlineDragsTheViewAndItsMenuTogglesItsFlags)
{
    Win32StratMapPalette& map = *bar->GetStratMap();
    // Zoom 1 is the slider's last position, so the view shows a small part of the map and the
    // outline has room to move.
    view->SetZoomAboutCentre(1);
    session.Pump();
    const platform::Rect outline = map.GetViewOutline(*view);
    const ZRPoint<int32_t> scroll = view->GetScrollPosition();
    // a press on the outline (2 pixels in from the frame) holds the mouse while it drags
    const platform::Point grab = platform::ClientToScreen(map, {(outline.left + outline.right) / 2 + 2,
                                                               (outline.top + outline.bottom) / 2 + 2});
    platform::InjectMouseMove(grab);
    platform::InjectMouseButton(platform::MouseButton::Left, true, grab);
    // Pumped between press and release, because the drag flag and the mouse capture can be seen
    // only while the button is down.
    session.Pump();
    EXPECT_TRUE(map.IsDragging());
    EXPECT_EQ(platform::GetCapture(), &map);
    platform::InjectMouseMove({grab.x + 10, grab.y + 8});
    platform::InjectMouseButton(platform::MouseButton::Left, false, {grab.x + 10, grab.y + 8});
    session.Pump();
    EXPECT_FALSE(map.IsDragging());
    EXPECT_EQ(platform::GetCapture(), nullptr);
    // The pointer went 10 pixels right and 8 down, so the view must have scrolled further along
    // both axes. The exact distance is left open.
    EXPECT_GT(view->GetScrollPosition().GetX(), scroll.GetX());
    EXPECT_GT(view->GetScrollPosition().GetY(), scroll.GetY());

    // the right button: the three flags, checked while set; a choice toggles one
    Click(map, {60, 60}, platform::MouseButton::Right);
    ASSERT_TRUE(map.GetMenu().IsCreated());
    const auto& items = map.GetMenu().Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Show &Terrain");
    EXPECT_EQ(items[1].id, Win32StratMapPalette::kShowForces);
    EXPECT_EQ(items[2].text, "&Drag Scroll Mode");
    for (const auto& state : map.GetMenu().States())
        EXPECT_TRUE(state.checked);
    // right-aligned at the pointer
    EXPECT_EQ(platform::GetWindowRect(map.GetMenu()).right, platform::ClientToScreen(map, {60, 60}).x);
    // The second entry is the one checked above to be kShowForces. Its rectangle is in the menu's
    // own client coordinates, as Click expects.
    const platform::Rect second = map.GetMenu().Layout()[1];
    Click(map.GetMenu(), {(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    EXPECT_FALSE(map.GetShowForces());
    EXPECT_TRUE(map.GetShowTerrain());
}

TEST_F(MapPalettes, TheViewWithItsPalettesIsPicturedWithTheMarkerTheThumbAndTheOutline)
{
    ZoomLevelCtrl& zoom = bar->GetZoomPalette()->GetZoomLevel();
    while (zoom.GetPosition() < 3)
        Click(zoom.GetZoomInButton());
    // The loop also ends at once if the slider started above 3, so the exact position is demanded
    // here; the thumb is compared with PositionX(3) below.
    ASSERT_EQ(zoom.GetPosition(), 3);
    ScenRealForce* unit = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
    // Dragging a force over the map is what brings up the marker. The drag is left unfinished, so
    // the marker is still there when the picture is taken.
    DragDrop::BeginDrag(*bar, {10, 10}, new ForceTreeDragObject(unit));
    const platform::Rect area = platform::GetWindowRect(*view);
    const platform::Point over{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    platform::InjectMouseMove(over);
    session.Pump();
    ASSERT_TRUE(view->HasMarker());
    ASSERT_TRUE(session.SaveDesktop("plotwright-map-palettes.png"));
    // Composed before the drag is cancelled and kept, so that the same pixel can be compared with
    // and without the marker.
    const platform::Image desktop = platform::ComposeDesktop();

    // the slider's thumb stands at the zoom level: raised, its light edge at its left
    platform::TrackBarControl& slider = zoom.GetSlider();
    const platform::Rect thumb = slider.ThumbRect();
    EXPECT_EQ(thumb.left + platform::TrackBarControl::kThumbWidth / 2, slider.PositionX(3));
    const platform::Point thumbEdge = platform::ClientToScreen(slider, {thumb.left, thumb.top + 3});
    EXPECT_EQ(desktop.GetColor(thumbEdge.x, thumbEdge.y), platform::GetSysColor(platform::COLOR_3DLIGHT));
    // A point at the same height but at position 0, away from the thumb, shows that the light
    // colour belongs to the thumb and not to the whole track.
    const platform::Point beside = platform::ClientToScreen(slider, {slider.PositionX(0), thumb.top});
    EXPECT_NE(desktop.GetColor(beside.x, beside.y), platform::GetSysColor(platform::COLOR_3DLIGHT));

    // the overview's outline of what the view shows, inside its black frame
    Win32StratMapPalette& map = *bar->GetStratMap();
    const platform::Rect outline = map.GetViewOutline(*view);
    // The outline is measured from inside the overview's frame, so 2 is added to both coordinates
    // to reach the client area.
    const platform::Point corner = platform::ClientToScreen(map, {outline.left + 2, outline.top + 2});
    EXPECT_EQ(desktop.GetColor(corner.x, corner.y), Win32StratMapBase::kOutlineColour);
    const platform::Point frame = platform::ClientToScreen(map, {1, 60});
    EXPECT_EQ(desktop.GetColor(frame.x, frame.y), platform::RGB(0, 0, 0));

    // the marker: inverted pixels on its outline, the map's own once it goes
    const platform::Point c = view->MapToWindow(view->GetMarkerPoint());
    // The marker is centred on its point, so half its width and height back from there is its top
    // left corner.
    const platform::Point edge = platform::ClientToScreen(*view, {c.x - Win32ForceIcons::kLargeWidth / 2,
                                                                  c.y - Win32ForceIcons::kLargeHeight / 2});
    const platform::Color marked = desktop.GetColor(edge.x, edge.y);
    DragDrop::InputHandler::GetInstance().CancelDrag();
    EXPECT_FALSE(view->HasMarker());
    // Inverting flips all 24 colour bits: 0x102030 would be marked as 0xEFDFCF. Comparing through
    // the XOR works without knowing which map colour lies there.
    EXPECT_EQ(platform::ComposeDesktop().GetColor(edge.x, edge.y), marked ^ 0xFFFFFFu);
}

} // namespace
