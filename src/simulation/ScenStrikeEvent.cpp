/*
 * Resolves one air strike from approach to losses. Process first lets the opposing side's anti-air
 * units fire, which spends their ammunition and may abort the strike or push it off target. If it
 * goes in, the bombs become a square around the strike point, and the units found there are
 * handled in two passes that share the BombardTarget records: the first applies losses, the second
 * stress, suppression and removal. The strike request is deleted at the end, whether or not bombs
 * fell.
 */
#include "simulation/ScenStrikeEvent.h"

#include <algorithm>
#include <vector>

#include "ai/plans/PlanFireExposure.h"
#include "display/animation/FPAnimation.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "simulation/BombardWeaponEntry.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenStrikeRequest.h"

POD_IMPLEMENT_CLASS(ScenStrikeEvent, ScenEvent)

namespace {

// Raw values count 4096ths, so 12868 is 3.1416.
constexpr CPodFloat kStrikeEventPi = CPodFloat::FromRaw(12868);
// Raw 3629 is 0.886, half the square root of pi. A square whose half side is 0.886 times a
// circle's radius has the same area as the circle.
constexpr CPodFloat kStrikeEventHalfSquare = CPodFloat::FromRaw(3629);
constexpr int kAntiAirFire = 0;

// The first two columns set the number of aircraft and bombs; the last two set how far anti-air
// fire can push the strike off target.
struct StrikeRow {
    int32_t aircraftFactor;
    int32_t bombsPerAircraft;
    int32_t spread;
    int32_t scatterFactor;
};

constexpr StrikeRow kStrikeRows[3] = {{4, 1, 50, 10}, {8, 4, 100, 5}, {16, 16, 300, 3}};

// A damaged file can carry any type: it reads zeros, never beyond the table.
StrikeRow RowOf(int32_t strikeType)
{
    if (strikeType < 0 || strikeType > 2)
        return StrikeRow{0, 0, 0, 0};
    return kStrikeRows[strikeType];
}

// Without a scenario or terrain table the cover is neutral, and suppression is not scaled by it.
CPodFloat ScenStrikeEventTerrainCover(const ScenRealForce& unit)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CPodFloat(1);
    return terrain->GetTerrainFactor(1, unit.GetLocation(), unit.GetDeployment(), unit.GetFormationType());
}

} // namespace

ScenStrikeEvent::ScenStrikeEvent() = default;

ScenStrikeEvent::~ScenStrikeEvent() = default;

void ScenStrikeEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(request);
    archive.TransferObject(side);
    archive.TransferObject(target);
    archive.TransferAsByte(strikeType);
    archive.TransferAsByte(allocationKind);
    archive.Transfer(flights);
    archive.TransferObject(duration);
}

int32_t ScenStrikeEvent::GetAircraftFactor(int32_t type) { return RowOf(type).aircraftFactor; }
int32_t ScenStrikeEvent::GetBombsPerAircraft(int32_t type) { return RowOf(type).bombsPerAircraft; }
int32_t ScenStrikeEvent::GetSpread(int32_t type) { return RowOf(type).spread; }
int32_t ScenStrikeEvent::GetScatterFactor(int32_t type) { return RowOf(type).scatterFactor; }

// Fire of 40 gives a chance of 0.5. From 76 upwards the cap holds, so one strike in twenty still
// gets through the heaviest fire.
CPodFloat ScenStrikeEvent::GetAbortChance(CPodFloat totalFire)
{
    return Min(CPodFloat(0.95), CPodFloat(0.0125) * totalFire);
}

// Treats the whole load as one burst whose area grows with half the number of rounds, but never
// below a single burst. Eight aircraft of type 0 drop 8 rounds: the area is four times that of one
// burst, the radius doubles to about 92.2 and the weight is 3632.
void ScenStrikeEvent::MakeBombEntry(int32_t type, int32_t aircraft, BombardWeaponEntry& entry, CPodFloat& totalWeight)
{
    entry.number = aircraft;
    const int32_t rounds = RowOf(type).bombsPerAircraft * aircraft;
    entry.rounds = CPodFloat(rounds);
    entry.burstRadius = CPodFloat(46.11);
    entry.effectArea =
        ((entry.burstRadius * entry.burstRadius) * kStrikeEventPi) * Max(CPodFloat(1), CPodFloat(rounds) / CPodFloat(2));
    entry.effectRadius = CPodFloat::Sqrt(entry.effectArea / kStrikeEventPi);
    totalWeight = CPodFloat(454) * rounds;
}

