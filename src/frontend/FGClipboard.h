#pragma once
// Clipboard copy and paste for the front end and the control library, which
// both include this one source.
#include "platform/clipboard.h"

#include <string>

inline void CopyTextToClipboard(const std::string& text) { platform::SetClipboardText(text); }

// The string is unchanged when the clipboard holds no text.
inline bool GetClipboardText(std::string& text) { return platform::GetClipboardText(text); }
