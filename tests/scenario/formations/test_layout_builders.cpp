// The layout builders: which guards each formation type makes, their first
// offsets, records and places.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/plans/PlanPredicates.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

namespace {

// The location given to each task here. Expected places are this point plus the guard's offset,
// unless the task takes the route case.
const P kLayoutBuildersLocation(3000, 3000);

// Expected shares in the order of the share category indices. An initializer with fewer values
// would leave the remaining categories at zero.
struct Shares {
    double v[kShareCategoryCount];
};

// A world with a force of the head type over three battalions, its values
// fixed with n subordinate HQs, and a task for it.
class Layout {
public:
    // The head type and n decide which guards a builder makes, while the frontage and depth set
    // their distances. A frontage or depth of 0 leaves that extent unset on the task.
    Layout(bool hqHead, int n, int taskType, int frontage, int depth, int formationType)
    {
        head = s.Unit(hqHead ? s.estab.alliedDivisionHQ : s.estab.alliedInfantry, nullptr, P(1000, 1000));
        for (int i = 0; i < 3; ++i)
            s.Unit(s.estab.alliedInfantry, head, P(1100 + 100 * i, 1000));
        group = s.Group(head);
        // Freeze gives access to the group's values and holds them fixed, so n stays as set here
        // although the three battalions below the head contain no headquarters.
        SubForceWorld::Freeze(*group).subordinateHQCount = n;
        task = s.Task(group, taskType, kLayoutBuildersLocation, formationType);
        task->SetFrontage(frontage);
        task->SetDepth(depth);
        formation = s.Formation(formationType);
        // The built records keep a pointer to this member as their parent, so the Layout has to
        // stay in place for as long as its records are used.
        force = ForceRecord(*group);
    }

    // Returns the member vector itself. A further call clears it, so references to earlier records
    // do not outlast the next Build.
    std::vector<ForceGroupPlacement>& Build()
    {
        records.clear();
        formation->RunLayoutBuilder(formation->GetType(), records, force, *task);
        return records;
    }

    // Shares are compared as CPodFloat, so the decimal literals go through the same fixed-point
    // rounding as values built from the same decimals.
    static void ExpectShares(const ForceGroupPlacement& record, const Shares& shares)
    {
        for (int i = 0; i < kShareCategoryCount; ++i)
            EXPECT_EQ(record.GetShare(i), CPodFloat(shares.v[i])) << "share " << i << " of role " << record.role;
    }

    SubForceWorld s;
    ScenRealForce* head = nullptr;
    ScenForceGroup* group = nullptr;
    ScenTask* task = nullptr;
    ScenForceFormation* formation = nullptr;
    ForceGroupPlacement force;
    std::vector<ForceGroupPlacement> records;
};

std::vector<int> RecordRoles(const std::vector<ForceGroupPlacement>& records)
{
    std::vector<int> roles;
    for (const ForceGroupPlacement& r : records)
        roles.push_back(r.role);
    return roles;
}

// Reads the offsets from the sub-groups, not from the records' positions. They are relative to the
// formation and not yet turned by a facing or a route.
std::vector<ZRPolarCoord<int32_t>> Offsets(const std::vector<ForceGroupPlacement>& records)
{
    std::vector<ZRPolarCoord<int32_t>> offsets;
    for (const ForceGroupPlacement& r : records)
        offsets.push_back(SubGroupOf(r)->GetOffset());
    return offsets;
}

// World positions are compared with a tolerance of 71, because turning a polar offset into x and y
// rounds. Offsets themselves are compared exactly.
bool Near(const P& a, const P& b) { return !a.IsFartherThan(b, 71); }

} // namespace

TEST(LayoutBuilderTest, DegreesBecomeFixedPointRadians)
{
    // The results are cut, not rounded: 60 x 12868 / 180 is 4289.33, and 300 x 12868 / 180 is
    // 21446.67 but gives 21446.
    EXPECT_EQ(DegreesToRadians(60).GetRaw(), 4289);
    EXPECT_EQ(DegreesToRadians(180).GetRaw(), 12868);
    EXPECT_EQ(DegreesToRadians(300).GetRaw(), 21446);
    // 0.4 is held as 1638/4096, slightly less than 0.4, so 1000 times it is 399.9 and is cut to
    // 399. This is where the 399 in the column layouts comes from. With 0.1 and 9 the product is
    // below one and gives 0.
    EXPECT_EQ(ScaleWhole(CPodFloat(0.4), 1000), 399);
    EXPECT_EQ(ScaleWhole(CPodFloat(0.1), 9), 0);
}

