#include "ksui/frame/KSDialog.h"

#include "ksui/frame/KSWindowHook.h"

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"

KSDialogHost::KSDialogHost(KSDialog* dialog, std::uint32_t resourceId, platform::Window* parent, bool modeless)
    : dialog(dialog), hook(new KSWindowHook(this)), resourceId(resourceId), parent(parent), modeless(modeless)
{
    hook->SetDialogResourceID(resourceId);
    hook->SetDelegate(dialog);
}

KSDialogHost::~KSDialogHost()
{
    // the window goes without telling the dialog, which is being deleted
    dialog = nullptr;
    if (IsCreated())
        platform::DestroyWindow(*this);
    delete hook;
}

bool KSDialogHost::Create(std::uint32_t id, platform::Window* owner)
{
    resourceId = id;
    parent = owner;
    hook->SetDialogResourceID(id);
    return CreateFromTemplate(static_cast<std::int32_t>(id), owner);
}

int KSDialogHost::DoModal() { return Dialog::DoModal(static_cast<std::int32_t>(resourceId), parent); }

bool KSDialogHost::OnInitDialog()
{
    hook->ReplaceWin32Controls();
    if (dialog)
        dialog->OnInitDialog();
    // The keys go to a modal dialog while it runs, its Escape among them.
    if (!modeless)
        platform::SetFocus(this);
    return true;
}

void KSDialogHost::OnOK()
{
    bool keepOpen = false;
    if (dialog)
        dialog->OnOK(keepOpen);
    if (keepOpen)
        return;
    if (modeless)
        platform::DestroyWindow(*this);
    else
        Dialog::OnOK();
}

void KSDialogHost::OnCancel()
{
    bool keepOpen = false;
    if (dialog)
        dialog->OnCancel(keepOpen);
    if (keepOpen)
        return;
    if (modeless)
        platform::DestroyWindow(*this);
    else
        Dialog::OnCancel();
}

void KSDialogHost::PostNcDestroy()
{
    if (dialog)
        dialog->AfterDestroyed();
}

bool KSDialogHost::PreTranslateMessage(const platform::Message& message)
{
    // Escape cancels a modal dialog, as the close box does, wherever the focus is.
    if (!modeless && message.message == platform::msg::KeyDown && message.wParam == platform::vk::Escape) {
        OnCancel();
        return true;
    }
    if (message.message == platform::msg::KeyDown || message.message == platform::msg::Char) {
        platform::LResult result = 0;
        hook->HookWndMsg(message.message, message.wParam, message.lParam, &result);
        return false;
    }
    return Dialog::PreTranslateMessage(message);
}

platform::LResult KSDialogHost::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::KeyDown || message == platform::msg::Char)
        return 0;
    if (message == platform::msg::GetDlgCode)
        return platform::DLGC_WANTALLKEYS;
    platform::LResult result = 0;
    if (hook->HookWndMsg(message, wParam, lParam, &result))
        return result;
    return Dialog::WindowProc(message, wParam, lParam);
}

KSDialog::KSDialog(std::uint32_t resourceId, platform::Window* parent)
    : host(new KSDialogHost(this, resourceId, parent, false))
{
}

KSDialog::KSDialog() = default;

KSDialog::~KSDialog()
{
    delete host;
    host = nullptr;
}

bool KSDialog::DoModal()
{
    if (!host || host->IsModeless())
        return false;
    return host->DoModal() == platform::IDOK;
}

bool KSDialog::Create(std::uint32_t resourceId, platform::Window* parent)
{
    delete host;
    host = new KSDialogHost(this, resourceId, parent, true);
    if (!host->Create(resourceId, parent)) {
        delete host;
        host = nullptr;
        return false;
    }
    return true;
}

void KSDialog::CloseOK()
{
    if (host)
        platform::SendMessage(host->Handle(), platform::msg::Command, platform::IDOK, 0);
}

void KSDialog::CloseCancel()
{
    if (host)
        platform::SendMessage(host->Handle(), platform::msg::Command, platform::IDCANCEL, 0);
}

void KSDialog::ReceiveNotification(int code, KSControl* sender)
{
    if (code == kKSNotify_ButtonTriggered && sender &&
        (sender->GetControlID() == platform::IDOK || sender->GetControlID() == platform::IDCANCEL)) {
        if (host)
            platform::SendMessage(host->Handle(), platform::msg::Command, sender->GetControlID(), 0);
        return;
    }
    if (code == kKSNotify_TextEnter) {
        if (host)
            host->OnOK();
        return;
    }
    KSWindow::ReceiveNotification(code, sender);
}

void KSDialog::OnOK(bool&) {}

void KSDialog::OnCancel(bool&) {}

void KSDialog::OnInitDialog() {}

void KSDialog::AfterDestroyed() {}
