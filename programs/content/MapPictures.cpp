// Draws the map's pattern and key sheets below the program folder, for each
// ground condition in "Graphics/Map/Default/<condition>":
//   "MapPat.bmp" and "MapPatA.bmp": the pattern sheet's colours and its alpha
//   (in the blue channel), 391 pixels wide, 40 rows of 64 x 64 cells in six
//   zoom columns with one-pixel lines between; the area rows hold their
//   colours premultiplied by their alpha, opaque where something is drawn and
//   transparent between;
//   "MapKey.bmp": one 27 x 27 icon per layer code, eight to a row.
// Every texture is our own, drawn by integer arithmetic only and tiling every
// 64 pixels, so that each rebuild gives the same bytes. Mud, Quagmire, Snow and
// Ice are the Normal sheets in other palettes.
#include "platform/image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A cell's side. It is a power of two, which Patches relies on when it takes two coordinates from
// separate groups of six hash bits, and the lattice spacings used below all divide it.
constexpr int kSize = 64;
constexpr int kColumns = 6;
constexpr int kRows = 40;
constexpr int kSheetWidth = kColumns * (kSize + 1) + 1;  // 391
// 40 * 65 + 1 = 2601: every cell brings one separating line, and one more closes the sheet.
constexpr int kSheetHeight = kRows * (kSize + 1) + 1;
constexpr int kIcon = 27;
constexpr int kIconsPerRow = 8;

// Plain ints, so that blends can be worked out without overflow. Channels must be back within 0 to
// 255 before Word packs them.
struct Rgb {
    int r, g, b;
};

// A straight-alpha pixel of a cell.
struct Pixel {
    // The colour is not yet multiplied by the alpha; Premultiplied does that when the sheet is
    // drawn. With an alpha of 0 by default, a fresh cell is transparent.
    Rgb c{0, 0, 0};
    int a = 0;
};

using Cell = std::array<Pixel, kSize * kSize>;

// ---------------------------------------------------------------- palettes

// What a colour stands for decides how a ground condition changes it.
enum class Role { Ground, Vegetation, Water, Urban, Road, Mark };

// Both arrays are indexed by Role's numeric value, from Ground at 0 to Mark at 5, so a change in
// the enum's order has to be made in every entry of the table too.
struct Condition {
    // Also the name of the folder that the condition's pictures go into.
    const char* name;
    // per role: the colour it moves towards and how far (of 100)
    Rgb target[6];
    int amount[6];
};

// Normal moves nothing, so its sheets show the colours as written in the code. Mark has an amount
// of 0 throughout, which keeps ink and black lines the same in every condition.
const Condition kConditions[] = {
    {"Normal", {}, {0, 0, 0, 0, 0, 0}},
    {"Mud",
     {{118, 92, 58}, {70, 72, 40}, {96, 104, 88}, {110, 96, 80}, {120, 90, 60}, {40, 30, 20}},
     {38, 25, 30, 15, 35, 0}},
    {"Quagmire",
     {{84, 72, 52}, {52, 56, 36}, {70, 80, 74}, {90, 80, 70}, {100, 80, 56}, {30, 24, 18}},
     {58, 40, 45, 25, 50, 0}},
    {"Snow",
     {{244, 246, 250}, {214, 222, 224}, {150, 170, 190}, {226, 228, 232}, {196, 196, 204}, {20, 20, 30}},
     {84, 42, 30, 55, 45, 0}},
    {"Ice",
     {{228, 238, 248}, {200, 214, 224}, {196, 222, 240}, {214, 224, 236}, {186, 196, 212}, {20, 24, 40}},
     {82, 45, 70, 55, 50, 0}},
};

// The palette in force, read by Tone. WriteCondition sets it before drawing; cells made earlier
// keep the colours of the condition they were drawn under.
const Condition* gCondition = &kConditions[0];

// Moves a colour towards the condition's target for its role, in whole hundredths. Under Snow,
// ground {196, 214, 150} goes 84 of 100 towards {244, 246, 250}: red is (196 * 16 + 244 * 84) /
// 100 = 236, and the whole colour {236, 240, 234}.
Rgb Tone(Rgb c, Role role)
{
    const int i = static_cast<int>(role);
    const Rgb t = gCondition->target[i];
    const int k = gCondition->amount[i];
    return {(c.r * (100 - k) + t.r * k) / 100, (c.g * (100 - k) + t.g * k) / 100, (c.b * (100 - k) + t.b * k) / 100};
}

// Brightens or darkens all channels alike. The clamp stops a channel from spilling into its
// neighbour when Word packs them.
Rgb Shift(Rgb c, int d)
{
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return {clamp(c.r + d), clamp(c.g + d), clamp(c.b + d)};
}

// `k` has to be 0 to 256, as nothing is clamped; 256 gives exactly b.
Rgb Mix(Rgb a, Rgb b, int k)  // k of 256 towards b
{
    return {(a.r * (256 - k) + b.r * k) / 256, (a.g * (256 - k) + b.g * k) / 256, (a.b * (256 - k) + b.b * k) / 256};
}

