// Sub-group placement: sizes, the guard routines with their promotions and
// draws, the filler column, rows and rings, the extent and the fit to the task.
#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

// EXPECT_PRED2 prints both points when the check fails, and a further message can be streamed
// after it.
#define EXPECT_AT(group, point) EXPECT_PRED2(Placement::IsNear, Placement::At(group), point)

namespace {

// The task and its head unit both stand here, so offsets are measured from this point: a unit at
// (3100, 2900) has the offset (100, -100).
const P kPlacementLocation(3000, 3000);

// How many draws took the generator from the seed it had to the one it has.
int DrawsSince(int seed)
{
    // Goes back to the old seed and draws until the present seed comes up. After two draws, n = 0
    // and n = 1 miss and n = 2 matches. Both ways out leave the generator at the present seed, so
    // counting does not disturb a test. Up to 19 draws are recognised; beyond that the result is
    // -1.
    const int now = ZRRandom::GetSeed();
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 20; ++n) {
        if (ZRRandom::GetSeed() == now)
            return n;
        ZRRandom::Draw();
    }
    ZRRandom::SetSeed(now);
    return -1;
}

// A formation of the type for a task of a headquarters (or a battalion) over
// one battalion, and sub-groups made to order with their records.
class Placement {
public:
    // hqHead picks the unit at the top, and that changes the guard placement: in a Line, a single
    // guard stands ahead of a headquarters, but beside a battalion on a side that is drawn.
    explicit Placement(int formationType, bool hqHead = true, int taskType = kTaskDefend)
    {
        head = s.Unit(hqHead ? s.estab.alliedDivisionHQ : s.estab.alliedInfantry, nullptr, kPlacementLocation);
        member = s.Unit(s.estab.alliedInfantry, head, P(3000, 3500));
        group = s.Group(head);
        // Frozen at 1000 men whatever the units hold, so the headquarters' share of the men is the
        // same in each test that leaves this alone.
        SubForceWorld::Freeze(*group).personnel = 1000;
        task = s.Task(group, taskType, kPlacementLocation, formationType);
        // Later figures rest on these sizes: the depth of 600 gives the gap of 600 / 5 = 120 in
        // Successive Lines and the headquarters' share of 89 in the Arrowhead.
        task->SetFrontage(1000);
        task->SetDepth(600);
        formation = s.Formation(formationType);
        formation->SetTask(task);
    }

    // A sub-group of the role, frontage, depth and displacement, root unit
    // a fresh battalion (or the headquarters type when hq).
    ScenFormationSubGroup* Add(int role, int frontage, int depth, int x = 0, int y = 0, bool hq = false,
                               CPodFloat priority = CPodFloat(1))
    {
        // The database, the formation and the record all refer to this same object, so a test sees
        // through the returned pointer what the placement changes.
        auto* g = new ScenFormationSubGroup();
        s.db().Add(g);
        g->SetFormation(formation);
        g->SetRole(role);
        g->SetFrontage(frontage);
        g->SetDepth(depth);
        g->SetOffset(Displacement(x, y));
        g->SetRootForce(s.Unit(hq ? s.estab.alliedDivisionHQ : s.estab.alliedInfantry, head, P(3000, 3600)));
        formation->AddSubGroup(g);
        ForceGroupPlacement r;
        r.group = g;
        // The role is kept in the sub-group and again in the record. The two must agree, so a
        // promotion has to change both.
        r.role = role;
        r.priority = priority;
        records.push_back(r);
        return g;
    }

    // Negative y lies ahead and negative x to the left; the expected points below are to be read
    // that way.
    static P At(const ScenFormationSubGroup* g) { return P(g->GetOffset().GetX(), g->GetOffset().GetY()); }
    // Offsets kept in polar form come back from the trigonometry tables
    // within two metres of the point they were made from.
    static bool IsNear(const P& a, const P& b)
    {
        return std::abs(a.GetX() - b.GetX()) <= 2 && std::abs(a.GetY() - b.GetY()) <= 2;
    }

    // Uses the formation's type at the time of the call, so expectations follow the formation
    // effects in use instead of fixed metres.
    int32_t DepthOfHQ() { return GetFormationDepthOf(formation->GetType(), *task, head); }
    int32_t FrontageOfHQ() { return GetFormationFrontageOf(formation->GetType(), *task, head); }

    SubForceWorld s;
    ScenRealForce* head = nullptr;
    ScenRealForce* member = nullptr;
    ScenForceGroup* group = nullptr;
    ScenTask* task = nullptr;
    ScenForceFormation* formation = nullptr;
    // Starts in the order of the Add calls. Placing a road column sorts it, so an index taken
    // before may mean another sub-group afterwards.
    std::vector<ForceGroupPlacement> records;
};

} // namespace

