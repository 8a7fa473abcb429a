// A force group's summed figures as the planner reads them from the values
// accumulator, over the planning world's brigade.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <random>
#include <vector>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/plans/ForceRatio.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ForceRatioFigures.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/RatioFiguresExpect.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

class ForceGroupValuesTest : public ::testing::Test {
protected:
    ForceGroupValues Sum(ScenForceGroup& group)
    {
        ForceGroupValues values;
        DetermineForceGroupValues(group, values);
        return values;
    }

    PlanningWorld w;
};

TEST_F(ForceGroupValuesTest, ADestroyedUnitAddsNothing)
{
    ScenRealForce* company = w.companies[0][0];
    company->SetStatus(ScenBaseForce::kStatusDestroyed);
    const ForceGroupValues v = Sum(*w.GroupOf(company));
    const ForceGroupValues reset;
    EXPECT_EQ(v.unitCount, 0);
    EXPECT_EQ(v.lineCount, 0);
    EXPECT_EQ(v.personnel, 0);
    EXPECT_EQ(v.estabPersonnel, 0);
    EXPECT_EQ(v.footCount, 0);
    EXPECT_EQ(v.antiPersonnel[0][1], 0);
    EXPECT_EQ(v.combatPower, CPodFloat());
    EXPECT_EQ(v.cohesion, CPodFloat());
    EXPECT_EQ(v.locationValue, 0);
    EXPECT_FALSE(v.canMove || v.canAssault || v.canFire || v.hasEngineers);
    EXPECT_EQ(v.slowestSpeed[0], CPodFloat(9999));
    EXPECT_EQ(v.slowestSpeed[1], CPodFloat(9999));
    EXPECT_EQ(v.slowestSpeed[0], reset.slowestSpeed[0]);
    EXPECT_TRUE(v.allArtilleryBombard);
}

TEST_F(ForceGroupValuesTest, ARoutingLineUnitCountsHalfAndPressesDouble)
{
    ScenRealForce* company = w.companies[0][0];
    company->AddBombardThreat(400);
    ScenForceGroup& group = *w.GroupOf(company);
    const ForceGroupValues steady = Sum(group);
    company->SetRoutStatus(3);
    const ForceGroupValues routing = Sum(group);

    EXPECT_EQ(routing.lineCount, 1);
    EXPECT_EQ(routing.lineSteadyCount, 0);
    EXPECT_EQ(routing.lineNotRoutingCount, 0);
    EXPECT_EQ(steady.lineNotRoutingCount, 1);
    ASSERT_GT(steady.antiPersonnel[0][1], 1);
    for (int band = 0; band < ForceGroupValues::kBandCount; ++band)
        EXPECT_EQ(routing.antiPersonnel[0][band], steady.antiPersonnel[0][band] / 2) << band;
    EXPECT_EQ(routing.infantryValue, steady.infantryValue / 2);
    EXPECT_EQ(routing.combatPower, steady.combatPower / 2);
    EXPECT_EQ(routing.personnel, steady.personnel);
    ASSERT_GT(company->GetBombardmentPressure(), CPodFloat());
    EXPECT_EQ(routing.bombardmentPressure, company->GetBombardmentPressure() * 2);
    EXPECT_EQ(routing.maxBombardmentPressure, company->GetBombardmentPressure() * 2);
}

TEST_F(ForceGroupValuesTest, BombardRangesOfTwoBatteries)
{
    ASSERT_EQ(w.battery->GetEstabForce()->GetMaxBombardRange(1), 12000);
    ASSERT_EQ(w.mediumBattery->GetEstabForce()->GetMaxBombardRange(1), 8000);
    ScenForceGroup& batteries = *w.GroupOf({w.battery, w.mediumBattery});
    ForceGroupValues v = Sum(batteries);
    EXPECT_EQ(v.unitCount, 2);
    EXPECT_EQ(v.minBombardRange, 8000);
    EXPECT_EQ(v.maxBombardRange, 12000);
    EXPECT_EQ(v.bombardRangeSum, 20000);
    EXPECT_EQ(v.minBombardMinRange, 400);
    EXPECT_TRUE(v.canBombard);
    EXPECT_TRUE(v.allArtilleryBombard);
    EXPECT_EQ(v.typeCount[2], 2);

    ScenForceGroup infantry;
    infantry.SetRootForce(w.companies[0][0]);
    batteries.AddGroup(infantry);
    v = Sum(batteries);
    EXPECT_FALSE(v.allArtilleryBombard);
    EXPECT_EQ(v.bombardRangeSum, 20000);
}

