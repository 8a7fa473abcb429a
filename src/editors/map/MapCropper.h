#pragma once
// Fitting a map's objects to its extent after a resize or a shift, and the
// helpers that move objects by an offset.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "map/MapCode.h"
#include "map/MapObj.h"

class Map;

// Collects the areas, lines and texts of a layer and the layers nested in it, in visiting order.
class MapLayerFill : public MapCode {
public:
    void VisitArea(MapArea& area) override { objects.emplace_back(&area); }
    void VisitLine(MapLine& line) override { objects.emplace_back(&line); }
    void VisitText(MapText& text) override { objects.emplace_back(&text); }

    std::vector<CPodPtr<MapObj>> objects;
};

class MapCropper {
public:
    explicit MapCropper(Map& map);
    // Clips every line and area to the map and removes what lies wholly
    // outside it, and the texts too near its right and bottom edges or beyond its top and left.
    void Crop(Map& map);

private:
    // False when the clipping left the vector without points.
    bool Clip(MapVector& vector, bool closed);

    Map& m_map;
    int32_t m_width;
    int32_t m_height;
};

// Each object moved by the offset as its layer's editing kind allows.
void OffsetObjects(const std::vector<CPodPtr<MapObj>>& objects, const ZRSize<int32_t>& offset);
void OffsetVectorPoints(MapVector& vector, const ZRSize<int32_t>& offset);
void SetVectorPoint(MapVector& vector, int index, const ZRPoint<int32_t>& point);

// The text before the last backslash; empty without one.
std::string DirectoryOf(const std::string& path);
std::string GetProgramFolder();
// The rest of the path after the base when it begins with it (letter case aside); else empty.
std::string MakeRelativeTo(const std::string& path, const std::string& base);
