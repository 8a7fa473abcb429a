#pragma once
// The display's modes: the sizes and depths it offers, the test for a size at
// 16 bits per pixel, and switching the screen to a mode and back to the
// desktop's. On a real screen the modes are SDL's, each size also at 16 bits
// per pixel; without one the headless display offers a fixed list at 16 and
// 32 bits per pixel. A real screen also offers, at 16 bits, every common size
// that fits it.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    // Hertz; 0 is the display's default.
    int refreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

// Every mode that the display offers, largest first as the display lists them.
std::vector<DisplayMode> ListDisplayModes();
// Replaces the list (tests); an empty list restores the display's own.
void SetDisplayModesForTesting(std::vector<DisplayMode> modes);

// True when the display lists the size at any depth: what the 16-bit test
// answers, since every listed size can be drawn at 16 bits per pixel.
bool SupportsMode16(int width, int height);

// The screen takes the size of the mode; false (nothing changed) when the
// display does not list the size.
bool SetFullScreenMode(const DisplayMode& mode);
// Back to the desktop's size; nothing when no mode was set.
void RestoreDesktopMode();
// The mode last set and not restored (width 0 when none).
DisplayMode GetFullScreenMode();

} // namespace platform
