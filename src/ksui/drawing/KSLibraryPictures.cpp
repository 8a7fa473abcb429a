/*
 * Paints the library's bitmaps and cursors in code instead of reading them from files. A single
 * table, built on the first request, maps each resource id to a size and a painter, and a painter
 * works only when it is handed an image to fill. The painters stack simple layers: a base colour,
 * hashed grain or lattice noise, then bevels, glyphs or text on top, so the order of steps inside
 * a painter decides which pixels survive. They share constants but no changing state, and
 * randomness comes only from coordinates and fixed seeds, so pictures can be painted in any order
 * or repeatedly with the same noise.
 */
#include "ksui/drawing/KSLibraryPictures.h"

#include "platform/MonoRaster.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The library's look: olive canvas and khaki bevels, drawn in integer
// arithmetic so that every machine draws the same pixels.

namespace {

using platform::Color;
using platform::Image;
using platform::Point;
using platform::Rect;
using platform::RGB;

// Channel values must stay constant expressions, since the frame looks below are built from them
// at compile time.
constexpr Color kDark = RGB(32, 32, 16);
constexpr Color kShadow = RGB(58, 60, 42);
constexpr Color kMid = RGB(120, 120, 90);
constexpr Color kLight = RGB(200, 200, 175);
constexpr Color kGlyph = RGB(255, 255, 224);
constexpr Color kCanvas = RGB(76, 80, 58);
// Background of the button sheet and the knob strips; a painter that skips a pixel there leaves
// this colour showing.
constexpr Color kLibraryPicturesMagenta = RGB(255, 0, 255);
constexpr Color kLibraryPicturesWhite = RGB(255, 255, 255);

// Mixes position and seed by odd multipliers and shifts. The arithmetic is unsigned, so overflow
// wraps in a defined way and neighbouring pixels still get unrelated values.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = (seed * 0x9E3779B1u) ^ (x * 0x85EBCA77u) ^ (y * 0xC2B2AE3Du);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// -amp to amp, a new value for every pixel.
int Grain(std::int32_t x, std::int32_t y, std::uint32_t seed, int amp)
{
    // The remainder runs from 0 to 2 * amp and is made signed before amp is taken off: with amp 3
    // it is 0 to 6, giving -3 to 3. An amp of 0 gives 0; a negative one would turn into a huge
    // unsigned divisor.
    return static_cast<int>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) %
                            static_cast<std::uint32_t>(2 * amp + 1)) -
           amp;
}

// Saturates instead of wrapping: 250 + 20 becomes 255, where a bare cast would give 14, a dark
// speck in a light area.
std::uint8_t Channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Adds the same d to the three channels, so the hue holds until one of them reaches 0 or 255.
Color Shade(Color c, int d)
{
    return RGB(Channel(platform::GetRValue(c) + d), Channel(platform::GetGValue(c) + d),
               Channel(platform::GetBValue(c) + d));
}

// t of range parts of the way from a to b.
Color Mix(Color a, Color b, int t, int range)
{
    // Multiplies before dividing, to keep precision. From 196 to 150 at 5 of 25: -46 * 5 / 25 is
    // -9, giving 187. The floor of 1 on the range keeps a one-row picture, whose range is h - 1 =
    // 0, from dividing by zero.
    auto mix = [t, range](int x, int y) { return Channel(x + (y - x) * t / std::max(1, range)); };
    return RGB(mix(platform::GetRValue(a), platform::GetRValue(b)), mix(platform::GetGValue(a), platform::GetGValue(b)),
               mix(platform::GetBValue(a), platform::GetBValue(b)));
}

// Smooth noise from a lattice of nx by ny values spread over a w by h picture,
// wrapping at the edges so that a tiled picture shows no seam.
class LatticeNoise {
public:
    // The lattice needs at least one cell each way, because At takes remainders by both counts.
    // Node values lie in -amp to amp.
    LatticeNoise(std::int32_t w, std::int32_t h, int nx, int ny, std::uint32_t seed, int amp)
        : width(std::max(1, w)), height(std::max(1, h)), cellsX(nx), cellsY(ny)
    {
        values.resize(static_cast<std::size_t>(nx * ny));
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                values[static_cast<std::size_t>(y * nx + x)] = Grain(x, y, seed, amp);
    }

    // Blends the four nodes around the pixel by their distance. As a weighted mean the result
    // stays within -amp to amp. Coordinates must not be negative, or the node index would be too.
    int At(std::int32_t x, std::int32_t y) const
    {
        // Positions are kept in units of 1/width of a cell, so no fractions are needed. With width
        // 799 and 17 cells, x = 50 gives u = 850: cell 1, and 51/799 of the way to node 2.
        const std::int64_t u = static_cast<std::int64_t>(x) * cellsX, v = static_cast<std::int64_t>(y) * cellsY;
        const int cx = static_cast<int>(u / width) % cellsX, cy = static_cast<int>(v / height) % cellsY;
        const std::int64_t fx = u % width, fy = v % height;
        // The last cell blends towards node 0, which is what makes the right edge meet the left
        // and the bottom meet the top.
        const int nx = (cx + 1) % cellsX, ny = (cy + 1) % cellsY;
        const std::int64_t top = Value(cx, cy) * (width - fx) + Value(nx, cy) * fx;
        const std::int64_t bottom = Value(cx, ny) * (width - fx) + Value(nx, ny) * fx;
        // The four weights add up to width * height, so one division at the end scales the sum
        // back.
        return static_cast<int>((top * (height - fy) + bottom * fy) / (static_cast<std::int64_t>(width) * height));
    }

private:
    std::int64_t Value(int x, int y) const { return values[static_cast<std::size_t>(y * cellsX + x)]; }

