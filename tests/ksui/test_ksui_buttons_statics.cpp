/*
 * Drives button, link, combo, radio, static text, bar, bitmap and group box controls by calling
 * their mouse handlers directly, with no window or event loop. Controls are attached to a
 * Recorder, which stands in for the dialog and logs the notifications and redraw requests they
 * send upwards. Each test then compares that log, the control's own state, or pixels drawn into an
 * in-memory image. Coordinates given to the handlers are relative to the control. Radio group
 * counts, the URL opener and the debug sink are shared across the process, so tests measure
 * differences or put the old value back.
 */
#include "KSTestSupport.h"

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSCursor.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"
#include "platform/debug_output.h"
#include "platform/dialogs.h"
#include "platform/process_start.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using platform::DeviceContext;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

// A container that records the notifications and the redraw requests reaching it.
class Recorder : public KSContainerControl {
public:
    // The right-click flag is read while the notification is being delivered, because the next
    // click on the same button can change it. Notifications stop here and are not passed to the
    // base class.
    void ReceiveNotification(int code, KSControl* sender) override
    {
        codes.push_back(code);
        senders.push_back(sender);
        if (auto* b = dynamic_cast<KSLeftRightClickButtonControl*>(sender))
            rightClickedSeen.push_back(b->IsRightClicked());
    }
    // Counts first and then forwards, so the container's normal redraw handling still runs.
    void InvalidateControl(KSControl* control) override
    {
        ++invalidated;
        KSContainerControl::InvalidateControl(control);
    }
    void InvalidateAll() override
    {
        ++allInvalidated;
        KSContainerControl::InvalidateAll();
    }
    // codes and senders grow together, one entry per notification. rightClickedSeen gains an entry
    // only when a left/right button is the sender, so its indices match the other two only if no
    // other kind of control reports.
    std::vector<int> codes;
    std::vector<KSControl*> senders;
    std::vector<bool> rightClickedSeen;
    int invalidated = 0, allInvalidated = 0;
};

// The caller must not delete the result: the control is attached to the parent, which takes it
// down when it goes out of scope. The parent therefore has to outlive every use of the returned
// pointer.
template <typename T>
T* Make(Recorder& parent, Rect r, const char* text = "", std::uint32_t id = 1)
{
    T* c = new T;
    c->Create(r, &parent, text, id);
    return c;
}

// Builds the dialog description that ReplaceControl reads. WS_VISIBLE is added whatever style is
// passed, and the caption goes into both text fields. A combo test must fill listStrings itself
// before using the result.
platform::DialogControl Win32(const char* cls, const char* caption, std::uint32_t style = 0, std::uint32_t ex = 0)
{
    platform::DialogControl d;
    d.item.className = cls;
    d.item.text = caption;
    d.item.id = 7;
    d.item.style = style | platform::styles::WS_VISIBLE;
    d.item.exStyle = ex;
    // Left, top, right, bottom: the control is 80 by 20, so a click at {1, 1} in its own
    // coordinates falls inside.
    d.rect = {10, 10, 90, 30};
    d.text = caption;
    return d;
}

// Counts exact matches only: each comparison adds 1 or 0, and a colour that is off by one in a
// single channel is not counted.
int CountColour(const Image& image, platform::Color c)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.GetColor(x, y) == c;
    return n;
}

} // namespace

class Buttons : public kstest::FixedText {};

TEST_F(Buttons, AClickCountsOnlyWhenReleasedInside)
{
    Recorder root;
    auto* b = Make<KSButtonControl>(root, {0, 0, 40, 20}, "Go");
    // The button is 40 wide, so x = 50 is outside. While the mouse button is held, the down state
    // follows the pointer, and the release at 50 sends nothing.
    b->OnLButtonDown({5, 5});
    EXPECT_TRUE(b->IsButtonDown());
    b->OnLButtonMove({50, 5});
    EXPECT_FALSE(b->IsButtonDown());
    b->OnLButtonUp({50, 5});
    EXPECT_TRUE(root.codes.empty());

    b->OnLButtonDown({5, 5});
    b->OnLButtonMove({40, 20}); // right and bottom are outside
    // The last pixel inside a 40 by 20 button. Coming back in during the same press puts the
    // button down again, so the release that follows counts as a click.
    b->OnLButtonMove({39, 19});
    EXPECT_TRUE(b->IsButtonDown());
    b->OnLButtonUp({39, 19});
    EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_ButtonTriggered}));

    // a lost capture arrives as a release outside
    b->OnLButtonDown({5, 5});
    b->OnLButtonUp({-1, -1});
    EXPECT_EQ(root.codes.size(), 1u);
    // The plain button ignores the right mouse button: the count stays at the one click made
    // earlier.
    b->OnRButtonDown({5, 5});
    b->OnRButtonUp({5, 5});
    EXPECT_EQ(root.codes.size(), 1u);
}

