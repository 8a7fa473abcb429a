// Force trees: building, merging, pruning and copying groups, their stored form
// and their walks.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderForces.h"

using scentest::AddCommandTree;

namespace {

// D division HQ
// +- B1 battalion
// |  +- P1 platoon
// |  |  +- S1 section
// |  |  +- S2 section
// |  +- P2 platoon
// +- B2 battalion
// |  +- P3 platoon
// +- A SP artillery
class ForceGroupTest : public ::testing::Test {
public:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        // The number in each entry is the index of the superior within this list, with -1 for
        // none. P3 names 6, which is B2, so inserting or moving an entry means renumbering those
        // that refer past it.
        const auto units = AddCommandTree(db, {{estab.alliedDivisionHQ, -1, "D"},
                                               {estab.alliedInfantry, 0, "B1"},
                                               {estab.alliedPlatoon, 1, "P1"},
                                               {estab.alliedSection, 2, "S1"},
                                               {estab.alliedSection, 2, "S2"},
                                               {estab.alliedPlatoon, 1, "P2"},
                                               {estab.alliedInfantry, 0, "B2"},
                                               {estab.alliedPlatoon, 6, "P3"},
                                               {estab.alliedSPArtillery, 0, "A"}});
        for (ScenRealForce* unit : units)
            byName[unit->GetName()] = unit;
    }

    // Uses at(), so a misspelt name throws instead of adding a null unit to the map.
    ScenRealForce* U(const char* name) { return byName.at(name); }

    // A temporary group of the named units, added one by one.
    void Fill(ScenForceGroup& group, std::initializer_list<const char*> names)
    {
        // Giving AddGroup one unit at a time leaves the place of each unit to the group, which
        // finds it from the chain of command. The names need not come from one branch.
        for (const char* name : names) {
            ScenForceGroup single;
            single.SetRootForce(U(name));
            group.AddGroup(single);
        }
    }

    // Declared before the members that point into it, so it is destroyed after them.
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    std::map<std::string, ScenRealForce*> byName;
};

// Writes a tree as text, such as D(B1(P1),B2). Children appear in their stored order, so comparing
// two texts checks the sibling order as well as the shape. A node whose unit cannot be found
// contributes an empty name.
std::string Describe(const ScenForceNode& node)
{
    const ScenRealForce* unit = node.GetObject();
    std::string text = unit ? unit->GetName() : "";
    if (node.GetChildren().empty())
        return text;
    text += "(";
    bool first = true;
    for (const ScenForceNode* child : node.GetChildren()) {
        if (!first)
            text += ",";
        text += Describe(*child);
        first = false;
    }
    return text + ")";
}

// Gathers nodes with the parent before its children. The group is itself the root node, so it can
// be passed directly and comes first.
void CollectNodes(const ScenForceNode& node, std::vector<const ScenForceNode*>& nodes)
{
    nodes.push_back(&node);
    for (const ScenForceNode* child : node.GetChildren())
        CollectNodes(*child, nodes);
}

// The invariants every public operation keeps: the index is the set of the
// tree's nodes, children point at their parent, have a unit, appear once and
// are ordered by ascending object id.
void ExpectInvariants(const ScenForceGroup& group)
{
    // A group without a root must have nothing left over, neither children nor index entries, and
    // there is no tree to walk.
    if (!group.HasRootForce()) {
        EXPECT_TRUE(group.GetChildren().empty());
        EXPECT_TRUE(group.GetNodeIndex().empty());
        return;
    }
    std::vector<const ScenForceNode*> nodes;
    CollectNodes(group, nodes);
    // Equal sizes, together with finding each node by its id below and the ids being distinct,
    // show that the index and the tree hold the same nodes.
    EXPECT_EQ(nodes.size(), group.GetNodeIndex().size());
    std::vector<int32_t> ids;
    for (const ScenForceNode* node : nodes) {
        // Compares addresses, so an index entry pointing to some other node with the same id fails
        // too.
        EXPECT_EQ(group.FindNode(node->GetForceID()), node);
        ASSERT_NE(node->GetObject(), nullptr);
        EXPECT_EQ(node->GetForceID(), node->GetObject()->GetObjectID());
        // Starting at -1 lets a first child of id 0 pass. The strict comparison rules out two
        // siblings with the same id.
        int32_t previous = -1;
        for (const ScenForceNode* child : node->GetChildren()) {
            EXPECT_EQ(child->GetParent(), node);
            EXPECT_GT(child->GetForceID(), previous);
            previous = child->GetForceID();
        }
        // The check among siblings cannot see a unit placed in two branches, so the id is compared
        // with those of the nodes met before. This is quadratic, which the small trees here can
        // bear.
        for (int32_t id : ids)
            EXPECT_NE(id, node->GetForceID());
        ids.push_back(node->GetForceID());
    }
    EXPECT_EQ(group.GetParent(), nullptr);
    EXPECT_EQ(group.CountForces(), static_cast<int>(nodes.size()));
}

struct TreeCase {
    const char* name;
    // Takes the fixture as an argument because the tables hold plain functions outside it; U and
    // Fill are public for that reason.
    std::function<void(ForceGroupTest&, ScenForceGroup& group, ScenForceGroup& other)> arrange;
    std::function<int(ScenForceGroup& group, ScenForceGroup& other)> act;
    const char* tree;
    // What act returns. In the table, an add that changes the group gives 1. A removal gives 0
    // when nothing was taken out, 1 when units remain after it, and 2 when the group is empty
    // afterwards.
    int result;
    int memberStatus;
};

