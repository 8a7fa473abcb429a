// The formation of a move: Road Column, unless the danger along the route and
// the commander's caution make a battalion or less deploy by chance.
#include <algorithm>

#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Route points examined beyond those the formation's depth covers.
constexpr int kRoutePointsExamined = 20;
constexpr int kPlanMoveFormationEchelonBrigade = 4;

// The danger of the side's control of a cell, by control code.
CPodFloat ControlWeight(int control)
{
    switch (control) {
    case 1: return CPodFloat(0.05);
    case 2: return CPodFloat(2.0);
    case 3: return CPodFloat(0.2);
    case 4: return CPodFloat(1.0);
    // Other codes weigh nothing, yet their cells still count in the mean and so lower it.
    default: return CPodFloat();
    }
}

// The mean danger over the first stretch of the task's route, or at the unit.
CPodFloat RouteDanger(const ScenTask& task, const ScenRealForce& unit)
{
    const ScenSide* side = unit.GetSide();
    if (!side)
        return CPodFloat();
    if (task.HasRoute()) {
        const auto& points = task.GetRoutePoints();
        if (!points.empty()) {
            const ScenScenario* scenario = ScenScenario::Get();
            const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
            // The step is at least 1 because the formation's depth is divided by it.
            const int32_t step = terrain ? std::max<int32_t>(1, terrain->GetMeanStepLength()) : 1;
            const ScenForceFormation* formation = task.GetFormation();
            const int depth = formation ? formation->GetDepth() : 0;
            // A deeper formation looks further along the route. Depth 600 at step 100 adds 6
            // points to the 20, giving 26, or the whole route if it is shorter. The route isn't
            // empty here, so the mean has something to divide by.
            const int n = std::min(int(points.size()), kRoutePointsExamined + depth / step);
            CPodFloat sum;
            for (int i = 0; i < n; ++i)
                sum += ControlWeight(side->GetCellControl(points[size_t(i)]));
            return sum / CPodFloat(n);
        }
    }
    // Without a usable route, only the control of the unit's own cell counts.
    return ControlWeight(side->GetCellControl(unit.GetLocation()));
}

} // namespace

int PlanMove::ChooseFormation(ScenTask* task, ScenTaskAnalysis* analysis, int referenceFormation, bool exclude,
                              const CPodFloat (&overrides)[5], bool directionGiven, CPodFloat direction)
{
    ScenRealForce* unit = task ? task->GetForce() : nullptr;
    if (!unit)
        return kFormationRoadColumn;
    const ForceGroupValues* values = task->GetForceGroupValues();
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenWeatherRegion* region = unit->GetWeatherRegion();
    // Motorised groups at night stay in column whatever the danger. This and the other early
    // returns leave before the random draw, so they use up no random number.
    if (values && values->motorisedCount > 0 && region && scenario && region->IsNight(scenario->GetCurrentTime()))
        return kFormationRoadColumn;
    // Missing values count as no personnel. Groups whose echelon number is 4 or lower stay in
    // column.
    if (GetEchelonForPersonnel(values ? values->personnel : 0) <= kPlanMoveFormationEchelonBrigade)
        return kFormationRoadColumn;

    // From here danger is a running score: each condition scales it, a threshold is taken off, and
    // the rest is the chance of leaving the column.
    CPodFloat danger = RouteDanger(*task, *unit);
    // The cautious commander sees more danger.
    CPodFloat aggression(0.5);
    // A unit without a commander is treated as having middling aggression, 0.5.
    if (const ScenCommander* commander = unit->GetCommander())
        aggression = commander->GetAggression();
    danger = danger * CPodFloat::Interpolate(aggression, CPodFloat(0.5), CPodFloat(2.0), 1);

    ScenTaskAnalysis& seen = analysis ? *analysis : task->GetAnalysis();
    if (seen.GetForceRatio() > CPodFloat(3.0)) {
        // Superiority grows from 0 at a force ratio of 3 to 1 at 13 and stays there; a ratio of 8
        // gives 0.5.
        const CPodFloat superiority = Min(CPodFloat(1.0), (seen.GetForceRatio() - CPodFloat(3.0)) / CPodFloat(10.0));
        danger = danger * CPodFloat::Interpolate(superiority, CPodFloat(0.5), CPodFloat(1.0), 1);
    }
    if (task->IsHHourSet())
        danger = danger * CPodFloat(0.5);
    const CPodFloat threat = seen.GetDistressScore();
    // Trouble at least doubles the danger and then lifts it to 0.5 or more. Danger 0.2 with threat
    // 0.5 becomes 0.2 * 2 * 1.5 = 0.6. The floor has to come before the subtraction below, so that
    // a troubled group keeps a chance of at least 0.17.
    if (seen.IsGroupFaltering() || seen.IsUnitFaltering() || threat > CPodFloat() ||
        (seen.GetForceRatio() < CPodFloat(2.0) && !seen.GetRecentFlag())) {
        danger = danger * CPodFloat(2) * (CPodFloat(1) + threat);
        danger = Max(danger, CPodFloat(0.5));
    }
    // Danger of 0.33 or less leaves a chance of zero, so a quiet route normally keeps the column.
    danger = Max(CPodFloat(), danger - CPodFloat(0.33));

    // The base class picks the formation once the draw falls within the danger. A road column as
    // reference always sets the exclude argument, even if the caller did not.
    if (ZRRandom::Draw() <= danger)
        return PlanDoctrine::ChooseFormation(task, &seen, referenceFormation,
                                             exclude || referenceFormation == kFormationRoadColumn, overrides,
                                             directionGiven, direction);
    return kFormationRoadColumn;
}

void PlanMove::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    weights[0] = CPodFloat(0.25);
    weights[1] = CPodFloat(1.0);
    weights[2] = CPodFloat(0.67);
    weights[3] = CPodFloat(20.0);
    weights[4] = CPodFloat();
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* column = scenario ? scenario->GetFormationEffects(kFormationRoadColumn) : nullptr;
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    // The last weight is the depth the group would have in road column. It stays zero without a
    // task or column effects.
    if (column && task)
        weights[4] = CPodFloat(column->GetDepth(values ? values->personnel : 0, task->IsAutoExtent()));
}

void PlanMove::SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused)
{
    // The base class must run first, because the ratio below reads the base value from the weights
    // and two of the pairs are then overwritten.
    PlanDoctrine::SetValueWeights(weights, scale, unused);
    // The scale must not be zero. A ratio of 0.6 gives pair 4 a weight of 0.9 and pair 5 a weight
    // of 1.0, capped from 1.2.
    const CPodFloat r = weights.baseValue / scale;
    weights.pairs[4].weight = Min(CPodFloat(1.0), r * CPodFloat(1.5));
    weights.pairs[5].weight = Min(CPodFloat(1.0), r * CPodFloat(2.0));
}
