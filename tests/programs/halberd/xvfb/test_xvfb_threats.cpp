// The opening minutes of the demo on a real X server of 1024 x 768, in a test
// run that a player drives: the game runs at full speed until the sides are in
// contact and the reports fill the top of the map, then paused. Page Down and
// Page Up move the highlight's mark through the reports; T and a click on a
// unit of the front draw the lines from the enemies that threaten it, in the
// threat's colour between black and red. The screenshots are
// test-output/xvfb-threats-*.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

// A threat line's colour: red of some strength, little green or blue.
bool IsThreatColour(std::uint32_t c)
{
    const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
    return r >= 60 && g * 3 <= r && b * 3 <= r;
}

// The pixels of the map window that turned to a threat's colour.
int NewThreatPixels(const Image& before, const Image& after)
{
    int n = 0;
    for (int y = 120; y < 618; ++y)
        for (int x = 320; x < 942; ++x) {
            const std::uint32_t now = xvfbtest::Rgb(after, x, y);
            n += now != xvfbtest::Rgb(before, x, y) && IsThreatColour(now) ? 1 : 0;
        }
    return n;
}

// The game view's left edge on the screen, right of the side bar.
constexpr int kGameViewLeft = 238;

// The mean row of the highlighted report's mark ">" left of the reports: the
// pixels there, not black, that differ from the shot without a highlight;
// -1 when there are none.
int ReportMarkRow(const Image& unmarked, const Image& shot)
{
    long sum = 0, count = 0;
    for (int y = 3; y < 200; ++y)
        for (int x = kGameViewLeft + 3; x < kGameViewLeft + 14; ++x) {
            const std::uint32_t c = xvfbtest::Rgb(shot, x, y);
            if (c != 0 && c != xvfbtest::Rgb(unmarked, x, y)) {
                sum += y;
                ++count;
            }
        }
    return count ? int(sum / count) : -1;
}

// The rows at the top of the game view where reports are written over it.
int ReportRows(const Image& opening, const Image& shot)
{
    int rows = 0;
    for (int y = 3; y < 180; ++y)
        for (int x = kGameViewLeft + 15; x < kGameViewLeft + 400; ++x)
            if (xvfbtest::Rgb(shot, x, y) != xvfbtest::Rgb(opening, x, y)) {
                ++rows;
                break;
            }
    return rows;
}

void SaveThreatShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-threats-" + name + ".png"));
}

class ThreatsProgram : public xvfbtest::GameProgramFolder {
public:
    ThreatsProgram() : GameProgramFolder("xvfb-threats-program") {}
};

} // namespace
#endif

TEST(HalberdXvfbThreats, AfterTheOpeningMinutesThePageKeysStepThroughTheReportsAndTDrawAUnitsThreats)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    ThreatsProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1"}));
    ASSERT_TRUE(player.WaitFor(xvfbtest::AlliedUnitsShow, 60)) << "the map shows";
    player.Pause(2000);
    player.Click(900, 160);
    player.Pause(500);
    const Image opening = player.Shot();

    // Full speed until the reports fill six rows over the map (the sides are
    // in contact by then), then the pause.
    for (int i = 0; i < 4; ++i) {
        player.Key(XK_period, true);
        player.Key(XK_period, false);
    }
    const bool reported = player.WaitFor([&](const Image& s) { return ReportRows(opening, s) >= 6 * 13; }, 120);
    EXPECT_TRUE(reported) << "reports over the map";
    player.Pause(3000);
    player.Key(XK_space, true);
    player.Key(XK_space, false);
    player.Pause(1500);
    player.Move(1000, 740);
    player.Pause(300);
    const Image paused = player.Shot();
    SaveThreatShot(paused, "paused");

    // Page Down marks the oldest report, again the next; Page Up goes back.
    const auto page = [&](KeySym key, const char* name) {
        player.Key(key, true);
        player.Key(key, false);
        player.Pause(500);
        const Image shot = player.Shot();
        SaveThreatShot(shot, name);
        return ReportMarkRow(paused, shot);
    };
    // While the newest report shows, Page Up has nothing older to go to.
    EXPECT_EQ(page(XK_Prior, "page-up-first"), -1) << "no mark";
    const int oldest = page(XK_Next, "page-down");
    const int next = page(XK_Next, "page-down-again");
    const int back = page(XK_Prior, "page-up");
    ASSERT_GE(oldest, 0) << "Page Down marks the oldest report";
    EXPECT_LE(oldest, 20) << "on the top row";
    EXPECT_GE(next, oldest + 8) << "the next report, a row below";
    EXPECT_LE(std::abs(back - oldest), 3) << "Page Up steps back to the older one";

    // The Allied units of the front, the nearest to the enemy first: the
    // strips on the rows from the river southwards.
    std::vector<std::pair<int, int>> units;
    for (int y = 330; y < 600 && units.size() < 40; y += 2)
        for (int px = 322; px < 940; ++px)
            if (xvfbtest::Rgb(paused, px, y) == xvfbtest::kAlliedUnitStrip &&
                xvfbtest::Rgb(paused, px, y - 1) != xvfbtest::kAlliedUnitStrip) {
                bool near = false;
                for (const auto& unit : units)
                    near = near || (std::abs(unit.first - px) < 40 && std::abs(unit.second - y) < 20);
                if (!near)
                    units.emplace_back(px + 10, y - 10);
                px += 30;
            }
    ASSERT_FALSE(units.empty()) << "Allied units on the map";

    // The first unit clicked, then T; with the tool on, a click on each of
    // the others in turn until one has threats.
    int found = 0;
    for (std::size_t i = 0; i < units.size() && found < 20; ++i) {
        const Image before = player.Shot();
        player.Click(units[i].first, units[i].second);
        player.Move(1000, 740);
        player.Pause(700);
        if (i == 0) {
            player.Key(XK_t, true);
            player.Key(XK_t, false);
            player.Pause(500);
        }
        const Image after = player.Shot();
        found = NewThreatPixels(before, after);
        if (found >= 20)
            SaveThreatShot(after, "lines");
    }
    EXPECT_GE(found, 20) << "a unit of the front with threat lines in their colour";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
