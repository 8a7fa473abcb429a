#pragma once
// The plain list box ("ListBox"): rows of text of one height, one of them
// selected, drawn in the window's font. Subclasses take the mouse themselves.
#include "platform/dialog_host.h"

#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100u;
constexpr int LB_ERR = -1;

class ListBoxControl : public DialogItemWindow {
public:
    ListBoxControl();

    int GetCount() const { return static_cast<int>(listStrings.size()); }
    // Appends the row and answers its index.
    int AddString(const std::string& text);
    std::string GetText(int index) const;
    int GetCurSel() const { return selection; }
    // -1 clears the selection; LB_ERR for a row that is not there.
    int SetCurSel(int index);
    std::int32_t GetItemHeight() const;
    // The row at a point of the client area (the nearest row when outside, with
    // outside set), LB_ERR without rows.
    int ItemFromPoint(Point p, bool& outside) const;
    Rect GetItemRect(int index) const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

    int selection = -1;
};

} // namespace platform