// ---------------------------------------------------------------- noise

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    // The shifts and products spread each input over the whole word. Callers cut several numbers
    // out of one hash by shifting, so the high bits must vary as well as the low ones.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The remainder of a negative number is negative in C++, hence the second step: -1 becomes 63, the
// far edge of the tile.
int Wrap(int v) { return ((v % kSize) + kSize) % kSize; }


// Soft patches of lighter and darker: random round blobs of random sizes,
// wrapped round the tile, so that no lattice shows. -128 to 127 a pixel.
std::array<int, kSize * kSize> Patches(int count, int minRadius, int maxRadius, uint32_t seed)
{
    std::array<int, kSize * kSize> sum{};
    for (int i = 0; i < count; ++i) {
        // One hash describes a blob: six bits for each centre coordinate, the bits above for the
        // radius, and bit 20 for lighter or darker.
        const uint32_t h = Hash(uint32_t(i), 77, seed);
        const int cx = int(h % kSize), cy = int((h >> 6) % kSize);
        // Both radii are included. `maxRadius` may not be below `minRadius`, or the divisor would
        // be 0 or wrap round; Flat's limits keep to this.
        const int radius = minRadius + int((h >> 12) % uint32_t(maxRadius - minRadius + 1));
        const int sign = (h >> 20) & 1 ? 1 : -1;
        const int r2 = radius * radius;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int d2 = dx * dx + dy * dy;
                if (d2 < r2) {
                    // A blob adds 64 at its centre and falls off to 0 at its rim: with radius 8, a
                    // pixel 4 away gets (64 - 16) * 64 / 64 = 48. Wrapping the position carries a
                    // blob over the edge to the opposite side, which makes the tile seamless.
                    sum[size_t(Wrap(cy + dy) * kSize + Wrap(cx + dx))] += sign * (r2 - d2) * 64 / r2;
                }
            }
        }
    }
    // Clamped only after all blobs are added, so that light and dark ones overlapping can cancel
    // out whatever their order.
    for (int& v : sum) {
        v = std::clamp(v, -128, 127);
    }
    return sum;
}

// ---------------------------------------------------------------- cells

// An opaque colour with soft patches `noise` brighter or darker at most;
// `scale` sets their size.
Cell Flat(Rgb c, int noise, int scale, uint32_t seed)
{
    Cell cell;
    // Without noise the patches are all 0 and every pixel gets exactly `c`, so the seed has no
    // effect. The lower limits keep the radii at 2 and 3 or more even for the finest scale.
    const auto patches = noise ? Patches(20, std::max(2, scale / 2), std::max(3, scale), seed)
                               : std::array<int, kSize * kSize>{};
    for (int i = 0; i < kSize * kSize; ++i) {
        // Scales the patch value down to the noise: with a noise of 6, a patch of 64 adds 3 and
        // one of -128 takes away 6.
        cell[size_t(i)] = {Shift(c, patches[size_t(i)] * noise / 128), 255};
    }
    return cell;
}

// Replaces the colour but never lowers the alpha. A shadow of alpha 200 put over an opaque pixel
// therefore darkens it without making a hole. Positions outside the cell wrap round, so callers
// may draw across its edges.
void Put(Cell& cell, int x, int y, Rgb c, int a = 255)
{
    Pixel& p = cell[size_t(Wrap(y) * kSize + Wrap(x))];
    p.c = c;
    p.a = std::max(p.a, a);
}

// Round crowns (trees, bushes) on a jittered lattice: lit from the top left,
// darker towards the bottom right, a shadow below.
void Crowns(Cell& cell, int spacing, int radius2, int jitter, Rgb colour, int chance, uint32_t seed)
{
    // The whole-number square root of `radius2`, found without floating point: 30 gives 5. A
    // `radius2` of 0 gives 0 and draws crowns of a single pixel.
    const int radius = [&] {
        int r = 0;
        while ((r + 1) * (r + 1) <= radius2) {
            ++r;
        }
        return r;
    }();
    // `spacing` should divide 64; otherwise a strip at the right and bottom would get no lattice
    // points and the tiling would show.
    for (int gy = 0; gy < kSize / spacing; ++gy) {
        for (int gx = 0; gx < kSize / spacing; ++gx) {
            const uint32_t h = Hash(uint32_t(gx), uint32_t(gy), seed);
            // `chance` is in hundredths, so 100 fills every lattice point.
            if (int(h % 100) >= chance) {
                continue;
            }
            // Moves the centre by up to `jitter` pixels either way. A jitter of 0 keeps it at the
            // middle of its lattice square, as Orchard wants for its rows.
            const int cx = gx * spacing + spacing / 2 + (jitter ? int((h >> 8) % uint32_t(2 * jitter + 1)) - jitter : 0);
            const int cy = gy * spacing + spacing / 2 + (jitter ? int((h >> 16) % uint32_t(2 * jitter + 1)) - jitter : 0);
            // One tone from -8 to 8 for the entire crown, so that neighbours can be told apart.
            const int tone = int((h >> 24) % 17) - 8;
            // Goes one pixel beyond the radius to reach the shadow, which lies outside the crown.
            for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
                for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                    const int d2 = dx * dx + dy * dy;
                    if (d2 <= radius2) {
                        // Positive towards the top left, negative towards the bottom right. With
                        // radius 5, the pixel at (-3, -3) gets 6 * 40 / 6 = 40, of which half, 20,
                        // is added; the one at (3, 3) loses 20.
                        const int light = (-dx - dy) * 40 / (radius + 1);
                        Put(cell, cx + dx, cy + dy, Shift(colour, tone + light / 2));
                    } else if (dx * dx + (dy - 1) * (dy - 1) <= radius2 && dy > 0) {
                        // The shadow is the part of the same disc, moved one row down, that the
                        // crown leaves uncovered. It also darkens neighbouring crowns already
                        // drawn there.
                        Put(cell, cx + dx, cy + dy, Shift(colour, -60), 200);
                    }
                }
            }
        }
    }
}

