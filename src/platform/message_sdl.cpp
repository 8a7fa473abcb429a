/*
 * Feeds SDL's events into the message queue of the one thread that claims them. Poll and Wait take
 * events off SDL's queue and hand each to Translate, which first offers it to the desktop's window
 * as injected input and otherwise posts messages to a window handle. That handle comes from a map
 * of SDL window ids, with one input window as the fallback; both sit behind a mutex. UseSdlEvents
 * must run on the thread whose loop is to receive the input, and StopSdlEvents on that same
 * thread.
 */
#include "platform/message_sdl.h"

#include "platform/desktop.h"
#include "platform/drop_files.h"
#include "platform/message.h"
#include "platform/xml_text.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// Guards g_bound and g_inputWindow. The lookups copy the handle out and release the lock before
// anything is posted.
std::mutex g_bindMutex;
std::map<std::uint32_t, WindowHandle> g_bound;
WindowHandle g_inputWindow = 0;
// The thread that holds the SDL back end, 0 while none does.
std::atomic<ThreadId> g_owner{0};

// Letters map to their upper-case code whatever Shift does, so SDLK_c gives 'C' (0x43), and F5
// gives 0x70 + 4 = 0x74. Left and right modifiers share one code. 0 means the key has no code
// here, and callers then send no key message.
std::uint16_t VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<std::uint16_t>(vk::F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT: case SDLK_RALT: return vk::Menu;
    case SDLK_EQUALS: return vk::OemPlus;
    case SDLK_COMMA: return vk::OemComma;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    case SDLK_BACKQUOTE: return vk::OemTilde;
    case SDLK_BACKSLASH: return vk::OemBackslash;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_NUMLOCKCLEAR: return vk::NumLock;
    case SDLK_SCROLLLOCK: return vk::Scroll;
    default: return 0;
    }
}

// The KMOD_ masks cover the left and the right key, so either one sets the bit.
std::uint32_t KeyStateOf(std::uint16_t mod)
{
    std::uint32_t s = 0;
    if (mod & KMOD_SHIFT) s |= KeyShift;
    if (mod & KMOD_CTRL) s |= KeyControl;
    if (mod & KMOD_ALT) s |= KeyAlt;
    return s;
}

// An SDL window without a binding falls back to the input window. The answer is 0 when that is
// unset too, and PostTo drops such a message.
WindowHandle TargetOf(std::uint32_t sdlWindowId)
{
    std::lock_guard<std::mutex> lock(g_bindMutex);
    auto it = g_bound.find(sdlWindowId);
    return it != g_bound.end() ? it->second : g_inputWindow;
}

// The window bound to the SDL window, or 0: window events of other windows are no one's.
WindowHandle BoundTo(std::uint32_t sdlWindowId)
{
    std::lock_guard<std::mutex> lock(g_bindMutex);
    auto it = g_bound.find(sdlWindowId);
    return it != g_bound.end() ? it->second : 0;
}

void PostTo(WindowHandle target, std::uint32_t message, WParam wParam, LParam lParam, std::uint32_t keyState)
{
    if (target)
        PostInput(Message{target, message, wParam, lParam, 0, keyState});
}

// The desktop's button of an SDL button; nothing for the middle one.
std::optional<MouseButton> ButtonOf(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_X1: return MouseButton::X1;
    case SDL_BUTTON_X2: return MouseButton::X2;
    default: return std::nullopt;
    }
}

// Builds the wParam of a mouse message: buttons from the given SDL mask, Shift and Control from
// SDL's present modifier state, because SDL's mouse events carry no modifiers. Left button with
// Control held gives 0x0001 | 0x0008 = 0x0009.
WParam MouseFlags(std::uint32_t buttons)
{
    WParam w = 0;
    if (buttons & SDL_BUTTON_LMASK) w |= 0x0001;
    if (buttons & SDL_BUTTON_RMASK) w |= 0x0002;
    if (buttons & SDL_BUTTON_X1MASK) w |= 0x0020;
    if (buttons & SDL_BUTTON_X2MASK) w |= 0x0040;
    const std::uint32_t keys = KeyStateOf(static_cast<std::uint16_t>(SDL_GetModState()));
    if (keys & KeyShift) w |= 0x0004;
    if (keys & KeyControl) w |= 0x0008;
    return w;
}

