// The actions a doctrine starts for its unit: the task events of a step, the
// shared start of a move and of a task that stays.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskEventMaking.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"

#include "simulation/ScenEvent.h"
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenRoutRecoveryEvent.h"

namespace {

// The activity codes passed to the fuel rate lookup: 5 for a unit that stands, 9 for one that
// moves.
constexpr int kDoctrineActionsDefendEventType = 5;
constexpr int kMoveEventType = 9;
// Rout statuses 2 and 3 are the two StartRetreat accepts. It later turns them into 4 and 5 when
// the unit recovers where it stands.
constexpr int kRetreating = 2;
constexpr int kDoctrineActionsRouting = 3;

// A change into a formation costs a tenth of the cohesion, except when reorganising.
void PayFormationChange(ScenRealForce& unit, const ScenTask& task)
{
    if (task.GetType() == kTaskReorg)
        return;
    // The loss is a share of what is left, so repeated changes compound: 1.0 falls to 0.9, then to
    // 0.81. The clamp keeps the result between 0 and 1.
    unit.SetCohesion(std::clamp(unit.GetCohesion() * CPodFloat(0.9), CPodFloat(0), CPodFloat(1)));
}

// Answers true only when a route exists and its status is 0. TaskMove uses the answer to choose
// between moving and standing, while the static, position and assault starts ignore it and rely on
// later checks.
bool BuildRoute(ScenTask& task)
{
    task.GetRoute().Rebuild(CPodFloat(1), 0);
    return task.GetRoute().HasRoute() && task.GetRoute().GetStatus() == 0;
}

} // namespace

// Lets the unit's own depot work off its requests first, and asks the supply base only if stock is
// still short. It acts for a unit within 500 of its task location, with deployment of at least 2
// and rout status 0. The result is 0 on every path.
int TaskDoctrine::ReassessEmergencyResupply(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario || unit->GetLocation().IsFartherThan(task.GetLocation(), 500) ||
        unit->GetDeployment() < 2 || unit->GetRoutStatus() != 0)
        return 0;
    ScenDepot* depot = unit->GetDepot();
    if (!depot)
        return 0;
    depot->ReassessRequests();
    if (depot->HasUnprocessedRequest())
        depot->DespatchSupplies(false);
    // A request already on its way must not be doubled, so this check comes before the need is
    // worked out.
    if (unit->HasPendingResupplyRequest())
        return 0;
    // The need covers one day less than the standard stock level but at least one day: a level of
    // 3 gives 2 days, a level of 1.5 gives 1.
    const CPodFloat days = Max(depot->GetStandardStockLevel() - CPodFloat(1), CPodFloat(1));
    ScenDump need;
    depot->AddGroupRequirement(need, days, days, days);
    if (!depot->HasShortfall(need))
        return 0;
    ScenRealForce* base = unit->GetSupplyBase();
    // A unit that is its own supply base has nobody to ask, so no request event is made.
    if (base && base != unit) {
        const ZRDateTime now = scenario->GetCurrentTime();
        // Good staff ask sooner: 0.5 of the delay with perfect staff, 1.5 with none.
        const CPodFloat f =
            CPodFloat::Interpolate(unit->GetStaffQuality(false), CPodFloat(0.5), CPodFloat(1.5), 1);
        // The 120 minutes are scaled by the staff factor, so the request arrives between 60
        // minutes (factor 0.5) and 180 minutes (factor 1.5) from now.
        CreateResupplyRequestEvent(now + ZRDuration(uint32_t(CPodFloatToInt(CPodFloat(120) * f))), unit, base);
        ScenReport::ReportEmergencyResupply(unit);
        if (UnitActionHistory* history = unit->GetActionHistory())
            history->AddAction(now, 21);
    }
    return 0;
}

void TaskDoctrine::CreateDefendEvent(ScenTask& task)
{
    if (ScenDefendEvent* event = taskevents::NewTaskEvent<ScenDefendEvent>(task))
        taskevents::Schedule(*event, task);
}

// Relies on the route step having been planned already, since the destination is read from the
// route; StartMoveAction calls PlanStep before it comes here.
void TaskDoctrine::CreateMoveEvent(ScenTask& task)
{
    if (ScenMoveEvent* event = taskevents::NewTaskEvent<ScenMoveEvent>(task)) {
        // Where the route's planned step ends, not the point it heads for.
        event->SetDestination(task.GetRouteNextLocation());
        taskevents::Schedule(*event, task);
    }
}

