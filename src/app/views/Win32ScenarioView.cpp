/*
 * Shows a scenario's map in a window, draws the tools' overlays over it and turns menu commands
 * into tool choices and display options. A paint runs through Draw, which holds the animation
 * manager's lock while the map, the animated objects, the route and the overlays go onto the same
 * device context, each over the one before. The drag outline is the exception: it is also drawn
 * straight to the window between paints and is kept in map units. The paint records in client
 * pixels where it put the terrain pop-up, and later hit tests read that rectangle. Window messages
 * pass the tool filter before the map view sees them.
 */
#include "app/views/Win32ScenarioView.h"

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/map/Win32MapViewFrame.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapTerrainPopup.h"
#include "display/map/MapViewNotifier.h"
#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolPathDisplay.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/animation/GameAnimTask.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "frontend/datawindows/SupplyDataWindow.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "scenario/model/ScenSide.h"
#include "platform/message.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"

namespace {

constexpr int16_t kInitialZoom = 6;

} // namespace

// The cast to ToolView relies on the order of the bases: the tool side is already constructed when
// the map view part takes a reference to it.
Win32ScenarioView::Win32ScenarioView(platform::Window* parent)
    : Win32ToolView(nullptr), Win32MapView(*static_cast<ToolView*>(this), "Win32ScenarioView", parent)
{
    // Done in the body, when both base parts exist, so the filter gets a pointer to a view whose
    // bases are built.
    SetFilterWindow(this);
}

Win32ScenarioView::~Win32ScenarioView()
{
    // The members are still alive here, so the document can read the view's options during the
    // call. After ForgetDocument the pointer is null and nothing is told.
    if (m_document)
        m_document->OnViewDestroyed(this);
}

void Win32ScenarioView::SetDocument(Win32ScenarioDocument* document)
{
    // Null is allowed: the cache is then detached and the zoom and scroll position are still
    // reset. The cache belongs to the document, so the view must not keep it longer than the
    // document lives.
    m_document = document;
    SetOffscreenCache(document ? &document->GetMapImageCache() : nullptr);
    SetZoomAndScroll(kInitialZoom, 0, 0);
}

void Win32ScenarioView::DestroyFrame()
{
    // A frame deletes its view with itself; a view on its own goes alone.
    if (m_frame)
        m_frame->DestroyFrame();
    else
        delete this;
}

void Win32ScenarioView::Invalidate(bool erase)
{
    // A wish to erase sticks: a later call with false does not take back an earlier true.
    m_erasePending = m_erasePending || erase;
    MarkForRedraw();
}

bool Win32ScenarioView::HasClientArea() const
{
    // Both sides must be positive; a window that has width but no height counts as having no area.
    const platform::Size client = GetClientSize();
    return client.cx > 0 && client.cy > 0;
}

bool Win32ScenarioView::IsGameRunning() const
{
    // A game whose effective speed is 0 counts as not running, just like no game at all.
    const GameDocument* game = GameDocument::GetCurrent();
    return game && game->GetEffectiveSpeed() > 0;
}

// ---------------------------------------------------------- drag rectangle

void Win32ScenarioView::DrawDragRectangleNow()
{
    if (!IsCreated())
        return;
    // Goes straight to the window and does not wait for a paint, because each call has to toggle
    // the outline exactly once.
    platform::DeviceContext dc = platform::GetWindowDC(*this);
    DrawDragRectangle(dc);
}

void Win32ScenarioView::BeginRubberBand(const platform::Rect& rect)
{
    // Stored before drawing, since DrawDragRectangle takes its corners from m_dragRect and not
    // from an argument.
    m_dragRect = rect;
    DrawDragRectangleNow();
}

void Win32ScenarioView::MoveRubberBand(const platform::Rect& rect, const platform::Rect&)
{
    // The first call draws over the old outline and so removes it; the second draws the new one.
    // The stored rectangle must change between the two, or the old outline would stay on the
    // screen.
    DrawDragRectangleNow();
    m_dragRect = rect;
    DrawDragRectangleNow();
}

