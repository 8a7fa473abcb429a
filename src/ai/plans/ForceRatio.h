#pragma once
// The planners' force ratio: a force group's strength against a profile of the
// enemy's, as firepower and manpower combined. 20.0 stands for an overwhelming
// own side, 0.01 for a hopeless one, 1.0 for no forces on either side; a force
// ratio is at least 0.05.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class ForceGroupValues;
class IntelStrengthProfile;
class ScenRealForce;

CPodFloat GetFirepowerRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                            CPodFloat enemyFraction);
// The same rule between two profiles, whole and without condition.
CPodFloat GetProfileFirepowerRatio(const IntelStrengthProfile& a, const IntelStrengthProfile& b);
// The geometric mean of the firepower and manpower ratios while they lie within
// a factor 16 of each other, moved by a recon bonus of up to half.
CPodFloat CombineForceRatio(CPodFloat firepowerRatio, CPodFloat manpowerRatio, CPodFloat reconPerMan);
CPodFloat GetForceRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                        CPodFloat enemyFraction);
// As GetForceRatio, but with no enemy in the profile the ratio is taken
// against an enemy expected though not seen: the assumed enemy profile or an
// enemy of 30 % of the own group, whichever is smaller; never 20.0 for want of
// an enemy.
CPodFloat GetForceRatioAgainstAssumedEnemy(const ForceGroupValues& own, const IntelStrengthProfile& enemy,
                                           CPodFloat ownFraction, CPodFloat enemyFraction);
// Profile a against profile b, without recon; the manpower ratio is at most
// 20.0 (also when b holds things but no men).
CPodFloat GetProfileForceRatio(const IntelStrengthProfile& a, const IntelStrengthProfile& b);
// Each set of units summed into a profile, its figures stopping at 65535.
CPodFloat GetUnitSetForceRatio(const std::vector<CPodPtr<ScenRealForce>>& a,
                               const std::vector<CPodPtr<ScenRealForce>>& b);

class EstabWeapon;
class ScenBaseForce;
class ScenTask;

// The share, 0 to 1, of the unit's men that the enemy fire expected at the
// point would put out of action through the terrain's protection there; men
// counted at least 100.
CPodFloat EstimateExposureRatio(const ZRPoint<int32_t>& point, const ScenBaseForce& unit);
// The rate-of-fire code (0 slow, 1 normal, 2 rapid) for a unit's weapons of one
// type: rapid at close quarters, slow when ammunition runs low (and then the
// unit asks for supplies), else the task's setting tempered by its ammunition
// level. fireKind is the weapon's fire type (1 anti-armour, 2 anti-personnel,
// 3 bombard).
int ChooseRateOfFire(ScenTask* task, int fireKind, EstabWeapon* weapon, int32_t weaponsPresent,
                     ScenBaseForce* target, const ZRPoint<int32_t>& targetPoint);
// Undeployed 0.5, Taking Cover 0.75, else 1.0.
CPodFloat GetDeploymentFireFactor(int deployment);
