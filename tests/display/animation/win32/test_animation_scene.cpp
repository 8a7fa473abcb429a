// One headless scene of what the battle map draws, written to
// test-output/animation-scene.png for a look: every route pair, curves, discs,
// circles and frames, all nine rows of the task sheet, the crossing and supply
// entry point icons, and three explosion frames of the built sprites blended
// over the ground. One pixel of each is checked at a known place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/GameAnimSequenceFactory.h"
#include "display/animation/win32/Win32GameAnimAlphaSequence.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/animation/win32/Win32GameAnimSequenceFactory.h"
#include "display/icons/IconResources.h"
#include "display/icons/SupplyEntryPointIcons.h"
#include "display/icons/Win32CrossingPointIcons.h"
#include "display/icons/Win32TaskIcons.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"

using platform::Color;
using platform::RGB;

namespace {

using MP = ZRPoint<int32_t>;
using Leg = GameAnimRefreshContext::RouteLeg;

constexpr Color kSceneGround = RGB(92, 120, 70);
constexpr Color kRiver = RGB(70, 110, 170);

MP At(int32_t x, int32_t y) { return MP(x * 64, y * 64); }

// Flags that choose each of the nine rows.
constexpr int32_t kRowFlags[9] = {0, 8, 1, 9, 2, 10, 3, 11, 4};

} // namespace

