/*
 * Turns a game task or a scenario task into what the map shows: a copy of its settings, its
 * way-points, and the legs that lead to them. A marker reads its task through RefreshData or
 * RefreshWayPoints; edits go back through ApplyToGameTask, or for a moved way-point through MoveTo
 * and then CommitToTask. Way-point 0 decides how the route begins and sets the marker's
 * route-followed flag, which the later way-points read, so they must be read in index order. The
 * marker observes its game task and lets go of it when the task reports its deletion.
 */
#include "display/animation/GameAnimTask.h"

#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "app/documents/GameDocument.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool IsAssault(int32_t type) { return type == kTaskAttack || type == kTaskProbe; }

// The player's own scenario task for a game task, found by task id.
const ScenTask* PlayersScenTask(const GameTask& task)
{
    // A missing link anywhere in this chain gives null, as does a command whose player is not a
    // ScenHumanPlayer, because the cast then fails.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenCommand* command = document ? document->GetPlayerCommand() : nullptr;
    auto* player = command ? dynamic_cast<ScenHumanPlayer*>(command->GetPlayer()) : nullptr;
    ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    return plan ? plan->FindTaskByGameId(task.GetTaskID()) : nullptr;
}

} // namespace

void GameAnimTaskData::ReadFromGameTask(const GameTask& task)
{
    // The status shown is a scenario task's only.
    m_type = task.GetTaskType();
    m_force = task.GetForce();
    m_formationType = task.GetFormationType();
    m_startTime = task.GetStartTime();
    m_endTime = task.GetEndTime();
    m_hHour = task.GetHHourTime();
    m_startAt = task.GetStartAtTime();
    m_hHourSet = task.IsHHourSet();
    m_routeType = task.GetRouteType();
    m_priority = task.GetPriority();
    m_aggression = task.GetAggression();
    m_moveRate = task.GetMoveRate();
    m_rateOfFire = task.GetRateOfFire();
    m_losses = task.GetLosses();
    m_ammoLevel = task.GetAmmoLevel();
    m_basicsLevel = task.GetBasicsLevel();
    m_fuelLevel = task.GetFuelLevel();
    m_facingAutomatic = task.IsFacingAutomatic();
    m_facing = task.GetFacing();
    m_frontage = task.GetFrontage();
    m_depth = task.GetDepth();
    m_artyDirectSupportOnly = task.GetArtyDirectSupportOnly();
    m_secureCrossing = task.GetSecureCrossing();
    m_retakePosition = task.GetRetakePosition();
    m_avoidFriendlies = task.GetAvoidFriendlies();
    m_basing = task.GetBasing();
    m_attacks = task.GetAttacks();
    m_bypass = task.GetBypass();
    m_stragglers = task.GetStragglers();
    m_ambush = task.GetAmbush();
    m_rest = task.GetRestLevel();
    // Must follow the copies above: it works from the type, frontage, depth, facing and
    // automatic-facing flag just read, not from the task's own. A game task carries no objective
    // data, so what an earlier scenario task left is dropped.
    ComputeShownGeometry(task);
    m_objective.reset();
}

// Writes the edited settings back to the task. The force is not written, since an edit here does
// not change who carries out the task.
void GameAnimTaskData::ApplyToGameTask(GameTask& task)
{
    task.SetStartTime(m_startTime);
    task.SetEndTime(m_endTime);
    task.SetHHourTime(m_hHour);
    task.SetStartAtTime(m_startAt);
    task.SetHHourSet(m_hHourSet);
    task.SetType(m_type);
    task.SetPriority(m_priority);
    task.SetRouteType(m_routeType);
    task.SetFormationType(m_formationType);
    task.SetFrontage(m_frontage);
    task.SetDepth(m_depth);
    task.SetArtyDirectSupportOnly(m_artyDirectSupportOnly);
    task.SetSecureCrossing(m_secureCrossing);
    task.SetRetakePosition(m_retakePosition);
    task.SetAvoidFriendlies(m_avoidFriendlies);
    task.SetBasing(m_basing);
    task.SetAttacks(m_attacks);
    task.SetBypass(m_bypass);
    task.SetStragglers(m_stragglers);
    task.SetAmbush(m_ambush);
    task.SetRestLevel(m_rest);
    task.SetFacingAutomatic(m_facingAutomatic);
    task.SetFacing(m_facing);
    task.SetAggression(m_aggression);
    task.SetLosses(m_losses);
    task.SetAmmoLevel(m_ammoLevel);
    task.SetBasicsLevel(m_basicsLevel);
    task.SetFuelLevel(m_fuelLevel);
    task.SetMoveRate(m_moveRate);
    task.SetRateOfFire(m_rateOfFire);
    GameDocument* game = GameDocument::GetCurrent();
    // In a paused game the shown box is worked out at once from the edited values; otherwise it
    // keeps its old size until the task is read again.
    if (game && game->IsPaused())
        ComputeShownGeometry(task);
    // Comes after the last setter, so that whoever is told reads the complete set of new values.
    task.NotifyEdited();
    if (game)
        game->OnPlanChanged(false, false, false);
}

