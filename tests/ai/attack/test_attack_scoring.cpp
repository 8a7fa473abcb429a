// Scoring attack options: the risk, time and chance terms, and the draws.
#include <gtest/gtest.h>

#include "AttackFixture.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

using namespace attacktest;

// Checks the scores PlanAttack gives attack options by rebuilding the weighted sum of a risk, a
// time and a chance term by hand. This seed is set before scoring, so the same random numbers come
// back and NthDraw can name the one a term used; two scores from one seed then differ only by what
// a test changes. The number of draws matters as well, because an extra or missing draw would
// shift the numbers for options scored later.
constexpr int kSeed = 4242;

class AttackScoring : public AttackTest {
protected:
    void SetUp() override
    {
        AttackTest::SetUp();
        plan = OwnAttack();
        // Normal rate and no H hour: weights 0.4, 0.2, 0.4.
        plan->GetMissionTask()->SetMoveRate(1);
    }

    // Scores the option alone with the seed; the draws it took.
    CPodFloat Score(AttackOption& option, int32_t size, uint32_t minMinutes, uint32_t maxMinutes, int* draws = nullptr)
    {
        ZRRandom::SetSeed(kSeed);
        PlanAttack::ScoreOption(plan, option, size, ZRDuration(minMinutes), ZRDuration(maxMinutes));
        if (draws) {
            const CPodFloat next = ZRRandom::Draw();
            *draws = 0;
            // The draw taken after scoring is matched against the seeded sequence. If it equals
            // number 6, scoring used 5.
            for (int n = 1; n < 40; ++n)
                if (NthDraw(kSeed, n) == next) {
                    *draws = n - 1;
                    break;
                }
        }
        return option.GetScore();
    }

    ScenMissionPlan* plan = nullptr;
};

TEST_F(AttackScoring, RiskFactorFallsWithExposurePerMan)
{
    // Aggression 0: risk weight 0.4 x 1.2; with judgement 1 no shaking.
    AttackOption none, equal, twice;
    equal.SetTotalExposure(100);
    twice.SetTotalExposure(200);
    const float s0 = Score(none, 100, 60, 60).ToFloat();
    const float riskWeight = 0.4f * 1.2f;
    // Exposure 100 over 100 men is 1 per man and lowers the risk factor from 1 to 0.5; 200 lowers
    // it to 0.3. Equal durations and the shared seed cancel the other terms.
    EXPECT_NEAR(s0 - Score(equal, 100, 60, 60).ToFloat(), riskWeight * 0.5f, 0.002f);
    EXPECT_NEAR(s0 - Score(twice, 100, 60, 60).ToFloat(), riskWeight * 0.7f, 0.002f);
}

TEST_F(AttackScoring, TimeFactorIsOneForEqualDurationsAndTheRatioForTheSlowest)
{
    AttackOption fast, slow;
    fast.SetTotalDuration(ZRDuration(100));
    slow.SetTotalDuration(ZRDuration(200));
    const float timeWeight = 0.2f * 0.8f;
    const float same = Score(fast, 100, 100, 100).ToFloat();
    EXPECT_NEAR(Score(fast, 100, 100, 200).ToFloat(), same, 0.001f);
    // The slowest option gets 100 / 200 = 0.5 instead of 1, which costs 0.16 x 0.5 = 0.08 of
    // score.
    EXPECT_NEAR(same - Score(slow, 100, 100, 200).ToFloat(), timeWeight * 0.5f, 0.002f);
}

