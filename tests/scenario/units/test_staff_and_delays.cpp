#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "UnitsFixture.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenUnitHoldings.h"

namespace {

using unitstest::UnitsTest;

class StaffTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        scenario->SetStartTime(ZRDateTime(1000));
        scenario->SetCurrentTime(ZRDateTime(2000));
        scenario->SetDelayFactor(CPodFloat(1));
    }

    // A headquarters type of the echelon, foot unless moveType says otherwise.
    EstabForce* HQType(int echelon, int staffCapacity, int category = ScenBaseForce::kCategoryHQ, int moveType = 1)
    {
        CPtr<EstabForce> type(new EstabForce());
        db.Add(type);
        type->SetSize(echelon);
        type->SetCombatClass(category);
        type->SetStaffCapacity(staffCapacity);
        type->SetMoveType(moveType);
        type->SetPersonnel(100);
        estab.alliedArmy->AddForce(type);
        return type;
    }

    // On the map, full ratings, an efficient commander.
    void Ready(ScenRealForce* unit)
    {
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        unit->SetPersonnel(100);
        unit->SetCohesion(CPodFloat(1));
        unit->SetMorale(CPodFloat(1));
        unit->SetExperience(CPodFloat(1));
        unit->SetTraining(CPodFloat(1));
        unit->SetStaffQuality(CPodFloat(1));
        if (ScenCommander* commander = unit->GetCommander())
            commander->SetEfficiency(CPodFloat(1));
        // A motorised type moves on foot without vehicles.
        if (unit->GetEstabForce() && unit->GetEstabForce()->UsesMotorisedMovement()) {
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 1));
            unit->RecountHoldings();
        }
    }

    ScenRealForce* Top(EstabForce* type)
    {
        ScenRealForce* unit = MakeTop(allies, type);
        Ready(unit);
        return unit;
    }

    ScenRealForce* Under(ScenRealForce* superior, EstabForce* type)
    {
        ScenRealForce* unit = MakeUnder(superior, type);
        Ready(unit);
        return unit;
    }

    // The subordinates join the superior's op-plan group as its direct children.
    void Assign(ScenRealForce* hq, std::initializer_list<ScenRealForce*> units)
    {
        for (ScenRealForce* unit : units)
            hq->GetOpPlanForceGroup()->AddChild(unit);
    }

    static uint32_t Minutes(const ZRDuration& d) { return d.GetMinutes(); }
};

TEST_F(StaffTest, CapacityOfABattalionHQ)
{
    ScenRealForce* hq = Top(HQType(5, 4));
    // 4 x clamp(1.33 x 1.33 x 1.25, 0.5, 1.5), whole part.
    EXPECT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(6));
    hq->SetStaffQuality(CPodFloat(0));
    hq->GetCommander()->SetEfficiency(CPodFloat(0));
    hq->SetMorale(CPodFloat(0));
    EXPECT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(2)); // f about 0.5

    // The side's top headquarters has twice the staff, in a game only.
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    onMap->SetRootForce(hq);
    allies->SetOnMapForceGroup(onMap);
    EXPECT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(4));
    document.editor = true;
    EXPECT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(2));

    // Without establishment: capacity 1, load 0, efficiency its staff quality.
    ScenRealForce* bare = MakeBare(nullptr);
    bare->SetStatus(ScenBaseForce::kStatusOnMap);
    bare->SetStaffQuality(CPodFloat(0.6));
    EXPECT_EQ(bare->GetStaffCapacity(nullptr), CPodFloat(1));
    EXPECT_EQ(bare->GetStaffLoad(), CPodFloat());
    EXPECT_EQ(bare->GetStaffEfficiency(), CPodFloat(0.6));
    EXPECT_EQ(Minutes(bare->GetUnitOrdersDelay(true)), 0u);
    EXPECT_EQ(Minutes(bare->GetForceOrdersDelay(nullptr, CPodFloat(1), true)), 0u);
}

