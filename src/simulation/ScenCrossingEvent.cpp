/*
 * Runs the work at a crossing point minute by minute. Each pass first tries to blow the crossing;
 * unless that succeeds, charges are set and cleared and bridging work goes on, and the next minute
 * is booked while a plan still denies, secures or bridges. Charge level, work done and the lists
 * of plans live in the crossing, so the minute event itself holds just a reference to it. Two
 * further events tell the crossing that it was blown or upgraded, passing on the kind it had
 * before.
 */
#include "simulation/ScenCrossingEvent.h"

#include <algorithm>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_CLASS(ScenCrossingEvent, ScenEvent)
POD_IMPLEMENT_CLASS(ScenRespondToBlownCrossingEvent, ScenEvent)
POD_IMPLEMENT_CLASS(ScenRespondToUpgradedCrossingEvent, ScenEvent)

namespace {

constexpr int32_t kSiteRange = 500;

using CrossingPlanList = std::vector<ScenMissionPlan*>;

// Callers walk this copy, so calls into plans and the crossing can't disturb the loop by changing
// the live list. References that yield no plan come through as null, and IsEligible turns them
// away.
CrossingPlanList Copy(const ScenCrossingPoint::PlanList& list)
{
    CrossingPlanList plans;
    for (const CPodIDPtr<ScenMissionPlan>& entry : list)
        plans.push_back(entry.Get());
    return plans;
}

// Current, and led by its own plan subject: the unit whose operation plan
// holds it.
bool IsEligible(const ScenMissionPlan* plan)
{
    if (!plan || plan->GetStatus() != 1)
        return false;
    const ScenOpPlan* opPlan = plan->GetOpPlan();
    return opPlan && opPlan->GetForce() == plan->GetPlanSubject();
}

// A plan without a force group, or a group without values, counts as having no engineers.
int32_t EngineerValueOf(ScenMissionPlan& plan)
{
    ScenForceGroup* group = plan.GetTotalForceGroup();
    ForceGroupValues* values = group ? group->GetValues() : nullptr;
    return values ? values->engineerValue : 0;
}

bool IsRouted(int rout) { return rout == 3 || rout == 5; }

} // namespace

// ------------------------------------------------------------------ the minute

ScenCrossingEvent::ScenCrossingEvent() = default;

ScenCrossingEvent::~ScenCrossingEvent() = default;

void ScenCrossingEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(crossingPoint);
}

void ScenCrossingEvent::Cancel()
{
    CPtr<ScenCrossingEvent> self(this);
    // The crossing's link is dropped only if it still points here, so cancelling an old event
    // can't unhook a newer one.
    if (ScenCrossingPoint* crossing = crossingPoint.Get())
        if (crossing->GetCrossingEvent() == this)
            crossing->SetCrossingEvent(nullptr);
    ScenEvent::Cancel();
}

ScenCrossingPoint* ScenCrossingEvent::GetCrossingPoint() const { return crossingPoint.Get(); }

void ScenCrossingEvent::SetCrossingPoint(ScenCrossingPoint* crossing)
{
    crossingPoint = crossing;
    SetChanged();
}

// Scales a minute's priming, clearing and building by visibility, with 0.33 and 1 as the end
// values. Without a scenario, visibility counts as 1.
CPodFloat ScenCrossingEvent::GetVisibilityWeight()
{
    ScenScenario* scenario = ScenScenario::Get();
    const CPodFloat visibility = scenario ? scenario->GetVisibilityFactor() : CPodFloat(1);
    return CPodFloat::Interpolate(visibility, CPodFloat(0.33), CPodFloat(1), 0);
}

void ScenCrossingEvent::Process()
{
    ScenCrossingPoint* crossing = crossingPoint.Get();
    ScenScenario* scenario = ScenScenario::Get();
    if (!crossing || !scenario)
        return;
    // The plan lists are read again after the work, so the crossing is held for the whole pass.
    CPtr<ScenCrossingPoint> keep(crossing);
    // A crossing blown this minute gets no further work in it. A failed attempt also gives false,
    // so priming can start again from zero in the same pass.
    if (!CheckDemolition()) {
        UpdatePriming();
        UpdateConstruction();
    }
    // The chain of minutes ends once all three lists are empty, and nothing in this event restarts
    // it.
    if (crossing->IsDenyingListEmpty() && crossing->IsSecuringListEmpty() && crossing->IsBridgingListEmpty())
        return;
    crossing->ScheduleCrossingEvent(scenario->GetCurrentTime() + ZRDuration(1));
}

