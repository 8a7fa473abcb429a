// The actions a doctrine starts for its unit: the task events of a step, the
// shared start of a move and of a task that stays.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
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
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenRoutRecoveryEvent.h"

namespace {

constexpr int kOutOfFuel = 33;

// A task event made, added, bound to the task and given its unit ahead; the
// caller sets its own fields before it is scheduled.
template <class Event>
Event* NewTaskEvent(ScenTask& task)
{
    CPodDatabase* database = task.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return nullptr;
    CPtr<Event> event(new Event());
    database->Add(event.Get());
    event->BindToTask(&task);
    return event.Get();
}

void Schedule(ScenTaskEvent& event, ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    event.SetUnitAhead(unit ? unit->GetUnitAhead() : nullptr);
    ScenScenario::Get()->ScheduleEvent(&event);
}

// A change into a formation costs a tenth of the cohesion, except when reorganising.
void PayFormationChange(ScenRealForce& unit, const ScenTask& task)
{
    if (task.GetType() == kTaskReorg)
        return;
    unit.SetCohesion(std::clamp(unit.GetCohesion() * CPodFloat(0.9), CPodFloat(0), CPodFloat(1)));
}

bool BuildRoute(ScenTask& task)
{
    task.GetRoute().Rebuild(CPodFloat(1), 0);
    return task.GetRoute().HasRoute() && task.GetRoute().GetStatus() == 0;
}

} // namespace

void TaskDoctrine::StartAction(ScenTask& task) const
{
    CreateDefendEvent(task);
}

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
    if (unit->HasPendingResupplyRequest())
        return 0;
    const CPodFloat days = Max(depot->GetStandardStockLevel() - CPodFloat(1), CPodFloat(1));
    ScenDump need;
    depot->AddGroupRequirement(need, days, days, days);
    if (!depot->HasShortfall(need))
        return 0;
    ScenRealForce* base = unit->GetSupplyBase();
    if (base && base != unit) {
        const ZRDateTime now = scenario->GetCurrentTime();
        // Good staff ask sooner: 0.5 of the delay with perfect staff, 1.5 with none.
        const CPodFloat f =
            CPodFloat::Interpolate(unit->GetStaffQuality(false), CPodFloat(0.5), CPodFloat(1.5), 1);
        CreateResupplyRequestEvent(now + ZRDuration(uint32_t(CPodFloatToInt(CPodFloat(120) * f))), unit, base);
        ScenReport::ReportEmergencyResupply(unit);
        if (UnitActionHistory* history = unit->GetActionHistory())
            history->AddAction(now, 21);
    }
    return 0;
}

void TaskDoctrine::CreateDefendEvent(ScenTask& task)
{
    if (ScenDefendEvent* event = NewTaskEvent<ScenDefendEvent>(task))
        Schedule(*event, task);
}

void TaskDoctrine::CreateMoveEvent(ScenTask& task)
{
    if (ScenMoveEvent* event = NewTaskEvent<ScenMoveEvent>(task)) {
        // Where the route's planned step ends, not the point it heads for.
        event->SetDestination(task.GetRouteNextLocation());
        Schedule(*event, task);
    }
}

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

void TaskDoctrine::StartMoveAction(ScenTask& task)
{
    ScenCrossingPoint* crossing = nullptr;
    int code = 0;
    if (task.GetRoute().PlanStep(crossing, code)) {
        int fuelNeed = 0;
        task.CheckApproach(code, 0, fuelNeed, 0);
    }
    if (code == 0) {
        CreateMoveEvent(task);
        return;
    }
    if (HandleBlockedMove(task, code) != 0) {
        // The abandonment comes with the plan scheduling; until then the
        // unit waits where it is and its plan is asked again.
        CreateDefendEvent(task);
        if (ScenRealForce* unit = task.GetForce())
            if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling())
                scheduling->Replan(0, 0, false);
    }
}

int TaskDoctrine::HandleBlockedMove(ScenTask& task, int code)
{
    switch (code) {
    case 2:
        return kOutOfFuel;
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
        CreateDefendEvent(task);
        return 0;
    default:
        return 0;
    }
}

void TaskDoctrine::StartStaticAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    const int taskFormation = task.GetFormationType();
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
        CreateDefendEvent(task);
        task.ClearRoute();
        return;
    }
    if (unit->GetLocation() == task.GetLocation()) {
        adopt();
        CreateDefendEvent(task);
        return;
    }
    if (!task.GetRoute().HasRoute())
        BuildRoute(task);
    const int formation = unit->GetFormationType();
    MapTerrainTable* table = scenario->GetTerrainTable();
    const int32_t step = table ? table->GetMeanStepLength() : 0;
    if (formation != kFormationRoadColumn && formation != kFormationArrowhead && unit->GetRoutStatus() <= 1 &&
        unit->GetLocation().IsFartherThan(task.GetLocation(), 2 * step)) {
        PayFormationChange(*unit, task);
        unit->SetFormationType(kFormationRoadColumn);
    }
    StartMoveAction(task);
}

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
    const bool exitBound = unit->FindExitObjective(exitPoint, exitRadius, nullptr, nullptr) && !hasAttack;
    const ZRPoint<int32_t> here = unit->GetLocation();

    if (!exitBound && IsComplete(task)) {
        CreateDefendEvent(task);
        task.ClearRoute();
        return;
    }
    if (task.GetLocation() == here) {
        const bool insideExit = exitBound && !here.IsFartherThan(exitPoint, exitRadius);
        ScenSide* side = unit->GetSide();
        const int control = side ? side->GetCellControl(exitPoint) : 0;
        if (exitBound && !insideExit && !here.IsFartherThan(exitPoint, 3000) && control != 2 && control != 3) {
            task.SetLocation(exitPoint);
            task.ClearRoute();
            if (BuildRoute(task))
                StartMoveAction(task);
            else
                CreateDefendEvent(task);
            return;
        }
        CreateDefendEvent(task);
        return;
    }
    if (task.GetRoute().HasRoute() || BuildRoute(task))
        StartMoveAction(task);
    else
        CreateDefendEvent(task);
}
