/*
 * Places an arriving force unit by unit. The constructor settles the drop centre, spread radius
 * and zone danger once, and Process then handles each unit with those shared values. A superior
 * has to be processed before its subordinates, because they land around the location it was given.
 * Within Process the order matters too: landing point, cohesion and loss rate, arrival strength,
 * casualties, location, then planning, spotting and notifications.
 */
#include "simulation/PlaceReinforcementsOnMapFunction.h"

#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "foundation/base/Saturating.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReinforcement.h"

namespace {

// Enemy fire around a zone counts up to this much; more changes nothing.
constexpr int kDangerCeiling = 1000;

// Changes the point in place, so that what follows works with the snapped location.
void SnapForClass(ZRPoint<int32_t>& point, int32_t movementClass)
{
    SnapToPassableLocation(point, movementClass, 0);
}

// A point moved by an offset; a damaged place at the edge of the range stays there.
ZRPoint<int32_t> PlaceReinforcementsOnMapFunctionOffset(const ZRPoint<int32_t>& point, int dx, int dy)
{
    return ZRPoint<int32_t>(SaturateToInt32(int64_t(point.GetX()) + dx), SaturateToInt32(int64_t(point.GetY()) + dy));
}

// The men a zone is sized for; a damaged count cannot overflow the product.
int32_t ZoneMen(int32_t personnel, int perMan) { return SaturateToInt32(int64_t(personnel) * perMan); }

} // namespace

// Takes the integer root first, so a large n need not fit the fixed-point range. 100 men at 340
// each give 34000, whose root 184 divided by 1.772 is a little under 104.
int32_t GetDropZoneRadius(int32_t n)
{
    const CPodFloat r(static_cast<int>(ISqrt(n)));
    return CPodFloatToInt(r / CPodFloat::Sqrt(ZRPi));
}

CPodFloat RandomFractionBetween(CPodFloat a, CPodFloat b)
{
    return a + (b - a) * ZRRandom::Draw();
}

PlaceReinforcementsOnMapFunction::PlaceReinforcementsOnMapFunction(const ZRPoint<int32_t>& location,
                                                                   int32_t arrivalType, CPodFloat minimumStrength,
                                                                   CPodFloat maximumStrength,
                                                                   const ForceGroupValues& values,
                                                                   const ScenSide* opposingSide)
    : m_arrivalType(arrivalType), m_minimumStrength(minimumStrength), m_maximumStrength(maximumStrength)
{
    // Shifts the centre by up to about 50 map units on each axis before it is snapped to passable
    // ground.
    const int dx = ZRRandom::DrawInt(100) - 50;
    const int dy = ZRRandom::DrawInt(100) - 50;
    m_dropCentre = PlaceReinforcementsOnMapFunctionOffset(location, dx, dy);
    SnapForClass(m_dropCentre, values.GetMovementClass());
    // Parachute and glider zones grow with the men landing, while ground and aircraft arrivals use
    // a fixed radius. The larger area per man of kBadPara widens its zone: 100 men get about 119
    // instead of 103. An unlisted type keeps a radius of 0.
    switch (arrivalType) {
    case ScenReinforcement::kGround: m_spreadRadius = 100; break;
    case ScenReinforcement::kParaDrop:
    case ScenReinforcement::kGliderDrop: m_spreadRadius = GetDropZoneRadius(ZoneMen(values.personnel, 340)); break;
    case ScenReinforcement::kAircraft: m_spreadRadius = 400; break;
    case ScenReinforcement::kBadPara: m_spreadRadius = GetDropZoneRadius(ZoneMen(values.personnel, 450)); break;
    default: break;
    }
    // Has to come last, as it reads the snapped centre and the radius set just above.
    m_dropZoneDanger = ComputeDropZoneDanger(m_dropCentre, m_spreadRadius, arrivalType, opposingSide);
}

