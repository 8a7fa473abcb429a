/*
 * Renders a rectangle of a map into a raster of one byte per pixel. Render clears the raster,
 * creates three 1-bit masks and sends itself through the map; the shapes of a layer are drawn into
 * the masks, not into the raster. When the next layer begins, BeginLayer passes the raster bytes
 * under each mask through a translation table for the finished layer's code, so the result depends
 * on the order of the layers. The device context exists only during Render, and the visits that
 * draw do nothing without it. The layered classes filter layers and their objects before this
 * drawing.
 */
#include "display/map/Win32MapDrawLayers.h"

#include <algorithm>
#include <cstring>

#include "display/map/Win32MapVectorDraw.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "map/MapSettings.h"
#include "platform/text.h"

namespace {

// In a 1-bit mask white becomes a set bit, which is what ApplyMask looks for.
constexpr platform::Color kDrawLayersWhite = platform::RGB(255, 255, 255);

// The raster value that each of the three masks stands for; 0 means that the mask writes nothing.
struct LayerValues {
    uint8_t mask[3];
};

// Codes 0 to 60; groups and codes no layer draws write nothing.
const LayerValues* ValuesTable()
{
    // Filled once, on first use, and shared by all drawers afterwards.
    static const auto table = [] {
        static LayerValues values[61] = {};
        auto set = [](int code, uint8_t m0, uint8_t m1, uint8_t m2) { values[code] = {{m0, m1, m2}}; };
        set(3, 0, 16, 0);
        set(4, 0, 48, 0);
        set(5, 0, 32, 0);
        set(6, 0, MapRaster::kAirfield, 0);
        set(7, 0, MapRaster::kBeach, 0);
        set(9, MapRaster::kWaterEdge, MapRaster::kWater, 0);
        set(10, MapRaster::kWaterEdge, MapRaster::kWater, 0);
        set(12, 0, 64, 0);
        set(13, 0, 96, 0);
        set(14, 0, 128, 0);
        set(15, 0, 160, 0);
        set(17, 0, 176, 0);
        set(18, 0, 192, 0);
        set(19, 0, 208, 0);
        set(20, 0, MapRaster::kFactory, 0);
        set(21, 0, 224, 0);
        set(23, MapRaster::kBridge, MapRaster::kFortInterior, MapRaster::kBridge);
        // Codes 25 to 40 give bands 0 to 15, so code 30 gives 5. Code 25 comes out as 0 and writes
        // nothing, which leaves the band the raster already has.
        for (int code = 25; code <= 40; ++code) {
            set(code, 0, uint8_t(code - 25), 0);
        }
        set(42, MapRaster::kCasing, MapRaster::kHighway, 0);
        for (int code : {43, 44, 45}) {
            set(code, MapRaster::kCasing, MapRaster::kRoad, 0);
        }
        for (int code : {46, 47, 48, 49, 52, 53}) {
            set(code, MapRaster::kCasing, MapRaster::kBridge, 0);
        }
        for (int code : {55, 56}) {
            set(code, MapRaster::kCasing, MapRaster::kWaterEdge, 0);
        }
        set(58, MapRaster::kBridge, 0, 0);
        set(60, MapRaster::kDikeOuter, MapRaster::kDikeMiddle, MapRaster::kDikeCentre);
        return values;
    }();
    return table;
}

// Below 240 a raster value is a kind, a multiple of 16, plus a band from 0 to 15. These kinds are
// 48 itself and the combinations that OnBroken returns.
bool IsBrokenKind(int kind) { return kind == 48 || kind == 80 || kind == 112 || kind == 144; }

// The Broken combination of a kind that grows on broken ground.
int OnBroken(int kind)
{
    switch (kind) {
    case 64: return 80;
    case 96: return 112;
    case 128: return 144;
    default: return -1;
    }
}

constexpr int kDike = 60;
constexpr int kTrack = 45;

}  // namespace

uint8_t MapLayerRasterValues::Get(int code, int mask)
{
    // Codes outside the table count as writing nothing, so an unexpected layer code leaves the
    // raster alone.
    if (code < 0 || code > 60 || mask < 0 || mask > 2) {
        return 0;
    }
    return ValuesTable()[code].mask[mask];
}

