/*
 * Runs a fire step by one unit against an enemy unit or a bare map point. ExecuteStep works out
 * the share of the unit that can bear from its formation, size and combat class, turns it into men
 * and weapon entries, and passes these with a shared FireResult through the anti-armour shots and
 * then the anti-personnel shots. The totals gathered there drive stress, threat values, animation,
 * suppression, intelligence and finally the target's removal, so the stages depend on their order.
 * ReactToFireDirection may queue a formation change for later and leaves the running step's share
 * as it was.
 */
#include "simulation/ScenFireEvent.h"

#include <algorithm>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanFireExposure.h"
#include "display/animation/FPAnimation.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "simulation/ScenChangeFormationEvent.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_CLASS(ScenFireEvent, ScenTaskEvent)

namespace {

constexpr int kAntiArmourKind = 2;
constexpr int kAntiPersonnelKind = 1;

// Null without a scenario or a matching entry; the callers then use a percentage of 1, so missing
// effects leave the calculation unscaled.
EstabFormationEffects* FireEventEffectsOf(const ScenBaseForce& unit)
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetFormationEffects(unit.GetFormationType()) : nullptr;
}


MapTerrainTable* Terrain()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Scales the suppression a target takes. The fallback of 1 keeps the product unchanged when there
// is no terrain table.
CPodFloat EventTerrainFactor(const ScenBaseForce& unit)
{
    MapTerrainTable* terrain = Terrain();
    if (!terrain)
        return CPodFloat(1);
    return terrain->GetTerrainFactor(0, unit.GetLocation(), unit.GetDeployment(), unit.GetFormationType());
}

int16_t WholeValue(CPodFloat value)
{
    // The cast does not clamp, so the value must fit in 16 bits (at most 32767).
    return static_cast<int16_t>(CPodFloatToInt(value));
}

// The formation change itself is the change-formation event's business.
void ScheduleFormationChange(ScenRealForce& unit, int formation, const ZRDateTime& when)
{
    CPodDatabase* database = unit.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    // Checked before the event is created, so a failure leaves no half-registered event behind.
    if (!database || !scenario)
        return;
    CPtr<ScenChangeFormationEvent> change(new ScenChangeFormationEvent());
    database->Add(change.Get());
    change->SetFormationType(formation);
    change->SetUnit(&unit);
    change->SetTime(when);
    // Scheduled last, when formation, unit and time are all set.
    scenario->ScheduleEvent(change.Get());
}

} // namespace

// Large bodies of men bring a smaller share of themselves to bear.
CPodFloat ScenFireEvent::GetSizeFactor(int32_t personnel)
{
    if (personnel >= 2000)
        return CPodFloat(0.5);
    // The share slopes down with size: 200 men give 0.67 + 0.33 x 0.9 = 0.967, 1000 men give
    // 0.835. It does not run smoothly into its neighbours: just under 2000 men it is about 0.67,
    // and at 2000 it drops to 0.5.
    if (personnel >= 200)
        return CPodFloat::Interpolate(CPodFloat::Ratio(personnel, 2000), CPodFloat(0.67), CPodFloat(1), 1);
    return CPodFloat(1);
}

CPodFloat ScenFireEvent::GetHeightFactor(int ownHeight, int targetHeight, int targetRoutStatus)
{
    CPodFloat height(1);
    if (ownHeight > targetHeight)
        height = CPodFloat(1.2);
    else if (ownHeight < targetHeight)
        height = CPodFloat(0.8);
    // The rout bonus multiplies the height factor: firing down at a target with status 3 gives 1.2
    // x 1.3 = 1.56, firing up at one with status 2 gives 0.8 x 1.1 = 0.88. The -1 passed without a
    // target falls through to the default.
    switch (targetRoutStatus) {
    case 2: return height * CPodFloat(1.1);
    case 3: return height * CPodFloat(1.3);
    case 5: return height * CPodFloat(1.2);
    default: return height;
    }
}

ScenFireEvent::ScenFireEvent() = default;

ScenFireEvent::~ScenFireEvent() = default;

void ScenFireEvent::Serialise(CPodArchive& archive)
{
    // The base class data comes first and the fields follow in a fixed order. That order is the
    // stored layout, so changing it makes existing data unreadable.
    ScenTaskEvent::Serialise(archive);
    archive.TransferObject(target);
    archive.TransferObject(targetLocation);
    archive.Transfer(fireLevel);
}

