#include "SightMapFixture.h"

#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRDuration.h"
#include "map/LineOfSightRequest.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapTerrainView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace TC = TerrainCode;
using P = ZRPoint<int32_t>;
using sightfixture::SightMap;

namespace {

LineOfSightRequest MapSightRequest(P from, P to, int column = 0, int state = 0)
{
    LineOfSightRequest r;
    r.observer = from;
    r.target = to;
    r.light = 6;
    r.column = column;
    r.targetState = state;
    return r;
}

}  // namespace

TEST(MapSight, OpenGroundAtAThousandMetres)
{
    SightMap m(3000, 1000);
    m.Build();
    MapTerrainTable& t = m.Table();
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(250, 550), P(1250, 550)), 0, 0).GetRaw(), 4096 - 11 * 40);
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(250, 550), P(250, 550)), 0, 0), CPodFloat(1));
    EXPECT_EQ(t.GetBaseVisualRange(MapSightRequest(P(250, 550), P(1250, 550))), 9999);
    ZRRandom::SetSeed(77);
    EXPECT_TRUE(t.IsVisible(MapSightRequest(P(250, 550), P(250, 550)), 0, 0));
    EXPECT_NE(ZRRandom::GetSeed(), 77);  // one draw taken
    EXPECT_FALSE(t.IsVisible(MapSightRequest(P(250, 550), P(2950, 550), 0, 5), 0, 0));  // state 5: range 0
    ZRRandom::SetSeed(0);
}

TEST(MapSight, WoodsAndTownsMask)
{
    SightMap m(3000, 1000);
    m.Rect(TC::kWoods, 600, 400, 700, 700);    // one cell column of woods: x 600-699
    m.Rect(TC::kTown, 1800, 0, 2200, 1000);    // four cells of town across the line
    m.Build();
    MapTerrainTable& t = m.Table();
    ASSERT_TRUE(t.GetCell(P(650, 550)).Has(TC::kWoods));
    ASSERT_FALSE(t.GetCell(P(550, 550)).Has(TC::kWoods));
    // One woods cell on the line: 0.5 once.
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(50, 550), P(1050, 550)), 0, 0).GetRaw(), 4096 - 11 * 40 - 2048);
    // The town's urban group, column 9 (no reduction): the fourth cell blocks.
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(1550, 550), P(2550, 550), 9), 0, 0), CPodFloat());
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(1550, 550), P(2050, 550), 9), 0, 0).GetRaw(), 4096 - 6 * 409);
    // A target in the town: base range 1000 for deployed personnel.
    EXPECT_EQ(t.GetBaseVisualRange(MapSightRequest(P(1550, 550), P(2050, 550))), 1000);
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(550, 550), P(2050, 550), 9), 0, 0), CPodFloat());  // 1500 > 1000
    // Profile: woods count, the tool's samples carry the light factor too.
    std::vector<VisibilityProfilePoint> profile;
    t.GetVisibilityProfile(MapSightRequest(P(50, 550), P(1050, 550)), profile, 0, 0);
    ASSERT_EQ(profile.size(), 11u);
    EXPECT_EQ(profile[6].visibility.GetRaw(), 4096 - 7 * 40 - 2048);
}

TEST(MapSight, HillsHideWhatLiesBehind)
{
    SightMap m(4000, 1000, 20);
    m.Rect(26, 1500, 100, 2500, 900);  // a ridge 20 high across the line
    m.Rect(27, 1800, 200, 2200, 800);  // and 40 on its crest
    m.Build();
    MapTerrainTable& t = m.Table();
    // Heights along the line's row, interpolated between the bands:
    // 0 2 4 7 9 9 9 9 9 9 8 10 12 14 17 20 26 34 40 40 40 40 40 34 26 20 16 14 12 10 ...
    ASSERT_EQ(t.GetHeight(20, 5), 40);
    ASSERT_EQ(t.GetHeight(9, 5), 9);
    ASSERT_EQ(t.GetHeight(32, 5), 10);
    // Across the plain and up the slope: clear.
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(550, 550), P(950, 550)), 0, 0).GetRaw(), 4096 - 5 * 40);
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(950, 550), P(1650, 550)), 0, 0).GetRaw(), 4096 - 8 * 40);
    // From the edge of the crest down the far side: clear.
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(2250, 550), P(3250, 550)), 0, 0).GetRaw(), 4096 - 11 * 40);
    // Over the crest from the plain: masked from the crest on.
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(950, 550), P(3250, 550)), 0, 0), CPodFloat());
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(3250, 550), P(950, 550)), 0, 0), CPodFloat());
    EXPECT_EQ(t.GetCellSlope(17, 5), CPodFloat::Ratio(8, 100));
    EXPECT_EQ(t.GetSlope(P(1750, 550)), CPodFloat::Ratio(8, 100));
    EXPECT_EQ(t.GetCellSlope(20, 5), CPodFloat());
}

TEST(MapSight, VisibilityTableFromTheTable)
{
    SightMap m(2000, 1000);
    m.Build();
    MapTerrainTable& t = m.Table();
    const int32_t params[5] = {2, 7, 9, 1000, 1};  // 2 x 1 coarse cells, one byte each
    t.SetVisibilityTable({0x01, 0x03}, params);
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(50, 50), P(150, 50)), 0, 0).GetRaw(), 4096 - 2 * 40);
    EXPECT_EQ(t.GetVisibility(MapSightRequest(P(950, 50), P(1050, 50)), 0, 0), CPodFloat());  // bit clear
    EXPECT_NE(t.GetVisibility(MapSightRequest(P(1050, 50), P(950, 50)), 0, 0), CPodFloat());
}

