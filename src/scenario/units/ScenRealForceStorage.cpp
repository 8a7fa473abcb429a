// The real unit's stored form with the conversions of older files, and the
// establishment check that a scenario runs over its units before play.
#include <initializer_list>
#include <string>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "app/documents/GameStartupException.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"

namespace {

// Serialise turns this text back into an empty history on loading.
const char* const kNoHistory = "No unit history available.";

// Quantities below 0 never come from this program, nor more of one item than
// the fixed-point form can share out.
template <class Holdings>
void CheckQuantities(const Holdings& holdings, const char* what)
{
    for (const auto& holding : holdings) {
        const int32_t quantity = holding.GetQuantity();
        // Both ends are allowed: 0 and kMaxHeldCount pass.
        if (quantity < 0 || quantity > ScenBaseForce::kMaxHeldCount)
            throw CPodBadDataException("a unit holds " + std::to_string(quantity) + " " + what);
    }
}

// The cached sums of the holdings: never negative, whatever their size.
void CheckCounts(std::initializer_list<int32_t> counts)
{
    for (const int32_t count : counts)
        if (count < 0)
            throw CPodBadDataException("a unit's count of its holdings is " + std::to_string(count));
}

} // namespace

// One routine both loads and stores, so the order of the transfers is the file layout. A field
// moved, or added without a version test, would shift everything read after it. The conversions
// and checks run on loading only.
void ScenRealForce::Serialise(CPodArchive& archive)
{
    ScenBaseForce::Serialise(archive);
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();

    archive.TransferObject(m_intelForce);
    archive.Transfer(m_inPlayerPlan);
    archive.Transfer(m_designation);
    archive.Transfer(m_name);
    archive.Transfer(m_historyText);
    archive.TransferObject(m_commander);
    archive.TransferObject(m_side);
    archive.TransferObject(m_currentTask);
    // The task named is not yet read, its type unknown.
    if (loading)
        ScenTask::NoteOnCallSupportChange();
    archive.TransferObject(m_opPlan);
    archive.TransferAsByte(m_reactionStatus);
    archive.TransferObject(m_currentEvent);
    archive.TransferAsByte(m_activityCode);
    archive.TransferObject(m_events);
    archive.TransferObject(m_storedPoint);
    archive.TransferObject(m_routMarkTime);
    archive.TransferObject(m_routMarkPlace);
    archive.Transfer(m_bombardAmmoLevel);
    archive.Transfer(m_referencePersonnel);
    archive.Transfer(m_referenceEquipmentCount);
    archive.Transfer(m_referenceMorale);
    archive.Transfer(m_visibilityRange);
    archive.Transfer(m_commsRating);
    archive.TransferObject(m_command);
    archive.TransferObject(m_superForce);
    archive.TransferObject(m_parentForce);
    // The command, superior and parent links have just been replaced, so the change is noted after
    // all three are in.
    if (loading)
        NoteChainChange();
    archive.TransferObject(m_subordinates);
    if (version >= 152)
        archive.TransferObject(m_unitAhead);
    archive.Transfer(m_experiencePoints);
    archive.TransferObject(m_equipment);
    // Checked as soon as the list is read, before CountFuelledVehicles below runs for an older
    // file.
    if (loading)
        CheckQuantities(m_equipment, "of one kind of equipment");
    archive.Transfer(m_afvCount);
    archive.Transfer(m_nonAfvCount);
    if (version >= 147)
        archive.Transfer(m_fuelledVehicleCount);
    else if (loading)
        m_fuelledVehicleCount = CountFuelledVehicles();
    archive.Transfer(m_gunCount);
    archive.Transfer(m_smallArmCount);
    archive.Transfer(m_bridgeCount);
    if (version >= 92) {
        archive.TransferObject(m_supplyBase);
        archive.TransferObject(m_supplyEntryPoint);
    }

    const bool baseCategory = IsBase();
    // From version 77 each unit's depot is in the file; from 71 to 76 only a base's is. In a
    // version 75 file a base has one and another unit does not, and reading it regardless would
    // misplace all that follows.
    const bool depotStored = version >= 77 || (version >= 71 && baseCategory);
    if (depotStored)
        archive.TransferObject(*m_depot);
    // Storing writes the unit as it is; only a load brings an older depot up to date.
    if (loading) {
        // A base's depot from version 89 on only needs tying to this unit. One from versions 71 to
        // 88 is read, which moves the archive past it, and then set up by InitialiseOwnDepot.
        if (depotStored && baseCategory) {
            if (version >= 89)
                m_depot->SetBase(this);
            else
                InitialiseOwnDepot();
        }
        if (!baseCategory && GetEstabForce() && m_depot->GetBase())
            m_depot->Reset();
    }

    if (version >= 84)
        archive.TransferObject(*m_routeOutput);
    archive.TransferObject(m_ammo);
    if (loading)
        CheckQuantities(m_ammo, "rounds of one ammunition");
    archive.Transfer(m_ammoTotal);
    archive.Transfer(m_basicsQuantity);
    archive.Transfer(m_fuelQuantity);
    archive.Transfer(m_actualResupplyRate);
    if (version >= 94)
        archive.TransferAsByte(m_supplyState);
    if (version >= 121) {
        archive.Transfer(m_pendingAmmo);
        archive.Transfer(m_pendingBasics);
        archive.Transfer(m_pendingFuel);
    }
    archive.Transfer(m_suppression);
    archive.Transfer(m_firedAntiPersonnel);
    archive.Transfer(m_firedAntiArmour);
    archive.Transfer(m_firedBombard);
    archive.Transfer(m_underFire);
    archive.TransferObject(m_dates[kLastMove]);
    if (version >= 103) {
        // Files before version 103 have no halt time. A unit with rout status 1 is given one just
        // before the current time; others keep the value they had.
        archive.TransferObject(m_dates[kHalt]);
    } else if (loading && m_routStatus == 1) {
        const ScenScenario* scenario = ScenScenario::Get();
        if (scenario)
            m_dates[kHalt] = scenario->GetCurrentTime() - ZRDuration(1);
    }
    // The order in this list is the order in the file, so rearranging it would swap dates when
    // existing files are read.
    for (int index : {kLastFired, kStand, kLastAirStrike, kLastBombarded, kLastAArmFireReceived, kLastAPerFireReceived})
        archive.TransferObject(m_dates[index]);
    if (version >= 95)
        archive.TransferObject(m_dates[kLastResupply]);
    archive.TransferObject(m_dates[kLastCasualties]);
    archive.TransferObject(m_dates[kLastProportionalLoss]);
    if (version >= 80)
        archive.TransferObject(m_dates[kStep]);
    archive.TransferObject(m_dates[kArrival]);
    if (version >= 72)
        archive.Transfer(m_fireEventFlag);
    // No count is written with these values: the number of entries is itself part of the layout.
    for (uint16_t& threat : m_softThreat)
        archive.Transfer(threat);
    for (uint16_t& threat : m_hardThreat)
        archive.Transfer(threat);
    archive.Transfer(m_bombardmentThreat);
    archive.Transfer(m_airThreat);
    archive.Transfer(m_recentCasualties);
    archive.TransferAsByte(m_doctrineCode);
    archive.TransferObject(*m_sopTimes);
    archive.TransferObject(*m_actionHistory);

    if (!loading)
        return;
    // These wait until the end because the counts are read at several places above.
    CheckCounts({m_afvCount, m_nonAfvCount, m_fuelledVehicleCount, m_gunCount, m_smallArmCount, m_bridgeCount,
                 m_ammoTotal, m_referenceEquipmentCount});
    if (m_referencePersonnel < 0 || m_referencePersonnel > kMaxHeldCount)
        throw CPodBadDataException("a unit's reference strength is " + std::to_string(m_referencePersonnel) + " men");
    // A stored history of a single character counts as none, so "x" is cleared and "ab" is kept.
    if (m_historyText.size() == 1 || m_historyText == kNoHistory)
        m_historyText.clear();
    // The level is computed last, when the holdings have been read and checked.
    if (version < 148)
        m_equipmentLevel = ComputeEquipmentLevel();
}

