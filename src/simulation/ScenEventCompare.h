#pragma once
// The order of the event queue of files older than data version 156, used only
// to put such a queue in order while it is read back.
#include "foundation/pod/PodPointers.h"

class ScenEvent;

struct ScenEventCompare {
    // True when a comes before b. Loads both events.
    bool operator()(const CPodIDPtr<ScenEvent>& a, const CPodIDPtr<ScenEvent>& b) const;
    bool operator()(const ScenEvent* a, const ScenEvent* b) const;
};
