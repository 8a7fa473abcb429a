// The surrender question: its texts for an offer and for an acceptance, and
// OK and Cancel as the player's answer.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FrontEndResources.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "ksui/frame/KSControl.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"

TEST(SurrenderDialog, TheTextsFollowTheAcceptFlagAndOkConfirms)
{
    platform::SetScreenSize({1024, 768});
    const struct {
        int accept;
        bool ok;
        const char* question;
        const char* button;
    } cases[] = {
        {0, true, "Are you sure you want to surrender to the enemy?", "Surrender"},
        {1, true, "Are you sure you want to accept the enemy's offer to surrender?", "Accept Surrender"},
        {0, false, "Are you sure you want to surrender to the enemy?", "Surrender"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accept << (c.ok ? " OK" : " Cancel"));
        // The hook below is installed as a plain function, so its lambda captures nothing and can
        // reach only objects of static storage. That is why the texts read from the dialog and the
        // answer to give are static.
        static std::string question, button, caption;
        static bool pressOk;
        // Static objects keep their values from the case before, so the answer is set anew on each
        // pass.
        pressOk = c.ok;
        // An empty question makes a pass in which the hook met no dialog fail its comparison,
        // instead of passing on the text left by the case before.
        question.clear();
        // The hook runs inside the dialog's own modal loop, while Run() further down holds
        // control. It reads the texts before it closes the dialog, and its closing call is what
        // lets Run() return.
        platform::SetModalIdleHook([] {
            if (FGSurrenderDialog* dialog = FGSurrenderDialog::GetShown()) {
                question = dialog->GetControl(FGSurrenderDialog::kTextControl)->GetControlText();
                button = dialog->GetControl(platform::IDOK)->GetControlText();
                caption = dialog->GetControlText();
                pressOk ? dialog->CloseOK() : dialog->CloseCancel();
            }
        });
        FGSurrenderDialog dialog(c.accept, nullptr);
        EXPECT_EQ(dialog.Run(), c.ok);
        platform::SetModalIdleHook(nullptr);
        EXPECT_EQ(question, c.question);
        EXPECT_EQ(button, c.button);
        EXPECT_EQ(caption, "Surrender");
        // GetShown() answers null although the dialog object still lives, so it tells of a running
        // dialog, not of an existing one.
        EXPECT_EQ(FGSurrenderDialog::GetShown(), nullptr);
    }
    const platform::DialogTemplate& t = FrontEndResources().dialogs.at(FGSurrenderDialog::kTemplate);
    EXPECT_EQ(t.box, (platform::Rect{0, 0, 116, 81}));
}

// Escape answers the end-game question as "Return to Game" does.
TEST(EndGameConfirmationDialog, EscapeReturnsToTheGame)
{
    platform::SetScreenSize({1024, 768});
    static bool pressed;
    pressed = false;
    platform::SetModalIdleHook([] {
        if (FGEndGameConfirmationDialog::GetShown() && !pressed) {
            pressed = true;
            platform::InjectKey(platform::vk::Escape, true);
            platform::InjectKey(platform::vk::Escape, false);
        }
    });
    FGEndGameConfirmationDialog dialog(nullptr);
    EXPECT_EQ(dialog.Run(), FGEndGameConfirmationDialog::kReturnToGame);
    platform::SetModalIdleHook(nullptr);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(FGEndGameConfirmationDialog::GetShown(), nullptr);
}
