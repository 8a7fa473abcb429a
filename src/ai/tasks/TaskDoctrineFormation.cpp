// A unit's own-initiative facing and formation changes: a static task turned
// towards the enemy, the marching formation chosen again, and a formation laid
// out again when its guards tire.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

using namespace taskprocedures;

namespace {

// Lets a unit change its own facing or formation, at intervals set by procedure stamps kept on the
// unit. ReorientToThreat gathers the conditions and leaves the chance of a turn to
// DecideReorientation, which multiplies a deployment, a distance and a formation factor.
// ReconsiderMoveFormation and RotateFatiguedGuards share the kFormationProcedure stamp, so a
// change made by one counts against the other's next due time. The changes are written to the task
// and flagged for scheduling, and the three reassessing methods return 0 when nothing was altered.
constexpr int kQuarterOfOctant[8] = {0, 0, 2, 2, 3, 3, 1, 1};

// By the quarters of the current and the new facing: 0 the same, 1 a quarter
// turn, 2 the opposite quarter.
constexpr int kReorientTurnClass[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};

// How readily a formation turns, by turn class; those not listed never turn.
struct FormationTurnFactors {
    CPodFloat byClass[kFormationTypeCount][3];
    FormationTurnFactors()
    {
        // Index 0, the class for no change of quarter, is left at the default for each formation,
        // as are the rows of formations not set below.
        const auto set = [this](int formation, double quarter, double opposite) {
            byClass[formation][1] = CPodFloat(quarter);
            byClass[formation][2] = CPodFloat(opposite);
        };
        set(kFormationLine, 0.6, 0.9);
        set(kFormationSuccessiveLines, 0.9, 0.9);
        set(kFormationArrowhead, 0.2, 0.8);
        set(kFormationLeftEchelon, 0.5, 0.9);
        set(kFormationRightEchelon, 0.5, 0.9);
        set(kFormationVee, 0.5, 0.9);
    }
};
// Filled when the program starts.
const FormationTurnFactors kReorientFormationFactor;

// The more deployed the group, the less willing it is to turn: code 0 keeps the full chance, code
// 5 a hundredth of it. A code outside 0 to 5 is treated like code 0.
CPodFloat DeploymentTurnFactor(int deployment)
{
    static constexpr double kFactor[] = {1.0, 0.8, 0.1, 0.04, 0.02, 0.01};
    return deployment >= 0 && deployment <= 5 ? CPodFloat(kFactor[deployment]) : CPodFloat(1.0);
}

// The group's deployment, rounded to the nearest code.
int MeanDeployment(const ForceGroupValues& values)
{
    // Adding half the divisor before the integer division rounds to nearest: a sum of 7 over 2
    // units gives (14 + 2) / 4 = 4, and a sum of 4 over 3 units gives (8 + 3) / 6 = 1. An empty
    // group yields 0, which also avoids dividing by zero.
    return values.unitCount > 0 ? (2 * values.deploymentSum + values.unitCount) / (2 * values.unitCount) : 0;
}

bool IsReorientableType(int type)
{
    return type == kTaskDefend || type == kTaskSecure || type == kTaskExit || type == kTaskSecureCrossing ||
           type == kTaskDenyCrossing;
}

bool HasMembers(const ScenTask& task)
{
    const ScenForceGroup* group = task.GetForceGroup();
    return group && group->GetChildCount() > 0;
}

// Zero means the task has no group values. ReorientToThreat stops on zero minutes because it
// divides by this time, while ReconsiderMoveFormation raises it to at least one minute.
ZRDuration PreparationDuration(const ScenTask& task)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    return values ? GetPlanningTime(*values, CPodFloat(1.0)) : ZRDuration(0);
}

int ChooseFormationFor(ScenTask& task, bool exclude)
{
    PlanDoctrine* doctrine = PlanDoctrine::GetForTask(task);
    // Without a doctrine the present formation is the answer, so callers comparing it with the
    // current type see no change.
    if (!doctrine)
        return task.GetFormationType();
    const CPodFloat none[5] = {};
    return doctrine->ChooseFormation(&task, &task.GetAnalysis(), task.GetFormationType(), exclude, none, false,
                                     CPodFloat());
}

