#pragma once
// The exact tests of whether one map line or area passes through a map
// rectangle, following its smoothed outline at one eighth of a map unit. The
// map editor finds the object under the cursor with them.
#include <memory>
#include <optional>

#include "display/map/Win32MapVectorDraw.h"
#include "foundation/base/ZRGeometry.h"
#include "platform/MonoRaster.h"

class MapArea;
class MapLine;

// Whether the segment p-q passes through the rectangle: their bounding
// rectangles overlap (strictly: sharing an edge is not enough) and the
// rectangle's corners do not all lie on one side of the segment's line (cross
// products in 64 bits). A segment of one point never does.
bool SegmentCrossesRect(const ZRPoint<int32_t>& p, const ZRPoint<int32_t>& q, const ZRRect<int32_t>& r);

class MapLineTester : public Win32MapVectorDraw {
public:
    explicit MapLineTester(const MapLine& line);
    ~MapLineTester() override;

    // The rectangle in map units. A line without vertices is never hit; a line
    // of one vertex is hit by every rectangle its bounds overlap. The curve is
    // built at the first test and kept.
    bool Intersects(const ZRRect<int32_t>& rect);

private:
    const MapLine& m_line;
    ZRRect<int32_t> m_bounds;
    bool m_built = false;
    // Bounds of each run of curve points, so that a test skips most of a long
    // line at once (curve coordinates).
    struct Chunk {
        ZRRect<int32_t> bounds;
        int first;  // index of the run's first point
        int last;   // index of its last point
    };
    std::vector<Chunk> m_chunks;
};

class MapAreaTester {
public:
    explicit MapAreaTester(const MapArea& area);

    // The rectangle in map units. An area without vertices is never hit. The
    // region of the smoothed outline is made at the first test and kept.
    bool Intersects(const ZRRect<int32_t>& rect);

private:
    const MapArea& m_area;
    ZRRect<int32_t> m_bounds;
    std::optional<platform::Region> m_region;
    bool m_regionMade = false;
};
