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
    // Moves the scroll position by pixels, held so that the map does not leave
    // more of the window empty than it must; a move invalidates the window and
    // tells the view's and the map views' observers.
    void ScrollBy(int32_t dx, int32_t dy);
    // The map's size in pixels at the current zoom.
    ZRSize<int32_t> GetMapPixelSize();

    // Destroys the window that holds the view; the view goes with it.
    virtual void DestroyParentWindow();

    void Redraw() override { Invalidate(false); }
    bool HasClientArea() const override { return false; }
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
    bool OnViewCommand(int command);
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
};
