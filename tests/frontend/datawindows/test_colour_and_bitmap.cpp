// The colour swatch (pressed like a button, the colour dialog on release, the
// parent told of a chosen colour), the colour dialog itself, and the picture
// control whose template bitmap is freed once, and only once it was replaced.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <memory>

#include "ControlTestSupport.h"
#include "frontend/datawindows/ColourPickCtrl.h"
#include "frontend/datawindows/SafeBitmapControl.h"
#include "platform/colour_dialog_window.h"
#include "platform/dialog_host.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"

using namespace dwtest;
using platform::RGB;

namespace {

// The id returns in the low word of the Command message's wParam, which is how Notifications()
// picks the swatch's codes out of what the parent recorded.
constexpr int kSwatchId = 1818;

// A swatch on an open parent, with a scripted prompter answering in place of the colour dialog.
// The picker is a plain pointer that owns nothing: the control goes with its window, so it is good
// only while the parent's window lives.
struct PickerOnAWindow {
    Parent parent;
    ColourPickCtrl* picker = nullptr;
    platform::ScriptedPrompter prompter;
    platform::Prompter* before = nullptr;

    explicit PickerOnAWindow(platform::Rect place = {100, 100, 400, 300})
    {
        // The prompter is global to the platform. The previous one is kept so that the destructor
        // can put it back.
        before = platform::SetPrompter(&prompter);
        ColourPickCtrl::RegisterWindowClass();
        EXPECT_TRUE(parent.Open(place));
        // The control is made from its class name, so the class is registered first. The cast then
        // proves that the name yields a ColourPickCtrl and not some other item window.
        std::unique_ptr<platform::DialogItemWindow> made = platform::MakeClassWindow("FPColourPickCtrl");
        picker = dynamic_cast<ColourPickCtrl*>(made.get());
        EXPECT_NE(picker, nullptr);
        // The rectangle is left, top, right, bottom, so the swatch is 40 by 20 and its last pixel
        // is (39, 19). The pixel tests below count on that size.
        EXPECT_TRUE(platform::CreateWindowEx(*made, 0, "", st::WS_CHILD | st::WS_VISIBLE, {20, 20, 60, 40},
                                             &parent, kSwatchId));
        EXPECT_TRUE(made->DeletesItself());
        // Ownership passes to the window here. Had the unique_ptr kept it, the control would be
        // deleted a second time at the end of the constructor.
        made.release(); // it goes with its window
    }
    // This runs before the members are destroyed, so the platform no longer points at the prompter
    // when that goes. Two fixtures in one test unwind in reverse: the second restores the first's
    // prompter, then the first restores the one before both.
    ~PickerOnAWindow() { platform::SetPrompter(before); }
    platform::Rect Screen() const { return platform::GetWindowRect(*picker); }
    std::vector<int> Notifications() const { return parent.CodesFrom(kSwatchId); }
};

} // namespace

