#pragma once
// The root of a map database: the map's size, its map-wide visibility and
// movement factors, its layers by terrain code and the terrain table it owns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapObj.h"

class MapTerrainTable;
class SavedGlobals;

class Map : public MapContainer {
    POD_DECLARE_CLASS(Map)

public:
    static constexpr int kWeatherFactors = 5;
    static constexpr int kLightFactors = 7;
    static constexpr int kMovementFactors = 6;
    static constexpr int32_t kDefaultWidth = 8160;
    static constexpr int32_t kDefaultHeight = 7200;
    // The longest side of any map, in map units.
    static constexpr int32_t kMaxSide = 200000;

    explicit Map(const char* name = "");
    ~Map() override;

    // The last map constructed; none once any map is destroyed.
    static Map* GetCurrent();
    // The current map under the name "map" in a table of the program's
    // current objects; restoring from a table without it leaves no current map.
    static void SaveCurrentMap(SavedGlobals& globals);
    static void RestoreCurrentMap(SavedGlobals& globals);

    void Serialise(CPodArchive& archive) override;
    void Accept(MapCode& code) override;
    MapObj* Validate() override { return nullptr; }

    ZRSize<int32_t> GetSize() const { return m_size; }
    void SetSize(const ZRSize<int32_t>& size);
    void ClampToExtent(ZRPoint<int32_t>& point) const;
    // The terrain cells of the points differ by at most one column and one row.
    bool AreAdjacentCells(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b) const;
    bool Contains(const ZRPoint<int32_t>& point) const;
    bool AreNeighbourCells(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b) const;

    // A stored factor of 0 or less reads as 0.01.
    CPodFloat GetWeatherVisibilityFactor(int weather) const;
    // Daylight (6) is always 1.0.
    CPodFloat GetLightVisibilityFactor(int light) const;
    CPodFloat GetOpenMovementFactor(int index) const;
    // What is stored, as the editor shows and writes it back (the getters
    // above give play's values: 0.01 for no weather factor, 1 for daylight).
    CPodFloat GetStoredWeatherVisibilityFactor(int index) const;
    CPodFloat GetStoredLightVisibilityFactor(int index) const;
    void SetWeatherVisibilityFactor(int index, CPodFloat value);
    void SetLightVisibilityFactor(int index, CPodFloat value);
    void SetOpenMovementFactor(int index, CPodFloat value);
    void CopyFactorsTo(Map& other) const;

    int GetBaseAltitude() const { return m_baseAltitude; }
    void SetBaseAltitude(int altitude);
    const std::string& GetSecondText() const { return m_secondText; }
    void SetSecondText(const char* text);
    static constexpr const char* kDefaultGraphicsFolder = "Graphics\\Map\\Default";
    const std::string& GetGraphicsFolder() const { return m_graphicsFolder; }
    // Refuses (false, nothing changed) a folder that is not below the program
    // folder: see IsSafeGraphicsFolder.
    bool SetGraphicsFolder(const char* folder);
    // A relative path of safe names ("\" or "/" between them): no "." or "..",
    // no drive, no leading separator, nothing empty.
    static bool IsSafeGraphicsFolder(const std::string& folder);
    // The existing folder below the program folder that the graphics folder
    // names, matched without regard to letter case; nothing when there is none.
    std::optional<std::string> FindGraphicsFolder(const std::string& programFolder) const;

    // The layer of a terrain code: the map for 1, null for a code no layer
    // carries or a code outside 0-60.
    MapContainer* GetLayer(int code);
    CPodFloat GetLayerMovementFactor(int index, int code);

    // Scales every shape and text to the new size, which the map takes.
    void Rescale(const ZRSize<int32_t>& newSize);

    MapTerrainTable& GetTerrainTable() { return *m_terrainTable; }
    const MapTerrainTable& GetTerrainTable() const { return *m_terrainTable; }

private:
    void RebuildLayerIndex();
    void UpgradeOldLayout(CPodDatabase* database);

    ZRSize<int32_t> m_size{kDefaultWidth, kDefaultHeight};
    CPodFloat m_weatherFactor[kWeatherFactors];
    CPodFloat m_lightFactor[kLightFactors];
    CPodFloat m_openMovementFactor[kMovementFactors];
    int32_t m_baseAltitude = 0;
    std::unique_ptr<MapTerrainTable> m_terrainTable;
    std::vector<CPtr<MapContainer>> m_layerIndex;
    std::string m_secondText;
    std::string m_graphicsFolder = kDefaultGraphicsFolder;
};
