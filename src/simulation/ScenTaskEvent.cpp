/*
 * Runs one step of a unit's task as a scheduled event and settles where in its minute that step
 * falls. BindToTask makes the event the task's pending one, sets it a minute ahead and derives its
 * ordering value from the march list or the unit's id. When it falls due, Process readies the
 * unit, lets the derived class do its step through ExecuteStep and then returns the unit to its
 * plan scheduling. After loading older data, RepairUnitsAhead fills in the unit ahead that the
 * events could not read.
 */
#include "simulation/ScenTaskEvent.h"

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "display/animation/GameAnimForce.h"
#include "foundation/base/ScratchVector.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/formations/FormationMoves.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenTaskEvent, ScenEvent)

namespace {

// The formation whose march list places the unit: the task's own, or, for a
// task that serves a sub-group, the formation at the top of the chain of
// sub-groups. A damaged file can link the chain in a circle: the walk stops at
// a formation it has already passed.
ScenForceFormation* FindMarchFormation(const ScenTask& task)
{
    ScenForceFormation* formation = task.GetFormation();
    ScenFormationSubGroup* subGroup = task.GetFormationSubGroup();
    // Every step binds a task: the thread's calls share one buffer.
    static thread_local std::vector<const ScenForceFormation*> seenStore;
    ScratchVector<const ScenForceFormation*> seenLease(seenStore);
    std::vector<const ScenForceFormation*>& seen = *seenLease;
    // The task's own formation counts as passed from the start, so a chain that leads back to it
    // ends there.
    if (formation)
        seen.push_back(formation);
    while (subGroup) {
        ScenForceFormation* owner = subGroup->GetOwnerFormation();
        // A sub-group without an owner ends the walk, and the last formation reached is the
        // answer.
        if (!owner)
            break;
        bool passed = false;
        for (const ScenForceFormation* f : seen)
            passed = passed || f == owner;
        if (passed)
            break;
        seen.push_back(owner);
        formation = owner;
        ScenTask* ownerTask = owner->GetTask();
        // One level up: the owner formation's task may itself serve a sub-group of a larger
        // formation.
        subGroup = ownerTask ? ownerTask->GetFormationSubGroup() : nullptr;
    }
    return formation;
}

// The 0-based place of the unit in the formation's march list; -1 when absent.
int PlaceInColumn(const ScenForceFormation& formation, const ScenRealForce* unit)
{
    const auto& column = formation.GetColumnOrder();
    for (size_t i = 0; i < column.size(); ++i)
        if (column[i].Get() == unit)
            return static_cast<int>(i);
    return -1;
}

// (id mod 60) / 60: spreads units that march alone over the minute.
CPodFloat SpreadById(int32_t id)
{
    // An id of 125 gives 5 / 60, about 0.083. Ids that differ by a multiple of 60 share a value.
    return CPodFloat(id % 60) / CPodFloat(60);
}

// Boss tasks of the types listed here never raise the low strength report in Process.
bool IsStrengthWarningTaskType(int type)
{
    return type != kTaskMove && type != kTaskHold && type != kTaskDefend && type != kTaskRest &&
           type != kTaskReorg;
}

} // namespace

ScenTaskEvent::ScenTaskEvent() = default;

ScenTaskEvent::~ScenTaskEvent() = default;

void ScenTaskEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(task);
    archive.Transfer(orderingValue);
    // Older data has no such field, and reading it would shift everything after it.
    if (archive.GetVersion() >= kUnitAheadVersion)
        archive.TransferObject(unitAhead);
    // Set on loading only, so an event created in play keeps -1 and RepairUnitsAhead passes it by.
    if (archive.IsLoading())
        loadedVersion = archive.GetVersion();
}

void ScenTaskEvent::Cancel()
{
    // Dropping the event from its task may release the last reference while this call still needs
    // the object. An event nobody references yet is not held, because letting go of that sole
    // reference would destroy it.
    CPtr<ScenTaskEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenTask* owner = task.Get())
        owner->DropTaskEvent(this);
    ScenEvent::Cancel();
}

void ScenTaskEvent::SetTime(const ZRDateTime& time)
{
    ScenEvent::SetTime(time);
}

