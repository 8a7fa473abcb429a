/*
 * Gives holdings and recorded actions their stored form and their lookups. Each holding record
 * refers to its establishment item through a reference that is given GetCurrentEstabDatabase as
 * its source, so what it finds depends on the current document. Actions are stored as a time and a
 * one-byte code, and the code becomes text only when a name is asked for.
 */
#include "scenario/units/ScenUnitHoldings.h"

#include "app/documents/ScenarioDocument.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "foundation/pod/PodArchive.h"

namespace {

// The position in this table is the stored action code, so code 2 reads "Force Marching". New
// names belong at the end: one inserted earlier would rename the actions in existing files.
const char* const kActionNames[UnitAction::kActionCount] = {
    "Resting", "Bypassing", "Force Marching", "Withdrawing", "Bunkering Down", "Reorging", "Attacking",
    "Probing", "Change Formation", "Change Facing", "Retreating", "Routing", "New Orders", "Engaging",
    "Under Fire", "Being Bombarded", "Air Strike", "Taking Casualties", "Surrendering", "Falling Back",
    "Securing Objective", "Resupply Requested", "Resupply On Way", "Resupply Arrived", "Resupply Aborted",
    "Changing Firebase", "Calling Off Attack", "Waking up", "SlowingDown", "SecureReplanning",
    "LaunchingCounterAttack", "DelayReplanning", "Recovering", "ChangingDepotLoc", "AbsorbingIndependents",
    "Halting", "Replanning All", "Refueling", "Cribbing Attack",
};

} // namespace

// Null when no document is current.
CPodDatabase* GetCurrentEstabDatabase()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetEstabDatabase() : nullptr;
}

// The reference is given the function itself, not a database that might later be replaced.
ScenUnitEquipment::ScenUnitEquipment() : m_equipment(GetCurrentEstabDatabase) {}

ScenUnitEquipment::ScenUnitEquipment(EstabEquipment* equipment, int32_t quantity)
    : m_equipment(GetCurrentEstabDatabase), m_quantity(quantity)
{
    m_equipment.Set(equipment);
}

void ScenUnitEquipment::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    // The reference comes before the quantity in the file; ammunition records keep the same order.
    archive.TransferObject(m_equipment);
    archive.Transfer(m_quantity);
}

EstabEquipment* ScenUnitEquipment::GetEquipment() const
{
    return m_equipment.Get();
}

void ScenUnitEquipment::SetEquipment(EstabEquipment* equipment)
{
    m_equipment.Set(equipment);
}

ScenUnitAmmo::ScenUnitAmmo() : m_ammo(GetCurrentEstabDatabase) {}

ScenUnitAmmo::ScenUnitAmmo(EstabAmmo* ammo, int32_t quantity) : m_ammo(GetCurrentEstabDatabase), m_quantity(quantity)
{
    m_ammo.Set(ammo);
}

void ScenUnitAmmo::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.TransferObject(m_ammo);
    archive.Transfer(m_quantity);
}

EstabAmmo* ScenUnitAmmo::GetAmmo() const
{
    return m_ammo.Get();
}

void ScenUnitAmmo::SetAmmo(EstabAmmo* ammo)
{
    m_ammo.Set(ammo);
}

void UnitAction::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.TransferObject(m_time);
    // One byte is enough for the codes of the table, 0 to 38.
    archive.TransferAsByte(m_code);
}

std::string UnitAction::GetTimeText() const
{
    std::string text;
    m_time.GetDateTimeText(text);
    return text;
}

const char* UnitAction::GetActionName() const
{
    return GetActionName(m_code);
}

const char* UnitAction::GetActionName(int32_t code)
{
    // Never null: code 38 gives the last name, while -1 and 39 give an empty string.
    return code >= 0 && code < kActionCount ? kActionNames[code] : "";
}
