/*
 * Converts map coordinates to screen pixels and draws routes, circles, curves and task icons on
 * the device context given to the constructor. Positions go through MapToScreen, so zoom, origin
 * and draw offset act alike on the shapes. Pens and brushes are borrowed through DrawingTools for
 * the length of one call. Routes and curves share one path object that each of them clears and
 * refills, so a path must be stroked before the next is built.
 */
#include "display/animation/win32/Win32GameAnimRefreshContext.h"

#include "display/animation/GameAnimSequence.h"

#include "display/animation/GameAnimTask.h"
#include "display/icons/Win32TaskIcons.h"
#include "platform/dc.h"

namespace {

// The values hold blue, green and red from the high byte to the low one: 0x00FFFF is green plus
// red, which is yellow, and 0xB60000 is blue alone.
constexpr uint32_t kContextWhite = 0xFFFFFFu;
constexpr uint32_t kYellow = 0x00FFFFu;
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kGrey = 0xB6B6B6u;
constexpr uint32_t kOlive = 0x00A6A6u;
constexpr uint32_t kDarkBlue = 0xB60000u;
constexpr uint32_t kGreen = 0x00FF00u;

platform::Color ColourOf(const ZRColor& colour) { return colour.GetColor(); }

// The pen and brush of one drawing call; the context's own are put back at the end.
class DrawingTools {
public:
    // Remembers what is selected at this moment, so the object has to be made before the call's
    // first change of pen or brush.
    explicit DrawingTools(platform::DeviceContext& dc) : m_dc(dc), m_pen(dc.GetPen()), m_brush(dc.GetBrush()) {}
    DrawingTools(const DrawingTools&) = delete;
    DrawingTools& operator=(const DrawingTools&) = delete;
    ~DrawingTools()
    {
        m_dc.SelectPen(m_pen);
        m_dc.SelectBrush(m_brush);
    }

    void SolidPen(const ZRColor& colour, int16_t width)
    {
        m_dc.SelectPen({platform::PenStyle::Solid, width, ColourOf(colour)});
    }
    void SolidBrush(const ZRColor& colour) { m_dc.SelectBrush({platform::BrushStyle::Solid, ColourOf(colour)}); }
    void HollowBrush() { m_dc.SelectBrush({platform::BrushStyle::Null, 0}); }

private:
    platform::DeviceContext& m_dc;
    platform::Pen m_pen;
    platform::Brush m_brush;
};

// The objective record of the way-point's task, or null.
const GameAnimObjectiveData* ObjectiveOf(const GameAnimWayPointData& wayPoint)
{
    // Either link can be null: the record may have no way-point, and a way-point that is still
    // held can outlive its marker.
    const GameAnimWayPoint* point = wayPoint.GetWayPoint();
    const GameAnimTask* task = point ? point->GetTask() : nullptr;
    return task ? task->GetData().GetObjectiveData() : nullptr;
}

} // namespace

Win32GameAnimRefreshContext::Win32GameAnimRefreshContext(platform::DeviceContext& dc, int32_t originX,
                                                         int32_t originY, const ZRMapViewOptions& viewOptions)
    : GameAnimRefreshContext(viewOptions), m_dc(dc), m_originX(originX), m_originY(originY)
{
}

platform::Point Win32GameAnimRefreshContext::MapToScreen(int32_t x, int32_t y) const
{
    // The zoom shift comes first, so origin and offset count in screen pixels. With a shift of 3,
    // an origin of 100 and no offset, map x 4000 becomes 500 - 100 = 400, and the eight map units
    // from 4000 to 4007 share that pixel.
    const int z = ZoomShift();
    return {(x >> z) - m_originX + m_offsetX, (y >> z) - m_originY + m_offsetY};
}

platform::Point Win32GameAnimRefreshContext::MapToScreen(const ZRPoint<int32_t>& point) const
{
    return MapToScreen(point.GetX(), point.GetY());
}

