// The daily allocation of supply bases to entry points: the requirements and
// their shares, the scores of each pairing, the stock limit of the sweeps,
// the links written into the model, and the side's supply run that uses it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SupplyRunFixture.h"
#include "ai/intel/ScenBasesToSEPsAllocation.h"
#include "simulation/ScenDailySupplyPriority.h"

namespace {

using simtest::P;
using simtest::Stocks;

class BasesToEntryPoints : public simtest::SupplyRunTest {
public:
    void SetUp() override
    {
        SupplyRunTest::SetUp();
        scentest::SizeToScenarioDays(*allies);
        scenario->SetAirDay(1);
        // A restricted day: the supply factor is 1.
        allies->FindDailySupplyPriority(1)->SetRestricted(true);
        north = EntryPoint("North", P(1150, 350), 1);
        south = EntryPoint("South", P(1150, 2750), 3);
    }

    ScenSupplyEntryPoint* EntryPoint(const char* name, const P& at, int32_t priority)
    {
        ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*allies, name, at);
        point->SetDailyPriority(1, priority);
        point->GetDump() = Stocks(0, 500, 0);
        return point;
    }

    // A base whose only daily need is the basics given.
    ScenRealForce* Base(const char* name, int basics, const P& at)
    {
        EstabForce* type = MakeType(name, 5, 2, CPodFloat(30), CPodFloat(20));
        type->SetCombatClass(4);
        type->SetBasicsQuantity(CPodFloat(basics));
        type->SetUnitEquipment(lorry, 5);
        ScenRealForce* made = MakeUnder(alliedTop, type, name);
        made->SetLocation(at);
        made->AddEquipmentHolding(ScenUnitEquipment(lorry, 5));
        made->RecountHoldings();
        return made;
    }

    ScenBasesToSEPsAllocation* Allocation(const std::vector<ScenRealForce*>& forces)
    {
        auto* allocation =
            static_cast<ScenBasesToSEPsAllocation*>(ScenBasesToSEPsAllocation::StaticClass().Create());
        db.Add(allocation);
        allocation->AddForces(forces);
        allocation->SetSide(allies);
        allocation->SetDay(1);
        allocation->Setup(nullptr);
        return allocation;
    }

    static ScenSEPAllocationRequirement* RequirementFor(const ScenAllocation& allocation,
                                                        const ScenSupplyEntryPoint* point)
    {
        for (const CPtr<ScenAllocationRequirement>& q : allocation.GetRequirements()) {
            auto* sep = static_cast<ScenSEPAllocationRequirement*>(q.Get());
            if (sep->GetEntryPoint() == point)
                return sep;
        }
        return nullptr;
    }

    // A scored pairing, as the scoring would leave it.
    ScenSEPSuitability* Score(ScenAllocation& allocation, ScenRealForce* force, ScenAllocationRequirement* q,
                              double value)
    {
        CPtr<ScenSEPSuitability> s(new ScenSEPSuitability());
        db.Add(s);
        s->SetRequirement(q);
        s->SetValue(CPodFloat(value));
        allocation.FindUnassignedResource(force)->AddSuitability(s);
        return s;
    }

    static std::vector<ScenRealForce*> Assigned(const ScenAllocationRequirement& q)
    {
        std::vector<ScenRealForce*> forces;
        for (const CPtr<ScenAllocationResource>& r : q.GetAssigned())
            forces.push_back(r->GetForce());
        return forces;
    }

    ScenSupplyEntryPoint* north = nullptr;
    ScenSupplyEntryPoint* south = nullptr;
};

TEST_F(BasesToEntryPoints, TheStockLimitIsExactInIntegers)
{
    EXPECT_EQ(ScenSEPAllocationRequirement::GetStockLimit(100), 104);
    EXPECT_EQ(ScenSEPAllocationRequirement::GetStockLimit(96), 100);
    EXPECT_EQ(ScenSEPAllocationRequirement::GetStockLimit(0), 0);
    // 2e9 x 1.0499999523...: a double product would round differently here.
    EXPECT_EQ(ScenSEPAllocationRequirement::GetStockLimit(2000000000), 2099999904);
}

