// A database owns its objects: closing it frees the ones that only hold each
// other, and leaves alone whatever something outside still reaches.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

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

// Random graphs, some with no pointer at all: after the close exactly what the
// outside reaches is left, each survivor with every pointer it had.
TEST(PodCycles, ClosingLeavesExactlyWhatTheOutsideReaches)
{
    RegisterTestClasses();
    std::mt19937 random(120);
    for (int round = 0; round < 60; ++round) {
        const int before = TestNode::s_live;
        const int count = 1 + int(random() % 30);
        const int links = round % 4 == 0 ? 0 : int(random() % (2 * count));
        std::vector<TestNode*> nodes;
        std::vector<CPtr<TestNode>> outside;
        {
            CPodDatabase db;
            for (int i = 0; i < count; ++i) {
                // A loose node follows an earlier node, which points at it; some
                // rounds are mostly loose nodes.
                const bool loose = i > 0 && int(random() % 5) < (round % 3 == 1 ? 4 : 1);
                nodes.push_back(CyclesNode(loose ? nullptr : &db));
                if (loose)
                    Link(nodes[random() % i], nodes.back());
            }
            for (int k = 0; k < links; ++k)
                Link(nodes[random() % count], nodes[random() % count]);
            for (TestNode* node : nodes)
                if (random() % 6 == 0)
                    outside.emplace_back(node);

            std::set<TestNode*> reached;
            std::vector<TestNode*> pending;
            for (const CPtr<TestNode>& held : outside)
                if (reached.insert(held.Get()).second)
                    pending.push_back(held.Get());
            while (!pending.empty()) {
                TestNode* node = pending.back();
                pending.pop_back();
                for (const CPtr<TestNode>& child : node->children)
                    if (reached.insert(child.Get()).second)
                        pending.push_back(child.Get());
            }
            std::map<TestNode*, size_t> childCounts;
            for (TestNode* node : reached)
                childCounts[node] = node->children.size();

            EXPECT_TRUE(db.Close());
            ASSERT_EQ(TestNode::s_live, before + int(reached.size())) << "round " << round;
            for (const auto& [node, children] : childCounts)
                EXPECT_EQ(node->children.size(), children) << "round " << round;
            // What the outside holds is its holder's to free.
            std::vector<CPtr<TestNode>> kept(reached.begin(), reached.end());
            for (TestNode* node : reached)
                node->children.clear();
        }
        outside.clear();
        ASSERT_EQ(TestNode::s_live, before) << "round " << round;
    }
}
