/*
 * Shows alert, warning, information and save-question texts as modal message boxes. Each class
 * enters itself in the table of alert implementations when constructed and leaves it when
 * destroyed, so an object must live as long as its kind of box is wanted. All four go through Box,
 * which blocks until the box is closed and returns the id of the button; only Win32AskSave uses
 * that id.
 */
#include "foundation/base/Win32Alerts.h"

#include "foundation/base/ZRApplication.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

const char* const kAlertCaption = "Halberd";

namespace {

// A box shown before the main window exists has no owner. The owner takes no
// input while its box is up.
int Box(const std::string& text, std::uint32_t flags)
{
    platform::Window* main = ZRApplication::GetMainWindow();
    const platform::WindowHandle owner = main ? main->Handle() : 0;
    // An owner that is already disabled, say by the working window or by an outer box, is left so;
    // enabling it afterwards would let input through too early.
    const bool disable = owner && platform::IsWindowEnabled(owner);
    if (disable)
        platform::EnableWindow(owner, false);
    int result = platform::ShowMessageBox({text, kAlertCaption, flags, owner != 0});
    if (disable)
        platform::EnableWindow(owner, true);
    return result;
}

// asynchronous, and not at all while the device is busy with another sound
void PlayAlias(const char* alias)
{
    platform::PlaySystemSound(alias, platform::SND_ALIAS | platform::SND_ASYNC | platform::SND_NOSTOP);
}

} // namespace

Win32Alert::Win32Alert() { RegisterAlertImp(ZRAlertKind::Alert, this); }
Win32Alert::~Win32Alert() { UnregisterAlertImp(ZRAlertKind::Alert, this); }
void Win32Alert::Show(const std::string& text) { Box(text, platform::MB_OK | platform::MB_ICONERROR); }

Win32Warning::Win32Warning() { RegisterAlertImp(ZRAlertKind::Warning, this); }
Win32Warning::~Win32Warning() { UnregisterAlertImp(ZRAlertKind::Warning, this); }
void Win32Warning::Show(const std::string& text)
{
    // The sound has to start first, because Box does not return until the user has closed the box.
    PlayAlias("SystemExclamation");
    Box(text, platform::MB_OK | platform::MB_ICONWARNING);
}

Win32Info::Win32Info() { RegisterAlertImp(ZRAlertKind::Info, this); }
Win32Info::~Win32Info() { UnregisterAlertImp(ZRAlertKind::Info, this); }
void Win32Info::Show(const std::string& text)
{
    PlayAlias("SystemAsterisk");
    Box(text, platform::MB_OK | platform::MB_ICONINFORMATION);
}

Win32AskSave::Win32AskSave() { RegisterAlertImp(ZRAlertKind::AskSave, this); }
Win32AskSave::~Win32AskSave() { UnregisterAlertImp(ZRAlertKind::AskSave, this); }
void Win32AskSave::Ask(const std::string& text, int* answer)
{
    int result = Box(text, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    // The question is shown even when answer is null; only the result is dropped.
    if (!answer)
        return;
    switch (result) {
    case platform::IDYES: *answer = kAskSaveYes; break;
    case platform::IDNO: *answer = kAskSaveNo; break;
    case platform::IDCANCEL: *answer = kAskSaveCancel; break;
    default: break;
    }
}
