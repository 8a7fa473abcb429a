// The forces-to-tasks allocation: its passes, its scores and its assignment
// steps, and that deleting it leaves nothing behind.
#include "AllocationWorld.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "estab/EstabVehicle.h"
#include "scenario/units/ScenUnitHoldings.h"

namespace alloctest {
namespace {

// Adds a ready-made battalion and a count of the allocation's own objects, with which tests check
// that Delete takes its requirements, resources and suitabilities along.
class Allocation : public AllocationWorld {
protected:
    // A battalion headquarters with platoons under it, side by side from the point.
    std::vector<ScenRealForce*> Battalion(const P& at, int platoons, ScenRealForce* superior = nullptr)
    {
        // The headquarters is element 0 and the platoons follow from 1. With three platoons from x
        // = 10000 they stand at 10050, 10100 and 10150, all directly under the headquarters.
        std::vector<ScenRealForce*> units{Unit(battalionHQ, superior, at)};
        for (int i = 0; i < platoons; ++i)
            units.push_back(Unit(estab.alliedPlatoon, units[0], P(at.GetX() + 50 * (i + 1), at.GetY())));
        return units;
    }

    int CountAllocationObjects()
    {
        return Db().CountObjects(PodClassNo::ScenAllocation) + Db().CountObjects(PodClassNo::ScenAllocationRequirement) +
               Db().CountObjects(PodClassNo::ScenAllocationResource) + Db().CountObjects(PodClassNo::ScenSuitability);
    }
};

// ------------------------------------------------------------ set-up, faults

TEST_F(Allocation, SeedingSharesAndUnitCounts)
{
    // The division headquarters is the group's root, with four battalion headquarters below it:
    // five resources in all, of which just the four lower ones count towards the unit numbers.
    std::vector<ScenRealForce*> division{Unit(estab.alliedDivisionHQ, nullptr, P(10000, 10000))};
    for (int i = 0; i < 4; ++i)
        Unit(battalionHQ, division[0], P(10100 + 100 * i, 10000));
    ScenTask* a = Task(P(12000, 10000), 3.0);
    ScenTask* b = Task(P(14000, 10000), 1.0);
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(division[0]), {a, b});
    allocation->Setup(nullptr);
    ASSERT_EQ(allocation->GetRequirementCount(), 2);
    EXPECT_EQ(allocation->GetUnassignedCount(), 5);
    ScenFTTAllocationRequirement* qa = Req(allocation, 0);
    ScenFTTAllocationRequirement* qb = Req(allocation, 1);
    // The share is the task's priority over the sum of priorities: 3 / (3 + 1) = 0.75. The
    // expected value is divided in CPodFloat too, so the exact comparison holds.
    EXPECT_EQ(qa->GetRequiredAmount(), CPodFloat(3) / CPodFloat(4));
    EXPECT_EQ(qa->GetAreaRadius(), 500);
    EXPECT_EQ(qa->GetControlCode(), 1);
    EXPECT_EQ(qa->GetEnemyDistance(), 99999);
    // K = 4 battalion headquarters: 3 for the first task, 1 for the second.
    EXPECT_EQ(qa->GetMinimumUnits(), 3);
    // 0.75 of the four headquarters is 3, and minimum and maximum agree, which leaves no slack in
    // the count.
    EXPECT_EQ(qa->GetMaximumUnits(), 3);
    EXPECT_EQ(qb->GetMinimumUnits(), 1);
    // The third and fourth values are the minimum and maximum, here the same 3 as the unit counts;
    // criterion 1 is also made, but with both bounds 0.
    EXPECT_EQ(*qa->FindCriterion(2), (AllocationCriterion{2, 1, 3, 3, 1}));
    EXPECT_EQ(*qa->FindCriterion(1), (AllocationCriterion{1, 1, 0, 0, 1}));
    EXPECT_EQ(qa->GetHQTarget(), 3);
    allocation->Delete();
    EXPECT_EQ(CountAllocationObjects(), 0);
}

// Covers the two ways the sum of priorities can be 0, no tasks at all and tasks that all have
// priority 0. Setup must then yield shares of 0 instead of dividing.
TEST_F(Allocation, NoTasksOrNoPriorityDivideByNothing)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 2);
    ScenForcesToTasksAllocation* none = NewAllocation(NewGroup(units[0]), {});
    none->Setup(nullptr);
    EXPECT_EQ(none->GetRequirementCount(), 0);
    // With no requirement to give to, a full run has to end normally and leave the headquarters
    // and both platoons unassigned.
    none->Run(true);
    EXPECT_EQ(none->GetUnassignedCount(), 3);
    none->Delete();

    // The first allocation was deleted above, so the same units can be allocated again in a new
    // group.
    ScenForcesToTasksAllocation* zero =
        NewAllocation(NewGroup(units[0]), {Task(P(12000, 10000), 0.0), Task(P(13000, 10000), 0.0)});
    zero->Setup(nullptr);
    ASSERT_EQ(zero->GetRequirementCount(), 2);
    EXPECT_EQ(Req(zero, 0)->GetRequiredAmount(), CPodFloat());
    zero->Run(true);
    // Priority 0: unsuitable everywhere for reason 1, so nothing is given out.
    EXPECT_EQ(zero->GetUnassignedCount(), 3);
    EXPECT_EQ(Suit(zero, units[1], Req(zero, 0))->GetReason(), 1);
    zero->Delete();
    EXPECT_EQ(CountAllocationObjects(), 0);
}

