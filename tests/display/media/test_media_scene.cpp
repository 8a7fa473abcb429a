// One headless scene through the media classes, written to
// test-output/media-scene.png for a look: a ground pattern drawn in a 16-bit
// section, masked sprites and a tinted silhouette, an alpha needle turned a
// quarter and composed over the ground through a 24-bit section, and an angle
// dial painted through an off-screen context.
#include "display/media/AlphaImage.h"
#include "display/media/CustomCtrl.h"
#include "display/media/DIB.h"
#include "display/media/MaskedImage.h"
#include "display/media/OffscreenDC.h"

#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using platform::Color;
using platform::DeviceContext;
using platform::Image;
using platform::RGB;

namespace {

constexpr Color kSceneMagenta = RGB(255, 0, 255);
constexpr Color kHull = RGB(70, 80, 40);
constexpr Color kTurret = RGB(110, 120, 60);
constexpr Color kGroundA = RGB(100, 140, 60);
constexpr Color kGroundB = RGB(120, 160, 80);
constexpr Color kTint = RGB(220, 40, 30);
constexpr std::uint32_t kRed = 0xFFC81E1Eu; // the needle, opaque
constexpr std::uint32_t kRedEdge = 0x80C81E1Eu;

// A 36 x 33 tank seen from above on magenta.
void DrawSprite(Image& image)
{
    image = Image(36, 33, kSceneMagenta);
    DeviceContext dc(image);
    dc.FillRect({4, 14, 32, 28}, kHull);
    dc.SelectPen({platform::PenStyle::Solid, 0, kTurret});
    dc.SelectBrush({platform::BrushStyle::Solid, kTurret});
    dc.Ellipse({11, 7, 25, 21});
    dc.FillRect({17, 1, 19, 10}, kTurret); // the gun
}

// 48 x 48: an arrow pointing up, soft at its sides.
AlphaImage Needle()
{
    AlphaImage needle;
    needle.Create(48, 48);
    for (std::int32_t y = 10; y < 42; ++y) {
        needle.SetPixel(21, y, kRedEdge);
        for (std::int32_t x = 22; x < 26; ++x)
            needle.SetPixel(x, y, kRed);
        needle.SetPixel(26, y, kRedEdge);
    }
    for (std::int32_t y = 2; y < 10; ++y)
        for (std::int32_t x = 24 - (y - 1); x < 24 + (y - 1); ++x)
            needle.SetPixel(x, y, kRed);
    return needle;
}

Color Quantised(Color c) { return platform::PixelToColor(platform::Expand555(platform::Pack555(platform::ColorToPixel(c)))); }

} // namespace

