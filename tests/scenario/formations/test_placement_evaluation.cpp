// How a sub-force rates a placement record, and the sub-groups made of
// single sub-forces.
#include <gtest/gtest.h>

#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

namespace {

// A force record with the counts given and a guard record under it at the
// place, with the Personnel share given and no other.
struct Records {
    // The guards built below point at this member, so a Records object has to stay where it was
    // constructed; the guards of a copy would still name the original force as their parent.
    ForceGroupPlacement force;
    std::vector<ForceGroupPlacement> guards;

    Records(int personnel, CPodFloat share, const P& at, int role = kRoleLeftGuard)
    {
        // Indexing by category works because entry i of a new record carries code i; the record's
        // own look-ups go by that code, not by position.
        force.counts[kSharePersonnel].count = personnel;
        ForceGroupPlacement guard;
        guard.parent = &force;
        guard.role = role;
        // The record's pointer owns the new group, and the copy pushed into the vector shares it,
        // so no test has to delete it.
        guard.group = new ScenForceGroup();
        guard.shares[kSharePersonnel].share = share;
        guard.position = at;
        guards.push_back(guard);
    }
};

} // namespace

TEST(PlacementEvaluationTest, FitsMeasureWhatTheRecordStillNeeds)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    ScenTask* task = s.Task(s.Group(unit), kTaskMove, P(3000, 1000));
    // 0.1 of 100 men: the record needs 10.
    Records r(100, CPodFloat(0.1), P(1000, 1000));
    ASSERT_EQ(r.guards[0].GetTargetCount(kSharePersonnel), 10);

    // The fit is the gap to the target relative to the target: 15 men against 10 give 5 / 10 =
    // 0.5, 10 men give 0, and 5 men give 0.5 again. Too many and too few therefore count alike.
    struct Case {
        int brings;
        CPodFloat fit;
    };
    for (const Case& c : {Case{15, CPodFloat(0.5)}, Case{10, CPodFloat()}, Case{5, CPodFloat(0.5)}}) {
        // A new sub-force for each case keeps the counts and evaluations of the previous case out
        // of this one.
        CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 0);
        sub->SetCount(kSharePersonnel, c.brings);
        sub->EvaluatePlacements(r.guards, 600, *task);
        const PlacementEvaluation& e = sub->GetPlacementEvaluations().at(0);
        EXPECT_EQ(e.fits[kSharePersonnel].fit, c.fit) << c.brings;
        // Nothing targeted nor received, and the force has none: fit 0.
        EXPECT_EQ(e.fits[kShareArmour].fit, CPodFloat());
        // The unit stands on the record's position, so the distance adds nothing to the misfit.
        // Only the Personnel fit is left over the divisor 9, which is the seven categories plus
        // the distance's weight of 2: for 15 men that is 0.5 / 9.
        EXPECT_EQ(e.distance, 0);
        // Mean of the fits and the distance weighted 2.0 for a flank guard.
        EXPECT_EQ(e.misfit, c.fit / CPodFloat(9));
        // The look-up takes the record's address, so the vector must not be reallocated between
        // evaluation and query. The score is the misfit itself, which makes a lower value the
        // better match.
        EXPECT_EQ(sub->GetPlacementScore(&r.guards[0]), e.misfit);
    }
}

TEST(PlacementEvaluationTest, ACategoryNobodyTargetsIsMeasuredAgainstTheSubForcesShareOfTheForce)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    ScenTask* task = s.Task(s.Group(unit), kTaskMove, P(3000, 1000));
    Records r(100, CPodFloat(0.1), P(1000, 1000));
    // The guard still has no Armour share, so its target stays 0 although the force now owns 30.
    r.force.counts[kShareArmour].count = 30;
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 0);
    sub->SetCount(kShareArmour, 5);
    // One record: the step is 1/2, so the sub-force's part of 30 is 15.
    sub->EvaluatePlacements(r.guards, 600, *task);
    // Here the fit is the plain quotient 5 / 15, not the gap of 10 over 15 that a targeted
    // category would give.
    EXPECT_EQ(sub->GetPlacementEvaluations()[0].fits[kShareArmour].fit, CPodFloat::Ratio(5, 15));
    // With the parent's count at 0 the fit stays 0 whatever is brought.
    r.force.counts[kShareArmour].count = 0;
    // A second evaluation has to replace the first list, not extend it; otherwise index 0 would
    // still show the old 1/3.
    sub->EvaluatePlacements(r.guards, 600, *task);
    EXPECT_EQ(sub->GetPlacementEvaluations()[0].fits[kShareArmour].fit, CPodFloat());
}

