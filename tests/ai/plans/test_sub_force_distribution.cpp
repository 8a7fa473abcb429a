// Dealing sub-forces to the guards of a formation: who may join a guard, the
// planner's ratios and nearest-unit search, and a whole dealing pinned unit by
// unit.
#include <gtest/gtest.h>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "estab/EstabFormationEffects.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/SubForceDistribution.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

// Tests the dealing from its single rules up to whole runs. The threshold table, the distance
// search, the joining rule and the rout mode are each checked alone with hand-set units. The
// larger tests then make the same calls in order: a core record from the force, the sub-forces
// collected from it, the guards built by the formation, and last the dealing. That last call
// changes everything it shares with the tests: it adds or drops records, marks the sub-forces as
// assigned and fills the formation's sub-groups, so each whole run starts from a world of its own.
TEST(SubForceDistributionTest, TaskRatioThresholdsByTaskTypeAndFlag)
{
    // The two doubles are the thresholds expected with the flag false and with it true:
    // kTaskSecure must give 1.5 without it and 0.2 with it.
    struct Case {
        int type;
        double clear;
        double set;
    };
    // Where both columns agree the flag must make no difference. The rows for -1 and 27 pass bare
    // numbers instead of named types and expect 0, so a type without a ratio gives zero and does
    // not fail.
    const Case cases[] = {
        {kTaskMove, 0.75, 0.75},      {kTaskProbe, 0.33, 0.33},        {kTaskAttack, 1.5, 1.5},
        {kTaskDestroy, 1.5, 1.5},     {kTaskSecure, 1.5, 0.2},         {kTaskSecureCrossing, 1.5, 0.2},
        {kTaskDefend, 1.5, 0.2},      {kTaskExit, 1.5, 0.2},           {kTaskReorg, 1.5, 0.2},
        {kTaskConstructBridge, 1.5, 0.2}, {kTaskAssault, 0.2, 0.2},    {kTaskCrossRiverAssault, 0.2, 0.2},
        {kTaskBombard, 0.5, 0.5},     {kTaskOnCallSupport, 0.5, 0.5},  {kTaskFire, 0.5, 0.5},
        {kTaskHold, 0, 0},            {kTaskDelay, 1.5, 0.1},          {kTaskDenyCrossing, 1.5, 0.1},
        {kTaskWithdraw, 1.5, 0},      {kTaskRest, 999, 0.5},           {kTaskDummy18, 0, 0},
        {kTaskBlank, 0, 0},           {-1, 0, 0},                      {27, 0, 0},
    };
    for (const Case& c : cases) {
        // The expected double goes through the same CPodFloat conversion, so fractions such as
        // 0.33 are compared as the type stores them and need no tolerance.
        EXPECT_EQ(GetTaskRatioThreshold(c.type, false), CPodFloat(c.clear)) << c.type;
        EXPECT_EQ(GetTaskRatioThreshold(c.type, true), CPodFloat(c.set)) << c.type;
    }
}

TEST(SubForceDistributionTest, TheClosestUnitWithinRangeFirstOfEqualDistances)
{
    SubForceWorld s;
    // The three units form a right angle: from (1300, 1300) both battalions are exactly 300 away
    // and the headquarters about 424.
    ScenRealForce* div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(1000, 1000));
    ScenRealForce* a = s.Unit(s.estab.alliedInfantry, div, P(1300, 1000));
    ScenRealForce* b = s.Unit(s.estab.alliedInfantry, div, P(1000, 1300));
    ScenForceGroup* group = s.Group(div);
    // At equal distance the battalion created first wins. The next two points lie 10 from one
    // battalion and over 400 from the other, so there distance alone decides.
    EXPECT_EQ(GetClosestUnit(*group, 99999, P(1300, 1300), false), a);
    EXPECT_EQ(GetClosestUnit(*group, 99999, P(1310, 1000), false), a);
    EXPECT_EQ(GetClosestUnit(*group, 99999, P(1000, 1310), false), b);
    // With the last argument true, the battalion standing on the very point is passed over and the
    // headquarters 300 away is the answer.
    EXPECT_EQ(GetClosestUnit(*group, 99999, P(1300, 1000), true), div);
    // The range is inclusive: 299 finds nobody and gives null, while 300 still reaches a unit at
    // exactly that distance.
    EXPECT_EQ(GetClosestUnit(*group, 299, P(1300, 1300), false), nullptr);
    EXPECT_EQ(GetClosestUnit(*group, 300, P(1300, 1300), false), a);
}

