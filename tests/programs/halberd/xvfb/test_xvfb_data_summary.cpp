// The side bar's data summary on a real X server: a click on an allied unit
// on the map brings up the unit pane, headed by the unit's name, in the side
// bar's lower half. The screenshots are test-output/xvfb-data-summary-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rect;

// The allied units' symbol strips.
// The unit pane's header in the screen: the side bar's frame is 3 pixels, the
// data summary stands at (4, 287) inside it and the header is 38 high.
constexpr Rect kPaneHeader{3 + 4, 3 + 287, 3 + 4 + 224, 3 + 287 + 38};


int HeaderDifferences(const Image& a, const Image& b)
{
    int n = 0;
    for (int y = kPaneHeader.top; y < kPaneHeader.bottom; ++y)
        for (int x = kPaneHeader.left; x < kPaneHeader.right; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

// A bar's fill in the column x between two rows: green for the condition
// bars, red for the ratings.
bool BarColourBetween(const Image& shot, int x, int top, int bottom, bool red)
{
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t p = xvfbtest::Rgb(shot, x, y);
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        if (red ? r > g + 60 && r > b + 60 : g > r + 40 && g > b + 40)
            return true;
    }
    return false;
}

void SaveSummaryShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-data-summary-" + name + ".png"));
}

// The middle of an allied unit's strip, searched in the map view away from
// its edges; false when none shows.
bool FindAlliedUnit(const Image& shot, int& ux, int& uy)
{
    for (int y = 40; y < 700; ++y)
        for (int x = 280; x < 980; ++x)
            if (xvfbtest::Rgb(shot, x, y) == xvfbtest::kAlliedUnitStrip && xvfbtest::Rgb(shot, x + 6, y) == xvfbtest::kAlliedUnitStrip) {
                ux = x + 3;
                uy = y + 2;
                return true;
            }
    return false;
}

} // namespace
#endif

TEST(HalberdXvfbDataSummary, AClickOnAnAlliedUnitShowsItsPaneInTheSideBar)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    const xvfbtest::GameProgramFolder folder("xvfb-data-summary-program");
    const fs::path& program = folder.path;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program, (program / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1"}));
    int ux = 0, uy = 0;
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return FindAlliedUnit(s, ux, uy); }, 60))
        << "an allied unit shows on the map";
    player.Pause(1500);
    const Image before = player.Shot();
    ASSERT_TRUE(FindAlliedUnit(before, ux, uy));
    SaveSummaryShot(before, "before");

    player.Click(ux, uy);
    player.Move(600, 20);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return HeaderDifferences(before, s) > 200; }, 10))
        << "the unit pane's header shows";
    const Image unitPane = player.Shot();
    SaveSummaryShot(unitPane, "unit-pane");
    // The name field's sunken edge at its top left, darker than the side bar's stone behind it.
    EXPECT_NE(xvfbtest::Rgb(unitPane, kPaneHeader.left, kPaneHeader.top),
              xvfbtest::Rgb(before, kPaneHeader.left, kPaneHeader.top));
    // Below the header the Gen tab: the personnel bar at its top in the
    // condition bars' green, the experience bar near its foot in the ratings' red.
    EXPECT_TRUE(BarColourBetween(unitPane, 100, kPaneHeader.bottom + 20, kPaneHeader.bottom + 40, false));
    EXPECT_FALSE(BarColourBetween(unitPane, 100, kPaneHeader.bottom + 20, kPaneHeader.bottom + 40, true));
    EXPECT_TRUE(BarColourBetween(unitPane, 100, kPaneHeader.bottom + 320, kPaneHeader.bottom + 400, true));

    player.Stop();
    XCloseDisplay(x);
#endif
}
