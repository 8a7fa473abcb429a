// The level control: its two boxes in both layouts, editable and read-only,
// the band list (a click that leaves it open, a click or a press-drag-release
// that chooses, opened above the control near the bottom of the screen) and
// the number box (Enter and a lost focus commit, numbers outside 0 to 100 and
// over-long runs of digits change nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "frontend/PercentageLevelCtrl.h"
#include "platform/dialog_host.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/RatingBandTable.h"

using namespace dwtest;
using platform::RGB;

namespace {

constexpr int kLevelId = 1420;

// Builds the control by its window class name, as a dialog template would, instead of constructing
// it directly. The pointer returned does not own the control. Registration is repeated on each
// call, and one test makes five controls, so it has to tolerate repeats.
PercentageLevelCtrl* MakeLevel(platform::Window& parent, std::uint32_t style, const platform::Rect& place, int id)
{
    PercentageLevelCtrl::RegisterWindowClass();
    std::unique_ptr<platform::DialogItemWindow> made = platform::MakeClassWindow(PercentageLevelCtrl::kClassName);
    auto* level = dynamic_cast<PercentageLevelCtrl*>(made.get());
    // EXPECT and not ASSERT, because gtest's fatal macros only compile in functions that return
    // void.
    EXPECT_NE(level, nullptr);
    EXPECT_TRUE(platform::CreateWindowEx(*made, 0, "", st::WS_CHILD | st::WS_VISIBLE | style, place, &parent, id));
    // Ownership is given up only once the window exists; were it kept, the control would be
    // deleted on return while the caller still holds the raw pointer.
    made.release(); // it goes with its window
    return level;
}

// A parent window with one control, 140 by 16 pixels, which already has its band table. The points
// are worked out from the control's current screen place on each call, so they follow wherever the
// parent was opened.
struct LevelOnAWindow {
    Parent parent;
    PercentageLevelCtrl* level = nullptr;

    explicit LevelOnAWindow(platform::Rect place = {100, 100, 400, 300}, std::uint32_t style = 0)
    {
        EXPECT_TRUE(parent.Open(place));
        level = MakeLevel(parent, style, {20, 20, 160, 36}, kLevelId);
        level->SetBandTable(&MoraleBands);
    }
    platform::Rect Screen() const { return platform::GetWindowRect(*level); }
    // Ten pixels in from the left end and halfway down the 16-pixel height. This and ValuePoint
    // hold for the layout with the band at the left; with kValueAtLeft the same points would hit
    // the opposite boxes.
    platform::Point BandPoint() const { return {Screen().left + 10, Screen().top + 8}; }
    platform::Point ValuePoint() const { return {Screen().right - 10, Screen().top + 8}; }
    // Needs an open list, since GetOpenList gives null otherwise. A test that needs the point
    // after the list has closed must take it beforehand.
    platform::Point RowPoint(int row) const
    {
        PercentageLevelListBox* list = level->GetOpenList();
        return platform::ClientToScreen(*list, Centre(list->GetItemRect(row)));
    }
};

// Half a click: one button change, followed by a pump so that it is handled before the next check.
// Keeping the halves apart lets the tests look at the state between press and release.
void Press(platform::Point p, bool down)
{
    platform::InjectMouseButton(platform::MouseButton::Left, down, p);
    Pump();
}

} // namespace