// Refits a unit from its establishment: personnel, supplies, equipment and ammunition are
// overwritten and then fitted to its strength. A unit without a usable establishment is emptied
// instead and reported, through messages if given, otherwise by an exception.
void ScenRealForce::ValidateEstab(std::vector<std::string>* messages)
{
    const char* problem = nullptr;
    EstabForce* estab = nullptr;
    // A reference that was never set and one that no longer finds its establishment are told apart
    // only for the message; both are handled alike.
    if (m_estab.IsNull())
        problem = " ) had no Estab.";
    else if (!(estab = m_estab.Get()))
        problem = " ) had an invalid Estab.";

    if (problem) {
        m_estab.SetNull();
        NoteRatioFiguresChange();
        SetBasicsQuantity(CPodFloat());
        SetFuelQuantity(CPodFloat());
        ClearEquipmentHoldings();
        ClearAmmoHoldings();
        std::string message = m_name + " ( ID = " + std::to_string(GetObjectID()) + problem;
        // With nowhere to put the message the check cannot go on, so it throws; the unit has
        // already been emptied by then.
        if (!messages) {
            platform::Beep();
            throw GameStartupException(message);
        }
        ScenSide* side = GetSide();
        // Without a side or a default the unit stays without an establishment, and the message
        // lacks the closing sentence. Either way the refill further down is not run.
        if (EstabForce* substitute = side ? side->PickDefaultEstab() : nullptr) {
            SetEstab(substitute);
            message += " Default Estab substituted.";
        }
        messages->push_back(message);
        return;
    }

    // The depot follows the combat class: a unit that is no longer a base loses its own, and one
    // that has become a base gets one.
    const bool base = estab->GetCombatClass() == kCategoryBase;
    if (m_depot->GetBase() && !base)
        m_depot->Reset();
    else if (!m_depot->GetBase() && base)
        InitialiseOwnDepot();
    // The strength is fixed point with 4096 as one, and adding 2048 rounds to the nearest man. For
    // 101 men at raw 2048: 206848 + 2048 = 208896, shifted by 12 gives 51. The product is taken in
    // 64 bits because 32 would overflow for large values.
    SetPersonnel(static_cast<int32_t>((int64_t(estab->GetPersonnel()) * m_strength.GetRaw() + 2048) >> 12));
    SetBasicsQuantity(estab->GetBasicsQuantity());
    SetFuelQuantity(estab->GetFuelQuantity());
    // The old lists go first, so that the additions below do not come on top of them.
    ClearEquipmentHoldings();
    ClearAmmoHoldings();
    for (CPodVectorIterator<EstabForce::EquipmentList> it = estab->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
    for (CPodVectorIterator<EstabForce::AmmoList> it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next())
        AddAmmoHolding(ScenUnitAmmo(it.Current().GetAmmo(), it.Current().GetQuantity()));
    // The fitting reads the vehicle counts: they must be those of the new holdings.
    RecountHoldings();
    if (ScenarioDocument::CurrentIsGame()) {
        // The flag is raised for this fitting only and no seed is set here.
        ZRRandom::SetFlag(true);
        FitHoldingsToStrength();
        ZRRandom::SetFlag(false);
        return;
    }
    // The seed is set only when the flag is down, and the flag then stays up. Later units
    // therefore carry on the same random sequence; without the test each one would start again
    // from the same seed.
    if (ScenarioDocument::CurrentIsEditor() && !ZRRandom::GetFlag()) {
        ZRRandom::SetFlag(true);
        ZRRandom::SetSeed(131313);
    }
    FitHoldingsToStrength();
}
