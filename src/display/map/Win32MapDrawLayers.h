#pragma once
// The layer raster of a map: a drawer walks the map's layer tree and renders
// each layer's areas, lines and texts into three one-bit masks, then writes the
// layer's raster values wherever its masks are set. A raster byte holds an area
// kind (high four bits) and an altitude band (low four bits), or one of the
// special values 240 to 252 for water, roads, rivers, bridges, texts, dikes and
// the like, which the pattern set colours afterwards.
#include <cstdint>
#include <memory>

#include "display/media/DIB.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapCode.h"
#include "platform/dc.h"

class Map;
class MapContainer;
class MapSettings;

// Special raster values.
namespace MapRaster {
constexpr uint8_t kWater = 240;
constexpr uint8_t kWaterEdge = 241;
constexpr uint8_t kFactory = 242;
constexpr uint8_t kBridge = 243;
constexpr uint8_t kAirfield = 244;
constexpr uint8_t kDikeOuter = 245;
constexpr uint8_t kDikeMiddle = 246;
constexpr uint8_t kDikeCentre = 247;
constexpr uint8_t kHighway = 248;
constexpr uint8_t kRoad = 249;
constexpr uint8_t kCasing = 250;
constexpr uint8_t kFortInterior = 251;
constexpr uint8_t kBeach = 252;
}  // namespace MapRaster

// The raster value each of a layer code's three masks writes (0: nothing).
struct MapLayerRasterValues {
    static uint8_t Get(int code, int mask);
    // The table that applying a mask with value v uses: what each raster byte
    // becomes where the mask is set (entries 253 to 255 keep their byte).
    static void BuildTranslation(uint8_t value, uint8_t table[256]);
};

class Win32MapDrawLayers : public MapCode {
public:
    Win32MapDrawLayers() = default;
    ~Win32MapDrawLayers() override;
    Win32MapDrawLayers(const Win32MapDrawLayers&) = delete;
    Win32MapDrawLayers& operator=(const Win32MapDrawLayers&) = delete;

    // Renders the rectangle (map pixels of the zoom, right and bottom
    // exclusive) into the raster, which holds (right - left) * scale x
    // (bottom - top) * scale bytes, rows top first. Scale 1, or 2 for the
    // double-resolution raster that smoothing reads.
    void Render(Map& map, int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t* raster,
                int scale);

    // The line width of a code in pixels at a zoom shift and scale: from the
    // code's base width in tenths, at least 1.
    static int32_t GetLineWidth(int code, int zoom, int scale);
    // The base width in tenths of a pixel (0 for codes that are no lines).
    static int32_t GetBaseWidth(int code);

    void VisitMap(Map& map) override;
    void VisitArea(MapArea& area) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLine(MapLine& line) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitText(MapText& text) override;
    void VisitTextLayer(MapTextLayer& layer) override;

protected:
    // Applies the current layer's masks to the raster, then makes the code
    // current with clear masks.
    void BeginLayer(int code);
    int GetZoom() const { return m_zoom; }

private:
    void SelectMask(int mask);
    void ApplyMask(int mask, uint8_t value);
    // The map rectangle (map units) in raster pixels, grown by `grow`.
    platform::Rect ToRaster(const ZRRect<int32_t>& bounds, int32_t grow) const;

    Map* m_map = nullptr;
    int16_t m_zoom = 1;
    int m_scale = 1;
    platform::Rect m_rect;        // map pixels of the zoom
    platform::Rect m_rasterRect;  // the same times the scale
    uint8_t* m_raster = nullptr;
    int32_t m_code = 1;
    std::unique_ptr<platform::DeviceContext> m_dc;
    std::unique_ptr<DIBSection> m_masks[3];
    bool m_drawn[3] = {};  // a mask that nothing was drawn into is clear
    platform::DrawSurface m_previousBitmap;
};

// A drawer that leaves out the layers it is told not to show, and everything
// in them.
class Win32LayeredMapDraw : public Win32MapDrawLayers {
public:
    // Every code is shown here.
    virtual bool IsLayerShown(int code);

    void VisitLayer(MapLayer& layer) override;
    void VisitArea(MapArea& area) override;
    void VisitRegionLayer(MapRegionLayer& layer) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLine(MapLine& line) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitText(MapText& text) override;
    void VisitTextLayer(MapTextLayer& layer) override;

private:
    bool Shows(const MapContainer& layer);

    // The flag of the layer visited last governs the objects after it.
    bool m_shown = true;
};

// Shows a code at a zoom as the map settings say for it.
class Win32MapSettingsMapDraw : public Win32LayeredMapDraw {
public:
    explicit Win32MapSettingsMapDraw(const MapSettings& settings) : m_settings(settings) {}
    bool IsLayerShown(int code) override;

private:
    const MapSettings& m_settings;
};
