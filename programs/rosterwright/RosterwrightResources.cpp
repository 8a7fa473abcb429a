/*
 * Builds the dialog templates, the menu text and the icon's drawing routine in memory and hands
 * them out as resource modules. Each dialog has a function that fills its template, with Item
 * adding the flags that controls have in common, and MakeModule gathers the results under their
 * ids. RosterwrightResources is the way in: it keeps one finished module per kind, so callers
 * share the same constant objects. The ids come from the header and tie a template to the code
 * that looks it up.
 */
#include "RosterwrightResources.h"

#include "platform/dialogs.h"

#include <cmath>
#include <optional>

namespace rosterwright {

namespace {

using namespace platform::styles;
using platform::Color;
using platform::Image;
using platform::RGB;

// x, y, width and height as the dialog editor gives them.
platform::Rect Box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return {x, y, x + w, y + h}; }

// Adds the child and visible flags, so callers pass just the flags particular to their control. An
// id of -1 goes to items that need none of their own, and several items may carry it.
platform::DialogItemTemplate Item(const char* className, const char* text, std::int32_t id, std::uint32_t style,
                                  platform::Rect box, std::uint32_t exStyle = 0)
{
    return {className, text, id, WS_CHILD | WS_VISIBLE | style, exStyle, box};
}

// Box turns width and height into right and bottom edges. The log's Box(7, 153, 289, 100)
// therefore ends at 296 and 253, leaving a margin of 7 units inside the 303 by 260 dialog; a
// control that is moved or widened should respect it.
platform::DialogTemplate MainDialog()
{
    platform::DialogTemplate t;
    t.id = IDD_ROSTERWRIGHT_DIALOG;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    t.caption = "Rosterwright";
    t.box = Box(0, 0, 303, 260);
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    const std::uint32_t push = BS_PUSHBUTTON | WS_TABSTOP;
    const std::uint32_t check = BS_AUTOCHECKBOX | WS_TABSTOP;
    // The left edges of the check boxes show what belongs to what: All at 13, the groups under it
    // at 25, and the four kinds of equipment at 37 or 38.
    t.items = {
        Item("BUTTON", "New Estab File", IDC_NEW_ESTAB, push, Box(7, 7, 60, 14)),
        // Without this button the dialog could not open a file: it sits in the
        // gap between the two the dialog was drawn with.
        Item("BUTTON", "Open Estab File", IDC_OPEN_ESTAB, push, Box(71, 7, 66, 14)),
        Item("BUTTON", "Save Estab File As", IDC_SAVE_ESTAB_AS, push, Box(141, 7, 68, 14)),
        Item("STATIC", "<no estab file open>", IDC_FILE_LABEL, SS_LEFT | SS_NOPREFIX, Box(7, 26, 174, 8)),
        Item("BUTTON", "Export/Import", -1, BS_GROUPBOX, Box(7, 40, 162, 107)),
        Item("BUTTON", "All", IDC_ALL, check, Box(13, 51, 29, 10)),
        Item("BUTTON", "Equipment", IDC_EQUIPMENT, check, Box(25, 63, 51, 10)),
        Item("BUTTON", "Weapons", IDC_WEAPONS, check, Box(38, 75, 50, 10)),
        Item("BUTTON", "Vehicles", IDC_VEHICLES, check, Box(38, 87, 44, 10)),
        Item("BUTTON", "Radios", IDC_RADIOS, check, Box(37, 99, 38, 10)),
        Item("BUTTON", "Ammos", IDC_AMMOS, check, Box(37, 111, 39, 10)),
        Item("BUTTON", "Forces", IDC_FORCES, check, Box(25, 123, 34, 10)),
        Item("BUTTON", "Formation Effects", IDC_FORMATION_EFFECTS, check, Box(25, 135, 71, 10)),
        Item("BUTTON", "Import XML", IDC_IMPORT_XML, push, Box(103, 53, 58, 14)),
        Item("BUTTON", "Export XML", IDC_EXPORT_XML, push, Box(103, 70, 58, 14)),
        // The other commands get a column of their own right of the group box.
        Item("BUTTON", "Export HTML", IDC_EXPORT_HTML, push, Box(180, 45, 116, 14)),
        Item("BUTTON", "Export EXA Archive", IDC_EXPORT_EXA, push, Box(180, 62, 116, 14)),
        Item("BUTTON", "Import EXA Archive", IDC_IMPORT_EXA, push, Box(180, 79, 116, 14)),
        Item("BUTTON", "Remove Blank Pictures", IDC_REMOVE_BLANK_PICTURES, push, Box(180, 109, 116, 14)),
        Item("BUTTON", "Fix Bombard Capability", IDC_FIX_BOMBARD, push, Box(180, 126, 116, 14)),
        Item("EDIT", "", IDC_LOG, WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
             Box(7, 153, 289, 100), WS_EX_CLIENTEDGE),
    };
    return t;
}

// It has neither a button nor WS_SYSMENU, so the user gets nothing to close it with: the code that
// shows it must also take it down.
platform::DialogTemplate WaitBox()
{
    platform::DialogTemplate t;
    t.id = IDD_WAIT;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;
    t.caption = "Rosterwright";
    t.box = Box(0, 0, 208, 42);
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // IDC_WAIT_TEXT has the number 1017, as does the main dialog's IDC_FIX_BOMBARD, so the id
    // identifies this text only within the wait box.
    t.items = {Item("STATIC", "Please wait...", IDC_WAIT_TEXT, SS_CENTER | SS_NOPREFIX, Box(7, 13, 194, 22))};
    return t;
}

platform::DialogTemplate AboutBox()
{
    platform::DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    t.caption = "About Rosterwright";
    t.box = Box(0, 0, 235, 55);
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The text "#128" names the icon by number and must stay equal to IDR_MAINFRAME, under which
    // MakeModule files it.
    t.items = {
        Item("STATIC", "#128", -1, SS_ICON, Box(11, 17, 20, 20)),
        Item("STATIC", "Rosterwright Version 1.0", -1, SS_LEFT | SS_NOPREFIX, Box(40, 10, 119, 8)),
        Item("STATIC", "The establishment tool of Halberd", -1, SS_LEFT | SS_NOPREFIX, Box(40, 25, 130, 8)),
        Item("BUTTON", "OK", platform::IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, Box(178, 7, 50, 14)),
    };
    return t;
}

// The icon: a roster sheet with its lines and a red rank chevron on a steel-blue
// tile with rounded corners. Drawn on a 32-pixel grid scaled to the size asked for.
void DrawIcon(Image& picture, Image& mask)
{
    // The width alone sets the scale for both directions, so the picture must be square and the
    // mask at least as large.
    const std::int32_t size = picture.Width();
    const Color tile = RGB(52, 84, 122), rim = RGB(24, 40, 64), sheet = RGB(244, 240, 226), ink = RGB(40, 40, 40),
                chevron = RGB(196, 32, 32);
    // White in the mask means transparent. Everything starts that way, and the loop below blackens
    // the pixels that belong to the tile.
    mask.Fill(RGB(255, 255, 255));
    auto shade = [&](std::int32_t x, std::int32_t y) -> std::optional<Color> {
        // the 32-grid cell of the pixel's centre
        const double gx = (x + 0.5) * 32.0 / size, gy = (y + 0.5) * 32.0 / size;
        const double corner = 5;
        // The nearest point of the square from 5 to 27 serves as the centre for measuring. Along a
        // straight edge this leaves just the distance to that edge, while in a corner it gives the
        // distance to the centre of the rounding arc.
        const double cx = gx < corner ? corner : gx > 32 - corner ? 32 - corner : gx;
        const double cy = gy < corner ? corner : gy > 32 - corner ? 32 - corner : gy;
        const double d2 = (gx - cx) * (gx - cx) + (gy - cy) * (gy - cy);
        // At size 16 the first pixel has its centre at (1, 1), so d2 is 16 + 16 = 32, more than
        // 25, and the pixel stays transparent.
        if (d2 > corner * corner)
            return std::nullopt;
        // The rim is 1.5 cells wide. At size 32, pixel (1, 1) has d2 = 24.5, which lies between
        // 12.25 and 25 and so gets the rim colour.
        if (d2 > (corner - 1.5) * (corner - 1.5) || gx < 1.5 || gx > 30.5 || gy < 1.5 || gy > 30.5)
            return rim;
        if (gx >= 7 && gx < 25 && gy >= 5 && gy < 28) {
            // the sheet's lines, and the chevron in its top corner
            const double vx = gx - 20, vy = gy - 8;
            // The chevron's middle line is vy = 2.5 - |vx|. As y grows downwards, its tip is at
            // the bottom. At size 32, pixel (20, 10) gives vx = 0.5 and vy = 2.5, which is 0.5 off
            // the line and within the 1.1 allowed.
            if (vy > -2.5 && vy < 3.5 && std::abs(vy - (2.5 - std::abs(vx))) < 1.1 && std::abs(vx) < 3.5)
                return chevron;
            // A height of 1.5 cells keeps the lines visible when the icon is small: at size 16 the
            // pixel centres are 2 cells apart, and those at 15, 19 and 23 still hit one line each.
            for (double line : {14.0, 18.0, 22.0})
                if (gy >= line && gy < line + 1.5 && gx >= 10 && gx < 22)
                    return ink;
            // This shorter top line ends at 16, just before the chevron, which starts beyond 16.5.
            if (gy >= 8 && gy < 9.5 && gx >= 10 && gx < 16)
                return ink;
            return sheet;
        }
        return tile;
    };
    for (std::int32_t y = 0; y < size; ++y)
        for (std::int32_t x = 0; x < size; ++x)
            if (const auto c = shade(x, y)) {
                // Colour and mask have to be set together: a coloured pixel whose mask stayed
                // white would not show as part of the icon.
                picture.SetColor(x, y, *c);
                mask.SetColor(x, y, RGB(0, 0, 0));
            }
}

// Both kinds get the same contents; they differ in name and kind alone. A new dialog has to be
// added to the list here to be found.
platform::ResourceModule MakeModule(platform::ResourceModuleKind kind)
{
    platform::ResourceModule m;
    m.name = kind == platform::ResourceModuleKind::Program ? "rosterwright" : "librosterwright";
    m.kind = kind;
    // The elements of the braced list are constant, so the loop takes each by value and can then
    // move that copy into the map.
    for (platform::DialogTemplate t : {MainDialog(), WaitBox(), AboutBox()})
        m.dialogs.emplace(t.id, std::move(t));
    m.strings.emplace(IDS_ABOUTBOX, "&About Rosterwright...");
    // The entry holds the function and no pixels, so the size is decided by the images passed to
    // it.
    m.icons.emplace(IDR_MAINFRAME, platform::IconResource{DrawIcon});
    return m;
}

} // namespace

const platform::ResourceModule& RosterwrightResources(platform::ResourceModuleKind kind)
{
    // Both modules are built on the first call, whichever kind is asked for, and live until the
    // program ends, so the returned reference may be kept.
    static const platform::ResourceModule program = MakeModule(platform::ResourceModuleKind::Program);
    static const platform::ResourceModule library = MakeModule(platform::ResourceModuleKind::Library);
    return kind == platform::ResourceModuleKind::Program ? program : library;
}

} // namespace rosterwright