platform::Rect Win32GameAnimRefreshContext::MapRectToScreen(const ZRRect<int32_t>& rect) const
{
    // The corners are converted one by one, so the pixel width depends on the position as well as
    // the size. At a shift of 3, a width of 10 gives 1 pixel from 0 to 10 but 2 pixels from 7 to
    // 17.
    const platform::Point topLeft = MapToScreen(rect.GetLeft(), rect.GetTop());
    const platform::Point bottomRight = MapToScreen(rect.GetRight(), rect.GetBottom());
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void Win32GameAnimRefreshContext::SetDrawOffset(int32_t dx, int32_t dy)
{
    // The new offset replaces the old one and stays in force for later drawing. A caller that
    // shifts for a while reads the old values with GetDrawOffset and sets them again afterwards.
    m_offsetX = dx;
    m_offsetY = dy;
}

void Win32GameAnimRefreshContext::GetDrawOffset(int32_t& dx, int32_t& dy)
{
    dx = m_offsetX;
    dy = m_offsetY;
}

void Win32GameAnimRefreshContext::DrawSelectionCorners(const ZRRect<int32_t>& rect)
{
    const platform::Rect r = MapRectToScreen(rect);
    // Each arm is a third of its side, rounded down: a frame 20 pixels wide gets arms of 6 and a
    // gap of 8 between them.
    const int32_t dx = r.Width() / 3, dy = r.Height() / 3;
    DrawingTools tools(m_dc);
    tools.SolidPen(ZRColor(kYellow), 0);
    // One open corner, drawn from the end of one arm through the middle point to the end of the
    // other.
    auto bracket = [this](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        m_dc.MoveTo(x0, y0);
        m_dc.LineTo(x1, y1);
        m_dc.LineTo(x2, y2);
    };
    bracket(r.left + dx, r.top, r.left, r.top, r.left, r.top + dy);
    bracket(r.right - dx, r.top, r.right, r.top, r.right, r.top + dy);
    bracket(r.left + dx, r.bottom, r.left, r.bottom, r.left, r.bottom - dy);
    bracket(r.right - dx, r.bottom, r.right, r.bottom, r.right, r.bottom - dy);
}

bool Win32GameAnimRefreshContext::BuildRoutePath(const RouteLeg& leg)
{
    // Clearing before the test means that an empty leg leaves an empty path, not the previous
    // leg's.
    m_path.Clear();
    if (leg.empty())
        return false;
    auto add = [this](const ZRPoint<int32_t>& point, bool smooth) {
        const platform::Point p = MapToScreen(point);
        m_path.AddPoint(ZRPoint<int32_t>(p.x, p.y), smooth);
    };
    add(leg.front(), false);
    // Only the points between the ends are smoothed, so the route starts and stops exactly on its
    // end points. Adding to i avoids subtracting from an unsigned size. A leg of four points
    // smooths indices 1 and 2, a leg of two smooths none.
    for (size_t i = 1; i + 1 < leg.size(); ++i)
        add(leg[i], true);
    // A one-point leg is that point twice.
    add(leg.back(), false);
    m_path.Finish();
    return true;
}

void Win32GameAnimRefreshContext::StrokePath(const ZRColor& colour, int16_t width)
{
    DrawingTools tools(m_dc);
    tools.SolidPen(colour, width);
    m_path.Draw(m_dc);
}

void Win32GameAnimRefreshContext::DrawRoute(const RouteLeg& leg, const ZRColor& core, const ZRColor& edge)
{
    if (!BuildRoutePath(leg))
        return;
    // The wide edge goes first and the thin core over its middle, which leaves an outline on both
    // sides. In the other order the edge would cover the core.
    StrokePath(edge, 3);
    StrokePath(core, 1);
}

void Win32GameAnimRefreshContext::DrawRouteWhite(const RouteLeg& leg)
{
    DrawRoute(leg, ZRColor(kContextWhite), ZRColor(kBlack));
}

void Win32GameAnimRefreshContext::DrawRouteYellow(const RouteLeg& leg)
{
    DrawRoute(leg, ZRColor(kYellow), ZRColor(kBlack));
}

void Win32GameAnimRefreshContext::DrawRouteGreyOnBlue(const RouteLeg& leg)
{
    // Here the blue is the wide edge stroke and the grey the core on top of it.
    DrawRoute(leg, ZRColor(kGrey), ZRColor(kDarkBlue));
}

void Win32GameAnimRefreshContext::DrawRouteOliveOnBlue(const RouteLeg& leg)
{
    DrawRoute(leg, ZRColor(kOlive), ZRColor(kDarkBlue));
}

void Win32GameAnimRefreshContext::DrawRouteGrey(const RouteLeg& leg)
{
    DrawRoute(leg, ZRColor(kGrey), ZRColor(kBlack));
}

void Win32GameAnimRefreshContext::DrawRouteOlive(const RouteLeg& leg)
{
    DrawRoute(leg, ZRColor(kOlive), ZRColor(kBlack));
}

void Win32GameAnimRefreshContext::DrawRouteGreen(const RouteLeg& leg)
{
    DrawRoute(leg, ZRColor(kGreen), ZRColor(kBlack));
}

int32_t Win32GameAnimRefreshContext::GetWayPointIconState(const GameAnimWayPointData& wayPoint) const
{
    // Kind 1 is a unit's task and kind 2 an objective. The default takes the player's orders, kind
    // 0, and also the -1 of a way-point whose marker has gone.
    switch (wayPoint.GetTaskKind()) {
    case 1:
        return 1;
    case 2: {
        const GameAnimObjectiveData* objective = ObjectiveOf(wayPoint);
        // The flag is added to the objective's own state only when there is a record and it is
        // achieved. An objective without a record keeps the plain 2.
        return objective && objective->IsAchieved() ? 2 + Win32TaskIcons::kFrameFlag : 2;
    }
    default:
        return 0;
    }
}

void Win32GameAnimRefreshContext::DrawWayPointIcon(const GameAnimWayPointData& wayPoint)
{
    Win32TaskIcons::GetInstance().DrawTaskIcon(m_dc, MapToScreen(wayPoint.GetLocation()), wayPoint.GetIconCode(),
                                               GetWayPointIconState(wayPoint));
}

void Win32GameAnimRefreshContext::DrawSelectedWayPointIcon(const GameAnimWayPointData& wayPoint)
{
    // The selected flag is combined with the usual state, so a selected icon still shows its kind
    // and whether its objective is achieved.
    Win32TaskIcons::GetInstance().DrawTaskIcon(m_dc, MapToScreen(wayPoint.GetLocation()), wayPoint.GetIconCode(),
                                               GetWayPointIconState(wayPoint) | Win32TaskIcons::kSelectedFlag);
}

void Win32GameAnimRefreshContext::DrawFrontageCircle(const GameAnimWayPointData& wayPoint,
                                                     const GameAnimTaskData& task)
{
    // The frontage is a full width and DrawCircle wants a radius, hence the half: a frontage of
    // 500 gives a radius of 250.
    DrawCircle(wayPoint.GetLocation(), task.GetShownFrontage() / 2, ZRColor(kYellow), 2);
}

void Win32GameAnimRefreshContext::DrawObjectiveCircle(const GameAnimWayPointData& wayPoint)
{
    // The record already holds a radius, so it is not halved as the frontage is. Without a record
    // no circle is drawn.
    if (const GameAnimObjectiveData* objective = ObjectiveOf(wayPoint))
        DrawCircle(wayPoint.GetLocation(), objective->GetAreaRadius(), ZRColor(kYellow), 2);
}

void Win32GameAnimRefreshContext::DrawWayPointFrame(const GameAnimWayPointData& wayPoint)
{
    Win32TaskIcons::DrawIconFrame(m_dc, MapToScreen(wayPoint.GetLocation()));
}

void Win32GameAnimRefreshContext::DrawIconFrame(const ZRPoint<int32_t>& point)
{
    Win32TaskIcons::DrawIconFrame(m_dc, MapToScreen(point));
}

void Win32GameAnimRefreshContext::DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                                           const ZRColor& colour, int16_t width)
{
    DrawingTools tools(m_dc);
    tools.SolidPen(colour, width);
    const platform::Point a = MapToScreen(from), b = MapToScreen(to);
    m_dc.MoveTo(a.x, a.y);
    m_dc.LineTo(b.x, b.y);
}

