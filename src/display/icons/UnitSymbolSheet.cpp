// The unit sheet's symbol cells, drawn by code. Military symbols are framed
// marks on 16 x 10 cells; picture symbols are side views of the equipment,
// facing right (the Axis set faces left); force sizes are the usual bars,
// crosses and dots of the echelon.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "display/icons/IconSheets.h"

using platform::Color;
using platform::Image;
using platform::RGB;

namespace {

constexpr Color kSheetBlack = RGB(0, 0, 0);
constexpr Color kSheetGrey = RGB(128, 128, 128);
// Pure white is the sheet's transparent colour: "white" cells are a shade off it.
constexpr Color kSheetWhite = RGB(250, 250, 250);
constexpr Color kSheetYellow = RGB(255, 224, 0);

// A pen over one cell: points relative to the cell's corner, clipped to it,
// optionally mirrored left to right.
class CellPen {
public:
    CellPen(Image& image, const platform::Rect& cell, Color ink, bool mirrored = false)
        : m_image(image), m_cell(cell), m_ink(ink), m_mirrored(mirrored)
    {
    }
    void Dot(int x, int y)
    {
        if (m_mirrored)
            x = m_cell.Width() - 1 - x;
        if (x >= 0 && y >= 0 && x < m_cell.Width() && y < m_cell.Height())
            m_image.SetColor(m_cell.left + x, m_cell.top + y, m_ink);
    }
    // Inclusive.
    void Box(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Dot(x, y);
    }
    void Frame(int x0, int y0, int x1, int y1)
    {
        Box(x0, y0, x1, y0);
        Box(x0, y1, x1, y1);
        Box(x0, y0, x0, y1);
        Box(x1, y0, x1, y1);
    }
    void Line(int x0, int y0, int x1, int y1)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            Dot(x0, y0);
            if (x0 == x1 && y0 == y1)
                return;
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
    // An ellipse outline inside the box.
    void Oval(int x0, int y0, int x1, int y1)
    {
        const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0, rx = (x1 - x0) / 2.0, ry = (y1 - y0) / 2.0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = (x - cx) / (rx + 0.5), dy = (y - cy) / (ry + 0.5);
                const double d = dx * dx + dy * dy;
                if (d <= 1.0 && d > 0.45)
                    Dot(x, y);
            }
    }
    void Disc(int cx, int cy, int r)
    {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r + r / 2)
                    Dot(cx + x, cy + y);
    }

private:
    Image& m_image;
    platform::Rect m_cell;
    Color m_ink;
    bool m_mirrored;
};

// The marks inside the frame (1, 1) to (14, 8) of a military symbol.
void MilitaryMark(CellPen& pen, int code)
{
    switch (code) {
    case 0: // infantry: the crossed frame
        pen.Line(1, 1, 14, 8);
        pen.Line(1, 8, 14, 1);
        break;
    case 1: // armour: a track
        pen.Oval(3, 2, 12, 7);
        break;
    case 2: // artillery: a round shot
        pen.Disc(7, 4, 1);
        pen.Dot(8, 5);
        break;
    case 3: // reconnaissance: one diagonal
        pen.Line(1, 8, 14, 1);
        break;
    case 4: // engineers: a span on two legs
        pen.Box(4, 3, 11, 3);
        pen.Box(4, 3, 4, 6);
        pen.Box(11, 3, 11, 6);
        pen.Box(7, 3, 8, 5);
        break;
    case 5: // anti-tank: a chevron
        pen.Line(1, 8, 7, 1);
        pen.Line(8, 1, 14, 8);
        break;
    case 6: // anti-aircraft: an arch
        pen.Oval(2, 4, 13, 13);
        break;
    case 7: // headquarters: the upper third barred
        pen.Box(1, 3, 14, 3);
        pen.Box(1, 1, 14, 2);
        break;
    case 8: // supply: the lower third barred
        pen.Box(1, 6, 14, 6);
        break;
    case 9: // mechanised infantry: the cross in a track
        pen.Line(1, 1, 14, 8);
        pen.Line(1, 8, 14, 1);
        pen.Oval(3, 2, 12, 7);
        break;
    case 10: // mortar: a round shot under an arrow
        pen.Disc(7, 6, 1);
        pen.Box(7, 2, 8, 4);
        pen.Dot(6, 3);
        pen.Dot(9, 3);
        break;
    case 11: // heavy weapons: two barrels
        pen.Box(4, 3, 11, 3);
        pen.Box(4, 6, 11, 6);
        pen.Box(11, 2, 12, 7);
        break;
    case 12: // rockets: two arrows
        for (int x : {4, 10}) {
            pen.Box(x, 3, x + 1, 7);
            pen.Dot(x - 1, 3);
            pen.Dot(x + 2, 3);
            pen.Box(x, 2, x + 1, 2);
        }
        break;
    case 13: // self-propelled artillery: the shot in a track
        pen.Disc(7, 4, 1);
        pen.Dot(8, 5);
        pen.Oval(2, 2, 13, 7);
        break;
    default: {
        // The codes without a fixed meaning: the code's six bits as blocks
        // on a 3 x 2 grid, a short bar beneath telling them from the figures above.
        const int n = code - 14 + 1;
        for (int bit = 0; bit < 6; ++bit)
            if (n & (1 << bit)) {
                const int x = 3 + (bit % 3) * 4, y = 2 + (bit / 3) * 3;
                pen.Box(x, y, x + 1, y + 1);
            }
        pen.Box(6, 7, 9, 7);
        break;
    }
    }
}

