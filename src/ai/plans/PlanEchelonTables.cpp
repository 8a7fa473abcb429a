/*
 * Turns the size of a force into the times, distances and factors the planners use. Most queries
 * follow one path: a head count, or the establishment's size for a single unit, becomes an echelon
 * code, and the code picks an entry from a fixed table. Code 0 is the largest force and 8 the
 * smallest. Some figures are then scaled by armour, means of movement, staff quality or the
 * scenario. No state is kept between calls, so results follow the unit, task and scenario as they
 * stand at the time.
 */
#include "ai/plans/PlanEchelonTables.h"

#include <algorithm>

#include "ai/plans/PlanArithmetic.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/model/ScenConstantTables.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

// Sizes the tables and sets the clamp in Index. Raising it alone would leave the integer tables
// with zeros at the end, because C++ fills missing initialisers that way.
constexpr int kEchelonTablesEchelons = 9;
constexpr uint32_t kPlanningMinutes[kEchelonTablesEchelons] = {180, 120, 90, 60, 45, 30, 20, 20, 20};
constexpr uint32_t kReorganisationMinutes[kEchelonTablesEchelons] = {60, 50, 45, 40, 35, 30, 20, 20, 20};
constexpr uint32_t kAttackMinutes[kEchelonTablesEchelons] = {240, 240, 180, 120, 60, 60, 60, 60, 60};
constexpr uint32_t kOrdersMinutes[kEchelonTablesEchelons] = {150, 120, 80, 60, 40, 30, 20, 20, 20};
constexpr uint32_t kProcedureMinutes[kEchelonTablesEchelons] = {1440, 1440, 1440, 720, 360, 240, 120, 120, 120};
constexpr int32_t kEnemySearchRadii[kEchelonTablesEchelons] = {20000, 15000, 10000, 8000, 5000, 3000, 2000, 2000, 2000};
constexpr int32_t kCloseEnemySearchRadii[kEchelonTablesEchelons] = {2000, 2000, 2000, 1000, 1000, 1000, 500, 500, 500};
constexpr int32_t kAttackDistances[kEchelonTablesEchelons] = {80000, 50000, 25000, 16000, 8000, 4000, 2000, 1000, 500};
// Echelon 5 is the pivot of this table and of the deployment one: its 1.0 leaves the base distance
// as it is.
constexpr CPodFloat kApproachMultipliers[kEchelonTablesEchelons] = {
    CPodFloat(4.0), CPodFloat(3.0), CPodFloat(2.5), CPodFloat(2.0), CPodFloat(1.5),
    CPodFloat(1.0), CPodFloat(0.5), CPodFloat(0.5), CPodFloat(0.5)};
constexpr CPodFloat kDeploymentMultipliers[kEchelonTablesEchelons] = {
    CPodFloat(2.0), CPodFloat(1.75), CPodFloat(1.5), CPodFloat(1.25), CPodFloat(1.15),
    CPodFloat(1.0), CPodFloat(0.5), CPodFloat(0.5), CPodFloat(0.5)};
constexpr CPodFloat kSizeMoveFactors[kEchelonTablesEchelons] = {
    CPodFloat(0.5), CPodFloat(0.6), CPodFloat(0.67), CPodFloat(0.75), CPodFloat(0.8),
    CPodFloat(0.85), CPodFloat(1.0), CPodFloat(1.0), CPodFloat(1.0)};

int Index(int echelon)
{
    return std::clamp(echelon, 0, kEchelonTablesEchelons - 1);
}

// A unit without establishment is sized as the smallest.
int TypeEchelon(const ScenBaseForce& unit)
{
    const EstabForce* type = unit.GetEstabForce();
    return Index(type ? type->GetSize() : kEchelonTablesEchelons - 1);
}

int EffectiveEchelon(const ForceGroupValues& values, CPodFloat fraction)
{
    return GetEchelonForPersonnel(GetEffectivePersonnel(values, fraction));
}

// Taking the array by reference with its length makes a table of any other length fail to compile.
ZRDuration Minutes(const uint32_t (&table)[kEchelonTablesEchelons], int echelon)
{
    return ZRDuration(table[Index(echelon)]);
}