void GameAnimTaskData::ReadFromScenTask(const ScenTask& task)
{
    m_status = task.GetStatus();
    m_type = task.GetType();
    m_force = task.GetForce();
    m_formationType = task.GetFormationType();
    m_startTime = task.GetStartTime();
    m_endTime = task.GetEndTime();
    m_hHour = task.GetHHourTime();
    m_startAt = task.GetStartAtTime();
    m_hHourSet = task.IsHHourSet();
    m_routeType = task.GetRouteType();
    m_priority = task.GetPriority();
    m_aggression = task.GetAggression();
    m_moveRate = task.GetMoveRate();
    m_rateOfFire = task.GetRateOfFire();
    m_losses = task.GetLossesSetting();
    m_ammoLevel = task.GetAmmoLevel();
    m_basicsLevel = task.GetBasicsLevel();
    m_fuelLevel = task.GetFuelLevel();
    m_facing = task.GetFacing();
    m_artyDirectSupportOnly = task.GetArtyDirectSupportOnly();
    m_secureCrossing = task.IsSecureCrossing();
    m_retakePosition = task.GetRetakePosition();
    m_avoidFriendlies = task.GetAvoidFriendlies();
    m_basing = task.GetBasing();
    m_attacks = task.GetAttacks();
    m_bypass = task.GetBypass();
    m_stragglers = task.GetStragglers();
    m_ambush = task.GetAmbush();
    m_rest = task.GetRestLevel();
    // Zero here means that no shown extent has been worked out; ComputeShownGeometry takes a game
    // task and is not run for a scenario task.
    m_shownFrontage = 0;
    m_shownDepth = 0;
    // A side task keeps its frontage and depth as they are, zeros included, because the fallbacks
    // further down need a formation or a unit. Its objective data is made at the first scoring
    // read and refilled at later ones.
    if (task.IsSideTask()) {
        m_facingAutomatic = task.IsAutoFacing();
        m_frontage = task.GetFrontage();
        m_depth = task.GetDepth();
        const ScenSide* side = task.GetSide();
        if (side && side->IsTaskObjectiveScoring(&task)) {
            if (!m_objective)
                m_objective = std::make_unique<GameAnimObjectiveData>(this);
            m_objective->Fill(task);
        }
        return;
    }
    m_facingAutomatic = false;
    const ScenForceFormation* formation = task.GetFormation();
    const ScenRealForce* force = task.GetForce();
    m_frontage = task.GetFrontage();
    // A zero stands for a value that was not set. The formation's extent takes its place, then the
    // unit's own if there is no formation, and 0 if there is neither. Depth follows the same
    // order.
    if (m_frontage == 0)
        m_frontage = formation ? formation->GetFrontage() : force ? force->GetUnitFrontage() : 0;
    m_depth = task.GetDepth();
    if (m_depth == 0)
        m_depth = formation ? formation->GetDepth() : force ? force->GetUnitDepth() : 0;
}

