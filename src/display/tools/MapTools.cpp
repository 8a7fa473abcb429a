/*
 * Keeps the map's active tool and the tool set aside for a temporary one, and turns mouse and key
 * events into scrolling, selecting, dragging, deleting and placing orders. The maptools functions
 * swap tools made by the registered ToolFactory; a replaced tool is parked and not deleted at
 * once, since a tool may switch itself away from inside its own handler. DispatchScope marks a
 * running dispatch, and the parked tools go when the outermost scope ends. The tools share
 * ToolSelections: the start of a drag decides what is dragged, each move records an offset there,
 * and the release applies that offset to the objects. Orders are changed through the document's
 * GamePlan, after which the game or the edited side is brought up to date and the views are
 * redrawn.
 */
#include "display/tools/MapTools.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "ai/intel/LocationSearch.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimTask.h"
#include "app/orders/GameTask.h"
#include "display/tools/WayPointFinder.h"
#include "display/tools/Win32ToolPathDisplay.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/pod/PodContainers.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/sound.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Returned by reference so that the switching functions can move the tool out or in. It is empty
// until a first switch has made a tool, so readers have to allow for null.
std::unique_ptr<ToolState>& ActiveTool()
{
    static std::unique_ptr<ToolState> tool;
    return tool;
}

// Holds the tool to come back to while a temporary one is in use. Being non-empty is itself the
// sign of temporary mode: IsTemporaryTool, PopTemporaryTool and GetChosenToolCode all test it.
std::unique_ptr<ToolState>& SavedTool()
{
    static std::unique_ptr<ToolState> tool;
    return tool;
}

// Tools switched away while a dispatch runs, and the dispatch depth.
std::vector<std::unique_ptr<ToolState>>& RetiredTools()
{
    static std::vector<std::unique_ptr<ToolState>> tools;
    return tools;
}

// Counts the DispatchScope objects now alive. Zero means no dispatch has been announced, and only
// then may retired tools be deleted.
int& DispatchDepth()
{
    static int depth = 0;
    return depth;
}

// Top of a chain of factories: each one remembers in m_previous what was registered when it was
// constructed.
ToolFactory*& RegisteredFactory()
{
    static ToolFactory* factory = nullptr;
    return factory;
}

// The tool held goes into the retired holder, never deleted on the spot.
void RetireTool(std::unique_ptr<ToolState>& holder)
{
    // Moving from the holder leaves it null, so retiring the same holder twice adds one entry, and
    // no null ever enters the list.
    if (holder)
        RetiredTools().push_back(std::move(holder));
}

// Assigning straight over the holder would delete the old tool, possibly while one of its methods
// is still on the call stack, so it is retired first.
void ReplaceTool(std::unique_ptr<ToolState>& holder, std::unique_ptr<ToolState> tool)
{
    RetireTool(holder);
    holder = std::move(tool);
}

// Steps (a) and (b) of a switch; outside any dispatch the tools retired
// before go now.
void BeginSwitch()
{
    // The tool about to be replaced is retired after this point, so a tool that calls SelectTool
    // from its own handler outlives that call even without a DispatchScope. A second switch in the
    // same handler would delete it, which is what the scope prevents.
    if (DispatchDepth() == 0)
        RetiredTools().clear();
    // The switching functions call this before touching the holders, so the reset happens while
    // the old tool is still the active one.
    ToolView::ResetAllInteractions();
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().DropRouteDisplay();
}

// Called after the holders are settled, so a watcher that asks for the active tool's code gets the
// state after the switch. The notice also goes out when the requested code made no tool.
void AnnounceSwitch()
{
    ToolView::UpdateAllViews();
    ToolView::NotifyToolChanged();
    maptools::ToolNotices().Notify(maptools::kToolChanged, nullptr);
}

// A tool of a code that switching makes without further data; null for others.
std::unique_ptr<ToolState> MakeTool(int32_t code)
{
    ToolFactory& factory = ToolFactory::Get();
    switch (code) {
    case ToolArrow::kCode:
        return factory.CreateArrowTool();
    case ToolMag::kCode:
        return factory.CreateMagTool();
    case ToolDrag::kCode:
        return factory.CreateDragTool();
    case ToolAirStrike::kCode:
        return factory.CreateAirStrikeTool();
    case ToolLOS::kCode:
        return factory.CreateLOSTool();
    case ToolLOSArea::kCode:
        return factory.CreateLOSAreaTool();
    case ToolUnitLOS::kCode:
        return factory.CreateUnitLOSTool();
    case ToolUnitToUnitLOS::kCode:
        return factory.CreateUnitToUnitLOSTool();
    case ToolSep::kCode:
        return factory.CreateSepTool();
    // Path and new task tools need a route kind or a task type and are made elsewhere. SelectTool
    // takes null to mean that the active tool stays.
    default:
        return nullptr;
    }
}

} // namespace

// m_previous is read before this factory takes the top place. Constructing A and then B makes B
// the one in use, with A behind it.
ToolFactory::ToolFactory() : m_previous(RegisteredFactory()) { RegisteredFactory() = this; }

// Only the factory on top puts its predecessor back, so factories should be destroyed in the
// reverse order of their construction.
ToolFactory::~ToolFactory()
{
    if (RegisteredFactory() == this)
        RegisteredFactory() = m_previous;
}

ToolFactory& ToolFactory::Get()
{
    if (ToolFactory* factory = RegisteredFactory())
        return *factory;
    // The fallback is a ToolFactory too, so constructing it registers it, and later calls normally
    // return through the branch above. A factory constructed afterwards goes on top of it and
    // hands back to it when destroyed.
    static Win32ToolFactory fallback;
    return fallback;
}

std::unique_ptr<ToolState> ToolFactory::CreatePathTool(int32_t routeKind, int32_t movementClass)
{
    return std::make_unique<ToolPath>(routeKind, movementClass);
}
std::unique_ptr<ToolState> ToolFactory::CreateArrowTool() { return std::make_unique<ToolArrow>(); }
std::unique_ptr<ToolState> ToolFactory::CreateAirStrikeTool() { return std::make_unique<ToolAirStrike>(); }
std::unique_ptr<ToolState> ToolFactory::CreateDragTool() { return std::make_unique<ToolDrag>(); }
std::unique_ptr<ToolState> ToolFactory::CreateMagTool() { return std::make_unique<ToolMag>(); }
std::unique_ptr<ToolState> ToolFactory::CreateNewTaskTool(int32_t taskType)
{
    return std::make_unique<ToolNewTask>(taskType);
}
std::unique_ptr<ToolState> ToolFactory::CreateLOSTool() { return std::make_unique<ToolLOS>(); }
std::unique_ptr<ToolState> ToolFactory::CreateLOSAreaTool() { return std::make_unique<ToolLOSArea>(); }
std::unique_ptr<ToolState> ToolFactory::CreateUnitLOSTool() { return std::make_unique<ToolUnitLOS>(); }
std::unique_ptr<ToolState> ToolFactory::CreateUnitToUnitLOSTool() { return std::make_unique<ToolUnitToUnitLOS>(); }
std::unique_ptr<ToolState> ToolFactory::CreateSepTool() { return std::make_unique<ToolSep>(); }

