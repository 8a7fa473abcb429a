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
#include "app/views/Win32MapViewFrame.h"
#include "app/views/Win32ScenarioView.h"
#include "foundation/base/ZRObserver.h"
#include "platform/desktop.h"
#include "platform/message.h"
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

}  // namespace
