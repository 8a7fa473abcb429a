// The demo's map in the game window on a real X server of 1920 x 1080, in a
// test run, driven through XTest: the map comes from its cache file, smoothed,
// with the grid the profile asks for, right of the side bar and above the tool
// bars, zoomed at first to the player's units; each wheel step zooms in on the
// point under the pointer (the map's middle) and brings it to the view's
// middle, and the back button zooms out about the middle. After each step the
// background outside the map, a 1 km line's grey and a wood's green lie where
// the view's arithmetic puts them. The player's units stand on the map in their
// symbols and move as the game runs. At zoom 3 a right drag pans the map and a
// right click opens the terrain pop-up, a second one on it closes it. The
// screenshots are test-output/xvfb-map-view-opening.png, -zoom3.png (and one
// for each zoom between), -zoom3-later.png, -pan.png, -popup.png,
// -popup-closed.png and -back.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef HALBERD_XVFB
#include "platform/image.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#endif

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
// The demo map's size in map units, and points inside four of its woods.
constexpr int kMapWidth = 20000;
constexpr int kMapHeight = 16000;
constexpr std::pair<int, int> kWoods[] = {{2700, 5900}, {4032, 9832}, {16500, 6200}, {13200, 14200}};
// The strips of the units' symbols take their commands' colours: the allied
// and the Axis commands' own.
constexpr std::uint32_t kAlliedUnit = 0xFFBE00; // red 255, green 190, blue 0
constexpr std::uint32_t kAxisUnit = 0xC0C0C0;
bool IsUnitStrip(std::uint32_t c) { return c == kAlliedUnit || c == kAxisUnit; }
constexpr std::uint32_t kBackground = 0x524D39; // red 82, green 77, blue 57
constexpr std::uint32_t kGridGrey = 0xA0A0A0;
// The map view lies right of the 238-pixel side bar, above the 30-pixel tool bars.
constexpr int kViewLeft = 238;
constexpr int kBarsHeight = 30;


// The view's arithmetic: a zoom shift, a client size, a scroll position.
struct ViewModel {
    int shift = 6;
    int cw = 0, ch = 0;
    int sx = 0, sy = 0;

    int MapW(int s) const { return kMapWidth >> s; }
    int MapH(int s) const { return kMapHeight >> s; }
    int OffsetX() const { return std::max(0, MapW(shift) + 36 < cw ? (cw - (MapW(shift) + 36)) / 2 : 0); }
    int OffsetY() const { return std::max(0, MapH(shift) + 32 < ch ? (ch - (MapH(shift) + 32)) / 2 : 0); }
    int OriginX() const { return OffsetX() - sx; }
    int OriginY() const { return OffsetY() - sy; }
    int ToWindowX(int x) const { return (x >> shift) + OriginX(); }
    int ToWindowY(int y) const { return (y >> shift) + OriginY(); }
    int ToMapX(int wx) const { return (wx - OriginX()) << shift; }
    int ToMapY(int wy) const { return (wy - OriginY()) << shift; }
    void Clamp(int s, int& x, int& y) const
    {
        x = std::clamp(x, -18, std::max(-18, MapW(s) + 18 - cw));
        y = std::clamp(y, -16, std::max(-16, MapH(s) + 16 - ch));
    }
    // A wheel step toward zooming in at a window point.
    void WheelIn(int wx, int wy)
    {
        const int px = ToMapX(wx), py = ToMapY(wy);
        shift -= 1;
        sx = (px >> shift) - cw / 2;
        sy = (py >> shift) - ch / 2;
        Clamp(shift, sx, sy);
    }
    // One step out about the middle.
    void OutAboutCentre()
    {
        const int px = ToMapX(cw / 2), py = ToMapY(ch / 2);
        const int x0 = ToWindowX(px), y0 = ToWindowY(py);
        shift += 1;
        int x = sx + ToWindowX(px) - x0, y = sy + ToWindowY(py) - y0;
        Clamp(shift, x, y);
        sx = x;
        sy = y;
    }
};

// The built program's files (hard links where the file system allows), its
// profile asking for the grid.
class MapProgram {
public:
    MapProgram()
    {
        path = fs::absolute("test-output/xvfb-map-view-program");
        fs::remove_all(path);
        fs::create_directories(path);
        xvfbtest::CopyProgramFiles(path, {"Halberd", "libhalberd_platform.so", "libksui.so", "Estabs", "Maps",
                                          "Graphics", "Sounds", "Scenarios"});
        const fs::path profile = path / "config/halberd/Kestrel Games";
        fs::create_directories(profile);
        std::ofstream(profile / "Halberd.ini") << "[View Options]\nGrid=i:1\n";
    }
    ~MapProgram() { fs::remove_all(path); }

