#pragma once
// Default terrain coefficients: what a new map's layers and root start with,
// by terrain code. Factors are made from their decimals as value x 4096 + 0.5,
// truncated; codes outside 0-60 and indices out of range read 0.
#include <cstdint>

#include "foundation/base/PodFloat.h"

namespace TerrainDefaults {

// Raw fixed-point word of a decimal given in thousandths, rounded as the
// program makes its constants.
constexpr int32_t RawFromThousandths(int32_t thousandths)
{
    return (thousandths * 4096 + 500) / 1000;
}

constexpr int kHitEffectCount = 2;           // 0 direct fire, 1 area fire
constexpr int kVisibilityReductionCount = 9; // 3 x target kind + target state
constexpr int kProtectionBands = 6;
constexpr int kDeploymentStates = 6;
constexpr int kWeatherCount = 5;
constexpr int kLightCount = 7;
constexpr int kMovementClassCount = 6;

int GetObstacleHeight(int code);
CPodFloat GetHitEffect(int code, int index);
CPodFloat GetFootMovement(int code);
CPodFloat GetMotorisedMovement(int code);
CPodFloat GetVisibilityReduction(int code, int index);

// The protection table: row by terrain-factor band, column by deployment state.
CPodFloat GetProtection(int band, int deployment);
// The first band whose lower bound a terrain factor lies above:
// 0.81, 0.61, 0.41, 0.2, 0.15, else band 5.
int GetProtectionBand(CPodFloat factor);

// Map-wide defaults a new map gets.
CPodFloat GetWeatherVisibility(int weather);
CPodFloat GetLightVisibility(int light);
CPodFloat GetOpenMovement(int movementClass);

}  // namespace TerrainDefaults
