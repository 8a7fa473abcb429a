#pragma once
// The surface that every animated object draws on during one redraw of a map
// view: the view's options, a pixel offset added to every converted point and
// the fixed set of drawing operations, all in map units. The map view's
// implementation draws through its device context; without one nothing is drawn.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRMapViewOptions.h"

class GameAnimSequence;
class GameAnimTaskData;
class GameAnimWayPointData;

// One point of a smoothed line, packed in two words: x shifted left by one with
// the smooth flag in bit 0, then y. A point without the flag is a corner.
class GameAnimCurvePoint {
public:
    GameAnimCurvePoint() = default;
    GameAnimCurvePoint(int32_t x, int32_t y, bool smooth)
        : m_xAndFlag(static_cast<int32_t>((static_cast<uint32_t>(x) << 1) | (smooth ? 1u : 0u))), m_y(y)
    {
    }

    // An arithmetic shift back, so that negative coordinates survive.
    int32_t GetX() const { return m_xAndFlag >> 1; }
    int32_t GetY() const { return m_y; }
    bool IsSmooth() const { return (m_xAndFlag & 1) != 0; }
    int32_t GetPackedX() const { return m_xAndFlag; }

private:
    int32_t m_xAndFlag = 0;
    int32_t m_y = 0;
};

class GameAnimRefreshContext {
public:
    using RouteLeg = std::vector<ZRPoint<int32_t>>;

    explicit GameAnimRefreshContext(const ZRMapViewOptions& viewOptions) : m_viewOptions(viewOptions) {}
    GameAnimRefreshContext(const GameAnimRefreshContext&) = delete;
    GameAnimRefreshContext& operator=(const GameAnimRefreshContext&) = delete;
    virtual ~GameAnimRefreshContext() = default;

    const ZRMapViewOptions& GetViewOptions() const { return m_viewOptions; }

    // Device pixels added to every converted point.
    virtual void SetDrawOffset(int32_t dx, int32_t dy) = 0;
    virtual void GetDrawOffset(int32_t& dx, int32_t& dy) = 0;
    // Yellow brackets at the four corners, a third of the width and of the
    // height long, drawn here with DrawLine.
    virtual void DrawSelectionCorners(const ZRRect<int32_t>& rect);

    // Route legs: a core line one pixel wide inside an edge three wide.
    virtual void DrawRouteWhite(const RouteLeg& leg) = 0;
    virtual void DrawRouteYellow(const RouteLeg& leg) = 0;
    virtual void DrawRouteGreyOnBlue(const RouteLeg& leg) = 0;
    virtual void DrawRouteOliveOnBlue(const RouteLeg& leg) = 0;
    virtual void DrawRouteGrey(const RouteLeg& leg) = 0;
    virtual void DrawRouteOlive(const RouteLeg& leg) = 0;

    virtual void DrawWayPointIcon(const GameAnimWayPointData& wayPoint) = 0;
    virtual void DrawFrontageCircle(const GameAnimWayPointData& wayPoint, const GameAnimTaskData& task) = 0;
    virtual void DrawObjectiveCircle(const GameAnimWayPointData& wayPoint) = 0;
    virtual void DrawSelectedWayPointIcon(const GameAnimWayPointData& wayPoint) = 0;
    virtual void DrawWayPointFrame(const GameAnimWayPointData& wayPoint) = 0;
    virtual void DrawIconFrame(const ZRPoint<int32_t>& point) = 0;

    virtual void DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, const ZRColor& colour,
                          int16_t width) = 0;
    // One frame of a sprite sequence with its hot spot on the point; a context
    // that cannot draw sprites draws nothing.
    virtual void DrawSequenceFrame(GameAnimSequence& sequence, int frame, const ZRPoint<int32_t>& point)
    {
        (void)sequence;
        (void)frame;
        (void)point;
    }
    // A hollow circle whose radius is in map units, so that it scales with the zoom.
    virtual void DrawCircle(const ZRPoint<int32_t>& centre, int32_t radius, const ZRColor& colour, int16_t width) = 0;
    virtual void DrawCurve(const std::vector<GameAnimCurvePoint>& points, const ZRColor& colour, int16_t width) = 0;
    // A filled circle of a fixed size in pixels.
    virtual void DrawDisc(const ZRPoint<int32_t>& centre, const ZRColor& fill, const ZRColor& pen, int16_t radius,
                          int16_t penWidth) = 0;

    // A length in map units as pixels at the view's zoom, and back.
    int32_t ScaleDown(int32_t length) const { return length >> ZoomShift(); }
    int32_t ScaleUp(int32_t length) const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(length) << ZoomShift());
    }

protected:
    // The zoom level as a shift count of 32-bit coordinates.
    int ZoomShift() const { return m_viewOptions.GetScaleStep() & 31; }

private:
    ZRMapViewOptions m_viewOptions;
};

// Adds a shift to the context's draw offset for the life of a block.
class GameAnimSetDrawOffset {
public:
    GameAnimSetDrawOffset(GameAnimRefreshContext& context, int32_t dx, int32_t dy);
    GameAnimSetDrawOffset(const GameAnimSetDrawOffset&) = delete;
    GameAnimSetDrawOffset& operator=(const GameAnimSetDrawOffset&) = delete;
    ~GameAnimSetDrawOffset();

private:
    GameAnimRefreshContext& m_context;
    int32_t m_oldX = 0;
    int32_t m_oldY = 0;
};
