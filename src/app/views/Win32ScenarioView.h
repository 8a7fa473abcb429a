#pragma once
// The map window of a loaded scenario: a window with its display options (its
// tool side) and its own subject, which tells the document when the view goes.
// The document registers it and hands itself to it.
//
// A view is made with new and deletes itself with its window.
#include <cstdint>
#include <memory>
#include <optional>

#include "display/tools/ToolView.h"
#include "foundation/base/ZRObserver.h"
#include "platform/geom.h"
#include "platform/window.h"

class MapOffscreenCache;
class Win32MapTerrainPopup;
namespace platform {
class DeviceContext;
}
class Win32ScenarioDocument;
class Win32MapViewFrame;

class Win32ScenarioView : public platform::Window, public ZRSubject, public ToolView {
public:
    explicit Win32ScenarioView(platform::Window* parent = nullptr);
    // The document stores the view's options before the view leaves its list.
    ~Win32ScenarioView() override;

    // Remembers the document, takes its map image cache and shows the map at
    // zoom level 6 from the top-left corner.
    void SetDocument(Win32ScenarioDocument* document);
    Win32ScenarioDocument* GetDocument() const { return m_document; }
    MapOffscreenCache* GetMapImageCache() const { return m_mapImageCache; }
    // The document goes first: the view no longer tells it anything.
    void ForgetDocument()
    {
        m_document = nullptr;
        m_mapImageCache = nullptr;
    }
    ZRPoint<int32_t> GetScrollPosition() const { return m_scrollPosition; }
    static constexpr int kScrolled = 13201;
    static constexpr int kZoomed = 13202;
    static constexpr int16_t kSmallestZoom = 1;
    static constexpr int16_t kLargestZoom = 6;

    // Zoom shifts run 1 to 6: one pixel covers 2^shift map units.
    int16_t GetZoom() const { return GetScaleStep(); }
    // Stores the shift and tells the view's and the map views' observers; the
    // scroll position stays as it is.
    void SetZoom(int16_t shift);
    // The shift and the scroll position as given, unclamped; then redraws.
    void SetZoomAndScroll(int16_t shift, int32_t x, int32_t y);
    // The map point stays where it is in the window, as far as scrolling allows.
    void SetZoomAboutPoint(int16_t shift, const ZRPoint<int32_t>& point);
    void SetZoomAboutCentre(int16_t shift);
    // The map point comes to the middle of the window at the new shift.
    void ZoomAndCentre(int16_t shift, const ZRPoint<int32_t>& point);
    // Zooms at once when the window has a size, else when it gets one.
    void ZoomToRect(const ZRRect<int32_t>& rect) override;
    void ApplyPendingZoom();
    // The scroll position held to what the map allows at a shift.
    ZRPoint<int32_t> ClampScroll(const ZRPoint<int32_t>& position, int16_t shift);
    ZRPoint<int32_t> WindowToMap(platform::Point client);
    ZRPoint<int32_t> ScreenToMap(platform::Point screen);
    // Set: rolling the wheel forward zooms in (the player's "Reveerse Zoom").
    bool IsReverseZoom() const { return m_reverseZoom; }
    void SetReverseZoom(bool reverse) { m_reverseZoom = reverse; }
    // The wheel zooms one step on the map point under the pointer and centres
    // it; a wheel outside the view goes to its parent.
    void OnMouseWheel(platform::WParam wParam, platform::LParam lParam);
    // Moves the scroll position by pixels, held so that the map does not leave
    // more of the window empty than it must; a move invalidates the window and
    // tells the view's and the map views' observers.
    void ScrollBy(int32_t dx, int32_t dy);
    // The map's size in pixels at the current zoom.
    ZRSize<int32_t> GetMapPixelSize();
    ZRSize<int32_t> GetMapPixelSize(int shift);

    // Destroys the window that holds the view; the view goes with it.
    virtual void DestroyParentWindow();
    // The frame that holds and owns the view, or null.
    void SetFrame(Win32MapViewFrame* frame) { m_frame = frame; }
    Win32MapViewFrame* GetFrame() const { return m_frame; }

