// Whether a unit holds or breaks: its morale turned into an effective morale by
// character, cover, recent fire, the enemy around it, the sight of units breaking
// nearby and its superior's presence; then the shock of its losses and one draw.
#include <algorithm>
#include <cstdlib>

#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

enum TargetClass : int { kHard = 0, kMixed = 1, kSoft = 2 };
enum ForceType : int { kInfantry = 0, kArmour = 1, kArtillery = 2, kLogistics = 3 };

// Takes the endpoints as plain doubles and turns them into fixed point, so that the tables of
// factors below stay readable; the reverse flag goes through to Interpolate unchanged.
CPodFloat MoraleInterp(CPodFloat t, double a, double b, int reverse)
{
    return CPodFloat::Interpolate(t, CPodFloat(a), CPodFloat(b), reverse);
}

// Units that are not real forces answer time zero, so the recent-fire tests need no null check:
// time zero falls outside the window once the clock has run longer than the window.
ZRDateTime DateOf(const ScenBaseForce& unit, int index)
{
    const ScenRealForce* real = unit.AsReal();
    return real ? real->GetDate(index) : ZRDateTime(0);
}

// The penalty steps of the threat exposure: thresholds 300, 200, 100, 50, 25, 10.
CPodFloat ArmourSteps(int32_t armour, const double (&steps)[7])
{
    static constexpr int32_t kLimits[6] = {300, 200, 100, 50, 25, 10};
    // The limits fall, so the first one reached is the highest that applies: 120 armour fails 300
    // and 200, meets 100 and takes steps[2]. The seventh step serves whatever is below 10, so
    // callers must rule out zero and negative figures first.
    for (int i = 0; i < 6; ++i)
        if (armour >= kLimits[i])
            return CPodFloat(steps[i]);
    return CPodFloat(steps[6]);
}

// Thresholds 300, 100, 30.
CPodFloat MenSteps(int32_t men, const double (&steps)[4])
{
    static constexpr int32_t kLimits[3] = {300, 100, 30};
    // 150 men fail 300, meet 100 and take steps[1]; fewer than 30 take the fourth step.
    for (int i = 0; i < 3; ++i)
        if (men >= kLimits[i])
            return CPodFloat(steps[i]);
    return CPodFloat(steps[3]);
}

} // namespace

