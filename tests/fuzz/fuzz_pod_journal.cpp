// A Pod file opened with a rollback journal beside it, both from untrusted bytes:
// the journal is read, played back onto the file when it is whole, and the
// database is then opened and read.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodJournal.h"

namespace {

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
    // for the journal's check to be made good, so that what lies behind it is reached.
    if (size < 4)
        return 0;
    const size_t rest = size - 4;
    const uint32_t word = WordAt(data);
    const size_t split = (word & 0x7FFFFFFFu) % (rest + 1);
    std::vector<uint8_t> bytes(data + 4 + split, data + size);
    if ((word & 0x80000000u) != 0 && bytes.size() >= 8) {
        const uint64_t check = PodJournal::CheckOf(bytes.data(), bytes.size() - 8);
        for (int i = 0; i < 8; ++i)
            bytes[bytes.size() - 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(check >> (8 * i));
    }
    const std::string& path = fuzz::ScratchPath("journalled");
    const std::string journal = PodJournal::PathFor(path);
    if (!fuzz::WriteFile(path, data + 4, split) || !fuzz::WriteFile(journal, bytes.data(), bytes.size()))
        return 0;
    CPodJournalContents contents;
    PodJournal::Decode(bytes.data(), bytes.size(), contents);
    {
        CPodDatabase database;
        if (database.Open(path.c_str(), CPodDatabase::kReadOnly) && database.LoadIndex()) {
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
    return 0;
}
