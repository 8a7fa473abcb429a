/*
 * Finds a route to a clicked point, starting from an earlier click or from the selected unit, and
 * gives it to the selection as a display together with the cells its search reached. Without a
 * unit, clicks alternate between placing the start and searching; with one, the start stays placed
 * and further clicks search again. A single RouteCalculation lives as long as the tool, and its
 * borrowed tables are refilled on each click. The model lock covers the search and the copying of
 * its results, and is let go before the selection is changed or the views are updated.
 */
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/RouteSetup.h"
#include "app/documents/GameEventThread.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapTerrainTable.h"
#include "platform/sound.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Route kinds whose search is the shortest one; the others weigh the ground.
bool IsShortestRouteKind(int32_t kind) { return kind == 2 || kind == 5; }
// These kinds get occupancy option 1 in the constructor. The two tests do not cover all kinds
// between them: 0 and 3 are in neither, so they search for the quickest route with option 0.
bool IsCoveredRouteKind(int32_t kind) { return kind == 1 || kind == 4 || kind == 6 || kind == 7; }

GameAnimForce* FirstSelectedUnit()
{
    if (!ToolSelections::HasInstance())
        return nullptr;
    const std::vector<ToolSelectedObject>& units = ToolSelections::GetInstance().GetSelectedForces();
    return units.empty() ? nullptr : ToolSelectedForce::ForceOf(units.front());
}

// Takes a copy because the grid belongs to the terrain table, where the next search overwrites it.
// The caller must hold the model lock meanwhile.
ToolReachedCells CopyReachedCells(const MapPathCostGrid& grid)
{
    ToolReachedCells cells;
    cells.columns = grid.GetColumns();
    cells.rows = grid.GetRows();
    cells.cellSize = grid.GetCellSize();
    // Cells are stored row by row: with 40 columns, column 3 of row 2 is at index 3 + 2 * 40 = 83.
    // The size_t casts keep the products out of 32-bit arithmetic.
    cells.reached.resize(size_t(cells.columns) * size_t(cells.rows));
    for (int32_t row = 0; row < cells.rows; ++row)
        for (int32_t column = 0; column < cells.columns; ++column)
            cells.reached[size_t(column) + size_t(row) * size_t(cells.columns)] = grid.IsReached(column, row) ? 1 : 0;
    return cells;
}

} // namespace

ToolPath::ToolPath(int32_t routeKind, int32_t movementClass)
    : ToolState(kCode), m_routeKind(routeKind), m_movementClass(movementClass),
      m_request(std::make_unique<RouteCalculation>())
{
    m_request->SetOccupancyOption(IsCoveredRouteKind(routeKind) ? 1 : 0);
    // The model is read beside no game cycle.
    ThreadResourceLock model(GameEventThread::GetModelLock(), true);
    // Fills the tables for the class passed in first. If a unit is selected, SetUpForUnit fills
    // them again for the unit's own class.
    FillTables(movementClass);
    if (IsForSelectedUnit())
        SetUpForUnit(FirstSelectedUnit());
    // The time is shared by all path tools, so a new tool resets it and does not start with the
    // result of the one before.
    LastTravelTime() = ZRDuration();
}

ToolPath::~ToolPath() = default;

ZRDuration& ToolPath::LastTravelTime()
{
    // Static, so that the last time can still be read after the tool that measured it is gone.
    static ZRDuration time;
    return time;
}

int32_t ToolPath::GetTravelSpeed(int32_t movementClass)
{
    return movementClass == 2 || movementClass == 4 || movementClass == 5 ? 18 : 6;
}

// One movement table serves all three legs of the route. The request only borrows the pointers,
// and without a scenario they are set to null, which OnLeftClick tests before it searches.
void ToolPath::FillTables(int32_t movementClass)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapMovementTable* table = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
    m_request->SetStartLegGrid(table);
    m_request->SetMainLegGrid(table);
    m_request->SetEndLegGrid(table);
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    m_request->SetTerrainTable(terrain);
    if (terrain)
        m_request->SetCellStepFactor(terrain->GetCellSize());
    m_request->SetMap(scenario ? scenario->GetMap() : nullptr);
    // The threat avoidance borrows the side's layers, which move on as the
    // game runs: they are taken again with the tables.
    if (m_formation.Get())
        SetRouteThreatAvoidance(*m_request, *m_formation, CPodFloat(1.0), CPodFloat(1.0));
}