TEST_F(Buttons, TheLeftRightButtonTellsWhichButtonClicked)
{
    // The numbers themselves are checked, so renumbering either constant fails here even if all
    // the code still agrees with itself.
    EXPECT_EQ(kKSNotify_LeftClickTriggered, 6000);
    EXPECT_EQ(kKSNotify_RightClickTriggered, 6001);
    Recorder root;
    auto* b = Make<KSLeftRightClickButtonControl>(root, {0, 0, 40, 20});
    b->OnRButtonDown({5, 5});
    // Leaves the button and returns before the release. As with the left button, only the place of
    // the release decides whether it is a click.
    b->OnRButtonMove({60, 5});
    b->OnRButtonMove({6, 5});
    b->OnRButtonUp({6, 5});
    b->OnLButtonDown({5, 5});
    b->OnLButtonUp({5, 5});
    EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_RightClickTriggered, kKSNotify_LeftClickTriggered}));
    EXPECT_EQ(root.rightClickedSeen, (std::vector<bool>{true, false}));
}

TEST_F(Buttons, ACheckBoxTogglesOnEveryClickAndSetCheckedIsQuiet)
{
    Recorder root;
    auto* c = Make<KSCheckBoxControl>(root, {0, 0, 80, 16}, "Fog");
    // Three clicks end in the checked state. The SetChecked(true) further down therefore sets the
    // value the box already has, and what it proves is that an unchanged value causes neither a
    // redraw nor a notification.
    for (bool expected : {true, false, true}) {
        c->OnLButtonDown({2, 2});
        c->OnLButtonUp({2, 2});
        EXPECT_EQ(c->IsChecked(), expected);
    }
    EXPECT_EQ(root.codes, (std::vector<int>(3, kKSNotify_CheckBoxToggled)));
    const int before = root.invalidated;
    c->SetChecked(true);
    EXPECT_EQ(root.invalidated, before);
    EXPECT_EQ(root.codes.size(), 3u);
}

TEST_F(Buttons, StyleFlagsComeFromTheModalFrameAndRemovalWins)
{
    Recorder root;
    auto* b = new KSButtonControl;
    // WS_EX_DLGMODALFRAME in the extended style becomes style bit 1 of the control.
    b->ReplaceControl(&root, Win32("Button", "OK", 0, platform::styles::WS_EX_DLGMODALFRAME));
    EXPECT_EQ(b->GetStyle(), 1u);
    EXPECT_EQ(b->GetControlText(), "OK");
    // The first argument adds bits and the second removes them. With bit 1 in both, the result is
    // (1 | 1) & ~1 = 0, so removal has the last word.
    b->ModifyStyle(1, 1);
    EXPECT_EQ(b->GetStyle(), 0u);
    b->ModifyStyle(1, 0);
    EXPECT_EQ(b->GetStyle(), 1u);
}

TEST_F(Buttons, DisabledLooksWithAndWithoutThePlainStyle)
{
    Recorder root;
    auto* b = Make<KSButtonControl>(root, {0, 0, 60, 24}, "Fire");
    // The button stays disabled for both drawings. Only style bit 1 changes between them, so the
    // colour differences come from the style alone.
    b->Enable(false);
    Image raised(60, 24, kstest::kSentinel);
    DeviceContext dc1(raised);
    b->Draw(dc1);
    EXPECT_GT(CountColour(raised, 0x617578), 0);
    EXPECT_EQ(CountColour(raised, 0xC0FFFF), 0);

    b->ModifyStyle(1, 0);
    // A fresh image, so that pixels left by the first drawing cannot be counted in the second.
    Image plain(60, 24, kstest::kSentinel);
    DeviceContext dc2(plain);
    b->Draw(dc2);
    EXPECT_GT(CountColour(plain, 0xC0FFFF), 0);
    EXPECT_EQ(CountColour(plain, 0x617578), 0);
    // The plain look has an edge line along the whole width, in the first row and in the last one
    // (23 of a height of 24).
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(plain.GetColor(x, 0), 0x102020u);
        EXPECT_EQ(plain.GetColor(x, 23), 0x102020u);
    }
}

