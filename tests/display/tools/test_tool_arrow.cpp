// The selection tool on the game map: a click picks the unit under it and
// steps down a stack, Control adds and removes, a band picks the units it
// encloses (own units before enemy pictures), a drag from a selected
// way-point re-routes its order and a drop where it began changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../scenario/model/VictoryTestSupport.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/GameAnimTask.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using victorytest::P;

// Stands in for a window and keeps the rubber bands it is told to draw. BeginRubberBand is called
// for the first band and again for each move, so the last entry is the band as it now stands.
class ArrowView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
    void BeginRubberBand(const platform::Rect& rect) override { bands.push_back(rect); }
    void EndRubberBand(const platform::Rect&) override { ++ended; }
    std::vector<platform::Rect> bands;
    int ended = 0;
};

// Records the selection's drawing: the corners, the selected way-points'
// icons and frames, each with the draw offset it had.
class ArrowDrawContext : public GameAnimRefreshContext {
public:
    explicit ArrowDrawContext(const ZRMapViewOptions& options) : GameAnimRefreshContext(options) {}
    void SetDrawOffset(int32_t dx, int32_t dy) override { offset = {dx, dy}; }
    // Drawing code can read the offset, shift it and put it back, so the double has to store it
    // faithfully for the check that shifts are undone.
    void GetDrawOffset(int32_t& dx, int32_t& dy) override
    {
        dx = offset.GetX();
        dy = offset.GetY();
    }
    void DrawSelectionCorners(const ZRRect<int32_t>& rect) override { corners.push_back(rect); }
    void DrawRouteWhite(const RouteLeg&) override {}
    void DrawRouteYellow(const RouteLeg&) override {}
    void DrawRouteGreyOnBlue(const RouteLeg&) override {}
    void DrawRouteOliveOnBlue(const RouteLeg&) override {}
    void DrawRouteGrey(const RouteLeg&) override {}
    void DrawRouteOlive(const RouteLeg&) override {}
    void DrawWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawFrontageCircle(const GameAnimWayPointData&, const GameAnimTaskData&) override {}
    void DrawObjectiveCircle(const GameAnimWayPointData&) override {}
    void DrawSelectedWayPointIcon(const GameAnimWayPointData& point) override
    {
        // The offset is stored with the location because it is changed between calls; read after
        // drawing, it would no longer tell where the icon went.
        icons.push_back({point.GetLocation(), offset});
    }
    void DrawWayPointFrame(const GameAnimWayPointData& point) override { frames.push_back({point.GetLocation(), offset}); }
    void DrawIconFrame(const ZRPoint<int32_t>&) override {}
    void DrawLine(const ZRPoint<int32_t>&, const ZRPoint<int32_t>&, const ZRColor&, int16_t) override {}
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>&, const ZRColor&, int16_t) override {}
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    ZRPoint<int32_t> offset;
    std::vector<ZRRect<int32_t>> corners;
    // In each pair the first point is the map location and the second the draw offset in pixels.
    std::vector<std::pair<ZRPoint<int32_t>, ZRPoint<int32_t>>> icons;
    std::vector<std::pair<ZRPoint<int32_t>, ZRPoint<int32_t>>> frames;
};

// Keeps the notice codes in the order they came, so a test can check both how many there were and
// which was last.
class ArrowNoticeLog : public ZRObserver {
public:
    void Update(int code, void*) override { codes.push_back(code); }
    std::vector<int> codes;
};

