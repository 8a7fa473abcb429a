#pragma once
// The window that shows and edits one task: its title, type, times, priority
// and radius, and for a secure-crossing task whether the computer may rebuild
// the bridge. One window at most: opening another task moves it there. While
// it shows a task, the task is locked and the map tools know a data window is
// open.
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "foundation/base/PodFloat.h"
#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "platform/dialog_host.h"

class ScenTask;
class ScenarioDocument;

// The task types a player may give, each drawn with its icon before the name.
class TaskTypeComboBox : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 5;
    static const EnumComboItem kItems[kItemCount];
    TaskTypeComboBox();
    void DrawItemContent(platform::DeviceContext& dc, int position, const platform::Rect& rect) override;
};

// The five priority levels, "Max" (5.0) to "Minimum" (0.25); the value is the level's index.
class TaskPriorityComboBox : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 5;
    static const EnumComboItem kItems[kItemCount];
    TaskPriorityComboBox();
};

// Loading selects the level nearest the priority (the first of equally near
// ones); saving stores the selected level unless the box is read-only.
void DDX_TaskPriority(platform::DataExchange& exchange, int controlId, CPodFloat& priority);

class TaskDataWindow : public platform::Dialog, public ZRObserver {
public:
    static constexpr int kTemplateId = 2005;
    static constexpr int kTitle = 2515, kType = 1588, kStart = 1591, kEnd = 1592, kDuration = 1587,
                         kActivation = 1609, kPriority = 1598, kRadius = 1600, kRebuildBridge = 1855;
    static constexpr int kOkButton = 2372, kCancelButton = 2367, kSaveButton = 2376, kRevertButton = 2375;
    static constexpr int kSecureCrossing = 5;
    static constexpr int32_t kLargestRadius = 200;
    static constexpr const char* kCaptionPrefix = "Objective Data - ";
    static constexpr const char* kMessageTitle = "Task Data";
    static constexpr const char* kBadStart = "Start time is invalid.";
    static constexpr const char* kBadEnd = "End time is invalid.";
    static constexpr const char* kBadActivation = "Activation time is invalid.";
    static constexpr const char* kStartAfterEnd = "Cannot save task.  Start time is after the end time.";
    static constexpr const char* kActivationOutside =
        "Cannot save task.  Activation time is not NULL and is not between start and end time of the task.";

    explicit TaskDataWindow(ScenTask* task);
    ~TaskDataWindow() override;

    // Null once the task was deleted.
    ScenTask* GetTask() const { return m_task; }
    // The fields from the task as it is now.
    void LoadFields();
    // Reads and checks the controls and writes the task; false, with a
    // "Task Data" box and the task unchanged, when a text does not do.
    bool Save();
    void OnSelectionChanged();

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    TaskTypeComboBox& GetTypeBox() { return m_typeBox; }
    TaskPriorityComboBox& GetPriorityBox() { return m_priorityBox; }
    platform::Window* GetItem(int id) const;
    int32_t GetRadius() const { return m_radius; }
    bool GetRebuildBridge() const { return m_rebuildBridge; }

private:
    friend bool OpenTaskDataWindow(ScenTask* task, platform::Window* parent);
    void AttachTo(ScenTask* task);
    void OnTypeChanged();
    void OnRadiusLeft();
    void Close();

    ScenTask* m_task = nullptr;
    int32_t m_type = 0;
    std::string m_title;
    std::string m_startText;
    std::string m_activationText;
    std::string m_endText;
    std::string m_durationText;
    CPodFloat m_priority;
    int32_t m_radius = 0;
    int m_aggressionBand = 0;
    int m_lossesBand = 0;
    int m_ammoBand = 0;
    int m_basicsBand = 0;
    int m_fuelBand = 0;
    bool m_rebuildBridge = false;
    TaskTypeComboBox m_typeBox;
    TaskPriorityComboBox m_priorityBox;
};

// Moves the open window to the task, or opens one under the parent; shows and
// activates it, clears the no-window flag and locks the task. Answers the lock.
bool OpenTaskDataWindow(ScenTask* task, platform::Window* parent);
// The open window, or null.
TaskDataWindow* GetOpenTaskDataWindow();
// The document's close: the window goes and the flag is set.
void CloseTaskDataWindow(ScenarioDocument& document);
