// A click on one of the player's units in the demo, on a real X server of
// 1024 x 768 in a test run that a player drives: the unit is selected and
// drawn with yellow corners round its symbol. The screenshots are
// test-output/xvfb-select-unit-before.png and -selected.png.
#include <gtest/gtest.h>

#include <filesystem>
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

// The map view lies right of the side bar, above the tool bars.
constexpr int kSelectViewLeft = 238;
constexpr int kSelectViewBottom = 768 - 30;
// The allied command's strip on its units' symbols, and the selection's corners.
constexpr std::uint32_t kSelectCorner = 0xFFFF00;


int SelectCornerPixelsNear(const Image& shot, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (x >= 0 && y >= 0 && x < xvfbtest::kGameScreenWidth && y < xvfbtest::kGameScreenHeight)
                n += xvfbtest::Rgb(shot, x, y) == kSelectCorner ? 1 : 0;
    return n;
}

void SaveSelectShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(
        platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-select-unit-" + name + ".png"));
}

class SelectProgram : public xvfbtest::GameProgramFolder {
public:
    SelectProgram() : GameProgramFolder("xvfb-select-unit-program") {}
};

} // namespace
#endif

TEST(HalberdXvfbSelectUnit, AClickOnAUnitSelectsItAndFramesItsSymbolInYellow)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    SelectProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=30;human=1;seed=1"}));

    // The view opens on the player's units: the first allied strip from the top.
    int ux = -1, uy = -1;
    const auto findUnit = [&](const Image& s) {
        for (int y = 40; y < kSelectViewBottom - 20 && ux < 0; ++y)
            for (int x = kSelectViewLeft + 20; x < xvfbtest::kGameScreenWidth - 20 && ux < 0; ++x)
                if (xvfbtest::Rgb(s, x, y) == xvfbtest::kAlliedUnitStrip) {
                    ux = x;
                    uy = y;
                }
        return ux >= 0;
    };
    ASSERT_TRUE(player.WaitFor(findUnit, 60)) << "the player's units show";
    player.Pause(3000);
    ux = uy = -1;
    Image before = player.Shot();
    ASSERT_TRUE(findUnit(before));
    player.Move(700, 700);
    player.Pause(500);
    before = player.Shot();
    SaveSelectShot(before, "before");
    ASSERT_LT(SelectCornerPixelsNear(before, ux, uy, 24), 4) << "no corners before the click";

    // A click, then the single-click delay: the unit is selected.
    player.Click(ux, uy);
    player.Move(700, 700);
    const bool framed = player.WaitFor([&](const Image& s) { return SelectCornerPixelsNear(s, ux, uy, 24) >= 8; }, 20);
    const Image selected = player.Shot();
    SaveSelectShot(selected, "selected");
    EXPECT_TRUE(framed) << "yellow corners round the clicked symbol at " << ux << "," << uy;

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
