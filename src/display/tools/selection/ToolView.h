#pragma once
// The tool side of a map window: the view's display options and what tools ask
// of the window. Every tool view is in one program-wide list, in order of
// construction, so that a change that every map must show can redraw them all.
//
// Header-only: the orders in the model library refresh the views. Windows and
// documents are reached only through the virtual operations.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/base/ZRObserver.h"
#include "platform/geom.h"

class ToolSelectedObject;
class ScenSupplyEntryPoint;

// One point of a sight line or a sight area with its value (below 0: out of
// sight; 0 to 1: how well it is seen).
struct ToolSightElement {
    ZRPoint<int32_t> point;
    CPodFloat value;
};

class ToolView : public ZRMapViewOptions {
public:
    // A change of the selection (1001 to 1003) redraws unless a game runs;
    // the game's tick (9005) redraws at once.
    static constexpr int kGameTick = 9005;

    ToolView() : m_notices(*this)
    {
        Views().push_back(this);
        ToolSelections::GetInstance().Attach(&m_notices);
    }
    ToolView(const ToolView&) = delete;
    ToolView& operator=(const ToolView&) = delete;
    virtual ~ToolView()
    {
        std::vector<ToolView*>& views = Views();
        views.erase(std::remove(views.begin(), views.end(), this), views.end());
    }

    virtual void OnNotify(int code, void*)
    {
        if (code >= ToolSelections::kChangeNotice && code <= ToolSelections::kChangeNotice + 2)
            RedrawUnlessRunning();
        else if (code == kGameTick)
            Redraw();
    }

    // ---- the window, as the map views give it ----
    // The map image's extent in pixels at the current zoom.
    virtual platform::Size GetMapExtent() const { return {}; }
    // In map pixels.
    virtual ZRPoint<int32_t> GetScrollPosition() const { return {}; }
    // The allowed scroll positions, right and bottom included.
    virtual platform::Rect GetScrollLimits() const { return {}; }
    // Clamped to the limits.
    virtual void ScrollBy(int32_t, int32_t) {}
    // The map point keeps its place in the window.
    virtual void ZoomTo(int16_t, const ZRPoint<int32_t>&) {}
    virtual void ZoomAndCentre(int16_t, const ZRPoint<int32_t>&) {}
    virtual platform::Size GetClientSize() const { return {}; }
    // The window's client area has a width and a height.
    virtual bool HasClientArea() const = 0;
    // The rubber band of a selection drag, in map units.
    virtual void BeginRubberBand(const platform::Rect&) {}
    virtual void MoveRubberBand(const platform::Rect& rect, const platform::Rect& old)
    {
        EndRubberBand(old);
        BeginRubberBand(rect);
    }
    virtual void EndRubberBand(const platform::Rect&) {}
    virtual void OpenDataWindow(const ToolSelectedObject&) {}
    virtual void OpenSupplyEntryPointData(ScenSupplyEntryPoint*) {}
    virtual void ShowCurrentReport() {}
    virtual void ShowLatestReport() {}
    // Page Up (previous) and Page Down through the map's reports; true when
    // the current report changed.
    virtual bool StepReport(bool) { return false; }
    // The terrain pop-up of a map point: opened or moved.
    virtual bool ShowTerrainPopup(const ZRPoint<int32_t>&) { return false; }
    // The client point lies over the open pop-up.
    virtual bool IsTerrainPopupAt(platform::Point) const { return false; }
    virtual void HideTerrainPopup() {}
    virtual void OnToolChanged() {}
    // Ends any gesture in progress.
    virtual void ResetInteraction() {}
    // Invalidates the window.
    virtual void Redraw() = 0;
    // Where the map image's origin lies in the client area: a client position
    // less it is a map-pixel position.
    virtual platform::Point GetOriginOffset() const { return {}; }

    static void ResetAllInteractions()
    {
        for (ToolView* view : Views())
            view->ResetInteraction();
    }
    static void NotifyToolChanged()
    {
        for (ToolView* view : Views())
            view->OnToolChanged();
    }

