/*
 * Moves and resizes windows by working out the rectangle that MoveWindow expects, in the parent's
 * coordinates for a child window and in screen coordinates otherwise.
 */
#include "frontend/datawindows/WindowHelpers.h"

#include "platform/desktop.h"

platform::Rect GetWindowRectInParent(const platform::Window& window)
{
    return window.Parent() ? window.Placement() : platform::GetWindowRect(window);
}

void MoveWindowTo(platform::Window& window, int32_t x, int32_t y)
{
    const platform::Rect r = GetWindowRectInParent(window);
    platform::MoveWindow(window, {x, y, x + r.Width(), y + r.Height()}, true);
}

void SetWindowClientRect(platform::Window& window, const platform::Rect& client)
{
    const platform::Rect now = platform::GetClientRect(window);
    const platform::Rect r = GetWindowRectInParent(window);
    // Only differences are added, so the frame keeps its thickness: a client area spanning 0 to
    // 100, asked to span 10 to 130, moves the window's left edge by 10 and its right edge by 30.
    platform::MoveWindow(window,
                         {r.left + client.left - now.left, r.top + client.top - now.top,
                          r.right + client.right - now.right, r.bottom + client.bottom - now.bottom},
                         true);
}