// True means that the unit holds. The method gathers an effective morale in v, turns what v lacks
// into a chance p of breaking, adds the shock of losses to p and makes a single draw. The bonuses
// come first and are clamped before the penalties begin, so the order of the blocks matters to the
// result.
bool ScenBaseForce::PassesMoraleCheck() const
{
    const ScenRealForce* real = AsReal();
    const ZRDateTime now = ScenarioNow();
    // A unit in rout status 5 whose mark is less than 60 duration units old passes outright,
    // before any factor is weighed and without using up a random draw.
    if (GetRoutStatus() == 5 && real && real->GetRoutMarkTime() > now - ZRDuration(60))
        return true;
    const CPodFloat training = GetTraining();
    const CPodFloat experience = GetExperience();
    CPodFloat v = GetMorale();

    const ScenTask* task = real ? real->GetCurrentTask() : nullptr;
    const ScenCommander* commander = GetCommander();
    // Character terms gather here apart from v so that they can be limited together. With traits
    // from 0 to 1 the six terms could reach from -0.30 to +0.26, and the clamp below holds their
    // sum to a tenth either way.
    CPodFloat t;
    if (task)
        t += MoraleInterp(task->GetAggression(), -0.05, 0.05, 0);
    const int32_t taskType = GetCurrentTaskType();
    // Task types 0 and 7 are judged by the unit's aggression; the other types, by its
    // stubbornness.
    t += MoraleInterp(taskType == 0 || taskType == 7 ? GetAggression() : GetStubbornness(), -0.05, 0.05, 0);
    // The range is lopsided: cohesion can cost 0.05 but never gains more than 0.01.
    t += MoraleInterp(GetCohesion(), -0.05, 0.01, 0);
    if (commander) {
        t += MoraleInterp(commander->GetAggression(), -0.05, 0.05, 0);
        t += MoraleInterp(commander->GetLeadership(), -0.05, 0.05, 0);
        t += MoraleInterp(commander->GetDetermination(), -0.05, 0.05, 0);
    }
    Clamp(CPodFloat(-0.1), t, CPodFloat(0.1));
    v += t;

    // Indexed by deployment. States 0 and 1 give nothing, and because of the test on d below they
    // get no terrain bonus either, however good the ground.
    static constexpr double kDeploymentTerm[6] = {0, 0, 0.1, 0.15, 0.2, 0.25};
    const int deployment = GetDeployment();
    CPodFloat d = deployment >= 0 && deployment <= 5 ? CPodFloat(kDeploymentTerm[deployment]) : CPodFloat();
    if (d > CPodFloat()) {
        ScenScenario* scenario = ScenScenario::Get();
        MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        const CPodFloat g = terrain ? terrain->GetTerrainFactor(0, GetLocation(), deployment, GetFormationType())
                                    : CPodFloat(1);
        // Terrain can add up to 0.2 on top of the deployment term, but the two together stop at
        // 0.33: deployment 5 with the full terrain bonus would be 0.25 + 0.2 = 0.45 and is cut.
        d += MoraleInterp(g, 0, 0.2, 1);
        Clamp(CPodFloat(), d, CPodFloat(0.33));
        v += d;
    }
    // Clamped before the penalties so that surplus bonuses cannot soak them up: a morale of 0.95
    // with +0.1 and +0.33 comes to 1.38, yet the penalties are taken from 0.999.
    Clamp(CPodFloat(0.01), v, CPodFloat(0.999));

    if (real && real->IsUnderFire())
        v -= CPodFloat(0.1);
    AddSuperiorLeadership(v);

    const EstabForce* estab = GetEstabForce();
    const int targetClass = estab ? estab->GetTargetClass() : kSoft;
    const ZRDateTime lastMinute = now - ZRDuration(1);
    const bool armourFire = DateOf(*this, ScenRealForce::kLastAArmFireReceived) >= lastMinute;
    const bool personnelFire = DateOf(*this, ScenRealForce::kLastAPerFireReceived) >= lastMinute;
    // Only fire that can hurt this class of target shakes it: hard targets react to anti-armour
    // fire, soft ones to anti-personnel fire and mixed ones to either. A unit without an
    // establishment counts as soft.
    const bool shaken = targetClass == kHard    ? armourFire
                        : targetClass == kMixed ? armourFire || personnelFire
                                                : personnelFire;
    if (shaken) {
        // Training and experience each scale the base of 0.1 by 0.8 to 1.2, so the penalty lies
        // between 0.064 and 0.144. It comes on top of the flat 0.1 for being under fire.
        CPodFloat e(0.1);
        e *= MoraleInterp(training, 0.8, 1.2, 1);
        e *= MoraleInterp(experience, 0.8, 1.2, 1);
        v -= e;
    }
    if (GetLastBombardedTime() >= now - ZRDuration(5))
        v -= CPodFloat(0.1) * MoraleInterp(training, 0.75, 1.25, 1) * MoraleInterp(experience, 0.75, 1.25, 1);
    const ZRDateTime airStrike = GetLastAirStrikeTime();
    // The windows nest, so a fresher strike collects every step: 0.05 within 15, 0.15 within 10
    // and 0.25 within 5, before training and experience scale it.
    if (airStrike >= now - ZRDuration(15)) {
        CPodFloat a(0.05);
        if (airStrike >= now - ZRDuration(10)) {
            a += CPodFloat(0.1);
            if (airStrike >= now - ZRDuration(5))
                a += CPodFloat(0.1);
        }
        a *= MoraleInterp(training, 0.75, 1.25, 1);
        a *= MoraleInterp(experience, 0.75, 1.25, 1);
        v -= a;
    }
    v -= GetThreatExposure(GetLocation());

    const ScenSide* side = GetSide();
    const int32_t radius = GetEffectiveRadius();
    if (side && side->IsEnemyContactWithin(GetLocation(), radius + 500))
        v -= CPodFloat(0.25) * MoraleInterp(training, 0.85, 1.15, 1) * MoraleInterp(experience, 0.75, 1.25, 1);
    if (side && estab && estab->GetCombatClass() == kCategoryBase) {
        // Bases fear the enemy from farther away.
        const int64_t nearest = side->GetNearestKnownEnemyDistance(GetLocation(), radius + 3000);
        // The distance is measured from the edge of the unit's own radius. An enemy inside that
        // radius makes the gap negative, which is why nearest < radius is tested first. This
        // penalty adds to the contact penalty above.
        const int64_t gap = nearest - radius;
        if (nearest < radius)
            v -= CPodFloat(0.5);
        else if (gap < 500)
            v -= CPodFloat(0.4);
        else if (gap < 1000)
            v -= CPodFloat(0.3);
        else if (gap < 2000)
            v -= CPodFloat(0.25);
        else if (gap < 3000)
            v -= CPodFloat(0.2);
    }
    v += GetRoutContagion();
    Clamp(CPodFloat(0.01), v, CPodFloat(0.999));

    // Morale alone gives only a small chance of breaking: v = 0.5 gives 0.05, and the lowest v of
    // 0.01 gives 0.099. Larger chances come from the losses below.
    CPodFloat p = (CPodFloat(1) - v) / 10;
    // The losses of the last while over the smaller of the establishment and the
    // strength before them; without an establishment there is nothing to weigh.
    const int64_t estabMen = estab ? estab->GetPersonnel() : 0;
    const int64_t recentRaw = real ? real->GetRecentCasualties().GetRaw() : 0;
    // Both sides are in raw fixed point, 4096 to a man. With 120 men established, 90 present and
    // 10 lost recently, the divisor is min(120, 90 + 10) = 100, so the loss share is about 0.1 and
    // adds about 0.5 to p when the factors are 1.
    const int64_t divisorRaw = std::min(estabMen * 4096, int64_t(GetPersonnel()) * 4096 + recentRaw);
    if (estabMen > 0 && divisorRaw > 0 && recentRaw > 0) {
        CPodFloat l = CPodFloat::FromRaw(std::min<int64_t>(recentRaw * 4096 / divisorRaw, INT32_MAX));
        // Small units feel losses less, as one casualty is a large share of them: an establishment
        // of 50 halves the share.
        if (estabMen < 100)
            l *= CPodFloat::Ratio(static_cast<int>(estabMen), 100);
        if (l > CPodFloat())
            p += l * CPodFloat(5.0) * MoraleInterp(training, 0.8, 1.2, 1) * MoraleInterp(experience, 0.8, 1.2, 1);
    }
    Clamp(CPodFloat(0.01), p, CPodFloat(0.999));
    // The clamp keeps p at 0.01 or more, so even a unit at full morale can break. A draw equal to
    // p counts as breaking.
    return !(ZRRandom::Draw() <= p);
}

