/*
 * Runs two modal dialogs and turns the way they close into an answer: one maps the clicked button
 * to a choice, the other gives a plain yes or no. Each Run puts its dialog in a file-level pointer
 * before DoModal and restores the previous value afterwards, so GetShown gives the innermost one
 * even when runs are nested.
 */
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/FrontEndResources.h"

#include "frontend/dialogs/FGWorkingWindow.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {
// Main thread only.
FGEndGameConfirmationDialog* shownConfirmation = nullptr;
FGSurrenderDialog* shownSurrender = nullptr;
} // namespace

FGEndGameConfirmationDialog::FGEndGameConfirmationDialog(platform::Window* parent) : KSDialog(kTemplate, parent)
{
    platform::RegisterResourceModule(&FrontEndResources());
}

FGEndGameConfirmationDialog* FGEndGameConfirmationDialog::GetShown() { return shownConfirmation; }

void FGEndGameConfirmationDialog::ReceiveNotification(int code, KSControl* sender)
{
    if (code == kKSNotify_Command && sender) {
        const std::uint32_t id = sender->GetControlID();
        // Since 0 is itself a choice, kReturnToGame, -1 marks a control that stands for none; its
        // notification goes on to the base class.
        const int choice = id == kLeaveButton  ? kLeaveGame
                           : id == kQuitButton ? kQuit
                           : id == kLoadButton ? kLoadGame
                           : id == kSaveButton ? kSaveGame
                                               : -1;
        if (choice >= 0) {
            // Stored before closing, because Run reads it once DoModal has returned.
            m_choice = choice;
            CloseOK();
            return;
        }
    }
    KSDialog::ReceiveNotification(code, sender);
}

void FGEndGameConfirmationDialog::OnCancel(bool&) { m_choice = kReturnToGame; }

int FGEndGameConfirmationDialog::Run()
{
    FGEndGameConfirmationDialog* const outer = shownConfirmation;
    shownConfirmation = this;
    const bool ok = DoModal();
    shownConfirmation = outer;
    // The stored choice counts only after an OK close, so one left from an earlier run is not
    // returned by mistake.
    return ok ? m_choice : kReturnToGame;
}

FGSurrenderDialog::FGSurrenderDialog(int acceptFlag, platform::Window* parent)
    : KSDialog(kTemplate, parent), m_accept(acceptFlag)
{
    platform::RegisterResourceModule(&FrontEndResources());
}

void FGSurrenderDialog::OnInitDialog()
{
    KSDialog::OnInitDialog();
    // The accept flag selects both the question and the button's caption. A control that is not
    // found is skipped and the rest still works.
    if (KSControl* text = GetControl(kTextControl))
        text->SetControlText(m_accept ? "Are you sure you want to accept the enemy's offer to surrender?"
                                      : "Are you sure you want to surrender to the enemy?");
    if (KSControl* ok = GetControl(platform::IDOK))
        ok->SetControlText(m_accept ? "Accept Surrender" : "Surrender");
}

FGSurrenderDialog* FGSurrenderDialog::GetShown() { return shownSurrender; }

bool FGSurrenderDialog::Run()
{
    FGSurrenderDialog* const outer = shownSurrender;
    shownSurrender = this;
    const bool ok = DoModal();
    shownSurrender = outer;
    return ok;
}
