// The desktop on a real screen: one SDL window shows the composed desktop; its
// events become injected input (message_sdl.cpp hands them over).
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message_sdl.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

namespace {

SDL_Window* g_window = nullptr;
std::uint32_t g_windowId = 0;
CursorHandle g_shownCursor = 0;
SDL_Cursor* g_cursor = nullptr;
IconHandle g_icon = 0;

// The desktop's cursor as SDL shows it: a loaded cursor's picture where its mask
// is black, the system arrow otherwise.
void ShowCursor()
{
    CursorHandle wanted = GetCurrentCursor();
    if (wanted == g_shownCursor)
        return;
    g_shownCursor = wanted;
    SDL_Cursor* made = nullptr;
    if (const LoadedCursor* cursor = GetCursorPicture(wanted)) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCursorSize, kCursorSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
            for (int y = 0; y < kCursorSize; ++y)
                for (int x = 0; x < kCursorSize; ++x) {
                    bool through = (cursor->mask.GetPixelWord(x, y) & 0xFFFFFF) != 0;
                    std::uint32_t rgb = cursor->picture.GetPixelWord(x, y) & 0xFFFFFF;
                    pixels[y * (surface->pitch / 4) + x] = through ? 0 : (0xFF000000u | rgb);
                }
            made = SDL_CreateColorCursor(surface, cursor->hotSpot.x, cursor->hotSpot.y);
            SDL_FreeSurface(surface);
        }
    }
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (g_cursor)
        SDL_FreeCursor(g_cursor);
    g_cursor = made;
}

void ShowIcon()
{
    const LoadedIcon* icon = GetIconPicture(g_icon);
    if (!g_window || !icon)
        return;
    const int w = icon->picture.Width(), h = icon->picture.Height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool through = (icon->mask.GetPixelWord(x, y) & 0xFFFFFF) != 0;
            const std::uint32_t rgb = icon->picture.GetPixelWord(x, y) & 0xFFFFFF;
            pixels[y * (surface->pitch / 4) + x] = through ? 0 : (0xFF000000u | rgb);
        }
    SDL_SetWindowIcon(g_window, surface);
    SDL_FreeSurface(surface);
}

} // namespace

void SetSdlDesktopIcon(IconHandle icon)
{
    g_icon = icon;
    ShowIcon();
}

bool ShowDesktopOnSdl()
{
    if (g_window)
        return true;
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    Size screen = GetScreenSize();
    g_window = SDL_CreateWindow("Halberd", 0, 0, screen.cx, screen.cy, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    if (!g_window)
        return false;
    g_windowId = SDL_GetWindowID(g_window);
    ShowIcon();
    PresentSdlDesktop();
    return true;
}

bool ShowDesktopOnScreen()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!((x && *x) || (wayland && *wayland)) || ChooseDialogDisplay() != DialogDisplay::Sdl)
        return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        SetScreenSize({bounds.w, bounds.h});
    if (!UseSdlEvents())
        return false;
    return ShowDesktopOnSdl();
}

void HideDesktopOnSdl()
{
    if (!g_window)
        return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (g_cursor)
        SDL_FreeCursor(g_cursor);
    g_cursor = nullptr;
    g_shownCursor = 0;
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    g_windowId = 0;
}

std::uint32_t SdlDesktopWindowId() { return g_windowId; }

void PresentSdlDesktop()
{
    if (!g_window)
        return;
    ShowCursor();
    if (!TakeDesktopChanged())
        return;
    Image desktop = ComposeDesktop();
    SDL_Surface* target = SDL_GetWindowSurface(g_window);
    if (!target)
        return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(desktop.Data(), desktop.Width(), desktop.Height(), 32,
                                                             desktop.Stride(), SDL_PIXELFORMAT_RGB888);
    if (source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(g_window);
}

} // namespace platform
