/*
 * Drives custom controls through real windows, dialogs and injected mouse input, checking painted
 * pixels, command messages and who deletes a control. ControlOnAWindow makes a control from its
 * class name on a parent that records commands, and gives up ownership once the control owns
 * itself. Its Paint forces a drawing and hands back the window's buffer for pixel checks. Class
 * registration, the mouse capture and injected input go through global platform functions, so the
 * mouse test pumps after each injection and lets go of capture and button before it ends.
 */
#include "app/shell/GameApplication.h"
#include "display/map/MapLayerCtrl.h"
#include "display/media/CustomCtrl.h"
#include "frontend/PercentageLevelCtrl.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/RatingBandTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace st = platform::styles;
using platform::RGB;

const platform::Color kBlack = RGB(0, 0, 0);
const platform::Color kWhite = RGB(255, 255, 255);

// A parent window that records the command messages its controls send.
class Parent : public platform::Window {
public:
    Parent() : platform::Window("TestParent") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        // Recorded before the base class sees it, so the command is kept whatever the base does
        // with it.
        if (message == platform::msg::Command)
            commands.push_back({wParam, lParam});
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<platform::WParam, platform::LParam>> commands;
};

// A control of a registered class on a window; a control that owns itself is
// let go of once created, and goes with its window.
struct ControlOnAWindow {
    // Declared first and so destroyed last, after a control that is still held in owned.
    Parent parent;
    std::unique_ptr<platform::DialogItemWindow> owned;
    // Stays usable after owned is released, but only until the parent window goes and takes a
    // self-owning control with it.
    platform::DialogItemWindow* control = nullptr;

    ControlOnAWindow(const std::string& className, std::uint32_t style, platform::Rect box,
                     platform::Rect place = {0, 0, 300, 200})
    {
        // The parent must exist before its child is created. EXPECT is used because a failing
        // ASSERT returns a value-less result from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, place, nullptr, 0));
        owned = platform::MakeClassWindow(className);
        control = owned.get();
        EXPECT_TRUE(platform::CreateWindowEx(*control, 0, "", st::WS_CHILD | st::WS_VISIBLE | style, box, &parent,
                                             1681));
        // Asked only after creation, since a control never created answers false. If owned kept a
        // self-owning control, it would be deleted twice.
        if (control->DeletesItself())
            owned.release();
    }
    ~ControlOnAWindow()
    {
        if (parent.IsCreated())
            platform::DestroyWindow(parent);
    }
    const platform::Image& Paint()
    {
        // Marks the whole control for painting; UpdateWindow then paints at once, without the
        // message loop. The result refers to the window's own buffer and is no copy, so check its
        // pixels before painting again.
        platform::InvalidateRect(*control, nullptr, true);
        platform::UpdateWindow(*control);
        const platform::Image* buffer = platform::GetWindowBuffer(*control);
        EXPECT_NE(buffer, nullptr);
        return *buffer;
    }
};

void Pump()
{
    // Runs until no message is left, so those posted while handling others are dealt with too.
    while (platform::PumpOneMessage()) {
    }
}

platform::Color Pixel(const platform::Image& image, int x, int y) { return image.GetColor(x, y); }

// Counts the deletions of a control that owns itself.
int g_deleted = 0;
class CountedCtrl : public CustomCtrl {
public:
    CountedCtrl() : CustomCtrl("TESTCOUNTEDCTRL") {}
    // Counts a deletion by the control itself and one by a unique_ptr alike, so a leaked control
    // leaves the count too low.
    ~CountedCtrl() override { ++g_deleted; }

protected:
    void Paint(platform::DeviceContext&, const platform::Rect&) override {}
};

} // namespace

