#pragma once
// The side bar's game clock and speed buttons: the clock shows the game time
// each minute; the speed buttons pause (the first) or run the game at speeds 1
// to 3, Shift with any of them asks for the fastest speed 4, shown on the
// fourth; the lit button is the speed the game runs at. "R" opens the run-until
// dialog, which a two-player game does not offer.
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

class FGGameSpeedControl : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kFirstSpeedButton = 1001;
    static constexpr std::uint32_t kRunUntilButton = 32788;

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
    KSRadioButtonControl* GetSpeedButton(int index) const { return m_buttons[index]; }
    KSButtonControl* GetRunUntilButton() const { return m_runUntil; }

private:
    void SelectSpeedButton(int speed);

    Win32GameDocument& m_document;
    int m_requested = 0;
    int m_shown = 0;
    std::array<KSRadioButtonControl*, 4> m_buttons{};
    KSButtonControl* m_runUntil = nullptr;
};
