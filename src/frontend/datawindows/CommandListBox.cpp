#include "frontend/datawindows/CommandListBox.h"

#include <algorithm>

#include "app/documents/PlotwrightDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"

namespace {

// The document's notice of a new command, the command its argument.
constexpr int kCommandAddedNotice = PlotwrightDocument::kCommandAdded;

platform::Color MixChannels(platform::Color a, platform::Color b)
{
    return platform::RGB(static_cast<std::uint8_t>((platform::GetRValue(a) + platform::GetRValue(b)) / 2),
                         static_cast<std::uint8_t>((platform::GetGValue(a) + platform::GetGValue(b)) / 2),
                         static_cast<std::uint8_t>((platform::GetBValue(a) + platform::GetBValue(b)) / 2));
}

} // namespace

CommandListBox::CommandListBox()
{
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Attach(this);
}

CommandListBox::~CommandListBox() = default;

int CommandListBox::FindRow(const ScenCommand* command) const
{
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].Get() == command)
            return static_cast<int>(i);
    return -1;
}

void CommandListBox::Observe(ScenCommand* command)
{
    const std::vector<ZRSubject*> subjects = GetSubjects();
    if (command && std::find(subjects.begin(), subjects.end(), command) == subjects.end())
        command->Attach(this);
}

void CommandListBox::Forget(ScenCommand* command)
{
    if (command && FindRow(command) < 0)
        command->Detach(this);
}

void CommandListBox::SetCommands(const CommandList& commands)
{
    if (commands == m_commands)
        return;
    const CommandList old = m_commands;
    m_commands = commands;
    for (const auto& command : old)
        Forget(command.Get());
    ResetContent();
    for (const auto& command : m_commands) {
        AddString(command.Get() ? command.Get()->GetHQName() : "");
        Observe(command.Get());
    }
}

bool CommandListBox::DragOver(DragDrop::DropRecord&) { return false; }

void CommandListBox::DragLeave(DragDrop::DropRecord&)
{
    m_highlight = false;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

void CommandListBox::Update(int code, void* argument)
{
    auto* command = static_cast<ScenCommand*>(argument);
    switch (code) {
    case kCommandAddedNotice:
        if (!command)
            return;
        m_commands.push_back(command);
        AddString(command->GetHQName());
        Observe(command);
        if (IsCreated())
            platform::SetFocus(this);
        SetCurSel(GetCount() - 1);
        return;
    case kNotifyCommandDeleted: {
        const int row = FindRow(command);
        if (row < 0)
            return;
        m_commands.erase(m_commands.begin() + row);
        DeleteString(row);
        Forget(command);
        return;
    }
    case kNotifyCommandHQRenamed: {
        const int row = FindRow(command);
        if (row < 0)
            return;
        DeleteString(row);
        InsertString(row, command->GetHQName());
        return;
    }
    default:
        ZRObserver::Update(code, argument);
        return;
    }
}

void CommandListBox::DrawItem(const platform::DrawItemStruct& draw)
{
    if (!draw.dc || draw.itemId < 0 || draw.itemId >= static_cast<int>(m_commands.size()))
        return;
    const ScenCommand* command = m_commands[static_cast<std::size_t>(draw.itemId)].Get();
    if (!command)
        return;
    platform::DeviceContext& dc = *draw.dc;
    platform::Rect r = draw.rect;
    const platform::Color background = command->GetBackgroundColour().GetColor();
    dc.FillRect(r, background);
    if (draw.itemState & platform::ODS_SELECTED) {
        const platform::Color light = MixChannels(background, platform::RGB(255, 255, 255));
        const platform::Color dark = MixChannels(background, platform::RGB(0, 0, 0));
        dc.FillRect({r.left, r.top, r.right, r.top + 1}, light);
        dc.FillRect({r.left, r.top, r.left + 1, r.bottom}, light);
        dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, dark);
        dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, dark);
        r.top -= 1;
        r.left -= 1;
    }
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(command->GetTextColour().GetColor());
    dc.TextOut(r.left + 3, r.top + 2, command->GetHQName());
}

