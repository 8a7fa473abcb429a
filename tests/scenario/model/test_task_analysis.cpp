// A task's situation caches: when they are rebuilt, the faltering flags, the
// sub-group distress counts, the group pressure and the targeted cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "SideTestSupport.h"
#include "support/RatioFiguresExpect.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanPredicates.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

class TaskAnalysis : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Analysis", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        GridLoc::SetCellSize(300);
        side->GetIntel()->SetSize(100, 100);
        top = scentest::AddTopUnit(*side, estab.alliedInfantry, P(10000, 10000));
        sub = scentest::AddUnitUnder(*top, estab.alliedPlatoon, P(10200, 10000));
        task = scentest::AddTask(builder.Database(), kTaskDefend, scentest::AddForceGroup(builder.Database(), top),
                                 {P(10000, 9000)}, now.GetMinutes() - 30, now.GetMinutes() + 600);
        savedSeed = ZRRandom::GetSeed();
        ZRRandom::SetSeed(12345);
    }
    void TearDown() override { ZRRandom::SetSeed(savedSeed); }

    ForceGroupValues& Values() { return *task->GetForceGroupValues(); }

    int savedSeed = 0;
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* top = nullptr;
    ScenRealForce* sub = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(TaskAnalysis, RebuiltAtMostOnceAMinute)
{
    ScenTaskAnalysis& first = task->GetAnalysis();
    EXPECT_EQ(first.GetTimeStamp(), now);
    EXPECT_EQ(first.GetTask(), task);
    const int seed = ZRRandom::GetSeed();
    ScenTaskAnalysis& again = task->GetAnalysis();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(ZRRandom::GetSeed(), seed);  // no rebuild, no draw

    builder.Root().SetCurrentTime(now + ZRDuration(1));
    EXPECT_EQ(&task->GetAnalysis(), &first);
    EXPECT_EQ(first.GetTimeStamp(), now + ZRDuration(1));
    EXPECT_NE(ZRRandom::GetSeed(), seed);  // the rebuild drew the ratio jitter

    const int before = ZRRandom::GetSeed();
    task->GetAnalysis(true);
    EXPECT_NE(ZRRandom::GetSeed(), before);

    ScenTaskTargetAnalysis& target = task->GetTargetAnalysis();
    EXPECT_EQ(target.GetTimeStamp(), now + ZRDuration(1));
    EXPECT_EQ(&task->GetTargetedSuperGrids(), &target.GetCells());
}

// The rating is the task's: a keen, fresh force under a keen commander rates
// high, a spent one low. It is rated once per rebuild, at the first question.
TEST_F(TaskAnalysis, ThePerformanceRatingIsTheTasksRatedOncePerRebuild)
{
    auto* commander = new ScenCommander();
    builder.Database().Add(commander);
    top->SetCommander(commander);
    for (const double level : {1.0, 0.0}) {
        SCOPED_TRACE(level);
        top->SetMorale(CPodFloat(level));
        top->SetAggression(CPodFloat(level));
        top->SetCohesion(CPodFloat(level));
        commander->SetDetermination(CPodFloat(level));
        commander->SetAggression(CPodFloat(level));
        commander->SetLeadership(CPodFloat(level));
        task->SetAggression(CPodFloat(level));
        task->SetLossesSetting(CPodFloat(level));
        const ScenTaskAnalysis& a = task->GetAnalysis(true);
        const int seed = ZRRandom::GetSeed();
        const CPodFloat rating = a.GetPerformanceRating();
        EXPECT_NE(ZRRandom::GetSeed(), seed) << "rated with a draw of its own";
        // Eight ratings at the level and a draw, over nine.
        EXPECT_NEAR(rating.ToFloat(), level * 8 / 9, 1.0 / 9 + 0.001);
        const int rated = ZRRandom::GetSeed();
        EXPECT_EQ(a.GetPerformanceRating(), rating);
        EXPECT_EQ(ZRRandom::GetSeed(), rated);
    }
}

