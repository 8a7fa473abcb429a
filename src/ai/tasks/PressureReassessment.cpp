/*
 * Decides by chance, weighted by the enemy's pressure and the commander, whether a unit gives up
 * its mission for a Defend. ContactTest and GroupTest each check that their procedure is due, read
 * the pressure, build a probability and make a draw. ContactTest then goes through
 * FallBackToDefend, which may pick the objective as the place, while GroupTest goes straight to
 * RestartAsDefend. Ending the mission invalidates the task, so whatever is needed afterwards must
 * be read before the restart. A successful restart is marked on the unit, which outlives the
 * mission.
 */
#include "ai/tasks/PressureReassessment.h"

#include <algorithm>

#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/CodeTable.h"
#include "ai/tasks/LossTolerance.h"
#include "estab/EstabForce.h"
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
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

constexpr int kPressureReassessmentContactProcedure = 3;
constexpr int kPressureReassessmentGroupProcedure = 4;
constexpr int kReviewProcedure = 15;
constexpr int32_t kFallBackDistance = 3000;

// The readings that both tests start from. The ratio is the larger of the analysis' two force
// ratios, so it drops below 1 only when both do.
struct Pressure {
    bool supportOrBaseInContact = false;
    bool closeCombatContact = false;
    CPodFloat ratio;
};

Pressure ReadPressure(ScenTask& task, ScenRealForce& unit)
{
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    Pressure p;
    const ScenSide* side = unit.GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    // Without a side or its intel no armour is assumed, and the unit's own contact value alone
    // decides the support or base case.
    const bool armourHere = intel && intel->GetEnemyAPerCoverAt(GridLoc(unit.GetLocation())) > 0;
    p.supportOrBaseInContact =
        unit.IsComputerControlledSupportOrBase() && (armourHere || unit.GetContactValue() > CPodFloat());
    const EstabForce* type = unit.GetEstabForce();
    p.closeCombatContact = type && type->GetType() == 2 && type->GetCombatClass() == 2 && analysis.GetGroupRateFlag();
    p.ratio = std::max(analysis.GetForceRatio(), analysis.GetNearbyForceRatio());
    return p;
}

bool UnderThreat(const ScenTaskAnalysis& analysis)
{
    return analysis.IsUnitUnderPressure() || analysis.IsGroupUnderPressure();
}

// The factors both tests share; the jitter takes one draw.
CPodFloat SharedFactors(ScenTask& task, const ScenRealForce& unit, CPodFloat& jitter)
{
    const ScenCommander* commander = unit.GetCommander();
    const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0.5);
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    const CPodFloat determinationFactor = CPodFloat::Interpolate(determination, CPodFloat(0.8), CPodFloat(1.2), 1);
    // Poorer judgement widens the error: a judgement of 0.5 gives 0.5 / 6.67, about 0.075, and a
    // judgement of 1 gives none. The draw below picks the sign and is made even when the error is
    // zero, so the number of draws does not depend on the commander.
    jitter = (CPodFloat(1.0) - judgement) / CPodFloat(6.67);
    if (ZRRandom::Draw() < CPodFloat(0.5))
        jitter = CPodFloat() - jitter;
    const CPodFloat deploymentFactor = PressureReassessment::GetDeploymentFactor(unit.GetDeployment());
    const CPodFloat lossFactor = LossTolerance::GetFactor(task, CPodFloat(0.5), CPodFloat(1.5));
    const CPodFloat resolveFactor =
        CPodFloat::Interpolate(task.GetAnalysis().GetObjectiveValue(), CPodFloat(0.5), CPodFloat(1.5), 1);
    return resolveFactor * determinationFactor * deploymentFactor * lossFactor;
}

// Gives the interval with which the procedure is marked. It uses the mission's end, or the task's
// own where there is no mission, and gives zero once that end has passed instead of a negative
// span.
ZRDuration UntilMissionEnd(const ScenTask& task, const ZRDateTime& now)
{
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ZRDateTime end = mission ? mission->GetEndTime() : task.GetEndTime();
    return end > now ? end - now : ZRDuration(0);
}

// Marks the test's own procedure with the interval given and the review procedure with none. The
// unit's history is written separately, so a unit lacking one of the two records still gets the
// other.
void MarkActioned(ScenRealForce& unit, int procedure, const ZRDuration& interval)
{
    const ZRDateTime now = ScenarioNow();
    if (SOPLastActionedTimes* procedures = unit.GetSOPTimes()) {
        procedures->SetActioned(procedure, now, interval);
        procedures->SetActioned(kReviewProcedure, now, ZRDuration(0));
    }
    if (UnitActionHistory* history = unit.GetActionHistory())
        history->RecordActivity(now, procedure);
}

