/*
 * Runs message boxes and template dialogs as windows that draw themselves into an image, shown
 * through SDL or as an overlay on the headless desktop. SetDialogDisplay picks the display and
 * installs the runners that open these windows. DialogWindow holds the shared part: Show fixes the
 * size and opens the display, Repaint redraws the image through the derived Paint, and Present
 * copies it out. The derived windows turn keys and mouse messages into a result, for which their
 * modal loops wait. Thread-local stacks remember the running boxes and dialogs, innermost last,
 * and a nested run finishes before the one below it.
 */
#include "platform/dialog_window.h"
#include "platform/colour_dialog_window.h"
#include "platform/file_dialog_window.h"

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/message_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Held while the display changes and its runners are installed, so two switches cannot interleave
// and leave one display's name with another's runners.
std::mutex displayMutex;
DialogDisplay currentDisplay = DialogDisplay::Console;
thread_local std::vector<MessageBoxWindow*> activeBoxes;

} // namespace

// Asking for SDL starts its video part if needed. When that fails the console is installed instead
// and the answer is false, so the program still has a working display.
bool SetDialogDisplay(DialogDisplay display)
{
    bool ok = true;
    if (display == DialogDisplay::Sdl && !(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            display = DialogDisplay::Console;
            ok = false;
        }
    }
    std::lock_guard<std::mutex> lock(displayMutex);
    currentDisplay = display;
    // The console clears the runners. Sdl and Headless share the other branch, because the windows
    // themselves ask GetDialogDisplay how to appear.
    if (display == DialogDisplay::Console) {
        SetMessageBoxRunner(nullptr);
        SetFileDialogRunner(nullptr);
        SetFolderDialogRunner(nullptr);
        SetColourDialogRunner(nullptr);
    } else {
        // The window object lives on the stack of the runner, so it exists for exactly one modal
        // run.
        SetMessageBoxRunner([](const MessageBoxRequest& request) {
            MessageBoxWindow box(request);
            return box.RunModal();
        });
        SetFileDialogRunner([](const FileDialogRequest& request, std::string& path) {
            FileDialogWindow dialog(request);
            return dialog.RunModal(path);
        });
        // the file dialog listing folders only
        SetFolderDialogRunner([](const FolderDialogRequest& request, std::string& folder) {
            FileDialogRequest asked;
            asked.title = request.title;
            asked.initialFolder = request.initialFolder;
            asked.filter = "Folders|*||";
            asked.hasOwner = request.hasOwner;
            asked.chooseFolder = true;
            FileDialogWindow dialog(asked);
            return dialog.RunModal(folder);
        });
        SetColourDialogRunner([](ColourDialogRequest& request) {
            ColourDialogWindow dialog(request);
            return dialog.RunModal();
        });
    }
    return ok;
}

DialogDisplay GetDialogDisplay()
{
    std::lock_guard<std::mutex> lock(displayMutex);
    return currentDisplay;
}

