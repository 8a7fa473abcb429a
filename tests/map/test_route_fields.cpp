// Quickest legs answered from one sweep per start must be the search's own,
// point for point, whatever the speeds, exposure and ties.
#include "RouteTestSupport.h"

#include "map/MapRouteFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace maptest;

namespace {

using P = ZRPoint<int32_t>;

constexpr int kColumns = 40;
constexpr int kRows = 30;

// Speeds drawn from the list, a tenth of the cells closed.
CPtr<MapMovementTable> DrawnTable(std::mt19937& draw, const std::vector<uint8_t>& speeds)
{
    std::vector<uint8_t> bytes(size_t(kColumns * kRows));
    for (uint8_t& b : bytes)
        b = draw() % 10 == 0 ? 0 : speeds[draw() % speeds.size()];
    CPtr<MapMovementTable> table(new MapMovementTable(1));
    table->SetValues(bytes.data(), kColumns, kRows, 100);
    return table;
}

struct Answers {
    int answered = 0;
    int routes = 0;
};

// Every pair of a few starts and many goals, with and without the set.
Answers Compare(RouteMap& m, MapMovementTable* table, const std::vector<uint16_t>* exposure, std::mt19937& draw)
{
    MapRouteFields fields;
    Answers answers;
    const auto cell = [&draw] { return P(int32_t(draw() % kColumns) * 100 + 50, int32_t(draw() % kRows) * 100 + 50); };
    for (int s = 0; s < 3; ++s) {
        const P start = cell();
        for (int g = 0; g < 25; ++g) {
            Request request = OneLeg(m.map, table, start, cell());
            request.SetOwnStrength(2);
            if (exposure)
                request.SetExposureLayer(exposure->data(), kColumns / 2, kRows / 2, 200);
            Output searched;
            const bool found = m.Table().FindRouteOfKind(MapTerrainTable::kQuickestRoute, request, searched);
            m.Table().SetRouteFields(&fields);
            Output answered;
            const bool same = m.Table().FindRouteOfKind(MapTerrainTable::kQuickestRoute, request, answered);
            m.Table().SetRouteFields(nullptr);
            EXPECT_EQ(same, found);
            EXPECT_EQ(answered.GetStatus(), searched.GetStatus());
            EXPECT_EQ(std::vector<P>(answered.points.begin(), answered.points.end()),
                      std::vector<P>(searched.points.begin(), searched.points.end()))
                << start.GetX() << "," << start.GetY() << " to " << request.end.GetX() << "," << request.end.GetY();
            answers.routes += found;
        }
    }
    answers.answered = fields.GetAnsweredCount();
    return answers;
}

TEST(RouteFields, AnswersAreTheSearchsOwn)
{
    RouteMap m(kColumns, kRows);
    std::mt19937 draw(12);
    // Varied speeds, then exposure that lowers them and may turn a search
    // round to start from the more exposed end.
    CPtr<MapMovementTable> varied = DrawnTable(draw, {20, 35, 50, 70, 90, 100});
    Answers plain = Compare(m, varied, nullptr, draw);
    EXPECT_GT(plain.routes, 0);
    EXPECT_GT(plain.answered, plain.routes / 2);
    std::vector<uint16_t> exposure(size_t(kColumns / 2 * kRows / 2));
    for (uint16_t& value : exposure)
        value = draw() % 3 == 0 ? uint16_t(draw() % 40) : 0;
    Answers exposed = Compare(m, varied, &exposure, draw);
    EXPECT_GT(exposed.answered, 0);

    // Open ground at one speed is full of equal costs: whatever the set
    // cannot prove goes to the search.
    CPtr<MapMovementTable> even = DrawnTable(draw, {100});
    Compare(m, even, nullptr, draw);

    // A step quicker than full speed breaks the search's estimate: nothing
    // is answered from a sweep.
    CPtr<MapMovementTable> fast = DrawnTable(draw, {50, 100, 200});
    EXPECT_EQ(Compare(m, fast, nullptr, draw).answered, 0);
}

} // namespace