// The -1 stands for no plan or no mission; both tests then use the mission factor of 1.0.
int MissionType(const ScenTask& task)
{
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    return mission ? mission->GetType() : -1;
}

} // namespace

CPodFloat PressureReassessment::GetDeploymentFactor(int deployment)
{
    // The factor multiplies the probability, so the higher codes make a unit hold on: the last
    // entry leaves a hundredth of the chance that the first one gives.
    static constexpr double kFactor[] = {1.0, 1.0, 0.75, 0.2, 0.05, 0.01};
    return ByCode(kFactor, deployment);
}

// The cheap exclusions come first, so a unit that is not due, not pressed or under human control
// uses up no random draw.
int PressureReassessment::ContactTest(ScenTask& task, ScenMissionPlan*& planOut, int& reasonOut)
{
    reasonOut = 0;
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return 0;
    const SOPLastActionedTimes* procedures = unit->GetSOPTimes();
    if (!procedures || !procedures->IsDue(kPressureReassessmentContactProcedure, ScenarioNow(), false) || unit->IsUnderDirectHumanControl())
        return 0;
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    const Pressure p = ReadPressure(task, *unit);
    // Either contact flag is enough alone. Otherwise three things must meet: a ratio of 0.8, say,
    // with the unit or group under pressure, and a rout status above 1 or a fired unit test. A
    // ratio of exactly 1.0 does not qualify.
    const bool pressed = p.supportOrBaseInContact || p.closeCombatContact ||
                         (p.ratio < CPodFloat(1.0) && UnderThreat(analysis) &&
                          (unit->GetRoutStatus() > 1 || analysis.UnitTestFired()));
    if (!pressed)
        return 0;
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const int missionType = MissionType(task);
    if (task.GetType() == kTaskAssault && plan && plan->IsFormationMove(&task))
        return 0;
    if (missionType == kTaskWithdraw && (task.GetPlanTaskType() == 13 || task.GetPlanTaskType() == 14))
        return 0;

    // Attackers and probers are more willing to bear pressure: with all else equal an attack has
    // about a third of the chance to break off, a probe half.
    const CPodFloat missionFactor = missionType == kTaskAttack  ? CPodFloat(0.33)
                                    : missionType == kTaskProbe ? CPodFloat(0.5)
                                                                : CPodFloat(1.0);
    CPodFloat jitter;
    const CPodFloat shared = SharedFactors(task, *unit, jitter);
    const CPodFloat fraction = analysis.GetPressureFraction();
    const CPodFloat pressureFactor = fraction > CPodFloat()
                                         ? CPodFloat::Interpolate(fraction, CPodFloat(1.0), CPodFloat(1.5), 1)
                                         : CPodFloat(1.0);
    CPodFloat probability = CPodFloat::Interpolate(p.ratio * pressureFactor, CPodFloat(0.01), CPodFloat(1.0), 1);
    if (p.closeCombatContact)
        probability = probability + CPodFloat(0.5);
    // The close combat bonus and the jitter are added before the scaling, so they shrink with it.
    // A base of 0.4 plus 0.5 less 0.075 is 0.825; with shared factors of 1 in an attack that is
    // 0.272, and 0.408 if the unit itself is under pressure.
    probability = (probability + jitter) * (shared * missionFactor);
    if (analysis.IsUnitUnderPressure())
        probability = probability * CPodFloat(1.5);
    if (ZRRandom::Draw() > probability)
        return 0;
    // Ending the mission deletes the task with it: its mission's end is read first.
    const ZRDuration interval = UntilMissionEnd(task, ScenarioNow());
    const int outcome = FallBackToDefend(task, planOut, reasonOut);
    // Only the unit is used from here on, not the task. When nothing was replaced no mark is set,
    // so this test does not put off its next run.
    if (outcome != 0)
        MarkActioned(*unit, kPressureReassessmentContactProcedure, interval);
    return outcome;
}

