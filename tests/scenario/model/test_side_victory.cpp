// A side's objective list, its kills and points, its victory status against the
// opposing side, and surrender.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VictoryTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/testing/TestRunHarness.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/SideEndGameSummary.h"
#include "scenario/units/ScenCommand.h"

namespace {

using victorytest::P;

// The tests below share two opposing sides, allies with hq and axis with enemy as their units, and
// compare stored results with figures worked out from the strengths set here.
class SideVictory : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        // The base's SetUp has to run first: the lines after it use allies, axis, hq and enemy,
        // which are inherited rather than declared here.
        VictoryFixture::SetUp();
        for (ScenSide* side : {allies, axis}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
        }
        // These strengths are the divisors in the kill tests. Half of the 2000 enemy men makes a
        // target of 1000 kills, and 250 kills against the allies' 1000 men are a quarter.
        hq->SetPersonnel(1000);
        enemy->SetPersonnel(2000);
    }

    // The side's top unit gets a human player who commands it directly.
    void GiveHumanPlayer(ScenRealForce* top)
    {
        // Command, HQ unit and player are linked in turn, then staff support is turned off. The
        // assertion below confirms that the unit then counts as directly controlled.
        ScenCommand* command = sidetest::AddNew<ScenCommand>(*db);
        command->SetHQUnit(top);
        ScenHumanPlayer* player = sidetest::AddNew<ScenHumanPlayer>(*db);
        player->SetCommand(command);
        player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        // A failed ASSERT returns from this helper only, so the calling test would still go on to
        // its next line.
        ASSERT_TRUE(top->IsUnderDirectHumanControl());
    }

    // The harness is shared through GetInstance, so tests read a count beforehand and check the
    // increase, not the total.
    static uint32_t Count(int kind) { return TestRunHarness::GetInstance().GetEventCount(kind); }
};

TEST_F(SideVictory, ObjectiveList)
{
    ScenTask* task = DefendTask(P(1500, 1500), 10, 20);
    ScenTask* other = DefendTask(P(2500, 1500), 10, 20);
    // Two tasks stand without an objective here. The answer is still false after both objectives
    // have gone to the first task, because the other one remains uncovered.
    EXPECT_FALSE(allies->DoAllTasksHaveObjectives());
    ScenVictoryCondition* first = scentest::AddObjective(*allies, *task, {0, 0});
    ScenVictoryCondition* second = scentest::AddObjective(*allies, *task, {3, 0});
    EXPECT_EQ(allies->FindVictoryConditionForTask(task), second);
    EXPECT_FALSE(allies->DoAllTasksHaveObjectives());
    // Moving the first objective covers both tasks. Coverage needs only a listed objective, even
    // one worth no points, while scoring needs points.
    first->SetTask(other);
    EXPECT_TRUE(allies->DoAllTasksHaveObjectives());
    // No points, no scoring.
    EXPECT_FALSE(allies->IsTaskObjectiveScoring(other));
    EXPECT_TRUE(allies->IsTaskObjectiveScoring(task));

    // Removing an objective that is not listed changes nothing.
    ScenVictoryCondition* stray = sidetest::AddNew<ScenVictoryCondition>(*db);
    // The counter is read before the call, so that a removal with no effect can be told from one
    // that raised a change.
    const int32_t changes = allies->GetChangeCounter();
    allies->RemoveVictoryCondition(stray);
    EXPECT_EQ(allies->GetChangeCounter(), changes);
    allies->RemoveVictoryCondition(first);
    // The removed objective can still be read through the old pointer, but its link to the side
    // has been cleared.
    EXPECT_EQ(first->GetSide(), nullptr);
    EXPECT_EQ(allies->GetVictoryConditions().size(), 1u);

    allies->ComputeObjectivePointsMaximum();
    // A negative figure takes nothing off the maximum: it is 3 as last computed and still 3 when
    // computed afresh.
    second->SetOccupationPoints(-5);
    EXPECT_EQ(allies->GetObjectivePointsMaximum(), 3);
    allies->ComputeObjectivePointsMaximum();
    EXPECT_EQ(allies->GetObjectivePointsMaximum(), 3);
}

