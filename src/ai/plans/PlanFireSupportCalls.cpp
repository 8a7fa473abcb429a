// Fire called onto targeted enemy that the headquarters does not attack:
// artillery ready for calls is switched onto it by chance, and the side's
// ready air strikes are asked for against it.
#include <algorithm>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenStrikeRequest.h"

namespace {

// The side's staff air strikes whose time has come.
int32_t CountReadyAirStrikes(ScenSide& side, const ZRDateTime& now)
{
    int32_t count = 0;
    // A strike whose time equals now already counts. The list is only read, so an accepted request
    // does not shorten it here.
    for (const ZRDateTime& ready : side.GetStaffAirStrikes())
        if (ready <= now)
            ++count;
    return count;
}

} // namespace

// Gathers what could fire, the on-call artillery and the count of ready strikes, and leaves the
// choosing to AllocateFireSupport. It returns 0 on every path, so the outcome shows only in the
// support tasks and strike requests that call leaves behind.
int PlanDoctrine::CallFireSupportOnTargets(ScenMissionPlan* plan, const ScenTaskTargetAnalysis& targets)
{
    ScenForceGroup* total = plan ? plan->GetTotalForceGroup() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenSide* side = subject ? subject->GetSide() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (targets.GetCells().empty() || !total || !side || !scenario)
        return 0;
    std::vector<OnCallSupportCandidate> candidates;
    CollectOnCallSupport(*total, candidates, true);
    const int32_t strikes = CountReadyAirStrikes(*side, scenario->GetCurrentTime());
    // Either kind of support is enough reason to go on; with neither, no random number is drawn.
    if (candidates.empty() || strikes > 0)
        AllocateFireSupport(plan, targets, candidates, strikes);
    return 0;
}

