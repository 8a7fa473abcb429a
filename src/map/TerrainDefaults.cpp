/*
 * Serves default coefficients from constant tables written in thousandths. The per-code factors
 * and visibility values are spread at compile time into arrays indexed by terrain code, already in
 * raw fixed-point form. The small protection, weather, light and open-movement tables stay in
 * thousandths and are converted at each call. The getters check their indices first and answer
 * zero outside the tables.
 */
#include "map/TerrainDefaults.h"

#include "map/TerrainCodes.h"

#include <array>

namespace TerrainDefaults {

namespace {

// Decimals in thousandths, exactly as the tables hold them.
struct Row {
    int code;
    // A plain integer, unlike the factors beside it: MakeTables copies it without scaling.
    int obstacle;
    int32_t hitDirect, hitArea, foot, motorised;
};

// Sparse list, one row per code, in any order. A code without a row, such as 2 or 25, keeps zeros
// in all four tables, which reads the same as a row that holds zeros.
constexpr Row kFactors[] = {
    {3, 0, 410, 410, 350, 50},       {4, 0, 610, 500, 370, 80},
    {5, 0, 610, 610, 200, 30},       {6, 0, 1000, 1000, 1000, 1000},
    {7, 0, 800, 800, 500, 40},       {9, 0, 1000, 1000, 0, 0},
    {10, 0, 1000, 1000, 0, 0},       {12, 6, 810, 1000, 400, 120},
    {13, 10, 410, 1150, 300, 40},    {14, 0, 1000, 1000, 500, 280},
    {15, 3, 900, 1000, 370, 60},     {17, 14, 200, 410, 200, 100},
    {18, 10, 410, 610, 310, 140},    {19, 7, 610, 810, 410, 200},
    {20, 10, 410, 610, 350, 100},    {21, 7, 410, 610, 310, 140},
    {23, 7, 150, 300, 200, 10},      {41, 0, 1000, 1000, 0, 0},
    {42, 0, 1000, 1000, 1000, 1000}, {43, 0, 1000, 1000, 1000, 860},
    {44, 0, 1000, 1000, 1000, 30},   {45, 0, 1000, 1000, 750, 400},
    {46, 0, 1000, 1000, 500, 200},   {47, 0, 1000, 1000, 400, 150},
    {48, 0, 1000, 1000, 300, 100},   {49, 0, 1000, 1000, 50, 10},
    {50, 0, 1000, 1000, 0, 0},       {52, 0, 1000, 1000, 650, 100},
    {53, 0, 1000, 1000, 300, 100},   {55, 0, 1000, 1000, 100, 100},
    {56, 0, 1000, 1000, 200, 50},    {60, 2, 410, 810, 200, 500},
};

// One code's reductions, in the index order of GetVisibilityReduction: target kind 1 with target
// state 2 is values[5].
struct VisibilityRow {
    int code;
    int32_t values[kVisibilityReductionCount];
};

constexpr VisibilityRow kVisibility[] = {
    {3, {200, 120, 120, 50, 60, 80, 40, 40, 50}},
    {4, {250, 130, 160, 130, 60, 80, 80, 40, 50}},
    {5, {100, 30, 40, 30, 10, 10, 20, 10, 10}},
    {6, {50, 20, 20, 30, 10, 10, 20, 10, 10}},
    {7, {250, 130, 120, 50, 60, 80, 40, 40, 50}},
    {12, {100, 30, 40, 50, 30, 30, 40, 20, 20}},
    {13, {500, 500, 500, 500, 400, 400, 500, 400, 400}},
    {14, {60, 20, 20, 30, 10, 10, 20, 10, 10}},
    {15, {250, 160, 200, 130, 80, 100, 100, 70, 70}},
    {17, {500, 340, 340, 340, 200, 250, 250, 130, 130}},
    {18, {330, 200, 250, 200, 100, 130, 130, 70, 70}},
    {19, {250, 160, 200, 160, 80, 100, 100, 50, 50}},
    {20, {500, 500, 500, 500, 500, 500, 500, 500, 500}},
    {21, {250, 160, 200, 160, 80, 100, 100, 50, 50}},
    {23, {500, 340, 250, 340, 200, 130, 340, 250, 130}},
};

constexpr int32_t kProtection[kProtectionBands][kDeploymentStates] = {
    {1000, 670, 330, 200, 150, 125}, {810, 580, 365, 250, 200, 122},
    {610, 500, 400, 300, 250, 120},  {410, 350, 300, 250, 200, 115},
    {200, 180, 160, 140, 133, 110},  {150, 140, 130, 120, 110, 100},
};

// In thousandths and falling, because GetProtectionBand takes the first bound that the factor
// exceeds. Band 5 has no bound and takes what is left, hence one entry fewer than there are bands.
constexpr int32_t kBandLowerBounds[kProtectionBands - 1] = {810, 610, 410, 200, 150};

constexpr int32_t kWeather[kWeatherCount] = {1000, 950, 850, 750, 500};
// Entries 0 to 5 fall from 750 to 100, but the last one, 6, is the full 1000, so a higher index
// does not always mean less visibility.
constexpr int32_t kLight[kLightCount] = {750, 300, 250, 200, 150, 100, 1000};
constexpr int32_t kOpenMovement[kMovementClassCount] = {500, 500, 200, 500, 280, 280};

// Per-code tables filled once, in raw form.
struct Tables {
    std::array<int, TerrainCode::kCount> obstacle{};
    std::array<std::array<int32_t, kHitEffectCount>, TerrainCode::kCount> hit{};
    std::array<int32_t, TerrainCode::kCount> foot{};
    std::array<int32_t, TerrainCode::kCount> motorised{};
    std::array<std::array<int32_t, kVisibilityReductionCount>, TerrainCode::kCount> visibility{};
};

// Runs in the compiler, where a row whose code lies outside the arrays stops the build instead of
// writing past them. If two rows had the same code, the later one would win.
constexpr Tables MakeTables()
{
    Tables t;
    for (const Row& r : kFactors) {
        t.obstacle[r.code] = r.obstacle;
        // 410 thousandths become (410 * 4096 + 500) / 1000 = 1679 raw; 1000 become 4096, which is
        // 1.0.
        t.hit[r.code] = {RawFromThousandths(r.hitDirect), RawFromThousandths(r.hitArea)};
        t.foot[r.code] = RawFromThousandths(r.foot);
        t.motorised[r.code] = RawFromThousandths(r.motorised);
    }
    for (const VisibilityRow& r : kVisibility) {
        for (int i = 0; i < kVisibilityReductionCount; ++i) {
            t.visibility[r.code][i] = RawFromThousandths(r.values[i]);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

bool InRange(int index, int count) { return index >= 0 && index < count; }

// For the tables kept in thousandths; the values in kTables are raw already and must not pass
// through here again.
CPodFloat Factor(int32_t thousandths) { return CPodFloat::FromRaw(RawFromThousandths(thousandths)); }

}  // namespace

int GetObstacleHeight(int code)
{
    return IsTerrainCode(code) ? kTables.obstacle[code] : 0;
}

CPodFloat GetHitEffect(int code, int index)
{
    // Both indices are tested before the table is touched, so a bad index reads as factor 0 and
    // not as the neutral 1.0.
    if (!IsTerrainCode(code) || !InRange(index, kHitEffectCount)) {
        return CPodFloat();
    }
    return CPodFloat::FromRaw(kTables.hit[code][index]);
}

CPodFloat GetFootMovement(int code)
{
    return IsTerrainCode(code) ? CPodFloat::FromRaw(kTables.foot[code]) : CPodFloat();
}

CPodFloat GetMotorisedMovement(int code)
{
    return IsTerrainCode(code) ? CPodFloat::FromRaw(kTables.motorised[code]) : CPodFloat();
}

CPodFloat GetVisibilityReduction(int code, int index)
{
    if (!IsTerrainCode(code) || !InRange(index, kVisibilityReductionCount)) {
        return CPodFloat();
    }
    return CPodFloat::FromRaw(kTables.visibility[code][index]);
}

CPodFloat GetProtection(int band, int deployment)
{
    if (!InRange(band, kProtectionBands) || !InRange(deployment, kDeploymentStates)) {
        return CPodFloat();
    }
    return Factor(kProtection[band][deployment]);
}

int GetProtectionBand(CPodFloat factor)
{
    for (int band = 0; band < kProtectionBands - 1; ++band) {
        // Compared in raw form, with the bound rounded just as the factors are, so that a factor
        // equal to a bound falls into the next band: 0.81 is raw 3318 on both sides, not greater,
        // and gives band 1, while 1.0 gives band 0. Zero and negative factors reach band 5.
        if (factor.GetRaw() > RawFromThousandths(kBandLowerBounds[band])) {
            return band;
        }
    }
    return kProtectionBands - 1;
}

CPodFloat GetWeatherVisibility(int weather)
{
    // Weather 1 gives 950 thousandths, raw 3891.
    return InRange(weather, kWeatherCount) ? Factor(kWeather[weather]) : CPodFloat();
}

CPodFloat GetLightVisibility(int light)
{
    return InRange(light, kLightCount) ? Factor(kLight[light]) : CPodFloat();
}

CPodFloat GetOpenMovement(int movementClass)
{
    return InRange(movementClass, kMovementClassCount) ? Factor(kOpenMovement[movementClass])
                                                       : CPodFloat();
}

}  // namespace TerrainDefaults
