#include "platform/waitcursor.h"

#include <SDL.h>

#include <mutex>

namespace platform {

namespace {

std::mutex waitMutex;
int waits = 0;
SDL_Cursor* waitCursor = nullptr;

// On a real display the pointer shows the system's wait cursor; without SDL
// video there is nothing to change.
void ShowOnDisplay(bool wait)
{
    const bool video = (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
    if (wait) {
        if (video && !waitCursor)
            waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        if (waitCursor)
            SDL_SetCursor(waitCursor);
        return;
    }
    if (!waitCursor)
        return;
    // SDL frees every cursor when its video ends; only a live one is ours to free
    if (video) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(waitCursor);
    }
    waitCursor = nullptr;
}

} // namespace

void BeginWaitCursor()
{
    std::lock_guard<std::mutex> lock(waitMutex);
    if (++waits == 1)
        ShowOnDisplay(true);
}

void EndWaitCursor()
{
    std::lock_guard<std::mutex> lock(waitMutex);
    if (waits == 0)
        return;
    if (--waits == 0)
        ShowOnDisplay(false);
}

bool IsWaitCursorShown()
{
    std::lock_guard<std::mutex> lock(waitMutex);
    return waits > 0;
}

bool IsWaitCursorOnDisplay()
{
    std::lock_guard<std::mutex> lock(waitMutex);
    return waitCursor != nullptr && (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_GetCursor() == waitCursor;
}

} // namespace platform