std::unique_ptr<ToolPathDisplay> Win32ToolFactory::CreatePathDisplay(const std::vector<ZRPoint<int32_t>>& route)
{
    return std::make_unique<Win32ToolPathDisplay>(route);
}

// Scales by a power of two: each step doubles the map units one pixel stands for. With x = 100 and
// scale step 3 the result is 800. Without a view the step is 0 and the coordinates pass through
// unchanged. Both are widened to 32 bits before the shift.
ZRPoint<int32_t> ToolEvent::GetMapPoint() const
{
    const int16_t zoom = view ? view->GetScaleStep() : 0;
    return ZRPoint<int32_t>(int32_t(x) << zoom, int32_t(y) << zoom);
}

// Records where the map was grabbed; OnRightDrag measures its movement from this point.
void ToolState::OnRightDragBegin(const ToolEvent& event)
{
    m_panning = true;
    m_panStartX = event.x;
    m_panStartY = event.y;
}

void ToolState::OnRightDrag(const ToolEvent& event)
{
    if (!event.view)
        return;
    // The difference is subtracted from the scroll position so that the map follows the mouse.
    // Grabbed at x = 100 and pulled to 130, dx is 30, and a scroll position of 200 becomes 170.
    const int32_t dx = event.x - m_panStartX;
    const int32_t dy = event.y - m_panStartY;
    const ZRPoint<int32_t> scroll = event.view->GetScrollPosition();
    const platform::Rect limits = event.view->GetScrollLimits();
    // Unlike std::clamp, this still has a defined result if the low limit should lie above the
    // high one.
    const auto clamp = [](int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); };
    const int32_t nx = clamp(scroll.GetX() - dx, limits.left, limits.right);
    const int32_t ny = clamp(scroll.GetY() - dy, limits.top, limits.bottom);
    // ScrollBy takes a difference, so the clamped target is turned back into one. At scroll
    // position 10 with a left limit of 0, a pull of 30 asks for -10 and not -30.
    event.view->ScrollBy(nx - scroll.GetX(), ny - scroll.GetY());
}

// Toggles the terrain pop-up: a click on it closes it, and a click elsewhere shows it for that map
// point. ToolMag has its own version, which zooms out.
void ToolState::OnRightClick(const ToolEvent& event)
{
    ToolView* view = event.view;
    if (!view)
        return;
    // The event is in map pixels; the pop-up lies in the client area.
    const platform::Point origin = view->GetOriginOffset();
    if (view->IsTerrainPopupAt({event.x + origin.x, event.y + origin.y}))
        view->HideTerrainPopup();
    else
        view->ShowTerrainPopup(event.GetMapPoint());
}

bool ToolState::OnKeyUp(const ToolEvent& event)
{
    // Releasing a key ends a temporary tool; without a saved tool the call does nothing. The
    // release of Escape is left out. After the call this object may already be retired, so nothing
    // of it is used below.
    if (event.keyCode != kEscapeKey)
        maptools::PopTemporaryTool();
    return false;
}

