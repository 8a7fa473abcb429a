#pragma once
// Numbers to text for messages and controls, text to numbers for edit fields,
// and texts split into lines or tab-separated fields.
#include <cstdint>
#include <string>
#include <vector>

// The three write into one buffer per thread and answer it: the text lasts until
// the next call of any of them on the same thread, so callers copy it at once.
// "%d".
const char* IntToText(std::int32_t value);
// Six decimals, then trailing zeros dropped down to one decimal (2.5, 3.0).
const char* RealToText(double value);
// The fraction as a percentage rounded to two decimals (0.125 gives 12.5).
const char* PercentToText(double fraction);

// Optional white space, an optional "-", at least one digit, optional white
// space, and the end. False, the value unchanged, otherwise and for a number
// outside the 32-bit range.
bool TextToInt(const char* text, std::int32_t& value);
// One real number read as "%lf"; otherwise false and the value 0.
bool TextToReal(const char* text, double& value);
// TextToReal divided by 100 (0 when nothing was read).
bool PercentTextToReal(const char* text, double& value);

// The pieces that end at each "\r\n" (empty ones too), then the rest when it is not empty.
void SplitLines(const std::string& text, std::vector<std::string>& lines);
// The same with the tab as the separator.
void SplitTabs(const std::string& text, std::vector<std::string>& fields);
