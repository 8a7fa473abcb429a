// Each control's look in its states, against small stored pictures. With the
// fixed text engine every pixel comes from the library's own drawing code.
// HALBERD_WRITE_LOOKS=1 writes the pictures afresh (then look at them).
#include "KSTestSupport.h"

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <cstdlib>
#include <functional>
#include <string>

using platform::DeviceContext;
using platform::Image;
using platform::Rect;

namespace {

// Draws the controls made by `build` side by side, each with the origin at its rect.
Image Sheet(int w, int h, const std::function<void(KSContainerControl&)>& build)
{
    // Holds the controls only while they are drawn. They go with it on return, and the finished
    // image is handed back by value.
    KSContainerControl root;
    root.Create({0, 0, w, h}, nullptr, "", 0);
    build(root);
    // Gaps between controls, and pixels a control leaves alone, keep the sentinel colour and so
    // become part of the stored picture.
    Image image(w, h, kstest::kSentinel);
    DeviceContext dc(image);
    KSContainerControl::Position at = root.GetFrontPosition();
    while (KSControl* c = root.GetNextControl(at)) {
        if (!c->IsVisible())
            continue;
        // Origin and clip are both undone by RestoreDC. Without that, the next control's clip
        // would be intersected with this one's, and controls lying side by side would have nothing
        // left to draw in.
        const int saved = dc.SaveDC();
        dc.SetViewportOrigin({c->GetControlRect().left, c->GetControlRect().top});
        dc.IntersectClipRect(c->GetNonClientRect());
        c->Draw(dc);
        dc.RestoreDC(saved);
    }
    return image;
}

void Compare(const std::string& name, const Image& image)
{
    const std::string path = std::string(HALBERD_SOURCE_DIR) + "/tests/ksui/looks/" + name + ".png";
    // getenv returns null when the variable is not set, so that is tested before the string is
    // built. Any value other than exactly 1 leaves the comparison on.
    if (const char* write = std::getenv("HALBERD_WRITE_LOOKS"); write && std::string(write) == "1") {
        // In writing mode nothing is compared: the test passes as soon as the file is written. A
        // failed ASSERT returns from Compare only, not from the calling test.
        ASSERT_TRUE(platform::WritePngFile(image, path)) << path;
        return;
    }
    const Image stored = platform::ReadPngFile(path);
    EXPECT_TRUE(kstest::SameImage(name.c_str(), path.c_str(), image, stored));
}

// The root takes the control over. Its rect is its place on the sheet, so rects in one sheet
// should not overlap.
template <typename T>
T* At(KSContainerControl& root, Rect r, const char* text)
{
    T* c = new T;
    c->Create(r, &root, text, 1);
    return c;
}

} // namespace

class Looks : public kstest::FixedText {};

TEST_F(Looks, Buttons)
{
    Compare("buttons", Sheet(260, 24, [](KSContainerControl& root) {
                At<KSButtonControl>(root, {0, 0, 50, 24}, "Go");
                // Holds the button down without any mouse event, so no release is needed before
                // drawing.
                At<KSButtonControl>(root, {52, 0, 102, 24}, "Go")->SetDepressed(true);
                At<KSButtonControl>(root, {104, 0, 154, 24}, "Go")->Enable(false);
                auto* plain = At<KSButtonControl>(root, {156, 0, 206, 24}, "Go");
                plain->ModifyStyle(1, 0);
                plain->Enable(false);
                auto* link = new KSLinkButtonControl;
                link->Create({208, 0, 260, 24}, &root, "http://a");
            }));
}

