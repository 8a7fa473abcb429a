// The route and sight tools on the demo's map, drawn by the game's view and
// written to pictures (test-output/sight-route-*.png): a foot route across
// the river and back, a unit's routes, a sight line up the highest hill and
// the area that its top sees; and the unit tools with what the selection holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "scenario/model/ColorBlends.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

namespace {

using P = ZRPoint<int32_t>;

// Fixture that gives each test its own program folder, loaded demo game and on-screen view. The
// tools, the selection and the animation manager are reached through static calls and hold state
// outside the fixture, so TearDown has to clear them or one test's state would carry into the
// next.
class SightRouteDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map's pictures, so that the routes and sight lines lie on the ground.
        namespace fs = std::filesystem;
        const std::string built = documenttest::BundledFolder();
        fs::copy_file(built + "/Maps/Valmoro.hbp.cache", folder.path + "/Maps/Valmoro.hbp.cache");
        fs::create_directories(folder.path + "/Graphics/Map");
        fs::copy(built + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default", fs::copy_options::recursive);
        document = CreateGameDocumentForScenario(folder.Demo());
        ASSERT_NE(document, nullptr);
        CPodDatabase& database = *document->GetScenarioDatabase();
        // The loop doesn't stop at a match, so if two commands carried this name the last would be
        // used. The pointer belongs to the document's database.
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ")
                command = it.Current();
        ASSERT_NE(command, nullptr);
        CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
        database.Add(player.Get());
        player->SetName("78th Infantry Division HQ");
        player->SetCommand(command);
        document->LoadGame(player.Get(), false);
        Win32GameAnimForce::Install();
        GameAnimObjectBuilder(command->GetSide()).BuildForSide();
        document->InitialiseMapDrawing(false);
        view = new Win32GameView();
        document->AddView(view);
        namespace st = platform::styles;
        // A popup window has no frame, so the picture is the full 1024 by 768 pixels and its
        // middle is (512, 384). The pixel checks in the tests rely on both.
        ASSERT_TRUE(
            platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0));
        // Tests turn map points into window points after a picture is drawn, so the view has to
        // stay where the test put it.
        view->SetEdgeScrolling(false);
        maptools::SelectTool(ToolArrow::kCode);
        std::filesystem::create_directories(OutputFolder());
    }
    void TearDown() override
    {
        // Tools and selection go first, while the view and the animated units they refer to still
        // exist; the document and the animation manager follow last.
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so the view may never
        // have been made.
        if (view) {
            platform::DestroyWindow(*view);
            delete view;
        }
        document.reset();
        GameAnimManager::DestroyInstance();
    }
    static std::string OutputFolder() { return std::string(HALBERD_PROGRAM_DIR) + "/../test-output"; }

    // Builds the mouse event a tool would get for a map point. The coordinates are map units
    // shifted right by the scale step: at step 2, x = 10003 becomes 2500, which stands for 10000,
    // so up to 3 units are lost. The result must fit 16 bits, which at step 2 allows map
    // coordinates up to 131071.
    ToolEvent At(const P& point, bool control = false) const
    {
        ToolEvent event;
        // The step is read at the time of the call, so set the zoom before making an event; one
        // made earlier would point elsewhere.
        const int16_t zoom = view->GetScaleStep();
        event.x = static_cast<int16_t>(point.GetX() >> zoom);
        event.y = static_cast<int16_t>(point.GetY() >> zoom);
        event.control = control;
        event.view = view;
        return event;
    }
    // Dereferences the active tool without a check, so some tool must be selected. Ask again after
    // selecting another tool rather than keeping the reference.
    ToolState& Tool() { return *maptools::GetActiveTool(); }
    ToolSelections& Selection() { return ToolSelections::GetInstance(); }
    MapTerrainTable& Table() { return *document->GetScenario()->GetTerrainTable(); }

    // The player's shown battalions, the top of their stacks.
    std::vector<ScenRealForce*> Battalions()
    {
        std::vector<ScenRealForce*> found;
        for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            GameAnimForce* shown = unit ? unit->GetAnimForce() : nullptr;
            // Keeps only units of the player's side that are on the map and have nothing under
            // them, which leaves out headquarters with subordinates.
            if (!shown || unit->GetSide() != command->GetSide() || !unit->GetSubordinates().empty())
                continue;
            std::vector<ToolSelectedObject> stack;
            Selection().FindForcesAt(view, shown->GetDisplayPosition(), view->GetScaleStep(), stack);
            // The last entry of the stack is its top. A unit lower down is skipped because a click
            // at its position would pick the one above it, and the tests click on units by
            // position.
            if (!stack.empty() && ToolSelectedForce::ForceOf(stack.back()) == shown)
                found.push_back(unit);
        }
        return found;
    }
    void SelectUnit(ScenRealForce* unit)
    {
        // Select adds to what is already selected, so clearing first is what leaves exactly this
        // unit.
        Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        Selection().Select(ToolSelectedForce(unit->GetAnimForce(), 4));
    }

    // Paints the view, saves the picture and returns the window's own buffer, not a copy. Finish
    // checking one picture before drawing the next.
    const platform::Image& Draw(const std::string& name)
    {
        platform::InvalidateRect(*view, nullptr, false);
        // No message loop runs in the tests, so the paint message is handed straight to the window
        // procedure.
        view->WindowProc(platform::msg::Paint, 0, 0);
        const platform::Image& picture = *platform::GetWindowBuffer(*view);
        // An EXPECT, since GoogleTest's ASSERT macros can't be used in a function that returns a
        // value. A failed write still lets the pixel checks run.
        EXPECT_TRUE(platform::WritePngFile(picture, OutputFolder() + "/sight-route-" + name + ".png"));
        return picture;
    }
    // A pixel of the colour within the radius of the window point.
    static bool HasColourNear(const platform::Image& picture, platform::Point at, platform::Color colour, int radius)
    {
        // Searches a square of 2 * radius + 1 pixels a side, so radius 1 looks at 9 pixels and
        // radius 2 at 25. The colour must match exactly, and the caller keeps the square inside
        // the picture.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (picture.GetColor(at.x + dx, at.y + dy) == colour)
                    return true;
        return false;
    }
    // The highest of the points on a 500-unit lattice.
    P HighestPoint()
    {
        const ZRSize<int32_t> size = document->GetMap()->GetSize();
        // The map's centre is the first candidate and the answer if nothing is higher. The lattice
        // stays 2000 units clear of the edges, and on equal heights the point found first wins.
        P best(size.GetX() / 2, size.GetY() / 2);
        int32_t height = Table().GetAltitude(best);
        for (int32_t y = 2000; y < size.GetY() - 2000; y += 500)
            for (int32_t x = 2000; x < size.GetX() - 2000; x += 500)
                if (Table().GetAltitude(P(x, y)) > height) {
                    height = Table().GetAltitude(P(x, y));
                    best = P(x, y);
                }
        return best;
    }

    documenttest::ProgramFolder folder;
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    // Borrowed from the document's database, so not to be used once the document is reset.
    ScenCommand* command = nullptr;
    // Owned by the fixture although the document also knows it; TearDown destroys the window and
    // then deletes it.
    Win32GameView* view = nullptr;
};

