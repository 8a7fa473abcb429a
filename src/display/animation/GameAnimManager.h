#pragma once
// The one owner of everything the battle animation draws over the map: made
// on first use, destroyed when a document closes. It keeps the objects by
// draw layer (equal layers in the order of adding), steps them after every
// game sub-step and minute, draws them through a refresh context and lets
// visitors search them. Its recursive lock guards the objects while a map
// view draws them and while the game thread adds effects.
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/Thread.h"
#include "foundation/base/ZRObserver.h"

class GameAnimObjectVisitor;
class GameAnimRefreshContext;

class GameAnimManager : public ZRObserver {
public:
    // The game document relays these from the game event thread.
    static constexpr int kNotifyMinuteDone = 9003;
    static constexpr int kNotifySubStepDone = 9004;

    using ObjectMap = std::multimap<int32_t, GameAnimObject*>;
    using Entry = ObjectMap::iterator;

    static GameAnimManager& GetInstance();
    static bool HasInstance();
    // Deletes the manager with all its objects; the next GetInstance makes a fresh one.
    static void DestroyInstance();

    GameAnimManager(const GameAnimManager&) = delete;
    GameAnimManager& operator=(const GameAnimManager&) = delete;
    // Deletes every object, dead or not.
    ~GameAnimManager() override;

    ThreadResource& GetLock() { return m_lock; }

    // The part of a game minute that one sub-step covers, and the part of the
    // current minute that has passed.
    void SetSubStepLength(CPodFloat length);
    CPodFloat GetSubStepLength() { return CPodFloat::FromRaw(m_subStepLengthRaw.load()); }
    CPodFloat GetSubStepFraction();
    int32_t NextSerial();

    // Takes the object, never null: gives it this manager and the next serial
    // and keeps it after every object already at its layer.
    void AddObject(GameAnimObject* object, int32_t layer);
    // From the lowest layer up: a dead object is deleted and its entry erased,
    // every other object accepts the visitor.
    void VisitObjects(GameAnimObjectVisitor& visitor);
    void Refresh(GameAnimRefreshContext& context);
    // For the game thread after a sub-step: when nobody watches and every
    // live object may step there, the sub-step's walk runs at once and the
    // answer is true, so that the interface thread need not be woken and
    // waited for; otherwise nothing is done. The dead are passed over and
    // left for the interface's next walk (the minute's at the latest) to
    // delete on its own thread. Without a display nothing is selected and
    // the interface thread changes no plan while the game thread runs.
    bool StepBesideInterface();
    void PurgeDeadObjects();
    // The live and dead objects in drawing order.
    std::vector<GameAnimObject*> GetObjects();

    // The object's entry among those of its stored layer. The caller holds the lock.
    std::optional<Entry> FindObject(const GameAnimObject* object);
    // To the end of the new layer, which the object stores. The caller holds the lock.
    void MoveObject(Entry entry, int32_t layer);

    // 9003 runs the minute, 9004 the sub-step; every code then goes to the base.
    void Update(int code, void* argument) override;

private:
    GameAnimManager() = default;
    static GameAnimManager*& Instance();

    void OnSubStep(bool deleteDead = true);
    void OnMinute();
    // The walk of every update: dead objects go (or, left to the interface's
    // next walk, are passed over), the others get step(object).
    template <typename Step>
    void Walk(Step step, bool deleteDead = true);

    ThreadResource m_lock;
    ObjectMap m_objects;
    CPodFloat m_subStepFraction{0.0};
    // Raw, atomic and apart from the lock: every object reads it at every
    // sub-step, and it changes only when a game starts.
    std::atomic<int32_t> m_subStepLengthRaw{CPodFloat(0.1).GetRaw()};
    int32_t m_serial = 0;
    int m_walkDepth = 0;
};