namespace {

// The table's view with only the calls every terrain view answers, so that
// its sight lines test each step and look up every step's layers.
class PlainView {
public:
    using Layer = MapTerrainView::Layer;
    explicit PlainView(MapTerrainTable& table) : m_view(table) {}
    int GetCellSize() const { return m_view.GetCellSize(); }
    int GetMeanStepLength() const { return m_view.GetMeanStepLength(); }
    CPodFloat GetLightVisibilityFactor(int light) const { return m_view.GetLightVisibilityFactor(light); }
    CPodFloat GetWeatherVisibilityFactor(int weather) const { return m_view.GetWeatherVisibilityFactor(weather); }
    bool IsInVisibilityTable(const P& from, const P& to) const { return m_view.IsInVisibilityTable(from, to); }
    SightCell<Layer> GetSightCell(const P& p) const { return m_view.GetSightCell(p); }
    static int GetObstacleHeight(const Layer& layer) { return MapTerrainView::GetObstacleHeight(layer); }
    static CPodFloat GetVisibilityReduction(const Layer& layer, int column)
    {
        return MapTerrainView::GetVisibilityReduction(layer, column);
    }
    static int GetLayerCode(const Layer& layer) { return MapTerrainView::GetLayerCode(layer); }
    int GetGroupCode(const Layer& layer) const { return m_view.GetGroupCode(layer); }

private:
    MapTerrainView m_view;
};

}  // namespace

// The table's sight lines skip the per-step test where both ends lie on the
// table and read a run of cells' layers once: every answer must be the plainly
// walked one, for lines wholly on the table, with one end or both off it,
// through woods, towns, villages, along roads and over hills, for every
// target class.
TEST(MapSight, TableLinesEqualThePlainWalk)
{
    constexpr int32_t kSize = 12000;
    SightMap m(kSize, kSize);
    std::mt19937 rng(4321);
    std::uniform_int_distribution<int> at(0, kSize - 1);
    std::uniform_int_distribution<int> extent(100, 1200);
    const int codes[] = {TC::kWoods, TC::kTown, TC::kVillage};
    for (int i = 0; i < 60; ++i) {
        const int x = at(rng), y = at(rng);
        m.Rect(codes[i % 3], x, y, std::min(kSize - 1, x + extent(rng)), std::min(kSize - 1, y + extent(rng)));
    }
    for (int i = 0; i < 12; ++i)
        m.Line(TC::kHighway, {P(at(rng), at(rng)), P(at(rng), at(rng)), P(at(rng), at(rng))});
    for (int i = 0; i < 4; ++i) {
        const int x = at(rng), y = at(rng);
        for (int band = 26; band <= 30; ++band) {
            const int r = 1500 - (band - 26) * 280;
            m.Rect(band, std::max(0, x - r), std::max(0, y - r), std::min(kSize - 1, x + r),
                   std::min(kSize - 1, y + r));
        }
    }
    m.Build();
    MapTerrainTable& table = m.Table();

    std::uniform_int_distribution<int> near(-2500, 2500);
    std::uniform_int_distribution<int> off(-600, kSize + 600);
    std::uniform_int_distribution<int> radius(0, 400);
    std::uniform_int_distribution<int> pick(0, 99);
    int walked = 0, offTable = 0, roads = 0;
    for (int i = 0; i < 20000; ++i) {
        LineOfSightRequest r;
        // Mostly near pairs, which walk their lines; some with an end off the
        // table (as a damaged file may place a unit).
        const bool wide = pick(rng) < 20;
        r.observer = wide ? P(off(rng), off(rng)) : P(at(rng), at(rng));
        r.target = wide && pick(rng) < 50 ? P(off(rng), off(rng))
                                          : P(r.observer.GetX() + near(rng), r.observer.GetY() + near(rng));
        r.light = pick(rng) < 70 ? 6 : pick(rng) % 6;
        r.weather = pick(rng) % 5;
        r.targetKind = pick(rng) % 3;
        r.targetState = pick(rng) % 3;
        r.column = pick(rng) < 5 ? 9 : 3 * r.targetKind + r.targetState;
        r.targetFormation = pick(rng) < 30 ? SightLine::kRoadColumn : pick(rng) % 4;
        const int observerRadius = pick(rng) < 30 ? 0 : radius(rng);
        const int targetRadius = pick(rng) < 30 ? 0 : radius(rng);
        const CPodFloat plain = SightLine::GetVisibility(PlainView(table), r, observerRadius, targetRadius);
        const CPodFloat fast = table.GetVisibility(r, observerRadius, targetRadius);
        ASSERT_EQ(fast.GetRaw(), plain.GetRaw())
            << i << ": (" << r.observer.GetX() << ", " << r.observer.GetY() << ") to (" << r.target.GetX() << ", "
            << r.target.GetY() << ") radii " << observerRadius << " " << targetRadius;
        walked += plain > CPodFloat();
        offTable += plain > CPodFloat() && !(table.IsOnTable(r.observer) && table.IsOnTable(r.target));
        roads += plain > CPodFloat() && r.targetFormation == SightLine::kRoadColumn;
    }
    // The sample reaches the cases it is for.
    EXPECT_GT(walked, 2000);
    EXPECT_GT(offTable, 20);
    EXPECT_GT(roads, 200);
}

