/*
 * Picks a formation for a task's unit from those its type allows, favouring the ones that fire
 * best toward a given facing. Candidates are sorted by firing percentage and offered in turn, each
 * accepted by a random draw, so a commander of better judgement settles more often on the best.
 * The code 12 means no formation: it is struck from the candidates and returned when none remain.
 */
#include <algorithm>
#include <vector>

#include "ai/plans/PlanDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kNoFormation = 12;

CPodFloat FiringPercentage(int formation, int facing)
{
    ScenScenario* scenario = ScenScenario::Get();
    EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr;
    // Missing effects count as 0 and so sort behind any formation with a positive percentage.
    return effects ? effects->GetFiringPercentage(facing) : CPodFloat();
}

} // namespace

bool CompareFormationsByFiring::operator()(int a, int b) const
{
    return FiringPercentage(a, facing) > FiringPercentage(b, facing);
}

int PlanDoctrine::ChooseFiringFormation(ScenTask* task, int facing, bool table)
{
    ScenRealForce* unit = task ? task->GetForce() : nullptr;
    CPodFloat judgement;
    if (const ScenCommander* commander = unit ? unit->GetCommander() : nullptr)
        judgement = commander->GetJudgement();
    Clamp(CPodFloat(), judgement, CPodFloat(1));
    // The result is dropped, but the draw still advances the random sequence that later draws
    // depend on.
    ZRRandom::Draw();
    // Ranges from 0.49 at judgement 0 to 0.91 at judgement 1.
    const CPodFloat accept = CPodFloat(0.7) * (CPodFloat(0.7) + CPodFloat(0.6) * judgement);
    std::vector<int> candidates;
    if (EstabForce* type = unit ? unit->GetEstabForce() : nullptr) {
        if (table)
            type->GetPlannableFormations(task->GetType(), candidates);
        else
            type->GetAllowedFormations(task->GetType(), candidates);
    }
    const auto none = std::find(candidates.begin(), candidates.end(), kNoFormation);
    if (none != candidates.end())
        candidates.erase(none);
    if (candidates.empty())
        return kNoFormation;
    if (candidates.size() == 1)
        return candidates.front();
    StableMergeSort(candidates, CompareFormationsByFiring{std::clamp(facing, 0, 3)});
    for (int formation : candidates)
        if (ZRRandom::Draw() <= accept)
            return formation;
    // When every draw fails, the best formation is taken after all.
    return candidates.front();
}