// When values are given they replace the unit entirely, and their full personnel counts with no
// fraction applied.
int32_t SearchRadius(const int32_t (&table)[kEchelonTablesEchelons], const ScenBaseForce& unit, const ForceGroupValues* values)
{
    const int echelon = values ? GetEchelonForPersonnel(values->personnel) : TypeEchelon(unit);
    int32_t radius = table[Index(echelon)];
    // The addition is flat, so it matters most to small groups: a radius of 500 becomes 2000,
    // while 20000 becomes only 21500. Without values no armour is considered.
    if (values && values->GetArmourClass() == 1)
        radius += 1500;
    return radius;
}

// A unit without establishment counts as on foot, which shortens its attack distance.
bool IsMotorised(const ScenBaseForce& unit)
{
    const EstabForce* type = unit.GetEstabForce();
    return type && type->UsesMotorisedMovement();
}

} // namespace

// The thresholds must stay in falling order, since the first one reached decides: 20000 men give
// 2, 19999 give 3. Zero and negative counts fall through to 8.
int GetEchelonForPersonnel(int32_t count)
{
    if (count >= 80000)
        return 0;
    if (count >= 40000)
        return 1;
    if (count >= 20000)
        return 2;
    if (count >= 6000)
        return 3;
    if (count >= 1000)
        return 4;
    if (count >= 250)
        return 5;
    if (count >= 60)
        return 6;
    if (count >= 15)
        return 7;
    return 8;
}

int32_t GetEffectivePersonnel(const ForceGroupValues& values, CPodFloat fraction)
{
    return unitmath::WholeTimes(values.personnel, fraction);
}

ZRDuration GetPlanningTimeForEchelon(int echelon)
{
    return Minutes(kPlanningMinutes, echelon);
}

ZRDuration GetReorganisationTimeForEchelon(int echelon)
{
    return Minutes(kReorganisationMinutes, echelon);
}

ZRDuration GetOrdersDelayTimeForEchelon(int echelon)
{
    return Minutes(kOrdersMinutes, echelon);
}

ZRDuration GetPlanningTime(const ForceGroupValues& values, CPodFloat fraction)
{
    return GetPlanningTimeForEchelon(EffectiveEchelon(values, fraction));
}

ZRDuration GetReorganisationTime(const ForceGroupValues& values, CPodFloat fraction)
{
    return GetReorganisationTimeForEchelon(EffectiveEchelon(values, fraction));
}

ZRDuration GetAttackTimeAllowance(const ForceGroupValues& values, CPodFloat fraction)
{
    return Minutes(kAttackMinutes, EffectiveEchelon(values, fraction));
}

ZRDuration GetOrdersDelayTime(const ForceGroupValues& values, CPodFloat fraction)
{
    return GetOrdersDelayTimeForEchelon(EffectiveEchelon(values, fraction));
}

// Starts from the type's echelon and replaces it only if every link from real force to group
// values exists; one null link keeps the type's. A unit of echelon 6 has 120 minutes, but 720 when
// its mission's force has 7000 men.
ZRDuration GetStandingProcedureInterval(const ScenBaseForce& unit)
{
    int echelon = TypeEchelon(unit);
    const ScenRealForce* real = unit.AsReal();
    if (ScenTask* task = real ? real->GetCurrentTask() : nullptr) {
        ScenMissionPlan* plan = task->GetMissionPlan();
        ScenForceGroup* group = plan ? plan->GetTotalForceGroup() : nullptr;
        if (const ForceGroupValues* values = group ? group->GetValues() : nullptr)
            echelon = GetEchelonForPersonnel(values->personnel);
    }
    return Minutes(kProcedureMinutes, echelon);
}

// The level is not an echelon and is not clamped: 4 gives zero, not the 720 of level 3.
ZRDuration GetPreparationTime(int level)
{
    switch (level) {
    case 1: return ZRDuration(360);
    case 2: return ZRDuration(540);
    case 3: return ZRDuration(720);
    default: return ZRDuration(0);
    }
}

int32_t GetEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values)
{
    return SearchRadius(kEnemySearchRadii, unit, values);
}

int32_t GetCloseEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values)
{
    return SearchRadius(kCloseEnemySearchRadii, unit, values);
}

