/*
 * Checks how bombard and fire tasks turn into events, which unit at a location becomes the target,
 * and how soon a unit may fire again. The tests set up units and tasks through the combat fixture,
 * call the doctrine checks or StartAction, and read the outcome from the status argument or the
 * task's event. Ammunition, task location, last firing time and the generator's seed are inputs,
 * so each is set before the call that depends on it.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CombatFixture.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"

using namespace simtest;

class FireActionTest : public CombatTest {};

TEST_F(FireActionTest, BombardAndFireTasksOpenFireWhenTheyCan)
{
    ScenRealForce* battery = Place(MakeUnder(axisTop, estab.axisArtillery, "Batterie"), ZRPoint<int32_t>(5000, 9000));
    ScenTask* bombard = MakeTask(battery, kTaskBombard);
    bombard->SetLocation(shooter->GetLocation());
    // Starting at -1, a value no check here expects, shows that both the 6 and the later 0 were
    // written by the call.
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
    // The same task is started a second time: its Defend event from the first start has to give
    // way to a Bombard event.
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
    // The enemy there takes the fire, not seen this minute: a quarter.
    EXPECT_EQ(event->GetTarget(), target);
    EXPECT_EQ(event->GetFireLevel(), CPodFloat(0.25));
}

// Candidates at the task's location are shuffled with one draw each; the
// first enemy is taken, friends in sight are passed over.
TEST_F(FireActionTest, TheTargetIsTheFirstEnemyOfTheShuffledCandidates)
{
    ScenRealForce* friendThere = Place(MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn"), target->GetLocation());
    ScenRealForce* secondEnemy = Place(MakeUnder(axisTop, estab.axisInfantry, "II. Btl"), target->GetLocation());
    ScenTask* fire = MakeTask(shooter, kTaskFire);
    fire->SetLocation(target->GetLocation());
    // The expected order is worked out with the same shuffle. For three units the bounds passed
    // are 2, 1 and 0, and the offset counts from i, so a unit may stay in place.
    std::vector<CPodPtr<ScenRealForce>> expected;
    scenario->FindUnitsNear(fire->GetLocation(), GridLoc::GetCellRadius(), expected);
    ASSERT_EQ(expected.size(), 3u);
    ZRRandom::SetSeed(77);
    for (size_t i = 0; i < expected.size(); ++i) {
        const int d = ZRRandom::DrawInt(int(expected.size() - i) - 1);
        if (d != 0)
            std::swap(expected[i], expected[i + size_t(d)]);
    }
    const int32_t after = ZRRandom::GetSeed();
    // There is only one friend among the three, so when it comes first the second is surely an
    // enemy.
    ScenRealForce* first = expected[0].Get() == friendThere ? expected[1].Get() : expected[0].Get();
    ASSERT_NE(first->GetIntelForce(), nullptr);
    // Seen this very minute, the target gives 0.75 instead of the quarter for an unseen one.
    first->GetIntelForce()->SetLastSeenTime(scenario->GetCurrentTime());

    ZRRandom::SetSeed(77);
    ScenRealForce* chosen = shooter;
    CPodFloat factor(1);
    TaskFire::ChooseTarget(*fire, chosen, factor);
    EXPECT_EQ(ZRRandom::GetSeed(), after);
    EXPECT_EQ(chosen, first);
    EXPECT_EQ(factor, CPodFloat(0.75));

    // Only friends in sight: nobody, and the factor stays as given.
    for (ScenRealForce* enemy : {target, secondEnemy})
        enemy->SetLocation(ZRPoint<int32_t>(9000, 9000));
    // Reset to a unit, so that the null below can only come from the call.
    chosen = shooter;
    factor = CPodFloat(1);
    TaskFire::ChooseTarget(*fire, chosen, factor);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(factor, CPodFloat(1));
}

TEST_F(FireActionTest, AUnitFiresAgainOnlyOnceItIsReady)
{
    ScenTask* fire = MakeTask(shooter, kTaskFire);
    fire->SetLocation(target->GetLocation());
    Arm(shooter, estab.smallArmsAmmo, 1000);
    estab.alliedInfantry->SetReadyToFireDuration(ZRDuration(2));
    const ZRDateTime now = scenario->GetCurrentTime();
    struct Case {
        uint32_t firedAgo;
        bool ready;
    };
    // The wait must be exceeded, not just reached: with a duration of 2, firing 2 minutes ago
    // still refuses and 3 minutes ago allows.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.firedAgo);
        shooter->SetLastFiredTime(now - ZRDuration(c.firedAgo));
        int status = -1;
        EXPECT_EQ(TaskDoctrine::CanDirectFire(*fire, status, nullptr, fire->GetLocation()), c.ready);
        if (!c.ready) {
            EXPECT_EQ(status, 4);
        }
    }
}
