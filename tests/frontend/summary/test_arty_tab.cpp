// The summary pane's fire support tab: the units of the player's orders that
// can bombard, higher commands first, what each row says, the details of a
// clicked unit and the selection kept over a plan change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/orders/OrdersTestSupport.h"
#include "support/ScenarioTestDoubles.h"
#include "app/documents/GameDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/summary/FGArtyTab.h"
#include "frontend/summary/FGSummaryPane.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSNotification.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

// BeginMove does nothing, so a test can select one of these on the map without starting any
// movement.
struct ArtyUnit : GameAnimForce {
    void BeginMove() override {}
};

// Adds nothing to the container; it is only the parent that the tab or the sidebar control is
// built under.
class ArtyHost : public KSContainerControl {
};

class ArtyTabTest : public ::testing::Test {
protected:
    // Every unit starts with the type gun, so a test only retypes the exceptions. The two
    // bombarding types differ in size, 5 against 3, which is what the echelon order of the rows is
    // checked with.
    void SetUp() override
    {
        plan().SetSide(world.side);
        gun.SetCanBombard(true);
        gun.SetSize(5);
        corpsGun.SetCanBombard(true);
        corpsGun.SetSize(3);
        // Unit and snapshot are linked both ways, index for index. anims holds four entries, so
        // the world must not have more units than that.
        for (std::size_t i = 0; i < world.units.size(); ++i) {
            anims[i].SetForce(world.units[i]);
            world.units[i]->SetAnimForce(&anims[i]);
            Type(static_cast<int>(i), gun);
        }
    }
    // The host goes first, while the selection and the units still exist. The units are then
    // unlinked because anims is declared after world and so is destroyed before it; otherwise they
    // would point at dead snapshots.
    void TearDown() override
    {
        host.reset();
        ToolSelections::ReleaseInstance();
        for (ScenRealForce* unit : world.units)
            unit->SetAnimForce(nullptr);
    }
    GamePlan& plan() { return *document.GetGamePlan(); }
    // The unit's type, which its snapshot reads again whenever it refreshes.
    void Type(int unit, EstabForce& type)
    {
        world.units[static_cast<std::size_t>(unit)]->SetEstab(&type);
        anims[unit].GetData().SetEstabForce(&type);
    }
    // The id is the task's own and separate from the unit index. A test that orders after the tab
    // is built follows up with Update before it looks at the rows.
    void Order(int unit, int32_t id)
    {
        auto* task = new GameTask(&plan(), id);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(world.units[unit]);
        plan().AppendTask(task);
    }
    // The unit's own group, its values as given.
    void GroupValues(int unit, int32_t units, int32_t guns, int32_t bombardment)
    {
        // The group has to be built before its values can be fetched; the given figures then
        // overwrite what the build worked out.
        GameAnimForceData& data = anims[unit].GetData();
        data.BuildPlayerPlanGroup(world.units[unit]);
        ForceGroupValues* values = data.GetPlayerPlanGroup()->GetValues(false);
        values->unitCount = units;
        values->gunCount = guns;
        values->bombardment = bombardment;
    }
    // Built at first use, so orders placed earlier in a test are already in the list without an
    // Update.
    FGArtyTab& Tab()
    {
        if (!tab) {
            tab = new FGArtyTab();
            tab->Initialise(host.get(), nullptr);
        }
        return *tab;
    }
    std::vector<GameAnimForce*> Rows() { return Tab().GetList()->GetRows(); }
    // The row is set and the notification is then delivered by hand, in that order, because the
    // tab is told only that something was selected. The number is the position in the sorted list,
    // not the unit index.
    void ClickRow(int row)
    {
        Tab().GetList()->SetSelectedItem(row);
        Tab().ReceiveNotification(kKSNotify_ListItemSelected, Tab().GetList());
    }

    orderstest::OrdersWorld world;
    scentest::TestGameDocument document;
    CPodDatabase estab;
    // The three types are created through estab, which therefore has to be declared before them.
    // rifles is never given SetCanBombard(true).
    EstabForce& gun = *orderstest::AddNew<EstabForce>(estab);
    EstabForce& corpsGun = *orderstest::AddNew<EstabForce>(estab);
    EstabForce& rifles = *orderstest::AddNew<EstabForce>(estab);
    ArtyUnit anims[4];
    std::unique_ptr<ArtyHost> host = std::make_unique<ArtyHost>();
    FGArtyTab* tab = nullptr;
};