TEST(MediaScene, SpritesNeedleAndDialOverTheGround)
{
    platform::ResourceModule module;
    module.bitmaps[4950] = {36, 33, 24, DrawSprite};
    platform::RegisterResourceModule(&module);

    Image scene(240, 160);
    DeviceContext dc(scene);

    // the ground, in the 5-5-5 pixels of the map's sections
    DIBSection ground;
    ASSERT_TRUE(ground.Create(240, 160, 16));
    {
        DeviceContext gdc(ground.GetBitmap());
        for (std::int32_t y = 0; y < 160; y += 8)
            for (std::int32_t x = 0; x < 240; x += 8)
                gdc.FillRect({x, y, x + 8, y + 8}, ((x + y) / 8) % 2 ? kGroundB : kGroundA);
        EXPECT_TRUE(dc.BitBlt(0, 0, 240, 160, gdc, 0, 0, platform::RasterOp::Copy));
    }
    const Image before = scene;

    // three sprites and one silhouette
    MaskedImage tank(4950u, kSceneMagenta);
    MaskedImageDC& sprites = tank.AcquireDC();
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(sprites.DrawMasked({0, 0, 36, 33}, &dc, 10 + 44 * i, 12));
    sprites.PrepareTarget(&dc);
    sprites.MaskOut({0, 0, 36, 33}, &dc, 10, 100);
    sprites.SetTargetColours(&dc, kTint, RGB(0, 0, 0));
    EXPECT_TRUE(sprites.MaskPaint({0, 0, 36, 33}, &dc, 10, 100));
    tank.ReleaseDC();

    // the needle turned a quarter anticlockwise, over the ground as the screen shows it
    AlphaImage needle = Needle();
    needle.Rotate(static_cast<float>(M_PI / 2));
    DIBSection under;
    ASSERT_TRUE(under.Create(48, 48, 24));
    {
        DeviceContext udc(under.GetBitmap());
        udc.BitBlt(0, 0, 48, 48, dc, 100, 96, platform::RasterOp::Copy);
        needle.DrawOver(under);
        dc.BitBlt(100, 96, 48, 48, udc, 0, 0, platform::RasterOp::Copy);
    }

    // the dial, pointing right, painted off-screen in the scene's coordinates
    const platform::Rect panel{180, 96, 228, 144};
    {
        OffscreenDC offscreen(dc, panel);
        offscreen.FillRect(panel, platform::GetSysColor(platform::COLOR_3DFACE));
        AngleCtrl::DrawDial(offscreen, panel, true, -M_PI / 2);
    }

    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(platform::WritePngFile(scene, "test-output/media-scene.png"));

    // the ground shows its colours widened from five bits
    EXPECT_EQ(scene.GetColor(236, 4), Quantised(kGroundB));
    EXPECT_EQ(scene.GetColor(236, 12), Quantised(kGroundA));
    EXPECT_NE(Quantised(kGroundA), kGroundA);
    // each sprite: hull, turret and gun, with the ground in its corners
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t x0 = 10 + 44 * i, y0 = 12;
        EXPECT_EQ(scene.GetColor(x0 + 6, y0 + 25), kHull) << i;
        EXPECT_EQ(scene.GetColor(x0 + 18, y0 + 14), kTurret) << i;
        EXPECT_EQ(scene.GetColor(x0 + 17, y0 + 2), kTurret) << i;
        EXPECT_EQ(scene.GetColor(x0 + 1, y0 + 1), before.GetColor(x0 + 1, y0 + 1)) << i;
        EXPECT_EQ(scene.GetColor(x0 + 34, y0 + 31), before.GetColor(x0 + 34, y0 + 31)) << i;
    }
    // the silhouette in the tint
    EXPECT_EQ(scene.GetColor(16, 125), kTint);
    EXPECT_EQ(scene.GetColor(28, 114), kTint);
    EXPECT_EQ(scene.GetColor(11, 101), before.GetColor(11, 101));
    // the needle now lies along rows 23 to 26 of its frame, its point at the left
    EXPECT_EQ(scene.GetColor(100 + 20, 96 + 24), RGB(0xC8, 0x1E, 0x1E));
    EXPECT_EQ(scene.GetColor(100 + 4, 96 + 24), RGB(0xC8, 0x1E, 0x1E));
    const std::uint32_t below = 0xFF000000u | before.GetPixelWord(100 + 20, 96 + 22);
    EXPECT_EQ(scene.GetPixelWord(100 + 20, 96 + 22), StraightOver(below, kRedEdge) & 0x00FFFFFFu);
    EXPECT_EQ(scene.GetColor(100 + 20, 96 + 10), before.GetColor(100 + 20, 96 + 10));
    EXPECT_EQ(scene.GetColor(100 + 46, 96 + 24), before.GetColor(100 + 46, 96 + 24));
    // the dial: radius 22 about (204, 120), its pointer to the right
    EXPECT_EQ(scene.GetColor(182, 120), RGB(0, 0, 0));
    EXPECT_EQ(scene.GetColor(214, 120), RGB(0, 0, 0));
    EXPECT_EQ(scene.GetColor(204, 110), RGB(255, 255, 255));
    EXPECT_EQ(scene.GetColor(181, 97), platform::GetSysColor(platform::COLOR_3DFACE));
    EXPECT_EQ(scene.GetColor(179, 97), before.GetColor(179, 97));

    platform::UnregisterResourceModule(&module);
}