void GameAnimTaskData::ComputeShownGeometry(const GameTask& task)
{
    // Starts from the values as set, so each early return below leaves something usable to draw.
    // Outside a game, or without a force, these are the final values.
    m_shownFrontage = m_frontage;
    m_shownDepth = m_depth;
    m_shownFacing = m_facing;
    ScenRealForce* force = task.GetForce();
    if (!ScenarioDocument::CurrentIsGame() || !force)
        return;
    if (m_type == kTaskBombard) {
        // The box is a square with sides of twice the range, because DrawFrontageBox halves them
        // again around the centre: a range of 5000 gives 10000 by 10000. Without group values it
        // shrinks to nothing.
        const ForceGroupValues* values = task.GetForceGroup().GetValues();
        m_shownDepth = values ? 2 * values->maxBombardRange : 0;
        m_shownFrontage = m_shownDepth;
        m_shownFacing = CPodFloat(0.0);
        return;
    }
    if (m_shownFrontage == 0 || m_shownDepth == 0)
        ComputeDefaultExtent(task);
    // The direction is derived for an assault with automatic facing and at least one way-point; in
    // other cases the facing set in the task stands.
    if (!m_facingAutomatic || !IsAssault(m_type) || task.GetWaypointCount() == 0)
        return;
    const int count = task.GetWaypointCount();
    const ZRPoint<int32_t> to = task.GetWaypoint(count - 1);
    ZRPoint<int32_t> from = force->GetLocation();
    // The facing follows the last leg. When the last two way-points coincide they give no
    // direction, so the unit's location is used as the start instead. If that is the same point
    // too, the set facing stays.
    if (count > 1) {
        from = task.GetWaypoint(count - 2);
        if (from == to)
            from = force->GetLocation();
    }
    if (from != to)
        m_shownFacing = ZRPolarCoord<int32_t>(to - from).GetAngle();
}

void GameAnimTaskData::ComputeDefaultExtent(const GameTask& task)
{
    int32_t formation = task.GetFormationType();
    // In-Situ, Unspecified and None are drawn as a Vee.
    if (formation == kFormationInSitu || formation == kFormationUnspecified || formation == kFormationNone)
        formation = kFormationVee;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr;
    // Without effects for the formation a zero extent stays zero.
    if (!effects)
        return;
    const ForceGroupValues* values = task.GetForceGroup().GetValues();
    // At least one man is assumed, so missing group values or an empty group still go through the
    // extent formulas with a positive number.
    const int men = std::max(values ? values->personnel : 0, 1);
    const CPodFloat margin(1.1);
    // Each dimension is filled in separately, so a frontage that was set is kept while a zero
    // depth is computed, and the other way round. The margin adds a tenth.
    if (m_shownFrontage == 0)
        m_shownFrontage = CPodFloatToInt(FormationExtentForMen(*effects, men, true) * margin);
    if (m_shownDepth == 0) {
        m_shownDepth = CPodFloatToInt(FormationDepthForMen(*effects, men, true) * margin);
        // A line in an assault is made deeper by a quarter, and by at least 400: a depth of 1000
        // becomes 1400, and 2000 becomes 2500. The quarter takes over above 1600.
        if (formation == kFormationLine && IsAssault(m_type))
            m_shownDepth += std::max(m_shownDepth / 4, 400);
    }
}

GameAnimWayPoint::GameAnimWayPoint(GameAnimTask* marker, const GameTask& task, int index)
    : m_marker(marker), m_data(this)
{
    // The read waits for the constructor's body because it reaches back through this way-point to
    // m_marker, which must be set by then.
    m_data.ReadFromGameTask(task, index);
}

GameAnimWayPoint::GameAnimWayPoint(GameAnimTask* marker, const ScenTask& task, int index, bool followRoute,
                                   const ScenBaseForce* start)
    : m_marker(marker), m_data(this)
{
    m_data.ReadFromScenTask(task, index, followRoute, start);
}

void GameAnimWayPointData::ReadFromScenTask(const ScenTask& task, int index, bool followRoute,
                                            const ScenBaseForce* start)
{
    GameAnimTask* marker = m_wayPoint->GetTask();
    const int count = task.GetWaypointCount();
    m_legs.clear();
    // The last way-point carries the icon of the task's type, the ones before it the plain icon.
    m_iconCode = index < count - 1 ? GameAnimWayPoint::kPlainIcon : task.GetType();
    m_index = index;
    m_location = task.GetWaypoint(index);
    if (task.IsSideTask() || !marker)
        return;
    // A later way-point has one straight leg from the one before it, or none when way-point 0
    // already holds a whole route for the marker.
    if (index > 0) {
        if (!marker->IsRouteFollowed())
            m_legs.push_back({task.GetWaypoint(index - 1), m_location});
        return;
    }
    marker->SetRouteFollowed(false);
    // Tasks that come before this one supply the starting points, one leg from each, and take
    // precedence over the unit's own position.
    if (!marker->GetPrecedingTasks().empty()) {
        for (const CPtr<GameAnimTask>& before : marker->GetPrecedingTasks())
            if (const ScenTask* previous = before->GetScenTask())
                m_legs.push_back({previous->GetLocation(), m_location});
        return;
    }
    const ScenRealForce* force = task.GetForce();
    const ScenTask* current = force ? force->GetCurrentTask() : nullptr;
    // The unit's present route is used if it ends exactly at this task's location and the caller
    // named no other start. Way-point 0 then holds the whole route, and the flag keeps the later
    // way-points from adding straight legs over it.
    if (followRoute && !start && current && current->HasRoute() && !current->GetRoutePoints().empty() &&
        current->GetRoutePoints().back() == task.GetLocation()) {
        m_legs.emplace_back();
        current->CopyRoutePoints(m_legs.back());
        marker->SetRouteFollowed(true);
        return;
    }
    const ScenBaseForce* from = start ? start : force;
    if (from)
        m_legs.push_back({from->GetLocation(), m_location});
}

