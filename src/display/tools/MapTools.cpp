#include "display/tools/MapTools.h"

#include <algorithm>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/datawindows/DataWindowFlag.h"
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

void AnnounceSwitch()
{
    ToolView::UpdateAllViews();
    ToolView::NotifyToolChanged();
    maptools::ToolNotices().Notify(maptools::kToolChanged, nullptr);
}

// A tool of a code that switching makes without further data; null for others.
std::unique_ptr<ToolState> MakeTool(int32_t code)
{
    switch (code) {
    case ToolArrow::kCode:
        return std::make_unique<ToolArrow>();
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
        return std::make_unique<ToolState>(code);
    default:
        return nullptr;
    }
}

} // namespace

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

    // The selected way-points of the player's orders wait for the animated
    // way-points that know their order and number.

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
    ToolView::ResetAllInteractions();
    SavedTool().reset();
    if (std::unique_ptr<ToolState> tool = MakeTool(code))
        ActiveTool() = std::move(tool);
    AnnounceSwitch();
}

void SelectNewTaskTool(int32_t taskType)
{
    ToolView::ResetAllInteractions();
    SavedTool().reset();
    ActiveTool() = std::make_unique<ToolNewTask>(taskType);
    AnnounceSwitch();
}

void SelectPathTool(int32_t routeKind, int32_t movementClass)
{
    ToolView::ResetAllInteractions();
    SavedTool().reset();
    if (routeKind >= 0 && routeKind <= 7)
        ActiveTool() = std::make_unique<ToolPath>(routeKind, movementClass);
    AnnounceSwitch();
}

void PushTemporaryTool(int32_t code)
{
    if (GetActiveToolCode() == code)
        return;
    ToolView::ResetAllInteractions();
    if (!SavedTool())
        SavedTool() = std::move(ActiveTool());
    if (code != 13)
        if (std::unique_ptr<ToolState> tool = MakeTool(code))
            ActiveTool() = std::move(tool);
    AnnounceSwitch();
}

void PopTemporaryTool()
{
    if (!SavedTool())
        return;
    ToolView::ResetAllInteractions();
    // The temporary tool goes at once, also when its own handler asked.
    ActiveTool() = std::move(SavedTool());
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
    SavedTool().reset();
    ActiveTool().reset();
}

} // namespace maptools
