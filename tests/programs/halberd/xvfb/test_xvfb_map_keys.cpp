// The map's keys in the demo on a real X server of 1024 x 768, in a test run
// that a player drives, through XTest: Space runs and pauses the game (the lit
// speed button moves and the clock runs only meanwhile), comma and full stop
// step the speed, and Alt with a click zooms in about the clicked point. The
// screenshots are test-output/xvfb-map-keys-*.png.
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
using platform::Rect;

// The side bar's clock and its four speed buttons (pause, 1, 2, and 3 also
// lit for 4), from the layout of the game window.
constexpr Rect kClockText{148, 119, 210, 133};
constexpr int kSpeedButtonX[4] = {145, 161, 177, 193};
constexpr int kSpeedButtonY = 147;


int KeysDifferences(const Image& a, const Image& b, const Rect& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

// The lit button is the yellow one: the most red and green over blue; -1
// while none is yellow.
int LitSpeedButton(const Image& shot)
{
    int lit = -1;
    long best = 0;
    for (int i = 0; i < 4; ++i) {
        long yellow = 0;
        for (int y = kSpeedButtonY - 5; y <= kSpeedButtonY + 5; ++y)
            for (int x = kSpeedButtonX[i] - 5; x <= kSpeedButtonX[i] + 5; ++x) {
                const std::uint32_t c = xvfbtest::Rgb(shot, x, y);
                yellow += long((c >> 16) & 0xFF) + long((c >> 8) & 0xFF) - 2 * long(c & 0xFF);
            }
        if (lit < 0 || yellow > best) {
            lit = i;
            best = yellow;
        }
    }
    return best > 8000 ? lit : -1;
}

// How many pixels of the square round a point have the dark green of woods.
int WoodsPixelsNear(const Image& shot, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= xvfbtest::kGameScreenWidth || y >= xvfbtest::kGameScreenHeight)
                continue;
            const std::uint32_t c = xvfbtest::Rgb(shot, x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            n += g > r + 25 && g > b + 25 && g < 140 ? 1 : 0;
        }
    return n;
}

void SaveKeysShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-map-keys-" + name + ".png"));
}

class KeysProgram : public xvfbtest::GameProgramFolder {
public:
    KeysProgram() : GameProgramFolder("xvfb-map-keys-program") {}
};

} // namespace
#endif

TEST(HalberdXvfbMapKeys, SpaceCommaAndFullStopSetTheSpeedAndAltWithAClickZoomsIn)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    KeysProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1"}));

    // The whole map at zoom 6 in the middle of the map view, the game paused.
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return LitSpeedButton(s) == 0; }, 60))
        << "the game window shows, paused";
    player.Pause(3000);
    // A click on an empty place of the map gives it the keyboard.
    player.Click(900, 160);
    player.Move(700, 680);
    const Image paused = player.Shot();
    SaveKeysShot(paused, "paused");
    ASSERT_EQ(LitSpeedButton(paused), 0);

    // Space: the game runs at speed 2 and its clock moves on.
    player.Key(XK_space, true);
    player.Key(XK_space, false);
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return LitSpeedButton(s) == 2; }, 20)) << "speed 2 is lit";
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return KeysDifferences(paused, s, kClockText) > 0; }, 30))
        << "the clock runs";
    SaveKeysShot(player.Shot(), "running");
    // Space again: paused, and the clock stands.
    player.Key(XK_space, true);
    player.Key(XK_space, false);
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return LitSpeedButton(s) == 0; }, 20)) << "pause is lit";
    player.Pause(1500);
    const Image stopped = player.Shot();
    player.Pause(3000);
    EXPECT_EQ(KeysDifferences(stopped, player.Shot(), kClockText), 0) << "the clock stands while paused";

    // Full stop twice and comma once: 1, 2, back to 1; then comma to pause.
    const int expected[] = {1, 2, 1, 0};
    const KeySym keys[] = {XK_period, XK_period, XK_comma, XK_comma};
    for (int i = 0; i < 4; ++i) {
        player.Key(keys[i], true);
        player.Key(keys[i], false);
        EXPECT_TRUE(player.WaitFor([&](const Image& s) { return LitSpeedButton(s) == expected[i]; }, 20))
            << "step " << i << " lights " << expected[i];
    }
    player.Pause(1500);
    const Image before = player.Shot();
    SaveKeysShot(before, "before-zoom");

    // Alt and a click at (700, 300): the map point under the cursor stays and
    // every other one doubles its distance from it, so that the eastern woods
    // at about (833, 312) come to about (966, 324), where the map did not reach.
    ASSERT_LT(WoodsPixelsNear(before, 966, 324, 6), 5) << "beyond the map's edge before";
    ASSERT_GT(WoodsPixelsNear(before, 833, 312, 12), 40) << "the woods before";
    player.Move(700, 300);
    player.Key(XK_Alt_L, true);
    player.Click(700, 300);
    player.Key(XK_Alt_L, false);
    player.Move(700, 680);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return WoodsPixelsNear(s, 966, 324, 12) > 40; }, 20))
        << "the woods twice as far from the click";
    player.Pause(1000);
    const Image zoomed = player.Shot();
    SaveKeysShot(zoomed, "zoomed");
    EXPECT_LT(WoodsPixelsNear(zoomed, 833, 312, 6), 10) << "no longer at their old place";
    EXPECT_EQ(LitSpeedButton(zoomed), 0) << "still paused";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
