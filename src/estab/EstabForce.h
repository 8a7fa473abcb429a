#pragma once
// A unit type of the establishment database: classification, icon, service,
// equipment and ammunition, capabilities by task type and the stored combat
// figures.
#include <cstdint>
#include <vector>

#include "estab/Estab.h"
#include "estab/EstabForceTypes.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class EstabAmmo;
class EstabEquipment;
class EstabRadio;
class EstabService;

// How a unit type's symbol is drawn.
class EstabForceIcon : public CPodStorable {
public:
    EstabForceIcon() = default;
    EstabForceIcon(const ZRColor& background, const ZRColor& backgroundLight, const ZRColor& backgroundDark,
                   const ZRColor& designation, int forceSizeIcon, int symbolColor, int militarySymbol,
                   int pictureSymbol, bool isHQ);
    EstabForceIcon(const EstabForceIcon&) = default;
    EstabForceIcon& operator=(const EstabForceIcon&) = default;

    void Serialise(CPodArchive& archive) override;

    const ZRColor& GetBackgroundColor() const { return m_background; }
    const ZRColor& GetBackgroundLightColor() const { return m_backgroundLight; }
    const ZRColor& GetBackgroundDarkColor() const { return m_backgroundDark; }
    const ZRColor& GetDesignationColor() const { return m_designation; }
    int GetForceSizeIcon() const { return m_forceSizeIcon; }
    int GetSymbolColor() const { return m_symbolColor; }
    int GetMilitarySymbol() const { return m_militarySymbol; }
    int GetPictureSymbol() const { return m_pictureSymbol; }
    bool IsHQ() const { return m_isHQ; }

private:
    ZRColor m_background;
    ZRColor m_backgroundLight;
    ZRColor m_backgroundDark;
    ZRColor m_designation;
    int32_t m_forceSizeIcon = 7;
    int32_t m_symbolColor = 0;
    int32_t m_militarySymbol = 22;
    int32_t m_pictureSymbol = 14;
    bool m_isHQ = false;
};

// One line of a unit type's equipment list.
class EstabUnitEquipment : public CPodStorable {
public:
    EstabUnitEquipment() = default;
    EstabUnitEquipment(EstabEquipment* equipment, int quantity);
    EstabUnitEquipment(const EstabUnitEquipment&) = default;
    EstabUnitEquipment& operator=(const EstabUnitEquipment&) = default;

    void Serialise(CPodArchive& archive) override;
    const CPodIDPtr<EstabEquipment>& GetEquipmentRef() const { return m_equipment; }
    EstabEquipment* GetEquipment() const;
    int GetQuantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }

private:
    CPodIDPtr<EstabEquipment> m_equipment;
    int32_t m_quantity = 0;
};

// One line of a unit type's ammunition list.
class EstabUnitAmmo : public CPodStorable {
public:
    EstabUnitAmmo() = default;
    EstabUnitAmmo(EstabAmmo* ammo, int quantity);
    EstabUnitAmmo(const EstabUnitAmmo&) = default;
    EstabUnitAmmo& operator=(const EstabUnitAmmo&) = default;

    void Serialise(CPodArchive& archive) override;
    const CPodIDPtr<EstabAmmo>& GetAmmoRef() const { return m_ammo; }
    EstabAmmo* GetAmmo() const;
    int GetQuantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }

private:
    CPodIDPtr<EstabAmmo> m_ammo;
    int32_t m_quantity = 0;
};

// What a unit type does with one task type.
class EstabCapability : public CPodStorable {
public:
    EstabCapability() = default;
    EstabCapability(const EstabCapability&) = default;
    EstabCapability& operator=(const EstabCapability&) = default;

    // Task types as their low byte, read back without sign.
    void Serialise(CPodArchive& archive) override;
    bool IsCapable() const { return m_capable; }
    int GetPlanTaskType() const { return m_planTaskType; }
    int GetExecuteTaskType() const { return m_executeTaskType; }
    const ZRDuration& GetDuration() const { return m_duration; }
    // These mark nothing changed: the unit type that owns the record does.
    void SetCapable(bool capable) { m_capable = capable; }
    void SetPlanTaskType(int taskType) { m_planTaskType = taskType; }
    void SetExecuteTaskType(int taskType) { m_executeTaskType = taskType; }

private:
    bool m_capable = true;
    int32_t m_planTaskType = 0;
    int32_t m_executeTaskType = 0;
    ZRDuration m_duration;
};