// The table's reach test reads the target's cell from its packed word and
// only the layers the hiding code needs: its answer and the cell it keeps must
// be the plain view's, on and off the table, under woods, light woods,
// orchards, heath and towns, with woods over towns (the town hides) and
// roads over both, whichever view reads a fresh table's cells first; and a
// line given the kept cell gives the plain line's visibility.
TEST(MapSight, TheReachTestKeepsThePlainViewsTargetCell)
{
    constexpr int32_t kSize = 9000;
    SightMap m(kSize, kSize);
    std::mt19937 rng(2718);
    std::uniform_int_distribution<int> at(0, kSize - 1);
    std::uniform_int_distribution<int> extent(200, 1500);
    const int codes[] = {TC::kWoods, TC::kLightWoods, TC::kOrchard, TC::kHeide, TC::kTown, TC::kVillage};
    for (int i = 0; i < 72; ++i) {
        const int x = at(rng), y = at(rng);
        m.Rect(codes[i % 6], x, y, std::min(kSize - 1, x + extent(rng)), std::min(kSize - 1, y + extent(rng)));
    }
    m.Rect(TC::kTown, 1000, 1000, 2500, 2500);
    m.Rect(TC::kWoods, 1800, 1800, 3200, 3200);
    for (int i = 0; i < 10; ++i)
        m.Line(TC::kRoad, {P(at(rng), at(rng)), P(at(rng), at(rng))});
    m.Build();
    MapTerrainTable& table = m.Table();

    std::uniform_int_distribution<int> near(-5000, 5000);
    std::uniform_int_distribution<int> off(-800, kSize + 800);
    std::uniform_int_distribution<int> radius(0, 400);
    std::uniform_int_distribution<int> pick(0, 99);
    std::set<int> hidings;
    int kept = 0, offTable = 0, beyond = 0, seen = 0;
    for (int i = 0; i < 20000; ++i) {
        LineOfSightRequest r;
        const bool wide = pick(rng) < 15;
        r.observer = wide ? P(off(rng), off(rng)) : P(at(rng), at(rng));
        r.target = wide && pick(rng) < 50 ? P(off(rng), off(rng))
                                          : P(r.observer.GetX() + near(rng), r.observer.GetY() + near(rng));
        r.light = pick(rng) < 60 ? 6 : pick(rng) % 6;
        r.weather = pick(rng) % 5;
        const int observerRadius = radius(rng);
        const int targetRadius = radius(rng);
        const SightReach figures = table.GetSightReach(r.light, r.weather);
        SightTargetCell fast, plain;
        bool fastOut = false, plainOut = false;
        if (i % 2) {
            fastOut = table.IsBeyondEveryRange(r, observerRadius, targetRadius, figures, &fast);
            plainOut = SightLine::IsBeyondEveryRange(PlainView(table), r, observerRadius, targetRadius, figures, &plain);
        } else {
            plainOut = SightLine::IsBeyondEveryRange(PlainView(table), r, observerRadius, targetRadius, figures, &plain);
            fastOut = table.IsBeyondEveryRange(r, observerRadius, targetRadius, figures, &fast);
        }
        SCOPED_TRACE(testing::Message() << i << ": (" << r.observer.GetX() << ", " << r.observer.GetY() << ") to ("
                                        << r.target.GetX() << ", " << r.target.GetY() << ")");
        ASSERT_EQ(fastOut, plainOut);
        ASSERT_EQ(fast.known, plain.known);
        if (fast.known) {
            ASSERT_EQ(fast.target, plain.target);
            ASSERT_EQ(fast.height, plain.height);
            ASSERT_EQ(fast.hiding, plain.hiding);
            ++kept;
            hidings.insert(fast.hiding);
            offTable += !table.IsOnTable(r.target);
        }
        beyond += fastOut;
        if (fastOut) {
            // Beyond every range: no state of the target is seen.
            for (int state = 0; state < 3; ++state) {
                r.targetState = state;
                r.column = state;
                ASSERT_EQ(SightLine::GetVisibility(PlainView(table), r, observerRadius, targetRadius).GetRaw(), 0)
                    << state;
            }
            continue;
        }
        r.targetKind = pick(rng) % 3;
        r.targetState = pick(rng) % 3;
        r.column = 3 * r.targetKind + r.targetState;
        r.targetFormation = pick(rng) < 20 ? SightLine::kRoadColumn : 0;
        const CPodFloat v = table.GetVisibility(r, observerRadius, targetRadius, &fast);
        ASSERT_EQ(v.GetRaw(), SightLine::GetVisibility(PlainView(table), r, observerRadius, targetRadius).GetRaw());
        seen += v > CPodFloat();
    }
    // The sample reaches every hiding code and both outcomes.
    for (const int hiding : {0, int(TC::kWoods), int(TC::kLightWoods), int(TC::kOrchard), int(TC::kHeide),
                             int(TC::kUrban)})
        EXPECT_EQ(hidings.count(hiding), 1u) << hiding;
    EXPECT_GT(kept, 3000);
    EXPECT_GT(offTable, 20);
    EXPECT_GT(beyond, 2000);
    EXPECT_GT(seen, 1000);
}

