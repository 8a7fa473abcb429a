// A dialog template holding the standard control classes and special captions,
// its controls replaced by the library's, in a real X server through SDL: text
// typed into a field through XTest (letters, Backspace, Home, Ctrl+C and
// Ctrl+V, the copy read back through the X clipboard by another client), a tree
// branch opened and closed by clicks, and a graph column clicked. The
// screenshot is in test-output/xvfb-ksui-replaced-dialog.png.
#include "ksui/controls/KSTextFieldControl.h"
#include "ksui/controls/KSTreeCtrl.h"
#include "ksui/drawing/KSGraphControl.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSNotification.h"

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialog_window.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/message_sdl.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifdef HALBERD_XVFB
#include "platform/xvfb/XServer.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

const int kReplacedDialogWidth = 800;
const int kReplacedDialogHeight = 600;
const std::int32_t kTemplate = 7003;

namespace s = styles;

// Just the items the test looks up again have names; the others carry bare numbers in the
// template.
enum Ids : std::int32_t { kTyped = 21, kPasted = 22, kTree = 40, kGraph = 50 };

// Fills a template with many standard classes and caption forms, so that creating the dialog has
// to replace each of them. The test works four of the controls; the others are there to be created
// and to appear in the screenshot.
void FillTemplate(DialogTemplate& t)
{
    t.id = kTemplate;
    t.style = s::WS_POPUP | s::WS_VISIBLE;
    t.box = {20, 20, 420, 290};
    // Each item gets WS_VISIBLE on top of the style given, so the calls below pass only what sets
    // an item apart.
    auto add = [&t](const char* cls, const char* text, std::int32_t id, Rect box, std::uint32_t style = 0,
                    std::uint32_t ex = 0) {
        DialogItemTemplate item;
        item.className = cls;
        item.text = text;
        item.id = id;
        item.style = s::WS_VISIBLE | style;
        item.exStyle = ex;
        item.box = box;
        t.items.push_back(item);
    };
    // Empty, so the first click finds nothing to select and the typed letters are the whole text.
    add("EDIT", "", kTyped, {8, 8, 150, 22}, 0, s::WS_EX_CLIENTEDGE);
    // Starts with one character, so the paste can show that it replaces a selection instead of
    // adding to the text.
    add("EDIT", "x", kPasted, {8, 26, 150, 40}, 0, s::WS_EX_CLIENTEDGE);
    // By class and caption an ordinary label. It becomes the tree because CreateReplacementControl
    // picks out its id.
    add("STATIC", "Forces", kTree, {8, 46, 150, 160});
    add("EDIT", "Player 2: the bridge is held\r\nPlayer 1: understood", 41, {8, 166, 150, 230},
        s::ES_MULTILINE | s::ES_READONLY);
    // This caption must yield a KSGraphControl; the cast in OnInitDialog gives null otherwise.
    add("STATIC", "GRAPH:", kGraph, {160, 8, 390, 150});
    add("STATIC", "BAR:", 51, {160, 156, 260, 164});
    // Differs from the item before in the case of its caption, so both spellings go through the
    // replacement.
    add("STATIC", "Bar:", 52, {270, 156, 390, 166});
    add("STATIC", "PERCENTBAR:x", 64, {160, 232, 260, 240});
    add("BUTTON", "Side:Allied", 53, {160, 170, 230, 180}, s::BS_AUTORADIOBUTTON);
    add("BUTTON", "Axis", 54, {235, 170, 300, 180}, s::BS_AUTORADIOBUTTON);
    add("BUTTON", "Check", 55, {160, 184, 230, 194}, s::BS_AUTOCHECKBOX);
    // Under Windows a BS_CHECKBOX leaves its state to the parent, while the automatic kind above
    // toggles itself.
    add("BUTTON", "Manual check", 56, {235, 184, 330, 194}, s::BS_CHECKBOX);
    add("BUTTON", "Fire", 57, {160, 198, 210, 212}, s::BS_DEFPUSHBUTTON);
    add("COMBOBOX", "", 59, {215, 198, 290, 210});
    // The entries of the combo box are kept apart from the item and found by its id, so the key
    // must match the 59 above.
    t.listStrings[59] = {"Slow", "Fast"};
    add("BUTTON", "Frame", 58, {300, 196, 390, 226}, s::BS_GROUPBOX);
    add("LISTBOX", "", 60, {160, 216, 230, 230});
    add("msctls_trackbar32", "", 61, {235, 216, 295, 226});
    add("SCROLLBAR", "", 62, {270, 232, 390, 240});
    add("SysTabControl32", "", 63, {8, 234, 150, 258});
    add("STATIC", "CONTAINER:", 65, {305, 206, 385, 222});
    add("SysListView32", "", 66, {160, 244, 260, 258});
}