// The formation laid out again for the change: stamps, history and marks.
void MarkFormationChanged(ScenTask& task, const ScenRealForce& unit, const ZRDateTime& now)
{
    task.SetScheduleFlag(true);
    MarkChanged(task, 6, now);
    Stamp(unit, kFormationProcedure, now);
    Stamp(unit, ChangeStampFor(task, 5), now);
    RecordActivity(unit, kActivityChangeFormation, now);
}

} // namespace

int TaskDoctrine::GetFacingQuarter(CPodFloat facing)
{
    const int octant = ScenBaseForce::GetFacingSector(facing);
    // Neighbouring octants pair up into quarters, and the numbering is arranged so that 0 and 3
    // are opposite, as are 1 and 2. Octants 0 and 4 therefore give quarters 0 and 3, which
    // kReorientTurnClass rates as class 2. An octant out of range falls back to quarter 0, so the
    // result can always index that table.
    return octant >= 0 && octant < 8 ? kQuarterOfOctant[octant] : 0;
}

// Multiplies three factors into a threshold for one random draw. A line at deployment 1 making a
// quarter turn with proximity 0.6 gets 0.8 * (0.5 + 0.3) * 0.6 = 0.384. The formation range is
// checked before the table is read, and an unknown type takes the default factor.
bool TaskDoctrine::DecideReorientation(CPodFloat current, CPodFloat next, int formationType, int deployment,
                                       CPodFloat proximity)
{
    const int turn = kReorientTurnClass[GetFacingQuarter(current)][GetFacingQuarter(next)];
    const CPodFloat formation = formationType >= 0 && formationType < kFormationTypeCount
                                    ? kReorientFormationFactor.byClass[formationType][turn]
                                    : CPodFloat();
    const CPodFloat p =
        DeploymentTurnFactor(deployment) * (CPodFloat(0.5) + CPodFloat(0.5) * proximity) * formation;
    return ZRRandom::Draw() <= p;
}

