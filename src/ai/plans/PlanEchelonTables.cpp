#include "ai/plans/PlanEchelonTables.h"

#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kEchelons = 9;
constexpr uint32_t kOrdersMinutes[kEchelons] = {150, 120, 80, 60, 40, 30, 20, 20, 20};
constexpr uint32_t kProcedureMinutes[kEchelons] = {1440, 1440, 1440, 720, 360, 240, 120, 120, 120};
// Built once, before any scenario is loaded.
constexpr CPodFloat kMinimumStaffEfficiency[kEchelons] = {
    CPodFloat(0.5), CPodFloat(0.5), CPodFloat(0.33), CPodFloat(0.25), CPodFloat(0.2),
    CPodFloat(0.1), CPodFloat(0.05), CPodFloat(0.05), CPodFloat(0.05)};
constexpr CPodFloat kStaffOverloadLimit[kEchelons] = {
    CPodFloat(2.0), CPodFloat(2.0), CPodFloat(2.5), CPodFloat(2.5), CPodFloat(3.0),
    CPodFloat(3.0), CPodFloat(4.0), CPodFloat(4.0), CPodFloat(4.0)};

int Index(int echelon)
{
    return std::clamp(echelon, 0, kEchelons - 1);
}

} // namespace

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

ZRDuration GetOrdersDelayTimeForEchelon(int echelon)
{
    return ZRDuration(kOrdersMinutes[Index(echelon)]);
}

CPodFloat GetMinimumStaffEfficiency(int echelon)
{
    return kMinimumStaffEfficiency[Index(echelon)];
}

CPodFloat GetStaffOverloadLimit(int echelon)
{
    return kStaffOverloadLimit[Index(echelon)];
}

ZRDuration GetStandingProcedureInterval(const ScenBaseForce& unit)
{
    const EstabForce* estab = unit.GetEstabForce();
    // A unit without establishment is sized as the smallest.
    int echelon = estab ? estab->GetSize() : kEchelons - 1;
    const ScenRealForce* real = unit.AsReal();
    if (ScenTask* task = real ? real->GetCurrentTask() : nullptr) {
        ScenMissionPlan* plan = task->GetMissionPlan();
        ScenForceGroup* group = plan ? plan->GetTotalForceGroup() : nullptr;
        if (const ForceGroupValues* values = group ? group->GetValues() : nullptr)
            echelon = GetEchelonForPersonnel(values->personnel);
    }
    return ZRDuration(kProcedureMinutes[Index(echelon)]);
}

ZRDuration GetOrdersDelayTime(const ForceGroupValues& values, CPodFloat fraction)
{
    const int64_t men = (int64_t(values.personnel) * fraction.GetRaw()) >> 12;
    return GetOrdersDelayTimeForEchelon(GetEchelonForPersonnel(static_cast<int32_t>(std::min<int64_t>(men, INT32_MAX))));
}

namespace {

int32_t SearchRadius(const int32_t (&table)[9], const ScenBaseForce& unit, const ForceGroupValues* values)
{
    int echelon = 8;
    if (values)
        echelon = GetEchelonForPersonnel(values->personnel);
    else if (const EstabForce* type = unit.GetEstabForce())
        echelon = type->GetSize();
    echelon = std::clamp(echelon, 0, 8);
    int32_t radius = table[echelon];
    if (values && values->GetArmourClass() == 1)
        radius += 1500;
    return radius;
}

constexpr int32_t kEnemySearchRadii[9] = {20000, 15000, 10000, 8000, 5000, 3000, 2000, 2000, 2000};
constexpr int32_t kCloseEnemySearchRadii[9] = {2000, 2000, 2000, 1000, 1000, 1000, 500, 500, 500};

} // namespace

int32_t GetEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values)
{
    return SearchRadius(kEnemySearchRadii, unit, values);
}

int32_t GetCloseEnemySearchRadius(const ScenBaseForce& unit, const ForceGroupValues* values)
{
    return SearchRadius(kCloseEnemySearchRadii, unit, values);
}
