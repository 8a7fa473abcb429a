#include "support/StateDigest.h"

#include <cstdio>

#include "app/documents/GameEventThread.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNSyncSignature.h"

namespace scentest {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void HashBytes(uint64_t& hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
}

void HashWord(uint64_t& hash, uint32_t word)
{
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    HashBytes(hash, bytes, 4);
}

} // namespace

std::string StateDigest::ToString() const
{
    char text[96];
    std::snprintf(text, sizeof text, "%u %d %u %u %016llx", clock, seed, objectCount, eventCount,
                  static_cast<unsigned long long>(hash));
    return text;
}

StateDigest ComputeStateDigest(ScenScenario& scenario)
{
    StateDigest digest;
    digest.clock = scenario.GetCurrentTime().GetMinutes();
    GNSyncSignature signature;
    signature.Compute(scenario);
    digest.seed = signature.seed;
    digest.objectCount = signature.objectCount;
    digest.eventCount = signature.eventCount;

    uint64_t hash = kFnvOffset;
    CPodDatabase* database = scenario.GetDatabase();
    if (database) {
        std::vector<uint8_t> bytes;
        for (CPodEntryIterator it(*database); !it.AtEnd(); it.Next()) {
            CPodPersistent* object = it.GetEntry().object.Get();
            if (!object)
                object = database->GetObject(it.GetClassNumber(), it.GetObjectID());
            if (!object)
                continue;
            bytes.clear();
            GNMemoryOutputNetWriteArchive archive(bytes);
            object->Serialise(archive);
            HashWord(hash, uint32_t(it.GetClassNumber()));
            HashWord(hash, uint32_t(it.GetObjectID()));
            HashWord(hash, uint32_t(bytes.size()));
            HashBytes(hash, bytes.data(), bytes.size());
        }
    }
    digest.hash = hash;
    return digest;
}

std::vector<StateDigest> RunMinutes(int minutes)
{
    std::vector<StateDigest> digests;
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return digests;
    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < minutes; ++minute) {
        const bool running = driver.RunMinute();
        digests.push_back(ComputeStateDigest(*scenario));
        if (!running)
            break;
    }
    return digests;
}

} // namespace scentest
