/*
 * Makes a child dialog from a template and cuts its strip off one edge of a rectangle, handing
 * back the remainder so that a caller can lay out further bars or a view in it.
 */
#include "platform/dialog_bar.h"

#include <algorithm>

#include "platform/desktop.h"
#include "platform/resources.h"

namespace platform {

bool DialogBar::Create(Window& frame, std::int32_t templateId, Dock side, std::int32_t size)
{
    dock = side;
    thickness = std::max<std::int32_t>(0, size);
    if (!CreateFromTemplate(templateId, &frame))
        return false;
    if (!(Style() & styles::WS_CHILD)) {
        // a bar lives inside its frame
        DestroyWindow(*this);
        return false;
    }
    DockInto(GetClientRect(frame));
    return true;
}

Rect DialogBar::DockInto(const Rect& area)
{
    Rect bar = area;
    Rect rest = area;
    const std::int32_t across = dock == Dock::Left || dock == Dock::Right ? area.Width() : area.Height();
    // The bar gives way in a narrow area: a thickness of 40 docked left in an area 30 wide takes
    // 30, and the rest has width 0 instead of a negative one.
    const std::int32_t size = std::min(thickness, std::max<std::int32_t>(0, across));
    switch (dock) {
    case Dock::Left:
        bar.right = area.left + size;
        rest.left = bar.right;
        break;
    case Dock::Right:
        bar.left = area.right - size;
        rest.right = bar.left;
        break;
    case Dock::Top:
        bar.bottom = area.top + size;
        rest.top = bar.bottom;
        break;
    case Dock::Bottom:
        bar.top = area.bottom - size;
        rest.bottom = bar.top;
        break;
    }
    if (IsCreated())
        MoveWindow(*this, bar, true);
    return rest;
}

} // namespace platform