TEST_F(ArtyTabTest, TheUnitsOfTheOrdersThatCanBombardHigherCommandsFirstThenByGroupBombardmentThenById)
{
    Type(2, rifles); // cannot bombard
    Type(1, corpsGun);
    Order(0, 10);
    Order(1, 11);
    Order(2, 12);
    Order(1, 13); // a second order of the same unit
    Order(3, 14);
    ASSERT_LT(world.units[0]->GetObjectID(), world.units[3]->GetObjectID());
    // Five orders give four rows: unit 2 drops out, and unit 1 appears twice for tasks 11 and 13.
    // Its size 3 comes ahead of size 5, and units 0 and 3 fall back to their ids.
    EXPECT_EQ(Rows(), (std::vector<GameAnimForce*>{&anims[1], &anims[1], &anims[0], &anims[3]}))
        << "listed once per order; equal echelons by object id";

    // With bombardments of 40 and 25, unit 3 now passes unit 0 despite its higher id, so
    // bombardment is compared before id. Unit 1 stays on top without any group figures, since size
    // counts first.
    GroupValues(0, 3, 12, 40);
    GroupValues(3, 2, 6, 25);
    Tab().Update(GameDocument::kPlanChanged, nullptr);
    EXPECT_EQ(Rows(), (std::vector<GameAnimForce*>{&anims[1], &anims[1], &anims[3], &anims[0]}))
        << "the smaller group bombardment first";
}

TEST_F(ArtyTabTest, AUnitWithoutAnOrderIsNotListed)
{
    // The other three units also have a type that can bombard, so only the missing order keeps
    // them out.
    Order(1, 11);
    EXPECT_EQ(Rows(), std::vector<GameAnimForce*>{&anims[1]});
}

TEST_F(ArtyTabTest, ARowSaysBombardingOverTheFireStatusOrTheActivityOverThePosture)
{
    // A fire status other than 0 takes both lines: with status 4, activity 9 and posture 3 are
    // ignored. Status 13 has no wording of its own and leaves the second line empty instead of
    // falling back to the posture. Activity 22 and posture 9 give empty strings, not null.
    const struct {
        int32_t fireStatus, activity, posture;
        const char* first;
        const char* second;
    } cases[] = {{4, 9, 3, "Bombarding", "Reloading"}, {0, 9, 3, "Moving", "Stopped"},
                 {0, 11, 1, "Bombarding", "Bombarding"}, {13, 9, 3, "Bombarding", ""}, {0, 22, 9, "", ""}};
    for (const auto& c : cases) {
        GameAnimForceData& data = anims[0].GetData();
        data.SetFireStatus(c.fireStatus);
        data.SetActivity(c.activity);
        data.SetPosture(c.posture);
        EXPECT_STREQ(FGArtyListControl::FirstLine(anims[0]), c.first) << c.fireStatus << " " << c.activity;
        EXPECT_STREQ(FGArtyListControl::SecondLine(anims[0]), c.second) << c.fireStatus << " " << c.posture;
    }
}

TEST_F(ArtyTabTest, AClickShowsTheDetailsSelectsTheUnitAndAsksForThePaneUnlessItIsSelectedAlready)
{
    Order(0, 10);
    Order(3, 14);
    // Unit 0 stands in row 0 and unit 3 in row 1. A group of three shows its group totals, 12 and
    // 40; the 99s of the one-unit group must not turn up in the details.
    GroupValues(0, 3, 12, 40);
    GroupValues(3, 1, 99, 99); // one unit: the snapshot's own figures
    EXPECT_FALSE(Tab().AreDetailsShown());

    ClickRow(0);
    EXPECT_TRUE(Tab().AreDetailsShown());
    EXPECT_TRUE(Tab().IsShowRequested());
    EXPECT_STREQ(Tab().GetDetailText(FGArtyTab::kGunsId), "12");
    EXPECT_STREQ(Tab().GetDetailText(FGArtyTab::kBombardId), "40");
    EXPECT_STREQ(Tab().GetDetailText(FGArtyTab::kMinRangeId), "0");
    const auto& selected = ToolSelections::GetInstance().GetSelectedForces();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].GetObject(), &anims[0]);
    EXPECT_EQ(selected[0].GetKind(), 4);

    // the one-unit group, already selected on the map: details only
    Tab().ClearShowRequest();
    // Select adds to what is there: unit 0 is still selected from the first click, hence the count
    // of two further down.
    ToolSelections::GetInstance().Select(&anims[3], 4);
    // (selecting refreshes the snapshot from the unit; these stand in for its figures)
    anims[3].GetData().EditDetail().gunCount = 4;
    anims[3].GetData().SetLevel(9, CPodFloat(0.555)); // ammunition
    ClickRow(1);
    EXPECT_STREQ(Tab().GetDetailText(FGArtyTab::kGunsId), "4");
    EXPECT_STREQ(Tab().GetDetailText(FGArtyTab::kBombardId), "0");
    auto* bar = dynamic_cast<KSPercentageBarControl*>(Tab().GetControl(FGArtyTab::kAmmoBarId));
    ASSERT_NE(bar, nullptr);
    // 0.555 is 55.5 percent, and the fraction is dropped, not rounded up to 56.
    EXPECT_EQ(bar->GetPercentage(), 55);
    EXPECT_EQ(ToolSelections::GetInstance().GetSelectedForces().size(), 2u) << "the selection is left alone";
    EXPECT_FALSE(Tab().IsShowRequested());

    // another unit chosen on the map: the row lets go
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    ToolSelections::GetInstance().Select(&anims[0], 4);
    // The tab learns of the map selection through this notice, so the checks below depend on it.
    // Unit 0 has a row of its own, yet the list ends with no row selected instead of jumping
    // there.
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(Tab().GetList()->GetSelectedItem(), -1);
    EXPECT_FALSE(Tab().AreDetailsShown());
    // its row clicked now: the details show again, the selection stays
    ClickRow(0);
    EXPECT_TRUE(Tab().AreDetailsShown());
    EXPECT_FALSE(Tab().IsShowRequested());
    EXPECT_EQ(ToolSelections::GetInstance().GetSelectedForces().size(), 1u);
}