TEST_F(Buttons, ALinkOpensOnlyWebAndMailAddresses)
{
    std::vector<std::string> opened, debug;
    // The opener and the sink are process-wide, and these lambdas hold references to local
    // vectors. Both must be put back before the test returns, or a later call would write to
    // destroyed objects. The checks in between use EXPECT, which carries on after a failure, so
    // the restoring lines are still reached.
    auto oldOpener = platform::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    auto oldSink = platform::SetDebugSink([&](const std::string& line) { debug.push_back(line); });

    Recorder root;
    auto* fromCaption = new KSLinkButtonControl;
    // No URL is set on this link, so the caption serves as the address to open.
    fromCaption->ReplaceControl(&root, Win32("Button", "https://example.org/manual"));
    auto* preset = new KSLinkButtonControl;
    // Set before ReplaceControl, which keeps the address and takes over only the caption. The text
    // shown and the address opened can thus differ.
    preset->SetURL("mailto:orders@example.org");
    preset->ReplaceControl(&root, Win32("Button", "Write to us"));
    EXPECT_EQ(preset->GetControlText(), "Write to us");
    for (KSLinkButtonControl* link : {fromCaption, preset}) {
        link->OnLButtonDown({1, 1});
        link->OnLButtonUp({1, 1});
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/manual", "mailto:orders@example.org"}));
    // A link handles its click itself: the parent is not notified, and an accepted address leaves
    // no debug line.
    EXPECT_TRUE(root.codes.empty());
    EXPECT_TRUE(debug.empty());

    // Includes a bare path, schemes other than web and mail, and httpx, which shows that a scheme
    // merely beginning with http is not enough. Creating such a link is allowed; the refusal comes
    // at the click and leaves one debug line for each.
    const char* refused[] = {"/usr/bin/xterm", "file:///etc/passwd", "javascript:alert(1)", "httpx://a", ""};
    for (const char* url : refused) {
        auto* link = new KSLinkButtonControl;
        link->Create({0, 0, 50, 10}, &root, url);
        link->OnLButtonDown({1, 1});
        link->OnLButtonUp({1, 1});
    }
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(debug.size(), std::size(refused));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(KSLinkButtonControl::IsOpenableURL("HTTP://EXAMPLE.ORG"));
    EXPECT_EQ(fromCaption->GetCursor(), KSCursor::GetStandardCursor(kKSCursor_Hand));

    platform::SetUrlOpener(oldOpener);
    platform::SetDebugSink(oldSink);
}

TEST_F(Buttons, ALinkWithoutTextDrawsNothing)
{
    Recorder root;
    auto* link = new KSLinkButtonControl;
    link->Create({0, 0, 80, 20}, &root, "");
    Image image(80, 20, kstest::kSentinel);
    DeviceContext dc(image);
    link->Draw(dc);
    EXPECT_EQ(CountColour(image, kstest::kSentinel), 80 * 20);
    link->SetControlText("http://a.example");
    // Drawn into the same image as before, so the link colour can only have come from the text set
    // just above.
    link->Draw(dc);
    EXPECT_GT(CountColour(image, 0xFF0000), 0);
}

class Statics : public kstest::FixedText {};

TEST_F(Statics, RadioCaptionsFormGroupsPerContainerAndName)
{
    Recorder dialog, other;
    auto make = [](Recorder& parent, const char* caption) {
        auto* r = new KSRadioButtonControl;
        r->ReplaceControl(&parent, Win32("Button", caption, 9));
        return r;
    };
    // The count covers the whole process, so the test checks the increase. Three groups are added:
    // Side and Mode in dialog, and a separate Side in other. The caption without a colon adds
    // none.
    const int groupsBefore = KSRadioButtonControl::GetGroupCount();
    KSRadioButtonControl* allied = make(dialog, "Side:Allied");
    KSRadioButtonControl* axis = make(dialog, "Side:Axis");
    KSRadioButtonControl* fast = make(dialog, "Mode:Fast");
    KSRadioButtonControl* elsewhere = make(other, "Side:Allied");
    KSRadioButtonControl* loose = make(dialog, "Fast");
    EXPECT_EQ(KSRadioButtonControl::GetGroupCount(), groupsBefore + 3);
    EXPECT_EQ(allied->GetControlText(), "Allied");
    EXPECT_EQ(axis->GetGroup(), allied->GetGroup());
    EXPECT_NE(fast->GetGroup(), allied->GetGroup());
    EXPECT_NE(elsewhere->GetGroup(), allied->GetGroup());
    EXPECT_EQ(loose->GetGroup(), nullptr);
    EXPECT_EQ(loose->GetControlText(), "Fast");

    // One member is selected in each of the three groups. Clicking axis must then clear allied,
    // its only groupmate, and leave fast and elsewhere as they are.
    allied->Select(true);
    elsewhere->Select(true);
    fast->Select(true);
    axis->OnLButtonDown({1, 1});
    EXPECT_TRUE(axis->IsSelected());
    EXPECT_FALSE(allied->IsSelected());
    EXPECT_TRUE(fast->IsSelected());
    EXPECT_TRUE(elsewhere->IsSelected());
    // A second click on the selected button changes nothing and sends nothing. The log holds a
    // single entry, which also shows that the Select calls above do not notify.
    axis->OnLButtonDown({1, 1});
    EXPECT_TRUE(axis->IsSelected());
    EXPECT_EQ(dialog.codes, (std::vector<int>{kKSNotify_RadioButtonClicked}));

    // Without a group the button never becomes selected, yet each click notifies: 1 entry from
    // before plus 2 gives 3.
    loose->OnLButtonDown({1, 1});
    loose->OnLButtonDown({1, 1});
    EXPECT_FALSE(loose->IsSelected());
    EXPECT_EQ(dialog.codes.size(), 3u);

    // Only the first colon separates group from text, so "Side:Axis:Late" joins Side and shows
    // "Axis:Late".
    auto* twoColons = make(dialog, "Side:Axis:Late");
    EXPECT_EQ(twoColons->GetControlText(), "Axis:Late");
    EXPECT_EQ(twoColons->GetGroup(), allied->GetGroup());
}

TEST_F(Statics, AGroupGoesWithItsLastMemberInEveryOrder)
{
    // Must start in ascending order: next_permutation stops after the last ordering, so a sorted
    // start is what makes the loop visit all 6.
    std::vector<int> order{0, 1, 2};
    const int base = KSRadioButtonControl::GetGroupCount();
    do {
        Recorder dialog;
        KSRadioButtonControl* members[3];
        for (int i = 0; i < 3; ++i) {
            members[i] = new KSRadioButtonControl;
            members[i]->Create({0, i * 10, 50, i * 10 + 10}, &dialog, "Side", "x", 1);
        }
        EXPECT_EQ(KSRadioButtonControl::GetGroupCount(), base + 1);
        for (std::size_t k = 0; k < 3; ++k) {
            // A destroyed member is not touched again. The inner loop looks only at positions
            // after k, which are still alive.
            members[order[k]]->Destroy();
            // The group survives the first two removals and disappears with the third. The
            // remaining members see it shrink: 2 - k gives 2 after the first removal and 1 after
            // the second.
            EXPECT_EQ(KSRadioButtonControl::GetGroupCount(), base + (k < 2 ? 1 : 0));
            for (std::size_t j = k + 1; j < 3; ++j)
                EXPECT_EQ(members[order[j]]->GetGroup()->size(), 2 - k);
        }
        // Reusing the name after the group has gone must give a new group of one, with nothing
        // left over from the old members. This button is not destroyed explicitly; the count after
        // the loop shows that the end of dialog removes it and its group.
        auto* again = new KSRadioButtonControl;
        again->Create({0, 0, 50, 10}, &dialog, "Side", "x", 1);
        EXPECT_EQ(again->GetGroup()->size(), 1u);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(KSRadioButtonControl::GetGroupCount(), base);
}

TEST_F(Statics, PercentageBarClampsDragsAndCyclesItsColours)
{
    Recorder root;
    auto* bar = Make<KSPercentageBarControl>(root, {0, 0, 100, 10});
    // One value above the range, one below and one inside. Both setters clamp to 0..100 in the
    // same way.
    const struct {
        int set, stored;
    } clamps[] = {{150, 100}, {-1, 0}, {37, 37}};
    for (const auto& c : clamps) {
        bar->SetPercentage(c.set);
        EXPECT_EQ(bar->GetPercentage(), c.stored);
        bar->SetStartPercentage(c.set);
        EXPECT_EQ(bar->GetStartPercentage(), c.stored);
    }
    bar->SetPercentage(50);
    // The bar starts out read-only, so neither the drag nor the right click has an effect until
    // SetReadOnly(false).
    bar->OnLButtonDown({10, 5});
    bar->OnLButtonMove({40, 5});
    bar->OnRButtonDown({1, 1});
    EXPECT_EQ(bar->GetPercentage(), 50);
    EXPECT_EQ(bar->GetPercentageBarColor(), kPercentageBarColor_1);

    bar->SetReadOnly(false);
    bar->OnLButtonDown({10, 5});
    bar->OnLButtonMove({25, 5});
    bar->OnLButtonMove({40, 5});
    // A drag is relative to where it began: from x = 10 to x = 40 is 30 pixels, which is 30
    // percent of a bar 100 wide, and 50 + 30 = 80. Moving on to 200 would give 240 and is clamped
    // to 100.
    EXPECT_EQ(bar->GetPercentage(), 80);
    bar->OnLButtonMove({200, 5});
    EXPECT_EQ(bar->GetPercentage(), 100);
    std::set<int> seen;
    // Each right click advances the colour by one. The set proves that seven steps show seven
    // different colours, and the check after it that the seventh click returns to the first.
    for (int i = 0; i < 7; ++i) {
        seen.insert(bar->GetPercentageBarColor());
        bar->OnRButtonDown({1, 1});
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(bar->GetPercentageBarColor(), kPercentageBarColor_1);
}

TEST_F(Statics, ABitmapStripTakesOnlyNamesEndedBySemicolons)
{
    // Only "a" is followed by a semicolon. The unfinished "b" at the end is dropped, hence a count
    // of 1.
    KSBitmapControl ab("a;b");
    EXPECT_EQ(ab.GetBitmapCount(), 1);
    KSBitmapControl none("");
    EXPECT_EQ(none.GetBitmapCount(), 0);

    Recorder root;
    auto* strip = new KSBitmapControl("missing;also missing;");
    strip->Create({0, 0, 10, 10}, &root, "IMAGE:", 1);
    EXPECT_EQ(strip->GetBitmapCount(), 2);
    Image image(10, 10, kstest::kSentinel);
    DeviceContext dc(image);
    // With two entries the valid indices are 0 and 1. One below, one just past the end and one far
    // past it must all leave the image untouched.
    for (int index : {-1, 2, 99}) {
        strip->SetDrawIndex(index);
        strip->Draw(dc);
    }
    EXPECT_EQ(CountColour(image, kstest::kSentinel), 100);
}

TEST_F(Statics, ClicksInsideAGroupBoxReachWhatLiesBeneath)
{
    Recorder root;
    root.Create({0, 0, 200, 200}, nullptr, "", 0);
    auto* beneath = Make<KSButtonControl>(root, {20, 30, 60, 50}, "Under");
    // Created after the button, whose area it covers completely. Hit testing still has to find the
    // button through it.
    auto* box = Make<KSGroupBoxControl>(root, {0, 0, 100, 100}, "Orders");
    const struct {
        // Only the caption row and the narrow bands along the edges belong to the box. A point in
        // its interior goes to a control beneath or, where there is none, to the container itself.
        Point p;
        KSControl* expected;
    } cases[] = {
        {{50, 5}, box},       // caption row
        {{1, 50}, box},       // left band
        {{98, 50}, box},      // right band
        {{50, 98}, box},      // bottom band
        {{30, 40}, beneath},  // through the box
        {{80, 80}, &root},    // to the container behind
    };
    for (const auto& c : cases)
        EXPECT_EQ(root.GetControlFromPoint(c.p), c.expected) << c.p.x << ", " << c.p.y;
    const int before = root.allInvalidated;
    // The box turns its own redraw into one InvalidateAll on the parent, so everything in the
    // container is redrawn with it.
    box->Invalidate();
    EXPECT_EQ(root.allInvalidated, before + 1);
}

TEST_F(Statics, StaticTextStylesAndItsEngravedDisabledLook)
{
    Recorder root;
    auto* plain = new KSStaticTextControl;
    plain->ReplaceControl(&root, Win32("Static", "Hold", platform::styles::SS_RIGHT));
    // SS_RIGHT maps to style 1. In the second control SS_CENTER and WS_EX_CLIENTEDGE together give
    // 6, that is 2 | 4, and the text colour differs as well.
    EXPECT_EQ(plain->GetStyle(), 1u);
    auto* sunk = new KSStaticTextControl;
    sunk->ReplaceControl(&root, Win32("Static", "Hold", platform::styles::SS_CENTER,
                                      platform::styles::WS_EX_CLIENTEDGE));
    EXPECT_EQ(sunk->GetStyle(), 6u);
    EXPECT_EQ(sunk->GetTextColor(), 0xC0FFFFu);
    EXPECT_EQ(plain->GetTextColor(), 0xAFC8C8u);

    KSStaticTextControl* t = KSStaticTextControl::New({0, 0, 60, 20}, &root, "Ab", 0, 3);
    t->Enable(false);
    Image image(60, 20, kstest::kSentinel);
    DeviceContext dc(image);
    t->Draw(dc);
    // the shadow shows one pixel right and below the top text
    bool shadowBelowRight = false;
    for (int y = 0; y + 1 < 20; ++y)
        for (int x = 0; x + 1 < 60; ++x)
            shadowBelowRight |= image.GetColor(x, y) == 0x476069 && image.GetColor(x + 1, y + 1) == 0x76919A;
    EXPECT_TRUE(shadowBelowRight);
}

TEST_F(Buttons, ComboStepsWrapOnUnsignedArithmetic)
{
    // A left click goes to (start + 1) % items and a right click to (start + items - 1) % items.
    // With 3 items, left from 2 gives 3 % 3 = 0, and right from -1 gives (-1 + 3 - 1) % 3 = 1.
    // With no items there is nothing to divide by, and the option stays -1.
    const struct {
        int items, start;
        bool right;
        int expected;
        const char* caption;
    } cases[] = {
        {3, 2, false, 0, "A"}, {3, 0, true, 2, "C"}, {3, -1, false, 0, "A"}, {3, -1, true, 1, "B"},
        {1, -1, true, 0, "A"}, {1, -1, false, 0, "A"}, {0, -1, false, -1, "-"}, {0, -1, true, -1, "-"},
    };
    for (const auto& c : cases) {
        Recorder root;
        auto* combo = new KSComboBoxControl;
        platform::DialogControl d = Win32("ComboBox", "");
        const char* names[] = {"A", "B", "C"};
        d.listStrings.assign(names, names + c.items);
        combo->ReplaceControl(&root, d);
        EXPECT_EQ(combo->GetControlText(), "-");
        combo->SetCurrentOption(c.start);
        if (c.right) {
            combo->OnRButtonDown({1, 1});
            combo->OnRButtonUp({1, 1});
        } else {
            combo->OnLButtonDown({1, 1});
            combo->OnLButtonUp({1, 1});
        }
        EXPECT_EQ(combo->GetCurrentOption(), c.expected) << c.items << " " << c.start << " " << c.right;
        EXPECT_EQ(combo->GetControlText(), c.caption);
        // Exactly one notification, from the click: SetCurrentOption sends none. An empty list
        // still reports the click.
        EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_ComboOptionChanged}));
    }
}

