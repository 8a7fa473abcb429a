/*
 * Runs message boxes and template dialogs on the headless display and checks both their answers
 * and their pictures. Because a modal call does not return until it is answered, a test first
 * posts a message to a helper window; the modal loop delivers it, and the helper's action then
 * posts the keys or clicks. Other tests skip the loop and call a dialog's window procedure
 * directly, reading its state and snapshot after each step. The display choice, the prompter and
 * the text engine are shared settings, so the fixture sets them up before each test and resets
 * them afterwards. Mouse positions count from the window's outer corner, so client rectangles are
 * shifted by the frame and caption first.
 */
#include "platform/dc.h"
#include "platform/dialog_window.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace platform;

namespace {

// A window whose posted message runs an action inside whatever loop is running.
struct Helper : Window {
    // May be empty, in which case the posted message does nothing beyond the default handling.
    std::function<void()> action;
    Helper() : Window("helper") {}
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
    {
        if (message == msg::User && action)
            action();
        return Window::WindowProc(message, w, l);
    }
};

// Takes away the prompter and chooses the headless display, so that ShowMessageBox opens a window
// that answers to posted input.
class HeadlessBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTextEngine(CreateFixedTextEngine());
        // SetPrompter hands back the one it replaces, which TearDown needs in order to restore it.
        before = SetPrompter(nullptr);
        SetDialogDisplay(DialogDisplay::Headless);
    }
    void TearDown() override
    {
        SetDialogDisplay(DialogDisplay::Console);
        SetPrompter(before);
        SetTextEngine(nullptr);
    }
    // Runs the action once the box is up.
    void WhenShown(std::function<void(MessageBoxWindow&)> act)
    {
        // Looks the box up when the message is handled, because none exists yet when WhenShown is
        // called. The caller's function is captured by copy, as the action outlives this call.
        helper.action = [this, act] {
            MessageBoxWindow* box = GetActiveMessageBox();
            ASSERT_NE(box, nullptr);
            act(*box);
        };
        // Posted ahead of the box, the message waits in the queue until the box's own loop fetches
        // it. WhenShown must therefore come before ShowMessageBox.
        PostMessage(helper.Handle(), msg::User);
    }
    Helper helper;
    Prompter* before = nullptr;
};

// Gives the middle of a client rectangle as a mouse position. Layout rectangles leave out the
// frame and the caption, while mouse positions include them.
LParam At(const Rect& r) { return MakeLParam((r.left + r.right) / 2 + kFrameBorder, (r.top + r.bottom) / 2 + kFrameBorder + kCaptionHeight); }

} // namespace

TEST_F(HeadlessBoxes, EnterTakesTheDefaultAndTheBoxIsOnScreenMeanwhile)
{
    // Copied while the box is up, since the box is gone by the time ShowMessageBox returns.
    Image seen;
    WhenShown([&](MessageBoxWindow& box) {
        EXPECT_TRUE(box.IsVisible());
        seen = box.Snapshot();
        PostInput({box.Handle(), msg::KeyDown, vk::Return, 0});
    });
    MessageBoxRequest request{"Save the game?", "Halberd", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, false};
    // The buttons are Yes, No and Cancel, and MB_DEFBUTTON2 makes the second the default, so Enter
    // answers No.
    EXPECT_EQ(ShowMessageBox(request), IDNO);
    EXPECT_EQ(GetActiveMessageBox(), nullptr);
    EXPECT_EQ(seen, RenderMessageBox(request));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(seen, "test-output/headless-messagebox.png"));
}

TEST_F(HeadlessBoxes, AClickOnAButtonAnswersIt)
{
    WhenShown([&](MessageBoxWindow& box) {
        // The second of the two buttons, No. A click needs both the press and the release on it.
        const Rect& no = box.Layout().buttons[1].second;
        PostInput({box.Handle(), msg::LButtonDown, 1, At(no)});
        PostInput({box.Handle(), msg::LButtonUp, 0, At(no)});
    });
    EXPECT_EQ(ShowMessageBox({"Quit?", "Halberd", MB_YESNO, false}), IDNO);
}

