#include "editors/map/ChartwrightView.h"

#include <cstdlib>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"

CChartwrightView::CChartwrightView(CChartwrightDoc& document)
    : m_document(document), m_tool(std::make_unique<CWDrawState>(document))
{
    m_tool->SetView(this);
    m_listener = document.AddObjectListener([this](MapObj* object) { OnObjectChanged(object); });
    document.AddViewCommandTarget(this);
    document.SetZoomLevel(m_zoom);
    document.RefreshTitle();
}

CChartwrightView::~CChartwrightView()
{
    delete m_mouseAction;
    m_document.RemoveObjectListener(m_listener);
    m_document.RemoveViewCommandTarget(this);
}

Map* CChartwrightView::GetMap() const { return m_document.GetMap(); }

void CChartwrightView::ZoomTo(int zoom)
{
    if (zoom < 0 || zoom > 5 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    DropCache();
    m_document.SetZoomLevel(zoom);
    m_document.RefreshTitle();
}

void CChartwrightView::SetMouseAction(CWMouseAction* action)
{
    m_mouseAction = action;
    m_dragged = false;
    m_capture = true;
}

void CChartwrightView::OnLButtonDown(const ZRPoint<int32_t>& point)
{
    m_press = point;
    m_dragged = false;
}

void CChartwrightView::OnMouseMove(const ZRPoint<int32_t>& point)
{
    if (!m_mouseAction)
        return;
    // the square is 4 pixels each way in view pixels
    const int32_t px = (point.GetX() >> GetShift()) - (m_press.GetX() >> GetShift());
    const int32_t py = (point.GetY() >> GetShift()) - (m_press.GetY() >> GetShift());
    if (!m_dragged && px >= -4 && px < 4 && py >= -4 && py < 4)
        return;
    m_dragged = true;
    m_mouseAction->OnMouseMove(point);
}

void CChartwrightView::OnLButtonUp(const ZRPoint<int32_t>& point)
{
    if (CWMouseAction* action = m_mouseAction) {
        action->OnMouseUp(point);
        m_mouseAction = nullptr;
        if (m_dragged)
            m_document.AddAction(action);
        else
            delete action;
    }
    m_dragged = false;
    m_capture = false;
}

void CChartwrightView::OnObjectChanged(MapObj* object)
{
    if (!m_tool->IsSelected(object))
        DropCache();
    Invalidate();
}

bool CChartwrightView::OnCommand(int id)
{
    if (id != kDeselectAll)
        return false;
    m_tool->DeselectAll();
    Invalidate();
    return true;
}
