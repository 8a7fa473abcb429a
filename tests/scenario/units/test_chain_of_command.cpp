/*
 * Builds small force trees from bare units and checks that walks up and down them end with one
 * definite answer, even when parent links form a loop. AddSubordinate sets both the parent's list
 * and the unit's parent link, and its flag decides whether the former parent's list is cleaned
 * too; passing false lets a test leave a stale entry or close a loop. Ancestor searches, command
 * passing and the seniority order are then tried on those trees, with later steps building on the
 * links earlier ones left.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/ScenDepot.h"

namespace {

using unitstest::UnitsTest;

class ChainTest : public UnitsTest {};

TEST_F(ChainTest, SuperiorsAreNeverMutual)
{
    ScenRealForce* a = MakeBare(estab.alliedInfantry);
    ScenRealForce* b = MakeBare(estab.alliedInfantry);
    // A superior link may point only one way between two units, so making b the superior of a has
    // to clear the link from b to a.
    b->SetSuperForce(a);
    a->SetSuperForce(b);
    EXPECT_EQ(a->GetSuperForce(), b);
    EXPECT_EQ(b->GetSuperForce(), nullptr);
    // Setting the superior that a already has changes no link but still raises the counter, so a
    // higher count does not prove that a value differs.
    const int32_t changes = a->GetChangeCounter();
    a->SetSuperForce(b);
    EXPECT_EQ(a->GetSuperForce(), b);
    EXPECT_GT(a->GetChangeCounter(), changes);
}

TEST_F(ChainTest, SubordinateListsAndParents)
{
    ScenRealForce* oldParent = MakeBare(estab.alliedDivisionHQ);
    ScenRealForce* newParent = MakeBare(estab.alliedInfantry);
    ScenRealForce* unit = MakeBare(estab.alliedPlatoon);
    oldParent->AddSubordinate(unit, false);
    oldParent->AddSubordinate(unit, false);
    EXPECT_EQ(oldParent->GetSubordinates().size(), 1u);
    // With false the unit's parent becomes newParent while oldParent goes on listing it: a unit
    // can stand in two lists but has one parent, set by the latest add.
    newParent->AddSubordinate(unit, false);
    EXPECT_EQ(oldParent->GetSubordinates().size(), 1u);
    EXPECT_EQ(unit->GetParentForce(), newParent);
    oldParent->AddSubordinate(unit, false);
    newParent->AddSubordinate(unit, true);
    EXPECT_TRUE(oldParent->GetSubordinates().empty());

    // Removing from a list that is not the parent's keeps the parent.
    oldParent->AddSubordinate(unit, false);
    newParent->AddSubordinate(unit, false);
    // Both lists hold the unit here, its parent is newParent and its superior oldParent. Leaving
    // oldParent must drop the superior link alone; the parent link goes only with the removal from
    // newParent.
    unit->SetSuperForce(oldParent);
    oldParent->RemoveSubordinate(unit);
    EXPECT_EQ(unit->GetParentForce(), newParent);
    EXPECT_EQ(unit->GetSuperForce(), nullptr);
    EXPECT_TRUE(oldParent->GetSubordinates().empty());
    newParent->RemoveSubordinate(unit);
    EXPECT_EQ(unit->GetParentForce(), nullptr);
}

TEST_F(ChainTest, WalksUpSurviveCyclicParents)
{
    ScenRealForce* a = MakeBare(estab.alliedDivisionHQ);
    ScenRealForce* b = MakeBare(estab.alliedInfantry);
    ScenRealForce* c = MakeBare(estab.alliedPlatoon);
    a->AddSubordinate(b, true);
    b->AddSubordinate(c, true);
    EXPECT_TRUE(a->IsAncestorOf(c));
    EXPECT_FALSE(c->IsAncestorOf(a));
    EXPECT_FALSE(a->IsAncestorOf(a));
    c->SetStatus(ScenBaseForce::kStatusOnMap);
    // c itself is on the map, yet the answer is null because the search starts at the parent.
    EXPECT_EQ(c->GetOnMapAncestor(), nullptr);
    a->SetStatus(ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(c->GetOnMapAncestor(), a);

    // Damage: the top unit's parent is its own grandchild.
    c->AddSubordinate(a, false);
    EXPECT_TRUE(b->IsAncestorOf(a));
    EXPECT_FALSE(a->IsAncestorOf(a));
    std::vector<ScenBaseForce*> ancestry;
    c->GetAncestry(ancestry);
    // The list begins with the unit itself, unlike IsAncestorOf, and names each unit once although
    // a now leads back to c.
    EXPECT_EQ(ancestry, (std::vector<ScenBaseForce*>{c, b, a}));
    a->SetStatus(ScenBaseForce::kStatusInactive);
    // From b the walk passes a, now inactive, and reaches c through the loop. Once c is inactive
    // too, it must give up with null instead of circling.
    EXPECT_EQ(b->GetOnMapAncestor(), c);
    c->SetStatus(ScenBaseForce::kStatusInactive);
    EXPECT_EQ(b->GetOnMapAncestor(), nullptr);
}

// Walks up chains longer than the few units they keep in place, straight and
// looping back at every depth, answer as along a short chain.
TEST_F(ChainTest, WalksUpLongChainsStopAtTheLoop)
{
    constexpr int kDepth = 60;
    std::vector<ScenRealForce*> chain;
    for (int i = 0; i < kDepth; ++i) {
        chain.push_back(MakeBare(estab.alliedInfantry));
        if (i > 0)
            chain[size_t(i - 1)]->AddSubordinate(chain.back(), true);
    }
    ScenRealForce* bottom = chain.back();
    ScenRealForce* outsider = MakeBare(estab.alliedInfantry);
    // Each pass overwrites the top unit's parent, so only the latest loop counts, and -1 must come
    // first while that unit still has no parent. With 0 the top unit is its own parent; with 59
    // the walk goes from the top back to the bottom.
    for (int loopTo : {-1, 0, 5, 23, 24, 25, 40, kDepth - 1}) {
        SCOPED_TRACE(loopTo);
        // The top unit's parent is the unit loopTo down the chain (none for -1).
        if (loopTo >= 0)
            chain[size_t(loopTo)]->AddSubordinate(chain.front(), false);
        const std::vector<ScenBaseForce*> expected(chain.rbegin(), chain.rend());
        std::vector<ScenBaseForce*> ancestry;
        bottom->GetAncestry(ancestry);
        EXPECT_EQ(ancestry, expected);
        for (int i = 0; i + 1 < kDepth; ++i)
            EXPECT_TRUE(chain[size_t(i)]->IsAncestorOf(bottom)) << i;
        // Only a loop back to the bottom unit makes it an ancestor of its own parent.
        EXPECT_EQ(bottom->IsAncestorOf(chain[size_t(kDepth - 2)]), loopTo == kDepth - 1);
        EXPECT_FALSE(bottom->IsAncestorOf(bottom));
        EXPECT_FALSE(outsider->IsAncestorOf(bottom));
        EXPECT_TRUE(bottom->IsBelowEither(outsider, chain[3]));
        EXPECT_TRUE(bottom->IsBelowEither(chain[40], nullptr));
        EXPECT_FALSE(bottom->IsBelowEither(outsider, nullptr));
        EXPECT_EQ(bottom->IsBelowEither(outsider, bottom), false);
        // Unit 30 is the only one on the map, 29 links above the bottom. Its status is reset so
        // that the null check and the next pass start with no match in the chain.
        chain[size_t(kDepth / 2)]->SetStatus(ScenBaseForce::kStatusOnMap);
        EXPECT_EQ(bottom->GetOnMapAncestor(), chain[size_t(kDepth / 2)]);
        chain[size_t(kDepth / 2)]->SetStatus(ScenBaseForce::kStatusInactive);
        EXPECT_EQ(bottom->GetOnMapAncestor(), nullptr);
    }
}

TEST_F(ChainTest, CommandFlowsDownTheTreeOnceEach)
{
    ScenRealForce* top = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* middle = MakeUnder(top, estab.alliedInfantry);
    ScenRealForce* low = MakeUnder(middle, estab.alliedPlatoon);
    ScenCommand* command = AddNew<ScenCommand>();
    command->SetHQUnit(middle);
    // Wipes the command from low, so that finding it there afterwards proves InheritCommand
    // delivered it.
    low->SetCommand(nullptr);
    middle->InheritCommand();
    EXPECT_EQ(middle->GetCommand(), command);
    EXPECT_EQ(low->GetCommand(), command);
    // The side's top unit takes no command.
    top->SetCommand(command);
    top->InheritCommand();
    EXPECT_EQ(top->GetCommand(), nullptr);
    // A cycle below does not loop.
    low->AddSubordinate(top, false);
    // The lists now lead from middle to low, to top and back to middle. A pass down that did not
    // skip visited units would never end, and the two tree calls below run over the same loop.
    low->SetSuperForce(middle);
    middle->InheritCommand();
    EXPECT_EQ(low->GetCommand(), command);
    ScenCommand::SetCommandInTree(middle, command);
    command->ReassignCommandInTree(middle, nullptr);
    EXPECT_EQ(low->GetCommand(), nullptr);
}

TEST_F(ChainTest, SeniorityTable)
{
    // Rank is read from the commander, so each unit gets its own. Creation order matters as well,
    // because ids settle ties.
    auto unit = [&](EstabForce* type, int rank) {
        ScenRealForce* u = MakeBare(type);
        ScenCommander* commander = AddNew<ScenCommander>();
        commander->SetRankIndex(rank);
        u->SetCommander(commander);
        return u;
    };
    EstabForce* sectionHQ = AddNew<EstabForce>();
    sectionHQ->SetCombatClass(ScenBaseForce::kCategoryHQ);
    sectionHQ->SetSize(7);
    EstabForce* lineBattalion = AddNew<EstabForce>();
    lineBattalion->SetSize(3);
    ScenRealForce* hq7 = unit(sectionHQ, 0);
    ScenRealForce* line3 = unit(lineBattalion, 3);
    ScenRealForce* battalionA = unit(estab.alliedInfantry, 2);
    ScenRealForce* battalionB = unit(estab.alliedInfantry, 2);
    ScenRealForce* battalionC = unit(estab.alliedInfantry, 3);
    ScenRealForce* support = unit(estab.alliedSPArtillery, 0);
    ScenRealForce* lineSupport = unit(estab.alliedAntiTank, 0);
    struct Case {
        ScenRealForce* a;
        ScenRealForce* b;
        bool senior;
    };
    // hq7 beats line3 despite rank 0 against 3, so being a headquarters counts before rank.
    // battalionC beats battalionA by rank 3 to 2, while A and B tie and fall to the id. A unit is
    // not senior to itself, and swapping a pair must reverse the answer.
    for (const Case& c : {Case{hq7, line3, true}, Case{line3, hq7, false}, Case{line3, support, true},
                          Case{support, line3, false}, Case{battalionA, battalionB, true},
                          Case{battalionB, battalionA, false}, Case{battalionA, battalionA, false},
                          Case{battalionC, battalionA, true}, Case{battalionA, battalionC, false}}) {
        EXPECT_EQ(c.a->IsSeniorTo(c.b), c.senior) << c.a->GetObjectID() << " vs " << c.b->GetObjectID();
    }
    EXPECT_TRUE(hq7->IsSeniorTo(nullptr));
    // Support and line support are not ranked against each other: echelon, then rank, then id.
    EXPECT_EQ(support->IsSeniorTo(lineSupport), support->GetObjectID() < lineSupport->GetObjectID());
    // A larger number is a lower echelon: size 7 is at or below 6 but not at or above it. line3,
    // with size 3, fails the last check because it is not a headquarters.
    EXPECT_TRUE(hq7->IsHQOfEchelon(7));
    EXPECT_TRUE(hq7->IsHQAtOrBelowEchelon(6));
    EXPECT_FALSE(hq7->IsHQAtOrAboveEchelon(6));
    EXPECT_FALSE(line3->IsHQAtOrAboveEchelon(8));
}

TEST_F(ChainTest, BasesAreOrderedByRelativesThenRankThenId)
{
    EstabForce* baseType = estab.axisSupply;
    ScenRealForce* a = MakeBare(baseType);
    ScenRealForce* b = MakeBare(baseType);
    for (ScenRealForce* base : {a, b}) {
        ScenCommander* commander = AddNew<ScenCommander>();
        base->SetCommander(commander);
    }
    EXPECT_TRUE(a->IsSeniorTo(b));
    EXPECT_FALSE(b->IsSeniorTo(a));
    b->GetCommander()->SetRankIndex(1);
    EXPECT_TRUE(b->IsSeniorTo(a));
    // A base whose parent is the more senior wins before ranks.
    ScenRealForce* division = MakeBare(estab.axisDivisionHQ);
    ScenRealForce* company = MakeBare(estab.axisInfantry);
    division->AddSubordinate(a, true);
    company->AddSubordinate(b, true);
    EXPECT_TRUE(a->IsSeniorTo(b));
    // Same parent: the units each supplies decide.
    company->AddSubordinate(a, true);
    // b still has the higher rank, so a can win only through the division its depot supplies,
    // against b's company.
    a->GetDepot()->AddDrawingUnit(division);
    b->GetDepot()->AddDrawingUnit(company);
    EXPECT_TRUE(a->IsSeniorTo(b));
    // Bases whose relatives lead back to each other still get an answer.
    ScenRealForce* c = MakeBare(baseType);
    ScenRealForce* d = MakeBare(baseType);
    c->AddSubordinate(d, false);
    d->AddSubordinate(c, false);
    c->GetDepot()->AddDrawingUnit(d);
    d->GetDepot()->AddDrawingUnit(c);
    // Which of the two wins is left open; exactly one must. Comparing relatives would send the
    // question from c to d and back, so it has to be cut off without becoming symmetric.
    EXPECT_NE(c->IsSeniorTo(d), d->IsSeniorTo(c));
}

TEST_F(ChainTest, TreeQueries)
{
    ScenRealForce* top = MakeBare(estab.alliedDivisionHQ);
    ScenRealForce* firstBase = MakeBare(estab.axisSupply);
    ScenRealForce* hq = MakeBare(estab.alliedDivisionHQ);
    ScenRealForce* secondBase = MakeBare(estab.axisSupply);
    for (ScenRealForce* unit : {firstBase, hq, secondBase})
        top->AddSubordinate(unit, true);
    EXPECT_EQ(top->GetOnMapBaseSubordinate(false), nullptr);
    EXPECT_FALSE(top->HasOnMapHQSubordinate());
    secondBase->SetStatus(ScenBaseForce::kStatusOnMap);
    hq->SetStatus(ScenBaseForce::kStatusOnMap);
    // Bases are taken in list order, not in the order they came onto the map: secondBase is the
    // answer only until firstBase, added earlier, is on the map too.
    EXPECT_EQ(top->GetOnMapBaseSubordinate(false), secondBase);
    firstBase->SetStatus(ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(top->GetOnMapBaseSubordinate(false), firstBase);
    EXPECT_TRUE(top->HasOnMapHQSubordinate());
    int count = 0;
    for (auto it = top->GetSubordinateIterator(); it != top->GetSubordinateEnd(); ++it)
        ++count;
    EXPECT_EQ(count, 3);
}

} // namespace