TEST(CustomControls, TheStartUpRegistersEachClassAndItsWindowsPaintTheirFace)
{
    RegisterCustomControlClasses();
    // The lower-case name must find a class too, so the lookup ignores case.
    for (const char* name : {"FPMAPLAYERCTL", "FPANGLECTRL", "PercentageLevelCtrl", "fpanglectrl"})
        EXPECT_TRUE(platform::IsWindowClassRegistered(name)) << name;
    EXPECT_FALSE(platform::IsWindowClassRegistered("FPCOLORPICKER"));
    // The first registration stays.
    EXPECT_FALSE(AngleCtrl::RegisterWindowClass());
    {
        ControlOnAWindow layers("FPMAPLAYERCTL", 0, {0, 0, 120, 90});
        ASSERT_NE(dynamic_cast<MapLayerCtrl*>(layers.control), nullptr);
        const platform::Image& face = layers.Paint();
        // With no layers given, the middle of the 120 x 90 control is plain window background.
        EXPECT_EQ(Pixel(face, 60, 45), platform::GetSysColor(platform::COLOR_WINDOW));
        EXPECT_EQ(MapLayerCtrl::GetRowFont().faceName, "Arial");
        // A negative font height asks for a character height of 10, not a line cell of 10.
        EXPECT_EQ(MapLayerCtrl::GetRowFont().height, -10);
        EXPECT_NE(Pixel(MapLayerCtrl::GetPattern(), 0, 0), Pixel(MapLayerCtrl::GetPattern(), 1, 0));
        EXPECT_NE(Pixel(MapLayerCtrl::GetCollapsedBox(), 4, 2), Pixel(MapLayerCtrl::GetExpandedBox(), 4, 2));
    }
    {
        // Declared before the control, because SetBandTable is given its address and the table has
        // to outlive the control's use of it.
        const RatingBandTable bands({0, 20, "Low"}, {21, 40, "Fair"}, {41, 60, "Good"}, {61, 80, "High"},
                                    {81, 100, "Tops"});
        ControlOnAWindow rating("PercentageLevelCtrl", PercentageLevelCtrl::kReadOnly, {0, 0, 100, 16});
        auto* level = dynamic_cast<PercentageLevelCtrl*>(rating.control);
        ASSERT_NE(level, nullptr);
        const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
        // No band table: nothing but the background.
        const platform::Image& empty = rating.Paint();
        // (80, 8) lies where the value box appears later, so without a table even the box is left
        // out.
        EXPECT_EQ(Pixel(empty, 80, 8), face);
        level->SetBandTable(&bands);
        level->SetValue(CPodFloat(0.9));
        const platform::Image& shown = rating.Paint();
        // Counting pixels that are not the box's grey, instead of comparing letter shapes, keeps
        // the check independent of how the font is drawn.
        int inked = 0;
        for (int x = 71; x < 99; ++x)
            for (int y = 1; y < 15; ++y)
                inked += Pixel(shown, x, y) != RGB(192, 192, 192);
        EXPECT_GT(inked, 0); // " 90%" in the read-only grey value box
        EXPECT_EQ(Pixel(shown, 67, 8), face); // the gap between the boxes
        EXPECT_EQ(Pixel(shown, 2, 14), RGB(192, 192, 192));
    }
}

TEST(CustomControls, AControlOwnsItselfOnceCreatedAndGoesWithItsWindow)
{
    platform::RegisterWindowClass("TESTCOUNTEDCTRL", [] { return std::make_unique<CountedCtrl>(); });
    platform::ResourceModule module;
    platform::DialogTemplate t;
    t.id = 4711;
    t.style = st::WS_POPUP;
    t.box = {0, 0, 100, 60};
    t.items.push_back({"TESTCOUNTEDCTRL", "", 1681, st::WS_VISIBLE, 0, {5, 5, 40, 30}});
    t.items.push_back({"FPANGLECTRL", "", 1682, st::WS_VISIBLE, 0, {45, 5, 80, 30}});
    module.dialogs[4711] = t;
    // Registered by address, so the module must stay alive until it is unregistered at the end.
    platform::RegisterResourceModule(&module);
    AngleCtrl::RegisterWindowClass();
    // The counter is global and would otherwise keep deletions from earlier controls.
    g_deleted = 0;
    {
        platform::Dialog dialog;
        ASSERT_TRUE(dialog.CreateFromTemplate(4711, nullptr));
        ASSERT_EQ(dialog.Children().size(), 2u);
        // The children keep the template's order, so index 1 is the FPANGLECTRL item.
        EXPECT_NE(dynamic_cast<AngleCtrl*>(dialog.Children()[1]), nullptr);
        EXPECT_EQ(g_deleted, 0);
        platform::DestroyWindow(dialog);
        // Destroying the window deletes the child while the dialog object still lives. Leaving the
        // scope must not delete it again, so the count is checked once more afterwards.
        EXPECT_EQ(g_deleted, 1); // deleted by itself, once, before the dialog goes
    }
    EXPECT_EQ(g_deleted, 1);
    // one that was never created stays with whoever made it
    {
        std::unique_ptr<platform::DialogItemWindow> idle = platform::MakeClassWindow("TESTCOUNTEDCTRL");
        // With no window created, the unique_ptr remains the owner, and its end brings the count
        // to 2.
        EXPECT_FALSE(idle->DeletesItself());
    }
    EXPECT_EQ(g_deleted, 2);
    platform::UnregisterResourceModule(&module);
}