// Builds the new value for every old raster value when v is drawn over it. Starting from the
// identity means that each case below only has to set what changes, and v = 0 changes nothing.
void MapLayerRasterValues::BuildTranslation(uint8_t v, uint8_t table[256])
{
    for (int i = 0; i < 256; ++i) {
        table[i] = uint8_t(i);
    }
    // Values 253 to 255 are left out, so they stay as they are whatever is drawn.
    for (int i = 0; i < 253; ++i) {
        // For example, 69 splits into kind 64 and band 5. The terrain cases replace the kind and
        // add the band back, so the altitude survives.
        const int band = i % 16;
        const int kind = i - band;
        if (v == MapRaster::kCasing) {
            // a casing never covers a bridge, railway, text, highway or road drawn before it
            table[i] = (i == MapRaster::kBridge || i == MapRaster::kHighway || i == MapRaster::kRoad)
                           ? uint8_t(i)
                           : MapRaster::kCasing;
        } else if (v >= 240) {
            table[i] = v;
        } else if (i >= 240) {
            // nothing below 240 overwrites a special value
        } else if (v == 48) {
            // Broken under woods, light woods or heath keeps them; broken
            // ground that already is keeps what grows on it
            const int combined = OnBroken(kind);
            // With band 5, 69 becomes 85 (kind 80), 85 stays 85, and 21 (kind 16) becomes 53.
            const int next = combined >= 0 ? combined : IsBrokenKind(kind) ? kind : 48;
            table[i] = uint8_t(next + band);
        } else if (v >= 16) {
            // The same combination reached in the other order: drawing 64 over 53 gives 85, but
            // over 21 it gives 69. A kind without a combination, such as 16, simply replaces
            // broken ground, so 53 becomes 21.
            const int combined = OnBroken(v);
            const int next = IsBrokenKind(kind) && combined >= 0 ? combined : v;
            table[i] = uint8_t(next + band);
        } else if (v >= 1) {
            // An altitude value replaces only the band: 3 over 69 gives 67.
            table[i] = uint8_t((i & 0xF0) | v);
        }
    }
}

Win32MapDrawLayers::~Win32MapDrawLayers() = default;

// Tenths of a pixel at zoom 5 and scale 1, where the zoom term of GetLineWidth is zero.
int32_t Win32MapDrawLayers::GetBaseWidth(int code)
{
    switch (code) {
    case 42: return 25;
    case 43: return 15;
    case 44: return 10;
    case 45: return 5;
    case 46: return 40;
    case 47: return 35;
    case 48: return 30;
    case 49: return 40;
    case 52: return 15;
    case 53: return 40;
    case 55: return 30;
    case 56: return 10;
    default: return 0;
    }
}

int32_t Win32MapDrawLayers::GetLineWidth(int code, int zoom, int scale)
{
    // Code 42 at zoom 1 gives (25 + 40) / 10 = 6 pixels, or 13 at scale 2, because the scale is
    // applied before the division. At zoom 6 the term is -10, which takes code 56 down to 0, and
    // the minimum of 1 keeps it visible.
    const int32_t b = GetBaseWidth(code);
    return std::max<int32_t>(((b + (100 - 20 * zoom) / 2) * scale) / 10, 1);
}

void Win32MapDrawLayers::Render(Map& map, int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                uint8_t* raster, int scale)
{
    m_map = &map;
    // The zoom is used as a shift count on 32-bit coordinates, and a count of 32 or more would be
    // undefined.
    m_zoom = int16_t(std::clamp(zoom, 0, 31));
    m_scale = scale;
    m_rect = {left, top, right, bottom};
    m_rasterRect = {left * scale, top * scale, right * scale, bottom * scale};
    m_raster = raster;
    const int32_t width = m_rasterRect.Width(), height = m_rasterRect.Height();
    if (width <= 0 || height <= 0 || scale < 1) {
        return;
    }
    // The raster must hold width times height bytes at the scaled size, with no padding between
    // rows. It is cleared only after the size checks, so a rejected rectangle leaves it untouched.
    std::memset(raster, 0, size_t(width) * size_t(height));
    m_dc = std::make_unique<platform::DeviceContext>();
    for (auto& mask : m_masks) {
        mask = std::make_unique<DIBSection>();
        if (!mask->Create(width, height, 1)) {
            // Without all three masks nothing is drawn, and the caller gets a raster of zeros.
            m_dc.reset();
            return;
        }
    }
    std::fill(std::begin(m_drawn), std::end(m_drawn), false);
    // Kept so that the context can let go of the masks before they are deleted.
    m_previousBitmap = m_dc->GetSurface();
    // Code 1 has no values, so the first BeginLayer has nothing to apply.
    m_code = 1;

    map.Accept(*this);
    // A layer is normally applied when the next one begins; this call does it for the last one,
    // which would otherwise be missing from the raster.
    BeginLayer(1);

    m_dc->Select(m_previousBitmap);
    m_dc.reset();
    for (auto& mask : m_masks) {
        mask.reset();
    }
}

