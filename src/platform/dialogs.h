#pragma once
// Dialogs from templates (static texts and push buttons) and message boxes.
// What is shown can be answered by a prompter (a scripted one in tests); with
// no prompter and no display, a box prints its caption and text to standard
// error and takes its default answer.
#include "platform/geom.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DeviceContext;

enum MessageBoxFlags : std::uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct MessageBoxRequest {
    std::string text;    // Windows-1252
    std::string caption; // Windows-1252
    std::uint32_t flags = MB_OK;
    bool hasOwner = false;
    friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

struct BoxButton {
    int id;
    const char* label;
};
// The buttons of a box type, left to right.
std::vector<BoxButton> MessageBoxButtons(std::uint32_t flags);
// The result of the default button (Enter), and of Escape (or 0 when the box has no way out).
int MessageBoxDefaultResult(std::uint32_t flags);
int MessageBoxEscapeResult(std::uint32_t flags);

// The flags of a file dialog.
enum FileDialogFlags : std::uint32_t {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_NOREADONLYRETURN = 0x8000,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_ENABLESIZING = 0x800000,
};

// A file to open or to save, asked of the user.
struct FileDialogRequest {
    bool save = false;
    std::string title;            // Windows-1252
    std::string defaultExtension; // with its full stop; added to a chosen name without one
    std::string fileName;         // proposed
    // "Name (*.ext)|*.ext|...||" pairs of description and pattern
    std::string filter;
    std::string initialFolder;
    std::uint32_t flags = 0;
    bool hasOwner = false;
    // Folders only, from the initial folder: Enter with nothing chosen takes the folder shown.
    bool chooseFolder = false;
    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// A colour asked of the user: the colour the dialog starts on (the chosen one
// when it is confirmed) and the table of custom colours it offers, which the
// user may change in the dialog.
constexpr int kCustomColourCount = 16;
struct ColourDialogRequest {
    Color colour = 0;
    Color* customColours = nullptr; // kCustomColourCount of them, or none
    bool hasOwner = false;
};

// Answers message boxes, file and colour dialogs instead of the user.
// A folder asked of the user: the dialog's title and the folder it starts in.
struct FolderDialogRequest {
    std::string title; // Windows-1252
    std::string initialFolder;
    bool hasOwner = false;
    friend bool operator==(const FolderDialogRequest&, const FolderDialogRequest&) = default;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // True with the chosen folder; false for a cancelled dialog.
    virtual bool FolderDialog(const FolderDialogRequest&, std::string&) { return false; }
    // True with the chosen path; false for a cancelled dialog.
    virtual bool FileDialog(const FileDialogRequest&, std::string&) { return false; }
    // True with the request's colour set to the one chosen; false for a cancelled dialog.
    virtual bool ColourDialog(ColourDialogRequest&) { return false; }
};

// Records every box and answers from a script; with the script used up it takes
// the box's default answer.
class ScriptedPrompter : public Prompter {
public:
    void Answer(int result) { answers.push_back(result); }
    int MessageBox(const MessageBoxRequest& request) override;
    const std::vector<MessageBoxRequest>& Shown() const { return shown; }
    void Clear()
    {
        shown.clear();
        fileDialogs.clear();
        colourDialogs.clear();
    }

    // The next file dialog is answered with the path (empty: cancelled); with
    // no answer left it is cancelled.
    void AnswerFile(const std::string& path) { fileAnswers.push_back(path); }
    bool FileDialog(const FileDialogRequest& request, std::string& path) override;
    const std::vector<FileDialogRequest>& FileDialogsShown() const { return fileDialogs; }
    // The current directory while each file dialog was shown.
    const std::vector<std::string>& FileDialogFolders() const { return fileDialogFolders; }

    // The next folder dialog is answered with the folder (empty: cancelled);
    // with no answer left it is cancelled.
    void AnswerFolder(const std::string& folder) { folderAnswers.push_back(folder); }
    bool FolderDialog(const FolderDialogRequest& request, std::string& folder) override;
    const std::vector<FolderDialogRequest>& FolderDialogsShown() const { return folderDialogs; }