// The remembered children that may fire on call must be those a fresh look at
// the children gives, whatever changed the tree, the units' types, their current
// tasks or those tasks' types between.
TEST_F(ForceGroupTest, TheChildrenThatMayFireOnCallFollowEveryChange)
{
    std::mt19937 rng(120);
    EstabForce* const types[] = {estab.alliedInfantry, estab.alliedPlatoon, estab.alliedSPArtillery};
    // Only the artillery type can bombard here, so changing a unit's type can move it in or out of
    // the remembered children.
    estab.alliedSPArtillery->SetCanBombard(true);
    estab.alliedInfantry->SetCanBombard(false);
    estab.alliedPlatoon->SetCanBombard(false);
    ASSERT_TRUE(estab.alliedSPArtillery->IsCapable(kTaskBombard));
    ASSERT_FALSE(estab.alliedPlatoon->IsCapable(kTaskBombard));
    std::vector<ScenRealForce*> units;
    for (const auto& named : byName)
        units.push_back(named.second);
    // Odd numbers go below D and even ones below B1, the two units that serve as roots, so either
    // root can have many direct children.
    for (int i = 0; i < 30; ++i) {
        const std::string name = "R" + std::to_string(i);
        units.push_back(scentest::AddUnit(db, types[rng() % 3], U(i % 2 ? "D" : "B1"), name.c_str(), {500, 500}));
    }
    // Few tasks of many types, as in a game: most batteries hold another task.
    const int taskTypes[] = {kTaskOnCallSupport, kTaskMove, kTaskBombard, kTaskDefend};
    std::vector<ScenTask*> tasks;
    for (int i = 0; i < 6; ++i) {
        // With six tasks and four types, tasks 0 and 4 start as on-call support and the others
        // start as something else.
        tasks.push_back(ScenTask::Create(db));
        tasks.back()->SetType(taskTypes[i % 4]);
    }
    // Works the answer out from the children without the group's memo. The result keeps the order
    // of the children, so the comparison below covers the order too.
    auto fresh = [](const ScenForceGroup& group) {
        std::vector<ScenForceNode*> nodes;
        for (ScenForceNode* child : group.GetChildren()) {
            const ScenRealForce* unit = child->GetObject();
            const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
            // A child whose unit is missing counts as one that may fire, since nothing is known
            // that would exclude it.
            if (!unit || (unit->MayBeReadyForOnCallSupport() && task && task->GetType() == kTaskOnCallSupport))
                nodes.push_back(child);
        }
        return nodes;
    };
    ScenForceGroup group;
    ScenForceGroup other;
    size_t seenWith = 0;
    size_t seenWithout = 0;
    for (int step = 0; step < 600; ++step) {
        ScenRealForce* unit = units[rng() % units.size()];
        ScenForceGroup single;
        single.SetRootForce(unit);
        ScenTask* task = tasks[rng() % tasks.size()];
        // Of the 13 outcomes, 8 is the one without its own case, so it alone reaches the default
        // branch.
        switch (rng() % 13) {
        case 0:
        case 1:
            group.AddGroup(single);
            break;
        case 9:
            // One time in four the unit loses its task, which must take it out of the remembered
            // children.
            unit->SetCurrentTask(rng() % 4 ? task : nullptr);
            break;
        case 10:
            // A second way to give a unit its task. The memo must notice it just as it notices
            // SetCurrentTask.
            unit->SetCurrentTaskRef(task);
            break;
        case 11:
            // Touches neither the group nor a unit, and several units may hold this task, so the
            // memo has to depend on the tasks' types as well.
            task->SetType(taskTypes[rng() % 4]);
            break;
        case 2:
            group.RemoveForce(unit);
            break;
        case 3:
            unit->SetEstab(types[rng() % 3]);
            break;
        case 4:
            group.SetRootForce(U(rng() % 2 ? "D" : "B1"));
            break;
        case 5:
            // other keeps growing over the steps until the removal case clears it, so groups of
            // many sizes are merged in.
            other.AddGroup(single);
            group.AddGroup(other);
            break;
        case 6:
            group.RemoveGroup(other);
            other.Clear();
            break;
        case 7:
            // Replaces the whole tree, possibly by an empty one, so a memo of the old children
            // must not survive.
            other.CopyTo(group);
            break;
        case 12:
            // Changes nothing, so the next read may use the memo and must still agree with the
            // fresh look.
            break;
        default:
            group.SetRootForceWithMatchingSubordinates(U("D"));
            break;
        }
        SCOPED_TRACE(step);
        // Compares node pointers, so a memo that still held nodes of an earlier tree would fail
        // even if the units were the same.
        ASSERT_EQ(group.GetOnCallSupportChildren(), fresh(group));
        seenWith += group.GetOnCallSupportChildren().empty() ? 0 : 1;
        seenWithout += group.GetOnCallSupportChildren().size() < group.GetChildren().size() ? 1 : 0;
    }
    // Both counts guard against an idle run: there must be enough steps with a child that may
    // fire, and enough where some child was left out.
    EXPECT_GT(seenWith, 50u);
    EXPECT_GT(seenWithout, 50u);
}