// All drawing has to go through here: a mask that is not marked as drawn is neither applied nor
// cleared by BeginLayer.
void Win32MapDrawLayers::SelectMask(int mask)
{
    m_dc->Select(m_masks[mask]->GetBitmap());
    m_drawn[mask] = true;
}

void Win32MapDrawLayers::ApplyMask(int mask, uint8_t value)
{
    uint8_t table[256];
    MapLayerRasterValues::BuildTranslation(value, table);
    const DIBSection& bits = *m_masks[mask];
    const int32_t width = m_rasterRect.Width();
    // Mask rows are padded to whole 32-bit words, so a width of 100 takes 4 words, or 128 bits.
    const int32_t words = (width + 31) / 32;
    for (int32_t y = 0; y < m_rasterRect.Height(); ++y) {
        const uint8_t* row = bits.GetRow(y);
        uint8_t* out = m_raster + size_t(y) * size_t(width);
        for (int32_t word = 0; word < words; ++word) {
            const uint8_t* w = row + 4 * word;
            // Most layers leave large parts of a mask empty, so a blank word skips 32 pixels at
            // once.
            if ((w[0] | w[1] | w[2] | w[3]) == 0) {
                continue;
            }
            for (int32_t byte = 0; byte < 4; ++byte) {
                const uint8_t b = w[byte];
                if (b == 0) {
                    continue;
                }
                const int32_t x0 = (4 * word + byte) * 8;
                // The width test keeps the row's padding bits from writing into the next raster
                // row. The highest bit of a byte is its leftmost pixel.
                for (int32_t bit = 0; bit < 8 && x0 + bit < width; ++bit) {
                    if (b & (0x80 >> bit)) {
                        out[x0 + bit] = table[out[x0 + bit]];
                    }
                }
            }
        }
    }
}

void Win32MapDrawLayers::BeginLayer(int code)
{
    // Our drawing writes straight into the masks: nothing is pending.
    if (!m_dc) {
        return;
    }
    for (int mask = 0; mask < 3; ++mask) {
        // m_code is still the finished layer's code here and may only be replaced after this loop.
        // The masks go in ascending order, so a later one is translated over what the earlier one
        // wrote.
        const uint8_t value = MapLayerRasterValues::Get(m_code, mask);
        if (value != 0 && m_drawn[mask]) {
            ApplyMask(mask, value);
        }
    }
    m_code = code;
    for (int mask = 0; mask < 3; ++mask) {
        // Only masks that were drawn on are cleared, which saves wiping full bitmaps for empty
        // layers.
        if (m_drawn[mask]) {
            std::memset(m_masks[mask]->GetRow(0), 0,
                        size_t(m_masks[mask]->GetStride()) * size_t(m_masks[mask]->GetHeight()));
            m_drawn[mask] = false;
        }
    }
}

platform::Rect Win32MapDrawLayers::ToRaster(const ZRRect<int32_t>& bounds, int32_t grow) const
{
    auto convert = [this](int32_t v, int32_t g) {
        // The growth is in raster pixels, added after scaling: 1000 at zoom 3 and scale 2 becomes
        // 250, and 258 with a growth of 8. The 64-bit product and the clamp to half the int range
        // keep later widths and differences from overflowing.
        return int32_t(std::clamp<int64_t>(int64_t(v >> m_zoom) * m_scale + g, INT32_MIN / 2, INT32_MAX / 2));
    };
    return {convert(bounds.GetLeft(), -grow), convert(bounds.GetTop(), -grow), convert(bounds.GetRight(), grow),
            convert(bounds.GetBottom(), grow)};
}

void Win32MapDrawLayers::VisitMap(Map& map) { m_map = &map; }

void Win32MapDrawLayers::VisitAreaLayer(MapAreaLayer& layer) { BeginLayer(layer.GetCode()); }

void Win32MapDrawLayers::VisitAltitudeLayer(MapAltitudeLayer& layer) { BeginLayer(layer.GetCode()); }

