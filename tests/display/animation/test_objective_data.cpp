// The objective record that a task snapshot shows: a side's victory condition
// for the task, its link group's best earned points, and the task type's name
// where the condition has no description or there is no condition.
#include <gtest/gtest.h>

#include "../../scenario/model/VictoryTestSupport.h"
#include "display/animation/GameAnimObjectiveData.h"

namespace {

using victorytest::P;

// Each test builds its tasks through the fixture, attaches victory conditions to them where it
// needs any, and fills a record to compare with the condition's own getters. Conditions have to be
// attached before Run, because the points compared here are earned while the scenario runs. The
// first two tests rely on that order; the last needs no run, since its task has no condition.
class ObjectiveData : public victorytest::VictoryFixture {
protected:
    GameAnimObjectiveData Filled(const ScenTask& task)
    {
        // A new record for each call, so that no value can carry over from a task filled earlier.
        GameAnimObjectiveData record(nullptr);
        record.Fill(task);
        return record;
    }
};

TEST_F(ObjectiveData, AGroupShowsItsBestEarnedPointsAndGroupZeroOnlyItsOwn)
{
    const P held(1500, 1500);
    ScenTask* first = DefendTask(held, 10, 19);
    ScenTask* second = DefendTask(held, 10, 19);
    ScenTask* solo = DefendTask(held, 10, 19);
    ScenTask* far = DefendTask(P(2900, 2900), 10, 19);
    // The braces hold completion points, occupation points and link group: {4, 20, 1} reads back
    // below as 4 possible completion points in group 1, and {3, 7, 0} as 3 + 7 = 10 possible
    // points in group 0.
    ScenVictoryCondition* a = scentest::AddObjective(*allies, *first, {0, 10, 1});
    ScenVictoryCondition* b = scentest::AddObjective(*allies, *second, {4, 20, 1});
    ScenVictoryCondition* s = scentest::AddObjective(*allies, *solo, {0, 5, 0});
    ScenVictoryCondition* f = scentest::AddObjective(*allies, *far, {3, 7, 0});
    a->SetDescription("Hold the ford");
    Run(10, 15);
    // With b at 0, group 1's best has to come from a, and a's lead over s keeps a wrongly shared
    // value from passing as solo's own.
    ASSERT_GT(a->GetOccupationPointsAchieved(), s->GetOccupationPointsAchieved());
    ASSERT_EQ(b->GetOccupationPointsAchieved(), 0);

    // b's own points are 0, yet it shows its group's best.
    const GameAnimObjectiveData linked = Filled(*second);
    EXPECT_EQ(linked.GetEarnedOccupationPoints(), a->GetOccupationPointsAchieved());
    EXPECT_EQ(linked.GetGroup(), 1);
    EXPECT_EQ(linked.GetPossibleOccupationPoints(), b->GetOccupationPoints());
    EXPECT_EQ(linked.GetPossibleCompletionPoints(), 4);
    EXPECT_EQ(Filled(*first).GetDescription(), "Hold the ford");

    const GameAnimObjectiveData alone = Filled(*solo);
    EXPECT_EQ(alone.GetEarnedOccupationPoints(), s->GetOccupationPointsAchieved());
    EXPECT_TRUE(alone.IsAchieved());
    EXPECT_EQ(alone.GetEarnedPoints(), s->GetPointsAchieved());

    // No description: the task type's name; every number from the condition.
    const GameAnimObjectiveData distant = Filled(*far);
    EXPECT_EQ(distant.GetDescription(), "Defend");
    EXPECT_FALSE(distant.IsAchieved());
    EXPECT_EQ(distant.GetGroup(), 0);
    EXPECT_EQ(distant.GetPossiblePoints(), 10);
    // Far is in group 0 together with solo, whose condition is achieved, so 0 here means solo's
    // points are not passed on.
    EXPECT_EQ(distant.GetEarnedPoints(), 0);
    EXPECT_EQ(distant.GetAreaRadius(), far->GetAreaRadius());
    // The record's required firepower is matched against the exit personnel target, and its units
    // present against the exited count.
    EXPECT_EQ(distant.GetAPerFirepowerRequired(), f->GetExitPersonnelTarget());
    EXPECT_EQ(distant.GetUnitsPresent(), f->GetExitedCount());
}

TEST_F(ObjectiveData, ATaskWithoutAConditionShowsZerosAndGroupMinusOne)
{
    ScenTask* held = DefendTask(P(1500, 1500), 10, 19);
    ScenVictoryCondition* condition = scentest::AddObjective(*allies, *held, {2, 8, 3});
    Run(10, 12);
    GameAnimObjectiveData record(nullptr);
    record.Fill(*held);
    // Proves the record held points before the refill, so the zeros below come from clearing.
    ASSERT_GT(record.GetEarnedPoints(), 0);
    // Refilled once the condition has gone: nothing of it stays.
    condition->Delete();
    record.Fill(*held);
    EXPECT_EQ(record.GetDescription(), "Defend");
    // 0 is a real value, carried by a condition without a link group, so a missing condition needs
    // -1.
    EXPECT_EQ(record.GetGroup(), -1);
    EXPECT_FALSE(record.IsAchieved());
    for (int32_t value : {record.GetEarnedOccupationPoints(), record.GetEarnedCompletionPoints(),
                          record.GetAPerFirepowerPresent(), record.GetArmourPresent(), record.GetBombardPresent(),
                          record.GetUnitsPresent(), record.GetPossibleOccupationPoints(),
                          record.GetPossibleCompletionPoints(), record.GetAPerFirepowerRequired(),
                          record.GetArmourRequired(), record.GetBombardRequired(), record.GetAreaRadius()})
        EXPECT_EQ(value, 0);
}

TEST_F(ObjectiveData, AStoredTypeOutsideTheNamesShowsAnEmptyName)
{
    ScenTask* task = DefendTask(P(1500, 1500), 10, 19);
    // Without a condition the description falls back to the type's name, and 99 has none.
    task->SetType(99);
    GameAnimObjectiveData record(nullptr);
    record.Fill(*task);
    EXPECT_EQ(record.GetDescription(), "");
    EXPECT_EQ(record.GetGroup(), -1);
}

} // namespace
