// A unit's condition as its task steps it: fatigue and morale brought up to date,
// the random checks that a tired, suppressed or shaken unit may fail, and the
// time a broken unit needs to recover. Draws are taken at the stated points only.
#include <algorithm>

#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"

namespace {

constexpr int kDefendEventType = 5;
constexpr int kRestTaskType = 17;

// With reverse 0 the result runs from a at t = 0 to b at t = 1; with reverse 1 it runs from b down
// to a.
CPodFloat BaseForceConditionInterp(CPodFloat t, double a, double b, int reverse)
{
    return CPodFloat::Interpolate(t, CPodFloat(a), CPodFloat(b), reverse);
}

// A unit without a commander counts as having no leadership, which gives it the worst odds in
// StepMorale.
CPodFloat Leadership(const ScenBaseForce& unit)
{
    const ScenCommander* commander = unit.GetCommander();
    return commander ? commander->GetLeadership() : CPodFloat();
}

// Heat and cold tire a unit that exerts itself and slow its rest; a town
// shelters resting men from the cold.
CPodFloat BaseForceConditionTemperatureFactor(int t, bool exerting, bool urban)
{
    if (t >= 40)
        return exerting ? CPodFloat(1.5) : CPodFloat(0.75);
    if (t >= 30)
        return exerting ? CPodFloat(1.25) : CPodFloat(0.85);
    if (t >= 6)
        return CPodFloat(1);
    if (t >= 0)
        return exerting ? CPodFloat(1.25) : urban ? CPodFloat(1) : CPodFloat(0.85);
    if (t >= -9)
        return exerting ? CPodFloat(1.35) : urban ? CPodFloat(0.95) : CPodFloat(0.75);
    return exerting ? CPodFloat(1.5) : urban ? CPodFloat(0.9) : CPodFloat(0.7);
}

} // namespace

// The sign of exertion picks the case: positive tires, negative rests, and zero skips straight to
// the combat check.
void ScenBaseForce::UpdateFatigue(CPodFloat exertion)
{
    const ZRDateTime now = ScenarioNow();
    if (exertion != CPodFloat()) {
        const ScenWeatherRegion* region = GetWeatherRegion();
        const bool night = region && region->IsNight(now);
        const int temperature = region ? region->GetConditionsAt(now).temperature : ScenHourlyWeather().temperature;
        ScenScenario* scenario = ScenScenario::Get();
        MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        const bool urban = terrain && terrain->IsMostlyUrban(GetLocation(), 100);
        const bool exerting = exertion > CPodFloat();
        const CPodFloat basics = GetBasicsLevel();
        const CPodFloat f = GetFatigue();
        CPodFloat ff, sf(1), nf(1), lf(1);
        if (exerting) {
            ff = BaseForceConditionInterp(GetFitness(), 0.75, 1.25, 1);
            // Multiplying by 5 spreads basics of 0 to 0.2 over the full range. Exertion then tires
            // 5 times as fast at 0 and 2.5 times at 0.2, with a jump back to 1 above that.
            if (basics <= CPodFloat(0.2))
                sf = BaseForceConditionInterp(basics * 5, 2.5, 5.0, 1);
            if (night)
                nf = CPodFloat(1.5);
        } else {
            // Not reversed here, so fit men shed more fatigue; in the exerting case fitness
            // reduces the gain.
            ff = BaseForceConditionInterp(GetFitness(), 0.75, 1.25, 0);
            if (basics <= CPodFloat(0.2))
                sf = BaseForceConditionInterp(basics * 5, 0.1, 0.25, 0);
            // Tired units recover faster.
            lf = f <= CPodFloat(0.5) ? BaseForceConditionInterp(f / CPodFloat(0.5), 0.5, 1.0, 0)
                                     : BaseForceConditionInterp((f - CPodFloat(0.5)) / CPodFloat(0.5), 1.0, 1.5, 0);
        }
        // An exertion of 10 at night, with fitness 0.5, good basics and 20 degrees, adds 10 * 1.5
        // = 15 points. A rest of -10 by day at fatigue 0.75 removes 12.5, as lf is 1.25.
        const CPodFloat change = exertion * ff * sf * nf * BaseForceConditionTemperatureFactor(temperature, exerting, urban) * lf;
        SetFatiguePoints(GetFatiguePoints() + change);
    }
    // The clock's difference wraps: a last-engaged time ahead of the clock is
    // far in the past, not recent combat.
    if ((now - GetLastEngagedTime()).GetMinutes() <= 1) {
        // Runs even when exertion is zero. A tired unit gains less often, and each gain is 100 /
        // 120, about 0.83 points.
        if (ZRRandom::Draw() > GetFatigue())
            SetFatiguePoints(GetFatiguePoints() + CPodFloat(1000) * CPodFloat(0.1) / 120);
    }
}

