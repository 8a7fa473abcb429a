/*
 * Paints the icon sheets into images from letter shapes, colour tables and filled rectangles. Each
 * sheet starts out white, the colour the icon sets treat as transparent, and its cells are then
 * drawn at fixed positions. The task, crossing and supply sheets replace the image with one of
 * their own size, while the unit sheet paints into the image as it comes. UnitSheetGlyphRect
 * serves both the drawing of the unit sheet's font and the lookup of a character's cell, so the
 * two agree on positions.
 */
#include "display/icons/IconSheets.h"


#include <cstdint>
#include <cstring>

using platform::Color;
using platform::Image;
using platform::RGB;

namespace icon_sheets {

namespace {

// Must stay equal to the transparent colour in GameIcons.cpp; otherwise the blank parts of the
// sheets would be drawn as solid white.
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kBlack = RGB(0, 0, 0);
// "White" pictures are drawn a shade off pure white, which is transparent.
constexpr Color kPaper = RGB(248, 248, 244);

// Five by seven letters, a row of five characters each, '#' set.
struct Glyph {
    char letter;
    // Each row needs its full five characters, because DrawGlyph reads five without looking for
    // the end of the string.
    const char* rows[7];
};

// Holds the characters that kTaskLetters uses, apart from the space; a new task letter needs a
// glyph here or its tile stays without a symbol.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
};

// Searches the table for the letter and paints its set pixels, leaving the background between them
// as it was. A character without a glyph, such as the space, draws nothing.
void DrawGlyph(Image& image, int left, int top, char letter, Color ink)
{
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter != letter)
            continue;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (glyph.rows[y][x] == '#')
                    image.SetColor(left + x, top + y, ink);
        return;
    }
}

// Right and bottom are excluded, so the one-pixel lines lie inside the rectangle: {0, 0, 15, 16}
// paints columns 0 and 14 and rows 0 and 15.
void Frame(Image& image, const platform::Rect& r, Color c)
{
    image.Fill({r.left, r.top, r.right, r.top + 1}, c);
    image.Fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
    image.Fill({r.left, r.top, r.left + 1, r.bottom}, c);
    image.Fill({r.right - 1, r.top, r.right, r.bottom}, c);
}

// The letter of each task type, in type order (the unused types a bar, Blank
// none); the plain way-point follows them.
constexpr char kTaskLetters[] = "M-PASCKUQBOFHDYWEZ-R--V--X ";
// Types 0 to 26 have a character in kTaskLetters, the last being the space. Type 27 would reach
// the string's terminating zero, but DrawTaskIcon draws its disc and returns before the lookup.
constexpr int kTaskColumns = 28;

// The colours of one sheet row: the background fills the tile, the symbol colour paints the letter
// or disc and also decides the colour of the frame.
struct TaskRow {
    Color background;
    Color symbol;
};
// White, yellow, grey, olive, each with a black and then a blue symbol, and pink.
constexpr TaskRow kTaskRows[9] = {
    {kPaper, kBlack},           {RGB(255, 255, 0), kBlack},   {RGB(182, 182, 182), kBlack},
    {RGB(166, 166, 0), kBlack}, {kPaper, RGB(0, 0, 200)},     {RGB(255, 255, 0), RGB(0, 0, 200)},
    {RGB(182, 182, 182), RGB(0, 0, 200)}, {RGB(166, 166, 0), RGB(0, 0, 200)}, {RGB(255, 176, 200), kBlack},
};

void DrawTaskIcon(Image& image, int left, int top, int type, const TaskRow& colours)
{
    // A framed 15 x 16 tile with its corners cut, so that they show the map.
    image.Fill({left + 1, top + 1, left + 14, top + 15}, colours.background);
    // A black symbol gets a dark grey frame, another symbol colour is used for the frame as well,
    // so the blue rows have blue frames.
    Frame(image, {left, top, left + 15, top + 16}, colours.symbol == kBlack ? RGB(40, 40, 40) : colours.symbol);
    // Has to follow Frame, which paints the four corner pixels too.
    for (const int x : {left, left + 14})
        for (const int y : {top, top + 15})
            image.SetColor(x, y, kWhite);
    // The limit of 10 rounds the disc off: the offset (3, 1) gives 10 and is painted, (3, 2) gives
    // 13 and is not. The disc is 7 pixels across, centred at (7, 8) in the tile.
    if (type == 27) {
        // the plain way-point: a disc
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x)
                if (x * x + y * y <= 10)
                    image.SetColor(left + 7 + x, top + 8 + y, colours.symbol);
        return;
    }
    DrawGlyph(image, left + 5, top + 4, kTaskLetters[type], colours.symbol);
}

