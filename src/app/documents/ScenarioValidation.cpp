// The checks a scenario passes before it is played: orders that start at the
// beginning and cover the whole scenario, tasks with victory points, forces on
// the map, units with an establishment, men and a sound chain of seniority,
// and enemy pictures with an establishment (which it repairs).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/ScenarioDocument.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"

namespace {

constexpr int32_t kDestroyed = 1;

// A task without a condition has no points. The first operand is widened to 64 bits before the
// addition, so two large 32-bit values cannot overflow; 10 completion and -10 occupation points
// sum to 0 and count as none.
bool HasVictoryPoints(const ScenTask& task)
{
    const ScenVictoryCondition* condition = task.GetVictoryCondition();
    return condition &&
           int64_t(condition->GetCompletionPoints()) + int64_t(condition->GetOccupationPoints()) > 0;
}

std::string UnitPrefix(const std::string& scenarioName, const ScenBaseForce& unit)
{
    return scenarioName + " - Unit '" + unit.GetName() + "' (ID = " + std::to_string(unit.GetObjectID()) + " ) ";
}

// Adds at most one line about victory points and one about timing: a late first start hides the
// coverage message, and a finished game is excused from coverage alone. A side without tasks gets
// its own line and leaves early, which keeps the later front() calls valid.
void CheckOrders(ScenSide& side, const ScenScenario& scenario, bool gameOver, const std::string& line,
                 std::vector<std::string>& errors)
{
    std::vector<ScenTask*> tasks;
    for (const CPodIDPtr<ScenTask>& entry : side.GetTaskList())
        if (ScenTask* task = entry.Get())
            tasks.push_back(task);
    if (tasks.empty()) {
        errors.push_back(scenario.GetName() + "- Side '" + side.GetName() + "' has no orders!");
        return;
    }
    if (std::none_of(tasks.begin(), tasks.end(), [](const ScenTask* task) { return HasVictoryPoints(*task); }))
        errors.push_back(line + "does not have any task that has victory points set!");
    // The sweep below needs the tasks by start time, since it walks them once and extends a single
    // covered end.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const ScenTask* a, const ScenTask* b) { return a->GetStartTime() < b->GetStartTime(); });
    ZRDateTime covered = tasks.front()->GetEndTime();
    for (size_t i = 1; i < tasks.size(); ++i) {
        // A task that ends within the covered time is skipped, so a short one cannot pull the end
        // back: after minutes 0 to 60, a task of 10 to 30 leaves the end at 60.
        if (!(tasks[i]->GetEndTime() > covered))
            continue;
        // A task may start in the minute after the covered end.
        if (tasks[i]->GetStartTime() > covered + ZRDuration(1))
            break;
        // With minute 60 covered, a task from 61 to 120 moves the end to 120, as 61 is not after
        // 60 + 1. One from 62 would have left the loop with 60, and the later starts could not
        // close that gap.
        covered = tasks[i]->GetEndTime();
    }
    if (tasks.front()->GetStartTime() > scenario.GetStartTime())
        errors.push_back(line + "does not have any task that starts at the beginning of the scenario!");
    else if (covered < scenario.GetEndTime() && !gameOver)
        errors.push_back(line + "does not have tasks that cover the whole period of the scenario!");
}

// One unit of status 0 is enough to pass, and the schedules are then not looked at.
void CheckForces(ScenSide& side, const std::string& line, std::vector<std::string>& errors)
{
    if (!side.GetTopForce()) {
        errors.push_back(line + "has no forces at all!");
        return;
    }
    for (const CPodIDPtr<ScenRealForce>& entry : side.GetForces())
        if (const ScenRealForce* unit = entry.Get(); unit && unit->GetStatus() == 0)
            return;
    // Starts false so that a side without schedules is reported. The first schedule with no
    // arrival at the start clears it again, whatever earlier ones gave, so that side gets two
    // lines: the schedule's and the general one.
    bool covered = false;
    for (const CPodIDPtr<ScenReinforcementSchedule>& entry : side.GetReinforcementSchedules()) {
        const ScenReinforcementSchedule* schedule = entry.Get();
        if (!schedule)
            continue;
        if (schedule->HasArrivalAtStart()) {
            covered = true;
            continue;
        }
        errors.push_back(line + "has a Reinfrocment schedule '" + schedule->GetName() +
                         "' that can leave no unit on map at start up!");
        covered = false;
        break;
    }
    if (!covered)
        errors.push_back(line + "has no units on map at all!");
}

// A unit without a usable establishment gets that one line; personnel and seniority are checked
// for the others.
void CheckUnit(ScenRealForce& unit, const std::string& scenarioName, std::vector<std::string>& errors)
{
    const std::string prefix = UnitPrefix(scenarioName, unit);
    if (!unit.GetEstabForce()) {
        errors.push_back(prefix + "has no Establishment!");
        return;
    }
    if (unit.HasNoEstab()) {
        errors.push_back(prefix + "has an invalid Establishment!");
        return;
    }
    if (unit.GetPersonnel() == 0 && unit.GetStatus() != kDestroyed)
        errors.push_back(prefix + "has no Personnel!");
    // A damaged file may chain superiors in a ring: each is visited once.
    std::set<const ScenRealForce*> seen{&unit};
    // Walks the whole chain, so a unit senior to two superiors gets two lines. The set starts with
    // the unit itself: in a ring A, B, A the second insert of A fails, and A is not compared with
    // itself.
    for (ScenRealForce* superior = unit.GetParentForce(); superior && seen.insert(superior).second;
         superior = superior->GetParentForce())
        if (unit.IsSeniorTo(superior))
            errors.push_back(prefix + "is senior to its organic superior '" + superior->GetName() + "' (ID = " +
                             std::to_string(superior->GetObjectID()) + " ).");
}

} // namespace