int TaskDoctrine::ReorientToThreat(ScenTask& task, bool confirm)
{
    ScenRealForce* unit = task.GetForce();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    if (!unit || !side)
        return 0;
    if (unit->IsResting() || unit->IsRefueling() || unit->IsReorging())
        return 0;
    const ZRDateTime now = Now();
    // Either stamp being due is enough to go on. Which of the two matters is settled further down,
    // once for the turn itself and once for the formation.
    if (!IsDue(*unit, kFacingProcedure, now) && !IsDue(*unit, kConfirmFacingProcedure, now))
        return 0;
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan || !plan->GetBossTask())
        return 0;
    ScenForceFormation* formation = task.GetFormation();
    const int formationType = task.GetFormationType();
    if (!task.IsAutoFacing() || task.GetPlanTaskType() == kPlanTaskFUPReorg || !HasMembers(task) || !formation ||
        formationType == kFormationAllRoundDefense || formationType == kFormationInSitu ||
        !IsReorientableType(task.GetType()))
        return 0;
    const ForceGroupValues* values = task.GetForceGroupValues();
    const ZRDuration t = PreparationDuration(task);
    // The preparation time divides the ratio below, so a time of zero minutes must end the method
    // here.
    if (!values || t.GetMinutes() == 0)
        return 0;
    const ZRDuration window = t * CPodFloat(6);
    // The group must have been out of action for six preparation times: with 30 minutes that is
    // the last 180. The comparison with the window comes first so that early in a scenario the
    // subtraction can't go below time zero.
    if (values->lastEngagedTime > (now > ZRDateTime(0) + window ? now - window : ZRDateTime(0)))
        return 0;
    if (task.GetAnalysis().AreSubordinatesAttacking() || WorksTowardsAttack(*unit, task))
        return 0;
    const ZRDuration interval = GetReassessmentInterval(unit, 0);
    // The chance of going on grows with the time between reassessments, so units that are asked
    // more often pass less often per call. An interval of 60 minutes and a preparation of 30 give
    // 60 / 300 = 0.2.
    CPodFloat r = CPodFloat::Ratio(int(interval.GetMinutes()), 10 * int(t.GetMinutes()));
    r = std::min(r, CPodFloat(1.0));
    if (ZRRandom::Draw() > r)
        return 0;

    const int32_t j = formation->GetAreaRadius();
    const int32_t reach = j + 10000;
    const GridLoc cell(unit->GetLocation());
    std::vector<GridLoc> blocks;
    side->CollectEnemyBlocksNear(cell, reach, blocks);
    ZRPoint<int32_t> point = ZRPoint<int32_t>::Null();
    bool searched = false;
    if (blocks.empty()) {
        // When confirming, only enemy blocks count. Without blocks the point stays null and the
        // method ends below, with no wider search.
        if (!confirm) {
            point = side->FindNearestEnemyOccupiedCell(unit->GetLocation(), reach);
            if (point.IsNull())
                point = side->FindNearestEnemyCell(unit->GetLocation(), reach);
            searched = true;
        }
    } else {
        const auto distance = [&cell](const GridLoc& g) {
            // Squared distances are enough to find the nearest block, and 64-bit arithmetic keeps
            // the squares from overflowing.
            const int64_t dx = int64_t(g.GetColumn()) - cell.GetColumn();
            const int64_t dy = int64_t(g.GetRow()) - cell.GetRow();
            return dx * dx + dy * dy;
        };
        point = std::min_element(blocks.begin(), blocks.end(),
                                 [&](const GridLoc& a, const GridLoc& b) { return distance(a) < distance(b); })
                    ->GetCentre();
    }
    if (point.IsNull())
        return 0;
    const int32_t d = unit->GetLocation().DistanceTo(point);
    // An enemy this close to the formation's edge rules out a turn. The margin is 2000 up to a
    // radius of 4000 and half the radius beyond that: radius 1000 needs a distance of 3000, radius
    // 6000 needs 9000.
    if (d < j + std::max(2000, j / 2))
        return 0;

    // The enemy point serves only the distance tests. The new facing is chosen by the task itself.
    const CPodFloat facing = task.ChooseFacing(nullptr).facing;
    // The value rises with distance: with radius 2000 the reach is 12000, so an enemy at 6000
    // gives 0.5 and a distance factor of 0.75. A point found by the wider search counts as 1.
    const CPodFloat proximity = searched ? CPodFloat(1.0) : std::min(CPodFloat(1.0), CPodFloat::Ratio(d, reach));
    if (!DecideReorientation(task.GetFacing(), facing, formationType, MeanDeployment(*values), proximity))
        return 0;
    if (confirm && !IsDue(*unit, kConfirmFacingProcedure, now))
        return 0;
    task.SetFacing(facing);
    Stamp(*unit, ChangeStampFor(task, 6), now);
    RecordActivity(*unit, kActivityReorient, now);
    MarkChanged(task, 6, now);
    // From here on the facing has changed, so the result stays the same whether or not the
    // formation follows.
    int result = kReassessTaskReplaced;

    const bool kept = KeepsFormation(task, *unit);
    // Three cases: a unit that keeps its formation retains the type, a confirming call otherwise
    // takes all-round defence, and an ordinary call has the doctrine choose. The first two go on
    // only if the facing procedure is due.
    int candidate = kept ? formationType : int(kFormationAllRoundDefense);
    if (kept || confirm) {
        if (!IsDue(*unit, kFacingProcedure, now))
            return result;
    } else {
        candidate = ChooseFormationFor(task, false);
    }
    bool changed;
    if (candidate == task.GetFormationType()) {
        // With the type unchanged, the formation is still laid out again if the task shows some
        // distress.
        changed = task.GetAnalysis().GetDistressScore() > CPodFloat();
    } else {
        task.SetFormationType(candidate);
        changed = true;
    }
    if (changed) {
        task.SetScheduleFlag(true);
        Stamp(*unit, kFacingProcedure, now);
        Stamp(*unit, ChangeStampFor(task, 5), now);
        RecordActivity(*unit, kActivityReorient, now);
        MarkChanged(task, 6, now);
    }
    ResumeIfHalted(task);
    return result;
}