// Does nothing without a database or a scenario. The event joins the task's database and gets its
// unit and time before it is handed to the scheduler.
void TaskDoctrine::ScheduleRoutRecovery(ScenTask& task, const ZRDuration& delay)
{
    CPodDatabase* database = task.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CPtr<ScenRoutRecoveryEvent> event(new ScenRoutRecoveryEvent());
    database->Add(event.Get());
    event->SetUnit(task.GetForce());
    event->SetTime(scenario->GetCurrentTime() + delay);
    scenario->ScheduleEvent(event.Get());
}

// Charges a unit that stays put, at the cross-country surface code 1. A rate of zero or less
// leaves the fuel untouched.
void TaskDoctrine::BurnStandingFuel(ScenRealForce& unit)
{
    const CPodFloat use = unit.GetFuelConsumptionRate(kDoctrineActionsDefendEventType, 1, CPodFloat());
    if (use > CPodFloat())
        unit.SetFuelQuantity(unit.GetFuelQuantity() - use);
}

// Plans the next route step and turns it into an event. Code 0 means the way is clear: fuel is
// burned and a move event made. Other codes go to HandleBlockedMove, which stands the unit still,
// starts a retreat or gives a reason to abandon the task.
void TaskDoctrine::StartMoveAction(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    ScenCrossingPoint* crossing = nullptr;
    int code = 0;
    // The approach check runs only for a step that was planned. If planning fails, the code
    // PlanStep left decides what follows.
    if (task.GetRoute().PlanStep(crossing, code)) {
        int fuelNeed = 0;
        task.CheckApproach(code, 0, fuelNeed, 0);
    }
    if (code == 0) {
        // The step burns what the approach check asked for: one minute of
        // movement, on the road in road column, else cross-country.
        if (unit) {
            const int surface = unit->GetFormationType() == kFormationRoadColumn ? 0 : 1;
            const CPodFloat use = unit->GetFuelConsumptionRate(kMoveEventType, surface, CPodFloat());
            if (use > CPodFloat())
                unit->SetFuelQuantity(unit->GetFuelQuantity() - use);
        }
        CreateMoveEvent(task);
        return;
    }
    const int reason = HandleBlockedMove(task, code);
    // Reason 0 means the block has been dealt with, by a defend event or by StartRetreat, so a
    // further event here would be one too many.
    if (reason == 0 || !unit)
        return;
    if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling())
        scheduling->AbandonTask(&task, reason, unit, task.GetMissionPlan());
    // A unit the re-plan left on this task waits where it is, so that its
    // minute steps go on until it has new orders.
    if (unit->GetCurrentTask() == &task) {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    }
}

// Returns an abandon reason only for code 2, where no event is made and StartMoveAction has to
// finish the job. Zero tells the caller that nothing is left to do.
int TaskDoctrine::HandleBlockedMove(ScenTask& task, int code)
{
    ScenRealForce* unit = task.GetForce();
    const auto standStill = [&] {
        if (unit)
            BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    };
    switch (code) {
    case 2:
        if (unit)
            unit->RequestEmergencyResupply();
        return kReasonOutOfFuel;
    case 5: {
        const int rout = unit ? unit->GetRoutStatus() : 0;
        // Only a unit still in status 2 or 3 starts its retreat again. One that is already
        // recovering, with status 4 or 5, stands still instead. The distance 0 makes StartRetreat
        // use its default length.
        if (rout == kRetreating || rout == kDoctrineActionsRouting) {
            if (const TaskDoctrine* doctrine = GetForTask(task))
                doctrine->StartRetreat(task, rout, 0);
            return 0;
        }
        standStill();
        return 0;
    }
    default:
        // Codes the route step never gives stand still too, so that no unit
        // drops out of its minute steps without an event.
        standStill();
        return 0;
    }
}

