#include "frontend/DDXDateTime.h"

#include <string>

void DDX_DateTimeValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDateTime& value,
                       bool& valid)
{
    std::string text;
    dialog.GetItemText(controlId, text);
    const bool readable = ZRDateTime::IsValidText(text.c_str());
    if (saving) {
        valid = readable;
        if (readable)
            value.SetFromText(text.c_str());
        return;
    }
    if (!valid)
        return;
    if (readable) {
        ZRDateTime shown;
        shown.SetFromText(text.c_str());
        if (shown == value)
            return;
    }
    std::string newText;
    value.GetDateTimeText(newText);
    dialog.SetItemText(controlId, newText);
}

void DDX_DateTimeRangeValid(platform::TemplateDialog& dialog, bool saving, int32_t startId, ZRDateTime& start,
                            bool& startValid, int32_t endId, ZRDateTime& end, bool& endValid)
{
    if (!saving) {
        DDX_DateTimeValid(dialog, false, startId, start, startValid);
        DDX_DateTimeValid(dialog, false, endId, end, endValid);
        return;
    }
    ZRDateTime readStart = start, readEnd = end;
    bool startReads = false, endReads = false;
    DDX_DateTimeValid(dialog, true, startId, readStart, startReads);
    DDX_DateTimeValid(dialog, true, endId, readEnd, endReads);
    constexpr uint32_t kLongestSpanMinutes = 30u * 24u * 60u;
    if (startReads && endReads &&
        (readStart > readEnd || readEnd.GetMinutes() - readStart.GetMinutes() > kLongestSpanMinutes)) {
        startValid = endValid = false;
        return;
    }
    startValid = startReads;
    endValid = endReads;
    if (startReads)
        start = readStart;
    if (endReads)
        end = readEnd;
}

void DDX_DurationValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDuration& value,
                       bool& valid)
{
    std::string text;
    dialog.GetItemText(controlId, text);
    ZRDuration typed;
    const bool readable = typed.Parse(text.c_str());
    if (saving) {
        valid = readable;
        if (readable)
            value = typed;
        return;
    }
    // An empty or unreadable box is filled too, so that a span loaded into a
    // fresh box shows.
    if (!valid || (readable && typed == value))
        return;
    std::string newText;
    value.GetShortText(newText);
    dialog.SetItemText(controlId, newText);
}