void DrawMilitarySymbol(Image& image, int code, bool grey)
{
    CellPen pen(image, icon_sheets::MilitarySymbolRect(code, grey), grey ? kSheetGrey : kSheetBlack);
    pen.Frame(0, 0, 15, 9);
    MilitaryMark(pen, code);
}

// Side views, facing right, within 16 x 10.
void PictureMark(CellPen& pen, int code)
{
    const auto tracks = [&](int x0, int x1) {
        pen.Box(x0, 7, x1, 9);
        for (int x = x0 + 1; x < x1; x += 3)
            pen.Dot(x, 8);
    };
    const auto wheels = [&](std::initializer_list<int> xs) {
        for (int x : xs)
            pen.Box(x, 8, x + 1, 9);
    };
    const auto man = [&](int x) {
        pen.Box(x, 1, x + 1, 2);
        pen.Box(x, 3, x + 1, 6);
        pen.Dot(x - 1, 7);
        pen.Dot(x + 2, 7);
        pen.Dot(x - 1, 8);
        pen.Dot(x + 2, 8);
    };
    switch (code) {
    case 0: // tank
        tracks(1, 13);
        pen.Box(2, 5, 12, 6);
        pen.Box(5, 3, 9, 4);
        pen.Box(10, 3, 15, 3);
        break;
    case 1: // assault gun: low, no turret
        tracks(1, 13);
        pen.Box(2, 4, 12, 6);
        pen.Box(13, 5, 15, 5);
        break;
    case 2: // light tank
        tracks(3, 11);
        pen.Box(4, 5, 10, 6);
        pen.Box(6, 4, 8, 4);
        pen.Box(9, 4, 12, 4);
        break;
    case 3: // armoured car
        wheels({2, 6, 11});
        pen.Box(1, 4, 13, 7);
        pen.Box(5, 2, 8, 3);
        pen.Box(9, 2, 14, 2);
        break;
    case 4: // artillery: a gun on two wheels, long trail
        pen.Line(1, 8, 8, 5);
        pen.Line(7, 5, 15, 1);
        pen.Disc(8, 7, 2);
        break;
    case 5: // anti-tank gun: low, with a shield
        pen.Line(1, 8, 6, 6);
        pen.Box(6, 4, 7, 7);
        pen.Box(7, 5, 15, 5);
        pen.Disc(6, 8, 1);
        break;
    case 6: // heavy flak: steep barrel on a cross mount
        pen.Box(2, 8, 13, 8);
        pen.Box(6, 6, 9, 7);
        pen.Line(8, 6, 14, 0);
        break;
    case 7: // light flak: short steep barrel
        pen.Box(4, 8, 11, 8);
        pen.Box(6, 6, 8, 7);
        pen.Line(8, 6, 11, 2);
        break;
    case 8: // rockets: a frame of tubes
        pen.Disc(4, 8, 1);
        pen.Disc(11, 8, 1);
        for (int i = 0; i < 3; ++i)
            pen.Line(3, 6 - i, 13, 2 - i);
        break;
    case 9: // self-propelled artillery
        tracks(1, 13);
        pen.Box(2, 5, 12, 6);
        pen.Box(3, 3, 8, 4);
        pen.Line(8, 3, 15, 0);
        break;
    case 10: // engineer: a pick
        pen.Line(3, 9, 10, 2);
        pen.Line(6, 1, 14, 5);
        break;
    case 11: // bridging: a lorry with a span
        wheels({2, 11});
        pen.Box(1, 5, 14, 7);
        pen.Box(0, 2, 15, 3);
        break;
    case 12: // mechanised infantry: a half-track
        pen.Box(1, 4, 14, 6);
        wheels({12});
        tracks(1, 8);
        break;
    case 13: // motorised infantry: a lorry
        wheels({2, 6, 11});
        pen.Box(1, 3, 9, 7);
        pen.Box(10, 5, 14, 7);
        pen.Box(11, 4, 13, 4);
        break;
    case 14: // infantry: two men
        man(4);
        man(10);
        break;
    case 15: // parachute: a canopy over a man
        pen.Oval(2, 0, 13, 7);
        pen.Box(7, 5, 8, 9);
        break;
    case 16: // HQ: a flag on a staff
        pen.Box(3, 0, 3, 9);
        pen.Box(4, 0, 12, 4);
        break;
    case 17: // heavy machine gun on its tripod
        pen.Box(3, 4, 14, 5);
        pen.Line(6, 6, 3, 9);
        pen.Line(7, 6, 10, 9);
        break;
    case 18: // mortar: tube on a plate
        pen.Line(5, 8, 11, 1);
        pen.Line(6, 8, 12, 1);
        pen.Box(2, 9, 9, 9);
        break;
    case 19: // base: a tent
        pen.Line(1, 9, 7, 2);
        pen.Line(8, 2, 14, 9);
        pen.Box(1, 9, 14, 9);
        break;
    case 20: // ammunition: three shells
        for (int x : {3, 7, 11}) {
            pen.Box(x, 3, x + 1, 9);
            pen.Dot(x, 2);
        }
        break;
    case 21: // fuel: a can
        pen.Frame(3, 2, 12, 9);
        pen.Line(4, 3, 11, 8);
        pen.Box(9, 0, 11, 1);
        break;
    case 22: // bridge: an arch on piers
        pen.Box(0, 3, 15, 4);
        pen.Box(2, 5, 3, 9);
        pen.Box(12, 5, 13, 9);
        pen.Oval(4, 5, 11, 12);
        break;
    case 23: // heavy tank: long hull, big turret
        tracks(0, 14);
        pen.Box(1, 4, 13, 6);
        pen.Box(4, 1, 10, 3);
        pen.Box(11, 2, 15, 2);
        break;
    case 24: // infantry gun: short barrel, big wheel
        pen.Line(1, 8, 6, 5);
        pen.Box(6, 4, 11, 5);
        pen.Disc(7, 7, 2);
        break;
    case 25: // manpack: a man bent under a load
        man(8);
        pen.Box(4, 2, 7, 5);
        break;
    case 26: // motorcycle
        pen.Disc(3, 7, 2);
        pen.Disc(12, 7, 2);
        pen.Line(3, 7, 8, 4);
        pen.Box(7, 3, 10, 4);
        pen.Line(10, 3, 12, 7);
        break;
    default:
        break;
    }
}

