#pragma once
// Dialog windows: a message target that draws itself into an image and
// presents it on the chosen display (an SDL window of its own, or a headless
// snapshot). Message boxes run a modal loop on it; the working window is a
// modeless one built from a template.
#include "platform/dialogs.h"
#include "platform/window.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

    // Shows the window, centred over the owner's window where there is one
    // (else on the screen), and presents it at once.
    void Show(const DialogWindow* owner = nullptr);
    void Hide();
    bool IsVisible() const { return visible; }
    // Draws the window again and presents it at once.
    void Repaint();
    // What was presented last (the headless display's screen).
    const Image& Snapshot() const { return frame; }
    Size GetWindowSize() const { return size; }
    // The SDL window's id while it is on a real display, else 0.
    std::uint32_t NativeWindowId() const;
    // Asks the display to minimise or restore the window (a real display only).
    void MinimiseNative(bool minimise);

    // A paint message (the display lost what it showed) presents the picture again.
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    virtual Size ComputeSize() = 0;
    virtual void Paint(DeviceContext& dc) = 0;

private:
    struct Native;
    void Present();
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

// An item of a window's system menu: its text ("&Close\tAlt+F4": a mnemonic,
// and after a tab what is shown on the right) and its system command; an
// empty text is a separator.
struct SystemMenuItem {
    std::string text;
    std::uint32_t command = 0;
    bool enabled = true;
};

// A dialog window from a template. Its push buttons, Enter (the default push
// button, else OK) and Escape (Cancel) send command messages to the dialog;
// the base's OnCommand ends a modal run with OK and Cancel. With WS_SYSMENU
// the frame has a system menu, opened by Alt+Space or a click on the caption's
// icon, whose choice is sent as a system command; Alt+F4 closes the dialog.
// A multi-line edit scrolls with its scroll bar and the mouse wheel.
class TemplateDialogWindow : public DialogWindow {
public:
    explicit TemplateDialogWindow(const DialogTemplate& t);
    ~TemplateDialogWindow() override;
    TemplateDialog& Dialog() { return dialog; }

    // Initialises the dialog (OnInitDialog, once) and shows it modeless,
    // centred over the owner and drawn at once. False when the
    // initialisation refused the dialog.
    bool Create(const DialogWindow* owner = nullptr);
    // Initialises the dialog, shows it and runs its loop until EndDialog; the
    // owner takes no input meanwhile. A quit request ends it with IDCANCEL and
    // is posted again.
    int DoModal(DialogWindow* owner = nullptr);
    void EndDialog(int result);
    bool IsModal() const { return modal; }

    // Before the dialog first shows.
    virtual bool OnInitDialog() { return true; }

    // The big (32 x 32) and the small (16 x 16) icon, as msg::SetIcon sets them;
    // the small one opens the caption bar.
    IconHandle GetIcon(bool big) const { return big ? bigIcon : smallIcon; }
    std::vector<SystemMenuItem>& SystemMenu() { return systemMenu; }
    bool IsSystemMenuOpen() const { return menuOpen; }
    // The menu's items in window coordinates, as it is drawn.
    std::vector<std::pair<SystemMenuItem, Rect>> SystemMenuLayout() const;
    // Minimised by its system menu: restored by the menu, the display, or a click.
    bool IsIconic() const { return minimised; }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override { return dialog.WindowSize(); }
    void Paint(DeviceContext& dc) override;
    virtual void OnCommand(int id);

private:
    int ButtonAt(LParam position) const;
    int DefaultButton() const;
    bool Initialise();
    void OpenSystemMenu();
    void CloseSystemMenu();
    void ChooseMenuItem(int index);
    int MenuItemAt(LParam position) const;
    void MoveMenuHighlight(int step);
    bool MenuInput(std::uint32_t message, WParam wParam, LParam lParam);
    bool ScrollInput(std::uint32_t message, WParam wParam, LParam lParam);

    TemplateDialog dialog;
    int pressed = 0;
    bool modal = false;
    bool initialised = false;
    std::optional<int> modalResult;
    IconHandle bigIcon = 0;
    IconHandle smallIcon = 0;
    std::vector<SystemMenuItem> systemMenu;
    bool menuOpen = false;
    int menuHighlight = -1;
    bool minimised = false;
    Point pointer;          // client coordinates of the last mouse move
    std::int32_t dragEdit = 0; // the edit whose thumb is dragged
    std::int32_t dragOffset = 0;
};

// The template dialog run modally on the calling thread (innermost), or null.
TemplateDialogWindow* GetActiveModalDialog();

} // namespace platform
