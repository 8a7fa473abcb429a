#include "display/icons/Win32ForceIcons.h"

#include <cctype>

#include "display/icons/IconResources.h"
#include "display/icons/IconSheets.h"
#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRImage.h"

namespace {


char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

// The sheet's module joins the search chain with the first user, so that any
// program or test that draws the version text finds the font.
Win32ForceIcons::Win32ForceIcons() : GameIcons(kUnitSheetBitmap) { RegisterIconResources(); }

Win32ForceIcons& Win32ForceIcons::GetInstance()
{
    static Win32ForceIcons icons;
    return icons;
}

bool Win32ForceIcons::ConvertImageToBitmap(ZRImage& image, BetterBitmap& bitmap)
{
    platform::DeviceContext screen;
    if (!CreateScreenCompatibleBitmap(bitmap, screen, image.GetWidth(), image.GetHeight()))
        return false;
    platform::DeviceContext memory;
    const platform::DrawSurface before = memory.Select(bitmap);
    // Only the rows that the block holds: a damaged record may hold fewer than its height.
    int rows = 0;
    if (const uint16_t* words = image.GetPixels(rows)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(words);
        const int wordsPerRow = image.GetRowBytes() / 2;
        auto widen = [](unsigned v) { return static_cast<uint8_t>(v * 255 / 31); };
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < image.GetWidth(); ++j) {
                // stored high byte first
                const uint8_t* p = bytes + 2 * (static_cast<size_t>(j) + static_cast<size_t>(i) * wordsPerRow);
                const unsigned v = (static_cast<unsigned>(p[0]) << 8) | p[1];
                memory.SetPixel(j, i, platform::RGB(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31)));
            }
        image.ReleasePixels();
    }
    memory.Select(before);
    return true;
}

platform::Rect Win32ForceIcons::GetGlyphRect(char c) { return icon_sheets::UnitSheetGlyphRect(c); }

bool Win32ForceIcons::IsGlyphChar(char c) { return !GetGlyphRect(c).IsEmpty(); }

int32_t Win32ForceIcons::GetTextWidth(const std::string& text)
{
    int32_t width = 0;
    for (const char c : text)
        width += c == ' ' ? 2 : GetGlyphRect(Folded(c)).Width() + 1;
    return width;
}

void Win32ForceIcons::DrawText(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                               platform::Color colour)
{
    GameIconsDC sheet(*this);
    // one pass over the whole text for each of the two steps
    auto eachGlyph = [&](auto&& draw) {
        platform::Point p = at;
        for (const char c : text) {
            if (c == ' ') {
                p.x += 2;
                continue;
            }
            const platform::Rect glyph = GetGlyphRect(Folded(c));
            if (!glyph.IsEmpty())
                draw(glyph, p);
            p.x += glyph.Width() + 1;
        }
    };
    sheet.BeginMaskedText(dc);
    eachGlyph([&](const platform::Rect& glyph, platform::Point p) { sheet.CutMask(glyph, dc, p); });
    sheet.SetColours(dc, colour, platform::RGB(0, 0, 0));
    eachGlyph([&](const platform::Rect& glyph, platform::Point p) { sheet.PaintMask(glyph, dc, p); });
}