// Runs through separate cases in order: orders of selected units, selected way-points, units in
// the editor, supply entry points in the editor. In a game a selected way-point (kind 14) takes
// precedence, so the units' orders as a whole are removed only when none is selected. Nothing is
// deleted while a data window is open.
void ToolState::DeleteSelection(const ToolEvent& event)
{
    if (!datawindows::IsNoDataWindowOpen()) {
        platform::PlaySystemSound("SystemExclamation", platform::SND_ALIAS | platform::SND_ASYNC);
        return;
    }
    ToolSelections& selection = ToolSelections::GetInstance();
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GameDocument* game = GameDocument::GetCurrent();
    const bool editor = ScenarioDocument::CurrentIsEditor();
    GamePlan* plan = document ? document->GetGamePlan() : nullptr;

    // The orders of the selected units, in a game.
    if (game && plan && selection.HasSelection(4) && !selection.HasSelection(14)) {
        for (const ToolSelectedObject& record : selection.GetSelectedForces()) {
            const GameAnimForce* unit = ToolSelectedForce::ForceOf(record);
            ScenBaseForce* force = unit ? unit->GetForce() : nullptr;
            if (!force)
                continue;
            // With Shift the orders of the whole force tree go, but only for a ScenRealForce.
            // Another kind of force falls through to the removal of its own order; the continue
            // keeps a real force from going through both.
            if (event.shift)
                if (const auto* real = dynamic_cast<const ScenRealForce*>(force)) {
                    plan->RemoveTasksOfForceTree(real);
                    continue;
                }
            plan->RemoveTaskOfForce(force);
        }
        // Told once after the loop, so the plan's watchers see the finished state and not one
        // change per unit.
        game->OnPlanChanged(true, true, true);
        ToolView::UpdateAllViews();
    }

    // The selected way-points of the player's orders. A task's only way-point
    // may leave the task (and so the way-point) standing, cancelled: each
    // record is let go as it is handled, so the walk ends with the records.
    if (plan && selection.HasSelection(14)) {
        // This has to be a copy: the single case below still reads the front record after Deselect
        // has taken it out of the selection.
        const std::vector<ToolSelectedObject> records = selection.GetSelectedTaskObjects();  // for its count
        const auto removeWayPoint = [plan](const ToolSelectedObject& record) -> GameAnimTask* {
            GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(record);
            GameAnimTask* marker = point ? point->GetTask() : nullptr;
            GameTask* task = marker ? marker->GetGameTask() : nullptr;
            // The index is checked against the task as it stands now, because an earlier removal
            // can have shortened it. Null tells the caller that nothing was removed.
            if (!task || point->GetData().GetIndex() < 0 || point->GetData().GetIndex() >= task->GetWaypointCount())
                return nullptr;
            plan->RemoveWaypointOrTask(*task, point->GetData().GetIndex());
            return marker;
        };
        if (records.size() == 1) {
            GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(records.front());
            // The index and the way-point count are read before the removal, which changes both. A
            // task with two way-points gives several = true and leaves one to select; a task with
            // one leaves nothing worth selecting.
            const int32_t number = point ? point->GetData().GetIndex() : 0;
            GameAnimTask* markerOfPoint = point ? point->GetTask() : nullptr;
            const GameTask* taskOfPoint = markerOfPoint ? markerOfPoint->GetGameTask() : nullptr;
            const bool several = taskOfPoint && taskOfPoint->GetWaypointCount() > 1;
            // The marker outlives the removal that refreshes it.
            const CPtr<GameAnimTask> keep(markerOfPoint);
            selection.Deselect(records.front());
            GameAnimTask* marker = removeWayPoint(records.front());
            selection.Clear(ToolSelections::kClearTaskObjects);
            if (several && marker) {
                const std::vector<CPtr<GameAnimWayPoint>>& left = marker->GetWayPoints();
                // Picks the neighbour before the removed way-point. Removing index 3 gives
                // position 2; removing index 0 gives max(0, -1) = 0, the new first one. The
                // marker's list can be shorter than the index suggests, hence the bound check.
                const size_t at = static_cast<size_t>(std::max<int32_t>(0, number - 1));
                if (at < left.size())
                    selection.Select(ToolSelectedWayPoint(left[at].Get(), 14));
            }
        } else {
            // Always the front record: a removal may drop other selected
            // way-points or renumber them.
            for (size_t round = 0; round < records.size() && selection.HasSelection(8); ++round) {
                const ToolSelectedObject front = selection.GetSelectedTaskObjects().front();
                // Keeps the way-point object alive through Deselect and the removal, since
                // removeWayPoint still reads its index and marker.
                const CPtr<GameAnimWayPoint> keep(ToolSelectedWayPoint::WayPointOf(front));
                selection.Deselect(front);
                removeWayPoint(front);
            }
            selection.Clear(ToolSelections::kClearTaskObjects);
        }
        // The editor has to carry the changed plan over to the side being edited, while a running
        // game is told that its plan changed.
        if (editor) {
            if (ScenSide* side = selection.GetSelectedSide())
                plan->ApplyToSide(*side);
        } else if (game) {
            game->OnPlanChanged(true, true, true);
        }
        ToolView::UpdateAllViews();
    }

    // The selected units become inactive, in the editor.
    if (editor && !selection.HasSelection(14) && selection.HasSelection(4)) {
        for (const ToolSelectedObject& record : selection.GetSelectedForces())
            if (const GameAnimForce* unit = ToolSelectedForce::ForceOf(record))
                if (ScenBaseForce* force = unit->GetForce()) {
                    force->SetDisplayChanged(true);
                    // The force object is kept and only its status changes, so lists and pointers
                    // that refer to it are not affected here.
                    force->SetStatus(ScenBaseForce::kStatusInactive);
                }
        ToolView::UpdateAllViews();
    }

    // The supply entry points round the key's point, in the editor. Those of
    // a side are found first and then removed, so that no removal changes the
    // list being walked.
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    // The selection only opens this case. Which points go is decided by the event's position, and
    // points of every side within reach are taken, not just the selected one. The test is made
    // once, so clearing the selection further down does not stop the walk.
    if (editor && scenario && selection.HasSelection(16)) {
        const ZRPoint<int32_t> at = event.GetMapPoint();
        // The same reach as ArrowClickRect, so the key takes what a click at that place would
        // take. The comparisons below include the border.
        const int32_t reach = 8 << (event.view ? event.view->GetScaleStep() : 0);
        for (const CPodIDPtr<ScenSide>& entry : scenario->GetSides()) {
            ScenSide* side = entry.Get();
            if (!side)
                continue;
            std::vector<ScenSupplyEntryPoint*> found;
            for (const CPodIDPtr<ScenSupplyEntryPoint>& pointEntry : side->GetEntryPoints()) {
                ScenSupplyEntryPoint* point = pointEntry.Get();
                if (!point)
                    continue;
                const ZRPoint<int32_t> p = point->GetLocation();
                if (p.GetX() >= at.GetX() - reach && p.GetX() <= at.GetX() + reach && p.GetY() >= at.GetY() - reach &&
                    p.GetY() <= at.GetY() + reach)
                    found.push_back(point);
            }
            for (ScenSupplyEntryPoint* point : found) {
                // The order matters: the selection lets go of the point first, then the side, and
                // only then is it deleted. The animation manager is purged last, when the object
                // is already dead, and before the next point is handled.
                selection.Clear(ToolSelectedObject::kSupplyEntryPoint);
                side->RemoveEntryPoint(point);
                point->Delete();
                GameAnimManager::GetInstance().PurgeDeadObjects();
            }
            ToolView::UpdateAllViews();
        }
    }
}

// Shared handling of the delete keys. It returns true for codes 8 and 270 even when
// DeleteSelection refused because a data window was open, so the key counts as used.
bool DeleteSelectionKey(ToolState& tool, const ToolEvent& event)
{
    // The qualified call goes straight to the base class. A virtual call would come back here,
    // without end, from a tool whose OnKeyDown forwards to this function.
    if (event.keyCode != 8 && event.keyCode != 270)
        return tool.ToolState::OnKeyDown(event);
    tool.DeleteSelection(event);
    return true;
}

// Both halves are needed: the saved tool itself answers false, and so does a temporary tool that
// has been switched away while its handler is still running.
bool ToolState::IsTemporaryTool() const { return SavedTool() && ActiveTool().get() == this; }

