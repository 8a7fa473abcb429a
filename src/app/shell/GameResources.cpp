/*
 * Builds the game's dialogs, bitmaps, cursors and tool tip strings in code and hands them to the
 * platform as one resource module. Dialogs are stored as finished templates, while bitmaps and
 * cursors are stored as functions that draw the picture into an image they are given. The module
 * is assembled once, on the first request, by helpers that each add their part to it, and it is
 * then shared unchanged. Numeric ids are the link to the rest of the program, so an id changed
 * here must change wherever it is looked up.
 */
#include "app/shell/GameResources.h"

#include <utility>

#include "platform/image.h"

namespace {

// Callers give a position and a size, but the template keeps edges: 129, 14 with size 50 x 14 is
// stored as {129, 14, 179, 28}.
platform::DialogItemTemplate Item(const char* className, const char* text, int id, std::uint32_t style, int x, int y,
                                  int cx, int cy)
{
    return {className, text, id, style, 0, {x, y, x + cx, y + cy}};
}

using platform::Color;
using platform::Image;
using platform::Rect;

// Draws a one-pixel border just inside the rectangle. Right and bottom are exclusive, so {2, 2,
// 158, 70} paints columns 2 to 157 and rows 2 to 69.
void Frame(Image& image, const Rect& r, Color c)
{
    image.Fill({r.left, r.top, r.right, r.top + 1}, c);
    image.Fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
    image.Fill({r.left, r.top, r.left + 1, r.bottom}, c);
    image.Fill({r.right - 1, r.top, r.right, r.bottom}, c);
}

// A raised face on the left half and the same face pressed on the right.
void DrawButtonFace(Image& image)
{
    for (int half = 0; half < 2; ++half) {
        const int x = half * 32;
        image.Fill({x, 0, x + 32, 24}, 0xC0C0C0);
        // Swapping the two edge colours is all that makes the right half look pressed; the face
        // colour is the same.
        const Color light = half == 0 ? 0xFFFFFF : 0x808080;
        const Color dark = half == 0 ? 0x808080 : 0xFFFFFF;
        image.Fill({x, 0, x + 32, 1}, light);
        image.Fill({x, 0, x + 1, 24}, light);
        // Painted after the light edges, so the bottom left and top right corner pixels end up in
        // the dark colour.
        image.Fill({x, 23, x + 32, 24}, dark);
        image.Fill({x + 31, 0, x + 32, 24}, dark);
    }
}

// One 11 x 11 symbol per task type on a 12-pixel grid, white around it; the
// same grid 48 pixels lower in grey for a disabled button.
void DrawTaskIcons(Image& image)
{
    image.Fill(0xFFFFFF);
    for (int disabled = 0; disabled < 2; ++disabled)
        for (int type = 0; type < 32; ++type) {
            // Eight symbols fill a row and four rows take 48 pixels, which is why the disabled set
            // starts there. Type 13 sits in column 5, row 1: x is 61 and y is 13, or 61 when
            // disabled. The added 1 leaves a white line at the left and top of each cell.
            const int x = (type % 8) * 12 + 1;
            const int y = (type / 8) * 12 + 1 + disabled * 48;
            const Color ink = disabled ? 0x909090 : 0x202020;
            Frame(image, {x, y, x + 11, y + 11}, ink);
            // The type's bits as a pattern inside, so each symbol differs.
            for (int bit = 0; bit < 5; ++bit)
                if ((type >> bit) & 1)
                    image.Fill({x + 2 + bit * 2, y + 3, x + 3 + bit * 2, y + 8}, ink);
        }
}

// State 0 is the raised button, 1 the pressed one, with its edges swapped and its cross moved, and
// 2 the raised face with a grey cross.
void DrawCancel(Image& image, int state)
{
    image.Fill(0xC0C0C0);
    const Color light = state == 1 ? 0x808080 : 0xFFFFFF;
    const Color dark = state == 1 ? 0xFFFFFF : 0x808080;
    image.Fill({0, 0, 32, 1}, light);
    image.Fill({0, 0, 1, 24}, light);
    image.Fill({0, 23, 32, 24}, dark);
    image.Fill({31, 0, 32, 24}, dark);
    const Color ink = state == 2 ? 0x909090 : 0x0000C0;
    // The cross moves one pixel right and down with the pressed face, so the button seems to sink.
    const int shift = state == 1 ? 1 : 0;
    // Two strokes, each two pixels wide, go down ten rows and cross in the middle. Unshifted, the
    // first runs from columns 11-12 in row 7 to 20-21 in row 16, and the second mirrors it.
    for (int i = 0; i < 10; ++i) {
        image.Fill({11 + i + shift, 7 + i + shift, 13 + i + shift, 8 + i + shift}, ink);
        image.Fill({20 - i + shift, 7 + i + shift, 22 - i + shift, 8 + i + shift}, ink);
    }
}

// A sheet of paper with a ruled border.
void DrawEndGameBackground(Image& image)
{
    // The fill has to come first because it covers the whole image. The rules run from y 40 to 496
    // in steps of 24 and stay inside the inner frame, whose bottom row is 505.
    image.Fill(0xD8ECF4);
    Frame(image, {0, 0, 360, 512}, 0x405060);
    Frame(image, {6, 6, 354, 506}, 0x8090A0);
    for (int y = 40; y < 500; y += 24)
        image.Fill({12, y, 348, y + 1}, 0xC8DCE8);
}

// A rubber stamp: a double frame and bars in the level's ink, white around.
void DrawStamp(Image& image, Color ink, int bars)
{
    image.Fill(0xFFFFFF);
    Frame(image, {2, 2, 158, 70}, ink);
    Frame(image, {5, 5, 155, 67}, ink);
    // Each bar is 20 pixels wide and starts 28 after the last. A fifth bar ends at x 146, inside
    // the inner frame; a sixth would reach 174 and run over both frames and the 160-pixel bitmap.
    for (int i = 0; i < bars; ++i)
        image.Fill({14 + i * 28, 20, 34 + i * 28, 52}, ink);
}

// The palette dialog is added without items of its own; the button pictures and the tool tips are
// separate entries in the module.
void AddToolPalette(platform::ResourceModule& m)
{
    using namespace platform::styles;
    using namespace game_resources;
    platform::DialogTemplate palette;
    palette.id = kToolPaletteDialog;
    palette.style = WS_CHILD | WS_VISIBLE;
    palette.box = {0, 0, 64, 97};
    palette.fontName = "MS Sans Serif";
    palette.pointSize = 8;
    m.dialogs.emplace(palette.id, palette);
    // Width and height come first and must agree with the coordinates fixed in the drawing
    // function: two faces of 32 pixels make 64, and the icons need 8 x 12 by 2 x 48, which is 96 x
    // 96.
    m.bitmaps[kButtonFaceBitmap] = {64, 24, 24, DrawButtonFace};
    m.bitmaps[kTaskIconsBitmap] = {96, 96, 24, DrawTaskIcons};
    // One name for each look of the cancel button: U draws state 0, D state 1 and X state 2.
    m.namedBitmaps["TOOL_CANCEL_U"] = {32, 24, 24, [](Image& i) { DrawCancel(i, 0); }};
    m.namedBitmaps["TOOL_CANCEL_D"] = {32, 24, 24, [](Image& i) { DrawCancel(i, 1); }};
    m.namedBitmaps["TOOL_CANCEL_X"] = {32, 24, 24, [](Image& i) { DrawCancel(i, 2); }};
    // Each text is stored under the number of the tool it describes, so a tool with a new number
    // needs a new entry here.
    const std::pair<int, const char*> tips[] = {
        {1407, "Selection Tool"}, {1408, "Magnification Tool"}, {1409, "Panning Tool"},
        {1410, "Air Strike Tool"}, {1412, "Defend Task"},       {1413, "Deny Crossing Task"},
        {1414, "Secure Task"},     {1415, "Secure Crossing Task"}, {1425, "Exit Task"},
        {1426, "Cancel"},          {32798, "Place SEP"},
    };
    for (const auto& [id, text] : tips)
        m.strings[id] = text;
}

// The texts are mostly placeholders that show what belongs in each control. Controls with id -1
// are fixed labels or captions that cannot be told apart by id; anything to be filled in needs an
// id of its own.
void AddEndGameDialog(platform::ResourceModule& m)
{
    using namespace platform::styles;
    using namespace game_resources;
    platform::DialogTemplate end;
    end.id = kEndGameDialog;
    end.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT | DS_CENTER;
    end.caption = "End of Game";
    end.box = {0, 0, 361, 333};
    end.fontName = "MS Sans Serif";
    end.pointSize = 8;
    const std::uint32_t text = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const std::uint32_t picture = WS_CHILD | WS_VISIBLE | SS_BITMAP;
    const std::uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // The left column holds the message, pictures and details, the right one a block for each
    // side. The second side's block repeats the first 132 units lower, for example 28 and 160 for
    // the headings, so a row moved in one must move in the other. Picture 1460 lacks WS_VISIBLE
    // and starts hidden. By Windows custom ids 1 and 2 are OK and Cancel, so Enter means "End
    // Game" and Escape "Review Final Situation".
    end.items = {
        Item("STATIC", "Date and Time", 1435, text, 20, 28, 200, 10),
        Item("STATIC", "Main body of message text", 1458, text, 20, 40, 215, 20),
        Item("STATIC", "", 1457, picture, 20, 62, 40, 30),
        Item("STATIC", "\"Title\" block", 1459, text, 20, 96, 215, 20),
        Item("STATIC", "Results Details", 1496, text, 20, 120, 215, 150),
        Item("STATIC", "", 1460, WS_CHILD | SS_BITMAP, 120, 200, 107, 47),
        Item("STATIC", "Side #1", 1484, text, 262, 28, 95, 14),
        Item("STATIC", "Victory Level", 1472, text, 262, 44, 95, 10),
        Item("STATIC", "nn Victory Points", 1480, text, 262, 55, 95, 10),
        Item("STATIC", "Kills", 1486, text, 262, 68, 95, 12),
        Item("STATIC", "Men:", -1, text, 262, 81, 45, 9),
        Item("STATIC", "Side#1 Men Cas", 1474, text, 307, 81, 48, 9),
        Item("STATIC", "AFVs:", -1, text, 262, 90, 45, 9),
        Item("STATIC", "Side#1 AFV Cas", 1475, text, 307, 90, 48, 9),
        Item("STATIC", "Guns:", -1, text, 262, 99, 45, 9),
        Item("STATIC", "Side#1 Gun Cas", 1476, text, 307, 99, 48, 9),
        Item("STATIC", "Units Destroyed By:", 1495, text, 262, 111, 95, 10),
        Item("STATIC", "Fire:", -1, text, 262, 122, 45, 9),
        Item("STATIC", "Side#1 Units Killed", 1483, text, 307, 122, 48, 9),
        Item("STATIC", "Surrender:", -1, text, 262, 131, 45, 9),
        Item("STATIC", "Side#1 Unit Surrenders", 1489, text, 307, 131, 48, 9),
        Item("STATIC", "Disbanded:", -1, text, 262, 140, 45, 9),
        Item("STATIC", "Side#1", 2513, text, 307, 140, 48, 9),
        Item("STATIC", "Side #2", 1485, text, 262, 160, 95, 14),
        Item("STATIC", "Victory Level", 1473, text, 262, 176, 95, 10),
        Item("STATIC", "nn Victory Points", 1481, text, 262, 187, 95, 10),
        Item("STATIC", "Kills", 1487, text, 262, 200, 95, 12),
        Item("STATIC", "Men:", -1, text, 262, 213, 45, 9),
        Item("STATIC", "Side#2 Men Cas", 1477, text, 307, 213, 48, 9),
        Item("STATIC", "AFVs:", -1, text, 262, 222, 45, 9),
        Item("STATIC", "Side#2 AFV Cas", 1478, text, 307, 222, 48, 9),
        Item("STATIC", "Guns:", -1, text, 262, 231, 45, 9),
        Item("STATIC", "Side#2 Gun Cas", 1479, text, 307, 231, 48, 9),
        Item("STATIC", "Units Destroyed By:", 1494, text, 262, 243, 95, 10),
        Item("STATIC", "Fire:", -1, text, 262, 254, 45, 9),
        Item("STATIC", "Side#2 Unit Kills", 1491, text, 307, 254, 48, 9),
        Item("STATIC", "Surrender:", -1, text, 262, 263, 45, 9),
        Item("STATIC", "Side#2 Unit Surrenders", 1493, text, 307, 263, 48, 9),
        Item("STATIC", "Disbanded:", -1, text, 262, 272, 45, 9),
        Item("STATIC", "Side#2", 2514, text, 307, 272, 48, 9),
        Item("BUTTON", "End Game", 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 305, 90, 16),
        Item("BUTTON", "Review Final Situation", 2, button, 200, 305, 100, 16),
    };
    m.dialogs.emplace(end.id, end);
    m.bitmaps[kEndGameBackgroundBitmap] = {360, 512, 24, DrawEndGameBackground};
    // One ink per level, in the order of kStampBitmaps. The bars count down as the level goes up:
    // level 0 gets five and level 4 gets one.
    const Color inks[5] = {0x0000C0, 0x0050D0, 0x206020, 0x805000, 0x000080};
    for (int level = 0; level < 5; ++level) {
        const Color ink = inks[level];
        // Ink and level are captured by value because the drawing function is kept in the module
        // and can run long after this loop has ended.
        m.bitmaps[kStampBitmaps[level]] = {160, 72, 24, [ink, level](Image& i) { DrawStamp(i, ink, 5 - level); }};
    }
}

// The start-up options: the current resolution, or one of thirteen modes in
// three groups, each enabled when the display offers it.
// The map tools' cursors: the pointer, the pan cross, and for the other
// tools the pointer with a badge whose pattern tells them apart.
struct ToolCursorPen {
    // Colour image and mask of one cursor, held by reference, so a pen must not outlive the
    // drawing call that made it.
    platform::Image& picture;
    platform::Image& mask;
    // Sets the colour and blackens the mask at the same spot. In a Windows cursor mask black means
    // the picture shows and white lets the screen through, so a pixel coloured without its mask
    // would not appear properly. Points outside the cursor are dropped, which lets the shapes be
    // drawn without bounds checks of their own.
    void Plot(int x, int y, platform::Color c)
    {
        if (x < 0 || y < 0 || x >= platform::kCursorSize || y >= platform::kCursorSize)
            return;
        picture.SetColor(x, y, c);
        mask.SetColor(x, y, platform::RGB(0, 0, 0));
    }
};

void DrawToolCursorPointer(ToolCursorPen& pen)
{
    // A pointer from the hot spot (0, 0): white inside a black edge.
    for (int y = 0; y <= 15; ++y) {
        // The last column of the row. The shape widens to 6 at row 10 and 7 at row 11, then
        // narrows by one a row to 3 at row 15.
        const int right = y < 11 ? y * 2 / 3 : 7 - (y - 11);
        for (int x = 0; x <= right; ++x) {
            const bool edge = x == 0 || x == right || y == 15;
            pen.Plot(x, y, edge ? platform::RGB(0, 0, 0) : platform::RGB(255, 255, 255));
        }
    }
}

void DrawToolCursorCross(ToolCursorPen& pen)
{
    // Four arrows out from the middle (15, 15).
    for (int i = 3; i <= 27; ++i)
        for (int w = -1; w <= 1; ++w) {
            const platform::Color c = w == 0 ? platform::RGB(255, 255, 255) : platform::RGB(0, 0, 0);
            pen.Plot(i, 15 + w, c);
            pen.Plot(15 + w, i, c);
        }
    // The arrowheads go over the bar ends. Each starts as a single pixel at 1 or 29 and is nine
    // pixels wide four steps further in; 1 and 29 lie equally far from 15, which keeps the cross
    // centred on its hot spot.
    for (int d = 0; d <= 4; ++d)
        for (int w = -d; w <= d; ++w) {
            const platform::Color c = (w == -d || w == d) ? platform::RGB(0, 0, 0) : platform::RGB(255, 255, 255);
            pen.Plot(1 + d, 15 + w, c);
            pen.Plot(29 - d, 15 + w, c);
            pen.Plot(15 + w, 1 + d, c);
            pen.Plot(15 + w, 29 - d, c);
        }
}

void DrawToolCursorBadge(ToolCursorPen& pen, int pattern)
{
    // A 13 x 13 box at the lower right, its 3 x 3 cells dark by the pattern's bits.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const bool edge = x == 0 || y == 0 || x == 12 || y == 12;
            // Cells are numbered by rows from the top left, and the cell number is the bit to
            // test: x 5, y 9 gives row 2, column 1, so cell 7. The result stays within 0 to 8 even
            // on the border, where it is not used.
            const int cell = ((y - 1) / 4) * 3 + (x - 1) / 4;
            const bool dark = !edge && ((pattern >> cell) & 1) != 0;
            // The offset puts the box on pixels 17 to 29 both ways, clear of the pointer, which
            // ends at column 7 and row 15.
            pen.Plot(17 + x, 17 + y,
                     edge ? platform::RGB(0, 0, 0) : dark ? platform::RGB(140, 20, 20) : platform::RGB(255, 255, 220));
        }
}