ScenStrikeRequest* ScenStrikeEvent::GetRequest() const { return request.Get(); }

void ScenStrikeEvent::SetRequest(ScenStrikeRequest* value)
{
    request.Set(value);
    SetChanged();
}

ScenSide* ScenStrikeEvent::GetSide() const { return side.Get(); }

void ScenStrikeEvent::SetSide(ScenSide* value)
{
    side.Set(value);
    SetChanged();
}

void ScenStrikeEvent::SetTarget(const ZRPoint<int32_t>& point)
{
    target = point;
    SetChanged();
}

void ScenStrikeEvent::SetStrikeType(int32_t value)
{
    strikeType = value;
    SetChanged();
}

void ScenStrikeEvent::SetAllocationKind(int32_t value)
{
    allocationKind = value;
    SetChanged();
}

void ScenStrikeEvent::SetFlights(int32_t value)
{
    flights = value;
    SetChanged();
}

void ScenStrikeEvent::SetDuration(const ZRDuration& value)
{
    duration = value;
    SetChanged();
}

void ScenStrikeEvent::Process()
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenSide* striker = side.Get();
    // Held for the whole of Process, so the request can still be deleted on the last line.
    CPtr<ScenStrikeRequest> served(request.Get());
    if (!scenario || !striker) {
        if (served)
            served->Delete();
        return;
    }
    const ZRDateTime now = scenario->GetCurrentTime();
    const StrikeRow row = RowOf(strikeType);
    int32_t aircraft = 1;
    // At least one aircraft: a request of no flights still flies, and the
    // duration below divides by it.
    if (allocationKind == 3)
        aircraft = std::max(1, std::min(8, flights * row.aircraftFactor));
    // The bearing is drawn before anyone has fired, so it uses up a random number even if the
    // strike is not displaced.
    const CPodFloat direction = (CPodFloat(2) * kStrikeEventPi) * ZRRandom::Draw();
    int32_t displacement = 0;
    // Fills in a duration only if none was set. Three flights of type 1 make 24 sorties: under
    // allocation kind 3 they fly 8 at a time and take 3 minutes, under any other kind one at a
    // time and take 24.
    if (duration.GetMinutes() == 0)
        SetDuration(ZRDuration(uint32_t(std::max(0, flights * row.aircraftFactor / aircraft))));

    FPAnimation* animation = FPAnimation::GetInstance();
    bool aborted = false;
    std::vector<ScenRealForce*> defenders;
    if (ScenSide* opposing = striker->GetOpposingSide())
        opposing->CollectAirDefenceUnitsCovering(defenders, target);
    // Without defenders neither chance is drawn and the strike hits its target point exactly.
    if (!defenders.empty()) {
        CPodFloat totalFire;
        for (ScenRealForce* defender : defenders) {
            const int32_t distance = defender->GetLocation().DistanceTo(target);
            const CPodFloat condition = defender->GetAverageCondition();
            std::vector<WeaponCount> weapons;
            defender->CollectWeaponsWithRange(kAntiAirFire, weapons);
            int32_t firing = 0;
            int32_t light = 0;
            int32_t medium = 0;
            int32_t heavy = 0;
            for (const WeaponCount& entry : weapons) {
                EstabWeapon* weapon = entry.weapon.Get();
                EstabAmmo* ammo = weapon ? weapon->GetAmmo(kAntiAirFire) : nullptr;
                const int32_t held = ammo ? defender->GetAmmoQuantity(ammo) : 0;
                if (held <= 0)
                    continue;
                // Poor condition lowers the rate of fire, and the fraction left over is rounded at
                // random. A weapon that comes out at zero rounds neither counts nor spends
                // ammunition.
                const int32_t rounds =
                    CPodFloat::RoundRandomly((weapon->GetRateOfFire(kAntiAirFire, 1) * entry.count) * condition);
                if (rounds <= 0)
                    continue;
                // Accuracy is taken at the distance to the target point, not to the aircraft's
                // path.
                const CPodFloat value = weapon->GetAccuracy(kAntiAirFire, distance) * (condition * entry.count);
                if (value <= CPodFloat())
                    continue;
                firing += entry.count;
                totalFire += value;
                if (weapon->GetCalibre() <= CPodFloat(25))
                    light += entry.count;
                else if (weapon->GetCalibre() <= CPodFloat(60))
                    medium += entry.count;
                else
                    heavy += entry.count;
                // Stock is written back for each weapon entry and read afresh for the next, so two
                // weapons sharing one ammunition draw on the same supply. It stops at zero if the
                // rounds fired exceed what was held.
                defender->SetAmmoQuantity(ammo, std::max(0, held - rounds));
            }
            if (firing > 0) {
                // Up to 4 weapons firing give size 0, 5 to 12 give size 1 and more give size 2.
                // The heaviest calibre class that fired picks the kind.
                const int32_t size = firing <= 4 ? 0 : firing <= 12 ? 1 : 2;
                const int32_t kind = heavy > 0 ? 7 : medium > 0 ? 6 : 5;
                animation->AddFiring(defender, target, size, kind, true);
            }
            (void)light;
        }
        if (ZRRandom::Draw() <= GetAbortChance(totalFire)) {
            aborted = true;
        } else {
            // Being forced off is twice as likely as an abort and has its own draw: fire of 20
            // aborts with 0.25 and otherwise displaces with 0.5. For type 1 the limit handed to
            // DrawInt is then 100 * (2 + 5 * 0.5), or 450.
            const CPodFloat forcedOff = Min(CPodFloat(0.95), CPodFloat(0.025) * totalFire);
            if (ZRRandom::Draw() <= forcedOff)
                displacement = ZRRandom::DrawInt(CPodFloatToInt(
                    CPodFloat(row.spread) * (CPodFloat(2) + CPodFloat(row.scatterFactor) * forcedOff)));
        }
    }

    if (aborted) {
        ScenReport::ReportAirstrikeAborted(striker, true, target);
    } else {
        const ZRPoint<int32_t> strikePoint(
            target.GetX() + CPodFloatToInt(-CPodFloat::Sine(direction) * displacement),
            target.GetY() + CPodFloatToInt(-CPodFloat::Cosine(direction) * displacement));
        // A displacement of zero, or one that rounds away, leaves the point unchanged and goes
        // unreported. The report names the intended target, not the point hit.
        if (strikePoint != target)
            ScenReport::ReportAirstrikeForcedOff(striker, target);

        BombardWeaponEntry bombs;
        CPodFloat totalWeight;
        MakeBombEntry(strikeType, aircraft, bombs, totalWeight);
        // Gives the square the area of the burst circle: a radius of 92.2 makes a half side of
        // about 82.
        const int32_t half = CPodFloatToInt(bombs.effectRadius * kStrikeEventHalfSquare);
        const ZRRect<int32_t> square(strikePoint.GetX() - half, strikePoint.GetY() - half, strikePoint.GetX() + half,
                                     strikePoint.GetY() + half);
        const int64_t squareArea = square.GetArea();
        std::vector<BombardTarget> targets;
        scenario->FindUnitsInRectangle(square, targets);

        for (BombardTarget& record : targets) {
            ScenRealForce* unit = record.unit.Get();
            const ZRRect<int32_t> overlap = record.footprint.Intersection(square);
            // The area test also guards the division below against an empty square.
            if (!unit || overlap.IsEmpty() || squareArea <= 0) {
                record.zoneShare = CPodFloat();
                continue;
            }
            // Set as soon as the footprint touches the square, even if the share proves too small
            // to do harm.
            unit->SetLastAirStrikeTime(now);
            const int64_t overlapArea = overlap.GetArea();
            // The part of the bombed square that the unit fills: an overlap of 1000 in a square of
            // 4000 gives 0.25. Below one percent it is set to zero, which the second pass reads as
            // not hit.
            record.zoneShare =
                (CPodLongFloat::FromRaw(overlapArea << 16) / CPodLongFloat::FromRaw(squareArea << 16)).ToPodFloat();
            if (record.zoneShare < CPodFloat(0.01)) {
                record.zoneShare = CPodFloat();
                continue;
            }
            record.weightReceived += totalWeight * record.zoneShare;
            const int64_t footprint = int64_t(unit->GetUnitFrontage()) * unit->GetUnitDepth();
            // The opposite view, the part of the unit that lies in the square: an overlap of 1000
            // on a footprint of 5000 gives raw 819, about 0.2. The product is taken in 64 bits
            // before the division.
            record.coverage = footprint > 0 ? CPodFloat::FromRaw(overlapArea * 4096 / footprint) : CPodFloat();
            if (record.coverage < CPodFloat(0.01)) {
                record.zoneShare = CPodFloat();
                continue;
            }
            // Must come before the two loss steps, which depend on the exposure counts in the
            // record.
            ClassifyBombardExposure(*unit, record);
            if (record.openAFVs + record.closedAFVs > 0)
                ApplyStrikeVehicleLosses(record, bombs);
            if (record.exposedMen > 0)
                ApplyStrikeCasualties(record, bombs);
            // Brings the unit's totals into line with the losses just applied, before the second
            // pass asks for its personnel.
            unit->RecountHoldings();
        }

        // Starts only after every target has taken its losses.
        for (BombardTarget& record : targets) {
            ScenRealForce* unit = record.unit.Get();
            if (!unit || record.zoneShare == CPodFloat())
                continue;
            if (record.weightReceived > CPodFloat())
                unit->AddBombardThreat(CPodFloatToInt(record.weightReceived));
            const int32_t men = record.exposedMen + record.menInOpenAFVs + record.menInClosedAFVs;
            // A record without men has nobody to stress or suppress.
            if (men > 0) {
                // Capped so that the loss ratio never exceeds one.
                const int32_t lost = std::min(record.menLost, men);
                unit->ApplyCombatStress(CPodFloat::Ratio(lost, men), false, true);
                // Men in open vehicles weigh double and those in closed ones triple, which thins
                // the effect: 40 exposed, 10 in open and 10 in closed vehicles make 90, and a
                // weight of 100 then gives 26.4 / 90, about 0.29.
                const int32_t divisor = record.exposedMen + 2 * record.menInOpenAFVs + 3 * record.menInClosedAFVs;
                CPodFloat suppression = (record.weightReceived * CPodFloat(0.264)) / CPodFloat(divisor);
                CPodFloat performance = GetTaskPerformanceRating(unit->GetCurrentTask());
                Clamp(CPodFloat(), performance, CPodFloat(1));
                suppression = suppression * (CPodFloat::Interpolate(performance, CPodFloat(0.75), CPodFloat(1.25), 1) *
                                             ScenStrikeEventTerrainCover(*unit));
                // New suppression is added to what the unit already has, and the sum is held
                // between 0 and 1.
                suppression = suppression + unit->GetSuppression();
                Clamp(CPodFloat(), suppression, CPodFloat(1));
                unit->SetSuppression(suppression);
            }
            if (unit->GetPersonnel() <= 0 && unit->IsOnMap()) {
                // Removal may release the unit, yet its state is read afterwards to choose the
                // report. One still on the map has reformed; otherwise it was destroyed.
                CPtr<ScenRealForce> keep(unit);
                unit->RemoveFromPlay(ScenBaseForce::kFateDestroyed, record.menLost, nullptr);
                if (unit->IsOnMap())
                    ScenReport::ReportReformed(unit);
                else
                    ScenReport::ReportDestroyedByAirStrike(unit);
            }
        }
        animation->AddBombardment(strikePoint, 2, 11);
    }
    if (served)
        served->Delete();
}
