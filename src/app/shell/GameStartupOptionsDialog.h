#pragma once
// The start-up options: the screen resolution the game runs at, the desktop's
// or one of thirteen display modes offered when the display has them at 16
// bits per pixel. A resolution from the command line replaces the dialog; the
// choice is kept in the profile's "Video" section.
#include "display/media/DirectDraw.h"

#include <cstdint>
#include <memory>

namespace platform {
struct DisplayMode;
class TemplateDialogWindow;
} // namespace platform

struct StartupVideoMode {
    int32_t width, height, bitsPerPixel;
    int radioButton;
};
constexpr int kStartupVideoModeCount = 13;
extern const StartupVideoMode StartupVideoModes[kStartupVideoModeCount];

// The first row of StartupVideoModes equal in width, height and depth.
class StartupOptionsVideoModeVisitor : public VideoModeVisitor {
public:
    bool Visit(const platform::DisplayMode& mode) override;
    virtual void OnModeFound(int index) = 0;
};

class GameStartupOptionsDialog;

class StartupOptionsVideoModeEnabler : public StartupOptionsVideoModeVisitor {
public:
    explicit StartupOptionsVideoModeEnabler(GameStartupOptionsDialog& dialog) : m_dialog(dialog) {}
    void OnModeFound(int index) override;

private:
    GameStartupOptionsDialog& m_dialog;
};

class GameStartupOptionsDialog {
public:
    static constexpr int kDialogId = 1919;
    static constexpr int kMatchCurrent = 1167;
    static constexpr int kText = 1171;

    GameStartupOptionsDialog();
    ~GameStartupOptionsDialog();

    // OK or cancel. A resolution from the command line is taken without the
    // dialog, and so is the dialog's first state where nothing can show it (no
    // display) or in a test run. OK stores the choice.
    bool DoModal();
    // The radio buttons enabled for the display's modes, "Match current screen
    // resolution" shown and chosen, "%game%" replaced.
    void OnInitDialog();
    // A radio button's choice; then the OK button's state.
    void OnChoice(int id);
    void UpdateOkButton();
    // The dialog's window (the first OnInitDialog makes it).
    platform::TemplateDialogWindow* GetWindow() const;

    int32_t GetChosenWidth() const { return m_width; }
    int32_t GetChosenHeight() const { return m_height; }

private:
    class Window;
    std::unique_ptr<Window> m_window;
    int32_t m_width = -1;
    int32_t m_height = -1;
};
