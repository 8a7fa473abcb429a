#pragma once
// The attribute readers the XML content sources share. Each source reports a
// fault as its own error type, built from the reason and the line of the
// element at fault.
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml.h"

template <class Error>
class XmlSourceAttributes {
public:
    using XmlNode = platform::XmlNode;

    [[noreturn]] static void Fail(const XmlNode& node, const std::string& reason)
    {
        throw Error(reason, node.Line());
    }

    // A whole decimal number and nothing else.
    static std::optional<int32_t> ParseInt(std::string_view text)
    {
        int32_t value = 0;
        const char* end = text.data() + text.size();
        auto [last, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || last != end || text.empty())
            return std::nullopt;
        return value;
    }

    // Every attribute the element may carry is named; any other is a typing slip.
    static void CheckAttributes(const XmlNode& node, std::initializer_list<std::string_view> allowed)
    {
        for (const XmlNode& attribute : node.Attributes()) {
            const std::string name = attribute.Name();
            bool known = false;
            for (std::string_view a : allowed)
                known = known || a == name;
            if (!known)
                Fail(node, "Unknown attribute \"" + name + "\" of <" + node.Name() + ">");
        }
    }

    static std::string Required(const XmlNode& node, std::string_view name)
    {
        std::optional<std::string> value = node.Attribute(name);
        if (!value)
            Fail(node, "<" + node.Name() + "> needs the attribute \"" + std::string(name) + "\"");
        return *value;
    }

    static int32_t RequiredInt(const XmlNode& node, std::string_view name, int32_t low, int32_t high)
    {
        const std::string text = Required(node, name);
        std::optional<int32_t> value = ParseInt(text);
        if (!value || *value < low || *value > high)
            Fail(node, "\"" + std::string(name) + "\" of <" + node.Name() + "> must be a whole number from " +
                           std::to_string(low) + " to " + std::to_string(high) + ", not \"" + text + "\"");
        return *value;
    }

    static int32_t OptionalInt(const XmlNode& node, std::string_view name, int32_t low, int32_t high,
                               int32_t fallback)
    {
        return node.Attribute(name) ? RequiredInt(node, name, low, high) : fallback;
    }
};