// -------------------------------------------------------------- the framework

TEST_F(Allocation, SweepCeilingThenTheRest)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 4);
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {Task(P(10100, 10000))});
    allocation->Setup(nullptr);
    ScenFTTAllocationRequirement* q = Req(allocation, 0);
    ASSERT_EQ(q->GetRequiredAmount(), CPodFloat(1));
    // The resources come into being in Setup, so their power is overridden after it. Five units of
    // 10 make 50 against a need of 45, which leaves room for the 80 % ceiling to stop the sweep
    // short.
    for (const auto& r : allocation->GetUnassigned())
        r->SetCombatPower(CPodFloat(10));
    q->SetRequiredCombatPower(CPodFloat(45));
    // The passes are called one by one, in this order, so that the state between them can be
    // examined; the sweeps choose by the suitabilities computed here.
    allocation->ComputeSuitabilities();
    allocation->PreAssign();
    EXPECT_TRUE(allocation->GetHeldBack().empty());
    // The ceiling is 0.8 * 45 = 36. After three units the requirement has 30 and may still take a
    // fourth; at 40 it has passed the ceiling and the sweep stops.
    allocation->AssignInSweeps();
    // One sweep (one requirement) at 80 %: four of the five.
    EXPECT_EQ(q->GetAssignedCount(), 4);
    // This pass is not bound by the 80 % ceiling: the requirement has 40 of its 45, so the fifth
    // unit goes in and brings it to 50.
    allocation->AssignRemaining();
    EXPECT_EQ(q->GetAssignedCount(), 5);
    EXPECT_EQ(allocation->GetUnassignedCount(), 0);
    allocation->Delete();
}

