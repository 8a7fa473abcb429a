// Drags between the editor's windows: the handler that holds the mouse, finds
// the target under it and tells it what happens, and the map view that takes a
// unit, marking where it would go and placing it there on the drop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/icons/Win32ForceIcons.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "estab/EstabForce.h"
#include "frontend/datawindows/DragDrop.h"
#include "map/Map.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;
using DragDrop::InputHandler;

// A window that takes drags when told to and writes down what it hears.
class RecordingTarget : public platform::Window, public DragDrop::Target {
public:
    RecordingTarget(std::string name, bool accepts, std::vector<std::string>& log)
        : platform::Window("RecordingTarget"), name(std::move(name)), accepts(accepts), log(&log)
    {
    }
    bool DragOver(DragDrop::DropRecord&) override
    {
        log->push_back(name + " over");
        return accepts;
    }
    void DragLeave(DragDrop::DropRecord&) override { log->push_back(name + " leave"); }
    void Drop(DragDrop::DropRecord& record) override
    {
        log->push_back(name + " drop");
        dropped = record.object;
    }
    std::string name;
    bool accepts;
    std::vector<std::string>* log;
    DragDrop::Object* dropped = nullptr;
};

platform::Color Inverted(platform::Color c) { return c ^ 0xFFFFFFu; }

// Tells when the handler lets go of it.
class CountedObject : public DragDrop::Object {
public:
    explicit CountedObject(int& released) : released(&released) {}
    void Release() override
    {
        ++*released;
        delete this;
    }
    int* released;
};

class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        ASSERT_NE(session.Document()->GetViewFrame(), nullptr);
        view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
        ASSERT_NE(view, nullptr);
        ScenRealForce* top = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
        unit = top->GetSubordinateIterator()->Get();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override { InputHandler::GetInstance().CancelDrag(); }
    // A top-level target at the screen rectangle, shown over everything.
    std::unique_ptr<RecordingTarget> MakeTarget(const std::string& name, bool accepts, platform::Rect rect)
    {
        auto target = std::make_unique<RecordingTarget>(name, accepts, log);
        EXPECT_TRUE(platform::CreateWindowEx(*target, 0, name, platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                             rect, nullptr, 0));
        session.Pump();
        return target;
    }
    static platform::Point Centre(const platform::Window& window)
    {
        const platform::Rect r = platform::GetWindowRect(window);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Move(platform::Point screen)
    {
        platform::InjectMouseMove(screen);
        session.Pump();
    }
    void Up(platform::Point screen, platform::MouseButton button = platform::MouseButton::Left)
    {
        platform::InjectMouseButton(button, false, screen);
        session.Pump();
    }
    // Starts a drag of the unit from the side bar, as the force tree will.
    void BeginUnitDrag(ScenRealForce* dragged)
    {
        DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(dragged));
    }
    platform::Color ScreenPixel(platform::Point screen)
    {
        return platform::ComposeDesktop().GetColor(screen.x, screen.y);
    }
    // A screen point on the marker's outline for a marker at the map point.
    platform::Point OutlineCorner(const ZRPoint<int32_t>& point) const
    {
        const platform::Point c = view->MapToWindow(point);
        return platform::ClientToScreen(*view, {c.x - Win32ForceIcons::kLargeWidth / 2,
                                                c.y - Win32ForceIcons::kLargeHeight / 2});
    }

    PlotwrightSession session;
    Win32PlotwrightView* view = nullptr;
    ScenRealForce* unit = nullptr;
    std::vector<std::string> log;
};

TEST_F(DragDropTest, ADropWhereNoTargetIsDoesNothingAndLetsTheObjectGo)
{
    int released = 0;
    InputHandler& handler = InputHandler::GetInstance();
    // over a plain control: the side bar takes no drops
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new CountedObject(released));
    EXPECT_TRUE(handler.IsDragging());
    EXPECT_EQ(handler.GetButton(), 1);
    EXPECT_EQ(platform::GetCapture(), &handler);
    EXPECT_EQ(handler.Text(), "Halberd Drag and Drop Handler");
    EXPECT_FALSE(platform::IsWindowVisible(handler));
    const platform::Point bar = platform::ClientToScreen(*session.Frame()->GetSideBar(), {20, 300});
    Move(bar);
    Up(bar);
    EXPECT_FALSE(handler.IsDragging());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(platform::GetCapture(), nullptr);

    // over the bare desktop
    platform::ShowWindow(*session.Frame(), platform::ShowState::Hidden);
    session.Pump();
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new CountedObject(released));
    ASSERT_EQ(platform::WindowFromPoint({5, 5}), nullptr);
    Move({5, 5});
    Up({5, 5});
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(handler.IsDragging());
}

