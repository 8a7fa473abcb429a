#pragma once
// Dialogs built from templates whose controls are real child windows of the
// classes the templates name ("Static", "Button", "Edit", "ListBox",
// "ComboBox", "ScrollBar", "SysTabControl32", "msctls_trackbar32",
// "SysListView32"), run modally (with the modal idle hook) or modelessly.
#include "platform/desktop.h"
#include "platform/message.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

constexpr LResult DLGC_WANTALLKEYS = 0x0004;
constexpr LResult DLGC_BUTTON = 0x2000;

// A control of a dialog: a child window that keeps its class's data (a combo box's list).
class DialogItemWindow : public Window {
public:
    explicit DialogItemWindow(const std::string& className);
    std::vector<std::string> listStrings;
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
    // A control that deletes itself once its window is gone: whoever made it
    // lets go of it when its creation has succeeded.
    virtual bool DeletesItself() const { return false; }
    // The control object takes up its window: after the window is made (and,
    // in a dialog, given its font) and before the dialog's initialisation.
    virtual void PreSubclassWindow() {}
    // Draws the whole control; called between BeginPaint and EndPaint by a
    // control whose PaintsItself answers true.
    virtual void Paint(DeviceContext& dc) { (void)dc; }
    // A control that fills its window in Paint, so its background is never erased.
    virtual bool PaintsItself() const { return false; }
};

// Makes a control's window outside a template as a dialog makes its items:
// the window, then PreSubclassWindow. False when the window was refused.
bool CreateControlWindow(DialogItemWindow& control, std::uint32_t exStyle, const std::string& text,
                         std::uint32_t style, const Rect& rect, Window* parent, int id);

class Dialog;

// One pass of a dialog's data exchange: loading the controls from the
// dialog's values, or saving the controls into them.
struct DataExchange {
    Dialog& dialog;
    bool saveAndValidate = false;
    // Set by an exchange that could not read its control (it told the user).
    bool failed = false;
    // The control of that id, or null.
    Window* GetControl(int id) const;
};

// The window class names as the system knows them: "STATIC" is "Static".
std::string CanonicalClassName(const std::string& templateClass);

// Window classes of the program's own controls: a template's control of a
// registered class is made by the class's factory. False when the name is
// registered already (the first registration stays).
using WindowClassFactory = std::function<std::unique_ptr<DialogItemWindow>()>;
bool RegisterWindowClass(const std::string& className, WindowClassFactory factory);
bool IsWindowClassRegistered(const std::string& className);
// A window of the class, not yet created: the registered class's, or a plain
// control. The style tells a vertical scroll bar (SBS_VERT) from a horizontal one.
std::unique_ptr<DialogItemWindow> MakeClassWindow(const std::string& className, std::uint32_t style = 0);

// Centres a top-level window over its owner's top-level window (the screen
// when there is none, or it is minimised or hidden), within the screen.
void CentreWindow(Window& window, const Window* owner);

class Dialog : public Window {
public:
    Dialog();
    ~Dialog() override;

    // Builds the dialog window hidden from the template, under the parent (the
    // owner of a top-level dialog): its font (WM_SETFONT), its controls, then
    // WM_INITDIALOG; shows it when the template has WS_VISIBLE. False when there
    // is no such template or the window was refused.
    bool CreateFromTemplate(std::int32_t templateId, Window* parent);
    // Creates, shows and runs the dialog until EndDialog, with the owner disabled;
    // answers the result (-1 when it could not be created). A quit request ends it
    // with IDCANCEL and is posted again.
    int DoModal(std::int32_t templateId, Window* parent);
    void EndDialog(int result);
    bool IsModal() const { return modal; }
    std::int32_t TemplateId() const { return templateId; }

    // The object that stands for the template's control of that id: the dialog
    // makes that window instead of one of the control's class, and does not
    // own it. Before the dialog is created.
    void AttachItem(std::int32_t id, DialogItemWindow& control);

    // The controls loaded from the dialog's values or saved into them, through
    // DoDataExchange; false when an exchange failed.
    bool UpdateData(bool saveAndValidate);
    virtual void DoDataExchange(DataExchange& exchange);

    // The template's controls and the dialog's own commands.
    virtual bool OnInitDialog();
    // End a modal run with IDOK or IDCANCEL; destroy a modeless dialog.
    virtual void OnOK();
    virtual void OnCancel();
    // True when the message was handled here and must not be dispatched.
    virtual bool PreTranslateMessage(const Message& message);
    // After the window is gone; nothing here.
    virtual void PostNcDestroy();

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    std::vector<std::unique_ptr<DialogItemWindow>> items;
    std::map<std::int32_t, DialogItemWindow*> attached;
    std::int32_t templateId = 0;
    bool modal = false;
    std::optional<int> result;
};

// Offers the message to the dialog whose window it is for (or lies in); true when translated.
bool PreTranslateDialogMessage(const Message& message);
// One message through the dialogs' pre-translation and dispatch; false when none waits.
bool PumpOneMessage();

} // namespace platform