ScenRealForce* ScenFireEvent::GetTarget() const { return target.Get(); }

void ScenFireEvent::SetTarget(ScenRealForce* value)
{
    target.Set(value);
    SetChanged();
}

void ScenFireEvent::SetTargetLocation(const ZRPoint<int32_t>& location)
{
    // Set separately from the target and needed even when there is one: ExecuteStep reads the
    // target height and places the animation here, and keeps firing at this point once the target
    // has left the map.
    targetLocation = location;
    SetChanged();
}

void ScenFireEvent::SetFireLevel(CPodFloat level)
{
    fireLevel = level;
    SetChanged();
}

int32_t ScenFireEvent::GetCombinedRadius() const
{
    const ScenRealForce* enemy = target.Get();
    const ScenRealForce* unit = GetForce();
    // The large value is also returned when the firing unit itself is missing.
    if (!enemy || !unit)
        return 99999;
    return unit->GetEffectiveRadius() + enemy->GetEffectiveRadius();
}

CPodFloat ScenFireEvent::GetExertionFactor() const
{
    // Without a task, or with a rate outside 0 to 2, the rate stays 1 and the result is 0.8.
    CPodFloat rate(1);
    if (const ScenTask* task = GetTask()) {
        switch (task->GetRateOfFire()) {
        case 0: rate = CPodFloat(0.75); break;
        case 1: rate = CPodFloat(1); break;
        case 2: rate = CPodFloat(1.25); break;
        default: break;
        }
    }
    return (CPodFloat(0.8) * rate) * CPodFloat(1);
}

int32_t ScenFireEvent::GetMaxAntiArmourReach(const std::vector<FireWeaponEntry>& weapons)
{
    // Stays 0 for an empty list or one without anti-armour weapons; ExecuteStep takes 0 as unable
    // to fire at armour, whatever the distance.
    int32_t reach = 0;
    for (const FireWeaponEntry& entry : weapons)
        reach = std::max(reach, entry.maxAntiArmourRange);
    return reach;
}

int32_t ScenFireEvent::GetMaxAntiPersonnelReach(const std::vector<FireWeaponEntry>& weapons)
{
    int32_t reach = 0;
    for (const FireWeaponEntry& entry : weapons)
        reach = std::max(reach, entry.maxAntiPersonnelRange);
    return reach;
}