TEST_F(Allocation, FixedHeldBackAndNeverSuitable)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 3);
    ScenTask* t0 = Task(P(10100, 10000));
    ScenTask* t1 = Task(P(11000, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {t0, t1});
    allocation->Setup(nullptr);
    ScenFTTAllocationRequirement* q0 = Req(allocation, 0);
    ScenFTTAllocationRequirement* q1 = Req(allocation, 1);
    allocation->ComputeSuitabilities();

    // A fixed resource is never moved.
    ScenAllocationResource* fixed = allocation->FindUnassignedResource(units[1]);
    // The unit has to be assigned before it is fixed, because fixing is what blocks later moves.
    // The Reassign and Unassign that follow must both do nothing, leaving the unit in q1.
    allocation->Assign(fixed, q1);
    fixed->SetFixed(true);
    allocation->Reassign(fixed, q1, q0);
    allocation->Unassign(fixed, q1);
    EXPECT_EQ(Holder(allocation, units[1]), q1);

    // A held-back resource is passed over by the sweeps but taken by the remainder pass.
    ScenAllocationResource* held = allocation->FindUnassignedResource(units[2]);
    // Holding back leaves the resource among the unassigned; it merely hides it from the sweeps,
    // which is why the same IsUnassigned question is asked before and after the remainder pass.
    allocation->HoldBack(held);
    allocation->AssignInSweeps();
    EXPECT_TRUE(allocation->IsUnassigned(held));
    allocation->AssignRemaining();
    EXPECT_FALSE(allocation->IsUnassigned(held));

    // A resource suitable for nothing stays where it is.
    ScenAllocationResource* never = allocation->FindUnassignedResource(units[3]);
    // The passes above may already have given this platoon out. It is then found through its
    // holder and taken back, so that the next step starts from an unassigned resource in either
    // case.
    if (!never) {
        ScenAllocationRequirement* holder = Holder(allocation, units[3]);
        never = holder->FindAssignedResource(units[3]);
        allocation->Unassign(never, holder);
    }
    // Cleared for both requirements, since one suitable entry left over would be enough for a pass
    // to place the unit.
    for (const auto& s : never->GetSuitabilities())
        s->SetSuitable(false);
    // Both passes that take leftovers are tried, as each must check suitability for itself. The
    // fixed unit is looked at again afterwards, because these passes could also have moved it.
    allocation->AssignRemaining();
    allocation->FillRequirements();
    EXPECT_TRUE(allocation->IsUnassigned(never));
    EXPECT_EQ(Holder(allocation, units[1]), q1);
    allocation->Delete();
    EXPECT_EQ(CountAllocationObjects(), 0);
}

TEST_F(Allocation, RunWithoutTheLastPassLeavesTheModelAlone)
{
    for (bool apply : {false, true}) {
        // The second round builds a new battalion 5000 further along y, with new tasks and a new
        // allocation, so nothing assigned in the first round enters its counts.
        std::vector<ScenRealForce*> units = Battalion(P(10000, 10000 + (apply ? 5000 : 0)), 3);
        ScenTask* t0 = Task(P(10100, 10000));
        ScenTask* t1 = Task(P(12000, 10000));
        ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {t0, t1});
        allocation->Setup(nullptr);
        allocation->Run(apply);
        int assigned = 0;
        for (const auto& q : allocation->GetRequirements())
            assigned += q->GetAssignedCount();
        // Every unit is either assigned or unassigned, never both or neither: the headquarters and
        // three platoons must add up to 4 whether or not the result is applied.
        EXPECT_EQ(assigned + allocation->GetUnassignedCount(), 4) << apply;
        EXPECT_GT(assigned, 0) << apply;
        // The tasks' own force groups start empty, so any node in them was put there by the last
        // pass. Run(false) must leave 0, while Run(true) must add exactly one node for each
        // assigned resource.
        const int inGroups = t0->GetForceGroup()->GetNodeCount() + t1->GetForceGroup()->GetNodeCount();
        EXPECT_EQ(inGroups, apply ? assigned : 0) << apply;
        allocation->Delete();
        EXPECT_EQ(CountAllocationObjects(), 0) << apply;
    }
}

// ------------------------------------------------------------------- scoring

TEST_F(Allocation, DistanceFactorEnds)
{
    // Checks the two ends of the distance factor: 0.7 for a unit on the spot and 0.01 for one at
    // the greatest distance.
    ScenRealForce* root = Unit(battalionHQ, nullptr, P(10000, 10000));
    ScenRealForce* near = Unit(estab.alliedPlatoon, root, P(20000, 10000));
    ScenRealForce* far = Unit(estab.alliedPlatoon, root, P(30000, 10000));
    ScenTask* t0 = Task(P(20000, 10000));
    // Priority 0 makes this task unsuitable, which keeps its distance out of the greatest
    // distance. For the near platoon that matters: it is 20000 from here, but the greatest
    // distance must still come out as 0.
    ScenTask* t1 = Task(P(40000, 10000), 0.0);
    near->SetDeployment(0);
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(root), {t0, t1});
    allocation->Setup(nullptr);
    allocation->ComputeSuitabilities();
    // One suitable task: its distance is the greatest, ratio 1.
    EXPECT_EQ(Suit(allocation, far, Req(allocation, 0))->GetBaseValue(), CPodFloat(0.01));
    // Standing on it: distance 0, greatest distance 0.
    EXPECT_EQ(Suit(allocation, near, Req(allocation, 0))->GetBaseValue(), CPodFloat(0.7));
    EXPECT_FALSE(Suit(allocation, near, Req(allocation, 1))->IsSuitable());
    allocation->Delete();
}

