/*
 * Checks how a formation's march order is sorted, stored and queried. A test adds sub-groups,
 * links the formation to a task and calls BuildColumnOrder, which sorts the sub-groups and then
 * lists their units, placing the task's headquarters among them although no sub-group holds it. A
 * complete list answers who is ahead of whom; an incomplete one leaves the answer to the tasks
 * that units are carrying out. A sub-group can have a formation of its own through its unit's
 * task, so an inner order is built before the outer one that takes it over. The last test covers
 * orders rebuilt on loading.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "FormationsFixture.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenTask.h"
#include "foundation/pod/PodContainers.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"

namespace {

using formtest::FormationsTest;

// Type of the formation's task and, by default, of the tasks GiveTask hands out. The two have to
// match before a unit counts as carrying out its place, so a test that wants a task ignored passes
// this value plus one.
constexpr int kColumnOrderTaskMove = 3;

// A division with six battalions; the last has two platoons.
class ColumnOrderTest : public FormationsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it registers the classes and fills estab, whose unit
        // types the command tree below refers to.
        FormationsTest::SetUp();
        // Each entry names its superior by index in this same list, with -1 for none. The tests
        // rely on the resulting positions: units[0] is the headquarters, units[1] to units[6] are
        // A to F, and units[7] and units[8] are the platoons under F.
        units = scentest::AddCommandTree(
            db, {{estab.alliedDivisionHQ, -1, "HQ"},     {estab.alliedInfantry, 0, "A"},
                 {estab.alliedInfantry, 0, "B"},           {estab.alliedInfantry, 0, "C"},
                 {estab.alliedInfantry, 0, "D"},           {estab.alliedInfantry, 0, "E"},
                 {estab.alliedInfantry, 0, "F"},           {estab.alliedPlatoon, 6, "F1"},
                 {estab.alliedPlatoon, 6, "F2"}});
        hq = units[0];
        task = scentest::AddTask(db, kColumnOrderTaskMove, scentest::AddForceGroup(db, hq), {{2000, 2000}}, 0, 60);
    }

    // Links both ways: the formation finds its headquarters through the task, and a walk that
    // starts from a unit's task finds the formation. With one link missing, half of the lookups
    // tested here would have nothing to follow.
    ScenForceFormation* MakeTaskFormation(int type, ScenTask* owner)
    {
        ScenForceFormation* formation = MakeFormation(type);
        formation->SetTask(owner);
        owner->SetFormation(formation);
        return formation;
    }

    // A sub-group holding the unit and every subordinate of it.
    ScenFormationSubGroup* AddTreeSubGroup(ScenForceFormation* formation, int role, ScenRealForce* root)
    {
        // The group starts empty because the root is set by the next call, which brings the
        // subordinates along. Given units[6] it holds three units, F, F1 and F2, and that is what
        // makes an order incomplete further down.
        ScenFormationSubGroup* group = AddSubGroup(formation, role);
        group->SetRootForceWithMatchingSubordinates(root);
        return group;
    }

    // Gives the unit a current task of the type under a plan whose boss task is
    // boss, filling the sub-group.
    ScenTask* GiveTask(ScenRealForce* unit, ScenTask* boss, ScenFormationSubGroup* group, int type = kColumnOrderTaskMove)
    {
        // The location (3000, 3000) matters to the guards-in-position test, which places units on
        // it or just beside it.
        ScenTask* own = scentest::AddTask(db, type, scentest::AddForceGroup(db, unit), {{3000, 3000}}, 0, 60);
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        plan->SetBossTask(boss);
        // The same task is both the plan's mission task and one of its plan tasks. The boss task
        // set above ties the plan to the outer formation's task, and the sub-group and
        // current-task links below let a query get from sub-group to unit to task.
        plan->SetMissionTask(own);
        plan->AddPlanTask(own);
        own->SetFormationSubGroup(group);
        unit->SetCurrentTaskRef(own);
        return own;
    }

    // Copies the stored order out by index so that a test can compare it with a plain vector. It
    // does not build anything: before BuildColumnOrder it shows whatever the formation holds.
    std::vector<ScenRealForce*> Column(const ScenForceFormation& formation)
    {
        std::vector<ScenRealForce*> column;
        for (int i = 0; i < formation.GetColumnSize(); ++i)
            column.push_back(formation.GetColumnUnit(static_cast<uint32_t>(i)));
        return column;
    }

    std::vector<ScenRealForce*> units;
    ScenRealForce* hq = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(ColumnOrderTest, MarchOrderOfALineAndOfEqualLeadingRoles)
{
    // No task is set here, so only the sorting of sub-groups is tested. They are added in a
    // scrambled order, since a list added in march order would pass without any sorting.
    ScenForceFormation* line = MakeFormation(kFormationLine);
    ScenFormationSubGroup* rear = AddSubGroup(line, kRoleRearGuard);
    // The two fillers differ in role and in distance. The one at 100 is expected before the one at
    // 300 although it was added later, so between these two the distance decides.
    ScenFormationSubGroup* far = AddSubGroup(line, kRoleLineFiller, nullptr, 300);
    ScenFormationSubGroup* right = AddSubGroup(line, kRoleRightGuard);
    ScenFormationSubGroup* inSitu = AddSubGroup(line, kRoleInSituGuard);
    ScenFormationSubGroup* centre = AddSubGroup(line, kRoleCentreGuard);
    ScenFormationSubGroup* near = AddSubGroup(line, kRoleSupportFiller, nullptr, 100);
    ScenFormationSubGroup* left = AddSubGroup(line, kRoleLeftGuard);
    line->BuildColumnOrder();
    EXPECT_EQ(line->LoadSubGroups(),
              (std::vector<ScenFormationSubGroup*>{left, centre, right, inSitu, near, far, rear}));

    // Two sub-groups of one leading role go before each other neither way and
    // keep their stored order; so do two Right Guards of a Vee.
    ScenForceFormation* vee = MakeFormation(kFormationVee);
    for (int role : {kRoleAdvanceGuard, kRoleMainGuard, kRoleLeftGuard, kRoleRightGuard}) {
        ScenFormationSubGroup* a = AddSubGroup(vee, role);
        ScenFormationSubGroup* b = AddSubGroup(vee, role);
        // Sorting needs a strict ordering. If less(a, b) and less(b, a) were both true for equal
        // roles, the sort would have undefined behaviour, and the stored order of equals could not
        // be relied on.
        MarchOrderLess less{vee};
        EXPECT_FALSE(less(a, b)) << role;
        EXPECT_FALSE(less(b, a)) << role;
    }
    ScenForceFormation* column = MakeFormation(kFormationRoadColumn);
    // The names follow neither the order of adding nor the result. Three Advance Guards are added
    // as second, first, third, with others between them, and they must come out in just that order
    // ahead of the Main Guard and the filler.
    ScenFormationSubGroup* main = AddSubGroup(column, kRoleMainGuard);
    ScenFormationSubGroup* second = AddSubGroup(column, kRoleAdvanceGuard);
    ScenFormationSubGroup* filler = AddSubGroup(column, kRoleLineFiller);
    ScenFormationSubGroup* first = AddSubGroup(column, kRoleAdvanceGuard);
    ScenFormationSubGroup* third = AddSubGroup(column, kRoleAdvanceGuard);
    column->BuildColumnOrder();
    EXPECT_EQ(column->LoadSubGroups(), (std::vector<ScenFormationSubGroup*>{second, first, third, main, filler}));
    EXPECT_TRUE(SubGroupRoleLess()(main, filler));
    EXPECT_FALSE(SubGroupRoleLess()(first, second));
}

TEST_F(ColumnOrderTest, CompleteRoadColumnSetsEveryUnitAhead)
{
    // The sub-groups hold units[1] to units[5] and are added out of march order. The headquarters
    // is in none of them and gets into the column through the task's force group.
    ScenForceFormation* column = MakeTaskFormation(kFormationRoadColumn, task);
    ScenFormationSubGroup* rear = AddSubGroup(column, kRoleRearGuard, units[5]);
    AddSubGroup(column, kRoleLineFiller, units[4], 300);
    ScenFormationSubGroup* main = AddSubGroup(column, kRoleMainGuard, units[2]);
    AddSubGroup(column, kRoleLineFiller, units[3], 100);
    ScenFormationSubGroup* advance = AddSubGroup(column, kRoleAdvanceGuard, units[1]);
    column->BuildColumnOrder();

    // The headquarters goes between the last leading guard and the first filler. After it come
    // units[3] at distance 100, units[4] at 300, and the Rear Guard's unit at the end.
    const std::vector<ScenRealForce*> expected = {units[1], units[2], hq, units[3], units[4], units[5]};
    ASSERT_EQ(Column(*column), expected);
    EXPECT_TRUE(column->IsColumnOrderComplete());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Only the head has nobody in front. The loop checks the value stored on the unit against
        // the formation's own answer, because the build has to keep the two in step.
        ScenRealForce* ahead = i == 0 ? nullptr : expected[i - 1];
        EXPECT_EQ(expected[i]->GetUnitAhead(), ahead) << i;
        EXPECT_EQ(column->GetUnitAhead(expected[i]), ahead) << i;
        EXPECT_EQ(column->HasUnitAhead(expected[i]), i != 0) << i;
        EXPECT_EQ(column->GetColumnIndex(expected[i]), static_cast<int>(i));
    }
    // F belongs to the headquarters' tree but to no sub-group, so it has no index. It still counts
    // as having a unit ahead, so HasUnitAhead cannot be used to test whether a unit is in the
    // column.
    EXPECT_EQ(column->GetColumnIndex(units[6]), -1);
    EXPECT_TRUE(column->HasUnitAhead(units[6]));
    // The six units have indexes 0 to 5. An index one past the end gives null instead of failing.
    EXPECT_EQ(column->GetColumnUnit(6), nullptr);
    EXPECT_EQ(column->GetLastColumnUnit(), units[5]);
    EXPECT_TRUE(column->IsColumnHead(advance));
    EXPECT_FALSE(column->IsColumnHead(main));
    EXPECT_FALSE(column->IsColumnHead(rear));
    EXPECT_EQ(column->GetPrecedingSubGroup(main), advance);
    EXPECT_EQ(column->GetPrecedingSubGroup(advance), nullptr);
    EXPECT_EQ(column->GetLastLeadingGuard(), main);

    // Without an Advance Guard the Main Guard heads the column; not in a Line.
    column->RemoveSubGroup(advance);
    EXPECT_TRUE(column->IsColumnHead(main));
    column->SetType(kFormationLine);
    EXPECT_FALSE(column->IsColumnHead(main));

    // For types without a march order the list is only sorted.
    column->SetType(kFormationMob);
    column->BuildColumnOrder();
    // An empty order counts as complete here, so IsColumnOrderComplete alone does not tell a
    // caller that there are units to read; the size has to be looked at too.
    EXPECT_EQ(column->GetColumnSize(), 0);
    EXPECT_TRUE(column->IsColumnOrderComplete());
}

TEST_F(ColumnOrderTest, GuardsOnlyPutTheHeadquartersLast)
{
    // The guards are added right to left and must come out left, centre, right. With no filler to
    // stand in front of, the headquarters closes the column. Both lookups at the end answer null
    // although the formation has three guards, so callers have to allow for that.
    ScenForceFormation* line = MakeTaskFormation(kFormationLine, task);
    AddSubGroup(line, kRoleRightGuard, units[3]);
    AddSubGroup(line, kRoleCentreGuard, units[2]);
    AddSubGroup(line, kRoleLeftGuard, units[1]);
    line->BuildColumnOrder();
    EXPECT_EQ(Column(*line), (std::vector<ScenRealForce*>{units[1], units[2], units[3], hq}));
    EXPECT_EQ(line->GetLastLeadingGuard(), nullptr);
    EXPECT_EQ(line->GetFirstFollowingSubGroup(), nullptr);
}

TEST_F(ColumnOrderTest, IncompleteOrderAnswersColumnTails)
{
    ScenForceFormation* line = MakeTaskFormation(kFormationLine, task);
    ScenFormationSubGroup* guard = AddSubGroup(line, kRoleLeftGuard, units[1]);
    // This sub-group holds three units and no formation that orders them, which is enough to leave
    // the whole line's order incomplete. The units are still listed, but no unit ahead is stored
    // on any of them.
    ScenFormationSubGroup* filler = AddTreeSubGroup(line, kRoleLineFiller, units[6]);
    line->BuildColumnOrder();
    // The filler's units in force-tree order: no march order is known for them.
    EXPECT_EQ(Column(*line), (std::vector<ScenRealForce*>{units[1], hq, units[6], units[7], units[8]}));
    EXPECT_FALSE(line->IsColumnOrderComplete());
    for (ScenRealForce* unit : units)
        EXPECT_EQ(unit->GetUnitAhead(), nullptr);

    // The guard's unit does not yet carry out its place: no column tail.
    EXPECT_EQ(guard->GetColumnTail(), nullptr);
    EXPECT_EQ(line->GetUnitAhead(units[7]), nullptr);
    EXPECT_EQ(line->GetLastColumnUnit(), nullptr);
    // Once it does, every unit follows it; a task of another type does not count.
    ScenTask* guardTask = GiveTask(units[1], task, guard, kColumnOrderTaskMove + 1);
    EXPECT_EQ(line->GetUnitAhead(units[7]), nullptr);
    guardTask->SetType(kColumnOrderTaskMove);
    // With an incomplete order the answer is the guard's column tail for whichever unit is asked
    // about, units[1] itself included. A caller must not take for granted that the unit ahead
    // differs from the unit it passed in.
    for (ScenRealForce* unit : {units[1], hq, units[6], units[7]})
        EXPECT_EQ(line->GetUnitAhead(unit), units[1]);

    // The filler's own task has a formation whose order is incomplete: its
    // tail is that task's headquarters.
    ScenTask* fillerTask = GiveTask(units[6], task, filler);
    // The inner formation hangs on the filler's own task and has not been built, so it is found as
    // the sub-formation while HasColumnOrder stays false.
    ScenForceFormation* inner = MakeTaskFormation(kFormationLine, fillerTask);
    AddSubGroup(inner, kRoleLeftGuard, units[7]);
    EXPECT_FALSE(filler->HasColumnOrder());
    EXPECT_EQ(filler->GetSubFormation(), inner);
    EXPECT_EQ(line->GetLastColumnUnit(), units[6]);

    EXPECT_TRUE(line->HasUnitAhead(units[6]));   // its sub-group follows the guard
    EXPECT_FALSE(line->HasUnitAhead(units[1]));  // a single unit at the head, nothing above
    EXPECT_TRUE(line->HasUnitAhead(units[5]));   // in no sub-group, behind a leading guard

    // With the inner order complete, the outer one takes it over whole.
    AddSubGroup(inner, kRoleRightGuard, units[8]);
    // The second guard gives both platoons a place of their own. The inner order is then 7, 8, 6,
    // with F last as headquarters of a formation made of guards only.
    inner->BuildColumnOrder();
    ASSERT_TRUE(inner->IsColumnOrderComplete());
    EXPECT_TRUE(filler->HasColumnOrder());
    // The outer order has to be built again to pick up the inner one. Its tail changes from the
    // tree order 6, 7, 8 to the march order 7, 8, 6, and F1 now follows the outer headquarters.
    line->BuildColumnOrder();
    EXPECT_TRUE(line->IsColumnOrderComplete());
    EXPECT_EQ(Column(*line), (std::vector<ScenRealForce*>{units[1], hq, units[7], units[8], units[6]}));
    EXPECT_EQ(units[7]->GetUnitAhead(), hq);
    // The inner formation's head follows the outer formation's unit ahead of it.
    inner->BuildColumnOrder();
    EXPECT_EQ(units[7]->GetUnitAhead(), hq);
    EXPECT_EQ(inner->GetUnitAhead(units[7]), hq);
    EXPECT_TRUE(inner->HasUnitAhead(units[7]));
}

TEST_F(ColumnOrderTest, GuardsInPositionStandAtTheirMissionTaskLocations)
{
    ScenForceFormation* line = MakeTaskFormation(kFormationLine, task);
    // A formation with no sub-groups has no guards in position, so the empty case answers false
    // and not true.
    EXPECT_FALSE(line->AreGuardsInPosition(task, false));
    ScenFormationSubGroup* left = AddSubGroup(line, kRoleLeftGuard, units[1]);
    ScenFormationSubGroup* rear = AddSubGroup(line, kRoleRearGuard, units[2]);
    // The filler's unit gets neither a task nor a location, yet the checks below can succeed:
    // fillers have no say in whether the guards are in position.
    AddSubGroup(line, kRoleLineFiller, units[3]);
    GiveTask(units[1], task, left);
    GiveTask(units[2], task, rear);
    units[1]->SetLocation(ZRPoint<int32_t>(3000, 3000));
    // One step off in x is enough to fail the check when the last argument is false. The same
    // positions pass when it is true.
    units[2]->SetLocation(ZRPoint<int32_t>(3001, 3000));
    EXPECT_FALSE(line->AreGuardsInPosition(task, false));
    EXPECT_TRUE(line->AreGuardsInPosition(task, true));
    units[2]->SetLocation(ZRPoint<int32_t>(3000, 3000));
    EXPECT_TRUE(line->AreGuardsInPosition(task, false));
    // Only plans under the task asked about count.
    EXPECT_FALSE(line->AreGuardsInPosition(units[1]->GetCurrentTask(), false));
}

TEST_F(ColumnOrderTest, CyclicChainsOfFormationsEnd)
{
    // Two formations, each of whose tasks fills a sub-group of the other.
    ScenTask* otherTask = scentest::AddTask(db, kColumnOrderTaskMove, scentest::AddForceGroup(db, units[6]), {{1, 1}}, 0, 60);
    ScenForceFormation* x = MakeTaskFormation(kFormationRoadColumn, task);
    ScenForceFormation* y = MakeTaskFormation(kFormationRoadColumn, otherTask);
    ScenFormationSubGroup* inX = AddTreeSubGroup(x, kRoleLineFiller, units[6]);
    ScenFormationSubGroup* inY = AddTreeSubGroup(y, kRoleLineFiller, hq);
    // The pairs are crossed: x's task fills the sub-group in y, and y's task the one in x.
    // Climbing from x leads to y and back to x, and a walk without a stop would hang the test
    // instead of failing it.
    for (auto [own, boss, group] : {std::tuple{task, otherTask, inY}, std::tuple{otherTask, task, inX}}) {
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        plan->SetBossTask(boss);
        plan->AddPlanTask(own);
        own->SetFormationSubGroup(group);
    }
    // The current tasks close the circle downwards as well, since a column tail is looked up
    // through the task that a sub-group's unit is carrying out.
    hq->SetCurrentTaskRef(task);
    units[6]->SetCurrentTaskRef(otherTask);

    // Up the chain with a unit of neither, and down it through the column tails.
    ScenRealForce* stray = MakeUnit();
    EXPECT_EQ(x->GetUnitAhead(stray), nullptr);
    EXPECT_FALSE(x->HasUnitAhead(stray));
    EXPECT_EQ(x->GetLastColumnUnit(), nullptr);
    EXPECT_EQ(inX->GetColumnTail(), nullptr);
    x->BuildColumnOrder();
    EXPECT_FALSE(x->IsColumnOrderComplete());
    // As the only sub-group and an Advance Guard, inX would head its own formation, so the answer
    // depends on the formation above, which leads round the circle again. The result is false.
    inX->SetRole(kRoleAdvanceGuard);
    inY->SetRole(kRoleAdvanceGuard);
    EXPECT_FALSE(x->IsColumnHead(inX));
}

// Files older than the stored column order get it rebuilt when their tasks load.
TEST(ColumnOrderLoad, OldFilesRebuildTheOrderOfTheirTasksFormations)
{
    // This test does not use the fixture, so it has to register the classes itself before a
    // database can be saved and read back.
    scentest::RegisterClasses();
    for (int32_t version : {148, 163}) {
        SCOPED_TRACE(version);
        scentest::ScenarioBuilder builder(version);
        CPodDatabase& db = builder.Database();
        const std::vector<ScenRealForce*> units = scentest::AddCommandTree(
            db, {{nullptr, -1, "HQ"}, {nullptr, 0, "A"}, {nullptr, 0, "B"}});
        ScenTask* task = scentest::AddTask(db, kColumnOrderTaskMove, scentest::AddForceGroup(db, units[0]), {{9, 9}}, 0, 60);
        ScenForceFormation* formation = builder.Add(new ScenForceFormation());
        formation->SetType(kFormationRoadColumn);
        formation->SetTask(task);
        task->SetFormation(formation);
        // The filler is stored before the Advance Guard, so a load that kept the stored order
        // without sorting would fail the checks on the first two units.
        for (auto [role, unit] : {std::pair{kRoleLineFiller, units[2]}, std::pair{kRoleAdvanceGuard, units[1]}}) {
            ScenFormationSubGroup* group = builder.Add(new ScenFormationSubGroup());
            group->SetRole(role);
            group->SetRootForce(unit);
            group->SetFormation(formation);
            formation->AddSubGroup(group);
        }
        // The ids are taken before reopening because the units are compared with those of the
        // reloaded database, where the old pointers no longer serve.
        const int32_t hqId = units[0]->GetObjectID();
        const int32_t advanceId = units[1]->GetObjectID();
        // BuildColumnOrder has not been called up to here, so an order found afterwards can only
        // come from the load.
        builder.SaveAndReopen();

        CPodClassIterator<ScenTask> tasks(builder.Database());
        ASSERT_FALSE(tasks.AtEnd());
        ScenForceFormation* loaded = tasks.Current()->GetFormation();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetTask(), tasks.Current());
        // Built at 148 on the load; at 163 never built, and stored empty.
        ASSERT_EQ(loaded->GetColumnSize(), version < 149 ? 3 : 0);
        // At 148 the column holds three units: the Advance Guard's, the headquarters and the
        // filler's. The last check shows that the load also sets the unit ahead on the units and
        // does not just fill the list.
        if (version < 149) {
            EXPECT_EQ(loaded->GetColumnUnit(0)->GetObjectID(), advanceId);
            EXPECT_EQ(loaded->GetColumnUnit(1)->GetObjectID(), hqId);
            EXPECT_EQ(loaded->GetColumnUnit(2)->GetUnitAhead(), loaded->GetColumnUnit(1));
        }
    }
}

} // namespace
