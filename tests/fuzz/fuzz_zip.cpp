// Zip archives from untrusted bytes: every member listed and read (or checked
// through) under a size cap;
// a damaged archive or member throws ZipError.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::ScratchPath("zip");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    try {
        platform::ZipReader reader(path);
        int members = 0;
        for (bool more = reader.GoToFirst(); more && members < 1000; more = reader.GoToNext(), ++members) {
            try {
                // members alternate between reading in and checking through
                if (members % 2 == 0)
                    reader.ReadCurrent(1u << 20);
                else
                    reader.CheckCurrent(1u << 20);
            } catch (const platform::ZipError&) {
            }
        }
    } catch (const platform::ZipError&) {
    }
    return 0;
}
