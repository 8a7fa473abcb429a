// The formation of a move: Road Column, unless a battalion or less draws the
// general choice with a chance that grows with the danger along its route;
// and the move's targets and value weights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrines.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

const CPodFloat kMoveFormationNoOverrides[5] = {};

int MoveFormationDrawsSince(int seed)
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

// The first seed from which the first draw lies in (low, high].
int SeedDrawingWithin(CPodFloat low, CPodFloat high)
{
    for (int seed = 1; seed < 5000; ++seed) {
        ZRRandom::SetSeed(seed);
        const CPodFloat r = ZRRandom::Draw();
        if (r > low && r <= high)
            return seed;
    }
    return -1;
}

class MoveFormation : public ::testing::Test {
protected:
    MoveFormation()
    {
        SetControlEverywhere(0);
        commander()->SetAggression(CPodFloat(1)); // no caution added
    }

    ScenCommander* commander() { return w.battalions[0]->GetCommander(); }

    void SetControlEverywhere(int value)
    {
        for (int32_t column = 0; column < w.allies->GetControlGridColumns(); ++column)
            for (int32_t row = 0; row < w.allies->GetControlGridRows(); ++row)
                w.allies->SetCellControl(column, row, value);
    }

    // The battalion's Move, its group's analysis quiet: no contact, no
    // threat, a force ratio of the given value, nothing recent.
    ScenTask* BattalionMove(CPodFloat ratio = CPodFloat(2))
    {
        ScenTask* task = w.GiveTask(w.battalions[0], kTaskMove, planworld::place::kWestBank);
        analysis = std::make_unique<ScenTaskAnalysis>(task);
        analysis->Reset();
        analysis->SetForceRatio(ratio);
        return task;
    }
    // The same, the analysis built from the world: nothing was done lately.
    ScenTask* BattalionMoveSeen(CPodFloat ratio)
    {
        ScenTask* task = BattalionMove(ratio);
        analysis->Rebuild();
        analysis->SetForceRatio(ratio);
        return task;
    }

    int Choose(ScenTask* task, int seed, int reference, int& draws)
    {
        ZRRandom::SetSeed(seed);
        const int formation = PlanMove::GetInstance()->ChooseFormation(task, analysis.get(), reference, false,
                                                                       kMoveFormationNoOverrides, true, CPodFloat());
        draws = MoveFormationDrawsSince(seed);
        return formation;
    }

    PlanningWorld w;
    std::unique_ptr<ScenTaskAnalysis> analysis;
};

TEST_F(MoveFormation, AMotorisedForceAtNightAndABrigadeGoInRoadColumnWithoutADraw)
{
    SetControlEverywhere(2); // known enemy everywhere
    {
        w.SetNow(scentest::At(1944, 6, 6, 23, 0));
        ScenTask* task = BattalionMove(CPodFloat(0.5));
        task->GetForceGroupValues()->motorisedCount = 1;
        ASSERT_TRUE(w.battalions[0]->GetWeatherRegion()->IsNight(w.Now()));
        int draws = -1;
        EXPECT_EQ(Choose(task, 7, kFormationLine, draws), kFormationRoadColumn);
        EXPECT_EQ(draws, 0);
        // On foot the same night it is up to the draw.
        task->GetForceGroupValues()->motorisedCount = 0;
        Choose(task, 7, kFormationLine, draws);
        EXPECT_GE(draws, 1);
    }
    {
        ScenTask* task = w.GiveTask(w.brigade, kTaskMove, planworld::place::kWestBank);
        task->GetForceGroup()->SetRootForceWithMatchingSubordinates(w.brigade);
        ASSERT_GE(task->GetForceGroupValues(true)->personnel, 1000);
        int draws = -1;
        EXPECT_EQ(Choose(task, 7, kFormationLine, draws), kFormationRoadColumn);
        EXPECT_EQ(draws, 0);
    }
}

TEST_F(MoveFormation, AQuietRouteGivesRoadColumnUnlessTheDrawIsZeroAndDangerGivesAtLeastSeventeenPercent)
{
    const int low = SeedDrawingWithin(CPodFloat(), CPodFloat(0.15));
    const int high = SeedDrawingWithin(CPodFloat(0.17), CPodFloat(0.5));
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    int draws = -1;
    // Quiet: one draw, and no chance above zero.
    ScenTask* quiet = BattalionMove(CPodFloat(2));
    EXPECT_EQ(Choose(quiet, low, kFormationRoadColumn, draws), kFormationRoadColumn);
    EXPECT_EQ(draws, 1);

    // A ratio below 2 with nothing recent counts as contact: at least 0.5
    // before the 0.33 taken off, whatever the route.
    ScenTask* pressed = BattalionMoveSeen(CPodFloat(1));
    ASSERT_FALSE(analysis->GetRecentFlag());
    ASSERT_EQ(analysis->GetDistressScore(), CPodFloat());
    EXPECT_EQ(Choose(pressed, high, kFormationRoadColumn, draws), kFormationRoadColumn);
    EXPECT_EQ(draws, 1);
    // Within the chance the general choice runs, and never keeps the column.
    const int chosen = Choose(pressed, low, kFormationRoadColumn, draws);
    EXPECT_NE(chosen, kFormationRoadColumn);
    EXPECT_GT(draws, 1);
}