TEST(PercentageLevel, DrawsNothingWithoutABandTableAndBothBoxesInEitherLayout)
{
    Parent parent;
    ASSERT_TRUE(parent.Open({40, 40, 440, 240}));
    struct Face {
        const char* name;
        std::uint32_t style;
        PercentageLevelCtrl* level = nullptr;
    } faces[] = {
        {"band left, editable", 0},
        {"value left, editable", PercentageLevelCtrl::kValueAtLeft},
        {"band left, read-only", PercentageLevelCtrl::kReadOnly},
        {"value left, read-only", PercentageLevelCtrl::kValueAtLeft | PercentageLevelCtrl::kReadOnly},
    };
    int row = 0;
    for (Face& f : faces) {
        // Rows are 24 pixels apart and 16 high, so the fourth ends at 98 and stays clear of the
        // bare control at 120.
        f.level = MakeLevel(parent, f.style, {10, 10 + row * 24, 150, 26 + row * 24}, kLevelId + row);
        f.level->SetValue(CPodFloat(0.72));
        ++row;
    }
    PercentageLevelCtrl* bare = MakeLevel(parent, 0, {10, 120, 150, 136}, kLevelId + 9);

    // without a band table, one plain face: no frames, no text
    const platform::Image& nothing = Painted(*bare);
    const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
    // Every one of the 2240 pixels must have the face colour, so a single frame or text pixel
    // fails this.
    EXPECT_EQ(CountColour(nothing, {0, 0, 140, 16}, face), 140 * 16);

    for (Face& f : faces) {
        SCOPED_TRACE(f.name);
        f.level->SetBandTable(&MoraleBands);
        const platform::Image& image = Painted(*f.level);
        const bool valueLeft = (f.style & PercentageLevelCtrl::kValueAtLeft) != 0;
        const bool readOnly = (f.style & PercentageLevelCtrl::kReadOnly) != 0;
        // The band box is 105 wide, the value box 30 and the gap 5 in both layouts. With the value
        // at the left that gives 0 to 30, the gap, then 35 to 140, which is why the gap is sampled
        // at x 32 there and at 107 otherwise.
        const platform::Rect band = valueLeft ? platform::Rect{35, 0, 140, 16} : platform::Rect{0, 0, 105, 16};
        const platform::Rect value = valueLeft ? platform::Rect{0, 0, 30, 16} : platform::Rect{110, 0, 140, 16};
        const platform::Color fill = readOnly ? RGB(192, 192, 192) : platform::GetSysColor(platform::COLOR_WINDOW);
        // the pushed-in frames, shadow at the top left
        EXPECT_EQ(image.GetColor(band.left, band.top), platform::GetSysColor(platform::COLOR_3DSHADOW));
        EXPECT_EQ(image.GetColor(value.left, value.top), platform::GetSysColor(platform::COLOR_3DSHADOW));
        // the gap between the boxes is no box
        EXPECT_EQ(image.GetColor(valueLeft ? 32 : 107, 8), face);
        // filled inside, and written on: "High" and " 72%"
        EXPECT_GT(CountColour(image, {band.left + 1, band.top + 1, band.left + 40, band.bottom - 1}, fill), 100);
        EXPECT_GT(CountDark(image, {band.left + 1, band.top + 1, band.left + 40, band.bottom - 1}), 8);
        EXPECT_GT(CountDark(image, {value.left + 1, value.top + 1, value.right - 1, value.bottom - 1}), 8);
        // the arrow, in a square as high as the box at its right end, only when editable
        const platform::Rect arrow{band.right - 15, band.top + 1, band.right - 1, band.bottom - 1};
        // The square is 14 by 14, 196 pixels. Comparing each count with the flag checks both
        // directions: an editable box must have black there and little fill, a read-only one must
        // have mostly fill and hardly any black.
        EXPECT_EQ(CountColour(image, arrow, RGB(0, 0, 0)) > 4, !readOnly);
        EXPECT_EQ(CountColour(image, arrow, fill) > 100, readOnly);
    }
    EXPECT_TRUE(SaveScreenOf(parent, "percentage-level-faces.png"));
}

TEST(PercentageLevel, ShowsTheValueInWholePerCentRounded)
{
    // The text is padded to three digits. 0.995 is 99.5 per cent and rounds up to 100, 0.004 is
    // 0.4 and rounds down to 0, and 0.126 is 12.6 and gives 13.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.995, "100%"}, {0.5, " 50%"}, {0.0, "  0%"}, {0.004, "  0%"}, {0.126, " 13%"}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentageLevelCtrl::FormatValue(CPodFloat(c.value)), c.text) << c.value;
}

