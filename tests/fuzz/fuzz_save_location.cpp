// The remembered folder of the file dialog from untrusted bytes: an accepted
// folder is the first line, at most 198 characters, without control characters.
#include <cstdint>
#include <string>

#include "app/testing/FileTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string folder;
    if (!ReadSaveFileLocation(bytes, folder))
        return 0;
    if (folder.empty() || folder.size() > 198 || bytes.compare(0, folder.size(), folder) != 0)
        __builtin_trap();
    for (char c : folder)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            __builtin_trap();
    return 0;
}
