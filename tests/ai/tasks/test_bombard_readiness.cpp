/*
 * Checks when TaskDoctrine lets a unit bombard or fire directly, by reading the status code it
 * writes, where 0 means ready. The bombardment tests use an axis battery with shells aimed at the
 * allied shooter, and the direct fire tests use the shooter itself. Each test first clears away
 * the conditions it is not about, such as the care for friendly troops, and then moves one
 * condition across its limit, so that the code names the condition that refused.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ai/tasks/TaskDoctrine.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "simulation/CombatFixture.h"

namespace {

using namespace simtest;
using P = ZRPoint<int32_t>;

class BombardReadiness : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        battery = Place(MakeUnder(axisTop, estab.axisArtillery, "Batterie"), P(5000, 9000));
        Arm(battery, estab.heShell, 100);
    }

    int Status(ScenTask* task)
    {
        // Starting from -1 tells a status that was never written from the ready code 0.
        int status = -1;
        TaskDoctrine::CanBombard(*task, status);
        return status;
    }

    ScenRealForce* battery = nullptr;
};

TEST_F(BombardReadiness, ReadyAfterTheDurationCountedFromTheLaterOfLastFireAndTheFloor)
{
    ScenTask* task = MakeTask(battery, kTaskBombard);
    task->SetLocation(shooter->GetLocation());
    task->SetAvoidFriendlies(false);
    const ZRDateTime begin = scenario->GetStartTime();
    estab.axisArtillery->SetReadyToBombardDuration(ZRDuration(30));
    // Last fire at minute 10 plus 30 minutes makes the battery ready at minute 40: minute 39 is
    // still refused with 4, and minute 40 itself is accepted.
    battery->SetDate(ScenRealForce::kLastFired, begin + ZRDuration(10));
    scenario->SetCurrentTime(begin + ZRDuration(39));
    EXPECT_EQ(Status(task), 4);
    scenario->SetCurrentTime(begin + ZRDuration(40));
    EXPECT_EQ(Status(task), 0);
    // Fire long before the start counts from 180 minutes before it.
    battery->SetDate(ScenRealForce::kLastFired, begin - ZRDuration(1000));
    // The floor lies 180 minutes before the start, so a duration of 180 ends exactly at the start
    // and is accepted, while 181 ends a minute later and is refused.
    estab.axisArtillery->SetReadyToBombardDuration(ZRDuration(180));
    scenario->SetCurrentTime(begin);
    EXPECT_EQ(Status(task), 0);
    estab.axisArtillery->SetReadyToBombardDuration(ZRDuration(181));
    EXPECT_EQ(Status(task), 4);
}

TEST_F(BombardReadiness, AnUnregisteredTargetIsRefusedWhenNothingElseIs)
{
    ScenTask* task = MakeTask(battery, kTaskBombard);
    task->SetLocation(shooter->GetLocation());
    task->SetAvoidFriendlies(false);
    ASSERT_GT(battery->GetDeployment(), 1);
    // A registration of 1 or 3 refuses with 5 once the battery is deployed. In the last case
    // deployment 1 refuses as well, and its code 3 wins over the registration's 5.
    struct Case {
        uint32_t registration;
        int deployment;
        int status;
    } cases[] = {{0, 2, 0}, {3, 2, 5}, {1, 2, 5}, {3, 1, 3}};
    for (const Case& c : cases) {
        task->SetSupportDuration(ZRDuration(c.registration));
        battery->SetDeployment(c.deployment);
        EXPECT_EQ(Status(task), c.status) << c.registration << " " << c.deployment;
    }
}

TEST_F(BombardReadiness, OnCallSupportAimsAtALiveFireTarget)
{
    ScenTask* task = MakeTask(battery, kTaskOnCallSupport);
    task->SetAvoidFriendlies(false);
    // The task's own location is far from everything, so a ready status later on must come from
    // the supported object's position.
    task->SetLocation(P(90000, 90000));
    EXPECT_EQ(Status(task), 7) << "no fire target";
    task->SetSupportedObject(shooter);
    EXPECT_EQ(Status(task), 0);
    // Something that is neither a unit nor an intelligence record is no target.
    task->SetSupportedObject(task);
    EXPECT_EQ(Status(task), 7);
}

TEST_F(BombardReadiness, FriendliesNearTheTargetHoldTheFire)
{
    ScenTask* task = MakeTask(battery, kTaskBombard);
    // Avoiding friendlies is left as the task was made, and the first expectation relies on it
    // being on.
    task->SetLocation(shooter->GetLocation());
    ScenSideIntel* intel = axis->GetIntel();
    intel->SetSize(40, 40);
    intel->AddValueAt(ScenSideIntel::kFriendlyStrength, GridLoc(task->GetLocation()), 5);
    ScenRealForce* own = Place(MakeUnder(axisTop, estab.axisInfantry, "II. Btl"), shooter->GetLocation());
    EXPECT_EQ(Status(task), 2);
    task->SetAvoidFriendlies(false);
    EXPECT_EQ(Status(task), 0);
    task->SetAvoidFriendlies(true);
    // The grid still shows the friendly strength of 5 after the unit has gone, yet the fire is
    // released: the picture alone does not hold it.
    own->SetLocation(P(40000, 40000));
    EXPECT_EQ(Status(task), 0);
}

} // namespace

namespace {

class DirectFireReadiness : public simtest::CombatTest {};

TEST_F(DirectFireReadiness, TheTargetClassChoosesFirepowerAndWeapons)
{
    ScenTask* fire = MakeTask(shooter, kTaskFire);
    fire->SetLocation(target->GetLocation());
    Arm(shooter, estab.smallArmsAmmo, 1000);
    const EstabForce* type = shooter->GetEstabForce();
    int status = -1;
    EXPECT_TRUE(TaskDoctrine::CanDirectFire(*fire, status, target, target->GetLocation()));
    // The shooter has no firepower for this class of target. The same shooter, ammunition and spot
    // that were accepted above are therefore refused with 8 once tanks are the target.
    ASSERT_EQ(type->GetAArmFirepower(1, 0), 0);
    ScenRealForce* tanks = Place(MakeUnder(axisTop, estab.alliedArmour, "Panzer"), target->GetLocation());
    EXPECT_FALSE(TaskDoctrine::CanDirectFire(*fire, status, tanks, tanks->GetLocation()));
    EXPECT_EQ(status, 8);
}

TEST_F(DirectFireReadiness, AFireTaskHoldsOffACellOfFriendsOnly)
{
    ScenSideIntel* intel = allies->GetIntel();
    intel->SetSize(40, 40);
    Arm(shooter, estab.smallArmsAmmo, 1000);
    const int32_t radius = shooter->GetEffectiveRadius();
    ASSERT_LT(radius, 300);
    // The limit lies where distance plus radius passes 300. With a radius of 100, a point 201 away
    // is refused and one 200 away is not. The assertion above keeps both distances positive.
    for (const auto& [away, refused] : {std::pair{301 - radius, true}, std::pair{300 - radius, false}}) {
        const P point(shooter->GetLocation().GetX(), shooter->GetLocation().GetY() - away);
        // The two points are one unit apart, so enemy strength left from the first round would let
        // the second pass for the wrong reason. Each round starts from a newly sized grid.
        intel->SetSize(40, 40);
        intel->AddValueAt(ScenSideIntel::kFriendlyStrength, GridLoc(point), 5);
        ScenTask* fire = MakeTask(shooter, kTaskFire);
        fire->SetLocation(point);
        int status = -1;
        TaskDoctrine::CanDirectFire(*fire, status, nullptr, point);
        EXPECT_EQ(status == 2, refused) << away;
        // Enemy reported there too lets the fire go on.
        intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(point), 5);
        status = -1;
        TaskDoctrine::CanDirectFire(*fire, status, nullptr, point);
        // Only the refusal for friends is ruled out. No target unit is passed, so another code may
        // still come back.
        EXPECT_NE(status, 2) << away;
    }
}

} // namespace
