// The side's force groups and side tasks: deletion, the copies for a player's
// plan, the side tasks' groups, and the side-task queries.
#include <gtest/gtest.h>

#include <vector>

#include "SideTestSupport.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Starts each test with a side in a fresh database that holds two empty force groups, one for the
// whole side and one for its on-map part. A test hangs root forces on these groups, calls the
// side, and compares the results by pointer, so a copied group must name the very same root force
// as its source. The task tests build their input through AddTask, and the observer test attaches
// a recorder to the side before it adds a task. Classes are registered before the first object is
// added.
class SideGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        side = sidetest::AddNew<ScenSide>(db);
        whole = sidetest::AddNew<ScenForceGroup>(db);
        onMap = sidetest::AddNew<ScenForceGroup>(db);
        side->SetWholeSideForceGroup(whole);
        side->SetOnMapForceGroup(onMap);
    }

    // Gives the task its status, index and own force group before AddSideTask, so observers told
    // by that call already see a finished task. The group also has to exist for the refresh test,
    // which reads it without a null check.
    ScenTask* AddTask(int status, int playerPlanIndex)
    {
        ScenTask* task = ScenTask::Create(db);
        task->SetStatus(status);
        task->SetPlayerPlanIndex(playerPlanIndex);
        task->SetForceGroup(sidetest::AddNew<ScenForceGroup>(db));
        side->AddSideTask(task);
        return task;
    }

    CPodDatabase db;
    ScenSide* side = nullptr;
    ScenForceGroup* whole = nullptr;
    ScenForceGroup* onMap = nullptr;
};

TEST_F(SideGroups, DeletingASideTakesItsTwoGroupsWithIt)
{
    // The IDs are taken while the objects still exist; after Delete the pointers must not be read,
    // so the database is asked by class and ID.
    const int32_t ids[] = {side->GetObjectID(), whole->GetObjectID(), onMap->GetObjectID()};
    side->Delete();
    EXPECT_EQ(db.GetObject(PodClassNo::ScenSide, ids[0]), nullptr);
    EXPECT_EQ(db.GetObject(PodClassNo::ScenForceGroup, ids[1]), nullptr);
    EXPECT_EQ(db.GetObject(PodClassNo::ScenForceGroup, ids[2]), nullptr);

    // A side without groups deletes alone.
    ScenSide* bare = sidetest::AddNew<ScenSide>(db);
    const int32_t bareId = bare->GetObjectID();
    bare->Delete();
    EXPECT_EQ(db.GetObject(PodClassNo::ScenSide, bareId), nullptr);
}

TEST_F(SideGroups, PlanGroupsReceiveCopiesOfBothSidesGroups)
{
    ScenRealForce* own = sidetest::AddNew<ScenRealForce>(db);
    ScenRealForce* ownOnMap = sidetest::AddNew<ScenRealForce>(db);
    whole->SetRootForce(own);
    onMap->SetRootForce(ownOnMap);
    ScenSide* enemy = sidetest::AddNew<ScenSide>(db);
    ScenForceGroup* enemyWhole = sidetest::AddNew<ScenForceGroup>(db);
    ScenForceGroup* enemyOnMap = sidetest::AddNew<ScenForceGroup>(db);
    enemy->SetWholeSideForceGroup(enemyWhole);
    enemy->SetOnMapForceGroup(enemyOnMap);
    ScenRealForce* theirs = sidetest::AddNew<ScenRealForce>(db);
    // Only the enemy's whole-side group gets a root. Its on-map group stays empty, which shows
    // below that copying an empty group leaves the plan's group empty too.
    enemyWhole->SetRootForce(theirs);

    GamePlan plan;
    side->CopyWholeSideGroupToPlanOwn(plan);
    enemy->CopyWholeSideGroupToPlanEnemy(plan);
    side->CopyOnMapGroupToPlanOwn(plan);
    enemy->CopyOnMapGroupToPlanEnemy(plan);
    EXPECT_EQ(plan.GetGroup(GamePlan::kOwnWholeSideGroup).GetRootForce(), own);
    EXPECT_EQ(plan.GetGroup(GamePlan::kOpposingWholeSideGroup).GetRootForce(), theirs);
    EXPECT_EQ(plan.GetGroup(GamePlan::kOwnOnMapGroup).GetRootForce(), ownOnMap);
    EXPECT_FALSE(plan.GetGroup(GamePlan::kOpposingOnMapGroup).HasRootForce());
    // None of the four copy calls writes this group, so it must still be empty.
    EXPECT_FALSE(plan.GetGroup(GamePlan::kCommandTreeGroup).HasRootForce());
    EXPECT_EQ(side->GetOnMapRootForce(), ownOnMap);
}

