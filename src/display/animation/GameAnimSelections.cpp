/*
 * Draws the layer that follows the user's selection: the objectives, the selected units with their
 * brackets and link lines, their tasks, and the selected way-points with their routes. Refresh
 * collects the selection anew at each redraw, and its order of calls decides what lies on top.
 * During a drag the stored positions stay as they are; the drag offset, kept in map units, is
 * turned into pixels and added through scoped draw offsets. Update handles the other end of a
 * drag, when the units are dropped.
 */
#include "display/animation/GameAnimSelections.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/model/ColorBlends.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"

GameAnimSelections::GameAnimSelections() { ToolSelections::GetInstance().Attach(this); }

void GameAnimSelections::Update(int code, void* argument)
{
    // The units are reset only if the selection still reports the drag when the drop notice
    // arrives. HasInstance is asked first, so that GetInstance is not called without an instance.
    if (code == ToolArrow::kDropNotice && ToolSelections::HasInstance() && ToolSelections::GetInstance().IsDraggingUnits())
        for (GameAnimForce* unit : CollectSelectedUnits())
            unit->ResetFromUnit();
    ZRObserver::Update(code, argument);
}

std::vector<GameAnimForce*> GameAnimSelections::CollectSelectedUnits()
{
    std::vector<GameAnimForce*> units;
    if (!ToolSelections::HasInstance())
        return units;
    for (const ToolSelectedObject& record : ToolSelections::GetInstance().GetSelectedForces())
        if (GameAnimForce* unit = ToolSelectedForce::ForceOf(record)) {
            // Units in other states, such as destroyed ones, stay selected but are left out here,
            // and so get no symbol, bracket or task lines from Refresh.
            const int32_t status = unit->GetData().GetStatus();
            if (status == ScenBaseForce::kStatusOnMap || status == ScenBaseForce::kStatusReinforcement)
                units.push_back(unit);
        }
    return units;
}

// The pointers returned are plain ones; Refresh wraps them in counted pointers before it draws.
std::vector<GameAnimWayPoint*> GameAnimSelections::CollectSelectedWayPoints()
{
    std::vector<GameAnimWayPoint*> points;
    if (!ToolSelections::HasInstance())
        return points;
    for (const ToolSelectedObject& record : ToolSelections::GetInstance().GetSelectedTaskObjects())
        if (GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(record))
            points.push_back(point);
    return points;
}

