#pragma once
// Dialog windows: a message target that draws itself into an image and
// presents it on the chosen display (an SDL window of its own, or a headless
// snapshot). Message boxes run a modal loop on it; the working window is a
// modeless one built from a template.
#include "platform/dialogs.h"
#include "platform/window.h"

#include <memory>
#include <optional>

namespace platform {

enum class DialogDisplay {
    Console,  // no display: boxes print to standard error and take their default
    Headless, // windows are drawn into snapshots; input is injected
    Sdl,      // real windows through SDL video
};
// Sdl falls back to Console (answering false) when SDL video cannot start.
bool SetDialogDisplay(DialogDisplay display);
DialogDisplay GetDialogDisplay();
// What a program starts with: SDL when the environment names a display (or an
// SDL video driver) and SDL video starts, else the console. Answers the choice.
DialogDisplay ChooseDialogDisplay();

class DialogWindow : public Window {
public:
    DialogWindow(std::string className, std::string caption);
    ~DialogWindow() override;

    void Show();
    void Hide();
    bool IsVisible() const { return visible; }
    // Draws the window again and presents it at once.
    void Repaint();
    // What was presented last (the headless display's screen).
    const Image& Snapshot() const { return frame; }
    Size GetWindowSize() const { return size; }
    // The SDL window's id while it is on a real display, else 0.
    std::uint32_t NativeWindowId() const;

protected:
    virtual Size ComputeSize() = 0;
    virtual void Paint(DeviceContext& dc) = 0;

private:
    struct Native;
    bool visible = false;
    Size size;
    Image frame;
    std::unique_ptr<Native> native;
};

class MessageBoxWindow : public DialogWindow {
public:
    explicit MessageBoxWindow(const MessageBoxRequest& request);
    // Shows the box and runs its loop until a button closes it. A quit request
    // ends the loop too (with the Escape answer, else the default) and is posted again.
    int RunModal();
    const MessageBoxLayout& Layout() const { return layout; }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override;
    void Paint(DeviceContext& dc) override;

private:
    int ButtonAt(LParam position) const;
    void End(int id);

    MessageBoxRequest request;
    MessageBoxLayout layout;
    int pressed = 0;
    std::optional<int> result;
};

// The message box being run on the calling thread (innermost), or null.
MessageBoxWindow* GetActiveMessageBox();

// A dialog window from a template. Its push buttons, Enter (the default push
// button, else OK) and Escape (Cancel) send command messages to the dialog;
// the base's OnCommand ends a modal run with OK and Cancel.
class TemplateDialogWindow : public DialogWindow {
public:
    explicit TemplateDialogWindow(const DialogTemplate& t);
    TemplateDialog& Dialog() { return dialog; }

    // Shows the dialog and runs its loop until EndDialog; a quit request ends it
    // with IDCANCEL and is posted again.
    int DoModal();
    void EndDialog(int result);

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override { return dialog.WindowSize(); }
    void Paint(DeviceContext& dc) override { dialog.Paint(dc, pressed); }
    virtual void OnCommand(int id);

private:
    int ButtonAt(LParam position) const;
    int DefaultButton() const;

    TemplateDialog dialog;
    int pressed = 0;
    bool modal = false;
    std::optional<int> modalResult;
};

} // namespace platform