TEST(PercentageLevel, AClickOnTheBandOpensTheListAndAClickOnABandChoosesItsMiddle)
{
    const struct {
        const char* label;
        int row;
        double percent;
    } cases[] = {{"Tops", 0, 90}, {"OK", 2, 50}, {"Rock Bottom", 4, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LevelOnAWindow w;
        // 30 per cent is none of the expected results, so a click that changes nothing cannot
        // pass.
        w.level->SetValue(CPodFloat(0.3));
        Press(w.BandPoint(), true);
        Press(w.BandPoint(), false);
        PercentageLevelListBox* list = w.level->GetOpenList();
        ASSERT_NE(list, nullptr) << "the release of the opening click leaves the list open";
        // The open list holds the mouse capture, which is how it gets clicks that fall outside it.
        EXPECT_EQ(platform::GetCapture(), list);
        ASSERT_EQ(list->GetCount(), 5);
        EXPECT_EQ(list->GetText(c.row), c.label);
        const platform::Rect r = platform::GetWindowRect(*list);
        EXPECT_EQ(r.top, w.Screen().bottom);
        EXPECT_EQ(r.Height(), 67);
        EXPECT_EQ(r.Width(), w.Screen().Width());
        if (c.row == 2)
            EXPECT_TRUE(SaveScreenOf(w.parent, "percentage-level-list-open.png"));
        // Taken before the press, because the press closes the list and the row can no longer be
        // looked up.
        const platform::Point at = w.RowPoint(c.row);
        Press(at, true);
        EXPECT_EQ(w.level->GetOpenList(), nullptr);
        // The release arrives after the list has gone; the value and the capture are checked after
        // it, so it must not disturb either.
        Press(at, false);
        EXPECT_EQ(w.level->GetValue(), CPodFloat::Ratio(int(c.percent), 100));
        EXPECT_EQ(platform::GetCapture(), nullptr);
    }
}

TEST(PercentageLevel, APressDragReleaseChoosesTheBandUnderThePointerAndAClickOutsideChoosesNothing)
{
    LevelOnAWindow w;
    w.level->SetValue(CPodFloat(0.3));
    // The button stays down from here until the release over the chosen row.
    Press(w.BandPoint(), true);
    ASSERT_NE(w.level->GetOpenList(), nullptr);
    // within the tolerance the flag holds; a release there would be ignored
    platform::InjectMouseMove({w.BandPoint().x + 1, w.BandPoint().y + 1});
    Pump();
    EXPECT_TRUE(w.level->GetOpenList()->IsNearPress());
    const platform::Point high = w.RowPoint(1);
    platform::InjectMouseMove(high);
    Pump();
    EXPECT_FALSE(w.level->GetOpenList()->IsNearPress());
    // The selection follows the pointer during the drag, before anything is chosen.
    EXPECT_EQ(w.level->GetOpenList()->GetCurSel(), 1);
    Press(high, false);
    EXPECT_EQ(w.level->GetOpenList(), nullptr);
    EXPECT_EQ(w.level->GetValue(), MoraleBands.GetBandFraction(1));

    // a click away from an open list closes it and keeps the value
    Press(w.BandPoint(), true);
    Press(w.BandPoint(), false);
    ASSERT_NE(w.level->GetOpenList(), nullptr);
    // The list is as wide as the control, so 100 pixels past the right edge is outside both.
    Press({w.Screen().right + 100, w.Screen().top}, true);
    Press({w.Screen().right + 100, w.Screen().top}, false);
    EXPECT_EQ(w.level->GetOpenList(), nullptr);
    EXPECT_EQ(w.level->GetValue(), MoraleBands.GetBandFraction(1));
}

TEST(PercentageLevel, NearTheBottomOfTheScreenTheListOpensAboveAndAReadOnlyControlOpensNothing)
{
    const int screenHeight = platform::GetScreenSize().cy;
    {
        // The control's bottom edge is at least 36 pixels below the parent's top, which leaves at
        // most 24 above the screen's end, too little for the 67-pixel list.
        LevelOnAWindow w({100, screenHeight - 60, 400, screenHeight});
        Press(w.BandPoint(), true);
        Press(w.BandPoint(), false);
        ASSERT_NE(w.level->GetOpenList(), nullptr);
        const platform::Rect r = platform::GetWindowRect(*w.level->GetOpenList());
        EXPECT_EQ(r.bottom, w.Screen().top);
        EXPECT_EQ(r.Height(), 67);
        // Losing the capture is enough to close the list, with no click.
        platform::ReleaseCapture();
        EXPECT_EQ(w.level->GetOpenList(), nullptr);
    }
    LevelOnAWindow w({100, 100, 400, 300}, PercentageLevelCtrl::kReadOnly);
    for (const platform::Point p : {w.BandPoint(), w.ValuePoint()}) {
        Press(p, true);
        Press(p, false);
        EXPECT_EQ(w.level->GetOpenList(), nullptr);
        EXPECT_EQ(w.level->GetOpenTextBox(), nullptr);
    }
    // made editable again, it opens
    w.level->SetReadOnly(false);
    EXPECT_FALSE(w.level->IsReadOnly());
    Press(w.ValuePoint(), true);
    Press(w.ValuePoint(), false);
    EXPECT_NE(w.level->GetOpenTextBox(), nullptr);
}

// Each case starts from 41 per cent, so a result of 41 means the typed number was refused. Both
// ends of the range are accepted: 0 and 100 are written, while -5 and 101 are not.
TEST(PercentageLevel, TheNumberBoxCommitsOnceOnEnterOrALostFocusAndOnlyNumbersFrom0To100)
{
    const struct {
        const char* typed;
        int how; // 0 the Enter character, 1 the Enter key, 2 the focus moves away
        double percent; // the value after, in per cent
    } cases[] = {
        {"37", 0, 37},
        {"38", 1, 38},
        {"64", 2, 64},
        {"101", 0, 41},
        {"-5", 0, 41},
        {"0", 0, 0},
        {"abc", 0, 0}, // not a number: read as 0
        {"100", 2, 100},
        {"12345678901234567890", 0, 41}, // saturates: outside 0 to 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LevelOnAWindow w;
        w.level->SetValue(CPodFloat::Ratio(41, 100));
        Press(w.ValuePoint(), true);
        Press(w.ValuePoint(), false);
        PercentageLevelTextBox* box = w.level->GetOpenTextBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetWindowText(), "41");
        // The whole number is selected, so typing replaces it.
        EXPECT_EQ(box->GetSel(), std::make_pair(0, 2));
        EXPECT_EQ(platform::GetFocus(), box);
        // Claiming all keys keeps a dialog's keyboard handling from taking Enter before the box
        // sees it.
        EXPECT_EQ(platform::SendMessage(box->Handle(), platform::msg::GetDlgCode, 0, 0), platform::DLGC_WANTALLKEYS);
        box->SetWindowText(c.typed);
        if (c.how == 0)
            platform::InjectChar('\r');
        else if (c.how == 1)
            PressKey(platform::vk::Return);
        else
            platform::SetFocus(&w.parent);
        Pump();
        // The box closes whether or not its number was accepted.
        EXPECT_EQ(w.level->GetOpenTextBox(), nullptr);
        EXPECT_EQ(w.level->GetValue(), CPodFloat::Ratio(int(c.percent), 100));
    }
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(PercentageLevelTextBox::ReadNumber(" 42x"), 42);
    // Only the side of the range matters here: a long run of digits that wrapped round could land
    // between 0 and 100 and be committed.
    EXPECT_GT(PercentageLevelTextBox::ReadNumber("99999999999999999999999"), 100);
    EXPECT_LT(PercentageLevelTextBox::ReadNumber("-99999999999999999999999"), 0);
}

