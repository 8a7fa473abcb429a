/*
 * Fills route requests from a force group or a supplying unit, two points and search options, and
 * uses such requests itself for a river test and for evaluating part of a route again. Both
 * Prepare functions set the grid variant, let FillRouteCalculation choose tables and points, then
 * move the join points where a movement class cannot use the given ones. Threat inputs come
 * afterwards and only for a weight above 0. The movement tables depend on the variant already
 * stored in the request, so that order must be kept.
 */
#include "ai/plans/RouteSetup.h"

#include <algorithm>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/EstabSide.h"
#include "foundation/base/GridLoc.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Whole part, toward zero.
int Whole(CPodFloat x)
{
    // The raw value has 12 fraction bits, so 4096 is 1.0. Negatives are shifted as positives
    // because a plain right shift would round down: -1.5 is raw -6144 and gives -1, not -2.
    const int32_t raw = x.GetRaw();
    return raw >= 0 ? raw >> 12 : -((-raw) >> 12);
}

// Moves a point to the nearest cell of the class's table (of the variant)
// from which the anchor is reachable; the null point and a failed search
// leave it.
Point ReachableFor(MapTerrainTable* table, const Point& point, int32_t movementClass, const Point& anchor,
                   int32_t variant)
{
    // The search writes into this copy, so the caller gets the untouched point back when it fails.
    Point moved = point;
    if (!table || point.IsNull())
        return point;
    if (!FindNearestReachableLocation(*table, moved, movementClass, anchor, variant, Point::Null(), 0,
                                      Point::Null(), false, nullptr, 0))
        return point;
    return moved;
}

void SetLayers(RouteCalculation& request, ScenSide& side, int exposureLayer, int opposingLayer)
{
    const ScenSideIntel* own = side.GetIntel();
    const ScenSide* opposing = side.GetOpposingSide();
    const ScenSideIntel* opposingIntel = opposing ? opposing->GetIntel() : nullptr;
    // Without own intelligence the request keeps the exposure layer it had, whereas the opposing
    // layer below is set to null when that side has none.
    if (own)
        request.SetExposureLayer(own->GetLayer(exposureLayer), own->GetWidth(), own->GetHeight(),
                                 GridLoc::GetCellSize());
    // This layer comes from the opposing side's own intelligence, so the callers pass a
    // friendly-cover kind for it: what is friendly there is hostile here.
    request.SetOpposingCoverLayer(opposingIntel ? opposingIntel->GetLayer(opposingLayer) : nullptr);
    const CPodVector<uint8_t>& control = side.GetControlGrid();
    // An empty grid is passed as null because data() of an empty vector need not be null.
    request.SetControlLayer(control.empty() ? nullptr : control.data(), side.GetControlGridColumns(),
                            side.GetControlGridRows(), ControlGridLoc::GetCellSize());
}

}  // namespace

void FillRouteCalculation(RouteCalculation& request, const Point& from, const Point& to, int32_t primaryClass,
                          int32_t unitClass, int32_t thirdClass, bool routing, int32_t personnel,
                          CPodFloat slowestSpeed)
{
    // Both join points start out equal to the route's ends. A caller moves one only when the main
    // leg has to begin or finish somewhere else.
    request.SetStartPoint(from);
    request.SetStartJoinPoint(from);
    request.SetEndPoint(to);
    request.SetEndJoinPoint(to);
    ScenScenario* scenario = ScenScenario::Get();
    // Read from the request, so SetGridVariant has to come before this call; a later change would
    // leave the tables of the old variant in place.
    const int32_t variant = request.GetGridVariant();
    // Without a scenario the three leg grids stay as they were, while the terrain table and the
    // map are set to null.
    if (scenario) {
        request.SetMainLegGrid(scenario->GetMovementTable(primaryClass, variant));
        request.SetStartLegGrid(scenario->GetMovementTable(unitClass, variant));
        request.SetEndLegGrid(scenario->GetMovementTable(thirdClass, variant));
    }
    request.SetLowThreshold(routing);
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    request.SetTerrainTable(table);
    if (table)
        request.SetCellStepFactor(table->GetCellSize());
    request.SetMap(scenario ? scenario->GetMap() : nullptr);
    request.SetUnitValue(personnel);
    request.SetHaltValue(slowestSpeed);
}