TEST_F(Buttons, ComboIndicesOutsideTheListReadAsNone)
{
    Recorder root;
    auto* combo = Make<KSComboBoxControl>(root, {0, 0, 60, 20}, "start");
    combo->AddItem("A");
    combo->AddItem("B");
    EXPECT_EQ(combo->GetControlText(), "start");
    EXPECT_STREQ(combo->GetItem(5), "");
    EXPECT_STREQ(combo->GetItem(-1), "");
    combo->SetCurrentOption(1);
    EXPECT_EQ(combo->GetControlText(), "B");
    // Choosing the option that is already current asks for no redraw.
    const int before = root.invalidated;
    combo->SetCurrentOption(1);
    EXPECT_EQ(root.invalidated, before);
    combo->SetCurrentOption(7);
    EXPECT_EQ(combo->GetCurrentOption(), -1);
    EXPECT_EQ(combo->GetControlText(), "-");
    // Sets the caption to "A" before the list is emptied. Clearing resets the index to -1 but
    // leaves the caption, and adding "Z" does not touch it either, so "A" remains.
    combo->SetCurrentOption(0);
    combo->ClearAllItems();
    combo->AddItem("Z");
    EXPECT_EQ(combo->GetCurrentOption(), -1);
    EXPECT_EQ(combo->GetControlText(), "A");
}

