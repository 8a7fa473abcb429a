#pragma once
// What every tool palette shares: it follows the current document, the
// player's command and the tool selection, decides which groups of buttons
// are usable and which tool is current, and tells its concrete palette. While
// it exists it is the program's palette.
#include <cstdint>

#include "foundation/base/ZRObserver.h"

class GameAnimForce;
class ScenCommand;
class ScenHumanPlayer;

class ToolPalette : public ZRObserver {
public:
    static constexpr int kSelectionChanged = 1001;
    static constexpr int kOrdersCarriedOut = 7701;
    static constexpr int kReportArrived = 7702;
    static constexpr int kMinuteAdvanced = 9003;
    static constexpr int kGameEnded = 9011;
    static constexpr int kDocumentOpened = 345101;
    // The tool kinds the palette knows.
    static constexpr int32_t kArrowKind = 1;
    static constexpr int32_t kTaskKind = 4;
    static constexpr int32_t kAirStrikeKind = 8;
    static constexpr int32_t kSupplyEntryKind = 14;
    // The task type shown when the current tool draws no task.
    static constexpr int32_t kNoTaskType = 26;

    ToolPalette();
    ~ToolPalette() override;

    static ToolPalette* GetCurrent();

    int32_t GetCurrentKind() const { return m_currentKind; }
    ScenCommand* GetPlayerCommand() const { return m_playerCommand; }
    ScenHumanPlayer* GetHumanPlayer() const { return m_humanPlayer; }

    // Observes the current document; in a game takes its player's command and
    // updates the buttons.
    void AttachToDocument();
    void SetPlayerCommand(ScenCommand* command);

    virtual void OnNotify(int code, void* argument);
    void Update(int code, void* argument) override { OnNotify(code, argument); }
    virtual void OnMinuteAdvanced() {}
    // Whether the palette gives orders to single units itself.
    virtual bool TakesUnitOrders() const { return false; }

    // Passes the change on; disabling the group of the current tool goes back
    // to the arrow.
    void EnableToolGroup(int32_t kind, bool enable);

    bool CanGiveTaskOrders() const;
    bool CanRequestAirStrike() const;
    bool CanOrderSelectedUnit() const;
    // The rules for one selected unit, by its animated unit.
    bool CanOrderUnit(const GameAnimForce& anim, int32_t selectionKind) const;

protected:
    virtual void ShowToolGroup(int32_t kind, bool enable) = 0;
    virtual void ShowCurrentTool(int32_t kind, int32_t taskType) = 0;
    virtual void EnableOrders(bool enable) { (void)enable; }
    void SetCurrentKind(int32_t kind) { m_currentKind = kind; }

private:
    void UpdateButtons();

    int32_t m_currentKind = kArrowKind;
    ScenCommand* m_playerCommand = nullptr;
    ScenHumanPlayer* m_humanPlayer = nullptr;
};
