// The cases where an edit action's bookkeeping could go wrong: selected points
// after adding and deleting, the ends of lines, the map's edges, joins and
// splits and their undoing under another layer, and lists cleared in any order.
#include <gtest/gtest.h>

#include <vector>

#include "editors/map/CWAction.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWDrawState.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "support/MapEditorSession.h"

namespace {

using testsupport::MapEditorSession;
using P = ZRPoint<int32_t>;

class MapActionCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use the
        // three layers without checking them.
        ASSERT_TRUE(session.Open(session.Demo()));
        // UseLayer also makes the layer current, and Shape draws into the current one. The other
        // two layers are only looked up.
        lines = session.UseLayer(kLineCode);
        other = session.document->GetMap()->GetLayer(kOtherLineCode);
        areas = session.document->GetMap()->GetLayer(kAreaCode);
        ASSERT_NE(lines, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(areas, nullptr);
    }

    // A new shape of the current layer with the points (x; y = 10 x), bit set where curve is.
    MapVector* Shape(std::vector<int> xs, std::vector<bool> curve = {})
    {
        // The kind follows the current layer, so the same call gives lines or areas. The cast
        // holds only while that layer's shapes are vectors. The shape is added without an action:
        // a test that makes one has nothing to undo yet.
        auto* shape = static_cast<MapVector*>(session.tool->NewShape(session.tool->GetKind()));
        // Shape({1, 2, 3}) gives (1, 10), (2, 20), (3, 30). Points beyond the end of curve become
        // corner points.
        for (size_t i = 0; i < xs.size(); ++i)
            shape->AppendPoint(P(xs[i], xs[i] * 10), i < curve.size() && curve[i]);
        return shape;
    }
    // The x values are enough to tell the order of the points, as the tests give a shape distinct
    // ones.
    static std::vector<int> Xs(const MapVector& shape)
    {
        std::vector<int> xs;
        for (int i = 0; i < shape.GetPointCount(); ++i)
            xs.push_back(shape.GetPoint(i).GetX());
        return xs;
    }
    // Compares by identity and looks only at the layer's direct children, so an equal copy of the
    // shape does not count.
    static bool Holds(MapContainer* layer, MapObj* shape)
    {
        for (auto& child : layer->GetChildren())
            if (child == shape)
                return true;
        return false;
    }
    // The document keeps the action in its history. Tests hold on to the plain pointer to ask the
    // action for its results, which works only until that history is cleared.
    void Add(CWAction* action) { session.document->AddAction(action); }

    static constexpr int kLineCode = 43;
    static constexpr int kOtherLineCode = 44;
    static constexpr int kAreaCode = 4;
    MapEditorSession session;
    MapContainer* lines = nullptr;
    MapContainer* other = nullptr;
    MapContainer* areas = nullptr;
    // Handed to the actions as a variable. Tests set it back to 1 before an action that is to be
    // an undo step of its own.
    uint8_t group = 1;
};

TEST_F(MapActionCases, TheKindTableCoversItsCodesAndNothingBeyond)
{
    // Covers both ends of the ranges, the gaps at 41, 57 and 59, and codes on either side of the
    // table. Codes such as -1, 61 and 1000000 must give 0 and not index past the table.
    const std::vector<std::pair<int, int>> cases = {{3, 2},   {26, 2},  {40, 2}, {42, 1}, {60, 1}, {58, 4}, {0, 0},
                                                    {41, 0},  {57, 0},  {59, 0}, {-1, 0}, {61, 0}, {1000000, 0}};
    for (auto [code, kind] : cases)
        EXPECT_EQ(CWDrawState::GetLayerKind(code), kind) << code;
}

