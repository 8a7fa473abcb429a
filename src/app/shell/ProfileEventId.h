#pragma once
// The object id of the event that the game loop sends through its profiling
// path ("/profileeventid" on the command line); -1 matches no event.
#include <atomic>
#include <cstdint>

inline std::atomic<int32_t> ProfileEventId{-1};