    void Redraw() override { Invalidate(false); }
    bool HasClientArea() const override;
    void Invalidate(bool erase);
    int32_t GetInvalidateCount() const { return m_invalidations; }
    bool IsErasePending() const { return m_erasePending; }
    void SetNeedsFullRedraw(bool needed) { m_needsFullRedraw = needed; }
    bool NeedsFullRedraw() const { return m_needsFullRedraw; }

    // The client position of the map's top-left corner: the centring offset of
    // a map smaller than the window, less the scroll position.
    platform::Point GetMapOrigin();
    platform::Point GetCentringOffset();
    platform::Point MapToWindow(const ZRPoint<int32_t>& point);

    // The rectangle a selection tool drags out, in map units; drawn at once by
    // inverting its dotted outline, so that drawing it again removes it.
    void SetDragRectangle(const platform::Rect& rect);
    void MoveDragRectangle(const platform::Rect& rect);
    void RemoveDragRectangle();
    bool HasDragRectangle() const { return m_dragRect.left != -1 || m_dragRect.top != -1 || m_dragRect.right != -1 || m_dragRect.bottom != -1; }
    const platform::Rect& GetDragRectangle() const { return m_dragRect; }

    // The paint of the map window: under the animation's lock the map, the
    // animated objects and the tools' overlays.
    virtual void Draw(platform::DeviceContext& dc);
    // The map image at the map origin, the area outside it and its frame.
    void DrawMap(platform::DeviceContext& dc);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    // The overlays of the tools over the map image, in drawing order.
    void DrawOverlays(platform::DeviceContext& dc);
    void DrawDragRectangle(platform::DeviceContext& dc);
    void DrawLineOfSight(platform::DeviceContext& dc);
    void DrawLineOfSightArea(platform::DeviceContext& dc);
    // The colour of a sight line's value: red when nothing is seen, through to green.
    static platform::Color LineOfSightColour(CPodFloat value);

    // The terrain of a map point beside it; false off the map.
    bool ShowTerrainPopup(const ZRPoint<int32_t>& point);
    bool IsInTerrainPopup(platform::Point client) const;
    void HideTerrainPopup();
    void DrawTerrainPopup(platform::DeviceContext& dc);
    Win32MapTerrainPopup* GetTerrainPopup() const { return m_terrainPopup.get(); }
    // The first of the four corners beside the anchor (above right, below
    // right, above left, below left) at which the box lies inside the area.
    static std::optional<platform::Rect> PlacePopup(platform::Point anchor, platform::Size size,
                                                    const platform::Rect& area);

    // The view commands of the View and Tools menus.
    static constexpr int kUnitsCommand = 2350;
    static constexpr int kObjectivesCommand = 2351;
    static constexpr int kThirdFlagCommand = 2352;
    static constexpr int kFourthFlagCommand = 2334;
    static constexpr int kMilitarySymbolsCommand = 32863;
    static constexpr int kFirstIconLabelCommand = 32849;
    static constexpr int kLastIconLabelCommand = 32862;
    // 2386 to 2391: shifts 1 to 6 about the middle of the window.
    static constexpr int kFirstZoomCommand = 2386;
    // 2323 and 2324: the line-of-sight tools. 2325 to 2333: the best-route
    // tool, quickest, covered and shortest, on foot, motorised and for the
    // selected unit; only once the map's terrain is built.
    static constexpr int kLineOfSightCommand = 2323;
    static constexpr int kLineOfSightAreaCommand = 2324;
    static constexpr int kFirstPathCommand = 2325;
    static constexpr int kLastPathCommand = 2333;
    bool OnViewCommand(int command);
    // The route entries for the selected unit want exactly one unit selected.
    bool IsCommandEnabled(int command) const;
    // The check or radio mark of a command's menu item.
    bool IsCommandChecked(int command) const;

private:
    void DrawDragRectangleNow();

    platform::Rect m_dragRect{-1, -1, -1, -1};
    std::unique_ptr<Win32MapTerrainPopup> m_terrainPopup;
    platform::Rect m_popupRect;
    Win32ScenarioDocument* m_document = nullptr;
    MapOffscreenCache* m_mapImageCache = nullptr;
    ZRPoint<int32_t> m_scrollPosition;
    int32_t m_invalidations = 0;
    bool m_erasePending = false;
    bool m_needsFullRedraw = false;
    bool m_reverseZoom = false;
    Win32MapViewFrame* m_frame = nullptr;
};
