#pragma once
// The map data dialog's values and rules: the map's size in metres, its
// altitude bands, the shift of every object and the folder of its ground
// patterns. A short form serves a new map; the full form the Map Data command.
#include <array>
#include <cstdint>
#include <string>

class MapDialog {
public:
    enum class Form { kNewMap, kMapData };
    static constexpr int kResource = 1941;
    static constexpr const char* kTitle = "Map Data";
    static constexpr const char* kRescaleNote =
        "The map will be scaled to fit in the new size you have specified.  Uncheck the box below to prevent this.";
    static constexpr const char* kCropNote =
        "The map will be cropped if necessary to fit in the new size you have specified.  Check the box below to "
        "prevent this.";

    explicit MapDialog(int metresPerLayer) : metresPerLayer(metresPerLayer) {}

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
    // OK: the sizes go down to whole multiples of 64.
    void OnOK();

    int32_t width = 0;
    int32_t height = 0;
    int32_t metresPerLayer;
    bool rescale = false;
    int32_t repositionX = 0;
    int32_t repositionY = 0;
    std::string dataFolder;
    int32_t baseAltitude = 0;
    Form form = Form::kNewMap;
};
