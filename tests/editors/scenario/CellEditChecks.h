#pragma once
// What every grid's in-place edit must keep: its text on one line, drawn
// vertically centred in the cell, with no line breaks taken in.
#include <gtest/gtest.h>

#include "editors/scenario/InPlaceEdit.h"
#include "frontend/datawindows/ControlTestSupport.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/text.h"

namespace celledit {

// The dark rows of the edit's text area, first and last; {-1, -1} for none.
inline std::pair<std::int32_t, std::int32_t> InkRows(const platform::Image& shown, const platform::Rect& inside)
{
    std::pair<std::int32_t, std::int32_t> rows{-1, -1};
    for (std::int32_t y = inside.top; y < inside.bottom; ++y)
        if (dwtest::CountDark(shown, {inside.left, y, inside.right, y + 1}) > 0) {
            if (rows.first < 0)
                rows.first = y;
            rows.second = y;
        }
    return rows;
}

// The open edit, its caret at its start: the caret runs the line's full
// height in the middle of the cell and the text stays within that line;
// Down leaves the caret, and a pasted text keeps only its first line.
inline void ExpectOneCentredLine(InPlaceEdit& edit)
{
    namespace p = platform;
    ASSERT_TRUE(edit.IsCreated());
    p::SendMessage(edit.Handle(), p::msg::KeyDown, p::vk::Home);
    const p::Rect inside = p::GetClientRect(edit).Inflate(-2, -2); // within the border
    const std::int32_t h = p::GetTextEngine().GetMetrics(p::WindowFont(edit)).height;
    const std::int32_t top = inside.top + std::max(0, (inside.Height() - h) / 2);
    const p::Image& shown = dwtest::Painted(edit);
    const auto [first, last] = InkRows(shown, inside);
    EXPECT_EQ(first, top) << "the caret's top, centred";
    EXPECT_EQ(last, std::min(inside.bottom, top + h) - 1) << "the caret's foot: nothing drawn below the line";

    p::SendMessage(edit.Handle(), p::msg::KeyDown, p::vk::Down);
    EXPECT_EQ(edit.GetSel(), std::make_pair(0, 0)) << "no line to go down to";
    p::SetClipboardText("12\r\n34");
    edit.SetSel(0, -1);
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), "12");
}

} // namespace celledit
