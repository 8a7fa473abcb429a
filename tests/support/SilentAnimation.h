#pragma once
// Without a game document nobody walks the animation's effects, so a test or
// benchmark that plays the simulation hands its bombardments and firings to
// the tests' silent animation, unless it has installed an animation of its own.
#include <memory>
#include <typeinfo>

#include "display/animation/HeadlessAnimation.h"
#include "foundation/base/Win32Services.h"

namespace testsupport {

inline void UseSilentAnimation()
{
    FPAnimation* current = FPAnimation::GetInstance();
    if (typeid(*current) == typeid(Win32DefaultAnimation))
        FPAnimation::SetInstance(std::make_unique<HeadlessAnimation>(false));
}

} // namespace testsupport
