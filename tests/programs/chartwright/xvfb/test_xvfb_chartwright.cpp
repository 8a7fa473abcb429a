// The built map editor on a real X server of 1280 x 1024, driven through XTest
// as a map maker drives it, in one play: it starts asking for a new map's size
// over its menu bar, the layer bar at its left and the grey client area, and
// Cancel leaves them without a map; File > Open and the real file
// dialog, which starts in Maps, open the demo map in a maximised child frame
// with its layers listed in the bar; View > Layer Bar hides and shows the bar;
// the status bar, the tool bars' tips and prompts, the tools bar floated and
// docked back; the Road row and the line tool draw a road in three clicks; Ctrl+S saves it;
// File > Close and File > Open show it again, as the recent file on the File
// menu does at a second start of the program after OK made its new map; the foot movement table opens over the map; File > Exit ends with
// code 0. The saved map holds that one road more than the built one, and the
// game plays its demo on it. The screenshots are test-output/xvfb-chartwright-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#ifdef HALBERD_XVFB
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#include "support/MapDigest.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kClientGrey = 0x808080;
// The layer bar's column: 200 pixels from the left, below the menu bar.
constexpr int kBarWidth = 200;

std::uint32_t Rgb(const Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

// The program's window: the one top-level window of that name.
::Window NamedWindow(Display* x, const char* name)
{
    ::Window root = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(x, children[i], &title) && title) {
            if (std::string(title) == name)
                found = children[i];
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// The window's icon as the window list reads it: width, height, then ARGB pixels.
std::vector<unsigned long> WindowIcon(Display* x, ::Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> icon;
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 16, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        icon.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return icon;
}

// Drops a file on the target as a file manager does: the drag's enter, position
// and drop, then the file's address handed over through the drag's selection.
// True once the target said it finished.
bool DropFile(Display* x, ::Window target, const std::string& path, int rootX, int rootY)
{
    const Atom uriList = XInternAtom(x, "text/uri-list", False);
    const Atom selection = XInternAtom(x, "XdndSelection", False);
    const ::Window source = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x, selection, source, CurrentTime);
    auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(x, type, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(source);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(x, target, False, NoEventMask, &e);
        XFlush(x);
    };
    send("XdndEnter", 5L << 24, static_cast<long>(uriList), 0, 0);
    send("XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
         static_cast<long>(XInternAtom(x, "XdndActionCopy", False)));
    send("XdndDrop", 0, CurrentTime, 0, 0);
    const std::string uri = "file://" + path + "\r\n";
    bool finished = false;
    for (int i = 0; i < 500 && !finished; ++i) {
        while (XPending(x) && !finished) {
            XEvent e;
            XNextEvent(x, &e);
            if (e.type == SelectionRequest && e.xselectionrequest.owner == source) {
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XChangeProperty(x, r.requestor, r.property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
                XEvent answer{};
                answer.xselection.type = SelectionNotify;
                answer.xselection.requestor = r.requestor;
                answer.xselection.selection = r.selection;
                answer.xselection.target = r.target;
                answer.xselection.property = r.property;
                answer.xselection.time = r.time;
                XSendEvent(x, r.requestor, False, NoEventMask, &answer);
                XFlush(x);
            } else if (e.type == ClientMessage && e.xclient.message_type == XInternAtom(x, "XdndFinished", False)) {
                finished = true;
            }
        }
        if (!finished)
            xvfbtest::ProgramPlayer::Pause(10);
    }
    XDestroyWindow(x, source);
    XFlush(x);
    return finished;
}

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

// Pixels of a row of the view's area that are neither the face nor the empty client's grey.
int MapPixels(const Image& s, int y)
{
    int map = 0;
    for (int px = kBarWidth + 40; px < kWidth - 40; px += 20)
        map += Rgb(s, px, y) != kFace && Rgb(s, px, y) != kClientGrey ? 1 : 0;
    return map;
}

// Pixels of the layer bar's list that are not white nor face: the rows' icons and names.
int LayerRowPixels(const Image& s)
{
    int ink = 0;
    for (int py = platform::kMenuBarHeight + 4; py < platform::kMenuBarHeight + 200; py += 2)
        for (int px = 6; px < kBarWidth - 20; px += 2)
            ink += Rgb(s, px, py) != kFace && Rgb(s, px, py) != 0xFFFFFF ? 1 : 0;
    return ink;
}

// The centre of a File pop-up item: items of 18 pixels, separators of 8.
int MenuRow(int items, int separators) { return platform::kMenuBarHeight + 3 + items * 18 + separators * 8 + 9; }

// A top item of the map's menu bar (File, View, Map, Tools), as the bar lays them out.
platform::Rect MenuItemRect(int index)
{
    const platform::MenuTemplate bar{{{"&File", 0, {}}, {"&View", 0, {}}, {"&Map", 0, {}}, {"&Tools", 0, {}}}};
    platform::MenuBar menu;
    menu.SetMenu(&bar);
    return menu.Layout()[size_t(index)];
}
int MenuColumn(int index) { return (MenuItemRect(index).left + MenuItemRect(index).right) / 2; }

// The tool bars' row under the menu bar: the main bar (a gripper, New, Open,
// Save, a separator, About), then the tools bar (a gripper and five tools).
constexpr int kBarRow = 26;
constexpr int kMainBarWidth = 2 + 8 + 3 * 23 + 8 + 23 + 2;
constexpr int kToolsBarWidth = 2 + 8 + 5 * 23 + 2;
constexpr int kStatusTop = kHeight - 20;
// The layer bar's row of the Road layer (Texts, Text, Fortifications, Fort,
// Roads, Track, Minor Road, Road), rows of 28 pixels from the bar's top.
constexpr int kRoadRowY = platform::kMenuBarHeight + kBarRow + 2 + 7 * 28 + 14;

// Pixels of a rectangle that are not the face colour.
int InkIn(const Image& s, const platform::Rect& r)
{
    int ink = 0;
    for (int py = r.top; py < r.bottom; ++py)
        for (int px = r.left; px < r.right; ++px)
            ink += Rgb(s, px, py) != kFace ? 1 : 0;
    return ink;
}
// The dark pixels of the status bar's message pane from x on.
int StatusInk(const Image& s, int fromX)
{
    int ink = 0;
    for (int py = kStatusTop + 4; py < kHeight - 4; ++py)
        for (int px = fromX; px < 600; ++px)
            ink += (Rgb(s, px, py) & 0xFF) < 0x60 ? 1 : 0;
    return ink;
}
// The road's three points on the screen, over open fields of the demo's north.
constexpr int kRoad[3][2] = {{800, 150}, {1000, 300}, {1150, 180}};

// The buttons of the new map's dialog, centred on the screen.
constexpr int kNewMapOk[2] = {786, 420};
constexpr int kNewMapCancel[2] = {786, 449};

// The colours along the road: its points and the middles of its two lengths.
std::vector<std::uint32_t> AlongRoad(const Image& s)
{
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 3; ++i) {
        colours.push_back(Rgb(s, kRoad[i][0], kRoad[i][1]));
        if (i < 2)
            colours.push_back(Rgb(s, (kRoad[i][0] + kRoad[i + 1][0]) / 2, (kRoad[i][1] + kRoad[i + 1][1]) / 2));
    }
    return colours;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> DumpLines(const fs::path& map, testsupport::MapDigest& digest)
{
    CPodDatabase database;
    EXPECT_TRUE(database.Open(map.string().c_str(), CPodDatabase::kReadOnly)) << map;
    digest = testsupport::ComputeMapDigest(database);
    std::istringstream dump(testsupport::DumpMap(database));
    std::set<std::string> lines;
    for (std::string line; std::getline(dump, line);)
        lines.insert(line);
    return lines;
}

} // namespace
#endif

TEST(XvfbChartwright, OpensTheDemoDrawsARoadSavesItAndShowsItAgainAndTheGamePlaysTheEditedMap)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    const fs::path folder = fs::absolute("test-output/xvfb-chartwright-program");
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    xvfbtest::CopyProgramFiles(folder, {"Chartwright", "libhalberd_platform.so", "libksui.so", "Maps", "Graphics",
                                        "Halberd", "Estabs", "Sounds", "Scenarios"});
    // the map is saved: a copy of its own, never a link to the built one
    const fs::path mapFile = folder / "Maps/Valmoro.hbp";
    const fs::path builtMap = fs::path(HALBERD_PROGRAM_DIR) / "Maps/Valmoro.hbp";
    fs::remove(mapFile);
    fs::copy_file(builtMap, mapFile);
    const std::string builtBytes = FileBytes(builtMap);
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kWidth, kHeight);
    player.name = "Chartwright";
    auto save = [](const Image& shot, const std::string& name) {
        platform::WritePngFile(shot, "test-output/xvfb-chartwright-" + name + ".png");
    };
    auto empty = [](const Image& s) {
        return Rgb(s, kWidth - 10, 3) == kFace && Rgb(s, kBarWidth / 2, 900) != kClientGrey &&
               Rgb(s, 700, 500) == kClientGrey && MapPixels(s, 500) == 0;
    };
    auto opened = [](const Image& s) {
        return MapPixels(s, 300) > 30 && MapPixels(s, 700) > 30 && LayerRowPixels(s) > 200 &&
               Rgb(s, kWidth - 10, 3) == kFace;
    };
    auto openMenu = [&](int index) {
        player.Click(MenuColumn(index), 9);
        // the pop-up's left margin, over the white layer list below the bars
        EXPECT_TRUE(player.WaitFor(
            [&](const Image& s) { return Rgb(s, MenuItemRect(index).left + 3, platform::kMenuBarHeight + 30) == kFace; },
            10));
        player.Pause(300);
    };
    // File > Open and the real file dialog, which starts in Maps: the name alone opens the map
    auto openMap = [&](const std::string& shotName) {
        openMenu(0);
        if (!shotName.empty())
            save(player.Shot(), "file-menu");
        player.Click(30, MenuRow(1, 0));
        player.Pause(800);
        if (!shotName.empty())
            save(player.Shot(), shotName);
        player.Move(kWidth / 2, kHeight / 2 - 40);
        for (char c : std::string("Valmoro.hbp"))
            TypeKey(x, static_cast<KeySym>(static_cast<unsigned char>(c)));
        TypeKey(x, XK_Return);
        return player.WaitFor(opened, 60);
    };
    auto exitProgram = [&] {
        // File of a map: New, Open, Close, Save, -, the one recent file, -, Exit
        openMenu(0);
        player.Click(30, MenuRow(5, 2));
        int code = -1;
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = player.Ended(code);
            xvfbtest::ProgramPlayer::Pause(100);
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(code, 0);
    };

    // the start asks for a new map's size over the frame; Cancel and leaves the frame empty
    auto newMapDialog = [](const Image& s) { return Rgb(s, kWidth / 2, kHeight / 2) == kFace; };
    ASSERT_TRUE(player.Start(folder, (folder / "config").string(), {}));
    const bool asked = player.WaitFor(newMapDialog, 40);
    save(player.Shot(), "new-map-dialog");
    ASSERT_TRUE(asked) << "the map data dialog of a new map";
    player.Click(kNewMapCancel[0], kNewMapCancel[1]);
    const bool started = player.WaitFor(empty, 40);
    save(player.Shot(), "empty");
    ASSERT_TRUE(started) << "the menu bar, the layer bar and the empty client area";
    // the frame's icon on the program's window: black edge, green land
    const std::vector<unsigned long> icon = WindowIcon(x, NamedWindow(x, "Halberd"));
    ASSERT_GE(icon.size(), 2u + 32 * 32) << "the window has an icon";
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    EXPECT_EQ(icon[2] & 0xFFFFFFFFu, 0xFF000000u);
    EXPECT_EQ(icon[2 + 4 * 32 + 4] & 0xFFFFFFFFu, 0xFF96C86Eu);

    const bool shown = openMap("open-dialog");
    const Image map = player.Shot();
    save(map, "opened");
    ASSERT_TRUE(shown) << "the map in the view and its layers in the bar";

    // View > Layer Bar hides the bar, the map taking its column, and shows it again
    auto viewLayerBar = [&] {
        openMenu(1);
        player.Click(MenuColumn(1) + 20, MenuRow(0, 0));
    };
    auto barGone = [](const Image& s) {
        int map = 0;
        for (int py = 300; py < 900; py += 20)
            map += Rgb(s, 100, py) != kFace && Rgb(s, 100, py) != 0xFFFFFF && Rgb(s, 100, py) != kClientGrey ? 1 : 0;
        return map > 20;
    };
    viewLayerBar();
    const bool hidden = player.WaitFor(barGone, 20);
    save(player.Shot(), "bar-hidden");
    EXPECT_TRUE(hidden) << "the map fills the layer bar's column";
    viewLayerBar();
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return !barGone(s) && LayerRowPixels(s) > 200; }, 20))
        << "the bar and its rows back at the left";

    // the status bar says "Ready"; resting on the Line button shows its prompt there and its tip below it
    const platform::Rect toolsRow{kMainBarWidth, platform::kMenuBarHeight, kMainBarWidth + kToolsBarWidth,
                                  platform::kMenuBarHeight + kBarRow};
    const Image docked = player.Shot();
    EXPECT_GT(StatusInk(docked, 4), 20) << "Ready";
    EXPECT_EQ(StatusInk(docked, 60), 0);
    EXPECT_GT(InkIn(docked, {2, platform::kMenuBarHeight + 4, kMainBarWidth - 2, platform::kMenuBarHeight + 22}), 100)
        << "the main bar's pictures";
    EXPECT_GT(InkIn(docked, toolsRow.Inflate(-10, -4)), 100) << "the tools beside it";
    const int lineButtonX = kMainBarWidth + 2 + 8 + 23 + 11, buttonY = platform::kMenuBarHeight + 13;
    player.Move(lineButtonX, buttonY);
    player.Move(lineButtonX + 1, buttonY);
    auto tipShown = [&](const Image& s) {
        int tip = 0;
        for (int py = buttonY + 8; py < buttonY + 40; ++py)
            for (int px = lineButtonX - 10; px < lineButtonX + 60; ++px)
                tip += Rgb(s, px, py) == 0xFFFFE1 ? 1 : 0;
        return tip > 100 && StatusInk(s, 60) > 20;
    };
    const bool tip = player.WaitFor(tipShown, 10);
    save(player.Shot(), "tool-tip");
    EXPECT_TRUE(tip) << "the Line button's tip and its prompt in the status bar";

    // the tools bar dragged by its gripper floats in a small frame; a double click on its caption docks it back
    player.Drag(kMainBarWidth + 4, platform::kMenuBarHeight + 13, 640, 400, 1);
    auto floating = [&](const Image& s) {
        // the caption right of its title
        const std::uint32_t caption = Rgb(s, 700, 406);
        bool even = caption != kFace;
        for (int px = 700; px < 750; px += 10)
            even = even && Rgb(s, px, 406) == caption;
        // the tools' place on the row one plain colour
        const platform::Rect place = toolsRow.Inflate(-10, -4);
        int marks = 0;
        for (int py = place.top; py < place.bottom; ++py)
            for (int px = place.left; px < place.right; ++px)
                marks += Rgb(s, px, py) != Rgb(s, place.left, place.top) ? 1 : 0;
        return even && marks == 0 && InkIn(s, {642, 416, 760, 438}) > 100;
    };
    const bool floated = player.WaitFor(floating, 10);
    const Image floatShot = player.Shot();
    save(floatShot, "tools-floating");
    EXPECT_TRUE(floated) << "the tools in a floating frame, their place on the row empty: caption ";
    player.DoubleClick(720, 406);
    auto dockedBack = [&](const Image& s) {
        for (int py = toolsRow.top; py < toolsRow.bottom; ++py)
            for (int px = toolsRow.left; px < toolsRow.right; ++px)
                if (Rgb(s, px, py) != Rgb(docked, px, py))
                    return false;
        return !floating(s);
    };
    const bool back = player.WaitFor(dockedBack, 10);
    save(player.Shot(), "tools-docked");
    EXPECT_TRUE(back) << "the tools back beside the main bar, in their order";

    // the Road row, Tools > Line, and three clicks on the fields
    player.Click(80, kRoadRowY);
    player.Pause(300);
    openMenu(3);
    player.Click(MenuColumn(3) + 20, MenuRow(1, 0));
    player.Pause(300);
    const std::vector<std::uint32_t> before = AlongRoad(map);
    for (const auto& point : kRoad)
        player.Click(point[0], point[1]);
    auto roadDrawn = [&](const Image& s) {
        const std::vector<std::uint32_t> along = AlongRoad(s);
        // the middles of both lengths in one colour the fields there did not have
        return along[1] == along[3] && along[1] != before[1] && along[3] != before[3];
    };
    const bool drawn = player.WaitFor(roadDrawn, 20);
    save(player.Shot(), "road");
    ASSERT_TRUE(drawn) << "the road across the fields";

    // Ctrl+S writes the file
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Control_L), True, 0);
    TypeKey(x, XK_s);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Control_L), False, 0);
    XFlush(x);
    bool written = false;
    for (int i = 0; i < 100 && !written; ++i) {
        xvfbtest::ProgramPlayer::Pause(100);
        written = FileBytes(mapFile) != builtBytes;
    }
    EXPECT_TRUE(written) << "Ctrl+S saved the map";

    // File > Close leaves the empty client area; File > Open shows the road, now unselected
    openMenu(0);
    player.Click(30, MenuRow(2, 0));
    EXPECT_TRUE(player.WaitFor(empty, 20)) << "the map closed";
    ASSERT_TRUE(openMap(""));
    const bool again = player.WaitFor(roadDrawn, 20);
    const Image reopened = player.Shot();
    save(reopened, "reopened");
    EXPECT_TRUE(again) << "the saved road";
    const std::vector<std::uint32_t> road = AlongRoad(reopened);
    for (std::size_t i = 0; i < road.size(); ++i)
        EXPECT_EQ(road[i], road[1]) << "the road's colour at its points and middles, place " << i;

    // closed again, the saved map dropped on the frame from the desktop opens with its road
    openMenu(0);
    player.Click(30, MenuRow(2, 0));
    EXPECT_TRUE(player.WaitFor(empty, 20)) << "the map closed again";
    player.Move(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(DropFile(x, NamedWindow(x, "Halberd"), mapFile.string(), kWidth / 2, kHeight / 2))
        << "the drop was taken";
    const bool dropped = player.WaitFor([&](const Image& s) { return opened(s) && roadDrawn(s); }, 30);
    save(player.Shot(), "dropped");
    EXPECT_TRUE(dropped) << "the dropped map open with its road";

    // Map > Show Foot Movement Table: Map Name, Map Data, Map Effects, the two imports, -, two
    // table commands, -, the foot table
    openMenu(2);
    save(player.Shot(), "map-menu");
    player.Click(MenuColumn(2) + 20, MenuRow(7, 2));
    auto table = [](const Image& s) {
        // the grid's greys over the client area, the layer bar still beside it (with no
        // map view active its list is empty)
        int greys = 0;
        for (int py = 100; py < 1000; py += 25)
            for (int px = kBarWidth + 40; px < kWidth - 40; px += 25) {
                const std::uint32_t c = Rgb(s, px, py);
                greys += (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF) ? 1 : 0;
            }
        return greys > 1200 && Rgb(s, kBarWidth / 2, 500) == 0xFFFFFF;
    };
    const bool tableShown = player.WaitFor(table, 30);
    save(player.Shot(), "foot-table");
    EXPECT_TRUE(tableShown) << "the foot movement table over the client area";
    exitProgram();
    save(player.Shot(), "exit");

    // a second start: OK takes the new map's proposed size and shows the empty map,
    // and the recent file on the File menu shows the saved map with its road beside it
    ASSERT_TRUE(player.Start(folder, (folder / "config").string(), {}));
    ASSERT_TRUE(player.WaitFor(newMapDialog, 40));
    player.Click(kNewMapOk[0], kNewMapOk[1]);
    const bool newMap = player.WaitFor(
        [](const Image& s) {
            return Rgb(s, 700, 500) != kClientGrey && Rgb(s, kWidth / 2, kHeight / 2) != kFace && LayerRowPixels(s) > 200;
        },
        20);
    save(player.Shot(), "new-map");
    EXPECT_TRUE(newMap) << "the new map in its frame";
    // File's recent file, kept in the profile, opens it
    openMenu(0);
    save(player.Shot(), "recent-files");
    player.Click(30, MenuRow(4, 1));
    const bool secondStart = player.WaitFor(roadDrawn, 30);
    save(player.Shot(), "second-start");
    EXPECT_TRUE(secondStart) << "the road after a new start";
    // the untitled map would ask to be saved: this start ends unasked
    player.Stop();
    XCloseDisplay(x);

    // the saved map holds the built one's shapes and one road of three points more
    RegisterFoundationClasses();
    RegisterMapClasses();
    testsupport::MapDigest builtDigest, savedDigest;
    const std::set<std::string> builtShapes = DumpLines(builtMap, builtDigest);
    const std::set<std::string> savedShapes = DumpLines(mapFile, savedDigest);
    EXPECT_FALSE(savedDigest == builtDigest);
    std::vector<std::string> added, removed;
    std::set_difference(savedShapes.begin(), savedShapes.end(), builtShapes.begin(), builtShapes.end(),
                        std::back_inserter(added));
    std::set_difference(builtShapes.begin(), builtShapes.end(), savedShapes.begin(), savedShapes.end(),
                        std::back_inserter(removed));
    EXPECT_TRUE(removed.empty()) << removed.front();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].rfind("MapLine ", 0), 0u) << added[0];
    EXPECT_NE(added[0].find(" layer 43:"), std::string::npos) << added[0];
    EXPECT_EQ(std::count(added[0].begin(), added[0].end(), ','), 3) << added[0];

    // the game plays the demo on the edited map, headless
    const fs::path log = folder / "game.log";
    const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u HALBERD_DEMO " +
                                "XDG_CONFIG_HOME='" + (folder / "config").string() +
                                "' HALBERD_TEST_RUN='scenario=Scenarios/Valmoro.hbs;minutes=10;speed=4;seed=3;log=" +
                                log.string() + "' timeout 300 ./Halberd > game.out 2> game.err";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << FileBytes(folder / "game.out") << FileBytes(folder / "game.err");
    EXPECT_NE(FileBytes(log).find("Test run passed: 10 game minutes"), std::string::npos) << FileBytes(log);
    EXPECT_EQ(FileBytes(builtMap), builtBytes) << "the built map is never touched";
    fs::remove_all(folder);
#endif
}