// A copy refreshed from its source again and again must be what CopyTo makes
// of the same history, whatever changed between, and keep its nodes while the
// tree holds: the tree, the member status, each node's unit reference, the
// values' date, the change count and the children that may fire on call. Among the changes are some that leave
// the tree as it is (a member status, a unit's type, nothing at all).
TEST_F(ForceGroupTest, ACopyRefreshedFromItsSourceIsTheCopyMadeAfresh)
{
    std::mt19937 rng(77);
    EstabForce* const types[] = {estab.alliedInfantry, estab.alliedPlatoon, estab.alliedSPArtillery};
    estab.alliedSPArtillery->SetCanBombard(true);
    std::vector<ScenRealForce*> units;
    for (const auto& named : byName)
        units.push_back(named.second);
    for (int i = 0; i < 20; ++i) {
        const std::string name = "R" + std::to_string(i);
        units.push_back(scentest::AddUnit(db, types[rng() % 3], U(i % 2 ? "D" : "B2"), name.c_str(), {500, 500}));
    }
    // Lists id, unit and unresolved state in walk order. Node addresses are left out because the
    // two copies have different nodes.
    const auto references = [](const ScenForceGroup& group) {
        std::vector<const ScenForceNode*> nodes;
        CollectNodes(group, nodes);
        std::vector<std::tuple<int32_t, const ScenRealForce*, bool>> found;
        for (const ScenForceNode* node : nodes)
            found.emplace_back(node->GetForceRef().GetStoredObjectID(), node->GetObject(),
                               node->GetForceRef().IsUnresolved());
        return found;
    };
    const auto onCall = [](const ScenForceGroup& group) {
        std::vector<int32_t> ids;
        for (const ScenForceNode* node : group.GetOnCallSupportChildren())
            ids.push_back(node->GetForceID());
        return ids;
    };
    ScenForceGroup source;
    source.SetRootForceWithMatchingSubordinates(U("D"));
    ScenForceGroup refreshed, remade;
    // Both copies need a values cache, since the loop writes a date into each and compares the
    // dates after copying.
    refreshed.CreateValuesCache();
    remade.CreateValuesCache();
    size_t kept = 0, rebuilt = 0;
    for (int step = 0; step < 800; ++step) {
        ScenRealForce* unit = units[rng() % units.size()];
        ScenForceGroup single;
        single.SetRootForce(unit);
        switch (rng() % 10) {
        case 0:
            source.AddGroup(single);
            break;
        case 1:
            source.RemoveForce(unit);
            break;
        case 2:
            source.SetMemberStatus(int(rng() % 3));
            break;
        case 3:
            unit->SetEstab(types[rng() % 3]);
            break;
        case 4:
            source.SetRootForce(U(rng() % 2 ? "D" : "B1"));
            break;
        case 5:
            source.SetRootForceWithMatchingSubordinates(U(rng() % 2 ? "D" : "B2"));
            break;
        case 6:
            // read between refreshes, so that its memo is kept
            onCall(refreshed);
            break;
        // Clears the source in about one step of forty, so an empty source is met without emptying
        // the tree too often for the other cases.
        case 7:
            if (rng() % 4 == 0)
                source.Clear();
            break;
        // Outcomes 8 and 9 leave everything as it is, which gives the refreshed copy many chances
        // to keep its nodes.
        default:
            break;
        }
        // values worked out since the last refresh
        const ZRDateTime worked(1000 + step);
        // Step 5 writes 1005 into both caches. Whatever a copy does to the date, the two ways of
        // copying must then do alike.
        refreshed.GetValuesCache()->date = worked;
        remade.GetValuesCache()->date = worked;
        // Remembered before the refresh, because afterwards there would be no telling whether the
        // node was kept or made again.
        const ScenForceNode* firstChild = refreshed.GetChildren().empty() ? nullptr : *refreshed.GetChildren().begin();
        // Has to be worked out before the copy, since afterwards the refreshed tree equals the
        // source in either case.
        const bool same = refreshed.IsSameTree(source) && refreshed.HasRootForce() == source.HasRootForce();
        (same ? kept : rebuilt) += 1;
        // Both copies are taken from the same unchanged source, so a difference between them can
        // come only from the way of copying.
        source.CopyToReusingNodes(refreshed);
        source.CopyTo(remade);
        SCOPED_TRACE(step);
        ExpectInvariants(refreshed);
        ASSERT_EQ(Describe(refreshed), Describe(remade));
        ASSERT_TRUE(refreshed.IsSameTree(remade));
        ASSERT_EQ(refreshed.GetMemberStatus(), remade.GetMemberStatus());
        ASSERT_EQ(references(refreshed), references(remade));
        ASSERT_EQ(refreshed.GetValuesCache()->date, remade.GetValuesCache()->date);
        // Equal counters mean that a reader watching for changes sees the same history whether or
        // not the nodes were reused.
        ASSERT_EQ(refreshed.GetChangeCounter(), remade.GetChangeCounter());
        ASSERT_EQ(onCall(refreshed), onCall(remade));
        // a tree that held keeps its nodes: nothing was made or freed
        if (same && firstChild) {
            ASSERT_EQ(*refreshed.GetChildren().begin(), firstChild);
        }
    }
    // Makes sure that the run took both paths often enough, keeping the tree and replacing it.
    EXPECT_GT(kept, 200u);
    EXPECT_GT(rebuilt, 100u);
}

} // namespace

