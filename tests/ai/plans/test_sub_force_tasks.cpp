// Sharing a headquarters' sub-units between the tasks of a mission: who a
// task slot may take, the three passes of the dealing, and the doctrine
// base's split between the mission task and a new task.
#include <gtest/gtest.h>

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanTaskRouteSteps.h"
#include "ai/plans/SubForceTasks.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "PlanUtilityWorld.h"

using namespace plantest;

namespace {

// Tests the sharing at three depths: the rule for one slot and one sub-unit, the dealing over
// hand-made slots, and the doctrine's calls on a whole plan. The fixture supplies armed units,
// slots with empty groups and a plan under one headquarters. In the middle tests the headquarters'
// group is split into sub-forces, a core slot is set up from the same group, and the dealing moves
// units into the slots' groups while marking the sub-forces. Those marks outlast a run, so every
// dealing starts from a fresh collection.
class SubForceTasksTest : public PlanUtilityWorld {
protected:
    // A subordinate with its establishment's equipment, so that it has
    // firepower.
    ScenRealForce* Sub(EstabForce* type, ScenRealForce* superior, const P& at)
    {
        ScenRealForce* unit = s.Unit(type, superior, at);
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        // The recount follows the loop so that it takes in every holding just added.
        unit->RecountHoldings();
        return unit;
    }

    // A slot for a task of the type with an empty group of its own.
    SubForceObjective Slot(int taskType, double value, double weight = 99999)
    {
        SubForceObjective slot;
        // This group is separate from the one the slot's task is given below. The dealing fills
        // the slot's group, and that is the one the tests read.
        slot.group = new ScenForceGroup();
        slot.task = s.Task(s.Group(hq), taskType, P(3050, 3050));
        slot.priority = CPodFloat(value);
        slot.requiredStrength = CPodFloat(weight);
        return slot;
    }

    CPodPtr<ScenSubForceGroup> SubOf(SubForceList& list, const ScenRealForce* root)
    {
        for (CPodPtr<ScenSubForceGroup>& sub : list)
            if (sub->GetRootForce() == root)
                return sub;
        // A unit that roots no collected sub-force gives a null pointer, so callers must check it
        // or be sure of the unit.
        return CPodPtr<ScenSubForceGroup>();
    }

    // A plan of the headquarters' whole group with a Defend mission task.
    ScenMissionPlan* Plan()
    {
        ScenMissionPlan* plan = s.w.Add(new ScenMissionPlan());
        plan->SetMissionTask(s.Task(s.Group(hq), kTaskDefend, hq->GetLocation()));
        plan->SetCoreForceGroup(s.Group(hq));
        return plan;
    }

    // Made anew for every test, since googletest builds a fresh fixture object each time, and
    // before the test body runs, so bodies can use it as a superior at once.
    ScenRealForce* hq = Top(s.estab.alliedDivisionHQ, P(1000, 1000));
};

bool Holds(const SubForceObjective& slot, const ScenRealForce* unit) { return slot.group->Contains(unit); }

} // namespace