void ScenFireEvent::ExecuteStep()
{
    ScenRealForce* unit = GetForce();
    ScenTask* task = GetTask();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !task || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();

    // Without a terrain table both heights stay 0, which counts as level ground.
    int ownHeight = 0;
    int targetHeight = 0;
    if (MapTerrainTable* terrain = Terrain()) {
        ownHeight = terrain->GetHeight(unit->GetLocation());
        targetHeight = terrain->GetHeight(targetLocation);
    }
    ScenRealForce* enemy = target.Get();
    // A target that has left the map is dropped, but the step goes on as fire at targetLocation.
    // The local pointer is cleared too, because the rest of the step tests it and not the field.
    if (enemy && !enemy->IsOnMap()) {
        SetTarget(nullptr);
        enemy = nullptr;
    }
    const CPodFloat height = GetHeightFactor(ownHeight, targetHeight, enemy ? enemy->GetRoutStatus() : -1);
    // Stamped before the check for usable weapons, so a step that ends there still counts as the
    // last time fired.
    unit->SetLastFiredTime(now);
    const int firingSector = enemy ? unit->GetRelativeSector(*enemy) : 0;
    const EstabFormationEffects* ownEffects = FireEventEffectsOf(*unit);
    CPodFloat share = ownEffects ? ownEffects->GetFiringPercentage(firingSector) : CPodFloat(1);
    const int rout = unit->GetRoutStatus();
    // Tests the formation's own percentage, before size and combat class reduce it. Multiplying
    // those in first would make large units react even when their formation covers the sector
    // well.
    if (share < CPodFloat(0.5) && rout != 2 && rout != 3 && rout != 5 && task->GetType() != kTaskAssault)
        ReactToFireDirection(firingSector);
    const int32_t personnel = unit->GetPersonnel();
    share = share * ScenFireEvent::GetSizeFactor(personnel);
    if (const EstabForce* type = unit->GetEstabForce()) {
        // The owner's combat class is the 0 Line .. 5 Static category.
        if (type->GetCombatClass() == 2)
            share = share * CPodFloat(0.67);
        else if (type->GetCombatClass() == 4)
            share = share * CPodFloat(0.33);
    }
    std::vector<FireWeaponEntry> weapons;
    unit->CollectFireWeapons(weapons, share);
    int32_t men = CPodFloatToInt(share * personnel);
    if (unit->IsNewArrival()) {
        const ZRDateTime arrival = unit->GetArrivalTime();
        // An arrival time not yet reached counts as 0 minutes, so the elapsed time cannot go
        // negative.
        const int elapsed = now > arrival ? int((now - arrival).GetMinutes()) : 0;
        // A new arrival builds up from 30% of its men to all of them over an hour: after 30
        // minutes the factor is 0.5 x 0.7 + 0.3 = 0.65. Past 60 minutes the flag is cleared and
        // the calculation is skipped from then on. Only men is scaled; the weapon list was
        // collected with the full share.
        if (elapsed <= 60)
            men = CPodFloat::RoundRandomly(CPodFloat(men) *
                                           ((CPodFloat(elapsed) / CPodFloat(60)) * CPodFloat(0.7) + CPodFloat(0.3)));
        else
            unit->SetNewArrivalFlag(false);
    }
    if (weapons.empty() || men == 0) {
        unit->SetFireDisplayValue(2);
        return;
    }

    FireResult result;
    int targetSector = 0;
    CPodFloat vulnerability(1);
    FireDistances ranges;
    // The exposure counts must be in result before any shots, since they decide below whether
    // there is armour or men on foot to fire at. Without an enemy they stay 0.
    if (enemy) {
        targetSector = enemy->GetRelativeSector(*unit);
        const EstabFormationEffects* theirs = FireEventEffectsOf(*enemy);
        vulnerability = (theirs ? theirs->GetTargetPercentage(targetSector) : CPodFloat(1)) *
                        ScenFireEvent::GetSizeFactor(enemy->GetPersonnel());
        unit->FillFireDistances(firingSector, targetSector, enemy->GetLocation(), enemy->GetUnitFrontage(),
                                enemy->GetUnitDepth(), ranges);
        FireExposure exposure;
        enemy->FillFireExposure(exposure);
        result.menOnFoot = exposure.menOutsideAFVs;
        result.menInOpenAFVs = exposure.menInOpenAFVs;
        result.menInClosedAFVs = exposure.menInClosedAFVs;
        result.openAFVs = exposure.openAFVs;
        result.closedAFVs = exposure.closedAFVs;
    } else {
        // A bare point is treated as a target 300 wide and 300 deep, facing the firer.
        unit->FillFireDistances(firingSector, 0, targetLocation, 300, 300, ranges);
    }
    // Local copies, because the fire methods take the kind by reference and may replace it; the
    // animation uses the value they leave.
    int32_t antiArmourKind = kAntiArmourKind;
    int32_t antiPersonnelKind = kAntiPersonnelKind;
    if (enemy && (result.openAFVs > 0 || result.closedAFVs > 0)) {
        const int32_t reach = GetMaxAntiArmourReach(weapons);
        if (reach != 0 && reach >= ranges.edgeDistance)
            FireAntiArmour(unit, result, weapons, men, ranges, targetSector, vulnerability, height, antiArmourKind);
    }
    // men is tested again because the anti-armour shots take their crews from it. Fire at a bare
    // point passes although menOnFoot is 0.
    if (men != 0 && (result.menOnFoot > 0 || !enemy)) {
        // Compared with the near edge of the target, so a unit that is only partly within reach
        // can still be fired at.
        const int32_t reach = GetMaxAntiPersonnelReach(weapons);
        if (reach != 0 && reach >= ranges.edgeDistance)
            FireAntiPersonnel(unit, result, weapons, men, ranges, vulnerability, height, antiPersonnelKind);
    }
    if (enemy) {
        enemy->RecountHoldings();
        const int32_t establishment = enemy->GetEstabForce() ? enemy->GetEstabForce()->GetPersonnel() : 0;
        // Using the larger of present strength and establishment keeps stress from soaring in a
        // depleted unit: 12 lost by a unit of 60 with an establishment of 120 gives 0.1, not 0.2.
        const int32_t base = std::max(enemy->GetPersonnel(), establishment);
        // A target with neither men nor an establishment takes no stress.
        if (base > 0) {
            CPodFloat stress = Min(CPodFloat(1), CPodFloat(result.menLost) / base);
            Clamp(CPodFloat(), stress, CPodFloat(1));
            enemy->ApplyCombatStress(stress, false, false);
        }
    }

    const int index = unit->GetDeployment() >= 2 ? 1 : 0;
    FPAnimation* animation = FPAnimation::GetInstance();
    const int direction = enemy ? enemy->GetDirectionCodeTo(*unit) : 0;
    if (result.antiArmourFired) {
        // The share used here already includes size and combat class, so the threat reflects what
        // could actually bear.
        const int16_t value =
            WholeValue(CPodFloat(int(unit->GetAntiArmourValue(index, ranges.centreDistance))) * share);
        if (enemy) {
            enemy->SetLastAntiArmourFireTime(now);
            enemy->AddHardThreat(direction, value);
        }
        // A value of 4 shows as size 0, 5 to 14 as size 1, and 15 or more as size 2.
        const int size = value < 5 ? 0 : value < 15 ? 1 : 2;
        animation->AddFiring(unit, targetLocation, size, antiArmourKind, true);
    }
    if (result.antiPersonnelFired) {
        // Condition counts for the anti-personnel value as well: share 0.5 and condition 0.8 give
        // 0.5 x 0.8 x 1.2 = 0.48.
        const CPodFloat q = (share * unit->GetAverageCondition()) * CPodFloat(1.2);
        const int16_t value =
            WholeValue(CPodFloat(int(unit->GetAntiPersonnelValue(index, ranges.centreDistance))) * q);
        if (enemy) {
            enemy->SetLastAntiPersonnelFireTime(now);
            enemy->AddSoftThreat(direction, value);
        }
        // The anti-armour animation takes precedence, so a step that fired both ways shows one
        // firing.
        if (!result.antiArmourFired) {
            const int size = value < 10 ? 0 : value < 20 ? 1 : 2;
            animation->AddFiring(unit, targetLocation, size, antiPersonnelKind, true);
        }
    }
    // Reached when weapons and men were available but neither kind of shot was made; the smallest
    // firing is still shown.
    if (!result.antiArmourFired && !result.antiPersonnelFired)
        animation->AddFiring(unit, targetLocation, 0, antiPersonnelKind, true);

    if (enemy && result.suppressionPoints != 0) {
        // The range is drawn between the near and far edges of the target, so steps at the same
        // distance can fall into different bands below.
        const int32_t r = std::max(0, ZRRandom::DrawInt(ranges.farDistance - ranges.edgeDistance) + ranges.edgeDistance);
        CPodFloat rangeFactor(1);
        if (r > 2000)
            rangeFactor = CPodFloat(0.6);
        else if (r > 1500)
            rangeFactor = CPodFloat(0.7);
        else if (r > 1000)
            rangeFactor = CPodFloat(0.8);
        else if (r > 500)
            rangeFactor = CPodFloat(0.9);
        // Men in vehicles weigh more and so dilute the effect: 100 on foot and 10 in closed
        // vehicles weigh 160. Then 16 points at a range of 600 add 16 x 0.9 / 160 = 0.09 before
        // performance and terrain.
        const int32_t weight = result.menOnFoot + 4 * result.menInOpenAFVs + 6 * result.menInClosedAFVs;
        // Armour without men to feel the fire is not suppressed.
        if (weight > 0) {
            CPodFloat x = ((CPodFloat(result.suppressionPoints) * rangeFactor) * CPodFloat(1)) / weight;
            const CPodFloat performance = GetTaskPerformanceRating(enemy->GetCurrentTask());
            // The interpolation runs downwards: a performance of 0 gives 1.25 and one of 1 gives
            // 0.75, so a better performing target is suppressed less.
            x = x * (CPodFloat::Interpolate(performance, CPodFloat(0.75), CPodFloat(1.25), 1) * EventTerrainFactor(*enemy));
            CPodFloat suppression = Max(CPodFloat(), enemy->GetSuppression() + x);
            enemy->SetSuppression(Min(CPodFloat(1), suppression));
        }
    }

    if (enemy && enemy->GetSide() != unit->GetSide()) {
        ScenIntelEnemyForce* intel = enemy->GetIntelForce();
        if (intel) {
            // An old sighting, or one placed more than 500 from the firer, marks the target as
            // under fire. Otherwise the firer's own intelligence record is refreshed.
            if (intel->GetSightingAge() == 2 || unit->GetLocation().IsFartherThan(intel->GetLocation(), 500))
                enemy->SetUnderFireFlag(true);
            else if (ScenIntelEnemyForce* own = unit->GetIntelForce())
                own->UpdateFromRealForce(CPodFloat(1), false);
        }
    }

    if (enemy && enemy->GetPersonnel() <= 0 && enemy->IsOnMap()) {
        ScenIntelEnemyForce* intel = enemy->GetIntelForce();
        const bool enemySide = enemy->GetSide() != unit->GetSide();
        // A lambda, because it is evaluated again after the removal, when the last seen time may
        // have changed.
        auto recentlySeen = [&] { return intel && intel->GetLastSeenTime() > now - ZRDuration(5); };
        if (enemySide && recentlySeen()) {
            intel->UpdateFromRealForce(CPodFloat(1), false);
            ScenReport::ReportEnemyDestroyed(unit, intel);
        }
        // Holds a reference so that enemy stays valid for the reports after it is taken out of
        // play.
        CPtr<ScenRealForce> keep(enemy);
        enemy->RemoveFromPlay(ScenBaseForce::kFateDestroyed, result.menLost, nullptr);
        // A unit still on the map after the removal call has been reformed, not lost.
        if (enemy->IsOnMap())
            ScenReport::ReportReformed(enemy);
        else
            ScenReport::ReportDestroyed(enemy);
        if (enemySide && recentlySeen())
            intel->UpdateFromRealForce(CPodFloat(1), false);
    }
}

