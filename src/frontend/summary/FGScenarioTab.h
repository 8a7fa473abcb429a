#pragma once
// The summary pane's "Obj" and "Brf" tabs. Obj lists the player's objectives,
// soonest first, with what each is worth as a share of all the side can earn
// and a bar of what it has earned, plus a row for destroying the enemy; the
// figures of the selected row show below. A click selects the objective on
// the map, a double click brings it into view. Brf shows the scenario's
// settings and the two briefings as one text.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pod/PodPersistent.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSContainerControl.h"

class GameAnimTask;
class ScenSide;

class FGObjectiveListBoxControl : public KSListBoxControl {
public:
    struct ObjectiveRow {
        std::string name;
        uint32_t possible = 0;
        uint32_t earned = 0;
        float share = 0.0f;
        // null only in the destroy-the-enemy row
        GameAnimTask* task = nullptr;
        bool achieved = false;
        bool active = true;
        bool ae = false;
        int32_t group = -1;
        bool head = false;
        bool follower = false;
        int32_t anchor = 0;
    };
    static constexpr const char* kDestroyTheEnemy = "Destroy the Enemy";

    void DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index) override;

    // From the current document's player side and objective markers.
    void Refresh();
    void BuildRows();
    void Refresh(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks);
    void BuildRows(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks);
    // Null when no item is selected.
    const ObjectiveRow* GetSelectedRow() const;
    const std::vector<ObjectiveRow>& GetRows() const { return m_rows; }
    int32_t GetTotal() const { return m_total; }

    static bool CompareByGroup(const ObjectiveRow& a, const ObjectiveRow& b);
    static bool CompareByHHour(const ObjectiveRow& a, const ObjectiveRow& b);
    // The share as a whole percentage; 0 when the side can earn nothing.
    static int ShareText(float share);
    // Pixels of the inner height filled for what is earned; none when the
    // objective is worth nothing.
    static int BarFill(int innerHeight, uint32_t earned, uint32_t possible);

private:
    std::vector<ObjectiveRow> m_rows;
    int32_t m_total = 0;
    char m_valueText[20] = {};
};

class FGScenarioTab : public KSContainerControl {
public:
    static constexpr uint32_t kListId = 1195;
    static constexpr uint32_t kFirstDetailId = 6498;
    static constexpr uint32_t kLastDetailId = 6515;

    void Initialise(KSContainerControl* page);
    // From the current document's player side and objective markers.
    void Refresh();
    void Refresh(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks);
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void EnableDetails(bool enable);
    void ShowDetails(bool show);
    void OnObjectiveClicked();
    void OnObjectiveDoubleClicked();

    FGObjectiveListBoxControl* GetList() const { return m_list; }
    std::string GetDetailText(uint32_t id);

    // "%0.1f / %0.1f" of a and b as percentages of the total; 0.0 / 0.0 below a total of 1.
    static std::string PointsPairText(double a, double b, int32_t total);

private:
    void FormatPointsPair(uint32_t id, double a, double b, int32_t total);
    void FormatIntPair(uint32_t id, int32_t a, int32_t b);
    void FormatInt(uint32_t id, int32_t n);
    void SetDetail(uint32_t id, const std::string& text);
    void EnableDetail(uint32_t first, uint32_t last, bool enable);

    FGObjectiveListBoxControl* m_list = nullptr;
    int32_t m_total = 0;
};

class FGBriefingTab : public KSContainerControl {
public:
    static constexpr uint32_t kTextId = 1263;

    void Initialise(KSContainerControl* page);
    // From the current document's player side and objective markers.
    void Refresh();
    void Refresh(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks);
    std::string GetText();
    // The text for the side (or none) and the scenario's briefing.
    static std::string BuildText(ScenSide* side, const std::string& scenarioBriefing);
};