namespace {

// The unit-to-unit line-of-sight tool.
constexpr int32_t kLineOfSightTool = 13;

// An under-stroke and an over-stroke, from the other unit to the selected one.
void DrawPairedLine(GameAnimRefreshContext& context, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                    uint32_t under, uint32_t over)
{
    // The wide line must come first: the narrow one then covers its middle and leaves the under
    // colour as an edge on both sides.
    context.DrawLine(from, to, ZRColor(under), 3);
    context.DrawLine(from, to, ZRColor(over), 1);
}

bool ShownAndFiltered(const GameAnimForce* unit, const ZRMapViewOptions& options)
{
    // Null is accepted, so callers may pass the animated unit of a force without testing whether
    // it has one.
    return unit && unit->GetData().IsOnMap() && unit->MatchesFilter(options);
}

// The one selected unit with its subordinates and superiors and the lines to them.
void DrawCommandLines(GameAnimRefreshContext& context, GameAnimForce& unit)
{
    const ZRMapViewOptions& options = context.GetViewOptions();
    const int32_t structure = options.GetReservedValue();
    const GameAnimForceData& data = unit.GetData();
    ScenForceGroup* group = data.GetForceGroupForViewWithFallbacks(structure, true);
    std::vector<GameAnimForce*> children;
    // The tree is searched only for a unit on the map and a group with a root and members;
    // otherwise the list of subordinates stays empty and only the superiors remain to be drawn.
    if (group && group->GetRootForce() && group->CountForces() > 0 && data.IsOnMap())
        if (const ScenForceNode* node = group->FindNode(unit.GetForce()))
            for (const ScenForceNode* child : node->GetChildren()) {
                const ScenRealForce* force = child->GetObject();
                GameAnimForce* anim = force ? force->GetAnimForce() : nullptr;
                if (ShownAndFiltered(anim, options))
                    children.push_back(anim);
            }
    // Subordinates first, then the superiors, then the unit itself, so that the selected symbol
    // covers the others where they overlap. The lines follow last and run over all the symbols.
    for (GameAnimForce* child : children)
        child->DrawUnit(context);
    GameAnimForce* superior = data.GetOrganisationSuperior(structure);
    GameAnimForce* reporting = data.GetReportingSuperior();
    if (superior)
        superior->DrawUnit(context);
    if (reporting)
        reporting->DrawUnit(context);
    unit.DrawUnit(context);
    unit.DrawRangeDisplay(context);
    const ZRPoint<int32_t> at = unit.GetDisplayPosition();
    for (GameAnimForce* child : children)
        DrawPairedLine(context, child->GetDisplayPosition(), at, 0x206020u, 0x40C040u);
    // The low byte of a colour is red, as the yellow of the selection corners, 0x00FFFF, shows, so
    // 0xFF4040 is a blue line.
    if (superior && superior->MatchesFilter(options))
        DrawPairedLine(context, superior->GetDisplayPosition(), at, 0x802020u, 0xFF4040u);
    // When one unit is both kinds of superior, the two lines coincide and this one covers the line
    // before it.
    if (reporting && reporting->MatchesFilter(options))
        DrawPairedLine(context, reporting->GetDisplayPosition(), at, 0x705656u, 0x947070u);
}

// The one selected unit with the lines from its base, or from the entry
// point a base draws on, and from the units a base supplies. The lines are
// read from the unit and its depot as they stand.
void DrawSupplyLines(GameAnimRefreshContext& context, GameAnimForce& unit)
{
    const ZRMapViewOptions& options = context.GetViewOptions();
    unit.DrawUnit(context);
    unit.DrawRangeDisplay(context);
    // Only a real force is asked for a base or a depot; for any other the symbol and range display
    // above are all that is drawn.
    const auto* force = dynamic_cast<const ScenRealForce*>(unit.GetForce());
    if (!force)
        return;
    const ZRPoint<int32_t> at = unit.GetDisplayPosition();
    const uint32_t own = ScenBaseForce::GetSupplyLineColour(unit.GetData().GetSupplyRouteState(), true).GetColor();
    const ScenRealForce* base = force->GetSupplyBase();
    GameAnimForce* baseShown = base ? base->GetAnimForce() : nullptr;
    // A supply base that is shown comes first. The entry point is tried only for a unit that is
    // itself a base and whose own supply base is absent, off the map or filtered out.
    if (ShownAndFiltered(baseShown, options)) {
        DrawPairedLine(context, baseShown->GetDisplayPosition(), at, 0x000000u, own);
    } else if (force->IsBase()) {
        if (const ScenSupplyEntryPoint* entryPoint = force->GetSupplyEntryPoint())
            DrawPairedLine(context, entryPoint->GetLocation(), at, 0x000000u, own);
    }
    const ScenDepot* depot = force->IsBase() ? force->GetDepot() : nullptr;
    if (!depot)
        return;
    // Each line takes its colour from the supply state of the unit supplied, not from that of the
    // selected base, so lines from one depot may differ.
    for (const CPodIDPtr<ScenRealForce>& entry : depot->GetDrawingUnits())
        if (const ScenRealForce* supplied = entry.Get())
            if (ShownAndFiltered(supplied->GetAnimForce(), options))
                DrawPairedLine(context, supplied->GetLocation(), at, 0x000000u,
                               ScenBaseForce::GetSupplyLineColour(supplied->GetSupplyState(), false).GetColor());
}

// The one selected unit with the lines from the enemies that threaten it, as
// its snapshot holds them, redder as the threat weighs more.
void DrawLinesOfSight(GameAnimRefreshContext& context, GameAnimForce& unit)
{
    unit.DrawUnit(context);
    unit.DrawRangeDisplay(context);
    if (!unit.GetData().IsReal())
        return;
    const ZRPoint<int32_t> at = unit.GetDisplayPosition();
    // The picture is loaded once for each threat, so that the tests and both lines below work on
    // the same one even if the holder changes meanwhile.
    for (const GameAnimThreat& threat : unit.GetData().GetVisibleThreats()) {
        // A picture of the last refresh may have gone since.
        const GameAnimForce* shown = threat.enemy ? threat.enemy->load() : nullptr;
        if (!shown || shown->IsDead() || !shown->GetData().IsOnMap())
            continue;
        // Each threat's black line is followed at once by its coloured one, so where lines cross,
        // a later threat covers an earlier one, edge included.
        context.DrawLine(shown->GetDisplayPosition(), at, ZRColor(0x000000u), 5);
        context.DrawLine(shown->GetDisplayPosition(), at, BlackToRedColor(threat.intensity), 3);
    }
}

void DrawHighlightedLegs(GameAnimRefreshContext& context, const GameAnimWayPoint& point, int32_t kind)
{
    for (const GameAnimWayPoint::Leg& leg : point.GetData().GetLegs()) {
        // A leg needs two points to have a stretch to draw.
        if (leg.size() < 2)
            continue;
        // Other kinds, objectives among them, get no highlighted route.
        if (kind == GameAnimTask::kPlayerOrder)
            context.DrawRouteYellow(leg);
        else if (kind == GameAnimTask::kUnitTask)
            context.DrawRouteOlive(leg);
    }
}

} // namespace

