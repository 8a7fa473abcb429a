/*
 * Formats a diagnostic text and passes it to one process-wide sink, held in an atomic so that it
 * can be exchanged while other threads report; with no sink set, nothing is formatted.
 */
#include "foundation/pod/PodDiagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
std::atomic<PodDiagnosticsSink> g_sink{nullptr};
}

PodDiagnosticsSink SetPodDiagnosticsSink(PodDiagnosticsSink sink)
{
    return g_sink.exchange(sink);
}

void PodReport(const char* format, ...)
{
    PodDiagnosticsSink sink = g_sink.load();
    if (!sink)
        return;
    va_list args;
    va_start(args, format);
    // Measuring uses up its argument list, so it runs on a copy and leaves args for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n >= 0) {
        std::vector<char> text(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        sink(text.data());
    }
    va_end(args);
}
