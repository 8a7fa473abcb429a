/*
 * Shows a progress dialog during long work. Show disables the main window and creates the dialog;
 * Hide enables the window again and destroys the dialog. The text methods also create the dialog
 * on demand but disable nothing, so one called after Hide brings it back with the main window
 * still enabled. Without the dialog template the text methods do nothing.
 */
#include "foundation/base/Win32WorkingWindow.h"

#include "foundation/base/ZRApplication.h"
#include "platform/dialog_window.h"
#include "platform/message.h"

namespace {

// OK and Cancel (Enter and Escape) do nothing, so the user cannot close it.
class WorkingDialog : public platform::TemplateDialogWindow {
public:
    using TemplateDialogWindow::TemplateDialogWindow;

protected:
    void OnCommand(int id) override
    {
        if (id == platform::IDOK || id == platform::IDCANCEL)
            return;
        TemplateDialogWindow::OnCommand(id);
    }
};

platform::WindowHandle MainWindowHandle()
{
    platform::Window* main = ZRApplication::GetMainWindow();
    return main ? main->Handle() : 0;
}

} // namespace

Win32WorkingWindow::Win32WorkingWindow() { Register(this); }

// Has to be defined here: the header only declares the dialog's class, and deleting it through the
// unique_ptr needs the full definition.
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
    // The handle is kept because the application's main window may be a different one by the time
    // Hide runs; Hide enables both.
    disabledOwner = MainWindowHandle();
    if (disabledOwner)
        platform::EnableWindow(disabledOwner, false);
    CreateIfNeeded();
    if (dialog)
        dialog->Repaint();
}

void Win32WorkingWindow::Hide()
{
    // Done before the dialog goes, since Windows may otherwise activate another program's window.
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
