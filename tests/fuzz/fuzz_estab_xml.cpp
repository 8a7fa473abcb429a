// The establishment XML value readers on an untrusted document: each reader
// either gives a value or throws its RWException.
#include <cstdint>
#include <string>

#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/EstabEquipment.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRException.h"
#include "platform/xml.h"

// Reads the same bytes twice, first as a bare number and then as a document whose root supplies
// the values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t i = 0;
    CPodFloat r;
    // Both calls stand outside the try block, so an exception from either would leave this
    // function.
    EstabXMLParseInt(text, i);
    EstabXMLParseReal(text, r);
    try {
        std::unique_ptr<platform::XmlDocument> document = LoadXMLText(text);
        platform::XmlNode root = document->DocumentElement();
        if (!root)
            return 0;
        // Gives each reader its own handlers, so that a root without a usable id, for instance,
        // still has its count, colour and size read.
        auto attempt = [](auto read) {
            try {
                read();
            } catch (const ZRException&) {
            } catch (const platform::XmlError&) {
            }
        };
        attempt([&] { ReadIntAttribute(root, "id"); });
        attempt([&] { ReadIntElement(root, "count"); });
        attempt([&] { ReadRealElement(root, "real"); });
        attempt([&] { ReadTextElement(root, "name"); });
        attempt([&] { ReadDurationElement(root, "time"); });
        attempt([&] { ReadColourElement(root, "colour"); });
        attempt([&] { ReadSizeElement(root, "size"); });
        // Comes after the readers, so they see the tree as it was parsed. A failure here or in the
        // loading ends in the outer handlers.
        IndentXML(root);
        XMLDocumentText(*document);
    } catch (const ZRException&) {
    } catch (const platform::XmlError&) {
    }
    return 0;
}
