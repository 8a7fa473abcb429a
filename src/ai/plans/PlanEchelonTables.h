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
// The whole men of the values' personnel times the fraction. Formed in 64
// bits: a 32-bit product of men and the raw fraction wraps above 524,287 men.
int32_t GetEffectivePersonnel(const ForceGroupValues& values, CPodFloat fraction);

// 180, 120, 90, 60, 45, 30, 20, 20, 20 minutes.
ZRDuration GetPlanningTimeForEchelon(int echelon);
// 60, 50, 45, 40, 35, 30, 20, 20, 20 minutes.
ZRDuration GetReorganisationTimeForEchelon(int echelon);
// 150, 120, 80, 60, 40, 30, 20, 20, 20 minutes.
ZRDuration GetOrdersDelayTimeForEchelon(int echelon);
// The entries at the echelon of the effective personnel.
ZRDuration GetPlanningTime(const ForceGroupValues& values, CPodFloat fraction);
ZRDuration GetReorganisationTime(const ForceGroupValues& values, CPodFloat fraction);
// 240, 240, 180, 120, then 60 minutes from Brigade down.
ZRDuration GetAttackTimeAllowance(const ForceGroupValues& values, CPodFloat fraction);
ZRDuration GetOrdersDelayTime(const ForceGroupValues& values, CPodFloat fraction);
// By the unit type's echelon, or by the size of the whole force of the mission
// of the unit's current task.
ZRDuration GetStandingProcedureInterval(const ScenBaseForce& unit);
// Preparation levels 1 to 3: 360, 540 and 720 minutes; any other level none.
ZRDuration GetPreparationTime(int level);

// How far the planners look for the enemy of a unit: by the unit type's
// echelon, or by the echelon of the values' men with 1500 more for an
// armoured group.
int32_t GetEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values);
int32_t GetCloseEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values);
// 80000 m for an Army Group down to 500 m for a Section.
int32_t GetAttackDistanceForEchelon(int echelon);
// The attack distance of the unit type's echelon, three quarters of it on
// foot, scaled by 0.85 to 1.15 with the staff quality.
int32_t GetAttackDistance(const ScenBaseForce& unit);
// 2000 m (3000 m armoured) times the approach multiplier of the echelon.
int32_t GetApproachDistance(const ForceGroupValues& values, CPodFloat fraction);
// 1000 m (2000 m armoured) times the deployment multiplier of the echelon, and
// half the depth of a Vee of two thirds of the men.
int32_t GetDeploymentDistance(const ForceGroupValues& values, CPodFloat fraction);
// 0.7 to 1.0: a large body of men, or one in a formation that moves badly,
// moves slower.
CPodFloat GetSizeMoveFactor(int32_t count, int formationType);

// Days of stock a depot holds for a superior of the echelon: 14 .. 1.
CPodFloat GetDepotStockDays(int echelon);
// The floor of staff efficiency under overload: 0.5 .. 0.05.
CPodFloat GetMinimumStaffEfficiency(int echelon);
// The load, in capacities, at which the floor is reached: 2 .. 4.
CPodFloat GetStaffOverloadLimit(int echelon);

// How long orders take to pass from the unit down to its companies: 5 minutes
// and, at each level to Company, 5 more and the level's orders delay scaled by
// the scenario's delay factor; a foot unit's running total grows by a third at
// each level.
ZRDuration GetOrdersCascadeTime(const ScenBaseForce& unit);
