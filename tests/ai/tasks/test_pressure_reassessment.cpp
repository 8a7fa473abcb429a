/*
 * Checks when pressure from the enemy turns a unit's Move mission into a defence, and how the
 * contact behind that decision is measured. The fixture ties a mission, its plan and a force group
 * to one unit, and the tests pass the mission to PressureReassessment. A restart answers 5 and
 * hands back a new plan through the out pointer; carrying on answers 0 and leaves that pointer
 * null. The last test measures contact on separate companies and on a group made of them.
 */
#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/PressureReassessment.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/model/ScenForceGroup.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class PressureTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        plan = AddNew<ScenMissionPlan>();
        mission = MakeTask(unit, kTaskMove);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetLocation({9000, 5000});
        // Mission and plan refer to each other, and the plan reaches the unit through the root of
        // its total group, so a change to one link needs the others kept in step.
        plan->SetMissionTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        plan->SetTotalForceGroup(total);
    }

    ScenRealForce* unit = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

// Codes 0 and 1 leave the full 1.0, the factor then falls to 0.01 at code 5, and higher codes stay
// there. A negative code gives 1.0.
TEST_F(PressureTest, DeploymentFactorsStopAtFortified)
{
    const double expected[] = {1.0, 1.0, 0.75, 0.2, 0.05, 0.01, 0.01, 0.01};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(PressureReassessment::GetDeploymentFactor(code), CPodFloat(expected[code])) << code;
    EXPECT_EQ(PressureReassessment::GetDeploymentFactor(-1), CPodFloat(1.0));
}

TEST_F(PressureTest, RestartAsDefendEndsTheMissionAndGivesTheNewPlan)
{
    ScenMissionPlan* out = nullptr;
    EXPECT_EQ(PressureReassessment::RestartAsDefend(*mission, out, ZRPoint<int32_t>(6000, 5000), 0, false, false), 5);
    ASSERT_NE(out, nullptr);
    // The old plan must not come back reused: the defence is the mission of a different plan.
    EXPECT_NE(out, plan);
    ScenTask* defend = out->GetMissionTask();
    ASSERT_NE(defend, nullptr);
    EXPECT_EQ(defend->GetType(), kTaskDefend);
    // Waits for the move doctrine: until it plans the approach, the defence
    // asked for at (6000, 5000) cannot be scheduled there, and the second try
    // holds where the unit stands. Then this is (6000, 5000) again.
    EXPECT_EQ(defend->GetLocation(), unit->GetLocation());
}

TEST_F(PressureTest, HumanControlIsLeftAloneUnlessAsked)
{
    // Without staff support the unit is under direct human control, which the next line confirms
    // before the refusals are tested.
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    ASSERT_TRUE(unit->IsUnderDirectHumanControl());
    ScenMissionPlan* out = nullptr;
    EXPECT_EQ(PressureReassessment::RestartAsDefend(*mission, out, ZRPoint<int32_t>(), 0, false, false), 0);
    EXPECT_EQ(out, nullptr);
    // Starts at -1 so that the 0 checked below shows the call wrote it.
    int reason = -1;
    EXPECT_EQ(PressureReassessment::ContactTest(*mission, out, reason), 0);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(out, nullptr);
    // The group test's restart goes on for a Probe.
    EXPECT_EQ(PressureReassessment::RestartAsDefend(*mission, out, ZRPoint<int32_t>(), 0, false, true), 5);
    EXPECT_NE(out, nullptr);
}

