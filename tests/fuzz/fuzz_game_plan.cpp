// The send-orders body (the player's plan: tasks, ids, side) read from
// untrusted bytes at the data versions whose task layouts differ: a damaged
// body must end in CPodException with the plan left empty, and whatever reads
// must store again.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "session/game/GNMemoryNetArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 1)
        return 0;
    // The first byte picks the data version; the rest is the body.
    static const int32_t kVersions[] = {112, 113, 114, 119, 120, 124, 129, 130, 134,
                                        139, 142, 143, 145, 146, 160, 161, 163};
    const int32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    CPodDatabase database;
    GamePlan plan;
    try {
        GNMemoryInputNetReadArchive archive(bytes, version);
        archive.TransferObject(plan, &database);
        for (const GameTask* task : plan.GetTasks()) {
            (void)task->GetLocation();
            (void)task->GetDuration();
            (void)task->IsActive();
        }
        std::vector<uint8_t> again;
        GNMemoryOutputNetWriteArchive out(again, 163);
        out.TransferObject(plan, &database);
    } catch (const ZRException&) {
        if (!plan.GetTasks().empty() || !plan.GetTaskIDs().empty())
            __builtin_trap();
    }
    return 0;
}