// Blocks of buildings on a lattice, streets left between them.
void Blocks(Cell& cell, int spacing, int chance, int fill, Rgb roof, uint32_t seed)
{
    for (int gy = 0; gy < kSize / spacing; ++gy) {
        for (int gx = 0; gx < kSize / spacing; ++gx) {
            const uint32_t h = Hash(uint32_t(gx), uint32_t(gy), seed);
            if (int(h % 100) >= chance) {
                continue;
            }
            // The largest building for the lattice: a spacing of 16 with a fill of 55 gives 8, and
            // width and depth then shrink by up to just under a third, here to 7 or 8. The inner
            // limits of 1 keep the divisor from being 0 on the finest lattices.
            const int inner = std::max(1, spacing * fill / 100);
            const int w = std::max(1, inner - int((h >> 8) % uint32_t(std::max(1, inner / 3))));
            const int d = std::max(1, inner - int((h >> 12) % uint32_t(std::max(1, inner / 3))));
            // Centres the building in its square, so that the street is shared between both sides.
            const int x0 = gx * spacing + (spacing - w) / 2, y0 = gy * spacing + (spacing - d) / 2;
            const Rgb tint = Shift(roof, int((h >> 20) % 31) - 15);
            for (int y = 0; y < d; ++y) {
                for (int x = 0; x < w; ++x) {
                    // the roof's ridge and its shaded side
                    const bool shaded = x >= w / 2 && w >= 3;
                    // Narrow buildings have no room for detail: below 4 pixels there is no ridge,
                    // and below 3 no shaded side.
                    const bool ridge = w >= 4 && x == w / 2;
                    Put(cell, x0 + x, y0 + y, ridge ? Shift(tint, 30) : shaded ? Shift(tint, -25) : tint);
                }
            }
            // A shadow along the lower edge, one pixel to the right. On lattices finer than 8 it
            // would fill the streets. Its alpha of 170 also lets Special tell it from the roofs.
            if (spacing >= 8) {
                for (int x = 0; x < w; ++x) {
                    Put(cell, x0 + x + 1, y0 + d, Shift(roof, -90), 170);
                }
            }
        }
    }
}

// Short strokes in a direction from jittered points.
void Strokes(Cell& cell, int spacing, int length, int dx, int dy, Rgb colour, int chance, uint32_t seed)
{
    for (int gy = 0; gy < kSize / spacing; ++gy) {
        for (int gx = 0; gx < kSize / spacing; ++gx) {
            const uint32_t h = Hash(uint32_t(gx), uint32_t(gy), seed);
            if (int(h % 100) >= chance) {
                continue;
            }
            // A stroke may start anywhere in its lattice square and run out of it, as Put wraps it
            // round the tile.
            const int x0 = gx * spacing + int((h >> 8) % uint32_t(spacing));
            const int y0 = gy * spacing + int((h >> 16) % uint32_t(spacing));
            for (int i = 0; i < length; ++i) {
                // The tint comes from the stroke's own hash, so it is the same along its length.
                Put(cell, x0 + i * dx, y0 + i * dy, Shift(colour, int((h >> 24) % 21) - 10));
            }
        }
    }
}

// Scattered single pixels.
void Speckles(Cell& cell, int chance, Rgb colour, int alpha, uint32_t seed)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint32_t h = Hash(uint32_t(x), uint32_t(y), seed);
            // In thousandths, unlike the hundredths of the other shapes: 60 marks about 6 pixels
            // in 100.
            if (int(h % 1000) < chance) {
                Put(cell, x, y, Shift(colour, int((h >> 12) % 31) - 15), alpha);
            }
        }
    }
}

