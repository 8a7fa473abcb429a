#include "display/tools/MapTools.h"

#include <algorithm>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimTask.h"
#include "app/orders/GameTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"

namespace {

std::unique_ptr<ToolState>& ActiveTool()
{
    static std::unique_ptr<ToolState> tool;
    return tool;
}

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

int& DispatchDepth()
{
    static int depth = 0;
    return depth;
}

ToolFactory*& RegisteredFactory()
{
    static ToolFactory* factory = nullptr;
    return factory;
}

// The tool held goes into the retired holder, never deleted on the spot.
void RetireTool(std::unique_ptr<ToolState>& holder)
{
    if (holder)
        RetiredTools().push_back(std::move(holder));
}

void ReplaceTool(std::unique_ptr<ToolState>& holder, std::unique_ptr<ToolState> tool)
{
    RetireTool(holder);
    holder = std::move(tool);
}

// Steps (a) and (b) of a switch; outside any dispatch the tools retired
// before go now.
void BeginSwitch()
{
    if (DispatchDepth() == 0)
        RetiredTools().clear();
    ToolView::ResetAllInteractions();
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().DropRouteDisplay();
}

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
    case 9:
        return factory.CreateLOSTool();
    case 10:
        return factory.CreateLOSAreaTool();
    case 12:
        return factory.CreateUnitLOSTool();
    case 13:
        return factory.CreateUnitToUnitLOSTool();
    case 14:
        return factory.CreateSepTool();
    default:
        return nullptr;
    }
}

} // namespace

ToolFactory::ToolFactory() : m_previous(RegisteredFactory()) { RegisteredFactory() = this; }

ToolFactory::~ToolFactory()
{
    if (RegisteredFactory() == this)
        RegisteredFactory() = m_previous;
}

ToolFactory& ToolFactory::Get()
{
    if (ToolFactory* factory = RegisteredFactory())
        return *factory;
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
// The sight tools and the supply entry point tool record their code only.
std::unique_ptr<ToolState> ToolFactory::CreateLOSTool() { return std::make_unique<ToolState>(9); }
std::unique_ptr<ToolState> ToolFactory::CreateLOSAreaTool() { return std::make_unique<ToolState>(10); }
std::unique_ptr<ToolState> ToolFactory::CreateUnitLOSTool() { return std::make_unique<ToolState>(12); }
std::unique_ptr<ToolState> ToolFactory::CreateUnitToUnitLOSTool() { return std::make_unique<ToolState>(13); }
std::unique_ptr<ToolState> ToolFactory::CreateSepTool() { return std::make_unique<ToolState>(14); }

std::unique_ptr<ToolPathDisplay> Win32ToolFactory::CreatePathDisplay(const std::vector<ZRPoint<int32_t>>& route)
{
    return std::make_unique<ToolPathDisplay>(route);
}

ZRPoint<int32_t> ToolEvent::GetMapPoint() const
{
    const int16_t zoom = view ? view->GetScaleStep() : 0;
    return ZRPoint<int32_t>(int32_t(x) << zoom, int32_t(y) << zoom);
}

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
    const int32_t dx = event.x - m_panStartX;
    const int32_t dy = event.y - m_panStartY;
    const ZRPoint<int32_t> scroll = event.view->GetScrollPosition();
    const platform::Rect limits = event.view->GetScrollLimits();
    const auto clamp = [](int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); };
    const int32_t nx = clamp(scroll.GetX() - dx, limits.left, limits.right);
    const int32_t ny = clamp(scroll.GetY() - dy, limits.top, limits.bottom);
    event.view->ScrollBy(nx - scroll.GetX(), ny - scroll.GetY());
}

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
    if (event.keyCode != kEscapeKey)
        maptools::PopTemporaryTool();
    return false;
}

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
            if (event.shift)
                if (const auto* real = dynamic_cast<const ScenRealForce*>(force)) {
                    plan->RemoveTasksOfForceTree(real);
                    continue;
                }
            plan->RemoveTaskOfForce(force);
        }
        game->OnPlanChanged(true, true, true);
        ToolView::UpdateAllViews();
    }

    // The selected way-points of the player's orders. A task's only way-point
    // may leave the task (and so the way-point) standing, cancelled: each
    // record is let go as it is handled, so the walk ends with the records.
    if (plan && selection.HasSelection(14)) {
        const std::vector<ToolSelectedObject> records = selection.GetSelectedTaskObjects();  // for its count
        const auto removeWayPoint = [plan](const ToolSelectedObject& record) -> GameAnimTask* {
            GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(record);
            GameAnimTask* marker = point ? point->GetTask() : nullptr;
            GameTask* task = marker ? marker->GetGameTask() : nullptr;
            if (!task || point->GetData().GetIndex() < 0 || point->GetData().GetIndex() >= task->GetWaypointCount())
                return nullptr;
            plan->RemoveWaypointOrTask(*task, point->GetData().GetIndex());
            return marker;
        };
        if (records.size() == 1) {
            GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(records.front());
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
                const size_t at = static_cast<size_t>(std::max<int32_t>(0, number - 1));
                if (at < left.size())
                    selection.Select(ToolSelectedWayPoint(left[at].Get(), 14));
            }
        } else {
            // Always the front record: a removal may drop other selected
            // way-points or renumber them.
            for (size_t round = 0; round < records.size() && selection.HasSelection(8); ++round) {
                const ToolSelectedObject front = selection.GetSelectedTaskObjects().front();
                const CPtr<GameAnimWayPoint> keep(ToolSelectedWayPoint::WayPointOf(front));
                selection.Deselect(front);
                removeWayPoint(front);
            }
            selection.Clear(ToolSelections::kClearTaskObjects);
        }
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
                    force->SetStatus(ScenBaseForce::kStatusInactive);
                }
        ToolView::UpdateAllViews();
    }

    // The supply entry points round the key's point, in the editor. Those of
    // a side are found first and then removed, so that no removal changes the
    // list being walked.
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (editor && scenario && selection.HasSelection(16)) {
        const ZRPoint<int32_t> at = event.GetMapPoint();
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
                selection.Clear(ToolSelectedObject::kSupplyEntryPoint);
                side->RemoveEntryPoint(point);
                point->Delete();
                GameAnimManager::GetInstance().PurgeDeadObjects();
            }
            ToolView::UpdateAllViews();
        }
    }
}

