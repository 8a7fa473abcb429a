#pragma once
// The game program's application object: the start-up in its fixed order,
// the message loop and the exit with its exit code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/tools/Win32ToolApplication.h"

class CGameControl;
class KSSavedWindowParamSet;

// The window classes of the controls that the dialog templates place by name.
void RegisterCustomControlClasses();

class GameApplication : public Win32ToolApplication {
public:
    static constexpr const char* kLayoutFile = "HD.wnd";
    static constexpr int kSocketsFailedText = 1000;
    static constexpr const char* kInstanceMarker = "_oneapp_Highdrop";

    // The thread keyboard hook: Alt+Tab and Alt+Escape minimise the top-level window.
    static void KeyboardHookProc(std::uint32_t message, std::uint16_t virtualKey, std::uint32_t keyState);

    GameApplication();
    ~GameApplication() override;

    static constexpr const char* kDemoVariable = "HALBERD_DEMO";

    // The arguments of the process (argv[1] on) for the command line.
    void SetCommandLine(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }
    // No screen: the start-up plays the headless demo (unless a test run is
    // asked for) and refuses the options that need a screen.
    void SetHeadless(bool headless) { m_headless = headless; }
    // The exit code when InitInstance answered false: 0 after the usage, 2
    // for an option that needs a screen, else 1.
    int GetFailedStartCode() const { return m_failedStartCode; }
    // The demo's test-run settings: those given (HALBERD_DEMO), and for each
    // of scenario, minutes and speed not given the whole demo's, at top speed.
    static std::string DemoSettings(const char* given);

    bool InitInstance() override;
    // The loop under the exception guard; the exit code.
    int Run() override;
    int ExitInstance() override;
    std::string GetApplicationName() const override { return "Halberd"; }
    void OnEachMessage() override;

    CGameControl* GetControl() const { return m_control.get(); }
    // Whether "HD.wnd" loaded and was registered.
    bool HasSavedLayouts() const { return m_layoutsRegistered; }

private:
    bool StartHeadlessDemo();

    std::vector<std::string> m_arguments;
    bool m_headless = false;
    int m_failedStartCode = 1;
    std::unique_ptr<CGameControl> m_control;
    std::unique_ptr<KSSavedWindowParamSet> m_layouts;
    bool m_layoutsRegistered = false;
    bool m_exited = false;
    int m_marker = -1;
    std::uint32_t m_keyboardHook = 0;
    int m_exitCode = 0;
};
