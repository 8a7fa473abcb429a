// The summary pane's order-of-battle tab on a real X server: the O key opens
// it with the allied tree, and a click on a unit's row lights the row,
// selects the unit on the map and brings it from outside the zoomed view to
// its centre; the last tab caption opens the messages. The
// screenshots are
// test-output/xvfb-summary-tree-*.png.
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

// The summary pane's tab pages in the screen, below the side bar's frame,
// the pane's place at (4, 287) and its header and tab row.
constexpr Rect kTreePage{3 + 4, 3 + 287 + 60, 3 + 4 + 224, 740};
constexpr Rect kMapView{240, 0, 1024, 738};
// An on-map unit's name in the tree.
constexpr std::uint32_t kOnMapUnitInk = 0xFFFFE0;

int TreeDifferences(const Image& a, const Image& b, const Rect& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

// The row of the first on-map unit's name in the page, or -1.
int FirstUnitRow(const Image& shot)
{
    for (int y = kTreePage.top; y < kTreePage.top + 60; ++y)
        for (int x = kTreePage.left + 30; x < kTreePage.right - 20; ++x)
            if (xvfbtest::Rgb(shot, x, y) == kOnMapUnitInk)
                return y;
    return -1;
}

void SaveTreeShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-summary-tree-" + name + ".png"));
}

bool AlliedUnitShows(const Image& shot)
{
    for (int y = 40; y < 700; ++y)
        for (int x = 280; x < 980; ++x)
            if (xvfbtest::Rgb(shot, x, y) == xvfbtest::kAlliedUnitStrip)
                return true;
    return false;
}

} // namespace
#endif

TEST(HalberdXvfbSummaryTree, TheOKeyOpensTheTreeAndAClickOnARowSelectsItsUnit)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    const xvfbtest::GameProgramFolder folder("xvfb-summary-tree-program");
    const fs::path& program = folder.path;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program, (program / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1"}));
    ASSERT_TRUE(player.WaitFor(AlliedUnitShows, 60)) << "the map shows the allied units";
    player.Pause(1500);
    // Zoomed in twice by the side bar's "+", so that not every unit stands in the view.
    for (int step = 0; step < 2; ++step) {
        player.Click(124, 145);
        player.Pause(700);
    }
    // A click on an empty place of the map gives it the keyboard.
    player.Click(900, 160);
    player.Move(700, 680);
    player.Pause(500);
    const Image before = player.Shot();
    SaveTreeShot(before, "before");

    player.Key(XK_o, true);
    player.Key(XK_o, false);
    int row = -1;
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return (row = FirstUnitRow(s)) >= 0; }, 10))
        << "the tree shows an on-map unit";
    const Image tree = player.Shot();
    SaveTreeShot(tree, "ob-tab");
    ASSERT_GE(row, 0);
    EXPECT_GT(TreeDifferences(before, tree, kTreePage), 500) << "the page changed to the tree";

    // The side's top unit comes selected; its box opens the level below, and
    // a click on the next row lights that row and selects its unit, which the
    // map marks.
    player.Click(kTreePage.left + 12, row);
    player.Move(700, 680);
    const auto unitInk = [](const Image& s, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = kTreePage.left + 40; x < kTreePage.right - 20; ++x)
                if (xvfbtest::Rgb(s, x, y) == kOnMapUnitInk)
                    return true;
        return false;
    };
    const int next = row + 21;
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return unitInk(s, next - 6, next + 6); }, 10))
        << "the level below opens";
    player.Pause(500);
    const Image open = player.Shot();
    SaveTreeShot(open, "opened");
    player.Click(kTreePage.left + 90, next);
    player.Move(700, 680);
    const Rect nextRow{kTreePage.left + 30, next - 6, kTreePage.right - 20, next + 6};
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return TreeDifferences(open, s, nextRow) > 100; }, 10))
        << "the row is lit";
    player.Pause(1000);
    const Image picked = player.Shot();
    SaveTreeShot(picked, "picked");
    EXPECT_GT(TreeDifferences(open, picked, kMapView), 0) << "the map shows the selection";
    // The unit stood outside the zoomed view, which now centres on it: the
    // selection's yellow corners stand on the view's middle column (the
    // division stands near the map's southern edge, where the scroll stops,
    // so not on its middle row).
    EXPECT_GT(TreeDifferences(open, picked, kMapView), (kMapView.right - kMapView.left) * 100) << "the map scrolled";
    const auto selectionNear = [](const Image& s, int left, int right) {
        for (int y = kMapView.top; y < kMapView.bottom; ++y)
            for (int xx = left; xx <= right; ++xx)
                if (xvfbtest::Rgb(s, xx, y) == 0xFFFF00)
                    return true;
        return false;
    };
    const int cx = (kMapView.left + kMapView.right) / 2;
    EXPECT_TRUE(selectionNear(picked, cx - 30, cx + 30)) << "the picked unit's frame on the view's middle column";
    EXPECT_FALSE(selectionNear(picked, kMapView.left, cx - 60) || selectionNear(picked, cx + 60, kMapView.right - 1))
        << "and nowhere else";
    EXPECT_GT(TreeDifferences(open, picked, {kTreePage.left + 30, row - 6, kTreePage.right - 20, row + 6}), 100)
        << "the first row is no longer lit";
    EXPECT_GE(FirstUnitRow(picked), 0) << "the tree stays in the side bar";

    // The last caption of the tab row opens the message page, whose three
    // toggles stand below its list.
    player.Click(kTreePage.right - 18, kTreePage.top - 10);
    player.Move(700, 680);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return TreeDifferences(picked, s, kTreePage) > 500; }, 10))
        << "the page changed to the messages";
    player.Pause(500);
    const Image messages = player.Shot();
    SaveTreeShot(messages, "msg-tab");
    EXPECT_LT(FirstUnitRow(messages), 0) << "the tree is gone";

    player.Stop();
    XCloseDisplay(x);
#endif
}
