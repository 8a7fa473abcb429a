#include "ksui/frame/KSCursor.h"

#include "platform/desktop.h"

platform::CursorHandle KSCursor::GetStandardCursor(KSStandardCursorType type)
{
    static bool filled = false;
    static platform::CursorHandle cache[2];
    if (!filled) {
        cache[0] = cache[1] = 0;
        filled = true;
    }
    int index = type == kKSCursor_Hand ? 1 : 0;
    if (!cache[index]) {
        platform::CursorHandle loaded = platform::LoadCursor(index == 1 ? 3039 : 3040);
        cache[index] = loaded ? loaded : platform::StandardArrowCursor();
    }
    return cache[index];
}