// A link group counts once in the maximum, through its first member, as it
// scores in play; the counting marks are left clear.
TEST_F(SideVictory, TheObjectiveMaximumCountsEachLinkGroupOnce)
{
    ScenTask* tasks[5];
    for (int i = 0; i < 5; ++i)
        tasks[i] = DefendTask(P(1500 + 500 * i, 1500), 10, 20);
    // The third value names the link group: 5 for the first and third objectives, 6 for the last
    // two, none for the second. Members of group 5 are deliberately not neighbours in the list, so
    // the count cannot rely on adjacency.
    scentest::AddObjective(*allies, *tasks[0], {30, 0, 5});
    scentest::AddObjective(*allies, *tasks[1], {7, 2});
    scentest::AddObjective(*allies, *tasks[2], {30, 0, 5});
    scentest::AddObjective(*allies, *tasks[3], {4, 4, 6});
    ScenVictoryCondition* last = scentest::AddObjective(*allies, *tasks[4], {9, 9, 6});
    allies->ComputeObjectivePointsMaximum();
    // Group 5 gives 30 once, the unlinked objective 7 + 2 = 9, and group 6 gives 4 + 4 = 8 from
    // its first member, although its second member is worth 18.
    EXPECT_EQ(allies->GetObjectivePointsMaximum(), 30 + 9 + 8);
    for (const auto& entry : allies->GetVictoryConditions())
        EXPECT_FALSE(entry.Get()->IsCountedThisPass());
    // unlinked, the last counts for itself
    last->SetLinked(false);
    // The unlinked objective now adds its own 9 + 9 = 18 and the sum is 65. The remaining member
    // of group 6 still counts its 8.
    allies->ComputeObjectivePointsMaximum();
    EXPECT_EQ(allies->GetObjectivePointsMaximum(), 30 + 9 + 8 + 18);
}

