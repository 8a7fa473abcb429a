/*
 * Keeps one registry entry for each object address that is locked or waited for, in a map that
 * lives for the whole program. A locked entry without a holder is locked anonymously, and requests
 * then only queue up until UnlockObject passes the lock on. A party stays in the queue while it
 * holds the lock and leaves it only through ReleaseObjectLock. Functions change the entry first,
 * drop it where it may have become unlocked with an empty queue, and call OnLockChanged last.
 */
#include "frontend/datawindows/GameObjectLocks.h"

#include <algorithm>
#include <map>
#include <vector>

namespace datawindows {

namespace {

struct LockEntry {
    bool locked = false;
    GameObjectLocker* holder = nullptr;
    // oldest first
    std::vector<GameObjectLocker*> queue;
};

// Ordered by address, as the registry has always been.
std::map<const void*, LockEntry>& LockRegistry()
{
    static std::map<const void*, LockEntry> registry;
    return registry;
}

void DropLockEntryIfEmpty(std::map<const void*, LockEntry>::iterator at)
{
    if (!at->second.locked && at->second.queue.empty())
        LockRegistry().erase(at);
}

// The changes are made before anyone is told, so that a party that answers by
// locking or releasing finds the registry settled.
void TellLockChanges(const void* object, GameObjectLocker* lost, GameObjectLocker* granted)
{
    if (lost)
        lost->OnLockChanged(object, GameObjectLocker::kLockLost);
    if (granted)
        granted->OnLockChanged(object, GameObjectLocker::kLockGranted);
}

// Releases the entry's lock and hands it to the most recently queued party;
// answers that party.
GameObjectLocker* PassLockOn(LockEntry& entry)
{
    entry.locked = false;
    entry.holder = nullptr;
    if (entry.queue.empty())
        return nullptr;
    entry.locked = true;
    entry.holder = entry.queue.back();
    return entry.holder;
}

} // namespace

bool LockObject(const void* object)
{
    // A first lock creates the entry here, unlocked and without a holder, so it passes the test
    // below.
    LockEntry& entry = LockRegistry()[object];
    if (entry.locked && !entry.holder)
        return false;
    GameObjectLocker* lost = entry.holder;
    entry.locked = true;
    entry.holder = nullptr;
    TellLockChanges(object, lost, nullptr);
    return true;
}

void UnlockObject(const void* object)
{
    const auto at = LockRegistry().find(object);
    if (at == LockRegistry().end())
        return;
    GameObjectLocker* lost = at->second.holder;
    GameObjectLocker* granted = PassLockOn(at->second);
    DropLockEntryIfEmpty(at);
    TellLockChanges(object, lost, granted);
}

void RequestObjectLock(const void* object, GameObjectLocker* party)
{
    if (!party)
        return;
    LockEntry& entry = LockRegistry()[object];
    // Taking the party out first keeps it in the queue at most once: with A, B queued, a new
    // request by A gives B, A.
    std::erase(entry.queue, party);
    entry.queue.push_back(party);
    if (entry.locked && !entry.holder)
        return;
    // A party that already holds the lock is not told that it lost it, only that it was granted.
    GameObjectLocker* lost = entry.holder != party ? entry.holder : nullptr;
    entry.locked = true;
    entry.holder = party;
    TellLockChanges(object, lost, party);
}

void ReleaseObjectLock(const void* object, GameObjectLocker* party)
{
    const auto at = LockRegistry().find(object);
    if (at == LockRegistry().end() || !party)
        return;
    LockEntry& entry = at->second;
    // The party leaves the queue before the lock passes on, or PassLockOn could hand the lock
    // straight back to it.
    std::erase(entry.queue, party);
    GameObjectLocker* granted = nullptr;
    if (entry.locked && entry.holder == party)
        granted = PassLockOn(entry);
    DropLockEntryIfEmpty(at);
    TellLockChanges(object, nullptr, granted);
}

bool IsObjectLocked(const void* object)
{
    const auto at = LockRegistry().find(object);
    return at != LockRegistry().end() && at->second.locked;
}

GameObjectLocker* GetObjectLockHolder(const void* object)
{
    const auto at = LockRegistry().find(object);
    return at != LockRegistry().end() ? at->second.holder : nullptr;
}

std::size_t CountLockEntries() { return LockRegistry().size(); }

} // namespace datawindows