// The frontage and depth a task asks of its formation: its own extent first,
// then the sub-group it fills in its superior's formation, then the formation
// effects for its force's men; a Road Column is 20 wide whatever it asks.
TEST(LayoutBuilderTest, TheFrontageAndDepthATaskAsksOfItsFormation)
{
    // The task has no extent of its own and no sub-group yet, so the first pair of checks reaches
    // the last source, the formation effects.
    Layout l(true, 0, kTaskDefend, 0, 0, 2);
    const int32_t men = 900;
    SubForceWorld::Freeze(*l.group).personnel = men;
    const bool open = l.task->IsAutoExtent();
    const int32_t frontage = l.s.estab.formations[2]->GetFrontage(men, open);
    const int32_t depth = l.s.estab.formations[2]->GetDepth(men, open);
    ASSERT_GT(frontage, 0);
    ASSERT_GT(depth, 0);
    // If the two were equal, a mix-up of frontage and depth would go unnoticed.
    ASSERT_NE(frontage, depth);
    EXPECT_EQ(GetTaskFormationFrontage(*l.task), frontage);
    EXPECT_EQ(GetTaskFormationDepth(*l.task), depth);

    ScenFormationSubGroup* subGroup = new ScenFormationSubGroup();
    l.s.db().Add(subGroup);
    subGroup->SetFormation(l.s.Formation(2));
    subGroup->SetFrontage(321);
    subGroup->SetDepth(123);
    // The sub-group's 321 and 123 now take the place of the formation effects, since the task's
    // own extent is still 0.
    l.task->SetFormationSubGroup(subGroup);
    EXPECT_EQ(GetTaskFormationFrontage(*l.task), 321);
    EXPECT_EQ(GetTaskFormationDepth(*l.task), 123);

    // The sub-group stays attached, so this shows that the task's own extent outranks it.
    l.task->SetFrontage(700);
    l.task->SetDepth(500);
    EXPECT_EQ(GetTaskFormationFrontage(*l.task), 700);
    EXPECT_EQ(GetTaskFormationDepth(*l.task), 500);
    // The fixed width applies to the frontage alone: the task's 700 gives way to 20, while its
    // depth of 500 is kept.
    l.task->SetFormationType(1);
    EXPECT_EQ(GetTaskFormationFrontage(*l.task), 20);
    EXPECT_EQ(GetTaskFormationDepth(*l.task), 500);
}

TEST(LayoutBuilderTest, TheLineWorkedExample)
{
    Layout l(true, 0, kTaskAttack, 600, 400, 2);
    const auto& records = l.Build();
    ASSERT_EQ(RecordRoles(records), (std::vector<int>{kRoleCentreGuard, kRoleLeftGuard, kRoleRightGuard}));
    // The formation must list its new sub-groups in the same order as the records.
    EXPECT_EQ(Roles(*l.formation), RecordRoles(records));
    // The wings stand a quarter of the frontage to each side, 600 / 4 = 150, and all three guards
    // share the lead of 650.
    EXPECT_EQ(Offsets(records), (std::vector<ZRPolarCoord<int32_t>>{Displacement(0, -650), Displacement(-150, -650),
                                                                    Displacement(150, -650)}));
    const double priorities[] = {3.3, 3.1, 3.0};
    // At facing 0 the offset is simply added to the location: 3000 - 650 = 2350 for y, and 3000 -
    // 150 = 2850 for the Left Guard's x.
    const P expected[] = {P(3000, 2350), P(2850, 2350), P(3150, 2350)};
    for (size_t i = 0; i < records.size(); ++i) {
        const ForceGroupPlacement& r = records[i];
        EXPECT_EQ(r.priority, CPodFloat(priorities[i]));
        EXPECT_EQ(r.parent, &l.force);
        EXPECT_TRUE(r.restrictSupport);
        EXPECT_FALSE(r.artilleryOnly);
        EXPECT_TRUE(r.admitClassZero);
        for (int c = 0; c < kShareCategoryCount; ++c)
            EXPECT_EQ(r.GetCount(c), 0);
        EXPECT_TRUE(Near(r.position, expected[i])) << r.position.GetX() << "," << r.position.GetY();
        EXPECT_EQ(SubGroupOf(r)->GetOwnerFormation(), l.formation);
        // A builder creates the sub-group as an empty place; no force has been put in it at this
        // stage.
        EXPECT_FALSE(SubGroupOf(r)->HasRootForce());
    }
    // The Centre Guard differs from the wings in one category, where it has 0.4 against their
    // 0.29.
    Layout::ExpectShares(records[0], {{0.33, 0.32, 0.31, 0.25, 0.4, 0.2, 0.3}});
    Layout::ExpectShares(records[1], {{0.33, 0.32, 0.31, 0.25, 0.29, 0.2, 0.3}});

    // With a battalion as head there is no Centre Guard, and the attack does not lengthen the
    // lead, which is 300 in place of 650.
    Layout wings(false, 0, kTaskAttack, 600, 400, 2);
    EXPECT_EQ(Offsets(wings.Build()),
              (std::vector<ZRPolarCoord<int32_t>>{Displacement(-150, -300), Displacement(150, -300)}));
}