bool ScenCrossingEvent::CheckDemolition()
{
    ScenCrossingPoint* crossing = crossingPoint.Get();
    if (!crossing || crossing->IsDenyingListEmpty() || crossing->GetKind() == 0)
        return false;
    const CPodFloat primed(crossing->GetDemolitionPreparation());
    const CPodFloat capacity(crossing->GetCapacity());
    // Blowing needs charges of at least half the capacity: with a capacity of 200, a level of 99
    // is too low and 100 is enough.
    if (primed < capacity * CPodFloat(0.5))
        return false;
    // The first plan that qualifies makes the minute's only attempt, successful or not, so the
    // shuffle decides which plan that is.
    crossing->ShuffleDenyingPlans();
    const ZRPoint<int32_t> site = crossing->GetLocation();
    for (ScenMissionPlan* plan : Copy(crossing->GetDenyingPlans())) {
        if (!IsEligible(plan))
            continue;
        ScenRealForce* subject = plan->GetPlanSubject();
        ScenTask* mission = plan->GetMissionTask();
        if (!subject || !subject->IsInBridgingPosture() || !mission)
            continue;
        ScenRealForce* unit = plan->FindClosestUnitToCrossing(kSiteRange, crossing);
        if (!unit)
            continue;
        ScenSide* side = subject->GetSide();
        // The search reaches out to 500, but the contact it returns must also lie within 300 of
        // the site. With the nearest contact at 400, this plan is passed over and the next is
        // tried.
        ScenIntelEnemyForce* enemy = side ? side->FindNearestFreshContact(site, kSiteRange) : nullptr;
        if (!enemy)
            continue;
        // The mission's own contact test belongs to its analysis record; the
        // enemy at the crossing is threat enough.
        if (!enemy->GetLocation().IsWithin(site, 300))
            continue;
        return AttemptDemolition(plan, unit);
    }
    return false;
}

bool ScenCrossingEvent::AttemptDemolition(ScenMissionPlan* plan, ScenRealForce* unit)
{
    ScenCrossingPoint* crossing = crossingPoint.Get();
    if (!crossing || !plan || !unit)
        return false;
    const CPodFloat primed(crossing->GetDemolitionPreparation());
    const CPodFloat capacity(crossing->GetCapacity());
    const CPodFloat half = capacity * CPodFloat(0.5);
    // Progress runs from 0 at half capacity to 1 at full capacity: with a capacity of 200, a level
    // of 150 gives 50 / 100 = 0.5. CheckDemolition has already ruled out levels below half, which
    // would make it negative.
    const CPodFloat progress = (primed - half) / (capacity - half);
    CPodFloat chance = CPodFloat::Interpolate(progress, CPodFloat(0.01), CPodFloat(1), 0);
    const ScenTask* objective = plan->GetObjectiveTask();
    const CPodFloat priority = objective ? objective->GetPriority() : CPodFloat();
    chance = chance * CPodFloat::Interpolate(priority / CPodFloat(5), CPodFloat(0.8), CPodFloat(1), 0);
    // Condition, suppression, rout and combat class are multiplied together, so one poor value
    // pulls down the whole chance.
    const CPodFloat a = CPodFloat::Interpolate(unit->GetAverageCondition(), CPodFloat(0.75), CPodFloat(1), 0);
    const CPodFloat b = CPodFloat::Interpolate(unit->GetSuppression(), CPodFloat(0.1), CPodFloat(1), 1);
    const CPodFloat r = IsRouted(unit->GetRoutStatus()) ? CPodFloat(0.5) : CPodFloat(1);
    // Half is the starting value for a unit without an estab entry and for classes not named
    // below; classes 0 and 3 raise it to 1, and class 5 to 0.75.
    CPodFloat c(0.5);
    if (const EstabForce* type = unit->GetEstabForce()) {
        // The owner's combat class is the 0 Line .. 5 Static category.
        const int category = type->GetCombatClass();
        if (category == 0 || category == 3)
            c = CPodFloat(1);
        else if (category == 5)
            c = CPodFloat(0.75);
    }
    chance = chance * (((a * b) * r) * c);
    ScenRealForce* subject = plan->GetPlanSubject();
    const ScenCommander* commander = subject ? subject->GetCommander() : nullptr;
    // Without a commander each trait counts as 0.5, the middle of its scale.
    const CPodFloat aggression = commander ? commander->GetAggression() : CPodFloat(0.5);
    const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0.5);
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    const CPodFloat g = CPodFloat::Interpolate(aggression, CPodFloat(0.9), CPodFloat(1.1), 0);
    const CPodFloat d = CPodFloat::Interpolate(determination, CPodFloat(0.9), CPodFloat(1.1), 0);
    // Weak judgement adds scatter: 0.4 gives (1 - 0.4) / 10 = 0.06, added or taken away on an even
    // draw. As it is a sum and not a factor, it can push the chance below 0 or above 1, hence the
    // clamp.
    CPodFloat j = (CPodFloat(1) - judgement) / 10;
    if (ZRRandom::Draw() < CPodFloat(0.5))
        j = -j;
    chance = chance * (g * d);
    chance = chance + j;
    Clamp(CPodFloat(), chance, CPodFloat(1));
    // This comes after the clamp, so when the plan has no engineer value at the site the chance
    // can't exceed 0.75.
    if (plan->GetPrimeUnprimeEngValueAtCrossing(kSiteRange, crossing) <= CPodFloat())
        chance = chance * CPodFloat(0.75);
    if (ZRRandom::Draw() <= chance) {
        crossing->Demolish(unit);
        return true;
    }
    // A failed attempt costs all the charges, so priming has to climb back to half the capacity
    // before another can be made.
    crossing->SetDemolitionPreparation(0);
    ScenReport::ReportCrossingBlowFailed(unit, crossing);
    return false;
}

