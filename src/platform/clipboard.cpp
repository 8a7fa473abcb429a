#include "platform/clipboard.h"

#include "platform/xml_text.h"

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
        // the program's text is Windows-1252; the display's clipboard holds UTF-8
        SDL_SetClipboardText(Windows1252ToUtf8(text).c_str());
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
        text = Utf8ToWindows1252(got);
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
