/*
 * Shows lines of sight on the map while the user drags or clicks: between two points, over the
 * area round a point, or from a selected unit. The handlers turn the event into map points,
 * compute the whole result anew and give it to the event's view, which shows it until it is
 * cleared. The computations hold the model lock, take the terrain table from the scenario or the
 * document, and fill a LineOfSightRequest with weather, light and target before asking for
 * visibility. The last tool draws no line itself: it only changes which unit is selected.
 */
#include <algorithm>
#include <vector>

#include "app/documents/GameEventThread.h"
#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "map/LineOfSightRequest.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// Prefers the running scenario's table and falls back to the current document's map, so the tools
// also work before a scenario exists. The result is null when neither has one, and callers have to
// test for that.
MapTerrainTable* SightTable()
{
    if (ScenScenario* scenario = ScenScenario::Get())
        if (MapTerrainTable* table = scenario->GetTerrainTable())
            return table;
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    Map* map = document ? document->GetMap() : nullptr;
    return map ? &map->GetTerrainTable() : nullptr;
}

ZRSize<int32_t> SightMapSize()
{
    MapTerrainTable* table = SightTable();
    return table ? table->GetMap().GetSize() : ZRSize<int32_t>();
}

ZRPoint<int32_t> ClampToSightMap(const ZRPoint<int32_t>& point)
{
    // std::clamp needs a lower bound that is not above the upper one, so the max keeps the bound
    // at 0 when the size is empty. On a map 100 wide, x = 120 becomes 99 and x = -5 becomes 0.
    const ZRSize<int32_t> size = SightMapSize();
    return ZRPoint<int32_t>(std::clamp(point.GetX(), 0, std::max(0, size.GetX() - 1)),
                            std::clamp(point.GetY(), 0, std::max(0, size.GetY() - 1)));
}

// The point tools' target: a man on the move, in a road column.
void SetPointTarget(LineOfSightRequest& request)
{
    request.targetKind = 0;
    request.targetState = 1;
    request.column = 1;
    request.targetFormation = 1;
}

} // namespace

// ---- the point line ----

void ToolLOS::SetConditions(LineOfSightRequest& request, bool editorDaylight)
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
    ScenHourlyWeather hour;
    // The fixed conditions stand in for the editor's daylight and also for a missing region, so
    // weather and light get filled in either way. The moon phase below still comes from the region
    // when there is one, even in editor daylight.
    if (editorDaylight || !region)
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    else
        hour = region->GetCurrentConditions();
    request.weather = ScenWeatherRegion::GetObscuration(hour);
    request.light = ScenWeatherRegion::GetLightLevel(hour, region ? region->GetMoonPhase() : 0);
}

std::vector<ToolSightElement> ToolLOS::ComputeLine(const ZRPoint<int32_t>& observer, const ZRPoint<int32_t>& target)
{
    std::vector<ToolSightElement> line;
    // The table's sight caches are the game's too: read beside no game cycle.
    ThreadResourceLock model(GameEventThread::GetModelLock(), true);
    MapTerrainTable* table = SightTable();
    // The terrain's own line gives the point twice; a line of no length shows nothing.
    if (!table || observer == target)
        return line;
    std::vector<ZRPoint<int32_t>> points;
    // The table decides where the samples lie; each one then gets its own visibility query below.
    table->SampleSightLine(observer, target, points);
    // The list is cut, not thinned out: a very long line loses the samples after the first
    // kMaxSamples.
    if (points.size() > kMaxSamples)
        points.resize(kMaxSamples);
    LineOfSightRequest request;
    SetConditions(request, ScenarioDocument::CurrentIsEditor());
    SetPointTarget(request);
    request.observer = observer;
    line.reserve(points.size());
    // Only the target changes from sample to sample. Observer, weather and light are set once, and
    // the lock is held over the whole loop, so the samples of one line share the same conditions.
    for (const ZRPoint<int32_t>& point : points) {
        request.target = point;
        line.push_back({point, table->GetVisibility(request, kEndRadius, kEndRadius)});
    }
    return line;
}

// Only stores the start; the first OnLeftDrag draws. A drag that begins off the map starts from
// the nearest edge cell.
void ToolLOS::OnLeftDragBegin(const ToolEvent& event) { m_observer = ClampToSightMap(event.GetMapPoint()); }