TEST_F(Allocation, EnemyGroundAndRootPenalties)
{
    ScenRealForce* root = Unit(battalionHQ, nullptr, P(10000, 10000));
    ScenRealForce* unit = Unit(estab.alliedPlatoon, root, P(10000, 10000));
    ScenTask* t0 = Task(P(12000, 10000));
    ScenTask* t1 = Task(P(18000, 10000));
    // The second task is 8000 from both units and sets the greatest distance. Held by the enemy
    // (control 2), a place 2000 away still counts as 2000, but one 4000 away counts as 6000; with
    // control 1 the same 4000 stays 4000. The ratios are therefore 0.25, 0.75 and 0.5.
    struct Case {
        int targetX;   // the first task's place
        int control;
        int usedDistance;
    } cases[] = {{12000, 2, 2000}, {14000, 2, 6000}, {14000, 1, 4000}};
    for (const Case& c : cases) {
        // The task is moved before Setup, and each case gets a new allocation, so that no distance
        // or score from the case before is reused.
        t0->SetWaypoints({P(c.targetX, 10000)});
        ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(root), {t0, t1});
        allocation->Setup(nullptr);
        // Set after Setup, which gives the requirement a control code of its own, and before the
        // suitabilities that read it.
        Req(allocation, 0)->SetControlCode(c.control);
        allocation->ComputeSuitabilities();
        const CPodFloat f = CPodFloat::Interpolate(CPodFloat(c.usedDistance) / CPodFloat(8000), CPodFloat(0.01),
                                                   CPodFloat(0.7), 1);
        EXPECT_EQ(Suit(allocation, unit, Req(allocation, 0))->GetBaseValue(), f) << c.targetX << "," << c.control;
        // The allocating headquarters pays for enemy ground.
        const CPodFloat rootF = Suit(allocation, root, Req(allocation, 0))->GetBaseValue();
        // The root stands where the platoon does, so its distance factor is the same f. On enemy
        // ground 0.5 is taken off, and the result may not drop below 0.01.
        const CPodFloat expectedRoot = Max(CPodFloat(0.01), f - (c.control == 2 ? CPodFloat(0.5) : CPodFloat()));
        EXPECT_EQ(rootF, expectedRoot) << c.targetX << "," << c.control;
        allocation->Delete();
    }
    t0->SetWaypoints({P(10000, 10000)});
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(root), {t0, t1});
    allocation->Setup(nullptr);
    // Control 3 costs the root 0.3. Both units now stand on the task, so the distance factor is
    // the full 0.7: the root gets 0.7 - 0.3 = 0.4, while the platoon pays nothing.
    Req(allocation, 0)->SetControlCode(3);
    allocation->ComputeSuitabilities();
    EXPECT_EQ(Suit(allocation, root, Req(allocation, 0))->GetBaseValue(), CPodFloat(0.7) - CPodFloat(0.3));
    EXPECT_EQ(Suit(allocation, unit, Req(allocation, 0))->GetBaseValue(), CPodFloat(0.7));
    allocation->Delete();
}