// Each case arranges two groups, runs one add or removal, and compares the tree, the return value
// and the member status.
TEST_F(ForceGroupTest, EdgeCasesOfTreeBuildingKeepTheInvariants)
{
    auto add = [](ScenForceGroup& g, ScenForceGroup& o) { return g.AddGroup(o); };
    auto remove = [](ScenForceGroup& g, ScenForceGroup& o) { return g.RemoveGroup(o); };
    const std::vector<TreeCase> cases = {
        {"adding to an empty group copies, member status too",
         [](ForceGroupTest& t, ScenForceGroup&, ScenForceGroup& o) {
             // The first group is left unnamed because it stays empty; its tree and its status 5
             // must both come from the other group.
             o.SetRootForceWithMatchingSubordinates(t.U("B1"));
             o.SetMemberStatus(5);
         },
         add, "B1(P1(S1,S2),P2)", 1, 5},
        {"adding to a group keeps its member status",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             // The status is set before there is a root, so the expected 3 also shows that
             // SetRootForce leaves it alone.
             g.SetMemberStatus(3);
             g.SetRootForce(t.U("D"));
             o.SetRootForceWithMatchingSubordinates(t.U("B2"));
             o.SetMemberStatus(5);
         },
         add, "D(B2(P3))", 1, 3},
        {"a unit hangs below its nearest superior and takes its subordinates along",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             // S1 and P2 first hang directly below D, as the units between are absent. When B1
             // arrives it takes both from D, while B2 is not below it and stays where it is.
             t.Fill(g, {"D", "S1", "P2", "B2"});
             o.SetRootForce(t.U("B1"));
         },
         add, "D(B1(S1,P2),B2)", 1, 0},
        {"a unit that outranks the root becomes the root above the old one",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             // Neither battalion commands the other, yet a group has one root, so one of them
             // hangs below the other. When D arrives, both move directly below it.
             t.Fill(g, {"B1", "P1", "B2"});
             o.SetRootForce(t.U("D"));
         },
         add, "D(B1(P1),B2)", 1, 0},
        {"a present unit adds nothing but its subtree is still added",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             // B1 is already present, but the walk must still go into its subtree, where P1, S1,
             // S2 and P2 are new. That makes the result 1.
             t.Fill(g, {"D", "B1"});
             o.SetRootForceWithMatchingSubordinates(t.U("B1"));
         },
         add, "D(B1(P1(S1,S2),P2))", 1, 0},
        {"removing from an empty group", [](ForceGroupTest& t, ScenForceGroup&, ScenForceGroup& o) {
             o.SetRootForce(t.U("D"));
         },
         remove, "", 2, 0},
        {"removing units that are not present",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             t.Fill(g, {"D", "B1"});
             o.SetRootForceWithMatchingSubordinates(t.U("B2"));
         },
         remove, "D(B1)", 0, 0},
        {"removing the last unit",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             g.SetRootForce(t.U("D"));
             o.SetRootForce(t.U("D"));
         },
         remove, "", 2, 0},
        {"removing the root promotes its most senior child",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             // B1 is chosen over B2 and A. It keeps P1 and takes the other two as children,
             // although they are not its subordinates in the chain of command.
             t.Fill(g, {"D", "B1", "P1", "B2", "A"});
             o.SetRootForce(t.U("D"));
         },
         remove, "B1(P1,B2,A)", 1, 0},
        {"removing a headquarters re-hangs its subordinates on its superior",
         [](ForceGroupTest& t, ScenForceGroup& g, ScenForceGroup& o) {
             t.Fill(g, {"D", "B1", "P1", "P2"});
             o.SetRootForce(t.U("B1"));
         },
         remove, "D(P1,P2)", 1, 0},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScenForceGroup group;
        ScenForceGroup other;
        c.arrange(*this, group, other);
        // Checked before the act as well, so a broken arrangement is not mistaken for a broken add
        // or removal.
        ExpectInvariants(group);
        EXPECT_EQ(c.act(group, other), c.result);
        EXPECT_EQ(Describe(group), c.tree);
        EXPECT_EQ(group.GetMemberStatus(), c.memberStatus);
        ExpectInvariants(group);
        // The other group is just the source of the operation and must come out of it intact.
        ExpectInvariants(other);
    }
}

TEST_F(ForceGroupTest, BuildersFollowTheUnitsStatus)
{
    // Statuses 2 and 4 both keep a unit out of a group built from its superiors.
    U("P2")->SetStatus(2);
    U("B2")->SetStatus(4);
    ScenForceGroup group;
    group.SetRootForceWithMatchingSubordinates(U("D"));
    // P3 is missing although its own status was not touched: the builder does not go below B2,
    // which it left out.
    EXPECT_EQ(Describe(group), "D(B1(P1(S1,S2)),A)");
    ExpectInvariants(group);

    // Gives the status to everything below that is neither on the map nor a reinforcement.
    U("S1")->SetStatus(4);
    // Unlike the builder above, this one puts the named unit alone into the group. The status goes
    // to the unit and to the group's member status.
    group.SetRootForceAndStatus(1, U("B1"));
    EXPECT_EQ(Describe(group), "B1");
    EXPECT_EQ(U("B1")->GetStatus(), 1);
    EXPECT_EQ(group.GetMemberStatus(), 1);
    group.SetRootForceAndStatus(6, U("B2"));
    EXPECT_EQ(Describe(group), "B2");
    ExpectInvariants(group);
}

