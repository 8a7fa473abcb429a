// A unit's data window on a real X server: a double click on one of the
// player's units on the map (of either side, as the run gives it) opens its
// Unit Data window over the map, centred, framed and captioned; real clicks
// on its page selector step through the four pages and OK closes it. The
// screenshots are test-output/xvfb-unit-data-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/dc.h"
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

constexpr int kUnitDataViewLeft = 238;
constexpr int kUnitDataViewBottom = 768 - 30;
// The strips of the two sides' symbols; the player's units are the ones the map shows.
constexpr std::uint32_t kUnitDataAxisStrip = 0xC0C0C0;
// An enemy unit as the player sees it: its body, the edge above its strip.
constexpr std::uint32_t kUnitDataEnemyBody = 0x8C96AA;
constexpr std::uint32_t kUnitDataEnemyEdge = 0x646E82;
// The window's template is in 7-point dialog units.
constexpr int kUnitDataPointSize = 7;


void SaveUnitDataShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(
        platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-unit-data-" + name + ".png"));
}

int UnitDataDifferences(const Image& a, const Image& b, const Rect& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

// A framed window's box, found by its caption bar (the longest run of the
// caption's colour, 300 pixels or more) and the face down its left edge; empty
// when none shows.
Rect FramedBox(const Image& shot)
{
    const platform::Color caption = platform::GetSysColor(platform::COLOR_ACTIVECAPTION);
    const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
    for (int y = 0; y < kUnitDataViewBottom; ++y) {
        int runStart = -1, bestStart = -1, bestLength = 0;
        for (int x = kUnitDataViewLeft; x <= xvfbtest::kGameScreenWidth; ++x) {
            const bool in = x < xvfbtest::kGameScreenWidth && shot.GetColor(x, y) == caption;
            if (in && runStart < 0)
                runStart = x;
            if (!in && runStart >= 0) {
                if (x - runStart > bestLength) {
                    bestLength = x - runStart;
                    bestStart = runStart;
                }
                runStart = -1;
            }
        }
        if (bestLength < 300)
            continue;
        const int left = bestStart - platform::kFrameBorder;
        int bottom = y + platform::kCaptionHeight;
        while (bottom < xvfbtest::kGameScreenHeight && shot.GetColor(left + 2, bottom) == face)
            ++bottom;
        return {left, y - platform::kFrameBorder, bestStart + bestLength + platform::kFrameBorder, bottom + 2};
    }
    return {};
}

} // namespace
#endif

