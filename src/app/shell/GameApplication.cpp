#include "app/shell/GameApplication.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/shell/CGameControl.h"
#include "app/shell/GameAccelerators.h"
#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/testing/TestRunHarness.h"
#include "app/views/Win32WindowFactory.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimForceData.h"
#include "display/animation/GameAnimSequenceFactory.h"
#include "display/animation/win32/Win32GameAnimSequenceFactory.h"
#include "display/map/MapLayerCtrl.h"
#include "display/media/CustomCtrl.h"
#include "frontend/datawindows/ColourPickCtrl.h"
#include "display/media/DirectDraw.h"
#include "display/media/sound/Win32DirectXSound.h"
#include "foundation/base/NetEventQueue.h"
#include "frontend/dialogs/FGWorkingWindow.h"
#include "frontend/PercentageLevelCtrl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSSavedWindowParams.h"
#include "platform/crt_random.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/instance_marker.h"
#include "platform/keyboard_hook.h"
#include "platform/Profile.h"

GameApplication::GameApplication() = default;

void GameApplication::KeyboardHookProc(std::uint32_t, std::uint16_t virtualKey, std::uint32_t keyState)
{
    // Alt+Tab and Alt+Escape leave the game: its window goes down, on the key's
    // press and its release alike.
    if ((keyState & platform::KeyAlt) && (virtualKey == platform::vk::Tab || virtualKey == 0x1B))
        if (CGameControl* control = CGameControl::GetInstance(); control && control->IsCreated())
            platform::ShowWindow(*control, platform::ShowState::Minimized);
}

GameApplication::~GameApplication()
{
    m_control.reset();
    if (m_layoutsRegistered)
        KSControlReplacement::RegisterSavedWindowParams(nullptr);
}

void RegisterCustomControlClasses()
{
    MapLayerCtrl::RegisterWindowClass();
    AngleCtrl::RegisterWindowClass();
    PercentageLevelCtrl::RegisterWindowClass();
    ColourPickCtrl::RegisterWindowClass();
}

bool GameApplication::InitInstance()
{
    InstallDirectXAnimationFactory();
    InstallWin32GameAnimSequenceFactory();
    PreloadExplosionSequences();
    Win32WindowFactory::GetProgramFactory();
    // Marks that the game runs; a second copy starts all the same.
    m_marker = platform::CreateInstanceMarker(kInstanceMarker).descriptor;
    if (!ZRApplication::InitInstance())
        return false;
    static FGWorkingWindow workingWindow;
    ZRWorkingWindow::Register(&workingWindow);
    // The sockets need no start-up of their own on this platform.

    m_layouts = std::make_unique<KSSavedWindowParamSet>();
    if (m_layouts->Load(std::string(kLayoutFile))) {
        KSControlReplacement::RegisterSavedWindowParams(m_layouts.get());
        m_layoutsRegistered = true;
    }

    DirectDraw& directDraw = DirectDraw::GetInstance();
    if (!directDraw.Create()) {
        char text[256];
        std::snprintf(text, sizeof text, "Could not initialise DirectDraw: %s\n", directDraw.GetErrorText().c_str());
        platform::MessageBoxRequest request;
        request.text = text;
        request.flags = platform::MB_OK;
        platform::ShowMessageBox(request);
        TestRunHarness::GetInstance().SetFailed();
        return false;
    }

    // Without a sound device the game runs silent.
    DirectSound::GetInstance().Create();

    RegisterCustomControlClasses();

    GameCommandLineOptionProcessor commandLine;
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        const bool flag = !argument.empty() && (argument[0] == '/' || argument[0] == '-');
        commandLine.ParseParam(flag ? argument.substr(1) : argument, flag, i + 1 == m_arguments.size());
    }
    if (!commandLine.ValidateOptions()) {
        commandLine.ShowError("Command line error");
        // A test run that cannot start its game has failed.
        TestRunHarness::GetInstance().SetFailed();
        return false;
    }
    if (commandLine.IsHelpRequested()) {
        std::cout << GameCommandLineOptionProcessor::UsageText() << std::flush;
        m_failedStartCode = 0;
        return false;
    }

    TestRunHarness& harness = TestRunHarness::GetInstance();
    if (m_headless) {
        if (const std::string option = commandLine.GetScreenOption(); !option.empty()) {
            std::cerr << "Halberd: " << option << " needs a display, and there is none (neither DISPLAY nor "
                      << "WAYLAND_DISPLAY is set)." << std::endl;
            m_failedStartCode = 2;
            return false;
        }
        if (!harness.IsTestRunActive() && !StartHeadlessDemo())
            return false;
    }
    harness.InstallExceptionDecision();
    // The start-up seeded the generator from the time; a test run's seed wins.
    if (harness.IsTestRunActive() && harness.GetSettings().hasSeed)
        platform::SeedRand(harness.GetSettings().seed);

    m_control = std::make_unique<CGameControl>();
    if (!m_control->CreateMainWindow(commandLine.IsNetworked()))
        return false;
    m_keyboardHook = platform::SetThreadKeyboardHook(&KeyboardHookProc);
    m_control->StartSession(commandLine.IsNetworked(), commandLine.IsServer(), commandLine.GetHost(),
                            commandLine.GetPort());
    RegisterGameAccelerators();
    LoadAcceleratorTable(kGameAcceleratorTable);
    return true;
}