// ------------------------------------------------------------------ helpers

TEST(FormationPlacementTest, HelpersOfThePlacement)
{
    int32_t distance = 0;
    int32_t depth = 0;
    // Each side is halved on its own and rounded down: 101 / 2 = 50 and 51 / 2 = 25 make 75, where
    // halving the sum of 152 would give 76.
    GetGuardDistance(101, 51, distance, depth);
    EXPECT_EQ(distance, 50 + 25);
    EXPECT_EQ(depth, 51);

    Placement p(2);
    const ScenRealForce* battalion = p.member;
    // The first argument leads: a battalion there gives 0 even against a headquarters, while a
    // headquarters gives 1 against a battalion and 2 against another headquarters.
    EXPECT_EQ(CompareHeadquarters(battalion, p.head), 0);
    EXPECT_EQ(CompareHeadquarters(p.head, battalion), 1);
    EXPECT_EQ(CompareHeadquarters(p.head, p.head), 2);

    EXPECT_EQ(GetFormationFrontageOf(1, *p.task, p.head), 20);
    const EstabFormationEffects* column = ScenScenario::Get()->GetFormationEffects(1);
    EXPECT_EQ(GetFormationDepthOf(1, *p.task, p.head), column->GetDepth(p.head->GetPersonnel(), true));

    p.Add(kRoleLeftGuard, 10, 10);
    p.Add(kRoleRightGuard, 10, 10);
    p.Add(kRoleLeftGuard, 10, 10);
    // With two Left Guards the first record is found; a role that no record has gives null.
    EXPECT_EQ(ScenForceFormation::FindPlacementRecord(p.records, kRoleLeftGuard), &p.records[0]);
    EXPECT_EQ(ScenForceFormation::FindPlacementRecord(p.records, kRoleRightGuard), &p.records[1]);
    EXPECT_EQ(ScenForceFormation::FindPlacementRecord(p.records, kRoleRearGuard), nullptr);
}

TEST(FormationPlacementTest, SizesComeFromTheEffectsOfTheEffectiveType)
{
    Placement p(2);
    ScenFormationSubGroup* own = p.Add(kRoleLeftGuard, 0, 0);
    ScenFormationSubGroup* column = p.Add(kRoleRightGuard, 0, 0);
    // Its own type 1 overrides the formation's type 2. The other sub-group sets none and takes the
    // formation's.
    column->SetFormationType(1);
    p.formation->SizeSubGroups(p.records, *p.task);
    // Good for both sub-groups, since Add gives each a fresh battalion of the same kind.
    const int men = own->GetValues(false)->personnel;
    const EstabFormationEffects* line = ScenScenario::Get()->GetFormationEffects(2);
    EXPECT_EQ(own->GetFrontage(), line->GetFrontage(men, true));
    EXPECT_EQ(own->GetDepth(), line->GetDepth(men, true));
    EXPECT_EQ(column->GetFrontage(), 20);
    EXPECT_EQ(column->GetDepth(), ScenScenario::Get()->GetFormationEffects(1)->GetDepth(men, true));
    // Sizing also writes the headquarters' own frontage and depth, with 1 as the least value.
    EXPECT_EQ(p.head->GetUnitFrontage(), std::max(1, p.FrontageOfHQ()));
    EXPECT_EQ(p.head->GetUnitDepth(), std::max(1, p.DepthOfHQ()));
}

TEST(FormationPlacementTest, ExtentOfNoSubGroupsIsTheHeadquarters)
{
    Placement p(2);
    p.head->SetUnitFrontage(41);
    p.head->SetUnitDepth(0);
    int32_t frontage = 0;
    int32_t depth = 0;
    p.formation->MeasureExtent(p.records, frontage, depth);
    // 41 is measured as two whole halves of 20, so 40 comes back, and the depth of 0 is raised to
    // 1.
    EXPECT_EQ(frontage, 40);
    EXPECT_EQ(depth, 1);

    p.Add(kRoleLeftGuard, 100, 50, -300, -200);
    p.Add(kRoleRightGuard, 60, 80, 200, 100);
    p.formation->MeasureExtent(p.records, frontage, depth);
    // The outer edges count: 300 + 50 to the left and 200 + 30 to the right, then 200 + 25 ahead
    // and 100 + 40 behind. The headquarters lies inside them.
    EXPECT_NEAR(frontage, 350 + 230, 2);
    EXPECT_NEAR(depth, 225 + 140, 2);
}

