// Formation and sub-group records read from untrusted bytes at the data
// versions whose layouts differ: a damaged record must end in CPodException
// and leave nothing behind.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "session/game/GNMemoryNetArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 2)
        return 0;
    // The first byte picks the record, the second the data version; the rest is
    // the stored form.
    static const int32_t kVersions[] = {148, 151, 153, 163};
    const int32_t version = kVersions[data[1] % 4];
    const std::vector<uint8_t> bytes(data + 2, data + size);
    CPodDatabase database;
    try {
        GNMemoryInputNetReadArchive archive(bytes, version);
        if (data[0] % 2 == 0) {
            CPtr<ScenForceFormation> formation(new ScenForceFormation());
            archive.TransferObject(*formation, &database);
            (void)formation->LoadSubGroups();
            (void)formation->GetColumnUnit(0);
            (void)formation->GetLastColumnUnit();
            formation->BuildColumnOrder();
        } else {
            CPtr<ScenFormationSubGroup> group(new ScenFormationSubGroup());
            archive.TransferObject(*group, &database);
            (void)group->GetEffectiveFormationType();
            (void)group->IsGuard(false);
            (void)GetSubGroupRoleText(group->GetRole());
            (void)group->GetColumnTail();
        }
    } catch (const ZRException&) {
    }
    return 0;
}
