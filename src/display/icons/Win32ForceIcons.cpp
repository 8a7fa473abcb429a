/*
 * Paints unit symbols on a caller's device context by laying cells of the unit sheet, small-font
 * text and an 11 x 11 info box over a bevelled frame. The frame goes first, because it fills the
 * areas the later pieces lie on. Cell positions come from the icon_sheets functions, which answer
 * a code outside their set with an empty rectangle, and the drawing methods then leave that piece
 * out. Map symbols take their data from a GameAnimForceData snapshot and its options, catalogue
 * symbols from an EstabForceIcon alone.
 */
#include "display/icons/Win32ForceIcons.h"

#include <cctype>
#include <optional>

#include "display/animation/GameAnimForceData.h"
#include "display/icons/IconResources.h"
#include "display/icons/IconSheets.h"
#include "display/icons/Win32TaskIcons.h"
#include "scenario/units/ScenBaseForce.h"
#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRImage.h"
#include "foundation/base/ZRMapViewOptions.h"

namespace {


// The detour through unsigned char is needed because toupper is undefined for negative values,
// which bytes above 127 become where char is signed.
char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Calls draw(glyph, point) for every character with a glyph, advancing as GetTextWidth does.
template <typename Draw>
void EachSheetGlyph(platform::Point at, const std::string& text, Draw&& draw)
{
    platform::Point p = at;
    for (const char c : text) {
        // A space takes the same path as a character without a glyph: an empty rectangle, two
        // pixels of advance and no call to draw.
        const platform::Rect glyph = c == ' ' ? platform::Rect{} : Win32ForceIcons::GetGlyphRect(Folded(c));
        if (glyph.IsEmpty()) {
            p.x += 2;
            continue;
        }
        draw(glyph, p);
        // One blank column follows each glyph, so a 4-pixel glyph moves the pen 5. GetTextWidth
        // must count the same way, or centred text drifts.
        p.x += glyph.Width() + 1;
    }
}

platform::Color SymbolColourOf(const ZRColor& colour) { return colour.GetColor(); }

// Inclusive corners.
void SymbolSolid(platform::DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, platform::Color c)
{
    // FillRect leaves out the right and bottom edges, hence the + 1. Reversed corners draw
    // nothing, so a frame too small for one of its parts simply loses that part.
    if (x1 >= x0 && y1 >= y0)
        dc.FillRect({x0, y0, x1 + 1, y1 + 1}, c);
}

// A symbol's colours, tinted by the snapshot's filter when the caller asks for it.
class SymbolColours {
public:
    // The filter is fetched once per symbol. It stays empty when the options do not ask for it or
    // the snapshot has none, and colours then pass through unchanged.
    SymbolColours(const GameAnimForceData& data, const ForceIconOptions& options)
        : m_filter(options.IsColourFilter() ? data.GetColourFilter() : std::nullopt)
    {
    }
    platform::Color operator()(const ZRColor& colour) const
    {
        return (m_filter ? m_filter->Apply(colour) : colour).GetColor();
    }

private:
    std::optional<GameAnimColourFilter> m_filter;
};

bool SymbolVisible(platform::DeviceContext& dc, const platform::Rect& r) { return !r.Intersect(dc.GetClipBox()).IsEmpty(); }

} // namespace

// The sheet's module joins the search chain with the first user, so that any
// program or test that draws the version text finds the font.
Win32ForceIcons::Win32ForceIcons() : GameIcons(kUnitSheetBitmap) { RegisterIconResources(); }

Win32ForceIcons& Win32ForceIcons::GetInstance()
{
    // Built on the first call, which also runs the constructor's resource registration before
    // anything is drawn through the instance.
    static Win32ForceIcons icons;
    return icons;
}

