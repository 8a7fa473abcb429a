#pragma once
// What the attack option evaluations share: the quantities fixed for one
// evaluation and the small route and arithmetic helpers. Internal to the
// attack doctrine.
#include <cstdint>
#include <vector>

#include "ai/attack/PlanAttack.h"

class MapTerrainTable;
class RouteCalculation;
class ScenScenario;

namespace attackplan {

inline const ZRDuration kOneMinute(1);

struct AttackSetting {
    ScenScenario* scenario = nullptr;
    MapTerrainTable* terrain = nullptr;
    ScenTask* mission = nullptr;
    ScenRealForce* force = nullptr;
    ScenForceGroup* group = nullptr;
    ForceGroupValues* values = nullptr;
    ZRPoint<int32_t> forceLocation;
    ZRPoint<int32_t> objective;
    ZRDuration fupDuration;
    ZRDuration preparation;
    int32_t men = 1;
    int32_t frontage = 0;
    int32_t depth = 0;
    int32_t step = 1;

    // False without a mission task, force, group, values or terrain.
    bool Load(ScenMissionPlan* plan, CPodFloat factor);
};

// The route's points evaluated again for the group from its first to its last point.
void ReevaluateForGroup(FPRouteOutput& route, ScenForceGroup& group, bool first, CPodFloat factor,
                        CPodFloat threatWeight);
// The speed kind of a move rate: 0 for Max, 1 for every other.
inline int SpeedKindOf(int moveRate) { return moveRate == 0 ? 0 : 1; }
// The sum held at the 32-bit limits.
int32_t SaturatedSum(int32_t a, int32_t b, int32_t c);
// 0 with a viable option, else 4, 5, 19 or 6, the first that any option has.
int PreferredRejection(const PlanAttack::OptionVector& options);
// The mission task's route from the start point onto its location, by the
// task's route type.
bool ComputeTaskRouteFrom(ScenTask& task, const ZRPoint<int32_t>& start, FPRouteOutput& output);
// The point moved to the nearest cell the group's class can reach towards the
// target; away from a bridge or ferry unless either end stands on one.
ZRPoint<int32_t> MoveToReachable(const ZRPoint<int32_t>& point, const ZRPoint<int32_t>& target,
                                 int32_t movementClass);

} // namespace attackplan
