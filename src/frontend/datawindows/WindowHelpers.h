#pragma once
// Placing windows: a window's rectangle where its parent measures it, moving it
// there, and fitting its client area to a rectangle.
#include "platform/geom.h"

namespace platform {
class Window;
}

// A child window's rectangle in its parent's client coordinates; a top-level
// window's in screen coordinates.
platform::Rect GetWindowRectInParent(const platform::Window& window);
// Puts the top-left corner at (x, y) in those coordinates, keeping the size, and repaints.
void MoveWindowTo(platform::Window& window, int32_t x, int32_t y);
// Moves each edge of the window by as much as the rectangle (relative to the
// current client area) lies from the client edge, and repaints.
void SetWindowClientRect(platform::Window& window, const platform::Rect& client);