// An entry point under a known enemy asks for nothing and keeps its bases;
// the others share the priority summed without it.
TEST_F(BasesToEntryPoints, RequirementsShareTheOpenEntryPointsPriorities)
{
    ScenSupplyEntryPoint* held = EntryPoint("Held", P(2500, 500), 4);
    ScenSupplyEntryPoint* idle = EntryPoint("Idle", P(500, 1500), 0);
    allies->SetCellControl(2, 0, ScenSide::kKnownEnemyPresent);
    held->AddForce(base);
    north->AddForce(base);
    ScenBasesToSEPsAllocation* allocation = Allocation({base});
    ASSERT_EQ(allocation->GetRequirementCount(), 3);
    EXPECT_EQ(RequirementFor(*allocation, north)->GetRequiredAmount(), CPodFloat(0.25));
    EXPECT_EQ(RequirementFor(*allocation, south)->GetRequiredAmount(), CPodFloat(0.75));
    EXPECT_EQ(RequirementFor(*allocation, idle)->GetRequiredAmount(), CPodFloat(0));
    EXPECT_EQ(RequirementFor(*allocation, held), nullptr);
    EXPECT_EQ(north->GetForceCount(), 0);
    EXPECT_TRUE(held->HasForce(base));
    allocation->Delete();
}

// The day's supply over the summed needs, kind by kind.
TEST_F(BasesToEntryPoints, RatiosCompareTheDaysSupplyWithTheNeeds)
{
    ScenRealForce* a = Base("A", 60, P(900, 900));
    ScenRealForce* b = Base("B", 40, P(900, 1500));
    allies->GetDailySupplyDump() = Stocks(30, 75, 0);
    ScenBasesToSEPsAllocation* allocation = Allocation({a, b});
    EXPECT_EQ(allocation->GetNeeds().GetBasics(), 100);
    EXPECT_EQ(allocation->GetBasicsRatio(), CPodFloat(0.75));
    // Nothing of these is needed.
    EXPECT_EQ(allocation->GetAmmoRatio(), CPodFloat(1));
    EXPECT_EQ(allocation->GetFuelRatio(), CPodFloat(1));
    EXPECT_EQ(allocation->GetExpectedDelivery(a), 45);
    allocation->Delete();
}

// A (0.9, 60), B (0.8, 50), C (0.7, 40) against a limit of 100: B does not
// fit, C still does.
TEST_F(BasesToEntryPoints, AfterASweepOnlyWhatTheStockServesStays)
{
    ScenRealForce* a = Base("A", 60, P(900, 900));
    ScenRealForce* b = Base("B", 50, P(900, 1500));
    ScenRealForce* c = Base("C", 40, P(900, 2100));
    allies->GetDailySupplyDump() = Stocks(0, 150, 0);
    south->GetDump() = Stocks(0, 96, 0);
    ScenBasesToSEPsAllocation* allocation = Allocation({a, b, c});
    ScenSEPAllocationRequirement* q = RequirementFor(*allocation, south);
    for (auto [force, value] : {std::pair{c, 0.7}, {a, 0.9}, {b, 0.8}}) {
        Score(*allocation, force, q, value);
        allocation->Assign(allocation->FindUnassignedResource(force), q);
    }
    // 150 expected of a stock of 96, times the required 0.75.
    EXPECT_EQ(q->GetFill(), (CPodLongFloat(150) / CPodLongFloat(96)).ToPodFloat() * CPodFloat(0.75));
    q->AfterSweep();
    EXPECT_EQ(Assigned(*q), (std::vector<ScenRealForce*>{a, c}));
    ASSERT_EQ(allocation->GetUnassignedCount(), 1);
    EXPECT_EQ(allocation->GetUnassigned()[0]->GetForce(), b);
    // An entry point with nothing in stock is never filled.
    south->GetDump().Clear();
    EXPECT_EQ(q->GetFill(), CPodFloat(0));
    allocation->Delete();
}

// Air deliveries are reached with the base's own class; a sea entry point
// by road hands over to porters on foot.
TEST_F(BasesToEntryPoints, TheEntryPointsDeliveryChoosesTheMovementClass)
{
    north->SetArrivalType(ScenSupplyEntryPoint::kAirDrop);
    north->SetMoveType(ScenSupplyEntryPoint::kAir);
    south->SetMoveType(7);
    ScenBasesToSEPsAllocation* allocation = Allocation({base});
    allocation->ComputeSuitabilities();
    ScenAllocationResource* resource = allocation->FindUnassignedResource(base);
    const auto* byAir = static_cast<ScenSEPSuitability*>(resource->FindSuitability(RequirementFor(*allocation, north)));
    const auto* bySea = static_cast<ScenSEPSuitability*>(resource->FindSuitability(RequirementFor(*allocation, south)));
    ASSERT_TRUE(byAir->IsSuitable());
    ASSERT_TRUE(bySea->IsSuitable());
    EXPECT_EQ(byAir->GetRoute().GetMainMovementClass(), 5);
    EXPECT_EQ(bySea->GetRoute().GetMainMovementClass(), 1);
    EXPECT_EQ(byAir->GetDistance(), base->GetLocation().DistanceTo(north->GetLocation()));
    EXPECT_EQ(byAir->GetRoute().GetPoints().front(), north->GetLocation());
    EXPECT_EQ(byAir->GetRoute().GetPoints().back(), base->GetLocation());
    // Each of the base's routes scores against its own longest and most exposed.
    for (const auto* s : {byAir, bySea}) {
        EXPECT_GE(s->GetValue(), CPodFloat(0.02));
        EXPECT_LE(s->GetValue(), CPodFloat(1));
    }
    EXPECT_EQ(resource->GetSuitability(0)->GetValue(), std::max(byAir->GetValue(), bySea->GetValue()));
    allocation->Delete();
}

