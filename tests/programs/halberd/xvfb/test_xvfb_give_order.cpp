// A player's order on a real X server of 1024 x 768, in a test run that the
// player drives: a click selects one of his units, M takes the Move order, a
// click north of the river lays it there, and at the fastest speed the unit
// marches toward it. The screenshots are test-output/xvfb-give-order-*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/image.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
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

TEST(HalberdXvfbGiveOrder, AClickTheMoveKeyAndAClickAcrossTheRiverSendTheUnitThere)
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
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=60;human=1;seed=3;log=run.log"}));

    // The view opens on the player's units, south of the river; the one
    // taken is the first allied strip from the top near the western bridge
    // (about 505, 380 on the fresh view), so that its road north is short.
    int ux = -1, uy = -1;
    const auto findUnit = [&](const Image& s) {
        ux = uy = -1;
        for (int y = 385; y < 440 && ux < 0; ++y)
            for (int x = 460; x < 540 && ux < 0; ++x)
                if (xvfbtest::Rgb(s, x, y) == xvfbtest::kAlliedUnitStrip) {
                    ux = x;
                    uy = y;
                }
        return ux >= 0;
    };
    if (!player.WaitFor(findUnit, 60)) {
        SaveOrderShot(player.Shot(), "no-units");
        FAIL() << "the player's units show";
    }
    player.Pause(3000);
    player.Move(700, 700);
    player.Pause(500);
    const Image before = player.Shot();
    ASSERT_TRUE(findUnit(before));
    SaveOrderShot(before, "before");

    player.Click(ux, uy);
    player.Move(700, 700);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return OrderCornerPixelsNear(s, ux, uy, 24) >= 8; }, 20))
        << "the unit at " << ux << "," << uy << " is selected";

    // M, then a click on the ground just north of the bridge.
    const int tx = 505, ty = 352;
    player.Move(tx, ty);
    player.Key(XK_m, true);
    player.Key(XK_m, false);
    player.Click(tx, ty);
    player.Move(700, 700);
    const fs::path log = program.path / "run.log";
    bool sent = false;
    for (int i = 0; i < 80 && !sent; ++i) {
        player.Pause(250);
        sent = ReadOrderLog(log).find("Plan sent with ") != std::string::npos;
    }
    EXPECT_TRUE(sent) << "the plan goes out once the order is laid";
    const Image ordered = player.Shot();
    SaveOrderShot(ordered, "ordered");
    EXPECT_GE(OrderChangedPixelsNear(before, ordered, tx, ty, 8), 20) << "the order's marker at the clicked point";

    // The fastest speed until the run's thirty minutes are over.
    for (int i = 0; i < 4; ++i) {
        player.Key(XK_period, true);
        player.Key(XK_period, false);
    }
    player.Pause(3000);
    SaveOrderShot(player.Shot(), "marching");
    bool ended = false;
    for (int i = 0; i < 240 * 4 && !ended; ++i) {
        player.Pause(250);
        ended = !player.Running();
    }
    EXPECT_TRUE(ended) << "the run ends by itself";

    const std::string text = ReadOrderLog(log);
    std::smatch order;
    ASSERT_TRUE(std::regex_search(text, order, std::regex("Order for (.+) at (-?\\d+),(-?\\d+) to (-?\\d+),(-?\\d+)\n")))
        << text;
    // The unit's name may hold any sign, so it is found as it stands.
    const std::string needle = "Ordered unit " + std::string(order[1]) + " at ";
    const std::size_t at = text.find(needle);
    ASSERT_NE(at, std::string::npos) << text;
    int ex = 0, ey = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at + needle.size(), "%d,%d", &ex, &ey), 2);
    const auto distance = [](double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); };
    const double wx = std::stod(order[4]), wy = std::stod(order[5]);
    const double startGap = distance(std::stod(order[2]), std::stod(order[3]), wx, wy);
    const double endGap = distance(ex, ey, wx, wy);
    EXPECT_LT(endGap, startGap) << order[1] << " marched toward its way-point\n" << text;
    XCloseDisplay(x);
#endif
}