TEST_F(SideGroups, SideTasksTakeCopiesOfTheOnMapGroup)
{
    ScenRealForce* root = sidetest::AddNew<ScenRealForce>(db);
    onMap->SetRootForce(root);
    ScenTask* first = AddTask(1, 0);
    ScenTask* second = AddTask(2, 0);
    side->RefreshSideTaskForceGroups();
    for (ScenTask* task : {first, second}) {
        EXPECT_EQ(task->GetForceGroup()->GetRootForce(), root);
        // The task keeps a group of its own with the same root; sharing the side's group would let
        // a change to one show in the other.
        EXPECT_NE(task->GetForceGroup(), onMap);
    }
}

TEST_F(SideGroups, ActiveTasksAreCurrentOrFuture)
{
    // Five tasks give a count of three. The repeated 2 makes sure that tasks are counted and not
    // distinct statuses.
    for (int status : {0, 1, 2, 3, 2})
        AddTask(status, 0);
    EXPECT_EQ(side->CountActiveTasks(), 3);
}

TEST_F(SideGroups, AGameTaskFindsTheFirstSideTaskWithItsId)
{
    // Index 7 comes first and 9 appears twice, so a search that took the head of the list or the
    // last match would fail.
    AddTask(1, 7);
    ScenTask* second = AddTask(1, 9);
    AddTask(1, 9);
    EXPECT_EQ(side->FindTaskForGameTask(GameTask(nullptr, 9)), second);
    EXPECT_EQ(side->FindTaskForGameTask(GameTask(nullptr, 4)), nullptr);
}

class NoticeRecorder : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        if (code != ScenSide::kSideTaskAdded)
            return;
        // The cast is valid only for the code tested above. Both pointers are copied out, so
        // nothing here depends on how long the notice lives.
        auto* notice = static_cast<ScenSide::SideTaskNotice*>(argument);
        seen.emplace_back(notice->side, notice->task);
    }
    std::vector<std::pair<ScenSide*, ScenTask*>> seen;
};

TEST_F(SideGroups, AddingASideTaskTellsTheObservers)
{
    NoticeRecorder recorder;
    side->Attach(&recorder);
    const int32_t changes = side->GetChangeCounter();
    ScenTask* task = AddTask(2, 0);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0], std::make_pair(side, task));
    EXPECT_GT(side->GetChangeCounter(), changes);
    ASSERT_EQ(side->GetTaskList().size(), 1u);
    // The recorder is a local while the side belongs to the fixture, so it is detached before it
    // goes out of scope.
    side->Detach(&recorder);
}

TEST_F(SideGroups, EliminationNeedsNoRootNoForcedEndAndNoExits)
{
    EXPECT_TRUE(side->IsEliminated());
    side->SetGameEndForced(true);
    EXPECT_FALSE(side->IsEliminated());
    side->SetGameEndForced(false);
    ScenVictoryCondition* exit = sidetest::AddNew<ScenVictoryCondition>(db);
    ScenVictoryCondition* other = sidetest::AddNew<ScenVictoryCondition>(db);
    side->AddVictoryCondition(exit);
    side->AddVictoryCondition(other);
    exit->SetExitedCount(2);
    other->SetExitedCount(3);
    EXPECT_EQ(side->CountExitedUnits(), 5);
    EXPECT_FALSE(side->IsEliminated());
    // Both counts must return to zero, since their sum (2 + 3 = 5 above) is what keeps the side in
    // play.
    exit->SetExitedCount(0);
    other->SetExitedCount(0);
    EXPECT_TRUE(side->IsEliminated());
    onMap->SetRootForce(sidetest::AddNew<ScenRealForce>(db));
    EXPECT_FALSE(side->IsEliminated());
}

} // namespace