// Changes the caller's value in place by up to 0.05 either way, so a poor leader close by costs
// morale. A superior more than 300 away, or one without a commander, changes nothing.
void ScenBaseForce::AddSuperiorLeadership(CPodFloat& value) const
{
    const ScenRealForce* real = AsReal();
    const ScenRealForce* superior = real ? real->GetSuperForce() : nullptr;
    if (!superior || superior->GetLocation().IsFartherThan(GetLocation(), 300))
        return;
    if (const ScenCommander* commander = superior->GetCommander())
        value += MoraleInterp(commander->GetLeadership(), -0.05, 0.05, 0);
}

// Positive when more enemies than friends are routing nearby, negative when the unit's own side is
// worse off, and zero when they balance or the unit has no side.
CPodFloat ScenBaseForce::GetRoutContagion() const
{
    const ScenSide* side = GetSide();
    if (!side)
        return CPodFloat();
    const int32_t radius = GetEffectiveRadius();
    const int64_t enemy = side->SumRoutingEnemyPersonnelNear(GetLocation(), radius + 1000, radius + 500);
    const int64_t own = side->SumRoutingOwnPersonnelNear(GetLocation(), radius + 1000, radius + 500, this);
    const int64_t difference = enemy - own;
    if (difference == 0)
        return CPodFloat();
    const int64_t magnitude = std::min<int64_t>(std::llabs(difference), 5000);
    // Any imbalance counts for at least 0.1 and the growth stops at 0.5: a difference of 1000
    // gives 0.1 + 0.2 = 0.3, and from 2000 upwards the result is 0.5. The cap on the magnitude
    // keeps the cast to int in range.
    const CPodFloat term = CPodFloat(0.1) + Min(CPodFloat(0.4), CPodFloat::Ratio(static_cast<int>(magnitude), 5000));
    return difference < 0 ? -term : term;
}

