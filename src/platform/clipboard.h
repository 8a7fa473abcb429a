#pragma once
// The text clipboard: the display's own while SDL video runs, otherwise one held
// in memory for the process (headless runs and tests).
#include <string>

namespace platform {

void SetClipboardText(const std::string& text);
// False when the clipboard holds no text; the string is then left unchanged.
bool GetClipboardText(std::string& text);

} // namespace platform
