/*
 * Holds plain value types for geometry and colour; the Rect operations return a new rectangle and
 * leave the one they are called on unchanged.
 */
#pragma once
// Points, sizes, rectangles (right and bottom exclusive) and 0x00BBGGRR colours.
#include <algorithm>
#include <cstdint>

namespace platform {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    // A reversed rectangle counts as empty too, which lets Intersect use this to detect that two
    // areas do not meet.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // A point on the right or bottom edge is outside, so adjoining rectangles never both claim a
    // pixel.
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Offset(std::int32_t dx, std::int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Each amount applies to both sides and negative ones shrink: Inflate(-3, 0) makes a rectangle
    // 6 narrower. Shrinking too far gives a reversed, thus empty, rectangle.
    Rect Inflate(std::int32_t dx, std::int32_t dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    Rect Intersect(const Rect& o) const
    {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        // Normalised to zeros, so two misses compare equal wherever the rectangles lay.
        if (r.IsEmpty())
            return {};
        return r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Union(const Rect& o) const
    {
        if (o.IsEmpty())
            return *this;
        if (IsEmpty())
            return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour as the stored forms and the drawing calls use it: red in the low byte.
using Color = std::uint32_t;

// RGB(0x11, 0x22, 0x33) gives 0x332211.
constexpr Color RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr std::uint8_t GetRValue(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GetGValue(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t GetBValue(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

} // namespace platform
