// The demo played on a real X server of 1024 x 768, in a test run that the
// player drives: a click on one of his battalions, at its map location as the
// run's log gives it and the fresh view places it, selects it and shows its
// pane, M takes the Move order, a click 2 km ahead lays it there and shows the
// task edit pane, a click on its "Fastest" sends it at the top rate, Shift with a click
// on the fourth speed button runs the clock at the fastest speed, the unit
// marches toward its way-point, and after a game hour Menu and "Quit Halberd"
// end the program with exit code 0. The screenshots are
// test-output/xvfb-give-order-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/image.h"
#include "platform/resources.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#include "support/PlayersMapLog.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr std::uint32_t kOrderCorner = 0xFFFF00;


int OrderCornerPixelsNear(const Image& shot, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            n += xvfbtest::Rgb(shot, x, y) == kOrderCorner ? 1 : 0;
    return n;
}

// Pixels of the square round a point that differ between two screenshots.
int OrderChangedPixelsNear(const Image& a, const Image& b, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

void SaveOrderShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(
        platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-give-order-" + name + ".png"));
}

std::string ReadOrderLog(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OrderProgram : public xvfbtest::GameProgramFolder {
public:
    OrderProgram() : GameProgramFolder("xvfb-give-order-program") {}
};

} // namespace
#endif

TEST(HalberdXvfbGiveOrder, AClickOnABattalionTheMoveKeyAndAClickAheadSendItThereAndMenuQuitsTheGame)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    OrderProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=3;log=run.log"}));

    // The view opens on the player's units, south of the river. The log gives
    // the fresh view and the player's battalions: the one taken is the first
    // with 2 km of the view north of it, its screen point from its map
    // location by the view's rule.
    const fs::path log = program.path / "run.log";
    testsupport::PlayersMapLog map;
    for (int i = 0; i < 240 && !map.Read(ReadOrderLog(log)); ++i)
        player.Pause(250);
    ASSERT_GE(map.zoom, 0) << "the log gives the map view\n" << ReadOrderLog(log);
    const testsupport::PlayersMapLog::Battalion* battalion = map.WithRoomAhead(2000, 20);
    ASSERT_NE(battalion, nullptr) << "a battalion with room ahead\n" << ReadOrderLog(log);
    const int ux = map.OnScreen(battalion->x, battalion->y).x, uy = map.OnScreen(battalion->x, battalion->y).y;
    // Its symbol's strip shows round that point once the map is drawn.
    const auto unitShows = [&](const Image& s) {
        for (int py = uy - 16; py <= uy + 16; ++py)
            for (int px = ux - 16; px <= ux + 16; ++px)
                if (xvfbtest::Rgb(s, px, py) == xvfbtest::kAlliedUnitStrip)
                    return true;
        return false;
    };
    if (!player.WaitFor(unitShows, 60)) {
        SaveOrderShot(player.Shot(), "no-units");
        FAIL() << battalion->name << " shows at " << ux << "," << uy;
    }
    player.Pause(3000);
    player.Move(700, 700);
    player.Pause(500);
    const Image before = player.Shot();
    SaveOrderShot(before, "before");
    EXPECT_EQ(ReadOrderLog(log).find("Plan sent with "), std::string::npos) << "the game waits for the player";

    // The unit pane's header in the side bar: the side bar's frame is 3
    // pixels, the data summary stands at (4, 287) inside it.
    const platform::Rect header{3 + 4, 3 + 287, 3 + 4 + 224, 3 + 287 + 38};
    player.Click(ux, uy);
    player.Move(700, 700);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return OrderCornerPixelsNear(s, ux, uy, 24) >= 8; }, 20))
        << "the unit at " << ux << "," << uy << " is selected";
    EXPECT_TRUE(player.WaitFor(
        [&](const Image& s) {
            return OrderChangedPixelsNear(before, s, (header.left + header.right) / 2, (header.top + header.bottom) / 2,
                                          18) > 200;
        },
        10))
        << "the unit pane shows";
    const Image selected = player.Shot();
    SaveOrderShot(selected, "selected");
    EXPECT_NE(xvfbtest::Rgb(selected, header.left, header.top), xvfbtest::Rgb(before, header.left, header.top))
        << "the name field's sunken edge";

    // M, then a click 2 km north of it.
    const int tx = map.OnScreen(battalion->x, battalion->y - 2000).x;
    const int ty = map.OnScreen(battalion->x, battalion->y - 2000).y;
    player.Move(tx, ty);
    player.Key(XK_m, true);
    player.Key(XK_m, false);
    player.Click(tx, ty);
    player.Move(700, 700);
    bool sent = false;
    for (int i = 0; i < 80 && !sent; ++i) {
        player.Pause(250);
        sent = ReadOrderLog(log).find("Plan sent with ") != std::string::npos;
    }
    EXPECT_TRUE(sent) << "the plan goes out once the order is laid";
    const Image ordered = player.Shot();
    SaveOrderShot(ordered, "ordered");
    EXPECT_GE(OrderChangedPixelsNear(before, ordered, tx, ty, 8), 20) << "the order's marker at the clicked point";

    // The new way-point is selected and the task edit pane takes the unit
    // pane's place: its "Fastest" button (the template's 34, 77 to 89, 86 in
    // dialog units of 8 points, whose base units are fixed) shows where the
    // unit pane was, and a click on it lights it.
    const platform::Rect fastestBox = platform::DialogUnitsToPixels({34, 77, 89, 86}, 8);
    const int fx = 3 + 4 + (fastestBox.left + fastestBox.right) / 2;
    const int fy = 3 + 287 + (fastestBox.top + fastestBox.bottom) / 2;
    const int halfHeight = (fastestBox.bottom - fastestBox.top) / 2 - 1;
    const auto buttonChanged = [&](const Image& a, const Image& b) {
        int n = 0;
        for (int y = fy - halfHeight; y <= fy + halfHeight; ++y)
            for (int x = fx - 30; x <= fx + 30; ++x)
                n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GE(buttonChanged(selected, ordered), 60) << "the task edit pane shows in the unit pane's place";
    const auto countSent = [&]() {
        const std::string text = ReadOrderLog(log);
        int n = 0;
        for (std::size_t at = text.find("Plan sent with "); at != std::string::npos;
             at = text.find("Plan sent with ", at + 1))
            ++n;
        return n;
    };
    const int sentBefore = countSent();
    player.Click(fx, fy);
    player.Move(700, 700);
    bool resent = false;
    for (int i = 0; i < 80 && !resent; ++i) {
        player.Pause(250);
        resent = countSent() > sentBefore;
    }
    EXPECT_TRUE(resent) << "the plan goes out again with the edited order";
    const Image fastest = player.Shot();
    SaveOrderShot(fastest, "fastest");
    EXPECT_GE(buttonChanged(ordered, fastest), 20) << "\"Fastest\" is lit";

    // Shift and a click on the fourth speed button (the side bar's speed
    // buttons from (136, 136), the fourth 18 wide from 46): the fastest speed.
    const int sx = 3 + 136 + 46 + 9, sy = 3 + 136 + 9;
    player.Move(sx, sy);
    player.Key(XK_Shift_L, true);
    player.Click(sx, sy);
    player.Key(XK_Shift_L, false);
    player.Move(700, 700);
    // The log's line of the first game hour.
    bool hour = false;
    for (int i = 0; i < 240 * 4 && !hour; ++i) {
        player.Pause(250);
        hour = ReadOrderLog(log).find("D1, 07:00  ") != std::string::npos;
    }
    ASSERT_TRUE(hour) << "a game hour passes\n" << ReadOrderLog(log);
    const Image marching = player.Shot();
    SaveOrderShot(marching, "marching");
    // The yellow of the selected symbol and the marker from below the unit up
    // past the way-point, which at the fastest rate it reaches: their middle
    // moves with the symbol.
    const auto frameMiddle = [&](const Image& shot) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = ty - 20; y <= uy + 30; ++y)
            for (int x = ux - 40; x <= ux + 40; ++x)
                if (xvfbtest::Rgb(shot, x, y) == kOrderCorner) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        return n > 0 ? std::make_pair(sx / n, sy / n) : std::make_pair(-1000.0, -1000.0);
    };
    const auto [fx0, fy0] = frameMiddle(ordered);
    const auto [fx1, fy1] = frameMiddle(marching);
    EXPECT_GT(fx0, 0) << "the frame before the march";
    EXPECT_GT(fx1, 0) << "the frame after the march";
    EXPECT_GE(std::hypot(fx1 - fx0, fy1 - fy0), 5.0)
        << "the symbol has left its starting place: " << fx0 << "," << fy0 << " to " << fx1 << "," << fy1;

    // Menu, then "Quit Halberd": the question's box is found as the rows and
    // columns it changes wholly (the marching units change only a few pixels
    // of each), its last button 35 pixels above its bottom edge.
    player.Click(xvfbtest::kGameScreenWidth - 190 + 3 + 31, xvfbtest::kGameScreenHeight - 30 + 3 + 12);
    platform::Rect box{xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight, 0, 0};
    const auto findBox = [&](const Image& s) {
        box = {xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight, 0, 0};
        for (int y = 0; y < xvfbtest::kGameScreenHeight - 40; ++y) {
            int n = 0;
            for (int xx = 240; xx < xvfbtest::kGameScreenWidth; ++xx)
                n += xvfbtest::Rgb(s, xx, y) != xvfbtest::Rgb(marching, xx, y) ? 1 : 0;
            if (n > 120) {
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        for (int xx = 240; xx < xvfbtest::kGameScreenWidth; ++xx) {
            int n = 0;
            for (int y = 0; y < xvfbtest::kGameScreenHeight - 40; ++y)
                n += xvfbtest::Rgb(s, xx, y) != xvfbtest::Rgb(marching, xx, y) ? 1 : 0;
            if (n > 150) {
                box.left = std::min(box.left, xx);
                box.right = std::max(box.right, xx + 1);
            }
        }
        return box.bottom - box.top > 150 && box.right - box.left > 120;
    };
    ASSERT_TRUE(player.WaitFor(findBox, 20)) << "the game menu opens";
    player.Pause(500);
    const Image menu = player.Shot();
    SaveOrderShot(menu, "menu");
    ASSERT_TRUE(findBox(menu));
    player.Click((box.left + box.right) / 2, box.bottom - 35);
    int code = -2;
    bool ended = false;
    for (int i = 0; i < 120 && !ended; ++i) {
        player.Pause(250);
        ended = player.Ended(code);
    }
    if (!ended)
        SaveOrderShot(player.Shot(), "not-quit");
    ASSERT_TRUE(ended) << "Quit Halberd ends the program (the box " << box.left << "," << box.top << " to "
                       << box.right << "," << box.bottom << ")";
    EXPECT_EQ(code, 0);

    const std::string text = ReadOrderLog(log);
    // The last order sent is the edited one.
    const std::regex orderLine("Order for (.+) at (-?\\d+),(-?\\d+) to (-?\\d+),(-?\\d+) move rate (\\d+)\n");
    std::smatch order, first;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), orderLine); it != std::sregex_iterator(); ++it) {
        if (first.empty())
            first = *it;
        order = *it;
    }
    ASSERT_FALSE(order.empty()) << text;
    EXPECT_EQ(order[1], battalion->name) << "the order is the clicked battalion's";
    EXPECT_EQ(order[6], "0") << "the order's move rate is Max\n" << text;
    EXPECT_NE(text.find("Plan sent with 1 orders"), std::string::npos) << text;
    EXPECT_NE(text.find("Test run passed"), std::string::npos) << text;
    // The unit's name may hold any sign, so it is found as it stands.
    const std::string needle = "Ordered unit " + std::string(order[1]) + " at ";
    const std::size_t at = text.find(needle);
    ASSERT_NE(at, std::string::npos) << text;
    int ex = 0, ey = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at + needle.size(), "%d,%d", &ex, &ey), 2);
    const auto distance = [](double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); };
    const double wx = std::stod(order[4]), wy = std::stod(order[5]);
    const double startGap = distance(std::stod(first[2]), std::stod(first[3]), wx, wy);
    const double endGap = distance(ex, ey, wx, wy);
    EXPECT_LT(endGap, startGap) << order[1] << " marched toward its way-point\n" << text;
    XCloseDisplay(x);
#endif
}
