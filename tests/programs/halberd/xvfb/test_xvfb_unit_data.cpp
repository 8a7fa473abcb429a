// A unit's data window on a real X server: a double click on one of the
// player's units on the map (of either side, as the run gives it) opens its
// Unit Data window over the map, centred, the size of its sheet. The
// screenshots are test-output/xvfb-unit-data-*.png.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int kUnitDataScreenWidth = 1024;
constexpr int kUnitDataScreenHeight = 768;
constexpr int kUnitDataViewLeft = 238;
constexpr int kUnitDataViewBottom = 768 - 30;
// The strips of the two sides' symbols; the player's units are the ones the map shows.
constexpr std::uint32_t kUnitDataAlliedStrip = 0xFFBE00;
constexpr std::uint32_t kUnitDataAxisStrip = 0xC0C0C0;
// The window's template is in 7-point dialog units.
constexpr int kUnitDataPointSize = 7;

std::uint32_t UnitDataPixel(const Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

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
            n += UnitDataPixel(a, x, y) != UnitDataPixel(b, x, y) ? 1 : 0;
    return n;
}

// The rows and columns in which more than half the pixels changed: the new window's box.
Rect ChangedBox(const Image& before, const Image& after)
{
    Rect box{kUnitDataScreenWidth, kUnitDataScreenHeight, 0, 0};
    for (int y = 0; y < kUnitDataViewBottom; ++y) {
        int changed = 0, first = -1, last = -1;
        for (int x = kUnitDataViewLeft; x < kUnitDataScreenWidth; ++x)
            if (UnitDataPixel(before, x, y) != UnitDataPixel(after, x, y)) {
                ++changed;
                first = first < 0 ? x : first;
                last = x;
            }
        if (changed > 300 && changed * 2 > last - first) {
            box.left = std::min(box.left, first);
            box.right = std::max(box.right, last + 1);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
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
    xvfbtest::XServer server(kUnitDataScreenWidth, kUnitDataScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kUnitDataScreenWidth, kUnitDataScreenHeight);
    ASSERT_TRUE(player.Start(folder.path, (folder.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1"}));

    int ux = -1, uy = -1;
    const auto findUnit = [&](const Image& s) {
        ux = uy = -1;
        for (int y = 40; y < kUnitDataViewBottom - 20 && ux < 0; ++y)
            for (int xx = kUnitDataViewLeft + 20; xx < kUnitDataScreenWidth - 20 && ux < 0; ++xx)
                if (const std::uint32_t c = UnitDataPixel(s, xx, y);
                    (c == kUnitDataAlliedStrip || c == kUnitDataAxisStrip) && UnitDataPixel(s, xx + 6, y) == c) {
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
    player.Move(kUnitDataScreenWidth - 10, 30);
    if (!player.WaitFor([&](const Image& s) { return ChangedBox(before, s).Width() > 300; }, 20)) {
        SaveUnitDataShot(player.Shot(), "not-opened");
        FAIL() << "the window opens over the map at " << ux << "," << uy;
    }
    player.Pause(800);
    const Image page = player.Shot();
    SaveUnitDataShot(page, "summary");
    const Rect window = ChangedBox(before, page);
    const Rect sheet = platform::DialogUnitsToPixels({0, 0, 300, 194}, kUnitDataPointSize);
    // The window's box over the map: the sheet's client area, with or without a drawn frame.
    const bool framed = window.Height() > sheet.Height() + platform::kCaptionHeight / 2;
    const int border = framed ? platform::kFrameBorder : 0;
    EXPECT_NEAR(window.Width(), sheet.Width() + 2 * border, 8) << "the window's box";
    EXPECT_NEAR(window.Height(), sheet.Height() + (framed ? 2 * border + platform::kCaptionHeight : 0), 8);
    EXPECT_NEAR((window.left + window.right) / 2, kUnitDataScreenWidth / 2, 8) << "centred over the main window";

    // The window shows the unit: its Summary page differs from the map it covers
    // all over the page area.
    const Rect pageArea{window.left + 4, window.top + window.Height() / 4, window.right - 4, window.bottom - 4};
    EXPECT_GT(UnitDataDifferences(before, page, pageArea), pageArea.Width() * pageArea.Height() / 2);

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