// Lines every `spacing` rows (or columns), optionally broken into dashes.
void Rules(Cell& cell, int spacing, bool vertical, int dash, Rgb colour, int alpha)
{
    // The first line lies at 0, so a `spacing` that divides 64 keeps the distance even across the
    // tile's edge.
    for (int i = 0; i < kSize; i += spacing) {
        for (int j = 0; j < kSize; ++j) {
            // A dash of 0 draws a solid line. A dash of 2 draws positions 0 and 1, leaves out 2
            // and 3, and so on.
            if (dash && (j / dash) % 2) {
                continue;
            }
            if (vertical) {
                Put(cell, i, j, colour, alpha);
            } else {
                Put(cell, j, i, colour, alpha);
            }
        }
    }
}

// ---------------------------------------------------------------- the rows

// Zoom column c (0 for 2 m a pixel, 5 for 64 m): how large things are drawn.
int Step(int c, std::initializer_list<int> perZoom) { return *(perZoom.begin() + c); }

Rgb BandColour(int band)
{
    // open lowland green rising through olive and ochre to brown heights
    static const Rgb stops[] = {{196, 214, 150}, {206, 212, 140}, {212, 200, 128}, {200, 176, 112}, {178, 148, 100},
                                {160, 128, 96}};
    // Spreads bands 0 to 15 over the five gaps between the six stops, in 256ths. Band 7 gives 7 *
    // 1280 / 15 = 597: gap 2, and 85 of 256 into it. Band 15 gives 1280, where the limit of 4
    // keeps `i + 1` inside the table and the mix of 256 yields the last stop exactly.
    const int pos = band * 5 * 256 / 15;
    const int i = std::min(pos / 256, 4);
    return Tone(Mix(stops[i], stops[i + 1], pos - i * 256), Role::Ground);
}

Cell Band(int c, int band)
{
    // Each band has its own seed, so that the soft patches do not line up from one band to the
    // next. The grain's seed depends on the zoom column alone, so it falls on the same pixels in
    // every band.
    Cell cell = Flat(BandColour(band), 6, Step(c, {16, 14, 12, 10, 8, 6}), 101 + uint32_t(band));
    // faint grain of grass and soil
    Speckles(cell, Step(c, {60, 50, 40, 30, 20, 10}), Shift(BandColour(band), -18), 255, 7 + uint32_t(c));
    return cell;
}

Cell Transparent() { return Cell{}; }

Cell Woods(int c, bool light)
{
    Cell cell = Transparent();
    const Rgb green = Tone(light ? Rgb{104, 150, 72} : Rgb{52, 104, 48}, Role::Vegetation);
    if (light) {
        // The three lists are the lattice spacing, the squared radius and the jitter, per zoom
        // column. A wide lattice with crowns in 80 squares of 100 leaves the ground showing
        // between the trees.
        Crowns(cell, Step(c, {32, 16, 16, 8, 8, 4}), Step(c, {30, 16, 9, 5, 2, 1}), Step(c, {10, 5, 5, 2, 2, 1}), green,
               80, 21);
        // Small, lighter bushes go on after the trees and so may cover parts of them.
        Crowns(cell, Step(c, {16, 16, 8, 8, 4, 4}), Step(c, {6, 4, 2, 1, 1, 0}), Step(c, {6, 6, 3, 3, 1, 1}),
               Shift(green, 20), 35, 22);
    } else {
        // crowns of every size, close together: small irregular gaps
        Crowns(cell, Step(c, {8, 8, 4, 4, 4, 2}), Step(c, {30, 14, 8, 4, 2, 1}), Step(c, {4, 4, 2, 2, 2, 1}), green,
               85, 11);
        // A second size of crown on a lattice of its own breaks up the first one. Later passes
        // overwrite earlier ones, so the small dark crowns of the third lie on top.
        Crowns(cell, Step(c, {16, 8, 8, 4, 4, 4}), Step(c, {44, 20, 9, 5, 2, 1}), Step(c, {8, 4, 4, 2, 2, 1}),
               Shift(green, 10), 55, 12);
        Crowns(cell, Step(c, {8, 8, 4, 4, 4, 4}), Step(c, {9, 5, 3, 1, 1, 0}), Step(c, {4, 4, 2, 2, 2, 2}),
               Shift(green, -12), 45, 14);
    }
    return cell;
}

Cell Orchard(int c)
{
    Cell cell = Transparent();
    const Rgb green = Tone({86, 138, 56}, Role::Vegetation);
    // No jitter and a chance of 100: every lattice point gets a tree, which makes the planted
    // rows.
    Crowns(cell, Step(c, {16, 8, 8, 4, 4, 4}), Step(c, {18, 6, 4, 1, 1, 0}), 0, green, 100, 31);
    return cell;
}

