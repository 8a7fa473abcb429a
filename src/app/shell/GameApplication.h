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

class GameApplication : public Win32ToolApplication {
public:
    static constexpr const char* kLayoutFile = "HD.wnd";
    static constexpr int kSocketsFailedText = 1000;
    static constexpr const char* kInstanceMarker = "_oneapp_Highdrop";

    // The thread keyboard hook: Alt+Tab and Alt+Escape minimise the top-level window.
    static void KeyboardHookProc(std::uint32_t message, std::uint16_t virtualKey, std::uint32_t keyState);

    GameApplication();
    ~GameApplication() override;

    // The arguments of the process (argv[1] on) for the command line.
    void SetCommandLine(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }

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
    std::vector<std::string> m_arguments;
    std::unique_ptr<CGameControl> m_control;
    std::unique_ptr<KSSavedWindowParamSet> m_layouts;
    bool m_layoutsRegistered = false;
    bool m_exited = false;
    int m_marker = -1;
    std::uint32_t m_keyboardHook = 0;
    int m_exitCode = 0;
};