// A unit that cannot arrive before the task ends has its distance score multiplied by a second
// factor, which shrinks with the share of the needed time that is available.
TEST_F(Allocation, TravelTimeAgainstTheTaskEnd)
{
    ScenRealForce* root = Unit(battalionHQ, nullptr, P(1000, 10000));
    ScenRealForce* unit = Unit(estab.alliedPlatoon, root, P(10000, 10000));
    // Ends 100 minutes from now, which the allocation counts as 101 available minutes.
    ScenTask* soon = Task(P(13000, 10000), 1.0, 100);
    ScenTask* later = Task(P(16000, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(root), {soon, later});
    allocation->Setup(nullptr);
    allocation->ComputeSuitabilities();
    // On foot: 3000 / 2000 hours = 90 minutes, + 60 = 150 > 101 available.
    const CPodFloat f = CPodFloat::Interpolate(CPodFloat(3000) / CPodFloat(6000), CPodFloat(0.01), CPodFloat(0.7), 1);
    // 101 / 150 is about 0.67. The time factor runs between 0.01 and 0.5, so arriving late costs
    // at least half of the distance score.
    const CPodFloat t = CPodFloat(101) / CPodFloat(150);
    EXPECT_EQ(Suit(allocation, unit, Req(allocation, 0))->GetBaseValue(),
              f * CPodFloat::Interpolate(t, CPodFloat(0.01), CPodFloat(0.5), 0));
    // This task is 6000 away, the greatest distance, hence 0.01. The march takes 180 + 60 = 240
    // minutes and the scenario lasts another 2880, so no time factor is applied.
    EXPECT_EQ(Suit(allocation, unit, Req(allocation, 1))->GetBaseValue(), CPodFloat(0.01));
    allocation->Delete();
}

TEST_F(Allocation, FamilyAndSiblingBonuses)
{
    ScenRealForce* top = Unit(estab.alliedDivisionHQ, nullptr, P(10000, 10000));
    std::vector<ScenRealForce*> battalion = Battalion(P(11000, 10000), 3, top);
    ScenTask* t0 = Task(P(12000, 10000));
    ScenTask* t1 = Task(P(15000, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(top), {t0, t1});
    allocation->Setup(nullptr);
    allocation->ComputeSuitabilities();
    ScenFTTAllocationRequirement* q = Req(allocation, 0);
    // Fetched once, before anything is assigned. The later checks read the same object, so they
    // also show that Assign brings the family bonus of the remaining units up to date.
    ScenFTTSuitability* third = Suit(allocation, battalion[3], q);
    EXPECT_EQ(third->GetValue(), third->GetBaseValue());
    allocation->Assign(allocation->FindUnassignedResource(battalion[1]), q);
    allocation->Assign(allocation->FindUnassignedResource(battalion[2]), q);
    // Two assigned platoons of the same battalion bring 0.1 each, 0.2 in all; the base value is
    // left untouched.
    EXPECT_EQ(third->GetValue(), third->GetBaseValue() + CPodFloat(2) / 10);
    allocation->Assign(allocation->FindUnassignedResource(battalion[0]), q);
    // The platoon's own headquarters adds 0.5 to the 0.2 from its siblings, so the two bonuses add
    // up to 0.7.
    EXPECT_EQ(third->GetValue(), third->GetBaseValue() + CPodFloat(0.5) + CPodFloat(2) / 10);
    // Two levels up, the superior is worth 0.1 instead of the 0.5 of a direct one.
    EXPECT_EQ(ScenForcesToTasksAllocation::GetFamilyBonus(top, battalion[1]), CPodFloat(0.1));
    // Created after Setup, so it has no resource in the allocation; the static GetFamilyBonus
    // needs just the two units. Artillery directly under the headquarters gets 1 on top of the
    // 0.5.
    ScenRealForce* guns = Unit(estab.alliedSPArtillery, battalion[0], P(11500, 10000));
    EXPECT_EQ(ScenForcesToTasksAllocation::GetFamilyBonus(battalion[0], guns), CPodFloat(0.5) + CPodFloat(1));
    allocation->Delete();
}

// ---------------------------------------------------------- assignment steps

TEST_F(Allocation, HeadquartersGoWithCriterionTwentyAndBasesFollow)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 3);
    // A supply unit of the battalion, which the allocation treats as a base: it is held back until
    // its headquarters has a place.
    ScenRealForce* base = Unit(estab.axisSupply, units[0], P(9000, 10000));
    ScenTask* t0 = Task(P(10100, 10000));
    ScenTask* t1 = Task(P(14000, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {t0, t1});
    allocation->Setup(nullptr);
    ScenFTTAllocationRequirement* second = Req(allocation, 1);
    // The headquarters stands 100 from the first task and 4000 from the second. Distance speaks
    // for the first, so ending up in the second shows that criterion 20 decides.
    second->AddCriterion(AllocationCriterion{20, 1});
    allocation->ComputeSuitabilities();
    allocation->PreAssign();
    EXPECT_EQ(Holder(allocation, units[0]), second);
    ASSERT_EQ(allocation->GetHeldBack().size(), 1u);
    EXPECT_EQ(allocation->GetHeldBack()[0]->GetForce(), base);
    // The held-back base must still be without a holder after the ordinary sweeps. It is placed by
    // the later steps, and then with the requirement that already holds its headquarters.
    allocation->AssignInSweeps();
    EXPECT_EQ(Holder(allocation, base), nullptr);
    allocation->AssignExtraSweeps();
    allocation->FillRequirements();
    EXPECT_EQ(Holder(allocation, base), second);
    allocation->Delete();
}

TEST_F(Allocation, OneRequirementOnlySortsInPreAssign)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 2);
    Unit(estab.axisSupply, units[0], P(9000, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {Task(P(10050, 10000))});
    allocation->Setup(nullptr);
    // The units stand almost on the task, with the enemy 100 away, yet PreAssign must not place
    // them: with a single requirement there is nothing to choose between. All four, the supply
    // unit included, remain unassigned and none is held back.
    Req(allocation, 0)->SetEnemyDistance(100);
    allocation->ComputeSuitabilities();
    allocation->PreAssign();
    EXPECT_TRUE(allocation->GetHeldBack().empty());
    EXPECT_EQ(allocation->GetUnassignedCount(), 4);
    allocation->Delete();
}

