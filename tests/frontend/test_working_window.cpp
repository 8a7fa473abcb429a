/*
 * Drives the game's working window through the common display interface and checks the dialog
 * behind it: when it appears, what its controls show and when it goes. A global test environment
 * records what static start-up left behind before the first test runs, because the fixture changes
 * the registered window later. The fixture registers the game's window with a fixed text engine
 * and a headless display, and undoes this after its test. The last test reads the stored template,
 * whose default text another test expects on screen.
 */
#include "foundation/base/Win32WorkingWindow.h"
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "frontend/FGProgramObjects.h"
#include "frontend/FGWorkingWindow.h"
#include "ksui/frame/KSSavedWindowParams.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// What the test program found when it reached its main routine.
struct StartupState {
    // The defaults are the opposite of what the test expects, so a SetUp that never ran fails it.
    bool platformWindowRegistered = false;
    std::size_t savedLayouts = 99;
    bool dialogExists = true;
};
StartupState atStart;

class RecordStartup : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The cast gives null for a window of another type as well as for none, so true means that
        // a Win32WorkingWindow is registered.
        atStart.platformWindowRegistered =
            dynamic_cast<Win32WorkingWindow*>(ZRWorkingWindow::GetRegistered()) != nullptr;
        atStart.savedLayouts = GetSavedWindowParamSet().GetCount();
        atStart.dialogExists = FGWorkingWindow::GetDialog() != nullptr;
    }
};
// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest owns the object and deletes it.
const auto* recordStartup = ::testing::AddGlobalTestEnvironment(new RecordStartup);

// Looks for one pixel of exact black. Right and bottom are exclusive, so an empty rectangle gives
// false.
bool Ink(const Image& img, const Rect& r)
{
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            if (img.GetColor(x, y) == RGB(0, 0, 0))
                return true;
    return false;
}

class GameWorkingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTextEngine(CreateFixedTextEngine());
        SetDialogDisplay(DialogDisplay::Headless);
        // The registration is shared by the whole process, so the earlier window is kept for
        // TearDown to put back.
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
        TemplateDialogWindow* dlg = FGWorkingWindow::GetDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->IsVisible());
        EXPECT_EQ(dlg->Dialog().GetCaption(), "Loading");
        EXPECT_EQ(dlg->Text(), "Loading");
        std::string text;
        dlg->Dialog().GetItemText(FGWorkingWindow::kTextControl, text);
        EXPECT_EQ(text, "Loading scenario...");

        // the status line takes the text but stays hidden, as its template has it
        ZRWorkingWindowDisplay::SetStatusProgress("Loading", CPodFloat(0.25));
        // The fraction is shown as a percentage after the text: 0.25 becomes 25%.
        dlg->Dialog().GetItemText(FGWorkingWindow::kStatusControl, text);
        EXPECT_EQ(text, "Loading (25%)");
        const TemplateDialog::Control* status = dlg->Dialog().FindControl(FGWorkingWindow::kStatusControl);
        EXPECT_FALSE(status->visible);
        // The control's rectangle does not count the frame, but the snapshot does, so it moves
        // right by the border and down by the border and caption.
        EXPECT_FALSE(Ink(dlg->Snapshot(), status->rect.Offset(kFrameBorder, kFrameBorder + kCaptionHeight)));
        const TemplateDialog::Control* line = dlg->Dialog().FindControl(FGWorkingWindow::kTextControl);
        // The counterpart of the check above: finding ink in the visible line shows that the
        // offset and the snapshot are right.
        EXPECT_TRUE(Ink(dlg->Snapshot(), line->rect.Offset(kFrameBorder, kFrameBorder + kCaptionHeight)));

        {
            // A nested display takes over the same dialog. When it ends, the outer display's
            // caption returns, and the dialog goes only with the outer one.
            ZRWorkingWindowDisplay inner("Halberd", "Connecting to host.");
            EXPECT_EQ(FGWorkingWindow::GetDialog(), dlg);
            EXPECT_EQ(dlg->Dialog().GetCaption(), "Halberd");
        }
        EXPECT_EQ(dlg->Dialog().GetCaption(), "Loading");

        // Enter and Escape leave it up
        PostInput({dlg->Handle(), msg::KeyDown, vk::Escape, 0});
        PostInput({dlg->Handle(), msg::KeyDown, vk::Return, 0});
        // Posting only queues the keys; without this call the check below would pass before they
        // were delivered.
        ProcessPendingMessages();
        EXPECT_EQ(FGWorkingWindow::GetDialog(), dlg);
    }
    EXPECT_EQ(FGWorkingWindow::GetDialog(), nullptr);
}

TEST_F(GameWorkingWindow, HideWithoutADialogDoesNothingAndTheNextCallMakesANewOne)
{
    FGWorkingWindow& window = GetGameWorkingWindow();
    window.Hide();
    EXPECT_EQ(FGWorkingWindow::GetDialog(), nullptr);
    window.SetStatus("Saving");
    // Asserted rather than expected, because the lines below dereference the dialog.
    ASSERT_NE(FGWorkingWindow::GetDialog(), nullptr);
    EXPECT_TRUE(FGWorkingWindow::GetDialog()->IsVisible());
    std::string text;
    FGWorkingWindow::GetDialog()->Dialog().GetItemText(FGWorkingWindow::kTextControl, text);
    EXPECT_EQ(text, "Please wait");
    window.Hide();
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
    // A shorter list must end the test here, before the items are indexed.
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].id, 1569);
    EXPECT_EQ(t.items[0].text, "Please wait");
    EXPECT_EQ(t.items[0].box, (Rect{1, 3, 166, 20}));
    EXPECT_EQ(t.items[1].id, 1570);
    EXPECT_EQ(t.items[1].text, "Working...");
    EXPECT_EQ(t.items[1].box, (Rect{4, 24, 169, 38}));
    // WS_VISIBLE is in the mask but not in the expected value, so this also checks that the status
    // line starts hidden. The type is masked as a whole because static control types are numbers,
    // not separate flags.
    EXPECT_EQ(t.items[1].style & (styles::WS_VISIBLE | styles::SS_SUNKEN | styles::SS_TYPEMASK),
              styles::SS_SUNKEN | styles::SS_CENTER);
}
