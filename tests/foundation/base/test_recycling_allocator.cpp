#include "foundation/base/RecyclingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// A size of its own, so that no other test's blocks are on the lists.
struct EightyEightBytes {
    char bytes[88];
};
using EightyEightRecycler = BlockRecycler<sizeof(EightyEightBytes)>;

TEST(RecyclingAllocatorTest, AGivenBlockIsTakenAgainLastFirstAndTheListIsBounded)
{
    if (!EightyEightRecycler::kRecycles)
        GTEST_SKIP() << "under the address sanitizer the heap serves every block";
    const uint32_t before = EightyEightRecycler::KeptCount();
    void* a = EightyEightRecycler::Take();
    void* b = EightyEightRecycler::Take();
    ASSERT_NE(a, b);
    // Whole blocks are usable.
    std::memset(a, 0x5a, sizeof(EightyEightBytes));
    std::memset(b, 0xa5, sizeof(EightyEightBytes));
    EightyEightRecycler::Give(a);
    EightyEightRecycler::Give(b);
    EXPECT_EQ(EightyEightRecycler::KeptCount(), before + 2);
    EXPECT_EQ(EightyEightRecycler::Take(), b);
    EXPECT_EQ(EightyEightRecycler::Take(), a);
    EXPECT_EQ(EightyEightRecycler::KeptCount(), before);

    // Past the bound, blocks go back to the heap.
    std::vector<void*> many;
    for (uint32_t i = 0; i < EightyEightRecycler::kMostKept + 10; ++i)
        many.push_back(EightyEightRecycler::Take());
    many.push_back(a);
    many.push_back(b);
    for (void* block : many)
        EightyEightRecycler::Give(block);
    EXPECT_EQ(EightyEightRecycler::KeptCount(), EightyEightRecycler::kMostKept);
}

// A block taken on one thread and given back on another joins the giver's list;
// a thread that ends gives its list to the heap, and the blocks stay whole
// for their new owner.
TEST(RecyclingAllocatorTest, ABlockGivenOnAnotherThreadIsThatThreadsToTake)
{
    if (!EightyEightRecycler::kRecycles)
        GTEST_SKIP() << "under the address sanitizer the heap serves every block";
    std::vector<void*> taken;
    for (int i = 0; i < 8; ++i) {
        taken.push_back(EightyEightRecycler::Take());
        std::memset(taken.back(), i, sizeof(EightyEightBytes));
    }
    const uint32_t here = EightyEightRecycler::KeptCount();
    std::thread([&] {
        EXPECT_EQ(EightyEightRecycler::KeptCount(), 0u);
        for (void* block : taken)
            EightyEightRecycler::Give(block);
        EXPECT_EQ(EightyEightRecycler::KeptCount(), 8u);
        std::vector<void*> again;
        for (int i = 0; i < 8; ++i)
            again.push_back(EightyEightRecycler::Take());
        std::vector<void*> sortedTaken = taken;
        std::sort(sortedTaken.begin(), sortedTaken.end());
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, sortedTaken);
        for (void* block : again)
            EightyEightRecycler::Give(block);
    }).join();
    EXPECT_EQ(EightyEightRecycler::KeptCount(), here);
}

// Node containers on the allocator hold what the same containers on the heap
// hold through a long run of inserts and erases, copies and moves.
TEST(RecyclingAllocatorTest, SetsOnTheAllocatorMatchSetsOnTheHeap)
{
    using Recycled = std::set<int, std::less<int>, RecyclingAllocator<int>>;
    std::mt19937 random(77);
    std::vector<Recycled> recycled(4);
    std::vector<std::set<int>> plain(4);
    for (int step = 0; step < 20000; ++step) {
        const size_t which = random() % 4;
        const int value = int(random() % 200);
        switch (random() % 6) {
        case 0:
        case 1:
            EXPECT_EQ(recycled[which].insert(value).second, plain[which].insert(value).second);
            break;
        case 2:
            EXPECT_EQ(recycled[which].erase(value), plain[which].erase(value));
            break;
        case 3: {
            const size_t other = random() % 4;
            recycled[which] = recycled[other];
            plain[which] = plain[other];
            break;
        }
        case 4: {
            const size_t other = random() % 4;
            if (other != which) {
                recycled[which] = std::move(recycled[other]);
                plain[which] = std::move(plain[other]);
                recycled[other].clear();
                plain[other].clear();
            }
            break;
        }
        default:
            if (random() % 20 == 0) {
                recycled[which].clear();
                plain[which].clear();
            }
            break;
        }
        ASSERT_TRUE(std::equal(recycled[which].begin(), recycled[which].end(), plain[which].begin(),
                               plain[which].end()))
            << "step " << step;
    }
}

} // namespace