template <>
struct PodMinStoredSize<EstabUnitEquipment> {
    static constexpr size_t value = 8;
};
template <>
struct PodMinStoredSize<EstabUnitAmmo> {
    static constexpr size_t value = 8;
};

class EstabForce : public Estab {
    POD_DECLARE_CLASS(EstabForce)

public:
    using EquipmentList = CPodVector<EstabUnitEquipment>;
    using AmmoList = CPodVector<EstabUnitAmmo>;
    static constexpr int kRadioSlots = 4;
    static constexpr int kTaskTypes = 27;
    static constexpr int kRangeBands = 8;
    static constexpr int kFirepowerIndices = 2;
    static constexpr int kDeploymentStates = 4;
    // Data versions of the layout changes.
    static constexpr int32_t kSubTypeByteVersion = 136;
    static constexpr int32_t kFuelledCountVersion = 137;
    static constexpr int32_t kAntiAirVersion = 138;

    EstabForce();

    void Serialise(CPodArchive& archive) override;
    // Leaves its service, then leaves the database.
    void Delete() override;

    const EstabForceIcon& GetIcon() const { return m_icon; }
    void SetIcon(const EstabForceIcon& icon);
    int GetType() const { return m_type; }
    void SetType(int type);
    int GetSubType() const { return m_subType; }
    void SetSubType(int subType);
    int GetSize() const { return m_size; }
    void SetSize(int size);
    int GetCombatClass() const { return m_combatClass; }
    void SetCombatClass(int combatClass);
    int GetTargetClass() const { return m_targetClass; }
    void SetTargetClass(int targetClass);

    EstabService* GetService() const;
    void SetService(EstabService* service);
    bool IsServiceNull() const { return m_service.IsNull(); }

    int GetInfantryValue() const { return m_infantryValue; }
    void SetInfantryValue(int value);
    int GetReconValue() const { return m_reconValue; }
    void SetReconValue(int value);
    int GetEngineeringValue() const { return m_engineeringValue; }
    void SetEngineeringValue(int value);
    int GetMoveType() const { return m_moveType; }
    void SetMoveType(int moveType);
    // Half-tracked, tracked and wheeled.
    bool UsesMotorisedMovement() const;
    // Motorised types are capped at 40.0 (maximum) and 32.0 (normal).
    CPodFloat GetSpeed(int rate) const;
    // The speed as stored, for export.
    CPodFloat GetStoredSpeed(int rate) const { return m_speed[rate]; }
    void SetSpeed(int rate, CPodFloat speed);
    // For deployment states 2 to 5; other states take no time.
    ZRDuration GetDeploymentDuration(int state) const;
    void SetDeploymentDuration(int state, const ZRDuration& duration);
    const ZRDuration& GetReadyToFireDuration() const { return m_readyToFireDuration; }
    void SetReadyToFireDuration(const ZRDuration& duration);
    const ZRDuration& GetReadyToBombardDuration() const { return m_readyToBombardDuration; }
    void SetReadyToBombardDuration(const ZRDuration& duration);
    int GetStaffCapacity() const { return m_staffCapacity; }
    void SetStaffCapacity(int capacity);
    uint32_t GetCommanderRank() const { return m_commanderRank; }
    void SetCommanderRank(uint32_t rank);
    // The service's full name of the commander's rank; callers ask only unit types
    // that have a service ("" without one).
    const char* GetCommanderRankName() const;
    // The side's basics consumption rate x this type's modifier. A type that reaches
    // no side (a damaged or imported file) takes the rate a new side starts with.
    CPodFloat GetBasicsConsumption() const;

    // A task-type code outside 0..26 (from a damaged scenario) is not capable and
    // maps to itself.
    bool IsCapable(int taskType) const { return IsTaskType(taskType) && m_capabilities[taskType].IsCapable(); }
    int GetPlanTaskType(int taskType) const
    {
        return IsTaskType(taskType) ? m_capabilities[taskType].GetPlanTaskType() : taskType;
    }
    int GetExecuteTaskType(int taskType) const
    {
        return IsTaskType(taskType) ? m_capabilities[taskType].GetExecuteTaskType() : taskType;
    }
    const EstabCapability& GetCapability(int taskType) const { return m_capabilities[taskType]; }
    static bool IsTaskType(int taskType) { return taskType >= 0 && taskType < kTaskTypes; }
    void SetCapability(int taskType, const EstabCapability& capability);
    bool CanBombard() const { return IsCapable(9); }
    // Bombard and on-call support together.
    void SetCanBombard(bool canBombard);
    // The capabilities that follow from the combat class, engineering value and
    // bombard flag.
    void SetCapabilitiesFromClass();