// The band edges: 0.5 is raw 2048, -0.5 converts to raw -2047.
TEST_F(SideVictory, ResultBandsOnRawThresholds)
{
    struct Case {
        int32_t raw;
        int result;
    };
    // With 4096 raw steps to 1.0, the comparisons are strict: a status equal to a threshold stays
    // in the milder band, so 2048 is still a marginal victory and 2049 a decisive one. The
    // negative thresholds lie one step nearer zero, which is why 614 is a draw but -614 is already
    // a marginal defeat.
    const Case cases[] = {
        {2049, ScenSide::kDecisiveVictory}, {2048, ScenSide::kMarginalVictory}, {615, ScenSide::kMarginalVictory},
        {614, ScenSide::kDraw},             {0, ScenSide::kDraw},               {-613, ScenSide::kDraw},
        {-614, ScenSide::kMarginalDefeat},  {-2047, ScenSide::kMarginalDefeat}, {-2048, ScenSide::kDecisiveDefeat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenSide::GetResultForStatus(CPodFloat::FromRaw(c.raw)), c.result) << c.raw;
    EXPECT_STREQ(ScenSide::GetVictoryResultLabel(ScenSide::kDecisiveVictory), "Decisive Victory");
    EXPECT_STREQ(ScenSide::GetVictoryResultLabel(ScenSide::kMarginalDefeat), "Marginal Defeat");
}

TEST_F(SideVictory, KillPointsReachTheTargetAndNoMore)
{
    // The enemy's strength is taken over by this call and not followed live, so it has to be
    // repeated after a change of personnel, as further down.
    allies->UpdateEnemyMenTotal();
    EXPECT_EQ(allies->GetEnemyMenTotal(), 2000);
    // The target is 0.5 x 2000 = 1000 kills for 100 points. 500 kills earn 50; 1200 would earn 120
    // and are held at 100.
    allies->SetKillTargetFraction(CPodFloat(0.5));
    allies->SetKillPoints(100);
    allies->AddEnemyMenKilled(500);
    EXPECT_EQ(allies->GetKillPointsAchieved(), 50);
    allies->AddEnemyMenKilled(700);
    EXPECT_EQ(allies->GetKillPointsAchieved(), 100);
    EXPECT_EQ(allies->GetPointsMaximum(), 100);

    // An enemy with no men gives nothing to measure kills against.
    enemy->SetPersonnel(0);
    // The 1200 kills are still on record here, yet with a total of 0 the achieved points are 0
    // instead of a division by zero.
    allies->UpdateEnemyMenTotal();
    EXPECT_EQ(allies->GetKillPointsAchieved(), 0);
    allies->ClearKillCounts();
    EXPECT_EQ(allies->GetEnemyMenKilled(), 0);
}

// Older scenarios stored men to kill and points per man; the first read turns
// them into a target share and total points.
TEST_F(SideVictory, LegacyKillFiguresConvertOnFirstRead)
{
    struct Case {
        int32_t perKill, menToKill, enemyMen;
        CPodFloat target;
        int32_t points;
    };
    // 500 of 2000 men is a share of 0.25, worth 2 x 500 = 1000 points. With 3000 men to kill the
    // share stops at 1.0 but the points still use all 3000. A zero in either old figure gives no
    // target and no points, an enemy without men gives a full share, and a product of
    // 50,000,000,000 is held at INT32_MAX.
    const Case cases[] = {
        {2, 500, 2000, CPodFloat(0.25), 1000},
        {2, 3000, 2000, CPodFloat(1.0), 6000},
        {0, 500, 2000, CPodFloat(), 0},
        {2, 0, 2000, CPodFloat(), 0},
        {3, 500, 0, CPodFloat(1.0), 1500},
        {100000, 500000, 2000, CPodFloat(1.0), INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perKill);
        enemy->SetPersonnel(c.enemyMen);
        // The old men-to-kill figure goes in through the enemy total, which has this second
        // meaning until the conversion replaces it with the enemy's real strength.
        allies->SetEnemyMenTotal(c.menToKill);
        allies->SetLegacyPointsPerKill(c.perKill);
        // This read triggers the conversion, so it must come before the checks below. Afterwards
        // the old points figure reads -1 and the enemy total holds the actual men.
        EXPECT_EQ(allies->GetKillTargetFraction(), c.target);
        EXPECT_EQ(allies->GetKillPoints(), c.points);
        EXPECT_EQ(allies->GetLegacyPointsPerKill(), -1);
        EXPECT_EQ(allies->GetEnemyMenTotal(), c.enemyMen);
    }
}

TEST_F(SideVictory, EquipmentLossesByKind)
{
    // Only the tank counts as an AFV and only the howitzer as a gun; the truck and the rifles go
    // into neither count.
    allies->RecordEnemyEquipmentLoss(estab.tank, 2);
    allies->RecordEnemyEquipmentLoss(estab.truck, 5);
    allies->RecordEnemyEquipmentLoss(estab.howitzer, 1);
    allies->RecordEnemyEquipmentLoss(estab.rifle, 30);
    EXPECT_EQ(allies->GetEnemyAFVsDestroyed(), 2);
    EXPECT_EQ(allies->GetEnemyGunsDestroyed(), 1);
    // A self-propelled gun counts the guns it carries.
    ASSERT_EQ(estab.spGun->GetType(), kVehicleSelfPropelledArtillery);
    allies->RecordEnemyEquipmentLoss(estab.spGun, 3);
    // Each lost vehicle adds as many guns as it carries howitzers, on top of the one lost earlier.
    // It does not count as an AFV as well.
    EXPECT_EQ(allies->GetEnemyGunsDestroyed(), 1 + 3 * estab.spGun->GetSubEquipmentQuantity(estab.howitzer));
    EXPECT_EQ(allies->GetEnemyAFVsDestroyed(), 2);
}

TEST_F(SideVictory, FractionsAndStatus)
{
    scentest::Recorder notices;
    allies->Attach(&notices);
    // The two sides get different full-victory figures, so a fraction divided by the wrong side's
    // figure would show.
    allies->SetFullVictoryPoints(200);
    axis->SetFullVictoryPoints(100);
    allies->SetObjectivePointsMaximum(0);
    // 150 of 200 against 20 of 100.
    ScenTask* task = DefendTask(P(1500, 1500), 0, 600);
    scentest::AddObjective(*allies, *task, {150, 0});
    allies->SetKillPoints(0);
    CPodFloat achieved, current;
    int percent = 0;
    allies->ComputeVictoryFractions(achieved, current, percent);
    EXPECT_EQ(percent, 0);

    // Points held now and points secured differ until the completion.
    Run(0, 5);
    // The task runs to minute 600. At minute 5 its 150 points are held but not secured, so the
    // achieved fraction is 0 and the current one 150 / 200 = 0.75.
    allies->ComputeVictoryFractions(achieved, current, percent);
    EXPECT_EQ(achieved, CPodFloat());
    EXPECT_EQ(current, CPodFloat(75) / 100);
    // With a target share of 1.0, all 1000 allied men are worth 100 points. The 250 killed below
    // earn 25 of the axis's 100, and kills count in the achieved and the current fraction alike.
    axis->SetKillTargetFraction(CPodFloat(1.0));
    axis->SetKillPoints(100);
    axis->UpdateEnemyMenTotal();
    axis->AddEnemyMenKilled(250); // a quarter of the allies' 1000 men
    allies->UpdateStrengthStatus();
    // A status is the side's own fraction less the opponent's, here 0 - 0.25. Subtracting from
    // zero gives exactly raw -1024, whereas converting a negative fraction can land a step off, as
    // -0.5 does.
    EXPECT_EQ(allies->GetVictoryStatus(), CPodFloat() - CPodFloat(25) / 100);
    // 0.75 - 0.25 is exactly 0.5: a marginal victory.
    EXPECT_EQ(allies->GetCurrentVictoryStatus(), CPodFloat(0.5));
    // The same moment gives opposite results: by secured points the allies are behind, by points
    // held now they are ahead.
    EXPECT_EQ(allies->GetVictoryResult(), ScenSide::kMarginalDefeat);
    EXPECT_EQ(allies->GetCurrentVictoryResult(), ScenSide::kMarginalVictory);
    EXPECT_EQ(notices.codes.back(), ScenSide::kVictoryStatusUpdated);

    // Achieved points beyond the full victory are 100 percent.
    allies->SetFullVictoryPoints(100);
    // Minute 601 is past the end of the task, so the 150 points are now secured. Against a full
    // victory of 100 they are cut to 1.0, not reported as 1.5.
    Run(601, 601);
    allies->ComputeVictoryFractions(achieved, current, percent);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(achieved, CPodFloat(1.0));

    // No full-victory points at all: both fractions 0.
    allies->SetFullVictoryPoints(0);
    allies->SetObjectivePointsMaximum(0);
    allies->RemoveVictoryCondition(allies->FindVictoryConditionForTask(task));
    allies->ComputeVictoryFractions(achieved, current, percent);
    EXPECT_EQ(achieved, CPodFloat());
    EXPECT_EQ(percent, 0);
    // The recorder is local to this test while the side belongs to the fixture and outlives it, so
    // it has to be detached before it goes out of scope.
    allies->Detach(&notices);
}

// A side with no unit on the map counts 0 against the opponent's 1.0.
TEST_F(SideVictory, EliminationIsADecisiveDefeat)
{
    // Emptying the on-map group is enough to make the side count as eliminated; no unit is
    // destroyed or removed for it.
    allies->GetOnMapForceGroup()->Clear();
    ASSERT_TRUE(allies->IsEliminated());
    // Each side stores its own status, so both have to be updated. The results are 0 - 1 and 1 -
    // 0, though neither side has scored a point.
    allies->UpdateStrengthStatus();
    axis->UpdateStrengthStatus();
    EXPECT_EQ(allies->GetVictoryStatus(), CPodFloat(-1));
    EXPECT_EQ(allies->GetVictoryResult(), ScenSide::kDecisiveDefeat);
    EXPECT_EQ(axis->GetVictoryStatus(), CPodFloat(1));
    EXPECT_EQ(axis->GetVictoryResult(), ScenSide::kDecisiveVictory);
}

// Against the computer an offer is a surrender at once, without reports; the
// game is over.
TEST_F(SideVictory, SurrenderToTheComputer)
{
    const uint32_t accepted = Count(TestRunHarness::kSurrenderAccept);
    scentest::Recorder notices;
    allies->Attach(&notices);
    // No human player was given to the enemy, and that alone makes this offer take effect at once.
    allies->OfferSurrender();
    EXPECT_EQ(allies->GetSurrenderState(), ScenSide::kSurrendered);
    EXPECT_TRUE(builder.Root().IsGameOver());
    EXPECT_EQ(Count(TestRunHarness::kSurrenderAccept), accepted + 1);
    // The whole list is compared, so a second notice would fail. It has to be checked before the
    // status update below, which sends a notice of its own.
    EXPECT_EQ(notices.codes, std::vector<int>{ScenSide::kSurrenderStateChanged});
    allies->UpdateStrengthStatus();
    EXPECT_EQ(allies->GetVictoryResult(), ScenSide::kDecisiveDefeat);
    axis->UpdateStrengthStatus();
    EXPECT_EQ(axis->GetVictoryResult(), ScenSide::kDecisiveVictory);
    allies->Detach(&notices);
}

// A human opponent has an hour to accept; meanwhile the offer sets the current
// fractions only.
TEST_F(SideVictory, OfferToAHumanRunsOutAfterAnHour)
{
    // A directly commanding human on the enemy's top unit is what keeps the offer open instead of
    // having it accepted on the spot.
    GiveHumanPlayer(enemy);
    const uint32_t offers = Count(TestRunHarness::kSurrenderOffer);
    const uint32_t timeouts = Count(TestRunHarness::kSurrenderTimeout);
    allies->SetFullVictoryPoints(100);
    axis->SetFullVictoryPoints(100);
    allies->OfferSurrender();
    EXPECT_EQ(allies->GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(Count(TestRunHarness::kSurrenderOffer), offers + 1);
    EXPECT_FALSE(builder.Root().IsGameOver());

    CPodFloat achieved, current;
    int percent = 0;
    // Nobody has scored, so the axis's current 1.0 below can come only from the offer. The
    // achieved fractions stay 0 because nothing is settled yet.
    allies->ComputeVictoryFractions(achieved, current, percent);
    EXPECT_EQ(current, CPodFloat());
    EXPECT_EQ(achieved, CPodFloat());
    axis->ComputeVictoryFractions(achieved, current, percent);
    EXPECT_EQ(current, CPodFloat(1.0));
    EXPECT_EQ(achieved, CPodFloat());

    // The countdown goes by calls, one for each minute, and not by the scenario clock, which
    // stands still here. After 59 calls one minute is left; the 60th withdraws the offer.
    for (int minute = 1; minute < 60; ++minute)
        allies->UpdateSurrenderOffer();
    EXPECT_EQ(allies->GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(allies->GetSurrenderCountdown().GetMinutes(), 1u);
    allies->UpdateSurrenderOffer();
    EXPECT_EQ(allies->GetSurrenderState(), ScenSide::kNoSurrender);
    EXPECT_EQ(Count(TestRunHarness::kSurrenderTimeout), timeouts + 1);
    // The opponent heard of the offer and of its end.
    ScenHumanPlayer* player = enemy->GetHumanPlayer();
    ASSERT_EQ(player->GetReports().size(), 2u);
}

TEST_F(SideVictory, EndOfGameSummaryAndDebriefing)
{
    allies->SetCommanderName("Smith");
    allies->SetCommanderTitle("Major General");
    allies->SetDecisiveVictoryText("won");
    allies->SetStalemateText("drawn");
    allies->AddEnemyMenKilled(42);
    allies->RecordEnemyEquipmentLoss(estab.tank, 1);
    // An enemy unit with status 1 and fate 1 goes into the surrendered count and not into the one
    // for units destroyed by fire.
    ScenRealForce* lost = scentest::AddTopUnit(*axis, estab.axisArmour, P(2000, 2000));
    lost->SetStatus(1);
    lost->SetFate(1);
    // This stores the result before the texts are asked for. It is a draw, so the debriefing picks
    // the stalemate text although a decisive victory text is set too.
    allies->UpdateStrengthStatus();

    std::string text, signature;
    allies->GetDebriefing(text, signature);
    EXPECT_EQ(signature, "Smith\nMajor General");
    EXPECT_EQ(text, "drawn");

    SideEndGameSummary summary;
    allies->FillEndGameSummary(summary);
    EXPECT_EQ(summary.sideName, allies->GetName());
    EXPECT_EQ(summary.resultText, "Draw");
    EXPECT_EQ(summary.menKilled, 42);
    EXPECT_EQ(summary.afvsDestroyed, 1);
    EXPECT_EQ(summary.unitsSurrendered, 1);
    EXPECT_EQ(summary.unitsDestroyedByFire, 0);
}

} // namespace