// The table's lines read their steps' cells by one quotient of each
// accumulator by the step count times the cell size, and compare heights by
// the height accumulator: every answer must be the plainly walked one, for
// cell sizes small and large, in every direction, from and to the table's
// edges and corners and the edges of cells, with the radii moving the first
// and last steps, through woods, towns and over a hill, along a road for a
// road column, on a table whose words are not yet packed.
TEST(MapSight, WordStepsEqualThePlainWalkAtEdgesAndDirections)
{
    constexpr int kCells = 64;
    for (const int c : {100, 1, 7, 250}) {
        const int32_t size = kCells * c;
        SightMap m(size, size);
        m.Rect(TC::kWoods, 10 * c, 10 * c, 20 * c, 14 * c);
        m.Rect(TC::kWoods, 40 * c, 5 * c, 41 * c, 60 * c);
        m.Rect(TC::kTown, 28 * c, 28 * c, 36 * c, 36 * c);
        m.Rect(TC::kVillage, 5 * c, 45 * c, 12 * c, 52 * c);
        m.Line(TC::kHighway, {P(0, 32 * c + c / 2), P(size - 1, 32 * c + c / 2)});
        m.Line(TC::kHighway, {P(2 * c, 2 * c), P(60 * c, 62 * c)});
        for (const P& hill : {P(48, 16), P(20, 50)}) {
            for (int band = 26; band <= 29; ++band) {
                const int r = (12 - (band - 26) * 3) * c;
                m.Rect(band, hill.GetX() * c - r, hill.GetY() * c - r, hill.GetX() * c + r, hill.GetY() * c + r);
            }
        }
        m.Rect(TC::kWoods, 14 * c, 44 * c, 24 * c, 47 * c);  // on the second hill's slope
        MapTerrainTable& table = m.Table();
        table.SetCellSize(c);
        m.Build();
        ASSERT_EQ(table.GetColumns(), kCells);

        const int32_t top = size - 1;
        const std::vector<P> observers = {P(0, 0),         P(top, top),       P(0, top),         P(top, 0),
                                          P(size / 2, size / 2), P(c, c - 1), P(32 * c - 1, 16 * c),
                                          P(3 * c, 32 * c + c / 2), P(50 * c, 32 * c), P(48 * c, 16 * c),
                                          P(20 * c + c / 3, 41 * c)};
        const int distances[] = {c / 2, c, 3 * c, 10 * c, 31 * c, 2 * size};
        struct Radii {
            int observer, target;
        };
        const Radii radii[] = {{0, 0}, {c, c}, {3 * c, 0}, {0, 2 * c}, {c / 2, c / 2}, {20 * c, 20 * c}};
        int walked = 0, lost = 0, cases = 0;
        for (const P& from : observers) {
            for (int a = 0; a < 32; ++a) {
                const double angle = a * 3.14159265358979 / 16;
                for (const int d : distances) {
                    const P to(std::clamp(int32_t(from.GetX() + d * std::cos(angle)), 0, top),
                               std::clamp(int32_t(from.GetY() + d * std::sin(angle)), 0, top));
                    for (const Radii& r : radii) {
                        LineOfSightRequest q = MapSightRequest(from, to, (a + d) % 3 == 0 ? 9 : a % 9, a % 3);
                        q.targetFormation = a % 2 == 0 ? SightLine::kRoadColumn : 0;
                        const CPodFloat fast = table.GetVisibility(q, r.observer, r.target);
                        const CPodFloat plain = SightLine::GetVisibility(PlainView(table), q, r.observer, r.target);
                        ASSERT_EQ(fast.GetRaw(), plain.GetRaw())
                            << "cell " << c << ": (" << from.GetX() << ", " << from.GetY() << ") to (" << to.GetX()
                            << ", " << to.GetY() << ") radii " << r.observer << " " << r.target;
                        ++cases;
                        walked += plain > CPodFloat();
                        lost += plain > CPodFloat() && plain < CPodFloat(1);
                    }
                }
            }
        }
        // The sample reaches the cases it is for (at a cell size of 1 the range
        // loss of a step rounds to nothing).
        EXPECT_GT(walked, cases / 4) << "cell " << c;
        EXPECT_GT(lost, c == 1 ? 200 : cases / 5) << "cell " << c;
    }
}

namespace {

// A code's figures as the plain walk reads them: from the table's layer of
// the code, its obstacle height, reductions and group.
SightCodeFigures FreshCodeFigures(MapTerrainTable& table, int code)
{
    SightCodeFigures f;
    if (const MapRegionLayer* layer = table.GetCodeLayer(code)) {
        f.present = true;
        f.limit = int64_t(MapTerrainView::GetObstacleHeight(*layer)) + SightLine::kClearance + 1;
        f.urban = MapTerrainView::GetGroupCode(*layer) == TC::kUrban;
        for (int i = 0; i <= SightCodeFigures::kOtherColumn; ++i)
            f.reduction[i] = MapTerrainView::GetVisibilityReduction(*layer, i);
    }
    return f;
}

bool SameFigures(const SightCodeFigures& a, const SightCodeFigures& b)
{
    if (a.present != b.present || a.urban != b.urban || (a.present && a.limit != b.limit)) return false;
    for (int i = 0; i <= SightCodeFigures::kOtherColumn; ++i)
        if (a.reduction[i] != b.reduction[i]) return false;
    return true;
}

}  // namespace