TEST_F(Allocation, UnitsInPlaceStayAndDrawOnlyAmongSeveral)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 2);
    ScenRealForce* lone = Unit(estab.alliedPlatoon, units[0], P(30000, 10000));
    ScenTask* t0 = Task(P(10050, 10000));
    ScenTask* t1 = Task(P(10100, 10000));
    // 100 from the lone platoon and about 20000 from the others, so that platoon has a single
    // candidate.
    ScenTask* t2 = Task(P(30000, 10100));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {t0, t1, t2});
    allocation->Setup(nullptr);
    // The platoons stand in both of the first tasks' areas; the lone platoon in the third's alone.
    std::vector<ScenFTTAllocationRequirement*> q;
    for (int i = 0; i < 3; ++i) {
        q.push_back(Req(allocation, i));
        // Overrides the distance from Setup, which is 99999 when no enemy is known, before
        // PreAssign looks for units already in place.
        q.back()->SetEnemyDistance(1500);
    }
    allocation->ComputeSuitabilities();
    allocation->PreAssign();
    const ScenAllocationRequirement* first = Holder(allocation, units[1]);
    // Either of the first two is a right answer, since the platoon stands in both areas and the
    // choice is drawn. A check for one particular requirement would depend on the draw.
    EXPECT_TRUE(first == q[0] || first == q[1]);
    EXPECT_EQ(Holder(allocation, lone), q[2]);
    allocation->Delete();
}

TEST_F(Allocation, AttackOrProbeSkipsTheExtraSweeps)
{
    // Types 3 and 2 are the attack and the probe, for which the extra sweeps are skipped; 13 is
    // Defend, for which they run.
    for (int ownType : {3, 2, 13}) {
        std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 2);
        ScenTask* own = Task(P(10000, 10000));
        own->SetType(ownType);
        ScenForcesToTasksAllocation* allocation =
            NewAllocation(NewGroup(units[0]), {Task(P(11000, 10000)), Task(P(12000, 10000))});
        // Has to precede Setup, and the type is changed before that, since Task makes a Defend
        // task.
        allocation->SetOwnTask(own);
        allocation->Setup(nullptr);
        allocation->ComputeSuitabilities();
        auto* s = static_cast<ScenFTTSuitability*>(
            allocation->FindUnassignedResource(units[1])->FindSuitability(Req(allocation, 0)));
        // Puts the unit in the one state the extra sweeps can change: refused for reason 6, out of
        // reach, but reachable by the second variant.
        s->MarkUnsuitable(6);
        s->SetReachable(false);
        s->SetReachableBySecondVariant(true);
        allocation->AssignExtraSweeps();
        const bool attacking = ownType != 13;
        // When the extra sweeps run, they release such units and make them suitable again. The
        // reason stays 6 in both cases, so it must not be read as a sign that the unit is still
        // refused.
        EXPECT_EQ(allocation->IsReleaseUnbridged(), !attacking) << ownType;
        EXPECT_EQ(s->IsSuitable(), !attacking) << ownType;
        EXPECT_EQ(s->GetReason(), 6) << ownType;
        allocation->Delete();
    }
}

