/*
 * Runs the title screen as a child window that paints the menu, follows the pointer and turns
 * clicks into commands. WindowProc feeds mouse moves to SetHover, clicks to Choose and timer ticks
 * to OnTimer; Paint scales the button rectangles that ButtonAt later tests. The object deletes
 * itself, so its lifetime hangs on two members: m_destroyed records that the window has gone, and
 * m_busy counts commands still running. Whichever ends last, the window or the outermost command,
 * performs the delete.
 */
#include "app/shell/StartupWindow.h"

#include "app/testing/TestRunHarness.h"
#include "display/animation/FPAnimation.h"
#include "display/media/sound/WaveSound.h"
#include "ksui/drawing/KSGraphics.h"
#include "platform/crt_random.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace {

// Kept outside the object, so a second start window in the same process doesn't choose NEW again
// until ResetTestRunChoice is called.
bool g_testRunChosen = false;

// The order carries meaning: 0 to 4 are the radio sounds that OnTimer draws from, 5 is kHoverSound
// and 6 is kClickSound.
const char* const kSoundFiles[StartupWindow::kSoundCount] = {
    "Sounds\\Startup\\Radio1.wav", "Sounds\\Startup\\Radio2.wav", "Sounds\\Startup\\Radio3.wav",
    "Sounds\\Startup\\Radio4.wav", "Sounds\\Startup\\Radio5.wav", "Sounds\\Startup\\Switch1.wav",
    "Sounds\\Startup\\Switch2.wav"};

} // namespace

const platform::Rect StartupWindow::kDesignTargets[kButtonCount] = {
    {807, 486, 965, 521}, {807, 526, 965, 561}, {807, 566, 965, 601},
    {807, 606, 965, 641}, {807, 666, 965, 701}, {807, 706, 965, 741}};

bool StartupSound::Load(const std::string& path)
{
    // The old buffer goes first, so a missing device or an unreadable file leaves the sound empty,
    // and Play, Stop and IsPlaying then do nothing.
    m_buffer.Release();
    DirectSound& sound = DirectSound::GetInstance();
    if (!sound.HasDevice())
        return false;
    const std::string file = platform::ToNativePath(path);
    WaveSound wave;
    if (!wave.LoadFromFile(file) ||
        !m_buffer.CreateSecondary(sound, kBufferFlags, wave.GetFrameCount(), *wave.GetFormat()))
        return false;
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstSize = 0;
    std::uint32_t secondSize = 0;
    // The lock starts at 0 and spans the whole buffer, so it doesn't wrap round and the samples
    // all fit in the first piece.
    if (m_buffer.Lock(0, wave.GetFrameCount() * WaveSound::GetBytesPerFrame(*wave.GetFormat()), first, firstSize,
                      second, secondSize, 0)) {
        wave.CopySamples(first, firstSize);
        m_buffer.Unlock(first, firstSize, second, secondSize);
    }
    m_buffer.SetName(file);
    return true;
}

void StartupSound::Play()
{
    if (!m_buffer.IsCreated())
        return;
    // Stopping and rewinding make a sound that is still playing start again from its beginning.
    // The volume is read at each play, so a changed setting takes effect the next time.
    m_buffer.Stop();
    if (FPAnimation* animation = FPAnimation::GetInstance())
        m_buffer.SetVolume(animation->GetVolume());
    m_buffer.SetCurrentPosition(0);
    m_buffer.Play();
}

void StartupSound::Stop()
{
    if (m_buffer.IsCreated())
        m_buffer.Stop();
}

bool StartupSound::IsPlaying()
{
    std::uint32_t status = 0;
    return m_buffer.IsCreated() && m_buffer.GetStatus(status) && (status & DirectSoundBuffer::kStatusPlaying);
}

StartupWindow::StartupWindow() : platform::Window("Static", "sdghdsfgd")
{
    static const platform::Rect kNormal[kButtonCount] = {{0, 0, 158, 35},    {0, 37, 158, 72},
                                                         {0, 74, 158, 109},  {0, 111, 158, 146},
                                                         {0, 148, 158, 183}, {0, 185, 158, 220}};
    for (int i = 0; i < kButtonCount; ++i) {
        StartupButton& button = m_buttons[static_cast<size_t>(i)];
        // The unscaled rectangle serves until the first paint replaces it. The highlighted picture
        // lies 160 to the right of the normal one, so 0 to 158 becomes 160 to 318.
        button.target = kDesignTargets[i];
        button.normal = kNormal[i];
        button.highlighted = {kNormal[i].left + 160, kNormal[i].top, kNormal[i].right + 160, kNormal[i].bottom};
    }
}

