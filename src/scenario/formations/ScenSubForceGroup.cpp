/*
 * Splits a force into its direct subordinates and rates each one against the objectives it could
 * serve. CollectSubForces copies each subordinate's sub-tree and counts its strength;
 * EvaluateObjectives then appends one record per objective, filling in distance and ratios before
 * ScoreObjective multiplies them into a score. As sub-forces are handed out, RecordSubForceJoin
 * marks which head a group and which follow, and RescoreObjectives rates the objectives again for
 * the strength left over. The evaluations keep plain pointers into the caller's objective vector,
 * so that vector must not grow or move while they are in use.
 */
#include "scenario/formations/ScenSubForceGroup.h"

#include <algorithm>

#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanPredicates.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// A null unit and a unit without an establishment both give -1, so callers need no null check of
// their own.
int SubForceGroupCategoryOf(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    return estab ? estab->GetCombatClass() : -1;
}

// The whole part of a figure times a fixed-point factor.
int32_t WholeTimes(int32_t figure, CPodFloat factor) { return CPodFloatToInt(CPodFloat(figure) * factor); }

CPodFloat Lerp(CPodFloat t, CPodFloat a, CPodFloat b) { return CPodFloat::Interpolate(t, a, b, 0); }
CPodFloat LerpReversed(CPodFloat t, CPodFloat a, CPodFloat b) { return CPodFloat::Interpolate(t, a, b, 1); }

// Usable strength against what the objective requires; a requirement of 0 is
// met, with the whole strength to spare.
void SetStrengthRatio(ObjectiveEvaluation& e, CPodFloat strength, CPodFloat required)
{
    // Taken apart from the rest because the division below needs a nonzero divisor. In the
    // ordinary case strength 12 against a required 8 gives a ratio of 1.5 and a surplus of 4.
    if (required == CPodFloat()) {
        e.strengthRatio = CPodFloat(1);
        if (strength > CPodFloat())
            e.surplus = CPodFloatToInt(strength);
        return;
    }
    e.strengthRatio = strength / required;
    if (strength > required)
        e.surplus = CPodFloatToInt(strength - required);
}

} // namespace

// ------------------------------------------------------------ objective record

SubForceObjective::SubForceObjective() = default;
// The special members are defined here, where ScenTask is a complete type; the header only
// forward-declares it. A copy's wholeForce points to the same objective as the original's, since
// it is a plain pointer.
SubForceObjective::SubForceObjective(const SubForceObjective& other) = default;
SubForceObjective& SubForceObjective::operator=(const SubForceObjective& other) = default;
SubForceObjective::~SubForceObjective() = default;

ScenRealForce* SubForceObjective::GetAskingUnit() const
{
    if (task) {
        if (ScenRealForce* force = task->GetForce())
            return force;
        if (wholeForce && wholeForce->group)
            return wholeForce->group->GetRootForce();
        // With a task set, the objective's own group is not consulted, even if it has a root.
        // SumEnemyAround leaves the profile untouched when it gets null.
        return nullptr;
    }
    return group ? group->GetRootForce() : nullptr;
}

// ------------------------------------------------------------------ sub-force

PlacementEvaluation::PlacementEvaluation()
{
    for (int i = 0; i < kShareCategoryCount; ++i)
        fits[i].code = i;
}

ScenSubForceGroup::ScenSubForceGroup()
{
    // Codes equal indexes from here on. ComputeCategoryCounts writes by index while GetCount and
    // SetCount search by code, so both agree only while this holds.
    for (int i = 0; i < kShareCategoryCount; ++i)
        m_counts[i].code = i;
}

ScenSubForceGroup::~ScenSubForceGroup() = default;

// Personnel is taken as it stands; the other figures are scaled by condition and lose their
// fraction, so an armour value of 45 at condition 0.5 counts as 22. The units must already be in
// the group.
void ScenSubForceGroup::ComputeCategoryCounts()
{
    const ForceGroupValues& v = *GetValues(false);
    const CPodFloat c = v.condition;
    m_counts[0].count = v.personnel;
    m_counts[1].count = WholeTimes(v.GetAntiPersonnelValue(1, 0), c);
    m_counts[2].count = WholeTimes(v.GetAntiArmourValue(1, 0), c);
    m_counts[3].count = WholeTimes(v.bombardment, c);
    m_counts[4].count = WholeTimes(v.armourValue, c);
    m_counts[5].count = WholeTimes(v.reconValue, c);
    m_counts[6].count = WholeTimes(v.infantryValue, c);
}

