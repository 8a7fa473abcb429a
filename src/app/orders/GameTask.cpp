/*
 * Holds one order of a GamePlan as editable values and carries it to and from the scenario's
 * ScenTask and the archive. Edits go through setters that compare first, store, then raise a
 * change level and the modified flag, which ApplyToScenTask hands on and clears. Waypoint edits
 * also run through AdjustWaypoint, which moves a point to somewhere the force can reach or checks
 * a fire target against its range, and then refresh the crossing point, which depends on both type
 * and destination. The last waypoint is the destination, and for an attack or probe the one before
 * it is the forming-up point. Code that fills a task from outside must clear the changes
 * afterwards, because loading the route marks it as edited.
 */
#include "app/orders/GameTask.h"

#include <algorithm>
#include <atomic>

#include "ai/intel/LocationSearch.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "scenario/units/ForceGroupValues.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Shared by all plans. It is atomic, so two tasks made at the same moment still get different ids.
std::atomic<int32_t> g_nextTaskId{1};

// These two codes matter to the waypoint edits: an in-situ task that is given a new point falls
// back to the unspecified formation.
constexpr int32_t kTaskFormationInSitu = 10;
constexpr int32_t kTaskFormationUnspecified = 11;
// The weapon class whose reach a Fire task's target is checked against.
constexpr int kDirectFireIndex = 1;

// The archive versions from which each field is present. Serialise compares against them with >=,
// so changing one makes older archives read from the wrong position.
constexpr int32_t kGameTaskVersionStartAt = 124;
constexpr int32_t kVersionActivation = 130;
constexpr int32_t kVersionHHourSet = 163;
constexpr int32_t kGameTaskVersionSupplyLevels = 120;
constexpr int32_t kVersionRetakeBasing = 113;
constexpr int32_t kGameTaskVersionAvoidFriendlies = 134;
constexpr int32_t kVersionOptionFlags = 114;
constexpr int32_t kGameTaskVersionRestLevel = 139;
constexpr int32_t kVersionChangeLevel = 146;
constexpr int32_t kVersionChangeLevelPlusOne = 143;
constexpr int32_t kVersionCrossing = 129;

// Both bounds are allowed values. The low bound is tested first, so it wins for a time below it
// even if the bounds are crossed.
ZRDateTime Clamp(const ZRDateTime& time, const ZRDateTime& low, const ZRDateTime& high)
{
    if (time < low)
        return low;
    if (high < time)
        return high;
    return time;
}

// The archive holds a time as a 32-bit count of minutes, so the value passes through a local and
// is written back on loading alone.
void TransferTime(CPodArchive& archive, ZRDateTime& time)
{
    uint32_t minutes = time.GetMinutes();
    archive.Transfer(minutes);
    if (archive.IsLoading())
        time = ZRDateTime(minutes);
}

// A stored code outside its list would index the model's tables later.
void TransferCode(CPodArchive& archive, int32_t& value, int32_t limit, const char* what)
{
    // The range is checked on loading only. With a limit of 4, stored codes 0 to 3 pass and 4
    // throws, which ends the load of the task.
    archive.TransferAsByte(value);
    if (archive.IsLoading() && (value < 0 || value >= limit))
        throw CPodBadDataException(std::string("game task ") + what + " out of range");
}

void TransferPoint(CPodArchive& archive, ZRPoint<int32_t>& point)
{
    int32_t x = point.GetX();
    int32_t y = point.GetY();
    archive.Transfer(x);
    archive.Transfer(y);
    if (archive.IsLoading())
        point = ZRPoint<int32_t>(x, y);
}

// Null when no scenario is current; Serialise falls back on this when its caller names no
// database.
CPodDatabase* ScenarioDatabase()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetDatabase() : nullptr;
}

}  // namespace

int32_t NextGameTaskID() { return g_nextTaskId.fetch_add(1); }

// The next id handed out is exactly the one given: after a reset to 50, the next two tasks get 50
// and 51.
void ResetGameTaskIDs(int32_t first) { g_nextTaskId.store(first); }

// An id of -1 asks for a new one; any other value is taken as it stands, without moving the
// counter. The force group is created here because the other methods use it without a null check.
GameTask::GameTask(GamePlan* plan, int32_t taskId) : m_plan(plan), m_taskId(taskId == -1 ? NextGameTaskID() : taskId)
{
    m_forceGroup.New();
}