DialogDisplay ChooseDialogDisplay()
{
    // A variable that is set but empty counts as not set.
    auto named = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // SDL is tried only when the environment names a display or a driver. If its start fails, the
    // choice falls to the console; Headless is not chosen here and has to be set explicitly.
    if ((named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER")) &&
        SetDialogDisplay(DialogDisplay::Sdl))
        return DialogDisplay::Sdl;
    SetDialogDisplay(DialogDisplay::Console);
    return DialogDisplay::Console;
}

// ---- dialog window ----

struct DialogWindow::Native {
    SDL_Window* window = nullptr;
    std::uint32_t id = 0;
    ~Native()
    {
        if (window) {
            // The binding is removed while the id still belongs to a living window, so no SDL
            // event can be routed through a stale id.
            UnbindSdlWindow(id);
            SDL_DestroyWindow(window);
        }
    }
};

DialogWindow::DialogWindow(std::string className, std::string caption)
    : Window(std::move(className), std::move(caption))
{
}

namespace {

// The windows of ours on a real display, newest last. Without a window manager
// nothing gives the keyboard back when a box closes, so the one below takes it,
// as an owner does when its modal box ends; below the last is the desktop's.
std::vector<SDL_Window*> shownWindows;

void Forget(SDL_Window* window)
{
    // Asked before the erase, which would make another window the last one. Closing a window that
    // is not on top leaves the keyboard where it is.
    const bool wasTop = !shownWindows.empty() && shownWindows.back() == window;
    std::erase(shownWindows, window);
    if (!wasTop)
        return;
    if (!shownWindows.empty())
        SDL_SetWindowInputFocus(shownWindows.back());
    else if (SDL_Window* desktop = SdlDesktopWindowId() ? SDL_GetWindowFromID(SdlDesktopWindowId()) : nullptr)
        SDL_SetWindowInputFocus(desktop);
}

} // namespace

DialogWindow::~DialogWindow()
{
    HideOverlay(this);
    // Forget must come before the native member is destroyed, since that destroys the SDL window.
    // After Hide native is null, so nothing is forgotten twice.
    if (native && native->window)
        Forget(native->window);
}

void DialogWindow::Show(const DialogWindow* owner)
{
    // Showing a visible window again does nothing, so no second SDL window is made.
    if (visible)
        return;
    visible = true;
    // ComputeSize is virtual and depends on the derived class, so it is asked here and not in the
    // constructor.
    size = ComputeSize();
    if (GetDialogDisplay() == DialogDisplay::Sdl) {
        native = std::make_unique<Native>();
        std::string title = Windows1252ToUtf8(Text());
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (owner && owner->native && owner->native->window) {
            int ox = 0, oy = 0, ow = 0, oh = 0;
            SDL_GetWindowPosition(owner->native->window, &ox, &oy);
            SDL_GetWindowSize(owner->native->window, &ow, &oh);
            // An owner at 100 with width 400 and a dialog 200 wide give 100 + (400 - 200) / 2 =
            // 200. The lower bound of 0 keeps the caption reachable when the dialog is larger than
            // an owner near the edge.
            x = std::max(0, ox + (ow - size.cx) / 2);
            y = std::max(0, oy + (oh - size.cy) / 2);
        }
        // our own frame and caption are drawn into the picture
        native->window = SDL_CreateWindow(title.c_str(), x, y, size.cx, size.cy,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        // If SDL refuses the window, native->window stays null. The uses below check for that, and
        // drawing into the image goes on.
        if (native->window) {
            native->id = SDL_GetWindowID(native->window);
            // Ties the SDL window to our handle, so that its events can be delivered to this
            // object.
            BindSdlWindow(native->id, Handle());
            SDL_RaiseWindow(native->window); // above the desktop's window
            SDL_SetWindowInputFocus(native->window);
            shownWindows.push_back(native->window);
        }
    } else if (GetDialogDisplay() == DialogDisplay::Headless) {
        // The overlay gets the address of the member frame. Repaint assigns a new image to that
        // same member, so the address stays good; the picture itself is first drawn by the Repaint
        // below.
        ShowOverlay(this, &frame);
    }
    Repaint();
}

std::uint32_t DialogWindow::NativeWindowId() const { return native ? native->id : 0; }

void DialogWindow::Hide()
{
    // Cleared first, so that a Repaint or Present caused while hiding does nothing.
    visible = false;
    if (native && native->window)
        Forget(native->window);
    native.reset();
    HideOverlay(this);
}

void DialogWindow::MinimiseNative(bool minimise)
{
    if (!native || !native->window)
        return;
    if (minimise)
        SDL_MinimizeWindow(native->window);
    else
        SDL_RestoreWindow(native->window);
}

LResult DialogWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    if (message == msg::Paint) {
        // A paint request copies out the image already drawn. A change of state has to call
        // Repaint to be seen.
        Present();
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

void DialogWindow::Repaint()
{
    if (!visible)
        return;
    // The size is asked again on each repaint because the content may have changed it; the SDL
    // window follows before the image is drawn.
    Size now = ComputeSize();
    if (!(now == size)) {
        size = now;
        if (native && native->window)
            SDL_SetWindowSize(native->window, size.cx, size.cy);
    }
    // Starts from a fresh image of the current size, so nothing of the previous picture remains.
    frame = Image(size.cx, size.cy);
    DeviceContext dc(frame);
    Paint(dc);
    Present();
}

void DialogWindow::Present()
{
    if (visible && native && native->window) {
        // Fetched anew each time, because SDL invalidates a window's surface when the window is
        // resized.
        SDL_Surface* surface = SDL_GetWindowSurface(native->window);
        if (surface) {
            // This surface borrows the pixels of frame without copying them. Freeing it releases
            // the wrapper and leaves the image intact.
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame.Data(), frame.Width(), frame.Height(), 32,
                                                                      frame.Stride(), SDL_PIXELFORMAT_RGB888);
            if (picture) {
                SDL_BlitSurface(picture, nullptr, surface, nullptr);
                SDL_FreeSurface(picture);
            }
            SDL_UpdateWindowSurface(native->window);
        }
    }
}

// ---- message box ----

MessageBoxWindow::MessageBoxWindow(const MessageBoxRequest& r)
    : DialogWindow("#32770", r.caption), request(r), layout(LayoutMessageBox(r, GetTextEngine()))
{
}

// The layout is made once in the constructor and measured for the client area; the frame and
// caption are added here.
Size MessageBoxWindow::ComputeSize() { return FrameSizeForClient(layout.client); }

void MessageBoxWindow::Paint(DeviceContext& dc) { PaintMessageBox(dc, request, layout, pressed); }

int MessageBoxWindow::ButtonAt(LParam position) const
{
    // Mouse positions count from the window's corner, while the button rectangles count from the
    // client area. The border and caption are taken off to match.
    Point p{LowWord(static_cast<std::uintptr_t>(position)) - kFrameBorder,
            HighWord(static_cast<std::uintptr_t>(position)) - kFrameBorder - kCaptionHeight};
    for (const auto& [button, rect] : layout.buttons)
        if (rect.Contains(p))
            return button.id;
    return 0;
}

void MessageBoxWindow::End(int id)
{
    // The first answer stands; later keys or clicks handled before the loop ends cannot change it.
    if (!result)
        result = id;
}

LResult MessageBoxWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::KeyDown:
        if (wParam == vk::Return)
            End(MessageBoxDefaultResult(request.flags));
        else if (wParam == vk::Escape && MessageBoxEscapeResult(request.flags))
            End(MessageBoxEscapeResult(request.flags));
        // Where a box has no escape result the function gives 0, and Escape is then swallowed
        // without ending the box. Close below follows the same rule.
        return 0;
    case msg::Char: {
        // a button's mnemonic letter presses it
        char c = static_cast<char>(std::toupper(static_cast<int>(wParam & 0xFF)));
        // For a label "&Yes", typing y or Y matches the letter after the ampersand and ends the
        // box with that button's id.
        for (const BoxButton& b : MessageBoxButtons(request.flags)) {
            const char* amp = std::strchr(b.label, '&');
            if (amp && std::toupper(static_cast<unsigned char>(amp[1])) == c)
                End(b.id);
        }
        return 0;
    }
    case msg::LButtonDown:
        pressed = ButtonAt(lParam);
        Repaint();
        return 0;
    case msg::LButtonUp: {
        int id = ButtonAt(lParam);
        // The pressed button is remembered before it is cleared for the repaint. A press counts
        // only if the release lands on the same button, so dragging away cancels it.
        int was = pressed;
        pressed = 0;
        Repaint();
        if (id && id == was)
            End(id);
        return 0;
    }
    case msg::Close:
        if (MessageBoxEscapeResult(request.flags))
            End(MessageBoxEscapeResult(request.flags));
        return 0;
    default:
        return DialogWindow::WindowProc(message, wParam, lParam);
    }
}

