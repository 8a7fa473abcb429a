#include "platform/clipboard.h"

#include <SDL.h>

#include <mutex>

namespace platform {
namespace {

std::mutex memoryLock;
std::string memoryText;
bool memoryHasText = false;

bool OnDisplay() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

void SetClipboardText(const std::string& text)
{
    if (OnDisplay()) {
        SDL_SetClipboardText(text.c_str());
        return;
    }
    std::lock_guard<std::mutex> hold(memoryLock);
    memoryText = text;
    memoryHasText = true;
}

bool GetClipboardText(std::string& text)
{
    if (OnDisplay()) {
        if (!SDL_HasClipboardText())
            return false;
        char* got = SDL_GetClipboardText();
        if (!got)
            return false;
        text = got;
        SDL_free(got);
        return true;
    }
    std::lock_guard<std::mutex> hold(memoryLock);
    if (!memoryHasText)
        return false;
    text = memoryText;
    return true;
}

} // namespace platform
