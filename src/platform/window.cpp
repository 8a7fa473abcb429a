#include "platform/window.h"

#include "platform/message_queue.h"

#include <algorithm>

namespace platform {

Window::Window(std::string className, std::string text, Window* parent, int id)
    : m_className(std::move(className)), m_text(std::move(text)), m_parent(parent), m_id(id)
{
    detail::RegisterWindow(this, m_handle, m_thread);
    if (m_parent)
        m_parent->m_children.insert(m_parent->m_children.begin(), this);
}

Window::~Window()
{
    for (Window* child : m_children)
        child->m_parent = nullptr;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    detail::UnregisterWindow(m_handle, m_thread);
}

LResult Window::WindowProc(std::uint32_t, WParam, LParam) { return 0; }

} // namespace platform
