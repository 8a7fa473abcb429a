/*
 * Runs the platform's working window, message pump and alert boxes on window objects, with a
 * headless dialog display and a scripted prompter in place of a user. Input is posted to a queue
 * and takes effect when ProcessPendingMessages runs, so the tests post, pump, and then look at
 * counters or dialog state. The main window, text engine, dialog display and prompter are settings
 * shared by the whole program, and are reset at the end so that later tests don't inherit them.
 */
#include "foundation/base/Win32Alerts.h"
#include "foundation/base/Win32Services.h"
#include "foundation/base/Win32WorkingWindow.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "platform/dialog_window.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

struct TestApplication : ZRApplication {
    std::string GetApplicationName() const override { return "Halberd"; }
};

struct Counter : Window {
    int seen = 0;
    Counter() : Window("counter") {}
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
    {
        if (message == msg::User)
            ++seen;
        return Window::WindowProc(message, w, l);
    }
};

// Serves as the main window; its count shows whether a posted key got through or was dropped.
struct KeyCounter : Window {
    int keys = 0;
    KeyCounter() : Window("main") {}
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
    {
        if (message == msg::KeyDown)
            ++keys;
        return Window::WindowProc(message, w, l);
    }
};

class PlatformWorkingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTextEngine(CreateFixedTextEngine());
        SetDialogDisplay(DialogDisplay::Headless);
        // The cast gives null if nothing or another type is registered; the fatal assertion below
        // then keeps the test body from running on a null pointer.
        platform = dynamic_cast<Win32WorkingWindow*>(ZRWorkingWindow::GetRegistered());
        ASSERT_NE(platform, nullptr) << "the platform working window registers itself before main";
    }
    void TearDown() override
    {
        SetDialogDisplay(DialogDisplay::Console);
        SetTextEngine(nullptr);
    }
    Win32WorkingWindow* platform = nullptr;
};

// Right and bottom are exclusive, and only pure black counts as ink, so a background of another
// colour doesn't.
bool Ink(const Image& img, const Rect& r)
{
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            if (img.GetColor(x, y) == RGB(0, 0, 0))
                return true;
    return false;
}

} // namespace

TEST_F(PlatformWorkingWindow, ShowsTitleTextAndStatusWhileADisplayLasts)
{
    TestApplication app;
    KeyCounter main;
    ZRApplication::SetMainWindow(&main);
    {
        ZRWorkingWindowDisplay display("Loading", "Loading scenario...");
        TemplateDialogWindow* dlg = platform->GetDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->IsVisible());
        EXPECT_FALSE(IsWindowEnabled(main.Handle()));
        // the main window takes no input while the work goes on
        PostInput({main.Handle(), msg::KeyDown, vk::Escape, 0});
        ProcessPendingMessages();
        EXPECT_EQ(main.keys, 0);
        EXPECT_EQ(dlg->Dialog().GetCaption(), "Loading");
        std::string text;
        dlg->Dialog().GetItemText(1569, text);
        EXPECT_EQ(text, "Loading scenario...");
        EXPECT_FALSE(dlg->Dialog().FindControl(1570)->visible);

        // The control's rect is relative to the inside of the dialog, but the snapshot includes
        // the frame and caption, so the rect is shifted by both before pixels are read.
        Rect status = dlg->Dialog().FindControl(1570)->rect.Offset(kFrameBorder, kFrameBorder + kCaptionHeight);
        EXPECT_FALSE(Ink(dlg->Snapshot(), status));
        ZRWorkingWindowDisplay::SetStatusProgress("Loading", CPodFloat(0.5));
        dlg->Dialog().GetItemText(1570, text);
        EXPECT_EQ(text, "Loading (50%)");
        EXPECT_TRUE(dlg->Dialog().FindControl(1570)->visible);
        EXPECT_TRUE(Ink(dlg->Snapshot(), status));
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(WritePngFile(dlg->Snapshot(), "test-output/working-window.png"));

        // Enter and Escape do not close it
        PostInput({dlg->Handle(), msg::KeyDown, vk::Escape, 0});
        PostInput({dlg->Handle(), msg::KeyDown, vk::Return, 0});
        ProcessPendingMessages();
        EXPECT_EQ(platform->GetDialog(), dlg);
        EXPECT_TRUE(dlg->IsVisible());
    }
    EXPECT_EQ(platform->GetDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main.Handle()));
    // The same key now arrives. A count of 1, not 2, also shows that the Escape posted while the
    // window was disabled was dropped and not held back for later.
    PostInput({main.Handle(), msg::KeyDown, vk::Escape, 0});
    ProcessPendingMessages();
    EXPECT_EQ(main.keys, 1);
    ZRApplication::SetMainWindow(nullptr);
}

TEST(Win32System, LetsWaitingMessagesThroughAndKeepsAQuit)
{
    ASSERT_NE(dynamic_cast<Win32System*>(ZRSystem::GetInstance()), nullptr);
    Counter counter;
    ProcessPendingMessages(); // nothing waiting: returns at once
    PostMessage(counter.Handle(), msg::User);
    PostMessage(counter.Handle(), msg::User);
    ProcessPendingMessages();
    EXPECT_EQ(counter.seen, 2);

    PostMessage(counter.Handle(), msg::User);
    // The quit is queued behind a user message: the pump must deliver the message, raising seen
    // from 2 to 3, yet leave the quit in the queue for the loop that is meant to end on it.
    PostQuitMessage(0);
    ProcessPendingMessages();
    EXPECT_EQ(counter.seen, 3);
    Message m;
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, msg::Quit);
}

TEST(Win32Alerts, TheMainWindowOwnsTheBoxesAndTakesNoInputMeanwhile)
{
    // records whether the main window was enabled while each box was up
    struct OwnerWatcher : ScriptedPrompter {
        WindowHandle owner = 0;
        std::vector<bool> ownerEnabled;
        int MessageBox(const MessageBoxRequest& request) override
        {
            // With no owner set this records false without asking about a window, so the first
            // entry says nothing about disabling; the two after it are false because main was
            // disabled while its box was up.
            ownerEnabled.push_back(owner && IsWindowEnabled(owner));
            return ScriptedPrompter::MessageBox(request);
        }
    };
    OwnerWatcher prompter;
    Prompter* before = SetPrompter(&prompter);
    ZRAlert("no owner yet");
    {
        TestApplication app;
        Window main("main");
        prompter.owner = main.Handle();
        ZRApplication::SetMainWindow(&main);
        ZRAlert("owned");
        int answer = -1;
        ZRAskSave("Save?", &answer);
        EXPECT_TRUE(IsWindowEnabled(main.Handle()));
        ZRApplication::SetMainWindow(nullptr);
    }
    ASSERT_EQ(prompter.Shown().size(), 3u);
    EXPECT_FALSE(prompter.Shown()[0].hasOwner);
    EXPECT_TRUE(prompter.Shown()[1].hasOwner);
    EXPECT_TRUE(prompter.Shown()[2].hasOwner);
    EXPECT_EQ(prompter.ownerEnabled, (std::vector<bool>{false, false, false}));
    SetPrompter(before);
}
