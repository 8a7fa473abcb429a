#include "ai/plans/FirebasePlanning.h"

#include <memory>

#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

ZRRect<int32_t> ClippedSquare(const ZRPoint<int32_t>& centre, int32_t half, const ZRRect<int32_t>& map)
{
    ZRRect<int32_t> square(centre, centre);
    square.Inflate(half, half);
    return square.Intersection(map);
}

} // namespace

void BuildTargetSquares(const std::vector<ZRPoint<int32_t>>& points, int32_t innerHalf, int32_t outerHalf,
                        ZRRect<int32_t>& area, std::vector<ZRRect<int32_t>>& squares)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    const ZRRect<int32_t> bounds =
        map ? ZRRect<int32_t>(0, 0, map->GetSize().GetX() - 1, map->GetSize().GetY() - 1) : ZRRect<int32_t>();
    area = ZRRect<int32_t>();
    bool narrowing = true;
    for (size_t i = 0; i < points.size(); ++i) {
        squares.push_back(ClippedSquare(points[i], innerHalf, bounds));
        const ZRRect<int32_t> outer = ClippedSquare(points[i], outerHalf, bounds);
        if (i == 0) {
            area = outer;
        } else if (narrowing) {
            const ZRRect<int32_t> narrower = area.Intersection(outer);
            if (narrower.IsEmpty())
                narrowing = false;
            else
                area = narrower;
        }
    }
}

ZRPoint<int32_t> ChooseFirebaseLocation(ScenMissionPlan*, ScenRealForce& unit,
                                        const std::vector<ZRPoint<int32_t>>& targets, int32_t standOff,
                                        int32_t searchDistance, CPodFloat axis, bool, ZRDuration, bool)
{
    ScenSide* side = unit.GetSide();
    if (!side || targets.empty())
        return ZRPoint<int32_t>::Null();
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    group->SetRootForce(&unit);
    std::vector<RearSiteCandidate> candidates;
    side->FindRearSites(*group, unit.GetLocation(), targets, standOff, searchDistance, axis, false, candidates);
    StableMergeSort(candidates,
                    [](const RearSiteCandidate& a, const RearSiteCandidate& b) { return a.score < b.score; });
    return candidates.empty() ? ZRPoint<int32_t>::Null() : candidates.front().location;
}

CPodFloat GetTaskAxisBearing(const ScenTask& task)
{
    const ScenRealForce* force = task.GetForce();
    const ZRPoint<int32_t> here = force ? force->GetLocation() : ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> there = task.GetLocation();
    const bool apart = !here.IsNull() && !there.IsNull() && here != there;
    const int type = task.GetType();
    if (apart && (type == kTaskMove || type == kTaskProbe || type == kTaskAttack))
        return here.AngleTo(there);
    if (apart && (type == kTaskDelay || type == kTaskWithdraw))
        return here.AngleTo(there) - ZRPi;
    if (!task.IsAutoFacing())
        return task.GetFacing();
    // An automatic facing follows the task's way from the force to its location.
    return apart ? here.AngleTo(there) : task.GetFacing();
}
