// A Pod database opened from untrusted bytes: its index (from the meta records, or
// the old format's index file, or rebuilt from the nodes), every object in it loaded
// through the program's class registry (the scenario model's classes too), and a
// save of the damaged file.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/pod/PodDatabase.h"

namespace {

uint32_t WordAt(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void LoadEverything(CPodDatabase& database, bool change)
{
    if (!database.LoadIndex())
        return;
    std::vector<CPodObjectHandle> handles;
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next())
        handles.push_back(database.Find(it.GetClassNumber(), it.GetObjectID()));
    // A damaged object throws CPodException; the others still load.
    for (const CPodObjectHandle& handle : handles) {
        try {
            if (CPodPersistent* object = database.Load(handle)) {
                fuzz::UseObject(*object);
                if (change)
                    object->SetChanged();
            }
        } catch (const CPodException&) {
        }
    }
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    // A word that splits the rest into the data file and the old format's index file.
    if (size < 4)
        return 0;
    const size_t rest = size - 4;
    const size_t split = WordAt(data) % (rest + 1);
    const std::string& path = fuzz::ScratchPath("db");
    const std::string indexPath = path + ".index";
    if (!fuzz::WriteFile(path, data + 4, split) || !fuzz::WriteFile(indexPath, data + 4 + split, rest - split))
        return 0;
    {
        CPodDatabase database;
        if (database.Open(path.c_str(), CPodDatabase::kReadOnly)) {
            database.CheckIntegrity();
            LoadEverything(database, false);
            database.GetMetaData(PodFormat::kIndexKey);
        }
        // While the database lives: the records hold handles into it.
        FuzzRecord::BreakAllLinks();
    }
    {
        CPodDatabase database;
        if (database.Open(path.c_str(), CPodDatabase::kReadWrite)) {
            LoadEverything(database, true);
            database.Save();
        }
        FuzzRecord::BreakAllLinks();
    }
    std::remove(indexPath.c_str());
    return 0;
}
