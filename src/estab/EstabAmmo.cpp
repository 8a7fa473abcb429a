/*
 * Stores the ordering minimums of a kind of ammunition and, when it is deleted, unhooks it from
 * the records that name it. Weapons and unit types let go first, through the database walks, and
 * only then does the base class finish the deletion.
 */
#include "estab/EstabAmmo.h"

#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"

POD_IMPLEMENT_CLASS(EstabAmmo, Estab)

void EstabAmmo::Serialise(CPodArchive& archive)
{
    Estab::Serialise(archive);
    archive.Transfer(m_minOrderWeight);
    archive.Transfer(m_minOrderQty);
}

void EstabAmmo::Delete()
{
    // Keeps the object alive until the base Delete returns, even if the references dropped on the
    // way were the last.
    CPtr<EstabAmmo> self(this);
    if (CPodDatabase* database = GetDatabase()) {
        ForEachObjectOfClass(*database, PodClassNo::EstabWeapon, [&](CPodPersistent& record) {
            EstabWeapon& weapon = static_cast<EstabWeapon&>(record);
            for (int fireType = 0; fireType < EstabWeapon::kFireTypes; ++fireType)
                if (weapon.UsesAmmo(fireType, this))
                    weapon.SetAmmo(fireType, nullptr);
            return true;
        });
        ForEachObjectOfClass(*database, PodClassNo::EstabForce, [&](CPodPersistent& record) {
            // Quantity 0 drops the line; a unit type without one is not marked changed.
            static_cast<EstabForce&>(record).SetUnitAmmo(this, 0);
            return true;
        });
    }
    Estab::Delete();
}

void EstabAmmo::SetMinOrderWeight(CPodFloat weight)
{
    m_minOrderWeight = weight;
    SetChanged();
}

void EstabAmmo::SetMinOrderQty(int quantity)
{
    m_minOrderQty = quantity;
    SetChanged();
}
