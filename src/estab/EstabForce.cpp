/*
 * Holds what a unit type is made of and able to do: icon, classes, firepower, speeds,
 * capabilities, and its lines of equipment and ammunition. Loading and saving share one routine
 * whose branches follow the archive version, and figures that older files lack are derived or
 * cleared there. Equipment and ammunition lists are edited through one shared helper that keeps a
 * line per item and reports whether anything changed. Formation questions go through a single test
 * over two bit tables, one for allowed and one for plannable formations. Counting methods read the
 * equipment lines and the armaments of the items in them.
 */
#include "estab/EstabForce.h"

#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabRadio.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabWeapon.h"
#include "estab/ZRFormationType.h"
#include "estab/EstabVehicle.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(EstabForce, Estab)

EstabForceIcon::EstabForceIcon(const ZRColor& background, const ZRColor& backgroundLight,
                               const ZRColor& backgroundDark, const ZRColor& designation, int forceSizeIcon,
                               int symbolColor, int militarySymbol, int pictureSymbol, bool isHQ)
    : m_background(background), m_backgroundLight(backgroundLight), m_backgroundDark(backgroundDark),
      m_designation(designation), m_forceSizeIcon(forceSizeIcon), m_symbolColor(symbolColor),
      m_militarySymbol(militarySymbol), m_pictureSymbol(pictureSymbol), m_isHQ(isHQ)
{
}

// The order of the calls is the stored layout, for loading and saving alike. The size icon and the
// symbol fields take one byte each, so values outside the byte range do not survive a save.
void EstabForceIcon::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_background);
    archive.TransferObject(m_backgroundLight);
    archive.TransferObject(m_backgroundDark);
    archive.TransferObject(m_designation);
    archive.TransferAsByte(m_forceSizeIcon);
    archive.TransferAsByte(m_symbolColor);
    archive.TransferAsByte(m_militarySymbol);
    archive.TransferAsByte(m_pictureSymbol);
    archive.Transfer(m_isHQ);
}

EstabUnitEquipment::EstabUnitEquipment(EstabEquipment* equipment, int quantity)
    : m_equipment(equipment), m_quantity(quantity)
{
}

void EstabUnitEquipment::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_equipment);
    archive.Transfer(m_quantity);
}

EstabEquipment* EstabUnitEquipment::GetEquipment() const
{
    return m_equipment.Get();
}

EstabUnitAmmo::EstabUnitAmmo(EstabAmmo* ammo, int quantity) : m_ammo(ammo), m_quantity(quantity) {}

void EstabUnitAmmo::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_ammo);
    archive.Transfer(m_quantity);
}

EstabAmmo* EstabUnitAmmo::GetAmmo() const
{
    return m_ammo.Get();
}

void EstabCapability::Serialise(CPodArchive& archive)
{
    archive.Transfer(m_capable);
    archive.TransferAsByte(m_planTaskType);
    archive.TransferAsByte(m_executeTaskType);
    archive.TransferObject(m_duration);
}

namespace {
// Task types a new unit type can carry out: move, fire, hold, defend, exit, rest, reorg.
constexpr int kDefaultCapable[] = {0, 11, 12, 13, 16, 17, 19};
// These two task types are switched together wherever bombardment ability is set.
constexpr int kBombardTask = 9;
constexpr int kOnCallSupportTask = 10;
} // namespace

EstabForce::EstabForce()
{
    // Each task type starts out planned and executed as itself and not capable; the default list
    // then turns on the basic ones. The table index is the task type throughout the class.
    for (int t = 0; t < kTaskTypes; ++t) {
        m_capabilities[t].SetPlanTaskType(t);
        m_capabilities[t].SetExecuteTaskType(t);
        m_capabilities[t].SetCapable(false);
    }
    for (int t : kDefaultCapable)
        m_capabilities[t].SetCapable(true);
}

// Gives a sub type to records from files that store none. Types 0 to 3 map to the matching
// hundred, so type 2 becomes 200; for other types the sub type stays as it was.
void EstabForce::SetSubTypeFromType()
{
    switch (m_type) {
    case 0:
        m_subType = 0;
        break;
    case 1:
        m_subType = 100;
        break;
    case 2:
        m_subType = 200;
        break;
    case 3:
        m_subType = 300;
        break;
    default:
        break;
    }
}

