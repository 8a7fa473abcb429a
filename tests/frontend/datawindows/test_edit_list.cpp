// Cells of a report list edited in place: where a click opens the box, how it
// closes (written or not), Tab between rows, the digits-only box and a text the
// list refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "frontend/datawindows/EditListCtrl.h"
#include "platform/clipboard.h"
#include "platform/sound.h"

using namespace dwtest;

namespace {

constexpr int kListId = 1900;

// The first column names the row and is not edited; the quantities take digits.
class QuantityList : public EditListCtrl {
public:
    std::unique_ptr<ListCtrlSubItemEdit> CreateEditor() override
    {
        ++editorsMade;
        if (digitsOnly)
            return std::make_unique<ListCtrlSubItemNumberEdit>();
        return EditListCtrl::CreateEditor();
    }
    bool CanEditCell(int, int column) override { return column > 0; }
    bool ValidateEdit(const std::string& text) override { return text != refuse; }

    bool digitsOnly = false;
    std::string refuse = "refused";
    int editorsMade = 0;
};

struct ListOnAWindow {
    Parent parent;
    QuantityList list;
    platform::EditControl elsewhere; // another window to click on

    explicit ListOnAWindow(bool digitsOnly = false)
    {
        list.digitsOnly = digitsOnly;
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::TakeSoundLog();
        EXPECT_TRUE(parent.Open());
        EXPECT_TRUE(platform::CreateControlWindow(list, 0, "",
                                                  st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER | st::LVS_REPORT |
                                                      st::LVS_SINGLESEL | st::LVS_SHOWSELALWAYS,
                                                  {10, 10, 250, 150}, &parent, kListId));
        EXPECT_TRUE(platform::CreateControlWindow(elsewhere, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER,
                                                  {10, 200, 100, 220}, &parent, 2));
        list.InsertColumn(0, "Equipment", 90);
        list.InsertColumn(1, "Quantity", 60);
        list.InsertColumn(2, "Ammunition", 60);
        const char* rows[][3] = {{"Rifle", "120", "9000"}, {"Mortar", "6", "240"}, {"Gun", "4", "80"}};
        for (int r = 0; r < 3; ++r) {
            list.InsertItem(r, rows[r][0]);
            list.SetItemText(r, 1, rows[r][1]);
            list.SetItemText(r, 2, rows[r][2]);
        }
    }
    ~ListOnAWindow() { platform::SetSoundBackend(platform::SoundBackend::None); }

    // A click at a point of the list's client area.
    void Click(platform::Point client) { ClickAt(platform::ClientToScreen(list, client)); }
    void ClickCell(int row, int column) { Click(Centre(list.GetCellRect(row, column))); }
    bool Editing() const { return list.GetEditor() && list.GetEditor()->IsCreated(); }
    int Selected() const { return list.GetNextItem(-1, platform::ListViewControl::LVNI_SELECTED); }
    void Type(const std::string& text)
    {
        for (const char c : text) {
            platform::InjectChar(static_cast<std::uint8_t>(c));
            Pump();
        }
    }
};

} // namespace

