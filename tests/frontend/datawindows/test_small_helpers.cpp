// The small helpers the data windows and the tools share: file extensions, the
// walk over a cell's neighbours, the saved-pointer table, buffers freed at
// exit, the clipboard's text, the scoped working display, window placing and
// the version text on the map view.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/icons/IconResources.h"
#include "frontend/FGClipboard.h"
#include "frontend/SavedGlobals.h"
#include "frontend/WorkingWindowDisplay.h"
#include "frontend/datawindows/FileNameHelpers.h"
#include "frontend/datawindows/VersionText.h"
#include "frontend/datawindows/WindowHelpers.h"
#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "scenario/model/ScenGridWalkers.h"

namespace st = platform::styles;

// A name that does not match must come back unchanged along with the false result; the last two
// columns of those rows therefore repeat the name.
TEST(FileNames, ExtensionsAreTestedCutAndReplacedWithoutRegardToCase)
{
    // The extension counts with its dot and only at the very end: "hbs" and "Valmoro.hbs.bak" do
    // not match, while ".hbs" alone does and leaves an empty name.
    struct Case {
        std::string name;
        const char* extension;
        bool has;
        std::string removed;  // the name after RemoveExtension
        std::string replaced; // after ReplaceExtension with ".sav"
    } cases[] = {
        {"Valmoro.hbs", ".hbs", true, "Valmoro", "Valmoro.sav"},
        {"VALMORO.HBS", ".hbs", true, "VALMORO", "VALMORO.sav"},
        {"valmoro.hbs", ".HbS", true, "valmoro", "valmoro.sav"},
        {".hbs", ".hbs", true, "", ".sav"},
        {"hbs", ".hbs", false, "hbs", "hbs"},
        {"", ".hbs", false, "", ""},
        {"Valmoro.hbm", ".hbs", false, "Valmoro.hbm", "Valmoro.hbm"},
        {"Valmoro.hbs.bak", ".hbs", false, "Valmoro.hbs.bak", "Valmoro.hbs.bak"},
        {"Saved\\Game.HBG", ".hbg", true, "Saved\\Game", "Saved\\Game.sav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasExtension(c.name, c.extension), c.has) << c.name;
        // Both functions change the string in place, so each gets its own copy.
        std::string removed = c.name, replaced = c.name;
        EXPECT_EQ(RemoveExtension(removed, c.extension), c.has) << c.name;
        EXPECT_EQ(removed, c.removed);
        // The new extension is added as it is given, without taking over the case of the old one:
        // "VALMORO.HBS" becomes "VALMORO.sav".
        EXPECT_EQ(ReplaceExtension(replaced, c.extension, ".sav"), c.has) << c.name;
        EXPECT_EQ(replaced, c.replaced);
    }
}

// States outside the grid are skipped, not reported. From (0, 0) in a 4 x 3 grid, states 7, 0 and
// 1 would need row -1 and states 5, 6 and 7 column -1, which leaves 2, 3 and 4.
TEST(NeighbourWalk, VisitsTheNeighboursInsideTheGridAndKnowsTheDiagonals)
{
    // each visit: the state (0 north ... 7 north-west), column and row
    struct Visit {
        int32_t state, column, row;
        // Lets EXPECT_EQ compare whole lists, so order, count and positions are checked together.
        bool operator==(const Visit&) const = default;
    };
    struct Case {
        const char* name;
        int32_t column, row, width, height;
        std::vector<Visit> visits;
    } cases[] = {
        {"top-left corner", 0, 0, 4, 3, {{2, 1, 0}, {3, 1, 1}, {4, 0, 1}}},
        {"top-right corner", 3, 0, 4, 3, {{4, 3, 1}, {5, 2, 1}, {6, 2, 0}}},
        {"bottom-right corner", 3, 2, 4, 3, {{0, 3, 1}, {6, 2, 2}, {7, 2, 1}}},
        {"bottom-left corner", 0, 2, 4, 3, {{0, 0, 1}, {1, 1, 1}, {2, 1, 2}}},
        {"top edge", 1, 0, 4, 3, {{2, 2, 0}, {3, 2, 1}, {4, 1, 1}, {5, 0, 1}, {6, 0, 0}}},
        {"inside", 1, 1, 4, 3,
         {{0, 1, 0}, {1, 2, 0}, {2, 2, 1}, {3, 2, 2}, {4, 1, 2}, {5, 0, 2}, {6, 0, 1}, {7, 0, 0}}},
        {"a 1 x 1 grid", 0, 0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<Visit> visits;
        // The walker stands on the first valid neighbour right after construction, as the loop
        // reads it before the first Next. In a 1 x 1 grid it is done at once.
        NeighbourWalker walk(c.column, c.row, c.width, c.height);
        for (; !walk.IsDone(); walk.Next()) {
            visits.push_back({walk.GetState(), walk.GetColumn(), walk.GetRow()});
            // The states go clockwise from north, so the odd ones are the diagonals: 1, 3, 5 and
            // 7.
            EXPECT_EQ(walk.IsDiagonal(), walk.GetState() % 2 == 1) << c.name;
        }
        EXPECT_EQ(visits, c.visits) << c.name;
        // State 8, one past north-west, marks the end; it must not count as a diagonal.
        EXPECT_EQ(walk.GetState(), 8) << c.name;
        EXPECT_FALSE(walk.IsDiagonal());
    }
}

TEST(SavedGlobals, AMissingKeyLeavesTheOutValueAndTheLastStoreHolds)
{
    // Only the addresses matter here. Three variables give three different pointers, and their
    // values are never used.
    int scenario = 0, map = 0, other = 0;
    SavedGlobals saved;
    saved.Store("scenario", &scenario);
    saved.Store("map", &map);
    saved.Store("map", &other);
    struct Case {
        const char* key;
        bool found;
        void* expected;
    } cases[] = {{"scenario", true, &scenario}, {"map", true, &other}, {"ScenarioDocument", false, &map}};
    for (const Case& c : cases) {
        // The out value starts as &map. The missing key has to leave it so, while "map" must turn
        // it into &other, which a lookup that did nothing would fail to do.
        void* out = &map;
        EXPECT_EQ(saved.Fetch(c.key, out), c.found) << c.key;
        EXPECT_EQ(out, c.expected) << c.key;
    }
}

// The program's strings hold one byte per character, the clipboard UTF-8: the byte E9 goes out as
// C3 A9 and the euro sign's 80 as E2 82 AC.
TEST(Clipboard, TextGoesInAsTheProgramsBytesAndComesBackStrictly)
{
    struct Case {
        const char* name;
        std::string utf8In;  // what another program put there ("" when the program copies)
        std::string copied;  // what the program copies ("" when another program put it there)
        std::string utf8;    // what the clipboard holds
        std::string back;    // what the program reads
    } cases[] = {
        {"an empty text", "", "", "", ""},
        {"an e acute", "", "caf\xE9", "caf\xC3\xA9", "caf\xE9"},
        {"the euro sign of the code page", "", "\x80 5", "\xE2\x82\xAC 5", "\x80 5"},
        // a check mark has no byte in the code page
        {"a character without a byte", "ok \xE2\x9C\x93 caf\xC3\xA9", "", "ok \xE2\x9C\x93 caf\xC3\xA9", "ok ? caf\xE9"},
    };
    for (const Case& c : cases) {
        // An empty utf8In picks the program's own copy. The first row therefore copies an empty
        // string, which must still count as text on the clipboard.
        if (!c.utf8In.empty())
            platform::SetClipboardUtf8Text(c.utf8In);
        else
            EXPECT_TRUE(CopyTextToClipboard(c.copied)) << c.name;
        std::string held;
        // The held bytes are checked apart from the text read back, so that two matching errors in
        // the conversions cannot cancel each other out.
        ASSERT_TRUE(platform::GetClipboardUtf8Text(held)) << c.name;
        EXPECT_EQ(held, c.utf8) << c.name;
        // The starting text shows that an empty clipboard text really overwrites the caller's
        // string.
        std::string back = "unchanged";
        ASSERT_TRUE(GetClipboardText(back)) << c.name;
        // The three bytes of the check mark turn into a single question mark, and the text after
        // it is still converted.
        EXPECT_EQ(back, c.back) << c.name;
    }
}

namespace {

// The working window's calls, in order.
class RecordingWorkingWindow : public ZRWorkingWindow {
public:
    // Calls are kept as strings in one list, so a single comparison covers their order as well as
    // their arguments.
    void Hide() override { calls.push_back("hide"); }
    void Show() override { calls.push_back("show"); }
    void SetTitleAndText(const std::string& title, const std::string& text) override
    {
        calls.push_back(title + " / " + text);
    }
    void SetStatus(const std::string& text) override { calls.push_back("status " + text); }
    std::vector<std::string> calls;
};

} // namespace

TEST(WorkingWindowDisplay, ShowsTitleTextStatusAndProgressForItsScope)
{
    RecordingWorkingWindow window;
    // The registered window is shared by the whole program, so the earlier one is kept and put
    // back at the end.
    ZRWorkingWindow* before = ZRWorkingWindow::GetRegistered();
    ZRWorkingWindow::Register(&window);
    {
        WorkingWindowDisplay outer("Halberd", "Loading the map...");
        WorkingWindowDisplay::SetStatus("Reading layers");
        {
            // A nested display replaces the title and text but does not call Show again.
            WorkingWindowDisplay inner("Halberd", "Building the cache...");
            // The ratio is added to the status as a percentage: one in four gives "Zoom 2 (25%)".
            WorkingWindowDisplay::SetStatusProgress("Zoom 2", CPodFloat::Ratio(1, 4));
            EXPECT_EQ(ZRWorkingWindowDisplay::GetDepth(), 2);
        }
    }
    // This has to wait until the outer block has ended, because the outer display's destructor
    // still calls the window to hide it.
    ZRWorkingWindow::Register(before);
    // When the inner display ends, the outer one's text and its last status are sent again; only
    // the end of the outermost display hides the window.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"show", "Halberd / Loading the map...", "status Reading layers",
                                                      "Halberd / Building the cache...", "status Zoom 2 (25%)",
                                                      "Halberd / Loading the map...", "status Reading layers",
                                                      "hide"}));
}

