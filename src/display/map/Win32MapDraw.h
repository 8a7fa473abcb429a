#pragma once
// A whole map drawn straight onto one or more device contexts, for printing:
// the background, areas filled with 128-pixel patterns through a clip region
// of their outline, lines with pens by their terrain code, and texts. Each
// tile's context carries its own viewport origin, so that logical coordinates
// (map units shifted right by the zoom) are the same on every tile.
#include <cstdint>
#include <vector>

#include "map/MapCode.h"
#include "platform/dc.h"
#include "platform/image.h"

class Map;
class MapText;

// Copies 128 x 128 blocks of the pattern over the rectangle (logical
// coordinates), the blocks aligned to multiples of 128 so that patterns meet
// across tiles: with a mask, the mask's block with AND, then the pattern's
// with OR; without, the pattern's block as it is. Both blocks start at
// (source x, source y). The context's clip region, if any, keeps the blocks
// to an area.
void FillPattern(platform::DeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 int32_t sourceX, int32_t sourceY, const platform::Image& pattern, const platform::Image* mask);

class Win32MapDraw : public MapCode {
public:
    static constexpr int kPatterns = 27;
    static constexpr int32_t kBlock = 128;
    static constexpr platform::Color kBackground = platform::RGB(243, 234, 189);

    struct Tile {
        platform::DeviceContext* dc = nullptr;
        platform::Rect rect;  // logical coordinates
    };
    // A pattern bitmap and a mask bitmap for each index, at least 128 x 128
    // pixels; the caller's.
    struct PatternSet {
        const platform::Image* patterns[kPatterns] = {};
        const platform::Image* masks[kPatterns] = {};
    };

    Win32MapDraw() = default;
    ~Win32MapDraw() override = default;

    // The tiles are the caller's, drawn in this order.
    void SetTiles(std::vector<Tile> tiles) { m_tiles = std::move(tiles); }
    void SetZoom(int16_t zoom) { m_zoom = zoom; }
    // Without a set, areas are drawn with their outline pens only.
    void SetPatterns(const PatternSet* patterns) { m_patterns = patterns; }

    void VisitMap(Map& map) override;
    void VisitArea(MapArea& area) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLine(MapLine& line) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitText(MapText& text) override;
    void VisitTextLayer(MapTextLayer& layer) override;

    // Every tile's rectangle in the background colour.
    virtual void PaintBackground();
    virtual void Refresh() { PaintBackground(); }

    static void DrawTextInTile(platform::DeviceContext& dc, const MapText& text, int zoom, bool drawHandles);

    // The pattern index of an area code (0 for codes not listed), and whether
    // the code's pattern goes through its mask.
    static int GetPatternIndex(int code);
    static bool IsMasked(int code);
    // The pen of a line code: colour and width; false for codes no line has.
    static bool GetLinePen(int code, platform::Color& colour, int32_t& width);
    int32_t GetAreasDrawn() const { return m_areasDrawn; }

private:
    std::vector<Tile> m_tiles;
    const PatternSet* m_patterns = nullptr;
    Map* m_map = nullptr;
    int m_code = 0;
    int16_t m_zoom = 4;
    int32_t m_areasDrawn = 0;
};