namespace maptools {

// The subject belongs to no tool, so watchers attached to it stay attached through a switch.
ZRSubject& ToolNotices()
{
    static ZRSubject notices;
    return notices;
}

ToolState* GetActiveTool() { return ActiveTool().get(); }

// Gives 0 when there is no active tool.
int32_t GetActiveToolCode() { return ActiveTool() ? ActiveTool()->GetToolCode() : 0; }

// Makes a lasting choice: the saved tool is dropped, so there is no longer anything for
// PopTemporaryTool to return to. For a code MakeTool does not know, the active tool stays, but the
// saved one is still dropped and the notice still sent.
void SelectTool(int32_t code)
{
    BeginSwitch();
    RetireTool(SavedTool());
    if (std::unique_ptr<ToolState> tool = MakeTool(code))
        ReplaceTool(ActiveTool(), std::move(tool));
    AnnounceSwitch();
}

// Follows the same steps as SelectTool, but goes to the factory directly because MakeTool has no
// task type to pass on.
void SelectNewTaskTool(int32_t taskType)
{
    BeginSwitch();
    RetireTool(SavedTool());
    if (std::unique_ptr<ToolState> tool = ToolFactory::Get().CreateNewTaskTool(taskType))
        ReplaceTool(ActiveTool(), std::move(tool));
    AnnounceSwitch();
}

void SelectPathTool(int32_t routeKind, int32_t movementClass)
{
    BeginSwitch();
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const Map* map = document ? document->GetMap() : nullptr;
    // Without a map, or with a cell size of zero or less, both tools stay as they were and no
    // notice is sent; only the resets of BeginSwitch have taken effect.
    if (!map || map->GetTerrainTable().GetCellSize() <= 0)
        return;
    RetireTool(SavedTool());
    // Route kinds outside 0 to 7 make no tool: the active one stays, though the saved one has been
    // dropped and the switch is still announced.
    if (routeKind >= 0 && routeKind <= 7)
        if (std::unique_ptr<ToolState> tool = ToolFactory::Get().CreatePathTool(routeKind, movementClass))
            ReplaceTool(ActiveTool(), std::move(tool));
    AnnounceSwitch();
}

void PushTemporaryTool(int32_t code)
{
    // Tested before BeginSwitch, so repeated calls for the tool already in use do not reset an
    // interaction in progress.
    if (GetActiveToolCode() == code)
        return;
    BeginSwitch();
    // Only the first push saves a tool. A second push before the pop replaces just the temporary
    // tool, so the pop still returns to the lasting choice. With arrow active, pushing the
    // magnifier and then the drag tool leaves arrow saved.
    if (!SavedTool())
        SavedTool() = std::move(ActiveTool());
    // After a first push the active holder is empty. For code 13 nothing is made to fill it, so
    // GetActiveTool gives null until a later switch or pop sets a tool.
    if (code != 13)
        if (std::unique_ptr<ToolState> tool = MakeTool(code))
            ReplaceTool(ActiveTool(), std::move(tool));
    AnnounceSwitch();
}

void PopTemporaryTool()
{
    if (!SavedTool())
        return;
    BeginSwitch();
    // The parameter is taken by value, so the saved holder is already empty when ReplaceTool
    // starts. The temporary tool is retired, and IsTemporaryTool is false by the time watchers are
    // told.
    ReplaceTool(ActiveTool(), std::move(SavedTool()));
    AnnounceSwitch();
}

ToolState* GetSavedTool() { return SavedTool().get(); }

// Looks past a temporary tool to the one that will be back after the pop.
int32_t GetChosenToolCode()
{
    if (SavedTool())
        return SavedTool()->GetToolCode();
    return GetActiveToolCode();
}

// Lets go of both tools without resetting interactions or telling watchers. The list is cleared
// after the retiring, so outside a dispatch the tools are deleted right here, unlike in a switch.
void ResetTools()
{
    RetireTool(SavedTool());
    RetireTool(ActiveTool());
    if (DispatchDepth() == 0)
        RetiredTools().clear();
}

DispatchScope::DispatchScope() { ++DispatchDepth(); }

DispatchScope::~DispatchScope()
{
    // With nested scopes the inner one takes the depth from 2 to 1 and leaves the retired tools
    // alone, since an outer handler may still be running in one of them.
    if (--DispatchDepth() == 0)
        RetiredTools().clear();
}

size_t RetiredToolCount() { return RetiredTools().size(); }

} // namespace maptools

// Zooming in lowers the scale step, since a pixel then covers fewer map units. From step 3 to 2 a
// pixel goes from 8 units to 4. Step 1 is the lowest a click reaches. The map point is worked out
// at the old step, before ZoomTo changes it.
void ToolMag::OnLeftClick(const ToolEvent& event)
{
    if (!event.view)
        return;
    const int16_t zoom = event.view->GetScaleStep();
    if (zoom > 1)
        event.view->ZoomTo(static_cast<int16_t>(zoom - 1), event.GetMapPoint());
}

// The opposite of the left click: each click doubles the map units per pixel, up to step 6, where
// a pixel covers 64.
void ToolMag::OnRightClick(const ToolEvent& event)
{
    if (!event.view)
        return;
    const int16_t zoom = event.view->GetScaleStep();
    if (zoom < 6)
        event.view->ZoomTo(static_cast<int16_t>(zoom + 1), event.GetMapPoint());
}

void ToolAirStrike::OnLeftClick(const ToolEvent& event)
{
    GameDocument* game = GameDocument::GetCurrent();
    const Map* map = game ? game->GetMap() : nullptr;
    if (!map) {
        platform::Beep();
        return;
    }
    const ZRPoint<int32_t> point = event.GetMapPoint();
    const ZRSize<int32_t> size = map->GetSize();
    // Clamping is used as a test for lying on the map: a point that changes was outside. On a map
    // 1000 wide, x = 1000 becomes 999 and the strike is refused. The inner max keeps the upper
    // bound from going below 0, which std::clamp requires.
    const ZRPoint<int32_t> clamped(std::clamp(point.GetX(), 0, std::max(0, size.GetX() - 1)),
                                   std::clamp(point.GetY(), 0, std::max(0, size.GetY() - 1)));
    if (clamped != point) {
        platform::Beep();
        return;
    }
    game->RequestStrike(point);
    // Shift keeps the tool for a further strike, and so does a refused click, which returned
    // above. SelectTool retires this object, so it stays the last statement.
    if (!event.shift)
        maptools::SelectTool(ToolArrow::kCode);
}

// ---- the selection tool ----

namespace {

// The map-unit square a click takes: 8 map pixels round the point.
ZRRect<int32_t> ArrowClickRect(const ToolEvent& event)
{
    const ZRPoint<int32_t> at = event.GetMapPoint();
    // The reach grows with the scale so that it looks the same size on screen: at step 2 it is 8
    // << 2 = 32 map units to each side, a square 64 wide.
    const int32_t reach = 8 << (event.view ? event.view->GetScaleStep() : 0);
    return ZRRect<int32_t>(at.GetX() - reach, at.GetY() - reach, at.GetX() + reach, at.GetY() + reach);
}

int32_t ArrowZoom(const ToolEvent& event) { return event.view ? event.view->GetScaleStep() : 0; }

// A point dropped in the view's margin or beyond the window lands on the map's edge.
void ArrowClampToMap(ZRPoint<int32_t>& point)
{
    // Without a scenario or a map the point is left as it came.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (Map* map = scenario ? scenario->GetMap() : nullptr)
        map->ClampToExtent(point);
}

// The entry points a click may pick: the player's side's (in the editor the
// side being edited).
std::vector<ScenSupplyEntryPoint*> ArrowPlayerEntryPoints()
{
    std::vector<ScenSupplyEntryPoint*> points;
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenSide* side = document ? (document->IsEditor() ? ToolSelections::GetInstance().GetSelectedSide()
                                                      : document->GetPlayerSide())
                              : nullptr;
    // In the editor no side may be chosen. The empty list then lets a click go on to way-points
    // and units.
    if (!side)
        return points;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : side->GetEntryPointList())
        if (ScenSupplyEntryPoint* point = entry.Get())
            points.push_back(point);
    return points;
}

// Gathers the points of all the scenario's sides, while ArrowPlayerEntryPoints stays with one.
// Entries that no longer lead to an object are skipped, so callers can use the pointers without a
// test.
std::vector<ScenSupplyEntryPoint*> ArrowScenarioEntryPoints()
{
    std::vector<ScenSupplyEntryPoint*> points;
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (!scenario)
        return points;
    for (const CPodIDPtr<ScenSide>& side : scenario->GetSides())
        if (side.Get())
            for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : side.Get()->GetSupplyEntryPoints())
                if (ScenSupplyEntryPoint* point = entry.Get())
                    points.push_back(point);
    return points;
}

