#pragma once
// The establishment XML layer under every kind's reader and writer: the document
// and the fixed text forms in which the model's values are written and read back.
// Every reader throws the RWException_ of its form; nothing is caught here.
#include "platform/xml.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CPodFloat;
class Estab;
class EstabEquipmentSize;
class ZRColor;
class ZRDuration;

// Documents. A parse failure becomes RWException_CantParseXML with the parser's
// reason and line; other failures of the document object pass as platform::XmlError.
std::unique_ptr<platform::XmlDocument> LoadXMLText(const std::string& text);
// An establishment document: also refused when it declares entities or has an
// element with more attributes than any establishment element carries.
std::unique_ptr<platform::XmlDocument> LoadEstabXMLText(const std::string& text);
// The longest text a record can store.
inline constexpr std::size_t kMaxEstabTextLength = 65536;
std::unique_ptr<platform::XmlDocument> LoadXMLFile(const std::string& path);
// Puts every element below the node on its own line, one tab per level.
void IndentXML(platform::XmlNode node);
std::string XMLDocumentText(const platform::XmlDocument& document);

// Value texts.
// "%f" of raw / 4096 with trailing zeros dropped down to one decimal (3.0, 1.5, 0.000244).
std::string EstabXMLRealText(CPodFloat value);
// Optional white space, an optional "-", decimal digits, optional white space, and
// nothing else; false (value untouched) otherwise, also beyond 32 bits.
bool EstabXMLParseInt(const std::string& text, int32_t& value);
// The start of the text read as a real number, trailing characters ignored, then
// rounded to the nearest raw value. False for no number, and for a number that
// is not finite or that 32 raw bits cannot hold.
bool EstabXMLParseReal(const std::string& text, CPodFloat& value);

// Readers of a record's element. A child is selected by the XPath of its name.
// A text longer than kMaxEstabTextLength is refused (RWException_TextTooLong).
// The first match, or RWException_RequiredNodeMissing naming the element.
platform::XmlNode SelectRequiredNode(platform::XmlNode element, const std::string& name);
int32_t ReadIntAttribute(platform::XmlNode element, const std::string& name);
int32_t ReadIntElement(platform::XmlNode element, const std::string& name);
CPodFloat ReadRealElement(platform::XmlNode element, const std::string& name);
std::string ReadTextElement(platform::XmlNode element, const std::string& name);
ZRDuration ReadDurationElement(platform::XmlNode element, const std::string& name);
ZRColor ReadColourElement(platform::XmlNode element, const std::string& name);
// The four reals of an equipment size: "width", "height", "length", "weight".
EstabEquipmentSize ReadSizeElement(platform::XmlNode element, const std::string& name);

// Sets the record's name and description from the "name" and "description" children.
void ReadNameAndDescription(platform::XmlNode element, Estab& record);