TEST_F(StaffTest, LoadWeights)
{
    EstabForce* battalion = HQType(5, 4);
    EstabForce* company = HQType(6, 2, ScenBaseForce::kCategoryLine);
    EstabForce* support = HQType(6, 2, ScenBaseForce::kCategorySupport);
    EstabForce* platoon = HQType(7, 1, ScenBaseForce::kCategoryLine);
    EstabForce* peer = HQType(5, 4, ScenBaseForce::kCategoryLine);
    ScenRealForce* brigade = Top(HQType(4, 4));
    ScenRealForce* hq = Under(brigade, battalion);
    ScenRealForce* direct = Under(hq, company);
    ScenRealForce* services = Under(hq, support);
    ScenRealForce* deep = Under(direct, platoon);
    ScenRealForce* stranger = Top(company);
    ScenRealForce* rival = Top(peer);
    ScenRealForce* stray = Top(platoon);
    ScenRealForce* cousin = Under(Under(brigade, company), platoon);
    struct Case {
        ScenRealForce* unit;
        double weight;
    };
    const Case cases[] = {
        {direct, 1.0},   // direct, one echelon below
        {services, 0.5}, // neither Line nor HQ
        {deep, 1.0},     // further below (2), two echelons down (/ 2)
        {stranger, 3.0}, // unrelated
        {rival, 4.0},    // unrelated and of the same echelon: 6, held at 4
        {stray, 1.5},    // unrelated, two echelons down
        {cousin, 1.0},   // below the headquarters' own superior (2), two echelons down (/ 2)
        {brigade, 4.0},  // the headquarters' superior: unrelated, an echelon up: 6, held at 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenBaseForce::GetStaffLoadWeight(hq, c.unit), CPodFloat(c.weight)) << c.weight;
    ScenRealForce* bare = MakeBare(nullptr);
    EXPECT_EQ(ScenBaseForce::GetStaffLoadWeight(hq, bare), CPodFloat(1.0));
}

TEST_F(StaffTest, EfficiencyFallsFromCapacityToTheOverloadLimit)
{
    EstabForce* company = HQType(6, 2, ScenBaseForce::kCategoryLine);
    ScenRealForce* hq = Top(HQType(5, 2)); // capacity 3, overload limit 3 x 3.0
    ASSERT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(3));
    hq->SetStaffQuality(CPodFloat(0.8));
    hq->GetCommander()->SetEfficiency(CPodFloat(1.33)); // keeps f at 1.5 with the lower quality
    ASSERT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(3));
    std::vector<ScenRealForce*> units;
    for (int n = 0; n < 9; ++n)
        units.push_back(Under(hq, company));

    struct Step {
        int count;
        double factor;
    };
    const Step steps[] = {{2, 1.0}, {3, 1.0}, {6, 0.55}, {9, 0.1}};
    int assigned = 0;
    for (const Step& s : steps) {
        for (; assigned < s.count; ++assigned)
            Assign(hq, {units[assigned]});
        EXPECT_EQ(hq->GetStaffLoad(), CPodFloat(s.count));
        const CPodFloat expected =
            s.factor == 0.55 ? CPodFloat(0.8) * CPodFloat::Interpolate(CPodFloat(0.5), CPodFloat(0.1), CPodFloat(1), 1)
                             : CPodFloat(0.8) * CPodFloat(s.factor);
        EXPECT_EQ(hq->GetStaffEfficiency(), expected) << s.count;
    }
    hq->SetStatus(ScenBaseForce::kStatusReinforcement);
    EXPECT_EQ(hq->GetStaffLoad(), CPodFloat());

    // No capacity falls below one: a headquarters without staff carries one
    // direct subordinate at its full quality, and is overloaded by a second.
    ScenRealForce* bare = Top(HQType(5, 0));
    ASSERT_EQ(bare->GetStaffCapacity(nullptr), CPodFloat(1));
    bare->SetStaffQuality(CPodFloat(0.8));
    Assign(bare, {Under(bare, company)});
    EXPECT_EQ(bare->GetStaffEfficiency(), CPodFloat(0.8));
    Assign(bare, {Under(bare, company)});
    EXPECT_LT(bare->GetStaffEfficiency(), CPodFloat(0.8));
}