// The border is two pixels wide: on a 40 by 20 face, 0 and 1 are white, the colour runs from (2,
// 2) to (37, 17), and 38 and 18 are white again. Pressing turns just the outermost pixel black, so
// (1, 1) stays white.
TEST(ColourPicker, DrawsItsColourInAWhiteBorderAndAFrameWhilePressed)
{
    PickerOnAWindow w;
    w.picker->SetColour(RGB(0, 128, 255));
    const platform::Image& face = Painted(*w.picker);
    EXPECT_EQ(face.GetColor(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(face.GetColor(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(face.GetColor(2, 2), RGB(0, 128, 255));
    EXPECT_EQ(face.GetColor(37, 17), RGB(0, 128, 255));
    EXPECT_EQ(face.GetColor(38, 18), RGB(255, 255, 255));

    platform::InjectMouseButton(platform::MouseButton::Left, true, Centre(w.Screen()));
    Pump();
    EXPECT_TRUE(w.picker->IsPressed());
    // The buffer is read as Pump left it, without Painted, so the press itself must have caused
    // the repaint.
    const platform::Image* pressed = platform::GetWindowBuffer(*w.picker);
    EXPECT_EQ(pressed->GetColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(pressed->GetColor(39, 19), RGB(0, 0, 0));
    EXPECT_EQ(pressed->GetColor(1, 1), RGB(255, 255, 255));
    // The answer is queued before the button goes up, because the release over the swatch is what
    // asks for a colour.
    w.prompter.CancelColour();
    platform::InjectMouseButton(platform::MouseButton::Left, false, Centre(w.Screen()));
    Pump();
    EXPECT_FALSE(w.picker->IsPressed());
    EXPECT_EQ(platform::GetWindowBuffer(*w.picker)->GetColor(0, 0), RGB(255, 255, 255));
}

TEST(ColourPicker, OnlyAReleaseOverTheSwatchOpensTheDialogAndOnlyAChosenColourIsTold)
{
    PickerOnAWindow w;
    w.picker->SetColour(RGB(10, 20, 30));
    const platform::Point inside = Centre(w.Screen());
    // This is past the swatch's right edge at the same height, so a move there reaches the picker
    // only while it holds the mouse capture.
    const platform::Point outside{w.Screen().right + 30, inside.y};
    struct Case {
        const char* what;
        bool comeBack;     // dragged out and back before the release
        bool confirm;      // the dialog, if it opens, is confirmed
        bool dialogOpens;
        bool told;
    } cases[] = {
        {"released outside", false, true, false, false},
        {"dragged back in", true, true, true, true},
        {"cancelled", true, false, true, false},
    };
    // The cases share one picker, so each starts from the colour the last one left. The first
    // leaves (10, 20, 30), the second chooses (200, 0, 0), and the third starts from (200, 0, 0)
    // and must still have it after the cancel.
    for (const Case& c : cases) {
        w.parent.commands.clear();
        w.prompter.Clear();
        // An answer is queued only where a dialog is expected. The first case queues none, so its
        // confirm value has no effect.
        if (c.dialogOpens && c.confirm)
            w.prompter.AnswerColour(RGB(200, 0, 0));
        else if (c.dialogOpens)
            w.prompter.CancelColour();
        const platform::Color start = w.picker->GetColour();
        platform::InjectMouseButton(platform::MouseButton::Left, true, inside);
        Pump();
        platform::InjectMouseMove(outside);
        Pump();
        // The press is let go as soon as the mouse leaves and taken up again when it returns, all
        // with the button held down.
        EXPECT_FALSE(w.picker->IsPressed()) << c.what;
        if (c.comeBack) {
            platform::InjectMouseMove(inside);
            Pump();
            EXPECT_TRUE(w.picker->IsPressed()) << c.what;
        }
        platform::InjectMouseButton(platform::MouseButton::Left, false, c.comeBack ? inside : outside);
        Pump();
        EXPECT_EQ(platform::GetCapture(), nullptr) << c.what;
        // A fatal check, since the entry at index 0 is read next and would not exist if no dialog
        // had opened.
        ASSERT_EQ(w.prompter.ColourDialogsShown().size(), c.dialogOpens ? 1u : 0u) << c.what;
        if (c.dialogOpens) {
            EXPECT_EQ(w.prompter.ColourDialogsShown()[0].start, start) << c.what;
            EXPECT_TRUE(w.prompter.ColourDialogsShown()[0].hasOwner);
        }
        EXPECT_EQ(w.picker->GetColour(), c.told ? RGB(200, 0, 0) : start) << c.what;
        if (c.told) {
            ASSERT_EQ(w.parent.commands.size(), 1u);
            // The swatch's id is the low word and the notification code 1 the high word, with the
            // control's handle in lParam.
            EXPECT_EQ(w.parent.commands[0].first, platform::CommandWParam(kSwatchId, 1));
            EXPECT_EQ(w.parent.commands[0].second, static_cast<platform::LParam>(w.picker->Handle()));
            EXPECT_EQ(Painted(*w.picker).GetColor(10, 10), RGB(200, 0, 0));
        } else {
            EXPECT_TRUE(w.Notifications().empty()) << c.what;
        }
    }
}

// User takes the colour in lParam and answers 0, while User + 1 answers the colour held. Black is
// among the values to show that a colour equal to 0 is stored like the others. Setting a colour
// this way tells the parent nothing; a colour chosen in the dialog does.
TEST(ColourPicker, TheUserMessagesSetAndAnswerTheColour)
{
    PickerOnAWindow w;
    for (const platform::Color colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 2, 3), RGB(255, 0, 128)}) {
        EXPECT_EQ(platform::SendMessage(w.picker->Handle(), platform::msg::User, 0,
                                        static_cast<platform::LParam>(colour)),
                  0);
        EXPECT_EQ(static_cast<platform::Color>(
                      platform::SendMessage(w.picker->Handle(), platform::msg::User + 1, 0, 0)),
                  colour);
        EXPECT_EQ(Painted(*w.picker).GetColor(10, 10), colour);
    }
    EXPECT_TRUE(w.Notifications().empty());
}

TEST(ColourPicker, EveryPickerOffersTheSameCustomColours)
{
    // The custom colours are static and outlast a single picker, so they are set to a known white
    // before the test relies on them.
    std::fill_n(ColourPickCtrl::GetCustomColours(), platform::kCustomColourCount, RGB(255, 255, 255));
    PickerOnAWindow first;
    // This parent starts at x = 500 while the first ends at 400. They do not overlap, so each
    // click lands on its own swatch.
    PickerOnAWindow second({500, 100, 800, 300});
    // Building the second fixture installed its prompter, so the first one's has to be put back
    // before the first swatch is clicked.
    platform::SetPrompter(&first.prompter);
    // The 3 is the custom slot that the scripted answer fills as well. The second picker's dialog
    // must then be offered that colour in slot 3, with its neighbour still white.
    first.prompter.AnswerColour(RGB(0, 90, 0), 3);
    ClickAt(Centre(first.Screen()));
    platform::SetPrompter(&second.prompter);
    second.prompter.CancelColour();
    ClickAt(Centre(second.Screen()));
    EXPECT_EQ(first.prompter.ColourDialogsShown().size(), 1u);
    ASSERT_EQ(second.prompter.ColourDialogsShown().size(), 1u);
    const auto& custom = second.prompter.ColourDialogsShown()[0].custom;
    ASSERT_TRUE(custom.has_value());
    EXPECT_EQ((*custom)[3], RGB(0, 90, 0));
    EXPECT_EQ((*custom)[2], RGB(255, 255, 255));
    EXPECT_EQ(ColourPickCtrl::GetCustomColours()[3], RGB(0, 90, 0));
}

TEST(ColourDialog, SwatchesAndFieldsChooseTheColourAndTheCustomColoursStayAsLeft)
{
    std::array<platform::Color, platform::kCustomColourCount> custom{};
    custom.fill(RGB(255, 255, 255));
    // the basic colours hold pure red at the start of their second row
    EXPECT_EQ(platform::ColourDialogWindow::BasicColour(8), RGB(255, 0, 0));

    // what the user does in the dialog, once its loop runs
    static std::function<void(platform::ColourDialogWindow&)> user;
    // The dialog's rectangles are measured from its client origin, while the mouse messages count
    // from the window's corner, so the origin is added. The helpers are static so that the steps
    // below can use them without capturing anything.
    static auto at = [](const platform::Rect& r) {
        const platform::Point origin = platform::ColourDialogWindow::ClientOrigin();
        const platform::Point c = Centre(r);
        return platform::MakeLParam(c.x + origin.x, c.y + origin.y);
    };
    // WindowProc is called directly, so the click has taken full effect when this returns and the
    // next check can read the result.
    static auto click = [](platform::ColourDialogWindow& dialog, const platform::Rect& r) {
        dialog.WindowProc(platform::msg::LButtonDown, 0, at(r));
        dialog.WindowProc(platform::msg::LButtonUp, 0, at(r));
    };
    platform::SetDialogDisplay(platform::DialogDisplay::Headless);
    platform::SetModalIdleHook([] {
        if (platform::ColourDialogWindow* d = platform::GetActiveColourDialog(); d && user) {
            // The hook may run many times while a dialog is idle. The step is moved out and
            // cleared before it runs, so it is played once per dialog and its clicks are not
            // repeated.
            auto once = std::move(user);
            user = nullptr;
            once(*d);
        }
    });

    // red chosen, its blue typed to 64, added to the custom colours, then cancelled
    user = [](platform::ColourDialogWindow& d) {
        EXPECT_EQ(d.GetColour(), RGB(1, 2, 3));
        click(d, platform::ColourDialogWindow::BasicSwatchRect(8));
        EXPECT_EQ(d.GetColour(), RGB(255, 0, 0));
        // Field 2 holds the blue part: typing 6 and then 4 turns (255, 0, 0) into (255, 0, 64).
        click(d, platform::ColourDialogWindow::FieldRect(2));
        for (const char c : std::string("64"))
            d.WindowProc(platform::msg::Char, static_cast<platform::WParam>(c), 0);
        EXPECT_EQ(d.GetColour(), RGB(255, 0, 64));
        click(d, platform::ColourDialogWindow::ButtonRect(platform::ColourDialogWindow::kAddCustom));
        // The closing key is posted, not sent, so the dialog's own loop handles it after this step
        // has returned.
        platform::PostMessage(d.Handle(), platform::msg::KeyDown, platform::vk::Escape, 0);
    };
    platform::ColourDialogRequest cancelled{RGB(1, 2, 3), custom.data(), true};
    EXPECT_FALSE(platform::ShowColourDialog(cancelled));
    // Cancel leaves the request's colour at its starting value, yet the colour added to slot 0
    // stays, because the dialog writes to the caller's array.
    EXPECT_EQ(cancelled.colour, RGB(1, 2, 3));
    EXPECT_EQ(custom[0], RGB(255, 0, 64));
    EXPECT_EQ(custom[1], RGB(255, 255, 255));

    // the custom colour picked again and confirmed with OK
    user = [](platform::ColourDialogWindow& d) {
        // The second dialog is given the same array, so slot 0 holds the (255, 0, 64) added before
        // the cancel.
        click(d, platform::ColourDialogWindow::CustomSwatchRect(0));
        const platform::LParam ok = at(platform::ColourDialogWindow::ButtonRect(platform::IDOK));
        platform::PostMessage(d.Handle(), platform::msg::LButtonDown, 0, ok);
        platform::PostMessage(d.Handle(), platform::msg::LButtonUp, 0, ok);
    };
    platform::ColourDialogRequest confirmed{RGB(7, 8, 9), custom.data(), false};
    EXPECT_TRUE(platform::ShowColourDialog(confirmed));
    EXPECT_EQ(confirmed.colour, RGB(255, 0, 64));
    // The hook and the display mode are global to the platform, so neither may stay set for the
    // tests that follow.
    platform::SetModalIdleHook(nullptr);
    platform::SetDialogDisplay(platform::DialogDisplay::Console);
}

namespace {

constexpr int kPictureId = 1234;

// One picture, number 4711, 8 by 6 and filled with blue on demand. Blue tells it apart from the
// caller's red one in the paint checks.
platform::ResourceModule PictureModule()
{
    platform::ResourceModule module;
    module.name = "safe-bitmap-test";
    module.bitmaps[4711] = platform::BitmapResource{8, 6, 24, [](platform::Image& image) {
                                                        image.Fill(RGB(0, 0, 255));
                                                    }};
    return module;
}

} // namespace

TEST(SafeBitmap, TheTemplateBitmapIsFreedOnceWhenReplacedAndNeverOtherwise)
{
    // The module is registered by its address, so it is static and stays in place until it is
    // unregistered at the end.
    static const platform::ResourceModule module = PictureModule();
    platform::RegisterResourceModule(&module);
    Parent parent;
    ASSERT_TRUE(parent.Open());
    struct Case {
        const char* what;
        const char* templateText; // the template's picture, or none
        bool replace;
    } cases[] = {
        {"never replaced", "#4711", false},
        {"replaced", "#4711", true},
        {"no template picture, replaced", "", true},
        {"no template picture", "", false},
    };
    for (const Case& c : cases) {
        // Declared outside the inner block, so it is still there to be read after the control has
        // been destroyed.
        platform::Image mine(4, 4, RGB(255, 0, 0));
        {
            SafeBitmapControl picture;
            ASSERT_TRUE(platform::CreateControlWindow(picture, 0, c.templateText,
                                                      st::WS_CHILD | st::WS_VISIBLE | st::SS_BITMAP,
                                                      {0, 0, 20, 20}, &parent, kPictureId))
                << c.what;
            platform::Image* fromTemplate = picture.GetTemplateBitmap();
            EXPECT_EQ(fromTemplate != nullptr, *c.templateText != '\0') << c.what;
            EXPECT_EQ(picture.GetBitmap(), fromTemplate);
            EXPECT_FALSE(picture.IsReplaced());
            if (c.replace) {
                // the template's bitmap is not handed out, for it is freed here
                EXPECT_EQ(picture.SetBitmap(&mine), nullptr) << c.what;
                EXPECT_TRUE(picture.IsReplaced());
                EXPECT_EQ(picture.GetBitmap(), &mine);
                // one of the caller's given back is the caller's
                platform::Image other(2, 2);
                EXPECT_EQ(picture.SetBitmap(&other), &mine);
                // This swap also takes other out of the control before other goes out of scope.
                // Otherwise the control would be left pointing at a destroyed image.
                EXPECT_EQ(picture.SetBitmap(&mine), &other);
                EXPECT_EQ(Painted(picture).GetColor(1, 1), RGB(255, 0, 0));
            } else if (fromTemplate) {
                EXPECT_EQ(Painted(picture).GetColor(1, 1), RGB(0, 0, 255));
            }
            // The window is destroyed while the control object still exists; the object itself
            // goes at the end of the block.
            platform::DestroyWindow(picture);
        }
        // the caller's bitmap outlives the control; the leak check is the sanitizer's
        EXPECT_EQ(mine.GetColor(0, 0), RGB(255, 0, 0)) << c.what;
    }
    platform::UnregisterResourceModule(&module);
}
