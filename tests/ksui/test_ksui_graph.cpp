// The graph: its scale choice, tick texts, layouts, hit tests and the graph
// without data, drawn with the fixed text engine.
#include "KSTestSupport.h"

#include "ksui/drawing/KSGraphControl.h"
#include "ksui/frame/KSContainerControl.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <cstdlib>
#include <string>
#include <vector>

using platform::DeviceContext;
using platform::Image;
using platform::Point;

namespace {

// Stands in as the parent of the graph and keeps the codes it is sent, in order. The codes stop
// here: the override doesn't call the base class.
class GraphRecorder : public KSContainerControl {
public:
    void ReceiveNotification(int code, KSControl*) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Holds one 400 by 400 graph under a recording parent. The graph pointer is not owned here; a test
// that replaces the graph must destroy the old one and reset the pointer, as the test without data
// does.
class Graph : public kstest::FixedText {
protected:
    void SetUp() override
    {
        kstest::FixedText::SetUp();
        root.Create({0, 0, 600, 500}, nullptr, "", 0);
        graph = new KSGraphControl;
        graph->Create({0, 0, 400, 400}, &root, "GRAPH:", 7);
    }
    // Series are numbered in the order they are added, from 0, and GetActiveSeries answers with
    // that number.
    void Add(const char* name, std::vector<std::pair<int, float>> points)
    {
        KSGraphControlDataSeries s;
        s.SetName(name);
        for (auto [x, y] : points)
            s.AddDataPoint(x, y);
        graph->AddDataSeries(s);
    }
    // Drawing also lays the graph out, so the tests call this before they read units, spacing or
    // points, and before they click or choose a style.
    void DrawGraph()
    {
        DeviceContext dc(image);
        graph->Draw(dc);
    }
    GraphRecorder root;
    KSGraphControl* graph = nullptr;
    // As large as the graph, and filled beforehand with the sentinel value.
    Image image{400, 400, kstest::kSentinel};
};

} // namespace

TEST(GraphScale, SuitableMajorUnitsInSinglePrecision)
{
    struct Case {
        float largest;
        float unit;
        int count;
    };
    // The quotient alone doesn't give the count: 100 / 20, 250 / 50 and 0.5 / 0.1 are each 5, yet
    // the counts are 5, 6 and 5. Between 93 and 95 the unit jumps from 10 to 20. The rows hold
    // single-precision results, so working in double could change them.
    const Case cases[] = {{7, 1, 8},    {35, 5, 8},   {73, 10, 8}, {93, 10, 10},
                          {95, 20, 7},  {100, 20, 5}, {250, 50, 6}, {0.5f, 0.1f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        // The count goes in as 7 and is overwritten through the reference, so it is set anew for
        // each case and read after the call.
        int count = 7;
        EXPECT_FLOAT_EQ(KSGraphControl::SuitableMajorUnits(c.largest, count), c.unit);
        EXPECT_EQ(count, c.count);
    }
    EXPECT_EQ(KSGraphControl::TickText(2, 5.0f), "10");
    // The unit decides the decimals, not the value: tick 0 of a 0.1 scale still reads "0.0", while
    // 2 * 5.0 reads "10".
    EXPECT_EQ(KSGraphControl::TickText(0, 0.1f), "0.0");
    EXPECT_EQ(KSGraphControl::TickText(2, 0.1f), "0.2");
    EXPECT_EQ(KSGraphControl::Distance2D(Point{0, 0}, Point{3, 4}), 5);
    EXPECT_EQ(KSGraphControl::Distance2D(Point{0, 0}, Point{10, 0}, Point{5, 3}), 3);
    // Past the end of the segment the distance runs to the end point: from (14, 3) to (10, 0) it
    // is 5, where an endless line would give 3.
    EXPECT_EQ(KSGraphControl::Distance2D(Point{0, 0}, Point{10, 0}, Point{14, 3}), 5);
    // A segment of no length counts as its one point: 3 across and 4 down give 5.
    EXPECT_EQ(KSGraphControl::Distance2D(Point{2, 2}, Point{2, 2}, Point{5, 6}), 5);
}

TEST_F(Graph, AThreePointLineLiesOnItsScale)
{
    Add("Fuel", {{1, 10}, {2, 20}, {3, 30}});
    graph->SetStyle(kGraphStyle_Lines); // before the first drawing: ignored
    DrawGraph();
    EXPECT_EQ(graph->GetStyle(), kGraphStyle_StackedColumns);
    EXPECT_FLOAT_EQ(graph->GetYUnit(), 5.0f);
    EXPECT_EQ(graph->GetYTickCount(), 7);
    // Three categories share 160 pixels. A point lies in the middle of its category, so x is (n -
    // 0.5) * 53.33 cut to whole pixels: 26, 80 and 133. Upwards, 10 units take 60 pixels.
    EXPECT_FLOAT_EQ(graph->GetXSpacing(), 160.0f / 3.0f);
    const Point o = graph->GetOrigin();
    const Point expected[] = {{26, 60}, {80, 120}, {133, 180}};
    for (int x = 1; x <= 3; ++x) {
        const Point p = graph->LinePoint(x, static_cast<float>(10 * x));
        EXPECT_EQ(p.x - o.x, expected[x - 1].x);
        EXPECT_NEAR(o.y - p.y, expected[x - 1].y, 1); // truncated from just above the pixel
    }
    graph->SetStyle(kGraphStyle_Lines);
    EXPECT_EQ(graph->GetStyle(), kGraphStyle_Lines);

    // a click on the second point selects the series, a click that misses clears it
    const Point onLine = graph->LinePoint(2, 20.0f);
    graph->OnLButtonDown({onLine.x + 1 + 1, onLine.y + 1});
    EXPECT_EQ(graph->GetActiveSeries(), 0);
    // A hundred pixels above the line nothing is hit. Clearing the selection sends the same code
    // as making one, hence two equal codes.
    graph->OnLButtonDown({onLine.x + 1, onLine.y - 100});
    EXPECT_EQ(graph->GetActiveSeries(), -1);
    EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_GraphSeriesSelected, kKSNotify_GraphSeriesSelected}));
    // With nothing selected, a further miss changes nothing and sends nothing, so the count stays
    // at 2.
    graph->OnLButtonDown({onLine.x + 1, onLine.y - 100});
    EXPECT_EQ(root.codes.size(), 2u);
}