TEST_F(TaskAnalysis, WithoutFormationEveryCounterIsZero)
{
    const ScenTaskAnalysis& a = task->GetAnalysis();
    EXPECT_EQ(a.GetSubGroupCount(), 0);
    EXPECT_EQ(a.GetDistressedSubGroupCount(), 0);
    EXPECT_EQ(a.GetDistressScore(), CPodFloat());
    EXPECT_EQ(a.GetObjectiveValue(), CPodFloat(0.5));
    EXPECT_FALSE(a.IsGroupFaltering());
    EXPECT_FALSE(a.IsUnitFaltering());
}

TEST_F(TaskAnalysis, GroupTestsOnlyAfterAnEngagementWithinTheMinute)
{
    ForceGroupValues& v = Values();
    v.directFirePressure = CPodFloat(1);
    v.unitCount = 1;
    v.personnel = 100;
    v.lastEngagedTime = now - ZRDuration(2);
    const ScenTaskAnalysis& a = task->GetAnalysis(true);
    EXPECT_FALSE(a.GroupTestFired());
    EXPECT_FALSE(a.GetGroupRateFlag());  // F1 = 1 is below 2

    v.directFirePressure = CPodFloat(3);
    v.lastEngagedTime = now - ZRDuration(1);
    task->GetAnalysis(true);
    EXPECT_TRUE(a.GetGroupTest(0));  // 3 x 20 beats any draw
    EXPECT_FALSE(a.GetGroupTest(1));
    EXPECT_TRUE(a.GetGroupRateFlag());
    EXPECT_TRUE(a.IsGroupFaltering());

    // A group without men has no rates: its tests stay false.
    v.personnel = 0;
    task->GetAnalysis(true);
    EXPECT_FALSE(a.GetGroupRateFlag());
    EXPECT_FALSE(a.GetGroupCountFlag());
    EXPECT_FALSE(a.IsGroupFaltering());
}

TEST_F(TaskAnalysis, GroupPressureOnlyOnceTheGameHasStarted)
{
    ScenTask* own = scentest::AddTask(builder.Database(), kTaskDefend, scentest::AddForceGroup(builder.Database(), sub),
                                      {P(10200, 9000)}, now.GetMinutes() - 30, now.GetMinutes() + 600);
    sub->SetCurrentTask(own);
    sub->SetRoutStatus(2);
    EXPECT_TRUE(task->GetAnalysis(true).IsGroupUnderPressure());

    builder.Root().SetCurrentTime(now - ZRDuration(61));
    const ScenTaskAnalysis& early = task->GetAnalysis(true);
    EXPECT_FALSE(early.IsGroupUnderPressure());
    EXPECT_FALSE(early.AreSubordinatesAttacking());
    EXPECT_FALSE(early.IsUnitUnderPressure());
}

TEST_F(TaskAnalysis, DistressOfSubGroups)
{
    auto* formation = builder.Add(new ScenForceFormation());
    formation->SetType(0);
    formation->SetTask(task);
    task->SetFormation(formation);
    ScenRealForce* other = scentest::AddUnitUnder(*top, estab.alliedPlatoon, P(9800, 10000));
    for (ScenRealForce* unit : {sub, other}) {
        auto* group = builder.Add(new ScenFormationSubGroup());
        group->SetRole(1);
        group->SetRootForce(unit);
        group->SetFormation(formation);
        formation->AddSubGroup(group);
    }
    sub->SetRoutStatus(3);
    const ScenTaskAnalysis& a = task->GetAnalysis(true);
    EXPECT_EQ(a.GetSubGroupCount(), 2);
    EXPECT_EQ(a.GetRoutThreeFiveCount(), 1);
    EXPECT_EQ(a.GetDistressedSubGroupCount(), 1);
    EXPECT_EQ(a.GetDistressScore(), CPodFloat(0.5));
}

TEST_F(TaskAnalysis, TargetCellsWithinTheSearchRadius)
{
    const GridLoc near(GridLoc(P(10000, 10000)).GetColumn() + 2, GridLoc(P(10000, 10000)).GetRow());
    side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, near, 50);
    const ScenTaskTargetAnalysis& target = task->GetTargetAnalysis(true);
    const ForceGroupValues& v = Values();
    EXPECT_EQ(target.GetRadius(), GetDefaultFormationRadius(v) + GetEnemySearchRadius(*top, &v));
    EXPECT_FALSE(target.IsRouteBased());
    EXPECT_NE(std::find(target.GetCells().begin(), target.GetCells().end(), near), target.GetCells().end());
}

