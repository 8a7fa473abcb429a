#pragma once
// The title screen: the main-menu picture with the six buttons NEW, LOAD,
// HOST, JOIN, ABOUT and QUIT, highlighted under the pointer, with a switch
// sound on entering a button and another on a click, and radio sounds now and
// then while it waits. Everything scales a 1024 x 768 design to the window.
// It tells its observers (the top-level window) when it is destroyed.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "platform/geom.h"
#include "display/media/sound/DirectSound.h"
#include "platform/window.h"

namespace platform {
class DeviceContext;
}

// A start-window sound, a buffer of its own: empty when its file or the sound
// device is missing.
class StartupSound {
public:
    // Frequency, pan and volume controls.
    static constexpr std::uint32_t kBufferFlags = 0xE0;

    StartupSound() = default;
    StartupSound(const StartupSound&) = delete;
    StartupSound& operator=(const StartupSound&) = delete;
    ~StartupSound() { m_buffer.Release(); }

    bool Load(const std::string& path);
    bool IsLoaded() const { return m_buffer.IsCreated(); }
    // Stopped, given the battle sound volume, rewound and played once.
    void Play();
    void Stop();
    bool IsPlaying();

private:
    DirectSoundBuffer m_buffer;
};

struct StartupButton {
    platform::Rect target;
    platform::Rect normal;
    platform::Rect highlighted;
};

class StartupWindow : public platform::Window, public ZRSubject {
public:
    static constexpr int kTimerId = 13;
    static constexpr uint32_t kTimerPeriod = 200;
    static constexpr int kDestroyed = 13002;
    static constexpr int kButtonCount = 6;
    static constexpr int kSoundCount = 7;
    static constexpr int kHoverSound = 5;
    static constexpr int kClickSound = 6;
    // Commands of the buttons, in index order.
    static constexpr int kCommands[kButtonCount] = {1134, 32797, 1577, 1920, 1990, 1821};
    // The design rectangles (left, top, right, bottom) in 1024 x 768.
    static const platform::Rect kDesignTargets[kButtonCount];

    StartupWindow();
    ~StartupWindow() override;

    // The sounds, then the child window over the parent's client area.
    bool Create(platform::Window* parent);
    void LoadSounds();
    // A button's index or -1; plays the hover sound on entering a button.
    void SetHover(int index);
    // Plays the click and sends the button's command; -1 does nothing.
    void Choose(int index);
    void OnTimer(uint32_t id);
    void DrawMenuButtons(platform::DeviceContext& dc, float verticalScale, float horizontalScale);
    // Kills the timer, notifies 13002 and destroys the window; the object goes
    // when no command is running, else when the last one returns.
    void DestroyStartupWindow();

    int GetHover() const { return m_hover; }
    int GetBusy() const { return m_busy; }
    const StartupButton& GetButton(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    const StartupSound& GetSound(int index) const { return m_sounds[static_cast<size_t>(index)]; }
    bool HasPlayedRadio() const { return m_radioPlayed; }
    // Once per process, the first timer tick of a test run chooses NEW.
    static void ResetTestRunChoice();

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void Paint();
    // The button under the point (client coordinates), -1 over none.
    int ButtonAt(platform::Point point) const;
    void RedrawNow();

    std::array<StartupSound, kSoundCount> m_sounds;
    std::array<StartupButton, kButtonCount> m_buttons;
    int m_hover = -1;
    bool m_radioPlayed = false;
    int m_busy = 0;
    bool m_timerCreated = false;
    bool m_destroyed = false;
    bool m_painted = false;
};