TEST_F(StaffTest, APlayersTopHQAlsoStaffsThePlayersOrders)
{
    EstabForce* company = HQType(6, 2, ScenBaseForce::kCategoryLine);
    EstabForce* platoon = HQType(7, 1, ScenBaseForce::kCategoryLine);
    ScenRealForce* hq = Top(HQType(5, 4));
    ScenRealForce* first = Under(hq, company);
    ScenRealForce* second = Under(hq, company);
    ScenRealForce* deep = Under(first, platoon);
    Assign(hq, {first, second});
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    onMap->SetRootForce(hq);
    allies->SetOnMapForceGroup(onMap);

    ScenPlayerPlan* plan = AddNew<ScenPlayerPlan>();
    auto order = [&](ScenRealForce* force) {
        ScenTask* task = ScenTask::Create(db);
        if (force) {
            ScenForceGroup* group = AddNew<ScenForceGroup>();
            group->SetRootForce(force);
            task->SetForceGroup(group);
        }
        plan->GetTasks().push_back(CPodIDPtr<ScenTask>(task));
    };
    // A unit already under the HQ counts again; the HQ's own order and an
    // order without a force do not count.
    for (ScenRealForce* force : {first, deep, hq, static_cast<ScenRealForce*>(nullptr)})
        order(force);
    EXPECT_EQ(hq->GetStaffLoad(), CPodFloat(2));

    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>();
    player->SetPlayerPlan(plan);
    ScenCommand* command = AddNew<ScenCommand>();
    player->SetCommand(command);
    ScenCommand::SetCommandInTree(hq, command);
    EXPECT_EQ(hq->GetStaffLoad(), CPodFloat(4));
    // Only the side's top headquarters.
    Assign(first, {deep});
    EXPECT_EQ(first->GetStaffLoad(), CPodFloat(1));
}

// A unit whose current mission's boss task is staffed by its assigner takes
// the assigner's quality and capacity, the doubling of the side's top
// headquarters with it; one staffed by itself, or whose boss task lacks the
// flag, takes its own.
TEST_F(StaffTest, AUnitStaffedByItsAssignerTakesTheAssignersQualityAndCapacity)
{
    EstabForce* company = HQType(6, 2, ScenBaseForce::kCategoryLine);
    ScenRealForce* top = Top(HQType(4, 4));
    ScenRealForce* hq = Under(top, HQType(5, 2));
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    onMap->SetRootForce(top);
    allies->SetOnMapForceGroup(onMap);
    for (int n = 0; n < 9; ++n) {
        ScenRealForce* unit = Under(hq, company);
        Assign(hq, {unit});
        Assign(top, {unit});
    }
    hq->SetStaffQuality(CPodFloat(0.9));
    top->SetStaffQuality(CPodFloat(0.8));
    ASSERT_EQ(hq->GetStaffLoad(), CPodFloat(9));
    ASSERT_EQ(top->GetStaffLoad(), CPodFloat(9)); // each below the top's own subordinate: 2, two echelons down: / 2
    ASSERT_EQ(hq->GetStaffCapacity(nullptr), CPodFloat(3));
    ASSERT_EQ(top->GetStaffCapacity(nullptr), CPodFloat(12)); // 4 x 1.5, doubled
    // Its own staff: 9 reaches the overload limit of 3 x 3.0.
    const CPodFloat own = CPodFloat(0.9) * GetMinimumStaffEfficiency(5);

    ScenTask* task = ScenTask::Create(db);
    ScenTask* boss = ScenTask::Create(db);
    ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
    plan->SetBossTask(boss);
    task->SetMissionPlan(plan);
    hq->SetCurrentTask(task);
    struct Case {
        ScenRealForce* assigner;
        bool staffed;
        CPodFloat efficiency;
    };
    const Case cases[] = {
        {top, true, CPodFloat(0.8)}, // the top's 12 carries the 9
        {hq, true, own},
        {top, false, own},
        {nullptr, true, own},
    };
    for (const Case& c : cases) {
        boss->SetAssigner(c.assigner);
        boss->SetFinalFlag(c.staffed);
        EXPECT_EQ(hq->GetStaffEfficiency(), c.efficiency) << c.staffed;
        EXPECT_EQ(hq->GetStaffLoad(), CPodFloat(9));
    }

    // The top headquarters' own doubled staff carries its load; outside a game
    // it has half the staff and is overloaded.
    EXPECT_EQ(top->GetStaffEfficiency(), CPodFloat(0.8));
    document.editor = true;
    EXPECT_LT(top->GetStaffEfficiency(), CPodFloat(0.8));
    boss->SetAssigner(top);
    boss->SetFinalFlag(true);
    EXPECT_LT(hq->GetStaffEfficiency(), CPodFloat(0.8));
}

