// Session messages and player actions read from a peer's bytes at the
// connection's version or the clone's (the first byte chooses), written again,
// and each action executed against the opened demo on this thread, as the game
// thread executes it. Damage must end in an exception, never a crash; an
// action that is refused must leave the game as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "foundation/base/ZRException.h"
#include "foundation/base/ZRRandom.h"
#include "platform/debug_output.h"
#include "platform/sound.h"
#include "session/game/GNActions.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNSendOrdersAction.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNSyncSignature.h"
#include "support/GameOpening.h"

namespace {

// The demo with a human player, opened afresh now and then so that what the
// actions add (orders, strike requests, reports) never piles up.
class Game {
public:
    scentest::OpenedGame* Get()
    {
        if (m_game && ++m_uses < kUsesPerOpening)
            return m_game.get();
        m_game.reset();
        m_uses = 0;
        if (fuzz::DemoProgramFolder().empty())
            return nullptr;
        scentest::OpeningOptions options;
        options.programFolder = fuzz::DemoProgramFolder();
        options.humanCommandHQ = "78th Infantry Division HQ";
        try {
            m_game = std::make_unique<scentest::OpenedGame>(fuzz::DemoScenarioPath(), options);
        } catch (const ZRException&) {
            return nullptr;
        }
        return m_game.get();
    }

private:
    static constexpr int kUsesPerOpening = 5000;
    std::unique_ptr<scentest::OpenedGame> m_game;
    int m_uses = 0;
};

bool g_refused = false;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Never destroyed: at exit the model's program-wide lists may be gone first.
    static Game& game = *new Game;
    static const bool ready = [] {
        fuzz::RegisterModelClasses();
        RegisterNetMessageClasses();
        RegisterGNActionClasses();
        RegisterGNSessionMessageClasses();
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        // Every refusal of an action says so on the debug output.
        platform::SetDebugSink([](const std::string&) { g_refused = true; });
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const int32_t version = data[0] & 1 ? GNMemoryOutputNetWriteArchive::kCloneVersion : NetArchive::kConnectionVersion;
    scentest::OpenedGame* opened = game.Get();
    GNMemoryInputNetReadArchive in(data + 1, size - 1, version);
    while (in.GetRemaining() > 0) {
        CPtr<NetMessage> message;
        try {
            in.TransferMessage(message);
        } catch (const std::exception&) {
            break;
        }
        std::vector<uint8_t> bytes;
        GNMemoryOutputNetWriteArchive out(bytes, version);
        out.TransferMessage(message);
        auto* action = dynamic_cast<GNAction*>(message.Get());
        if (!action || !opened)
            continue;
        GNSyncSignature before;
        before.Compute(opened->Root());
        g_refused = false;
        ZRRandom::SetFlag(true);
        try {
            action->Execute();
        } catch (const ZRException&) {
            // The model's own refusals of what an order asks.
        }
        ZRRandom::SetFlag(false);
        platform::TakeSoundLog();
        if (g_refused) {
            GNSyncSignature after;
            after.Compute(opened->Root());
            if (after != before)
                __builtin_trap();
        }
    }
    return 0;
}