void Win32GameAnimRefreshContext::DrawSequenceFrame(GameAnimSequence& sequence, int frame,
                                                    const ZRPoint<int32_t>& point)
{
    // The sequence gets this context along with the map point and does its own conversion to the
    // screen, so the point must not be converted here.
    sequence.Draw(frame, point, *this);
}

void Win32GameAnimRefreshContext::DrawCircle(const ZRPoint<int32_t>& centre, int32_t radius, const ZRColor& colour,
                                             int16_t width)
{
    DrawingTools tools(m_dc);
    tools.SolidPen(colour, width);
    // An ellipse is filled with the selected brush, so without the hollow one the circle would
    // hide the map inside it.
    tools.HollowBrush();
    // The box in map units, so that the circle scales with the zoom.
    const platform::Point topLeft = MapToScreen(centre.GetX() - radius, centre.GetY() - radius);
    // At a shift of 3, a radius of 400 map units gives a box 100 pixels wide.
    const platform::Point bottomRight = MapToScreen(centre.GetX() + radius, centre.GetY() + radius);
    m_dc.Ellipse({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void Win32GameAnimRefreshContext::DrawCurve(const std::vector<GameAnimCurvePoint>& points, const ZRColor& colour,
                                            int16_t width)
{
    // Returns before the shared path is touched, so an empty curve leaves the path as it was.
    if (points.empty())
        return;
    DrawingTools tools(m_dc);
    tools.SolidPen(colour, width);
    m_path.Clear();
    for (const GameAnimCurvePoint& point : points) {
        const platform::Point p = MapToScreen(point.GetX(), point.GetY());
        // Each curve point carries its own smooth flag, whereas a route decides it by the position
        // in the leg.
        m_path.AddPoint(ZRPoint<int32_t>(p.x, p.y), point.IsSmooth());
    }
    m_path.Finish();
    m_path.Draw(m_dc);
}

void Win32GameAnimRefreshContext::DrawDisc(const ZRPoint<int32_t>& centre, const ZRColor& fill, const ZRColor& pen,
                                           int16_t radius, int16_t penWidth)
{
    DrawingTools tools(m_dc);
    tools.SolidBrush(fill);
    tools.SolidPen(pen, penWidth);
    const platform::Point c = MapToScreen(centre);
    // The radius is added after the conversion and so counts in pixels: a radius of 4 gives a box
    // 8 pixels wide at any zoom, unlike DrawCircle, whose radius is in map units.
    m_dc.Ellipse({c.x - radius, c.y - radius, c.x + radius, c.y + radius});
}
