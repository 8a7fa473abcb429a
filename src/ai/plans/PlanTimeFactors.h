#pragma once
// How the commander, the state of a force and the weather stretch the time a
// plan needs.
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"

class ForceGroupValues;
class ScenBaseForce;
class ScenForceGroup;

// 0.75 to 2.0, 1.0 normal, larger slower: the commander's determination and
// the group's training, fatigue, cohesion and morale.
CPodFloat GetForceTimeFactor(const ScenBaseForce& unit, const ForceGroupValues& values);
// The preparation allowance of the level, up to an hour shorter for a keen
// force and up to an hour longer for a slow one; never below none.
ZRDuration AdjustPreparationTime(int level, ScenForceGroup& group);
// 1.0 to 3.0 for work in the current hour's weather and the day's cold.
CPodFloat GetWeatherTimeFactor();
// A short reaction time, a fifth of the planning time scaled by the
// commander, the unit's state and chance; a quarter of it in the scenario's
// first minute, at least one minute. Takes exactly one draw.
ZRDuration EstimateReactionTime(const ScenBaseForce& unit, const ForceGroupValues& values, CPodFloat fraction);
