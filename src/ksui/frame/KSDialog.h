#pragma once
// A window control in a dialog built from a template, run modally or
// modelessly. The host passes every message to the window hook first and sends
// keys straight to it, so the dialog manager's own key handling never runs.
#include "ksui/frame/KSWindow.h"

#include "platform/dialog_host.h"

#include <cstdint>

class KSWindowHook;
class KSDialog;

class KSDialogHost : public platform::Dialog {
public:
    KSDialogHost(KSDialog* dialog, std::uint32_t resourceId, platform::Window* parent, bool modeless);
    ~KSDialogHost() override;

    bool Create(std::uint32_t resourceId, platform::Window* parent);
    int DoModal();
    KSWindowHook* GetHook() const { return hook; }
    bool IsModeless() const { return modeless; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    bool PreTranslateMessage(const platform::Message& message) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    KSDialog* dialog;
    KSWindowHook* hook;
    std::uint32_t resourceId;
    platform::Window* parent;
    bool modeless;
};

class KSDialog : public KSWindow {
public:
    KSDialog(std::uint32_t resourceId, platform::Window* parent);
    // No host: for Create.
    KSDialog();
    ~KSDialog() override;

    // True when it ended with OK; false for a dialog default-constructed.
    bool DoModal();
    // A modeless dialog under the parent.
    bool Create(std::uint32_t resourceId, platform::Window* parent);
    // As a click on the OK or Cancel button.
    void CloseOK();
    void CloseCancel();
    KSDialogHost* GetHost() const { return host; }

    void ReceiveNotification(int code, KSControl* sender) override;

    // Setting keepOpen keeps the dialog open.
    virtual void OnOK(bool& keepOpen);
    virtual void OnCancel(bool& keepOpen);
    // Once the window exists and its controls are replaced.
    virtual void OnInitDialog();
    // After the window is destroyed; a modeless dialog may delete itself here.
    virtual void AfterDestroyed();

private:
    KSDialogHost* host = nullptr;
};