TEST_F(ForceGroupTest, CopiesComparisonsAndGrafts)
{
    ScenForceGroup whole;
    whole.SetRootForceWithMatchingSubordinates(U("D"));
    whole.SetMemberStatus(4);

    ScenForceGroup copy;
    whole.CopyTo(copy);
    EXPECT_TRUE(copy.IsSameTree(whole));
    EXPECT_TRUE(copy.HasSameForces(whole));
    EXPECT_EQ(copy.GetMemberStatus(), 4);
    ExpectInvariants(copy);

    ScenForceGroup branch;
    // Set to 7 to show the difference between the two copies: CopyTo carried the source's status 4
    // over, while CopySubTreeTo leaves the target's own.
    branch.SetMemberStatus(7);
    whole.CopySubTreeTo(U("B1"), branch);
    EXPECT_EQ(Describe(branch), "B1(P1(S1,S2),P2)");
    EXPECT_EQ(branch.GetMemberStatus(), 7);
    EXPECT_TRUE(branch.IsSubsetOf(whole));
    EXPECT_FALSE(whole.IsSubsetOf(branch));
    EXPECT_TRUE(whole.SharesForceWith(branch));
    // With no unit to start from, the target is emptied rather than left with its old branch.
    whole.CopySubTreeTo(nullptr, branch);
    EXPECT_FALSE(branch.HasRootForce());

    // Removing a single unit re-hangs its children; the root cannot be removed that way.
    copy.RemoveForce(U("P1"));
    EXPECT_EQ(Describe(copy), "D(B1(S1,S2,P2),B2(P3),A)");
    copy.RemoveForce(U("D"));
    EXPECT_EQ(Describe(copy), "D(B1(S1,S2,P2),B2(P3),A)");
    ExpectInvariants(copy);

    // Grafting what is already there changes nothing; grafting the rest adds only the new units.
    ScenForceGroup target;
    target.SetRootForceWithMatchingSubordinates(U("B1"));
    ScenForceGroup part;
    part.SetRootForceWithMatchingSubordinates(U("P1"));
    // P1, S1 and S2 are already in the target, so the graft reports 0.
    EXPECT_EQ(target.GraftGroup(U("B1"), part), 0);
    ScenForceGroup bigger;
    Fill(bigger, {"D", "P1", "S1", "B2"});
    EXPECT_EQ(target.GraftGroup(U("B1"), bigger), 1);
    ExpectInvariants(target);
    EXPECT_TRUE(target.Contains(U("B2")));
    // The target had B1, P1, S1, S2 and P2. From the bigger group D and B2 are new, which makes
    // seven; P1 and S1 are not counted twice.
    EXPECT_EQ(target.CountForces(), 7);
}

TEST_F(ForceGroupTest, AWalkVisitsUnitsDepthFirstInObjectIdOrder)
{
    // Notes each visit as parent, unit and depth, for example "B1>P1@2", with "-" for the root's
    // missing parent. Returning true from Process ends the walk, and Apply passes that on as its
    // result.
    struct Recorder : ForceGroupProcessFunction {
        std::vector<std::string> seen;
        std::string stopAt;
        bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override
        {
            const ScenRealForce* above = parent ? parent->GetObject() : nullptr;
            seen.push_back(std::string(above ? above->GetName() : "-") + ">" + force->GetName() + "@" +
                           std::to_string(depth));
            return stopAt == force->GetName();
        }
    };
    ScenForceGroup group;
    Recorder empty;
    EXPECT_FALSE(group.Apply(empty));
    EXPECT_TRUE(empty.seen.empty());

    group.SetRootForceWithMatchingSubordinates(U("D"));
    Recorder all;
    EXPECT_FALSE(group.Apply(all));
    EXPECT_EQ(all.seen, (std::vector<std::string>{"->D@0", "D>B1@1", "B1>P1@2", "P1>S1@3", "P1>S2@3",
                                                  "B1>P2@2", "D>B2@1", "B2>P3@2", "D>A@1"}));

    Recorder top;
    // With true as the second argument, the walk covers the root and its direct children and goes
    // no deeper.
    group.Apply(top, true);
    EXPECT_EQ(top.seen, (std::vector<std::string>{"->D@0", "D>B1@1", "D>B2@1", "D>A@1"}));

    Recorder first;
    first.stopAt = "S1";
    Recorder second;
    EXPECT_TRUE(group.Apply(first, false, &second));
    // The first recorder sees D, B1, P1 and S1. For each unit it runs before the second, so its
    // stop at S1 keeps the second from that unit, which leaves three.
    EXPECT_EQ(first.seen.size(), 4u);
    EXPECT_EQ(second.seen.size(), 3u);

    Recorder stopsAtRoot;
    stopsAtRoot.stopAt = "D";
    Recorder never;
    // A stop at the root ends the walk before the second recorder is called at all.
    EXPECT_TRUE(group.Apply(stopsAtRoot, false, &never));
    EXPECT_TRUE(never.seen.empty());

    Recorder secondStops;
    secondStops.stopAt = "B2";
    Recorder firstSees;
    EXPECT_TRUE(group.Apply(firstSees, false, &secondStops));
    // When the second recorder stops, the first has already seen the same unit. B2 is therefore
    // its last entry and P3 is not reached.
    EXPECT_EQ(firstSees.seen.back(), "D>B2@1");
}

TEST_F(ForceGroupTest, StoredFormRoundTripsByteForByte)
{
    auto* group = new ScenForceGroup();
    db.Add(group);
    group->SetRootForceWithMatchingSubordinates(U("B2"));
    // 0x104 is 260, and its low byte is 4, which is what the stored bytes and the loaded group
    // show.
    group->SetMemberStatus(0x104); // one byte is kept

    const std::vector<uint8_t> bytes = podtest::StoreBytes(*group, 163, &db);
    const int32_t b2 = U("B2")->GetObjectID();
    const int32_t p3 = U("P3")->GetObjectID();
    // After the status byte each node takes twelve bytes, low byte first: the word 92, the unit's
    // object id and the number of children. The children's records follow their parent. Just the
    // two low bytes of an id are written out here, so the ids must stay below 65536.
    const std::vector<uint8_t> expected = {
        0x04,                                                                                  // member status
        92, 0, 0, 0, static_cast<uint8_t>(b2), static_cast<uint8_t>(b2 >> 8), 0, 0, 1, 0, 0, 0, // root, 1 child
        92, 0, 0, 0, static_cast<uint8_t>(p3), static_cast<uint8_t>(p3 >> 8), 0, 0, 0, 0, 0, 0, // P3, none
    };
    EXPECT_EQ(bytes, expected);

    ScenForceGroup loaded;
    EXPECT_EQ(podtest::LoadBytes(loaded, bytes, 163, &db), 0u);
    EXPECT_EQ(loaded.GetMemberStatus(), 4);
    EXPECT_EQ(Describe(loaded), "B2(P3)");
    ExpectInvariants(loaded);
    // Storing the loaded group again shows that loading lost nothing the stored form holds.
    EXPECT_EQ(podtest::StoreBytes(loaded, 163, &db), bytes);
}