const platform::Color kRouteGreen = platform::RGB(0, 255, 0);
const platform::Color kRouteBlack = platform::RGB(0, 0, 0);
// Stands for the cells a route search reached, and also for the observer's own cell in the sight
// area.
const platform::Color kReachedRed = platform::RGB(255, 0, 0);

TEST_F(SightRouteDemo, AFootRouteAcrossTheRiverAndBackIsDrawnWithItsTime)
{
    std::vector<ScenRealForce*> units = Battalions();
    ASSERT_FALSE(units.empty());
    // The battalion nearest the map's middle, between the river's crossings
    // (near the western edge a foot route has no crossing within its reach).
    const int32_t middle = document->GetMap()->GetSize().GetX() / 2;
    // Distance from the middle counts east to west only, as the crossings are spread along that
    // axis.
    const auto offMiddle = [&](const ScenRealForce* unit) {
        return std::abs(unit->GetAnimForce()->GetDisplayPosition().GetX() - middle);
    };
    const ScenRealForce* central = units.front();
    for (const ScenRealForce* unit : units)
        if (offMiddle(unit) < offMiddle(central))
            central = unit;
    const P start = central->GetAnimForce()->GetDisplayPosition();
    // Northwards until a foot route would cross the river.
    P end = start;
    // Smaller y is further north, held at 500 so the end stays on the map. With the start at y =
    // 9000 the ends tried are 8000, 7500, 7000 and so on. The last one tried is judged only by the
    // assertion below.
    for (int32_t step = 1000; step < 15000 && !IsAcrossRiver(start, end); step += 500)
        end = P(start.GetX(), std::max(500, start.GetY() - step));
    ASSERT_TRUE(IsAcrossRiver(start, end));

    view->ZoomAndCentre(2, P((start.GetX() + end.GetX()) / 2, (start.GetY() + end.GetY()) / 2));
    maptools::SelectPathTool(0, 1);
    ASSERT_EQ(maptools::GetActiveToolCode(), ToolPath::kCode);
    const uint32_t times[2] = {0, 0};
    uint32_t found[2] = {times[0], times[1]};
    const P legs[2][2] = {{start, end}, {end, start}};
    for (int leg = 0; leg < 2; ++leg) {
        // The first click of a pair sets the start and the second the end, which makes the route.
        // The second leg therefore begins anew with its own start.
        Tool().OnLeftClick(At(legs[leg][0]));
        Tool().OnLeftClick(At(legs[leg][1]));
        ASSERT_NE(Selection().GetRouteDisplay(), nullptr) << leg;
        // Each search overwrites the last travel time, so it is read inside the loop. The bound
        // below is 6 km/h, or 100 m a minute: ends 3000 m apart need at least 30 minutes.
        found[leg] = ToolPath::LastTravelTime().GetMinutes();
        // On foot no faster than 6 km/h along the straight line.
        EXPECT_GE(found[leg], uint32_t(start.DistanceTo(end) / 100)) << leg;
    }
    // A copy of the way back, the leg run last. At least three points means it has a bend or stop
    // between its ends.
    const std::vector<P> route = Selection().GetRouteDisplay()->GetPoints();
    ASSERT_GE(route.size(), 3u);

    const platform::Image& picture = Draw("river");
    // At the route's point nearest the window's middle, a green core on a black edge.
    platform::Point nearest = view->MapToWindow(route.front());
    const auto off = [](platform::Point p) { return std::abs(p.x - 512) + std::abs(p.y - 384); };
    for (const P& point : route)
        if (off(view->MapToWindow(point)) < off(nearest))
            nearest = view->MapToWindow(point);
    // (a detour to a crossing may keep the route off the middle: inside the window is enough)
    ASSERT_TRUE(nearest.x >= 3 && nearest.x < 1021 && nearest.y >= 3 && nearest.y < 765);
    // The 3-pixel margin asserted above keeps both searches, which reach 1 and 2 pixels out,
    // within the picture.
    EXPECT_TRUE(HasColourNear(picture, nearest, kRouteGreen, 1));
    EXPECT_TRUE(HasColourNear(picture, nearest, kRouteBlack, 2));
    int red = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            red += picture.GetColor(x, y) == kReachedRed;
    EXPECT_GT(red, 20) << "the cells the search reached";

    // Choosing a tool removes the route.
    maptools::SelectTool(ToolLOS::kCode);
    EXPECT_EQ(Selection().GetRouteDisplay(), nullptr);
}

