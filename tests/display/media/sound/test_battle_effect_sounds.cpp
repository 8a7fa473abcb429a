// The battle's effects heard: a bombardment's first explosion and a tracer
// that sounds at once play one sound from their weapon class's folder, in the
// subfolder of their intensity; a class or an intensity outside the tables is
// taken as 0, and class 0 has no sounds.
#include "SoundTestSupport.h"

#include <memory>

#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimManager.h"
#include "display/media/sound/Win32DirectXSound.h"

namespace {

class EffectSounds : public soundtest::SoundFixture {
protected:
    void SetUp() override
    {
        soundtest::SoundFixture::SetUp();
        for (int soundClass = 1; soundClass < Win32DirectXAnimation::kSoundClassCount; ++soundClass)
            for (const char* size : {"Light", "Medium", "Heavy"})
                Add(std::string(Win32DirectXAnimation::kClassFolders[soundClass]) + "/" + size + "/s.wav");
        auto owned = std::make_unique<Win32DirectXAnimation>(Sounds());
        sounds = owned.get();
        FPAnimation::SetInstance(std::move(owned));
        GameAnimManager::DestroyInstance();
    }
    void TearDown() override
    {
        GameAnimManager::DestroyInstance();
        FPAnimation::SetInstance(nullptr);
        soundtest::SoundFixture::TearDown();
    }
    static void SubSteps(int n)
    {
        for (int i = 0; i < n; ++i)
            GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    }

    Win32DirectXAnimation* sounds = nullptr;
};

TEST_F(EffectSounds, BombardmentsAndTracersSoundOnceFromTheirClassAndIntensity)
{
    struct Case {
        const char* what;
        bool tracer;
        int weaponClass, intensity;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"medium cannon, light", false, 6, 0, {"Weapons/MedCan/Light/s.wav"}},
        {"medium cannon, medium", false, 6, 1, {"Weapons/MedCan/Medium/s.wav"}},
        {"mortar, heavy", false, 4, 2, {"Weapons/Mortar/Heavy/s.wav"}},
        {"an air strike", false, 11, 2, {"Events/Strike/Heavy/s.wav"}},
        {"a blown crossing", false, 10, 1, {"Events/Bridge/Medium/s.wav"}},
        {"an intensity outside the table is 0", false, 6, 7, {"Weapons/MedCan/Light/s.wav"}},
        {"a class outside the table is 0, which has no sounds", false, 40, 1, {}},
        {"a tracer that sounds at once", true, 2, 1, {"Weapons/RPG/Medium/s.wav"}},
    };
    const ZRPoint<int32_t> target(10000, 10000);
    for (const Case& c : cases) {
        GameAnimManager::DestroyInstance();
        if (c.tracer)
            FPAnimation::GetInstance()->AddFiring(nullptr, target, c.intensity, c.weaponClass, true);
        else
            FPAnimation::GetInstance()->AddBombardment(target, c.intensity, c.weaponClass);
        EXPECT_EQ(Started(), c.tracer ? c.heard : std::vector<std::string>{}) << c.what << ": before a sub-step";
        // the bombardment and all its explosions run their course
        SubSteps(30);
        EXPECT_EQ(Started(), c.tracer ? std::vector<std::string>{} : c.heard) << c.what;
        sounds->StopAllSounds();
        Log();
    }
}

} // namespace