// Goes through the target cells, picks one enemy in each, turns its distance and strength into a
// chance r, and tests r separately for each artillery unit and each strike. Several units can
// therefore be switched onto the same enemy. The result tells whether any artillery candidate is
// still unused; strikes do not affect it.
bool PlanDoctrine::AllocateFireSupport(ScenMissionPlan* plan, const ScenTaskTargetAnalysis& targets,
                                       std::vector<OnCallSupportCandidate>& candidates, int32_t airStrikes)
{
    // 1.
    int32_t remaining = int32_t(candidates.size());
    int32_t strikesLeft = airStrikes;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenSide* side = subject ? subject->GetSide() : nullptr;
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    // The database may be null here without ending the call: only the strike requests need it, and
    // they test it themselves.
    CPodDatabase* database = subject ? subject->GetDatabase() : nullptr;
    if (!subject || !side || !scenario)
        return remaining != 0;
    // The sort fixes the order in which candidates take their random draws, and being stable it
    // keeps equally placed units in the order they were collected.
    if (candidates.size() > 1)
        StableMergeSort(candidates, CompareForcesByDistance{subject});
    const ZRPoint<int32_t> here = subject->GetLocation();
    const ZRDateTime now = scenario->GetCurrentTime();
    const int32_t reach = targets.GetRadius();
    const ZRDuration response = side->GetAirStrikeDelay();

    // 2.
    for (const GridLoc& cell : targets.GetCells()) {
        if (remaining == 0 || airStrikes == 0)
            break;
        // 2.1 to 2.3.
        std::vector<ScenIntelEnemyForce*> enemies;
        side->GetIntelForcesInCell(enemies, cell, 1);
        if (enemies.empty())
            continue;
        // One enemy stands for the whole cell. Empty cells were skipped above, so the argument is
        // never below 0.
        ScenIntelEnemyForce* enemy = enemies[size_t(ZRRandom::DrawInt(int32_t(enemies.size()) - 1))];
        const ZRPoint<int32_t> at = enemy->GetLocation();
        const CPodFloat speed = enemy->GetSpeed();
        const CPodFloat facing = enemy->GetFacing();
        if (here.IsFartherThan(at, reach + 1))
            continue;
        // 2.4. The nearer and the bigger the enemy, the likelier the fire.
        const int32_t distance = here.DistanceTo(at);
        // 4096 is 1.0 in raw form, and the 64-bit product keeps a long distance from overflowing.
        // At distance 1500 with a reach of 6000 the raw value is 1024, or 0.25, so r is 0.75. A
        // reach of 0 gives r = 0 instead of a division by zero.
        CPodFloat r = CPodFloat(1) - (reach > 0 ? CPodFloat::FromRaw(int64_t(distance) * 4096 / reach) : CPodFloat(1));
        if (intel) {
            const GridLoc enemyCell(at);
            const int32_t s = intel->GetEnemyStrengthAt(enemyCell);
            const int32_t armour = intel->GetEnemyAFVsAt(enemyCell);
            // Strength and armour must both lie in a band for it to count: 20 with 10 AFVs changes
            // nothing. The two upper bands add up, so 350 with 40 AFVs raises r by 0.6. r is not
            // clamped and can leave the range 0 to 1.
            if (s < 30 && armour < 4)
                r = r - CPodFloat(0.2);
            if (s > 130 && armour > 15)
                r = r + CPodFloat(0.2);
            if (s > 300 && armour > 30)
                r = r + CPodFloat(0.4);
        }
        // 2.5. Artillery switched onto the enemy.
        ScenRealForce* real = enemy->GetRealForce();
        for (OnCallSupportCandidate& candidate : candidates) {
            if (candidate.used != 0)
                continue;
            ScenRealForce* unit = candidate.unit.Get();
            // The draw comes before the null test, so an empty candidate still uses up a random
            // number. Moving the test forward would shift the later draws.
            if (!(ZRRandom::Draw() <= r) || !unit)
                continue;
            const EstabForce* type = unit->GetEstabForce();
            // A unit out of range stays unused and can still be tried against the enemy of a later
            // cell.
            if (!type || unit->GetLocation().IsFartherThan(at, type->GetMaxBombardRange(1)))
                continue;
            candidate.used = 1;
            ScenTask* current = unit->GetCurrentTask();
            if (current) {
                const ZRPoint<int32_t> from = real ? real->GetLocation() : at;
                // One step of duration per full 200 of distance, at most 15: a distance of 1900
                // gives 9. Poor training and fatigue then each scale it between 0.75 and 1.25 for
                // values from 0 to 1. At worst 15 becomes about 23, which the limit of 20 below
                // cuts.
                ZRDuration shift(uint32_t(std::min(from.DistanceTo(current->GetLocation()) / 200, 15)));
                shift = shift * (CPodFloat(0.75) + CPodFloat(0.5) * (CPodFloat(1) - unit->GetTraining()));
                shift = shift * (CPodFloat(0.75) + CPodFloat(0.5) * unit->GetFatigue());
                current->SetSupportDuration(std::min(shift, ZRDuration(20)));
                current->SetSupportCommitted(true);
                current->SetSupportedObject(real);
            }
            --remaining;
        }
        // 2.6. Air strikes, aimed where a moving enemy will be when they come in.
        for (int32_t i = 0; i < strikesLeft; ++i) {
            if (!(ZRRandom::Draw() <= r))
                continue;
            ZRPoint<int32_t> aim = at;
            if (speed > CPodFloat(0)) {
                // Reads speed as km/h and turns it into metres per minute, times the minutes of
                // delay: speed 6 with a delay of 20 minutes leads the target by 2000.
                const int32_t lead = CPodFloatToInt(speed * CPodFloat(1000) / CPodFloat(60) *
                                                    CPodFloat(int32_t(response.GetMinutes())));
                const ZRPoint<int32_t> offset = ZRPolarCoord<int32_t>(facing, lead);
                aim = ZRPoint<int32_t>(aim.GetX() + offset.GetX(), aim.GetY() + offset.GetY());
            }
            // The lead can carry the aim past the map's edge, so it is clamped before anything
            // uses it as a location.
            if (Map* map = scenario->GetMap())
                map->ClampToExtent(aim);
            std::vector<ScenRealForce*> near;
            if (!side->CollectForcesNear(near, aim, 300) || !database)
                continue;
            CPtr<ScenStrikeRequest> request(new ScenStrikeRequest());
            database->Add(request.Get());
            request->SetSide(side);
            request->SetTargetLocation(aim);
            // Uses the same delay as the lead above; the two must stay equal for the aim to fit
            // the time of the strike.
            request->SetTime(now + response);
            request->Submit();
            --strikesLeft;
        }
    }
    // 3.
    return remaining != 0;
}
