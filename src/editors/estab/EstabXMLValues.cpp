// The value forms that carry foundation types: reals, durations, colours, sizes.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/EstabEquipment.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/TextScan.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDuration.h"

#include <charconv>
#include <cmath>
#include <cstdint>

using platform::XmlNode;

// Gives the shortest text with at least one decimal: raw 6144 becomes "1.500000" and then "1.5",
// raw 4096 becomes "1.0".
std::string EstabXMLRealText(CPodFloat value)
{
    // "%f" without the locale: the decimal point must be "." whatever the user's settings
    char buffer[64];
    // The raw value counts steps of 1/4096, so raw 6144 is 1.5.
    const double d = static_cast<double>(value.GetRaw()) / 4096.0;
    // Six decimals are enough to get the same raw value back. Raw 1 is 0.00024414 and is written
    // as "0.000244"; times 4096 that is 0.9994, which EstabXMLParseReal rounds to 1 again.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 6);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // The digit right after the point is kept even when it is 0.
    while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return text;
}

// Answers false and leaves value untouched when the text does not start with a number or the
// number does not fit. Text after the number is ignored.
bool EstabXMLParseReal(const std::string& text, CPodFloat& value)
{
    // what "%lf" accepts at the start of the text, without its dependence on the locale
    const char* p = text.c_str();
    const char* const end = p + text.size();
    while (p < end && TextScan::IsSpace(*p))
        ++p;
    bool negative = false;
    // The sign is taken here because from_chars accepts a minus but no plus.
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Without this check from_chars would accept the second minus of "--5" and the result would be
    // 5.
    if (p < end && (*p == '-' || *p == '+'))
        return false;
    double number = 0;
    std::from_chars_result result{};
    // from_chars knows no "0x" prefix, so it is skipped: "0x1.8" reads as 1.5. A bare "0x" is too
    // short for this branch and reads as 0 in the other.
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        result = std::from_chars(p + 2, end, number, std::chars_format::hex);
        if (result.ec == std::errc::invalid_argument) {
            number = 0; // "0x" followed by no hexadecimal digit reads as the 0 before it
            result.ec = std::errc();
        }
    } else {
        result = std::from_chars(p, end, number, std::chars_format::general);
    }
    // Empty text ends here with an error code. "inf" and "nan" are read without one, which is why
    // the value itself is tested too.
    if (result.ec != std::errc() || !std::isfinite(number))
        return false;
    if (negative)
        number = -number;
    // Nearest raw value, halves upward. The stored form's "+ 0.5, truncated" moved
    // negative values one raw step toward zero (-1.5 came back as raw -6143), so an
    // exported value did not survive its own import; positive values are unchanged.
    const double raw = std::floor(number * 4096.0 + 0.5);
    // The raw value must fit 32 bits, which allows numbers from -524288 to just under 524288. The
    // test comes before the cast because converting a double that is out of range is undefined.
    if (!(raw >= static_cast<double>(INT32_MIN) && raw <= static_cast<double>(INT32_MAX)))
        return false;
    value = CPodFloat::FromRaw(static_cast<int64_t>(raw));
    return true;
}

// The name is a path: callers also pass forms such as "@width", and the error repeats the path as
// given.
CPodFloat ReadRealElement(XmlNode element, const std::string& name)
{
    XmlNode child = SelectRequiredNode(element, name);
    CPodFloat value;
    if (!EstabXMLParseReal(child.Text(), value))
        throw RWException_AttributeWrongType(name, "float");
    return value;
}

ZRDuration ReadDurationElement(XmlNode element, const std::string& name)
{
    const std::string text = SelectRequiredNode(element, name).Text();
    ZRDuration value;
    // a zero byte would end the text early for the parser
    if (text.find('\0') != std::string::npos || !value.Parse(text.c_str()))
        throw RWException_AttributeWrongType(name, "duration");
    return value;
}

ZRColor ReadColourElement(XmlNode element, const std::string& name)
{
    XmlNode child = SelectRequiredNode(element, name);
    const int32_t red = ReadIntAttribute(child, "red");
    const int32_t green = ReadIntAttribute(child, "green");
    const int32_t blue = ReadIntAttribute(child, "blue");
    const struct {
        int32_t value;
        const char* name;
    } channels[] = {{red, "red"}, {green, "green"}, {blue, "blue"}};
    // The channels are checked in the order red, green, blue, and the exception names the first
    // one outside 0 to 255.
    for (const auto& c : channels) {
        if (c.value < 0 || c.value > 255)
            throw RWException_ColorValueOutOfRange(c.value, c.name);
    }
    // Red takes the lowest byte: 255, 128, 0 gives 0x0080FF. The range check above keeps a channel
    // from spilling into its neighbour.
    return ZRColor(static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
                   (static_cast<uint32_t>(blue) << 16));
}

EstabEquipmentSize ReadSizeElement(XmlNode element, const std::string& name)
{
    XmlNode child = SelectRequiredNode(element, name);
    EstabEquipmentSize size;
    // The four measures are attributes of the size element, so they are read relative to it.
    size.SetWidth(ReadRealElement(child, "@width"));
    size.SetHeight(ReadRealElement(child, "@height"));
    size.SetLength(ReadRealElement(child, "@length"));
    size.SetWeight(ReadRealElement(child, "@weight"));
    return size;
}

// ---------------------------------------------------------------- writers

XmlNode EstabContext::CreateRealElement(const std::string& name, CPodFloat value)
{
    return CreateTextElement(name, EstabXMLRealText(value));
}

XmlNode EstabContext::CreateDurationElement(const std::string& name, const ZRDuration& value)
{
    // This text is what ReadDurationElement later gives to Parse, so the two forms must stay in
    // step.
    std::string text;
    value.GetShortText(text);
    return CreateTextElement(name, text);
}

XmlNode EstabContext::CreateColourElement(const std::string& name, const ZRColor& value)
{
    XmlNode element = CreateElement(name);
    // Written as decimal numbers under the attribute names that ReadColourElement requires.
    element.SetAttribute("red", std::to_string(value.GetRed()));
    element.SetAttribute("green", std::to_string(value.GetGreen()));
    element.SetAttribute("blue", std::to_string(value.GetBlue()));
    return element;
}

XmlNode EstabContext::CreateSizeElement(const std::string& name, const EstabEquipmentSize& size)
{
    // The attributes mirror ReadSizeElement; each goes through the same real text as an element
    // would.
    XmlNode element = CreateElement(name);
    element.SetAttribute("width", EstabXMLRealText(size.GetWidth()));
    element.SetAttribute("height", EstabXMLRealText(size.GetHeight()));
    element.SetAttribute("length", EstabXMLRealText(size.GetLength()));
    element.SetAttribute("weight", EstabXMLRealText(size.GetWeight()));
    return element;
}
