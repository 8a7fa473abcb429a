// A whole establishment import on an untrusted document, and an EXA archive and
// an establishment picture from untrusted bytes: each either works or throws its
// exception, and the database stays usable for an export afterwards.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "platform/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        fuzz::RegisterClasses();
        return true;
    }();
    (void)registered;
    const std::vector<uint8_t> bytes(data, data + size);
    LoadEstabBitmap(bytes);

    const std::string& path = fuzz::ScratchPath("archive.exa");
    platform::ReplaceFileAtomically(path, bytes);
    EstabArchive archive;
    try {
        archive.Read(path);
    } catch (const std::exception&) {
    }

    EstabContext context;
    EstabImageMap images;
    images[1000].bitmap = platform::Image(2, 2);
    try {
        context.ImportXML(std::string(reinterpret_cast<const char*>(data), size), images);
    } catch (const std::exception&) {
    }
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    std::string text;
    try {
        context.ExportXML(options, text, nullptr);
    } catch (const std::exception&) {
    }
    return 0;
}
