// A group holding a secured objective: re-plan, counter-attack or give way.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanContactFunctions.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using namespace taskprocedures;

// This timer serves both ReplanUnderPressure and CheckApproachingEnemy, so acting on one also
// holds back the other until it is due again. The numbers must stay distinct from the procedure
// numbers in TaskProcedures.h, as they index the same timer.
constexpr int kSecureReplanProcedure = 17;
constexpr int kCounterAttackProcedure = 18;
constexpr int32_t kApproachRing = 1000;
constexpr int32_t kApproachNear = 5000;
// Has to stay above kApproachNear, since it stands for no approaching block found.
constexpr int32_t kSecureHoldFar = 99999;

const ScenSideIntel* IntelOf(const ScenRealForce& unit)
{
    const ScenSide* side = unit.GetSide();
    return side ? side->GetIntel() : nullptr;
}

// The group's odds as its performance and one draw move them.
CPodFloat RatedOdds(const IntelStrengthProfile& friendly, const IntelStrengthProfile& enemy, const ScenTask& mission)
{
    // Performance moves the odds by 0.7 to 1.3 and the draw by 0.9 to 1.1, so a plain ratio of 2.0
    // can come out between 1.26 and 2.86. Each call draws afresh; the caller therefore rates once
    // and passes the result on, so that its checks judge the same odds.
    const CPodFloat g = GetTaskGroupPerformanceRating(mission);
    const CPodFloat r = ZRRandom::Draw();
    return GetProfileForceRatio(friendly, enemy) * CPodFloat::Interpolate(g, CPodFloat(0.7), CPodFloat(1.3), 0) *
           CPodFloat::Interpolate(r, CPodFloat(0.9), CPodFloat(1.1), 0);
}

// The review stamp is set along with the procedure's own, and the procedure number is also what
// goes into the history as the activity.
void SecureHoldMarkActioned(const ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    Stamp(unit, procedure, now);
    Stamp(unit, kReviewStamp, now);
    taskprocedures::RecordActivity(unit, procedure, now);
}

// Splits the two answers to an enemy near the objective: ReplanUnderPressure acts only when this
// is true and TryCounterAttack only when it is false. Odds of exactly 1.0 do not count as pressed.
bool IsPressed(ScenTask& task, const ScenTaskAnalysis& analysis, CPodFloat ratio)
{
    return ratio < CPodFloat(1.0) || analysis.IsGroupFaltering() || TaskSecure::AreGuardsFallingBack(task);
}

// A delaying force on the discarded tasks bars the way when the route passes
// within its reach of the position it blocks.
bool IsBarredByDelay(const ScenMissionPlan& plan, const FPRouteOutput& route)
{
    for (const auto& entry : plan.GetObsoleteTasks()) {
        const ScenTask* delay = entry.Get();
        if (!delay || delay->GetType() != kTaskDelay)
            continue;
        const ForceGroupValues* values = delay->GetForceGroupValues();
        const int32_t personnel = values ? values->personnel : 0;
        const int32_t range = values ? std::max(values->GetMaxAntiPersonnelRange(0), values->GetMaxAntiArmourRange(0))
                                     : 0;
        const Point at = delay->GetLocation();
        // Weapon range adds at most 1000 to the formation's radius: a radius of 300 with a range
        // of 2500 reaches 1300, with a range of 600 it reaches 900. A task without group values
        // adds no range.
        const int32_t reach =
            GetFormationRadius(personnel, at, delay->GetFormationType(), false) +
            std::min<int32_t>(1000, range);
        if (route.PassesNear(at, reach))
            return true;
    }
    return false;
}

} // namespace

// Half the frontage, but never less than one cell's radius, so that a narrow objective still
// covers its own cell.
int32_t TaskSecure::GetHoldRadius(const ScenTask& objective)
{
    return std::max<int32_t>(GridLoc::GetCellRadius(), objective.GetFrontage() / 2);
}

bool TaskSecure::AreGuardsFallingBack(ScenTask& task)
{
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    const int32_t halted = analysis.GetRoutOneCount();
    // Halted guards are on both sides of the comparison, so they never make the result true by
    // themselves; it takes at least one in the other four counts.
    const int32_t back = halted + analysis.GetBunkeringCount() + analysis.GetRoutTwoFourCount() +
                         analysis.GetReactionFourCount() + analysis.GetRoutThreeFiveCount();
    return back > halted;
}

