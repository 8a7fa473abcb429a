// Plotwright, the scenario editor. It needs a display: its windows show on an
// SDL window of the screen. An optional argument names a scenario to open.
#include <iostream>
#include <string>
#include <vector>

#include "editors/scenario/PWApplication.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message_sdl.h"

int main(int argc, char** argv)
{
    PreparePlotwrightProcess();
    if (!platform::ShowDesktopOnScreen()) {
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