int ScenSubForceGroup::GetCount(int code) const
{
    for (const CountEntry& entry : m_counts)
        if (entry.code == code)
            return entry.count;
    return 0;
}

// A code without an entry is ignored; no entry is added for it.
void ScenSubForceGroup::SetCount(int code, int count)
{
    for (CountEntry& entry : m_counts)
        if (entry.code == code) {
            entry.count = count;
            return;
        }
}

int ScenSubForceGroup::GetRootCategory() const { return SubForceGroupCategoryOf(GetRootForce()); }

bool IsSeniorHeadquarters(const ScenRealForce* root)
{
    const EstabForce* estab = root ? root->GetEstabForce() : nullptr;
    // Size numbers fall as the echelon rises, so "at most 4" means that echelon and those above
    // it.
    return estab && estab->GetCombatClass() == ScenBaseForce::kCategoryHQ && estab->GetSize() <= 4;
}

// The root unit stands in when the search finds nothing, for instance when hqOnly matches no unit
// in range. A result of 0 can mean either an empty group or a unit standing on the point.
int32_t GetGroupDistanceTo(ScenForceGroup& group, const ZRPoint<int32_t>& point, bool hqOnly)
{
    const ScenRealForce* nearest = GetClosestUnit(group, 99999, point, hqOnly);
    if (!nearest)
        nearest = group.GetRootForce();
    return nearest ? nearest->GetLocation().DistanceTo(point) : 0;
}

int32_t ScenSubForceGroup::DistanceToNearestUnit(const ZRPoint<int32_t>& point)
{
    return GetGroupDistanceTo(*this, point, IsSeniorHeadquarters(GetRootForce()));
}

// ------------------------------------------------------------------ collection

void CollectSubForces(ScenForceGroup& group, SubForceList& out)
{
    // Results are appended, so whatever the caller already had in the list stays there.
    for (const ScenForceNode* child : group.GetChildren()) {
        CPodPtr<ScenSubForceGroup> subForce(new ScenSubForceGroup());
        group.CopySubTreeTo(child->GetObject(), *subForce);
        // Has to follow the copy, since the counts are read from the values of the units just
        // copied in.
        subForce->ComputeCategoryCounts();
        out.push_back(subForce);
    }
}

// Call this after the join, with the root noted before it. If an empty group takes A, A gets code
// 1 and heads one more group. If C then joins and becomes root, C gets code 1 and one more group,
// while A drops to code 2 and one fewer. Sub-forces whose root is outside the group keep their
// codes.
void RecordSubForceJoin(SubForceList& all, const ScenRealForce* rootBefore, const ScenForceGroup& group)
{
    const ScenRealForce* rootAfter = group.GetRootForce();
    for (CPodPtr<ScenSubForceGroup>& s : all) {
        const ScenRealForce* u = s->GetRootForce();
        if (!u)
            continue;
        if (u == rootAfter) {
            s->SetAssigned(1);
            // Counted only when the root changes; otherwise each further join to the same group
            // would count its head again.
            if (rootAfter != rootBefore)
                s->SetGroupsHeaded(s->GetGroupsHeaded() + 1);
        } else if (group.Contains(u)) {
            s->SetAssigned(2);
            if (rootBefore && rootBefore == u)
                s->SetGroupsHeaded(std::max(0, s->GetGroupsHeaded() - 1));
        }
    }
}

// ------------------------------------------------------------------ objectives

void ScenSubForceGroup::AddObjectiveEvaluation(const ObjectiveEvaluation& evaluation)
{
    m_objectiveEvaluations.push_back(evaluation);
}

