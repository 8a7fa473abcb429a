// The new-task tool's checks of a task's criteria against the display
// snapshots of the selected units, and the snapshot figures they read.
#include "AllocationWorld.h"

#include <vector>

#include "ai/scheduling/ScenOpPlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"

namespace alloctest {
namespace {

class Shown : public GameAnimForce {
public:
    explicit Shown(ScenRealForce* unit)
    {
        SetForce(unit);
        GetData().Refresh(*unit);
    }
    void BeginMove() override {}
};

class SelectionChecks : public AllocationWorld {
protected:
    void SetUp() override
    {
        AllocationWorld::SetUp();
        hq = Unit(battalionHQ, nullptr, P(10000, 10000));
        platoon = Unit(estab.alliedPlatoon, hq, P(10100, 10000));
        tanks = Unit(estab.alliedArmour, hq, P(10200, 10000));
        tanks->SetAFVLevel(CPodFloat(1));
        tanks->SetFuelLevel(CPodFloat(1));
    }

    static bool SelectedUnit(const AllocationCriterion& criterion, const GameAnimForceData& record)
    {
        ScenFTTAllocationRequirement q;
        q.AddCriterion(criterion);
        return q.CheckSelectedUnit(record);
    }
    static bool Selection(const AllocationCriterion& criterion, const std::vector<const GameAnimForceData*>& records)
    {
        ScenFTTAllocationRequirement q;
        q.AddCriterion(criterion);
        return q.CheckSelection(records);
    }

