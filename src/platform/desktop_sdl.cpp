// The desktop on a real screen: one SDL window shows the composed desktop; its
// events become injected input (message_sdl.cpp hands them over).
#include "platform/desktop.h"

#include <SDL.h>

namespace platform {

namespace {

SDL_Window* g_window = nullptr;
std::uint32_t g_windowId = 0;

} // namespace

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
    PresentSdlDesktop();
    return true;
}

void HideDesktopOnSdl()
{
    if (!g_window)
        return;
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    g_windowId = 0;
}

std::uint32_t SdlDesktopWindowId() { return g_windowId; }

void PresentSdlDesktop()
{
    if (!g_window || !TakeDesktopChanged())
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
