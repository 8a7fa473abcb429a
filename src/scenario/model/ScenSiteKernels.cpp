// The scoring kernels of the side's location searches. Each constant is turned
// into fixed point by itself, so the totals are sums of rounded weights.
#include "scenario/model/ScenSiteCandidates.h"

#include <algorithm>

namespace {

// Distance at which most distance terms stop growing, and the divisor that turns a distance into a
// share.
constexpr int32_t kRange = 10000;

CPodFloat SiteKernelsClamp01(CPodFloat value)
{
    if (value < CPodFloat())
        return CPodFloat();
    if (value > CPodFloat(1))
        return CPodFloat(1);
    return value;
}

// Not clamped: callers test the range first where it matters, while PairA passes differences,
// which turn negative when the enemy is the nearer. Enemy 2000 and own units 5000 give -0.3.
CPodFloat OfRange(int32_t distance)
{
    return CPodFloat::Ratio(distance, kRange);
}

CPodFloat LerpDown(CPodFloat t, CPodFloat weight)
{
    return CPodFloat::Interpolate(t, CPodFloat(), weight, 1);
}

CPodFloat LerpUp(CPodFloat t, CPodFloat weight)
{
    return CPodFloat::Interpolate(t, CPodFloat(), weight, 0);
}

// The weight times the distance's share of the range, or the whole weight
// from the range on.
CPodFloat DistanceTerm(CPodFloat weight, int32_t distance)
{
    // A source distance left at its default of 99999 therefore costs the whole weight.
    return distance < kRange ? weight * OfRange(distance) : weight;
}

CPodFloat SearchDistanceTerm(CPodFloat weight, const SiteCandidateBase& c)
{
    // Being close to the search point pays only when the bearing cosine is -0.33 or less. With
    // weight 0.1 and distance 4000, a cosine of -0.5 costs 0.04 and a cosine of 0 costs the full
    // 0.1.
    if (c.bearingCosine <= CPodFloat(-0.33) && c.searchPointDistance < kRange)
        return weight * OfRange(c.searchPointDistance);
    return weight;
}

// Pair A: the enemy nearer than the own units, by unit and by control cell.
CPodFloat PairA(const SiteCandidateBase& c)
{
    const CPodFloat first = LerpDown(OfRange(c.enemyDistance - c.ownUnitDistance), CPodFloat(0.5));
    const CPodFloat second = LerpDown(OfRange(c.enemyCellDistance - c.ownCellDistance), CPodFloat(0.25));
    // The larger part counts, not the sum, so the pair takes up 0.5 in the kernel totals and its
    // 0.25 part adds nothing there.
    return Max(first, second);
}

// Pair B: distance from the enemy beyond the range.
CPodFloat PairB(const SiteCandidateBase& c)
{
    const CPodFloat first = c.enemyDistance < kRange
                                ? CPodFloat(0.5) * (CPodFloat(1) - OfRange(c.enemyDistance))
                                : CPodFloat(0.5);
    const CPodFloat second = c.enemyCellDistance < kRange
                                 ? CPodFloat(0.25) * (CPodFloat(1) - OfRange(c.enemyCellDistance))
                                 : CPodFloat(0.25);
    return Max(first, second);
}

// A cost in three steps, with limits at the cosines of 120 and 150 degrees. The depot kernel gets
// 0.4, 0.2 or 0 from it, the rear kernel 0.175, 0.125 or 0.
CPodFloat BearingTerm(CPodFloat weight, CPodFloat ahead, CPodFloat side, CPodFloat cosine)
{
    if (cosine > CPodFloat(-0.5))
        return weight * ahead;
    if (cosine > CPodFloat(-0.866))
        return weight * side;
    return CPodFloat();
}

CPodFloat EnemyFireTerm(const SiteCandidateBase& c)
{
    // Integer division, with a floor of 1 so that weak groups do not divide by zero. A group value
    // of 90 gives 4, so a cover of 3 becomes a ratio of 0.75; anything below 40 gives 1.
    const int u = std::max(1, c.groupAntiPersonnel / 20);
    return LerpUp(CPodFloat::Ratio(c.enemyFireCover, u), CPodFloat(0.33));
}

CPodFloat FireFactor(int cover)
{
    // Tested from the highest step down, so the first match decides: a cover of 12 gives 0.5. Zero
    // or less falls through to the full factor.
    if (cover >= 25)
        return CPodFloat();
    if (cover >= 20)
        return CPodFloat(0.1);
    if (cover >= 15)
        return CPodFloat(0.25);
    if (cover >= 10)
        return CPodFloat(0.5);
    if (cover >= 5)
        return CPodFloat(0.75);
    if (cover >= 2)
        return CPodFloat(0.9);
    if (cover == 1)
        return CPodFloat(0.95);
    return CPodFloat(1);
}

} // namespace

CPodFloat GetDepotKernelWeight(bool airSupply)
{
    // Must stay in step with the terms of ScoreDepotSiteCandidate, in the same order. The totals
    // come to about 3.16 with air supply and 2.86 without.
    return CPodFloat(0.1) + (airSupply ? CPodFloat(0.5) : CPodFloat(0.2)) + CPodFloat(0.5) + CPodFloat(0.5) +
           CPodFloat(0.4) + CPodFloat(0.5) + CPodFloat(0.33) + CPodFloat(0.33);
}