// Both series have 10 in category 1, so the stack reaches 20: four steps of 5, which makes five
// ticks. This is the style a new graph starts with.
TEST_F(Graph, AStackedPairStandsOneOnTheOther)
{
    Add("A", {{1, 10}});
    Add("B", {{1, 10}});
    DrawGraph();
    EXPECT_FLOAT_EQ(graph->GetStackedUnit(), 5.0f);
    EXPECT_EQ(graph->GetStackedTickCount(), 5);
    // 84 pixels each: the lower one's middle selects A, 84 higher selects B
    const Point o = graph->GetOrigin();
    // The middle of the first category, where its column stands.
    const int x = o.x + 1 + static_cast<int>(0.5f * graph->GetXSpacing());
    graph->OnLButtonDown({x, o.y + 1 - 42});
    EXPECT_EQ(graph->GetActiveSeries(), 0);
    graph->OnLButtonDown({x, o.y + 1 - 42 - 84});
    EXPECT_EQ(graph->GetActiveSeries(), 1);
    // The two parts end at 2 * 84 = 168 pixels, so 170 lies just above the stack and clears the
    // selection.
    graph->OnLButtonDown({x, o.y + 1 - 170});
    EXPECT_EQ(graph->GetActiveSeries(), -1);
}

// The 160 pixels shared by 20 categories give a spacing of 8. Side by side, the columns need an
// axis of 1823 pixels, far more than the 400 of the control, so the column style gets a horizontal
// scroll bar once it is drawn.
TEST_F(Graph, TenSeriesOfTwentyCategoriesWidenTheColumnAxis)
{
    for (int s = 0; s < 10; ++s) {
        std::vector<std::pair<int, float>> points;
        for (int x = 1; x <= 20; ++x)
            points.push_back({x, static_cast<float>(x + s)});
        Add(("Series " + std::to_string(s)).c_str(), points);
    }
    DrawGraph();
    EXPECT_FLOAT_EQ(graph->GetXSpacing(), 8.0f);
    EXPECT_FLOAT_EQ(graph->GetColumnWidth(), 5.0f);
    EXPECT_EQ(graph->GetColumnAxisLength(), 1823);
    graph->SetStyle(kGraphStyle_Columns);
    DrawGraph();
    EXPECT_NE(graph->GetHorizontalBar(), nullptr);
}

