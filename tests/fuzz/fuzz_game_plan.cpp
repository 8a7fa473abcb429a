// The send-orders body (the player's plan: tasks, ids, side) read from
// untrusted bytes at the data versions whose task layouts differ, resolving in
// the bundled demo's scenario as the player's side of a game receives it: a
// damaged body must end in CPodException with the plan left empty, and
// whatever reads must store again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenCommand.h"
#include "session/game/GNMemoryNetArchive.h"
#include "support/GameOpening.h"

namespace {

// The demo opened once, bound but not started; null when its files are missing.
scentest::OpenedGame* Demo()
{
    static std::unique_ptr<scentest::OpenedGame> game = [] {
        std::unique_ptr<scentest::OpenedGame> opened;
        if (fuzz::DemoScenarioPath().empty())
            return opened;
        scentest::OpeningOptions options;
        options.programFolder = fuzz::DemoProgramFolder();
        options.start = false;
        try {
            opened = std::make_unique<scentest::OpenedGame>(fuzz::DemoScenarioPath(), options);
        } catch (const ZRException&) {
        }
        return opened;
    }();
    return game.get();
}

ScenSide* PlayerSide(CPodDatabase& database)
{
    for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
        if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ")
            return it.Current()->GetSide();
    return nullptr;
}

} // namespace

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
    scentest::OpenedGame* demo = Demo();
    if (!demo)
        return 0;
    CPodDatabase& database = demo->Database();
    static ScenSide* const side = PlayerSide(database);
    GamePlan plan(side);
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