void DrawPictureSymbol(Image& image, int code, int colour, bool axis)
{
    const Color inks[3] = {kSheetBlack, kSheetWhite, kSheetYellow};
    CellPen pen(image, icon_sheets::PictureSymbolRect(code, colour, axis), inks[colour], axis);
    PictureMark(pen, code);
}

// Army group XXXXX down to section: crosses, bars and dots, centred on 18 x 7.
void DrawForceSize(Image& image, int code)
{
    CellPen pen(image, icon_sheets::ForceSizeRect(code), kSheetBlack);
    const auto crosses = [&](int n) {
        const int left = (18 - (n * 4 - 1)) / 2;
        for (int i = 0; i < n; ++i) {
            const int x = left + i * 4;
            pen.Line(x, 1, x + 2, 5);
            pen.Line(x, 5, x + 2, 1);
        }
    };
    const auto bars = [&](int n) {
        const int left = (18 - (n * 3 - 1)) / 2;
        for (int i = 0; i < n; ++i)
            pen.Box(left + i * 3, 1, left + i * 3, 5);
    };
    const auto dots = [&](int n) {
        const int left = (18 - (n * 4 - 2)) / 2;
        for (int i = 0; i < n; ++i)
            pen.Box(left + i * 4, 2, left + i * 4 + 1, 3);
    };
    switch (code) {
    case 0: crosses(4); pen.Box(1, 6, 16, 6); break; // army group
    case 1: crosses(4); break;                       // army
    case 2: crosses(3); break;                       // corps
    case 3: crosses(2); break;                       // division
    case 4: crosses(1); break;                       // brigade
    case 5: bars(3); break;                          // regiment
    case 6: bars(2); break;                          // battalion
    case 7: bars(1); break;                          // company
    case 8: dots(3); break;                          // platoon
    case 9: dots(2); break;                          // section
    default: break;
    }
}

