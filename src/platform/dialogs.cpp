/*
 * Decides what each message, file, folder and colour dialog answers, and lays out and draws
 * message boxes and template dialogs into a device context. A request goes first to the installed
 * prompter, then to the installed runner, and with neither it is reported on standard error and
 * gets a default or a refusal. Those handlers are shared by the whole process behind one mutex. A
 * message box is measured into a layout, which painting then follows without measuring again. A
 * template dialog keeps its controls in pixels with their current state; multi-line edits also
 * keep line offsets and a first visible line, from which scrolling, hit tests and painting are
 * worked out.
 */
#include "platform/dialogs.h"

#include "platform/dc.h"
#include "platform/system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// Guards the prompter and the four runners below. It is held only while one of them is read or
// replaced, not while a dialog runs.
std::mutex dialogMutex;
Prompter* currentPrompter = nullptr;
MessageBoxRunner currentRunner;
FileDialogRunner currentFileRunner;
FolderDialogRunner currentFolderRunner;
ColourDialogRunner currentColourRunner;

// Pixel measures for LayoutMessageBox; all of them are in client coordinates, so the frame and
// caption come on top.
const std::int32_t kMargin = 12;
const std::int32_t kIconSize = 32;
const std::int32_t kButtonWidth = 75;
const std::int32_t kButtonHeight = 23;
const std::int32_t kButtonGap = 6;
const std::int32_t kMaxTextWidth = 420;

} // namespace

