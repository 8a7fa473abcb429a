// XML parsing of untrusted text, in memory (Windows-1252, also under limits) and
// from a file (its own encoding): a document that is not well-formed throws
// XmlError. What parses is walked, queried and written out again.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/xml.h"
#include "platform/xml_text.h"

namespace {

void Walk(platform::XmlNode node, int depth, size_t& visited)
{
    if (!node || ++visited > 10000 || depth > 200)
        return;
    node.Name();
    node.Text();
    for (platform::XmlNode a : node.Attributes())
        a.Text();
    for (platform::XmlNode c = node.FirstChild(); c; c = c.NextSibling())
        Walk(c, depth + 1, visited);
}

void Use(const platform::XmlDocument& document)
{
    size_t visited = 0;
    Walk(document.Node(), 0, visited);
    document.SelectNodes("//*[@name]");
    const std::string text = document.Serialise();
    // What was written must parse again.
    platform::XmlDocument::Parse(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Utf8ToWindows1252(platform::Windows1252ToUtf8(text));
    platform::Utf8ToWindows1252(text);
    try {
        Use(*platform::XmlDocument::Parse(text));
    } catch (const platform::XmlError&) {
    }
    // as a document of a known shape: no entities, few attributes
    platform::XmlParseLimits limits;
    limits.refuseEntities = true;
    limits.maxAttributes = 4;
    try {
        Use(*platform::XmlDocument::Parse(text, limits));
    } catch (const platform::XmlError&) {
    }
    const std::string& path = fuzz::ScratchPath("xml");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    try {
        Use(*platform::XmlDocument::ParseFile(path));
    } catch (const platform::XmlError&) {
    }
    return 0;
}
