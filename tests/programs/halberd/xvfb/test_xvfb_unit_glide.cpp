// The demo played by the computer at speed 2 on a real X server of 1024 x 768:
// the player's unit symbols (their command's strip) show on the map, and
// between two screenshots a few seconds apart at least one of them has moved
// a short way, as a symbol gliding over the minute's sub-steps does, while the
// others stay. The screenshots are test-output/xvfb-unit-glide-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/image.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

// The map view right of the side bar, above the tool bars.
constexpr int kGlideViewLeft = 238;
constexpr int kGlideViewBottom = 768 - 30;

using GlideAnchor = std::pair<int, int>;

// The top-left corner of every patch of the allied strip's colour in the map
// view, each patch taken whole (4-connected), small specks left out.
std::set<GlideAnchor> StripAnchors(const Image& shot)
{
    const int w = xvfbtest::kGameScreenWidth - kGlideViewLeft, h = kGlideViewBottom;
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    std::set<GlideAnchor> anchors;
    std::vector<GlideAnchor> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || xvfbtest::Rgb(shot, kGlideViewLeft + x, y) != xvfbtest::kAlliedUnitStrip)
                continue;
            int left = x, top = y, pixels = 0;
            stack.assign(1, {x, y});
            seen[y * w + x] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++pixels;
                left = std::min(left, px);
                top = std::min(top, py);
                for (const auto& [dx, dy] : {GlideAnchor{1, 0}, GlideAnchor{-1, 0}, GlideAnchor{0, 1}, GlideAnchor{0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx])
                        continue;
                    if (xvfbtest::Rgb(shot, kGlideViewLeft + nx, ny) != xvfbtest::kAlliedUnitStrip)
                        continue;
                    seen[ny * w + nx] = 1;
                    stack.push_back({nx, ny});
                }
            }
            if (pixels >= 8)
                anchors.insert({kGlideViewLeft + left, top});
        }
    return anchors;
}

// A symbol of the first shot that is gone from its place, with one of the
// second shot standing close by that was not there before: the symbol moved.
bool FindGlide(const std::set<GlideAnchor>& before, const std::set<GlideAnchor>& after, GlideAnchor& from,
               GlideAnchor& to)
{
    for (const GlideAnchor& a : before) {
        if (after.count(a))
            continue;
        for (const GlideAnchor& b : after)
            if (!before.count(b) && std::abs(a.first - b.first) <= 24 && std::abs(a.second - b.second) <= 24) {
                from = a;
                to = b;
                return true;
            }
    }
    return false;
}

void SaveGlideShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-unit-glide-" + name + ".png"));
}

} // namespace
#endif

TEST(HalberdXvfbUnitGlide, AMovingUnitsSymbolShiftsBetweenTwoShotsWhileTheOthersStay)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    xvfbtest::GameProgramFolder program("xvfb-unit-glide-program");
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;speed=2;seed=1"}));
    player.Move(xvfbtest::kGameScreenWidth - 2, xvfbtest::kGameScreenHeight - 2);

    // The view opens on the player's units.
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return StripAnchors(s).size() >= 3; }, 60))
        << "the player's symbols show";
    player.Pause(1000);

    // The computer orders and plans its moves over the first minutes: shots
    // three seconds apart until one shows a symbol that has moved.
    Image first = player.Shot();
    std::set<GlideAnchor> before = StripAnchors(first);
    GlideAnchor from{}, to{};
    bool glided = false;
    Image second = first;
    for (int tries = 0; tries < 40 && !glided && player.Running(); ++tries) {
        player.Pause(3000);
        second = player.Shot();
        const std::set<GlideAnchor> after = StripAnchors(second);
        glided = FindGlide(before, after, from, to);
        if (!glided) {
            first = second;
            before = after;
        }
    }
    SaveGlideShot(first, "before");
    SaveGlideShot(second, "after");
    ASSERT_TRUE(glided) << "no symbol of the player's moved between two shots"
                        << (player.Running() ? "" : "; the program had ended");
    EXPECT_NE(from, to);
    EXPECT_GE(before.size(), 3u);
    // Most symbols stand still over three seconds: the view did not scroll.
    const std::set<GlideAnchor> after = StripAnchors(second);
    size_t stayed = 0;
    for (const GlideAnchor& a : before)
        stayed += after.count(a);
    EXPECT_GE(stayed * 2, before.size()) << "the view moved rather than a symbol";
    std::cout << "symbol moved from " << from.first << "," << from.second << " to " << to.first << ","
              << to.second << "; " << stayed << " of " << before.size() << " stayed\n";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
