/*
 * Supplies the wait cursor, the battle animation and message handling during long work. One
 * animation factory, owned here, serves Win32Factory; unless SetAnimationFactory has installed
 * one, the first CreateAnimation call makes the default.
 */
#include "foundation/base/Win32Services.h"

#include "foundation/base/ZRApplication.h"
#include "platform/message.h"
#include "platform/waitcursor.h"

#include <memory>
#include <thread>

namespace {
// deleted with the program's other static objects when it ends
std::unique_ptr<Win32AnimationFactory> animationFactory;
} // namespace

Win32WaitCursor::Win32WaitCursor() { platform::BeginWaitCursor(); }
Win32WaitCursor::~Win32WaitCursor() { platform::EndWaitCursor(); }

void SetAnimationFactory(Win32AnimationFactory* factory) { animationFactory.reset(factory); }
// Null until a factory is installed or CreateAnimation has run; the pointer is no longer valid
// once SetAnimationFactory installs another.
Win32AnimationFactory* GetAnimationFactory() { return animationFactory.get(); }

ZRWaitCursorImp* Win32Factory::CreateWaitCursor() { return new Win32WaitCursor; }

FPAnimation* Win32Factory::CreateAnimation()
{
    if (!animationFactory)
        animationFactory = std::make_unique<Win32AnimationFactory>();
    return animationFactory->CreateAnimation();
}

Win32System::Win32System() { Register(this); }
Win32System::~Win32System() { Unregister(this); }

// Message handlers run inside the caller's long work, so the caller's data must be consistent at
// each call.
void Win32System::ProcessPendingMessages()
{
    std::this_thread::yield();
    platform::Message message;
    while (platform::PeekMessage(message, false)) {
        if (!platform::GetMessage(message)) {
            // the main loop must still see the quit request
            platform::PostQuitMessage(0);
            // Going on would meet the reposted quit request again and never end.
            return;
        }
        ZRApplication* app = ZRApplication::GetApplication();
        if (app && app->PreTranslateMessage(message))
            continue;
        platform::DispatchMessage(message);
    }
}
