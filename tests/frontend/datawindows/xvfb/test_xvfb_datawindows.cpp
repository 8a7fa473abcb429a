// A test dialog of the data windows' controls in a real X server through SDL:
// XTest opens the enum combo and picks its third item, types 42 into a quantity
// cell, and opens the colour dialog from the swatch and chooses pure red (last:
// with no window manager the keyboard does not come back from a closed
// window). The screenshots are test-output/xvfb-data-windows.png and
// xvfb-colour-dialog.png.
#include "../ControlTestSupport.h"
#include "frontend/datawindows/ColourPickCtrl.h"
#include "frontend/datawindows/EditListCtrl.h"
#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "platform/clock.h"
#include "platform/colour_dialog_window.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialog_window.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/message_sdl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#ifdef HALBERD_XVFB
#include "platform/xvfb/XServer.h"

#include <SDL.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

// The X server, the desktop size and the screenshots share these numbers, and the test works out
// where the centred colour dialog lies from them, so they have to change together.
const int kWidth = 640;
const int kHeight = 480;

// Handles messages for about the given time. The body runs before the time is tested, so even 0 ms
// empties the queue once.
void PumpFor(std::uint32_t ms)
{
    const std::uint32_t start = SDL_GetTicks();
    do {
        // The queue is emptied completely before each sleep, so a burst of events is not spread
        // out at one per 5 ms.
        while (PumpOneMessage()) {
        }
        // The sleep is in real time because the input comes from the X server, which runs outside
        // this program and follows no test clock.
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

// Waits, pumping, until the condition holds or three seconds have passed.
bool PumpUntil(const std::function<bool()>& done)
{
    const std::uint32_t start = SDL_GetTicks();
    // The condition is asked before the clock, so one that already holds returns without pumping.
    while (!done() && SDL_GetTicks() - start < 3000)
        PumpFor(10);
    // Asked once more after the loop, so a condition that came true during the last pump still
    // counts.
    return done();
}

// Moves the pointer and clicks the left button through the server, as a real mouse would. The
// point is in screen coordinates, and nothing is pumped here: the caller has to pump before the
// program can react.
void XClick(Display* x, Point screen)
{
    XTestFakeMotionEvent(x, -1, screen.x, screen.y, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    // Xlib buffers its requests. Without the flush they could stay in this connection's buffer
    // while the test pumps SDL's own connection and waits for a click that was never sent.
    XFlush(x);
}

// XTest takes key codes, so the symbol is translated first. No modifier is pressed, so this suits
// keys such as 4, 2 and Return that need no Shift. The key goes to whichever window has the
// keyboard.
void XKey(Display* x, KeySym sym)
{
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, sym), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, sym), False, CurrentTime);
    XFlush(x);
    // Lets the press and release arrive before the next key is sent.
    PumpFor(50);
}

// The first entry has an empty name, which leaves the combo's field blank at the start; the
// comparison of the two screenshots relies on that.
const EnumComboItem kArms[] = {{-1, ""}, {1, "Infantry"}, {2, "Armour"}, {3, "Artillery"}};

// Equipment in the first column, quantities in the second, in a digits-only box.
class QuantityList : public EditListCtrl {
public:
    std::unique_ptr<ListCtrlSubItemEdit> CreateEditor() override
    {
        return std::make_unique<ListCtrlSubItemNumberEdit>();
    }
    bool CanEditCell(int, int column) override { return column == 1; }
};

// Compares the same coordinates in both images and stops at the first difference. The right and
// bottom edges are left out, and an empty area counts as equal.
bool Differs(const Image& a, const Image& b, const Rect& area)
{
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t xx = area.left; xx < area.right; ++xx)
            if (a.GetPixelWord(xx, y) != b.GetPixelWord(xx, y))
                return true;
    return false;
}

