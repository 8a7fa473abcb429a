#pragma once
// Default terrain coefficients: what a new map's layers and root start with,
// by terrain code. Factors are raw 20.12 fixed-point words (value x 4096 + 0.5,
// truncated); codes outside 0-60 and indices out of range read 0.
#include <cstdint>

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
int32_t GetHitEffectRaw(int code, int index);
int32_t GetFootMovementRaw(int code);
int32_t GetMotorisedMovementRaw(int code);
int32_t GetVisibilityReductionRaw(int code, int index);

// The protection table: row by terrain-factor band, column by deployment state.
int32_t GetProtectionRaw(int band, int deployment);
// The first band whose lower bound a terrain factor (raw) lies above:
// 0.81, 0.61, 0.41, 0.2, 0.15, else band 5.
int GetProtectionBand(int32_t rawFactor);

// Map-wide defaults a new map gets.
int32_t GetWeatherVisibilityRaw(int weather);
int32_t GetLightVisibilityRaw(int light);
int32_t GetOpenMovementRaw(int movementClass);

}  // namespace TerrainDefaults
