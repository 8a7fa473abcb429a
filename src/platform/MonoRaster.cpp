/*
 * Draws into a one-bit raster and works out which pixels polygons and wide pens cover. Thin lines
 * and FillPolygon set single pixels, while regions and wide strokes are turned into horizontal
 * runs, left included and right excluded, that FillRun writes. A Region keeps sloping edges sorted
 * by their tops and sweeps them row by row. A wide stroke is a chain of round-ended capsules, and
 * the runs of short ones are kept per thread for reuse. Geometry is decided in integers, so
 * floating point only narrows the search.
 */
#include "platform/MonoRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/image.h"

namespace platform {

namespace {

// Coordinates are full 32-bit values, so products of differences need more
// than 64 bits.
using Wide = __int128;

Wide FloorDiv(Wide num, Wide den)  // den > 0
{
    // Division in C++ truncates toward zero, which is one too high for negative fractions: -7 / 2
    // gives -3 with a remainder, and the step down makes it -4.
    Wide q = num / den;
    if (num % den != 0 && num < 0) {
        --q;
    }
    return q;
}

Wide CeilDiv(Wide num, Wide den)  // den > 0
{
    return -FloorDiv(-num, den);
}

// One crossing of a scan row with an edge: x = num / den, den > 0.
struct Crossing {
    Wide num;
    Wide den;
};

bool Less(const Crossing& a, const Crossing& b)
{
    // Compares the fractions by cross-multiplying, without rounding. This holds only because both
    // denominators are positive; a negative one would turn the order round.
    return a.num * b.den < b.num * a.den;
}

}  // namespace

MonoRaster::MonoRaster(int width, int height, RowPadding padding)
{
    // The product is taken in 64 bits, since two valid ints can overflow 32. The test comes before
    // any member is set or memory is asked for.
    if (width < 0 || height < 0 || int64_t(width) * height > kMaxPixels) {
        throw std::length_error("raster size out of range");
    }
    m_width = width;
    m_height = height;
    // Rows are padded to whole 16-bit or 32-bit words: 33 pixels take 6 bytes with Word16 and 8
    // otherwise.
    m_bytesPerRow = padding == RowPadding::Word16 ? (width + 15) / 16 * 2 : (width + 31) / 32 * 4;
    m_bits.assign(size_t(m_bytesPerRow) * size_t(height), 0);
}

MonoRaster::MonoRaster(const SectionBits& section)
{
    // Drawing goes to the section's own bits, so its layout must match what the pixel code
    // assumes: one bit a pixel, and a stride that holds byte (width - 1) / 8 of each row. Any
    // other section is left unattached.
    if (section.IsEmpty() || section.bitsPerPixel != 1 || section.stride < (section.width + 7) / 8) {
        return;
    }
    m_width = section.width;
    m_height = section.height;
    m_bytesPerRow = section.stride;
    m_external = section.bits;
}

void MonoRaster::Clear(bool set)
{
    // Writes whole rows, so padding bits, and spare stride bytes of a section, change along with
    // the pixels.
    if (m_height > 0) {
        std::memset(Data(), set ? 0xFF : 0x00, size_t(m_bytesPerRow) * size_t(m_height));
    }
}

bool MonoRaster::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    // The leftmost pixel of a byte is its top bit: x = 10 is byte 1, mask 0x20.
    return (Row(y)[x / 8] & (0x80 >> (x % 8))) != 0;
}

