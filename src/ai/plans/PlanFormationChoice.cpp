// The formation a task's unit takes: the allowed formations scored against
// the doctrine's targets, and the best taken with a chance that grows with
// the commander's judgement.
#include <algorithm>
#include <vector>

#include "ai/plans/PlanDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Each allowed formation is scored by how far its fire, movement, security, frontage and depth lie
// from five targets, and the lowest score is the best. ChooseFormation first settles the cases
// that need no scoring, then builds the targets from the doctrine's weights, the overrides or the
// situation, and the task's own extent. ScoreFormation measures one candidate at a time against
// them, and random draws then walk the sorted list. The targets must be final before the first
// candidate is scored, because the totals are compared with one another.
bool MovesAlongItsCourse(int taskType)
{
    return taskType == kTaskMove || taskType == kTaskAssault || taskType == kTaskWithdraw;
}

// |target - value| / target; a target of 0 counts no deviation.
CPodFloat Deviation(CPodFloat target, CPodFloat value)
{
    return target == CPodFloat() ? CPodFloat() : Abs(target - value) / target;
}

struct CompareCandidatesByScore {
    bool operator()(const FormationCandidate& a, const FormationCandidate& b) const { return a.total < b.total; }
};

} // namespace

// Fills the candidate's five deviations and their mean, total. The order of w is firing, movement,
// security, frontage, depth, and the deviations use the same indices. Without a task the men count
// as 0, the extent as open and the facing as 0.
void PlanDoctrine::ScoreFormation(ScenTask* task, FormationCandidate& candidate, CPodFloat direction,
                                  const CPodFloat (&w)[5])
{
    // The direction matters only for tasks that move along their course; for others the effects
    // are read at facing 0, whatever direction was passed.
    int facing = 0;
    if (task && MovesAlongItsCourse(task->GetType()))
        facing = ZRPoint<CPodFloat>(ZRPolarCoord<CPodFloat>(direction, CPodFloat(1))).GetDirectionCode();
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(candidate.formation) : nullptr;
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    const int men = values ? values->personnel : 0;
    const bool open = task ? task->IsAutoExtent() : true;

    CPodFloat firing, movement, frontage, depth;
    CPodFloat security(1);
    // A formation without effects keeps zeros and a security of 1, so it is still scored and can
    // still be chosen.
    if (effects) {
        firing = effects->GetFiringPercentage(facing);
        movement = effects->ComputeMovingCohesionFactor();
        switch (effects->GetSecurity(facing)) {
        case 1: security = CPodFloat(0.67); break;
        case 2: security = CPodFloat(0.33); break;
        default: security = CPodFloat(1); break;
        }
        frontage = candidate.formation == kFormationRoadColumn ? CPodFloat(20) : effects->ComputeFrontagePerMan(men, open);
        depth = effects->ComputeDepthPerMan(men, open);
    }
    // Firing does not go through Deviation, so a target of 0 still counts here. The floor of 0.1
    // keeps the division defined: target 0 and firing 0.5 give a deviation of 5.
    candidate.deviations[0] = Abs(w[0] - firing) / std::max(w[0], CPodFloat(0.1));
    candidate.deviations[1] = Deviation(w[1], movement);
    candidate.deviations[2] = Deviation(w[2], security);
    candidate.deviations[3] = Deviation(w[3], frontage);
    candidate.deviations[4] = Deviation(w[4], depth);
    CPodFloat sum;
    for (CPodFloat s : candidate.deviations)
        sum += s;
    // With no movement target the second deviation is 0 and leaves the mean as well: a sum of 0.8
    // gives 0.2 over four, where five would give 0.16. Other targets of 0 stay in the count.
    candidate.total = sum / (w[1] == CPodFloat() ? 4 : 5);
}

