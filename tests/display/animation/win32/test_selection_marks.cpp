// What the selection layer draws for the selected units: the lines of the
// one selected unit by the view's line setting, none for two, none while the
// line-of-sight tool is active, and nothing of a destroyed unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../scenario/model/VictoryTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Records the lines drawn, with their colours and widths, and the corners.
class SelectionMarksLog : public GameAnimRefreshContext {
public:
    explicit SelectionMarksLog(const ZRMapViewOptions& options) : GameAnimRefreshContext(options) {}
    void SetDrawOffset(int32_t dx, int32_t dy) override { offset = {dx, dy}; }
    void GetDrawOffset(int32_t& dx, int32_t& dy) override
    {
        dx = offset.GetX();
        dy = offset.GetY();
    }
    void DrawSelectionCorners(const ZRRect<int32_t>&) override { calls.push_back("corners"); }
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
    void DrawIconFrame(const ZRPoint<int32_t>&) override {}
    void DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, const ZRColor& colour,
                  int16_t width) override
    {
        calls.push_back("line " + std::to_string(from.GetX()) + "," + std::to_string(from.GetY()) + " " +
                        std::to_string(to.GetX()) + "," + std::to_string(to.GetY()) + " " +
                        std::to_string(colour.GetColor()) + " " + std::to_string(width));
    }
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>&, const ZRColor&, int16_t) override {}
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    ZRPoint<int32_t> offset;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class SelectionMarks : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        hq->SetLocation(P(1600, 1600));
        depot = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(800, 2400));
        Win32GameAnimForce::Install();
        GameAnimManager::DestroyInstance();
        GameAnimObjectBuilder(allies).BuildForSide();
        options.SetScaleStep(4);
    }
    void TearDown() override
    {
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        GameAnimManager::DestroyInstance();
    }
    static void Select(ScenRealForce* unit, int32_t kind = 4)
    {
        ToolSelections::GetInstance().Select(ToolSelectedForce(unit->GetAnimForce(), kind));
    }
    Calls Draw()
    {
        SelectionMarksLog log(options);
        GameAnimSelections().Refresh(log);
        return log.calls;
    }

    ScenRealForce* depot = nullptr;
    ZRMapViewOptions options;
};

// The one selected unit shows the line from its supply base under the
// supply setting, in the dark shade of its route's state over black; with
// no lines, or with two units selected, no line is drawn.
TEST_F(SelectionMarks, OneSelectedUnitShowsTheLinesOfTheViewsSetting)
{
    hq->SetSupplyBase(depot);
    hq->GetAnimForce()->GetData().SetSupplyRouteState(0);
    EXPECT_EQ(Draw(), Calls{});
    Select(hq);
    options.NextLinkDisplay();
    ASSERT_EQ(options.GetLinkDisplay(), 1);
    const GameAnimForce& base = *depot->GetAnimForce();
    const std::string from = std::to_string(base.GetDisplayPosition().GetX()) + "," +
                             std::to_string(base.GetDisplayPosition().GetY());
    EXPECT_EQ(Draw(), (Calls{"line " + from + " 1600,1600 0 3", "line " + from + " 1600,1600 32768 1", "corners"}));

    // Two units: their corners only.
    Select(depot);
    EXPECT_EQ(Draw(), (Calls{"corners", "corners"}));
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);

    // No lines at all with the setting None.
    Select(hq);
    options.NextLinkDisplay();
    ASSERT_EQ(options.GetLinkDisplay(), 2);
    EXPECT_EQ(Draw(), Calls{"corners"});
}

// While the unit-to-unit line-of-sight tool is active the one selected unit
// shows the lines from the contacts that threaten it, even with the lines
// set to None: black under a red as strong as the threat.
TEST_F(SelectionMarks, TheLineOfSightToolShowsTheThreatsLines)
{
    options.NextLinkDisplay();
    options.NextLinkDisplay();
    ASSERT_EQ(options.GetLinkDisplay(), 2);
    Select(hq);
    maptools::SelectTool(13);
    ASSERT_EQ(maptools::GetChosenToolCode(), 13);
    ScenIntelEnemyForce* contact = allies->GetEnemyForceAnimHandler()->GetUnits().empty()
                                       ? nullptr
                                       : dynamic_cast<ScenIntelEnemyForce*>(
                                             allies->GetEnemyForceAnimHandler()->GetUnits().front()->GetForce());
    ASSERT_NE(contact, nullptr) << "the allies see the axis unit";
    contact->SetStatus(ScenBaseForce::kStatusOnMap);
    contact->SetLocation(P(2400, 800));
    // Seen now and held: a threat the snapshot keeps.
    contact->SetLastSeenTime(ScenarioNow());
    contact->SetHoldTime(ZRDuration(30));
    contact->SetDisplayChanged(true);
    contact->GetAnimForce()->ResetFromUnit();
    ScenUnitThreat threat(hq, contact);
    threat.SetValue(CPodFloat(1.0));
    hq->GetVisibleThreats()->AddThreat(threat);
    hq->GetAnimForce()->GetData().Refresh(*hq); // the lines come from the snapshot
    const ZRPoint<int32_t> from = contact->GetAnimForce()->GetDisplayPosition();
    const std::string line = "line " + std::to_string(from.GetX()) + "," + std::to_string(from.GetY()) + " 1600,1600 ";
    EXPECT_EQ(Draw(), (Calls{line + "0 5", line + "255 3", "corners"}));
}

// A destroyed unit is no longer drawn by the selection that still holds it.
TEST_F(SelectionMarks, ADestroyedUnitIsNotDrawn)
{
    Select(hq);
    Select(depot);
    ASSERT_EQ(GameAnimSelections::CollectSelectedUnits().size(), 2u);
    depot->SetStatus(ScenBaseForce::kStatusDestroyed);
    depot->SetDisplayChanged(true);
    depot->GetAnimForce()->UpdateFromUnit(*depot, true);
    EXPECT_EQ(GameAnimSelections::CollectSelectedUnits(), (std::vector<GameAnimForce*>{hq->GetAnimForce()}));
    EXPECT_EQ(Draw(), Calls{"corners"});
}

} // namespace