TEST(EditList, AClickOnAnEditableCellOpensTheBoxOverItAndOtherClicksGetTheListsHandling)
{
    ListOnAWindow w;
    w.list.SetItemState(1, platform::ListViewControl::LVIS_SELECTED, platform::ListViewControl::LVIS_SELECTED);
    platform::Rect last;
    ASSERT_TRUE(w.list.GetItemRect(2, last, platform::ListViewControl::LVIR_BOUNDS));

    // below the last row: nothing, not even the selection changes
    w.Click({40, last.bottom + 10});
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.Selected(), 1);

    // the first column is not editable: the row is selected the default way
    w.ClickCell(0, 0);
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.Selected(), 0);

    // right of the last column: no edit, and the list's own click
    w.Click({last.right + 10, (last.top + last.bottom) / 2});
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.list.GetEditor(), nullptr);
    EXPECT_EQ(w.Selected(), -1);

    // an editable cell: the box over it, 4 pixels in, all its text selected
    w.ClickCell(2, 1);
    ASSERT_TRUE(w.Editing());
    ListCtrlSubItemEdit& box = *w.list.GetEditor();
    EXPECT_EQ(box.Id(), 65295);
    const platform::Rect cell = w.list.GetCellRect(2, 1);
    EXPECT_EQ(box.Placement(), (platform::Rect{cell.left + 4, cell.top, cell.right, cell.bottom}));
    EXPECT_EQ(box.GetWindowText(), "4");
    EXPECT_EQ(box.GetSel(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(platform::GetFocus(), &box);
    EXPECT_TRUE(box.GetCommitOnClose());
    EXPECT_EQ(w.Selected(), 2);
    EXPECT_EQ(w.list.GetEditRow(), 2);
    EXPECT_EQ(w.list.GetEditColumn(), 1);

    // another cell: the open edit is written as the list takes the focus, the box is used again
    w.Type("7");
    w.ClickCell(0, 2);
    EXPECT_EQ(w.list.GetItemText(2, 1), "7");
    ASSERT_TRUE(w.Editing());
    EXPECT_EQ(w.list.GetEditor(), &box);
    EXPECT_EQ(w.list.editorsMade, 1);
    EXPECT_EQ(box.GetWindowText(), "9000");
}

TEST(EditList, EnterAndAClickElsewhereWriteTheTextAndEscapeAbandonsIt)
{
    struct Case {
        const char* how;
        bool written;
    } cases[] = {{"enter", true}, {"escape", false}, {"elsewhere", true}};
    for (const Case& c : cases) {
        ListOnAWindow w;
        w.ClickCell(1, 1);
        ASSERT_TRUE(w.Editing()) << c.how;
        w.Type("15");
        const std::string how = c.how;
        if (how == "enter")
            w.Type("\r");
        else if (how == "escape")
            PressKey(platform::vk::Escape);
        else
            ClickAt(platform::ClientToScreen(w.elsewhere, {5, 5}));
        EXPECT_FALSE(w.Editing()) << c.how;
        EXPECT_EQ(w.list.GetItemText(1, 1), c.written ? "15" : "6") << c.how;
    }
}

TEST(EditList, TabMovesTheEditDownAColumnShiftTabUpAndBothEndsBeep)
{
    ListOnAWindow w;
    w.ClickCell(1, 2);
    w.Type("1");
    PressKey(platform::vk::Tab);
    EXPECT_EQ(w.list.GetItemText(1, 2), "1");
    ASSERT_TRUE(w.Editing());
    EXPECT_EQ(w.list.GetEditRow(), 2);
    EXPECT_EQ(w.list.GetEditColumn(), 2);
    EXPECT_TRUE(platform::TakeSoundLog().empty());

    // Tab on the last row: a plain beep, the edit written, no new one
    w.Type("2");
    PressKey(platform::vk::Tab);
    EXPECT_EQ(platform::TakeSoundLog(), (std::vector<std::string>{"beep 0 0"}));
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.list.GetItemText(2, 2), "2");

    // Shift+Tab up to the first row, and once more past it
    w.ClickCell(1, 1);
    platform::InjectKey(platform::vk::Shift, true);
    PressKey(platform::vk::Tab);
    EXPECT_EQ(w.list.GetEditRow(), 0);
    ASSERT_TRUE(w.Editing());
    w.Type("3");
    PressKey(platform::vk::Tab);
    platform::InjectKey(platform::vk::Shift, false);
    Pump();
    EXPECT_EQ(platform::TakeSoundLog(), (std::vector<std::string>{"beep 0 0"}));
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.list.GetItemText(0, 1), "3");
    EXPECT_EQ(w.list.GetItemText(1, 1), "6");
}

TEST(EditList, TheNumberBoxKeepsDigitsOnly)
{
    ListOnAWindow w(true);
    w.ClickCell(0, 1);
    auto* box = dynamic_cast<ListCtrlSubItemNumberEdit*>(w.list.GetEditor());
    ASSERT_NE(box, nullptr);
    // typed letters go nowhere, without a beep
    w.Type("4x2");
    EXPECT_EQ(box->GetWindowText(), "42");
    EXPECT_TRUE(platform::TakeSoundLog().empty());

    // pasted letters: a beep and the digits back
    struct Case {
        std::string clipboard;
        std::string after;
        bool beeps;
    } cases[] = {{"7a", "42", true}, {"-1", "42", true}, {"05", "4205", false}, {"", "4205", false}};
    for (const Case& c : cases) {
        platform::SetClipboardText(c.clipboard);
        box->SetSel(static_cast<int>(box->GetWindowText().size()), -1);
        box->Paste();
        EXPECT_EQ(box->GetWindowText(), c.after) << c.clipboard;
        EXPECT_EQ(platform::TakeSoundLog().size(), c.beeps ? 1u : 0u) << c.clipboard;
    }
    // Backspace and Enter still work
    w.Type("\b");
    EXPECT_EQ(box->GetWindowText(), "420");
    w.Type("\r");
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.list.GetItemText(0, 1), "420");

    // a later edit starts from its own cell's digits
    w.ClickCell(1, 1);
    EXPECT_EQ(box->GetLastAccepted(), "6");
}

TEST(EditList, ATextTheListRefusesLeavesTheCellAsItWasAndTheBoxCloses)
{
    ListOnAWindow w;
    w.ClickCell(1, 1);
    w.list.GetEditor()->SetWindowText("refused");
    w.Type("\r");
    EXPECT_FALSE(w.Editing());
    EXPECT_EQ(w.list.GetItemText(1, 1), "6");
    // the box is still there for the next edit
    w.ClickCell(1, 1);
    EXPECT_TRUE(w.Editing());
}
