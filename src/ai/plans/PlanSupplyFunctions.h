#pragma once
// The planner's supply sums.
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "scenario/units/VehicleHolding.h"

class ScenMissionPlan;
class ScenRealForce;
class ScenResupplyRequestEvent;
class ZRDateTime;

// Sum of each vehicle's fuel consumption for the movement kind x factor x its
// quantity; the third argument takes no part.
CPodFloat GetVehicleFuelConsumption(const std::vector<VehicleHolding>& vehicles, int kind, CPodFloat unused,
                                    CPodFloat factor);

// A request event for the requester, added to its database, timed, bound to both
// units and scheduled; null when the requester is in no database.
ScenResupplyRequestEvent* CreateResupplyRequestEvent(const ZRDateTime& time, ScenRealForce* requester,
                                                     ScenRealForce* supplier);

// A point one diagonal cell step from the centre, reachable from it for the
// movement class and neither the centre nor the excluded point, drawn with one
// draw over the candidates; the null point when there is none.
ZRPoint<int32_t> ChooseRandomReachableNeighbour(const ZRPoint<int32_t>& centre, int32_t movementClass,
                                                const ZRPoint<int32_t>& excluded);

// The points the mission's force is to move through: the mission task's route
// after the point nearest the force, else its waypoints, ending at the objective.
void GetMissionRoutePoints(std::vector<ZRPoint<int32_t>>& points, const ScenMissionPlan* plan);
