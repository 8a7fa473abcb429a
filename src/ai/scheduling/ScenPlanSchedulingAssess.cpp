// Whether a unit goes on with a mission it chose for itself, whether a top
// force that can plan nothing gives up, and which abandoned missions can still
// serve as a fallback.
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "ai/intel/FPRouteOutput.h"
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

// The deployment factor of a group dug in near its objective.
CPodFloat DeploymentFactor(int deployment)
{
    // Deployments 3 to 5 scale the threat down step by step. Any other value, including the 0
    // passed when the group has no values, gives one half.
    switch (deployment) {
    case 3: return CPodFloat(0.33);
    case 4: return CPodFloat(0.25);
    case 5: return CPodFloat(0.2);
    default: return CPodFloat(0.5);
    }
}

// The mean terrain factor around the objective over the Vee's extent for
// the group's men; 1 without a terrain table.
CPodFloat ObjectiveTerrainFactor(const ZRPoint<int32_t>& objective, int32_t personnel)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CPodFloat(1);
    const EstabFormationEffects* vee = scenario->GetFormationEffects(kFormationVee);
    // The sum is taken in 64 bits so two large extents cannot overflow. Half of it becomes the
    // radius: frontage 400 and depth 200 give 300. Without a Vee entry the radius is 0.
    const int64_t extent = vee ? int64_t(vee->GetFrontage(personnel, true)) + vee->GetDepth(personnel, true) : 0;
    return terrain->GetMeanTerrainFactorInRadius(0, objective, 2, 9, int(extent / 2));
}

} // namespace

// True means the unit goes on with the mission. The early returns answer true without writing
// ratioOut, so a caller that reads it must set it beforehand. The body lends the mission task
// altered forces and a route, measures it, then puts everything back.
bool ScenPlanScheduling::AssessMission(ScenMissionPlan* plan, ScenRealForce* subject, CPodFloat* ratioOut,
                                       ScenForceGroup* newForces, bool checkAll)
{
    if (!plan || !subject || subject->IsInPlayerPlan())
        return true;
    ScenTask* objective = plan->GetObjectiveTask();
    if (!objective)
        return true;
    const int objectiveType = objective->GetType();
    const ZRPoint<int32_t> location = objective->GetLocation();
    const ScenTask* boss = plan->GetBossTask();
    const ScenMissionPlan* bossPlan = boss ? boss->GetMissionPlan() : nullptr;
    const ScenTask* superior = bossPlan ? bossPlan->GetMissionTask() : nullptr;
    // Under a superior mission the test is for a task the subject holds itself and, unless
    // checkAll is set, was not given by another assigner. A superior attack or probe, or one with
    // the same type and place, keeps the mission without a test.
    if (superior) {
        if (!checkAll && objective->GetAssigner() && objective->GetAssigner() != subject)
            return true;
        if (objective->GetForce() != subject || superior->GetType() == kTaskAttack ||
            superior->GetType() == kTaskProbe ||
            (superior->GetType() == objectiveType && superior->GetLocation() == location))
            return true;
    }
    ScenSide* side = subject->GetSide();
    const int control = side ? side->GetCellControl(location) : 0;
    if (objectiveType == kTaskExit && control != 2 && control != 3)
        return true;

    // A plan without a mission task gets a work task to measure. It must be taken out again below,
    // so no return may be added between here and the clean-up.
    ScenTask* working = plan->GetMissionTask();
    const bool temporary = working == nullptr;
    if (temporary) {
        working = MakeWorkTask(plan, 2, true);
        if (!working)
            return true;
        plan->SetMissionTask(working);
    }
    ScenForceGroup* group = working->GetForceGroup();
    // The new forces are taken out of the live group, not a copy, so that the ratio is that of the
    // rest. They are added back before the return.
    const bool leaveOut = newForces && newForces->HasRootForce() && group;
    if (leaveOut)
        group->RemoveGroup(*newForces);

    // Under a superior delay the ratio needed is that of a delay, except for a withdrawal.
    int typeForRatio = objectiveType;
    if (superior && superior->GetType() == kTaskDelay && objectiveType != kTaskWithdraw)
        typeForRatio = kTaskDelay;

    bool routeSet = false;
    if (!temporary && objective->HasRoute()) {
        working->SetRouteType(objective->GetRouteType());
        const FPRouteOutput& output = objective->GetRouteOutput(true);
        if (output.GetPointCount() > 0) {
            working->SetRoute(output);
            routeSet = true;
        }
    }

    // Asked for after the forces and the route have been changed, so that it is drawn from the
    // altered task.
    ScenTaskAnalysis& analysis = working->GetAnalysis(true);
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    const GridLoc cell(location);
    const int enemy = intel ? intel->GetEnemyStrengthAt(cell) : 0;
    const int friendly = intel ? intel->GetFriendlyStrengthAt(cell) : 0;

    const ForceGroupValues* values = group ? group->GetValues(true) : nullptr;
    const int32_t personnel = values ? values->personnel : 0;
    CPodFloat threat;
    // Armour class 1 spreads the AArm cover over its vehicles; other groups spread the APer cover
    // over their men.
    if (values && values->GetArmourClass() == 1)
        threat = CPodFloat(intel ? int(intel->GetEnemyAArmCoverAt(cell)) : 0) / CPodFloat(values->afvCount);
    else
        threat = CPodFloat(intel ? int(intel->GetEnemyAPerCoverAt(cell)) : 0) / CPodFloat(personnel);
    CPodFloat q(1);
    // Deployment counts within 500 of the objective; farther away q stays 1. At deployment 5 a
    // near group feels a fifth of the threat.
    if (!subject->GetLocation().IsFartherThan(location, 500))
        q = DeploymentFactor(values ? values->averageDeployment : 0);
    threat = threat * (q * ObjectiveTerrainFactor(location, personnel));

    CPodFloat quality = analysis.GetPerformanceRating();
    Clamp(CPodFloat(), quality, CPodFloat(1));
    // The tolerated threat grows with quality, from 0.05 at rating 0 to 0.15 at rating 1. The
    // clamp above keeps it in that range.
    const CPodFloat threshold = CPodFloat(0.1) * CPodFloat::Interpolate(quality, CPodFloat(0.5), CPodFloat(1.5), 0);
    bool favourable = true;
    if (friendly == 0 && enemy != 0)
        favourable = false;
    if (threat > threshold)
        favourable = false;

    bool keep = true;
    const CPodFloat required = GetTaskRatioThreshold(typeForRatio, favourable);
    // Both ratios hang on the same flag, so a change to one choice needs the matching change to
    // the other.
    const CPodFloat achieved = favourable ? analysis.GetForceRatio() : analysis.GetSecondRatio();
    CPodFloat fraction(1);
    // A shortfall makes giving up a matter of chance. With 2 required and 1 achieved the fraction
    // is 0.5, and a draw up to 0.5 drops the mission. At a quarter or less it is dropped without a
    // draw. Repeated calls can therefore differ.
    if (achieved < required) {
        fraction = achieved / required;
        if (fraction <= CPodFloat(0.25))
            keep = false;
        else if (ZRRandom::Draw() <= CPodFloat(1) - fraction)
            keep = false;
    }

    if (routeSet)
        working->ClearRoute();
    if (leaveOut)
        group->AddGroup(*newForces);
    if (temporary) {
        // The plan lets go of the work task before it is deleted, so it keeps no pointer to it.
        // The objective's planning point is cleared along with it.
        plan->SetMissionTask(nullptr);
        working->Delete();
        objective->SetPlanningPointOne(ZRPoint<int32_t>::Null());
    }
    // The fraction stays 1 when the requirement is met; a surplus is not reported.
    if (ratioOut)
        *ratioOut = fraction;
    return keep;
}

