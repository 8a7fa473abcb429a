/*
 * Hands a shape on to the base drawing only while the draw tool does not have it selected, so the
 * drawers the factory makes leave gaps where the selection belongs. Every drawer shares the view
 * and that view's draw tool. With the underlay on, the factory paints the scans into the section
 * first and then lets the colouring go over them.
 */
#include "editors/map/CWMapDrawFactory.h"

#include "display/map/MapPatternSet.h"
#include "display/media/DIB.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWDrawState.h"
#include "map/MapObj.h"
#include "platform/dc.h"

void CWMapDraw::VisitArea(MapArea& area)
{
    if (!m_drawTool.IsSelected(&area))
        Win32LayeredMapDraw::VisitArea(area);
}

void CWMapDraw::VisitLine(MapLine& line)
{
    if (!m_drawTool.IsSelected(&line))
        Win32LayeredMapDraw::VisitLine(line);
}

void CWMapDraw::VisitText(MapText& text)
{
    if (!m_drawTool.IsSelected(&text))
        Win32LayeredMapDraw::VisitText(text);
}

bool CWMapDraw::IsLayerShown(int code)
{
    const LayerItem* entry = m_view.FindLayerEntry(code);
    return !entry || entry->checks[0] != 0;
}

std::unique_ptr<Win32MapDrawLayers> CWMapDrawFactory::CreateDrawer()
{
    return std::make_unique<CWMapDraw>(m_view, m_view.GetDrawState());
}

void CWMapDrawFactory::ConvertRaster(const MapPatternSet& patterns, int zoom, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom, const uint8_t* raster, DIBSection& section, int shading)
{
    if (!m_view.IsUnderlayShown()) {
        Win32MapDrawFactory::ConvertRaster(patterns, zoom, left, top, right, bottom, raster, section, shading);
        return;
    }
    // The colouring below writes 16-bit words from row 0 on, so a section of another depth, or
    // smaller than the rectangle, is left as it was.
    if (!section.HasBits() || section.GetBitsPerPixel() != 16 || section.GetWidth() < right - left ||
        section.GetHeight() < bottom - top) {
        return;
    }
    platform::DeviceContext dc(section.GetBitmap());
    // Column 0 of the section stands for map pixel left: with left at 256, a scan pixel at 300
    // lands in column 44.
    dc.SetViewportOrigin({-left, -top});
    m_view.DrawUnderlay(dc);
    patterns.ConvertOverlayRaster(zoom, left, top, right, bottom, raster, reinterpret_cast<uint16_t*>(section.GetRow(0)),
                                  shading);
}
