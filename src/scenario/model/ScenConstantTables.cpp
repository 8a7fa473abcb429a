/*
 * Holds the constant tables and the lookups that read them. The echelon lookups share one clamp,
 * so they index within their tables for whatever code is passed, while direct readers of the
 * arrays must keep to the bounds themselves.
 */
#include "scenario/model/ScenConstantTables.h"

namespace {

// Being constexpr, it lets the tables be initialised at compile time, before dynamic initialisers
// run.
constexpr CPodFloat F(double d) { return CPodFloat(d); }

// An echelon of -1 reads entry 0 and one of 12 reads entry 8.
int ClampEchelon(int echelon)
{
    return echelon < 0 ? 0 : echelon >= kEchelonCount ? kEchelonCount - 1 : echelon;
}

constexpr CPodFloat kPriorityMax = CPodFloat(5.0);
constexpr CPodFloat kPriorityHigh = CPodFloat(2.5);
constexpr CPodFloat kPriorityMedium = CPodFloat(1.0);
constexpr CPodFloat kPriorityLow = CPodFloat(0.5);
constexpr CPodFloat kPriorityMinimum = CPodFloat(0.25);

} // namespace

const CPodFloat StandardStockDays[kEchelonCount] = {F(14), F(10), F(7), F(5), F(3), F(2), F(1), F(1), F(1)};
const CPodFloat StaffEfficiencyFactors[kEchelonCount] = {F(0.5), F(0.5),  F(0.33), F(0.25), F(0.2),
                                                         F(0.1), F(0.05), F(0.05), F(0.05)};
const CPodFloat OrdersDelayFactors[kEchelonCount] = {F(2.0), F(2.0), F(2.5), F(2.5), F(3.0),
                                                     F(3.0), F(4.0), F(4.0), F(4.0)};

// Column 0 is zero in every row, and rows 0, 1, 4 and 9 to 12 are zero throughout.
const CPodFloat FormationDirectionFactors[kFormationTypeCount][3] = {
    {F(0.0), F(0.0), F(0.0)}, {F(0.0), F(0.0), F(0.0)}, {F(0.0), F(0.6), F(0.9)}, {F(0.0), F(0.9), F(0.9)},
    {F(0.0), F(0.0), F(0.0)}, {F(0.0), F(0.2), F(0.8)}, {F(0.0), F(0.5), F(0.9)}, {F(0.0), F(0.5), F(0.9)},
    {F(0.0), F(0.5), F(0.9)}, {F(0.0), F(0.0), F(0.0)}, {F(0.0), F(0.0), F(0.0)}, {F(0.0), F(0.0), F(0.0)},
    {F(0.0), F(0.0), F(0.0)},
};

const CPodFloat TaskPriorityLevels[kTaskPriorityLevelCount] = {kPriorityMax, kPriorityHigh, kPriorityMedium,
                                                                kPriorityLow, kPriorityMinimum};

CPodFloat GetStandardStockDays(int echelon) { return StandardStockDays[ClampEchelon(echelon)]; }

CPodFloat GetStaffEfficiencyFactor(int echelon) { return StaffEfficiencyFactors[ClampEchelon(echelon)]; }

CPodFloat GetOrdersDelayFactor(int echelon) { return OrdersDelayFactors[ClampEchelon(echelon)]; }

int NearestTaskPriorityLevel(CPodFloat priority)
{
    int nearest = 0;
    // The strict comparison keeps the earlier, higher level on a tie: 0.75 lies 0.25 from both 1.0
    // and 0.5 and gives index 2.
    for (int i = 1; i < kTaskPriorityLevelCount; ++i)
        if (Abs(TaskPriorityLevels[i] - priority) < Abs(TaskPriorityLevels[nearest] - priority))
            nearest = i;
    return nearest;
}
