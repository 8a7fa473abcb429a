// A task at its last minute with work left asks for more time. The fixture
// has no map: a route-based request asks for its floor.
#include <functional>

#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenTaskEndExtensions.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenSide.h"
#include "SlippageFixture.h"

namespace {

using slippagetest::Log;
using slippagetest::SlippageTest;

// The company's task TX in its last minute, half an hour under way.
class ExtensionTest : public SlippageTest {
public:
    void SetUp() override
    {
        SlippageTest::SetUp();
        LastMinute(tx, 30);
    }

    // Only the end is fixed, one minute ahead of now; the argument sets how long ago the task
    // began, which the assault's time limit depends on. Tests call it again to take back an
    // extension before trying the next condition.
    void LastMinute(ScenTask* task, int running)
    {
        task->SetStatus(kTaskCurrent);
        task->SetStartTime(At(-running));
        task->SetStartAtTime(At(-running));
        task->SetHHourTime(At(-running));
        task->SetEndTime(At(1));
    }

    ScenCrossingPoint* Crossing(int kind)
    {
        ScenCrossingPoint* crossing = AddNew<ScenCrossingPoint>();
        crossing->SetKind(kind);
        return crossing;
    }

    int result = 0;
};

// The need is raised to the next floor, 30 or 60 minutes, with a 15-minute floor below those when
// the short floor is wanted. So 45 asks for 60, a need of zero still asks for 30, and 90 is above
// the floors and stays 90.
TEST(TaskEndExtensionRequest, TheFloorsOfTheRequest)
{
    struct Case {
        uint32_t need;
        bool shortFloor;
        uint32_t asked;
    };
    const Case cases[] = {
        {20, false, 30}, {0, false, 30}, {45, false, 60}, {90, false, 90},
        {10, true, 15},  {20, true, 30}, {45, true, 60},  {90, true, 90},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GetExtensionRequest(ZRDuration(test.need), test.shortFloor), ZRDuration(test.asked))
            << test.need << " " << test.shortFloor;
}

TEST_F(ExtensionTest, AMoveAtItsLastMinuteTakesTheEstimatorsShareAndReplans)
{
    EXPECT_TRUE(EndsInOneMinute(*tx));
    const int versions = tx->GetVersionCount();
    EXPECT_FALSE(ExtendInterimMoveTask(coy, tx, result)) << "not an interim move";
    EXPECT_TRUE(ExtendMoveTask(coy, tx, result));
    EXPECT_EQ(result, 0);
    // The 30-minute floor is counted from the old end and not from now: At(1) + 30 = At(31).
    EXPECT_EQ(tx->GetEndTime(), At(31));
    EXPECT_GT(tx->GetVersionCount(), versions);
    EXPECT_EQ(log, (Log{"Replan A Coy 1 0 0"}));

    // An interim move asks for its shorter floor, whatever its type.
    LastMinute(tx, 30);
    // The type is changed as well, to show that the plan task type decides: the plain move
    // extension now declines, and the interim one grants the 15-minute floor, At(1) + 15 = At(16).
    tx->SetType(kTaskDefend);
    tx->SetPlanTaskType(kPlanTaskInterimMove);
    EXPECT_FALSE(ExtendMoveTask(coy, tx, result));
    EXPECT_TRUE(ExtendInterimMoveTask(coy, tx, result));
    EXPECT_EQ(tx->GetEndTime(), At(16));
}

// The end is moved before the replan answers and is not rolled back when the replan fails. A
// caller can therefore get false together with a changed end, and has to read the code to tell
// this from a request that was never made.
TEST_F(ExtensionTest, ARefusedReplanAnswersFalseWithItsCode)
{
    logging[2]->code = 3;
    EXPECT_FALSE(ExtendMoveTask(coy, tx, result));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(tx->GetEndTime(), At(31));
    result = 0;
    LastMinute(tx, 30);
    // Unlike the single extension above, ExtendTaskEnd counts a non-zero code as handled: it
    // returns true and leaves the code in the result.
    EXPECT_TRUE(ExtendTaskEnd(coy, tx, result)) << "the step stops at the code";
    EXPECT_EQ(result, 3);
}

TEST_F(ExtensionTest, TheTaskStepExtendsItsRunningTaskAndEndsWithTheReplansCode)
{
    coy->SetCurrentTaskRef(tx);
    for (int code : {0, 3}) {
        SCOPED_TRACE(code);
        // The pass before left the end at At(31), so it has to be brought back to the last minute
        // or the step would have nothing to extend.
        LastMinute(tx, 30);
        logging[2]->code = code;
        log.clear();
        EXPECT_EQ(coy->GetPlanScheduling()->StepTask(tx, true), code);
        EXPECT_EQ(tx->GetEndTime(), At(31));
        EXPECT_EQ(tx->GetStatus(), kTaskCurrent);
        EXPECT_EQ(log, (Log{"Replan A Coy 1 0 0"}));
    }
    // Only a current task is extended.
    LastMinute(tx, 30);
    tx->SetStatus(kTaskFuture);
    log.clear();
    coy->GetPlanScheduling()->StepTask(tx, true);
    // The step may finish it now, but never gives it more time.
    EXPECT_LE(tx->GetEndTime(), At(1));
    for (const std::string& line : log)
        EXPECT_NE(line, "Replan A Coy 1 0 0");
}

TEST_F(ExtensionTest, NothingHappensOutsideTheLastMinuteOrWithoutTheEstimatorsShare)
{
    struct Case {
        const char* name;
        std::function<void(ExtensionTest&)> setUp;
        // The cases share one set of tasks, so whatever a case changes beyond what LastMinute
        // resets must be undone here, or it would leak into the next case.
        std::function<void(ExtensionTest&)> tearDown;
    };
    const Case cases[] = {
        {"two minutes left", [](ExtensionTest& t) { t.tx->SetEndTime(t.At(2)); }, [](ExtensionTest&) {}},
        {"not yet started", [](ExtensionTest& t) { t.tx->SetStartTime(t.now); }, [](ExtensionTest&) {}},
        {"the plan takes none of it",
         [](ExtensionTest& t) {
             // No slack, and the battalion cannot move its side task.
             t.tc->SetEndTime(t.At(1));
             t.tc->SetTaskClass(kTaskClassSide);
         },
         [](ExtensionTest& t) {
             t.tc->SetEndTime(t.At(400));
             t.tc->SetTaskClass(kTaskClassPlan);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LastMinute(tx, 30);
        test.setUp(*this);
        // Read after the set-up, because the first case moves the end to At(2) itself.
        const ZRDateTime end = tx->GetEndTime();
        result = 0;
        EXPECT_FALSE(ExtendTaskEnd(coy, tx, result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(tx->GetEndTime(), end);
        test.tearDown(*this);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ExtensionTest, WithoutABossTaskTheEndStaysMovedButNothingIsReplanned)
{
    c->SetBossTask(nullptr);
    c->GetObjectiveTask()->SetAssigner(coy);
    EXPECT_FALSE(ExtendMoveTask(coy, tx, result));
    EXPECT_EQ(tx->GetEndTime(), At(31));
    EXPECT_TRUE(log.empty());
    c->SetBossTask(tc);
    c->GetObjectiveTask()->SetAssigner(bn);
}

TEST_F(ExtensionTest, ABridgeTaskAsksForTheWorkLeftUntilAFerryCarriesIt)
{
    tx->SetType(kTaskConstructBridge);
    ScenCrossingPoint* crossing = Crossing(1);
    tx->SetCrossingPoint(crossing);
    EXPECT_FALSE(ExtendBridgeTask(coy, tx, result)) << "a ferry is there already";
    EXPECT_EQ(tx->GetEndTime(), At(1));

    crossing->SetKind(0);
    // Taken from the crossing before the call, so the expected end follows the work left, raised
    // to the short floors, without fixing a build time in the test.
    const ZRDuration left = crossing->GetUpgradeTimeRemaining(2);
    EXPECT_TRUE(ExtendBridgeTask(coy, tx, result));
    EXPECT_EQ(tx->GetEndTime(), At(1) + GetExtensionRequest(left, true));
}

TEST_F(ExtensionTest, AnAssaultStopsAfterItsLimitOrOnAHeldObjective)
{
    tx->SetType(kTaskAssault);
    c->GetMissionTask()->SetType(kTaskAttack);
    LastMinute(tx, 400);
    // With no route the drawn limit is its floor of 360 minutes.
    EXPECT_FALSE(ExtendAssaultTask(coy, tx, result));
    EXPECT_EQ(tx->GetEndTime(), At(1));

    // 300 minutes is under the 360-minute limit, so from here on only the strengths around the
    // objective decide.
    LastMinute(tx, 300);
    ScenSideIntel* intel = coy->GetSideIntel();
    ASSERT_NE(intel, nullptr);
    intel->SetSize(40, 40);
    const GridLoc cell(tx->GetLocation());
    intel->AddValueAt(ScenSideIntel::kFriendlyStrength, cell, 10);
    EXPECT_FALSE(ExtendAssaultTask(coy, tx, result)) << "held and clear";
    // Enemy strength in the neighbouring column is enough to keep the assault going, although the
    // objective's own cell holds friendly strength alone.
    intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(cell.GetColumn() + 1, cell.GetRow()), 5);

    ScenTask* reserve = Task(c, coy, 100, 200, kTaskFuture, kTaskDefend, kPlanTaskReserve);
    EXPECT_TRUE(ExtendAssaultTask(coy, tx, result)) << "an enemy next to it";
    EXPECT_EQ(tx->GetEndTime(), At(16));
    EXPECT_EQ(reserve->GetFormationType(), 10) << "the reserve stands in situ";
}

TEST_F(ExtensionTest, AnIndependentDefendWaitsForTheSuperiorsAttack)
{
    tx->SetType(kTaskDefend);
    tx->SetPlanTaskType(kPlanTaskIndependentDefend);
    ScenTask* attack = b->GetMissionTask();
    attack->SetType(kTaskAttack);
    // The wait runs to the end of the attack: 121 - 1 = 120 minutes, which is above the floors and
    // so is asked for as it stands.
    attack->SetEndTime(At(121));
    EXPECT_TRUE(ExtendIndependentDefendTask(coy, tx, result));
    EXPECT_EQ(tx->GetEndTime(), At(121)) << "120 minutes more";

    LastMinute(tx, 30);
    attack->SetType(kTaskMove);
    // Each refusal breaks one condition and restores it before the next: the superior's task must
    // be an Attack, its plan must be current, and the attack must end later than the defend does.
    // With both ending at At(1) there is nothing to wait for.
    EXPECT_FALSE(ExtendIndependentDefendTask(coy, tx, result));
    attack->SetType(kTaskAttack);
    b->SetStatus(ScenMissionPlan::kFuture);
    EXPECT_FALSE(ExtendIndependentDefendTask(coy, tx, result));
    b->SetStatus(ScenMissionPlan::kCurrent);
    attack->SetEndTime(At(1));
    EXPECT_FALSE(ExtendIndependentDefendTask(coy, tx, result));
}

} // namespace