StartupWindow::~StartupWindow()
{
    if (IsCreated() && !m_destroyed)
        platform::DestroyWindow(*this);
    KSGraphics::ReleaseGUIGraphics();
}

void StartupWindow::ResetTestRunChoice() { g_testRunChosen = false; }

void StartupWindow::LoadSounds()
{
    for (int i = 0; i < kSoundCount; ++i)
        m_sounds[static_cast<size_t>(i)].Load(kSoundFiles[i]);
}

bool StartupWindow::Create(platform::Window* parent)
{
    LoadSounds();
    m_hover = -1;
    const platform::Rect client = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, 1024, 768};
    return platform::CreateWindowEx(*this, 0, "sdghdsfgd", platform::styles::WS_CHILD | platform::styles::WS_VISIBLE,
                                    client, parent, 0);
}

int StartupWindow::ButtonAt(platform::Point point) const
{
    int found = -1;
    for (int i = 0; i < kButtonCount; ++i) {
        const platform::Rect& r = m_buttons[static_cast<size_t>(i)].target;
        // Left and top belong to the button, right and bottom don't: at design size x = 964 hits
        // and x = 965 misses.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            found = i;
    }
    return found;
}

void StartupWindow::SetHover(int index)
{
    // An index out of range counts as no button. Moves within one button return below, so the
    // hover sound plays once per entry, and leaving a button repaints without a sound.
    const int hover = index >= 0 && index < kButtonCount ? index : -1;
    if (hover == m_hover)
        return;
    if (hover >= 0)
        m_sounds[kHoverSound].Play();
    m_hover = hover;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

void StartupWindow::Choose(int index)
{
    if (index < 0 || index >= kButtonCount)
        return;
    for (int i = 0; i < 5; ++i)
        if (m_sounds[static_cast<size_t>(i)].IsPlaying())
            m_sounds[static_cast<size_t>(i)].Stop();
    m_sounds[kClickSound].Play();
    // SendMessage returns only after the command is handled, and the window may be destroyed
    // meanwhile. The raised count makes NcDestroy and DestroyStartupWindow leave the object alive
    // until this method is done with it.
    ++m_busy;
    const int command = kCommands[index];
    // NEW, LOAD, HOST and JOIN go to the parent; ABOUT and QUIT pass through this window.
    if (index < 4) {
        if (Parent())
            platform::SendMessage(Parent()->Handle(), platform::msg::Command, static_cast<platform::WParam>(command));
    } else {
        WindowProc(platform::msg::Command, static_cast<platform::WParam>(command), 0);
    }
    --m_busy;
    // The delete that was put off happens here. Callers must not touch the object after Choose;
    // OnTimer and WindowProc return straight away.
    if (m_busy == 0 && m_destroyed)
        delete this;
}

void StartupWindow::OnTimer(uint32_t id)
{
    if (id != kTimerId)
        return;
    if (!g_testRunChosen && TestRunHarness::GetInstance().IsTestRunActive()) {
        // Set before Choose, so a timer tick handled while the command runs can't choose NEW a
        // second time.
        g_testRunChosen = true;
        TestRunHarness::GetInstance().LogLine() << "NEW is chosen" << std::endl;
        Choose(0);
        return;
    }
    if (m_busy != 0)
        return;
    // The first idle tick plays a radio sound at once. After that 5 of 256 values pass, which at
    // one tick per 200 ms means a sound about every 51 ticks, or ten seconds.
    if (m_radioPlayed && (platform::Rand() & 0xFF) >= 5)
        return;
    m_sounds[static_cast<size_t>(platform::Rand() % 5)].Play();
    m_radioPlayed = true;
}

void StartupWindow::DrawMenuButtons(platform::DeviceContext& dc, float verticalScale, float horizontalScale)
{
    for (int i = 0; i < kButtonCount; ++i) {
        StartupButton& button = m_buttons[static_cast<size_t>(i)];
        const platform::Rect& design = kDesignTargets[i];
        // Scaled from the design each time and not from the last target, so rounding doesn't build
        // up. In a 1280 x 960 window both scales are 1.25 and the first button becomes 1008, 607,
        // 1206, 651.
        button.target = {static_cast<int>(design.left * horizontalScale), static_cast<int>(design.top * verticalScale),
                         static_cast<int>(design.right * horizontalScale),
                         static_cast<int>(design.bottom * verticalScale)};
        KSGraphics::DrawButtons(&dc, button.target, button.normal);
    }
}

void StartupWindow::Paint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Rect client = platform::GetClientRect(*this);
    KSGraphics::DrawMainMenu(&dc, client);
    const float vertical = static_cast<float>(client.Height()) / 768.0f;
    const float horizontal = static_cast<float>(client.Width()) / 1024.0f;
    DrawMenuButtons(dc, vertical, horizontal);
    // Drawn after the normal buttons so that the highlighted picture covers the one beneath. It
    // uses the target that DrawMenuButtons has just scaled.
    if (m_hover >= 0) {
        const StartupButton& button = m_buttons[static_cast<size_t>(m_hover)];
        KSGraphics::DrawButtons(&dc, button.target, button.highlighted);
    }
    platform::EndPaint(*this, paint);
    if (!m_painted) {
        m_painted = true;
        if (TestRunHarness::GetInstance().IsTestRunActive())
            TestRunHarness::GetInstance().LogLine() << "The start window is painted" << std::endl;
    }
}