TEST_F(Allocation, RescalingKeepsAtLeastOne)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 2);
    ScenForcesToTasksAllocation* allocation =
        NewAllocation(NewGroup(units[0]), {Task(P(11000, 10000), 1.0), Task(P(12000, 10000), 0.0)});
    allocation->Setup(nullptr);
    allocation->RescaleRequirementsToGroup();
    // Priority 0 gives a share of 0, and so a scaled need of 0; it is raised to 1, which keeps
    // later divisions by the required power defined.
    EXPECT_EQ(Req(allocation, 1)->GetRequiredCombatPower(), CPodFloat(1));
    EXPECT_GE(Req(allocation, 0)->GetRequiredCombatPower(), CPodFloat(1));
    allocation->Delete();
}

TEST_F(Allocation, WhichUnitsATakerGets)
{
    // With the enemy 5000 from both, the larger requirement gets the strong units and the smaller
    // one the weakest. A donor with the enemy at 1000 gives its weakest, even to a larger taker. A
    // taker at 1000 with its donor at 5000 gets the strong ones, even when it is the smaller.
    struct Case {
        double takerAmount, donorAmount;
        int takerEnemy, donorEnemy;
        bool weakest;
    } cases[] = {
        {0.6, 0.4, 5000, 5000, false}, {0.4, 0.6, 5000, 5000, true}, {0.6, 0.4, 5000, 1000, true},
        {0.4, 0.6, 1000, 5000, false}, {0.6, 0.4, 1000, 1000, true},
    };
    for (const Case& c : cases) {
        ScenFTTAllocationRequirement taker;
        ScenFTTAllocationRequirement donor;
        taker.SetRequiredAmount(CPodFloat(c.takerAmount));
        donor.SetRequiredAmount(CPodFloat(c.donorAmount));
        taker.SetEnemyDistance(c.takerEnemy);
        donor.SetEnemyDistance(c.donorEnemy);
        // The donor is the first argument and the taker the second; swapping them would turn the
        // rule round.
        EXPECT_EQ(ScenForcesToTasksAllocation::ShouldTakeWeakest(&donor, &taker), c.weakest)
            << c.takerAmount << " " << c.takerEnemy << " " << c.donorEnemy;
    }
    // Equal distances keep their order.
    ScenFTTAllocationRequirement a, b, d;
    // a and b are both 1000 from the origin and d is 500. d moves to the front, while a must stay
    // ahead of b as in the input, so the sort has to be stable.
    a.SetLocation(P(0, 1000));
    b.SetLocation(P(1000, 0));
    d.SetLocation(P(0, 500));
    std::vector<ScenFTTAllocationRequirement*> list{&a, &b, &d};
    ScenForcesToTasksAllocation::SortRequirementsByDistance(list, P(0, 0));
    EXPECT_EQ(list, (std::vector<ScenFTTAllocationRequirement*>{&d, &a, &b}));
}

