/*
 * Loads XML into documents, lays them out with tabs and reads integers and texts out of elements.
 * A parser error is turned into RWException_CantParseXML at the loaders. The element readers find
 * their child through SelectRequiredNode, and the integer readers pass its text to
 * EstabXMLParseInt, whose false they turn into an exception naming the node.
 */
#include "editors/estab/EstabXML.h"

#include "editors/estab/EstabXMLExceptions.h"
#include "foundation/base/TextScan.h"

#include <cstdint>

using platform::XmlDocument;
using platform::XmlNode;
using platform::XmlNodeType;

namespace {

std::unique_ptr<XmlDocument> Parse(const std::string& text, const platform::XmlParseLimits& limits)
{
    try {
        return XmlDocument::Parse(text, limits);
    } catch (const platform::XmlParseError& e) {
        throw RWException_CantParseXML(e.Reason(), e.Line());
    }
}

} // namespace

std::unique_ptr<XmlDocument> LoadXMLText(const std::string& text)
{
    return Parse(text, platform::XmlParseLimits());
}

std::unique_ptr<XmlDocument> LoadEstabXMLText(const std::string& text)
{
    platform::XmlParseLimits limits;
    // Entities only ever served to blow a small file up into gigabytes of text.
    limits.refuseEntities = true;
    // "size" and "armour" carry four; the parser's duplicate check is quadratic.
    limits.maxAttributes = 4;
    return Parse(text, limits);
}

std::unique_ptr<XmlDocument> LoadXMLFile(const std::string& path)
{
    try {
        return XmlDocument::ParseFile(path);
    } catch (const platform::XmlParseError& e) {
        // Handlers are tried in order, so this one stands before the XmlError handler to keep the
        // line number of a parse failure.
        throw RWException_CantParseXML(e.Reason(), e.Line());
    } catch (const platform::XmlError& e) {
        // a file that cannot be read is reported as the parser's failure, without a line
        throw RWException_CantParseXML(e.what(), 0);
    }
}

namespace {

// Works by adding text nodes around the elements: tabs before the node, then its children, then
// the tabs of its closing tag. For <a><b/></a> at depth 0, b gets a tab before it and a new line
// after it, and a gets a new line at its start. White space already in the document stays, so
// indenting twice would add a second set.
void Indent(XmlNode node, int depth)
{
    XmlDocument& doc = node.OwnerDocument();
    XmlNode parent = node.Parent();
    for (int i = 0; i < depth; ++i)
        parent.InsertBefore(doc.CreateTextNode("\t"), node);
    bool hasElementChildren = false;
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() == XmlNodeType::Element) {
            // The call puts a new line right after the child; the loop meets it as the next
            // sibling and passes over it because it is not an element.
            Indent(child, depth + 1);
            hasElementChildren = true;
        }
    }
    // An element holding just text or nothing gets no layout inside, so its text is written
    // unchanged.
    if (hasElementChildren) {
        for (int i = 0; i < depth; ++i)
            node.AppendChild(doc.CreateTextNode("\t"));
        node.InsertBefore(doc.CreateTextNode("\n"), node.FirstChild());
    }
    if (parent && parent.Type() == XmlNodeType::Element)
        parent.InsertBefore(doc.CreateTextNode("\n"), node.NextSibling());
}

} // namespace

void IndentXML(XmlNode node)
{
    Indent(node, 0);
}

std::string XMLDocumentText(const XmlDocument& document)
{
    return document.Serialise();
}

bool EstabXMLParseInt(const std::string& text, int32_t& value)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && TextScan::IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && text[i] == '-') {
        negative = true;
        ++i;
    }
    const std::size_t firstDigit = i;
    int64_t magnitude = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Lets 2147483648 through because "-2147483648" needs it. Stopping here also keeps the
        // 64-bit magnitude from overflowing on a long row of digits.
        if (magnitude > int64_t(INT32_MAX) + 1)
            return false;
        ++i;
    }
    // Refuses an empty text, blanks alone, a lone "-" and a leading "+".
    if (i == firstDigit)
        return false;
    while (i < n && TextScan::IsSpace(text[i]))
        ++i;
    if (i != n)
        return false;
    const int64_t result = negative ? -magnitude : magnitude;
    // Without a minus sign 2147483648 got past the loop and is refused here.
    if (result > INT32_MAX)
        return false;
    value = static_cast<int32_t>(result);
    return true;
}

int32_t ReadIntAttribute(XmlNode element, const std::string& name)
{
    auto text = element.Attribute(name);
    if (!text)
        throw RWException_RequiredAttributeMissing(name, element.Name());
    int32_t value = 0;
    if (!EstabXMLParseInt(*text, value))
        throw RWException_AttributeWrongType(name, "int");
    return value;
}

XmlNode SelectRequiredNode(XmlNode element, const std::string& name)
{
    XmlNode child = element.SelectSingleNode(name);
    if (!child)
        throw RWException_RequiredNodeMissing(name, element.Name());
    return child;
}

int32_t ReadIntElement(XmlNode element, const std::string& name)
{
    XmlNode child = SelectRequiredNode(element, name);
    int32_t value = 0;
    if (!EstabXMLParseInt(child.Text(), value))
        throw RWException_AttributeWrongType(name, "int");
    return value;
}

std::string ReadTextElement(XmlNode element, const std::string& name)
{
    // A text of exactly kMaxEstabTextLength is still accepted.
    std::string text = SelectRequiredNode(element, name).Text();
    // the database's save would refuse it, without saying which record or field
    if (text.size() > kMaxEstabTextLength)
        throw RWException_TextTooLong(name, text.size(), kMaxEstabTextLength);
    return text;
}