TEST_F(DragDropTest, TargetsHearOfTheDragInOrderAndOnlyAnAcceptingOneGetsTheDrop)
{
    int released = 0;
    auto refusing = MakeTarget("refusing", false, {100, 600, 200, 700});
    auto first = MakeTarget("first", true, {300, 600, 400, 700});
    auto second = MakeTarget("second", true, {400, 600, 500, 700});
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new CountedObject(released));

    // a refusal is a leave at once, and moving on tells it nothing more
    Move(Centre(*refusing));
    Move(Centre(*first));
    // straight from one target to the next: the first leaves before the second is asked
    Move({390, 650});
    Move({410, 650});
    // the right button does not end a left drag
    Up({410, 650}, platform::MouseButton::Right);
    EXPECT_TRUE(InputHandler::GetInstance().IsDragging());
    Up({420, 650});
    EXPECT_EQ(log, (std::vector<std::string>{"refusing over", "refusing leave", "first over", "first over",
                                             "first leave", "second over", "second over", "second drop"}));
    EXPECT_NE(second->dropped, nullptr);
    EXPECT_EQ(released, 1);

    // a drop on the refusing target is never a drop
    log.clear();
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new CountedObject(released));
    Move(Centre(*refusing));
    Up(Centre(*refusing));
    EXPECT_EQ(log, (std::vector<std::string>{"refusing over", "refusing leave", "refusing over", "refusing leave"}));

    // a drag that ends over its own source is delivered to it
    log.clear();
    DragDrop::BeginDrag(*first, {5, 5}, new CountedObject(released));
    Up(Centre(*first));
    EXPECT_EQ(log, (std::vector<std::string>{"first over", "first drop"}));
    EXPECT_EQ(released, 3);
}

TEST_F(DragDropTest, ALostCaptureOrAClosedScenarioEndsTheDragTellingTheTarget)
{
    int released = 0;
    auto target = MakeTarget("target", true, {300, 600, 400, 700});
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new CountedObject(released));
    Move(Centre(*target));
    platform::SetCapture(*target); // another window takes the mouse
    session.Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"target over", "target leave"}));
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(InputHandler::GetInstance().IsDragging());
    platform::ReleaseCapture();

    // a target whose window goes mid-drag is never called again
    log.clear();
    auto doomed = MakeTarget("doomed", true, {500, 600, 600, 700});
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new CountedObject(released));
    Move(Centre(*doomed));
    doomed.reset();
    session.Pump();
    EXPECT_EQ(InputHandler::GetInstance().GetCurrentTarget(), nullptr);
    Move({550, 500});
    Up({550, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"doomed over"}));
    EXPECT_EQ(released, 2);

    // Ctrl+N mid-drag: the marker goes and the unit is let go before the scenario closes
    BeginUnitDrag(unit);
    Move(Centre(*view));
    ASSERT_TRUE(view->HasMarker());
    platform::InjectKey(platform::vk::Control, true);
    platform::InjectKey('N', true);
    platform::InjectKey('N', false);
    platform::InjectKey(platform::vk::Control, false);
    session.Pump();
    EXPECT_FALSE(InputHandler::GetInstance().IsDragging());
    EXPECT_EQ(InputHandler::GetInstance().GetObject(), nullptr);
    ASSERT_NE(session.Document(), nullptr); // the new scenario
    Move({600, 600});
    Up({600, 600});
    EXPECT_FALSE(InputHandler::GetInstance().IsDragging());
}

TEST_F(DragDropTest, TheMapViewMarksOneUnitDraggedOverItAndPlacesItOnTheDrop)
{
    const platform::Point centre = Centre(*view);
    const platform::Color plain = ScreenPixel(OutlineCorner(view->ScreenToMap(centre)));

    // an establishment is refused: no marker
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new EstabDragObject(unit->GetEstabForce()));
    Move(centre);
    EXPECT_FALSE(view->HasMarker());
    EXPECT_EQ(InputHandler::GetInstance().GetCurrentTarget(), nullptr);
    InputHandler::GetInstance().CancelDrag();

    BeginUnitDrag(unit);
    EXPECT_EQ(platform::GetCurrentCursor(), platform::LoadCursor(ForceDragObject::kCursor));
    Move(centre);
    ASSERT_TRUE(view->HasMarker());
    const ZRPoint<int32_t> marked = view->GetMarkerPoint();
    EXPECT_EQ(ScreenPixel(OutlineCorner(marked)), Inverted(plain));
    // beyond the map's edge the marker stays on the map
    const platform::Point corner = platform::ClientToScreen(*view, {2, platform::GetClientRect(*view).Height() - 2});
    Move(corner);
    ASSERT_TRUE(view->HasMarker());
    const ZRSize<int32_t> size = view->GetMap()->GetSize();
    EXPECT_EQ(view->GetMarkerPoint().GetX(), 0);
    EXPECT_EQ(view->GetMarkerPoint().GetY(), size.GetY() - 1);
    Move(centre);
    EXPECT_EQ(view->GetMarkerPoint(), marked);
    // out of the view and back: one marker, where the mouse is
    const platform::Point bar = platform::ClientToScreen(*session.Frame()->GetSideBar(), {20, 300});
    Move(bar);
    EXPECT_FALSE(view->HasMarker());
    EXPECT_EQ(ScreenPixel(OutlineCorner(marked)), plain);
    Move({centre.x + 40, centre.y});
    Move(centre);
    EXPECT_EQ(view->GetMarkerPoint(), marked);
    EXPECT_EQ(ScreenPixel(OutlineCorner(marked)), Inverted(plain));
    // a repaint mid-drag keeps it
    platform::InvalidateRect(*view, nullptr, false);
    platform::UpdateWindow(*view);
    EXPECT_EQ(ScreenPixel(OutlineCorner(marked)), Inverted(plain));
    EXPECT_TRUE(session.SaveDesktop("plotwright-drag-marker.png"));

    Up(centre);
    EXPECT_FALSE(view->HasMarker());
    EXPECT_EQ(unit->GetStatus(), ScenBaseForce::kStatusOnMap);
    // placed at the nearest place it can stand, near the drop
    const platform::Point at = view->MapToWindow(unit->GetLocation());
    const platform::Point drop = view->MapToWindow(marked);
    EXPECT_LT(std::abs(at.x - drop.x) + std::abs(at.y - drop.y), 40);
}

} // namespace
