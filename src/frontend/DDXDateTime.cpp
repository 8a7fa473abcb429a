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
