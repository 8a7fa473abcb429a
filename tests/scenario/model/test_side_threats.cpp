// The contacts that threaten a unit, drawn by how long ago they were seen; the
// assault test; the men of breaking units near a point.
#include <gtest/gtest.h>

#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;
using Threats = std::vector<CPodPtr<ScenIntelEnemyForce>>;

// Checks which enemy contacts a side counts as threats to a unit, and the sums of men in breaking
// units near a point. Contact puts an enemy into the side's intelligence picture, and SeeThreat
// also enters it among the unit's own visible threats; the two sources are searched differently.
// Since some contacts are accepted by a random draw, helpers replay the generator to foretell a
// draw or to count how many a call took. The sums for the own side are compared with a plain walk
// over its forces after many random changes.
class SideThreats : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Threats", now - ZRDuration(360), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        // The cell size is shared by all GridLoc values, so it is set before any location is
        // turned into a cell. With 100 cells of 300 a side the grid reaches 30000, past the
        // farthest contact at 20000.
        GridLoc::SetCellSize(300);
        side->GetIntel()->SetSize(100, 100);
        unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(10000, 10000));
    }
    // The generator is global, so the seed read when the fixture was built is put back for later
    // tests.
    void TearDown() override { ZRRandom::SetSeed(savedSeed); }

    // A contact of a new enemy unit, seen the minutes ago and kept current for
    // an hour; hostile when assaulting.
    ScenIntelEnemyForce* Contact(const P& at, int minutesAgo, bool assaulting, EstabForce* type = nullptr)
    {
        ScenRealForce* real = scentest::AddTopUnit(*enemy, type ? type : estab.axisInfantry, at);
        ScenIntelEnemyForce* contact =
            scentest::PlaceContact(*real, 0, at, 90, now - ZRDuration(uint32_t(minutesAgo)));
        // An hour's hold keeps even a contact of 21 minutes current, so it is the age limit of the
        // query that turns it away.
        contact->SetHoldTime(ZRDuration(60));
        contact->SetApparentTaskType(assaulting ? kTaskAssault : kTaskDefend);
        return contact;
    }
    void SeeThreat(ScenIntelEnemyForce* contact)
    {
        unit->GetVisibleThreats()->AddThreat(ScenUnitThreat(unit, contact));
    }

    // The draw that the next call makes, the generator left where it was.
    static CPodFloat NextDraw()
    {
        // The seed is the generator's whole state: restoring it makes the next call draw the same
        // number.
        const int seed = ZRRandom::GetSeed();
        const CPodFloat r = ZRRandom::Draw();
        ZRRandom::SetSeed(seed);
        return r;
    }
    // How many draws the call took.
    template <class F>
    static int DrawsTaken(F&& call)
    {
        const int seed = ZRRandom::GetSeed();
        call();
        const int after = ZRRandom::GetSeed();
        ZRRandom::SetSeed(seed);
        // Rewinds to the seed before the call and steps forward until the seed after it is met;
        // the steps are the draws. A call that drew nothing gives 0, and more than 19 draws give
        // -1, which no test expects. When the count is found, the generator stands where the call
        // left it.
        for (int n = 0; n < 20; ++n) {
            if (ZRRandom::GetSeed() == after)
                return n;
            ZRRandom::Draw();
        }
        return -1;
    }
    bool Has(const Threats& list, const ScenIntelEnemyForce* c)
    {
        for (const auto& t : list)
            if (t.Get() == c)
                return true;
        return false;
    }

    int savedSeed = ZRRandom::GetSeed();
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* unit = nullptr;
};

TEST_F(SideThreats, VisibleThreatsAreDrawnByAge)
{
    ScenIntelEnemyForce* fresh = Contact(P(10500, 10000), 5, true);     // p = 1
    ScenIntelEnemyForce* stale = Contact(P(10600, 10000), 20, true);    // p = 0, drawn for
    ScenIntelEnemyForce* idle = Contact(P(10700, 10000), 15, false);    // p = 0, not drawn for
    ScenIntelEnemyForce* tooOld = Contact(P(10800, 10000), 21, true);   // not looked at
    for (auto* c : {fresh, stale, idle, tooOld})
        SeeThreat(c);
    // The chances here are 0 or 1, so the outcome must be the same for each seed. The number of
    // draws is fixed as well, because a draw more or less would shift all later random results.
    for (int seed : {1, 77, 4242, 99999}) {
        ZRRandom::SetSeed(seed);
        Threats threats;
        EXPECT_EQ(DrawsTaken([&] { side->CollectThreatsToForce(unit, nullptr, threats, 0); }), 2);
        EXPECT_TRUE(Has(threats, fresh));
        EXPECT_FALSE(Has(threats, stale));
        EXPECT_FALSE(Has(threats, idle));
        EXPECT_FALSE(Has(threats, tooOld));
    }
}

