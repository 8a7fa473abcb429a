#pragma once
// The child window that shows a map: map units to window pixels at six zoom
// shifts (a pixel covers 2^shift metres), a scroll position with a margin round
// the map, painting through a back buffer from the map image cache, the zoom
// and grid commands, the mouse wheel and the extra mouse buttons. It knows no
// units and no tools: the scenario and game views derive from it and draw
// their layers over the map in Draw.
//
// The view tells of scrolling (13201) and zooming (13202) on its own subject
// and of its extent, zoom and grid on MapViewNotifier.
#include <cstdint>
#include <string>

#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "platform/geom.h"
#include "platform/window.h"

class Map;
class MapOffscreenCache;
class ZRMapViewOptions;
namespace platform {
class DeviceContext;
}

class Win32MapView : public platform::Window, public ZRSubject {
public:
    static constexpr int kScrolled = 13201;
    static constexpr int kZoomed = 13202;
    static constexpr int16_t kZoomLevels = 6;
    static constexpr int16_t kSmallestZoom = 1;
    static constexpr int16_t kLargestZoom = 6;
    // Half of a unit symbol's 36 x 33 cell, rounded down.
    static constexpr int32_t kMarginX = 18;
    static constexpr int32_t kMarginY = 16;
    static constexpr platform::Color kBackgroundColour = platform::RGB(82, 77, 57);
    static constexpr int kGridCommand = 2385;
    static constexpr int kGridMenuCommand = 32865;
    // 2386 to 2391: shifts 1 to 6 about the middle of the window.
    static constexpr int kFirstZoomCommand = 2386;
    static constexpr int kLastZoomCommand = 2391;
    static constexpr const char* kVersionText = "4.1.235";

    // The options are the owner's and outlive the view.
    explicit Win32MapView(ZRMapViewOptions& options, std::string className = "Win32MapView",
                          platform::Window* parent = nullptr);
    ~Win32MapView() override;

    // A visible child with no title and identifier -1; tells MapViewNotifier.
    bool Create(const platform::Rect& rect, platform::Window* parent);
    // Destroys the window that holds the view, and the view with it.
    virtual void DestroyFrame();
    bool SetOffscreenCache(MapOffscreenCache* cache);
    MapOffscreenCache* GetOffscreenCache() const { return m_cache; }
    // The cache's map; null without a cache.
    Map* GetMap() const;
    ZRMapViewOptions& GetViewOptions() const { return *m_options; }

    // ---- coordinates, in the current zoom ----
    int16_t GetZoom() const;
    ZRPoint<int32_t> GetScrollPosition() const { return m_scroll; }
    // The offset that centres a map smaller than the window.
    platform::Point GetCentringOffset() const;
    // Where map pixel (0, 0) lies in the window.
    platform::Point GetMapOrigin() const;
    platform::Point MapToWindow(const ZRPoint<int32_t>& point) const;
    platform::Point MapPixelToWindow(platform::Point pixel) const;
    ZRPoint<int32_t> WindowToMap(platform::Point client) const;
    ZRPoint<int32_t> ScreenToMap(platform::Point screen) const;
    // The map's size in pixels at a zoom, and with the margins.
    platform::Size GetMapPixelSize(int16_t shift) const;
    platform::Size GetScrollExtent() const;
    // The allowed scroll positions, right and bottom included.
    platform::Rect GetScrollRange() const;
    platform::Rect GetScrollRange(int16_t shift) const;
    platform::Size GetClientSize() const;

    // ---- zoom and scroll ----
    void SetZoom(int16_t shift);
    void SetZoomAndScroll(int16_t shift, int32_t x, int32_t y);
    // Keeps the map point where it is in the window, as far as scrolling allows.
    void SetZoomAboutPoint(int16_t shift, const ZRPoint<int32_t>& point);
    void SetZoomAboutCentre(int16_t shift);
    // Brings the map point to the middle of the window at the shift.
    void ZoomAndCentre(int16_t shift, const ZRPoint<int32_t>& point);
    void SetScrollPosition(const ZRPoint<int32_t>& point);
    void ScrollBy(int32_t dx, int32_t dy);
    // Holds the point in the scroll range; true when it already lay inside,
    // the right and bottom limits counting as outside.
    bool ClampScrollPosition(ZRPoint<int32_t>& point) const;
    bool ClampScrollPosition(ZRPoint<int32_t>& point, int16_t shift) const;
    // False, and the scroll position held, when it had left the range.
    bool CheckScrollRange();

    // ---- grid and shading ----
    bool IsGridShown() const;
    void SetGridShown(bool shown);
    void SyncGridFromOptions();
    void SetShadingMode(int32_t mode);
    // Set, rolling the wheel forward zooms in; the views that keep the
    // player's setting answer it.
    virtual bool IsReverseZoom() const { return false; }

    // ---- drawing ----
    void MarkForRedraw();
    bool IsRedrawNeeded() const { return m_redrawNeeded; }
    int32_t GetInvalidateCount() const { return m_invalidations; }
    // The map, the area outside it, its outline and shadow; derived views draw
    // their layers after calling it.
    virtual void Draw(platform::DeviceContext& dc);
    const BetterBitmap& GetBackBuffer() const { return m_backBuffer; }

    // ---- commands ----
    bool OnMapViewCommand(int command);
    bool IsMapViewCommand(int command) const;
    // The check (grid) or radio (zoom) mark of a command's menu item.
    bool IsMapViewCommandChecked(int command) const;
    static const char* GetMenuText(int command);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void OnPaint();
    void OnMouseWheel(platform::WParam wParam, platform::LParam lParam);
    void OnExtraButton(platform::WParam wParam);

private:
    void NotifyZoomed();

    BetterBitmap m_backBuffer;
    bool m_redrawNeeded = false;
    ZRPoint<int32_t> m_scroll;
    MapOffscreenCache* m_cache = nullptr;
    ZRMapViewOptions* m_options;
    int32_t m_invalidations = 0;
};
