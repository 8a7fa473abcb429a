#pragma once
// The list of a scenario's commands, each row in its command's colours, kept
// up to date as commands are made, renamed and deleted; a double click opens
// the dialog in which a command's two colours are chosen.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/ColourPickCtrl.h"
#include "frontend/datawindows/DragDrop.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"
#include "platform/list_box.h"

class ScenCommand;

class CommandListBox : public platform::ListBoxControl, public DragDrop::Target, public ZRObserver {
public:
    using CommandList = std::vector<CPodPtr<ScenCommand>>;
    static constexpr platform::Color kHighlight = platform::RGB(255, 255, 0);

    // Observes the current scenario document.
    CommandListBox();
    ~CommandListBox() override;

    // A list equal to the one shown changes nothing; otherwise the rows are
    // made anew, and each command is observed once.
    void SetCommands(const CommandList& commands);
    const CommandList& GetCommands() const { return m_commands; }
    // The row of the command, or -1.
    int FindRow(const ScenCommand* command) const;
    bool IsHighlighted() const { return m_highlight; }

    // Refuses every drag.
    bool DragOver(DragDrop::DropRecord& record) override;
    void DragLeave(DragDrop::DropRecord& record) override;

    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    bool WantsDoubleClicks() const override { return true; }

protected:
    // The background, a raised frame when selected, the name in the text colour.
    void DrawItem(const platform::DrawItemStruct& draw) override;

private:
    void Observe(ScenCommand* command);
    void Forget(ScenCommand* command);
    void OnDoubleClick(platform::Point at);

    bool m_highlight = false;
    CommandList m_commands;
};

// Saving copies the shown list into the field; loading shows the field's.
void DDX_Commands(platform::DataExchange& exchange, int controlId, CommandListBox::CommandList& commands);

// Chooses a command's background and text colours; OK stores them and redraws the units.
class CommandEditDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 2036;
    static constexpr int kSample = 1820, kBackground = 1818, kForeground = 1819;

    explicit CommandEditDialog(ScenCommand* command);
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplateId, parent); }
    platform::Color GetBackgroundColour() const { return m_background; }
    platform::Color GetTextColour() const { return m_text; }
    // The template's pickers, which own themselves; null before the dialog is made.
    ColourPickCtrl* GetBackgroundPicker() const { return m_backgroundPicker; }
    ColourPickCtrl* GetForegroundPicker() const { return m_foregroundPicker; }
    // The sample text, coloured through the control-colour message.
    platform::StaticControl& GetSample() { return m_sample; }

    bool OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    CPodPtr<ScenCommand> m_command;
    platform::Color m_background;
    platform::Color m_text;
    ColourPickCtrl* m_backgroundPicker = nullptr;
    ColourPickCtrl* m_foregroundPicker = nullptr;
    platform::StaticControl m_sample;
    platform::Brush m_sampleBrush;
};
