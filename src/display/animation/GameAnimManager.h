#pragma once
// The one owner of everything the battle animation draws over the map; made
// on first use, destroyed when a document closes. Its lock guards the animated
// objects while a map view draws them and while the game changes them.
//
// Header-only: the documents release it and the model reaches it, and the
// model library cannot link the game library.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/Thread.h"
#include "foundation/base/ZRObserver.h"

class GameAnimManager : public ZRObserver {
public:
    // The game's notice after each sub-step.
    static constexpr int kSubStepCompleted = 9004;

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

    // Takes the object, never null, and keeps it after every object already
    // at its layer.
    void AddObject(GameAnimObject* object, int32_t layer)
    {
        ThreadResourceLock lock(m_lock, true);
        object->SetLayerValue(layer);
        const auto after = std::upper_bound(m_objects.begin(), m_objects.end(), layer,
                                            [](int32_t l, const std::unique_ptr<GameAnimObject>& o) {
                                                return l < o->GetLayer();
                                            });
        m_objects.emplace(after, object);
    }
    // In drawing order.
    std::vector<GameAnimObject*> GetObjects()
    {
        ThreadResourceLock lock(m_lock, true);
        std::vector<GameAnimObject*> objects;
        for (const std::unique_ptr<GameAnimObject>& object : m_objects)
            objects.push_back(object.get());
        return objects;
    }

    // Deletes every object that has died.
    void PurgeDeadObjects()
    {
        ThreadResourceLock lock(m_lock, true);
        m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                       [](const std::unique_ptr<GameAnimObject>& o) { return o->IsDead(); }),
                        m_objects.end());
    }

    // Each sub-step moves the objects on; what an object adds meanwhile first
    // moves at the next one.
    void StepObjects()
    {
        ThreadResourceLock lock(m_lock, true);
        for (GameAnimObject* object : GetObjects())
            if (!object->IsDead())
                object->StepUpdate();
        PurgeDeadObjects();
    }

    void Update(int code, void*) override
    {
        if (code == kSubStepCompleted)
            StepObjects();
    }

private:
    GameAnimManager() = default;
    static GameAnimManager*& Instance()
    {
        static GameAnimManager* instance = nullptr;
        return instance;
    }

    ThreadResource m_lock;
    CPodFloat m_subStepLength{1.0};
    std::vector<std::unique_ptr<GameAnimObject>> m_objects;
};
