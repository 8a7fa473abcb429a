// Draws the picture files that the GUI library reads below the program folder:
// the slider's "Graphics/UI/Slider.bmp", 235 x 11 on white (its transparent
// colour): the track in columns 0 to 214 (the last 4 its right end), a notch
// in 215 to 220, the knob of an enabled slider in 222 to 227 and that of a
// disabled one in 229 to 234; and the speed buttons' "Graphics/UI/Speed.bmp",
// 64 x 100: five rows of 20 pixels (normal, lit, selected, selected and lit,
// disabled), in each the cells of the pause and the speeds 1 to 3, 15, 15, 16
// and 18 pixels wide and 19 high; the victory meter's dial "Vic.bmp", 64 x 38
// on magenta (its transparent colour), and its two lamps' signs
// "VicLose.bmp" (26 x 13) and "VicWin.bmp" (23 x 13), dark shapes on white;
// and the step buttons of the zoom and sound level sliders, "Zoom.bmp" and
// "SndLvl.bmp", 19 x 79 on white: the step-down button raised at the top and
// pressed from row 20, the step-up button raised from row 40 and pressed from
// row 60, each 19 x 19. Below "Graphics/Weather" the weather picture's 22
// layers, 64 x 64, each with its alpha picture (the same name with "A", grey
// levels): day and night skies by cloud level, five grounds, and rain, fog and
// snow of three strengths. The facing dial: "Ang.bmp" (35 x 35), its grey
// disabled look "AngBW.bmp" and the large "AngZoom.bmp" (62 x 62), rings with
// compass ticks on magenta; and its needle "AngNdl.bmp" with the alpha picture
// "AngNdlA.bmp", 62 x 62, pointing up from the centre. The formation buttons'
// "Form.bmp": 12 cells of 16 x 16 on magenta, each a 14 x 14 picture at (1, 1)
// of the formation's units as dots, the front at the top.
#include "platform/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using platform::Color;
using platform::Image;
using platform::RGB;

