#include "frontend/FGWorkingWindow.h"

#include "platform/dialog_window.h"

namespace {

class FGWorkingWindowDialog : public platform::TemplateDialogWindow {
public:
    using TemplateDialogWindow::TemplateDialogWindow;

protected:
    // Enter and Escape must not take the window away under the work it reports on.
    void OnCommand(int id) override
    {
        if (id == platform::IDOK || id == platform::IDCANCEL)
            return;
        TemplateDialogWindow::OnCommand(id);
    }
};

// Main thread only; null while no dialog exists. A plain pointer, so that it is
// set before and still valid after the program-wide objects that use it.
FGWorkingWindowDialog* dialog = nullptr;

platform::ResourceModule MakeFrontEndResources()
{
    using namespace platform::styles;
    platform::ResourceModule m;
    m.name = "frontend";
    platform::DialogTemplate working;
    working.id = FGWorkingWindow::kDialogId;
    working.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT;
    working.exStyle = WS_EX_TOOLWINDOW;
    working.caption = "Halberd";
    working.box = {0, 0, 174, 42};
    working.fontName = "Microsoft Sans Serif";
    working.pointSize = 8;
    working.items.push_back({"STATIC", "Please wait", FGWorkingWindow::kTextControl, WS_CHILD | WS_VISIBLE | SS_CENTER,
                             0, {1, 3, 1 + 165, 3 + 17}});
    working.items.push_back({"STATIC", "Working...", FGWorkingWindow::kStatusControl, WS_CHILD | SS_CENTER | SS_SUNKEN,
                             0, {4, 24, 4 + 165, 24 + 14}});
    m.dialogs.emplace(working.id, working);
    return m;
}

// The template's style is visible: the window shows as soon as it is made.
FGWorkingWindowDialog& Dialog()
{
    if (!dialog) {
        dialog = new FGWorkingWindowDialog(FrontEndResources().dialogs.at(FGWorkingWindow::kDialogId));
        dialog->Show();
    }
    return *dialog;
}

} // namespace

const platform::ResourceModule& FrontEndResources()
{
    static const platform::ResourceModule module = MakeFrontEndResources();
    return module;
}

FGWorkingWindow::~FGWorkingWindow() { Hide(); }

platform::TemplateDialogWindow* FGWorkingWindow::GetDialog() { return dialog; }

void FGWorkingWindow::Show() { Dialog(); }

void FGWorkingWindow::Hide()
{
    if (!dialog)
        return;
    dialog->Hide();
    delete dialog;
    dialog = nullptr;
}

void FGWorkingWindow::SetTitleAndText(const std::string& title, const std::string& text)
{
    FGWorkingWindowDialog& d = Dialog();
    d.SetText(title);
    d.Dialog().SetCaption(title);
    d.Dialog().SetItemText(kTextControl, text);
    d.Repaint();
}

void FGWorkingWindow::SetStatus(const std::string& text)
{
    FGWorkingWindowDialog& d = Dialog();
    d.Dialog().SetItemText(kStatusControl, text);
    d.Repaint();
}