void MonoRaster::SetPixel(int x, int y, bool set)
{
    // Points outside are dropped silently, which lets callers pass unclipped coordinates.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    uint8_t& byte = Row(y)[x / 8];
    const uint8_t bit = uint8_t(0x80 >> (x % 8));
    byte = set ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

void MonoRaster::FillRun(int y, int left, int right, bool set)
{
    if (y < 0 || y >= m_height) {
        return;
    }
    // Only the ends are clipped, and right is exclusive, so a run that lies wholly outside or is
    // reversed ends up with left >= right and writes nothing.
    left = std::max(left, 0);
    right = std::min(right, m_width);
    if (left >= right) {
        return;
    }
    uint8_t* row = Row(y);
    const int first = left / 8;
    const int last = (right - 1) / 8;
    // head keeps the bits from left to the end of its byte, tail those from the start of its byte
    // to right - 1. For left 3 and right 13, head is 0x1F in byte 0 and tail is 0xF8 in byte 1.
    const uint8_t head = uint8_t(0xFF >> (left % 8));
    const uint8_t tail = uint8_t(0xFF << (7 - (right - 1) % 8));
    auto apply = [set](uint8_t& byte, uint8_t mask) { byte = set ? uint8_t(byte | mask) : uint8_t(byte & ~mask); };
    if (first == last) {
        // With both ends in one byte the masks must be joined, or pixels beside the run would
        // change: 2 to 5 gives 0x3F & 0xF8 = 0x38, pixels 2, 3 and 4.
        apply(row[first], uint8_t(head & tail));
        return;
    }
    apply(row[first], head);
    if (last > first + 1) {
        std::memset(row + first + 1, set ? 0xFF : 0x00, size_t(last - first - 1));
    }
    apply(row[last], tail);
}

void MonoRaster::FillRegion(const Region& region, int dx, int dy)
{
    // Offset changes the region it is called on, so a copy is moved and the caller's stays in
    // place.
    Region moved = region;
    moved.Offset(dx, dy);
    moved.ForEachRun({0, 0, m_width, m_height},
                     [this](int32_t y, int32_t left, int32_t right) { FillRun(y, left, right); });
}

void MonoRaster::DrawPolyline(std::span<const Point> points, const StrokeStyle& style)
{
    // A thin solid pen takes the one-pixel line code. Each segment leaves out its end point, which
    // the next one sets as its start, so the polyline's last point stays unset unless another
    // segment passes over it.
    if (style.width <= 1 && style.dashOn <= 0) {
        for (size_t i = 1; i < points.size(); ++i) {
            DrawLine(points[i - 1], points[i], false);
        }
        return;
    }
    StrokePolyline(points, style, {0, 0, m_width, m_height},
                   [this](int32_t y, int32_t left, int32_t right) { FillRun(y, left, right); });
}

void MonoRaster::LineTo(Point p)
{
    // The end is left out, so in a chain of calls each joint is set by the call that starts there.
    // The position moves on even when no pixel was drawn.
    DrawLine(m_position, p, false);
    m_position = p;
}

// Along the longer axis every step sets one pixel; the other coordinate is the
// exact one rounded half up. The pixels depend only on the two end points, not
// on the direction, and only the columns (or rows) inside the raster are
// visited, however long the line.
void MonoRaster::DrawLine(Point a, Point b, bool includeEnd)
{
    const Wide dx = Wide(b.x) - a.x;
    const Wide dy = Wide(b.y) - a.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    Point lo = a;
    Point hi = b;
    // Ordering the ends along the major axis is what makes a line from a to b and one from b to a
    // round alike.
    if (xMajor ? b.x < a.x : b.y < a.y) {
        std::swap(lo, hi);
    }
    const int32_t loMajor = xMajor ? lo.x : lo.y;
    const int32_t hiMajor = xMajor ? hi.x : hi.y;
    const Wide span = Wide(hiMajor) - loMajor;
    const Wide rise = xMajor ? Wide(hi.y) - lo.y : Wide(hi.x) - lo.x;
    const int32_t loMinor = xMajor ? lo.y : lo.x;
    const int limit = xMajor ? m_width : m_height;
    // Clips the major axis only; the minor coordinate is tested for each pixel. The slope is still
    // taken from the unclipped ends, so clipping does not shift the line.
    const int64_t first = std::max<int64_t>(loMajor, 0);
    const int64_t last = std::min<int64_t>(hiMajor, int64_t(limit) - 1);
    for (int64_t m = first; m <= last; ++m) {
        Wide minor = loMinor;
        // A zero span means both ends are the same point, and the division must be skipped.
        if (span != 0) {
            // Adding half before the floor rounds halves up. From (0,0) to (4,2), span is 4 and
            // rise 2: m = 1 gives (4 + 4) / 8 = 1 and m = 3 gives (12 + 4) / 8 = 2.
            minor += FloorDiv(2 * (m - loMajor) * rise + span, 2 * span);
        }
        // between the two end points, so within 32 bits
        const int64_t x = xMajor ? m : int64_t(minor);
        const int64_t y = xMajor ? int64_t(minor) : m;
        // Compared with the caller's b, not with hi, because the swap may have made b the lower
        // end.
        if (!includeEnd && x == b.x && y == b.y) {
            continue;
        }
        if (y >= 0 && y < m_height && x >= 0 && x < m_width) {
            SetPixel(int(x), int(y));
        }
    }
}

// Fills by the even-odd rule, then draws the closed outline over it. The outline supplies the
// horizontal edges, which the fill skips, and makes a single point set its one pixel.
void MonoRaster::FillPolygon(std::span<const Point> points)
{
    const size_t n = points.size();
    if (n == 0 || m_width == 0 || m_height == 0) {
        return;
    }
    int64_t minY = points[0].y;
    int64_t maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min<int64_t>(minY, p.y);
        maxY = std::max<int64_t>(maxY, p.y);
    }
    // Rows are limited to the raster, so a huge polygon costs no more rows than the raster has.
    minY = std::max<int64_t>(minY, 0);
    maxY = std::min<int64_t>(maxY, m_height - 1);

    // Inside: a pixel between an odd and the next even crossing of its row.
    // An edge meets row y when its lower end is at or above y and its upper end
    // below it, so a vertex on the row is counted once for a passing outline
    // and twice (or not at all) at a peak. Pixels on the outline itself are
    // set by the outline below, so the ends of a span may be taken inclusive.
    std::vector<Crossing> crossings;
    for (int64_t y = minY; y <= maxY; ++y) {
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            Point p = points[i];
            Point q = points[(i + 1) % n];
            if (p.y == q.y) {
                continue;
            }
            if (p.y > q.y) {
                std::swap(p, q);
            }
            if (y < p.y || y >= q.y) {
                continue;
            }
            const Wide den = Wide(q.y) - p.y;
            // The crossing p.x + (y - p.y) * (q.x - p.x) / den, kept as one fraction. The edge
            // (0,0) to (3,2) at y = 1 gives 3 / 2.
            const Wide num = Wide(p.x) * den + (Wide(y) - p.y) * (Wide(q.x) - p.x);
            crossings.push_back({num, den});
        }
        std::sort(crossings.begin(), crossings.end(), Less);
        // The outline is closed, so a row has an even number of crossings and they pair off from
        // the left.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Rounds inward, so crossings at 1.5 and 4 fill pixels 2 to 4.
            const Wide from = std::max<Wide>(CeilDiv(crossings[k].num, crossings[k].den), 0);
            const Wide to = std::min<Wide>(FloorDiv(crossings[k + 1].num, crossings[k + 1].den),
                                           m_width - 1);
            for (Wide x = from; x <= to; ++x) {
                SetPixel(int(x), int(y));
            }
        }
    }

    for (size_t i = 0; i < n; ++i) {
        DrawLine(points[i], points[(i + 1) % n], true);
    }
}

