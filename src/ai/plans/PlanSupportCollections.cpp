/*
 * Gathers units that can give fire support, and headquarters, from force groups for the planner.
 * On-call support is sought from a group's root upwards through the current missions of its
 * superiors, and on request also around the other tasks of the human player's plan. Each candidate
 * carries a factor that random errors of judgement and distance in the chain of command reduce.
 * Results are appended to the caller's lists, which are neither cleared nor searched for repeats.
 */
#include <algorithm>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Ends the climb even if the chain of superiors were to loop.
constexpr int kMaxSuperiors = 99;
constexpr int kPlanSupportCollectionsTypeArtillery = 2;

// How far the commander's judgement may lead him astray: 0.2 x j or
// 0.2 x (1 - j), by one draw.
CPodFloat JudgementError(const ScenRealForce& unit)
{
    // Drawn before the commander is looked up, so each call uses one draw even without one. A
    // judgement of 0.8 gives an error of 0.16 or 0.04; no commander counts as 0 and gives 0 or
    // 0.2.
    const CPodFloat draw = ZRRandom::Draw();
    const ScenCommander* commander = unit.GetCommander();
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat();
    return CPodFloat::Interpolate(judgement, CPodFloat(), CPodFloat(0.2), draw < CPodFloat(0.5) ? 1 : 0);
}

// The direct subordinates of the group's root that are ready, each lowered by
// the judgement of its commander and the chain distance to it.
void AddSubordinateCandidates(const ScenForceGroup& group, int distance,
                              std::vector<OnCallSupportCandidate>& candidates)
{
    for (const ScenForceNode* child : group.GetOnCallSupportChildren()) {
        ScenRealForce* unit = child->GetObject();
        if (!unit || !unit->IsReadyForOnCallSupport())
            continue;
        OnCallSupportCandidate candidate;
        candidate.unit = unit;
        // At distance 0 the candidate keeps its default factor and no random number is drawn.
        // Remoteness grows by 0.08 a step up to 0.4 at five steps: at distance 2 with an error of
        // 0.04 the factor is 0.8.
        if (distance != 0) {
            const CPodFloat judgement = JudgementError(*unit);
            const CPodFloat remoteness = distance > 0 ? CPodFloat(0.4) * std::min(distance, 5) / 5 : CPodFloat();
            candidate.factor = CPodFloat(1) - judgement - remoteness;
        }
        candidates.push_back(candidate);
    }
}

// The root, its subordinates and those of its superiors' current missions;
// answers the last superior reached.
ScenRealForce* CollectAroundRoot(const ScenForceGroup& group, std::vector<OnCallSupportCandidate>& candidates)
{
    ScenRealForce* root = group.GetRootForce();
    if (!root)
        return nullptr;
    // The root bears its commander's error but no remoteness.
    if (root->IsReadyForOnCallSupport()) {
        OnCallSupportCandidate candidate;
        candidate.unit = root;
        candidate.factor = CPodFloat(1) - JudgementError(*root);
        candidates.push_back(candidate);
    }
    AddSubordinateCandidates(group, 0, candidates);
    ScenRealForce* superior = root;
    ScenRealForce* last = nullptr;
    for (int steps = 1; steps <= kMaxSuperiors; ++steps) {
        superior = superior->GetSuperForce();
        if (!superior)
            break;
        // Noted before the task is examined, so the superior at which the walk stops for want of a
        // mission plan is still the one returned. It stays null when the root has no superior.
        last = superior;
        const ScenTask* task = superior->GetCurrentTask();
        // A task outside any mission plan ends the walk as no task does.
        const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
        if (!plan)
            break;
        if (const ScenForceGroup* core = plan->GetCoreForceGroup())
            AddSubordinateCandidates(*core, steps, candidates);
    }
    return last;
}

} // namespace

void CollectOnCallSupport(ScenForceGroup& group, std::vector<OnCallSupportCandidate>& candidates,
                          bool includePlayerTasks)
{
    ScenRealForce* root = group.GetRootForce();
    const ScenRealForce* last = CollectAroundRoot(group, candidates);
    if (!includePlayerTasks || !root || !root->IsUnderDirectHumanControl())
        return;
    const ScenHumanPlayer* player = root->GetHumanPlayer();
    const ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    if (!plan)
        return;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetTasks()) {
        const ScenTask* task = entry.Get();
        // The root's and last superior's own tasks are left out. When there was no superior, last
        // is null and tasks without a force are skipped as well.
        if (!task || task->GetForce() == root || task->GetForce() == last || task->GetArtyDirectSupportOnly())
            continue;
        if (const ScenForceGroup* taskGroup = task->GetForceGroup())
            CollectAroundRoot(*taskGroup, candidates);
    }
}

// Takes whole subtrees, not single units: a child that can bombard brings everything below it
// along.
void CollectBombardSubTrees(ScenForceGroup& group, ScenForceGroup& output)
{
    for (const ScenForceNode* child : group.GetChildren()) {
        ScenRealForce* unit = child->GetObject();
        if (!unit || !unit->IsOnMap())
            continue;
        ScenForceGroup subTree;
        group.CopySubTreeTo(unit, subTree);
        const EstabForce* estab = unit->GetEstabForce();
        const bool artillery = estab && estab->GetType() == kPlanSupportCollectionsTypeArtillery;
        // An artillery unit that cannot bombard itself still counts when the values of its subtree
        // say that the group can.
        if (unit->CanBombard() || (artillery && subTree.GetValues()->canBombard))
            output.AddGroup(subTree);
    }
}

// Looks at direct children only. A unit must have establishment data, be on the map and be of the
// headquarters class without being artillery.
void CollectNonArtilleryHQs(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units)
{
    for (const ScenForceNode* child : group.GetChildren()) {
        ScenRealForce* unit = child->GetObject();
        const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
        if (!estab || !unit->IsOnMap() || estab->GetCombatClass() != ScenBaseForce::kCategoryHQ ||
            estab->GetType() == kPlanSupportCollectionsTypeArtillery)
            continue;
        const int rout = unit->GetRoutStatus();
        // Units with rout status 3 or 5 are left out; the other states are accepted.
        if (rout != 3 && rout != 5)
            units.emplace_back(unit);
    }
}