TEST(SubForceDistributionTest, WhoMayJoinASubGroup)
{
    SubForceWorld s;
    ScenRealForce* div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(1000, 1000));
    ScenRealForce* line = s.Unit(s.estab.alliedInfantry, div, P(1100, 1000));
    ScenRealForce* lineSupport = s.Unit(s.estab.alliedAntiTank, div, P(1200, 1000));
    ScenRealForce* support = s.Unit(s.estab.axisArtillery, div, P(1300, 1000));
    ScenRealForce* base = s.Unit(s.estab.axisSupply, div, P(1400, 1000));
    ScenRealForce* off = s.Unit(s.estab.alliedInfantry, div, P(1500, 1000), 2);
    // The joining rules below turn on these combat classes. If the test establishment changed
    // them, the later checks would no longer test what they say, so the test stops here.
    ASSERT_EQ(lineSupport->GetEstabForce()->GetCombatClass(), 1);
    ASSERT_EQ(support->GetEstabForce()->GetCombatClass(), 2);

    ForceGroupPlacement core = ForceRecord(*s.Group(div));
    ForceGroupPlacement guard;
    // The guard keeps a plain pointer to the core record, as do the records copied from it, so the
    // core has to outlive them all.
    guard.parent = &core;
    guard.group = new ScenForceGroup();
    guard.role = kRoleLeftGuard;
    guard.restrictSupport = true;
    ForceGroupPlacement filler = guard;
    // The copy would otherwise go on using the guard's group. The filler needs an empty one of its
    // own, because the guard's group is given a Line unit as its root further down.
    filler.group = new ScenForceGroup();
    filler.role = kRoleSupportFiller;
    filler.restrictSupport = false;

    // Each check asks for its own sub-force, so the mark set on one of them below does not carry
    // over to later checks of the same battalion.
    auto sub = [&](ScenRealForce* u) { return s.LoneSubForce(u, 10); };
    EXPECT_TRUE(CanJoinSubGroup(guard, *sub(line), 0));
    // Refusals are tried in mode 2, the most lenient mode in the rout table below, so that the
    // rout rule cannot be what turns these units away.
    EXPECT_FALSE(CanJoinSubGroup(guard, *sub(base), 2));
    EXPECT_FALSE(CanJoinSubGroup(guard, *sub(off), 2));
    // Line support joins a restricted guard only with the force's head not a
    // Line unit and a mode past 0.
    EXPECT_FALSE(CanJoinSubGroup(guard, *sub(lineSupport), 0));
    EXPECT_TRUE(CanJoinSubGroup(guard, *sub(lineSupport), 1));
    // Support units join only fillers.
    EXPECT_FALSE(CanJoinSubGroup(guard, *sub(support), 2));
    EXPECT_TRUE(CanJoinSubGroup(filler, *sub(support), 0));
    // Once the guard holds a Line unit, restricted or not no longer matters.
    guard.group->SetRootForce(line);
    EXPECT_TRUE(CanJoinSubGroup(guard, *sub(lineSupport), 0));

    CPodPtr<ScenSubForceGroup> taken = sub(line);
    // The filler accepts this battalion when it is free. With the mark at 2 it is refused even in
    // mode 2.
    taken->SetAssigned(2);
    EXPECT_FALSE(CanJoinSubGroup(filler, *taken, 2));

    // Rout modes.
    struct Case {
        int rout;
        // Indexed by mode. Status 2 needs mode 1 or higher, 3 and 5 need mode 2, and 0, 1 and 4
        // pass in all three. The statuses are not in order of severity, so a plain greater-than
        // test on the number would wrongly refuse 4.
        bool accepted[3];
    };
    const Case cases[] = {
        {0, {true, true, true}}, {1, {true, true, true}},  {2, {false, true, true}},
        {3, {false, false, true}}, {4, {true, true, true}}, {5, {false, false, true}},
    };
    for (const Case& c : cases) {
        line->SetRoutStatus(c.rout);
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(CanJoinSubGroup(filler, *sub(line), mode), c.accepted[mode]) << c.rout << " " << mode;
    }
    // The loop ends on status 5, which mode 0 refuses. Left so, the battalion would be turned away
    // below for its rout and not for the artillery rule.
    line->SetRoutStatus(0);

    ForceGroupPlacement artillery = filler;
    artillery.artilleryOnly = true;
    EXPECT_FALSE(CanJoinSubGroup(artillery, *sub(line), 0));
    EXPECT_TRUE(CanJoinSubGroup(artillery, *sub(support), 0));
    ForceGroupPlacement classed = filler;
    classed.admitClassZero = false;
    // The expectation is taken from the unit's own target class: with admitClassZero off, only a
    // class other than 0 gets in.
    EXPECT_EQ(CanJoinSubGroup(classed, *sub(line), 0), line->GetEstabForce()->GetTargetClass() != 0);
}

