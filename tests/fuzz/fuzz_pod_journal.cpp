// A Pod file opened with a rollback journal beside it, both from untrusted bytes:
// the journal is looked at by a read-only open, played back onto the file by an
// open for writing when it is whole and names the file, and the database is then
// read.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodJournal.h"

namespace {

void PutAt(uint8_t* p, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t WordAt(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterClasses();
    // A word that splits the rest into the Pod file and its journal; its top bit asks
    // for the journal to be made to name the file and for its checks to be made good,
    // so that what lies behind them is reached.
    if (size < 4)
        return 0;
    const size_t rest = size - 4;
    const uint32_t word = WordAt(data);
    const size_t split = (word & 0x7FFFFFFFu) % (rest + 1);
    std::vector<uint8_t> bytes(data + 4 + split, data + size);
    const std::string& path = fuzz::ScratchPath("journalled");
    const std::string journal = PodJournal::PathFor(path);
    if (!fuzz::WriteFile(path, data + 4, split))
        return 0;
    if ((word & 0x80000000u) != 0 && bytes.size() >= PodJournal::kHeaderSize + 8) {
        uint8_t header[32] = {};
        std::memcpy(header, data + 4, std::min<size_t>(split, 32));
        if (split < 32 || (bytes[0] & 1) == 0)
            std::memcpy(bytes.data() + 40, header, 32);
        if (split < 32 || (bytes[0] & 2) == 0)
            std::memcpy(bytes.data() + 72, header, 32);
        PutAt(bytes.data() + 16, std::max<uint64_t>(split, WordAt(bytes.data() + 16)), 8);
        PutAt(bytes.data() + 8, std::min<uint64_t>(split, WordAt(bytes.data() + 8)), 8);
        PutAt(bytes.data() + 112, PodJournal::CheckOf(bytes.data(), 112), 8);
        const uint64_t check = PodJournal::CheckOf(bytes.data(), bytes.size() - 8);
        PutAt(bytes.data() + bytes.size() - 8, check, 8);
    }
    if (!fuzz::WriteFile(journal, bytes.data(), bytes.size()))
        return 0;
    CPodJournalContents contents;
    PodJournal::Decode(bytes.data(), bytes.size(), contents);
    {
        CPodDatabase database;
        // Looked at without a change, then dealt with.
        database.Open(path.c_str(), CPodDatabase::kReadOnly);
        if (database.Open(path.c_str(), CPodDatabase::kReadWrite) && database.LoadIndex()) {
            database.CheckIntegrity();
            std::vector<CPodObjectHandle> handles;
            for (CPodEntryIterator it(database); !it.AtEnd(); it.Next())
                handles.push_back(database.Find(it.GetClassNumber(), it.GetObjectID()));
            for (const CPodObjectHandle& handle : handles) {
                try {
                    if (CPodPersistent* object = database.Load(handle))
                        fuzz::UseObject(*object);
                } catch (const CPodException&) {
                }
            }
        }
        FuzzRecord::BreakAllLinks();
    }
    std::remove(journal.c_str());
    std::remove((journal + ".stale").c_str());
    return 0;
}
