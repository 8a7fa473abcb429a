/*
 * Watches a running scenario and gathers hourly figures for each side, a trace of attack plans and
 * a final judgement. ObserveMinute polls the database and compares it with what it saw the minute
 * before; PlanEnded is called by the mission plans through the watcher set in the constructor.
 * Both register plans through See, so a plan is counted once whichever comes first. ObserveMinute
 * has to be called after each minute of play, as an hour is closed only when a call falls exactly
 * on its end. Judge and the text methods read the tables afterwards, some with the live sides or
 * database.
 */
#include "support/BattleTally.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/SideEndGameSummary.h"
#include "scenario/units/ScenRealForce.h"

namespace scentest {

namespace {

// kTaskAssault is not among these; ObserveTasks counts it in a column of its own.
bool IsAttackType(int type) { return type == kTaskAttack || type == kTaskProbe || type == kTaskCrossRiverAssault; }

std::string Name(const ScenRealForce* unit) { return unit ? unit->GetName() : "-"; }

const char* ShortTaskName(int type)
{
    switch (type) {
    // The tallies use -1 as the key for a unit without a current task.
    case -1: return "none";
    case kTaskCrossRiverAssault: return "CRA";
    case kTaskSecureCrossing: return "SecX";
    case kTaskConstructBridge: return "Bridge";
    case kTaskOnCallSupport: return "OnCall";
    case kTaskDenyCrossing: return "DenyX";
    default: return GetTaskTypeName(type);
    }
}

// The text also serves as the key under which ended plans are counted, so plans with equal text
// share one line. The reason counts only for kEnded, where 0 means completed; the other ways give
// the level instead.
std::string EndText(const ScenMissionPlanEnd& end)
{
    if (end.way == ScenMissionPlanEnd::kEnded)
        return end.reason == 0 ? "completed" : "abandoned " + std::to_string(end.reason);
    return std::string(ScenMissionPlanEnd::GetWayName(end.way)) + " (level " + std::to_string(end.level) + ")";
}

std::string Clock(uint32_t minutes)
{
    char text[16];
    // Hours run on past a day: 1505 minutes give 25:05. The largest 32-bit value needs 11
    // characters, so the buffer is large enough.
    std::snprintf(text, sizeof text, "%u:%02u", minutes / 60, minutes % 60);
    return text;
}

// Gives 0 to 4 from the side's own view, 0 the best and 2 even, or -1 without an opponent. With 60
// percent against 30 the status is 0.3, which gives 1.
int ExpectedResult(ScenSide& side)
{
    // The fractions and bands of the victory rules, computed apart from the side's own status.
    ScenSide* enemy = side.GetOpposingSide();
    if (!enemy)
        return -1;
    auto fraction = [](ScenSide& s, ScenSide& other) {
        // A side's own defeat is tested before the other's, so when both are down each gets 0 and
        // the result is even.
        if (s.GetSurrenderState() == ScenSide::kSurrendered || s.IsEliminated())
            return CPodFloat();
        if (other.GetSurrenderState() == ScenSide::kSurrendered || other.IsEliminated())
            return CPodFloat(1.0);
        const int full = s.GetFullVictoryPoints();
        if (full == 0)
            return CPodFloat();
        // Worked in 64 bits so that points times 100 cannot overflow. The division cuts to a whole
        // percent, so 2 of 3 points count as 66, and points beyond the full number add nothing.
        const int64_t percent = std::min<int64_t>(100, int64_t(s.GetPointsAchieved()) * 100 / full);
        return CPodFloat(static_cast<int32_t>(percent)) / CPodFloat(100);
    };
    const CPodFloat status = fraction(side, *enemy) - fraction(*enemy, side);
    // The bounds are strict, so a status equal to a bound falls into the band nearer to even.
    if (status > CPodFloat(0.5))
        return 0;
    if (status > CPodFloat(0.15))
        return 1;
    if (status < CPodFloat(-0.5))
        return 4;
    if (status < CPodFloat(-0.15))
        return 3;
    return 2;
}

} // namespace

BattleTally::BattleTally(ScenScenario& scenario) : m_scenario(scenario)
{
    int index = 0;
    for (const CPodIDPtr<ScenSide>& entry : scenario.GetSides())
        if (index < kSides && entry.Get()) {
            // Empty entries are skipped and sides beyond kSides ignored. Judge reports side 0 as
            // Allied and side 1 as Axis, so the scenario must list its sides in that order.
            m_sides[index] = entry.Get();
            m_sideNames[index] = entry.Get()->GetName();
            ++index;
        }
    m_start = scenario.GetCurrentTime().GetMinutes();
    // Equal to the start, so ObserveMinute does nothing until the clock has moved.
    m_previous = m_start;
    // From here on ending plans call PlanEnded; the destructor takes this back so that no plan
    // calls a tally that is gone.
    ScenMissionPlan::SetWatcher(this);
    // What stands at the start is not counted as made.
    if (CPodDatabase* database = scenario.GetDatabase()) {
        for (CPodClassIterator<ScenTask> it(*database); !it.AtEnd(); it.Next())
            if (const ScenTask* task = it.Current())
                m_taskStatus[task->GetObjectID()] = task->GetStatus();
        for (CPodClassIterator<ScenMissionPlan> it(*database); !it.AtEnd(); it.Next())
            if (const ScenMissionPlan* plan = it.Current())
                m_plans[plan->GetObjectID()] = PlanSeen{};
    }
}

BattleTally::~BattleTally() { ScenMissionPlan::SetWatcher(nullptr); }

int BattleTally::SideOf(const ScenSide* side) const
{
    for (int i = 0; i < kSides; ++i)
        if (side && side == m_sides[i])
            return i;
    return -1;
}

// Hours count from 1, and the minute that ends an hour still belongs to it: minutes 1 to 60 are
// hour 1, minute 61 is hour 2. This lets CloseHour write into the row it closes. During a minute's
// play one is added, so a plan ending while the clock stands at 60 goes to hour 2.
int BattleTally::Hour() const
{
    // Inside a minute's play the clock still stands at the minute's start.
    const uint32_t minute = m_scenario.GetCurrentTime().GetMinutes() - m_start + (m_inMinute ? 1 : 0);
    return minute == 0 ? 1 : static_cast<int>((minute - 1) / 60) + 1;
}

// Makes the rows up to the current hour as needed, leaving hours without entries blank. Growing
// the vector moves its rows, so a returned reference must not be kept into a later hour. The side
// must be a valid index.
BattleTally::HourRow& BattleTally::Row(int side)
{
    std::vector<HourRow>& hours = m_hours[side];
    const size_t hour = static_cast<size_t>(Hour());
    if (hours.size() < hour)
        hours.resize(hour);
    return hours[hour - 1];
}

void BattleTally::ObserveMinute()
{
    const uint32_t now = m_scenario.GetCurrentTime().GetMinutes();
    // A second call within the same minute would find nothing new, so it is ignored.
    if (now == m_previous)
        return;
    // Gives both sides a row even if nothing happens to them in this hour.
    for (int side = 0; side < kSides; ++side)
        Row(side);
    // The order matters: ObservePlans reads the H hours that ObserveTasks has just marked as
    // reached, and the hour is closed after its last minute has been counted.
    ObserveUnits();
    ObserveTasks(now);
    ObservePlans(now);
    // Hours are measured from the start of the tally, not from full hours on the clock.
    if ((now - m_start) % 60 == 0)
        CloseHour();
    m_previous = now;
}

void BattleTally::ObserveUnits()
{
    CPodDatabase* database = m_scenario.GetDatabase();
    if (!database)
        return;
    const int hour = Hour();
    for (CPodClassIterator<ScenRealForce> it(*database); !it.AtEnd(); it.Next()) {
        const ScenRealForce* unit = it.Current();
        if (!unit || !unit->IsOnMap())
            continue;
        const int side = SideOf(unit->GetSide());
        if (side < 0)
            continue;
        UnitSeen& seen = m_units[unit->GetObjectID()];
        seen.side = side;
        const ZRPoint<int32_t> location = unit->GetLocation();
        // The first place the unit is seen at on the map; CloseHour later measures from here
        // whether it has crossed the river.
        if (seen.start.IsNull())
            seen.start = location;
        HourRow& row = Row(side);
        // On first sight there is no last place to compare with, so arriving on the map is not a
        // move.
        const bool moved = !seen.last.IsNull() && location != seen.last;
        seen.last = location;
        const uint32_t fired = unit->GetDate(ScenRealForce::kLastFired).GetMinutes();
        const uint32_t hit = unit->GetDate(ScenRealForce::kLastCasualties).GetMinutes();
        // Each unit counts once an hour in each column.
        auto once = [hour](int& lastHour, int& counter) {
            // Remembers the hour last counted instead of a flag that would need clearing. A unit
            // that fires in minutes 5, 9 and 70 adds one to hour 1 and one to hour 2.
            if (lastHour != hour) {
                lastHour = hour;
                ++counter;
            }
        };
        if (moved)
            once(seen.movedHour, row.moved);
        // A date that changed since the last minute is an event of this one.
        if (seen.firstSeen) {
            // On first sight the dates are taken over as they stand, so firing or losses from
            // before then are not counted.
            seen.fired = fired;
            seen.hit = hit;
        }
        if (fired != seen.fired) {
            once(seen.firedHour, row.fired);
            // A set over the whole battle, so each unit is in it once; Judge uses its size.
            m_everFired[side].insert(unit->GetObjectID());
        }
        if (hit != seen.hit)
            once(seen.hitHour, row.hit);
        seen.fired = fired;
        seen.hit = hit;
        seen.firstSeen = false;
    }
}

void BattleTally::ObserveTasks(uint32_t now)
{
    CPodDatabase* database = m_scenario.GetDatabase();
    if (!database)
        return;
    const int hour = Hour();
    for (CPodClassIterator<ScenTask> it(*database); !it.AtEnd(); it.Next()) {
        const ScenTask* task = it.Current();
        if (!task)
            continue;
        const ScenRealForce* force = task->GetForce();
        // A task without a force is put down to the side the task itself names.
        const int side = SideOf(force ? force->GetSide() : task->GetSide());
        const int32_t id = task->GetObjectID();
        const int status = task->GetStatus();
        const int type = task->GetType();
        auto found = m_taskStatus.find(id);
        const bool isNew = found == m_taskStatus.end();
        // Read before the map is overwritten on the next line. A new task has no earlier status,
        // so one that appears already current counts as becoming current.
        const int before = isNew ? -1 : found->second;
        m_taskStatus[id] = status;
        if (side < 0)
            continue;
        HourRow& row = Row(side);
        if (isNew)
            ++row.tasksCreated;
        if (status == kTaskCurrent && before != kTaskCurrent && force) {
            if (IsAttackType(type))
                ++row.attacksCurrent;
            if (type == kTaskAssault)
                ++row.assaultsCurrent;
            // emplace leaves an existing entry alone, so this stays the first hour in which a task
            // of the type became current.
            m_firstCurrent[side].emplace(type, hour);
        }
        // Reached: current while its H hour was still to come, and still current when it came.
        if (status == kTaskCurrent && force && task->IsHHourSet()) {
            // Works in two steps. With an H hour at minute 300, a task seen current at 250 is put
            // among the awaited, and at 300 it counts as reached. One first seen current at 310
            // was not awaited and does not count. The insert succeeds once for each task, so a
            // later change of its H hour cannot count it again.
            if (task->GetHHourTime().GetMinutes() > now)
                m_hHourAwaited.insert(id);
            else if (m_hHourAwaited.count(id) && m_hHourReached.insert(id).second) {
                ++row.hHoursReached[type];
                m_firstHHour[side].emplace(type, hour);
            }
        }
    }
}

// Returns what is known of the plan and registers it on first sight. New plans of either side are
// counted, but only those with an attack type as objective get a trace; for the rest the trace
// index stays negative, which callers must check.
BattleTally::PlanSeen& BattleTally::See(const ScenMissionPlan& plan, uint32_t now)
{
    auto [entry, isNew] = m_plans.try_emplace(plan.GetObjectID());
    PlanSeen& seen = entry->second;
    if (!isNew)
        return seen;
    const ScenOpPlan* opPlan = plan.GetOpPlan();
    const ScenRealForce* owner = opPlan ? opPlan->GetForce() : nullptr;
    // The side comes from the force that holds the op plan, so a plan outside an op plan belongs
    // to neither side.
    seen.side = SideOf(owner ? owner->GetSide() : nullptr);
    if (seen.side < 0)
        return seen;
    ++Row(seen.side).plansCreated;
    const ScenTask* objective = plan.GetObjectiveTask();
    if (!objective || !IsAttackType(objective->GetType()))
        return seen;
    PlanTrace trace;
    trace.planId = plan.GetObjectID();
    trace.side = seen.side;
    trace.owner = Name(owner);
    trace.subject = Name(plan.GetPlanSubject());
    const ScenTask* boss = plan.GetBossTask();
    trace.assigner = Name(boss ? boss->GetAssigner() : nullptr);
    trace.taskClass = boss ? boss->GetTaskClass() : -1;
    trace.objectiveType = objective->GetType();
    trace.created = now - m_start;
    // An index and not a pointer, because m_traces moves its elements as it grows. It is taken
    // before push_back, when the size is the position of the new trace.
    seen.trace = static_cast<int>(m_traces.size());
    m_traces.push_back(trace);
    return seen;
}

void BattleTally::ObservePlans(uint32_t now)
{
    CPodDatabase* database = m_scenario.GetDatabase();
    if (!database)
        return;
    for (CPodClassIterator<ScenMissionPlan> it(*database); !it.AtEnd(); it.Next()) {
        const ScenMissionPlan* plan = it.Current();
        if (!plan)
            continue;
        const PlanSeen& seen = See(*plan, now);
        // A plan that has ended keeps the values its trace had at that time.
        if (seen.trace < 0 || m_endedPlans.count(plan->GetObjectID()))
            continue;
        PlanTrace& trace = m_traces[static_cast<size_t>(seen.trace)];
        // The mission task comes first; the objective counts only if the mission has no H hour.
        // The time is written anew each minute and so follows changes, while reachedHHour stays
        // true once set.
        for (const ScenTask* task :
             std::initializer_list<const ScenTask*>{plan->GetMissionTask(), plan->GetObjectiveTask()})
            if (task && task->IsHHourSet()) {
                trace.hHour = task->GetHHourTime().GetMinutes() - m_start;
                if (m_hHourReached.count(task->GetObjectID()))
                    trace.reachedHHour = true;
                break;
            }
    }
}

// Describes in one line what the subject and the rest of its force are doing now, for example
// "subject on none; force none 2 Bridge 1, moving 1". The subject is left out of the force counts
// because it is named first.
std::string BattleTally::Doing(const ScenMissionPlan& plan) const
{
    std::ostringstream text;
    const ScenRealForce* subject = plan.GetPlanSubject();
    const ScenTask* current = subject ? subject->GetCurrentTask() : nullptr;
    text << "subject on " << (current ? ShortTaskName(current->GetType()) : "none");
    if (subject && subject->GetReactionStatus() != 0)
        text << " (reaction " << subject->GetReactionStatus() << ")";
    std::map<int, int> tasks;
    const ScenForceGroup* group = plan.GetTotalForceGroup();
    int moving = 0;
    if (group)
        for (const ScenForceNode* node : group->GetNodeIndex()) {
            const ScenRealForce* unit = node ? node->GetObject() : nullptr;
            if (!unit || unit == subject)
                continue;
            const ScenTask* task = unit->GetCurrentTask();
            ++tasks[task ? task->GetType() : -1];
            // A last move dated at the present clock time marks the unit as moving now.
            if (unit->GetDate(ScenRealForce::kLastMove) == m_scenario.GetCurrentTime())
                ++moving;
        }
    if (!tasks.empty()) {
        text << "; force";
        for (const auto& [type, count] : tasks)
            text << " " << ShortTaskName(type) << " " << count;
        text << ", moving " << moving;
    }
    return text.str();
}

void BattleTally::PlanEnded(const ScenMissionPlan& plan, const ScenMissionPlanEnd& end)
{
    // The insert fails for a plan already in the set, so only the first end reported for a plan is
    // counted.
    if (!m_endedPlans.insert(plan.GetObjectID()).second)
        return;
    // A plan made and ended within one minute is seen here first: the clock
    // has not moved on yet, so it counts as made in the coming minute.
    const uint32_t now = m_scenario.GetCurrentTime().GetMinutes();
    // Makes Hour count the coming minute. It must cover both See and the Row call below, and be
    // cleared before the early returns, or later observations could land in the wrong hour.
    m_inMinute = true;
    const PlanSeen& seen = See(plan, now);
    const std::string text = EndText(end);
    if (seen.side >= 0)
        ++Row(seen.side).plansEnded[text];
    m_inMinute = false;
    if (seen.side < 0)
        return;
    if (seen.trace < 0)
        return;
    PlanTrace& trace = m_traces[static_cast<size_t>(seen.trace)];
    trace.ended = now - m_start;
    trace.endedBy = text;
    // Written down at the moment of the end; asked for later, it would describe what the units do
    // then.
    trace.doing = Doing(plan);
}

// Samples the straight line between two places and counts the river stretches it passes. Without a
// terrain table or either place the answer is false.
bool BattleTally::IsAcrossRiver(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const
{
    const MapTerrainTable* table = m_scenario.GetTerrainTable();
    if (!table || from.IsNull() || to.IsNull())
        return false;
    const int64_t dx = int64_t(to.GetX()) - from.GetX();
    const int64_t dy = int64_t(to.GetY()) - from.GetY();
    int64_t length = std::max(std::llabs(dx), std::llabs(dy));
    // Steps of half a cell along the longer axis, so that the line does not jump over a cell; at
    // least 1, to avoid dividing by zero. With cells of 100 and places 1000 apart this makes 21
    // steps.
    const int64_t step = std::max(1, table->GetCellSize() / 2);
    const int64_t steps = length / step + 1;
    // Stretches of river the straight line leaves behind: an odd count puts the
    // end on the other bank.
    bool inRiver = table->GetCell(from).Has(TerrainCode::kMajorRiver);
    if (inRiver)
        return false;
    int crossed = 0;
    for (int64_t i = 1; i <= steps; ++i) {
        const ZRPoint<int32_t> point(static_cast<int32_t>(from.GetX() + dx * i / steps),
                                     static_cast<int32_t>(from.GetY() + dy * i / steps));
        const bool river = table->GetCell(point).Has(TerrainCode::kMajorRiver);
        // A stretch counts when the line leaves it, however many samples fell inside.
        if (inRiver && !river)
            ++crossed;
        inRiver = river;
    }
    // Two stretches, as across a bend, lead back to the first bank and do not count. An end still
    // in the river does not count either.
    return !inRiver && crossed % 2 == 1;
}

// Adds the state at the end of the hour to a row whose events were counted minute by minute. It
// must run after ObserveUnits, which records the starting place needed for the crossing test.
void BattleTally::CloseHour()
{
    CPodDatabase* database = m_scenario.GetDatabase();
    if (!database)
        return;
    for (CPodClassIterator<ScenRealForce> it(*database); !it.AtEnd(); it.Next()) {
        const ScenRealForce* unit = it.Current();
        if (!unit || !unit->IsOnMap())
            continue;
        const int side = SideOf(unit->GetSide());
        if (side < 0)
            continue;
        HourRow& row = Row(side);
        ++row.onMap;
        const ScenTask* task = unit->GetCurrentTask();
        ++row.currentTasks[task ? task->GetType() : -1];
        const auto seen = m_units.find(unit->GetObjectID());
        if (seen != m_units.end() && IsAcrossRiver(seen->second.start, unit->GetLocation()))
            ++row.across;
    }
    for (int side = 0; side < kSides; ++side) {
        ScenSide* own = const_cast<ScenSide*>(m_sides[side]);
        if (!own)
            continue;
        HourRow& row = Row(side);
        if (const ScenSide* enemy = own->GetOpposingSide()) {
            // A side's losses are read from what its opponent has destroyed, so they stay unset
            // without an opponent.
            row.menLost = enemy->GetEnemyMenKilled();
            row.afvsLost = enemy->GetEnemyAFVsDestroyed();
            row.gunsLost = enemy->GetEnemyGunsDestroyed();
        }
        row.pointsAchieved = own->GetPointsAchieved();
        row.pointsCurrent = own->GetPointsCurrent();
    }
}

// The earliest hour over the given types. Hours start at 1, so 0 means that none has reached its H
// hour, and the search must not take it for an early hour.
int BattleTally::FirstHourReachingHHour(int side, const std::set<int>& types) const
{
    int first = 0;
    for (const auto& [type, hour] : m_firstHHour[side])
        if (types.count(type) && (first == 0 || hour < first))
            first = hour;
    return first;
}

int BattleTally::FirstHourCurrent(int side, int type) const
{
    const auto found = m_firstCurrent[side].find(type);
    return found == m_firstCurrent[side].end() ? 0 : found->second;
}

int BattleTally::MostAcrossAfter(int side, int hour) const
{
    int most = 0;
    // Index h holds hour h + 1, so starting at the given number begins with the hour after it: 12
    // looks at hour 13 and later.
    for (size_t h = static_cast<size_t>(hour); h < m_hours[side].size(); ++h)
        most = std::max(most, m_hours[side][h].across);
    return most;
}

int BattleTally::MovedUnitHours(int side, int from, int to) const
{
    int sum = 0;
    // Both ends are included and hours beyond those played are left out; from must be at least 1.
    // A unit that moves in three of the hours adds three.
    for (int h = from; h <= to && h <= static_cast<int>(m_hours[side].size()); ++h)
        sum += m_hours[side][static_cast<size_t>(h - 1)].moved;
    return sum;
}

std::vector<BattleTally::Result> BattleTally::Results() const
{
    std::vector<Result> results;
    for (int side = 0; side < kSides; ++side) {
        ScenSide* own = const_cast<ScenSide*>(m_sides[side]);
        if (!own)
            continue;
        Result result;
        result.side = m_sideNames[side];
        result.pointsAchieved = own->GetPointsAchieved();
        result.pointsCurrent = own->GetPointsCurrent();
        result.fullVictoryPoints = own->GetFullVictoryPoints();
        result.result = own->GetVictoryResult();
        // Worked out afresh from the points, so that Judge can compare it with the result the side
        // itself reports.
        result.expected = ExpectedResult(*own);
        SideEndGameSummary summary;
        own->FillEndGameSummary(summary);
        result.summaryText = summary.resultText;
        results.push_back(result);
    }
    return results;
}

std::vector<BattleTally::Property> BattleTally::Judge() const
{
    std::vector<Property> properties;
    auto add = [&](const std::string& name, bool met, const std::string& value) {
        // A property's number is its place in the list, so inserting one earlier renumbers those
        // after it.
        properties.push_back(Property{static_cast<int>(properties.size()), name, met, value});
    };
    const int hHour = FirstHourReachingHHour(0, {kTaskAttack, kTaskCrossRiverAssault});
    // Hour 0 means it did not happen, so it must be excluded before the upper limit is tested.
    // Hour 24 itself still counts here, whereas the assault below must come before hour 30.
    add("Allied Attack or Cross River Assault reaches its H hour by hour 24", hHour > 0 && hHour <= 24,
        hHour ? "hour " + std::to_string(hHour) : "never");
    const int assault = FirstHourCurrent(0, kTaskAssault);
    add("Allied Assault current before hour 30", assault > 0 && assault < 30,
        assault ? "hour " + std::to_string(assault) : "never");
    add("at least 40 Allied units fire", UnitsEverFired(0) >= 40, std::to_string(UnitsEverFired(0)));
    add("at least 25 Axis units fire", UnitsEverFired(1) >= 25, std::to_string(UnitsEverFired(1)));
    for (int side = 0; side < kSides; ++side) {
        // CloseHour fills in menLost, so the play has to stop on a full hour for the last row to
        // hold the total.
        const int lost = m_hours[side].empty() ? 0 : m_hours[side].back().menLost;
        add(m_sideNames[side] + " loses at least 300 men", lost >= 300, std::to_string(lost));
    }
    const int across = MostAcrossAfter(0, 12);
    add("at least 10 Allied units across the river after hour 12", across >= 10, std::to_string(across));
    const int moved = MovedUnitHours(0, 25, 48);
    add("at least 20 Allied unit-hours of movement in hours 25-48", moved >= 20, std::to_string(moved));
    bool follows = true;
    std::string value;
    for (const Result& result : Results()) {
        // Each side must have victory points to win, and both its result and the text of its end
        // summary must agree with the expected one; one side that fails settles it.
        follows = follows && result.fullVictoryPoints > 0 && result.result == result.expected &&
                  result.summaryText == ScenSide::GetVictoryResultLabel(result.expected);
        value += (value.empty() ? "" : "; ") + result.side + " " + std::to_string(result.pointsAchieved) + " of " +
                 std::to_string(result.fullVictoryPoints) + " points, " + result.summaryText;
    }
    add("the result follows the victory rules", follows, value);
    return properties;
}

bool BattleTally::AllMet(const std::vector<Property>& properties)
{
    return std::all_of(properties.begin(), properties.end(), [](const Property& p) { return p.met; });
}

std::string BattleTally::Table() const
{
    std::ostringstream out;
    for (int side = 0; side < kSides; ++side) {
        out << m_sideNames[side] << "\n";
        // The headings are spaced by hand to match the field widths in the format below, so the
        // two must be changed together.
        out << " hour  map moved fired   hit plans+ tasks+ atk>cur asl>cur H-hour across  men  afv  gun  points"
               "  current tasks | plans ended\n";
        for (size_t h = 0; h < m_hours[side].size(); ++h) {
            const HourRow& row = m_hours[side][h];
            // The table shows one figure for H hours, so the counts by task type are added up.
            int hHours = 0;
            for (const auto& [type, count] : row.hHoursReached)
                hHours += count;
            char line[200];
            std::snprintf(line, sizeof line, "%5zu %4d %5d %5d %5d %6d %6d %7d %7d %6d %6d %4d %4d %4d %4d/%-4d ",
                          h + 1, row.onMap, row.moved, row.fired, row.hit, row.plansCreated, row.tasksCreated,
                          row.attacksCurrent, row.assaultsCurrent, hHours, row.across, row.menLost, row.afvsLost,
                          row.gunsLost, row.pointsAchieved, row.pointsCurrent);
            out << line;
            bool first = true;
            for (const auto& [type, count] : row.currentTasks) {
                out << (first ? "" : " ") << ShortTaskName(type) << " " << count;
                first = false;
            }
            if (!row.plansEnded.empty()) {
                out << " |";
                for (const auto& [why, count] : row.plansEnded)
                    out << " " << why << " " << count << ";";
            }
            out << "\n";
        }
    }
    return out.str();
}

std::string BattleTally::TraceText() const
{
    std::ostringstream out;
    for (const PlanTrace& trace : m_traces) {
        out << m_sideNames[trace.side] << " plan " << trace.planId << " " << ShortTaskName(trace.objectiveType)
            << " of " << trace.subject << " (op plan of " << trace.owner << ", ordered by " << trace.assigner
            << ", class " << trace.taskClass << "): made " << Clock(trace.created) << ", H hour "
            << (trace.hHour ? Clock(trace.hHour) : std::string("none")) << (trace.reachedHHour ? " reached" : "")
            << ", ";
        // EndText does not give an empty text, so an empty one means that the plan has not ended.
        if (trace.endedBy.empty())
            out << "still standing";
        else
            out << "ended " << Clock(trace.ended) << " by " << trace.endedBy << "; " << trace.doing;
        out << "\n";
    }
    return out.str();
}

std::string BattleTally::FiredText(int side) const
{
    std::ostringstream out;
    out << m_sideNames[side] << " units that fired (" << m_everFired[side].size() << "):";
    CPodDatabase* database = m_scenario.GetDatabase();
    for (int32_t id : m_everFired[side]) {
        // Only ids were kept, so a unit that has since left the database is not found and is shown
        // by its number. The temporary string from to_string lasts until the end of the statement,
        // long enough to be written.
        const auto* unit = database ? dynamic_cast<const ScenRealForce*>(
                                          database->GetObject(ScenRealForce::StaticClassNumber(), id))
                                    : nullptr;
        out << " " << (unit ? unit->GetName() : std::to_string(id).c_str()) << ";";
    }
    out << "\n";
    return out.str();
}

std::string BattleTally::CauseTable(int side) const
{
    std::map<std::string, int> causes;
    for (const PlanTrace& trace : m_traces)
        if (trace.side == side)
            ++causes[trace.endedBy.empty() ? "still standing" : trace.endedBy];
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [cause, count] : causes)
        sorted.emplace_back(-count, cause);
    std::sort(sorted.begin(), sorted.end());
    std::ostringstream out;
    for (const auto& [count, cause] : sorted)
        out << "  " << -count << "  " << cause << "\n";
    return out.str();
}

std::string BattleTally::VerdictText(const std::vector<Property>& properties)
{
    std::ostringstream out;
    for (const Property& property : properties)
        out << (property.met ? "  met      " : "  NOT MET  ") << property.name << ": " << property.value << "\n";
    return out.str();
}

} // namespace scentest