// Runs in both directions, so the sequence of transfers is the file layout and must not be
// reordered. A new field needs its own version test, or older files would be read out of step from
// that point on.
void EstabForce::Serialise(CPodArchive& archive)
{
    const int32_t version = archive.GetVersion();
    Estab::Serialise(archive);
    archive.TransferObject(m_icon);
    archive.TransferAsByte(m_type);
    if (version >= kAntiAirVersion) {
        // The sub type is stored in 16 bits, since values such as 300 do not fit in one byte. The
        // assignment back matters when loading; when saving it leaves a value from 0 to 65535
        // unchanged.
        uint16_t subType = static_cast<uint16_t>(m_subType);
        archive.Transfer(subType);
        m_subType = subType;
    } else if (version >= kSubTypeByteVersion) {
        // Such files hold one byte here; it is written back the same way.
        archive.TransferAsByte(m_subType);
    } else {
        SetSubTypeFromType();
    }
    archive.TransferAsByte(m_size);
    archive.TransferAsByte(m_combatClass);
    archive.TransferAsByte(m_targetClass);
    archive.TransferObject(m_service);
    archive.Transfer(m_dismountedPersonnel);
    archive.Transfer(m_totalAmmo);
    archive.Transfer(m_classedWeaponCount);
    archive.Transfer(m_afvCount);
    archive.Transfer(m_nonAfvCount);
    if (version >= kFuelledCountVersion)
        archive.Transfer(m_fuelledVehicleCount);
    archive.Transfer(m_gunCount);
    // The figures are interleaved by index: for each index come the air, personnel and armour
    // values, then the bombard firepower and its two ranges. Splitting this into one loop per
    // array would change the layout.
    for (int index = 0; index < kFirepowerIndices; ++index) {
        if (version >= kAntiAirVersion) {
            for (int16_t& value : m_aAirFirepower[index])
                archive.Transfer(value);
        } else if (archive.IsLoading()) {
            // Files from before the anti-air version hold no such values; zeroing them keeps
            // earlier contents of the object from showing through.
            for (int16_t& value : m_aAirFirepower[index])
                value = 0;
        }
        for (int16_t& value : m_aPerFirepower[index])
            archive.Transfer(value);
        for (int16_t& value : m_aArmFirepower[index])
            archive.Transfer(value);
        archive.Transfer(m_bombardFirepower[index]);
        archive.Transfer(m_minBombardRange[index]);
        archive.Transfer(m_maxBombardRange[index]);
    }
    archive.Transfer(m_bombardAccuracy);
    archive.Transfer(m_bombardFootprint);
    archive.Transfer(m_armourValue);
    archive.Transfer(m_infantryValue);
    archive.Transfer(m_reconValue);
    archive.Transfer(m_engineeringValue);
    archive.TransferAsByte(m_moveType);
    for (CPodFloat& speed : m_speed)
        archive.Transfer(speed);
    for (ZRDuration& duration : m_deploymentDuration)
        archive.TransferObject(duration);
    for (EstabCapability& capability : m_capabilities)
        archive.TransferObject(capability);
    archive.TransferObject(m_readyToFireDuration);
    archive.TransferObject(m_readyToBombardDuration);
    archive.Transfer(m_personnel);
    archive.Transfer(m_basicsQuantity);
    archive.Transfer(m_basicsConsumptionRateModifier);
    archive.Transfer(m_fuelQuantity);
    archive.Transfer(m_fuelLoad);
    archive.TransferObject(m_ammo);
    archive.TransferObject(m_equipment);
    archive.Transfer(m_staffCapacity);
    archive.Transfer(m_commanderRank);
    for (CPodIDPtr<EstabRadio>& radio : m_radios)
        archive.TransferObject(radio);
    // Must follow the transfer of the equipment lines, because the count is made from them. Files
    // of the newer version carry the count themselves, and it is taken as stored.
    if (archive.IsLoading() && version < kFuelledCountVersion)
        m_fuelledVehicleCount = CountFuelledVehicles();
}

int EstabForce::CountFuelledVehicles() const
{
    int count = 0;
    for (const EstabUnitEquipment& line : m_equipment) {
        EstabEquipment* equipment = line.GetEquipment();
        // The class number is compared before the cast, so only objects of exactly the vehicle
        // class are asked about fuel. Lines whose item cannot be had are skipped. A line of 6
        // fuelled vehicles and one of 4 unfuelled ones give 6.
        if (equipment && equipment->GetClassNumber() == EstabVehicle::StaticClassNumber() &&
            static_cast<EstabVehicle*>(equipment)->IsFuelled())
            count += line.GetQuantity();
    }
    return count;
}