namespace {

// Minutes since the time, none when it is later than now.
bool IsWithinMinutes(const ZRDateTime& time, const ZRDateTime& now, uint32_t minutes)
{
    // The limit itself is outside: with now at 12:30 and 10 minutes, 12:20 fails and 12:21 passes.
    // A time later than now passes too.
    return time > now - ZRDuration(minutes);
}

// A point back or forward along the task's route, as far as the unit would
// go: away from impassable ground, else forward when it is bound off the map
// or withdrawing. The null point when there is no route or no way along it.
ZRPoint<int32_t> ProposeRoutePoint(ScenTask& task, ScenRealForce& unit, int32_t distance, int32_t meanStep)
{
    const ZRPoint<int32_t> none = ZRPoint<int32_t>::Null();
    const CPodVector<ZRPoint<int32_t>>& points = task.GetRoutePoints();
    ScenScenario* scenario = ScenScenario::Get();
    // The test on meanStep also guards the division below, as a missing terrain table gives a step
    // of 0.
    if (points.empty() || meanStep <= 0 || !scenario)
        return none;
    const ZRPoint<int32_t> here = unit.GetLocation();
    const FPRouteOutput& output = task.GetRouteOutput(true);
    const int last = int(points.size()) - 1;
    const int i = std::clamp(output.FindNearestPointIndex(here), 0, last);
    // Rounds the distance to the nearest number of steps, counting one route point per step. With
    // a step of 100, a distance of 250 gives (50 + 250) / 100 = 3 points, and 240 gives 2.
    const int n = (meanStep / 2 + distance) / meanStep;
    MapMovementTable* grid = scenario->GetMovementTable(unit.GetMovementClass(), 0);
    bool blockedAhead = false;
    bool blockedBehind = false;
    // The whole route is looked at, not just the stretch within reach, and one impassable point
    // marks its side as blocked. The nearest point is skipped because it lies on neither side.
    // Without a movement table both sides count as open.
    if (grid) {
        for (int k = 0; k <= last; ++k) {
            if (k == i || grid->IsPassableAt(points[size_t(k)]))
                continue;
            (k > i ? blockedAhead : blockedBehind) = true;
        }
    }
    // Stays -1 when both sides are blocked, which ends in the null point.
    int index = -1;
    if (blockedAhead && !blockedBehind) {
        index = std::max(0, i - n);
    } else if (blockedBehind && !blockedAhead) {
        index = std::min(last, i + n);
    } else if (!blockedAhead && !blockedBehind) {
        bool forward = unit.IsOnMissionOfType(kTaskWithdraw);
        ZRPoint<int32_t> exitPoint = none;
        int32_t exitRadius = 0;
        if (!forward && unit.FindExitObjective(exitPoint, exitRadius, nullptr, nullptr)) {
            const ScenSide* side = unit.GetSide();
            const int control = side ? side->GetCellControl(exitPoint) : 0;
            // An exit objective draws the unit forward unless its cell has control code 2 or 3.
            // With no side known, control is 0 and the unit goes forward.
            forward = control != 2 && control != 3;
        }
        index = forward ? std::min(last, i + n) : std::max(0, i - n);
    }
    if (index < 0)
        return none;
    const ZRPoint<int32_t> proposal = points[size_t(index)];
    // A point within one mean step is no real move. This also drops the case where the index was
    // held at an end of the route, such as falling back from point 0.
    return proposal.IsFartherThan(here, meanStep) ? proposal : none;
}

} // namespace

