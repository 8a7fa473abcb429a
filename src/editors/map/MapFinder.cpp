/*
 * Finds the map object under a point by walking the map tree as a visitor, and supplies the hit
 * tests and distance measures for single shapes. Entering a layer decides whether its objects are
 * tested; the area, line and text visits that follow test themselves against the point and record
 * a hit. This relies on a layer being visited before its contents. A hit ends the search only
 * until the next layer is entered, so a later layer can replace an earlier result.
 */
#include "editors/map/MapFinder.h"

#include <map>
#include <tuple>

#include "display/map/MapHitTesters.h"
#include "display/map/MapLayerCtrl.h"
#include "display/map/Win32MapVectorDraw.h"
#include "editors/map/ChartwrightView.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "platform/dc.h"
#include "platform/text.h"

// Returns null when nothing is hit. The result points into the tree under `root`, which keeps
// ownership. `belowOnly` has no effect unless `allLayers` is set.
MapObj* MapFinder::Find(MapObj& root, int shift, bool allLayers, bool belowOnly, int32_t layerCode,
                        const ZRPoint<int32_t>& point, const CChartwrightView* view)
{
    MapFinder finder;
    finder.m_allLayers = allLayers;
    finder.m_belowOnly = belowOnly;
    finder.m_layerCode = layerCode;
    finder.m_shift = shift;
    finder.m_view = view;
    finder.m_point = point;
    root.Accept(finder);
    return finder.m_found;
}

// Sets `m_searching` afresh for each layer, which also lifts the stop left by a hit in the layer
// before. Objects met before any layer are never tested, as the flag starts out false.
void MapFinder::EnterLayer(int32_t code)
{
    m_visitedLayerCode = code;
    if (!m_allLayers) {
        m_searching = code == m_layerCode;
    } else if (!m_belowOnly) {
        m_searching = true;
    } else {
        // Once the layer of the code is reached, it and everything after it are left out. If no
        // layer has that code, all layers are searched.
        if (code == m_layerCode)
            m_stopReached = true;
        m_searching = !m_stopReached;
    }
}

void MapFinder::VisitLayer(MapLayer& layer) { EnterLayer(layer.GetCode()); }
void MapFinder::VisitAreaLayer(MapAreaLayer& layer) { EnterLayer(layer.GetCode()); }
void MapFinder::VisitAltitudeLayer(MapAltitudeLayer& layer) { EnterLayer(layer.GetCode()); }
void MapFinder::VisitLineLayer(MapLineLayer& layer) { EnterLayer(layer.GetCode()); }
void MapFinder::VisitTextLayer(MapTextLayer& layer) { EnterLayer(layer.GetCode()); }

// The layer control's list is used when it has rows, otherwise the view's own. An area counts as
// shown unless an entry says it isn't, so one with no parent or no entry can still be found.
bool MapFinder::IsAreaLayerShown(const MapArea& area) const
{
    const MapObj* owner = area.GetParent();
    if (!owner)
        return true;
    const int32_t code = owner->GetCode();
    const LayerItem* entry = nullptr;
    if (MapLayerCtrl* control = CChartwrightView::GetLayerControl(); control && control->GetRowCount() > 0)
        entry = control->FindCode(code);
    else if (m_view)
        entry = m_view->FindLayerEntry(code);
    return !entry || entry->checks[0] != 0;
}

// A hit on a hidden area does not end the search, so another object in the same layer can still be
// found. The list is looked up last, only for areas that were hit.
void MapFinder::VisitArea(MapArea& area)
{
    if (m_searching && HitTestArea(area, m_shift, m_point) && IsAreaLayerShown(area)) {
        m_found = &area;
        m_searching = false;
    }
}

// Lines and texts are found in hidden layers too.
void MapFinder::VisitLine(MapLine& line)
{
    if (m_searching && HitTestLine(line, m_shift, m_point)) {
        m_found = &line;
        m_searching = false;
    }
}

void MapFinder::VisitText(MapText& text)
{
    if (m_searching && HitTestText(text, m_shift, m_point)) {
        m_found = &text;
        m_searching = false;
    }
}

// Anything other than an area, line or text, such as a layer, is never hit.
bool HitTestShape(MapObj& object, int shift, const ZRPoint<int32_t>& point)
{
    if (auto* area = dynamic_cast<MapArea*>(&object))
        return HitTestArea(*area, shift, point);
    if (auto* line = dynamic_cast<MapLine*>(&object))
        return HitTestLine(*line, shift, point);
    if (auto* text = dynamic_cast<MapText*>(&object))
        return HitTestText(*text, shift, point);
    return false;
}

// Tests a rectangle shrunk to the point itself. Areas get no pixel tolerance, so the shift is not
// used.
bool HitTestArea(const MapArea& area, int, const ZRPoint<int32_t>& point)
{
    MapAreaTester tester(area);
    return tester.Intersects(ZRRect<int32_t>(point.GetX(), point.GetY(), point.GetX(), point.GetY()));
}

