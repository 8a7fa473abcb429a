/*
 * Keeps the tree of windows and the record of which handles are disabled. A window takes its
 * handle and thread from the registry on construction and enters its parent's child list; from
 * then on the child's parent pointer and the parent's list are changed together. Disabling is
 * stored by handle, apart from the window objects, behind a mutex.
 */
#include "platform/window.h"

#include "platform/image.h"
#include "platform/message_queue.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace platform {

namespace {
std::mutex enablingMutex;
// Lists only the exceptions: a handle not found here counts as enabled, so a new window needs no
// entry.
std::set<WindowHandle> disabledWindows;
} // namespace

void EnableWindow(WindowHandle window, bool enable)
{
    std::lock_guard<std::mutex> lock(enablingMutex);
    if (enable)
        disabledWindows.erase(window);
    else if (window)
        disabledWindows.insert(window);
}

bool IsWindowEnabled(WindowHandle window)
{
    std::lock_guard<std::mutex> lock(enablingMutex);
    return disabledWindows.count(window) == 0;
}

Window::Window(std::string className, std::string text, Window* parent, int id)
    : m_className(std::move(className)), m_text(std::move(text)), m_parent(parent), m_id(id)
{
    detail::RegisterWindow(this, m_handle, m_thread);
    if (m_parent)
        m_parent->m_children.insert(m_parent->m_children.begin(), this);
}

void Window::SetParent(Window* parent, bool atBottom)
{
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.insert(atBottom ? m_parent->m_children.end() : m_parent->m_children.begin(), this);
}

Window* Window::NextSibling() const
{
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() || ++it == siblings.end() ? nullptr : *it;
}

Window::~Window()
{
    detail::ForgetWindow(this);
    // Children are not owned: they outlive their parent and merely become parentless.
    for (Window* child : m_children)
        child->m_parent = nullptr;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Takes the handle out of the disabled set, which would otherwise keep an entry for a window
    // that is gone.
    EnableWindow(m_handle, true);
    detail::UnregisterWindow(m_handle, m_thread);
}

LResult Window::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    return DefWindowProc(*this, message, wParam, lParam);
}

} // namespace platform
