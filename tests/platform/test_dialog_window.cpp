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
    std::function<void()> action;
    Helper() : Window("helper") {}
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
    {
        if (message == msg::User && action)
            action();
        return Window::WindowProc(message, w, l);
    }
};

class HeadlessBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTextEngine(CreateFixedTextEngine());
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
        helper.action = [this, act] {
            MessageBoxWindow* box = GetActiveMessageBox();
            ASSERT_NE(box, nullptr);
            act(*box);
        };
        PostMessage(helper.Handle(), msg::User);
    }
    Helper helper;
    Prompter* before = nullptr;
};

LParam At(const Rect& r) { return MakeLParam((r.left + r.right) / 2 + kFrameBorder, (r.top + r.bottom) / 2 + kFrameBorder + kCaptionHeight); }

} // namespace

TEST_F(HeadlessBoxes, EnterTakesTheDefaultAndTheBoxIsOnScreenMeanwhile)
{
    Image seen;
    WhenShown([&](MessageBoxWindow& box) {
        EXPECT_TRUE(box.IsVisible());
        seen = box.Snapshot();
        PostInput({box.Handle(), msg::KeyDown, vk::Return, 0});
    });
    MessageBoxRequest request{"Save the game?", "Halberd", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, false};
    EXPECT_EQ(ShowMessageBox(request), IDNO);
    EXPECT_EQ(GetActiveMessageBox(), nullptr);
    EXPECT_EQ(seen, RenderMessageBox(request));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(seen, "test-output/headless-messagebox.png"));
}

TEST_F(HeadlessBoxes, AClickOnAButtonAnswersIt)
{
    WhenShown([&](MessageBoxWindow& box) {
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
    EXPECT_EQ(ShowMessageBox({"x", "Halberd", MB_YESNO | MB_DEFBUTTON2, false}), IDYES);
}

TEST_F(HeadlessBoxes, AQuitRequestEndsTheBoxAndIsKept)
{
    PostQuitMessage(3);
    EXPECT_EQ(ShowMessageBox({"x", "Halberd", MB_OKCANCEL, false}), IDCANCEL);
    Message m;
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
    EXPECT_EQ(dlg.Snapshot(), dlg.Dialog().Render());
    dlg.Hide();
    EXPECT_FALSE(dlg.IsVisible());
}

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
    EnableWindow(main.Handle(), false);
    PostInput({main.Handle(), msg::KeyDown, vk::Return, 0});
    PostInput({view.Handle(), msg::LButtonDown, 0, MakeLParam(3, 4)});
    PostInput({view.Handle(), msg::MouseWheel, 0, 0});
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
    void OnCommand(int id) override
    {
        if (id == 100 && ++helpClicks == 2)
            EndDialog(100);
        TemplateDialogWindow::OnCommand(id);
    }
};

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
        HelpDialog dlg(QuestionTemplate());
        helper.action = [&] {
            for (const auto& [message, arg] : c.input) {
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
    dlg.WindowProc(msg::LButtonDown, 0, Centre(dlg.Dialog(), IDOK));
    EXPECT_EQ(dlg.Snapshot().GetColor(ok.left + 1, ok.top + 1), GetSysColor(COLOR_3DSHADOW));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(dlg.Snapshot(), "test-output/template-dialog-pressed.png"));
}

TEST(DialogDisplayChoice, NoDisplayMeansTheConsole)
{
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
