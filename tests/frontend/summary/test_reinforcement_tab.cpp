// The summary pane's reinforcement tab: which reinforcements are listed and
// in what order, what a row says, the details and selection of a click, and
// rows leaving as their time passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/orders/OrdersTestSupport.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/summary/FGReinforcementTab.h"
#include "ksui/frame/KSNotification.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using orderstest::kStart;

// Its empty BeginMove lets the fixture hold plain instances by value that never start a move.
struct ReinforcementUnit : GameAnimForce {
    void BeginMove() override {}
};

class ReinforcementHost : public KSContainerControl {
};

// The player plays the world's side.
class ReinforcementDocument : public scentest::TestGameDocument {
public:
    ScenSide* GetPlayerSide() const override { return side; }
    ScenSide* side = nullptr;
};

class ReinforcementTabTest : public ::testing::Test {
protected:
    // Gives the world a playable side with one schedule, links each unit to its own entry in
    // anims, and creates the tab last so that it starts on finished data. The loop indexes anims
    // by unit, so the array must hold at least as many entries as the world has units.
    void SetUp() override
    {
        document.side = world.side;
        schedule = scentest::AddReinforcementSchedule(*world.side, "Main", 0);
        world.side->SetReinforcementSchedule(schedule);
        for (std::size_t i = 0; i < world.units.size(); ++i) {
            anims[i].SetForce(world.units[i]);
            world.units[i]->SetAnimForce(&anims[i]);
            world.units[i]->SetStatus(ScenBaseForce::kStatusInactive);
        }
        world.units[2]->SetName("2nd Glider Bn");
        tab = new FGReinforcementTab();
        tab->Initialise(host.get());
    }
    // The order matters. The host goes first, while the units and the selection it may refer to
    // still exist. The units then drop their animation pointers, because anims is declared after
    // world and so is destroyed before it; without this the units would point at dead objects
    // while the world is torn down.
    void TearDown() override
    {
        host.reset();
        ToolSelections::ReleaseInstance();
        for (ScenRealForce* unit : world.units)
            unit->SetAnimForce(nullptr);
    }
    // Turns an offset from the scenario start into absolute minutes. The start is at 06:00, as
    // Minute(60) is later shown as "D1, 07:00".
    static uint32_t Minute(int after) { return kStart.GetMinutes() + static_cast<uint32_t>(after); }
    // Adds a reinforcement with the window earliest to latest, both in minutes after the start.
    // Passing false for the last parameter leaves it without an event. That parameter hides the
    // member of the same name, hence this->schedule in the body.
    ScenReinforcement* Arrival(int unit, int type, int earliest, int latest, bool schedule = true)
    {
        ScenReinforcement* r = scentest::AddReinforcement(
            *this->schedule, world.units[static_cast<std::size_t>(unit)],
            scentest::ReinforcementSetup{{500, 600}, type, Minute(earliest), Minute(latest)});
        if (schedule)
            r->Schedule();
        return r;
    }
    // Reads the names in row order, so one comparison checks both which rows are listed and how
    // they are sorted.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& row : tab->GetList()->GetRows())
            names.push_back(row.name);
        return names;
    }
    void Name(int unit, const char* name) { world.units[static_cast<std::size_t>(unit)]->SetName(name); }
    // The row is selected before the notice is sent, so the tab finds the new selection in the
    // list when it handles the click.
    void ClickRow(int row)
    {
        tab->GetList()->SetSelectedItem(row);
        tab->ReceiveNotification(kKSNotify_ListItemSelected, tab->GetList());
    }

    orderstest::OrdersWorld world;
    ReinforcementDocument document;
    ScenReinforcementSchedule* schedule = nullptr;
    ReinforcementUnit anims[4];
    std::unique_ptr<ReinforcementHost> host = std::make_unique<ReinforcementHost>();
    FGReinforcementTab* tab = nullptr;
};

TEST_F(ReinforcementTabTest, NoShowsUnscheduledAndLateArrivalsAreNeverListedAndTheRestGoByTheirWindows)
{
    Name(0, "A");
    Name(1, "B");
    Name(2, "C");
    Name(3, "D");
    // Offsets are in minutes. Unit 0 opens latest of the arrivals that stay, at 120, so it must
    // come last although it is added first.
    Arrival(0, ScenReinforcement::kGround, 120, 180);
    Arrival(1, ScenReinforcement::kNoShow, 10, 20);
    Arrival(2, ScenReinforcement::kGround, 60, 90, false); // no event
    Arrival(3, ScenReinforcement::kGround, 60, 200);
    Arrival(2, ScenReinforcement::kGround, 60, 70);
    Arrival(1, ScenReinforcement::kGround, 60, 70);
    Arrival(0, ScenReinforcement::kGround, 3 * 24 * 60, 3 * 24 * 60); // after the end
    tab->Refresh();
    // C and B share the window 60 to 70 and keep the order in which they were added. D also opens
    // at 60 but closes at 200, so it follows them, and A opens at 120.
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "D", "A"}))
        << "equal first times by the second; both equal in the schedule's order";

    // the same schedule again changes nothing, even with another arrival in it
    Arrival(3, ScenReinforcement::kGround, 1, 2);
    // Had the list been rebuilt, the arrival at minute 1 would have made a fifth row.
    tab->Refresh();
    EXPECT_EQ(Names().size(), 4u);
}

