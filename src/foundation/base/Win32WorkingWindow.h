#pragma once
// The platform's working window: a modeless dialog from template 1991 that is
// created on first need. The user cannot close it; it goes when the last
// working-window display ends.
#include "foundation/base/ZRWorkingWindow.h"

#include <memory>

namespace platform {
class TemplateDialogWindow;
}

class Win32WorkingWindow : public ZRWorkingWindow {
public:
    static constexpr int kDialogId = 1991;
    static constexpr int kTextControl = 1569;
    static constexpr int kStatusControl = 1570;

    // Registers itself as the program's working window.
    Win32WorkingWindow();
    ~Win32WorkingWindow() override;

    void Hide() override;
    void Show() override;
    void SetTitleAndText(const std::string& title, const std::string& text) override;
    void SetStatus(const std::string& text) override;

    // The dialog while it exists (tests look at what it shows).
    platform::TemplateDialogWindow* GetDialog() const { return dialog.get(); }

private:
    void CreateIfNeeded();

    std::unique_ptr<platform::TemplateDialogWindow> dialog;
    unsigned disabledOwner = 0;
};
