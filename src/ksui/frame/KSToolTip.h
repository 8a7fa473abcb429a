#pragma once
// The small top-most pop-up of a hooked window that shows the tool-tip text of
// the control under the pointer: half a second after the pointer rests on it,
// at once when it moves from one tool to another, never beyond the game's area.
#include "platform/text.h"
#include "platform/window.h"

#include <cstdint>
#include <string>

class KSToolTip : public platform::Window {
public:
    static constexpr std::uint32_t kTimerId = 9078;
    static constexpr std::uint32_t kDelay = 500;

    KSToolTip();
    ~KSToolTip() override;

    // The tip window, hidden, above every other window and owned by the hooked window.
    bool Create(platform::Window* parent, platform::Window* hooked);
    void Destroy();
    // tool 0: the pointer is over no control with a tip, or has left the window.
    void NotifyMouseOverTool(std::uintptr_t tool, const char* text);
    bool IsShown() const;
    std::uintptr_t GetCurrentTool() const { return currentTool; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowToolTip(const std::string& text);
    void Hide();
    void OnPaint();

    platform::LogFont font;
    std::uint32_t lastHidden = 0;
    std::uintptr_t currentTool = 0;
    std::string pendingText;
};