TEST_F(SightRouteDemo, AUnitRouteStartsAtTheUnitAndAControlClickMovesItsStart)
{
    std::vector<ScenRealForce*> units = Battalions();
    ASSERT_GE(units.size(), 2u);
    view->SetScaleStep(2);
    SelectUnit(units[0]);
    // The unit must be selected before the tool: the tool takes its start and occupancy kind from
    // the selection, with no click for the start.
    maptools::SelectPathTool(3, 1);
    ToolPath& path = static_cast<ToolPath&>(Tool());
    const P first = units[0]->GetAnimForce()->GetDisplayPosition();
    EXPECT_TRUE(path.IsStartPlaced());
    EXPECT_EQ(path.GetRequest().GetStartPoint(), first);
    EXPECT_EQ(path.GetRequest().GetOccupancyKind(), units[0]->GetSignatureClass());
    EXPECT_EQ(path.GetRequest().GetOwnStrength(), 0) << "no threat avoidance";

    // One click per target is enough, because the start stays at the unit after a route is found.
    for (const P& target : {first + P(1500, 0), first + P(0, 1500)}) {
        Tool().OnLeftClick(At(target));
        ASSERT_NE(Selection().GetRouteDisplay(), nullptr);
        EXPECT_LE(Selection().GetRouteDisplay()->GetPoints().front().DistanceTo(first), 150);
        EXPECT_TRUE(path.IsStartPlaced());
    }

    const P second = units[1]->GetAnimForce()->GetDisplayPosition();
    // A control click replaces the selected unit instead of adding to it, moves the start there
    // and drops the old route. The next plain click sets a target again.
    Tool().OnLeftClick(At(second, true));
    ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(Selection().GetSelectedForces().front()), units[1]->GetAnimForce());
    EXPECT_EQ(path.GetRequest().GetStartPoint(), second);
    EXPECT_EQ(Selection().GetRouteDisplay(), nullptr) << "the selection changed";
    Tool().OnLeftClick(At(second + P(1500, 0)));
    ASSERT_NE(Selection().GetRouteDisplay(), nullptr);
    EXPECT_LE(Selection().GetRouteDisplay()->GetPoints().front().DistanceTo(second), 150);

    // The formation kinds weigh the enemy's fire along the way.
    for (int32_t kind : {6, 7}) {
        maptools::SelectPathTool(kind, 1);
        const ToolPath& formation = static_cast<ToolPath&>(Tool());
        EXPECT_EQ(formation.GetRequest().GetOccupancyOption(), 1) << kind;
        EXPECT_GT(formation.GetRequest().GetOwnStrength(), 0) << kind;
    }
}

