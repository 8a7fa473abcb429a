#include "foundation/pod/CPodTextFilter.h"

#include <atomic>

namespace {
std::atomic<CPodTextFilter*> g_filter{nullptr};
}

void CPodTextFilter::Filter(std::string&) {}

void SetArchiveTextFilter(CPodTextFilter* filter) { g_filter.store(filter); }

CPodTextFilter* GetArchiveTextFilter() { return g_filter.load(); }
