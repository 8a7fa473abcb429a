// An order edited on a real X server as a player edits it: a click on one of
// his battalions, the palette's Move button and a click 2 km ahead lay a Move
// and show its task edit pane; the facing dial, freed from Auto, is turned a
// quarter and its needle follows; the Start row's hour is stepped on with the
// left button and back with the right; each edit goes to the game with the
// plan, whose log gives the order as it then stands. Last, the tools tab's
// first path button and two clicks across the river draw a route. The
// screenshots are test-output/xvfb-task-edit-*.png.
#include <gtest/gtest.h>

#include <cstdio>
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

// The data summary's place on the screen: the side bar's frame is 3 pixels
// and the summary stands at (4, 287) inside it. The edit pane's template is
// in dialog units of 8 points.
constexpr int kEditPaneLeft = 3 + 4;
constexpr int kEditPaneTop = 3 + 287;
constexpr int kEditPanePoints = 8;

Rect EditPaneRect(const Rect& units)
{
    return platform::DialogUnitsToPixels(units, kEditPanePoints).Offset(kEditPaneLeft, kEditPaneTop);
}

int EditDifferences(const Image& a, const Image& b, const Rect& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += xvfbtest::Rgb(a, x, y) != xvfbtest::Rgb(b, x, y) ? 1 : 0;
    return n;
}

// The needle's red tip: pixels within three of the point.
int RedTipPixelsNear(const Image& shot, int cx, int cy)
{
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            const std::uint32_t p = xvfbtest::Rgb(shot, x, y);
            const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
            n += r > g + 60 && r > b + 60 ? 1 : 0;
        }
    return n;
}

int GreenRoutePixelsIn(const Image& shot, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += xvfbtest::Rgb(shot, x, y) == 0x00FF00 ? 1 : 0;
    return n;
}

void SaveEditShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-task-edit-" + name + ".png"));
}

std::string ReadEditLog(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountSends(const fs::path& log)
{
    const std::string text = ReadEditLog(log);
    int n = 0;
    for (std::size_t at = text.find("Plan sent with "); at != std::string::npos; at = text.find("Plan sent with ", at + 1))
        ++n;
    return n;
}

// The battalion's order as the last plan sent gives it: its facing (empty
// when automatic) and its requested start minute.
bool LastOrderOf(const fs::path& log, const std::string& name, std::string& facing, unsigned& startAt)
{
    const std::string text = ReadEditLog(log);
    const std::string needle = "Order of " + name + " faces ";
    const std::size_t at = text.rfind(needle);
    if (at == std::string::npos)
        return false;
    const std::size_t comma = text.find(", starts at minute ", at);
    if (comma == std::string::npos)
        return false;
    facing = text.substr(at + needle.size(), comma - at - needle.size());
    return std::sscanf(text.c_str() + comma, ", starts at minute %u", &startAt) == 1;
}

} // namespace
#endif