// Copies under the same task id, so the copy stands for the same order in another plan. The force
// group is a new object filled from the other's, which lets each task change its units separately.
// A field added to the class has to be added to this list too, or copies silently keep its
// default.
GameTask::GameTask(GamePlan* plan, const GameTask& other) : m_plan(plan), m_taskId(other.m_taskId)
{
    m_forceGroup.New();
    other.m_forceGroup->CopyTo(*m_forceGroup);
    m_committed = other.m_committed;
    m_status = other.m_status;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_hHourTime = other.m_hHourTime;
    m_startAtTime = other.m_startAtTime;
    m_activationTime = other.m_activationTime;
    m_hHourSet = other.m_hHourSet;
    m_type = other.m_type;
    m_waypoints = other.m_waypoints;
    m_fupPoint = other.m_fupPoint;
    m_planPointTwo = other.m_planPointTwo;
    m_planPointThree = other.m_planPointThree;
    m_priority = other.m_priority;
    m_routeType = other.m_routeType;
    m_formationType = other.m_formationType;
    m_frontage = other.m_frontage;
    m_depth = other.m_depth;
    m_fullFrontage = other.m_fullFrontage;
    m_facingAutomatic = other.m_facingAutomatic;
    m_facing = other.m_facing;
    m_aggression = other.m_aggression;
    m_losses = other.m_losses;
    m_ammoLevel = other.m_ammoLevel;
    m_basicsLevel = other.m_basicsLevel;
    m_fuelLevel = other.m_fuelLevel;
    m_moveRate = other.m_moveRate;
    m_rateOfFire = other.m_rateOfFire;
    m_artyDirectSupportOnly = other.m_artyDirectSupportOnly;
    m_secureCrossing = other.m_secureCrossing;
    m_retakePosition = other.m_retakePosition;
    m_avoidFriendlies = other.m_avoidFriendlies;
    m_basing = other.m_basing;
    m_attacks = other.m_attacks;
    m_bypass = other.m_bypass;
    m_stragglers = other.m_stragglers;
    m_ambush = other.m_ambush;
    m_restLevel = other.m_restLevel;
    m_changeLevel = other.m_changeLevel;
    m_modified = other.m_modified;
    m_crossingPoint = other.m_crossingPoint;
    m_crossingMode = other.m_crossingMode;
}

GameTask::~GameTask()
{
    // Sent from the destructor body, while the members still exist, so an observer can still read
    // the id and the values.
    Notify(kNotifyDeleted, this);
}

ScenRealForce* GameTask::GetForce() const { return m_forceGroup ? m_forceGroup->GetRootForce() : nullptr; }

// Use this for an edit that counts as the player's change; MarkChanged alone raises the level
// without setting m_modified. Levels in this code run from 1 for times up to 8 for the type, the
// status or the destination, and the highest one reached is kept.
void GameTask::Changed(int32_t level)
{
    MarkChanged(level);
    m_modified = true;
}

// Setting an equal value leaves level, modified and committed flags alone, so a dialog can write
// back all its fields without turning the task into a changed one.
template <class T>
void GameTask::SetValue(T& field, const T& value, int32_t level)
{
    if (field == value)
        return;
    field = value;
    Changed(level);
}

// Compares twice. The first test lets a stored time that now lies outside its bounds stay when it
// is set to itself. The second catches a request that clamps back to the stored value: with 500
// stored and a high bound of 500, asking for 900 changes nothing.
void GameTask::SetClampedTime(ZRDateTime& field, const ZRDateTime& time, const ZRDateTime& low,
                              const ZRDateTime& high)
{
    if (field == time)
        return;
    const ZRDateTime clamped = Clamp(time, low, high);
    if (field == clamped)
        return;
    field = clamped;
    Changed(1);
}

void GameTask::SetStatus(int32_t status) { SetValue(m_status, status, 8); }

// Without a scenario the upper bound is one below kUnset, so clamping cannot yield the unset
// value.
void GameTask::SetStartTime(const ZRDateTime& time)
{
    const ScenScenario* scenario = ScenScenario::Get();
    SetClampedTime(m_startTime, time, scenario ? scenario->GetStartTime() : ZRDateTime(0),
                   scenario ? scenario->GetEndTime() : ZRDateTime(ZRDateTime::kUnset - 1));
}

void GameTask::SetEndTime(const ZRDateTime& time)
{
    const ScenScenario* scenario = ScenScenario::Get();
    SetClampedTime(m_endTime, time, scenario ? scenario->GetStartTime() : ZRDateTime(0),
                   scenario ? scenario->GetEndTime() : ZRDateTime(ZRDateTime::kUnset - 1));
}

// This time, the start-at time and the activation time are clamped to the task's own start and
// end. When several times are set together, set the start and end first, or these are cut to the
// old span.
void GameTask::SetHHourTime(const ZRDateTime& time) { SetClampedTime(m_hHourTime, time, m_startTime, m_endTime); }

void GameTask::SetStartAtTime(const ZRDateTime& time)
{
    SetClampedTime(m_startAtTime, time, m_startTime, m_endTime);
}

void GameTask::SetActivationTime(const ZRDateTime& time)
{
    SetClampedTime(m_activationTime, time, m_startTime, m_endTime);
}

void GameTask::SetType(int32_t type)
{
    if (m_type == type)
        return;
    // The type has to be stored before the refresh, which decides by it whether the task has a
    // crossing point at all.
    m_type = type;
    Changed(8);
    RefreshCrossingPoint();
}

// The point is stored and flagged first and then adjusted in place, so the field may end up
// different from the point given. It is adjusted without a previous point, which means a plain
// snap for tasks that move.
void GameTask::SetPlanPoint(ZRPoint<int32_t>& field, const ZRPoint<int32_t>& point)
{
    if (field == point)
        return;
    field = point;
    Changed(8);
    // A cleared point stays cleared.
    if (!field.IsNull())
        AdjustWaypoint(field, ZRPoint<int32_t>::Null());
}

