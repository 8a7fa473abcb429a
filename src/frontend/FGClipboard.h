#pragma once
// Clipboard copy and paste for the front end and the control library, which
// both include this one source.
#include "platform/clipboard.h"

#include <string>

// Empties the clipboard and puts the text in; true when it was placed (an
// empty text too).
inline bool CopyTextToClipboard(const std::string& text)
{
    platform::SetClipboardText(text);
    return true;
}

// The string is unchanged when the clipboard holds no text.
inline bool GetClipboardText(std::string& text) { return platform::GetClipboardText(text); }
