// Task and force-group records (the task with its route inline) read from
// untrusted bytes at the data versions whose layouts differ: a damaged record
// must end in CPodException, a group that reads must index every node of its
// tree, and whatever reads must store again.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "session/game/GNMemoryNetArchive.h"

namespace {

size_t CountNodes(const ScenForceNode& node)
{
    size_t count = node.HasForce() ? 1 : 0;
    for (const ScenForceNode* child : node.GetChildren())
        count += CountNodes(*child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 2)
        return 0;
    // The first byte picks the record (even: a task, odd: a group), the second
    // the data version; the rest is the stored form.
    static const int32_t kVersions[] = {61,  62,  68,  69,  107, 108, 112, 113, 114, 118, 119, 120, 123,
                                        124, 128, 129, 130, 131, 133, 134, 135, 136, 137, 138, 139, 142,
                                        143, 145, 146, 148, 149, 150, 159, 160, 161, 162, 163};
    const int32_t version = kVersions[data[1] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    const std::vector<uint8_t> bytes(data + 2, data + size);
    CPodDatabase database;
    try {
        GNMemoryInputNetReadArchive archive(bytes, version);
        std::vector<uint8_t> again;
        GNMemoryOutputNetWriteArchive out(again, 163);
        if (data[0] % 2 == 0) {
            CPtr<ScenTask> task(new ScenTask());
            archive.TransferObject(*task, &database);
            (void)task->GetLocation();
            (void)task->GetDuration();
            out.TransferObject(*task);
        } else {
            CPtr<ScenForceGroup> group(new ScenForceGroup());
            archive.TransferObject(*group, &database);
            if (group->GetNodeIndex().size() != CountNodes(*group))
                __builtin_trap();
            out.TransferObject(*group);
        }
    } catch (const ZRException&) {
    }
    return 0;
}