void GameTask::SetFormingUpPoint(const ZRPoint<int32_t>& point) { SetPlanPoint(m_fupPoint, point); }
void GameTask::SetSecondPlanPoint(const ZRPoint<int32_t>& point) { SetPlanPoint(m_planPointTwo, point); }
void GameTask::SetThirdPlanPoint(const ZRPoint<int32_t>& point) { SetPlanPoint(m_planPointThree, point); }
void GameTask::SetPriority(CPodFloat priority) { SetValue(m_priority, priority, 3); }
void GameTask::SetRouteType(int32_t type) { SetValue(m_routeType, type, 5); }

void GameTask::SetFormationType(int32_t type)
{
    // Worked out before the field changes, since it needs both the old and the new formation.
    // Going from 10 to 3, or from 3 to 10, gives level 8; going from 3 to 4 gives 6.
    const int32_t level = (m_formationType == kTaskFormationInSitu || type == kTaskFormationInSitu) ? 8 : 6;
    SetValue(m_formationType, type, level);
}

void GameTask::SetFrontage(int32_t metres) { SetValue(m_frontage, metres, 6); }
void GameTask::SetDepth(int32_t metres) { SetValue(m_depth, metres, 6); }
void GameTask::SetFullFrontage(bool flag) { SetValue(m_fullFrontage, flag, 6); }
void GameTask::SetFacingAutomatic(bool flag) { SetValue(m_facingAutomatic, flag, 3); }
void GameTask::SetFacing(CPodFloat facing) { SetValue(m_facing, facing, 6); }

void GameTask::SetAggression(CPodFloat value)
{
    // For an assault the aggression weighs as much as a new destination.
    SetValue(m_aggression, value, (m_type == kTaskAttack || m_type == kTaskProbe) ? 8 : 3);
}

void GameTask::SetLosses(CPodFloat value) { SetValue(m_losses, value, 3); }
void GameTask::SetAmmoLevel(CPodFloat value) { SetValue(m_ammoLevel, value, 3); }
void GameTask::SetBasicsLevel(CPodFloat value) { SetValue(m_basicsLevel, value, 3); }
void GameTask::SetFuelLevel(CPodFloat value) { SetValue(m_fuelLevel, value, 3); }
void GameTask::SetMoveRate(int32_t rate) { SetValue(m_moveRate, rate, 3); }
void GameTask::SetRateOfFire(int32_t rate) { SetValue(m_rateOfFire, rate, 3); }
void GameTask::SetRestLevel(int32_t level) { SetValue(m_restLevel, level, 3); }
void GameTask::SetArtyDirectSupportOnly(bool flag) { SetValue(m_artyDirectSupportOnly, flag, 3); }
void GameTask::SetSecureCrossing(bool flag) { SetValue(m_secureCrossing, flag, 3); }
void GameTask::SetRetakePosition(bool flag) { SetValue(m_retakePosition, flag, 3); }
void GameTask::SetAvoidFriendlies(bool flag) { SetValue(m_avoidFriendlies, flag, 3); }
void GameTask::SetBasing(bool flag) { SetValue(m_basing, flag, 4); }
void GameTask::SetBypass(bool flag) { SetValue(m_bypass, flag, 3); }
void GameTask::SetStragglers(bool flag) { SetValue(m_stragglers, flag, 3); }
void GameTask::SetAmbush(bool flag) { SetValue(m_ambush, flag, 3); }

void GameTask::SetAttacks(bool flag)
{
    int32_t level = 3;
    // Clearing it on a unit whose mission is an assault changes its plan.
    if (!flag && m_type != kTaskAttack && m_type != kTaskProbe) {
        // A task without a force keeps level 3, as there is no mission to look at.
        const ScenRealForce* force = GetForce();
        if (force && (force->HasMissionTaskOfType(kTaskAttack) || force->HasMissionTaskOfType(kTaskProbe)))
            level = 8;
    }
    SetValue(m_attacks, flag, level);
}

// Marks the task even when the mode is the same. The mode set here lasts until the next
// RefreshCrossingPoint, which replaces it with 2 or 0.
void GameTask::SetCrossingMode(int32_t mode)
{
    m_crossingMode = mode;
    Changed(8);
}

// The end time is the last minute of the task, not the first one after it: a start at minute 100
// and an end at 159 give 60 minutes. SetDuration subtracts the same minute again.
ZRDuration GameTask::GetDuration() const
{
    return ZRDuration(m_endTime.GetMinutes() + 1 - m_startTime.GetMinutes());
}

void GameTask::SetDuration(const ZRDuration& duration)
{
    // Goes through SetEndTime, so a duration running past the end of the scenario is cut short
    // there.
    SetEndTime(ZRDateTime(m_startTime.GetMinutes() + duration.GetMinutes() - 1));
}

// Recomputes crossing point and mode from the type and the destination, overwriting whatever was
// set before. It raises no change level itself; the edit that called for it does that.
void GameTask::RefreshCrossingPoint()
{
    const ScenScenario* scenario = ScenScenario::Get();
    if ((m_type == kTaskSecureCrossing || m_type == kTaskConstructBridge || m_type == kTaskDenyCrossing) && scenario) {
        m_crossingPoint = scenario->FindNearestCrossingPoint(GetLocation());
        m_crossingMode = 2;
    } else {
        m_crossingPoint.SetNull();
        m_crossingMode = 0;
    }
}

