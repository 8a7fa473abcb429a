#include "estab/EstabForce.h"

#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabExceptions.h"
#include "estab/EstabRadio.h"
#include "estab/EstabService.h"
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

void EstabForce::Serialise(CPodArchive&)
{
    throw EstabForceNotStorableException();
}

void EstabForce::Delete()
{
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
    m_service.Set(service);
    SetChanged();
}

void EstabForce::SetUnitEquipment(EstabEquipment* equipment, int quantity)
{
    for (auto it = m_equipment.begin(); it != m_equipment.end(); ++it) {
        if (!it->GetEquipmentRef().IsNull() && it->GetEquipmentRef() == equipment) {
            if (quantity != 0)
                it->SetQuantity(quantity);
            else
                m_equipment.erase(it);
            SetChanged();
            return;
        }
    }
    if (quantity == 0)
        return;
    m_equipment.PushBack(EstabUnitEquipment(equipment, quantity));
    SetChanged();
}

void EstabForce::SetUnitAmmo(EstabAmmo* ammo, int quantity)
{
    for (auto it = m_ammo.begin(); it != m_ammo.end(); ++it) {
        if (!it->GetAmmoRef().IsNull() && it->GetAmmoRef() == ammo) {
            if (quantity != 0)
                it->SetQuantity(quantity);
            else
                m_ammo.erase(it);
            SetChanged();
            return;
        }
    }
    if (quantity == 0)
        return;
    m_ammo.PushBack(EstabUnitAmmo(ammo, quantity));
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
    return !m_radios[slot].IsNull() && m_radios[slot] == radio;
}
