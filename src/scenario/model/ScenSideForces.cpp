// The side's forces list, its set-up defaults and the initial orders delay, the
// repairs of sides read from older files, and the side's force and task queries.
#include <algorithm>
#include <memory>
#include <vector>

#include "ai/intel/GridOffsetTable.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/intel/ScenSideIntel.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenUnitGrid.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"
#include "scenario/units/ForceGroupValues.h"
#include "foundation/pod/PodClass.h"
#include "estab/EstabForce.h"

namespace {

// Adds each on-map unit of a walk to the target group, below its nearest
// superior already there.
class DetermineOnMapFGFunction : public ForceGroupProcessFunction {
public:
    explicit DetermineOnMapFGFunction(ScenForceGroup* target) : m_target(target) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (force && force->IsOnMap()) {
            // AddGroup takes a group, not a unit, so the unit is wrapped in a temporary group
            // whose root it is.
            CPtr<ScenForceGroup> single(new ScenForceGroup());
            single->SetRootForce(force);
            m_target->AddGroup(*single);
        }
        return false;
    }

private:
    ScenForceGroup* m_target;
};

ScenForceGroup* NewGroupIn(CPodDatabase& database)
{
    // The local reference ends on return, so the raw pointer handed back relies on the database
    // keeping the group it was just given.
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    database.Add(group.Get());
    return group.Get();
}

void AddAtItsPlace(ScenForceGroup& group, ScenRealForce* force)
{
    CPtr<ScenForceGroup> single(new ScenForceGroup());
    single->SetRootForce(force);
    group.AddGroup(*single);
}

} // namespace

// The groups are built here, after the whole load, in the side's own database:
// they read the units, which may come later in the file than the side.
void ScenSide::RepairOldSides(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    // Each repair has its own threshold. Version 124 gets only the on-map group, version 122 the
    // whole-side group as well, and version 96 also the default debriefing.
    if (dataVersion >= 125)
        return;
    // The sides are gathered before any repair, because the repairs add groups to a database that
    // may be the one being iterated.
    std::vector<CPtr<ScenSide>> sides;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next()) {
        if (ScenSide* side = it.Current())
            sides.emplace_back(side);
    }
    // A file holding at least one human player object counts as a saved game. In other files the
    // new groups are created but left unfilled.
    const bool savedGame = database.CountObjects(PodClassNo::ScenHumanPlayer) > 0;
    for (const CPtr<ScenSide>& side : sides) {
        CPodDatabase& own = side->GetDatabase() ? *side->GetDatabase() : database;
        if (dataVersion < 123) {
            // This has to come before the on-map group is built, since that build walks the
            // whole-side group and would find nothing in an absent or unfilled one.
            side->SetWholeSideForceGroup(NewGroupIn(own));
            if (savedGame)
                side->BuildWholeSideForceGroup(true);
        }
        side->SetOnMapForceGroup(NewGroupIn(own));
        if (savedGame)
            side->BuildOnMapForceGroup();
        if (dataVersion < 97)
            side->SetDefaultDebriefing();
    }
}

// Fills the whole-side group from the forces list without emptying it first. List entries that
// find no unit are passed over.
void ScenSide::BuildWholeSideForceGroup(bool includeDestroyed)
{
    ScenForceGroup* whole = GetWholeSideForceGroup();
    if (!whole)
        return;
    CPodDatabase* database = GetDatabase();
    const bool olderFile = database && database->GetDataVersion() < 123;
    ScenForceGroup::AddingScope adding(*whole);
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force)
            continue;
        const int32_t status = force->GetStatus();
        // Status 0 and 2 go in regardless of the flag. Status 1 needs both the flag and a file
        // older than version 123: with the flag set, version 122 adds such a unit and version 123
        // does not.
        if (status == 0 || status == 2 || (status == 1 && includeDestroyed && olderFile))
            AddAtItsPlace(*whole, force);
    }
}