TEST(AngleControl, DrawsItsCircleAboutTheCentreAndThePointerOfItsAngle)
{
    AngleCtrl::RegisterWindowClass();
    ControlOnAWindow dial("FPANGLECTRL", 0, {10, 10, 35, 29}); // 25 x 19
    auto* angle = dynamic_cast<AngleCtrl*>(dial.control);
    ASSERT_NE(angle, nullptr);
    EXPECT_FALSE(angle->HasAngle());
    // The centre is 25 / 2 = 12 and 19 / 2 = 9. The circle's box ends before 12 + 7 = 19, so
    // column 18 is black and 19 white.
    const platform::Image& none = dial.Paint();
    // radius 7 about (12, 9): the circle spans columns 5 to 18 and rows 2 to 15
    for (auto [x, y] : {std::pair{5, 9}, std::pair{18, 9}, std::pair{12, 2}, std::pair{12, 15}})
        EXPECT_EQ(Pixel(none, x, y), kBlack) << x << ", " << y;
    // (12, 5) lies inside the circle and is white: an outline is drawn, not a filled disc.
    for (auto [x, y] : {std::pair{4, 9}, std::pair{19, 9}, std::pair{12, 1}, std::pair{12, 16}, std::pair{12, 5}})
        EXPECT_EQ(Pixel(none, x, y), kWhite) << x << ", " << y;
    EXPECT_EQ(Pixel(none, 12, 9), kBlack); // without an angle, the centre alone

    struct Case {
        double angle;
        std::pair<int, int> on, off;
    };
    // Angles grow anticlockwise from straight up, so a point r from the centre lies at (12 - r sin
    // a, 9 - r cos a): pi / 2 with r = 4 gives (8, 9).
    const Case cases[] = {
        {0.0, {12, 4}, {8, 9}},          // straight up
        {M_PI / 2, {8, 9}, {12, 4}},     // to the left
        {-M_PI / 2, {16, 9}, {8, 9}},    // to the right
        {-M_PI, {12, 13}, {12, 5}},      // straight down
    };
    // One control serves all cases, so the old pointer must be wiped: (12, 4) is black at angle 0
    // and has to be white again at pi / 2.
    for (const Case& c : cases) {
        angle->SetAngle(c.angle);
        const platform::Image& face = dial.Paint();
        EXPECT_EQ(Pixel(face, c.on.first, c.on.second), kBlack) << c.angle;
        EXPECT_EQ(Pixel(face, c.off.first, c.off.second), kWhite) << c.angle;
    }
}

