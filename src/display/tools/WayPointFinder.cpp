/*
 * Tests the way-points of the shown orders against a small square round the cursor and collects
 * the hits as selection records. CollectWayPoints walks the order markers group by group and
 * passes their way-points to Offer, which applies the square and the class filter. Hits are
 * appended as they come, so the order of the groups decides which one ends up last, and a
 * way-point offered by two groups is kept twice.
 */
#include "display/tools/WayPointFinder.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/units/ScenRealForce.h"

WayPointFinder::WayPointFinder(const ZRPoint<int32_t>& point, int16_t zoom, int32_t filter)
    : m_rect(point, point), m_filter(filter)
{
    // The reach doubles with each zoom step: 8 map units at zoom 0, 32 at zoom 2.
    const int32_t reach = 8 << zoom;
    m_rect.Inflate(reach, reach);
}

int32_t WayPointFinder::SelectionKindOf(int32_t taskClass)
{
    switch (taskClass) {
    case 0:
        return 14;
    case 1:
        return 11;
    case 2:
        return ToolSelections::kTaskMark;
    default:
        return 10;
    }
}

void WayPointFinder::Offer(GameAnimWayPoint& wayPoint)
{
    if (!m_rect.Contains(wayPoint.GetData().GetLocation()))
        return;
    const GameAnimTask* marker = wayPoint.GetTask();
    // A way-point without a marker counts as class 3. The filter below folds classes outside 0 to
    // 3 into 3 as well, matching the default of SelectionKindOf: a class 7 way-point passes filter
    // 3 and is kept as kind 10.
    const int32_t taskClass = marker ? marker->GetKind() : 3;
    if (m_filter != kAllKinds && m_filter != (taskClass < 0 || taskClass > 3 ? 3 : taskClass))
        return;
    m_found.push_back(ToolSelectedWayPoint(&wayPoint, SelectionKindOf(taskClass)));
}

namespace {

void OfferMarker(WayPointFinder& finder, const GameAnimTask& marker)
{
    for (const CPtr<GameAnimWayPoint>& point : marker.GetWayPoints())
        if (point.Get())
            finder.Offer(*point.Get());
}

} // namespace

void WayPointFinder::CollectWayPoints(const ToolView* view, WayPointFinder& finder)
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const bool editor = document && document->IsEditor();
    GameAnimGameTaskHandler* orders = GameAnimGameTaskHandler::Current();
    const auto visible = [](const GameAnimTask& marker) { return marker.IsShown(); };

    // 1. Other orders: the editor's plan orders; in the game, while the view
    // shows the objectives, the own side's tasks, offered while they are drawn.
    if (editor && orders)
        for (const CPtr<GameAnimTask>& marker : orders->GetOrderMarkers())
            if (marker.Get() && visible(*marker.Get()))
                OfferMarker(finder, *marker.Get());
    // These tasks are tested with IsObjectiveActive, not with the shown flag used for the editor's
    // orders.
    if (!editor && orders && view && view->GetObjectives())
        for (const CPtr<GameAnimTask>& marker : orders->GetTasks())
            if (marker.Get() && marker->IsObjectiveActive())
                OfferMarker(finder, *marker.Get());

    // 2.
    if (!view || !view->GetTasks() || (!view->GetUnits() && !editor))
        return;

    // 3. The tasks the selected units carry.
    ToolSelections& selection = ToolSelections::GetInstance();
    const std::vector<ToolSelectedObject>& units = selection.GetSelectedForces();
    // The first record's kind stands for the whole list. The tasks of selected units are offered
    // without asking whether their markers are shown.
    if (!units.empty() && (units.front().GetKind() == 4 || units.front().GetKind() == 17))
        for (const ToolSelectedObject& record : units)
            if (const GameAnimForce* unit = ToolSelectedForce::ForceOf(record))
                for (const CPtr<GameAnimTask>& marker : unit->GetTasks())
                    if (marker.Get())
                        OfferMarker(finder, *marker.Get());

    // 4. Under total staff management the staff gives the orders.
    GameDocument* game = GameDocument::GetCurrent();
    // Ends only the last group; what the earlier groups offered stays in the finder.
    if (!editor && game && game->GetHumanPlayer() && game->GetHumanPlayer()->GetStaffSupport() == 1)
        return;

    // 5. The player's orders.
    if (!orders)
        return;
    // With the whole plan displayed, each active order is offered. Otherwise an order that has a
    // unit needs that unit selected and its own marker shown, while an order without a unit is
    // offered regardless.
    const bool all = document && document->IsDisplayAllPlan();
    for (const CPtr<GameAnimTask>& marker : orders->GetOrderMarkers()) {
        const GameAnimTask* order = marker.Get();
        const GameTask* task = order ? order->GetGameTask() : nullptr;
        if (!task || !task->IsActive())
            continue;
        const ScenRealForce* unit = task->GetForce();
        const GameAnimForce* shown = unit ? unit->GetAnimForce() : nullptr;
        if (all || !unit || (shown && shown->IsSelected() && visible(*order)))
            OfferMarker(finder, *order);
    }
}
