#pragma once
// Helpers of the plan records: the game clock as the planners read it (both
// answer the zero date-time while no scenario is current), lone forces hung
// below a unit, membership of the stored lists and the status orders.
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenRealForce;
class ScenTask;

namespace scheduling {

ZRDateTime GameNow();
ZRDateTime ScenarioEnd();
// Takes the formation off the task and deletes it.
void ReleaseFormation(ScenTask& task);

// Each unit alone below the anchor, the group's root, in one graft: the same
// tree as grafting them one by one, without rebuilding the index each time.
void AttachAloneBelow(ScenForceGroup& group, ScenRealForce* anchor, const std::vector<CPodPtr<ScenRealForce>>& units);

// Membership by identity; null is in no list.
template <class T>
bool Holds(const CPodVector<CPodIDPtr<T>>& list, const T* object)
{
    if (!object)
        return false;
    for (const CPodIDPtr<T>& entry : list)
        if (entry.Get() == object)
            return true;
    return false;
}

// Takes the first entry of the object out; false when there is none.
template <class T>
bool EraseFirst(CPodVector<CPodIDPtr<T>>& list, const T* object)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (object && it->Get() == object) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

// A strict order: the lower status rank first, then the lower object id.
template <class T, class Rank>
bool IsRankedBefore(const T* a, const T* b, Rank rank)
{
    if (!a || !b)
        return false;
    const int x = rank(a->GetStatus());
    const int y = rank(b->GetStatus());
    if (x != y)
        return x < y;
    return a->GetObjectID() < b->GetObjectID();
}

} // namespace scheduling