// An empty entry point, or one the base cannot reach, is no choice.
TEST_F(BasesToEntryPoints, EmptyOrUnreachableEntryPointsAreUnsuitable)
{
    north->GetDump().Clear();
    south->SetLocation(IslandPoint());
    ScenBasesToSEPsAllocation* allocation = Allocation({base});
    allocation->ComputeSuitabilities();
    ScenAllocationResource* resource = allocation->FindUnassignedResource(base);
    const auto* empty = static_cast<ScenSEPSuitability*>(resource->FindSuitability(RequirementFor(*allocation, north)));
    const auto* cut = static_cast<ScenSEPSuitability*>(resource->FindSuitability(RequirementFor(*allocation, south)));
    EXPECT_FALSE(empty->IsSuitable());
    EXPECT_TRUE(empty->IsReachable());
    EXPECT_FALSE(cut->IsSuitable());
    EXPECT_FALSE(cut->IsReachable());
    allocation->Delete();
}

// A base on its entry point routes to a neighbouring point, distance 0; on
// the island, where no neighbour can be reached, to its own point.
TEST_F(BasesToEntryPoints, ABaseOnItsEntryPointRoutesToANeighbour)
{
    base->SetLocation(south->GetLocation());
    ScenBasesToSEPsAllocation* allocation = Allocation({base});
    allocation->ComputeSuitabilities();
    const auto* s = static_cast<ScenSEPSuitability*>(
        allocation->FindUnassignedResource(base)->FindSuitability(RequirementFor(*allocation, south)));
    ASSERT_TRUE(s->IsSuitable());
    EXPECT_EQ(s->GetDistance(), 0);
    EXPECT_NE(s->GetRoute().GetPoints().back(), base->GetLocation());
    EXPECT_TRUE(s->GetRoute().GetPoints().back().IsWithin(base->GetLocation(), 150));
    allocation->Delete();

    base->SetLocation(IslandPoint());
    south->SetLocation(IslandPoint());
    allocation = Allocation({base});
    allocation->ComputeSuitabilities();
    s = static_cast<ScenSEPSuitability*>(
        allocation->FindUnassignedResource(base)->FindSuitability(RequirementFor(*allocation, south)));
    ASSERT_TRUE(s->IsSuitable());
    EXPECT_EQ(s->GetRoute().GetPoints().back(), IslandPoint());
    allocation->Delete();
}

// A base under a supplying base that is also allocated leans 0.2 towards the
// supplying base's best entry point; its order of choices stays.
TEST_F(BasesToEntryPoints, TheSuperiorsChoiceEarnsABonus)
{
    ScenRealForce* senior = Base("Senior", 80, P(1150, 650));
    ScenRealForce* junior = Base("Junior", 40, P(1150, 1750));
    const auto values = [&](bool linked, std::vector<std::string>& order) {
        junior->SetSupplyBase(linked ? senior : nullptr);
        ScenBasesToSEPsAllocation* allocation = Allocation({senior, junior});
        allocation->ComputeSuitabilities();
        std::map<std::string, int32_t> raw;
        order.clear();
        for (const CPtr<ScenSuitability>& s : allocation->FindUnassignedResource(junior)->GetSuitabilities()) {
            const std::string name = static_cast<ScenSEPAllocationRequirement*>(s->GetRequirement())
                                         ->GetEntryPoint()
                                         ->GetName();
            raw[name] = s->GetValue().GetRaw();
            order.push_back(name);
        }
        const std::string best = static_cast<ScenSEPAllocationRequirement*>(
                                     allocation->FindUnassignedResource(senior)->GetSuitability(0)->GetRequirement())
                                     ->GetEntryPoint()
                                     ->GetName();
        EXPECT_EQ(best, "North");
        allocation->Delete();
        return raw;
    };
    std::vector<std::string> plainOrder;
    std::vector<std::string> bonusOrder;
    std::map<std::string, int32_t> plain = values(false, plainOrder);
    std::map<std::string, int32_t> bonus = values(true, bonusOrder);
    EXPECT_EQ(bonus["North"], plain["North"] + CPodFloat(0.2).GetRaw());
    EXPECT_EQ(bonus["South"], plain["South"]);
    EXPECT_EQ(bonusOrder, plainOrder);
}

