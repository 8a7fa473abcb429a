#pragma once
// A frame's status bar along its bottom edge: a message pane that takes the
// width left over, then indicator panes that show their text while their lock
// key is on (Caps Lock, Num Lock, Scroll Lock) and stay empty otherwise.
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class StatusBar : public Window {
public:
    static constexpr std::int32_t kHeight = 20;
    static constexpr std::int32_t kIndicatorWidth = 40;
    // The panes' ids: the message pane, then the lock indicators.
    static constexpr std::int32_t kMessagePane = 0;
    static constexpr std::int32_t kCapsPane = 59137;
    static constexpr std::int32_t kNumPane = 59138;
    static constexpr std::int32_t kScrollPane = 59139;
    // The message pane's text while no other is shown.
    static constexpr const char* kIdleMessage = "Ready";

    StatusBar();
    ~StatusBar() override;

    // A child of the frame with the panes of the ids (kMessagePane first).
    bool Create(Window& frame, std::int32_t id, const std::vector<std::int32_t>& panes);
    // The bar at the bottom of the area; answers the part above it.
    Rect DockInto(const Rect& area);

    void SetMessage(std::string text);
    const std::string& GetMessage() const { return m_message; }
    // The pane's rectangle in the bar and what it shows now ("" for an indicator whose key is off).
    Rect GetPaneRect(std::size_t index) const;
    std::string GetPaneText(std::size_t index) const;
    std::size_t GetPaneCount() const { return m_panes.size(); }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    void Paint();

    std::vector<std::int32_t> m_panes;
    static constexpr std::uint32_t kLockTimer = 1;
    std::string m_message = kIdleMessage;
    std::uint32_t m_locks = 0;
};

} // namespace platform
