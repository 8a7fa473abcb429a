// Objectives: holding them through their window, the points they give, link
// groups, the computer staff's re-plan and the player's report when one changes
// hands, and their stored form.
#include <gtest/gtest.h>

#include <vector>

#include "VictoryTestSupport.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "simulation/ScenReplanAllEvent.h"
#include "support/ScenarioBuilderForces.h"

namespace {

using victorytest::P;

class VictoryConditions : public victorytest::VictoryFixture {
protected:
    const P objectivePoint{1500, 1500};
    const P farAway{2900, 2900};
};

// Held through a 30-minute window: every minute counts, and the minute after
// the end awards the completion points.
TEST_F(VictoryConditions, HeldThroughTheWholeWindow)
{
    ScenTask* task = DefendTask(objectivePoint, 60, 89);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 30});
    EXPECT_EQ(objective->GetWindowMinutes(), 30);
    SetClock(0);
    EXPECT_EQ(objective->GetPointsRemaining(), 40);
    Run(0, 74);
    EXPECT_EQ(objective->GetOccupiedTime().GetMinutes(), 15u);
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 15);
    EXPECT_EQ(objective->GetOccupationPointsRemaining(), 15);
    EXPECT_EQ(objective->GetPointsRemaining(), 25);
    EXPECT_EQ(objective->GetPointsCurrent(), 25);
    EXPECT_FALSE(objective->IsCompletionAwarded());
    Run(75, 89);
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 30);
    EXPECT_FALSE(objective->IsCompletionAwarded());
    Run(90, 95);
    EXPECT_TRUE(objective->IsCompletionAwarded());
    EXPECT_EQ(objective->GetOccupiedTime().GetMinutes(), 30u);
    EXPECT_EQ(objective->GetPointsAchieved(), 40);
    EXPECT_EQ(allies->GetObjectivePointsAchieved(), 40);
    EXPECT_EQ(objective->GetPointsRemaining(), 0);
    EXPECT_EQ(objective->GetAchievedTime(), At(60));
}

// A task from the scenario's start is judged from the first minute, but that
// minute earns no occupation.
TEST_F(VictoryConditions, FirstMinuteOfTheScenario)
{
    ScenTask* task = DefendTask(objectivePoint, 0, 9);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {0, 10});
    Run(0, 0);
    EXPECT_TRUE(objective->IsAchieved());
    EXPECT_EQ(objective->GetAchievedTime(), At(0));
    EXPECT_EQ(objective->GetOccupiedTime().GetMinutes(), 0u);
    Run(1, 20);
    EXPECT_EQ(objective->GetOccupiedTime().GetMinutes(), 9u);
    // 9 of 10 minutes: the quotient is taken first, in fixed point, and the
    // whole part of its product is 8.
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 8);
}

// Lost and retaken: the minutes held before count on, and the time of the last
// change is kept.
TEST_F(VictoryConditions, LostAndRetaken)
{
    ScenTask* task = DefendTask(objectivePoint, 10, 73);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {0, 64});
    Run(10, 19);
    hq->SetLocation(farAway);
    Run(20, 29);
    EXPECT_FALSE(objective->IsAchieved());
    EXPECT_EQ(objective->GetAchievedTime(), At(20));
    EXPECT_EQ(objective->GetPointsCurrent(), 0);
    hq->SetLocation(objectivePoint);
    Run(30, 39);
    EXPECT_TRUE(objective->IsAchieved());
    EXPECT_EQ(objective->GetAchievedTime(), At(30));
    EXPECT_EQ(objective->GetOccupiedTime().GetMinutes(), 20u);
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 20);
    EXPECT_EQ(objective->GetPointsCurrent(), 20);
}

// An objective time after the end leaves an empty window: no points, nothing
// divided by it.
TEST_F(VictoryConditions, EmptyWindowGivesNoOccupationPoints)
{
    ScenTask* task = DefendTask(objectivePoint, 10, 20, 40);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {5, 30});
    EXPECT_LE(objective->GetWindowMinutes(), 0);
    Run(10, 21);
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 0);
    SetClock(15);
    EXPECT_EQ(objective->GetOccupationPointsRemaining(), 0);
    EXPECT_EQ(objective->GetPointsRemaining(), 5);
}