constexpr Color kInfoGreen = RGB(0, 160, 0);
constexpr Color kInfoAmber = RGB(240, 168, 0);
constexpr Color kInfoRed = RGB(208, 0, 0);
// Rout statuses and combat power boxes 0 to 5 share their colours.
constexpr Color kInfoColours[icon_sheets::kInfoGlyphCount] = {kInfoGreen, kInfoGreen, kInfoAmber,
                                                              kInfoRed,   kInfoAmber, kInfoRed};

platform::Rect InfoGlyphCell(int code, int count, int top)
{
    if (code < 0 || code >= count)
        return {};
    return {88, 12 * code + top, 99, 12 * code + top + 11};
}

void DrawFacingGlyph(Image& image, int code)
{
    CellPen pen(image, icon_sheets::FacingRect(code), kSheetBlack);
    pen.Box(4, 4, 6, 6);
    switch (code) {
    case 0: pen.Box(1, 0, 9, 1); break;
    case 2: pen.Box(9, 1, 10, 9); break;
    case 4: pen.Box(1, 9, 9, 10); break;
    case 6: pen.Box(0, 1, 1, 9); break;
    // the four between: a stroke across the corner the unit faces
    case 1: pen.Line(4, 0, 10, 6); pen.Line(5, 0, 10, 5); break;
    case 3: pen.Line(10, 4, 4, 10); pen.Line(10, 5, 5, 10); break;
    case 5: pen.Line(0, 4, 6, 10); pen.Line(0, 5, 5, 10); break;
    case 7: pen.Line(0, 6, 6, 0); pen.Line(0, 5, 5, 0); break;
    default: break;
    }
}

void DrawDeploymentGlyph(Image& image, int code)
{
    CellPen pen(image, icon_sheets::DeploymentRect(code), kSheetBlack);
    switch (code) {
    case 0: // on the move: an arrow
        pen.Box(1, 5, 7, 5);
        pen.Line(5, 2, 8, 5);
        pen.Line(5, 8, 8, 5);
        break;
    case 1: // taking cover: a low mound
        pen.Box(0, 9, 10, 9);
        pen.Line(2, 8, 4, 6);
        pen.Box(4, 5, 6, 5);
        pen.Line(6, 6, 8, 8);
        break;
    case 2: // deployed: a line with three posts
        pen.Box(0, 8, 10, 9);
        for (int x : {1, 5, 9})
            pen.Box(x, 4, x, 7);
        break;
    case 3: // dug in: a trench
        pen.Box(1, 3, 1, 9);
        pen.Box(9, 3, 9, 9);
        pen.Box(1, 9, 9, 9);
        break;
    case 4: // entrenched: two trenches one inside the other
        pen.Box(0, 2, 0, 10);
        pen.Box(10, 2, 10, 10);
        pen.Box(0, 10, 10, 10);
        pen.Box(3, 4, 3, 7);
        pen.Box(7, 4, 7, 7);
        pen.Box(3, 7, 7, 7);
        break;
    case 5: // fortified: a blockhouse with battlements
        pen.Box(1, 5, 9, 10);
        for (int x : {1, 4, 7})
            pen.Box(x, 2, x + 2, 4);
        break;
    default: break;
    }
}

