#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class DepotCheckTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        base = MakeUnder(alliedTop, estab.alliedInfantry, "Supply Coy");
        base->SetLocation({3000, 5000});
        plan = AddNew<ScenMissionPlan>();
        mission = MakeTask(unit, kTaskExit);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetLocation(exitPoint);
        mission->SetFrontage(2000);
        mission->SetDepth(2000);
        plan->SetMissionTask(mission);
        plan->SetObjectiveTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        plan->SetTotalForceGroup(total);
        plan->SetCoreForceGroup(total);
        unit->GetSide()->AddSideTask(mission);
        depot = MakeTask(base, kTaskDefend, false);
        depot->SetPlanTaskType(19);
        depot->SetMissionPlan(plan);
        plan->AddPlanTask(depot);
        plan->AddObsoleteTask(depot);
    }

    bool HasDepotPhase() const
    {
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == 19)
                return true;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == 19)
                return true;
        return false;
    }

    const ZRPoint<int32_t> exitPoint{8000, 5000};
    ScenRealForce* unit = nullptr;
    ScenRealForce* base = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ScenTask* depot = nullptr;
};

TEST_F(DepotCheckTest, TheDepotPhaseIsDroppedOnlyAtAFreeExitOfTheObjectiveItself)
{
    struct Case {
        const char* what;
        int control;
        bool playersBase;
        bool objectiveIsExit;
        int expected;
    };
    const Case cases[] = {
        {"a player's base", 0, true, true, 0},
        {"an Exit only as the mission", 0, false, false, 0},
        {"the exit reached", 0, false, true, 5},  // last: it drops the phase
    };
    ScenSide* side = unit->GetSide();
    const GridLoc cell(exitPoint);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        side->SetCellControl(cell.GetColumn(), cell.GetRow(), c.control);
        base->SetInPlayerPlan(c.playersBase);
        ScenTask* objective = mission;
        if (!c.objectiveIsExit) {
            objective = MakeTask(unit, kTaskDefend, false);
            objective->SetLocation(exitPoint);
        }
        plan->SetObjectiveTask(objective);
        int reason = -1;
        EXPECT_EQ(TaskDoctrine::ReassessExitDepot(*mission, reason), c.expected);
        EXPECT_EQ(HasDepotPhase(), c.expected == 0);
        if (c.expected == 0)
            EXPECT_EQ(reason, 0);
    }
}

} // namespace