void StartupWindow::RedrawNow()
{
    platform::InvalidateRect(*this, nullptr, true);
    platform::UpdateWindow(*this);
}

void StartupWindow::DestroyStartupWindow()
{
    if (IsCreated()) {
        // WM_DESTROY tells the observers; WM_NCDESTROY deletes the object.
        platform::DestroyWindow(*this);
        return;
    }
    if (m_destroyed)
        return;
    // With no window there are no destroy messages, so this path does their work itself: mark,
    // notify, then delete unless a command is running. The mark also keeps observers from being
    // told twice.
    m_destroyed = true;
    Notify(kDestroyed, this);
    if (m_busy == 0)
        delete this;
}

platform::LResult StartupWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Create:
        if (DirectSound::GetInstance().HasDevice())
            DirectSound::GetInstance().SetCooperativeLevel(this, DirectSound::kNormal);
        m_timerCreated = platform::SetTimer(Handle(), kTimerId, kTimerPeriod) != 0;
        if (!m_timerCreated) {
            platform::MessageBoxRequest request;
            request.text = "Warning!  Couldn't create timer for animations!\n";
            request.hasOwner = true;
            platform::ShowMessageBox(request);
        }
        return 0;
    case msg::Paint:
        Paint();
        return 0;
    case msg::EraseBkgnd:
        // Reports the background as erased; Paint draws the menu over the whole client area, and
        // erasing first would only flicker.
        return 1;
    case msg::MouseMove:
        if (m_busy == 0)
            SetHover(ButtonAt({platform::LowWord(static_cast<std::uintptr_t>(lParam)),
                               platform::HighWord(static_cast<std::uintptr_t>(lParam))}));
        return 0;
    case msg::LButtonDown:
        // The click acts on the button last entered, not on its own coordinates; a hover of -1
        // does nothing.
        if (m_busy == 0)
            Choose(m_hover);
        return 0;
    case msg::Timer:
        OnTimer(static_cast<uint32_t>(wParam));
        return 0;
    case msg::Close:
        DestroyStartupWindow();
        return 0;
    case msg::Destroy:
        if (m_timerCreated) {
            platform::KillTimer(Handle(), kTimerId);
            m_timerCreated = false;
        }
        m_destroyed = true;
        Notify(kDestroyed, this);
        return 0;
    case msg::NcDestroy:
        // The base class handles the message before the delete, while the object still exists.
        platform::Window::WindowProc(message, wParam, lParam);
        // A command still running deletes the object when it returns.
        if (m_busy == 0)
            delete this;
        return 0;
    case msg::Command: {
        const int command = platform::LowWord(wParam);
        if (command == 1990 || command == 1821) {
            RedrawNow();
            if (Parent())
                platform::SendMessage(Parent()->Handle(), msg::Command, static_cast<platform::WParam>(command));
            // ABOUT returns to this screen, so it is redrawn if the window is still there; QUIT
            // isn't followed by a redraw. When the command comes from Choose, m_busy keeps these
            // members readable even if the parent destroyed the window.
            if (command == 1990 && IsCreated() && !m_destroyed)
                RedrawNow();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