// 0.75 x 200 / 400: the larger of the cell's enemy strength and the holdings.
TEST_F(SideThreats, QuietContactChanceFallsWithStrength)
{
    // Mortars are used because their holdings are below 200, which leaves the cell's strength of
    // 200 as the larger figure and the chance at 0.375.
    ScenIntelEnemyForce* quiet = Contact(P(10500, 10000), 2, false, estab.axisMortars);
    ASSERT_LT(quiet->GetHoldingsCount(), 200);
    side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(quiet->GetLocation()), 200);
    SeeThreat(quiet);
    int taken = 0;
    int left = 0;
    for (int seed = 1; seed < 400; seed += 7) {
        ZRRandom::SetSeed(seed);
        // Read after the seed is set and before the call, so r is the very number the call will
        // draw.
        const CPodFloat r = NextDraw();
        Threats threats;
        side->CollectThreatsToForce(unit, nullptr, threats, 0);
        // The limit is inclusive: a draw of exactly 0.375 takes the contact.
        EXPECT_EQ(Has(threats, quiet), r <= CPodFloat(0.375)) << seed;
        (r <= CPodFloat(0.375) ? taken : left)++;
    }
    // Both outcomes must have occurred, or the loop would have tested only one side of the limit.
    EXPECT_GT(taken, 0);
    EXPECT_GT(left, 0);
}

TEST_F(SideThreats, ScreenedContactIsNeverAThreat)
{
    ScenIntelEnemyForce* screened = Contact(P(10500, 10000), 1, true);
    // A friendly strength of only 1 in the contact's cell is enough to screen it, though it is
    // fresh and assaulting.
    side->GetIntel()->AddValueAt(ScenSideIntel::kFriendlyStrength, GridLoc(screened->GetLocation()), 1);
    SeeThreat(screened);
    Threats threats;
    // Refused before any chance is worked out, so no draw is spent, and the search of the whole
    // picture does not bring it back.
    EXPECT_EQ(DrawsTaken([&] { side->CollectThreatsToForce(unit, nullptr, threats, 5000); }), 0);
    EXPECT_TRUE(threats.empty());
}

// Without a route and with a range beyond 2000, hostile contacts of the whole
// picture between 2000 and the range count, each once.
TEST_F(SideThreats, WholePictureBeyondTwoThousand)
{
    ScenIntelEnemyForce* seen = Contact(P(13000, 10000), 1, true);
    // This contact, 3000 away, is now in both the unit's threats and the whole picture, so it
    // could be found twice. The one at 14000 is in the picture alone.
    SeeThreat(seen);
    ScenIntelEnemyForce* out = Contact(P(14000, 10000), 1, true);
    Contact(P(11500, 10000), 1, true);   // within 2000
    Contact(P(20000, 10000), 1, true);   // beyond the range
    Contact(P(12500, 10000), 1, false);  // not hostile
    Threats threats;
    side->CollectThreatsToForce(unit, nullptr, threats, 5000);
    ASSERT_EQ(threats.size(), 2u);
    // The unit's own visible threats come first, then those from the picture.
    EXPECT_EQ(threats[0].Get(), seen);
    EXPECT_EQ(threats[1].Get(), out);
    // A range of exactly 2000 does not open the whole picture, so only the visible contact is
    // left. The list still held two entries, so the call starts it afresh and does not append.
    side->CollectThreatsToForce(unit, nullptr, threats, 2000);
    EXPECT_EQ(threats.size(), 1u);
}

TEST_F(SideThreats, AssaultingEnemyWithinRange)
{
    ScenIntelEnemyForce* assault = Contact(P(11000, 10000), 10, true);
    // The contact is exactly 1000 away and was seen exactly 10 minutes ago; both limits are
    // inclusive.
    EXPECT_TRUE(side->IsEnemyAssaultingWithinRange(unit, 1000, P::Null()));
    EXPECT_FALSE(side->IsEnemyAssaultingWithinRange(unit, 999, P::Null()));
    // A given point takes the place of the unit's location: the enemy is 100 from the point but
    // 1000 from the unit.
    EXPECT_TRUE(side->IsEnemyAssaultingWithinRange(unit, 100, P(11000, 10100)));
    assault->SetRoutStatus(2);
    EXPECT_FALSE(side->IsEnemyAssaultingWithinRange(unit, 1000, P::Null()));
    // The rout status goes below 2 again, so that the age of 11 minutes is what turns the contact
    // away.
    assault->SetRoutStatus(1);
    assault->SetLastSeenTime(now - ZRDuration(11));
    EXPECT_FALSE(side->IsEnemyAssaultingWithinRange(unit, 1000, P::Null()));
}