// The character a key press makes that text input never gives: Backspace's 8,
// Enter's 13 and the control characters of Ctrl with a letter (1 to 26); 0 for none.
int ControlCharacter(const SDL_Keysym& key)
{
    // Tested first, so that Alt with Enter or Backspace makes no character and stays a plain
    // system key.
    if (key.mod & KMOD_ALT)
        return 0;
    if (key.sym == SDLK_BACKSPACE)
        return 8;
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)
        return 13;
    // Ctrl+C gives 1 + 2 = 3.
    if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 1 + static_cast<int>(key.sym - SDLK_a);
    return 0;
}

// UTF-8 text to the characters of the program's code page that it shares with Latin-1.
void PostText(WindowHandle target, const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        std::uint32_t c = *p++;
        // Two-byte sequences are decoded here: C3 A9 becomes (0x03 << 6) | 0x29 = 0xE9. The
        // terminating zero is not a continuation byte, so text cut off after a lead byte is not
        // read past its end.
        if (c >= 0xC0 && c < 0xE0 && (*p & 0xC0) == 0x80) {
            c = ((c & 0x1F) << 6) | (*p++ & 0x3F);
        } else if (c >= 0x80) {
            // Longer sequences and stray bytes are skipped whole: for E2 82 AC the lead is already
            // consumed, and this passes over the other two.
            while ((*p & 0xC0) == 0x80)
                ++p;
            continue;
        }
        // The codes 0x80 to 0x9F are control characters in Latin-1 but mostly printable ones in
        // Windows-1252, so they are left out.
        if (c < 0x80 || c >= 0xA0)
            PostTo(target, msg::Char, c, 1, 0);
    }
}

class SdlEventSource final : public EventSource {
public:
    explicit SdlEventSource(std::uint32_t wakeType) : m_wakeType(wakeType) {}

    void Poll() override
    {
        PresentSdlDesktop();
        // SDL_PeepEvents does not gather native events itself, so without the pump the loop would
        // see just what was already queued.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            Translate(e);
    }

    // SDL's own blocking wait keeps the newest window as the one to wake it
    // through and, in the SDL of Debian 12, keeps it after a timed wait runs
    // out: a dialog's window destroyed after that is written to at the next
    // event, and the X server's error ends the program. Polling never sets it.
    void Wait(std::uint32_t timeoutMs) override
    {
        PresentSdlDesktop();
        const std::uint32_t start = SDL_GetTicks();
        for (;;) {
            SDL_PumpEvents();
            SDL_Event e;
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                Translate(e);
                // One event is enough to end the wait: the caller's loop can then look at its
                // queue, and the next Poll takes the rest.
                return;
            }
            // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps
            // round. A timeout of 0 makes one pass and returns without sleeping.
            const std::uint32_t waited = SDL_GetTicks() - start;
            if (timeoutMs != kWaitForever && waited >= timeoutMs)
                return;
            // The last sleep is cut to what remains: a timeout of 10 ms sleeps about 4, 4 and 2.
            const std::uint32_t left = timeoutMs == kWaitForever ? kPollMs : timeoutMs - waited;
            SDL_Delay(std::min(kPollMs, left));
        }
    }

    // SDL_PushEvent may be called from any thread. The event stays in SDL's queue until it is
    // taken, so a wake that comes just before a Wait still ends it; one already sleeping notices
    // after its current short delay.
    void Wake() override
    {
        SDL_Event e{};
        e.type = m_wakeType;
        SDL_PushEvent(&e);
    }

