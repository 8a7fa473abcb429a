#pragma once
// The one top-level window of the game program. It holds the start window or
// the game window, owns the session's network object, turns the start
// window's choices and the game window's requests into sessions, keeps the
// display mode while the program is active and keeps the player's display
// preferences in "preferences.cfg".
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "platform/window.h"

class FGGameWindow;
class GNNetwork;
class GameDocument;
class StartupWindow;
class TestRunProgress;

class CGameControl : public platform::Window, public ZRObserver {
public:
    enum PendingAction { kNoAction = 0, kQuit = 1, kShowStartWindow = 2, kLoadSavedGame = 3 };
    static constexpr const char* kPreferencesFile = "preferences.cfg";
    // The commands of the message map.
    static constexpr int kNewGame = 1134;
    static constexpr int kLoadGame = 32797;
    static constexpr int kHostGame = 1577;
    static constexpr int kJoinGame = 1920;
    static constexpr int kAbout = 1990;
    static constexpr int kQuitCommand = 1821;
    static constexpr int kBackToStart = 1471;
    static constexpr int kLoadChosen = 1466;
    static constexpr int kOptions = 1147;
    static constexpr int kSaveGame = 57603;
    static constexpr int kUnusedSave = 1133;
    // The wake-up of the cross-thread event queue.
    static constexpr uint32_t kWakeMessage = 1026;
    // Posted to itself: the game window's close request.
    static constexpr uint32_t kCloseGameWindow = 0x0400 + 40;
    static constexpr int32_t kDefaultPort = 1944;

    CGameControl();
    ~CGameControl() override;
    static CGameControl* GetInstance();

    // Asks for the screen mode, creates the window and runs the intro player
    // (not for a network game); false ends the program.
    bool CreateMainWindow(bool networked);
    void StartSession(bool networked, bool server, const std::string& host, int32_t port);
    void StartGame();
    bool SetDisplayMode(int width, int height, int bitsPerPixel);
    void RequestAction(PendingAction action);
    void PerformPendingAction();
    void OnChildWindowClosed(void* window);
    void CloseChildWindows();
    bool SavePreferences();
    bool LoadPreferences();
    bool ConfirmQuit();
    bool IsGameRunning() const;
    GameDocument* GetGameDocument() const;
    bool IsAutoSaveEnabled() const;
    platform::Window* GetCurrentChild() const;
    // Starts the program folder's "intro.dat" and waits until it ends; only an
    // executable regular file is started.
    void RunIntroPlayer();
    void SetNetwork(GNNetwork* network);
    GNNetwork* GetNetwork() const { return m_network.get(); }
    StartupWindow* GetStartupWindow() const { return m_startWindow; }
    FGGameWindow* GetGameWindow() const { return m_gameWindow; }
    PendingAction GetPendingAction() const { return m_pendingAction; }
    int GetChosenWidth() const { return m_chosenWidth; }
    int GetChosenHeight() const { return m_chosenHeight; }
    // The pending action 3's saved game.
    void SetLoadPath(const std::string& path) { m_loadPath = path; }

    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void OnCommand(int command);
    void LeaveGame(int command);

    int m_chosenWidth = 0;
    int m_chosenHeight = 0;
    int m_appliedWidth = 0;
    int m_appliedHeight = 0;
    int m_appliedBits = 0;
    StartupWindow* m_startWindow = nullptr;
    FGGameWindow* m_gameWindow = nullptr;
    PendingAction m_pendingAction = kNoAction;
    std::string m_loadPath;
    std::unique_ptr<GNNetwork> m_network;
    std::unique_ptr<TestRunProgress> m_testRun;
};