TEST_F(Graph, WithoutAPositiveValueItShowsNoDataAndIgnoresClicksAndStyles)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> points;
    };
    // The last case has a positive value, but in category 0, which doesn't count as data.
    const Case cases[] = {{"no points", {}}, {"zeros", {{1, 0}, {2, 0}}}, {"negative", {{1, -5}}}, {"category 0", {{0, 5}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Series pile up in a graph, so each case starts with a new one.
        graph->Destroy();
        graph = new KSGraphControl;
        graph->Create({0, 0, 400, 400}, &root, "GRAPH:", 7);
        Add("S", c.points);
        DrawGraph();
        EXPECT_FALSE(graph->HasData());
        graph->SetStyle(kGraphStyle_Lines);
        EXPECT_EQ(graph->GetStyle(), kGraphStyle_StackedColumns);
        // Set from code, the selection is taken even without data and sends nothing. The click
        // would clear it to -1 if the graph had data; here it stays 0.
        graph->SetActiveSeries(0);
        graph->OnLButtonDown({100, 100});
        EXPECT_EQ(graph->GetActiveSeries(), 0);
    }
    EXPECT_TRUE(root.codes.empty());
}

// B brings a category 3 that A lacks, and has no value for A's category 2. The style is changed
// while B is not yet laid out. The last two drawings have no checks of their own; they pass by
// running through.
TEST_F(Graph, ASeriesAddedAfterTheFirstDrawingLaysTheGraphOutAgain)
{
    Add("A", {{1, 10}, {2, 20}});
    DrawGraph();
    Add("B", {{1, 30}, {3, 5}});
    graph->SetStyle(kGraphStyle_Lines);
    DrawGraph();
    EXPECT_EQ(graph->GetLegendKeyRects().size(), 2u);
    graph->SetStyle(kGraphStyle_Columns);
    DrawGraph();
    graph->SetStyle(kGraphStyle_StackedColumns);
    DrawGraph();
}

TEST_F(Graph, LooksOfItsThreeStyles)
{
    Add("Fuel", {{1, 10}, {2, 20}, {4, 30}});
    Add("Ammo", {{1, 15}, {2, 5}, {3, 25}, {4, 10}});
    graph->SetTitle("Supply");
    graph->SetXAxisLabel("Days");
    graph->SetYAxisLabel("%");
    Image sheet(1200, 400, kstest::kSentinel);
    for (int s = 0; s < 3; ++s) {
        DeviceContext dc(sheet);
        // Moves each drawing into its own 400-pixel panel, so the third starts at 800, while the
        // graph itself stays at 0.
        dc.SetViewportOrigin({400 * s, 0});
        graph->Draw(dc);
        // The style for the next panel is set after a drawing, because one set before the first
        // drawing is ignored.
        graph->SetStyle(static_cast<eGraphCtlStyle>(s + 1));
    }
    const std::string path = std::string(HALBERD_SOURCE_DIR) + "/tests/ksui/looks/graph_styles.png";
    // With the variable set to exactly "1", the sheet becomes the new reference and nothing is
    // compared. A wanted change of looks needs such a run, or the comparison below fails.
    if (const char* write = std::getenv("HALBERD_WRITE_LOOKS"); write && std::string(write) == "1") {
        ASSERT_TRUE(platform::WritePngFile(sheet, path));
        return;
    }
    EXPECT_TRUE(kstest::SameImage("graph styles", path.c_str(), sheet, platform::ReadPngFile(path)));
}