    fs::path path;
};

void SaveShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-map-view-" + name + ".png"));
}

} // namespace
#endif

TEST(HalberdXvfbMapView, TheWheelZoomsOnThePointerAndTheBackButtonZoomsOut)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    MapProgram program;
    xvfbtest::XServer server(kViewWidth, kViewHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kViewWidth, kViewHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;speed=1;seed=1"}));

    // The game window: the view right of the side bar down to the tool bars; at
    // zoom 6 the whole map in the middle of the background, in its outline.
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return xvfbtest::Rgb(s, kViewLeft + 100, 500) == kBackground; }, 60))
        << "the game window shows the map view";
    player.Pause(1500);
    Image shot = player.Shot();
    SaveShot(shot, "opening");
    const int top = 0;
    EXPECT_EQ(xvfbtest::Rgb(shot, kViewLeft + 100, 0), kBackground) << "the view reaches the screen's top";
    ViewModel view;
    view.cw = kViewWidth - kViewLeft;
    view.ch = kViewHeight - kBarsHeight;
    // The outline lies one pixel outside the map: its left and top give the
    // origin. Its sides are found near the map's top, away from the units'
    // symbols, whose frames are black too.
    int outlineTop = top;
    while (outlineTop < view.ch && xvfbtest::Rgb(shot, kViewLeft + view.cw / 2, outlineTop) != 0)
        ++outlineTop;
    int left = 0;
    while (left < view.cw && xvfbtest::Rgb(shot, kViewLeft + left, outlineTop + 20) != 0)
        ++left;
    // The view opens zoomed to the player's units: the outline's width gives the zoom.
    int right = view.cw - 1;
    while (right > left && xvfbtest::Rgb(shot, kViewLeft + right, outlineTop + 20) != 0)
        --right;
    for (int shift = 1; shift <= 6; ++shift)
        if (std::abs((kMapWidth >> shift) - (right - left - 1)) <= 1)
            view.shift = shift;
    ASSERT_EQ(std::abs((kMapWidth >> view.shift) - (right - left - 1)) <= 1, true) << left << " to " << right;
    view.sx = view.OffsetX() - (left + 1);
    view.sy = view.OffsetY() - (outlineTop + 1 - top);

    const auto check = [&](const Image& s, const char* step) {
        SCOPED_TRACE(step);
        // Outside the map, the background.
        const int mapLeft = view.OriginX(), mapTop = view.OriginY();
        if (mapLeft > 4)
            EXPECT_EQ(xvfbtest::Rgb(s, kViewLeft + 2, top + view.ch / 2), kBackground);
        if (mapTop > 4)
            EXPECT_EQ(xvfbtest::Rgb(s, kViewLeft + view.cw / 2, top + 2), kBackground);
        // The units' symbols cover parts of the map: a quarter of the line's
        // visible pixels are its grey, and one of the woods shows its green.
        const int gx = view.ToWindowX(5000);
        ASSERT_TRUE(gx > 0 && gx < view.cw);
        int rows = 0, grey = 0;
        for (int y = std::max(0, view.ToWindowY(0)); y < std::min(view.ch, view.ToWindowY(kMapHeight)); ++y) {
            ++rows;
            grey += xvfbtest::Rgb(s, kViewLeft + gx, top + y) == kGridGrey ? 1 : 0;
        }
        EXPECT_GE(grey * 4, rows) << "the 1 km line at " << gx;
        int greenest = 0;
        for (const auto& [mx, my] : kWoods) {
            const int wx = view.ToWindowX(mx), wy = view.ToWindowY(my);
            if (wx < 3 || wx >= view.cw - 3 || wy < 3 || wy >= view.ch - 3)
                continue;
            // The wood's pattern has light flecks: most pixels round the point are dark green.
            int green = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const std::uint32_t c = xvfbtest::Rgb(s, kViewLeft + wx + dx, top + wy + dy);
                    const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
                    green += g > r + 20 && g > b && r < 140 ? 1 : 0;
                }
            greenest = std::max(greenest, green);
        }
        EXPECT_GE(greenest, 25) << "a wood";
    };
    check(shot, "the opening zoom");

    // Wheel steps forward over the map's middle: the view zooms in on it and
    // brings it to the middle of the window as far as the map allows.
    for (int zoom = view.shift - 1; zoom >= 3; --zoom) {
        const int wx = view.ToWindowX(kMapWidth / 2), wy = view.ToWindowY(kMapHeight / 2);
        const Image before = player.Shot();
        player.Button(kViewLeft + wx, top + wy, 4);
        view.WheelIn(wx, wy);
        ASSERT_EQ(view.shift, zoom);
        // The picture round the middle changes when the zoom is drawn.
        EXPECT_TRUE(player.WaitFor(
            [&](const Image& s) {
                int changed = 0;
                for (int y = top + view.ch / 2 - 100; y < top + view.ch / 2 + 100; ++y)
                    for (int x = kViewLeft + view.cw / 2 - 100; x < kViewLeft + view.cw / 2 + 100; ++x)
                        changed += xvfbtest::Rgb(s, x, y) != xvfbtest::Rgb(before, x, y) ? 1 : 0;
                return changed > 1000;
            },
            10));
        player.Pause(1500);
        shot = player.Shot();
        SaveShot(shot, "zoom" + std::to_string(zoom));
        check(shot, ("zoom " + std::to_string(zoom)).c_str());
    }
    // At zoom 3 the map is larger than the window: its middle came to the window's.
    EXPECT_EQ(view.ToWindowX(kMapWidth / 2), view.cw / 2);
    EXPECT_EQ(view.ToWindowY(kMapHeight / 2), view.ch / 2);

    // The player's units stand on the map in their symbols, and the running
    // game's ticks redraw the map as they move.
    const auto unitPixels = [&](const Image& s) {
        int n = 0;
        for (int y = top; y < top + view.ch; ++y)
            for (int x = kViewLeft; x < kViewWidth; ++x)
                n += IsUnitStrip(xvfbtest::Rgb(s, x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(unitPixels(shot), 10 * 150) << "at least ten units' strips";
    const Image still = player.Shot();
    EXPECT_TRUE(player.WaitFor(
        [&](const Image& s) {
            int moved = 0;
            for (int y = top; y < top + view.ch; ++y)
                for (int x = kViewLeft; x < kViewWidth; ++x)
                    moved += IsUnitStrip(xvfbtest::Rgb(s, x, y)) != IsUnitStrip(xvfbtest::Rgb(still, x, y)) ? 1 : 0;
            return moved > 100;
        },
        // The game's first minutes are its costliest to plan; a loaded
        // machine takes a while before anything moves.
        120))
        << "the units move on the map";
    SaveShot(player.Shot(), "zoom3-later");

    // A right drag of 200 pixels to the left pans the map with the pointer:
    // the wood lies 200 pixels further left.
    {
        const int cx = kViewLeft + view.cw / 2, cy = top + view.ch / 2;
        player.Drag(cx, cy, cx - 200, cy, 3);
        view.sx += 200;
        player.Pause(1500);
        shot = player.Shot();
        SaveShot(shot, "pan");
        check(shot, "panned");
    }

    // A right click opens the terrain pop-up above and right of the point:
    // its black frame, its light fill; a right click on it closes it, and
    // the map under it is back.
    {
        const int px = kViewLeft + view.cw / 2, py = top + view.ch / 2;
        const Image before = player.Shot();
        player.Button(px, py, 3);
        const int boxLeft = px + 32, boxBottom = py - 32;
        EXPECT_TRUE(player.WaitFor(
            [&](const Image& s) { return xvfbtest::Rgb(s, boxLeft, boxBottom - 1) == 0 && xvfbtest::Rgb(s, boxLeft + 3, boxBottom - 4) == 0xFFFFE0; },
            10))
            << "the pop-up's corner at " << boxLeft << "," << boxBottom;
        player.Pause(700);
        shot = player.Shot();
        SaveShot(shot, "popup");
        player.Button(boxLeft + 6, boxBottom - 6, 3);
        // The units move on meanwhile, so a pixel counts as the pop-up's
        // only while it shows the pop-up's fill or frame where the map did not.
        EXPECT_TRUE(player.WaitFor(
            [&](const Image& s) {
                if (xvfbtest::Rgb(s, boxLeft, boxBottom - 1) == 0 && xvfbtest::Rgb(before, boxLeft, boxBottom - 1) != 0)
                    return false;
                for (int y = boxBottom - 20; y < boxBottom; ++y)
                    for (int x = boxLeft; x < boxLeft + 40; ++x)
                        if (xvfbtest::Rgb(s, x, y) == 0xFFFFE0 && xvfbtest::Rgb(before, x, y) != 0xFFFFE0)
                            return false;
                return true;
            },
            10))
            << "the pop-up gone where it was";
        player.Pause(700);
        SaveShot(player.Shot(), "popup-closed");
    }

    // The back button zooms out about the middle.
    player.Button(kViewLeft + view.cw / 2, top + view.ch / 2, 8);
    view.OutAboutCentre();
    player.Pause(2000);
    shot = player.Shot();
    SaveShot(shot, "back");
    check(shot, "back to zoom 4");
    player.Stop();
    XCloseDisplay(x);
#endif
}
