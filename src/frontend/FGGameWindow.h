#pragma once
// The game window: a child window of the top-level window that holds the map
// view of the running game over its whole area, shows the end of the game
// when the scenario is over, and tells its observers (the top-level window)
// after it has been destroyed.
#include <string>

#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSChildWindow.h"
#include "platform/window.h"

class FGGameWindow;
class GameDocument;
class Win32GameDocument;
class Win32GameView;

// The game's clock over the map, updated every game minute (9001).
class FGGameTimeControl : public platform::Window {
public:
    FGGameTimeControl() : platform::Window("FGGameTimeControl") {}
    void SetTimeText(const std::string& text);
    const std::string& GetTimeText() const { return m_text; }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    std::string m_text;
};

// The speed buttons: pause and the four speeds, the applied one lit (9007),
// the run-until button (command 2360), Menu and Exit.
class FGGameSpeedControl : public platform::Window {
public:
    static constexpr int kButtonCount = 8;
    static constexpr int kRunUntil = 5;
    static constexpr int kMenu = 6;
    static constexpr int kExit = 7;
    static constexpr int kButtonWidth = 56;

    explicit FGGameSpeedControl(FGGameWindow& window) : platform::Window("FGGameSpeedControl"), m_window(window) {}
    void SetLitSpeed(int speed);
    int GetLitSpeed() const { return m_lit; }
    // The button under a point of the control, -1 over none.
    static int ButtonAt(int x);
    static platform::Rect ButtonRect(int index);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    FGGameWindow& m_window;
    int m_lit = 0;
};

class FGGameWindow : public KSChildWindow, public ZRSubject, public ZRObserver {
public:
    static constexpr int kDestroyed = 13002;
    static constexpr int kAbout = 13107;
    static constexpr int kQuitQuestion = 13108;
    static constexpr int kQuit = 13109;
    static constexpr int kBackToStart = 13110;
    static constexpr int kLoadSavedGame = 13111;
    static constexpr int kScenarioOver = 9008;

    static constexpr int kRunUntilCommand = 2360;
    // The file kind of saved games in the file dialogs.
    static constexpr int kSavedGameFiles = 3;
    static constexpr int kBarHeight = 24;

    explicit FGGameWindow(Win32GameDocument& document);
    ~FGGameWindow() override;

    // Over the parent's client area; the view is registered with the document.
    bool Create(platform::Window* parent);
    // The view and the window go, then 13002 with this window; the caller
    // deletes the object afterwards.
    void DestroyGameWindow();
    // The game window is told that the program was switched away from.
    void OnDeactivate() {}
    // The view fills the window again.
    void Resize(const platform::Rect& rect);
    Win32GameView* GetView() const { return m_view; }
    FGGameTimeControl* GetTimeControl() const { return m_time; }
    FGGameSpeedControl* GetSpeedControl() const { return m_speed; }
    GameDocument& GetDocument() const;
    // A button of the speed control: 0 to 4 a speed, then run-until, Menu, Exit.
    void OnSpeedButton(int index);
    // Exit: 13108 asks, and a yes sends 13109.
    void Exit();
    // Menu: the game pauses while the end-game confirmation asks what to do.
    void ShowGameMenu();
    // A saved game chosen in the file dialog replaces this game (13111).
    void LoadGame();
    // The game saved to a file chosen in the file dialog, paused meanwhile.
    void SaveGameAs();
    bool IsAutoSaveEnabled() const { return false; }

    void Update(int code, void* argument) override;
    // The scenario is over: the game stops and the end-of-game dialog shows
    // the result; "End Game" leaves for the start window, "Review Final
    // Situation" stays on the map.
    void OnGameOver();

private:
    Win32GameDocument& m_document;
    Win32GameView* m_view = nullptr;
    FGGameTimeControl* m_time = nullptr;
    FGGameSpeedControl* m_speed = nullptr;
    bool m_endShown = false;
};
