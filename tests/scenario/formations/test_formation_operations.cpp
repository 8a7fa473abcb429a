/*
 * Runs a formation and its sub-groups through copying, comparison, unit removal, reset and
 * deletion, and checks what becomes of the tasks, plans and unit records that refer to them. SetUp
 * builds one layout and stores its parts in the fixture's members; a test that needs a fresh one
 * calls BuildLayout again, which repoints those members. AddTaskNaming and AddPlanNaming attach
 * the references whose clearing is checked. Where a test asks about an object after its deletion,
 * it takes a CPtr beforehand, so that the object can still be read.
 */
#include <gtest/gtest.h>

#include "FormationsFixture.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/intel/ScenRoute.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenTask.h"
#include "support/ScenarioBuilderForces.h"

namespace {

using formtest::FormationsTest;

constexpr int kFormationOperationsTaskMove = 3;

// A division with four battalions; the last has two platoons. The division's
// task has a Line formation of a Left Guard, a Right Guard and a filler.
class FormationOperationsTest : public FormationsTest {
protected:
    void SetUp() override
    {
        FormationsTest::SetUp();
        BuildLayout();
        other = MakeFormation(kFormationLine);
    }

    // Each call makes a new division, task and formation.
    void BuildLayout()
    {
        // The numbers are parent indexes into this same list, so units becomes 0 HQ, 1 A, 2 B, 3
        // C, 4 D, 5 D1 and 6 D2, and the tests pick units by position. B is put in no sub-group.
        units = scentest::AddCommandTree(
            db, {{estab.alliedDivisionHQ, -1, "HQ"}, {estab.alliedInfantry, 0, "A"}, {estab.alliedInfantry, 0, "B"},
                 {estab.alliedInfantry, 0, "C"},     {estab.alliedInfantry, 0, "D"}, {estab.alliedPlatoon, 4, "D1"},
                 {estab.alliedPlatoon, 4, "D2"}});
        task = scentest::AddTask(db, kFormationOperationsTaskMove, scentest::AddForceGroup(db, units[0]), {{2000, 2000}}, 0, 60);
        formation = MakeFormation(kFormationLine);
        formation->SetTask(task);
        task->SetFormation(formation);
        left = AddSubGroup(formation, kRoleLeftGuard, units[1]);
        right = AddSubGroup(formation, kRoleRightGuard);
        // The Right Guard takes D together with its platoons, while the other two get a single
        // battalion each. It is therefore the one sub-group that can lose a unit and still have
        // some left.
        right->SetRootForceWithMatchingSubordinates(units[4]);
        filler = AddSubGroup(formation, kRoleLineFiller, units[3], 200);
        formation->SetFrontage(1500);
        formation->SetDepth(600);
        formation->SetSlowestSpeeds(CPodFloat(3), CPodFloat(1.5));
        // Built after the sub-groups have their units. CopyTo carries this order along and Reset
        // leaves it, while Delete empties it.
        formation->BuildColumnOrder();
    }

    // Task and force group are new on each call, so several tasks can name one sub-group without
    // sharing a route. The unit only fills the task's force group and need not belong to the
    // sub-group.
    ScenTask* AddTaskNaming(ScenFormationSubGroup* group, ScenRealForce* unit)
    {
        ScenTask* named = scentest::AddTask(db, kFormationOperationsTaskMove, scentest::AddForceGroup(db, unit), {{1, 1}}, 0, 60);
        named->SetFormationSubGroup(group);
        FPRouteOutput route;
        // One point is enough for HasRoute to answer true, which lets a test tell a cleared route
        // from a kept one.
        route.GetPoints().push_back(ZRPoint<int32_t>(5, 5));
        named->GetRoute().SetRoute(route);
        return named;
    }