TEST(FormationPlacementTest, InSituSubGroupsStandWhereTheirUnitsStandEvenInAMob)
{
    for (int type : {0, 11}) {
        Placement p(type);
        ScenFormationSubGroup* guard = p.Add(kRoleInSituGuard, 10, 10);
        ScenFormationSubGroup* filler = p.Add(kRoleLineFiller, 10, 10, 5, 5);
        // The unit moves after its sub-group was made, so the offset must come from where the unit
        // stands now and not from the (0, 0) it was given.
        guard->GetRootForce()->SetLocation(P(3100, 2900));
        const int seed = ZRRandom::GetSeed();
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_AT(guard, P(100, -100));
        EXPECT_AT(filler, P(5, 5)) << "type " << type;
        EXPECT_EQ(DrawsSince(seed), 0);
    }
}

// --------------------------------------------------------------- fit to task

TEST(FormationPlacementTest, FitScalesOffsetsExtentsAndTheOpenOrder)
{
    struct Case {
        int requested;
        bool openAfter;
    };
    // 300 measured: 225 is exactly 0.75 and keeps the flag, 224 does not.
    for (const Case c : {Case{225, true}, Case{224, false}}) {
        Placement p(2);
        p.task->SetFrontage(c.requested);
        p.task->SetDepth(300);
        ScenFormationSubGroup* g = p.Add(kRoleLeftGuard, 100, 100, -5, 100);
        g->SetOpenOrder(true);
        // These go in as the measured extent and come back as the extent after scaling.
        int32_t frontage = 300;
        int32_t depth = 300;
        p.formation->FitToTask(*p.task, frontage, depth);
        EXPECT_EQ(g->IsOpenOrder(), c.openAfter) << c.requested;
        // 224 / 300 is raw 3058, which gives 223 of 300 again.
        EXPECT_EQ(frontage, c.requested == 225 ? 225 : 223);
        EXPECT_EQ(depth, 300);
        // The factor kept is the ratio of requested to measured, not one worked back from the 223
        // that comes out.
        EXPECT_EQ(p.formation->GetFrontageMod(), CPodFloat::Ratio(c.requested, 300));
    }

    // A negative coordinate scaled by 0.5 rounds toward minus infinity.
    Placement half(2);
    half.task->SetFrontage(100);
    half.task->SetDepth(200);
    ScenFormationSubGroup* g = half.Add(kRoleLeftGuard, 60, 40, -5, -200);
    // 100 of 200 gives 0.5 across and 200 of 200 gives 1 in depth, so the frontage of 60 becomes
    // 30 and the depth of 40 stays.
    int32_t frontage = 200;
    int32_t depth = 200;
    half.formation->FitToTask(*half.task, frontage, depth);
    // -2.5 becomes -3, where plain integer division would cut it to -2.
    EXPECT_EQ(ScaleWhole64(CPodFloat(0.5), -5), -3);
    EXPECT_NEAR(Placement::At(g).GetX(), -3, 1);
    EXPECT_EQ(g->GetFrontage(), 30);
    EXPECT_EQ(g->GetDepth(), 40);

    // A requested frontage of 0 brings every offset onto the axis.
    Placement none(2);
    none.task->SetFrontage(0);
    none.task->SetDepth(100);
    // The fallback frontage below goes by the task's type, Successive Lines, and not by the
    // formation's type 2.
    none.task->SetFormationType(3);
    none.formation->SetType(2);
    ScenFormationSubGroup* side = none.Add(kRoleRightGuard, 80, 40, 300, -100);
    frontage = 400;
    depth = 100;
    // No frontage of its own, no sub-group: the effects of Successive Lines
    // for no men at all.
    SubForceWorld::Freeze(*none.group).personnel = 0;
    none.formation->FitToTask(*none.task, frontage, depth);
    EXPECT_EQ(side->GetFrontage(), 0);
    EXPECT_EQ(Placement::At(side).GetX(), 0);
    // The sub-group's own frontage is 0, yet the formation's still comes out as 1.
    EXPECT_EQ(frontage, 1);
}

TEST(FormationPlacementTest, FitAlongTheAxisScalesDistancesAndTheForwardExtent)
{
    Placement p(1);
    p.task->SetDepth(900);
    p.formation->SetForwardExtent(100);
    ScenFormationSubGroup* g = p.Add(kRoleAdvanceGuard, 20, 100);
    // Set directly as angle and distance, which avoids the rounding of a conversion, so the checks
    // below can be exact.
    g->SetOffsetAngleDegrees(0);
    g->SetOffsetDistance(200);
    int32_t frontage = 20;
    int32_t depth = 300;
    p.formation->FitToTask(*p.task, frontage, depth);
    // 900 asked for over 300 measured is a factor of 3, applied to the distance and the forward
    // extent alike; the angle stays.
    EXPECT_EQ(g->GetOffsetDistance(), 600);
    EXPECT_EQ(g->GetOffsetAngle(), CPodFloat());
    EXPECT_EQ(p.formation->GetForwardExtent(), 300);
    EXPECT_EQ(depth, 900);
}

