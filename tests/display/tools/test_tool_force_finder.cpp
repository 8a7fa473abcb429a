// The units under the cursor: the searches find a unit exactly as the map
// draws it, by its shown position grown by the zoom level's symbol margin,
// through the same unit handlers, perspectives and display options.
#include <gtest/gtest.h>

#include <vector>

#include "../../scenario/model/VictoryTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "scenario/model/ScenSide.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "app/orders/GameTask.h"
#include "display/tools/MapTools.h"

namespace {

using victorytest::P;

class FinderView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
    void OpenDataWindow(const ToolSelectedObject& object) override { opened.push_back(object); }
    std::vector<ToolSelectedObject> opened;
};

// The tests look for two units at known places, hq at (1500, 1500) and enemy at (2500, 2500). They
// lie far enough apart that even the widest margin used, 288 at zoom 4, cannot reach from one to
// the other.
class ForceFinder : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        // The order matters: the base class makes the sides first, then the display manager left
        // by an earlier test is dropped, and only then does the builder fill a new one from the
        // allied side.
        victorytest::VictoryFixture::SetUp();
        Win32GameAnimForce::Install();
        GameAnimManager::DestroyInstance();
        GameAnimObjectBuilder(allies).BuildForSide();
        view.SetPerspective(1);
    }
    void TearDown() override
    {
        // The selection goes before the manager, because releasing it clears the selected flag on
        // the objects it still holds, and so those objects must still exist.
        ToolSelections::ReleaseInstance();
        GameAnimManager::DestroyInstance();
    }
    static ToolSelections& selection() { return ToolSelections::GetInstance(); }
    std::vector<ToolSelectedObject> At(const ZRPoint<int32_t>& point, int32_t zoom = 3)
    {
        // The stale record makes each size check on the result prove the clearing as well: a
        // search that only appended would give 2 where one unit is hit and 1 where none is.
        std::vector<ToolSelectedObject> found{ToolSelectedObject()}; // cleared first
        selection().FindForcesAt(&view, point, zoom, found);
        return found;
    }
    std::vector<ToolSelectedObject> DestroyedAt(const ZRPoint<int32_t>& point, int32_t zoom = 3)
    {
        std::vector<ToolSelectedObject> found;
        selection().FindDestroyedForcesAt(&view, point, zoom, found);
        return found;
    }
    // Keeps the order of the search, so comparing its result with a list also checks which unit is
    // drawn on top: the last one.
    static std::vector<GameAnimForce*> Units(const std::vector<ToolSelectedObject>& found)
    {
        std::vector<GameAnimForce*> units;
        for (const ToolSelectedObject& record : found)
            units.push_back(ToolSelectedForce::ForceOf(record));
        return units;
    }
    FinderView view;
};

// Each row moves the cursor left or up from the unit, and the margin itself still counts as a hit.
// At zoom 3 a normal symbol reaches 18 << 3 = 144 across, so x = 1356 finds the unit and 1355 does
// not. Small symbols reach 12 << 3 = 96, and at zoom 4 the normal width doubles to 288.
TEST_F(ForceFinder, TheSymbolMarginGrowsWithTheZoomAndShrinksForSmallSymbols)
{
    GameAnimForce* own = hq->GetAnimForce();
    ASSERT_NE(own, nullptr);
    // The offsets in the table are measured from this point, so the rows mean nothing if the
    // symbol stands elsewhere.
    ASSERT_EQ(own->GetDisplayPosition(), P(1500, 1500));
    struct Case {
        int32_t dx, dy, zoom;
        bool small, found;
    };
    // Normal symbols: 18 << z across, 16 << z down; small ones 12 << z both ways.
    for (const Case& c : std::vector<Case>{{-140, 0, 3, false, true},
                                           {-144, 0, 3, false, true},
                                           {-145, 0, 3, false, false},
                                           {-140, 0, 3, true, false},
                                           {-96, 0, 3, true, true},
                                           {0, -128, 3, false, true},
                                           {0, -129, 3, false, false},
                                           {0, -96, 3, true, true},
                                           {0, -97, 3, true, false},
                                           {-288, 0, 4, false, true},
                                           {-289, 0, 4, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " zoom " << c.zoom << (c.small ? " small" : ""));
        // Set for every row, since the view keeps the choice of the row before.
        view.SetIconSizeChoice(c.small ? 1 : 0);
        const std::vector<ToolSelectedObject> found = At(P(1500 + c.dx, 1500 + c.dy), c.zoom);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u);
        // The size check above does not stop the test when it fails, so the record is read only if
        // there is one.
        if (c.found && !found.empty()) {
            EXPECT_EQ(ToolSelectedForce::ForceOf(found[0]), own);
            EXPECT_EQ(found[0].GetKind(), 4);
        }
    }
}