// The null point stands for a task without waypoints.
ZRPoint<int32_t> GameTask::GetLocation() const
{
    return m_waypoints.empty() ? ZRPoint<int32_t>::Null() : m_waypoints.back();
}

// Writes the formation directly, without raising a level, so the calling edit must mark the change
// itself.
void GameTask::DropInSitu()
{
    if (m_formationType == kTaskFormationInSitu)
        m_formationType = kTaskFormationUnspecified;
}

// The count is that of the route while the point is still in it. With three points, a move gives
// 7, 7, 8 for indices 0, 1, 2; an attack gives 7, 8, 8, because its middle point is the forming-up
// point.
int32_t GameTask::WaypointLevel(int index, int count) const
{
    if ((m_type == kTaskAttack || m_type == kTaskProbe) && index == count - 2)
        return 8;
    return index < count - 1 ? 7 : 8;
}

// Works on a copy, so while AdjustWaypoint runs the list still holds the unadjusted point, and a
// crossing refresh made inside it sees that one. The callers therefore refresh once more after the
// result is stored.
void GameTask::AdjustWaypointAt(int index)
{
    const ZRPoint<int32_t> previous = index > 0 ? m_waypoints[index - 1] : ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> point = m_waypoints[index];
    AdjustWaypoint(point, previous);
    m_waypoints[index] = point;
}

// Needs an index from 0 to the waypoint count. The point goes in before it is adjusted, so that
// its predecessor in the route can serve as the anchor of the search.
void GameTask::InsertAdjusted(int index, const ZRPoint<int32_t>& point, int32_t level)
{
    m_waypoints.insert(m_waypoints.begin() + index, point);
    AdjustWaypointAt(index);
    DropInSitu();
    Changed(level);
    RefreshCrossingPoint();
}

void GameTask::SetLocation(const ZRPoint<int32_t>& point)
{
    // A route of several points is emptied here and then rebuilt with the single new point by the
    // next branch, so the whole route is replaced and not just its end.
    if (m_waypoints.size() > 1) {
        m_waypoints.clear();
        DropInSitu();
        MarkChanged(8);
    }
    if (m_waypoints.empty()) {
        // The callers set the type or another field first, which flags the task.
        m_waypoints.push_back(point);
        AdjustWaypointAt(0);
        MarkChanged(8);
        RefreshCrossingPoint();
        return;
    }
    if (m_waypoints[0] != point) {
        m_waypoints[0] = point;
        AdjustWaypointAt(0);
        DropInSitu();
        Changed(8);
    }
    // Reached also when the point is unchanged, so the crossing point is brought up to date either
    // way.
    RefreshCrossingPoint();
}

// Takes the route as given: nothing is snapped and the formation stays. It marks level 8 even for
// an equal route, so SetFromScenTask clears the changes after using it.
void GameTask::SetWaypoints(const std::vector<ZRPoint<int32_t>>& points)
{
    m_waypoints = points;
    Changed(8);
    RefreshCrossingPoint();
}

void GameTask::AppendWaypoint(const ZRPoint<int32_t>& point)
{
    InsertAdjusted(GetWaypointCount(), point, 8);
}

void GameTask::InsertFirstWaypoint(const ZRPoint<int32_t>& point)
{
    // Counts the new point as well. On an empty route it becomes the destination, and before the
    // single point of an attack it becomes the forming-up point; both give 8. Before the single
    // point of a move it gives 7.
    const int count = GetWaypointCount() + 1;
    const bool destination = count == 1 || ((m_type == kTaskAttack || m_type == kTaskProbe) && count == 2);
    InsertAdjusted(0, point, destination ? 8 : 7);
}

// An index outside the route, which includes any index on an empty one, is ignored. A point put
// after the last becomes the new destination and gets level 8.
void GameTask::InsertWaypointAfter(int index, const ZRPoint<int32_t>& point)
{
    const int count = GetWaypointCount();
    if (index < 0 || index >= count)
        return;
    InsertAdjusted(index + 1, point, index < count - 1 ? 7 : 8);
}

void GameTask::InsertWaypointAt(int index, const ZRPoint<int32_t>& point)
{
    const int count = GetWaypointCount();
    if (index < 0 || index >= count)
        return;
    // The new point goes in front of an existing one, so it cannot become the destination. In an
    // attack with two points, index 1 puts it second of three, which makes it the forming-up point
    // and calls for level 8.
    const bool formingUp = (m_type == kTaskAttack || m_type == kTaskProbe) && index == count - 1;
    InsertAdjusted(index, point, formingUp ? 8 : 7);
}

void GameTask::MoveWaypoint(int index, const ZRPoint<int32_t>& point)
{
    const int count = GetWaypointCount();
    if (index < 0 || index >= count || m_waypoints[index] == point)
        return;
    m_waypoints[index] = point;
    AdjustWaypointAt(index);
    DropInSitu();
    Changed(WaypointLevel(index, count));
    RefreshCrossingPoint();
}