TEST_F(HeadlessBoxes, EscapeAndMnemonics)
{
    WhenShown([](MessageBoxWindow& box) { PostInput({box.Handle(), msg::KeyDown, vk::Escape, 0}); });
    EXPECT_EQ(ShowMessageBox({"x", "Halberd", MB_YESNOCANCEL, false}), IDCANCEL);
    // a box without Cancel ignores Escape; its mnemonic Y answers
    WhenShown([](MessageBoxWindow& box) {
        PostInput({box.Handle(), msg::KeyDown, vk::Escape, 0});
        PostInput({box.Handle(), msg::Char, 'y', 0});
    });
    // The default is No and Escape is ignored, so Yes can come from nothing but the mnemonic.
    EXPECT_EQ(ShowMessageBox({"x", "Halberd", MB_YESNO | MB_DEFBUTTON2, false}), IDYES);
}

TEST_F(HeadlessBoxes, AQuitRequestEndsTheBoxAndIsKept)
{
    // The quit request is queued before the box opens, so the box's loop meets it at once, without
    // any user input.
    PostQuitMessage(3);
    EXPECT_EQ(ShowMessageBox({"x", "Halberd", MB_OKCANCEL, false}), IDCANCEL);
    Message m;
    // The box answered as cancelled but left the request, with its exit code 3, for the loop
    // outside. Were it swallowed, the program would carry on after being told to quit.
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, msg::Quit);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(HeadlessBoxes, TemplateDialogWindowShowsAndHides)
{
    TemplateDialogWindow dlg(*FindDialogTemplate(1991));
    EXPECT_FALSE(dlg.IsVisible());
    dlg.Show();
    EXPECT_TRUE(dlg.IsVisible());
    EXPECT_EQ(dlg.Snapshot(), dlg.Dialog().Render());
    dlg.Dialog().SetItemText(1569, "Loading scenario...");
    dlg.Repaint();
    // The new text reaches the window's picture through Repaint, after which the snapshot equals a
    // fresh rendering again.
    EXPECT_EQ(dlg.Snapshot(), dlg.Dialog().Render());
    dlg.Hide();
    EXPECT_FALSE(dlg.IsVisible());
}

// The handle 41 comes from no window made here: the state is kept by handle, and one not disabled
// before counts as enabled. It is enabled again at the end so nothing carries over.
TEST(WindowEnabling, IsRecordedPerWindow)
{
    EXPECT_TRUE(IsWindowEnabled(41));
    EnableWindow(41, false);
    EXPECT_FALSE(IsWindowEnabled(41));
    EnableWindow(41, true);
    EXPECT_TRUE(IsWindowEnabled(41));
}

TEST(WindowEnabling, ADisabledWindowAndItsChildrenGetNoInput)
{
    // Notes each message before the default handling, so the tests can tell what got through.
    struct Recorder : Window {
        std::vector<std::uint32_t> seen;
        explicit Recorder(Window* parent = nullptr) : Window("recorder", {}, parent) {}
        LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
        {
            seen.push_back(message);
            return Window::WindowProc(message, w, l);
        }
    };
    auto pump = [] {
        Message m;
        while (PeekMessage(m, true))
            DispatchMessage(m);
    };
    Recorder main;
    Recorder view(&main);
    // Just the parent is disabled, yet the press and the wheel aimed at its child are dropped as
    // well.
    EnableWindow(main.Handle(), false);
    PostInput({main.Handle(), msg::KeyDown, vk::Return, 0});
    PostInput({view.Handle(), msg::LButtonDown, 0, MakeLParam(3, 4)});
    PostInput({view.Handle(), msg::MouseWheel, 0, 0});
    // Posted, not injected as input, so it passes even while the parent is disabled.
    PostMessage(view.Handle(), msg::User);
    pump();
    EXPECT_TRUE(main.seen.empty());
    EXPECT_EQ(view.seen, std::vector<std::uint32_t>{msg::User}) << "other messages still arrive";

    EnableWindow(main.Handle(), true);
    PostInput({view.Handle(), msg::LButtonDown, 0, MakeLParam(3, 4)});
    pump();
    EXPECT_EQ(view.seen.back(), msg::LButtonDown);
}