// Filters the whole-side group down to its on-map units, so the whole-side group must be filled
// first. Nothing happens when either group is absent.
void ScenSide::BuildOnMapForceGroup()
{
    ScenForceGroup* whole = GetWholeSideForceGroup();
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!whole || !onMap)
        return;
    DetermineOnMapFGFunction function(onMap);
    ScenForceGroup::AddingScope adding(*onMap);
    whole->Apply(function);
}

// Cuts short the side tasks under way by moving their end to one minute before the current time.
// Only the end time is set; the task stays in the list.
void ScenSide::EndRunningTasks()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime limit = scenario->GetCurrentTime() - ZRDuration(1);
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        // The comparisons are strict. At minute 600 the limit is 599: a task with start and H-hour
        // 500 and end 700 now ends at 599, while one starting at 599 or already ending at 599 is
        // left alone.
        if (task && task->GetEndTime() > limit && task->GetStartTime() < limit && task->GetHHourTime() < limit)
            task->SetEndTime(limit);
    }
}

void ScenSide::InitialiseIntelGrids()
{
    ScenScenario* scenario = ScenScenario::Get();
    Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!map)
        return;
    const int c = GridLoc::GetCellSize();
    // Rounds up so that a partial cell at the map's edge still gets a column: a width of 1050 with
    // cells of 100 gives (1050 + 99) / 100 = 11. The rows work the same way.
    m_intelGridColumns = (map->GetSize().GetX() + c - 1) / c;
    m_intelGridRows = (map->GetSize().GetY() + c - 1) / c;
    // Both pictures get the same size because UpdateMinute swaps them, and the side's column and
    // row counts must fit whichever one is current.
    m_currentIntel->SetSize(m_intelGridColumns, m_intelGridRows);
    m_pendingIntel->SetSize(m_intelGridColumns, m_intelGridRows);
    // The fire-cover offsets must be those of the pictures' cells.
    GridOffsetTable& offsets = GridOffsetTable::Get();
    if (offsets.GetCellSize() != c)
        offsets.Build(c, GridOffsetTable::kFireCoverRadius);
    SetChanged();
}

// Gives the orders delay factor for the current moment of the opening period. It is 1 when there
// is no period or no scenario, and again once the period has passed.
CPodFloat ScenSide::GetInitialOrdersDelayFactor() const
{
    const CPodFloat one(1);
    const uint32_t period = m_initialOrdersDelayPeriod.GetMinutes();
    ScenScenario* scenario = ScenScenario::Get();
    if (period == 0 || !scenario)
        return one;
    const ZRDateTime start = scenario->GetStartTime();
    // A current time before the start is raised to the start, so the elapsed minutes are 0 and
    // cannot wrap round in the unsigned value.
    const uint32_t elapsed = (Max(scenario->GetCurrentTime(), start) - start).GetMinutes();
    if (elapsed > period || m_initialOrdersDelayFactor == one)
        return one;
    // The period is not zero here and elapsed is at most the period, so t stays from 0 to 1: 30
    // minutes into a period of 120 gives 0.25.
    const CPodFloat t = CPodFloat(int(elapsed)) / CPodFloat(int(period));
    // Both calls pass the smaller bound first: 1 then 1.5 for a factor of 1.5, and 0.5 then 1 for
    // a factor of 0.5. The last argument differs between them, so the bounds and that argument
    // should be changed together.
    if (m_initialOrdersDelayFactor > one)
        return CPodFloat::Interpolate(t, one, m_initialOrdersDelayFactor, 1);
    return CPodFloat::Interpolate(t, m_initialOrdersDelayFactor, one, 0);
}