TEST_F(StaffTest, UnitDelayOfACompanyHQ)
{
    ScenRealForce* hq = Top(HQType(6, 2));
    // 20 x 1.33 x clamp(0.75 x 0.75 x 0.75 x 0.9, 0.5, 4.0): 13 minutes.
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 13u);

    // One draw per delay, none without chance; full ratings keep the floor.
    ZRRandom::SetSeed(77);
    ZRRandom::Draw();
    const CPodFloat second = ZRRandom::Draw();
    ZRRandom::SetSeed(77);
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(false)), 13u);
    EXPECT_EQ(ZRRandom::Draw(), second);
    ZRRandom::SetSeed(77);
    hq->GetUnitOrdersDelay(true);
    ZRRandom::Draw();
    EXPECT_EQ(ZRRandom::Draw(), second);

    // Poor ratings lengthen the delay up to the echelon's ceiling.
    hq->GetCommander()->SetEfficiency(CPodFloat(0));
    hq->SetStaffQuality(CPodFloat(0));
    hq->SetMorale(CPodFloat(0));
    hq->SetCohesion(CPodFloat(0));
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 106u); // 20 x 1.33 x 4.0

    // No delay at all: no delay factor, off the map, a side factor of 0, or in
    // the first hour after a late arrival.
    scenario->SetDelayFactor(CPodFloat(0));
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 0u);
    scenario->SetDelayFactor(CPodFloat(2));
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 212u);
    allies->SetInitialOrdersDelayFactor(CPodFloat(0));
    allies->SetInitialOrdersDelayPeriod(ZRDuration(600));
    scenario->SetCurrentTime(ZRDateTime(1000)); // the side's factor starts at 0
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 0u);
    scenario->SetCurrentTime(ZRDateTime(2000)); // and has faded out
    hq->SetArrivalTime(ZRDateTime(1990));
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 0u);
    hq->SetArrivalTime(ZRDateTime(1940));
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 212u);
    hq->SetStatus(ScenBaseForce::kStatusReinforcement);
    EXPECT_EQ(Minutes(hq->GetUnitOrdersDelay(true)), 0u);
}

TEST_F(StaffTest, InheritedDelayComesDownFromTheTop)
{
    ScenRealForce* top = Top(HQType(3, 400));
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    onMap->SetRootForce(top);
    allies->SetOnMapForceGroup(onMap);
    ScenRealForce* company = Under(top, HQType(6, 2));
    EXPECT_EQ(Minutes(company->GetInheritedOrdersDelay(true)), 0u); // not in the player's plan
    company->SetInPlayerPlan(true);
    const uint32_t topDelay = Minutes(top->GetUnitOrdersDelay(true));
    EXPECT_EQ(topDelay, 39u); // 60 x 1.33 x 0.5
    // Three echelons below, both line or HQ: f = 0.8.
    EXPECT_EQ(Minutes(company->GetInheritedOrdersDelay(true)), 31u);
    // The delay and side factors apply again on top of the top's delay.
    scenario->SetDelayFactor(CPodFloat(2));
    EXPECT_EQ(Minutes(company->GetInheritedOrdersDelay(true)),
              uint32_t(CPodFloatToInt(CPodFloat(int(Minutes(top->GetUnitOrdersDelay(true)))) * CPodFloat(2) *
                                      CPodFloat(0.8))));
    // A support unit under a headquarters: no reduction.
    ScenRealForce* depot = Under(top, HQType(6, 2, ScenBaseForce::kCategorySupport));
    depot->SetInPlayerPlan(true);
    scenario->SetDelayFactor(CPodFloat(1));
    EXPECT_EQ(Minutes(depot->GetInheritedOrdersDelay(true)), 39u);
}

