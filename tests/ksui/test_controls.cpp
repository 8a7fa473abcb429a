/*
 * Small control trees are built without a window, drawn into images and checked through counters.
 * Root takes the window's place at the top and counts the requests that climb to it, while the
 * probes below record draws, origins and button points. Paint draws a whole tree and zeroes the
 * request count, so a test paints first, then changes something, then counts. A request is listed
 * once until the next drawing pass, which makes that order matter. The tests keep plain pointers
 * to the controls they create and do not delete them.
 */
#include "KSTestSupport.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControl.h"

#include "platform/dc.h"
#include "platform/dialogs.h"

#include <string>
#include <vector>

using kstest::kSentinel;
using platform::DeviceContext;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

// A control that records what reaches it and fills its rect in one colour.
class ControlsProbe : public KSControl {
public:
    explicit ControlsProbe(platform::Color c = platform::RGB(200, 0, 0)) : colour(c) {}
    void Draw(DeviceContext& dc) override
    {
        ++draws;
        // The origin at the time of drawing is the control's place in the image, which lets tests
        // check nested offsets; it stays (-1, -1) until the first draw.
        drawnAt = dc.GetViewportOrigin();
        dc.FillRect(GetNonClientRect(), colour);
    }
    void Redraw(DeviceContext& dc) override
    {
        // The base class's Redraw calls Draw in turn, so one redraw raises both counters, while a
        // draw by the container raises only draws.
        ++redraws;
        KSControl::Redraw(dc);
    }
    void ReceiveFocusFromTab() override { ++tabbedTo; }
    void MakeTabStop(bool value) { SetTabStop(value); }
    void OnLButtonDown(Point p) override { downs.push_back(p); }
    void OnLButtonUp(Point p) override { ups.push_back(p); }
    // Left and right releases go into the same list, in order of arrival.
    void OnRButtonUp(Point p) override { ups.push_back(p); }

    platform::Color colour;
    int draws = 0, redraws = 0, tabbedTo = 0;
    Point drawnAt{-1, -1};
    std::vector<Point> downs, ups;
};

// The root of a tree, as a window would be: it counts the requests that reach it.
class Root : public KSContainerControl {
public:
    // The base class is not called: the climb ends here, as there is no window to pass the request
    // to.
    void Invalidate() override { ++invalidations; }
    void ReceiveNotification(int code, KSControl* sender) override
    {
        // Recorded before the base class acts, so a notification that the container handles itself
        // is listed too.
        received.push_back({code, sender});
        KSContainerControl::ReceiveNotification(code, sender);
    }
    void Notify_ControlVisibilityChanged(KSControl* control) override
    {
        ++visibilityChanges;
        KSContainerControl::Notify_ControlVisibilityChanged(control);
    }
    int invalidations = 0, visibilityChanges = 0;
    std::vector<std::pair<int, KSControl*>> received;
};

// Only Redraw is counted, so a draw of the whole tree from the root leaves the count alone.
class Pane : public KSContainerControl {
public:
    void Redraw(DeviceContext& dc) override
    {
        ++redraws;
        KSContainerControl::Redraw(dc);
    }
    int redraws = 0;
};

// The order of the calls is the child order, which decides who wins a hit test, which duplicate id
// is found and where Tab goes next.
template <typename T, typename... A>
T* Add(KSContainerControl& parent, Rect r, std::uint32_t id, A... a)
{
    T* c = new T(a...);
    c->Create(r, &parent, "", id);
    return c;
}

// Draws the whole tree as a window's full paint does, and clears the requests.
void Paint(Root& root, Image& image)
{
    DeviceContext dc(image);
    root.Draw(dc);
    // Only this count is cleared; visibilityChanges and received keep their totals.
    root.invalidations = 0;
}

} // namespace