    std::int32_t width, height;
    int cellsX, cellsY;
    std::vector<int> values;
};

// A textured field: the colour varied by smooth noise and a fine grain.
void Texture(Image& image, const Rect& r, Color base, int nx, int ny, int coarse, int grain, std::uint32_t seed)
{
    // The lattice spans the whole image, not r, so a small r shows only the part of the noise that
    // falls on it. Grain uses the next seed, which keeps it independent of the node values.
    LatticeNoise noise(image.Width(), image.Height(), nx, ny, seed, coarse);
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            image.SetColor(x, y, Shade(base, noise.At(x, y) + Grain(x, y, seed + 1, grain)));
}

// n rings of a raised (light top-left) or sunken bevel inside r.
void Bevel(Image& image, Rect r, Color topLeft, Color bottomRight, int n)
{
    // Each pass draws one ring and shrinks r by a pixel; a rectangle too small for n rings ends
    // the loop early.
    for (int i = 0; i < n && !r.IsEmpty(); ++i, r = r.Inflate(-1, -1)) {
        image.Fill({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
        image.Fill({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
        // Drawn after the light sides, and full length, so the top-right and bottom-left corner
        // pixels belong to the dark sides.
        image.Fill({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
        image.Fill({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    }
}

bool InsideRounded(std::int32_t x, std::int32_t y, const Rect& r, int radius)
{
    if (!r.Contains({x, y}))
        return false;
    // Moves the point to the nearest one of r shrunk by the radius. Away from the corners dx or dy
    // is 0 and the test passes; at a corner it becomes a circle test. With radius 6, offset (0, 0)
    // gives 72 > 36, outside, and (2, 2) gives 32, inside. r must be wider and higher than twice
    // the radius, as std::clamp needs ordered bounds.
    const std::int32_t cx = std::clamp(x, r.left + radius, r.right - 1 - radius);
    const std::int32_t cy = std::clamp(y, r.top + radius, r.bottom - 1 - radius);
    const std::int32_t dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// Squared distance of p from the segment a-b.
std::int64_t SegmentDistance2(Point p, Point a, Point b)
{
    const std::int64_t vx = b.x - a.x, vy = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
    const std::int64_t dot = vx * wx + vy * wy, len2 = vx * vx + vy * vy;
    // The foot of the perpendicular lies before a, or a and b coincide; a is then the nearest
    // point. Testing len2 here also protects the division at the end.
    if (dot <= 0 || len2 == 0)
        return wx * wx + wy * wy;
    if (dot >= len2) {
        const std::int64_t ex = p.x - b.x, ey = p.y - b.y;
        return ex * ex + ey * ey;
    }
    // Pythagoras: the squared length of w less its squared part along the segment. For a (0, 0), b
    // (80, 0), p (40, 5): 1625 - 3200 * 3200 / 6400 = 25.
    return wx * wx + wy * wy - dot * dot / len2;
}

// ---- frames ----

// Colours of a frame side from its outer edge inwards.
using Rings = std::array<Color, 3>;
// Initialised by position, so the looks below must list left, top, right, bottom in this order.
struct FrameLook {
    Rings left, top, right, bottom;
};
// Look 2 is raised; look 4 draws the same edge pictures on the opposite sides.
constexpr FrameLook kLook2{
    {kDark, kLight, kMid}, {kDark, kLight, kMid}, {kDark, kShadow, kMid}, {kDark, kShadow, kMid}};
constexpr FrameLook kLook4{
    {kMid, kShadow, kDark}, {kMid, kShadow, kDark}, {kMid, kLight, kDark}, {kMid, kLight, kDark}};

// The pixel of a 3-pixel frame around a w by h rectangle; where two sides meet
// the bottom and right ones own the corner, except at the top-left.
Color FramePixel(const FrameLook& look, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    // The order of this list settles ties, since the search below takes a later side only if it is
    // strictly nearer: bottom beats right, right beats top, top beats left. In a 6 x 6 frame,
    // pixel (5, 0) is at distance 0 from both right and top and takes the right side's colour.
    const struct {
        std::int32_t distance;
        const Rings& rings;
    } sides[] = {{h - 1 - y, look.bottom}, {w - 1 - x, look.right}, {y, look.top}, {x, look.left}};
    const auto* best = &sides[0];
    for (const auto& s : sides)
        if (s.distance < best->distance)
            best = &s;
    // Pixels deeper than the frame fall back to the innermost ring instead of reading past the
    // array.
    return best->rings[static_cast<std::size_t>(std::clamp(best->distance, 0, 2))];
}

// One corner of a frame: the 3 x 3 pixels of a 6 x 6 frame at that corner.
void FrameCorner(Image& image, const FrameLook& look, int corner)
{
    // Bit 0 of the corner number selects the right half and bit 1 the bottom half: 0 top-left, 1
    // top-right, 2 bottom-left, 3 bottom-right.
    const std::int32_t ox = (corner & 1) ? 3 : 0, oy = (corner & 2) ? 3 : 0;
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            image.SetColor(x, y, FramePixel(look, x + ox, y + oy, 6, 6));
}

// The rings are listed from outside in, so a side whose outer edge is on the right reads them
// backwards. The image must be at least 3 pixels wide.
void VerticalEdge(Image& image, const Rings& fromOuter, bool outerIsLeft)
{
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            image.SetColor(x, y,
                           Shade(fromOuter[static_cast<std::size_t>(outerIsLeft ? x : 2 - x)], Grain(x, y, 5, 2)));
}

// Touches at most three rows; in a higher picture the rows below keep what was painted before.
void HorizontalEdge(Image& image, const Rings& fromOuter, bool outerIsTop)
{
    for (std::int32_t y = 0; y < std::min(3, image.Height()); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
            image.SetColor(x, y, Shade(fromOuter[static_cast<std::size_t>(outerIsTop ? y : 2 - y)], Grain(x, y, 6, 2)));
}

// ---- backgrounds ----

void WindowTile(Image& image)
{
    // 799 x 460: lattices that divide the tile, so that it repeats without a seam
    LatticeNoise coarse(image.Width(), image.Height(), 17, 10, 107, 9);
    // Nodes land on whole pixels: 47 x 46 apart in the coarse lattice, 17 x 20 in the fine one.
    // The differing spacings hide the grid. Together with the grain a channel moves by at most 9 +
    // 5 + 3 = 17, so kCanvas is not clipped.
    LatticeNoise fine(image.Width(), image.Height(), 47, 23, 1107, 5);
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
            image.SetColor(x, y, Shade(kCanvas, coarse.At(x, y) + fine.At(x, y) + Grain(x, y, 7, 3)));
}

// 36 cells across 1044 pixels make patches 29 pixels wide, and 68 down make them about as high.
void Panel(Image& image) { Texture(image, image.Bounds(), RGB(46, 50, 36), 36, 68, 6, 3, 3031); }

void CaptionBar(Image& image)
{
    const std::int32_t h = image.Height();
    // With a single row of nodes the lower neighbour wraps to the same row, so this noise varies
    // only across the bar and shows as upright streaks.
    LatticeNoise noise(image.Width(), h, 17, 1, 3010, 6);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            // Dividing by h - 1 lets the last row reach the second colour exactly, before the
            // first and last rows are set off as edges.
            Color c = Mix(RGB(196, 186, 136), RGB(150, 140, 98), y, h - 1);
            if (y == 0)
                c = Shade(c, 20);
            else if (y == h - 1)
                c = Shade(c, -30);
            image.SetColor(x, y, Shade(c, noise.At(x, y) + Grain(x, y, 11, 3)));
        }
}

// A textured picture with a raised plate, for the full-screen pictures.
void Plate(Image& image, Color field, Color plate, std::uint32_t seed, int slots)
{
    const std::int32_t w = image.Width(), h = image.Height();
    Texture(image, image.Bounds(), field, 24, 18, 10, 4, seed);
    // darker towards the edges
    const std::int64_t cx = w / 2, cy = h / 2, reach = cx * cx + cy * cy;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // Darkening grows with the squared distance from the centre. At 1024 x 768 the corner
            // (0, 0) is darkened by 36 and the middle of the left edge by 23.
            const std::int64_t dx = x - cx, dy = y - cy;
            image.SetColor(x, y, Shade(image.GetColor(x, y), static_cast<int>(-(dx * dx + dy * dy) * 36 / reach)));
        }
    // Done after the darkening, so the plate keeps an even tone. At 1024 x 768 it covers 256 to
    // 768 across and 153 to 615 down.
    const Rect inner{w / 4, h / 5, w - w / 4, h - h / 5};
    Texture(image, inner, plate, 24, 18, 6, 3, seed + 7);
    Bevel(image, inner, kLight, kDark, 3);
    const int rivet = std::max(2, w / 200);
    // The right and bottom of a rectangle are exclusive: right - 13 is 12 pixels in from the last
    // column, matching left + 12 on the other side.
    for (Point c : {Point{inner.left + 12, inner.top + 12}, Point{inner.right - 13, inner.top + 12},
                    Point{inner.left + 12, inner.bottom - 13}, Point{inner.right - 13, inner.bottom - 13}})
        for (std::int32_t y = c.y - rivet; y <= c.y + rivet; ++y)
            for (std::int32_t x = c.x - rivet; x <= c.x + rivet; ++x)
                if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= rivet * rivet)
                    image.SetColor(x, y, (x - c.x) + (y - c.y) < 0 ? kLight : kShadow);
    // recessed slots across the plate
    for (int i = 0; i < slots; ++i) {
        // The slot centres split the plate into slots + 1 equal steps. For a 342 x 261 picture
        // with 2 slots the plate is 157 high and the step 52, so each slot reaches 17 above and
        // below its centre. With no slots the loop does not run.
        const std::int32_t step = inner.Height() / (slots + 1);
        const Rect slot{inner.left + inner.Width() / 8, inner.top + step * (i + 1) - step / 3,
                        inner.right - inner.Width() / 8, inner.top + step * (i + 1) + step / 3};
        Texture(image, slot, Shade(plate, -30), 24, 18, 4, 2, seed + 11 + static_cast<std::uint32_t>(i));
        // Light and dark are swapped against the plate's own bevel, which makes the slot look
        // sunken.
        Bevel(image, slot, kDark, kLight, 2);
    }
}

// ---- the start window's pieces ----

// Text in a bold sans-serif face centred in r, over a one-pixel shadow.
void EngravedText(Image& image, const std::string& text, Rect r, std::int32_t height, Color colour, Color shadow)
{
    platform::DeviceContext dc(image);
    platform::LogFont font;
    font.faceName = "Arial";
    font.weight = 700;
    font.height = -height;
    dc.SelectFont(font);
    // An opaque background would cover the texture, and the second pass would wipe out the shadow
    // of the first.
    dc.SetBkMode(platform::BkMode::Transparent);
    // Vertical centring works only for single-line text, so the two flags belong together.
    const std::uint32_t format = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    Rect below = r.Offset(1, 1);
    // The shadow goes first so that the text covers it, leaving only the pixel that sticks out
    // below and to the right.
    dc.SetTextColor(shadow);
    dc.DrawText(text, below, format);
    dc.SetTextColor(colour);
    dc.DrawText(text, r, format);
}

// The main-menu picture: a textured field with the program's name on a plate
// at the top and a recessed panel on the right where the start window's
// column of buttons stands (807 to 965 across, 486 to 741 down).
void MainMenu(Image& image)
{
    const std::int32_t w = image.Width(), h = image.Height();
    Texture(image, image.Bounds(), kCanvas, 24, 18, 10, 4, 110);
    const std::int64_t cx = w / 2, cy = h / 2, reach = cx * cx + cy * cy;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int64_t dx = x - cx, dy = y - cy;
            image.SetColor(x, y, Shade(image.GetColor(x, y), static_cast<int>(-(dx * dx + dy * dy) * 36 / reach)));
        }
    const Color plate = RGB(104, 106, 76);
    // Sizes are fractions of the picture; at 1024 x 768 the plate covers 96 to 928 across and 96
    // to 249 down.
    const Rect title{w * 3 / 32, h / 8, w * 29 / 32, h / 8 + h / 5};
    Texture(image, title, plate, 24, 18, 6, 3, 117);
    Bevel(image, title, kLight, kDark, 3);
    // Centred on the plate but raised by h / 40, 19 pixels at full size, to leave room for the
    // smaller line in the strip below.
    EngravedText(image, "HALBERD", title.Offset(0, -h / 40), h / 10, RGB(236, 232, 196), kDark);
    EngravedText(image, "Operational command, 1944", {title.left, title.bottom - h / 14, title.right, title.bottom - 8},
                 h / 36, RGB(210, 206, 170), kDark);
    // At 1024 x 768 this is 792 to 980 across and 472 to 756 down, a margin of 14 or 15 pixels
    // around the column of buttons. Moving the buttons means changing these numbers too.
    const Rect panel{w * 792 / 1024, h * 472 / 768, w * 980 / 1024, h * 756 / 768};
    Texture(image, panel, Shade(plate, -34), 24, 18, 4, 2, 121);
    Bevel(image, panel, kDark, kLight, 2);
}

// Indexed by the row of the sheet, so the order here must match the rows and the count must match
// the loop below.
const char* const kButtonLabels[] = {"NEW", "LOAD", "HOST", "JOIN", "ABOUT", "QUIT"};

// The start window's buttons, one row each, in the order of the window's
// table: 158 x 35 cells 37 pixels apart, the normal button in the left
// column and the highlighted one 160 pixels to its right, on magenta.
void ButtonSheet(Image& image)
{
    // Must come first: the gaps between cells, the cut corners and the unused strip at the right
    // and bottom are simply not painted later.
    image.Fill(kLibraryPicturesMagenta);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 2; ++col) {
            const Rect r{col * 160, row * 37, col * 160 + 158, row * 37 + 35};
            const bool lit = col == 1;
            const Color face = lit ? RGB(186, 156, 78) : RGB(110, 112, 80);
            for (std::int32_t y = r.top; y < r.bottom; ++y)
                for (std::int32_t x = r.left; x < r.right; ++x) {
                    if (!InsideRounded(x, y, r, 6))
                        continue;
                    Color c = Shade(Mix(Shade(face, 22), Shade(face, -22), y - r.top, r.Height()), Grain(x, y, 111, 3));
                    // the rim: light along the top and left edges, dark along the bottom and right
                    if (!InsideRounded(x, y, r.Inflate(-2, -2), 4)) {
                        // A rim pixel takes the colour of the edge pair it is closer to, and ties
                        // go to the light side. One pixel below the top edge and 100 in from the
                        // left gives 1 against 33, so it is light.
                        const std::int32_t nearTopLeft = std::min(x - r.left, y - r.top);
                        const std::int32_t nearBottomRight = std::min(r.right - 1 - x, r.bottom - 1 - y);
                        c = nearTopLeft <= nearBottomRight ? (lit ? kGlyph : kLight) : kDark;
                    }
                    image.SetColor(x, y, c);
                }
            EngravedText(image, kButtonLabels[row], r, 20, lit ? RGB(255, 255, 236) : RGB(232, 228, 190),
                         lit ? RGB(90, 60, 10) : kDark);
        }
}

// Round knobs with a pointer, one frame per position, on magenta.
void KnobStrip(Image& image, Point frameSize, std::int32_t stride, std::int32_t radius,
               const std::vector<Point>& pointers)
{
    // Whatever lies outside the discs keeps this fill.
    image.Fill(kLibraryPicturesMagenta);
    const std::int32_t frameWidth = frameSize.x;
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        // The stride is one more than the frame width in both strips, leaving a background column
        // between frames: four frames of 196 at stride 197 fill 787 pixels.
        const std::int32_t left = static_cast<std::int32_t>(i) * stride;
        const Point c{left + frameWidth / 2, frameSize.y / 2};
        const Point tip{c.x + pointers[i].x, c.y + pointers[i].y};
        // Compared with a distance from the centre line, so it is half the stroke: radius 86 gives
        // 7, a pointer 15 pixels across.
        const std::int32_t pointerWidth = std::max(2, radius / 12);
        for (std::int32_t y = c.y - radius; y <= c.y + radius; ++y)
            for (std::int32_t x = c.x - radius; x <= c.x + radius; ++x) {
                const std::int32_t dx = x - c.x, dy = y - c.y, d2 = dx * dx + dy * dy;
                // The bounds on x keep a disc wider than its frame from spilling into the
                // neighbouring frame.
                if (d2 > radius * radius || x < left || x >= left + frameWidth)
                    continue;
                // Positive towards the top-left, negative towards the bottom-right: at radius 86
                // the offset (-40, -40) is lightened by 27.
                const int light = -(dx + dy) * 30 / radius;
                Color colour = Shade(RGB(120, 116, 84), light + Grain(x, y, 104, 2));
                // Inner radius of the dark rim: 78 for a knob of 86, 47 for one of 52.
                const std::int32_t rim = radius - std::max(3, radius / 10);
                if (d2 > rim * rim)
                    colour = Shade(kDark, light / 2);
                // Tested last so that the pointer lies over the rim. A tip outside the circle,
                // such as (-62, -62) at radius 86, is cut off by the disc test above.
                if (SegmentDistance2({x, y}, c, tip) <= pointerWidth * pointerWidth)
                    colour = kGlyph;
                image.SetColor(x, y, colour);
            }
    }
}

// ---- control pieces ----

void ScrollThumb(Image& image, bool vertical)
{
    // drawn upright, turned for the horizontal thumb
    const std::int32_t across = vertical ? image.Width() : image.Height();
    const std::int32_t along = vertical ? image.Height() : image.Width();
    for (std::int32_t a = 0; a < along; ++a)
        for (std::int32_t b = 0; b < across; ++b) {
            // Darkens by 3 for each pixel across, which rounds the thumb away from its light side.
            Color c = Shade(RGB(128, 128, 92), -(b - 1) * 3 + Grain(a, b, 3011, 2));
            if (b == 0 || a == 0)
                c = kLight;
            // These tests are separate, not chained, so later ones win: where the light edge meets
            // the far side, shadow and then dark replace it.
            if (b == across - 2 || a == along - 2)
                c = kShadow;
            if (b == across - 1 || a == along - 1)
                c = kDark;
            // Swapping the two coordinates here gives both thumbs the same light, grain and edges.
            image.SetColor(vertical ? b : a, vertical ? a : b, c);
        }
}

void ScrollTrack(Image& image, bool vertical)
{
    const std::int32_t across = vertical ? image.Width() : image.Height();
    const std::int32_t along = vertical ? image.Height() : image.Width();
    for (std::int32_t a = 0; a < along; ++a)
        for (std::int32_t b = 0; b < across; ++b) {
            Color c = Shade(RGB(40, 42, 30), Grain(a, b, 3013, 2));
            // Dark on the near side and light on the far side make the groove look sunken. There
            // are no end caps, so a piece cut at any point along the track has the same edges.
            if (b == 0)
                c = kDark;
            else if (b == 1)
                c = kShadow;
            else if (b == across - 2)
                c = kMid;
            else if (b == across - 1)
                c = kLight;
            image.SetColor(vertical ? b : a, vertical ? a : b, c);
        }
}

// Button faces keep their top-left ring and take the rest from their ends, so
// that the bevel survives any size.
void ButtonFace(Image& image, bool pressed)
{
    const std::int32_t w = image.Width(), h = image.Height();
    LatticeNoise noise(w, h, 16, 5, pressed ? 3015 : 3014, 4);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // The raised face fades from light to dark going down, the pressed one the other way.
            const Color top = pressed ? RGB(80, 82, 58) : RGB(112, 114, 82);
            const Color bottom = pressed ? RGB(96, 98, 70) : RGB(84, 86, 60);
            image.SetColor(x, y, Shade(Mix(top, bottom, y, h - 1), noise.At(x, y) + Grain(x, y, 14, 2)));
        }
    if (pressed) {
        Bevel(image, image.Bounds(), kDark, kMid, 1);
        // A second ring inside the first deepens the sunken edge of the pressed face.
        Bevel(image, image.Bounds().Inflate(-1, -1), kShadow, Shade(kMid, -20), 1);
    } else {
        Bevel(image, image.Bounds(), kLight, kDark, 1);
        // The shadow lies just inside the dark bottom and right lines only; the light top and left
        // stay one pixel wide.
        image.Fill({1, h - 2, w - 1, h - 1}, kShadow);
        image.Fill({w - 2, 1, w - 1, h - 1}, kShadow);
    }
}

void PercentageBar(Image& image, int code)
{
    static constexpr Color kColours[] = {RGB(34, 36, 26),   RGB(90, 170, 70),  RGB(190, 60, 50),   RGB(210, 190, 70),
                                         RGB(70, 110, 190), RGB(220, 130, 50), RGB(150, 150, 140), RGB(140, 80, 170)};
    // A gloss by row, brightest in row 1 and darkest in row 7. Entries 0 and 8 have no effect on a
    // 9-row bar, whose outer rows are painted over; higher pictures reuse the last entry.
    static constexpr int kRowShade[] = {0, 40, 25, 10, 0, -10, -25, -40, 0};
    const std::int32_t w = image.Width(), h = image.Height();
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            Color c = code == 0 ? Shade(kColours[0], y == 1 ? -8 : 0)
                                : Shade(kColours[code], kRowShade[std::min<std::int32_t>(y, 8)]);
            c = Shade(c, Grain(x, y, 3016 + static_cast<std::uint32_t>(code), 2));
            // The first match wins, so the dark sides run down through both bottom corners and the
            // lighter bottom line lies between them.
            if (y == 0 || x == 0 || x == w - 1)
                c = kDark;
            else if (y == h - 1)
                c = kMid;
            else if ((x == 1 || x == w - 2) && (y == 1 || y == h - 2))
                c = Shade(c, -40); // rounded ends
            image.SetColor(x, y, c);
        }
}

// Direction: 0 up, 1 down, 2 left, 3 right.
void Arrow(Image& image, int direction, bool pressed)
{
    image.Fill(RGB(100, 102, 74));
    if (pressed)
        Bevel(image, image.Bounds(), kDark, kMid, 1);
    else {
        Bevel(image, image.Bounds(), kLight, kDark, 1);
        // Fixed coordinates for a 14 x 14 picture: row and column 12 lie just inside the dark line
        // at 13.
        image.Fill({1, 12, 13, 13}, kShadow);
        image.Fill({12, 1, 13, 13}, kShadow);
    }
    // A pressed arrow moves one pixel right and down with its face.
    const int shift = pressed ? 1 : 0;
    for (int a = 0; a < 5; ++a) {
        // Up and left start at the tip and widen, down and right start wide. Two pixels are added
        // per step, from 6..7 at the tip to 2..11 at the base, centred in 14 pixels.
        const int half = (direction == 0 || direction == 2) ? a : 4 - a;
        for (int b = 6 - half; b <= 7 + half; ++b) {
            // The extra pixel makes opposite arrows mirror images: up fills rows 4 to 8, down
            // fills rows 5 to 9.
            const int along = 4 + a + (direction == 1 || direction == 3 ? 1 : 0);
            if (direction <= 1)
                image.SetColor(b + shift, along + shift, kGlyph);
            else
                image.SetColor(along + shift, b + shift, kGlyph);
        }
    }
}

// Tab headers: a slanted shape on white, which is transparent.
void TabHeader(Image& image, bool active)
{
    image.Fill(kLibraryPicturesWhite);
    const std::int32_t w = image.Width();
    // The inactive tab uses only the top 14 rows of its picture; the rest stays white.
    const std::int32_t rows = active ? image.Height() : 14;
    const Color fill = active ? RGB(150, 140, 96) : RGB(80, 82, 58);
    for (std::int32_t y = 0; y < rows; ++y) {
        // Slants both sides evenly, from 9 pixels in at the top to 0 at the bottom row. With 14
        // rows, row 6 gives 7 * 9 / 13 = 4.
        const std::int32_t inset = (rows - 1 - y) * 9 / (rows - 1);
        for (std::int32_t x = inset; x < w - inset; ++x) {
            Color c = Shade(fill, (rows - y) / 2 + Grain(x, y, active ? 3027 : 3038, 2));
            if (y == 0)
                c = kLight;
            else if (x == inset)
                c = active ? kLight : kMid;
            else if (x == w - 1 - inset)
                c = kDark;
            image.SetColor(x, y, c);
        }
    }
}

void GroupFrame(Image& image)
{
    const std::int32_t w = image.Width(), h = image.Height();
    // The same rings on each side, dark then light, read as a groove rather than a raised edge,
    // and it does not matter which side owns a corner.
    const FrameLook etched{
        {kDark, kLight, kShadow}, {kDark, kLight, kShadow}, {kDark, kLight, kShadow}, {kDark, kLight, kShadow}};
    // The loop below writes only the 3-pixel border, so this colour remains as the inside.
    image.Fill(RGB(60, 64, 44));
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3)
                image.SetColor(x, y, Shade(FramePixel(etched, x, y, w, h), Grain(x, y, 3028, 2)));
}

// States: 0 unchecked, 1 checked, 2 pressed, 3 disabled.
void CheckBox(Image& image, int state)
{
    const Color inner = state == 2 ? RGB(96, 100, 70) : state == 3 ? RGB(90, 90, 80) : RGB(40, 44, 30);
    image.Fill(inner);
    // A faint inner shadow along the top and left, sized for the 8 x 8 picture.
    image.Fill({1, 1, 7, 2}, Shade(inner, -14));
    image.Fill({1, 1, 2, 7}, Shade(inner, -14));
    // Both bevel colours are equal, which makes a plain outline, paler in the disabled state.
    Bevel(image, image.Bounds(), state == 3 ? kShadow : kDark, state == 3 ? kShadow : kDark, 1);
    // The same six-point stroke twice, the second one row lower, for a tick two pixels thick that
    // stays clear of the outline.
    if (state == 1)
        for (Point p : {Point{1, 3}, Point{2, 4}, Point{3, 5}, Point{4, 4}, Point{5, 3}, Point{6, 2}, Point{1, 4},
                        Point{2, 5}, Point{3, 6}, Point{4, 5}, Point{5, 4}, Point{6, 3}})
            image.SetColor(p.x, p.y, kGlyph);
}

// A cursor from its outline: black rim, white inside, the rest transparent.
void Cursor(Image& picture, Image& mask, const std::vector<Point>& outline)
{
    platform::MonoRaster shape(platform::kCursorSize, platform::kCursorSize);
    shape.FillPolygon(outline);
    for (std::int32_t y = 0; y < platform::kCursorSize; ++y)
        for (std::int32_t x = 0; x < platform::kCursorSize; ++x) {
            // Outside the shape only the mask is written, inside it only the picture; the other
            // image keeps what it held on entry, so both must arrive already initialised.
            if (!shape.GetPixel(x, y)) {
                mask.SetColor(x, y, kLibraryPicturesWhite);
                continue;
            }
            // A pixel is rim if one of its four direct neighbours is outside the shape. The border
            // tests come first, so the neighbour reads stay within the raster.
            const bool rim = x == 0 || y == 0 || x == platform::kCursorSize - 1 || y == platform::kCursorSize - 1 ||
                             !shape.GetPixel(x - 1, y) || !shape.GetPixel(x + 1, y) || !shape.GetPixel(x, y - 1) ||
                             !shape.GetPixel(x, y + 1);
            picture.SetColor(x, y, rim ? RGB(0, 0, 0) : kLibraryPicturesWhite);
        }
}

platform::ResourceModule MakeLibraryResources()
{
    platform::ResourceModule m;
    m.name = "ksui";
    m.kind = platform::ResourceModuleKind::Library;
    // Stores the painter without running it. Adding an id twice would silently replace the earlier
    // entry.
    auto add = [&m](std::int32_t id, std::int32_t w, std::int32_t h, std::function<void(Image&)> draw) {
        m.bitmaps[id] = {w, h, 24, std::move(draw)};
    };
    add(103, 1024, 768, [](Image& i) { Plate(i, RGB(60, 70, 80), RGB(90, 100, 108), 103, 0); });
    // The points are pointer tips relative to the knob's centre, one per frame: up-left, up,
    // up-right, right. Adding a frame means widening the picture by one stride.
    add(104, 787, 201, [](Image& i) { KnobStrip(i, {196, 200}, 197, 86, {{-62, -62}, {0, -80}, {62, -62}, {80, 0}}); });
    add(105, 277, 118, [](Image& i) { KnobStrip(i, {138, 118}, 139, 52, {{-36, -36}, {36, -36}}); });
    add(106, 300, 204, [](Image& i) { Plate(i, kCanvas, RGB(110, 108, 78), 106, 0); });
    add(107, 799, 460, WindowTile);
    add(108, 1024, 768, [](Image& i) { Plate(i, RGB(90, 70, 50), RGB(120, 100, 74), 108, 0); });
    add(109, 342, 261, [](Image& i) { Plate(i, kCanvas, RGB(104, 106, 76), 109, 2); });
    add(110, 1024, 768, MainMenu);
    add(111, 342, 261, ButtonSheet);
    add(3002, 1053, 3, [](Image& i) { HorizontalEdge(i, kLook2.bottom, false); });
    add(3003, 3, 3, [](Image& i) { FrameCorner(i, kLook2, 2); });
    add(3004, 3, 3, [](Image& i) { FrameCorner(i, kLook2, 3); });
    add(3005, 3, 1920, [](Image& i) { VerticalEdge(i, kLook2.left, true); });
    add(3006, 3, 1920, [](Image& i) { VerticalEdge(i, kLook2.right, false); });
    // The shading starts at row 3 and the edge fills rows 0 to 2, so the two do not overlap. The
    // divisor is height - 4 so that the last row, 23 - 3 = 20 of 20, is exactly the shadow colour.
    add(3007, 1053, 24, [](Image& i) {
        // only the top three rows are drawn from; the rest shades down to the shadow
        for (std::int32_t y = 3; y < i.Height(); ++y)
            i.Fill({0, y, i.Width(), y + 1}, Mix(kMid, kShadow, y - 3, i.Height() - 4));
        HorizontalEdge(i, kLook2.top, true);
    });
    add(3008, 3, 3, [](Image& i) { FrameCorner(i, kLook2, 0); });
    add(3009, 3, 3, [](Image& i) { FrameCorner(i, kLook2, 1); });
    add(3010, 799, 26, CaptionBar);
    add(3011, 10, 634, [](Image& i) { ScrollThumb(i, true); });
    add(3013, 14, 510, [](Image& i) { ScrollTrack(i, true); });
    add(3014, 256, 81, [](Image& i) { ButtonFace(i, false); });
    add(3015, 256, 81, [](Image& i) { ButtonFace(i, true); });
    // The position in this list is the colour code, not the id order: code 2 is 3041 and code 3 is
    // 3018.
    const std::int32_t bars[] = {3016, 3017, 3041, 3018, 3019, 3020, 3021, 3022};
    // The painter runs after this loop has ended, so it must capture the code by value.
    for (int code = 0; code < 8; ++code)
        add(bars[code], 150, 9, [code](Image& i) { PercentageBar(i, code); });
    add(3023, 14, 14, [](Image& i) { Arrow(i, 1, true); });
    add(3024, 14, 14, [](Image& i) { Arrow(i, 1, false); });
    add(3025, 14, 14, [](Image& i) { Arrow(i, 0, true); });
    add(3026, 14, 14, [](Image& i) { Arrow(i, 0, false); });
    add(3027, 402, 18, [](Image& i) { TabHeader(i, true); });
    add(3028, 420, 600, GroupFrame);
    add(3031, 1044, 1990, Panel);
    // The ids do not follow the state numbers: the disabled box, state 3, has the lowest id.
    add(3034, 8, 8, [](Image& i) { CheckBox(i, 3); });
    add(3035, 8, 8, [](Image& i) { CheckBox(i, 0); });
    add(3036, 8, 8, [](Image& i) { CheckBox(i, 1); });
    add(3037, 8, 8, [](Image& i) { CheckBox(i, 2); });
    add(3038, 402, 18, [](Image& i) { TabHeader(i, false); });
    add(3042, 3, 3, [](Image& i) { FrameCorner(i, kLook4, 0); });
    add(3043, 3, 3, [](Image& i) { FrameCorner(i, kLook4, 1); });
    add(3044, 3, 3, [](Image& i) { FrameCorner(i, kLook4, 2); });
    add(3045, 3, 3, [](Image& i) { FrameCorner(i, kLook4, 3); });
    add(3047, 634, 10, [](Image& i) { ScrollThumb(i, false); });
    // Unlike the thumbs, this is not the vertical track turned: it is 18 pixels across instead of
    // 14, and the far edge follows the picture's size.
    add(3048, 514, 18, [](Image& i) { ScrollTrack(i, false); });
    add(3049, 14, 14, [](Image& i) { Arrow(i, 3, true); });
    add(3050, 14, 14, [](Image& i) { Arrow(i, 3, false); });
    add(3051, 14, 14, [](Image& i) { Arrow(i, 2, true); });
    add(3052, 14, 14, [](Image& i) { Arrow(i, 2, false); });

    // The leading point repeats the first vertex of the outline, here and in the next cursor, so a
    // reshaped outline needs both kept in step.
    m.cursors[3039] = {{6, 1}, [](Image& picture, Image& mask) {
                           Cursor(picture, mask,
                                  {{6, 1},
                                   {8, 1},
                                   {9, 3},
                                   {9, 9},
                                   {11, 9},
                                   {12, 10},
                                   {14, 10},
                                   {15, 11},
                                   {17, 11},
                                   {18, 13},
                                   {18, 19},
                                   {16, 23},
                                   {8, 23},
                                   {3, 16},
                                   {3, 13},
                                   {5, 13},
                                   {5, 2}});
                       }};
    m.cursors[3040] = {{1, 1}, [](Image& picture, Image& mask) {
                           Cursor(picture, mask, {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}});
                       }};
    return m;
}

} // namespace

const platform::ResourceModule& KSLibraryResources()
{
    // Built on the first call, once even if several threads arrive together, and kept until the
    // program ends, so the returned reference stays valid. Being local, it is also ready for
    // callers that run during the start-up of other units.
    static const platform::ResourceModule module = MakeLibraryResources();
    return module;
}