namespace {

constexpr Color kDark = RGB(32, 32, 16);
constexpr Color kShadow = RGB(58, 60, 42);
constexpr Color kMid = RGB(120, 120, 90);
constexpr Color kLight = RGB(200, 200, 175);

void Fill(Image& image, int left, int top, int right, int bottom, Color c)
{
    image.Fill({left, top, right, bottom}, c);
}

Image DrawSlider()
{
    Image image(235, 11, RGB(255, 255, 255));
    // the track: a groove across rows 4 to 6, closed at both ends
    Fill(image, 2, 4, 213, 5, kDark);
    Fill(image, 2, 5, 213, 6, kShadow);
    Fill(image, 2, 6, 213, 7, kLight);
    Fill(image, 1, 4, 2, 7, kDark);
    Fill(image, 213, 4, 214, 7, kLight);
    // a notch: a short post below the groove
    Fill(image, 217, 7, 219, 10, kMid);
    Fill(image, 218, 7, 219, 10, kShadow);
    // the knobs: a post with a bevelled head
    for (int k = 0; k < 2; ++k) {
        const int left = k == 0 ? 222 : 229;
        const Color face = k == 0 ? RGB(190, 180, 130) : RGB(110, 110, 100);
        Fill(image, left, 0, left + 6, 11, face);
        Fill(image, left, 0, left + 5, 1, kLight);
        Fill(image, left, 0, left + 1, 10, kLight);
        Fill(image, left + 5, 0, left + 6, 11, kDark);
        Fill(image, left, 10, left + 6, 11, kDark);
        Fill(image, left + 2, 3, left + 4, 8, k == 0 ? kShadow : kMid);
    }
    return image;
}

// A raised or pressed face with the button's sign: two bars for the pause, one
// to three arrowheads for the speeds.
void DrawSpeedCell(Image& image, int left, int width, int top, int button, int row)
{
    const bool pressed = row == 2 || row == 3;
    const bool lit = row == 1 || row == 3;
    const bool disabled = row == 4;
    const int right = left + width;
    const int bottom = top + 19;
    Fill(image, left, top, right, bottom, pressed ? RGB(96, 98, 72) : RGB(150, 148, 112));
    Fill(image, left, top, right, top + 1, pressed ? kDark : kLight);
    Fill(image, left, top, left + 1, bottom, pressed ? kDark : kLight);
    Fill(image, right - 1, top, right, bottom, pressed ? kLight : kDark);
    Fill(image, left, bottom - 1, right, bottom, pressed ? kLight : kDark);
    const Color sign = disabled ? RGB(118, 116, 96) : lit ? RGB(255, 190, 40) : RGB(28, 28, 20);
    const int shift = pressed ? 1 : 0;
    const int middle = top + 9 + shift;
    if (button == 0) {
        const int x = left + width / 2 - 3 + shift;
        Fill(image, x, middle - 4, x + 2, middle + 5, sign);
        Fill(image, x + 4, middle - 4, x + 6, middle + 5, sign);
        return;
    }
    const int arrows = button;
    const int span = arrows * 4 + 1;
    int x = left + (width - span) / 2 + shift;
    for (int a = 0; a < arrows; ++a, x += 4)
        for (int d = 0; d < 5; ++d)
            Fill(image, x + d, middle - 4 + d, x + d + 1, middle + 5 - d, sign);
}

Image DrawSpeedButtons()
{
    constexpr int kLefts[] = {0, 15, 30, 46, 64};
    Image image(64, 100, RGB(0, 0, 0));
    for (int row = 0; row < 5; ++row)
        for (int button = 0; button < 4; ++button)
            DrawSpeedCell(image, kLefts[button], kLefts[button + 1] - kLefts[button], row * 20, button, row);
    return image;
}

// A half dial of brass with a dark rim and tick marks, open at the bottom
// middle where the needle turns.
Image DrawVictoryDial()
{
    constexpr Color kMagentaKey = RGB(255, 0, 255);
    Image image(64, 38, kMagentaKey);
    const double cx = 31.5, cy = 42.0;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 64; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 40.5 || y >= 27)
                continue;
            if (r > 38.5)
                image.SetColor(x, y, kDark);
            else if (r < 12.0)
                continue;
            else
                image.SetColor(x, y, r > 36.5 ? RGB(150, 130, 70) : RGB(222, 208, 160));
        }
    // ticks every 11.25 degrees from 45 left to 45 right
    for (int t = -4; t <= 4; ++t) {
        const double a = t * 3.14159265359 / 16.0;
        const double inner = t % 2 == 0 ? 30.0 : 33.0;
        for (double r = inner; r < 36.0; r += 0.25) {
            const int x = static_cast<int>(cx + r * std::sin(a));
            const int y = static_cast<int>(cy - r * std::cos(a));
            if (x >= 0 && x < 64 && y >= 0 && y < 38)
                image.SetColor(x, y, kShadow);
        }
    }
    // a red sector on the losing side, a green one on the winning side
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 64; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r < 22.0 || r > 25.0)
                continue;
            const double a = std::atan2(dx, -dy);
            if (a < -0.45 && a > -0.8)
                image.SetColor(x, y, RGB(170, 40, 30));
            else if (a > 0.45 && a < 0.8)
                image.SetColor(x, y, RGB(40, 130, 40));
        }
    return image;
}

// The losing lamp's sign: a downward arrow; the winning one's: a flag.
Image DrawLoseSign()
{
    Image image(26, 13, RGB(255, 255, 255));
    Fill(image, 11, 1, 15, 7, kDark);
    for (int row = 0; row < 5; ++row)
        Fill(image, 7 + row, 7 + row, 19 - row, 8 + row, kDark);
    return image;
}

Image DrawWinSign()
{
    Image image(23, 13, RGB(255, 255, 255));
    Fill(image, 7, 1, 9, 12, kDark);
    Fill(image, 9, 1, 17, 6, kDark);
    Fill(image, 5, 11, 12, 12, kDark);
    return image;
}

