/*
 * Declares the vehicle record, a kind of equipment, with the enums that number its types and index
 * its arrays. Speeds are held by surface and by normal or maximum, fuel consumption by surface,
 * and armour by side. The plain getters return the fields directly, while the setters live in the
 * source file because they also mark the record as changed. The member order here is not the
 * stored order, which Serialise alone decides.
 */
#pragma once
// A vehicle: its kind, speeds by surface, fuel, capacities and armour.
#include <cstdint>

#include "estab/EstabEquipment.h"
#include "foundation/base/PodFloat.h"

// These numbers are written to the data and index the texts of GetVehicleTypeText, so existing
// values must not be renumbered. A new type also needs a text and a new upper bound there.
enum EstabVehicleType : int32_t {
    kVehicleDummy = 0,
    // The AFV types run from here to kVehicleOtherAFV; IsAFV tests that range.
    kVehicleTank = 1,
    kVehicleTankDestroyer = 2,
    kVehicleAssaultGun = 3,
    kVehicleSelfPropelledArtillery = 4,
    kVehicleArmouredCar = 5,
    kVehicleOtherAFV = 6,
    kVehicleTruck = 7,
    kVehicleCar = 8,
    kVehicleMotorCycle = 9,
    kVehicleConstruction = 10,
};

// First index of the speeds and the only index of the fuel consumption.
enum EstabVehSurfaceType : int32_t { kSurfaceRoad = 0, kSurfaceCrossCountry = 1 };
// Second index of the speeds.
enum EstabNormMaxType : int32_t { kSpeedNormal = 0, kSpeedMax = 1 };
// Index of the armour values; kArmourSides must equal the number of entries.
enum EstabArmourType : int32_t { kArmourFront = 0, kArmourSide = 1, kArmourRear = 2, kArmourTop = 3 };

class EstabVehicle : public EstabEquipment {
    POD_DECLARE_CLASS(EstabVehicle)

public:
    // Sizes the arrays and the loops of Serialise, so another value here changes the stored
    // layout.
    static constexpr int kSurfaces = 2;
    static constexpr int kArmourSides = 4;

    EstabVehicle();

    void Serialise(CPodArchive& archive) override;
    const char* GetKindName() const override { return "Vehicle"; }
    // Lets code that holds the base type reach the vehicle without a cast.
    EstabVehicle* AsVehicle() override { return this; }

    int GetType() const { return m_type; }
    void SetType(int type);
    CPodFloat GetFuelCapacity() const { return m_fuelCapacity; }
    void SetFuelCapacity(CPodFloat value);
    // The indexes are used as given, here and in the other array getters; a value outside the
    // enums reads past the array.
    CPodFloat GetSpeed(int surface, int normMax) const { return m_speed[surface][normMax]; }
    void SetSpeed(int surface, int normMax, CPodFloat value);
    CPodFloat GetFuelConsumption(int surface) const { return m_fuelConsumption[surface]; }
    void SetFuelConsumption(int surface, CPodFloat value);
    CPodFloat GetRonsonability() const { return m_ronsonability; }
    void SetRonsonability(CPodFloat value);
    int GetMaxGradient() const { return m_maxGradient; }
    void SetMaxGradient(int value);
    int GetMaxFordingDepth() const { return m_maxFordingDepth; }
    void SetMaxFordingDepth(int value);
    int GetMaxTrenchWidth() const { return m_maxTrenchWidth; }
    void SetMaxTrenchWidth(int value);
    CPodFloat GetTowingCapacity() const { return m_towingCapacity; }
    void SetTowingCapacity(CPodFloat value);
    int GetPersonnelCapacity() const { return m_personnelCapacity; }
    void SetPersonnelCapacity(int value);
    CPodFloat GetBulkFuelCapacity() const { return m_bulkFuelCapacity; }
    void SetBulkFuelCapacity(CPodFloat value);
    CPodFloat GetPayloadCapacity() const { return m_payloadCapacity; }
    void SetPayloadCapacity(CPodFloat value);
    CPodFloat GetTakeCoverModifier() const { return m_takeCoverMod; }
    void SetTakeCoverModifier(CPodFloat value);
    bool HasTurret() const { return m_hasTurret; }
    void SetHasTurret(bool value);
    bool HasOpenTop() const { return m_hasOpenTop; }
    void SetHasOpenTop(bool value);
    CPodFloat GetBattleWeight() const { return m_battleWeight; }
    void SetBattleWeight(CPodFloat value);
    CPodFloat GetArmour(int side) const { return m_armour[side]; }
    void SetArmour(int side, CPodFloat value);

    // Vehicle types 1 to 6.
    bool IsAFV() const;
    // Uses fuel across country.
    bool IsFuelled() const;
    CPodFloat GetMaxArmour() const;
    // Whole distance on a full tank at normal speed; 0 without consumption.
    int GetRangeOnFuel(int surface) const;

private:
    // A new vehicle is a tank, and therefore an AFV, until SetType says otherwise.
    int32_t m_type = kVehicleTank;
    CPodFloat m_fuelCapacity;
    CPodFloat m_speed[kSurfaces][2];
    CPodFloat m_fuelConsumption[kSurfaces];
    CPodFloat m_ronsonability;
    int32_t m_maxGradient = 0;
    int32_t m_maxFordingDepth = 0;
    int32_t m_maxTrenchWidth = 0;
    CPodFloat m_towingCapacity;
    int32_t m_personnelCapacity = 0;
    CPodFloat m_bulkFuelCapacity;
    CPodFloat m_payloadCapacity;
    // Starts at 1, while the other CPodFloat members start at zero.
    CPodFloat m_takeCoverMod{1};
    bool m_hasTurret = false;
    bool m_hasOpenTop = false;
    CPodFloat m_battleWeight;
    CPodFloat m_armour[kArmourSides];
};

// Returns a constant text that the caller must not free.
const char* GetVehicleTypeText(int type);
