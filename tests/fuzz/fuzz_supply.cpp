// Supply entry points and the daily supply records of sides and entry points,
// read from untrusted bytes at the data versions whose layouts differ: a damaged
// record must end in CPodException and leave nothing behind.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "session/game/GNMemoryNetArchive.h"
#include "simulation/ScenDailySupplyPriority.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 2)
        return 0;
    // The first byte picks the record, the second the data version; the rest is
    // the stored form.
    static const int32_t kVersions[] = {83, 85, 86, 87, 90, 163};
    const int32_t version = kVersions[data[1] % 6];
    const std::vector<uint8_t> bytes(data + 2, data + size);
    CPodDatabase database;
    try {
        GNMemoryInputNetReadArchive archive(bytes, version);
        switch (data[0] % 3) {
        case 0: {
            CPtr<ScenSupplyEntryPoint> point(new ScenSupplyEntryPoint());
            archive.TransferObject(*point, &database);
            (void)point->GetTransitDelay();
            (void)point->GetDailyPriority(1);
            break;
        }
        case 1: {
            CPtr<ScenDailySEPPriority> record(new ScenDailySEPPriority());
            archive.TransferObject(*record, &database);
            break;
        }
        default: {
            CPtr<ScenDailySupplyPriority> record(new ScenDailySupplyPriority());
            archive.TransferObject(*record, &database);
            break;
        }
        }
    } catch (const ZRException&) {
    }
    return 0;
}
