#pragma once
// The summary pane's "Msg" tab, the player's in-tray: every report that
// reaches the human player, word-wrapped under its game time and coloured by
// its priority, with a toggle per priority below the list. A click on a
// report about a unit selects the unit and shows the place it names.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "platform/text.h"

class FGIconRadioButton;
class GameAnimForce;
class ScenReport;

class FGMessageListControl : public KSListBoxControl {
public:
    struct MessageRow {
        platform::Color colour = 0;
        GameAnimForce* unit = nullptr;
        // (-1, -1): none.
        ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
        std::string text;
        int32_t priority = 0;
        // The wrapped text's size, measured once; empty until then.
        platform::Rect textRect{0, 0, 0, 0};
    };

    FGMessageListControl();

    // The priority's colour; black for none of the three.
    static platform::Color PriorityColour(int32_t priority);

    void AddMessage(platform::Color colour, GameAnimForce* unit, const ZRPoint<int32_t>& location,
                    const std::string& timeText, const std::string& reportText, int32_t priority);
    // Shows or hides the rows of the three priorities and keeps the flags for
    // later rows; the list is deselected.
    void ApplyFilter(bool flash, bool urgent, bool routine);
    const MessageRow* GetSelectedMessage() const;
    const std::vector<MessageRow>& GetRows() const { return m_rows; }
    const platform::LogFont& GetListFont() const { return m_font; }

    int GetItemHeight(platform::DeviceContext& dc, int index) override;
    void DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index) override;

private:
    bool IsShownByFilter(int32_t priority) const;

    std::vector<MessageRow> m_rows;
    platform::LogFont m_font;
    bool m_flash = true;
    bool m_urgent = true;
    bool m_routine = true;
};

class FGMessageControlReplacer : public KSControlReplacement {
public:
    bool CreateReplacementControl(platform::Window* control, KSControl** replacement) override;
};

class FGMessageTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kListId = 6695;
    static constexpr std::uint32_t kFlashButtonId = 7397;
    static constexpr std::uint32_t kUrgentButtonId = 7398;
    static constexpr std::uint32_t kRoutineButtonId = 7399;
    // To the container chain: the summary pane asks to be shown next.
    static constexpr int kShowSummaryRequest = 819905;

    void Initialise(KSContainerControl* pageContainer);
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;

    void AddReport(const ScenReport& report);
    FGMessageListControl* GetList() const { return m_list; }
    FGIconRadioButton* GetFilterButton(int index) const { return m_filters[index]; }

private:
    void OnFilterClicked();
    void OnMessageClicked(bool requestPane);

    FGMessageListControl* m_list = nullptr;
    FGIconRadioButton* m_filters[3] = {nullptr, nullptr, nullptr};
};
