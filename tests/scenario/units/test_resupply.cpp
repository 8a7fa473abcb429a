/*
 * Checks how a unit works out the supplies it lacks, decides whether to ask for them, files the
 * request and takes delivery. Most tests build a unit with a known shortfall and compare the
 * resulting ammunition list, dump, event or request with figures worked out by hand; one compares
 * random holdings with a plain recount. The request tests follow a call from the unit, through a
 * delayed event on the unit, to an entry in its base's depot. They depend on the scenario clock,
 * which each sets before the call under test, and the batch test depends on the shared state of
 * the random generator.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LossesFixture.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"

namespace {

using unitstest::LossesTest;

// The tests share one ammunition kind with round figures: a batch is 100 rounds and weighs 20, so
// a full load of 1000 rounds weighs 200. GoogleTest builds a fresh fixture for each test, so a
// test may change the batch size without disturbing the next.
class ResupplyTest : public LossesTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below already use the scenario.
        LossesTest::SetUp();
        scenario->SetStartTime(ZRDateTime(0));
        scenario->SetCurrentTime(ZRDateTime(0));
        shells = AddNew<EstabAmmo>();
        shells->SetMinOrderQty(100);
        shells->SetMinOrderWeight(CPodFloat(20.0));
    }

    // A unit of a type that carries 1000 of the shells and holds `held` of them,
    // every level at 1.0.
    ScenRealForce* WithShells(int held, int personnel = 100)
    {
        // The type has no equipment, so ammunition expectations come from the shells and the
        // levels alone.
        EstabForce* type = MakeType(100, {});
        type->SetUnitAmmo(shells, 1000);
        ScenRealForce* unit = MakeHolding(type, personnel, {});
        unit->AddAmmoHolding(ScenUnitAmmo(shells, held));
        // The levels scale the ammunition need. At 1.0 they leave it whole, so a test that lowers
        // one sees the effect of that level only.
        for (auto set : {&ScenBaseForce::SetSmallArmLevel, &ScenBaseForce::SetGunLevel, &ScenBaseForce::SetAFVLevel,
                         &ScenBaseForce::SetNonAFVLevel, &ScenBaseForce::SetEquipmentLevel, &ScenBaseForce::SetAmmoLevel})
            (unit->*set)(CPodFloat(1));
        return unit;
    }

    // Picks the resupply requests out of the unit's events. A null entry fails the cast just as
    // another kind of event does, so both are skipped. The pointers are only borrowed, and callers
    // fetch the list again after each request.
    std::vector<ScenResupplyRequestEvent*> RequestEvents(ScenRealForce* unit)
    {
        std::vector<ScenResupplyRequestEvent*> events;
        for (const CPodIDPtr<ScenEvent>& entry : unit->GetEvents())
            if (auto* event = dynamic_cast<ScenResupplyRequestEvent*>(entry.Get()))
                events.push_back(event);
        return events;
    }

    EstabAmmo* shells = nullptr;
};

// The rounding decides the weight and whether there is an entry, but not the quantity listed. With
// 149 rounds short, the weight is one batch, 20, while the entry still says 149; with 49 short
// there are no batches and no entry.
TEST_F(ResupplyTest, NeedsRoundToWholeBatchesHalvesUp)
{
    struct Case {
        int short_;
        int32_t weight;
        size_t entries;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{49, 0, 0}, Case{50, 20, 1}, Case{149, 20, 1}, Case{150, 40, 1}}) {
        ScenRealForce* unit = WithShells(1000 - c.short_);
        std::vector<AmmoCount> list;
        EXPECT_EQ(unit->ListAmmoNeeds(list, CPodFloat(1)), c.weight) << c.short_;
        ASSERT_EQ(list.size(), c.entries) << c.short_;
        // The first case and the 49-round case leave the list empty, so there is no element to
        // read.
        if (c.entries) {
            EXPECT_EQ(list[0].quantity, c.short_);
        }
    }
    // A batch of no rounds is one round a batch.
    shells->SetMinOrderQty(0);
    // Holding 993 leaves 7 rounds short. At one round a batch that is 7 batches of 20, or 140.
    ScenRealForce* unit = WithShells(993);
    std::vector<AmmoCount> list;
    EXPECT_EQ(unit->ListAmmoNeeds(list, CPodFloat(1)), 7 * 20);
}

// Each lacking entry's shortfall is the establishment's quantity less what
// GetAmmoQuantity answers (the first holding of it), whatever the holdings'
// order, repeats, strangers and count, past the holdings a walk keeps resolved.
TEST_F(ResupplyTest, NeedsReadEachEntrysFirstHolding)
{
    // The fixed seed makes a failing round repeatable; the round number printed on failure tells
    // which one it was.
    std::mt19937 random(20270101);
    std::vector<EstabAmmo*> kinds;
    for (int i = 0; i < 24; ++i) {
        EstabAmmo* ammo = AddNew<EstabAmmo>();
        // One round a batch at weight 1 takes rounding out of the picture, so the total weight
        // equals the number of rounds lacking.
        ammo->SetMinOrderQty(1);
        ammo->SetMinOrderWeight(CPodFloat(1));
        kinds.push_back(ammo);
    }
    for (int round = 0; round < 60; ++round) {
        EstabForce* type = MakeType(100, {});
        std::vector<EstabAmmo*> carried;
        for (EstabAmmo* ammo : kinds)
            if (random() % 2 != 0) {
                type->SetUnitAmmo(ammo, 1000);
                // Keeps the order in which the type was given its entries, because the list is
                // expected to follow that order.
                carried.push_back(ammo);
            }
        ScenRealForce* unit = MakeHolding(type, 100, {});
        for (auto set : {&ScenBaseForce::SetSmallArmLevel, &ScenBaseForce::SetGunLevel, &ScenBaseForce::SetAFVLevel})
            (unit->*set)(CPodFloat(1));
        // From 0 to 39 holdings drawn from 24 kinds, with up to 1199 rounds each. This yields
        // units without holdings, repeated kinds, kinds the type does not carry and amounts above
        // the 1000 wanted.
        const int holdings = int(random() % 40);
        for (int i = 0; i < holdings; ++i)
            unit->AddAmmoHolding(ScenUnitAmmo(kinds[random() % kinds.size()], int(random() % 1200)));
        std::vector<AmmoCount> list;
        const int32_t weight = unit->ListAmmoNeeds(list, CPodFloat(1));
        int32_t expectedWeight = 0;
        size_t at = 0;
        for (EstabAmmo* ammo : carried) {
            // A surplus counts as no need: 1150 held gives 0, not -150, and must not offset what
            // another kind lacks.
            const int32_t need = std::max(0, 1000 - unit->GetAmmoQuantity(ammo));
            if (need == 0)
                continue;
            expectedWeight += need;
            // Stops the test before the lines below index past the end of a list that is too
            // short.
            ASSERT_LT(at, list.size()) << round;
            EXPECT_EQ(list[at].ammo.Get(), ammo) << round;
            EXPECT_EQ(list[at].quantity, need) << round;
            ++at;
        }
        // Catches surplus entries at the end of the list, which the loop above would not notice.
        EXPECT_EQ(at, list.size()) << round;
        EXPECT_EQ(weight, expectedWeight) << round;
        ScenDump dump;
        unit->ComputeResupplyNeed(dump, CPodFloat(1), CPodFloat(1), CPodFloat(1));
        EXPECT_EQ(dump.GetAmmo(), expectedWeight) << round;
    }
}

// With the AFV level at 1 the whole 1000 rounds are wanted, although the small arm level is only
// 0.5. Once the AFV level is zero, the small arm level takes over and halves the need to 500.
TEST_F(ResupplyTest, ArmourWithoutTanksScalesByItsOtherArms)
{
    ScenRealForce* unit = WithShells(0);
    unit->GetEstabForce()->SetType(1);
    unit->SetSmallArmLevel(CPodFloat(0.5));
    std::vector<AmmoCount> list;
    unit->SetAFVLevel(CPodFloat(1));
    unit->ListAmmoNeeds(list, CPodFloat(1));
    unit->SetAFVLevel(CPodFloat());
    unit->ListAmmoNeeds(list, CPodFloat(1));
    // ListAmmoNeeds appends and does not clear, so the second call's entry stands behind the first
    // one's.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].quantity, 1000);
    EXPECT_EQ(list[1].quantity, 500);
}

TEST_F(ResupplyTest, AFullUnitNeedsNothingAndAllowancesIgnoreHoldings)
{
    EstabForce* type = MakeType(100, {{estab.truck, 4}});
    type->SetUnitAmmo(shells, 1000);
    // Without a fuel allowance the empty dump expected below would say nothing about fuel.
    ASSERT_GT(type->GetFuelQuantity(), CPodFloat());
    ScenRealForce* full = MakeHolding(type, 100, {{estab.truck, 4}});
    full->AddAmmoHolding(ScenUnitAmmo(shells, 1000));
    full->SetBasicsQuantity(type->GetBasicsQuantity());
    full->SetFuelQuantity(type->GetFuelQuantity());
    full->SetSmallArmLevel(CPodFloat(1));
    full->SetNonAFVLevel(CPodFloat(1));
    ScenDump dump;
    // A leftover value, to show that the computation replaces the dump's old contents and does not
    // add to them.
    dump.SetBasics(9);
    full->ComputeResupplyNeed(dump, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_TRUE(dump.IsEmpty());

    ScenRealForce* empty = MakeHolding(type, 100, {{estab.truck, 4}});
    empty->AddAmmoHolding(ScenUnitAmmo(shells, 0));
    empty->SetSmallArmLevel(CPodFloat(1));
    empty->SetNonAFVLevel(CPodFloat(1));
    ScenDump need;
    empty->ComputeResupplyNeed(need, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    // 1000 rounds lacking are 10 batches of 20.
    EXPECT_EQ(need.GetAmmo(), 200);
    EXPECT_EQ(need.GetBasics(), CPodFloatToInt(type->GetBasicsQuantity()));

    // The allowance is worked out from the type, so the full and the empty unit must get the same.
    // Half of 1000 rounds is 5 batches, weight 100; the whole is 200, even for the unit that lacks
    // nothing.
    ScenDump a;
    ScenDump b;
    EXPECT_EQ(full->AddSupplyAllowance(a, CPodFloat(0.5), CPodFloat(0.5), CPodFloat(0.5)),
              empty->AddSupplyAllowance(b, CPodFloat(0.5), CPodFloat(0.5), CPodFloat(0.5)));
    EXPECT_EQ(a.GetBasics(), b.GetBasics());
    EXPECT_EQ(a.GetFuel(), b.GetFuel());
    EXPECT_EQ(a.GetAmmo(), 100);
    EXPECT_EQ(full->GetAmmoAllowanceWeight(CPodFloat(1)), 200);
}

// Both vehicle levels are zero here. Scaling by them would wipe out the need, so the type's 40
// must be asked for in full.
TEST_F(ResupplyTest, FuelScaleIsOneWithoutVehicles)
{
    EstabForce* type = MakeType(100, {});
    type->SetFuelQuantity(CPodFloat(40));
    ScenRealForce* unit = MakeHolding(type, 100, {});
    unit->SetAFVLevel(CPodFloat());
    unit->SetNonAFVLevel(CPodFloat());
    ScenDump dump;
    unit->ComputeResupplyNeed(dump, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_EQ(dump.GetFuel(), 40);
}

TEST_F(ResupplyTest, MissionLevelsBecomeAllowancesLessWhatIsPending)
{
    struct Case {
        double setting;
        double allowance;
    };
    // The allowance is not proportional to the setting: 3.0 is cut to 2.0, while 0.2 is raised to
    // 0.25.
    for (const Case& c : {Case{3.0, 2.0}, Case{1.5, 0.75}, Case{0.7, 0.5}, Case{0.2, 0.25}})
        EXPECT_EQ(SupplyLevelToAllowance(CPodFloat(c.setting)), CPodFloat(c.allowance)) << c.setting;

    ScenRealForce* unit = WithShells(0);
    ScenDump dump;
    unit->ComputeRoutineResupply(dump);
    EXPECT_EQ(dump.GetAmmo(), 160); // 0.75 of 1000 rounds: 750 rounds, 8 batches
    // Far more is on its way than the unit needs. The remainder must stop at zero and not turn
    // negative.
    unit->SetPendingSupplies(1000000, 1000000, 1000000);
    ScenDump pending;
    unit->ComputeRoutineResupply(pending);
    EXPECT_TRUE(pending.IsEmpty());
}

TEST_F(ResupplyTest, AskingForResupply)
{
    // Zero thresholds leave only the fuel test.
    ScenRealForce* unit = WithShells(0);
    unit->SetAmmoLevel(CPodFloat());
    EXPECT_FALSE(unit->NeedsResupply(CPodFloat(), CPodFloat(), CPodFloat()));
    EstabForce* motorised = MakeType(100, {{estab.truck, 4}});
    // The unit has trucks but was given no fuel, which is enough to ask even when the three
    // thresholds are zero.
    ScenRealForce* dry = MakeHolding(motorised, 100, {{estab.truck, 4}});
    EXPECT_TRUE(dry->NeedsResupply(CPodFloat(), CPodFloat(), CPodFloat()));

    // No strength: the basics count as needed.
    ScenRealForce* gone = WithShells(1000, 0);
    // A unit without men asks once the basics threshold is above zero; at a threshold of zero the
    // basics are not considered.
    EXPECT_TRUE(gone->NeedsResupply(CPodFloat(), CPodFloat(0.5), CPodFloat()));
    EXPECT_FALSE(gone->NeedsResupply(CPodFloat(), CPodFloat(), CPodFloat()));
}

// A shortfall smaller than a batch is settled by chance, in proportion to the batch: 30 of 100
// rounds asks when the draw is at most 0.3. The 0.8 threshold lies above the 70 of 100 rounds
// held, so the ammunition question does come up.
TEST_F(ResupplyTest, ThirtyRoundsShortOfABatchAsksThreeTimesInTen)
{
    ScenRealForce* unit = WithShells(970);
    // Lowers the establishment from 1000 to 100 rounds, so that holding 70 is 30 short.
    unit->GetEstabForce()->SetUnitAmmo(shells, 100);
    unit->SetAmmoQuantity(shells, 70);
    int asked = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        // Takes the draw in advance and notes the generator's state after it, then seeds again so
        // that NeedsResupply meets the same number. Ending in the same state shows that it used
        // one draw; an extra one would shift the numbers for later users of the generator.
        ZRRandom::SetSeed(seed * 7919);
        const CPodFloat draw = ZRRandom::Draw();
        const int after = ZRRandom::GetSeed();
        ZRRandom::SetSeed(seed * 7919);
        const bool needs = unit->NeedsResupply(CPodFloat(0.8), CPodFloat(), CPodFloat());
        EXPECT_EQ(needs, draw <= CPodFloat::Ratio(30, 100)) << seed;
        EXPECT_EQ(ZRRandom::GetSeed(), after) << seed;
        asked += needs ? 1 : 0;
    }
    // Both answers have to occur among the seeds, or the comparison in the loop would have tested
    // one outcome only.
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 40);
    // A full batch short decides without a draw.
    unit->SetAmmoQuantity(shells, 0);
    const int seed = ZRRandom::GetSeed();
    EXPECT_TRUE(unit->NeedsResupply(CPodFloat(0.8), CPodFloat(), CPodFloat()));
    EXPECT_EQ(ZRRandom::GetSeed(), seed);
}

TEST_F(ResupplyTest, EmergencyRequestsWaitForTheirIntervalAndComeWithStaffDelay)
{
    ScenRealForce* base = MakeHolding(MakeType(100, {}, 5, ScenBaseForce::kCategoryBase), 100, {});
    ScenRealForce* unit = WithShells(0);
    // Without a supply base there is nobody to ask, so the call leaves no event.
    unit->RequestEmergencyResupply();
    EXPECT_TRUE(RequestEvents(unit).empty());

    unit->SetSupplyBase(base);
    unit->SetLastResupplyTime(ZRDateTime(1000));
    // The wait must be exceeded, not just reached: 240 minutes after the last resupply is too
    // early, 241 is enough.
    scenario->SetCurrentTime(ZRDateTime(1240));
    unit->RequestEmergencyResupply();
    EXPECT_TRUE(RequestEvents(unit).empty());
    scenario->SetCurrentTime(ZRDateTime(1241));
    unit->SetStaffQuality(CPodFloat(1));
    unit->RequestEmergencyResupply();
    std::vector<ScenResupplyRequestEvent*> events = RequestEvents(unit);
    ASSERT_EQ(events.size(), 1u);
    // The best staff takes 10 minutes, so a call at 1241 is due at 1251.
    EXPECT_EQ(events[0]->GetTime(), ZRDateTime(1251));
    EXPECT_EQ(events[0]->GetSupplier(), base);
    EXPECT_EQ(unit->GetActionHistory()->GetEntry(0).GetActionCode(), 21);
    // The pending event stops a second one.
    unit->RequestEmergencyResupply();
    EXPECT_EQ(RequestEvents(unit).size(), 1u);

    // Mission settings 3.0, 1.0 and 0.2: again after 120 minutes; the worst staff
    // takes 30 minutes.
    ScenRealForce* tasked = WithShells(0);
    tasked->SetSupplyBase(base);
    tasked->SetStaffQuality(CPodFloat());
    ScenTask* task = AddNew<ScenTask>();
    task->SetAmmoLevel(CPodFloat(3));
    task->SetBasicsLevel(CPodFloat(1));
    task->SetFuelLevel(CPodFloat(0.2));
    tasked->SetCurrentTaskRef(task);
    // The clock still stands at 1241, so this is exactly 120 minutes ago and too early. A last
    // resupply at 1120 makes it 121, and the staff's 30 minutes put the event at 1271.
    tasked->SetLastResupplyTime(ZRDateTime(1121));
    tasked->RequestEmergencyResupply();
    EXPECT_TRUE(RequestEvents(tasked).empty());
    tasked->SetLastResupplyTime(ZRDateTime(1120));
    tasked->RequestEmergencyResupply();
    events = RequestEvents(tasked);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetTime(), ZRDateTime(1271));
}

// When the base already holds an open request from the unit, the call changes that request at
// once: routine becomes emergency, and a suspended one goes back to unprocessed. It adds neither
// an event nor a history entry, so one need is not filed twice.
TEST_F(ResupplyTest, ASecondCallUpgradesAndRevivesThePendingRequest)
{
    ScenRealForce* base = MakeHolding(MakeType(100, {}, 5, ScenBaseForce::kCategoryBase), 100, {});
    ScenRealForce* unit = WithShells(0);
    unit->SetSupplyBase(base);
    ScenResupplyRequest* request = AddNew<ScenResupplyRequest>();
    request->SetRequestingUnit(unit);
    request->SetKind(ScenResupplyRequest::kRoutine);
    request->SetStatus(ScenResupplyRequest::kSuspendedNoRoute);
    base->GetDepot()->AddRequest(request);
    scenario->SetCurrentTime(ZRDateTime(5000));
    unit->RequestEmergencyResupply();
    EXPECT_EQ(request->GetKind(), ScenResupplyRequest::kEmergency);
    EXPECT_EQ(request->GetStatus(), ScenResupplyRequest::kUnprocessed);
    EXPECT_TRUE(RequestEvents(unit).empty());
    EXPECT_TRUE(unit->GetActionHistory()->IsEmpty());
}

// A unit holds one request at its base: the event that files it takes up the
// unit's request still open there, even one judged not required, and only a
// unit without one gets a new request.
TEST_F(ResupplyTest, AFiledRequestTakesUpTheOneStillOpenAtTheBase)
{
    // One base serves the cases in turn, so its depot gathers requests from several units. The
    // count below must therefore look at the requesting unit.
    ScenRealForce* base = MakeHolding(MakeType(100, {}, 5, ScenBaseForce::kCategoryBase), 100, {});
    struct Case {
        int32_t held; // the status of the request the unit holds, or kNoRequest
        int32_t after;
    };
    // A despatched request keeps its status, since its supplies are already under way. A returned
    // one is closed, so the unit gets a new request, just as if it had held none.
    for (const Case& c : {Case{ScenResupplyRequest::kSuspendedNotRequired, ScenResupplyRequest::kUnprocessed},
                          Case{ScenResupplyRequest::kSuspendedHostileRoute, ScenResupplyRequest::kUnprocessed},
                          Case{ScenResupplyRequest::kDespatched, ScenResupplyRequest::kDespatched},
                          Case{ScenResupplyRequest::kReturned, ScenResupplyRequest::kUnprocessed},
                          Case{ScenResupplyRequest::kNoRequest, ScenResupplyRequest::kUnprocessed}}) {
        SCOPED_TRACE(c.held);
        ScenRealForce* unit = WithShells(0);
        unit->SetSupplyBase(base);
        unit->SetLocation(ZRPoint<int32_t>(3000, 4000));
        ScenResupplyRequest* held = nullptr;
        if (c.held != ScenResupplyRequest::kNoRequest) {
            held = AddNew<ScenResupplyRequest>();
            held->SetRequestingUnit(unit);
            held->SetStatus(c.held);
            base->GetDepot()->AddRequest(held);
        }
        scenario->SetCurrentTime(ZRDateTime(6000));
        CPtr<ScenResupplyRequestEvent> event(AddNew<ScenResupplyRequestEvent>());
        event->SetUnit(unit);
        event->SetSupplier(base);
        event->Process();
        event->Cancel();
        ScenDepot* depot = base->GetDepot();
        ScenResupplyRequest* open = depot->FindOpenRequestFrom(unit);
        ASSERT_NE(open, nullptr);
        int fromUnit = 0;
        // Returned requests are left out: in that case the old one may still lie in the depot
        // beside the new one.
        for (const CPodIDPtr<ScenResupplyRequest>& entry : depot->GetRequests())
            fromUnit += entry.Get() && entry.Get()->GetRequestingUnit() == unit &&
                        entry.Get()->GetStatus() != ScenResupplyRequest::kReturned;
        EXPECT_EQ(fromUnit, 1);
        const bool kept = held && c.held != ScenResupplyRequest::kReturned;
        // Also covers the unit that held nothing: the open request is not null, so it differs from
        // the null pointer, as expected.
        EXPECT_EQ(open == held, kept);
        EXPECT_EQ(open->GetStatus(), c.after);
        EXPECT_EQ(open->GetKind(), ScenResupplyRequest::kEmergency);
        // Only a request put back to unprocessed takes the unit's present place and time. The
        // despatched one is not checked for them.
        if (c.after == ScenResupplyRequest::kUnprocessed) {
            EXPECT_EQ(open->GetLocation(), unit->GetLocation());
            EXPECT_EQ(open->GetTimeRequested(), ZRDateTime(6000));
        }
    }
}

// A delivery is a weight, not a number of rounds. It is first shared out over what is lacking in
// proportion to the need, and what remains is spread in proportion to the full allowance, even
// beyond the establishment.
TEST_F(ResupplyTest, DeliveriesFillShortAmmunitionAndSpreadTheRest)
{
    EstabAmmo* bullets = AddNew<EstabAmmo>();
    bullets->SetMinOrderQty(10);
    bullets->SetMinOrderWeight(CPodFloat(1.0));
    ScenRealForce* unit = WithShells(900);
    unit->GetEstabForce()->SetUnitAmmo(bullets, 100);
    unit->AddAmmoHolding(ScenUnitAmmo(bullets, 95));
    // Needs: 100 shells (one batch, weight 20) and 5 bullets (one batch, weight 1).
    std::vector<AmmoCount> needs;
    ASSERT_EQ(unit->ListAmmoNeeds(needs, CPodFloat(1)), 21);
    // Weight 1 against a need of 21 gives 100 / 21, whole part 4, for the shells. For the bullets
    // 5 / 21 is below one, yet one round is handed out.
    unit->DistributeAmmunition(1);
    // 1/21 of the need: 4 shells, and a share of a bullet that still gives one.
    EXPECT_EQ(unit->GetAmmoQuantity(shells), 904);
    EXPECT_EQ(unit->GetAmmoQuantity(bullets), 96);

    unit->SetAmmoQuantity(shells, 900);
    unit->SetAmmoQuantity(bullets, 100);
    // 20 fills the need; the other 210 is one full allowance (200 + 10) again.
    unit->DistributeAmmunition(230);
    EXPECT_EQ(unit->GetAmmoQuantity(shells), 2000);
    EXPECT_EQ(unit->GetAmmoQuantity(bullets), 200);
}

// A unit whose type has no fuel allowance takes no fuel, yet the dump is emptied all the same, so
// the 50 are gone. A base instead puts what it receives into its depot, fuel included.
TEST_F(ResupplyTest, ReceivingSupplies)
{
    EstabForce* footType = MakeType(100, {{estab.rifle, 100}});
    ASSERT_EQ(footType->GetFuelQuantity(), CPodFloat());
    // Makes sure that the 3 delivered below stay under the type's full quantity.
    ASSERT_GT(footType->GetBasicsQuantity(), CPodFloat(3));
    ScenRealForce* unit = MakeHolding(footType, 100, {{estab.rifle, 100}});
    scenario->SetCurrentTime(ZRDateTime(777));
    ScenDump dump;
    dump.SetFuel(50);
    dump.SetBasics(3);
    unit->ReceiveSupplies(dump, 0, 4);
    EXPECT_EQ(unit->GetFuelQuantity(), CPodFloat());
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(3));
    EXPECT_TRUE(dump.IsEmpty());
    EXPECT_EQ(unit->GetLastResupplyTime(), ZRDateTime(777));
    EXPECT_EQ(unit->GetSupplyState(), 4);

    ScenRealForce* base = MakeHolding(MakeType(100, {}, 5, ScenBaseForce::kCategoryBase), 100, {});
    // The first delivery emptied this dump, so the base receives just these two amounts.
    dump.SetAmmo(30);
    dump.SetFuel(20);
    base->ReceiveSupplies(dump, 1, 0);
    EXPECT_EQ(base->GetDepot()->GetDump().GetAmmo(), 30);
    EXPECT_EQ(base->GetDepot()->GetDump().GetFuel(), 20);
}

// A line unit has one load for ten men, and five men still make one. A base moves about twice as
// much, but one of nine men moves none, so a caller has to allow for zero loads.
TEST_F(ResupplyTest, TransportLoadsAndHandlingTimes)
{
    EstabForce* line = MakeType(1000, {});
    EstabForce* baseType = MakeType(1000, {}, 5, ScenBaseForce::kCategoryBase);
    struct Case {
        EstabForce* type;
        int men;
        int32_t loads;
    };
    // 0.2 as a CPodFloat is just under a fifth: a base of 1000 moves 199 loads.
    for (const Case& c : {Case{line, 5, 1}, Case{line, 1000, 100}, Case{baseType, 1000, 199}, Case{baseType, 9, 0},
                          Case{line, 150, 15}}) {
        ScenRealForce* unit = MakeHolding(c.type, c.men, {});
        EXPECT_EQ(unit->GetTransportLoads(), c.loads) << c.men;
    }
    ScenRealForce* unit = MakeHolding(line, 150, {});
    ScenDump dump;
    // 150 men make 15 loads, which carry 300 at an argument of 0, or 20 a load. 4500 is therefore
    // fifteen times that capacity.
    dump.SetAmmo(4500);
    ZRDuration loading;
    ZRDuration unloading;
    unit->GetLoadingTime(loading, dump, 0);
    unit->GetUnloadingTime(unloading, dump, 0);
    EXPECT_EQ(loading, ZRDuration(14));
    EXPECT_EQ(unloading, ZRDuration(10));
    EXPECT_EQ(unit->GetTransportCapacity(16), 320);
    EXPECT_EQ(unit->GetTransportCapacity(0), 300);
    ScenDump none;
    // Reuses the variable that still holds 14 minutes: an empty dump must set it to zero, not
    // leave it as it was.
    unit->GetLoadingTime(loading, none, 0);
    EXPECT_EQ(loading, ZRDuration(0));
}

} // namespace
