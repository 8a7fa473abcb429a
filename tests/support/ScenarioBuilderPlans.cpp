/*
 * Builds the web of op plans, mission plans and tasks that scheduling tests start from, and checks
 * that its links agree in both directions. An op plan hangs on a unit, mission plans hang on the
 * op plan, and objective, mission and plan tasks hang on each mission plan; a task can in turn be
 * the boss of a subordinate's plan. Each plan and task gets a force group of its own, copied where
 * the contents are equal. FindBrokenPlanLinks walks the finished web and only reads it.
 */
#include "support/ScenarioBuilderPlans.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace scentest {

namespace {

ScenForceGroup* NewGroup(CPodDatabase& db)
{
    auto* group = new ScenForceGroup();
    db.Add(group);
    return group;
}

ScenForceGroup* CopyOf(CPodDatabase& db, const ScenForceGroup& group)
{
    // The copy is a separate object in the database, so each plan slot or task can own its group
    // without sharing it with another holder.
    ScenForceGroup* copy = NewGroup(db);
    group.CopyTo(*copy);
    return copy;
}

// The task takes the group as its own.
ScenTask* NewOrder(CPodDatabase& db, int type, int taskClass, ScenForceGroup* group, const ZRPoint<int32_t>& location,
                   uint32_t start, uint32_t end)
{
    ScenTask* task = ScenTask::Create(db);
    task->SetTaskClass(taskClass);
    task->SetForceGroup(group);
    task->SetType(type);
    task->LoadWaypoints({location});
    task->SetStartTime(ZRDateTime(start));
    task->SetEndTime(ZRDateTime(end));
    return task;
}

std::string Name(const char* kind, const CPodPersistent* object)
{
    // Gives labels such as "mission plan 42" for the report lines; a null object is shown with the
    // number -1.
    return std::string(kind) + " " + std::to_string(object ? object->GetObjectID() : -1);
}

// Tells a dangling reference from an empty one: a null reference names nothing and is not gone,
// while one that still holds an id but finds no object is.
template <class T>
bool IsGone(const CPodIDPtr<T>& reference)
{
    return !reference.IsNull() && !reference.Get();
}

} // namespace

ScenForceGroup* AddForceGroupOf(CPodDatabase& db, std::initializer_list<ScenRealForce*> units)
{
    ScenForceGroup* group = NewGroup(db);
    for (ScenRealForce* unit : units) {
        // AddGroup merges whole groups, so each unit is first wrapped in a temporary group of its
        // own, which never enters the database. The order of the list matters, since the first
        // unit becomes the root.
        ScenForceGroup alone;
        alone.SetRootForce(unit);
        group->AddGroup(alone);
    }
    return group;
}

ScenOpPlan* AddOpPlan(CPodDatabase& db, ScenRealForce* unit)
{
    auto* opPlan = new ScenOpPlan();
    db.Add(opPlan);
    opPlan->SetForce(unit);
    ScenForceGroup* group = NewGroup(db);
    group->SetRootForceWithMatchingSubordinates(unit);
    opPlan->SetForceGroup(group);
    // The current group starts equal to the commanded one but is a second object, so a test can
    // change either without touching the other.
    ScenForceGroup* current = NewGroup(db);
    group->CopyTo(*current);
    opPlan->SetCurrentForceGroup(current);
    // The unit's own link to the plan is what AddSubordinatePlan looks at to decide whether an op
    // plan has to be made.
    unit->SetOpPlan(opPlan);
    return opPlan;
}