// The first crossing point of the scenario in the rectangle.
ScenCrossingPoint* ArrowCrossingIn(const ZRRect<int32_t>& rect)
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    CPodDatabase* database = scenario ? scenario->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    for (CPodClassIterator<ScenCrossingPoint> it(*database); !it.AtEnd(); it.Next())
        if (ScenCrossingPoint* crossing = it.Current(); crossing && rect.Contains(crossing->GetLocation()))
            return crossing;
    return nullptr;
}

void ArrowInvalidate() { ToolView::UpdateAllViews(); }

} // namespace

// Lets repeated clicks step through objects lying on top of each other, from the last found back
// to the first. With three found and none selected it gives 2, and the following clicks give 1, 0
// and then 2 again. The 0 for an empty list is not a usable index, so callers check for a find
// first.
size_t ToolArrow::ChooseByCycling(const std::vector<ToolSelectedObject>& found)
{
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i].IsSelected())
            return i == 0 ? found.size() - 1 : i - 1;
    return found.empty() ? 0 : found.size() - 1;
}

bool ToolArrow::ClosePopup(const ToolEvent& event) const
{
    ToolView* view = event.view;
    if (!view)
        return false;
    const platform::Point origin = view->GetOriginOffset();
    // The hit is tested before hiding, as there would be nothing to hit afterwards. A click
    // anywhere closes the pop-up, but only one on it returns true and is used up by that.
    const bool onPopup = view->IsTerrainPopupAt({event.x + origin.x, event.y + origin.y});
    view->HideTerrainPopup();
    return onPopup;
}

// Decides what the drag will move. Objects already selected are tried before others, so that
// pressing on one of a group drags the whole group. Units and entry points can be moved only in
// the editor. If nothing is marked as dragged, OnLeftDrag draws a selection band instead.
void ToolArrow::OnLeftDragBegin(const ToolEvent& event)
{
    if (event.view)
        event.view->HideTerrainPopup();
    ToolSelections& selection = ToolSelections::GetInstance();
    m_dragStart = event.GetMapPoint();
    const bool editor = ScenarioDocument::CurrentIsEditor();
    const ZRRect<int32_t> rect = ArrowClickRect(event);
    const int32_t zoom = ArrowZoom(event);
    std::vector<ToolSelectedObject> found;

    if (editor) {
        bool hit = false;
        for (ScenSupplyEntryPoint* point : ArrowScenarioEntryPoints()) {
            const bool inside = rect.Contains(point->GetLocation());
            // The flag is written for every point, not just the hit ones, so marks left by an
            // earlier click disappear. If several points lie in the square, the last one ends up
            // selected.
            point->SetToolFlag(inside);
            if (inside) {
                selection.Clear(ToolSelectedObject::kSupplyEntryPoint);
                selection.Select(ToolSelectedSupplyEntryPoint(point));
                hit = true;
            }
        }
        selection.SetDraggingSupplyEntryPoint(hit);
    }
    if (selection.FindSelectedAt(event.view, 14, m_dragStart, zoom, found)) {
        selection.SetDraggingTaskObjects(true);
        return;
    }
    if (editor && selection.FindSelectedAt(event.view, 4, m_dragStart, zoom, found)) {
        // The intel display shows what the side knows of the units, not where
        // they stand, so they are not moved there.
        const PlotwrightDocument* scenario = PlotwrightDocument::GetCurrent();
        if (!scenario || !scenario->GetDisplayMode())
            selection.SetDraggingUnits(true);
        return;
    }
    // Only way-points of the player's orders can be picked up here, while a click in
    // SelectWayPointAt looks for all kinds.
    WayPointFinder wayPoints(m_dragStart, static_cast<int16_t>(zoom), WayPointFinder::kPlayerOrders);
    WayPointFinder::CollectWayPoints(event.view, wayPoints);
    if (!wayPoints.GetFound().empty()) {
        selection.Clear(ToolSelections::kClearTaskObjects);
        selection.Select(wayPoints.GetFound().back());
        selection.SetDraggingTaskObjects(true);
        return;
    }
    if (editor && selection.FindForcesAt(event.view, m_dragStart, zoom, found)) {
        selection.Clear(ToolSelections::kClearUnits);
        selection.Select(found.back());
        selection.SetDraggingUnits(true);
    }
}

void ToolArrow::OnLeftDrag(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    const ZRPoint<int32_t> at = event.GetMapPoint();
    if (selection.IsDragging()) {
        // The offset is the whole way from the start of the drag in map units, not the step since
        // the last event. The objects themselves stay put until the release.
        const ZRSize<int32_t> offset(at.GetX() - m_dragStart.GetX(), at.GetY() - m_dragStart.GetY());
        // Mouse moves that give the same offset are dropped, so watchers are told only when
        // something has to be drawn anew.
        if (!(offset == selection.GetDragOffset())) {
            selection.SetDragOffset(offset);
            selection.Notify(kDragNotice, &selection);
        }
        return;
    }
    // The corners are sorted so that a drag in any direction gives a proper rectangle. From (500,
    // 400) to (300, 600) the band is left 300, top 400, right 500, bottom 600.
    const ZRRect<int32_t> band(std::min(m_dragStart.GetX(), at.GetX()), std::min(m_dragStart.GetY(), at.GetY()),
                               std::max(m_dragStart.GetX(), at.GetX()), std::max(m_dragStart.GetY(), at.GetY()));
    const auto toRect = [](const ZRRect<int32_t>& r) {
        return platform::Rect{r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()};
    };
    if (event.view) {
        if (IsRubberBandShown())
            event.view->MoveRubberBand(toRect(band), toRect(m_band));
        else
            event.view->BeginRubberBand(toRect(band));
    }
    // Stored last, because MoveRubberBand above still needs the previous rectangle beside the new
    // one.
    m_band = band;
}

void ToolArrow::OnLeftDragEnd(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    const ZRSize<int32_t> offset = selection.GetDragOffset();
    // A drag that comes back to its start changes nothing. Without this test such a drag could
    // still shift a unit, as dropping snaps it to a passable place.
    const bool moved = !(offset == ZRSize<int32_t>(0, 0));
    if (selection.IsDraggingTaskObjects()) {
        if (moved)
            DropWayPoints(offset);
        selection.SetDraggingTaskObjects(false);
    } else if (selection.IsDraggingUnits()) {
        if (moved && (selection.HasSelection(4) || selection.HasSelection(17)))
            DropUnits(offset);
        selection.SetDraggingUnits(false);
    } else if (selection.IsDraggingSupplyEntryPoint()) {
        if (moved && selection.HasSelection(16))
            DropEntryPoint(offset);
        selection.SetDraggingSupplyEntryPoint(false);
    } else if (IsRubberBandShown()) {
        SelectUnitsInBand(event);
    }
    ArrowInvalidate();
}