int TaskDoctrine::ReconsiderMoveFormation(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return 0;
    const ZRDateTime now = Now();
    if (!IsDue(*unit, kFormationProcedure, now))
        return 0;
    if (!task.HasRoute()) {
        task.ComputeRoute();
        if (!task.HasRoute())
            return 0;
    }
    const ZRDuration t = PreparationDuration(task);
    if (task.IsHHourPendingWithinTask()) {
        // The need is two preparation times plus the march at the group's slowest speed. With 30
        // minutes of preparation, 90 of march and 120 left, the unit is 30 minutes late and goes
        // on with a chance of 90 / 120 = 0.75. At 120 minutes late or more it leaves the formation
        // alone.
        const ZRDuration h = MinutesUntil(now, task.GetHHourTime() + ZRDuration(1));
        const ForceGroupValues* values = task.GetForceGroupValues();
        const ZRDuration m = values ? task.GetRouteTravelTime(values->slowestSpeed[1]) : ZRDuration(0);
        const ZRDuration need = t + t + m;
        if (need > h) {
            // The subtraction is done only when the need exceeds the time left, so the unsigned
            // minutes can't wrap.
            const uint32_t late = (need - h).GetMinutes();
            if (late >= 120)
                return 0;
            if (ZRRandom::Draw() > CPodFloat::Ratio(int(120 - late), 120))
                return 0;
        }
    }
    const int current = task.GetFormationType();
    const int candidate =
        KeepsFormation(task, *unit) ? current : ChooseFormationFor(task, current == kFormationRoadColumn);
    int result = 0;
    if (candidate == current) {
        const ScenTaskAnalysis& analysis = task.GetAnalysis();
        const bool guardsFaltering = analysis.GetDistressedSubGroupCount() > analysis.GetRoutOneCount() &&
                                     !WorksTowardsAttack(*unit, task);
        // The same formation is laid out again only for a group that stands still and is
        // faltering, and then by chance: 10 / (4 * 30), about 0.08, for a preparation of 30
        // minutes. Taking at least one minute keeps the divisor above zero.
        if (!analysis.IsMoving() &&
            (analysis.IsGroupFaltering() || analysis.IsUnitFaltering() || guardsFaltering) &&
            ZRRandom::Draw() < CPodFloat::Ratio(10, 4 * int(std::max<uint32_t>(1, t.GetMinutes())))) {
            MarkFormationChanged(task, *unit, now);
            result = kReassessTaskReplaced;
        }
    } else {
        task.SetFormationType(candidate);
        // Automatic extent goes with the road column alone, so leaving the column switches it off
        // again.
        task.SetAutoExtent(candidate == kFormationRoadColumn);
        MarkFormationChanged(task, *unit, now);
        result = kReassessTaskReplaced;
    }
    ResumeIfHalted(task);
    return result;
}

int TaskDoctrine::RotateFatiguedGuards(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return 0;
    const ZRDateTime now = Now();
    if (!IsDue(*unit, kFormationProcedure, now))
        return 0;
    if (task.GetFormationType() == kFormationAllRoundDefense || task.GetFormationType() == kFormationInSitu)
        return 0;
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation)
        return 0;
    const ForceGroupValues* values = task.GetForceGroupValues();
    // Guards are measured against the more tired of unit and group. With fatigues of 0.30 and 0.40
    // the threshold is 0.73, so a guard at 0.75 triggers the change.
    const CPodFloat threshold = std::max(unit->GetFatigue(), values ? values->fatigue : CPodFloat()) + CPodFloat(0.33);
    for (const auto& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* subGroup = entry.Get();
        // The range test relies on the guard roles being numbered without a break from the advance
        // guard to the right guard.
        if (!subGroup || subGroup->GetRole() < kRoleAdvanceGuard || subGroup->GetRole() > kRoleRightGuard)
            continue;
        const ScenRealForce* lead = subGroup->GetRootForce();
        // One tired guard is enough. The formation type stays as it is, and the schedule flag asks
        // for the new layout.
        if (lead && lead->GetFatigue() > threshold) {
            MarkFormationChanged(task, *unit, now);
            return kReassessTaskReplaced;
        }
    }
    return 0;
}
