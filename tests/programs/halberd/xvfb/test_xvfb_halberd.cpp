// The game program on a real X server of 1600 x 1000, driven through XTest as a
// player drives it: the start-up options with the sizes that fit the screen,
// the start window's six buttons and their highlight, NEW with the scenario,
// its options and Begin, an order by a click, M and a click, Menu's question, a scenario of one hour played to its
// end at top speed, the end-of-game dialog and End Game back to the start
// window. The screenshots are test-output/xvfb-halberd-options.png, -start.png,
// -hover.png, -chooser.png, -setup.png, -game.png, -ordered.png, -menu.png and -end.png.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef HALBERD_XVFB
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#endif

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rect;

const int kWidth = 1600;
const int kHeight = 1000;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program folder of the built program's files (hard links where the file
// system allows) whose one scenario is the demo cut to its first hour.
class HourProgram {
public:
    HourProgram()
    {
        path = fs::absolute("test-output/xvfb-halberd-program");
        fs::remove_all(path);
        fs::create_directories(path);
        const fs::path built = HALBERD_PROGRAM_DIR;
        xvfbtest::CopyProgramFiles(path, {"Halberd", "libhalberd_platform.so", "libksui.so", "Estabs", "Maps", "Graphics",
                                          "Sounds"});
        fs::create_directories(path / "Scenarios");
        // Days after the first, and every time past its hour, come into the hour.
        std::string source = ReadText(fs::path(HALBERD_SOURCE_DIR) / "data/scenarios/Valmoro.xml");
        source = std::regex_replace(source, std::regex("name=\"Valmoro Crossing\""), "name=\"Valmoro Hour\"",
                                    std::regex_constants::format_first_only);
        source = std::regex_replace(source, std::regex("\\s*<(day number|air day)=\"[23]\"[^>]*/>"), "");
        source = std::regex_replace(source, std::regex("(start|earliest)=\"1944-05-1[2-4] (0[7-9]|1[0-9]|2[0-3])[^\"]*\""),
                                    "$1=\"1944-05-12 06:30\"");
        source = std::regex_replace(source, std::regex("(start|earliest)=\"1944-05-1[34] [^\"]*\""),
                                    "$1=\"1944-05-12 06:30\"");
        source = std::regex_replace(source, std::regex("(end|latest|objective)=\"1944-05-1[2-4] [^\"]*\""),
                                    "$1=\"1944-05-12 07:00\"");
        const fs::path hour = path / "Hour.xml";
        std::ofstream(hour) << source;
        const std::string tool = (built.parent_path() / "tools/build-content").string();
        const std::string command = "'" + tool + "' scenario '" + hour.string() + "' '" +
                                    (path / "Scenarios/Hour.hbs").string() + "' '" + path.string() + "'";
        built_ = std::system(command.c_str()) == 0 && fs::exists(path / "Scenarios/Hour.hbs");
    }
    ~HourProgram() { fs::remove_all(path); }
    bool Built() const { return built_; }

    fs::path path;

private:
    bool built_ = false;
};

int Differences(const Image& a, const Image& b, const Rect& r)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += a.GetPixelWord(x, y) != b.GetPixelWord(x, y) ? 1 : 0;
    return count;
}

