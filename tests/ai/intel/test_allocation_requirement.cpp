// A task's requirement inside a forces-to-tasks allocation: its criteria, the
// scores they give, and which of its units are surplus.
#include "AllocationWorld.h"

#include <random>

#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"

namespace alloctest {
namespace {

// Gives each test a root headquarters and two tasks, but leaves the allocation to Build. Tests
// create their units first, then call Build, then hand units to q with Give.
class Requirement : public AllocationWorld {
protected:
    void SetUp() override
    {
        // Must come first: Unit and Task need the side, the types and the current time that the
        // base class sets.
        AllocationWorld::SetUp();
        root = Unit(battalionHQ, nullptr, P(10000, 10000));
        task = Task(P(12000, 10000));
        other = Task(P(20000, 10000));
    }

    // An allocation of the group over the two tasks, set up; q is the first
    // task's requirement.
    void Build()
    {
        // The group takes in the root with the units under it, so a unit added after this point
        // has no resource, and Give would not find it.
        allocation = NewAllocation(NewGroup(root), {task, other});
        allocation->Setup(nullptr);
        q = Req(allocation, 0);
    }

    // Assigns the unit's resource to q, with the combat power given.
    ScenAllocationResource* Give(const ScenRealForce* unit, int power = -1)
    {
        ScenAllocationResource* r = allocation->FindUnassignedResource(unit);
        EXPECT_NE(r, nullptr);
        // The default of -1 keeps the power computed in Setup; 0 is a real value and is set.
        if (power >= 0)
            r->SetCombatPower(CPodFloat(power));
        allocation->Assign(r, q);
        return r;
    }

