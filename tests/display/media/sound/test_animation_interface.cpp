// The animation interface: the silent default and the game's animation from
// the installed factory, the volume level, and the bombardment and firing
// effects that the simulation's events add, with their sounds.
#include "SoundTestSupport.h"

#include <memory>
#include <vector>

#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/HeadlessAnimation.h"
#include "display/media/sound/Win32DirectXSound.h"
#include "foundation/base/Win32Services.h"

namespace {

// The silent animation, counting what reaches it.
class CountingAnimation : public Win32DefaultAnimation {
public:
    // Each call is kept as (class, size) in the order it arrives. AddFiring and AddBombardment
    // take the intensity before the weapon class, so the tests expect the two numbers the other
    // way round from how they passed them.
    void PlaySound(std::int32_t soundClass, std::int32_t size) override
    {
        played.push_back({soundClass, size});
    }
    void ApplyVolume() override { ++applied; }

    std::vector<std::pair<int, int>> played;
    int applied = 0;
};

// The current animation, the installed factory and the effects manager are process-wide, so they
// are reset both before and after a test. Without that, a tracer or factory left by one test would
// change the object counts or the animation type seen by the next.
class AnimationInterface : public soundtest::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        FPAnimation::SetInstance(nullptr);
        SetAnimationFactory(nullptr);
        GameAnimManager::DestroyInstance();
    }
    void TearDown() override
    {
        FPAnimation::SetInstance(nullptr);
        SetAnimationFactory(nullptr);
        GameAnimManager::DestroyInstance();
        SoundFixture::TearDown();
    }
    // The manager's objects as (layer, object).
    // The live objects: the manager deletes the killed ones at its next walk.
    static std::vector<GameAnimObject*> Objects()
    {
        // Filtering by IsDead lets a test count right after Update, while killed objects may still
        // be in the manager's list.
        std::vector<GameAnimObject*> live;
        for (GameAnimObject* object : GameAnimManager::GetInstance().GetObjects())
            if (!object->IsDead())
                live.push_back(object);
        return live;
    }
};

TEST_F(AnimationInterface, WithoutAnInstalledFactoryTheAnimationIsSilentAndHarmless)
{
    Add("Weapons/SmlArms/s.wav");
    FPAnimation* animation = FPAnimation::GetInstance();
    ASSERT_NE(dynamic_cast<Win32DefaultAnimation*>(animation), nullptr);
    // The instance is made on first use and then kept, so a second request returns the same
    // pointer.
    EXPECT_EQ(FPAnimation::GetInstance(), animation);
    animation->PlaySound(1, 0);
    animation->PauseSounds();
    animation->ResumeSounds();
    animation->StopSounds();
    animation->PlayWave("Sounds\\UI\\Message.wav");
    animation->SetVolumeLevel(2);
    // The level is stored even by the silent animation, while its volume stays 0.
    EXPECT_EQ(animation->GetVolume(), 0);
    EXPECT_EQ(animation->GetVolumeLevel(), 2);
    EXPECT_TRUE(platform::TakeSoundLog().empty());

    // The game's factory, once installed, makes the next animation.
    InstallDirectXAnimationFactory();
    // Installing a factory does not replace an animation that already exists. The current one has
    // to be dropped with SetInstance(nullptr) before GetInstance asks the new factory.
    EXPECT_EQ(FPAnimation::GetInstance(), animation);
    FPAnimation::SetInstance(nullptr);
    EXPECT_NE(dynamic_cast<Win32DirectXAnimation*>(FPAnimation::GetInstance()), nullptr);
}