// Keeps the text of each selected item in order, so a click that selects nothing or selects twice
// shows up in the list. A null item is recorded as "none".
class Forces : public KSTreeCtrl {
public:
    void OnSelectForce(KSTreeCtrlItem* item) override { selections.push_back(item ? item->Text() : "none"); }
    std::vector<std::string> selections;
};

// Supplies its own tree for one item, fills tree and graph once the controls exist, and records
// notifications with the sender's id, so the test can tell which control spoke.
class Replaced : public KSDialog {
public:
    using KSDialog::KSDialog;
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override
    {
        // False leaves the item to the library's own choice of control; true says that replacement
        // has been filled in.
        if (id != kTree)
            return false;
        tree = new Forces;
        *replacement = tree;
        return true;
    }
    void OnInitDialog() override
    {
        // The ids are the template's, but the controls found are the library's replacements. A
        // replacement of another kind gives null here.
        typed = dynamic_cast<KSTextFieldControl*>(GetControl(kTyped));
        pasted = dynamic_cast<KSTextFieldControl*>(GetControl(kPasted));
        graph = dynamic_cast<KSGraphControl*>(GetControl(kGraph));
        // A failed ASSERT returns from this method only, not from the test, so the test checks
        // typed once more after Create.
        ASSERT_NE(typed, nullptr);
        ASSERT_NE(pasted, nullptr);
        ASSERT_NE(graph, nullptr);
        ASSERT_NE(tree, nullptr);
        division = tree->InsertItem("1st Division", tree->RootItem(), 0);
        tree->InsertItem("1st Battalion", division, 0);
        tree->InsertItem("2nd Battalion", division, 0);
        // Collapsed, the tree shows two rows, 1st Division and 2nd Division. The clicks in the
        // test count on that start.
        tree->CollapseItem(division);
        tree->InsertItem("2nd Division", tree->RootItem(), 0);
        graph->SetTitle("Strength");
        // The values are 10 + 5x + 7n: 15, 20, 25, 30 for Allied and 22, 27, 32, 37 for Axis. The
        // second series is higher at each x.
        for (int n = 0; n < 2; ++n) {
            KSGraphControlDataSeries series;
            series.SetName(n ? "Axis" : "Allied");
            for (int x = 1; x <= 4; ++x)
                series.AddDataPoint(x, static_cast<float>(10 + 5 * x + 7 * n));
            graph->AddDataSeries(series);
        }
    }
    void ReceiveNotification(int code, KSControl* sender) override
    {
        // A notification without a sender is stored under id 0, which no item of the template
        // uses.
        notifications.emplace_back(code, sender ? sender->GetControlID() : 0);
        KSDialog::ReceiveNotification(code, sender);
    }
    // Enter in a field means OK; the dialog stays for the rest of the test.
    void OnOK(bool& keepOpen) override
    {
        keepOpen = true;
        ++oks;
    }
    int oks = 0;
    KSTextFieldControl *typed = nullptr, *pasted = nullptr;
    KSGraphControl* graph = nullptr;
    Forces* tree = nullptr;
    KSTreeCtrlItem* division = nullptr;
    std::vector<std::pair<int, std::uint32_t>> notifications;
};

