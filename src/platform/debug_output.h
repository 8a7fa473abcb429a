#pragma once
// Debug output meant for the developers: a line to standard error, or to the
// sink a test installs.
#include <functional>
#include <string>

namespace platform {

void DebugOutput(const std::string& text);
// Null: standard error again. Answers the sink installed before.
using DebugSink = std::function<void(const std::string&)>;
DebugSink SetDebugSink(DebugSink sink);

} // namespace platform