void PrepareRouteCalculation(RouteCalculation& request, ScenForceGroup& group, const Point& from, const Point& to,
                             bool avoid, CPodFloat thresholdScale, CPodFloat threatWeight, int32_t safest,
                             int32_t searchKind, const uint32_t* exclusionGrid,
                             const std::vector<RouteExclusion>* standOff, bool overrideClass,
                             int32_t movementClass)
{
    ScenRealForce* root = group.GetRootForce();
    ForceGroupValues* values = group.GetValues();
    // With no root unit the class falls back to 1, and a group without values takes the unit's
    // class.
    const int32_t unitClass = root ? root->GetMovementClass() : 1;
    int32_t groupClass = values ? values->GetMovementClass() : unitClass;
    if (overrideClass)
        groupClass = movementClass;
    request.SetGridVariant(searchKind);
    const bool routing = root && root->GetRoutStatus() >= 2;
    // The group's class serves the main and the end leg here; only the start leg uses the root
    // unit's class.
    FillRouteCalculation(request, from, to, groupClass, unitClass, groupClass, routing,
                         values ? values->personnel : 0, values ? values->slowestSpeed[1] : CPodFloat());
    // The root unit may stand where the group's class cannot go. The main leg then begins at the
    // nearest cell from which that class reaches the destination, and the start leg bridges the
    // gap by the unit's own class. A failed search returns the start itself, so the join point
    // stays there.
    if (unitClass != groupClass && !from.IsNull()) {
        const Point moved = ReachableFor(request.GetTerrainTable(), from, groupClass, to, searchKind);
        if (moved != from)
            request.SetStartJoinPoint(moved);
    }
    if (threatWeight > CPodFloat())
        SetRouteThreatAvoidance(request, group, threatWeight, thresholdScale);
    request.SetOccupancyOption(safest);
    // Only the safest search weighs how visible the root unit is.
    request.SetOccupancyKind(safest == 1 && root ? root->GetSignatureClass() : 0);
    if (exclusionGrid)
        request.SetCellSlowdownTable(exclusionGrid);
    if (standOff)
        request.SetExcludedPoints(*standOff);
    if (avoid)
        request.SetStrictJoins(true);
}

void SetRouteThreatAvoidance(RouteCalculation& request, ScenForceGroup& group, CPodFloat threatWeight,
                             CPodFloat thresholdScale)
{
    ForceGroupValues* values = group.GetValues();
    ScenRealForce* root = group.GetRootForce();
    if (!values || !root)
        return;
    // A group without men counts as armoured when it has any armour at all.
    const int afvs = Whole(CPodFloat(values->afvCount) * threatWeight * 6);
    const CPodFloat men = CPodFloat(values->personnel) * threatWeight;
    const bool armoured = men > CPodFloat() ? CPodFloat(afvs) / men >= CPodFloat(0.1) : afvs > 0;
    const bool artillery = root->GetEstabForce() && root->GetEstabForce()->GetType() == kForceArtillery;
    const int index = artillery ? 0 : 1;
    int firepower = armoured ? values->antiArmour[index][0] : values->antiPersonnel[index][0];
    if (artillery)
        firepower >>= 1;
    int threshold = Whole(CPodFloat(firepower) * values->condition * threatWeight);
    // The total is shared out so that a large group is judged by about one unit's strength. A
    // firepower of 600 at condition and weight 1 gives 300 for two units, 200 for three and 120
    // for four or more.
    const int units = values->unitCount;
    if (units == 2)
        threshold /= 2;
    else if (units == 3)
        threshold /= 3;
    else if (units >= 4)
        threshold /= 5;
    // Held to at least 1 before scaling, so weak or unarmed groups still have a figure. A scale
    // above 1 then lowers the strength: 120 becomes 60 at scale 2 and 240 at 0.5.
    threshold = std::max(threshold, 1);
    request.SetOwnStrength(Whole(CPodFloat(threshold) / thresholdScale));
    ScenSide* side = root->GetSide();
    // Without a side the own strength is already set, but no layers or control penalty follow.
    if (!side)
        return;
    EstabSide* estabSide = side->GetEstabSide();
    // The layers and the control penalty are switched together, so both measure fire against the
    // same kind of target.
    if (armoured) {
        SetLayers(request, *side, ScenSideIntel::kEnemyAArmCover, ScenSideIntel::kFriendlyAArmCover);
        request.SetControlPenalty(estabSide ? estabSide->GetDefaultEnemyAArmFirepower() : 0);
    } else {
        SetLayers(request, *side, ScenSideIntel::kEnemyAPerCover, ScenSideIntel::kFriendlyAPerCover);
        request.SetControlPenalty(estabSide ? estabSide->GetDefaultEnemyAPerFirepower() : 0);
    }
}

