#include "support/StateDigest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ai/scheduling/ScenPasswordForm.h"
#include "app/documents/GameEventThread.h"
#include "foundation/pod/PodClassNumbers.h"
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

// An object's bytes without a player's password form: no result of play, and
// each machine keeps only the forms it may know.
class DigestArchive : public GNMemoryOutputNetWriteArchive {
public:
    explicit DigestArchive(std::vector<uint8_t>& buffer) : GNMemoryOutputNetWriteArchive(buffer) {}
    void FilterText(std::string& text) override
    {
        if (IsProtectedPasswordForm(text))
            text.clear();
    }
};

// The scenario's bytes with the save stamps of its map and establishment left
// out: every build of the content stamps its files anew, and the stamps are no
// result of play. Each stamp is stored right after its file's name.
class StampFreeArchive : public GNMemoryOutputNetWriteArchive {
public:
    StampFreeArchive(std::vector<uint8_t>& buffer, const ScenScenario& scenario)
        : GNMemoryOutputNetWriteArchive(buffer), m_scenario(scenario)
    {
    }

    void FilterText(std::string& text) override
    {
        if (m_step == Step::None && !text.empty()) {
            if (text == m_scenario.GetMapFileName())
                Expect(m_scenario.GetMapSaveStamp());
            else if (text == m_scenario.GetEstabFileName())
                Expect(m_scenario.GetEstabSaveStamp());
        }
    }

    void TransferBytes(void* buffer, int length) override
    {
        switch (m_step) {
        case Step::None:
            break;
        case Step::Length:
            m_step = Step::Name;
            break;
        case Step::Name:
            m_step = Step::Stamp;
            break;
        case Step::Stamp: {
            m_step = Step::None;
            int32_t value = 0;
            if (length == int(sizeof value)) {
                std::memcpy(&value, buffer, sizeof value);
                if (value == m_stamp) {
                    const uint8_t zero[sizeof value] = {};
                    GNMemoryOutputNetWriteArchive::TransferBytes(const_cast<uint8_t*>(zero), length);
                    return;
                }
            }
            break;
        }
        }
        GNMemoryOutputNetWriteArchive::TransferBytes(buffer, length);
    }

private:
    enum class Step { None, Length, Name, Stamp };

    void Expect(int32_t stamp)
    {
        m_stamp = stamp;
        m_step = Step::Length;
    }

    const ScenScenario& m_scenario;
    Step m_step = Step::None;
    int32_t m_stamp = 0;
};

// Each object of the scenario's database with its stored bytes, class by class
// in object-id order; objects not in memory are loaded.
template <class Visit>
void ForEachStoredObject(ScenScenario& scenario, Visit visit)
{
    CPodDatabase* database = scenario.GetDatabase();
    if (!database)
        return;
    std::vector<uint8_t> bytes;
    for (CPodEntryIterator it(*database); !it.AtEnd(); it.Next()) {
        // A save's held sightings are no part of the running state.
        if (it.GetClassNumber() == PodClassNo::ScenSavedSightings)
            continue;
        CPodPersistent* object = it.GetEntry().object.Get();
        if (!object)
            object = database->GetObject(it.GetClassNumber(), it.GetObjectID());
        if (!object)
            continue;
        bytes.clear();
        if (object == &scenario) {
            StampFreeArchive archive(bytes, scenario);
            object->Serialise(archive);
        } else {
            DigestArchive archive(bytes);
            object->Serialise(archive);
        }
        visit(it.GetClassNumber(), it.GetObjectID(), bytes);
    }
}

} // namespace

std::vector<ObjectHash> ComputeObjectHashes(ScenScenario& scenario)
{
    std::vector<ObjectHash> hashes;
    ForEachStoredObject(scenario, [&hashes](int32_t classNumber, int32_t objectId, const std::vector<uint8_t>& bytes) {
        uint64_t hash = kFnvOffset;
        HashBytes(hash, bytes.data(), bytes.size());
        hashes.push_back(ObjectHash{classNumber, objectId, hash, uint32_t(bytes.size())});
    });
    return hashes;
}

std::vector<ObjectHash> ComputeObjectHashes(CPodDatabase& database)
{
    std::vector<ObjectHash> hashes;
    std::vector<uint8_t> bytes;
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next()) {
        CPodPersistent* object = it.GetEntry().object.Get();
        if (!object)
            object = database.GetObject(it.GetClassNumber(), it.GetObjectID());
        if (!object)
            continue;
        bytes.clear();
        DigestArchive archive(bytes);
        object->Serialise(archive);
        uint64_t hash = kFnvOffset;
        HashBytes(hash, bytes.data(), bytes.size());
        hashes.push_back(ObjectHash{it.GetClassNumber(), it.GetObjectID(), hash, uint32_t(bytes.size())});
    }
    return hashes;
}

std::string FirstDifferentObject(const std::vector<ObjectHash>& a, const std::vector<ObjectHash>& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (a[i].classNumber != b[i].classNumber || a[i].objectId != b[i].objectId || a[i].hash != b[i].hash) {
            // Where one run holds an object the other lacks, name the earlier one.
            const ObjectHash& first =
                (a[i].classNumber < b[i].classNumber ||
                 (a[i].classNumber == b[i].classNumber && a[i].objectId <= b[i].objectId)) ? a[i] : b[i];
            return "class " + std::to_string(first.classNumber) + " id " + std::to_string(first.objectId);
        }
    if (a.size() == b.size())
        return "";
    const ObjectHash& extra = a.size() > b.size() ? a[common] : b[common];
    return "class " + std::to_string(extra.classNumber) + " id " + std::to_string(extra.objectId);
}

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
    ForEachStoredObject(scenario, [&hash](int32_t classNumber, int32_t objectId, const std::vector<uint8_t>& bytes) {
        HashWord(hash, uint32_t(classNumber));
        HashWord(hash, uint32_t(objectId));
        HashWord(hash, uint32_t(bytes.size()));
        HashBytes(hash, bytes.data(), bytes.size());
    });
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
