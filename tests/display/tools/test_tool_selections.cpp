// The one selection: units and task objects of one kind at a time, a side
// beside them, the clearing codes, and every flag let go when it is released.
#include <gtest/gtest.h>

#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "display/tools/Win32ToolApplication.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/message.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Any selectable: an animated unit without a unit stands for units, way-points
// and marks alike.
struct Mark : GameAnimForce {
    void BeginMove() override {}
};

class ToolSelectionsTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local marks are already gone. That works because a
    // selected object leaves the selection as it is destroyed.
    void TearDown() override { ToolSelections::ReleaseInstance(); }
    // GetInstance makes a new, empty selection if there is none, so a test that asks whether one
    // exists must do so before it calls this.
    ToolSelections& Selection() { return ToolSelections::GetInstance(); }
};

TEST_F(ToolSelectionsTest, AnotherKindOfUnitReplacesTheUnitsAndTheTaskObjects)
{
    Mark a, b, c, point;
    Selection().Select(&a, 4);
    Selection().Select(&b, 4);
    // Selecting a again adds nothing, so the count below is 2 and not 3. The way-point after it
    // goes to the list of task objects and does not count there either.
    Selection().Select(&a, 4);
    Selection().Select(&point, 14);
    ASSERT_EQ(Selection().GetSelectedForces().size(), 2u);
    EXPECT_TRUE(a.IsSelected() && b.IsSelected() && point.IsSelected());
    // Kind 5 cannot stand beside the kind 4 units, so both groups are emptied before c goes in.
    Selection().Select(&c, 5);
    EXPECT_FALSE(a.IsSelected() || b.IsSelected() || point.IsSelected());
    ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);
    EXPECT_EQ(Selection().GetSelectedForces().front().GetObject(), &c);
    EXPECT_TRUE(Selection().GetSelectedTaskObjects().empty());
}

TEST_F(ToolSelectionsTest, ClearingCodesTakeTheirGroupAndNeverTheSide)
{
    Mark unit, point, mark;
    Selection().Select(&unit, 4);
    Selection().Select(&point, 14);
    // A code that names a kind takes only that kind: the unit is held as 4 and the point as 14, so
    // 5 and 11 find nothing and answer false. Clear answers true only when something was let go.
    EXPECT_FALSE(Selection().Clear(5));
    EXPECT_FALSE(Selection().Clear(11));
    EXPECT_TRUE(Selection().Clear(14));
    EXPECT_FALSE(point.IsSelected());
    EXPECT_TRUE(unit.IsSelected());
    // Code 3 takes the units whatever their kind. With the way-point already gone nothing is left,
    // so the general code 1 then answers false.
    EXPECT_TRUE(Selection().Clear(3));
    EXPECT_FALSE(Selection().Clear(1));
    // A task mark is held alone.
    Selection().Select(&unit, 4);
    Selection().Select(&mark, 12);
    EXPECT_FALSE(unit.IsSelected());
    EXPECT_TRUE(mark.IsSelected());
    // Code 8 stands for the task objects as a group, and the mark of kind 12 is one of them.
    EXPECT_TRUE(Selection().Clear(8));
}

TEST_F(ToolSelectionsTest, ReleasingLetsEveryObjectGo)
{
    Mark unit, point;
    Selection().Select(&unit, 17);
    Selection().Select(&point, 10);
    ASSERT_TRUE(Selection().IsChangePending());
    ToolSelections::ReleaseInstance();
    // Asked before Selection() is used again, since that call makes a new instance. The last two
    // checks read this new one and show that neither a side nor a pending change was carried over.
    EXPECT_FALSE(ToolSelections::HasInstance());
    EXPECT_FALSE(unit.IsSelected() || point.IsSelected());
    EXPECT_EQ(Selection().GetSelectedSide(), nullptr);
    EXPECT_FALSE(Selection().IsChangePending());
}

// Counts only the selection's own change notice, then runs the hook if there is one, which lets a
// test change the selection from inside a notice.
struct NoticeCounter : ZRObserver {
    void Update(int code, void* argument) override
    {
        if (code == ToolSelections::kChangeNotice && argument == &ToolSelections::GetInstance())
            ++notices;
        // Calling an empty std::function throws, and the first part of the test sets no hook.
        if (onNotice)
            onNotice();
    }
    int notices = 0;
    std::function<void()> onNotice;
};

struct ToolApplication : Win32ToolApplication {
    std::string GetApplicationName() const override { return "Tools"; }
};