TEST_F(ForceGroupValuesTest, OnlyAStaticRootLowersTheSlowestSpeeds)
{
    w.types.fortressBattery->SetSpeed(0, CPodFloat(1));
    w.types.fortressBattery->SetSpeed(1, CPodFloat(0.5));
    ScenRealForce* fortress = w.Unit(w.types.fortressBattery, w.brigade, P(300, 300));
    ASSERT_TRUE(fortress->IsStatic());
    const ForceGroupValues brigade = Sum(*w.GroupOf(w.brigade));
    EXPECT_EQ(brigade.staticCount, 1);
    EXPECT_EQ(brigade.slowestSpeed[0], CPodFloat(6));
    EXPECT_EQ(brigade.slowestSpeed[1], CPodFloat(4));

    w.Unit(w.types.rifleCompany, fortress, P(300, 400));
    const ForceGroupValues alone = Sum(*w.GroupOf(fortress));
    EXPECT_EQ(alone.unitCount, 2);
    EXPECT_EQ(alone.slowestSpeed[0], CPodFloat(1));
    EXPECT_EQ(alone.slowestSpeed[1], CPodFloat(0.5));
    // A static unit is never usable: it cannot move the group.
    EXPECT_EQ(alone.lineFuelledCount, 1);
}

TEST_F(ForceGroupValuesTest, SectorThreatByTargetClassAndDeployment)
{
    ScenRealForce* battery = w.battery; // mixed target
    battery->AddSoftThreat(0, 300);
    battery->AddHardThreat(0, 500);
    ScenForceGroup& group = *w.GroupOf(battery);
    battery->SetDeployment(2);
    EXPECT_EQ(Sum(group).sectorThreat[0], battery->GetSoftThreat(0));
    battery->SetDeployment(0);
    EXPECT_EQ(Sum(group).sectorThreat[0], battery->GetHardThreat(0) / 2);
    EXPECT_EQ(Sum(group).sectorThreat[1], battery->GetHardThreat(1) / 2);
}

TEST_F(ForceGroupValuesTest, AMotorisedUnitsBandsStayOutOfTheFootTables)
{
    ScenRealForce* tanks = w.Unit(w.estab.alliedArmour, w.brigade, P(600, 600));
    ASSERT_EQ(tanks->GetMovementClass(), 4);
    const ForceGroupValues v = Sum(*w.GroupOf({tanks, w.battery}));
    EXPECT_EQ(v.motorisedCount, 2);
    EXPECT_EQ(v.footCount, 0);
    ASSERT_GT(v.antiPersonnel[0][1], 0);
    ASSERT_GT(v.antiArmour[0][3], 0);
    for (int band = 0; band < ForceGroupValues::kBandCount; ++band) {
        EXPECT_EQ(v.motorisedAntiPersonnel[0][band], v.antiPersonnel[0][band]) << band;
        EXPECT_EQ(v.motorisedAntiArmour[0][band], v.antiArmour[0][band]) << band;
        EXPECT_EQ(v.footAntiPersonnel[0][band], 0) << band;
        EXPECT_EQ(v.footAntiArmour[0][band], 0) << band;
    }
    ASSERT_GT(v.bombardment, 0);
    EXPECT_EQ(v.motorisedBombardment, v.bombardment);
    EXPECT_EQ(v.footBombardment, 0);
}