private:
    static constexpr std::uint32_t kPollMs = 4;

    // The desktop's window: its events are input at screen points.
    static bool ToDesktop(const SDL_Event& e)
    {
        // 0 means there is no desktop window, and every event then goes on to Translate's own
        // switch.
        const std::uint32_t desktop = SdlDesktopWindowId();
        if (!desktop)
            return false;
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.windowID != desktop)
                return false;
            if (std::uint16_t key = VirtualKey(e.key.keysym.sym))
                InjectKey(key, e.type == SDL_KEYDOWN);
            // Backspace, Enter and Ctrl with a letter never arrive as SDL_TEXTINPUT, so their
            // characters are injected here, after the key itself.
            if (const int c = e.type == SDL_KEYDOWN ? ControlCharacter(e.key.keysym) : 0)
                InjectChar(static_cast<std::uint8_t>(c));
            // True even for a key without a code: the event belonged to the desktop and must not
            // be posted a second time by Translate.
            return true;
        case SDL_TEXTINPUT:
            if (e.text.windowID != desktop)
                return false;
            for (char c : Utf8ToWindows1252(e.text.text))
                InjectChar(static_cast<std::uint8_t>(c));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != desktop)
                return false;
            InjectMouseMove({e.motion.x, e.motion.y});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != desktop)
                return false;
            if (const std::optional<MouseButton> button = ButtonOf(e.button.button))
                InjectMouseButton(*button, e.type == SDL_MOUSEBUTTONDOWN, {e.button.x, e.button.y});
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.windowID != desktop)
                return false;
            // The wheel turns at the desktop's current pointer position; one notch counts as 120.
            InjectMouseWheel(GetCursorPos(), e.wheel.y * 120);
            return true;
        default:
            return false;
        }
    }

    void Translate(const SDL_Event& e)
    {
        if (e.type == m_wakeType)
            return; // only there to end a wait
        if (ToDesktop(e))
            return;
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::uint16_t key = VirtualKey(e.key.keysym.sym);
            if (!key)
                return;
            const std::uint32_t keys = KeyStateOf(e.key.keysym.mod);
            const bool down = e.type == SDL_KEYDOWN;
            // With Alt held, keys are system keys, as the accelerator tables expect.
            std::uint32_t m = (keys & KeyAlt) ? (down ? msg::SysKeyDown : msg::SysKeyUp)
                                              : (down ? msg::KeyDown : msg::KeyUp);
            // Bit 30 marks a key that was already down, so auto-repeat carries 0x40000001 and a
            // first press 1.
            LParam l = e.key.repeat ? (LParam(1) << 30) | 1 : 1;
            PostTo(TargetOf(e.key.windowID), m, key, l, keys);
            // The character follows its key message, so Ctrl+C posts KeyDown 'C' and then Char 3.
            // With Alt held there is none.
            if (const int c = down ? ControlCharacter(e.key.keysym) : 0)
                PostTo(TargetOf(e.key.windowID), msg::Char, static_cast<WParam>(c), l, keys);
            break;
        }
        case SDL_TEXTINPUT:
            PostText(TargetOf(e.text.windowID), e.text.text);
            break;
        case SDL_MOUSEMOTION:
            PostTo(TargetOf(e.motion.windowID), msg::MouseMove, MouseFlags(e.motion.state),
                   MakeLParam(e.motion.x, e.motion.y), 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            std::uint32_t m;
            // Just the second click of a series is a double click; a third arrives as a plain
            // LButtonDown.
            if (e.button.button == SDL_BUTTON_LEFT)
                m = down ? (e.button.clicks == 2 ? msg::LButtonDblClk : msg::LButtonDown) : msg::LButtonUp;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                m = down ? msg::RButtonDown : msg::RButtonUp;
            else if (e.button.button == SDL_BUTTON_X1 || e.button.button == SDL_BUTTON_X2)
                m = down ? msg::XButtonDown : msg::XButtonUp;
            else
                return;
            // SDL's button event names the button that changed but not the others held, so the
            // mask is asked for separately.
            WParam flags = MouseFlags(SDL_GetMouseState(nullptr, nullptr));
            if (m == msg::XButtonDown || m == msg::XButtonUp)
                flags |= static_cast<WParam>(e.button.button == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2) << 16;
            PostTo(TargetOf(e.button.windowID), m, flags, MakeLParam(e.button.x, e.button.y), 0);
            break;
        }
        case SDL_MOUSEWHEEL:
            // The cast to 16 bits keeps the sign within the high word: one notch down is -120, or
            // 0xFF88, giving a wParam of 0xFF880000.
            PostTo(TargetOf(e.wheel.windowID), msg::MouseWheel,
                   static_cast<WParam>(static_cast<std::uint16_t>(e.wheel.y * 120)) << 16, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            // Close may fall back to the input window, whereas the two events below reach just a
            // window bound to this SDL window.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                PostTo(TargetOf(e.window.windowID), msg::Close, 0, 0, 0);
            // a window of its own shows its picture again where the screen lost it,
            // and comes back from the display's minimising as from its own menu's
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                PostTo(BoundTo(e.window.windowID), msg::Paint, 0, 0, 0);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                PostTo(BoundTo(e.window.windowID), msg::SysCommand, sc::Restore, 0, 0);
            break;
        case SDL_DROPBEGIN:
            m_dropped.clear();
            m_dropping = true;
            break;
        case SDL_DROPFILE:
            // SDL hands over ownership of the file name, so it is freed once copied.
            if (e.drop.file) {
                m_dropped.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            // a back end that sends no begin and end gives each file alone
            if (!m_dropping)
                PostDrop(e.drop.windowID);
            break;
        case SDL_DROPCOMPLETE:
            m_dropping = false;
            PostDrop(e.drop.windowID);
            break;
        case SDL_QUIT: {
            // SDL does not give a window the id 0, so this normally finds the input window.
            // Closing is left to that window's procedure; with no window to ask, the loop itself
            // is told to end.
            WindowHandle target = TargetOf(0);
            if (target)
                PostTo(target, msg::Close, 0, 0, 0);
            else
                PostQuitMessage(0);
            break;
        }
        default:
            break;
        }
    }

    // The desktop's drops go to the window under the pointer, another SDL
    // window's to the window bound to it.
    void PostDrop(std::uint32_t sdlWindowId)
    {
        std::vector<std::string> files;
        // The swap empties the list for the next drop, which matters where no begin event clears
        // it.
        files.swap(m_dropped);
        if (files.empty())
            return;
        const std::uint32_t desktop = SdlDesktopWindowId();
        // A drop that names no SDL window (id 0) also counts as the desktop's while there is one.
        if (desktop && (sdlWindowId == desktop || sdlWindowId == 0))
            PostDroppedFiles(std::move(files), GetCursorPos());
        else
            PostDroppedFiles(FromHandle(TargetOf(sdlWindowId)), std::move(files), GetCursorPos());
    }

    std::uint32_t m_wakeType;
    std::vector<std::string> m_dropped;
    bool m_dropping = false;
};

} // namespace