int32_t GameAnimWayPointData::GetTaskKind() const
{
    const GameAnimTask* marker = m_wayPoint ? m_wayPoint->GetTask() : nullptr;
    return marker ? marker->GetKind() : -1;
}

// Moves the shown way-point and the leg ends that touch it, and leaves the task alone until
// CommitToTask.
void GameAnimWayPointData::MoveTo(const ZRPoint<int32_t>& point)
{
    m_location = point;
    // A front leg of exactly two points is redrawn to the new place; a longer one, copied from a
    // unit's route, keeps its shape.
    if (!m_legs.empty() && m_legs.front().size() == 2)
        m_legs.front().back() = point;
    GameAnimTask* marker = m_wayPoint ? m_wayPoint->GetTask() : nullptr;
    const GameTask* task = marker ? marker->GetGameTask() : nullptr;
    // The last way-point has no next leg to adjust, and a marker without a game task stops here
    // too.
    if (!task || m_index >= task->GetWaypointCount() - 1)
        return;
    const auto& points = marker->GetWayPoints();
    const size_t next = static_cast<size_t>(m_index) + 1;
    // The marker's list can be shorter than the task's until RefreshWayPoints has matched them,
    // hence the second bound.
    if (next < points.size())
        points[next]->GetData().SetFirstLegStart(point);
}

void GameAnimWayPointData::SetFirstLegStart(const ZRPoint<int32_t>& point)
{
    if (!m_legs.empty() && !m_legs.front().empty())
        m_legs.front().front() = point;
}

void GameAnimWayPointData::CommitToTask()
{
    GameAnimTask* marker = m_wayPoint ? m_wayPoint->GetTask() : nullptr;
    GameTask* task = marker ? marker->GetGameTask() : nullptr;
    if (!task)
        return;
    // m_index must still agree with the task's numbering, which holds as long as the marker has
    // been refreshed since way-points were last added or removed.
    task->MoveWaypoint(m_index, m_location);
    task->NotifyEdited();
    if (GameDocument* game = GameDocument::GetCurrent())
        game->OnPlanChanged(false, false, false);
}

void GameAnimWayPoint::DrawLegs(GameAnimRefreshContext& context)
{
    if (!m_marker || !m_marker->IsObjectiveActive() || IsSelected())
        return;
    const auto& legs = m_data.GetLegs();
    if (legs.empty() || legs.front().size() < 2)
        return;
    const int32_t kind = m_marker->GetKind();
    // The kind picks the colour; a marker that is neither a player's order nor a unit's task draws
    // no legs even when it has some.
    for (const Leg& leg : legs) {
        if (kind == GameAnimTask::kPlayerOrder)
            context.DrawRouteWhite(leg);
        else if (kind == GameAnimTask::kUnitTask)
            context.DrawRouteGrey(leg);
    }
}

void GameAnimWayPoint::DrawIcon(GameAnimRefreshContext& context)
{
    if (!m_marker || !m_marker->IsObjectiveActive())
        return;
    const GameAnimSetDrawOffset shift(context, -7, -8);
    if (IsSelected())
        context.DrawSelectedWayPointIcon(m_data);
    else
        context.DrawWayPointIcon(m_data);
}

