/*
 * Converts text between Windows-1252 bytes and UTF-8 in both directions, using one 32-entry table
 * for the bytes 0x80 to 0x9F. Encoding indexes the table by byte and decoding searches it by code
 * point, so changing an entry changes both directions together. Bad input is not reported: the
 * decoder puts a replacement byte in its place and goes on.
 */
#include "platform/xml_text.h"

#include <cstdint>

namespace platform {
namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined five map to themselves.
constexpr char32_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // U+20AC becomes 0xE2 0x82 0xAC. No four-byte form is needed, since the code points passed
        // in are table entries or single bytes.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteFor(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // U+20AC is entry 0 and gives byte 0x80; U+0080 has no entry and ends as the replacement.
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return kWindows1252Replacement;
}

} // namespace

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        // Where char is signed, byte 0x80 would compare as negative and be copied unconverted
        // without this cast.
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            AppendUtf8(out, kHighBlock[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2; cp = b0 & 0x1F; least = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3; cp = b0 & 0x0F; least = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4; cp = b0 & 0x07; least = 0x10000;
        }
        // The length is tested before any continuation byte is read. A text ending in 0xE2 0x82
        // gives two replacements, one for each byte.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // 0xE0 0x80 0x80 decodes to 0, below the 0x800 where three bytes start, and is refused as
        // overlong.
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            // one replacement per byte that starts no valid sequence, then resynchronise
            out += kWindows1252Replacement;
            ++i;
            continue;
        }
        out += ByteFor(cp);
        i += len;
    }
    return out;
}

} // namespace platform