TEST_F(SideThreats, ArmourCountsFiveTimesInRoutingSums)
{
    ScenIntelEnemyForce* tanks = Contact(P(10000, 11000), 1, false, estab.axisArmour);
    ScenIntelEnemyForce* foot = Contact(P(10000, 10500), 1, false);
    tanks->SetPersonnel(10);
    foot->SetPersonnel(100);
    // Neither unit is breaking yet, so neither is counted.
    EXPECT_EQ(side->SumRoutingEnemyPersonnelNear(P(10000, 10000), 2000, 600), 0);
    tanks->SetRoutStatus(2);
    foot->SetRoutStatus(3);
    // The armour, 1000 away, falls under the range of 2000 and counts 10 x 5 = 50; the infantry,
    // 500 away, falls under the 600 and adds its 100.
    EXPECT_EQ(side->SumRoutingEnemyPersonnelNear(P(10000, 10000), 2000, 600), 150);
    // Cutting the armour's range to 999 drops the 50 and leaves the infantry as it was.
    EXPECT_EQ(side->SumRoutingEnemyPersonnelNear(P(10000, 10000), 999, 600), 100);
}

// The own side's sum as the whole walk of its forces makes it.
int64_t OwnRoutingByWalk(const ScenSide& side, const P& point, int32_t armourRange, int32_t range,
                         const ScenBaseForce* excluded)
{
    int64_t sum = 0;
    for (const CPodIDPtr<ScenRealForce>& reference : side.GetForces()) {
        const ScenRealForce* force = reference.Get();
        // A unit counts from rout status 2 upwards and only while on the map; empty references are
        // skipped.
        if (!force || force == excluded || !force->IsOnMap() || force->GetRoutStatus() < 2)
            continue;
        // A force without an estab entry is treated as foot, with the plain range and a factor of
        // 1.
        const bool armour = force->GetEstabForce() && force->GetEstabForce()->GetType() == 1;
        if (!point.IsFartherThan(force->GetLocation(), armour ? armourRange : range))
            sum += int64_t(force->GetPersonnel()) * (armour ? 5 : 1);
    }
    return sum;
}

// Units break, rally, leave the map, come back, move and join the side at
// random between the questions: the sum over the kept list of breaking units
// is always that of the whole walk.
TEST_F(SideThreats, OwnRoutingSumsAreThoseOfTheWholeWalk)
{
    // A fixed seed gives the same run of changes each time, so a failing round can be repeated.
    ZRRandom::SetSeed(5150);
    // DrawInt includes its upper bound, hence the - 1: draw(n) gives 0 to n - 1 and can index a
    // list of n units.
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    std::vector<ScenRealForce*> units{unit};
    const auto add = [&] {
        ScenRealForce* force = scentest::AddTopUnit(*side, draw(4) == 0 ? estab.alliedArmour : estab.alliedPlatoon,
                                                    P(8000 + draw(4000), 8000 + draw(4000)));
        force->SetPersonnel(1 + draw(200));
        units.push_back(force);
    };
    for (int i = 0; i < 60; ++i)
        add();
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 4; ++k) {
            ScenRealForce* force = units[size_t(draw(int32_t(units.size())))];
            switch (draw(6)) {
            case 0:
            case 1:
                // Values of 0 to 5 cross the limit of 2 both ways, so units enter and leave the
                // kept list.
                force->SetRoutStatus(draw(6));
                break;
            case 2:
                // About one change in three takes the unit off the map, whatever its rout status,
                // so a breaking unit must drop out and return with its status unchanged.
                force->SetStatus(draw(3) == 0 ? ScenBaseForce::kStatusReinforcement : ScenBaseForce::kStatusOnMap);
                break;
            case 3:
                force->SetLocation(P(8000 + draw(4000), 8000 + draw(4000)));
                break;
            case 4:
                force->SetPersonnel(draw(300));
                break;
            default:
                // New units join between questions, so the kept list has to follow a growing side.
                add();
                break;
            }
        }
        const P point(8000 + draw(4000), 8000 + draw(4000));
        // The excluded unit may or may not be breaking; if it is not, leaving it out must change
        // nothing.
        const ScenBaseForce* excluded = units[size_t(draw(int32_t(units.size())))];
        // Units and points lie in a square of 4000, so 9000 takes in all of them and 0 hardly any.
        // The armour's range is 500 more, which would show the two ranges being swapped.
        for (const int32_t range : {0, 600, 1500, 9000})
            EXPECT_EQ(side->SumRoutingOwnPersonnelNear(point, range + 500, range, excluded),
                      OwnRoutingByWalk(*side, point, range + 500, range, excluded))
                << range;
    }
}

} // namespace
