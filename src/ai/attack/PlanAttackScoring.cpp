// Rating the viable attack options: risk for the size of the group, time
// against the other options, and chance, weighed by the commander. Every
// scored option makes exactly five draws, whatever the branches.
#include "ai/attack/PlanAttack.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Turns the exposure and duration of each option still standing into one score made of three
// weighted parts. ScoreOptions first finds the shortest and longest duration, because ScoreOption
// judges time only against that span, then scores the options with one common force size. The
// draws come from ZRRandom one after another, so their order is part of the result. Sorting is
// left to a separate call.
CPodFloat Interp(CPodFloat t, CPodFloat a, CPodFloat b, bool inverted = false)
{
    return CPodFloat::Interpolate(t, a, b, inverted ? 1 : 0);
}

// 1.0 - spread below an even draw, 1.0 + spread otherwise.
CPodFloat Shake(CPodFloat spread)
{
    return ZRRandom::Draw() < CPodFloat(0.5) ? CPodFloat(1.0) - spread : CPodFloat(1.0) + spread;
}

} // namespace

int32_t PlanAttack::GetOptionForceSize(const ForceGroupValues& values)
{
    // Armour class 1 is measured in vehicles, anything else in men. The result is used as a
    // divisor, hence the floor of 1.
    const int32_t size = values.GetArmourClass() == 1 ? values.afvCount : values.personnel;
    return size < 1 ? 1 : size;
}

void PlanAttack::ScoreOptions(ScenMissionPlan* plan, OptionVector& options, const ForceGroupValues& values)
{
    const ScenScenario* scenario = ScenScenario::Get();
    ZRDuration minDuration = (scenario ? scenario->GetDuration() : ZRDuration(0)) + ZRDuration(1);
    ZRDuration maxDuration(0);
    for (const AttackOption& option : options) {
        // A rejected option must not stretch the span, as its duration may never have been set.
        if (option.IsRejected())
            continue;
        if (option.GetTotalDuration() < minDuration)
            minDuration = option.GetTotalDuration();
        if (option.GetTotalDuration() > maxDuration)
            maxDuration = option.GetTotalDuration();
    }
    const int32_t size = GetOptionForceSize(values);
    for (AttackOption& option : options)
        if (!option.IsRejected())
            ScoreOption(plan, option, size, minDuration, maxDuration);
}

void PlanAttack::ScoreOption(ScenMissionPlan* plan, AttackOption& option, int32_t size,
                             const ZRDuration& minDuration, const ZRDuration& maxDuration)
{
    CPodFloat wR(0.4), wT(0.2), wC(0.4);
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* force = mission ? mission->GetForce() : nullptr;
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    // A unit without a commander plans as an average one.
    const CPodFloat aggression = commander ? commander->GetAggression() : CPodFloat(0.5);
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    // Judgement 0.5 gives a spread of 0.25, so each weight is shaken to 0.75 or 1.25 of itself;
    // judgement 1.0 gives no shake, yet the draws are still made.
    const CPodFloat spread = (CPodFloat(1.0) - judgement) / 2;

    if (mission && (mission->IsHHourSet() || mission->GetMoveRate() == 0)) {
        wR = CPodFloat(0.3);
        wT = CPodFloat(0.5);
        wC = CPodFloat(0.2);
    }
    if (ZRRandom::Draw() < aggression) {
        // Moves weight from risk to chance and keeps the sum: 0.4 and 0.4 become 0.3 and 0.5.
        wR -= CPodFloat(0.1);
        wC += CPodFloat(0.1);
    }
    const CPodFloat fR = Shake(spread);
    const CPodFloat fT = Shake(spread);
    const CPodFloat fC = Shake(spread);
    wR *= fR;
    wT *= fT;
    wC *= fC;
    wR *= Interp(aggression, CPodFloat(0.8), CPodFloat(1.2), true);
    wT *= Interp(aggression, CPodFloat(0.8), CPodFloat(1.2));

    if (option.GetTotalExposure() > 0) {
        const CPodFloat e = CPodFloat::Ratio(option.GetTotalExposure(), size);
        // The two scales meet at 0.5 when exposure equals force size. Above that the ratio is
        // turned over to stay within 0 to 1: exposure 200 for 100 men gives 2.0, read as 0.5 on
        // the 0.1 to 0.5 scale.
        if (e <= CPodFloat(1.0))
            wR *= Interp(e, CPodFloat(0.5), CPodFloat(1.0), true);
        else
            wR *= Interp(CPodFloat(1.0) / e, CPodFloat(0.1), CPodFloat(0.5));
    }

    if (maxDuration > minDuration) {
        const int range = static_cast<int>(maxDuration.GetMinutes() - minDuration.GetMinutes());
        // With durations from 200 to 300 minutes the floor is 1 - 100/300, about 0.67: the fastest
        // option keeps its full time weight and the slowest two thirds.
        const CPodFloat floor = CPodFloat(1.0) - CPodFloat::Ratio(range, static_cast<int>(maxDuration.GetMinutes()));
        const CPodFloat rel = CPodFloat::Ratio(
            static_cast<int>(option.GetTotalDuration().GetMinutes() - minDuration.GetMinutes()), range);
        wT *= Interp(CPodFloat(1.0) - rel, floor, CPodFloat(1.0));
    }

    // Drawn before the choice, so both cases use one draw. Option 0 takes the lower half of the
    // chance scale, the others the upper half.
    const CPodFloat r5 = ZRRandom::Draw();
    wC *= option.GetIndex() != 0 ? Interp(r5, CPodFloat(0.5), CPodFloat(1.0)) : Interp(r5, CPodFloat(), CPodFloat(0.5));
    option.SetScore((wR + wT) + wC);
}

void PlanAttack::SortOptions(OptionVector& options) { StableMergeSort(options, CompareAttackOptions()); }