// Sets the new status, cancels old recoveries, then decides whether the unit stays or goes.
// Staying is expressed by a destination equal to the unit's own location, which leads to a
// recovery event and a defend event; any other destination leads to StartMoveAction. A missing
// unit or scenario, or a status other than 2 or 3, does nothing.
void TaskDoctrine::StartRetreat(ScenTask& task, int status, int32_t distance) const
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario || (status != kRetreating && status != kDoctrineActionsRouting))
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const bool rout = status == kDoctrineActionsRouting;
    // Read before the status is overwritten, as the rout position and the history entries depend
    // on what the unit was doing before.
    const int initialStatus = unit->GetRoutStatus();
    const int deployment = unit->GetDeployment();
    const EstabForce* type = unit->GetEstabForce();
    const int category = type ? type->GetCombatClass() : 0;
    const bool base = category == ScenBaseForce::kCategoryBase;
    // A rout weighs 2 to 3 times as much as a retreat, more with low morale: morale 0.5 or above
    // gives 3 - 1 = 2, morale 0.2 gives 2.6, morale 0 gives 3.
    const CPodFloat factor =
        rout ? CPodFloat(3) - Min(CPodFloat(1), CPodFloat(2) * unit->GetMorale()) : CPodFloat(1);
    if (rout && initialStatus != kDoctrineActionsRouting)
        unit->MarkRoutPosition();
    // Must be set before StartMoveAction runs, because HandleBlockedMove reads this status to
    // decide whether a blocked unit retreats again.
    unit->SetRoutStatus(status);
    // A new retreat or rout replaces any recovery still to come.
    for (bool found = true; found;) {
        found = false;
        for (auto it = unit->GetEventIterator(); !it.AtEnd(); it.Next()) {
            ScenEvent* event = it.Current().Get();
            if (event && event->GetTypeCode() == kEventRoutRecovery && !event->IsBeingProcessed()) {
                event->Cancel();
                found = true;
                break;
            }
        }
    }

    const bool noFuel = unit->IsFuelBelow(CPodFloat());
    const bool moveOrWithdraw = task.GetType() == kTaskMove || task.GetType() == kTaskWithdraw;
    bool stay = noFuel;
    bool recentlyBombarded = false;
    // A routing unit skips these checks: only lack of fuel or a nested call keeps it in place by
    // choice.
    if (!stay && !rout) {
        if (!unit->PassesSuppressionCheck(GetTaskPerformanceRating(&task))) {
            stay = true;
        } else if (base && deployment > 1) {
            stay = true;
        } else if (IsWithinMinutes(unit->GetDate(ScenRealForce::kLastBombarded), now, 10) && type &&
                   type->GetType() != 1 && type->GetTargetClass() != 0) {
            recentlyBombarded = true;
            // The chance to stay under recent bombardment: deployment 3 on a move task gives 0.7 +
            // 0.2 - 0.1 = 0.8. Even if the draw lets the unit go, recentlyBombarded still affects
            // the extra step below.
            CPodFloat chance(0.7);
            if (deployment > 2)
                chance = chance + CPodFloat(0.2);
            if (moveOrWithdraw)
                chance = chance - CPodFloat(0.1);
            stay = ZRRandom::Draw() <= chance;
        }
    }

    // A move to the new destination that is blocked again comes back here:
    // then the unit recovers where it stands rather than search on and on.
    static int s_depth = 0;
    // Counts the nested calls through StartMoveAction and HandleBlockedMove. The destructor lowers
    // the count on every way out, so the next outer call starts at 1 again.
    struct Depth {
        Depth() { ++s_depth; }
        ~Depth() { --s_depth; }
    } depth;
    if (s_depth > 1)
        stay = true;

    // Starting from the unit's own location makes every failure below, such as no intel or no
    // location found, end in recovery on the spot.
    ZRPoint<int32_t> destination = unit->GetLocation();
    if (!stay) {
        MapTerrainTable* table = scenario->GetTerrainTable();
        const int32_t meanStep = table ? table->GetMeanStepLength() : 0;
        bool extraStep = true;
        // An undeployed unit on a move or withdraw task that was not just bombarded takes the
        // extra step for certain. Otherwise only a base or a routing unit has a chance of it.
        if (deployment > 1 || recentlyBombarded || !moveOrWithdraw) {
            extraStep = false;
            if (base || rout) {
                const int32_t radius = unit->GetEffectiveRadius();
                const ScenSide* side = unit->GetSide();
                const int32_t enemy =
                    side ? side->GetNearestKnownEnemyDistance(unit->GetLocation(), radius + 3000) : radius + 3000;
                const int32_t beyond = enemy - radius;
                // The nearer the known enemy, the likelier the extra step. With radius 400 and an
                // enemy at 1900, beyond is 1500 and the chance 0.3. Without a side the distance is
                // taken as radius + 3000, which gives 0.1.
                const CPodFloat chance = enemy < radius   ? CPodFloat(0.5)
                                         : beyond < 1000 ? CPodFloat(0.4)
                                         : beyond < 2000 ? CPodFloat(0.3)
                                         : beyond < 3000 ? CPodFloat(0.2)
                                                         : CPodFloat(0.1);
                extraStep = ZRRandom::Draw() <= chance;
            }
        }
        // A distance from the caller is used as it is. The default is one cell, stretched by the
        // factor in a rout: a cell of 1000 at morale 0.2 gives about 2600.
        int32_t length = distance;
        if (length <= 0)
            length = rout ? CPodFloatToInt(CPodFloat(GridLoc::GetCellSize()) * factor) : GridLoc::GetCellSize();
        if (extraStep)
            length += meanStep;
        const ZRPoint<int32_t> proposal = ProposeRoutePoint(task, *unit, length, meanStep);
        const ScenSide* side = unit->GetSide();
        const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
        if (intel) {
            MoveLocationRequest request;
            request.group = task.GetForceGroup();
            request.searchPoint = unit->GetLocation();
            // The proposal may be the null point, when the route offers no way; the search is
            // still made around the unit.
            request.objective = proposal;
            request.radius = length;
            // The extra step keeps the unit from stopping short of it.
            request.minimumDistance = extraStep ? meanStep : 0;
            request.skipSearchPoint = true;
            request.avoidEnemyGround = true;
            const ZRPoint<int32_t> chosen = intel->ChooseLocationWithClearRoute(&task, request, base, nullptr);
            if (!chosen.IsNull())
                destination = chosen;
        }
    }
    unit->SetStoredPoint(destination);

    if (destination == unit->GetLocation()) {
        // It recovers where it stands.
        unit->SetSuppression(Min(CPodFloat(1), unit->GetSuppression() + CPodFloat(0.3) * factor));
        // The duration is asked for with the status 2 or 3 passed in, while the unit itself moves
        // on to 4 or 5 just after.
        const ZRDuration delay = unit->GetRecoveryDuration(status, factor);
        unit->SetRoutStatus(rout ? 5 : 4);
        ScheduleRoutRecovery(task, delay);
        if (!noFuel)
            BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    } else {
        // If this move is blocked, a nested StartRetreat may already have put the unit into
        // recovery by the time it returns. The losses below are applied all the same.
        StartMoveAction(task);
        if (type && type->GetType() == 2 && deployment > 1) {
            // A rout gives 0.2 to 0.3 through the factor. A retreat gives far less and depends on
            // training: 0.02 * 1.75 = 0.035 with none, 0.02 * 0.25 = 0.005 at full training.
            const CPodFloat left = rout ? CPodFloat(0.1) * factor
                                        : CPodFloat(0.02) * (CPodFloat(1.75) - CPodFloat(1.5) * unit->GetTraining());
            unit->AbandonEquipment(left);
        }
        if (base)
            if (ScenDepot* depot = unit->GetDepot())
                depot->ReduceStocks(rout ? CPodFloat(0.25) * factor : CPodFloat(0.25));
    }
    if (unit->IsOnMap())
        HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.5));
    if (UnitActionHistory* history = unit->GetActionHistory()) {
        // Logged only when the rout is new. A unit that was routing (3) or recovering from a rout
        // (5) adds no second entry, which also keeps a nested call from logging twice. The retreat
        // entry below works the same way with 2 and 4.
        if (rout && initialStatus != kDoctrineActionsRouting && initialStatus != 5)
            history->AddAction(now, 11);
        if (!rout && initialStatus != kRetreating && initialStatus != 4)
            history->AddAction(now, 10);
    }
}

