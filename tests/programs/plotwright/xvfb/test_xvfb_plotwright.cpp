// The built scenario editor on a real X server of 1280 x 1024, driven through
// XTest as a designer drives it: it opens the demo copy named on its command
// line with the menu bar, the side bar and the map, whose tabs switch its
// pages; File > Exit ends it with
// code 0; a missing file on the command line shows the "Open" box and the
// editor starts empty. Started empty, it opens the demo through File > Open and
// the file dialog, saves it as another scenario, closes and reopens that, and
// the game then plays what the editor saved. The screenshots are
// test-output/xvfb-plotwright-*.png. A company dragged from the "Units" tab
// onto the map and another under a new HQ stay so through Ctrl+S, File > Close
// and File > Open, read back headless, and the game plays the file. A whole
// designer's session (test-output/xvfb-plotwright-session-*.png) sets a
// unit's morale through the Unit menu's levels, lays an objective, types its
// points, a supply share and the briefing into the side's windows, and the game plays
// the reopened file for eight hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#ifdef HALBERD_XVFB
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "platform/text.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "support/PlotwrightSession.h"
// after the project's headers: the X headers define names such as Status
#include "programs/halberd/xvfb/ProgramPlayer.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr int kEditorWidth = 1280;
constexpr int kEditorHeight = 1024;
// The platform's face colour, as the menu bar and the side bar are filled.
constexpr std::uint32_t kFace = 0xC0C0C0;

std::uint32_t Rgb(const Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

class EditorFolder {
public:
    EditorFolder()
    {
        // A folder of each test's own: ctest runs the tests of this file side by side.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::absolute("test-output/xvfb-plotwright-program-" + std::string(test ? test->name() : "run"));
        fs::remove_all(path);
        fs::create_directories(path);
        xvfbtest::CopyProgramFiles(path, {"Plotwright", "Halberd", "libhalberd_platform.so", "libksui.so", "Estabs",
                                          "Maps", "Graphics", "Scenarios", "Sounds"});
        fs::copy_file(path / "Maps/Valmoro.hbp", path / "Maps/Valmoro2.hbp");
        // The demo is saved over in place: a copy of its own, never a link to the built file.
        fs::remove(path / "Scenarios/Valmoro.hbs");
        fs::copy_file(fs::path(HALBERD_PROGRAM_DIR) / "Scenarios/Valmoro.hbs", path / "Scenarios/Valmoro.hbs");
    }
    ~EditorFolder() { fs::remove_all(path); }
    fs::path path;
};

// The program's exit code once it ends by itself within the time, else -1.
int WaitForExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        xvfbtest::ProgramPlayer::Pause(100);
    }
    return -1;
}

// A key with the shift it needs, as typing it does.
void TypeKey(Display* x, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(x, symbol);
    const bool shift = XkbKeycodeToKeysym(x, code, 0, 0) != symbol && XkbKeycodeToKeysym(x, code, 0, 1) == symbol;
    if (shift)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), True, 0);
    XTestFakeKeyEvent(x, code, True, 0);
    XFlush(x);
    xvfbtest::ProgramPlayer::Pause(40);
    XTestFakeKeyEvent(x, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), False, 0);
    XFlush(x);
    xvfbtest::ProgramPlayer::Pause(60);
}

void TypeText(Display* x, const std::string& text)
{
    for (char c : text)
        TypeKey(x, static_cast<KeySym>(static_cast<unsigned char>(c)));
}

// Dark pixels of the menu bar's band between two columns: the items' labels,
// smoothed at their edges.
int MenuLabelPixels(const Image& shot, int from, int to)
{
    int dark = 0;
    for (int py = 3; py < platform::kMenuBarHeight - 3; ++py)
        for (int px = from; px < to; ++px) {
            const std::uint32_t c = Rgb(shot, px, py);
            dark += ((c >> 16) & 0xFF) < 0x70 && ((c >> 8) & 0xFF) < 0x70 && (c & 0xFF) < 0x70 ? 1 : 0;
        }
    return dark;
}

