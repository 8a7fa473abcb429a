/*
 * Judges a single terrain cell by fixed lists of codes and weights, without walking the map or
 * keeping any changing state. Most answers come from the first listed code that the cell carries,
 * so the order of a list is part of its rule. The templates in the header collect the cells around
 * a point, pass each one through these functions and combine the results. For fire, they first
 * merge the layers' effects with CombineHitEffects and then multiply by a deployment factor.
 */
#include "map/MapTerrainQueries.h"

#include "map/TerrainDefaults.h"

namespace TerrainQuery {

namespace TC = TerrainCode;

namespace {

struct Weighted {
    int code;
    CPodFloat weight;
};

// Returns the weight of the first match, not the largest or a sum, so moving an entry changes the
// result for cells that carry several codes.
template <size_t N>
CPodFloat FirstOf(const TerrainCell& cell, const Weighted (&list)[N], CPodFloat none)
{
    for (const Weighted& w : list)
        if (cell.Has(w.code)) return w.weight;
    return none;
}

template <size_t N>
bool HasAny(const TerrainCell& cell, const int (&codes)[N])
{
    for (int code : codes)
        if (cell.Has(code)) return true;
    return false;
}

const int kUrbanCodes[] = {TC::kCity, TC::kTown, TC::kVillage, TC::kFactory, TC::kIndustrial, TC::kFort};
// The urban codes plus woods, light woods and orchard; a new urban code has to be added to both
// lists.
const int kCoverCodes[] = {TC::kCity,       TC::kTown,  TC::kVillage, TC::kFactory,
                           TC::kIndustrial, TC::kFort,  TC::kLightWoods, TC::kWoods, TC::kOrchard};

}  // namespace

CPodFloat GetAreaFireDeploymentFactor(int deployment)
{
    static const CPodFloat kFactors[6] = {CPodFloat(1.0),  CPodFloat(0.5),  CPodFloat(0.33),
                                          CPodFloat(0.2),  CPodFloat(0.15), CPodFloat(0.1)};
    return deployment >= 0 && deployment < 6 ? kFactors[deployment] : CPodFloat(1);
}

// The terrain factor only picks the row here. GetTerrainFactor multiplies the result by that same
// factor again, so under direct fire the terrain counts twice.
CPodFloat GetProtectionFactor(int deployment, CPodFloat terrainFactor)
{
    return TerrainDefaults::GetProtection(TerrainDefaults::GetProtectionBand(terrainFactor), deployment);
}

CPodFloat CombineHitEffects(int deployment, int formation, const CPodFloat* area, const CPodFloat* vegetation,
                            const CPodFloat* line)
{
    CPodFloat q = area ? *area : CPodFloat(1);
    if (vegetation) q *= *vegetation;
    if (formation != 1) return q;  // lines count only for a road column
    const CPodFloat p = line ? *line : CPodFloat(1);
    if (deployment == 0) return p;
    // Past deployment 0 a line can only raise the factor, so one lower than the ground's is
    // ignored.
    if (p < q) return q;
    return q + (p - q) * (deployment == 1 ? CPodFloat(0.75) : CPodFloat(0.5));
}

bool IsUrbanCell(const TerrainCell& cell) { return HasAny(cell, kUrbanCodes); }
bool IsCoverCell(const TerrainCell& cell) { return HasAny(cell, kCoverCodes); }

bool IsBridgeOrFerry(const TerrainCell& cell)
{
    const int c = cell.GetCrossingClass();
    return c != 0 && c != TerrainCell::GetCrossingClassOf(TC::kCrossingPoint);
}

bool IsCrossingPoint(const TerrainCell& cell)
{
    return cell.GetCrossingClass() == TerrainCell::GetCrossingClassOf(TC::kCrossingPoint);
}

CPodFloat GetCloseTerrainWeight(const TerrainCell& cell)
{
    // Sorted from high to low, so a cell with several codes scores by its highest weight; a new
    // entry must keep that order.
    static const Weighted kList[] = {
        {TC::kCity, CPodFloat(5.0)},    {TC::kFactory, CPodFloat(5.0)}, {TC::kMarsh, CPodFloat(5.0)},
        {TC::kIndustrial, CPodFloat(4.5)}, {TC::kTown, CPodFloat(4.5)}, {TC::kVillage, CPodFloat(4.0)},
        {TC::kWoods, CPodFloat(4.0)},   {TC::kBroken, CPodFloat(4.0)},  {TC::kPolder, CPodFloat(3.5)},
        {TC::kFort, CPodFloat(3.5)},    {TC::kOrchard, CPodFloat(2.5)}, {TC::kLightWoods, CPodFloat(2.0)},
    };
    return FirstOf(cell, kList, CPodFloat());
}

CPodFloat GetRoughGoingWeight(const TerrainCell& cell)
{
    static const Weighted kList[] = {
        {TC::kMarsh, CPodFloat(5.0)},   {TC::kBroken, CPodFloat(4.5)},     {TC::kWoods, CPodFloat(4.5)},
        {TC::kOrchard, CPodFloat(4.25)}, {TC::kPolder, CPodFloat(4.0)},    {TC::kLightWoods, CPodFloat(3.5)},
        {TC::kFort, CPodFloat(3.0)},    {TC::kCity, CPodFloat(3.0)},       {TC::kTown, CPodFloat(2.75)},
        {TC::kVillage, CPodFloat(2.5)}, {TC::kFactory, CPodFloat(2.25)},   {TC::kIndustrial, CPodFloat(2.0)},
    };
    return FirstOf(cell, kList, CPodFloat());
}

// Leaves weight untouched when it returns false, so callers must test the result first. The best
// road comes first in the list and decides.
bool GetRoadWeight(const TerrainCell& cell, CPodFloat& weight)
{
    static const Weighted kRoads[] = {{TC::kHighway, CPodFloat(0.5)},
                                      {TC::kRoad, CPodFloat(0.35)},
                                      {TC::kMinorRoad, CPodFloat(0.25)},
                                      {TC::kTrack, CPodFloat(0.15)}};
    for (const Weighted& w : kRoads) {
        if (cell.Has(w.code)) {
            weight = w.weight;
            return true;
        }
    }
    return false;
}

// GetScore starts its sum at 1, so four points of weight 4.0 give 17 / 4 / 6, about 0.71. With no
// points the division is skipped.
CPodFloat FinishScore(CPodFloat sum, int count)
{
    if (count > 0) sum.DivideBy(count);
    sum /= CPodFloat(6.0);
    // Both ends can be reached: road weights taken off may push the sum below 0, and a single
    // point of 5.0 plus a road of 0.5 gives 6.5 / 6.
    Clamp(CPodFloat(), sum, CPodFloat(1));
    return sum;
}

CPodFloat GetPlacementFactorA(const TerrainCell& cell)
{
    static const Weighted kList[] = {
        {TC::kMajorRiver, CPodFloat(0.1)}, {TC::kLake, CPodFloat(0.1)},        {TC::kCity, CPodFloat(0.1)},
        {TC::kWoods, CPodFloat(0.1)},      {TC::kTown, CPodFloat(0.05)},       {TC::kOrchard, CPodFloat(0.03)},
        {TC::kMarsh, CPodFloat(0.02)},     {TC::kIndustrial, CPodFloat(0.02)}, {TC::kFactory, CPodFloat(0.02)},
        {TC::kVillage, CPodFloat(0.02)},   {TC::kLightWoods, CPodFloat(0.01)}, {TC::kPolder, CPodFloat(0.01)},
        {TC::kBeach, CPodFloat(0.01)},
    };
    return FirstOf(cell, kList, CPodFloat(0.005));
}

CPodFloat GetPlacementFactorB(const TerrainCell& cell)
{
    // City and woods stand before the water here, so a cell with both woods and a major river gets
    // 0.6, not 0.2.
    static const Weighted kList[] = {
        {TC::kCity, CPodFloat(0.6)},      {TC::kWoods, CPodFloat(0.6)},       {TC::kMajorRiver, CPodFloat(0.2)},
        {TC::kLake, CPodFloat(0.2)},      {TC::kPolder, CPodFloat(0.2)},      {TC::kBeach, CPodFloat(0.2)},
        {TC::kMarsh, CPodFloat(0.2)},     {TC::kTown, CPodFloat(0.1)},        {TC::kOrchard, CPodFloat(0.1)},
        {TC::kIndustrial, CPodFloat(0.1)}, {TC::kFactory, CPodFloat(0.1)},    {TC::kVillage, CPodFloat(0.05)},
        {TC::kLightWoods, CPodFloat(0.05)},
    };
    return FirstOf(cell, kList, CPodFloat(0.005));
}

// The listed weights are twice those of GetPlacementFactorA in the same order, but the fallback of
// 0.005 is the same.
CPodFloat GetPlacementFactorC(const TerrainCell& cell)
{
    static const Weighted kList[] = {
        {TC::kMajorRiver, CPodFloat(0.2)}, {TC::kLake, CPodFloat(0.2)},        {TC::kCity, CPodFloat(0.2)},
        {TC::kWoods, CPodFloat(0.2)},      {TC::kTown, CPodFloat(0.1)},        {TC::kOrchard, CPodFloat(0.06)},
        {TC::kMarsh, CPodFloat(0.04)},     {TC::kIndustrial, CPodFloat(0.04)}, {TC::kFactory, CPodFloat(0.04)},
        {TC::kVillage, CPodFloat(0.04)},   {TC::kLightWoods, CPodFloat(0.02)}, {TC::kPolder, CPodFloat(0.02)},
        {TC::kBeach, CPodFloat(0.02)},
    };
    return FirstOf(cell, kList, CPodFloat(0.005));
}

CPodFloat GetPreparationTimeFactor(const TerrainCell& cell)
{
    // Not sorted by value: a city cell that also holds a fort gets 0.33, not the fort's 0.15. Any
    // other cell leaves the time unchanged at 1.
    static const Weighted kList[] = {
        {TC::kCity, CPodFloat(0.33)},   {TC::kTown, CPodFloat(0.5)},       {TC::kVillage, CPodFloat(0.75)},
        {TC::kFactory, CPodFloat(0.4)}, {TC::kIndustrial, CPodFloat(0.5)}, {TC::kFort, CPodFloat(0.15)},
    };
    return FirstOf(cell, kList, CPodFloat(1));
}

// The ground plays no part in this time or in the next one; both are the same for every cell.
ZRDuration GetDigInTime(const TerrainCell&) { return ZRDuration(0, 2, 0); }
ZRDuration GetEntrenchTime(const TerrainCell&) { return ZRDuration(2, 0, 0); }

}  // namespace TerrainQuery