// Each fire index's tables, the group's and those of its foot or motorised
// units, hold the bands the units give for that index, halved while a unit
// routs.
TEST_F(ForceGroupValuesTest, EachFireIndexsTablesHoldTheUnitsBandsOfThatIndex)
{
    ScenRealForce* tanks = w.Unit(w.estab.alliedArmour, w.brigade, P(600, 600));
    ScenRealForce* company = w.companies[0][0];
    company->SetRoutStatus(3);
    const std::vector<ScenRealForce*> units = {tanks, company, w.companies[0][1]};
    const ForceGroupValues v = Sum(*w.GroupOf({tanks, company, w.companies[0][1]}));
    ASSERT_EQ(v.motorisedCount, 1);
    bool indexesDiffer = false;
    for (int index = 0; index < ForceGroupValues::kFireIndexCount; ++index) {
        SCOPED_TRACE(index);
        int32_t personnel[ForceGroupValues::kBandCount] = {};
        int32_t armour[ForceGroupValues::kBandCount] = {};
        int32_t footPersonnel[ForceGroupValues::kBandCount] = {};
        int32_t footArmour[ForceGroupValues::kBandCount] = {};
        for (ScenRealForce* unit : units) {
            int16_t ownPersonnel[ForceGroupValues::kBandCount];
            int16_t ownArmour[ForceGroupValues::kBandCount];
            unit->GetAntiPersonnelValues(index, ownPersonnel);
            unit->GetAntiArmourValues(index, ownArmour);
            const int divisor = unit == company ? 2 : 1;
            for (int band = 0; band < ForceGroupValues::kBandCount; ++band) {
                personnel[band] += ownPersonnel[band] / divisor;
                armour[band] += ownArmour[band] / divisor;
                if (unit != tanks) {
                    footPersonnel[band] += ownPersonnel[band] / divisor;
                    footArmour[band] += ownArmour[band] / divisor;
                }
            }
        }
        for (int band = 0; band < ForceGroupValues::kBandCount; ++band) {
            SCOPED_TRACE(band);
            EXPECT_EQ(v.antiPersonnel[index][band], personnel[band]);
            EXPECT_EQ(v.antiArmour[index][band], armour[band]);
            EXPECT_EQ(v.footAntiPersonnel[index][band], footPersonnel[band]);
            EXPECT_EQ(v.footAntiArmour[index][band], footArmour[band]);
            EXPECT_EQ(v.motorisedAntiPersonnel[index][band], personnel[band] - footPersonnel[band]);
            EXPECT_EQ(v.motorisedAntiArmour[index][band], armour[band] - footArmour[band]);
            indexesDiffer = indexesDiffer || v.antiPersonnel[0][band] != v.antiPersonnel[1][band] ||
                            v.antiArmour[0][band] != v.antiArmour[1][band];
        }
    }
    EXPECT_TRUE(indexesDiffer) << "the two indexes should give different bands";
}

TEST_F(ForceGroupValuesTest, SumsOfADamagedFilesFiguresStopAtTheEndsOfTheirRange)
{
    ScenRealForce* first = w.companies[0][0];
    ScenRealForce* second = w.companies[0][1];
    for (ScenRealForce* unit : {first, second}) {
        unit->SetPersonnel(INT32_MAX);
        unit->SetCohesion(CPodFloat(1));
        unit->SetRecentCasualties(CPodFloat::FromRaw(INT32_MAX));
    }
    const ForceGroupValues v = Sum(*w.GroupOf({w.battalions[0], first, second}));
    EXPECT_EQ(v.personnel, INT32_MAX);
    EXPECT_EQ(v.cohesion, CPodFloat::FromRaw(INT32_MAX));
    EXPECT_EQ(v.recentCasualties, CPodFloat::FromRaw(INT32_MAX));
    EXPECT_GT(v.weightedRatings[0], 0);

    // The averages are taken from them without a negative in sight.
    ForceGroupValues* cached = w.GroupOf({w.battalions[0], first, second})->GetValues(true);
    EXPECT_GT(cached->strengthProportion, CPodFloat());
    EXPECT_GT(cached->cohesion, CPodFloat());
}