void ToolLOS::OnLeftDrag(const ToolEvent& event)
{
    // The view is handed a complete new line at each move. Dragging back onto the start gives an
    // empty list, which replaces the line shown before.
    if (event.view)
        event.view->SetLineOfSight(ComputeLine(m_observer, ClampToSightMap(event.GetMapPoint())));
}

void ToolLOS::OnLeftDragEnd(const ToolEvent& event)
{
    if (event.view)
        event.view->ClearLineOfSight();
}

void ToolLOS::OnLeftDoubleClick(const ToolEvent&) { maptools::SelectTool(ToolArrow::kCode); }

// ---- the area ----

ToolLOSArea::~ToolLOSArea()
{
    // The area stays on the view after the click that made it, and a click may have come from any
    // view, so leaving the tool clears them all.
    for (ToolView* view : ToolView::GetAllViews())
        view->ClearLineOfSightArea();
}

std::vector<ToolSightElement> ToolLOSArea::ComputeArea(const ZRPoint<int32_t>& point)
{
    std::vector<ToolSightElement> area;
    ThreadResourceLock model(GameEventThread::GetModelLock(), true);
    MapTerrainTable* table = SightTable();
    if (!table)
        return area;
    std::vector<ZRPoint<int32_t>> cells;
    table->GetCellsInRadius(point, kRadius, cells);
    LineOfSightRequest request;
    ToolLOS::SetConditions(request, ScenarioDocument::CurrentIsEditor());
    SetPointTarget(request);
    request.observer = point;
    for (const ZRPoint<int32_t>& cell : cells) {
        // The observer's own cell is not queried. It is entered with -1, a value no other entry
        // can have because the rest must be above 0.
        if (cell == point) {
            area.push_back({cell, CPodFloat(-1)});
            continue;
        }
        request.target = cell;
        const CPodFloat value = table->GetVisibility(request, ToolLOS::kEndRadius, ToolLOS::kEndRadius);
        // Cells with no visibility are left out, so a cell missing from the result is one that
        // cannot be seen.
        if (value > CPodFloat(0))
            area.push_back({cell, value});
    }
    return area;
}

void ToolLOSArea::OnLeftSingleClick(const ToolEvent& event)
{
    const ZRPoint<int32_t> point = event.GetMapPoint();
    // Clamping serves as the bounds test here: a point off the map comes back changed. On a map
    // 100 wide, (100, 5) becomes (99, 5) and is refused with a beep, where the drag tools would
    // move it to the edge.
    if (SightTable() == nullptr || ClampToSightMap(point) != point) {
        platform::Beep();
        return;
    }
    if (event.view)
        event.view->SetLineOfSightArea(ComputeArea(point));
}

void ToolLOSArea::OnLeftDoubleClick(const ToolEvent&) { maptools::SelectTool(ToolArrow::kCode); }

// ---- the unit's line ----

std::vector<ToolSightElement> ToolUnitLOS::ComputeUnitLine(const GameAnimForce& observer,
                                                           const ZRPoint<int32_t>& target)
{
    std::vector<ToolSightElement> line;
    ThreadResourceLock model(GameEventThread::GetModelLock(), true);
    MapTerrainTable* table = SightTable();
    const ScenBaseForce* unit = observer.GetForce();
    if (!table || !unit)
        return line;
    LineOfSightRequest request;
    // The unit sees in the hour of the game, in the editor too.
    ToolLOS::SetConditions(request, false);
    request.observer = observer.GetDisplayPosition();
    // The target is the same as in SetPointTarget except for the formation, which is 11 here and
    // not 1.
    request.target = target;
    request.targetKind = 0;
    request.targetState = 1;
    request.column = 1;
    request.targetFormation = 11;
    std::vector<VisibilityProfilePoint> profile;
    // One profile call returns points and values together, so there is no query for each sample as
    // in ComputeLine. The observer's end uses the unit's own radius, the target's end the common
    // one.
    table->GetVisibilityProfile(request, profile, unit->GetObserverRadius(), ToolLOS::kEndRadius);
    line.reserve(profile.size());
    for (const VisibilityProfilePoint& sample : profile)
        line.push_back({sample.point, sample.visibility});
    return line;
}

