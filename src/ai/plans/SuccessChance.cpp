/*
 * Looks up the chance of success for a force ratio in a table of falling thresholds, and measures
 * the distance between grid cells.
 */
#include "ai/plans/SuccessChance.h"

#include "foundation/base/GridLoc.h"

CPodFloat GetSuccessChance(CPodFloat ratio)
{
    static const struct {
        CPodFloat above;
        CPodFloat chance;
    } kBands[] = {{CPodFloat(10.0), CPodFloat(1.0)}, {CPodFloat(7.0), CPodFloat(0.95)},
                  {CPodFloat(5.0), CPodFloat(0.9)},  {CPodFloat(3.0), CPodFloat(0.85)},
                  {CPodFloat(2.5), CPodFloat(0.75)}, {CPodFloat(2.0), CPodFloat(0.67)},
                  {CPodFloat(1.5), CPodFloat(0.5)},  {CPodFloat(1.0), CPodFloat(0.33)},
                  {CPodFloat(0.5), CPodFloat(0.2)},  {CPodFloat(0.33), CPodFloat(0.1)},
                  {CPodFloat(0.25), CPodFloat(0.05)}};
    // Rows must stay in falling order, since the first match wins. Bounds are exclusive: a ratio
    // of exactly 3.0 misses 0.85 and gives 0.75.
    for (const auto& band : kBands)
        if (ratio > band.above)
            return band.chance;
    return CPodFloat(0.005);
}

int32_t GetGridLocDistance(const GridLoc& a, const GridLoc& b) { return a.GetCentre().DistanceTo(b.GetCentre()); }
