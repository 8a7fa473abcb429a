/*
 * Builds a three-level chain of orders on top of the simulation fixture and records which units
 * are asked to re-plan. SetUp moves the clock first, because the task times are given in minutes
 * relative to now, then gives each unit a logging scheduling, and last builds the plans from the
 * top down, since each subordinate plan is made from the task that orders it. All three
 * schedulings write to one shared log, so a test can read the order of re-plans across units as
 * well as their arguments.
 */
#pragma once
// A chain of command for the slippage tests: the division (self-assigned plan
// D) orders the battalion (task TB), whose plan B orders the company (task
// TC), whose plan C holds the company's own task TX. Every unit logs its
// re-plans; the clock stands an hour into the scenario. Every case ends with
// the check that the plans' links are sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "scenario/model/ScenTaskCodes.h"
#include "simulation/SimFixture.h"
#include "support/ScenarioBuilderPlans.h"

namespace slippagetest {

using Log = std::vector<std::string>;

// Replaces the real re-planning with a log entry. The base Replan is not called, so the plans stay
// as the test set them up.
class LoggingScheduling : public ScenPlanScheduling {
public:
    LoggingScheduling(ScenRealForce* owner, Log& log) : ScenPlanScheduling(owner), m_log(log) {}
    int Replan(int refresh, int delayFlag, bool changedOnly) override
    {
        // One entry is the owner's name followed by the three arguments, with the flag as 0 or 1:
        // Replan(2, 0, true) on the company logs "Replan A Coy 2 0 1".
        m_log.push_back(std::string("Replan ") + GetOwner()->GetName() + " " + std::to_string(refresh) + " " +
                        std::to_string(delayFlag) + " " + std::to_string(changedOnly));
        return code;
    }
    // Result that Replan hands back. A test can set it through the fixture's logging list to make
    // one unit's re-plan answer differently.
    int code = 0;

private:
    Log& m_log;
};

class SlippageTest : public simtest::SimTest {
public:
    void SetUp() override
    {
        SimTest::SetUp();
        now = start + ZRDuration(60);
        scenario->SetCurrentTime(now);
        top = alliedTop;
        bn = MakeUnder(top, estab.alliedInfantry, "1st Bn");
        coy = MakeUnder(bn, estab.alliedInfantry, "A Coy");
        for (ScenRealForce* unit : {top, bn, coy}) {
            auto scheduling = std::make_unique<LoggingScheduling>(unit, log);
            // The raw pointer is taken before the move gives ownership to the unit. The list
            // follows the loop's order: 0 is the division, 1 the battalion, 2 the company.
            logging.push_back(scheduling.get());
            unit->SetPlanScheduling(std::move(scheduling));
        }
        scentest::MissionSetup setup;
        setup.taskType = kTaskMove;
        setup.startMinute = Min(0);
        setup.endMinute = Min(600);
        d = scentest::AddMissionPlan(*top->GetOpPlan(), setup);
        tb = Task(d, bn, 0, 500);
        b = scentest::AddSubordinatePlan(*tb);
        tc = Task(b, coy, 0, 400);
        c = scentest::AddSubordinatePlan(*tc);
        tx = Task(c, coy, 10, 300);
    }

    void TearDown() override { EXPECT_EQ(scentest::FindBrokenPlanLinks(db), std::vector<std::string>{}); }

    // Minutes from now.
    uint32_t Min(int m) const { return uint32_t(int64_t(now.GetMinutes()) + m); }
    // Negative minutes are allowed and give a time already past.
    ZRDateTime At(int m) const { return ZRDateTime(Min(m)); }

    ScenTask* Task(ScenMissionPlan* plan, ScenRealForce* unit, int from, int to, int status = kTaskFuture,
                   int type = kTaskMove, int planTaskType = kPlanTaskUnspecified)
    {
        ScenTask* task = scentest::AddPlanTask(*plan, type, planTaskType, Min(from), Min(to),
                                               scentest::AddForceGroupOf(db, {unit}), status);
        // H hour and start-at time begin equal to the start time, so a test that moves one of them
        // knows what the others were.
        task->SetHHourTime(task->GetStartTime());
        task->SetStartAtTime(task->GetStartTime());
        return task;
    }

    // Sets both directions, as a following task must name its predecessor too. TearDown checks the
    // plans' links after every case.
    static void Link(ScenTask* before, ScenTask* after)
    {
        before->AddFollowingTask(after);
        after->AddPrecedingTask(before);
    }

    static const TaskRecord* RecordOf(const ScenTask* task, const SlippageRecords& records)
    {
        return ScenPlanSlippage::FindTaskRecordInRecords(task, records);
    }

    ZRDateTime now;
    ScenRealForce* top = nullptr;
    ScenRealForce* bn = nullptr;
    ScenRealForce* coy = nullptr;
    ScenMissionPlan* d = nullptr;
    ScenMissionPlan* b = nullptr;
    ScenMissionPlan* c = nullptr;
    ScenTask* tb = nullptr;
    ScenTask* tc = nullptr;
    ScenTask* tx = nullptr;
    Log log;
    std::vector<LoggingScheduling*> logging;
};

} // namespace slippagetest
