#pragma once
// The map data dialog's values and rules: the map's size in metres, its
// altitude bands, the shift of every object and the folder of its ground
// patterns. A short form serves a new map; the full form the Map Data command.
#include <array>
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/dialog_host.h"

namespace platform {
struct ResourceModule;
}

class MapDialog : public platform::Dialog {
public:
    enum class Form { kNewMap, kMapData };
    static constexpr int kResource = 1941;
    static constexpr const char* kTitle = "Map Data";
    static constexpr const char* kRescaleNote =
        "The map will be scaled to fit in the new size you have specified.  Uncheck the box below to prevent this.";
    static constexpr const char* kCropNote =
        "The map will be cropped if necessary to fit in the new size you have specified.  Check the box below to "
        "prevent this.";

    // Controls of the template.
    static constexpr std::int32_t kWidthEdit = 1764, kHeightEdit = 1763, kBaseAltitudeEdit = 2504,
                                  kMetresEdit = 1289, kFirstWidthPixels = 1275, kFirstHeightPixels = 1280,
                                  kRescaleBox = 1343, kNote = 1374, kRepositionXEdit = 1366, kRepositionYEdit = 1368,
                                  kFolderText = 6427, kBrowse = 3, kScaleFrame = 6429;
    static constexpr const char* kBrowseTitle = "Select folder containing map data";

    explicit MapDialog(int metresPerLayer);
    // The map data form with a map's values.
    MapDialog(int metresPerLayer, int32_t width, int32_t height, std::string dataFolder, int32_t baseAltitude);

    // Whether OK may be pressed for these values.
    static bool IsAcceptable(int width, int height, int metresPerLayer);
    bool CanConfirm() const { return IsAcceptable(width, height, metresPerLayer); }
    // The side in pixels at 4, 8, 16, 32 and 64 metres per pixel.
    static std::array<int, 5> PixelSides(int metres);
    const char* GetRescaleNote() const { return rescale ? kRescaleNote : kCropNote; }
    // A folder chosen with Browse (a full path) becomes the data folder when it
    // lies below the program's map graphics; otherwise the user is told and
    // the folder stays. True when it was taken.
    bool ChooseDataFolder(const std::string& chosen, const std::string& programFolder);
    // OK: the values are read from the window when there is one, and the
    // sizes go down to whole multiples of 64.
    void OnOK() override;

    // Shown modally over the owner in its form.
    int DoModal(platform::Window* owner) { return platform::Dialog::DoModal(kResource, owner); }
    bool OnInitDialog() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    // Browse: the folder dialog from the program folder and the data folder.
    void OnBrowse();
    platform::EditControl& Edit(std::int32_t id);
    bool IsOkEnabled() const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t metresPerLayer;
    bool rescale = false;
    int32_t repositionX = 0;
    int32_t repositionY = 0;
    std::string dataFolder;
    int32_t baseAltitude = 0;
    Form form = Form::kNewMap;

private:
    void ReadControls();
    void FillScaleTable();
    void UpdateOk();
    void ShowText(std::int32_t id, const std::string& text);
    platform::Window* Item(std::int32_t id) const;

    std::array<platform::EditControl, 6> m_edits;
    platform::ButtonControl m_rescaleBox;
};

void AddMapDialogTemplate(platform::ResourceModule& module);