// A penalty, zero or positive, for the caller to subtract. The location decides only which grid
// sums are read; radius, deployment and experience are those of the unit as it stands now.
CPodFloat ScenBaseForce::GetThreatExposure(const ZRPoint<int32_t>& location) const
{
    const ScenSideIntel* intel = GetSideIntel();
    const EstabForce* estab = GetEstabForce();
    // Without an establishment the unit has no force type to fear for.
    if (!intel || !estab)
        return CPodFloat();
    const int32_t radius = GetEffectiveRadius();
    const GridLoc cell(location);
    // Friendly armour offsets enemy armour, and only a surplus counts: 120 enemy against 40
    // friendly leaves 80, which costs infantry 0.1. Armour is felt out to radius + 650, men only
    // to radius + 200.
    const int32_t armour = int32_t(uint16_t(intel->SumEnemyArmourAround(cell, radius + 650))) -
                           int32_t(uint16_t(intel->SumFriendlyArmourAround(cell, radius + 650)));
    const int32_t men = int32_t(uint16_t(intel->SumEnemyPersonnelAround(cell, radius + 200))) -
                        int32_t(uint16_t(intel->SumFriendlyPersonnelAround(cell, radius + 200)));
    CPodFloat x;
    // Each force type fears what it fights badly: infantry reacts to armour, armour to men,
    // artillery and logistics to both, with their two penalties added.
    switch (estab->GetType()) {
    case kInfantry:
        if (armour > 0)
            x += ArmourSteps(armour, {0.3, 0.2, 0.15, 0.1, 0.075, 0.05, 0.02});
        break;
    case kArmour:
        if (men > 0)
            x += MenSteps(men, {0.2, 0.1, 0.05, 0.01});
        break;
    case kArtillery:
        if (armour > 0) {
            CPodFloat a = ArmourSteps(armour, {0.4, 0.3, 0.25, 0.2, 0.15, 0.1, 0.05});
            // Line support halves only its fear of armour; the penalty for enemy men stays whole.
            if (estab->GetCombatClass() == kCategoryLineSupport)
                a = a / 2;
            x += a;
        }
        if (men > 0)
            x += MenSteps(men, {0.3, 0.2, 0.1, 0.05});
        break;
    case kLogistics:
        if (armour > 0)
            x += ArmourSteps(armour, {0.6, 0.5, 0.4, 0.3, 0.25, 0.2, 0.1});
        if (men > 0)
            x += MenSteps(men, {0.4, 0.3, 0.2, 0.1});
        break;
    default:
        break;
    }
    if (x > CPodFloat()) {
        static constexpr double kDeploymentFactor[6] = {1.0, 1.0, 0.85, 0.5, 0.4, 0.3};
        const int deployment = GetDeployment();
        x *= MoraleInterp(GetTraining(), 0.9, 1.1, 1);
        x *= MoraleInterp(GetExperience(), 0.75, 1.25, 1);
        // Digging in shrinks the fear, down to 0.3 of it at deployment 5. A deployment outside the
        // table leaves the penalty unscaled.
        x *= CPodFloat(deployment >= 0 && deployment <= 5 ? kDeploymentFactor[deployment] : 1.0);
    }
    return x;
}