TEST_F(ForceGroupTest, ChildRecordsAreOrderedByTheirStoredIds)
{
    const int32_t d = U("D")->GetObjectID();
    const int32_t b1 = U("B1")->GetObjectID();
    const int32_t b2 = U("B2")->GetObjectID();
    // Appends a unit reference as two words, 92 and the id, with the low byte first.
    auto ref = [](std::vector<uint8_t>& out, int32_t id) {
        for (int32_t word : {92, id})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(static_cast<uint8_t>(word >> shift));
    };
    auto count = [](std::vector<uint8_t>& out, int32_t n) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(n >> shift));
    };
    std::vector<uint8_t> bytes{0};
    ref(bytes, d);
    // The count announces two child records. Each consists of a reference and its own count, so
    // the two zeros below close B2 and B1.
    count(bytes, 2);
    ref(bytes, b2); // stored out of order
    count(bytes, 0);
    ref(bytes, b1);
    count(bytes, 0);

    ScenForceGroup loaded;
    EXPECT_EQ(podtest::LoadBytes(loaded, bytes, 163, &db), 0u);
    // Loading sorts the children by id, so B1 comes first although B2's record was stored before
    // it.
    EXPECT_EQ(Describe(loaded), "D(B1,B2)");
    ExpectInvariants(loaded);
}

TEST_F(ForceGroupTest, DamagedNodeRecordsAreRefused)
{
    const int32_t d = U("D")->GetObjectID();
    const int32_t b1 = U("B1")->GetObjectID();
    auto word = [](std::vector<uint8_t>& out, int32_t n) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(n >> shift));
    };
    // A negative id stands for a missing unit, which is written as a single zero word in place of
    // the pair.
    auto node = [&](std::vector<uint8_t>& out, int32_t id, int32_t children) {
        if (id < 0) {
            word(out, 0);
        } else {
            word(out, 92);
            word(out, id);
        }
        word(out, children);
    };
    std::vector<uint8_t> tooMany{0};
    // Claims a million children with no data behind them, so the loader must not trust the count.
    node(tooMany, d, 1000000);
    std::vector<uint8_t> nullChild{0};
    node(nullChild, d, 1);
    // A child record without a unit, while a node below the root must have one.
    node(nullChild, -1, 0);
    std::vector<uint8_t> repeated{0};
    // The same child twice below one parent would break the rule that a unit appears once.
    node(repeated, d, 2);
    node(repeated, b1, 0);
    node(repeated, b1, 0);
    std::vector<uint8_t> rootTwice{0};
    // Here the repeated unit is the root itself, so checking siblings against each other is not
    // enough to find it.
    node(rootTwice, d, 1);
    node(rootTwice, d, 0);
    std::vector<uint8_t> emptyWithChildren{0};
    // The root has no unit but announces a child, while an empty group may not have children.
    node(emptyWithChildren, -1, 1);
    node(emptyWithChildren, b1, 0);
    std::vector<uint8_t> deep{0};
    // 301 nodes, each nested in the one before. The ids differ, so the depth is what has to be
    // refused, not a repeated unit.
    for (int i = 0; i < 300; ++i)
        node(deep, 1000 + i, 1);
    node(deep, 2000, 0);
    std::vector<uint8_t> negative{0};
    node(negative, d, -1);

    // One fresh group per record, so nothing left by one failed load can influence the next.
    for (const auto& bytes : {tooMany, nullChild, repeated, rootTwice, emptyWithChildren, deep, negative}) {
        ScenForceGroup loaded;
        EXPECT_THROW(podtest::LoadBytes(loaded, bytes, 163, &db), CPodBadDataException);
    }
}

TEST_F(ForceGroupTest, AGroupOlderThan113KeepsOnlyItsMemberStatus)
{
    const int32_t d = U("D")->GetObjectID();
    std::vector<uint8_t> bytes;
    auto word = [&](int32_t n) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(n >> shift));
    };
    word(92); // old root
    word(d);
    word(1); // old list 1
    word(92);
    word(d);
    word(0); // old list 2
    // The member status stands between the second and third list, so the loader has to read past
    // the root and two lists of different length to find it.
    bytes.push_back(4);
    word(0); // old list 3

    ScenForceGroup loaded;
    // The group starts with a root so that the test can tell whether loading clears the old tree.
    loaded.SetRootForce(U("B1"));
    EXPECT_EQ(podtest::LoadBytes(loaded, bytes, 112, &db), 0u);
    EXPECT_FALSE(loaded.HasRootForce());
    EXPECT_EQ(loaded.GetMemberStatus(), 4);
    ExpectInvariants(loaded);
}

