/*
 * Looks up a window's saved layout by id; null if none. The set keeps ownership.
 */
#include "ksui/KSSavedWindowParams.h"

const KSSavedWindowParams* KSSavedWindowParamSet::Find(std::uint32_t windowId) const
{
    auto it = layouts.find(windowId);
    return it == layouts.end() ? nullptr : it->second.get();
}
