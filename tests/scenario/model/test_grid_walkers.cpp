// The grid walkers, the flood's queue and the candidate orderings with the one
// stable sort that every user applies.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "scenario/model/ScenGridWalkers.h"
#include "scenario/model/ScenSiteCandidates.h"

namespace {

using Cell = std::pair<int, int>;

// The expected triples pin that the index grows by one per cell and equals column + row * columns,
// so (1, 1) on the 3 by 2 grid is 4. Code that uses the index to address a flat grid array depends
// on this.
TEST(CellWalker, VisitsRowByRowWithARunningIndex)
{
    std::vector<std::tuple<int, int, int>> seen;
    for (CellWalker w(3, 2); !w.IsDone(); w.Next())
        seen.emplace_back(w.GetColumn(), w.GetRow(), w.GetIndex());
    const std::vector<std::tuple<int, int, int>> expected = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2},
                                                             {0, 1, 3}, {1, 1, 4}, {2, 1, 5}};
    EXPECT_EQ(seen, expected);
    // A grid with no columns or no rows is done from the start, so a loop that tests IsDone first
    // never reads a cell.
    EXPECT_TRUE(CellWalker(0, 4).IsDone());
    EXPECT_TRUE(CellWalker(4, 0).IsDone());
}

TEST(NeighbourWalker, VisitsTheNeighboursInTheGridClockwiseFromNorth)
{
    struct Case {
        int column, row;
        std::vector<Cell> expected;
    };
    // All cases run on a 3 by 3 grid and rows grow southwards. Neighbours outside the grid are
    // skipped without disturbing the order: from (2, 0) the north, east and both eastern diagonals
    // fall away, leaving south, south-west and west.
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
    // The only cell of a 1 by 1 grid has no neighbour at all, so the walker must be done before
    // its first step.
    EXPECT_TRUE(NeighbourWalker(0, 0, 1, 1).IsDone());
}

// The heap is a plain binary heap on cost: entries of equal cost leave in the
// order its sifts give, which this sequence pins down.
TEST(FloodQueue, LeastCostFirstAndEqualCostsInTheHeapsOwnOrder)
{
    FloodQueue queue;
    // Cells are numbered by push order, so the cell sequence shows how ties break. The three
    // entries of cost 3 are cells 1, 2 and 4 and leave as 4, 2, 1, which is neither first in first
    // out nor its full reverse by rule: it follows from where the sifts put them.
    const int costs[] = {5, 3, 3, 7, 3, 1, 5};
    for (int i = 0; i < 7; ++i)
        queue.Push(FloodEntry(uint8_t(i % 3), costs[i], uint32_t(i)));
    std::vector<int> order;
    std::vector<int> popped;
    std::vector<int> owners;
    while (!queue.IsEmpty()) {
        popped.push_back(queue.Top().cost);
        order.push_back(int(queue.Top().GetCell()));
        owners.push_back(queue.Top().GetOwner());
        queue.Pop();
    }
    EXPECT_EQ(popped, (std::vector<int>{1, 3, 3, 3, 5, 5, 7}));
    EXPECT_EQ(order, (std::vector<int>{5, 4, 2, 1, 6, 0, 3}));
    EXPECT_EQ(owners, (std::vector<int>{2, 1, 2, 1, 0, 0, 0}));
}

// A textbook binary heap of swaps on cost, the reference the flood's queue
// and the flood itself are held to.
template <typename Entry>
void TextbookPush(std::vector<Entry>& heap, const Entry& entry)
{
    // Sifts the new entry up from the end. The comparison is strict, so an entry stops below a
    // parent of equal cost; swapping on equality would keep the heap valid but change the order in
    // which ties leave.
    heap.push_back(entry);
    for (size_t child = heap.size() - 1; child > 0;) {
        const size_t parent = (child - 1) / 2;
        if (!(heap[parent].cost > heap[child].cost))
            break;
        std::swap(heap[parent], heap[child]);
        child = parent;
    }
}

template <typename Entry>
void TextbookPop(std::vector<Entry>& heap)
{
    // Needs a non-empty heap. The last entry replaces the top and is sifted down; when it was the
    // only one, the heap is empty afterwards and the loop ends on its first test, before any entry
    // is read.
    heap.front() = heap.back();
    heap.pop_back();
    for (size_t parent = 0;;) {
        const size_t left = 2 * parent + 1;
        if (left >= heap.size())
            break;
        size_t least = left;
        // On equal costs the left child is taken, since the right one must be strictly cheaper.
        // This choice and the strict test below settle the order of ties.
        if (left + 1 < heap.size() && heap[left].cost > heap[left + 1].cost)
            least = left + 1;
        if (!(heap[parent].cost > heap[least].cost))
            break;
        std::swap(heap[parent], heap[least]);
        parent = least;
    }
}