// Generates setters that store the value as given, without a range check, and then mark the record
// changed. Setters that index an array or touch several fields are written out separately below.
#define ESTAB_FORCE_SETTER(Name, Type, member)                                                                      \
    void EstabForce::Name(Type value)                                                                                \
    {                                                                                                                \
        member = value;                                                                                              \
        SetChanged();                                                                                                \
    }

ESTAB_FORCE_SETTER(SetType, int, m_type)
ESTAB_FORCE_SETTER(SetSubType, int, m_subType)
ESTAB_FORCE_SETTER(SetSize, int, m_size)
ESTAB_FORCE_SETTER(SetCombatClass, int, m_combatClass)
ESTAB_FORCE_SETTER(SetTargetClass, int, m_targetClass)
ESTAB_FORCE_SETTER(SetInfantryValue, int, m_infantryValue)
ESTAB_FORCE_SETTER(SetReconValue, int, m_reconValue)
ESTAB_FORCE_SETTER(SetEngineeringValue, int, m_engineeringValue)
ESTAB_FORCE_SETTER(SetMoveType, int, m_moveType)
ESTAB_FORCE_SETTER(SetReadyToFireDuration, const ZRDuration&, m_readyToFireDuration)
ESTAB_FORCE_SETTER(SetReadyToBombardDuration, const ZRDuration&, m_readyToBombardDuration)
ESTAB_FORCE_SETTER(SetStaffCapacity, int, m_staffCapacity)
ESTAB_FORCE_SETTER(SetCommanderRank, uint32_t, m_commanderRank)
ESTAB_FORCE_SETTER(SetPersonnel, int, m_personnel)
ESTAB_FORCE_SETTER(SetBasicsQuantity, CPodFloat, m_basicsQuantity)
ESTAB_FORCE_SETTER(SetBasicsConsumptionRateModifier, CPodFloat, m_basicsConsumptionRateModifier)
ESTAB_FORCE_SETTER(SetFuelQuantity, CPodFloat, m_fuelQuantity)
ESTAB_FORCE_SETTER(SetFuelLoad, CPodFloat, m_fuelLoad)

#undef ESTAB_FORCE_SETTER

bool EstabForce::UsesMotorisedMovement() const
{
    // These move types have their speeds capped when read.
    return m_moveType == 2 || m_moveType == 4 || m_moveType == 5;
}

CPodFloat EstabForce::GetSpeed(int rate) const
{
    if (!UsesMotorisedMovement())
        return m_speed[rate];
    // The cap applies only on reading; the stored speed is kept in full and is what gets saved.
    // With a motorised move type, a stored 50 reads as 40 at rate 0 and as 32 at any other rate,
    // while a stored 25 stays 25. The rate indexes the array directly and must be a valid one.
    return Min(m_speed[rate], rate == 0 ? CPodFloat(40.0) : CPodFloat(32.0));
}

void EstabForce::SetSpeed(int rate, CPodFloat speed)
{
    m_speed[rate] = speed;
    SetChanged();
}

ZRDuration EstabForce::GetDeploymentDuration(int state) const
{
    // Deployment states are numbered from 2, so state 2 is slot 0 and state 3 is slot 1. States
    // outside the table have no stored duration and give a default one.
    if (state < 2 || state >= 2 + kDeploymentStates)
        return ZRDuration();
    return m_deploymentDuration[state - 2];
}

void EstabForce::SetDeploymentDuration(int state, const ZRDuration& duration)
{
    // A state outside the table is ignored and does not mark the record changed.
    if (state < 2 || state >= 2 + kDeploymentStates)
        return;
    m_deploymentDuration[state - 2] = duration;
    SetChanged();
}

void EstabForce::SetCapability(int taskType, const EstabCapability& capability)
{
    // The task type is used as the index without a check, so callers must pass 0 to kTaskTypes -
    // 1.
    m_capabilities[taskType] = capability;
    SetChanged();
}

void EstabForce::SetCanBombard(bool canBombard)
{
    m_capabilities[kBombardTask].SetCapable(canBombard);
    m_capabilities[kOnCallSupportTask].SetCapable(canBombard);
    SetChanged();
}

