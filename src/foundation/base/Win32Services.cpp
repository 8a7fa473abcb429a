#include "foundation/base/Win32Services.h"

#include "platform/waitcursor.h"

#include <memory>

namespace {
// deleted with the program's other static objects when it ends
std::unique_ptr<Win32AnimationFactory> animationFactory;
} // namespace

Win32WaitCursor::Win32WaitCursor() { platform::BeginWaitCursor(); }
Win32WaitCursor::~Win32WaitCursor() { platform::EndWaitCursor(); }

void SetAnimationFactory(Win32AnimationFactory* factory) { animationFactory.reset(factory); }
Win32AnimationFactory* GetAnimationFactory() { return animationFactory.get(); }

ZRWaitCursorImp* Win32Factory::CreateWaitCursor() { return new Win32WaitCursor; }

FPAnimation* Win32Factory::CreateAnimation()
{
    if (!animationFactory)
        animationFactory = std::make_unique<Win32AnimationFactory>();
    return animationFactory->CreateAnimation();
}
