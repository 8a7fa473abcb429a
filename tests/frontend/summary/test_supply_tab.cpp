// The summary pane's supply tab: each entry point's daily share of the
// side's supply, the graph styles, and the active series and the map's
// selected entry point following each other.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/OrdersTestSupport.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/game/FGIconRadioButton.h"
#include "frontend/summary/FGSupplyTab.h"
#include "ksui/drawing/KSGraphControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/text.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

class SupplyHost : public KSContainerControl {
};

class SupplyDocument : public scentest::TestGameDocument {
public:
    ScenSide* GetPlayerSide() const override { return side; }
    ScenSide* side = nullptr;
};

// The tab is created on first use, not in SetUp, so that a test can add its entry points before
// the tab reads them. It lives inside host, and the tests reach it through Tab().
class SupplyTabTest : public ::testing::Test {
protected:
    // The fixed text engine keeps text measurements, and with them the layout, independent of the
    // machine's fonts. The side lists daily priorities for 4 days, a limit that the share test
    // goes beyond on purpose.
    void SetUp() override
    {
        platform::SetTextEngine(platform::CreateFixedTextEngine());
        document.side = world.side;
        world.side->SyncDailySupplyPriorities(4);
    }
    // The host goes first so that its controls are gone before the selection and the text engine
    // they use are taken away.
    void TearDown() override
    {
        host.reset();
        ToolSelections::ReleaseInstance();
        platform::SetTextEngine(nullptr);
    }
    // Adds an entry point with priorities for the given number of days. Days count from 1, so
    // open[0] belongs to day 1, and open must not have more entries than days.
    ScenSupplyEntryPoint* Point(const char* name, int days, std::vector<int32_t> open)
    {
        ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*world.side, name, {1000, 2000});
        point->SyncDailyPriorities(days);
        for (std::size_t d = 0; d < open.size(); ++d)
            point->SetDailyPriority(static_cast<int>(d) + 1, open[d]);
        return point;
    }
    FGSupplyTab& Tab()
    {
        // Any entry point a test wants in the graph must be added before the first call, which
        // initialises the tab.
        if (!tab) {
            tab = new FGSupplyTab();
            tab->Initialise(host.get());
        }
        return *tab;
    }
    // The graph lays itself out at its first drawing.
    void DrawGraph()
    {
        // The picture itself is thrown away; the drawing is needed for the layout, without which
        // positions and clicks on the graph would mean nothing.
        platform::Image image(400, 400);
        platform::DeviceContext dc(image);
        Tab().GetGraph()->Draw(dc);
    }

    orderstest::OrdersWorld world;
    SupplyDocument document;
    std::unique_ptr<SupplyHost> host = std::make_unique<SupplyHost>();
    FGSupplyTab* tab = nullptr;
};

TEST_F(SupplyTabTest, EachEntryPointTakesItsShareOfTheDaysSupplyAndAnUnlistedOrEmptyDayGetsNothing)
{
    // day 1 nobody is open, day 3 one and three, a day 5 the side does not list
    Point("North", 5, {0, 1, 1, 1, 4});
    Point("South", 4, {0, 1, 3, 0});
    // Halves the side's supply on day 2 alone, so that day's total differs from the others.
    world.side->FindDailySupplyPriority(2)->SetPriority(CPodFloat(0.5));
    // A day's factor is 100 times the side's priority, divided by the sum of the entry points'
    // priorities. Day 2 gives 100 * 0.5 / (1 + 1) = 25, and day 3 gives 100 / (1 + 3) = 25.
    const auto factors = FGSupplyTab::DailyFactors(*world.side);
    ASSERT_EQ(factors.size(), 4u);
    EXPECT_EQ(factors[0].second, 0.0f) << "no open entry point: a factor of 0, not infinity";
    EXPECT_FLOAT_EQ(factors[1].second, 25.0f);
    EXPECT_FLOAT_EQ(factors[2].second, 25.0f);

    const auto& series = Tab().GetGraph()->GetDataSeries();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].GetName(), "North");
    const auto ys = [&](int i) {
        std::vector<float> values;
        for (const DATAPOINT& p : series[static_cast<std::size_t>(i)].GetPoints())
            values.push_back(p.y);
        return values;
    };
    // Each value is the point's own priority times the day's factor. On day 3 North gets 1 * 25
    // and South 3 * 25; on day 4 North is alone and takes 100. Day 5 gives 0 despite North's
    // priority of 4, since the side lists four days.
    EXPECT_EQ(ys(0), (std::vector<float>{0, 25, 25, 100, 0}));
    EXPECT_EQ(ys(1), (std::vector<float>{0, 25, 75, 0}));
    EXPECT_EQ(series[0].GetPoints()[4].x, 5);
    // On day 1 a factor of infinity times a priority of 0 would be not-a-number, which the graph
    // could not scale.
    for (float y : ys(0))
        EXPECT_TRUE(std::isfinite(y));
}