bool UseSdlEvents()
{
    const ThreadId me = CurrentThreadId();
    ThreadId expected = 0;
    // Claims the back end in one atomic step. On failure `expected` holds the present owner, so a
    // repeated call on the owning thread answers true without a second initialisation, and another
    // thread gets false.
    if (!g_owner.compare_exchange_strong(expected, me))
        return expected == me;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        g_owner = 0;
        return false;
    }
    const std::uint32_t wakeType = SDL_RegisterEvents(1);
    // SDL answers -1 when it has no event numbers left. The subsystem and the claim are given
    // back, so a later call can try again.
    if (wakeType == static_cast<std::uint32_t>(-1)) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        g_owner = 0;
        return false;
    }
    SetEventSource(std::make_shared<SdlEventSource>(wakeType));
    return true;
}

void StopSdlEvents()
{
    // SetEventSource acts on the calling thread's queue, so a call from any other thread does
    // nothing.
    if (g_owner.load() != CurrentThreadId())
        return;
    // The source is detached before the event subsystem is released, so the loop no longer polls
    // it, and the claim is cleared last, so no other thread can start SDL events halfway through.
    SetEventSource(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    g_owner = 0;
}

// Binding an id again replaces its window. The entry stays until UnbindSdlWindow removes it.
void BindSdlWindow(std::uint32_t sdlWindowId, WindowHandle window)
{
    std::lock_guard<std::mutex> lock(g_bindMutex);
    g_bound[sdlWindowId] = window;
}

// Later input for the id goes to the input window; an id that was never bound is ignored.
void UnbindSdlWindow(std::uint32_t sdlWindowId)
{
    std::lock_guard<std::mutex> lock(g_bindMutex);
    g_bound.erase(sdlWindowId);
}

// Sets the fallback for SDL windows without a binding; 0 leaves their input without a target.
void SetSdlInputWindow(WindowHandle window)
{
    std::lock_guard<std::mutex> lock(g_bindMutex);
    g_inputWindow = window;
}

} // namespace platform