TEST(PlacementEvaluationTest, AHoldingSubForceNearTheRecordCountsHalfItsDistanceOutsideMovingTasks)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    Records r(100, CPodFloat(0.1), P(1100, 1000), kRoleAdvanceGuard);
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 0);
    sub->SetHoldsPosition(true);
    // One is 4096 in raw units, so 100 / 600 comes to about raw 682 and its half to 341. The cases
    // compare raw values so that the halving is checked to the last digit.
    const CPodFloat full = CPodFloat::Ratio(100, 600);

    struct Case {
        int taskType;
        int32_t extent;
        bool holds;
        int32_t ratioRaw;
    };
    // Halving takes three conditions together: the sub-force holds its position, the task is
    // neither Move nor Reorg, and the distance is within a third of the extent. The first row
    // meets them, since 600 / 3 = 200 covers the 100; each later row breaks exactly one.
    const Case cases[] = {
        {kTaskDefend, 600, true, full.GetRaw() / 2},
        {kTaskMove, 600, true, full.GetRaw()},
        {kTaskReorg, 600, true, full.GetRaw()},
        {kTaskDefend, 600, false, full.GetRaw()},
        // 299 / 3 is below 100: too far to count as standing there.
        {kTaskDefend, 299, true, CPodFloat::Ratio(100, 299).GetRaw()},
    };
    for (const Case& c : cases) {
        ScenTask* task = s.Task(s.Group(unit), c.taskType, P(3000, 1000));
        // The evaluation reads this flag, so it has to be set before the call below.
        sub->SetHoldsPosition(c.holds);
        sub->EvaluatePlacements(r.guards, c.extent, *task);
        const PlacementEvaluation& e = sub->GetPlacementEvaluations()[0];
        EXPECT_EQ(e.distance, 100);
        EXPECT_EQ(e.distanceRatio.GetRaw(), c.ratioRaw) << c.taskType << " " << c.extent;
    }
}

TEST(PlacementEvaluationTest, AForceWithoutExtentGivesDistanceRatioZero)
{
    SubForceWorld s;
    ScenRealForce* unit = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    ScenTask* task = s.Task(s.Group(unit), kTaskDefend, P(3000, 1000));
    Records r(100, CPodFloat(0.1), P(2000, 1000));
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(unit, 0);
    // The extent is the divisor of the distance ratio, so 0 needs its own answer. The ratio
    // becomes 0 while the distance itself is still reported as 1000.
    sub->EvaluatePlacements(r.guards, 0, *task);
    EXPECT_EQ(sub->GetPlacementEvaluations()[0].distance, 1000);
    EXPECT_EQ(sub->GetPlacementEvaluations()[0].distanceRatio, CPodFloat());
}

TEST(PlacementEvaluationTest, ABaseBringsHalfItsCounts)
{
    SubForceWorld s;
    ScenRealForce* base = s.Unit(s.estab.axisSupply, nullptr, P(1000, 1000));
    ScenTask* task = s.Task(s.Group(base), kTaskMove, P(3000, 1000));
    Records r(100, CPodFloat(0.1), P(1000, 1000));
    CPodPtr<ScenSubForceGroup> sub = s.LoneSubForce(base, 0);
    // 20 men halve to 10, exactly what the record needs, so the fit is 0. Without the halving it
    // would be 10 / 10 = 1.
    sub->SetCount(kSharePersonnel, 20);
    sub->EvaluatePlacements(r.guards, 600, *task);
    EXPECT_EQ(sub->GetPlacementEvaluations()[0].fits[kSharePersonnel].fit, CPodFloat());
    // 30 men halve to 15, and 5 over the target of 10 gives 0.5.
    sub->SetCount(kSharePersonnel, 30);
    sub->EvaluatePlacements(r.guards, 600, *task);
    EXPECT_EQ(sub->GetPlacementEvaluations()[0].fits[kSharePersonnel].fit, CPodFloat(0.5));
}