// A crossing kind's picture in a 16 x 16 cell: a river band under it and the
// kind's structure in the ink.
void DrawCrossing(Image& image, int left, int top, int kind, Color ink, bool selected)
{
    const Color water = RGB(90, 140, 210);
    const Color ground = selected ? RGB(255, 255, 120) : RGB(226, 220, 196);
    image.Fill({left + 1, top + 1, left + 15, top + 15}, ground);
    Frame(image, {left, top, left + 16, top + 16}, selected ? RGB(200, 160, 0) : RGB(70, 70, 70));
    // The river covers rows 6 to 9 between the side lines of the frame. It is painted before the
    // structure, which would otherwise disappear under it.
    image.Fill({left + 1, top + 6, left + 15, top + 10}, water);
    switch (kind) {
    case 0: // a marked crossing place: two posts and a dashed line over the water
        image.Fill({left + 3, top + 3, left + 5, top + 13}, ink);
        image.Fill({left + 11, top + 3, left + 13, top + 13}, ink);
        // Paints every second column, 5, 7 and 9 of the cell, on rows 7 and 8, which gives the
        // dashes between the posts.
        for (int x = left + 5; x < left + 11; x += 2)
            image.Fill({x, top + 7, x + 1, top + 9}, ink);
        break;
    case 1: // a ferry: a hull on the water and its cable
        image.Fill({left + 2, top + 4, left + 14, top + 5}, ink);
        image.Fill({left + 4, top + 6, left + 12, top + 10}, ink);
        image.Fill({left + 5, top + 10, left + 11, top + 11}, ink);
        break;
    default: { // road bridges widen with their class; the rail bridge has sleepers
        // Half the deck's height, measured from row 8: kind 2 covers rows 7 and 8, kind 3 rows 6
        // to 9, kind 4 rows 5 to 10. Kind 5 takes 2 and so has the deck of kind 3.
        const int half = kind == 2 ? 1 : kind == 3 ? 2 : 3;
        const int deck = kind == 5 ? 2 : half;
        image.Fill({left + 2, top + 8 - deck, left + 14, top + 8 + deck}, ink);
        // The end posts reach two pixels past the deck on both sides, so for kind 4 they run from
        // row 3 to row 12.
        for (const int x : {left + 3, left + 12})
            image.Fill({x, top + 8 - deck - 2, x + 1, top + 8 + deck + 2}, ink);
        // The sleepers cover rows 5 to 10 and the deck rows 6 to 9. Both have the same ink, so
        // what shows is the one pixel sticking out above and below at columns 4, 6, 8 and 10.
        if (kind == 5)
            for (int x = left + 4; x < left + 12; x += 2)
                image.Fill({x, top + 5, x + 1, top + 11}, ink);
        break;
    }
    }
}

void DrawSupplyEntryPoint(Image& image, int top, Color body)
{
    // A disc with a dark ring and an arrow pointing in.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // Distances are counted in half pixels from the centre pixel (7, 7), which lets the
            // ring start at 5.5 pixels with whole numbers. Along the middle row, x = 0 gives 196
            // and x = 1 gives 144, both ring; x = 2 gives 100, which is body. Pixels beyond 196,
            // such as the corners, stay white.
            const int dx = 2 * x - 14, dy = 2 * y - 14;
            const int d = dx * dx + dy * dy;
            if (d <= 14 * 14)
                image.SetColor(x, top + y, d >= 11 * 11 ? RGB(30, 30, 30) : body);
        }
    // The shaft fills columns 3 to 8 on rows 6 to 8, ending where the head begins.
    image.Fill({3, top + 6, 9, top + 9}, RGB(30, 30, 30));
    // The head narrows by one pixel at top and bottom per column: 7 pixels high at column 9, then
    // 5, 3 and 1 at column 12.
    for (int i = 0; i < 4; ++i)
        image.Fill({9 + i, top + 4 + i, 10 + i, top + 11 - i}, RGB(30, 30, 30));
}

