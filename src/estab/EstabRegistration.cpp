/*
 * Calls StaticClass on each establishment record class, for its effect on the class registry; the
 * results are not used.
 */
#include "estab/EstabRegistration.h"

#include "estab/Estab.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodClass.h"

void RegisterEstabClasses()
{
    // The base records Estab and EstabEquipment come ahead of the classes built on them. A new
    // record class needs its own call here.
    Estab::StaticClass();
    EstabEquipment::StaticClass();
    EstabForce::StaticClass();
    EstabFormationEffects::StaticClass();
    EstabNation::StaticClass();
    EstabRadio::StaticClass();
    EstabService::StaticClass();
    EstabSide::StaticClass();
    EstabAmmo::StaticClass();
    EstabVehicle::StaticClass();
    EstabWeapon::StaticClass();
}