TEST_F(SubForceTasksTest, WhoATaskSlotMayTake)
{
    ScenRealForce* battalion = Sub(s.estab.alliedInfantry, hq, P(1200, 1000));
    ScenRealForce* platoon = Sub(s.estab.alliedPlatoon, battalion, P(1250, 1000));
    ScenRealForce* other = Sub(s.estab.alliedInfantry, hq, P(1300, 1000));
    ScenRealForce* guns = Sub(s.estab.axisArtillery, hq, P(1400, 1000));
    ScenRealForce* base = Sub(s.estab.axisSupply, hq, P(1500, 1000));
    ScenRealForce* routed = Sub(s.estab.alliedInfantry, hq, P(1600, 1000));
    ScenRealForce* away = Sub(s.estab.alliedInfantry, hq, P(1700, 1000));
    // Engineers that carry a bridge.
    EstabForce* engineers = s.estab.alliedSection;
    // This changes the establishment type and not one unit, so it is done before the unit of that
    // type is made.
    engineers->SetEngineeringValue(5);
    ScenRealForce* bridging = Sub(engineers, hq, P(1800, 1000));
    routed->SetRoutStatus(2);
    bridging->SetBridgeCount(1);
    ASSERT_EQ(bridging->GetBridgeCount(), 1);
    // The artillery rows below depend on both values: the battery has to be a Support unit and of
    // type 2.
    ASSERT_EQ(guns->GetEstabForce()->GetCombatClass(), ScenBaseForce::kCategorySupport);
    ASSERT_EQ(guns->GetEstabForce()->GetType(), 2);

    SubForceList subs;
    CollectSubForces(*s.Group(hq), subs);
    auto sub = [&](ScenRealForce* u) { return SubOf(subs, u); };
    // Set only after the collection, so the battalion already has a sub-force for its row to look
    // up.
    away->SetStatus(2);

    SubForceObjective attack = Slot(kTaskAttack, 1);
    SubForceObjective assault = Slot(kTaskAssault, 1);
    SubForceObjective bombard = Slot(kTaskBombard, 1);
    SubForceObjective artilleryOnly = Slot(kTaskBombard, 1);
    artilleryOnly.needsArtillery = true;
    SubForceObjective lineWanted = Slot(kTaskBombard, 1);
    lineWanted.needsLineUnits = true;
    SubForceObjective underPlatoon = Slot(kTaskAttack, 1);
    // The platoon is subordinate to the battalion, so the battalion is senior to this slot's root.
    // In the slot rooted by the headquarters it is the other way round.
    underPlatoon.group->SetRootForce(platoon);
    SubForceObjective underOther = Slot(kTaskAttack, 1);
    underOther.group->SetRootForce(other);
    SubForceObjective underHQ = Slot(kTaskAttack, 1);
    underHQ.group->SetRootForce(hq);

    struct Case {
        const char* name;
        const SubForceObjective* slot;
        ScenRealForce* root;
        // The mark as the rows use it: 0 is free, 1 roots a slot, 2 is already part of one. The
        // next field is the number of groups the sub-force heads so far.
        int state;
        int headed;
        bool strict;
        bool taken;
    };
    // The battalion has one subordinate, the platoon. While rooting a slot it may be taken again
    // with one group headed but not with two, and a battalion without subordinates not at all.
    // Strict closes this way, and also refuses a free unit that is senior to the slot's root.
    const Case cases[] = {
        {"a free line unit", &attack, other, 0, 0, false, true},
        {"already part of a slot", &attack, other, 2, 0, false, false},
        {"rooting a slot, strict", &attack, battalion, 1, 0, true, false},
        {"rooting a slot, with subordinates and heads to spare", &attack, battalion, 1, 1, false, true},
        {"rooting a slot, heads used up", &attack, battalion, 1, 2, false, false},
        {"rooting a slot, without subordinates", &attack, other, 1, 0, false, false},
        {"rooting a slot, not senior to the slot's root", &underHQ, battalion, 1, 0, false, false},
        {"rooting a slot, senior to the slot's root", &underPlatoon, battalion, 1, 0, false, true},
        {"strict, senior to the slot's root", &underPlatoon, battalion, 0, 0, true, false},
        {"retreating", &attack, routed, 0, 0, false, false},
        {"off the map", &attack, away, 0, 0, false, false},
        {"a base", &attack, base, 0, 0, false, false},
        {"infantry for artillery only", &artilleryOnly, other, 0, 0, false, false},
        {"guns for artillery only", &artilleryOnly, guns, 0, 0, false, true},
        {"guns where line units are wanted", &lineWanted, guns, 0, 0, false, false},
        {"support guns first into an attack", &attack, guns, 0, 0, false, false},
        {"support guns first into a bombardment", &bombard, guns, 0, 0, false, true},
        {"support guns after others into an attack", &underOther, guns, 0, 0, false, true},
        {"bridges into an assault", &assault, bridging, 0, 0, false, false},
        {"bridges into an attack", &attack, bridging, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the loop s is the sub-force and hides the fixture's world of the same name.
        CPodPtr<ScenSubForceGroup> s = sub(c.root);
        ASSERT_TRUE(s);
        // Rows share the collected sub-forces, so each sets both values before its check and
        // clears them afterwards.
        s->SetAssigned(c.state);
        s->SetGroupsHeaded(c.headed);
        EXPECT_EQ(CanTakeSubForce(*c.slot, *s, c.strict), c.taken);
        s->SetAssigned(0);
        s->SetGroupsHeaded(0);
    }
}

TEST_F(SubForceTasksTest, TheHoldingGroupTravelsToTheLastHoldingSlot)
{
    ScenRealForce* first = Sub(s.estab.alliedInfantry, hq, P(1200, 1000));
    ScenRealForce* second = Sub(s.estab.alliedInfantry, hq, P(1300, 1000));
    ScenRealForce* base = Sub(s.estab.axisSupply, hq, P(1400, 1000));
    ScenForceGroup* whole = s.Group(hq);

    for (bool holdingSlots : {true, false}) {
        SCOPED_TRACE(holdingSlots);
        SubForceList subs;
        // Collected again on each round, because the first dealing leaves its marks on the
        // sub-forces.
        CollectSubForces(*whole, subs);
        SubForceObjective core;
        InitialiseSubForceTaskSlot(core, *whole);
        EXPECT_EQ(core.location, hq->GetLocation());
        // The core's strength has a floor of 0.1, so it is never zero, however weak the force.
        EXPECT_GE(core.strength, CPodFloat(0.1));
        std::vector<SubForceObjective> slots;
        // The values fall from 3 to 1, so the order of the vector is also the order of serving.
        // Only the second and third slots change type between the rounds.
        slots.push_back(Slot(kTaskAttack, 3));
        slots.push_back(Slot(holdingSlots ? kTaskDefend : kTaskMove, 2));
        slots.push_back(Slot(holdingSlots ? kTaskSecure : kTaskProbe, 1));
        DistributeSubForces(slots, subs, core);

        // With Defend and Secure both present, the later one receives the headquarters and the
        // supply unit. With no holding slot they go to the slot of highest value.
        const SubForceObjective& reserve = holdingSlots ? slots[2] : slots[0];
        EXPECT_TRUE(Holds(reserve, hq));
        EXPECT_TRUE(Holds(reserve, base));
        EXPECT_EQ(reserve.group->GetRootForce(), hq);
        EXPECT_EQ(SubOf(subs, base)->IsAssigned(), 2);
        // One sub-unit to each slot in the first pass, in order of value.
        EXPECT_TRUE(Holds(slots[0], first));
        EXPECT_TRUE(Holds(slots[1], second));
        // The first battalion roots its slot only while it is alone there. Once the headquarters,
        // its superior, joins the same slot, the headquarters becomes the root.
        EXPECT_EQ(slots[0].group->GetRootForce(), holdingSlots ? first : hq);
    }
}

TEST_F(SubForceTasksTest, TheSecondPassFillsUpToTheWeightAndTheRestGoesToTheDefault)
{
    std::vector<ScenRealForce*> units;
    for (int i = 0; i < 4; ++i)
        units.push_back(Sub(s.estab.alliedInfantry, hq, P(1200 + 100 * i, 1000)));
    ScenForceGroup* whole = s.Group(hq);
    SubForceList subs;
    CollectSubForces(*whole, subs);
    SubForceObjective core;
    InitialiseSubForceTaskSlot(core, *whole);
    // One battalion's strength.
    const CPodFloat one = [&] {
        ScenForceGroup single;
        single.SetRootForce(units[0]);
        const ForceGroupValues& v = *single.GetValues(false);
        return CPodFloat(v.GetAntiPersonnelValue(1, 0)) * v.condition;
    }();
    // At zero strength a demand of one and a half battalions would also be zero, and the second
    // pass would have nothing to fill.
    ASSERT_GT(one, CPodFloat());

    // The default slot wants next to nothing; the other one and a half battalions.
    std::vector<SubForceObjective> slots;
    // The default slot is second in the vector but has the higher value, so it is served first and
    // takes units[0], and this slot gets units[1]. At 1.0 of the 1.5 battalions wanted it is still
    // short and takes units[2] in the second pass. Now neither slot wants more, and units[3] goes
    // to the default.
    slots.push_back(Slot(kTaskAttack, 1, CPodFloatToDouble(one) * 1.5));
    slots.push_back(Slot(kTaskAttack, 2, 0.05));
    DistributeSubForces(slots, subs, core);

    EXPECT_TRUE(Holds(slots[1], hq));
    EXPECT_TRUE(Holds(slots[1], units[0]));
    EXPECT_TRUE(Holds(slots[0], units[1]));
    EXPECT_TRUE(Holds(slots[0], units[2]));
    EXPECT_TRUE(Holds(slots[1], units[3]));
    // Nothing may stay free: even sub-units that no slot still needs end up in one.
    for (const CPodPtr<ScenSubForceGroup>& sub : subs)
        EXPECT_NE(sub->IsAssigned(), 0);
}

TEST_F(SubForceTasksTest, TheDoctrineSharesTheForceBetweenTheMissionAndTheNewTask)
{
    ScenRealForce* first = Sub(s.estab.alliedInfantry, hq, P(1200, 1000));
    ScenRealForce* second = Sub(s.estab.alliedInfantry, hq, P(1300, 1000));
    ScenMissionPlan* plan = Plan();
    ScenTask* mission = plan->GetMissionTask();
    // The new task starts with a group that already holds the first battalion. The slots prepared
    // below must still begin without a root.
    ScenTask* attack = s.Task(s.Group(first), kTaskAttack, P(4050, 1000));

    // At 2.5 the core's strength is split in halves. At 5.0 the new task asks for all of it and
    // the mission for nothing.
    for (double priority : {2.5, 5.0}) {
        SCOPED_TRACE(priority);
        attack->SetPriority(CPodFloat(priority));
        MissionTaskSharing sharing;
        ASSERT_TRUE(PrepareMissionTaskSharing(*plan, *attack, sharing));
        ASSERT_EQ(sharing.slots.size(), 2u);
        // The mission's slot comes first and the new task's second, and the strength checks below
        // rely on that order.
        const SubForceObjective& held = sharing.slots[0];
        const SubForceObjective& fresh = sharing.slots[1];
        EXPECT_EQ(held.task.Get(), mission);
        EXPECT_EQ(fresh.task.Get(), attack);
        EXPECT_TRUE(held.needsLineUnits && fresh.needsLineUnits);
        EXPECT_FALSE(held.needsArtillery || fresh.needsArtillery);
        EXPECT_FALSE(held.group->HasRootForce() || fresh.group->HasRootForce());
        if (priority == 2.5) {
            EXPECT_EQ(held.requiredStrength, sharing.core.strength / 2);
            EXPECT_EQ(fresh.requiredStrength, held.requiredStrength);
        } else {
            EXPECT_EQ(held.requiredStrength, CPodFloat());
            EXPECT_EQ(fresh.requiredStrength, sharing.core.strength);
        }
    }

    // The loop leaves the priority at 5.0, which would ask for nothing on the mission's side, so
    // the even split is restored before the real dealing.
    attack->SetPriority(CPodFloat(2.5));
    PlanDoctrine::DistributeSubForceGroups(*plan, *attack);
    // Each task one battalion; the headquarters holds with the mission.
    EXPECT_TRUE(mission->GetForceGroup()->Contains(hq));
    // Comparing two booleans for inequality demands that exactly one of the tasks holds the
    // battalion, without fixing which.
    EXPECT_NE(mission->GetForceGroup()->Contains(first), attack->GetForceGroup()->Contains(first));
    EXPECT_NE(mission->GetForceGroup()->Contains(second), attack->GetForceGroup()->Contains(second));
    EXPECT_TRUE(attack->GetForceGroup()->HasRootForce());
}

TEST_F(SubForceTasksTest, AHeadquartersWithoutSubordinatesLeavesTheNewTaskEmpty)
{
    ScenMissionPlan* plan = Plan();
    // The task begins with the headquarters' own group, so the final check shows that the dealing
    // does not leave the old group in place when there is no sub-unit to give.
    ScenTask* attack = s.Task(s.Group(hq), kTaskAttack, P(4050, 1000));
    attack->SetPriority(CPodFloat(2.5));
    PlanDoctrine::DistributeSubForceGroups(*plan, *attack);
    EXPECT_FALSE(attack->GetForceGroup()->HasRootForce());
}
