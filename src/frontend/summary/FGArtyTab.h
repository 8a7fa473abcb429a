#pragma once
// The summary pane's "FS" tab: the player's units that can bombard and hold
// an order of the player's plan, with what each is doing or why it cannot
// fire; a click shows its ammunition, ranges, guns and bombardment value and
// selects it on the map.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSControlReplacement.h"

class FGSummaryPane;
class GameAnimForce;

class FGArtyListControl : public KSListBoxControl {
public:
    static constexpr int kRowHeight = 33;

    // One row per order of the player's plan whose unit can bombard, higher
    // commands first.
    void Fill();
    GameAnimForce* GetSelectedUnit() const;
    // The first row of the unit; nothing when it has none.
    void SelectUnit(const GameAnimForce* unit);
    const std::vector<GameAnimForce*>& GetRows() const { return m_rows; }
    // The two lines a row shows.
    static const char* FirstLine(const GameAnimForce& unit);
    static const char* SecondLine(const GameAnimForce& unit);
    // Echelon, then the bombardment of the units' own groups, then object id.
    static bool CompareUnits(const GameAnimForce* a, const GameAnimForce* b);

    int GetItemHeight(platform::DeviceContext& dc, int index) override;
    void DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index) override;

private:
    std::vector<GameAnimForce*> m_rows;
};

class FGArtyControlReplacer : public KSControlReplacement {
public:
    bool CreateReplacementControl(platform::Window* control, KSControl** replacement) override;
};

class FGArtyTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kListId = 1861;
    static constexpr std::uint32_t kAmmoBarId = 1264;
    static constexpr std::uint32_t kMinRangeId = 6539;
    static constexpr std::uint32_t kMaxRangeId = 6538;
    static constexpr std::uint32_t kGunsId = 6537;
    static constexpr std::uint32_t kBombardId = 6536;

    void Initialise(KSContainerControl* pageContainer, FGSummaryPane* pane);
    void Refresh();
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;

    bool IsShowRequested() const { return m_showRequested; }
    void ClearShowRequest() { m_showRequested = false; }
    FGArtyListControl* GetList() const { return m_list; }
    FGSummaryPane* GetSummaryPane() const { return m_pane; }
    // A detail control's text ("" for none).
    const char* GetDetailText(std::uint32_t id);
    bool AreDetailsShown();

private:
    void ShowDetails(bool show);
    void WriteDetails(const GameAnimForce& unit);
    void OnRowClicked();
    void OnRowDoubleClicked();
    void RefillKeepingSelection();

    FGArtyListControl* m_list = nullptr;
    FGSummaryPane* m_pane = nullptr;
    bool m_showRequested = false;
};