int MessageBoxWindow::RunModal()
{
    // Entered before Show, so GetActiveMessageBox already answers this box while it is being
    // shown.
    activeBoxes.push_back(this);
    Show();
    while (!result) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // the loop that asked to quit must still see the request
            PostQuitMessage(static_cast<int>(m.wParam));
            // Quitting answers as Escape would; a box that cannot be escaped answers with its
            // default button, so the caller still gets one of the box's own results.
            int escape = MessageBoxEscapeResult(request.flags);
            result = escape ? escape : MessageBoxDefaultResult(request.flags);
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    // Removing the last entry is right because a box opened meanwhile runs inside DispatchMessage
    // above and has removed itself before control returns here.
    activeBoxes.pop_back();
    return *result;
}

MessageBoxWindow* GetActiveMessageBox() { return activeBoxes.empty() ? nullptr : activeBoxes.back(); }

namespace {

// The template dialogs in a modal run on this thread, innermost last; modeless ones are not
// entered.
thread_local std::vector<TemplateDialogWindow*> activeDialogs;

// Row height, separator height and least width of the system menu, in pixels.
constexpr std::int32_t kMenuRow = 18;
constexpr std::int32_t kMenuSeparator = 8;
constexpr std::int32_t kMenuMinWidth = 150;
constexpr int kWheelLines = 3;

// Converts a mouse position to client coordinates, in which the template's controls are placed.
Point ClientOf(LParam position)
{
    return {LowWord(static_cast<std::uintptr_t>(position)) - kFrameBorder,
            HighWord(static_cast<std::uintptr_t>(position)) - kFrameBorder - kCaptionHeight};
}

// Keeps the position relative to the window's corner, for the system menu and the caption icon,
// which are laid out there.
Point WindowPointOf(LParam position)
{
    return {LowWord(static_cast<std::uintptr_t>(position)), HighWord(static_cast<std::uintptr_t>(position))};
}

// The label before the tab, and what is shown on the right after it.
std::pair<std::string, std::string> SplitMenuText(const std::string& text)
{
    // "&Close\tAlt+F4" gives "&Close" and "Alt+F4"; without a tab the second part is empty.
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

char Mnemonic(const std::string& text)
{
    // "Mi&nimize" gives 'N'. A text without an ampersand, or with one as its last character, gives
    // 0, which MenuInput does not match to a key.
    const std::size_t amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
}

std::string WithoutMnemonic(const std::string& text)
{
    std::string out;
    // An ampersand is kept only when another follows it. In "a&&b" the first is kept and the
    // second, followed by b, is dropped, which leaves "a&b".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&'))
            out.push_back(text[i]);
    return out;
}

} // namespace

TemplateDialogWindow::TemplateDialogWindow(const DialogTemplate& t)
    : DialogWindow("#32770", t.caption), dialog(t)
{
    SetStyle(t.style);
    // Without WS_SYSMENU the menu stays empty, and the icon click, Alt+Space and Alt+F4 then do
    // nothing.
    if (t.style & styles::WS_SYSMENU) {
        if (t.style & styles::WS_MINIMIZEBOX) {
            systemMenu.push_back({"&Restore", sc::Restore, false});
            systemMenu.push_back({"Mi&nimize", sc::Minimize, true});
            // An empty text marks a separator; the code that lays out, highlights and chooses
            // items tests for it.
            systemMenu.push_back({"", 0, true});
        }
        systemMenu.push_back({"&Close\tAlt+F4", sc::Close, true});
    }
}

TemplateDialogWindow::~TemplateDialogWindow()
{
    // DoModal takes the dialog off the list itself. This covers one destroyed before that, for
    // example when an exception leaves the loop, and does nothing if it is not listed.
    activeDialogs.erase(std::remove(activeDialogs.begin(), activeDialogs.end(), this), activeDialogs.end());
}

TemplateDialogWindow* GetActiveModalDialog() { return activeDialogs.empty() ? nullptr : activeDialogs.back(); }

int TemplateDialogWindow::ButtonAt(LParam position) const
{
    const Point p = ClientOf(position);
    for (const TemplateDialog::Control& c : dialog.Controls())
        if (TemplateDialog::IsClickable(c) && c.rect.Contains(p))
            return c.item.id;
    return 0;
}

int TemplateDialogWindow::DefaultButton() const
{
    // The low four bits of a button's style hold its kind, so they are compared as a number. With
    // no visible default push button, Enter acts as IDOK.
    for (const TemplateDialog::Control& c : dialog.Controls())
        if (c.visible && c.item.className == "BUTTON" && (c.item.style & 0xF) == styles::BS_DEFPUSHBUTTON)
            return c.item.id;
    return IDOK;
}

// ---- system menu ----

std::vector<std::pair<SystemMenuItem, Rect>> TemplateDialogWindow::SystemMenuLayout() const
{
    // Painting and hit testing both use this layout, so what is highlighted is what a click
    // chooses. The full menu of three rows and a separator is 18 + 18 + 8 + 18 = 62 pixels high.
    std::vector<std::pair<SystemMenuItem, Rect>> layout;
    const LogFont font = DialogFont("MS Sans Serif", 8);
    TextEngine& engine = GetTextEngine();
    std::int32_t width = kMenuMinWidth;
    for (const SystemMenuItem& item : systemMenu) {
        const auto [label, right] = SplitMenuText(item.text);
        // The 40 covers the insets used when painting: 3 at both sides of the box, 20 before the
        // label and 8 after the text make 34, with 6 to spare. The 24 parts the label from the
        // text on the right.
        const std::int32_t w = engine.MeasureLine(font, WithoutMnemonic(label)).cx +
                               (right.empty() ? 0 : engine.MeasureLine(font, right).cx + 24) + 40;
        width = std::max(width, w);
    }
    const std::int32_t left = kFrameBorder;
    std::int32_t y = kFrameBorder + kCaptionHeight + 3;
    for (const SystemMenuItem& item : systemMenu) {
        const std::int32_t height = item.text.empty() ? kMenuSeparator : kMenuRow;
        layout.push_back({item, {left + 3, y, left + width - 3, y + height}});
        y += height;
    }
    return layout;
}

void TemplateDialogWindow::OpenSystemMenu()
{
    if (systemMenu.empty() || menuOpen)
        return;
    // Which items are enabled is settled at opening, from the current state: Restore when
    // minimised, Minimize otherwise.
    for (SystemMenuItem& item : systemMenu) {
        if (item.command == sc::Restore)
            item.enabled = minimised;
        else if (item.command == sc::Minimize)
            item.enabled = !minimised;
    }
    menuOpen = true;
    // From -1 the step lands on the first usable item. When the dialog is not minimised Restore is
    // disabled, so Minimize is lit.
    menuHighlight = -1;
    MoveMenuHighlight(1);
    Repaint();
}

void TemplateDialogWindow::CloseSystemMenu()
{
    if (!menuOpen)
        return;
    menuOpen = false;
    menuHighlight = -1;
    Repaint();
}

void TemplateDialogWindow::MoveMenuHighlight(int step)
{
    const int count = static_cast<int>(systemMenu.size());
    int at = menuHighlight;
    for (int tries = 0; tries < count; ++tries) {
        // Wraps at both ends; adding count keeps the sum from going negative. With four items, up
        // from 0 gives (0 - 1 + 4) % 4 = 3, and down from 3 gives 0.
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        const SystemMenuItem& item = systemMenu[static_cast<std::size_t>(at)];
        // Separators and disabled items are passed over. After one full round without a usable
        // item the highlight stays as it was.
        if (!item.text.empty() && item.enabled) {
            menuHighlight = at;
            return;
        }
    }
}

int TemplateDialogWindow::MenuItemAt(LParam position) const
{
    const Point p = WindowPointOf(position);
    const auto layout = SystemMenuLayout();
    // Answers separators and disabled items too; the callers decide whether such an item can be
    // used. The box's margin of 3 pixels counts as outside.
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].second.Contains(p))
            return static_cast<int>(i);
    return -1;
}

