#pragma once
// The program-wide flag that no task or supply entry point data window is
// open: a window clears it when it opens and sets it when it closes, and the
// map tools that edit the player's orders from the selection only beep while
// it is clear.
namespace datawindows {

bool IsNoDataWindowOpen();
void SetNoDataWindowOpen(bool none);

} // namespace datawindows