void Win32MapDrawLayers::VisitLineLayer(MapLineLayer& layer) { BeginLayer(layer.GetCode()); }

void Win32MapDrawLayers::VisitArea(MapArea& area)
{
    // a shape without vertices (a damaged file) draws nothing
    if (!m_dc || area.GetPointCount() == 0) {
        return;
    }
    // Both rectangles are in raster pixels of the whole map; only the drawing below is relative to
    // the block.
    if (ToRaster(area.GetBounds(), 0).Intersect(m_rasterRect).IsEmpty()) {
        return;
    }
    Win32MapVectorDraw outline;
    // The negative offsets put the block's top left corner at pixel 0, 0 of the masks.
    outline.SetArea(area, m_zoom, m_scale, -m_rasterRect.left, -m_rasterRect.top);
    m_dc->BeginPath();
    outline.Draw(*m_dc);
    m_dc->EndPath();
    const std::optional<platform::Region> region = m_dc->PathToRegion();
    if (!region) {
        return;
    }
    // The interior goes to mask 1, which BeginLayer applies after mask 0.
    SelectMask(1);
    m_dc->FillRgn(*region, kDrawLayersWhite);
    // lakes, major rivers and forts: a one-pixel edge grown round the inside
    if (m_code == 9 || m_code == 10 || m_code == 23) {
        // The four shifted copies together reach one pixel beyond the area on each side. Mask 1
        // then writes the interior over them, so the edge value remains in the ring around it.
        SelectMask(0);
        const platform::Point steps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (const platform::Point& step : steps) {
            // Each step starts from a fresh copy, so the shifts do not add up.
            platform::Region moved = *region;
            moved.Offset(step.x, step.y);
            m_dc->FillRgn(moved, kDrawLayersWhite);
        }
    }
}

void Win32MapDrawLayers::VisitLine(MapLine& line)
{
    if (!m_dc || line.GetPointCount() == 0) {
        return;
    }
    const int k = m_scale;
    const int32_t w = GetLineWidth(m_code, m_zoom, k);
    const int32_t casing = line.GetEmbankmentHeight() != 0 ? (6 - m_zoom) * k + w : 0;
    // Lines are looked for 8 pixels round the block, and further for a pen
    // wider than that (a casing at double scale), which would otherwise stop
    // short at the block's edge.
    const int32_t widest = m_code == kDike ? 5 * k : std::max(w, casing);
    // Code 46 on an embankment at zoom 1 and scale 2 is 16 wide with a casing of 26, so the search
    // reaches 26 / 2 + 1 = 14 pixels instead of 8.
    if (ToRaster(line.GetBounds(), std::max(8, widest / 2 + 1)).Intersect(m_rasterRect).IsEmpty()) {
        return;
    }
    Win32MapVectorDraw path;
    path.SetLine(line, m_zoom, m_scale, -m_rasterRect.left, -m_rasterRect.top);
    auto draw = [&](int mask, const platform::Pen& pen) {
        SelectMask(mask);
        m_dc->SelectPen(pen);
        path.Draw(*m_dc);
    };
    auto solid = [](int32_t width) { return platform::Pen{platform::PenStyle::Solid, width, kDrawLayersWhite}; };
    if (m_code == kDike) {
        int32_t widths[3];
        int count = 0;
        if (m_zoom <= 2) {
            widths[count++] = 5 * k;
        }
        if (m_zoom <= 4) {
            widths[count++] = 3 * k;
        }
        widths[count++] = k;
        // Up to zoom 2 the strokes of 5k, 3k and k go to masks 0, 1 and 2, and BeginLayer applies
        // them in that order, so the narrow centre is written last.
        for (int i = 0; i < count; ++i) {
            draw(i, solid(widths[i]));
        }
        return;
    }
    if (casing > 0) {
        draw(0, solid(casing));
    }
    if (m_code == kTrack) {
        // Dashes and gaps are twice the line width: a track 2 pixels wide has 4 on and 4 off.
        const int32_t style[] = {2 * w, 2 * w};
        const std::optional<platform::Pen> dashed = platform::CreateGeometricPen(w, kDrawLayersWhite, style);
        // If the dashed pen cannot be made, a thinner solid line stands in for it.
        draw(1, dashed ? *dashed : solid(w / 2));
        return;
    }
    draw(1, solid(w));
}

