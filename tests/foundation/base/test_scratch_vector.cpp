#include "foundation/base/ScratchVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(ScratchVectorTest, ALeaseStartsEmptyAndTheNextOneReusesItsBlock)
{
    std::vector<int> store;
    const int* block = nullptr;
    {
        ScratchVector<int> lease(store);
        EXPECT_TRUE(lease->empty());
        for (int n = 0; n < 100; ++n)
            lease->push_back(n);
        block = lease->data();
    }
    EXPECT_TRUE(store.empty());
    EXPECT_GE(store.capacity(), 100u);
    ScratchVector<int> again(store);
    EXPECT_TRUE(again->empty());
    again->push_back(7);
    EXPECT_EQ(again->data(), block);
}

// A call that runs again inside itself (as a doctrine's answer can) must not see
// or spoil the outer call's items, and the larger block is the one kept.
TEST(ScratchVectorTest, ANestedLeaseHasItsOwnItemsAndTheLargerBlockIsKept)
{
    std::vector<int> store;
    {
        ScratchVector<int> outer(store);
        outer->assign({1, 2, 3});
        {
            ScratchVector<int> inner(store);
            EXPECT_TRUE(inner->empty());
            for (int n = 0; n < 50; ++n)
                inner->push_back(-n);
            EXPECT_EQ((*outer), (std::vector<int>{1, 2, 3}));
        }
        EXPECT_EQ((*outer), (std::vector<int>{1, 2, 3}));
        EXPECT_GE(store.capacity(), 50u);
        outer->push_back(4);
        EXPECT_EQ((*outer), (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_TRUE(store.empty());
    EXPECT_GE(store.capacity(), 50u);
}

// Items are destroyed when the lease ends, not when the block is next reused:
// a handle held in scratch must let go of what it holds.
TEST(ScratchVectorTest, ItemsAreDestroyedWhenTheLeaseEnds)
{
    std::vector<std::shared_ptr<int>> store;
    const auto held = std::make_shared<int>(5);
    {
        ScratchVector<std::shared_ptr<int>> lease(store);
        lease->push_back(held);
        lease->push_back(held);
        EXPECT_EQ(held.use_count(), 3);
    }
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_TRUE(store.empty());
}

} // namespace
