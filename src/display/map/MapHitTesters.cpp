/*
 * Tests a map rectangle against a line or area in steps of rising cost. The bounds in map units
 * reject first; then the smoothed shape, built once at one eighth scale, is compared with the
 * rectangle shifted to the same scale. Lines go through runs of curve points and then single
 * segments, while areas are turned into a region by recording their outline as a path. Both
 * testers keep a reference to the map object, which must outlive them, and later changes to its
 * shape are not picked up.
 */
#include "display/map/MapHitTesters.h"

#include <algorithm>

#include "map/MapObj.h"

namespace {

// The exact testers work at one eighth of a map unit.
constexpr int kHitTestersShift = 3;
constexpr int kChunk = 16;

// Puts the corners in order, whichever way the segment runs. Given the same point twice it yields
// a rectangle without extent, the seed for a run's bounds.
ZRRect<int32_t> Normalised(const ZRPoint<int32_t>& p, const ZRPoint<int32_t>& q)
{
    return {std::min(p.GetX(), q.GetX()), std::min(p.GetY(), q.GetY()), std::max(p.GetX(), q.GetX()),
            std::max(p.GetY(), q.GetY())};
}

ZRRect<int32_t> BoundsOf(const MapVector& shape)
{
    return shape.GetPointCount() > 0 ? shape.GetBounds() : ZRRect<int32_t>();
}

}  // namespace

bool SegmentCrossesRect(const ZRPoint<int32_t>& p, const ZRPoint<int32_t>& q, const ZRRect<int32_t>& r)
{
    if (!Normalised(p, q).Overlaps(r)) {
        return false;
    }
    const int64_t dx = int64_t(q.GetX()) - p.GetX();
    const int64_t dy = int64_t(q.GetY()) - p.GetY();
    const int64_t xs[] = {r.GetLeft(), r.GetRight(), r.GetLeft(), r.GetRight()};
    const int64_t ys[] = {r.GetTop(), r.GetTop(), r.GetBottom(), r.GetBottom()};
    bool first = false;
    for (int i = 0; i < 4; ++i) {
        // The sign tells on which side of the line the corner lies; 0 counts with the positive
        // side. For p (0,0), q (10,10) and a rectangle from (6,0) to (10,4) the values are -60,
        // -100, -20 and -60: one side, so no crossing although the bounds overlap.
        const int64_t cross = dx * (ys[i] - p.GetY()) - dy * (xs[i] - p.GetX());
        const bool side = cross >= 0;
        if (i == 0) {
            first = side;
        } else if (side != first) {
            return true;
        }
    }
    return false;
}

MapLineTester::MapLineTester(const MapLine& line) : m_line(line), m_bounds(BoundsOf(line))
{
    SetLine(line, kHitTestersShift, 1, 0, 0);
}

MapLineTester::~MapLineTester() = default;

bool MapLineTester::Intersects(const ZRRect<int32_t>& rect)
{
    if (m_line.GetPointCount() == 0 || !m_bounds.Overlaps(rect)) {
        return false;
    }
    if (m_line.GetPointCount() == 1) {
        return true;
    }
    if (!m_built) {
        BuildPoints();
        m_built = true;
        const std::vector<ZRPoint<int32_t>>& points = GetPoints();
        // Neighbouring runs share a point so that no segment is lost between them: 40 points give
        // the runs 0 to 16, 16 to 32 and 32 to 39.
        for (int first = 0; first + 1 < int(points.size()); first += kChunk) {
            const int last = std::min(first + kChunk, int(points.size()) - 1);
            ZRRect<int32_t> bounds = Normalised(points[size_t(first)], points[size_t(first)]);
            for (int i = first + 1; i <= last; ++i) {
                const ZRRect<int32_t> b = Normalised(points[size_t(i)], points[size_t(i)]);
                bounds = {std::min(bounds.GetLeft(), b.GetLeft()), std::min(bounds.GetTop(), b.GetTop()),
                          std::max(bounds.GetRight(), b.GetRight()), std::max(bounds.GetBottom(), b.GetBottom())};
            }
            m_chunks.push_back({bounds, first, last});
        }
    }
    // Brings the rectangle to the scale of the curve points: 800 becomes 100.
    const ZRRect<int32_t> r(rect.GetLeft() >> kHitTestersShift, rect.GetTop() >> kHitTestersShift, rect.GetRight() >> kHitTestersShift,
                            rect.GetBottom() >> kHitTestersShift);
    const std::vector<ZRPoint<int32_t>>& points = GetPoints();
    for (const Chunk& chunk : m_chunks) {
        // no segment of the run can overlap strictly what its bounds do not
        if (!chunk.bounds.Overlaps(r)) {
            continue;
        }
        for (int i = chunk.first; i < chunk.last; ++i) {
            if (SegmentCrossesRect(points[size_t(i)], points[size_t(i) + 1], r)) {
                return true;
            }
        }
    }
    return false;
}

MapAreaTester::MapAreaTester(const MapArea& area) : m_area(area), m_bounds(BoundsOf(area)) {}

bool MapAreaTester::Intersects(const ZRRect<int32_t>& rect)
{
    if (m_area.GetPointCount() == 0 || !m_bounds.Overlaps(rect)) {
        return false;
    }
    // The right and bottom edges of a device rectangle are exclusive, hence the 1: map columns 17
    // to 20 both shift to 2 and give the pixel span 2 to 3, not an empty one.
    const platform::Rect device{rect.GetLeft() >> kHitTestersShift, rect.GetTop() >> kHitTestersShift, (rect.GetRight() >> kHitTestersShift) + 1,
                                (rect.GetBottom() >> kHitTestersShift) + 1};
    if (!m_regionMade) {
        // Set before the work, so a path that yields no region is not tried again; such an area
        // then reports no hit.
        m_regionMade = true;
        platform::DeviceContext screen;
        Win32MapVectorDraw outline;
        outline.SetArea(m_area, kHitTestersShift, 1, 0, 0);
        // Between BeginPath and EndPath the drawing is recorded as a path, which PathToRegion can
        // use only once it is closed.
        screen.BeginPath();
        outline.Draw(screen);
        screen.EndPath();
        m_region = screen.PathToRegion();
    }
    return m_region && m_region->IntersectsRect(device);
}