TEST(LayoutBuilderTest, TheLineGuardsByHeadAndSubordinateHeadquarters)
{
    const Shares centreAlone = {{1.0, 1.0, 1.0, 0.5, 1.0, 0.7, 1.0}};
    const Shares wingsAlone = {{0.5, 0.5, 0.5, 0.35, 0.4, 0.4, 0.5}};
    const Shares wingsBeside = {{0.33, 0.32, 0.31, 0.25, 0.29, 0.2, 0.3}};
    struct Case {
        bool hq;
        int n;
        std::vector<int> roles;
        const Shares* wingShares;
    };
    // Under a headquarters, one subordinate HQ leaves just the centre, two leave just the wings,
    // and the other counts tried give all three. Without one the centre is not made, so a count of
    // 1 yields no guards at all.
    const Case cases[] = {
        {true, 1, {kRoleCentreGuard}, nullptr},
        {true, 2, {kRoleLeftGuard, kRoleRightGuard}, &wingsAlone},
        {true, 0, {kRoleCentreGuard, kRoleLeftGuard, kRoleRightGuard}, &wingsBeside},
        {true, 3, {kRoleCentreGuard, kRoleLeftGuard, kRoleRightGuard}, &wingsBeside},
        {false, 1, {}, nullptr},
        {false, 0, {kRoleLeftGuard, kRoleRightGuard}, &wingsAlone},
        {false, 2, {kRoleLeftGuard, kRoleRightGuard}, &wingsAlone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hq " << c.hq << " n " << c.n);
        Layout l(c.hq, c.n, kTaskDefend, 600, 400, 2);
        const auto& records = l.Build();
        ASSERT_EQ(RecordRoles(records), c.roles);
        EXPECT_EQ(l.formation->GetSubGroups().size(), c.roles.size());
        // The check on hq matters because the other case with n = 1 has no record to index.
        if (c.n == 1 && c.hq)
            Layout::ExpectShares(records[0], centreAlone);
        if (c.wingShares) {
            // The wings are the last two records whether or not a Centre Guard comes before them,
            // so counting from the end suits both layouts.
            Layout::ExpectShares(records[records.size() - 2], *c.wingShares);
            Layout::ExpectShares(records.back(), *c.wingShares);
        }
    }
}

TEST(LayoutBuilderTest, TheLineLeadGrowsWithTheExtraDepthOfAnAttackingHeadquarters)
{
    struct Case {
        bool hq;
        int taskType;
        int frontage;
        int depth;
        int32_t lead;
    };
    // At depth 1000 the plain lead is 750. An attacking headquarters adds 437, which is 1.75 x 250
    // cut to a whole number. At depth 400 it adds 1.75 x 200 = 350 to the plain 300, giving 650.
    // With no depth, a lead of 100 remains.
    const Case cases[] = {
        {true, kTaskAttack, 600, 400, 650},   // E = 200, not 100
        {true, kTaskAssault, 600, 1000, 1187}, // E = 250
        {true, kTaskReorg, 600, 1000, 1187},
        {true, kTaskProbe, 600, 1000, 1187},
        {true, kTaskDefend, 600, 1000, 750},
        {false, kTaskAttack, 600, 1000, 750},
        {true, kTaskDefend, 0, 0, 100},
    };
    for (const Case& c : cases) {
        Layout l(c.hq, 0, c.taskType, c.frontage, c.depth, 2);
        const auto& records = l.Build();
        // A quarter of the frontage of 600, or no sideways offset when the task has no frontage.
        const int32_t wing = c.frontage == 0 ? 0 : 150;
        for (const ForceGroupPlacement& r : records) {
            const int32_t x = r.role == kRoleLeftGuard ? -wing : r.role == kRoleRightGuard ? wing : 0;
            EXPECT_EQ(SubGroupOf(r)->GetOffset(), Displacement(x, -c.lead)) << c.taskType << " " << c.depth;
        }
    }
    // No frontage: both wings stand straight ahead of the reference point.
    Layout flat(false, 0, kTaskDefend, 0, 0, 2);
    EXPECT_EQ(Offsets(flat.Build()),
              (std::vector<ZRPolarCoord<int32_t>>{Displacement(0, -100), Displacement(0, -100)}));
}

TEST(LayoutBuilderTest, TheRoadColumnGuardsStandAheadAndBehind)
{
    // The distances are 0.4, 0.2 and 0.4 of the depth, each cut to 399, 199 and 399. The Rear
    // Guard's distance is positive as well; its angle of 180 degrees is what puts it behind.
    Layout l(true, 0, kTaskDefend, 0, 1000, 1);
    const auto& records = l.Build();
    ASSERT_EQ(RecordRoles(records), (std::vector<int>{kRoleAdvanceGuard, kRoleMainGuard, kRoleRearGuard}));
    EXPECT_EQ(Offsets(records), (std::vector<ZRPolarCoord<int32_t>>{{CPodFloat(), 399},
                                                                    {CPodFloat(), 199},
                                                                    {DegreesToRadians(180), 399}}));
    Layout::ExpectShares(records[0], {{0.3, 0.29, 0.28, 0.25, 0.4, 0.9, 0.27}});
    Layout::ExpectShares(records[1], {{0.3, 0.29, 0.28, 0.25, 0.31, 0.1, 0.27}});
    Layout::ExpectShares(records[2], {{0.15, 0.14, 0.13, 0, 0.11, 0.05, 0.12}});
    EXPECT_EQ(records[2].GetShareDeviationFactor(kShareBombardment), CPodFloat(2));
    EXPECT_EQ(GetTaskFormationFrontage(*l.task), 20);
    // Facing 0: ahead is toward lower y.
    EXPECT_TRUE(Near(records[0].position, P(3000, 2601)));
    EXPECT_TRUE(Near(records[2].position, P(3000, 3399)));

    // With no depth the three guards are still made, but all stand on the reference point.
    Layout zero(true, 0, kTaskDefend, 0, 0, 1);
    for (const ForceGroupPlacement& r : zero.Build())
        EXPECT_EQ(SubGroupOf(r)->GetOffsetDistance(), 0);
}

TEST(LayoutBuilderTest, TheRoadColumnGuardsTakeRoutePointsInTheRouteCase)
{
    Layout probe(true, 0, kTaskMove, 0, 0, 1);
    // The depths below are multiples of the mean step length, so the expected route indices hold
    // whatever the terrain table gives. A length of 0 would make every depth 0 and the cases
    // alike.
    const int32_t m = probe.s.w.Table().GetMeanStepLength();
    ASSERT_GT(m, 0);
    const P points[5] = {P(1050, 3050), P(1450, 3050), P(1850, 3050), P(2250, 3050), P(2650, 3050)};

    struct Case {
        int taskType;
        int32_t depth;
        int indices[3];
    };
    // Six mean steps: the Advance Guard 2.4 steps out, the Main Guard 1.2.
    const Case cases[] = {
        {kTaskMove, 6 * m, {2, 1, 0}},
        {kTaskAssault, 6 * m, {2, 1, 0}},
        {kTaskMove, 100 * m, {4, 4, 0}},
    };
    for (const Case& c : cases) {
        Layout l(true, 0, c.taskType, 0, c.depth, 1);
        SubForceWorld::SetRoute(*l.task, {points[0], points[1], points[2], points[3], points[4]});
        const auto& records = l.Build();
        // Exact equality is right here, as the guards are put on the route's own points and no
        // offset is turned.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(records[static_cast<size_t>(i)].position, points[c.indices[i]]) << c.depth << " guard " << i;
    }

    // Another task type lays out around its location along its facing.
    Layout defend(true, 0, kTaskDefend, 0, 1000, 1);
    // The same route is set, yet it must not move the guards of a defending task.
    SubForceWorld::SetRoute(*defend.task, {points[0], points[1], points[2], points[3], points[4]});
    EXPECT_TRUE(Near(defend.Build()[0].position, P(3000, 2601)));
}

TEST(LayoutBuilderTest, SuccessiveLinesWithAndWithoutAnHQHead)
{
    for (bool hq : {true, false}) {
        SCOPED_TRACE(hq);
        Layout l(hq, 0, kTaskDefend, 0, 1000, 3);
        const auto& records = l.Build();
        ASSERT_EQ(RecordRoles(records), (std::vector<int>{kRoleAdvanceGuard, kRoleMainGuard, kRoleRearGuard}));
        EXPECT_EQ(Offsets(records), (std::vector<ZRPolarCoord<int32_t>>{{CPodFloat(), 399},
                                                                        {CPodFloat(), 199},
                                                                        {DegreesToRadians(180), 399}}));
        // The two forward guards get type 2 of their own. The Rear Guard has none, so its
        // effective type falls back to the 3 of the owning formation.
        EXPECT_EQ(SubGroupOf(records[0])->GetFormationType(), 2);
        EXPECT_EQ(SubGroupOf(records[1])->GetFormationType(), 2);
        EXPECT_FALSE(SubGroupOf(records[2])->HasOwnFormationType());
        EXPECT_EQ(SubGroupOf(records[2])->GetEffectiveFormationType(), 3);
        EXPECT_EQ(records[0].admitClassZero, !hq);
        EXPECT_TRUE(records[1].admitClassZero);
        EXPECT_TRUE(records[2].admitClassZero);
        // Under a headquarters the Advance Guard gives up its 0.32 in the fifth category and the
        // Main Guard takes both parts, 0.64, so the total for the layout does not change.
        Layout::ExpectShares(records[0], {{0.4, 0.32, 0.31, 0.25, hq ? 0 : 0.32, 0.25, 0.5}});
        Layout::ExpectShares(records[1], {{0.2, 0.32, 0.31, 0.25, hq ? 0.64 : 0.32, 0.2, 0.25}});
        Layout::ExpectShares(records[2], {{0.2, 0.32, 0.31, 0.25, 0.32, 0.2, 0.25}});
    }
}

TEST(LayoutBuilderTest, ArrowheadEchelonVeeAndAllRoundDefenseDisplacements)
{
    struct Case {
        int type;
        int frontage;
        int depth;
        std::vector<int> roles;
        std::vector<ZRPolarCoord<int32_t>> offsets;
        std::vector<double> priorities;
    };
    // Uses the builders' own degree conversion, so the angles can be compared exactly.
    auto Polar = [](int degrees, int32_t distance) {
        return ZRPolarCoord<int32_t>(DegreesToRadians(degrees), distance);
    };
    // Types 6 and 7 mirror each other in x, and types 4 and 8 share one layout. In type 9 the
    // distance is a third of the depth: 400 / 3 is cut to 133 and 2 / 3 to 0. The angle is kept
    // even at distance 0, so it still takes part in the comparison.
    const Case cases[] = {
        {5, 600, 400, {0, 3, 5}, {Displacement(0, -159), Displacement(-150, 0), Displacement(150, 0)}, {3.3, 3.1, 3.0}},
        {6, 600, 400, {0, 3, 2}, {Displacement(0, -180), Displacement(-209, 0), Displacement(-420, 180)}, {3.3, 3.1, 3.0}},
        {7, 600, 400, {0, 5, 2}, {Displacement(0, -180), Displacement(209, 0), Displacement(420, 180)}, {3.3, 3.1, 3.0}},
        {8, 600, 400, {3, 5, 4}, {Displacement(-150, -376), Displacement(150, -376), Displacement(0, -139)}, {3.3, 3.2, 3.0}},
        {4, 600, 400, {3, 5, 4}, {Displacement(-150, -376), Displacement(150, -376), Displacement(0, -139)}, {3.3, 3.2, 3.0}},
        {9, 600, 400, {3, 5, 2}, {Polar(60, 133), Polar(300, 133), Polar(180, 133)}, {3.3, 3.2, 3.0}},
        // No frontage: the flank guards stand on the axis.
        {5, 0, 400, {0, 3, 5}, {Displacement(0, -159), Displacement(0, 0), Displacement(0, 0)}, {3.3, 3.1, 3.0}},
        {8, 0, 400, {3, 5, 4}, {Displacement(0, -376), Displacement(0, -376), Displacement(0, -139)}, {3.3, 3.2, 3.0}},
        {6, 0, 400, {0, 3, 2}, {Displacement(0, -180), Displacement(0, 0), Displacement(0, 180)}, {3.3, 3.1, 3.0}},
        // Less than 3 of depth: the guards stand on the reference point.
        {9, 600, 2, {3, 5, 2}, {Polar(60, 0), Polar(300, 0), Polar(180, 0)}, {3.3, 3.2, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " F " << c.frontage << " D " << c.depth);
        Layout l(true, 0, kTaskDefend, c.frontage, c.depth, c.type);
        const auto& records = l.Build();
        EXPECT_EQ(RecordRoles(records), c.roles);
        EXPECT_EQ(Offsets(records), c.offsets);
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].priority, CPodFloat(c.priorities[i]));
            EXPECT_TRUE(records[i].admitClassZero);
        }
    }
}

