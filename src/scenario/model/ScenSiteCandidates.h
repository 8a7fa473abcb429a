#pragma once
// The candidate records of the side's location searches (depot sites, rear
// sites, move locations), the two orderings their users sort them by, and the
// one stable sort that every user applies.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ScenForceGroup;

// The fields that depot and rear site records begin with.
struct SiteCandidateBase {
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> nearestReference = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> sourceLocation = ZRPoint<int32_t>::Null();
    int32_t searchPointDistance = 0;
    int32_t referenceDistance = 0;
    int32_t sourceDistance = 99999;
    int32_t enemyDistance = 0;
    int32_t enemyCellDistance = 0;
    int32_t ownUnitDistance = 0;
    int32_t ownCellDistance = 0;
    int16_t groupAntiPersonnel = 0;
    int16_t enemyFireCover = 0;
    CPodFloat bearingCosine{1.0};
};

struct DepotSiteCandidate : SiteCandidateBase {
    uint8_t insideNearSquare = 0;
    uint8_t airSupply = 0;
    CPodFloat score;
    uint8_t rejected = 0;
    FPRouteOutput route;
};

struct RearSiteCandidate : SiteCandidateBase {
    CPodFloat score;
    FPRouteOutput route;
};

struct MoveLocationCandidate {
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> objective = ZRPoint<int32_t>::Null();
    int32_t enemyDistance = 0;
    int32_t enemyCellDistance = 0;
    CPodFloat objectiveCosine;
    CPodFloat openness0;
    CPodFloat openness1;
    CPodFloat cellOpenness;
    CPodFloat roleFactor;
    CPodFloat speedFactor{1.0};
    int32_t waypointCount = 0;
    int16_t enemyFireCover = 0;
    CPodFloat score;
    uint8_t onWaypoints = 0;
    FPRouteOutput route;
};

// What ScenSide::ScoreMoveLocations is asked: the group to place, the point
// searched around and the objective looked towards (the null point for none).
struct MoveLocationRequest {
    std::vector<MoveLocationCandidate>* output = nullptr;
    ScenForceGroup* group = nullptr;
    ZRPoint<int32_t> searchPoint = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> objective = ZRPoint<int32_t>::Null();
    // Candidates closer than this to the search point are skipped; 0 for none.
    int32_t minimumDistance = 0;
    int32_t radius = 0;
    bool skipSearchPoint = false;
    // Skips cells of known enemy presence and enemy territory.
    bool avoidEnemyGround = false;
    // Clear: every candidate but the search point needs a route to it.
    bool noRoute = false;
    bool overrideMovementClass = false;
    int32_t movementClass = 0;
    const std::vector<ZRPoint<int32_t>>* waypoints = nullptr;
};

// The move-location kernel: a merit in [0, 1]; the largest enemy distance of
// the candidates is the normaliser. Long-range support units and bases count
// open ground less.
CPodFloat ScoreMoveLocationCandidate(const MoveLocationCandidate& candidate, int32_t largestEnemyDistance,
                                     bool supportOrBase);
// The site kernels: costs in [0, 1]. A depot candidate without a road near
// it comes back rejected, its score untouched.
void ScoreDepotSiteCandidate(DepotSiteCandidate& candidate, CPodFloat roughGroundScore, int roadCells);
CPodFloat ScoreRearSiteCandidate(const RearSiteCandidate& candidate, CPodFloat builtUpScore);
// The kernels' total weights.
CPodFloat GetDepotKernelWeight(bool airSupply);
CPodFloat GetRearKernelWeight();
CPodFloat GetMoveKernelWeight();

// Candidates off the waypoints first, each part by descending score. Equal
// scores answer true both ways, so this is not a strict order: sort with
// StableMergeSort, never with a standard sort.
bool MoveLocationCandidateOrder(const MoveLocationCandidate& a, const MoveLocationCandidate& b);
// Candidates not rejected first, each part by ascending score.
bool DepotSiteCandidateOrder(const DepotSiteCandidate& a, const DepotSiteCandidate& b);

// A stable merge sort over an ordering "a may come before b". An element of the
// later run goes first only when it comes strictly before (the ordering holds
// for it and not the other way round), so equal elements keep their list order
// whether the ordering is strict (DepotSiteCandidateOrder) or answers true for
// equal elements (MoveLocationCandidateOrder), and the sort never leaves its
// range whatever the ordering answers.
template <class T, class Order>
void StableMergeSort(std::vector<T>& items, Order before)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    std::vector<T> buffer(count);
    std::vector<T>* from = &items;
    std::vector<T>* to = &buffer;
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = std::min(left + width, count);
            const size_t right = std::min(left + 2 * width, count);
            size_t i = left;
            size_t j = middle;
            size_t k = left;
            while (i < middle && j < right) {
                if (before((*from)[j], (*from)[i]) && !before((*from)[i], (*from)[j]))
                    (*to)[k++] = std::move((*from)[j++]);
                else
                    (*to)[k++] = std::move((*from)[i++]);
            }
            while (i < middle)
                (*to)[k++] = std::move((*from)[i++]);
            while (j < right)
                (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &items)
        items = std::move(*from);
}