// In a link group only the first member that accrues in a minute adds time, only
// the first member counts in the side's sums, and the partners' points are
// raised to the group's largest.
TEST_F(VictoryConditions, LinkGroupScoresOnce)
{
    ScenTask* first = DefendTask(objectivePoint, 10, 19);
    ScenTask* second = DefendTask(objectivePoint, 10, 19);
    ScenTask* alone = DefendTask(farAway, 10, 19);
    ScenVictoryCondition* a = scentest::AddObjective(*allies, *first, {0, 10, 1});
    ScenVictoryCondition* b = scentest::AddObjective(*allies, *second, {4, 20, 1});
    ScenVictoryCondition* c = scentest::AddObjective(*allies, *alone, {7, 0, 0});
    Run(10, 15);
    EXPECT_EQ(a->GetOccupiedTime().GetMinutes(), 6u);
    EXPECT_EQ(b->GetOccupiedTime().GetMinutes(), 0u);
    // a's evaluation raised b; b's evaluation then raised a.
    EXPECT_EQ(a->GetOccupationPoints(), 20);
    EXPECT_EQ(a->GetCompletionPoints(), 4);
    EXPECT_EQ(b->GetOccupationPoints(), 20);
    EXPECT_EQ(allies->GetObjectivePointsAchieved(), a->GetPointsAchieved());
    EXPECT_EQ(allies->GetObjectivePointsCurrent(), a->GetPointsCurrent());

    std::vector<ScenVictoryCondition*> partners;
    EXPECT_TRUE(allies->CollectLinkPartners(a, partners));
    EXPECT_EQ(partners, std::vector<ScenVictoryCondition*>{b});
    partners.clear();
    EXPECT_FALSE(allies->CollectLinkPartners(c, partners));
    EXPECT_TRUE(allies->CollectLinkGroup(0, partners));
    EXPECT_EQ(partners, std::vector<ScenVictoryCondition*>{c});
    EXPECT_EQ(allies->GetLinkGroupOccupationAchieved(b), a->GetOccupationPointsAchieved());

    allies->ClearLinkCounts();
    EXPECT_TRUE(allies->MayCountLinked(b));
    a->SetCountedThisPass(true);
    EXPECT_FALSE(allies->MayCountLinked(b));
    EXPECT_FALSE(allies->MayCountLinked(c));
}

// When the objective is lost in contested ground, the computer staff re-plans
// the whole side after its orders delay, and the player hears of the change.
TEST_F(VictoryConditions, LosingAnObjectiveAsksForARePlanAndAReport)
{
    allies->BuildWholeSideForceGroup(false);
    allies->BuildOnMapForceGroup();
    ScenTask* task = DefendTask(objectivePoint, 10, 600);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 0});
    ScenOpPlan* opPlan = sidetest::AddNew<ScenOpPlan>(*db);
    hq->SetOpPlan(opPlan);
    ScenMissionPlan* plan = sidetest::AddNew<ScenMissionPlan>(*db);
    opPlan->AddMissionPlan(plan);
    plan->SetBossTask(task);
    plan->SetStatus(ScenMissionPlan::kCurrent);
    std::vector<ScenMissionPlan*> plans;
    objective->CollectObjectivePlans(plans);
    EXPECT_EQ(plans, std::vector<ScenMissionPlan*>{plan});
    EXPECT_TRUE(allies->IsActiveObjectivePursued() == false); // not held yet: nothing evaluated

    Run(10, 10);
    auto reports = document.TakeObjectiveReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].forceId, hq->GetObjectID());
    EXPECT_EQ(reports[0].objectiveId, objective->GetObjectID());
    EXPECT_TRUE(reports[0].achieved);
    EXPECT_FALSE(hq->HasPendingReplanAll());
    EXPECT_TRUE(allies->IsActiveObjectivePursued() == false); // achieved objectives are not pursued

    // Lost in friendly ground: a report, no re-plan.
    hq->SetLocation(farAway);
    Run(11, 11);
    EXPECT_EQ(document.TakeObjectiveReports().size(), 1u);
    EXPECT_FALSE(hq->HasPendingReplanAll());
    EXPECT_TRUE(allies->IsActiveObjectivePursued());

    // Retaken, then lost in contested ground.
    hq->SetLocation(objectivePoint);
    Run(12, 12);
    allies->SetCellControl(1, 1, ScenSide::kContested);
    hq->SetLocation(farAway);
    Run(13, 13);
    EXPECT_TRUE(hq->HasPendingReplanAll());

    // Without a running game nothing is asked or reported.
    document.TakeObjectiveReports();
    document.SetGameRunning(false);
    hq->SetLocation(objectivePoint);
    Run(14, 14);
    EXPECT_TRUE(document.TakeObjectiveReports().empty());
    EXPECT_TRUE(objective->IsAchieved());
}