TEST(Control, TextsStateAndTheirNotifications)
{
    Root root;
    ControlsProbe* p = Add<ControlsProbe>(root, {0, 0, 10, 10}, 1);
    ControlsProbe loose;
    // A control that was never given a text answers "@@", and it needs no parent for any of these
    // getters.
    EXPECT_EQ(loose.GetControlText(), "@@");
    EXPECT_EQ(loose.GetControlID(), 0u);
    EXPECT_TRUE(loose.IsVisible());
    EXPECT_TRUE(loose.IsEnabled());
    EXPECT_FALSE(loose.IsATabStop());
    EXPECT_EQ(loose.GetParent(), nullptr);
    EXPECT_EQ(loose.GetControlRect(), Rect{});

    Image image(20, 20);
    Paint(root, image);
    // The integer form of SetControlText is tried with a negative number, zero and the largest
    // 32-bit value.
    const struct {
        std::int32_t value;
        const char* text;
    } numbers[] = {{-42, "-42"}, {0, "0"}, {2147483647, "2147483647"}};
    for (const auto& n : numbers) {
        p->SetControlText(n.value);
        EXPECT_EQ(p->GetControlText(), n.text);
    }
    EXPECT_EQ(root.invalidations, 1); // listed once until the next pass

    // The request from the text changes is cleared, so the zeros below speak only for setting a
    // state that already holds.
    Paint(root, image);
    p->Show(true);
    p->Enable(true);
    EXPECT_EQ(root.invalidations, 0);
    EXPECT_EQ(root.visibilityChanges, 0);
    // Each setter is called twice. The second Show(false) changes nothing, so visibilityChanges
    // stays at 1; invalidations would stay at 1 in any case, because a listed control is not
    // listed again.
    p->Enable(false);
    p->Enable(false);
    EXPECT_FALSE(p->IsEnabled());
    EXPECT_EQ(root.invalidations, 1);
    p->Show(false);
    p->Show(false);
    EXPECT_EQ(root.visibilityChanges, 1);
    EXPECT_TRUE(root.NeedsUpdating());

    p->SetToolTipText("");
    EXPECT_EQ(p->GetToolTipText(), nullptr);
    p->SetToolTipText("Fire");
    EXPECT_STREQ(p->GetToolTipText(), "Fire");
    EXPECT_EQ(p->GetCursor(), platform::kDefaultCursor);

    // By default a double click arrives as a press at the same point, and a lost capture of either
    // button as a release at (-1, -1), which lies outside the control.
    p->OnLButtonDblClick({3, 4});
    p->OnLButtonCaptureLost();
    p->OnRButtonCaptureLost();
    EXPECT_EQ(p->downs, (std::vector<Point>{{3, 4}}));
    EXPECT_EQ(p->ups, (std::vector<Point>{{-1, -1}, {-1, -1}}));
    // The first argument is the bits to set, the second the bits to clear: 3, then 3 with 4 added
    // and 1 removed, gives 6.
    p->ModifyNonClientFlags(3, 0);
    p->ModifyNonClientFlags(4, 1);
    EXPECT_EQ(p->GetNonClientFlags(), 6u);
}

TEST(Control, ReplacingADialogControlTakesItsState)
{
    using namespace platform::styles;
    platform::DialogControl control;
    control.item.id = 1042;
    // WS_DISABLED and WS_TABSTOP are what the enabled and tab stop checks below depend on.
    control.item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED;
    control.rect = {7, 8, 57, 28};
    control.text = "Caption";
    control.visible = true;

    Root root;
    ControlsProbe* fresh = new ControlsProbe;
    fresh->ReplaceControl(&root, control);
    EXPECT_EQ(fresh->GetControlText(), "Caption");
    EXPECT_EQ(fresh->GetControlID(), 1042u);
    EXPECT_EQ(fresh->GetControlRect(), (Rect{7, 8, 57, 28}));
    EXPECT_FALSE(fresh->IsEnabled());
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_TRUE(fresh->IsATabStop());
    EXPECT_EQ(fresh->GetParent(), &root);
    // Replacing also makes the control a child of the root, where it can be found by the dialog
    // item's id.
    EXPECT_EQ(root.GetControl(1042), fresh);

    // a control class that set its own text keeps it
    ControlsProbe* named = new ControlsProbe;
    named->SetControlText("Own");
    // Without WS_DISABLED the control is enabled, and without WS_TABSTOP it is no tab stop.
    // WS_VISIBLE and the visible member change together, so the two cases do not tell which of
    // them decides.
    control.item.style = WS_CHILD;
    control.visible = false;
    named->ReplaceControl(&root, control);
    EXPECT_EQ(named->GetControlText(), "Own");
    EXPECT_TRUE(named->IsEnabled());
    EXPECT_FALSE(named->IsVisible());
    EXPECT_FALSE(named->IsATabStop());
}