TEST_F(MapActionCases, AddingAndDeletingPointsMovesTheSelectedPoint)
{
    MapVector* line = Shape({1, 2, 3});
    Add(new CWAddPoint(group, *session.tool, line, 0, P(9, 9), true));
    // The new point is inserted at index 0 and selected. Undoing it must clear the selected shape
    // along with the index, as the point it named is gone.
    EXPECT_EQ(session.tool->GetSelectedIndex(), 0);
    session.document->Undo();
    EXPECT_EQ(session.tool->GetSelectedIndex(), -1);
    EXPECT_EQ(session.tool->GetSelectedShape(), nullptr);

    group = 1;
    // Removes the last of three points: index 2 no longer exists, so the selection steps back to
    // 1.
    Add(new CWDeletePoint(group, *session.tool, line, 2));
    EXPECT_EQ(session.tool->GetSelectedIndex(), 1) << "a line selects its new last point";
    session.tool->SetCurrentLayer(areas);
    MapVector* area = Shape({1, 2, 3, 4});
    group = 1;
    // An area is closed, so the point after its last one is point 0, and the selection goes round
    // to there.
    Add(new CWDeletePoint(group, *session.tool, area, 3));
    EXPECT_EQ(session.tool->GetSelectedIndex(), 0) << "an area selects point 0";
    session.document->Undo();
    EXPECT_EQ(Xs(*area), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MapActionCases, TheEndsOfALineStayCornerPointsButAnAreasBitsStay)
{
    MapVector* line = Shape({1, 2, 3, 4}, {false, true, true, false});
    // The point at x = 2 moves up to index 0 while carrying a curve bit. A line cannot begin with
    // a control point, so the bit has to be cleared.
    Add(new CWDeletePoint(group, *session.tool, line, 0));
    EXPECT_FALSE(line->IsCurvePoint(0));
    group = 1;
    // Now the points are 2, 3, 4. Removing index 2 makes x = 3 the last point, at index 1, and its
    // bit has to go as well.
    Add(new CWDeletePoint(group, *session.tool, line, 2));
    EXPECT_FALSE(line->IsCurvePoint(1));
    // undone, the deleted points come back with their own bits
    session.document->Undo();
    session.document->Undo();
    EXPECT_EQ(Xs(*line), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(line->IsCurvePoint(0));
    EXPECT_FALSE(line->IsCurvePoint(3));

    session.tool->SetCurrentLayer(areas);
    MapVector* area = Shape({1, 2, 3, 4}, {false, true, false, true});
    group = 1;
    // The point at x = 2 becomes index 0 and keeps its bit, since a closed outline has no ends
    // that must be corners.
    Add(new CWDeletePoint(group, *session.tool, area, 0));
    EXPECT_TRUE(area->IsCurvePoint(0));
}

TEST_F(MapActionCases, TogglingTwiceRestoresAndAToggleAloneIsSaved)
{
    // The map has to start unmodified, so that the toggle is the only thing that can mark it as
    // changed.
    ASSERT_FALSE(session.document->IsModified());
    MapVector* road = nullptr;
    // Ends with the last shape of at least three points, so that index 1 is an inner point, free
    // to be either kind.
    for (auto& child : lines->GetChildren())
        if (auto* shape = dynamic_cast<MapVector*>(child.Get()); shape && shape->GetPointCount() >= 3)
            road = shape;
    ASSERT_NE(road, nullptr);
    const bool before = road->IsCurvePoint(1);
    Add(new CWTogglePoint(group, *session.tool, road, 1));
    EXPECT_NE(road->IsCurvePoint(1), before);
    group = 1;
    Add(new CWTogglePoint(group, *session.tool, road, 1));
    EXPECT_EQ(road->IsCurvePoint(1), before);
    // Takes back only the second toggle. The bit then differs from the file by one toggle, and
    // that state is what gets saved.
    session.document->Undo();
    EXPECT_TRUE(session.document->IsModified());
    // The number and class are noted before the map is opened again, because road belongs to the
    // objects of the old one.
    const int32_t id = road->GetObjectID();
    const int32_t classNumber = road->GetClassNumber();
    ASSERT_TRUE(session.document->OnFileSave());
    ASSERT_TRUE(session.Reopen());
    auto* reopened = dynamic_cast<MapVector*>(session.document->GetDatabase().GetObject(classNumber, id));
    ASSERT_NE(reopened, nullptr);
    // No point was moved or added, so a save that looked only at coordinates or counts would lose
    // this change.
    EXPECT_NE(reopened->IsCurvePoint(1), before);
}

TEST_F(MapActionCases, ClampingStopsAtTheEdgesAndJoinsTheStepBefore)
{
    const ZRSize<int32_t> size = session.document->GetMap()->GetSize();
    // The edges themselves belong to the map: a point at exactly the width and height stays where
    // it is, and one unit more is pulled back.
    const std::vector<std::pair<P, P>> cases = {{P(-5, 10), P(0, 10)},
                                                {P(size.GetX() + 7, 10), P(size.GetX(), 10)},
                                                {P(10, -1), P(10, 0)},
                                                {P(10, size.GetY() + 1), P(10, size.GetY())},
                                                {P(size.GetX(), size.GetY()), P(size.GetX(), size.GetY())}};
    for (auto [in, out] : cases) {
        P point = in;
        // The return value says whether the point was changed, so it must be false for the corner
        // case.
        EXPECT_EQ(ClampPointToMap(*session.document->GetMap(), point), !(in == out));
        EXPECT_EQ(point, out);
    }

    MapVector* line = Shape({100, 200, 300});
    session.tool->AddToSelection(line, true);
    // Moving by -250 gives -150, -50 and 50, which is clamped to 0, 0 and 50. Adding 250 again
    // would give 250, 250 and 300, so the undo needs the old positions and not just the reverse
    // offset.
    Add(new CWMoveShapesBy(group, {CPodPtr<MapObj>(line)}, ZRSize<int32_t>(-250, 0)));
    session.tool->RemoveFromSelection(line);
    EXPECT_EQ(Xs(*line), (std::vector<int>{0, 0, 50}));
    session.document->Undo();
    EXPECT_EQ(Xs(*line), (std::vector<int>{100, 200, 300}));
    // One undo was enough for both the move and the clamping, and nothing else is in the history.
    EXPECT_FALSE(session.document->CanUndo());
}

TEST_F(MapActionCases, JoiningReversesTheFirstAndDropsTheSecondsChosenEnd)
{
    MapVector* a = Shape({0, 1, 2, 3});
    MapVector* b = Shape({10, 11, 12});
    // The chosen ends are index 0 of a and index 2 of b. To meet there, a is turned round to 3, 2,
    // 1, 0 and b is walked back from its end. Its chosen point 12 is left out, which leaves 11,
    // 10.
    auto* join = new CWJoinLines(group, *session.tool, a, b, 0, 2);
    Add(join);
    MapVector* joined = join->GetJoined();
    EXPECT_EQ(Xs(*joined), (std::vector<int>{3, 2, 1, 0, 11, 10}));
    // Index 3 is where the lines meet: the point x = 0 that a was joined at.
    EXPECT_EQ(session.tool->GetSelectedIndex(), 3);
    EXPECT_FALSE(Holds(lines, a));
    // undone and redone with another layer current, the shapes stay in their own
    session.tool->SetCurrentLayer(other);
    session.document->Undo();
    EXPECT_TRUE(Holds(lines, a));
    EXPECT_TRUE(Holds(lines, b));
    EXPECT_FALSE(Holds(lines, joined));
    // An undo that put shapes into the tool's current layer would place a here; the action has to
    // remember the layer it worked on.
    EXPECT_FALSE(Holds(other, a));
    session.document->Redo();
    EXPECT_TRUE(Holds(lines, joined));
    EXPECT_FALSE(Holds(lines, a));
    EXPECT_FALSE(Holds(other, joined));

    session.tool->SetCurrentLayer(lines);
    MapVector* c = Shape({0, 1});
    MapVector* single = Shape({20});
    group = 1;
    auto* second = new CWJoinLines(group, *session.tool, c, single, 1, 0);
    Add(second);
    // The end of c is already the last point, so c is not turned round. The only point of the
    // second line is its chosen end and falls away, which leaves c's points alone.
    EXPECT_EQ(Xs(*second->GetJoined()), (std::vector<int>{0, 1}));
}

TEST_F(MapActionCases, SplittingAndDuplicatingUnderAnotherLayer)
{
    MapVector* line = Shape({0, 1, 2, 3, 4});
    auto* split = new CWSplitShape(group, *session.tool, line, 2);
    Add(split);
    // The point split at belongs to both parts, so five points become two parts of three that
    // still touch at x = 2.
    EXPECT_EQ(Xs(*split->GetFirstPart()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Xs(*split->GetSecondPart()), (std::vector<int>{2, 3, 4}));
    MapVector* source = Shape({5, 6});
    group = 1;
    auto* duplicate = new CWDuplicateShape(group, *session.tool, source);
    Add(duplicate);
    EXPECT_EQ(Xs(*duplicate->GetCopy()), (std::vector<int>{5, 6}));
    EXPECT_TRUE(Holds(lines, duplicate->GetCopy()));

    session.tool->SetCurrentLayer(other);
    // Undo runs backwards: the duplicate goes first and then the split. The shapes taken out are
    // still reached through their actions, which need them for a redo.
    session.document->Undo();
    EXPECT_FALSE(Holds(lines, duplicate->GetCopy()));
    session.document->Undo();
    EXPECT_TRUE(Holds(lines, line));
    EXPECT_FALSE(Holds(lines, split->GetFirstPart()));
    EXPECT_TRUE(other->GetChildren().empty() || !Holds(other, line));
    // Redo runs forwards again, split before duplicate, and both return to the layer they were
    // made in although another one is current.
    session.document->Redo();
    session.document->Redo();
    EXPECT_FALSE(Holds(lines, line));
    EXPECT_TRUE(Holds(lines, split->GetSecondPart()));
    EXPECT_TRUE(Holds(lines, duplicate->GetCopy()));
    EXPECT_FALSE(Holds(other, duplicate->GetCopy()));
}

TEST_F(MapActionCases, AnUndoneCreationLeavesNoTraceInTheSavedMap)
{
    // Taken before the creation, so that the map read back at the end can be compared as a whole
    // and not just for the one shape.
    const testsupport::MapDigest first = session.Digest();
    auto* create = new CWCreateNewShape(group, *session.tool, P(500, 500), true, false);
    Add(create);
    MapObj* shape = create->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(Holds(lines, shape));
    session.document->Undo();
    EXPECT_FALSE(Holds(lines, shape));
    // At this point the shape exists only for a redo. The save must not write it into the file as
    // a stray object.
    ASSERT_TRUE(session.document->OnFileSave());
    ASSERT_TRUE(session.Reopen());
    EXPECT_TRUE(session.Digest() == first) << session.Digest().Difference(first);
}

TEST_F(MapActionCases, ListsClearedInEveryOrderFreeEveryShape)
{
    // three groups of creations, some undone: then cleared redo first, undo first, or by closing
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        for (int i = 0; i < 3; ++i) {
            group = 1;
            auto* create = new CWCreateNewShape(group, *session.tool, P(100 * i, 100), true, false);
            Add(create);
            // This action refers to the shape that the create action made, so an order of clearing
            // that frees the shape first must not make the other action touch it afterwards.
            Add(new CWAddPoint(group, *session.tool, static_cast<MapVector*>(create->GetShape()), 1, P(1, 1), true));
        }
        // After two undos both lists hold actions, which makes the order of clearing matter.
        session.document->Undo();
        session.document->Undo();
        if (order == 0) {
            session.document->ClearRedo();
            session.document->ClearUndo();
        } else if (order == 1) {
            session.document->ClearUndo();
            session.document->ClearRedo();
        } else {
            // Closing the contents has to empty both lists by itself, as the checks below expect
            // the same result as after the explicit calls.
            session.document->DeleteContents();
        }
        EXPECT_FALSE(session.document->CanUndo());
        EXPECT_FALSE(session.document->CanRedo());
        ASSERT_TRUE(session.Reopen());
        session.UseLayer(kLineCode);
        // The reopened map has new layer objects, so the old pointer is replaced before the next
        // round.
        lines = session.document->GetMap()->GetLayer(kLineCode);
    }
}

} // namespace

namespace {

// Mouse actions through the view: a drag becomes one undo step only when the
// mouse leaves the 4-pixel square, and follows the mouse while it moves.
TEST_F(MapActionCases, DraggingAPointStopsAtTheEdgesOfTheMap)
{
    CChartwrightView& view = *session.view;
    const ZRSize<int32_t> size = session.document->GetMap()->GetSize();
    MapVector* line = Shape({100, 200});
    view.OnLButtonDown(P(100, 1000));
    // The new action is neither kept nor passed to Add: it hooks itself to the view, which then
    // has the capture, and gets into the history through the mouse events. The button must have
    // gone down at the same point before.
    new CWMovePoint(group, view, P(100, 1000), line, 0);
    EXPECT_TRUE(view.HasCapture());
    // The mouse leaves the map past the right edge and above the top at once, so x is held at the
    // width and y at 0.
    view.OnMouseMove(P(size.GetX() + 5000, -3000));
    EXPECT_EQ(line->GetPoint(0), P(size.GetX(), 0));
    view.OnLButtonUp(P(size.GetX() + 5000, -3000));
    EXPECT_FALSE(view.HasCapture());
    ASSERT_TRUE(session.document->CanUndo());
    session.document->Undo();
    // The undo returns to the point from before the drag, 10 * 100 = 1000 in y, and not to some
    // place on the way.
    EXPECT_EQ(line->GetPoint(0), P(100, 1000));
    session.document->Redo();
    EXPECT_EQ(line->GetPoint(0), P(size.GetX(), 0));

    // a click that stays within the square is no step
    group = 1;
    view.OnLButtonDown(P(200, 2000));
    new CWMovePoint(group, view, P(200, 2000), line, 1);
    // Shifting turns 3 pixels into map units, for instance 24 with a shift of 3. That is less than
    // the 4 pixels a drag needs at any zoom.
    view.OnMouseMove(P(200 + (3 << view.GetShift()), 2000));
    view.OnLButtonUp(P(200 + (3 << view.GetShift()), 2000));
    EXPECT_EQ(line->GetPoint(1), P(200, 2000));
    // This undo takes back the earlier drag of point 0, and then nothing is left. Had the click
    // been recorded, it would have been undone here instead.
    session.document->Undo();
    EXPECT_EQ(line->GetPoint(0), P(100, 1000));
    EXPECT_FALSE(session.document->CanUndo());
}

TEST_F(MapActionCases, DraggedShapesGoBackExactlyAndComeAgainInOneStep)
{
    CChartwrightView& view = *session.view;
    MapVector* line = Shape({1000, 2000});
    // The drag starts away from the shape: only the way the mouse goes counts, not where it took
    // hold.
    view.OnLButtonDown(P(5000, 5000));
    new CWMoveShapes(group, view, P(5000, 5000), {CPodPtr<MapObj>(line)});
    // The moves add up to +100 and -50. The shape must end with that sum however many moves the
    // way is cut into.
    for (P p : {P(5040, 4980), P(5070, 4950), P(5100, 4950)})
        view.OnMouseMove(p);
    view.OnLButtonUp(P(5100, 4950));
    EXPECT_EQ(Xs(*line), (std::vector<int>{1100, 2100}));
    EXPECT_EQ(line->GetPoint(0).GetY(), 10000 - 50);
    // A single undo covers the three mouse moves.
    session.document->Undo();
    EXPECT_EQ(Xs(*line), (std::vector<int>{1000, 2000}));
    EXPECT_EQ(line->GetPoint(0).GetY(), 10000);
    session.document->Redo();
    EXPECT_EQ(Xs(*line), (std::vector<int>{1100, 2100}));
}

TEST_F(MapActionCases, AFreehandTraceAddsPointsOnlyBeyondSixteenPixels)
{
    CChartwrightView& view = *session.view;
    const int reach = 16 << view.GetShift();
    MapVector* line = Shape({0});
    // Shape puts its point at (0, 0), so it is moved to where the mouse goes down.
    line->SetPoint(0, P(1000, 1000));
    view.OnLButtonDown(P(1000, 1000));
    auto* trace = new CWTracePoints(group, view, P(1000, 1000), *session.tool, line, 1, true);
    // Exactly 16 pixels off on both axes adds nothing, although the straight distance is about
    // 22.6 pixels. So the axes are measured separately and the limit itself is still inside.
    view.OnMouseMove(P(1000 + reach, 1000 - reach));
    EXPECT_EQ(line->GetPointCount(), 1);
    // One map unit beyond the limit on a single axis is enough for a new point.
    view.OnMouseMove(P(1000 + reach + 1, 1000));
    EXPECT_EQ(line->GetPointCount(), 2);
    view.OnMouseMove(P(1000 + reach + 1, 1000 + reach + 1));
    EXPECT_EQ(line->GetPointCount(), 3);
    EXPECT_EQ(session.tool->GetSelectedIndex(), 2);
    // The point the trace began at was there before and is not counted, so the list holds the two
    // new ones.
    EXPECT_EQ(trace->GetTraced().size(), 2u);
    view.OnLButtonUp(P(1000 + reach + 1, 1000 + reach + 1));
    // The whole trace is one step: both points go with one undo and come back with one redo.
    session.document->Undo();
    EXPECT_EQ(line->GetPointCount(), 1);
    session.document->Redo();
    EXPECT_EQ(line->GetPointCount(), 3);
    EXPECT_EQ(line->GetPoint(2), P(1000 + reach + 1, 1000 + reach + 1));
}

} // namespace

namespace {

TEST(MapVectorHandles, ASquareOnACornerACircleOnAControlPointAndTheSelectedOneInTheContextsColours)
{
    MapLine line;
    line.AppendPoint(P(40, 40), false);
    line.AppendPoint(P(80, 80), true);
    constexpr platform::Color kGrey = 0x808080, kRed = 0x0000FF;
    platform::Image image(64, 64, kGrey);
    platform::DeviceContext dc(image);
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, kRed});
    dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, kRed});
    // One of the two 1s is the shift, which halves the coordinates and puts the points at pixels
    // (20, 20) and (40, 40). The other is the index of the selected point, here the control point.
    CChartwrightDoc::DrawVectorHandles(dc, 1, line, 1, false);
    EXPECT_EQ(image.GetColor(20, 20), 0x000000u) << "an unselected handle is black";
    EXPECT_EQ(image.GetColor(17, 23), 0xFFFFFFu) << "with a white edge";
    EXPECT_EQ(image.GetColor(23, 17), 0xFFFFFFu);
    EXPECT_EQ(image.GetColor(24, 17), kGrey) << "the box ends 4 pixels right, exclusive";
    EXPECT_EQ(image.GetColor(40, 40), kRed) << "the selected handle takes the context's brush";
    // The same offset of 3 right and 3 up from the centre was white on the square at (23, 17).
    // Here the background shows, because a circle does not reach into its corner.
    EXPECT_EQ(image.GetColor(43, 37), kGrey) << "a control point's handle is round";
    EXPECT_EQ(image.GetColor(30, 30), kRed) << "the outline in the context's pen";
    // The unselected handle is filled in black, so the drawing has to put the caller's brush back
    // when it is done.
    EXPECT_EQ(dc.GetBrush().color, kRed);
}

} // namespace
