// The battle's effects as the map draws them: a unit fires at an enemy, whose
// position is also shelled, and the redraws between sub-steps show the red
// tracer running from the firer's symbol and the built explosion sprites
// around the target. Three frames are written to test-output for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../../scenario/model/VictoryTestSupport.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/animation/win32/Win32GameAnimSequenceFactory.h"
#include "foundation/base/Win32Services.h"
#include "platform/crt_random.h"
#include "platform/dc.h"
#include "platform/image.h"

using platform::Color;
using platform::RGB;

namespace {

constexpr Color kEffectsGround = RGB(92, 120, 70);

class DrawnEffects : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        // at zoom 4 the allied battalion stands at pixel (60, 140), the enemy at (160, 60)
        hq->SetLocation(victorytest::P(960, 2240));
        enemy->SetLocation(victorytest::P(2560, 960));
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        InstallWin32GameAnimSequenceFactory();
        FPAnimation::SetInstance(std::make_unique<Win32DefaultAnimation>());
        GameAnimManager::DestroyInstance();
        GameAnimObjectBuilder(allies).BuildForSide();
        options.SetScaleStep(4);
    }
    void TearDown() override
    {
        GameAnimManager::DestroyInstance();
        FPAnimation::SetInstance(nullptr);
        Win32ScenarioDocument::SetProgramFolder("");
    }
    platform::Image Draw()
    {
        platform::Image image(220, 200, kEffectsGround);
        platform::DeviceContext dc(image);
        Win32GameAnimRefreshContext context(dc, 0, 0, options);
        GameAnimManager::GetInstance().Refresh(context);
        return image;
    }
    static void SubStep() { GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr); }
    static void Keep(const platform::Image& image, const std::string& name)
    {
        EXPECT_TRUE(platform::WritePngFile(image, std::string(HALBERD_PROGRAM_DIR) + "/../tests/" + name));
    }
    ZRMapViewOptions options;
};

TEST_F(DrawnEffects, AFiringUnitsTracerAndTheShellsAroundItsTargetShowOnTheMap)
{
    ASSERT_GT(GameAnimExplosion::GetFrameCount(6, 2), 2) << "the built medium explosion sprites";
    platform::SeedRand(7);
    FPAnimation& animation = *FPAnimation::GetInstance();
    animation.AddFiring(hq, enemy->GetLocation(), 2, 3, false);
    animation.AddBombardment(enemy->GetLocation(), 2, 6);

    // t = 0.2 after three steps: the tracer covers 0.2 to 0.6 of the way
    for (int i = 0; i < 3; ++i)
        SubStep();
    const platform::Image first = Draw();
    Keep(first, "battle-effects-1.png");
    const Color red = RGB(255, 0, 0);
    auto onTracer = [](double f) { return platform::Point{int(60 + 100 * f), int(140 - 80 * f)}; };
    for (double f : {0.25, 0.4, 0.55}) {
        const platform::Point p = onTracer(f);
        EXPECT_EQ(first.GetColor(p.x, p.y), red) << f;
    }
    for (double f : {0.1, 0.7}) {
        const platform::Point p = onTracer(f);
        EXPECT_NE(first.GetColor(p.x, p.y), red) << "outside the segment at " << f;
    }
    // shells burst within 100 map units (6 pixels) of the target
    int burst = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 140; x < 180; ++x)
            burst += first.GetColor(x, y) != kEffectsGround;
    EXPECT_GT(burst, 20);

    for (int i = 0; i < 3; ++i)
        SubStep();
    const platform::Image second = Draw();
    Keep(second, "battle-effects-2.png");
    EXPECT_EQ(second.GetColor(onTracer(0.9).x, onTracer(0.9).y), red) << "running into the target";
    EXPECT_NE(second.GetColor(onTracer(0.3).x, onTracer(0.3).y), red);

    for (int i = 0; i < 30; ++i)
        SubStep();
    const platform::Image after = Draw();
    Keep(after, "battle-effects-3.png");
    int left = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            left += after.GetColor(x, y) == red;
    EXPECT_EQ(left, 0) << "the tracer has ended";
    for (int y = 30; y < 90; ++y)
        for (int x = 130; x < 190; ++x)
            if (std::abs(x - 160) > 18 || std::abs(y - 60) > 16) // the enemy's symbol aside
                ASSERT_EQ(after.GetColor(x, y), kEffectsGround) << "the explosions are over at " << x << "," << y;
}

} // namespace
