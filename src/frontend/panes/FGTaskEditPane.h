#pragma once
// The pane in which the player edits one of his own orders before it is sent.
// It keeps no copy of the order: it fills its controls from the way-point's
// task snapshot and writes every accepted edit back through the snapshot into
// the player's task at once.
#include <cstdint>
#include <vector>

#include "frontend/panes/FGDataSummaryPane.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSStaticControls.h"

class FGAngleControl;
class FGTaskDateTimeControl;
class FGTaskDurationControl;
class GameAnimTask;
class GameAnimTaskData;

// Frontage or depth in seven steps, or Auto; a left click steps up, a right one down.
class FGFrontageDepthControl : public KSLeftRightClickButtonControl {
public:
    static constexpr int32_t kSteps[] = {300, 600, 1000, 1500, 2000, 3000, 4000};

    // 0 is Auto (the value going back to 300).
    void SetValue(int32_t metres);
    void SetAuto(bool automatic);
    bool IsAuto() const { return m_auto; }
    // 0 when Auto.
    int32_t GetValue() const { return m_auto ? 0 : m_value; }
    void OnButtonTriggeredLeftClick() override;
    void OnButtonTriggeredRightClick() override;

    // Wrapping from 4000 to 300 and back.
    static int32_t FrontageDepthStepUp(int32_t metres);
    static int32_t FrontageDepthStepDown(int32_t metres);

private:
    void RefreshCaption();

    int32_t m_value = 300;
    bool m_auto = false;
};

// A formation's push button, its face a piece of the formation picture strip.
class FGFormationButtonControl : public KSRadioButtonControl {
public:
    explicit FGFormationButtonControl(int32_t code);
    int32_t GetFormation() const { return m_code; }
    int32_t GetIconIndex() const { return m_iconIndex; }
    const char* GetToolTipText() override;
    void DrawContent(platform::DeviceContext& dc) override;

private:
    int32_t m_code;
    int32_t m_iconIndex;
};

class FGTaskEditPane : public FGDataSummaryPane {
public:
    static constexpr std::uint32_t kTemplate = 1913;
    static constexpr std::uint32_t kFormationId = 1723;
    static constexpr std::uint32_t kFrontageId = 1599;
    static constexpr std::uint32_t kDepthId = 1601;
    static constexpr std::uint32_t kAutoExtentId = 1218;
    static constexpr std::uint32_t kFacingDialId = 1681;
    static constexpr std::uint32_t kAutoFacingId = 1222;
    static constexpr std::uint32_t kHHourLabelId = 1162;
    static constexpr std::uint32_t kFireStatusId = 6700;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;
    void ReceiveNotification(int code, KSControl* sender) override;
    bool UpdatePane() override;

    // Both buttons to the smallest step above the default extent of the task's unit.
    void SetDefaultFrontageDepth();
    // The smallest step strictly above the metres, or 4000.
    static int32_t StepAbove(int32_t metres);

    FGFrontageDepthControl* GetFrontageButton() const { return m_frontage; }
    FGFrontageDepthControl* GetDepthButton() const { return m_depth; }
    FGAngleControl* GetFacingDial() const { return m_dial; }
    FGTaskDurationControl* GetDurationControl() const { return m_duration; }
    FGTaskDateTimeControl* GetStartAtControl() const { return m_startAt; }
    FGTaskDateTimeControl* GetEndControl() const { return m_end; }
    FGTaskDateTimeControl* GetHHourControl() const { return m_hHour; }
    const std::vector<FGFormationButtonControl*>& GetFormationButtons() const { return m_formations; }
    GameAnimTask* GetTask() const;

private:
    void UpdateTimingRows(const GameAnimTaskData& data);
    // The unit's inherited and force orders delays for the order's group, in minutes.
    uint32_t OrdersDelayMinutes() const;
    void ShiftRowsBelowFacing(int offset);
    void SelectFormation(int32_t code);
    bool OnRadio(KSControl* sender, GameAnimTaskData& data);
    bool OnCheckBox(KSControl* sender, GameAnimTaskData& data);
    bool OnTiming(KSControl* sender, GameAnimTaskData& data);
    void ReturnHHourToAuto(GameAnimTaskData& data);
    void ApplyToGameTask();
    void Check(std::uint32_t id, bool checked);
    bool IsChecked(std::uint32_t id);

    FGTaskDurationControl* m_duration = nullptr;
    FGTaskDateTimeControl* m_startAt = nullptr;
    FGTaskDateTimeControl* m_end = nullptr;
    FGTaskDateTimeControl* m_hHour = nullptr;
    FGFrontageDepthControl* m_frontage = nullptr;
    FGFrontageDepthControl* m_depth = nullptr;
    FGAngleControl* m_dial = nullptr;
    std::vector<FGFormationButtonControl*> m_formations;
    std::vector<KSControl*> m_belowFacing;
    int m_belowOffset = 0;
    int m_rowDistance = 0;
    std::vector<KSControl*> m_extentBlock;
};