// The force ratios' figures of a list of units equal those of the group the
// list makes, whatever the units' order, states and chain of command, and so
// do the ratios against an enemy and an assumed one.
TEST_F(ForceGroupValuesTest, TheForceRatioFiguresOfAListAreThoseOfItsGroup)
{
    std::vector<ScenRealForce*> pool = {w.brigade, w.battery, w.mediumBattery, w.engineers, w.base};
    for (ScenRealForce* battalion : w.battalions)
        pool.push_back(battalion);
    for (const std::vector<ScenRealForce*>& row : w.companies)
        pool.insert(pool.end(), row.begin(), row.end());
    pool.push_back(w.Unit(w.estab.alliedArmour, w.battalions[0], P(600, 600)));
    std::mt19937 random(20240);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    IntelStrengthProfile enemy;
    enemy.Set(300, 40, 20, 30, 200, 4, 10, 6, 500, 520);
    IntelStrengthProfile none;
    for (int round = 0; round < 60; ++round) {
        // A change to a few units' figures, then a list in a new order.
        for (int change = 0; change < 3; ++change) {
            ScenRealForce* unit = pool[size_t(pick(int(pool.size())))];
            unit->SetRoutStatus(pick(6));
            unit->SetPersonnel(pick(400));
            unit->SetCohesion(CPodFloat::FromRaw(pick(4097)));
            unit->SetMorale(CPodFloat::FromRaw(pick(4097)));
            unit->SetFatigue(CPodFloat::FromRaw(pick(4097)));
            unit->SetAFVLevel(CPodFloat::FromRaw(pick(4097)));
            unit->SetStatus(pick(8) == 0 ? ScenBaseForce::kStatusDestroyed : 0);
        }
        std::shuffle(pool.begin(), pool.end(), random);
        std::vector<ScenRealForce*> units(pool.begin(), pool.begin() + 1 + pick(int(pool.size())));
        if (pick(5) == 0)
            units.push_back(units.front());

        ScenForceGroup group;
        group.SetRootForce(units.front());
        for (size_t i = 1; i < units.size(); ++i) {
            ScenForceGroup single;
            single.SetRootForce(units[i]);
            group.AddGroup(single);
        }
        const ForceGroupValues& full = *group.GetValues(true);
        ForceGroupValues listed;
        DetermineForceRatioValues(units, listed);

        SCOPED_TRACE(round);
        EXPECT_EQ(listed.unitCount, full.unitCount);
        EXPECT_EQ(listed.personnel, full.personnel);
        EXPECT_EQ(listed.afvCount, full.afvCount);
        EXPECT_EQ(listed.nonAFVCount, full.nonAFVCount);
        EXPECT_EQ(listed.gunCount, full.gunCount);
        EXPECT_EQ(listed.reconValue, full.reconValue);
        EXPECT_EQ(listed.infantryValue, full.infantryValue);
        EXPECT_EQ(listed.armourValue, full.armourValue);
        EXPECT_EQ(listed.combatPower, full.combatPower);
        EXPECT_EQ(listed.bombardment, full.bombardment);
        EXPECT_EQ(listed.condition, full.condition);
        for (int band = 0; band < ForceGroupValues::kBandCount; ++band) {
            EXPECT_EQ(listed.antiPersonnel[1][band], full.antiPersonnel[1][band]) << band;
            EXPECT_EQ(listed.antiArmour[1][band], full.antiArmour[1][band]) << band;
        }
        for (const IntelStrengthProfile* profile : {&enemy, &none}) {
            EXPECT_EQ(GetForceRatio(listed, *profile, CPodFloat(1), CPodFloat(1)),
                      GetForceRatio(full, *profile, CPodFloat(1), CPodFloat(1)));
            EXPECT_EQ(GetForceRatioAgainstAssumedEnemy(listed, *profile, CPodFloat(1), CPodFloat(1)),
                      GetForceRatioAgainstAssumedEnemy(full, *profile, CPodFloat(1), CPodFloat(1)));
        }
    }
}

