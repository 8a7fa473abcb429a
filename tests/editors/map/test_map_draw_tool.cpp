// The draw tool on the bundled map: what the finder and the hit tests find
// under the mouse, and editing sessions of clicks, drags, keys and commands
// that undo to the map as it was, redo to the edits and survive a save.
// Pictures go to test-output/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapLayerCtrl.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/MapEditText.h"
#include "editors/map/MapEffectDialogs.h"
#include "editors/map/MapFinder.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "support/MapEditorSession.h"

namespace {

using P = ZRPoint<int32_t>;
using testsupport::DialogPlayer;
using testsupport::MapDigest;
using testsupport::MapEditorSession;

// Handles what is waiting in the message queue. The limit of 10000 ends the loop even if handling
// one message keeps posting the next.
void PumpMessages()
{
    platform::Message message;
    for (int i = 0; i < 10000 && platform::PeekMessage(message, true); ++i)
        platform::DispatchMessage(message);
}

TEST(MapHitTests, SegmentDistanceSquaredByTheBoxAndByTheLineAlsoOver40Kilometres)
{
    struct Case {
        P a, b, p;
        int64_t expected;
    };
    // Up to 3 units around the segment's box the distance is measured to the endless line, beyond
    // that to the box itself: (13, 0) lies on the line's extension and gives 0, (14, 0) is 4 past
    // the end and gives 16. For the slanted segment the point is 10 off in y, so 10 / sqrt 2 away,
    // which squares to 50.
    const Case cases[] = {
        {P(0, 0), P(10, 0), P(14, 0), 16},          // beyond the end: the box
        {P(0, 0), P(10, 0), P(5, 2), 4},            // above the middle: the line
        {P(0, 0), P(10, 0), P(13, 0), 0},           // within 3 of the box: the line
        {P(7, 7), P(7, 7), P(8, 9), 5},             // one point
        {P(0, 0), P(40000, 0), P(20000, 20), 400},  // 40 km: the cross product passes 2^31
        {P(0, 0), P(40000, 40000), P(20000, 20010), 50},
        {P(0, 0), P(40000, 0), P(-60000, 0), 3600000000LL},  // the box's square past 2^31
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentDistanceSquared(c.a, c.b, c.p), c.expected) << c.p.GetX() << "," << c.p.GetY();
}

// Clicks and drags call the view's handlers with map coordinates, while keys go through window
// messages. The view refers to the session's document, so it is made after the document is opened
// and released before the document is replaced.
class MapDrawTool : public ::testing::Test {
public:
    // The layer's code decides the kind of shape: 9 holds areas, 52 and 53 lines, 58 texts. The
    // editing sequences further down write the same numbers out.
    static constexpr int kAreaCode = 9;
    static constexpr int kLineCode = 52;
    static constexpr int kOtherLineCode = 53;
    static constexpr int kTextCode = 58;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path sheets = fs::path(HALBERD_PROGRAM_DIR) / "Graphics/Map/Default/Normal";
        for (const char* name : {"MapPat.bmp", "MapPatA.bmp"})
            fs::copy_file(sheets / name, session.Path("Graphics/Map/Default/Normal/") + name,
                          fs::copy_options::overwrite_existing);
        platform::SetScreenSize({1280, 1024});
        // The current tool is static, so it is set here and put back in TearDown; otherwise a test
        // would start with the tool of the one before.
        CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
        ASSERT_TRUE(session.Open(session.Demo()));
        MakeView();
    }
    void TearDown() override
    {
        // The Alt key, the text dialog's runner and the current tool outlive the fixture and are
        // put back for the next test. Resetting the view does nothing if a test has already
        // released it.
        platform::InjectKey(platform::vk::Menu, false);
        MapEditText::SetRunner(nullptr);
        view.reset();
        CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
        PumpMessages();
    }
    void MakeView()
    {
        view = std::make_unique<CChartwrightView>(*session.document);
        ASSERT_TRUE(view->Create({0, 0, 640, 480}));
        // Many expected numbers rest on this zoom: the shift is 3, one pixel is 8 units, a nudge
        // by key moves 8 and the hit range of 3 pixels is 24.
        view->ZoomTo(2);  // 8 m/px
        view->ScrollTo(0, 0);
    }
    CWDrawState& Tool() { return view->GetDrawState(); }
    Map& TheMap() { return *session.document->GetMap(); }
    // Makes the layer current, so that clicks draw into it. NewLine and NewArea name their layer
    // themselves and do not depend on this.
    MapContainer* Use(int code)
    {
        MapContainer* layer = TheMap().GetLayer(code);
        Tool().SetCurrentLayer(layer);
        return layer;
    }
    // A press, moves to each point and the release.
    void Drag(const P& from, std::vector<P> through, uint32_t flags = 0)
    {
        view->OnLButtonDown(from, flags);
        for (const P& p : through)
            view->OnMouseMove(p);
        // Without moves the release comes where the press was, which makes the drag a click.
        view->OnLButtonUp(through.empty() ? from : through.back());
    }
    void Click(const P& at, uint32_t flags = 0) { Drag(at, {}, flags); }
    // Alt is not one of the mouse flags but a key state, so it is held down around the click and
    // released afterwards.
    void AltClick(const P& at, uint32_t flags = 0)
    {
        platform::InjectKey(platform::vk::Menu, true);
        Click(at, flags);
        platform::InjectKey(platform::vk::Menu, false);
    }
    void Character(int c) { platform::SendMessage(view->Handle(), platform::msg::Char, platform::WParam(c), 0); }
    void Key(int code) { platform::SendMessage(view->Handle(), platform::msg::KeyDown, platform::WParam(code), 0); }
    // Points beyond the end of curve become corners, so the default gives a line of corners and
    // {false, true, false} one with a control point in the middle.
    MapVector* NewLine(int code, std::vector<P> points, std::vector<bool> curve = {})
    {
        auto* line = static_cast<MapVector*>(Tool().NewShape(CWDrawState::kLines, TheMap().GetLayer(code)));
        for (size_t i = 0; i < points.size(); ++i)
            line->AppendPoint(points[i], i < curve.size() && curve[i]);
        return line;
    }
    // The corners run round the square from the given one, and the first is not repeated to close
    // the outline.
    MapVector* NewArea(int code, const P& corner, int32_t size)
    {
        auto* area = static_cast<MapVector*>(Tool().NewShape(CWDrawState::kAreas, TheMap().GetLayer(code)));
        for (const P& p : {corner, P(corner.GetX() + size, corner.GetY()),
                           P(corner.GetX() + size, corner.GetY() + size), P(corner.GetX(), corner.GetY() + size)})
            area->AppendPoint(p, false);
        return area;
    }
    // Searches across the layers; with belowOnly set, code names the layer below which to look.
    MapObj* FindAll(const P& at, bool belowOnly = false, int code = 0)
    {
        return MapFinder::Find(TheMap(), view->GetShift(), true, belowOnly, code, at, view.get());
    }

