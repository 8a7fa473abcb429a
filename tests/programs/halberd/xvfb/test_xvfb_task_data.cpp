// A task's data window on a real X server: the player gives one of his units
// a Move, double-clicks its way-point, and the "Objective Data" window of his
// side opens over the map; an end time before the start is refused with the
// "Task Data" box, and OK with a good end time saves and closes the window.
// The screenshots are test-output/xvfb-task-data-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

constexpr std::uint32_t kTaskDataOrderCorner = 0xFFFF00;
// The window's template is in 7-point dialog units, 262 by 139.
constexpr int kTaskDataPointSize = 7;
const Rect kTaskDataBox{0, 0, 262, 139};

void SaveTaskDataShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(
        platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-task-data-" + name + ".png"));
}

std::string ReadTaskDataLog(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int TaskDataCornerPixels(const Image& shot, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            n += xvfbtest::Rgb(shot, x, y) == kTaskDataOrderCorner ? 1 : 0;
    return n;
}

int TaskDataDifferences(const Image& a, const Image& b, const Rect& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

// The box of a captioned window whose caption bar is between `shortest` and
// `longest` pixels wide (its longest run of the caption's colour on a row),
// with the face down its left edge; empty when none shows.
Rect TaskDataFramedBox(const Image& shot, int shortest, int longest)
{
    const platform::Color caption = platform::GetSysColor(platform::COLOR_ACTIVECAPTION);
    const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
    for (int y = 0; y < xvfbtest::kGameScreenHeight; ++y) {
        int runStart = -1, bestStart = -1, bestLength = 0;
        for (int x = 0; x <= xvfbtest::kGameScreenWidth; ++x) {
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
        if (bestLength < shortest || bestLength > longest)
            continue;
        const int left = bestStart - platform::kFrameBorder;
        int bottom = y + platform::kCaptionHeight;
        while (bottom < xvfbtest::kGameScreenHeight && shot.GetColor(left + 2, bottom) == face)
            ++bottom;
        return {left, y - platform::kFrameBorder, bestStart + bestLength + platform::kFrameBorder, bottom + 2};
    }
    return {};
}

// A captioned box over the window's body: a row below its caption with a
// caption bar's run of 200 pixels or more.
bool TaskDataBoxOver(const Image& shot, const Rect& window)
{
    const platform::Color caption = platform::GetSysColor(platform::COLOR_ACTIVECAPTION);
    for (int y = window.top + platform::kFrameBorder + platform::kCaptionHeight + 2; y < window.bottom - 2; ++y) {
        int run = 0;
        for (int x = window.left; x < window.right; ++x) {
            run = shot.GetColor(x, y) == caption ? run + 1 : 0;
            if (run >= 200)
                return true;
        }
    }
    return false;
}

} // namespace
#endif

TEST(HalberdXvfbTaskData, AWayPointsDoubleClickOpensItsTaskWhoseSaveChecksTheTimes)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    const xvfbtest::GameProgramFolder folder("xvfb-task-data-program");
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    // The seed gives the player the Allied side; the game waits, paused, for him.
    ASSERT_TRUE(player.Start(folder.path, (folder.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=3;log=run.log"}));

    // One of his units near the western bridge, as the order test takes it.
    int ux = -1, uy = -1;
    const auto findUnit = [&](const Image& s) {
        ux = uy = -1;
        for (int y = 385; y < 440 && ux < 0; ++y)
            for (int xx = 460; xx < 540 && ux < 0; ++xx)
                if (xvfbtest::Rgb(s, xx, y) == xvfbtest::kAlliedUnitStrip) {
                    ux = xx;
                    uy = y;
                }
        return ux >= 0;
    };
    if (!player.WaitFor(findUnit, 60)) {
        SaveTaskDataShot(player.Shot(), "no-units");
        FAIL() << "the player's units show";
    }
    player.Pause(3000);
    player.Move(700, 700);
    player.Pause(500);
    ASSERT_TRUE(findUnit(player.Shot()));
    player.Click(ux, uy);
    player.Move(700, 700);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return TaskDataCornerPixels(s, ux, uy, 24) >= 8; }, 20))
        << "the unit at " << ux << "," << uy << " is selected";

    // A Move laid just north of the bridge.
    const int tx = 505, ty = 352;
    player.Move(tx, ty);
    player.Key(XK_m, true);
    player.Key(XK_m, false);
    player.Click(tx, ty);
    player.Move(700, 700);
    bool sent = false;
    for (int i = 0; i < 80 && !sent; ++i) {
        player.Pause(250);
        sent = ReadTaskDataLog(folder.path / "run.log").find("Plan sent with ") != std::string::npos;
    }
    ASSERT_TRUE(sent) << "the plan goes out once the order is laid";
    player.Pause(500);
    const Image map = player.Shot();
    SaveTaskDataShot(map, "ordered");

    // The way-point's double click opens the window of the player's side.
    const Rect client = platform::DialogUnitsToPixels(kTaskDataBox, kTaskDataPointSize);
    const auto findWindow = [&](const Image& s) {
        return TaskDataFramedBox(s, client.Width() - 8, client.Width() + 8);
    };
    player.DoubleClick(tx, ty);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    if (!player.WaitFor([&](const Image& s) { return !findWindow(s).IsEmpty(); }, 20)) {
        SaveTaskDataShot(player.Shot(), "not-opened");
        FAIL() << "the way-point's double click opens its task's window";
    }
    player.Pause(800);
    const Image opened = player.Shot();
    SaveTaskDataShot(opened, "opened");
    const Rect window = findWindow(opened);
    EXPECT_NEAR(window.Height(), client.Height() + 2 * platform::kFrameBorder + platform::kCaptionHeight, 4);
    // the title on the caption bar, and the fields over what the map showed
    const int border = platform::kFrameBorder;
    int titlePixels = 0;
    for (int y = window.top + border; y < window.top + border + platform::kCaptionHeight; ++y)
        for (int xx = window.left + border; xx < window.right - border; ++xx)
            titlePixels += opened.GetColor(xx, y) == platform::GetSysColor(platform::COLOR_CAPTIONTEXT) ? 1 : 0;
    EXPECT_GT(titlePixels, 60) << "\"Objective Data - \" and the side's name";
    const Rect body{window.left + border, window.top + border + platform::kCaptionHeight, window.right - border,
                    window.bottom - border};
    EXPECT_GT(TaskDataDifferences(map, opened, body), body.Width() * body.Height() / 2);

    // An end time before any start of the first day: Save gives the box.
    const auto at = [&](const Rect& units) {
        const Rect r = platform::DialogUnitsToPixels(units, kTaskDataPointSize).Offset(body.left, body.top);
        return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    const auto typeEnd = [&](const std::string& text) {
        const auto [ex, ey] = at({48, 52, 118, 63});
        player.Click(ex, ey);
        player.Key(XK_End, true);
        player.Key(XK_End, false);
        for (int i = 0; i < 16; ++i) {
            player.Key(XK_BackSpace, true);
            player.Key(XK_BackSpace, false);
        }
        player.Type(text);
    };
    typeEnd("D1, 00:00");
    const auto [sx, sy] = at({134, 118, 190, 132});
    player.Click(sx, sy);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    // the box is a captioned window of its own, over the task window
    if (!player.WaitFor([&](const Image& s) { return TaskDataBoxOver(s, window); }, 10)) {
        SaveTaskDataShot(player.Shot(), "no-box");
        FAIL() << "Save with the end before the start gives the \"Task Data\" box";
    }
    player.Pause(500);
    const Image refused = player.Shot();
    SaveTaskDataShot(refused, "refused");
    EXPECT_EQ(findWindow(refused), window) << "the window stays under the box";

    // Enter takes the box away; a good end time and OK save and close the window.
    player.Key(XK_Return, true);
    player.Key(XK_Return, false);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    if (!player.WaitFor([&](const Image& s) { return !TaskDataBoxOver(s, window); }, 10)) {
        SaveTaskDataShot(player.Shot(), "box-stays");
        FAIL() << "Enter closes the box";
    }
    typeEnd("D3, 06:00");
    player.Pause(300);
    SaveTaskDataShot(player.Shot(), "typed");
    const auto [ox, oy] = at({6, 118, 62, 132});
    player.Click(ox, oy);
    player.Move(xvfbtest::kGameScreenWidth - 10, 30);
    if (!player.WaitFor([&](const Image& s) { return findWindow(s).IsEmpty() && !TaskDataBoxOver(s, window); }, 10)) {
        SaveTaskDataShot(player.Shot(), "not-closed");
        FAIL() << "OK with a good end time saves and closes the window";
    }
    const Image closed = player.Shot();
    SaveTaskDataShot(closed, "closed");
    EXPECT_LT(TaskDataDifferences(map, closed, window) * 10, window.Width() * window.Height())
        << "the map shows again where the window was";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