class Arrow : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        // The base fixture makes the sides and the establishment used below, so it has to run
        // first.
        victorytest::VictoryFixture::SetUp();
        // Two more battalions on the head-quarters' point make a stack of three.
        below = scentest::AddTopUnit(*allies, estab.alliedInfantry, P(1500, 1500));
        bottom = scentest::AddTopUnit(*allies, estab.alliedInfantry, P(1500, 1500));
        Win32GameAnimForce::Install();
        // The manager is a single shared instance, and dropping it here keeps units of an earlier
        // test out of the build that follows.
        GameAnimManager::DestroyInstance();
        GameAnimObjectBuilder(allies).BuildForSide();
        view.SetPerspective(1);
        // Scale step 2 means 4 map units a pixel, and At divides by the same 4; the two have to
        // change together.
        view.SetScaleStep(2);
        selection().Attach(&notices);
    }
    void TearDown() override
    {
        // The log is a member of the fixture, so it leaves the selection before either is gone.
        // The selection is released before the manager, as its records refer to animated units.
        selection().Detach(&notices);
        ToolSelections::ReleaseInstance();
        GameAnimManager::DestroyInstance();
    }
    static ToolSelections& selection() { return ToolSelections::GetInstance(); }
    // A gesture at a map point (map pixels are quarters at zoom 2).
    ToolEvent At(int32_t x, int32_t y, bool shift = false, bool control = false)
    {
        ToolEvent event;
        event.x = static_cast<int16_t>(x / 4);
        event.y = static_cast<int16_t>(y / 4);
        event.shift = shift;
        event.control = control;
        event.view = &view;
        return event;
    }
    // Lists the units in the order of the selection's records, so a test can check which was added
    // last.
    std::vector<GameAnimForce*> Selected() const
    {
        std::vector<GameAnimForce*> units;
        for (const ToolSelectedObject& record : selection().GetSelectedForces())
            units.push_back(ToolSelectedForce::ForceOf(record));
        return units;
    }
    // The stack in drawing order: the top-most last.
    std::vector<GameAnimForce*> Stack()
    {
        std::vector<ToolSelectedObject> found;
        selection().FindForcesAt(&view, P(1500, 1500), 2, found);
        std::vector<GameAnimForce*> units;
        for (const ToolSelectedObject& record : found)
            units.push_back(ToolSelectedForce::ForceOf(record));
        return units;
    }

    ScenRealForce* below = nullptr;
    ScenRealForce* bottom = nullptr;
    ArrowView view;
    ArrowNoticeLog notices;
    ToolArrow tool;
};

TEST_F(Arrow, ClicksOnAStackStepDownFromTheTopAndControlAddsAndRemoves)
{
    const std::vector<GameAnimForce*> stack = Stack();
    ASSERT_EQ(stack.size(), 3u);
    // The clicks go from the top-most unit down to the lowest, and the fourth wraps round to the
    // top. Each one replaces the selection, so a single unit is expected every time.
    const std::vector<GameAnimForce*> expected{stack[2], stack[1], stack[0], stack[2]};
    tool.OnLeftClick(At(1500, 1500));
    EXPECT_TRUE(Selected().empty()) << "a click alone waits for the single click";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        tool.OnLeftSingleClick(At(1500, 1500));
        EXPECT_EQ(Selected(), std::vector<GameAnimForce*>{expected[i]});
    }

    // Control-click on the enemy adds it; on the selected top unit removes it alone.
    GameAnimForce* opposing = enemy->GetAnimForce();
    tool.OnLeftSingleClick(At(2500, 2500, false, true));
    EXPECT_EQ(Selected(), (std::vector<GameAnimForce*>{stack[2], opposing}));
    // The stack's top unit is still selected from the last click of the loop. With Control the
    // click takes it out and does not step down to the unit beneath.
    tool.OnLeftSingleClick(At(1500, 1500, false, true));
    EXPECT_EQ(Selected(), std::vector<GameAnimForce*>{opposing});
    tool.OnLeftSingleClick(At(5000, 5000, false, true));
    EXPECT_EQ(Selected(), std::vector<GameAnimForce*>{opposing}) << "Control on empty ground changes nothing";
    tool.OnLeftSingleClick(At(5000, 5000));
    EXPECT_TRUE(Selected().empty()) << "a plain click on empty ground clears";

    // A double click picks the top-most (no cycling) and asks for the unit's pane;
    // with Control it adds the unit as picked again on the map.
    tool.OnLeftDoubleClick(At(1500, 1500));
    EXPECT_EQ(Selected(), std::vector<GameAnimForce*>{stack[2]});
    EXPECT_TRUE(selection().IsPaneRequested());
    tool.OnLeftDoubleClick(At(2500, 2500, false, true));
    ASSERT_FALSE(selection().GetSelectedForces().empty());
    EXPECT_EQ(ToolSelectedForce::ForceOf(selection().GetSelectedForces().back()), opposing);
    // The kind of the record tells how the unit was picked: 17 here, against the 4 and 5 that a
    // band gives.
    EXPECT_EQ(selection().GetSelectedForces().back().GetKind(), 17);
    tool.OnLeftDoubleClick(At(2500, 2500, false, true));
    EXPECT_FALSE(opposing->IsSelected()) << "and again takes it out";
}

