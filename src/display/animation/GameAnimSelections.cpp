#include "display/animation/GameAnimSelections.h"

#include <algorithm>

#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/units/ScenBaseForce.h"

std::vector<GameAnimForce*> GameAnimSelections::CollectSelectedUnits()
{
    std::vector<GameAnimForce*> units;
    if (!ToolSelections::HasInstance())
        return units;
    for (const ToolSelectedObject& record : ToolSelections::GetInstance().GetSelectedForces())
        if (GameAnimForce* unit = ToolSelectedForce::ForceOf(record)) {
            const int32_t status = unit->GetData().GetStatus();
            if (status == ScenBaseForce::kStatusOnMap || status == ScenBaseForce::kStatusReinforcement)
                units.push_back(unit);
        }
    return units;
}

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

ZRColor GameAnimSelections::ThreatColour(CPodFloat intensity)
{
    const int32_t g = std::clamp<int32_t>(CPodFloatToInt((CPodFloat(1) - intensity) * CPodFloat(255)), 0, 255);
    return ZRColor(uint32_t(0x0000FF) | (uint32_t(g) << 8));
}

void GameAnimSelections::DrawThreatLines(GameAnimRefreshContext& context)
{
    if (maptools::GetActiveToolCode() != ToolUnitToUnitLOS::kCode)
        return;
    const std::vector<ToolSelectedObject>& records = ToolSelections::GetInstance().GetSelectedForces();
    GameAnimForce* unit = records.size() == 1 ? ToolSelectedForce::ForceOf(records.front()) : nullptr;
    if (!unit || !unit->GetData().IsReal() || unit->GetData().GetVisibleThreats().empty())
        return;
    const ZRPoint<int32_t> to = unit->GetDisplayPosition();
    for (const GameAnimThreat& threat : unit->GetData().GetVisibleThreats()) {
        // A picture of the last refresh may have gone since.
        const GameAnimForce* enemy = threat.enemy ? threat.enemy->load() : nullptr;
        if (!enemy || enemy->IsDead())
            continue;
        const ZRPoint<int32_t> from = enemy->GetDisplayPosition();
        context.DrawLine(from, to, ZRColor(0x000000u), 5);
        context.DrawLine(from, to, ThreatColour(threat.intensity), 3);
    }
}

bool GameAnimSelections::Refresh(GameAnimRefreshContext& context)
{
    if (!ToolSelections::HasInstance())
        return false;
    const ToolSelections& selection = ToolSelections::GetInstance();
    const ZRMapViewOptions& options = context.GetViewOptions();
    const int16_t zoom = options.GetScaleStep();
    const ZRSize<int32_t>& drag = selection.GetDragOffset();

    if (options.GetUnits())
        DrawThreatLines(context);
    if (options.GetUnits()) {
        const bool draggingUnits = selection.IsDraggingUnits();
        const GameAnimSetDrawOffset shift(context, draggingUnits ? drag.GetX() >> zoom : 0,
                                          draggingUnits ? drag.GetY() >> zoom : 0);
        const bool small = options.GetIconSizeChoice() != 0;
        // Half the symbol and two pixels more, in map units.
        const int32_t halfWidth = ((small ? 12 : 18) / 2 + 2) << zoom;
        const int32_t halfHeight = ((small ? 12 : 16) / 2 + 2) << zoom;
        for (GameAnimForce* unit : CollectSelectedUnits()) {
            if (!unit->MatchesFilter(options))
                continue;
            unit->DrawUnit(context);
            const ZRPoint<int32_t> at = unit->GetDisplayPosition();
            context.DrawSelectionCorners(ZRRect<int32_t>(at.GetX() - halfWidth, at.GetY() - halfHeight,
                                                         at.GetX() + halfWidth, at.GetY() + halfHeight));
        }
    }

    if (options.GetTasks() && selection.HasSelection(8)) {
        const std::vector<GameAnimWayPoint*> points = CollectSelectedWayPoints();
        const GameAnimSetDrawOffset icon(context, -7, -8);
        for (GameAnimWayPoint* point : points)
            context.DrawSelectedWayPointIcon(point->GetData());
        if (selection.IsDraggingTaskObjects()) {
            const GameAnimSetDrawOffset frame(context, drag.GetX() >> zoom, drag.GetY() >> zoom);
            for (GameAnimWayPoint* point : points)
                context.DrawWayPointFrame(point->GetData());
        }
    }
    return true;
}
