#pragma once
// The planner's supply sums.
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "scenario/units/VehicleHolding.h"

class ScenRealForce;
class ScenResupplyRequestEvent;
class ZRDateTime;

// Sum of each vehicle's fuel consumption for the movement kind x factor x its
// quantity; the third argument takes no part.
CPodFloat GetVehicleFuelConsumption(std::vector<VehicleHolding> vehicles, int kind, CPodFloat unused,
                                    CPodFloat factor);

// A request event for the requester, added to its database, timed, bound to both
// units and scheduled; null when the requester is in no database.
ScenResupplyRequestEvent* CreateResupplyRequestEvent(const ZRDateTime& time, ScenRealForce* requester,
                                                     ScenRealForce* supplier);

// A random point one diagonal cell step from the centre that the movement
// class can reach from it, other than the centre and the excluded point; the
// null point when there is none. One draw when there is a candidate.
ZRPoint<int32_t> ChooseRandomReachableNeighbour(const ZRPoint<int32_t>& centre, int32_t movementClass,
                                                const ZRPoint<int32_t>& excluded);
