// The start-up options dialog: its first state and OK storing 0 and 0, a
// command-line resolution in its place, the modes the display offers at 16
// bits per pixel enabled and no others, and a chosen mode stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/shell/GameResources.h"
#include "app/shell/GameStartupOptionsDialog.h"
#include "platform/Profile.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/message.h"

namespace {

// Drives the options dialog without a person at it, in most tests through its modal loop. The
// fixture installs AnswerDialog as the loop's idle hook, and the hook presses the buttons of the
// dialog that g_dialog points to, so a test sets g_dialog and, if it wants a mode, g_choice before
// it calls DoModal. The hook is a plain function, so these globals carry the test's wishes in and
// the call count out. Results are read from the dialog object, its controls and a temporary
// profile used in place of the usual one.
GameStartupOptionsDialog* g_dialog = nullptr;
int g_choice = 0;
int g_idleCalls = 0;

// Chooses g_choice (0: none) and presses OK, from inside the modal loop.
void AnswerDialog()
{
    // Counted before the early return, so a count of zero shows that no modal loop went idle, even
    // in a test that leaves g_dialog null.
    ++g_idleCalls;
    if (!g_dialog || !g_dialog->GetWindow())
        return;
    platform::TemplateDialogWindow& window = *g_dialog->GetWindow();
    if (g_choice) {
        // Both halves of a click are played: the button is checked, then its identifier arrives as
        // a command.
        window.Dialog().CheckRadioButton(g_choice);
        window.WindowProc(platform::msg::Command, static_cast<platform::WParam>(g_choice), 0);
    }
    window.WindowProc(platform::msg::Command, platform::IDOK, 0);
    // The loop waits for a message before it sees its result.
    platform::PostThreadMessage(platform::CurrentThreadId(), platform::msg::Null);
}

class StartupOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGameResources();
        previousProfile = platform::GetApplicationProfile().GetPath();
        // The process id in the name keeps test processes that run side by side off each other's
        // file.
        profilePath = (std::filesystem::temp_directory_path() /
                       ("halberd-startup-options-" + std::to_string(::getpid()) + ".ini"))
                          .string();
        std::filesystem::remove(profilePath);
        platform::GetApplicationProfile().SetPath(profilePath);
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        // The parsed resolution is shared by the whole process; one left by an earlier test could
        // make DoModal skip the dialog.
        CommandLineResolution() = {};
        // Two modes have 16 bits and two do not: 1024 x 768 at 32 and 1366 x 768 at 24 check that
        // a matching size alone is not enough.
        platform::SetDisplayModesForTesting({{1280, 1024, 16}, {1024, 768, 32}, {2560, 1440, 16}, {1366, 768, 24}});
        g_idleCalls = 0;
        g_choice = 0;
        platform::SetModalIdleHook(&AnswerDialog);
    }
    void TearDown() override
    {
        platform::SetModalIdleHook(nullptr);
        // The dialog was a local of the test body and is gone by now, so the pointer must not
        // outlive the test.
        g_dialog = nullptr;
        platform::SetDisplayModesForTesting({});
        platform::SetDialogDisplay(platform::DialogDisplay::Console);
        platform::GetApplicationProfile().SetPath(previousProfile);
        std::filesystem::remove(profilePath);
        std::filesystem::remove(profilePath + ".lock");
        CommandLineResolution() = {};
    }
    // The fallback of -5 tells a key that was never written from a stored 0.
    int32_t Stored(const char* key) { return platform::GetApplicationProfile().GetInt("Video", key, -5); }

    std::string previousProfile;
    std::string profilePath;
};

} // namespace

TEST_F(StartupOptions, TheFirstStateMatchesTheDesktopAndOkStoresZeros)
{
    GameStartupOptionsDialog dialog;
    g_dialog = &dialog;
    // Before the dialog has run the width is -1; OK with the desktop's mode kept turns it into 0,
    // so the two states stay distinct.
    EXPECT_EQ(dialog.GetChosenWidth(), -1);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_GT(g_idleCalls, 0) << "the dialog was shown";
    const platform::TemplateDialog& d = dialog.GetWindow()->Dialog();
    EXPECT_TRUE(d.FindControl(GameStartupOptionsDialog::kMatchCurrent)->visible);
    EXPECT_TRUE(d.IsItemChecked(GameStartupOptionsDialog::kMatchCurrent));
    EXPECT_TRUE(d.IsItemEnabled(platform::IDOK));
    std::string text;
    ASSERT_TRUE(d.GetItemText(GameStartupOptionsDialog::kText, text));
    // The placeholder must have been replaced by the game's name, which the next check finds in
    // the opening words.
    EXPECT_EQ(text.find("%game%"), std::string::npos);
    EXPECT_EQ(text.rfind("Before you run Halberd, you must choose", 0), 0u) << text;
    EXPECT_EQ(dialog.GetChosenWidth(), 0);
    EXPECT_EQ(Stored("ScreenWidth"), 0);
    EXPECT_EQ(Stored("ScreenHeight"), 0);
}

