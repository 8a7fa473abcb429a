/*
 * Checks the window that shows a text while long work goes on, from the state at start-up to its
 * template. An environment registered during static initialisation records that state before a
 * fixture has registered another window, and one test compares the record. The fixture then
 * registers the game's window and afterwards gives the former one back. Display objects drive the
 * dialog by their lifetime: the newest one's texts show, and after the last has gone the tests run
 * the pending messages before they expect the dialog to be gone.
 */
#include "foundation/base/Win32WorkingWindow.h"
#include "frontend/FrontEndResources.h"
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "frontend/FGProgramObjects.h"
#include "frontend/dialogs/FGWorkingWindow.h"
#include "ksui/frame/KSSavedWindowParams.h"
#include "ksui/frame/KSWindowHook.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// What the test program found when it reached its main routine.
struct StartupState {
    bool platformWindowRegistered = false;
    // This count and the dialog flag start at values the start-up test rejects, so a recording
    // that did not run shows as a failure.
    std::size_t savedLayouts = 99;
    bool dialogExists = true;
};
StartupState atStart;

class RecordStartup : public ::testing::Environment {
public:
    void SetUp() override
    {
        atStart.platformWindowRegistered =
            dynamic_cast<Win32WorkingWindow*>(ZRWorkingWindow::GetRegistered()) != nullptr;
        atStart.savedLayouts = GetSavedWindowParamSet().GetCount();
        atStart.dialogExists = FGWorkingWindow::GetDialog() != nullptr;
    }
};
// The initialiser runs before main, so the environment is in place when the tests start.
// GoogleTest owns the object and deletes it; the variable only gives the call a place at namespace
// scope.
const auto* recordStartup = ::testing::AddGlobalTestEnvironment(new RecordStartup);


class GameWorkingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTextEngine(CreateFixedTextEngine());
        SetDialogDisplay(DialogDisplay::Headless);
        // Remembered so that TearDown can register it again; the fixture does not own it.
        before = ZRWorkingWindow::GetRegistered();
        // as the game's start-up does
        ZRWorkingWindow::Register(&GetGameWorkingWindow());
    }
    void TearDown() override
    {
        ZRWorkingWindow::Register(before);
        SetDialogDisplay(DialogDisplay::Console);
        SetTextEngine(nullptr);
    }
    ZRWorkingWindow* before = nullptr;
};

} // namespace

TEST(FrontEndStartupObjects, ExistBeforeMainWithThePlatformWindowStillRegistered)
{
    EXPECT_TRUE(atStart.platformWindowRegistered);
    EXPECT_EQ(atStart.savedLayouts, 0u);
    EXPECT_FALSE(atStart.dialogExists);
}

TEST_F(GameWorkingWindow, ShowsTheDisplaysTextsAndGoesWithTheLastOne)
{
    {
        ZRWorkingWindowDisplay display("Loading", "Loading scenario...");
        FGWorkingWindowDialog* dlg = FGWorkingWindow::GetDialog();
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->GetHost(), nullptr);
        EXPECT_EQ(dlg->GetHost()->GetShowState(), ShowState::Shown);
        EXPECT_EQ(dlg->GetControlText(), "Loading");
        EXPECT_EQ(dlg->GetLine(FGWorkingWindow::kTextControl), "Loading scenario...");
        // the library's own look, drawn before the work goes on
        EXPECT_EQ(dlg->GetWindowHook()->GetWindowImage().Width(), GetWindowRect(*dlg->GetHost()).Width());

        // the status line takes the text but stays hidden, as its template has it
        ZRWorkingWindowDisplay::SetStatusProgress("Loading", CPodFloat(0.25));
        EXPECT_EQ(dlg->GetLine(FGWorkingWindow::kStatusControl), "Loading (25%)");
        EXPECT_FALSE(dlg->GetControl(FGWorkingWindow::kStatusControl)->IsVisible());

        {
            // The inner display takes over the same dialog. When it goes out of scope the outer
            // one's caption comes back, which the check after the block proves.
            ZRWorkingWindowDisplay inner("Halberd", "Connecting to host.");
            EXPECT_EQ(FGWorkingWindow::GetDialog(), dlg);
            EXPECT_EQ(dlg->GetControlText(), "Halberd");
        }
        EXPECT_EQ(dlg->GetControlText(), "Loading");

        // Enter and Escape leave it up
        PostInput({dlg->GetHost()->Handle(), msg::KeyDown, vk::Escape, 0});
        PostInput({dlg->GetHost()->Handle(), msg::KeyDown, vk::Return, 0});
        ProcessPendingMessages();
        EXPECT_EQ(FGWorkingWindow::GetDialog(), dlg);
    }
    ProcessPendingMessages();
    EXPECT_EQ(FGWorkingWindow::GetDialog(), nullptr);
}

TEST_F(GameWorkingWindow, HideWithoutADialogDoesNothingAndTheNextCallMakesANewOne)
{
    FGWorkingWindow& window = GetGameWorkingWindow();
    window.Hide();
    EXPECT_EQ(FGWorkingWindow::GetDialog(), nullptr);
    // Only the status is given, so the text line still holds the template's own "Please wait".
    window.SetStatus("Saving");
    ASSERT_NE(FGWorkingWindow::GetDialog(), nullptr);
    EXPECT_EQ(FGWorkingWindow::GetDialog()->GetHost()->GetShowState(), ShowState::Shown);
    EXPECT_EQ(FGWorkingWindow::GetDialog()->GetLine(FGWorkingWindow::kTextControl), "Please wait");
    window.Hide();
    ProcessPendingMessages();
    EXPECT_EQ(FGWorkingWindow::GetDialog(), nullptr);
}

TEST(FrontEndResources, WorkingWindowTemplate)
{
    const DialogTemplate& t = FrontEndResources().dialogs.at(1991);
    EXPECT_EQ(t.caption, "Halberd");
    EXPECT_EQ(t.box, (Rect{0, 0, 174, 42}));
    EXPECT_EQ(t.fontName, "Microsoft Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_TRUE(t.exStyle & styles::WS_EX_TOOLWINDOW);
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].id, 1569);
    EXPECT_EQ(t.items[0].text, "Please wait");
    EXPECT_EQ(t.items[0].box, (Rect{1, 3, 166, 20}));
    EXPECT_EQ(t.items[1].id, 1570);
    EXPECT_EQ(t.items[1].text, "Working...");
    EXPECT_EQ(t.items[1].box, (Rect{4, 24, 169, 38}));
    // The mask includes WS_VISIBLE and the expected value lacks it, so the template must have the
    // status item hidden; the type bits must say exactly centred.
    EXPECT_EQ(t.items[1].style & (styles::WS_VISIBLE | styles::SS_SUNKEN | styles::SS_TYPEMASK),
              styles::SS_SUNKEN | styles::SS_CENTER);
}