// A round button with a minus or a plus; the sound buttons carry a small
// loudspeaker beside the sign.
Image DrawStepButtons(bool sound)
{
    Image image(19, 79, RGB(255, 255, 255));
    for (int cell = 0; cell < 4; ++cell) {
        const bool up = cell >= 2;
        const bool pressed = cell % 2 == 1;
        const int top = cell * 20;
        const double c = 9.0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x) {
                const double dx = x - c, dy = y - c;
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r > 9.2)
                    continue;
                Color colour = pressed ? RGB(130, 125, 90) : RGB(190, 180, 130);
                if (r > 7.8)
                    colour = (dx + dy < 0) != pressed ? kLight : kDark;
                image.SetColor(x, top + y, colour);
            }
        const int shift = pressed ? 1 : 0;
        const int sx = sound ? 11 : 9;
        Fill(image, sx - 3 + shift, top + 8 + shift, sx + 4 + shift, top + 10 + shift, kDark);
        if (up)
            Fill(image, sx - 0 + shift, top + 5 + shift, sx + 1 + shift + 1, top + 13 + shift, kDark);
        if (sound) {
            Fill(image, 3 + shift, top + 7 + shift, 5 + shift, top + 11 + shift, kDark);
            for (int d = 0; d < 3; ++d)
                Fill(image, 5 + d + shift, top + 7 - d + shift, 6 + d + shift, top + 11 + d + shift, kDark);
        }
    }
    return image;
}

struct Layer {
    Image colour;
    Image alpha;
};

Layer NewLayer(Color colour, std::uint8_t alpha)
{
    return {Image(64, 64, colour), Image(64, 64, RGB(alpha, alpha, alpha))};
}

void Put(Layer& layer, int x, int y, Color colour, std::uint8_t alpha)
{
    if (x < 0 || x >= 64 || y < 0 || y >= 64)
        return;
    layer.colour.SetColor(x, y, colour);
    layer.alpha.SetColor(x, y, RGB(alpha, alpha, alpha));
}

// A small fixed scatter, the same on every build.
int Scatter(int i, int salt) { return ((i * 73 + salt * 151) * 2654435761u >> 16) % 64; }

// The sky, lighter towards the horizon, with clouds that thicken with the level.
Layer DrawSky(bool day, int cloud)
{
    Layer layer = NewLayer(0, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int t = y * 3;
            Color c = day ? RGB(70 + t / 3, 120 + t / 3, 200 + t / 8) : RGB(10 + t / 12, 14 + t / 12, 40 + t / 6);
            if (cloud > 0) {
                // soft bands of cloud across the upper sky
                const double band = std::sin((x + y * 2.3) * 0.21) + std::sin(x * 0.13 - y * 0.4);
                if (band > 1.6 - cloud * 0.9 && y < 44) {
                    const int grey = day ? 235 - cloud * 30 : 70 - cloud * 10;
                    c = RGB(grey, grey, grey + (day ? 5 : 10));
                }
            }
            layer.colour.SetColor(x, y, c);
        }
    if (!day && cloud < 2)
        for (int i = 0; i < 14; ++i)
            layer.colour.SetColor(Scatter(i, 1), Scatter(i, 2) % 36, RGB(230, 230, 200));
    if (day && cloud == 0) // the sun
        for (int y = 6; y < 18; ++y)
            for (int x = 44; x < 56; ++x)
                if ((x - 50) * (x - 50) + (y - 12) * (y - 12) < 30)
                    layer.colour.SetColor(x, y, RGB(255, 230, 120));
    return layer;
}

// The ground across the lowest 18 rows; the rest lets the sky through.
Layer DrawGround(int type)
{
    static const Color colours[] = {RGB(92, 128, 60), RGB(110, 84, 52), RGB(92, 78, 56), RGB(236, 240, 246),
                                    RGB(190, 214, 232)};
    Layer layer = NewLayer(RGB(0, 0, 0), 0);
    for (int y = 46; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Color c = colours[type];
            if (type == 2 && ((x / 7 + y / 3) % 4 == 0))
                c = RGB(90, 110, 130); // standing water
            if (type == 0 && (x * 7 + y * 3) % 11 == 0)
                c = RGB(70, 104, 46);
            Put(layer, x, y, c, y == 46 ? 160 : 255);
        }
    return layer;
}

