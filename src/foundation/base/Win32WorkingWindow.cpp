#include "foundation/base/Win32WorkingWindow.h"

#include "foundation/base/ZRApplication.h"
#include "platform/dialog_window.h"
#include "platform/message.h"

namespace {

// Enter and Escape send OK and Cancel to a dialog; here they do nothing.
class WorkingDialog : public platform::TemplateDialogWindow {
public:
    using TemplateDialogWindow::TemplateDialogWindow;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message == platform::msg::KeyDown && (wParam == platform::vk::Return || wParam == platform::vk::Escape))
            return 0;
        if (message == platform::msg::Close)
            return 0;
        return TemplateDialogWindow::WindowProc(message, wParam, lParam);
    }
};

platform::WindowHandle MainWindowHandle()
{
    platform::Window* main = ZRApplication::GetMainWindow();
    return main ? main->Handle() : 0;
}

} // namespace

Win32WorkingWindow::Win32WorkingWindow() { Register(this); }

Win32WorkingWindow::~Win32WorkingWindow()
{
    if (dialog)
        Hide();
}

void Win32WorkingWindow::CreateIfNeeded()
{
    if (dialog)
        return;
    const platform::DialogTemplate* t = platform::FindDialogTemplate(kDialogId);
    if (!t)
        return;
    dialog = std::make_unique<WorkingDialog>(*t);
    dialog->Show();
}

void Win32WorkingWindow::Show()
{
    disabledOwner = MainWindowHandle();
    if (disabledOwner)
        platform::EnableWindow(disabledOwner, false);
    CreateIfNeeded();
    if (dialog)
        dialog->Repaint();
}

void Win32WorkingWindow::Hide()
{
    if (platform::WindowHandle main = MainWindowHandle())
        platform::EnableWindow(main, true);
    if (disabledOwner)
        platform::EnableWindow(disabledOwner, true);
    disabledOwner = 0;
    dialog.reset();
}

void Win32WorkingWindow::SetTitleAndText(const std::string& title, const std::string& text)
{
    CreateIfNeeded();
    if (!dialog)
        return;
    dialog->SetText(title);
    dialog->Dialog().SetCaption(title);
    dialog->Dialog().SetItemText(kTextControl, text);
    dialog->Repaint();
}

void Win32WorkingWindow::SetStatus(const std::string& text)
{
    CreateIfNeeded();
    if (!dialog)
        return;
    dialog->Dialog().SetItemText(kStatusControl, text);
    dialog->Dialog().ShowItem(kStatusControl, true);
    dialog->Repaint();
}