Cell Heath(int c)
{
    Cell cell = Transparent();
    const Rgb heather = Tone({150, 96, 120}, Role::Vegetation);
    // Strokes run up and to the right. As they shrink to single pixels at the far zooms, the
    // speckles grow denser, from 40 to 150 in 1000, and keep the texture visible.
    Strokes(cell, Step(c, {8, 8, 4, 4, 4, 2}), Step(c, {3, 2, 2, 1, 1, 1}), 1, -1, heather, 70, 41);
    Speckles(cell, Step(c, {40, 60, 80, 100, 120, 150}), Tone({120, 130, 70}, Role::Vegetation), 255, 42);
    return cell;
}

Cell Broken(int c)
{
    Cell cell = Transparent();
    const Rgb soil = Tone({124, 92, 58}, Role::Ground);
    // Dark strokes slope down to the right; the lighter, level ones are drawn after them and win
    // where they cross.
    Strokes(cell, Step(c, {16, 8, 8, 4, 4, 4}), Step(c, {5, 4, 3, 2, 1, 1}), 1, 1, soil, 80, 51);
    Strokes(cell, Step(c, {16, 16, 8, 8, 4, 4}), Step(c, {3, 2, 2, 1, 1, 1}), 1, 0, Shift(soil, 30), 50, 52);
    return cell;
}

Cell Marsh(int c)
{
    Cell cell = Transparent();
    // Level strokes of water first, then upright ones for the plants, which therefore stand in
    // front.
    Strokes(cell, Step(c, {8, 8, 4, 4, 4, 2}), Step(c, {6, 4, 3, 2, 1, 1}), 1, 0, Tone({80, 130, 170}, Role::Water),
            75, 61);
    Strokes(cell, Step(c, {8, 8, 8, 4, 4, 4}), Step(c, {3, 2, 2, 1, 1, 1}), 0, -1,
            Tone({90, 120, 60}, Role::Vegetation), 60, 62);
    return cell;
}

Cell Polder(int c)
{
    Cell cell = Transparent();
    const Rgb ditch = Tone({100, 150, 140}, Role::Water);
    Rules(cell, Step(c, {16, 16, 8, 8, 4, 4}), false, 0, ditch, 200);
    // Cross ditches at twice the spacing, dashed only in the last two zoom columns. Where they
    // meet the rows they set the colour, but the pixel keeps the rows' higher alpha of 200.
    Rules(cell, Step(c, {32, 32, 16, 16, 8, 8}), true, Step(c, {0, 0, 0, 0, 2, 1}), Shift(ditch, -20), 160);
    return cell;
}

// `density` indexes all three tables and must be 0 to 3. It also picks the seed, so that the four
// kinds do not share a street plan.
Cell Settlement(int c, int density)
{
    // density 0 village, 1 town, 2 city, 3 industry
    Cell cell = Transparent();
    const Rgb roofs[] = {{168, 82, 60}, {156, 86, 70}, {130, 104, 96}, {126, 128, 132}};
    const int chances[] = {40, 70, 92, 75};
    const int fills[] = {55, 65, 78, 85};
    // Industry stands on a lattice up to twice as wide, which gives larger buildings.
    const int spacing = density == 3 ? Step(c, {32, 16, 16, 8, 8, 4}) : Step(c, {16, 16, 8, 8, 4, 2});
    Blocks(cell, spacing, chances[density], fills[density], Tone(roofs[density], Role::Urban),
           71 + uint32_t(density));
    return cell;
}

// The edge form is a darker blue without ripples. DrawKey takes its first pixel as the colour for
// water lines.
Cell Water(int c, bool edge)
{
    const Rgb blue = Tone(edge ? Rgb{46, 94, 150} : Rgb{72, 132, 184}, Role::Water);
    Cell cell = Flat(blue, 5, Step(c, {16, 14, 12, 10, 8, 6}), edge ? 81 : 82);
    if (!edge) {
        Strokes(cell, Step(c, {16, 16, 8, 8, 8, 4}), Step(c, {5, 4, 3, 2, 1, 1}), 1, 0, Shift(blue, 34), 45, 83);
    }
    return cell;
}

