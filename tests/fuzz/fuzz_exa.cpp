// An EXA archive and an establishment picture from untrusted bytes: each is read
// or refused with its exception, without reading or allocating past what the
// bytes hold.
#include <cstdint>
#include <string>
#include <unistd.h>

#include "editors/estab/EstabArchive.h"
#include "platform/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    LoadEstabBitmap(bytes);
    // the archive reader takes a path
    static const std::string path = "/tmp/fuzz-exa-" + std::to_string(::getpid()) + ".exa";
    if (!platform::ReplaceFileAtomically(path, bytes))
        return 0;
    EstabArchive archive;
    try {
        archive.Read(path);
    } catch (const std::exception&) {
    }
    return 0;
}
