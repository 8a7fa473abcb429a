#include "display/icons/Win32ForceIcons.h"

#include <cctype>

#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRImage.h"

namespace {

// Left and right of each glyph from "," to "Z" (right excluded), and its row
// band: 0 the digits and signs, 1 "A" to "M", 2 "N" to "Z". Zero widths have
// no glyph.
struct GlyphSpan {
    int8_t left;
    int8_t right;
    int8_t band;
};
constexpr int8_t kBandTops[3] = {1, 11, 19};
constexpr GlyphSpan kGlyphs[] = {
    {64, 67, 0}, {72, 77, 0}, {69, 71, 0}, {60, 63, 0},                          // , - . /
    {54, 59, 0}, {1, 4, 0},   {6, 11, 0},  {12, 17, 0}, {18, 23, 0},             // 0 1 2 3 4
    {24, 29, 0}, {30, 35, 0}, {36, 41, 0}, {42, 47, 0}, {48, 53, 0},             // 5 6 7 8 9
    {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0},  {84, 89, 0}, // : ; < = > ?
    {0, 0, 0},                                                                   // @
    {1, 7, 1},   {8, 14, 1},  {15, 21, 1}, {22, 28, 1}, {29, 34, 1}, {35, 40, 1}, // A to F
    {41, 47, 1}, {48, 54, 1}, {55, 57, 1}, {58, 63, 1}, {64, 70, 1}, {71, 76, 1}, // G to L
    {77, 85, 1},                                                                  // M
    {1, 7, 2},   {8, 14, 2},  {15, 21, 2}, {22, 28, 2}, {30, 36, 2}, {37, 43, 2}, // N to S
    {44, 50, 2}, {51, 57, 2}, {58, 64, 2}, {65, 73, 2}, {74, 80, 2}, {81, 87, 2}, // T to Y
    {88, 94, 2},                                                                  // Z
};
static_assert(sizeof(kGlyphs) / sizeof(kGlyphs[0]) == 'Z' - ',' + 1);

char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

Win32ForceIcons::Win32ForceIcons() : GameIcons(kUnitSheetBitmap) {}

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

platform::Rect Win32ForceIcons::GetGlyphRect(char c)
{
    if (c < ',' || c > 'Z')
        return {};
    const GlyphSpan& g = kGlyphs[c - ','];
    if (g.right <= g.left)
        return {};
    const int32_t top = kFontOrigin.y + kBandTops[g.band];
    return {kFontOrigin.x + g.left, top, kFontOrigin.x + g.right, top + kGlyphHeight};
}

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
