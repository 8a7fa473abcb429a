/*
 * Checks the figures that planning reads from a unit: its frontage and depth, command factor and
 * capabilities, the unit ahead of it in a column, and the rating of its task. Footprint tests give
 * the unit a start value and a task with a formation, then call UpdateFootprintForTask, which
 * moves each extent a limited step towards a target. Where the target is not worked out, a second
 * unit takes the same step through SetFootprintForFormation and the two are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlanFixture.h"
#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/units/ScenCommander.h"

#include "DrawCounter.h"

namespace {

using unitstest::DrawCounter;
using unitstest::PlanTest;

// The formation made here is reached again through the task's GetFormation, which is how tests
// change its modifiers or fill its column order.
class PlanningFiguresTest : public PlanTest {
protected:
    // The unit on a task whose formation has the type.
    ScenTask* OnFormationTask(ScenRealForce* unit, int formationType)
    {
        ScenForceFormation* formation = AddNew<ScenForceFormation>();
        formation->SetType(formationType);
        ScenTask* task = GiveTask(unit, NewTask(kTaskMove), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
        task->SetFormation(formation);
        return task;
    }
};

TEST_F(PlanningFiguresTest, RoadColumnFrontageClosesBy133AStep)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetPersonnel(600);
    unit->SetFormationType(1);
    unit->SetUnitFrontage(300);
    OnFormationTask(unit, 1);
    // Each update moves the frontage at most 133 towards the column's 20: 300 - 133 = 167, 167 -
    // 133 = 34, and from 34 only 14 remain, so the third call lands on 20 and the fourth leaves it
    // there.
    for (int expected : {167, 34, 20, 20}) {
        unit->UpdateFootprintForTask();
        EXPECT_EQ(unit->GetUnitFrontage(), expected);
    }
    EstabFormationEffects* column = scenario->GetFormationEffects(1);
    ASSERT_NE(column, nullptr);
    EXPECT_GE(unit->GetUnitDepth(), 1);

    // Routing, the unit ignores its task's formation.
    ScenRealForce* routing = MakeBare(estab.alliedInfantry);
    routing->SetPersonnel(600);
    routing->SetFormationType(1);
    routing->SetRoutStatus(3);
    // The task has type 2 while the unit's own type is 1; agreement with the plain unit after one
    // step shows that type 1 was used.
    OnFormationTask(routing, 2);
    ScenRealForce* plain = MakeBare(estab.alliedInfantry);
    plain->SetPersonnel(600);
    plain->SetFootprintForFormation(1, true);
    routing->UpdateFootprintForTask();
    EXPECT_EQ(routing->GetUnitFrontage(), plain->GetUnitFrontage());
    EXPECT_EQ(routing->GetUnitDepth(), plain->GetUnitDepth());
}

// A damaged unit's extents at the ends of the range step like any other.
TEST_F(PlanningFiguresTest, ExtentsAtTheEndsOfTheRangeStepBy133)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetPersonnel(600);
    unit->SetUnitFrontage(INT32_MAX);
    // A step of 133 either way from here is still far below zero, so the 1 expected below comes
    // from the floor on depth, not from the step.
    unit->SetUnitDepth(INT32_MIN + 300);
    unit->SetFootprintForFormation(1, true);
    EXPECT_EQ(unit->GetUnitFrontage(), INT32_MAX - 133);
    EXPECT_EQ(unit->GetUnitDepth(), 1);
}

TEST_F(PlanningFiguresTest, DefaultFormationTypeCountsAsVee)
{
    // Own type 12 reads as Vee: a Line task's formation does not govern it.
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetPersonnel(600);
    OnFormationTask(unit, 2);
    ScenRealForce* vee = MakeBare(estab.alliedInfantry);
    vee->SetPersonnel(600);
    vee->SetFootprintForFormation(8, true);
    // Both units begin with a bare unit's extents and take one step each, so equal results point
    // to the same target.
    unit->UpdateFootprintForTask();
    EXPECT_EQ(unit->GetUnitFrontage(), vee->GetUnitFrontage());
    EXPECT_EQ(unit->GetUnitDepth(), vee->GetUnitDepth());
}

TEST_F(PlanningFiguresTest, LargeForcesScaleTheirExtentIn64Bits)
{
    // Half a million men in Line with the formation's figures scaled eightfold:
    // the extent times the raw modifier passes 32 bits, the result does not.
    const int men = 500000;
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetPersonnel(men);
    unit->SetFormationType(2);
    ScenForceFormation* formation = OnFormationTask(unit, 2)->GetFormation();
    formation->SetFrontageMod(CPodFloat(8.0));
    formation->SetDepthMod(CPodFloat(8.0));
    EstabFormationEffects* line = scenario->GetFormationEffects(2);
    ASSERT_NE(line, nullptr);
    // CPodFloat keeps 12 fraction bits, so 8.0 is raw 32768 and the shift by 12 takes the scale
    // out again. The first assertion below makes sure the product is too large for 32 bits;
    // otherwise narrow arithmetic would pass too.
    const int64_t frontage = (int64_t(line->GetFrontage(men, true)) * CPodFloat(8.0).GetRaw()) >> 12;
    const int64_t depth = (int64_t(line->GetDepth(men, true)) * CPodFloat(8.0).GetRaw()) >> 12;
    ASSERT_GT(frontage * 4096, int64_t(INT32_MAX));
    ASSERT_LT(frontage, int64_t(INT32_MAX));
    // Starting 50 away keeps both extents within one step of 133, so a single update reaches the
    // exact figure.
    unit->SetUnitFrontage(static_cast<int32_t>(frontage - 50));
    unit->SetUnitDepth(static_cast<int32_t>(depth + 50));
    unit->UpdateFootprintForTask();
    EXPECT_EQ(unit->GetUnitFrontage(), frontage);
    EXPECT_EQ(unit->GetUnitDepth(), std::max<int64_t>(1, depth));
}

TEST_F(PlanningFiguresTest, CommandFactorAndCapability)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetTraining(CPodFloat());
    unit->SetExperience(CPodFloat());
    unit->SetStaffQuality(CPodFloat());
    const CPodFloat nine(0.9);
    // With these three at zero and judgement left unset, four factors of 0.9 remain. The product
    // is built in CPodFloat so that its rounding matches; a literal 0.6561 could differ in the
    // last bits.
    EXPECT_EQ(unit->GetCommandFactor(), nine * nine * nine * nine); // about 0.6561
    ScenRealForce* top = MakeTop(allies, estab.alliedInfantry);
    top->SetTraining(CPodFloat(1));
    top->SetExperience(CPodFloat(1));
    top->SetStaffQuality(CPodFloat(1));
    top->GetCommander()->SetJudgement(CPodFloat(1));
    EXPECT_EQ(top->GetCommandFactor(), CPodFloat(1));

    EXPECT_EQ(estab.axisArtillery->IsCapable(9), true);
    ScenRealForce* battery = MakeBare(estab.axisArtillery);
    EXPECT_TRUE(battery->CanBombard());
    EXPECT_TRUE(battery->IsCapableOf(9));
    EXPECT_FALSE(unit->CanBombard());
    ScenRealForce* nothing = AddNew<ScenRealForce>();
    EXPECT_FALSE(nothing->IsCapableOf(9));
}

TEST_F(PlanningFiguresTest, UnitAheadOnTheMarch)
{
    ScenRealForce* first = MakeBare(estab.alliedInfantry);
    ScenRealForce* second = MakeBare(estab.alliedInfantry);
    ScenTask* task = OnFormationTask(first, 1);
    // Sharing the task puts both units on one formation, whose column order tells who is ahead:
    // the entry before the unit's own, and none for the head.
    second->SetCurrentTask(task);
    ScenForceFormation* formation = task->GetFormation();
    // The march list as the column-order builder leaves it.
    auto& order = const_cast<ScenForceFormation::ColumnOrder&>(formation->GetColumnOrder());
    order.push_back(CPodIDPtr<ScenRealForce>(first));
    order.push_back(CPodIDPtr<ScenRealForce>(second));
    formation->SetColumnOrderComplete(true);
    EXPECT_EQ(second->FindUnitAhead(), first);
    EXPECT_TRUE(second->HasUnitAhead());
    EXPECT_EQ(first->FindUnitAhead(), nullptr);
    EXPECT_FALSE(first->HasUnitAhead());
    ScenRealForce* idle = MakeBare(estab.alliedInfantry);
    EXPECT_EQ(idle->FindUnitAhead(), nullptr);
    EXPECT_FALSE(idle->HasUnitAhead());
}

TEST_F(PlanningFiguresTest, TaskPerformanceRatingTakesOneDrawWithATask)
{
    DrawCounter none;
    EXPECT_EQ(GetTaskPerformanceRating(nullptr), CPodFloat(0.5));
    EXPECT_EQ(none.Count(), 0);

    ScenRealForce* top = MakeTop(allies, estab.alliedInfantry);
    // All eight ratings take the same value, so the bounds are 0 to 1/9 for 0.0 and 8/9 to 1 for
    // 1.0; a rating left out of the sum would fail the second.
    for (double rating : {0.0, 1.0}) {
        top->SetMorale(CPodFloat(rating));
        top->SetAggression(CPodFloat(rating));
        top->SetCohesion(CPodFloat(rating));
        ScenCommander* commander = top->GetCommander();
        commander->SetDetermination(CPodFloat(rating));
        commander->SetAggression(CPodFloat(rating));
        commander->SetLeadership(CPodFloat(rating));
        ScenTask* task = GiveTask(top, NewTask(kTaskMove), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
        task->SetForceGroup(AddNew<ScenForceGroup>());
        task->GetForceGroup()->SetRootForce(top);
        task->SetAggression(CPodFloat(rating));
        task->SetLossesSetting(CPodFloat(rating));
        DrawCounter draws;
        const CPodFloat r = GetTaskPerformanceRating(task);
        EXPECT_EQ(draws.Count(), 1);
        // Eight ratings and a draw in [0, 1), over nine.
        EXPECT_GE(r, CPodFloat(rating * 8) / 9);
        EXPECT_LE(r, CPodFloat(rating * 8 + 1) / 9);
    }
}

} // namespace
