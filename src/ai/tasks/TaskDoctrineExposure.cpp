// The pull-back of a unit back from its rout from the exposed stretch of its
// route.
#include <algorithm>
#include <cstdint>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/PressureReassessment.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

constexpr int kExposureProcedure = 4;
constexpr int kTaskDoctrineExposureReviewProcedure = 15;
constexpr int kPulledBack = 5;

bool DoctrineExposureIsAttackOrProbe(const ScenTask* task)
{
    return task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe);
}

} // namespace

// Returns 0 when the unit is left alone, otherwise the outcome of RestartAsDefend. Setting skip
// bypasses only the due test; without it, a unit that has no procedure times is never pulled back.
int TaskDoctrine::ReassessExposure(ScenTask& task, int32_t limit, bool skip)
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!unit || !scenario || !intel)
        return 0;
    const ZRDateTime now = scenario->GetCurrentTime();
    SOPLastActionedTimes* procedures = unit->GetSOPTimes();
    if (!skip && (!procedures || !procedures->IsDue(kExposureProcedure, now, false)))
        return 0;
    FPRouteOutput route;
    task.GetRouteOutputFrom(route, false);
    if (route.GetPoints().empty())
        return 0;
    const ZRPoint<int32_t> exposed = route.GetCurrentPoint();
    // The pull-back needs the exposed point to be strictly worse than the unit's own cell; equal
    // enemy fire counts as no reason to move.
    if (exposed.IsNull() ||
        intel->GetEnemyAPerCoverAt(GridLoc(unit->GetLocation())) >= intel->GetEnemyAPerCoverAt(GridLoc(exposed)))
        return 0;

    const int32_t n = route.GetFirstExposureIndex();
    // This is the bar the random draw must beat, so a larger factor makes a pull-back rarer. From
    // 0.4, an Exit objective gives 0.3 on held ground and 0.8 elsewhere, and a draw of 0.5 pulls
    // back only in the first case.
    CPodFloat resolve = task.GetAnalysis().GetObjectiveValue();
    const CPodFloat draw = ZRRandom::Draw();
    const int control = side->GetCellControl(task.GetLocation());
    const bool held = control == 2 || control == 3;
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // Only the first matching branch applies. An attack or probe mission fails the first two
    // whatever the objective, but may still reach the Move branch.
    if (objective && objective->GetType() == kTaskExit && !DoctrineExposureIsAttackOrProbe(mission))
        resolve = resolve * (held ? CPodFloat(0.75) : CPodFloat(2.0));
    else if (objective && objective->GetType() == kTaskSecure && !DoctrineExposureIsAttackOrProbe(mission))
        resolve = resolve * (held ? CPodFloat(0.75) : CPodFloat(1.5));
    else if (task.GetType() == kTaskMove)
        resolve = resolve * (held ? CPodFloat(0.75) : CPodFloat(1.25));
    if (n > limit || !(draw > resolve))
        return 0;

    const MapTerrainTable* table = scenario->GetTerrainTable();
    const int32_t step = table ? std::max<int32_t>(1, table->GetMeanStepLength()) : 1;
    // Depth is rounded up to whole route steps, plus one. A depth of 250 with steps of 100 gives 3
    // + 1 = 4, so exposure at index 10 holds at index 6, and exposure at index 2 is clamped to the
    // route's start. The floor of 1 on step prevents division by zero.
    const int32_t k = (std::max(0, task.GetEffectiveDepth()) + step - 1) / step + 1;
    const CPodVector<ZRPoint<int32_t>>& points = route.GetPoints();
    const ZRPoint<int32_t> holdAt = points[size_t(std::clamp<int32_t>(n - k, 0, int32_t(points.size()) - 1))];
    ScenMissionPlan* next = nullptr;
    const int outcome = PressureReassessment::RestartAsDefend(task, next, holdAt, 0, false, false);
    if (outcome != kPulledBack)
        return outcome;
    if (procedures) {
        const ScenTask* nextMission = next ? next->GetMissionTask() : nullptr;
        const ZRDateTime end = nextMission ? nextMission->GetEndTime() : now;
        // The span runs to the end of the new mission; a missing mission or one already ended
        // gives zero rather than a negative span.
        procedures->SetActioned(kExposureProcedure, now, end > now ? end - now : ZRDuration(0));
        procedures->SetActioned(kTaskDoctrineExposureReviewProcedure, now, ZRDuration(0));
    }
    if (UnitActionHistory* history = unit->GetActionHistory())
        history->RecordActivity(now, kExposureProcedure);
    return outcome;
}
