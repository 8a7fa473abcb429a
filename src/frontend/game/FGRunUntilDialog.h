#pragma once
// The dialog behind the side bar's "R": the player picks a game time, a
// minute, ten minutes or an hour at a step, no earlier than the clock and no
// later than the scenario's end (a step past either beeps and stops there); OK
// lets the game run at full speed until then. While it is open the time never
// falls behind the clock.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSDialog.h"

class GameDocument;

class FGRunUntilDialog : public KSDialog, public ZRObserver {
public:
    static constexpr std::uint32_t kTemplate = 1909;
    static constexpr std::uint32_t kTimeText = 1140;

    FGRunUntilDialog(platform::Window* parent, GameDocument& document);
    ~FGRunUntilDialog() override;

    void OnInitDialog() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnOK(bool& keepOpen) override;
    void Update(int code, void* argument) override;

    // The chosen time becomes the local player's run-until time.
    virtual void Apply();
    // Closed as Cancel.
    virtual void Close();

    // Moves the chosen time by a signed count of minutes within now and the end.
    void AdjustTime(int minutes);
    void OnMinuteAdvanced();
    ZRDateTime GetChosenTime() const { return m_chosen; }

    // The dialog run over the window, while it runs; else null.
    static FGRunUntilDialog* GetShown();
    bool DoModal();

private:
    void ShowChosenTime();

    GameDocument& m_document;
    ZRDateTime m_chosen;
};