void TemplateDialogWindow::ChooseMenuItem(int index)
{
    if (index < 0 || index >= static_cast<int>(systemMenu.size()))
        return;
    // The item is copied and the menu closed before the command is sent, because the command may
    // end the dialog or change its state. A separator or disabled item leaves the menu open.
    const SystemMenuItem item = systemMenu[static_cast<std::size_t>(index)];
    if (item.text.empty() || !item.enabled)
        return;
    CloseSystemMenu();
    SendMessage(Handle(), msg::SysCommand, item.command, 0);
}

// True when the open menu took the message.
bool TemplateDialogWindow::MenuInput(std::uint32_t message, WParam wParam, LParam lParam)
{
    if (!menuOpen)
        return false;
    // While the menu is open it takes keyboard and mouse messages even when they change nothing,
    // so that the controls beneath do not react. Other messages, such as Paint and Close, pass on.
    switch (message) {
    case msg::KeyDown:
    case msg::SysKeyDown:
        if (wParam == vk::Up || wParam == vk::Down) {
            MoveMenuHighlight(wParam == vk::Up ? -1 : 1);
            Repaint();
        } else if (wParam == vk::Return) {
            ChooseMenuItem(menuHighlight);
        } else if (wParam == vk::Escape) {
            CloseSystemMenu();
        }
        return true;
    case msg::Char: {
        const char c = static_cast<char>(std::toupper(static_cast<int>(wParam & 0xFF)));
        // The letter is looked for before the tab, so the shortcut text on the right does not
        // count. The first match is tried and ends the search, even if that item is disabled.
        for (std::size_t i = 0; i < systemMenu.size(); ++i)
            if (c && Mnemonic(SplitMenuText(systemMenu[i].text).first) == c) {
                ChooseMenuItem(static_cast<int>(i));
                break;
            }
        return true;
    }
    case msg::MouseMove: {
        const int at = MenuItemAt(lParam);
        // The highlight moves only to a usable item and stays where it was when the pointer leaves
        // the menu.
        if (at >= 0 && at != menuHighlight && !systemMenu[static_cast<std::size_t>(at)].text.empty() &&
            systemMenu[static_cast<std::size_t>(at)].enabled) {
            menuHighlight = at;
            Repaint();
        }
        return true;
    }
    case msg::LButtonDown:
        // a press away from the menu closes it and does nothing else
        if (MenuItemAt(lParam) < 0)
            CloseSystemMenu();
        return true;
    case msg::LButtonUp:
        // The release of the click that opened the menu lies on the caption icon, outside the
        // items; its index is -1, so the menu stays open.
        ChooseMenuItem(MenuItemAt(lParam));
        return true;
    case msg::KeyUp:
    case msg::SysKeyUp:
    case msg::LButtonDblClk:
    case msg::RButtonDown:
    case msg::RButtonUp:
    case msg::MouseWheel:
        return true;
    default:
        return false;
    }
}