TEST(PlacementEvaluationTest, ASubForceWorsensARecordItWouldOverfill)
{
    SubForceWorld s;
    ScenRealForce* a = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    ScenRealForce* b = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    Records r(100, CPodFloat(0.1), P(1000, 1000));
    r.guards[0].group->SetRootForce(a);
    // Unit a has already brought 8 of the 10 men needed, which leaves a gap of 2.
    r.guards[0].counts[kSharePersonnel].count = 8;
    CPodPtr<ScenSubForceGroup> small = s.LoneSubForce(b, 0);
    small->SetCount(kSharePersonnel, 2);
    CPodPtr<ScenSubForceGroup> large = s.LoneSubForce(b, 0);
    large->SetCount(kSharePersonnel, 40);
    // Adding 2 closes the gap (8 + 2 = 10), while adding 40 turns it into an excess of 38. Neither
    // sub-force has gone through EvaluatePlacements, so the answer must not depend on an earlier
    // evaluation.
    EXPECT_FALSE(small->WouldWorsenPlacement(r.guards, 600, r.guards[0]));
    EXPECT_TRUE(large->WouldWorsenPlacement(r.guards, 600, r.guards[0]));
}

TEST(PlacementEvaluationTest, FillersAndInSituGuardsTakeTheSubForceWithARecordOfTheirOwn)
{
    SubForceWorld s;
    ScenRealForce* div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(1000, 1000));
    ScenRealForce* bn = s.Unit(s.estab.alliedInfantry, div, P(1100, 1000));
    // The platoon gives the battalion's sub-force a second node, which shows below whether the
    // whole branch is taken over or just its root.
    s.Unit(s.estab.alliedPlatoon, bn, P(1150, 1000));
    ScenForceGroup* group = s.Group(div);
    ScenTask* task = s.Task(group, kTaskDefend, P(2000, 2000));
    task->SetAutoExtent(false);
    ScenForceFormation* formation = s.Formation(2);
    // The records made below keep a pointer to this one as their parent, so it has to outlive
    // them.
    ForceGroupPlacement force = ForceRecord(*group);

    struct Case {
        int role;
        int32_t angleRaw;
        bool restrictSupport;
    };
    const Case cases[] = {
        {kRoleInSituGuard, 0, true},
        {kRoleLineFiller, 12868, true},
        {kRoleSupportFiller, 12868, false},
        {kRoleInSituFiller, 0, true},
    };
    std::vector<ForceGroupPlacement> records;
    for (const Case& c : cases) {
        // Each pass collects the sub-forces anew, because the previous pass marked its own as
        // assigned. The records and the formation carry over and grow by one entry a pass.
        SubForceList subs;
        CollectSubForces(*group, subs);
        ScenSubForceGroup& sub = *subs.at(0);
        ScenFormationSubGroup* made = nullptr;
        switch (c.role) {
        case kRoleInSituGuard: made = formation->AddInSituGuard(*task, records, sub, force); break;
        case kRoleLineFiller: made = formation->AddLineFiller(*task, records, sub, force); break;
        case kRoleSupportFiller: made = formation->AddSupportFiller(*task, records, sub, force); break;
        default: made = formation->AddInSituFiller(*task, records, sub, force); break;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetRole(), c.role);
        EXPECT_EQ(made->GetOffsetAngle().GetRaw(), c.angleRaw);
        EXPECT_EQ(made->GetOwnerFormation(), formation);
        EXPECT_FALSE(made->IsOpenOrder());
        EXPECT_EQ(made->GetRootForce(), bn);
        EXPECT_EQ(made->GetNodeCount(), 2);
        // Collected sub-forces belong to no database; the sub-group made from one does.
        EXPECT_NE(made->GetDatabase(), nullptr);
        EXPECT_EQ(sub.IsAssigned(), 1);

        // The new record is the last in the vector, and this reference holds only until the next
        // pass appends another.
        const ForceGroupPlacement& record = records.back();
        EXPECT_EQ(record.group.Get(), made);
        EXPECT_EQ(record.parent, &force);
        EXPECT_EQ(record.role, c.role);
        EXPECT_EQ(record.restrictSupport, c.restrictSupport);
        EXPECT_FALSE(record.artilleryOnly);
        EXPECT_EQ(record.priority, CPodFloat(1));
        // The record claims no share and reports no men although the sub-force has joined its
        // group, so its targets are 0 in every category.
        for (int i = 0; i < kShareCategoryCount; ++i) {
            EXPECT_EQ(record.GetShare(i), CPodFloat());
            EXPECT_EQ(record.GetCount(i), 0);
        }
    }
    EXPECT_EQ(records.size(), 4u);
    // The literal codes also pin the numbers behind the role constants, so renumbering the roles
    // fails here.
    EXPECT_EQ(Roles(*formation), (std::vector<int>{6, 7, 8, 9}));
}