TEST_F(Allocation, LineCriterionTakesFromADonor)
{
    std::vector<ScenRealForce*> units = Battalion(P(10000, 10000), 3);
    ScenTask* t0 = Task(P(10100, 10000));
    ScenTask* t1 = Task(P(10200, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(units[0]), {t0, t1});
    allocation->Setup(nullptr);
    allocation->ComputeSuitabilities();
    ScenFTTAllocationRequirement* donor = Req(allocation, 0);
    ScenFTTAllocationRequirement* taker = Req(allocation, 1);
    // All three platoons go to the donor, so that the taker starts with no line unit and can gain
    // one just by taking it.
    for (int i = 1; i <= 3; ++i)
        allocation->Assign(allocation->FindUnassignedResource(units[i]), donor);
    const AllocationCriterion line{1, 1};
    taker->AddCriterion(line);
    EXPECT_FALSE(taker->IsCriterionSatisfied(line));
    // One unit is enough for the criterion, so exactly one platoon changes hands and the donor
    // keeps 3 - 1 = 2.
    EXPECT_TRUE(allocation->SatisfyCriterion(taker, line));
    EXPECT_TRUE(taker->IsCriterionSatisfied(line));
    EXPECT_EQ(donor->GetAssignedCount(), 2);
    allocation->Delete();
}

TEST_F(Allocation, LeftoversLowOnFuelMakeTheirOwnMission)
{
    ScenRealForce* root = Unit(battalionHQ, nullptr, P(10000, 10000));
    ScenRealForce* tanks = Unit(estab.alliedInfantry, root, P(50000, 10000));
    // The unit needs vehicles for its fuel to matter. The holdings are recounted after the trucks
    // are added, and the fuel is emptied last.
    tanks->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 10));
    tanks->RecountHoldings();
    tanks->SetFuelQuantity(CPodFloat());
    // A precondition of the test: if the unit did not count as low on fuel, the reason checked
    // below would not arise.
    ASSERT_TRUE(tanks->IsFuelBelow(CPodFloat(0.1)));
    ScenTask* t0 = Task(P(10100, 10000));
    ScenTask* t1 = Task(P(10200, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(root), {t0, t1});
    allocation->Setup(nullptr);
    allocation->Run(true);
    // Low on fuel and outside every task's area: unsuitable for reason 8.
    EXPECT_EQ(Suit(allocation, tanks, Req(allocation, 0))->GetReason(), 8);
    // The full run must have left the unit over, since AssignLeftovers deals with unassigned
    // resources.
    ASSERT_NE(allocation->FindUnassignedResource(tanks), nullptr);
    // Compared as a difference, so that plans made earlier in the run do not matter. The new plan
    // belongs to the scenario and is not among the objects counted after Delete.
    const int plansBefore = Db().CountObjects(PodClassNo::ScenMissionPlan);
    allocation->AssignLeftovers(now, root, nullptr);
    EXPECT_EQ(Db().CountObjects(PodClassNo::ScenMissionPlan), plansBefore + 1);
    // The status is set on the leftover unit and also on the headquarters passed in, although that
    // headquarters did not run out of fuel.
    EXPECT_EQ(tanks->GetReactionStatus(), 5);
    EXPECT_EQ(root->GetReactionStatus(), 5);
    allocation->Delete();
    EXPECT_EQ(CountAllocationObjects(), 0);
}

TEST_F(Allocation, LeftoversOfADelayDefendOnTheirOwn)
{
    ScenRealForce* root = Unit(battalionHQ, nullptr, P(10000, 10000));
    ScenRealForce* far = Unit(estab.alliedPlatoon, root, P(10000, 10000));
    ScenTask* own = Task(P(10000, 10000));
    // Type 14 is the Delay that sends leftovers to defend on their own. It is set before
    // SetOwnTask and Setup.
    own->SetType(14);
    ScenTask* t0 = Task(P(10100, 10000));
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(root), {t0});
    allocation->SetOwnTask(own);
    allocation->Setup(nullptr);
    // No assignment pass follows, so the root and the platoon are both still unassigned when the
    // leftovers are handled.
    allocation->ComputeSuitabilities();

    CPtr<ScenMissionPlan> plan(new ScenMissionPlan());
    Db().Add(plan.Get());
    plan->SetMissionTask(t0);
    // The main group is built from the root and so includes the platoon at first, which gives the
    // last check its meaning.
    plan->SetMainForceGroup(NewGroup(root));
    // Task and plan are linked both ways, because AssignLeftovers is given the task and has to
    // reach the plan through it.
    t0->SetMissionPlan(plan.Get());
    allocation->AssignLeftovers(now, root, t0);
    // Both units were left over: each has an Independent Defend task of the plan.
    ASSERT_EQ(plan->GetLinkedTasks().size(), 2u);
    // The root's task comes first, so the platoon's is at index 1.
    ScenTask* defend = plan->GetLinkedTasks()[1].Get();
    EXPECT_EQ(defend->GetType(), 13);
    EXPECT_EQ(defend->GetPlanTaskType(), 17);
    EXPECT_EQ(defend->GetLocation(), far->GetLocation());
    EXPECT_EQ(defend->GetForceGroup()->GetRootForce(), far);
    // The platoon has moved: it is the root of its new task's group and must be gone from the main
    // group, or it would be under two tasks at once.
    EXPECT_FALSE(plan->GetMainForceGroup()->Contains(far));
    allocation->Delete();
}

} // namespace
} // namespace alloctest
