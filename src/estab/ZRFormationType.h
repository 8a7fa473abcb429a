#pragma once
// The formation a unit stands in; held as a 32-bit int, stored as one byte.
#include <cstdint>

enum ZRFormationType : int32_t {
    kFormationMob = 0,
    kFormationRoadColumn = 1,
    kFormationLine = 2,
    kFormationSuccessiveLines = 3,
    kFormationSquare = 4,
    kFormationArrowhead = 5,
    kFormationLeftEchelon = 6,
    kFormationRightEchelon = 7,
    kFormationVee = 8,
    kFormationAllRoundDefense = 9,
    kFormationInSitu = 10,
    kFormationUnspecified = 11,
    kFormationNone = 12,
};

inline constexpr int kFormationTypeCount = 13;

// The text the game shows for a formation type; "" outside 0..12.
const char* GetFormationTypeText(int formationType);
