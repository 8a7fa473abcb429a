/*
 * Holds the one shared object of each doctrine declared in the header, built on demand so that a
 * doctrine nobody asks for is never constructed.
 */
#include "ai/plans/PlanDoctrines.h"

namespace {

// "not interested": the doctrine's own planning is still to come.
constexpr int kNotInterested = 17;

} // namespace

// Each accessor's function-local instance is made on its first call and
// destroyed at program exit.
PlanMove* PlanMove::GetInstance()
{
    // The language guarantees a single construction even when first calls coincide. The static
    // keeps ownership, so callers must not delete the pointer.
    static PlanMove instance;
    return &instance;
}

PlanSecure* PlanSecure::GetInstance()
{
    static PlanSecure instance;
    return &instance;
}

PlanSecureCrossing* PlanSecureCrossing::GetInstance()
{
    // A separate object from PlanSecure's: this accessor hides the inherited one, which would
    // return a plain PlanSecure without the overrides.
    static PlanSecureCrossing instance;
    return &instance;
}

PlanDenyCrossing* PlanDenyCrossing::GetInstance()
{
    static PlanDenyCrossing instance;
    return &instance;
}

PlanDestroy* PlanDestroy::GetInstance()
{
    static PlanDestroy instance;
    return &instance;
}

PlanAssault* PlanAssault::GetInstance()
{
    static PlanAssault instance;
    return &instance;
}

PlanCrossRiverAssault* PlanCrossRiverAssault::GetInstance()
{
    static PlanCrossRiverAssault instance;
    return &instance;
}

PlanBombard* PlanBombard::GetInstance()
{
    static PlanBombard instance;
    return &instance;
}

PlanOnCallSupport* PlanOnCallSupport::GetInstance()
{
    static PlanOnCallSupport instance;
    return &instance;
}

PlanFire* PlanFire::GetInstance()
{
    static PlanFire instance;
    return &instance;
}

PlanHold* PlanHold::GetInstance()
{
    static PlanHold instance;
    return &instance;
}

PlanDefend* PlanDefend::GetInstance()
{
    static PlanDefend instance;
    return &instance;
}

PlanConstructBridge* PlanConstructBridge::GetInstance()
{
    // Likewise distinct from the PlanDefend instance it derives from.
    static PlanConstructBridge instance;
    return &instance;
}

PlanDelay* PlanDelay::GetInstance()
{
    // This object serves Delay and also Destroy when the lookup goes through a unit type, so it
    // must not assume which of them it is planning.
    static PlanDelay instance;
    return &instance;
}

PlanWithdraw* PlanWithdraw::GetInstance()
{
    static PlanWithdraw instance;
    return &instance;
}

PlanExit* PlanExit::GetInstance()
{
    static PlanExit instance;
    return &instance;
}

PlanRest* PlanRest::GetInstance()
{
    static PlanRest instance;
    return &instance;
}

// An accessor alone does not make a doctrine reachable by task type; GetForTaskType also needs a
// case for it, or it answers null.
PlanReorg* PlanReorg::GetInstance()
{
    static PlanReorg instance;
    return &instance;
}