TEST(WindowHelpers, WindowsArePlacedInTheirParentsCoordinates)
{
    platform::Window parent("TestParent"), child("TestChild");
    ASSERT_TRUE(platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {100, 50, 400, 350}, nullptr, 0));
    ASSERT_TRUE(platform::CreateWindowEx(child, 0, "", st::WS_CHILD | st::WS_VISIBLE, {10, 20, 60, 50}, &parent, 7));
    // Without a parent the rectangle is in screen coordinates.
    EXPECT_EQ(GetWindowRectInParent(parent), (platform::Rect{100, 50, 400, 350}));
    EXPECT_EQ(GetWindowRectInParent(child), (platform::Rect{10, 20, 60, 50}));
    // The size stays 50 by 30, so the right and bottom edges move along to 80 and 35.
    MoveWindowTo(child, 30, 5);
    EXPECT_EQ(GetWindowRectInParent(child), (platform::Rect{30, 5, 80, 35}));
    // With the parent at the screen's origin, the child's screen rectangle equals the one within
    // its parent, which shows that the child moved along with it.
    MoveWindowTo(parent, 0, 0);
    EXPECT_EQ(platform::GetWindowRect(child), (platform::Rect{30, 5, 80, 35}));
    // the client area grown 5 to the left and 10 at the bottom
    SetWindowClientRect(child, {-5, 0, 50, 40});
    // The rectangle is relative to the old client area at (30, 5): left 30 - 5 = 25, right 30 + 50
    // = 80, bottom 5 + 40 = 45.
    EXPECT_EQ(GetWindowRectInParent(child), (platform::Rect{25, 5, 80, 45}));
    EXPECT_FALSE(platform::GetUpdateRect(child).IsEmpty());
    platform::DestroyWindow(parent);
}