void Win32ScenarioView::EndRubberBand(const platform::Rect&)
{
    DrawDragRectangleNow();
    // Four times -1 is the mark for no rectangle that HasDragRectangle tests. It is set after the
    // last drawing, which still needs the old corners to remove the outline.
    m_dragRect = platform::Rect{-1, -1, -1, -1};
}

void Win32ScenarioView::DrawDragRectangle(platform::DeviceContext& dc)
{
    // DrawOverlays calls this in each paint too, so a freshly painted map carries the outline
    // again and the next toggle still finds something to remove.
    if (!HasDragRectangle())
        return;
    // The two corners may lie either way round: the outline is four lines between them, so a drag
    // up and to the left needs no sorting.
    const platform::Point a = MapToWindow(ZRPoint<int32_t>(m_dragRect.left, m_dragRect.top));
    const platform::Point b = MapToWindow(ZRPoint<int32_t>(m_dragRect.right, m_dragRect.bottom));
    const int saved = dc.SaveDC();
    // Inverted: a black pen under exclusive-or would change no pixel.
    dc.SelectPen(platform::Pen{platform::PenStyle::Dot, 0, 0xFFFFFF});
    // Exclusive-or with white flips every bit: 0x123456 becomes 0xEDCBA9, and a second drawing
    // turns it back into 0x123456.
    dc.SetDrawMode(platform::DrawMode::XorPen);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, a.y);
    dc.LineTo(b.x, b.y);
    dc.LineTo(a.x, b.y);
    dc.LineTo(a.x, a.y);
    dc.RestoreDC(saved);
}

// ----------------------------------------------------------- line of sight

platform::Color Win32ScenarioView::LineOfSightColour(CPodFloat value)
{
    // Whole parts of 255 x value, held to 0..255.
    const int32_t g = std::clamp<int32_t>(CPodFloatToInt(value * CPodFloat(255)), 0, 255);
    // A value of 0.5 gives 127 and so the colour (128, 127, 0); 1 gives pure green, and 0 or less
    // pure red.
    return platform::RGB(static_cast<uint8_t>(255 - g), static_cast<uint8_t>(g), 0);
}

// Draws the sight line as a coloured band with a black rim, then the height profile as ticks
// standing on one side of it. The profile is left out without a map or when both ends fall on the
// same pixel.
void Win32ScenarioView::DrawLineOfSight(platform::DeviceContext& dc)
{
    const std::vector<ToolSightElement>& line = GetSightLine();
    if (line.empty())
        return;
    const int saved = dc.SaveDC();
    // Walks the line once. A point with a positive value is joined to the one before it; at zero
    // or less the pen just moves on, which leaves a gap. Both passes use the same rule, so rim and
    // colour break at the same places.
    const auto pass = [&](bool coloured) {
        const platform::Point first = MapToWindow(line.front().point);
        dc.MoveTo(first.x, first.y);
        for (size_t i = 1; i < line.size(); ++i) {
            const platform::Point at = MapToWindow(line[i].point);
            // The colour of a segment comes from the point at its end, so the first point's value
            // is not used.
            if (coloured)
                dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 3, LineOfSightColour(line[i].value)});
            if (line[i].value > CPodFloat(0))
                dc.LineTo(at.x, at.y);
            else
                dc.MoveTo(at.x, at.y);
        }
    };
    // The black pass is 5 pixels wide and the coloured one over it 3, which leaves a rim of one
    // pixel on either side. The order matters: the other way round the black would cover the
    // colours.
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 5, 0x000000});
    pass(false);
    pass(true);

    // The height profile across the line, ticks measured from the lowest point.
    const platform::Point first = MapToWindow(line.front().point);
    const platform::Point last = MapToWindow(line.back().point);
    int32_t dx = first.x - last.x;
    int32_t dy = first.y - last.y;
    ScenarioDocument* document = m_document ? m_document->GetScenarioDocument() : nullptr;
    Map* map = document ? document->GetMap() : nullptr;
    // Two different pixels are at least one apart, so the length below is not zero and can be
    // divided by.
    if ((dx != 0 || dy != 0) && map) {
        const MapTerrainTable& table = map->GetTerrainTable();
        int32_t lowest = 1000;
        for (const ToolSightElement& element : line)
            lowest = std::min(lowest, table.GetAltitude(element.point));
        const auto length = static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
        // Scales the direction to a length of about 100 so that whole numbers keep enough
        // precision. With dx 30 and dy 40 the length is 50, and the pair becomes 60 and 80.
        dx = dx * 100 / length;
        dy = dy * 100 / length;
        // The direction turned by a right angle: from 60 and 80 comes (80, -60).
        const platform::Point p{dy, -dx};
        // The divisor for the tick length doubles with each zoom step. At zoom 6 it is 256, so a
        // point 100 above the lowest with p = (80, -60) gets a tick of (31, -23) pixels.
        const int32_t s = 4 << GetZoom();
        dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, 0x000000});
        for (const ToolSightElement& element : line) {
            const platform::Point at = MapToWindow(element.point);
            // Starts the tick about 4 pixels beside the line, clear of the 5 pixel band: (80, -60)
            // / 25 gives (3, -2). At the lowest point h is 0 and the tick has no length.
            const platform::Point start{at.x + p.x / 25, at.y + p.y / 25};
            const int32_t h = table.GetAltitude(element.point) - lowest;
            dc.MoveTo(start.x, start.y);
            dc.LineTo(start.x + p.x * h / s, start.y + p.y * h / s);
        }
    }
    dc.RestoreDC(saved);
}