// A group's values with zeroed padding, so that two of them compare as bytes
// from the first sum on (the date, which the sums leave, holds stray bytes).
// The times are compared by value: copying one may bring its source's padding.
struct ZeroedValues {
    ZeroedValues()
    {
        std::memset(storage, 0, sizeof storage);
        values = new (storage) ForceGroupValues();
    }
    bool SameSums(const ZeroedValues& other) const
    {
        const auto at = [&](const void* field) {
            return size_t(reinterpret_cast<const unsigned char*>(field) - storage);
        };
        const size_t ranges[][2] = {
            {at(&values->unitCount), at(&values->lastEngagedTime)},
            {at(&values->lastEngagedTime) + sizeof(ZRDateTime), at(&values->deploymentDuration)},
            {at(&values->deploymentDuration) + sizeof(ZRDuration), sizeof storage},
        };
        for (const auto& range : ranges)
            if (std::memcmp(storage + range[0], other.storage + range[0], range[1] - range[0]) != 0)
                return false;
        return values->lastEngagedTime == other.values->lastEngagedTime &&
               values->deploymentDuration == other.values->deploymentDuration;
    }
    alignas(ForceGroupValues) unsigned char storage[sizeof(ForceGroupValues)];
    ForceGroupValues* values;
};

// Each unit keeps its share of the force-ratio sums, which the group values
// read too, while nothing the share reads has changed. After every change of
// a random sequence (a unit's men, rout, status, each rating, its levels,
// establishment or holdings, figures of its establishment, or what the share
// does not read: its place, facing or ammunition, or nothing) the sums over a
// random list, and the values of the brigade's group, equal those worked out
// afresh with every kept share thrown away.
TEST_F(ForceGroupValuesTest, TheUnitsKeptRatioFiguresEqualFreshOnesThroughRandomChanges)
{
    std::vector<ScenRealForce*> pool = {w.brigade, w.battery, w.mediumBattery, w.engineers, w.base};
    for (ScenRealForce* battalion : w.battalions)
        pool.push_back(battalion);
    for (const std::vector<ScenRealForce*>& row : w.companies)
        pool.insert(pool.end(), row.begin(), row.end());
    std::mt19937 random(5150);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    auto level = [&] { return CPodFloat::FromRaw(pick(4097)); };
    const std::vector<EstabForce*> types = {w.estab.alliedInfantry, w.estab.alliedArmour, w.estab.alliedAntiTank,
                                            w.estab.alliedPlatoon, w.estab.alliedSPArtillery};
    const std::vector<std::function<void(ScenRealForce&)>> changes = {
        [&](ScenRealForce& u) { u.SetPersonnel(pick(900)); },
        [&](ScenRealForce& u) { u.SetRoutStatus(pick(6)); },
        [&](ScenRealForce& u) { u.SetStatus(pick(4) == 0 ? ScenBaseForce::kStatusDestroyed : 0); },
        [&](ScenRealForce& u) { u.SetCohesion(level()); },
        [&](ScenRealForce& u) { u.SetFatigue(level()); },
        [&](ScenRealForce& u) { u.SetMorale(level()); },
        [&](ScenRealForce& u) { u.SetExperience(level()); },
        [&](ScenRealForce& u) { u.SetTraining(level()); },
        [&](ScenRealForce& u) { u.SetFitness(level()); },
        [&](ScenRealForce& u) { u.SetAggression(level()); },
        [&](ScenRealForce& u) { u.SetStubbornness(level()); },
        [&](ScenRealForce& u) { u.SetAFVLevel(level()); },
        [&](ScenRealForce& u) { u.SetGunLevel(level()); },
        [&](ScenRealForce& u) { u.SetEstab(types[size_t(pick(int(types.size())))]); },
        [&](ScenRealForce& u) {
            u.ClearEquipmentHoldings();
            u.RecountHoldings();
        },
        [&](ScenRealForce& u) {
            if (EstabForce* type = u.GetEstabForce())
                type->SetInfantryValue(pick(400));
        },
        [&](ScenRealForce& u) {
            if (EstabForce* type = u.GetEstabForce())
                type->SetReconValue(pick(400));
        },
        [&](ScenRealForce& u) {
            if (EstabForce* type = u.GetEstabForce())
                type->SetEngineeringValue(pick(3) * pick(200));
        },
        [&](ScenRealForce& u) { u.SetLocation(P(pick(3000), pick(3000))); },
        [&](ScenRealForce& u) { u.SetFacing(level()); },
        [&](ScenRealForce& u) { u.SetAmmoLevel(level()); },
        [&](ScenRealForce&) {},
    };
    ScenForceGroup& brigade = *w.GroupOf(w.brigade);
    int moved = 0;
    int groupMoved = 0;
    CPodFloat last;
    CPodFloat lastGroup;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        changes[size_t(pick(int(changes.size())))](*pool[size_t(pick(int(pool.size())))]);
        std::vector<ScenRealForce*> units = pool;
        std::shuffle(units.begin(), units.end(), random);
        units.resize(size_t(1 + pick(int(units.size()))));

        ForceGroupValues kept;
        DetermineForceRatioValues(units, kept);
        ZeroedValues keptGroup;
        DetermineForceGroupValues(brigade, *keptGroup.values);
        for (CPodClassIterator<ScenRealForce> it(*w.brigade->GetDatabase()); !it.AtEnd(); it.Next())
            if (ScenRealForce* unit = it.Current())
                unit->GetRatioFiguresMemo() = ForceRatioFigures();
        ForceGroupValues fresh;
        DetermineForceRatioValues(units, fresh);
        ZeroedValues freshGroup;
        DetermineForceGroupValues(brigade, *freshGroup.values);

        ExpectSameRatioFigures(kept, fresh);
        EXPECT_EQ(kept.condition, fresh.condition);
        EXPECT_TRUE(keptGroup.SameSums(freshGroup));
        moved += fresh.combatPower != last ? 1 : 0;
        last = fresh.combatPower;
        groupMoved += freshGroup.values->combatPower != lastGroup ? 1 : 0;
        lastGroup = freshGroup.values->combatPower;
    }
    EXPECT_GT(moved, 200) << "the changes and lists should move the sums often";
    EXPECT_GT(groupMoved, 100) << "the changes should move the group's values often";
}