void EstabForce::Delete()
{
    // Holds the object while its service lets go of it and until the base class has finished. The
    // service is told first, while this record is still whole.
    CPtr<EstabForce> self(this);
    if (EstabService* service = m_service.Get())
        service->RemoveForce(this);
    Estab::Delete();
}

void EstabForce::SetIcon(const EstabForceIcon& icon)
{
    m_icon = icon;
    SetChanged();
}

EstabService* EstabForce::GetService() const
{
    return m_service.Get();
}

void EstabForce::SetService(EstabService* service)
{
    // Changes only this record's reference. The service's own list of unit types is not touched
    // here.
    m_service.Set(service);
    SetChanged();
}

namespace {

// One line per record: the record's line takes the new quantity, a quantity of 0
// drops it, and a record without a line gets one. Returns whether the list changed.
template <class Line, class List, class Item, class Ref>
bool SetLineQuantity(List& list, Item* item, int quantity, const Ref& (Line::*refOf)() const)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        const Ref& ref = ((*it).*refOf)();
        // Lines with an empty reference are passed over, so they can neither be updated nor
        // dropped by this helper.
        if (!ref.IsNull() && ref == item) {
            if (quantity != 0)
                it->SetQuantity(quantity);
            else
                list.erase(it);
            // Leaves the loop at once, because the iterator is no longer valid after the erase.
            // This also relies on there being one line per item; a second line for the same item
            // would stay.
            return true;
        }
    }
    // Nothing to drop, so the list is unchanged and the caller must not mark the record. This is
    // the usual case when a deleted item is offered to every unit type.
    if (quantity == 0)
        return false;
    list.PushBack(Line(item, quantity));
    return true;
}

} // namespace

void EstabForce::SetUnitEquipment(EstabEquipment* equipment, int quantity)
{
    // The member function tells the helper how to get the reference out of this kind of line, so
    // equipment and ammunition can share the code.
    if (SetLineQuantity(m_equipment, equipment, quantity, &EstabUnitEquipment::GetEquipmentRef))
        SetChanged();
}

void EstabForce::SetUnitAmmo(EstabAmmo* ammo, int quantity)
{
    if (SetLineQuantity(m_ammo, ammo, quantity, &EstabUnitAmmo::GetAmmoRef))
        SetChanged();
}

void EstabForce::ClearUnitEquipment()
{
    m_equipment.clear();
    SetChanged();
}

void EstabForce::ClearUnitAmmo()
{
    m_ammo.clear();
    SetChanged();
}

int EstabForce::GetUnitEquipmentQuantity(EstabEquipment* equipment) const
{
    // Adds up all lines for the item, so duplicate lines in loaded data count in full: lines of 3
    // and 2 give 5. The ammunition counterpart stops at its first match.
    int quantity = 0;
    for (const EstabUnitEquipment& line : m_equipment)
        if (!line.GetEquipmentRef().IsNull() && line.GetEquipmentRef() == equipment)
            quantity += line.GetQuantity();
    return quantity;
}

int EstabForce::GetUnitAmmoQuantity(EstabAmmo* ammo) const
{
    for (const EstabUnitAmmo& line : m_ammo)
        if (!line.GetAmmoRef().IsNull() && line.GetAmmoRef() == ammo)
            return line.GetQuantity();
    return 0;
}

EstabRadio* EstabForce::GetRadio(int slot) const
{
    return m_radios[slot].Get();
}

void EstabForce::SetRadio(int slot, EstabRadio* radio)
{
    m_radios[slot].Set(radio);
    SetChanged();
}

bool EstabForce::IsRadio(int slot, EstabRadio* radio) const
{
    // An empty slot matches no radio, not even a null one.
    return !m_radios[slot].IsNull() && m_radios[slot] == radio;
}

const char* EstabForce::GetCommanderRankName() const
{
    EstabService* service = GetService();
    // Rank names belong to the service, so a unit type without one has an empty name rather than a
    // null pointer.
    return service ? service->GetRankFullName(m_commanderRank) : "";
}

CPodFloat EstabForce::GetBasicsConsumption() const
{
    // The rate belongs to the side, reached through service and nation. If any link is missing the
    // default rate stands in, so a unit type not yet attached still gets a figure. The modifier
    // scales either one: 0.5 halves it.
    EstabService* service = GetService();
    EstabNation* nation = service ? service->GetNation() : nullptr;
    EstabSide* side = nation ? nation->GetSide() : nullptr;
    const CPodFloat rate = side ? side->GetBasicsConsumptionRate() : EstabSide::kDefaultBasicsConsumptionRate;
    return rate * m_basicsConsumptionRateModifier;
}