TEST_F(AttackScoring, EveryOptionDrawsFiveAndChanceFavoursLaterOptions)
{
    // Judgement 1.0: r2..r4 are drawn and change nothing; aggression 0 never
    // moves weight to chance.
    AttackOption first, later;
    later.SetIndex(1);
    int draws = 0;
    const CPodFloat r5 = NthDraw(kSeed, 5);
    const float base = 0.4f * 1.2f + 0.2f * 0.8f;
    EXPECT_NEAR(Score(first, 100, 60, 60, &draws).ToFloat(), base + 0.4f * 0.5f * r5.ToFloat(), 0.002f);
    EXPECT_EQ(draws, 5);
    // The first option's chance factor is 0.5 x r5, the later one's 0.5 + 0.5 x r5, so with the
    // same draw the later option scores 0.2 more.
    EXPECT_NEAR(Score(later, 100, 60, 60, &draws).ToFloat(), base + 0.4f * (0.5f + 0.5f * r5.ToFloat()), 0.002f);
    EXPECT_EQ(draws, 5);
}

TEST_F(AttackScoring, JudgementSpreadsEachWeightByHalfItsShortfall)
{
    commander->SetJudgement(CPodFloat(0.0));
    AttackOption option;
    Score(option, 100, 60, 60);
    // Judgement 0 falls short by 1, so a weight is multiplied by 0.5 or 1.5. The second draw
    // belongs to risk, the third to time and the fourth to chance; swapping them would change the
    // expected score.
    const float f[3] = {NthDraw(kSeed, 2) < CPodFloat(0.5) ? 0.5f : 1.5f, NthDraw(kSeed, 3) < CPodFloat(0.5) ? 0.5f : 1.5f,
                        NthDraw(kSeed, 4) < CPodFloat(0.5) ? 0.5f : 1.5f};
    const float expected = 0.4f * f[0] * 1.2f + 0.2f * f[1] * 0.8f + 0.4f * f[2] * 0.5f * NthDraw(kSeed, 5).ToFloat();
    EXPECT_NEAR(option.GetScore().ToFloat(), expected, 0.003f);
}

TEST_F(AttackScoring, RejectedOptionsDrawNothingAndThreeViableDrawFifteenInOrder)
{
    std::vector<AttackOption> options(4);
    for (int i = 0; i < 4; ++i) {
        options[size_t(i)].SetIndex(i < 3 ? i : 2);
        options[size_t(i)].SetTotalDuration(ZRDuration(100 + 10 * uint32_t(i)));
    }
    options[1].Reject(6);
    // A recognisable score, so that scoring a rejected option would show as a change.
    options[1].SetScore(CPodFloat(7));
    ForceGroupValues values;
    values.personnel = 300;
    ZRRandom::SetSeed(kSeed);
    PlanAttack::ScoreOptions(plan, options, values);
    const CPodFloat next = ZRRandom::Draw();
    // Three viable options at five draws use 15, so the next number must be the sixteenth.
    EXPECT_EQ(next, NthDraw(kSeed, 16));
    EXPECT_EQ(options[1].GetScore(), CPodFloat(7));

    // The same scores come from scoring one by one in vector order.
    std::vector<AttackOption> again = options;
    ZRRandom::SetSeed(kSeed);
    for (size_t i : {size_t(0), size_t(2), size_t(3)})
        PlanAttack::ScoreOption(plan, again[i], 300, ZRDuration(100), ZRDuration(130));
    for (size_t i : {size_t(0), size_t(2), size_t(3)})
        EXPECT_EQ(again[i].GetScore(), options[i].GetScore()) << i;
}

TEST_F(AttackScoring, ForceSizeIsArmourOrMenAndNeverBelowOne)
{
    ForceGroupValues values;
    values.personnel = 0;
    // Exposure is weighed per man, so an empty force counts as 1 instead of 0.
    EXPECT_EQ(PlanAttack::GetOptionForceSize(values), 1);
    values.personnel = 60;
    values.afvCount = 10;
    // Ten armoured vehicles outweigh 60 men: the counts are neither added nor compared for the
    // larger.
    EXPECT_EQ(PlanAttack::GetOptionForceSize(values), 10);
    values.afvCount = 0;
    EXPECT_EQ(PlanAttack::GetOptionForceSize(values), 60);
}

} // namespace