// ---- scrolling edits ----

bool TemplateDialogWindow::ScrollInput(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::MouseWheel: {
        // The wheel scrolls the edit under the last known pointer position. If there is none, the
        // first visible multi-line edit takes it.
        std::int32_t edit = dialog.EditAt(pointer);
        for (const TemplateDialog::Control& c : dialog.Controls())
            if (!edit && c.visible && IsMultiLineEdit(c))
                edit = c.item.id;
        if (!edit)
            return false;
        // The high word is read as signed, since turning towards the user is negative. A delta of
        // 240 gives 240 / 120 = 2 steps and scrolls by -6 lines, towards the start.
        const int delta = static_cast<std::int16_t>(HighWord(wParam));
        if (dialog.ScrollItem(edit, -static_cast<std::int64_t>(delta / 120) * kWheelLines))
            Repaint();
        return true;
    }
    case msg::LButtonDown:
    case msg::LButtonDblClk: {
        const Point p = ClientOf(lParam);
        const std::int32_t edit = dialog.EditAt(p);
        if (!edit)
            return false;
        // A page is one line less than is visible, so that a line of context remains: 10 visible
        // lines move by 9. It is at least 1, so a small edit still scrolls.
        const auto page = static_cast<std::int64_t>(std::max<std::size_t>(1, dialog.GetItemVisibleLines(edit) - 1));
        bool moved = false;
        switch (dialog.ScrollBarPartAt(edit, p)) {
        case ScrollPart::LineUp: moved = dialog.ScrollItem(edit, -1); break;
        case ScrollPart::LineDown: moved = dialog.ScrollItem(edit, 1); break;
        case ScrollPart::PageUp: moved = dialog.ScrollItem(edit, -page); break;
        case ScrollPart::PageDown: moved = dialog.ScrollItem(edit, page); break;
        case ScrollPart::Thumb:
            dragEdit = edit;
            // Remembers where inside the thumb it was grabbed. Subtracting this while dragging
            // keeps the thumb from jumping its top to the pointer.
            dragOffset = p.y - dialog.GetItemThumbTop(edit);
            break;
        case ScrollPart::None: break;
        }
        if (moved)
            Repaint();
        return true;
    }
    case msg::MouseMove:
        if (!dragEdit)
            return false;
        // A move without the left button held means its release was not seen here, for instance
        // outside the window. The drag ends and the move is passed on.
        if (!(wParam & 0x0001)) {
            dragEdit = 0;
            return false;
        }
        if (dialog.DragItemThumb(dragEdit, ClientOf(lParam).y - dragOffset))
            Repaint();
        return true;
    case msg::LButtonUp:
        if (!dragEdit)
            return false;
        dragEdit = 0;
        return true;
    default:
        return false;
    }
}