TEST(SubForceDistributionTest, TheRoutModeFollowsTheLineAndHeadquartersSubForces)
{
    SubForceWorld s;
    ScenRealForce* a = s.Unit(s.estab.alliedInfantry, nullptr, P(1000, 1000));
    ScenRealForce* b = s.Unit(s.estab.alliedInfantry, nullptr, P(1100, 1000));
    ScenRealForce* art = s.Unit(s.estab.axisArtillery, nullptr, P(1200, 1000));
    // The battery's rout status is never set. It is in the list to show that it has no say: with
    // the battalions at 3 and 5 the mode must still be 2.
    SubForceList subs = {s.LoneSubForce(a, 1), s.LoneSubForce(b, 1), s.LoneSubForce(art, 1)};
    struct Case {
        int a;
        int b;
        int mode;
    };
    // The less shaken battalion decides: 3 with 1 gives mode 0, 3 with 5 gives mode 2. A 4 beside
    // a 3 gives mode 1, although CanJoinSubGroup accepts status 4 in mode 0.
    for (const Case& c : {Case{3, 1, 0}, Case{3, 4, 1}, Case{2, 3, 1}, Case{3, 5, 2}}) {
        a->SetRoutStatus(c.a);
        b->SetRoutStatus(c.b);
        EXPECT_EQ(GetSubGroupRoutMode(subs), c.mode) << c.a << " " << c.b;
    }
}

namespace {

// A division: its headquarters over three battalions, an anti-tank company,
// an artillery battery and a supply column, the battalions standing at
// different distances from the task's location.
struct Division {
    SubForceWorld s;
    ScenRealForce* div;
    ScenRealForce* bn[3];
    ScenRealForce* at;
    ScenRealForce* art;
    ScenRealForce* supply;
    ScenForceGroup* group;
    ScenTask* task;
    ScenForceFormation* formation;

    Division()
    {
        div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(3000, 3600));
        // The battalions stand 600 apart, spanning the 1200 frontage around the task's location,
        // so each guard has a different nearest one. The order of creation matters too: the tests
        // take the second collected sub-force to be bn[1].
        bn[0] = s.Unit(s.estab.alliedInfantry, div, P(2400, 3000));
        bn[1] = s.Unit(s.estab.alliedInfantry, div, P(3000, 3000));
        bn[2] = s.Unit(s.estab.alliedInfantry, div, P(3600, 3000));
        at = s.Unit(s.estab.alliedAntiTank, div, P(3000, 3300));
        art = s.Unit(s.estab.axisArtillery, div, P(3000, 3800));
        supply = s.Unit(s.estab.axisSupply, div, P(3000, 4000));
        group = s.Group(div);
        task = s.Task(group, kTaskAttack, P(3000, 3000), 2);
        task->SetFrontage(1200);
        task->SetDepth(600);
        formation = s.Formation(2);
    }
};

