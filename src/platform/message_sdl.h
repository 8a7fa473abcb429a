#pragma once
// The SDL back end of the message loop: SDL's events become input messages of
// the calling thread, and posts from other threads wake that thread's loop
// through an SDL user event. SDL's event queue is one per process, so one
// thread at a time (the user-interface thread) takes it.
#include "platform/window.h"

#include <cstdint>

namespace platform {

// Makes SDL the calling thread's input back end; false when SDL's event
// subsystem cannot start or another thread already has it.
bool UseSdlEvents();
// Gives SDL's events back and returns the thread to the headless queue.
void StopSdlEvents();

// Input of one SDL window goes to this window.
void BindSdlWindow(std::uint32_t sdlWindowId, WindowHandle window);
void UnbindSdlWindow(std::uint32_t sdlWindowId);
// Where input goes that belongs to no bound SDL window (and the quit request).
void SetSdlInputWindow(WindowHandle window);

} // namespace platform
