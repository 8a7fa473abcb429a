// The establishment XML import on an untrusted document, with pictures beside it:
// bad records are logged and counted, a bad document throws before anything is
// imported. What was imported is exported again.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "editors/estab/EstabContext.h"
#include "foundation/base/ZRException.h"
#include "platform/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterClasses();
    const std::string text(reinterpret_cast<const char*>(data), size);
    EstabContext context;
    EstabImageMap images;
    for (int32_t number : {2, 6, 7}) {
        EstabImageEntry& entry = images[number];
        entry.bitmap = platform::Image(2 + number, 2, platform::RGB(static_cast<uint8_t>(number * 30), 40, 200));
    }
    try {
        context.ImportXML(text, images);
    } catch (const ZRException&) {
        return 0;
    } catch (const platform::XmlError&) {
        return 0;
    }
    ExportOptions all;
    all.weapons = all.vehicles = all.radios = all.ammunition = all.forces = all.formationEffects = true;
    std::string back;
    EstabImageMap collected;
    try {
        context.ExportXML(all, back, &collected);
    } catch (const ZRException&) {
    } catch (const platform::XmlError&) {
    }
    return 0;
}