void CommandListBox::OnDoubleClick(platform::Point at)
{
    bool outside = false;
    const int row = ItemFromPoint(at, outside);
    if (row < 0 || outside)
        return;
    SetCurSel(row);
    ScenCommand* command = m_commands[static_cast<std::size_t>(row)].Get();
    if (!command)
        return;
    CommandEditDialog dialog(command);
    if (dialog.DoModal(Parent()) == platform::IDOK && IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

platform::LResult CommandListBox::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::LButtonDown: {
        bool outside = false;
        const int row = ItemFromPoint(platform::MousePoint(lParam), outside);
        if (row >= 0 && !outside && row != GetCurSel()) {
            SetCurSel(row);
            platform::NotifyParent(*this, platform::LBN_SELCHANGE);
        }
        return 0;
    }
    case platform::msg::LButtonDblClk:
        OnDoubleClick(platform::MousePoint(lParam));
        return 0;
    case platform::msg::Paint: {
        const platform::LResult result = platform::ListBoxControl::WindowProc(message, wParam, lParam);
        if (m_highlight) {
            platform::DeviceContext dc = platform::GetWindowDC(*this);
            dc.FrameRect(platform::GetClientRect(*this), kHighlight);
        }
        return result;
    }
    default:
        return platform::ListBoxControl::WindowProc(message, wParam, lParam);
    }
}

void DDX_Commands(platform::DataExchange& exchange, int controlId, CommandListBox::CommandList& commands)
{
    auto* list = dynamic_cast<CommandListBox*>(exchange.GetControl(controlId));
    if (!list)
        return;
    if (exchange.saveAndValidate)
        commands = list->GetCommands();
    else
        list->SetCommands(commands);
}

// ---------------------------------------------------------------- the colours dialog

CommandEditDialog::CommandEditDialog(ScenCommand* command)
    : m_command(command), m_background(command ? command->GetBackgroundColour().GetColor() : 0),
      m_text(command ? command->GetTextColour().GetColor() : 0)
{
    ColourPickCtrl::RegisterWindowClass();
    AttachItem(kSample, m_sample);
}

bool CommandEditDialog::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    for (platform::Window* child : Children()) {
        if (child->Id() == kBackground)
            m_backgroundPicker = dynamic_cast<ColourPickCtrl*>(child);
        if (child->Id() == kForeground)
            m_foregroundPicker = dynamic_cast<ColourPickCtrl*>(child);
    }
    if (m_backgroundPicker)
        m_backgroundPicker->SetColour(m_background);
    if (m_foregroundPicker)
        m_foregroundPicker->SetColour(m_text);
    m_sampleBrush = {platform::BrushStyle::Solid, m_background};
    return true;
}

void CommandEditDialog::OnOK()
{
    if (ScenCommand* command = m_command.Get()) {
        command->SetBackgroundColour(ZRColor(m_background));
        command->SetTextColour(ZRColor(m_text));
        // the units' symbols in the new colours
        if (const ScenScenario* scenario = ScenScenario::Get())
            for (const auto& side : scenario->GetSides()) {
                if (!side.Get())
                    continue;
                if (GameAnimRealForceHandler* units = side.Get()->GetRealForceAnimHandler())
                    units->RefreshAllUnits(true);
                if (GameAnimEnemyForceHandler* enemies = side.Get()->GetEnemyForceAnimHandler())
                    enemies->RefreshAllUnits(true);
            }
        if (Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent())
            document->InvalidateAllViews();
    }
    platform::Dialog::OnOK();
}

void CommandEditDialog::PostNcDestroy()
{
    m_backgroundPicker = m_foregroundPicker = nullptr;
    platform::Dialog::PostNcDestroy();
}

platform::LResult CommandEditDialog::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command && platform::HighWord(wParam) == ColourPickCtrl::kNotifyColourChanged &&
        (platform::LowWord(wParam) == kBackground || platform::LowWord(wParam) == kForeground)) {
        if (m_backgroundPicker)
            m_background = m_backgroundPicker->GetColour();
        if (m_foregroundPicker)
            m_text = m_foregroundPicker->GetColour();
        m_sampleBrush = {platform::BrushStyle::Solid, m_background};
        if (m_sample.IsCreated())
            platform::InvalidateRect(m_sample, nullptr, true);
        return 0;
    }
    if (message == platform::msg::CtlColorStatic && static_cast<platform::WindowHandle>(lParam) == m_sample.Handle()) {
        auto* dc = reinterpret_cast<platform::DeviceContext*>(wParam);
        dc->SetTextColor(m_text);
        dc->SetBkColor(m_background);
        return reinterpret_cast<platform::LResult>(&m_sampleBrush);
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}
