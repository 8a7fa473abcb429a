/*
 * Decides which of two queued events comes first by a chain of tie-breaks: time, ordering value,
 * being processed, the unit ahead for two moves, and last the object id. Each test is reached only
 * when the ones before it left a tie.
 */
#include "simulation/ScenEventCompare.h"

#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenTaskEvent.h"

namespace {

constexpr int kMoveEventTypeCode = 9;

// A missing event counts as id -1, so it sorts ahead of events with ids of 0 or more.
int32_t IdOf(const ScenEvent* event) { return event ? event->GetObjectID() : -1; }

// Whether a task event's unit ahead is the given force (compared by id).
bool IsUnitAhead(const ScenTaskEvent& event, const ScenRealForce* force)
{
    return force && event.GetUnitAheadRef().GetHandle().GetObjectID() == force->GetObjectID();
}

} // namespace

bool ScenEventCompare::operator()(const CPodIDPtr<ScenEvent>& a, const CPodIDPtr<ScenEvent>& b) const
{
    return (*this)(a.Get(), b.Get());
}

bool ScenEventCompare::operator()(const ScenEvent* a, const ScenEvent* b) const
{
    // An event must not precede itself, which the being-processed test below would otherwise
    // claim. Two null events also end here.
    if (IdOf(a) == IdOf(b))
        return false;
    if (a && b) {
        if (a->GetTime() != b->GetTime())
            return a->GetTime() < b->GetTime();
        const CPodFloat va = a->GetOrderingValue();
        const CPodFloat vb = b->GetOrderingValue();
        if (va != vb)
            return va < vb;
        if (a->IsBeingProcessed())
            return true;
        if (b->IsBeingProcessed())
            return false;
        if (a->GetTypeCode() == kMoveEventTypeCode && b->GetTypeCode() == kMoveEventTypeCode) {
            const auto* ma = dynamic_cast<const ScenTaskEvent*>(a);
            const auto* mb = dynamic_cast<const ScenTaskEvent*>(b);
            if (ma && mb) {
                const bool aheadA = !ma->GetUnitAheadRef().IsNull();
                const bool aheadB = !mb->GetUnitAheadRef().IsNull();
                // A move that has a unit ahead of it waits for one that has none.
                if (aheadA && !aheadB)
                    return false;
                if (!aheadA && aheadB)
                    return true;
                if (aheadA && aheadB) {
                    if (!ma->GetTask())
                        return false;
                    if (!mb->GetTask())
                        return true;
                    // The follower goes second: if a's unit ahead is b's force, b comes first.
                    if (IsUnitAhead(*ma, mb->GetForce()))
                        return false;
                    if (IsUnitAhead(*mb, ma->GetForce()))
                        return true;
                }
            }
        }
    }
    return IdOf(a) < IdOf(b);
}