TEST_F(SightRouteDemo, ASightLineUpTheHillAndTheAreaFromItsTop)
{
    const P top = HighestPoint();
    const ZRSize<int32_t> size = document->GetMap()->GetSize();
    // From 3 km below the top, on the side away from the nearer edge.
    const P foot(top.GetX() > size.GetX() / 2 ? top.GetX() - 3000 : top.GetX() + 3000, top.GetY());
    // The foot lies 3000 units towards the map's middle: on a map 40000 wide, a top at x = 30000
    // gives 27000 and one at 5000 gives 8000. The line must really climb for the test to mean
    // anything.
    ASSERT_LT(Table().GetAltitude(foot), Table().GetAltitude(top));
    view->ZoomAndCentre(2, P((top.GetX() + foot.GetX()) / 2, top.GetY()));

    maptools::SelectTool(ToolLOS::kCode);
    Tool().OnLeftDragBegin(At(foot));
    Tool().OnLeftDrag(At(top));
    // Copied, because ending the drag empties the view's line. The picture is drawn before that
    // for the same reason.
    const std::vector<ToolSightElement> line = view->GetSightLine();
    ASSERT_GE(line.size(), 20u);
    const platform::Image& up = Draw("hill");
    const ToolSightElement& last = line.back();
    if (last.value > CPodFloat(0)) {
        // The stretch between the last two elements takes the colour of the later one, so its
        // midpoint is tested. When the last value is not above zero there is no colour to look
        // for.
        const ToolSightElement& before = line[line.size() - 2];
        const P middle((last.point.GetX() + before.point.GetX()) / 2, (last.point.GetY() + before.point.GetY()) / 2);
        EXPECT_TRUE(HasColourNear(up, view->MapToWindow(middle), Win32ScenarioView::LineOfSightColour(last.value), 1));
    }
    Tool().OnLeftDragEnd(At(top));
    EXPECT_TRUE(view->GetSightLine().empty());

    maptools::SelectTool(ToolLOSArea::kCode);
    Tool().OnLeftSingleClick(At(top));
    const std::vector<ToolSightElement>& area = view->GetSightArea();
    EXPECT_GT(area.size(), 1000u) << "a hill top sees far";
    const platform::Image& around = Draw("ridge");
    EXPECT_TRUE(HasColourNear(around, view->MapToWindow(top), kReachedRed, 1)) << "the observer's own cell";
}