// Sets the flags from the engineering value, the combat class and the ability to bombard. Call it
// again after changing those, since their setters do not. Task types that are not named here keep
// their flag, and the plan and execute task types are left alone.
void EstabForce::SetCapabilitiesFromClass()
{
    for (int t : {0, 11, 12, 13, 16, 17, 19, 25})
        m_capabilities[t].SetCapable(true);
    const bool canBombard = CanBombard();
    m_capabilities[kBombardTask].SetCapable(canBombard);
    m_capabilities[kOnCallSupportTask].SetCapable(canBombard);
    m_capabilities[22].SetCapable(m_engineeringValue > 0);
    // Combat classes 0 and 3 turn the tasks in the list below on; every other class turns them
    // off, even if they were set by hand before.
    const bool offensive = m_combatClass == 0 || m_combatClass == 3;
    for (int t : {2, 3, 4, 5, 7, 14, 15, 25})
        m_capabilities[t].SetCapable(offensive);
    SetChanged();
}

namespace {
// One bit per formation type, by task type.
constexpr uint16_t Bits(std::initializer_list<int> formations)
{
    // Formation f sets bit f, so {2, 8, 9} gives 4 + 256 + 512 = 772. Formation numbers must stay
    // below 16 to fit the word.
    uint16_t bits = 0;
    for (int f : formations)
        bits = static_cast<uint16_t>(bits | (1u << f));
    return bits;
}

// Rows are found by position, so a row added or removed shifts every task type after it. A row of
// 0 means that no formation is allowed for that task type.
constexpr uint16_t kAllowed[EstabForce::kTaskTypes] = {
    Bits({1, 5, 6, 7, 8}),        // 0 move
    0, 0, 0, 0, 0, 0,
    Bits({2, 3, 5, 6, 7, 8}),     // 7 assault
    0,
    Bits({8}),                    // 9 bombard
    Bits({8}),                    // 10 on call support
    Bits({2, 5, 6, 7, 8, 9}),     // 11 fire
    Bits({2, 8, 9}),              // 12 hold
    Bits({2, 3, 8, 9}),           // 13 defend
    0, 0,
    Bits({2, 3, 8, 9}),           // 16 exit
    Bits({2, 3, 8, 9}),           // 17 rest
    0,
    Bits({2, 3, 8, 9}),           // 19 reorg
    0, 0,
    Bits({3, 8, 9}),              // 22 construct bridge
    0, 0, 0, 0,
};

// Has at least the formations of the table above in every row. Move gains formation 2, and task
// types 5, 6, 8 and 25 have entries only here. Keep the two in step, so that whatever is allowed
// can also be planned.
constexpr uint16_t kPlannable[EstabForce::kTaskTypes] = {
    Bits({1, 2, 5, 6, 7, 8}),     // 0 move
    0, 0, 0, 0,
    Bits({2, 3, 8, 9}),           // 5 secure crossing
    Bits({2, 3, 5, 6, 7, 8}),     // 6 destroy
    Bits({2, 3, 5, 6, 7, 8}),     // 7 assault
    Bits({2, 3, 5, 6, 7, 8}),     // 8 cross river assault
    Bits({8}),                    // 9 bombard
    Bits({8}),                    // 10 on call support
    Bits({2, 5, 6, 7, 8, 9}),     // 11 fire
    Bits({2, 8, 9}),              // 12 hold
    Bits({2, 3, 8, 9}),           // 13 defend
    0, 0,
    Bits({2, 3, 8, 9}),           // 16 exit
    Bits({2, 3, 8, 9}),           // 17 rest
    0,
    Bits({2, 3, 8, 9}),           // 19 reorg
    0, 0,
    Bits({3, 8, 9}),              // 22 construct bridge
    0, 0,
    Bits({2, 3, 8, 9}),           // 25 deny crossing
    0,
};
} // namespace

bool EstabForce::MovesInRoadColumnOnly() const
{
    // Either the combat class or the type is enough. The answer matters only for task type 0,
    // where it takes the place of the table row.
    return m_combatClass == 4 || m_combatClass == 5 || m_type == 2;
}

