#pragma once
// Inside the library: what its load made and its unload frees.
#include <cstdint>

// The number of the registered window message "MSWHEEL_ROLLMSG".
std::uint32_t KSGetMouseWheelRollMessage();