TEST(AngleControl, TheEditorFollowsTheMouseWhileItHoldsTheCaptureAndTellsTheDialog)
{
    AngleCtrl::RegisterWindowClass();
    ControlOnAWindow dial("FPANGLECTRL", 0, {20, 20, 61, 61}, {100, 100, 400, 300});
    auto* angle = dynamic_cast<AngleCtrl*>(dial.control);
    ASSERT_NE(angle, nullptr);
    const platform::Rect screen = platform::GetWindowRect(*angle); // (120, 120)-(161, 161)
    // (120 + 161) / 2 = 140 both ways, which is pixel 20 of the 41 x 41 control.
    const platform::Point centre{(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};

    // a press and a release without a move: nothing changes, nothing is sent
    platform::InjectMouseButton(platform::MouseButton::Left, true, centre);
    Pump();
    ASSERT_NE(platform::GetCapture(), nullptr);
    auto* editor = dynamic_cast<AngleEditWnd*>(platform::GetCapture());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(&editor->GetControl(), angle);
    // 8 pixels more on each side: (112, 112)-(169, 169).
    EXPECT_EQ(platform::GetWindowRect(*editor), screen.Inflate(8, 8));
    // The release ends the editor, so the editor pointer is not used beyond this point.
    platform::InjectMouseButton(platform::MouseButton::Left, false, centre);
    Pump();
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_FALSE(angle->HasAngle());
    EXPECT_TRUE(dial.parent.commands.empty());

    // the four directions, measured from straight up and anticlockwise
    platform::InjectMouseButton(platform::MouseButton::Left, true, centre);
    Pump();
    struct Case {
        platform::Point offset;
        double angle;
    };
    // Screen y grows downwards, so {0, -30} is straight up; straight down is reported as -pi, not
    // pi. At 30 from the centre the mouse is already outside the editor, which reaches 28, and the
    // move arrives only through the capture.
    const Case cases[] = {{{0, -30}, 0.0}, {{-30, 0}, M_PI / 2}, {{30, 0}, -M_PI / 2}, {{0, 30}, -M_PI}};
    for (const Case& c : cases) {
        // Cleared for each case, so a size of 1 means exactly one message per move.
        dial.parent.commands.clear();
        platform::InjectMouseMove({centre.x + c.offset.x, centre.y + c.offset.y});
        Pump();
        EXPECT_NEAR(angle->GetAngle(), c.angle, 1e-9) << c.offset.x << ", " << c.offset.y;
        ASSERT_EQ(dial.parent.commands.size(), 1u);
        // The high word is the notification code 1, the low word the control's id. With the handle
        // below, the message names the control as its sender, not the editor.
        EXPECT_EQ(dial.parent.commands[0].first, (1u << 16) | 1681u);
        EXPECT_EQ(dial.parent.commands[0].second, static_cast<platform::LParam>(angle->Handle()));
    }
    // the mouse on the centre itself changes nothing
    dial.parent.commands.clear();
    // At the centre there is no direction to measure, so the last angle stays.
    platform::InjectMouseMove(centre);
    Pump();
    EXPECT_TRUE(dial.parent.commands.empty());
    EXPECT_NEAR(angle->GetAngle(), -M_PI, 1e-9);

    // the release ends the editor; the control shows the new angle
    platform::InjectMouseButton(platform::MouseButton::Left, false, centre);
    Pump();
    EXPECT_EQ(platform::GetCapture(), nullptr);
    for (platform::Window* w : platform::GetTopLevelWindows())
        EXPECT_EQ(dynamic_cast<AngleEditWnd*>(w), nullptr);
    // Read without Paint(), so the control must have repainted by itself. (20, 25) is 5 pixels
    // below the centre (20, 20).
    const platform::Image* face = platform::GetWindowBuffer(*angle);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetColor(20, 25), kBlack); // the pointer points down

    // another window taking the capture ends it too
    platform::InjectMouseButton(platform::MouseButton::Left, true, centre);
    Pump();
    ASSERT_NE(dynamic_cast<AngleEditWnd*>(platform::GetCapture()), nullptr);
    // Losing the capture must close the editor just as a release does, or it would stay open
    // without mouse input.
    platform::SetCapture(dial.parent);
    Pump();
    for (platform::Window* w : platform::GetTopLevelWindows())
        EXPECT_EQ(dynamic_cast<AngleEditWnd*>(w), nullptr);
    // Gives up the parent's capture and lets the button go, so no held state reaches a later test.
    platform::ReleaseCapture();
    platform::InjectMouseButton(platform::MouseButton::Left, false, centre);
    Pump();
}
