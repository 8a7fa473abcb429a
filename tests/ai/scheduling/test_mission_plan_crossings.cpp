// The crossing a mission is about: which objectives need one, where the plan
// is listed at it, and the further crossings it bridges.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"
#include "map/MapObj.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "simulation/ScenCrossingEvent.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using namespace schedtest;

// Checks how a mission plan finds its crossing point and which of the crossing's lists it joins:
// holding, assault or bridging. Crossing and Objective place a crossing and an objective at
// matching spots, so that UpdateCrossingPoint can find one from the other. A plan can be tied to a
// crossing in two ways, as its own crossing point and as a linked crossing, and the later tests
// follow how the bridging list behaves while one or both ties exist. Crossing events are counted
// over the whole database, because listing a plan can schedule one.
class MissionPlanCrossings : public SchedulingTest {
protected:
    // The map line is centred on the given point: for (3000, 3000) it runs from (3000, 2900) to
    // (3000, 3100).
    ScenCrossingPoint* Crossing(int kind, const Point& at)
    {
        auto* line = new MapLine();
        db.Add(line);
        line->AppendPoint(Point(at.GetX(), at.GetY() - 100), false);
        line->AppendPoint(Point(at.GetX(), at.GetY() + 100), false);
        auto* crossing = new ScenCrossingPoint();
        db.Add(crossing);
        crossing->SetMapLine(line);
        crossing->SetKind(kind);
        return crossing;
    }

    // A plan whose objective is of the type, made so in the editor as the
    // scenario type and changed since to the objective type.
    ScenMissionPlan* Objective(int type, int scenarioType, const Point& at = Point(3000, 3000))
    {
        scentest::MissionSetup setup;
        setup.taskType = type;
        setup.location = at;
        ScenMissionPlan* plan = scentest::AddMissionPlan(HqPlan(), setup);
        {
            // The block sets how long the document lives. While it exists, SetType also fixes the
            // scenario type; once it is gone, the SetType below changes the objective's type
            // alone. That is how a Secure can carry the scenario type of a Deny Crossing.
            scentest::TestDocument editor(nullptr, true);
            plan->GetObjectiveTask()->SetType(scenarioType);
        }
        plan->GetObjectiveTask()->SetType(type);
        return plan;
    }

    int CrossingEvents()
    {
        int count = 0;
        for (CPodClassIterator<ScenCrossingEvent> it(db); !it.AtEnd(); it.Next())
            ++count;
        return count;
    }
};

TEST_F(MissionPlanCrossings, ObjectivesThatNeedACrossing)
{
    // The secure-crossing flag decides only for Attack and Probe. The three crossing tasks need a
    // crossing without it, and a Move does not need one even with it.
    struct Row {
        int type;
        bool secureCrossing;
        bool needs;
    };
    const Row rows[] = {{kTaskSecureCrossing, false, true}, {kTaskConstructBridge, false, true},
                        {kTaskDenyCrossing, false, true},   {kTaskAttack, true, true},
                        {kTaskProbe, true, true},           {kTaskAttack, false, false},
                        {kTaskHold, false, false},          {kTaskSecure, false, false},
                        {kTaskMove, true, false}};
    ScenMissionPlan* plan = Mission(kTaskHold);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ScenTask* objective = plan->GetObjectiveTask();
        objective->SetType(row.type);
        objective->SetSecureCrossing(row.secureCrossing);
        EXPECT_EQ(plan->NeedsCrossingPoint(objective), row.needs);
    }
    // A Hold needs one when the plan subject is static.
    plan->GetObjectiveTask()->SetType(kTaskHold);
    // Done after the table, because it makes the headquarters static and would turn the table's
    // answer for Hold from false to true.
    hq->GetEstabForce()->SetCombatClass(5);
    EXPECT_TRUE(plan->NeedsCrossingPoint(plan->GetObjectiveTask()));
    // A null objective is allowed and needs no crossing.
    EXPECT_FALSE(plan->NeedsCrossingPoint(nullptr));
}

