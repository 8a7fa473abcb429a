#pragma once
// Constant tables that the planners, the supply code and the data windows read.
#include "estab/ZRFormationType.h"
#include "foundation/base/PodFloat.h"

// Per-echelon tables, indexed by the echelon code 0 (Army Group) to 8 (Section).
inline constexpr int kEchelonCount = 9;
extern const CPodFloat StandardStockDays[kEchelonCount];
extern const CPodFloat StaffEfficiencyFactors[kEchelonCount];
extern const CPodFloat OrdersDelayFactors[kEchelonCount];
// Entry n of each table; an echelon outside 0..8 reads its nearest end.
CPodFloat GetStandardStockDays(int echelon);
CPodFloat GetStaffEfficiencyFactor(int echelon);
CPodFloat GetOrdersDelayFactor(int echelon);

// Rows by formation type 0..12, columns by a direction class 0..2.
extern const CPodFloat FormationDirectionFactors[kFormationTypeCount][3];

// Task priority values 0..4 (Max, High, Medium, Low, Minimum).
inline constexpr int kTaskPriorityLevelCount = 5;
extern const CPodFloat TaskPriorityLevels[kTaskPriorityLevelCount];
// The index of the level nearest to a priority (the first on ties).
int NearestTaskPriorityLevel(CPodFloat priority);