// The sums of the units near the force and of the enemy about the targeted
// cells are kept across rebuilds while nothing they read has changed. After
// every change of a random sequence (a unit moved into or out of reach, its
// men, rout, ratings, levels, status, type or holdings changed, the enemy
// layers added to, written or cleared, the force moved with or without new
// target cells, a caller's own cells set, or nothing) a rebuild that may
// reuse them rates exactly what a fresh analysis rates, with the same draws.
TEST_F(TaskAnalysis, TheKeptSumsEqualFreshOnesThroughRandomChanges)
{
    const GridLoc centre(P(10000, 10000));
    for (int d = -3; d <= 3; d += 3) {
        const GridLoc cell(centre.GetColumn() + d, centre.GetRow() + 2);
        for (const int layer : {ScenSideIntel::kEnemyStrength, ScenSideIntel::kEnemyAPer, ScenSideIntel::kEnemyAArm,
                                ScenSideIntel::kEnemyPersonnel, ScenSideIntel::kEnemyInfantry})
            side->GetIntel()->AddValueAt(layer, cell, 40);
    }
    std::mt19937 random(7);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto level = [&] { return CPodFloat::Ratio(uniform(0, 100), 100); };
    const std::vector<EstabForce*> types = {estab.alliedInfantry, estab.alliedArmour, estab.alliedAntiTank,
                                            estab.alliedPlatoon, estab.alliedSPArtillery};
    std::vector<ScenRealForce*> units = {top, sub};
    for (int n = 0; n < 10; ++n)
        units.push_back(scentest::AddUnitUnder(*top, types[size_t(n) % types.size()],
                                               P(uniform(7000, 13000), uniform(7000, 13000))));
    for (ScenRealForce* unit : units)
        scentest::ArmFromEstab(*unit);

    const std::vector<std::function<void(ScenRealForce&)>> changes = {
        [&](ScenRealForce& u) { u.SetLocation(P(uniform(4000, 16000), uniform(4000, 16000))); },
        [&](ScenRealForce& u) { u.SetPersonnel(uniform(0, 900)); },
        [&](ScenRealForce& u) { u.SetRoutStatus(uniform(0, 5)); },
        [&](ScenRealForce& u) { u.SetMorale(level()); },
        [&](ScenRealForce& u) { u.SetCohesion(level()); },
        [&](ScenRealForce& u) { u.SetFatigue(level()); },
        [&](ScenRealForce& u) { u.SetExperience(level()); },
        [&](ScenRealForce& u) { u.SetStubbornness(level()); },
        [&](ScenRealForce& u) { u.SetAFVLevel(level()); },
        [&](ScenRealForce& u) { u.SetGunLevel(level()); },
        [&](ScenRealForce& u) { u.SetStatus(uniform(0, 2) == 0 ? ScenBaseForce::kStatusDestroyed : 0); },
        [&](ScenRealForce& u) { u.SetEstab(types[size_t(uniform(0, int(types.size()) - 1))]); },
        [&](ScenRealForce& u) {
            u.ClearEquipmentHoldings();
            u.RecountHoldings();
        },
        [&](ScenRealForce& u) { scentest::ArmFromEstab(u); },
        [&](ScenRealForce&) { top->SetLocation(P(uniform(9000, 11000), uniform(9000, 11000))); },
        [&](ScenRealForce&) {
            const std::vector<GridLoc>& cells = task->GetTargetAnalysis().GetCells();
            const GridLoc at = cells.empty() ? centre : cells[size_t(uniform(0, int(cells.size()) - 1))];
            const GridLoc cell(at.GetColumn() + uniform(-1, 1), at.GetRow() + uniform(-1, 1));
            side->GetIntel()->AddValueAt(uniform(ScenSideIntel::kEnemyAPer, ScenSideIntel::kEnemyStrength), cell,
                                         uint16_t(uniform(1, 60)));
        },
        [&](ScenRealForce&) {
            const GridLoc cell(centre.GetColumn() + uniform(-6, 6), centre.GetRow() + uniform(-6, 6));
            side->GetIntel()->GetLayer(ScenSideIntel::kEnemyStrength)[side->GetIntel()->GetCellIndex(cell)] =
                uint16_t(uniform(0, 90));
        },
        [&](ScenRealForce&) {
            if (uniform(0, 4) == 0)
                side->GetIntel()->Clear();
        },
        [&](ScenRealForce&) {
            top->SetLocation(P(uniform(9000, 11000), uniform(9000, 11000)));
            task->GetTargetAnalysis(true);
        },
        [&](ScenRealForce&) {
            // A caller's own area in place of the targets.
            std::vector<GridLoc> area;
            for (int k = uniform(0, 3); k > 0; --k)
                area.emplace_back(centre.GetColumn() + uniform(-4, 4), centre.GetRow() + uniform(-4, 4));
            task->GetTargetAnalysis().SetCells(area);
        },
        [&](ScenRealForce& u) { u.SetFacing(level()); },  // nothing the sums read
        [&](ScenRealForce&) {},
    };
    int moved = 0;
    int profiled = 0;
    CPodFloat last;
    IntelStrengthProfile lastProfile;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        changes[size_t(uniform(0, int(changes.size()) - 1))](*units[size_t(uniform(1, int(units.size()) - 1))]);
        ZRRandom::SetSeed(1000 + step);
        const ScenTaskAnalysis& kept = task->GetAnalysis(true);
        const int keptSeed = ZRRandom::GetSeed();
        ScenTaskAnalysis fresh(task);
        ZRRandom::SetSeed(1000 + step);
        fresh.Rebuild();
        EXPECT_EQ(ZRRandom::GetSeed(), keptSeed);
        EXPECT_EQ(kept.GetForceRatio(), fresh.GetForceRatio());
        EXPECT_EQ(kept.GetSecondRatio(), fresh.GetSecondRatio());
        EXPECT_EQ(kept.GetNearbyForceRatio(), fresh.GetNearbyForceRatio());

        const ScenTaskTargetAnalysis& target = task->GetTargetAnalysis();
        IntelStrengthProfile enemyProfile;
        side->GetIntel()->SumEnemyProfileAround(target.GetCells(), enemyProfile, target.IsRouteBased());
        EXPECT_EQ(kept.GetEnemyProfile(), enemyProfile);
        profiled += enemyProfile != lastProfile ? 1 : 0;
        lastProfile = enemyProfile;

        std::vector<ScenRealForce*> near;
        side->CollectForcesNear(near, top->GetLocation(), 3000);
        ForceGroupValues sum;
        DetermineForceRatioValues(near, sum);
        ASSERT_EQ(kept.GetNearbyValues() != nullptr, !near.empty());
        if (kept.GetNearbyValues())
            ExpectSameRatioFigures(*kept.GetNearbyValues(), sum);
        if (kept.GetNearbyValues() && sum.combatPower != last)
            ++moved;
        last = kept.GetNearbyValues() ? sum.combatPower : CPodFloat();
    }
    EXPECT_GT(moved, 50) << "the changes should move the sums often";
    EXPECT_GT(profiled, 15);
}