Rect ToScreen(const platform::Window& w, const Rect& r)
{
    // Only the top left corner is converted; the size is carried over. If {20, 20, 220, 140} has
    // its corner at (60, 60) on the screen, the result is {60, 60, 260, 180}.
    const Point a = ClientToScreen(w, {r.left, r.top});
    return {a.x, a.y, a.x + r.Width(), a.y + r.Height()};
}

} // namespace
#endif

TEST(DataWindowsXvfb, TheComboTheSwatchAndTheEditableListAnswerARealMouseAndKeyboard)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    // Declared first, so the server is destroyed last, after every window and connection that uses
    // it.
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    // Both variables must be set before SDL starts its video, which is when it reads them. The
    // final 1 replaces a display that is already set, so the test does not open on the user's own
    // screen.
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    // A connection of the test's own, separate from SDL's, for sending input and taking
    // screenshots.
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(ShowDesktopOnSdl());
    std::filesystem::create_directories("test-output");
    const std::string output = std::filesystem::absolute("test-output").string();
    namespace st = styles;
    {
        // The inner block destroys the controls and their dialog while the desktop and the X
        // connection still exist.
        dwtest::Parent dialog;
        ASSERT_TRUE(dialog.Open({40, 40, 600, 360}));
        EnumComboBoxCtrl combo(kArms, 4);
        ASSERT_TRUE(CreateControlWindow(combo, 0, "",
                                        st::WS_CHILD | st::WS_VISIBLE | st::CBS_DROPDOWNLIST |
                                            st::CBS_OWNERDRAWVARIABLE | st::CBS_HASSTRINGS,
                                        {20, 20, 200, 120}, &dialog, 1700));
        ColourPickCtrl::RegisterWindowClass();
        std::unique_ptr<DialogItemWindow> made = MakeClassWindow("FPColourPickCtrl");
        auto* picker = dynamic_cast<ColourPickCtrl*>(made.get());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(CreateWindowEx(*made, 0, "", st::WS_CHILD | st::WS_VISIBLE, {240, 20, 300, 44}, &dialog, 1818));
        // Released only after the window was created: had that failed, the assertion would have
        // returned with the pointer still owned here. The raw picker pointer stays in use below.
        made.release(); // it goes with its window
        QuantityList list;
        ASSERT_TRUE(CreateControlWindow(list, 0, "",
                                        st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER | st::LVS_REPORT |
                                            st::LVS_SINGLESEL,
                                        {20, 80, 420, 260}, &dialog, 1900));
        list.InsertColumn(0, "Equipment", 160);
        list.InsertColumn(1, "Quantity", 100);
        list.InsertItem(0, "Rifle");
        list.InsertItem(1, "Mortar");
        // The rifle's quantity is left empty, so the typed digits become the whole text; the
        // mortar's 6 is the cell that must not change.
        list.SetItemText(1, 1, "6");
        PumpFor(300);
        const Image before = xvfbtest::Screenshot(x, kWidth, kHeight);

        // the combo opened by a click on its button, the third item picked
        XClick(x, dwtest::Centre(ToScreen(combo, combo.ButtonRect())));
        ASSERT_TRUE(PumpUntil([&] { return combo.GetDroppedState(); }));
        // The dropped state can be set before the list is on the screen, so its window gets a
        // little longer to appear before the click.
        PumpFor(100);
        XClick(x, dwtest::Centre(ToScreen(*combo.GetDroppedList(), combo.DroppedRowRect(2))));
        ASSERT_TRUE(PumpUntil([&] { return !combo.GetDroppedState(); }));
        EXPECT_EQ(combo.GetValue(), 2);

        // 42 typed into the rifle's quantity
        XClick(x, dwtest::Centre(ToScreen(list, list.GetCellRect(0, 1))));
        // The editor may still be null here, so the pointer is tested before it is used.
        ASSERT_TRUE(PumpUntil([&] { return list.GetEditor() && list.GetEditor()->IsCreated(); }));
        XKey(x, XK_4);
        XKey(x, XK_2);
        // Checked before Return, because Return closes the editor and the text must then be read
        // from the list.
        EXPECT_TRUE(PumpUntil([&] { return list.GetEditor()->GetWindowText() == "42"; }));
        XKey(x, XK_Return);
        EXPECT_TRUE(PumpUntil([&] { return !list.GetEditor()->IsCreated(); }));
        EXPECT_EQ(list.GetItemText(0, 1), "42");

        // the swatch clicked, pure red chosen in the colour dialog and confirmed
        static std::function<void()> step;
        // Stage 0 waits for the colour dialog and clicks the swatch, 1 waits until red is chosen
        // and clicks OK, 2 is finished. Each click moves the stage on, so later idle passes do not
        // repeat it.
        int stage = 0;
        step = [&] {
            ColourDialogWindow* colours = GetActiveColourDialog();
            if (!colours || colours->NativeWindowId() == 0)
                return;
            // the dialog's own window, where SDL centred it
            const Point origin = ColourDialogWindow::ClientOrigin();
            const Size size = colours->GetWindowSize();
            // Half of the space left over on each axis: a window of 440 by 320 would have its
            // corner at (100, 80).
            const Point corner{(kWidth - size.cx) / 2, (kHeight - size.cy) / 2};
            auto at = [&](const Rect& r) {
                const Point c = dwtest::Centre(r);
                return Point{corner.x + origin.x + c.x, corner.y + origin.y + c.y};
            };
            if (stage == 0) {
                PumpFor(200);
                XClick(x, at(ColourDialogWindow::BasicSwatchRect(8)));
                stage = 1;
            } else if (stage == 1 && colours->GetColour() == RGB(255, 0, 0)) {
                PumpFor(100);
                EXPECT_TRUE(WritePngFile(xvfbtest::Screenshot(x, kWidth, kHeight),
                                         output + "/xvfb-colour-dialog.png"));
                XClick(x, at(ColourDialogWindow::ButtonRect(IDOK)));
                stage = 2;
            }
        };
        // The hook captures nothing and reaches the steps through the static variable. The steps
        // are driven from here because the dialog's modal loop runs inside the pumping below.
        SetModalIdleHook([] { step(); });
        XClick(x, dwtest::Centre(GetWindowRect(*picker)));
        ASSERT_TRUE(PumpUntil([&] { return stage == 2 && !GetActiveColourDialog(); }));
        // Taken off before the block ends, since the steps refer to local variables.
        SetModalIdleHook(nullptr);
        EXPECT_EQ(picker->GetColour(), RGB(255, 0, 0));

        PumpFor(300);
        const Image after = xvfbtest::Screenshot(x, kWidth, kHeight);
        EXPECT_TRUE(WritePngFile(after, output + "/xvfb-data-windows.png"));
        // the combo's field shows a name where it was blank
        const Rect field = ToScreen(combo, combo.FieldRect());
        // The field must hold no dark pixel beforehand, or the count after the choice would prove
        // nothing.
        EXPECT_EQ(dwtest::CountDark(before, field), 0);
        EXPECT_GT(dwtest::CountDark(after, field), 0);
        // the swatch's inside is pure red
        const Rect swatch = GetWindowRect(*picker);
        EXPECT_EQ(after.GetColor(swatch.left + 5, swatch.top + 5), RGB(255, 0, 0));
        EXPECT_EQ(after.GetColor(swatch.left + 30, swatch.top + 12), RGB(255, 0, 0));
        // the cell's text area changed
        EXPECT_TRUE(Differs(before, after, ToScreen(list, list.GetCellRect(0, 1))));
        // The mortar's cell is unchanged, so the difference in the rifle's cell comes from the
        // edit and not from a general change of the picture.
        EXPECT_FALSE(Differs(before, after, ToScreen(list, list.GetCellRect(1, 1))));
    }
    HideDesktopOnSdl();
    XCloseDisplay(x);
    // Leaves SDL's display mode, so that later tests in the same process do not try to open
    // windows on a server that has gone.
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