// The sums by cells over the units within a range of a point equal a fresh
// ordered sum over the units on the map not farther than the range, through a
// random sequence of changes: a unit moved (often onto or beside a cell's
// edge), its men, rout, status, a rating or its type changed, a type's own
// figures edited, or something the sums do not read; the cells follow the log
// of changes, or each unit's latest raise, or now and then look at every unit
// (as when the log no longer reaches back). A unit may be
// changed many times over between updates (the log then names it again and
// again, its last change being the one that holds), and units outside the
// list change too. The points and ranges put the cells' corners on and about
// the range's edge.
TEST_F(ForceGroupValuesTest, TheCellSumsNearAPointEqualAFreshSumThroughRandomChanges)
{
    std::mt19937 random(4711);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    auto onEdge = [&] { return pick(4) == 0 ? pick(3200) : ForceRatioCellSums::kCellSize * pick(7) + pick(5) - 2; };
    const std::vector<EstabForce*> types = {w.estab.alliedInfantry, w.estab.alliedArmour, w.estab.alliedAntiTank,
                                            w.estab.alliedPlatoon, w.estab.alliedSPArtillery};
    std::vector<ScenRealForce*> pool = {w.brigade, w.battery, w.mediumBattery, w.engineers, w.base};
    for (ScenRealForce* battalion : w.battalions)
        pool.push_back(battalion);
    for (const std::vector<ScenRealForce*>& row : w.companies)
        pool.insert(pool.end(), row.begin(), row.end());
    for (int n = 0; n < 40; ++n)
        pool.push_back(w.Unit(types[size_t(n) % types.size()], w.battalions[size_t(n) % w.battalions.size()],
                              P(onEdge(), onEdge())));
    ScenRealForce* outsider = w.Unit(types[0], w.battalions[0], P(onEdge(), onEdge()));
    const std::vector<std::function<void(ScenRealForce&)>> changes = {
        [&](ScenRealForce& u) { u.SetLocation(P(onEdge(), onEdge())); },
        [&](ScenRealForce& u) { u.SetLocation(P(onEdge(), onEdge())); },
        [&](ScenRealForce& u) { u.SetPersonnel(pick(900)); },
        [&](ScenRealForce& u) { u.SetRoutStatus(pick(6)); },
        [&](ScenRealForce& u) { u.SetStatus(pick(3) == 0 ? ScenBaseForce::kStatusDestroyed : 0); },
        [&](ScenRealForce& u) { u.SetMorale(CPodFloat::FromRaw(pick(4097))); },
        [&](ScenRealForce& u) { u.SetEstab(types[size_t(pick(int(types.size())))]); },
        [&](ScenRealForce& u) {
            if (EstabForce* type = u.GetEstabForce())
                type->SetInfantryValue(pick(400));
        },
        [&](ScenRealForce& u) { u.SetFacing(CPodFloat::FromRaw(pick(4097))); },
        [&](ScenRealForce& u) {
            for (int n = 1 + pick(12); n > 0; --n) {
                u.SetLocation(P(onEdge(), onEdge()));
                u.SetPersonnel(pick(900));
                if (pick(4) == 0)
                    u.SetStatus(pick(2) == 0 ? ScenBaseForce::kStatusDestroyed : 0);
            }
        },
        [&](ScenRealForce&) {
            outsider->SetLocation(P(onEdge(), onEdge()));
            outsider->SetPersonnel(pick(900));
        },
    };
    const int32_t ranges[] = {0, 1, 499, 500, 501, 999, 1000, 1500, 2121, 2999, 3000, 3001};

    // Two outposts far apart, placed off the map's snapping, leave the cells
    // too spread for one box of them (yet near enough for the distance test).
    for (const bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "cells spread" : "cells in one box");
        if (spread) {
            for (const int32_t at : {-260000, 260000}) {
                ScenRealForce* outpost = w.Unit(w.estab.alliedInfantry, w.battalions[0], P(0, 0));
                outpost->SetStatus(ScenBaseForce::kStatusInactive);
                outpost->SetLocation(P(at, at));
                outpost->SetStatus(ScenBaseForce::kStatusOnMap);
                ASSERT_EQ(outpost->GetLocation(), P(at, at));
                pool.push_back(outpost);
            }
        }
        ForceRatioCellSums cells;
        cells.Reset(pool);
        uint64_t revision = ScenBaseForce::GetRatioFiguresRevision();
        int large = 0;
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            // Now and then many rounds of changes pass between updates.
            for (int round = pick(6) == 0 ? 10 + pick(20) : 1; round > 0; --round)
                for (int n = pick(4); n > 0; --n)
                    changes[size_t(pick(int(changes.size())))](*pool[size_t(pick(int(pool.size())))]);
            const uint64_t now = ScenBaseForce::GetRatioFiguresRevision();
            // Each way of bringing the cells up to date: by the log, by every
            // unit's latest raise, and by looking at every unit.
            std::vector<const ScenBaseForce*> changed;
            const int way = pick(10);
            if (way < 3)
                cells.UpdateRaisedSince(revision);
            else if (way < 9 && ScenBaseForce::CollectRatioFiguresChanges(revision, now, changed))
                cells.Update(&changed);
            else
                cells.Update(nullptr);
            revision = now;

            const ZRPoint<int32_t> point = pick(8) == 0 ? P(-onEdge(), onEdge()) : P(onEdge(), onEdge());
            const int32_t range = pick(3) == 0 ? pick(4500) : ranges[size_t(pick(int(std::size(ranges))))];
            ForceGroupValues kept;
            int64_t count = -1;
            const bool filled = cells.Sum(point, range, kept, count);
            std::vector<ScenRealForce*> near;
            for (ScenRealForce* unit : pool)
                if (unit->GetStatus() == 0 && !point.IsFartherThan(unit->GetLocation(), range))
                    near.push_back(unit);
            ForceGroupValues fresh;
            DetermineForceRatioValues(near, fresh);
            ASSERT_EQ(count, int64_t(near.size()));
            ASSERT_TRUE(filled);
            ExpectSameRatioFigures(kept, fresh);
            EXPECT_EQ(kept.condition, fresh.condition);
            large += near.size() > 20 ? 1 : 0;
        }
        EXPECT_GT(large, 60) << "some ranges should take whole cells of units";
    }
}

