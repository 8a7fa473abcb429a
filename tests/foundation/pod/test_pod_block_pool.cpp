// The pool behind the index's map nodes: live blocks never share bytes, whatever
// order they are taken and given back in, and a map keeps its nodes when moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "foundation/pod/PodBlockPool.h"

namespace {

struct PoolLiveBlock {
    unsigned char* at;
    uint32_t tag;
};

// The tag shifts the pattern, starting at 31 for tag 1 and 62 for tag 2, so bytes written through
// another live block show up as a mismatch.
void FillBlock(const PoolLiveBlock& block, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        block.at[i] = static_cast<unsigned char>(block.tag * 31 + i);
}

bool BlockIsWhole(const PoolLiveBlock& block, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (block.at[i] != static_cast<unsigned char>(block.tag * 31 + i))
            return false;
    return true;
}

} // namespace

TEST(PodBlockPool, LiveBlocksKeepTheirBytesThroughReuseAndEmptying)
{
    constexpr size_t kSize = 40;
    CPodBlockPool pool(kSize, 8);
    // The fixed seed makes a failing step repeat.
    std::mt19937 random(7);
    std::vector<PoolLiveBlock> live;
    uint32_t tag = 0;
    for (int step = 0; step < 20000; ++step) {
        // Runs of growth and of shrinking, down to empty now and then (the slabs go).
        const bool growing = (step / 1500) % 2 == 0;
        // An empty list forces a take, which also keeps the modulo below from dividing by zero.
        // Steps 0 to 1499 take about 70 times in 100, steps 1500 to 2999 about 25.
        const bool take = live.empty() || random() % 100 < (growing ? 70u : 25u);
        if (take) {
            PoolLiveBlock block{static_cast<unsigned char*>(pool.Take()), ++tag};
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block.at) % 8, 0u);
            FillBlock(block, kSize);
            live.push_back(block);
        } else {
            const size_t k = random() % live.size();
            ASSERT_TRUE(BlockIsWhole(live[k], kSize)) << "step " << step;
            pool.Give(live[k].at);
            // The last block fills the gap, so blocks go back in an order unrelated to the one
            // they were taken in.
            live[k] = live.back();
            live.pop_back();
        }
        if (step % 997 == 0)
            for (const PoolLiveBlock& block : live)
                ASSERT_TRUE(BlockIsWhole(block, kSize)) << "step " << step;
    }
    for (const PoolLiveBlock& block : live) {
        EXPECT_TRUE(BlockIsWhole(block, kSize));
        pool.Give(block.at);
    }
}

TEST(PodBlockPool, AMovedMapKeepsItsNodesAndTheOldOneWorksOn)
{
    using PooledMap = std::map<int, int, std::less<int>, CPodPoolAllocator<std::pair<const int, int>>>;
    PooledMap map;
    for (int i = 0; i < 1000; ++i)
        map[i * 3] = i;
    // Key 2100 was filled at i = 700. The move must hand over the nodes themselves for this
    // address to stay valid.
    const int* held = &map.at(2100);
    PooledMap moved(std::move(map));
    EXPECT_EQ(&moved.at(2100), held);
    EXPECT_EQ(moved.size(), 1000u);
    // A moved-from map has unspecified contents, so it is cleared before it is used again.
    map.clear();
    for (int i = 0; i < 100; ++i)
        map[i] = -i;
    // Erases keys 0 to 1497, 500 nodes, while the old map holds 100 new ones. A node owned by both
    // maps would spoil the held value.
    moved.erase(moved.begin(), moved.find(1500));
    EXPECT_EQ(*held, 700);
    EXPECT_EQ(moved.begin()->first, 1500);
    EXPECT_EQ(map.size(), 100u);
    EXPECT_EQ(map.at(99), -99);
}
