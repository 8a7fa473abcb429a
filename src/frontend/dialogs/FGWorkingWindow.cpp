#include "frontend/dialogs/FGWorkingWindow.h"

#include "foundation/base/ZRApplication.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSWindowHook.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {

// Main thread only; null while no dialog exists. A plain pointer, so that it is
// set before and still valid after the program-wide objects that use it.
FGWorkingWindowDialog* dialog = nullptr;

// The template's style is visible: the window shows as soon as it is made.
FGWorkingWindowDialog& Dialog()
{
    if (!dialog) {
        auto* made = new FGWorkingWindowDialog();
        dialog = made;
        if (!made->Create(FGWorkingWindow::kDialogId, ZRApplication::GetMainWindow())) {
            dialog = nullptr;
            delete made;
            static FGWorkingWindowDialog none;
            return none;
        }
    }
    return *dialog;
}

// The work it reports on holds the thread: the window is drawn and shown now.
void ShowNow(FGWorkingWindowDialog& d)
{
    if (d.GetHost() && d.GetHost()->IsCreated()) {
        // the caption too: the title may have changed
        if (KSWindowHook* hook = d.GetWindowHook())
            hook->InvalidateComplete();
        platform::UpdateWindow(*d.GetHost());
        platform::PresentSdlDesktop();
    }
}

} // namespace

void FGWorkingWindowDialog::OnInitDialog()
{
    EnableZoomAppearance(false);
    KSDialog::OnInitDialog();
}

void FGWorkingWindowDialog::AfterDestroyed()
{
    if (dialog == this)
        dialog = nullptr;
    delete this;
}

void FGWorkingWindowDialog::SetLine(std::uint32_t id, const std::string& text)
{
    if (KSControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

std::string FGWorkingWindowDialog::GetLine(std::uint32_t id)
{
    KSControl* control = GetControl(id);
    return control ? control->GetControlText() : std::string();
}

FGWorkingWindow::~FGWorkingWindow() { Hide(); }

FGWorkingWindowDialog* FGWorkingWindow::GetDialog() { return dialog; }

void FGWorkingWindow::Show() { ShowNow(Dialog()); }

void FGWorkingWindow::Hide()
{
    if (dialog)
        dialog->CloseOK();
}

void FGWorkingWindow::SetTitleAndText(const std::string& title, const std::string& text)
{
    FGWorkingWindowDialog& d = Dialog();
    d.SetControlText(title.c_str());
    d.SetLine(kTextControl, text);
    ShowNow(d);
}

void FGWorkingWindow::SetStatus(const std::string& text)
{
    FGWorkingWindowDialog& d = Dialog();
    d.SetLine(kStatusControl, text);
    ShowNow(d);
}