bool GameAnimSelections::Refresh(GameAnimRefreshContext& context)
{
    const ZRMapViewOptions& options = context.GetViewOptions();
    GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current();
    if (options.GetObjectives() && handler) {
        // A copy of the list, not a reference: its counted pointers hold the objectives through
        // the loop even if the handler's own list changes.
        const std::vector<CPtr<GameAnimTask>> objectives = handler->GetTasks();
        for (const CPtr<GameAnimTask>& objective : objectives)
            objective->Refresh(context);
    }
    // The objectives above depend on the view's options alone; everything from here on needs a
    // selection.
    if (!ToolSelections::HasInstance())
        return true;
    const ToolSelections& selection = ToolSelections::GetInstance();
    const int16_t zoom = options.GetScaleStep();
    const ZRSize<int32_t>& drag = selection.GetDragOffset();
    const bool lineOfSightTool = maptools::GetChosenToolCode() == kLineOfSightTool;
    const bool game = ScenarioDocument::CurrentIsGame();

    std::vector<GameAnimForce*> units;
    if (options.GetUnits()) {
        units = CollectSelectedUnits();
        const bool draggingUnits = selection.IsDraggingUnits();
        // Lasts to the end of this block, so the link lines and brackets move with dragged units
        // while the tasks drawn after it do not. A drag of 640 map units at zoom 3 shifts by 640
        // >> 3 = 80 pixels.
        const GameAnimSetDrawOffset shift(context, draggingUnits ? drag.GetX() >> zoom : 0,
                                          draggingUnits ? drag.GetY() >> zoom : 0);
        // Link lines need a game and exactly one unit. A link display of 2 turns them off, but the
        // line-of-sight tool overrides that, and it also takes precedence over displays 0 and 1
        // below.
        const bool single = game && units.size() == 1 &&
                            (options.GetLinkDisplay() != 2 || lineOfSightTool) &&
                            (selection.HasSelection(4) || selection.HasSelection(17));
        if (single && lineOfSightTool)
            DrawLinesOfSight(context, *units.front());
        else if (single && options.GetLinkDisplay() == 0)
            DrawCommandLines(context, *units.front());
        else if (single && options.GetLinkDisplay() == 1)
            DrawSupplyLines(context, *units.front());
        else {
            // Two loops, so that all symbols are down before the first range display and none of
            // them covers another unit's.
            for (GameAnimForce* unit : units)
                unit->DrawUnit(context);
            for (GameAnimForce* unit : units)
                unit->DrawRangeDisplay(context);
        }
        const bool small = options.GetIconSizeChoice() != 0;
        // Half the symbol and two pixels more, in map units.
        const int32_t halfWidth = ((small ? 12 : 18) / 2 + 2) << zoom;
        const int32_t halfHeight = ((small ? 12 : 16) / 2 + 2) << zoom;
        for (GameAnimForce* unit : units) {
            if (!unit->MatchesFilter(options))
                continue;
            const ZRPoint<int32_t> at = unit->GetDisplayPosition();
            context.DrawSelectionCorners(ZRRect<int32_t>(at.GetX() - halfWidth, at.GetY() - halfHeight,
                                                         at.GetX() + halfWidth, at.GetY() + halfHeight));
        }
    }

    if (options.GetTasks() && !lineOfSightTool) {
        // The list was filled only if the view shows units, so with units switched off both loops
        // draw nothing.
        for (GameAnimForce* unit : units)
            unit->DrawTasks(context);
        for (GameAnimForce* unit : units)
            unit->DrawGameTasks(context);
    }

    if (lineOfSightTool)
        return true;
    const bool objectiveChosen = options.GetObjectives() && selection.HasSelection(12);
    // Selection kind 12 shuts this case out even when objectives are hidden, in which case no
    // way-points are drawn at all.
    const bool wayPointsChosen = options.GetTasks() && selection.HasSelection(8) && !selection.HasSelection(12);
    if (!objectiveChosen && !wayPointsChosen)
        return true;
    // Held while they are drawn.
    std::vector<CPtr<GameAnimWayPoint>> points;
    // A way-point without a task is dropped here, because the loops below use its task without a
    // test.
    for (GameAnimWayPoint* point : CollectSelectedWayPoints())
        if (point->GetTask())
            points.emplace_back(point);
    std::vector<GameAnimTask*> firstLegs;
    for (const CPtr<GameAnimWayPoint>& point : points) {
        GameAnimTask* marker = point->GetTask();
        // Such a point stands for its task's first way-point, whose legs are drawn once per task.
        // With points 0, 1 and 2 selected and 1 without legs, the task is listed once, and point 2
        // draws its own legs.
        if (point->GetData().GetIndex() == 0 || point->GetData().GetLegs().empty()) {
            if (std::find(firstLegs.begin(), firstLegs.end(), marker) == firstLegs.end())
                firstLegs.push_back(marker);
        } else {
            DrawHighlightedLegs(context, *point, marker->GetKind());
        }
    }
    // A followed route lies wholly on way-point 0.
    for (GameAnimTask* marker : firstLegs)
        if (!marker->GetWayPoints().empty())
            DrawHighlightedLegs(context, *marker->GetWayPoints().front(), marker->GetKind());
    // Comes after the routes so that the circles and boxes lie over them. A player order gets a
    // box in a game and a circle elsewhere; a unit task gets neither.
    for (const CPtr<GameAnimWayPoint>& point : points) {
        GameAnimTask* marker = point->GetTask();
        if (marker->GetKind() == GameAnimTask::kObjective)
            context.DrawObjectiveCircle(point->GetData());
        else if (marker->GetKind() == GameAnimTask::kPlayerOrder && game)
            marker->DrawFrontageBox(context, point->GetData().GetLocation());
        else if (marker->GetKind() == GameAnimTask::kPlayerOrder)
            context.DrawFrontageCircle(point->GetData(), marker->GetData());
    }
    // This shift stays in force until the function returns, so the drag below adds to it: a drag
    // of 80 pixels to the right puts the frames at (73, -8), while the icons stay at the points'
    // stored places.
    const GameAnimSetDrawOffset icon(context, -7, -8);
    for (const CPtr<GameAnimWayPoint>& point : points)
        context.DrawSelectedWayPointIcon(point->GetData());
    if (selection.IsDraggingTaskObjects()) {
        const GameAnimSetDrawOffset frame(context, drag.GetX() >> zoom, drag.GetY() >> zoom);
        for (const CPtr<GameAnimWayPoint>& point : points)
            context.DrawWayPointFrame(point->GetData());
    }
    return true;
}
