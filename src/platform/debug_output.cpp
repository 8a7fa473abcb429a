#include "platform/debug_output.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

DebugOutputSink& Sink()
{
    static DebugOutputSink sink;
    return sink;
}

} // namespace

void OutputDebugText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
        Sink()(text);
        return;
    }
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    return std::exchange(Sink(), std::move(sink));
}

} // namespace platform