TEST_F(MoveFormation, TheCommandersCautionAnHHourAndAnOverwhelmingRatioScaleTheDanger)
{
    // Contested ground (1.0) under the unit, with no route.
    SetControlEverywhere(4);
    const int between = SeedDrawingWithin(CPodFloat(0.2), CPodFloat(0.6));
    ASSERT_GT(between, 0);
    struct Case {
        const char* name;
        double aggression;
        bool hHour;
        double ratio;
        bool general; // the chance exceeds the draw
    };
    const Case cases[] = {
        {"bold: 1.0 x 0.5 - 0.33", 1.0, false, 2, false},
        {"timid: 1.0 x 2.0 - 0.33", 0.0, false, 2, true},
        {"timid with an H hour: 1.0 - 0.33", 0.0, true, 2, true},
        {"and overwhelming: 0.5 - 0.33", 0.0, true, 13, false},
        {"a ratio of 8 takes a quarter off: 0.75 - 0.33", 0.0, true, 8, true},
    };
    for (const Case& c : cases) {
        ScenTask* task = BattalionMove(CPodFloat(c.ratio));
        commander()->SetAggression(CPodFloat(c.aggression));
        if (c.hHour)
            task->SetHHourTime(w.Now() + ZRDuration(60));
        ASSERT_EQ(task->IsHHourSet(), c.hHour) << c.name;
        int draws = -1;
        const int chosen = Choose(task, between, kFormationRoadColumn, draws);
        EXPECT_EQ(chosen != kFormationRoadColumn, c.general) << c.name;
        EXPECT_EQ(draws > 1, c.general) << c.name;
    }
}

TEST_F(MoveFormation, TheFormationsDepthLengthensTheStretchOfRouteExamined)
{
    // Thirty route points, each in a control cell of its own: the first 20
    // quiet, the next 10 with known enemy.
    ScenTask* task = BattalionMove(CPodFloat(2));
    commander()->SetAggression(CPodFloat()); // twice the danger
    const int cell = ControlGridLoc::GetCellSize();
    FPRouteOutput route;
    for (int i = 0; i < 30; ++i) {
        const P at(cell / 2 + (i % 10) * cell, cell / 2 + (i / 10) * cell);
        route.GetPoints().push_back(at);
        w.allies->SetCellControl(at.GetX() / cell, at.GetY() / cell, i < 20 ? 0 : 2);
    }
    task->SetRoute(route);
    const int some = SeedDrawingWithin(CPodFloat(), CPodFloat(0.3));
    ASSERT_GT(some, 0);
    int draws = -1;
    EXPECT_EQ(Choose(task, some, kFormationRoadColumn, draws), kFormationRoadColumn);
    // A formation ten mean steps deep takes in the enemy's cells:
    // 20 / 30 x 2 - 0.33 = 1.
    auto* formation = w.Add(new ScenForceFormation());
    formation->SetDepth(10 * w.Root().GetTerrainTable()->GetMeanStepLength());
    task->SetFormation(formation);
    ASSERT_EQ(task->GetFormation(), formation);
    EXPECT_NE(Choose(task, some, kFormationRoadColumn, draws), kFormationRoadColumn);
}

TEST(MoveFormationWeights, LittleFiringMuchMovementAndTheDepthOfARoadColumn)
{
    PlanningWorld w;
    ScenTask* task = w.GiveTask(w.battalions[0], kTaskMove, planworld::place::kWestBank);
    CPodFloat weights[5];
    PlanMove::GetInstance()->GetFormationWeights(task, weights);
    EXPECT_EQ(weights[0], CPodFloat(0.25));
    EXPECT_EQ(weights[1], CPodFloat(1.0));
    EXPECT_EQ(weights[2], CPodFloat(0.67));
    EXPECT_EQ(weights[3], CPodFloat(20.0));
    const EstabFormationEffects* column = w.Root().GetFormationEffects(kFormationRoadColumn);
    ASSERT_NE(column, nullptr);
    const int32_t depth = column->GetDepth(task->GetForceGroupValues()->personnel, task->IsAutoExtent());
    ASSERT_GT(depth, 0);
    EXPECT_EQ(weights[4], CPodFloat(depth));

    struct Case {
        double base, scale, four, five, other;
    };
    for (const Case& c : {Case{1, 4, 0.375, 0.5, 0.25}, Case{1, 1, 1, 1, 1}, Case{1, 2, 0.75, 1, 0.5}}) {
        PlanValueWeights v;
        v.flag = 3;
        v.baseValue = CPodFloat(c.base);
        PlanMove::GetInstance()->SetValueWeights(v, CPodFloat(c.scale), 0);
        EXPECT_EQ(v.flag, 0);
        for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
            EXPECT_EQ(v.pairs[i].index, i);
            const double expected = i == 4 ? c.four : i == 5 ? c.five : c.other;
            EXPECT_EQ(v.pairs[i].weight, CPodFloat(expected)) << i << " of scale " << c.scale;
        }
    }
}

} // namespace