int64_t MonoRaster::CountSet(int left, int top, int right, int bottom) const
{
    // Clips the half-open rectangle to the raster; an empty or reversed one counts 0. Bits are
    // tested singly, so row padding never enters the count.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    int64_t count = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = Row(y);
        for (int x = left; x < right; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8))) {
                ++count;
            }
        }
    }
    return count;
}


// ---------------------------------------------------------------- regions

namespace {

// Far beyond any drawing, near enough that the products below fit in 64 bits.
constexpr int64_t kCoordinateLimit = int64_t(1) << 28;

int64_t ClampCoordinate(int64_t v)
{
    // With coordinates held to 2^28 either way, differences reach at most 2^29 and the doubled
    // numerator in CrossingColumn stays below 2^61.
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

int64_t FloorDiv64(int64_t num, int64_t den)  // den > 0
{
    int64_t q = num / den;
    if (num % den != 0 && num < 0) {
        --q;
    }
    return q;
}

int64_t CeilDiv64(int64_t num, int64_t den)  // den > 0
{
    return -FloorDiv64(-num, den);
}

int32_t ToInt32(int64_t v)
{
    // Saturates at the ends of the 32-bit range, where a plain cast would wrap.
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

Region Region::FromPolygon(std::span<const Point> points)
{
    return FromPolygons({std::vector<Point>(points.begin(), points.end())});
}

// Puts the edges of all figures into one list. Sweep pairs crossings without regard to their
// figure, so a figure inside another cuts a hole. Each figure is closed from its last point back
// to its first.
Region Region::FromPolygons(const std::vector<std::vector<Point>>& figures)
{
    Region region;
    bool first = true;
    for (const std::vector<Point>& figure : figures) {
        const size_t n = figure.size();
        for (size_t i = 0; n >= 2 && i < n; ++i) {
            int64_t x0 = ClampCoordinate(figure[i].x), y0 = ClampCoordinate(figure[i].y);
            int64_t x1 = ClampCoordinate(figure[(i + 1) % n].x), y1 = ClampCoordinate(figure[(i + 1) % n].y);
            // A horizontal edge never passes a row's centre line, and dropping it keeps y1 - y0
            // nonzero for the division in CrossingColumn.
            if (y0 == y1) {
                continue;
            }
            // Edges run downward from here on; the sweep's row tests and the positive divisor
            // depend on it.
            if (y0 > y1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            region.m_edges.push_back({x0, y0, x1, y1});
            // The first edge kept sets the bounds, so that the origin is not drawn into them.
            if (first) {
                region.m_top = y0;
                region.m_bottom = y1;
                region.m_left = std::min(x0, x1);
                region.m_right = std::max(x0, x1);
                first = false;
            }
            region.m_top = std::min(region.m_top, y0);
            region.m_bottom = std::max(region.m_bottom, y1);
            region.m_left = std::min({region.m_left, x0, x1});
            region.m_right = std::max({region.m_right, x0, x1});
        }
    }
    // Sweep walks this list once with a single index, which works only while the tops are in
    // rising order.
    std::sort(region.m_edges.begin(), region.m_edges.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    return region;
}

Rect Region::GetBounds() const
{
    if (IsEmpty()) {
        return {};
    }
    // Adds the offset in 64 bits before narrowing. Right and bottom are exclusive, and the box
    // spans the edges, so it can be a little larger than the pixels covered.
    return {ToInt32(m_left + m_dx), ToInt32(m_top + m_dy), ToInt32(m_right + m_dx), ToInt32(m_bottom + m_dy)};
}

void Region::Offset(std::int32_t dx, std::int32_t dy)
{
    // Moves add up in the offset and leave the edges alone, so moving costs the same for any
    // number of edges.
    m_dx = ToInt32(int64_t(m_dx) + dx);
    m_dy = ToInt32(int64_t(m_dy) + dy);
}

namespace {

// The column from which pixels lie right of an edge's crossing with row y:
// the first x whose centre x + 1/2 is at or right of the crossing at y + 1/2.
int64_t CrossingColumn(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t y)
{
    const int64_t d = 2 * (y1 - y0);
    // n / d is the crossing's x at the row's centre line, with the halves cleared by doubling.
    const int64_t n = 2 * x0 * (y1 - y0) + (2 * y + 1 - 2 * y0) * (x1 - x0);
    // Takes half a pixel off the crossing and rounds up. For the edge (0,0) to (4,4) in row 1, d
    // is 8, n is 12 and the crossing 1.5; (24 - 8) / 16 gives column 1, whose centre lies just on
    // it.
    return CeilDiv64(2 * n - d, 2 * d);
}

}  // namespace

// Rows are swept with the edges that span them, in order of their tops; visit
// answers false to stop, and then so does the sweep.
template <typename Visit>
bool Region::Sweep(const Rect& within, Visit visit) const
{
    if (IsEmpty() || within.IsEmpty()) {
        return true;
    }
    // in the region's own coordinates
    const int64_t top = std::max<int64_t>(int64_t(within.top) - m_dy, m_top);
    const int64_t bottom = std::min<int64_t>(int64_t(within.bottom) - m_dy, m_bottom);
    const int64_t left = int64_t(within.left) - m_dx;
    const int64_t right = int64_t(within.right) - m_dx;
    if (top >= bottom) {
        return true;
    }
    std::vector<const Edge*> active;
    std::vector<int64_t> columns;
    size_t next = 0;
    // Brings in the edges that began above the clipped top and still reach below it; those that
    // have already ended are passed over for good.
    while (next < m_edges.size() && m_edges[next].y0 <= top) {
        if (m_edges[next].y1 > top) {
            active.push_back(&m_edges[next]);
        }
        ++next;
    }
    for (int64_t y = top; y < bottom; ++y) {
        // An edge counts for rows y0 to y1 - 1, so at a vertex shared by two edges of a passing
        // outline the upper one leaves in the row where the lower one starts.
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                     active.end());
        while (next < m_edges.size() && m_edges[next].y0 <= y) {
            if (m_edges[next].y1 > y) {
                active.push_back(&m_edges[next]);
            }
            ++next;
        }
        columns.clear();
        for (const Edge* e : active) {
            columns.push_back(CrossingColumn(e->x0, e->y0, e->x1, e->y1, y));
        }
        // The active edges are in order of their tops, and edges may cross each other, so the
        // columns are sorted afresh in every row.
        std::sort(columns.begin(), columns.end());
        for (size_t k = 0; k + 1 < columns.size(); k += 2) {
            const int64_t from = std::max(columns[k], left);
            const int64_t to = std::min(columns[k + 1], right);
            // Empty runs are held back, so each call to visit stands for at least one covered
            // pixel. The offset is added here to return to the caller's coordinates.
            if (from < to && !visit(int32_t(y + m_dy), int32_t(from + m_dx), int32_t(to + m_dx))) {
                return false;
            }
        }
    }
    return true;
}

void Region::ForEachRun(const Rect& within,
                        const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& run) const
{
    Sweep(within, [&run](int32_t y, int32_t left, int32_t right) {
        run(y, left, right);
        return true;
    });
}

bool Region::IntersectsRect(const Rect& r) const
{
    // Stops at the first run found. True means that a pixel inside r is covered; an outline that
    // merely touches r is not enough.
    return !Sweep(r, [](int32_t, int32_t, int32_t) { return false; });
}

// ---------------------------------------------------------------- wide pens

namespace {

// Pen geometry in 1/256 pixel, so that dashes may end between pixels.
constexpr int64_t kOne = 256;

struct FixedPoint {
    int64_t x, y;
};

int64_t ISqrt(unsigned __int128 v)
{
    if (v == 0) {
        return 0;
    }
    // The double estimate can be off by rounding for large values; the two loops then correct it
    // to the exact floor, so 10 gives 3.
    int64_t r = int64_t(std::sqrt(double(v)));
    while (r > 0 && (unsigned __int128)r * (unsigned __int128)r > v) {
        --r;
    }
    while ((unsigned __int128)(r + 1) * (unsigned __int128)(r + 1) <= v) {
        ++r;
    }
    return r;
}

// One round-ended stroke of a segment, in fixed point, with half-width w / 2.
class Capsule {
public:
    Capsule(FixedPoint a, FixedPoint b, int64_t width) : m_a(a), m_b(b), m_width(width)
    {
        m_dx = b.x - a.x;
        m_dy = b.y - a.y;
        // Differences may reach 2^37 in this scale, so their squares need 128 bits.
        m_lengthSquared = (__int128)m_dx * m_dx + (__int128)m_dy * m_dy;
    }

    // Whether the pixel (x, y) is covered (see StrokeStyle).
    bool Covers(int64_t x, int64_t y) const
    {
        // A pixel's centre is taken at its whole coordinate here, not at the half as in Region, so
        // a pen is centred on the pixels of its path.
        const int64_t px = x * kOne, py = y * kOne;
        const __int128 w2 = (__int128)m_width * m_width;
        // The projection on the segment, scaled by its length: at or below 0 the start is the
        // nearest point, from the squared length on it is the end, and in between it is a point
        // along the line.
        const __int128 t = (__int128)(px - m_a.x) * m_dx + (__int128)(py - m_a.y) * m_dy;
        if (m_lengthSquared == 0 || t <= 0) {
            return AtEnd(px - m_a.x, py - m_a.y, w2);
        }
        if (t >= m_lengthSquared) {
            return AtEnd(px - m_b.x, py - m_b.y, w2);
        }
        const __int128 cross = (__int128)m_dx * (py - m_a.y) - (__int128)m_dy * (px - m_a.x);
        // The distance to the line is |cross| / length. Comparing (2 * cross)^2 with (width *
        // length)^2 tests it against half the width without root or division.
        const __int128 lhs = 4 * cross * cross;
        const __int128 rhs = w2 * m_lengthSquared;
        if (lhs != rhs) {
            return lhs < rhs;
        }
        // the centre lies on the edge: v = centre - nearest point is along
        // (-dy, dx) times the sign of the cross product
        const int sign = cross > 0 ? 1 : -1;
        const int64_t vx = -m_dy * sign, vy = m_dx * sign;
        // A centre exactly on the edge counts only on the left, or straight above. A horizontal
        // stroke 2 pixels wide along y = 0 thus covers rows -1 and 0 but not 1, which makes it
        // exactly 2 rows.
        return vx < 0 || (vx == 0 && vy < 0);
    }

    // The pixel rows the stroke may cover.
    int64_t Top() const { return FloorDiv64(std::min(m_a.y, m_b.y) - m_width, kOne) - 1; }
    int64_t Bottom() const { return CeilDiv64(std::max(m_a.y, m_b.y) + m_width, kOne) + 1; }

    // A little more than the columns the stroke covers in row y, from the
    // shape's equations; Covers decides each pixel at the ends.
    bool Guess(int64_t y, double& lo, double& hi) const
    {
        // The extra 0.01 absorbs rounding in the doubles, so the guess errs on the wide side.
        const double r = double(m_width) / (2.0 * kOne) + 0.01;
        const double ax = double(m_a.x) / kOne, ay = double(m_a.y) / kOne;
        const double bx = double(m_b.x) / kOne, by = double(m_b.y) / kOne;
        const double yy = double(y);
        bool any = false;
        // Joins an interval to those found so far; an empty one is ignored. Until one is taken, lo
        // and hi stay unset, and the false result tells the caller not to use them.
        auto take = [&](double l, double h) {
            if (l > h) {
                return;
            }
            lo = any ? std::min(lo, l) : l;
            hi = any ? std::max(hi, h) : h;
            any = true;
        };
        auto disc = [&](double cx, double cy) {
            const double dy = yy - cy;
            if (std::fabs(dy) <= r) {
                const double h = std::sqrt(r * r - dy * dy);
                take(cx - h, cx + h);
            }
        };
        disc(ax, ay);
        disc(bx, by);
        const double dx = bx - ax, dy = by - ay;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length > 0) {
            const double ry = yy - ay;
            double l, h;
            // For a horizontal segment the distance depends on the row alone, and dividing by dy
            // is impossible.
            if (dy == 0) {
                if (std::fabs(ry) > r) {
                    return any;
                }
                l = std::min(ax, bx);
                h = std::max(ax, bx);
            } else {
                // |cross| <= r * length
                double c1 = ax + (dx * ry - r * length) / dy, c2 = ax + (dx * ry + r * length) / dy;
                l = std::min(c1, c2);
                h = std::max(c1, c2);
                // 0 <= t <= length^2
                if (dx != 0) {
                    double t1 = ax + (0.0 - ry * dy) / dx, t2 = ax + (length * length - ry * dy) / dx;
                    l = std::max(l, std::min(t1, t2));
                    h = std::min(h, std::max(t1, t2));
                } else {
                    // For a vertical segment the projection is the same across the whole row, so
                    // the row is either wholly between the ends or not.
                    const double t = ry * dy;
                    if (t < -1e-9 * length * length || t > length * length * (1 + 1e-9)) {
                        return any;
                    }
                }
            }
            take(l, h);
        }
        return any;
    }

private:
    bool AtEnd(int64_t vx, int64_t vy, __int128 w2) const
    {
        // The test against a disc of half the width, with the same rule for ties: a dot of width 2
        // covers its centre, the pixel to the left and the one above.
        const __int128 lhs = 4 * ((__int128)vx * vx + (__int128)vy * vy);
        if (lhs != w2) {
            return lhs < w2;
        }
        return vx < 0 || (vx == 0 && vy < 0);
    }

    FixedPoint m_a, m_b;
    int64_t m_width;
    int64_t m_dx = 0, m_dy = 0;
    __int128 m_lengthSquared = 0;
};

void StrokeCapsule(const Capsule& capsule, const Rect& clip,
                   const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& run)
{
    const int64_t top = std::max<int64_t>(capsule.Top(), clip.top);
    const int64_t bottom = std::min<int64_t>(capsule.Bottom(), clip.bottom);
    for (int64_t y = top; y < bottom; ++y) {
        double lo = 0, hi = 0;
        if (!capsule.Guess(y, lo, hi)) {
            continue;
        }
        // One more pixel on each side guards against rounding. Here to is inclusive, hence
        // clip.right - 1, and it becomes exclusive again when the run is reported.
        int64_t from = std::max<int64_t>(int64_t(std::floor(lo)) - 1, clip.left);
        int64_t to = std::min<int64_t>(int64_t(std::ceil(hi)) + 1, int64_t(clip.right) - 1);
        // the covered pixels of a row are one run: trim the guess to it
        while (from <= to && !capsule.Covers(from, y)) {
            ++from;
        }
        while (to >= from && !capsule.Covers(to, y)) {
            --to;
        }
        if (from <= to) {
            run(int32_t(y), int32_t(from), int32_t(to + 1));
        }
    }
}

// A capsule between whole-pixel end points covers the same pixels wherever it
// lies, moved with it: the coverage test sees only differences. So the runs of
// the short segments that curves are made of are worked out once per thread,
// at the origin, and moved into place. A segment after the first leaves out
// its start's disc, which the segment before it covered with its end.
struct StrokeRun {
    int32_t dy, left, right;
};
// Runs relative to the segment's start: whole for the first segment of a polyline, tail for those
// that follow.
struct CapsuleTemplate {
    std::vector<StrokeRun> whole;
    std::vector<StrokeRun> tail; // less the start's disc
};
// Segments of up to 16 pixels in each axis and pens 1 to 8 wide have templates; both limits fix
// the size of the table.
constexpr int32_t kTemplateReach = 16;
constexpr int32_t kTemplateWidths = 8;

using StrokeTemplates = std::vector<std::unique_ptr<CapsuleTemplate>>;

StrokeTemplates& ThreadStrokeTemplates()
{
    constexpr int32_t side = 2 * kTemplateReach + 1;
    // 33 * 33 * 8 = 8712 slots, empty until a shape is first asked for. Each thread has its own
    // table, so filling a slot needs no lock.
    thread_local StrokeTemplates templates(static_cast<size_t>(side * side * kTemplateWidths));
    return templates;
}

const CapsuleTemplate& CapsuleRuns(StrokeTemplates& templates, int32_t dx, int32_t dy, int32_t width)
{
    constexpr int32_t side = 2 * kTemplateReach + 1;
    // The index is only valid for dx and dy within the reach and width 1 to 8, which
    // StrokePolyline checks first. A zero step at width 1 is slot 16 * 33 + 16 = 544.
    auto& slot = templates[static_cast<size_t>(((width - 1) * side + (dy + kTemplateReach)) * side +
                                               (dx + kTemplateReach))];
    if (!slot) {
        slot = std::make_unique<CapsuleTemplate>();
        const Capsule capsule({0, 0}, {dx * kOne, dy * kOne}, int64_t(width) * kOne);
        const Capsule start({0, 0}, {0, 0}, int64_t(width) * kOne);
        // 28 pixels, more than the reach of 16 plus half the widest pen, so the clip never trims a
        // template.
        const int32_t margin = kTemplateReach + kTemplateWidths + 4;
        StrokeCapsule(capsule, {-margin, -margin, margin, margin}, [&](int32_t y, int32_t left, int32_t right) {
            slot->whole.push_back({y, left, right});
            int32_t from = left;
            // Goes one past the run so that its last piece is flushed. With a run 0 to 6 and a
            // start disc covering 0 and 1, the tail gets 2 to 6.
            for (int32_t x = left; x <= right; ++x) {
                if (x < right && !start.Covers(x, y))
                    continue;
                if (from < x)
                    slot->tail.push_back({y, from, x});
                from = x + 1;
            }
        });
    }
    return *slot;
}

}  // namespace

void StrokePolyline(std::span<const Point> points, const StrokeStyle& style, const Rect& clip,
                    const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& run)
{
    // Solid pens of up to 8 pixels may use templates, if each segment is short enough. A pen
    // counts as solid unless both dash lengths are positive.
    if (points.size() >= 2 && !clip.IsEmpty() && (style.dashOn <= 0 || style.dashOff <= 0) &&
        std::max(style.width, 1) <= kTemplateWidths) {
        const int32_t width = std::max(style.width, 1);
        auto small = [](const Point& a, const Point& b) {
            return std::abs(int64_t(b.x) - a.x) <= kTemplateReach && std::abs(int64_t(b.y) - a.y) <= kTemplateReach &&
                   ClampCoordinate(a.x) == a.x && ClampCoordinate(a.y) == a.y && ClampCoordinate(b.x) == b.x &&
                   ClampCoordinate(b.y) == b.y;
        };
        bool allSmall = true;
        for (size_t i = 1; i < points.size() && allSmall; ++i)
            allSmall = small(points[i - 1], points[i]);
        if (allSmall) {
            StrokeTemplates& templates = ThreadStrokeTemplates();
            for (size_t i = 1; i < points.size(); ++i) {
                const Point a = points[i - 1], b = points[i];
                const CapsuleTemplate& shape = CapsuleRuns(templates, b.x - a.x, b.y - a.y, width);
                // A repeated point has an empty tail and adds nothing after the first segment.
                for (const StrokeRun& r : i == 1 ? shape.whole : shape.tail) {
                    const int64_t y = int64_t(a.y) + r.dy;
                    if (y < clip.top || y >= clip.bottom)
                        continue;
                    const int64_t left = std::max<int64_t>(int64_t(a.x) + r.left, clip.left);
                    const int64_t right = std::min<int64_t>(int64_t(a.x) + r.right, clip.right);
                    if (left < right)
                        run(int32_t(y), int32_t(left), int32_t(right));
                }
            }
            return;
        }
    }

    if (points.size() < 2 || clip.IsEmpty()) {
        return;
    }
    // wider than any pen a drawing asks for; keeps the products in range
    constexpr int32_t kMaxWidth = 4096;
    const int64_t width = int64_t(std::clamp(style.width, 1, kMaxWidth)) * kOne;
    std::vector<FixedPoint> fixed;
    fixed.reserve(points.size());
    for (const Point& p : points) {
        // Clamped before scaling, so the fixed-point values stay within 2^36.
        fixed.push_back({ClampCoordinate(p.x) * kOne, ClampCoordinate(p.y) * kOne});
    }
    // Segments are stroked separately and overlap at the joints, so run can receive the same pixel
    // more than once and must be able to bear that.
    auto stroke = [&](FixedPoint a, FixedPoint b) { StrokeCapsule(Capsule(a, b, width), clip, run); };
    if (style.dashOn <= 0 || style.dashOff <= 0) {
        for (size_t i = 1; i < fixed.size(); ++i) {
            stroke(fixed[i - 1], fixed[i]);
        }
        return;
    }
    const int64_t on = int64_t(std::min(style.dashOn, kMaxWidth * 4)) * kOne;
    const int64_t off = int64_t(std::min(style.dashOff, kMaxWidth * 4)) * kOne;
    // The pattern starts with a full dash at the first point, and its state lives outside the loop
    // so that it carries on round corners. With 4 on and 2 off, a segment of 5 ends 1 into the
    // gap, and the next one begins with the remaining 1.
    bool inDash = true;
    int64_t left = on;  // of the current dash or gap
    for (size_t i = 1; i < fixed.size(); ++i) {
        const FixedPoint a = fixed[i - 1], b = fixed[i];
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        const int64_t length = ISqrt((unsigned __int128)((__int128)dx * dx + (__int128)dy * dy));
        if (length == 0) {
            // Repeated points use up none of the pattern, but inside a dash they still leave a
            // dot.
            if (inDash) {
                stroke(a, a);
            }
            continue;
        }
        auto at = [&](int64_t s) {
            // The product needs 128 bits. Since s = length gives dx and dy back exactly, the last
            // piece ends on b even though length was rounded down.
            return FixedPoint{a.x + int64_t((__int128)dx * s / length), a.y + int64_t((__int128)dy * s / length)};
        };
        int64_t done = 0;
        while (done < length) {
            const int64_t step = std::min(left, length - done);
            if (inDash) {
                // Each dash has round ends that reach half the pen's width beyond it, so gaps look
                // shorter than dashOff by about the width.
                stroke(at(done), at(done + step));
            }
            done += step;
            left -= step;
            // Both lengths are positive here, so left is never 0 at the top of the loop and each
            // pass moves forward.
            if (left == 0) {
                inDash = !inDash;
                left = inDash ? on : off;
            }
        }
    }
}

}  // namespace platform