void ScenSide::Delete()
{
    // Holds the side until the end of the function, as removal from the database could otherwise
    // drop the last reference while a member function is still running.
    CPtr<ScenSide> self(this);
    if (ScenForceGroup* group = GetWholeSideForceGroup())
        group->Delete();
    if (ScenForceGroup* group = GetOnMapForceGroup())
        group->Delete();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenSide::GetOnMapRootForce() const
{
    ScenForceGroup* group = GetOnMapForceGroup();
    return group ? group->GetRootForce() : nullptr;
}

// Having no on-map root is not enough: a side whose units have exited, or whose game end was
// forced, does not count as eliminated.
bool ScenSide::IsEliminated() const
{
    return !GetOnMapRootForce() && !m_gameEndForced && CountExitedUnits() == 0;
}

void ScenSide::AddSideTask(ScenTask* task)
{
    // The task joins the list before the notice goes out, so a receiver that queries the side
    // already finds it there.
    m_tasks.PushBack(CPodIDPtr<ScenTask>(task));
    SetChanged();
    // The notice lives on this stack frame, so a receiver may use the pointer only during the
    // Notify call.
    SideTaskNotice notice{this, task};
    Notify(kSideTaskAdded, &notice);
}

// ------------------------------------------------------- force and task queries

void ScenSide::CopyWholeSideGroupToPlanOwn(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetWholeSideForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOwnWholeSideGroup));
}

// For a plan made by the other side: the same whole-side group is copied, but into the plan's
// opposing slot instead of its own one.
void ScenSide::CopyWholeSideGroupToPlanEnemy(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetWholeSideForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOpposingWholeSideGroup));
}

void ScenSide::CopyOnMapGroupToPlanOwn(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetOnMapForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOwnOnMapGroup));
}

void ScenSide::CopyOnMapGroupToPlanEnemy(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetOnMapForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOpposingOnMapGroup));
}

// Copies the on-map group into the groups the side tasks already have. Tasks without a group get
// none, and without an on-map group the tasks keep what they hold.
void ScenSide::RefreshSideTaskForceGroups()
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!onMap)
        return;
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (ScenForceGroup* group = task ? task->GetForceGroup() : nullptr)
            onMap->CopyTo(*group);
    }
}

int32_t ScenSide::CountActiveTasks() const
{
    int32_t count = 0;
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (task && (task->GetStatus() == 1 || task->GetStatus() == 2))
            ++count;
    }
    return count;
}

// Matches the scenario task's player plan index against the game task's ID. The first match in
// list order wins, and null means that none matched.
ScenTask* ScenSide::FindTaskForGameTask(const GameTask& gameTask) const
{
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (task && task->GetPlayerPlanIndex() == gameTask.GetTaskID())
            return task;
    }
    return nullptr;
}

ScenCommand* ScenSide::GetTopCommand() const
{
    ScenRealForce* top = GetTopForce();
    return top ? top->GetCommand() : nullptr;
}

// Moves units from status 2 to status 4 when no reinforcement in the list of schedules names them.
// BuildWholeSideForceGroup takes status 2 but not 4, so running this before that build keeps such
// units out of the group.
void ScenSide::DeactivateUnscheduledReinforcements()
{
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 2)
            continue;
        bool scheduled = false;
        for (const CPodIDPtr<ScenReinforcementSchedule>& scheduleReference : m_reinforcementSchedules) {
            ScenReinforcementSchedule* schedule = scheduleReference.Get();
            if (!schedule)
                continue;
            for (const CPodIDPtr<ScenReinforcement>& item : schedule->GetReinforcements()) {
                ScenReinforcement* reinforcement = item.Get();
                if (reinforcement && reinforcement->GetForce() == force) {
                    scheduled = true;
                    break;
                }
            }
            if (scheduled)
                break;
        }
        if (!scheduled)
            force->SetStatus(4);
    }
}

// True as soon as one status 0 unit lies within the range, leaving out rout status 3 and 5. A unit
// exactly at the range still counts, because the test is for being farther.
bool ScenSide::HasUnitNear(const ZRPoint<int32_t>& point, int32_t range) const
{
    const auto near = [&](const CPodIDPtr<ScenRealForce>& reference) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0)
            return false;
        const int32_t rout = force->GetRoutStatus();
        return rout != 3 && rout != 5 && !point.IsFartherThan(force->GetLocation(), range);
    };
    // The buffer is reused between calls on the same thread to save allocations, so its contents
    // last only until the next call.
    static thread_local std::vector<int32_t> within;
    // False from CollectOwnWithin means the grid gave no answer, not that nobody is near, hence
    // the full list walk below.
    if (CollectOwnWithin(point, range, within)) {
        // The grid yields positions in the forces list. They are checked against the list's size,
        // and each unit still has to pass the status and distance tests.
        for (const int32_t i : within)
            if (size_t(i) < m_forces.size() && near(m_forces[size_t(i)]))
                return true;
        return false;
    }
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces)
        if (near(reference))
            return true;
    return false;
}