TEST_F(PressureTest, TestsNotDueOrWithoutContactCarryOn)
{
    const ZRDateTime now = scenario->GetCurrentTime();
    SOPLastActionedTimes* procedures = unit->GetSOPTimes();
    ASSERT_NE(procedures, nullptr);
    // Marks procedures 3 and 4 as actioned this minute with a duration of 600 minutes, so neither
    // is due when the contact test runs.
    procedures->SetActioned(3, now, ZRDuration(600));
    procedures->SetActioned(4, now, ZRDuration(600));
    ScenMissionPlan* out = nullptr;
    int reason = -1;
    EXPECT_EQ(PressureReassessment::ContactTest(*mission, out, reason), 0);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(out, nullptr);
    // A group's contact of 2.0 or less never runs the group test.
    ForceGroupValues* values = mission->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->contactValue, CPodFloat());
    // Exactly 2.0 is the edge, and it still does not set off the group test.
    values->contactValue = CPodFloat(2.0);
    EXPECT_EQ(PressureReassessment::GroupTest(*mission, out), 0);
    EXPECT_EQ(out, nullptr);
}

// A unit is in contact while enemy fire or bombardment has reached it within
// the hour; a group sums its units' contact.
TEST_F(PressureTest, ContactIsFireOrBombardmentWithinTheHourAndAGroupSumsIt)
{
    const ZRDateTime now = scenario->GetCurrentTime();
    struct Case {
        const char* what;
        // A value of -1 here means no date is set at all, unlike minutesAgo, where a negative
        // number is a time ahead of now.
        int date;
        int minutesAgo;  // negative: ahead of now
        bool cleared;    // the flag cleared after the date
        int againAgo;    // bombarded after the clearing (-1: not)
        double value;
    };
    // The hour is inclusive: 60 minutes ago is contact, 61 is not. A date one minute ahead also
    // counts, and fire after a clearing brings contact back.
    const Case cases[] = {
        {"never reached", -1, 0, false, -1, 0.0},
        {"fired at half an hour ago", ScenRealForce::kLastAPerFireReceived, 30, false, -1, 1.0},
        {"anti-armour fire an hour ago", ScenRealForce::kLastAArmFireReceived, 60, false, -1, 1.0},
        {"bombarded just over an hour ago", ScenRealForce::kLastBombarded, 61, false, -1, 0.0},
        {"fired at a minute ahead", ScenRealForce::kLastAPerFireReceived, -1, false, -1, 1.0},
        {"fired at, then cleared", ScenRealForce::kLastAPerFireReceived, 10, true, -1, 0.0},
        {"cleared, then bombarded", ScenRealForce::kLastAPerFireReceived, 20, true, 10, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new company, so no date or cleared flag carries over from the row
        // before.
        ScenRealForce* company = MakeUnder(unit, estab.alliedInfantry, c.what);
        if (c.date >= 0)
            company->SetDate(c.date, c.minutesAgo >= 0 ? now - ZRDuration(uint32_t(c.minutesAgo))
                                                       : now + ZRDuration(uint32_t(-c.minutesAgo)));
        // The order is the point of the last rows: first the fire, then the clearing, then the
        // later bombardment.
        if (c.cleared)
            company->ClearFireContact();
        if (c.againAgo >= 0)
            company->SetDate(ScenRealForce::kLastBombarded, now - ZRDuration(uint32_t(c.againAgo)));
        EXPECT_EQ(company->GetContactValue(), CPodFloat(c.value));
        // The contact value and the direct question about the last 60 minutes must agree in every
        // row, including the edge cases.
        EXPECT_EQ(company->GetContactValue() != CPodFloat(), company->HasRecentFireContact(now, 60));
    }
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForce(unit);
    for (int n = 0; n < 3; ++n) {
        ScenRealForce* company = MakeUnder(unit, estab.alliedInfantry, "under fire");
        company->SetDate(ScenRealForce::kLastAPerFireReceived, now - ZRDuration(5));
        ScenForceGroup single;
        single.SetRootForce(company);
        group->AddGroup(single);
    }
    ASSERT_NE(group->GetValues(true), nullptr);
    // Three companies at 1.0 each make 3.0. Four companies from the rows above are also in contact
    // under the same unit but were never added to the group, so they must not raise the sum to
    // 7.0.
    EXPECT_EQ(group->GetValues(true)->contactValue, CPodFloat(3.0));
}

} // namespace