void Win32ScenarioView::DrawLineOfSightArea(platform::DeviceContext& dc)
{
    // The dither follows the map, not the window, while it scrolls.
    const platform::Point centre = GetCentringOffset();
    // When the map scrolls by one pixel, x + y of a map point changes by one and so does this bit,
    // so the same map points keep their dots. The low bit of the exclusive-or equals that of the
    // sum, and the sign of an offset makes no difference to it.
    const int32_t parity = ((centre.x + GetScrollPosition().GetX()) ^ (centre.y + GetScrollPosition().GetY())) & 1;
    // Pixels are set one by one, so each square is first cut down to the part that is being
    // painted.
    const platform::Rect clip = dc.GetClipBox();
    for (const ToolSightElement& element : GetSightArea()) {
        platform::Color colour = platform::RGB(255, 0, 0);
        // A negative value keeps the red set above; from 0 to 1 the colour runs from black to
        // white, with 0.5 giving a grey of 127.
        if (!(element.value < CPodFloat(0))) {
            const auto g = static_cast<uint8_t>(std::clamp<int32_t>(CPodFloatToInt(element.value * CPodFloat(255)), 0, 255));
            colour = platform::RGB(g, g, g);
        }
        // Each element covers a square of 100 map units around its point: (1000, 2000) reaches
        // from (950, 1950) to (1050, 2050).
        const platform::Point a =
            MapToWindow(ZRPoint<int32_t>(element.point.GetX() - 50, element.point.GetY() - 50));
        const platform::Point b =
            MapToWindow(ZRPoint<int32_t>(element.point.GetX() + 50, element.point.GetY() + 50));
        const platform::Rect square = platform::Rect{a.x, a.y, b.x, b.y}.Intersect(clip);
        // Right and bottom are left out, so squares that share an edge do not paint it twice.
        // Every second pixel is set, in a chequered pattern, and the map shows through the others.
        for (int32_t y = square.top; y < square.bottom; ++y)
            for (int32_t x = square.left; x < square.right; ++x)
                if (((x + y + parity) & 1) != 0)
                    dc.SetPixel(x, y, colour);
    }
}

void Win32ScenarioView::DrawRouteDisplay(Win32GameAnimRefreshContext& context)
{
    // A paint can come before any selection object exists; then there is no route to draw.
    if (!ToolSelections::HasInstance())
        return;
    // The cast gives null for no route as well as for a display of another type, so one test
    // covers both.
    const auto* route = dynamic_cast<const Win32ToolPathDisplay*>(ToolSelections::GetInstance().GetRouteDisplay());
    if (route)
        route->Draw(context);
}