TEST_F(Looks, CheckBoxesAndRadioButtons)
{
    Compare("checks-radios", Sheet(300, 20, [](KSContainerControl& root) {
                At<KSCheckBoxControl>(root, {0, 0, 48, 20}, "Fog");
                At<KSCheckBoxControl>(root, {50, 0, 98, 20}, "Fog")->SetChecked(true);
                At<KSCheckBoxControl>(root, {100, 0, 148, 20}, "Fog")->Enable(false);
                // Framed appears twice because the loop selects the second one. The third is drawn
                // with the mouse over it, which the OnMouseMove call brings about.
                const KSRadioButtonType types[] = {kKSRadioButton_Framed, kKSRadioButton_Framed,
                                                   kKSRadioButton_ButtonFace, kKSRadioButton_TextOnly};
                for (int i = 0; i < 4; ++i) {
                    auto* r = new KSRadioButtonControl;
                    // Each button is 36 wide with a step of 38. The last runs from 264 to 300,
                    // exactly the width of the sheet.
                    r->Create({150 + i * 38, 0, 186 + i * 38, 20}, &root, "", "Axis", 1);
                    r->SetType(types[i]);
                    if (i == 1)
                        r->Select(true);
                    if (i == 2)
                        r->OnMouseMove({1, 1});
                }
            }));
}

TEST_F(Looks, StaticsAndBars)
{
    Compare("statics-bars", Sheet(320, 40, [](KSContainerControl& root) {
                KSStaticTextControl::New({0, 0, 60, 20}, &root, "Left", 0, 1);
                // Style 2 | 4 combines two looks. The two "Off" texts below differ only in bit 4,
                // so the disabled look is covered with and without it.
                KSStaticTextControl::New({62, 0, 122, 20}, &root, "Mid", 2 | 4, 1);
                KSStaticTextControl::New({124, 0, 184, 20}, &root, "Off", 0, 1)->Enable(false);
                KSStaticTextControl::New({186, 0, 246, 20}, &root, "Off", 4, 1)->Enable(false);
                auto* box = At<KSGroupBoxControl>(root, {250, 0, 320, 40}, "Box");
                (void)box;
                for (int i = 0; i < 3; ++i) {
                    auto* bar = At<KSPercentageBarControl>(root, {i * 80, 24, i * 80 + 76, 36}, "BAR:");
                    // Gives 10, 40 and 70 percent, with colour values 0, 3 and 6. Only the last
                    // bar also gets a start value, 20, which is below its 70.
                    bar->SetPercentage(30 * i + 10);
                    bar->SetPercentageBarColor(static_cast<PercentageBarControlColor>(i * 3));
                    if (i == 2)
                        bar->SetStartPercentage(20);
                }
            }));
}

TEST_F(Looks, ComboScrollBarsListSliderAndTabs)
{
    Compare("lists-tabs", Sheet(420, 120, [](KSContainerControl& root) {
                auto* combo = At<KSComboBoxControl>(root, {0, 0, 60, 20}, "");
                combo->AddItem("Fast");
                combo->SetCurrentOption(0);
                // The scroll bars are created by hand because their Create takes just a rect and a
                // parent, which does not fit the call made in At.
                auto* v = new KSScrollBarControl;
                v->Create({64, 0, 78, 114}, &root);
                v->SetScrollParams(0, 1000, 250, 15, 750);
                auto* h = new KSScrollBarHorizontalControl;
                h->Create({0, 100, 60, 114}, &root);
                h->SetScrollParams(0, 100, 50, 1, 0);
                auto* list = At<KSListBoxControl>(root, {82, 0, 182, 62}, "");
                for (const char* item : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"})
                    list->AddItem(item);
                list->SetSelectedItem(1);
                auto* slider = At<KSSliderControl>(root, {82, 70, 196, 81}, "");
                slider->SetNotchCount(5);
                slider->SetSelectedNotch(2);
                auto* tabs = At<KSTabControl>(root, {200, 0, 420, 120}, "");
                tabs->AddTab("Units");
                tabs->AddTab("Orders");
                // Tabs count from 0, so this is "Orders". The text below goes into the container
                // of the same tab; both tabs must have been added before that container is asked
                // for.
                tabs->SetActiveTab(1);
                // Its rect is relative to the tab's container. Sheet walks only the direct
                // children of the root, so this text reaches the picture through the tab control's
                // own Draw.
                KSStaticTextControl::New({4, 4, 80, 20}, tabs->GetTabContainer(1), "Page two", 0, 1);
            }));
}
