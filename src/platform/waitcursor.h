#pragma once
// The application's wait cursor: shown while at least one wait is begun. On a
// real display (SDL video) the pointer becomes the system's wait cursor.

namespace platform {

void BeginWaitCursor();
void EndWaitCursor();
bool IsWaitCursorShown();
// Whether the display's pointer is the wait cursor now.
bool IsWaitCursorOnDisplay();

} // namespace platform
