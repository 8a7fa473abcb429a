/*
 * Draws a small map of the whole scenario and turns presses and drags on it into moves of the main
 * map view. Draw sets the map rectangle, and the conversions between map units and area pixels,
 * the outline and the mouse handlers all work through that rectangle, so nothing can be clicked
 * before a drawing has succeeded. The terrain is rendered once into a cached bitmap that lasts
 * until the map or the rectangle's size changes, while dots and outline are drawn afresh each
 * time. Notices from the document, views and tools only ask for a redraw.
 */
#include "display/map/Win32StratMapBase.h"

#include <optional>
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/views/Win32ScenarioView.h"
#include "display/map/MapPatternSet.h"
#include "display/map/MapViewNotifier.h"
#include "display/media/DIB.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"

// Codes 3 to 56 are drawn unless the switch lists them: 12 is shown, while 11, 2 and 57 are not.
bool Win32MiniMapDraw::IsLayerShown(int code)
{
    if (code < 3 || code > 56)
        return false;
    switch (code) {
    case 8: case 11: case 16: case 22: case 23: case 24: case 41: case 51: case 54:
        return false;
    default:
        return true;
    }
}

Win32StratMapBase::Win32StratMapBase() { maptools::ToolNotices().Attach(this); }

void Win32StratMapBase::Attach()
{
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Attach(this);
    MapViewNotifier::GetInstance().Attach(this);
    ToolSelections::GetInstance().Attach(this);
    m_map = Map::GetCurrent();
    // Without a map yet the size stays 0, and the first Draw that finds a map takes it over.
    if (m_map) {
        m_mapWidth = m_map->GetSize().GetX();
        m_mapHeight = m_map->GetSize().GetY();
    }
}

// The handled codes change no state here. The cached overview survives them, so a game minute
// costs new dots and a new outline but no new terrain rendering.
void Win32StratMapBase::Update(int code, void* argument)
{
    switch (code) {
    case kSelectionDropped:
    case kMinuteCompleted:
    case MapViewNotifier::kExtentChanged:
    case MapViewNotifier::kViewDeactivated:
    case MapViewNotifier::kViewActivated:
    case kEnemyPictureChanged:
        Redraw();
        return;
    default:
        ZRObserver::Update(code, argument);
    }
}

// Hiding the terrain keeps the cached bitmap, so showing it again needs no rendering unless the
// map or the size has changed meanwhile.
void Win32StratMapBase::SetShowTerrain(bool show)
{
    m_showTerrain = show;
    Redraw();
}

void Win32StratMapBase::SetShowForces(bool show)
{
    m_showForces = show;
    Redraw();
}

void Win32StratMapBase::SetDragOutline(bool drag)
{
    // Only the next press reads this flag; a drag already under way goes on from its anchor.
    m_dragOutline = drag;
    Redraw();
}

// Looked up anew on each call and not stored, so every caller has to deal with null when the
// document or its views are gone.
Win32ScenarioView* Win32StratMapBase::GetMainView()
{
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    if (!document)
        return nullptr;
    const std::vector<Win32ScenarioView*> views = document->GetViews();
    return views.empty() ? nullptr : views.front();
}

int Win32StratMapBase::ChooseOverviewShift(int32_t mapWidth, int32_t mapHeight, int32_t width, int32_t height)
{
    int shift = 6;
    // Steps to finer shifts until both dimensions cover the target. A map of 8192 by 4096 for 200
    // by 100 pixels gives 128 by 64 at shift 6, which is too small, and 256 by 128 at shift 5,
    // which is returned. At shift 1 the loop stops even if the map is still smaller than the
    // target.
    while (shift > 1 && ((mapWidth >> shift) < width || (mapHeight >> shift) < height))
        --shift;
    return shift;
}

ZRPoint<int32_t> Win32StratMapBase::MapToArea(const ZRPoint<int32_t>& point) const
{
    if (!HasMapRect())
        return {};
    // Multiplying in 64 bits before dividing avoids overflow and keeps precision. With a map 8000
    // wide and a rectangle 400 wide starting at 10, x 4000 becomes 4000 * 400 / 8000 + 10 = 210.
    return ZRPoint<int32_t>(
        int32_t(int64_t(point.GetX()) * m_mapRect.Width() / m_mapWidth + m_mapRect.left),
        int32_t(int64_t(point.GetY()) * m_mapRect.Height() / m_mapHeight + m_mapRect.top));
}

