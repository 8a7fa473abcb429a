// Which of a unit's current missions a force group matters most to: the
// objective's priority weighed by the group's strength against the enemy, by
// who holds the objective's ground and by how near the enemy is.
#include <algorithm>
#include <vector>

#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/formations/MissionThreatRecord.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Both the limit of the enemy search and the scale for nearness: a distance equal to it also
// stands for no known enemy.
constexpr int32_t kEnemyReach = 10000;

CPodFloat PlanSchedulingMissionRatingClamped(CPodFloat value, CPodFloat low, CPodFloat high)
{
    // Clamp changes its middle argument in place; that is the local copy, so the caller's value
    // stays as it was.
    Clamp(low, value, high);
    return value;
}

} // namespace

// Appends one record for each plan that has an objective and does not clear the list first. Every
// record stores the address of the reference, so the reference must outlive the records.
void ScenPlanScheduling::RateCurrentMissions(std::vector<MissionThreatRecord>& records,
                                             const std::vector<CPodPtr<ScenMissionPlan>>& plans,
                                             const MissionThreatRecord& reference)
{
    ScenForceGroup* group = reference.group.Get();
    const ForceGroupValues* values = group ? group->GetValues(true) : nullptr;
    // The ratio stays at 20, a clear superiority, when there is no group to compare, and is set
    // back to 20 when the enemy profile is empty.
    CPodFloat ratio(20);
    if (values)
        ratio = GetForceRatio(*values, reference.enemyProfile, CPodFloat(1), CPodFloat(1));
    if (reference.enemyProfile == IntelStrengthProfile())
        ratio = CPodFloat(20);
    // The floor keeps the ratio above zero, which the division for the downward factor depends on.
    ratio = Max(ratio, CPodFloat(0.05));
    const CPodFloat rating =
        values ? PlanSchedulingMissionRatingClamped(GetForceGroupPerformanceRating(*m_owner, *values), CPodFloat(), CPodFloat(1)) : CPodFloat();
    // Performance shifts the ratio by at most 30 percent: a rating of 0 gives a factor of 0.7, 0.5
    // gives 1.0 and 1 gives 1.3.
    ratio = ratio * (CPodFloat(0.7) + CPodFloat(0.6) * rating);
    // The two factors mirror each other between 0.5 and 2. A ratio of 4 gives up 2 and down 0.5, a
    // ratio of 0.25 the reverse, and a ratio of 1 leaves both at 1.
    const CPodFloat up = PlanSchedulingMissionRatingClamped(CPodFloat::Sqrt(ratio), CPodFloat(0.5), CPodFloat(2));
    const CPodFloat down = PlanSchedulingMissionRatingClamped(CPodFloat::Sqrt(CPodFloat(1) / ratio), CPodFloat(0.5), CPodFloat(2));

    ScenSide* side = m_owner->GetSide();
    const ScenScenario* scenario = ScenScenario::Get();
    const bool pastFirstHour =
        scenario && scenario->GetCurrentTime() > scenario->GetStartTime() + ZRDuration(60);
    for (const CPodPtr<ScenMissionPlan>& ref : plans) {
        ScenMissionPlan* plan = ref.Get();
        ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        if (!objective)
            continue;
        const int type = objective->GetType();
        MissionThreatRecord record;
        record.reference = &reference;
        record.group = plan->GetTotalForceGroup();
        record.task = objective;
        record.location = objective->GetLocation();
        const int v = side ? side->GetCellControl(record.location) : 0;
        record.cellControl = v;
        record.engaged = type == kTaskAttack || type == kTaskProbe || type == kTaskDelay || type == kTaskAssault ||
                         (v >= 2 && v <= 4 && type != kTaskFire && type != kTaskBombard);
        const CPodFloat priority = objective->GetPriority();
        CPodFloat weighed = priority;
        // Superior strength lowers the weight at control 0 or 1 and raises it at 2 or 3. At 4 the
        // factor of at least 1 is picked, so the weight never falls: ratios of 0.25 and 4 both
        // double it. Other values leave the priority alone.
        if (v == 0 || v == 1)
            weighed = weighed * down;
        else if (v == 2 || v == 3)
            weighed = weighed * up;
        else if (v == 4)
            weighed = weighed * (ratio < CPodFloat(1) ? down : up);
        if (side)
            record.GatherEnemyProfile(*side, 3000);
        const int32_t distance = std::clamp(
            side ? side->GetNearestKnownEnemyDistance(record.location, kEnemyReach) : kEnemyReach, 1, kEnemyReach);
        record.enemyDistance = distance;
        // Nearness scales the weight from 0.5 at full reach to almost 2.5 close by; 5000 gives
        // 1.5. At full reach the halving waits until pastFirstHour is true, so a lack of known
        // enemies does not count against a mission early on.
        if ((distance < kEnemyReach || pastFirstHour) && (v == 0 || v == 1 || v == 4))
            weighed = weighed * (CPodFloat(0.5) +
                                 CPodFloat(2) * (CPodFloat(1) - CPodFloat(distance) / CPodFloat(kEnemyReach)));
        // All the weighing together may move a mission by no more than one priority step. Priority
        // 3 doubled by strength and multiplied by 1.5 for nearness is 9, but ends as 4. The floor
        // of 0.1 then keeps the rating positive.
        weighed = PlanSchedulingMissionRatingClamped(weighed, priority - CPodFloat(1), priority + CPodFloat(1));
        record.rating = Max(weighed, CPodFloat(0.1));
        records.push_back(record);
    }
}