// The smallest rectangle that holds every pixel that differs below the game's bar.
Rect ChangedArea(const Image& before, const Image& after)
{
    Rect r{kWidth, kHeight, 0, 0};
    for (int y = 30; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (before.GetPixelWord(x, y) != after.GetPixelWord(x, y)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

// The rows and columns in which at least the given number of pixels changed:
// a dialog that opened, without the units that moved on the map meanwhile.
Rect DenselyChangedArea(const Image& before, const Image& after, int least)
{
    // The columns first, then the rows counted within them only: the game's
    // report lines along the top of the map change whole rows beside a dialog.
    std::vector<int> rows(kHeight), columns(kWidth);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (before.GetPixelWord(x, y) != after.GetPixelWord(x, y))
                ++columns[x];
    Rect r{kWidth, kHeight, 0, 0};
    for (int x = 0; x < kWidth; ++x)
        if (columns[x] >= least) {
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x + 1);
        }
    for (int y = 0; y < kHeight; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (before.GetPixelWord(x, y) != after.GetPixelWord(x, y))
                ++rows[y];
    for (int y = 0; y < kHeight; ++y)
        if (rows[y] >= least) {
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
}

// The smallest rectangle that holds every pixel away from the screen's edges
// unlike the one at the middle of its left edge.
Rect AreaOverBackground(const Image& shot)
{
    const std::uint32_t background = shot.GetPixelWord(110, kHeight / 2);
    Rect r{kWidth, kHeight, 0, 0};
    for (int y = 100; y < kHeight - 100; ++y)
        for (int x = 100; x < kWidth - 100; ++x)
            if (shot.GetPixelWord(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

void ExpectCentred(const Rect& r, const char* what)
{
    EXPECT_NEAR((r.left + r.right) / 2, kWidth / 2, 4) << what << " " << r.left << "," << r.top << " " << r.right
                                                        << "," << r.bottom;
    EXPECT_NEAR((r.top + r.bottom) / 2, kHeight / 2, 4) << what;
}

// The bright pixels of the buttons' words.
int WordPixels(const Image& image, const Rect& r)
{
    int count = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y)
        for (int x = r.left + 4; x < r.right - 4; ++x) {
            const std::uint32_t c = image.GetPixelWord(x, y);
            count += ((c >> 16) & 0xFF) >= 215 && ((c >> 8) & 0xFF) >= 215 ? 1 : 0;
        }
    return count;
}

// The share of a rectangle's pixels in the map's colours: neither near black
// nor the background around the map, and green at least as bright as red and
// blue (the open ground's pale green holds most of the demo's map).
double MapColourShare(const Image& image, const Rect& r)
{
    const std::uint32_t background = 0x524D39;
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t c = image.GetPixelWord(x, y) & 0xFFFFFF;
            const int red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
            count += c != background && green >= 64 && green >= red && green >= blue ? 1 : 0;
        }
    return double(count) / double(r.Width() * r.Height());
}

void Save(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-halberd-" + name + ".png"));
}

} // namespace
#endif

TEST(HalberdXvfb, APlayerStartsAGameAsksToLeaveItPlaysItToItsEndAndReturns)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    std::filesystem::create_directories("test-output");
    HourProgram program;
    ASSERT_TRUE(program.Built());
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kWidth, kHeight);
    const std::string config = (program.path / "config").string();

    // The start-up options offer the sizes that fit the screen; 1280 x 800 is
    // chosen and kept in the settings.
    ASSERT_TRUE(player.Start(program.path, config, {}));
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return AreaOverBackground(s).Width() > 400; }, 30))
        << "the start-up options show";
    player.Pause(300);
    const Image options = player.Shot();
    Save(options, "options");
    const Rect dialog = AreaOverBackground(options);
    ExpectCentred(dialog, "the start-up options");
    const platform::Point client{dialog.left + platform::kFrameBorder,
                                 dialog.top + platform::kFrameBorder + platform::kCaptionHeight};
    // a control of the template (dialog units), at its left edge plus a few pixels
    auto at = [&client](const Rect& box, int dx) {
        const Rect r = platform::DialogUnitsToPixels(box, 8);
        return platform::Point{client.x + r.left + dx, client.y + (r.top + r.bottom) / 2};
    };
    const platform::Point wide = at({89, 72, 156, 82}, 6);   // the circle of "1280 x 800"
    const platform::Point ok = at({288, 133, 338, 147}, 37); // OK's middle
    player.Click(wide.x, wide.y);
    player.Click(ok.x, ok.y);
    const fs::path settings = fs::path(config) / "halberd/Kestrel Games/Halberd.ini";
    EXPECT_TRUE(player.WaitFor([&](const Image&) { return ReadText(settings).find("ScreenWidth=i:1280") !=
                                                          std::string::npos; },
                               10))
        << ReadText(settings);
    EXPECT_NE(ReadText(settings).find("ScreenHeight=i:800"), std::string::npos);
    // the start window fills the chosen size, and nothing beyond it
    auto unlikeCorner = [](const Image& shot, const Rect& r) {
        const std::uint32_t corner = shot.GetPixelWord(kWidth - 1, kHeight - 1);
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += shot.GetPixelWord(x, y) != corner ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return unlikeCorner(s, {0, 0, 1280, 800}) > 1000000; }, 30));
    EXPECT_EQ(unlikeCorner(player.Shot(), {1290, 810, kWidth, kHeight}), 0) << "nothing beyond 1280 x 800";
    player.Stop();

    // The start window over the whole screen: six buttons, each its word, none
    // over another, the one under the pointer highlighted.
    const Rect design[] = {{807, 486, 965, 521}, {807, 526, 965, 561}, {807, 566, 965, 601},
                           {807, 606, 965, 641}, {807, 666, 965, 701}, {807, 706, 965, 741}};
    std::vector<Rect> buttons;
    for (const Rect& d : design)
        buttons.push_back({d.left * kWidth / 1024, d.top * kHeight / 768, d.right * kWidth / 1024,
                           d.bottom * kHeight / 768});
    ASSERT_TRUE(player.Start(program.path, config, {"/resolution", "debug"}));
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return WordPixels(s, buttons[5]) > 60; }, 30));
    player.Move(100, 500);
    player.Pause(500);
    const Image start = player.Shot();
    Save(start, "start");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(WordPixels(start, buttons[i]), 60) << "the word shows";
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_TRUE(buttons[i].Intersect(buttons[j]).IsEmpty());
        if (i + 1 < buttons.size()) {
            const Rect gap{buttons[i].left, buttons[i].bottom, buttons[i].right, buttons[i + 1].top};
            EXPECT_EQ(WordPixels(start, gap.Inflate(0, 4)), 0) << "nothing is drawn between two buttons";
        }
    }
    const platform::Point newButton{(buttons[0].left + buttons[0].right) / 2, (buttons[0].top + buttons[0].bottom) / 2};
    player.Move(newButton.x - 5, newButton.y);
    player.Move(newButton.x, newButton.y);
    player.Pause(400);
    const Image hover = player.Shot();
    Save(hover, "hover");
    EXPECT_GT(Differences(start, hover, buttons[0]), buttons[0].Width() * buttons[0].Height() / 2) << "NEW lit";
    for (std::size_t i = 1; i < buttons.size(); ++i)
        EXPECT_EQ(Differences(start, hover, buttons[i]), 0) << i;

    // NEW: the chooser lists the scenario; its OK opens the options, whose
    // Begin starts the game. Each dialog is centred.
    player.Click(newButton.x, newButton.y);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return Differences(hover, s, {700, 400, 900, 600}) > 5000; }, 20));
    player.Pause(500);
    const Image chooser = player.Shot();
    Save(chooser, "chooser");
    Rect box = ChangedArea(hover, chooser);
    ExpectCentred(box, "the chooser");
    player.Click(box.left + 50, box.top + 65); // the one scenario
    player.Click(box.left + 50, box.top + 303); // OK
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return Differences(chooser, s, box) > 20000; }, 20));
    player.Pause(500);
    const Image setup = player.Shot();
    Save(setup, "setup");
    box = ChangedArea(hover, setup);
    ExpectCentred(box, "the game's options");
    player.Click(box.left + 353, box.top + 41); // Begin Scenario
    // The clock in the side bar's right-hand column, inside the bar's 3-pixel frame.
    const Rect clock{147, 119, 211, 135};
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return Differences(start, s, {0, 30, kWidth, kHeight}) > 800000; },
                               60))
        << "the game window opens";
    player.Pause(1000);
    const Image game = player.Shot();
    Save(game, "game");
    // The whole map lies in the view right of the side bar and above the tool
    // bars: its middle, clear of the player's units, shows the ground's
    // colours, not a black or empty frame.
    const int viewMiddle = 238 + (kWidth - 238) / 2;
    const Rect mapMiddle{viewMiddle - 100, 385, viewMiddle + 60, 480};
    // the first painting may come a moment after the window
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return MapColourShare(s, mapMiddle) > 0.6; }, 20))
        << "the map is drawn in its colours";

    // An order as the README tells it: a click on one of his units, M and a
    // click on open ground ahead; its yellow marker stands there and the side
    // bar shows the order in the task edit pane.
    int ux = -1, uy = -1;
    for (int y = 380; y < kHeight - 60 && ux < 0; ++y)
        for (int x = 300; x < kWidth - 40 && ux < 0; ++x)
            if (xvfbtest::Rgb(game, x, y) == xvfbtest::kAlliedUnitStrip) {
                ux = x;
                uy = y;
            }
    ASSERT_GE(ux, 0) << "an allied unit on the map";
    player.Click(ux + 6, uy - 4);
    player.Pause(800);
    const Image selected = player.Shot();
    player.Key(XK_m, true);
    player.Key(XK_m, false);
    player.Pause(300);
    const int ox = ux + 6, oy = uy - 90;
    player.Click(ox, oy);
    player.Move(kWidth - 100, 60);
    const auto markerNear = [&](const Image& s) {
        for (int y = oy - 20; y <= oy + 20; ++y)
            for (int x = ox - 20; x <= ox + 20; ++x)
                if (xvfbtest::Rgb(s, x, y) == 0xFFFF00)
                    return true;
        return false;
    };
    EXPECT_TRUE(player.WaitFor(markerNear, 10)) << "the order's marker at the click";
    player.Pause(600);
    const Image ordered = player.Shot();
    Save(ordered, "ordered");
    EXPECT_GT(Differences(selected, ordered, {4, 290, 234, 700}), 5000) << "the side bar shows the order";

    // Menu, in the game tool bar at the bottom right, pauses the game and asks;
    // Return to Game keeps it running.
    player.Click(kWidth - 190 + 3 + 31, kHeight - 30 + 3 + 12);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return Differences(ordered, s, {760, 400, 840, 600}) > 2000; }, 20));
    player.Pause(400);
    const Image menu = player.Shot();
    Save(menu, "menu");
    box = ChangedArea(ordered, menu);
    ExpectCentred(box, "the end-game question");
    player.Click(box.left + 95, box.top + 79); // Return to Game
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return Differences(menu, s, box) > 2000; }, 10));
    EXPECT_TRUE(player.Running());
    player.Pause(400);
    EXPECT_GT(MapColourShare(player.Shot(), mapMiddle), 0.6) << "the map is drawn again where the question was";

    // At top speed (Shift with a speed button) the hour runs out and the
    // end-of-game dialog shows the result.
    player.Key(XK_Shift_L, true);
    player.Click(139 + 55, 139 + 9);
    player.Key(XK_Shift_L, false);
    const Image running = player.Shot();
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return Differences(running, s, clock) > 0; }, 20))
        << "the clock moves";
    ASSERT_TRUE(player.WaitFor(
        [&](const Image& s) { return Differences(running, s, {560, 300, 1040, 700}) > 100000; }, 240))
        << "the end-of-game dialog shows";
    player.Pause(1500);
    const Image end = player.Shot();
    Save(end, "end");
    // dense enough that the ordered unit's march beside the dialog does not count
    box = DenselyChangedArea(running, end, 400);
    EXPECT_GT(box.Width(), 400);
    EXPECT_NEAR((box.left + box.right) / 2, kWidth / 2, 4) << "the end-of-game dialog is centred";
    // End Game returns to the start window.
    player.Click(box.left + 174, box.top + 526);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return Differences(start, s, {100, 100, 1500, 300}) < 2000; }, 30))
        << "back at the start window";
    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