// The ratios before the draw are kept while the figures they weigh and the
// enemy profile hold. An attack weighs its own group's figures: after every
// change of a random sequence (a figure the ratios read, one they do not, the
// enemy about the targets, or nothing) a rebuild rates exactly what a fresh
// analysis rates, with the same draws.
TEST_F(TaskAnalysis, TheKeptRatiosEqualFreshOnesThroughChangesOfTheGroupsFigures)
{
    task->SetType(kTaskAttack);
    const GridLoc centre(P(10000, 10000));
    std::mt19937 random(11);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto level = [&] { return CPodFloat::Ratio(uniform(0, 100), 100); };
    // Enemy a few cells from the force, taken among the targets at once.
    auto addEnemy = [&] {
        const GridLoc at(centre.GetColumn() + uniform(-3, 3), centre.GetRow() + uniform(1, 3));
        for (const int layer : {ScenSideIntel::kEnemyStrength, ScenSideIntel::kEnemyAPer, ScenSideIntel::kEnemyAArm,
                                ScenSideIntel::kEnemyPersonnel, ScenSideIntel::kEnemyArmour})
            side->GetIntel()->AddValueAt(layer, at, uint16_t(uniform(1, 40)));
        task->GetTargetAnalysis(true);
    };
    addEnemy();
    auto band = [&] { return uniform(0, ForceGroupValues::kBandCount - 1); };
    const std::vector<std::function<void()>> changes = {
        [&] { Values().personnel = uniform(0, 900); },
        [&] { Values().condition = level(); },
        [&] { Values().antiPersonnel[uniform(0, 1)][band()] = uniform(0, 400); },
        [&] { Values().antiArmour[uniform(0, 1)][band()] = uniform(0, 200); },
        [&] { Values().bombardment = uniform(0, 300); },
        [&] { Values().armourValue = uniform(0, 300); },
        [&] { Values().infantryValue = uniform(0, 300); },
        [&] { Values().reconValue = uniform(0, 200); },
        [&] { Values().afvCount = uniform(0, 60); },
        [&] { Values().nonAFVCount = uniform(0, 60); },
        [&] { Values().gunCount = uniform(0, 30); },
        [&] { Values().fatigue = level(); },  // nothing the ratios read
        [&] { Values().morale = level(); },   // nor this
        [&] { addEnemy(); },
        [&] {
            if (uniform(0, 5) == 0) {
                side->GetIntel()->Clear();
                addEnemy();
            }
        },
        [] {},
    };
    int moved = 0;
    CPodFloat last;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        changes[size_t(uniform(0, int(changes.size()) - 1))]();
        ZRRandom::SetSeed(5000);
        const ScenTaskAnalysis& kept = task->GetAnalysis(true);
        ScenTaskAnalysis fresh(task);
        ZRRandom::SetSeed(5000);
        fresh.Rebuild();
        ASSERT_EQ(kept.GetForceRatio(), fresh.GetForceRatio());
        ASSERT_EQ(kept.GetSecondRatio(), fresh.GetSecondRatio());
        ASSERT_EQ(kept.GetNearbyForceRatio(), fresh.GetNearbyForceRatio());
        moved += kept.GetForceRatio() != last ? 1 : 0;
        last = kept.GetForceRatio();
    }
    // The same draw each step: the ratio moves only with what it weighs.
    EXPECT_GT(moved, 100) << "the changes should move the ratio often";
}

