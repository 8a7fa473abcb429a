/*
 * Hosts a KSWindow in a real child window of the platform. KSChildWindow owns the host, and the
 * host owns the hook that sees each message before the default handling does. Create builds the
 * host first and then the window, gives it the parent's font and calls OnInitChildWindow last.
 */
#include "ksui/frame/KSChildWindow.h"

#include "ksui/frame/KSWindowHook.h"

#include "platform/desktop.h"
#include "platform/message.h"

KSChildWindowHost::KSChildWindowHost(KSWindow* window)
    : platform::Window("Static"), window(window), hook(new KSWindowHook(this))
{
    hook->SetDelegate(window);
}

KSChildWindowHost::~KSChildWindowHost()
{
    // The window goes first, while the hook is still there, because WindowProc uses the hook for
    // any message that arrives during destruction.
    if (IsCreated())
        platform::DestroyWindow(*this);
    // Cleared only if the window still points at this hook, so that a hook set by someone else is
    // left alone.
    if (window && window->GetWindowHook() == hook)
        window->SetWindowHook(nullptr);
    delete hook;
}

platform::LResult KSChildWindowHost::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                platform::LParam lParam)
{
    platform::LResult result = 0;
    if (hook->HookWndMsg(message, wParam, lParam, &result))
        return result;
    return platform::Window::WindowProc(message, wParam, lParam);
}

KSChildWindow::KSChildWindow() = default;

KSChildWindow::~KSChildWindow()
{
    // Done here, while the KSWindow base still exists, because the host's destructor calls back
    // into it.
    delete host;
    host = nullptr;
}

bool KSChildWindow::Create(platform::Window* parent, const platform::Rect& rect)
{
    namespace styles = platform::styles;
    // Calling Create again replaces the earlier window.
    delete host;
    host = new KSChildWindowHost(this);
    if (!platform::CreateWindowEx(*host, 0, "KSChildWindow", styles::WS_CHILD | styles::WS_VISIBLE, rect, parent,
                                  -1)) {
        // After a failure no host remains, so GetHost gives null and Destroy does nothing.
        delete host;
        host = nullptr;
        return false;
    }
    // Without a parent, or if the parent reports no font, 0 is sent, which selects the system
    // font.
    platform::LResult font = parent ? platform::SendMessage(parent->Handle(), platform::msg::GetFont) : 0;
    platform::SendMessage(host->Handle(), platform::msg::SetFont, static_cast<platform::WParam>(font), 1);
    OnInitChildWindow();
    return true;
}

void KSChildWindow::OnInitChildWindow() {}

void KSChildWindow::Destroy()
{
    if (!host)
        return;
    platform::DestroyWindow(*host);
    delete host;
    host = nullptr;
}
