#pragma once
// What lies under the mouse in the map editor: the object of one layer, of
// every layer or of the layers drawn beneath a layer, and the point of a
// shape. Tolerances are screen pixels at the view's shift (a pixel is
// 2^shift map units).
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "map/MapCode.h"

class CChartwrightView;
class MapArea;
class MapContainer;
class MapLine;
class MapObj;
class MapText;
class MapVector;

class MapFinder : public MapCode {
public:
    // The first hit inside the last visited layer that has one. belowOnly
    // (with allLayers) searches only the layers visited before the layer of
    // the code. The view gives the layer list whose shown flags hide areas.
    static MapObj* Find(MapObj& root, int shift, bool allLayers, bool belowOnly, int32_t layerCode,
                        const ZRPoint<int32_t>& point, const CChartwrightView* view);

    void VisitLayer(MapLayer& layer) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitTextLayer(MapTextLayer& layer) override;
    void VisitArea(MapArea& area) override;
    void VisitLine(MapLine& line) override;
    void VisitText(MapText& text) override;

private:
    MapFinder() = default;
    void EnterLayer(int32_t code);
    bool IsAreaLayerShown(const MapArea& area) const;

    bool m_allLayers = false;
    bool m_belowOnly = false;
    bool m_stopReached = false;
    bool m_searching = false;
    int32_t m_visitedLayerCode = 0;
    int32_t m_layerCode = 0;
    MapObj* m_found = nullptr;
    int m_shift = 0;
    const CChartwrightView* m_view = nullptr;
    ZRPoint<int32_t> m_point;
};

bool HitTestShape(MapObj& object, int shift, const ZRPoint<int32_t>& point);
bool HitTestArea(const MapArea& area, int shift, const ZRPoint<int32_t>& point);
// Within 4 pixels of the smoothed line.
bool HitTestLine(const MapLine& line, int shift, const ZRPoint<int32_t>& point);
// Inside the text's extent, edges included.
bool HitTestText(const MapText& text, int shift, const ZRPoint<int32_t>& point);
// The text's box in map units as the map draws it at the shift: from the
// ascent above the location down to the baseline (the descent left out).
ZRRect<int32_t> TextExtent(const MapText& text, int shift);
// The first point within 3 pixels on both axes, edges included.
bool FindPointNear(const MapVector& shape, int shift, const ZRPoint<int32_t>& point, int& index);
// A cheap squared distance of p from the segment a-b: beyond the segment's
// box (by more than 3 units) the square of the farthest axis gap, else the
// squared distance from the line through a and b, rounded.
int64_t SegmentDistanceSquared(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b, const ZRPoint<int32_t>& p);