// The side keeps its last sum of the units near a point while nothing that sum
// reads has changed. Queries move between a few points and ranges, most of
// them repeating the one before; between them come random changes (a unit
// moved into or out of reach, its men, rout, ratings, levels, status, type or
// holdings changed, a unit added, or something the sum does not read), and
// every answer must equal a fresh sum.
TEST_F(TaskAnalysis, TheSidesKeptNearbySumEqualsAFreshOneThroughRandomChanges)
{
    std::mt19937 random(11);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto level = [&] { return CPodFloat::Ratio(uniform(0, 100), 100); };
    auto anywhere = [&] { return P(uniform(6000, 14000), uniform(6000, 14000)); };
    const std::vector<EstabForce*> types = {estab.alliedInfantry, estab.alliedArmour, estab.alliedAntiTank,
                                            estab.alliedPlatoon, estab.alliedSPArtillery};
    std::vector<ScenRealForce*> units = {top, sub};
    for (int n = 0; n < 10; ++n)
        units.push_back(scentest::AddUnitUnder(*top, types[size_t(n) % types.size()], anywhere()));
    for (ScenRealForce* unit : units)
        scentest::ArmFromEstab(*unit);

    const std::vector<std::function<void(ScenRealForce&)>> changes = {
        [&](ScenRealForce& u) { u.SetLocation(anywhere()); },
        [&](ScenRealForce& u) { u.SetPersonnel(uniform(0, 900)); },
        [&](ScenRealForce& u) { u.SetRoutStatus(uniform(0, 5)); },
        [&](ScenRealForce& u) { u.SetMorale(level()); },
        [&](ScenRealForce& u) { u.SetFatigue(level()); },
        [&](ScenRealForce& u) { u.SetTraining(level()); },
        [&](ScenRealForce& u) { u.SetGunLevel(level()); },
        [&](ScenRealForce& u) { u.SetStatus(uniform(0, 2) == 0 ? ScenBaseForce::kStatusDestroyed : 0); },
        [&](ScenRealForce& u) { u.SetEstab(types[size_t(uniform(0, int(types.size()) - 1))]); },
        [&](ScenRealForce& u) {
            u.ClearEquipmentHoldings();
            u.RecountHoldings();
        },
        [&](ScenRealForce& u) { scentest::ArmFromEstab(u); },
        [&](ScenRealForce&) {
            if (units.size() < 30)
                units.push_back(scentest::AddUnitUnder(*top, types[size_t(uniform(0, 4))], anywhere()));
        },
        [&](ScenRealForce& u) { u.SetFacing(level()); },  // nothing the sum reads
    };
    const P points[] = {P(10000, 10000), P(11500, 10500), P(8000, 9000)};
    const int32_t ranges[] = {3000, 1500};
    P point = points[0];
    int32_t range = ranges[0];
    int moved = 0;
    CPodFloat last;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        if (uniform(0, 2) == 0)
            changes[size_t(uniform(0, int(changes.size()) - 1))](*units[size_t(uniform(0, int(units.size()) - 1))]);
        if (uniform(0, 3) == 0) {
            point = points[uniform(0, 2)];
            range = ranges[uniform(0, 1)];
        }
        const ForceGroupValues* kept = side->SumRatioFiguresNear(point, range);
        std::vector<ScenRealForce*> near;
        side->CollectForcesNear(near, point, range);
        ForceGroupValues fresh;
        DetermineForceRatioValues(near, fresh);
        ASSERT_EQ(kept != nullptr, !near.empty());
        if (!kept)
            continue;
        ExpectSameRatioFigures(*kept, fresh);
        moved += fresh.combatPower != last ? 1 : 0;
        last = fresh.combatPower;
    }
    EXPECT_GT(moved, 60) << "the changes and queries should move the sums often";
}

