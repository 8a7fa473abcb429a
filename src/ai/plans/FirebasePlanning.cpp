#include "ai/plans/FirebasePlanning.h"

#include <algorithm>
#include <memory>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kTypeArtillery = 2;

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

void PlanFirebases(ScenMissionPlan* plan, ScenForceGroup* group, ScenTask* task,
                   std::vector<ScenRealForce*>* detached)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!mission || !group || !group->HasRootForce() || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    if (mission->GetEndTime() == now || mission->GetFormationType() == kFormationInSitu)
        return;
    // The targets are the mission's location alone until the objective
    // records are gathered.
    const std::vector<ZRPoint<int32_t>> targets{mission->GetLocation()};
    const CPodFloat axis = GetTaskAxisBearing(*mission);

    std::vector<std::unique_ptr<ScenForceGroup>> collected;
    std::vector<ScenRealForce*> candidates;
    for (const ScenForceNode* child : group->GetChildren())
        if (ScenRealForce* unit = child->GetObject())
            candidates.push_back(unit);
    for (ScenRealForce* unit : candidates) {
        if (!unit->IsOnMap() || unit->IsStatic() || unit->IsResting() || unit->IsRefueling() ||
            unit->GetCurrentTaskType() == kTaskReorg)
            continue;
        auto subTree = std::make_unique<ScenForceGroup>();
        group->CopySubTreeTo(unit, *subTree);
        const ForceGroupValues* values = subTree->GetValues(true);
        const EstabForce* estab = unit->GetEstabForce();
        const bool artillery = estab && estab->GetType() == kTypeArtillery;
        const int32_t range = values->maxBombardRange;
        if (!(unit->CanBombard() || (artillery && values->canBombard)) || range <= 5000)
            continue;
        // The need is judged by range alone: too near or beyond reach of the target.
        const int32_t search = range / 2;
        const int32_t far = std::min(range, search + 500);
        const int32_t near = values->minBombardMinRange;
        const int32_t standOff = std::max(range / 4, std::max(near, int32_t(1500)));
        const int32_t gap = unit->GetLocation().DistanceTo(targets.front());
        const ZRPoint<int32_t> site =
            gap < near || gap > far
                ? ChooseFirebaseLocation(plan, *unit, targets, standOff, search - 500, axis, true, ZRDuration(0), false)
                : ZRPoint<int32_t>::Null();
        ScenPlanScheduling* scheduling = unit->GetPlanScheduling();
        ScenTask* firebase = site != ZRPoint<int32_t>::Null() && scheduling
                                 ? scheduling->CreateTask(unit, kTaskDefend, plan, kTaskClassTempMission)
                                 : nullptr;
        if (!firebase)
            continue;
        subTree->CopyTo(*firebase->GetForceGroup());
        firebase->SetLocation(site);
        const ZRDateTime start = std::min(mission->GetEndTime(), now + ZRDuration(1));
        firebase->SetStartTimeClamped(start);
        firebase->SetEndTimeClamped(mission->GetEndTime());
        firebase->SetHHourTimeClamped(start);
        firebase->EstimateTimings(mission, 2, firebase);
        firebase->CopySettingsFrom(*mission);
        firebase->SetPriority(mission->GetPriority());
        firebase->SetPlanTaskType(kPlanTaskFirebase);
        plan->AddLinkedTask(firebase);
        collected.push_back(std::move(subTree));
        if (detached)
            detached->push_back(unit);
    }
    ScenForceGroup* main = task ? plan->GetMainForceGroup() : nullptr;
    for (const auto& taken : collected) {
        group->RemoveGroup(*taken);
        if (main && main != group)
            main->RemoveGroup(*taken);
    }
}