    // The unit's op plan holds one mission plan whose objective task is in
    // this formation and whose objective, mission task and two plan tasks
    // name the sub-group.
    struct NamingPlan {
        ScenTask* objective;
        ScenTask* mission;
        ScenTask* firstStep;
        ScenTask* secondStep;
    };
    // The plan hangs on the unit, and the clean-up reaches it through the sub-group's root unit,
    // so pass the root unit of the group here.
    NamingPlan AddPlanNaming(ScenFormationSubGroup* group, ScenRealForce* unit)
    {
        ScenOpPlan* opPlan = AddNew<ScenOpPlan>();
        unit->SetOpPlan(opPlan);
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        opPlan->AddMissionPlan(plan);
        NamingPlan named{AddTaskNaming(group, unit), AddTaskNaming(group, unit), AddTaskNaming(group, unit),
                         AddTaskNaming(group, unit)};
        // The objective shares the tested formation and the mission task has a different one, so a
        // test can see that only links to the tested formation are cut.
        named.objective->SetFormation(formation);
        named.mission->SetFormation(other);
        plan->SetObjectiveTask(named.objective);
        plan->SetMissionTask(named.mission);
        plan->AddPlanTask(named.firstStep);
        plan->AddPlanTask(named.secondStep);
        return named;
    }