TEST_F(StaffTest, ForceDelayAddsOneLevelPerEchelonBelow)
{
    EstabForce* section = HQType(8, 1, ScenBaseForce::kCategoryLine);
    ScenRealForce* platoon = Top(HQType(7, 1, ScenBaseForce::kCategoryLine));
    ScenRealForce* a = Under(platoon, section);
    ScenRealForce* b = Under(a, section);
    platoon->GetOpPlanForceGroup()->AddChild(a)->AddChild(b);
    // The platoon's own 13 minutes and one level, the section's 20 x 1.33 x 0.5,
    // however deep the tree.
    EXPECT_EQ(Minutes(platoon->GetForceOrdersDelay(nullptr, CPodFloat(1), true)), 26u);
    // Two draws: the root's delay and the group's.
    ZRRandom::SetSeed(5);
    ZRRandom::Draw();
    ZRRandom::Draw();
    const CPodFloat third = ZRRandom::Draw();
    ZRRandom::SetSeed(5);
    platoon->GetForceOrdersDelay(nullptr, CPodFloat(1), false);
    EXPECT_EQ(ZRRandom::Draw(), third);

    // In the first hour after arriving, the levels grow with the minutes since.
    platoon->SetArrivalTime(ZRDateTime(1970)); // 30 minutes ago: recency 0.5
    EXPECT_EQ(Minutes(platoon->GetForceOrdersDelay(nullptr, CPodFloat(1), true)), 6u);
    platoon->SetArrivalTime(ZRDateTime(2000));
    EXPECT_EQ(Minutes(platoon->GetForceOrdersDelay(nullptr, CPodFloat(1), true)), 0u);
}

TEST_F(StaffTest, ForceDelayOfAGroupRootedBelowTheAsker)
{
    EstabForce* battalionType = HQType(5, 4, ScenBaseForce::kCategoryHQ, 4); // motorised
    ScenRealForce* division = Top(HQType(3, 400));
    ScenRealForce* brigade = Under(division, HQType(4, 6, ScenBaseForce::kCategoryHQ, 4));
    ScenRealForce* b1 = Under(brigade, battalionType);
    ScenRealForce* c1 = Under(b1, HQType(6, 2, ScenBaseForce::kCategoryLine, 4));
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForce(brigade);
    group->AddChild(b1)->AddChild(c1);

    const uint32_t base = Minutes(brigade->GetUnitOrdersDelay(true));
    EXPECT_EQ(base, 20u); // 40 x 0.5
    // Two levels from Brigade (4) down: 40 and 30 minutes, all motorised (factor
    // 1.0), multiplier 0.5.
    EXPECT_EQ(Minutes(division->GetForceOrdersDelay(group, CPodFloat(1), true)), base + 20u + 15u);
    // A level factor keeps at least one level: n = max(1, whole part of 2.5 x 0.3).
    EXPECT_EQ(Minutes(division->GetForceOrdersDelay(group, CPodFloat(0.3), true)), base + 20u);
    // The same group asked by the brigade starts one echelon lower.
    EXPECT_EQ(Minutes(brigade->GetForceOrdersDelay(group, CPodFloat(1), true)), base + 15u + 10u);
    // In the editor only the root's own delay counts.
    document.editor = true;
    EXPECT_EQ(Minutes(division->GetForceOrdersDelay(group, CPodFloat(1), true)), base);
}