ZRPoint<int32_t> Win32StratMapBase::AreaToMap(const ZRPoint<int32_t>& point) const
{
    // A drawing area with no width or height has no map points.
    if (!HasMapRect())
        return {};
    // The inverse of MapToArea, to the precision of one pixel: in the same example 210 gives 4000
    // again, but 211 gives 4020. Nothing is clamped, so a point outside the rectangle yields
    // coordinates outside the map.
    return ZRPoint<int32_t>(int32_t(int64_t(point.GetX() - m_mapRect.left) * m_mapWidth / m_mapRect.Width()),
                            int32_t(int64_t(point.GetY() - m_mapRect.top) * m_mapHeight / m_mapRect.Height()));
}

platform::Rect Win32StratMapBase::GetViewOutline(const Win32ScenarioView& view) const
{
    const platform::Size client = view.GetClientSize();
    const platform::Point origin = view.GetMapOrigin();
    // The origin is where the map's corner lies in the client area, so it is negative once the
    // view is scrolled. An origin of -500 with a client 800 wide shows map pixels 500 to 1300.
    const platform::Rect visible{-origin.x, -origin.y, client.cx - origin.x, client.cy - origin.y};
    const platform::Size pixels = view.GetMapPixelSize(view.GetZoom());
    if (pixels.cx <= 0 || pixels.cy <= 0)
        return {};
    const int64_t w = m_mapRect.Width(), h = m_mapRect.Height();
    // Scales from the view's map pixels at its current zoom to the map rectangle. If the map is
    // 4000 pixels wide there, and the rectangle 400 wide from 10, the span 500 to 1300 becomes 60
    // to 140.
    return {int32_t(visible.left * w / pixels.cx + m_mapRect.left), int32_t(visible.top * h / pixels.cy + m_mapRect.top),
            int32_t(visible.right * w / pixels.cx + m_mapRect.left),
            int32_t(visible.bottom * h / pixels.cy + m_mapRect.top)};
}

// Divides by both map dimensions, so Draw calls it only after checking that they are positive.
void Win32StratMapBase::ComputeMapRect(int32_t width, int32_t height)
{
    // Adding half the divisor rounds to the nearest pixel instead of down.
    const int64_t h = (int64_t(width) * m_mapHeight + m_mapWidth / 2) / m_mapWidth;
    const int64_t w = (int64_t(height) * m_mapWidth + m_mapHeight / 2) / m_mapHeight;
    if (h < w) {
        const int32_t top = int32_t((height - h) / 2);
        m_mapRect = {0, top, width, top + int32_t(h)};
    } else {
        const int32_t left = int32_t((width - w) / 2);
        m_mapRect = {left, 0, left + int32_t(w), height};
    }
}

void Win32StratMapBase::Draw(platform::DeviceContext& dc, const platform::Rect& area)
{
    Map* map = Map::GetCurrent();
    if (!map)
        return;
    // The pointer serves to notice the change. Dropping the bitmap matters because another map may
    // well give a rectangle of the same size, which the size check below would accept.
    if (map != m_map) {
        // Another map: its size, and a new overview when it is drawn.
        m_map = map;
        m_mapWidth = map->GetSize().GetX();
        m_mapHeight = map->GetSize().GetY();
        m_overview = BetterBitmap();
        m_overviewShift = 0;
    }
    // The emptied rectangle makes HasMapRect false, which turns off clicks, drags and conversions
    // until a later drawing succeeds.
    if (m_mapWidth <= 0 || m_mapHeight <= 0 || area.Width() <= 0 || area.Height() <= 0) {
        m_mapRect = {};
        return;
    }
    const int saved = dc.SaveDC();
    ComputeMapRect(area.Width(), area.Height());
    dc.IntersectClipRect(area);
    dc.FillRect(area, kBackgroundColour);
    // From here on coordinates count from the area's top left corner, as m_mapRect does. The clip
    // and the fill use the area's own coordinates and so have to come first; RestoreDC undoes both
    // clip and shift.
    dc.OffsetViewportOrigin(area.left, area.top);
    // A very flat map can round to no height: 8000 by 10 at width 100 gives (1000 + 4000) / 8000 =
    // 0. Then only the background appears.
    if (HasMapRect()) {
        if (m_showTerrain) {
            if (!m_overview.IsEmpty() &&
                (m_overview.Width() != m_mapRect.Width() || m_overview.Height() != m_mapRect.Height()))
                m_overview = BetterBitmap();  // the control changed its size
            if (m_overview.IsEmpty())
                MakeOverview(*map);
            if (!m_overview.IsEmpty())
                DrawBitmap(dc, m_overview, m_mapRect.left, m_mapRect.top);
        }
        // Dots go over the terrain and the outline over both, so this order has to stay.
        if (m_showForces)
            DrawForces(dc);
        DrawOutline(dc);
    }
    dc.RestoreDC(saved);
}