// Falling weather: rain as slanted streaks, snow as flakes, fog as a veil,
// denser and more opaque with the strength.
Layer DrawFall(int kind, int strength)
{
    Layer layer = NewLayer(RGB(0, 0, 0), 0);
    if (kind == 2) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                Put(layer, x, y, RGB(205, 208, 210), static_cast<std::uint8_t>(50 + strength * 55 - y / 4));
        return layer;
    }
    const int count = strength * 26;
    for (int i = 0; i < count; ++i) {
        const int x = Scatter(i, 3 + kind), y = Scatter(i, 7 + kind);
        if (kind == 1)
            for (int d = 0; d < 4; ++d)
                Put(layer, x - d / 2, y + d, RGB(170, 190, 215), 200);
        else
            for (int d = 0; d < 2; ++d)
                Put(layer, x + d, y, RGB(250, 250, 255), 230);
    }
    return layer;
}

// A ring round the centre with a tick at each compass point, the north one red.
Image DrawFacingDial(int size, bool grey)
{
    Image image(size, size, RGB(255, 0, 255));
    const double c = (size - 1) / 2.0;
    const double outer = size / 2.0 - 0.5;
    const Color rim = grey ? RGB(90, 90, 90) : RGB(52, 44, 24);
    const Color face = grey ? RGB(186, 186, 186) : RGB(226, 214, 170);
    const Color north = grey ? RGB(70, 70, 70) : RGB(176, 32, 24);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            if (d <= outer - 1.5)
                image.SetColor(x, y, face);
            else if (d <= outer)
                image.SetColor(x, y, rim);
        }
    const int tick = size / 8;
    const int mid = size / 2;
    for (int t = 1; t <= tick; ++t) {
        image.SetColor(mid, t + 1, north);
        image.SetColor(mid, size - 2 - t, rim);
        image.SetColor(t + 1, mid, rim);
        image.SetColor(size - 2 - t, mid, rim);
    }
    return image;
}

// The needle: a tapering dark bar from the centre to near the top, with soft edges.
Layer DrawFacingNeedle()
{
    const int size = 62;
    Layer layer{Image(size, size, RGB(0, 0, 0)), Image(size, size, RGB(0, 0, 0))};
    const double c = (size - 1) / 2.0;
    for (int y = 3; y <= size / 2 + 2; ++y) {
        const double half = 0.6 + 2.2 * (y - 3) / (size / 2.0);
        for (int x = 0; x < size; ++x) {
            const double cover = std::clamp(half + 0.5 - std::fabs(x - c), 0.0, 1.0);
            if (cover <= 0)
                continue;
            const auto a = static_cast<std::uint8_t>(cover * 255);
            layer.colour.SetColor(x, y, y < 12 ? RGB(176, 32, 24) : RGB(30, 30, 36));
            layer.alpha.SetColor(x, y, RGB(a, a, a));
        }
    }
    return layer;
}