// The rows that do not vary in kind with the others: built-up and open grounds with a look of
// their own, and the plain colours for lines. Many ignore the zoom column.
Cell Special(int row, int c)
{
    switch (row) {
    case 1: {  // factory: a yard with sheds
        Cell cell = Flat(Tone({108, 104, 100}, Role::Urban), 4, 16, 91);
        Cell sheds = Settlement(c, 3);
        for (size_t i = 0; i < sheds.size(); ++i) {
            // Only the roofs are opaque; their shadows, at 170, and the empty streets are left as
            // the yard's own ground.
            if (sheds[i].a == 255) {
                cell[i] = {Shift(sheds[i].c, -30), 255};
            }
        }
        return cell;
    }
    case 9: return Water(c, false);
    case 10: {  // airfield: mown grass with a taxiway grid
        Cell cell = Flat(Tone({184, 200, 164}, Role::Ground), 4, 16, 92);
        Rules(cell, 32, false, 0, Tone({160, 162, 156}, Role::Road), 255);
        return cell;
    }
    case 11: {  // beach: sand with shells
        Cell cell = Flat(Tone({226, 212, 160}, Role::Ground), 8, 8, 93);
        Speckles(cell, 40, Tone({200, 180, 130}, Role::Ground), 255, 94);
        return cell;
    }
    case 31: {  // fort interior: packed earth, cross-hatched
        Cell cell = Flat(Tone({150, 138, 116}, Role::Urban), 4, 16, 95);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Diagonals both ways, 8 pixels apart. As 8 divides 64, they meet up across the
                // tile's edges.
                if ((x + y) % 8 == 0 || (x - y + kSize) % 8 == 0) {
                    Put(cell, x, y, Tone({118, 104, 86}, Role::Urban));
                }
            }
        }
        return cell;
    }
    case 32: return Water(c, true);
    // No noise, so each pixel is the same; the same goes for rows 37 to 39. DrawKey can take pixel
    // 0 as the line's colour.
    case 33: return Flat(Tone({28, 28, 30}, Role::Mark), 0, 8, 0);
    case 34: return Flat(Tone({104, 86, 58}, Role::Ground), 4, 8, 96);
    case 35: return Flat(Tone({136, 126, 82}, Role::Ground), 4, 8, 97);
    case 36: return Flat(Tone({166, 170, 110}, Role::Vegetation), 4, 8, 98);
    case 37: return Flat(Tone({176, 28, 24}, Role::Road), 0, 8, 0);
    case 38: return Flat(Tone({230, 110, 48}, Role::Road), 0, 8, 0);
    case 39: return Flat(Tone({178, 178, 174}, Role::Road), 0, 8, 0);
    // A glaring magenta for a row without a design. SheetCell's rows 0 to 39 all have one, so it
    // appears only if the sheet gets longer.
    default: return Flat({255, 0, 255}, 0, 8, 0);
    }
}

// Chooses the texture for a zoom column and row. The row numbers are the sheet's layout, which
// DrawKey relies on too, so a row moved here has to be moved in its tables as well.
Cell SheetCell(int c, int row)
{
    switch (row) {
    case 0: return Settlement(c, 3);
    case 2: return Settlement(c, 0);
    case 3: return Settlement(c, 1);
    case 4: return Settlement(c, 2);
    case 5: return Orchard(c);
    case 6: return Heath(c);
    case 7: return Woods(c, false);
    case 8: return Woods(c, true);
    case 12: return Marsh(c);
    case 13: return Broken(c);
    case 14: return Polder(c);
    default:
        if (row >= 15 && row <= 30) {
            // The bands run upwards in the sheet: row 30 is the lowest ground, band 0, and row 15
            // the highest, band 15.
            return Band(c, 30 - row);
        }
        return Special(row, c);
    }
}

// ---------------------------------------------------------------- sheets

uint32_t Word(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b); }

// Adding 127 rounds to the nearest value: 100 at alpha 170 is 66.7 and gives 67, where plain
// division would give 66.
Rgb Premultiplied(const Pixel& p)
{
    return {(p.c.r * p.a + 127) / 255, (p.c.g * p.a + 127) / 255, (p.c.b * p.a + 127) / 255};
}

