/*
 * Draws a map directly onto the tiles' device contexts as the map is visited. Visiting the map
 * paints the background, each layer visit stores its code in m_code, and the objects that follow
 * choose pattern, pen and width by that code. Objects are painted at once in visiting order, so
 * later layers lie over earlier ones. Tiles, zoom and patterns must be set before the visit. The
 * same logical coordinates serve every tile, and only the clip region has to be moved in device
 * coordinates.
 */
#include "display/map/Win32MapDraw.h"

#include <optional>

#include "display/map/Win32MapVectorDraw.h"
#include "display/media/BetterBitmap.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "platform/text.h"

namespace {

// Logical to device coordinates of a context.
platform::Point PrintShift(const platform::DeviceContext& dc)
{
    // This is what is added to a logical point to get the device point: with a viewport origin of
    // 100 and a window origin of 30, logical 50 lies at device 120.
    const platform::Point view = dc.GetViewportOrigin(), window = dc.GetWindowOrigin();
    return {view.x - window.x, view.y - window.y};
}

// One block of a pattern (and its mask) at a logical place.
void PrintBlock(platform::DeviceContext& dc, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                const platform::Image& pattern, const platform::Image* mask)
{
    const int32_t block = Win32MapDraw::kBlock;
    // White mask pixels keep the destination under AND and black ones clear it for the pattern
    // that OR adds. The pattern must therefore be black wherever the mask is white, and the two
    // steps cannot be swapped.
    if (mask) {
        dc.BitBlt(x, y, block, block, *mask, sourceX, sourceY, platform::RasterOp::And);
        dc.BitBlt(x, y, block, block, pattern, sourceX, sourceY, platform::RasterOp::Or);
    } else {
        dc.BitBlt(x, y, block, block, pattern, sourceX, sourceY, platform::RasterOp::Copy);
    }
}

} // namespace

void FillPattern(platform::DeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 int32_t sourceX, int32_t sourceY, const platform::Image& pattern, const platform::Image* mask)
{
    // Aligned down to a multiple of 128 (negative values too), so that the
    // blocks of every tile lie on one grid.
    left &= ~(Win32MapDraw::kBlock - 1);
    top &= ~(Win32MapDraw::kBlock - 1);
    // A left edge of 300 starts at 256 and one of -5 at -128. Whole blocks are copied, so they can
    // reach past all four sides of the rectangle, and the caller's clip has to hold them back.
    for (int32_t x = left; x < right; x += Win32MapDraw::kBlock)
        for (int32_t y = top; y < bottom; y += Win32MapDraw::kBlock)
            PrintBlock(dc, x, y, sourceX, sourceY, pattern, mask);
}

// ---------------------------------------------------------------- tables

int Win32MapDraw::GetPatternIndex(int code)
{
    switch (code) {
    case 3: return 14;
    case 4: return 13;
    case 5: return 12;
    case 6: return 11;
    case 7: return 11;
    case 9: return 10;
    case 10: return 9;
    case 12: return 8;
    case 13: return 7;
    case 14: return 6;
    case 15: return 5;
    case 17: return 4;
    case 18: return 3;
    case 19: return 2;
    case 20: return 1;
    case 21: return 0;
    case 23: return 26;
    // Codes 25 to 34 run backwards from index 25 to 16, so 27 gives 23, and 35 to 40 share index
    // 15. An unlisted code gets index 0 like code 21, but IsMasked is false for it, so its pattern
    // is copied opaquely.
    default:
        if (code >= 25 && code <= 34)
            return 25 - (code - 25);
        if (code >= 35 && code <= 40)
            return 15;
        return 0;
    }
}

// Codes that have a pattern but are not listed here, such as 6, 9 or 25 to 40, replace what lies
// below them completely.
bool Win32MapDraw::IsMasked(int code)
{
    switch (code) {
    case 3: case 4: case 5: case 12: case 13: case 14: case 15: case 17: case 18: case 19: case 21:
        return true;
    default:
        return false;
    }
}

