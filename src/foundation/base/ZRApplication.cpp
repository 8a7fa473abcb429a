/*
 * Brings the program up and runs the main thread's message loop. Run alternates idle work with
 * pumping: a message passes PreTranslateMessage, is dispatched unless that consumed it, and is
 * followed by OnEachMessage and the queued network events. Deferred notifications are delivered
 * from OnIdle or, while a modal box runs its own loop, from the hook that the constructor
 * installs. The static accessors reach the application through one file-level pointer, set by the
 * constructor, so the object must be constructed on the thread that will run the loop and before
 * SetMainWindow is called.
 */
#include "foundation/base/ZRApplication.h"

#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRTextFilter.h"
#include "platform/Profile.h"
#include "platform/crt_random.h"
#include "platform/dialogs.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

ZRApplication* g_application = nullptr;
ZRApplicationServices* g_services = nullptr;

// The defaults are built on first use. An installed object is only borrowed, so it must stay alive
// until it is replaced or reset with null.
ZRApplicationServices& Services()
{
    static ZRApplicationServices defaults;
    return g_services ? *g_services : defaults;
}

// The profile store keeps every value below this maker key.
constexpr const char* kProfileKey = platform::Profile::kMakerKey;

} // namespace

std::string ZRApplicationServices::GetProgramFilePath()
{
    std::error_code ec;
    // The error_code overload reports failure without throwing; the empty path then makes
    // InitInstance leave the working directory alone.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

int ZRApplicationServices::GetScreenBitsPerPixel() { return 32; }

void ZRApplicationServices::ShowMessage(const std::string& caption, const std::string& text)
{
    platform::MessageBoxRequest box;
    box.caption = caption;
    box.text = text;
    box.flags = platform::MB_OK;
    box.hasOwner = false;
    platform::ShowMessageBox(box);
}

void ZRApplicationServices::SetProfileKey(const std::string&) {}

namespace {

// A box or modal dialog on the main thread keeps delivering what workers queued,
// so that a worker waiting for the queue to drain is not held up by it.
void DeliverInModalLoop()
{
    const ZRApplication* app = ZRApplication::GetApplication();
    // The observers belong to the main thread, so a modal loop on another thread must not deliver
    // to them.
    if (!app || app->GetThreadId() != platform::CurrentThreadId() || !ZRDeferredNotifications::IsPending())
        return;
    // Cleared before delivery, so that a notification queued while Deliver runs stays marked as
    // pending instead of being wiped out afterwards.
    ZRDeferredNotifications::ClearPending();
    ZRDeferredNotifications::Deliver();
}

} // namespace

ZRApplication::ZRApplication() : m_thread(platform::CurrentThreadId())
{
    g_application = this;
    // Notifications queued for the main thread's observers wake this thread.
    ZRDeferredNotifications::SetWakeThread(m_thread);
    platform::SetModalIdleHook(&DeliverInModalLoop);
}

ZRApplication::~ZRApplication()
{
    m_accelerators.reset();
    // Only the registered application undoes the registration. If a newer one has taken over, its
    // pointer, wake thread and hook stay in place.
    if (g_application == this) {
        g_application = nullptr;
        if (ZRDeferredNotifications::GetWakeThread() == m_thread)
            ZRDeferredNotifications::SetWakeThread(0);
        if (platform::GetModalIdleHook() == &DeliverInModalLoop)
            platform::SetModalIdleHook(nullptr);
    }
}

ZRApplication* ZRApplication::GetApplication() { return g_application; }

platform::Window* ZRApplication::GetMainWindow() { return g_application ? g_application->m_mainWindow : nullptr; }

void ZRApplication::SetMainWindow(platform::Window* window)
{
    // Without an application the window is dropped silently, not remembered for later.
    if (g_application)
        g_application->m_mainWindow = window;
}

void ZRApplication::SetServices(ZRApplicationServices* services) { g_services = services; }

bool ZRApplication::LoadAcceleratorTable(int resource)
{
    auto table = platform::FindAcceleratorTable(resource);
    // A failed lookup keeps the table that was loaded before.
    if (!table)
        return false;
    m_accelerators = std::move(table);
    return true;
}

std::string ZRApplication::ColourDepthMessage(const std::string& name)
{
    return "Sorry, \"" + name + "\" requires at least 16 bit color.\n\n"
           "Either change display settings now to continue, or run this program again after "
           "changing the display settings.";
}

bool ZRApplication::TestColourDepth()
{
    ZRApplicationServices& services = Services();
    if (services.GetScreenBitsPerPixel() > 15)
        return true;
    const std::string name = GetApplicationName();
    services.ShowMessage(name, ColourDepthMessage(name));
    // The depth is asked for again because the user may have changed the display while the box was
    // open: 8 bits brings up the box, and a switch to 16 before closing it lets start-up go on.
    return services.GetScreenBitsPerPixel() >= 16;
}

bool ZRApplication::InitInstance()
{
    ZRApplicationServices& services = Services();
    // Every relative path of the program is relative to the program's folder.
    const std::string path = services.GetProgramFilePath();
    const auto cut = path.find_last_of("/\\");
    if (cut != std::string::npos) {
        // "/opt/game/run" gives "/opt/game", while "/run" must keep its slash, since an empty
        // folder name could not be entered.
        const std::string folder = cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
        if (::chdir(folder.c_str()) != 0) {
            // the working directory stays as it was
        }
    }
    // A refusal here leaves the profile key, text filter and random seeds unset, but the working
    // directory has already changed.
    if (!TestColourDepth())
        return false;
    m_profileKey = kProfileKey;
    services.SetProfileKey(m_profileKey);
    SetArchiveTextFilter(&ZRTextFilter::GetInstance());
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    platform::SeedRand(static_cast<uint32_t>(std::time(nullptr)));
    return true;
}

bool ZRApplication::PumpMessage()
{
    if (!platform::GetMessage(m_current)) {
        // The quit message carries the exit code in wParam; it is kept for ExitInstance to return.
        m_exitCode = static_cast<int>(m_current.wParam);
        return false;
    }
    if (!PreTranslateMessage(m_current))
        platform::DispatchMessage(m_current);
    return true;
}

bool ZRApplication::IsIdleMessage(const platform::Message& message)
{
    // A mouse that did not move and paint requests are no reason for idle work.
    if (message.message == platform::msg::MouseMove) {
        // The flag is needed because 0 is also a real position: without it a first move at 0 would
        // count as no movement.
        if (m_hasMousePos && message.lParam == m_lastMousePos)
            return false;
        m_hasMousePos = true;
        m_lastMousePos = message.lParam;
        return true;
    }
    return message.message != platform::msg::Paint;
}

int ZRApplication::Run()
{
    bool idle = true;
    long count = 0;
    platform::Message peek;
    for (;;) {
        // The peek leaves the message in the queue for PumpMessage. With the base OnIdle, count 0
        // returns true and count 1 returns false, so idle work runs twice and then stops.
        while (idle && !platform::PeekMessage(peek, false)) {
            if (!OnIdle(count++))
                idle = false;
        }
        // The body runs at least once even with an empty queue; this is where the thread rests in
        // GetMessage when idle work is done.
        do {
            if (!PumpMessage())
                return ExitInstance();
            OnEachMessage();
            // Events that network threads queued while no window was there to wake.
            NetEventQueue::ProcessEvents();
            if (IsIdleMessage(m_current)) {
                idle = true;
                count = 0;
            }
        } while (platform::PeekMessage(peek, false));
    }
}

bool ZRApplication::PreTranslateMessage(platform::Message& message)
{
    if (m_accelerators && m_mainWindow &&
        platform::TranslateAccelerator(m_mainWindow->Handle(), *m_accelerators, message))
        return true;
    return false;
}

bool ZRApplication::OnIdle(long count)
{
    if (ZRDeferredNotifications::IsPending()) {
        ZRDeferredNotifications::ClearPending();
        ZRDeferredNotifications::Deliver();
    }
    // The base idle work wants a second call, then rests until the next message.
    return count < 1;
}

int ZRApplication::ExitInstance() { return m_exitCode; }

void ZRApplication::OnEachMessage() {}
