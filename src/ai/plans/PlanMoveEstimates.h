#pragma once
// How fast a force group will move and how long its moves will take, before
// any route has been walked. Speeds are km/h; times whole minutes.
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"

class FPRouteOutput;
class ForceGroupValues;

// The group's slowest speed of the kind (0 or 1) for the window, slowed by the
// worse of the weather and the state of the force: its size and formation,
// fatigue and, where its line units falter, cohesion.
CPodFloat GetForceMoveSpeed(const ForceGroupValues& values, CPodFloat fraction, int speedKind, int formationType,
                            const ZRDateTime& start, const ZRDateTime& end);
// The route's exposure-weighted travel time at the group's slowest speed of
// the kind.
ZRDuration GetRouteTravelTime(const ForceGroupValues& values, int speedKind, const FPRouteOutput& route);
// The same at the speed the group will make over the window of the move,
// which starts no earlier than a minute from now.
ZRDuration EstimateRouteTravelTime(const ForceGroupValues& values, int speedKind, const FPRouteOutput& route,
                                   int formationType, const ZRDateTime& earliestStart);
// A straight distance at 40 % of the group's slowest speed of the kind.
ZRDuration GetDistanceTravelTime(const ForceGroupValues& values, int speedKind, int32_t distance);

// Planning points: where the force is (p1), where its final move starts (p2)
// and the objective (p3); the unset point counts as absent.
// The approach to the start of the final move, at the quick speed (kind 0)
// when quick is set.
ZRDuration GetApproachTravelTime(const ForceGroupValues& values, CPodFloat fraction, bool quick,
                                 const ZRPoint<int32_t>& p1, const ZRPoint<int32_t>& p2, const ZRPoint<int32_t>& p3);
// The final move onto the objective, at least 15 minutes.
ZRDuration GetMoveToObjectiveTime(const ForceGroupValues& values, CPodFloat fraction, const ZRPoint<int32_t>& p1,
                                  const ZRPoint<int32_t>& p2, const ZRPoint<int32_t>& p3);
// From the start until the force has finished its move: planning, approach and
// reorganisation (or the wait for a later fixed start), the final move and a
// closing allowance. A lead-time output that holds a time receives the start
// plus the lead time.
ZRDuration EstimateOperationDuration(const ForceGroupValues& values, CPodFloat fraction, const ZRDateTime& start,
                                     ZRDateTime* leadTime, bool quick, const ZRPoint<int32_t>& p1,
                                     const ZRPoint<int32_t>& p2, const ZRPoint<int32_t>& p3,
                                     const ZRDateTime& fixedStart);
// The extra time the group needs where its route first comes under
// significant exposure: the time it takes to deploy there.
ZRDuration EstimateStopTime(const ForceGroupValues& values, const ZRPoint<int32_t>& point);
