// The minutes an attack has left, counted so that an objective that has
// already ended leaves none rather than wrapping round.
#include "ai/attack/PlanAttack.h"

#include "scenario/model/ScenTask.h"

ZRDuration PlanAttack::GetTimeLeft(const ZRDateTime& end, const ZRDateTime& now)
{
    // The end minute itself still counts.
    const ZRDateTime last = end + ZRDuration(1);
    return last > now ? last - now : ZRDuration(0);
}
