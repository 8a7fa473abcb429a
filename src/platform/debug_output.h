#pragma once
// The debugger's output: lines a developer reads while the program runs. They go
// to standard error, and to a sink a test installs to read them.
#include <functional>
#include <string>

namespace platform {

using DebugOutputSink = std::function<void(const std::string& text)>;

// Thread-safe; the text is written as it stands (it carries its own line end).
void OutputDebugText(const std::string& text);
// Replaces the sink (empty: standard error again); answers the previous one.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

} // namespace platform
