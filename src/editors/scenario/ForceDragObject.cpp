/*
 * Places a unit dragged out of the force tree onto the map at the drop point. The base class holds
 * the unit and supplies the cursor, and DropOnMap does the checks, the move and the redraw.
 */
#include "editors/scenario/ForceDragObject.h"

#include "ai/intel/LocationSearch.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolView.h"
#include "platform/dialogs.h"
#include "scenario/units/ScenRealForce.h"

ForceDragObject::ForceDragObject(ScenRealForce* unit) : m_unit(unit) {}

ForceDragObject::~ForceDragObject() = default;

ScenRealForce* ForceDragObject::GetUnit() const { return m_unit.Get(); }

platform::CursorHandle ForceDragObject::GetCursor()
{
    const platform::CursorHandle cursor = platform::LoadCursor(kCursor);
    // Falls back to the arrow when the drag cursor cannot be loaded.
    return cursor ? cursor : platform::StandardArrowCursor();
}

namespace {

void ShowPlacementRefusal(const char* text)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.flags = platform::MB_OK | platform::MB_ICONINFORMATION;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

} // namespace

void ForceTreeDragObject::DropOnMap(const ZRPoint<std::int32_t>& point)
{
    // The checks come before any change, so a refused unit keeps its location and status.
    ScenRealForce* unit = GetUnit();
    if (!unit)
        return;
    if (!unit->GetEstabForce()) {
        ShowPlacementRefusal(kNoEstab);
        return;
    }
    if (unit->GetStatus() == ScenBaseForce::kStatusReinforcement) {
        ShowPlacementRefusal(kReinforcement);
        return;
    }
    // A copy, because SnapToPassableLocation moves the point it is given.
    ZRPoint<std::int32_t> at = point;
    SnapToPassableLocation(at, unit->GetMovementClass(), 0);
    unit->SetLocation(at);
    unit->SetDisplayChanged(true);
    unit->SetStatus(ScenBaseForce::kStatusOnMap);
    // Reset only after location and status are set, since it takes its state from the unit.
    if (GameAnimForce* anim = unit->GetAnimForce())
        anim->ResetFromUnit();
    ToolView::UpdateAllViews();
}