TEST_F(SupplyTabTest, TypeCodesOutsideTheirTablesReadEmpty)
{
    // The three tables differ in length, so one code can be valid in one and not in another: 3 has
    // a road and a move text but no arrival text, and 8 has a move text alone. Codes 9 and -1 lie
    // outside all three.
    const struct {
        int32_t code;
        const char* arrival;
        const char* road;
        const char* move;
    } cases[] = {{0, "Ground", "Nil", "Bicycle"}, {2, "Air Landing", "Minor Road", "Half-Tracked"},
                 {3, "", "Road", "Horse"},        {4, "", "Highway", "Tracked"},
                 {8, "", "", "Sub"},              {9, "", "", ""},
                 {-1, "", "", ""}};
    for (const auto& c : cases) {
        EXPECT_STREQ(FGSupplyTab::ArrivalTypeText(c.code), c.arrival) << c.code;
        EXPECT_STREQ(FGSupplyTab::RoadTypeText(c.code), c.road) << c.code;
        EXPECT_STREQ(FGSupplyTab::MoveTypeText(c.code), c.move) << c.code;
    }
}

TEST_F(SupplyTabTest, WithoutEntryPointsTheGraphIsEmptyAndNothingShowsTheDetails)
{
    DrawGraph();
    EXPECT_TRUE(Tab().GetGraph()->GetDataSeries().empty());
    // Selecting a series that does not exist and then reporting it must neither index the empty
    // list nor open the details.
    Tab().GetGraph()->SetActiveSeries(0);
    Tab().ReceiveNotification(kKSNotify_GraphSeriesSelected, Tab().GetGraph());
    ToolSelections::DeliverChangeNotice();
    EXPECT_FALSE(Tab().AreDetailsShown());
}

TEST_F(SupplyTabTest, TheStyleButtonsSwitchTheGraphAndStackedColumnsComeFirst)
{
    Point("North", 4, {1, 1, 1, 1});
    DrawGraph();
    KSGraphControl& graph = *Tab().GetGraph();
    EXPECT_EQ(graph.GetStyle(), kGraphStyle_StackedColumns);
    EXPECT_TRUE(Tab().GetStyleButton(0)->IsSelected());
    const char* tips[] = {"Stacked Columns", "Columns", "Lines"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(Tab().GetStyleButton(i)->GetToolTipText(), tips[i]);
        EXPECT_EQ(Tab().GetStyleButton(i)->GetGroupName(), "FGSUPPLYTAB_GRAPHTYPE");
        // The buttons sit 5 below the graph's bottom edge.
        EXPECT_EQ(Tab().GetStyleButton(i)->GetControlRect().top, graph.GetControlRect().bottom + 5);
    }
    // The buttons share a group name, so pressing one releases the one selected before. Starting
    // with Lines makes the first press a real change of style.
    Tab().GetStyleButton(2)->OnLButtonDown({3, 3});
    EXPECT_EQ(graph.GetStyle(), kGraphStyle_Lines);
    EXPECT_FALSE(Tab().GetStyleButton(0)->IsSelected());
    Tab().GetStyleButton(1)->OnLButtonDown({3, 3});
    EXPECT_EQ(graph.GetStyle(), kGraphStyle_Columns);
    Tab().GetStyleButton(0)->OnLButtonDown({3, 3});
    EXPECT_EQ(graph.GetStyle(), kGraphStyle_StackedColumns);
}

