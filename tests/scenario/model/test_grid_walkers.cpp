// The grid walkers, the flood's queue and the candidate orderings with the one
// stable sort that every user applies.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenario/model/ScenGridWalkers.h"
#include "scenario/model/ScenSiteCandidates.h"

namespace {

using Cell = std::pair<int, int>;

TEST(CellWalker, VisitsRowByRowWithARunningIndex)
{
    std::vector<std::tuple<int, int, int>> seen;
    for (CellWalker w(3, 2); !w.IsDone(); w.Next())
        seen.emplace_back(w.GetColumn(), w.GetRow(), w.GetIndex());
    const std::vector<std::tuple<int, int, int>> expected = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2},
                                                             {0, 1, 3}, {1, 1, 4}, {2, 1, 5}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(CellWalker(0, 4).IsDone());
    EXPECT_TRUE(CellWalker(4, 0).IsDone());
}

TEST(NeighbourWalker, VisitsTheNeighboursInTheGridClockwiseFromNorth)
{
    struct Case {
        int column, row;
        std::vector<Cell> expected;
    };
    const Case cases[] = {
        {0, 0, {{1, 0}, {1, 1}, {0, 1}}},
        {1, 1, {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}},
        {2, 2, {{2, 1}, {1, 2}, {1, 1}}},
        {2, 0, {{2, 1}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Cell> seen;
        for (NeighbourWalker w(c.column, c.row, 3, 3); !w.IsDone(); w.Next()) {
            seen.emplace_back(w.GetColumn(), w.GetRow());
            EXPECT_EQ(w.GetIndex(), w.GetRow() * 3 + w.GetColumn());
        }
        EXPECT_EQ(seen, c.expected) << c.column << "," << c.row;
    }
    EXPECT_TRUE(NeighbourWalker(0, 0, 1, 1).IsDone());
}

// The heap is a plain binary heap on cost: entries of equal cost leave in the
// order its sifts give, which this sequence pins down.
TEST(FloodQueue, LeastCostFirstAndEqualCostsInTheHeapsOwnOrder)
{
    FloodQueue queue;
    const int costs[] = {5, 3, 3, 7, 3, 1, 5};
    for (int i = 0; i < 7; ++i)
        queue.Push(FloodEntry(uint8_t(i % 3), costs[i], i, 0));
    std::vector<int> order;
    std::vector<int> popped;
    while (!queue.IsEmpty()) {
        popped.push_back(queue.Top().cost);
        order.push_back(queue.Top().column);
        queue.Pop();
    }
    EXPECT_EQ(popped, (std::vector<int>{1, 3, 3, 3, 5, 5, 7}));
    EXPECT_EQ(order, (std::vector<int>{5, 4, 2, 1, 6, 0, 3}));
}

MoveLocationCandidate Move(int score, uint8_t onWaypoints, int tag)
{
    MoveLocationCandidate c;
    c.score = CPodFloat(score);
    c.onWaypoints = onWaypoints;
    c.waypointCount = tag;
    return c;
}

DepotSiteCandidate Depot(int score, uint8_t rejected, int tag)
{
    DepotSiteCandidate c;
    c.score = CPodFloat(score);
    c.rejected = rejected;
    c.searchPointDistance = tag;
    return c;
}

TEST(CandidateOrders, MoveLocationsOffWaypointsFirstThenDescendingScoreEqualScoresInListOrder)
{
    std::vector<MoveLocationCandidate> list;
    const int scores[] = {2, 5, 2, 5, 1, 2, 5, 2, 3};
    const uint8_t on[] = {0, 1, 0, 0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        list.push_back(Move(scores[i], on[i], i));
    StableMergeSort(list, MoveLocationCandidateOrder);
    std::vector<int> tags;
    for (const MoveLocationCandidate& c : list)
        tags.push_back(c.waypointCount);
    EXPECT_EQ(tags, (std::vector<int>{3, 6, 0, 2, 7, 4, 1, 8, 5}));
}

TEST(CandidateOrders, DepotSitesNotRejectedFirstThenAscendingScoreEqualScoresInListOrder)
{
    std::vector<DepotSiteCandidate> list;
    const int scores[] = {2, 1, 2, 0, 1, 2};
    const uint8_t rejected[] = {0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        list.push_back(Depot(scores[i], rejected[i], i));
    StableMergeSort(list, DepotSiteCandidateOrder);
    std::vector<int> tags;
    for (const DepotSiteCandidate& c : list)
        tags.push_back(c.searchPointDistance);
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 0, 5, 3, 2}));
}

// Any answer of the ordering leaves a permutation of the input.
TEST(StableMergeSort, SurvivesAnOrderingThatAlwaysAnswersTrue)
{
    std::vector<int> items = {4, 1, 3, 1, 5, 9, 2, 6};
    StableMergeSort(items, [](int, int) { return true; });
    EXPECT_EQ(items, (std::vector<int>{4, 1, 3, 1, 5, 9, 2, 6}));
    StableMergeSort(items, [](int a, int b) { return a < b; });
    EXPECT_EQ(items, (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 9}));
    std::vector<int> none;
    StableMergeSort(none, [](int a, int b) { return a < b; });
    EXPECT_TRUE(none.empty());
}

} // namespace
