// Every standard control class and special caption of a dialog template turned
// into the library control that stands for it, in the template's order.
#include "KSWindowTestSupport.h"

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "ksui/drawing/KSGraphControl.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControlReplacement.h"

#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

using namespace platform;
using kstest::Item;

namespace {

constexpr std::int32_t kTemplate = 4401;
// The default style of a row; one given 0 instead becomes a hidden control.
constexpr std::uint32_t kVisible = styles::WS_VISIBLE;

// Answers for ids 90 (with no control) and 91 (a link button).
class Hooked : public KSContainerControl {
public:
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override
    {
        if (id == 90) {
            *replacement = nullptr;
            // True with a null pointer means that the id is dealt with and gets no control. False
            // would let the library make the usual one, here a static text.
            return true;
        }
        return false;
    }
};

// A second kind of hook, which is given the template's control as a window instead of just its id.
// It and the container's hook answer for different ids, so the test doesn't depend on which is
// asked first.
class ByWindow : public KSControlReplacement {
public:
    bool CreateReplacementControl(platform::Window* control, KSControl** replacement) override
    {
        if (control->Id() != 91)
            return false;
        *replacement = new KSLinkButtonControl;
        return true;
    }
};

// Builds one template with a row for each case. The gaps in the ids separate the groups: statics,
// buttons, other classes, states and hooks.
class ReplacementTable : public kstest::Desk {
protected:
    void SetUp() override
    {
        kstest::Desk::SetUp();
        DialogTemplate& t = templates.Add(kTemplate, styles::WS_POPUP, "", {0, 0, 300, 200});
        auto add = [&t](const char* cls, const char* text, std::int32_t id, std::uint32_t style = kVisible,
                        std::uint32_t ex = 0) {
            // Twelve rows fill a column, so nothing overlaps in the picture written at the end.
            // Row 13, the "Manual check", lands in the second column at x 4 + 96 = 100 and y 4 +
            // 15 = 19.
            const int row = static_cast<int>(t.items.size());
            const int x = 4 + (row / 12) * 96;
            const int y = 4 + (row % 12) * 15;
            t.items.push_back(Item(cls, text, id, {x, y, x + 90, y + 12}, style, ex));
        };
        add("STATIC", "BAR:", 1);
        // Special captions are matched by case: "BAR:" makes a percentage bar, "Bar:" stays plain
        // text.
        add("STATIC", "Bar:", 2);
        add("STATIC", "PERCENTBAR:x", 3);
        add("STATIC", "CONTAINER:", 4);
        add("STATIC", "CBITMAP:", 5);
        add("STATIC", "IMAGE:Arrow.bmp", 6);
        add("STATIC", "GRAPH:", 7);
        add("STATIC", "Plain", 8, kVisible | styles::SS_CENTER, styles::WS_EX_CLIENTEDGE);
        add("BUTTON", "Frame", 10, kVisible | styles::BS_GROUPBOX);
        add("BUTTON", "Side:Allied", 11, kVisible | styles::BS_AUTORADIOBUTTON);
        add("BUTTON", "Fast", 12, kVisible | styles::BS_AUTORADIOBUTTON);
        // With two colons the first one splits: the group is "Mode" and the caption "a:b".
        add("BUTTON", "Mode:a:b", 13, kVisible | styles::BS_AUTORADIOBUTTON);
        add("BUTTON", "Check", 14, kVisible | styles::BS_AUTOCHECKBOX, styles::WS_EX_DLGMODALFRAME);
        // The manual check and radio styles become plain push buttons; the automatic ones above
        // get controls of their own.
        add("BUTTON", "Manual check", 15, kVisible | styles::BS_CHECKBOX);
        add("BUTTON", "Manual radio", 16, kVisible | styles::BS_RADIOBUTTON);
        add("BUTTON", "Push", 17, kVisible | styles::BS_DEFPUSHBUTTON);
        add("SCROLLBAR", "", 20);
        add("SysTabControl32", "", 21);
        add("LISTBOX", "", 22);
        add("msctls_trackbar32", "", 23);
        add("COMBOBOX", "", 24);
        // Must use the id of the combo box above, which takes its items from here.
        t.listStrings[24] = {"Slow", "Fast"};
        add("EDIT", "log", 25, kVisible | styles::ES_MULTILINE | styles::ES_READONLY, styles::WS_EX_CLIENTEDGE);
        add("EDIT", "name", 26, kVisible | styles::ES_RIGHT);
        // A class with no counterpart in the library: it is left out, and loading still succeeds.
        add("SysListView32", "", 27);
        add("STATIC", "Hidden", 30, 0);
        add("BUTTON", "Disabled", 31, kVisible | styles::WS_DISABLED);
        add("STATIC", "none", 90);
        add("BUTTON", "https://example.org/", 91);
    }
    kstest::TestTemplates templates;
};

// Compares the exact type, where dynamic_cast would also accept a derived class, such as any
// special container in place of a plain one. Returns null for a wrong type as well as for a
// missing id.
template <typename T>
T* As(KSContainerControl& c, std::uint32_t id)
{
    KSControl* control = c.GetControl(id);
    // The null test must come first: typeid on a null pointer's target throws.
    return control && typeid(*control) == typeid(T) ? static_cast<T*>(control) : nullptr;
}

// Walks the children from the front. GetNextControl moves the position on by itself and ends the
// loop with null.
std::vector<std::uint32_t> Ids(KSContainerControl& c)
{
    std::vector<std::uint32_t> ids;
    KSContainerControl::Position at = c.GetFrontPosition();
    while (KSControl* child = c.GetNextControl(at))
        ids.push_back(child->GetControlID());
    return ids;
}

} // namespace