int PlanDoctrine::ChooseFormation(ScenTask* task, ScenTaskAnalysis* analysis, int referenceFormation, bool exclude,
                                  const CPodFloat (&overrides)[5], bool directionGiven, CPodFloat direction)
{
    if (!task)
        return kFormationUnspecified;
    const int type = task->GetType();
    ScenRealForce* unit = task->GetForce();
    const ForceGroupValues* values = task->GetForceGroupValues();
    ScenScenario* scenario = ScenScenario::Get();

    // This answer comes before the allowed list is read, so successive lines are returned even if
    // the unit type does not list them for an assault.
    if (type == kTaskAssault && values && values->targetClassCount[kTargetHard] > 0) {
        const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        if (terrain && terrain->IsMostlyCover(task->GetLocation(), 300))
            return kFormationSuccessiveLines;
    }

    std::vector<int> formations;
    if (const EstabForce* unitType = unit ? unit->GetEstabForce() : nullptr)
        unitType->GetPlannableFormations(type, formations);
    // The reference formation is dropped only when exclude is set; otherwise it stays and is
    // favoured after scoring.
    formations.erase(std::remove_if(formations.begin(), formations.end(),
                                    [&](int f) {
                                        return f == kFormationNone || f == kFormationInSitu ||
                                               (exclude && f == referenceFormation);
                                    }),
                     formations.end());

    const ScenWeatherRegion* region = unit ? unit->GetWeatherRegion() : nullptr;
    const bool night = region && scenario && region->IsNight(scenario->GetCurrentTime());

    if (formations.empty())
        return type == kTaskMove ? kFormationRoadColumn : task->GetFormationType();
    // The early returns up to here use no random draw, so they leave the generator's sequence as
    // it was.
    if (formations.size() == 1)
        return formations.front();

    if (!directionGiven)
        direction = MovesAlongItsCourse(type) ? task->ChooseFacing(nullptr).facing : CPodFloat();

    CPodFloat w[5];
    GetFormationWeights(task, w);
    // The H-hour raises the movement target by half, 0.6 to 0.9, unless the caller gave a movement
    // factor of its own.
    if (task->IsHHourSet() && overrides[1] == CPodFloat())
        w[1] *= CPodFloat(1.5);
    const bool overridden = std::any_of(std::begin(overrides), std::end(overrides),
                                        [](CPodFloat o) { return o > CPodFloat(); });
    // One override above 0 switches off the threat and night adjustments for all five targets. An
    // override is a factor and not a new target: 2 on a target of 0.4 gives 0.8, and 0 leaves its
    // target alone.
    if (overridden) {
        for (int i = 0; i < 5; ++i)
            if (overrides[i] > CPodFloat())
                w[i] *= overrides[i];
    } else if (type != kTaskAssault) {
        // Threat is tested before night, so a threatened night move gets the threat factors and
        // not the night ones, which pull the other way.
        const ScenTaskAnalysis& seen = analysis ? *analysis : task->GetAnalysis();
        const bool threat = seen.IsGroupFaltering() || seen.IsUnitFaltering() ||
                            seen.GetDistressScore() > CPodFloat() ||
                            (seen.GetForceRatio() < CPodFloat(2) && !seen.GetRecentFlag());
        if (threat) {
            w[0] *= CPodFloat(2);
            w[1] *= CPodFloat(0.5);
            w[2] *= CPodFloat(1.5);
        } else if (night && type == kTaskMove) {
            w[0] *= CPodFloat(0.5);
            w[1] *= CPodFloat(2);
            w[2] *= CPodFloat(0.5);
        }
    }
    // The task's own extent per man replaces the doctrine's, given men.
    const int men = values ? values->personnel : 0;
    // This comes after the factors, so the task's extent also displaces an overridden frontage or
    // depth. A frontage of 300 for 150 men makes the target 2 per man; the test for men guards the
    // division.
    if (men > 0) {
        if (task->GetFrontage() != 0)
            w[3] = CPodFloat(task->GetFrontage()) / men;
        if (task->GetDepth() != 0)
            w[4] = CPodFloat(task->GetDepth()) / men;
    }

    std::vector<FormationCandidate> candidates;
    for (int formation : formations) {
        FormationCandidate candidate;
        candidate.formation = formation;
        ScoreFormation(task, candidate, direction, w);
        // Halving favours the reference formation, as a lower total is better: its 0.5 becomes
        // 0.25 and beats a rival's 0.3.
        if (referenceFormation < kFormationUnspecified && referenceFormation == formation)
            candidate.total = candidate.total / 2;
        candidates.push_back(candidate);
    }
    // The sort is stable, so equal totals keep the order in which the unit type listed the
    // formations.
    StableMergeSort(candidates, CompareCandidatesByScore{});

    // The result is unused, but the call advances the shared generator; without it the draws below
    // and later ones would take other values.
    ZRRandom::Draw();
    CPodFloat judgement;
    if (const ScenCommander* commander = unit ? unit->GetCommander() : nullptr)
        judgement = commander->GetJudgement();
    Clamp(CPodFloat(), judgement, CPodFloat(1));
    // Judgement 0, also used when there is no commander, gives 0.51, judgement 0.5 gives 0.765 and
    // judgement 1 gives 1.02. Each candidate then gets its own draw, best first.
    const CPodFloat accept = CPodFloat(0.85) * (CPodFloat(0.6) + CPodFloat(0.6) * judgement);
    for (const FormationCandidate& candidate : candidates)
        if (ZRRandom::Draw() <= accept)
            return candidate.formation;
    // When every draw refuses, the best candidate is taken after all. The list cannot be empty
    // here, as at least two formations got past the early returns.
    return candidates.front().formation;
}