// Renders the map into a raster of one byte per pixel, colours it through the pattern sheets into
// a 16-bit section, copies that to an image and shrinks it to the map rectangle. ComputeMapRect
// must have run before, since the shift and the final size come from m_mapRect.
bool Win32StratMapBase::MakeOverview(Map& map)
{
    const std::string programFolder = Win32ScenarioDocument::GetProgramFolder();
    const std::optional<std::string> graphics = map.FindGraphicsFolder(programFolder);
    if (!graphics)
        return false;
    // Ground type 0 stands in when there is no document, scenario or default weather region.
    int ground = 0;
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (ScenScenario* scenario = document->GetScenario())
            if (ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion())
                ground = region->GetCurrentGroundType();
    // Only the ground condition's own sheets: no fallback to the default ones.
    const std::string folder = Win32ScenarioDocument::GetGroundConditionName(ground);
    const std::optional<std::string> colour =
        platform::FindCaseInsensitive(*graphics, platform::ToNativePath(folder + "\\MapPat.bmp"));
    const std::optional<std::string> alpha =
        platform::FindCaseInsensitive(*graphics, platform::ToNativePath(folder + "\\MapPatA.bmp"));
    MapPatternSet patterns;
    if (!colour || !alpha || !patterns.Load(*colour, *alpha))
        return false;

    const int shift = ChooseOverviewShift(m_mapWidth, m_mapHeight, m_mapRect.Width(), m_mapRect.Height());
    const int32_t width = m_mapWidth >> shift, height = m_mapHeight >> shift;
    // A map only one unit wide or high shifts down to 0 pixels and gets no overview.
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> raster(size_t(width) * size_t(height));
    Win32MiniMapDraw drawer;
    drawer.Render(map, shift, 0, 0, width, height, raster.data(), 1);
    DIBSection section;
    if (!section.Create(width, height, 16))
        return false;
    patterns.ConvertRaster(shift, 0, 0, width, height, raster.data(), reinterpret_cast<uint16_t*>(section.GetRow(0)),
                           MapPatternSet::kNoShading);
    platform::Image full(width, height);
    platform::DeviceContext target(full);
    const platform::SectionBits bits = section.GetBitmap();
    platform::DeviceContext source(bits);
    target.BitBlt(0, 0, width, height, source, 0, 0, platform::RasterOp::Copy);
    if (!ShrinkBitmap(full, m_mapRect.Width(), m_mapRect.Height(), m_overview))
        return false;
    // Shift and count change only after every step has succeeded.
    m_overviewShift = shift;
    ++m_overviewCount;
    return true;
}

// The unit's location is the top left pixel of a block of two by two, in area coordinates, so this
// relies on the origin Draw has set.
void Win32StratMapBase::DrawDot(platform::DeviceContext& dc, const ScenBaseForce& force, platform::Color colour)
{
    if (!force.IsOnMap())
        return;
    const ZRPoint<int32_t> at = MapToArea(force.GetLocation());
    dc.SetPixel(at.GetX(), at.GetY(), colour);
    dc.SetPixel(at.GetX(), at.GetY() + 1, colour);
    dc.SetPixel(at.GetX() + 1, at.GetY(), colour);
    dc.SetPixel(at.GetX() + 1, at.GetY() + 1, colour);
}