// Walks up chains longer than the few units a walk keeps at hand.
TEST_F(ForceGroupTest, WalksUpALongLoopOfParentsEndAndFindTheirUnits)
{
    // Forty units, each the parent of the next and the last the first's.
    std::vector<ScenRealForce*> chain;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "L" + std::to_string(i);
        chain.push_back(scentest::AddUnit(db, estab.alliedPlatoon, i ? chain.back() : nullptr, name.c_str(), {500, 500}));
    }
    // Puts the first unit below the last, which closes the circle; the assertion after it confirms
    // that the link was made.
    chain.back()->AddSubordinate(chain.front(), false);
    ASSERT_EQ(chain.front()->GetParentForce(), chain.back());

    ScenForceGroup group;
    Fill(group, {"D"});
    // None of the forty units is in this group, so the walk goes round the whole circle and must
    // notice it instead of running on.
    EXPECT_EQ(group.FindNearestSuperiorNode(chain[39]), nullptr);
    ScenForceGroup far;
    far.SetRootForce(chain[5]);
    EXPECT_EQ(far.FindNearestSuperiorNode(chain[35]), far.FindNode(chain[5]));
    // From L4 the way up leads to L0, on to L39 and down the numbers to L5, which is 39 steps. The
    // walk must not give up before it has been round.
    EXPECT_EQ(far.FindNearestSuperiorNode(chain[4]), far.FindNode(chain[5]));
    // In a circle each unit stands above the other, so seniority is ambiguous. Both calls give the
    // second argument, which is found on the way up from the first.
    EXPECT_EQ(SelectSeniorForce(chain[35], chain[5]), chain[5]);
    EXPECT_EQ(SelectSeniorForce(chain[5], chain[35]), chain[35]);
}

TEST_F(ForceGroupTest, ALoopOfParentsOrSubordinatesEndsEveryWalk)
{
    // X and Y are each other's parent, as a damaged file may have them.
    ScenRealForce* x = scentest::AddUnit(db, estab.alliedPlatoon, nullptr, "X", {500, 500});
    ScenRealForce* y = scentest::AddUnit(db, estab.alliedPlatoon, x, "Y", {500, 500});
    // Y was made below X; hanging X below Y as well closes the smallest possible loop of two.
    y->AddSubordinate(x, false);
    ASSERT_EQ(x->GetParentForce(), y);
    ASSERT_EQ(y->GetParentForce(), x);

    ScenForceGroup group;
    Fill(group, {"D", "B1"});
    EXPECT_EQ(group.FindNearestSuperiorNode(x), nullptr);
    // X has no way up to D, so the walk ends without finding it, and D is still chosen.
    EXPECT_EQ(SelectSeniorForce(x, U("D")), U("D"));
    EXPECT_EQ(SelectSeniorForce(x, y), y);
    ScenForceGroup single;
    single.SetRootForce(x);
    group.AddGroup(single);
    single.SetRootForce(y);
    group.AddGroup(single);
    ExpectInvariants(group);
    // D and B1 plus X and Y. Neither of the two may be lost or added twice on account of the loop.
    EXPECT_EQ(group.CountForces(), 4);
    single.SetRootForce(U("D"));
    EXPECT_EQ(group.RemoveGroup(single), 1);
    ExpectInvariants(group);

    ScenForceGroup loop;
    loop.SetRootForceWithMatchingSubordinates(x);
    // Going down from X reaches Y, whose subordinate is X again. X is already in the group, so the
    // walk ends there.
    EXPECT_EQ(Describe(loop), "X(Y)");
    // Here the status is handed down through the loop, so this walk over the subordinates has to
    // end too.
    loop.SetRootForceAndStatus(4, y);
    EXPECT_EQ(Describe(loop), "Y");
    ExpectInvariants(loop);
}

// A damaged file can give a group a root unit that is not in the scenario:
// a unit added to it takes the root's place.
TEST_F(ForceGroupTest, AUnitAddedBelowAMissingRootTakesItsPlace)
{
    ScenForceGroup group;
    Fill(group, {"B2"});
    // The group keeps the unit's id but can no longer find the unit, so it has a root while
    // GetRootForce gives null.
    db.Remove(U("B2"));
    ASSERT_TRUE(group.HasRootForce());
    ASSERT_EQ(group.GetRootForce(), nullptr);
    Fill(group, {"B1", "P1", "D"});
    // B1 takes the place of the missing root, P1 goes below it, and D, added last, becomes the
    // root above B1. No trace of B2 is left.
    EXPECT_EQ(Describe(group), "D(B1(P1))");
    ExpectInvariants(group);
}

TEST_F(ForceGroupTest, ReadingAGroupLoadsNoUnit)
{
    const std::string path = ::testing::TempDir() + "force-group-read.hbs";
    auto* group = new ScenForceGroup();
    db.Add(group);
    group->SetRootForceWithMatchingSubordinates(U("D"));
    const int32_t groupId = group->GetObjectID();
    ASSERT_TRUE(db.Create(path.c_str(), 163, 128));

    CPodDatabase reopened;
    // A second database reads the file, so the units have to come from there and not from the
    // objects in memory.
    ASSERT_TRUE(reopened.Open(path.c_str(), CPodDatabase::kReadOnly));
    auto* loaded = dynamic_cast<ScenForceGroup*>(reopened.GetObject(ScenForceGroup::StaticClassNumber(), groupId));
    ASSERT_NE(loaded, nullptr);
    // Has to come before ExpectInvariants, which asks the nodes for their units and would load
    // them. Asking the handle shows what is loaded without causing it.
    for (const ScenForceNode* node : loaded->GetNodeIndex())
        EXPECT_EQ(node->GetForceRef().GetHandle().GetObject(), nullptr);
    // The trees belong to different databases, so they can agree by ids but not by unit pointers.
    EXPECT_TRUE(loaded->IsSameTree(*group));
    ExpectInvariants(*loaded);
    std::remove(path.c_str());
}