TEST(HalberdXvfbTaskEdit, AMoveLaidFromThePaletteIsEditedInItsPaneAndARouteDrawnAcrossTheRiver)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    const xvfbtest::GameProgramFolder program("xvfb-task-edit-program");
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=3;log=run.log"}));

    const fs::path log = program.path / "run.log";
    testsupport::PlayersMapLog map;
    for (int i = 0; i < 240 && !map.Read(ReadEditLog(log)); ++i)
        player.Pause(250);
    ASSERT_GE(map.zoom, 0) << "the log gives the map view\n" << ReadEditLog(log);
    const testsupport::PlayersMapLog::Battalion* battalion = map.WithRoomAhead(2000, 20);
    ASSERT_NE(battalion, nullptr) << "a battalion with room ahead\n" << ReadEditLog(log);
    const std::string name = battalion->name;
    const int ux = map.OnScreen(battalion->x, battalion->y).x, uy = map.OnScreen(battalion->x, battalion->y).y;
    const auto unitShows = [&](const Image& s) {
        for (int py = uy - 16; py <= uy + 16; ++py)
            for (int px = ux - 16; px <= ux + 16; ++px)
                if (xvfbtest::Rgb(s, px, py) == xvfbtest::kAlliedUnitStrip)
                    return true;
        return false;
    };
    if (!player.WaitFor(unitShows, 60)) {
        SaveEditShot(player.Shot(), "no-units");
        FAIL() << name << " shows at " << ux << "," << uy;
    }
    player.Pause(2000);
    player.Move(700, 700);
    player.Pause(300);
    const Image before = player.Shot();

    // The battalion, its pane in the side bar.
    const Rect header{kEditPaneLeft, kEditPaneTop, kEditPaneLeft + 224, kEditPaneTop + 38};
    player.Click(ux, uy);
    player.Move(700, 700);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return EditDifferences(before, s, header) > 200; }, 10))
        << "the unit pane shows for " << name;
    player.Pause(300);
    const Image selected = player.Shot();
    SaveEditShot(selected, "selected");

    // The palette's Move button, the first of the orders tab, lights.
    const Rect moveButton{3 + 4 + 4 + 2, 181, 3 + 4 + 4 + 2 + 34, 181 + 24};
    player.Click((moveButton.left + moveButton.right) / 2, (moveButton.top + moveButton.bottom) / 2);
    player.Move(700, 700);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return EditDifferences(selected, s, moveButton) > 30; }, 10))
        << "the Move button lights";
    SaveEditShot(player.Shot(), "move-tool");

    // A click 2 km ahead lays the order and the task edit pane takes the unit
    // pane's place: its Start row and its formation strip where the pane's
    // header and Gen tab were.
    const int sends0 = CountSends(log);
    const auto ahead = map.OnScreen(battalion->x, battalion->y - 2000);
    player.Click(ahead.x, ahead.y);
    player.Move(700, 700);
    bool sent = false;
    for (int i = 0; i < 80 && !sent; ++i) {
        player.Pause(250);
        sent = CountSends(log) > sends0;
    }
    ASSERT_TRUE(sent) << "the plan goes out with the new order\n" << ReadEditLog(log);
    const Rect startRow = EditPaneRect({44, 40, 122, 50});
    const Rect formations = EditPaneRect({2, 24, 142, 37});
    const Rect fastest = EditPaneRect({34, 77, 89, 86});
    ASSERT_TRUE(player.WaitFor(
        [&](const Image& s) {
            return EditDifferences(selected, s, startRow) > startRow.Width() * startRow.Height() / 4 &&
                   EditDifferences(selected, s, formations) > formations.Width() * formations.Height() / 4;
        },
        10))
        << "the task edit pane shows";
    player.Pause(300);
    const Image edit = player.Shot();
    SaveEditShot(edit, "pane");
    EXPECT_GE(EditDifferences(selected, edit, fastest), 60) << "the Move row's buttons";
    std::string facing;
    unsigned startAt = 0;
    ASSERT_TRUE(LastOrderOf(log, name, facing, startAt)) << ReadEditLog(log);
    EXPECT_EQ(facing, "auto");

    const auto waitForSend = [&](int after) {
        for (int i = 0; i < 40; ++i) {
            if (CountSends(log) > after)
                return true;
            player.Pause(250);
        }
        return false;
    };

    // The facing: Auto cleared, a click at the dial's top turns the needle
    // north; a drag from there to its left side turns it a quarter, west.
    const Rect dialBox = EditPaneRect({36, 204, 60, 226});
    const int cx = dialBox.left + 17, cy = dialBox.top + 17;
    const Rect autoBox = EditPaneRect({64, 206, 92, 214});
    int sends = CountSends(log);
    player.Click(autoBox.left + 4, (autoBox.top + autoBox.bottom) / 2);
    player.Move(700, 700);
    EXPECT_TRUE(waitForSend(sends)) << "Auto cleared goes with the plan";
    sends = CountSends(log);
    player.Click(cx, cy - 12);
    player.Move(700, 700);
    EXPECT_TRUE(waitForSend(sends));
    player.Pause(300);
    const Image north = player.Shot();
    SaveEditShot(north, "facing-north");
    EXPECT_GE(RedTipPixelsNear(north, cx, cy - 13), 3) << "the needle's tip at the top";
    ASSERT_TRUE(LastOrderOf(log, name, facing, startAt));
    EXPECT_EQ(facing, "0");

    sends = CountSends(log);
    player.Drag(cx, cy - 12, cx - 12, cy, 1);
    player.Move(700, 700);
    EXPECT_TRUE(waitForSend(sends));
    player.Pause(300);
    const Image west = player.Shot();
    SaveEditShot(west, "facing-west");
    // (the dial's own north mark stays at the top)
    EXPECT_GE(RedTipPixelsNear(west, cx - 13, cy), 3) << "the needle's tip on the left, a quarter turn on";
    EXPECT_GT(RedTipPixelsNear(west, cx - 13, cy), RedTipPixelsNear(north, cx - 13, cy));
    EXPECT_LT(RedTipPixelsNear(west, cx, cy - 13), RedTipPixelsNear(north, cx, cy - 13)) << "and gone from the top";
    ASSERT_TRUE(LastOrderOf(log, name, facing, startAt));
    EXPECT_NEAR(std::stod(facing) / 4096.0, 1.5708, 0.01) << "a quarter turn anticlockwise";

    // The Start row's hour button: the left button a step on, the right one back.
    const Rect start = EditPaneRect({44, 40, 122, 50});
    const int u = (start.Width() - 2 - 8) / 4;
    const Rect hour{start.left + 2 * u + 2, start.top, start.left + 3 * u + 2, start.bottom};
    const unsigned startAt0 = startAt;
    sends = CountSends(log);
    player.Button((hour.left + hour.right) / 2, (hour.top + hour.bottom) / 2, 1);
    player.Move(700, 700);
    EXPECT_TRUE(waitForSend(sends));
    player.Pause(300);
    const Image later = player.Shot();
    SaveEditShot(later, "start-later");
    EXPECT_GT(EditDifferences(west, later, hour), 10) << "the hour's caption steps on";
    ASSERT_TRUE(LastOrderOf(log, name, facing, startAt));
    EXPECT_EQ(startAt, startAt0 + 60);
    sends = CountSends(log);
    player.Button((hour.left + hour.right) / 2, (hour.top + hour.bottom) / 2, 3);
    player.Move(700, 700);
    EXPECT_TRUE(waitForSend(sends));
    player.Pause(300);
    const Image back = player.Shot();
    SaveEditShot(back, "start-back");
    EXPECT_EQ(EditDifferences(west, back, hour), 0) << "the hour's caption comes back";
    ASSERT_TRUE(LastOrderOf(log, name, facing, startAt));
    EXPECT_LT(startAt, startAt0 + 60);
    EXPECT_GE(startAt, startAt0) << "no earlier than it was";
    EXPECT_NE(facing, "auto") << "the facing stays";

    // The tools tab's first path button, the motorised quickest, and two
    // clicks on the road north of Valmoro, one each side of the river: the
    // route's green crosses it.
    player.Click(77, 168);
    player.Pause(600);
    player.Click(39, 216);
    player.Pause(400);
    player.Click(508, 470);
    player.Pause(700);
    player.Click(505, 280);
    player.Move(1000, 740);
    const bool routed = player.WaitFor(
        [&](const Image& s) {
            return GreenRoutePixelsIn(s, 440, 285, 580, 370) > 20 && GreenRoutePixelsIn(s, 440, 395, 580, 465) > 20;
        },
        20);
    SaveEditShot(player.Shot(), "route");
    EXPECT_TRUE(routed) << "the route's green on both banks";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
