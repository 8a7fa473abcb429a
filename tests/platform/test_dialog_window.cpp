#include "platform/dialog_window.h"
#include "platform/message.h"

#include <gtest/gtest.h>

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