// The unit sheet's font, each glyph as wide as its cell, '#' set; rows below
// the last given are blank.
struct SheetGlyph {
    char character;
    // Rows left out of an initializer are null pointers, and DrawUnitSheet stops at the first one.
    // The comma alone fills the eighth row, for its tail.
    const char* rows[8];
};

// Row lengths have to match the widths in kGlyphSpans: "M" has 8 characters here and the span 77
// to 85 there. A longer row would be cut off at the cell's edge.
constexpr SheetGlyph kSheetFont[] = {
    {',', {"...", "...", "...", "...", "...", ".##", ".##", "#.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {"..", "..", "..", "..", "..", "##", "##"}},
    {'/', {"..#", "..#", ".#.", ".#.", ".#.", "#..", "#.."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'A', {"..##..", ".#..#.", "#....#", "#....#", "######", "#....#", "#....#"}},
    {'B', {"#####.", "#....#", "#....#", "#####.", "#....#", "#....#", "#####."}},
    {'C', {".####.", "#....#", "#.....", "#.....", "#.....", "#....#", ".####."}},
    {'D', {"####..", "#...#.", "#....#", "#....#", "#....#", "#...#.", "####.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".####.", "#....#", "#.....", "#..###", "#....#", "#....#", ".####."}},
    {'H', {"#....#", "#....#", "#....#", "######", "#....#", "#....#", "#....#"}},
    {'I', {"#.", "#.", "#.", "#.", "#.", "#.", "#."}},
    {'J', {"....#", "....#", "....#", "....#", "#...#", "#...#", ".###."}},
    {'K', {"#....#", "#...#.", "#..#..", "###...", "#..#..", "#...#.", "#....#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"##....##", "#.#..#.#", "#..##..#", "#......#", "#......#", "#......#", "#......#"}},
    {'N', {"#....#", "##...#", "#.#..#", "#..#.#", "#...##", "#....#", "#....#"}},
    {'O', {".####.", "#....#", "#....#", "#....#", "#....#", "#....#", ".####."}},
    {'P', {"#####.", "#....#", "#....#", "#####.", "#.....", "#.....", "#....."}},
    {'Q', {".####.", "#....#", "#....#", "#....#", "#..#.#", "#...#.", ".###.#"}},
    {'R', {"#####.", "#....#", "#....#", "#####.", "#..#..", "#...#.", "#....#"}},
    {'S', {".####.", "#....#", "#.....", ".####.", ".....#", "#....#", ".####."}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'U', {"#....#", "#....#", "#....#", "#....#", "#....#", "#....#", ".####."}},
    {'V', {"#....#", "#....#", "#....#", ".#..#.", ".#..#.", "..##..", "..##.."}},
    {'W', {"#......#", "#......#", "#......#", "#..##..#", "#.#..#.#", "##....##", "#......#"}},
    {'X', {"#....#", ".#..#.", "..##..", "..##..", "..##..", ".#..#.", "#....#"}},
    {'Y', {"#....#", ".#..#.", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'Z', {"######", "....#.", "...#..", "..#...", ".#....", "#.....", "######"}},
};

} // namespace

// Tiles of 15 x 16 pixels stand 16 apart across and 17 down, which leaves a blank line between
// neighbours. Type 3 in row 2, for example, is a black "A" on grey at (48, 34).
void DrawTaskIconSheet(Image& image)
{
    image = Image(kTaskSheetWidth, kTaskSheetHeight, kWhite);
    for (int row = 0; row < 9; ++row)
        for (int type = 0; type < kTaskColumns; ++type)
            DrawTaskIcon(image, 16 * type, 17 * row, type, kTaskRows[row]);
}

void DrawCrossingPointSheet(Image& image)
{
    image = Image(kCrossingSheetWidth, kCrossingSheetHeight, kWhite);
    const Color grey = RGB(96, 96, 96);
    const Color red = RGB(200, 24, 24);
    for (int selected = 0; selected < 2; ++selected) {
        // Grey pictures of kinds 0 to 5 fill the first six columns, at x = 0 to 85. The second
        // pass draws the selected versions 16 pixels lower.
        for (int kind = 0; kind < 6; ++kind)
            DrawCrossing(image, 17 * kind, 16 * selected, kind, grey, selected != 0);
        // Red pictures follow directly, from x = 102 for kind 1 to x = 170 for kind 5. Kind 0 has
        // no red picture, which is why the base is 85 and not 102.
        for (int kind = 1; kind < 6; ++kind)
            DrawCrossing(image, 85 + 17 * kind, 16 * selected, kind, red, selected != 0);
    }
}

void DrawSupplyEntryPointSheet(Image& image)
{
    image = Image(kSupplySheetWidth, kSupplySheetHeight, kWhite);
    // Each disc is 15 rows high, so the second one at row 17 leaves two blank rows after the first
    // and ends at row 31, clear of the flag that starts at row 37.
    DrawSupplyEntryPoint(image, 0, kPaper);
    DrawSupplyEntryPoint(image, 17, RGB(255, 230, 0));
    // the palette's button picture: a flag on a staff
    image.Fill({2, 37, 3, 45}, RGB(32, 32, 32));
    image.Fill({3, 37, 13, 42}, RGB(0, 0, 192));
}

} // namespace icon_sheets

namespace {

// Left and right of each glyph from "," to "Z" (right excluded), and its row
// band: 0 the digits and signs, 1 "A" to "M", 2 "N" to "Z". Zero widths have
// no glyph.
struct GlyphSpan {
    // A signed byte ends at 127; the largest column in the table is 94.
    int8_t left;
    int8_t right;
    int8_t band;
};
// Rows are counted from kUnitFontTop, not from the top of the sheet.
constexpr int8_t kBandTops[3] = {1, 11, 19};
// The index is the character's code minus that of the comma, so entries must stay in character
// order and characters without a glyph need their zero entry. "0" is four codes after the comma
// and finds {54, 59, 0}.
constexpr GlyphSpan kGlyphSpans[] = {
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
// Stops the build when an entry is missing or added, since one gap would shift the characters
// after it. It does not notice two entries that have changed places.
static_assert(sizeof(kGlyphSpans) / sizeof(kGlyphSpans[0]) == 'Z' - ',' + 1);

} // namespace

// Gives a character's cell in sheet pixels, or an empty rectangle when it has no glyph. "B" has
// index 22, which is {8, 14, 1}: columns 8 to 13, with the top 11 rows below kUnitFontTop.
platform::Rect icon_sheets::UnitSheetGlyphRect(char c)
{
    // Lower-case letters lie above "Z" and so get the empty rectangle; callers have to pass
    // capitals.
    if (c < ',' || c > 'Z')
        return {};
    const GlyphSpan& g = kGlyphSpans[c - ','];
    // Catches the zero entries inside the range, such as the one for ":".
    if (g.right <= g.left)
        return {};
    const int32_t top = kUnitFontTop + kBandTops[g.band];
    return {g.left, top, g.right, top + kUnitGlyphHeight};
}

// Fills the image without giving it a size, so it must already be as large as the sheet. The fill
// has to come first, as it wipes whatever was there.
void icon_sheets::DrawUnitSheet(Image& image)
{
    image.Fill(kWhite);
    DrawUnitSymbolCells(image);
    for (const SheetGlyph& g : kSheetFont) {
        const platform::Rect cell = UnitSheetGlyphRect(g.character);
        // A glyph ends at its first null row or at the cell height, and a row at its end or at the
        // cell width, whichever comes first. For "I" the cell starts at column 55 and the row "#."
        // blackens that column, leaving 56 blank as the gap to the next letter.
        for (int y = 0; y < kUnitGlyphHeight && g.rows[y]; ++y)
            for (int x = 0; g.rows[y][x] && x < cell.Width(); ++x)
                if (g.rows[y][x] == '#')
                    image.SetColor(cell.left + x, cell.top + y, kBlack);
    }
}
