#pragma once
// A developer's window over a map's tile colouring: the map's cells rendered
// for the client area and coloured plain, blended, or from double-resolution
// cells averaged or packed, with keys to scroll, zoom, switch the mode, the
// blend and the shading, and to time the colouring.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class Map;
class MapPatternSet;

class CWNewCacheTestWindow : public platform::Window {
public:
    static constexpr const char* kTitle = "Cache test";
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;
    static constexpr int32_t kScrollStep = 128;
    static constexpr int kRepeats = 100;
    // The keys: P times the next paint; the keypad's *, +, -, . and /.
    static constexpr std::uint16_t kTimeKey = 'P', kModeKey = 0x6A, kZoomInKey = 0x6B, kZoomOutKey = 0x6D,
                                   kBlendKey = 0x6E, kShadingKey = 0x6F;

    explicit CWNewCacheTestWindow(Map& map);
    ~CWNewCacheTestWindow() override;

    // The patterns of the program folder's "Graphics\Map\Normal" sheets, then
    // the window; false, and no window, when the patterns do not load.
    bool Create(platform::Window* parent = nullptr);

    int GetZoom() const { return m_zoom; }
    int32_t GetScrollX() const { return m_scrollX; }
    int32_t GetScrollY() const { return m_scrollY; }
    int GetMode() const { return m_mode; }
    bool IsBlending() const { return m_blend; }
    int GetShading() const { return m_shading; }
    bool IsTimingNextPaint() const { return m_timeNextPaint; }

    void OnKey(std::uint16_t key);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void OnPaint();

    Map& m_map;
    std::unique_ptr<MapPatternSet> m_patterns;
    std::vector<uint8_t> m_cells;
    std::vector<uint8_t> m_fine;
    int m_zoom = 4;
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    int m_mode = 0;
    bool m_blend = false;
    int m_shading = 0;
    bool m_timeNextPaint = false;
};