TEST(AnimationScene, RoutesIconsAndExplosionsOverTheGround)
{
    RegisterIconResources();
    platform::Image scene(720, 420, kSceneGround);
    platform::DeviceContext dc(scene);
    dc.FillRect({0, 300, 720, 330}, kRiver);
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    Win32GameAnimRefreshContext context(dc, 0, 0, options);

    // Every route pair, each leg bent at a smooth middle point.
    using Op = void (Win32GameAnimRefreshContext::*)(const Leg&);
    const Op routes[] = {&Win32GameAnimRefreshContext::DrawRouteWhite,       &Win32GameAnimRefreshContext::DrawRouteYellow,
                         &Win32GameAnimRefreshContext::DrawRouteGreyOnBlue,  &Win32GameAnimRefreshContext::DrawRouteOliveOnBlue,
                         &Win32GameAnimRefreshContext::DrawRouteGrey,        &Win32GameAnimRefreshContext::DrawRouteOlive,
                         &Win32GameAnimRefreshContext::DrawRouteGreen};
    const Color cores[] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(182, 182, 182), RGB(166, 166, 0),
                           RGB(182, 182, 182), RGB(166, 166, 0), RGB(0, 255, 0)};
    for (int i = 0; i < 7; ++i) {
        const int32_t y = 20 + 18 * i;
        (context.*routes[i])(Leg{At(20, y), At(110, y), At(200, y + 10)});
    }
    // A closed smooth curve and a sharp one, discs and circles, frames.
    context.DrawCurve({{At(40, 170).GetX(), At(40, 170).GetY(), false},
                       {At(90, 150).GetX(), At(90, 150).GetY(), true},
                       {At(140, 200).GetX(), At(140, 200).GetY(), true},
                       {At(190, 170).GetX(), At(190, 170).GetY(), false}},
                      ZRColor(0x2020E0u), 2);
    context.DrawCurve({{At(40, 220).GetX(), At(40, 220).GetY(), false},
                       {At(110, 200).GetX(), At(110, 200).GetY(), false},
                       {At(190, 230).GetX(), At(190, 230).GetY(), false}},
                      ZRColor(0xFFFFFFu), 1);
    for (int i = 0; i < 4; ++i)
        context.DrawDisc(At(40 + 40 * i, 260), ZRColor(0x3030D0u + 0x2000u * i), ZRColor(0x000000u), 6,
                         static_cast<int16_t>(i));
    context.DrawCircle(At(110, 360), 2560, ZRColor(0x00FFFFu), 2);
    context.DrawSelectionCorners(ZRRect<int32_t>(At(30, 340), At(80, 390)));
    context.DrawIconFrame(At(150, 350));
    context.DrawLine(At(20, 400), At(200, 400), ZRColor(0x0000FFu), 3);

    // All nine rows of the task sheet, with the frame of bit 16 on the last column.
    for (int row = 0; row < 9; ++row)
        for (int type = 0; type < 28; ++type)
            Win32TaskIcons::GetInstance().DrawTaskIcon(dc, {240 + 17 * type, 12 + 22 * row}, type,
                                                       kRowFlags[row] | (type == 27 ? 16 : 0));
    // The crossing points, plain and red, unselected and selected; the supply entry points.
    for (int selected = 0; selected < 2; ++selected) {
        for (int kind = 0; kind < 6; ++kind)
            Win32CrossingPointIcons::GetInstance().DrawCrossingPoint(dc, {240 + 20 * kind, 230 + 22 * selected},
                                                                     kind, false, selected != 0);
        for (int kind = 1; kind < 6; ++kind)
            Win32CrossingPointIcons::GetInstance().DrawCrossingPoint(dc, {370 + 20 * kind, 230 + 22 * selected},
                                                                     kind, true, selected != 0);
    }
    SupplyEntryPointIcons::GetInstance().DrawSupplyEntryPoint(dc, {520, 230}, false);
    SupplyEntryPointIcons::GetInstance().DrawSupplyEntryPoint(dc, {540, 230}, true);

    // Three explosion frames of the built sprites, one over the river.
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    Win32GameAnimSequenceFactory factory;
    struct Blast {
        int kind, frame;
        MP at;
    };
    const Blast blasts[] = {{kExplosionLarge, 5, At(300, 310)}, {kExplosionMedium, 3, At(400, 330)},
                            {kExplosionPattern5, 3, At(500, 330)}};
    platform::Image before = scene;
    for (const Blast& b : blasts) {
        GameAnimSequenceRef sequence(factory.CreateExplosion(b.kind, 0));
        ASSERT_GT(sequence->GetFrameCount(), b.frame) << "the built sprites of kind " << b.kind;
        sequence->Draw(b.frame, b.at, context);
    }
    Win32ScenarioDocument::SetProgramFolder("");

    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(platform::WritePngFile(scene, "test-output/animation-scene.png"));

    // One pixel of each part. Route cores on the straight half of each leg.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(scene.GetColor(50, 20 + 18 * i), cores[i]) << "route " << i;
    EXPECT_EQ(scene.GetColor(40, 170), RGB(0xE0, 0x20, 0x20));
    EXPECT_EQ(scene.GetColor(40, 220), RGB(255, 255, 255));
    EXPECT_EQ(scene.GetColor(80, 260), RGB(0xD0, 0x50, 0x30));
    EXPECT_EQ(scene.GetColor(70, 360), RGB(255, 255, 0));
    EXPECT_EQ(scene.GetColor(30, 340), RGB(255, 255, 0));
    EXPECT_EQ(scene.GetColor(165, 350), RGB(0, 255, 255));
    platform::Image tasks, crossings, supply;
    ASSERT_TRUE(platform::LoadBitmapResource(1073, tasks));
    ASSERT_TRUE(platform::LoadBitmapResource(1076, crossings));
    ASSERT_TRUE(platform::LoadBitmapResource(2406, supply));
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(scene.GetColor(240 + 17 * 3 + 1, 12 + 22 * row + 1), tasks.GetColor(16 * 3 + 1, 17 * row + 1))
            << "row " << row;
    EXPECT_EQ(scene.GetColor(240 + 17 * 27 - 1, 12 - 1), RGB(0, 255, 0));
    EXPECT_EQ(scene.GetColor(370 + 20 + 8, 230 + 22 + 8), crossings.GetColor(85 + 17 + 8, 16 + 8));
    EXPECT_EQ(scene.GetColor(540 + 7, 230 + 3), supply.GetColor(7, 17 + 3));
    // Each blast where its frame is: the frame's pixel over the ground as its alpha weighs it.
    for (const Blast& b : blasts) {
        GameAnimSequenceRef sequence(factory.CreateExplosion(b.kind, 0));
        const auto& files = static_cast<const Win32GameAnimAlphaSequence&>(*sequence);
        AlphaImage frame;
        const std::string folder = std::string(HALBERD_PROGRAM_DIR) + "/";
        std::string colour = folder + files.GetFrameFileName(b.frame, false);
        std::string alpha = folder + files.GetFrameFileName(b.frame, true);
        std::replace(colour.begin(), colour.end(), '\\', '/');
        std::replace(alpha.begin(), alpha.end(), '\\', '/');
        ASSERT_TRUE(frame.LoadPair(colour, alpha));
        const int32_t x = b.at.GetX() / 64, y = b.at.GetY() / 64;
        const uint32_t over = StraightOver(0xFF000000u | platform::ColorToPixel(before.GetColor(x, y)),
                                           frame.GetPixel(16, 16));
        EXPECT_EQ(scene.GetColor(x, y), platform::PixelToColor(over & 0x00FFFFFFu)) << "blast " << b.kind;
        EXPECT_NE(scene.GetColor(x, y), before.GetColor(x, y)) << "blast " << b.kind;
    }
}
