#pragma once
// Windows-1252 <-> UTF-8, the one converter of the platform layer. The model keeps
// its text as Windows-1252 bytes; the XML library, the fonts that draw text on the
// screen and the console speak UTF-8.
#include <string>
#include <string_view>

namespace platform {

// What a code point without a Windows-1252 byte (or a broken UTF-8 sequence) becomes.
inline constexpr char kWindows1252Replacement = '?';

// Every byte has a code point: the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) pass through as U+0081 and so on, so no byte is lost.
std::string Windows1252ToUtf8(std::string_view bytes);

// Strict UTF-8 decoding (no overlong forms, surrogates or values above U+10FFFF);
// each code point without a byte, and each byte of a broken sequence, becomes
// kWindows1252Replacement.
std::string Utf8ToWindows1252(std::string_view utf8);

} // namespace platform