TEST_F(VictoryConditions, AbandonedObjectivePlans)
{
    allies->BuildWholeSideForceGroup(false);
    allies->BuildOnMapForceGroup();
    ScenTask* task = DefendTask(objectivePoint, 10, 600);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 0});
    ScenOpPlan* opPlan = sidetest::AddNew<ScenOpPlan>(*db);
    hq->SetOpPlan(opPlan);
    SetClock(20);
    EXPECT_FALSE(allies->AreActiveObjectivePlansAbandoned());
    ScenMissionPlan* plan = sidetest::AddNew<ScenMissionPlan>(*db);
    opPlan->AddMissionPlan(plan);
    plan->SetBossTask(task);
    plan->SetStatus(ScenMissionPlan::kAbandoned);
    EXPECT_TRUE(allies->AreActiveObjectivePlansAbandoned());
    plan->SetStatus(ScenMissionPlan::kCurrent);
    EXPECT_FALSE(allies->AreActiveObjectivePlansAbandoned());
    // An objective without points does not count.
    plan->SetStatus(ScenMissionPlan::kAbandoned);
    objective->SetCompletionPoints(0);
    EXPECT_FALSE(allies->AreActiveObjectivePlansAbandoned());
}

// Deleting an objective takes it out of its side.
TEST_F(VictoryConditions, DeleteLeavesTheSide)
{
    ScenTask* task = DefendTask(objectivePoint, 10, 20);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 0});
    EXPECT_EQ(objective->GetSide(), allies);
    EXPECT_EQ(task->GetVictoryCondition(), objective);
    objective->Delete();
    EXPECT_TRUE(allies->GetVictoryConditions().empty());
    EXPECT_EQ(task->GetVictoryCondition(), nullptr);
}

// Exit objectives: units on an Exit mission at the objective leave the map and
// carry their values out against the targets.
class ExitObjectives : public VictoryConditions {
protected:
    const P exitPoint{2500, 1500};

    // An Exit side task of the allies at the exit point, 200 around it.
    ScenTask* ExitTask(int startMinute, int endMinute)
    {
        ScenTask* task = DefendTask(exitPoint, startMinute, endMinute);
        task->SetType(kTaskExit);
        task->SetFrontage(400);
        task->SetDepth(400);
        return task;
    }

    // A platoon at the point whose current task belongs to a plan with the
    // exit task as its objective and the platoon alone as its force.
    ScenRealForce* Leaver(ScenTask& exit, const P& at)
    {
        ScenRealForce* unit = scentest::AddUnitUnder(*hq, estab.alliedPlatoon, at);
        ScenMissionPlan* plan = sidetest::AddNew<ScenMissionPlan>(*db);
        plan->SetObjectiveTask(&exit);
        plan->SetTotalForceGroup(scentest::AddForceGroup(*db, unit));
        ScenTask* step = scentest::AddTask(*db, kTaskMove, scentest::AddForceGroup(*db, unit), {at},
                                           exit.GetStartTime().GetMinutes(), exit.GetEndTime().GetMinutes());
        step->SetMissionPlan(plan);
        unit->SetCurrentTask(step);
        return unit;
    }

    // The headquarters heads the side's on-map group, to hear the reports.
    void BuildGroups()
    {
        allies->BuildWholeSideForceGroup(false);
        allies->BuildOnMapForceGroup();
    }

    static bool IsOnMap(const ScenRealForce* unit) { return unit->GetStatus() == ScenBaseForce::kStatusOnMap; }
};

