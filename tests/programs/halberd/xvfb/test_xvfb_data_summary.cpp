// The side bar's data summary on a real X server: a click on one of the
// player's battalions, at the screen point its map location and the logged
// fresh view give, brings up the unit pane, headed by the unit's name, in the
// side bar's lower half; a double click on it takes the side bar to the
// summary pane's order of battle. The screenshots are
// test-output/xvfb-data-summary-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#include "support/PlayersMapLog.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rect;

// The unit pane's header in the screen: the side bar's frame is 3 pixels, the
// data summary stands at (4, 287) inside it and the header is 38 high.
constexpr Rect kPaneHeader{3 + 4, 3 + 287, 3 + 4 + 224, 3 + 287 + 38};
// The whole data summary, down to the side bar's foot.
constexpr Rect kDataSummary{3 + 4, 3 + 287, 3 + 4 + 224, 768 - 10};

int SummaryDifferences(const Image& a, const Image& b, const Rect& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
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

std::string ReadSummaryLog(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace
#endif

TEST(HalberdXvfbDataSummary, AClickOnABattalionShowsItsPaneAndADoubleClickTheOrderOfBattle)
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
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1;log=run.log"}));

    // The battalion's screen point from its map location, the view's zoom and
    // its map origin, as the run logs them.
    const fs::path log = program / "run.log";
    testsupport::PlayersMapLog map;
    for (int i = 0; i < 240 && !map.Read(ReadSummaryLog(log)); ++i)
        player.Pause(250);
    ASSERT_GE(map.zoom, 0) << "the log gives the map view\n" << ReadSummaryLog(log);
    const testsupport::PlayersMapLog::Battalion* battalion = map.WithRoomAhead(0, 30);
    ASSERT_NE(battalion, nullptr) << "a battalion in the view\n" << ReadSummaryLog(log);
    const int ux = map.OnScreen(battalion->x, battalion->y).x, uy = map.OnScreen(battalion->x, battalion->y).y;
    const auto unitShows = [&](const Image& s) {
        for (int py = uy - 16; py <= uy + 16; ++py)
            for (int px = ux - 16; px <= ux + 16; ++px)
                if (xvfbtest::Rgb(s, px, py) == xvfbtest::kAlliedUnitStrip)
                    return true;
        return false;
    };
    if (!player.WaitFor(unitShows, 60)) {
        SaveSummaryShot(player.Shot(), "no-units");
        FAIL() << battalion->name << " shows at " << ux << "," << uy;
    }
    player.Pause(1500);
    player.Move(700, 700);
    player.Pause(300);
    const Image before = player.Shot();
    SaveSummaryShot(before, "before");

    player.Click(ux, uy);
    player.Move(700, 700);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return SummaryDifferences(before, s, kPaneHeader) > 200; }, 10))
        << "the unit pane's header shows";
    player.Pause(300);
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

    // A double click on the unit whose pane is shown: the summary pane takes
    // its place, its title on the stone without the name field's edge, and no
    // condition bars below.
    player.DoubleClick(ux, uy);
    player.Move(700, 700);
    const auto summaryShows = [&](const Image& s) {
        return xvfbtest::Rgb(s, kPaneHeader.left, kPaneHeader.top) ==
                   xvfbtest::Rgb(before, kPaneHeader.left, kPaneHeader.top) &&
               !BarColourBetween(s, 100, kPaneHeader.bottom + 20, kPaneHeader.bottom + 40, false);
    };
    if (!player.WaitFor(summaryShows, 10)) {
        SaveSummaryShot(player.Shot(), "no-summary");
        FAIL() << "the double click brings up the summary pane";
    }
    player.Pause(500);
    const Image summary = player.Shot();
    SaveSummaryShot(summary, "order-of-battle");
    EXPECT_GT(SummaryDifferences(unitPane, summary, kDataSummary), 2000) << "another pane";
    EXPECT_GT(SummaryDifferences(before, summary, kDataSummary), 500) << "not the opening's objectives";
    // The order of battle's tree, with the battalion's row lit in black.
    const auto litRow = [](const Image& s) {
        for (int y = kPaneHeader.bottom + 40; y < kDataSummary.bottom - 40; ++y) {
            int black = 0;
            for (int xx = kDataSummary.left + 80; xx < kDataSummary.right - 20; ++xx)
                black += xvfbtest::Rgb(s, xx, y) == 0 ? 1 : 0;
            if (black >= 60)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(litRow(summary)) << "the battalion's row lit in the tree";
    EXPECT_FALSE(litRow(unitPane));

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