void ToolArrow::DropWayPoints(const ZRSize<int32_t>& offset)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    // Held through the commits, each of which tells the plan's watchers.
    std::vector<CPtr<GameAnimWayPoint>> points;
    for (const ToolSelectedObject& record : selection.GetSelectedTaskObjects())
        if (GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(record))
            points.emplace_back(point);
    for (const CPtr<GameAnimWayPoint>& point : points) {
        GameAnimTask* marker = point ? point->GetTask() : nullptr;
        GameTask* task = marker ? marker->GetGameTask() : nullptr;
        const int index = point ? point->GetData().GetIndex() : -1;
        // The index is checked afresh for each way-point, since an earlier commit in this loop may
        // have changed the task.
        if (!task || index < 0 || index >= task->GetWaypointCount())
            continue;
        ZRPoint<int32_t> to(point->GetData().GetLocation().GetX() + offset.GetX(),
                            point->GetData().GetLocation().GetY() + offset.GetY());
        // Each way-point is clamped by itself, so a group pushed beyond the map's edge loses its
        // shape there.
        ArrowClampToMap(to);
        point->GetData().MoveTo(to);
        // MoveTo changes only the data held by the way-point's marker; the commit carries it over
        // to the order itself.
        point->GetData().CommitToTask();
    }
    // The game and the task display are brought up to date once, after all way-points are
    // committed.
    if (GameDocument* game = GameDocument::GetCurrent())
        game->OnPlanChanged(false, false, false);
    if (GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current())
        handler->RefreshGameTasks();
    selection.Notify(kDropNotice, &selection);
    // The editor keeps the side's tasks in step with its plan.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (document && document->IsEditor())
        if (ScenSide* side = selection.GetSelectedSide())
            if (GamePlan* plan = document->GetGamePlan())
                plan->ApplyToSide(*side);
}

void ToolArrow::DropUnits(const ZRSize<int32_t>& offset)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    for (const ToolSelectedObject& record : selection.GetSelectedForces()) {
        GameAnimForce* unit = ToolSelectedForce::ForceOf(record);
        ScenBaseForce* force = unit ? unit->GetForce() : nullptr;
        if (!force)
            continue;
        // Starts from where the symbol is drawn, which is what the user took hold of, and not from
        // the force's own location.
        ZRPoint<int32_t> to(unit->GetDisplayPosition().GetX() + offset.GetX(),
                            unit->GetDisplayPosition().GetY() + offset.GetY());
        // The unit may land beside the release point: the place is moved to one its movement class
        // can use. This has to come before SetLocation, and ResetFromUnit has to come after it, so
        // that the symbol takes over the final place.
        SnapToPassableLocation(to, force->GetMovementClass(), 0);
        force->SetLocation(to);
        force->SetDisplayChanged(true);
        // The symbol jumps to the unit's new place.
        unit->ResetFromUnit();
    }
    selection.Notify(kDropNotice, &selection);
}

void ToolArrow::DropEntryPoint(const ZRSize<int32_t>& offset)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    ScenSupplyEntryPoint* point = selection.GetSelectedSupplyEntryPoint();
    if (!point)
        return;
    ZRPoint<int32_t> to(point->GetLocation().GetX() + offset.GetX(), point->GetLocation().GetY() + offset.GetY());
    // Supplies come by road: every transport snaps as wheels do.
    SnapToPassableLocation(to, 1, 0);
    point->SetLocation(to);
    selection.Notify(kDropNotice, &selection);
}

void ToolArrow::SelectUnitsInBand(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    if (event.view)
        event.view->EndRubberBand({m_band.GetLeft(), m_band.GetTop(), m_band.GetRight(), m_band.GetBottom()});
    // A plain band replaces the selection. Shift adds to it, and Control reverses each unit in the
    // band, as the loop below shows.
    if (!event.shift && !event.control)
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    std::vector<ToolSelectedObject> found;
    selection.FindForcesIn(event.view, m_band, ArrowZoom(event), found);
    // Records of kind 5 count only when the band holds none of kind 4 or 17; otherwise they are
    // passed over in the loop.
    const bool anyReal = std::any_of(found.begin(), found.end(), [](const ToolSelectedObject& record) {
        return record.GetKind() == 4 || record.GetKind() == 17;
    });
    for (const ToolSelectedObject& record : found) {
        if (anyReal && record.GetKind() == 5)
            continue;
        if (event.control && record.IsSelected())
            selection.Deselect(record);
        else
            selection.Select(record);
    }
    // Reset only now, since ending the band and finding the units both read it. The next drag then
    // starts without this rectangle.
    m_band = ZRRect<int32_t>(-1, -1, -1, -1);
}

void ToolArrow::OnLeftSingleClick(const ToolEvent& event)
{
    if (ClosePopup(event))
        return;
    SelectAt(event);
    ArrowInvalidate();
}

// Tries the kinds of object in a fixed order and stops at the first hit: entry points, way-points,
// units, destroyed units, crossing points. A plain click that hits none of them clears the
// selection.
void ToolArrow::SelectAt(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    const ZRRect<int32_t> rect = ArrowClickRect(event);
    const ZRPoint<int32_t> at = event.GetMapPoint();
    const int32_t zoom = ArrowZoom(event);

    bool hit = false;
    for (ScenSupplyEntryPoint* point : ArrowPlayerEntryPoints()) {
        const bool inside = rect.Contains(point->GetLocation());
        point->SetToolFlag(inside);
        if (inside) {
            // Cleared for each hit, so with several points in the square only the last stays
            // selected.
            selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
            selection.Select(ToolSelectedSupplyEntryPoint(point));
            hit = true;
        }
    }
    if (hit)
        return;

    if (SelectWayPointAt(event))
        return;

    std::vector<ToolSelectedObject> found;
    const bool units = selection.FindForcesAt(event.view, at, zoom, found);
    // Control reverses only the last unit found and does not cycle. If it hits no unit the
    // selection is left alone, so a missed click does not lose a group built up with Control.
    if (event.control) {
        if (units) {
            if (found.back().IsSelected())
                selection.DeselectSelectable(found.back().GetObject());
            else
                selection.Select(found.back());
        }
        return;
    }
    selection.Clear(ToolSelections::kClearTaskObjects);
    if (units) {
        // Chosen before the selection is cleared, because the cycling depends on which of the
        // found units is selected now. The copy is what gets selected afterwards.
        const ToolSelectedObject chosen = found[ChooseByCycling(found)];
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(chosen);
        return;
    }
    if (selection.FindDestroyedForcesAt(event.view, at, zoom, found)) {
        const ToolSelectedObject chosen = found[ChooseByCycling(found)];
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        // The destroyed unit's object is wrapped in a new record of kind 7 instead of being
        // selected as it was found.
        selection.Select(ToolSelectedObject(chosen.GetObject(), 7));
        return;
    }
    if (ScenCrossingPoint* crossing = ArrowCrossingIn(rect)) {
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedCrossingPoint(crossing));
        return;
    }
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

