#pragma once
// The game's own "please wait" window. The game's start-up registers it as the
// program's working window in place of the platform one. Its dialog (template
// 1991 of the game's resources) exists from the first Show, SetTitleAndText or
// SetStatus until Hide; the next call makes a new one.
#include "foundation/base/ZRWorkingWindow.h"

namespace platform {
class TemplateDialogWindow;
struct ResourceModule;
} // namespace platform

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
    static platform::TemplateDialogWindow* GetDialog();
};

// The game front end's resources: template 1991 of the game's working window.
const platform::ResourceModule& FrontEndResources();