// Long runs of pushes and pops over few costs, against a textbook heap of
// swaps: the same entry on top after every step.
TEST(FloodQueue, PopsAsTheTextbookHeapThroughRandomPushesAndPops)
{
    // The fixed seed makes each run repeat the same sequence, so the round and step in a failure
    // message can be reproduced.
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        FloodQueue queue;
        std::vector<FloodEntry> heap;
        // One to six distinct costs, spaced 7 apart from -10, so with six they run from -10 to 25.
        // Negative costs are included and ties are frequent; with one cost every entry ties.
        const int costs = 1 + int(random() % 6);
        for (uint32_t step = 0; step < 3000; ++step) {
            // An empty heap forces a push, so neither queue is popped while empty. Otherwise three
            // draws in five push, which lets the heap grow deep over a round.
            if (heap.empty() || random() % 5 < 3) {
                const FloodEntry entry(uint8_t(step % 4), int32_t(random() % uint32_t(costs)) * 7 - 10, step);
                queue.Push(entry);
                TextbookPush(heap, entry);
            } else {
                queue.Pop();
                TextbookPop(heap);
            }
            ASSERT_EQ(queue.GetSize(), heap.size());
            if (!heap.empty()) {
                // The step number serves as the cell and is unique within a round, so this
                // compares the identity of the top entry and not merely its cost.
                ASSERT_EQ(queue.Top().GetCell(), heap.front().GetCell()) << "round " << round << ", step " << step;
            }
        }
    }
}

// The flood as first written: entries of owner, cost, column and row swapped
// through a textbook heap, neighbours through the walker with bounds tests.
std::vector<uint8_t> ReferenceFlood(std::vector<uint8_t> owners, const std::vector<uint8_t>& speeds, int columns,
                                    int rows)
{
    struct Entry {
        uint8_t owner;
        int32_t cost;
        int32_t column;
        int32_t row;
    };
    std::vector<Entry> heap;
    auto push = [&](const Entry& entry) { TextbookPush(heap, entry); };
    auto pop = [&] { TextbookPop(heap); };
    // Seeds the heap with the unowned neighbours of every owned cell at cost 0. Speed is not
    // looked at here, so even a cell of speed 0 can be claimed when it touches an original owner.
    // No owner changes during this pass, so row order alone decides the push order.
    for (CellWalker w(columns, rows); !w.IsDone(); w.Next()) {
        const uint8_t owner = owners[size_t(w.GetIndex())];
        if (owner == 0)
            continue;
        for (NeighbourWalker n(w.GetColumn(), w.GetRow(), columns, rows); !n.IsDone(); n.Next())
            if (owners[size_t(n.GetIndex())] == 0)
                push(Entry{owner, 0, n.GetColumn(), n.GetRow()});
    }
    while (!heap.empty()) {
        // Copied before the pop, which overwrites the front of the heap.
        const Entry entry = heap.front();
        pop();
        uint8_t& cell = owners[size_t(entry.column + entry.row * columns)];
        // A cell may be queued several times, by different owners or at different costs. The first
        // entry to leave the heap claims it and later ones are dropped here. As a cell is claimed
        // once only, the flood ends even when steps have negative cost.
        if (cell != 0)
            continue;
        cell = entry.owner;
        for (NeighbourWalker n(entry.column, entry.row, columns, rows); !n.IsDone(); n.Next()) {
            // Without speeds every cell counts as speed 0, so the flood claims just the seeded
            // ring around the original owners and spreads no further.
            const int speed = speeds.empty() ? 0 : speeds[size_t(n.GetIndex())];
            if (owners[size_t(n.GetIndex())] == 0 && speed != 0)
                push(Entry{entry.owner, entry.cost + 101 - speed, n.GetColumn(), n.GetRow()});
        }
    }
    return owners;
}

// Random grids with few speed values, so that equal-cost ties between owners
// abound; speeds above 101 make some steps cost less than nothing.
TEST(FloodOwners, ClaimsEveryCellAsTheFirstWrittenFloodDoes)
{
    std::mt19937 random(1944);
    // The single cell, the one-wide strips and the 2 by 2 grid consist of border cells alone,
    // while the larger sizes also have inner cells with all eight neighbours.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 11}, {40, 40}, {64, 23}};
    for (int round = 0; round < 12; ++round) {
        for (const auto& [columns, rows] : sizes) {
            const size_t count = size_t(columns) * size_t(rows);
            std::vector<uint8_t> owners(count, 0);
            std::vector<uint8_t> speeds(count, 100);
            const uint8_t palette[] = {0, 1, 51, 100, 100, 100, 150, 255};
            for (size_t i = 0; i < count; ++i) {
                speeds[i] = palette[random() % 8];
                if (random() % 16 == 0)
                    owners[i] = uint8_t(1 + random() % 3);
            }
            // The last round passes no speeds: a null pointer to the flood and an empty vector to
            // the reference, which must come to the same result.
            if (round == 11)
                speeds.clear();
            std::vector<uint8_t> flooded = owners;
            FloodOwners(flooded, speeds.empty() ? nullptr : speeds.data(), columns, rows);
            EXPECT_EQ(flooded, ReferenceFlood(owners, speeds, columns, rows))
                << "round " << round << ", " << columns << " x " << rows;
        }
    }
}

// The tag travels in waypointCount so that the test can read the sorted order back as list
// positions; Depot does the same with searchPointDistance.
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
    // Tags 3, 6, 0, 2, 7, 4 are off waypoints with scores 5, 5, 2, 2, 2, 1. Tag 1 also scores 5
    // but is on waypoints, so it comes after all of them.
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
    // Tag 3 has the lowest score, 0, yet follows every site that is not rejected, because the flag
    // is compared before the score.
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 0, 5, 3, 2}));
}

// Any answer of the ordering leaves a permutation of the input.
TEST(StableMergeSort, SurvivesAnOrderingThatAlwaysAnswersTrue)
{
    // An ordering that answers true both ways round is not a strict weak ordering, for which
    // std::sort has undefined behaviour. Here the list must come out unchanged.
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