void Win32MapDrawLayers::VisitTextLayer(MapTextLayer& layer)
{
    BeginLayer(layer.GetCode());
    if (!m_dc) {
        return;
    }
    // The mask is chosen once for the whole layer, and VisitText relies on that. It has to follow
    // BeginLayer, which clears the drawn marks.
    SelectMask(0);
    m_dc->SetTextAlign(platform::TA_BASELINE);
    m_dc->SetBkMode(platform::BkMode::Transparent);
}

void Win32MapDrawLayers::VisitText(MapText& text)
{
    if (!m_dc || text.GetPointSize(short(m_zoom - 1)) == 0) {
        return;
    }
    MapTextFont font(*m_dc, text, m_zoom, m_scale, kDrawLayersWhite);
    // Widened before scaling, as the product may not fit in 32 bits.
    const int64_t x = int64_t(text.GetPosition().GetX() >> m_zoom) * m_scale;
    const int64_t y = int64_t(text.GetPosition().GetY() >> m_zoom) * m_scale;
    const platform::Size extent = m_dc->GetTextExtent(text.GetText());
    // The text stands on its baseline: its box reaches the ascent above the
    // point. A box hung below the point would leave out, in the block above,
    // the tops of a text standing just below that block's edge.
    const int64_t top = y - platform::GetTextEngine().GetMetrics(m_dc->GetFont()).ascent;
    const platform::Rect box{int32_t(x), int32_t(top), int32_t(x + extent.cx), int32_t(top + extent.cy)};
    if (box.Intersect(m_rasterRect).IsEmpty()) {
        return;
    }
    // The box was tested in coordinates of the whole map; the output position is made relative to
    // the block.
    m_dc->TextOut(int32_t(x - m_rasterRect.left), int32_t(y - m_rasterRect.top), text.GetText());
}

// ---------------------------------------------------------------- layered

bool Win32LayeredMapDraw::IsLayerShown(int) { return true; }

bool Win32LayeredMapDraw::Shows(const MapContainer& layer)
{
    // The answer is kept because objects are visited without their layer, and VisitArea, VisitLine
    // and VisitText go by it.
    m_shown = IsLayerShown(layer.GetCode());
    return m_shown;
}

void Win32LayeredMapDraw::VisitLayer(MapLayer& layer)
{
    if (Shows(layer)) {
        Win32MapDrawLayers::VisitLayer(layer);
    }
}

void Win32LayeredMapDraw::VisitRegionLayer(MapRegionLayer& layer)
{
    if (Shows(layer)) {
        Win32MapDrawLayers::VisitRegionLayer(layer);
    }
}

void Win32LayeredMapDraw::VisitAreaLayer(MapAreaLayer& layer)
{
    // A hidden layer does not reach BeginLayer, so the masks of the last shown layer stay pending.
    // That works only because the hidden layer's objects are skipped too; otherwise they would be
    // drawn with the earlier layer's code.
    if (Shows(layer)) {
        Win32MapDrawLayers::VisitAreaLayer(layer);
    }
}

void Win32LayeredMapDraw::VisitAltitudeLayer(MapAltitudeLayer& layer)
{
    if (Shows(layer)) {
        Win32MapDrawLayers::VisitAltitudeLayer(layer);
    }
}

void Win32LayeredMapDraw::VisitLineLayer(MapLineLayer& layer)
{
    if (Shows(layer)) {
        Win32MapDrawLayers::VisitLineLayer(layer);
    }
}

void Win32LayeredMapDraw::VisitTextLayer(MapTextLayer& layer)
{
    if (Shows(layer)) {
        Win32MapDrawLayers::VisitTextLayer(layer);
    }
}

void Win32LayeredMapDraw::VisitArea(MapArea& area)
{
    if (m_shown) {
        Win32MapDrawLayers::VisitArea(area);
    }
}

void Win32LayeredMapDraw::VisitLine(MapLine& line)
{
    if (m_shown) {
        Win32MapDrawLayers::VisitLine(line);
    }
}

void Win32LayeredMapDraw::VisitText(MapText& text)
{
    if (m_shown) {
        Win32MapDrawLayers::VisitText(text);
    }
}

bool Win32MapSettingsMapDraw::IsLayerShown(int code)
{
    // Settings count scales from 0, so zoom 1 asks for scale 0.
    return m_settings.IsDrawnAtScale(short(GetZoom() - 1), code);
}