// Turns an image of 16-bit pixels, five bits a channel, into a screen-compatible bitmap. False
// means that the bitmap could not be created; if GetPixels yields no block, no pixel is set and
// the result is still true.
bool Win32ForceIcons::ConvertImageToBitmap(ZRImage& image, BetterBitmap& bitmap)
{
    platform::DeviceContext screen;
    if (!CreateScreenCompatibleBitmap(bitmap, screen, image.GetWidth(), image.GetHeight()))
        return false;
    platform::DeviceContext memory;
    // The surface selected before is kept so that it can be put back at the end, which frees the
    // bitmap from this context before the caller uses it.
    const platform::DrawSurface before = memory.Select(bitmap);
    // Only the rows that the block holds: a damaged record may hold fewer than its height.
    int rows = 0;
    if (const uint16_t* words = image.GetPixels(rows)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(words);
        // Rows are stepped by their stored length, which may exceed the width when rows are
        // padded.
        const int wordsPerRow = image.GetRowBytes() / 2;
        // Stretches 0 to 31 over 0 to 255 with both ends exact: 31 gives 255, and 16 gives 4080 /
        // 31 = 131.
        auto widen = [](unsigned v) { return static_cast<uint8_t>(v * 255 / 31); };
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < image.GetWidth(); ++j) {
                // stored high byte first
                const uint8_t* p = bytes + 2 * (static_cast<size_t>(j) + static_cast<size_t>(i) * wordsPerRow);
                // Putting the word together from single bytes makes the result independent of the
                // machine's byte order. Bytes 7C 00 give 0x7C00, red 31 with green and blue 0, so
                // the pixel becomes (255, 0, 0).
                const unsigned v = (static_cast<unsigned>(p[0]) << 8) | p[1];
                memory.SetPixel(j, i, platform::RGB(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31)));
            }
        // Paired with a GetPixels that returned a block, so it stays inside the branch.
        image.ReleasePixels();
    }
    memory.Select(before);
    return true;
}

platform::Rect Win32ForceIcons::GetGlyphRect(char c) { return icon_sheets::UnitSheetGlyphRect(c); }

// Tests the character as it stands, without folding: a lower-case letter has no glyph here,
// although the text methods draw it as its capital.
bool Win32ForceIcons::IsGlyphChar(char c) { return !GetGlyphRect(c).IsEmpty(); }

// A character without a glyph (labels come from files and may hold any byte)
// advances like a space.
int32_t Win32ForceIcons::GetTextWidth(const std::string& text)
{
    // The sum includes the blank column after the last glyph. Two 4-pixel glyphs with a space
    // between them measure 5 + 2 + 5 = 12.
    int32_t width = 0;
    for (const char c : text) {
        const platform::Rect glyph = c == ' ' ? platform::Rect{} : GetGlyphRect(Folded(c));
        width += glyph.IsEmpty() ? 2 : glyph.Width() + 1;
    }
    return width;
}

// Stricter than the drawing methods, which accept any text: a space or a lower-case letter fails,
// since neither has a glyph of its own. An empty text has no character to fail on, and the width
// must stay below that of the large symbol.
bool Win32ForceIcons::IsValidLabel(const std::string& text)
{
    for (const char c : text)
        if (!IsGlyphChar(c))
            return false;
    return GetTextWidth(text) < kLargeWidth;
}

void Win32ForceIcons::DrawText(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                               platform::Color colour)
{
    GameIconsDC sheet(*this);
    // one pass over the whole text for each of the two steps
    auto eachGlyph = [&](auto&& draw) { EachSheetGlyph(at, text, draw); };
    // The order matters: the mask is begun, cut for the whole text, and only then are the colours
    // set and the glyphs painted. Both passes start again from the same point, so each glyph is
    // painted exactly where its mask was cut.
    sheet.BeginMaskedText(dc);
    eachGlyph([&](const platform::Rect& glyph, platform::Point p) { sheet.CutMask(glyph, dc, p); });
    sheet.SetColours(dc, colour, platform::RGB(0, 0, 0));
    eachGlyph([&](const platform::Rect& glyph, platform::Point p) { sheet.PaintMask(glyph, dc, p); });
}

void Win32ForceIcons::DrawCentredText(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                                      platform::Color colour)
{
    // Only x is centred; y passes through unchanged. Halving rounds down, so a width of 13 starts
    // 6 pixels left of the point.
    DrawText(dc, {at.x - GetTextWidth(text) / 2, at.y}, text, colour);
}

void Win32ForceIcons::DrawTextOnColour(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                                       platform::Color colour, platform::Color background)
{
    GameIconsDC sheet(*this);
    // Set once for the whole run of glyphs. Only glyph cells are drawn, not the blank columns and
    // spaces between them, so the area should already hold the background colour, as the face does
    // when a designation is drawn.
    sheet.SetColours(dc, colour, background);
    EachSheetGlyph(at, text, [&](const platform::Rect& glyph, platform::Point p) { sheet.DrawTwoColour(glyph, dc, p); });
}