    ScenRealForce* hq = nullptr;
    ScenRealForce* platoon = nullptr;
    ScenRealForce* tanks = nullptr;
};

TEST_F(SelectionChecks, SnapshotCarriesTheFiguresAndHalvesThemInARout)
{
    tanks->SetRoutStatus(0);
    Shown steady(tanks);
    const GameAnimForceData& d = steady.GetData();
    EXPECT_TRUE(d.IsReal());
    EXPECT_EQ(d.GetEstabForce(), estab.alliedArmour);
    EXPECT_EQ(d.GetSide(), side);
    EXPECT_EQ(d.GetStatus(), tanks->GetStatus());
    EXPECT_EQ(d.GetAFVCount(), tanks->GetAFVCount());
    ASSERT_NE(tanks->GetArmourValue(), 0);
    EXPECT_EQ(d.GetArmourValue(), tanks->GetArmourValue());
    EXPECT_EQ(d.GetAntiArmourValue(), tanks->GetAntiArmourValue(1, 100));
    EXPECT_EQ(d.GetFuelLevel(), tanks->GetFuelLevel());
    EXPECT_EQ(d.GetMovementClass(), tanks->GetMovementClass());

    // Routing: the combat values are halved, the counts are not.
    tanks->SetRoutStatus(3);
    Shown routing(tanks);
    EXPECT_EQ(routing.GetData().GetArmourValue(), tanks->GetArmourValue() / 2);
    EXPECT_EQ(routing.GetData().GetAFVCount(), tanks->GetAFVCount());

    // A copy is a separate snapshot with its own group.
    GameAnimForceData copy = d;
    EXPECT_EQ(copy.GetArmourValue(), d.GetArmourValue());
    ASSERT_NE(copy.GetOpPlanGroup(), nullptr);
    EXPECT_NE(copy.GetOpPlanGroup(), d.GetOpPlanGroup());
}

TEST_F(SelectionChecks, EachSelectedUnitMeetsTheRefusingAndInsistingRecords)
{
    const Shown p(platoon), t(tanks), h(hq);
    struct Case {
        AllocationCriterion criterion;
        const Shown& unit;
        bool passes;
    } cases[] = {
        {{9, 2}, t, true},   // armour only
        {{9, 2}, p, false},
        {{9, 0}, t, false},  // armour refused
        {{9, 0}, p, true},
        {{9, 1}, p, true},   // a preference refuses nobody
        {{20, 2}, p, true},  // the allocating headquarters is not tested here
        {{2, 2}, h, true},   // a battalion headquarters
        {{2, 2}, p, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectedUnit(c.criterion, c.unit.GetData()), c.passes)
            << "type " << c.criterion.type << " flag " << c.criterion.flag;
    // The Line maximum does not apply: a Line unit passes a (1, only, max 1) record.
    EXPECT_TRUE(SelectedUnit({1, 2, 0, 1}, p.GetData()));
}

TEST_F(SelectionChecks, TheSelectionMustShowEveryPreferredProperty)
{
    const Shown p(platoon), t(tanks);
    EXPECT_FALSE(Selection({9, 1}, {&p.GetData()}));
    EXPECT_TRUE(Selection({9, 1}, {&p.GetData(), &t.GetData()}));
    // Selective 0: any unit meets it, but there must be one.
    EXPECT_TRUE(Selection({9, 1, 0, 0, 0}, {&p.GetData()}));
    EXPECT_FALSE(Selection({9, 1, 0, 0, 0}, {}));
    // Refusing and insisting records are the other check's.
    EXPECT_TRUE(Selection({9, 2}, {&p.GetData()}));
    ScenFTTAllocationRequirement both;
    both.AddCriterion({9, 1});
    both.AddCriterion({8, 1});
    EXPECT_FALSE(both.CheckSelection({&t.GetData()}));
    EXPECT_TRUE(both.CheckSelection({&t.GetData(), &p.GetData()}));
}

TEST_F(SelectionChecks, MoveAndAssaultNeedAUnitFitToGo)
{
    ASSERT_GT(tanks->GetFuelLevel(), CPodFloat(0.1));
    EXPECT_TRUE(Selection({12, 1}, {&Shown(tanks).GetData()}));
    // A unit that carries no fuel (level -1) is never short of it.
    ASSERT_EQ(platoon->GetFuelLevel(), CPodFloat(-1));
    EXPECT_TRUE(Selection({12, 1}, {&Shown(platoon).GetData()}));
    EXPECT_TRUE(Selection({13, 1}, {&Shown(platoon).GetData()}));

    tanks->SetFuelLevel(CPodFloat(0.05));
    EXPECT_FALSE(Selection({12, 1}, {&Shown(tanks).GetData()}));
    tanks->SetFuelLevel(CPodFloat(0.1));
    EXPECT_TRUE(Selection({12, 1}, {&Shown(tanks).GetData()}));
    tanks->SetReactionStatus(ScenRealForce::kReactionRefueling);
    EXPECT_FALSE(Selection({12, 1}, {&Shown(tanks).GetData()}));
    // Other types ignore fuel and refuelling.
    EXPECT_TRUE(Selection({9, 1}, {&Shown(tanks).GetData()}));
}

TEST_F(SelectionChecks, AHeadquartersAnswersForItsOpPlanGroup)
{
    // Without an op plan the headquarters shows only itself.
    EXPECT_FALSE(Selection({9, 1}, {&Shown(hq).GetData()}));
    ScenOpPlan* plan = new ScenOpPlan();
    Db().Add(plan);
    plan->SetForce(hq);
    plan->SetForceGroup(NewGroup(hq));
    hq->SetOpPlan(plan);
    const Shown h(hq);
    EXPECT_TRUE(Selection({9, 1}, {&h.GetData()}));  // the tanks under it
    EXPECT_TRUE(Selection({1, 1}, {&h.GetData()}));  // Line units under it
    EXPECT_FALSE(Selection({3, 1}, {&h.GetData()})); // no base
    // A unit that is not a headquarters never answers for a group.
    EXPECT_FALSE(Selection({9, 1}, {&Shown(platoon).GetData()}));
    // The allocating headquarters of type 20 is the record's unit.
    ScenForcesToTasksAllocation* allocation = NewAllocation(NewGroup(hq), {Task(P(12000, 10000))});
    allocation->Setup(nullptr);
    ScenFTTAllocationRequirement* q = Req(allocation, 0);
    q->AddCriterion({20, 1});
    EXPECT_TRUE(q->CheckSelection({&h.GetData()}));
    EXPECT_FALSE(q->CheckSelection({&Shown(platoon).GetData()}));
}

} // namespace
} // namespace alloctest