bool ToolArrow::SelectWayPointAt(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    WayPointFinder finder(event.GetMapPoint(), static_cast<int16_t>(ArrowZoom(event)), WayPointFinder::kAllKinds);
    WayPointFinder::CollectWayPoints(event.view, finder);
    const std::vector<ToolSelectedObject>& found = finder.GetFound();
    if (found.empty())
        return false;
    // Shift only adds, while Control adds or takes away. The result is true even when Shift meets
    // a way-point already selected and changes nothing, so the caller does not go on to select a
    // unit beneath it.
    if (event.control || event.shift) {
        const ToolSelectedObject& last = found.back();
        if (!last.IsSelected())
            selection.Select(last);
        else if (event.control)
            selection.Deselect(last);
        return true;
    }
    const ToolSelectedObject chosen = found[ChooseByCycling(found)];
    // Only the task objects are cleared; selected units stay. ToolNewTask::PlaceTask relies on
    // units and a way-point being selected together to place the new order.
    selection.Clear(ToolSelections::kClearTaskObjects);
    selection.Select(chosen);
    return true;
}

void ToolArrow::OnLeftDoubleClick(const ToolEvent& event)
{
    if (ClosePopup(event))
        return;
    ToolSelections& selection = ToolSelections::GetInstance();
    const ZRRect<int32_t> rect = ArrowClickRect(event);
    const ZRPoint<int32_t> at = event.GetMapPoint();
    const int32_t zoom = ArrowZoom(event);
    std::vector<ToolSelectedObject> found;

    if (ScenarioDocument::CurrentIsEditor()) {
        // A selected object at the point is used first. Only if there is none does an ordinary
        // click's selection run, followed by a second search, so that one double click can both
        // select an object and open its window.
        if (!selection.FindSelectedAt(event.view, 1, at, zoom, found)) {
            SelectAt(event);
            selection.FindSelectedAt(event.view, 1, at, zoom, found);
        }
        if (!found.empty()) {
            if (event.view)
                event.view->OpenDataWindow(found.front());
            ArrowInvalidate();
            return;
        }
        ScenarioDocument* document = ScenarioDocument::GetCurrent();
        ScenScenario* scenario = document ? document->GetScenario() : nullptr;
        if (CPodDatabase* database = scenario ? scenario->GetDatabase() : nullptr)
            for (CPodClassIterator<ScenCrossingPoint> it(*database); !it.AtEnd(); it.Next()) {
                ScenCrossingPoint* crossing = it.Current();
                if (!crossing || !rect.Contains(crossing->GetLocation()))
                    continue;
                // Applies to every crossing point in the square, not just the first. Without Shift
                // the preparation flips between full and none: with a capacity of 40, a value of 0
                // or 25 becomes 40, and 40 becomes 0.
                if (event.shift)
                    crossing->AdvanceKind(true);
                else
                    crossing->SetDemolitionPreparation(
                        crossing->GetDemolitionPreparation() < crossing->GetCapacity() ? crossing->GetCapacity() : 0);
            }
        if (ScenSide* side = selection.GetSelectedSide()) {
            for (ScenSupplyEntryPoint* point : ArrowScenarioEntryPoints()) {
                ScenSide* owner = point->GetSide();
                // Only points whose side is allied in the same way as the side being edited are
                // opened. If several match, each has its data opened, and the last stays selected.
                if (!owner || !rect.Contains(point->GetLocation()) || owner->IsAllied() != side->IsAllied())
                    continue;
                selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
                selection.Select(ToolSelectedSupplyEntryPoint(point));
                if (event.view)
                    event.view->OpenSupplyEntryPointData(point);
            }
        }
        ArrowInvalidate();
        return;
    }

    if (SelectWayPointAt(event)) {
        // a way-point of the player's own plan opens its task's window
        const auto& objects = selection.GetSelectedTaskObjects();
        // With Control or Shift the double click only changes the selection. The kind is checked
        // because SelectWayPointAt also finds way-points other than those of the player's plan.
        if (event.view && !event.control && !event.shift && !objects.empty() && objects.front().GetKind() == 14)
            event.view->OpenDataWindow(objects.front());
        ArrowInvalidate();
        return;
    }
    const bool units = selection.FindForcesAt(event.view, at, zoom, found);
    if (event.control) {
        if (units) {
            if (found.back().IsSelected())
                selection.DeselectSelectable(found.back().GetObject());
            else
                selection.Select(ToolSelectedObject(found.back().GetObject(), 17));
        }
        ArrowInvalidate();
        return;
    }
    selection.Clear(ToolSelections::kClearTaskObjects);
    if (units) {
        // The unit already selected is preferred, normally the one the first click of the pair
        // chose. Cycling once more here would open the window of a different unit in the stack.
        const auto first = std::find_if(found.begin(), found.end(),
                                        [](const ToolSelectedObject& record) { return record.IsSelected(); });
        const ToolSelectedObject chosen = first != found.end() ? *first : found.back();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(chosen);
        if (selection.HasSelection(4))
            selection.SetPaneRequest(true);
        // the player's way to a unit's data window in the game
        if (event.view)
            event.view->OpenDataWindow(chosen);
    } else if (selection.FindDestroyedForcesAt(event.view, at, zoom, found)) {
        // A destroyed unit keeps the selection as it is.
    } else if (ScenCrossingPoint* crossing = ArrowCrossingIn(rect)) {
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedCrossingPoint(crossing));
    } else {
        ScenSupplyEntryPoint* hit = nullptr;
        for (ScenSupplyEntryPoint* point : ArrowScenarioEntryPoints()) {
            if (rect.Contains(point->GetLocation())) {
                hit = point;
                break;
            }
            point->SetToolFlag(false);
        }
        // Cleared whether or not an entry point was hit, so a double click on empty ground leaves
        // nothing selected.
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        if (hit)
            selection.Select(ToolSelectedSupplyEntryPoint(hit));
    }
    ArrowInvalidate();
}

// ---- the new task tool ----

int32_t ToolNewTask::CursorCodeOf(int32_t taskType)
{
    // Pairs of task type and cursor code. Type 16 gives 29; a type not listed, such as 1, falls
    // out of the loop and gets 7, the same as type 0.
    static constexpr int32_t kCursors[][2] = {{0, 7},   {2, 8},   {3, 9},   {4, 10},  {5, 11},  {6, 12},
                                              {7, 13},  {9, 14},  {10, 15}, {11, 16}, {12, 17}, {13, 18},
                                              {14, 19}, {15, 20}, {16, 29}, {17, 21}, {19, 22}, {22, 24},
                                              {25, 27}};
    for (const auto& entry : kCursors)
        if (entry[0] == taskType)
            return entry[1];
    return 7;
}

int32_t ToolNewTask::GetCursorCode() const
{
    return IsPanning() ? kPanCursor : CursorCodeOf(m_taskType);
}

void ToolNewTask::OnLeftClick(const ToolEvent& event)
{
    ZRPoint<int32_t> point = event.GetMapPoint();
    // A click in the view's margin, or a release beyond the window, lands on the map's edge.
    ArrowClampToMap(point);
    PlaceTask(point);
    ToolView::UpdateAllViews();
    // Shift keeps the tool for another task. A temporary tool is kept too: SelectTool would drop
    // the saved tool, whereas the key release in OnKeyUp brings it back.
    if (!event.shift && !IsTemporaryTool())
        maptools::SelectTool(ToolArrow::kCode);
}