std::vector<ScenRealForce*> UnitsOf(ScenForceGroup& group)
{
    // The list of counted pointers ends with this function, so the plain ones returned are good
    // only while the world still holds the units.
    std::vector<CPodPtr<ScenRealForce>> units;
    CollectForceGroupUnits(group, units);
    std::vector<ScenRealForce*> plain;
    for (const auto& u : units)
        plain.push_back(u.Get());
    return plain;
}

} // namespace

TEST(SubForceDistributionTest, ASmallForceDealtToTheGuardsOfALine)
{
    Division d;
    ForceGroupPlacement core;
    InitialiseSubGroupSlot(core, *d.group);
    EXPECT_EQ(core.parent, nullptr);
    EXPECT_EQ(core.priority, CPodFloat());
    EXPECT_TRUE(core.admitClassZero);
    EXPECT_EQ(core.GetCount(kSharePersonnel), d.group->GetValues(false)->personnel);
    EXPECT_TRUE(core.position.IsNull());

    SubForceList subs;
    CollectSubForces(*d.group, subs);
    // Six sub-forces from seven units: the headquarters is not collected as one of them.
    ASSERT_EQ(subs.size(), 6u);
    std::vector<ForceGroupPlacement> records;
    // The guards must exist before the dealing, which fills these three records and appends one
    // for each filler to the same vector.
    d.formation->BuildLine(records, core, *d.task);
    ASSERT_EQ(records.size(), 3u);
    AssignGroupsToSubGroups(records, subs, core, *d.formation, *d.task);

    // Each guard took the battalion nearest its place; the anti-tank company,
    // the battery and the supply column became fillers.
    ASSERT_EQ(Roles(*d.formation), (std::vector<int>{kRoleCentreGuard, kRoleLeftGuard, kRoleRightGuard,
                                                      kRoleLineFiller, kRoleSupportFiller, kRoleSupportFiller}));
    const std::vector<ScenFormationSubGroup*> groups = d.formation->LoadSubGroups();
    EXPECT_EQ(UnitsOf(*groups[0]), (std::vector<ScenRealForce*>{d.bn[1]}));
    EXPECT_EQ(UnitsOf(*groups[1]), (std::vector<ScenRealForce*>{d.bn[0]}));
    EXPECT_EQ(UnitsOf(*groups[2]), (std::vector<ScenRealForce*>{d.bn[2]}));
    EXPECT_EQ(UnitsOf(*groups[3]), (std::vector<ScenRealForce*>{d.at}));
    EXPECT_EQ(UnitsOf(*groups[4]), (std::vector<ScenRealForce*>{d.art}));
    EXPECT_EQ(UnitsOf(*groups[5]), (std::vector<ScenRealForce*>{d.supply}));
    ASSERT_EQ(records.size(), 6u);
    // Records and sub-groups stay in step, index for index, also for the fillers added during the
    // dealing.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].group.Get(), groups[i]);
    // The Centre Guard's record must count the men of the battalion it took, the second one
    // collected.
    EXPECT_EQ(records[0].GetCount(kSharePersonnel), subs[1]->GetCount(kSharePersonnel));
    for (const auto& sub : subs)
        EXPECT_EQ(sub->IsAssigned(), 1);
}