ScenMissionPlan* AddMissionPlan(ScenOpPlan& opPlan, const MissionSetup& setup)
{
    // The op plan must already be in a database, and it needs a force unless the setup names both
    // a subject and a boss.
    CPodDatabase& db = *opPlan.GetDatabase();
    ScenRealForce* unit = opPlan.GetForce();
    ScenRealForce* subject = setup.subject ? setup.subject : unit;
    auto* plan = new ScenMissionPlan();
    db.Add(plan);
    ScenForceGroup* total = NewGroup(db);
    const ScenForceGroup* commanded = opPlan.GetForceGroup();
    // If the op plan commands the subject, the plan gets the subject with its branch of that
    // group; otherwise the subject alone. For a division's op plan and a battalion as subject, the
    // total group is the battalion and whatever the division's group holds below it.
    if (commanded && commanded->Contains(subject))
        commanded->CopySubTreeTo(subject, *total);
    else
        total->SetRootForce(subject);
    plan->SetTotalForceGroup(total);
    plan->SetCoreForceGroup(CopyOf(db, *total));
    plan->SetMainForceGroup(CopyOf(db, *total));
    opPlan.AddMissionPlan(plan);
    plan->SetStatus(setup.status);

    // With a boss task, the setup's taskType, location and minutes are ignored and the boss's
    // values are used; the setup's status still applies to the plan. Both the objective and the
    // mission task are made from these same four values.
    ScenTask* boss = setup.boss;
    const int type = boss ? boss->GetType() : setup.taskType;
    const ZRPoint<int32_t> location = boss ? boss->GetLocation() : setup.location;
    const uint32_t start = boss ? boss->GetStartTime().GetMinutes() : setup.startMinute;
    const uint32_t end = boss ? boss->GetEndTime().GetMinutes() : setup.endMinute;
    ScenTask* objective = NewOrder(db, type, boss ? kTaskClassBlank : kTaskClassTempObjective, CopyOf(db, *total),
                                   location, start, end);
    // A boss's order keeps its original assigner; a mission of the unit's own making is assigned
    // by the op plan's unit, even when the subject is another one.
    objective->SetAssigner(boss ? boss->GetAssigner() : unit);
    // FindBrokenPlanLinks compares this back link with the plan, so an objective without it is
    // reported.
    objective->SetMissionPlan(plan);
    plan->SetObjectiveTask(objective);
    ScenTask* mission = NewOrder(db, type, kTaskClassDerivedMission, CopyOf(db, *total), location, start, end);
    mission->SetAssigner(objective->GetAssigner());
    mission->SetMissionPlan(plan);
    mission->SetStatus(kTaskCurrent);
    plan->SetMissionTask(mission);
    // The link must hold from both ends: the check also expects the boss task's derived plans to
    // list this plan.
    if (boss)
        plan->SetBossTask(boss);
    return plan;
}

ScenTask* AddPlanTask(ScenMissionPlan& plan, int taskType, int planTaskType, uint32_t startMinute, uint32_t endMinute,
                      ScenForceGroup* group, int status)
{
    CPodDatabase& db = *plan.GetDatabase();
    if (!group) {
        group = NewGroup(db);
        group->SetRootForce(plan.GetPlanSubject());
    }
    // The task goes to the objective's location, or to (2000, 2000) when the plan has no
    // objective.
    const ScenTask* objective = plan.GetObjectiveTask();
    ScenTask* task = NewOrder(db, taskType, kTaskClassPlan, group,
                              objective ? objective->GetLocation() : ZRPoint<int32_t>(2000, 2000), startMinute,
                              endMinute);
    task->SetPlanTaskType(planTaskType);
    task->SetStatus(status);
    if (const ScenOpPlan* opPlan = plan.GetOpPlan())
        task->SetAssigner(opPlan->GetForce());
    // The task's link back to the plan is not set in this function, so it rests on this call;
    // AddMissionPlan sets it by hand for its two tasks.
    plan.AddPlanTask(task);
    return task;
}

ScenMissionPlan* AddSubordinatePlan(ScenTask& bossTask, int status)
{
    ScenRealForce* force = bossTask.GetForce();
    CPodDatabase& db = *bossTask.GetDatabase();
    // An existing op plan is reused, so several boss tasks for one force put their mission plans
    // into the same op plan. The task must have a force and be in a database.
    ScenOpPlan* opPlan = force->GetOpPlan() ? force->GetOpPlan() : AddOpPlan(db, force);
    MissionSetup setup;
    setup.status = status;
    setup.boss = &bossTask;
    return AddMissionPlan(*opPlan, setup);
}

void ChainPlans(ScenMissionPlan& first, ScenMissionPlan& then)
{
    // Both ends are set, since a link known to one plan only would count as an unpaired chain
    // link.
    first.SetNextPlan(&then);
    then.SetPrevPlan(&first);
}