TEST(HalberdXvfbUnitData, ADoubleClickOnAUnitOpensItsDataWindowOverTheMap)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    const xvfbtest::GameProgramFolder folder("xvfb-unit-data-program");
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(folder.path, (folder.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1"}));

    int ux = -1, uy = -1;
    const auto findUnit = [&](const Image& s) {
        ux = uy = -1;
        for (int y = 40; y < kUnitDataViewBottom - 20 && ux < 0; ++y)
            for (int xx = kUnitDataViewLeft + 20; xx < xvfbtest::kGameScreenWidth - 20 && ux < 0; ++xx)
                if (const std::uint32_t c = xvfbtest::Rgb(s, xx, y);
                    (c == xvfbtest::kAlliedUnitStrip || c == kUnitDataAxisStrip) && xvfbtest::Rgb(s, xx + 6, y) == c) {
                    ux = xx + 3;
                    uy = y + 2;
                }
        return ux >= 0;
    };
    if (!player.WaitFor(findUnit, 60)) {
        SaveUnitDataShot(player.Shot(), "no-units");
        FAIL() << "the player's units show";
    }
    player.Pause(3000);
    player.Move(700, 700);
    player.Pause(500);
    const Image before = player.Shot();
    ASSERT_TRUE(findUnit(before));
    SaveUnitDataShot(before, "map");

    player.DoubleClick(ux, uy);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    if (!player.WaitFor([&](const Image& s) { return !FramedBox(s).IsEmpty(); }, 20)) {
        SaveUnitDataShot(player.Shot(), "not-opened");
        FAIL() << "the window opens over the map, captioned, at " << ux << "," << uy;
    }
    player.Pause(800);
    const Image page = player.Shot();
    SaveUnitDataShot(page, "summary");
    const Rect window = FramedBox(page);
    const Rect sheet = platform::DialogUnitsToPixels({0, 0, 300, 194}, kUnitDataPointSize);
    // The window's box over the map: the sheet's client area in its frame and caption.
    const int border = platform::kFrameBorder;
    EXPECT_NEAR(window.Width(), sheet.Width() + 2 * border, 4) << "the window's box";
    EXPECT_NEAR(window.Height(), sheet.Height() + 2 * border + platform::kCaptionHeight, 4);
    EXPECT_NEAR((window.left + window.right) / 2, xvfbtest::kGameScreenWidth / 2, 8) << "centred over the main window";

    // The caption bar across the top, in the caption's colour, with the title on it.
    const Rect bar{window.left + border + 1, window.top + border + 1, window.right - border - 1,
                   window.top + border + platform::kCaptionHeight - 2};
    int barPixels = 0, titlePixels = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
        for (int xx = bar.left; xx < bar.right; ++xx) {
            barPixels += page.GetColor(xx, y) == platform::GetSysColor(platform::COLOR_ACTIVECAPTION) ? 1 : 0;
            titlePixels += page.GetColor(xx, y) == platform::GetSysColor(platform::COLOR_CAPTIONTEXT) ? 1 : 0;
        }
    EXPECT_GT(barPixels, bar.Width() * bar.Height() * 2 / 3) << "the caption bar";
    EXPECT_GT(titlePixels, 40) << "the title";
    // the frame's outer edge all round, where the map was
    for (const auto& [ex, ey] : {std::pair{window.left, window.top + window.Height() / 2},
                                 std::pair{window.right - 1, window.top + window.Height() / 2},
                                 std::pair{window.left + window.Width() / 2, window.bottom - 1}})
        EXPECT_NE(xvfbtest::Rgb(page, ex, ey), xvfbtest::Rgb(before, ex, ey)) << "the frame at " << ex << "," << ey;

    // The window shows the unit: its Summary page differs from the map it covers
    // all over the page area.
    const int clientLeft = window.left + border, clientTop = window.top + border + platform::kCaptionHeight;
    const Rect pageArea{window.left + 4, window.top + window.Height() / 4, window.right - 4, window.bottom - 4};
    EXPECT_GT(UnitDataDifferences(before, page, pageArea), pageArea.Width() * pageArea.Height() / 2);

    // The page selector: a click drops its list, whose highlighted row is the
    // page shown; a click on another row shows that page.
    const Rect selector =
        platform::DialogUnitsToPixels({1, 1, 81, 13}, kUnitDataPointSize).Offset(clientLeft, clientTop);
    const Rect listColumn{selector.left + 2, selector.bottom, selector.right - 2, selector.bottom + 120};
    const auto highlightRows = [&](const Image& s, int& first, int& last) {
        first = last = -1;
        for (int y = listColumn.top; y < listColumn.bottom; ++y)
            if (s.GetColor(listColumn.left + 2, y) == platform::GetSysColor(platform::COLOR_HIGHLIGHT)) {
                first = first < 0 ? y : first;
                last = y;
            }
        return first >= 0;
    };
    Image shown = page;
    const char* const pageNames[] = {"summary", "strength", "supply", "commander"};
    for (int target = 1; target < 4; ++target) {
        player.Click(selector.left + 10, (selector.top + selector.bottom) / 2);
        int first = -1, last = -1;
        if (!player.WaitFor([&](const Image& s) { return highlightRows(s, first, last); }, 10)) {
            SaveUnitDataShot(player.Shot(), std::string("no-list-") + pageNames[target]);
            FAIL() << "a click on the page selector drops its list";
        }
        if (target == 1)
            SaveUnitDataShot(player.Shot(), "selector-list");
        // the shown page's row is highlighted; the next page's row is under it
        const int rowHeight = last - first + 1;
        player.Click(selector.left + 20, first + rowHeight + rowHeight / 2);
        player.Move(xvfbtest::kGameScreenWidth - 10, 30);
        const Rect below{clientLeft + 4, selector.bottom + 130, window.right - 4, window.bottom - 4};
        if (!player.WaitFor([&](const Image& s) { return UnitDataDifferences(shown, s, below) > 200; }, 10)) {
            SaveUnitDataShot(player.Shot(), std::string("not-stepped-") + pageNames[target]);
            FAIL() << "the selector shows page " << pageNames[target];
        }
        player.Pause(300);
        shown = player.Shot();
        SaveUnitDataShot(shown, pageNames[target]);
    }

    // OK closes the viewer: the map shows again where the window was.
    const Rect navigation =
        platform::DialogUnitsToPixels({83, 1, 83 + 161, 13}, kUnitDataPointSize).Offset(clientLeft, clientTop);
    player.Click(navigation.left + 20 + 10, navigation.top + 8);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    if (!player.WaitFor([&](const Image& s) { return UnitDataDifferences(before, s, window) * 10 < window.Width() * window.Height(); },
                        10)) {
        SaveUnitDataShot(player.Shot(), "not-closed");
        FAIL() << "OK closes the window";
    }
    const Image closed = player.Shot();
    SaveUnitDataShot(closed, "closed");

    // An enemy unit (the grey-blue symbols with a white strip) opens the same
    // viewer on what is known of it, framed, which OK closes too.
    ux = uy = -1;
    for (int y = 40; y < kUnitDataViewBottom - 20 && ux < 0; ++y)
        for (int xx = kUnitDataViewLeft + 20; xx < xvfbtest::kGameScreenWidth - 20 && ux < 0; ++xx)
            if (xvfbtest::Rgb(closed, xx, y) == kUnitDataEnemyBody && xvfbtest::Rgb(closed, xx + 6, y) == kUnitDataEnemyBody &&
                xvfbtest::Rgb(closed, xx, y + 1) == kUnitDataEnemyEdge && xvfbtest::Rgb(closed, xx, y + 2) == 0xFFFFFF &&
                xvfbtest::Rgb(closed, xx + 6, y + 4) == 0xFFFFFF) {
                ux = xx + 3;
                uy = y + 4;
            }
    // The run plays a side chosen at random, and the other side's units may all
    // be out of its sight at the start.
    if (ux < 0) {
        std::cout << "no enemy unit shows to this run's side\n";
    } else {
        player.DoubleClick(ux, uy);
        player.Move(xvfbtest::kGameScreenWidth - 10, 30);
        if (!player.WaitFor([&](const Image& s) { return !FramedBox(s).IsEmpty(); }, 20)) {
            SaveUnitDataShot(player.Shot(), "enemy-not-opened");
            FAIL() << "the enemy unit opens its window at " << ux << "," << uy;
        }
        player.Pause(800);
        const Image enemy = player.Shot();
        SaveUnitDataShot(enemy, "enemy");
        EXPECT_EQ(FramedBox(enemy), window) << "the same viewer, in the same place";
        player.Click(navigation.left + 20 + 10, navigation.top + 8);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    EXPECT_TRUE(player.WaitFor(
        [&](const Image& s) { return UnitDataDifferences(closed, s, window) * 10 < window.Width() * window.Height(); },
        10))
        << "OK closes the enemy unit's window";
    }

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