void GameAnimWayPointData::ReadFromGameTask(const GameTask& task, int index)
{
    GameAnimTask* marker = m_wayPoint->GetTask();
    const int count = task.GetWaypointCount();
    // An Attack with four way-points shows plain icons at 0 and 1, the forming-up icon at 2 and
    // the Attack's own at 3.
    if (index == count - 2 && IsAssault(task.GetTaskType()))
        m_iconCode = GameAnimWayPoint::kFormingUpIcon;
    else if (index < count - 2)
        m_iconCode = GameAnimWayPoint::kPlainIcon;
    else
        m_iconCode = task.GetTaskType();
    m_index = index;
    m_location = task.GetWaypoint(index);
    // The editor draws no legs.
    if (ScenarioDocument::CurrentIsEditor())
        return;
    m_legs.clear();
    if (index > 0) {
        if (!marker->IsRouteFollowed())
            m_legs.push_back({task.GetWaypoint(index - 1), m_location});
        return;
    }
    // Cleared before the choice below, so that way-points 1 and up see the answer of this pass and
    // not that of the last one.
    marker->SetRouteFollowed(false);
    if (!marker->GetPrecedingTasks().empty()) {
        for (const CPtr<GameAnimTask>& before : marker->GetPrecedingTasks())
            if (const GameTask* previous = before->GetGameTask())
                m_legs.push_back({previous->GetLocation(), m_location});
        return;
    }
    ScenRealForce* force = task.GetForce();
    if (!force)
        return;
    const ScenTask* current = force->GetCurrentTask();
    // The copied route already leads to the task's end, so it replaces the straight legs of the
    // whole marker. It has to end exactly there: a route still meant for an earlier destination
    // fails the test, and a straight line from the unit is used.
    if (current && current->HasRoute() && !current->GetRoutePoints().empty() &&
        current->GetRoutePoints().back() == task.GetLocation()) {
        m_legs.emplace_back();
        current->CopyRoutePoints(m_legs.back());
        marker->SetRouteFollowed(true);
        return;
    }
    m_legs.push_back({force->GetLocation(), m_location});
}

namespace {
// Raised before each use, so serials start at 1 and grow in order of creation; StartsBefore
// settles ties with them.
uint64_t g_nextMarkerSerial = 0;
} // namespace

GameAnimTask::GameAnimTask(GameTask* task, int32_t kind)
    : m_creationSerial(++g_nextMarkerSerial), m_kind(kind), m_gameTask(task)
{
    // Attaching is what brings the task's deletion to Update, where the raw pointer is dropped.
    if (m_gameTask)
        m_gameTask->Attach(this);
}

GameAnimTask::~GameAnimTask()
{
    // Observers are told first, while the way-points and the task pointer are still in place.
    Notify(kNotifyDestroyed, this);
    // A selected way-point may outlive its marker in the selection: it leaves
    // the selection and forgets the marker, so that no reader reaches it.
    for (const CPtr<GameAnimWayPoint>& point : m_wayPoints) {
        if (point->IsSelected() && ToolSelections::HasInstance())
            ToolSelections::GetInstance().DeselectSelectable(point.Get());
        point->m_marker = nullptr;
    }
    // The task may have been given another marker since; its pointer is cleared only if it still
    // names this one.
    if (m_gameTask && IsAttachedTo(m_gameTask) && m_gameTask->GetAnimTask() == this)
        m_gameTask->SetAnimTask(nullptr);
}

const ScenBaseForce* GameAnimTask::GetForce() const
{
    if (m_gameTask)
        return m_gameTask->GetForce();
    return m_scenTask ? m_scenTask->GetForce() : nullptr;
}

// Finds the same unit's tasks that lead into the one at index. Only entries behind index are
// searched, so earlier tasks must stand after later ones. Tasks ending exactly one duration unit
// before the start win; failing those, the latest to end before it, with ties kept together. For a
// start of 100, ends of 80, 90 and 90 give both 90s, but an end of 99 replaces them. The result
// must be a different vector from the list, as it is emptied first.
void GameAnimTask::FindPrecedingTasks(const std::vector<CPtr<GameAnimTask>>& list, size_t index,
                                      std::vector<CPtr<GameAnimTask>>& result)
{
    result.clear();
    if (index >= list.size())
        return;
    const GameAnimTask& task = *list[index];
    const ZRDateTime start = task.m_data.GetStartTime();
    const ScenBaseForce* unit = task.GetForce();
    bool adjoining = false;
    ZRDateTime latest(0);
    for (size_t i = index + 1; i < list.size(); ++i) {
        const CPtr<GameAnimTask>& other = list[i];
        if (other->GetForce() != unit)
            continue;
        const ZRDateTime end = other->m_data.GetEndTime();
        if (end + ZRDuration(1) == start) {
            // The first adjoining task throws out the looser matches gathered so far; from then on
            // the other branch is closed and further adjoining tasks are added.
            if (!adjoining)
                result.clear();
            adjoining = true;
            result.push_back(other);
        } else if (!adjoining && end < start) {
            // The empty test comes first because latest means nothing until a task has been taken.
            if (result.empty() || latest < end) {
                result.clear();
                latest = end;
                result.push_back(other);
            } else if (end == latest) {
                result.push_back(other);
            }
        }
    }
}