    // Formation types by task type: allowed (task execution) and plannable.
    bool IsFormationAllowed(int taskType, int formation) const;
    bool IsFormationPlannable(int taskType, int formation) const;
    void GetAllowedFormations(int taskType, std::vector<int>& formations) const;
    void GetPlannableFormations(int taskType, std::vector<int>& formations) const;
    // Bases, static types and artillery move in road column only.
    bool MovesInRoadColumnOnly() const;

    int GetPersonnel() const { return m_personnel; }
    void SetPersonnel(int personnel);
    CPodFloat GetBasicsQuantity() const { return m_basicsQuantity; }
    void SetBasicsQuantity(CPodFloat quantity);
    CPodFloat GetBasicsConsumptionRateModifier() const { return m_basicsConsumptionRateModifier; }
    void SetBasicsConsumptionRateModifier(CPodFloat modifier);
    CPodFloat GetFuelQuantity() const { return m_fuelQuantity; }
    void SetFuelQuantity(CPodFloat quantity);
    CPodFloat GetFuelLoad() const { return m_fuelLoad; }
    void SetFuelLoad(CPodFloat load);

    // At most one line per object: quantity 0 removes the line.
    void SetUnitEquipment(EstabEquipment* equipment, int quantity);
    void SetUnitAmmo(EstabAmmo* ammo, int quantity);
    void ClearUnitEquipment();
    void ClearUnitAmmo();
    int GetUnitEquipmentQuantity(EstabEquipment* equipment) const;
    // Lines of that object, and with includeMounted also the item mounted one level
    // down on each line's equipment.
    int GetEquipmentQuantity(EstabEquipment* equipment, bool includeMounted) const;
    // Weapons of the list, or mounted one level down, that fire the ammunition.
    int CountAmmoUsers(EstabAmmo* ammo) const;
    int GetUnitAmmoQuantity(EstabAmmo* ammo) const;
    CPodVectorIterator<EquipmentList> GetUnitEquipmentIterator()
    {
        return CPodVectorIterator<EquipmentList>(m_equipment);
    }
    CPodVectorIterator<AmmoList> GetUnitAmmoIterator() { return CPodVectorIterator<AmmoList>(m_ammo); }

    EstabRadio* GetRadio(int slot) const;
    void SetRadio(int slot, EstabRadio* radio);
    // Compared without loading.
    bool IsRadio(int slot, EstabRadio* radio) const;

    // Fuelled vehicles of the top level of the equipment list.
    int CountFuelledVehicles() const;

    // Recomputes every figure but the supplies; each capped firepower value raises
    // its alert.
    void ComputeFigures();
    // Throws EstabHoldingsTooLargeException when the item counts or crews that the
    // figures add up leave 32 bits, so that a record can be refused before they
    // are computed.
    void CheckHoldingTotals() const;
    // Recomputes basics, fuel and the ammunition list. Throws
    // EstabArmamentCycleException, and changes nothing, when mounted items form
    // a cycle.
    void ComputeSupplies();
    // Guns, and small arms, RPGs and other weapons, mounted on the AFVs of the list.
    int CountAFVMountedGuns() const;
    int CountAFVMountedClassedWeapons() const;

    // Band 0..7 of a range of 0 to 3000 metres (a negative range is band 0).
    static int GetRangeBand(int range);
    static int GetRangeOfBand(int band);
    static constexpr int kMaxBandRange = 3000;

