/*
 * Picks a destination for a force by letting the side score candidate locations, then walking the
 * sorted list until one has an acceptable route and passes a random draw. The scoring fills a
 * local list through the output pointer of a copied request, so the caller's request stays
 * unchanged. The route fields are set up before the scoring and stay in scope until the choice is
 * made. A null point means that nothing was chosen.
 */
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScopedRouteFields.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kBaseCategory = 4;

} // namespace

ZRPoint<int32_t> ScenSideIntel::ChooseLocationWithClearRoute(ScenTask* task, const MoveLocationRequest& asked,
                                                             bool restrictBases, FPRouteOutput* route) const
{
    ScenRealForce* force = task ? task->GetForce() : nullptr;
    ScenForceGroup* group = asked.group ? asked.group : (task ? task->GetForceGroup() : nullptr);
    if (!force || !group || !m_side)
        return ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> here = force->GetLocation();
    std::vector<MoveLocationCandidate> candidates;
    MoveLocationRequest request = asked;
    request.output = &candidates;
    request.group = group;
    if (request.searchPoint.IsNull())
        request.searchPoint = here;
    // Every route searched here, the scoring's from the search point and the
    // candidates' from here, is the group's own, costed by the movement
    // tables alone (no threat weight, cover or exclusions), which stand still
    // until the choice is made: the routes share one sweep of the map per
    // start.
    ScenScenario* scenario = ScenScenario::Get();
    ScopedRouteFields fields(scenario ? scenario->GetTerrainTable() : nullptr);
    fields.Give();
    m_side->ScoreMoveLocations(request);
    if (candidates.empty())
        return ZRPoint<int32_t>::Null();
    StableMergeSort(candidates, MoveLocationCandidateOrder);

    // A best score of 0 or less scales every candidate to nothing rather than
    // dividing by it.
    const CPodFloat best = candidates.front().score;
    // The front candidate scales to 0.8. With a best score of 40 the scale is 0.02, so a score of
    // 30 becomes 0.6, and a judgement factor of 1.15 lifts that to 0.69.
    const CPodFloat scale = best > CPodFloat() ? CPodFloat(0.8) / best : CPodFloat();
    const ScenCommander* commander = force->GetCommander();
    const CPodFloat judgement = CPodFloat::Interpolate(commander ? commander->GetJudgement() : CPodFloat(),
                                                       CPodFloat(0.85), CPodFloat(1.15), 0);
    const EstabForce* type = force->GetEstabForce();
    const bool base = type && type->GetCombatClass() == kBaseCategory;

    for (MoveLocationCandidate& candidate : candidates) {
        // This ends the search: candidates sorted behind this one are not tried either.
        if (candidate.onWaypoints != 0)
            break;
        if (candidate.location != here) {
            RouteThroughWaypoints search;
            search.group = group;
            search.output = &candidate.route;
            search.start = here;
            search.waypoints = {candidate.location};
            if (!ComputeRouteThroughWaypoints(search))
                continue;
            if (candidate.route.FindFirstEnemyPresenceIndex(m_side, 2, ZRPoint<int32_t>::Null(), 0) >= 0)
                continue;
            const bool exposed = candidate.route.GetFirstExposure() != 0;
            // A restricted base refuses any exposed route. Otherwise an exposed route is still
            // accepted when its current point is the force's own location.
            if (restrictBases && base) {
                if (exposed)
                    continue;
            } else if (exposed && candidate.route.GetCurrentPoint() != here) {
                continue;
            }
        } else {
            candidate.route = FPRouteOutput();
        }
        // The draw is made only for candidates that passed the route checks, and a failed draw
        // moves on to the next one. Null can therefore come back although a clear route was found,
        // and the caller's route is then left untouched.
        if ((candidate.score * scale) * judgement >= ZRRandom::Draw()) {
            if (route)
                *route = candidate.route;
            return candidate.location;
        }
    }
    return ZRPoint<int32_t>::Null();
}