// Sums the fire of opposing units near the zone, caps it and scales it to a fraction of men.
// Without an opposing side the result is zero.
CPodFloat PlaceReinforcementsOnMapFunction::ComputeDropZoneDanger(const ZRPoint<int32_t>& point, int32_t radius,
                                                                  int32_t arrivalType, const ScenSide* opposingSide)
{
    if (arrivalType == ScenReinforcement::kGround)
        return CPodFloat();
    const CPodFloat ceiling(kDangerCeiling);
    CPodFloat sum;
    if (opposingSide) {
        for (const CPodIDPtr<ScenRealForce>& entry : opposingSide->GetForces()) {
            // Past the ceiling more fire changes nothing, and many strong units
            // near the zone would otherwise overflow the sum.
            if (sum >= ceiling)
                break;
            const ScenRealForce* force = entry.Get();
            // Units up to 500 map units beyond the zone's edge still count.
            if (!force || !force->IsOnMap() || !force->GetLocation().IsWithin(point, radius + 500))
                continue;
            const int index = force->GetDeployment() >= 2 ? 1 : 0;
            const CPodFloat fire(static_cast<int>(force->GetAntiPersonnelValue(index, 1000)));
            // Poor condition and suppression both cut a unit's fire: 400 at condition 0.5 and
            // suppression 0.25 adds 400 x 0.5 x 0.75 = 150.
            sum += fire * force->GetAverageCondition() * (CPodFloat(1) - force->GetSuppression());
        }
    }
    // The loop stops only after the ceiling is reached, so the last unit added can carry the sum
    // past it.
    sum = Min(sum, ceiling);
    CPodFloat factor;
    switch (arrivalType) {
    case ScenReinforcement::kParaDrop: factor = CPodFloat(0.1); break;
    case ScenReinforcement::kGliderDrop: factor = CPodFloat(0.15); break;
    case ScenReinforcement::kAircraft:
    case ScenReinforcement::kBadPara: factor = CPodFloat(0.2); break;
    default: break;
    }
    // A sum of 500 is half the ceiling and costs a parachute drop 0.05, half of its 0.1. An
    // unlisted type has a factor of zero and so no danger.
    return CPodFloat::Interpolate(sum / ceiling, CPodFloat(), factor, 0);
}

CPodFloat PlaceReinforcementsOnMapFunction::GetSpottingChance(int32_t arrivalType, int32_t personnel)
{
    CPodFloat chance;
    switch (arrivalType) {
    case ScenReinforcement::kParaDrop:
    case ScenReinforcement::kGliderDrop:
    case ScenReinforcement::kBadPara: chance = CPodFloat(0.8); break;
    case ScenReinforcement::kAircraft: chance = CPodFloat(0.2); break;
    default: return CPodFloat();
    }
    // Scales the chance for units under 100 men: 50 parachutists get 0.8 x 0.5 = 0.4. At 100 or
    // more the full chance applies.
    const CPodFloat ratio = personnel >= 100 ? CPodFloat(1) : CPodFloat::Ratio(personnel, 100);
    return chance * ratio;
}

ZRPoint<int32_t> PlaceReinforcementsOnMapFunction::GetLandingPoint(ScenForceNode* parent, int32_t depth) const
{
    if (depth == 0)
        return m_dropCentre;
    // Depth is at least 1 in a normal descent below the root, so the spread shrinks by level: a
    // radius of 400 gives 400, then 200, then 133.
    const int s = m_spreadRadius / depth;
    const ScenRealForce* superior = parent ? parent->GetObject() : nullptr;
    // A parent without a unit of its own falls back to the drop centre.
    const ZRPoint<int32_t> base = superior ? superior->GetLocation() : m_dropCentre;
    // Off the superior's own row and column, nearer for deeper levels.
    auto offset = [s]() {
        // Pushes each draw a quarter of s away from zero, which keeps a gap around the superior.
        // With s = 100, a draw of 0 to 49 ends between -75 and -26, and one of 50 or more starts
        // at 25.
        int d = ZRRandom::DrawInt(s) - s / 2;
        d += d < 0 ? -(s / 4) : s / 4;
        return d;
    };
    const int dx = offset();
    const int dy = offset();
    return PlaceReinforcementsOnMapFunctionOffset(base, dx, dy);
}

// Does two jobs: sets the unit's cohesion and returns the fraction of men at risk, the zone danger
// plus a terrain factor at the point. The point must already be snapped. Cohesion falls to 0.05 to
// 0.1 for parachutes and gliders, 0.1 to 0.2 for aircraft and 0.03 to 0.05 for kBadPara. A ground
// arrival keeps its cohesion, and aircraft add no terrain factor.
CPodFloat PlaceReinforcementsOnMapFunction::ApplyLandingCohesion(ScenRealForce& unit,
                                                                 const ZRPoint<int32_t>& point) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    CPodFloat loss = m_dropZoneDanger;
    switch (m_arrivalType) {
    case ScenReinforcement::kParaDrop:
        if (table)
            loss += table->GetPlacementFactorA(point);
        unit.SetCohesion(CPodFloat(0.05) * ZRRandom::Draw() + CPodFloat(0.05));
        break;
    case ScenReinforcement::kGliderDrop:
        if (table)
            loss += table->GetPlacementFactorB(point);
        unit.SetCohesion(CPodFloat(0.05) * ZRRandom::Draw() + CPodFloat(0.05));
        break;
    case ScenReinforcement::kAircraft: unit.SetCohesion(CPodFloat(0.1) * ZRRandom::Draw() + CPodFloat(0.1)); break;
    case ScenReinforcement::kBadPara:
        if (table)
            loss += table->GetPlacementFactorC(point);
        unit.SetCohesion(CPodFloat(0.02) * ZRRandom::Draw() + CPodFloat(0.03));
        break;
    default: break;
    }
    return loss;
}

