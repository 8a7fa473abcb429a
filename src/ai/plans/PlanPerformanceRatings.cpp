#include "ai/plans/PlanFireExposure.h"

#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

CPodFloat GetTaskPerformanceRating(const ScenTask* task)
{
    ScenRealForce* force = task ? task->GetForce() : nullptr;
    // A task whose force has gone is rated as no task at all.
    if (!force)
        return CPodFloat(0.5);
    CPodFloat sum = force->GetMorale();
    sum += force->GetAggression();
    sum += force->GetCohesion();
    if (const ScenCommander* commander = force->GetCommander()) {
        sum += commander->GetDetermination();
        sum += commander->GetAggression();
        sum += commander->GetLeadership();
    }
    sum += task->GetAggression();
    sum += task->GetLossesSetting();
    sum += ZRRandom::Draw();
    return sum / 9;
}
