// The selection tool in the scenario editor over the demo: a selected unit
// dropped on ground its class cannot enter stands on the nearest cell it can,
// an entry point likewise on the nearest cell wheels can enter, and a
// double click opens the unit's window or, with its side selected, the entry
// point's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/intel/LocationSearch.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/pod/PodContainers.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using P = ZRPoint<int32_t>;

class EditorOfTheDemo : public PlotwrightDocument, public Win32ScenarioDocument {
public:
    bool ChooseEstabFile(std::string&) override { return false; }
    bool ChooseMapFile(std::string&) override { return false; }
    bool OpenMapDatabase() override
    {
        Win32ScenarioDocument::OpenMapDatabase();
        return true;
    }
    bool OpenEstabDatabase() override
    {
        Win32ScenarioDocument::OpenEstabDatabase();
        return true;
    }
    void ApplyMapSettings() override {}
    ~EditorOfTheDemo() override { CloseAll(); }
};

// Records the windows the tool asks the view to open.
class EditorArrowView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
    void OpenDataWindow(const ToolSelectedObject& object) override { opened.push_back(object); }
    void OpenSupplyEntryPointData(ScenSupplyEntryPoint* point) override { entryPoints.push_back(point); }
    std::vector<ToolSelectedObject> opened;
    std::vector<ScenSupplyEntryPoint*> entryPoints;
};

class ArrowInTheEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32GameAnimForce::Install();
        ASSERT_TRUE(editor.GetScenarioDatabase()->Open(folder.Demo().c_str(), CPodDatabase::kReadWrite));
        ASSERT_TRUE(editor.CheckDatabases(false));
        ASSERT_TRUE(editor.PrepareForEditing());
        ASSERT_TRUE(ScenarioDocument::CurrentIsEditor());
        view.SetPerspective(0);
        view.SetScaleStep(2);
        maptools::SelectTool(ToolArrow::kCode);
    }
    void TearDown() override
    {
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        GameAnimManager::DestroyInstance();
    }
    ToolEvent At(const P& point, bool shift = false)
    {
        ToolEvent event;
        event.x = static_cast<int16_t>(point.GetX() >> 2);
        event.y = static_cast<int16_t>(point.GetY() >> 2);
        event.shift = shift;
        event.view = &view;
        return event;
    }
    ToolState& Tool() { return *maptools::GetActiveTool(); }
    ToolSelections& Selection() { return ToolSelections::GetInstance(); }
    MapTerrainTable& Table() { return *editor.GetScenario()->GetTerrainTable(); }
    // A unit whose symbol tops its stack, away from the map's edges.
    ScenRealForce* FindUnit()
    {
        const ZRSize<int32_t> size = editor.GetScenario()->GetMap()->GetSize();
        for (CPodClassIterator<ScenRealForce> it(*editor.GetScenarioDatabase()); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            GameAnimForce* shown = unit ? unit->GetAnimForce() : nullptr;
            if (!shown || !unit->GetSubordinates().empty())
                continue;
            const P at = shown->GetDisplayPosition();
            if (at.GetX() < 5000 || at.GetY() < 5000 || at.GetX() > size.GetX() - 5000 ||
                at.GetY() > size.GetY() - 5000)
                continue;
            std::vector<ToolSelectedObject> found;
            Selection().FindForcesAt(&view, at, 2, found);
            if (!found.empty() && ToolSelectedForce::ForceOf(found.back()) == shown)
                return unit;
        }
        return nullptr;
    }
    // The nearest point in the four directions from `from` where the class
    // cannot stand, and where it would be snapped to.
    bool ImpassableNear(const P& from, int32_t movementClass, P& to, P& snapped)
    {
        for (int32_t reach = 500; reach <= 12000; reach += 250)
            for (const P& step : {P(reach, 0), P(-reach, 0), P(0, reach), P(0, -reach)}) {
                to = P(from.GetX() + step.GetX(), from.GetY() + step.GetY());
                snapped = to;
                SnapToPassableLocation(Table(), snapped, movementClass, 0);
                if (!(snapped == to))
                    return true;
            }
        return false;
    }
    void Drag(const P& from, const P& to)
    {
        Tool().OnLeftDragBegin(At(from));
        Tool().OnLeftDrag(At(P((from.GetX() + to.GetX()) / 2, (from.GetY() + to.GetY()) / 2)));
        Tool().OnLeftDrag(At(to));
        Tool().OnLeftDragEnd(At(to));
    }

    documenttest::ProgramFolder folder;
    EditorOfTheDemo editor;
    EditorArrowView view;
};

TEST_F(ArrowInTheEditor, ADraggedUnitStandsOnPassableGroundAtTheDropAndADoubleClickOpensItsWindow)
{
    ScenRealForce* unit = FindUnit();
    ASSERT_NE(unit, nullptr);
    GameAnimForce* shown = unit->GetAnimForce();
    const P from = shown->GetDisplayPosition();
    Tool().OnLeftClick(At(from));
    Tool().OnLeftSingleClick(At(from));
    ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);

    // Dropped on the nearest ground its class cannot enter (the river, a
    // lake): the unit stands on the passable cell nearest the drop.
    P to, expected;
    ASSERT_TRUE(ImpassableNear(from, unit->GetMovementClass(), to, expected));
    Drag(from, to);
    EXPECT_FALSE(Selection().IsDraggingUnits());
    EXPECT_EQ(unit->GetLocation(), expected);
    EXPECT_EQ(shown->GetDisplayPosition(), expected) << "the symbol jumps with it";
    EXPECT_LE(expected.DistanceTo(to), 500);

    // A double click on it opens its window, and only that.
    view.opened.clear();
    Tool().OnLeftDoubleClick(At(expected));
    ASSERT_EQ(view.opened.size(), 1u);
    EXPECT_EQ(view.opened[0].GetKind(), 4);
    EXPECT_EQ(ToolSelectedForce::ForceOf(view.opened[0]), shown);
    EXPECT_TRUE(view.entryPoints.empty());
}

TEST_F(ArrowInTheEditor, ADraggedEntryPointStandsWhereWheelsReachAndADoubleClickWithItsSideOpensIt)
{
    ScenSide* side = editor.GetScenario()->GetSides()[0].Get();
    ASSERT_NE(side, nullptr);
    ASSERT_FALSE(side->GetSupplyEntryPoints().empty()) << "the demo's sides have entry points";
    ScenSupplyEntryPoint* point = side->GetSupplyEntryPoints()[0].Get();
    ASSERT_NE(point, nullptr);
    // The drag starts from the point's own place, away from any unit.
    const P from = point->GetLocation();
    P to, expected;
    ASSERT_TRUE(ImpassableNear(from, 1, to, expected));

    Drag(from, to);
    EXPECT_FALSE(Selection().IsDraggingSupplyEntryPoint());
    EXPECT_EQ(Selection().GetSelectedSupplyEntryPoint(), point);
    EXPECT_TRUE(point->GetToolFlag()) << "the pressed point is marked";
    EXPECT_EQ(point->GetLocation(), expected) << "on the nearest cell a wheeled transport can enter";

    // With the side selected a double click there opens the point's window.
    Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    view.entryPoints.clear();
    Selection().Select(ToolSelectedSide(side));
    Tool().OnLeftDoubleClick(At(expected));
    ASSERT_EQ(view.entryPoints.size(), 1u);
    EXPECT_EQ(view.entryPoints[0], point);
    EXPECT_EQ(Selection().GetSelectedSupplyEntryPoint(), point);
}

} // namespace
