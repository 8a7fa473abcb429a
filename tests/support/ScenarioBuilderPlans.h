#pragma once
// Operation plans and mission plans for scenario tests: a unit's op plan over
// its command, mission plans with their boss, objective and mission tasks,
// plan tasks, subordinate plans ordered by a plan task, chains of plans and
// crossings; and the check that every link between them is sound.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"

class CPodDatabase;
class ScenForceGroup;
class ScenMissionPlan;
class ScenOpPlan;
class ScenRealForce;
class ScenTask;

namespace scentest {

// A new group in the database: the first unit as root, each further unit
// hung below its nearest superior in the group.
ScenForceGroup* AddForceGroupOf(CPodDatabase& db, std::initializer_list<ScenRealForce*> units);

// The unit's op plan as a new unit gets it: a force group of the unit and its
// subordinates on the map, and a current force group that copies it.
ScenOpPlan* AddOpPlan(CPodDatabase& db, ScenRealForce* unit);

struct MissionSetup {
    int taskType = 12; // Hold
    ZRPoint<int32_t> location{2000, 2000};
    uint32_t startMinute = 0;
    uint32_t endMinute = 600;
    int status = 1; // Current
    // The unit the plan is for; null: the op plan's unit. Its force group
    // below it (within the op plan's group) is the plan's total force group.
    ScenRealForce* subject = nullptr;
    // The order the plan derives from; null: a mission the unit set itself.
    ScenTask* boss = nullptr;
};

// A mission plan in the op plan, its three force groups copies of the
// subject's forces, with an objective task (a copy of the boss task, class 6,
// or of the unit's own making, class 5) and a mission task (class 1).
ScenMissionPlan* AddMissionPlan(ScenOpPlan& opPlan, const MissionSetup& setup = {});

// A plan task of the mission carried out by the group, which it takes as its
// own (null: a new group of the plan subject alone), of task status Future
// unless given.
ScenTask* AddPlanTask(ScenMissionPlan& plan, int taskType, int planTaskType, uint32_t startMinute, uint32_t endMinute,
                      ScenForceGroup* group = nullptr, int status = 2);

// The plan of the task's force, in that force's op plan, whose boss task is
// the task: its objective copies the task.
ScenMissionPlan* AddSubordinatePlan(ScenTask& bossTask, int status = 1);

// first is followed by then.
void ChainPlans(ScenMissionPlan& first, ScenMissionPlan& then);

// Every broken link among the plans of the database, one line each: a listed
// task that does not point back, a plan gone from its database or not in its
// op plan, an unpaired chain link, a boss task or crossing point that names a
// deleted plan (or a plan that serves another task). Empty when all is sound.
std::vector<std::string> FindBrokenPlanLinks(CPodDatabase& db);

} // namespace scentest