void Win32ScenarioView::DrawOverlays(platform::DeviceContext& dc)
{
    // Later overlays cover earlier ones: the sight area goes over the sight line, and the pop-up
    // comes last so that nothing hides its text.
    DrawDragRectangle(dc);
    if (!GetSightLine().empty())
        DrawLineOfSight(dc);
    if (!GetSightArea().empty())
        DrawLineOfSightArea(dc);
    if (m_terrainPopup && m_terrainPopup->IsShown())
        DrawTerrainPopup(dc);
}

// ------------------------------------------------------------ terrain pop-up

namespace {

// Indexed by the ground type 0 to 4 and also used as folder names, so the order, the spelling and
// the upper limit of the clamp in ShowTerrainPopup belong together.
const char* const kScenarioViewGroundTypes[] = {"Normal", "Mud", "Quagmire", "Snow", "Ice"};

} // namespace

bool Win32ScenarioView::ShowTerrainPopup(const ZRPoint<int32_t>& point)
{
    ScenarioDocument* document = m_document ? m_document->GetScenarioDocument() : nullptr;
    Map* map = document ? document->GetMap() : nullptr;
    // A point off the map leaves a pop-up that is already there as it is.
    if (!map || !map->Contains(point))
        return false;
    ScenScenario* scenario = document->GetScenario();
    // The pop-up is made at its first showing and then kept, so the ground type at that moment
    // picks the key picture. Ground type 2 looks for Quagmire/MapKey.bmp; if the folder or the
    // picture is not found, the pop-up is made all the same.
    if (!m_terrainPopup) {
        int ground = 0;
        if (scenario)
            if (ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion())
                ground = std::clamp(region->GetCurrentConditions().groundType, 0, 4);
        // The folder comes from the map file: it is used only when it lies
        // below the program folder.
        std::string key;
        if (const std::optional<std::string> graphics =
                map->FindGraphicsFolder(Win32ScenarioDocument::GetProgramFolder()))
            if (const std::optional<std::string> found = platform::FindCaseInsensitive(
                    *graphics, std::string(kScenarioViewGroundTypes[ground]) + "/MapKey.bmp"))
                key = *found;
        m_terrainPopup = std::make_unique<Win32MapTerrainPopup>(key);
        m_terrainPopup->CreateFont();
    }
    // The scenario's own terrain table goes before the map's, so the pop-up shows the scenario's
    // terrain where it has a table.
    MapTerrainTable* table = scenario && scenario->GetTerrainTable() ? scenario->GetTerrainTable()
                                                                     : &map->GetTerrainTable();
    m_terrainPopup->SetLocation(point, table->GetCellInfo(point), scenario);
    // This just marks the window; the place of the pop-up is worked out in the paint that follows,
    // when its size can be measured.
    Redraw();
    return true;
}

std::optional<platform::Rect> Win32ScenarioView::PlacePopup(platform::Point anchor, platform::Size size,
                                                            const platform::Rect& area)
{
    // Each corner keeps 32 pixels from the anchor in both directions. For an anchor at (100, 50)
    // and a box of 80 by 40, above right would start at y = -22 and fails in an area from 4; below
    // right gives (132, 82) to (212, 122).
    const platform::Point corners[] = {{anchor.x + 32, anchor.y - 32 - size.cy},
                                       {anchor.x + 32, anchor.y + 32},
                                       {anchor.x - 32 - size.cx, anchor.y - 32 - size.cy},
                                       {anchor.x - 32 - size.cx, anchor.y + 32}};
    // The area's right and bottom edges count as outside, so a box that just touches them is
    // refused.
    const auto inside = [&](int32_t x, int32_t y) {
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
    };
    for (const platform::Point& c : corners)
        if (inside(c.x, c.y) && inside(c.x + size.cx, c.y + size.cy))
            return platform::Rect{c.x, c.y, c.x + size.cx, c.y + size.cy};
    return std::nullopt;
}