void PrepareSideRouteCalculation(RouteCalculation& request, ScenBaseForce& unit, const Point& from,
                                 const Point& to, CPodFloat threatWeight, int32_t movementClass,
                                 int32_t searchClass, const std::vector<RouteExclusion>* standOff)
{
    request.SetGridVariant(0);
    // The movement class takes the main and start legs and the search class the end leg. Men and
    // slowest speed are passed as 0.
    FillRouteCalculation(request, from, to, movementClass, movementClass, searchClass, false, 0, CPodFloat());
    MapTerrainTable* table = request.GetTerrainTable();
    MapMovementTable* primary = request.GetMainLegGrid();
    // A start on a cell the class cannot pass is replaced, for the main leg only, by the nearest
    // cell that still connects to the destination.
    if (table && primary && !from.IsNull() && !primary->IsPassableAt(from)) {
        const Point moved = ReachableFor(table, from, movementClass, to, 0);
        if (moved != from)
            request.SetStartJoinPoint(moved);
    }
    // When the classes differ, the main leg must end where the movement class can arrive; the end
    // leg covers the rest by the search class.
    if (table && searchClass != movementClass && !to.IsNull()) {
        Point moved = to;
        const bool found = FindNearestReachableLocation(*table, moved, movementClass, from, 0, Point::Null(), 0,
                                                        Point::Null(), false, nullptr, 0);
        // A result equal to the start would leave the main leg no length, so it is treated like a
        // failure. The fallback begins again from the destination and asks only for a passable
        // cell, not for a connection to the start.
        if (!found || moved == from) {
            moved = to;
            SnapToPassableLocation(*table, moved, movementClass, 0);
        }
        if (moved != to)
            request.SetEndJoinPoint(moved);
    }
    ScenSide* side = unit.GetSide();
    if (threatWeight > CPodFloat() && side) {
        SetLayers(request, *side, ScenSideIntel::kEnemyAPerCover, ScenSideIntel::kFriendlyAPerCover);
        // The weight is above 0 here, so the division is sound. A heavier weight lowers the
        // strength: 0.5 gives 12 and 2 gives 3.
        request.SetOwnStrength(Whole(CPodFloat(6) / threatWeight));
        EstabSide* estabSide = side->GetEstabSide();
        request.SetControlPenalty(estabSide ? estabSide->GetDefaultEnemyAPerFirepower() : 0);
    }
    request.SetOccupancyOption(0);
    request.SetOccupancyKind(1);
    if (standOff)
        request.SetExcludedPoints(*standOff);
    request.SetEarlyFirstHalt(true);
}

bool IsAcrossRiver(const Point& a, const Point& b)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // No terrain table is answered like no route, so true can also mean that the crossing could
    // not be ruled out.
    if (!table)
        return true;
    RouteCalculation request;
    FillRouteCalculation(request, a, b, 1, 1, 1, false, 0, CPodFloat());
    FPRouteOutput route;
    if (!table->FindRoute(request, route))
        return true;
    // Index 0 is read as a route without a bridge.
    return route.GetFirstBridgeIndex() != 0;
}

void ReevaluateRoutePart(const FPRouteOutput& source, FPRouteOutput& target, int first, int last,
                         int32_t movementClass)
{
    source.CopySection(target, first, last);
    // An empty section ends here, because front() and back() below need at least one point.
    if (!target.HasPoints())
        return;
    RouteCalculation request;
    const auto& points = target.GetPoints();
    // The request runs between the section's own ends, not those of the source route, and carries
    // no threat inputs.
    FillRouteCalculation(request, points.front(), points.back(), movementClass, movementClass, movementClass, false,
                         0, CPodFloat());
    target.Evaluate(request);
}
