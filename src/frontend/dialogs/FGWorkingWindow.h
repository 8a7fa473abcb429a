#pragma once
// The game's own "please wait" window. The game's start-up registers it as the
// program's working window in place of the platform one. Its dialog (template
// 1991 of the game's resources) exists from the first Show, SetTitleAndText or
// SetStatus until Hide; the next call makes a new one.
#include <cstdint>
#include <string>

#include "foundation/base/ZRWorkingWindow.h"
#include "ksui/frame/KSDialog.h"

// The working window's dialog, of the GUI library: no zoom when it appears,
// and it deletes itself once its window is gone.
class FGWorkingWindowDialog : public KSDialog {
public:
    void OnInitDialog() override;
    void AfterDestroyed() override;
    void SetLine(std::uint32_t id, const std::string& text);
    std::string GetLine(std::uint32_t id);
};

class FGWorkingWindow : public ZRWorkingWindow {
public:
    static constexpr int kDialogId = 1991;
    static constexpr int kTextControl = 1569;
    static constexpr int kStatusControl = 1570;

    FGWorkingWindow() = default;
    ~FGWorkingWindow() override;

    void Hide() override;
    void Show() override;
    void SetTitleAndText(const std::string& title, const std::string& text) override;
    // The status line gets the text; it stays as the template has it (not visible).
    void SetStatus(const std::string& text) override;

    // The program-wide dialog while it exists, else null.
    static FGWorkingWindowDialog* GetDialog();
};