bool EstabForce::FormationTest(const uint16_t* table, int taskType, int formation) const
{
    // Checked before the table is indexed and the word shifted, so numbers out of range simply
    // give false.
    if (taskType < 0 || taskType >= kTaskTypes || formation < 0 || formation >= kFormationTypeCount)
        return false;
    // Comes before the table lookup and is the same for both tables: such a unit type has the road
    // column as its one formation for moving.
    if (taskType == 0 && MovesInRoadColumnOnly())
        return formation == kFormationRoadColumn;
    // For task type 12 both tables hold 772. Formation 2 gives 772 >> 2 = 193, which is odd, so
    // true; formation 3 gives 96, which is even, so false.
    return (table[taskType] >> formation) & 1u;
}

bool EstabForce::IsFormationAllowed(int taskType, int formation) const
{
    return FormationTest(kAllowed, taskType, formation);
}

bool EstabForce::IsFormationPlannable(int taskType, int formation) const
{
    return FormationTest(kPlannable, taskType, formation);
}

void EstabForce::GetAllowedFormations(int taskType, std::vector<int>& formations) const
{
    // Earlier contents of the caller's list are discarded. The result is in ascending order and
    // stays empty for a task type out of range.
    formations.clear();
    for (int f = 0; f < kFormationTypeCount; ++f)
        if (IsFormationAllowed(taskType, f))
            formations.push_back(f);
}

void EstabForce::GetPlannableFormations(int taskType, std::vector<int>& formations) const
{
    formations.clear();
    for (int f = 0; f < kFormationTypeCount; ++f)
        if (IsFormationPlannable(taskType, f))
            formations.push_back(f);
}

// Looks one level down only: items mounted on a mounted item are not counted. With 3 of the item
// held directly and a line of 4 carriers that each mount 2, the result is 3, or 3 + 4 x 2 = 11
// with mounted items included.
int EstabForce::GetEquipmentQuantity(EstabEquipment* equipment, bool includeMounted) const
{
    int quantity = 0;
    for (const EstabUnitEquipment& line : m_equipment) {
        if (!line.GetEquipmentRef().IsNull() && line.GetEquipmentRef() == equipment)
            quantity += line.GetQuantity();
        if (!includeMounted)
            continue;
        if (EstabEquipment* carrier = line.GetEquipment())
            for (const EstabSubEquipment& mounted : carrier->GetSubEquipment())
                if (!mounted.GetEquipmentRef().IsNull() && mounted.GetEquipmentRef() == equipment)
                    quantity += line.GetQuantity() * mounted.GetQuantity();
    }
    return quantity;
}

namespace {
// A weapon that fires the ammunition in one of its first four performances.
bool FiresAmmo(EstabEquipment* equipment, EstabAmmo* ammo)
{
    // The exact class is tested before the cast; null and other kinds of equipment fire nothing.
    if (!equipment || equipment->GetClassNumber() != EstabWeapon::StaticClassNumber())
        return false;
    const EstabWeapon* weapon = static_cast<EstabWeapon*>(equipment);
    for (int fireType = 0; fireType <= kFireBombard; ++fireType)
        if (weapon->UsesAmmo(fireType, ammo))
            return true;
    return false;
}
} // namespace

int EstabForce::CountAmmoUsers(EstabAmmo* ammo) const
{
    int count = 0;
    for (const EstabUnitEquipment& line : m_equipment) {
        EstabEquipment* equipment = line.GetEquipment();
        if (!equipment)
            continue;
        // Adds the line's quantity once, however many of the weapon's performances use the
        // ammunition. A line of 5 carriers with two armament entries that fire it adds 5 for each
        // entry, 10 in all, whatever quantity the entries have.
        if (FiresAmmo(equipment, ammo))
            count += line.GetQuantity();
        // A mounted weapon counts the carrier line once per armament entry.
        for (const EstabSubEquipment& mounted : equipment->GetSubEquipment())
            if (FiresAmmo(mounted.GetEquipment(), ammo))
                count += line.GetQuantity();
    }
    return count;
}

const EstabForceIcon& EstabForce::GetFallbackIcon()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and all callers share one icon.
    static const EstabForceIcon icon(ZRColor(65535, 65535, 65535), ZRColor(32768, 0, 0), ZRColor(32768, 0, 0),
                                     ZRColor(), 7, kSymbolBlack, 22, 14, false);
    return icon;
}
