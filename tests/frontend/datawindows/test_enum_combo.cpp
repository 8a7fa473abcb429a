// The drop-down list of an enumeration's values: separators that cannot be
// chosen, items hidden and shown around the current value, the rows' heights,
// its look while read-only and the dialog's data exchange.
#include <gtest/gtest.h>

#include <memory>

#include "ControlTestSupport.h"
#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

using namespace dwtest;

namespace {

constexpr int kComboId = 1700;

const EnumComboItem kPostures[] = {
    {10, "Hold"}, {-1, ""}, {20, "Advance"}, {30, "Withdraw"}, {40, "Dig in"},
};
const EnumComboItem kSeparatorFirst[] = {{-1, ""}, {5, "Road"}, {6, "Track"}};

struct ComboOnAWindow {
    Parent parent;
    EnumComboBoxCtrl combo;

    explicit ComboOnAWindow(const EnumComboItem* items, uint32_t count, bool create = true) : combo(items, count)
    {
        EXPECT_TRUE(parent.Open());
        if (create)
            Create();
    }
    void Create()
    {
        EXPECT_TRUE(platform::CreateControlWindow(
            combo, 0, "",
            st::WS_CHILD | st::WS_VISIBLE | st::CBS_DROPDOWNLIST | st::CBS_OWNERDRAWVARIABLE | st::CBS_HASSTRINGS,
            {10, 10, 150, 90}, &parent, kComboId));
    }
    // Pixels of black text in the selection field: a name shown.
    int TextPixels() { return CountDark(Painted(combo), combo.FieldRect()); }
    // A row of the dropped list clicked, the list opened first.
    void ClickRow(int row)
    {
        combo.ShowDropDown(true);
        Pump();
        ASSERT_TRUE(combo.GetDroppedState());
        platform::Window& list = *combo.GetDroppedList();
        ClickAt(platform::ClientToScreen(list, Centre(combo.DroppedRowRect(row))));
    }
};

} // namespace

TEST(EnumCombo, RowsArePlaceholdersOfTheirOwnHeightsAndTheFieldShowsTheCurrentName)
{
    ComboOnAWindow w(kPostures, 5);
    EXPECT_EQ(w.combo.GetValue(), 10);
    ASSERT_EQ(w.combo.GetCount(), 5);
    EXPECT_EQ(w.combo.GetLBText(3), "Enum Item");
    EXPECT_EQ(w.combo.GetCurSel(), 0);
    EXPECT_EQ(w.combo.GetItemHeight(-1), 10);
    EXPECT_EQ(w.combo.GetItemHeight(0), 11);
    EXPECT_EQ(w.combo.GetItemHeight(1), 5);
    EXPECT_GT(w.TextPixels(), 0);

    // heights set later count for rows added later
    w.combo.SetItemHeight(14);
    w.combo.SetSeparatorHeight(3);
    w.combo.SetItemHidden(20, true);
    w.combo.SetItemHidden(20, false);
    EXPECT_EQ(w.combo.GetItemHeight(4), 14);
    w.combo.SetSelectionFieldHeight(16);
    EXPECT_EQ(w.combo.GetItemHeight(-1), 16);
}

TEST(EnumCombo, ATableStartingWithASeparatorSelectsNothingUntilARealValueIsSet)
{
    ComboOnAWindow w(kSeparatorFirst, 3);
    EXPECT_EQ(w.combo.GetValue(), -1);
    EXPECT_EQ(w.combo.GetCurSel(), -1);
    EXPECT_EQ(w.TextPixels(), 0);
    w.combo.SetValue(6);
    EXPECT_EQ(w.combo.GetValue(), 6);
    EXPECT_EQ(w.combo.GetCurSel(), 2);
    EXPECT_GT(w.TextPixels(), 0);
}

TEST(EnumCombo, AValueSetBeforeTheWindowIsSelectedWhenItIsMade)
{
    ComboOnAWindow w(kPostures, 5, false);
    w.combo.SetValue(30);
    w.combo.SetItemHidden(20, true);
    w.Create();
    EXPECT_EQ(w.combo.GetCount(), 4);
    EXPECT_EQ(w.combo.GetCurSel(), 2);
    EXPECT_EQ(w.combo.GetValue(), 30);
}

TEST(EnumCombo, ASeparatorChosenByMouseOrKeyboardLeavesTheValueAndPutsTheSelectionBack)
{
    ComboOnAWindow w(kPostures, 5);
    w.ClickRow(1);
    EXPECT_FALSE(w.combo.GetDroppedState());
    EXPECT_EQ(w.combo.GetValue(), 10);
    EXPECT_EQ(w.combo.GetCurSel(), 0);

    // Down from the first row lands on the separator and is put back
    platform::SetFocus(&w.combo);
    PressKey(platform::vk::Down);
    EXPECT_EQ(w.combo.GetValue(), 10);
    EXPECT_EQ(w.combo.GetCurSel(), 0);

    // a real row becomes current, and the parent hears of it after the control
    w.parent.commands.clear();
    w.ClickRow(3);
    EXPECT_EQ(w.combo.GetValue(), 30);
    EXPECT_EQ(w.combo.GetCurSel(), 3);
    const std::vector<int> codes = w.parent.CodesFrom(kComboId);
    EXPECT_NE(std::find(codes.begin(), codes.end(), platform::CBN_SELCHANGE), codes.end());

    // a change to no row keeps the value (it is not the separators' -1)
    w.combo.SetCurSel(-1);
    platform::NotifyParent(w.combo, platform::CBN_SELCHANGE);
    EXPECT_EQ(w.combo.GetValue(), 30);
}

