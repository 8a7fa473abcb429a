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
