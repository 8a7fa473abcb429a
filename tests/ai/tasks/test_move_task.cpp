/*
 * Checks how a Move task judges its schedule, its movement, a force march and its losses, with one
 * Allied unit as the subject. The fixture builds the unit, its commander and the task, and each
 * test then sets dates, determination, fatigue, losses setting or head counts before asking
 * TaskMove, LossTolerance or the task's analysis for an answer. Several inputs are written
 * straight into the task's ForceGroupValues, so a test fetches that pointer and checks it for null
 * first. Decimal expectations are built in CPodFloat, because they are compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/tasks/LossTolerance.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/SimFixture.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using simtest::SimTest;

class MoveTaskTest : public SimTest {
protected:
    void SetUp() override
    {
        // Has to come first, since the lines below rely on the Allied force and the establishment
        // data of the base fixture.
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        commander = unit->GetCommander();
        // The tests call SetDetermination on the commander without a null check, so a unit that
        // comes without one is given one here.
        if (!commander) {
            commander = AddNew<ScenCommander>();
            unit->SetCommander(commander);
        }
        task = MakeTask(unit, kTaskMove);
        task->SetLocation({9000, 5000});
    }

    ScenRealForce* unit = nullptr;
    ScenCommander* commander = nullptr;
    ScenTask* task = nullptr;
};

// The minute now is in counts as usable, so the time left is end - now + 1, held at zero, and the
// margin is its distance from the need. With a need of 90, an offset of 89 leaves 90 and is on
// time, while 88 leaves 89 and is late by 1.
TEST_F(MoveTaskTest, ScheduleStatusAgainstTheMinutesLeft)
{
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDuration need(90);
    struct Case {
        int32_t endOffset; // from now, in minutes
        int status;
        uint32_t left;
        uint32_t margin;
    } cases[] = {
        {89, TaskMove::kOnTime, 90, 0}, // end = now + need - 1
        {90, TaskMove::kAhead, 91, 1},
        {88, TaskMove::kLate, 89, 1},
        {-1, TaskMove::kLate, 0, 90},
        // An end two or more minutes back leaves nothing, never a wrapped
        // difference that reads as far ahead.
        {-2, TaskMove::kLate, 0, 90},
        {-600, TaskMove::kLate, 0, 90},
    };
    for (const Case& c : cases) {
        // The sign is taken off before the cast, because -2 cast directly to uint32_t would be
        // 4294967294 minutes.
        const ZRDateTime end = c.endOffset >= 0 ? now + ZRDuration(uint32_t(c.endOffset))
                                                : now - ZRDuration(uint32_t(-c.endOffset));
        ZRDuration left, margin;
        EXPECT_EQ(TaskMove::CompareSchedule(end, need, now, left, margin), c.status) << c.endOffset;
        EXPECT_EQ(left.GetMinutes(), c.left) << c.endOffset;
        EXPECT_EQ(margin.GetMinutes(), c.margin) << c.endOffset;
    }
}

TEST_F(MoveTaskTest, AssessScheduleWritesTheStatusIntoTheAnalysis)
{
    const ZRDateTime now = scenario->GetCurrentTime();
    ScenTaskAnalysis& analysis = task->GetAnalysis(true);
    // The status already reads on time before any assessment, so the first row below cannot prove
    // that it was written. The ahead and late rows do.
    EXPECT_EQ(analysis.GetScheduleStatus(), TaskMove::kOnTime);
    // The base doctrine's estimate is one minute.
    scentest::ScriptedPlanDoctrine oneMinute(kTaskMove);
    // With a need of one minute, offset 0 leaves 1 and is on time, 1 leaves 2 and is ahead, and -5
    // leaves nothing and is late.
    struct Case {
        int32_t endOffset;
        int status;
    } cases[] = {{0, TaskMove::kOnTime}, {1, TaskMove::kAhead}, {-5, TaskMove::kLate}};
    for (const Case& c : cases) {
        task->SetEndTime(c.endOffset >= 0 ? now + ZRDuration(uint32_t(c.endOffset))
                                          : now - ZRDuration(uint32_t(-c.endOffset)));
        ZRDuration left, margin;
        const int status = TaskMove::AssessSchedule(*task, now, left, margin);
        EXPECT_EQ(status, c.status) << c.endOffset;
        EXPECT_EQ(task->GetAnalysis().GetScheduleStatus(), c.status) << c.endOffset;
    }
}

// The limit is exclusive: a move 4 minutes ago still counts as moving, one exactly 5 minutes ago
// does not.
TEST_F(MoveTaskTest, MovingFlagIsALastMoveWithinFiveMinutes)
{
    const ZRDateTime now = scenario->GetCurrentTime();
    struct Case {
        uint32_t ago;
        bool moving;
    } cases[] = {{0, true}, {4, true}, {5, false}, {60, false}};
    for (const Case& c : cases) {
        unit->SetDate(ScenRealForce::kLastMove, now - ZRDuration(c.ago));
        EXPECT_EQ(task->GetAnalysis(true).IsMoving(), c.moving) << c.ago;
    }
}

// The decision is one random draw held against determination times a freshness factor, which runs
// from 1.25 at no fatigue down to 0.75 at full fatigue. Determination 0.7 with fatigue 0.5 gives
// 0.7 x 1.0, so a draw up to 0.7 marches; 0.5 with fatigue 1.0 gives 0.375.
TEST_F(MoveTaskTest, ForceMarchDrawsOnceAgainstDeterminationAndFreshness)
{
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    struct Case {
        double determination;
        double fatigue;
    } cases[] = {{1.0, 0.0}, {0.0, 0.0}, {0.5, 0.0}, {0.5, 1.0}, {0.7, 0.5}};
    for (int seed = 1; seed <= 20; ++seed) {
        for (const Case& c : cases) {
            commander->SetDetermination(CPodFloat(c.determination));
            values->fatigue = CPodFloat(c.fatigue);
            // Reads the next two draws ahead, then sets the same seed again so that the decision
            // meets the first of them.
            ZRRandom::SetSeed(seed);
            const CPodFloat r = ZRRandom::Draw();
            const CPodFloat after = ZRRandom::Draw();
            ZRRandom::SetSeed(seed);
            const bool decided = TaskMove::DecideForceMarch(*task);
            const CPodFloat q = CPodFloat(0.75) + CPodFloat(0.5) * (CPodFloat(1) - CPodFloat(c.fatigue));
            EXPECT_EQ(decided, r <= CPodFloat(c.determination) * q) << seed << " " << c.determination;
            // Had the decision drawn twice or not at all, the sequence would be out of step here
            // and every later random result would shift with it.
            EXPECT_EQ(ZRRandom::Draw(), after) << "one draw";
        }
    }
}

TEST_F(MoveTaskTest, LossThresholdIsAtLeastOneAndIsReachedBelowIt)
{
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    commander->SetDetermination(CPodFloat(0.5));
    task->SetLossesSetting(CPodFloat(0.5));
    values->estabPersonnel = 600;
    // The task's share x 1.0 (factor 0.5) x 1.0 (determination 0.5) of 600.
    const int32_t threshold = CPodFloatToInt(CPodFloat(600) * task->GetLossesFactor());
    // The threshold has a floor of one, so a value of 1 could come from the floor and would not
    // test the product.
    ASSERT_GT(threshold, 1);
    EXPECT_EQ(LossTolerance::GetThreshold(*task, CPodFloat(0.5)), threshold);
    // Factor and determination each move it by a quarter and a half at most.
    commander->SetDetermination(CPodFloat(1));
    // Both at their top give 1.25 x 1.5, or 1.875 times the task's plain share.
    EXPECT_EQ(LossTolerance::GetThreshold(*task, CPodFloat(1)),
              CPodFloatToInt(CPodFloat(600) * (task->GetLossesFactor() * CPodFloat(1.25) * CPodFloat(1.5))));
    commander->SetDetermination(CPodFloat(0.5));
    // Reached means strictly below: a group standing exactly at its threshold has not reached it,
    // one man fewer has.
    values->personnel = threshold;
    EXPECT_FALSE(LossTolerance::IsThresholdReached(*task, CPodFloat(0.5)));
    values->personnel = threshold - 1;
    EXPECT_TRUE(LossTolerance::IsThresholdReached(*task, CPodFloat(0.5)));
    // A group with nothing left has always reached it.
    values->estabPersonnel = 1;
    values->personnel = 0;
    // The floor matters here: 0 men is below 1, whereas against a threshold of 0 the group would
    // never count as spent.
    EXPECT_EQ(LossTolerance::GetThreshold(*task, CPodFloat(0)), 1);
    EXPECT_TRUE(LossTolerance::IsThresholdReached(*task, CPodFloat(0)));
}

// The test of a group at or above its establishment skips the threshold; it
// must answer as the threshold would for any setting, factor and commander,
// at the edges of the establishment the fixed point holds too.
TEST_F(MoveTaskTest, LossThresholdReachedAgreesWithTheThresholdItself)
{
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    // 524287 and 524288 lie on either side of 2^19, and 0 to 9 cover establishments so small that
    // rounding and the floor decide.
    const int32_t establishments[] = {0, 1, 2, 9, 600, 524287, 524288, 600000};
    const int32_t offsets[] = {-600, -2, -1, 0, 1, 50};
    const double settings[] = {0.0, 0.3, 0.5, 0.9, 1.0, 1.2};
    const double factors[] = {0.0, 0.5, 1.0, 1.5};
    const double determinations[] = {0.0, 0.5, 1.0};
    // Counts the cases expected to be below the threshold, not the cases run.
    int checked = 0;
    for (const int type : {kTaskMove, kTaskAttack})
        for (const int32_t full : establishments)
            for (const int32_t offset : offsets)
                for (const double setting : settings)
                    for (const double factor : factors)
                        for (const double determination : determinations) {
                            task->SetType(type);
                            task->SetLossesSetting(CPodFloat(setting));
                            commander->SetDetermination(CPodFloat(determination));
                            values->estabPersonnel = full;
                            // Small establishments with a large negative offset stop at 0 men, so
                            // 9 - 600 is tested as an empty group.
                            values->personnel = std::max(0, full + offset);
                            const bool expected =
                                values->personnel < LossTolerance::GetThreshold(*task, CPodFloat(factor));
                            // An assertion rather than an expectation, so that the first mismatch
                            // among the 6912 combinations ends the test with its inputs printed.
                            ASSERT_EQ(LossTolerance::IsThresholdReached(*task, CPodFloat(factor)), expected)
                                << "type " << type << " establishment " << full << " men " << values->personnel
                                << " setting " << setting << " factor " << factor << " determination "
                                << determination;
                            checked += expected ? 1 : 0;
                        }
    // Some of the cases are below their threshold, so both answers are seen.
    EXPECT_GT(checked, 0);
}

TEST_F(MoveTaskTest, LossFactorRisesFromLowToHighTowardsTheThreshold)
{
    commander->SetDetermination(CPodFloat(0.5));
    task->SetLossesSetting(CPodFloat(0.5));
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    values->estabPersonnel = 600;
    values->personnel = 600;
    ScenTaskAnalysis& analysis = task->GetAnalysis(true);
    ASSERT_FALSE(analysis.GetObjectiveFlag());
    // GetFactor is given only the low and high ends, so the threshold it works towards is found
    // here from the analysis's objective value.
    const int32_t threshold = LossTolerance::GetThreshold(*task, analysis.GetObjectiveValue());
    ASSERT_GT(threshold, 1);
    // There must be room between the threshold and full strength, or the midpoint below would fall
    // on one of the ends.
    ASSERT_LT(threshold, 600);
    EXPECT_EQ(LossTolerance::GetFactor(*task, CPodFloat(0.5), CPodFloat(1.5)), CPodFloat(0.5));
    values->personnel = threshold;
    EXPECT_EQ(LossTolerance::GetFactor(*task, CPodFloat(0.5), CPodFloat(1.5)), CPodFloat(1.5));
    // Only the ends are checked exactly; halfway, the factor need only lie strictly between them.
    values->personnel = (600 + threshold) / 2;
    const CPodFloat half = LossTolerance::GetFactor(*task, CPodFloat(0.5), CPodFloat(1.5));
    EXPECT_GT(half, CPodFloat(0.5));
    EXPECT_LT(half, CPodFloat(1.5));
    // Past the threshold the factor stays at the high end and does not climb further.
    values->personnel = threshold - 1;
    EXPECT_EQ(LossTolerance::GetFactor(*task, CPodFloat(0.5), CPodFloat(1.5)), CPodFloat(1.5));
}

} // namespace
