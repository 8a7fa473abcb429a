#pragma once
// The window in which a game is played: a child that fills the top-level
// window, holding the side bar at the left, the four tool bars in the row at
// the bottom and the map view over the rest. It carries the game's window
// commands (save, load, the game menu, surrender, minimise, about, exit and the
// developer commands), sends changed orders half a second after the last
// change, saves every 20 minutes when asked to, and tells the top-level window
// (its observer) what the player decided.
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "platform/menu.h"
#include "platform/window.h"

class FGDisplayToolBar;
class FGFillerToolBar;
class FGGameSpeedControl;
class FGGameTimeControl;
class FGGameToolBar;
class FGSideBar;
class FGViewToolBar;
class GameDocument;
class Win32GameDocument;
class Win32GameView;

class FGGameWindow : public platform::Window, public ZRSubject, public ZRObserver {
public:
    // Told to the observers.
    static constexpr int kDestroyed = 13002;
    static constexpr int kAbout = 13107;
    static constexpr int kQuitQuestion = 13108;
    static constexpr int kQuit = 13109;
    static constexpr int kBackToStart = 13110;
    static constexpr int kLoadSavedGame = 13111;

    // Heard from the document.
    static constexpr int kOrdersChanged = 9002;
    static constexpr int kScenarioOver = 9008;
    static constexpr int kGameEndedWithMessage = 9010;
    static constexpr int kAutoSaveOn = 9012;
    static constexpr int kAutoSaveOff = 9013;
    static constexpr int kSaveRequested = 9014;

    // Commands.
    static constexpr int kSideBarRightClick = 1465;
    static constexpr int kLoadCommand = 1466;
    static constexpr int kLoadMenuCommand = 6417;
    static constexpr int kSaveCommand = 1467;
    static constexpr int kMinimiseCommand = 1468;
    static constexpr int kExitCommand = 1469;
    static constexpr int kAboutCommand = 1470;
    static constexpr int kGameMenuCommand = 1471;
    static constexpr int kSurrenderCommand = 1492;
    static constexpr int kVerifyEventQueueCommand = 2057;
    static constexpr int kDisplayAllPlansCommand = 2063;
    static constexpr int kDumpForceCommand = 2075;
    static constexpr int kDumpWeatherCommand = 2076;
    static constexpr int kDumpPlayerCommand = 2077;
    static constexpr int kDumpReinforcementsCommand = 2078;
    static constexpr int kLineOfSightCommand = 2323;
    static constexpr int kLineOfSightAreaCommand = 2324;
    static constexpr int kRunUntilCommand = 2360;
    // The developer menu of the front end's resources.
    static constexpr int kDeveloperMenu = 1004;

    static constexpr std::uint32_t kOrderTimer = 1998;
    static constexpr std::uint32_t kOrderDelay = 500;
    static constexpr std::uint32_t kAutoSaveTimer = 2998;
    static constexpr std::uint32_t kAutoSavePeriod = 1200000;
    static constexpr const char* kAutoSavePath = "Saved Games\\AutoSave.hbg";
    static constexpr const char* kProfileSection = "View Options";
    static constexpr const char* kAutoSaveKey = "Auto Save";
    // The file kind of saved games in the file dialogs.
    static constexpr int kSavedGameFiles = 3;

    // The layout's widths and height in pixels.
    static constexpr int kSideBarWidth = 238;
    static constexpr int kBarHeight = 30;
    static constexpr int kDisplayBarWidth = 436;
    static constexpr int kViewBarWidth = 160;
    static constexpr int kGameBarWidth = 190;

    explicit FGGameWindow(Win32GameDocument& document);
    ~FGGameWindow() override;

    // The window and its parts; false when any part fails, the parts made so
    // far staying the window's.
    bool Create(platform::Window* parent);
    // The shell's close: the window is hidden, then closed, which tears its
    // parts down; 13002 follows. The caller deletes the object afterwards.
    void DestroyGameWindow();
    // The program lost the activation: a map tool held for a moment gives way
    // to the one chosen before it.
    void OnAppDeactivated();
    // The developer menu's pop-up at a screen point; its choice comes back as
    // a command.
    void ShowDeveloperMenu(platform::Point screen);
    const platform::MenuPopup& GetDeveloperMenu() const { return m_developerMenu; }
    // The window takes the rect of the parent's client area.
    void Resize(const platform::Rect& rect);
    void OnSize(int cx, int cy);
    void OnTimer(std::uint32_t id);
    void OnClose();

    bool IsAutoSaveEnabled() const { return m_autoSave; }
    // The folder that the automatic save's path starts from: the program
    // folder unless set (empty: the program folder again).
    static void SetAutoSaveFolder(const std::string& folder);
    static std::string GetAutoSaveFile();
    bool IsOrdersPending() const { return m_ordersPending; }
    bool IsPausedAutoSave() const { return m_pausedAutoSave; }
    bool IsViewRegistered() const { return m_viewRegistered; }

    Win32GameView* GetView() const { return m_view; }
    FGSideBar* GetSideBar() const { return m_sideBar; }
    FGDisplayToolBar* GetDisplayToolBar() const { return m_displayBar; }
    FGViewToolBar* GetViewToolBar() const { return m_viewBar; }
    FGGameToolBar* GetGameToolBar() const { return m_gameBar; }
    FGFillerToolBar* GetFillerToolBar() const { return m_fillerBar; }
    FGGameTimeControl* GetTimeControl() const;
    FGGameSpeedControl* GetSpeedControl() const;
    GameDocument& GetDocument() const;

    // Offered to the map view first; false when neither handles it.
    bool OnCommand(int id);
    // The developer menu's check marks.
    bool IsCommandChecked(int id) const;

    void StartOrderTimer();
    void EnableAutoSave();
    void DisableAutoSave();
    void SaveGameAs();
    void AutoSave();
    void LoadGame();
    void ShowGameMenu();
    void OnSurrenderButton();
    void OnGameOver();
    void Minimise();
    void ShowAbout();
    void ShowRunUntil();
    void ToggleVerifyEventQueue();
    void ToggleDisplayAllPlans();
    void DumpForce();
    void DumpWeather();
    void DumpPlayer();
    void DumpReinforcements();

    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    // The pending orders sent now.
    void SendPendingOrders();
    void TearDownParts();

    Win32GameDocument& m_document;
    FGSideBar* m_sideBar = nullptr;
    FGDisplayToolBar* m_displayBar = nullptr;
    FGViewToolBar* m_viewBar = nullptr;
    FGGameToolBar* m_gameBar = nullptr;
    FGFillerToolBar* m_fillerBar = nullptr;
    Win32GameView* m_view = nullptr;
    bool m_viewRegistered = false;
    bool m_ordersPending = false;
    bool m_autoSave = false;
    bool m_pausedAutoSave = false;
    bool m_endShown = false;
    bool m_observing = false;
    platform::MenuPopup m_developerMenu;
};