TEST_F(ForceFinder, ABandFindsItsUnitsInDrawingOrderAndTheViewsOptionsHideThem)
{
    GameAnimForce* own = hq->GetAnimForce();
    GameAnimForce* opposing = enemy->GetAnimForce();
    // The same vector goes through all three searches with its old contents, so each must clear
    // it, also when it finds nothing.
    std::vector<ToolSelectedObject> found;
    // The opposing side's handler lies below: its unit comes first.
    EXPECT_TRUE(selection().FindForcesIn(&view, ZRRect<int32_t>(1500, 1500, 2500, 2500), 3, found));
    // The unit drawn last is on top, so a caller that wants the symbol the user sees takes the
    // back of the list.
    EXPECT_EQ(Units(found), (std::vector<GameAnimForce*>{opposing, own}));
    // The band is grown by the margin too (1500 to 2444 across, 1500 to 2428 down); nothing found answers false.
    EXPECT_TRUE(selection().FindForcesIn(&view, ZRRect<int32_t>(1644, 1628, 2300, 2300), 3, found));
    EXPECT_EQ(Units(found), (std::vector<GameAnimForce*>{own}));
    // Grown by 144 across, this band runs from 1556 to 2444, which leaves out hq at 1500 and the
    // enemy at 2500.
    EXPECT_FALSE(selection().FindForcesIn(&view, ZRRect<int32_t>(1700, 1700, 2300, 2300), 3, found));
    EXPECT_TRUE(found.empty());

    view.SetUnits(false);
    EXPECT_TRUE(At(P(1500, 1500)).empty()) << "units hidden";
    view.SetUnits(true);
    // Hide acts on one symbol where SetUnits acts on the whole view. Units are switched on again
    // before it, so only the hidden symbol can explain the empty result, and Show then brings the
    // unit back.
    own->Hide();
    EXPECT_TRUE(At(P(1500, 1500)).empty()) << "a symbol not shown";
    own->Show();
    EXPECT_EQ(At(P(1500, 1500)).size(), 1u);
}

// Real units and contacts stand at four separate points, so each query can match one object at
// most and an empty answer can come only from the perspective.
TEST_F(ForceFinder, EachPerspectiveFindsTheUnitsItShows)
{
    GameAnimForce* own = hq->GetAnimForce();
    GameAnimForce* opposing = enemy->GetAnimForce();
    // What each side has seen of the other, shown in that side's view only.
    SetClock(600);
    // The first argument is the unit that was seen, so the enemy unit gives the contact of the
    // player's side and hq that of the opposing side.
    ScenIntelEnemyForce* seenByOwn = scentest::PlaceContact(*enemy, 0, P(3500, 3500), 80, VictoryFixture::At(600));
    ScenIntelEnemyForce* seenByOpposing = scentest::PlaceContact(*hq, 0, P(4500, 4500), 80, VictoryFixture::At(600));
    for (ScenIntelEnemyForce* contact : {seenByOwn, seenByOpposing})
        contact->SetHoldTime(ZRDuration(60));
    // The contacts were placed after SetUp had built the display, so each side's handler has to
    // take in its units again before there is a symbol to find.
    for (ScenSide* side : {allies, axis}) {
        GameAnimEnemyForceHandler* contacts = side->GetEnemyForceAnimHandler();
        ASSERT_NE(contacts, nullptr);
        contacts->AddAllUnits();
    }
    for (ScenIntelEnemyForce* contact : {seenByOwn, seenByOpposing}) {
        ASSERT_NE(contact->GetAnimForce(), nullptr);
        // This needs the contact's display object, which is why it comes after the handlers are
        // filled and the pointer is checked.
        contact->GetAnimForce()->ResetFromUnit();
    }
    // For example, perspective 0 hits at (1500, 1500) and (3500, 3500), hq and the contact its
    // side holds, and finds nothing at (2500, 2500) or (4500, 4500).
    struct Case {
        int32_t perspective;
        bool own, opposing, ownContact, opposingContact;
    };
    // The player's side's handlers have perspective 0, the opposing side's 2;
    // perspective 1 shows the real units only.
    for (const Case& c : std::vector<Case>{{0, true, false, true, false},
                                           {1, true, true, false, false},
                                           {2, false, true, false, true}}) {
        SCOPED_TRACE(c.perspective);
        view.SetPerspective(c.perspective);
        EXPECT_EQ(Units(At(P(1500, 1500))), c.own ? std::vector<GameAnimForce*>{own} : std::vector<GameAnimForce*>{});
        EXPECT_EQ(Units(At(P(2500, 2500))),
                  c.opposing ? std::vector<GameAnimForce*>{opposing} : std::vector<GameAnimForce*>{});
        EXPECT_EQ(At(P(3500, 3500)).size(), c.ownContact ? 1u : 0u);
        EXPECT_EQ(At(P(4500, 4500)).size(), c.opposingContact ? 1u : 0u);
    }
}

