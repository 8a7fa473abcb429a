#pragma once
// The planners' force ratio: a force group's strength against a profile of the
// enemy's, as firepower and manpower combined. 20.0 stands for an overwhelming
// own side, 0.01 for a hopeless one, 1.0 for no forces on either side; a force
// ratio is at least 0.05.
#include "foundation/base/PodFloat.h"

class ForceGroupValues;
class IntelStrengthProfile;

CPodFloat GetFirepowerRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                            CPodFloat enemyFraction);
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