// The table keeps each code's sight figures while what they were read from
// holds: after every change in a random run of them, to what the figures
// read (obstacle heights, reductions, coefficients copied, a layer moved to
// another group or to none, a group's code, a group gone from its database,
// a layer gone and the table built again, a group in a second database that
// goes) and to what they do not (movement
// and hit factors, names, new shapes, an unrelated object), every code's
// kept figures must be the freshly read ones and every line the plainly
// walked one.
TEST(MapSight, KeptCodeFiguresFollowEveryChangeOfTheLayersAndTheirGroups)
{
    constexpr int32_t kSize = 6000;
    SightMap m(kSize, kSize);
    m.Rect(TC::kWoods, 1000, 1000, 2500, 1600);
    m.Rect(TC::kLightWoods, 3000, 500, 3600, 5000);
    m.Rect(TC::kOrchard, 4200, 4200, 5000, 5200);
    m.Rect(TC::kTown, 2000, 2600, 3400, 3400);
    m.Rect(TC::kVillage, 500, 4000, 1400, 4800);
    m.Rect(TC::kWoods, 800, 4300, 1100, 4600);  // woods in the village
    m.Rect(TC::kMarsh, 4000, 1000, 5500, 2200);
    m.Rect(TC::kVillage, 3700, 3600, 4900, 4300);  // on the hill's slope
    m.Rect(TC::kWoods, 3900, 3800, 4700, 4200);    // woods in it
    m.Line(TC::kHighway, {P(0, 3050), P(kSize - 1, 3050)});
    m.Line(TC::kRoad, {P(300, 300), P(5700, 5700)});
    for (int band = 26; band <= 28; ++band) {
        const int r = 1400 - (band - 26) * 400;
        m.Rect(band, 4600 - r, 4600 - r, 4600 + r, 4600 + r);
    }
    m.Build();
    MapTerrainTable& table = m.Table();
    CPodDatabase& db = m.Database();

    const int codes[] = {TC::kWoods, TC::kLightWoods, TC::kOrchard, TC::kTown, TC::kVillage,
                         TC::kMarsh, TC::kHighway,   TC::kRoad,    TC::kCity};
    std::vector<MapRegionLayer*> layers;
    for (const int code : codes) {
        layers.push_back(dynamic_cast<MapRegionLayer*>(m.GetMap().GetLayer(code)));
        ASSERT_NE(layers.back(), nullptr) << code;
    }
    std::vector<MapContainer*> groups;
    for (const int code : codes) {
        MapContainer* group = m.GetMap().GetLayer(GetTerrainCodeGroup(code));
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    ASSERT_GE(groups.size(), 3u);

    std::mt19937 rng(2468);
    const auto any = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto anyLayer = [&]() -> MapRegionLayer& { return *layers[size_t(any(int(layers.size())))]; };
    const auto anyFactor = [&] { return CPodFloat::FromRaw(any(4097)); };
    maptest::TempFolder folder;
    std::unique_ptr<CPodDatabase> other;
    int removed = 0, gone = 0, others = 0;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"obstacle height", [&] { anyLayer().SetHeight(any(40)); }},
        {"reduction", [&] { anyLayer().SetVisibilityReduction(any(10), anyFactor()); }},
        {"coefficients copied", [&] { anyLayer().CopyCoefficientsTo(anyLayer()); }},
        {"moved to a group",
         [&] {
             MapRegionLayer& layer = anyLayer();
             if (auto* from = dynamic_cast<MapContainer*>(layer.GetParent())) from->RemoveChild(&layer);
             groups[size_t(any(int(groups.size())))]->AddChild(&layer);
         }},
        {"moved to none", [&] { anyLayer().SetParent(nullptr); }},
        {"group code",
         [&] {
             MapContainer& group = *groups[size_t(any(int(groups.size())))];
             group.SetCode(any(2) == 0 ? TC::kUrban : GetTerrainCodeGroup(codes[any(int(std::size(codes)))]));
         }},
        {"group gone from the database",
         [&] {
             // Twice at most: the layers moved to a group need some left.
             if (removed == 2 || groups.size() < 3) return;
             const size_t at = size_t(any(int(groups.size())));
             db.Remove(groups[at]);
             groups.erase(groups.begin() + ptrdiff_t(at));
             ++removed;
         }},
        {"layer gone, the table built again",
         [&] {
             if (gone == 2) return;
             const size_t at = size_t(any(int(layers.size())));
             db.Remove(layers[at]);
             layers.erase(layers.begin() + ptrdiff_t(at));
             ++gone;
             m.Build();
         }},
        {"group in a second database",
         [&] {
             // Made with a layer under it, or gone with its database.
             if (other) {
                 other.reset();
                 return;
             }
             other = std::make_unique<CPodDatabase>();
             const std::string file = folder.File(("other" + std::to_string(others++) + ".pod").c_str());
             ASSERT_TRUE(other->Create(file.c_str(), 134, 128));
             MapLayer* group = maptest::AddNew<MapLayer>(*other, TC::kUrban, "Elsewhere");
             anyLayer().SetParent(group);
         }},
        {"movement factor", [&] { anyLayer().SetMovementFactor(any(6), anyFactor()); }},
        {"hit effect", [&] { anyLayer().SetHitEffect(any(2), anyFactor()); }},
        {"name", [&] { anyLayer().SetName(any(2) == 0 ? "Renamed" : "Again"); }},
        {"shape", [&] { maptest::AddShape<MapArea>(db, anyLayer(), {P(10, 10), P(90, 10), P(90, 90)}); }},
        {"unrelated object", [&] { maptest::AddNew<MapLayer>(db, TC::kTexts, "Unrelated"); }},
    };

    // Light reductions at first, so that lines live on past masking ground
    // through runs of one layer and of two.
    for (MapRegionLayer* layer : layers)
        for (int column = 0; column < SightCodeFigures::kColumns; ++column)
            layer->SetVisibilityReduction(column, CPodFloat::FromRaw(any(300)));

    std::vector<LineOfSightRequest> lines;
    std::uniform_int_distribution<int> at(0, kSize - 1);
    std::uniform_int_distribution<int> near(-2500, 2500);
    for (int i = 0; i < 150; ++i) {
        LineOfSightRequest r = MapSightRequest(P(at(rng), at(rng)), P(0, 0), any(12) - 1, any(3));
        r.target = P(std::clamp(r.observer.GetX() + near(rng), 0, kSize - 1),
                     std::clamp(r.observer.GetY() + near(rng), 0, kSize - 1));
        r.targetFormation = any(3) == 0 ? SightLine::kRoadColumn : 0;
        lines.push_back(r);
    }

    std::vector<SightCodeFigures> before(64);
    for (int code = 0; code < 64; ++code) before[size_t(code)] = FreshCodeFigures(table, code);
    int moved = 0, seen = 0;
    for (int step = 0; step < 400; ++step) {
        const Change& change = changes[any(int(std::size(changes)))];
        change.apply();
        const SightCodeFigures* kept = table.GetSightCodeFigures();
        for (int code = 0; code < 64; ++code) {
            const SightCodeFigures fresh = FreshCodeFigures(table, code);
            const SightCodeFigures& figures =
                kept[code].kept ? kept[code] : table.ReadSightCodeFigures(code);
            ASSERT_TRUE(SameFigures(figures, fresh)) << "step " << step << " after " << change.what << ": code " << code;
            moved += !SameFigures(before[size_t(code)], fresh);
            before[size_t(code)] = fresh;
        }
        for (const LineOfSightRequest& r : lines) {
            const CPodFloat plain = SightLine::GetVisibility(PlainView(table), r, 0, 0);
            ASSERT_EQ(table.GetVisibility(r, 0, 0).GetRaw(), plain.GetRaw())
                << "step " << step << " after " << change.what << ": (" << r.observer.GetX() << ", "
                << r.observer.GetY() << ") to (" << r.target.GetX() << ", " << r.target.GetY() << ")";
            seen += plain > CPodFloat() && plain < CPodFloat(1);
        }
    }
    // The run reaches the cases it is for: figures that move, lines that lose.
    EXPECT_GT(moved, 100);
    EXPECT_GT(seen, 400 * 20);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(gone, 2);
    EXPECT_GT(others, 2);
}