void ScenSubForceGroup::EvaluateObjectives(std::vector<SubForceObjective>& objectives)
{
    const ScenRealForce* root = GetRootForce();
    const int category = SubForceGroupCategoryOf(root);
    const bool isBase = category == ScenBaseForce::kCategoryBase;
    const bool hqOnly = IsSeniorHeadquarters(root);
    for (SubForceObjective& o : objectives) {
        ObjectiveEvaluation e;
        e.objective = &o;
        ZRPoint<int32_t> target = o.location;
        // A planning point set on the task takes the place of the objective's own location for
        // both reach and distance.
        if (o.task && !o.task->GetPlanningPointOne().IsNull())
            target = o.task->GetPlanningPointOne();

        CPodFloat strength;
        e.reachCode = GetReachableFirepower(target, o.requiredStrength, strength);
        // Later objectives get no record either, so GetObjectiveScore returns 0 for them.
        if (e.reachCode == 2)
            return;

        e.distance = GetGroupDistanceTo(*this, target, hqOnly);
        // A Base counts at half strength. This must come before the strength ratio and surplus are
        // worked out.
        if (isBase)
            strength = strength * CPodFloat(0.5);
        SetStrengthRatio(e, strength, o.requiredStrength);

        const ForceGroupValues& v = *GetValues(false);
        e.forceRatio = GetForceRatio(v, o.enemyProfile, CPodFloat(1), CPodFloat(1));
        // The two halvings add up: a ratio of 4 becomes 1 for a Base that can reach the objective
        // only on foot.
        if (e.reachCode == 1)
            e.forceRatio = e.forceRatio / 2;
        if (isBase)
            e.forceRatio = e.forceRatio / 2;
        const int taskType = o.task ? o.task->GetType() : kTaskBlank;
        e.neededRatio = GetTaskRatioThreshold(taskType, !(o.cellControl == 2 || o.cellControl == 3));
        // ScoreObjective reads the distance and the three ratios from the record, so it has to
        // come last.
        e.score = ScoreObjective(o, e);
        m_objectiveEvaluations.push_back(e);
    }
}

// Starts from 1 and multiplies in one factor per consideration, so a single poor factor pulls the
// whole score down. It also writes to the evaluation when it rules the objective out.
CPodFloat ScenSubForceGroup::ScoreObjective(const SubForceObjective& o, ObjectiveEvaluation& e)
{
    const ForceGroupValues& v = *GetValues(false);
    const int taskType = o.task ? o.task->GetType() : kTaskBlank;
    const int32_t areaRadius = o.task ? o.task->GetAreaRadius() : 0;
    CPodFloat score(1);

    if (taskType == kTaskAssault) {
        ScenScenario* scenario = ScenScenario::Get();
        MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        if (terrain && terrain->IsMostlyCover(o.task->GetLocation(), areaRadius)) {
            if (v.infantryValue != 0)
                score = score * CPodFloat(2);
            else if (v.armourValue != 0)
                score = score * CPodFloat(0.5);
            else
                score = score * CPodFloat(0.75);
        }
    }

    CPodFloat r = e.strengthRatio;
    // Folds the ratio so that too much strength costs as much as too little: 2 and 0.5 both become
    // 0.5.
    if (r > CPodFloat(1))
        r = CPodFloat(1) / r;
    score = score * Lerp(r, CPodFloat(0.5), CPodFloat(1));

    // The floor of 1 keeps a range of 0 from dividing by zero. Short ranges use wider end values,
    // so distance matters more there.
    const CPodFloat d = CPodFloat::Ratio(e.distance, std::max<int32_t>(1, o.range));
    if (o.range < 3000)
        score = score * LerpReversed(d, CPodFloat(0.25), CPodFloat(2));
    else
        score = score * LerpReversed(d, CPodFloat(0.5), CPodFloat(1));

    if (e.distance <= areaRadius && v.averageDeployment >= 2) {
        static const CPodFloat kDugIn[4] = {CPodFloat(1.1), CPodFloat(1.25), CPodFloat(1.5), CPodFloat(2)};
        // Deployment 2 takes the first entry, 4 gives 1.5, and 5 or more gives 2.
        score = score * kDugIn[std::min<int32_t>(v.averageDeployment, 5) - 2];
    }

    const bool hardObjective = taskType == kTaskAttack || taskType == kTaskProbe || o.cellControl == 2 ||
                               o.cellControl == 3;
    // With a needed ratio of 2, a hard objective aims at 6 and others at 4. Against 6, force
    // ratios of 3 and 12 are both folded to 0.5 below, so overkill is marked down as well.
    const CPodFloat need = e.neededRatio * CPodFloat(hardObjective ? 3 : 2);
    const CPodFloat f = e.forceRatio;
    if (f <= need)
        score = score * Lerp(f / need, CPodFloat(0.5), CPodFloat(1));
    else
        score = score * Lerp(need / f, CPodFloat(0.5), CPodFloat(1));

    // Drawn on every call whatever the branches above did, so the number of draws depends only on
    // how many objectives are scored.
    score = score * Lerp(ZRRandom::Draw(), CPodFloat(0.9), CPodFloat(1.1));

    if (o.needsLineUnits && !v.HasLineUnits())
        score = score * CPodFloat(0.1);

    // Stays at 1 when no engineers are needed. A need of 4 met by 8 gives 2, folded to 0.5, so
    // spare engineers count against the sub-force too.
    CPodFloat g(1);
    if (o.engineerNeed > CPodFloat()) {
        g = CPodFloat(v.engineerValue) / o.engineerNeed;
        if (g > CPodFloat(1))
            g = CPodFloat(1) / g;
    }
    if (o.engineerNeed <= CPodFloat(5))
        score = score * Lerp(g, CPodFloat(0.75), CPodFloat(1));
    else
        score = score * Lerp(g, CPodFloat(0.5), CPodFloat(1));

    if (o.needsArtillery && !v.allArtilleryBombard) {
        score = score * CPodFloat(0.01);
        e.excluded = true;
    }

    // The bonuses can carry the product above 1, so it is cut back here.
    Clamp(CPodFloat(), score, CPodFloat(1));
    return score;
}

