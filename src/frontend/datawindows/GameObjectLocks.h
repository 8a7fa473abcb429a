#pragma once
// The program-wide locks on model objects: a task or supply entry point data
// window locks its object, anonymously, while it is open. Parties that want an
// object can wait for it in the object's queue and are told when they gain
// (code 2) or lose (code 0) its lock. Used on the interface thread only.
#include <cstddef>

class GameObjectLocker {
public:
    static constexpr int kLockLost = 0;
    static constexpr int kLockGranted = 2;
    virtual ~GameObjectLocker() = default;
    virtual void OnLockChanged(const void* object, int code) = 0;
};

namespace datawindows {

// False when the object is locked anonymously already; otherwise a holder
// loses it, and the object is locked anonymously.
bool LockObject(const void* object);
// The holder, if any, loses the lock; the most recently queued party gains it.
// Nothing for an object that was never locked or requested.
void UnlockObject(const void* object);
// The party goes to the end of the object's queue. Unless the object is locked
// anonymously, the lock passes to it at once; a holder it displaces stays queued.
void RequestObjectLock(const void* object, GameObjectLocker* party);
// The party leaves the queue; a lock it held passes on as on UnlockObject.
void ReleaseObjectLock(const void* object, GameObjectLocker* party);

bool IsObjectLocked(const void* object);
// The party holding the lock; null when it is anonymous or the object is free.
GameObjectLocker* GetObjectLockHolder(const void* object);
// The objects locked or waited for.
std::size_t CountLockEntries();

} // namespace datawindows