// Lines are added to the caller's list and the result tells whether it holds anything, so earlier
// entries make it true even when this run finds nothing.
bool ScenarioDocument::ValidateScenarioDatabase(std::vector<std::string>& errors)
{
    ScenScenario* scenario = GetScenario();
    CPodDatabase& database = *GetScenarioDatabase();
    if (!scenario)
        return !errors.empty();
    const std::string& name = scenario->GetName();
    const bool gameOver = scenario->IsGameOver();

    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next()) {
        ScenSide* side = it.Current();
        if (!side)
            continue;
        const std::string line = name + " - Side '" + side->GetName() + "' ";
        CheckOrders(*side, *scenario, gameOver, line, errors);
        CheckForces(*side, line, errors);
        for (const CPodIDPtr<ScenReinforcementSchedule>& entry : side->GetReinforcementSchedules())
            if (const ScenReinforcementSchedule* schedule = entry.Get())
                schedule->ReportMissingArrivalLocations(side->GetName(), errors);
    }

    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current())
            CheckUnit(*unit, name, errors);

    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next()) {
        ScenSide* side = it.Current();
        if (!side)
            continue;
        // A copy: the repair may change the side's list of pictures.
        const std::vector<CPodIDPtr<ScenIntelEnemyForce>> pictures(side->GetIntelForces().begin(),
                                                                  side->GetIntelForces().end());
        for (const CPodIDPtr<ScenIntelEnemyForce>& entry : pictures) {
            ScenIntelEnemyForce* picture = entry.Get();
            if (!picture || (!picture->HasNoEstab() && picture->GetEstabForce()))
                continue;
            // The line is added although the picture is mended just below, so a repaired scenario
            // still counts as failed in this run.
            errors.push_back(name + " - Intel Enemy Unit (ID = " + std::to_string(picture->GetObjectID()) +
                             " ) Establishment reset!");
            picture->SetEstab(nullptr);
            ScenSide* own = picture->GetSide();
            picture->SetEstab(own ? own->ChooseSubstituteEstab(picture, nullptr) : nullptr);
        }
    }
    return !errors.empty();
}