bool HitTestLine(const MapLine& line, int shift, const ZRPoint<int32_t>& point)
{
    const int32_t d = 4 << shift;
    MapLineTester tester(line);
    return tester.Intersects(
        ZRRect<int32_t>(point.GetX() - d, point.GetY() - d, point.GetX() + d, point.GetY() + d));
}

namespace {

// The ascent of the text fonts measured so far, by face, style and size at a shift.
int32_t MeasureTextAscent(platform::DeviceContext& dc, const MapText& text, int shift)
{
    static std::map<std::tuple<int, int, int>, int32_t> measured;
    const auto key = std::make_tuple(text.GetFont(), text.GetStyle(), int(text.GetPointSize(short(shift - 1))));
    if (const auto it = measured.find(key); it != measured.end())
        return it->second;
    const int32_t ascent = platform::GetTextEngine().GetMetrics(dc.GetFont()).ascent;
    measured.emplace(key, ascent);
    return ascent;
}

} // namespace

ZRRect<int32_t> TextExtent(const MapText& text, int shift)
{
    platform::DeviceContext dc;
    // Must come before both measurements below, which work with the font of `dc`.
    const MapTextFont font(dc, text, shift, 1, MapTextFont::kOwnColour);
    const int64_t ascent = MeasureTextAscent(dc, text, shift);
    const int64_t width = dc.GetTextExtent(text.GetText()).cx;
    const int64_t x = text.GetPosition().GetX();
    const int64_t y = text.GetPosition().GetY();
    // Pixels become map units by the shift, and y grows downwards. With ascent 12, width 40 and
    // shift 2, a text at (1000, 500) spans x 1000 to 1160 and y 452 to 500.
    return ZRRect<int32_t>(int32_t(x), int32_t(y - (ascent << shift)), int32_t(x + (width << shift)), int32_t(y));
}

bool HitTestText(const MapText& text, int shift, const ZRPoint<int32_t>& point)
{
    const ZRRect<int32_t> r = TextExtent(text, shift);
    return point.GetX() >= r.GetLeft() && point.GetX() <= r.GetRight() && point.GetY() >= r.GetTop() &&
           point.GetY() <= r.GetBottom();
}

// Takes the first match in point order, not the nearest one. `index` is left alone when there is
// none. At shift 2 the tolerance is 12 map units.
bool FindPointNear(const MapVector& shape, int shift, const ZRPoint<int32_t>& point, int& index)
{
    const int64_t d = int64_t(3) << shift;
    for (int i = 0; i < shape.GetPointCount(); ++i) {
        const ZRPoint<int32_t> p = shape.GetPoint(i);
        const int64_t dx = int64_t(p.GetX()) - point.GetX();
        const int64_t dy = int64_t(p.GetY()) - point.GetY();
        if (dx >= -d && dx <= d && dy >= -d && dy <= d) {
            index = i;
            return true;
        }
    }
    return false;
}

int64_t SegmentDistanceSquared(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b, const ZRPoint<int32_t>& p)
{
    const int64_t ax = a.GetX(), ay = a.GetY(), bx = b.GetX(), by = b.GetY(), px = p.GetX(), py = p.GetY();
    const int64_t xmin = std::min(ax, bx), xmax = std::max(ax, bx);
    const int64_t ymin = std::min(ay, by), ymax = std::max(ay, by);
    // -1 means that p is within 3 units of the box on both axes. For a = (0, 0), b = (10, 0) and p
    // = (20, 8) the gaps are 10 and 8, so the result is 100, not the true 164.
    int64_t box = -1;
    if (px < xmin - 3)
        box = std::max(box, (xmin - px) * (xmin - px));
    if (px > xmax + 3)
        box = std::max(box, (px - xmax) * (px - xmax));
    if (py < ymin - 3)
        box = std::max(box, (ymin - py) * (ymin - py));
    if (py > ymax + 3)
        box = std::max(box, (py - ymax) * (py - ymax));
    if (box >= 0)
        return box;
    const int64_t dx = bx - ax, dy = by - ay;
    // A segment of no length has no direction, and the division below would be by zero.
    if (dx == 0 && dy == 0)
        return (px - ax) * (px - ax) + (py - ay) * (py - ay);
    // The cross product, whose square over the squared length is the squared distance from the
    // line. For a = (0, 0), b = (3, 4) and p = (3, 0) it is -12, and 144 / 25 = 5.76 rounds to 6.
    // It is squared as a double because the square may not fit 64 bits.
    const int64_t c = (py - ay) * dx - (px - ax) * dy;
    // as single-precision floats, which the squares below 2^31 give exactly as before
    const float square = float(double(c) * double(c));
    const float length = float(dx * dx + dy * dy);
    return int64_t(square / length + 0.5f);
}