namespace {

// The on-map units not farther than the range, with their list positions.
// A current grid holds the units its list's references find, in list order,
// so its own pointers stand for them (grid null: no grid was asked).
template <class ForceList>
bool CollectNear(const ForceList& forces, const ScenUnitGrid* grid, const std::vector<int32_t>& within,
                 std::vector<ScenRealForce*>& out, std::vector<int32_t>* positions, const ZRPoint<int32_t>& point,
                 int32_t range)
{
    out.clear();
    if (positions)
        positions->clear();
    // Both outputs grow together, so positions[k] is the list place of out[k].
    // SumRatioFiguresInOrder relies on the two having equal length.
    const auto visit = [&](size_t i, ScenRealForce* force) {
        if (force && force->GetStatus() == 0 && !point.IsFartherThan(force->GetLocation(), range)) {
            out.push_back(force);
            if (positions)
                positions->push_back(int32_t(i));
        }
    };
    if (grid) {
        for (const int32_t i : within)
            if (size_t(i) < forces.size() && size_t(i) < grid->GetSize())
                visit(size_t(i), grid->GetUnit(i));
    } else {
        for (size_t i = 0; i < forces.size(); ++i)
            visit(i, forces[i].Get());
    }
    return !out.empty();
}

} // namespace

// Unlike HasUnitNear this does not look at rout status. The units come in the order of the grid's
// answer when there is one, so a caller that needs list order must sort them.
bool ScenSide::CollectForcesNear(std::vector<ScenRealForce*>& out, const ZRPoint<int32_t>& point,
                                 int32_t range) const
{
    static thread_local std::vector<int32_t> within;
    const bool inGrid = CollectOwnWithin(point, range, within);
    return CollectNear(m_forces, inGrid ? &GetForceGrid() : nullptr, within, out, nullptr, point, range);
}

// Both lists are empty and are told apart by address, not by content. kNone says that no unit's
// figures changed; kRaisedSince tells the caller to let the cells look for raises themselves.
const std::vector<const ScenBaseForce*> ScenSide::NearbyRatioMembers::kNone;
const std::vector<const ScenBaseForce*> ScenSide::NearbyRatioMembers::kRaisedSince;

