#pragma once
// The one drawer of unit symbols of the program, on the unit sheet (bitmap
// resource 1072). So far it draws text in the sheet's small bitmap font: a
// blank advances 2 pixels, any other character is folded to upper case and
// drawn from its glyph of "," to "Z", advancing by the glyph's width and 1.
#include <cstdint>
#include <string>

#include "platform/geom.h"
#include "platform/image.h"

namespace platform {
class DeviceContext;
}

class Win32ForceIcons {
public:
    static constexpr int32_t kSheetBitmap = 1072;
    static constexpr int32_t kSheetWidth = 128;
    static constexpr int32_t kSheetHeight = 830;
    static constexpr int32_t kFontTop = 472;
    static constexpr int32_t kGlyphHeight = 8;

    static Win32ForceIcons& GetInstance();

    // The glyph of a character of "," to "Z" in the sheet (an empty rectangle
    // for the characters without one and any other character).
    static platform::Rect GetGlyphRect(char c);
    static bool IsGlyphChar(char c) { return !GetGlyphRect(c).IsEmpty(); }
    static int32_t GetTextWidth(const std::string& text);
    // The text with its top-left at the point, transparent: the glyph pixels
    // take the colour, every other pixel stays.
    void DrawText(platform::DeviceContext& dc, platform::Point at, const std::string& text, platform::Color colour);

    // The sheet as the resource draws it: white, the font's glyphs black.
    static void DrawSheet(platform::Image& sheet);

private:
    Win32ForceIcons() = default;
    // The sheet, loaded on first use; empty when no module holds it.
    const platform::Image& Sheet();

    platform::Image m_sheet;
    bool m_loaded = false;
};
