#pragma once
// The library's two cursors, loaded once through the resource search (the
// program's own first) and shared.
#include "platform/window.h"

enum KSStandardCursorType : int {
    kKSCursor_Arrow = 0, // cursor 3040, hot spot (1, 1)
    kKSCursor_Hand = 1,  // cursor 3039, hot spot (6, 1)
};

class KSCursor {
public:
    // Never fails: a cursor missing from every module gives the system arrow.
    static platform::CursorHandle GetStandardCursor(KSStandardCursorType type);
};
