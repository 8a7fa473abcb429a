#pragma once
// The scanned paper maps shown under a map while it is traced: a square grid
// of 1 x 1, 2 x 2 or 4 x 4 pictures that together cover the whole map, read
// from "MapScans/MapScan N.bmp" below the program folder when first drawn.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

class Map;
namespace platform {
class DeviceContext;
}

class MapScanSet {
public:
    static constexpr int kMaxGrid = 4;
    static constexpr const char* kFolder = "MapScans";

    MapScanSet() = default;
    MapScanSet(const MapScanSet&) = delete;
    MapScanSet& operator=(const MapScanSet&) = delete;

    int GetGrid() const { return m_grid; }
    // The pictures go and are read again at the next drawing.
    void SetGrid(int n);
    void Free();

    // The picture of column j and row i, read when not held yet; null when the
    // file is missing or does not read (tried again at the next call).
    const platform::Image* GetScan(int j, int i);
    bool IsLoaded(int j, int i) const { return m_scans[Slot(j, i)] != nullptr; }
    // Each picture stretched into its share of the map at the shift; white
    // where a picture is missing.
    void Draw(const Map& map, int shift, platform::DeviceContext& dc);
    void Draw(int32_t mapWidth, int32_t mapHeight, int shift, platform::DeviceContext& dc);
    // The share of column j and row i in map units, shifted right by the shift.
    platform::Rect GetTarget(int32_t mapWidth, int32_t mapHeight, int shift, int j, int i) const;

    // The file of the picture number, relative to the program folder.
    static std::string FileName(int number);
    // A scan file's bytes as a picture; null when they are no readable bitmap.
    static std::unique_ptr<platform::Image> Decode(const std::vector<uint8_t>& bytes);

private:
    static int Slot(int j, int i) { return kMaxGrid * j + i; }

    int m_grid = 1;
    std::array<std::unique_ptr<platform::Image>, kMaxGrid * kMaxGrid> m_scans;
};