bool GameAnimTask::IsSideMarker() const { return m_scenTask && m_scenTask->IsSideTask(); }

bool GameAnimTask::IsObjectiveActive() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    // Once the game is over the markers all count as active, whatever their times or status.
    if (scenario && scenario->IsGameOver())
        return true;
    const ZRDateTime now = ScenarioNow();
    const bool side = IsSideMarker();
    // A task stays active through its end time itself. Abandonment hides a unit's task or an order
    // but is not considered for a side's marker.
    if (m_data.GetEndTime() < now || (!side && m_data.GetStatus() == GameAnimTaskData::kStatusAbandoned))
        return false;
    // A side's marker stays hidden until its start time; other tasks show ahead of theirs, so that
    // plans can be seen.
    return !(side && now < m_data.GetStartTime());
}

bool GameAnimTask::Refresh(GameAnimRefreshContext& context)
{
    // Legs go first so that the marker's icons lie over its own lines. An objective draws its
    // icons alone.
    if (m_kind != kObjective)
        DrawLegs(context);
    DrawIcons(context);
    return true;
}

void GameAnimTask::DrawLegs(GameAnimRefreshContext& context)
{
    for (const CPtr<GameAnimWayPoint>& point : m_wayPoints)
        if (!point->IsSelected())
            point->DrawLegs(context);
}

void GameAnimTask::DrawIcons(GameAnimRefreshContext& context)
{
    for (const CPtr<GameAnimWayPoint>& point : m_wayPoints)
        if (!point->IsSelected())
            point->DrawIcon(context);
}

void GameAnimTask::DrawFrontageBox(GameAnimRefreshContext& context, const ZRPoint<int32_t>& centre)
{
    const CPodFloat facing = m_data.GetShownFacing();
    // One vector runs half the depth along the facing, the other half the frontage at a right
    // angle to it. Adding and subtracting them from the centre gives the corners in order round
    // the box, two at the back and two at the front as needed.
    const ZRPoint<int32_t> a(ZRPolarCoord<int32_t>(facing, m_data.GetShownDepth() / 2));
    const ZRPoint<int32_t> b(ZRPolarCoord<int32_t>(facing + CPodFloat(3.14159265 / 2), m_data.GetShownFrontage() / 2));
    const ZRPoint<int32_t> back = centre + (-a);
    const ZRPoint<int32_t> front = centre + a;
    const ZRPoint<int32_t> corners[4] = {back + b, front + b, front + (-b), back + (-b)};
    std::vector<GameAnimCurvePoint> curve;
    // With automatic facing the points run 3, 0, 1, 2, 3 and so include the rear edge from 3 to 0.
    // With a set facing they run 0, 1, 2, 3 and leave that edge out.
    if (m_data.IsFacingAutomatic())
        curve.emplace_back(corners[3].GetX(), corners[3].GetY(), false);
    for (const ZRPoint<int32_t>& corner : corners)
        curve.emplace_back(corner.GetX(), corner.GetY(), false);
    context.DrawCurve(curve, ZRColor(0x00FFFFu), 2);
}

GameAnimTask::GameAnimTask(ScenTask* task, int32_t kind)
    : m_creationSerial(++g_nextMarkerSerial), m_kind(kind), m_gameTask(nullptr), m_scenTask(task)
{
}

void GameAnimTask::RefreshData()
{
    // A game task takes precedence over a scenario task. The way-points are not touched here;
    // RefreshWayPoints reads those.
    if (m_gameTask)
        m_data.ReadFromGameTask(*m_gameTask);
    else if (m_scenTask)
        m_data.ReadFromScenTask(*m_scenTask);
    Notify(kNotifyRefreshed, this);
}

