#include <gtest/gtest.h>

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/model/ScenForceGroup.h"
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
        plan->AddPlanTask(mission);
    }

    // A detachment of a company whose own current task is of the type and
    // stands the offset from the detachment's location.
    ScenTask* Detach(const char* name, int currentType, int32_t offset)
    {
        ScenRealForce* company = MakeUnder(alliedTop, estab.alliedInfantry, name);
        company->SetLocation({6000, 5000});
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
    EXPECT_EQ(plan->GetPlanTasks().size(), 3u);
    EXPECT_EQ(TaskDoctrine::AbsorbArrivedDetachments(*mission), 0);
}

} // namespace
