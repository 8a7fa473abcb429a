/*
 * Builds the world the allocation tests run in: a small establishment database, a scenario with a
 * fixed current time, and one allied side. Tests place units with Unit, wrap a root unit in a
 * force group, make tasks and hand both to NewAllocation; they then call the allocation's own
 * passes themselves. Req, Suit, FindResource and Holder read the result back by task index or by
 * unit, so a test need not know whether a unit has been assigned yet. SetUp has to finish before
 * the helpers run, because they draw on the side, the establishment and the builder it fills.
 */
#pragma once
// A side with units of chosen kinds, tasks with their own force groups and a
// forces-to-tasks allocation over a group, for the allocation tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace alloctest {

using P = ZRPoint<int32_t>;

class AllocationWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        // Needs the small establishment first, since NewType takes the rifle and the allied army
        // from it.
        battalionHQ = NewType("Battalion HQ", 0, 17, 5, 3, 40);
        now = scentest::At(1944, 6, 6, 12, 0);
        // The scenario opens 360 minutes before now and closes 2880 minutes after it, so a task
        // without an end of its own has two days to run.
        builder.Settings("Allocation", now - ZRDuration(360), now + ZRDuration(2 * 1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
    }

    CPodDatabase& Db() { return builder.Database(); }

    EstabForce* NewType(const char* name, int type, int subType, int size, int category, int personnel)
    {
        CPtr<EstabForce> force(new EstabForce());
        estabDb.Add(force.Get());
        force->SetName(name);
        force->SetType(type);
        force->SetSubType(subType);
        force->SetSize(size);
        force->SetCombatClass(category);
        force->SetPersonnel(personnel);
        force->SetUnitEquipment(estab.rifle, personnel);
        estab.alliedArmy->AddForce(force.Get());
        // The derived figures come last, once size, class, personnel and equipment are set and the
        // type belongs to an army.
        force->ComputeSupplies();
        force->ComputeFigures();
        force->SetCapabilitiesFromClass();
        return force.Get();
    }

    ScenRealForce* Unit(EstabForce* type, ScenRealForce* superior, const P& at)
    {
        return superior ? scentest::AddUnitUnder(*superior, type, at) : scentest::AddTopUnit(*side, type, at);
    }

    ScenForceGroup* NewGroup(ScenRealForce* root = nullptr)
    {
        if (root)
            return scentest::AddForceGroup(Db(), root);
        CPtr<ScenForceGroup> group(new ScenForceGroup());
        Db().Add(group.Get());
        return group.Get();
    }

    // A Defend task at the point, ending the given minutes from now (0: with
    // the scenario), with its own empty force group.
    ScenTask* Task(const P& at, double priority = 1.0, uint32_t endMinutes = 0)
    {
        // With endMinutes 100 the task ends at now + 100 minutes; 0 cannot mean "ends at once", as
        // it selects the scenario's end.
        const uint32_t end = endMinutes ? (now + ZRDuration(endMinutes)).GetMinutes()
                                        : builder.Root().GetEndTime().GetMinutes();
        ScenTask* task = scentest::AddTask(Db(), 13, NewGroup(), {at}, now.GetMinutes(), end);
        task->SetPriority(CPodFloat(priority));
        return task;
    }

    ScenForcesToTasksAllocation* NewAllocation(ScenForceGroup* group, std::initializer_list<ScenTask*> tasks)
    {
        // Setup is left to the caller, so that a test can still set an own task before the
        // requirements are made.
        CPtr<ScenForcesToTasksAllocation> allocation(new ScenForcesToTasksAllocation());
        Db().Add(allocation.Get());
        allocation->SetGroup(group);
        allocation->SetSide(side);
        for (ScenTask* task : tasks)
            allocation->AddTask(task);
        return allocation.Get();
    }

    static ScenFTTAllocationRequirement* Req(ScenForcesToTasksAllocation* a, int index)
    {
        // The index follows the order in which the tasks were passed to NewAllocation.
        return a->GetFTTRequirement(index);
    }

    static ScenFTTSuitability* Suit(ScenForcesToTasksAllocation* a, const ScenRealForce* unit,
                                    const ScenAllocationRequirement* q)
    {
        // Null when the allocation has no resource for the unit; the cast is unchecked and relies
        // on the suitability being of the forces-to-tasks kind.
        ScenAllocationResource* r = FindResource(a, unit);
        return r ? static_cast<ScenFTTSuitability*>(r->FindSuitability(q)) : nullptr;
    }

    // The unit's resource wherever it is.
    static ScenAllocationResource* FindResource(ScenForcesToTasksAllocation* a, const ScenRealForce* unit)
    {
        if (ScenAllocationResource* r = a->FindUnassignedResource(unit))
            return r;
        for (const auto& q : a->GetRequirements())
            if (ScenAllocationResource* r = q->FindAssignedResource(unit))
                return r;
        return nullptr;
    }

    // The requirement that holds the unit, or null when it is unassigned.
    static ScenAllocationRequirement* Holder(ScenForcesToTasksAllocation* a, const ScenRealForce* unit)
    {
        for (const auto& q : a->GetRequirements())
            if (q->FindAssignedResource(unit))
                return q.Get();
        return nullptr;
    }

    // Declared before the document, which is built with its address, and so destroyed after it.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    EstabForce* battalionHQ = nullptr;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
};

} // namespace alloctest
