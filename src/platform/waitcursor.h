#pragma once
// The application's wait cursor: shown while at least one wait is begun.

namespace platform {

void BeginWaitCursor();
void EndWaitCursor();
bool IsWaitCursorShown();

} // namespace platform