// Tries three cases in order: the task is complete, the unit is on its location, or it still has
// to get there. The first two take up the task's formation and hold; the last moves, in road
// column if the way is long enough.
void TaskDoctrine::StartStaticAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    const int taskFormation = task.GetFormationType();
    // Changes formation only if the unit's type allows it for this task, so cohesion is not paid
    // for a change that does not happen. Without a type the list stays empty and the formation is
    // kept.
    const auto adopt = [&] {
        if (unit->GetFormationType() == taskFormation || taskFormation == kFormationInSitu)
            return;
        std::vector<int> allowed;
        if (EstabForce* type = unit->GetEstabForce())
            type->GetAllowedFormations(task.GetType(), allowed);
        if (std::find(allowed.begin(), allowed.end(), taskFormation) == allowed.end())
            return;
        PayFormationChange(*unit, task);
        unit->SetFormationType(taskFormation);
    };
    if (IsComplete(task)) {
        adopt();
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
        task.ClearRoute();
        return;
    }
    if (unit->GetLocation() == task.GetLocation()) {
        adopt();
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
        return;
    }
    if (!task.GetRoute().HasRoute())
        BuildRoute(task);
    const int formation = unit->GetFormationType();
    MapTerrainTable* table = scenario->GetTerrainTable();
    const int32_t step = table ? table->GetMeanStepLength() : 0;
    // Road column pays off only beyond two mean steps: with a step of 100, farther than 200.
    // Without a terrain table the step is 0 and any distance counts. The change comes before
    // StartMoveAction, which picks the fuel surface from the formation.
    if (formation != kFormationRoadColumn && formation != kFormationArrowhead && unit->GetRoutStatus() <= 1 &&
        unit->GetLocation().IsFartherThan(task.GetLocation(), 2 * step)) {
        PayFormationChange(*unit, task);
        unit->SetFormationType(kFormationRoadColumn);
    }
    StartMoveAction(task);
}