TEST(PercentageLevel, DataExchangeCopiesTheValueBothWays)
{
    platform::ResourceModule module;
    module.name = "level-test";
    platform::DialogTemplate t;
    t.id = 31420;
    t.style = st::WS_POPUP | st::WS_CAPTION | st::DS_SETFONT;
    t.box = {0, 0, 160, 40};
    t.fontName = "MS Sans Serif";
    t.items.push_back({PercentageLevelCtrl::kClassName, "", kLevelId, st::WS_CHILD | st::WS_VISIBLE | 2, 0,
                       {4, 4, 4 + 120, 4 + 12}});
    module.dialogs.emplace(t.id, t);
    platform::RegisterResourceModule(&module);
    // The class must be registered before the dialog is created, as the template names the control
    // only by its class.
    PercentageLevelCtrl::RegisterWindowClass();

    struct LevelDialog : platform::Dialog {
        CPodFloat morale{0.25};
        void DoDataExchange(platform::DataExchange& exchange) override
        {
            DDX_PercentageLevel(exchange, kLevelId, morale);
        }
    } dialog;
    ASSERT_TRUE(dialog.CreateFromTemplate(t.id, nullptr));
    ASSERT_TRUE(dialog.UpdateData(false));
    auto* level = dynamic_cast<PercentageLevelCtrl*>(platform::DataExchange{dialog}.GetControl(kLevelId));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsReadOnly()); // the templates' style
    EXPECT_EQ(level->GetValue(), CPodFloat(0.25));
    // Read-only stops the user's clicks, not SetValue, so the new value can still be saved back.
    // No band table is needed for the exchange either.
    level->SetValue(CPodFloat(0.75));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.morale, CPodFloat(0.75));
    platform::DestroyWindow(dialog);
    // The module is a local registered by address, so it is taken out before it goes out of scope.
    platform::UnregisterResourceModule(&module);
}
