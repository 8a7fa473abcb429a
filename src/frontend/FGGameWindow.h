#pragma once
// The game window: a child window of the top-level window that holds the map
// view of the running game over its whole area, shows the end of the game
// when the scenario is over, and tells its observers (the top-level window)
// after it has been destroyed.
#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSChildWindow.h"

class Win32GameDocument;
class Win32GameView;

class FGGameWindow : public KSChildWindow, public ZRSubject, public ZRObserver {
public:
    static constexpr int kDestroyed = 13002;
    static constexpr int kAbout = 13107;
    static constexpr int kQuitQuestion = 13108;
    static constexpr int kQuit = 13109;
    static constexpr int kBackToStart = 13110;
    static constexpr int kLoadSavedGame = 13111;
    static constexpr int kScenarioOver = 9008;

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
    bool IsAutoSaveEnabled() const { return false; }

    void Update(int code, void* argument) override;

private:
    Win32GameDocument& m_document;
    Win32GameView* m_view = nullptr;
    bool m_endShown = false;
};