void DrawRoutGlyph(Image& image, int code)
{
    CellPen pen(image, icon_sheets::RoutStatusRect(code), kInfoColours[code]);
    if (code == 1 || code == 4 || code == 5) {
        pen.Box(2, 2, 8, 8);
        return;
    }
    const bool up = code == 0;
    for (int i = 0; i < 5; ++i) {
        const int row = up ? 1 + i : 9 - i;
        pen.Box(5 - i, row, 5 + i, row);
    }
    pen.Box(4, up ? 6 : 1, 6, up ? 9 : 4);
}

// Channel by channel from a at row 0 to b at row 47.
Color GaugeShade(Color a, Color b, int row, int rows)
{
    const auto mix = [&](int shift) {
        const int ca = int(a >> shift) & 0xFF, cb = int(b >> shift) & 0xFF;
        return (ca + (cb - ca) * row / (rows - 1)) & 0xFF;
    };
    return RGB(uint8_t(mix(0)), uint8_t(mix(8)), uint8_t(mix(16)));
}

void DrawGaugeGradient(Image& image, int kind)
{
    static const Color ends[icon_sheets::kGaugeKindCount][2] = {
        {RGB(0, 0, 96), RGB(176, 200, 250)},   {RGB(112, 0, 0), RGB(250, 190, 190)},
        {RGB(0, 80, 0), RGB(190, 250, 190)},   {RGB(96, 56, 16), RGB(240, 220, 180)},
        {RGB(48, 48, 48), RGB(224, 224, 224)}, {RGB(0, 32, 160), RGB(150, 210, 250)},
        {RGB(208, 0, 0), RGB(0, 176, 0)},
    };
    const int top = 48 * kind + 1;
    for (int row = 0; row < 48; ++row) {
        Color c;
        if (kind == 6) // red through yellow to green
            c = row < 24 ? GaugeShade(RGB(208, 0, 0), RGB(240, 224, 0), row, 24)
                         : GaugeShade(RGB(240, 224, 0), RGB(0, 176, 0), row - 24, 24);
        else
            c = GaugeShade(ends[kind][0], ends[kind][1], row, 48);
        for (int x = 101; x <= 109; ++x)
            image.SetColor(x, top + row, c);
    }
}

void DrawEquipmentPicture(Image& image, int index)
{
    CellPen pen(image, icon_sheets::EquipmentPictureRect(index), kSheetBlack);
    switch (index) {
    case 0: // a tank: hull, turret and gun, tracks
        pen.Box(14, 1, 24, 4);
        pen.Box(25, 2, 37, 2);
        pen.Box(4, 5, 33, 8);
        pen.Oval(2, 8, 35, 12);
        break;
    case 1: // a lorry: cab and covered load
        pen.Box(0, 1, 17, 7);
        pen.Box(19, 3, 27, 7);
        pen.Disc(5, 9, 1);
        pen.Disc(13, 9, 1);
        pen.Disc(23, 9, 1);
        break;
    case 2: // a field gun: barrel, shield, wheel and trail
        pen.Line(8, 6, 21, 1);
        pen.Box(7, 4, 9, 9);
        pen.Oval(5, 7, 12, 12);
        pen.Line(9, 10, 0, 12);
        break;
    case 3: // a rifleman
        pen.Disc(6, 1, 1);
        pen.Box(5, 3, 7, 7);
        pen.Line(5, 8, 3, 12);
        pen.Line(7, 8, 9, 12);
        pen.Line(2, 7, 12, 1);
        break;
    case 4: // a mortar on its base plate
        pen.Line(3, 10, 10, 1);
        pen.Line(4, 10, 11, 1);
        pen.Box(0, 11, 13, 12);
        pen.Line(9, 5, 12, 10);
        break;
    case 5: // a motorcycle with its rider
        pen.Oval(0, 7, 6, 12);
        pen.Oval(15, 7, 21, 12);
        pen.Box(5, 6, 16, 7);
        pen.Disc(10, 1, 1);
        pen.Box(9, 3, 11, 5);
        break;
    default: break;
    }
}

} // namespace