// Works like the contact test but needs a group contact value above 2. It does not check for human
// control itself; RestartAsDefend does that.
int PressureReassessment::GroupTest(ScenTask& task, ScenMissionPlan*& planOut)
{
    ScenRealForce* unit = task.GetForce();
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!unit || !values || values->contactValue <= CPodFloat(2.0))
        return 0;
    const SOPLastActionedTimes* procedures = unit->GetSOPTimes();
    if (!procedures || !procedures->IsDue(kPressureReassessmentGroupProcedure, ScenarioNow(), false))
        return 0;
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    const Pressure p = ReadPressure(task, *unit);
    if (!p.supportOrBaseInContact && !(p.ratio < CPodFloat(1.0) && UnderThreat(analysis)))
        return 0;
    const int missionType = MissionType(task);
    const CPodFloat missionFactor = missionType == kTaskAttack  ? CPodFloat(0.5)
                                    : missionType == kTaskProbe ? CPodFloat(0.75)
                                                                : CPodFloat(1.0);
    CPodFloat jitter;
    const CPodFloat shared = SharedFactors(task, *unit, jitter);
    // The chance grows as the ratio falls: a ratio of 0.4 with a jitter of 0.075 gives 0.675, and
    // a probe with shared factors of 1 brings that to 0.506.
    const CPodFloat probability = (CPodFloat(1.0) - p.ratio + jitter) * (shared * missionFactor);
    if (ZRRandom::Draw() > probability)
        return 0;
    const ZRDuration interval = UntilMissionEnd(task, ScenarioNow());
    // The null position leaves the place to the scheduler. A probe is restarted even under direct
    // human control; other missions are then left alone and give 0.
    const int outcome = RestartAsDefend(task, planOut, ZRPoint<int32_t>::Null(), 0, false, missionType == kTaskProbe);
    if (outcome != 0)
        MarkActioned(*unit, kPressureReassessmentGroupProcedure, interval);
    return outcome;
}

int PressureReassessment::FallBackToDefend(ScenTask& task, ScenMissionPlan*& planOut, int& reasonOut)
{
    reasonOut = 0;
    ZRPoint<int32_t> position;
    int32_t distance = kFallBackDistance;
    const ScenRealForce* unit = task.GetForce();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenSide* side = unit ? unit->GetSide() : nullptr;
    if (unit && objective && side && objective->GetForce() != unit && objective->GetType() != kTaskFire &&
        objective->GetType() != kTaskBombard && objective->GetType() != kTaskOnCallSupport) {
        const ZRPoint<int32_t> at = objective->GetLocation();
        // The differences are widened to 64 bits before squaring, as the square of a large map
        // distance would overflow 32 bits.
        const int64_t dx = int64_t(at.GetX()) - unit->GetLocation().GetX();
        const int64_t dy = int64_t(at.GetY()) - unit->GetLocation().GetY();
        const int64_t d2 = dx * dx + dy * dy;
        const ScenScenario* scenario = ScenScenario::Get();
        const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
        const int64_t cell = table ? table->GetCellSize() : 0;
        const int control = side->GetCellControl(at);
        // The objective must be more than one terrain cell away and at most 3000. A dx of 1800 and
        // a dy of 2400 square to exactly 9,000,000 and still pass. Without a terrain table the
        // cell counts as 0, so only standing on the very spot is ruled out.
        if (d2 > cell * cell && d2 <= int64_t(kFallBackDistance) * kFallBackDistance && (control == 0 || control == 1)) {
            position = at;
            distance = 0;
        }
    }
    return RestartAsDefend(task, planOut, position, distance, true, false);
}

// Everything that can refuse is tested before the mission is ended, because there is no way back
// after that.
int PressureReassessment::RestartAsDefend(ScenTask& task, ScenMissionPlan*& planOut, const ZRPoint<int32_t>& position,
                                          int32_t distance, bool flag, bool evenIfHumanControlled)
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!unit || !plan || !scheduling)
        return 0;
    if (!evenIfHumanControlled && unit->IsUnderDirectHumanControl())
        return 0;
    ScenForceGroup* group = nullptr;
    // The forces are copied before EndMissionPlan, since the plan that holds the original group
    // ends there. The copy joins the original's database before it is filled and is then handed
    // over in the request.
    if (const ScenForceGroup* total = plan->GetTotalForceGroup()) {
        group = new ScenForceGroup();
        if (CPodDatabase* database = total->GetDatabase())
            database->Add(group);
        total->CopyTo(*group);
    }
    ScenMissionPlan* after = scheduling->EndMissionPlan(plan, kReasonTooRisky, nullptr);
    ScenPlanScheduling::HoldingRequest request;
    // The request carries the plan that EndMissionPlan answered, not the one just ended; neither
    // the old plan nor the task is touched after this.
    request.plan = after;
    request.timingMode = 1;
    request.reportNow = 1;
    request.reactionStatus = 1;
    request.planOut = &planOut;
    request.group = group;
    request.location = position;
    request.distance = distance;
    request.pullingBack = flag;
    // Cleared before the call because the request holds the address of this same pointer, so a
    // plan left over from the caller cannot be mistaken for the new one.
    planOut = nullptr;
    scheduling->CreateHoldingTask(request);
    return 5;
}