void ScenTaskEvent::BindToTask(ScenTask* newTask)
{
    task = newTask;
    ScenScenario* scenario = ScenScenario::Get();
    if (newTask)
        newTask->SetTaskEvent(this);
    if (scenario)
        SetTime(scenario->GetCurrentTime() + ZRDuration(1));

    ScenRealForce* unit = newTask ? newTask->GetForce() : nullptr;
    if (!unit) {
        orderingValue = ScenEvent::GetOrderingValue();
    } else {
        ScenForceFormation* formation = IsMovingInFormation(*newTask) ? FindMarchFormation(*newTask) : nullptr;
        const int count = formation ? static_cast<int>(formation->GetColumnOrder().size()) : 0;
        // An empty march list places nobody: the unit is spread by its id.
        if (count > 0)
            orderingValue = CPodFloat(PlaceInColumn(*formation, unit)) / CPodFloat(count);
        else
            orderingValue = SpreadById(unit->GetObjectID());
    }
    SetChanged();
}

void ScenTaskEvent::Process()
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenTask* owner = task.Get();
    ScenRealForce* unit = owner ? owner->GetForce() : nullptr;
    // A task or force lost to a damaged file leaves the step undone.
    if (!scenario || !unit)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    // Cleared before the step, so a unit that does not move in it is left with no speed.
    unit->SetSpeed(CPodFloat(0));

    const int typeCode = GetTypeCode();
    if (typeCode == kEventMove) {
        unit->SetStandTime(now);
    } else if (typeCode != kEventDefend) {
        // Any step other than a move or defend step pushes the stand time on by one minute, but
        // never past now: a stand time of 10:00 becomes 10:01 at 10:30. A move resets it to now
        // and a defend step leaves it alone.
        const ZRDateTime next = unit->GetStandTime() + ZRDuration(1);
        unit->SetStandTime(Min(now, next));
    }

    if (GameAnimForce* anim = unit->GetAnimForce())
        anim->BeginMove();

    ScenMissionPlan* plan = owner->GetMissionPlan();
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    if (boss && IsStrengthWarningTaskType(boss->GetType()) && boss->GetStatus() == kTaskCurrent &&
        !boss->IsStrengthWarned() && boss->IsBelowAcceptableStrength()) {
        if (ScenRealForce* head = boss->GetForce())
            ScenReport::ReportStrengthBelowRecommended(head, boss);
        // Marked even when the boss task has no force to report on, so the check is made good only
        // once per task.
        boss->SetStrengthWarned(true);
    }

    ExecuteStep();

    // The step itself can take the unit off the map, in which case neither footprint nor
    // scheduling is touched.
    if (unit->IsOnMap()) {
        unit->UpdateFootprintForTask();
        if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling())
            scheduling->StepTask(owner, 1);
    }
}

ScenTask* ScenTaskEvent::GetTask() const { return task.Get(); }

ScenRealForce* ScenTaskEvent::GetUnitAhead() const { return unitAhead.Get(); }

void ScenTaskEvent::SetUnitAhead(ScenRealForce* unit)
{
    unitAhead = unit;
    SetChanged();
}

ScenRealForce* ScenTaskEvent::GetForce() const
{
    ScenTask* owner = task.Get();
    return owner ? owner->GetForce() : nullptr;
}

void ScenTaskEvent::SetTask(ScenTask* newTask)
{
    task = newTask;
    SetChanged();
}

void ScenTaskEvent::SetOrderingValue(CPodFloat value)
{
    orderingValue = value;
    SetChanged();
}

// A derived event whose own layout held the unit ahead answers true for those versions, which
// keeps the repair from overwriting what it read.
bool ScenTaskEvent::ReadUnitAheadItself(int32_t) const { return false; }

void ScenTaskEvent::RepairUnitsAhead(CPodDatabase&, ScenScenario& scenario, int32_t dataVersion)
{
    if (dataVersion >= kUnitAheadVersion)
        return;
    auto repair = [dataVersion](ScenEvent* event) {
        auto* taskEvent = dynamic_cast<ScenTaskEvent*>(event);
        // Leaves alone other kinds of event, events never read from a file and those that read the
        // unit ahead themselves.
        if (!taskEvent || taskEvent->loadedVersion < 0 || taskEvent->ReadUnitAheadItself(dataVersion))
            return;
        ScenRealForce* unit = taskEvent->GetForce();
        // Not a change of the event: the file simply had no place for it.
        taskEvent->unitAhead = unit ? unit->FindUnitAhead() : nullptr;
    };
    for (const ScenEventEntry& entry : scenario.GetEventList())
        repair(entry.GetEvent());
    // Loaded task events can sit in the old queue as well, and would otherwise keep an empty unit
    // ahead.
    for (const CPodIDPtr<ScenEvent>& event : scenario.GetOldEventQueue())
        repair(event.Get());
}
