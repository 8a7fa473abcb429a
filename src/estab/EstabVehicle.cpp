/*
 * Stores a vehicle's figures, changes them one by one and derives a few answers from them: whether
 * it is an AFV, whether it uses fuel, its thickest armour and its range on a full tank. Each
 * setter writes its value unchecked and then calls SetChanged. The derived answers are worked out
 * from the current fields on every call, so nothing has to be refreshed after a setter.
 */
#include "estab/EstabVehicle.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(EstabVehicle, EstabEquipment)

EstabVehicle::EstabVehicle() = default;

void EstabVehicle::Serialise(CPodArchive& archive)
{
    EstabEquipment::Serialise(archive);
    // The type travels as a single byte, which holds the enum's 0 to 10 with room to spare.
    archive.TransferAsByte(m_type);
    // Stored before the fuel capacity although held after the fuel figures.
    archive.Transfer(m_ronsonability);
    archive.Transfer(m_fuelCapacity);
    // Stored as road normal, road maximum, cross-country normal, cross-country maximum. No count
    // is written, so the array sizes are part of the format.
    for (int surface = 0; surface < kSurfaces; ++surface)
        for (int normMax = 0; normMax < 2; ++normMax)
            archive.Transfer(m_speed[surface][normMax]);
    for (CPodFloat& consumption : m_fuelConsumption)
        archive.Transfer(consumption);
    archive.Transfer(m_maxGradient);
    archive.Transfer(m_maxFordingDepth);
    archive.Transfer(m_maxTrenchWidth);
    archive.Transfer(m_towingCapacity);
    archive.Transfer(m_personnelCapacity);
    archive.Transfer(m_bulkFuelCapacity);
    archive.Transfer(m_payloadCapacity);
    archive.Transfer(m_takeCoverMod);
    archive.Transfer(m_hasTurret);
    archive.Transfer(m_hasOpenTop);
    archive.Transfer(m_battleWeight);
    for (CPodFloat& armour : m_armour)
        archive.Transfer(armour);
}

void EstabVehicle::SetType(int type)
{
    m_type = type;
    SetChanged();
}

void EstabVehicle::SetFuelCapacity(CPodFloat value)
{
    m_fuelCapacity = value;
    SetChanged();
}

void EstabVehicle::SetRonsonability(CPodFloat value)
{
    m_ronsonability = value;
    SetChanged();
}

void EstabVehicle::SetMaxGradient(int value)
{
    m_maxGradient = value;
    SetChanged();
}

void EstabVehicle::SetMaxFordingDepth(int value)
{
    m_maxFordingDepth = value;
    SetChanged();
}

void EstabVehicle::SetMaxTrenchWidth(int value)
{
    m_maxTrenchWidth = value;
    SetChanged();
}

void EstabVehicle::SetTowingCapacity(CPodFloat value)
{
    m_towingCapacity = value;
    SetChanged();
}

void EstabVehicle::SetPersonnelCapacity(int value)
{
    m_personnelCapacity = value;
    SetChanged();
}

void EstabVehicle::SetBulkFuelCapacity(CPodFloat value)
{
    m_bulkFuelCapacity = value;
    SetChanged();
}

void EstabVehicle::SetPayloadCapacity(CPodFloat value)
{
    m_payloadCapacity = value;
    SetChanged();
}

void EstabVehicle::SetTakeCoverModifier(CPodFloat value)
{
    m_takeCoverMod = value;
    SetChanged();
}

void EstabVehicle::SetHasTurret(bool value)
{
    m_hasTurret = value;
    SetChanged();
}

void EstabVehicle::SetHasOpenTop(bool value)
{
    m_hasOpenTop = value;
    SetChanged();
}

void EstabVehicle::SetBattleWeight(CPodFloat value)
{
    m_battleWeight = value;
    SetChanged();
}

void EstabVehicle::SetSpeed(int surface, int normMax, CPodFloat value)
{
    // Neither index is checked: both must be 0 or 1.
    m_speed[surface][normMax] = value;
    SetChanged();
}

void EstabVehicle::SetFuelConsumption(int surface, CPodFloat value)
{
    m_fuelConsumption[surface] = value;
    SetChanged();
}

void EstabVehicle::SetArmour(int side, CPodFloat value)
{
    m_armour[side] = value;
    SetChanged();
}

bool EstabVehicle::IsAFV() const
{
    // Relies on the AFV types being numbered without a gap, from tank (1) to other AFV (6).
    return m_type >= kVehicleTank && m_type <= kVehicleOtherAFV;
}

bool EstabVehicle::IsFuelled() const
{
    // Only the cross-country figure decides; road consumption is not looked at.
    return m_fuelConsumption[kSurfaceCrossCountry] > CPodFloat();
}

CPodFloat EstabVehicle::GetMaxArmour() const
{
    // Starts at zero, so a vehicle without armour gives 0. Front 80, side 30, rear 20 and top 15
    // give 80.
    CPodFloat greatest;
    for (const CPodFloat armour : m_armour)
        greatest = Max(greatest, armour);
    return greatest;
}

int EstabVehicle::GetRangeOnFuel(int surface) const
{
    const CPodFloat consumption = m_fuelConsumption[surface];
    // Also keeps a zero consumption out of the division below.
    if (consumption <= CPodFloat())
        return 0;
    // Capacity over consumption is the running time, and the speed turns it into distance: 100 of
    // fuel at 4 per hour lasts 25 hours, which at a speed of 30 makes 750.
    return CPodFloatToInt(m_fuelCapacity / consumption * m_speed[surface][kSpeedNormal]);
}

const char* GetVehicleTypeText(int type)
{
    // Indexed by EstabVehicleType, so the texts must stay in enum order. Type 7 gives "Truck"; -1
    // or 11 gives an empty text, not null.
    static const char* const kTexts[] = {"Dummy",       "AFV Tank",    "AFV Tank Destroyer", "AFV Aslt Gun",
                                         "AFV SP Arty", "AFV Arm Car", "Other",              "Truck",
                                         "Car",         "Motor Cycle", "Construction Vehicle"};
    return type >= 0 && type <= kVehicleConstruction ? kTexts[type] : "";
}