    // beside the other tests' pictures, taken before the session moves into its folder
    std::string output = std::filesystem::absolute("test-output").string();
    MapEditorSession session;
    // Declared after the session so that it is destroyed first, as it refers to the session's
    // document.
    std::unique_ptr<CChartwrightView> view;
};

// open ground in the north-west of the valley, away from the bundled shapes
const P kGround(1200, 1200);

TEST_F(MapDrawTool, TheFinderTakesTheFirstHitOfTheLastLayerAndLeavesOutHiddenAreas)
{
    // Checked before anything is added: a bundled shape at this spot would blur what the cases
    // below show about the new ones.
    ASSERT_EQ(FindAll(kGround), nullptr);
    // The areas span 1000 to 1600 and 1100 to 1700 on both axes, and the road crosses them at y =
    // 1200. So (1300, 1300) lies in both areas, (1200, 1200) in both and on the road, and (1650,
    // 1650) in the second alone.
    MapVector* first = NewArea(kAreaCode, P(1000, 1000), 600);
    MapVector* second = NewArea(kAreaCode, P(1100, 1100), 600);
    MapVector* road = NewLine(kLineCode, {P(800, 1200), P(1800, 1200)});
    auto* name = static_cast<MapText*>(Tool().NewShape(CWDrawState::kTexts, TheMap().GetLayer(kTextCode)));
    name->SetText("Town");
    name->SetPosition(P(3000, 3000));
    const int s = view->GetShift();
    const ZRRect<int32_t> box = TextExtent(*name, s);
    // y grows downwards, so the top of the ascent is the smaller value. With an empty box the text
    // cases below would prove nothing.
    ASSERT_GT(box.GetRight(), box.GetLeft());
    ASSERT_LT(box.GetTop(), box.GetBottom());
    LayerFinder finder(view->GetLayers());
    TheMap().Accept(finder);
    // FindLayerEntry returns const entries; the cast lets the cases below switch a layer's check
    // off and on.
    LayerItem* areaEntry = const_cast<LayerItem*>(view->FindLayerEntry(kAreaCode));
    LayerItem* lineEntry = const_cast<LayerItem*>(view->FindLayerEntry(kLineCode));
    ASSERT_NE(areaEntry, nullptr);
    ASSERT_NE(lineEntry, nullptr);
    const auto FindText = [&](const P& at) {
        return MapFinder::Find(TheMap(), s, false, false, kTextCode, at, view.get());
    };
    struct Case {
        const char* name;
        std::function<MapObj*()> find;
        MapObj* expected;
    };
    // The searches are stored as functions and run in this order by the loop, so one that hides a
    // layer has to show it again before it returns.
    const Case cases[] = {
        {"overlapping areas: the first in the layer",
         [&] { return MapFinder::Find(TheMap(), s, false, false, kAreaCode, P(1300, 1300), view.get()); }, first},
        {"all layers: the line drawn over the areas", [&] { return FindAll(kGround); }, road},
        {"below the line's layer: the area", [&] { return FindAll(kGround, true, kLineCode); }, first},
        {"the line's own layer", [&] { return MapFinder::Find(TheMap(), s, false, false, kLineCode, kGround, view.get()); },
         road},
        {"beside the areas only the second", [&] { return FindAll(P(1650, 1650)); }, second},
        {"on the baseline", [&] { return FindText(P(3000, 3000)); }, name},
        {"at the top of the ascent", [&] { return FindText(P(box.GetRight(), box.GetTop())); }, name},
        {"just below the baseline", [&] { return FindText(P(3000, 3001)); }, nullptr},
        {"just above the ascent", [&] { return FindText(P(3000, box.GetTop() - 1)); }, nullptr},
        {"hidden areas are not found",
         [&] {
             // The same spot gave the second area while the layer was shown, so a null result here
             // comes from the check.
             areaEntry->checks[0] = 0;
             MapObj* found = FindAll(P(1650, 1650));
             areaEntry->checks[0] = 1;
             return found;
         },
         nullptr},
        {"hidden lines are",
         [&] {
             lineEntry->checks[0] = 0;
             MapObj* found = FindAll(kGround);
             lineEntry->checks[0] = 1;
             return found;
         },
         road},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.find(), c.expected) << c.name;
    // a shape point 3 pixels away on both axes is found; one unit more is not
    int index = -1;
    // With a shift of 3, d is 24: (1824, 1176) is found although it is about 34 units away on the
    // diagonal, and (1825, 1200) is missed at 25. The range is a square, each axis being tested by
    // itself.
    const int32_t d = 3 << s;
    EXPECT_TRUE(FindPointNear(*road, s, P(1800 + d, 1200 - d), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(FindPointNear(*road, s, P(1800 + d + 1, 1200), index));
    EXPECT_FALSE(FindPointNear(*road, s, P(1800, 1200 - d - 1), index));
}

TEST_F(MapDrawTool, ClicksDrawSelectAndEditAsTheToolAndKeysSay)
{
    MapContainer* lines = Use(kLineCode);
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
    // a click on open ground makes a one-point line, the next adds after it; Alt a control point
    Click(P(1000, 2000));
    ASSERT_EQ(Tool().GetSelection().size(), 1u);
    auto* road = dynamic_cast<MapVector*>(Tool().GetSelection()[0].Get());
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->GetPointCount(), 1);
    EXPECT_EQ(Tool().GetSelectedIndex(), 0);
    // A new point goes in after the selected one and becomes the selected one itself, so that
    // successive clicks extend the line in order.
    AltClick(P(1400, 2000));
    Click(P(1800, 2000));
    ASSERT_EQ(road->GetPointCount(), 3);
    EXPECT_EQ(Tool().GetSelectedIndex(), 2);
    EXPECT_EQ(std::vector<bool>({road->IsCurvePoint(0), road->IsCurvePoint(1), road->IsCurvePoint(2)}),
              std::vector<bool>({false, true, false}));
    // Ctrl selects under the line tool; Shift on the selected point drops it and, here, the selection
    Click(P(1000, 2000), CWToolState::kControl);
    // The click picked the existing first point; without Ctrl this tool would have added a point.
    EXPECT_EQ(Tool().GetSelectedIndex(), 0);
    Click(P(1000, 2000), CWToolState::kControl | CWToolState::kShift);
    EXPECT_TRUE(Tool().GetSelection().empty());
    EXPECT_EQ(Tool().GetSelectedShape(), nullptr);

    // an Alt+Shift-click on a shape already selected does not add it again
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
    // This is 200 units from the nearest point, far outside the 24-unit range, so the click hits
    // the line and selects no point.
    Click(P(1200, 2000));
    ASSERT_EQ(Tool().GetSelection().size(), 1u);
    platform::InjectKey(platform::vk::Menu, true);
    Click(P(1200, 2000), CWToolState::kShift);
    platform::InjectKey(platform::vk::Menu, false);
    ASSERT_EQ(Tool().GetSelection().size(), 1u);
    const P before = road->GetPoint(0);
    // The digits move as they lie on the numeric keypad: 6 goes right by one pixel, 8 units. As no
    // point is selected the shape moves, and its point 0 with it.
    Character('6');
    EXPECT_EQ(road->GetPoint(0), P(before.GetX() + 8, before.GetY()));
    view->OnCommand(CWDrawState::kDelete);
    // Counted by address, so undo has to bring back the very same object and not a copy.
    EXPECT_EQ(std::count(lines->GetChildren().begin(), lines->GetChildren().end(), road), 0);
    session.document->Undo();
    EXPECT_EQ(std::count(lines->GetChildren().begin(), lines->GetChildren().end(), road), 1);

    // Simplify keeps the ends of five corner points 5 m apart, and every control point
    MapVector* straight = NewLine(kLineCode, {P(3000, 3000), P(3005, 3000), P(3010, 3000), P(3015, 3000), P(3020, 3000)});
    MapVector* curved = NewLine(kLineCode, {P(3000, 3100), P(3005, 3100), P(3010, 3100)}, {false, true, false});
    Tool().DeselectAll();
    Tool().AddToSelection(straight, true);
    Tool().AddToSelection(curved, true);
    EXPECT_TRUE(view->IsCommandEnabled(CWDrawState::kSimplify));
    view->OnCommand(CWDrawState::kSimplify);
    // The straight line loses its three inner corners. The curved one consists of two ends and a
    // control point, so nothing can go.
    EXPECT_EQ(straight->GetPointCount(), 2);
    EXPECT_EQ(straight->GetPoint(1), P(3020, 3000));
    EXPECT_EQ(curved->GetPointCount(), 3);
    session.document->Undo();  // one step
    EXPECT_EQ(straight->GetPointCount(), 5);

    // a click that finds an object of another layer makes it current and drops the old selection
    MapVector* other = NewLine(kOtherLineCode, {P(5000, 5000), P(5600, 5000)});
    view->OnCommand(CWDrawState::kMultiLayerSelect);
    EXPECT_TRUE(view->IsCommandChecked(CWDrawState::kMultiLayerSelect));
    // Layer 52 is still current when the click lands on this line of layer 53, and the tool then
    // follows to the layer of what it found.
    Click(P(5300, 5000));
    EXPECT_EQ(Tool().GetLayer(), TheMap().GetLayer(kOtherLineCode));
    ASSERT_EQ(Tool().GetSelection().size(), 1u);
    EXPECT_EQ(Tool().GetSelection()[0].Get(), other);
}

TEST_F(MapDrawTool, PicturesShowTheSelectedRoadsHandlesAndTheTextsCornerMarkers)
{
    // Forces a paint at once and returns the window's buffer by value, so that an earlier picture
    // keeps its pixels when the next one is painted. Each picture is also written to the output
    // folder.
    const auto paint = [this](const char* picture) {
        PumpMessages();
        platform::InvalidateRect(*view, nullptr, false);
        platform::UpdateWindow(*view);
        const platform::Image* buffer = platform::GetWindowBuffer(*view);
        EXPECT_NE(buffer, nullptr);
        std::filesystem::create_directories(output);
        platform::WritePngFile(*buffer, output + "/" + picture);
        return *buffer;
    };
    // Turns a map position into a window pixel: (1000, 2000) is pixel (125, 250) of the map, to
    // which the margins are added and from which the scroll position is taken. dx and dy are in
    // pixels.
    const auto pixel = [this](const P& p, int dx, int dy) {
        const platform::Point m = view->GetMargins();
        const int s = view->GetShift();
        return platform::Point{(p.GetX() >> s) + m.x - view->GetScrollPos(true) + dx,
                               (p.GetY() >> s) + m.y - view->GetScrollPos(false) + dy};
    };
    Use(kLineCode);
    CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
    const P a(1000, 2000), b(1400, 2160), c(1800, 2000);
    Click(a);
    AltClick(b);
    Click(c);
    const platform::Image road = paint("map-editor-road-selection.png");
    constexpr platform::Color kWhite = platform::RGB(255, 255, 255), kBlack = platform::RGB(0, 0, 0);
    // the unselected ends: a black square in a white frame; the control point a circle
    for (const P& end : {a}) {
        // c was clicked last and is the selected point, so of the two ends a is the one with the
        // unselected look.
        const platform::Point centre = pixel(end, 0, 0), frame = pixel(end, -3, 0), corner = pixel(end, -3, -3);
        EXPECT_EQ(road.GetColor(centre.x, centre.y), kBlack);
        EXPECT_EQ(road.GetColor(frame.x, frame.y), kWhite);
        EXPECT_EQ(road.GetColor(corner.x, corner.y), kWhite);
    }
    // A circle leaves the corner of its box unpainted, which tells it from the square handle at
    // the same offset.
    const platform::Point circleCorner = pixel(b, -3, -3), circleCentre = pixel(b, 0, 0);
    EXPECT_NE(road.GetColor(circleCorner.x, circleCorner.y), kWhite);
    EXPECT_EQ(road.GetColor(circleCentre.x, circleCentre.y), kBlack);
    // nothing selected: no handles
    Key(0);
    // Bit 24 marks an extended key, here the keypad's Enter, which clears the selection.
    // Character(13) sends Enter without that bit, and this opens the embankment dialog when one
    // line is selected.
    platform::SendMessage(view->Handle(), platform::msg::Char, 13, platform::LParam(1) << 24);
    const platform::Image plain = paint("map-editor-road-plain.png");
    // The very pixel that was white in the handle's frame before.
    const platform::Point frame = pixel(a, -3, 0);
    EXPECT_NE(plain.GetColor(frame.x, frame.y), kWhite);

    Use(kTextCode);
    // Takes the place of the text dialog: it fills in the words and returns true to accept them,
    // so the click below completes without a window.
    MapEditText::SetRunner([](MapEditText& dialog) {
        dialog.words = "Town";
        return true;
    });
    const P at(1200, 2600);
    // The line tool is still on; on a text layer its click places a text.
    Click(at);
    ASSERT_EQ(Tool().GetSelection().size(), 1u);
    const auto* text = dynamic_cast<const MapText*>(Tool().GetSelection()[0].Get());
    ASSERT_NE(text, nullptr);
    const platform::Image named = paint("map-editor-text-selection.png");
    const ZRRect<int32_t> box = TextExtent(*text, view->GetShift());
    // markers at the baseline's two ends and the ascent's
    for (const P& end : {P(box.GetLeft(), box.GetBottom()), P(box.GetRight(), box.GetBottom()),
                         P(box.GetLeft(), box.GetTop()), P(box.GetRight(), box.GetTop())}) {
        // The text's markers look like the square handle of a line: black in the centre, white at
        // the corner.
        const platform::Point centre = pixel(end, 0, 0), edge = pixel(end, -3, -3);
        EXPECT_EQ(named.GetColor(centre.x, centre.y), kBlack);
        EXPECT_EQ(named.GetColor(edge.x, edge.y), kWhite);
    }
}

TEST(MapEffectPercents, FractionsShowRoundedAndPercentagesStoreAsTheNearestFraction)
{
    // The fixed point has 4096 for one, so 4076 is 99.5 percent and shows as 100; cutting off the
    // fraction would show 99.
    EXPECT_EQ(FractionToPercent(CPodFloat::FromRaw(4076)), 100u);  // 0.995
    EXPECT_EQ(FractionToPercent(CPodFloat::FromRaw(2048)), 50u);
    EXPECT_EQ(PercentToFraction(50).GetRaw(), 2048);
    // 4096 / 100 = 40.96, rounded to 41.
    EXPECT_EQ(PercentToFraction(1).GetRaw(), 41);
    // The limit is the last whole percentage whose fraction fits a signed 32-bit raw value:
    // 52428799 x 40.96 is 2147483607 after rounding, while 52428800 would give 2^31.
    EXPECT_EQ(PercentToFraction(kLargestPercent).GetRaw(), 2147483607);
}

TEST_F(MapDrawTool, TheEffectDialogsWriteWhatOKTookAndTheEmbankmentIsAnUndoStep)
{
    Map& map = TheMap();
    // Map Effects: stored values shown, daylight and an empty weather factor written back as shown
    map.SetLightVisibilityFactor(6, CPodFloat::FromRaw(2048));
    map.SetWeatherVisibilityFactor(1, CPodFloat());
    {
        // The player is given the dialog's title, a control, the text to enter there and the
        // button to press. It is made before the command because the command returns after the
        // dialog has closed.
        DialogPlayer player("Map Effects", 1361, "75", platform::IDOK);
        EXPECT_TRUE(session.document->OnMapEffects());
    }
    EXPECT_EQ(map.GetStoredWeatherVisibilityFactor(0).GetRaw(), PercentToFraction(75).GetRaw());
    EXPECT_EQ(map.GetStoredWeatherVisibilityFactor(1).GetRaw(), 0);
    // 2048 is exactly 50 percent, so showing it and writing it back changes nothing. A factor that
    // is no whole percentage would come back slightly altered.
    EXPECT_EQ(map.GetStoredLightVisibilityFactor(6).GetRaw(), 2048);
    EXPECT_FALSE(session.document->CanUndo());

    // Layer Data: a percentage past the fixed point is refused and nothing is written
    auto* layer = dynamic_cast<MapRegionLayer*>(Use(kAreaCode));
    ASSERT_NE(layer, nullptr);
    // 777 is no whole percentage: shown as 19 and written back it would turn into 778. Finding 777
    // at the end therefore proves that the dialog leaves entry 9 alone.
    layer->SetVisibilityReduction(9, CPodFloat::FromRaw(777));
    const int32_t hitBefore = layer->GetHitEffect(0).GetRaw();
    EXPECT_TRUE(view->IsCommandEnabled(CWDrawState::kLayerDataCommand));
    {
        // 52428800 is one past the limit. The refusal leaves the dialog open, so a second player
        // has to cancel it; that one enters no text.
        DialogPlayer refused("Layer Data", 1349, "52428800", platform::IDOK);
        DialogPlayer cancel("Layer Data", -1, "", platform::IDCANCEL);
        view->OnCommand(CWDrawState::kLayerDataCommand);
    }
    ASSERT_FALSE(session.prompter.Shown().empty());
    EXPECT_NE(session.prompter.Shown().back().text.find("52428799"), std::string::npos);
    EXPECT_EQ(layer->GetHitEffect(0).GetRaw(), hitBefore);
    {
        DialogPlayer player("Layer Data", 1356, "40", platform::IDOK);
        view->OnCommand(CWDrawState::kLayerDataCommand);
    }
    // 40 x 40.96 = 1638.4, which is stored as 1638.
    EXPECT_EQ(layer->GetVisibilityReduction(2).GetRaw(), PercentToFraction(40).GetRaw());
    EXPECT_EQ(layer->GetVisibilityReduction(9).GetRaw(), 777);

    // Line Embankment: for one line only; its change is undone
    MapVector* road = NewLine(kLineCode, {P(1000, 2000), P(1800, 2000)});
    MapVector* track = NewLine(kLineCode, {P(1000, 2400), P(1800, 2400)});
    Use(kLineCode);
    Tool().AddToSelection(road, true);
    Tool().AddToSelection(track, true);
    // With two lines selected the command is off, with one it is on, and further down a selected
    // area leaves it off too.
    EXPECT_FALSE(view->IsCommandEnabled(CWDrawState::kLineEmbankment));
    Tool().RemoveFromSelection(track);
    EXPECT_TRUE(view->IsCommandEnabled(CWDrawState::kLineEmbankment));
    {
        DialogPlayer player("Line Embankment Height", CLineEmbankment::kHeightEdit, "12", platform::IDOK);
        Character(13);  // Enter on one selected line
    }
    // Lines made on this layer are MapLine objects; the static cast relies on that and checks
    // nothing.
    auto* line = static_cast<MapLine*>(road);
    EXPECT_EQ(line->GetEmbankmentHeight(), 12);
    session.document->Undo();
    EXPECT_EQ(line->GetEmbankmentHeight(), 0);
    Use(kAreaCode);
    Tool().AddToSelection(NewArea(kAreaCode, P(3000, 3000), 400), true);
    EXPECT_FALSE(view->IsCommandEnabled(CWDrawState::kLineEmbankment));

    // not undoable, but saved
    ASSERT_TRUE(session.document->OnFileSave());
    // The view goes first because Reopen replaces the document it refers to. From then on map and
    // layer belong to the old document, so the values are fetched again through the session.
    view.reset();
    ASSERT_TRUE(session.Reopen());
    EXPECT_EQ(session.document->GetMap()->GetStoredWeatherVisibilityFactor(0).GetRaw(), PercentToFraction(75).GetRaw());
    auto* reopened = dynamic_cast<MapRegionLayer*>(session.document->GetMap()->GetLayer(kAreaCode));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetVisibilityReduction(2).GetRaw(), PercentToFraction(40).GetRaw());
}