// Adds up the minute's priming by denying plans and clearing by securing plans from the same
// starting level, then stores one net result, so neither side gains by going first. A crossing of
// kind 0 is left alone.
void ScenCrossingEvent::UpdatePriming()
{
    ScenCrossingPoint* crossing = crossingPoint.Get();
    if (!crossing || crossing->GetKind() == 0)
        return;
    const CPodFloat primed(crossing->GetDemolitionPreparation());
    const CPodFloat capacity(crossing->GetCapacity());
    const CPodFloat maxPrime(crossing->GetDemolitionRate());
    // Charges come out up to ten times as fast as they go in: a demolition rate of 4 allows 40 to
    // be cleared in a minute.
    const CPodFloat maxUnprime = maxPrime * 10;
    const CPodFloat weight = GetVisibilityWeight();
    CPodFloat gain;
    CPodFloat loss;
    if (primed < capacity && !crossing->IsDenyingListEmpty()) {
        for (ScenMissionPlan* plan : Copy(crossing->GetDenyingPlans())) {
            if (gain >= maxPrime)
                break;
            if (!IsEligible(plan) || !plan->GetPlanSubject() || EngineerValueOf(*plan) <= 0)
                continue;
            const CPodFloat value = plan->GetPrimeUnprimeEngValueAtCrossing(kSiteRange, crossing);
            gain = Min(maxPrime, gain + value * weight);
        }
    }
    if (primed > CPodFloat() && !crossing->IsSecuringListEmpty()) {
        for (ScenMissionPlan* plan : Copy(crossing->GetSecuringPlans())) {
            if (loss >= maxUnprime)
                break;
            if (!IsEligible(plan) || !plan->GetPlanSubject())
                continue;
            // Engineers clear at ten times their priming value. Without any, or with no value at
            // the site, p stays at zero and the unit nearest the crossing is tried instead.
            CPodFloat p;
            if (EngineerValueOf(*plan) >= 1)
                p = plan->GetPrimeUnprimeEngValueAtCrossing(kSiteRange, crossing) * 10;
            if (p <= CPodFloat()) {
                // Without engineers, any fit unit at the site clears charges by hand.
                ScenRealForce* unit = plan->FindClosestUnitToCrossing(kSiteRange, crossing);
                const ScenEvent* event = unit ? unit->GetCurrentEvent() : nullptr;
                // A unit without a current event gets 40, which fails the test for type 5 below,
                // so it clears nothing.
                const int eventType = event ? event->GetTypeCode() : 40;
                if (unit && unit->GetRoutStatus() < 2 && eventType == 5 && unit->GetReactionStatus() == 0 &&
                    unit->GetDeployment() > 1) {
                    CPodFloat f(1);
                    if (const EstabForce* type = unit->GetEstabForce())
                        if (type->GetCombatClass() != 0 && type->GetCombatClass() != 3)
                            f = CPodFloat(0.33);
                    // In class 0 or 3, 72 men at condition 0.5 give 72 / 36 * 0.5 = 1, and the
                    // factor 5 makes it 5. Other classes get 0.33 of that, 1.65; a unit without an
                    // estab entry keeps the full factor.
                    p = ((CPodFloat(unit->GetPersonnel()) / 36) * unit->GetAverageCondition()) * f;
                    p = p * CPodFloat(5);
                }
            }
            loss = Min(maxUnprime, loss + p * weight);
        }
    }
    crossing->SetDemolitionPreparation(GetNextPrimedLevel(primed, capacity, gain, loss, maxPrime));
}

