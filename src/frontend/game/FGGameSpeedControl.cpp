#include "frontend/game/FGGameSpeedControl.h"

#include <algorithm>
#include <cstdint>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32GameDocument.h"
#include "app/shell/RunUntilDialog.h"
#include "frontend/FGNotificationCodes.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"

namespace {

// The buttons' widths from the left: 15, 15, 16 and 18 pixels, 19 high.
constexpr int kSpeedButtonLefts[] = {0, 15, 30, 46, 64};
const char* const kSpeedButtonTexts[] = {"||", "1", "2", "3"};

// The lit button stands out in the game's amber; the others are plain faces.
class FGLitRadioButton : public KSRadioButtonControl {
public:
    void SetLit(bool lit)
    {
        if (lit != m_lit) {
            m_lit = lit;
            Invalidate();
        }
    }
    bool IsLit() const { return m_lit; }
    void DrawContent(platform::DeviceContext& dc) override
    {
        if (m_lit) {
            platform::Rect r = GetClientRect().Inflate(-2, -2);
            dc.FillRect(r, platform::RGB(200, 160, 64));
        }
        KSRadioButtonControl::DrawContent(dc);
    }

private:
    bool m_lit = false;
};

} // namespace

FGGameTimeControl::FGGameTimeControl(Win32GameDocument& document) : m_document(document) {}

FGGameTimeControl::~FGGameTimeControl() { m_document.GameDocument::Detach(this); }

void FGGameTimeControl::Create(int x, int y, KSContainerControl* parent)
{
    KSStaticTextControl::Create({x, y, x + 64, y + 16}, parent, "", static_cast<std::uint32_t>(-1));
    m_document.GameDocument::Attach(this);
    SetStyle(kStyle_Centred | kStyle_Sunken);
    UpdateTime();
}

void FGGameTimeControl::UpdateTime()
{
    if (const ScenScenario* scenario = m_document.GetScenario()) {
        const std::string text = FormatGameDateTime(scenario->GetCurrentTime());
        if (text != GetControlText()) {
            SetControlText(text.c_str());
            Invalidate();
        }
    }
}

void FGGameTimeControl::Update(int code, void*)
{
    if (code == GameDocument::kMinuteCompleted || code == GameDocument::kMinuteCompletedAfter)
        UpdateTime();
}

FGGameSpeedControl::FGGameSpeedControl(Win32GameDocument& document) : m_document(document) {}

FGGameSpeedControl::~FGGameSpeedControl() { m_document.GameDocument::Detach(this); }

void FGGameSpeedControl::Create(int x, int y, KSContainerControl* parent)
{
    m_requested = m_document.GetLocalSpeed();
    m_shown = m_document.GetEffectiveSpeed();
    KSContainerControl::Create({x, y, x + 83, y + 18}, parent, "", static_cast<std::uint32_t>(-1));
    for (int i = 0; i < 4; ++i) {
        auto* button = new FGLitRadioButton();
        button->Create({kSpeedButtonLefts[i], 0, kSpeedButtonLefts[i + 1], 19}, this, "GAMESPEED",
                       kSpeedButtonTexts[i], kFirstSpeedButton + i);
        button->SetType(kKSRadioButton_ButtonFace);
        m_buttons[i] = button;
    }
    m_runUntil = KSButtonControl::New({64, 0, 82, 19}, this, "R", kRunUntilButton);
    m_runUntil->SetToolTipText("Run Until");
    if (const GNNetwork* network = GetGameNetwork(); network && network->IsMultiplayerGame())
        m_runUntil->Enable(false);
    m_document.GameDocument::Attach(this);
    SelectSpeedButton(m_requested);
    ShowEffectiveSpeed(m_shown);
}

void FGGameSpeedControl::SelectSpeedButton(int speed)
{
    m_requested = speed;
    if (KSRadioButtonControl* button = m_buttons[std::clamp(speed, 0, 3)])
        button->Select(true);
}

void FGGameSpeedControl::ShowEffectiveSpeed(int speed)
{
    for (KSRadioButtonControl* button : m_buttons)
        static_cast<FGLitRadioButton*>(button)->SetLit(false);
    auto* lit = static_cast<FGLitRadioButton*>(m_buttons[std::clamp(speed, 0, 3)]);
    lit->SetLit(true);
    lit->Select(true);
    m_shown = m_requested = speed;
}

void FGGameSpeedControl::RequestSpeed(int speed)
{
    m_requested = speed;
    if (GetParent())
        GetParent()->ReceiveNotification(kFGNotify_GameSpeedRequest, this);
}

void FGGameSpeedControl::ReceiveNotification(int code, KSControl* sender)
{
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == kKSNotify_RadioButtonClicked && id >= kFirstSpeedButton && id < kFirstSpeedButton + 4) {
        RequestSpeed(platform::IsKeyDown(platform::vk::Shift) ? 4 : static_cast<int>(id - kFirstSpeedButton));
        return;
    }
    if (code == kKSNotify_Command && id == kRunUntilButton) {
        RunUntilDialog::Open();
        return;
    }
    KSContainerControl::ReceiveNotification(code, sender);
}

void FGGameSpeedControl::Update(int code, void* argument)
{
    if (code == GameDocument::kAppliedSpeedChanged) {
        const int speed = static_cast<int>(reinterpret_cast<std::intptr_t>(argument));
        if (speed != m_shown)
            ShowEffectiveSpeed(speed);
    } else if (code == GameDocument::kLocalSpeedChanged) {
        const int local = m_document.GetLocalSpeed();
        if (local != m_requested)
            SelectSpeedButton(local);
    }
}