// Both exits of a minute are capped by the targets as they stood when the
// minute began, so the tallies pass the target while the points stay capped;
// the objective is achieved the minute after.
TEST_F(ExitObjectives, TwoExitsInAMinuteAndAchievementTheNext)
{
    ScenTask* task = ExitTask(0, 99);
    ScenRealForce* first = Leaver(*task, exitPoint);
    ScenRealForce* second = Leaver(*task, exitPoint + P(150, 0));
    ScenRealForce* bystander = scentest::AddUnitUnder(*hq, estab.alliedPlatoon, exitPoint);
    const int32_t value = first->GetAntiPersonnelValue(1, 100);
    ASSERT_GT(value, 0);
    ASSERT_EQ(second->GetAntiPersonnelValue(1, 100), value);
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 50, 0, value});
    BuildGroups();

    // At minute 20 the rest of the window is 80 of 100 minutes: each exit alone
    // would earn 0.8 of the occupation points.
    Run(20, 20);
    EXPECT_FALSE(IsOnMap(first));
    EXPECT_FALSE(IsOnMap(second));
    EXPECT_TRUE(IsOnMap(bystander));
    EXPECT_EQ(objective->GetExitedCount(), 2);
    EXPECT_EQ(objective->GetExitedPersonnel(), 2 * value);
    EXPECT_EQ(objective->GetCompletionPointsAchieved(), 10);
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 50);
    EXPECT_EQ(objective->GetPointsRemaining(), 0);
    EXPECT_FALSE(objective->IsAchieved());
    EXPECT_TRUE(document.TakeObjectiveReports().empty());

    Run(21, 21);
    EXPECT_TRUE(objective->IsAchieved());
    EXPECT_TRUE(objective->IsCompletionAwarded());
    EXPECT_EQ(objective->GetAchievedTime(), At(21));
    EXPECT_EQ(task->GetStatus(), kTaskCompleted);
    const auto reports = document.TakeObjectiveReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].achieved);
    EXPECT_EQ(objective->GetPointsAchieved(), 60);
}

// Targets that sum to nothing or less measure no share: nobody is counted out.
TEST_F(ExitObjectives, TargetsSummingToZeroOrLessScoreNothing)
{
    for (const int32_t armour : {-5, -9}) {
        SCOPED_TRACE(armour);
        ScenTask* task = ExitTask(0, 99);
        ScenRealForce* unit = Leaver(*task, exitPoint);
        ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 50, 0, 5, armour});
        Run(20, 21);
        EXPECT_TRUE(IsOnMap(unit));
        EXPECT_EQ(objective->GetExitedCount(), 0);
        EXPECT_EQ(objective->GetPointsAchieved(), 0);
        EXPECT_FALSE(objective->IsAchieved());
        unit->SetStatus(ScenBaseForce::kStatusInactive);
    }
}

// A task from the scenario's start that ends the minute before it (as only a
// damaged file has it) is judged in that minute; its window is empty, so the
// exit earns its completion share and no occupation, with nothing divided by
// the window.
TEST_F(ExitObjectives, AnEmptyWindowLeavesNoRestForOccupation)
{
    ScenTask* task = ExitTask(0, 0);
    task->SetEndTime(At(0) - ZRDuration(1));
    ScenRealForce* unit = Leaver(*task, exitPoint);
    ScenVictoryCondition* objective =
        scentest::AddObjective(*allies, *task, {10, 50, 0, 2 * unit->GetAntiPersonnelValue(1, 100)});
    ASSERT_EQ(objective->GetWindowMinutes(), 0);
    builder.Root().SetCurrentTime(At(0) - ZRDuration(1));
    allies->EvaluateVictoryConditions();
    EXPECT_FALSE(IsOnMap(unit));
    EXPECT_EQ(objective->GetCompletionPointsAchieved(), 5);
    EXPECT_EQ(objective->GetOccupationPointsAchieved(), 0);
    EXPECT_EQ(objective->GetOccupationPointsRemaining(), 50);
}