void Win32StratMapBase::DrawForces(platform::DeviceContext& dc)
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (!scenario)
        return;
    auto drawReal = [&](const ScenSide* side, platform::Color colour) {
        if (side)
            for (const CPodIDPtr<ScenRealForce>& force : side->GetForces())
                if (force)
                    DrawDot(dc, *force, colour);
    };
    // level 0 shows no reports, 1 the current ones, 2 those under an hour old, 3 all.
    auto drawPicture = [&](const ScenSide* side, platform::Color colour, int32_t level) {
        // Recency has to be below the level: level 2 draws reports of recency 0 and 1 and leaves
        // out 2.
        if (side)
            for (const CPodIDPtr<ScenIntelEnemyForce>& force : side->GetIntelForces())
                if (force && force->GetRecency() < level)
                    DrawDot(dc, *force, colour);
    };
    // Outside a game both sides are drawn in full, coloured by their place in the list, whatever
    // the view's options say.
    if (!ScenarioDocument::CurrentIsGame()) {
        const auto& sides = scenario->GetSides();
        for (size_t i = 0; i < sides.size(); ++i)
            drawReal(sides[i], i == 0 ? kFirstSideColour : kSecondSideColour);
        return;
    }
    // Either side may be null here; both lambdas then draw nothing.
    const ScenSide* own = document->GetPlayerSide();
    const ScenSide* enemy = own ? own->GetOpposingSide() : nullptr;
    const Win32ScenarioView* view = GetMainView();
    const ZRMapViewOptions defaults;
    const ZRMapViewOptions& options = view ? static_cast<const ZRMapViewOptions&>(*view) : defaults;
    switch (options.GetPerspective()) {
    case 1:
        drawReal(own, kOwnColour);
        drawReal(enemy, kEnemyColour);
        break;
    case 2:
        // The enemy's reports are about the player's units, hence the player's colour. The fixed
        // level 3 leaves the view's enemy display setting out of it.
        drawPicture(enemy, kOwnColour, 3);
        drawReal(enemy, kEnemyColour);
        break;
    default:
        drawReal(own, kOwnColour);
        drawPicture(own, kEnemyColour, options.GetEnemyDisplay());
        break;
    }
}

void Win32StratMapBase::DrawOutline(platform::DeviceContext& dc)
{
    const Win32ScenarioView* view = GetMainView();
    if (!view)
        return;
    const platform::Rect outline = GetViewOutline(*view);
    dc.FrameRect(outline, kOutlineColour);
    dc.FrameRect({outline.left - 1, outline.top - 1, outline.right + 1, outline.bottom + 1}, kOutlineFrameColour);
}

// The point is in the same area coordinates as the outline. A press outside the outline, or with
// outline dragging off, centres the view there at once; a press inside moves nothing yet.
bool Win32StratMapBase::OnButtonDown(int32_t x, int32_t y)
{
    Win32ScenarioView* view = GetMainView();
    if (!view || !HasMapRect())
        return false;
    platform::Rect outline = GetViewOutline(*view);
    platform::Point centre{(outline.left + outline.right) / 2, (outline.top + outline.bottom) / 2};
    if (!m_dragOutline || !outline.Contains({x, y})) {
        view->CentreOn(AreaToMap(ZRPoint<int32_t>(x, y)));
        centre = {x, y};
    }
    m_anchor = ZRPoint<int32_t>(x, y);
    // Anchoring the outline's centre rather than the pressed point keeps the view from jumping
    // when the drag starts. For an outline from 60 to 140 pressed at 70, the anchor is 70 but the
    // map anchor belongs to pixel 100, which is 1800 in the example of MapToArea.
    m_anchorMap = AreaToMap(ZRPoint<int32_t>(centre.x, centre.y));
    return true;
}

// Needs the anchors of a press that returned true. Each move is measured from that press and not
// from the last move, so rounding does not add up: dragging from 70 to 90 adds 20 * 8000 / 400 =
// 400 and centres on 2200.
void Win32StratMapBase::OnDrag(int32_t x, int32_t y)
{
    Win32ScenarioView* view = GetMainView();
    if (!view || !HasMapRect())
        return;
    const int64_t dx = int64_t(x - m_anchor.GetX()) * m_mapWidth / m_mapRect.Width();
    const int64_t dy = int64_t(y - m_anchor.GetY()) * m_mapHeight / m_mapRect.Height();
    view->CentreOn(ZRPoint<int32_t>(int32_t(m_anchorMap.GetX() + dx), int32_t(m_anchorMap.GetY() + dy)));
}