// One editing sequence and the name under which its failures are reported. run takes the base
// fixture because MapDrawSessions is declared after this type.
struct EditSession {
    const char* name;
    std::function<void(MapDrawTool&)> run;
};

// This fixture is not run by gtest itself: the loop in the last test creates one for each sequence
// and calls SetUp and TearDown by hand, so that each sequence starts from a fresh map.
class MapDrawSessions : public MapDrawTool {
public:
    // TestBody is pure virtual in testing::Test; without this empty override no object of the
    // class could be created.
    void TestBody() override {}
    using MapDrawTool::AltClick;
    using MapDrawTool::Character;
    using MapDrawTool::Click;
    using MapDrawTool::Drag;
    using MapDrawTool::Key;
    using MapDrawTool::session;
    using MapDrawTool::TheMap;
    using MapDrawTool::Tool;
    using MapDrawTool::Use;
    using MapDrawTool::view;
    // An index past the selection gives null, so a click that found nothing shows up as a failed
    // check in the caller.
    MapObj* Selected(size_t i = 0) { return i < Tool().GetSelection().size() ? Tool().GetSelection()[i].Get() : nullptr; }
    // A road of three clicks, the middle one with Alt: a control point.
    MapVector* DrawRoad(int code, const P& a, const P& b, const P& c)
    {
        Use(code);
        CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
        Click(a);
        // The control point pulls the road only half-way towards itself: with ends at y = 2000 and
        // the control point at 2100 the road passes (1400, 2050), which is where the sequences
        // click to hit it.
        AltClick(b);
        Click(c);
        auto* road = dynamic_cast<MapVector*>(Selected());
        EXPECT_NE(road, nullptr);
        EXPECT_EQ(road ? road->GetPointCount() : 0, 3);
        Key(13);  // nothing for a line without its dialog's answer
        // The keypad's Enter clears the selection, and the select tool is left on. A caller has to
        // click the road before it can edit it.
        platform::SendMessage(view->Handle(), platform::msg::Char, 13, platform::LParam(1) << 24);
        CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kSelectTool);
        return road;
    }
};