// The order matters twice: the buttons are placed from left to right in it, and
// MessageBoxDefaultResult counts the default button in it. An unlisted type gets a single OK, so
// the list is never empty.
std::vector<BoxButton> MessageBoxButtons(std::uint32_t flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int MessageBoxDefaultResult(std::uint32_t flags)
{
    std::vector<BoxButton> buttons = MessageBoxButtons(flags);
    // The default-button bits hold a zero-based index once shifted: 0x100 gives 1, the second
    // button.
    std::size_t index = (flags & MB_DEFMASK) >> 8;
    // An index past the last button falls back to the first: a Yes/No box that asks for its third
    // button (index 2 of 2) defaults to Yes.
    if (index >= buttons.size())
        index = 0;
    return buttons[index].id;
}

// Cancel wins where the box has it, and a lone button also answers Escape.
int MessageBoxEscapeResult(std::uint32_t flags)
{
    std::vector<BoxButton> buttons = MessageBoxButtons(flags);
    for (const BoxButton& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    if (buttons.size() == 1)
        return buttons[0].id;
    // Yes/No and Abort/Retry/Ignore have no button that Escape could stand for; 0 is no button's
    // id, so callers can tell that there is no answer.
    return 0;
}

int ScriptedPrompter::MessageBox(const MessageBoxRequest& request)
{
    // Recorded before the answer is looked up, so a box that finds the queue empty is still
    // listed. Answers are used up in order and are not checked against the box's buttons.
    shown.push_back(request);
    if (answers.empty())
        return MessageBoxDefaultResult(request.flags);
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

// Hands back the previous prompter so that a caller can put it back later. Only the pointer is
// kept and nothing here deletes it, so the prompter must outlive its time as the current one.
Prompter* SetPrompter(Prompter* prompter)
{
    std::lock_guard<std::mutex> lock(dialogMutex);
    return std::exchange(currentPrompter, prompter);
}

Prompter* GetPrompter()
{
    std::lock_guard<std::mutex> lock(dialogMutex);
    return currentPrompter;
}

void SetMessageBoxRunner(MessageBoxRunner runner)
{
    std::lock_guard<std::mutex> lock(dialogMutex);
    currentRunner = std::move(runner);
}

// Tries the prompter, then the runner, then the console. The other Show functions follow the same
// order.
int ShowMessageBox(const MessageBoxRequest& request)
{
    Prompter* prompter;
    MessageBoxRunner runner;
    {
        // The handlers are copied under the lock and called after it is released. A modal run may
        // open another box or change a handler, and std::mutex is not recursive, so calling with
        // the lock held would deadlock.
        std::lock_guard<std::mutex> lock(dialogMutex);
        prompter = currentPrompter;
        runner = currentRunner;
    }
    if (prompter)
        return prompter->MessageBox(request);
    if (runner)
        return runner(request);
    // no display at all: a console run still tells the user what happened
    std::string caption = Windows1252ToUtf8(request.caption);
    std::string text = Windows1252ToUtf8(request.text);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    // Nobody can press a button here, so the caller gets the answer that Enter would have given.
    return MessageBoxDefaultResult(request.flags);
}

bool ScriptedPrompter::FileDialog(const FileDialogRequest& request, std::string& path)
{
    fileDialogs.push_back(request);
    // The current directory is kept with each request because ShowFileDialog resolves a relative
    // answer against it.
    fileDialogFolders.push_back(GetCurrentDirectory());
    if (fileAnswers.empty())
        return false;
    // An empty queue and an empty answer both play a cancel, but the empty answer is used up, so a
    // script can cancel one dialog and answer the next.
    path = fileAnswers.front();
    fileAnswers.pop_front();
    return !path.empty();
}

bool ScriptedPrompter::ColourDialog(ColourDialogRequest& request)
{
    // The record is taken before any answer is applied, so it shows the colours the caller passed
    // in, not the ones written back below.
    ColourDialogShown record{request.colour, std::nullopt, request.hasOwner};
    if (request.customColours) {
        record.custom.emplace();
        std::copy(request.customColours, request.customColours + kCustomColourCount, record.custom->begin());
    }
    colourDialogs.push_back(record);
    if (colourAnswers.empty())
        return false;
    // The queue holds optionals: an entry without a value is a scripted cancel and leaves the
    // request as it was.
    const std::optional<ColourAnswer> answer = colourAnswers.front();
    colourAnswers.pop_front();
    if (!answer)
        return false;
    // A slot outside 0 to kCustomColourCount - 1, or a request without custom colours, skips only
    // this store; the colour is still chosen.
    if (request.customColours && answer->customSlot >= 0 && answer->customSlot < kCustomColourCount)
        request.customColours[answer->customSlot] = answer->colour;
    request.colour = answer->colour;
    return true;
}

void SetColourDialogRunner(ColourDialogRunner runner)
{
    std::lock_guard<std::mutex> lock(dialogMutex);
    currentColourRunner = std::move(runner);
}

// The request carries the starting colour in and the chosen one out. Without a prompter or a
// runner it stays unchanged and the answer is false.
bool ShowColourDialog(ColourDialogRequest& request)
{
    Prompter* prompter;
    ColourDialogRunner runner;
    {
        std::lock_guard<std::mutex> lock(dialogMutex);
        prompter = currentPrompter;
        runner = currentColourRunner;
    }
    if (prompter)
        return prompter->ColourDialog(request);
    if (runner)
        return runner(request);
    std::fprintf(stderr, "Colour: no display to choose a colour on\n");
    std::fflush(stderr);
    return false;
}

bool ScriptedPrompter::FolderDialog(const FolderDialogRequest& request, std::string& folder)
{
    folderDialogs.push_back(request);
    if (folderAnswers.empty())
        return false;
    // As with files, an empty answer counts as a cancel, though the folder string has been
    // overwritten with it by then.
    folder = folderAnswers.front();
    folderAnswers.pop_front();
    return !folder.empty();
}

void SetFolderDialogRunner(FolderDialogRunner runner)
{
    std::lock_guard<std::mutex> lock(dialogMutex);
    currentFolderRunner = std::move(runner);
}

bool ShowFolderDialog(const FolderDialogRequest& request, std::string& folder)
{
    Prompter* prompter;
    FolderDialogRunner runner;
    {
        std::lock_guard<std::mutex> lock(dialogMutex);
        prompter = currentPrompter;
        runner = currentFolderRunner;
    }
    if (prompter)
        return prompter->FolderDialog(request, folder);
    if (runner)
        return runner(request, folder);
    std::fprintf(stderr, "%s: no display to choose a folder on\n", Windows1252ToUtf8(request.title).c_str());
    std::fflush(stderr);
    return false;
}

void SetFileDialogRunner(FileDialogRunner runner)
{
    std::lock_guard<std::mutex> lock(dialogMutex);
    currentFileRunner = std::move(runner);
}

// Adds to the chosen name what a caller relies on: a full path, and for saving an extension. The
// caller's path is written only on success.
bool ShowFileDialog(const FileDialogRequest& request, std::string& path)
{
    Prompter* prompter;
    FileDialogRunner runner;
    {
        std::lock_guard<std::mutex> lock(dialogMutex);
        prompter = currentPrompter;
        runner = currentFileRunner;
    }
    // A local string takes the answer, so a cancelled dialog cannot disturb the caller's path.
    std::string chosen;
    bool ok = false;
    if (prompter)
        ok = prompter->FileDialog(request, chosen);
    else if (runner)
        ok = runner(request, chosen);
    else {
        std::fprintf(stderr, "%s: no display to choose a file on\n", Windows1252ToUtf8(request.title).c_str());
        std::fflush(stderr);
    }
    if (!ok || chosen.empty())
        return false;
    // A name without a leading slash is put under the current directory: "a.txt" chosen in "/data"
    // becomes "/data/a.txt". If the directory cannot be told, the name stays relative.
    if (chosen.front() != '/') {
        const std::string here = GetCurrentDirectory();
        if (!here.empty())
            chosen = here + "/" + chosen;
    }
    // Only a dot after the last separator counts as an extension. In "/data/v1.2/log" the last dot
    // is at 8 and the last slash at 10, so the extension is added; "/data/log.txt" is left alone.
    // The extension is appended as given, with no dot put in.
    if (request.save && !request.defaultExtension.empty()) {
        const std::size_t slash = chosen.find_last_of("/\\");
        const std::size_t dot = chosen.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            chosen += request.defaultExtension;
    }
    path = chosen;
    return true;
}

// ---- drawing ----

LogFont DialogFont(const std::string& faceName, std::int32_t pointSize)
{
    // An empty face name and a size of zero or less fall back to 8 point MS Sans Serif, so a
    // template may leave either out.
    LogFont f;
    f.faceName = faceName.empty() ? "MS Sans Serif" : faceName;
    f.height = PointsToFontHeight(pointSize > 0 ? pointSize : 8);
    return f;
}

// The counterpart of the rectangle that DrawPopupFrame returns: a window of this size gets back a
// client area of exactly the given size. Change the two together.
Size FrameSizeForClient(Size client)
{
    return {client.cx + 2 * kFrameBorder, client.cy + 2 * kFrameBorder + kCaptionHeight};
}

// Window coordinates of the 16 x 16 caption icon, measured from the frame's corner and not from
// the client area.
Rect CaptionIconRect()
{
    const std::int32_t top = kFrameBorder;
    return {kFrameBorder + 1, top, kFrameBorder + 1 + 16, top + 16};
}

// Draws the frame and caption and returns the client area in window coordinates. The device
// context's settings are put back, so the caller has to move the origin and clip to that area
// itself.
Rect DrawPopupFrame(DeviceContext& dc, Size windowSize, const std::string& caption, IconHandle smallIcon)
{
    Rect outer{0, 0, windowSize.cx, windowSize.cy};
    dc.FillRect(outer, GetSysColor(COLOR_3DFACE));
    // DrawEdge with BF_ADJUST shrinks the rectangle it is given to the inside of the edge; a copy
    // keeps the outer one whole.
    Rect inner = outer;
    dc.DrawEdge(inner, EDGE_RAISED, BF_RECT | BF_ADJUST);
    inner = inner.Inflate(-1, -1);
    Rect bar{inner.left, inner.top, inner.right, inner.top + kCaptionHeight - 1};
    dc.FillRect(bar, GetSysColor(COLOR_ACTIVECAPTION));
    // Without an icon the caption text starts 4 pixels into the bar; with one it starts 3 pixels
    // right of the icon.
    std::int32_t textLeft = bar.left + 4;
    if (smallIcon) {
        const Rect icon = CaptionIconRect();
        DrawIcon(dc, {icon.left, icon.top}, smallIcon);
        textLeft = icon.right + 3;
    }
    LogFont captionFont = DialogFont("MS Sans Serif", 8);
    captionFont.weight = 700;
    int level = dc.SaveDC();
    dc.SelectFont(captionFont);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    Rect textRect{textLeft, bar.top, bar.right - 4, bar.bottom};
    // Without DT_NOPREFIX an ampersand in a caption would vanish and underline the next letter.
    dc.DrawText(caption, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreDC(level);
    return {kFrameBorder, kFrameBorder + kCaptionHeight, windowSize.cx - kFrameBorder, windowSize.cy - kFrameBorder};
}

// Copies the picture pixel by pixel with its top left corner at p. Only pixels whose mask is black
// are drawn; elsewhere the background stays, and the mask's top byte is ignored. A handle without
// a picture draws nothing.
void DrawIcon(DeviceContext& dc, Point p, IconHandle icon)
{
    const LoadedIcon* picture = GetIconPicture(icon);
    if (!picture)
        return;
    for (std::int32_t y = 0; y < picture->picture.Height(); ++y)
        for (std::int32_t x = 0; x < picture->picture.Width(); ++x)
            if ((picture->mask.GetPixelWord(x, y) & 0xFFFFFF) == 0)
                dc.SetPixel(p.x + x, p.y + y, picture->picture.GetColor(x, y));
}

void DrawPushButton(DeviceContext& dc, const Rect& r, const std::string& label, bool isDefault, bool pressed,
                    const LogFont& font, bool disabled)
{
    Rect box = r;
    dc.FillRect(box, GetSysColor(COLOR_3DFACE));
    // The default button's dark ring takes one pixel on each side, and the raised edge moves in by
    // as much, so the button keeps its outer size.
    if (isDefault) {
        dc.FrameRect(box, GetSysColor(COLOR_3DDKSHADOW));
        box = box.Inflate(-1, -1);
    }
    Rect edge = box;
    dc.DrawEdge(edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    int level = dc.SaveDC();
    dc.SelectFont(font);
    dc.SetBkMode(BkMode::Transparent);
    // A pressed label moves one pixel right and down along with the sunken edge.
    Rect textRect = pressed ? edge.Offset(1, 1) : edge;
    if (disabled) {
        // greyed as the system draws it: a light copy below and right of the grey one
        Rect light = textRect.Offset(1, 1);
        // The light copy has to come first, as the grey text is drawn over it at the label's own
        // place.
        dc.SetTextColor(GetSysColor(COLOR_3DHIGHLIGHT));
        dc.DrawText(label, light, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    } else {
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    }
    // Prefixes are left on, so the ampersand in "&Yes" is not shown but underlines the Y.
    dc.DrawText(label, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreDC(level);
}

// Draws the icon from plain shapes in a 32 x 32 square whose top left corner is p. Pens and
// brushes are changed freely because the saved state is restored at the end; flags without a known
// icon draw nothing.
void DrawMessageBoxIcon(DeviceContext& dc, Point p, std::uint32_t iconFlags)
{
    const Color white = RGB(255, 255, 255);
    int level = dc.SaveDC();
    switch (iconFlags & MB_ICONMASK) {
    case MB_ICONHAND: {
        dc.SelectPen({PenStyle::Solid, 1, RGB(128, 0, 0)});
        dc.SelectBrush({BrushStyle::Solid, RGB(224, 0, 0)});
        dc.Ellipse({p.x, p.y, p.x + 32, p.y + 32});
        // The disc is finished by now, so the pen can change to thick white for the two strokes of
        // the cross.
        dc.SelectPen({PenStyle::Solid, 3, white});
        dc.MoveTo(p.x + 10, p.y + 10);
        dc.LineTo(p.x + 22, p.y + 22);
        dc.MoveTo(p.x + 22, p.y + 10);
        dc.LineTo(p.x + 10, p.y + 22);
        break;
    }
    case MB_ICONEXCLAMATION: {
        dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 0)});
        dc.SelectBrush({BrushStyle::Solid, RGB(255, 224, 0)});
        dc.Polygon({{p.x + 16, p.y + 1}, {p.x + 31, p.y + 30}, {p.x + 1, p.y + 30}});
        dc.FillRect({p.x + 15, p.y + 10, p.x + 18, p.y + 22}, RGB(0, 0, 0));
        dc.FillRect({p.x + 15, p.y + 24, p.x + 18, p.y + 27}, RGB(0, 0, 0));
        break;
    }
    // Both icons share the blue disc; the mark on it is chosen below, an "i" from two bars or a
    // question mark from strokes and a dot.
    case MB_ICONASTERISK:
    case MB_ICONQUESTION: {
        dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 128)});
        dc.SelectBrush({BrushStyle::Solid, RGB(0, 64, 224)});
        dc.Ellipse({p.x, p.y, p.x + 32, p.y + 32});
        if ((iconFlags & MB_ICONMASK) == MB_ICONASTERISK) {
            dc.FillRect({p.x + 14, p.y + 7, p.x + 18, p.y + 11}, white);
            dc.FillRect({p.x + 14, p.y + 13, p.x + 18, p.y + 26}, white);
        } else {
            dc.SelectPen({PenStyle::Solid, 3, white});
            dc.MoveTo(p.x + 11, p.y + 11);
            dc.LineTo(p.x + 13, p.y + 7);
            dc.LineTo(p.x + 19, p.y + 7);
            dc.LineTo(p.x + 21, p.y + 11);
            dc.LineTo(p.x + 16, p.y + 16);
            dc.LineTo(p.x + 16, p.y + 20);
            dc.FillRect({p.x + 14, p.y + 23, p.x + 18, p.y + 27}, white);
        }
        break;
    }
    default:
        break;
    }
    dc.RestoreDC(level);
}

// Places icon, text and buttons in client coordinates and takes the client size from them. Nothing
// is drawn, so the box can be measured before a window or an image exists.
MessageBoxLayout LayoutMessageBox(const MessageBoxRequest& request, TextEngine& engine)
{
    MessageBoxLayout layout;
    LogFont font = DialogFont("MS Sans Serif", 8);
    bool hasIcon = (request.flags & MB_ICONMASK) != 0;
    std::int32_t textLeft = kMargin;
    if (hasIcon) {
        layout.icon = {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
        textLeft = layout.icon.right + kMargin;
    }
    // DT_CALCRECT only measures, so a one-pixel image is enough to stand in for a target.
    Image scratch(1, 1);
    // Starts at the greatest width and no height; measuring then sets the real extent. With an
    // icon, a text 13 pixels high is moved down (32 - 13) / 2 = 9 pixels, so its top goes from 12
    // to 21.
    Rect text{textLeft, kMargin, textLeft + kMaxTextWidth, kMargin};
    DrawText(scratch, engine, font, request.text, text, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT, 0, scratch.Bounds());
    // a short text sits level with the icon's middle
    if (hasIcon && text.Height() < kIconSize)
        text = text.Offset(0, (kIconSize - text.Height()) / 2);
    layout.text = text;

    std::vector<BoxButton> buttons = MessageBoxButtons(request.flags);
    // Gaps lie only between the buttons: three of them take 3 * 75 + 2 * 6 = 237 pixels.
    std::int32_t row = static_cast<std::int32_t>(buttons.size()) * kButtonWidth +
                       (static_cast<std::int32_t>(buttons.size()) - 1) * kButtonGap;
    std::int32_t contentRight = std::max(text.right, hasIcon ? layout.icon.right : 0);
    // The wider of content and button row decides. Three buttons under a short text need 237 + 24
    // = 261 pixels, which puts the first button at x = 12.
    std::int32_t width = std::max(contentRight + kMargin, row + 2 * kMargin);
    std::int32_t contentBottom = std::max(text.bottom, hasIcon ? layout.icon.bottom : 0);
    // An icon with a short text ends at 44, so the buttons start at 44 + 12 + 4 = 60 and the
    // client area is 60 + 23 + 12 = 95 high.
    std::int32_t buttonTop = contentBottom + kMargin + 4;
    std::int32_t x = (width - row) / 2;
    for (const BoxButton& b : buttons) {
        layout.buttons.push_back({b, {x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight}});
        x += kButtonWidth + kButtonGap;
    }
    layout.client = {width, buttonTop + kButtonHeight + kMargin};
    return layout;
}

// The layout must come from LayoutMessageBox for the same request, as texts are drawn into its
// rectangles unchecked. The value of pressed is a button id, and 0 shows none pressed.
void PaintMessageBox(DeviceContext& dc, const MessageBoxRequest& request, const MessageBoxLayout& layout, int pressed)
{
    Size size = FrameSizeForClient(layout.client);
    int level = dc.SaveDC();
    // The old origin is added to the client offset, so the box also paints correctly in a context
    // whose origin is already moved.
    Point origin = dc.GetViewportOrigin();
    Rect client = DrawPopupFrame(dc, size, request.caption);
    dc.SetViewportOrigin({origin.x + client.left, origin.y + client.top});
    // Set after the origin, since the clip rectangle is given in client coordinates. RestoreDC
    // undoes both.
    dc.IntersectClipRect({0, 0, client.Width(), client.Height()});
    if (!layout.icon.IsEmpty())
        DrawMessageBoxIcon(dc, {layout.icon.left, layout.icon.top}, request.flags);
    LogFont font = DialogFont("MS Sans Serif", 8);
    dc.SelectFont(font);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    Rect text = layout.text;
    dc.DrawText(request.text, text, DT_WORDBREAK | DT_NOPREFIX);
    int def = MessageBoxDefaultResult(request.flags);
    for (const auto& [button, rect] : layout.buttons)
        DrawPushButton(dc, rect, button.label, button.id == def, button.id == pressed, font);
    dc.RestoreDC(level);
}

// Draws the box with no button held down, without a window or a modal loop.
Image RenderMessageBox(const MessageBoxRequest& request)
{
    MessageBoxLayout layout = LayoutMessageBox(request, GetTextEngine());
    Size size = FrameSizeForClient(layout.client);
    Image image(size.cx, size.cy);
    DeviceContext dc(image);
    PaintMessageBox(dc, request, layout, 0);
    return image;
}

namespace {

// Records the offset at which each line starts, scanning only from the given place. "ab\ncd\n"
// gives 0, 3 and 6: a final newline opens an empty last line. An empty text still has one line at
// 0. When text is appended, scanning must start at the old length, or earlier lines would be
// listed twice.
void SplitLines(DialogControl& c, std::size_t from)
{
    if (c.lineStarts.empty())
        c.lineStarts.push_back(0);
    for (std::size_t at = c.text.find('\n', from); at != std::string::npos; at = c.text.find('\n', at + 1))
        c.lineStarts.push_back(at + 1);
}

// At least 1, because VisibleLines divides by it.
std::int32_t LineHeight(const LogFont& font) { return std::max(1, GetTextEngine().GetMetrics(font).height); }

// The inside of an edit's sunken edge; its scroll bar; where its lines go.
Rect EditInside(const DialogControl& c) { return c.rect.Inflate(-2, -2); }

Rect EditScrollBar(const DialogControl& c)
{
    const Rect inside = EditInside(c);
    // Without a scroll bar the result is an empty strip at the right edge, so EditLines can use
    // its left side as the text's limit in either case.
    if (!(c.item.style & styles::WS_VSCROLL))
        return {inside.right, inside.top, inside.right, inside.bottom};
    return {std::max(inside.left, inside.right - kScrollBarWidth), inside.top, inside.right, inside.bottom};
}

Rect EditLines(const DialogControl& c)
{
    const Rect inside = EditInside(c);
    return {inside.left + 1, inside.top, EditScrollBar(c).left, inside.bottom};
}

// Counts whole lines only, but at least one, so that even a very low edit can be paged through.
std::size_t VisibleLines(const DialogControl& c, const LogFont& font)
{
    return static_cast<std::size_t>(std::max(1, EditLines(c).Height() / LineHeight(font)));
}

// The largest first line that still fills the view: 10 lines with 4 visible give 6. The comparison
// keeps the unsigned subtraction from wrapping when everything fits.
std::size_t LastFirstLine(const DialogControl& c, const LogFont& font)
{
    const std::size_t lines = c.lineStarts.size();
    const std::size_t visible = VisibleLines(c, font);
    return lines > visible ? lines - visible : 0;
}

std::string LineText(const DialogControl& c, std::size_t line)
{
    const std::size_t from = c.lineStarts[line];
    std::size_t to = line + 1 < c.lineStarts.size() ? c.lineStarts[line + 1] : c.text.size();
    while (to > from && (c.text[to - 1] == '\n' || c.text[to - 1] == '\r'))
        --to;
    return c.text.substr(from, to - from);
}

// The parts of an edit's scroll bar, in the same coordinates as the control's rectangle. Painting,
// hit tests and dragging all take them from ScrollBarGeometry, so they agree on where the thumb
// is.
struct ScrollGeometry {
    Rect up, down, track, thumb; // thumb empty when everything is in view
};

ScrollGeometry ScrollBarGeometry(const DialogControl& c, const LogFont& font)
{
    const Rect bar = EditScrollBar(c);
    ScrollGeometry g;
    // Each arrow gets at most half of the bar, so in a very low edit they meet instead of
    // overlapping and the track is empty.
    const std::int32_t arrow = std::min<std::int32_t>(kScrollBarWidth, bar.Height() / 2);
    g.up = {bar.left, bar.top, bar.right, bar.top + arrow};
    g.down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    g.track = {bar.left, g.up.bottom, bar.right, g.down.top};
    const std::size_t lines = c.lineStarts.size();
    const std::size_t visible = VisibleLines(c, font);
    const std::int64_t length = g.track.Height();
    // More lines than fit also means that range below is at least 1, which makes the division by
    // it valid.
    if (lines > visible && length > 0) {
        const std::int64_t thumb =
            std::min<std::int64_t>(length, std::max<std::int64_t>(8, length * static_cast<std::int64_t>(visible) /
                                                                      static_cast<std::int64_t>(lines)));
        const std::int64_t range = static_cast<std::int64_t>(lines - visible);
        const std::int64_t top =
            g.track.top + (length - thumb) * static_cast<std::int64_t>(std::min<std::size_t>(c.firstLine, range)) / range;
        g.thumb = {bar.left, static_cast<std::int32_t>(top), bar.right, static_cast<std::int32_t>(top + thumb)};
    }
    return g;
}

} // namespace

// Only these controls have their line offsets and scroll position kept up to date, so the item
// methods test this before they use them.
bool IsMultiLineEdit(const DialogControl& c)
{
    return c.item.className == "EDIT" && (c.item.style & styles::ES_MULTILINE);
}

// Turns the template's dialog units into pixels once; everything later works in pixels.
TemplateDialog::TemplateDialog(const DialogTemplate& t)
    : caption(t.caption), font(DialogFont(t.fontName, t.pointSize))
{
    // Only the box's size is used; where the template places the dialog is dropped.
    Rect box = DialogUnitsToPixels({0, 0, t.box.Width(), t.box.Height()}, t.pointSize);
    client = {box.right, box.bottom};
    for (const DialogItemTemplate& item : t.items) {
        Control c;
        c.item = item;
        c.rect = DialogUnitsToPixels(item.box, t.pointSize);
        c.text = item.text;
        c.visible = (item.style & styles::WS_VISIBLE) != 0;
        c.enabled = (item.style & styles::WS_DISABLED) == 0;
        if (IsMultiLineEdit(c))
            SplitLines(c, 0);
        // Template order is kept because painting, lookups by id and radio groups all depend on
        // it.
        controls.push_back(c);
    }
}

bool TemplateDialog::SetItemText(std::int32_t id, const std::string& text)
{
    for (Control& c : controls)
        if (c.item.id == id) {
            c.text = text;
            if (IsMultiLineEdit(c)) {
                // New text makes the old offsets useless, so they are rebuilt and the view returns
                // to the top.
                c.lineStarts.clear();
                c.firstLine = 0;
                SplitLines(c, 0);
            }
            return true;
        }
    return false;
}

bool TemplateDialog::AppendItemText(std::int32_t id, const std::string& text)
{
    for (Control& c : controls)
        if (c.item.id == id) {
            // Taken before the text grows: it marks where the new part begins, and only that part
            // is searched for line ends.
            const std::size_t from = c.text.size();
            c.text += text;
            if (IsMultiLineEdit(c)) {
                SplitLines(c, from);
                // Appending always scrolls to the end, so the newest lines are in view, as in a
                // log.
                c.firstLine = LastFirstLine(c, font);
            }
            return true;
        }
    return false;
}

// 0 means no such multi-line edit, since an existing one has at least one line even when empty.
std::size_t TemplateDialog::GetItemLineCount(std::int32_t id) const
{
    const Control* c = FindControl(id);
    return c && IsMultiLineEdit(*c) ? c->lineStarts.size() : 0;
}

std::size_t TemplateDialog::GetItemFirstLine(std::int32_t id) const
{
    const Control* c = FindControl(id);
    return c ? c->firstLine : 0;
}

std::size_t TemplateDialog::GetItemVisibleLines(std::int32_t id) const
{
    const Control* c = FindControl(id);
    return c && IsMultiLineEdit(*c) ? VisibleLines(*c, font) : 0;
}

// Positive counts move towards the end. The target is held between 0 and the last first line: from
// 5 with a limit of 6, scrolling by 3 stops at 6. True means that the view moved, so false can
// spare a repaint.
bool TemplateDialog::ScrollItem(std::int32_t id, std::int64_t lines)
{
    for (Control& c : controls)
        if (c.item.id == id && IsMultiLineEdit(c)) {
            const std::int64_t last = static_cast<std::int64_t>(LastFirstLine(c, font));
            const std::int64_t wanted =
                std::clamp<std::int64_t>(static_cast<std::int64_t>(c.firstLine) + lines, 0, last);
            const bool moved = static_cast<std::size_t>(wanted) != c.firstLine;
            c.firstLine = static_cast<std::size_t>(wanted);
            return moved;
        }
    return false;
}

// The counterpart of the thumb placement in ScrollBarGeometry: it turns a wanted thumb top, in
// client coordinates, into a first line. Tops beyond the track are held to its ends.
bool TemplateDialog::DragItemThumb(std::int32_t id, std::int32_t thumbTop)
{
    for (Control& c : controls)
        if (c.item.id == id && IsMultiLineEdit(c)) {
            const ScrollGeometry g = ScrollBarGeometry(c, font);
            if (g.thumb.IsEmpty())
                return false;
            const std::int64_t free = g.track.Height() - g.thumb.Height();
            const std::int64_t last = static_cast<std::int64_t>(LastFirstLine(c, font));
            const std::int64_t offset = std::clamp<std::int64_t>(thumbTop - g.track.top, 0, free);
            const std::size_t line = free > 0 ? static_cast<std::size_t>((offset * last + free / 2) / free) : 0;
            const bool moved = line != c.firstLine;
            c.firstLine = line;
            return moved;
        }
    return false;
}

// Answers -1 when there is no thumb, either because the id is no multi-line edit or because all
// its lines are in view.
std::int32_t TemplateDialog::GetItemThumbTop(std::int32_t id) const
{
    const Control* c = FindControl(id);
    if (!c || !IsMultiLineEdit(*c))
        return -1;
    const ScrollGeometry g = ScrollBarGeometry(*c, font);
    return g.thumb.IsEmpty() ? -1 : g.thumb.top;
}

ScrollPart TemplateDialog::ScrollBarPartAt(std::int32_t id, Point p) const
{
    const Control* c = FindControl(id);
    if (!c || !IsMultiLineEdit(*c) || !(c->item.style & styles::WS_VSCROLL) || !EditScrollBar(*c).Contains(p))
        return ScrollPart::None;
    const ScrollGeometry g = ScrollBarGeometry(*c, font);
    // The arrows are tested before the thumb, so they are reported even when everything is in
    // view; ScrollItem then finds nothing to move.
    if (g.up.Contains(p))
        return ScrollPart::LineUp;
    if (g.down.Contains(p))
        return ScrollPart::LineDown;
    if (g.thumb.IsEmpty())
        return ScrollPart::None;
    // The point is known to be on the track by now, so its height alone tells whether it lies
    // above, on or below the thumb.
    if (p.y < g.thumb.top)
        return ScrollPart::PageUp;
    if (p.y >= g.thumb.bottom)
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

// Answers 0 when no visible multi-line edit lies under the point. A disabled edit is found too, so
// it can still be scrolled.
std::int32_t TemplateDialog::EditAt(Point p) const
{
    for (const Control& c : controls)
        if (c.visible && IsMultiLineEdit(c) && c.rect.Contains(p))
            return c.item.id;
    return 0;
}

bool TemplateDialog::GetItemText(std::int32_t id, std::string& text) const
{
    const Control* c = FindControl(id);
    if (!c)
        return false;
    // Reached only for a known id; otherwise the caller's string is left untouched.
    text = c->text;
    return true;
}

bool TemplateDialog::ShowItem(std::int32_t id, bool show)
{
    for (Control& c : controls)
        if (c.item.id == id) {
            c.visible = show;
            return true;
        }
    return false;
}

bool TemplateDialog::EnableItem(std::int32_t id, bool enable)
{
    for (Control& c : controls)
        if (c.item.id == id) {
            c.enabled = enable;
            return true;
        }
    return false;
}

bool TemplateDialog::IsItemEnabled(std::int32_t id) const
{
    const Control* c = FindControl(id);
    return c && c->enabled;
}

// Changes this one control only. For a radio button whose neighbours must be cleared,
// CheckRadioButton is the one to use.
bool TemplateDialog::CheckItem(std::int32_t id, bool check)
{
    for (Control& c : controls)
        if (c.item.id == id) {
            c.checked = check;
            return true;
        }
    return false;
}

bool TemplateDialog::IsItemChecked(std::int32_t id) const
{
    const Control* c = FindControl(id);
    return c && c->checked;
}

namespace {

bool IsAutoRadio(const DialogControl& c)
{
    return c.item.className == "BUTTON" && (c.item.style & styles::BS_TYPEMASK) == styles::BS_AUTORADIOBUTTON;
}

} // namespace

bool TemplateDialog::CheckRadioButton(std::int32_t id)
{
    size_t at = controls.size();
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].item.id == id)
            at = i;
    if (at == controls.size())
        return false;
    size_t first = at;
    // A group begins at the nearest control at or before this one with WS_GROUP, or at the first
    // control of the dialog.
    while (first > 0 && !(controls[first].item.style & styles::WS_GROUP))
        --first;
    // Starts one past the button, so that its own WS_GROUP does not end the group. With WS_GROUP
    // on controls 2 and 5 and the button at 3, the group is 2 to 4.
    size_t last = at + 1;
    while (last < controls.size() && !(controls[last].item.style & styles::WS_GROUP))
        ++last;
    // Other kinds of control in the group, such as check boxes, keep their state.
    for (size_t i = first; i < last; ++i)
        if (IsAutoRadio(controls[i]))
            controls[i].checked = false;
    // Must follow the loop, which has just cleared this button along with the others.
    controls[at].checked = true;
    return true;
}

// Push buttons, check boxes and radio buttons all count; a group box is a BUTTON too, but only a
// frame, so it must not catch clicks meant for what lies inside it.
bool TemplateDialog::IsClickable(const Control& c)
{
    if (!c.visible || !c.enabled || c.item.className != "BUTTON")
        return false;
    const std::uint32_t kind = c.item.style & styles::BS_TYPEMASK;
    return kind != styles::BS_GROUPBOX;
}

// The first control with the id, or null. The pointer leads into the controls vector and holds
// only as long as that vector is not changed.
const TemplateDialog::Control* TemplateDialog::FindControl(std::int32_t id) const
{
    for (const Control& c : controls)
        if (c.item.id == id)
            return &c;
    return nullptr;
}

void TemplateDialog::Paint(DeviceContext& dc, int pressed, IconHandle captionIcon) const
{
    int level = dc.SaveDC();
    Point origin = dc.GetViewportOrigin();
    Rect clientRect = DrawPopupFrame(dc, WindowSize(), caption, captionIcon);
    // From here on, control rectangles can be used as they are; the clip keeps a control that
    // reaches too far from painting over the frame.
    dc.SetViewportOrigin({origin.x + clientRect.left, origin.y + clientRect.top});
    dc.IntersectClipRect({0, 0, client.cx, client.cy});
    PaintControls(dc, pressed);
    dc.RestoreDC(level);
}

namespace {

void DrawArrow(DeviceContext& dc, const Rect& box, bool up, bool enabled)
{
    Rect edge = box;
    dc.FillRect(edge, GetSysColor(COLOR_3DFACE));
    dc.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
    const Color ink = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    const std::int32_t cx = (box.left + box.right) / 2;
    const std::int32_t cy = (box.top + box.bottom) / 2;
    // Four rows, 1, 3, 5 and 7 pixels wide, form the triangle. Its tip is at cy - 2 when pointing
    // up and at cy + 1 when pointing down, so both fill the same four pixel rows.
    for (std::int32_t row = 0; row < 4; ++row) {
        const std::int32_t y = up ? cy - 2 + row : cy + 1 - row;
        dc.FillRect({cx - row, y, cx + row + 1, y + 1}, ink);
    }
}

// The font passed in only measures the line height; the text is drawn in the context's current
// font, so the caller must have selected the same one.
void PaintEdit(DeviceContext& dc, const DialogControl& c, const LogFont& font)
{
    Rect edge = c.rect;
    dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const bool readOnly = (c.item.style & styles::ES_READONLY) || !c.enabled;
    dc.FillRect(edge, readOnly ? GetSysColor(COLOR_3DFACE) : GetSysColor(COLOR_WINDOW));
    const Rect area = EditLines(c);
    const std::int32_t height = LineHeight(font);
    int inner = dc.SaveDC();
    // Keeps long lines, and a last line only partly in view, off the edge and the scroll bar. It
    // is lifted again before the scroll bar is drawn.
    dc.IntersectClipRect(area);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(c.enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    // only what is in view: one line past the last whole one
    std::int32_t y = area.top;
    for (std::size_t line = c.firstLine; line < c.lineStarts.size() && y < area.bottom; ++line, y += height) {
        Rect r{area.left, y, area.right, y + height};
        dc.DrawText(LineText(c, line), r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    }
    dc.RestoreDC(inner);
    if (!(c.item.style & styles::WS_VSCROLL))
        return;
    const ScrollGeometry g = ScrollBarGeometry(c, font);
    // With nothing to scroll the bar stays but goes flat: grey arrows, a plain track and no thumb.
    const bool scrolls = !g.thumb.IsEmpty();
    dc.FillRect(g.track, scrolls ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_3DFACE));
    DrawArrow(dc, g.up, true, scrolls);
    DrawArrow(dc, g.down, false, scrolls);
    if (scrolls) {
        Rect thumb = g.thumb;
        dc.FillRect(thumb, GetSysColor(COLOR_3DFACE));
        dc.DrawEdge(thumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
}

} // namespace

// The kinds are tested from special to general: a BUTTON that is neither group box, check box nor
// radio button is drawn as a push button, and whatever matches no test is drawn as static text.
// The font must already be selected in the context, as not every kind selects it.
void PaintDialogControl(DeviceContext& dc, const DialogControl& c, const LogFont& font, bool pressed)
{
    // These bits mean a button's kind only for the class BUTTON, so each test below checks the
    // class name with them.
    const std::uint32_t kind = c.item.style & styles::BS_TYPEMASK;
    if (c.item.className == "BUTTON" && kind == styles::BS_GROUPBOX) {
        // The frame runs through the middle of the text's line.
        const int middle = c.rect.top + 6;
        Rect frame{c.rect.left, middle, c.rect.right, c.rect.bottom};
        dc.Draw3dRect(frame, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
        int inner = dc.SaveDC();
        // The opaque background wipes out the frame line behind the title, which leaves the gap
        // the text sits in.
        dc.SetBkMode(BkMode::Opaque);
        dc.SetBkColor(GetSysColor(COLOR_3DFACE));
        dc.SetTextColor(c.textColor.value_or(GetSysColor(COLOR_WINDOWTEXT)));
        dc.TextOut(c.rect.left + 8, c.rect.top, c.text);
        dc.RestoreDC(inner);
        return;
    }
    if (c.item.className == "BUTTON" &&
        (kind == styles::BS_AUTORADIOBUTTON || kind == styles::BS_RADIOBUTTON || kind == styles::BS_CHECKBOX ||
         kind == styles::BS_AUTOCHECKBOX)) {
        const bool radio = kind == styles::BS_AUTORADIOBUTTON || kind == styles::BS_RADIOBUTTON;
        const int size = 11;
        // Centres the 11-pixel mark in the control's height: a control 21 high gets it 5 pixels
        // down.
        const int top = c.rect.top + (c.rect.Height() - size) / 2;
        const Rect mark{c.rect.left, top, c.rect.left + size, top + size};
        int inner = dc.SaveDC();
        // Disabled grey takes precedence over a text colour set for the control; the same ink
        // draws the check mark and the label.
        const Color ink = c.enabled ? c.textColor.value_or(GetSysColor(COLOR_WINDOWTEXT)) : GetSysColor(COLOR_GRAYTEXT);
        dc.SelectPen(Pen{PenStyle::Solid, 1, GetSysColor(COLOR_3DSHADOW)});
        dc.SelectBrush(Brush{BrushStyle::Solid, c.enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DFACE)});
        if (radio)
            dc.Ellipse(mark);
        else
            dc.Rectangle(mark);
        if (c.checked) {
            // Three pixels off each side of the mark leave a 5 x 5 dot.
            const Rect dot{mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3};
            dc.SelectPen(Pen{PenStyle::Solid, 1, ink});
            dc.SelectBrush(Brush{BrushStyle::Solid, ink});
            if (radio)
                dc.Ellipse(dot);
            else
                dc.FillRect(dot, ink);
        }
        Rect text{c.rect.left + size + 5, c.rect.top, c.rect.right, c.rect.bottom};
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(ink);
        dc.DrawText(c.text, text, DT_VCENTER | DT_SINGLELINE);
        dc.RestoreDC(inner);
        return;
    }
    if (c.item.className == "BUTTON") {
        bool isDefault = (c.item.style & 0xF) == styles::BS_DEFPUSHBUTTON;
        DrawPushButton(dc, c.rect, c.text, isDefault, pressed, font, !c.enabled);
        return;
    }
    if (c.item.className == "EDIT") {
        PaintEdit(dc, c, font);
        return;
    }
    if (c.item.className == "STATIC" && (c.item.style & styles::SS_TYPEMASK) == styles::SS_ICON) {
        // An icon control names its picture by number in its text: "#12" loads icon 12 at size 32.
        // Any other text draws nothing.
        if (c.text.size() > 1 && c.text[0] == '#')
            DrawIcon(dc, {c.rect.left, c.rect.top}, LoadIcon(std::atoi(c.text.c_str() + 1), 32));
        return;
    }
    Rect r = c.rect;
    if (c.item.style & styles::SS_SUNKEN) {
        // The edge shrinks the rectangle, so the text below wraps inside it instead of running
        // over it.
        Rect edge = r;
        dc.DrawEdge(edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        r = edge;
    }
    std::uint32_t format = DT_WORDBREAK;
    switch (c.item.style & styles::SS_TYPEMASK) {
    case styles::SS_CENTER: format |= DT_CENTER; break;
    case styles::SS_RIGHT: format |= DT_RIGHT; break;
    default: break;
    }
    // Without this style an ampersand in the text marks a mnemonic and is not shown itself.
    if (c.item.style & styles::SS_NOPREFIX)
        format |= DT_NOPREFIX;
    int inner = dc.SaveDC();
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(c.textColor.value_or(GetSysColor(COLOR_WINDOWTEXT)));
    dc.DrawText(c.text, r, format);
    dc.RestoreDC(inner);
}

void TemplateDialog::PaintControls(DeviceContext& dc, int pressed) const
{
    int level = dc.SaveDC();
    // Selected once for all controls; PaintDialogControl and PaintEdit count on it.
    dc.SelectFont(font);
    // Drawn in template order, so a later control covers an earlier one where they overlap.
    for (const Control& c : controls)
        if (c.visible)
            PaintDialogControl(dc, c, font, c.item.id == pressed);
    dc.RestoreDC(level);
}

// Draws the dialog in its present state into a new image of the full window size, frame included,
// without needing a window.
Image TemplateDialog::Render() const
{
    Size size = WindowSize();
    Image image(size.cx, size.cy);
    DeviceContext dc(image);
    Paint(dc);
    return image;
}

} // namespace platform
