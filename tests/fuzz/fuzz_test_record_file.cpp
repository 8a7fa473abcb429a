// A file of recorded games from untrusted bytes: every record read lies inside
// the file and before its end offset.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/testing/TestDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchPath(".hbr");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    TestRecordFile file("HBRECORD");
    if (file.Open(path, true) != TestRecordFile::kOk)
        return 0;
    file.Rewind();
    std::vector<uint8_t> record;
    size_t total = 0;
    while (file.ReadNext(record)) {
        total += 4 + record.size();
        if (total > size)
            __builtin_trap();
    }
    return 0;
}