// The sight lines' cell lookups divide by the cell size with a multiply: it
// must give the quotient of every whole number below 2^31, most at risk just
// below and at multiples of the divisor and at the top of the range.
TEST(MapSight, CellDividerGivesTheQuotient)
{
    const int divisors[] = {1, 2, 3, 7, 10, 25, 50, 99, 100, 128, 200, 250, 333, 500, 1000, 1024, 4095,
                            65537, 1 << 30, (1 << 30) + 1, INT32_MAX};
    std::mt19937 rng(77);
    std::uniform_int_distribution<int32_t> any(0, INT32_MAX);
    for (const int d : divisors) {
        const CellDivider divider(d);
        std::vector<int32_t> xs = {0, 1, INT32_MAX, INT32_MAX - 1};
        for (const int64_t q : {int64_t(1), int64_t(2), int64_t(1000), int64_t(INT32_MAX) / d}) {
            for (int64_t x = q * d - 2; x <= q * d + 2; ++x) {
                if (x >= 0 && x <= INT32_MAX)
                    xs.push_back(int32_t(x));
            }
        }
        for (int i = 0; i < 20000; ++i)
            xs.push_back(any(rng));
        for (int32_t x = 0; x < 5000; ++x)
            xs.push_back(x);
        for (const int32_t x : xs)
            ASSERT_EQ(divider.Divide(x), x / d) << x << " / " << d;
    }
}

// The steps of a line divide their 64-bit accumulators by the line's step
// count with a multiply: it must give the quotient of every whole number x
// with x d < 2^64, most at risk just below and at multiples of the divisor,
// at powers of two and at the top of that range.
TEST(MapSight, StepDividerGivesTheQuotient)
{
    std::vector<uint32_t> divisors = {2, 3, 5, 7, 10, 11, 12, 13, 99, 100, 127, 129, 255, 641, 1000, 6700417,
                                      65535, 65537, (1u << 31) + 1, UINT32_MAX - 1, UINT32_MAX};
    for (int b = 1; b < 32; ++b)
        for (const int e : {-1, 0, 1})
            if ((uint64_t(1) << b) + e >= 2)
                divisors.push_back(uint32_t((uint64_t(1) << b) + e));
    std::mt19937_64 rng(91);
    for (const uint32_t d : divisors) {
        const StepDivider divider(d);
        const uint64_t top = UINT64_MAX / d;  // the greatest x with x d < 2^64
        std::uniform_int_distribution<uint64_t> any(0, top);
        std::vector<uint64_t> xs = {0, 1, 2, top, top - 1};
        for (const uint64_t q : {uint64_t(1), uint64_t(2), uint64_t(1000), uint64_t(1) << 31, top / d - 1, top / d})
            for (int k = -2; k <= 2; ++k)
                if (q * d + k <= top && (k >= 0 || q * d >= uint64_t(-k)))
                    xs.push_back(q * d + k);
        for (int b = 0; b < 64; ++b)
            for (const int e : {-1, 0, 1})
                if ((uint64_t(1) << b) + e <= top)
                    xs.push_back((uint64_t(1) << b) + e);
        for (int i = 0; i < 3000; ++i)
            xs.push_back(any(rng));
        for (uint64_t x = 0; x < 3000; ++x)
            xs.push_back(x);
        for (const uint64_t x : xs)
            ASSERT_EQ(divider.Divide(x), x / d) << x << " / " << d;
    }
}

TEST(MapQueries, TerrainFactorsOnAFixtureMap)
{
    SightMap m(2000, 2000);
    m.Rect(TC::kTown, 500, 500, 1000, 1000);
    m.Line(TC::kHighway, {P(0, 750), P(1999, 750)});
    m.Rect(TC::kWoods, 1200, 0, 1600, 2000);
    m.Build();
    MapTerrainTable& t = m.Table();
    const P town(750, 750);
    ASSERT_TRUE(t.GetCell(town).Has(TC::kHighway));
    ASSERT_TRUE(t.GetCell(town).Has(TC::kTown));
    EXPECT_EQ(t.GetTerrainFactor(0, town, 0, 1), CPodFloat(1));
    const CPodFloat q(0.41);
    EXPECT_EQ(t.GetTerrainFactor(0, town, 1, 1), (q + (CPodFloat(1) - q) * CPodFloat(0.75)) * CPodFloat(0.67));
    EXPECT_EQ(t.GetTerrainFactor(0, P(50, 50), 3, 0), CPodFloat(0.2));
    EXPECT_EQ(t.GetTerrainFactor(1, P(1400, 1400), 0, 0), CPodFloat(1.15));  // woods, area fire
    EXPECT_EQ(t.GetPlacementFactorB(P(1400, 1400)), CPodFloat(0.6));
    EXPECT_EQ(t.GetPlacementFactorA(P(50, 50)), CPodFloat(0.005));
    EXPECT_EQ(MapTerrainTable::GetPreparationTimeFactor(t.GetCell(town)), CPodFloat(0.5));
    EXPECT_EQ(MapTerrainTable::GetDigInTime(t.GetCell(town)).GetMinutes(), 120u);
    EXPECT_FALSE(t.IsBridgeOrFerry(town));
    EXPECT_FALSE(t.IsFootOnlyRiverAt(town));
    EXPECT_EQ(t.GetLayerVisibilityReduction(P(1400, 1400), true, 0), CPodFloat(0.5));
    EXPECT_EQ(t.GetLayerVisibilityReduction(P(50, 50), true, 0), CPodFloat(1));
    // The highway in town: the line layer unless skipped, then the town.
    EXPECT_EQ(t.GetLayerVisibilityReduction(town, false, 0), CPodFloat());
    EXPECT_EQ(t.GetLayerVisibilityReduction(town, true, 2), CPodFloat(0.25));

    GridLoc::SetCellSize(300);
    // Grid cell (4, 4): x 1200-1499 all woods.
    EXPECT_EQ(t.GetGridMeanVisibilityReduction(GridLoc(4, 4)), CPodFloat(0.5));
    EXPECT_EQ(t.GetGridMeanVisibilityReduction(GridLoc(0, 0)), CPodFloat());
    // Cached until the next build.
    m.GetMap().GetLayer(TC::kWoods);
    static_cast<MapRegionLayer*>(m.GetMap().GetLayer(TC::kWoods))->SetVisibilityReduction(1, CPodFloat(0.3));
    EXPECT_EQ(t.GetGridMeanVisibilityReduction(GridLoc(4, 4)), CPodFloat(0.5));
    t.Build();
    EXPECT_EQ(t.GetGridMeanVisibilityReduction(GridLoc(4, 4)), CPodFloat(0.3));
}

