#include "display/animation/FPAnimation.h"

#include <utility>

#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimManager.h"
#include "foundation/base/Win32Services.h"
#include "platform/Profile.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// Constant-initialised, so that it is empty before any static object asks.
FPAnimation* instance = nullptr;

// Deletes the object when the program ends. It is made after the first
// object and after the profile, so it ends before what the objects use (the
// profile that a later object's destructor writes, though the first one never
// touched it).
struct InstanceOwner {
    InstanceOwner() { platform::GetApplicationProfile(); }
    ~InstanceOwner() { delete std::exchange(instance, nullptr); }
};

void Own()
{
    static InstanceOwner owner;
}

} // namespace

void FPAnimation::AddBombardment(const ZRPoint<std::int32_t>& location, std::int32_t size, std::int32_t soundClass)
{
    if (RecordBombardment(location, size, soundClass))
        return;
    GameAnimManager::GetInstance().AddObject(new GameAnimBombardment(location, size, soundClass), kBombardmentLayer);
}

void FPAnimation::AddFiring(ScenBaseForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t size,
                            std::int32_t soundClass, bool soundNow)
{
    if (RecordFiring(firer, target, size, soundClass, soundNow))
        return;
    GameAnimManager::GetInstance().AddObject(
        new GameAnimFiring(firer ? firer->GetAnimForce() : nullptr, target, size, soundClass), kFiringLayer);
    if (soundNow)
        PlaySound(soundClass, size);
}

FPAnimation* FPAnimation::GetInstance()
{
    if (!instance) {
        FPAnimation* made = nullptr;
        if (ZRFactory* factory = ZRFactory::GetInstance())
            made = factory->CreateAnimation();
        instance = made ? made : new Win32DefaultAnimation;
        Own();
    }
    return instance;
}

void FPAnimation::SetInstance(std::unique_ptr<FPAnimation> animation)
{
    delete std::exchange(instance, animation.release());
    if (instance)
        Own();
}
