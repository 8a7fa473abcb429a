#include "platform/display.h"

#include "platform/desktop.h"

#include <SDL.h>
#include <algorithm>

namespace platform {
namespace {

std::vector<DisplayMode>& TestModes()
{
    static std::vector<DisplayMode> modes;
    return modes;
}

DisplayMode g_applied;
Size g_desktop{0, 0};

// The common screen sizes, largest first.
constexpr int kCommonSizes[][2] = {{2560, 1600}, {2560, 1440}, {1920, 1200}, {1920, 1080}, {1680, 1050},
                                   {1600, 1200}, {1600, 900},  {1440, 900},  {1366, 768},  {1280, 1024},
                                   {1280, 960},  {1280, 800},  {1280, 768},  {1152, 864},  {1024, 768},
                                   {800, 600}};

// What a headless display offers: a fixed choice of the common sizes at both depths.
std::vector<DisplayMode> HeadlessModes()
{
    static const int kSizes[][2] = {{2560, 1440}, {1920, 1200}, {1920, 1080}, {1600, 1200}, {1600, 900},
                                    {1280, 1024}, {1280, 960},  {1280, 800},  {1280, 768},  {1152, 864},
                                    {1024, 768},  {800, 600}};
    std::vector<DisplayMode> modes;
    for (const auto& size : kSizes)
        for (int bits : {32, 16})
            modes.push_back({size[0], size[1], bits, 60});
    return modes;
}

void AddIfMissing(std::vector<DisplayMode>& modes, const DisplayMode& mode)
{
    if (std::find(modes.begin(), modes.end(), mode) == modes.end())
        modes.push_back(mode);
}

} // namespace

std::vector<DisplayMode> ListDisplayModes()
{
    if (!TestModes().empty())
        return TestModes();
    if (SdlDesktopWindowId() != 0 && (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        std::vector<DisplayMode> modes;
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0)
                continue;
            const DisplayMode listed{mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
            modes.push_back(listed);
            // The desktop is composed in software: every size the screen has
            // is offered at 16 bits per pixel as well.
            AddIfMissing(modes, {mode.w, mode.h, 16, mode.refresh_rate});
        }
        // A mode only sizes the program's desktop within the screen, so every
        // common size that fits the screen can be had, whatever the monitor
        // lists (a virtual X server lists its one size).
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
            for (const auto& size : kCommonSizes)
                if (size[0] <= desktop.w && size[1] <= desktop.h)
                    AddIfMissing(modes, {size[0], size[1], 16, 0});
        if (!modes.empty())
            return modes;
    }
    return HeadlessModes();
}

void SetDisplayModesForTesting(std::vector<DisplayMode> modes) { TestModes() = std::move(modes); }

bool SupportsMode16(int width, int height)
{
    for (const DisplayMode& mode : ListDisplayModes())
        if (mode.width == width && mode.height == height)
            return true;
    return false;
}

bool SetFullScreenMode(const DisplayMode& mode)
{
    if (!SupportsMode16(mode.width, mode.height))
        return false;
    if (g_applied.width == 0)
        g_desktop = GetScreenSize();
    // The desktop of the program's windows takes the size; the monitor's own
    // mode is left to the system.
    SetScreenSize({mode.width, mode.height});
    g_applied = mode;
    return true;
}

void RestoreDesktopMode()
{
    if (g_applied.width == 0)
        return;
    SetScreenSize(g_desktop);
    g_applied = DisplayMode();
}

DisplayMode GetFullScreenMode() { return g_applied; }

} // namespace platform