TEST(EnumCombo, HidingAndShowingKeepTheCurrentValueAndTheRowsFollowTheirPositions)
{
    ComboOnAWindow w(kPostures, 5);
    w.combo.SetValue(30);
    ASSERT_EQ(w.combo.GetCurSel(), 3);

    // an item before the current one goes: the current value moves up a row
    w.combo.SetItemHidden(20, true);
    EXPECT_TRUE(w.combo.IsItemHidden(20));
    EXPECT_EQ(w.combo.GetCount(), 4);
    EXPECT_EQ(w.combo.GetCurSel(), 2);
    EXPECT_EQ(w.combo.GetValueAt(2), 30);
    EXPECT_EQ(w.combo.GetVisiblePosition(20), -1);
    EXPECT_EQ(w.combo.GetTableIndex(20), 2);

    // hiding what is hidden, or showing what shows, changes nothing
    w.combo.SetItemHidden(20, true);
    w.combo.SetItemHidden(40, false);
    EXPECT_EQ(w.combo.GetCount(), 4);
    EXPECT_EQ(w.combo.GetCurSel(), 2);

    // the current item hidden: the value stays, the field is empty
    const int shown = w.TextPixels();
    EXPECT_GT(shown, 0);
    w.combo.SetItemHidden(30, true);
    EXPECT_EQ(w.combo.GetValue(), 30);
    EXPECT_EQ(w.combo.GetCurSel(), -1);
    EXPECT_EQ(w.TextPixels(), 0);

    // shown again, at its place in table order, and choosable there
    w.combo.SetItemHidden(30, false);
    w.combo.SetItemHidden(20, false);
    EXPECT_EQ(w.combo.GetCount(), 5);
    EXPECT_EQ(w.combo.GetVisiblePosition(30), 3);
    w.combo.SetValue(10);
    w.ClickRow(3);
    EXPECT_EQ(w.combo.GetValue(), 30);
    EXPECT_EQ(w.TextPixels(), shown);
}

TEST(EnumCombo, APositionPastTheVisibleItemsDrawsNothing)
{
    ComboOnAWindow w(kPostures, 5);
    w.combo.SetItemHidden(10, true);
    w.combo.SetItemHidden(20, true);
    const platform::Color white = platform::RGB(255, 255, 255);
    struct Case {
        int position;
        bool drawn;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {-1, false}};
    for (const Case& c : cases) {
        platform::Image image(80, 12, white);
        platform::DeviceContext dc(image);
        w.combo.DrawItemContent(dc, c.position, {0, 0, 80, 12});
        EXPECT_EQ(CountColour(image, {0, 0, 80, 12}, white) < 80 * 12, c.drawn) << c.position;
    }
}

TEST(EnumCombo, ReadOnlyShowsTheCurrentNameOnTheButtonFace)
{
    ComboOnAWindow w(kPostures, 5);
    w.combo.SetValue(20);
    w.combo.SetReadOnly(true);
    EXPECT_TRUE(w.combo.IsReadOnly());
    const platform::Image& image = Painted(w.combo);
    const platform::Rect field = w.combo.FieldRect();
    const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
    EXPECT_EQ(image.GetColor(field.right - 2, field.bottom - 2), face);
    // black text, where greyed text would be no darker than grey
    EXPECT_GT(CountDark(image, field), 0);

    w.combo.SetReadOnly(false);
    EXPECT_FALSE(w.combo.IsReadOnly());
    EXPECT_EQ(Painted(w.combo).GetColor(field.right - 2, field.bottom - 2),
              platform::GetSysColor(platform::COLOR_WINDOW));
}

namespace {

enum class Posture { Hold = 10, Advance = 20, Withdraw = 30 };

class PostureDialog : public platform::Dialog {
public:
    void DoDataExchange(platform::DataExchange& exchange) override { DDX_EnumCombo(exchange, kComboId, posture); }
    Posture posture = Posture::Withdraw;
};

} // namespace

TEST(EnumCombo, TheDataExchangeLoadsAndSavesTheValue)
{
    PostureDialog dialog;
    ASSERT_TRUE(platform::CreateWindowEx(dialog, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 200, 100}, nullptr, 0));
    EnumComboBoxCtrl combo(kPostures, 5);
    ASSERT_TRUE(platform::CreateControlWindow(combo, 0, "",
                                              st::WS_CHILD | st::WS_VISIBLE | st::CBS_DROPDOWNLIST |
                                                  st::CBS_OWNERDRAWVARIABLE,
                                              {4, 4, 120, 60}, &dialog, kComboId));
    dialog.UpdateData(false);
    EXPECT_EQ(combo.GetValue(), 30);
    EXPECT_EQ(combo.GetCurSel(), 3);
    combo.SetValue(20);
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.posture, Posture::Advance);
    platform::DestroyWindow(dialog);
}