// Loss and gain are drawn separately, so in one step they can cancel out. Without a current task
// that has an event, no draw is taken.
void ScenBaseForce::StepMorale()
{
    const ScenRealForce* real = AsReal();
    const ScenTask* task = real ? real->GetCurrentTask() : nullptr;
    const ScenEvent* event = task ? task->GetTaskEvent() : nullptr;
    if (!event)
        return;
    CPodFloat change;
    const CPodFloat morale = GetMorale();
    const CPodFloat fatigue = GetFatigue();
    const CPodFloat leadership = Leadership(*this);
    const CPodFloat supply = GetSupplyProportion();
    const CPodFloat basics = GetBasicsLevel();
    const CPodFloat step = CPodFloat(0.001);
    // Shortage stops wearing morale down once it is at 0.2 or below. The chance runs from about
    // 0.056 for a fresh, well led unit to 0.156 for an exhausted one without leadership.
    if (morale > CPodFloat(0.2) && (basics < CPodFloat(0.2) || supply < CPodFloat(0.2))) {
        const CPodFloat p = CPodFloat(0.1) * BaseForceConditionInterp(fatigue, 0.75, 1.25, 0) * BaseForceConditionInterp(leadership, 0.75, 1.25, 1);
        if (ZRRandom::Draw() <= p)
            change -= step;
    }
    // Morale recovers only up to the better of experience and training, and only under this event
    // type.
    if (morale < Max(GetExperience(), GetTraining()) && event->GetTypeCode() == kDefendEventType) {
        CPodFloat p = CPodFloat(0.1) * BaseForceConditionInterp(fatigue, 0.75, 1.25, 1) * BaseForceConditionInterp(leadership, 0.75, 1.25, 0);
        if (task->GetType() == kRestTaskType)
            p = p * 2;
        if (ZRRandom::Draw() <= p)
            change += step;
    }
    if (change != CPodFloat())
        SetMorale(morale + change);
}

// A suppression of 0.6 gives a threshold of 0.45 at rating 1 and 0.75 at rating 0. The draw is
// taken even without suppression, so each call advances the random sequence.
bool ScenBaseForce::PassesSuppressionCheck(CPodFloat rating) const
{
    const ScenRealForce* real = AsReal();
    const CPodFloat suppression = real ? real->GetSuppression() : CPodFloat();
    const CPodFloat threshold = suppression * BaseForceConditionInterp(rating, 0.75, 1.25, 1);
    return ZRRandom::Draw() > threshold;
}

bool ScenBaseForce::PassesFatigueCheck(CPodFloat rating) const
{
    const CPodFloat fatigue = GetFatigue();
    // Returns before drawing, so a unit at or below this fatigue uses up no random number.
    if (fatigue <= CPodFloat(0.75))
        return true;
    const CPodFloat threshold = fatigue * BaseForceConditionInterp(rating, 0.75, 1.25, 1);
    return !(ZRRandom::Draw() < threshold);
}

ZRDuration ScenBaseForce::GetRecoveryDuration(int32_t routStatus, CPodFloat factor) const
{
    const bool routing = routStatus == 3 || routStatus == 5;
    // A unit without men counts as having lost half of them recently.
    int64_t percent = 50;
    const int32_t personnel = GetPersonnel();
    if (personnel > 0) {
        const ScenRealForce* real = AsReal();
        const int64_t recent = real ? real->GetRecentCasualties().GetRaw() : 0;
        // The raw casualties keep their fraction through the division, and the shift then drops
        // it. 20 recent losses against 100 remaining men give 20, and the cap is 50.
        percent = std::clamp<int64_t>((recent * 100 / personnel) >> 12, 0, 50);
    }
    CPodFloat q = factor;
    // A factor of zero asks for the default; another value is used as given, whatever the morale.
    if (q == CPodFloat()) {
        if (routing) {
            CPodFloat twice = GetMorale() * 2;
            Clamp(CPodFloat(), twice, CPodFloat(1));
            // Morale of 0.5 or more gives the shortest recovery, a factor of 2, and morale 0 gives
            // 3.
            q = BaseForceConditionInterp(twice, 2.0, 3.0, 1);
        } else {
            q = CPodFloat(1);
        }
    }
    const int64_t extra = std::max(0, CPodFloatToInt(CPodFloat(static_cast<int>(percent)) * CPodFloat(5.0) * q));
    // At 20 percent a unit that is not routing gets 10 + 20 * 5 = 110. A routing one with morale
    // 0.25 has q = 2.5 and gets 60 + 250 = 310.
    return ZRDuration(static_cast<uint32_t>((routing ? 60 : 10) + extra));
}

void ScenBaseForce::ClearHalt()
{
    // Other rout statuses keep both their status and their halt time.
    if (GetRoutStatus() != 0 && GetRoutStatus() != 1)
        return;
    SetRoutStatus(0);
    SetHaltTime(ZRDateTime(0));
}