platform::Rect icon_sheets::FacingRect(int code) { return InfoGlyphCell(code, kFacingCount, 1); }
platform::Rect icon_sheets::DeploymentRect(int code) { return InfoGlyphCell(code, kInfoGlyphCount, 97); }
platform::Rect icon_sheets::RoutStatusRect(int code) { return InfoGlyphCell(code, kInfoGlyphCount, 169); }
platform::Rect icon_sheets::CombatPowerRect(int code) { return InfoGlyphCell(code, kInfoGlyphCount, 241); }

platform::Rect icon_sheets::GaugeWindowRect(int kind, int offset)
{
    if (kind < 0 || kind >= kGaugeKindCount || offset < 0 || offset > 34)
        return {};
    return {101, 48 * kind + 1 + offset, 110, 48 * kind + 10 + offset};
}

platform::Rect icon_sheets::EquipmentPictureRect(int index)
{
    static const platform::Rect rects[kEquipmentPictureCount] = {
        {0, 0, 38, 13}, {39, 0, 68, 11}, {69, 0, 91, 13}, {92, 0, 106, 13}, {107, 0, 121, 13}, {0, 14, 22, 27}};
    if (index < 0 || index >= kEquipmentPictureCount)
        return {};
    const platform::Rect& r = rects[index];
    return {r.left + 2, r.top + 536, r.right + 2, r.bottom + 536};
}

platform::Rect icon_sheets::MilitarySymbolRect(int code, bool grey)
{
    if (code < 0 || code >= kMilitarySymbolCount)
        return {};
    const int left = (code % 5) * 17 + 1, top = (code / 5) * 11 + 1 + (grey ? 110 : 0);
    return {left, top, left + 16, top + 10};
}

platform::Rect icon_sheets::PictureSymbolRect(int code, int colour, bool axis)
{
    if (code < 0 || code >= kPictureSymbolCount || colour < 0 || colour > 2)
        return {};
    const int row = code / 5 + 6 * colour;
    const int left = (code % 5) * 17 + 2, top = row * 13 + (axis ? 595 : 222);
    return {left, top, left + 16, top + 10};
}

platform::Rect icon_sheets::ForceSizeRect(int code)
{
    if (code < 0 || code >= kForceSizeCount)
        return {};
    const int left = (code % 5) * 19 + 2, top = (code / 5) * 8 + 456;
    return {left, top, left + 18, top + 7};
}

void icon_sheets::DrawUnitSymbolCells(Image& image)
{
    for (int code = 0; code < kMilitarySymbolCount; ++code) {
        DrawMilitarySymbol(image, code, false);
        DrawMilitarySymbol(image, code, true);
    }
    for (int axis = 0; axis < 2; ++axis)
        for (int colour = 0; colour < 3; ++colour)
            for (int code = 0; code < kPictureSymbolCount; ++code)
                DrawPictureSymbol(image, code, colour, axis != 0);
    for (int code = 0; code < kForceSizeCount; ++code)
        DrawForceSize(image, code);
    // the bridge glyph: a span on two piers
    CellPen bridge(image, kBridgeGlyphRect, kSheetBlack);
    bridge.Box(0, 1, 4, 1);
    bridge.Box(0, 2, 0, 4);
    bridge.Box(4, 2, 4, 4);
    for (int code = 0; code < kFacingCount; ++code)
        DrawFacingGlyph(image, code);
    for (int code = 0; code < kInfoGlyphCount; ++code) {
        DrawDeploymentGlyph(image, code);
        DrawRoutGlyph(image, code);
        CellPen box(image, CombatPowerRect(code), kInfoColours[code]);
        box.Box(1, 1, 9, 9);
    }
    for (int kind = 0; kind < kGaugeKindCount; ++kind)
        DrawGaugeGradient(image, kind);
    for (int index = 0; index < kEquipmentPictureCount; ++index)
        DrawEquipmentPicture(image, index);
}
