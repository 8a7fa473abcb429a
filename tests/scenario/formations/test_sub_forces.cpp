// Sub-forces: their collection from a force, the bookkeeping of joins, and
// how they rate the objectives of a mission.
#include <gtest/gtest.h>

#include "ai/plans/ForceRatio.h"
#include "ai/plans/SubForceDistribution.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

namespace {

// Repeats the random factor between 0.9 and 1.1 that ScoreObjective applies. The generator is
// shared state, so a caller has to set the same seed again before scoring, and the two agree only
// while this is the first number ScoreObjective draws.
CPodFloat Chance(uint32_t seed)
{
    ZRRandom::SetSeed(seed);
    return CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.9), CPodFloat(1.1), 0);
}

} // namespace

TEST(SubForceTest, ARootWithThreeSubordinatesGivesThreeSubForcesInNodeOrder)
{
    SubForceWorld s;
    ScenRealForce* div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(2000, 2000));
    ScenRealForce* bn = s.Unit(s.estab.alliedInfantry, div, P(2100, 2000));
    ScenRealForce* hq = s.Unit(s.estab.alliedDivisionHQ, div, P(2200, 2000));
    s.Unit(s.estab.alliedPlatoon, hq, P(2300, 2000));
    s.Unit(s.estab.alliedPlatoon, hq, P(2400, 2000));
    ScenRealForce* at = s.Unit(s.estab.alliedAntiTank, div, P(2500, 2000));

    SubForceList subs;
    // Each direct subordinate of the root becomes one sub-force together with everything below it,
    // and the root itself belongs to none of them.
    CollectSubForces(*s.Group(div), subs);
    // The entries are indexed below, so a wrong size has to end the test.
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0]->GetRootForce(), bn);
    EXPECT_EQ(subs[1]->GetRootForce(), hq);
    EXPECT_EQ(subs[2]->GetRootForce(), at);
    // The headquarters and its two platoons make 3 nodes; the platoons do not become sub-forces of
    // their own.
    EXPECT_EQ(subs[1]->GetNodeCount(), 3);
    EXPECT_EQ(subs[0]->GetNodeCount(), 1);
    // Personnel is counted whole; the other categories with condition.
    const ForceGroupValues& v = *subs[1]->GetValues(false);
    EXPECT_EQ(subs[1]->GetCount(kSharePersonnel), v.personnel);
    EXPECT_EQ(subs[1]->GetCount(kShareInfantry), CPodFloatToInt(CPodFloat(v.infantryValue) * v.condition));
    // Code 7 is past the last category and counts as 0.
    EXPECT_EQ(subs[1]->GetCount(7), 0);
    // New sub-forces are unassigned working copies outside the database, so the list is what holds
    // them.
    for (const auto& sub : subs) {
        EXPECT_EQ(sub->IsAssigned(), 0);
        EXPECT_EQ(sub->GetDatabase(), nullptr);
    }

    // A root without subordinates has nothing to split off, so the list stays empty instead of
    // receiving the root.
    SubForceList none;
    CollectSubForces(*s.Group(bn), none);
    EXPECT_TRUE(none.empty());
}

TEST(SubForceTest, JoinsKeepTheAssignmentCodesAndTheGroupsHeaded)
{
    SubForceWorld s;
    ScenRealForce* company = s.Unit(s.estab.alliedInfantry, nullptr, P(2000, 2000));
    ScenRealForce* platoon = s.Unit(s.estab.alliedPlatoon, company, P(2100, 2000));
    // The subordinate comes first on purpose: the company then joins a group that the platoon
    // already heads.
    SubForceList all = {s.LoneSubForce(platoon, 10), s.LoneSubForce(company, 10)};

    ForceGroupPlacement slot;
    slot.group = new ScenForceGroup();
    // The first to join an empty group becomes its root, which gives code 1 and one group headed.
    // Its counts are added to the slot.
    AssignSubForceToSubGroup(slot, *all[0], all);
    EXPECT_EQ(all[0]->IsAssigned(), 1);
    EXPECT_EQ(all[0]->GetGroupsHeaded(), 1);
    EXPECT_EQ(slot.GetCount(kSharePersonnel), all[0]->GetCount(kSharePersonnel));

    // The superior takes over the root: it heads the group, the platoon lies in it.
    AssignSubForceToSubGroup(slot, *all[1], all);
    EXPECT_EQ(slot.group->GetRootForce(), company);
    EXPECT_EQ(all[1]->IsAssigned(), 1);
    EXPECT_EQ(all[1]->GetGroupsHeaded(), 1);
    // Code 2 marks a member lying below another root. The company's join changes the platoon's
    // bookkeeping too, and the list passed along is what holds that platoon.
    EXPECT_EQ(all[0]->IsAssigned(), 2);
    EXPECT_EQ(all[0]->GetGroupsHeaded(), 0);

    // An objective's group: strength and line units follow the group.
    SubForceObjective objective;
    objective.group = new ScenForceGroup();
    // Starting from 0 makes sure that the strength checked below comes from the join.
    objective.strength = CPodFloat();
    SubForceList other = {s.LoneSubForce(company, 10)};
    other[0]->SetGroupsHeaded(0);
    AssignSubForceToSlot(objective, *other[0], other);
    // Read after the join, since the expected strength is that of the group as it then stands: its
    // anti-personnel value times its condition.
    const ForceGroupValues& v = *objective.group->GetValues(false);
    EXPECT_EQ(objective.strength, CPodFloat(v.GetAntiPersonnelValue(1, 0)) * v.condition);
    EXPECT_EQ(objective.hasLineUnits, v.HasLineUnits());
    EXPECT_EQ(other[0]->IsAssigned(), 1);
}