// The plan is listed by its objective's type: a Secure by the type it was
// made with in the editor; each list once.
TEST_F(MissionPlanCrossings, UpdateListsThePlanByItsObjective)
{
    ScenCrossingPoint* crossing = Crossing(ScenCrossingPoint::kMediumRoadBridge, Point(3000, 3000));
    // A second crossing far from the objectives, so that the search has a choice and must settle
    // on the one at (3000, 3000).
    Crossing(ScenCrossingPoint::kFerry, Point(9000, 9000));
    struct Row {
        int type;
        int scenarioType;
        int list; // 0 holding, 1 assault, 2 bridging, -1 none
    };
    const Row rows[] = {{kTaskHold, kTaskHold, -1},
                        {kTaskDenyCrossing, kTaskDenyCrossing, 0},
                        {kTaskSecureCrossing, kTaskSecureCrossing, 1},
                        {kTaskSecure, kTaskDenyCrossing, -1},
                        {kTaskConstructBridge, kTaskConstructBridge, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ScenMissionPlan* plan = Objective(row.type, row.scenarioType);
        plan->UpdateCrossingPoint();
        plan->UpdateCrossingPoint();
        EXPECT_EQ(crossing->HasDenyingPlan(plan), row.list == 0);
        EXPECT_EQ(crossing->HasSecuringPlan(plan), row.list == 1);
        EXPECT_EQ(crossing->HasBridgingPlan(plan), row.list == 2);
        // Hold and Secure need no crossing, so for them the update does not even look one up and
        // the plan's crossing point stays null.
        EXPECT_EQ(plan->GetCrossingPoint(), row.list >= 0 ? crossing : nullptr);
        EXPECT_TRUE(plan->GetLinkedCrossings().empty());
    }
    // An Attack that secures its crossing joins the assault list; a Secure
    // objective registers by its scenario type once it needs a crossing point.
    ScenMissionPlan* attack = Objective(kTaskAttack, kTaskAttack);
    // Without this flag an Attack needs no crossing and would not be listed.
    attack->GetObjectiveTask()->SetSecureCrossing(true);
    attack->UpdateCrossingPoint();
    EXPECT_TRUE(crossing->HasSecuringPlan(attack));
    for (const auto& [scenarioType, list] : {std::pair{kTaskDenyCrossing, 0}, std::pair{kTaskSecureCrossing, 1},
                                             std::pair{kTaskSecure, -1}}) {
        ScenMissionPlan* secure = Objective(kTaskSecure, scenarioType);
        // Giving the Secure a crossing point beforehand is what makes it need one. In the table
        // above, a Secure with the same Deny Crossing scenario type but no crossing point was not
        // listed.
        secure->SetCrossingPoint(crossing);
        secure->UpdateCrossingPoint();
        EXPECT_EQ(crossing->HasDenyingPlan(secure), list == 0) << scenarioType;
        EXPECT_EQ(crossing->HasSecuringPlan(secure), list == 1) << scenarioType;
    }
    // The plans listed above stay on the crossing throughout, so one event in all shows that later
    // listings add none.
    EXPECT_EQ(CrossingEvents(), 1) << "the first plan listed schedules the crossing's event";
}

// A plain crossing point lists no holding or assault plan and schedules no
// event; the plan keeps the crossing point it found.
TEST_F(MissionPlanCrossings, APlainCrossingPointListsNoHoldingOrAssaultPlan)
{
    ScenCrossingPoint* plain = Crossing(ScenCrossingPoint::kCrossingPoint, Point(3000, 3000));
    ScenMissionPlan* deny = Objective(kTaskDenyCrossing, kTaskDenyCrossing);
    ScenMissionPlan* secure = Objective(kTaskSecureCrossing, kTaskSecureCrossing);
    deny->UpdateCrossingPoint();
    secure->UpdateCrossingPoint();
    EXPECT_TRUE(plain->IsDenyingListEmpty());
    EXPECT_TRUE(plain->IsSecuringListEmpty());
    EXPECT_EQ(deny->GetCrossingPoint(), plain);
    // Checked before the bridging plan is made, so the count covers the holding and assault plans
    // only.
    EXPECT_EQ(CrossingEvents(), 0);
    ScenMissionPlan* bridge = Objective(kTaskConstructBridge, kTaskConstructBridge);
    bridge->UpdateCrossingPoint();
    EXPECT_TRUE(plain->HasBridgingPlan(bridge)) << "a bridge is built at any crossing point";
}

TEST_F(MissionPlanCrossings, TheObjectivesOwnCrossingComesBeforeTheNearest)
{
    // This bridge stands exactly at the objective, so a search by distance would choose it over
    // the ferry at (6000, 6000).
    Crossing(ScenCrossingPoint::kMediumRoadBridge, Point(3000, 3000));
    ScenCrossingPoint* named = Crossing(ScenCrossingPoint::kFerry, Point(6000, 6000));
    ScenMissionPlan* plan = Objective(kTaskDenyCrossing, kTaskDenyCrossing);
    plan->GetObjectiveTask()->SetCrossingPoint(named);
    plan->FindCrossingPoint();
    EXPECT_EQ(plan->GetCrossingPoint(), named);
    // A plan with a crossing point keeps it.
    plan->GetObjectiveTask()->SetCrossingPoint(nullptr);
    // With the objective's named crossing cleared, a fresh search would now end at the nearer
    // bridge. The plan still has the ferry, so the update lists it there and does not search
    // again.
    plan->UpdateCrossingPoint();
    EXPECT_EQ(plan->GetCrossingPoint(), named);
    EXPECT_TRUE(named->HasDenyingPlan(plan));
}

TEST_F(MissionPlanCrossings, ReleasingAndLinkedCrossings)
{
    ScenCrossingPoint* own = Crossing(ScenCrossingPoint::kMediumRoadBridge, Point(3000, 3000));
    ScenCrossingPoint* further = Crossing(ScenCrossingPoint::kFerry, Point(5000, 5000));
    ScenMissionPlan* plan = Objective(kTaskConstructBridge, kTaskConstructBridge);
    plan->UpdateCrossingPoint();
    // The plan now has two ties to this crossing, as its own crossing point and as a linked one,
    // yet it stands in the bridging list once.
    plan->AddLinkedCrossing(own);
    plan->AddLinkedCrossing(further);
    // Linking the same crossing again changes nothing: two linked crossings remain, and one entry
    // in the ferry's list.
    plan->AddLinkedCrossing(further);
    ASSERT_EQ(plan->GetLinkedCrossings().size(), 2u);
    EXPECT_EQ(further->GetBridgingPlans().size(), 1u);
    EXPECT_EQ(own->GetBridgingPlans().size(), 1u);

    // Its own crossing keeps it as bridging while it is a linked crossing too.
    plan->ReleaseCrossingPoint();
    EXPECT_EQ(plan->GetCrossingPoint(), nullptr);
    EXPECT_TRUE(own->HasBridgingPlan(plan));
    // The link was the last tie to this crossing, so removing it also takes the plan off the
    // bridging list.
    plan->RemoveLinkedCrossing(own);
    EXPECT_FALSE(own->HasBridgingPlan(plan));
    // The reverse order for the other crossing: it becomes the plan's own while still linked, so
    // dropping the link leaves the entry in place.
    plan->SetCrossingPoint(further);
    plan->RemoveLinkedCrossing(further);
    EXPECT_TRUE(further->HasBridgingPlan(plan)) << "the plan's own crossing point keeps it";
    EXPECT_TRUE(plan->GetLinkedCrossings().empty());

    ScenCrossingPoint* third = Crossing(ScenCrossingPoint::kFerry, Point(7000, 7000));
    plan->AddLinkedCrossing(third);
    plan->AddLinkedCrossing(further);
    // Releasing all links follows the same rule for each crossing. The third was only linked and
    // loses the plan; the further one is also the plan's own and keeps it until
    // ReleaseCrossingPoint below.
    plan->ReleaseLinkedCrossings();
    EXPECT_FALSE(third->HasBridgingPlan(plan));
    EXPECT_TRUE(further->HasBridgingPlan(plan));
    EXPECT_TRUE(plan->GetLinkedCrossings().empty());
    plan->ReleaseCrossingPoint();
    EXPECT_FALSE(further->HasBridgingPlan(plan));
}

// The engineers' questions about a crossing site ask the plan's forces.
TEST_F(MissionPlanCrossings, SiteQueriesAskThePlansForces)
{
    ScenCrossingPoint* crossing = Crossing(ScenCrossingPoint::kLightRoadBridge, Point(3000, 3000));
    ScenMissionPlan* plan = Mission(kTaskConstructBridge);
    pl1->SetLocation(Point(3000, 3300));
    pl2->SetLocation(Point(3000, 3200));
    coyB->SetLocation(Point(3000, 3100));
    // From the crossing at (3000, 3000), coyB stands 100 away, pl2 200 and pl1 300. All are
    // candidates for the headquarters' plan, so the nearest, coyB, is chosen.
    EXPECT_EQ(plan->FindClosestUnitToCrossing(250, crossing), coyB);
    ScenMissionPlan* company = Mission(kTaskConstructBridge, ScenMissionPlan::kCurrent, coyA);
    // This plan's subject is coyA, so coyB does not count although it is nearer, and pl2 at 200 is
    // within the 250. With a range of 50 below, nobody qualifies and the answer is null.
    EXPECT_EQ(company->FindClosestUnitToCrossing(250, crossing), pl2);
    EXPECT_EQ(company->FindClosestUnitToCrossing(50, crossing), nullptr);
    EXPECT_EQ(plan->FindClosestUnitToCrossing(250, nullptr), nullptr);
    EXPECT_FALSE(plan->HasUnusedBridgeUnitNearCrossing(500, crossing)) << "no unit here carries bridges";
    EXPECT_EQ(plan->FindUnusedBridgeUnitNearCrossing(500, crossing), nullptr);
    // With no unit that qualifies, the sum is the default CPodFloat value.
    EXPECT_EQ(plan->GetPrimeUnprimeEngValueAtCrossing(500, crossing), CPodFloat());
    ScenForceGroup engineers;
    // The group is filled in by the call; when no engineers are found it is left without a root
    // force.
    plan->CollectConstructionEngUnitsAtCrossing(500, crossing, engineers);
    EXPECT_FALSE(engineers.HasRootForce());
}

} // namespace