void GameAnimTask::DropPassedWayPoints()
{
    // The caller must have checked that there is a game task. A marker whose way-points have not
    // been made yet drops nothing.
    GameTask& task = *m_gameTask;
    if (!ScenarioDocument::CurrentIsGame() || task.GetWaypointCount() <= 1 || m_wayPoints.empty())
        return;
    const ScenTask* scenTask = PlayersScenTask(task);
    if (!scenTask || scenTask->GetWaypointCount() == 0)
        return;
    const ZRPoint<int32_t> start = scenTask->GetWaypoint(0);
    // If the game task holds A, B, C, D and the scenario task now begins at C, passed becomes 2
    // and A and B go. When the scenario task's first point is not found it stays -1 and nothing is
    // removed.
    int passed = -1;
    for (int i = 0; i < task.GetWaypointCount(); ++i)
        if (task.GetWaypoint(i) == start) {
            passed = i;
            break;
        }
    for (int i = 0; i < passed; ++i) {
        // The change level is put back after each removal, so dropping a point already passed
        // leaves it as it was. Index 0 is right every time, because the rest move up.
        const int32_t level = task.GetChangeLevel();
        task.RemoveWaypoint(0);
        task.SetChangeLevel(level);
    }
}

// Existing way-point objects are refilled in place and only the tail is cut or added, so those
// that remain keep their identity and their selection. The route and start arguments affect
// scenario tasks alone.
void GameAnimTask::RefreshWayPoints(bool followRoute, const ScenBaseForce* start)
{
    if (!m_gameTask && m_scenTask) {
        const size_t count = static_cast<size_t>(m_scenTask->GetWaypointCount());
        if (m_wayPoints.size() > count)
            m_wayPoints.resize(count);
        for (size_t i = 0; i < m_wayPoints.size(); ++i)
            m_wayPoints[i]->GetData().ReadFromScenTask(*m_scenTask, static_cast<int>(i), followRoute, start);
        for (size_t i = m_wayPoints.size(); i < count; ++i)
            m_wayPoints.emplace_back(
                new GameAnimWayPoint(this, *m_scenTask, static_cast<int>(i), followRoute, start));
    }
    if (m_gameTask) {
        m_data.ReadFromGameTask(*m_gameTask);
        DropPassedWayPoints();
        // Counted after the drop, which may have shortened the task; an earlier count would run
        // past its end.
        const size_t count = static_cast<size_t>(m_gameTask->GetWaypointCount());
        if (m_wayPoints.size() > count)
            m_wayPoints.resize(count);
        // Index 0 must come first, since it sets the flag that the others test before adding a
        // leg.
        for (size_t i = 0; i < m_wayPoints.size(); ++i)
            m_wayPoints[i]->GetData().ReadFromGameTask(*m_gameTask, static_cast<int>(i));
        for (size_t i = m_wayPoints.size(); i < count; ++i)
            m_wayPoints.emplace_back(new GameAnimWayPoint(this, *m_gameTask, static_cast<int>(i)));
    }
    Notify(kNotifyRefreshed, this);
}

// Orders markers by start time and then by serial. Different markers never compare equal, so tasks
// with the same start keep a fixed order from one sort to the next.
bool GameAnimTask::StartsBefore(const GameAnimTask* a, const GameAnimTask* b)
{
    const ZRDateTime& first = a->m_data.GetStartTime();
    const ZRDateTime& second = b->m_data.GetStartTime();
    if (second < first)
        return false;
    if (first < second)
        return true;
    return a->m_creationSerial < b->m_creationSerial;
}

void GameAnimTask::Update(int code, void* argument)
{
    if (code != GameTask::kNotifyDeleted || !m_gameTask || argument != m_gameTask)
        return;
    GameTask* task = m_gameTask;
    // The task is going: nothing may read it again. The handler may drop the
    // last reference to this marker while the task still walks its
    // observers, so the marker stays alive to the end of this call.
    const CPtr<GameAnimTask> keep(this);
    // Cleared before the handler runs, so that neither the handler's calls back into this marker
    // nor its destructor, should keep be the last reference, go through to the task.
    m_gameTask = nullptr;
    // Sent from the game thread, the task may be freed by now: then it has detached us itself.
    DetachFrom(task);
    if (GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current())
        handler->RemoveGameTask(task);
}