    // The next colour dialog chooses the colour, first putting it into a slot
    // of the custom colours when one is given, as the user would; with no answer
    // left it is cancelled.
    void AnswerColour(Color colour, int customSlot = -1) { colourAnswers.push_back(ColourAnswer{colour, customSlot}); }
    void CancelColour() { colourAnswers.push_back(std::nullopt); }
    bool ColourDialog(ColourDialogRequest& request) override;
    // What each colour dialog started on: its colour and its custom colours.
    struct ColourDialogShown {
        Color start = 0;
        std::optional<std::array<Color, kCustomColourCount>> custom;
        bool hasOwner = false;
    };
    const std::vector<ColourDialogShown>& ColourDialogsShown() const { return colourDialogs; }

private:
    struct ColourAnswer {
        Color colour;
        int customSlot;
    };
    std::deque<std::optional<ColourAnswer>> colourAnswers;
    std::vector<ColourDialogShown> colourDialogs;
    std::deque<int> answers;
    std::vector<MessageBoxRequest> shown;
    std::deque<std::string> fileAnswers;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<std::string> fileDialogFolders;
    std::deque<std::string> folderAnswers;
    std::vector<FolderDialogRequest> folderDialogs;
};

// Installs a prompter (not owned; null removes it) and answers the one installed before.
Prompter* SetPrompter(Prompter* prompter);
Prompter* GetPrompter();

// The interactive box of a display back end; installed by the back end that can show one.
using MessageBoxRunner = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxRunner(MessageBoxRunner runner);

// Shows a message box and answers the button that closed it.
int ShowMessageBox(const MessageBoxRequest& request);

// The interactive folder dialog of a display back end; without a prompter or
// a runner the dialog counts as cancelled.
using FolderDialogRunner = std::function<bool(const FolderDialogRequest&, std::string&)>;
void SetFolderDialogRunner(FolderDialogRunner runner);
bool ShowFolderDialog(const FolderDialogRequest& request, std::string& folder);

// The interactive file dialog of a display back end.
using FileDialogRunner = std::function<bool(const FileDialogRequest&, std::string&)>;
void SetFileDialogRunner(FileDialogRunner runner);

// Shows a file dialog: true with the chosen full path, the default extension
// added to a saved name that has none. With no prompter and no display the
// dialog is cancelled, with a line on standard error.
bool ShowFileDialog(const FileDialogRequest& request, std::string& path);

// The interactive colour dialog of a display back end.
using ColourDialogRunner = std::function<bool(ColourDialogRequest&)>;
void SetColourDialogRunner(ColourDialogRunner runner);

// Shows a colour dialog: true with the request's colour set to the chosen one,
// its custom colours as the user left them. With no prompter and no display the
// dialog is cancelled, with a line on standard error.
bool ShowColourDialog(ColourDialogRequest& request);

// ---- drawing ----

// The look of a popup window with a caption: border, caption bar and client area.
constexpr std::int32_t kFrameBorder = 3;
constexpr std::int32_t kCaptionHeight = 18;
Size FrameSizeForClient(Size client);
// Draws frame and caption over the whole image and answers the client rectangle.
// With a small icon, the icon opens the caption bar and the caption follows it.
Rect DrawPopupFrame(DeviceContext& dc, Size windowSize, const std::string& caption, IconHandle smallIcon = 0);
// Where DrawPopupFrame draws the caption's icon, in window coordinates.
Rect CaptionIconRect();
// A disabled button's label is drawn greyed.
void DrawPushButton(DeviceContext& dc, const Rect& r, const std::string& label, bool isDefault, bool pressed,
                    const LogFont& font, bool disabled = false);
// The icon's picture where its mask lets it show, with its top-left corner at the point.
void DrawIcon(DeviceContext& dc, Point topLeft, IconHandle icon);
void DrawMessageBoxIcon(DeviceContext& dc, Point topLeft, std::uint32_t iconFlags);

LogFont DialogFont(const std::string& faceName, std::int32_t pointSize);

struct MessageBoxLayout {
    Size client;
    Rect icon; // empty without an icon
    Rect text;
    std::vector<std::pair<BoxButton, Rect>> buttons;
};
MessageBoxLayout LayoutMessageBox(const MessageBoxRequest& request, TextEngine& engine);
// The whole box (frame included) with its top-left corner at the dc origin;
// `pressed` is the id of a button held down (0: none).
void PaintMessageBox(DeviceContext& dc, const MessageBoxRequest& request, const MessageBoxLayout& layout, int pressed);
// The whole box as it appears on screen.
Image RenderMessageBox(const MessageBoxRequest& request);

// One control of a dialog built from a template.
struct DialogControl {
    DialogItemTemplate item;
    Rect rect; // pixels, client coordinates
    std::string text;
    bool visible = true;
    bool enabled = true; // WS_DISABLED clears it
    bool checked = false; // radio buttons and check boxes
    // The text's colour as the parent chose it for static text, check boxes,
    // radio buttons and group boxes; unset: the usual.
    std::optional<Color> textColor;
    std::vector<std::string> listStrings; // a combo box's list, in order
    // A multi-line edit's text by lines: where each line starts in `text`, and
    // the first line shown.
    std::vector<std::size_t> lineStarts;
    std::size_t firstLine = 0;
};

// An "EDIT" control with ES_MULTILINE.
bool IsMultiLineEdit(const DialogControl& control);
// The width of a vertical scroll bar.
constexpr std::int32_t kScrollBarWidth = 16;
// The parts of a vertical scroll bar.
enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// Draws one control as a template dialog shows it, in the dc's coordinates
// of c.rect, with the dc's font set to `font`; `pressed` for a push button held down.
void PaintDialogControl(DeviceContext& dc, const DialogControl& c, const LogFont& font, bool pressed);

// A dialog built from a template: its controls in pixels, their texts and
// visibility. Windows of a display back end paint it with Paint.
class TemplateDialog {
public:
    using Control = DialogControl;