// Applies to the side's on-map root force, while no surrender is under way and no human directly
// controls it.
bool ScenPlanScheduling::ShouldSurrender() const
{
    ScenSide* side = m_owner->GetSide();
    if (!side || side->GetSurrenderState() != ScenSide::kNoSurrender || m_owner->IsUnderDirectHumanControl())
        return false;
    if (side->GetOnMapRootForce() != m_owner || side->GetVictoryResult() != 4)
        return false;
    const ScenSide* enemy = side->GetOpposingSide();
    if (!enemy)
        return false;
    // Two tests must both hold: fewer men left, reinforcements included, than the opposing side's
    // kill count, and less than a fifth of its strength. 900 against 5000 gives 0.18 and passes;
    // 1000 gives 0.2 and does not.
    const int32_t own = side->GetPersonnelWithScheduledReinforcements();
    if (own >= enemy->GetEnemyMenKilled())
        return false;
    return CPodFloat(own) / CPodFloat(enemy->GetPersonnelWithScheduledReinforcements()) < CPodFloat(0.2);
}

void ScenPlanScheduling::CollectRevivablePlans(std::vector<CPodPtr<ScenMissionPlan>>& plans) const
{
    plans.clear();
    const ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    const ZRDateTime now = ScenarioNow();
    const ZRDateTime soon = now + ZRDuration(1);
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
        ScenMissionPlan* plan = entry.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        // The start may lie up to one duration unit ahead, but an objective ending exactly now is
        // already too late.
        if (objective && plan->GetStatus() == ScenMissionPlan::kAbandoned && objective->GetStartTime() <= soon &&
            objective->GetEndTime() > now)
            plans.push_back(CPodPtr<ScenMissionPlan>(plan));
    }
}
