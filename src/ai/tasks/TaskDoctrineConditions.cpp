// The condition checks of the reassessment: fuel and supply, cohesion, and
// guard elements that have worn out.
#include <cstdint>
#include <vector>

#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "ai/tasks/WornGuards.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyRequest.h"

using namespace taskprocedures;

namespace {

constexpr int kCohesionProcedure = 5;
constexpr int kMovingStragglersProcedure = 7;
constexpr int kStaticStragglersProcedure = 8;
constexpr int kFuelProcedure = 25;
// Activity numbers are a separate series from the procedure numbers above, although 5 and 25 occur
// in both. Procedures go to the stamping calls, activities to RecordActivity.
constexpr int kActivityReorging = 5;
constexpr int kActivityRefueling = 25;
constexpr int kActionResupplyRequested = 21;

// Unlike the plain Stamp calls, this records an interval chosen by the caller along with the time.
// Units that keep no procedure times are skipped.
void StampFor(const ScenRealForce& unit, int procedure, const ZRDateTime& now, const ZRDuration& interval)
{
    if (SOPLastActionedTimes* procedures = unit.GetSOPTimes())
        procedures->SetActioned(procedure, now, interval);
}

// Planning a halt may replace the task, so callers hold on to its plan first.
ZRDuration MissionTimeLeft(const ScenMissionPlan* plan, const ZRDateTime& now)
{
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // Without a plan or mission task the time left is zero.
    return mission ? MinutesUntil(now, mission->GetEndTime()) : ZRDuration(0);
}

// The re-forming procedures wait out their own cycle too.
bool IsOwnCycleDue(const ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    // A unit that keeps no procedure times is never due, so it is not re-formed on this ground.
    const SOPLastActionedTimes* procedures = unit.GetSOPTimes();
    return procedures && procedures->IsDue(procedure, now, true);
}

bool IsGroupFuelBelow(const ForceGroupValues* values, CPodFloat level)
{
    // A group without fuelled vehicles is never short of fuel; the count is tested before its
    // level is read.
    return values && values->fuelledVehicleCount != 0 && values->GetVehicleFuelLevel() < level;
}

// The resting and refuelling elements of a moving formation stay behind on
// tasks of their own.
void ShedStoppedElements(ScenTask& task)
{
    const ScenForceFormation* formation = task.GetFormation();
    ScenForceGroup* group = task.GetForceGroup();
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!formation || !group || !plan)
        return;
    // The list is taken before the loop starts, because the loop removes elements from the task's
    // group.
    const std::vector<ScenFormationSubGroup*> subGroups = formation->LoadSubGroups();
    for (ScenFormationSubGroup* subGroup : subGroups) {
        const ScenRealForce* unit = subGroup ? subGroup->GetRootForce() : nullptr;
        // The task's own unit carries the task on.
        if (!unit || unit == task.GetForce() || !(unit->IsResting() || unit->IsRefueling()))
            continue;
        // The same copy first gets a task of its own and is then taken out of the group, so the
        // element's units do not stay with the moving task.
        ScenForceGroup copy;
        static_cast<const ScenForceGroup&>(*subGroup).CopyTo(copy);
        TaskDoctrine::CreateDetachedTask(plan, task, copy);
        group->RemoveGroup(copy);
    }
}

} // namespace

// Returns 4 when the task is to be rescheduled in a new arrangement and 0 when nothing changes.
// ReassessCohesion and ReassessFuel both end here when they plan no halt.
int TaskDoctrine::ReassessStragglers(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit || unit->IsResting() || unit->IsReorging())
        return 0;
    // Rebuilt even without a guard element: the rebuild draws from the game's
    // generator, and every later draw depends on it.
    const ScenTaskAnalysis& analysis = task.GetAnalysis(true);
    const int32_t e = analysis.GetSubGroupCount();
    const WornGuards worn = CountWornGuards(task);
    const int32_t d = analysis.GetRefuelingCount() + worn.shortOfFuel;
    // Refuelling elements and guards short of fuel are counted in c as well as in d. Two resting
    // and one refuelling element, with no worn guards, give d = 1 and c = 3.
    const int32_t c =
        analysis.GetRestingCount() + analysis.GetReorgingCount() + worn.tired + worn.disorganised + d;
    // Re-forming makes sense only if some elements are still fit. With e = 4, c = 4 and d = 2 the
    // first test fails, but the fuel count alone is below e, so it goes on; with all four
    // refuelling it stops.
    if (analysis.GetRecentFlag() || e == 0 || c == 0 || !(c < e || (d != 0 && d < e)))
        return 0;
    const ZRDateTime now = Now();
    if (task.GetType() == kTaskMove || task.GetType() == kTaskAssault) {
        // The task's straggler setting skips the waiting time; without it the procedure must be
        // due.
        if (!task.GetStragglers() && !IsOwnCycleDue(*unit, kMovingStragglersProcedure, now))
            return 0;
        task.SetScheduleFlag(true);
        Stamp(*unit, kMovingStragglersProcedure, now);
        Stamp(*unit, ChangeStampFor(task, 5), now);
        RecordActivity(*unit, kActivityChangeFormation, now);
        MarkChanged(task, 6, now);
        // Only a move leaves its stopped elements behind. An assault with the same setting is
        // rescheduled with its group whole.
        if (task.GetStragglers() && task.GetType() == kTaskMove)
            ShedStoppedElements(task);
        return 4;
    }
    const ForceGroupValues* values = task.GetForceGroupValues();
    const int32_t units = values ? values->unitCount : 0;
    // An average of 2 or more counts as deployed: a sum of 6 over 3 units does, 3 over 3 does not.
    // Deployed groups and defenders are left in place. A task without group values counts as not
    // deployed.
    const bool deployed = values && units > 0 && values->deploymentSum / units >= 2;
    if (deployed || task.GetType() == kTaskDefend || !IsOwnCycleDue(*unit, kStaticStragglersProcedure, now))
        return 0;
    task.SetScheduleFlag(true);
    Stamp(*unit, kStaticStragglersProcedure, now);
    Stamp(*unit, ChangeStampFor(task, 5), now);
    RecordActivity(*unit, kActivityReorient, now);
    MarkChanged(task, 6, now);
    return 4;
}