// Files older than 68 kept occupation points per minute: they load as totals
// over the task's window, in 64 bits; a one-character description loads empty.
TEST(VictoryConditionStoredForm, OlderFilesConvertOccupationRates)
{
    sidetest::RegisterClasses();
    struct Case {
        int32_t version;
        int32_t stored;
        int32_t loaded;
    };
    const Case cases[] = {
        {67, 2, 60},
        {67, 0, 0},
        {67, 1000000, 30000000},
        {67, 100000000, INT32_MAX},
        {68, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        scentest::ScenarioBuilder builder(c.version);
        const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Old", start, start + ZRDuration(1440));
        ScenTask* task = ScenTask::Create(builder.Database());
        task->SetStartTime(start + ZRDuration(10));
        task->SetObjectiveTime(start + ZRDuration(10));
        task->SetEndTime(start + ZRDuration(39));
        ScenVictoryCondition* objective = builder.Add(new ScenVictoryCondition());
        objective->SetTask(task);
        objective->SetOccupationPoints(c.stored);
        objective->SetDescription(" ");
        const int32_t id = objective->GetObjectID();
        builder.SaveAndReopen();
        auto* loaded = dynamic_cast<ScenVictoryCondition*>(
            builder.Database().GetObject(ScenVictoryCondition::StaticClassNumber(), id));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetOccupationPoints(), c.loaded);
        EXPECT_EQ(loaded->GetDescription(), "");
    }
}

// A file's whole record round-trips at the current version.
TEST(VictoryConditionStoredForm, RoundTrip)
{
    sidetest::RegisterClasses();
    scentest::ScenarioBuilder builder;
    ScenVictoryCondition* objective = builder.Add(new ScenVictoryCondition());
    objective->SetCompletionPoints(11);
    objective->SetOccupationPoints(22);
    objective->SetExitPersonnelTarget(33);
    objective->SetExitArmourTarget(44);
    objective->SetExitBombardTarget(55);
    objective->SetExitedCount(2);
    objective->SetExitedPersonnel(3);
    objective->SetExitedArmour(4);
    objective->SetExitedBombard(5);
    objective->SetCompletionEarned(CPodFloat(1.5));
    objective->SetOccupationEarned(CPodFloat(2.25));
    objective->SetLinked(true);
    objective->SetLinkGroup(7);
    objective->SetDescription("Hill 112");
    objective->SetAutoEnd(true);
    objective->SetAchievedTime(ZRDateTime(12345));
    const int32_t id = objective->GetObjectID();
    builder.SaveAndReopen();
    auto* loaded = dynamic_cast<ScenVictoryCondition*>(
        builder.Database().GetObject(ScenVictoryCondition::StaticClassNumber(), id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCompletionPoints(), 11);
    EXPECT_EQ(loaded->GetOccupationPoints(), 22);
    EXPECT_EQ(loaded->GetExitBombardTarget(), 55);
    EXPECT_EQ(loaded->GetExitedBombard(), 5);
    EXPECT_EQ(loaded->GetOccupationEarned(), CPodFloat(2.25));
    EXPECT_TRUE(loaded->IsLinked());
    EXPECT_EQ(loaded->GetLinkGroup(), 7);
    EXPECT_EQ(loaded->GetDescription(), "Hill 112");
    EXPECT_TRUE(loaded->IsAutoEnd());
    EXPECT_EQ(loaded->GetAchievedTime(), ZRDateTime(12345));
}

// An objective's task is sized to the mean of its extents; a damaged file's
// points and extents at the ends of their range keep their sums in range.
TEST_F(VictoryConditions, ObjectiveTasksAreSizedToTheMeanOfTheirExtents)
{
    struct Case {
        int32_t completion, occupation, frontage, depth, sized;
        bool resized;
    };
    const Case cases[] = {
        {10, 0, 1000, 600, 800, true},
        {0, 0, 1000, 600, 0, false},  // no points: left as it is
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX - 1, true},
        {INT32_MIN, INT32_MIN, 1000, 600, 0, false},
        {INT32_MAX, INT32_MIN, 1000, 600, 0, false},  // the points sum to -1
        {5, 0, INT32_MIN, INT32_MIN, INT32_MIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.completion << " " << c.occupation << " " << c.frontage);
        ScenTask* task = DefendTask(objectivePoint, 10, 20);
        ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {c.completion, c.occupation});
        task->SetFrontage(c.frontage);
        task->SetDepth(c.depth);
        builder.Root().SizeVictoryConditionTasks(*allies);
        EXPECT_EQ(task->GetFrontage(), c.resized ? c.sized : c.frontage);
        EXPECT_EQ(task->GetDepth(), c.resized ? c.sized : c.depth);
        objective->Delete();
    }
}

} // namespace
