// A headquarters spreads its bombarding units and air strikes over the enemy
// threatening its task, nearest first, by how much fire each deserves.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/tasks/CodeTable.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenStrikeRequest.h"

namespace {

constexpr int kDoctrineFireSupportHard = 0;
constexpr int kDoctrineFireSupportMixed = 1;

// The result multiplies the need of every threat, so a headquarters on an attack or probe starts
// with twice the weight of the default case.
CPodFloat TaskWeight(int taskType)
{
    switch (taskType) {
    case kTaskProbe:
    case kTaskAttack:
        return CPodFloat(1.5);
    case kTaskSecure:
    case kTaskSecureCrossing:
    case kTaskOnCallSupport:
    case kTaskDefend:
    case kTaskExit:
    case kTaskDenyCrossing:
        return CPodFloat(1);
    default:
        return CPodFloat(0.75);
    }
}

// Past one load of fire the weight falls in a line to a tenth at four.
CPodFloat OverkillWeight(CPodFloat loads)
{
    if (loads <= CPodFloat(1))
        return CPodFloat(1);
    if (loads >= CPodFloat(4))
        return CPodFloat(0.1);
    // Two loads give 0.7 and three give 0.4; at four the line reaches 0.1, so it meets the branch
    // above without a jump.
    return CPodFloat(1) - CPodFloat(0.3) * (loads - CPodFloat(1));
}

bool IsAssaultOrReorg(int taskType) { return taskType == kTaskAssault || taskType == kTaskReorg; }

} // namespace

// Squared distances order the same way as distances and need no root. The differences are widened
// first because coordinates 50000 apart already square to 2.5 billion, past a 32-bit integer.
// Neither pointer may be null.
bool UnitDistanceLess::operator()(const ScenBaseForce* a, const ScenBaseForce* b) const
{
    const auto squared = [this](const ScenBaseForce* force) {
        const ZRPoint<int32_t> p = force->GetLocation();
        const int64_t dx = int64_t(p.GetX()) - reference.GetX();
        const int64_t dy = int64_t(p.GetY()) - reference.GetY();
        return dx * dx + dy * dy;
    };
    return squared(a) < squared(b);
}

