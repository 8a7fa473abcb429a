#include "ai/plans/PlanFireExposure.h"

#include <algorithm>

#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenBaseForce.h"

uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit)
{
    ScenSide* side = unit.GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel || !intel->GetLayer(ScenSideIntel::kEnemyAPerCover) || !intel->GetLayer(ScenSideIntel::kEnemyAArmCover))
        return 0;
    const EstabForce* estab = unit.GetEstabForce();
    if (!estab)
        return 0;
    const GridLoc cell(point);
    const CPodFloat personnelCover(static_cast<int>(intel->GetEnemyAPerCoverAt(cell)));
    const CPodFloat armourCover(static_cast<int>(intel->GetEnemyAArmCoverAt(cell)));
    const int armour = unit.GetArmourValue();
    const CPodFloat armourPerAFV = unit.GetArmourPerAFV();
    const int afvs = unit.GetAFVCount();
    const int vehicles = afvs + unit.GetNonAFVCount();
    const int estabMen = estab->GetPersonnel();
    // Vehicles knocked out: the anti-armour cover over the armour of one.
    auto knockedOut = [&] { return Min(CPodFloat(afvs), armourCover / armourPerAFV); };

    CPodFloat result = personnelCover;
    switch (estab->GetTargetClass()) {
    case 0:
        if (afvs != 0 && armour != 0)
            result = knockedOut() * Min(CPodFloat(10), CPodFloat(estabMen) / afvs);
        break;
    case 1:
        if (vehicles != 0 && armour != 0) {
            if (unit.GetLocation() == point)
                result = knockedOut() * Min(CPodFloat(10), CPodFloat(estabMen) / vehicles);
            else
                result = knockedOut() * (CPodFloat(estabMen - unit.GetPersonnel()) / vehicles) + personnelCover;
        }
        break;
    default:
        break;
    }
    // A unit above its establishment would otherwise lose a negative number of
    // men, which wraps to a huge one in 16 bits.
    return static_cast<uint16_t>(std::clamp(CPodFloatToInt(result), 0, 0xFFFF));
}