// Returns the summed ratio figures of the units near a point, or null when there are none. The
// result points into the side's memo, so a later call with another point or range overwrites it.
const ForceGroupValues* ScenSide::SumRatioFiguresNear(const ZRPoint<int32_t>& point, int32_t range) const
{
    NearbyRatioSum& memo = m_nearbyRatioSum;
    const CPodDatabase* database = GetDatabase();
    const uint64_t forcesKey = GetForcesKey();
    const uint64_t unitStamp = database ? database->GetObjectStamp(PodClassNo::ScenRealForce) : 0;
    const uint64_t figuresRevision = ScenBaseForce::GetRatioFiguresRevision();
    // The memo holds only while the query, the forces list key, the unit stamp and the figures
    // revision are all unchanged. A new input to the sum needs its own key here, or stale figures
    // would be returned.
    if (!memo.known || memo.point != point || memo.range != range || memo.forcesKey != forcesKey ||
        memo.unitStamp != unitStamp || memo.figuresRevision != figuresRevision) {
        static thread_local std::vector<ScenRealForce*> near;
        static thread_local std::vector<int32_t> positions;
        static thread_local std::vector<int32_t> within;
        // The kept cells take the units in any order; the ordered walk, when
        // they cannot tell, takes them in list order.
        bool summed = false;
        if (const std::vector<const ScenBaseForce*>* changed =
                FollowNearbyRatioMembers(forcesKey, unitStamp, figuresRevision)) {
            ForceRatioCellSums& cells = *m_nearbyRatioMembers.cells;
            // Compares addresses, since kRaisedSince is as empty as kNone. Passing it to Update
            // would look like a list without changes.
            if (changed == &NearbyRatioMembers::kRaisedSince)
                cells.UpdateRaisedSince(m_nearbyRatioMembers.since);
            else
                cells.Update(changed);
            int64_t count = 0;
            summed = cells.Sum(point, range, memo.values, count);
            memo.any = count > 0;
            // A count of zero settles the query even if Sum returned false, as there is nothing to
            // add up. Only a false result with units in range leads to the ordered walk.
            summed = summed || !memo.any;
        }
        if (!summed) {
            const bool inGrid = CollectOwnWithin(point, range, within, false);
            memo.any = CollectNear(m_forces, inGrid ? &GetForceGrid() : nullptr, within, near, &positions, point, range);
            if (memo.any)
                SumRatioFiguresInOrder(positions, near, memo.values);
        }
        // An empty result is remembered too, through the any flag, so repeated queries over an
        // empty area do not search again.
        memo.known = true;
        memo.point = point;
        memo.range = range;
        memo.forcesKey = forcesKey;
        memo.unitStamp = unitStamp;
        memo.figuresRevision = figuresRevision;
    }
    return memo.any ? &memo.values : nullptr;
}

// Sorts the positions and refills near from them, so the sum runs in list order however the units
// were gathered. Positions 7, 2, 5 become 2, 5, 7, and near[0] is then the unit at place 2.
void ScenSide::SumRatioFiguresInOrder(std::vector<int32_t>& positions, std::vector<ScenRealForce*>& near,
                                      ForceGroupValues& values) const
{
    std::sort(positions.begin(), positions.end());
    for (size_t k = 0; k < positions.size(); ++k)
        near[k] = m_forces[size_t(positions[k])].Get();
    DetermineForceRatioValues(near, values);
}

// Tells the caller how to bring the kept cells up to date: null means they cannot be used,
// otherwise the result is a list of changed units or one of the two markers. It also advances the
// stored revision, so the caller must apply the answer before asking again.
const std::vector<const ScenBaseForce*>* ScenSide::FollowNearbyRatioMembers(uint64_t forcesKey, uint64_t unitStamp,
                                                                            uint64_t figuresRevision) const
{
    NearbyRatioMembers& kept = m_nearbyRatioMembers;
    // A different forces list or unit stamp may mean other members, so the cells are rebuilt from
    // the whole list instead of being updated.
    if (!kept.cells || kept.forcesKey != forcesKey || kept.unitStamp != unitStamp) {
        if (!kept.cells)
            kept.cells = std::make_unique<ForceRatioCellSums>();
        kept.forcesKey = forcesKey;
        kept.unitStamp = unitStamp;
        kept.figuresRevision = figuresRevision;
        std::vector<ScenRealForce*> units;
        units.reserve(m_forces.size());
        for (const CPodIDPtr<ScenRealForce>& reference : m_forces)
            units.push_back(reference.Get());
        // A damaged list may name a unit twice (the ordered walk counts it
        // once) or hold a hole that may find its unit later.
        std::vector<ScenRealForce*> sorted = units;
        // Sorting puts equal pointers side by side and a null at the front, so one look at the
        // front and one pass find both cases: A, B, A becomes A, A, B and is not distinct.
        std::sort(sorted.begin(), sorted.end());
        kept.distinct =
            (sorted.empty() || sorted.front()) && std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
        // With a repeated or missing unit the cells are left empty, and the distinct flag sends
        // later calls to the ordered walk until the list key or stamp changes.
        kept.cells->Reset(kept.distinct ? units : std::vector<ScenRealForce*>());
        return kept.distinct ? &NearbyRatioMembers::kNone : nullptr;
    }
    if (!kept.distinct)
        return nullptr;
    if (kept.figuresRevision == figuresRevision)
        return &NearbyRatioMembers::kNone;
    // The list belongs to the kept state, not to this call, so the returned pointer stays valid
    // until the next call refills it.
    std::vector<const ScenBaseForce*>& changed = kept.changed;
    changed.clear();
    // Past a raise for every unit, reading each unit's latest raise costs
    // less than finding the units of the log's raises.
    const bool logged =
        figuresRevision - kept.figuresRevision <= m_forces.size() &&
        ScenBaseForce::CollectRatioFiguresChanges(kept.figuresRevision, figuresRevision, changed);
    // The old revision has to be saved before it is overwritten, as UpdateRaisedSince starts from
    // it. With 40 forces, going from revision 100 to 130 asks the log, while going to 150 skips it
    // and returns kRaisedSince with since at 100.
    kept.since = kept.figuresRevision;
    kept.figuresRevision = figuresRevision;
    return logged ? &changed : &NearbyRatioMembers::kRaisedSince;
}