TEST_F(ReinforcementTabTest, ARowShowsItsWindowOrOneTimeAndItsUnitsWithHowTheyArrive)
{
    using Row = FGReinforcementListControl::ReinforcementRow;
    Row row;
    row.firstTime = ZRDateTime(Minute(60));
    // Equal first and second times collapse into a single time; two different ones are joined by a
    // dash.
    row.secondTime = row.firstTime;
    EXPECT_EQ(FGReinforcementListControl::FirstLine(row), "D1, 07:00");
    row.secondTime = ZRDateTime(Minute(120));
    EXPECT_EQ(FGReinforcementListControl::FirstLine(row), "D1, 07:00 - D1, 08:00");

    // The singular is used for exactly one unit, so zero takes the plural. Types 0, 6 and -1 add
    // no "by" phrase, which covers a code below the named ones and one above them.
    const struct {
        int32_t units, arrivalType;
        const char* text;
    } cases[] = {{1, 2, "1 Unit by Glider"}, {12, 0, "12 Units"}, {3, 1, "3 Units by Parachute"},
                 {2, 3, "2 Units by Aircraft"}, {1, 5, "1 Unit by Bad Para"}, {4, 6, "4 Units"}, {0, -1, "0 Units"}};
    for (const auto& c : cases) {
        row.units = c.units;
        row.arrivalType = c.arrivalType;
        EXPECT_EQ(FGReinforcementListControl::SecondLine(row), c.text) << c.arrivalType;
    }
}

TEST_F(ReinforcementTabTest, AClickShowsTheGroupAndSelectsTheUnitAndTheRowLeavesAtItsTime)
{
    // Both windows have no width, so the event times are exactly 30 and 90 minutes and the first
    // row can expire while the second stays.
    Arrival(2, ScenReinforcement::kGliderDrop, 30, 30);
    Arrival(3, ScenReinforcement::kGround, 90, 90);
    tab->Refresh();
    ASSERT_EQ(tab->GetList()->GetRows().size(), 2u);
    EXPECT_FALSE(tab->AreDetailsShown());
    EXPECT_EQ(tab->GetList()->GetRows()[0].eventTime, ZRDateTime(Minute(30)));

    ClickRow(0);
    EXPECT_TRUE(tab->AreDetailsShown());
    EXPECT_STREQ(tab->GetDetailText(6523), "2nd Glider Bn");
    EXPECT_STREQ(tab->GetDetailText(6525), std::to_string(tab->GetList()->GetRows()[0].personnel).c_str());
    // The selection holds the animation object that SetUp linked to the unit, not the scenario
    // unit itself.
    const auto& selected = ToolSelections::GetInstance().GetSelectedForces();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].GetObject(), &anims[2]);
    EXPECT_EQ(selected[0].GetKind(), 6);

    // at its minute the row stays; a minute later it leaves with its item
    world.Scenario().SetCurrentTime(ZRDateTime(Minute(30)));
    // The comparison is strict: a row with event time 30 is still listed when the clock reads 30
    // and is removed at 31.
    tab->Update(GameDocument::kMinuteCompletedAfter, nullptr);
    EXPECT_EQ(tab->GetList()->GetItemCount(), 2);
    world.Scenario().SetCurrentTime(ZRDateTime(Minute(31)));
    tab->Update(GameDocument::kMinuteCompletedAfter, nullptr);
    // The list control's items and its row data are counted separately, because a removal has to
    // shorten both or the later indexes would no longer match.
    ASSERT_EQ(tab->GetList()->GetItemCount(), 1);
    ASSERT_EQ(tab->GetList()->GetRows().size(), 1u);
    EXPECT_EQ(tab->GetList()->GetRows()[0].unit, &anims[3]);
    // The selected row was the one removed, and the selection must not slide to the row that took
    // its place.
    EXPECT_EQ(tab->GetList()->GetSelectedRow(), nullptr);
    EXPECT_TRUE(tab->AreDetailsShown()) << "the removal leaves the details";
}

TEST_F(ReinforcementTabTest, AnotherUnitChosenOnTheMapDeselectsTheRow)
{
    Arrival(2, ScenReinforcement::kGround, 30, 30);
    tab->Refresh();
    ClickRow(0);
    ASSERT_NE(tab->GetList()->GetSelectedRow(), nullptr);
    // Clicking the row selected the unit and so raised a change notice of its own. The tab must
    // recognise its own unit there, or each click would undo itself.
    ToolSelections::DeliverChangeNotice();
    EXPECT_NE(tab->GetList()->GetSelectedRow(), nullptr) << "its own selection keeps it";

    // The earlier unit is cleared first, so anims[0], which has no row here, is the unit the next
    // notice reports. This time the details close too, unlike when a row expires.
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    ToolSelections::GetInstance().Select(&anims[0], 4);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(tab->GetList()->GetSelectedRow(), nullptr);
    EXPECT_FALSE(tab->AreDetailsShown());
}

} // namespace