    explicit TemplateDialog(const DialogTemplate& t);

    const std::string& GetCaption() const { return caption; }
    void SetCaption(const std::string& text) { caption = text; }
    Size ClientSize() const { return client; }
    Size WindowSize() const { return FrameSizeForClient(client); }

    bool SetItemText(std::int32_t id, const std::string& text);
    bool GetItemText(std::int32_t id, std::string& text) const;
    // Adds to a control's text. A multi-line edit then shows its end; only the
    // new text is split into lines and only the lines in view are drawn, so a
    // log of any length grows at the cost of what is added.
    bool AppendItemText(std::int32_t id, const std::string& text);
    // Multi-line edits: lines ("a\r\nb" is two, "a\r\n" too, the second empty),
    // the first line shown, how many lines the control shows, and scrolling by
    // lines (within the text; false when the view did not move).
    std::size_t GetItemLineCount(std::int32_t id) const;
    std::size_t GetItemFirstLine(std::int32_t id) const;
    std::size_t GetItemVisibleLines(std::int32_t id) const;
    bool ScrollItem(std::int32_t id, std::int64_t lines);
    // Moves the view so that the scroll bar's thumb starts at the client y.
    bool DragItemThumb(std::int32_t id, std::int32_t thumbTop);
    // Where the thumb of the edit's scroll bar starts (client y; -1 when it has none).
    std::int32_t GetItemThumbTop(std::int32_t id) const;
    // The part of a multi-line edit's vertical scroll bar at a client point.
    ScrollPart ScrollBarPartAt(std::int32_t id, Point client) const;
    // The multi-line edit at a client point, or 0.
    std::int32_t EditAt(Point client) const;
    bool ShowItem(std::int32_t id, bool show);
    // A disabled control is drawn greyed and takes no clicks.
    bool EnableItem(std::int32_t id, bool enable);
    bool IsItemEnabled(std::int32_t id) const;
    bool CheckItem(std::int32_t id, bool check);
    bool IsItemChecked(std::int32_t id) const;
    // Checks the radio button and clears the other automatic radio buttons of
    // its group (from the control with WS_GROUP before it to the next one).
    bool CheckRadioButton(std::int32_t id);
    // A push button, or an enabled radio button or check box, that a click reaches.
    static bool IsClickable(const Control& control);
    const Control* FindControl(std::int32_t id) const;
    const std::vector<Control>& Controls() const { return controls; }
    const LogFont& Font() const { return font; }

    // Paints frame, caption and controls with the window's top-left corner at
    // the dc origin; `pressed` is the id of a push button held down (0: none).
    // A static with SS_ICON draws the icon its text names ("#128").
    void Paint(DeviceContext& dc, int pressed = 0, IconHandle captionIcon = 0) const;
    // The controls alone, in client coordinates.
    void PaintControls(DeviceContext& dc, int pressed = 0) const;
    Image Render() const;

private:
    std::string caption;
    Size client;
    LogFont font;
    std::vector<Control> controls;
};

} // namespace platform
