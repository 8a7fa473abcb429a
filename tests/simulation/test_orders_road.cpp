// The order road: a side task given to a division at the start of play goes
// down to its battalion and on to the battalion's company, each step one
// orders delay after the one above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenTaskCodes.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/SimFixture.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"
#include "support/StateDigest.h"

namespace {

using P = ZRPoint<int32_t>;

// One orders event as it stood at the front of the queue. The values are copied, so they outlast
// the event once it has run; the units belong to the world.
struct Arrival {
    const ScenRealForce* receiver;
    const ScenRealForce* sender;
    ZRDateTime at;
};

// One game of the road; a fresh world each time.
class RoadWorld : public simtest::SimTest {
public:
    // An empty body makes the class concrete, so a test can build worlds itself as plain objects.
    // GoogleTest does not run SetUp for such objects, so Play calls it.
    void TestBody() override {}

    struct Result {
        std::vector<Arrival> arrivals;
        std::string digest;
        std::vector<std::string> brokenLinks;
        bool companyPlanned = false;
    };

    // Builds the three echelons, hands the division its orders and runs the queue for up to twelve
    // hours of play. The result returns by value, but its arrivals point at units of this world,
    // which has to outlive their use.
    Result Play()
    {
        SetUp();
        scenario->SetDelayFactor(CPodFloat(1));
        battalion = MakeUnder(alliedTop, estab.alliedInfantry, "1st Bn");
        company = MakeUnder(battalion, estab.alliedArmour, "A Sqn");
        // Armed, so that their reassessments do not disband them as spent.
        for (ScenRealForce* unit : {alliedTop, axisTop, battalion, company})
            scentest::ArmFromEstab(*unit);
        alliedTop->GetSide()->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(alliedTop);
        for (ScenRealForce* unit : {alliedTop, battalion, company}) {
            unit->SetLocation(P(5000, 5000));
            scentest::AddOpPlan(db, unit);
        }
        // Each echelon's plan orders the echelon below to defend with it.
        scentest::ScriptedPlanDoctrine doctrine(kTaskDefend);
        // The plan's subject decides who gets the next order: the division's plan orders the
        // battalion, the battalion's plan orders the company. The company finds nobody below it,
        // which ends the chain.
        doctrine.whilePlanning = [&](ScenMissionPlan& plan) {
            ScenRealForce* subject = plan.GetPlanSubject();
            ScenRealForce* below = subject == alliedTop ? battalion : subject == battalion ? company : nullptr;
            const ScenTask* objective = plan.GetObjectiveTask();
            if (!below || !objective)
                return;
            ScenTask* order = subject->GetPlanScheduling()->CreateTask(below, kTaskDefend, &plan, kTaskClassPlan);
            // Place and end pass down unchanged from the objective; the start is the minute in
            // which the order is made.
            order->SetLocation(objective->GetLocation());
            order->SetStartTime(scenario->GetCurrentTime());
            order->SetEndTime(objective->GetEndTime());
            order->SetStatus(kTaskFuture);
        };
        // The task runs for 24 hours, well past the 12 hours played, so its end does not fall
        // within the run.
        ScenTask* sideTask = scentest::AddSideTask(*allies, kTaskDefend, alliedTop, P(6000, 5000), start.GetMinutes(),
                                                   start.GetMinutes(), (start + ZRDuration(24 * 60)).GetMinutes());
        sideTask->SetStatus(kTaskCurrent);

        // The side's orders reach the division in play, and go down with the
        // delay.
        Result result;
        sentAt = start + ZRDuration(10);
        scenario->SetCurrentTime(sentAt);
        alliedTop->GetPlanScheduling()->ReceiveOrders(0, nullptr, nullptr, 0, 1, nullptr);
        const ZRDateTime stop = start + ZRDuration(12 * 60);
        // The front of the list is the earliest event, so one look at its time is enough to end
        // the run. The limit of 5000 stops a queue that keeps refilling before the stop time.
        for (int n = 0; n < 5000; ++n) {
            const auto& list = static_cast<const ScenScenario&>(*scenario).GetEventList();
            if (list.empty() || list.front().GetEvent()->GetTime() > stop)
                break;
            // Noted before RunFront, while the event is still at the front of the queue.
            if (auto* orders = dynamic_cast<ScenReceiveOrdersEvent*>(list.front().GetEvent()))
                result.arrivals.push_back({orders->GetReceiver(), orders->GetSender(), orders->GetTime()});
            RunFront();
        }
        const ScenOpPlan* companyPlan = company->GetOpPlan();
        // Only a plan whose boss task was assigned by the battalion counts; a plan the company
        // made for itself would not show that the order came down.
        for (const CPodIDPtr<ScenMissionPlan>& entry : companyPlan->GetMissionPlans())
            if (const ScenMissionPlan* plan = entry.Get(); plan && plan->GetBossTask() &&
                                                           plan->GetBossTask()->GetAssigner() == battalion)
                result.companyPlanned = true;
        result.digest = scentest::ComputeStateDigest(*scenario).ToString();
        result.brokenLinks = scentest::FindBrokenPlanLinks(db);
        return result;
    }

    ScenRealForce* battalion = nullptr;
    ScenRealForce* company = nullptr;
    ZRDateTime sentAt;
};

// Later orders to the same unit are passed over, since the first one measures the delay. The
// pointer leads into the given vector and is null when the unit received none.
const Arrival* FirstFor(const std::vector<Arrival>& arrivals, const ScenRealForce* receiver)
{
    for (const Arrival& arrival : arrivals)
        if (arrival.receiver == receiver)
            return &arrival;
    return nullptr;
}

} // namespace

TEST(OrdersRoad, ThreeEchelonsTakeTheirOrdersOneOrdersDelayApart)
{
    std::string firstDigest;
    // The second world is built from nothing and has to end in the same digest, so a result that
    // hangs on addresses or on state left by the first run fails here.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RoadWorld world;
        const RoadWorld::Result result = world.Play();
        const Arrival* battalion = FirstFor(result.arrivals, world.battalion);
        const Arrival* company = FirstFor(result.arrivals, world.company);
        ASSERT_NE(battalion, nullptr);
        ASSERT_NE(company, nullptr);
        EXPECT_EQ(battalion->sender, world.alliedTop);
        EXPECT_EQ(company->sender, world.battalion);
        // The battalion passed its orders on as they arrived.
        const ZRDuration divisionDelay = battalion->at - world.sentAt;
        const ZRDuration battalionDelay = company->at - battalion->at;
        EXPECT_GT(divisionDelay.GetMinutes(), 0);
        EXPECT_GT(battalionDelay.GetMinutes(), 0);
        EXPECT_TRUE(result.companyPlanned);
        EXPECT_EQ(result.brokenLinks, std::vector<std::string>{});
        if (run == 0)
            firstDigest = result.digest;
        else
            EXPECT_EQ(result.digest, firstDigest);
    }
}
