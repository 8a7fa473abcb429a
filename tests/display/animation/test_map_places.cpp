// The fixed places of the map: which supply entry points a game shows the
// player and the lines from a selected one, the editor's drag frame, the
// crossings shown primed; and the objects a build leaves in the manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/animation/GameAnimCrossingPoints.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/GameAnimSupplyEntryPoint.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"
#include "support/MapSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// Lines and frames as text, each with the draw offset it had.
class PlacesDrawLog : public GameAnimRefreshContext {
public:
    explicit PlacesDrawLog(const ZRMapViewOptions& options) : GameAnimRefreshContext(options) {}
    void SetDrawOffset(int32_t dx, int32_t dy) override { offset = {dx, dy}; }
    void GetDrawOffset(int32_t& dx, int32_t& dy) override
    {
        dx = offset.GetX();
        dy = offset.GetY();
    }
    void DrawRouteWhite(const RouteLeg&) override {}
    void DrawRouteYellow(const RouteLeg&) override {}
    void DrawRouteGreyOnBlue(const RouteLeg&) override {}
    void DrawRouteOliveOnBlue(const RouteLeg&) override {}
    void DrawRouteGrey(const RouteLeg&) override {}
    void DrawRouteOlive(const RouteLeg&) override {}
    void DrawWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawFrontageCircle(const GameAnimWayPointData&, const GameAnimTaskData&) override {}
    void DrawObjectiveCircle(const GameAnimWayPointData&) override {}
    void DrawSelectedWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawWayPointFrame(const GameAnimWayPointData&) override {}
    void DrawIconFrame(const ZRPoint<int32_t>& point) override
    {
        calls.push_back("frame " + Text(point) + " at " + Text(offset));
    }
    void DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, const ZRColor& colour,
                  int16_t width) override
    {
        calls.push_back("line " + Text(from) + " " + Text(to) + " " + std::to_string(colour.GetColor()) + " " +
                        std::to_string(width));
    }
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>&, const ZRColor&, int16_t) override {}
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    static std::string Text(const P& p) { return std::to_string(p.GetX()) + "," + std::to_string(p.GetY()); }

    P offset;
    std::vector<std::string> calls;
};

// Records the entry points drawn into the log, by name, with the offset of each.
class RecordedEntryPoints : public GameAnimSupplyEntryPoint {
public:
    explicit RecordedEntryPoints(CPodDatabase* database) : GameAnimSupplyEntryPoint(database) {}
    void DrawSymbol(GameAnimRefreshContext& context, ScenSupplyEntryPoint& entryPoint) override
    {
        auto& log = static_cast<PlacesDrawLog&>(context);
        log.calls.push_back(entryPoint.GetName() + (entryPoint.GetToolFlag() ? " lit" : "") + " at " +
                            PlacesDrawLog::Text(log.offset));
    }
};

class PlacesDocument : public scentest::TestDocument {
public:
    explicit PlacesDocument(bool editor) : scentest::TestDocument(nullptr, editor) {}
    ScenSide* GetPlayerSide() const override { return side; }
    ScenSide* side = nullptr;
};

class MapPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        builder.Settings("Places", scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 6, 7, 6, 0));
        own = maptest::AddNew<ScenSide>(db());
        other = maptest::AddNew<ScenSide>(db());
        own->SetOpposingSide(other);
        other->SetOpposingSide(own);
        builder.Root().AddSide(own);
        builder.Root().AddSide(other);
        north = EntryPoint(own, "North", {640, 0});
        south = EntryPoint(own, "South", {640, 1280});
        EntryPoint(other, "North", {1280, 0});
        unit = maptest::AddNew<ScenRealForce>(db());
        unit->SetSide(own);
        unit->SetLocation({1280, 640});
        north->AddForce(unit);
    }
    void TearDown() override
    {
        ToolSelections::ReleaseInstance();
        GameAnimManager::DestroyInstance();
        document.reset();
    }

    CPodDatabase& db() { return builder.Database(); }
    ScenSupplyEntryPoint* EntryPoint(ScenSide* side, const char* name, const P& at)
    {
        auto* point = maptest::AddNew<ScenSupplyEntryPoint>(db());
        point->SetName(name);
        point->SetSide(side);
        point->SetLocation(at);
        side->AddSupplyEntryPoint(point);
        return point;
    }
    void Open(bool editor)
    {
        document = std::make_unique<PlacesDocument>(editor);
        document->side = own;
    }
    std::vector<std::string> Draw(GameAnimSupplyEntryPoint& points, const ZRMapViewOptions& options)
    {
        PlacesDrawLog log(options);
        points.Refresh(log);
        return log.calls;
    }

    scentest::ScenarioBuilder builder;
    std::unique_ptr<PlacesDocument> document;
    ScenSide* own = nullptr;
    ScenSide* other = nullptr;
    ScenSupplyEntryPoint* north = nullptr;
    ScenSupplyEntryPoint* south = nullptr;
    ScenRealForce* unit = nullptr;
};

using Calls = std::vector<std::string>;