TEST_F(SightRouteDemo, TheUnitToolsReadTheSelectionAtEveryStep)
{
    std::vector<ScenRealForce*> units = Battalions();
    ASSERT_GE(units.size(), 2u);
    view->SetScaleStep(2);

    // Two units selected: the threat tool starts with an empty selection;
    // one real unit stays, its task objects cleared.
    SelectUnit(units[0]);
    Selection().Select(ToolSelectedForce(units[1]->GetAnimForce(), 4));
    maptools::SelectTool(ToolUnitToUnitLOS::kCode);
    EXPECT_TRUE(Selection().GetSelectedForces().empty());
    EXPECT_EQ(Tool().GetCursorCode(), 28);
    Tool().OnLeftClick(At(units[1]->GetAnimForce()->GetDisplayPosition()));
    ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);
    maptools::SelectTool(ToolUnitToUnitLOS::kCode);
    EXPECT_EQ(Selection().GetSelectedForces().size(), 1u);

    // A unit's line follows the drag until the unit dies and goes.
    SelectUnit(units[0]);
    maptools::SelectTool(ToolUnitLOS::kCode);
    GameAnimForce* observer = units[0]->GetAnimForce();
    // The position is kept by value because the observer is deleted below, while later drags still
    // start from it.
    const P from = observer->GetDisplayPosition();
    // The drag begins 800 units away from the unit, yet the line must start at the unit itself.
    Tool().OnLeftDragBegin(At(from + P(800, 0)));
    Tool().OnLeftDrag(At(from + P(1600, 0)));
    ASSERT_FALSE(view->GetSightLine().empty());
    EXPECT_EQ(view->GetSightLine().front().point, from);
    observer->Kill();
    // Purging deletes the killed object and takes it out of the selection; the observer pointer is
    // dead from here on.
    GameAnimManager::GetInstance().PurgeDeadObjects();
    EXPECT_TRUE(Selection().GetSelectedForces().empty()) << "a deleted unit leaves the selection";
    Tool().OnLeftDrag(At(from + P(2400, 0)));
    EXPECT_TRUE(view->GetSightLine().empty());
    Tool().OnLeftDragEnd(At(from + P(2400, 0)));

    // A drag begun with nothing selected shows nothing.
    Tool().OnLeftDragBegin(At(from));
    Tool().OnLeftDrag(At(from + P(1600, 0)));
    EXPECT_TRUE(view->GetSightLine().empty());
}

TEST_F(SightRouteDemo, LocateThreatsDrawsALineFromEachThreatInItsColour)
{
    std::vector<ScenRealForce*> units = Battalions();
    ASSERT_FALSE(units.empty());
    ScenRealForce* unit = units.front();
    ASSERT_NE(unit->GetVisibleThreats(), nullptr);
    // An enemy contact with a picture on the map, 2 km away, threatening the unit.
    ScenIntelEnemyForce* contact = nullptr;
    // Stops at the first enemy contact that is on the map and was sighted just now, with an age of
    // 0.
    for (CPodClassIterator<ScenIntelEnemyForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && !contact;
         it.Next())
        if (it.Current() && it.Current()->GetAnimForce() && it.Current()->GetSightingAge() == 0 &&
            it.Current()->GetSide() != command->GetSide())
            contact = it.Current();
    ASSERT_NE(contact, nullptr) << "the demo's first hour shows the enemy";
    ScenUnitThreat threat(unit, contact);
    threat.SetValue(CPodFloat(0.5));
    unit->GetVisibleThreats()->AddThreat(threat);
    // The drawing reads the animated unit's own list of threats, so the new threat must be brought
    // over by a refresh. It was added last and so is the last one shown.
    unit->GetAnimForce()->GetData().Refresh(*unit);
    ASSERT_FALSE(unit->GetAnimForce()->GetData().GetVisibleThreats().empty());
    const GameAnimThreat& shown = unit->GetAnimForce()->GetData().GetVisibleThreats().back();
    // The shown intensity is the threat's value times 1.3, here 0.65.
    EXPECT_EQ(shown.intensity, CPodFloat(0.5) * CPodFloat(1.3));

    const P from = contact->GetAnimForce()->GetDisplayPosition(), to = unit->GetAnimForce()->GetDisplayPosition();
    const P middle((from.GetX() + to.GetX()) / 2, (from.GetY() + to.GetY()) / 2);
    // At step 2 a distance of 3000 units covers 750 pixels, just within the window's height of
    // 768; longer lines use step 4.
    view->ZoomAndCentre(from.DistanceTo(to) > 3000 ? 4 : 2, middle);
    SelectUnit(unit);
    maptools::SelectTool(ToolUnitToUnitLOS::kCode);
    ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);
    const platform::Image& picture = Draw("threats");
    const ZRColor colour = BlackToRedColor(shown.intensity);
    const platform::Color expected =
        platform::RGB(colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    EXPECT_TRUE(HasColourNear(picture, view->MapToWindow(middle), expected, 1));

    // Another tool draws no threats.
    maptools::SelectTool(ToolArrow::kCode);
    // The unit is selected again and the view is not moved, so only the tool differs and the same
    // pixel can be compared.
    SelectUnit(unit);
    EXPECT_FALSE(HasColourNear(Draw("no-threats"), view->MapToWindow(middle), expected, 1));
}

} // namespace