void Win32ForceIcons::DrawCentredTextOnColour(platform::DeviceContext& dc, platform::Point at,
                                              const std::string& text, platform::Color colour,
                                              platform::Color background)
{
    DrawTextOnColour(dc, {at.x - GetTextWidth(text) / 2, at.y}, text, colour, background);
}

// Mode 0 selects the military symbols and 1 the picture symbols; the symbol methods below branch
// on these two values.
int ForceIconOptions::GetSymbolMode() const { return m_options.GetMilitarySymbols() ? 0 : 1; }

// The value is used directly as the case number in DrawInfoBox.
int32_t ForceIconOptions::GetUnitInfoBox() const { return m_options.GetSymbolType(); }

platform::Color Win32ForceIcons::BlendColours(platform::Color a, platform::Color b)
{
    // Each channel is averaged by itself, so that no carry runs into its neighbour, and the
    // division happens before the shift back. Halves round down: 255 and 0 give 127.
    const auto channel = [&](int shift) { return (((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu)) / 2 << shift; };
    return static_cast<platform::Color>(channel(0) | channel(8) | channel(16));
}

// Draws a raised panel of w by h, split by a dark row at offset s into the face above and the
// strip below. With s = 23 the face fills rows 2 to 22 and the strip starts at row 24. The black
// outline stops one pixel short of the corners, so the four corner pixels keep what was there and
// the panel looks rounded.
void Win32ForceIcons::DrawBevelFrame(platform::DeviceContext& dc, platform::Point at, int32_t w, int32_t h,
                                     int32_t s, bool small, platform::Color face, platform::Color light,
                                     platform::Color dark, platform::Color strip)
{
    const int32_t x = at.x, y = at.y;
    const platform::Color black = platform::RGB(0, 0, 0);
    SymbolSolid(dc, x + 1, y, x + w - 2, y, black);
    SymbolSolid(dc, x + 1, y + h - 1, x + w - 2, y + h - 1, black);
    SymbolSolid(dc, x, y + 1, x, y + h - 2, black);
    SymbolSolid(dc, x + w - 1, y + 1, x + w - 1, y + h - 2, black);
    // The light row ends one pixel before the dark right-hand column, which therefore owns the top
    // right corner of the bevel.
    SymbolSolid(dc, x + 1, y + 1, x + w - 3, y + 1, light);
    SymbolSolid(dc, x + 1, y + 1, x + 1, y + s - 1, light);
    SymbolSolid(dc, x + 1, y + h - 2, x + w - 2, y + h - 2, dark);
    SymbolSolid(dc, x + w - 2, y + 1, x + w - 2, y + h - 2, dark);
    SymbolSolid(dc, x + 1, y + s + (small ? 1 : 0), x + 1, y + h - 2, dark);
    SymbolSolid(dc, x + 1, y + s, x + w - 2, y + s, dark);
    SymbolSolid(dc, x + 2, y + 2, x + w - 3, y + s - 1, face);
    SymbolSolid(dc, x + 2, y + s + 1, x + w - 3, y + h - 3, strip);
}

// A cloth of 4 x 3 pixels on a staff two rows longer. The column beside the staff is a half-tone
// of flag and background, so the background passed must be the colour already lying beneath.
void Win32ForceIcons::DrawHQFlag(platform::DeviceContext& dc, platform::Point at, platform::Color flag,
                                 platform::Color background)
{
    SymbolSolid(dc, at.x, at.y, at.x + 3, at.y + 2, flag);
    SymbolSolid(dc, at.x, at.y + 3, at.x, at.y + 4, flag);
    SymbolSolid(dc, at.x + 1, at.y + 3, at.x + 1, at.y + 4, BlendColours(flag, background));
}

void Win32ForceIcons::DrawMilitarySymbol(platform::DeviceContext& dc, platform::Point at, int code, int symbolColour)
{
    // Only colour 1 picks the grey set; any other value gives black.
    const platform::Rect cell = icon_sheets::MilitarySymbolRect(code, symbolColour == 1);
    if (cell.IsEmpty())
        return;
    GameIconsDC sheet(*this);
    sheet.DrawTransparent(dc, at, cell);
}

void Win32ForceIcons::DrawPictureSymbol(platform::DeviceContext& dc, platform::Point at, int code, int symbolColour,
                                        bool axis)
{
    // Colours other than 1 (white) and 2 (yellow) fall back to the black band, so an unexpected
    // colour still shows a symbol.
    const int band = symbolColour == 1 || symbolColour == 2 ? symbolColour : 0;
    // Code 7 in white, for example, is row 1 + 6 = 7 and column 2, a cell at (36, 313), or at (36,
    // 686) in the mirrored Axis set.
    const platform::Rect cell = icon_sheets::PictureSymbolRect(code, band, axis);
    if (cell.IsEmpty())
        return;
    GameIconsDC sheet(*this);
    sheet.DrawTransparent(dc, at, cell);
}

void Win32ForceIcons::DrawSizeGlyph(platform::DeviceContext& dc, platform::Point at, int code, platform::Color glyph,
                                    platform::Color background)
{
    // Takes codes 0 to 9; for any other the strip stays as the frame left it.
    const platform::Rect cell = icon_sheets::ForceSizeRect(code);
    if (cell.IsEmpty())
        return;
    GameIconsDC sheet(*this);
    sheet.SetColours(dc, glyph, background);
    sheet.DrawTwoColour(cell, dc, at);
}

void Win32ForceIcons::DrawBridgeGlyph(platform::DeviceContext& dc, platform::Point at, platform::Color glyph,
                                      platform::Color background)
{
    GameIconsDC sheet(*this);
    sheet.SetColours(dc, glyph, background);
    sheet.DrawTwoColour(icon_sheets::kBridgeGlyphRect, dc, at);
}

void Win32ForceIcons::DrawForceIcon(platform::DeviceContext& dc, platform::Point at, const GameAnimForceData& data,
                                    const ForceIconOptions& options)
{
    const int32_t x = at.x, y = at.y;
    // Leaves early when the symbol lies wholly outside the clip box, before any colour is worked
    // out or sheet opened.
    if (!SymbolVisible(dc, {x, y, x + kLargeWidth, y + kLargeHeight}))
        return;
    const EstabForceIcon& icon = data.GetIcon();
    // The filter tints the frame, the strip and the texts. The symbol cells keep the colours of
    // the sheet, because they are drawn transparently without a colour argument.
    const SymbolColours colours(data, options);
    const platform::Color face = colours(icon.GetBackgroundColor());
    const platform::Color designation = colours(icon.GetDesignationColor());
    const platform::Color strip = colours(data.GetCommandBackgroundColour());
    const platform::Color stripText = colours(data.GetCommandTextColour());
    GameIconsDC sheet(*this);
    // Must come before all other pieces, since it fills both face and strip. The divider at 23
    // puts the strip's first row at 24, where the size glyph begins.
    DrawBevelFrame(dc, at, kLargeWidth, kLargeHeight, 23, false, face, colours(icon.GetBackgroundLightColor()),
                   colours(icon.GetBackgroundDarkColor()), strip);
    if (!data.GetDesignation().empty())
        DrawCentredTextOnColour(dc, {x + 18, y + 15}, data.GetDesignation(), designation, face);
    DrawSizeGlyph(dc, {x + 9, y + 24}, icon.GetForceSizeIcon(), stripText, strip);
    // Flag and bridge share one place on the strip, so a headquarters that has bridges shows only
    // its flag.
    if (icon.IsHQ())
        DrawHQFlag(dc, {x + 3, y + 25}, stripText, strip);
    else if (data.GetBridgeCount() > 0)
        DrawBridgeGlyph(dc, {x + 3, y + 25}, stripText, strip);
    const int mode = options.GetSymbolMode();
    if (mode == 0)
        DrawMilitarySymbol(dc, {x + 3, y + 3}, icon.GetMilitarySymbol(), icon.GetSymbolColor());
    else if (mode == 1)
        DrawPictureSymbol(dc, {x + 3, y + 3}, icon.GetPictureSymbol(), icon.GetSymbolColor(), data.IsAxis());
    DrawInfoBox(dc, {x + kInfoBoxOffset.x, y + kInfoBoxOffset.y}, data, options.GetUnitInfoBox());
    // Zero stands for no recent combat. DrawActivityMarker itself ignores codes outside 1 to 4.
    if (data.GetRecentCombat() != 0)
        DrawActivityMarker(dc, {x + kActivityMarkerOffset.x, y + kActivityMarkerOffset.y}, data.GetRecentCombat());
}

// The reduced symbol has no designation, info box or activity marker. Its divider sits at 14
// instead of 23, so everything on the strip moves up by the same 9 rows: the size glyph from 24 to
// 15, the flag from 25 to 16.
void Win32ForceIcons::DrawSmallForceIcon(platform::DeviceContext& dc, platform::Point at,
                                         const GameAnimForceData& data, const ForceIconOptions& options)
{
    const int32_t x = at.x, y = at.y;
    if (!SymbolVisible(dc, {x, y, x + kSmallSize, y + kSmallSize}))
        return;
    const EstabForceIcon& icon = data.GetIcon();
    const SymbolColours colours(data, options);
    const platform::Color strip = colours(data.GetCommandBackgroundColour());
    const platform::Color stripText = colours(data.GetCommandTextColour());
    GameIconsDC sheet(*this);
    DrawBevelFrame(dc, at, kSmallSize, kSmallSize, 14, true, colours(icon.GetBackgroundColor()),
                   colours(icon.GetBackgroundLightColor()), colours(icon.GetBackgroundDarkColor()), strip);
    DrawSizeGlyph(dc, {x + 4, y + 15}, icon.GetForceSizeIcon(), stripText, strip);
    if (icon.IsHQ())
        DrawHQFlag(dc, {x + 3, y + 16}, stripText, strip);
    else if (data.GetBridgeCount() > 0)
        DrawBridgeGlyph(dc, {x + 3, y + 16}, stripText, strip);
    const int mode = options.GetSymbolMode();
    if (mode == 0)
        DrawMilitarySymbol(dc, {x + 4, y + 3}, icon.GetMilitarySymbol(), icon.GetSymbolColor());
    else if (mode == 1)
        DrawPictureSymbol(dc, {x + 4, y + 3}, icon.GetPictureSymbol(), icon.GetSymbolColor(), data.IsAxis());
}

namespace {

// Uses the pen that the caller has selected. The sides lie w / 2 and h / 2 from the centre, so
// they are 2 * (w / 2) apart: 14 for a w of 14 or 15. The last stroke returns to the first corner
// to close the figure.
void OutlineOfSymbolSize(platform::DeviceContext& dc, platform::Point c, int32_t w, int32_t h)
{
    dc.MoveTo(c.x - w / 2, c.y - h / 2);
    dc.LineTo(c.x + w / 2, c.y - h / 2);
    dc.LineTo(c.x + w / 2, c.y + h / 2);
    dc.LineTo(c.x - w / 2, c.y + h / 2);
    dc.LineTo(c.x - w / 2, c.y - h / 2);
}

} // namespace

void Win32ForceIcons::DrawOutlineMarker(platform::DeviceContext& dc, platform::Point centre)
{
    OutlineOfSymbolSize(dc, centre, kLargeWidth, kLargeHeight);
}

void Win32ForceIcons::DrawSmallOutlineMarker(platform::DeviceContext& dc, platform::Point centre)
{
    OutlineOfSymbolSize(dc, centre, kSmallSize, kSmallSize);
}

// Draws a cross in the command's colour with an outline that is yellow when selected and black
// otherwise. The point is near the foot of the upright, with the arms 8 pixels above it. The
// command colour is used without the snapshot's filter.
void Win32ForceIcons::DrawEliminatedMarker(platform::DeviceContext& dc, platform::Point at,
                                           const GameAnimForceData& data, bool selected)
{
    const int32_t px = at.x, py = at.y;
    const platform::Color edge = selected ? platform::RGB(255, 255, 0) : platform::RGB(0, 0, 0);
    const platform::Color core = SymbolColourOf(data.GetCommandBackgroundColour());
    const platform::Pen previous = dc.GetPen();
    dc.FrameRect({px - 2, py - 12, px + 2, py + 2}, edge);
    // The wide pen lays down the edge of the arms; the one-pixel stroke in the core colour later
    // runs along its middle.
    dc.SelectPen({platform::PenStyle::Solid, 3, edge});
    dc.MoveTo(px - 5, py - 8);
    dc.LineTo(px + 4, py - 8);
    // Has to follow the wide stroke: filling the inside of the upright also covers the part of
    // that stroke that crosses it.
    SymbolSolid(dc, px - 1, py - 11, px, py, core);
    dc.SelectPen({platform::PenStyle::Solid, 1, core});
    dc.MoveTo(px - 4, py - 8);
    dc.LineTo(px + 4, py - 8);
    // The context belongs to the caller, so its pen is put back.
    dc.SelectPen(previous);
}

// Draws the catalogue look, with no snapshot behind it: a silver strip with black marks replaces
// the command's colours, and no filter applies. The symbol itself is left to
// DrawEstabIconWithSymbol.
void Win32ForceIcons::DrawEstabIcon(platform::DeviceContext& dc, platform::Point at, const EstabForceIcon& icon,
                                    const char* designation)
{
    const platform::Color silver = platform::RGB(192, 192, 192), black = platform::RGB(0, 0, 0);
    const platform::Color face = SymbolColourOf(icon.GetBackgroundColor());
    GameIconsDC sheet(*this);
    DrawBevelFrame(dc, at, kLargeWidth, kLargeHeight, 23, false, face, SymbolColourOf(icon.GetBackgroundLightColor()),
                   SymbolColourOf(icon.GetBackgroundDarkColor()), silver);
    // Both a null pointer and an empty string mean no designation.
    if (designation && *designation)
        DrawCentredTextOnColour(dc, {at.x + 17, at.y + 14}, designation, SymbolColourOf(icon.GetDesignationColor()),
                                face);
    DrawSizeGlyph(dc, {at.x + 9, at.y + 24}, icon.GetForceSizeIcon(), black, silver);
    if (icon.IsHQ())
        DrawHQFlag(dc, {at.x + 3, at.y + 25}, black, silver);
}

void Win32ForceIcons::DrawEstabIconWithSymbol(platform::DeviceContext& dc, platform::Point at,
                                              const EstabForceIcon& icon, const char* designation)
{
    DrawEstabIcon(dc, at, icon, designation);
    // Comes second because the frame's face would cover it. The military set is used here whatever
    // the player's symbol option says.
    DrawMilitarySymbol(dc, {at.x + 2, at.y + 2}, icon.GetMilitarySymbol(), icon.GetSymbolColor());
}

// Renders the symbol into a bitmap of its own, which the caller owns; the result is null when the
// bitmap cannot be created.
std::unique_ptr<BetterBitmap> Win32ForceIcons::CreateEstabIconBitmap(const EstabForceIcon& icon,
                                                                      const char* designation)
{
    auto bitmap = std::make_unique<BetterBitmap>();
    platform::DeviceContext screen;
    if (!CreateScreenCompatibleBitmap(*bitmap, screen, kLargeWidth, kLargeHeight))
        return nullptr;
    platform::DeviceContext memory;
    const platform::DrawSurface before = memory.Select(*bitmap);
    DrawEstabIconWithSymbol(memory, {0, 0}, icon, designation);
    // Deselects the bitmap before it is handed over, while the context is still alive.
    memory.Select(before);
    return bitmap;
}

void Win32ForceIcons::DrawForcePicture(platform::DeviceContext& dc, platform::Point at, int index)
{
    const platform::Rect cell = icon_sheets::EquipmentPictureRect(index);
    if (cell.IsEmpty())
        return;
    GameIconsDC sheet(*this);
    sheet.DrawTransparent(dc, at, cell);
}

namespace {

constexpr platform::Color kInfoBlack = platform::RGB(0, 0, 0);

void InfoFrame(platform::DeviceContext& dc, platform::Point box)
{
    // The right and bottom edges are exclusive, so the frame covers 11 x 11 pixels and leaves a 9
    // x 9 inside starting at offset 1.
    dc.FrameRect({box.x, box.y, box.x + 11, box.y + 11}, kInfoBlack);
}

void InfoGlyph(Win32ForceIcons& icons, platform::DeviceContext& dc, platform::Point box, const platform::Rect& cell)
{
    // Out-of-range facings, deployments and statuses arrive here as empty cells and leave the box
    // undrawn.
    if (cell.IsEmpty())
        return;
    GameIconsDC sheet(icons);
    sheet.DrawTransparent(dc, box, cell);
}

} // namespace

// Maps the player's info box choice to a value and its presentation. The last argument of
// DrawGauge is the gradient column on the sheet, not the case number. A code without a case, such
// as 14, draws nothing.
void Win32ForceIcons::DrawInfoBox(platform::DeviceContext& dc, platform::Point box, const GameAnimForceData& data,
                                  int32_t code)
{
    switch (code) {
    case 0: DrawTaskInfo(dc, box, data.GetMissionTaskType(), data.IsInPlayerPlan()); break;
    case 1: DrawRoutInfo(dc, box, data.GetRoutStatus()); break;
    case 2: DrawGauge(dc, box, data.GetStrength(), 6); break;
    case 3: DrawCombatPowerInfo(dc, box, data.GetCombatPowerRating(), data.GetRoutStatus()); break;
    case 4: DrawDeploymentInfo(dc, box, data.GetDeployment()); break;
    case 5: DrawFacingInfo(dc, box, data.GetFacing()); break;
    case 6: DrawGauge(dc, box, data.GetMorale(), 2); break;
    case 7: DrawGauge(dc, box, data.GetCohesion(), 0); break;
    case 8: DrawGauge(dc, box, data.GetFatigue(), 1); break;
    case 9: DrawGauge(dc, box, data.GetAmmoLevel(), 4); break;
    case 10:
        // A negative level means there is nothing to show. Without this test the gauge would clamp
        // it to 0 and look like an empty store; fuel is treated the same way below.
        if (data.GetArtilleryAmmoLevel().GetRaw() >= 0)
            DrawGauge(dc, box, data.GetArtilleryAmmoLevel(), 5);
        break;
    case 11: DrawGauge(dc, box, data.GetBasicsLevel(), 3); break;
    case 12:
        if (data.GetFuelLevel().GetRaw() >= 0)
            DrawGauge(dc, box, data.GetFuelLevel(), 5);
        break;
    case 13:
        DrawSupplyLineInfo(dc, box, ScenBaseForce::GetSupplyLineColour(data.GetSupplyRouteState()).GetColor());
        break;
    case 15: DrawIntelligenceInfo(dc, box, data.GetConfidence()); break;
    case 16: DrawActivityTaskInfo(dc, box, data.GetActivityTaskType()); break;
    default: break;
    }
}

void Win32ForceIcons::DrawTaskInfo(platform::DeviceContext& dc, platform::Point box, int32_t taskType, bool taskFlag)
{
    Win32TaskIcons::GetInstance().DrawTaskIconInner(dc, box, taskType, taskFlag ? 4 : 0);
}

void Win32ForceIcons::DrawActivityTaskInfo(platform::DeviceContext& dc, platform::Point box, int32_t taskType)
{
    Win32TaskIcons::GetInstance().DrawTaskIconInner(dc, box, taskType, 1);
}

void Win32ForceIcons::DrawRoutInfo(platform::DeviceContext& dc, platform::Point box, int32_t routStatus)
{
    InfoGlyph(*this, dc, box, icon_sheets::RoutStatusRect(routStatus));
}

void Win32ForceIcons::DrawDeploymentInfo(platform::DeviceContext& dc, platform::Point box, int32_t deployment)
{
    InfoGlyph(*this, dc, box, icon_sheets::DeploymentRect(deployment));
}

// Turns an angle into one of the eight facing cells. At 4096 to the unit, 1608 is about pi / 8,
// half of a sector, so subtracting it lets each sector lie evenly around its direction instead of
// beginning there.
int32_t Win32ForceIcons::GetFacingCell(CPodFloat facing)
{
    const CPodFloat a = facing - CPodFloat::FromRaw(1608);
    const int32_t x = (-CPodFloat::Sine(a)).GetRaw(), y = (-CPodFloat::Cosine(a)).GetRaw();
    int32_t cls;
    // The signs of x and y choose the quadrant and the comparison of their sizes chooses its half,
    // which numbers the sectors clockwise on a screen where y grows downwards.
    if (x > 0 && y > 0)
        cls = x > y ? 3 : 4;
    else if (x > 0)
        cls = x > -y ? 2 : 1;
    else if (y > 0)
        cls = -x > y ? 6 : 5;
    else
        cls = -x > -y ? 7 : 0;
    // Steps back by one sector to undo the half-sector shift; adding 7 instead of subtracting 1
    // keeps the value from going negative. Class 1 becomes cell 0, north, and class 0 becomes 7.
    return (cls + 7) % 8;
}

void Win32ForceIcons::DrawFacingInfo(platform::DeviceContext& dc, platform::Point box, CPodFloat facing)
{
    InfoGlyph(*this, dc, box, icon_sheets::FacingRect(GetFacingCell(facing)));
}

platform::Rect Win32ForceIcons::GetGaugeCell(CPodFloat level, int32_t kind)
{
    // Widened to 64 bits so that the subtraction below cannot overflow on an extreme raw value.
    int64_t v = level.GetRaw();
    // Kind 1 shows fatigue, where a high value is bad, so its scale runs the other way.
    if (kind == 1)
        v = 4096 - v;
    v = v < 0 ? 0 : (v > 4096 ? 4096 : v);
    // Scales 0 to 4096 to a window offset of 0 to 34 rows, rounded to the nearest. A half-full
    // level of 2048 gives (69632 + 2048) >> 12 = 17, which for kind 2 is the window from row 114
    // to 123.
    const int offset = static_cast<int>((34 * v + 2048) >> 12);
    return icon_sheets::GaugeWindowRect(kind, offset);
}

void Win32ForceIcons::DrawGauge(platform::DeviceContext& dc, platform::Point box, CPodFloat level, int32_t kind)
{
    const platform::Rect window = GetGaugeCell(level, kind);
    // Checked before the frame is drawn, so an unknown kind leaves no empty box behind.
    if (window.IsEmpty())
        return;
    InfoFrame(dc, box);
    GameIconsDC sheet(*this);
    sheet.DrawCopy(dc, {box.x + 1, box.y + 1}, window);
}

// Combines two values: the rout status colours the box and the combat power is the digit on it. A
// rating outside 0 to 9 leaves the coloured box without a digit.
void Win32ForceIcons::DrawCombatPowerInfo(platform::DeviceContext& dc, platform::Point box, int32_t digit,
                                          int32_t routStatus)
{
    InfoFrame(dc, box);
    InfoGlyph(*this, dc, box, icon_sheets::CombatPowerRect(routStatus));
    if (digit < 0 || digit > 9)
        return;
    // The "1" starts one pixel further right than the other digits.
    DrawText(dc, {box.x + (digit == 1 ? 4 : 3), box.y + 2}, std::string(1, char('0' + digit)),
             platform::RGB(255, 255, 255));
}

void Win32ForceIcons::DrawSupplyLineInfo(platform::DeviceContext& dc, platform::Point box, platform::Color colour)
{
    InfoFrame(dc, box);
    dc.FillRect({box.x + 1, box.y + 1, box.x + 10, box.y + 10}, colour);
}

int32_t Win32ForceIcons::GetIntelligenceBarHeight(CPodFloat level)
{
    const int32_t v = level.GetRaw();
    // The steps lie at about 0.8, 0.5 and 0.1 of 4096, and the bar has 7 rows at most. A raw level
    // of 2500 gives 4.
    return v >= 3277 ? 7 : v >= 2048 ? 4 : v >= 410 ? 2 : 0;
}

void Win32ForceIcons::DrawIntelligenceInfo(platform::DeviceContext& dc, platform::Point box, CPodFloat level)
{
    InfoFrame(dc, box);
    dc.FillRect({box.x + 1, box.y + 1, box.x + 10, box.y + 10}, platform::RGB(255, 255, 255));
    const int32_t h = GetIntelligenceBarHeight(level);
    // The grey part takes the rows the bar leaves free: a height of 4 gives grey rows 2 to 4 and
    // red rows 5 to 8. At 7 the grey rectangle has no height.
    dc.FillRect({box.x + 2, box.y + 2, box.x + 9, box.y + 9 - h}, platform::RGB(192, 192, 192));
    if (h > 0)
        dc.FillRect({box.x + 2, box.y + 9 - h, box.x + 9, box.y + 9}, platform::RGB(168, 0, 0));
}

void Win32ForceIcons::DrawActivityMarker(platform::DeviceContext& dc, platform::Point at, int32_t activityCode)
{
    static const platform::Color colours[4][2] = {
        {platform::RGB(0, 0, 128), platform::RGB(0, 188, 242)},
        {platform::RGB(145, 112, 0), platform::RGB(255, 198, 0)},
        {platform::RGB(244, 0, 0), platform::RGB(255, 74, 74)},
        {platform::RGB(51, 51, 51), platform::RGB(255, 255, 255)},
    };
    // The table has one row for each code from 1 to 4; this test keeps the index below within it.
    if (activityCode < 1 || activityCode > 4)
        return;
    const platform::Color* c = colours[activityCode - 1];
    dc.FrameRect({at.x, at.y, at.x + 5, at.y + 5}, c[0]);
    dc.FillRect({at.x + 1, at.y + 1, at.x + 4, at.y + 4}, c[1]);
    // A highlight in the top left pixel of the 3 x 3 centre; it does not show on code 4, whose
    // centre is already white.
    dc.SetPixel(at.x + 1, at.y + 1, platform::RGB(255, 255, 255));
}
