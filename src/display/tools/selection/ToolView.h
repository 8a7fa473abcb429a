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
#include "foundation/base/ZRMapViewOptions.h"

// One point of a sight line or a sight area with its value (below 0: out of
// sight; 0 to 1: how well it is seen).
struct ToolSightElement {
    ZRPoint<int32_t> point;
    CPodFloat value;
};

class ToolView : public ZRMapViewOptions {
public:
    ToolView() { Views().push_back(this); }
    ToolView(const ToolView&) = delete;
    ToolView& operator=(const ToolView&) = delete;
    virtual ~ToolView()
    {
        std::vector<ToolView*>& views = Views();
        views.erase(std::remove(views.begin(), views.end(), this), views.end());
    }

    // Invalidates the window.
    virtual void Redraw() = 0;
    // The window's client area has a width and a height.
    virtual bool HasClientArea() const = 0;

    // What the line-of-sight tools leave for the view to draw.
    const std::vector<ToolSightElement>& GetSightLine() const { return m_sightLine; }
    const std::vector<ToolSightElement>& GetSightArea() const { return m_sightArea; }
    void SetSightLine(std::vector<ToolSightElement> line) { m_sightLine = std::move(line); }
    void SetSightArea(std::vector<ToolSightElement> area) { m_sightArea = std::move(area); }

    // A zoom to a rectangle of map units; here it waits until the window has
    // a size, and a view with a window zooms at once when it has one.
    virtual void ZoomToRect(const ZRRect<int32_t>& rect)
    {
        m_pendingZoom = true;
        m_pendingZoomRect = rect;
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
    static std::vector<ToolView*>& Views()
    {
        static std::vector<ToolView*> views;
        return views;
    }

    std::vector<ToolSightElement> m_sightLine;
    std::vector<ToolSightElement> m_sightArea;
    bool m_pendingZoom = false;
    ZRRect<int32_t> m_pendingZoomRect;
};
