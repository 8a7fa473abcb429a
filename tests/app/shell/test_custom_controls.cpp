/*
 * Creates custom controls by their registered class names, paints them into window buffers and
 * checks chosen pixels. RegisterCustomControlClasses has to run first, because ControlOnAWindow
 * asks MakeClassWindow for a control by name. The test then goes through the dial, the layer list
 * and the percentage display in separate blocks, so each control and its parent are gone before
 * the next pair is made. In each block a dynamic_cast confirms which C++ class the name produced.
 */
#include "app/shell/GameApplication.h"
#include "display/map/CustomCtrl.h"
#include "frontend/PercentageLevelCtrl.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/image.h"
#include "scenario/model/RatingBandTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

namespace st = platform::styles;

struct ControlOnAWindow {
    platform::Window parent{"TestParent"};
    std::unique_ptr<platform::DialogItemWindow> control;

    // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot stand
    // in a constructor. The style argument is added to the child's own styles, so a test passes
    // just the control's special bits.
    ControlOnAWindow(const std::string& className, std::uint32_t style, platform::Rect box)
    {
        EXPECT_TRUE(platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 300, 200},
                                             nullptr, 0));
        control = platform::MakeClassWindow(className);
        EXPECT_TRUE(platform::CreateWindowEx(*control, 0, "", st::WS_CHILD | st::WS_VISIBLE | style, box, &parent,
                                             1681));
    }
    ~ControlOnAWindow()
    {
        // The child goes before its parent. Both are checked with IsCreated, since a failed
        // creation in the constructor does not stop the test.
        if (control && control->IsCreated())
            platform::DestroyWindow(*control);
        if (parent.IsCreated())
            platform::DestroyWindow(parent);
    }
    // Forces a full repaint and returns the control's own buffer by reference, so read the pixels
    // of one call before calling again.
    const platform::Image& Paint()
    {
        platform::InvalidateRect(*control, nullptr, true);
        platform::UpdateWindow(*control);
        const platform::Image* buffer = platform::GetWindowBuffer(*control);
        EXPECT_NE(buffer, nullptr);
        return *buffer;
    }
};

platform::Color Pixel(const platform::Image& image, int x, int y) { return image.GetColor(x, y); }

TEST(CustomControls, TheStartUpRegistersEachClassAndItsWindowsPaintTheirFace)
{
    RegisterCustomControlClasses();
    // The lower-case "fpanglectrl" is found as well, so the lookup ignores case.
    for (const char* name : {"FPMAPLAYERCTL", "FPANGLECTRL", "PercentageLevelCtrl", "fpanglectrl"})
        EXPECT_TRUE(platform::IsWindowClassRegistered(name)) << name;
    EXPECT_FALSE(platform::IsWindowClassRegistered("FPCOLORPICKER"));
    // The first registration stays.
    EXPECT_FALSE(AngleCtrl::RegisterWindowClass());

    {
        // The box is given by its edges: 51 - 10 = 41 pixels each way, which puts the centre at
        // (20, 20) and the probes at (20, 10) and (10, 20) halfway up and halfway left.
        ControlOnAWindow dial("FPANGLECTRL", 0, {10, 10, 51, 51});
        auto* angle = dynamic_cast<AngleCtrl*>(dial.control.get());
        ASSERT_NE(angle, nullptr);
        EXPECT_FALSE(angle->HasAngle());
        const platform::Image& before = dial.Paint();
        const platform::Color window = platform::GetSysColor(platform::COLOR_WINDOW);
        EXPECT_EQ(Pixel(before, 20, 10), window); // between the centre and the top: no pointer yet
        EXPECT_EQ(Pixel(before, 20, 1), platform::RGB(0, 0, 0)); // the circle's top
        EXPECT_EQ(Pixel(before, 0, 0), platform::GetSysColor(platform::COLOR_3DFACE));
        angle->SetAngle(0.0); // straight up
        const platform::Image& up = dial.Paint();
        EXPECT_EQ(Pixel(up, 20, 10), platform::RGB(0, 0, 0));
        EXPECT_EQ(Pixel(up, 10, 20), window);
        angle->SetAngle(M_PI / 2); // anticlockwise: to the left
        const platform::Image& left = dial.Paint();
        EXPECT_EQ(Pixel(left, 10, 20), platform::RGB(0, 0, 0));
        EXPECT_EQ(Pixel(left, 20, 10), window);
    }
    {
        ControlOnAWindow layers("FPMAPLAYERCTL", 0, {0, 0, 120, 90});
        ASSERT_NE(dynamic_cast<MapLayerCtrl*>(layers.control.get()), nullptr);
        const platform::Image& face = layers.Paint();
        EXPECT_EQ(Pixel(face, 60, 45), platform::GetSysColor(platform::COLOR_WINDOW));
        EXPECT_EQ(MapLayerCtrl::GetRowFont().faceName, "Arial");
        EXPECT_EQ(MapLayerCtrl::GetRowFont().height, -10);
        EXPECT_NE(Pixel(MapLayerCtrl::GetPattern(), 0, 0), Pixel(MapLayerCtrl::GetPattern(), 1, 0));
        EXPECT_NE(Pixel(MapLayerCtrl::GetCollapsedBox(), 4, 2), Pixel(MapLayerCtrl::GetExpandedBox(), 4, 2));
    }
    {
        // Declared before the control, which is given its address, so the table is destroyed after
        // it.
        const RatingBandTable bands({0, 20, "Low"}, {21, 40, "Fair"}, {41, 60, "Good"}, {61, 80, "High"},
                                    {81, 100, "Tops"});
        ControlOnAWindow rating("PercentageLevelCtrl", PercentageLevelCtrl::kReadOnly, {0, 0, 100, 16});
        auto* level = dynamic_cast<PercentageLevelCtrl*>(rating.control.get());
        ASSERT_NE(level, nullptr);
        const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
        // No band table: nothing but the background.
        const platform::Image& empty = rating.Paint();
        EXPECT_EQ(Pixel(empty, 80, 8), face);
        level->SetBandTable(&bands);
        // 0.9 is shown as 90%, which lies in the band 81 to 100.
        level->SetValue(CPodFloat(0.9));
        const platform::Image& shown = rating.Paint();
        // Counts whatever differs from the box's grey, so the check does not depend on the exact
        // shape of the digits.
        int inked = 0;
        for (int x = 71; x < 99; ++x)
            for (int y = 1; y < 15; ++y)
                inked += Pixel(shown, x, y) != platform::RGB(192, 192, 192);
        EXPECT_GT(inked, 0); // " 90%" in the read-only grey value box
        EXPECT_EQ(Pixel(shown, 67, 8), face); // the gap between the boxes
        EXPECT_EQ(Pixel(shown, 2, 14), platform::RGB(192, 192, 192));
    }
}

} // namespace
