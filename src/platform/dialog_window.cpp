#include "platform/dialog_window.h"
#include "platform/colour_dialog_window.h"
#include "platform/file_dialog_window.h"

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/message_sdl.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex displayMutex;
DialogDisplay currentDisplay = DialogDisplay::Console;
thread_local std::vector<MessageBoxWindow*> activeBoxes;

} // namespace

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
    if (display == DialogDisplay::Console) {
        SetMessageBoxRunner(nullptr);
        SetFileDialogRunner(nullptr);
        SetColourDialogRunner(nullptr);
    } else {
        SetMessageBoxRunner([](const MessageBoxRequest& request) {
            MessageBoxWindow box(request);
            return box.RunModal();
        });
        SetFileDialogRunner([](const FileDialogRequest& request, std::string& path) {
            FileDialogWindow dialog(request);
            return dialog.RunModal(path);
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
    auto named = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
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
            UnbindSdlWindow(id);
            SDL_DestroyWindow(window);
        }
    }
};

DialogWindow::DialogWindow(std::string className, std::string caption)
    : Window(std::move(className), std::move(caption))
{
}

DialogWindow::~DialogWindow() { HideOverlay(this); }

void DialogWindow::Show()
{
    if (visible)
        return;
    visible = true;
    size = ComputeSize();
    if (GetDialogDisplay() == DialogDisplay::Sdl) {
        native = std::make_unique<Native>();
        std::string title = Windows1252ToUtf8(Text());
        // our own frame and caption are drawn into the picture
        native->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.cx,
                                          size.cy, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        if (native->window) {
            native->id = SDL_GetWindowID(native->window);
            BindSdlWindow(native->id, Handle());
            SDL_RaiseWindow(native->window); // above the desktop's window
        }
    } else if (GetDialogDisplay() == DialogDisplay::Headless) {
        ShowOverlay(this, &frame);
    }
    Repaint();
}

std::uint32_t DialogWindow::NativeWindowId() const { return native ? native->id : 0; }

void DialogWindow::Hide()
{
    visible = false;
    native.reset();
    HideOverlay(this);
}

void DialogWindow::Repaint()
{
    if (!visible)
        return;
    Size now = ComputeSize();
    if (!(now == size)) {
        size = now;
        if (native && native->window)
            SDL_SetWindowSize(native->window, size.cx, size.cy);
    }
    frame = Image(size.cx, size.cy);
    DeviceContext dc(frame);
    Paint(dc);
    if (native && native->window) {
        SDL_Surface* surface = SDL_GetWindowSurface(native->window);
        if (surface) {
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

Size MessageBoxWindow::ComputeSize() { return FrameSizeForClient(layout.client); }

void MessageBoxWindow::Paint(DeviceContext& dc) { PaintMessageBox(dc, request, layout, pressed); }

int MessageBoxWindow::ButtonAt(LParam position) const
{
    Point p{LowWord(static_cast<std::uintptr_t>(position)) - kFrameBorder,
            HighWord(static_cast<std::uintptr_t>(position)) - kFrameBorder - kCaptionHeight};
    for (const auto& [button, rect] : layout.buttons)
        if (rect.Contains(p))
            return button.id;
    return 0;
}

void MessageBoxWindow::End(int id)
{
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
        return 0;
    case msg::Char: {
        // a button's mnemonic letter presses it
        char c = static_cast<char>(std::toupper(static_cast<int>(wParam & 0xFF)));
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
        return Window::WindowProc(message, wParam, lParam);
    }
}

int MessageBoxWindow::RunModal()
{
    activeBoxes.push_back(this);
    Show();
    while (!result) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // the loop that asked to quit must still see the request
            PostQuitMessage(static_cast<int>(m.wParam));
            int escape = MessageBoxEscapeResult(request.flags);
            result = escape ? escape : MessageBoxDefaultResult(request.flags);
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    activeBoxes.pop_back();
    return *result;
}

MessageBoxWindow* GetActiveMessageBox() { return activeBoxes.empty() ? nullptr : activeBoxes.back(); }

TemplateDialogWindow::TemplateDialogWindow(const DialogTemplate& t)
    : DialogWindow("#32770", t.caption), dialog(t)
{
}

int TemplateDialogWindow::ButtonAt(LParam position) const
{
    Point p{LowWord(static_cast<std::uintptr_t>(position)) - kFrameBorder,
            HighWord(static_cast<std::uintptr_t>(position)) - kFrameBorder - kCaptionHeight};
    for (const TemplateDialog::Control& c : dialog.Controls())
        if (TemplateDialog::IsClickable(c) && c.rect.Contains(p))
            return c.item.id;
    return 0;
}

int TemplateDialogWindow::DefaultButton() const
{
    for (const TemplateDialog::Control& c : dialog.Controls())
        if (c.visible && c.item.className == "BUTTON" && (c.item.style & 0xF) == styles::BS_DEFPUSHBUTTON)
            return c.item.id;
    return IDOK;
}

LResult TemplateDialogWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::KeyDown:
        if (wParam == vk::Return)
            SendMessage(Handle(), msg::Command, static_cast<WParam>(DefaultButton()));
        else if (wParam == vk::Escape)
            SendMessage(Handle(), msg::Command, IDCANCEL);
        return 0;
    case msg::LButtonDown:
        pressed = ButtonAt(lParam);
        Repaint();
        return 0;
    case msg::LButtonUp: {
        int id = ButtonAt(lParam);
        int was = pressed;
        pressed = 0;
        Repaint();
        if (id && id == was) {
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
        SendMessage(Handle(), msg::Command, IDCANCEL);
        return 0;
    case msg::Command:
        OnCommand(LowWord(wParam));
        return 0;
    default:
        return DialogWindow::WindowProc(message, wParam, lParam);
    }
}

void TemplateDialogWindow::OnCommand(int id)
{
    if (id == IDOK || id == IDCANCEL)
        EndDialog(id);
}

void TemplateDialogWindow::EndDialog(int result)
{
    if (modal) {
        if (!modalResult)
            modalResult = result;
    } else {
        Hide();
    }
}

int TemplateDialogWindow::DoModal()
{
    modal = true;
    modalResult.reset();
    Show();
    while (!modalResult) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            modalResult = IDCANCEL;
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    modal = false;
    return *modalResult;
}

} // namespace platform