void Win32ScenarioView::DrawTerrainPopup(platform::DeviceContext& dc)
{
    const platform::Size size = m_terrainPopup->GetSize(dc);
    const platform::Point anchor = MapToWindow(m_terrainPopup->GetPoint());
    const platform::Size client = GetClientSize();
    // The area is the client area less a margin of 4 pixels on each side.
    const std::optional<platform::Rect> at = PlacePopup(anchor, size, {4, 4, client.cx - 4, client.cy - 4});
    if (!at) {
        // No corner has room, so the pop-up is hidden and not drawn cut off. This runs inside a
        // paint, and nothing of the pop-up is on the new image, so no further redraw is asked for.
        m_terrainPopup->Hide();
        return;
    }
    // Kept for IsTerrainPopupAt, which must test the place where the box was really drawn.
    m_popupRect = *at;
    m_terrainPopup->Draw(dc, at->left, at->top, anchor.x, anchor.y);
}

bool Win32ScenarioView::IsTerrainPopupAt(platform::Point client) const
{
    // The rectangle keeps its last value after the pop-up is hidden, so IsShown has to be asked as
    // well.
    return m_terrainPopup && m_terrainPopup->IsShown() && client.x >= m_popupRect.left &&
           client.x < m_popupRect.right && client.y >= m_popupRect.top && client.y < m_popupRect.bottom;
}

void Win32ScenarioView::HideTerrainPopup()
{
    // Tested first so that a call with nothing to hide causes no redraw.
    if (m_terrainPopup && m_terrainPopup->IsShown()) {
        m_terrainPopup->Hide();
        Redraw();
    }
}

// ---------------------------------------------------------------- commands

bool Win32ScenarioView::OnViewCommand(int command)
{
    if (command == kLineOfSightCommand || command == kLineOfSightAreaCommand) {
        maptools::SelectTool(command == kLineOfSightCommand ? 9 : 10);
        return true;
    }
    // The path commands hold two number ranges. 2331 to 2333 become route kinds 3 to 5 and keep
    // movement class 1. Below that the offset from 2325 holds both values: 2328 has offset 3,
    // which gives kind 1 and, being odd, class 5.
    if (command >= kFirstPathCommand && command <= kLastPathCommand) {
        int32_t routeKind = 0;
        int32_t movementClass = 1;
        if (command >= 2331) {
            routeKind = 3 + (command - 2331);
        } else {
            // Foot and motorised alternate: 2325 foot quickest, 2326 motorised quickest, ...
            routeKind = (command - kFirstPathCommand) / 2;
            movementClass = (command - kFirstPathCommand) % 2 == 0 ? 1 : 5;
        }
        maptools::SelectPathTool(routeKind, movementClass);
        return true;
    }
    if (IsMapViewCommand(command))
        return OnMapViewCommand(command);
    switch (command) {
    case kUnitsCommand:
        SetUnits(!GetUnits());
        return true;
    case kObjectivesCommand:
        SetObjectives(!GetObjectives());
        return true;
    case kThirdFlagCommand:
        SetReservedFlag(3, !GetReservedFlag(3));
        return true;
    case kFourthFlagCommand:
        SetReservedFlag(4, !GetReservedFlag(4));
        return true;
    case kMilitarySymbolsCommand:
        ToggleMilitarySymbols();
        Invalidate(false);
        // The cast picks the options part of this view. With several bases its address can differ
        // from that of the view, and observers get a pointer of the type the notice is about.
        MapViewNotifier::GetInstance().Notify(MapViewNotifier::kOptionsChanged, static_cast<ZRMapViewOptions*>(this));
        return true;
    default:
        // The numbers 32849 to 32862 stand for symbol types 0 to 13. 32863, directly after them,
        // is the military symbols toggle handled above.
        if (command >= kFirstIconLabelCommand && command <= kLastIconLabelCommand) {
            SetSymbolType(command - kFirstIconLabelCommand);
            return true;
        }
        // False tells the caller that the command is not one of this view's.
        return false;
    }
}

bool Win32ScenarioView::IsCommandEnabled(int command) const
{
    // These three take the selected unit, so the choice must be exactly one; the other commands
    // stay enabled, unknown ones included.
    if (command >= 2331 && command <= kLastPathCommand)
        return ToolSelections::HasInstance() && ToolSelections::GetInstance().GetSelectedForces().size() == 1;
    return true;
}

