#pragma once
// Filling a route request for a force group or for a side's supply run: the
// points, the movement tables by class, the search options and, when asked,
// the enemy fire-cover inputs that make the search and the evaluation weigh
// danger. Free functions; the request belongs to the caller.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapRouteRequest.h"

class FPRouteOutput;
class RouteCalculation;
class ScenBaseForce;
class ScenForceGroup;

// The set-up of every force-group route. The group's movement class (or the
// given one when overrideClass) drives the main leg, the root unit's own
// class the start and end legs; a threat weight above 0 brings the fire-cover
// layers in; safest asks for the covered search with the root unit's
// signature class.
void PrepareRouteCalculation(RouteCalculation& request, ScenForceGroup& group, const ZRPoint<int32_t>& from,
                             const ZRPoint<int32_t>& to, bool avoid, CPodFloat thresholdScale,
                             CPodFloat threatWeight, int32_t safest, int32_t searchKind,
                             const uint32_t* exclusionGrid, const std::vector<RouteExclusion>* standOff,
                             bool overrideClass, int32_t movementClass);

// The set-up of a supply run of the unit's side.
void PrepareSideRouteCalculation(RouteCalculation& request, ScenBaseForce& unit, const ZRPoint<int32_t>& from,
                                 const ZRPoint<int32_t>& to, CPodFloat threatWeight, int32_t movementClass,
                                 int32_t searchClass, const std::vector<RouteExclusion>* standOff);

// The part common to both: points, the three classes' tables (of the
// request's grid variant), terrain table, map, cell size and the figures.
void FillRouteCalculation(RouteCalculation& request, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                          int32_t primaryClass, int32_t unitClass, int32_t thirdClass, bool routing,
                          int32_t personnel, CPodFloat slowestSpeed);

// The enemy fire-cover inputs for the group: the layers of the armour or
// infantry kind, the control grid, and the exposure threshold.
void SetRouteThreatAvoidance(RouteCalculation& request, ScenForceGroup& group, CPodFloat threatWeight,
                             CPodFloat thresholdScale);

// No foot route joins the points, or the foot route crosses a bridge or ferry.
bool IsAcrossRiver(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b);

// The target receives the source's points first..last and is evaluated again
// for the movement class.
void ReevaluateRoutePart(const FPRouteOutput& source, FPRouteOutput& target, int first, int last,
                         int32_t movementClass);