TEST(FormationPlacementTest, FitOfAFarLargerRequestDoesNotOverflow)
{
    // A scale of 1000 is raw 4096000: times 1000 it no longer fits 32 bits.
    Placement p(2);
    p.task->SetFrontage(1000000);
    p.task->SetDepth(1000000);
    ScenFormationSubGroup* g = p.Add(kRoleLeftGuard, 1000, 800, -10, -10);
    int32_t frontage = 1000;
    int32_t depth = 1000;
    p.formation->FitToTask(*p.task, frontage, depth);
    EXPECT_EQ(frontage, 1000000);
    EXPECT_EQ(depth, 1000000);
    // Sizes are whole numbers times 1000 and come out exact. The offset is kept in polar form,
    // where an error of one metre before scaling grows to 1000, hence the wide tolerance below.
    EXPECT_EQ(g->GetFrontage(), 1000000);
    EXPECT_EQ(g->GetDepth(), 800000);
    EXPECT_NEAR(Placement::At(g).GetX(), -10000, 1000);
    EXPECT_NEAR(Placement::At(g).GetY(), -10000, 1000);
}

TEST(FormationPlacementTest, FitClearsAPlanTaskExtentThatTheMissionDoesNotGive)
{
    Placement p(2);
    auto* plan = new ScenMissionPlan();
    p.s.db().Add(plan);
    ScenTask* mission = p.s.Task(p.group, kTaskDefend, kPlacementLocation, 2);
    mission->SetFrontage(800);
    mission->SetDepth(0);
    plan->SetMissionTask(mission);
    // The link to a plan is what brings the mission's extent into play; the tasks in the other
    // tests here have no plan.
    p.task->SetMissionPlan(plan);
    p.task->SetFrontage(500);
    p.task->SetDepth(500);
    int32_t frontage = 500;
    int32_t depth = 500;
    p.formation->FitToTask(*p.task, frontage, depth);
    // The mission's 800 lets the task keep a frontage but is not copied over its 500. The
    // mission's depth of 0 wipes the task's depth.
    EXPECT_EQ(p.task->GetFrontage(), 500);
    EXPECT_EQ(p.task->GetDepth(), 0);

    // Another type (not an Assault) gives up both.
    p.task->SetType(kTaskMove);
    // The first fit cleared the depth, so it is given again; the frontage still has its 500.
    p.task->SetDepth(500);
    p.formation->FitToTask(*p.task, frontage, depth);
    EXPECT_EQ(p.task->GetFrontage(), 0);
}

// ------------------------------------------------------------------- guards

TEST(FormationPlacementTest, RoadColumnGuardsAndColumnFillers)
{
    Placement p(1);
    // Added first, but it must end up behind the three fillers.
    ScenFormationSubGroup* rear = p.Add(kRoleRearGuard, 20, 100);
    ScenFormationSubGroup* f1 = p.Add(kRoleLineFiller, 20, 300, 0, 0, false, CPodFloat(1));
    ScenFormationSubGroup* f2 = p.Add(kRoleSupportFiller, 20, 40, 0, 0, false, CPodFloat(3));
    ScenFormationSubGroup* f3 = p.Add(kRoleLineFiller, 20, 200, 0, 0, false, CPodFloat(1));
    const int32_t h = p.DepthOfHQ() / 2;
    const int32_t step = ScenScenario::Get()->GetTerrainTable()->GetMeanStepLength();
    const int seed = ZRRandom::GetSeed();
    p.formation->PlaceSubGroups(p.records, *p.task);
    EXPECT_EQ(DrawsSince(seed), 0);
    // Highest priority first; each from the cursor, at least one mean step back.
    EXPECT_EQ(f2->GetOffsetDistance(), std::max(step, h + 20));
    // f1 and f3 share priority 1 and keep the order in which they were added. The cursor runs h, h
    // + 40, h + 340, h + 540, and each centre lies half its own depth beyond it.
    EXPECT_EQ(f1->GetOffsetDistance(), h + 40 + 150);
    EXPECT_EQ(f3->GetOffsetDistance(), h + 40 + 300 + 100);
    EXPECT_EQ(rear->GetOffsetDistance(), h + 540 + 50);
    EXPECT_EQ(rear->GetOffsetAngle(), DegreesToRadians(180));
    EXPECT_EQ(f3->GetOffsetAngle(), DegreesToRadians(180));
    // Nothing stands ahead of the headquarters, so its front half is the whole forward extent.
    EXPECT_EQ(p.formation->GetForwardExtent(), h);
    // The caller's records are sorted too: the filler of priority 3 moves from third place to
    // first.
    EXPECT_EQ(p.records[0].group.Get(), f2);

    Placement ahead(1);
    ScenFormationSubGroup* main = ahead.Add(kRoleMainGuard, 20, 100);
    ScenFormationSubGroup* advance = ahead.Add(kRoleAdvanceGuard, 20, 60);
    const int32_t h2 = ahead.DepthOfHQ() / 2;
    ahead.formation->PlaceSubGroups(ahead.records, *ahead.task);
    // Ahead, the column grows outward from the headquarters: the Main Guard fills h2 to h2 + 100
    // and the Advance Guard the next 60, so the extent ends at h2 + 160.
    EXPECT_EQ(main->GetOffsetDistance(), h2 + 50);
    EXPECT_EQ(advance->GetOffsetDistance(), h2 + 100 + 30);
    EXPECT_EQ(ahead.formation->GetForwardExtent(), h2 + 160);
}