// Widths are in logical units and do not change with the zoom. On false, colour and width are left
// as they were. Code 60 is not found here because VisitLine draws it with strokes of its own.
bool Win32MapDraw::GetLinePen(int code, platform::Color& colour, int32_t& width)
{
    const platform::Color black = platform::RGB(0, 0, 0), road = platform::RGB(232, 110, 48);
    const platform::Color water = platform::RGB(58, 76, 166);
    switch (code) {
    case 42: colour = platform::RGB(179, 0, 0); width = 2; return true;
    case 43: colour = road; width = 2; return true;
    case 44: case 45: colour = road; width = 1; return true;
    case 46: colour = black; width = 6; return true;
    case 47: case 49: case 53: colour = black; width = 4; return true;
    case 48: colour = black; width = 3; return true;
    case 52: colour = black; width = 2; return true;
    case 55: colour = water; width = 3; return true;
    case 56: colour = water; width = 1; return true;
    case 50: case 51: case 54: case 57: case 58: case 59: colour = black; width = 1; return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- visiting

void Win32MapDraw::VisitMap(Map& map)
{
    m_map = &map;
    // The background has to come before any layer, since it would cover whatever was already
    // drawn.
    Refresh();
}

void Win32MapDraw::PaintBackground()
{
    for (const Tile& tile : m_tiles)
        if (tile.dc)
            tile.dc->FillRect(tile.rect, kBackground);
}

// The layer's objects are visited without a code of their own, so the code kept here stays in
// force until the next layer.
void Win32MapDraw::VisitAreaLayer(MapAreaLayer& layer) { m_code = layer.GetCode(); }
void Win32MapDraw::VisitAltitudeLayer(MapAltitudeLayer& layer) { m_code = layer.GetCode(); }
void Win32MapDraw::VisitLineLayer(MapLineLayer& layer) { m_code = layer.GetCode(); }
void Win32MapDraw::VisitTextLayer(MapTextLayer& layer) { m_code = layer.GetCode(); }

void Win32MapDraw::VisitArea(MapArea& area)
{
    if (!area.HasValidPoints() || area.GetPointCount() == 0)
        return;
    const ZRRect<int32_t> bounds = area.GetBounds();
    const platform::Rect box{bounds.GetLeft() >> m_zoom, bounds.GetTop() >> m_zoom, bounds.GetRight() >> m_zoom,
                             bounds.GetBottom() >> m_zoom};
    // Both sides must be small for the area to be dropped, so a long thin one stays. At zoom 4,
    // bounds from 0 to 64 in both directions give 4 by 4 and are skipped, while 0 to 80 gives 5
    // and is drawn.
    if (box.Width() <= 4 && box.Height() <= 4)
        return;
    Win32MapVectorDraw outline;
    // Scale 1 and no offset keep the outline in logical coordinates, so one outline serves every
    // tile and the context's origin puts it in place.
    outline.SetArea(area, m_zoom, 1, 0, 0);

    const int index = GetPatternIndex(m_code);
    const platform::Image* pattern = m_patterns ? m_patterns->patterns[index] : nullptr;
    const platform::Image* mask = m_patterns && IsMasked(m_code) ? m_patterns->masks[index] : nullptr;
    if (IsMasked(m_code) && !mask)
        pattern = nullptr;  // a masked code without its mask would paint over what lies below
    // Only codes 9, 10 and 23 get an outline; other areas show by their pattern alone.
    std::optional<platform::Color> pen;
    if (m_code == 9 || m_code == 10)
        pen = platform::RGB(58, 76, 166);
    else if (m_code == 23)
        pen = platform::RGB(0, 0, 0);

    std::optional<platform::Region> region;
    platform::Point previous;
    bool drawn = false;
    for (const Tile& tile : m_tiles) {
        // The bounds include their last coordinate while a rectangle excludes its right and
        // bottom, hence the added 1. Without it an area one unit wide would have an empty box.
        if (!tile.dc || tile.rect.Intersect({box.left, box.top, box.right + 1, box.bottom + 1}).IsEmpty())
            continue;
        platform::DeviceContext& dc = *tile.dc;
        const platform::Point shift = PrintShift(dc);
        if (pattern) {
            // One region from the outline, moved from tile to tile.
            if (!region) {
                dc.BeginPath();
                outline.Draw(dc);
                dc.EndPath();
                region = dc.PathToRegion();
                // If no region can be made the whole area is given up, outline included, and it is
                // not counted.
                if (!region)
                    return;
            } else {
                // The region is in device coordinates and already carries the last tile's shift,
                // so only the difference is added: going from shift 0 to -500 moves it by -500.
                region->Offset(shift.x - previous.x, shift.y - previous.y);
            }
            previous = shift;
            // FillPattern expects logical coordinates, so the region's device bounds are shifted
            // back, while the clip itself takes the region in device coordinates.
            const platform::Rect fill = region->GetBounds().Offset(-shift.x, -shift.y);
            dc.SelectClipRgn(&*region);
            FillPattern(dc, fill.left, fill.top, fill.right, fill.bottom, 0, 0, *pattern, mask);
            // The clip is lifted before the outline is drawn; otherwise the half of the pen that
            // lies outside the area would be cut off.
            dc.SelectClipRgn(nullptr);
        }
        if (pen) {
            SelectedPen selected(dc, platform::PenStyle::Solid, 1, *pen);
            outline.Draw(dc);
        }
        drawn = true;
    }
    // Counted once per area, however many tiles it touches.
    if (drawn)
        ++m_areasDrawn;
}

void Win32MapDraw::VisitLine(MapLine& line)
{
    if (!line.HasValidPoints() || line.GetPointCount() == 0)
        return;
    const ZRRect<int32_t> bounds = line.GetBounds();
    // The margin of 8 catches lines whose centre lies off the tile but whose pen reaches into it.
    // The widest stroke, an embankment under code 46, is 12 units and overhangs by 6.
    const platform::Rect near = platform::Rect{bounds.GetLeft() >> m_zoom, bounds.GetTop() >> m_zoom,
                                               (bounds.GetRight() >> m_zoom) + 1, (bounds.GetBottom() >> m_zoom) + 1}
                                    .Inflate(8, 8);
    Win32MapVectorDraw drawer;
    drawer.SetLine(line, m_zoom, 1, 0, 0);
    auto drawOnTiles = [&](platform::Color colour, int32_t width) {
        for (const Tile& tile : m_tiles) {
            if (!tile.dc || tile.rect.Intersect(near).IsEmpty())
                continue;
            SelectedPen selected(*tile.dc, platform::PenStyle::Solid, width, colour);
            drawer.Draw(*tile.dc);
        }
    };
    // The strokes go from wide to narrow so that each lies inside the one before. Zoom 2 gets all
    // three, zoom 3 the 3 and 1 unit strokes, and zoom 5 only the last.
    if (m_code == 60) {
        // Dikes thin out as the zoom grows and vanish beyond shift 8.
        if (m_zoom <= 2)
            drawOnTiles(platform::RGB(183, 133, 92), 5);
        if (m_zoom <= 4)
            drawOnTiles(platform::RGB(127, 87, 56), 3);
        if (m_zoom <= 8)
            drawOnTiles(platform::RGB(51, 36, 23), 1);
        return;
    }
    platform::Color colour = 0;
    int32_t width = 0;
    if (!GetLinePen(m_code, colour, width))
        return;
    // The embankment is drawn first at double width, so the line itself leaves half its width of
    // grey on each side: a width of 4 over 8 shows 2 and 2.
    if (line.GetEmbankmentHeight() != 0)
        drawOnTiles(platform::RGB(184, 184, 184), 2 * width);
    drawOnTiles(colour, width);
}

void Win32MapDraw::VisitText(MapText& text)
{
    // Texts are not tested against the tile's rectangle; each context cuts off what falls outside
    // it.
    for (const Tile& tile : m_tiles)
        if (tile.dc)
            DrawTextInTile(*tile.dc, text, m_zoom, false);
}

void Win32MapDraw::DrawTextInTile(platform::DeviceContext& dc, const MapText& text, int zoom, bool drawHandles)
{
    // Point sizes are indexed from 0, so zooms 1 to 7 read entries 0 to 6. An entry of 0 means the
    // text is not shown at that zoom.
    if (zoom < 1 || zoom > 7 || text.GetPointSize(short(zoom - 1)) == 0)
        return;
    MapTextFont font(dc, text, zoom, 1, MapTextFont::kOwnColour);
    // The context belongs to the caller, so the old alignment and background mode are kept and put
    // back at the end.
    const uint32_t align = dc.SetTextAlign(platform::TA_BASELINE);
    const platform::BkMode mode = dc.SetBkMode(platform::BkMode::Transparent);
    const int32_t x = text.GetPosition().GetX() >> zoom, y = text.GetPosition().GetY() >> zoom;
    dc.TextOut(x, y, text.GetText());
    if (drawHandles) {
        // The text position is on the baseline, so the handles sit at the ascent above it and the
        // descent below it, at both ends of the measured width. The measurements rely on the
        // text's font still being selected.
        const int32_t w = dc.GetTextExtent(text.GetText()).cx;
        const platform::FontMetrics metrics = platform::GetTextEngine().GetMetrics(dc.GetFont());
        DrawHandle(dc, x, y - metrics.ascent, true, false);
        DrawHandle(dc, x, y + metrics.descent, true, false);
        DrawHandle(dc, x + w, y - metrics.ascent, true, false);
        DrawHandle(dc, x + w, y + metrics.descent, true, false);
    }
    dc.SetBkMode(mode);
    dc.SetTextAlign(align);
}