// The net change is limited first and the level after it. With maxPrime 4 and a level of 100 out
// of 200, gain 4 and loss 10 give 94; a net of -56 would be held at -40 and give 60. The level
// stays between 0 and capacity.
int32_t ScenCrossingEvent::GetNextPrimedLevel(CPodFloat primed, CPodFloat capacity, CPodFloat gain, CPodFloat loss,
                                              CPodFloat maxPrime)
{
    CPodFloat net = gain - loss;
    Clamp(-(maxPrime * 10), net, maxPrime);
    return CPodFloatToInt(Max(CPodFloat(), Min(capacity, primed + net)));
}

// Adds one minute of building. Work needs one eligible plan with an unused bridge unit near the
// site, but once that is found the engineers of all eligible bridging plans count, not just that
// plan's.
void ScenCrossingEvent::UpdateConstruction()
{
    ScenCrossingPoint* crossing = crossingPoint.Get();
    if (!crossing)
        return;
    CPodFloat progress(crossing->GetUpgradeWork());
    const CPodFloat required(crossing->GetUpgradeEffort());
    const CPodFloat rate(crossing->GetUpgradeRate());
    const CPodFloat weight = GetVisibilityWeight();
    CPodFloat q;
    // Below the work, not at it: a finished crossing whose next minute comes
    // before its respond event must not complete again.
    if (!(progress < required) || crossing->IsBridgingListEmpty())
        return;
    const CrossingPlanList plans = Copy(crossing->GetBridgingPlans());
    bool bridged = false;
    for (ScenMissionPlan* plan : plans) {
        if (!(q < rate))
            break;
        if (IsEligible(plan) && plan->HasUnusedBridgeUnitNearCrossing(kSiteRange, crossing)) {
            bridged = true;
            break;
        }
    }
    if (!bridged)
        return;
    // The builders are gathered in one temporary group, so the crossing's rate limits their joint
    // work and not each plan's share.
    CPtr<ScenForceGroup> builders(new ScenForceGroup());
    for (ScenMissionPlan* plan : plans)
        if (IsEligible(plan))
            plan->CollectConstructionEngUnitsAtCrossing(kSiteRange, crossing, *builders);
    if (!builders->HasRootForce())
        return;
    ForceGroupValues* values = builders->GetValues(true);
    const CPodFloat work = CPodFloat(values ? values->engineerValue : 0) * weight;
    q = Min(rate, q + work);
    // With 95 of 100 done, a rate of 10 and work worth 12, q is held at 10 and progress at 100,
    // which completes the upgrade.
    progress = Max(CPodFloat(), Min(required, progress + q));
    if (progress > CPodFloat()) {
        // The stored work is a whole number rounded by chance, so small fractions aren't lost
        // every minute. Completion is judged on the unrounded progress.
        crossing->SetUpgradeWork(CPodFloat::RoundRandomly(progress));
        if (progress >= required)
            crossing->CompleteUpgrade();
    }
}

