#pragma once
// The game's small dialogs of the GUI library: the end-game confirmation
// behind the game tool bar's Menu button and the surrender question behind its
// middle button.
#include <cstdint>

#include "ksui/frame/KSDialog.h"

class FGEndGameConfirmationDialog : public KSDialog {
public:
    static constexpr std::uint32_t kTemplate = 1932;
    enum Choice { kReturnToGame = 0, kLeaveGame = 1, kQuit = 2, kLoadGame = 3, kSaveGame = 4 };
    static constexpr std::uint32_t kLeaveButton = 1567;
    static constexpr std::uint32_t kQuitButton = 1568;
    static constexpr std::uint32_t kLoadButton = 6417;
    static constexpr std::uint32_t kSaveButton = 1467;

    explicit FGEndGameConfirmationDialog(platform::Window* parent);

    // A click on Leave, Quit, Load or Save sets the choice and closes with OK.
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnCancel(bool& keepOpen) override;
    int GetChoice() const { return m_choice; }

    // The dialog run over the window, while it runs; else null.
    static FGEndGameConfirmationDialog* GetShown();
    // Runs it modally and answers the choice.
    int Run();

private:
    int m_choice = kReturnToGame;
};

// Offers the player's surrender (accept flag 0) or accepts the opponent's offer
// (1); DoModal is true when the player confirmed.
class FGSurrenderDialog : public KSDialog {
public:
    static constexpr std::uint32_t kTemplate = 1933;
    static constexpr std::uint32_t kTextControl = 1252;

    FGSurrenderDialog(int acceptFlag, platform::Window* parent);
    void OnInitDialog() override;
    int GetAcceptFlag() const { return m_accept; }

    // The dialog run over the window, while it runs; else null.
    static FGSurrenderDialog* GetShown();
    bool Run();

private:
    int m_accept;
};