// The last pass: a base whose supplying base draws from the same entry point
// draws from it; otherwise it is linked to the entry point with its route and
// leaves its supplying base. Bases nobody took are detached.
TEST_F(BasesToEntryPoints, TheLinksAreWrittenIntoTheModel)
{
    ScenRealForce* senior = Base("Senior", 80, P(1150, 650));
    ScenRealForce* junior = Base("Junior", 40, P(1150, 1750));
    ScenRealForce* stray = Base("Stray", 10, P(900, 900));
    junior->SetSupplyBase(senior);
    senior->GetDepot()->AddDrawingUnit(junior);
    stray->SetSupplyBase(senior);
    senior->GetDepot()->AddDrawingUnit(stray);
    stray->SetSupplyEntryPoint(north);

    ScenBasesToSEPsAllocation* allocation = Allocation({senior, junior, stray});
    ScenSEPAllocationRequirement* q = RequirementFor(*allocation, north);
    FPRouteOutput route;
    route.GetPoints().push_back(north->GetLocation());
    route.GetPoints().push_back(junior->GetLocation());
    for (ScenRealForce* force : {senior, junior})
        Score(*allocation, force, q, 0.5)->SetRoute(route);
    allocation->Assign(allocation->FindUnassignedResource(junior), q);
    allocation->Assign(allocation->FindUnassignedResource(senior), q);
    allocation->Finish();
    q->Apply();
    EXPECT_EQ(junior->GetSupplyBase(), senior);
    EXPECT_EQ(junior->GetSupplyEntryPoint(), nullptr);
    EXPECT_TRUE(senior->GetDepot()->HasDrawingUnit(junior));
    EXPECT_EQ(senior->GetSupplyEntryPoint(), north);
    EXPECT_TRUE(north->HasForce(senior));
    EXPECT_FALSE(north->HasForce(junior));
    EXPECT_EQ(stray->GetSupplyBase(), nullptr);
    EXPECT_EQ(stray->GetSupplyEntryPoint(), nullptr);
    EXPECT_FALSE(senior->GetDepot()->HasDrawingUnit(stray));
    allocation->Delete();

    // The senior base goes to the other entry point: the junior is linked
    // to its own, with its route, and leaves the senior's depot.
    allocation = Allocation({senior, junior});
    q = RequirementFor(*allocation, north);
    ScenSEPAllocationRequirement* other = RequirementFor(*allocation, south);
    Score(*allocation, junior, q, 0.5)->SetRoute(route);
    Score(*allocation, senior, other, 0.5);
    allocation->Assign(allocation->FindUnassignedResource(junior), q);
    allocation->Assign(allocation->FindUnassignedResource(senior), other);
    q->Apply();
    EXPECT_EQ(junior->GetSupplyBase(), nullptr);
    EXPECT_EQ(junior->GetSupplyEntryPoint(), north);
    EXPECT_EQ(junior->GetRoute()->GetPoints().size(), 2u);
    EXPECT_FALSE(senior->GetDepot()->HasDrawingUnit(junior));
    allocation->Delete();
}

// The side's supply run links every base that can reach an entry point.
TEST_F(BasesToEntryPoints, TheSidesSupplyRunLinksItsBases)
{
    ScenRealForce* other = Base("Other", 40, P(1150, 2450));
    allies->GetDailySupplyDump() = Stocks(100, 400, 100);
    north->GetDump().Clear();
    south->GetDump().Clear();
    scenario->SetCurrentTime(start + ZRDuration(11 * 60 + 20));
    std::vector<CPodPtr<ScenRealForce>> bases{CPodPtr<ScenRealForce>(base), CPodPtr<ScenRealForce>(other)};
    allies->DistributeSupplyArrivals(bases);
    for (ScenRealForce* linked : {base, other}) {
        ScenSupplyEntryPoint* point = linked->GetSupplyEntryPoint();
        ASSERT_NE(point, nullptr) << linked->GetName();
        EXPECT_TRUE(linked->GetRoute()->HasPoints()) << linked->GetName();
        EXPECT_EQ(linked->GetRoute()->GetPoints().front(), point->GetLocation());
    }
    EXPECT_EQ(db.Count(PodClassNo::ScenBasesToSEPsAllocation), 0);
    EXPECT_EQ(db.Count(PodClassNo::ScenSEPSuitability), 0);
}

} // namespace
