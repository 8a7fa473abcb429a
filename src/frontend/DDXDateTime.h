#pragma once
// The data exchange of a game date-time with a dialog's text control, with a
// validity flag: the text of the platform's date-time service both ways; a
// start and end pair that must lie in order within 30 days; a duration.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "platform/dialogs.h"

namespace platform {
struct DataExchange;
}

// Saving: a control text that reads as a date-time sets the value and the
// flag; any other clears the flag and leaves the value. Loading, only while
// the flag is set: the text becomes the value's, unless it already reads as
// that time (then it stays as typed).
void DDX_DateTimeValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDateTime& value,
                       bool& valid);

// Loading: DDX_DateTimeValid on both. Saving: when both texts read and the
// start is after the end, or the end more than 30 days after the start, both
// flags clear and both values stay; otherwise each text that reads sets its
// value and each flag says whether its text read.
void DDX_DateTimeRangeValid(platform::TemplateDialog& dialog, bool saving, int32_t startId, ZRDateTime& start,
                            bool& startValid, int32_t endId, ZRDateTime& end, bool& endValid);

// Saving: the flag says whether the text reads as a duration ("H:MM" or
// "D:H:MM"), which then sets the value. Loading, only while the flag is set:
// the text becomes the value's short text unless it already reads as that span.
void DDX_DurationValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDuration& value,
                       bool& valid);

// The same exchanges with a window dialog's edit controls.
void DDX_DateTimeValid(platform::DataExchange& exchange, int32_t controlId, ZRDateTime& value, bool& valid);
void DDX_DateTimeRangeValid(platform::DataExchange& exchange, int32_t startId, ZRDateTime& start, bool& startValid,
                            int32_t endId, ZRDateTime& end, bool& endValid);
void DDX_DurationValid(platform::DataExchange& exchange, int32_t controlId, ZRDuration& value, bool& valid);