// The centre of a File pop-up item: items of 18 pixels, separators of 8.
int MenuRow(int items, int separators)
{
    return platform::kMenuBarHeight + 3 + items * 18 + separators * 8 + 9;
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace
#endif

TEST(XvfbPlotwright, OpensTheDemoWithItsMenusSideBarAndMapAndExitsFromTheFileMenu)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    EditorFolder folder;
    xvfbtest::XServer server(kEditorWidth, kEditorHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kEditorWidth, kEditorHeight);
    player.name = "Plotwright";
    const std::string config = (folder.path / "config").string();

    ASSERT_TRUE(player.Start(folder.path, config, {(folder.path / "Scenarios/Valmoro.hbs").string()}));
    // The menu bar's band, the side bar's 260-pixel column and map colours in the view.
    auto framed = [](const Image& s) {
        int map = 0;
        for (int px = 300; px < kEditorWidth - 20; px += 20)
            map += Rgb(s, px, 520) != kFace && Rgb(s, px, 520) != 0x808080 ? 1 : 0;
        return Rgb(s, kEditorWidth - 10, 3) == kFace && Rgb(s, 130, 600) == kFace && Rgb(s, 130, 1000) == kFace &&
               Rgb(s, 262, 600) != kFace && map > 20;
    };
    const bool shown = player.WaitFor(framed, 40);
    const Image frame = player.Shot();
    platform::WritePngFile(frame, "test-output/xvfb-plotwright-demo.png");
    ASSERT_TRUE(shown) << "the frame with its menu bar, side bar and map";

    // The side bar's tabs: "Units" shows the force tree, whose first rows are
    // the two sides, each with its insignia and its name, on the tree's white
    // ground; "Estabs" shows the establishment tree's white ground, "Scenario"
    // brings the page back.
    constexpr int kTabRow = platform::kMenuBarHeight + 160 + 11;
    constexpr int kProbeX = 236, kProbeY = 492;
    EXPECT_EQ(Rgb(frame, kProbeX, kProbeY), 0xFFFFFFu) << "the Start box of the Scenario page";
    // The two side rows: dark name pixels beside coloured insignia pixels.
    auto sideRows = [](const Image& s, int& dark, int& coloured) {
        dark = coloured = 0;
        for (int py = platform::kMenuBarHeight + 180; py < platform::kMenuBarHeight + 214; ++py)
            for (int px = 20; px < 120; ++px) {
                const std::uint32_t c = Rgb(s, px, py);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                dark += r < 0x50 && g < 0x50 && b < 0x50 ? 1 : 0;
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
            }
    };
    int dark = 0, coloured = 0;
    sideRows(frame, dark, coloured);
    EXPECT_LE(coloured, 4) << "no insignia on the Scenario page";
    player.Click(76, kTabRow);
    const bool unitsShown = player.WaitFor(
        [&](const Image& s) {
            sideRows(s, dark, coloured);
            return Rgb(s, kProbeX, kProbeY) == 0xFFFFFFu && dark > 40 && coloured > 4;
        },
        10);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-units-tab.png");
    EXPECT_TRUE(unitsShown) << "the Units page's tree with its two sides: " << dark << " dark, " << coloured
                            << " coloured pixels";
    // A right click on the first side's row: its menu over the tree's white
    // ground; a click outside closes it. Then its top unit's menu (row 2),
    // whose first item, through the frame, opens the unit's window, its
    // caption over the map.
    player.Button(52, 208, 3);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 209, 300) == kFace; }, 10))
        << "the side's menu " << std::hex << Rgb(player.Shot(), 209, 300);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-side-menu.png");
    player.Click(200, 600);
    player.Pause(300);
    player.Click(52, 208);
    player.Key(XK_Right, true);
    player.Key(XK_Right, false);
    player.Pause(300);
    constexpr int kCaptionX = 627, kCaptionY = 376;
    EXPECT_NE(Rgb(player.Shot(), kCaptionX, kCaptionY), 0x000080u);
    player.Button(70, 223, 3);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 243, 290) == kFace; }, 10))
        << "the unit's menu " << std::hex << Rgb(player.Shot(), 243, 290);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-unit-menu.png");
    player.Click(100, 223 + 12);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, kCaptionX, kCaptionY) == 0x000080u; }, 10))
        << "Open Unit Data opens the unit's window";
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-unit-window.png");
    player.Click(118, kTabRow);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return Rgb(s, kProbeX, kProbeY) == 0xFFFFFFu; }, 10))
        << "the Estabs page";
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-estabs-tab.png");
    player.Click(31, kTabRow);
    player.Pause(300);

    // File > Exit: the pop-up under "File", its last item.
    player.Click(16, 9);
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 60) == kFace && Rgb(s, 16, 9) != kFace; }, 10))
        << "the File pop-up opens";
    const Image menu = player.Shot();
    platform::WritePngFile(menu, "test-output/xvfb-plotwright-file-menu.png");
    // The scenario was changed by its preparation: Exit asks, and No leaves it unsaved.
    // Below the bar: New, Open..., Close, Save, Save As... (18 pixels each), a
    // separator (8), the one recent file, a separator, then Exit.
    const int exitRow = platform::kMenuBarHeight + 3 + 5 * 18 + 8 + 18 + 8 + 9;
    player.Click(30, exitRow);
    player.Pause(500);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-exit.png");
    // The question's No: the keyboard's N answers it.
    const KeyCode n = XKeysymToKeycode(x, XK_n);
    XTestFakeKeyEvent(x, n, True, 0);
    XTestFakeKeyEvent(x, n, False, 0);
    XFlush(x);
    EXPECT_EQ(WaitForExit(player.pid, 20), 0);
    player.pid = 0;

    // A missing file: the "Open" box, and the editor empty behind it.
    ASSERT_TRUE(player.Start(folder.path, config, {(folder.path / "Scenarios/Missing.hbs").string()}));
    player.Pause(1500);
    const bool boxed = player.WaitFor([](const Image& s) { return Rgb(s, kEditorWidth - 10, 3) == kFace; }, 30);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-missing.png");
    EXPECT_TRUE(boxed);
    player.Stop();
    XCloseDisplay(x);