TEST(SubForceTest, DistanceFactorsOfNearAndShortRangeObjectives)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 100);

    struct Case {
        int32_t distance;
        int32_t range;
        CPodFloat strengthRatio;
        CPodFloat distanceFactor;
    };
    // The first two rows both lie at half the range, yet the shorter one is expected to score 1.5
    // times as high, 1.125 against 0.75. At distance 0 the factor is exactly 1.
    const Case cases[] = {
        {1500, 3000, CPodFloat(1), CPodFloat(0.75)},
        {1000, 2000, CPodFloat(0.5), CPodFloat(1.125)},
        {0, 3000, CPodFloat(1), CPodFloat(1)},
    };
    for (const Case& c : cases) {
        SubForceObjective o;
        o.range = c.range;
        ObjectiveEvaluation e;
        e.distance = c.distance;
        e.strengthRatio = c.strengthRatio;
        e.neededRatio = CPodFloat(0.5);
        e.forceRatio = CPodFloat(1);
        const CPodFloat chance = Chance(77);
        // The strength part is worked out separately from the strength ratio, which leaves the
        // distance factor as the one value each row puts to the test.
        const CPodFloat strengthFit = CPodFloat::Interpolate(c.strengthRatio, CPodFloat(0.5), CPodFloat(1), 0);
        // Chance has already used a number from the generator, so the seed is set again to let
        // ScoreObjective draw the same one.
        ZRRandom::SetSeed(77);
        // Fixed-point products lose digits at each step, so exact equality also depends on the
        // order in which the factors are multiplied.
        EXPECT_EQ(sub->ScoreObjective(o, e), CPodFloat(1) * strengthFit * c.distanceFactor * chance)
            << c.distance << " of " << c.range;
    }
}

TEST(SubForceTest, ABaseCountsHalfItsStrengthAndHalfItsForceRatio)
{
    SubForceWorld s;
    ScenRealForce* base = s.Unit(s.estab.axisSupply, nullptr, P(1000, 1000));
    ScenRealForce* line = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    std::vector<SubForceObjective> objectives(1);
    objectives[0].location = P(2000, 1000);
    objectives[0].requiredStrength = CPodFloat(40);
    objectives[0].enemyProfile = DefaultEnemyProfile;

    CPodPtr<ScenSubForceGroup> baseSub = s.LoneSubForce(base, 100);
    CPodPtr<ScenSubForceGroup> lineSub = s.LoneSubForce(line, 100);
    baseSub->EvaluateObjectives(objectives);
    lineSub->EvaluateObjectives(objectives);
    const ObjectiveEvaluation& b = baseSub->GetObjectiveEvaluations().at(0);
    const ObjectiveEvaluation& l = lineSub->GetObjectiveEvaluations().at(0);
    // 100 / 40 = 2.5 with 60 to spare. The base counts as 50, which gives 50 / 40 = 1.25 and 10 to
    // spare.
    EXPECT_EQ(l.strengthRatio, CPodFloat(100) / CPodFloat(40));
    EXPECT_EQ(l.surplus, 60);
    EXPECT_EQ(b.strengthRatio, CPodFloat(50) / CPodFloat(40));
    EXPECT_EQ(b.surplus, 10);
    const CPodFloat ratio = GetForceRatio(*lineSub->GetValues(false), DefaultEnemyProfile, CPodFloat(1), CPodFloat(1));
    EXPECT_EQ(l.forceRatio, ratio);
    // The expected value comes from the line unit's ratio, which works because both lone
    // sub-forces were given the same strength and face the same enemy profile.
    EXPECT_EQ(b.forceRatio, ratio / 2);
    EXPECT_EQ(l.distance, 1000);
    EXPECT_EQ(l.reachCode, 0);
}

