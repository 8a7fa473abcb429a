/*
 * Both orderings let the flag decide first and compare scores only when the two flags are both
 * zero or both non-zero, so no score outweighs the flag.
 */
#include "scenario/model/ScenSiteCandidates.h"

bool MoveLocationCandidateOrder(const MoveLocationCandidate& a, const MoveLocationCandidate& b)
{
    if (a.onWaypoints == 0 && b.onWaypoints != 0)
        return true;
    if (a.onWaypoints != 0 && b.onWaypoints == 0)
        return false;
    return a.score >= b.score;
}

bool DepotSiteCandidateOrder(const DepotSiteCandidate& a, const DepotSiteCandidate& b)
{
    if (a.rejected == 0 && b.rejected != 0)
        return true;
    if (a.rejected != 0 && b.rejected == 0)
        return false;
    return a.score < b.score;
}
