/*
 * Shows where a dragged unit would land, with a marker drawn straight onto the window, and chooses
 * the data window for a selected object. The marker is drawn in exclusive-or, so drawing it twice
 * at one point removes it. That works only while m_marker matches what is on the screen:
 * MoveMarker and EraseMarker change both together, and WindowProc restores the marker after a
 * paint.
 */
#include "editors/scenario/Win32PlotwrightView.h"

#include "display/animation/GameAnimForce.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/ForceDragObject.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "frontend/datawindows/SupplyDataWindow.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "scenario/units/ScenRealForce.h"

namespace {

ForceDragObject* DraggedUnit(const DragDrop::DropRecord& record)
{
    // Null for an object of another kind and for a unit object that holds no unit; DragOver and
    // Drop then ignore the drag.
    auto* object = dynamic_cast<ForceDragObject*>(record.object);
    return object && object->GetUnit() ? object : nullptr;
}

} // namespace

bool Win32PlotwrightView::DragOver(DragDrop::DropRecord& record)
{
    if (!DraggedUnit(record))
        return false;
    MoveMarker({record.x, record.y});
    return true;
}

void Win32PlotwrightView::DragLeave(DragDrop::DropRecord&) { EraseMarker(); }

void Win32PlotwrightView::Drop(DragDrop::DropRecord& record)
{
    // Erased before the unit is placed: if placing it redrew the map first, the erasing stroke
    // would draw a marker instead of removing one.
    EraseMarker();
    if (ForceDragObject* object = DraggedUnit(record))
        object->DropOnMap(ScreenToMap({record.x, record.y}));
}

void Win32PlotwrightView::MoveMarker(platform::Point screen)
{
    ZRPoint<std::int32_t> point = ScreenToMap(screen);
    // Limited before the comparison below, so moves beyond the map's edge that end at the same
    // edge point cause no drawing.
    if (Map* map = GetMap())
        map->ClampToExtent(point);
    // Without this the marker would be inverted off and on again at the same place, and flicker.
    if (point == m_marker)
        return;
    DrawMarkerNow(point);
    if (HasMarker())
        DrawMarkerNow(m_marker); // drawn again, inverted back
    // Stored last, since the old point is needed to remove the old marker.
    m_marker = point;
}

void Win32PlotwrightView::EraseMarker()
{
    if (!HasMarker())
        return;
    DrawMarkerNow(m_marker);
    m_marker = ZRPoint<std::int32_t>(-1, -1);
}

void Win32PlotwrightView::DrawMarker(platform::DeviceContext& dc, const ZRPoint<std::int32_t>& point)
{
    const int saved = dc.SaveDC();
    // inverted: a white pen under exclusive-or, so a second drawing removes it
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, 0xFFFFFF});
    dc.SetDrawMode(platform::DrawMode::XorPen);
    Win32ForceIcons::DrawOutlineMarker(dc, MapToWindow(point));
    dc.RestoreDC(saved);
}

void Win32PlotwrightView::DrawMarkerNow(const ZRPoint<std::int32_t>& point)
{
    if (!IsCreated())
        return;
    platform::DeviceContext dc = platform::GetWindowDC(*this);
    DrawMarker(dc, point);
}

platform::LResult Win32PlotwrightView::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam lParam)
{
    const platform::LResult result = Win32ScenarioView::WindowProc(message, wParam, lParam);
    // The map comes from the view's back buffer, which never holds the marker:
    // drawn again over it, the marker stays one inverted outline.
    if (message == platform::msg::Paint && HasMarker())
        DrawMarkerNow(m_marker);
    return result;
}

void Win32PlotwrightView::OpenDataWindow(const ToolSelectedObject& object)
{
    platform::Window* main = ZRApplication::GetMainWindow();
    switch (object.GetKind()) {
    case ToolSelectedObject::kSide:
    case 5: // an intelligence contact
        return;
    case 4:
    case 6:
        // Kinds 4 and 6 are both looked up as forces; if there is no animation object or no force
        // behind it, no window opens.
        if (GameAnimForce* anim = ToolSelectedForce::ForceOf(object))
            if (anim->GetForce())
                OpenForceDataWindow(anim->GetForce(), main);
        return;
    case ToolSelectedObject::kSupplyEntryPoint:
        // The cast is unchecked and relies on the kind tested by this case.
        OpenSupplyDataWindow(static_cast<ScenSupplyEntryPoint*>(object.GetObject()), main);
        return;
    default:
        Win32ScenarioView::OpenDataWindow(object);
    }
}