// The load a headquarters keeps between questions must equal the load worked
// out afresh after any edit of what it reads: superiors, groups, establishments,
// status, units leaving the database and the player's orders.
TEST_F(StaffTest, KeptLoadFollowsEveryEditOfItsInputs)
{
    EstabForce* types[] = {HQType(4, 4),
                           HQType(5, 3),
                           HQType(6, 2, ScenBaseForce::kCategoryLine),
                           HQType(6, 2, ScenBaseForce::kCategorySupport),
                           HQType(7, 1, ScenBaseForce::kCategoryLine),
                           HQType(5, 4, ScenBaseForce::kCategoryLine),
                           nullptr};
    ScenRealForce* top = Top(types[0]);
    std::vector<ScenRealForce*> hqs = {top, Under(top, types[1]), Under(top, types[1])};
    std::vector<ScenRealForce*> units = hqs;
    for (int n = 0; n < 30; ++n)
        units.push_back(Under(units[size_t(n) % units.size()], types[2 + n % 4]));
    units.push_back(Top(types[2]));
    // Each headquarters starts with a few children in its group.
    for (size_t n = hqs.size(); n < units.size(); ++n)
        if (ScenForceGroup* group = hqs[n % hqs.size()]->GetOpPlanForceGroup(); !group->FindNode(units[n]))
            group->AddChild(units[n]);

    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    onMap->SetRootForce(top);
    allies->SetOnMapForceGroup(onMap);
    ScenPlayerPlan* plan = AddNew<ScenPlayerPlan>();
    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>();
    player->SetPlayerPlan(plan);
    ScenCommand* command = AddNew<ScenCommand>();
    player->SetCommand(command);
    ScenCommand::SetCommandInTree(top, command);

    auto fresh = [&](ScenRealForce* hq) {
        CPodFloat load;
        if (!hq->GetEstabForce() || !hq->IsOnMap())
            return load;
        if (ScenForceGroup* group = hq->GetOpPlanForceGroup())
            for (const ScenForceNode* child : group->GetChildren())
                if (ScenRealForce* unit = child->GetObject())
                    load += ScenBaseForce::GetStaffLoadWeight(hq, unit);
        if (hq == allies->GetOnMapRootForce())
            for (const CPodIDPtr<ScenTask>& entry : plan->GetTasks())
                if (ScenRealForce* force = entry.Get() ? entry.Get()->GetForce() : nullptr; force && force != hq)
                    load += ScenBaseForce::GetStaffLoadWeight(hq, force);
        return load;
    };

    std::mt19937 rng(20261231);
    auto pick = [&](const std::vector<ScenRealForce*>& list) { return list[rng() % list.size()]; };
    auto check = [&](int step) {
        for (ScenRealForce* asked : hqs)
            ASSERT_EQ(asked->GetStaffLoad(), fresh(asked)) << "step " << step;
    };
    for (int step = 0; step < 600; ++step) {
        ScenRealForce* unit = pick(units);
        ScenRealForce* hq = pick(hqs);
        ScenForceGroup* group = hq->GetOpPlanForceGroup();
        switch (rng() % 9) {
        case 0: // a new superior, never one below the unit
            if (ScenRealForce* superior = pick(units); superior != unit && !unit->IsAncestorOf(superior))
                superior->AddSubordinate(unit, true);
            break;
        case 1:
            if (ScenRealForce* superior = unit->GetParentForce())
                superior->RemoveSubordinate(unit);
            break;
        case 2: // into or out of a headquarters' group
            if (unit == hq)
                break;
            if (group->FindChild(unit->GetObjectID()))
                group->RemoveChild(unit);
            else if (!group->FindNode(unit))
                group->AddChild(unit);
            break;
        case 3: // headquarters keep some establishment, other units may lose theirs
            if (std::find(hqs.begin(), hqs.end(), unit) == hqs.end())
                unit->SetEstab(types[rng() % std::size(types)]);
            else
                unit->SetEstab(types[rng() % (std::size(types) - 1)]);
            break;
        case 4: // off the map for a while
            hq->SetStatus(ScenBaseForce::kStatusReinforcement);
            check(step);
            hq->SetStatus(ScenBaseForce::kStatusOnMap);
            break;
        case 5: { // a new group for the plan, with some of the old one's children
            ScenForceGroup* next = AddNew<ScenForceGroup>();
            next->SetRootForce(hq);
            for (const ScenForceNode* child : group->GetChildren())
                if (ScenRealForce* member = child->GetObject(); member && rng() % 2 && !next->FindNode(member))
                    next->AddChild(member);
            // Brought to the old group's children revision: only its identity tells them apart.
            for (size_t i = 0; next->GetChildrenRevision() < group->GetChildrenRevision(); ++i) {
                ScenRealForce* member = units[i % units.size()];
                if (member == hq)
                    continue;
                if (next->FindChild(member->GetObjectID()))
                    next->RemoveChild(member);
                else if (!next->FindNode(member))
                    next->AddChild(member);
            }
            ASSERT_NE(hq->GetOpPlan(), nullptr);
            hq->GetOpPlan()->SetForceGroup(next);
            break;
        }
        case 6: // a unit leaves the database; headquarters stay
            if (std::find(hqs.begin(), hqs.end(), unit) == hqs.end() && units.size() > 12 && rng() % 4 == 0) {
                units.erase(std::find(units.begin(), units.end(), unit));
                db.Remove(unit);
            }
            break;
        case 7: { // the player orders a unit, or an order is done
            auto& tasks = plan->GetTasks();
            if (rng() % 3 == 0 && !tasks.empty()) {
                tasks.erase(tasks.begin() + long(rng() % tasks.size()));
            } else {
                ScenTask* task = ScenTask::Create(db);
                ScenForceGroup* ordered = AddNew<ScenForceGroup>();
                ordered->SetRootForce(unit);
                task->SetForceGroup(ordered);
                tasks.push_back(CPodIDPtr<ScenTask>(task));
            }
            break;
        }
        default: // a child moves one level down, below another child
            if (group->GetChildCount() >= 2) {
                auto first = group->GetChildren().begin();
                ScenForceNode* moved = *first;
                moved->MoveTo(*std::next(first));
            }
            break;
        }
        check(step);
        if (HasFatalFailure())
            return;
    }
}