namespace {

// A dialog with a text, a default OK button, Cancel, and a Help button whose id 100 has no
// standard meaning. The text's id 10 serves later as a place that is not a button.
DialogTemplate QuestionTemplate()
{
    using namespace styles;
    DialogTemplate t;
    t.id = 4000;
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.caption = "Surrender";
    t.box = {0, 0, 160, 60};
    t.fontName = "MS Sans Serif";
    t.items.push_back({"STATIC", "Are you sure?", 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, {8, 8, 150, 20}});
    t.items.push_back({"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0, {8, 36, 58, 50}});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, {64, 36, 114, 50}});
    t.items.push_back({"BUTTON", "&Help", 100, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, {120, 36, 154, 50}});
    return t;
}

struct HelpDialog : TemplateDialogWindow {
    using TemplateDialogWindow::TemplateDialogWindow;
    int helpClicks = 0;
    // The first click on Help is merely counted and the second ends the dialog, which shows that a
    // command of its own leaves the dialog running until it calls EndDialog.
    void OnCommand(int id) override
    {
        if (id == 100 && ++helpClicks == 2)
            EndDialog(100);
        TemplateDialogWindow::OnCommand(id);
    }
};

// Gives the middle of the control with this id as a mouse position, shifted by the frame and
// caption like the rectangles of a message box. The id must exist in the dialog.
LParam Centre(const TemplateDialog& d, int id)
{
    Rect r = d.FindControl(id)->rect;
    return MakeLParam((r.left + r.right) / 2 + kFrameBorder, (r.top + r.bottom) / 2 + kFrameBorder + kCaptionHeight);
}

} // namespace

TEST_F(HeadlessBoxes, TemplateDialogButtonsSendCommands)
{
    struct Case {
        const char* what;
        // For a mouse message the second number is the control to aim at, for a key message the
        // key code.
        std::vector<std::pair<std::uint32_t, int>> input; // message, button id or key
        int result;
    };
    const Case cases[] = {
        {"Enter presses the default button", {{msg::KeyDown, vk::Return}}, IDOK},
        {"Escape cancels", {{msg::KeyDown, vk::Escape}}, IDCANCEL},
        {"a click on Cancel", {{msg::LButtonDown, IDCANCEL}, {msg::LButtonUp, IDCANCEL}}, IDCANCEL},
        {"a press moved off its button is no click, then OK",
         {{msg::LButtonDown, IDCANCEL}, {msg::LButtonUp, 10}, {msg::LButtonDown, IDOK}, {msg::LButtonUp, IDOK}},
         IDOK},
        {"an own command", {{msg::LButtonDown, 100}, {msg::LButtonUp, 100}, {msg::LButtonDown, 100}, {msg::LButtonUp, 100}}, 100},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so the count of Help clicks starts from zero.
        HelpDialog dlg(QuestionTemplate());
        // Captures by reference, which works because DoModal runs the action while the dialog and
        // the case are still in scope.
        helper.action = [&] {
            for (const auto& [message, arg] : c.input) {
                // The release in the fourth case is aimed at the text, id 10. That press must not
                // count, so the dialog stays open for the click on OK that follows.
                bool mouse = message == msg::LButtonDown || message == msg::LButtonUp;
                PostInput({dlg.Handle(), message, mouse ? 0u : static_cast<WParam>(arg),
                           mouse ? Centre(dlg.Dialog(), arg) : 0});
            }
        };
        PostMessage(helper.Handle(), msg::User);
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_FALSE(dlg.IsVisible());
    }
}

TEST_F(HeadlessBoxes, TemplateDialogShowsAPressedButton)
{
    TemplateDialogWindow dlg(QuestionTemplate());
    dlg.Show();
    Rect ok = dlg.Dialog().FindControl(IDOK)->rect.Offset(kFrameBorder, kFrameBorder + kCaptionHeight);
    // raised: light top-left inside the default frame
    EXPECT_EQ(dlg.Snapshot().GetColor(ok.left + 1, ok.top + 1), GetSysColor(COLOR_3DLIGHT));
    // The procedure is called directly and no release follows, so the button is still down when
    // the snapshot is examined.
    dlg.WindowProc(msg::LButtonDown, 0, Centre(dlg.Dialog(), IDOK));
    // The same pixel that was light while the button was raised is dark while it is pressed.
    EXPECT_EQ(dlg.Snapshot().GetColor(ok.left + 1, ok.top + 1), GetSysColor(COLOR_3DSHADOW));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(dlg.Snapshot(), "test-output/template-dialog-pressed.png"));
}

TEST(DialogDisplayChoice, NoDisplayMeansTheConsole)
{
    // The values are copied into strings first, because the pointer from getenv need not stay
    // valid once the environment is changed.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(ChooseDialogDisplay(), DialogDisplay::Console);
    EXPECT_EQ(GetDialogDisplay(), DialogDisplay::Console);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    if (!driver.empty())
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
}

namespace {

// The question dialog made taller, with a system menu and a read-only edit that scrolls, placed
// below the buttons.
DialogTemplate LogTemplate()
{
    using namespace styles;
    DialogTemplate t = QuestionTemplate();
    t.style |= WS_SYSMENU;
    t.box = {0, 0, 160, 120};
    t.items.push_back({"EDIT", "", 20, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0,
                       {8, 56, 150, 110}});
    return t;
}

struct MenuDialog : TemplateDialogWindow {
    using TemplateDialogWindow::TemplateDialogWindow;
    std::vector<std::uint32_t> commands;
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
    {
        // Keeps the menu's own command for checking and stops there. Other system commands, such
        // as closing, go on to the default handling.
        if (message == msg::SysCommand && sc::Of(w) == 0x10) {
            commands.push_back(static_cast<std::uint32_t>(w));
            return 0;
        }
        return TemplateDialogWindow::WindowProc(message, w, l);
    }
};

} // namespace

TEST_F(HeadlessBoxes, TheSystemMenuOpensByKeyOrIconAndSendsItsChoice)
{
    MenuDialog dlg(LogTemplate());
    // The items added here follow the built-in Close, so the layout has three entries and the
    // about item is the last, at index 2.
    dlg.SystemMenu().push_back({"", 0, true});
    dlg.SystemMenu().push_back({"&About...", 0x10, true});
    dlg.Show();
    // Setting an icon returns the one before it, and there was none.
    EXPECT_EQ(SendMessage(dlg.Handle(), msg::SetIcon, 0, 0), 0);
    EXPECT_FALSE(dlg.IsSystemMenuOpen());

    dlg.WindowProc(msg::SysKeyDown, vk::Space, 0);
    ASSERT_TRUE(dlg.IsSystemMenuOpen());
    // Kept as a copy, because the menu is closed again before the picture is examined.
    const Image open = dlg.Snapshot();
    dlg.WindowProc(msg::KeyDown, vk::Escape, 0);
    EXPECT_FALSE(dlg.IsSystemMenuOpen()) << "Escape closes the menu, not the dialog";
    EXPECT_TRUE(dlg.IsVisible());

    dlg.WindowProc(msg::SysKeyDown, vk::Space, 0);
    dlg.WindowProc(msg::Char, 'a', 0);
    EXPECT_EQ(dlg.commands, std::vector<std::uint32_t>{0x10}) << "the mnemonic chooses the item";
    EXPECT_FALSE(dlg.IsSystemMenuOpen());

    // the items as drawn: a click on the about item sends its command
    dlg.WindowProc(msg::SysKeyDown, vk::Space, 0);
    const auto layout = dlg.SystemMenuLayout();
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[0].first.text, "&Close\tAlt+F4");
    const Rect about = layout[2].second;
    EXPECT_NE(open.GetColor(about.left + 2, about.top + 2), dlg.Snapshot().GetColor(about.left + 2, about.top - 40))
        << "the menu is drawn over the dialog";
    // The menu's rectangles are already in window coordinates, so no frame or caption is added
    // here.
    const LParam at = MakeLParam((about.left + about.right) / 2, (about.top + about.bottom) / 2);
    dlg.WindowProc(msg::MouseMove, 0, at);
    dlg.WindowProc(msg::LButtonDown, 0, at);
    dlg.WindowProc(msg::LButtonUp, 0, at);
    // One command came from the mnemonic, the second from this click.
    EXPECT_EQ(dlg.commands.size(), 2u);