TEST(SubForceTest, AnObjectiveOutOfReachEndsTheEvaluationsAndFootReachHalvesTheRatio)
{
    SubForceWorld s(40, 40);
    // A lake block and a marsh block that only men on foot cross.
    for (int c = 20; c < 25; ++c)
        for (int r = 20; r < 25; ++r) {
            // Columns 20 to 24 of rows 20 to 24 become lake, and columns 10 to 14 of the same rows
            // become marsh.
            s.w.Put(c, r, TerrainCode::kLake);
            s.w.Put(c - 10, r, TerrainCode::kMarsh);
        }
    // A motorised company: the marsh is reached only by its men on foot.
    ScenRealForce* unit = s.Unit(s.estab.alliedAntiTank, nullptr, P(550, 550));
    // The case rests on this movement class, so a change in the test estab stops here instead of
    // failing obscurely further down.
    ASSERT_EQ(unit->GetMovementClass(), 5);
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 100);
    // One man on foot is enough to open the marsh to the sub-force.
    sub->GetValues(false)->footCount = 1;

    // Cells are 100 wide, so 1250 falls in column 12 of the marsh and 2250 in column 22 of the
    // lake. The order matters: the lake comes third, with an objective outside both blocks after
    // it.
    std::vector<SubForceObjective> objectives(4);
    objectives[0].location = P(550, 1550);
    objectives[1].location = P(1250, 2250); // marsh
    objectives[2].location = P(2250, 2250); // lake
    objectives[3].location = P(550, 2550);
    for (SubForceObjective& o : objectives)
        o.enemyProfile = DefaultEnemyProfile;
    sub->EvaluateObjectives(objectives);

    const auto& evaluations = sub->GetObjectiveEvaluations();
    // The evaluation ends at the lake, so the fourth objective gets no entry either, although it
    // lies outside both blocks. The list can thus be shorter than the list of objectives.
    ASSERT_EQ(evaluations.size(), 2u);
    EXPECT_EQ(evaluations[0].reachCode, 0);
    EXPECT_EQ(evaluations[1].reachCode, 1);
    EXPECT_EQ(evaluations[1].forceRatio, evaluations[0].forceRatio / 2);
    // Asking for an objective without an entry gives score 0, not an error.
    EXPECT_EQ(sub->GetObjectiveScore(&objectives[2]), CPodFloat());
    EXPECT_EQ(sub->GetObjectiveScore(&objectives[3]), CPodFloat());
}

TEST(SubForceTest, AnArtilleryObjectiveExcludesASubForceThatIsNotAllBombardingArtillery)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 100);
    SubForceObjective plain;
    SubForceObjective artillery;
    artillery.needsArtillery = true;
    // The flag is written straight into the sub-force's stored values, which ScoreObjective then
    // reads. Evaluation and seed are the same in each call, so results differ only through the
    // objective and the flag.
    auto score = [&](const SubForceObjective& o, bool allArtillery, bool& excluded) {
        sub->GetValues(false)->allArtilleryBombard = allArtillery;
        ObjectiveEvaluation e;
        e.strengthRatio = CPodFloat(0.5);
        e.neededRatio = CPodFloat(0.5);
        e.forceRatio = CPodFloat(1);
        ZRRandom::SetSeed(99);
        const CPodFloat result = sub->ScoreObjective(o, e);
        excluded = e.excluded;
        return result;
    };
    bool excluded = false;
    const CPodFloat open = score(plain, false, excluded);
    EXPECT_FALSE(excluded);
    // Exclusion leaves a hundredth of the open score instead of 0, so the flag, not the score,
    // tells that the objective is ruled out.
    EXPECT_EQ(score(artillery, false, excluded), open * CPodFloat(0.01));
    EXPECT_TRUE(excluded);
    // The same objective costs nothing once the whole sub-force is bombarding artillery.
    EXPECT_EQ(score(artillery, true, excluded), open);
    EXPECT_FALSE(excluded);
}

TEST(SubForceTest, ScoresStayWithinZeroAndOneWithTheDoublingFactors)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 100);
    ForceGroupValues& v = *sub->GetValues(false);
    // These values, together with the defended area and the objective at the unit's own position,
    // bring in the factors that double a score.
    v.averageDeployment = 5;
    v.infantryValue = 10;
    ScenTask* task = s.Task(s.Group(unit), kTaskDefend, P(1000, 1000));
    task->SetFrontage(2000);
    task->SetDepth(2000);
    SubForceObjective o;
    o.task = task;
    o.location = P(1000, 1000);
    o.range = 1000;
    // Different seeds move the random factor about between 0.9 and 1.1, so the bounds are tried
    // with low and high draws alike.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        ZRRandom::SetSeed(seed);
        ObjectiveEvaluation e;
        e.strengthRatio = CPodFloat(1);
        e.neededRatio = CPodFloat(0.5);
        e.forceRatio = CPodFloat(1);
        const CPodFloat score = sub->ScoreObjective(o, e);
        EXPECT_GE(score, CPodFloat());
        EXPECT_LE(score, CPodFloat(1));
    }
    // Without the clamp the doubled score would pass 1.
    ZRRandom::SetSeed(3);
    ObjectiveEvaluation e;
    e.strengthRatio = CPodFloat(1);
    e.neededRatio = CPodFloat(0.5);
    e.forceRatio = CPodFloat(1);
    // A single doubling would give at least 0.9 x 2 = 1.8 here, so exactly 1 can only come from
    // the upper limit.
    EXPECT_EQ(sub->ScoreObjective(o, e), CPodFloat(1));
}