// Assignments are written into fireUnits, while threats and airStrikes are copies, so the caller
// sees neither the sorting nor the strikes used. Returns true while some record is still
// unassigned, on early exits too.
bool TaskDoctrine::AllocateFireSupport(ScenTask& task, std::vector<ScenIntelEnemyForce*> threats,
                                       std::vector<FireSupportUnit>& fireUnits, int32_t airStrikes, int32_t radius)
{
    ScenRealForce* hq = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    int32_t unassigned = 0;
    for (const FireSupportUnit& record : fireUnits)
        if (!record.assigned)
            ++unassigned;
    if (!hq || !scenario || (unassigned == 0 && airStrikes <= 0))
        return unassigned > 0;
    ScenSide* side = hq->GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    const ZRPoint<int32_t> here = hq->GetLocation();
    const ZRDateTime now = scenario->GetCurrentTime();

    const CPodFloat taskWeight = TaskWeight(task.GetType());
    const CPodFloat visibility = scenario->GetVisibilityFactor();
    // Visibility of 0.5 or more costs nothing; below that it scales the need directly, so 0.3
    // leaves three tenths.
    const CPodFloat weatherWeight = visibility < CPodFloat(0.5) ? visibility : CPodFloat(1);
    ZRPoint<int32_t> objective = ZRPoint<int32_t>::Null();
    bool hHourPending = false;
    const bool attackObjective = hq->FindAttackObjective(objective, hHourPending, nullptr, nullptr, false, false);
    const bool onAttack = hq->HasTaskOfType(kTaskAttack) || hq->HasTaskOfType(kTaskProbe);
    // Equally distant threats keep their list order.
    StableMergeSort(threats, [order = UnitDistanceLess{here}](const ScenIntelEnemyForce* a,
                                                              const ScenIntelEnemyForce* b) { return order(a, b); });

    static constexpr double kRoutFactor[] = {1.0, 1.0, 0.75, 0.5, 0.75, 0.5};
    static constexpr double kDeploymentFactor[] = {1.0, 1.0, 0.75, 0.5, 0.25, 0.15};
    for (ScenIntelEnemyForce* p : threats) {
        if (unassigned == 0 && airStrikes <= 0)
            break;
        const ZRPoint<int32_t> there = p->GetLocation();
        // A threat close to one of the side's attack tasks is passed over unless this headquarters
        // is itself attacking, probing or has an attack objective.
        if (side && side->IsNearAttackTask(there, GridLoc::GetCellRadius()) && !onAttack && !attackObjective)
            continue;

        const int32_t d = here.DistanceTo(there);
        // Closeness falls in a line with distance: 2500 out of a radius of 10000 gives 0.75.
        // Beyond the radius it turns negative and the floor of 0.1 below takes over, as it does
        // for a radius of zero, which is never divided by.
        const CPodFloat reach =
            radius > 0 ? CPodFloat(1) - CPodFloat::FromRaw(int64_t(std::max(0, d)) * 4096 / radius) : CPodFloat();
        CPodFloat need = Max(CPodFloat(0.1), reach) * taskWeight * weatherWeight;
        if (!IsAssaultOrReorg(p->GetCurrentTaskType()))
            need = need * CPodFloat(0.5);
        need = need * ByCode(kRoutFactor, p->GetRoutStatus());
        need = need * ByCode(kDeploymentFactor, p->GetDeployment());
        const EstabForce* threatType = p->GetEstabForce();
        const int targetClass = threatType ? threatType->GetTargetClass() : 2;
        if (targetClass == kDoctrineFireSupportHard)
            need = need * CPodFloat(0.67);
        else if (targetClass == kDoctrineFireSupportMixed)
            need = need * CPodFloat(0.75);
        const GridLoc cell(there);
        const int32_t strength = intel ? intel->GetEnemyStrengthAt(cell) : 0;
        const int32_t armour = std::max<int32_t>(p->GetAFVCount(), intel ? intel->GetEnemyArmourAt(cell) : 0);
        // The largest of the three measures counts, with each armoured vehicle worth ten: 8
        // vehicles make 80, enough for the full factor of 1.
        const int32_t size = std::max({strength, p->GetHoldingsCount(), 10 * armour});
        need = need * (size > 400   ? CPodFloat(2)
                       : size > 200 ? CPodFloat(1.5)
                       : size >= 60 ? CPodFloat(1)
                       : size >= 30 ? CPodFloat(0.5)
                                    : CPodFloat(0.25));
        // From here need serves as a probability. An attack task at closeness 0.75 against a soft,
        // unrouted threat of size 250 that is not assaulting gives 0.75 * 1.5 * 0.5 * 1.5, about
        // 0.84 in clear weather.
        need = std::clamp(need, CPodFloat(0), CPodFloat(1));

        int32_t onTarget = 0;
        const int rangeIndex = p->GetDeployment() > 1 ? 1 : 0;
        for (FireSupportUnit& record : fireUnits) {
            // Stops at four times the threat's size. It also stops at once for a size of zero,
            // which protects the division below.
            if (!(onTarget < 4 * size))
                break;
            if (record.assigned || !record.unit)
                continue;
            ScenRealForce* f = record.unit;
            const int32_t value = f->GetBombardmentValue(1);
            // The load includes the unit under consideration: 100 already on a target of size 100
            // plus another 100 makes two loads. The first unit has its weight doubled, so one that
            // alone brings three loads gets 0.8 instead of 0.4.
            const CPodFloat loads = CPodFloat::FromRaw(int64_t(onTarget + value) * 4096 / size);
            CPodFloat k = OverkillWeight(loads);
            if (onTarget == 0)
                k = k * CPodFloat(2);
            k = std::clamp(k, CPodFloat(0.1), CPodFloat(1));
            const CPodFloat chance = need * record.weight * k;
            // A unit that fails the draw or the range test stays unassigned and is tried again on
            // the next threat.
            if (!(ZRRandom::Draw() <= chance))
                continue;
            const EstabForce* type = f->GetEstabForce();
            const int32_t range = f->GetLocation().DistanceTo(there);
            if (!type || range > type->GetMaxBombardRange(rangeIndex) || range <= type->GetMinBombardRange(rangeIndex))
                continue;
            ScenTask* fireTask = f->GetCurrentTask();
            if (!fireTask)
                continue;
            record.assigned = true;
            onTarget += value;
            const ScenRealForce* real = p->GetRealForce();
            const int32_t e = (real ? real->GetLocation() : there).DistanceTo(fireTask->GetLocation());
            // One minute per 200 of distance, at least 10, stretched by fatigue and poor training.
            // A distance of 6000 gives 30; fatigue 1 with training 0 raises it to about 47, and
            // fatigue 0 with training 1 lowers it to about 17. The final floor is 15.
            ZRDuration registration(uint32_t(std::max(10, e / 200)));
            registration = registration * (CPodFloat(0.75) + CPodFloat(0.5) * f->GetFatigue());
            registration = registration * (CPodFloat(0.75) + CPodFloat(0.5) * (CPodFloat(1) - f->GetTraining()));
            if (registration.GetMinutes() < 15)
                registration = ZRDuration(15);
            // These settings drive TaskOnCallSupport::StartAction: the duration is its
            // registration count-down, the commitment lets it act, and the object gives it a
            // target.
            fireTask->SetSupportDuration(registration);
            fireTask->SetSupportCommitted(true);
            fireTask->SetSupportedObject(p);
            const int32_t reachOfFire = d + 150;
            const int rate = IsAssaultOrReorg(p->GetCurrentTaskType())
                                 ? (reachOfFire <= 1000 ? 2 : reachOfFire <= 3000 ? 1 : 0)
                                 : (reachOfFire <= 3000 ? 1 : 0);
            fireTask->SetRateOfFire(rate);
            --unassigned;
        }

        // The number of tries is fixed beforehand because airStrikes shrinks inside the loop. Each
        // strike in hand gets one draw per threat, and those not spent pass to the next.
        const int32_t tries = airStrikes;
        for (int32_t t = 0; t < tries && side; ++t) {
            if (!(ZRRandom::Draw() <= need))
                continue;
            ZRPoint<int32_t> aim = there;
            const ZRDuration delay = side->GetAirStrikeDelay();
            const CPodFloat rate = p->GetSpeed();
            if (rate > CPodFloat()) {
                // The aim is moved ahead by the distance covered during the delay: a speed of 6
                // over 10 minutes is 1000.
                const int32_t lead = CPodFloatToInt(rate * CPodFloat(1000) / CPodFloat(60) *
                                                    CPodFloat(int32_t(delay.GetMinutes())));
                const ZRPoint<int32_t> offset = ZRPolarCoord<int32_t>(p->GetFacing(), lead);
                aim = ZRPoint<int32_t>(aim.GetX() + offset.GetX(), aim.GetY() + offset.GetY());
                if (Map* map = scenario->GetMap())
                    map->ClampToExtent(aim);
            }
            std::vector<ScenRealForce*> friends;
            // Friends within 300 of the aim use up this try but not the strike itself.
            if (side->CollectForcesNear(friends, aim, 300))
                continue;
            CPodDatabase* database = task.GetDatabase();
            if (!database)
                break;
            CPtr<ScenStrikeRequest> request(new ScenStrikeRequest());
            database->Add(request.Get());
            request->SetSide(side);
            request->SetTargetLocation(aim);
            request->SetTime(now + delay);
            request->Submit();
            // Counted down only after the request is submitted.
            --airStrikes;
        }
    }
    return unassigned > 0;
}