// The level comes from the route as it was before the removal: taking the last of three points is
// index 2 of 3 and gives 8. The remaining points are not adjusted again, and removing the only
// point leaves an empty route.
void GameTask::RemoveWaypoint(int index)
{
    const int count = GetWaypointCount();
    if (index < 0 || index >= count)
        return;
    m_waypoints.erase(m_waypoints.begin() + index);
    Changed(WaypointLevel(index, count));
    RefreshCrossingPoint();
}

// False when there are no values, with the range left untouched. Otherwise a bombardment uses its
// own range and other types the longer direct-fire reach: 600 against personnel and 1500 against
// armour give 1500.
bool GameTask::FireRange(const ForceGroupValues* values, int32_t& range) const
{
    if (!values)
        return false;
    range = m_type == kTaskBombard ? values->maxBombardRange
                                   : std::max(values->GetMaxAntiPersonnelRange(kDirectFireIndex),
                                              values->GetMaxAntiArmourRange(kDirectFireIndex));
    return true;
}

namespace {

// Squared in 64 bits: map distances reach a hundred kilometres.
bool FartherThan(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b, int32_t range)
{
    // Compares squares, so no root is needed, and a target exactly at the range still counts as
    // within it. For offsets of 2000 and 2500 and a range of 3000, 10,250,000 exceeds 9,000,000,
    // so the target is too far.
    const int64_t dx = static_cast<int64_t>(a.GetX()) - b.GetX();
    const int64_t dy = static_cast<int64_t>(a.GetY()) - b.GetY();
    return dx * dx + dy * dy > static_cast<int64_t>(range) * range;
}

// Gathers once what the search needs to know about the force, so that AdjustWaypoints can use it
// for a whole route.
struct MoveSearch {
    int32_t movementClass = 1;
    // The crossing mode, used as the grid variant: 2 lets the search use crossings.
    int32_t gridVariant = 0;
    const MapMovementTable* table = nullptr;

    MoveSearch(const ForceGroupValues* values, bool hasForce, const ScenScenario* scenario)
    {
        movementClass = values ? values->GetMovementClass() : 1;
        // A task without a force may use crossings, while a force whose values are missing may
        // not.
        gridVariant = (!hasForce || (values && values->GetCrossingAbility())) ? 2 : 0;
        table = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
    }

    // The search wants an anchor; a first point without one gets the plain snap.
    void Move(ZRPoint<int32_t>& candidate, const ZRPoint<int32_t>& previous) const
    {
        if (previous.IsNull()) {
            SnapToPassableLocation(candidate, movementClass, gridVariant);
            return;
        }
        // The search must start from passable ground, so an impassable anchor is shifted first.
        // That happens on a copy, leaving the caller's previous point where it was. Without a
        // scenario there is no table and the anchor is used as it is.
        ZRPoint<int32_t> from = previous;
        if (table && !table->IsPassableAt(from))
            SnapToPassableLocationOffCrossing(from, candidate, movementClass, gridVariant, false, true);
        FindNearestReachableLocation(candidate, movementClass, from, gridVariant, ZRPoint<int32_t>::Null(), 0,
                                     ZRPoint<int32_t>::Null(), false, nullptr, 0);
    }
};

}  // namespace

// Changes the point in place and raises no change level, which is left to the caller. A fire or
// bombard target is held inside the map but not pulled into range; other types are moved to a
// reachable place, searched for from the previous waypoint.
void GameTask::AdjustWaypoint(ZRPoint<int32_t>& point, const ZRPoint<int32_t>& previous)
{
    ScenRealForce* force = GetForce();
    ForceGroupValues* values = force ? m_forceGroup->GetValues() : nullptr;
    const ZRPoint<int32_t> origin = force ? force->GetLocation() : ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> candidate = point;
    ScenScenario* scenario = ScenScenario::Get();
    const GamePlanServices& services = GamePlan::Services();
    if (m_type == kTaskBombard || m_type == kTaskFire) {
        if (Map* map = scenario ? scenario->GetMap() : nullptr)
            map->ClampToExtent(candidate);
        int32_t range = 0;
        // A target out of range is reported and kept, and the early return leaves out the report
        // of a moved point. Without a force or its values the range is not checked.
        if (force && FireRange(values, range) && FartherThan(origin, candidate, range)) {
            if (services.reportTargetOutOfRange)
                services.reportTargetOutOfRange(force);
            point = candidate;
            return;
        }
    } else {
        MoveSearch(values, force != nullptr, scenario).Move(candidate, previous);
    }
    // A point that was already acceptable ends here, so the player hears only of real moves.
    if (candidate == point)
        return;
    point = candidate;
    RefreshCrossingPoint();
    if (ScenarioDocument::CurrentIsGame() && services.reportLocationAdjusted) {
        // A task without units has no force to name, so the report goes out for the command's root
        // with the flag set.
        if (force)
            services.reportLocationAdjusted(force, false);
        else if (m_plan)
            services.reportLocationAdjusted(m_plan->GetCommandRootForce(), true);
    }
}

