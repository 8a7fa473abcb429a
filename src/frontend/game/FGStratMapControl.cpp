/*
 * Joins a control to the strategic map drawing: Create attaches the map to its sources, Draw gives
 * it the inside of the frame, and a left press, if taken, starts a drag that lasts until the
 * release.
 */
#include "frontend/game/FGStratMapControl.h"

#include "platform/dc.h"

void FGStratMapControl::Create(int x, int y, KSContainerControl* parent)
{
    Win32StratMapBase::Attach();
    KSControl::Create({x, y, x + kWidth, y + kHeight}, parent, "", static_cast<std::uint32_t>(-1));
}

void FGStratMapControl::Draw(platform::DeviceContext& dc)
{
    const platform::Rect r = GetClientRect();
    dc.Draw3dRect(r, 0x000000, 0x000000);
    Win32StratMapBase::Draw(dc, r.Inflate(-1, -1));
}

// The overview is drawn in the control's own coordinates, so points go on as they come.
void FGStratMapControl::OnLButtonDown(platform::Point p)
{
    m_taken = OnButtonDown(p.x, p.y);
    m_dragging = m_taken;
}

void FGStratMapControl::OnLButtonMove(platform::Point p)
{
    if (m_dragging)
        OnDrag(p.x, p.y);
}

void FGStratMapControl::OnLButtonUp(platform::Point p)
{
    // The release point counts as a last drag step before the flag clears.
    if (m_dragging)
        OnDrag(p.x, p.y);
    m_dragging = false;
}
