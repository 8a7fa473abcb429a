#pragma once
// The side bar's tabbed block of map tools. Its orders tab holds a button for
// each task type the player can order, the air strike tool with the strikes
// at hand and how soon they can come, Cancel back to the arrow, and Reattach.
// The buttons mirror the current tool and what the selection can take.
#include <cstdint>
#include <string>
#include <vector>

#include "app/views/ToolPalette.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSContainerControl.h"

class KSTabControl;
class KSStaticTextControl;

// A radio button of the "GAMETOOL" group for one task type.
class FGTaskToolButton : public KSRadioButtonControl {
public:
    void Create(int x, int y, KSContainerControl* parent, int32_t taskType);
    void Draw(platform::DeviceContext& dc) override;
    const char* GetToolTipText() override { return m_toolTip.c_str(); }
    int32_t GetTaskType() const { return m_taskType; }

    static constexpr int kWidth = 34;
    static constexpr int kHeight = 24;

private:
    int32_t m_taskType = 26;
    std::string m_toolTip;
};

class FGAirStrikeButton : public KSRadioButtonControl {
public:
    void Create(const platform::Rect& rect, KSContainerControl* parent, std::uint32_t id);
    void Draw(platform::DeviceContext& dc) override;
    const char* GetToolTipText() override { return m_toolTip.c_str(); }

private:
    std::string m_toolTip;
};

class FGCancelToolButton : public KSButtonControl {
public:
    void DrawContent(platform::DeviceContext& dc) override;
    const char* GetToolTipText() override { return "Esc - Cancel"; }
};

class FGOrdersTab : public KSContainerControl, public ToolPalette {
public:
    static constexpr std::uint32_t kReattachId = 1482;
    static constexpr std::uint32_t kCancelId = 1426;
    static constexpr std::uint32_t kAirStrikeId = 1410;
    static constexpr std::uint32_t kMinTimeId = 7400;
    static constexpr std::uint32_t kMaxTimeId = 7401;
    // In grid order.
    static const int32_t kTaskTypes[14];

    void Create(int x, int y, KSContainerControl* tab);
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnNotify(int code, void* argument) override;
    void OnMinuteAdvanced() override;
    // The one selected own unit goes back under its superior's order: out of
    // its own task's group into the superior task's, its own task gone when
    // the unit led it. Nothing when it is not detached.
    void Reattach();

    const std::vector<FGTaskToolButton*>& GetTaskButtons() const { return m_taskButtons; }
    FGTaskToolButton* FindTaskButton(int32_t taskType) const;
    KSButtonControl* GetCancelButton() const { return m_cancel; }
    KSButtonControl* GetReattachButton() const { return m_reattach; }
    FGAirStrikeButton* GetAirStrikeButton() const { return m_airStrike; }
    const std::string& GetMinTimeText() const;
    const std::string& GetMaxTimeText() const;

    // The colours of a tool button's states.
    static platform::Color ToolStateColour(bool enabled, bool selected);

protected:
    void ShowToolGroup(int32_t kind, bool enable) override;
    void ShowCurrentTool(int32_t kind, int32_t taskType) override;
    void EnableOrders(bool enable) override;

private:
    void EnableAirStrikeBlock(bool enable);

    std::vector<FGTaskToolButton*> m_taskButtons;
    KSButtonControl* m_reattach = nullptr;
    FGCancelToolButton* m_cancel = nullptr;
    FGAirStrikeButton* m_airStrike = nullptr;
    KSStaticTextControl* m_minLabel = nullptr;
    KSStaticTextControl* m_minTime = nullptr;
    KSStaticTextControl* m_maxLabel = nullptr;
    KSStaticTextControl* m_maxTime = nullptr;
};

// A map tool's radio button of the "GAMETOOL" group, with its caption drawn.
class FGToolButtons : public KSRadioButtonControl {
public:
    void Create(const platform::Rect& rect, KSContainerControl* parent, const char* caption, const char* toolTip,
                int32_t tool, std::uint32_t id);
    void Draw(platform::DeviceContext& dc) override;
    const char* GetToolTipText() override { return m_toolTip.c_str(); }
    int32_t GetTool() const { return m_tool; }
    const std::string& GetCaption() const { return m_caption; }

    // "" for a code without a name.
    static const char* ToolName(int32_t tool);

private:
    int32_t m_tool = 0;
    std::string m_toolTip;
    std::string m_caption;
};

// The analysis tools of the map and the path tool with the travel time it found.
class FGToolsTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kTemplate = 2402;
    static constexpr std::uint32_t kDurationId = 2473;
    static constexpr std::uint32_t kCancelId = 1426;
    static constexpr std::uint32_t kFirstPathId = 32776;
    static constexpr std::uint32_t kLastPathId = 32786;

    ~FGToolsTab() override;
    void Create(int x, int y, KSContainerControl* tab);
    void ReceiveNotification(int code, KSControl* sender) override;
    void Update(int code, void* argument) override;

    const std::vector<FGToolButtons*>& GetPathButtons() const { return m_paths; }
    const std::vector<FGToolButtons*>& GetToolButtons() const { return m_tools; }
    KSButtonControl* GetCancelButton() const { return m_cancel; }
    const std::string& GetDurationText() const;

private:
    void EnableUnitPaths();
    void Reset();
    void ShowDuration(std::uint32_t minutes);

    std::vector<FGToolButtons*> m_paths;
    FGCancelToolButton* m_cancel = nullptr;
    std::vector<FGToolButtons*> m_tools;
    std::uint32_t m_pathMinutes = 0;
};

// Six display and game options, each mirroring the flag its owner holds, and
// the sound volume.
class FGOptionsTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kTemplate = 1915;
    static constexpr std::uint32_t kEdgeScrollId = 1246;
    static constexpr std::uint32_t kMilitarySymbolsId = 1225;
    static constexpr std::uint32_t kRestAfterBombardId = 1247;
    static constexpr std::uint32_t kAutoSaveId = 1249;
    static constexpr std::uint32_t kAntialiasId = 1251;
    static constexpr std::uint32_t kReverseZoomId = 2432;

    ~FGOptionsTab() override;
    void Create(int x, int y, KSContainerControl* tab);
    void ReceiveNotification(int code, KSControl* sender) override;
    void Update(int code, void* argument) override;
    bool IsBoxChecked(std::uint32_t id);

private:
    void ShowViewBoxes();
    void Check(std::uint32_t id, bool checked);
};

class FGToolPalette : public KSContainerControl {
public:
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 126;

    void Create(int x, int y, KSContainerControl* sideBar);
    KSTabControl* GetTabControl() const { return m_tabs; }
    FGOrdersTab* GetOrdersTab() const { return m_orders; }
    FGToolsTab* GetToolsTab() const { return m_tools; }
    FGOptionsTab* GetOptionsTab() const { return m_options; }

private:
    KSTabControl* m_tabs = nullptr;
    FGOrdersTab* m_orders = nullptr;
    FGToolsTab* m_tools = nullptr;
    FGOptionsTab* m_options = nullptr;
};