TEST(FormationPlacementTest, SuccessiveLinesLeaveAGapBeforeTheAdvanceGuard)
{
    Placement p(3);
    ScenFormationSubGroup* main = p.Add(kRoleMainGuard, 100, 100);
    ScenFormationSubGroup* advance = p.Add(kRoleAdvanceGuard, 100, 60);
    ScenFormationSubGroup* rear = p.Add(kRoleRearGuard, 100, 80);
    // A division headquarters stands 200 deeper.
    const int32_t h = (p.DepthOfHQ() + 200) / 2;
    // A fifth of the task's depth, 120. It lies between the Main and Advance Guards and so counts
    // in the forward extent; the Rear Guard gets none.
    const int32_t gap = 600 / 5;
    p.formation->PlaceSubGroups(p.records, *p.task);
    EXPECT_EQ(main->GetOffsetDistance(), h + 50);
    EXPECT_EQ(advance->GetOffsetDistance(), h + 100 + 30 + gap);
    EXPECT_EQ(rear->GetOffsetDistance(), h + 40);
    EXPECT_EQ(rear->GetOffsetAngle(), DegreesToRadians(180));
    EXPECT_EQ(p.formation->GetForwardExtent(), h + 100 + 60 + gap);
}

TEST(FormationPlacementTest, LineGuardsPromotedAndLinedUp)
{
    // One Left Guard of a headquarters whose guard is none: it becomes the
    // Centre Guard straight ahead, 200 farther in an attack; no draw.
    for (int type : {kTaskDefend, kTaskAttack}) {
        Placement p(2, true, type);
        ScenFormationSubGroup* g = p.Add(kRoleLeftGuard, 100, 60);
        const int seed = ZRRandom::GetSeed();
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_EQ(DrawsSince(seed), 0);
        EXPECT_EQ(g->GetRole(), kRoleCentreGuard);
        EXPECT_EQ(p.records[0].role, kRoleCentreGuard);
        // Half the headquarters' depth plus half the guard's 60, so that the two touch when there
        // is no attack distance.
        const int32_t y = p.DepthOfHQ() / 2 + 30 + (type == kTaskAttack ? 200 : 0);
        EXPECT_AT(g, P(0, -y));
    }

    // Left 100 deep and the Centre Guard 60 deep standing in for the Right.
    Placement two(2);
    ScenFormationSubGroup* left = two.Add(kRoleLeftGuard, 100, 100);
    ScenFormationSubGroup* centre = two.Add(kRoleCentreGuard, 80, 60);
    two.formation->PlaceSubGroups(two.records, *two.task);
    EXPECT_EQ(centre->GetRole(), kRoleRightGuard);
    // The deeper guard sets the line with half of its 100. Each stands half its own frontage from
    // the axis, 50 and 40, and the shallower one goes (100 - 60) / 2 = 20 farther so that the
    // front edges line up.
    const int32_t y = two.DepthOfHQ() / 2 + 50;
    EXPECT_AT(left, P(-50, -y));
    EXPECT_AT(centre, P(40, -y - 20));

    // Three guards: touching, the shallower wing moved ahead.
    Placement three(2);
    ScenFormationSubGroup* l = three.Add(kRoleLeftGuard, 100, 40);
    ScenFormationSubGroup* c = three.Add(kRoleCentreGuard, 200, 100);
    ScenFormationSubGroup* r = three.Add(kRoleRightGuard, 50, 80);
    three.formation->PlaceSubGroups(three.records, *three.task);
    // The centre is 200 wide, so the wings stand at 100 + 50 and 100 + 25. They are lined up with
    // each other, not with the centre: the left one goes (80 - 40) / 2 = 20 ahead.
    const int32_t y3 = three.DepthOfHQ() / 2 + 50;
    EXPECT_AT(l, P(-150, -y3 - 20));
    EXPECT_AT(c, P(0, -y3));
    EXPECT_AT(r, P(125, -y3));
}

