#pragma once
// The platform's implementations of the factory and the wait cursor, and the
// animation factory that the factory asks for the battle animation.
#include "display/animation/FPAnimation.h"
#include "foundation/base/ZRPlatformServices.h"

class Win32WaitCursor : public ZRWaitCursorImp {
public:
    Win32WaitCursor();
    ~Win32WaitCursor() override;
};

class Win32DefaultAnimation : public FPAnimation {
public:
    void PlaySound(std::int32_t, std::int32_t) override {}
    std::int32_t GetVolume() override { return 0; }
    void ApplyVolume() override {}
};

class Win32AnimationFactory {
public:
    Win32AnimationFactory() = default;
    Win32AnimationFactory(const Win32AnimationFactory&) = delete;
    Win32AnimationFactory& operator=(const Win32AnimationFactory&) = delete;
    virtual ~Win32AnimationFactory() = default;
    virtual FPAnimation* CreateAnimation() { return new Win32DefaultAnimation; }
};

template <class Animation>
class Win32AnimationFactoryImp : public Win32AnimationFactory {
public:
    FPAnimation* CreateAnimation() override { return new Animation; }
};

// Installs an animation factory (owned), deleting the one installed before.
void SetAnimationFactory(Win32AnimationFactory* factory);
Win32AnimationFactory* GetAnimationFactory();

class Win32Factory : public ZRFactory {
public:
    ZRWaitCursorImp* CreateWaitCursor() override;
    FPAnimation* CreateAnimation() override;
};

// Lets the main thread's waiting messages through during long work.
class Win32System : public ZRSystem {
public:
    Win32System();
    ~Win32System() override;
    void ProcessPendingMessages() override;
};
