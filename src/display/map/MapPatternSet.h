#pragma once
// The colours of the layer raster: for each zoom level and each raster value a
// square fill pattern, composed once from a pair of pattern sheets (colours and
// alpha), and fifteen area overlays per zoom for the overlay-and-tint
// conversion. A raster pixel takes its value's pattern at its own map
// position, so that patterns continue across tiles; the conversion can darken
// the result for twilight and night.
#include <cstdint>
#include <memory>
#include <string>

class AlphaImage;

class MapPatternSet {
public:
    static constexpr int kZooms = 6;
    static constexpr int kRasterValues = 253;
    static constexpr int kOverlays = 15;
    static constexpr int kSheetRows = 40;
    // Shading modes.
    static constexpr int kNoShading = 0;
    static constexpr int kTwilight = 1;
    static constexpr int kNight = 2;

    MapPatternSet() = default;
    MapPatternSet(const MapPatternSet&) = delete;
    MapPatternSet& operator=(const MapPatternSet&) = delete;

    // Composes every pattern and overlay from the sheets. False, the set as it
    // was, when a file cannot be read, the sheet is not 199, 391, 775 or 1543
    // pixels wide, it holds fewer than 40 rows of cells, or the alpha sheet is
    // not the colour sheet's size.
    bool Load(const std::string& colourPath, const std::string& alphaPath);
    // Files of the same bytes as the last pair composed, while a set still
    // holds that composition, share it instead of composing it again.
    // The same from a sheet already read (colours and alpha).
    bool Load(const AlphaImage& sheet);
    bool IsLoaded() const { return m_patterns != nullptr; }

    // The rectangle is in map pixels of the zoom (right and bottom exclusive):
    // it fixes the output's size and where the patterns lie. Output rows are
    // (right - left) 16-bit words and one spare word when that is odd. Zooms
    // below 1 count as 1 and above 6 as 6; a shading mode other than 0, 1 and
    // 2, or a set that never loaded, leaves the output unwritten. A raster
    // byte above 252 (a damaged cache file) is taken as 0.
    void ConvertRaster(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* raster,
                       uint16_t* out, int shading) const;
    // A raster of twice the size: each output pixel is the mean of its 2 x 2
    // block's colours.
    void ConvertRaster2x(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* raster,
                         uint16_t* out, int shading) const;
    // The same with each output pixel's four samples stored as four
    // consecutive bytes; no shading.
    void ConvertRasterPacked2x(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const uint8_t* raster, uint16_t* out) const;
    // Raster values below 165 as overlay index x 11 + tint index, the special
    // values from 240 as fixed colours: an overlay over its tint, or with tint
    // 0 over what the output already holds. Values 165 to 239 lay no overlay
    // and values above 252 give black (a damaged raster).
    void ConvertOverlayRaster(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              const uint8_t* raster, uint16_t* out, int shading) const;

    int GetPatternSize() const { return m_size; }
    int GetPatternShift() const { return m_shift; }
    // One pattern row by row (zoom 1 to 6, value 0 to 252), or an overlay as
    // premultiplied 0xAARRGGBB words; null before the first load.
    const uint16_t* GetPattern(int zoom, int value) const;
    const uint32_t* GetOverlay(int zoom, int index) const;

    // The tint table and the fixed colours of the overlay conversion.
    static const uint8_t kTints[11][3];
    static const uint16_t kFixedColours[13];

    // An 8-bit channel as 5 bits, rounded: (x * 31 + 128) / 255.
    static constexpr uint16_t ToFive(uint32_t x) { return uint16_t((x * 31 + 128) / 255); }
    // The shading of one pixel: t is the running toggle (see the conversions).
    static uint16_t Shade(uint16_t pixel, int shading, bool t);

private:
    // Never written once composed: sets loaded from the same files share them.
    std::shared_ptr<const uint16_t[]> m_patterns;  // zoom, value, row, column
    std::shared_ptr<const uint32_t[]> m_overlays;  // zoom, overlay, row, column
    int m_size = 0;
    int m_shift = 0;
};