std::vector<std::string> FindBrokenPlanLinks(CPodDatabase& db)
{
    // Four passes follow, over op plans, mission plans, tasks and crossing points. One fault can
    // give more than one line: if op plan A lists a plan that points to B, the first pass reports
    // the missing way back to A, and the second reports the plan again if B does not list it.
    std::vector<std::string> broken;
    const auto report = [&](const std::string& line) { broken.push_back(line); };

    for (CPodClassIterator<ScenOpPlan> it(db); !it.AtEnd(); it.Next()) {
        ScenOpPlan* opPlan = it.Current();
        if (!opPlan)
            continue;
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
            if (IsGone(entry))
                report(Name("op plan", opPlan) + " lists a mission plan gone from its database");
            else if (entry.Get() && entry.Get()->GetOpPlan() != opPlan)
                report(Name("mission plan", entry.Get()) + " does not point back at " + Name("op plan", opPlan));
        }
        // Postponed plans must be a subset of the op plan's listed plans. Null entries pass
        // without a report.
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetPostponedMissionPlans()) {
            if (IsGone(entry))
                report(Name("op plan", opPlan) + " postpones a mission plan gone from its database");
            else if (entry.Get() && !opPlan->HasMissionPlan(entry.Get()))
                report(Name("op plan", opPlan) + " postpones " + Name("mission plan", entry.Get()) +
                       " that it does not list");
        }
    }

    for (CPodClassIterator<ScenMissionPlan> it(db); !it.AtEnd(); it.Next()) {
        ScenMissionPlan* plan = it.Current();
        if (!plan)
            continue;
        const std::string self = Name("mission plan", plan);
        const std::pair<const char*, const ScenMissionPlan::TaskList*> lists[] = {
            {"plan tasks", &plan->GetPlanTasks()},
            {"discard list", &plan->GetObsoleteTasks()},
            {"linked tasks", &plan->GetLinkedTasks()}};
        // The three lists share one rule: each task they hold must still exist and name this plan
        // as its mission plan.
        for (const auto& [listName, list] : lists) {
            for (const CPodIDPtr<ScenTask>& entry : *list) {
                if (IsGone(entry))
                    report(self + "'s " + listName + " hold a task gone from its database");
                else if (entry.Get() && entry.Get()->GetMissionPlan() != plan)
                    report(Name("task", entry.Get()) + " in " + self + "'s " + listName + " does not point back");
            }
        }
        if (const ScenTask* objective = plan->GetObjectiveTask(); objective && objective->GetMissionPlan() != plan)
            report(Name("objective task", objective) + " of " + self + " does not point back");
        // Checked from the plan's side here; the pass over tasks below checks the same link from
        // the boss's side, which also finds entries for deleted plans.
        if (ScenTask* boss = plan->GetBossTask()) {
            bool listed = false;
            for (const CPodIDPtr<ScenMissionPlan>& entry : boss->GetDerivedPlans())
                listed = listed || entry.Get() == plan;
            if (!listed)
                report(Name("boss task", boss) + " of " + self + " does not list it");
        }
        if (const ScenOpPlan* opPlan = plan->GetOpPlan(); opPlan && !opPlan->HasMissionPlan(plan))
            report(self + " is not in its " + Name("op plan", opPlan));
        if (!plan->IsChainConsistent())
            report(self + " has an unpaired chain link");
    }

    for (CPodClassIterator<ScenTask> it(db); !it.AtEnd(); it.Next()) {
        const ScenTask* task = it.Current();
        if (!task)
            continue;
        for (const CPodIDPtr<ScenMissionPlan>& entry : task->GetDerivedPlans()) {
            if (IsGone(entry))
                report(Name("boss task", task) + " names a deleted mission plan");
            else if (entry.Get() && entry.Get()->GetBossTask() != task)
                report(Name("boss task", task) + " names " + Name("mission plan", entry.Get()) +
                       " that serves another task");
        }
    }

    for (CPodClassIterator<ScenCrossingPoint> it(db); !it.AtEnd(); it.Next()) {
        const ScenCrossingPoint* crossing = it.Current();
        if (!crossing)
            continue;
        // Crossing points are only checked for references to deleted plans; whether a plan knows
        // the crossing is not looked at.
        for (const ScenCrossingPoint::PlanList* list :
             {&crossing->GetDenyingPlans(), &crossing->GetSecuringPlans(), &crossing->GetBridgingPlans()})
            for (const CPodIDPtr<ScenMissionPlan>& entry : *list)
                if (IsGone(entry))
                    report(Name("crossing point", crossing) + " names a deleted mission plan");
    }
    return broken;
}

} // namespace scentest
