// A database owns its objects: closing it frees the ones that only hold each
// other, and leaves alone whatever something outside still reaches.
#include <gtest/gtest.h>

#include "PodTestSupport.h"
#include "foundation/pod/PodDatabase.h"

namespace {

TestNode* CyclesNode(CPodDatabase* db)
{
    auto* node = new TestNode;
    if (db)
        db->Add(node);
    return node;
}

void Link(TestNode* from, TestNode* to) { from->children.emplace_back(to); }

} // namespace

TEST(PodCycles, ClosingFreesCyclesAndKeepsWhatIsHeldFromOutside)
{
    RegisterTestClasses();
    const int before = TestNode::s_live;
    CPtr<TestNode> outside;
    {
        CPodDatabase db;
        // a ring of three in the database
        TestNode* a = CyclesNode(&db);
        TestNode* b = CyclesNode(&db);
        TestNode* c = CyclesNode(&db);
        Link(a, b);
        Link(b, c);
        Link(c, a);
        // a node of the database and one of no database, holding each other
        TestNode* d = CyclesNode(&db);
        TestNode* loose = CyclesNode(nullptr);
        Link(d, loose);
        Link(loose, d);
        // held from outside, with a child that points back at it and a sibling in the database
        TestNode* held = CyclesNode(&db);
        TestNode* child = CyclesNode(nullptr);
        TestNode* sibling = CyclesNode(&db);
        Link(held, child);
        Link(child, held);
        Link(child, sibling);
        Link(sibling, held);
        outside = held;
        ASSERT_EQ(TestNode::s_live, before + 8);

        EXPECT_TRUE(db.Close());
        EXPECT_EQ(TestNode::s_live, before + 3);
        ASSERT_EQ(outside->children.size(), 1u);
        ASSERT_EQ(outside->children[0]->children.size(), 2u);
        EXPECT_EQ(outside->children[0]->children[0].Get(), held);
        EXPECT_EQ(outside->children[0]->children[1]->children[0].Get(), held);
    }
    // What the outside held keeps its own cycle: breaking it is its holder's work.
    CPtr<TestNode> child = outside->children[0];
    outside->children.clear();
    child->children.clear();
    child.Reset();
    outside.Reset();
    EXPECT_EQ(TestNode::s_live, before);
}
