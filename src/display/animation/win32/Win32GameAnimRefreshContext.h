#pragma once
// The map view's drawing context of the animation: map points become device
// pixels at the view's zoom and scroll position, and every drawing operation
// draws through the view's device context, putting its pens and brushes back
// before it returns. A context lives for one redraw.
#include <cstdint>

#include "display/animation/GameAnimRefreshContext.h"
#include "frontend/datawindows/Bezier.h"
#include "platform/geom.h"

namespace platform {
class DeviceContext;
}

class Win32GameAnimRefreshContext : public GameAnimRefreshContext {
public:
    // The scroll origin is the position in zoomed map pixels shown at the
    // top-left corner of the view; the draw offset starts at (0, 0).
    Win32GameAnimRefreshContext(platform::DeviceContext& dc, int32_t originX, int32_t originY,
                                const ZRMapViewOptions& viewOptions);

    platform::DeviceContext& GetDC() { return m_dc; }
    // (x >> z) - origin + offset in each coordinate, z the zoom level taken
    // modulo 32, with arithmetic shifts.
    platform::Point MapToScreen(const ZRPoint<int32_t>& point) const;
    platform::Point MapToScreen(int32_t x, int32_t y) const;
    // Each corner as MapToScreen converts it.
    platform::Rect MapRectToScreen(const ZRRect<int32_t>& rect) const;

    void SetDrawOffset(int32_t dx, int32_t dy) override;
    void GetDrawOffset(int32_t& dx, int32_t& dy) override;
    void DrawSelectionCorners(const ZRRect<int32_t>& rect) override;

    void DrawRouteWhite(const RouteLeg& leg) override;
    void DrawRouteYellow(const RouteLeg& leg) override;
    void DrawRouteGreyOnBlue(const RouteLeg& leg) override;
    void DrawRouteOliveOnBlue(const RouteLeg& leg) override;
    void DrawRouteGrey(const RouteLeg& leg) override;
    void DrawRouteOlive(const RouteLeg& leg) override;
    // The path display of the map tools.
    void DrawRouteGreen(const RouteLeg& leg);

    void DrawWayPointIcon(const GameAnimWayPointData& wayPoint) override;
    void DrawFrontageCircle(const GameAnimWayPointData& wayPoint, const GameAnimTaskData& task) override;
    void DrawObjectiveCircle(const GameAnimWayPointData& wayPoint) override;
    void DrawSelectedWayPointIcon(const GameAnimWayPointData& wayPoint) override;
    void DrawWayPointFrame(const GameAnimWayPointData& wayPoint) override;
    void DrawIconFrame(const ZRPoint<int32_t>& point) override;

    void DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, const ZRColor& colour,
                  int16_t width) override;
    void DrawSequenceFrame(GameAnimSequence& sequence, int frame, const ZRPoint<int32_t>& point) override;
    void DrawCircle(const ZRPoint<int32_t>& centre, int32_t radius, const ZRColor& colour, int16_t width) override;
    void DrawCurve(const std::vector<GameAnimCurvePoint>& points, const ZRColor& colour, int16_t width) override;
    void DrawDisc(const ZRPoint<int32_t>& centre, const ZRColor& fill, const ZRColor& pen, int16_t radius,
                  int16_t penWidth) override;

    // The state flags of a way-point's icon: 1 for a unit's task, 2 for an
    // objective (18, with the frame, once achieved), 0 for the player's orders.
    int32_t GetWayPointIconState(const GameAnimWayPointData& wayPoint) const;

    // A leg as the path: first and last points corners, those between smooth;
    // one point twice. False, the path empty, for an empty leg.
    bool BuildRoutePath(const RouteLeg& leg);
    // The path with a 3-pixel pen in the edge colour, then a 1-pixel one in the core colour.
    void DrawRoute(const RouteLeg& leg, const ZRColor& core, const ZRColor& edge);
    void StrokePath(const ZRColor& colour, int16_t width);

private:
    platform::DeviceContext& m_dc;
    int32_t m_originX;
    int32_t m_originY;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    Win32Bezier m_path;
};