    std::vector<ScenRealForce*> units;
    ScenForceFormation* other = nullptr;
    ScenTask* task = nullptr;
    ScenForceFormation* formation = nullptr;
    // Plain pointers into the newest layout. They own nothing, so hold a CPtr before deleting a
    // sub-group that is read afterwards.
    ScenFormationSubGroup* left = nullptr;
    ScenFormationSubGroup* right = nullptr;
    ScenFormationSubGroup* filler = nullptr;
};

TEST_F(FormationOperationsTest, CopyToALinkedTaskGivesItAnEquivalentLayout)
{
    // Neither value is what Reset leaves (1 and false), so finding them in the copy shows that
    // they were carried over.
    formation->SetFrontageMod(CPodFloat(0.8));
    formation->SetColumnOrderComplete(true);
    ScenTask* linked = scentest::AddTask(db, kFormationOperationsTaskMove, task->GetForceGroup(), {{2500, 2500}}, 60, 120);
    ScenForceFormation* copy = AddNew<ScenForceFormation>();
    formation->CopyTo(*copy, linked);

    EXPECT_EQ(copy->GetType(), kFormationLine);
    EXPECT_EQ(copy->GetTask(), linked);
    EXPECT_EQ(copy->GetFrontage(), 1500);
    EXPECT_EQ(copy->GetDepth(), 600);
    EXPECT_EQ(copy->GetSlowestSpeed(1), CPodFloat(1.5));
    EXPECT_EQ(copy->GetFrontageMod(), CPodFloat(0.8));
    EXPECT_EQ(copy->GetColumnOrder(), formation->GetColumnOrder());
    EXPECT_TRUE(copy->IsColumnOrderComplete());
    const std::vector<ScenFormationSubGroup*> groups = copy->LoadSubGroups();
    ASSERT_EQ(groups.size(), 3u);
    const std::vector<CPtr<ScenFormationSubGroup>> held(groups.begin(), groups.end());
    for (size_t i = 0; i < groups.size(); ++i) {
        // Sub-groups are paired by position, so the copy must keep their order. The offset has a
        // check of its own because IsEquivalent passes over the offset distance.
        ScenFormationSubGroup* original = formation->LoadSubGroups()[i];
        EXPECT_NE(groups[i], original);
        EXPECT_EQ(groups[i]->GetDatabase(), &db);
        EXPECT_EQ(groups[i]->GetOwnerFormation(), copy);
        EXPECT_TRUE(groups[i]->IsEquivalent(*original));
        EXPECT_EQ(groups[i]->GetOffset(), original->GetOffset());
    }
    // Asked both ways round because the comparison is not symmetric: it goes by the sub-groups of
    // the formation it is called on.
    EXPECT_TRUE(formation->IsEquivalent(*copy));
    EXPECT_TRUE(copy->IsEquivalent(*formation));

    // Copied again, the destination's old sub-groups are deleted.
    formation->CopyTo(*copy, linked);
    for (ScenFormationSubGroup* old : groups)
        EXPECT_FALSE(IsLive(old));
    EXPECT_EQ(copy->GetSubGroups().size(), 3u);
}

TEST_F(FormationOperationsTest, EquivalenceComparesLayoutButNotScaleFactors)
{
    // Hides the fixture's member of the same name for the rest of this test.
    ScenForceFormation* other = AddNew<ScenForceFormation>();
    formation->CopyTo(*other, task);
    other->SetFrontageMod(CPodFloat(0.5));
    other->SetDepthMod(CPodFloat(2));
    other->ClearColumnOrder();
    EXPECT_TRUE(formation->IsEquivalent(*other));
    // An extra sub-group of the other is not looked at; a missing unit is.
    AddSubGroup(other, kRoleInSituFiller, units[2]);
    EXPECT_TRUE(formation->IsEquivalent(*other));
    // Now the four sub-groups of other are the ones looked up, and formation has none that holds
    // units[2], so the answer turns false.
    EXPECT_FALSE(other->IsEquivalent(*formation));

    const std::vector<ScenFormationSubGroup*> groups = other->LoadSubGroups();
    // Position 1 is the copy of the Right Guard, since the copy keeps the order left, right,
    // filler.
    groups[1]->SetFacing(CPodFloat(1));
    EXPECT_FALSE(formation->IsEquivalent(*other));
    // The facing is put back first, so that the offset of 999 is the one new difference under
    // test.
    groups[1]->SetFacing(right->GetFacing());
    groups[1]->SetOffsetDistance(999);
    EXPECT_TRUE(formation->IsEquivalent(*other));
    other->SetSlowestSpeeds(CPodFloat(3), CPodFloat(1));
    EXPECT_FALSE(formation->IsEquivalent(*other));
}

TEST_F(FormationOperationsTest, RemoveForceGroupReportsOnlyTheChangesThatCount)
{
    struct Case {
        const char* name;
        int unit;
        bool guardsOnly;
        bool result;
        bool fillerLive;
        bool rightLive;
    };
    // Unit 3 is the filler's only battalion. Unit 6 is platoon D2 of the Right Guard, which keeps
    // D and D1. The first two rows show that guardsOnly changes the answer and not the work: the
    // filler is deleted in both, but only the second returns true.
    const Case cases[] = {
        {"emptied filler, guards only", 3, true, false, false, true},
        {"emptied filler", 3, false, true, false, true},
        {"guard keeps units", 6, true, true, true, true},
        {"unit in no sub-group", 2, false, false, true, true},
    };
    for (const Case& c : cases) {
        // A removal changes the layout, so each row starts from a new one.
        BuildLayout();
        SCOPED_TRACE(c.name);
        const CPtr<ScenFormationSubGroup> heldFiller(filler);
        const CPtr<ScenFormationSubGroup> heldRight(right);
        ScenForceGroup* group = scentest::AddForceGroup(db, units[c.unit]);
        EXPECT_EQ(formation->RemoveForceGroup(*group, c.guardsOnly), c.result);
        EXPECT_EQ(IsLive(filler), c.fillerLive);
        // A deletion has to show twice: the object is no longer live, and the formation no longer
        // finds its role.
        EXPECT_EQ(formation->FindSubGroupByRole(kRoleLineFiller) != nullptr, c.fillerLive);
        EXPECT_EQ(IsLive(right), c.rightLive);
        EXPECT_TRUE(IsLive(left));
    }
    // A battalion with its platoons leaves the Right Guard empty: deleted.
    BuildLayout();
    ScenForceGroup* group = scentest::AddForceGroup(db, units[4]);
    CPtr<ScenFormationSubGroup> held(right);
    EXPECT_TRUE(formation->RemoveForceGroup(*group, true));
    EXPECT_FALSE(IsLive(right));
    EXPECT_EQ(formation->FindSubGroupByRole(kRoleRightGuard), nullptr);
    EXPECT_FALSE(held->HasRootForce());
}

TEST_F(FormationOperationsTest, RemovingOwnSubGroupWalksACopy)
{
    CPtr<ScenFormationSubGroup> held(right);
    // The sub-group is itself the force group to remove, so the units being walked are the ones
    // being taken out. Walking the live list would change it in the middle of the loop, hence the
    // copy.
    EXPECT_TRUE(formation->RemoveForceGroup(*right, false));
    EXPECT_FALSE(IsLive(right));
    EXPECT_EQ(formation->LoadSubGroups(), (std::vector<ScenFormationSubGroup*>{left, filler}));
}

TEST_F(FormationOperationsTest, DeleteDetachesTasksAndTakesEverythingOut)
{
    ScenTask* namingLeft = AddTaskNaming(left, units[1]);
    ScenTask* namingFiller = AddTaskNaming(filler, units[3]);
    // A sub-group without a root unit is only forgotten: its task keeps its route.
    ScenFormationSubGroup* empty = AddSubGroup(formation, kRoleSupportFiller);
    ScenTask* namingEmpty = AddTaskNaming(empty, units[2]);
    CPtr<ScenForceFormation> held(formation);
    std::vector<CPtr<ScenFormationSubGroup>> groups;
    // Collected after the empty sub-group is added, so that all four are held through the
    // deletion.
    for (ScenFormationSubGroup* group : formation->LoadSubGroups())
        groups.emplace_back(group);

    formation->Delete();
    for (ScenTask* named : {namingLeft, namingFiller, namingEmpty})
        EXPECT_EQ(named->GetFormationSubGroup(), nullptr);
    EXPECT_FALSE(namingLeft->GetRoute().HasRoute());
    EXPECT_FALSE(namingFiller->GetRoute().HasRoute());
    EXPECT_TRUE(namingEmpty->GetRoute().HasRoute());
    for (const auto& group : groups)
        EXPECT_FALSE(IsLive(group.Get()));
    EXPECT_FALSE(IsLive(formation));
    // The handle keeps the object readable, and these getters show that deletion also emptied it.
    EXPECT_TRUE(formation->GetSubGroups().empty());
    EXPECT_EQ(formation->GetColumnSize(), 0);
    EXPECT_EQ(formation->GetTask(), nullptr);
}

TEST_F(FormationOperationsTest, ResetKeepsTheColumnOrderAndSubGroupDeleteClearsItsTasks)
{
    ScenTask* namingFiller = AddTaskNaming(filler, units[3]);
    // Tasks before and after it in the index: only those naming the sub-group lose it.
    ScenTask* namingLeft = AddTaskNaming(left, units[1]);
    // B stands outside the filler: a task loses the sub-group because it names it, not because of
    // its unit.
    ScenTask* alsoNamingFiller = AddTaskNaming(filler, units[2]);
    const CPtr<ScenFormationSubGroup> heldFiller(filler);
    const CPtr<ScenFormationSubGroup> heldLeft(left);
    filler->Delete();
    EXPECT_EQ(namingFiller->GetFormationSubGroup(), nullptr);
    EXPECT_EQ(alsoNamingFiller->GetFormationSubGroup(), nullptr);
    EXPECT_EQ(namingLeft->GetFormationSubGroup(), left);
    // Deleting one sub-group directly cuts the link but leaves the route, whereas deleting the
    // whole formation clears the route too.
    EXPECT_TRUE(namingFiller->GetRoute().HasRoute());
    EXPECT_FALSE(IsLive(filler));

    formation->SetFrontageMod(CPodFloat(2));
    formation->Reset();
    // Reset does not zero everything: the type becomes 11 and the frontage factor 1, while
    // frontage and speed do go to zero.
    EXPECT_EQ(formation->GetType(), 11);
    EXPECT_TRUE(formation->GetSubGroups().empty());
    EXPECT_FALSE(IsLive(left));
    EXPECT_EQ(formation->GetFrontage(), 0);
    EXPECT_EQ(formation->GetSlowestSpeed(0), CPodFloat());
    EXPECT_EQ(formation->GetTask(), nullptr);
    EXPECT_FALSE(formation->IsColumnOrderComplete());
    EXPECT_EQ(formation->GetFrontageMod(), CPodFloat(1));
    EXPECT_EQ(formation->GetColumnSize(), 6);

    // A sub-group's reset keeps only its offset.
    ScenFormationSubGroup* group = AddSubGroup(formation, kRoleRightGuard, units[1], 700);
    // Both are set away from the reset values, 0 and true, so that the checks below can fail.
    group->SetFrontage(10);
    group->SetOpenOrder(false);
    group->Reset();
    EXPECT_FALSE(group->HasRootForce());
    EXPECT_EQ(group->GetOwnerFormation(), nullptr);
    EXPECT_EQ(group->GetRole(), kRoleAdvanceGuard);
    EXPECT_EQ(group->GetFrontage(), 0);
    EXPECT_TRUE(group->IsOpenOrder());
    EXPECT_EQ(group->GetOffsetDistance(), 700);
}

// The sub-group's root unit's plans forget it: the objective and mission
// tasks, and the first plan task naming it with its route; deleting the whole
// layout also makes the objective forget the formation and clears the route of
// every other task naming the sub-group.
TEST_F(FormationOperationsTest, RemovalAndDeletionDetachTheRootUnitsPlans)
{
    {
        // C is the filler's only unit, so taking it out deletes the sub-group and starts the
        // clean-up of the plan.
        const NamingPlan named = AddPlanNaming(filler, units[3]);
        const CPtr<ScenFormationSubGroup> held(filler);
        EXPECT_TRUE(formation->RemoveForceGroup(*scentest::AddForceGroup(db, units[3]), false));
        EXPECT_FALSE(IsLive(filler));
        for (ScenTask* t : {named.objective, named.mission, named.firstStep, named.secondStep})
            EXPECT_EQ(t->GetFormationSubGroup(), nullptr);
        // Only the layout's deletion lets the objective forget the formation.
        EXPECT_EQ(named.objective->GetFormation(), formation);
        EXPECT_EQ(named.mission->GetFormation(), other);
        EXPECT_FALSE(named.firstStep->GetRoute().HasRoute());
        EXPECT_TRUE(named.secondStep->GetRoute().HasRoute());
        EXPECT_TRUE(named.objective->GetRoute().HasRoute());
    }
    // From here formation means the new one, and AddPlanNaming gives that one to the objective.
    BuildLayout();
    const NamingPlan named = AddPlanNaming(left, units[1]);
    const CPtr<ScenFormationSubGroup> held(left);
    formation->DeleteSubGroups();
    EXPECT_FALSE(IsLive(left));
    EXPECT_TRUE(formation->GetSubGroups().empty());
    for (ScenTask* t : {named.objective, named.mission, named.firstStep, named.secondStep})
        EXPECT_EQ(t->GetFormationSubGroup(), nullptr);
    // The objective and mission tasks keep their routes.
    EXPECT_TRUE(named.objective->GetRoute().HasRoute());
    EXPECT_TRUE(named.mission->GetRoute().HasRoute());
    // Both steps lose their routes here, where the removal above cleared only the first.
    EXPECT_FALSE(named.firstStep->GetRoute().HasRoute());
    EXPECT_FALSE(named.secondStep->GetRoute().HasRoute());
    EXPECT_EQ(named.objective->GetFormation(), nullptr);
    EXPECT_EQ(named.mission->GetFormation(), other);
}

// A unit's unsaved record of the sub-group that holds it goes with the
// sub-group, whichever way it is deleted: left behind, its reference would keep
// the deleted entry in the database, counted but never saved. The layouts
// deleted with and without the records leave as many sub-group entries behind.
TEST_F(FormationOperationsTest, DeletedSubGroupsLeaveNoUnitRecordBehind)
{
    // The first index is 0 without and 1 with the unit records; the second is 0 after the removal
    // and 1 after DeleteSubGroups.
    int remaining[2][2] = {};
    for (const bool recorded : {false, true}) {
        BuildLayout();
        ScenPlanScheduling* leftUnit = units[1]->GetPlanScheduling();
        ScenPlanScheduling* fillerUnit = units[3]->GetPlanScheduling();
        ASSERT_NE(leftUnit, nullptr);
        ASSERT_NE(fillerUnit, nullptr);
        if (recorded) {
            // The two recorded sub-groups go by different ways: the filler through
            // RemoveForceGroup, the Left Guard through DeleteSubGroups.
            leftUnit->SetFormationSubGroup(left);
            fillerUnit->SetFormationSubGroup(filler);
        }
        // Counted after the layout is built, so entries left over from the previous round cancel
        // out.
        const int before = db.CountObjects(PodClassNo::ScenFormationSubGroup);
        EXPECT_TRUE(formation->RemoveForceGroup(*scentest::AddForceGroup(db, units[3]), false));
        EXPECT_EQ(fillerUnit->GetFormationSubGroup(), nullptr);
        EXPECT_EQ(leftUnit->GetFormationSubGroup(), recorded ? left : nullptr);
        remaining[recorded][0] = db.CountObjects(PodClassNo::ScenFormationSubGroup) - before;
        formation->DeleteSubGroups();
        EXPECT_EQ(leftUnit->GetFormationSubGroup(), nullptr);
        remaining[recorded][1] = db.CountObjects(PodClassNo::ScenFormationSubGroup) - before;
    }
    // The round without records is the yardstick, so no fixed count is needed. A reference left
    // behind would make the second round's number larger.
    EXPECT_EQ(remaining[1][0], remaining[0][0]) << "after the removal";
    EXPECT_EQ(remaining[1][1], remaining[0][1]) << "after the deletion";
}

} // namespace
