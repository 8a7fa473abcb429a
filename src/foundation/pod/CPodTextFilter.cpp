/*
 * Keeps the one process-wide filter pointer in an atomic, so setting and reading it need no lock.
 */
#include "foundation/pod/CPodTextFilter.h"

#include <atomic>

namespace {
std::atomic<CPodTextFilter*> g_cPodTextFilterFilter{nullptr};
}

void CPodTextFilter::Filter(std::string&) {}

void SetArchiveTextFilter(CPodTextFilter* filter) { g_cPodTextFilterFilter.store(filter); }

CPodTextFilter* GetArchiveTextFilter() { return g_cPodTextFilterFilter.load(); }