#endif
}

TEST(XvfbPlotwright, OpensTheDemoThroughTheFileDialogSavesItAsAnotherThatReopensAndTheGamePlaysIt)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    EditorFolder folder;
    xvfbtest::XServer server(kEditorWidth, kEditorHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kEditorWidth, kEditorHeight);
    player.name = "Plotwright";
    const std::string config = (folder.path / "config").string();
    auto save = [](const Image& shot, const std::string& name) {
        platform::WritePngFile(shot, "test-output/xvfb-plotwright-" + name + ".png");
    };
    // Menu 1012 has labels where menu 1011 has none (Import/Export, Side).
    auto emptyFrame = [](const Image& s) {
        return Rgb(s, kEditorWidth - 10, 3) == kFace && MenuLabelPixels(s, 100, 200) == 0 &&
               Rgb(s, 130, 600) != kFace;
    };
    // The menu bar, the side bar's column, map colours in the view and the
    // "Events" list's caption at the top left of the client area.
    auto framed = [](const Image& s) {
        int map = 0;
        for (int px = 300; px < kEditorWidth - 20; px += 20)
            map += Rgb(s, px, 520) != kFace && Rgb(s, px, 520) != 0x808080 ? 1 : 0;
        return MenuLabelPixels(s, 100, 200) > 20 && Rgb(s, 130, 600) == kFace && Rgb(s, 262, 600) != kFace &&
               map > 20 && Rgb(s, 260 + 200, platform::kMenuBarHeight + 10) == 0x000080;
    };
    // A File item: the pop-up opens under "File", then the item is clicked.
    auto fileItem = [&](int row, const char* shot) {
        player.Click(16, 9);
        EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 60) == kFace; }, 10)) << shot;
        player.Pause(500);
        if (shot)
            save(player.Shot(), shot);
        player.Click(30, row);
        player.Pause(800);
    };
    // The file dialog takes the whole name typed under the pointer.
    auto typeName = [&](const fs::path& path) {
        player.Move(kEditorWidth / 2, kEditorHeight / 2 - 40);
        TypeText(x, path.string());
        TypeKey(x, XK_Return);
    };

    ASSERT_TRUE(player.Start(folder.path, config, {}));
    ASSERT_TRUE(player.WaitFor(emptyFrame, 40)) << "the empty frame with menu 1011";
    save(player.Shot(), "empty");

    // File > Open and the real file dialog: the demo.
    fileItem(MenuRow(1, 0), nullptr);
    save(player.Shot(), "open-dialog");
    typeName(folder.path / "Scenarios/Valmoro.hbs");
    const bool opened = player.WaitFor(framed, 40);
    save(player.Shot(), "opened");
    ASSERT_TRUE(opened) << "the frame with menu 1012, the side bar, the map and the event list";

    // File > Save As: "Edited.hbs" beside the demo, which stays as it was.
    const std::string demoBytes = FileText(folder.path / "Scenarios/Valmoro.hbs");
    const fs::path edited = folder.path / "Scenarios/Edited.hbs";
    fileItem(MenuRow(4, 0), "file-menu-scenario");
    typeName(edited);
    for (int i = 0; i < 100 && !fs::exists(edited); ++i)
        player.Pause(100);
    ASSERT_TRUE(fs::exists(edited));
    player.Pause(1000);
    save(player.Shot(), "saved-as");
    EXPECT_TRUE(FileText(folder.path / "Scenarios/Valmoro.hbs") == demoBytes);

    // File > Close: just saved, it closes without a question; File > Open reopens it.
    fileItem(MenuRow(2, 0), nullptr);
    ASSERT_TRUE(player.WaitFor(emptyFrame, 20)) << "closed, menu 1011 again";
    fileItem(MenuRow(1, 0), nullptr);
    typeName(edited);
    const bool reopened = player.WaitFor(framed, 40);
    save(player.Shot(), "reopened");
    ASSERT_TRUE(reopened);

    // File > Exit below the two recent files; the prepared scenario asks, and No ends the program.
    fileItem(MenuRow(5, 1) + 2 * 18 + 8, "file-menu-recent");
    player.Pause(500);
    save(player.Shot(), "exit-question");
    TypeKey(x, XK_n);
    EXPECT_EQ(WaitForExit(player.pid, 20), 0);
    player.pid = 0;
    XCloseDisplay(x);

    // The game plays what the editor saved, twice alike.
    auto play = [&](const std::string& name) {
        const fs::path log = folder.path / (name + ".log");
        const std::string command = "cd '" + folder.path.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                    "XDG_CONFIG_HOME='" + config + "' HALBERD_TEST_RUN='scenario=Scenarios/Edited.hbs;" +
                                    "minutes=240;speed=4;seed=11;log=" + log.string() + "' timeout 300 ./Halberd > " + name +
                                    ".out 2> " + name + ".err";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << FileText(folder.path / (name + ".err")).substr(0, 2000);
        std::smatch match;
        const std::string text = FileText(log);
        static const std::regex pattern("signature seed -?[0-9]+, objects [0-9]+, events [0-9]+");
        EXPECT_NE(text.find("Test run passed: 240 game minutes in "), std::string::npos) << text;
        return std::regex_search(text, match, pattern) ? match.str() : std::string();
    };
    const std::string first = play("first");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(play("second"), first);