TEST(SubForceTest, ARequiredStrengthOfZeroIsMetWithTheWholeStrengthToSpare)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 100);
    std::vector<SubForceObjective> objectives(1);
    objectives[0].location = P(1500, 1000);
    // The required strength is the divisor of the strength ratio, so 0 is a special case: the
    // ratio is set to 1, and the surplus is 100 - 0 = 100.
    objectives[0].requiredStrength = CPodFloat();
    objectives[0].priority = CPodFloat();
    sub->EvaluateObjectives(objectives);
    const ObjectiveEvaluation& e = sub->GetObjectiveEvaluations().at(0);
    EXPECT_EQ(e.strengthRatio, CPodFloat(1));
    EXPECT_EQ(e.surplus, 100);
    EXPECT_GE(e.score, CPodFloat());
    EXPECT_LE(e.score, CPodFloat(1));
}

TEST(SubForceTest, RescoringRulesOutTheOtherObjectivesOfASingleUnitThatJoinedOne)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    SubForceList all = {s.LoneSubForce(unit, 100)};
    std::vector<SubForceObjective> objectives(2);
    objectives[0].location = P(1500, 1000);
    objectives[1].location = P(3000, 1000);
    for (SubForceObjective& o : objectives) {
        // A join places the sub-force in the objective's group, so the group has to exist
        // beforehand.
        o.group = new ScenForceGroup();
        o.requiredStrength = CPodFloat(30);
    }
    all[0]->EvaluateObjectives(objectives);
    // The order counts: rescoring takes no objectives and works on the evaluations made before,
    // while the join decides which objective the sub-force now belongs to.
    AssignSubForceToSlot(objectives[0], *all[0], all);
    all[0]->RescoreObjectives();
    const auto& evaluations = all[0]->GetObjectiveEvaluations();
    EXPECT_FALSE(evaluations[0].excluded);
    // A single unit cannot be divided, so after joining the first objective it has nothing left
    // for the second.
    EXPECT_TRUE(evaluations[1].excluded);
    // -99 lies far below the 0 to 1 of ordinary scores, so a ruled-out objective ranks behind any
    // that is still open.
    EXPECT_EQ(evaluations[1].score, CPodFloat(-99));
}

TEST(SubForceTest, RescoringRatesTheFreeStrengthFromTheCentreOfTheJoinedObjectives)
{
    SubForceWorld s;
    ScenRealForce* company = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    s.Unit(s.estab.alliedPlatoon, company, P(1000, 1100));
    // The group is copied whole, company and platoon, because a sub-force of more than one unit
    // can still serve a second objective.
    CPodPtr<ScenSubForceGroup> sub(new ScenSubForceGroup());
    s.Group(company)->CopyTo(*sub);
    ForceGroupValues& v = SubForceWorld::Freeze(*sub);
    // Each band gets the same 100, so the strength is the same whichever band is asked for.
    for (int band = 0; band < ForceGroupValues::kBandCount; ++band)
        v.antiPersonnel[1][band] = 100;
    SubForceList all = {sub};
    std::vector<SubForceObjective> objectives(2);
    objectives[0].location = P(1000, 3000);
    objectives[1].location = P(5000, 3000);
    for (SubForceObjective& o : objectives) {
        o.group = new ScenForceGroup();
        o.requiredStrength = CPodFloat(30);
    }
    sub->EvaluateObjectives(objectives);
    AssignSubForceToSlot(objectives[0], *sub, all);
    sub->RescoreObjectives();
    const auto& evaluations = sub->GetObjectiveEvaluations();
    // 70 left free; the second objective is measured from the first.
    EXPECT_EQ(evaluations[1].strengthRatio, CPodFloat(70) / CPodFloat(30));
    // The joined objective takes 30 of the 100, leaving 70, and the 30 required here leave 40.
    EXPECT_EQ(evaluations[1].surplus, 40);
    // From (1000, 3000) to (5000, 3000) is 4000. Measured from the company's own position it would
    // be about 4472, so the starting point has moved to the joined objective.
    EXPECT_EQ(evaluations[1].distance, 4000);
    // Unlike the single unit in the previous test, this sub-force stays available for the second
    // objective.
    EXPECT_FALSE(evaluations[1].excluded);
}
