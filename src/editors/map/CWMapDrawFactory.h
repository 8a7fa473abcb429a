#pragma once
// The editor view's map drawing: its cache's tiles leave out the shapes the
// view's draw tool has selected (they are drawn over the map instead) and the
// layers hidden in the view's layer list, and with the underlay on they are
// coloured over the scans of the view.
#include <memory>

#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapDrawLayers.h"

class CChartwrightView;
class CWDrawState;

class CWMapDraw : public Win32LayeredMapDraw {
public:
    CWMapDraw(CChartwrightView& view, CWDrawState& drawTool) : m_view(view), m_drawTool(drawTool) {}

    void VisitArea(MapArea& area) override;
    void VisitLine(MapLine& line) override;
    void VisitText(MapText& text) override;
    // A code without an entry in the view's layer list is shown.
    bool IsLayerShown(int code) override;

private:
    CChartwrightView& m_view;
    CWDrawState& m_drawTool;
};

class CWMapDrawFactory : public Win32MapDrawFactory {
public:
    explicit CWMapDrawFactory(CChartwrightView& view) : m_view(view) {}

    std::unique_ptr<Win32MapDrawLayers> CreateDrawer() override;
    // Plain colours; with the underlay on, the view's scans first and the
    // colours over them, so that cells without a colour of their own show the
    // scans.
    void ConvertRaster(const MapPatternSet& patterns, int zoom, int32_t left, int32_t top, int32_t right,
                       int32_t bottom, const uint8_t* raster, DIBSection& section, int shading) override;

private:
    CChartwrightView& m_view;
};