#endif
}

// Pixels of a square around a point that differ clearly between two shots.
int ChangedAround(const Image& before, const Image& after, int x, int y, int half)
{
    int count = 0;
    for (int py = y - half; py <= y + half; ++py)
        for (int px = x - half; px <= x + half; ++px) {
            const std::uint32_t a = Rgb(before, px, py), b = Rgb(after, px, py);
            int d = 0;
            for (int shift : {0, 8, 16})
                d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
            count += d > 60 ? 1 : 0;
        }
    return count;
}

// The first side's tree opened down its first chain of command, as a designer
// walks it with the arrow keys; rows of 15 pixels from the side's at y 208:
// 1st Battalion HQ is row 4, its companies rows 5 to 8, 2nd Battalion HQ row 9.
TEST(XvfbPlotwright, ACompanyDraggedFromTheUnitsTabOntoTheMapStandsThereAfterSaveCloseAndOpenAndTheGamePlaysIt)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    EditorFolder folder;
    xvfbtest::XServer server(kEditorWidth, kEditorHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kEditorWidth, kEditorHeight);
    player.name = "Plotwright";
    const std::string config = (folder.path / "config").string();
    auto save = [](const Image& shot, const std::string& name) {
        platform::WritePngFile(shot, "test-output/xvfb-plotwright-drag-" + name + ".png");
    };
    auto framed = [](const Image& s) {
        int map = 0;
        for (int px = 300; px < kEditorWidth - 20; px += 20)
            map += Rgb(s, px, 520) != kFace && Rgb(s, px, 520) != 0x808080 ? 1 : 0;
        return Rgb(s, kEditorWidth - 10, 3) == kFace && Rgb(s, 130, 600) == kFace && map > 20;
    };
    constexpr int kTabRow = platform::kMenuBarHeight + 160 + 11;
    constexpr int kSideRow = 208, kRow = 15;
    // An empty place of the map, right of the event list, above the first units.
    constexpr int kDropX = 1055, kDropY = 303;
    // Pixels of a square around the drop point that differ from the empty map's.
    auto changed = [](const Image& before, const Image& after) {
        return ChangedAround(before, after, kDropX, kDropY, 10);
    };
    auto fileItem = [&](int row) {
        player.Click(16, 9);
        EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 60) == kFace; }, 10));
        player.Pause(500);
        player.Click(30, row);
        player.Pause(800);
    };
    auto openTree = [&] {
        player.Click(76, kTabRow);
        player.Pause(500);
        player.Click(52, kSideRow);
        for (int i = 0; i < 6; ++i)
            for (KeySym key : {XK_Right, XK_Down}) {
                player.Key(key, true);
                player.Key(key, false);
            }
        player.Pause(500);
    };

    const fs::path file = folder.path / "Scenarios/Valmoro.hbs";
    ASSERT_TRUE(player.Start(folder.path, config, {file.string()}));
    ASSERT_TRUE(player.WaitFor(framed, 40));
    const Image empty = player.Shot();
    openTree();
    save(player.Shot(), "tree");

    // "B Coy, 1st Bn" (row 6) onto the map; "C Coy, 1st Bn" (row 7) under 2nd Battalion HQ (row 9).
    // A loaded machine draws the map's symbols a while after its frame: wait for them, not a fixed time.
    auto symbolShown = [&](const Image& s) { return changed(empty, s) > 40; };
    player.Drag(160, kSideRow + 6 * kRow, kDropX, kDropY, 1);
    player.Pause(800);
    player.WaitFor(symbolShown, 10);
    const Image dropped = player.Shot();
    save(dropped, "dropped");
    EXPECT_GT(changed(empty, dropped), 40) << "the company's symbol at the drop point";
    player.Drag(160, kSideRow + 7 * kRow, 150, kSideRow + 9 * kRow, 1);
    player.Pause(800);
    save(player.Shot(), "moved");

    // Ctrl+S, then File > Close without a question and File > Open through the file dialog.
    const std::string before = FileText(file);
    player.Key(XK_Control_L, true);
    TypeKey(x, XK_s);
    player.Key(XK_Control_L, false);
    for (int i = 0; i < 100 && FileText(file) == before; ++i)
        player.Pause(100);
    EXPECT_NE(FileText(file), before) << "Ctrl+S saved";
    player.Pause(1000);
    fileItem(MenuRow(2, 0));
    player.Pause(1000);
    save(player.Shot(), "closed");
    fileItem(MenuRow(1, 0));
    player.Move(kEditorWidth / 2, kEditorHeight / 2 - 40);
    TypeText(x, file.string());
    TypeKey(x, XK_Return);
    const bool reopened = player.WaitFor(framed, 40);
    player.Pause(1000);
    player.WaitFor(symbolShown, 10);
    const Image again = player.Shot();
    save(again, "reopened");
    ASSERT_TRUE(reopened);
    EXPECT_GT(changed(empty, again), 40) << "the company's symbol at the drop point after the reopening";
    openTree();
    save(player.Shot(), "reopened-tree");
    player.Stop();
    XCloseDisplay(x);

    // Read back headless on a screen of the same size: the company within a
    // cell's snap of the drop point, the other company under its new HQ.
    {
        testsupport::PlotwrightSession session;
        ASSERT_TRUE(session.Start({file.string()}));
        ASSERT_NE(session.Document(), nullptr);
        auto* view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
        ASSERT_NE(view, nullptr);
        std::function<ScenRealForce*(ScenRealForce*, const std::string&)> find = [&](ScenRealForce* unit,
                                                                                   const std::string& name) {
            if (!unit || name == unit->GetName())
                return unit;
            for (const auto& sub : unit->GetSubordinates())
                if (ScenRealForce* found = find(sub.Get(), name))
                    return found;
            return static_cast<ScenRealForce*>(nullptr);
        };
        ScenRealForce* top = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
        ScenRealForce* company = find(top, "B Coy, 1st Bn");
        ScenRealForce* moved = find(top, "C Coy, 1st Bn");
        ASSERT_TRUE(company && moved);
        EXPECT_EQ(company->GetStatus(), ScenBaseForce::kStatusOnMap);
        const platform::Point at = platform::ClientToScreen(*view, view->MapToWindow(company->GetLocation()));
        EXPECT_LE(std::abs(at.x - kDropX) + std::abs(at.y - kDropY), 24) << at.x << "," << at.y;
        EXPECT_EQ(std::string(moved->GetParentForce()->GetName()), "2nd Battalion HQ");
        session.prompter.Answer(platform::IDNO);
        session.Stop();
    }

    // The game plays the saved file for two hours.
    const fs::path log = folder.path / "play.log";
    const std::string command = "cd '" + folder.path.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                "XDG_CONFIG_HOME='" + config + "' HALBERD_TEST_RUN='scenario=Scenarios/Valmoro.hbs;" +
                                "minutes=120;speed=4;seed=5;log=" + log.string() +
                                "' timeout 300 ./Halberd > play.out 2> play.err";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << FileText(folder.path / "play.err").substr(0, 2000);
    EXPECT_NE(FileText(log).find("Test run passed: 120 game minutes in "), std::string::npos) << FileText(log);