TEST_F(ForceFinder, ADestroyedUnitIsFoundByItsMarkOnlyWhileEliminatedUnitsAreShown)
{
    GameAnimForce* own = hq->GetAnimForce();
    // The status is set on the data of the display object, and both searches answer by it: the
    // unit leaves the live search and enters the one for marks.
    own->GetData().SetStatus(ScenBaseForce::kStatusDestroyed);
    view.SetEliminatedUnits(true);
    EXPECT_TRUE(At(P(1500, 1500)).empty()) << "not among the live units";
    // The mark's box is moved down by 10 << 3 and grown by 6 << 3, 7 << 3.
    struct Case {
        int32_t dx, dy;
        bool found;
    };
    // The box belongs to the cursor, so the mark is hit above the unit. With the cursor at y =
    // 1420 the box is centred on 1420 + 80 = 1500, the unit's own place. At 1476 its upper edge is
    // 1476 + 80 - 56 = 1500 and still touches, while at 1477 it has passed the unit.
    for (const Case& c : std::vector<Case>{{0, -80, true}, {48, -80, true}, {49, -80, false},
                                           {0, -80 - 56, true}, {0, -80 + 56, true}, {0, -80 + 57, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const std::vector<ToolSelectedObject> found = DestroyedAt(P(1500 - c.dx, 1500 + c.dy));
        ASSERT_EQ(found.size(), c.found ? 1u : 0u);
        if (c.found)
            EXPECT_EQ(found[0].GetKind(), 7);
    }
    // The cursor stays on the middle of the mark at y = 1420 for both checks, so each miss is due
    // to the one condition that was changed: first the view's option, then the status.
    view.SetEliminatedUnits(false);
    EXPECT_TRUE(DestroyedAt(P(1500, 1420)).empty()) << "eliminated units hidden";
    view.SetEliminatedUnits(true);
    own->GetData().SetStatus(ScenBaseForce::kStatusOnMap);
    EXPECT_TRUE(DestroyedAt(P(1500, 1420)).empty()) << "a live unit has no mark";
}

TEST_F(ForceFinder, AnEnemyPictureIsFoundAsTheEnemyLevelAllowsItsAge)
{
    GameAnimForce* picture = enemy->GetAnimForce();
    // Clearing the real flag turns this symbol into a picture of an enemy, which the search then
    // reports as kind 5 instead of 4.
    picture->GetData().SetReal(false);
    struct Case {
        int32_t age, level;
        bool found;
    };
    // Age 0 seen within 5 minutes, 1 within the hour (6 minutes ago), 2 older.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {0, 1, true}, {1, 1, false}, {1, 2, true},
                                           {2, 2, false}, {2, 3, true}}) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " level " << c.level);
        picture->GetData().SetSightingAge(c.age);
        // The level is stepped, not set, so the loop goes on until the wanted one comes round. A
        // row with a level outside the view's cycle would never end. In the rows a picture is
        // found when its level is greater than its age: age 1 is missed at level 1 and found at
        // level 2.
        while (view.GetEnemyDisplay() != c.level)
            view.NextEnemyDisplay();
        const std::vector<ToolSelectedObject> found = At(P(2500, 2500));
        ASSERT_EQ(found.size(), c.found ? 1u : 0u);
        if (c.found)
            EXPECT_EQ(found[0].GetKind(), 5);
    }
}