// The kept totals give what adding the units in order gives: the exact sum
// while no part of it leaves the range, the end it stops at when every term
// has one sign, and no answer (the ordered walk must tell) when terms of both
// signs may meet an end. Units taken away leave the totals as before.
TEST(ForceRatioTotalsTest, TotalsStopWhereTheOrderedSumsStopOrLeaveItToThem)
{
    struct Case {
        const char* name;
        std::vector<int32_t> combatPower;  // raw
        std::vector<int64_t> moraleProducts;
        bool filled;
        int32_t combatPowerSum;
        int64_t moraleSum;
    };
    const Case cases[] = {
        {"small", {5, 7}, {10, -4}, true, 12, 6},
        {"at the top", {INT32_MAX - 7, 7}, {INT64_MAX - 1, 1}, true, INT32_MAX, INT64_MAX},
        {"past the top, one sign", {INT32_MAX, INT32_MAX, 3}, {INT64_MAX, 5}, true, INT32_MAX, INT64_MAX},
        {"past the bottom, one sign", {-5, INT32_MIN}, {INT64_MIN, -1}, true, INT32_MIN, INT64_MIN},
        {"both signs within the range", {INT32_MAX, -1}, {INT64_MAX, INT64_MIN}, true, INT32_MAX - 1, -1},
        {"halves that carry", {1}, {0xffffffffLL, 0xffffffffLL, -0x1ffffffffLL, INT64_MIN + 0x200000000LL}, true, 1,
         INT64_MIN + 0x1ffffffffLL},
        {"both signs past the top", {INT32_MAX, -1, 5}, {0}, false, 0, 0},
        {"both signs past the bottom", {0}, {INT64_MIN, 3, -3}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForceRatioTotals totals;
        ForceRatioFigures extra;
        extra.hasEstab = true;
        extra.personnel = 40;
        extra.antiPersonnel[ForceRatioFigures::kRatioFireIndex][2] = 9;
        extra.ratingProducts[0] = 1 << 20;
        totals.Add(extra);
        std::vector<ForceRatioFigures> figures;
        for (size_t i = 0; i < std::max(c.combatPower.size(), c.moraleProducts.size()); ++i) {
            ForceRatioFigures f;
            f.combatPower = CPodFloat::FromRaw(i < c.combatPower.size() ? c.combatPower[i] : 0);
            f.ratingProducts[2] = i < c.moraleProducts.size() ? c.moraleProducts[i] : 0;
            figures.push_back(f);
            totals.Add(f);
        }
        totals.Remove(extra);
        ForceGroupValues v;
        ASSERT_EQ(totals.Fill(v), c.filled);
        if (!c.filled)
            continue;
        EXPECT_EQ(v.unitCount, int32_t(figures.size()));
        EXPECT_EQ(v.combatPower, CPodFloat::FromRaw(c.combatPowerSum));
        EXPECT_EQ(v.weightedRatings[2], c.moraleSum);
        EXPECT_EQ(v.personnel, 0) << "the unit taken away left nothing";
        EXPECT_EQ(v.antiPersonnel[1][2], 0);
        EXPECT_EQ(v.weightedRatings[0], 0);
        for (const ForceRatioFigures& f : figures)
            totals.Remove(f);
        ASSERT_TRUE(totals.Fill(v));
        EXPECT_EQ(v.unitCount, 0);
        EXPECT_EQ(v.combatPower, CPodFloat());
    }
}

} // namespace