TEST(Control, MovesRepaintTheParentOnlyWhenTheyCanBeSeen)
{
    Root root;
    ControlsProbe* shown = Add<ControlsProbe>(root, {0, 0, 10, 10}, 1);
    ControlsProbe* hidden = Add<ControlsProbe>(root, {20, 0, 30, 10}, 2);
    // Hiding is itself a request to the parent, so it has to come before Paint for the later check
    // of NeedsUpdating to concern the moves alone.
    hidden->Show(false);
    Image image(40, 20);
    Paint(root, image);

    // The rect goes from {0, 10, 5, 15} to {1, 2, 6, 7} with the new position, then to {1, 2, 9,
    // 11} with the size 8 by 9.
    hidden->SetControlRect({0, 10, 5, 15});
    hidden->SetControlPosition({1, 2});
    hidden->SetControlSize({8, 9});
    EXPECT_EQ(hidden->GetControlRect(), (Rect{1, 2, 9, 11}));
    EXPECT_FALSE(root.NeedsUpdating());
    ControlsProbe loose;
    // Moving has to work without a parent to notify.
    loose.SetControlPosition({5, 5});
    EXPECT_EQ(loose.GetControlPosition(), (Point{5, 5}));

    // A new position keeps the size, so 10 by 10 at (4, 6) ends at (14, 16). The parent has to
    // draw, since the place left behind must be covered.
    shown->SetControlPosition({4, 6});
    EXPECT_EQ(shown->GetControlRect(), (Rect{4, 6, 14, 16}));
    EXPECT_EQ(shown->GetControlSize(), (platform::Size{10, 10}));
    EXPECT_EQ(root.invalidations, 1);
    EXPECT_TRUE(root.NeedsUpdating());
}

TEST(Control, HitTestsAnswerInsideTheirRectAndLaterChildrenWin)
{
    Root root;
    // A new control's rect is empty, so the root needs one before points can fall inside it.
    root.SetControlRect({0, 0, 200, 100});
    ControlsProbe* a = Add<ControlsProbe>(root, {10, 10, 110, 30}, 1);
    ControlsProbe* b = Add<ControlsProbe>(root, {50, 20, 80, 40}, 2);
    Pane* pane = Add<Pane>(root, {120, 10, 190, 90}, 3);
    ControlsProbe* inner = Add<ControlsProbe>(*pane, {5, 5, 15, 15}, 4);
    // Added last, this strip would win at (2, 2) if it were visible; hidden, it lets the point
    // through to the root.
    ControlsProbe* hiddenOnTop = Add<ControlsProbe>(root, {0, 0, 200, 5}, 5);
    hiddenOnTop->Show(false);
    // Being disabled does not take a control out of hit testing: b is still found below.
    b->Enable(false);

    // Right and bottom edges are outside: a is 100 by 20, so (99, 19) hits and (100, 5) misses.
    // The root's point (60, 25) lies in both a and b, and b was added later. The root's (126, 16)
    // is (6, 6) in the pane, inside inner, while (125, 12) is (5, 2) there and misses it.
    const struct {
        KSControl* control;
        Point p; // in that control's own coordinates
        KSControl* hit;
    } cases[] = {
        {a, {0, 0}, a},
        {a, {99, 19}, a},
        {a, {100, 5}, nullptr},
        {a, {-1, 5}, nullptr},
        {&root, {20, 15}, a},
        {&root, {60, 25}, b},
        {&root, {60, 35}, b},
        {&root, {125, 12}, &root},
        {&root, {126, 16}, inner},
        {&root, {2, 2}, &root},
        {&root, {200, 50}, nullptr},
        {pane, {30, 30}, nullptr},
        {pane, {6, 6}, inner},
    };
    // the pane is transparent: where none of its children lies the pointer falls through to the window
    for (const auto& c : cases)
        EXPECT_EQ(c.control->GetControlFromPoint(c.p), c.hit) << c.p.x << ", " << c.p.y;
    EXPECT_TRUE(pane->IsTransparent());
    EXPECT_FALSE(root.IsTransparent());
}