bool Win32ScenarioView::IsCommandChecked(int command) const
{
    // Asked in the same order as in OnViewCommand, so a command's mark comes from the part that
    // carries it out.
    if (IsMapViewCommand(command))
        return IsMapViewCommandChecked(command);
    switch (command) {
    case kUnitsCommand:
        return GetUnits();
    case kObjectivesCommand:
        return GetObjectives();
    case kThirdFlagCommand:
        return GetReservedFlag(3);
    case kFourthFlagCommand:
        return GetReservedFlag(4);
    case kMilitarySymbolsCommand:
        return GetMilitarySymbols();
    default:
        // Works as a radio group: of the label commands, the one whose offset equals the current
        // symbol type is marked.
        return command >= kFirstIconLabelCommand && command <= kLastIconLabelCommand &&
               GetSymbolType() == command - kFirstIconLabelCommand;
    }
}

// ------------------------------------------------------------------- paint

void Win32ScenarioView::Draw(platform::DeviceContext& dc)
{
    GameAnimManager& animation = GameAnimManager::GetInstance();
    // Taken before the map is drawn and held to the end of the function, so whatever else takes
    // this lock waits until the whole picture is done.
    ThreadResourceLock lock(animation.GetLock(), true);
    Win32MapView::Draw(dc);
    {
        // The scroll origin is the map pixel shown at the client's top-left corner.
        const platform::Point origin = GetMapOrigin();
        // The origin is negated to turn map pixels into client pixels: with map pixel (200, 150)
        // in the corner, an object at (210, 150) is drawn at (10, 0).
        Win32GameAnimRefreshContext context(dc, -origin.x, -origin.y, *this);
        animation.Refresh(context);
        DrawRouteDisplay(context);
    }
    DrawOverlays(dc);
}

platform::LResult Win32ScenarioView::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // Comes before the filter, so a zoom that waited for the window's size is applied even if the
    // filter then takes the message.
    if (message == platform::msg::Size)
        ApplyPendingZoom();
    // A message the tools have taken goes no further. For the cursor message the answer must be 1,
    // which tells Windows that the cursor is set; with 0 it would go on and could replace it.
    if (FilterMessage(message, wParam, lParam))
        return message == platform::msg::SetCursor ? 1 : 0;
    return Win32MapView::WindowProc(message, wParam, lParam);
}

void Win32ScenarioView::OpenDataWindow(const ToolSelectedObject& object)
{
    // Climbs to the topmost parent, so the data window does not depend on the map frame; a view
    // without a parent is the owner itself.
    platform::Window* owner = this;
    while (owner->Parent())
        owner = owner->Parent();
    // Both kinds end here, also when the animated object or its unit is missing, in which case
    // nothing opens.
    if (object.GetKind() == 4 || object.GetKind() == 5) {
        GameAnimForce* anim = ToolSelectedForce::ForceOf(object);
        if (anim && anim->GetForce())
            OpenForceDataWindow(anim->GetForce(), owner);
        return;
    }
    if (object.GetKind() != 14)
        return;
    // Follows the chain from way-point to marker to game task, and then looks up the selected
    // side's own task for it. Any missing link ends the chain without a window.
    const GameAnimWayPoint* wayPoint = ToolSelectedWayPoint::WayPointOf(object);
    const GameAnimTask* marker = wayPoint ? wayPoint->GetTask() : nullptr;
    const GameTask* gameTask = marker ? marker->GetGameTask() : nullptr;
    ScenSide* side = ToolSelections::GetInstance().GetSelectedSide();
    ScenTask* task = gameTask && side ? side->FindTaskForGameTask(*gameTask) : nullptr;
    if (task)
        OpenTaskDataWindow(task, owner);
}

void Win32ScenarioView::OpenSupplyEntryPointData(ScenSupplyEntryPoint* point)
{
    platform::Window* main = this;
    // The same climb as in OpenDataWindow, so both sorts of data window have the same owner.
    while (main->Parent())
        main = main->Parent();
    OpenSupplyDataWindow(point, main);
}
