#pragma once
// Thread keyboard hooks: before the calling thread dispatches a key going down
// or up (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP), every hook it
// installed sees the message, the virtual key and the held modifiers
// (KeyStateBits), the newest first; a hook cannot swallow the key.
#include <cstdint>

#include "platform/message.h"

namespace platform {

using KeyboardHookProc = void (*)(std::uint32_t message, std::uint16_t virtualKey, std::uint32_t keyState);
HookHandle SetThreadKeyboardHook(KeyboardHookProc proc);
// False when the handle names no hook of the calling thread.
bool UnhookThreadKeyboardHook(HookHandle hook);
void RunThreadKeyboardHooks(std::uint32_t message, std::uint16_t virtualKey, std::uint32_t keyState);

} // namespace platform