void AddToolCursors(platform::ResourceModule& m)
{
    const int ids[] = {1876, 1877, 1878, 1879, 1881, 1882, 1884, 1885, 1886, 1888, 1890, 1892, 1893, 1894, 1895,
                       1896, 1897, 1898, 1899, 1900, 1901, 1902, 1903, 1904, 1905, 1906, 2410, 18880};
    // Patterns are handed out in list order, starting at 1 because 0 stands for no badge: 1876
    // gets 1, 1877 gets 2 and 1881 gets 3. An id inserted in the middle changes the badge of those
    // after it, so new ids are best added at the end. Nine cells allow patterns up to 511 before
    // two badges look alike.
    int pattern = 1;
    for (const int id : ids) {
        // The pan cross acts at its middle, so its hot spot is (15, 15) instead of the pointer's
        // tip. It leaves the loop early and uses up no pattern.
        if (id == 1878) {
            m.cursors[id] = {{15, 15}, [](platform::Image& picture, platform::Image& mask) {
                                 mask.Fill(platform::RGB(255, 255, 255));
                                 ToolCursorPen pen{picture, mask};
                                 DrawToolCursorCross(pen);
                             }};
            continue;
        }
        // 1879 is the plain pointer; it takes no number, so the count goes on unbroken with the
        // next id.
        const int badge = id == 1879 ? 0 : pattern++;
        m.cursors[id] = {{0, 0}, [badge](platform::Image& picture, platform::Image& mask) {
                             // The whole mask starts white, that is see-through, and the pen then
                             // blackens just the pixels it draws. Filling it after the drawing
                             // would wipe the shape out.
                             mask.Fill(platform::RGB(255, 255, 255));
                             ToolCursorPen pen{picture, mask};
                             DrawToolCursorPointer(pen);
                             if (badge != 0)
                                 DrawToolCursorBadge(pen, badge);
                         }};
    }
}

