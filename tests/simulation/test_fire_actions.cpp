#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "ai/tasks/TaskDoctrine.h"

using namespace simtest;

class FireActionTest : public CombatTest {};

TEST_F(FireActionTest, BombardAndFireTasksOpenFireWhenTheyCan)
{
    ScenRealForce* battery = Place(MakeUnder(axisTop, estab.axisArtillery, "Batterie"), ZRPoint<int32_t>(5000, 9000));
    ScenTask* bombard = MakeTask(battery, kTaskBombard);
    bombard->SetLocation(shooter->GetLocation());
    int status = -1;
    // No shells: out of ammunition, and the unit stays a minute.
    EXPECT_FALSE(TaskDoctrine::CanBombard(*bombard, status));
    EXPECT_EQ(status, 6);
    TaskBombard::GetInstance()->StartAction(*bombard);
    ASSERT_NE(bombard->GetTaskEvent(), nullptr);
    EXPECT_EQ(bombard->GetTaskEvent()->GetTypeCode(), kEventDefend);

    Arm(battery, estab.heShell, 100);
    EXPECT_TRUE(TaskDoctrine::CanBombard(*bombard, status));
    EXPECT_EQ(status, 0);
    TaskBombard::GetInstance()->StartAction(*bombard);
    ASSERT_NE(bombard->GetTaskEvent(), nullptr);
    EXPECT_EQ(bombard->GetTaskEvent()->GetTypeCode(), kEventBombard);
    EXPECT_EQ(bombard->GetTaskEvent()->GetTime(), scenario->GetCurrentTime() + ZRDuration(1));

    ScenTask* fire = MakeTask(shooter, kTaskFire);
    fire->SetLocation(target->GetLocation());
    Arm(shooter, estab.smallArmsAmmo, 1000);
    TaskFire::GetInstance()->StartAction(*fire);
    ASSERT_NE(fire->GetTaskEvent(), nullptr);
    EXPECT_EQ(fire->GetTaskEvent()->GetTypeCode(), kEventFire);
    auto* event = static_cast<ScenFireEvent*>(fire->GetTaskEvent());
    EXPECT_EQ(event->GetTargetLocation(), target->GetLocation());
    EXPECT_EQ(event->GetFireLevel(), CPodFloat(1));
}