// Lists the units whose own type's anti-air range reaches the point, so no range is passed in.
// Units need status 0, a rout status of at most 1 and one of the three subtypes tested below.
void ScenSide::CollectAirDefenceUnitsCovering(std::vector<ScenRealForce*>& out, const ZRPoint<int32_t>& point) const
{
    out.clear();
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0 || force->GetRoutStatus() > 1)
            continue;
        EstabForce* type = force->GetEstabForce();
        if (!type)
            continue;
        const int kind = type->GetSubType();
        if (kind != 213 && kind != 214 && kind != 220)
            continue;
        // Guns that must deploy to fire cover nothing until they have deployed.
        if (force->MustDeployToFire(2) && force->GetDeployment() <= 1)
            continue;
        // A unit without a current event passes; only events of type 3 or 7 rule it out.
        if (ScenEvent* event = force->GetCurrentEvent()) {
            const int code = event->GetTypeCode();
            if (code == 3 || code == 7)
                continue;
        }
        if (point.IsFartherThan(force->GetLocation(), type->GetMaxAAirRange(1)))
            continue;
        out.push_back(force);
    }
}

// The starting best of 99999 is also a limit: a task at that distance or beyond is not found. On a
// tie the earlier task in the list stays.
ScenTask* ScenSide::FindNearestTaskOfType(int taskType, const ZRPoint<int32_t>& point) const
{
    ScenTask* nearest = nullptr;
    int32_t best = 99999;
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (!task || task->GetType() != taskType)
            continue;
        const int32_t distance = point.DistanceTo(task->GetLocation());
        if (distance < best) {
            best = distance;
            nearest = task;
        }
    }
    return nearest;
}

ScenReinforcementSchedule* ScenSide::GetReinforcementSchedule() const
{
    return m_reinforcementSchedule.Get();
}

void ScenSide::SetReinforcementSchedule(ScenReinforcementSchedule* schedule)
{
    m_reinforcementSchedule.Set(schedule);
    SetChanged();
}

namespace {

// The force group of a reinforcement's pending arrival; none before the game
// starts or after the arrival.
ScenForceGroup* PendingArrivalGroup(const CPodIDPtr<ScenReinforcement>& entry)
{
    ScenReinforcement* reinforcement = entry.Get();
    ScenReinforcementEvent* event = reinforcement ? reinforcement->GetEvent() : nullptr;
    return event ? event->GetForceGroup() : nullptr;
}

} // namespace