// Pumps on real time, at least once. Waiting in this test goes through here, because SDL runs in
// the same process and answers input and clipboard requests only while messages are handled.
void ReplacedDialogPumpFor(std::uint32_t ms)
{
    std::uint32_t start = SDL_GetTicks();
    do {
        while (PumpOneMessage()) {
        }
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

// A left click at a screen point. Pointer, press and release are each sent and pumped apart, so
// the program sees three separate steps.
void Click(Display* x, Point p)
{
    XTestFakeMotionEvent(x, -1, p.x, p.y, CurrentTime);
    XFlush(x);
    ReplacedDialogPumpFor(60);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XFlush(x);
    ReplacedDialogPumpFor(60);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    // past the double-click time, so the next click is a click again
    ReplacedDialogPumpFor(550);
}

// The program's virtual key for the keys the test presses.
std::uint16_t VirtualKeyOf(KeySym sym)
{
    // X numbers the small letters in a row, and the virtual key of a letter is its capital: XK_c
    // gives 'C'.
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<std::uint16_t>('A' + (sym - XK_a));
    switch (sym) {
    case XK_BackSpace: return vk::Back;
    case XK_Home: return vk::Home;
    case XK_Return: return vk::Return;
    // Anything not listed counts as Ctrl. A new key needs its own case, or Key would wait on the
    // state of Ctrl instead.
    default: return vk::Control;
    }
}

void Key(Display* x, KeySym sym, bool control = false)
{
    // each event handled before the next, as a hand types: the field reads whether
    // Ctrl is down when the character arrives, and a loaded machine may hold events back
    auto send = [x](KeySym s, bool down) {
        // XTest sends key codes, not symbols, so the symbol is looked up in the server's keyboard
        // map first.
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, s), down ? True : False, CurrentTime);
        XFlush(x);
        // Pumps until the program's own key state agrees with what was sent. After 3 seconds it
        // goes on without an error, and the checks on the text show what was lost.
        const std::uint32_t start = SDL_GetTicks();
        do
            ReplacedDialogPumpFor(10);
        while (IsKeyDown(VirtualKeyOf(s)) != down && SDL_GetTicks() - start < 3000);
    };
    // Ctrl goes down before the key and up after it, so it is held when the character arrives.
    if (control)
        send(XK_Control_L, true);
    send(sym, true);
    send(sym, false);
    if (control)
        send(XK_Control_L, false);
    // A little more time, for what may still be queued behind the key's release.
    ReplacedDialogPumpFor(20);
}

void Type(Display* x, const std::string& letters)
{
    // Only a to z work, as the symbol is counted from XK_a: 'd' is XK_a + 3. Capitals would need
    // Shift, which Key does not press.
    for (char c : letters)
        Key(x, XK_a + (c - 'a'));
}