    ScenRealForce* root = nullptr;
    ScenTask* task = nullptr;
    ScenTask* other = nullptr;
    ScenForcesToTasksAllocation* allocation = nullptr;
    ScenFTTAllocationRequirement* q = nullptr;
};

TEST_F(Requirement, EmptyCriteriaRefuseNothing)
{
    ScenRealForce* platoon = Unit(estab.alliedPlatoon, root, P(10100, 10000));
    Build();
    EXPECT_EQ(q->GetCriterionCount(), 0);
    EXPECT_TRUE(q->IsEligible(platoon));
    // Without criteria nothing scores and nobody is refused, but nobody is needed for a criterion
    // either, so the unit counts as surplus. The line criterion is not satisfied, because there is
    // none.
    EXPECT_EQ(q->Score(platoon), CPodFloat());
    EXPECT_TRUE(q->IsSurplusToCriteria(platoon));
    EXPECT_FALSE(q->LineCriterionSatisfied());
}

TEST_F(Requirement, PropertiesScoreAndRefuse)
{
    ScenRealForce* tanks = Unit(estab.alliedArmour, root, P(10100, 10000));
    ScenRealForce* platoon = Unit(estab.alliedPlatoon, root, P(10200, 10000));
    Build();
    // Flag 2 makes a criterion compulsory, flag 1 a mere preference that adds to the score, and
    // flag 0 an exclusion. A platoon failing {20, 1} therefore stays eligible with score 0,
    // whereas failing {9, 2} refuses it.
    struct Case {
        AllocationCriterion criterion;
        const ScenRealForce* unit;
        bool eligible;
        double score;
    } cases[] = {
        {{9, 2}, tanks, true, 0.1},      // armour only: tanks pass and score
        {{9, 2}, platoon, false, 0.0},   // infantry refused
        {{9, 0}, tanks, false, 0.1},     // armour refused; the flag-0 record scores nothing...
        {{20, 1}, root, true, 1.0},      // the allocating headquarters
        {{20, 1}, platoon, true, 0.0},
        {{2, 1}, root, true, 0.1},       // a battalion headquarters, the allocating one included
        {{3, 2}, platoon, false, 0.0},   // bases only
    };
    for (const Case& c : cases) {
        ScenFTTAllocationRequirement fresh;
        // Criterion 20 and the exception in criterion 2 depend on which unit is the allocating
        // headquarters, and that is known through the allocation. A new requirement for each case
        // keeps criteria from adding up.
        fresh.SetAllocation(allocation);
        fresh.AddCriterion(c.criterion);
        EXPECT_EQ(fresh.IsEligible(c.unit), c.eligible) << c.criterion.type << "," << c.criterion.flag;
        // An exclusion adds no score, so the 0.1 in the table's flag-0 row is replaced by 0 here.
        const double expected = c.criterion.flag == 0 ? 0.0 : c.score;
        EXPECT_EQ(fresh.Score(c.unit), CPodFloat(expected)) << c.criterion.type << "," << c.criterion.flag;
    }
    // Criterion 2 matches headquarters other than the allocating one only.
    ScenFTTAllocationRequirement fresh;
    fresh.SetAllocation(allocation);
    // Score and MatchesCriterion differ on purpose in this case: the root scored 0.1 for {2, 1}
    // above but does not match it. With a last field of 0 the platoon matches, although it is no
    // headquarters.
    EXPECT_FALSE(fresh.MatchesCriterion(root, AllocationCriterion{2, 1}));
    EXPECT_TRUE(fresh.MatchesCriterion(platoon, AllocationCriterion{2, 1, 0, 0, 0}));
}

TEST_F(Requirement, CountedLineCriterionBoundsTheTotal)
{
    std::vector<ScenRealForce*> platoons;
    for (int i = 0; i < 5; ++i)
        platoons.push_back(Unit(estab.alliedPlatoon, root, P(10100 + 10 * i, 10000)));
    Build();
    // At least 2 and at most 3 line units. The last platoon stays unassigned throughout and is the
    // one being asked about.
    q->AddCriterion(AllocationCriterion{1, 1, 2, 3, 1});
    Give(platoons[0]);
    // Below the minimum: the weight and a bonus.
    EXPECT_EQ(q->Score(platoons[4]), CPodFloat(0.1) + CPodFloat(0.1));
    EXPECT_TRUE(q->IsEligible(platoons[4]));
    Give(platoons[1]);
    // With three assigned the maximum is reached and the score falls to 0.1 - 0.1 = 0. The root
    // remains eligible, since a headquarters is no line unit and the bound does not concern it.
    Give(platoons[2]);
    // At the maximum: the weight less the same, and no longer eligible.
    EXPECT_EQ(q->Score(platoons[4]), CPodFloat(0.1) - CPodFloat(0.1));
    EXPECT_FALSE(q->IsEligible(platoons[4]));
    EXPECT_TRUE(q->IsEligible(root));
    EXPECT_TRUE(q->LineCriterionSatisfied());
    EXPECT_EQ(q->CountMatches(q->GetCriteria()[0]), 3);
}

TEST_F(Requirement, BridgingCriteria)
{
    Build();
    // An exclusion of type 15 is already there when the bridging criteria are added. It must be
    // replaced, not doubled: three records result, and the one of type 15 now has flag 1 and
    // minimum 1.
    q->AddCriterion(AllocationCriterion{15, 0});
    q->AddBridgingCriteria();
    EXPECT_TRUE(q->HasBridgingCriteria());
    ASSERT_EQ(q->GetCriterionCount(), 3);
    EXPECT_EQ(*q->FindCriterion(15), (AllocationCriterion{15, 1, 1, 0, 1}));
    EXPECT_EQ(*q->FindCriterion(19), (AllocationCriterion{19, 1, 10, 0, 1}));
    EXPECT_FALSE(q->BridgingCriteriaSatisfied());
    // Removal goes by type, so the earlier type 15 record does not come back and the list ends up
    // empty.
    q->RemoveBridgingCriteria();
    EXPECT_EQ(q->GetCriterionCount(), 0);
    EXPECT_FALSE(q->HasBridgingCriteria());
}

TEST_F(Requirement, ReleaseSurplusKeepsWhatTheNeedTakes)
{
    ScenRealForce* a = Unit(estab.alliedPlatoon, root, P(10100, 10000));
    ScenRealForce* b = Unit(estab.alliedPlatoon, root, P(10200, 10000));
    ScenRealForce* c = Unit(estab.alliedPlatoon, root, P(10300, 10000));
    Build();
    Give(a, 60);
    Give(b, 50);
    Give(c, 20);
    // Surplus is judged with a margin of 5 %, so up to 105 may be kept. The walk goes on after b
    // is refused: c is smaller and still fits beside a. A released unit goes back to the
    // allocation's unassigned list.
    q->SetRequiredCombatPower(CPodFloat(100));
    q->ReleaseSurplus();
    EXPECT_TRUE(q->HasResourceForce(a));   // 0 < 100, 60 <= 105
    EXPECT_FALSE(q->HasResourceForce(b));  // 110 > 105
    EXPECT_TRUE(q->HasResourceForce(c));   // 60 < 100, 80 <= 105
    EXPECT_NE(allocation->FindUnassignedResource(b), nullptr);
}

TEST_F(Requirement, SingleForceCapAndPreferredCriteria)
{
    ScenRealForce* tanks = Unit(estab.alliedArmour, root, P(10100, 10000));
    Build();
    q->SetRequiredCombatPower(CPodFloat(100));
    // The cap limits what one unit may bring, here to 1.5 times the need: 150. The tanks bring 200
    // and are released, although that leaves the requirement with nothing.
    q->SetSingleForceCap(1);
    Give(tanks, 200);
    q->ReleaseSurplus();  // cap max(15, 150): released
    EXPECT_FALSE(q->HasResourceForce(tanks));

    // A preferred criterion that it alone fills keeps it.
    q->AddCriterion(AllocationCriterion{9, 1});
    Give(tanks, 200);
    q->ReleaseSurplus();
    EXPECT_TRUE(q->HasResourceForce(tanks));
}

TEST_F(Requirement, SupportArtilleryAndBasesStayWithTheirBattalion)
{
    ScenRealForce* guns = Unit(estab.alliedSPArtillery, root, P(10100, 10000));
    ScenRealForce* base = Unit(estab.axisSupply, root, P(10200, 10000));
    ScenRealForce* platoon = Unit(estab.alliedPlatoon, root, P(10300, 10000));
    Build();
    Give(root, 100);
    Give(guns, 40);
    Give(base, 10);
    Give(platoon, 30);
    // The root alone covers the need of 100. The guns raise the total to 140 and the base to 150,
    // far beyond 105, yet both stay because their headquarters is here. The platoon has the same
    // superior but no such protection.
    q->SetRequiredCombatPower(CPodFloat(100));
    q->ReleaseSurplus();
    EXPECT_TRUE(q->HasResourceForce(root));
    EXPECT_TRUE(q->HasResourceForce(guns));
    EXPECT_TRUE(q->HasResourceForce(base));
    EXPECT_FALSE(q->HasResourceForce(platoon));
}

TEST_F(Requirement, SeniorForceAndCounts)
{
    ScenRealForce* company = Unit(battalionHQ, root, P(10100, 10000));
    ScenRealForce* p1 = Unit(estab.alliedPlatoon, company, P(10200, 10000));
    ScenRealForce* p2 = Unit(estab.alliedPlatoon, company, P(10300, 10000));
    Build();
    EXPECT_EQ(q->GetSeniorAllocatedForce(), nullptr);
    // A subordinate is given before its headquarters, so the senior force cannot simply be the
    // first one assigned.
    Give(p1);
    Give(company);
    Give(p2);
    EXPECT_EQ(q->GetSeniorAllocatedForce(), company);
    // The last argument is the number of levels to search. Directly under the root stands the
    // company headquarters, which this count leaves out, hence 0; the second level reaches both
    // platoons.
    EXPECT_EQ(q->CountAllocatedUnder(company, true, 1), 2);
    EXPECT_EQ(q->CountAllocatedUnder(root, true, 1), 0);
    EXPECT_EQ(q->CountAllocatedUnder(root, true, 2), 2);
    EXPECT_EQ(q->CountAllocatedHQsUnder(root, 1), 1);
    // Two line units under a battalion: a third unit may join it.
    EXPECT_TRUE(q->MayJoinAllocatedBattalion(p1));
    Give(root);
    // The root now outranks the company, so the senior force has to change with the assignment.
    EXPECT_EQ(q->GetSeniorAllocatedForce(), root);
    // Stores in each resource's rank the number of assigned headquarters directly below it: 1 for
    // the root, 0 for the company, which has just platoons.
    q->UpdateSubordinateHQCounts();
    EXPECT_EQ(q->FindAssignedResource(root)->GetRank(), 1);
    EXPECT_EQ(q->FindAssignedResource(company)->GetRank(), 0);
}

TEST_F(Requirement, FulfilmentAndShortfall)
{
    ScenRealForce* platoon = Unit(estab.alliedPlatoon, root, P(10100, 10000));
    Build();
    q->SetRequiredAmount(CPodFloat(0.5));
    EXPECT_EQ(q->GetFulfilment(), CPodFloat());
    q->SetRequiredCombatPower(CPodFloat(80));
    Give(platoon, 20);
    // A quarter of the needed power is there, 20 / 80, and it is weighted with the required
    // amount: 0.25 * 0.5 = 0.125. The shortfall is not weighted: 80 - 20 = 60.
    EXPECT_EQ(q->GetFulfilment(), CPodFloat(0.125));
    EXPECT_EQ(q->GetShortfall(), CPodFloat(60));
}

TEST_F(Requirement, EnemyProfileFromTheSidePicture)
{
    // The cell size is shared by all users of GridLoc, so the old value is kept and put back at
    // the end.
    const int32_t savedCell = GridLoc::GetCellSize();
    GridLoc::SetCellSize(300);
    ScenSideIntel* intel = side->GetIntel();
    intel->SetSize(100, 100);
    // The location's cell is (40, 33); a radius of 1800 gives blocks 3 cells apart.
    const auto enemyAt = [&](const GridLoc& cell, uint16_t men) {
        // Both layers get the same number, which is why personnel and holdings must come out
        // equal; the others stay 0.
        intel->AddValueAt(ScenSideIntel::kEnemyPersonnel, cell, men);
        intel->AddValueAt(ScenSideIntel::kEnemyStrength, cell, men);
    };
    // With cells of 300 a radius of 1800 reaches 6 cells. The first two enemies are 1 and 4
    // columns away and count, 7 + 10 = 17; the third is 20 columns away and does not.
    enemyAt(GridLoc(41, 33), 7);
    enemyAt(GridLoc(44, 34), 10);
    enemyAt(GridLoc(60, 33), 99);
    Build();
    q->SetLocation(P(12000, 10000));
    // Starts from a profile that is not the result, so the computation has to replace it and not
    // merely add to it.
    q->SetEnemyProfile(DefaultEnemyProfile);
    q->ComputeEnemyProfile(1800);
    EXPECT_EQ(q->GetEnemyProfile().personnel, 17);
    EXPECT_EQ(q->GetEnemyProfile().holdings, 17);
    EXPECT_EQ(q->GetEnemyProfile().antiPersonnel, 0);

    // No enemy within the radius leaves an empty profile.
    q->ComputeEnemyProfile(600);
    EXPECT_EQ(q->GetEnemyProfile().personnel, 7);
    // Cell (83, 83), far from all three enemies but still inside the 100 by 100 picture.
    q->SetLocation(P(25000, 25000));
    q->ComputeEnemyProfile(1800);
    EXPECT_EQ(q->GetEnemyProfile(), IntelStrengthProfile());
    GridLoc::SetCellSize(savedCell);
}

// Totals and the assigned family held across a random run of changes:
// refreshed only on a change to an input they list, they must always equal a
// fresh walk, and scores read from them must equal scores summed afresh.
TEST_F(Requirement, HeldCountedTotalsMatchFreshOnes)
{
    EstabForce* kinds[] = {estab.alliedPlatoon, estab.alliedArmour, estab.alliedAntiTank, estab.alliedSPArtillery,
                           estab.alliedInfantry, estab.alliedSection};
    std::vector<ScenRealForce*> units{root};
    // Two units of each of the six kinds, all under the root, so that sibling and child counts
    // have something to find.
    for (int i = 0; i < 12; ++i)
        units.push_back(Unit(kinds[i % 6], root, P(10100 + 50 * i, 10000)));
    Build();
    ScenFTTAllocationRequirement* q2 = Req(allocation, 1);
    const int32_t counted[] = {1, 16, 17, 18, 19, 21, 22, 23, 24};
    // A fixed seed makes each run draw the same changes, so a failing step number can be
    // reproduced.
    std::mt19937 draw(7);
    auto below = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    auto addCriterion = [&] {
        // Flag 1 or 2, a minimum below 60, and in two cases out of three a maximum of 0. The
        // maximum may also fall below the minimum; the totals must agree even then.
        q->AddCriterion(AllocationCriterion{counted[below(9)], 1 + below(2), below(60), below(3) ? 0 : below(120), 1});
    };
    for (int i = 0; i < 4; ++i)
        addCriterion();
    auto fromList = [&](const ScenAllocation::ResourceList& list) {
        // The empty list is caught first, because below(0) would take a remainder by zero. Callers
        // must expect null.
        return list.empty() ? nullptr : list[below(static_cast<int>(list.size()))].Get();
    };
    auto fromAssigned = [&](const ScenAllocationRequirement* r) {
        const ScenAllocationRequirement::ResourceList& list = r->GetAssigned();
        return list.empty() ? nullptr : list[below(static_cast<int>(list.size()))].Get();
    };
    // Any resource of the allocation, wherever it is.
    auto anyResource = [&]() -> ScenAllocationResource* {
        switch (below(3)) {
        case 0:
            return fromList(allocation->GetUnassigned());
        case 1:
            return fromAssigned(q);
        default:
            return fromAssigned(q2);
        }
    };
    // Some units (or none) held, and the rest asked of the list.
    auto someKeys = [&] {
        ScenAllocationRequirement::ForceKeys keys;
        // Each unit is left out with a chance of one in four, and null is a key half the time, so
        // lookups of both held and missing keys are tested.
        for (const ScenRealForce* u : units)
            if (below(4))
                keys.push_back(u);
        if (below(2))
            keys.push_back(nullptr);
        return keys;
    };
    ScenFTTAllocationRequirement::CountedTotals held = q->ComputeCountedTotals();
    ScenAllocationRequirement::AssignedFamily family = q->ComputeAssignedFamily(someKeys());
    for (int step = 0; step < 400; ++step) {
        ScenRealForce* unit = units[below(static_cast<int>(units.size()))];
        // Cases that change an input of the totals leave this true. The others clear it, which
        // claims that the held values remain right without a refresh; a wrong claim shows as a
        // mismatch below.
        bool tracked = true;
        switch (below(16)) {
        case 0:
            if (ScenAllocationResource* r = fromList(allocation->GetUnassigned()))
                allocation->Assign(r, q);
            break;
        case 1:
            if (ScenAllocationResource* r = fromAssigned(q))
                allocation->Unassign(r, q);
            break;
        case 2:
            if (ScenAllocationResource* r = fromAssigned(q))
                allocation->Reassign(r, q, q2);
            else if (ScenAllocationResource* r2 = fromAssigned(q2))
                allocation->Reassign(r2, q2, q);
            break;
        case 3:
            unit->SetPersonnel(below(60));
            break;
        case 4:
            unit->SetAFVLevel(CPodFloat(below(11)) / 10);
            break;
        case 5:
            unit->SetGunLevel(CPodFloat(below(11)) / 10);
            break;
        case 6:
            unit->SetBridgeCount(below(3));
            break;
        case 7:
            unit->SetEstab(kinds[below(6)]);
            break;
        case 8:
            // The last criterion is not removed, so there is always at least one total to compare.
            if (q->GetCriterionCount() > 1 && below(2))
                q->RemoveCriterion(q->GetCriteria()[below(q->GetCriterionCount())]);
            else
                addCriterion();
            break;
        // A second resource of one unit makes the first match matter.
        case 14:
            if (ScenAllocationResource* r = anyResource())
                r->SetForce(unit);
            break;
        case 15:
            if (ScenAllocationResource* r = anyResource())
                r->SetParent(below(4) ? unit : nullptr);
            break;
        // Changes the totals do not read.
        case 9:
            tracked = false;
            unit->SetLocation(P(10000 + below(3000), 10000 + below(3000)));
            break;
        case 10:
            tracked = false;
            unit->SetMorale(CPodFloat(below(10) + 1) / 10);
            break;
        case 11:
            tracked = false;
            unit->SetFatigue(CPodFloat(below(10)) / 10);
            break;
        case 12:
            tracked = false;
            // Moves between the unassigned list and q2 do not touch q, so q's totals and family
            // must survive them unrefreshed.
            if (ScenAllocationResource* r = fromList(allocation->GetUnassigned()))
                allocation->Assign(r, q2);
            else if (ScenAllocationResource* r2 = fromAssigned(q2))
                allocation->Unassign(r2, q2);
            break;
        default:
            tracked = false;
            unit->SetCohesion(CPodFloat(below(10)) / 10);
            break;
        }
        // Refreshed with a new random choice of keys, so the family's answers must not depend on
        // which units it holds.
        if (tracked) {
            held = q->ComputeCountedTotals();
            family = q->ComputeAssignedFamily(someKeys());
        }
        ASSERT_EQ(held, q->ComputeCountedTotals()) << "step " << step;
        for (const ScenRealForce* u : units) {
            // Asked for every unit after every step, because a stale total may alter the score of
            // just one kind of unit.
            ASSERT_EQ(q->Score(u, &held), q->Score(u)) << "step " << step;
            ASSERT_EQ(family.FindAssignedResource(u), q->FindAssignedResource(u)) << "step " << step;
        }
        ASSERT_EQ(family.FindAssignedResource(nullptr), q->FindAssignedResource(nullptr)) << "step " << step;
        // The three lists together contain every resource of the allocation, including those the
        // family was not built from.
        for (const ScenAllocation::ResourceList* list : {&allocation->GetUnassigned(), &q->GetAssigned(), &q2->GetAssigned()})
            for (const CPtr<ScenAllocationResource>& r : *list) {
                ASSERT_EQ(family.CountAssignedSiblings(r), q->CountAssignedSiblings(r)) << "step " << step;
                ASSERT_EQ(family.CountAssignedChildren(r), q->CountAssignedChildren(r)) << "step " << step;
            }
    }
}

} // namespace
} // namespace alloctest
