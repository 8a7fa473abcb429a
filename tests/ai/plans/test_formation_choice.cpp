// The formation a task's unit takes: only allowed ones, scored against the
// doctrine's targets and taken with a chance that grows with judgement.
#include <gtest/gtest.h>

#include <vector>

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanDoctrines.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"

namespace {

using planworld::PlanningWorld;

const CPodFloat kNoOverrides[5] = {};

// The draws taken since the generator stood at the seed.
int DrawsSince(int seed)
{
    const int now = ZRRandom::GetSeed();
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 64; ++n) {
        if (ZRRandom::GetSeed() == now) {
            ZRRandom::SetSeed(now);
            return n;
        }
        ZRRandom::Draw();
    }
    ZRRandom::SetSeed(now);
    return -1;
}

// The general choice, as the task's doctrine makes it when it lets it run.
int FormationChoiceChoose(ScenTask* task, int reference, bool exclude, int& draws)
{
    const int seed = ZRRandom::GetSeed();
    const int formation = PlanDoctrine::GetForTask(*task)->PlanDoctrine::ChooseFormation(
        task, nullptr, reference, exclude, kNoOverrides, true, CPodFloat());
    draws = DrawsSince(seed);
    return formation;
}

TEST(FormationChoice, ASingleOrNoCandidateIsTakenWithoutADraw)
{
    PlanningWorld w;
    struct Case {
        const char* name;
        ScenRealForce* unit;
        int type;
        int reference;
        bool exclude;
        int expected;
    };
    const Case cases[] = {
        {"a Bombard has Vee alone", w.battery, kTaskBombard, kFormationUnspecified, false, kFormationVee},
        {"On Call Support has Vee alone", w.battery, kTaskOnCallSupport, kFormationLine, false, kFormationVee},
        {"artillery on the move goes in road column", w.battery, kTaskMove, kFormationUnspecified, false,
         kFormationRoadColumn},
        // No candidate: the task keeps its formation type.
        {"the only one excluded", w.battery, kTaskBombard, kFormationVee, true, kFormationArrowhead},
        {"an Attack has no row", w.companies[0][0], kTaskAttack, kFormationUnspecified, false, kFormationArrowhead},
    };
    for (const Case& c : cases) {
        ScenTask* task = w.GiveTask(c.unit, c.type, planworld::place::kObjective);
        task->SetFormationType(kFormationArrowhead);
        ZRRandom::SetSeed(777);
        int draws = -1;
        EXPECT_EQ(FormationChoiceChoose(task, c.reference, c.exclude, draws), c.expected) << c.name;
        EXPECT_EQ(draws, 0) << c.name;
    }
}

TEST(FormationChoice, JudgementSetsHowOftenTheBestIsTakenAndEachWalkedCandidateDraws)
{
    PlanningWorld w;
    ScenRealForce* company = w.companies[0][0];
    ScenTask* task = w.GiveTask(company, kTaskDefend, planworld::place::kWestBank);
    ASSERT_NE(company->GetCommander(), nullptr);
    task->GetAnalysis(); // built once a minute, with draws of its own

    // Judgement 1: the best, every time, after the discarded draw and one more.
    company->GetCommander()->SetJudgement(CPodFloat(1));
    int best = -1;
    for (int seed : {11, 12345, 999}) {
        ZRRandom::SetSeed(seed);
        int draws = -1;
        const int formation = FormationChoiceChoose(task, kFormationUnspecified, false, draws);
        if (best < 0)
            best = formation;
        EXPECT_EQ(formation, best) << seed;
        EXPECT_EQ(draws, 2) << seed;
    }
    EXPECT_NE(best, kFormationInSitu);
    EXPECT_NE(best, kFormationNone);

    // Judgement 0: the best about half the time; 1 + the walked draws.
    company->GetCommander()->SetJudgement(CPodFloat(0));
    int takenBest = 0;
    const int tries = 200;
    for (int seed = 1; seed <= tries; ++seed) {
        ZRRandom::SetSeed(seed * 7919);
        int draws = -1;
        const int formation = FormationChoiceChoose(task, kFormationUnspecified, false, draws);
        EXPECT_GE(draws, 2) << seed;
        EXPECT_LE(draws, 5) << seed; // at most four allowed for a Defend
        if (formation == best) {
            ++takenBest;
            EXPECT_TRUE(draws == 2 || draws == 5) << seed; // first taken, or the walk ran out
        }
    }
    EXPECT_GT(takenBest, tries * 35 / 100);
    EXPECT_LT(takenBest, tries * 70 / 100);
}

TEST(FormationChoice, AMovementTargetOfZeroDropsOutOfTheScore)
{
    PlanningWorld w;
    ScenTask* task = w.GiveTask(w.companies[0][0], kTaskDefend, planworld::place::kWestBank);
    FormationCandidate with, without;
    with.formation = without.formation = kFormationLine;
    const CPodFloat all[5] = {CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0.67)};
    const CPodFloat noMove[5] = {CPodFloat(0.67), CPodFloat(0), CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0.67)};
    PlanDoctrine::ScoreFormation(task, with, CPodFloat(), all);
    PlanDoctrine::ScoreFormation(task, without, CPodFloat(), noMove);
    EXPECT_EQ(without.deviations[1], CPodFloat());
    EXPECT_GT(with.deviations[1], CPodFloat());
    CPodFloat rest;
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(with.deviations[i], without.deviations[i]) << i;
        rest += without.deviations[i];
    }
    EXPECT_EQ(without.total, rest / 4);
    EXPECT_EQ(with.total, (rest + with.deviations[1]) / 5);
    // A target of 0 elsewhere counts no deviation either.
    const CPodFloat noDepth[5] = {CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0.67), CPodFloat(0)};
    PlanDoctrine::ScoreFormation(task, with, CPodFloat(), noDepth);
    EXPECT_EQ(with.deviations[4], CPodFloat());
}

} // namespace