bool TaskSecure::GivesUpBeforeApproach(CPodFloat out, CPodFloat c, CPodFloat r)
{
    if (!(out < c) || c <= CPodFloat())
        return false;
    const CPodFloat drop = (c - out) / c;
    const CPodFloat tolerated = CPodFloat(0.4) * (CPodFloat(0.75) + CPodFloat(0.5) * r);
    return out < CPodFloat(1.0) || (out < CPodFloat(3.0) && drop > tolerated);
}

// Returns 0 when nothing is to be done, 5 after a new plan or a counter-attack and 6 to give way.
// Only a defend mission is handled. reasonOut is cleared first and is set again only by a re-plan.
int TaskSecure::ReassessHeldObjective(ScenTask& task, int& reasonOut) const
{
    reasonOut = 0;
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* unit = task.GetForce();
    if (!mission || !objective || !unit || mission->GetType() != kTaskDefend)
        return 0;
    const ScenSideIntel* intel = IntelOf(*unit);
    if (!intel)
        return 0;
    const int n = plan->CountDiscardedNonDepotTasks();
    ScenForceGroup* total = plan->GetTotalForceGroup();
    const ForceGroupValues* values = total ? total->GetValues() : nullptr;
    const int32_t k = values ? std::min(values->lineNotRoutingCount, values->lineFuelledCount) : 0;
    const int32_t r1 = GetHoldRadius(*objective);
    // Enemy is counted 1000 further out than friendly forces, so those closing on the position
    // weigh in the odds while only troops inside the hold radius count for its defence.
    const int32_t r2 = r1 + kApproachRing;
    const GridLoc centre(objective->GetLocation());
    std::vector<GridLoc> enemyCells;
    intel->CollectEnemyCellsNear(centre, 0, r2, enemyCells, false);
    IntelStrengthProfile enemy;
    intel->AddEnemyProfileForCells(enemyCells, enemy);
    std::vector<GridLoc> friendlyCells;
    intel->CollectFriendlyCellsNear(centre, 0, r1, friendlyCells);
    IntelStrengthProfile friendly;
    intel->AddFriendlyProfileForCells(friendlyCells, friendly);
    const CPodFloat ratio = RatedOdds(friendly, enemy, *mission);

    // The order matters: a re-plan under pressure comes first, a counter-attack second, and the
    // approach is looked at only if neither acted. The last also needs odds above 1 and a k of at
    // least 2.
    if (n > 0 && enemy.holdings > 0)
        if (const int outcome = ReplanUnderPressure(task, ratio, reasonOut))
            return outcome;
    if (enemy.holdings > 0)
        if (const int outcome = TryCounterAttack(task, ratio, enemyCells, r2))
            return outcome;
    if (ratio > CPodFloat(1.0) && k > 1)
        if (const int outcome = CheckApproachingEnemy(task, friendly, ratio))
            return outcome;
    return 0;
}

int TaskSecure::ReplanUnderPressure(ScenTask& task, CPodFloat ratio, int& reasonOut) const
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ZRDateTime now = Now();
    if (!unit || !plan || !taskprocedures::IsDue(*unit, kSecureReplanProcedure, now))
        return 0;
    if (!IsPressed(task, task.GetAnalysis(), ratio))
        return 0;
    ScenPlanScheduling* scheduling = unit->GetPlanScheduling();
    if (!scheduling)
        return 0;
    // Discarded tasks are dropped and the core group is refilled from the total before scheduling,
    // so that the new plan is made without the old leftovers and with the whole force.
    if (!plan->HasNoObsoleteTasks())
        plan->ClearObsoleteTasks();
    ScenForceGroup* total = plan->GetTotalForceGroup();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    if (total && core)
        total->CopyTo(*core);
    reasonOut = scheduling->ScheduleMission(plan, 2, 1, 0, nullptr);
    SecureHoldMarkActioned(*unit, kSecureReplanProcedure, now);
    return 5;
}