std::vector<EditSession> EditSessions()
{
    using S = MapDrawSessions;
    // The cast holds because the loop in the last test passes a MapDrawSessions to each run.
    const auto self = [](MapDrawTool& t) -> S& { return static_cast<S&>(t); };
    return {
        {"a road in three clicks",
         [self](MapDrawTool& t) { self(t).DrawRoad(52, P(1000, 2000), P(1400, 2100), P(1800, 2000)); }},
        {"a wood drawn freehand",
         [self](MapDrawTool& t) {
             S& s = self(t);
             s.Use(9);
             CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kFreehandTool);
             // a step of 16 pixels (128 m) adds nothing, one more does
             s.Drag(P(2000, 2000), {P(2128, 2000), P(2400, 2000), P(2400, 2400), P(2000, 2400)});
             auto* wood = dynamic_cast<MapVector*>(s.Selected());
             ASSERT_NE(wood, nullptr);
             // The press gives the first point, and three of the four moves add one each.
             EXPECT_EQ(wood->GetPointCount(), 4);
         }},
        {"a place name",
         [self](MapDrawTool& t) {
             S& s = self(t);
             s.Use(58);
             MapEditText::SetRunner([](MapEditText& dialog) {
                 dialog.words = "Town";
                 return true;
             });
             CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
             s.Click(P(3000, 3000));
             auto* text = dynamic_cast<MapText*>(s.Selected());
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->GetText(), std::string("Town"));
         }},
        {"multi-layer selection and Alt-clicks reaching lower layers",
         [self](MapDrawTool& t) {
             S& s = self(t);
             s.Use(9);
             CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
             // The line tool draws an area here, since the kind of shape follows from layer 9. The
             // wood is remembered before DrawRoad clears the selection.
             for (const P& p : {P(1000, 1000), P(1600, 1000), P(1600, 1600), P(1000, 1600)})
                 s.Click(p);
             MapObj* wood = s.Selected();
             MapVector* road = s.DrawRoad(52, P(800, 1200), P(1300, 1250), P(1800, 1200));
             s.view->OnCommand(CWDrawState::kMultiLayerSelect);
             s.Click(P(1300, 1250));
             EXPECT_EQ(s.Selected(), road);
             // With the road selected, Alt makes the click look below the road's layer, where it
             // reaches the wood.
             s.AltClick(P(1300, 1250));
             EXPECT_EQ(s.Selected(), wood);
             EXPECT_EQ(s.Tool().GetLayer(), s.TheMap().GetLayer(9));
             s.Character('2');  // the wood 8 m south
         }},
        {"points and shapes dragged and nudged",
         [self](MapDrawTool& t) {
             S& s = self(t);
             MapVector* road = s.DrawRoad(52, P(1000, 2000), P(1400, 2100), P(1800, 2000));
             s.Click(P(1400, 2050));  // on the line: selected
             // The drag starts on a point of the selected road, so it moves that point and leaves
             // it at the position of the last move.
             s.Drag(P(1000, 2000), {P(1100, 2000), P(1200, 1900)});
             EXPECT_EQ(road->GetPoint(0), P(1200, 1900));
             s.Character('8');  // the point 8 m north
             EXPECT_EQ(road->GetPoint(0), P(1200, 1892));
             // Without a selected point the drag and the key below act on the whole road. The drag
             // runs from (1600, 2025) to (1700, 2075), a shift of (100, 50), which takes point 2
             // from (1800, 2000) to (1900, 2050).
             s.Tool().SetSelectedPoint(nullptr, -1);
             s.Drag(P(1600, 2025), {P(1650, 2025), P(1700, 2075)});
             EXPECT_EQ(road->GetPoint(2), P(1900, 2050));
             // 3 is the keypad's lower right: 8 units on both axes.
             s.Character('3');
             EXPECT_EQ(road->GetPoint(2), P(1908, 2058));
         }},
        {"toggle, join, split, duplicate and simplify",
         [self](MapDrawTool& t) {
             S& s = self(t);
             MapVector* first = s.DrawRoad(52, P(1000, 2000), P(1400, 2100), P(1800, 2000));
             // This road begins 16 units, or 2 pixels, past the end of the first, close enough for
             // the two to be joined.
             MapVector* second = s.DrawRoad(52, P(1816, 2000), P(2000, 2000), P(2200, 2000));
             s.Click(P(2100, 2000));
             ASSERT_EQ(s.Selected(), second);
             s.Click(P(1400, 2050), CWToolState::kShift);
             ASSERT_EQ(s.Tool().GetSelection().size(), 2u);
             // The first road's end at 1800 is within the 24-unit range as well, yet the second
             // road's point has to be the one taken.
             s.Click(P(1816, 2000));  // the second's first point
             ASSERT_EQ(s.Tool().GetSelectedShape(), second);
             EXPECT_TRUE(s.view->IsCommandEnabled(CWDrawState::kJoinLines));
             // Toggling twice leaves the point's type as it was before the join.
             s.view->OnCommand(CWDrawState::kTogglePointType);
             s.view->OnCommand(CWDrawState::kTogglePointType);
             s.view->OnCommand(CWDrawState::kJoinLines);
             auto* joined = dynamic_cast<MapVector*>(s.Selected());
             ASSERT_EQ(s.Tool().GetSelection().size(), 1u);
             // Twice three points less one: the neighbouring ends at 1800 and 1816 have become a
             // single point.
             ASSERT_EQ(joined->GetPointCount(), 5);
             (void)first;
             // An inner point with neighbours on both sides, so the split leaves two shapes.
             s.Tool().SetSelectedPoint(joined, 3);
             s.view->OnCommand(CWDrawState::kSplitShape);
             ASSERT_EQ(s.Tool().GetSelection().size(), 2u);
             s.view->OnCommand(CWDrawState::kDuplicate);
             EXPECT_EQ(s.Tool().GetSelection().size(), 2u);
             s.view->OnCommand(CWDrawState::kSimplify);
         }},
        {"cut, and paste refused into another kind",
         [self](MapDrawTool& t) {
             S& s = self(t);
             MapVector* road = s.DrawRoad(52, P(1000, 2000), P(1400, 2100), P(1800, 2000));
             s.Click(P(1400, 2050));
             s.view->OnCommand(CWDrawState::kCut);
             EXPECT_TRUE(s.view->IsCommandEnabled(CWDrawState::kPaste));
             s.Use(9);
             s.view->OnCommand(CWDrawState::kPaste);
             // Layer 9 takes areas, so the line is turned away and remains without a parent, still
             // ready to be pasted elsewhere.
             EXPECT_EQ(road->GetParent(), nullptr);
             MapContainer* tracks = s.Use(53);
             s.view->OnCommand(CWDrawState::kPaste);
             // Layer 53 holds lines like 52. The cut object itself is inserted, not a copy, and
             // the paste is then used up.
             EXPECT_EQ(road->GetParent(), tracks);
             EXPECT_FALSE(s.view->IsCommandEnabled(CWDrawState::kPaste));
         }},
        {"an embankment change",
         [self](MapDrawTool& t) {
             S& s = self(t);
             MapVector* road = s.DrawRoad(52, P(1000, 2000), P(1400, 2100), P(1800, 2000));
             s.Click(P(1400, 2050));
             DialogPlayer player("Line Embankment Height", CLineEmbankment::kHeightEdit, "3", platform::IDOK);
             s.view->OnCommand(CWDrawState::kLineEmbankment);
             EXPECT_EQ(static_cast<MapLine*>(road)->GetEmbankmentHeight(), 3);
         }},
        {"points and shapes deleted with Delete and Backspace",
         [self](MapDrawTool& t) {
             S& s = self(t);
             MapVector* road = s.DrawRoad(52, P(1000, 2000), P(1400, 2100), P(1800, 2000));
             MapVector* other = s.DrawRoad(52, P(1000, 2600), P(1400, 2700), P(1800, 2600));
             s.Click(P(1400, 2050));
             // The first click selected the road, this one its point. Backspace then arrives as
             // character 8 and removes that point, not the road.
             s.Click(P(1000, 2000));  // its first point
             s.Character(8);
             EXPECT_EQ(road->GetPointCount(), 2);
             // Selecting the other road drops the point selection, so the Delete below, which
             // arrives as a key-down, takes the shape.
             s.Click(P(1400, 2650));
             ASSERT_EQ(s.Selected(), other);
             s.Key(platform::vk::Delete);  // no point selected: the shape
             EXPECT_EQ(other->GetParent(), nullptr);
             // a line of one point goes with its point
             s.Use(52);
             CChartwrightDoc::SetCurrentTool(CChartwrightDoc::kLineTool);
             s.Click(P(3000, 3300));
             MapObj* dot = s.Selected();
             ASSERT_NE(dot, nullptr);
             // A single click leaves a line whose one point is selected; removing it would leave a
             // shape without points, so the shape goes and the selection empties.
             s.Character(8);
             EXPECT_EQ(dot->GetParent(), nullptr);
             EXPECT_TRUE(s.Tool().GetSelection().empty());
         }},
    };
}

