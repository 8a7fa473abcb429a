#pragma once
// Per-echelon allowances of the planners, indexed by the echelon code 0 (Army
// Group) to 8 (Section). Echelons come from an establishment byte, so every
// lookup reads an index outside 0..8 at its nearest end.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"

class ForceGroupValues;
class ScenBaseForce;

// The echelon of a body of men: fewer than 15 (or none) is a Section.
int GetEchelonForPersonnel(int32_t count);
// 150, 120, 80, 60, 40, 30, 20, 20, 20 minutes.
ZRDuration GetOrdersDelayTimeForEchelon(int echelon);
// By the echelon of the values' personnel times the fraction (whole men).
ZRDuration GetOrdersDelayTime(const ForceGroupValues& values, CPodFloat fraction);
// The floor of staff efficiency under overload: 0.5 .. 0.05.
CPodFloat GetMinimumStaffEfficiency(int echelon);
// The load, in capacities, at which the floor is reached: 2 .. 4.
CPodFloat GetStaffOverloadLimit(int echelon);
// By the unit type's echelon, or by the size of the whole force of the mission
// of the unit's current task.
ZRDuration GetStandingProcedureInterval(const ScenBaseForce& unit);
// How far the planners look for the enemy of a unit: by the unit type's
// echelon, or by the echelon of the values' men with 1500 more for an
// armoured group.
int32_t GetEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values);
int32_t GetCloseEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values);