// A run of adds in an adding scope builds the tree that the same adds build
// one at a time: random chains of command (a loop of parents among them), each
// added in random orders, wholly or in part.
TEST_F(ForceGroupTest, AnAddingScopeBuildsTheSameTreeAsSingleAdds)
{
    std::mt19937 rng(63);
    std::vector<ScenRealForce*> units(byName.size());
    std::transform(byName.begin(), byName.end(), units.begin(), [](const auto& named) { return named.second; });
    EstabForce* const types[] = {estab.alliedInfantry, estab.alliedPlatoon, estab.alliedSection};
    for (int i = 0; i < 150; ++i) {
        // Mostly wide levels below few superiors, as scenarios have them.
        const size_t reach = rng() % 4 == 0 ? units.size() : std::min<size_t>(units.size(), 6);
        ScenRealForce* superior = units[rng() % reach];
        const std::string name = "R" + std::to_string(i);
        units.push_back(scentest::AddUnit(db, types[rng() % 3], superior, name.c_str(), {500, 500}));
    }
    ScenRealForce* x = scentest::AddUnit(db, estab.alliedPlatoon, nullptr, "X", {500, 500});
    ScenRealForce* y = scentest::AddUnit(db, estab.alliedPlatoon, x, "Y", {500, 500});
    y->AddSubordinate(x, false);
    units.push_back(x);
    units.push_back(y);
    for (int round = 0; round < 40; ++round) {
        std::vector<ScenRealForce*> order = units;
        std::shuffle(order.begin(), order.end(), rng);
        // There are 161 units, so between 0 and 79 are cut off and at least 82 remain. Superiors
        // may be among those missing.
        order.resize(order.size() - rng() % (order.size() / 2));
        ScenForceGroup single;
        ScenForceGroup one;
        ScenForceGroup batch;
        for (ScenRealForce* unit : order) {
            // The single group is used again for each unit; setting the root replaces the one
            // before.
            single.SetRootForce(unit);
            one.AddGroup(single);
        }
        {
            // The inner block ends the scope before the batch is compared, so the tree is read
            // when the run of adds is complete.
            ScenForceGroup::AddingScope adding(batch);
            for (ScenRealForce* unit : order) {
                single.SetRootForce(unit);
                batch.AddGroup(single);
            }
        }
        SCOPED_TRACE(round);
        EXPECT_TRUE(batch.IsSameTree(one));
        EXPECT_EQ(Describe(batch), Describe(one));
        // The comparisons above look at the tree. This also checks that the index is complete
        // again after the scope.
        ExpectInvariants(batch);
    }
}


// A rebuilt index holds, in id order, the first node of each unit that a walk
// of the tree meets, whatever the tree: also one that places a unit twice, and
// the index a copy rebuilds over its own nodes.
TEST_F(ForceGroupTest, ARebuiltIndexHoldsTheFirstNodeMetOfEachUnit)
{
    std::mt19937 rng(71);
    std::vector<ScenRealForce*> units(byName.size());
    std::transform(byName.begin(), byName.end(), units.begin(), [](const auto& named) { return named.second; });
    // Builds the expected index by a walk of its own and compares node addresses, so the right
    // unit with the wrong one of its two nodes fails.
    const auto expectIndex = [](ScenForceGroup& group) {
        std::vector<ScenForceNode*> expected;
        std::set<int32_t> seen;
        const std::function<void(ScenForceNode*)> walk = [&](ScenForceNode* node) {
            // Insert reports false for an id already seen, so a later node of the same unit is
            // passed over. Its children are still walked.
            if (node->HasForce() && seen.insert(node->GetForceID()).second)
                expected.push_back(node);
            for (ScenForceNode* child : node->GetChildren())
                walk(child);
        };
        walk(&group);
        // The walk gives the nodes in tree order, while the index is ordered by id.
        std::sort(expected.begin(), expected.end(),
                  [](const ScenForceNode* a, const ScenForceNode* b) { return a->GetForceID() < b->GetForceID(); });
        const ScenForceNodeSet& index = group.GetNodeIndex();
        EXPECT_EQ(std::vector<ScenForceNode*>(index.begin(), index.end()), expected);
    };
    int twice = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ScenForceGroup group;
        group.SetRootForce(units[rng() % units.size()]);
        std::vector<ScenForceNode*> nodes{&group};
        std::set<int32_t> placed{group.GetForceID()};
        const int adds = 1 + int(rng() % 12);
        for (int i = 0; i < adds; ++i) {
            // The parent is any node placed so far, regardless of the chain of command, so the
            // trees include shapes that AddGroup would not build.
            ScenForceNode* parent = nodes[rng() % nodes.size()];
            ScenRealForce* unit = units[rng() % units.size()];
            // A unit may appear in several places here, but not twice below the same parent.
            if (parent->FindChild(unit->GetObjectID()))
                continue;
            twice += placed.insert(unit->GetObjectID()).second ? 0 : 1;
            nodes.push_back(parent->AddChild(unit));
        }
        // AddChild was called on the nodes directly, so the group's index has to be brought up to
        // date before it is read.
        group.RebuildIndex();
        expectIndex(group);
        ScenForceGroup copy;
        group.CopyTo(copy);
        // The copy has its own nodes, so its index must point at those and pick the first of a
        // repeated unit in the same way.
        expectIndex(copy);
    }
    // Confirms that enough trees held a unit twice, the case for which it matters which node is
    // met first.
    EXPECT_GT(twice, 50);
}
