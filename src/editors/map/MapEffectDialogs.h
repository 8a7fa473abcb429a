#pragma once
// The dialogs that edit what terrain does in play: a terrain layer's name,
// height and effects on fire, movement and sight ("Layer Data"), one line's
// embankment height, and the map's default movement and its sight factors for
// light and weather ("Map Effects"). Effects are stored as fixed-point
// fractions and shown as whole percentages.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class Map;
class MapRegionLayer;
namespace platform {
struct ResourceModule;
}

// The largest percentage whose fraction fits the fixed point.
constexpr uint32_t kLargestPercent = 52428799;
// A fraction as a whole percentage, rounded.
uint32_t FractionToPercent(CPodFloat fraction);
// A percentage as the nearest fraction; at most kLargestPercent.
CPodFloat PercentToFraction(uint32_t percent);
// The box's text as an unsigned number up to the limit; else the user is told
// (a bad number, or the range) and false comes back.
bool ReadUnsignedBox(platform::EditControl& box, uint32_t& value, uint32_t limit = kLargestPercent);

class LayerDataDialog : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1943;
    static constexpr std::int32_t kNameEdit = 1867;
    static constexpr std::int32_t kHeightEdit = 1763;
    // The fourteen numbers in the order of `values`: height, direct and area
    // fire, motorised and non-motorised movement, then the nine sight
    // reductions by target (personnel, vehicles, guns) and activity.
    static constexpr std::array<std::int32_t, 14> kValueEdits = {1763, 1349, 1350, 1347, 1348, 1344, 1355,
                                                                1356, 1345, 1353, 1354, 1346, 1351, 1352};

    explicit LayerDataDialog(MapRegionLayer& layer);
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    bool OnInitDialog() override;
    void OnOK() override;
    // Name, height and the effects into the layer; the tenth reduction stays.
    void Store();

    std::string name;
    std::array<uint32_t, 14> values{};

private:
    CPodPtr<MapRegionLayer> m_layer;
    platform::EditControl m_name;
    std::array<platform::EditControl, 14> m_edits;
};

class CLineEmbankment : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1945;
    static constexpr std::int32_t kHeightEdit = 1763;

    CLineEmbankment();
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    bool OnInitDialog() override;
    void OnOK() override;

    int32_t height = 0;

private:
    platform::EditControl m_edit;
};

class MapEffectsDialog : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1946;
    // In the order of `values`: motorised, non-motorised, the seven light
    // factors (Daylight, which is not edited, then dawn to new moon) and the
    // five weather factors.
    static constexpr std::array<std::int32_t, 14> kValueEdits = {1347, 1348, 1286, 1292, 1294, 1296, 1299,
                                                                1301, 1303, 1361, 1362, 1364, 1365, 1367};

    explicit MapEffectsDialog(Map& map);
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    bool OnInitDialog() override;
    void OnOK() override;
    // What is stored in the map, as percentages.
    void Load();
    void Store();

    std::array<uint32_t, 14> values{};

private:
    CPodPtr<Map> m_map;
    std::array<platform::EditControl, 14> m_edits;
};

void AddMapEffectDialogTemplates(platform::ResourceModule& module);