    // without an icon a click on the caption's corner opens nothing; with one it opens the menu
    const Rect icon = CaptionIconRect();
    const LParam corner = MakeLParam((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    dlg.WindowProc(msg::LButtonDown, 0, corner);
    EXPECT_FALSE(dlg.IsSystemMenuOpen());
    ResourceModule module;
    // The icon is a picture drawn by a function, here plain green, so that one pixel is enough to
    // recognise it in the caption.
    module.icons.emplace(77, IconResource{[](Image& picture, Image&) { picture.Fill(RGB(0, 128, 0)); }});
    RegisterResourceModule(&module);
    const IconHandle small = LoadIcon(77, 16);
    EXPECT_EQ(SendMessage(dlg.Handle(), msg::SetIcon, 0, small), 0);
    EXPECT_EQ(SendMessage(dlg.Handle(), msg::GetIcon, 0, 0), small);
    EXPECT_EQ(dlg.Snapshot().GetColor(icon.left + 2, icon.top + 2), RGB(0, 128, 0)) << "the icon opens the caption";
    // The same click as before, in the same place; the icon alone makes the difference.
    dlg.WindowProc(msg::LButtonDown, 0, corner);
    EXPECT_TRUE(dlg.IsSystemMenuOpen());
    dlg.WindowProc(msg::KeyDown, vk::Escape, 0);
    UnregisterResourceModule(&module);
}

// The key travels through the modal loop as input, and closing by it counts as Cancel rather than
// as an answer of its own.
TEST_F(HeadlessBoxes, AltF4EndsAModalDialogAsCancel)
{
    TemplateDialogWindow dlg(LogTemplate());
    helper.action = [&] { PostInput({dlg.Handle(), msg::SysKeyDown, vk::F4, 0}); };
    PostMessage(helper.Handle(), msg::User);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(HeadlessBoxes, AMultiLineEditGrowsByAppendingAndShowsItsEnd)
{
    TemplateDialogWindow dlg(LogTemplate());
    TemplateDialog& d = dlg.Dialog();
    dlg.Show();
    struct Case {
        const char* text;
        std::size_t lines;
    };
    // a line ended by "\r\n" is followed by an empty one; a break split over two appends is one
    for (const Case& c : {Case{"", 1}, Case{"a", 1}, Case{"a\r\n", 2}, Case{"a\r\nb", 2}, Case{"a\r", 1}}) {
        // Emptied before each case, so the count belongs to that case's text alone. The last case
        // leaves "a\r" in the edit on purpose for the next step.
        d.SetItemText(20, "");
        d.AppendItemText(20, c.text);
        EXPECT_EQ(d.GetItemLineCount(20), c.lines) << c.text;
    }
    // The "\n" completes the "\r" left by the last case, so the two make one break and the edit
    // has 2 lines, not 3.
    d.AppendItemText(20, "\nb");
    EXPECT_EQ(d.GetItemLineCount(20), 2u);
    std::string text;
    d.GetItemText(20, text);
    EXPECT_EQ(text, "a\r\nb");

    d.SetItemText(20, "");
    const std::size_t shown = d.GetItemVisibleLines(20);
    ASSERT_GT(shown, 1u);
    for (int i = 0; i < 1000; ++i)
        d.AppendItemText(20, "line " + std::to_string(i) + "\r\n");
    // A thousand lines, each ended by a break, leave an empty one after the last break: 1001.
    EXPECT_EQ(d.GetItemLineCount(20), 1001u);
    EXPECT_EQ(d.GetItemFirstLine(20) + shown, 1001u) << "the end is in view";
    EXPECT_FALSE(d.ScrollItem(20, 5)) << "nothing below the end";
    // Asking for far more than there is stops at the first line. The result tells whether the view
    // moved, which is why scrolling down from the end gave false.
    EXPECT_TRUE(d.ScrollItem(20, -2000));
    EXPECT_EQ(d.GetItemFirstLine(20), 0u);
    EXPECT_GE(d.GetItemThumbTop(20), 0);

    // the wheel over the edit scrolls it; the scroll bar's lower arrow too
    const Rect r = d.FindControl(20)->rect;
    const LParam inside = MakeLParam(r.left + 5 + kFrameBorder, r.top + 5 + kFrameBorder + kCaptionHeight);
    dlg.WindowProc(msg::MouseMove, 0, inside);
    // The turn of -120 belongs in the high word. It is made unsigned before the shift, so the sign
    // bits do not spread through the wider WParam.
    dlg.WindowProc(msg::MouseWheel, static_cast<WParam>(static_cast<std::uint32_t>(-120) << 16), inside);
    EXPECT_GT(d.GetItemFirstLine(20), 0u);
    const std::size_t afterWheel = d.GetItemFirstLine(20);
    const LParam down = MakeLParam(r.right - kScrollBarWidth / 2 + kFrameBorder - 1, r.bottom - 4 + kFrameBorder + kCaptionHeight);
    // The same spot as in the mouse position above, without the frame and caption, as the dialog
    // itself works in client coordinates.
    EXPECT_EQ(d.ScrollBarPartAt(20, {r.right - kScrollBarWidth / 2 - 1, r.bottom - 4}), ScrollPart::LineDown);
    dlg.WindowProc(msg::LButtonDown, 0, down);
    dlg.WindowProc(msg::LButtonUp, 0, down);
    // One click on the arrow moves the view by exactly one line from where the wheel had left it.
    EXPECT_EQ(d.GetItemFirstLine(20), afterWheel + 1);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(dlg.Snapshot(), "test-output/template-dialog-log.png"));
}