// The drop-down form: the field opens the list, a row chooses and closes it,
// a click elsewhere only closes it, and the room below a closed list is no
// mouse target.
TEST_F(Buttons, ADropDownComboOpensItsListAndARowChooses)
{
    Recorder root;
    // 80 wide and 112 high: 12 for the field and 100 of room for the list. The handlers and rects
    // below use coordinates relative to this corner.
    auto* combo = Make<KSComboBoxControl>(root, {10, 20, 90, 20 + 12 + 100});
    for (const char* item : {"A", "B", "C"})
        combo->AddItem(item);
    combo->SetCurrentOption(0);
    combo->SetDropDownList(12);
    EXPECT_EQ(combo->GetFieldRect(), (Rect{0, 0, 80, 12}));
    // Rows follow the field at the same height of 12, so row 2 starts at 12 + 2 * 12 = 36.
    EXPECT_EQ(combo->GetListItemRect(2), (Rect{0, 36, 80, 48}));
    EXPECT_EQ(combo->GetControlFromPoint({5, 5}), combo);
    EXPECT_EQ(combo->GetControlFromPoint({5, 30}), nullptr);

    // Drawn closed: the field only; below it the background stays.
    Image closed(80, 112, kstest::kSentinel);
    DeviceContext dcClosed(closed);
    combo->Draw(dcClosed);
    EXPECT_NE(closed.GetColor(40, 6), kstest::kSentinel);
    EXPECT_EQ(closed.GetColor(40, 30), kstest::kSentinel);

    struct Case {
        Point press;
        bool open;
        int chosen;
        std::vector<int> codes;
    };
    // With rows of 12, y = 6 is the field, 16 is row A (12 to 23), 30 is row B (24 to 35), and 60
    // lies past row C, which ends at 47.
    const Case cases[] = {
        {{40, 30}, false, 0, {}},                               // below a closed list: nothing opens
        {{40, 30}, true, 1, {kKSNotify_ComboOptionChanged}},    // row B
        {{40, 16}, true, 0, {}},                                // row A, already current
        {{40, 60}, true, 0, {}},                                // below the rows: closes only
        {{40, 6}, true, 0, {}},                                 // the field again: closes
    };
    for (const Case& c : cases) {
        root.codes.clear();
        // Each case starts from a closed list and an empty log, whatever the one before it did.
        combo->CloseList();
        if (c.open) {
            combo->OnLButtonDown({40, 6});
            combo->OnLButtonUp({40, 6});
            // ASSERT because the rest of the case would prove nothing if the list had not opened.
            ASSERT_TRUE(combo->IsListOpen());
        }
        combo->OnLButtonDown(c.press);
        combo->OnLButtonUp(c.press);
        EXPECT_FALSE(combo->IsListOpen()) << c.press.y;
        EXPECT_EQ(combo->GetCurrentOption(), c.chosen) << c.press.y;
        EXPECT_EQ(root.codes, c.codes) << c.press.y;
        // Back to option A, which the next case relies on: its expected option and its "already
        // current" row both assume 0.
        combo->SetCurrentOption(0);
    }

    // Drawn open: the three rows below the field, the current one highlighted,
    // nothing past the last row; losing the focus closes the list.
    combo->OpenList();
    EXPECT_EQ(combo->GetControlFromPoint({5, 30}), combo);
    Image open(80, 112, kstest::kSentinel);
    DeviceContext dcOpen(open);
    combo->Draw(dcOpen);
    // x = 78 is near the right edge. y = 14 falls in row A, which the loop left as the current
    // one, and y = 30 in row B, which must be drawn but not highlighted.
    EXPECT_EQ(open.GetColor(78, 14), KSComboBoxControl::kListHighlight);
    EXPECT_NE(open.GetColor(78, 30), KSComboBoxControl::kListHighlight);
    EXPECT_NE(open.GetColor(78, 30), kstest::kSentinel);
    EXPECT_EQ(open.GetColor(40, 60), kstest::kSentinel);
    combo->OnLoseFocus();
    EXPECT_FALSE(combo->IsListOpen());

    // Back to the stepping button: a left click steps on.
    combo->SetDropDownList(0);
    combo->OnLButtonDown({40, 6});
    combo->OnLButtonUp({40, 6});
    EXPECT_EQ(combo->GetCurrentOption(), 1);
}