// Only the rows the display offers at exactly 16 bits per pixel are enabled.
TEST_F(StartupOptions, OnlyModesOfferedAtSixteenBitsAreEnabled)
{
    GameStartupOptionsDialog dialog;
    // Called directly to set up the controls without the modal loop, so AnswerDialog plays no part
    // here.
    dialog.OnInitDialog();
    const platform::TemplateDialog& d = dialog.GetWindow()->Dialog();
    for (const StartupVideoMode& row : StartupVideoModes) {
        const bool offered = (row.width == 1280 && row.height == 1024) || (row.width == 2560 && row.height == 1440);
        EXPECT_EQ(d.IsItemEnabled(row.radioButton), offered) << row.width << "x" << row.height;
    }
    // A disabled radio button takes no click.
    EXPECT_FALSE(platform::TemplateDialog::IsClickable(*d.FindControl(1165)));
    // 6783 is the 2560 x 1440 button, which the next test chooses.
    EXPECT_TRUE(platform::TemplateDialog::IsClickable(*d.FindControl(6783)));
}

TEST_F(StartupOptions, AChosenModeIsStoredAndTheOthersCleared)
{
    GameStartupOptionsDialog dialog;
    g_dialog = &dialog;
    g_choice = 6783;
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.GetChosenWidth(), 2560);
    EXPECT_EQ(dialog.GetChosenHeight(), 1440);
    EXPECT_EQ(Stored("ScreenWidth"), 2560);
    EXPECT_EQ(Stored("ScreenHeight"), 1440);
    const platform::TemplateDialog& d = dialog.GetWindow()->Dialog();
    EXPECT_TRUE(d.IsItemChecked(6783));
    EXPECT_FALSE(d.IsItemChecked(GameStartupOptionsDialog::kMatchCurrent)) << "one group of radio buttons";
}

// "debug" and a stored "default" skip the dialog and store what they give;
// "default" with nothing stored shows it.
TEST_F(StartupOptions, ACommandLineResolutionTakesThePlaceOfTheDialog)
{
    std::string error;
    ASSERT_TRUE(ParseScreenResolution("debug", error));
    {
        GameStartupOptionsDialog dialog;
        ASSERT_TRUE(dialog.DoModal());
        // No idle call means the result came from the command line alone.
        EXPECT_EQ(g_idleCalls, 0);
        EXPECT_EQ(dialog.GetChosenWidth(), 0);
        EXPECT_EQ(Stored("ScreenWidth"), 0);
    }
    // Drops the zeros that the "debug" run stored, so that "default" finds nothing.
    std::filesystem::remove(profilePath);
    ASSERT_TRUE(ParseScreenResolution("default", error));
    {
        GameStartupOptionsDialog dialog;
        g_dialog = &dialog;
        ASSERT_TRUE(dialog.DoModal());
        EXPECT_GT(g_idleCalls, 0) << "nothing stored: the dialog shows";
    }
    // The dialog just shown raised the count, and the last case needs it to start from zero.
    g_idleCalls = 0;
    platform::GetApplicationProfile().WriteInt("Video", "ScreenWidth", 1280);
    platform::GetApplicationProfile().WriteInt("Video", "ScreenHeight", 1024);
    ASSERT_TRUE(ParseScreenResolution("default", error));
    {
        GameStartupOptionsDialog dialog;
        ASSERT_TRUE(dialog.DoModal());
        EXPECT_EQ(g_idleCalls, 0);
        EXPECT_EQ(dialog.GetChosenWidth(), 1280);
        EXPECT_EQ(dialog.GetChosenHeight(), 1024);
    }
}