int TaskSecure::TryCounterAttack(ScenTask& task, CPodFloat ratio, const std::vector<GridLoc>& enemyCells,
                                 int32_t radius) const
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ZRDateTime now = Now();
    if (!unit || !plan || !taskprocedures::IsDue(*unit, kCounterAttackProcedure, now))
        return 0;
    if (IsPressed(task, task.GetAnalysis(), ratio))
        return 0;
    PlanDoctrine* doctrine = PlanDoctrine::GetForUnitTaskType(task.GetType(), unit->GetEstabForce());
    if (!doctrine)
        return 0;
    // A tenth of the odds, held between 0.3 and 0.7: odds of 2 give 0.3, 5 give 0.5 and 9 give
    // 0.7.
    const CPodFloat weight = std::clamp(ratio / CPodFloat(10), CPodFloat(0.3), CPodFloat(0.7));
    ScenTaskTargetAnalysis area(&task);
    area.SetRadius(radius);
    area.SetCells(enemyCells);
    FPRouteOutput route;
    // Anything but 0 means no attack was planned. It returns before the stamp, so the procedure
    // stays due and can be tried again at the next reassessment.
    if (doctrine->PlanAttackOnTargetedEnemy(plan, 2, 1, 0, task, route, false, false, &area, weight) != 0)
        return 0;
    SecureHoldMarkActioned(*unit, kCounterAttackProcedure, now);
    return 5;
}

int TaskSecure::CheckApproachingEnemy(ScenTask& task, const IntelStrengthProfile& friendly, CPodFloat ratio) const
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ZRDateTime now = Now();
    if (!unit || !mission || !objective || !taskprocedures::IsDue(*unit, kSecureReplanProcedure, now))
        return 0;
    const ScenSide* side = unit->GetSide();
    const ScenSideIntel* intel = IntelOf(*unit);
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!intel || !table)
        return 0;
    const int m = plan->GetDiscardCount();
    const int32_t r1 = GetHoldRadius(*objective);
    ScenForceGroup* total = plan->GetTotalForceGroup();
    const int32_t r3 = 4 * GetEnemySearchRadius(*unit, total ? total->GetValues() : nullptr);
    const Point target = objective->GetLocation();
    std::vector<GridLoc> blocks;
    intel->CollectEnemyBlocksAround(GridLoc(target), r1, r3, blocks, false, false);

    // Stays at this value unless a kept block lowers it, and the test against kApproachNear
    // further down then returns 0.
    int32_t nearest = kSecureHoldFar;
    if (m > 0) {
        std::vector<GridLoc> kept;
        std::vector<ScenIntelEnemyForce*> contacts;
        // A block is kept only if its contacts have a route to the objective that no delaying
        // force bars. The route is computed for the slowest contact's movement class, so the group
        // is taken to move together. Distance is measured from this unit, not from the objective.
        for (const GridLoc& block : blocks) {
            side->GetIntelForcesInCell(contacts, block, 1);
            if (contacts.empty())
                continue;
            ScenIntelEnemyForce* slowest = FindSlowestContact(contacts, 1);
            if (!slowest)
                continue;
            const Point at = GetContactsCentroid(contacts, unit->GetLocation());
            const int32_t d = unit->GetLocation().DistanceTo(at);
            const int32_t movementClass = slowest->GetMovementClass();
            RouteCalculation request;
            FillRouteCalculation(request, at, target, movementClass, movementClass, movementClass, false, 0,
                                 CPodFloat());
            FPRouteOutput route;
            if (!table->FindRoute(request, route) || !route.HasPoints())
                continue;
            if (IsBarredByDelay(*plan, route))
                continue;
            kept.push_back(block);
            nearest = std::min(nearest, d);
        }
        blocks.swap(kept);
    }
    if (blocks.empty() || nearest > kApproachNear)
        return 0;
    IntelStrengthProfile approaching;
    intel->SumEnemyProfileAround(blocks, approaching, false);
    const CPodFloat g = GetTaskGroupPerformanceRating(*mission);
    // The same formula as RatedOdds, written out because the draw is needed again below. One r
    // serves both: a high draw raises the expected odds and also widens the tolerated drop, so
    // both lean towards holding.
    const CPodFloat r = ZRRandom::Draw();
    const CPodFloat out = GetProfileForceRatio(friendly, approaching) *
                          CPodFloat::Interpolate(g, CPodFloat(0.7), CPodFloat(1.3), 0) *
                          CPodFloat::Interpolate(r, CPodFloat(0.9), CPodFloat(1.1), 0);
    if (!GivesUpBeforeApproach(out, ratio, r))
        return 0;
    // Stamped only when the unit gives way; a decision to hold leaves the timer due, and the
    // approach is weighed again next time.
    SecureHoldMarkActioned(*unit, kSecureReplanProcedure, now);
    return 6;
}
