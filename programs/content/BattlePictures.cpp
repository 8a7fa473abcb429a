// Draws the battle map's pictures: the explosion sprites below the program
// folder's Graphics/Expl, a colour and an alpha bitmap per frame (the alpha in
// grey, read from the blue channel), and, into a second folder when one is
// given, the icon sheets for a look. Integer arithmetic only, so that every
// build and machine writes the same bytes.
//
//   battle-pictures <program folder> [<sheet folder>]
#include "display/icons/IconSheets.h"
#include "platform/image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::Image;
using platform::RGB;

namespace {

// One fireball: its centre and full radius in 1/1024 of the frame's side, the
// frame it starts at and how many frames it lasts.
struct Burst {
    int32_t x, y, radius;
    int32_t start, length;
};

struct ExplosionSet {
    std::string folder; // below Graphics/Expl
    std::string prefix; // of the file names
    int32_t size;       // frame width and height in pixels
    int32_t frames;
    std::vector<Burst> bursts;
};

// A spread of n small bursts for the mortar patterns, set off two frames apart.
std::vector<Burst> Pattern(int n, int32_t frames)
{
    static const int32_t kSpots[7][2] = {{512, 512}, {290, 330}, {740, 300}, {330, 740},
                                         {730, 710}, {520, 190}, {500, 850}};
    std::vector<Burst> bursts;
    const int32_t length = frames - 2 * (n - 1);
    for (int i = 0; i < n; ++i)
        bursts.push_back({kSpots[i][0], kSpots[i][1], n == 3 ? 300 : n == 5 ? 270 : 240, 2 * i, length});
    return bursts;
}

// The fourteen sets the game reads: six kinds at 32 and 24 pixels, and the bridge.
std::vector<ExplosionSet> Sets()
{
    struct Kind {
        std::string name;
        std::string prefix;
        int32_t frames;
        std::vector<Burst> bursts;
    };
    const Kind kinds[] = {
        {"Large", "Lrg", 16, {{512, 512, 480, 0, 16}}},
        {"Medium", "Med", 14, {{512, 512, 400, 0, 14}}},
        {"Small", "Sml", 12, {{512, 512, 310, 0, 12}}},
        {"Pattern3", "Pt3", 12, Pattern(3, 12)},
        {"Pattern5", "Pt5", 14, Pattern(5, 14)},
        {"Pattern7", "Pt7", 16, Pattern(7, 16)},
    };
    std::vector<ExplosionSet> sets;
    for (const Kind& kind : kinds)
        for (int index = 1; index <= 2; ++index)
            sets.push_back({kind.name + "/Size" + std::to_string(index), kind.prefix + std::to_string(index),
                            index == 1 ? 32 : 24, kind.frames, kind.bursts});
    // A blown bridge: the blast, then two clouds of smoke and dust.
    sets.push_back({"Bridge", "Bdg", 50, 20, {{512, 512, 430, 0, 12}, {380, 580, 320, 4, 16}, {660, 470, 300, 6, 14}}});
    return sets;
}

int32_t ISqrt(int64_t v)
{
    if (v <= 0)
        return 0;
    int64_t r = 0, bit = int64_t(1) << 62;
    while (bit > v)
        bit >>= 2;
    while (bit) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int32_t>(r);
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

struct Rgb {
    int32_t r, g, b;
};

// From the white-hot core (heat 256) through orange and red to smoke (0).
Rgb Heat(int32_t h)
{
    static const struct {
        int32_t heat;
        Rgb colour;
    } kStops[] = {{0, {78, 74, 70}}, {40, {140, 62, 30}}, {100, {225, 105, 30}},
                  {160, {255, 185, 60}}, {220, {255, 240, 180}}, {256, {255, 252, 230}}};
    for (size_t i = 1; i < std::size(kStops); ++i)
        if (h <= kStops[i].heat) {
            const auto& a = kStops[i - 1];
            const auto& b = kStops[i];
            const int32_t t = (h - a.heat) * 256 / (b.heat - a.heat);
            auto mix = [t](int32_t x, int32_t y) { return x + (y - x) * t / 256; };
            return {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g), mix(a.colour.b, b.colour.b)};
        }
    return kStops[std::size(kStops) - 1].colour;
}

void DrawFrame(const ExplosionSet& set, int32_t frame, Image& colour, Image& alpha)
{
    colour = Image(set.size, set.size, RGB(0, 0, 0));
    alpha = Image(set.size, set.size, RGB(0, 0, 0));
    for (int32_t y = 0; y < set.size; ++y)
        for (int32_t x = 0; x < set.size; ++x) {
            // pixel centres in 1/1024 of the side
            const int64_t px = (2 * x + 1) * 512 / set.size, py = (2 * y + 1) * 512 / set.size;
            int32_t outA = 0;
            Rgb out{0, 0, 0};
            for (size_t i = 0; i < set.bursts.size(); ++i) {
                const Burst& burst = set.bursts[i];
                const int32_t local = frame - burst.start;
                if (local < 0 || local >= burst.length)
                    continue;
                // time 0..256 over the burst's frames; it grows fast, then fades
                const int32_t t = burst.length > 1 ? local * 256 / (burst.length - 1) : 0;
                const int32_t grow = ISqrt(int64_t(t) << 8);
                const int64_t r = burst.radius * (150 + 106 * grow / 256) / 256;
                const int64_t dx = px - burst.x, dy = py - burst.y, d2 = dx * dx + dy * dy;
                if (r <= 0 || d2 >= r * r)
                    continue;
                const int32_t rho = ISqrt(d2 * 65536 / (r * r));
                const int32_t turbulence = static_cast<int32_t>(Hash(x, y, frame * 7 + int32_t(i)) & 63);
                // dense in the middle, soft at the rim; held, then fading away
                int32_t a = (256 - rho * rho / 256) * (224 + turbulence) / 160;
                a = a * (256 - t * t / 256 * t / 256) / 256;
                a = std::clamp(a, 0, 255);
                const Rgb c = Heat((256 - rho) * (256 - t) / 256);
                // this burst over what lies behind it
                const int32_t a2 = a + outA * (255 - a) / 255;
                if (a2 > 0) {
                    const int32_t back = outA * (255 - a) / 255;
                    out = {(c.r * a + out.r * back) / a2, (c.g * a + out.g * back) / a2,
                           (c.b * a + out.b * back) / a2};
                }
                outA = a2;
            }
            if (outA == 0)
                continue;
            colour.SetColor(x, y, RGB(uint8_t(out.r), uint8_t(out.g), uint8_t(out.b)));
            alpha.SetColor(x, y, RGB(uint8_t(outA), uint8_t(outA), uint8_t(outA)));
        }
}

// Plain writes: a build fills fresh folders, and hundreds of small frames
// need not each wait for the disk.
bool Write(const Image& image, const fs::path& path)
{
    const std::vector<uint8_t> bytes = platform::WriteBmp(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
        std::fprintf(stderr, "battle-pictures: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool WriteExplosions(const fs::path& programFolder)
{
    for (const ExplosionSet& set : Sets()) {
        const fs::path folder = programFolder / "Graphics" / "Expl" / set.folder;
        std::error_code error;
        fs::create_directories(folder, error);
        for (int32_t frame = 0; frame < set.frames; ++frame) {
            Image colour, alpha;
            DrawFrame(set, frame, colour, alpha);
            char name[64];
            std::snprintf(name, sizeof name, "%s%03d", set.prefix.c_str(), frame);
            if (!Write(colour, folder / (std::string(name) + ".bmp")) ||
                !Write(alpha, folder / (std::string(name) + "A.bmp")))
                return false;
        }
    }
    return true;
}

bool WriteSheets(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    Image tasks, crossings, supply;
    icon_sheets::DrawTaskIconSheet(tasks);
    icon_sheets::DrawCrossingPointSheet(crossings);
    icon_sheets::DrawSupplyEntryPointSheet(supply);
    return Write(tasks, folder / "TaskIcons1073.bmp") && Write(crossings, folder / "CrossingPoints1076.bmp") &&
           Write(supply, folder / "SupplyEntryPoints2406.bmp");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: battle-pictures <program folder> [<sheet folder>]\n");
        return 2;
    }
    if (!WriteExplosions(argv[1]))
        return 1;
    if (argc == 3 && !WriteSheets(argv[2]))
        return 1;
    return 0;
}