TEST_F(AnimationInterface, TheVolumeLevelIsAppliedEvenWhenItDoesNotChangeAndStaysWithinItsRange)
{
    CountingAnimation animation;
    EXPECT_EQ(animation.GetVolumeLevel(), 5);
    // The cases run in order on one object, so the last number is a running total of ApplyVolume
    // calls: setting 5 twice gives 1, then 2. Levels are clamped to 0 to 5, so -1 is kept as 0 and
    // 6 as 5, and both are still applied.
    struct Case {
        int set, level, applied;
    } cases[] = {{5, 5, 1}, {5, 5, 2}, {0, 0, 3}, {-1, 0, 4}, {6, 5, 5}};
    for (const Case& c : cases) {
        animation.SetVolumeLevel(c.set);
        EXPECT_EQ(animation.GetVolumeLevel(), c.level) << c.set;
        EXPECT_EQ(animation.applied, c.applied) << c.set;
    }
}

TEST_F(AnimationInterface, AFiringAddsItsTracerAndSoundsOnlyWhenAskedTo)
{
    auto owned = std::make_unique<CountingAnimation>();
    CountingAnimation& animation = *owned;
    // Ownership passes to FPAnimation here. The reference taken before the move stays usable until
    // another SetInstance replaces the object.
    FPAnimation::SetInstance(std::move(owned));
    const ZRPoint<std::int32_t> target(1200, 3400);
    animation.AddFiring(nullptr, target, 2, 3, false);
    ASSERT_EQ(Objects().size(), 1u);
    auto* tracer = dynamic_cast<GameAnimFiring*>(Objects()[0]);
    ASSERT_NE(tracer, nullptr);
    EXPECT_EQ(tracer->GetLayer(), FPAnimation::kFiringLayer);
    EXPECT_EQ(tracer->GetTarget(), target);
    EXPECT_EQ(tracer->GetFirer(), nullptr);
    EXPECT_TRUE(animation.played.empty());
    // Intensity 1 and class 7 with sound on are recorded as {7, 1}. The earlier firing, with sound
    // off, left no record.
    animation.AddFiring(nullptr, target, 1, 7, true);
    EXPECT_EQ(Objects().size(), 2u);
    EXPECT_EQ(animation.played, (std::vector<std::pair<int, int>>{{7, 1}}));

    // Eight sub-steps, whatever the distance: then both are gone.
    for (int step = 1; step <= 8; ++step) {
        // The count is taken before the update, so at step 8 both tracers have lived through seven
        // sub-steps and the eighth ends them.
        EXPECT_EQ(Objects().size(), 2u) << step;
        GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    }
    EXPECT_TRUE(Objects().empty());
    // Other notices leave the effects alone.
    animation.AddFiring(nullptr, target, 0, 1, false);
    GameAnimManager::GetInstance().Update(9003, nullptr);
    EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(AnimationInterface, ABombardmentSetsOffOneExplosionWhoseFirstStepPlaysItsSound)
{
    auto owned = std::make_unique<CountingAnimation>();
    CountingAnimation& animation = *owned;
    FPAnimation::SetInstance(std::move(owned));
    const ZRPoint<std::int32_t> centre(5000, 5000);
    animation.AddBombardment(centre, 2, 11);
    ASSERT_EQ(Objects().size(), 1u);
    auto* bombardment = dynamic_cast<GameAnimBombardment*>(Objects()[0]);
    ASSERT_NE(bombardment, nullptr);
    EXPECT_EQ(bombardment->GetLayer(), FPAnimation::kBombardmentLayer);
    EXPECT_TRUE(animation.played.empty());

    GameAnimManager& manager = GameAnimManager::GetInstance();
    // The bombardment dies in this walk and adds its explosion, so the live count stays at 1
    // although the object is a different one. The new explosion must not be stepped in the same
    // walk, or its sound would already be recorded below.
    manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
    // The bombardment is done; its explosion waits for the next sub-step.
    ASSERT_EQ(Objects().size(), 1u);
    auto* explosion = dynamic_cast<GameAnimExplosion*>(Objects()[0]);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->GetLayer(), 0);
    EXPECT_TRUE(explosion->HasSound());
    // Intensity 2 scatters the impact by -100 to 99 on each axis, hence the limit of 100.
    EXPECT_LE(std::abs(explosion->GetPoint().GetX() - centre.GetX()), 100);
    EXPECT_LE(std::abs(explosion->GetPoint().GetY() - centre.GetY()), 100);
    EXPECT_TRUE(animation.played.empty());
    manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(animation.played, (std::vector<std::pair<int, int>>{{11, 2}}));
    EXPECT_TRUE(Objects().empty());

    // The tests' recording animation keeps what it is asked and adds nothing.
    auto recorder = std::make_unique<HeadlessAnimation>(true);
    HeadlessAnimation& headless = *recorder;
    // This replaces the counting animation, so its reference must not be used from here on.
    FPAnimation::SetInstance(std::move(recorder));
    headless.AddBombardment(centre, 0, 4);
    headless.AddFiring(nullptr, centre, 0, 1, true);
    EXPECT_TRUE(Objects().empty());
    ASSERT_EQ(headless.GetRecords().size(), 2u);
    EXPECT_EQ(headless.GetRecords()[0].kind, HeadlessAnimation::kBombardment);
    EXPECT_EQ(headless.GetRecords()[1].kind, HeadlessAnimation::kFiring);
}

