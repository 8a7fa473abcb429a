#pragma once
// The text clipboard: the display's own while SDL video runs, otherwise one held
// in memory for the process (headless runs and tests). Either holds UTF-8, as
// other programs read and write it; the program's side is Windows-1252.
#include <string>

namespace platform {

void SetClipboardText(const std::string& text);
// False when the clipboard holds no text; the string is then left unchanged.
bool GetClipboardText(std::string& text);

// The clipboard's own UTF-8 text, as another program would put it there or find it.
void SetClipboardUtf8Text(const std::string& utf8);
bool GetClipboardUtf8Text(std::string& utf8);

} // namespace platform
