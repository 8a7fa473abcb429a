#pragma once
// Map lines, areas and texts as drawing: a line or area becomes device points
// (its vertices shifted by the zoom, magnified and moved by an origin, then
// smoothed through its curve vertices) drawn as one polyline, or into a path
// for filling; a text's font, spacing and colour are selected for one drawing.
// Every map drawer and the exact hit testers go through these.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "frontend/datawindows/Bezier.h"
#include "platform/dc.h"
#include "platform/text.h"

class MapArea;
class MapLine;
class MapText;
class MapVector;

class Win32MapVectorDraw : public Win32Bezier {
public:
    Win32MapVectorDraw() = default;
    ~Win32MapVectorDraw() override = default;

    // An open line or a closed area; the output points are built again at the
    // next draw.
    void SetLine(const MapVector& vector, int shift, int magnification, int32_t originX, int32_t originY);
    void SetArea(const MapVector& vector, int shift, int magnification, int32_t originX, int32_t originY);
    // The control points from the vertices, and the curve. A shape without
    // vertices (a damaged file) gives no points.
    void BuildPoints();
    // Builds the points when there are none, then one polyline through them
    // with the current pen; inside an open path it adds the outline to it.
    void Draw(platform::DeviceContext& dc);

    // (x >> shift) * magnification + origin x, and the same for y, with an
    // arithmetic shift. Kept within +-2^28, far beyond any map, so that a
    // damaged file's coordinates cannot overflow what is built from them.
    ZRPoint<int32_t> ToDevice(const ZRPoint<int32_t>& point) const;

    const MapVector* GetVector() const { return m_vector; }
    bool IsClosed() const { return m_closed; }

private:
    void Set(const MapVector& vector, int shift, int magnification, int32_t originX, int32_t originY, bool closed);

    const MapVector* m_vector = nullptr;
    int m_shift = 0;
    int m_magnification = 1;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    bool m_closed = false;
};

// The outline of an area, or a line, at the zoom shift with the current pen
// (magnification 1, origin (0, 0)).
void DrawMapAreaOutline(platform::DeviceContext& dc, const MapArea& area, int shift);
void DrawMapLine(platform::DeviceContext& dc, const MapLine& line, int shift);

// A 7 x 7 marker centred on the point: a square, or else a circle; with the
// stock black brush and white pen unless told to keep the current ones.
void DrawHandle(platform::DeviceContext& dc, int32_t x, int32_t y, bool square, bool keepCurrentObjects);

// A map text on its baseline at (x >> shift, y >> shift) in its own font and
// colour; with markers, a handle at each corner of its box (ascent above the
// baseline, the text's width).
void DrawMapText(platform::DeviceContext& dc, const MapText& text, int shift, bool markers);

// The font of a map text at a zoom (1 to 6): the height is the text's size for
// that zoom times the multiplier, as a character height; bold, italic and
// underline from its style; the face from its face index (another index gives
// the default face).
void MakeMapTextLogFont(const MapText& text, platform::LogFont& font, int zoom, int heightMultiplier);

// Selects a map text's font, its character spacing (condensed -1, else
// expanded +1) and a text colour for the scope's life, then restores the
// previous font and colour; the spacing is left as set. A colour of -1 takes
// the text's own colour.
class MapTextFont {
public:
    static constexpr int64_t kOwnColour = -1;

    MapTextFont(platform::DeviceContext& dc, const MapText& text, int zoom, int heightMultiplier, int64_t colour);
    ~MapTextFont();
    MapTextFont(const MapTextFont&) = delete;
    MapTextFont& operator=(const MapTextFont&) = delete;

private:
    platform::DeviceContext& m_dc;
    platform::LogFont m_font;
    platform::Color m_previousColour = 0;
    platform::LogFont m_previousFont;
};
