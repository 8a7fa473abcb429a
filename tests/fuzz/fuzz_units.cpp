// Unit, commander, command, player, op plan and reinforcement records, and the
// holdings values, read from untrusted bytes at the data versions whose layouts
// differ: a damaged record must end in CPodException and leave nothing behind.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "session/game/GNMemoryNetArchive.h"
#include "simulation/ScenReinforcement.h"

namespace {

CPtr<CPodPersistent> MakeRecord(uint8_t kind)
{
    switch (kind % 8) {
    case 0: return CPtr<CPodPersistent>(new ScenRealForce());
    case 1: return CPtr<CPodPersistent>(new ScenIntelEnemyForce());
    case 2: return CPtr<CPodPersistent>(new ScenCommander());
    case 3: return CPtr<CPodPersistent>(new ScenCommand());
    case 4: return CPtr<CPodPersistent>(new ScenHumanPlayer());
    case 5: return CPtr<CPodPersistent>(new ScenOpPlan());
    case 6: return CPtr<CPodPersistent>(new ScenReinforcement());
    default: return CPtr<CPodPersistent>(new ScenReinforcementSchedule());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 2)
        return 0;
    // The first byte picks the record, the second the data version; the rest is
    // the stored form. The later versions are the gates of the unit's own part.
    static const int32_t kVersions[] = {117, 118, 141, 143, 147, 148, 163, 71, 76, 84, 89, 102, 152, 158};
    const int32_t version = kVersions[data[1] % 14];
    const std::vector<uint8_t> bytes(data + 2, data + size);
    CPodDatabase database;
    try {
        GNMemoryInputNetReadArchive archive(bytes, version);
        if (data[0] >= 0xF0) {
            ScenUnitEquipment equipment;
            ScenUnitAmmo ammo;
            UnitAction action;
            archive.TransferObject(equipment, &database);
            archive.TransferObject(ammo, &database);
            archive.TransferObject(action, &database);
            (void)UnitAction::GetActionName(action.GetActionCode());
            return 0;
        }
        CPtr<CPodPersistent> record = MakeRecord(data[0]);
        archive.TransferObject(*record, &database);
        if (auto* unit = dynamic_cast<ScenBaseForce*>(record.Get())) {
            (void)unit->GetCombatPower();
            (void)unit->GetFatigue();
            if (ScenRealForce* real = unit->AsReal()) {
                real->RecountHoldings();
                real->FitHoldingsToStrength();
                for (auto it = real->GetActionHistory()->Begin(); it != real->GetActionHistory()->End(); ++it)
                    (void)it->GetActionName();
                (void)real->GetSOPTimes()->GetLevel(7);
            }
        }
        if (auto* commander = dynamic_cast<ScenCommander*>(record.Get()))
            (void)commander->GetRankFullName();
    } catch (const ZRException&) {
    }
    return 0;
}