TEST_F(ForceFinder, TheSelectedSearchTakesAWayPointBeforeAUnitUnderQuestionOne)
{
    GameAnimForce* own = hq->GetAnimForce();
    GameTask task;
    task.AppendWaypoint(P(1520, 1500));
    // The cast gives the null pointer a type, so that the compiler can choose the constructor for
    // a game task.
    CPtr<GameAnimTask> marker(new GameAnimTask(static_cast<GameTask*>(nullptr), 0));
    CPtr<GameAnimWayPoint> wayPoint(new GameAnimWayPoint(marker.Get(), task, 0));
    // The way-point lies 20 from the unit, so a cursor on the unit is within reach of both and the
    // order of the search decides.
    ASSERT_EQ(wayPoint->GetData().GetLocation(), P(1520, 1500));

    std::vector<ToolSelectedObject> found;
    EXPECT_FALSE(selection().FindSelectedAt(&view, 1, P(1500, 1500), 3, found)) << "nothing selected";
    // A unit of kind 4 and a way-point of kind 14 can be held together, which the questions below
    // depend on.
    selection().Select(ToolSelectedForce(own, 4));
    selection().Select(ToolSelectedWayPoint(wayPoint.Get(), 14));
    ASSERT_TRUE(selection().FindSelectedAt(&view, 1, P(1500, 1500), 3, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetObject(), wayPoint.Get());
    EXPECT_EQ(ToolSelectedWayPoint::WayPointOf(found[0]), wayPoint.Get());
    // The units' questions pass over the way-point, the task objects' over the unit.
    ASSERT_TRUE(selection().FindSelectedAt(&view, 4, P(1500, 1500), 3, found));
    EXPECT_EQ(Units(found), std::vector<GameAnimForce*>{own});
    ASSERT_TRUE(selection().FindSelectedAt(&view, 14, P(1500, 1500), 3, found));
    EXPECT_EQ(found[0].GetObject(), wayPoint.Get());
    // Away from the way-point, question 1 falls back on the selected unit.
    ASSERT_TRUE(selection().FindSelectedAt(&view, 1, P(1500 - 140, 1500), 3, found));
    // The cursor at x = 1360 is 160 from the way-point but 140 from the unit, just inside the
    // unit's margin of 144.
    EXPECT_EQ(Units(found), std::vector<GameAnimForce*>{own});
    EXPECT_FALSE(selection().FindSelectedAt(&view, 2, P(1500, 1500), 3, found)) << "a question of neither";
    // Done here because the way-point and its marker are locals, already gone when TearDown
    // releases the selection.
    selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

} // namespace

namespace {

// The selection tool's click takes the unit under it; its double
// click asks for the unit's pane as well, which the next change clears, and
// for its data window.
TEST_F(ForceFinder, TheSelectionToolsClickPicksTheUnitOnTopAndItsDoubleClickAsksForThePane)
{
    GameAnimForce* own = hq->GetAnimForce();
    ToolArrow arrow;
    // Turns a map point into view coordinates by the view's scale step. The shift drops the low
    // bits: with a step of 3, 1500 becomes 187, which stands for 1496 to 1503 on the map, a loss
    // far below the symbol's margin.
    auto eventAt = [&](const ZRPoint<int32_t>& point) {
        ToolEvent event;
        event.view = &view;
        event.x = static_cast<int16_t>(point.GetX() >> view.GetScaleStep());
        event.y = static_cast<int16_t>(point.GetY() >> view.GetScaleStep());
        return event;
    };
    // Gives the unit and its kind only if exactly one is selected. None or several both give null
    // and 0, so one comparison catches a missed click as well as an extra unit.
    auto picked = [&] {
        const auto& units = selection().GetSelectedForces();
        return units.size() == 1 ? std::make_pair(ToolSelectedForce::ForceOf(units[0]), units[0].GetKind())
                                 : std::make_pair(static_cast<GameAnimForce*>(nullptr), 0);
    };
    arrow.OnLeftSingleClick(eventAt(own->GetDisplayPosition()));
    EXPECT_EQ(picked(), std::make_pair(own, 4));
    EXPECT_FALSE(selection().IsPaneRequested());
    // Emptied so that the double click has to select the unit itself and cannot pass on what the
    // single click left.
    selection().Clear(ToolSelections::kClearUnits);
    view.opened.clear();
    arrow.OnLeftDoubleClick(eventAt(own->GetDisplayPosition()));
    EXPECT_EQ(picked(), std::make_pair(own, 4));
    EXPECT_TRUE(selection().IsPaneRequested());
    // and the view opens the unit's data window
    ASSERT_EQ(view.opened.size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(view.opened[0]), own);
    EXPECT_EQ(view.opened[0].GetKind(), 4);
    // A click on empty map clears the selection, and the pane request with it.
    arrow.OnLeftSingleClick(eventAt(P(9000, 9000)));
    EXPECT_EQ(picked(), std::make_pair(static_cast<GameAnimForce*>(nullptr), 0));
    EXPECT_FALSE(selection().IsPaneRequested());
}

} // namespace
