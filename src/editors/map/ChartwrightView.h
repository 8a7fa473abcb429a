#pragma once
// The map editor's view: the map of its document at one of six zoom levels
// (a pixel covers 2 to 64 metres), scrolled by bars of its own and centred in
// a window larger than it, drawn from an off-screen tile cache that its own
// drawer fills, with the draw tool's selection on top. Mouse and keys go to
// the current tool; the edit actions ask it for repaints and cache drops.
#include <cstdint>
#include <memory>

#include "display/map/MapLayerCtrl.h"
#include "display/map/MapScrollBar.h"
#include "editors/map/MapScanSet.h"
#include "foundation/base/ZRGeometry.h"
#include "platform/image.h"
#include "platform/print.h"
#include "platform/window.h"

class CChartwrightDoc;
class CWDragState;
class CWDrawState;
class CWMagState;
class CWMouseAction;
class CWToolState;
class Map;
class MapObj;
class MapOffscreenCache;
namespace platform {
class DeviceContext;
}

class CChartwrightView : public platform::Window {
public:
    static constexpr int kStartZoom = 2;
    static constexpr int kZooms = 6;
    static constexpr int32_t kLineStep = 16;
    // The view's commands.
    static constexpr int kFirstZoomCommand = 2386; // 2 metres per pixel, to 2391: 64
    static constexpr int kLastZoomCommand = 2391;
    static constexpr int kZoomIn = 2097;
    static constexpr int kZoomOut = 2098;
    static constexpr int kHideAllLayers = 2099;
    static constexpr int kShowAllLayers = 2100;
    static constexpr int kShowGrid = 2108;
    static constexpr int kBitmapUnderlay = 2082;
    static constexpr int kOneScanAcross = 2110; // 2111: 2 x 2, 2112: 4 x 4
    static constexpr int kFourScansAcross = 2112;
    static constexpr int kDeselectAll = 2113;
    // The scroll messages: the low word of wParam a scroll code, the high word the thumb.
    static constexpr std::uint32_t kHScroll = 0x0114;
    static constexpr std::uint32_t kVScroll = 0x0115;
    static constexpr int kScrollTop = 6;
    static constexpr int kScrollBottom = 7;

    explicit CChartwrightView(CChartwrightDoc& document);
    ~CChartwrightView() override;
    CChartwrightView(const CChartwrightView&) = delete;
    CChartwrightView& operator=(const CChartwrightView&) = delete;

    // A visible window (a child of the parent, else top level) of the client
    // size; the initial update follows.
    bool Create(const platform::Rect& rect, platform::Window* parent = nullptr);
    // The view's extent and the cache's map from the document's map.
    void OnInitialUpdate();

    CChartwrightDoc& GetDocument() const { return m_document; }
    CWDrawState& GetDrawState() const { return *m_tool; }
    CWMagState& GetMagnifyTool() const { return *m_magnify; }
    CWDragState& GetHandTool() const { return *m_hand; }
    Map* GetMap() const;
    MapOffscreenCache& GetCache() const { return *m_cache; }
    MapScanSet& GetScans() { return m_scans; }
    LayerList& GetLayers() { return m_layers; }
    // The entry of a layer code in the view's layer list (a group header
    // first, then the items), or null.
    const LayerItem* FindLayerEntry(int32_t code) const;

    // ---- coordinates ----
    int GetZoom() const { return m_zoom; }
    // Map units become view pixels by a right shift of this many bits.
    int GetShift() const { return m_zoom + 1; }
    // The map's size in view pixels at the zoom.
    int32_t GetViewWidth() const { return m_width; }
    int32_t GetViewHeight() const { return m_height; }
    // The window less the scroll bars in use.
    platform::Size GetClientSize() const;
    MapHorzScrollBar& GetHorzBar() { return m_hBarCtrl; }
    MapVertScrollBar& GetVertBar() { return m_vBarCtrl; }
    // What the map leaves free on each side when the client is larger.
    platform::Point GetMargins() const;
    // The map point under a client pixel.
    ZRPoint<int32_t> ClientToMap(platform::Point client) const;

    // ---- zoom and scroll ----
    void ZoomTo(int zoom);
    void ZoomAbout(bool zoomIn, const ZRPoint<int32_t>& point);
    void CenterOn(const ZRPoint<int32_t>& point);
    void UpdateScrollBars();
    bool HasScrollBar(bool horizontal) const { return Bar(horizontal).used; }
    int32_t GetScrollPos(bool horizontal) const { return Bar(horizontal).pos; }
    int32_t GetScrollMax(bool horizontal) const { return Bar(horizontal).max; }
    // Both bars set (each clamped to its range) and the contents moved.
    void ScrollTo(int32_t x, int32_t y);
    // A scroll code of one bar, as the scroll messages carry it.
    void OnScroll(bool horizontal, int code, int thumb);

