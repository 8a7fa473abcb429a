// Chartwright, the map editor. A batch option on the command line runs its
// job over the program folder's maps and ends; boxes without a display print
// to standard error. Otherwise its windows show on an SDL window of the
// screen, with the main frame asking for the size of a new map.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ChartwrightApp.h"
#include "MainFrame.h"
#include "display/map/MapLayerTesters.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightResources.h"
#include "foundation/pod/PodRegistration.h"
#include "frontend/FrontEndResources.h"
#include "map/MapRegistration.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/message_sdl.h"
#include "platform/resources.h"

int main(int argc, char** argv)
{
    RegisterFoundationClasses();
    RegisterMapClasses();
    // the terrain tables test the map's shapes through the display's layer testers
    InstallWin32MapFactory();
    RegisterChartwrightProgramResources();
    RegisterChartwrightResources();
    platform::RegisterResourceModule(&FrontEndResources());
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ChartwrightCommandLineOptionProcessor preview;
    preview.Parse(arguments);
    bool batch = false;
    for (const std::string& parameter : preview.GetParameters())
        batch = batch || parameter == std::string("/") + ChartwrightCommandLineOptionProcessor::kBuildCache ||
                parameter == std::string("/") + ChartwrightCommandLineOptionProcessor::kBuildAllCaches ||
                parameter == std::string("/") + ChartwrightCommandLineOptionProcessor::kRecalcAllTerrainTables;
    // batch runs need no display, and show none
    const bool onScreen = !batch && platform::ShowDesktopOnScreen();
    if (!onScreen)
        platform::SetDialogDisplay(platform::DialogDisplay::Console);

    static CChartwrightApp application;
    application.SetCommandLine(arguments);
    if (!application.InitInstance())
        return application.GetExitCode();
    if (!onScreen) {
        std::cerr << "Chartwright needs a display to show its windows (set DISPLAY); its batch options "
                     "/buildallcaches, /buildcache <map> and /recalcallterraintables need none."
                  << std::endl;
        return 2;
    }
    CChartwrightDoc::SetProgramFolder(std::filesystem::current_path().string());
    int code = 1;
    {
        CMainFrame frame;
        if (frame.Create()) {
            // the start's new map asks for its size over the shown frame, once the
            // loop runs; Cancel leaves the frame without a map rather than ending
            platform::PostMessage(frame.Handle(), platform::msg::Command, chartwright::kFileNew, 0);
            code = application.Run();
        }
    }
    application.ExitInstance();
    platform::HideDesktopOnSdl();
    platform::StopSdlEvents();
    return code;
}
