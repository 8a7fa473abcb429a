#pragma once
// A unit type of the establishment database. So far it holds what the
// organisation tree and the equipment records need of it: its icon, its service,
// its equipment and ammunition lists and its radio slots.
#include <cstdint>

#include "estab/Estab.h"
#include "foundation/base/ZRColor.h"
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

    EstabForce() = default;

    // The unit type's full stored form is not built yet: storing or reading one
    // throws EstabForceNotStorableException rather than writing a wrong record.
    void Serialise(CPodArchive& archive) override;
    // Leaves its service, then leaves the database.
    void Delete() override;

    const EstabForceIcon& GetIcon() const { return m_icon; }
    void SetIcon(const EstabForceIcon& icon);

    EstabService* GetService() const;
    void SetService(EstabService* service);
    bool IsServiceNull() const { return m_service.IsNull(); }

    // At most one line per object: quantity 0 removes the line.
    void SetUnitEquipment(EstabEquipment* equipment, int quantity);
    void SetUnitAmmo(EstabAmmo* ammo, int quantity);
    void ClearUnitEquipment();
    void ClearUnitAmmo();
    int GetUnitEquipmentQuantity(EstabEquipment* equipment) const;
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

private:
    EstabForceIcon m_icon;
    CPodIDPtr<EstabService> m_service;
    AmmoList m_ammo;
    EquipmentList m_equipment;
    CPodIDPtr<EstabRadio> m_radios[kRadioSlots];
};