// Moves along the route, or defends when the task is complete, the unit has arrived or no route
// can be built. A unit bound for an exit objective may carry on from its task location to the
// exit.
void TaskMove::StartAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return;
    ZRPoint<int32_t> attack = ZRPoint<int32_t>::Null();
    bool hHourPending = false;
    const bool hasAttack = unit->FindAttackObjective(attack, hHourPending, nullptr, nullptr, false, false);
    ZRPoint<int32_t> exitPoint = ZRPoint<int32_t>::Null();
    int32_t exitRadius = 0;
    // An attack objective takes precedence, so a unit that has both is not treated as leaving the
    // map.
    const bool exitBound = unit->FindExitObjective(exitPoint, exitRadius, nullptr, nullptr) && !hasAttack;
    const ZRPoint<int32_t> here = unit->GetLocation();

    const auto defend = [&] {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    };
    // A unit bound for an exit does not stop on completion, since it may still have to go on to
    // the exit point.
    if (!exitBound && IsComplete(task)) {
        defend();
        task.ClearRoute();
        return;
    }
    if (task.GetLocation() == here) {
        const bool insideExit = exitBound && !here.IsFartherThan(exitPoint, exitRadius);
        ScenSide* side = unit->GetSide();
        const int control = side ? side->GetCellControl(exitPoint) : 0;
        // Goes on only if the exit is near but not yet reached: with an exit radius of 500, a unit
        // 2000 away goes on, one 4000 away defends. Cells with control code 2 or 3 are not entered
        // this way.
        if (exitBound && !insideExit && !here.IsFartherThan(exitPoint, 3000) && control != 2 && control != 3) {
            task.SetLocation(exitPoint);
            // The old route led to the former location, so it has to go before a new one is built
            // to the exit.
            task.ClearRoute();
            if (BuildRoute(task))
                StartMoveAction(task);
            else
                defend();
            return;
        }
        defend();
        return;
    }
    // An existing route is kept, and a new one is built only when there is none. If that fails the
    // unit defends, so it still has an event.
    if (task.GetRoute().HasRoute() || BuildRoute(task))
        StartMoveAction(task);
    else
        defend();
}

// Follows the same order as StartStaticAction but leaves the unit's formation alone.
void TaskDoctrine::StartPositionAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return;
    if (IsComplete(task)) {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
        task.ClearRoute();
        return;
    }
    if (task.GetLocation() == unit->GetLocation()) {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
        return;
    }
    // A failed build is not tested here; StartMoveAction plans the step and deals with any
    // blocking code.
    if (!task.GetRoute().HasRoute())
        BuildRoute(task);
    StartMoveAction(task);
}

// Completion is tested before arrival, so a unit on its objective is held by the second test only
// while the task is not complete.
void TaskAssault::StartAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return;
    const auto defend = [&] {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    };
    if (IsComplete(task)) {
        defend();
        task.ClearRoute();
        return;
    }
    // On the objective with enemy still reported in its cell: hold there.
    if (unit->GetLocation() == task.GetLocation()) {
        defend();
        return;
    }
    if (!task.GetRoute().HasRoute())
        BuildRoute(task);
    // Covers both a route just built and one kept from an earlier start, so a bad status never
    // reaches StartMoveAction.
    if (task.GetRouteStatus() != 0) {
        // Cleared so that the next start searches again.
        defend();
        task.ClearRoute();
        return;
    }
    StartMoveAction(task);
}