void ToolArrow::OnLeftDoubleClick(const ToolEvent& event)
{
    ToolState::OnLeftDoubleClick(event);
    if (!PickUnit(event, true))
        return;
    std::vector<ToolSelectedObject> found;
    // the searches visit the units in drawing order: the top-most comes last
    if (ToolSelections::GetInstance().FindForcesAt(event.view, event.GetMapPoint(), event.view->GetScaleStep(), found) &&
        !found.empty())
        event.view->OpenDataWindow(found.back());
}

bool DeleteSelectionKey(ToolState& tool, const ToolEvent& event)
{
    if (event.keyCode != 8 && event.keyCode != 270)
        return tool.ToolState::OnKeyDown(event);
    tool.DeleteSelection(event);
    return true;
}

bool ToolState::IsTemporaryTool() const { return SavedTool() && ActiveTool().get() == this; }

namespace maptools {

ZRSubject& ToolNotices()
{
    static ZRSubject notices;
    return notices;
}

ToolState* GetActiveTool() { return ActiveTool().get(); }

int32_t GetActiveToolCode() { return ActiveTool() ? ActiveTool()->GetToolCode() : 0; }

void SelectTool(int32_t code)
{
    BeginSwitch();
    RetireTool(SavedTool());
    if (std::unique_ptr<ToolState> tool = MakeTool(code))
        ReplaceTool(ActiveTool(), std::move(tool));
    AnnounceSwitch();
}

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
    if (!map || map->GetTerrainTable().GetCellSize() <= 0)
        return;
    RetireTool(SavedTool());
    if (routeKind >= 0 && routeKind <= 7)
        if (std::unique_ptr<ToolState> tool = ToolFactory::Get().CreatePathTool(routeKind, movementClass))
            ReplaceTool(ActiveTool(), std::move(tool));
    AnnounceSwitch();
}

void PushTemporaryTool(int32_t code)
{
    if (GetActiveToolCode() == code)
        return;
    BeginSwitch();
    if (!SavedTool())
        SavedTool() = std::move(ActiveTool());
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
    ReplaceTool(ActiveTool(), std::move(SavedTool()));
    AnnounceSwitch();
}

ToolState* GetSavedTool() { return SavedTool().get(); }

int32_t GetChosenToolCode()
{
    if (SavedTool())
        return SavedTool()->GetToolCode();
    return GetActiveToolCode();
}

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
    if (--DispatchDepth() == 0)
        RetiredTools().clear();
}

size_t RetiredToolCount() { return RetiredTools().size(); }

} // namespace maptools

bool ToolArrow::PickUnit(const ToolEvent& event, bool requestPane)
{
    if (!event.view)
        return false;
    ToolSelections& selection = ToolSelections::GetInstance();
    std::vector<ToolSelectedObject> found;
    if (!selection.FindForcesAt(event.view, event.GetMapPoint(), event.view->GetScaleStep(), found))
        return false;
    // The finder visits in drawing order: the last unit is drawn on top.
    const ToolSelectedObject picked = found.back();
    if (picked.GetKind() != 4 && picked.GetKind() != 5)
        return false;
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(picked);
    if (requestPane)
        selection.SetPaneRequest(true);
    return true;
}

void ToolMag::OnLeftClick(const ToolEvent& event)
{
    if (!event.view)
        return;
    const int16_t zoom = event.view->GetScaleStep();
    if (zoom > 1)
        event.view->ZoomTo(static_cast<int16_t>(zoom - 1), event.GetMapPoint());
}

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
    const ZRPoint<int32_t> clamped(std::clamp(point.GetX(), 0, std::max(0, size.GetX() - 1)),
                                   std::clamp(point.GetY(), 0, std::max(0, size.GetY() - 1)));
    if (clamped != point) {
        platform::Beep();
        return;
    }
    game->RequestStrike(point);
    if (!event.shift)
        maptools::SelectTool(ToolArrow::kCode);
}