    // ---- the mouse, in map units ----
    // The view now follows the drag with the action, and holds the mouse.
    void SetMouseAction(CWMouseAction* action);
    CWMouseAction* GetMouseAction() const { return m_mouseAction; }
    void CaptureMouse();
    bool HasCapture() const { return m_capture; }
    // An action becomes an undo step only when the mouse left the 4-pixel
    // square around the press.
    void OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags = 0);
    void OnMouseMove(const ZRPoint<int32_t>& point);
    void OnLButtonUp(const ZRPoint<int32_t>& point);
    // The hand while the space bar is held, else the current tool's.
    CWToolState& GetChosenTool() const;
    // The cursor for the tool, the space bar and Ctrl.
    void UpdateCursor();

    // ---- drawing ----
    void DropCache();
    // Repainted without erasing.
    void Invalidate();
    void OnObjectChanged(MapObj* object);
    // The map's size or its objects changed at once: a new extent, new tiles.
    void OnMapChanged();
    void OnDraw(platform::DeviceContext& dc);
    void DrawUnderlay(platform::DeviceContext& dc);
    bool IsUnderlayShown() const { return m_underlay; }
    // The whole map at 16 metres per pixel, stretched onto a page of the
    // device sizes (dots per inch, printable pixels) at half an inch in.
    struct PageSizes {
        int32_t logPixelsX = 0, logPixelsY = 0, horzRes = 0, vertRes = 0;
    };
    // The smallest whole divisor for which the map fits the printable area.
    static int32_t PrintDivisor(int32_t mapWidth, int32_t mapHeight, const PageSizes& page);
    platform::Image PrintPage(const PageSizes& page);
    // The framework's print commands, which reach the view by their ids only:
    // Print asks for the settings, Print Direct uses the last ones (asking when
    // there are none yet), Print Preview shows the page first.
    static constexpr int kPrint = 57607;
    static constexpr int kPrintDirect = 57608;
    static constexpr int kPrintPreview = 57609;
    // One page to the settings' file; false, after a box saying why, when it
    // could not be written.
    bool PrintTo(const platform::PrintSettings& settings);

    // ---- the layer list of the main window ----
    // The program's one layer list, which shows the active view's layers.
    static void SetLayerControl(MapLayerCtrl* control);
    static MapLayerCtrl* GetLayerControl();
    void OnActivateView(bool active);

    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;

    int GetCacheDrops() const { return m_cacheDrops; }
    int GetRepaints() const { return m_repaints; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    bool WantsDoubleClicks() const override { return true; }

private:
    struct ScrollBar {
        bool used = false;
        int32_t max = 0;
        int32_t pos = 0;
    };
    const ScrollBar& Bar(bool horizontal) const { return horizontal ? m_hBar : m_vBar; }
    ScrollBar& Bar(bool horizontal) { return horizontal ? m_hBar : m_vBar; }
    void SetBarPos(bool horizontal, int32_t pos);
    void ComputeExtent();
    void Repaint(bool erase);
    void OnPaint();
    ZRPoint<int32_t> PixelToMap(platform::Point p) const;
    platform::Point MapToPixel(const ZRPoint<int32_t>& point) const;
    void OnMouseMessage(std::uint32_t message, platform::WParam wParam, platform::LParam lParam);
    void OnMouseWheel(platform::WParam wParam, platform::LParam lParam);
    void OnLayerMessage(std::uint32_t message);
    // The bars at the window's edges showing the ranges and positions.
    void LayOutBars();
    KSControl* BarAt(platform::Point client);

    CChartwrightDoc& m_document;
    int m_zoom = kStartZoom;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<MapOffscreenCache> m_cache;
    MapScanSet m_scans;
    bool m_underlay = false;
    std::unique_ptr<CWDrawState> m_tool;
    std::unique_ptr<CWMagState> m_magnify;
    std::unique_ptr<CWDragState> m_hand;
    CWMouseAction* m_mouseAction = nullptr;
    bool m_dragged = false;
    bool m_capture = false;
    platform::Point m_press;
    ScrollBar m_hBar;
    ScrollBar m_vBar;
    MapHorzScrollBar m_hBarCtrl;
    MapVertScrollBar m_vBarCtrl;
    KSControl* m_pressedBar = nullptr;
    LayerList m_layers;
    int m_cacheDrops = 0;
    int m_repaints = 0;
    int m_listener = 0;
};
