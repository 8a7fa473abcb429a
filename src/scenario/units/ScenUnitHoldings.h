/*
 * Declares the small value types that pass between a unit, its establishment and the archive. The
 * storable records keep a reference that is looked up on request, while the two count structs hold
 * direct pointers and have no stored form. None of them checks its quantity or code; ScenRealForce
 * tests the quantities when it loads them.
 */
#pragma once
// What a unit holds: one record per establishment equipment and per ammunition,
// the entries of the lists that the holdings queries fill, and one recorded action.
#include <cstdint>
#include <string>

#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodPointers.h"

class EstabAmmo;
class EstabEquipment;

// A copyable pairing of an equipment type with how many are held. A default record refers to
// nothing and has quantity 0.
class ScenUnitEquipment : public CPodStorable {
public:
    ScenUnitEquipment();
    ScenUnitEquipment(EstabEquipment* equipment, int32_t quantity);
    ScenUnitEquipment(const ScenUnitEquipment&) = default;
    ScenUnitEquipment& operator=(const ScenUnitEquipment&) = default;
    virtual ~ScenUnitEquipment() = default;

    void Serialise(CPodArchive& archive) override;

    EstabEquipment* GetEquipment() const;
    // Hands out the reference without looking the equipment up, unlike GetEquipment, which may
    // return null.
    const CPodIDPtr<EstabEquipment>& GetEquipmentRef() const { return m_equipment; }
    void SetEquipment(EstabEquipment* equipment);
    int32_t GetQuantity() const { return m_quantity; }
    // Takes any value, negative ones included, so keeping within 0 to ScenBaseForce::kMaxHeldCount
    // is up to the caller.
    void SetQuantity(int32_t quantity) { m_quantity = quantity; }

private:
    CPodIDPtr<EstabEquipment> m_equipment;
    int32_t m_quantity = 0;
};

// The same arrangement for ammunition, with the quantity counted in rounds.
class ScenUnitAmmo : public CPodStorable {
public:
    ScenUnitAmmo();
    ScenUnitAmmo(EstabAmmo* ammo, int32_t quantity);
    ScenUnitAmmo(const ScenUnitAmmo&) = default;
    ScenUnitAmmo& operator=(const ScenUnitAmmo&) = default;
    virtual ~ScenUnitAmmo() = default;

    void Serialise(CPodArchive& archive) override;

    EstabAmmo* GetAmmo() const;
    const CPodIDPtr<EstabAmmo>& GetAmmoRef() const { return m_ammo; }
    void SetAmmo(EstabAmmo* ammo);
    int32_t GetQuantity() const { return m_quantity; }
    void SetQuantity(int32_t quantity) { m_quantity = quantity; }

private:
    CPodIDPtr<EstabAmmo> m_ammo;
    int32_t m_quantity = 0;
};

class UnitAction : public CPodStorable {
public:
    // Sizes the table of names and bounds the lookup. Raised without a new name, it would leave a
    // null entry that GetActionName hands out.
    static constexpr int kActionCount = 39;

    UnitAction() = default;
    // The code is not checked here; one outside the table simply has an empty name.
    UnitAction(const ZRDateTime& time, int32_t code) : m_time(time), m_code(code) {}
    UnitAction(const UnitAction&) = default;
    UnitAction& operator=(const UnitAction&) = default;
    virtual ~UnitAction() = default;

    void Serialise(CPodArchive& archive) override;

    const ZRDateTime& GetTime() const { return m_time; }
    void SetTime(const ZRDateTime& time) { m_time = time; }
    int32_t GetActionCode() const { return m_code; }
    void SetActionCode(int32_t code) { m_code = code; }
    std::string GetTimeText() const;
    // Empty for a code outside the table.
    const char* GetActionName() const;
    static const char* GetActionName(int32_t code);

private:
    ZRDateTime m_time{0};
    int32_t m_code = 0;
};

// A result entry, not a stored record: it has no Serialise and points at the equipment directly
// instead of through the establishment database.
struct EquipmentCount {
    CPodPtr<EstabEquipment> equipment;
    int32_t quantity = 0;
};

// The ammunition counterpart, likewise for results only.
struct AmmoCount {
    CPodPtr<EstabAmmo> ammo;
    int32_t quantity = 0;
};

// The source of the references of unit holdings: the current document's
// establishment database.
CPodDatabase* GetCurrentEstabDatabase();
