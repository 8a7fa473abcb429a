/*
 * Carries one drag at a time from BeginDrag, which captures the mouse, through the moves and the
 * release that WindowProc hands to OnMove and OnButtonUp, to EndDrag, which goes back to idle. A
 * nonzero m_button marks a running drag. The target is kept as a window handle and looked up again
 * at each use, and m_record takes the cursor's new point before a target hears of a move or
 * release.
 */
#include "frontend/datawindows/DragDrop.h"

#include "platform/message.h"
#include "platform/resources.h"

namespace DragDrop {

Target* TargetAt(platform::Point screen)
{
    return dynamic_cast<Target*>(platform::WindowFromPoint(screen));
}

InputHandler& InputHandler::GetInstance()
{
    // never destroyed: it outlives every window, the desktop's teardown included
    static InputHandler* handler = new InputHandler();
    return *handler;
}

InputHandler::~InputHandler()
{
    ReleaseObject();
    if (IsCreated())
        platform::DestroyWindow(*this);
}

Target* InputHandler::GetCurrentTarget() const
{
    if (!m_target || !platform::IsWindow(m_target))
        return nullptr;
    return dynamic_cast<Target*>(platform::FromHandle(m_target));
}

void InputHandler::SetCurrentTarget(Target* target)
{
    auto* window = dynamic_cast<platform::Window*>(target);
    m_target = window ? window->Handle() : platform::WindowHandle{};
}

void InputHandler::ReleaseObject()
{
    Object* object = m_object;
    // Both pointers go before Release, which by default deletes the object, so code run from there
    // finds no object here.
    m_object = nullptr;
    m_record.object = nullptr;
    if (object)
        object->Release();
}

void InputHandler::BeginDrag(platform::Window& source, platform::Point point, Object* object)
{
    const platform::Point screen = platform::ClientToScreen(source, point);
    if (!IsCreated())
        platform::CreateWindowEx(*this, 0, kTitle, platform::styles::WS_CAPTION | platform::styles::WS_SYSMENU,
                                 {100, 100, 150, 150}, nullptr, 0);
    // a drag still running is let go first, its target told
    CancelDrag();
    // Has to follow CancelDrag, whose EndDrag would give this capture straight back and reset the
    // cursor.
    platform::SetCapture(*this);
    if (object)
        platform::SetCursor(object->GetCursor());
    m_button = 1; // whichever button the source saw, the left one ends the drag
    m_object = object;
    m_record = {object, screen.x, screen.y, m_button};
    // Current from the start without a DragOver: a first move off this window sends it a
    // DragLeave.
    SetCurrentTarget(TargetAt(screen));
}

void InputHandler::CancelDrag()
{
    if (!IsDragging()) {
        ReleaseObject();
        return;
    }
    if (Target* current = GetCurrentTarget())
        current->DragLeave(m_record);
    EndDrag(true);
}

void InputHandler::EndDrag(bool releaseCapture)
{
    // Cleared first, so a CaptureChanged raised by the ReleaseCapture below finds no drag and does
    // not end it twice.
    m_button = 0;
    m_target = {};
    ReleaseObject();
    if (releaseCapture && platform::GetCapture() == this)
        platform::ReleaseCapture();
    platform::SetCursor(platform::StandardArrowCursor());
}

void InputHandler::OnMove(platform::Point screen)
{
    m_record = {m_object, screen.x, screen.y, m_button};
    Target* target = TargetAt(screen);
    Target* current = GetCurrentTarget();
    if (target != current && current)
        current->DragLeave(m_record);
    if (target && target->DragOver(m_record)) {
        SetCurrentTarget(target);
        return;
    }
    // a refusal is a leave too, so feedback drawn by an earlier acceptance goes
    if (target)
        target->DragLeave(m_record);
    // Nothing is current now, yet the next move over the same window asks it again.
    m_target = {};
}

void InputHandler::OnButtonUp(platform::Point screen)
{
    m_record = {m_object, screen.x, screen.y, m_button};
    Target* target = TargetAt(screen);
    Target* current = GetCurrentTarget();
    if (target != current && current)
        current->DragLeave(m_record);
    // Asked again at the release point, so Drop follows only an acceptance there. EndDrag then
    // releases the object, so a target has to finish with it inside Drop.
    if (target && target->DragOver(m_record))
        target->Drop(m_record);
    else if (target)
        target->DragLeave(m_record);
    EndDrag(true);
}

platform::LResult InputHandler::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::MouseMove:
        if (IsDragging())
            OnMove(platform::ClientToScreen(*this, platform::MousePoint(lParam)));
        return 0;
    case msg::LButtonUp:
    case msg::RButtonUp:
        // With m_button 1 a left release gives true == true and ends the drag; a right one gives
        // false == true and is ignored.
        if (IsDragging() && (message == msg::LButtonUp) == (m_button == 1))
            OnButtonUp(platform::ClientToScreen(*this, platform::MousePoint(lParam)));
        return 0;
    case msg::CaptureChanged:
        // taken by another window: the target hears of it, so its feedback goes
        if (IsDragging()) {
            if (Target* current = GetCurrentTarget())
                current->DragLeave(m_record);
            EndDrag(false);
        }
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}

} // namespace DragDrop