void ScenFireEvent::ReactToFireDirection(int sector)
{
    ScenRealForce* unit = GetForce();
    ScenTask* task = GetTask();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !task || !scenario)
        return;
    const int rout = unit->GetRoutStatus();
    const int current = unit->GetFormationType();
    const ZRDateTime now = scenario->GetCurrentTime();
    // Without a commander judgement keeps its default of zero, giving the lowest judgement factor,
    // 0.5.
    CPodFloat judgement;
    if (const ScenCommander* commander = unit->GetCommander())
        judgement = commander->GetJudgement();
    const CPodFloat judgementFactor = CPodFloat::Interpolate(judgement, CPodFloat(0.5), CPodFloat(1.5), 0);
    // Training and cohesion interpolate downwards because they scale a duration: both at 1 give
    // 0.75 x 0.75 = 0.5625 of the normal time, both at 0 give 1.5625.
    const CPodFloat training = CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.75), CPodFloat(1.25), 1);
    const CPodFloat cohesion = CPodFloat::Interpolate(unit->GetCohesion(), CPodFloat(0.75), CPodFloat(1.25), 1);
    // A change of formation or facing already pending blocks another, so repeated fire steps do
    // not pile up events.
    if (task->GetType() != kTaskMove || rout != 0 || unit->FindChangeFormationEvent() || unit->FindChangeFacingEvent())
        return;
    const CPodFloat suppression = unit->GetSuppression();
    // Suppression pins the unit: at 0.1 the first factor is 1 - 0.5 = 0.5, and at 0.2 it reaches
    // 0, whatever the judgement.
    const CPodFloat chance =
        (CPodFloat(1) - CPodFloat::Interpolate(suppression * CPodFloat(5), CPodFloat(), CPodFloat(1), 0)) *
        judgementFactor;
    if (ZRRandom::Draw() > chance)
        return;
    const int formation = PlanDoctrine::ChooseFiringFormation(task, sector, false);
    if (formation == current)
        return;
    ZRDuration duration = unit->GetFormationChangeDuration();
    // Suppression also slows the change; at 0.15 it takes 1.3 times as long.
    duration = duration * ((training * cohesion) * (CPodFloat(1) + CPodFloat(2) * suppression));
    ScheduleFormationChange(*unit, formation, now + duration);
}
