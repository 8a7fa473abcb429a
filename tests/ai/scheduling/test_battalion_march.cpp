// A battalion ordered by its brigade to move marches on the sample terrain
// through the game loop's driver, arrives and defends there; the same seed
// gives the same state every minute and the plans stay sound throughout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/StateDigest.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

constexpr int kMinutes = 240;
// Away from the enemy across the river.
constexpr P kDestination{600, 2600};
// The companies' places in the battalion's layout lie within this of it.
constexpr int32_t kPlaceRadius = 400;

// Plans a Move as one Move task of the plan's subject to the mission's place,
// in road column, for the mission's time.
class MarchDoctrine : public PlanDoctrine {
public:
    MarchDoctrine() { InstallForTaskType(kTaskMove, this); }
    ~MarchDoctrine() override { InstallForTaskType(kTaskMove, nullptr); }
    MarchDoctrine(const MarchDoctrine&) = delete;
    MarchDoctrine& operator=(const MarchDoctrine&) = delete;

    int MakePlan(ScenMissionPlan* plan, int, int, int) override
    {
        ++calls;
        ScenRealForce* subject = plan->GetPlanSubject();
        const ScenTask* mission = plan->GetMissionTask();
        ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
        if (!scheduling || !mission)
            return 17;
        ScenTask* task = scheduling->CreateTask(subject, kTaskMove, plan, kTaskClassPlan);
        if (const ScenForceGroup* core = plan->GetCoreForceGroup(); core && core->HasRootForce())
            core->CopyTo(*task->GetForceGroup());
        task->SetPlanTaskType(kPlanTaskMove);
        task->SetWaypoints(std::vector<P>(mission->GetWaypoints().begin(), mission->GetWaypoints().end()));
        task->SetStartTime(mission->GetStartTime());
        task->SetEndTime(mission->GetEndTime());
        task->SetMoveRate(1);
        task->SetFormationType(kFormationRoadColumn);
        task->SetStatus(kTaskFuture);
        return 0;
    }

    int calls = 0;
};

// What one run shows, minute by minute and at its end.
struct MarchRecord {
    bool planned = false;
    int doctrineCalls = 0;
    std::vector<std::string> digests;
    int brokenMinute = -1;
    std::string brokenLink; // the first one found
    // The first minute the battalion's current task is the Move to the
    // destination, and what it held before.
    int moveMinute = -1;
    int taskBeforeMove = -1;
    // Each company: how far it went, the first minute it stood in its place
    // at the destination, and whether it was there, standing in a Defend,
    // over the last hour.
    std::vector<int32_t> distanceGone;
    std::vector<int> arrivedMinute;
    std::vector<bool> holding;
};

MarchRecord March(uint32_t seed)
{
    MarchRecord r;
    PlanningWorld w;
    MarchDoctrine doctrine;
    ZRRandom::SetSeed(seed);
    // The brigade's Move mission orders the battalion south along the west
    // bank, from half an hour on; the battalion takes the order in, plans it
    // and re-plans.
    ScenRealForce* battalion = w.battalions[0];
    const std::vector<ScenRealForce*>& companies = w.companies[0];
    ScenTask* order = w.battalionTasks[0];
    order->SetWaypoints({kDestination});
    order->SetStatus(kTaskCurrent);
    order->SetVersionStamp(w.Now() - ZRDuration(5), false);
    ScenPlanScheduling* scheduling = battalion->GetPlanScheduling();
    scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kSenderPlan, nullptr, w.brigade, 0, 0, nullptr);
    ScenMissionPlan* plan = battalion->GetOpPlan() ? battalion->GetOpPlan()->FindByBossTask(order) : nullptr;
    r.planned = plan && scheduling->ScheduleMission(plan, 2, 0, 0, nullptr) == 0 && scheduling->Replan(0, 0, false) == 0;
    std::vector<P> starts;
    for (ScenRealForce* company : companies)
        starts.push_back(company->GetLocation());
    r.arrivedMinute.assign(companies.size(), -1);
    r.holding.assign(companies.size(), true);
    int lastTask = -1;

    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < kMinutes && driver.RunMinute(); ++minute) {
        r.digests.push_back(scentest::ComputeStateDigest(w.Root()).ToString());
        if (r.brokenMinute < 0) {
            const std::vector<std::string> broken = scentest::FindBrokenPlanLinks(w.Db());
            if (!broken.empty()) {
                r.brokenMinute = minute;
                r.brokenLink = broken.front();
            }
        }
        const ScenTask* task = battalion->GetCurrentTask();
        if (r.moveMinute < 0 && task && task->GetType() == kTaskMove && task->GetLocation() == kDestination) {
            r.moveMinute = minute;
            r.taskBeforeMove = lastTask;
        }
        lastTask = task ? task->GetType() : -1;
        for (size_t i = 0; i < companies.size(); ++i) {
            const ScenRealForce& company = *companies[i];
            const bool there = company.GetLocation().IsWithin(kDestination, kPlaceRadius);
            if (there && r.arrivedMinute[i] < 0)
                r.arrivedMinute[i] = minute;
            if (minute >= kMinutes - 60) {
                const ScenTask* own = company.GetCurrentTask();
                const ScenEvent* event = own ? own->GetTaskEvent() : nullptr;
                r.holding[i] = r.holding[i] && there && event && event->GetTypeCode() == kEventDefend;
            }
        }
    }
    r.doctrineCalls = doctrine.calls;
    for (size_t i = 0; i < companies.size(); ++i)
        r.distanceGone.push_back(starts[i].DistanceTo(companies[i]->GetLocation()));
    return r;
}

TEST(BattalionMarch, ABattalionOrderedToMoveMarchesArrivesAndDefendsTheSameFromOneSeed)
{
    const MarchRecord first = March(1944);
    ASSERT_TRUE(first.planned);
    ASSERT_EQ(first.digests.size(), size_t(kMinutes));
    EXPECT_EQ(first.brokenMinute, -1) << first.brokenLink;
    // The battalion and each company plan their part of the march.
    EXPECT_GE(first.doctrineCalls, 4);
    // Until the order's time the battalion holds, then it takes up the Move.
    EXPECT_EQ(first.taskBeforeMove, kTaskHold);
    EXPECT_GE(first.moveMinute, 29);
    EXPECT_LE(first.moveMinute, 31);
    for (size_t i = 0; i < first.arrivedMinute.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(first.distanceGone[i], 1000);
        // Well within the four hours, after a march of more than a few minutes.
        EXPECT_GT(first.arrivedMinute[i], first.moveMinute + 10);
        EXPECT_LT(first.arrivedMinute[i], kMinutes - 60);
        EXPECT_TRUE(first.holding[i]);
    }
    EXPECT_NE(first.digests.front(), first.digests.back());

    EXPECT_EQ(March(1944).digests, first.digests);
}

} // namespace