// Has two ways of working: in the editor the task is made for the selected side, in a game for the
// selected units. Null means that no task was made, for want of a plan, a side or units, or
// because the plan refused.
GameTask* ToolNewTask::PlaceTask(const ZRPoint<int32_t>& point)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan)
        return nullptr;

    if (ScenSide* side = document->IsEditor() ? selection.GetSelectedSide() : nullptr) {
        GameTask* task = plan->CreateTaskAt(m_taskType, point);
        if (!task)
            return nullptr;
        // The plan is applied first so that the side has its own task to match the new GameTask,
        // which the lookup below searches for.
        plan->ApplyToSide(*side);
        if (ScenTask* scenTask = side->FindTaskForGameTask(*task))
            if (!side->FindVictoryConditionForTask(scenTask)) {
                // A task gets a condition only if the side has none for it yet, so there is never
                // a second one from here. The CPtr holds the new object until the database and the
                // side have been given it.
                CPtr<ScenVictoryCondition> condition(new ScenVictoryCondition());
                if (CPodDatabase* database = document->GetScenarioDatabase())
                    database->Add(condition.Get());
                condition->SetTask(scenTask);
                side->AddVictoryCondition(condition.Get());
            }
        selection.Clear(ToolSelections::kClearTaskObjects);
        if (GameAnimTask* marker = task->GetAnimTask(); marker && !marker->GetWayPoints().empty())
            selection.Select(ToolSelectedWayPoint(marker->GetWayPoints().back().Get(), 14));
        return task;
    }

    GameDocument* game = GameDocument::GetCurrent();
    // In a game an order needs someone to carry it out, so without selected units nothing is
    // placed.
    if (!game || !(selection.HasSelection(4) || selection.HasSelection(17)))
        return nullptr;
    std::vector<GamePlan::SelectedWaypoint> wayPoints;
    if (selection.HasSelection(14))
        for (const ToolSelectedObject& record : selection.GetSelectedTaskObjects())
            if (const GameAnimWayPoint* wayPoint = ToolSelectedWayPoint::WayPointOf(record))
                if (const GameAnimTask* marker = wayPoint->GetTask(); marker && marker->GetGameTask())
                    wayPoints.push_back({marker->GetGameTask(), wayPoint->GetData().GetIndex()});
    // One selected way-point fixes the place in its task after which the new one is looked for.
    // With none or several, the huge number fails the comparison further down, and the last
    // way-point is chosen.
    const int index = wayPoints.size() == 1 ? wayPoints.front().index : 999999999;
    std::vector<ScenBaseForce*> units;
    for (const ToolSelectedObject& record : selection.GetSelectedForces())
        if (const GameAnimForce* unit = ToolSelectedForce::ForceOf(record))
            if (ScenBaseForce* force = unit->GetForce())
                units.push_back(force);
    GameTask* task = plan->CreateTaskForSelection(m_taskType, point, units, wayPoints, false);
    if (!task)
        return nullptr;
    selection.Clear(ToolSelections::kClearTaskObjects);
    // Comes before GetAnimTask below, so that the display knows the task and can have a marker for
    // it when one is looked up.
    if (GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current())
        handler->AddGameTask(task);
    if (GameAnimTask* marker = task->GetAnimTask(); marker && !marker->GetWayPoints().empty()) {
        // The marker drops the way-points already passed: its list is
        // searched by the way-points' own indices.
        const std::vector<CPtr<GameAnimWayPoint>>& points = marker->GetWayPoints();
        GameAnimWayPoint* chosen = points.back().Get();
        // Selects the way-point following the one that was selected. In a task now four long,
        // index 1 passes 1 < 3 and index 2 is searched for; index 3 fails, and the last one stays
        // chosen. The last one also stays if the searched index is not in the marker's list.
        if (index < task->GetWaypointCount() - 1)
            for (const CPtr<GameAnimWayPoint>& point : points)
                if (point.Get() && point->GetData().GetIndex() == index + 1)
                    chosen = point.Get();
        selection.Select(ToolSelectedWayPoint(chosen, 14));
    }
    game->OnPlanChanged(true, true, true);
    return task;
}

// ---- the supply entry point tool ----

void ToolSep::OnLeftClick(const ToolEvent& event)
{
    CreateEntryPoint(event.GetMapPoint());
    ToolView::UpdateAllViews();
    // The same rule as for new tasks: Shift or a temporary tool keeps this tool in place. The
    // switch to the arrow happens even if no entry point could be made.
    if (!event.shift && !IsTemporaryTool())
        maptools::SelectTool(ToolArrow::kCode);
}

// Needs a selected side that belongs to a database; otherwise it returns null and changes nothing.
ScenSupplyEntryPoint* ToolSep::CreateEntryPoint(const ZRPoint<int32_t>& point)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    ScenSide* side = selection.GetSelectedSide();
    CPodDatabase* database = side ? side->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    // Numbered by count, so a deleted one's number comes back.
    int32_t count = 0;
    for (CPodVectorIterator<const ScenSide::EntryPointList> it = side->GetSupplyEntryPointIterator(); !it.AtEnd();
         it.Next())
        ++count;
    CPtr<ScenSupplyEntryPoint> entry(static_cast<ScenSupplyEntryPoint*>(ScenSupplyEntryPoint::StaticClass().Create()));
    ZRPoint<int32_t> at = point;
    // Clamped first, so that the search for a passable place starts from a point on the map.
    ArrowClampToMap(at);
    SnapToPassableLocation(at, 5, 0);
    entry->SetLocation(at);
    entry->SetSide(side);
    // The count was taken before the new point joined the side, so with two points present this
    // one becomes "SEP 3".
    entry->SetName("SEP " + std::to_string(count + 1));
    database->Add(entry.Get());
    // The side's points are read through more than one list in these tools, clicks using one and
    // the scenario-wide search another, so the new point is entered by each of these calls.
    side->AddEntryPoint(entry.Get());
    side->AddSupplyEntryPoint(entry.Get());
    side->AddEntryPointToSchedules(entry.Get());
    entry->SyncDailyPriorities();
    // The new point is already in the side's lists and loses its flag here with the rest. It is
    // set again only after both loops, which leaves this point as the marked one.
    for (ScenSupplyEntryPoint* other : ArrowScenarioEntryPoints())
        other->SetToolFlag(false);
    for (const CPodIDPtr<ScenSupplyEntryPoint>& other : side->GetSupplyEntryPoints())
        if (other.Get())
            other.Get()->SetToolFlag(false);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    entry->SetToolFlag(true);
    selection.Select(ToolSelectedSupplyEntryPoint(entry.Get()));
    return entry.Get();
}