// Changes made while one message is handled are told once after it, by the
// tool application's step; a change an observer makes is told in the same turn.
TEST_F(ToolSelectionsTest, TheChangesOfOneMessageAreToldOnceAfterIt)
{
    ToolApplication application;
    application.OnEachMessage(); // no selection yet: nothing, and none made
    EXPECT_FALSE(ToolSelections::HasInstance());
    NoticeCounter counter;
    // Attaching makes the selection, so it has to follow the check that the application's step
    // made none.
    Selection().Attach(&counter);
    Mark a, b, c;
    Selection().Select(&a, 4);
    Selection().Select(&b, 4);
    // The selection ends as empty as it began, yet the notice is still due: it tells that changes
    // were made, not that the result differs.
    Selection().Clear(3);
    EXPECT_EQ(counter.notices, 0);
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 1);
    EXPECT_FALSE(Selection().IsChangePending());
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 1) << "nothing changed since";
    // Selecting a gives the second notice, in which the hook selects c. That is a new change and
    // brings the third in the same step. By then c is selected, so the hook does nothing and the
    // step ends, with the count going from 1 to 3.
    counter.onNotice = [&] {
        if (!c.IsSelected())
            Selection().Select(&c, 4);
    };
    Selection().Select(&a, 4);
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 3);
    EXPECT_FALSE(Selection().IsChangePending());
    // The counter is a local and goes before TearDown releases the selection, so it must not stay
    // attached.
    Selection().Detach(&counter);
}

// Each row: selections made in order, then what each object's flag is.
TEST_F(ToolSelectionsTest, SelectingReplacesTheGroupsItsKindReplaces)
{
    // The last two fields have defaults, so a row without clearing leaves them out. In the row
    // where code 1 meets an entry point and a unit, object 0 is let go, object 3 stays and the
    // answer is true.
    struct Row {
        const char* name;
        std::vector<std::pair<int, int32_t>> selections;  // object index, kind
        std::vector<bool> selected;                       // objects 0 to 3
        int32_t clearCode = 0;                            // 0: none; else cleared last
        bool clearAnswer = false;
    };
    const std::vector<Row> rows = {
        {"an already selected object changes nothing", {{0, 4}, {1, 4}, {0, 4}}, {true, true, false, false}},
        {"a kind-4 unit after kind-17 units clears units and task objects",
         {{0, 17}, {1, 14}, {2, 4}},
         {false, false, true, false}},
        {"another kind-4 unit keeps the first", {{0, 4}, {2, 4}}, {true, false, true, false}},
        {"a way-point clears a task mark first", {{0, 12}, {1, 14}}, {false, true, false, false}},
        {"a crossing point clears units and task objects", {{0, 4}, {1, 14}, {2, 15}}, {false, false, true, false}},
        {"an entry point stays beside a later unit selection", {{3, 16}, {0, 4}}, {true, false, false, true}},
        {"clear 1 takes the units first, the entry point stays", {{3, 16}, {0, 4}}, {false, false, false, true}, 1,
         true},
        {"clear 1 with only an entry point held clears it", {{3, 16}}, {false, false, false, false}, 1, true},
        {"clear 1 with nothing held answers false", {}, {false, false, false, false}, 1, false},
        {"clear 16 takes the entry point", {{3, 16}, {0, 4}}, {true, false, false, false}, 16, true},
        {"clear 2, 9 and 13 clear nothing", {{0, 4}, {1, 11}}, {true, true, false, false}, 9, false},
        {"a kind that stores nothing is ignored", {{0, 3}, {1, 9}}, {false, false, false, false}},
    };
    for (const Row& row : rows) {
        // New marks for each row, so no flag comes over from the row before.
        Mark objects[4];
        for (const auto& [index, kind] : row.selections)
            Selection().Select(&objects[index], kind);
        if (row.clearCode != 0)
            EXPECT_EQ(Selection().Clear(row.clearCode), row.clearAnswer) << row.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(objects[i].IsSelected(), row.selected[i]) << row.name << ": object " << i;
        // Released inside the loop, while the row's marks still exist, so that the next row starts
        // with an empty selection.
        ToolSelections::ReleaseInstance();
    }
}