CPodFloat ScenSubForceGroup::GetObjectiveScore(const SubForceObjective* objective) const
{
    for (const ObjectiveEvaluation& e : m_objectiveEvaluations)
        if (e.objective == objective)
            return e.score;
    return CPodFloat();
}

// Expects EvaluateObjectives to have run and the joins to have been made. With strength 10 and
// joined groups requiring 4 and 5, only 1 is free and the other objectives are ruled out; with
// just the 4 committed, everything is scored again for a strength of 6.
void ScenSubForceGroup::RescoreObjectives()
{
    const ForceGroupValues& v = *GetValues(false);
    const ScenRealForce* root = GetRootForce();
    CPodFloat strength = CPodFloat(v.GetAntiPersonnelValue(1, 0)) * v.condition;
    if (strength <= CPodFloat())
        strength = CPodFloat(1);

    CPodFloat committed;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t n = 0;
    for (ObjectiveEvaluation& e : m_objectiveEvaluations) {
        const SubForceObjective& o = *e.objective;
        if (o.group && o.group->HasRootForce() && o.group->Contains(root)) {
            // Capped at the strength, so what is committed never exceeds what the sub-force has.
            committed = Min(strength, committed + o.requiredStrength);
            sumX += o.location.GetX();
            sumY += o.location.GetY();
            ++n;
        }
    }
    // A sub-force that has joined no objective's group keeps its first ratings.
    if (n == 0)
        return;

    const CPodFloat free = Max(CPodFloat(), strength - committed);
    const ZRPoint<int32_t> centre(static_cast<int32_t>(sumX / n), static_cast<int32_t>(sumY / n));

    // Too little is left, or there are no subordinates to split off. Objectives already joined
    // keep their scores.
    if (free < CPodFloat(2) || GetChildCount() == 0) {
        for (ObjectiveEvaluation& e : m_objectiveEvaluations) {
            const SubForceObjective& o = *e.objective;
            if (!(o.group && o.group->Contains(root))) {
                e.excluded = true;
                e.score = CPodFloat(-99);
            }
        }
        return;
    }

    for (ObjectiveEvaluation& e : m_objectiveEvaluations) {
        const SubForceObjective& o = *e.objective;
        // The free part may be rated from the middle of the joined objectives instead, but only
        // where that shortens the distance.
        if (!centre.IsNull()) {
            const int32_t toCentre = o.location.DistanceTo(centre);
            if (toCentre < e.distance)
                e.distance = toCentre;
        }
        SetStrengthRatio(e, free, o.requiredStrength);
        e.forceRatio = GetForceRatio(v, o.enemyProfile, CPodFloat(1), CPodFloat(1));
        e.score = ScoreObjective(o, e);
    }
}
