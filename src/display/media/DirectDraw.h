#pragma once
// The program's one handle on the display's modes: switching the screen to a
// mode and back, and walking the modes the display offers through visitors.
#include "platform/display.h"

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

// Hands out each display mode the display offers; false stops.
class VideoModeVisitor {
public:
    virtual ~VideoModeVisitor() = default;
    virtual bool Visit(const platform::DisplayMode& mode) = 0;
};

// The highest refresh rate listed for the size and depth; 0 when none is.
class OptimalRefreshRateSelector : public VideoModeVisitor {
public:
    OptimalRefreshRateSelector(int width, int height, int bitsPerPixel)
        : width(width), height(height), bitsPerPixel(bitsPerPixel) {}
    bool Visit(const platform::DisplayMode& mode) override;

    int width, height, bitsPerPixel;
    int bestRate = 0;
};

// Whether the size is listed at the depth. Every listed size can be drawn at
// 16 bits per pixel, so a 16-bit question is answered by the size alone.
class SupportedRefreshRateTester : public VideoModeVisitor {
public:
    SupportedRefreshRateTester(int width, int height, int bitsPerPixel)
        : width(width), height(height), bitsPerPixel(bitsPerPixel) {}
    bool Visit(const platform::DisplayMode& mode) override;

    int width, height, bitsPerPixel;
    bool found = false;
};

class DirectDraw {
public:
    // Result codes kept in the last result: success, the platform's general
    // codes, and the display's own (0x8876 above the number).
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kGenericFailure = static_cast<int32_t>(0x80004005);
    static constexpr int32_t kInvalidParams = static_cast<int32_t>(0x80070057);
    static constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);
    static constexpr int32_t kUnsupported = static_cast<int32_t>(0x80004001);
    static constexpr int32_t kNotInitialised = static_cast<int32_t>(0x800401F0);
    static constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002);
    static constexpr int32_t MakeCode(int32_t number) { return static_cast<int32_t>(0x88760000u | uint32_t(number)); }
    static constexpr int32_t kInvalidMode = static_cast<int32_t>(0x88760000u | 120u);
    static constexpr int32_t kNoDisplaySupport = static_cast<int32_t>(0x88760000u | 222u);

    // Exclusive full screen.
    static constexpr uint32_t kFullScreen = 1;
    static constexpr uint32_t kExclusive = 16;

    // The process's one object.
    static DirectDraw& GetInstance();

    virtual ~DirectDraw() = default;

    // False (with its code kept) when the display offers no mode at all.
    bool Create();
    bool IsCreated() const { return m_created; }
    // The text of the last result code; "Unknown error." for one not known.
    std::string GetErrorText() const;
    static std::string GetErrorText(int32_t code);
    int32_t GetLastResult() const { return m_lastResult; }
    void SetLastResultForTesting(int32_t code) { m_lastResult = code; }

    // The window that owns the screen's mode and how; the window must exist.
    bool SetCooperativeLevel(platform::Window* window, uint32_t flags);
    uint32_t GetCooperativeFlags() const { return m_cooperativeFlags; }
    // A refresh rate of -1 takes the highest the display lists for the mode
    // (0, the display's default, when it lists none at that depth).
    bool SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate = -1);
    void RestoreDisplayMode();
    bool IsModeSupported(int width, int height, int bitsPerPixel);
    // Every mode the display offers, each refresh rate a mode of its own,
    // through the visitor until it stops; true when the modes could be listed.
    bool EnumerateDisplayModes(VideoModeVisitor& visitor);

private:
    bool m_created = false;
    int32_t m_lastResult = kOk;
    platform::Window* m_window = nullptr;
    uint32_t m_cooperativeFlags = 0;
};