// The X clipboard's text as another client reads it; SDL answers while it pumps.
std::string ReadXClipboard(Display* x)
{
    // Follows the usual X exchange: ask the owner to convert the selection, wait for its notice,
    // then read the property it filled. The texts in angle brackets stand for a failed step, so a
    // failed comparison says how far it came.
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom property = XInternAtom(x, "HALBERD_TEST_PASTE", False);
    if (XGetSelectionOwner(x, clipboard) == None)
        return "<no owner>";
    ::Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    // Asks the owner to write the text as UTF-8 into a property of the small window w, which
    // exists only to receive it.
    XConvertSelection(x, clipboard, utf8, property, w, CurrentTime);
    XFlush(x);
    std::string text = "<no answer>";
    // Up to 100 rounds of 20 ms, about two seconds. The owner can be SDL in this very process, so
    // a blocking wait for the event would keep it from ever answering.
    for (int tries = 0; tries < 100; ++tries) {
        ReplacedDialogPumpFor(20);
        XEvent e;
        // Returns at once when no notice has come yet, which lets the loop pump again.
        if (!XCheckTypedWindowEvent(x, w, SelectionNotify, &e))
            continue;
        // A notice without a property is the owner's way of saying that it cannot deliver this
        // format.
        if (e.xselection.property == None) {
            text = "<refused>";
            break;
        }
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // The length counts units of four bytes, so up to 256 KB are read in one go, far more than
        // the test copies.
        if (XGetWindowProperty(x, w, property, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // The data is taken by count and not up to a zero byte; Xlib allocated it, so XFree
            // releases it.
            text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        break;
    }
    XDestroyWindow(x, w);
    return text;
}

// Whether a point of the control lies on a legend key, which has the series colour too.
bool InLegend(KSGraphControl& graph, Point p)
{
    // The key boxes count from the graph's inner area, so they are shifted by its corner before
    // the comparison. The extra pixel on each side takes in the edge of a key.
    const Rect inside = graph.GetInternalRect();
    for (const Rect& key : graph.GetLegendKeyRects())
        if (key.Offset(inside.left, inside.top).Inflate(1, 1).Contains(p))
            return true;
    return false;
}

int Count(const std::vector<std::pair<int, std::uint32_t>>& list, int code, std::uint32_t id)
{
    int n = 0;
    // Code and sender must both match, so the same code from another control is not counted.
    for (const auto& [c, from] : list)
        n += c == code && from == id;
    return n;
}

} // namespace
#endif

TEST(KsuiXvfb, AReplacedTemplateIsTypedIntoClickedAndCopiedThroughTheXClipboard)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kReplacedDialogWidth, kReplacedDialogHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(x, &event, &error, &major, &minor));
    SetScreenSize({kReplacedDialogWidth, kReplacedDialogHeight});
    ASSERT_TRUE(ShowDesktopOnSdl());
    // no window manager gives the keyboard to the window
    SDL_Window* desktop = SDL_GetWindowFromID(SdlDesktopWindowId());
    ASSERT_NE(desktop, nullptr);
    // Faked keys go to the window that has the X input focus, while pointer events go to the
    // window under the pointer. Typing therefore needs this step and clicking does not.
    SDL_RaiseWindow(desktop);
    SDL_SetWindowInputFocus(desktop);

    // the pictures are files of the program folder, found from the working directory
    const std::filesystem::path outputs = std::filesystem::current_path() / "test-output";
    // outputs already holds a full path, so the screenshot still lands in the directory the test
    // started from.
    std::filesystem::current_path(HALBERD_PROGRAM_DIR);

    ResourceModule module;
    module.name = "xvfb-replaced";
    FillTemplate(module.dialogs[kTemplate]);
    RegisterResourceModule(&module);
    {
        // The dialog lives in this inner block, so it is gone before the module that holds its
        // template is unregistered.
        Replaced dialog;
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        ASSERT_NE(dialog.typed, nullptr);
        ReplacedDialogPumpFor(300);
        // Asks for the control's position at each call and turns it into a screen point, which is
        // what XTest needs.
        auto at = [&](KSControl* c, Point offset) {
            Point p = c->GetPositionInWindow();
            return ClientToScreen(*dialog.GetHost(), {p.x + offset.x, p.y + offset.y});
        };

        // letters, Backspace and Home; each key that reaches the field says so
        Click(x, at(dialog.typed, {20, 8}));
        ASSERT_TRUE(dialog.typed->IsEditing());
        // The second e is there for Backspace to remove.
        Type(x, "bridgee");
        Key(x, XK_BackSpace);
        EXPECT_EQ(dialog.typed->GetControlText(), "bridge");
        Key(x, XK_Home);
        // Home moved the caret to the front, so the letter lands before the word: bridge becomes
        // abridge.
        Type(x, "a");
        EXPECT_EQ(dialog.typed->GetControlText(), "abridge");
        // seven letters, Backspace's key and its character 8, Home, one letter
        EXPECT_EQ(Count(dialog.notifications, kKSNotify_TextChanged, kTyped), 11);

        // the other field takes the focus; back in the first, a first click selects it all
        Click(x, at(dialog.pasted, {20, 8}));
        EXPECT_FALSE(dialog.typed->IsEditing());
        Click(x, at(dialog.typed, {20, 8}));
        // Seven is the length of "abridge", so the whole text is selected for the copy.
        EXPECT_EQ(dialog.typed->GetSelectionEnd() - dialog.typed->GetSelectionStart(), 7);
        Key(x, XK_c, true);
        // Read over the test's own connection, so the text must really have left the program for
        // the X clipboard.
        EXPECT_EQ(ReadXClipboard(x), "abridge");

        // pasted over the other field's whole text
        Click(x, at(dialog.pasted, {20, 8}));
        // The one character is the "x" from the template; the paste must leave nothing of it.
        EXPECT_EQ(dialog.pasted->GetSelectionEnd() - dialog.pasted->GetSelectionStart(), 1);
        Key(x, XK_v, true);
        EXPECT_EQ(dialog.pasted->GetControlText(), "abridge");
        // Enter has two effects here: the field reports it, and the dialog gets its OK, which the
        // override answers by staying open.
        Key(x, XK_Return);
        EXPECT_EQ(Count(dialog.notifications, kKSNotify_TextEnter, kPasted), 1);
        EXPECT_EQ(dialog.oks, 1);

        // the branch opened and closed through its expander strip; a row click only selects
        const int pitch = dialog.tree->MeasureItem(nullptr) + 4;
        // Rows are pitch pixels apart, so pitch / 2 is the middle of the first row and pitch +
        // pitch / 2 that of the second. With an item height of 16 these are 10 and 30. At x = 4
        // the click hits the expander, at 80 the text.
        Click(x, at(dialog.tree, {4, pitch / 2}));
        EXPECT_TRUE(dialog.division->IsExpanded());
        // With the branch open, the second row is its first child.
        Click(x, at(dialog.tree, {80, pitch + pitch / 2}));
        EXPECT_EQ(dialog.tree->GetSelectedItem() ? dialog.tree->GetSelectedItem()->Text() : "", "1st Battalion");
        EXPECT_TRUE(dialog.division->IsExpanded());
        Click(x, at(dialog.tree, {4, pitch / 2}));
        EXPECT_FALSE(dialog.division->IsExpanded());
        // The same point as before, but with the branch closed the second row is now the next
        // division.
        Click(x, at(dialog.tree, {80, pitch + pitch / 2}));
        EXPECT_EQ(dialog.tree->GetSelectedItem() ? dialog.tree->GetSelectedItem()->Text() : "", "2nd Division");
        // The two clicks on the expander select their row as well, so 1st Division appears twice.
        EXPECT_EQ(dialog.tree->selections,
                  (std::vector<std::string>{"1st Division", "1st Battalion", "1st Division", "2nd Division"}));

        // a column of the second series, found in the graph drawn on its own
        KSGraphControl* graph = dialog.graph;
        const Rect bounds = graph->GetControlRect();
        // Drawn into an image of just the control's size, so a pixel found there is already an
        // offset from the control's corner and can go to at() as it is.
        Image alone(bounds.Width(), bounds.Height());
        DeviceContext dc(alone);
        graph->Draw(dc);
        const Rect inside = graph->GetInternalRect();
        const Point origin = graph->GetOrigin();
        // A negative x means nothing found yet. It keeps both loops running, and the check after
        // them tests the same value.
        Point column{-1, -1};
        // Searches from the top down, above the horizontal axis and right of the vertical one, and
        // stops at the first pixel in the second series' colour outside the legend.
        for (int py = inside.top; py < inside.top + origin.y && column.x < 0; ++py)
            for (int px = inside.left + origin.x + 1; px < inside.right && column.x < 0; ++px)
                if (alone.GetColor(px, py) == KSGraphControl::m_kSeriesClrList[1] && !InLegend(*graph, {px, py}))
                    column = {px, py};
        ASSERT_GE(column.x, 0) << "no column of the second series drawn";
        // Remembers the length so far, so that only what this click causes is counted below.
        const std::size_t before = dialog.notifications.size();
        Click(x, at(graph, column));
        // Series count from 0 in the order they were added, so 1 is Axis.
        EXPECT_EQ(graph->GetActiveSeries(), 1);
        EXPECT_EQ(Count(std::vector<std::pair<int, std::uint32_t>>(dialog.notifications.begin() +
                                                                       static_cast<std::ptrdiff_t>(before),
                                                                   dialog.notifications.end()),
                        0, kGraph),
                  1);

        // the program's Windows-1252 text is UTF-8 on the display's clipboard, and back
        SetClipboardText("caf\xE9");
        // Gives the program time to handle its messages before the other client asks.
        ReplacedDialogPumpFor(50);
        EXPECT_EQ(ReadXClipboard(x), "caf\xC3\xA9");
        std::string back;
        // Reading through the platform must give the single byte E9 again, not the two bytes the X
        // client saw.
        EXPECT_TRUE(GetClipboardText(back));
        EXPECT_EQ(back, "caf\xE9");
        ReplacedDialogPumpFor(300);

        Image screen = xvfbtest::Screenshot(x, kReplacedDialogWidth, kReplacedDialogHeight);
        std::filesystem::create_directories(outputs);
        EXPECT_TRUE(WritePngFile(screen, (outputs / "xvfb-ksui-replaced-dialog.png").string()));
    }
    UnregisterResourceModule(&module);
    // The working directory belongs to the whole process, so it is put back for later tests.
    std::filesystem::current_path(outputs.parent_path());
    HideDesktopOnSdl();
    XCloseDisplay(x);
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