// A damaged file can place a unit anywhere: the point lookups read a place
// off the table as bare ground instead of another row or another block.
TEST(MapQueries, PlacesOffTheTableReadAsBareGround)
{
    SightMap m(2000, 2000);
    m.Rect(TC::kWoods, 0, 0, 2000, 2000);
    m.Build();
    MapTerrainTable& t = m.Table();
    SightMap bare(2000, 2000);
    bare.Build();
    EXPECT_TRUE(t.IsOnTable(P(1999, 1999)));
    EXPECT_TRUE(t.IsOnTable(P(0, 0)));
    for (const P p : {P(2000, 1999), P(1999, 2000), P(-50, 50), P(50, -1), P(INT32_MAX, INT32_MAX),
                      P(INT32_MIN, INT32_MIN), P(400000, 7)}) {
        SCOPED_TRACE(testing::Message() << p.GetX() << ", " << p.GetY());
        EXPECT_FALSE(t.IsOnTable(p));
        EXPECT_EQ(t.GetCell(p).GetWord0(), 0u);
        EXPECT_EQ(t.GetCell(p).GetWord1(), 0u);
        EXPECT_EQ(t.GetCellInfo(p).areaLayer, nullptr);
        EXPECT_EQ(t.GetCellInfo(p).vegetationLayer, nullptr);
        EXPECT_EQ(t.GetLayerVisibilityReduction(p, true, 0), CPodFloat(1));
        for (int kind : {0, 1})
            for (int deployment : {0, 3})
                EXPECT_EQ(t.GetTerrainFactor(kind, p, deployment, 1),
                          bare.Table().GetTerrainFactor(kind, P(50, 50), deployment, 1));
    }
    // The woods cover every cell on the table.
    EXPECT_EQ(t.GetTerrainFactor(1, P(1999, 1999), 0, 0), CPodFloat(1.15));
    EXPECT_NE(t.GetTerrainFactor(1, P(2000, 1999), 0, 0), CPodFloat(1.15));
}

// The view reads a point's cell with its own multiply for the cell size: on
// and off the table, at the cell edges and the table's far columns and rows
// (wider than high, so that swapped bounds show), it must read what the table
// holds at the point.
TEST(MapQueries, TheViewReadsTheTablesCellAtEveryPoint)
{
    SightMap m(3000, 1200);
    m.Rect(TC::kWoods, 0, 0, 700, 1200);
    m.Rect(TC::kTown, 2800, 900, 3000, 1200);
    m.Build();
    MapTerrainTable& t = m.Table();
    const MapTerrainView view(t);
    const int c = t.GetCellSize();
    std::vector<int32_t> xs = {INT32_MIN, -1, INT32_MAX, INT32_MAX - 1};
    for (const int edge : {0, 1, 7, t.GetColumns() - 1, t.GetColumns(), t.GetRows() - 1, t.GetRows(),
                           t.GetColumns() + 1})
        for (int k = -1; k <= 1; ++k)
            xs.push_back(edge * c + k);
    int on = 0;
    for (const int32_t x : xs) {
        for (const int32_t y : xs) {
            const P p(x, y);
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const SightCell<MapRegionLayer> cell = view.GetSightCell(p);
            ASSERT_EQ(view.IsOnTable(p), t.IsOnTable(p));
            if (!t.IsOnTable(p)) {
                EXPECT_EQ(cell.height, 0);
                EXPECT_EQ(cell.area, nullptr);
                EXPECT_EQ(cell.vegetation, nullptr);
                EXPECT_EQ(cell.line, nullptr);
                continue;
            }
            ++on;
            const TerrainCellInfo& info = t.GetCellInfo(p);
            EXPECT_EQ(cell.height, t.GetHeight(p));
            EXPECT_EQ(cell.area, info.areaLayer);
            EXPECT_EQ(cell.vegetation, info.vegetationLayer);
            EXPECT_EQ(cell.line, info.lineLayer);
        }
    }
    EXPECT_GT(on, 30);
}

