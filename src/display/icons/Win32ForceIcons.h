#pragma once
// The unit symbol sheet (1072), the small bitmap font on it, and the
// conversion of an establishment record's 16-bit picture into a bitmap for the
// establishment pane.
#include <cstdint>
#include <string>

#include "display/icons/GameIcons.h"
#include "display/icons/IconSheets.h"

class BetterBitmap;
class ZRImage;

class Win32ForceIcons : public GameIcons {
public:
    static constexpr int32_t kUnitSheetBitmap = 1072;

    Win32ForceIcons();
    static Win32ForceIcons& GetInstance();

    // Makes the bitmap (the image's size, the screen's depth) and fills it from
    // the image's pixels, each widened as v x 255 div 31. Rows past the end of
    // a damaged image's pixel block stay black. False when nothing could be made.
    static bool ConvertImageToBitmap(ZRImage& image, BetterBitmap& bitmap);

    // The font's origin on the sheet and the height of every glyph.
    static constexpr platform::Point kFontOrigin{0, icon_sheets::kUnitFontTop};
    static constexpr int32_t kGlyphHeight = icon_sheets::kUnitGlyphHeight;
    // The glyph of a character from "," to "Z" on the sheet; empty for the
    // characters that have none and for every other character.
    static platform::Rect GetGlyphRect(char c);
    static bool IsGlyphChar(char c);

    // Pixels: 2 for a space, each other character (folded to upper case) its
    // glyph's width plus 1.
    static int32_t GetTextWidth(const std::string& text);
    // The text from its top-left point, glyphs in the colour and everything
    // else left as it was: every glyph's mask cut in black, then painted in.
    void DrawText(platform::DeviceContext& dc, platform::Point at, const std::string& text, platform::Color colour);
};