// ------------------------------------------------------------ the responses

namespace {

// A file of version 114 or less stored no kind before: the crossing's own
// kind stands in for it.
int KindBefore(int32_t stored, const ScenCrossingPoint& crossing)
{
    return stored >= 0 ? stored : crossing.GetKind();
}

void TransferKindBefore(CPodArchive& archive, int32_t& kindBefore, const ScenCrossingPoint* crossing)
{
    // An older archive has no byte for the kind: loading marks it as unknown with -1, and storing
    // writes nothing.
    if (archive.GetVersion() < kCrossingKindBeforeVersion) {
        if (archive.IsLoading())
            kindBefore = -1;
        return;
    }
    // An unknown kind is not written as -1. The crossing's present kind, or 0 without a crossing,
    // goes into the byte, while the member itself keeps its value.
    if (archive.IsStoring() && kindBefore < 0) {
        int32_t kind = crossing ? crossing->GetKind() : 0;
        archive.TransferAsByte(kind);
        return;
    }
    archive.TransferAsByte(kindBefore);
}

} // namespace

ScenRespondToBlownCrossingEvent::ScenRespondToBlownCrossingEvent() = default;

ScenRespondToBlownCrossingEvent::~ScenRespondToBlownCrossingEvent() = default;

void ScenRespondToBlownCrossingEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(crossingPoint);
    TransferKindBefore(archive, kindBefore, crossingPoint.Get());
}

void ScenRespondToBlownCrossingEvent::Cancel() { ScenEvent::Cancel(); }

void ScenRespondToBlownCrossingEvent::Process()
{
    // The crossing's own kind may have changed since it was blown, so the earlier one is passed
    // along.
    if (ScenCrossingPoint* crossing = crossingPoint.Get())
        crossing->RespondToDemolition(GetEffectiveKindBefore());
}

// Without a crossing the stored value is returned as it stands, so the result can be negative.
int32_t ScenRespondToBlownCrossingEvent::GetEffectiveKindBefore() const
{
    const ScenCrossingPoint* crossing = crossingPoint.Get();
    return crossing ? KindBefore(kindBefore, *crossing) : kindBefore;
}

ScenCrossingPoint* ScenRespondToBlownCrossingEvent::GetCrossingPoint() const { return crossingPoint.Get(); }

void ScenRespondToBlownCrossingEvent::SetCrossingPoint(ScenCrossingPoint* crossing)
{
    crossingPoint = crossing;
    SetChanged();
}

// A negative kind is kept as given and later reads as not recorded.
void ScenRespondToBlownCrossingEvent::SetKindBefore(int32_t kind)
{
    kindBefore = kind;
    SetChanged();
}

ScenRespondToUpgradedCrossingEvent::ScenRespondToUpgradedCrossingEvent() = default;

ScenRespondToUpgradedCrossingEvent::~ScenRespondToUpgradedCrossingEvent() = default;

void ScenRespondToUpgradedCrossingEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(crossingPoint);
    TransferKindBefore(archive, kindBefore, crossingPoint.Get());
}

void ScenRespondToUpgradedCrossingEvent::Cancel() { ScenEvent::Cancel(); }

void ScenRespondToUpgradedCrossingEvent::Process()
{
    if (ScenCrossingPoint* crossing = crossingPoint.Get())
        crossing->RespondToUpgrade(GetEffectiveKindBefore());
}

// A recorded kind wins: 2 is returned as 2, while -1 gives the crossing's present kind, or stays
// -1 without a crossing.
int32_t ScenRespondToUpgradedCrossingEvent::GetEffectiveKindBefore() const
{
    const ScenCrossingPoint* crossing = crossingPoint.Get();
    return crossing ? KindBefore(kindBefore, *crossing) : kindBefore;
}

ScenCrossingPoint* ScenRespondToUpgradedCrossingEvent::GetCrossingPoint() const { return crossingPoint.Get(); }

void ScenRespondToUpgradedCrossingEvent::SetCrossingPoint(ScenCrossingPoint* crossing)
{
    crossingPoint = crossing;
    SetChanged();
}

void ScenRespondToUpgradedCrossingEvent::SetKindBefore(int32_t kind)
{
    kindBefore = kind;
    SetChanged();
}