TEST(SubForceDistributionTest, EqualMisfitsAreServedInCollectionOrderAndEmptyGuardsAreDropped)
{
    SubForceWorld s;
    ScenRealForce* div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(3000, 3600));
    // Two battalions on the same spot: equal misfits for every guard.
    ScenRealForce* first = s.Unit(s.estab.alliedInfantry, div, P(3000, 3000));
    ScenRealForce* second = s.Unit(s.estab.alliedInfantry, div, P(3000, 3000));
    ScenForceGroup* group = s.Group(div);
    ScenTask* task = s.Task(group, kTaskDefend, P(3000, 3000), 2);
    task->SetFrontage(1200);
    task->SetDepth(600);
    ScenForceFormation* formation = s.Formation(2);
    ForceGroupPlacement core;
    InitialiseSubGroupSlot(core, *group);
    SubForceList subs;
    CollectSubForces(*group, subs);
    std::vector<ForceGroupPlacement> records;
    formation->BuildLine(records, core, *task);
    ASSERT_EQ(records.size(), 3u);
    AssignGroupsToSubGroups(records, subs, core, *formation, *task);

    // The Centre Guard takes the first, the Left Guard the second; the Right
    // Guard gets nobody and goes.
    ASSERT_EQ(Roles(*formation), (std::vector<int>{kRoleCentreGuard, kRoleLeftGuard}));
    const std::vector<ScenFormationSubGroup*> groups = formation->LoadSubGroups();
    EXPECT_EQ(groups[0]->GetRootForce(), first);
    EXPECT_EQ(groups[1]->GetRootForce(), second);
    // The record of the empty guard is erased along with its sub-group, which takes the vector
    // from three to two.
    EXPECT_EQ(records.size(), 2u);
}

TEST(SubForceDistributionTest, HoldingSubForcesNearAGuardOrTheForceStayInSitu)
{
    Division d;
    d.task->SetType(kTaskDefend);
    // The guards stand on the battalions' line.
    d.task->SetWaypoints({P(3000, 3450)});
    ForceGroupPlacement core;
    InitialiseSubGroupSlot(core, *d.group);
    SubForceList subs;
    CollectSubForces(*d.group, subs);
    // The flag has to be set between collecting and dealing, since it sits on the sub-forces and
    // the dealing acts on it.
    for (auto& sub : subs)
        sub->SetHoldsPosition(true);
    std::vector<ForceGroupPlacement> records;
    d.formation->BuildLine(records, core, *d.task);
    AssignGroupsToSubGroups(records, subs, core, *d.formation, *d.task);
    // The battalion on the Centre Guard's place stays there as an In Situ
    // Guard; the next in collection order (equal misfits) fills the Centre
    // Guard and the last the Left Guard; the Right Guard, left empty, goes; the
    // holding units near the headquarters stay as In Situ Fillers.
    ASSERT_EQ(Roles(*d.formation), (std::vector<int>{kRoleCentreGuard, kRoleLeftGuard, kRoleInSituGuard,
                                                      kRoleInSituFiller, kRoleInSituFiller, kRoleInSituFiller}));
    const std::vector<ScenFormationSubGroup*> groups = d.formation->LoadSubGroups();
    // Listed in the order of the roles above, so bn[1], which stayed where it was, comes third,
    // after the two battalions that were dealt out.
    const ScenRealForce* roots[] = {d.bn[0], d.bn[2], d.bn[1], d.at, d.art, d.supply};
    for (size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i]->GetRootForce(), roots[i]) << i;
    // Three guards less the dropped one, plus one In Situ Guard and three In Situ Fillers, make
    // six.
    EXPECT_EQ(records.size(), 6u);
}

TEST(SubForceDistributionTest, TheExtentIsTheTasksOrTheFormationEffectsForTheForcesMen)
{
    Division d;
    // The last argument chooses the side measured: 2 gives the task's frontage, 1 its depth.
    EXPECT_EQ(GetAssignmentExtent(*d.task, *d.group, 2), 1200);
    EXPECT_EQ(GetAssignmentExtent(*d.task, *d.group, 1), 600);
    // A frontage of 0 counts as not given, and the extent then comes from the formation's effects
    // for the group's headcount.
    d.task->SetFrontage(0);
    const int32_t men = d.group->GetValues(false)->personnel;
    EXPECT_EQ(GetAssignmentExtent(*d.task, *d.group, 2), d.s.estab.formations[2]->GetFrontage(men, true));
}
