// Reference counts, counted pointers and the persistent object's own state.
#include <gtest/gtest.h>

#include "PodTestSupport.h"

TEST(ReferenceCounter, CopyStartsAtZeroAndLastReleaseDeletes)
{
    RegisterTestClasses();
    const int before = TestNode::s_live;
    {
        CPtr<TestNode> first = new TestNode;
        CPtr<TestNode> second = first;
        EXPECT_EQ(first->GetReferenceCount(), 2);
        // The copy constructor must not take over the original's count of 2, or the new object
        // would outlive its last pointer.
        TestNode* copy = new TestNode(*first);
        EXPECT_EQ(copy->GetReferenceCount(), 0);
        CPtr<TestNode> third = copy;
        EXPECT_EQ(third->GetReferenceCount(), 1);
        EXPECT_EQ(TestNode::s_live, before + 2);
        second = nullptr;
        EXPECT_EQ(first->GetReferenceCount(), 1);
    }
    EXPECT_EQ(TestNode::s_live, before);
}

TEST(ReferenceCounter, AssigningTheHeldObjectKeepsIt)
{
    const int before = TestNode::s_live;
    CPtr<TestNode> only = new TestNode;
    // With a count of one, releasing the old object before taking the new one would delete the
    // very object being assigned.
    only = only.Get();
    only.Set(only.Get());
    const CPtr<TestNode>& alias = only;
    only = alias;
    ASSERT_NE(only.Get(), nullptr);
    EXPECT_EQ(only->GetReferenceCount(), 1);
    CPtr<CPodPersistent> base = only;
    EXPECT_EQ(only->GetReferenceCount(), 2);
    // A move hands the reference over, so the count stays 2 and the source is left null.
    CPtr<TestNode> moved = std::move(only);
    EXPECT_EQ(only.Get(), nullptr);
    EXPECT_EQ(moved->GetReferenceCount(), 2);
    moved.Reset();
    // The last release goes through a pointer of the base type and must still run the TestNode
    // destructor for s_live to fall.
    base.Reset();
    EXPECT_EQ(TestNode::s_live, before);
}

TEST(Persistent, StartsOutsideAnyDatabaseAndCountsChanges)
{
    RegisterTestClasses();
    CPtr<TestNode> node = new TestNode;
    EXPECT_EQ(node->GetDatabase(), nullptr);
    EXPECT_EQ(node->GetObjectID(), -1);
    EXPECT_EQ(node->GetChangeCounter(), 0);
    node->SetChanged();
    node->SetChanged();
    EXPECT_EQ(node->GetChangeCounter(), 2);

    // A copy is a new object, whatever the original's state.
    FakeStore store;
    store.Add(*node);
    // This copy lives on the stack, so no counted pointer may hold it: the last release would
    // delete it.
    TestNode copy(*node);
    EXPECT_EQ(copy.GetObjectID(), -1);
    EXPECT_EQ(copy.GetDatabase(), nullptr);
    EXPECT_EQ(copy.GetChangeCounter(), 0);
    store.Unload();
}

TEST(Persistent, ObjectOutOfEveryDatabaseDiesWithItsLastPointer)
{
    RegisterTestClasses();
    const int before = TestNode::s_live;
    FakeStore store;
    CPtr<TestNode> node = new TestNode;
    store.Add(*node);
    store.Unload();
    // The held object outlives the unload. Once its database is cleared, the pointer's release
    // alone ends it.
    node->SetDatabase(nullptr);
    EXPECT_EQ(TestNode::s_live, before + 1);
    node = nullptr;
    EXPECT_EQ(TestNode::s_live, before);
}