int32_t GetAttackDistanceForEchelon(int echelon)
{
    return kAttackDistances[Index(echelon)];
}

// The two scalings multiply. At echelon 4 the 8000 becomes 6000 on foot, then roughly 5100 to 6900
// depending on the staff.
int32_t GetAttackDistance(const ScenBaseForce& unit)
{
    int32_t distance = GetAttackDistanceForEchelon(TypeEchelon(unit));
    if (!IsMotorised(unit))
        distance = CPodFloatToInt(ScaleFigure(distance, CPodFloat(0.75)));
    const CPodFloat quality = CPodFloat::Interpolate(unit.GetStaffQuality(false), CPodFloat(0.85), CPodFloat(1.15), 0);
    return CPodFloatToInt(ScaleFigure(distance, quality));
}

int32_t GetApproachDistance(const ForceGroupValues& values, CPodFloat fraction)
{
    // The armour sets the base and the echelon the multiplier: an armoured group at echelon 3 gets
    // 3000 times 2.0, or 6000.
    const int32_t base = values.GetArmourClass() == 1 ? 3000 : 2000;
    return CPodFloatToInt(ScaleFigure(base, kApproachMultipliers[Index(EffectiveEchelon(values, fraction))]));
}

int32_t GetDeploymentDistance(const ForceGroupValues& values, CPodFloat fraction)
{
    const int32_t men = GetEffectivePersonnel(values, fraction);
    const int32_t base = values.GetArmourClass() == 1 ? 2000 : 1000;
    int32_t distance = CPodFloatToInt(ScaleFigure(base, kDeploymentMultipliers[Index(GetEchelonForPersonnel(men))]));
    const ScenScenario* scenario = ScenScenario::Get();
    // With no scenario or no Vee record, the distance from the table stands alone.
    if (const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr) {
        // The floor of one keeps the depth from being asked for zero men when the fraction leaves
        // few or none.
        const int32_t depthMen = CPodFloatToInt(Max(CPodFloat(1), ScaleFigure(men, CPodFloat(0.67))));
        distance += vee->GetDepth(depthMen, false) / 2;
    }
    return distance;
}

// Size and formation act together on the upper 0.3 only. At 80000 men with a formation factor of
// 1, size gives 0.5 and the result is 0.7 + 0.15 = 0.85. The clamp keeps the range even if the
// formation factor exceeds 1.
CPodFloat GetSizeMoveFactor(int32_t count, int formationType)
{
    const CPodFloat size = kSizeMoveFactors[Index(GetEchelonForPersonnel(count))];
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    // Without the formation's record the formation slows nobody.
    const CPodFloat formation = effects ? effects->ComputeMovingCohesionFactor() : CPodFloat(1);
    return CPodFloat(0.7) + CPodFloat(0.3) * std::clamp(size * formation, CPodFloat(), CPodFloat(1));
}

CPodFloat GetDepotStockDays(int echelon)
{
    return GetStandardStockDays(echelon);
}

CPodFloat GetMinimumStaffEfficiency(int echelon)
{
    return GetStaffEfficiencyFactor(echelon);
}

// The limit is the orders delay factor itself, so a change to that factor moves this limit too.
CPodFloat GetStaffOverloadLimit(int echelon)
{
    return GetOrdersDelayFactor(echelon);
}

// A motorised unit at echelon 5 with a delay factor of 1 takes 5, then 5 + 30, then 5 + 20: 65
// minutes.
ZRDuration GetOrdersCascadeTime(const ScenBaseForce& unit)
{
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario the factor is zero, and only the fixed five minutes per level remain.
    const CPodFloat delayFactor = scenario ? scenario->GetDelayFactor() : CPodFloat();
    const bool motorised = IsMotorised(unit);
    ZRDuration total(5);
    // Echelons 7 and 8 start past the last level, so the loop never runs and they keep the initial
    // 5 minutes.
    for (int level = TypeEchelon(unit); level <= 6; ++level) {
        total += ZRDuration(5);
        total += GetOrdersDelayTimeForEchelon(level) * delayFactor;
        // Compounds: each level's total grows by a third again on foot.
        if (!motorised)
            total = total * CPodFloat(1.33);
    }
    return total;
}
