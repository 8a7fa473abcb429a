// The date-time and duration exchanges with their validity flags: text that
// reads sets the value, other text clears the flag and keeps the value; a
// loaded text replaces the box's only while the flag is set and the box does
// not already read as the value; a start and end pair out of order or over
// 30 days apart marks both invalid and keeps both values.
#include <gtest/gtest.h>

#include <string>

#include "frontend/DDXDateTime.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {

constexpr int kStartBox = 10;
constexpr int kEndBox = 11;

platform::DialogTemplate TwoBoxes()
{
    using namespace platform::styles;
    platform::DialogTemplate t;
    t.id = 1;
    t.style = WS_POPUP | WS_CAPTION;
    t.box = {0, 0, 200, 60};
    t.items.push_back({"EDIT", "", kStartBox, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, {4, 4, 150, 16}});
    t.items.push_back({"EDIT", "", kEndBox, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, {4, 20, 150, 32}});
    return t;
}

std::string Text(const platform::TemplateDialog& dialog, int id)
{
    std::string text;
    dialog.GetItemText(id, text);
    return text;
}

ZRDateTime At(const char* text)
{
    ZRDateTime t;
    t.SetFromText(text);
    return t;
}

} // namespace

TEST(DateTimeExchange, ATimeReadsOrKeepsItsValueAndIsShownOnlyWhileValid)
{
    platform::TemplateDialog dialog(TwoBoxes());
    const ZRDateTime dawn = At("05 Jun 1944 06:30");
    ZRDateTime value = dawn;
    bool valid = true;
    DDX_DateTimeValid(dialog, false, kStartBox, value, valid);
    EXPECT_EQ(Text(dialog, kStartBox), "05 Jun 1944 06:30");
    // Text that reads as the value stays as typed.
    dialog.SetItemText(kStartBox, "  05 Jun 1944 06:30");
    DDX_DateTimeValid(dialog, false, kStartBox, value, valid);
    EXPECT_EQ(Text(dialog, kStartBox), "  05 Jun 1944 06:30");
    // Text that does not read: the flag clears, the value stays, the box keeps what was typed.
    dialog.SetItemText(kStartBox, "soon");
    DDX_DateTimeValid(dialog, true, kStartBox, value, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(value, dawn);
    DDX_DateTimeValid(dialog, false, kStartBox, value, valid);
    EXPECT_EQ(Text(dialog, kStartBox), "soon");
    dialog.SetItemText(kStartBox, "06 Jun 1944 07:00");
    DDX_DateTimeValid(dialog, true, kStartBox, value, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(value, At("06 Jun 1944 07:00"));
}

TEST(DateTimeExchange, ARangeOutOfOrderOrOverThirtyDaysMarksBothInvalid)
{
    const struct {
        const char* start;
        const char* end;
        bool startValid, endValid;
    } cases[] = {
        {"05 Jun 1944 06:30", "06 Jun 1944 06:30", true, true},
        {"05 Jun 1944 06:30", "05 Jun 1944 06:30", true, true},
        {"05 Jun 1944 06:30", "05 Jul 1944 06:30", true, true},   // 30 days exactly
        {"05 Jun 1944 06:30", "05 Jul 1944 06:31", false, false}, // a minute more
        {"06 Jun 1944 06:30", "05 Jun 1944 06:30", false, false}, // start after end
        {"nonsense", "07 Jun 1944 06:30", false, true},           // the readable end is taken
    };
    for (const auto& c : cases) {
        platform::TemplateDialog dialog(TwoBoxes());
        const ZRDateTime oldStart = At("01 Jun 1944 00:00"), oldEnd = At("02 Jun 1944 00:00");
        ZRDateTime start = oldStart, end = oldEnd;
        bool startValid = true, endValid = true;
        dialog.SetItemText(kStartBox, c.start);
        dialog.SetItemText(kEndBox, c.end);
        DDX_DateTimeRangeValid(dialog, true, kStartBox, start, startValid, kEndBox, end, endValid);
        EXPECT_EQ(startValid, c.startValid) << c.start << " " << c.end;
        EXPECT_EQ(endValid, c.endValid) << c.start << " " << c.end;
        EXPECT_EQ(start, startValid ? At(c.start) : oldStart) << c.start;
        EXPECT_EQ(end, endValid ? At(c.end) : oldEnd) << c.end;
    }
    // Loading shows both.
    platform::TemplateDialog dialog(TwoBoxes());
    ZRDateTime start = At("05 Jun 1944 06:30"), end = At("06 Jun 1944 08:00");
    bool startValid = true, endValid = true;
    DDX_DateTimeRangeValid(dialog, false, kStartBox, start, startValid, kEndBox, end, endValid);
    EXPECT_EQ(Text(dialog, kStartBox), "05 Jun 1944 06:30");
    EXPECT_EQ(Text(dialog, kEndBox), "06 Jun 1944 08:00");
}

TEST(DateTimeExchange, ADurationReadsOrKeepsItsValueAndShowsInAFreshBox)
{
    platform::TemplateDialog dialog(TwoBoxes());
    ZRDuration span(90);
    bool valid = true;
    DDX_DurationValid(dialog, false, kStartBox, span, valid);
    EXPECT_EQ(Text(dialog, kStartBox), ZRDuration(90).GetShortTextCStr()) << "an empty box shows the span";
    dialog.SetItemText(kStartBox, " 1:30 ");
    DDX_DurationValid(dialog, false, kStartBox, span, valid);
    EXPECT_EQ(Text(dialog, kStartBox), " 1:30 ") << "text that reads as the span stays";
    dialog.SetItemText(kStartBox, "2:05");
    DDX_DurationValid(dialog, true, kStartBox, span, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(span.GetMinutes(), 125u);
    dialog.SetItemText(kStartBox, "a while");
    DDX_DurationValid(dialog, true, kStartBox, span, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(span.GetMinutes(), 125u);
    DDX_DurationValid(dialog, false, kStartBox, span, valid);
    EXPECT_EQ(Text(dialog, kStartBox), "a while") << "kept while invalid";
}