void AddStartupOptionsDialog(platform::ResourceModule& m)
{
    using namespace platform::styles;
    platform::DialogTemplate options;
    options.id = game_resources::kStartupOptionsDialog;
    options.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
    options.caption = "Startup Options";
    options.box = {0, 0, 354, 152};
    options.fontName = "Microsoft Sans Serif";
    options.pointSize = 8;
    // The mode buttons start disabled, so a mode cannot be chosen until code that knows the
    // display enables it.
    const std::uint32_t radio = WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_AUTORADIOBUTTON;
    const std::uint32_t group = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    // WS_GROUP stands on the "Match current" button and next on OK, so by the Windows rule all
    // radio buttons between them form one group: choosing a mode in one box clears a choice in
    // another. A WS_GROUP added to a box or mode would split that. The "Match current" button has
    // no WS_VISIBLE and starts hidden. %game% is stored as written and has to be replaced before
    // the text is shown.
    options.items = {
        Item("STATIC",
             "Before you run %game%, you must choose to either match the current screen resolution or specify one "
             "from the lists below.",
             1171, WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 7, 334, 22),
        Item("BUTTON", "Match current screen resolution", 1167, WS_CHILD | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON,
             11, 35, 123, 12),
        Item("BUTTON", "Full Screen", -1, group, 5, 60, 69, 59),
        Item("BUTTON", "1024 x 768", 1165, radio, 13, 72, 55, 10),
        Item("BUTTON", "1152 x 864", 1164, radio, 13, 83, 55, 10),
        Item("BUTTON", "1280 x 1024", 1169, radio, 13, 94, 55, 10),
        Item("BUTTON", "1600 x 1200", 6777, radio, 13, 105, 55, 10),
        Item("BUTTON", "Wide Screen   16 x 10", -1, group, 80, 60, 124, 69),
        Item("BUTTON", "1280 x 800", 6776, radio, 89, 72, 67, 10),
        Item("BUTTON", "1440 x 900", 6392, radio, 89, 83, 67, 10),
        Item("BUTTON", "1680 x 1050", 6778, radio, 89, 94, 67, 10),
        Item("BUTTON", "1920 x 1200", 6775, radio, 89, 105, 67, 10),
        Item("BUTTON", "2560 x 1600", 6779, radio, 89, 116, 67, 10),
        Item("BUTTON", "Wide Screen  16 x 9", -1, group, 210, 60, 136, 59),
        Item("BUTTON", "1366 x 768", 6780, radio, 221, 72, 76, 10),
        Item("BUTTON", "1600 x 900", 6781, radio, 221, 83, 76, 10),
        Item("BUTTON", "1920 x 1080", 6782, radio, 221, 94, 76, 10),
        Item("BUTTON", "2560 x 1440", 6783, radio, 221, 105, 76, 10),
        Item("BUTTON", "OK", 1, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 288, 133, 50, 14),
        Item("BUTTON", "Cancel", 2, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 215, 133, 50, 14),
    };
    m.dialogs.emplace(options.id, options);
}