// Fills both sheets and also hands back the cells, indexed by zoom column and then row. DrawKey
// needs them because they still hold the colours before premultiplication.
void DrawSheets(platform::Image& colour, platform::Image& alpha, std::vector<std::vector<Cell>>& cells)
{
    // What the cells do not cover stays as the separating lines: black in the colour sheet and
    // opaque in the alpha sheet.
    colour = platform::Image(kSheetWidth, kSheetHeight, platform::RGB(0, 0, 0));
    alpha = platform::Image(kSheetWidth, kSheetHeight, platform::RGB(255, 255, 255));
    cells.assign(kColumns, std::vector<Cell>(kRows));
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            cells[size_t(c)][size_t(r)] = SheetCell(c, r);
            const Cell& cell = cells[size_t(c)][size_t(r)];
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const Pixel& p = cell[size_t(y * kSize + x)];
                    // Skips the leading line: column 1 starts at 65 + 1 = 66, and the last column
                    // ends at 389, which leaves 390 for the closing line.
                    const int sx = (kSize + 1) * c + 1 + x, sy = (kSize + 1) * r + 1 + y;
                    colour.SetPixelWord(sx, sy, Word(Premultiplied(p)));
                    // Repeats the alpha in all three channels, so 200 becomes 0xC8C8C8 and the
                    // sheet can be viewed as grey.
                    alpha.SetPixelWord(sx, sy, uint32_t(p.a) * 0x010101u);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- key

Rgb Over(Rgb back, const Pixel& p)
{
    // Lays a pixel over an opaque background. It expects the straight colour; a premultiplied one
    // would have its alpha applied twice.
    return {(back.r * (255 - p.a) + p.c.r * p.a) / 255, (back.g * (255 - p.a) + p.c.g * p.a) / 255,
            (back.b * (255 - p.a) + p.c.b * p.a) / 255};
}

// A one-pixel frame `inset` pixels inside the icon at (x0, y0).
void Frame(platform::Image& key, int x0, int y0, Rgb colour, int inset = 0)
{
    // Both ends are inclusive, so an inset of 0 covers pixels 0 to 26.
    const int first = inset, last = kIcon - 1 - inset;
    for (int i = first; i <= last; ++i) {
        key.SetPixelWord(x0 + i, y0 + first, Word(colour));
        key.SetPixelWord(x0 + i, y0 + last, Word(colour));
        key.SetPixelWord(x0 + first, y0 + i, Word(colour));
        key.SetPixelWord(x0 + last, y0 + i, Word(colour));
    }
}

// A sample of a cell's texture over a base, at zoom column 1.
void Swatch(platform::Image& key, int x0, int y0, const Cell& base, const Cell* over, const Cell* overTop)
{
    // Leaves out the outermost pixels, which the frame fills at the end.
    for (int y = 1; y < kIcon - 1; ++y) {
        for (int x = 1; x < kIcon - 1; ++x) {
            // Takes the sample from pixels 9 to 33 of the cell in both directions, well inside its
            // 64.
            const size_t i = size_t((y + 8) * kSize + x + 8);
            Rgb c = base[i].c;
            if (over) {
                c = Over(c, (*over)[i]);
            }
            if (overTop) {
                c = Over(c, (*overTop)[i]);
            }
            key.SetPixelWord(x0 + x, y0 + y, Word(c));
        }
    }
    Frame(key, x0, y0, Tone({60, 60, 56}, Role::Mark));
}

// The sheet row whose plain colour draws the middle of a line's icon, for codes from 42 on that
// DrawKey does not draw in a way of their own.
int LineRow(int code)
{
    switch (code) {
    case 42: return 37;
    case 43: case 44: case 45: return 38;
    case 55: case 56: return 32;
    default: return 33;  // bridges, ferry, rails
    }
}

platform::Image DrawKey(const std::vector<std::vector<Cell>>& cells)
{
    // Eight rows of eight icons, 216 pixels square. Codes end at 60, so the last three places stay
    // white.
    platform::Image key(kIconsPerRow * kIcon, 8 * kIcon, platform::RGB(255, 255, 255));
    const std::vector<Cell>& z = cells[1];
    // Row 30 is the lowest height band, used as the ground beneath see-through textures and lines.
    const Cell& ground = z[30];
    const Rgb paper = Tone({236, 232, 214}, Role::Ground);
    const Rgb ink = Tone({60, 60, 56}, Role::Mark);
    for (int code = 0; code <= 60; ++code) {
        // Icons run left to right, then down: code 58 is in column 2 of row 7, at (54, 189).
        const int x0 = (code % kIconsPerRow) * kIcon, y0 = (code / kIconsPerRow) * kIcon;
        auto fill = [&](Rgb c) {
            for (int y = 0; y < kIcon; ++y) {
                for (int x = 0; x < kIcon; ++x) {
                    key.SetPixelWord(x0 + x, y0 + y, Word(c));
                }
            }
        };
        // Codes that head a group instead of naming a layer. They are dealt with first, and the
        // tables below count on never seeing them.
        const bool group = code <= 2 || code == 8 || code == 11 || code == 16 || code == 22 || code == 24 ||
                           code == 41 || code == 51 || code == 54 || code == 57 || code == 59;
        if (group) {
            // a folder: a panel with a tab
            fill({255, 255, 255});
            for (int y = 8; y < 22; ++y) {
                for (int x = 4; x < 23; ++x) {
                    // Ink on the panel's rim, paper inside.
                    key.SetPixelWord(x0 + x, y0 + y, Word(y == 8 || y == 21 || x == 4 || x == 22 ? ink : paper));
                }
            }
            for (int x = 4; x < 12; ++x) {
                key.SetPixelWord(x0 + x, y0 + 6, Word(ink));
                key.SetPixelWord(x0 + x, y0 + 7, Word(x == 4 || x == 11 ? ink : paper));
            }
            continue;
        }
        // The sheet row for each code from 0 to 23. The -1 entries are exactly the group codes,
        // which have already left the loop; a code taken off that list needs a real row here, or
        // it would index far outside the cells.
        static const int areaRows[24] = {-1, -1, -1, 14, 13, 12, 10, 11, -1, 9, 9, -1,
                                         8,  7,  6,  5,  -1, 4,  3,  2,  1, 0, -1, 31};
        if (code <= 23) {
            const int row = areaRows[code];
            // These textures cover their whole cell and are shown alone; the others are
            // see-through and are laid over the ground.
            const bool opaque = row == 1 || row == 9 || row == 10 || row == 11 || row == 31;
            Swatch(key, x0, y0, opaque ? z[size_t(row)] : ground, opaque ? nullptr : &z[size_t(row)], nullptr);
            if (code == 9 || code == 10 || code == 23) {
                // Insets 1 and 2 make an edge two pixels thick just inside the outer frame: black
                // for code 23, dark water for 9 and 10.
                Frame(key, x0, y0, z[code == 23 ? 33 : 32][0].c, 1);  // the edge
                Frame(key, x0, y0, z[code == 23 ? 33 : 32][0].c, 2);
            }
            continue;
        }
        if (code <= 40) {
            // Code 25 shows row 30, the lowest band, and code 40 row 15, the highest. Code 24 is a
            // group and does not get here.
            Swatch(key, x0, y0, z[size_t(30 - (code - 25))], nullptr, nullptr);
            continue;
        }
        if (code == 58) {
            // a letter drawn in pixels over paper
            fill(paper);
            static const char* glyph[] = {"..####..", ".##..##.", "##....##", "##....##", "########", "##....##",
                                          "##....##", "##....##"};
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (glyph[y][x] == '#') {
                        // Each mark becomes a square of 2 x 2 pixels, so the 8 x 8 letter covers
                        // pixels 5 to 20 of the icon.
                        for (int k = 0; k < 4; ++k) {
                            key.SetPixelWord(x0 + 5 + x * 2 + k % 2, y0 + 5 + y * 2 + k / 2, Word(ink));
                        }
                    }
                }
            }
            Frame(key, x0, y0, ink);
            continue;
        }
        // lines across the ground: crossings, rails and roads, rivers, dikes
        Swatch(key, x0, y0, ground, nullptr, nullptr);
        // A level stripe centred on row 13, the middle of the icon, and 2 * half + 1 rows high. It
        // keeps off the frame, and a dash of 0 makes it solid.
        auto band = [&](int half, Rgb c, int dash) {
            for (int y = 13 - half; y <= 13 + half; ++y) {
                for (int x = 1; x < kIcon - 1; ++x) {
                    if (dash && (x / dash) % 2) {
                        continue;
                    }
                    key.SetPixelWord(x0 + x, y0 + y, Word(c));
                }
            }
        };
        if (code == 50) {
            for (int i = 6; i < 21; ++i) {
                // Two diagonals that cross at the centre: 26 - i mirrors i.
                key.SetPixelWord(x0 + i, y0 + i, Word(ink));
                key.SetPixelWord(x0 + 26 - i, y0 + i, Word(ink));
            }
            continue;
        }
        if (code == 60) {
            // Stripes of 11, 7 and 3 rows, each over the one before. The widest must come first,
            // or it would hide the others.
            band(5, z[34][0].c, 0);
            band(3, z[35][0].c, 0);
            band(1, z[36][0].c, 0);
            continue;
        }
        const bool bridge = code >= 46 && code <= 49;
        const bool rail = code == 52 || code == 53;
        if (bridge || code == 53) {
            band(6, z[32][0].c, 0);  // the water it crosses
        }
        // A grey casing under the line itself, two rows wider over water. The line is 3 rows high
        // and leaves grey showing above and below; for code 42 it is 5 rows high and covers the
        // casing completely. Code 45 is dashed.
        band(bridge || code == 53 ? 3 : 2, z[39][0].c, 0);
        band(code == 42 ? 2 : 1, z[size_t(LineRow(code))][0].c, code == 45 ? 3 : 0);
        if (rail) {
            // Sleepers every third column, drawn last so that they cross the casing as well as the
            // rail.
            for (int x = 2; x < kIcon - 2; x += 3) {
                for (int y = 11; y <= 15; ++y) {
                    key.SetPixelWord(x0 + x, y0 + y, Word(z[33][0].c));
                }
            }
        }
    }
    return key;
}