// Loads the template once, with both hooks in place, and checks the outcome id by id, then the
// order as a whole.
TEST_F(ReplacementTable, EveryClassAndCaptionBecomesItsControlInTemplateOrder)
{
    Hooked root;
    root.Create({0, 0, 640, 480}, nullptr, "", 0);
    ByWindow byWindow;
    ASSERT_TRUE(KSControlReplacement::LoadControlsFromResource(kTemplate, &root, &byWindow));

    EXPECT_NE(As<KSPercentageBarControl>(root, 1), nullptr);
    ASSERT_NE(As<KSStaticTextControl>(root, 2), nullptr);
    EXPECT_EQ(root.GetControl(2)->GetControlText(), "Bar:");
    EXPECT_NE(As<KSPercentageBarControl>(root, 3), nullptr);
    // The caption that picks the control is kept whole as its text, unlike the group prefix of a
    // radio button.
    EXPECT_EQ(root.GetControl(3)->GetControlText(), "PERCENTBAR:x");
    EXPECT_NE(As<KSContainerControl>(root, 4), nullptr);
    EXPECT_NE(As<KSImageControl>(root, 5), nullptr);
    ASSERT_NE(As<KSBitmapControl>(root, 6), nullptr);
    EXPECT_EQ(As<KSBitmapControl>(root, 6)->GetBitmapCount(), 1);
    EXPECT_EQ(root.GetControl(6)->GetControlText(), "IMAGE:Arrow.bmp");
    EXPECT_NE(As<KSGraphControl>(root, 7), nullptr);
    ASSERT_NE(As<KSStaticTextControl>(root, 8), nullptr);
    // The 2 stands for the centred text and the 4 for the client edge, each taken from the
    // template.
    EXPECT_EQ(As<KSStaticTextControl>(root, 8)->GetStyle(), 2u | 4u);

    EXPECT_NE(As<KSGroupBoxControl>(root, 10), nullptr);
    auto* allied = As<KSRadioButtonControl>(root, 11);
    auto* fast = As<KSRadioButtonControl>(root, 12);
    auto* twoColons = As<KSRadioButtonControl>(root, 13);
    ASSERT_TRUE(allied && fast && twoColons);
    EXPECT_EQ(allied->GetControlText(), "Allied");
    EXPECT_EQ(allied->GetGroupName(), "Side");
    EXPECT_EQ(fast->GetControlText(), "Fast");
    // Without a colon there is no group at all, not one with an empty name.
    EXPECT_EQ(fast->GetGroup(), nullptr);
    EXPECT_EQ(twoColons->GetControlText(), "a:b");
    EXPECT_EQ(twoColons->GetGroupName(), "Mode");
    ASSERT_NE(As<KSCheckBoxControl>(root, 14), nullptr);
    EXPECT_EQ(As<KSCheckBoxControl>(root, 14)->GetStyle(), 1u);
    EXPECT_NE(As<KSButtonControl>(root, 15), nullptr);
    EXPECT_NE(As<KSButtonControl>(root, 16), nullptr);
    EXPECT_NE(As<KSButtonControl>(root, 17), nullptr);

    EXPECT_NE(As<KSScrollBarControl>(root, 20), nullptr);
    EXPECT_NE(As<KSTabControl>(root, 21), nullptr);
    ASSERT_NE(As<KSListBoxControl>(root, 22), nullptr);
    EXPECT_NE(As<KSListBoxControl>(root, 22)->GetScrollBar(), nullptr);
    EXPECT_NE(As<KSSliderControl>(root, 23), nullptr);
    ASSERT_NE(As<KSComboBoxControl>(root, 24), nullptr);
    EXPECT_EQ(As<KSComboBoxControl>(root, 24)->GetItemCount(), 2);

    auto* log = As<KSTextFieldControl>(root, 25);
    auto* name = As<KSTextFieldControl>(root, 26);
    ASSERT_TRUE(log && name);
    // The flags are worked out from what the template sets and leaves out: read-only withholds the
    // editable flag, and the client edge withholds the no-edge flag. The second field has neither,
    // so it gets both flags besides its right alignment.
    EXPECT_EQ(log->GetStyleFlags(), KSTextFieldControl::kStyle_MultiLine);
    EXPECT_NE(log->GetScrollBar(), nullptr);
    EXPECT_EQ(name->GetStyleFlags(), KSTextFieldControl::kStyle_Right | KSTextFieldControl::kStyle_NoClientEdge |
                                         KSTextFieldControl::kStyle_Editable);
    // The multi-line field has a scroll bar, the single-line one none.
    EXPECT_EQ(name->GetScrollBar(), nullptr);
    EXPECT_EQ(name->GetControlText(), "name");

    EXPECT_EQ(root.GetControl(27), nullptr);
    ASSERT_NE(root.GetControl(30), nullptr);
    // Hidden and disabled controls are still created and keep their place; the two states don't
    // affect each other.
    EXPECT_FALSE(root.GetControl(30)->IsVisible());
    ASSERT_NE(root.GetControl(31), nullptr);
    EXPECT_FALSE(root.GetControl(31)->IsEnabled());
    EXPECT_TRUE(root.GetControl(31)->IsVisible());
    EXPECT_EQ(root.GetControl(90), nullptr);
    ASSERT_NE(As<KSLinkButtonControl>(root, 91), nullptr);
    EXPECT_EQ(As<KSLinkButtonControl>(root, 91)->GetURL(), "https://example.org/");

    // The template's 28 rows without 27, which has no library control, and 90, which the hook
    // turned down. The control from the window hook keeps its place at the end.
    const std::vector<std::uint32_t> order{1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16,
                                           17, 20, 21, 22, 23, 24, 25, 26, 30, 31, 91};
    EXPECT_EQ(Ids(root), order);

    // the replaced template, for the developer to look at
    Image image(640, 480, 0x000000);
    DeviceContext dc(image);
    // The picture is compared with nothing; the test fails here only if it can't be written.
    root.Draw(dc);
    const std::filesystem::path outputs = std::filesystem::current_path() / "test-output";
    // Made before writing, as the folder may not be there on a first run; one that exists already
    // is no error.
    std::filesystem::create_directories(outputs);
    EXPECT_TRUE(WritePngFile(image, (outputs / "ksui-replaced-template.png").string()));
}

// The fixture registers 4401 but not 4499. Loading an unknown id reports false and leaves the
// container as it was. It also shows that a null window hook is accepted on this path.
TEST_F(ReplacementTable, AnIdWithoutTemplateAddsNothing)
{
    KSContainerControl root;
    root.Create({0, 0, 640, 480}, nullptr, "", 0);
    EXPECT_FALSE(KSControlReplacement::LoadControlsFromResource(4499, &root, nullptr));
    EXPECT_TRUE(Ids(root).empty());
}