TEST(Container, InvalidationClimbsOncePerPassAndRedrawsOnlyWhatAsked)
{
    Root root;
    ControlsProbe* first = Add<ControlsProbe>(root, {0, 0, 10, 10}, 1, platform::RGB(200, 0, 0));
    Pane* pane = Add<Pane>(root, {20, 0, 60, 40}, 2);
    ControlsProbe* inner = Add<ControlsProbe>(*pane, {5, 5, 15, 15}, 3, platform::RGB(0, 200, 0));
    ControlsProbe* hidden = Add<ControlsProbe>(*pane, {20, 5, 30, 15}, 4);
    hidden->Show(false);
    Image image(80, 50, kSentinel);
    Paint(root, image);
    EXPECT_FALSE(root.NeedsUpdating());
    // The pane's left edge at 20 plus the child's 5 gives 25.
    EXPECT_EQ(inner->drawnAt, (Point{25, 5}));

    // The first call lists inner in the pane and the pane in the root; the second finds it listed
    // and climbs no further.
    inner->Invalidate();
    inner->Invalidate();
    EXPECT_EQ(root.invalidations, 1);
    first->Invalidate();
    // The pane is already listed, so the root hears nothing new, and the zero checked after the
    // redraw shows that a hidden child is not drawn even when it asks.
    hidden->Invalidate();
    EXPECT_EQ(root.invalidations, 2); // once for the pane, once for the first probe
    EXPECT_TRUE(pane->NeedsUpdating());
    DeviceContext dc(image);
    // The root redraws the two children that are listed, and the pane in turn only inner.
    root.Redraw(dc);
    EXPECT_EQ(inner->redraws, 1);
    EXPECT_EQ(first->redraws, 1);
    EXPECT_EQ(pane->redraws, 1);
    EXPECT_EQ(hidden->draws + hidden->redraws, 0);
    EXPECT_FALSE(root.NeedsUpdating());
    EXPECT_FALSE(pane->NeedsUpdating());
    // a plain control's redraw paints the window background behind it, then itself
    EXPECT_EQ(image.GetColor(25, 5), platform::RGB(0, 200, 0));

    // showing a child makes its container draw itself whole
    hidden->Show(true);
    EXPECT_TRUE(pane->NeedsUpdating());
    root.Redraw(dc);
    EXPECT_EQ(pane->redraws, 2);
    // The three draws are the full paint, inner's own redraw and the draw of the whole pane. That
    // last one calls Draw on the children directly, so inner's redraws stays at 1.
    EXPECT_EQ(inner->draws, 3);
    EXPECT_EQ(hidden->draws, 1);
    EXPECT_EQ(inner->redraws, 1);
}

TEST(Container, DestroyingAChildTellsTheContainersAndForgetsTheRequest)
{
    Root root;
    Pane* pane = Add<Pane>(root, {0, 0, 50, 50}, 1);
    ControlsProbe* doomed = Add<ControlsProbe>(*pane, {0, 0, 10, 10}, 2);
    ControlsProbe* kept = Add<ControlsProbe>(*pane, {10, 0, 20, 10}, 3);
    Image image(60, 60);
    Paint(root, image);
    // The request puts the control on the pane's list, which Destroy then has to clear. After that
    // the test asks only by id and no longer uses the pointer.
    doomed->Invalidate();
    doomed->Destroy();
    EXPECT_EQ(root.GetControl(2), nullptr);
    EXPECT_EQ(root.GetControl(3), kept);
    DeviceContext dc(image);
    root.Redraw(dc); // would touch the destroyed control if it were still listed
    // One draw is from Paint; the second shows that losing a child makes the pane draw itself
    // whole, since kept asked for nothing.
    EXPECT_EQ(kept->draws, 2);
}

TEST(Container, DrawingMovesTheOriginThroughFramesAndChildren)
{
    Root root;
    root.SetControlRect({0, 0, 300, 200});
    Pane* framed = Add<Pane>(root, {20, 30, 120, 90}, 1);
    framed->ModifyNonClientFlags(3, 0);
    ControlsProbe* child = Add<ControlsProbe>(*framed, {10, 5, 20, 15}, 2);
    // The pane is 100 by 60. With these flags the frame takes 3 pixels at the left, right and
    // bottom and 19 at the top.
    EXPECT_EQ(framed->GetClientRect(), (Rect{3, 19, 97, 57}));
    // Points are in the pane's own coordinates: (1, 30) is in the left border, (10, 10) in the
    // band at the top. The answer 0 stands both for the client area, as at (10, 30), and for a
    // point outside the pane, as at (120, 30).
    const struct {
        Point p;
        int item;
    } items[] = {{{1, 30}, 2}, {{10, 10}, 1}, {{10, 30}, 0}, {{120, 30}, 0}};
    for (const auto& i : items)
        EXPECT_EQ(framed->GetNonClientItemAt(i.p), i.item) << i.p.x << ", " << i.p.y;
    // Across, 20 + 3 + 10 is 33; down, 30 + 19 + 5 is 54. The child's rect counts from the
    // parent's client area, so the frame is part of the sum. The screen position is the same
    // because no window lies above the root.
    EXPECT_EQ(child->GetPositionInWindow(), (Point{33, 54}));
    EXPECT_EQ(child->GetPositionInScreen(), (Point{33, 54}));
    EXPECT_TRUE(child->IsContainedIn(&root));
    // A control counts as contained in itself.
    EXPECT_TRUE(child->IsContainedIn(child));
    EXPECT_FALSE(framed->IsContainedIn(child));

    Image image(300, 200, kSentinel);
    Paint(root, image);
    EXPECT_EQ(child->drawnAt, (Point{33, 54}));
    EXPECT_EQ(image.GetColor(33, 54), platform::RGB(200, 0, 0));
    // the frame's top-left corner picture at the pane's origin
    EXPECT_EQ(image.GetColor(20, 30), kstest::Picture(3008).GetColor(0, 0));
}

