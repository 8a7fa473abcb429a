#pragma once
// A row of tabs along the top of a control, one of them current. A press on
// another tab makes it current and tells the parent through a command with
// TCN_SELCHANGE; setting the current tab from outside tells nobody. With
// TCS_FOCUSNEVER a press leaves the focus where it was.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_host.h"

namespace platform {

constexpr int TCN_SELCHANGE = 0x0551;
constexpr std::uint32_t TCS_FOCUSNEVER = 0x8000u;

class TabControl : public DialogItemWindow {
public:
    static constexpr std::int32_t kTabHeight = 18;
    TabControl();

    // The new tab's index, or -1.
    int InsertItem(int index, const std::string& text);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    std::string GetItemText(int index) const;
    int GetCurSel() const { return m_current; }
    // Answers the tab current before, or -1 when the index is out of range.
    int SetCurSel(int index);
    // A tab in client coordinates; empty when there is no such tab.
    Rect GetItemRect(int index) const;
    // The tab under a client point, or -1.
    int HitTest(Point at) const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

    std::vector<std::string> m_items;
    int m_current = -1;
};

} // namespace platform
