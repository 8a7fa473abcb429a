// The unit's minute: its upkeep, then the next action of its current task.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenTaskEvent.h"

namespace {

constexpr int kUnitDestroyed = 8;

bool IsHoldingType(int type)
{
    switch (type) {
    case kTaskSecure:
    case kTaskSecureCrossing:
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire:
    case kTaskHold:
    case kTaskDefend:
    case kTaskDelay:
    case kTaskExit:
    case kTaskRest:
    case kTaskReorg:
    case kTaskConstructBridge:
    case kTaskDenyCrossing:
        return true;
    default:
        return false;
    }
}

// A time is due against a start when the clock has reached it and the step
// comes from the task event or the clock has passed the start.
bool IsDue(const ZRDateTime& time, const ZRDateTime& start, const ZRDateTime& now, bool fromTaskEvent)
{
    return now >= time && (fromTaskEvent || now > start);
}

} // namespace

int ScenPlanScheduling::StepTask(ScenTask* task, bool fromTaskEvent)
{
    ScenRealForce* unit = m_owner;
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !task || !scenario)
        return 0;
    if (!unit->IsOnMap())
        return kUnitDestroyed;
    const ZRDateTime now = scenario->GetCurrentTime();
    TaskDoctrine* doctrine = TaskDoctrine::GetForUnitTaskType(task->GetType(), unit->GetEstabForce());

    // Once a minute: what the unit sees, what both sides learn of it, and
    // what the last step took out of it.
    if (now > unit->GetDate(ScenRealForce::kStep)) {
        unit->SetDisplayChanged(true);
        UpdateVisibleThreats();
        if (ScenSide* side = unit->GetSide()) {
            if (ScenSideIntel* own = side->GetPendingIntel())
                own->AddFriendlyForce(unit);
            ScenSide* enemy = side->GetOpposingSide();
            ScenSideIntel* theirs = enemy ? enemy->GetPendingIntel() : nullptr;
            if (theirs && unit->GetIntelForce())
                theirs->AddEnemyForce(unit->GetIntelForce());
        }
        if (const ScenEvent* pending = task->GetTaskEvent())
            if (const ScenTaskEvent* step = pending->AsTaskEvent())
                unit->UpdateFatigue(step->GetExertionFactor());
        unit->SetStepTime(now);
    }

    // The scenario's last minute, or the task's time is over: stand still.
    if (now == scenario->GetEndTime() || IsDue(task->GetEndTime(), task->GetStartTime(), now, fromTaskEvent) ||
        !doctrine) {
        TaskDoctrine::BurnStandingFuel(*unit);
        TaskDoctrine::CreateDefendEvent(*task);
        return 0;
    }
    // A step whose re-plan starts another task would step that one at once,
    // and a move that fails again re-plans again, without end in one minute.
    if (m_stepDepth > 0) {
        TaskDoctrine::BurnStandingFuel(*unit);
        TaskDoctrine::CreateDefendEvent(*task);
        return 0;
    }
    ++m_stepDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_stepDepth};
    doctrine->StartAction(*task);
    return 0;
}

void ScenPlanScheduling::ChooseUnitFormation()
{
    ScenRealForce* unit = m_owner;
    ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    EstabForce* type = unit ? unit->GetEstabForce() : nullptr;
    if (!task || !type)
        return;
    const int t = task->GetType();
    const ZRPoint<int32_t> here = unit->GetLocation();
    const bool atObjective = unit->GetRoutStatus() <= 1 && here.IsWithin(task->GetLocation(), unit->GetUnitDepth() / 2);
    const bool holding = IsHoldingType(t);
    // A holding unit keeps its formation until it arrives.
    if (holding && here != task->GetLocation() && t != kTaskBombard && t != kTaskOnCallSupport && t != kTaskFire &&
        unit->GetFormationType() != kFormationRoadColumn)
        return;

    std::vector<int> allowed;
    if (type->IsCapable(t)) {
        const int category = type->GetCombatClass();
        if (t == kTaskMove && (category == 4 || category == 5 || type->GetType() == 2))
            allowed = {kFormationRoadColumn};
        else
            type->GetAllowedFormations(t, allowed);
        if (atObjective)
            allowed.erase(std::remove(allowed.begin(), allowed.end(), int(kFormationRoadColumn)), allowed.end());
    }
    if (allowed.empty())
        type->GetAllowedFormations(holding ? kTaskDefend : kTaskMove, allowed);
    if (allowed.empty())
        return;
    const auto isAllowed = [&allowed](int f) {
        return f <= kFormationInSitu && std::find(allowed.begin(), allowed.end(), f) != allowed.end();
    };

    int chosen = -1;
    ScenMissionPlan* plan = task->GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (mission && mission->IsFormationMove()) {
        ScenTask* objective = plan->GetObjectiveTask();
        int candidate = -1;
        if (ScenFormationSubGroup* subGroup = task->GetFormationSubGroup()) {
            ScenForceFormation* owner = subGroup->GetOwnerFormation();
            candidate = owner ? owner->GetType() : -1;
        } else if (objective) {
            candidate = objective->GetFormationType();
        }
        if (isAllowed(candidate))
            chosen = candidate;
    } else if (isAllowed(task->GetFormationType())) {
        chosen = task->GetFormationType();
    }
    if (chosen < 0)
        chosen = allowed[size_t(ZRRandom::DrawInt(int(allowed.size()) - 1))];

    if (chosen != unit->GetFormationType() && chosen != kFormationInSitu && t != kTaskReorg)
        unit->SetCohesion(std::clamp(unit->GetCohesion() * CPodFloat(0.9), CPodFloat(0), CPodFloat(1)));
    unit->SetFormationType(chosen);
}

void ScenPlanScheduling::EndRoutRecovery()
{
    ScenRealForce* unit = m_owner;
    if (!unit)
        return;
    if (unit->GetRoutStatus() == 5)
        ChooseUnitFormation();
    unit->SetRoutStatus(0);
    unit->SetHaltTime(ZRDateTime(0));
    ScenTask* task = unit->GetCurrentTask();
    const int type = unit->GetCurrentTaskType();
    if (task && (task->GetFormationType() == kFormationInSitu || type == kTaskHold || type == kTaskOnCallSupport ||
                 type == kTaskRest))
        task->SetLocation(unit->GetLocation());
}
