#pragma once
// Display settings of a map: which layers exist and at which display scales
// each is drawn. One object per map database, beside the map root.
#include <cstdint>
#include <string>

#include "foundation/pod/PodPersistent.h"
#include "map/TerrainCodes.h"

class MapSettings : public CPodPersistent {
    POD_DECLARE_CLASS(MapSettings)

public:
    static constexpr int kScales = 7;

    explicit MapSettings(const char* name = "");

    void Serialise(CPodArchive& archive) override;
    // Takes the object out of its database.
    void Delete();

    const std::string& GetName() const { return m_name; }
    void SetName(const char* name);
    uint16_t GetValue() const { return m_value; }
    bool IsLayerPresent(int code) const;
    void SetLayerPresent(int code, bool present);
    // scaleIndex 0 to 6 for display scales 1 to 7; false outside the tables.
    bool IsDrawnAtScale(short scaleIndex, int code) const;
    void SetDrawnAtScale(short scaleIndex, int code, bool drawn);
    // Name, value and both tables, without marking this changed.
    void CopyFrom(const MapSettings& other);

private:
    std::string m_name;
    uint16_t m_value = 4;  // not read by the game
    uint8_t m_present[TerrainCode::kCount] = {};
    uint8_t m_drawn[kScales][TerrainCode::kCount] = {};
};
