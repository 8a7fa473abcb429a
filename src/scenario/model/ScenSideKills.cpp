// What a side has destroyed of its opponent, as the units report their losses.
#include "estab/EstabEquipment.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/model/ScenSide.h"

void ScenSide::AddEnemyMenKilled(int32_t men)
{
    m_enemyMenKilled += men;
    SetChanged();
}

// Sorts a loss into the vehicle or gun total by the equipment's class. Equipment that is neither a
// vehicle nor a weapon changes no total.
void ScenSide::RecordEnemyEquipmentLoss(EstabEquipment* equipment, int32_t count)
{
    if (const EstabVehicle* vehicle = dynamic_cast<const EstabVehicle*>(equipment)) {
        const int type = vehicle->GetType();
        if (type == 1 || type == 2 || type == 3 || type == 5 || type == 6) {
            m_enemyAFVsDestroyed += count;
        } else if (type == 4) {
            // A type 4 vehicle counts through the guns it carries, not as a vehicle: losing 3 with
            // a gun entry of quantity 2 adds 6 guns. Armament that is not a gun is passed over.
            for (const EstabSubEquipment& armament : vehicle->GetSubEquipment()) {
                const EstabWeapon* weapon = dynamic_cast<const EstabWeapon*>(armament.GetEquipment());
                if (weapon && weapon->IsGun())
                    m_enemyGunsDestroyed += count * armament.GetQuantity();
            }
        }
    } else if (const EstabWeapon* weapon = dynamic_cast<const EstabWeapon*>(equipment)) {
        if (weapon->IsGun())
            m_enemyGunsDestroyed += count;
    }
    SetChanged();
}
