#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapRouteFields.h"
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

// Gives the terrain table a route set until the end of the scope, unless a
// caller further out has given one already.
class CandidateRouteFields {
public:
    CandidateRouteFields() = default;
    ~CandidateRouteFields()
    {
        if (m_table)
            m_table->SetRouteFields(nullptr);
    }
    CandidateRouteFields(const CandidateRouteFields&) = delete;
    CandidateRouteFields& operator=(const CandidateRouteFields&) = delete;

    void Give()
    {
        if (m_given)
            return;
        m_given = true;
        ScenScenario* scenario = ScenScenario::Get();
        MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
        if (!table || table->GetRouteFields())
            return;
        m_table = table;
        m_table->SetRouteFields(&m_fields);
    }

private:
    MapRouteFields m_fields;
    MapTerrainTable* m_table = nullptr;
    bool m_given = false;
};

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
    m_side->ScoreMoveLocations(request);
    if (candidates.empty())
        return ZRPoint<int32_t>::Null();
    StableMergeSort(candidates, MoveLocationCandidateOrder);

    // A best score of 0 or less scales every candidate to nothing rather than
    // dividing by it.
    const CPodFloat best = candidates.front().score;
    const CPodFloat scale = best > CPodFloat() ? CPodFloat(0.8) / best : CPodFloat();
    const ScenCommander* commander = force->GetCommander();
    const CPodFloat judgement = CPodFloat::Interpolate(commander ? commander->GetJudgement() : CPodFloat(),
                                                       CPodFloat(0.85), CPodFloat(1.15), 0);
    const EstabForce* type = force->GetEstabForce();
    const bool base = type && type->GetCombatClass() == kBaseCategory;

    // Every candidate's route leaves from here and is costed by the movement
    // tables alone (no threat weight, cover or exclusions), which stand still
    // while the candidates are tried: after the first search, when most
    // choices are already made, the routes share one sweep of the map.
    CandidateRouteFields fields;
    bool searched = false;
    for (MoveLocationCandidate& candidate : candidates) {
        if (candidate.onWaypoints != 0)
            break;
        if (candidate.location != here) {
            if (searched)
                fields.Give();
            searched = true;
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
            if (restrictBases && base) {
                if (exposed)
                    continue;
            } else if (exposed && candidate.route.GetCurrentPoint() != here) {
                continue;
            }
        } else {
            candidate.route = FPRouteOutput();
        }
        if ((candidate.score * scale) * judgement >= ZRRandom::Draw()) {
            if (route)
                *route = candidate.route;
            return candidate.location;
        }
    }
    return ZRPoint<int32_t>::Null();
}
