#pragma once
// Files dropped on the program's windows from the desktop's file manager. A
// window takes them when it accepts files (WS_EX_ACCEPTFILES, or one of its
// parents does): it is posted msg::DropFiles with a drop handle in wParam,
// reads the files through it and gives it back with DragFinish.
#include "platform/window.h"

#include <string>
#include <vector>

namespace platform {

using DropHandle = WParam;

// Sets or clears the window's WS_EX_ACCEPTFILES.
void DragAcceptFiles(Window& window, bool accept);
// The dropped files in the order they came; none for an unknown handle.
std::vector<std::string> DragQueryFiles(DropHandle drop);
// The screen point the files were dropped at.
Point DragQueryPoint(DropHandle drop);
// Frees the handle; unknown handles are ignored.
void DragFinish(DropHandle drop);

// The window that takes files dropped on this one: itself or its nearest parent
// accepting files; null when none does.
Window* DropTargetOf(Window* window);
// Posts the files to the window under the screen point that takes them (see
// DropTargetOf); false, and nothing posted, when none does or there are no files.
bool PostDroppedFiles(std::vector<std::string> files, Point screen);
// The same to the window given (as a back end's own window's drops are).
bool PostDroppedFiles(Window* window, std::vector<std::string> files, Point screen);

} // namespace platform