LResult TemplateDialogWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    // Recorded before any handler can take the message, since ScrollInput needs the position for a
    // later wheel message.
    if (message == msg::MouseMove)
        pointer = ClientOf(lParam);
    // The order matters: an open menu comes before everything else, then the minimised state, then
    // scrolling, and what is left reaches the buttons.
    if (MenuInput(message, wParam, lParam))
        return 0;
    if (minimised) {
        // the picture of a minimised window is only its icon: a click restores it
        if (message == msg::LButtonUp) {
            SendMessage(Handle(), msg::SysCommand, sc::Restore, 0);
            return 0;
        }
        // Input for controls that are not visible is dropped. SysKeyDown is let through, so
        // Alt+Space still opens the menu, now with Restore enabled.
        if (message == msg::LButtonDown || message == msg::MouseMove || message == msg::KeyDown ||
            message == msg::Char || message == msg::MouseWheel)
            return 0;
    }
    if (ScrollInput(message, wParam, lParam))
        return 0;
    switch (message) {
    case msg::KeyDown:
        // Enter and Escape travel as Command messages, like a click, so OnCommand is the single
        // place that handles them.
        if (wParam == vk::Return)
            SendMessage(Handle(), msg::Command, static_cast<WParam>(DefaultButton()));
        else if (wParam == vk::Escape)
            SendMessage(Handle(), msg::Command, IDCANCEL);
        return 0;
    case msg::SysKeyDown:
        if (wParam == vk::Space)
            OpenSystemMenu();
        else if (wParam == vk::F4 && !systemMenu.empty())
            SendMessage(Handle(), msg::SysCommand, sc::Close, 0);
        return 0;
    case msg::LButtonDown:
        // The icon is tested before the buttons and in window coordinates, because it lies in the
        // caption, above the client area.
        if (smallIcon && !systemMenu.empty() && CaptionIconRect().Contains(WindowPointOf(lParam))) {
            OpenSystemMenu();
            return 0;
        }
        pressed = ButtonAt(lParam);
        Repaint();
        return 0;
    case msg::LButtonUp: {
        int id = ButtonAt(lParam);
        int was = pressed;
        pressed = 0;
        Repaint();
        if (id && id == was) {
            // An automatic radio button or check box changes its state before the Command is sent,
            // so OnCommand reads the new state.
            if (const TemplateDialog::Control* c = dialog.FindControl(id)) {
                const std::uint32_t kind = c->item.style & styles::BS_TYPEMASK;
                if (kind == styles::BS_AUTORADIOBUTTON)
                    dialog.CheckRadioButton(id);
                else if (kind == styles::BS_AUTOCHECKBOX)
                    dialog.CheckItem(id, !c->checked);
                Repaint();
            }
            SendMessage(Handle(), msg::Command, static_cast<WParam>(id));
        }
        return 0;
    }
    case msg::Close:
        // Closing is treated as Cancel and goes through OnCommand, where a derived dialog can
        // refuse it.
        SendMessage(Handle(), msg::Command, IDCANCEL);
        return 0;
    case msg::Command:
        OnCommand(LowWord(wParam));
        return 0;
    case msg::SetIcon: {
        IconHandle& slot = wParam ? bigIcon : smallIcon;
        // The handle replaced is the message's result, so a caller can restore or release it.
        const IconHandle before = slot;
        slot = static_cast<IconHandle>(lParam);
        Repaint();
        return before;
    }
    case msg::GetIcon:
        return wParam ? bigIcon : smallIcon;
    case msg::SysCommand:
        // as every window: a disabled one takes no system command
        if (!IsWindowEnabled(Handle()))
            return 0;
        switch (sc::Of(wParam)) {
        case sc::Close:
            SendMessage(Handle(), msg::Close, 0, 0);
            break;
        case sc::Minimize:
            // The style is checked again because this command can also be sent by code, without
            // the menu that would not have offered it. A repeated Minimize does nothing.
            if (!minimised && (Style() & styles::WS_MINIMIZEBOX)) {
                minimised = true;
                Repaint();
                MinimiseNative(true);
            }
            break;
        case sc::Restore:
            if (minimised) {
                minimised = false;
                MinimiseNative(false);
                Repaint();
            }
            break;
        default:
            break;
        }
        return 0;
    default:
        return DialogWindow::WindowProc(message, wParam, lParam);
    }
}