platform::ResourceModule MakeGameResources()
{
    using namespace platform::styles;
    using namespace game_resources;
    platform::ResourceModule m;
    m.name = "Halberd";
    platform::DialogTemplate runUntil;
    runUntil.id = kRunUntilDialog;
    runUntil.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
    runUntil.caption = "Run Until...";
    runUntil.box = {0, 0, 186, 58};
    runUntil.fontName = "Microsoft Sans Serif";
    runUntil.pointSize = 8;
    const std::uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const std::uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // The plus buttons lie above the time and the matching minus buttons below it, in the same
    // columns at 20, 54 and 88. The "-" is what the time control holds until a time is written to
    // it.
    runUntil.items = {
        Item("STATIC", "Run until the following time", -1, label, 3, 3, 86, 10),
        Item("BUTTON", "+1 Hour", kPlusOneHour, button, 20, 15, 33, 11),
        Item("BUTTON", "+10 Mins", kPlusTenMinutes, button, 54, 15, 33, 11),
        Item("BUTTON", "+1 Min", kPlusOneMinute, button, 88, 15, 33, 11),
        Item("STATIC", "-", kRunUntilTime, label, 23, 28, 93, 11),
        Item("BUTTON", "-1 Hour", kMinusOneHour, button, 20, 42, 33, 11),
        Item("BUTTON", "-10 Mins", kMinusTenMinutes, button, 54, 42, 33, 11),
        Item("BUTTON", "-1 Min", kMinusOneMinute, button, 88, 42, 33, 11),
        Item("BUTTON", "OK", 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 129, 14, 50, 14),
        Item("BUTTON", "Cancel", 2, button, 129, 34, 50, 14),
    };
    m.dialogs.emplace(runUntil.id, runUntil);
    // Each helper adds entries under its own ids and reads nothing the others have added, so the
    // order of these calls is free.
    AddToolPalette(m);
    AddEndGameDialog(m);
    AddStartupOptionsDialog(m);
    AddToolCursors(m);
    return m;
}

} // namespace

const platform::ResourceModule& GameResources()
{
    // A local static is built on the first call, once even if several threads arrive together, and
    // later calls return the same object.
    static const platform::ResourceModule module = MakeGameResources();
    return module;
}

// Passes on an address, not a temporary: the module is static, so the pointer stays good until the
// program's statics are destroyed.
void RegisterGameResources() { platform::RegisterResourceModule(&GameResources()); }