    // The map point is kept in the window, away from its edge pixels, else
    // the view centres on it.
    void KeepPointVisible(const ZRPoint<int32_t>& point)
    {
        const int16_t zoom = GetScaleStep();
        const int32_t px = point.GetX() >> zoom;
        const int32_t py = point.GetY() >> zoom;
        const ZRPoint<int32_t> scroll = GetScrollPosition();
        const platform::Size client = GetClientSize();
        if (px >= scroll.GetX() + 1 && px <= scroll.GetX() + client.cx - 1 && py >= scroll.GetY() + 1 &&
            py <= scroll.GetY() + client.cy - 1)
            return;
        CentreOn(point);
    }
    void CentreOn(const ZRPoint<int32_t>& point) { ZoomAndCentre(GetScaleStep(), point); }

    // What the line-of-sight tools leave for the view to draw.
    const std::vector<ToolSightElement>& GetSightLine() const { return m_sightLine; }
    const std::vector<ToolSightElement>& GetSightArea() const { return m_sightArea; }
    // Each replaces what the view holds and invalidates the window.
    void SetLineOfSight(std::vector<ToolSightElement> line)
    {
        m_sightLine = std::move(line);
        Redraw();
    }
    void ClearLineOfSight() { SetLineOfSight({}); }
    void SetLineOfSightArea(std::vector<ToolSightElement> area)
    {
        m_sightArea = std::move(area);
        Redraw();
    }
    void ClearLineOfSightArea() { SetLineOfSightArea({}); }

    // A zoom to a rectangle of map units, centred on it; it waits while the
    // window has no size yet.
    void ZoomToRect(const ZRRect<int32_t>& rect)
    {
        if (!HasClientArea()) {
            m_pendingZoom = true;
            m_pendingZoomRect = rect;
            return;
        }
        const platform::Size client = GetClientSize();
        const ZRPoint<int32_t> centre(static_cast<int32_t>((int64_t(rect.GetLeft()) + rect.GetRight()) / 2),
                                      static_cast<int32_t>((int64_t(rect.GetTop()) + rect.GetBottom()) / 2));
        ZoomAndCentre(ZoomShiftForRect(client.cx, client.cy, rect), centre);
    }
    // The view calls it when its window is sized.
    void ApplyPendingZoom()
    {
        ZRRect<int32_t> rect;
        if (HasClientArea() && TakePendingZoom(rect))
            ZoomToRect(rect);
    }
    // The zoom shift (1 to 6) at which a client area shows the whole
    // rectangle: the smallest that fits, 6 when none does.
    static int16_t ZoomShiftForRect(int32_t clientWidth, int32_t clientHeight, const ZRRect<int32_t>& rect)
    {
        const int64_t width = int64_t(rect.GetRight()) - rect.GetLeft();
        const int64_t height = int64_t(rect.GetBottom()) - rect.GetTop();
        for (int16_t shift = 1; shift <= 5; ++shift)
            if ((int64_t(clientWidth) << shift) >= width && (int64_t(clientHeight) << shift) >= height)
                return shift;
        return 6;
    }
    // The waiting zoom rectangle, once; false when none waits.
    bool TakePendingZoom(ZRRect<int32_t>& rect)
    {
        if (!m_pendingZoom)
            return false;
        m_pendingZoom = false;
        rect = m_pendingZoomRect;
        return true;
    }
    bool HasPendingZoom() const { return m_pendingZoom; }
    const ZRRect<int32_t>& GetPendingZoomRect() const { return m_pendingZoomRect; }

    // The view's document is a game running at an effective speed above 0.
    virtual bool IsGameRunning() const { return false; }
    void RedrawUnlessRunning()
    {
        if (!IsGameRunning())
            Redraw();
    }
    // Every tool view redraws, unless a game runs at a speed above 0: its tick
    // redraws them then.
    static void UpdateAllViews()
    {
        for (ToolView* view : Views())
            view->RedrawUnlessRunning();
    }
    static const std::vector<ToolView*>& GetAllViews() { return Views(); }

private:
    // The view's ear on the selection; it detaches itself with the view.
    class Notices : public ZRObserver {
    public:
        explicit Notices(ToolView& view) : m_view(view) {}
        void Update(int code, void* argument) override { m_view.OnNotify(code, argument); }

    private:
        ToolView& m_view;
    };

    // Never destroyed: a tool destroyed at the program's exit still reaches it.
    static std::vector<ToolView*>& Views()
    {
        static std::vector<ToolView*>* views = new std::vector<ToolView*>();
        return *views;
    }

    Notices m_notices;
    std::vector<ToolSightElement> m_sightLine;
    std::vector<ToolSightElement> m_sightArea;
    bool m_pendingZoom = false;
    ZRRect<int32_t> m_pendingZoomRect;
};