void TemplateDialogWindow::Paint(DeviceContext& dc)
{
    if (minimised) {
        const int level = dc.SaveDC();
        DrawPopupFrame(dc, dialog.WindowSize(), dialog.GetCaption(), smallIcon);
        dc.RestoreDC(level);
    } else {
        dialog.Paint(dc, pressed, smallIcon);
    }
    // The menu is painted last, so it lies over the controls and also over the minimised picture.
    if (!menuOpen)
        return;
    const auto layout = SystemMenuLayout();
    if (layout.empty())
        return;
    const int level = dc.SaveDC();
    // The rows are grown by 3 pixels on all sides, which gives back the box that SystemMenuLayout
    // inset them from.
    Rect box{layout.front().second.left - 3, layout.front().second.top - 3, layout.front().second.right + 3,
             layout.back().second.bottom + 3};
    dc.FillRect(box, GetSysColor(COLOR_3DFACE));
    Rect edge = box;
    dc.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
    dc.SelectFont(DialogFont("MS Sans Serif", 8));
    dc.SetBkMode(BkMode::Transparent);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const auto& [item, r] = layout[i];
        if (item.text.empty()) {
            // Two lines, shadow over highlight, make an engraved rule in the middle of the row:
            // for a row from 50 to 58, y is 53 and the lines lie at 53 and 54.
            const std::int32_t y = (r.top + r.bottom) / 2 - 1;
            dc.FillRect({r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_3DSHADOW));
            dc.FillRect({r.left + 1, y + 1, r.right - 1, y + 2}, GetSysColor(COLOR_3DHIGHLIGHT));
            continue;
        }
        const bool lit = static_cast<int>(i) == menuHighlight;
        if (lit)
            dc.FillRect(r, GetSysColor(COLOR_ACTIVECAPTION));
        // plain names: the clang of Debian 12 lets no lambda capture a structured binding
        const auto split = SplitMenuText(item.text);
        const std::string& label = split.first;
        const std::string& right = split.second;
        Rect text{r.left + 20, r.top, r.right - 8, r.bottom};
        auto draw = [&](const Rect& at, Color ink) {
            dc.SetTextColor(ink);
            Rect left = at;
            dc.DrawText(label, left, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (!right.empty()) {
                Rect rightText = at;
                // The text on the right is drawn without prefix handling, so an ampersand in it
                // shows as it is; in the label it underlines the mnemonic.
                dc.DrawText(right, rightText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        };
        // A disabled item gets a light copy one pixel down and to the right under the grey text,
        // which looks engraved. On the highlight bar that copy is left out.
        if (!item.enabled) {
            if (!lit)
                draw(text.Offset(1, 1), GetSysColor(COLOR_3DHIGHLIGHT));
            draw(text, GetSysColor(COLOR_GRAYTEXT));
        } else {
            draw(text, lit ? GetSysColor(COLOR_CAPTIONTEXT) : GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    dc.RestoreDC(level);
}

void TemplateDialogWindow::OnCommand(int id)
{
    // Other ids are ignored here; a derived dialog handles its own buttons by overriding this.
    if (id == IDOK || id == IDCANCEL)
        EndDialog(id);
}

void TemplateDialogWindow::EndDialog(int result)
{
    // In a modal run the first result stands and the loop closes the window later. A modeless
    // dialog is hidden at once, but the object and its state remain.
    if (modal) {
        if (!modalResult)
            modalResult = result;
    } else {
        Hide();
    }
}

bool TemplateDialogWindow::Initialise()
{
    // OnInitDialog runs once for a modeless dialog, so creating it again after it was hidden shows
    // it with its former contents.
    if (initialised)
        return true;
    initialised = true;
    return OnInitDialog();
}

bool TemplateDialogWindow::Create(const DialogWindow* owner)
{
    if (!Initialise())
        return false;
    Show(owner);
    return true;
}

int TemplateDialogWindow::DoModal(DialogWindow* owner)
{
    // Set before Initialise, so that an EndDialog called in OnInitDialog is recorded as the
    // result; the loop below then does not run.
    modal = true;
    modalResult.reset();
    // A refused initialisation answers IDCANCEL before the owner has been disabled or anything
    // shown, so there is nothing to undo but the flag.
    if (!Initialise()) {
        modal = false;
        return IDCANCEL;
    }
    // Remembers whether this run disabled the owner. One that was disabled already is left so for
    // whoever did it.
    const bool ownerEnabled = owner && IsWindowEnabled(owner->Handle());
    if (ownerEnabled)
        EnableWindow(owner->Handle(), false);
    activeDialogs.push_back(this);
    Show(owner);
    while (!modalResult) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // The request is posted again for the outer loop, and this dialog ends as cancelled.
            PostQuitMessage(static_cast<int>(m.wParam));
            modalResult = IDCANCEL;
            break;
        }
        DispatchMessage(m);
    }
    activeDialogs.erase(std::remove(activeDialogs.begin(), activeDialogs.end(), this), activeDialogs.end());
    // The owner is enabled before Hide, because hiding hands the keyboard to the window below,
    // which is often the owner.
    if (ownerEnabled)
        EnableWindow(owner->Handle(), true);
    Hide();
    modal = false;
    initialised = false; // a later run starts the dialog afresh
    return *modalResult;
}

} // namespace platform