// Runs over the whole route. Unlike AdjustWaypointAt, it anchors the first point at the force's
// own location, and each later point at its predecessor as already adjusted, so the loop must go
// forwards.
void GameTask::AdjustWaypoints()
{
    ScenRealForce* force = GetForce();
    if (!force)
        return;
    ForceGroupValues* values = m_forceGroup->GetValues();
    const ZRPoint<int32_t> origin = force->GetLocation();
    const GamePlanServices& services = GamePlan::Services();
    if (m_type == kTaskBombard || m_type == kTaskFire) {
        int32_t range = 0;
        // Fire and bombard targets are checked and reported here but not moved, so the task stays
        // unchanged.
        if (FireRange(values, range) && FartherThan(origin, GetLocation(), range) && services.reportTargetOutOfRange)
            services.reportTargetOutOfRange(force);
        return;
    }
    const MoveSearch search(values, true, ScenScenario::Get());
    const int count = GetWaypointCount();
    int32_t pending = 0;
    bool moved = false;
    for (int i = 0; i < count; ++i) {
        ZRPoint<int32_t> point = m_waypoints[i];
        search.Move(point, i > 0 ? m_waypoints[i - 1] : origin);
        if (point == m_waypoints[i])
            continue;
        m_waypoints[i] = point;
        moved = true;
        // Collects the level for the route. In an attack with three points, a moved index 1 marks
        // 8 at once, index 0 leaves 7 pending and index 2 leaves 8 pending.
        if ((m_type == kTaskAttack || m_type == kTaskProbe) && i == count - 2)
            MarkChanged(8);
        else if (i == count - 1)
            pending = 8;
        else if (pending != 8)
            pending = 7;
    }
    if (!moved)
        return;
    m_modified = true;
    if (pending != 0)
        MarkChanged(pending);
    RefreshCrossingPoint();
    // One report covers the route, however many of its points moved.
    if (services.reportLocationAdjusted)
        services.reportLocationAdjusted(force, false);
}

// The level only rises until ClearChanges: after an 8, a 3 leaves it at 8. Any call takes back the
// committed state, even when the level stays.
void GameTask::MarkChanged(int32_t level)
{
    m_committed = false;
    if (level > m_changeLevel)
        m_changeLevel = level;
}

// Sets the flag from the accumulated level and not from the argument. With level 0 an untouched
// task ends up unmodified, while one already at 6 is flagged.
void GameTask::MarkChangedAndFlag(int32_t level)
{
    if (level != 0)
        MarkChanged(level);
    m_modified = m_changeLevel != 0;
}

void GameTask::ClearChanges()
{
    m_changeLevel = 0;
    m_modified = false;
}

bool GameTask::IsActive() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    // The end minute still belongs to the task: with an end at 500 it is active at 500 and no
    // longer at 501. A hold does not count as active at any time.
    return m_status != kTaskCompleted && !(m_endTime < now) && m_type != kTaskHold;
}

bool GameTask::IsPending() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    // A start at the current minute still counts as pending.
    return m_modified && !(m_startTime < now) && m_type != kTaskHold;
}

void GameTask::NotifyEdited()
{
    Notify(kNotifyEdited, this);
    GamePlan::UpdateToolViews();
}

void GameTask::Update(int code, void*)
{
    // The plan owns its tasks, so this object may be gone when the call returns; nothing that
    // touches a member may follow it.
    if (code == kScenTaskDeleted && m_plan)
        m_plan->RemoveTask(this, false, true);
}