TEST(MapDrawToolSessions, EachUndoesToTheMapRedoesToTheEditsAndSurvivesTheSave)
{
    for (const EditSession& edit : EditSessions()) {
        SCOPED_TRACE(edit.name);
        MapDrawSessions t;
        t.SetUp();
        const MapDigest first = t.session.Digest();
        edit.run(t);
        t.Tool().DeselectAll();
        const MapDigest edited = t.session.Digest();
        // If a sequence changed nothing, the undo and redo checks below would pass without testing
        // anything.
        EXPECT_FALSE(edited == first);
        // Undoes to the start of the history, however many steps the sequence made, so the
        // sequences need not count them.
        while (t.session.document->CanUndo())
            t.session.document->Undo();
        EXPECT_TRUE(t.session.Digest() == first) << t.session.Digest().Difference(first);
        while (t.session.document->CanRedo())
            t.session.document->Redo();
        EXPECT_TRUE(t.session.Digest() == edited) << t.session.Digest().Difference(edited);
        ASSERT_TRUE(t.session.document->OnFileSave());
        // Taken after the save, so the reopened map is compared with the state that was written.
        const MapDigest saved = t.session.Digest();
        // The view refers to the document that Reopen replaces, so it has to go first.
        t.view.reset();
        ASSERT_TRUE(t.session.Reopen());
        EXPECT_TRUE(t.session.Digest() == saved) << t.session.Digest().Difference(saved);
        t.TearDown();
    }
}

} // namespace