#endif
}

#ifdef HALBERD_XVFB
namespace {

// The scenario menu's top items as the frame lays them out, from the left.
std::vector<platform::Rect> ScenarioMenuBar()
{
    platform::MenuBar bar;
    bar.SetMenu(&PlotwrightResources().menus.at(plotwright::kScenarioMenu));
    return bar.Layout();
}

int TopItem(const std::string& label)
{
    const platform::MenuTemplate& menu = PlotwrightResources().menus.at(plotwright::kScenarioMenu);
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        if (platform::MenuLabel(menu.items[i].text) == label)
            return static_cast<int>(i);
    return -1;
}

// The width of a pop-up of these items, as it is drawn.
int PopupWidth(const std::vector<platform::MenuItemTemplate>& items)
{
    int labels = 0, shortcuts = 0;
    const auto font = platform::GetStockFont(platform::ANSI_VAR_FONT);
    for (const platform::MenuItemTemplate& item : items) {
        labels = std::max(labels, platform::GetTextEngine().MeasureLine(font, platform::MenuLabel(item.text)).cx);
        shortcuts = std::max(shortcuts, platform::GetTextEngine().MeasureLine(font, platform::MenuShortcut(item.text)).cx);
    }
    return 20 + labels + (shortcuts > 0 ? 24 + shortcuts : 0) + 20 + 6;
}

// The centre of an item of a pop-up whose top is at y: items of 18 pixels, separators of 8.
int PopupRow(const std::vector<platform::MenuItemTemplate>& items, int index, int top)
{
    int y = top + 3;
    for (int i = 0; i < index; ++i)
        y += items[static_cast<std::size_t>(i)].text.empty() ? 8 : 18;
    return y + 9;
}

int ItemOf(const std::vector<platform::MenuItemTemplate>& items, const std::string& label)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (platform::MenuLabel(items[i].text) == label)
            return static_cast<int>(i);
    return -1;
}

// An edit whose text is selected: the highlight's colour within the box.
bool EditSelected(const Image& shot, const platform::Rect& box)
{
    int lit = 0;
    for (int py = box.top; py < box.bottom; ++py)
        for (int px = box.left; px < box.right; ++px)
            lit += Rgb(shot, px, py) == 0x000080 ? 1 : 0;
    return lit > 20;
}