// Adds pending arrivals to the men already on the map. With 5000 on the map and 800 still to come
// the result is 5800; a reinforcement without a pending event adds nothing of its own.
int32_t ScenSide::GetPersonnelWithScheduledReinforcements() const
{
    // The sum is built in a temporary group, so adding the arrivals leaves the side's real on-map
    // group untouched.
    CPtr<ScenForceGroup> sum(new ScenForceGroup());
    if (ScenForceGroup* onMap = GetOnMapForceGroup())
        onMap->CopyTo(*sum);
    if (ScenReinforcementSchedule* schedule = GetReinforcementSchedule()) {
        for (const CPodIDPtr<ScenReinforcement>& entry : schedule->GetReinforcements()) {
            if (ScenForceGroup* arriving = PendingArrivalGroup(entry))
                sum->AddGroup(*arriving);
        }
    }
    ForceGroupValues* values = sum->GetValues(false);
    return values ? values->personnel : 0;
}

// A reinforcement is due when its pending arrival event is.
void ScenSide::AddReinforcementsDueBy(ScenForceGroup& group, const ZRDateTime& time) const
{
    ScenReinforcementSchedule* schedule = GetReinforcementSchedule();
    if (!schedule)
        return;
    for (const CPodIDPtr<ScenReinforcement>& entry : schedule->GetReinforcements()) {
        ScenReinforcement* reinforcement = entry.Get();
        ScenReinforcementEvent* event = reinforcement ? reinforcement->GetEvent() : nullptr;
        ScenForceGroup* arriving = event ? event->GetForceGroup() : nullptr;
        // An event exactly at the given time counts as due: for minute 600, an arrival at 600 is
        // added and one at 601 is not.
        if (arriving && !(event->GetTime() > time))
            group.AddGroup(*arriving);
    }
}

namespace {

// A time of a side task moved by the shift, kept within the new start and end.
ZRDateTime Shifted(const ZRDateTime& time, const ZRDuration& shift, bool forward, const ZRDateTime& start,
                   const ZRDateTime& end)
{
    if (forward)
        return Min(end, time + shift);
    // Minutes do not go below zero: a time within the shift of it lands on the start.
    if (time.GetMinutes() < shift.GetMinutes())
        return Min(end, start);
    // With the start moved from 600 to 480 the shift is 120, so 700 becomes 580, while 590 would
    // give 470 and is raised to 480. The end is applied last and wins over the start.
    return Min(end, Max(start, time - shift));
}

} // namespace

// Passes the scenario's present times as the old ones, so the shift is zero and the tasks are only
// clamped into the present start and end.
void ScenSide::FitTasksToScenarioTimes()
{
    if (const ScenScenario* scenario = ScenScenario::Get())
        ShiftTimes(scenario->GetStartTime(), scenario->GetEndTime());
}

// Moves the side tasks along with a changed scenario period. The scenario must already hold its
// new times, since only the old ones are passed in.
void ScenSide::ShiftTimes(const ZRDateTime& oldStart, const ZRDateTime& oldEnd)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime start = scenario->GetStartTime();
    const ZRDateTime end = scenario->GetEndTime();
    const bool forward = start > oldStart;
    // The smaller time is taken from the larger, so the shift is never negative and the direction
    // travels in the forward flag.
    const ZRDuration shift = forward ? start - oldStart : oldStart - start;
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (!task)
            continue;
        // A task that ended with the scenario still does, whatever the shift. When 600 to 1000
        // becomes 660 to 1200, an end of 1000 moves to 1200, but an end of 900 moves to 960.
        const ZRDateTime newEnd =
            task->GetEndTime() == oldEnd ? end : Shifted(task->GetEndTime(), shift, forward, start, end);
        const ZRDateTime newStart =
            task->GetStartTime() == oldStart ? start : Shifted(task->GetStartTime(), shift, forward, start, end);
        const ZRDateTime objective = task->GetObjectiveTime();
        ZRDateTime newObjective = objective;
        // An objective time of zero is kept at zero instead of being shifted into the scenario's
        // period.
        if (objective != ZRDateTime(0))
            newObjective = objective == oldStart ? start : Shifted(objective, shift, forward, start, end);
        task->SetStartTime(newStart);
        // The H-hour is not shifted on its own: it is set to the new start, replacing any separate
        // value it had.
        task->SetHHourTime(newStart);
        task->SetEndTime(newEnd);
        task->SetObjectiveTime(newObjective);
    }
}