// Writes the order into the scenario's task and then counts it as unchanged. Some fields go by
// other names there: the activation time is the objective time, and m_hHourSet is the player flag.
void GameTask::ApplyToScenTask(ScenTask& task)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    task.SetStatus(m_status);
    if (ScenForceGroup* group = task.GetForceGroup()) {
        // Units off the map are taken out of the scenario task's group alone; the plan's own group
        // keeps them.
        m_forceGroup->CopyTo(*group);
        RemoveDeadUnits(*group);
    }
    if (!(task.GetStartTime() == m_startTime))
        task.SetStartTime(m_startTime);
    if (!(task.GetEndTime() == m_endTime))
        task.SetEndTime(m_endTime);
    if (!(task.GetHHourTime() == m_hHourTime))
        task.SetHHourTime(m_hHourTime);
    if (!(task.GetStartAtTime() == m_startAtTime))
        task.SetStartAtTime(m_startAtTime);
    if (!(task.GetObjectiveTime() == m_activationTime))
        task.SetObjectiveTime(m_activationTime);
    task.SetPlayerFlag(m_hHourSet);
    task.SetType(m_type);
    const bool assault = m_type == kTaskAttack || m_type == kTaskProbe;
    // Derived from the route and not from m_fupPoint: an attack along A, B, C gets B. With fewer
    // than two points, or for another type, it is cleared.
    task.SetFUPPoint(assault && m_waypoints.size() >= 2 ? m_waypoints[m_waypoints.size() - 2]
                                                        : ZRPoint<int32_t>::Null());
    // Drops the waypoints before the one the scenario task currently has first. If the plan holds
    // A, B, C and the task starts at B, it gets B and C. If its first point is not found in the
    // plan, start stays 0 and the whole route is copied.
    if (m_waypoints.size() > 1 && !task.GetWaypoints().empty()) {
        const ZRPoint<int32_t> first = task.GetWaypoints()[0];
        size_t start = 0;
        for (size_t i = 0; i < m_waypoints.size(); ++i)
            if (m_waypoints[i] == first) {
                start = i;
                break;
            }
        task.SetLocation(m_waypoints[start]);
        for (size_t i = start + 1; i < m_waypoints.size(); ++i)
            task.AddWaypoint(m_waypoints[i]);
    } else {
        task.SetWaypoints(m_waypoints);
    }
    task.SetPriority(m_priority);
    task.SetRouteType(m_routeType);
    task.SetFormationType(m_formationType);
    task.SetFrontage(m_frontage);
    task.SetDepth(m_depth);
    task.SetAutoExtent(m_fullFrontage);
    task.SetAutoFacing(m_facingAutomatic);
    task.SetFacing(m_facing);
    task.SetAggression(m_aggression);
    task.SetLossesSetting(m_losses);
    task.SetAmmoLevel(m_ammoLevel);
    task.SetBasicsLevel(m_basicsLevel);
    task.SetFuelLevel(m_fuelLevel);
    task.SetMoveRate(m_moveRate);
    task.SetRateOfFire(m_rateOfFire);
    task.SetArtyDirectSupportOnly(m_artyDirectSupportOnly);
    task.SetSecureCrossing(m_secureCrossing);
    task.SetRetakePosition(m_retakePosition);
    task.SetAvoidFriendlies(m_avoidFriendlies);
    task.SetBasing(m_basing);
    task.SetAttacks(m_attacks);
    task.SetBypass(m_bypass);
    task.SetStragglers(m_stragglers);
    task.SetAmbush(m_ambush);
    task.SetRestLevel(m_restLevel);
    // Raises the scenario task's kind and does not lower it, so a greater change already recorded
    // there is kept.
    if (task.GetChangeKind() < m_changeLevel)
        task.SetChangeKind(m_changeLevel);
    task.SetVersionStamp(now, m_changeLevel == 1);
    // Has to come after the change kind and the version stamp, which both read the level that this
    // resets.
    ClearChanges();
    task.SetCrossingPoint(m_crossingPoint.Get());
    task.SetCrossingMode(m_crossingMode);
}

// Overwrites the whole order except the task id and the owning plan. The values are assigned
// directly, with no clamping or snapping, since they mirror the scenario's task.
void GameTask::SetFromScenTask(const ScenTask& task)
{
    m_committed = false;
    m_status = task.GetStatus();
    m_startTime = task.GetStartTime();
    m_endTime = task.GetEndTime();
    m_hHourTime = task.GetHHourTime();
    m_startAtTime = task.GetStartAtTime();
    m_activationTime = task.GetObjectiveTime();
    m_hHourSet = task.GetPlayerFlag();
    m_forceGroup->Clear();
    if (const ScenForceGroup* group = task.GetForceGroup())
        group->CopyTo(*m_forceGroup);
    // Set before the route, because SetWaypoints refreshes the crossing point according to the
    // type.
    m_type = task.GetType();
    const auto& points = task.GetWaypoints();
    SetWaypoints(std::vector<ZRPoint<int32_t>>(points.begin(), points.end()));
    m_fupPoint = task.GetFUPPoint();
    m_planPointTwo = task.GetPlanningPointOne();
    m_planPointThree = task.GetPlanningPointTwo();
    m_priority = task.GetPriority();
    m_routeType = task.GetRouteType();
    m_formationType = task.GetFormationType();
    m_frontage = task.GetFrontage();
    m_depth = task.GetDepth();
    m_fullFrontage = task.IsAutoExtent();
    m_facingAutomatic = task.IsAutoFacing();
    m_facing = task.GetFacing();
    m_aggression = task.GetAggression();
    m_losses = task.GetLossesSetting();
    m_ammoLevel = task.GetAmmoLevel();
    m_basicsLevel = task.GetBasicsLevel();
    m_fuelLevel = task.GetFuelLevel();
    m_moveRate = task.GetMoveRate();
    m_rateOfFire = task.GetRateOfFire();
    m_artyDirectSupportOnly = task.GetArtyDirectSupportOnly();
    m_secureCrossing = task.IsSecureCrossing();
    m_retakePosition = task.GetRetakePosition();
    m_avoidFriendlies = task.GetAvoidFriendlies();
    m_basing = task.GetBasing();
    m_attacks = task.GetAttacks();
    m_bypass = task.GetBypass();
    m_stragglers = task.GetStragglers();
    m_ambush = task.GetAmbush();
    m_restLevel = task.GetRestLevel();
    // SetWaypoints above marked level 8 and modified, and without this each task read from the
    // scenario would look like an edit by the player.
    ClearChanges();
    // Copied last, because SetWaypoints has just put its own nearest crossing and mode into these
    // two fields.
    m_crossingPoint = task.GetCrossingPoint();
    m_crossingMode = task.GetCrossingMode();
}

void GameTask::Serialise(CPodArchive& archive) { Serialise(archive, nullptr); }