int TaskDoctrine::ReassessCohesion(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    const ZRDateTime now = Now();
    // A unit whose cohesion check is not yet due gets no straggler check from here either.
    if (!unit || unit->IsResting() || unit->IsReorging() || !IsDue(*unit, kCohesionProcedure, now))
        return 0;
    if (IsMoveReviewWanted(task)) {
        const CPodPtr<ScenMissionPlan> plan(task.GetMissionPlan());
        if (const int b = PlanReorgHalt(task, reason)) {
            // The interval is the time left to the mission's end, read from the plan held since
            // before the halt was planned.
            StampFor(*unit, kCohesionProcedure, now, MissionTimeLeft(plan.Get(), now));
            Stamp(*unit, kReviewStamp, now);
            RecordActivity(*unit, kActivityReorging, now);
            return b;
        }
    }
    return ReassessStragglers(task);
}

// First sees to the supply request, then to a refuelling halt, then to stragglers. The request
// does not affect the result, so one call can ask for supply and also change the task.
int TaskDoctrine::ReassessFuel(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return 0;
    const ZRDateTime now = Now();
    ScenRealForce* base = unit->GetSupplyBase();
    // A unit that is its own supply base has nobody to ask.
    if (base && base != unit) {
        if (unit->HasPendingResupplyRequest()) {
            ScenDepot* depot = base->GetDepot();
            if (ScenResupplyRequest* request = depot ? depot->FindOpenRequestFrom(unit) : nullptr) {
                const int32_t status = request->GetStatus();
                // Only these three states are set back to 0. A pending request in another state is
                // left as it is, and no second one is made.
                if (status == 7 || status == 8 || status == 9)
                    request->SetStatus(0);
            }
        } else if (unit->NeedsResupply(CPodFloat(0.2), CPodFloat(0.2), CPodFloat(0.2))) {
            // Good staff ask sooner: 0.5 of the delay with perfect staff, 1.5 with none.
            const CPodFloat f = CPodFloat::Interpolate(unit->GetStaffQuality(false), CPodFloat(0.5), CPodFloat(1.5), 1);
            // The delay runs from 10 minutes with perfect staff to 30 with none.
            CreateResupplyRequestEvent(now + ZRDuration(uint32_t(CPodFloatToInt(CPodFloat(20) * f))), unit, base);
            ScenReport::ReportEmergencyResupply(unit);
            AddAction(*unit, kActionResupplyRequested, now);
        }
    }
    // A unit already halted plans no further halt but still gets the straggler check at the end.
    if (!unit->IsRefueling() && !unit->IsResting(false) && !unit->IsReorging(true)) {
        bool empty = unit->IsFuelBelow(CPodFloat(0.1)) || IsGroupFuelBelow(task.GetForceGroupValues(), CPodFloat(0.1));
        if (!empty) {
            const ScenTaskAnalysis& analysis = task.GetAnalysis(false);
            const int32_t dry = analysis.GetRefuelingCount() + analysis.GetLowFuelCount();
            // Every element must be refuelling or low, say 3 of 3. The test for zero keeps a task
            // without elements, where 0 equals 0, from counting as empty.
            empty = dry != 0 && dry == analysis.GetSubGroupCount();
        }
        if (empty) {
            const CPodPtr<ScenMissionPlan> plan(task.GetMissionPlan());
            // When no halt can be planned the result is 0: nothing is stamped, and the straggler
            // check gets its turn.
            if (const int c = PlanRefuelHalt(task, reason, 2, 1)) {
                StampFor(*unit, kFuelProcedure, now, MissionTimeLeft(plan.Get(), now));
                Stamp(*unit, kReviewStamp, now);
                RecordActivity(*unit, kActivityRefueling, now);
                return c;
            }
        }
    }
    return ReassessStragglers(task);
}
