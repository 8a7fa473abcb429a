#pragma once
// A one-bit raster with the drawing the layer testers and the coverage counts
// rely on: even-odd polygons with their outline, one-pixel lines and single
// pixels. Our own integer rasteriser, so that the same shapes set the same
// pixels on every machine (no anti-aliasing, no floating point).
//
// Bits are kept as a monochrome device bitmap hands them out: rows top first,
// each row padded to a 16-bit word, the leftmost pixel in the most
// significant bit of its byte, 1 for a set (white) pixel.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/geom.h"

namespace platform {

class MonoRaster {
public:
    // Largest number of pixels a raster may hold; beyond it construction throws
    // (std::length_error), as the graphics system refuses a bitmap it cannot hold.
    static constexpr int64_t kMaxPixels = int64_t(1) << 30;

    MonoRaster() = default;
    MonoRaster(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerRow() const { return m_bytesPerRow; }
    // The raster's bits: BytesPerRow() x Height() bytes.
    const std::vector<uint8_t>& Bits() const { return m_bits; }

    void Clear(bool set = false);
    bool GetPixel(int x, int y) const;
    // Pixels outside the raster are ignored.
    void SetPixel(int x, int y, bool set = true);

    // A closed polygon drawn with a one-pixel pen and a solid brush of one
    // colour: the inside by the even-odd rule, and every pixel of the outline
    // (the closing edge included) set.
    void FillPolygon(std::span<const Point> points);

    // The current position for LineTo.
    void MoveTo(Point p) { m_position = p; }
    // A one-pixel line from the current position to p without its end pixel;
    // p becomes the current position.
    void LineTo(Point p);
    // A one-pixel line from a to b, its end pixel included or not.
    void DrawLine(Point a, Point b, bool includeEnd);

    // Set pixels in the rectangle [left, right) x [top, bottom), clipped.
    int64_t CountSet(int left, int top, int right, int bottom) const;
    int64_t CountSet() const { return CountSet(0, 0, m_width, m_height); }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerRow = 0;
    std::vector<uint8_t> m_bits;
    Point m_position;
};

}  // namespace platform