TEST(LayoutBuilderTest, TheRouteCaseTurnsTheLayoutFromTheRoutesFirstPointTowardTheLocation)
{
    const P start(1050, 3050);
    for (int type : {kTaskMove, kTaskAssault, kTaskDefend}) {
        SCOPED_TRACE(type);
        Layout l(true, 0, type, 600, 400, 5);
        // A facing that differs from the route's direction shows which of the two turned the
        // layout.
        l.task->SetFacing(CPodFloat(1.5));
        SubForceWorld::SetRoute(*l.task, {start, P(2050, 3050), kLayoutBuildersLocation});
        const auto& records = l.Build();
        const bool routeCase = type != kTaskDefend;
        const P origin = routeCase ? start : kLayoutBuildersLocation;
        // The angle runs straight from the route's first point to the location and takes no
        // account of the point between them.
        const CPodFloat turn = routeCase ? start.AngleTo(kLayoutBuildersLocation) : CPodFloat(1.5);
        for (const ForceGroupPlacement& r : records) {
            // A local copy is turned, so the offset held by the sub-group stays relative to the
            // formation.
            ZRPolarCoord<int32_t> offset = SubGroupOf(r)->GetOffset();
            offset.AddAngle(turn);
            EXPECT_TRUE(Near(r.position, origin + P(offset))) << r.role;
        }
        if (routeCase) { // the Advance Guard leads toward the location
            // From (1050, 3050) to (3000, 3000) the direction is almost due +x, so a lead of 159
            // ends within the tolerance of (1209, 3050).
            EXPECT_TRUE(Near(records[0].position, P(1050 + 159, 3050)));
        }
    }
}