// Past the size at which the side looks its units up in its grid, the side
// sums the units near a point from the sums of the last point, adding the
// units that came within reach and taking away those that left, and looking
// again only at the units changed since. The point slides along rows of units
// (now and then it jumps, or the range changes), and between queries come
// random changes: a unit moved, its men (to the top of their range, so that
// the sums stop there), rout, ratings (below zero too), levels, status, type
// or holdings changed, a type's own figures edited, more changes than the log
// of them holds, many changes of a few units, a unit added, or listed a second
// time as a damaged file might, or something the sums do not read. Every
// answer must equal a fresh sum.
TEST_F(TaskAnalysis, TheSidesSlidingNearbySumsEqualFreshOnesThroughRandomChanges)
{
    std::mt19937 random(29);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto level = [&] { return CPodFloat::FromRaw(uniform(-800, 4096)); };
    auto inRows = [&] { return P(uniform(4000, 16000), uniform(9500, 10500)); };
    const std::vector<EstabForce*> types = {estab.alliedInfantry, estab.alliedArmour, estab.alliedAntiTank,
                                            estab.alliedPlatoon, estab.alliedSPArtillery};
    std::vector<ScenRealForce*> units = {top, sub};
    for (int n = 0; n < 90; ++n)
        units.push_back(scentest::AddUnitUnder(*top, types[size_t(n) % types.size()],
                                               P(4000 + 250 * (n % 45), 9800 + 400 * (n / 45))));
    for (ScenRealForce* unit : units)
        scentest::ArmFromEstab(*unit);

    bool listedTwice = false;
    const std::vector<std::function<void(ScenRealForce&)>> changes = {
        [&](ScenRealForce& u) { u.SetLocation(inRows()); },
        [&](ScenRealForce& u) { u.SetPersonnel(uniform(0, 900)); },
        [&](ScenRealForce& u) { u.SetPersonnel(uniform(0, 3) == 0 ? INT32_MAX : uniform(0, 900)); },
        [&](ScenRealForce& u) { u.SetRoutStatus(uniform(0, 5)); },
        [&](ScenRealForce& u) { u.SetMorale(level()); },
        [&](ScenRealForce& u) { u.SetCohesion(level()); },
        [&](ScenRealForce& u) { u.SetGunLevel(level()); },
        [&](ScenRealForce& u) { u.SetStatus(uniform(0, 2) == 0 ? ScenBaseForce::kStatusDestroyed : 0); },
        [&](ScenRealForce& u) { u.SetEstab(types[size_t(uniform(0, int(types.size()) - 1))]); },
        [&](ScenRealForce& u) {
            u.ClearEquipmentHoldings();
            u.RecountHoldings();
        },
        [&](ScenRealForce& u) { scentest::ArmFromEstab(u); },
        [&](ScenRealForce& u) {
            // The type's units keep their stamps; another unit's change moves the revision.
            if (EstabForce* type = u.GetEstabForce())
                type->SetInfantryValue(uniform(0, 60));
            units[size_t(uniform(0, int(units.size()) - 1))]->SetFatigue(level());
        },
        [&](ScenRealForce& u) {
            u.SetLocation(inRows());
            ScenRealForce& other = *units[size_t(uniform(0, int(units.size()) - 1))];
            for (int n = 0; n < 9000; ++n)
                other.SetFatigue(level());
        },
        [&](ScenRealForce& u) {
            // More raises than the side has units, of a few units, yet fewer
            // than the log holds.
            u.SetLocation(inRows());
            for (int n = uniform(100, 1500); n > 0; --n)
                units[size_t(uniform(0, int(units.size()) - 1)) % 7]->SetFatigue(level());
        },
        [&](ScenRealForce&) {
            if (units.size() < 120)
                units.push_back(scentest::AddUnitUnder(*top, types[size_t(uniform(0, 4))], inRows()));
        },
        [&](ScenRealForce& u) {
            if (listedTwice)
                side->AddForce(&u);
        },
        [&](ScenRealForce& u) { u.SetFacing(level()); },  // nothing the sums read
        [&](ScenRealForce&) {},
    };
    P point(4000, 10000);
    int32_t range = 3000;
    int moved = 0;
    int saturated = 0;
    CPodFloat last;
    for (int step = 0; step < 700; ++step) {
        SCOPED_TRACE(step);
        listedTwice = step >= 600;
        for (int n = uniform(0, 2); n > 0; --n)
            changes[size_t(uniform(0, int(changes.size()) - 1))](*units[size_t(uniform(0, int(units.size()) - 1))]);
        const int move = uniform(0, 19);
        if (move == 0)
            point = inRows();
        else if (move == 1)
            range = uniform(0, 1) == 0 ? 3000 : uniform(200, 5000);
        else
            point = P(4000 + (point.GetX() - 4000 + uniform(0, 400)) % 12000, point.GetY());
        const ForceGroupValues* kept = side->SumRatioFiguresNear(point, range);
        std::vector<ScenRealForce*> near;
        side->CollectForcesNear(near, point, range);
        ForceGroupValues fresh;
        DetermineForceRatioValues(near, fresh);
        ASSERT_EQ(kept != nullptr, !near.empty());
        if (!kept)
            continue;
        ExpectSameRatioFigures(*kept, fresh);
        EXPECT_EQ(kept->condition, fresh.condition);
        EXPECT_EQ(kept->strengthProportion, fresh.strengthProportion);
        moved += fresh.combatPower != last ? 1 : 0;
        saturated += fresh.personnel == INT32_MAX ? 1 : 0;
        last = fresh.combatPower;
    }
    EXPECT_GT(moved, 300) << "the changes and the sliding point should move the sums often";
    EXPECT_GT(saturated, 20) << "some sums should stop at the top of their range";
}

} // namespace
