#include "display/icons/Win32ForceIcons.h"

#include <cctype>
#include <mutex>

#include "display/icons/IconResources.h"
#include "platform/dc.h"
#include "platform/resources.h"

namespace {

struct Glyph {
    char c;
    int32_t left, right, top;
    // Seven rows of ink ('#'), from the glyph's top-left; an eighth for a tail.
    const char* rows[8];
};

// The sheet's font: where each glyph lies (rows from the font's top) and how
// it looks.
const Glyph kGlyphs[] = {
    {'1', 1, 4, 1, {".#", "##", ".#", ".#", ".#", ".#", ".#"}},
    {'2', 6, 11, 1, {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', 12, 17, 1, {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'4', 18, 23, 1, {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}},
    {'5', 24, 29, 1, {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    {'6', 30, 35, 1, {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', 36, 41, 1, {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
    {'8', 42, 47, 1, {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', 48, 53, 1, {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'0', 54, 59, 1, {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'/', 60, 63, 1, {"..#", "..#", ".#.", ".#.", ".#.", "#..", "#.."}},
    {',', 64, 67, 1, {"..", "..", "..", "..", "..", ".#", ".#", "#."}},
    {'.', 69, 71, 1, {".", ".", ".", ".", ".", ".", "#"}},
    {'-', 72, 77, 1, {"....", "....", "....", "####", "....", "....", "...."}},
    {'?', 84, 89, 1, {".##.", "#..#", "...#", "..#.", ".#..", "....", ".#.."}},
    {'A', 1, 7, 11, {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', 8, 14, 11, {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', 15, 21, 11, {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', 22, 28, 11, {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', 29, 34, 11, {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    {'F', 35, 40, 11, {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
    {'G', 41, 47, 11, {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', 48, 54, 11, {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', 55, 57, 11, {"#", "#", "#", "#", "#", "#", "#"}},
    {'J', 58, 63, 11, {"...#", "...#", "...#", "...#", "...#", "#..#", ".##."}},
    {'K', 64, 70, 11, {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', 71, 76, 11, {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'M', 77, 85, 11, {"#.....#", "##...##", "#.#.#.#", "#..#..#", "#.....#", "#.....#", "#.....#"}},
    {'N', 1, 7, 19, {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', 8, 14, 19, {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', 15, 21, 19, {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', 22, 28, 19, {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', 30, 36, 19, {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', 37, 43, 19, {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', 44, 50, 19, {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', 51, 57, 19, {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', 58, 64, 19, {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', 65, 73, 19, {"#.....#", "#.....#", "#.....#", "#..#..#", "#.#.#.#", "##...##", "#.....#"}},
    {'X', 74, 80, 19, {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', 81, 87, 19, {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', 88, 94, 19, {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
};

const Glyph* Find(char c)
{
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

} // namespace

Win32ForceIcons& Win32ForceIcons::GetInstance()
{
    static Win32ForceIcons icons;
    return icons;
}

platform::Rect Win32ForceIcons::GetGlyphRect(char c)
{
    const Glyph* g = Find(c);
    if (!g)
        return {};
    return {g->left, kFontTop + g->top, g->right, kFontTop + g->top + kGlyphHeight};
}

int32_t Win32ForceIcons::GetTextWidth(const std::string& text)
{
    int32_t width = 0;
    for (char c : text) {
        if (c == ' ') {
            width += 2;
            continue;
        }
        const platform::Rect r = GetGlyphRect(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        width += r.Width() + 1;
    }
    return width;
}

void Win32ForceIcons::DrawSheet(platform::Image& sheet)
{
    sheet.Fill(platform::RGB(255, 255, 255));
    for (const Glyph& g : kGlyphs)
        for (int32_t row = 0; row < kGlyphHeight && g.rows[row]; ++row)
            for (int32_t col = 0; g.rows[row][col]; ++col)
                if (g.rows[row][col] == '#')
                    sheet.SetColor(g.left + col, kFontTop + g.top + row, platform::RGB(0, 0, 0));
}

const platform::Image& Win32ForceIcons::Sheet()
{
    if (!m_loaded) {
        m_loaded = true;
        // The icon sets' module joins the program's the first time a sheet is asked for.
        static std::once_flag once;
        std::call_once(once, [] { platform::RegisterResourceModule(&IconResources()); });
        if (!platform::LoadBitmapResource(kSheetBitmap, m_sheet))
            m_sheet = platform::Image();
    }
    return m_sheet;
}

void Win32ForceIcons::DrawText(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                               platform::Color colour)
{
    const platform::Image& sheet = Sheet();
    if (sheet.IsEmpty())
        return;
    int32_t x = at.x;
    for (char c : text) {
        if (c == ' ') {
            x += 2;
            continue;
        }
        const platform::Rect r = GetGlyphRect(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        // Black sheet pixels are the glyph's; the rest of its cell is clear.
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t gx = r.left; gx < r.right; ++gx)
                if ((sheet.GetPixelWord(gx, y) & 0xFFFFFF) == 0)
                    dc.SetPixel(x + gx - r.left, at.y + y - r.top, colour);
        x += r.Width() + 1;
    }
}