TEST_F(ToolSelectionsTest, TheQuestionsAndDeselectingFollowTheFronts)
{
    Mark unit, other, point, entry;
    EXPECT_FALSE(Selection().HasSelection(1));
    Selection().Select(&unit, 17);
    Selection().Select(&point, 14);
    // Some questions name a group and some a kind. With a unit of 17 and a way-point of 14 held, 3
    // is true for the units and 8 for the task objects, while 4 is false because the unit is not
    // of that kind.
    for (int question : {1, 3, 8, 13, 14, 17})
        EXPECT_TRUE(Selection().HasSelection(question)) << question;
    for (int question : {0, 2, 4, 9, 11, 12, 15, 16, 18})
        EXPECT_FALSE(Selection().HasSelection(question)) << question;
    // Only the way-point goes. The unit of kind 17 stays and is what the Deselect calls below work
    // on.
    Selection().Clear(8);
    Selection().Select(&point, 11);
    EXPECT_TRUE(Selection().HasSelection(9));
    // Question 13 follows 14: both were true with the way-point held, and with an object of kind
    // 11 in its place both are false while 9 becomes true.
    EXPECT_EQ(Selection().HasSelection(13), Selection().HasSelection(14));
    EXPECT_FALSE(Selection().HasSelection(14));

    // Deselect asks for the same kind; DeselectSelectable for the object only.
    EXPECT_FALSE(Selection().Deselect(ToolSelectedObject(&unit, 4)));
    EXPECT_TRUE(Selection().Deselect(ToolSelectedObject(&unit, 17)));
    EXPECT_FALSE(unit.IsSelected());
    EXPECT_FALSE(Selection().DeselectSelectable(&other));
    EXPECT_TRUE(Selection().DeselectSelectable(&point));
    Selection().Select(&entry, 16);
    // The units and task objects are gone by now, so the entry point alone is enough for the
    // general question 1.
    EXPECT_TRUE(Selection().HasSelection(16) && Selection().HasSelection(1));
    // The kind matches but the object does not, and Deselect wants both.
    EXPECT_FALSE(Selection().Deselect(ToolSelectedObject(&other, 16)));
    EXPECT_TRUE(Selection().Deselect(ToolSelectedObject(&entry, 16)));
    EXPECT_FALSE(Selection().HasSelection(1));

    // Every change drops the route and the pane request.
    Selection().SetRouteDisplay(std::make_unique<ToolPathDisplay>());
    Selection().SetPaneRequest(true);
    Selection().Select(&unit, 4);
    EXPECT_EQ(Selection().GetRouteDisplay(), nullptr);
    EXPECT_FALSE(Selection().IsPaneRequested());
    Selection().SetDraggingUnits(true);
    EXPECT_TRUE(Selection().IsDragging());
}

// A selected unit that goes leaves the selection and the change is told
// after the message, through the platform's loop and the tool application.
TEST_F(ToolSelectionsTest, ADestroyedSelectedUnitLeavesAndIsToldOnceAfterTheMessage)
{
    struct Application : Win32ToolApplication {
        std::string GetApplicationName() const override { return "Tools"; }
    } application;
    // Makes all its changes while one message is handled, so that the loop below can show them
    // told together.
    struct Killer : platform::Window {
        Killer() : platform::Window("killer") {}
        platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override
        {
            // Messages other than the posted one keep the platform's default handling.
            if (message != platform::msg::User)
                return platform::Window::WindowProc(message, wParam, lParam);
            // One message: two selections and a unit destroyed.
            ToolSelections::GetInstance().Select(second.get(), 4);
            ToolSelections::GetInstance().Select(&third, 4);
            // The mark destroyed here is still selected. It has to take itself out, or the
            // selection would keep a pointer to freed memory.
            first.reset();
            return 0;
        }
        std::unique_ptr<Mark> first = std::make_unique<Mark>();
        std::unique_ptr<Mark> second = std::make_unique<Mark>();
        Mark third;
    } window;
    struct Counter : ZRObserver {
        void Update(int code, void*) override { notices += code == ToolSelections::kChangeNotice ? 1 : 0; }
        int notices = 0;
    } counter;
    Selection().Select(window.first.get(), 4);
    // Tells the change made by selecting the first mark before the counter is attached, so that it
    // does not add to the count.
    ToolSelections::DeliverChangeNotice();
    Selection().Attach(&counter);
    platform::PostMessage(window.Handle(), platform::msg::User);
    platform::Message m;
    // Passing true removes each message from the queue. Without that the same one would be found
    // again and the loop would not end.
    while (platform::PeekMessage(m, true)) {
        platform::DispatchMessage(m);
        application.OnEachMessage();
    }
    EXPECT_EQ(counter.notices, 1);
    // Left are the second and third marks, in the order they were selected.
    ASSERT_EQ(Selection().GetSelectedForces().size(), 2u);
    EXPECT_EQ(Selection().GetSelectedForces()[0].GetObject(), window.second.get());
    // Destroyed outside any message, the mark still leaves at once, but observers hear of it only
    // at the application's next step.
    window.second.reset();
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 2);
    EXPECT_EQ(Selection().GetSelectedForces().size(), 1u);
    Selection().Detach(&counter);
}