void ToolPath::SetUpForUnit(GameAnimForce* unit)
{
    // Dropped before the unit is tested, so that a call with no unit does not leave the former
    // unit's threat avoidance in force. The start point stays as it was in that case.
    m_formation.Reset();
    ScenBaseForce* force = unit ? unit->GetForce() : nullptr;
    if (!force)
        return;
    const ZRPoint<int32_t> at = unit->GetDisplayPosition();
    m_request->SetStartPoint(at);
    m_request->SetStartJoinPoint(at);
    m_startPlaced = true;
    m_movementClass = force->GetMovementClass();
    m_request->SetOccupancyKind(force->GetSignatureClass());
    // Only kinds from 6 up with a real force get a formation. For the others m_formation stays
    // empty and FillTables sets no threat avoidance.
    if (m_routeKind >= 6 && unit->GetData().IsReal())
        if (ScenRealForce* real = force->AsReal()) {
            m_formation = new ScenForceGroup();
            m_formation->SetRootForce(real);
        }
    // Must come last: FillTables reads both the movement class and the formation set above.
    FillTables(m_movementClass);
}

// Returns true only when a unit was selected. A miss clears the task objects but keeps the units
// selected before.
bool ToolPath::PickUnit(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    std::vector<ToolSelectedObject> found;
    const int32_t zoom = event.view ? event.view->GetScaleStep() : 0;
    const bool any = selection.FindForcesAt(event.view, event.GetMapPoint(), zoom, found);
    selection.Clear(ToolSelections::kClearTaskObjects);
    if (!any)
        return false;
    // The index is chosen before the units are cleared, and the record is copied out, so the
    // selection can then be emptied and refilled.
    const ToolSelectedObject chosen = found[ToolArrow::ChooseByCycling(found)];
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(chosen);
    ToolView::UpdateAllViews();
    return true;
}

void ToolPath::OnLeftClick(const ToolEvent& event)
{
    // The search shares the terrain table's grid and caches with the game's
    // own searches: it runs beside no game cycle.
    ThreadResourceLock model(GameEventThread::GetModelLock(), true);
    // A crossing built or blown drops the scenario's tables: never search
    // through the ones of an earlier click.
    FillTables(m_movementClass);
    const ZRPoint<int32_t> p = event.GetMapPoint();
    // A click off the map, or one made while a table is missing, ends here without a sound or any
    // change to the start.
    const Map* map = m_request->GetMap();
    if (!map || !map->Contains(p) || !m_request->GetStartLegGrid() || !m_request->GetMainLegGrid() ||
        !m_request->GetEndLegGrid() || !m_request->GetTerrainTable())
        return;

    if (event.control) {
        // The pick takes the animation's lock: the model's is let go first.
        model.Unlock();
        // The pick is made for every path tool, but only one that works for the selected unit
        // moves its start. SetUpForUnit reads the model, so the lock is taken again for it.
        if (PickUnit(event) && IsForSelectedUnit()) {
            ThreadResourceLock again(GameEventThread::GetModelLock(), true);
            SetUpForUnit(FirstSelectedUnit());
        }
        return;
    }

    const int32_t speed = GetTravelSpeed(m_request->GetMainLegGrid()->GetMovementClass());
    ToolSelections& selection = ToolSelections::GetInstance();
    if (m_startPlaced) {
        // A click on the start itself searches nothing, yet without a selected unit it still uses
        // up the start below.
        if (p != m_request->GetStartPoint()) {
            m_request->SetEndPoint(p);
            m_request->SetEndJoinPoint(p);
            FPRouteOutput route;
            MapTerrainTable& table = *m_request->GetTerrainTable();
            const bool found = IsShortestRouteKind(m_routeKind) ? table.FindRoute(*m_request, route)
                                                                : table.FindQuickestRoute(*m_request, route);
            if (found && route.HasPoints()) {
                const std::vector<ZRPoint<int32_t>> points(route.GetPoints().begin(), route.GetPoints().end());
                std::unique_ptr<ToolPathDisplay> display = ToolFactory::Get().CreatePathDisplay(points);
                // Has to be done before the unlock, while the grid still holds this search and not
                // one of the game's.
                display->SetReachedCells(CopyReachedCells(table.GetPathCostGrid()));
                LastTravelTime() = route.GetTravelTime(CPodFloat(speed));
                model.Unlock();
                selection.SetRouteDisplay(std::move(display));
                maptools::ToolNotices().Notify(maptools::kRouteFound, this);
            } else {
                // A failed search leaves the route display and the last travel time as they were.
                model.Unlock();
                platform::Beep();
            }
        }
        // Needed for the click on the start point, which passes by both branches that unlock
        // above.
        model.Unlock();
        if (!IsForSelectedUnit())
            m_startPlaced = false;
    } else {
        model.Unlock();
        // A new start takes the old route off the map at once, before there is a new one to
        // replace it.
        selection.DropRouteDisplay();
        m_request->SetStartPoint(p);
        m_request->SetStartJoinPoint(p);
        m_startPlaced = true;
    }
    ToolView::UpdateAllViews();
}

void ToolPath::OnLeftDoubleClick(const ToolEvent&)
{
    maptools::SelectTool(ToolArrow::kCode);
    ToolView::UpdateAllViews();
}