TEST(FormationPlacementTest, LineBesideAHeadquartersThatIsNone)
{
    // A battalion's task: the single guard stands beside it, the side drawn.
    int left = 0;
    int right = 0;
    // Twelve fixed seeds make the run repeatable, and both sides must turn up in it at least once.
    for (int k = 1; k <= 12; ++k) {
        const int seed = 100003 * k + 17;
        Placement p(2, false);
        ScenFormationSubGroup* g = p.Add(kRoleRightGuard, 100, 60);
        // Set right before the placement, so that draws made while building the units cannot be
        // counted.
        ZRRandom::SetSeed(seed);
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_EQ(DrawsSince(seed), 1);
        // Half the battalion's frontage plus half the guard's 100: they touch side by side, and y
        // stays near 0.
        const int32_t x = p.FrontageOfHQ() / 2 + 50;
        ASSERT_GE(x, 51);
        const P at = Placement::At(g);
        EXPECT_LE(std::abs(at.GetY()), 2);
        EXPECT_LE(std::abs(std::abs(at.GetX()) - x), 2);
        (at.GetX() < 0 ? left : right)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST(FormationPlacementTest, ArrowheadLeadChosenByOneDraw)
{
    int leftLeads = 0;
    for (int k = 1; k <= 12; ++k) {
        const int seed = 100003 * k + 17;
        Placement p(5);
        ScenFormationSubGroup* l = p.Add(kRoleLeftGuard, 100, 80, -300, 100);
        ScenFormationSubGroup* r = p.Add(kRoleRightGuard, 100, 60, 300, 100);
        ZRRandom::SetSeed(seed);
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_EQ(DrawsSince(seed), 1);
        ScenFormationSubGroup* lead = l->GetRole() == kRoleAdvanceGuard ? l : r;
        ScenFormationSubGroup* follower = lead == l ? r : l;
        EXPECT_EQ(lead->GetRole(), kRoleAdvanceGuard);
        EXPECT_NE(follower->GetRole(), kRoleAdvanceGuard);
        leftLeads += lead == l;
        // The personnel share: 150 of 1000 men of the 600 asked (0.15 is raw
        // 614, so 89).
        const int32_t h = 89 / 2;
        // With h = 44, y is 44 + 40 + 44 = 128 when the left guard leads and 44 + 30 + 44 = 118
        // when the right one does.
        const int32_t y = h + lead->GetDepth() / 2 + h;
        EXPECT_AT(lead, P(0, -y));
        // The follower keeps its 300 to the side, but its given y of 100 is replaced: it stands
        // level with the lead's rear edge, which is -88 whichever guard leads.
        EXPECT_AT(follower, P(follower == l ? -300 : 300, lead->GetDepth() / 2 - y));
    }
    EXPECT_GT(leftLeads, 0);
    EXPECT_LT(leftLeads, 12);
}

TEST(FormationPlacementTest, WingsOfEqualDepthKeepTheBuildersOffsets)
{
    for (int type : {5, 8, 4}) {
        Placement p(type);
        // The role in the middle depends on the type: an Advance Guard for 5, a Centre Guard for 8
        // and 4.
        const int lead = type == 5 ? kRoleAdvanceGuard : kRoleCentreGuard;
        ScenFormationSubGroup* a = p.Add(lead, 100, 80);
        ScenFormationSubGroup* l = p.Add(kRoleLeftGuard, 100, 60, -300, 120);
        ScenFormationSubGroup* r = p.Add(kRoleRightGuard, 100, 60, 300, 120);
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_AT(l, P(-300, 120)) << type;
        EXPECT_AT(r, P(300, 120)) << type;
        // Half of the headquarters' share of 89, worked out as in the Arrowhead test.
        const int32_t h = 44;
        // Type 5 gives -(44 + 40 + 44) = -128, the other two -2 * 84 = -168.
        EXPECT_AT(a, P(0, type == 5 ? -(h + 40 + h) : -2 * (h + 40))) << type;
    }

    // Unequal wings of a Vee stand ahead of the Centre Guard's front edge.
    Placement vee(8);
    vee.Add(kRoleCentreGuard, 100, 80);
    ScenFormationSubGroup* deep = vee.Add(kRoleLeftGuard, 100, 100, -300, 120);
    ScenFormationSubGroup* shallow = vee.Add(kRoleRightGuard, 100, 60, 300, 120);
    vee.formation->PlaceSubGroups(vee.records, *vee.task);
    // 168 reaches the centre's middle and 40 more its front edge. The deep wing is centred on that
    // edge, and the shallow one goes (100 - 60) / 2 = 20 farther so that the fronts of the wings
    // match.
    const int32_t y = 2 * (44 + 40);
    EXPECT_AT(deep, P(-300, -y - 40));
    EXPECT_AT(shallow, P(300, -y - 40 - 20));
}

TEST(FormationPlacementTest, EchelonOfThreeAndAGroupWithoutMen)
{
    Placement p(7);
    // No men in the group: the personnel share is not used by the Echelon,
    // but the Arrowhead below takes H = 1.
    ScenFormationSubGroup* a = p.Add(kRoleAdvanceGuard, 100, 80);
    ScenFormationSubGroup* wing = p.Add(kRoleRightGuard, 100, 60, 300, 50);
    ScenFormationSubGroup* rear = p.Add(kRoleRearGuard, 100, 40, 100, 300);
    // The Echelon takes the headquarters' depth from the formation effects, so the 44 of the other
    // tests does not apply.
    const int32_t h = p.DepthOfHQ() / 2;
    p.formation->PlaceSubGroups(p.records, *p.task);
    const int32_t y = h + 40 + h;
    EXPECT_AT(a, P(0, -y));
    // The given side distances stay, while the given y values of 50 and 300 give way to 60 and 100
    // behind the Advance Guard's centre.
    EXPECT_AT(wing, P(300, 60 - y));
    EXPECT_AT(rear, P(100, 100 - y));

    Placement empty(5);
    SubForceWorld::Freeze(*empty.group).personnel = 0;
    ScenFormationSubGroup* lone = empty.Add(kRoleRightGuard, 100, 80);
    empty.formation->PlaceSubGroups(empty.records, *empty.task);
    EXPECT_EQ(lone->GetRole(), kRoleAdvanceGuard);
    // H = 1 halves to 0 in whole numbers, so only the guard's own half depth of 40 remains.
    EXPECT_AT(lone, P(0, -40));
}

TEST(FormationPlacementTest, AllRoundDefenseOfTwoWings)
{
    int rightRear = 0;
    for (int k = 1; k <= 12; ++k) {
        const int seed = 100003 * k + 17;
        Placement p(9);
        ScenFormationSubGroup* l = p.Add(kRoleLeftGuard, 100, 80);
        ScenFormationSubGroup* r = p.Add(kRoleRightGuard, 120, 60);
        ZRRandom::SetSeed(seed);
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_EQ(DrawsSince(seed), 1);
        ScenFormationSubGroup* a = l->GetRole() == kRoleRearGuard ? l : r;
        ScenFormationSubGroup* b = a == l ? r : l;
        EXPECT_EQ(a->GetRole(), kRoleRearGuard);
        EXPECT_EQ(b->GetRole(), kRoleMainGuard);
        // The Main Guard's depth sets the line for both: y is 44 + 30 = 74 if the left one becomes
        // the Rear Guard, otherwise 44 + 40 = 84. Sideways, each stands off by its whole frontage,
        // not half of it.
        const int32_t y = 44 + b->GetDepth() / 2;
        EXPECT_AT(a, P(-a->GetFrontage(), -y));
        EXPECT_AT(b, P(b->GetFrontage(), -y));
        rightRear += a == r;
    }
    EXPECT_GT(rightRear, 0);
    EXPECT_LT(rightRear, 12);
}

// ------------------------------------------------------------------ fillers

TEST(FormationPlacementTest, FillerRowsFromTheMiddleOutward)
{
    Placement p(2);
    p.task->SetFrontage(1000);
    ScenFormationSubGroup* f[3];
    for (auto& g : f)
        g = p.Add(kRoleLineFiller, 100, 50);
    p.formation->PlaceFillerRows(p.records, *p.task);
    const int32_t step = ScenScenario::Get()->GetTerrainTable()->GetMeanStepLength();
    // Three is odd, so the first filler takes the middle and covers -51 to 49. The second goes
    // left of -51 and the third right of 49, each centre half of 100 farther out.
    EXPECT_AT(f[0], P(-1, step));
    EXPECT_AT(f[1], P(-101, step));
    EXPECT_AT(f[2], P(99, step));

    // A narrow task: a row is full once both sides pass the half-width; the
    // next row stands its deepest filler farther back. Support Fillers follow
    // Line Fillers.
    Placement narrow(2);
    narrow.task->SetFrontage(300);
    ScenFormationSubGroup* support = narrow.Add(kRoleSupportFiller, 100, 30);
    ScenFormationSubGroup* g[4];
    for (int i = 0; i < 4; ++i)
        g[i] = narrow.Add(kRoleLineFiller, 200, 40 + 10 * i);
    narrow.formation->PlaceFillerRows(narrow.records, *narrow.task);
    // Five fillers: g0 in the middle (A 101, B 99), g1 left (A 301), g2 right
    // (B 299): both past 150, the row is full.
    EXPECT_AT(g[0], P(-1, step));
    EXPECT_AT(g[1], P(-201, step));
    EXPECT_AT(g[2], P(199, step));
    // Two remain (even): index 3 odd goes left, index 4 even right.
    EXPECT_AT(g[3], P(-101, step + 60));
    // An even row has no middle filler: the two meet at -1, g3 covering -201 to -1 and the support
    // -1 to 99. The row stands 60 farther back, the depth of g2, the deepest in the first row.
    EXPECT_AT(support, P(49, step + 60));
}

TEST(FormationPlacementTest, FillerRingsAroundTheCentre)
{
    Placement p(9);
    p.task->SetDepth(1200);
    ScenFormationSubGroup* l1 = p.Add(kRoleLineFiller, 10, 10);
    ScenFormationSubGroup* s1 = p.Add(kRoleSupportFiller, 10, 10);
    ScenFormationSubGroup* l2 = p.Add(kRoleLineFiller, 10, 10);
    const int seed = ZRRandom::GetSeed();
    p.formation->PlaceFillerRings(p.records, *p.task);
    // One draw for each ring, not for each of the three fillers: the second Line Filler follows
    // the first at a fixed step.
    EXPECT_EQ(DrawsSince(seed), 2);
    // The depth of 1200 gives the same distances, 100 and 50, as the constructor's 600 does in the
    // second half of the test.
    EXPECT_EQ(l1->GetOffsetDistance(), 100);
    EXPECT_EQ(l2->GetOffsetDistance(), 100);
    EXPECT_EQ(s1->GetOffsetDistance(), 50);
    // Two Line Fillers share a full circle, so they stand half of it apart. Raw values count 4096
    // to the unit, and 25736 / 4096 is about 6.283 radians.
    EXPECT_EQ(l2->GetOffsetAngle() - l1->GetOffsetAngle(), CPodFloat::FromRaw(25736 / 2));

    // A formation that fills a sub-group of its superior and has no guards:
    // every filler within 15 degrees of the superior's opposite.
    Placement sub(9);
    ScenFormationSubGroup* superior = sub.Add(kRoleLeftGuard, 10, 10, -400, -300);
    // Add also made a record for the superior. It is dropped so that the placement sees fillers
    // and no guard.
    sub.records.clear();
    sub.task->SetFormationSubGroup(superior);
    std::vector<ScenFormationSubGroup*> fillers;
    for (int i = 0; i < 6; ++i)
        fillers.push_back(sub.Add(i % 2 ? kRoleSupportFiller : kRoleLineFiller, 10, 10));
    const int before = ZRRandom::GetSeed();
    sub.formation->PlaceFillerRings(sub.records, *sub.task);
    // Two draws for each of the six fillers, where the full rings needed one for each ring. Twelve
    // is still within what DrawsSince can count.
    EXPECT_EQ(DrawsSince(before), 12);
    // 12868 / 4096 is about 3.1416 radians, half a turn from the superior's direction.
    const CPodFloat opposite = superior->GetOffsetAngle() - CPodFloat::FromRaw(12868);
    const CPodFloat fifteen = DegreesToRadians(15);
    for (ScenFormationSubGroup* f : fillers) {
        EXPECT_LE(Abs(f->GetOffsetAngle() - opposite), fifteen);
        EXPECT_EQ(f->GetOffsetDistance(), f->GetRole() == kRoleLineFiller ? 100 : 50);
    }
}

TEST(FormationPlacementTest, NoFillersNoDraws)
{
    for (int type : {1, 2, 3, 5, 6, 8, 9}) {
        Placement p(type);
        // For types 2 and 5 this is the role that a lone guard is promoted to in the tests above.
        // With a headquarters at the top and no fillers, nothing is left to draw for.
        p.Add(type == 9 ? kRoleRearGuard : type == 2 || type == 8 ? kRoleCentreGuard : kRoleAdvanceGuard, 50, 50);
        const int seed = ZRRandom::GetSeed();
        p.formation->PlaceSubGroups(p.records, *p.task);
        EXPECT_EQ(DrawsSince(seed), 0) << type;
    }
}