// The sight words and the wide cell infos are decoded apart, on first use of
// either: in any order of first reads (word, info or view first), both hold
// what the cell's own codes and height say, on a map with heights, areas,
// vegetation and lines over one another.
TEST(MapQueries, SightWordsAndCellInfosDecodeTheCellInAnyOrder)
{
    SightMap m(3000, 2000, 20);
    m.Rect(26, 1000, 0, 2600, 2000);
    m.Rect(27, 1500, 500, 2200, 1500);
    m.Rect(TC::kTown, 200, 200, 1200, 900);
    m.Rect(TC::kWoods, 900, 600, 2000, 1700);
    m.Rect(TC::kMarsh, 2400, 100, 2900, 600);
    m.Line(TC::kRoad, {P(0, 850), P(2999, 1250)});
    m.Line(TC::kStream, {P(1400, 0), P(1600, 1999)});
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        m.Build();
        MapTerrainTable& t = m.Table();
        const MapTerrainView view(t);
        const int c = t.GetCellSize();
        std::vector<int> cells(size_t(t.GetColumns()) * size_t(t.GetRows()));
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = int(i);
        std::mt19937 rng(seed);
        std::shuffle(cells.begin(), cells.end(), rng);
        std::set<int> heights, areas, vegetations, lines;
        for (const int index : cells) {
            const int column = index % t.GetColumns();
            const int row = index / t.GetColumns();
            const P p(column * c + c / 2, row * c + c / 2);
            const TerrainCell cell = t.GetCell(index);
            MapRegionLayer* const area = t.GetCodeLayer(cell.GetAreaCode());
            MapRegionLayer* const vegetation = t.GetCodeLayer(cell.GetVegetationCode());
            MapRegionLayer* const line = t.GetCodeLayer(cell.GetLineCode());
            const uint32_t word = MapTerrainTable::kSightWordSet | uint32_t(cell.GetHeight()) |
                                  uint32_t(cell.GetAreaCode()) << 11 | uint32_t(cell.GetVegetationCode()) << 17 |
                                  uint32_t(cell.GetLineCode()) << 23;
            heights.insert(cell.GetHeight());
            areas.insert(cell.GetAreaCode());
            vegetations.insert(cell.GetVegetationCode());
            lines.insert(cell.GetLineCode());
            switch (rng() % 3) {
            case 0: EXPECT_EQ(t.GetSightWord(index), word) << index; break;
            case 1: EXPECT_EQ(t.GetCellInfo(index).areaLayer, area) << index; break;
            default: EXPECT_EQ(view.GetSightCell(p).line, line) << index; break;
            }
            const TerrainCellInfo& info = t.GetCellInfo(index);
            EXPECT_EQ(info.height, cell.GetHeight()) << index;
            EXPECT_EQ(info.areaLayer, area) << index;
            EXPECT_EQ(info.vegetationLayer, vegetation) << index;
            EXPECT_EQ(info.lineLayer, line) << index;
            EXPECT_EQ(t.GetSightWord(index), word) << index;
            const SightCell<MapRegionLayer> seen = view.GetSightCell(p);
            EXPECT_EQ(seen.height, cell.GetHeight()) << index;
            EXPECT_EQ(seen.area, area) << index;
            EXPECT_EQ(seen.vegetation, vegetation) << index;
            EXPECT_EQ(seen.line, line) << index;
        }
        // The fixture reaches several values of every field.
        EXPECT_GT(heights.size(), 3u);
        EXPECT_GT(areas.size(), 1u);
        EXPECT_GT(vegetations.size(), 1u);
        EXPECT_GT(lines.size(), 1u);
    }
}

TEST(MapQueries, RadiusQueriesOnAFixtureMap)
{
    SightMap m(2000, 2000);
    m.Rect(TC::kTown, 500, 500, 1000, 1000);
    m.Rect(TC::kWoods, 1200, 0, 1600, 2000);
    m.Line(TC::kRoad, {P(0, 1850), P(1999, 1850)});
    m.Build();
    MapTerrainTable& t = m.Table();
    EXPECT_TRUE(t.IsMostlyUrban(P(750, 750), 200));
    EXPECT_FALSE(t.IsMostlyUrban(P(1400, 1400), 200));
    EXPECT_TRUE(t.IsMostlyCover(P(1400, 1400), 200));
    EXPECT_FALSE(t.IsMostlyCover(P(250, 250), 0));
    // At the town's corner only the one point inside is town: not more than
    // 0.3 x 9.
    ASSERT_TRUE(t.GetCell(P(550, 550)).Has(TC::kTown));
    ASSERT_FALSE(t.GetCell(P(450, 550)).Has(TC::kTown));
    ASSERT_FALSE(t.GetCell(P(550, 450)).Has(TC::kTown));
    EXPECT_FALSE(t.IsMostlyUrban(P(450, 450), 100));
    // Beside the town's west edge three of the nine are town: more than 0.3 x 9.
    EXPECT_TRUE(t.IsMostlyUrban(P(450, 650), 100));
    // Open ground all round: the whole ring is open.
    EXPECT_EQ(t.GetOpenRingShare(P(250, 250), 100), CPodFloat::Ratio(8, 13));
    int roads = 0;
    EXPECT_EQ(t.GetCloseTerrainScore(P(250, 250), 0, roads), CPodFloat(1) / CPodFloat(6.0));
    EXPECT_EQ(roads, 0);
    CPodFloat close = CPodFloat(1) + CPodFloat(0.35);
    EXPECT_EQ(t.GetCloseTerrainScore(P(250, 1850), 0, roads), close / CPodFloat(6.0));
    EXPECT_EQ(roads, 1);
    EXPECT_EQ(t.GetRoughGoingScore(P(1400, 1400), 0, roads), (CPodFloat(1) + CPodFloat(4.5)) / CPodFloat(6.0));
    EXPECT_EQ(roads, 1);
    EXPECT_EQ(t.GetMeanTerrainFactorInRadius(0, P(250, 250), 3, 0, 100), CPodFloat(0.2));
}