TEST_F(SupplyTabTest, TheActiveSeriesAndTheMapsEntryPointFollowEachOther)
{
    // Series follow the order of adding, so North is series 0 and South is series 1.
    ScenSupplyEntryPoint* north = Point("North", 4, {1, 1, 1, 1});
    ScenSupplyEntryPoint* south = Point("South", 4, {1, 1, 1, 1});
    // Three different codes are used, so a detail field that read the wrong property would show a
    // wrong text.
    south->SetArrivalType(1);
    south->SetRoadType(2);
    south->SetMoveType(4);
    DrawGraph();
    KSGraphControl& graph = *Tab().GetGraph();
    ToolSelections& selection = ToolSelections::GetInstance();

    // the graph's click: the entry point is highlighted, selected and described
    graph.SetActiveSeries(1);
    Tab().ReceiveNotification(kKSNotify_GraphSeriesSelected, &graph);
    // The tab's own selection comes back to it as a change notice. That echo must leave series 1
    // active and not start another round of switching.
    ToolSelections::DeliverChangeNotice();
    EXPECT_TRUE(Tab().AreDetailsShown());
    EXPECT_STREQ(Tab().GetDetailText(FGSupplyTab::kNameId), "South");
    EXPECT_STREQ(Tab().GetDetailText(FGSupplyTab::kArrivalTypeId), "Air Drop");
    EXPECT_STREQ(Tab().GetDetailText(FGSupplyTab::kRoadTypeId), "Minor Road");
    EXPECT_STREQ(Tab().GetDetailText(FGSupplyTab::kMoveTypeId), "Tracked");
    EXPECT_TRUE(south->GetToolFlag());
    EXPECT_FALSE(north->GetToolFlag());
    EXPECT_EQ(selection.GetSelectedSupplyEntryPoint(), south);
    EXPECT_EQ(graph.GetActiveSeries(), 1);

    // the map's selection: the other series becomes active
    selection.Select(ToolSelectedSupplyEntryPoint(north));
    // Now the change starts outside the graph. The highlight has to leave South as it reaches
    // North, because both flags are checked.
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(graph.GetActiveSeries(), 0);
    EXPECT_TRUE(north->GetToolFlag());
    EXPECT_FALSE(south->GetToolFlag());
    EXPECT_STREQ(Tab().GetDetailText(FGSupplyTab::kNameId), "North");

    // a click on the graph that hits nothing clears it all
    graph.OnLButtonDown({1, 1});
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(graph.GetActiveSeries(), -1);
    EXPECT_FALSE(Tab().AreDetailsShown());
    EXPECT_FALSE(north->GetToolFlag());
    EXPECT_EQ(selection.GetSelectedSupplyEntryPoint(), nullptr);
}

TEST_F(SupplyTabTest, ThePictureOfTheStackedDailyShares)
{
    platform::SetTextEngine(nullptr); // the screen's own letters, for the developer's eye
    // The priorities give different splits that still add up to 100 a day: 50/50/0, 25/75/0,
    // 25/25/50 and 50/25/25 for North, South and Airfield.
    Point("North", 4, {1, 1, 1, 2});
    Point("South", 4, {1, 3, 1, 1});
    Point("Airfield", 4, {0, 0, 2, 1});
    // The tab is created here, after the text engine was switched and the points were added, so it
    // is laid out with the real letters and all three series.
    platform::Image image(Tab().GetControlRect().Width(), Tab().GetControlRect().Height());
    image.Fill(platform::RGB(96, 96, 88));
    platform::DeviceContext dc(image);
    Tab().Draw(dc);
    Tab().Draw(dc); // the graph lays itself out at its first drawing
    // The path is relative to the working directory. The test checks that the file can be written;
    // how the picture looks is left to the eye.
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(platform::WritePngFile(image, "test-output/summary-supply-tab.png"));
}

} // namespace
