// Halberd, the game program. With a display (DISPLAY or WAYLAND_DISPLAY) its
// windows show on an SDL window of the screen; without one they run on the
// headless desktop, where the program plays the demo or the test run that
// HALBERD_TEST_RUN asks for.
#include <string>
#include <vector>

#include "app/shell/GameApplication.h"
#include "frontend/FrontEndResources.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "platform/debug_output.h"
#include "platform/sound.h"
#include "scenario/model/ScenRegistration.h"
#include "app/shell/GameResources.h"
#include "display/icons/IconResources.h"
#include "frontend/dialogs/FGWorkingWindow.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message_sdl.h"
#include "platform/resources.h"
#include "session/game/GNSessionResources.h"


int main(int argc, char** argv)
{
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    RegisterScenarioClasses();
    RegisterGameResources();
    RegisterIconResources();
    platform::RegisterResourceModule(&FrontEndResources());
    RegisterSessionResources();
    const bool onScreen = platform::ShowDesktopOnScreen();
    if (!onScreen) {
        // No screen, no sound device to look for: the sounds are only logged,
        // in the debug output.
        platform::SetDialogDisplay(platform::DialogDisplay::Console);
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::SetSoundLogSink([](const std::string& line) { platform::DebugOutput("sound: " + line); });
    }

    static GameApplication application;
    application.SetCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    application.SetHeadless(!onScreen);
    if (!application.InitInstance()) {
        // A start that failed is not a success, whatever the exit says; the
        // usage asked for is.
        const int code = application.ExitInstance();
        return code != 0 ? code : application.GetFailedStartCode();
    }
    const int code = application.Run();
    if (onScreen) {
        platform::HideDesktopOnSdl();
        platform::StopSdlEvents();
    }
    return code;
}