TEST_F(Arrow, ABandTakesOwnUnitsBeforeEnemyPicturesAndEnemyUnitsAlone)
{
    GameAnimForce* opposing = enemy->GetAnimForce();
    // The enemy unit is turned into a picture with a fresh sighting, so that the band meets own
    // units and a picture together.
    opposing->GetData().SetReal(false);
    opposing->GetData().SetSightingAge(0);
    // Steps through the enemy displays until mode 1 is reached, so the test does not depend on the
    // mode a new view starts in.
    while (view.GetEnemyDisplay() != 1)
        view.NextEnemyDisplay();
    struct Case {
        const char* name;
        int32_t x0, y0, x1, y1;
        size_t units;
        // The record kind expected for each unit taken: 4 for own units, 5 for the enemy's.
        int32_t kind;
    };
    // The drags start on ground and on a unit: in a game both draw a band.
    for (const Case& c : std::vector<Case>{{"own and enemy", 1000, 1000, 3000, 3000, 3, 4},
                                           {"from a unit, backwards", 2500, 2500, 1000, 1000, 3, 4},
                                           {"enemy alone", 2200, 2200, 2800, 2800, 1, 5}}) {
        SCOPED_TRACE(c.name);
        selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        view.bands.clear();
        tool.OnLeftDragBegin(At(c.x0, c.y0));
        // One move to the middle and one to the end give two bands; the press by itself draws
        // none.
        tool.OnLeftDrag(At((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2));
        tool.OnLeftDrag(At(c.x1, c.y1));
        ASSERT_EQ(view.bands.size(), 2u) << "begun, then moved";
        // The band is put in order whichever way it was dragged. From 2500 back to 1000 its left
        // is 1000 and its bottom 2500.
        EXPECT_EQ(view.bands.back().left, std::min(c.x0, c.x1));
        EXPECT_EQ(view.bands.back().bottom, std::max(c.y0, c.y1));
        EXPECT_TRUE(tool.IsRubberBandShown());
        tool.OnLeftDragEnd(At(c.x1, c.y1));
        EXPECT_FALSE(tool.IsRubberBandShown());
        // Four times -1 is the value of a band that is not there.
        EXPECT_EQ(tool.GetRubberBand(), ZRRect<int32_t>(-1, -1, -1, -1));
        ASSERT_EQ(selection().GetSelectedForces().size(), c.units);
        for (const ToolSelectedObject& record : selection().GetSelectedForces())
            EXPECT_EQ(record.GetKind(), c.kind);
    }
    // Control takes the band's units out of the selection.
    tool.OnLeftDragBegin(At(2200, 2200, false, true));
    tool.OnLeftDrag(At(2800, 2800, false, true));
    tool.OnLeftDragEnd(At(2800, 2800, false, true));
    EXPECT_TRUE(selection().GetSelectedForces().empty());
}

// The scenario editor over the fixture's scenario, its intel display mode
// as the test sets it.
class ArrowEditor : public scentest::WithoutWindows<PlotwrightDocument> {
public:
    explicit ArrowEditor(CPodDatabase* estab) : WithoutWindows<PlotwrightDocument>(estab) {}
    bool ChooseEstabFile(std::string&) override { return false; }
    bool ChooseMapFile(std::string&) override { return false; }
};

TEST_F(Arrow, InTheEditorAPressOnASelectedUnitDragsItUnlessTheIntelDisplayIsOn)
{
    GameAnimForce* top = Stack().back();
    // The unit must already be selected, as it is the press on a selected unit that starts a drag
    // in the editor.
    selection().Select(ToolSelectedForce(top, 4));
    {
        // The editor lives only inside this block, so it is gone before TearDown releases the
        // selection and the manager.
        ArrowEditor editor(&estabDb);
        for (const bool intel : {false, true}) {
            SCOPED_TRACE(intel);
            editor.SetDisplayMode(intel);
            // No drag is ended between the two passes, so the flag has to be cleared by hand or
            // the first pass would decide the second.
            selection().SetDraggingUnits(false);
            tool.OnLeftDragBegin(At(1500, 1500));
            EXPECT_EQ(selection().IsDraggingUnits(), !intel);
            EXPECT_TRUE(view.bands.empty()) << "no band either: the press is on a selected unit";
        }
        selection().SetDraggingUnits(false);
        selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    }
}

TEST_F(Arrow, ADragFromASelectedWayPointMovesItAndADropWhereItBeganMovesNothing)
{
    // The task is declared before the marker and the way-point that refer to it, and so is
    // destroyed after them.
    GameTask task;
    task.AppendWaypoint(P(4000, 4000));
    task.AppendWaypoint(P(6000, 4000));
    CPtr<GameAnimTask> marker(new GameAnimTask(&task, 0));
    // Index 1 is the second way-point, at (6000, 4000), which is where the drags below begin.
    CPtr<GameAnimWayPoint> point(new GameAnimWayPoint(marker.Get(), task, 1));
    selection().Select(ToolSelectedWayPoint(point.Get(), 14));

    // Released where it began: no notice, nothing moved, the flag cleared.
    tool.OnLeftDragBegin(At(6000, 4000));
    EXPECT_TRUE(selection().IsDraggingTaskObjects());
    // With the offset already at zero, a drag to the starting point brings no new offset, and so
    // no notice is due.
    selection().SetDragOffset(ZRSize<int32_t>(0, 0));
    // Drops the codes sent by the selection and the press, leaving only what the drag and the
    // release send.
    notices.codes.clear();
    tool.OnLeftDrag(At(6000, 4000));
    tool.OnLeftDragEnd(At(6000, 4000));
    EXPECT_TRUE(notices.codes.empty());
    EXPECT_FALSE(selection().IsDraggingTaskObjects());
    EXPECT_EQ(task.GetWaypoint(1), P(6000, 4000));
    EXPECT_TRUE(view.bands.empty()) << "a way-point drag draws no band";

    // The way-point is still selected after the drop that moved nothing, so it can be dragged
    // again at once.
    tool.OnLeftDragBegin(At(6000, 4000));
    tool.OnLeftDrag(At(6400, 4800));
    tool.OnLeftDrag(At(6400, 4800));
    EXPECT_EQ(notices.codes, std::vector<int>{ToolArrow::kDragNotice}) << "once per new offset";
    // The offset is in map units: 6400 less 6000 is 400, and 4800 less 4000 is 800.
    EXPECT_EQ(selection().GetDragOffset(), ZRSize<int32_t>(400, 800));
    tool.OnLeftDragEnd(At(6400, 4800));
    EXPECT_EQ(notices.codes.back(), ToolArrow::kDropNotice);
    EXPECT_EQ(task.GetWaypoint(1), P(6400, 4800));
    EXPECT_EQ(task.GetWaypoint(0), P(4000, 4000)) << "only the selected way-point moves";
    // The selection outlives this test's body, while the way-point and the task end with it, so
    // the record has to be taken out here.
    selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

TEST_F(Arrow, TheSelectionDrawsTheSelectedUnitWithCornersAndTheDraggedWayPointsFrame)
{
    ArrowDrawContext context(view);
    GameAnimSelections drawing;
    drawing.Refresh(context);
    EXPECT_TRUE(context.corners.empty()) << "nothing selected, nothing drawn";

    tool.OnLeftSingleClick(At(2500, 2500));
    ASSERT_EQ(Selected(), std::vector<GameAnimForce*>{enemy->GetAnimForce()});
    drawing.Refresh(context);
    // Half a symbol and two pixels, at zoom 2: 11 and 10 pixels of 4 units.
    EXPECT_EQ(context.corners, std::vector<ZRRect<int32_t>>{ZRRect<int32_t>(2456, 2460, 2544, 2540)});
    view.SetUnits(false);
    // A new context starts with empty lists, so the corners recorded above cannot be mistaken for
    // new ones.
    ArrowDrawContext hidden(view);
    drawing.Refresh(hidden);
    EXPECT_TRUE(hidden.corners.empty()) << "units hidden";
    view.SetUnits(true);

    GameTask task;
    task.AppendWaypoint(P(4000, 4000));
    CPtr<GameAnimTask> marker(new GameAnimTask(&task, 0));
    CPtr<GameAnimWayPoint> point(new GameAnimWayPoint(marker.Get(), task, 0));
    selection().Select(ToolSelectedWayPoint(point.Get(), 14));
    tool.OnLeftDragBegin(At(4000, 4000));
    tool.OnLeftDrag(At(4400, 4800));
    // The drawing is made in the middle of the drag, before the release, as the frame shows a move
    // that is still pending.
    ArrowDrawContext dragging(view);
    drawing.Refresh(dragging);
    // The icon stays where it is; the frame shows where it lands (100, 200 pixels on).
    using Drawn = std::pair<ZRPoint<int32_t>, ZRPoint<int32_t>>;
    EXPECT_EQ(dragging.icons, std::vector<Drawn>{Drawn(P(4000, 4000), P(-7, -8))});
    // The drag of (400, 800) map units is (100, 200) pixels at 4 units each. Added to the icon's
    // own offset of (-7, -8) it gives (93, 192).
    EXPECT_EQ(dragging.frames, std::vector<Drawn>{Drawn(P(4000, 4000), P(93, 192))});
    EXPECT_EQ(dragging.offset, P(0, 0)) << "every shift is undone";
    tool.OnLeftDragEnd(At(4400, 4800));
    // The task is changed only by the release; until then the move was held in the selection's
    // offset.
    EXPECT_EQ(task.GetWaypoint(0), P(4400, 4800));
    // As the way-point and the task are local to this test, the selection must let go of them
    // before they are destroyed.
    selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

} // namespace
