#pragma once
// The side bar's game clock and speed buttons: the clock shows the game time
// each minute, its whole date as the tooltip; the speed buttons pause (the
// first) or run the game at speeds 1 to 3, Shift with any of them asks for the
// fastest speed 4, shown on the fourth. The selected button is the player's own
// request, the lit one the speed the game runs at, which in a game of two
// players is the lower of theirs. "R" asks for a time to run to at full speed;
// a game of two players does not offer it.
#include <array>
#include <cstdint>

#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSContainerControl.h"

class KSButtonControl;
class Win32GameDocument;

class FGGameTimeControl : public KSStaticTextControl, public ZRObserver {
public:
    explicit FGGameTimeControl(Win32GameDocument& document);
    ~FGGameTimeControl() override;
    void Create(int x, int y, KSContainerControl* parent);
    void UpdateTime();
    void Update(int code, void* argument) override;

private:
    Win32GameDocument& m_document;
};

// A speed button drawn from the cells of "Graphics\UI\Speed.bmp": five rows of
// 20 pixels (normal, lit, selected, selected and lit, disabled), the buttons'
// cells side by side in each.
class FGGameSpeedRadioButton : public KSRadioButtonControl {
public:
    static constexpr const char* kPictureFile = "Graphics\\UI\\Speed.bmp";
    static constexpr int kRowHeight = 20;

    void SetLit(bool lit);
    bool IsLit() const { return m_lit; }
    // The picture's row for the button's state.
    int GetPictureRow() const;
    void Draw(platform::DeviceContext& dc) override;

private:
    bool m_lit = false;
};

class FGGameSpeedControl : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kFirstSpeedButton = 1001;
    static constexpr std::uint32_t kRunUntilButton = 32788;
    static constexpr const char* kRunUntilTip = "Run Until";

    explicit FGGameSpeedControl(Win32GameDocument& document);
    ~FGGameSpeedControl() override;
    void Create(int x, int y, KSContainerControl* parent);

    // The requested speed goes to the parent with the speed-request code.
    void RequestSpeed(int speed);
    int GetRequestedSpeed() const { return m_requested; }
    // The speed the game runs at, lit.
    int GetLitSpeed() const { return m_shown; }
    void ShowEffectiveSpeed(int speed);
    void ReceiveNotification(int code, KSControl* sender) override;
    void Update(int code, void* argument) override;
    FGGameSpeedRadioButton* GetSpeedButton(int index) const { return m_buttons[index]; }
    KSButtonControl* GetRunUntilButton() const { return m_runUntil; }
    // The run-until dialog, modal; OK presses "R" in.
    void ShowRunUntilDialog();

private:
    void SelectSpeedButton(int speed);
    void OnLocalSpeedChanged();
    void OnEffectiveSpeedApplied();
    void OnGameStopped();
    void ShowRunUntilPressed(bool pressed, const std::string& tip);

    Win32GameDocument& m_document;
    int m_requested = 0;
    int m_shown = 0;
    std::array<FGGameSpeedRadioButton*, 4> m_buttons{};
    KSButtonControl* m_runUntil = nullptr;
};