// A group's staff efficiency adds each unit's own, the walk looking up once
// which unit heads its side's units on the map: whichever of the group's
// units (or none) heads them, with another side's top headquarters, which its
// doubled staff keeps from overload, among the units on either side of it.
TEST_F(StaffTest, AGroupAddsEachUnitsOwnStaffEfficiencyWhoeverHeadsTheSide)
{
    EstabForce* company = HQType(6, 2, ScenBaseForce::kCategoryLine);
    ScenRealForce* top = Top(HQType(4, 4));
    ScenRealForce* hq = Under(top, HQType(5, 2));
    ScenRealForce* enemyTop = MakeTop(axis, HQType(4, 2));
    Ready(enemyTop);
    std::vector<ScenRealForce*> companies;
    for (int n = 0; n < 9; ++n) {
        companies.push_back(Under(hq, company));
        Assign(hq, {companies.back()});
        Assign(top, {companies.back()});
        if (n < 4)
            Assign(enemyTop, {companies.back()});
    }
    hq->SetStaffQuality(CPodFloat(0.9));
    top->SetStaffQuality(CPodFloat(0.8));
    enemyTop->SetStaffQuality(CPodFloat(0.7));
    ScenForceGroup* enemyOnMap = AddNew<ScenForceGroup>();
    enemyOnMap->SetRootForce(enemyTop);
    axis->SetOnMapForceGroup(enemyOnMap);
    ASSERT_EQ(enemyTop->GetStaffEfficiency(), CPodFloat(0.7)); // 4 x 1.5 within 3 x 2

    ScenForceGroup group;
    group.SetRootForce(top);
    group.AddChild(companies[0]);
    group.AddChild(enemyTop);
    ScenForceNode* below = group.AddChild(hq);
    for (size_t n = 1; n < companies.size(); ++n)
        below->AddChild(companies[n]);
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    allies->SetOnMapForceGroup(onMap);
    std::vector<CPodFloat> sums;
    for (ScenRealForce* head : {top, hq, companies[0], static_cast<ScenRealForce*>(nullptr)}) {
        SCOPED_TRACE(head ? head->GetObjectID() : -1);
        onMap->SetRootForce(head);
        CPodFloat expected;
        for (ScenRealForce* unit : {top, companies[0], enemyTop, hq})
            expected += unit->GetStaffEfficiency();
        for (size_t n = 1; n < companies.size(); ++n)
            expected += companies[n]->GetStaffEfficiency();
        ForceGroupValues values;
        DetermineForceGroupValues(group, values);
        EXPECT_EQ(values.staffEfficiency, expected);
        sums.push_back(expected);
    }
    // The head's doubled staff moves the sums.
    EXPECT_NE(sums[0], sums[1]);
    EXPECT_NE(sums[1], sums[3]);
}

} // namespace