// Cell i holds formation icon i; cells 0 and 4 stay empty (no button shows them).
Image DrawFormationStrip()
{
    Image image(16 * 12, 16, RGB(255, 0, 255));
    auto dot = [&image](int cell, int x, int y) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                image.SetColor(16 * cell + 1 + x + dx, 1 + y + dy, kDark);
    };
    for (int x : {0, 4, 8, 12})
        dot(1, x, 6); // line
    for (int y : {0, 4, 8, 12})
        dot(2, 6, y); // road column
    dot(3, 6, 6);     // in situ: a unit held in a square
    for (int i = 1; i <= 12; ++i) {
        image.SetColor(16 * 3 + 1 + i, 2, kDark);
        image.SetColor(16 * 3 + 1 + i, 12, kDark);
        image.SetColor(16 * 3 + 2, 1 + i, kDark);
        image.SetColor(16 * 3 + 12, 1 + i, kDark);
    }
    for (int i = 0; i < 4; ++i) {
        dot(5, 1 + 3 * i, 1 + 3 * i);  // right echelon: the right falls back
        dot(8, 11 - 3 * i, 1 + 3 * i); // left echelon
    }
    for (int x : {0, 12})
        dot(6, x, 10); // arrowhead: the point forward
    for (int x : {3, 9})
        dot(6, x, 6);
    dot(6, 6, 2);
    for (int x : {0, 5, 10})
        dot(7, x + 1, 3); // successive lines
    for (int x : {0, 5, 10})
        dot(7, x + 1, 9);
    for (int x : {0, 12})
        dot(9, x, 2); // vee: the point back
    for (int x : {3, 9})
        dot(9, x, 6);
    dot(9, 6, 10);
    const int ring[][2] = {{6, 0}, {10, 2}, {12, 6}, {10, 10}, {6, 12}, {2, 10}, {0, 6}, {2, 2}};
    for (const auto& p : ring)
        dot(10, p[0], p[1]); // all round defence
    const int mark[][2] = {{3, 1}, {5, 0}, {7, 0}, {9, 1}, {10, 3}, {9, 5}, {7, 6}, {6, 8}, {6, 12}};
    for (const auto& p : mark)
        dot(11, p[0], p[1]); // unspecified
    return image;
}

bool WriteLayer(const std::filesystem::path& folder, const char* name, const Layer& layer)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return platform::WriteBmpFile(layer.colour, (folder / (std::string(name) + ".bmp")).string()) &&
           platform::WriteBmpFile(layer.alpha, (folder / (std::string(name) + "A.bmp")).string());
}

bool WriteWeatherPictures(const std::filesystem::path& weather)
{
    char name[32];
    bool ok = true;
    for (int cloud = 0; cloud < 4; ++cloud) {
        std::snprintf(name, sizeof name, "Day%03d", cloud);
        ok = ok && WriteLayer(weather / "Base", name, DrawSky(true, cloud));
        std::snprintf(name, sizeof name, "nght%03d", cloud);
        ok = ok && WriteLayer(weather / "Base", name, DrawSky(false, cloud));
    }
    const char* const grounds[] = {"GndFine", "GndMud", "GndFld", "GndSnow", "GndIce"};
    for (int type = 0; type < 5; ++type)
        ok = ok && WriteLayer(weather / "Ground", grounds[type], DrawGround(type));
    const char* const falls[] = {"Rain", "Fog", "Snow"};
    for (int kind = 1; kind <= 3; ++kind)
        for (int strength = 1; strength <= 3; ++strength) {
            std::snprintf(name, sizeof name, "%s%03d", falls[kind - 1], strength);
            ok = ok && WriteLayer(weather / "Sky", name, DrawFall(kind, strength));
        }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui-pictures PROGRAM_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Graphics" / "UI";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const struct {
        const char* name;
        Image image;
    } pictures[] = {{"Slider.bmp", DrawSlider()}, {"Speed.bmp", DrawSpeedButtons()},
                    {"Vic.bmp", DrawVictoryDial()},   {"VicLose.bmp", DrawLoseSign()},
                    {"VicWin.bmp", DrawWinSign()},    {"Zoom.bmp", DrawStepButtons(false)},
                    {"SndLvl.bmp", DrawStepButtons(true)},
                    {"Ang.bmp", DrawFacingDial(35, false)}, {"AngBW.bmp", DrawFacingDial(35, true)},
                    {"AngZoom.bmp", DrawFacingDial(62, false)}, {"Form.bmp", DrawFormationStrip()}};
    for (const auto& picture : pictures) {
        const std::string path = (folder / picture.name).string();
        if (!platform::WriteBmpFile(picture.image, path)) {
            std::fprintf(stderr, "ui-pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!WriteLayer(folder, "AngNdl", DrawFacingNeedle())) {
        std::fprintf(stderr, "ui-pictures: cannot write the facing needle\n");
        return 1;
    }
    if (!WriteWeatherPictures(std::filesystem::path(argv[1]) / "Graphics" / "Weather")) {
        std::fprintf(stderr, "ui-pictures: cannot write the weather pictures\n");
        return 1;
    }
    return 0;
}