    // The stored figures.
    int GetDismountedPersonnel() const { return m_dismountedPersonnel; }
    int GetTotalAmmo() const { return m_totalAmmo; }
    int GetClassedWeaponCount() const { return m_classedWeaponCount; }
    int GetAFVCount() const { return m_afvCount; }
    int GetNonAFVCount() const { return m_nonAfvCount; }
    int GetFuelledVehicleCount() const { return m_fuelledVehicleCount; }
    int GetGunCount() const { return m_gunCount; }
    int GetArmourValue() const { return m_armourValue; }
    int GetBombardFirepower(int index) const { return m_bombardFirepower[index]; }
    int GetMinBombardRange(int index) const { return m_minBombardRange[index]; }
    int GetMaxBombardRange(int index) const { return m_maxBombardRange[index]; }
    CPodFloat GetBombardAccuracy() const { return m_bombardAccuracy; }
    int GetBombardFootprint() const { return m_bombardFootprint; }
    int GetAPerFirepowerAtBand(int index, int band) const { return m_aPerFirepower[index][band]; }
    int GetAArmFirepowerAtBand(int index, int band) const { return m_aArmFirepower[index][band]; }
    int GetAAirFirepowerAtBand(int index, int band) const { return m_aAirFirepower[index][band]; }
    // 0 beyond 3000 m.
    int16_t GetAPerFirepower(int index, int range) const { return AtRange(m_aPerFirepower[index], range); }
    int16_t GetAArmFirepower(int index, int range) const { return AtRange(m_aArmFirepower[index], range); }
    int16_t GetAAirFirepower(int index, int range) const { return AtRange(m_aAirFirepower[index], range); }
    void GetAPerFirepowerTable(int index, int16_t (&table)[kRangeBands]) const;
    void GetAArmFirepowerTable(int index, int16_t (&table)[kRangeBands]) const;
    void GetAAirFirepowerTable(int index, int16_t (&table)[kRangeBands]) const;
    // The range of the band before the first band without firepower; 3000 when
    // every band has some.
    int GetMaxAPerRange(int index) const { return MaxRange(m_aPerFirepower[index]); }
    int GetMaxAArmRange(int index) const { return MaxRange(m_aArmFirepower[index]); }
    int GetMaxAAirRange(int index) const { return MaxRange(m_aAirFirepower[index]); }
    // Deployed firepower: where it falls below fraction x its peak (default 0.33)...
    int GetAPerEffectiveRange(CPodFloat fraction = CPodFloat()) const;
    int GetAArmEffectiveRange(CPodFloat fraction = CPodFloat()) const;
    // ... and below fraction x its value at 100 m (default 0.67).
    int GetAPerFalloffRange(CPodFloat fraction = CPodFloat()) const;
    int GetAArmFalloffRange(CPodFloat fraction = CPodFloat()) const;

    // The icon of a unit that has no unit type.
    static const EstabForceIcon& GetFallbackIcon();

private:
    static int16_t AtRange(const int16_t (&table)[kRangeBands], int range);
    static int MaxRange(const int16_t (&table)[kRangeBands]);
    static int EffectiveRange(const int16_t (&table)[kRangeBands], CPodFloat fraction);
    static int FalloffRange(const int16_t (&table)[kRangeBands], CPodFloat fraction);
    bool FormationTest(const uint16_t* table, int taskType, int formation) const;
    void SetSubTypeFromType();

    EstabForceIcon m_icon;
    int32_t m_type = 0;
    int32_t m_subType = 0;
    int32_t m_size = 5;
    int32_t m_combatClass = 0;
    int32_t m_targetClass = 2;
    CPodIDPtr<EstabService> m_service;
    int32_t m_dismountedPersonnel = 0;
    int32_t m_totalAmmo = 0;
    int32_t m_classedWeaponCount = 0;
    int32_t m_afvCount = 0;
    int32_t m_nonAfvCount = 0;
    int32_t m_fuelledVehicleCount = 0;
    int32_t m_gunCount = 0;
    int16_t m_aPerFirepower[kFirepowerIndices][kRangeBands] = {};
    int16_t m_aArmFirepower[kFirepowerIndices][kRangeBands] = {};
    int16_t m_aAirFirepower[kFirepowerIndices][kRangeBands] = {};
    int16_t m_bombardFirepower[kFirepowerIndices] = {};
    int32_t m_minBombardRange[kFirepowerIndices] = {};
    int32_t m_maxBombardRange[kFirepowerIndices] = {};
    CPodFloat m_bombardAccuracy;
    int32_t m_bombardFootprint = 0;
    int16_t m_armourValue = 0;
    int16_t m_infantryValue = 0;
    int16_t m_reconValue = 0;
    int16_t m_engineeringValue = 0;
    int32_t m_moveType = 1;
    CPodFloat m_speed[2];
    ZRDuration m_deploymentDuration[kDeploymentStates];
    EstabCapability m_capabilities[kTaskTypes];
    ZRDuration m_readyToFireDuration;
    ZRDuration m_readyToBombardDuration;
    int32_t m_personnel = 120;
    CPodFloat m_basicsQuantity;
    CPodFloat m_basicsConsumptionRateModifier{1};
    CPodFloat m_fuelQuantity;
    CPodFloat m_fuelLoad{12};
    AmmoList m_ammo;
    EquipmentList m_equipment;
    int32_t m_staffCapacity = 100;
    uint32_t m_commanderRank = 0;
    CPodIDPtr<EstabRadio> m_radios[kRadioSlots];
};
