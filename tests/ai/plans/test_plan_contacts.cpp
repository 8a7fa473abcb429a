// Sums over enemy contacts and over a group's units, and the fuel a set of
// vehicles burns, as the planner asks for them.
#include <gtest/gtest.h>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/PlanContactFunctions.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "estab/EstabVehicle.h"
#include "map/MapTerrainTable.h"
#include "PlanUtilityWorld.h"

using namespace plantest;

namespace {

// Each test builds a few contacts or units in the world it inherits, passes them to a planner
// function and compares the result with a figure worked out by hand. Contact fills in what those
// functions read, namely place, men, current speed and, where given, the type. The averages share
// one pattern: an empty list has a fixed answer, so nothing is divided by a count of zero. The
// lake test also changes the ground, because there the answer depends on terrain as well as on the
// contacts.
class PlanContactsTest : public PlanUtilityWorld {
protected:
    ScenIntelEnemyForce* Contact(const P& at, int32_t men, CPodFloat speed = CPodFloat(),
                                 EstabForce* type = nullptr)
    {
        auto* contact = s.w.Add(new ScenIntelEnemyForce());
        contact->SetKnownLocation(at);
        contact->SetPersonnel(men);
        contact->SetSpeed(speed);
        if (type)
            contact->SetEstab(type);
        return contact;
    }
};

} // namespace

TEST_F(PlanContactsTest, MeanSpeedOfContacts)
{
    EXPECT_EQ(GetContactsMeanSpeed({}), CPodFloat(1));
    EstabForce* slow = s.estab.alliedSection;
    EstabForce* fast = s.estab.alliedArmour;
    ScenIntelEnemyForce* a = Contact(P(100, 100), 10, CPodFloat(3), fast);
    ScenIntelEnemyForce* b = Contact(P(100, 100), 10, CPodFloat(40), slow);
    // A contact counts with the greater of its current speed and its type's stored speed. The mean
    // of those is then raised to at least 1.
    const CPodFloat expected =
        (Max(CPodFloat(3), fast->GetStoredSpeed(1)) + Max(CPodFloat(40), slow->GetStoredSpeed(1))) / 2;
    EXPECT_EQ(GetContactsMeanSpeed({a, b}), Max(CPodFloat(1), expected));

    // Every speed, current and stored, below 1.0: exactly 1.0.
    slow->SetSpeed(1, CPodFloat(0.5));
    fast->SetSpeed(1, CPodFloat(0.25));
    // Both sources have to be low, since the greater one counts: a gives 0.25, b gives 0.75, and
    // their mean of 0.5 is raised to 1.
    a->SetSpeed(CPodFloat(0.2));
    b->SetSpeed(CPodFloat(0.75));
    EXPECT_EQ(GetContactsMeanSpeed({a, b}), CPodFloat(1));
}

TEST_F(PlanContactsTest, TheSlowestContactFirstOfEquals)
{
    EXPECT_EQ(FindSlowestContact({}, 0), nullptr);
    EstabForce* type = s.estab.alliedInfantry;
    ScenIntelEnemyForce* first = Contact(P(100, 100), 10, CPodFloat(), type);
    ScenIntelEnemyForce* second = Contact(P(200, 100), 10, CPodFloat(), type);
    ScenIntelEnemyForce* armour = Contact(P(300, 100), 10, CPodFloat(), s.estab.alliedArmour);
    // The test rests on infantry being slower than armour. The armour is listed first below, so a
    // function that just took the first entry would fail.
    ASSERT_LT(type->GetSpeed(0), s.estab.alliedArmour->GetSpeed(0));
    EXPECT_EQ(FindSlowestContact({armour, first, second}, 0), first);
    EXPECT_EQ(FindSlowestContact({armour}, 0), armour);
}

// For men of 100 and 300, x is (100 * 1000 + 300 * 2000) / 400 = 1750 and y is (100 * 1000 + 300 *
// 3000) / 400 = 2500. In the last case a single product, 5000 * 500000, is already 2,500,000,000.
TEST_F(PlanContactsTest, TheCentreOfContacts)
{
    const P from(500, 500);
    EXPECT_EQ(GetContactsCentroid({}, from), from);
    // Weighted by men: 1 to 3.
    EXPECT_EQ(GetContactsCentroid({Contact(P(1000, 1000), 100), Contact(P(2000, 3000), 300)}, from),
              P(1750, 2500));
    // No men: the plain mean.
    EXPECT_EQ(GetContactsCentroid({Contact(P(1000, 1000), 0), Contact(P(2000, 3000), 0)}, from), P(1500, 2000));
    // A corps' worth of men at 5 km: the sums pass 32 bits.
    EXPECT_EQ(GetContactsCentroid({Contact(P(5000, 1000), 500000), Contact(P(5000, 3000), 500000)}, from),
              P(5000, 2000));
}

TEST_F(PlanContactsTest, ACentreInALakeMovesBackTowardsTheFromPoint)
{
    for (int c = 20; c <= 40; ++c)
        for (int r = 20; r <= 40; ++r)
            s.w.Put(c, r, TerrainCode::kLake);
    // The plain centre is (3050, 3050), inside the lake. This point shares its x, so the way back
    // runs along column 30.
    const P from(3050, 550);
    const P centre = GetContactsCentroid({Contact(P(2550, 3050), 100), Contact(P(3550, 3050), 100)}, from);
    // Straight back north onto the first dry cell above the lake.
    EXPECT_EQ(centre.GetX() / 100, 30);
    EXPECT_EQ(centre.GetY() / 100, 19);
}

TEST_F(PlanContactsTest, MeanDistanceOfAGroupsUnits)
{
    ScenRealForce* hq = Top(s.estab.alliedDivisionHQ, P(1000, 1000));
    const P point(1000, 2000);
    ScenForceGroup* alone = s.Group(hq);
    EXPECT_EQ(GetMeanDistanceOfGroupUnits(*alone, point), 1000);
    // The new units stand 300 and 500 from the point, and 400 is their mean. The headquarters at
    // 1000 is left out once units stand under it, though it counts when alone.
    s.Unit(s.estab.alliedInfantry, hq, P(1000, 1700));
    s.Unit(s.estab.alliedInfantry, hq, P(1000, 1500));
    EXPECT_EQ(GetMeanDistanceOfGroupUnits(*s.Group(hq), point), 400);
    ScenForceGroup empty;
    EXPECT_EQ(GetMeanDistanceOfGroupUnits(empty, point), 0);
}

TEST_F(PlanContactsTest, VehicleFuelOfAList)
{
    EstabVehicle* truck = s.estab.truck;
    EstabVehicle* tank = s.estab.tank;
    // The figure at index 0 must not show in the result, which asks for index 1: (4 * 3 + 2 * 10)
    // * 0.5 = 16.
    truck->SetFuelConsumption(0, CPodFloat(2));
    truck->SetFuelConsumption(1, CPodFloat(3));
    tank->SetFuelConsumption(1, CPodFloat(10));
    const std::vector<VehicleHolding> list = {{truck, 4}, {tank, 2}};
    EXPECT_EQ(GetVehicleFuelConsumption(list, 1, CPodFloat(), CPodFloat(0.5)), CPodFloat(16));
    // The third argument takes no part.
    EXPECT_EQ(GetVehicleFuelConsumption(list, 1, CPodFloat(77), CPodFloat(0.5)), CPodFloat(16));
    EXPECT_EQ(GetVehicleFuelConsumption({}, 0, CPodFloat(), CPodFloat(1)), CPodFloat());
}
