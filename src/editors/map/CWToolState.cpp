/*
 * Turns the mouse into view calls: the magnifier zooms on the press, while the hand notes cursor
 * and scroll position there and adds up the moves for as long as the view has the capture.
 */
#include "editors/map/CWToolState.h"

#include "editors/map/ChartwrightView.h"
#include "platform/desktop.h"

void CWMagState::OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags)
{
    m_view->ZoomAbout((flags & (kShift | kControl)) == 0, point);
}

void CWDragState::OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags)
{
    (void)point;
    (void)flags;
    // The cursor's screen position is used because the map point under a resting mouse changes as
    // the map scrolls.
    m_last = platform::GetCursorPos();
    m_scrollX = m_view->GetScrollPos(true);
    m_scrollY = m_view->GetScrollPos(false);
    m_view->CaptureMouse();
}

void CWDragState::OnMouseMove(const ZRPoint<int32_t>& point)
{
    (void)point;
    if (!m_view->HasCapture())
        return;
    const platform::Point c = platform::GetCursorPos();
    // Moving the mouse left from 300 to 290 adds 10 to the scroll, so the map follows it.
    m_scrollX += m_last.x - c.x;
    m_scrollY += m_last.y - c.y;
    m_view->ScrollTo(m_scrollX, m_scrollY);
    m_last = c;
}