TEST(VersionText, TheVersionEndsTwoPixelsLeftOfThePointAndStartsTenAbove)
{
    EXPECT_EQ(GetVersionText(), "4.1.235");
    // Equal addresses show that both calls return a reference to one and the same string.
    EXPECT_EQ(&GetVersionText(), &GetVersionText());
    RegisterIconResources();
    const platform::Color ground = platform::RGB(20, 120, 40), ink = platform::RGB(200, 0, 0);
    platform::Image view(200, 100, ground);
    platform::DeviceContext dc(view);
    // the map view's client area's bottom-right corner
    const platform::Point corner{200, 100};
    DrawVersionText(dc, corner, ink);
    // "4" "." "1" "." "2" "3" "5": 6 + 3 + 4 + 3 + 6 + 6 + 6 pixels with the gaps
    const int32_t width = 34;
    // The rectangle starts inside out, so the first inked pixel sets all four sides. Right and
    // bottom lie one past the last inked pixel. If nothing were drawn, the checks below would
    // fail.
    platform::Rect inked{1000, 1000, -1, -1};
    for (int y = 0; y < view.Height(); ++y)
        for (int x = 0; x < view.Width(); ++x) {
            const platform::Color c = view.GetColor(x, y);
            // Every pixel must be exactly one of the two colours, so the glyphs have no blended
            // edges.
            ASSERT_TRUE(c == ground || c == ink) << x << ", " << y;
            if (c == ink)
                inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x + 1),
                         std::max(inked.bottom, y + 1)};
        }
    // With the corner at (200, 100) the ink starts at x = 200 - 34 - 2 = 164 and y = 90.
    EXPECT_EQ(inked.left, corner.x - width - 2);
    EXPECT_EQ(inked.top, corner.y - 10);
    // the last glyph's gap lies before the 2 pixels; no glyph reaches its bottom row
    EXPECT_EQ(inked.right, corner.x - 2 - 1);
    // The glyphs are seven pixels high and take rows 90 to 96.
    EXPECT_EQ(inked.bottom, corner.y - 10 + 7);
    // the "1" of its cell: its foot is three pixels wide
    const int32_t one = corner.x - width - 2 + 6 + 3;
    // Row 96 is the last inked row, and the foot covers columns 173 to 175.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(view.GetColor(one + x, corner.y - 4), ink);
    EXPECT_EQ(view.GetColor(one, corner.y - 10), ground);
}
