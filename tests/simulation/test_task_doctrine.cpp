#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

TEST(TaskDoctrineRegistry, OneDoctrinePerTaskTypeThatUnitsCarryOut)
{
    for (int type : {1, 18, 20, 21, 23, 24, 26, 27, -1})
        EXPECT_EQ(TaskDoctrine::GetForTaskType(type), nullptr) << type;
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskMove), TaskMove::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskDefend), TaskDefend::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskDenyCrossing), TaskDenyCrossing::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskAttack), TaskDoctrine::GetForTaskType(kTaskAttack));
    int count = 0;
    for (int type = 0; type < kTaskTypeCount; ++type)
        count += TaskDoctrine::GetForTaskType(type) != nullptr;
    EXPECT_EQ(count, 20);
    EXPECT_FALSE(TaskDoctrine::GetForTaskType(kTaskFire)->IsManoeuvreTask());
    EXPECT_FALSE(TaskDoctrine::GetForTaskType(kTaskBombard)->IsManoeuvreTask());
    EXPECT_FALSE(TaskDoctrine::GetForTaskType(kTaskOnCallSupport)->IsManoeuvreTask());
    EXPECT_TRUE(TaskDoctrine::GetForTaskType(kTaskAssault)->IsManoeuvreTask());
}

class DoctrineTest : public SimTest {};

TEST_F(DoctrineTest, UnitTypesCarryOutTasksByTheirExecuteAsType)
{
    EstabForce* type = estab.alliedInfantry;
    EstabCapability capability = type->GetCapability(kTaskAttack);
    capability.SetExecuteTaskType(kTaskDefend);
    type->SetCapability(kTaskAttack, capability);
    ScenRealForce* unit = MakeUnder(alliedTop, type, "2nd Bn");
    ScenTask* attack = MakeTask(unit, kTaskAttack);
    EXPECT_EQ(TaskDoctrine::GetForTask(*attack), TaskDefend::GetInstance());
    ScenTask* loose = MakeTask(nullptr, kTaskAttack);
    EXPECT_EQ(TaskDoctrine::GetForTask(*loose), TaskAttack::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForUnitTaskType(kTaskAttack, type), TaskDefend::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForUnitTaskType(kTaskAttack, nullptr), TaskAttack::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForUnitTaskType(40, type), nullptr);

    // The objective radius: the task's area radius, 500 without one; 0 in the base.
    ScenTask* defend = MakeTask(unit, kTaskDefend, false);
    EXPECT_EQ(TaskDefend::GetInstance()->GetObjectiveRadius(*defend), 500);
    defend->SetFrontage(400);
    defend->SetDepth(200);
    EXPECT_EQ(TaskDefend::GetInstance()->GetObjectiveRadius(*defend), 150);
    EXPECT_EQ(TaskSecureCrossing::GetInstance()->GetObjectiveRadius(*defend), 150);
    EXPECT_EQ(TaskMove::GetInstance()->GetObjectiveRadius(*defend), 0);
}

} // namespace