std::string GameApplication::DemoSettings(const char* given)
{
    std::string settings = given ? given : "";
    const char* const defaults[][2] = {{"scenario", "Scenarios/Valmoro.hbs"}, {"minutes", "2880"}, {"speed", "4"}};
    for (const auto& [key, value] : defaults) {
        const std::string start = std::string(key) + "=";
        bool present = false;
        for (std::size_t at = 0; at <= settings.size();) {
            std::size_t end = settings.find(';', at);
            if (end == std::string::npos)
                end = settings.size();
            present = present || settings.compare(at, start.size(), start) == 0;
            at = end + 1;
        }
        if (!present)
            settings += (settings.empty() ? "" : ";") + start + value;
    }
    return settings;
}

bool GameApplication::StartHeadlessDemo()
{
    TestRunHarness& harness = TestRunHarness::GetInstance();
    // Its error is printed; the failed run gives the exit code.
    if (!harness.ConfigureTestRun(DemoSettings(std::getenv(kDemoVariable))))
        return false;
    // Computer against computer: nothing of the player's is kept.
    platform::GetApplicationProfile().SetPath("");
    // Nobody sees the map: the units' snapshots keep only what the game reads,
    // and the windows are not painted.
    GameAnimForceData::SetUnwatched(true);
    platform::SetClientPaintingSkipped(true);
    const uint32_t minutes = harness.GetSettings().minutes;
    std::cout << "No display: the demo plays itself headless, computer against computer, for ";
    if (minutes % 60 == 0)
        std::cout << minutes / 60 << (minutes == 60 ? " game hour." : " game hours.") << std::endl;
    else
        std::cout << minutes << (minutes == 1 ? " game minute." : " game minutes.") << std::endl;
    return true;
}

int GameApplication::Run()
{
    // The harness answers 0 to every exception: none is handled here, so one
    // on this thread ends the process as it would without the guard.
    return ZRApplication::Run();
}

void GameApplication::OnEachMessage()
{
    Win32ToolApplication::OnEachMessage();
    NetEventQueue::ProcessEvents();
}

int GameApplication::ExitInstance()
{
    if (m_exited)
        return m_exitCode;
    m_exited = true;
    if (m_keyboardHook) {
        platform::UnhookThreadKeyboardHook(m_keyboardHook);
        m_keyboardHook = 0;
    }
    m_control.reset();
    if (auto* sounds = dynamic_cast<Win32DirectXAnimation*>(FPAnimation::GetInstance()))
        sounds->StopAllSounds();
    NetEventQueue::ProcessEvents();
    const int code = ZRApplication::ExitInstance();
    TestRunHarness& harness = TestRunHarness::GetInstance();
    m_exitCode = harness.GetExitCode(code);
    // The game is closed: the run's files are finished now, not by the
    // process's end, which destroys its objects in an order of its own.
    harness.CloseFiles();
    return m_exitCode;
}