// One sequence serves saving and loading, so the order of the calls is the format and must not
// change. A field missing from an older archive keeps the value the task already had, unless a
// branch below derives it.
void GameTask::Serialise(CPodArchive& archive, CPodDatabase* database)
{
    if (!database)
        database = ScenarioDatabase();
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();

    archive.TransferObject(*m_forceGroup, database);
    TransferCode(archive, m_status, 4, "status");
    archive.Transfer(m_committed);
    archive.Transfer(m_taskId);
    TransferTime(archive, m_startTime);
    TransferTime(archive, m_endTime);
    TransferTime(archive, m_hHourTime);
    if (version >= kGameTaskVersionStartAt)
        TransferTime(archive, m_startAtTime);
    if (version >= kVersionActivation)
        TransferTime(archive, m_activationTime);
    TransferCode(archive, m_type, kTaskTypeCount, "type");
    // Older archives lack the flag, so it is inferred from the times loaded above: a start at 100
    // with an H-hour at 160 counts as set, equal times do not.
    if (version >= kVersionHHourSet)
        archive.Transfer(m_hHourSet);
    else if (loading)
        m_hHourSet = m_startTime < m_hHourTime;

    // The count goes first so that on loading the list has its full size before the loop reads
    // into its points.
    int32_t count = static_cast<int32_t>(m_waypoints.size());
    archive.TransferCount(count, 8);
    if (loading)
        m_waypoints.assign(static_cast<size_t>(count), ZRPoint<int32_t>());
    for (ZRPoint<int32_t>& point : m_waypoints)
        TransferPoint(archive, point);
    TransferPoint(archive, m_fupPoint);
    TransferPoint(archive, m_planPointTwo);
    TransferPoint(archive, m_planPointThree);
    archive.Transfer(m_priority);
    TransferCode(archive, m_routeType, 6, "route type");
    TransferCode(archive, m_formationType, 13, "formation type");
    archive.Transfer(m_frontage);
    archive.Transfer(m_depth);
    archive.Transfer(m_fullFrontage);
    archive.Transfer(m_facingAutomatic);
    archive.Transfer(m_facing);
    archive.Transfer(m_aggression);
    archive.Transfer(m_losses);
    if (version >= kGameTaskVersionSupplyLevels) {
        archive.Transfer(m_ammoLevel);
        archive.Transfer(m_basicsLevel);
        archive.Transfer(m_fuelLevel);
    } else {
        // Older archives hold a single level at this place. It is read to stay in step with the
        // data and then dropped, leaving the three levels as they were.
        CPodFloat discarded = m_ammoLevel;
        archive.Transfer(discarded);
    }
    TransferCode(archive, m_moveRate, 2, "move rate");
    TransferCode(archive, m_rateOfFire, 3, "rate of fire");
    archive.Transfer(m_artyDirectSupportOnly);
    archive.Transfer(m_secureCrossing);
    if (version >= kVersionRetakeBasing)
        archive.Transfer(m_retakePosition);
    // Sits between two fields of an older version, so the two tests around it cannot be merged
    // without shifting what is read.
    if (version >= kGameTaskVersionAvoidFriendlies)
        archive.Transfer(m_avoidFriendlies);
    if (version >= kVersionRetakeBasing)
        archive.Transfer(m_basing);
    if (version >= kVersionOptionFlags) {
        archive.Transfer(m_attacks);
        archive.Transfer(m_bypass);
        archive.Transfer(m_stragglers);
        archive.Transfer(m_ambush);
    }
    if (version >= kGameTaskVersionRestLevel)
        TransferCode(archive, m_restLevel, 4, "rest level");
    // Brings levels from older scales up to the present one, leaving 0 as no change. A stored 5
    // stays 5 from version 146, becomes 6 for versions 143 to 145 and 7 before that. The newest
    // version has to be tested first, as it would pass the second test too.
    if (version >= kVersionChangeLevel) {
        archive.TransferAsByte(m_changeLevel);
    } else if (version >= kVersionChangeLevelPlusOne) {
        archive.TransferAsByte(m_changeLevel);
        if (loading && m_changeLevel > 0)
            m_changeLevel += 1;
    } else {
        archive.TransferAsByte(m_changeLevel);
        if (loading && m_changeLevel > 0)
            m_changeLevel += 2;
    }
    archive.Transfer(m_modified);
    if (version >= kVersionCrossing) {
        CPodPtr<ScenCrossingPoint> crossing(m_crossingPoint.Get());
        archive.TransferObject(crossing, database);
        archive.TransferAsByte(m_crossingMode);
        if (loading)
            m_crossingPoint = crossing.Get();
    } else if (loading) {
        // Searches for the crossing again, which works only because type and waypoints have been
        // loaded by now.
        RefreshCrossingPoint();
    }
}

// Only collects: removing a unit here would alter the group while Apply is still walking through
// it. Being off the map is the whole test, whatever the reason.
bool RemoveDeadUnitsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (force && !force->IsOnMap())
        m_dead.push_back(CPodPtr<ScenRealForce>(force));
    return false;
}

void RemoveDeadUnits(ScenForceGroup& group)
{
    RemoveDeadUnitsFunction function;
    group.Apply(function);
    for (const CPodPtr<ScenRealForce>& force : function.GetDeadForces()) {
        // RemoveGroup takes a group, so each unit is wrapped in a temporary one that has it as its
        // root.
        CPodPtr<ScenForceGroup> single;
        single.New();
        single->SetRootForce(force.Get());
        group.RemoveGroup(*single);
    }
}
