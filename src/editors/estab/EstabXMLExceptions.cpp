/*
 * Builds the message texts of the exceptions thrown while establishment XML is read and written.
 * The constructors put the details given by the thrower into one sentence and hand it to
 * ZRException; their bodies are empty. The details go in as they come, so the thrower must supply
 * names that a user can find in the XML or the data.
 */
#include "editors/estab/EstabXMLExceptions.h"

#include <string>

namespace {
// A free function, so it can be called while the base class is being initialised.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }
} // namespace

RWException_CantCreateXMLDocument::RWException_CantCreateXMLDocument()
    : ZRException("Cannot create the XML document")
{
}

RWException_CantParseXML::RWException_CantParseXML(const std::string& reason, int line)
    : ZRException(line != 0 ? "Cannot parse XML: " + reason + " on line " + std::to_string(line)
                            : "Cannot parse XML: " + reason)
{
}

RWException_BadFileVersion::RWException_BadFileVersion(const std::string& supported)
    : ZRException("Cannot process file - only version " + supported + " is supported")
{
}

// The cases are tested in order: an empty name means there is no root element, an empty namespace
// means the name itself is wrong, and otherwise the namespace is blamed. A root "estab-data" in a
// namespace therefore gets the third message.
RWException_BadRootElement::RWException_BadRootElement(const std::string& name, const std::string& namespaceUri)
    : ZRException(name.empty() ? std::string("Cannot process file - it has no root element")
                  : namespaceUri.empty()
                      ? "Cannot process file - the root element is \"" + name + "\", not \"estab-data\""
                      : "Cannot process file - the root element \"" + name + "\" is in the namespace \"" +
                            namespaceUri + "\"; \"estab-data\" is in none")
{
}

// ReadTextElement passes the string's size, which counts bytes, so a character stored in two bytes
// counts as two.
RWException_TextTooLong::RWException_TextTooLong(const std::string& node, std::size_t length, std::size_t limit)
    : ZRException("Node " + Quoted(node) + " holds " + std::to_string(length) + " characters; at most " +
                  std::to_string(limit) + " can be stored")
{
}

RWException_RequiredAttributeMissing::RWException_RequiredAttributeMissing(const std::string& attribute,
                                                                           const std::string& element)
    : ZRException("Required attribute " + attribute + " missing on a " + element + " element")
{
}

RWException_RequiredNodeMissing::RWException_RequiredNodeMissing(const std::string& node, const std::string& element)
    : ZRException("Required node " + node + " missing on a " + element + " element")
{
}

// Serves attributes and child elements alike: ReadIntAttribute and ReadIntElement both throw it
// with the word "int", and the message says "Node" for either.
RWException_AttributeWrongType::RWException_AttributeWrongType(const std::string& node, const std::string& typeWord)
    : ZRException("Node " + Quoted(node) + " is not a valid " + typeWord)
{
}

RWException_ColorValueOutOfRange::RWException_ColorValueOutOfRange(int value, const std::string& attribute)
    : ZRException("Color value " + std::to_string(value) + " is out of range for a " + Quoted(attribute) + " attribute")
{
}

// Raised by EstabXMLEnum::NameOf, where the number is all there is to show.
RWException_BadEnumValue::RWException_BadEnumValue(const std::string& enumName, int value)
    : ZRException("Unrecognised value for " + enumName + ": " + std::to_string(value))
{
}

// The counterpart from EstabXMLEnum::ValueOf. The quotes make an empty text or a stray blank
// visible.
RWException_BadEnumString::RWException_BadEnumString(const std::string& enumName, const std::string& text)
    : ZRException("Unrecognised string value for " + enumName + ": \"" + text + "\"")
{
}

// For an ID that no object has; when an object of another class holds the ID,
// RWException_ObjectIDPointsToWrongType is the one that fits.
RWException_CannotFindRequiredObject::RWException_CannotFindRequiredObject(const std::string& className, int id)
    : ZRException("Unable to locate the " + className + " with object ID " + std::to_string(id) +
                  ".  No object exists at all with that ID.")
{
}

// Takes the wanted class first and the class actually found last; swapping them would still
// compile, as both are strings.
RWException_ObjectIDPointsToWrongType::RWException_ObjectIDPointsToWrongType(const std::string& className, int id,
                                                                             const std::string& foundClassName)
    : ZRException("Unable to locate the " + className + " with object ID " + std::to_string(id) + ".  A " +
                  foundClassName + " already exists with that object ID")
{
}

RWException_MissingImage::RWException_MissingImage(int imageNumber)
    : ZRException("Image " + std::to_string(imageNumber) + " was referenced but doesn't exist")
{
}

// Forces and services are named by text here, while the rank is given as the bare index.
RWException_CommanderRankOutOfRange::RWException_CommanderRankOutOfRange(int rankIndex, const std::string& forceName,
                                                                         const std::string& serviceName)
    : ZRException("Command rank index " + std::to_string(rankIndex) + " specified for force " + Quoted(forceName) +
                  " is out of range for the service " + Quoted(serviceName))
{
}

// The detail closes the sentence after a colon, so it should be worded as the reason alone,
// without repeating the weapon or fire type.
RWException_WeaponPerformanceBadRangeTable::RWException_WeaponPerformanceBadRangeTable(
    const std::string& weaponName, const std::string& fireTypeName, const std::string& detail)
    : ZRException("Error in range table for weapon " + Quoted(weaponName) + ", fire-type " + Quoted(fireTypeName) +
                  ": " + detail)
{
}

RWException_ObjectIDOutOfRange::RWException_ObjectIDOutOfRange(int id)
    : ZRException("Object ID " + std::to_string(id) + " is out of range")
{
}

// Concerns the supply of IDs as a whole, so unlike RWException_ObjectIDOutOfRange it has no ID to
// report.
RWException_NoFreeObjectID::RWException_NoFreeObjectID() : ZRException("No free object ID is left") {}

RWException_MissingStyleSheet::RWException_MissingStyleSheet(const std::string& name)
    : ZRException("Cannot find the style sheet " + name + " in the program's folder")
{
}