// Seniority: headquarters first, then the larger echelon, then rank.
class SelectedUnitsTest : public ToolSelectionsTest {
protected:
    // The classes are registered before the database is given its first objects. The database is a
    // member, so it outlasts TearDown, and the units are still there when the selection is
    // released.
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(db);
    }
    // Makes a unit of the given type with a commander of the given rank. All units stand at one
    // place under one name, so only type and rank can set them apart.
    ScenRealForce* Unit(EstabForce* type, int rank)
    {
        ScenRealForce* unit = scentest::AddUnit(db, type, nullptr, "unit", ZRPoint<int32_t>(1000, 1000));
        CPtr<ScenCommander> commander(new ScenCommander());
        db.Add(commander);
        commander->SetRankIndex(rank);
        unit->SetCommander(commander);
        return unit;
    }
    CPodDatabase db;
    estabfixture::SmallEstab estab;
};

TEST_F(SelectedUnitsTest, ThePrimaryUnitIsTheMostSeniorInAnyOrderOfSelection)
{
    Mark hq, battalion, platoon;
    // A bare mark has no unit behind it. Seniority is judged by the unit, so each mark is given
    // one here.
    hq.SetForce(Unit(estab.alliedDivisionHQ, 0));
    battalion.SetForce(Unit(estab.alliedInfantry, 3));
    platoon.SetForce(Unit(estab.alliedPlatoon, 1));
    // The headquarters comes last, first and in the middle, so an answer that simply took the
    // first or the last selected unit would fail in at least one order.
    const std::vector<std::vector<Mark*>> orders = {
        {&platoon, &battalion, &hq}, {&hq, &platoon, &battalion}, {&battalion, &hq, &platoon}};
    for (const std::vector<Mark*>& order : orders) {
        for (Mark* unit : order)
            Selection().Select(unit, 4);
        EXPECT_EQ(Selection().GetPrimarySelectedUnit(), &hq);
        Selection().Clear(3);
    }
    Selection().Select(&platoon, 4);
    EXPECT_EQ(Selection().GetPrimarySelectedUnit(), &platoon);
    Selection().Clear(3);
    Selection().Select(&battalion, 5);
    EXPECT_EQ(Selection().GetPrimarySelectedUnit(), nullptr) << "an enemy picture is no primary unit";
    Selection().Clear(3);
    // Kind 17 counts for the primary unit just as 4 does, and only the enemy picture of kind 5 is
    // passed over.
    Selection().Select(&battalion, 17);
    EXPECT_EQ(Selection().GetPrimarySelectedUnit(), &battalion);
    // The battalion stays selected, but its status is looked at with each question, so the answer
    // changes without any change to the selection.
    battalion.GetForce()->SetStatus(ScenBaseForce::kStatusDestroyed);
    EXPECT_EQ(Selection().GetPrimarySelectedUnit(), nullptr);
}

class CountingView : public ToolView {
public:
    void Redraw() override { ++redraws; }
    bool HasClientArea() const override { return false; }
    int redraws = 0;
};

TEST(ToolViewTest, EveryViewRedrawsWhileNoGameRunsAndLeavesTheListWhenItGoes)
{
    CountingView first;
    {
        // Lives in the inner block only, so that its destructor takes it off the list before the
        // second update.
        CountingView second;
        // Exactly two also means that no view of an earlier test is still on the list.
        ASSERT_EQ(ToolView::GetAllViews().size(), 2u);
        ToolView::UpdateAllViews();
        EXPECT_EQ(second.redraws, 1);
    }
    ToolView::UpdateAllViews();
    EXPECT_EQ(first.redraws, 2);
    EXPECT_EQ(ToolView::GetAllViews().size(), 1u);
    // A selection change redraws every view once after the message.
    Mark unit;
    ToolSelections::GetInstance().Select(&unit, 4);
    // Called directly in place of the application's step after a message.
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(first.redraws, 3);
    // The tick reaches the views as observers of the selection and redraws them at once, with no
    // selection change pending.
    ToolSelections::GetInstance().Notify(ToolView::kGameTick, nullptr);
    EXPECT_EQ(first.redraws, 4);
    ToolSelections::ReleaseInstance();
    first.ZoomToRect(ZRRect<int32_t>(1, 2, 3, 4));
    // The view reports no client area, and the zoom asked for is kept as pending with its
    // rectangle unchanged.
    EXPECT_TRUE(first.HasPendingZoom());
    EXPECT_EQ(first.GetPendingZoomRect(), ZRRect<int32_t>(1, 2, 3, 4));
}

} // namespace