TEST(LayoutBuilderTest, BuildersServeTheirRecordsInTheSameOrderByPriorityAndByPersonnelShare)
{
    // Covers 72 layouts: nine types, both heads and four headquarters counts. Those with no record
    // or a single one pass without any comparison.
    for (int type = 1; type <= 9; ++type)
        for (bool hq : {true, false})
            for (int n = 0; n <= 3; ++n) {
                SCOPED_TRACE(testing::Message() << "type " << type << " hq " << hq << " n " << n);
                Layout l(hq, n, kTaskAttack, 600, 400, type);
                std::vector<ForceGroupPlacement>& records = l.Build();
                for (size_t i = 1; i < records.size(); ++i) {
                    // Priorities must fall strictly, while personnel shares may tie, as they do
                    // between the two wings of a line.
                    EXPECT_LT(records[i].priority, records[i - 1].priority);
                    EXPECT_LE(records[i].GetShare(kSharePersonnel), records[i - 1].GetShare(kSharePersonnel));
                }
                std::vector<const ForceGroupPlacement*> byWeight;
                // The pointers refer to elements of the vector that Build returned, so it must not
                // be rebuilt or grown before the final comparisons.
                for (const ForceGroupPlacement& r : records)
                    byWeight.push_back(&r);
                std::vector<const ForceGroupPlacement*> byPriority = byWeight;
                const std::vector<const ForceGroupPlacement*> built = byWeight;
                // The stable sort leaves equal shares in built order; an unstable one could swap
                // the wings and fail the check without any fault in the builder.
                std::stable_sort(byWeight.begin(), byWeight.end(), CompareSubGroupSlotsByWeight());
                std::stable_sort(byPriority.begin(), byPriority.end(),
                                 [](const ForceGroupPlacement* a, const ForceGroupPlacement* b) {
                                     return a->priority > b->priority;
                                 });
                // Compares pointers, so the very same records must stand in the same places, not
                // merely records with equal values.
                EXPECT_EQ(byWeight, built);
                EXPECT_EQ(byPriority, built);
            }
}
