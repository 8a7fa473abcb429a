/*
 * Each call asks afresh whether SDL video is running and then uses either SDL's clipboard or a
 * string guarded by memoryLock. The Windows-1252 pair only converts and forwards to the UTF-8
 * pair. Text stored on one side is not carried over when video starts or stops.
 */
#include "platform/clipboard.h"

#include "platform/xml_text.h"

#include <SDL.h>

#include <mutex>

namespace platform {
namespace {

std::mutex memoryLock;
std::string memoryText;
// Tells a stored empty string from nothing stored yet.
bool memoryHasText = false;

bool OnDisplay() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

void SetClipboardUtf8Text(const std::string& utf8)
{
    if (OnDisplay()) {
        SDL_SetClipboardText(utf8.c_str());
        return;
    }
    std::lock_guard<std::mutex> hold(memoryLock);
    memoryText = utf8;
    memoryHasText = true;
}

bool GetClipboardUtf8Text(std::string& utf8)
{
    if (OnDisplay()) {
        if (!SDL_HasClipboardText())
            return false;
        char* got = SDL_GetClipboardText();
        if (!got)
            return false;
        utf8 = got;
        // SDL gives the caller ownership of the buffer.
        SDL_free(got);
        return true;
    }
    std::lock_guard<std::mutex> hold(memoryLock);
    if (!memoryHasText)
        return false;
    utf8 = memoryText;
    return true;
}

void SetClipboardText(const std::string& text) { SetClipboardUtf8Text(Windows1252ToUtf8(text)); }

bool GetClipboardText(std::string& text)
{
    std::string utf8;
    if (!GetClipboardUtf8Text(utf8))
        return false;
    text = Utf8ToWindows1252(utf8);
    return true;
}

} // namespace platform