void PlaceReinforcementsOnMapFunction::ApplyArrivalStrength(ScenRealForce& unit) const
{
    // A maximum of zero, or a minimum and maximum both at 1, leaves the unit as it is.
    if (!(m_maximumStrength > CPodFloat() &&
          (m_maximumStrength < CPodFloat(1) || m_minimumStrength < m_maximumStrength)))
        return;
    const EstabForce* estab = unit.GetEstabForce();
    // The fraction applies to the establishment's men where there is one, not to the unit's
    // present strength.
    const int men = estab ? estab->GetPersonnel() : unit.GetPersonnel();
    // Equal limits need no draw. Between 0.6 and 0.8, a draw of 0.5 gives 0.7, or 350 of 500 men.
    const CPodFloat fraction = m_minimumStrength == m_maximumStrength
                                   ? m_maximumStrength
                                   : RandomFractionBetween(m_minimumStrength, m_maximumStrength);
    int n = CPodFloat::RoundRandomly(CPodFloat(men) * fraction);
    if (n > men)
        n = men;
    // The references are recorded from the reduced strength, with the holdings recounted before
    // the equipment reference is taken. Landing casualties follow later and so do not lower these
    // references.
    unit.SetPersonnel(n);
    unit.RecordReferencePersonnel();
    unit.RecountHoldings();
    unit.RecordReferenceEquipment();
}

// Does all its work through side effects and returns false on both paths, also for a null unit.
bool PlaceReinforcementsOnMapFunction::Process(ScenForceNode* parent, ScenRealForce* unit, int32_t depth)
{
    if (!unit)
        return false;
    CPtr<ScenRealForce> keep(unit);
    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    unit->SetStatus(ScenBaseForce::kStatusOnMap);
    unit->SetArrivalTime(now);
    unit->RefreshDerivedValues();
    unit->SetDeployment(0);
    unit->ApplyInitialLevels();

    // The first reassessment; a judicious commander takes stock sooner.
    if (CPodDatabase* database = unit->GetDatabase()) {
        CPtr<ScenReassessTaskEvent> reassess(new ScenReassessTaskEvent());
        database->Add(reassess.Get());
        const ScenCommander* commander = unit->GetCommander();
        // A unit without a commander is treated as having a judgement of zero.
        const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat();
        const CPodFloat f = CPodFloat::Interpolate(judgement, CPodFloat(0.33), CPodFloat(1.67), 1);
        // The factor runs between 0.33 and 1.67, so the random part is scaled by about 15 to 75 on
        // top of the fixed 15.
        const int delay = 15 + CPodFloatToInt(ZRRandom::DrawScaled(CPodFloat(45) * f));
        reassess->SetUnit(unit);
        reassess->SetTime(now + ZRDuration(static_cast<uint32_t>(delay)));
        if (scenario)
            scenario->ScheduleEvent(reassess.Get());
    }

    ZRPoint<int32_t> point = GetLandingPoint(parent, depth);
    SnapForClass(point, unit->GetMovementClass());
    const CPodFloat loss = ApplyLandingCohesion(*unit, point);
    // Comes before the casualties, so that they are taken from the men who actually arrive.
    ApplyArrivalStrength(*unit);
    if (loss > CPodFloat()) {
        // Half of the loss is certain and the other half random. A loss of 0.2 gives a share from
        // 0.1 to 0.2; with a draw of 0.5, 400 men lose about 60.
        const CPodFloat half = loss / CPodFloat(2);
        const CPodFloat share = half + half * ZRRandom::Draw();
        const int casualties = CPodFloatToInt(CPodFloat(unit->GetPersonnel()) * share);
        unit->ApplyPersonnelLosses(casualties, false);
        unit->RecountHoldings();
    }
    // Subordinates read this location in GetLandingPoint, so it must be set before they are
    // processed.
    unit->SetLocation(point);

    if (ScenForceGroup* opGroup = unit->GetOpPlanForceGroup())
        opGroup->SetRootForce(unit);
    if (ScenPlanScheduling* planning = unit->GetPlanScheduling()) {
        planning->CreateIndependentTask(1, 1, 0, nullptr, ZRDateTime(0), kTaskHold, ZRPoint<int32_t>::Null());
        planning->Replan(0, 1, false);
    }

    // A ground arrival is never seen landing and takes no draw for it.
    const CPodFloat chance = GetSpottingChance(m_arrivalType, unit->GetPersonnel());
    if (m_arrivalType != ScenReinforcement::kGround && CPodFloat(1) * ZRRandom::Draw() < chance)
        if (ScenIntelEnemyForce* intel = unit->GetIntelForce())
            intel->UpdateFromRealForce(CPodFloat(0.1), false);

    if (m_arrivalType == ScenReinforcement::kBadPara)
        unit->SetNewArrivalFlag(true);

    // Sent last, when strength, location and spotting are settled, so listeners see the unit in
    // its final state.
    unit->Notify(kNotifyUnitArrived, unit);
    if (ScenIntelEnemyForce* intel = unit->GetIntelForce())
        intel->Notify(kNotifyUnitArrived, intel);
    return false;
}
