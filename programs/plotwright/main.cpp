// Plotwright, the scenario editor. It needs a display: its windows show on an
// SDL window of the screen. An optional argument names a scenario to open.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "editors/scenario/PWApplication.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message_sdl.h"

#include <SDL.h>

namespace {

bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool ShowOnScreen()
{
    if (!HasDisplay() || platform::ChooseDialogDisplay() != platform::DialogDisplay::Sdl)
        return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        platform::SetScreenSize({bounds.w, bounds.h});
    if (!platform::UseSdlEvents())
        return false;
    return platform::ShowDesktopOnSdl();
}

} // namespace

int main(int argc, char** argv)
{
    PreparePlotwrightProcess();
    if (!ShowOnScreen()) {
        std::cerr << "Plotwright needs a display to show its windows (set DISPLAY)." << std::endl;
        return 2;
    }
    static PWApplication application;
    application.SetCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!application.InitInstance()) {
        application.ExitInstance();
        platform::HideDesktopOnSdl();
        platform::StopSdlEvents();
        return 1;
    }
    const int code = application.Run();
    application.ExitInstance();
    platform::HideDesktopOnSdl();
    platform::StopSdlEvents();
    return code;
}
