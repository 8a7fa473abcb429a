#pragma once
// The data exchange of a game date-time with a dialog's text control, with a
// validity flag: the text of the platform's date-time service both ways.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "platform/dialogs.h"

// Saving: a control text that reads as a date-time sets the value and the
// flag; any other clears the flag and leaves the value. Loading, only while
// the flag is set: the text becomes the value's, unless it already reads as
// that time (then it stays as typed).
void DDX_DateTimeValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDateTime& value,
                       bool& valid);
