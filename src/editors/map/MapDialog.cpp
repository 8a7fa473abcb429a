#include "editors/map/MapDialog.h"

#include "editors/map/MapCropper.h"
#include "platform/dialogs.h"

bool MapDialog::IsAcceptable(int width, int height, int metresPerLayer)
{
    if (width < 1000 || height < 1000)
        return false;
    const int64_t kmWide = (int64_t(width) + 999) / 1000;
    const int64_t kmHigh = (int64_t(height) + 999) / 1000;
    return kmWide <= 80 && kmHigh <= 80 && kmWide * kmHigh <= 2500 && metresPerLayer >= 0 && metresPerLayer <= 200;
}

std::array<int, 5> MapDialog::PixelSides(int metres)
{
    return {metres / 4, metres / 8, metres / 16, metres / 32, metres / 64};
}

bool MapDialog::ChooseDataFolder(const std::string& chosen, const std::string& programFolder)
{
    const std::string base = programFolder + "\\Graphics\\Map\\";
    const std::string rest = MakeRelativeTo(chosen, base);
    if (rest.empty()) {
        platform::MessageBoxRequest request;
        request.text = "The bitmap you wish to use must be saved within " + base +
                       ".  The bitmap location has not been changed.";
        request.caption = kTitle;
        request.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
        request.hasOwner = true;
        platform::ShowMessageBox(request);
        return false;
    }
    dataFolder = "Graphics\\Map\\" + rest;
    return true;
}

void MapDialog::OnOK()
{
    width &= ~int32_t(63);
    height &= ~int32_t(63);
}