TEST_F(AnimationInterface, TheEffectsTablesWithClassesAndIntensitiesOutsideThemTakenAsZero)
{
    struct Case {
        int intensity, weaponClass;
        int width;
        std::uint32_t colour;
    } cases[] = {
        {0, 1, 2, 0x17CEEE}, {2, 3, 4, 0x0000FF}, {1, 6, 3, 0x7D7D7D}, {0, 9, 2, 0x17CEEE},
        {2, 11, 4, 0x000000}, {7, 40, 2, 0x17CEEE}, {-1, -3, 2, 0x17CEEE},
    };
    // Width follows intensity (0, 1, 2 give 2, 3, 4) and colour follows weapon class. The pairs
    // {7, 40} and {-1, -3} both fall back to intensity 0 and class 0, which gives width 2.
    for (const Case& c : cases) {
        GameAnimFiring tracer(nullptr, ZRPoint<std::int32_t>(0, 0), c.intensity, c.weaponClass);
        EXPECT_EQ(tracer.GetPenWidth(), c.width) << c.weaponClass;
        EXPECT_EQ(tracer.GetColour(), c.colour) << c.weaponClass;
        EXPECT_EQ(tracer.GetProgress(), CPodFloat(-0.4));
    }
    // Impact points spread by intensity, y drawn first.
    for (int intensity : {0, 1, 2}) {
        const int spread[] = {50, 75, 100};
        GameAnimBombardment bombardment(ZRPoint<std::int32_t>(1000, 2000), intensity, 6);
        // Seeding with the same number twice lets the test draw the two offsets itself and then
        // have PickImpactPoint draw the same ones. Swapping the dy and dx lines would exchange the
        // offsets and break the match.
        platform::SeedRand(99);
        const int dy = platform::Rand() % (2 * spread[intensity]) - spread[intensity];
        const int dx = platform::Rand() % (2 * spread[intensity]) - spread[intensity];
        platform::SeedRand(99);
        EXPECT_EQ(bombardment.PickImpactPoint(), ZRPoint<std::int32_t>(1000 + dx, 2000 + dy));
        // The range is half open: for intensity 0 the offset is Rand() % 100 - 50, from -50 to 49.
        // This loop checks x alone; y is covered by the exact comparison above.
        for (int i = 0; i < 200; ++i) {
            const ZRPoint<std::int32_t> at = bombardment.PickImpactPoint();
            EXPECT_GE(at.GetX(), 1000 - spread[intensity]);
            EXPECT_LT(at.GetX(), 1000 + spread[intensity]);
        }
    }
    // The getters return the corrected values, so the fallback to zero shows in the object itself
    // and not just in its drawing.
    GameAnimBombardment stray(ZRPoint<std::int32_t>(0, 0), 5, 99);
    EXPECT_EQ(stray.GetIntensity(), 0);
    EXPECT_EQ(stray.GetWeaponClass(), 0);
}

} // namespace
