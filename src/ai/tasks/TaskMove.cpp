#include <algorithm>

#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// later - earlier in minutes, 0 when later is not after earlier: the
// unsigned difference would read a past time as far ahead.
ZRDuration MinutesUntil(const ZRDateTime& earlier, const ZRDateTime& later)
{
    return later > earlier ? later - earlier : ZRDuration(0);
}

} // namespace

int TaskMove::CompareSchedule(const ZRDateTime& end, const ZRDuration& need, const ZRDateTime& now,
                              ZRDuration& left, ZRDuration& margin)
{
    left = MinutesUntil(now, end + ZRDuration(1));
    if (left == need) {
        margin = ZRDuration(0);
        return kOnTime;
    }
    if (left > need) {
        margin = left - need;
        return kAhead;
    }
    margin = need - left;
    return kLate;
}

int TaskMove::AssessSchedule(ScenTask& task, const ZRDateTime& now, ZRDuration& left, ZRDuration& margin)
{
    ScenTaskAnalysis& analysis = task.GetAnalysis();
    ZRDuration need(0);
    if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(task)) {
        bool flag = false;
        need = doctrine->GetTaskDuration(flag, &task, 2, 2, task.GetPlanTaskType(), task.GetForceGroupValues(),
                                         nullptr);
    }
    if (analysis.GetLatestAttackEnd() > now)
        need = need + (analysis.GetLatestAttackEnd() - now);
    const int status = CompareSchedule(task.GetEndTime(), need, now, left, margin);
    analysis.SetScheduleStatus(status);
    return status;
}

bool TaskMove::DecideForceMarch(const ScenTask& task)
{
    const CPodFloat r = ZRRandom::Draw();
    const ForceGroupValues* values = task.GetForceGroupValues();
    const CPodFloat fatigue = values ? values->fatigue : CPodFloat();
    const CPodFloat q = CPodFloat::Interpolate(fatigue, CPodFloat(0.75), CPodFloat(1.25), 1);
    const ScenRealForce* force = task.GetForce();
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0.5);
    return r <= determination * q;
}
