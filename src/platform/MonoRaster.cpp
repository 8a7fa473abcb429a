#include "platform/MonoRaster.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// Coordinates are full 32-bit values, so products of differences need more
// than 64 bits.
using Wide = __int128;

Wide FloorDiv(Wide num, Wide den)  // den > 0
{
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
    return a.num * b.den < b.num * a.den;
}

}  // namespace

MonoRaster::MonoRaster(int width, int height)
{
    if (width < 0 || height < 0 || int64_t(width) * height > kMaxPixels) {
        throw std::length_error("raster size out of range");
    }
    m_width = width;
    m_height = height;
    m_bytesPerRow = (width + 15) / 16 * 2;
    m_bits.assign(size_t(m_bytesPerRow) * size_t(height), 0);
}

void MonoRaster::Clear(bool set)
{
    std::fill(m_bits.begin(), m_bits.end(), set ? 0xFF : 0x00);
}

bool MonoRaster::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    return (m_bits[size_t(y) * m_bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
}

void MonoRaster::SetPixel(int x, int y, bool set)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    uint8_t& byte = m_bits[size_t(y) * m_bytesPerRow + x / 8];
    const uint8_t bit = uint8_t(0x80 >> (x % 8));
    byte = set ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

void MonoRaster::LineTo(Point p)
{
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
    if (xMajor ? b.x < a.x : b.y < a.y) {
        std::swap(lo, hi);
    }
    const int32_t loMajor = xMajor ? lo.x : lo.y;
    const int32_t hiMajor = xMajor ? hi.x : hi.y;
    const Wide span = Wide(hiMajor) - loMajor;
    const Wide rise = xMajor ? Wide(hi.y) - lo.y : Wide(hi.x) - lo.x;
    const int32_t loMinor = xMajor ? lo.y : lo.x;
    const int limit = xMajor ? m_width : m_height;
    const int64_t first = std::max<int64_t>(loMajor, 0);
    const int64_t last = std::min<int64_t>(hiMajor, int64_t(limit) - 1);
    for (int64_t m = first; m <= last; ++m) {
        Wide minor = loMinor;
        if (span != 0) {
            minor += FloorDiv(2 * (m - loMajor) * rise + span, 2 * span);
        }
        // between the two end points, so within 32 bits
        const int64_t x = xMajor ? m : int64_t(minor);
        const int64_t y = xMajor ? int64_t(minor) : m;
        if (!includeEnd && x == b.x && y == b.y) {
            continue;
        }
        if (y >= 0 && y < m_height && x >= 0 && x < m_width) {
            SetPixel(int(x), int(y));
        }
    }
}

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
            const Wide num = Wide(p.x) * den + (Wide(y) - p.y) * (Wide(q.x) - p.x);
            crossings.push_back({num, den});
        }
        std::sort(crossings.begin(), crossings.end(), Less);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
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
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    int64_t count = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = m_bits.data() + size_t(y) * m_bytesPerRow;
        for (int x = left; x < right; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8))) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace platform