// m_observer is used only as an identity: it is compared with the selection's records, and the
// force is taken from the record that matches.
GameAnimForce* ToolUnitLOS::FindObserver() const
{
    if (!m_observer || !ToolSelections::HasInstance())
        return nullptr;
    // Only a record still held is read: a unit that died has left the selection.
    for (const ToolSelectedObject& record : ToolSelections::GetInstance().GetSelectedForces())
        if (record.GetObject() == m_observer)
            return ToolSelectedForce::ForceOf(record);
    return nullptr;
}

void ToolUnitLOS::ShowLine(const ToolEvent& event)
{
    // Looked up again at each move, since the unit can leave the selection during a drag. Once
    // lost it is forgotten, so the rest of the drag shows no line even if the unit is selected
    // again.
    GameAnimForce* observer = FindObserver();
    if (!observer)
        m_observer = nullptr;
    if (!event.view)
        return;
    if (observer)
        event.view->SetLineOfSight(ComputeUnitLine(*observer, event.GetMapPoint()));
    else
        event.view->ClearLineOfSight();
}

void ToolUnitLOS::OnLeftDragBegin(const ToolEvent& event)
{
    m_observer = nullptr;
    if (ToolSelections::HasInstance()) {
        const std::vector<ToolSelectedObject>& units = ToolSelections::GetInstance().GetSelectedForces();
        // Only the first selected unit can be the observer. If its record yields no force,
        // m_observer stays null and ShowLine clears the view's line.
        if (!units.empty() && ToolSelectedForce::ForceOf(units.front()))
            m_observer = units.front().GetObject();
    }
    ShowLine(event);
}

void ToolUnitLOS::OnLeftDrag(const ToolEvent& event) { ShowLine(event); }

void ToolUnitLOS::OnLeftDragEnd(const ToolEvent& event)
{
    m_observer = nullptr;
    if (event.view)
        event.view->ClearLineOfSight();
}

void ToolUnitLOS::OnLeftDoubleClick(const ToolEvent&) { maptools::SelectTool(ToolArrow::kCode); }

// ---- the threats of a unit ----

ToolUnitToUnitLOS::ToolUnitToUnitLOS() : ToolState(kCode)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    // A single selected unit for which HasSelection(4) holds is carried over into the tool, and
    // only task objects are cleared. Any other selection is dropped whole.
    if (selection.GetSelectedForces().size() == 1 && selection.HasSelection(4))
        selection.Clear(ToolSelections::kClearTaskObjects);
    else
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

void ToolUnitToUnitLOS::OnLeftClick(const ToolEvent& event)
{
    if (!ScenarioDocument::CurrentIsGame())
        return;
    ToolView* view = event.view;
    if (view) {
        // The event's coordinates already have the origin offset subtracted, while the popup test
        // wants it included, so it is added back: 280 with an offset of 20 is tested as 300.
        const platform::Point origin = view->GetOriginOffset();
        const bool onPopup = view->IsTerrainPopupAt({event.x + origin.x, event.y + origin.y});
        // A click hides the popup wherever it lands. One that lands on the popup does nothing more
        // and leaves the selection alone.
        view->HideTerrainPopup();
        if (onPopup)
            return;
    }
    ToolSelections& selection = ToolSelections::GetInstance();
    std::vector<ToolSelectedObject> found;
    const int32_t zoom = view ? view->GetScaleStep() : 0;
    // The last force found decides whether the click counts as a hit. If there is none, or it is
    // not real, the click clears the selection.
    const GameAnimForce* last = selection.FindForcesAt(view, event.GetMapPoint(), zoom, found)
                                    ? ToolSelectedForce::ForceOf(found.back())
                                    : nullptr;
    if (!last || !last->GetData().IsReal()) {
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    } else {
        // Picked and copied while the old selection still stands; only then is that selection
        // replaced.
        const ToolSelectedObject chosen = found[ToolArrow::ChooseByCycling(found)];
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(chosen);
    }
    ToolView::UpdateAllViews();
}

void ToolUnitToUnitLOS::OnLeftDoubleClick(const ToolEvent&) { maptools::SelectTool(ToolArrow::kCode); }
