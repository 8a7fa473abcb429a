#pragma once
// The one owner of everything the battle animation draws over the map; made
// on first use, destroyed when a document closes. Its lock guards the animated
// objects while a map view draws them and while the game changes them.
//
// Header-only: the documents release it and the model reaches it, and the
// model library cannot link the game library.
#include "foundation/base/PodFloat.h"
#include "foundation/base/Thread.h"
#include "foundation/base/ZRObserver.h"

class GameAnimManager : public ZRObserver {
public:
    static GameAnimManager& GetInstance()
    {
        if (!Instance())
            Instance() = new GameAnimManager();
        return *Instance();
    }
    static bool HasInstance() { return Instance() != nullptr; }
    static void DestroyInstance()
    {
        delete Instance();
        Instance() = nullptr;
    }

    GameAnimManager(const GameAnimManager&) = delete;
    GameAnimManager& operator=(const GameAnimManager&) = delete;

    ThreadResource& GetLock() { return m_lock; }

    // The part of a game minute that one sub-step of the game loop covers.
    void SetSubStepLength(CPodFloat length)
    {
        ThreadResourceLock lock(m_lock, true);
        m_subStepLength = length;
    }
    CPodFloat GetSubStepLength()
    {
        ThreadResourceLock lock(m_lock, true);
        return m_subStepLength;
    }

    // The game's relays reach the objects through the game loop.
    void Update(int, void*) override {}

private:
    GameAnimManager() = default;
    static GameAnimManager*& Instance()
    {
        static GameAnimManager* instance = nullptr;
        return instance;
    }

    ThreadResource m_lock;
    CPodFloat m_subStepLength{1.0};
};
