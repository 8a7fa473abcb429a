#pragma once
// A one-bit raster with the drawing the layer testers, the coverage counts and
// the map's masks rely on: even-odd polygons with their outline, one-pixel
// lines, single pixels, runs, path regions and wide pens. Our own integer
// rasteriser, so that the same shapes set the same pixels on every machine (no
// anti-aliasing, no floating point in what decides a pixel).
//
// Bits are kept as a monochrome bitmap hands them out: rows top first, the
// leftmost pixel in the most significant bit of its byte, 1 for a set (white)
// pixel. A raster of its own pads each row to a 16-bit word as a device bitmap
// does, or to 32 bits as a section does; a raster over a 1-bit section draws
// straight into the section's rows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/geom.h"

namespace platform {

struct SectionBits;

// The pixels inside a closed path, as a region made from it holds them: the
// even-odd rule, sampling pixel centres, so that the polygon (0, 0) (10, 0)
// (10, 10) (0, 10) holds exactly the pixels 0 to 9 in both directions and no
// outline is added. Runs are worked out for the rows asked for only, so a
// region of a huge damaged shape costs no more than the part that is used.
class Region {
public:
    Region() = default;
    // Every figure closes on its first point. Coordinates beyond +-2^28 are
    // taken as +-2^28.
    static Region FromPolygons(const std::vector<std::vector<Point>>& figures);
    static Region FromPolygon(std::span<const Point> points);

    // No edge that could hold a pixel.
    bool IsEmpty() const { return m_edges.empty(); }
    // A rectangle that holds every pixel of the region (empty when it is).
    Rect GetBounds() const;
    void Offset(std::int32_t dx, std::int32_t dy);

    // Calls run(y, left, right) for each run [left, right) of the region within
    // the rectangle, row by row from the top, left to right within a row.
    void ForEachRun(const Rect& within, const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& run) const;
    // Whether any pixel of the rectangle lies in the region.
    bool IntersectsRect(const Rect& r) const;

private:
    struct Edge {
        std::int64_t x0, y0, x1, y1;  // y0 < y1
    };
    template <typename Visit>
    bool Sweep(const Rect& within, Visit visit) const;

    std::vector<Edge> m_edges;
    std::int64_t m_top = 0;     // first row any edge spans
    std::int64_t m_bottom = 0;  // one past the last
    std::int64_t m_left = 0;
    std::int64_t m_right = 0;
    std::int32_t m_dx = 0;
    std::int32_t m_dy = 0;
};

// The shape of a wide pen: a pixel is covered when its centre (the pixel (x, y)
// has its centre at the point (x, y)) lies within width / 2 of a segment,
// which gives round ends and round joins. A centre exactly at width / 2 counts
// when the nearest point of the segment lies to its right, or straight below
// it, so that a horizontal or vertical stroke of width w covers w rows or
// columns. A dashed pen draws dashOn pixels of its path, leaves dashOff, and so
// on, the pattern carried on across vertices; each dash has round ends.
struct StrokeStyle {
    std::int32_t width = 1;
    std::int32_t dashOn = 0;  // 0: solid
    std::int32_t dashOff = 0;
};

// Calls run(y, left, right) for runs [left, right) within the clip rectangle
// that together cover the stroke of the polyline; runs may overlap. Widths
// below 1 count as 1. Coordinates beyond +-2^28 are taken as +-2^28.
void StrokePolyline(std::span<const Point> points, const StrokeStyle& style, const Rect& clip,
                    const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& run);

class MonoRaster {
public:
    // Largest number of pixels a raster may hold; beyond it construction throws
    // (std::length_error), as the graphics system refuses a bitmap it cannot hold.
    static constexpr int64_t kMaxPixels = int64_t(1) << 30;

    enum class RowPadding { Word16, Word32 };

    MonoRaster() = default;
    MonoRaster(int width, int height, RowPadding padding = RowPadding::Word16);
    // Draws into the rows of a 1-bit section, which must outlive the raster;
    // any other section gives an empty raster.
    explicit MonoRaster(const SectionBits& section);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerRow() const { return m_bytesPerRow; }
    // The raster's bits: BytesPerRow() x Height() bytes.
    std::span<const uint8_t> Bits() const { return {Data(), size_t(m_bytesPerRow) * size_t(m_height)}; }
    uint8_t* Row(int y) { return Data() + size_t(y) * size_t(m_bytesPerRow); }
    const uint8_t* Row(int y) const { return Data() + size_t(y) * size_t(m_bytesPerRow); }

    void Clear(bool set = false);
    bool GetPixel(int x, int y) const;
    // Pixels outside the raster are ignored.
    void SetPixel(int x, int y, bool set = true);
    // The pixels [left, right) of row y, clipped.
    void FillRun(int y, int left, int right, bool set = true);

    // A closed polygon drawn with a one-pixel pen and a solid brush of one
    // colour: the inside by the even-odd rule, and every pixel of the outline
    // (the closing edge included) set.
    void FillPolygon(std::span<const Point> points);
    // The region moved by (dx, dy), without outline.
    void FillRegion(const Region& region, int dx = 0, int dy = 0);

    // The current position for LineTo.
    void MoveTo(Point p) { m_position = p; }
    // A one-pixel line from the current position to p without its end pixel;
    // p becomes the current position.
    void LineTo(Point p);
    // A one-pixel line from a to b, its end pixel included or not.
    void DrawLine(Point a, Point b, bool includeEnd);
    // A polyline with a pen of the style: widths 0 and 1 of a solid pen are the
    // one-pixel line of each segment without its end pixel, anything else the
    // stroke of StrokePolyline.
    void DrawPolyline(std::span<const Point> points, const StrokeStyle& style);

    // Set pixels in the rectangle [left, right) x [top, bottom), clipped.
    int64_t CountSet(int left, int top, int right, int bottom) const;
    int64_t CountSet() const { return CountSet(0, 0, m_width, m_height); }

private:
    uint8_t* Data() { return m_external ? m_external : m_bits.data(); }
    const uint8_t* Data() const { return m_external ? m_external : m_bits.data(); }

    int m_width = 0;
    int m_height = 0;
    int m_bytesPerRow = 0;
    std::vector<uint8_t> m_bits;
    uint8_t* m_external = nullptr;  // a section's rows, not owned
    Point m_position;
};

}  // namespace platform
