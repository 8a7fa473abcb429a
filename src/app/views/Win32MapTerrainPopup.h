#pragma once
// The terrain pop-up of the map view: what the terrain table says of a cell,
// with the key picture of the map's ground type.
#include <string>

#include "display/map/Win32MapInfoPopup.h"

struct TerrainCellInfo;

class Win32MapTerrainPopup : public Win32MapInfoPopup {
public:
    // The key picture below the program folder; an empty path when the map's
    // graphics folder gave no safe one.
    explicit Win32MapTerrainPopup(std::string keyPicturePath) : m_keyPicturePath(std::move(keyPicturePath)) {}
    const std::string& GetKeyPicturePath() const { return m_keyPicturePath; }

    void ShowCell(const ZRPoint<int32_t>& point, const TerrainCellInfo& cell);

private:
    std::string m_keyPicturePath;
};
