#pragma once
// The common base of weapons, vehicles and radios: picture, size, crew,
// reliability and the armaments mounted on or carried by the item.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "estab/Estab.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class EstabEquipment;
class EstabVehicle;
class EstabWeapon;
class ZRImage;

class EstabEquipmentSize : public CPodStorable {
public:
    EstabEquipmentSize() = default;
    EstabEquipmentSize(CPodFloat length, CPodFloat height, CPodFloat width, CPodFloat weight)
        : m_length(length), m_height(height), m_width(width), m_weight(weight)
    {
    }
    EstabEquipmentSize(const EstabEquipmentSize&) = default;
    EstabEquipmentSize& operator=(const EstabEquipmentSize&) = default;

    void Serialise(CPodArchive& archive) override;

    CPodFloat GetLength() const { return m_length; }
    CPodFloat GetHeight() const { return m_height; }
    CPodFloat GetWidth() const { return m_width; }
    CPodFloat GetWeight() const { return m_weight; }
    void SetLength(CPodFloat value) { m_length = value; }
    void SetHeight(CPodFloat value) { m_height = value; }
    void SetWidth(CPodFloat value) { m_width = value; }
    void SetWeight(CPodFloat value) { m_weight = value; }

private:
    CPodFloat m_length{1};
    CPodFloat m_height{1};
    CPodFloat m_width{1};
    CPodFloat m_weight{1};
};

// One line of an item's armaments.
class EstabSubEquipment : public CPodStorable {
public:
    EstabSubEquipment() = default;
    EstabSubEquipment(EstabEquipment* equipment, int quantity);
    EstabSubEquipment(const EstabSubEquipment&) = default;
    EstabSubEquipment& operator=(const EstabSubEquipment&) = default;

    void Serialise(CPodArchive& archive) override;
    const CPodIDPtr<EstabEquipment>& GetEquipmentRef() const { return m_equipment; }
    EstabEquipment* GetEquipment() const { return m_equipment.Get(); }
    int GetQuantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }

private:
    CPodIDPtr<EstabEquipment> m_equipment;
    int32_t m_quantity = 0;
};

template <>
struct PodMinStoredSize<EstabSubEquipment> {
    static constexpr size_t value = 8;
};

class EstabEquipment : public Estab {
    POD_DECLARE_CLASS(EstabEquipment)

public:
    using SubEquipmentList = CPodVector<EstabSubEquipment>;
    // Visited with the item and the quantity of it per top item; return false to stop.
    using ArmamentVisitor = std::function<bool(EstabEquipment& item, int quantity, int depth)>;

    void Serialise(CPodArchive& archive) override;
    // Takes its picture and every unit type's line of it away, then leaves the
    // database.
    void Delete() override;
    bool RefersTo(CPodPersistent* object) override;
    // "Weapon", "Vehicle" or "Radio".
    virtual const char* GetKindName() const = 0;
    // The vehicle this is, or null: the unit's holdings ask it of every item
    // each minute, faster than a cast.
    virtual EstabVehicle* AsVehicle() { return nullptr; }
    const EstabVehicle* AsVehicle() const { return const_cast<EstabEquipment*>(this)->AsVehicle(); }
    // The weapon this is, or null; the same for the establishment's sums.
    virtual EstabWeapon* AsWeapon() { return nullptr; }
    const EstabWeapon* AsWeapon() const { return const_cast<EstabEquipment*>(this)->AsWeapon(); }
    // Either of an item that may be null.
    static EstabVehicle* VehicleOf(EstabEquipment* item) { return item ? item->AsVehicle() : nullptr; }
    static EstabWeapon* WeaponOf(EstabEquipment* item) { return item ? item->AsWeapon() : nullptr; }

    ZRImage* GetPicture() const;
    void SetPicture(ZRImage* picture);
    const char* GetPictureFilename() const { return m_pictureFilename.c_str(); }
    void SetPictureFilename(const char* filename);
    EstabEquipmentSize GetSize() const { return m_size; }
    void SetSize(const EstabEquipmentSize& size);
    int GetCrew() const { return m_crew; }
    void SetCrew(int crew);
    CPodFloat GetReliability() const { return m_reliability; }
    void SetReliability(CPodFloat reliability);

    CPodVectorIterator<SubEquipmentList> GetSubEquipmentIterator()
    {
        return CPodVectorIterator<SubEquipmentList>(m_armaments);
    }
    const SubEquipmentList& GetSubEquipment() const { return m_armaments; }
    int GetSubEquipmentQuantity(EstabEquipment* equipment) const;
    // Quantity 0 takes the line away. Mounting an item that is, or carries, this
    // one throws EstabArmamentCycleException and changes nothing.
    void SetSubEquipment(EstabEquipment* equipment, int quantity);
    void ClearSubEquipment();

    // Every item mounted on this one, to any depth, depth first in stored order,
    // each with quantity x the quantities above it. An item that is reached again
    // below itself throws EstabArmamentCycleException: without the check a damaged
    // or imported database would send the walk round for ever.
    void WalkArmaments(const ArmamentVisitor& visit, int quantity = 1);
    // Whether the armaments reach back to this item.
    bool HasArmamentCycle();

protected:
    EstabEquipment();

private:
    // Whether this item is `from` or is mounted below it.
    bool Reaches(EstabEquipment& from);
    bool Walk(const ArmamentVisitor& visit, int quantity);

    CPodIDPtr<ZRImage> m_picture;
    std::string m_pictureFilename;
    EstabEquipmentSize m_size;
    int32_t m_crew = 0;
    CPodFloat m_reliability{1};
    SubEquipmentList m_armaments;
};
