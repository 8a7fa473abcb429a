/*
 * Drives the reassessment of a unit's task and checks which steps run, whether a halted unit stays
 * halted, what the player is told and when the next look is queued. A scripted doctrine returns a
 * set outcome and counts its calls, which tells a skipped check from one that ran. The fixture
 * hands the shared reassessment code an event directly, then reads the effects from the event
 * queue and the player's reports. Both lists grow during a test, so the looping tests compare them
 * with counts taken just before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/GridLoc.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

// A doctrine whose own look at the task answers as it is told and counts
// how often it was asked.
class ScriptedDoctrine : public TaskDoctrine {
public:
    int Reassess(ScenTask&) const override
    {
        // The counter is mutable because the overridden method is const.
        ++calls;
        return outcome;
    }
    // Never complete, so a test cannot end early because the task finished by itself.
    bool IsComplete(const ScenTask&) const override { return false; }
    void StartAction(ScenTask&) const override {}

    int outcome = kReassessCarryOn;
    mutable int calls = 0;
};

class TaskReassessmentTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        unit->SetPersonnel(600);
        // Cleared first so that the 450 rifles are all the unit holds. It has to be armed, because
        // an unarmed unit is disbanded during reassessment.
        unit->ClearEquipmentHoldings();
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 450));
        unit->RecountHoldings();
        // The grids are sized here, before tests add strengths to their cells.
        allies->GetIntel()->SetSize(67, 67);
        axis->GetIntel()->SetSize(67, 67);
        // Mid-morning, well inside the scenario.
        now = start + ZRDuration(180);
        // The scenario clock and now are kept equal, since Reassess stamps its event with now. A
        // test that moves one must move the other.
        scenario->SetCurrentTime(now);
        plan = AddNew<ScenMissionPlan>();
        mission = MakeTask(unit, kTaskMove);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetLocation({5000, 5000});
        plan->SetMissionTask(mission);
        // The mission doubles as the objective, so a test ends the objective by setting the
        // mission's end time.
        plan->SetObjectiveTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        // One group rooted at the unit serves as both total and core force, which makes the unit
        // the plan's whole strength.
        total->SetRootForce(unit);
        plan->SetTotalForceGroup(total);
        plan->SetCoreForceGroup(total);
    }

    // Runs one reassessment as the unit's event would.
    void Reassess()
    {
        CPtr<ScenReassessTaskEvent> event(new ScenReassessTaskEvent());
        db.Add(event);
        event->SetUnit(unit);
        event->SetTime(now);
        doctrine.ReassessTask(event);
    }

    // The times of the unit's pending reassessments.
    std::vector<ZRDateTime> Pending() const
    {
        std::vector<ZRDateTime> times;
        // The type code is tested before the static_cast, which makes no check of its own at run
        // time. Times are returned in queue order.
        for (ScenEvent* event : Queue())
            if (event->GetTypeCode() == 26 && static_cast<ScenReassessTaskEvent*>(event)->GetForce() == unit)
                times.push_back(event->GetTime());
        return times;
    }

    size_t SlowProgressReports() const
    {
        size_t n = 0;
        for (const auto& report : player->GetReports())
            if (std::string(report->GetText()).find("is making very slow progress") != std::string::npos)
                ++n;
        return n;
    }

    ScriptedDoctrine doctrine;
    ScenRealForce* unit = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ZRDateTime now{0};
};

TEST_F(TaskReassessmentTest, InTheLastFiveMinutesNoCheckRunsAndTheNextLookFollowsTheEnd)
{
    const ZRDateTime end = scenario->GetEndTime();
    for (const int before : {5, 1}) {
        SCOPED_TRACE(before);
        // Five minutes before the end is already too late and six is not, so the limit itself
        // belongs to the quiet period.
        now = end - ZRDuration(uint32_t(before));
        scenario->SetCurrentTime(now);
        const size_t pending = Pending().size();
        Reassess();
        EXPECT_EQ(doctrine.calls, 0);
        ASSERT_EQ(Pending().size(), pending + 1);
        // The next look lands at least a minute past the end, so none falls within the remaining
        // time.
        EXPECT_GE(Pending().back(), end + ZRDuration(1));
    }
    // Six minutes before the end the checks still run.
    now = end - ZRDuration(6);
    scenario->SetCurrentTime(now);
    Reassess();
    // The counter was still 0 after the loop, so this single call comes from the look at six
    // minutes.
    EXPECT_EQ(doctrine.calls, 1);
}

TEST_F(TaskReassessmentTest, RoutingUnitsAndEndedObjectivesSkipEveryCheckAndAreRescheduledOnce)
{
    struct Case {
        const char* name;
        int rout;
        bool objectiveEnded;
        int routAfter;
    } cases[] = {
        {"routing", 3, false, 3},
        {"rout recovery", 5, false, 5},
        // A halted unit on an ended objective stays halted.
        {"ended objective", 1, true, 1},
        {"running", 0, false, 0},
    };
    // This speed lies in the slow band, so a reassessment that runs its checks also leaves a
    // report, a second sign beside the call count.
    unit->SetSpeed(CPodFloat(0.1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doctrine.calls = 0;
        unit->SetRoutStatus(c.rout);
        mission->SetEndTime(c.objectiveEnded ? now : scenario->GetEndTime());
        const size_t reports = SlowProgressReports();
        const size_t pending = Pending().size();
        Reassess();
        // Testing the rout status alone is enough here because the row with the ended objective
        // also starts halted.
        const bool checked = c.rout == 0;
        EXPECT_EQ(doctrine.calls, checked ? 1 : 0);
        EXPECT_EQ(unit->GetRoutStatus(), c.routAfter);
        EXPECT_EQ(SlowProgressReports(), reports + (checked ? 1 : 0));
        // Exactly one new look is queued whether the checks ran or were skipped; none would leave
        // the unit unattended and two would multiply with each pass.
        EXPECT_EQ(Pending().size(), pending + 1);
    }
}

TEST_F(TaskReassessmentTest, PendingOrdersLeaveOnlyTheDepotChecks)
{
    ScenReceiveOrdersEvent::CreateForSubordinate(2, alliedTop, unit, 0, 0, nullptr);
    // Makes sure the orders really are pending, as otherwise a count of zero calls would prove
    // nothing about them.
    ASSERT_TRUE(unit->HasPendingOrders(ZRDateTime(0), nullptr));
    Reassess();
    EXPECT_EQ(doctrine.calls, 0);
    // The unit still gets its next look although its doctrine was not asked.
    EXPECT_EQ(Pending().size(), 1u);
}

TEST_F(TaskReassessmentTest, OnlyOutcomeOneKeepsAHaltedUnitHalted)
{
    for (const int outcome : {int(kReassessStayHalted), int(kReassessCarryOn)}) {
        SCOPED_TRACE(outcome);
        doctrine.outcome = outcome;
        // Halted afresh on each pass, so that the second outcome has a halt to lift.
        unit->SetRoutStatus(1);
        Reassess();
        EXPECT_EQ(unit->GetRoutStatus(), outcome == kReassessStayHalted ? 1 : 0);
    }
}

TEST_F(TaskReassessmentTest, SlowProgressIsReportedOnlyStrictlyInsideTheBandAndOnlyWhenCarryingOn)
{
    // The band lies above 0 and below 0.15: 0.149 is reported and 0.15 is not. The last row has a
    // slow speed but a different outcome, and stays silent.
    struct Case {
        double speed;
        int outcome;
        size_t reports;
    } cases[] = {
        {0.0, kReassessCarryOn, 0}, // standing still
        {0.1, kReassessCarryOn, 1},   {0.149, kReassessCarryOn, 1},
        {0.15, kReassessCarryOn, 0},  {0.1, kReassessStayHalted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        doctrine.outcome = c.outcome;
        unit->SetSpeed(CPodFloat(c.speed));
        const size_t before = SlowProgressReports();
        Reassess();
        // An ASSERT, so that the report read below is certain to be the one this row produced.
        ASSERT_EQ(SlowProgressReports(), before + c.reports);
        if (c.reports != 0) {
            const ScenReport* report = player->GetReports().back().Get();
            EXPECT_STREQ(report->GetText(), "Sir, 2nd Bn is making very slow progress! ");
        }
    }
}

TEST_F(TaskReassessmentTest, AUnitThatLeavesTheMapIsNeverReassessedAgain)
{
    // Unarmed, it is disbanded as spent.
    unit->ClearEquipmentHoldings();
    // The recount follows the clearing so that the unit's totals show it has no weapons left.
    unit->RecountHoldings();
    Reassess();
    EXPECT_FALSE(unit->IsOnMap());
    // The unit is gone before its doctrine is asked, and the empty queue below shows that no
    // further look is arranged.
    EXPECT_EQ(doctrine.calls, 0);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(TaskReassessmentTest, AnEmptyDefendBunkersDownOnlyWhenItsProcedureIsDue)
{
    mission->SetType(kTaskDefend);
    const GridLoc cell(mission->GetLocation());
    // Enemy strength with no friendly strength beside it is what makes the position empty.
    allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, cell, 20);
    SOPLastActionedTimes* procedures = unit->GetSOPTimes();
    ASSERT_NE(procedures, nullptr);
    // Just actioned with a long interval: not due, so no bunkering down.
    procedures->SetActioned(15, now, ZRDuration(600));
    int reason = 0;
    EXPECT_NE(doctrine.ReassessSituation(*mission, reason), kReassessMissionRescheduled);
    // Last actioned 1440 minutes ago with an interval of zero, so the procedure is due now, as the
    // next line confirms.
    procedures->SetActioned(15, now - ZRDuration(1440), ZRDuration(0));
    ASSERT_TRUE(procedures->IsDue(15, now, false));
    EXPECT_EQ(doctrine.ReassessSituation(*mission, reason), kReassessMissionRescheduled);
    // Acting on the procedure must have updated its record: it may no longer be due both now and a
    // minute earlier.
    EXPECT_FALSE(procedures->IsDue(15, now, false) && procedures->IsDue(15, now - ZRDuration(1), false));
    // With a friend in the cell the position is not empty.
    procedures->SetActioned(15, now - ZRDuration(1440), ZRDuration(0));
    // The procedure was made due again just above, so the friend alone explains the different
    // answer. Five against twenty is enough, since the rule asks for presence and not for odds.
    allies->GetIntel()->AddValueAt(ScenSideIntel::kFriendlyStrength, cell, 5);
    EXPECT_NE(doctrine.ReassessSituation(*mission, reason), kReassessMissionRescheduled);
}

} // namespace