// A grid of white cells with text in its rows within a box of the screen.
bool GridShown(const Image& shot, const platform::Rect& box)
{
    int white = 0, dark = 0;
    for (int py = box.top; py < box.bottom; ++py)
        for (int px = box.left; px < box.right; ++px) {
            const std::uint32_t c = Rgb(shot, px, py);
            white += c == 0xFFFFFF ? 1 : 0;
            dark += ((c >> 16) & 0xFF) < 0x50 && ((c >> 8) & 0xFF) < 0x50 && (c & 0xFF) < 0x50 ? 1 : 0;
        }
    return white > box.Width() * box.Height() * 3 / 4 && dark > 60;
}

ScenRealForce* FindUnit(ScenRealForce* unit, const std::string& name)
{
    if (!unit || name == unit->GetName())
        return unit;
    for (const auto& sub : unit->GetSubordinates())
        if (ScenRealForce* found = FindUnit(sub.Get(), name))
            return found;
    return nullptr;
}

} // namespace
#endif

// One designer's session on the demo, by pointer and keyboard alone: a
// company dragged from the Units tab onto the map, its morale set from the
// Unit menu, a Secure objective laid with the palette's task tool, its points
// typed in the side's victory conditions, a day's supply share typed in the
// side's supply schedule, the briefing typed, then
// Ctrl+S, File > Close and File > Open. The reopened file, read headless,
// holds every edit, and the game plays it for eight hours.
TEST(XvfbPlotwright, ADesignersSessionOfUnitMoraleObjectiveVictoryPointsSupplyAndBriefingIsSavedReopenedAndPlayed)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    EditorFolder folder;
    xvfbtest::XServer server(kEditorWidth, kEditorHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kEditorWidth, kEditorHeight);
    player.name = "Plotwright";
    const std::string config = (folder.path / "config").string();
    auto save = [](const Image& shot, const std::string& name) {
        platform::WritePngFile(shot, "test-output/xvfb-plotwright-session-" + name + ".png");
    };
    auto framed = [](const Image& s) {
        int map = 0;
        for (int px = 300; px < kEditorWidth - 20; px += 20)
            map += Rgb(s, px, 520) != kFace && Rgb(s, px, 520) != 0x808080 ? 1 : 0;
        return Rgb(s, kEditorWidth - 10, 3) == kFace && Rgb(s, 130, 600) == kFace && map > 20;
    };
    const platform::MenuTemplate& scenarioMenu = PlotwrightResources().menus.at(plotwright::kScenarioMenu);
    const std::vector<platform::Rect> bar = ScenarioMenuBar();
    // A pop-up of the menu bar: its title clicked, then its item.
    auto menuItem = [&](const std::string& title, const std::string& label, const char* shot) {
        const int top = TopItem(title);
        const platform::Rect& r = bar[static_cast<std::size_t>(top)];
        player.Click((r.left + r.right) / 2, 9);
        EXPECT_TRUE(player.WaitFor([&](const Image& s) { return Rgb(s, r.left + 10, 9) != kFace; }, 10)) << title;
        player.Pause(300);
        const auto& items = scenarioMenu.items[static_cast<std::size_t>(top)].items;
        const int index = ItemOf(items, label);
        EXPECT_GE(index, 0) << label;
        player.Move(r.left + 40, PopupRow(items, index, platform::kMenuBarHeight));
        player.Pause(300);
        if (shot)
            save(player.Shot(), shot);
        player.Click(r.left + 40, PopupRow(items, index, platform::kMenuBarHeight));
        player.Pause(800);
    };
    constexpr int kTabRow = platform::kMenuBarHeight + 160 + 11;
    constexpr int kSideRow = 208, kRow = 15;
    constexpr int kDropX = 1055, kDropY = 303;
    // The objective's place: open ground left of the drop.
    constexpr int kTaskX = 836, kTaskY = 300;
    constexpr const char* kBriefing = "Hold the bridges at Ascea until relieved";

    const fs::path file = folder.path / "Scenarios/Valmoro.hbs";
    ASSERT_TRUE(player.Start(folder.path, config, {file.string()}));
    ASSERT_TRUE(player.WaitFor(framed, 40));
    const Image empty = player.Shot();
    save(empty, "opened");

    // The Units tab, the first side's first chain opened by its expand buttons
    // (9 pixels square, 19 further right each level down), each waited for;
    // then "B Coy, 1st Bn" (row 6) onto the map.
    player.Click(76, kTabRow);
    for (int level = 0; level < 5; ++level) {
        const int bx = 14 + 19 * level, by = kSideRow + level * kRow;
        const bool button = player.WaitFor([&](const Image& s) { return (Rgb(s, bx - 4, by) & 0xFF) < 0xA0; }, 10);
        ASSERT_TRUE(button) << "the expand button of level " << level;
        // a collapsed one shows a plus: its upright bar
        if (Rgb(player.Shot(), bx, by - 2) != 0xFFFFFFu) {
            player.Click(bx, by);
            EXPECT_TRUE(player.WaitFor([&](const Image& s) { return Rgb(s, bx, by - 2) == 0xFFFFFFu; }, 10))
                << "level " << level << " opened";
        }
    }
    player.Pause(300);
    save(player.Shot(), "tree");
    player.Drag(160, kSideRow + 6 * kRow, kDropX, kDropY, 1);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return ChangedAround(empty, s, kDropX, kDropY, 10) > 40; }, 10))
        << "the company's symbol at the drop point";
    player.Pause(300);
    save(player.Shot(), "dropped");

    // Unit > Set Morale > "30% +/- Var": the levels open beside their item.
    {
        const int top = TopItem("Unit");
        const platform::Rect& r = bar[static_cast<std::size_t>(top)];
        const auto& items = scenarioMenu.items[static_cast<std::size_t>(top)].items;
        const int morale = ItemOf(items, "Set Morale");
        const auto& levels = items[static_cast<std::size_t>(morale)].items;
        const int thirty = ItemOf(levels, "30% +/- Var");
        player.Click((r.left + r.right) / 2, 9);
        player.Pause(500);
        const int row = PopupRow(items, morale, platform::kMenuBarHeight);
        player.Move(r.left + 40, row);
        player.Pause(500);
        const int childLeft = r.left + PopupWidth(items) - 3;
        const int childRow = PopupRow(levels, thirty, row - 9 - 3);
        player.Move(childLeft + 30, row);
        player.Move(childLeft + 30, childRow);
        EXPECT_TRUE(player.WaitFor([&](const Image& s) { return Rgb(s, childLeft + 10, childRow) == 0x000080u; }, 10))
            << "the level lit under the pointer";
        const Image menu = player.Shot();
        save(menu, "morale-menu");
        EXPECT_EQ(Rgb(menu, r.left + 10, row), 0x000080u) << "its item lit while the levels are open";
        player.Click(childLeft + 30, childRow);
        player.Pause(800);
    }

    // The palette's Secure button, then a click on open ground lays the objective.
    const Image beforeTask = player.Shot();
    player.Click(130 + 32 + 16, platform::kMenuBarHeight + 2 + 12);
    player.Pause(500);
    save(player.Shot(), "secure-tool");
    player.Click(kTaskX, kTaskY);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return ChangedAround(beforeTask, s, kTaskX, kTaskY, 10) > 40; }, 10))
        << "the objective's marker at the click";
    player.Pause(300);
    save(player.Shot(), "objective");

    // Side > Victory Conditions: the objective's completion points typed into its row, then OK.
    // Its grid lists the side's tasks, the new Secure task last.
    menuItem("Side", "Victory Conditions", nullptr);
    const bool victoryShown = player.WaitFor([](const Image& s) { return Rgb(s, 400, 290) == 0x000080; }, 10);
    const Image victory = player.Shot();
    save(victory, "victory");
    ASSERT_TRUE(victoryShown) << "the victory conditions' caption";
    EXPECT_TRUE(GridShown(victory, {220, 337, 1045, 590})) << "the victory task grid";
    player.Click(705, 545);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return EditSelected(s, {675, 537, 735, 553}); }, 10))
        << "the cell's edit with its text selected";
    TypeText(x, "40");
    TypeKey(x, XK_Return);
    // the totals show the 40 more: "Total Objective Points" and "Grand Total"
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return ChangedAround(victory, s, 705, 635, 12) > 10; }, 10))
        << "the objective points' total";
    const Image typed = player.Shot();
    save(typed, "victory-typed");
    EXPECT_GT(ChangedAround(victory, typed, 705, 661, 12), 10) << "the grand total";
    player.Click(940, 710);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 400, 290) != 0x000080; }, 10)) << "OK closes it";

    // Side > Supply Schedule: day 2's share typed into the daily grid, then OK.
    menuItem("Side", "Supply Schedule", "side-menu");
    const bool supplyShown = player.WaitFor([](const Image& s) { return Rgb(s, 600, 346) == 0x000080; }, 10);
    const Image supply = player.Shot();
    save(supply, "supply");
    ASSERT_TRUE(supplyShown) << "the supply schedule's caption";
    EXPECT_TRUE(GridShown(supply, {295, 410, 470, 620})) << "the daily grid";
    EXPECT_TRUE(GridShown(supply, {511, 410, 830, 600})) << "the entry points' grid";
    player.Click(360, 438);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return EditSelected(s, {330, 430, 400, 447}); }, 10))
        << "the cell's edit with its text selected";
    TypeText(x, "37.5");
    TypeKey(x, XK_Return);
    player.Pause(400);
    save(player.Shot(), "supply-typed");
    player.Click(876, 656);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 600, 346) != 0x000080; }, 10)) << "OK closes it";

    // Side > Briefing: a line typed into the briefing box, then OK.
    menuItem("Side", "Briefing", nullptr);
    const bool briefingShown = player.WaitFor([](const Image& s) { return Rgb(s, 640, 197) == 0x000080; }, 10);
    ASSERT_TRUE(briefingShown) << "the briefing's caption";
    player.Click(640, 395);
    player.Pause(300);
    TypeText(x, kBriefing);
    player.Pause(300);
    save(player.Shot(), "briefing");
    player.Click(852, 797);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 640, 197) != 0x000080; }, 10)) << "OK closes it";

    // Ctrl+S, then File > Close without a question and File > Open through the file dialog.
    const std::string before = FileText(file);
    player.Key(XK_Control_L, true);
    TypeKey(x, XK_s);
    player.Key(XK_Control_L, false);
    for (int i = 0; i < 100 && FileText(file) == before; ++i)
        player.Pause(100);
    EXPECT_NE(FileText(file), before) << "Ctrl+S saved";
    player.Pause(1000);
    save(player.Shot(), "saved");
    menuItem("File", "Close", nullptr);
    player.Pause(1000);
    save(player.Shot(), "closed");
    player.Click(16, 9);
    player.Pause(500);
    player.Click(30, MenuRow(1, 0));
    player.Pause(800);
    player.Move(kEditorWidth / 2, kEditorHeight / 2 - 40);
    TypeText(x, file.string());
    TypeKey(x, XK_Return);
    const bool reopened = player.WaitFor(framed, 40);
    player.Pause(1000);
    player.WaitFor([&](const Image& s) {
        return ChangedAround(empty, s, kDropX, kDropY, 10) > 40 && ChangedAround(empty, s, kTaskX, kTaskY, 10) > 40;
    }, 10);
    const Image again = player.Shot();
    save(again, "reopened");
    ASSERT_TRUE(reopened);
    EXPECT_GT(ChangedAround(empty, again, kDropX, kDropY, 10), 40) << "the company's symbol at the drop point";
    EXPECT_GT(ChangedAround(empty, again, kTaskX, kTaskY, 10), 40) << "the objective's marker";
    player.Stop();
    XCloseDisplay(x);

    // Read back headless on a screen of the same size.
    {
        testsupport::PlotwrightSession session;
        ASSERT_TRUE(session.Start({file.string()}));
        ASSERT_NE(session.Document(), nullptr);
        auto* view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
        ASSERT_NE(view, nullptr);
        auto screenOf = [&](const ZRPoint<int32_t>& point) {
            return platform::ClientToScreen(*view, view->MapToWindow(point));
        };
        ScenSide* allied = session.Document()->GetScenario()->GetSides()[0].Get();
        ScenRealForce* company = FindUnit(allied->GetTopForce(), "B Coy, 1st Bn");
        ASSERT_NE(company, nullptr);
        EXPECT_EQ(company->GetStatus(), ScenBaseForce::kStatusOnMap);
        const platform::Point at = screenOf(company->GetLocation());
        EXPECT_LE(std::abs(at.x - kDropX) + std::abs(at.y - kDropY), 24) << at.x << "," << at.y;
        EXPECT_EQ(company->GetMorale().GetRaw(), 1229) << "30 % without variation";
        // the objective within a few pixels of the click, with its victory condition
        ScenTask* objective = nullptr;
        for (const auto& entry : allied->GetTaskList()) {
            ScenTask* task = entry.Get();
            const platform::Point p = screenOf(task->GetLocation());
            if (task->GetType() == kTaskSecure && std::abs(p.x - kTaskX) + std::abs(p.y - kTaskY) <= 8)
                objective = task;
        }
        ASSERT_NE(objective, nullptr) << "a Secure task at the click";
        const ScenVictoryCondition* condition = allied->FindVictoryConditionForTask(objective);
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->GetCompletionPoints(), 40);
        const auto& days = allied->GetDailySupplyPriorities();
        bool dayTwo = false;
        for (const auto& record : days)
            if (record.Get() && record.Get()->GetDay() == 2) {
                EXPECT_EQ(record.Get()->GetPriority(), CPodFloat(0.375)) << "day 2";
                dayTwo = true;
            } else if (record.Get()) {
                EXPECT_EQ(record.Get()->GetPriority(), CPodFloat(1)) << "day " << record.Get()->GetDay();
            }
        EXPECT_TRUE(dayTwo);
        EXPECT_EQ(allied->GetBriefing(), kBriefing);
        session.prompter.Answer(platform::IDNO);
        session.Stop();
    }

    // The game plays the saved file for eight hours.
    const fs::path log = folder.path / "play.log";
    const std::string command = "cd '" + folder.path.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                "XDG_CONFIG_HOME='" + config + "' HALBERD_TEST_RUN='scenario=Scenarios/Valmoro.hbs;" +
                                "minutes=480;speed=4;log=" + log.string() + "' timeout 600 ./Halberd > play.out 2> play.err";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << FileText(folder.path / "play.err").substr(0, 2000);
    EXPECT_NE(FileText(log).find("Test run passed: 480 game minutes in "), std::string::npos) << FileText(log);
#endif
}
