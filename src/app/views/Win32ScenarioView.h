#pragma once
// The map window of a loaded scenario: the map view joined with its tool side
// (the display options and what the tools ask of the window). Over the map it
// draws the animated objects, the tools' overlays and the terrain pop-up. Its
// subject tells the document when the view goes; the document registers it
// and hands itself to it.
//
// A view is made with new and deletes itself with its window.
#include <cstdint>
#include <memory>
#include <optional>

#include "display/map/Win32MapView.h"
#include "display/tools/Win32ToolView.h"
#include "foundation/base/ZRObserver.h"
#include "platform/geom.h"
#include "platform/window.h"

class MapOffscreenCache;
class Win32MapTerrainPopup;
class Win32GameAnimRefreshContext;
namespace platform {
class DeviceContext;
}
class Win32ScenarioDocument;
class Win32MapViewFrame;

// The tool side comes first: the map view part takes it as its options. The
// gestures go through the tool side's filter to the active tool.
class Win32ScenarioView : public Win32ToolView, public Win32MapView {
public:
    explicit Win32ScenarioView(platform::Window* parent = nullptr);
    // The document stores the view's options before the view leaves its list.
    ~Win32ScenarioView() override;

    // Remembers the document, takes its map image cache and shows the map at
    // zoom level 6 from the top-left corner.
    void SetDocument(Win32ScenarioDocument* document);
    Win32ScenarioDocument* GetDocument() const { return m_document; }
    // The document goes first: the view no longer tells it anything.
    void ForgetDocument()
    {
        m_document = nullptr;
        SetOffscreenCache(nullptr);
    }

    // The tool view's window operations, through the map view.
    platform::Size GetMapExtent() const override { return GetMapPixelSize(GetZoom()); }
    ZRPoint<int32_t> GetScrollPosition() const override { return Win32MapView::GetScrollPosition(); }
    platform::Rect GetScrollLimits() const override { return GetScrollRange(); }
    void ScrollBy(int32_t dx, int32_t dy) override { Win32MapView::ScrollBy(dx, dy); }
    void ZoomTo(int16_t shift, const ZRPoint<int32_t>& point) override { SetZoomAboutPoint(shift, point); }
    void ZoomAndCentre(int16_t shift, const ZRPoint<int32_t>& point) override
    {
        Win32MapView::ZoomAndCentre(shift, point);
    }
    platform::Size GetClientSize() const override { return Win32MapView::GetClientSize(); }
    platform::Point GetOriginOffset() const override { return GetMapOrigin(); }
    // Set: rolling the wheel forward zooms in (the player's "Reveerse Zoom").
    bool IsReverseZoom() const override { return m_reverseZoom; }
    void SetReverseZoom(bool reverse) { m_reverseZoom = reverse; }
    // The options changed: the grid of the map follows them.
    void OptionsChanged() override { SyncGridFromOptions(); }

    // A unit (kind 4, or 5: an enemy's intelligence copy) opens in the unit
    // viewer; a way-point of the player's plan (kind 14) opens the data window
    // of the selected side's task behind it. The main window owns both.
    void OpenDataWindow(const ToolSelectedObject& object) override;
    // The entry point's data window, owned by the main window.
    void OpenSupplyEntryPointData(ScenSupplyEntryPoint* point) override;

    // Destroys the frame that holds the view, or the view alone.
    void DestroyFrame() override;
    // The frame that holds and owns the view, or null.
    void SetFrame(Win32MapViewFrame* frame) { m_frame = frame; }
    Win32MapViewFrame* GetFrame() const { return m_frame; }

    // The overlays changed: the map and all over it is drawn again.
    void Redraw() override { MarkForRedraw(); }
    bool HasClientArea() const override;
    bool IsGameRunning() const override;
    // The tools take double clicks.
    bool WantsDoubleClicks() const override { return true; }
    // Marks for redraw; erase asks for the background too.
    void Invalidate(bool erase);
    bool IsErasePending() const { return m_erasePending; }

    // The rectangle a selection tool drags out, in map units; drawn at once by
    // inverting its dotted outline, so that drawing it again removes it.
    void BeginRubberBand(const platform::Rect& rect) override;
    // The stored rectangle is the old one.
    void MoveRubberBand(const platform::Rect& rect, const platform::Rect& old) override;
    void EndRubberBand(const platform::Rect& old) override;
    bool HasDragRectangle() const { return m_dragRect.left != -1 || m_dragRect.top != -1 || m_dragRect.right != -1 || m_dragRect.bottom != -1; }
    const platform::Rect& GetDragRectangle() const { return m_dragRect; }

    // The paint of the map window: under the animation's lock the map, the
    // animated objects and the tools' overlays.
    void Draw(platform::DeviceContext& dc) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    // The overlays of the tools over the map image, in drawing order.
    void DrawOverlays(platform::DeviceContext& dc);
    void DrawDragRectangle(platform::DeviceContext& dc);
    void DrawLineOfSight(platform::DeviceContext& dc);
    void DrawLineOfSightArea(platform::DeviceContext& dc);
    // The route tool's route, over the animated objects.
    void DrawRouteDisplay(Win32GameAnimRefreshContext& context);
    // The colour of a sight line's value: red when nothing is seen, through to green.
    static platform::Color LineOfSightColour(CPodFloat value);

    // The terrain of a map point beside it; false off the map.
    bool ShowTerrainPopup(const ZRPoint<int32_t>& point) override;
    bool IsTerrainPopupAt(platform::Point client) const override;
    void HideTerrainPopup() override;
    void DrawTerrainPopup(platform::DeviceContext& dc);
    Win32MapTerrainPopup* GetTerrainPopup() const { return m_terrainPopup.get(); }
    // Where the pop-up was last drawn, in client pixels.
    const platform::Rect& GetTerrainPopupRect() const { return m_popupRect; }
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
    bool m_erasePending = false;
    bool m_reverseZoom = false;
    Win32MapViewFrame* m_frame = nullptr;
};
