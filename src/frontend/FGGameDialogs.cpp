/*
 * Runs the modal dialog that asks what to do with the current game and turns the pressed button
 * into a choice. A button command stores the choice and closes the dialog as accepted, and Run
 * hands it back; a dialog that ends in another way counts as a return to the game.
 */
#include "frontend/FGGameDialogs.h"

#include "frontend/FGWorkingWindow.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/resources.h"

namespace {
// Main thread only.
FGEndGameConfirmationDialog* shownConfirmation = nullptr;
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
        const int choice = id == kLeaveButton  ? kLeaveGame
                           : id == kQuitButton ? kQuit
                           : id == kLoadButton ? kLoadGame
                           : id == kSaveButton ? kSaveGame
                                               : -1;
        if (choice >= 0) {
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
    // The previous pointer is put back afterwards, so a dialog run inside another leaves GetShown
    // pointing at the outer one, or at null.
    FGEndGameConfirmationDialog* const outer = shownConfirmation;
    shownConfirmation = this;
    const bool ok = DoModal();
    shownConfirmation = outer;
    return ok ? m_choice : kReturnToGame;
}
