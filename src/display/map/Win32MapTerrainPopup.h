#pragma once
// The terrain pop-up: for a map point, the terrain layers of its cell with
// their map key icons, then the position and height, the movement on foot and
// motorised, the direct-hit and area-hit factors and the slope.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/map/Win32MapInfoPopup.h"
#include "display/map/Win32MapLayerIcons.h"
#include "map/MapTerrainTable.h"

class ScenScenario;

class Win32MapTerrainPopup : public Win32MapInfoPopup {
public:
    struct Entry {
        int code;
        std::string name;
        int32_t height;
    };
    static constexpr int kClearCode = 25;

    // The map key sheet: the map's graphics folder, the ground condition's
    // folder and "MapKey.bmp".
    explicit Win32MapTerrainPopup(const std::string& mapKeyPath);
    const std::string& GetMapKeyPath() const { return m_mapKeyPath; }
    const Win32MapLayerIcons& GetIcons() const { return *m_icons; }

    // Reads the current scenario's terrain and movement tables at the point
    // and shows the pop-up for it; without them it stays hidden with no
    // entries.
    void SetLocation(const ZRPoint<int32_t>& point, const TerrainCellInfo& cell);
    // The same from a given scenario (null: none).
    void SetLocation(const ZRPoint<int32_t>& point, const TerrainCellInfo& cell, ScenScenario* scenario);
    void DrawLayerIcon(platform::DeviceContext& dc, int code, int32_t left, int32_t top);

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int32_t GetMotorisedPercentage() const { return m_motorised; }
    int32_t GetFootPercentage() const { return m_foot; }
    float GetDirectHitFactor() const { return m_directHit; }
    float GetAreaHitFactor() const { return m_areaHit; }
    float GetSlope() const { return m_slope; }
    // The six lines below the entries, as drawn.
    std::vector<std::string> GetTextLines() const;
    // The same for given values: the factors 0 to 1 and the slope in degrees,
    // each shown truncated.
    static std::vector<std::string> FormatLines(const ZRPoint<int32_t>& point, int32_t height, int32_t foot,
                                                int32_t motorised, float directHit, float areaHit, float slope);
    // A gradient's angle in degrees.
    static float SlopeDegrees(float gradient);

    void GetContentSize(platform::DeviceContext& dc, platform::Size& size) override;
    void DrawContent(platform::DeviceContext& dc) override;

private:
    TerrainCellInfo m_cell;
    std::string m_mapKeyPath;
    std::unique_ptr<Win32MapLayerIcons> m_icons;
    int32_t m_motorised = 0;
    int32_t m_foot = 0;
    float m_directHit = 0.0f;
    float m_areaHit = 0.0f;
    float m_slope = 0.0f;
    std::vector<Entry> m_entries;
};