TEST_F(ArtyTabTest, APlanChangeKeepsTheSelectedUnitWhileItIsStillListed)
{
    // The orders are appended in reverse, but the list sorts by id, so unit 3 is row 1.
    Order(3, 14);
    Order(0, 10);
    ClickRow(1);
    ASSERT_EQ(Tab().GetList()->GetSelectedUnit(), &anims[3]);
    Order(1, 11);
    // The larger type puts unit 1 in row 0, which pushes unit 3 from row 1 to row 2. The selection
    // has to follow the unit, not the row number.
    Type(1, corpsGun);
    Tab().Update(GameDocument::kPlanChanged, nullptr);
    EXPECT_EQ(Tab().GetList()->GetSelectedUnit(), &anims[3]);
    EXPECT_EQ(Tab().GetList()->GetSelectedItem(), 2);

    // Two rows remain, but the selection is dropped instead of passing to a neighbour. The notice
    // of a unit leaving play refills the list just as a plan change does.
    plan().RemoveTaskOfForce(world.units[3]);
    Tab().Update(kNotifyUnitLeftPlay, nullptr);
    EXPECT_EQ(Tab().GetList()->GetSelectedItem(), -1);
    EXPECT_FALSE(Tab().AreDetailsShown());
}

// The tab on the summary pane's FS page: its row's request brings the
// summary pane up before a pane asked for earlier, which waits its turn.
TEST_F(ArtyTabTest, OnTheSidebarARowsRequestIsServedFirstAndTheOtherWaits)
{
    // The order must exist before Create, because the list is filled there. The fixture's own
    // Tab() is not used; the summary pane brings its own.
    Order(0, 10);
    auto* control = new FGDataSummaryControl();
    control->Create(4, 287, host.get());
    FGSummaryPane* pane = control->GetSummaryPane();
    FGArtyTab* fs = pane->GetArtyTab();
    ASSERT_EQ(fs->GetSummaryPane(), pane);
    ASSERT_EQ(fs->GetList()->GetRows(), std::vector<GameAnimForce*>{&anims[0]}) << "filled at creation";

    // Selecting a different unit brings up the force pane and also leaves unit 0 unselected, so
    // the row click below does raise a request.
    ArtyUnit other;
    ToolSelections::GetInstance().Select(&other, 4);
    ToolSelections::DeliverChangeNotice();
    FGDataSummaryPane* unitPane = control->GetCurrentPane();
    ASSERT_EQ(unitPane->GetPaneId(), FGDataSummaryPane::kForcePaneId);
    control->SetNextPane(unitPane);
    fs->GetList()->SetSelectedItem(0);
    fs->ReceiveNotification(kKSNotify_ListItemSelected, fs->GetList());
    EXPECT_TRUE(pane->IsFireSupportShowRequested());
    // The first call serves the tab's request and clears it on both pane and tab, leaving the next
    // pane untouched. The second finds no request and takes the waiting pane.
    control->ChoosePane();
    EXPECT_EQ(control->GetCurrentPane(), pane);
    EXPECT_FALSE(pane->IsFireSupportShowRequested());
    EXPECT_FALSE(fs->IsShowRequested());
    EXPECT_EQ(control->GetNextPane(), unitPane);
    control->ChoosePane();
    EXPECT_EQ(control->GetCurrentPane(), unitPane);
}

} // namespace
