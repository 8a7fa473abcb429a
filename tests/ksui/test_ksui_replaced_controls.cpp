// Controls taking the place of a template's standard controls, then worked with
// injected input in the headless desktop.
#include "KSWindowTestSupport.h"

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSNotification.h"

#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"

#include <string>
#include <vector>

using namespace platform;
using kstest::Item;

namespace {

// Makes library controls for the ids the test names, as a program's hook would.
class Replaced : public KSDialog {
public:
    using KSDialog::KSDialog;
    // True means the hook has answered, with the new control handed out through the pointer; false
    // leaves the id to the library. The test keeps no pointer of its own and finds the controls
    // again by id.
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override
    {
        switch (id) {
        case 31: *replacement = new KSComboBoxControl; return true;
        case 32:
        case 33: *replacement = new KSRadioButtonControl; return true;
        case 34: *replacement = new KSStaticTextControl; return true;
        case 35: *replacement = new KSListBoxControl; return true;
        case 36: *replacement = new KSLeftRightClickButtonControl; return true;
        default: return false;
        }
    }
    void ReceiveNotification(int code, KSControl* sender) override
    {
        // Recorded before the base class handles it, so a code raised during that handling lands
        // behind the one that caused it.
        codes.push_back(code);
        KSDialog::ReceiveNotification(code, sender);
    }
    std::vector<int> codes;
};

class ReplacedControls : public kstest::Desk {
protected:
    // Injected input takes screen coordinates, so the control's place in the window is converted
    // through the dialog's host. The offset of 3 moves the point from the corner to the inside.
    // The id must belong to a control of the dialog, as the result is used unchecked.
    Point On(Replaced& dialog, std::uint32_t id, Point offset = {3, 3})
    {
        const Point p = dialog.GetControl(id)->GetPositionInWindow();
        return ClientToScreen(*dialog.GetHost(), {p.x + offset.x, p.y + offset.y});
    }
    void RightClick(Point p)
    {
        Button(MouseButton::Right, true, p);
        Button(MouseButton::Right, false, p);
    }
    // Belongs to the fixture and so outlives the dialog, which is a local of the test.
    kstest::TestTemplates templates;
};

} // namespace

// The hook supplies bare controls; the texts, list strings, groups and styles checked here must
// come from the template. The clicks then travel through the desktop to the controls instead of
// calling their handlers.
TEST_F(ReplacedControls, TakeTheirListsGroupsAndStylesAndAnswerInjectedClicks)
{
    DialogTemplate& t = templates.Add(4301, styles::WS_POPUP | styles::WS_VISIBLE, "", {0, 0, 240, 160});
    t.items.push_back(Item("COMBOBOX", "", 31, {4, 4, 80, 16}));
    // Strings are filed under the control's id, so this key must match the combo box above.
    t.listStrings[31] = {"Slow", "Normal", "Fast"};
    // The part before the colon names the group and the rest is the caption: both buttons share
    // "Side" and read "Allied" and "Axis".
    t.items.push_back(Item("BUTTON", "Side:Allied", 32, {4, 20, 80, 30}, styles::WS_VISIBLE | 9));
    t.items.push_back(Item("BUTTON", "Side:Axis", 33, {4, 34, 80, 44}, styles::WS_VISIBLE | 9));
    t.items.push_back(Item("STATIC", "Right", 34, {4, 48, 80, 56}, styles::WS_VISIBLE | styles::SS_RIGHT,
                           styles::WS_EX_CLIENTEDGE));
    t.items.push_back(Item("LISTBOX", "", 35, {90, 4, 180, 80}));
    t.items.push_back(Item("BUTTON", "Both", 36, {4, 60, 80, 72}, styles::WS_VISIBLE,
                           styles::WS_EX_DLGMODALFRAME));
    Replaced dialog;
    ASSERT_TRUE(dialog.Create(4301, &frame));
    Pump();

    auto* combo = dynamic_cast<KSComboBoxControl*>(dialog.GetControl(31));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetItemCount(), 3);
    EXPECT_STREQ(combo->GetItem(2), "Fast");
    // Filling the list chooses nothing; until the first click the box shows a dash.
    EXPECT_EQ(combo->GetCurrentOption(), -1);
    EXPECT_EQ(combo->GetControlText(), "-");
    Click(On(dialog, 31));
    Advance(600);
    EXPECT_EQ(combo->GetControlText(), "Slow");
    // A left click steps forward and a right click back, wrapping at the ends: "Slow" goes back to
    // "Fast", and the next right click gives "Normal".
    RightClick(On(dialog, 31));
    Advance(600);
    RightClick(On(dialog, 31));
    EXPECT_EQ(combo->GetControlText(), "Normal");
    // One code for each of the three clicks. They are counted instead of compared as a whole,
    // since the dialog records other codes in the same vector.
    EXPECT_EQ(std::count(dialog.codes.begin(), dialog.codes.end(), kKSNotify_ComboOptionChanged), 3);

    auto* allied = dynamic_cast<KSRadioButtonControl*>(dialog.GetControl(32));
    auto* axis = dynamic_cast<KSRadioButtonControl*>(dialog.GetControl(33));
    ASSERT_TRUE(allied && axis);
    EXPECT_EQ(allied->GetControlText(), "Allied");
    EXPECT_EQ(allied->GetGroup(), axis->GetGroup());
    // Selected from code first, so that the click on the other button has something to switch off
    // in the shared group.
    allied->Select(true);
    Advance(600);
    Click(On(dialog, 33));
    EXPECT_TRUE(axis->IsSelected());
    EXPECT_FALSE(allied->IsSelected());

    auto* text = dynamic_cast<KSStaticTextControl*>(dialog.GetControl(34));
    ASSERT_NE(text, nullptr);
    // The 1 comes from SS_RIGHT and the 4 from the client edge in the template.
    EXPECT_EQ(text->GetStyle(), 1u | 4u);

    auto* list = dynamic_cast<KSListBoxControl*>(dialog.GetControl(35));
    ASSERT_NE(list, nullptr);
    // The list box brings its scroll bar even when it comes from the hook; it is empty because the
    // template holds no strings for id 35.
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_EQ(list->GetItemCount(), 0);

    auto* both = dynamic_cast<KSLeftRightClickButtonControl*>(dialog.GetControl(36));
    ASSERT_NE(both, nullptr);
    // The modal frame in the template's extended style becomes button style 1.
    EXPECT_EQ(both->GetStyle(), 1u);
    // Drops the codes of the earlier clicks, so that the exact comparison below sees this right
    // click alone.
    dialog.codes.clear();
    Advance(600);
    RightClick(On(dialog, 36));
    // the window passes the allocated code on as a command
    EXPECT_EQ(dialog.codes, (std::vector<int>{kKSNotify_RightClickTriggered, kKSNotify_Command}));
}
