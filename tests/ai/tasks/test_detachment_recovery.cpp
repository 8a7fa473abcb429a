/*
 * Checks when a mission takes detached or linked companies back into its force, and when a
 * bunkered-down unit resumes. DetachmentTest builds a plan around one Defend mission, and
 * RecallTest extends it with the core and main groups that its own tests need. Helpers add
 * companies together with their tasks and record them in creation order, so the tests can address
 * them by index. The take-back tests look at both ends of the transfer: the company must join the
 * group, and its task must leave the plan.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ScenCommander.h"
#include "support/ScriptedPlanDoctrine.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class DetachmentTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        plan = AddNew<ScenMissionPlan>();
        mission = MakeTask(unit, kTaskDefend);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetStatus(1);
        plan->SetMissionTask(mission);
        plan->SetObjectiveTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        plan->SetTotalForceGroup(total);
        // The mission is itself a plan task, so it counts in the list sizes checked below.
        plan->AddPlanTask(mission);
    }

    // A detachment of a company whose own current task is of the type and
    // stands the offset from the detachment's location.
    ScenTask* Detach(const char* name, int currentType, int32_t offset)
    {
        ScenRealForce* company = MakeUnder(alliedTop, estab.alliedInfantry, name);
        company->SetLocation({6000, 5000});
        // The company gets two tasks: this one ties it to the plan as a detachment, and the later
        // one says what it is doing now. The offset separates their locations, so an offset of 1
        // puts them at x = 6000 and x = 6001.
        ScenTask* detached = MakeTask(company, kTaskMove, false);
        detached->SetMissionPlan(plan);
        detached->SetStatus(1);
        detached->SetPlanTaskType(23);
        detached->SetLocation({6000, 5000});
        plan->AddPlanTask(detached);
        ScenTask* current = MakeTask(company, currentType);
        current->SetLocation({6000 + offset, 5000});
        companies.push_back(company);
        return detached;
    }

    ScenRealForce* unit = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    std::vector<ScenRealForce*> companies;
};

TEST_F(DetachmentTest, OnlyDetachmentsHoldingOnTheirPositionAreTakenBack)
{
    Detach("A Coy", kTaskHold, 0);
    Detach("B Coy", kTaskDefend, 0);  // holds, but not on a Hold task
    Detach("C Coy", kTaskHold, 1);    // a map unit away
    Detach("D Coy", kTaskHold, 0);    // after one taken: the walk goes on
    EXPECT_EQ(TaskDoctrine::AbsorbArrivedDetachments(*mission), 4);
    const ScenForceGroup* group = mission->GetForceGroup();
    const bool expected[] = {true, false, false, true};
    for (size_t i = 0; i < companies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->Contains(companies[i]), expected[i]);
    }
    // The mission and four detachments make five tasks; A and D are taken back, which leaves
    // three.
    EXPECT_EQ(plan->GetPlanTasks().size(), 3u);
    // B and C still do not qualify, so a second call finds nothing to take.
    EXPECT_EQ(TaskDoctrine::AbsorbArrivedDetachments(*mission), 0);
}

class RecallTest : public DetachmentTest {
protected:
    // The base setup must run first, since it creates the unit and the total group used here. Core
    // and total are one group, so giving the total group a new root changes the core as well.
    void SetUp() override
    {
        DetachmentTest::SetUp();
        mission->SetLocation({5000, 5000});
        plan->SetCoreForceGroup(plan->GetTotalForceGroup());
        ScenForceGroup* main = AddNew<ScenForceGroup>();
        main->SetRootForce(unit);
        plan->SetMainForceGroup(main);
    }

    // A linked task of a company standing near the task's location.
    ScenTask* Linked(const char* name, bool alsoDiscarded, int reaction)
    {
        ScenRealForce* company = MakeUnder(alliedTop, estab.alliedInfantry, name);
        // 100 from the unit at (5000, 5000), which the recall test counts as within reach.
        company->SetLocation({5100, 5000});
        company->SetReactionStatus(reaction);
        ScenTask* linked = MakeTask(company, kTaskMove);
        linked->SetMissionPlan(plan);
        linked->SetStatus(kTaskCurrent);
        linked->SetPlanTaskType(kPlanTaskIndependentMove);
        linked->SetLocation({5100, 5000});
        plan->AddPlanTask(linked);
        plan->AddLinkedTask(linked);
        if (alsoDiscarded)
            plan->AddObsoleteTask(linked);
        companies.push_back(company);
        return linked;
    }

    // The mission, scheduled again, is accepted as it stands.
    scentest::ScriptedPlanDoctrine defendPlans{kTaskDefend};
};

TEST_F(RecallTest, LinkedTasksWithinReachRejoinFromEveryListTheyStandIn)
{
    // A stands in the plan, linked and obsolete lists at once, and the checks below want it gone
    // from all of them. B has reaction status 2 and stays out.
    CPodPtr<ScenTask> recalled(Linked("A Coy", true, 0));
    CPodPtr<ScenTask> resting(Linked("B Coy", false, 2));
    int reason = -1;
    EXPECT_EQ(TaskDoctrine::RecallIndependents(*mission, reason), 5);
    EXPECT_EQ(reason, 0);
    EXPECT_FALSE(plan->HasTask(recalled.Get()));
    EXPECT_FALSE(plan->IsObsoleteTask(recalled.Get()));
    EXPECT_FALSE(plan->ContainsTask(recalled.Get()));
    EXPECT_TRUE(plan->GetMainForceGroup()->Contains(companies[0]));
    // A resting unit is not taken in.
    EXPECT_FALSE(plan->GetMainForceGroup()->Contains(companies[1]));
}

TEST_F(RecallTest, ABunkeredDownUnitResumesOnlyWhenTheOddsBeatBothOneAndThePlannedRatio)
{
    struct Case {
        const char* what;
        CPodFloat ratio;
        CPodFloat planned;
        CPodFloat determination;
        int expected;
    };
    // With no enemy near, the odds stand far above 1.0: the planned ratio decides.
    const Case cases[] = {
        {"no better than planned", CPodFloat(10), CPodFloat(500000), CPodFloat(0), 0},
        {"turned", CPodFloat(10), CPodFloat(2), CPodFloat(0.5), 5},
    };
    // Both rows store a force ratio of 10. Odds far above one still fail against a planned 500000
    // but pass against a planned 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A unit of its own: resuming stamps the procedure.
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn");
        unit->SetLocation({5000, 5000});
        unit->SetReactionStatus(1);
        unit->GetCommander()->SetDetermination(c.determination);
        // The total group, the mission's own group and the unit's current task are all pointed at
        // the new unit; otherwise the plan would still lead to the unit of the previous case.
        plan->GetTotalForceGroup()->SetRootForce(unit);
        mission->GetForceGroup()->SetRootForce(unit);
        unit->SetCurrentTaskRef(mission);
        mission->GetAnalysis().SetForceRatio(c.ratio);
        plan->SetAnalysisValue(c.planned);
        EXPECT_EQ(TaskDoctrine::ReassessRecovery(plan), c.expected);
    }
}

} // namespace