bool WriteCondition(const std::filesystem::path& root, const Condition& condition)
{
    // Has to come before any drawing, as Tone reads it for nearly every colour. The pointer stays
    // valid because main passes entries of the static table.
    gCondition = &condition;
    const std::filesystem::path folder = root / condition.name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    platform::Image colour, alpha;
    std::vector<std::vector<Cell>> cells;
    DrawSheets(colour, alpha, cells);
    // The key samples the cells that DrawSheets has just filled, so the order of these two calls
    // is fixed.
    const platform::Image key = DrawKey(cells);
    // Written one after another; the first failure is reported and ends the condition, leaving the
    // pictures already written.
    for (const auto& [image, name] : {std::pair<const platform::Image*, const char*>{&colour, "MapPat.bmp"},
                                      {&alpha, "MapPatA.bmp"},
                                      {&key, "MapKey.bmp"}}) {
        const std::string path = (folder / name).string();
        if (!platform::WriteBmpFile(*image, path)) {
            std::fprintf(stderr, "map-pictures: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: map-pictures PROGRAM_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Graphics" / "Map" / "Default";
    // Each condition redraws everything from the same seeds, so the shapes are identical and only
    // the colours differ. A failure stops the run with exit code 1.
    for (const Condition& condition : kConditions) {
        if (!WriteCondition(root, condition)) {
            return 1;
        }
    }
    return 0;
}