TEST(Container, SearchesResizesAndWalksItsChildren)
{
    Root root;
    Pane* pane = Add<Pane>(root, {0, 0, 5, 5}, 1);
    ControlsProbe* deep = Add<ControlsProbe>(*pane, {10, 10, 50, 30}, 7);
    ControlsProbe* second = Add<ControlsProbe>(*pane, {60, 5, 90, 20}, 8);
    // This shares id 7 with deep but comes after the pane, so the search enters the pane first and
    // never gets to it.
    ControlsProbe* twin = Add<ControlsProbe>(root, {0, 0, 1, 1}, 7);
    second->Show(false);
    EXPECT_EQ(root.GetControl(7), deep); // depth first, in child order
    EXPECT_EQ(root.GetControl(8), second);
    EXPECT_EQ(root.GetControl(9), nullptr);
    pane->ResizeToFit();
    // The new size reaches the furthest right and bottom edges of the children: 90 from second,
    // which counts although it is hidden, and 30 from deep.
    EXPECT_EQ(pane->GetControlSize(), (platform::Size{90, 30}));
    Pane empty;
    empty.SetControlRect({4, 4, 20, 20});
    // With no children the size becomes zero and the top-left corner stays where it was.
    empty.ResizeToFit();
    EXPECT_EQ(empty.GetControlRect(), (Rect{4, 4, 4, 4}));

    // Each call moves the position on. The walk covers direct children only, so deep and second
    // are not met, and it answers null at the end.
    auto at = root.GetFrontPosition();
    EXPECT_EQ(root.GetNextControl(at), pane);
    EXPECT_EQ(root.GetNextControl(at), twin);
    EXPECT_EQ(root.GetNextControl(at), nullptr);
    KSControl* replacement = nullptr;
    EXPECT_FALSE(root.CreateReplacementControl(5, &replacement));
}

TEST(Container, NotificationsGoUpAndTabMovesTheFocus)
{
    Root root;
    Pane* pane = Add<Pane>(root, {0, 0, 100, 100}, 1);
    ControlsProbe* field = Add<ControlsProbe>(*pane, {0, 0, 50, 15}, 10);
    pane->ReceiveNotification(kKSNotify_ButtonTriggered, field);
    ASSERT_EQ(root.received.size(), 1u);
    // The sender is still the field and not the pane that passed the notification on.
    EXPECT_EQ(root.received[0], std::make_pair(kKSNotify_ButtonTriggered, static_cast<KSControl*>(field)));

    struct Case {
        std::vector<bool> tabStops, hidden;
        // An index into the fields, not a control id.
        int sender;
        std::vector<int> focused; // how often each field was given the focus by Tab
    };
    // The search begins after the sender, in child order, and wraps round: from field 2 of three
    // it goes to field 0. It may come back to the sender, and with no tab stop at all it has to
    // end without a result.
    const Case cases[] = {
        {{true, true, true}, {false, false, false}, 2, {1, 0, 0}},   // from the last to the first
        {{false, true, false}, {false, false, false}, 1, {0, 1, 0}}, // only the sender: itself again
        {{true, false, true}, {false, false, true}, 0, {0, 0, 1}},   // a hidden tab stop still takes it
        {{false, false, false}, {false, false, false}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new tree for each case starts all the counters at zero.
        Root tree;
        ControlsProbe* f[3];
        for (std::size_t i = 0; i < 3; ++i) {
            f[i] =
                Add<ControlsProbe>(tree, {0, 20 * static_cast<std::int32_t>(i), 50, 15}, 20u + static_cast<std::uint32_t>(i));
            f[i]->MakeTabStop(c.tabStops[i]);
            f[i]->Show(!c.hidden[i]);
        }
        tree.ReceiveNotification(kKSNotify_TextTab, f[c.sender]);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(f[i]->tabbedTo, c.focused[i]) << "sender " << c.sender << ", field " << i;
        EXPECT_EQ(tree.received.size(), 1u); // the Tab itself, which goes no further
    }
    // a Tab from a control that is not a direct child does nothing
    field->MakeTabStop(true);
    // The root is told directly, past the pane that holds the field. Told to the pane, the same
    // Tab would give the focus back to the field as its only tab stop, as in the second case
    // above.
    root.ReceiveNotification(kKSNotify_TextTab, field);
    EXPECT_EQ(field->tabbedTo, 0);
}
