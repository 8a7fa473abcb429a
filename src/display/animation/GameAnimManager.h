#pragma once
// The one owner of everything the battle animation draws over the map; made
// on first use, destroyed when a document closes. Its lock guards the animated
// objects while a map view draws them and while the game changes them.
//
// Header-only: the documents release it and the model reaches it, and the
// model library cannot link the game library.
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
};
