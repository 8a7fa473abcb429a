#include "platform/debug_output.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex sinkMutex;
DebugSink& Sink()
{
    static DebugSink* sink = new DebugSink;
    return *sink;
}
} // namespace

void DebugOutput(const std::string& text)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    if (Sink())
        Sink()(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

DebugSink SetDebugSink(DebugSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    DebugSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

} // namespace platform