// A game shows the player's entry points that his schedule names, never the
// other side's of the same name; a selected one shows the lines to the units
// it supplies only while the view shows supply lines. The names are taken at
// the first drawing only.
TEST_F(MapPlaces, AGameShowsTheSchedulesEntryPointsOfThePlayersSide)
{
    Open(false);
    auto* schedule = maptest::AddNew<ScenReinforcementSchedule>(db());
    schedule->AddEntryPoint(north);
    own->SetReinforcementSchedule(schedule);
    RecordedEntryPoints points(&db());
    ZRMapViewOptions options;
    EXPECT_EQ(Draw(points, options), Calls{"North at -8,-8"});

    north->SetSelected(true);
    EXPECT_EQ(Draw(points, options), Calls{"North at -8,-8"});
    options.NextLinkDisplay();
    ASSERT_EQ(options.GetLinkDisplay(), 1);
    // Black under the unit's supply colour (green, bright, for a good route).
    EXPECT_EQ(Draw(points, options), (Calls{"line 640,0 1280,640 0 3", "line 640,0 1280,640 65280 1",
                                            "North at -8,-8"}));
    north->SetSelected(false);

    schedule->AddEntryPoint(south);
    EXPECT_EQ(Draw(points, options), Calls{"North at -8,-8"});
    // Without a schedule a fresh map shows every supply entry point of the side.
    own->SetReinforcementSchedule(nullptr);
    RecordedEntryPoints fresh(&db());
    EXPECT_EQ(Draw(fresh, options), (Calls{"North at -8,-8", "South at -8,-8"}));
}

// The editor shows every entry point of the side; while an entry point is
// dragged, the highlighted one shows a frame shifted by the drag at the zoom.
TEST_F(MapPlaces, TheEditorFramesOnlyTheHighlightedEntryPointWhileDragged)
{
    Open(true);
    RecordedEntryPoints points(&db());
    ZRMapViewOptions options;
    options.SetScaleStep(3);
    south->SetToolFlag(true);
    EXPECT_EQ(Draw(points, options), (Calls{"North at -8,-8", "South lit at -8,-8"}));
    ToolSelections::GetInstance().SetDragOffset({80, -40});
    ToolSelections::GetInstance().SetDraggingSupplyEntryPoint(true);
    EXPECT_EQ(Draw(points, options), (Calls{"North at -8,-8", "South lit at -8,-8", "frame 640,1280 at 2,-13"}));
}

// Primed is more than half the capacity prepared: 1201 of a light road
// bridge's 2400, not 1200; a plain crossing of no capacity at its first point.
TEST_F(MapPlaces, ACrossingIsShownPrimedPastHalfItsCapacity)
{
    struct Case {
        int kind;
        int32_t prepared;
        bool primed;
    };
    const Case cases[] = {{2, 1201, true}, {2, 1200, false}, {0, 1, true}, {0, 0, false}};
    ASSERT_EQ(ScenCrossingPoint::GetKindCapacity(2), 2400);
    ASSERT_EQ(ScenCrossingPoint::GetKindCapacity(0), 0);
    for (const Case& c : cases) {
        ScenCrossingPoint crossing;
        crossing.SetKind(c.kind);
        crossing.SetDemolitionPreparation(c.prepared);
        EXPECT_EQ(GameAnimCrossingPoints::IsShownPrimed(crossing), c.primed) << c.kind << " " << c.prepared;
    }
}

// What the manager holds after a build, in drawing order. A game: the
// crossings, the opposing side's units, both sides' contacts, the player's
// units, the orders, the entry points and the selection. The editor: the
// four common objects and two handlers for each side.
TEST_F(MapPlaces, ABuildLeavesItsObjectsInDrawingOrder)
{
    GameAnimCrossingPoints::SetFactory([](CPodDatabase* database) { return new GameAnimCrossingPoints(database); });
    GameAnimSupplyEntryPoint::SetFactory(
        [](CPodDatabase* database) { return new GameAnimSupplyEntryPoint(database); });
    const auto layers = [] {
        std::vector<std::pair<std::string, int32_t>> found;
        for (GameAnimObject* object : GameAnimManager::GetInstance().GetObjects()) {
            std::string name = dynamic_cast<GameAnimCrossingPoints*>(object)     ? "crossings"
                               : dynamic_cast<GameAnimSupplyEntryPoint*>(object) ? "entry points"
                               : dynamic_cast<GameAnimGameTaskHandler*>(object)  ? "orders"
                               : dynamic_cast<GameAnimSelections*>(object)       ? "selection"
                               : dynamic_cast<GameAnimRealForceHandler*>(object) ? "units"
                               : dynamic_cast<GameAnimEnemyForceHandler*>(object) ? "contacts"
                                                                                  : "other";
            found.emplace_back(name, object->GetLayer());
        }
        return found;
    };
    using Layers = std::vector<std::pair<std::string, int32_t>>;
    Open(false);
    GameAnimObjectBuilder(own).BuildForSide();
    EXPECT_EQ(layers(), (Layers{{"crossings", -512},
                                {"other", -384}, // the eliminated units
                                {"units", -255},
                                {"contacts", -128},
                                {"contacts", -128},
                                {"units", 0},
                                {"orders", 128},
                                {"entry points", 255},
                                {"selection", 383}}));
    EXPECT_EQ(own->GetRealForceAnimHandler()->GetLayer(), 0);
    EXPECT_EQ(other->GetRealForceAnimHandler()->GetLayer(), -255);
    EXPECT_EQ(document->GetGameTaskHandler()->GetManager(), &GameAnimManager::GetInstance());
    // The manager's handler goes with the manager, and the document forgets it.
    GameAnimManager::DestroyInstance();
    EXPECT_EQ(document->GetGameTaskHandler(), nullptr);

    Open(true);
    GameAnimObjectBuilder(&builder.Root()).BuildForScenario();
    EXPECT_EQ(layers(), (Layers{{"crossings", -512},
                                {"contacts", -128},
                                {"contacts", -128},
                                {"units", 0},
                                {"units", 0},
                                {"orders", 128},
                                {"entry points", 255},
                                {"selection", 383}}));
    GameAnimCrossingPoints::SetFactory(nullptr);
    GameAnimSupplyEntryPoint::SetFactory(nullptr);
}

} // namespace