CPodFloat GetRearKernelWeight()
{
    return CPodFloat(0.15) + CPodFloat(0.15) + CPodFloat(0.5) + CPodFloat(0.5) + CPodFloat(0.25) +
           CPodFloat(0.25) + CPodFloat(0.33) + CPodFloat(0.33);
}

CPodFloat GetMoveKernelWeight()
{
    return Max(CPodFloat(1.0), CPodFloat(0.5)) + CPodFloat(0.25) + CPodFloat(0.33) + CPodFloat(0.25) +
           CPodFloat(0.2) + CPodFloat(0.35) + CPodFloat(0.2) + CPodFloat(0.4);
}

void ScoreDepotSiteCandidate(DepotSiteCandidate& c, CPodFloat roughGroundScore, int roadCells)
{
    if (roadCells == 0) {
        // The flag is set here but never cleared, so a record that is scored again keeps an
        // earlier rejection.
        c.rejected = 1;
        return;
    }
    const CPodFloat sourceWeight = c.airSupply ? CPodFloat(0.5) : CPodFloat(0.2);
    CPodFloat sum = SearchDistanceTerm(CPodFloat(0.1), c);
    sum += DistanceTerm(sourceWeight, c.sourceDistance);
    sum += PairA(c);
    sum += PairB(c);
    sum += BearingTerm(CPodFloat(0.4), CPodFloat(1), CPodFloat(0.5), c.bearingCosine);
    if (c.insideNearSquare)
        sum += CPodFloat(0.5);
    sum += CPodFloat(0.33) * roughGroundScore;
    sum += EnemyFireTerm(c);
    // The divisor has to be asked for with the same air supply flag that chose the source weight,
    // or the cost would be scaled against the wrong total.
    c.score = SiteKernelsClamp01(sum / GetDepotKernelWeight(c.airSupply != 0));
}

CPodFloat ScoreRearSiteCandidate(const RearSiteCandidate& c, CPodFloat builtUpScore)
{
    CPodFloat sum = SearchDistanceTerm(CPodFloat(0.15), c);
    sum += DistanceTerm(CPodFloat(0.15), c.sourceDistance);
    sum += PairA(c);
    sum += PairB(c);
    sum += BearingTerm(CPodFloat(0.25), CPodFloat(0.7), CPodFloat(0.5), c.bearingCosine);
    sum += CPodFloat(0.33) * builtUpScore;
    sum += EnemyFireTerm(c);
    return SiteKernelsClamp01(sum / GetRearKernelWeight());
}

CPodFloat ScoreMoveLocationCandidate(const MoveLocationCandidate& c, int32_t largestEnemyDistance,
                                     bool supportOrBase)
{
    // Merit of the enemy distance, with a jump at 3000. If the largest distance is 8000, a
    // candidate at 4000 gets 0.5 + 0.5 * 0.5 = 0.75 and one at 2000 gets 0.5 * 0.25 = 0.125. The
    // middle case has no zero test because the largest distance is expected to cover this
    // candidate too.
    CPodFloat distance;
    if (c.enemyDistance >= kRange)
        distance = CPodFloat(1);
    else if (c.enemyDistance >= 3000)
        distance = CPodFloat(0.5) + CPodFloat(0.5) * SiteKernelsClamp01(CPodFloat::Ratio(c.enemyDistance, largestEnemyDistance));
    else if (largestEnemyDistance > 0)
        distance = CPodFloat(0.5) * SiteKernelsClamp01(CPodFloat::Ratio(c.enemyDistance, largestEnemyDistance));
    else
        distance = CPodFloat(0.5);
    const CPodFloat cell = c.enemyCellDistance >= kRange ? CPodFloat(1) : OfRange(c.enemyCellDistance);

    // The cell distance can only raise the merit, at half weight: a distance merit of 0.125 with a
    // cell share of 0.6 gives 0.3.
    CPodFloat sum = Max(CPodFloat(1.0) * distance, CPodFloat(0.5) * cell);
    // Capped only from above, so a negative cosine lowers the sum; the final clamp keeps the
    // result from going below zero.
    sum += CPodFloat(0.25) * Min(CPodFloat(1), c.objectiveCosine);
    CPodFloat open0 = CPodFloat(0.33) * c.openness0;
    CPodFloat open1 = CPodFloat(0.25) * c.openness1;
    CPodFloat cellOpen = CPodFloat(0.2) * c.cellOpenness;
    // Only the terms shrink. The divisor keeps the full weights, so open ground lifts these
    // groups' scores less.
    if (supportOrBase) {
        open0 = open0 * CPodFloat(0.25);
        open1 = open1 * CPodFloat(0.5);
        cellOpen = cellOpen * CPodFloat(0.25);
    }
    sum += open0 + open1 + cellOpen;
    sum += CPodFloat(0.35) * c.roleFactor;
    sum += CPodFloat(0.2) * c.speedFactor;
    sum += CPodFloat(0.4) * FireFactor(c.enemyFireCover);
    return SiteKernelsClamp01(sum / GetMoveKernelWeight());
}
