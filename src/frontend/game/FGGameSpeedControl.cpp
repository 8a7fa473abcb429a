/*
 * Shows the game clock and the speed buttons, and turns clicks on the buttons into requests. A
 * click changes nothing in the document: the wanted speed is stored and the parent is notified.
 * The document reports back through Update, and its codes move the selection, the light and the
 * state of "R". The speed control's Create must run before its other methods, because it makes the
 * buttons they use and attaches the observer that the destructor detaches.
 */
#include "frontend/game/FGGameSpeedControl.h"

#include <algorithm>
#include <cstdint>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/game/FGRunUntilDialog.h"
#include "display/media/BetterBitmap.h"
#include "frontend/FGNotificationCodes.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"

namespace {

// The buttons' cells from the left: 15, 15, 16 and 18 pixels, 19 high.
constexpr int kSpeedButtonLefts[] = {0, 15, 30, 46, 64};

int32_t SpeedControlLocalUser()
{
    // Without a network the id is 0, and the run-until time is then looked up under that id.
    const GNNetwork* network = GetGameNetwork();
    return network ? network->GetLocalUserId() : 0;
}

// One picture for every speed button, loaded at first use from the program
// folder, whatever the current folder is, and kept for the program's life.
const BetterBitmap& SpeedPicture()
{
    static const BetterBitmap picture = [] {
        BetterBitmap file;
        file.LoadFromFile(Win32ScenarioDocument::GetProgramFolder() + "/" +
                          platform::ToNativePath(FGGameSpeedRadioButton::kPictureFile));
        return file;
    }();
    return picture;
}

} // namespace

void FGGameSpeedRadioButton::SetLit(bool lit)
{
    m_lit = lit;
    Invalidate();
}

// Selected adds 2 and lit adds 1, so a button that is both uses row 3, whose cell starts 60 pixels
// down. A disabled button that is selected keeps its own row, so a stopped game still shows its
// speed.
int FGGameSpeedRadioButton::GetPictureRow() const
{
    const bool selected = GetRadioButtonState() == kKSRadioButtonState_Selected;
    if (!IsEnabled() && !selected)
        return 4;
    return (selected ? 2 : 0) + (m_lit ? 1 : 0);
}

void FGGameSpeedRadioButton::Draw(platform::DeviceContext& dc)
{
    // Ids count up from the first speed button: 1003 gives index 2, left edge 30 and width 46 - 30
    // = 16. The clamp keeps any other id from reading outside the table.
    const int index = std::clamp(static_cast<int>(GetControlID() - FGGameSpeedControl::kFirstSpeedButton), 0, 3);
    const int left = kSpeedButtonLefts[index];
    const int width = kSpeedButtonLefts[index + 1] - left;
    const int top = GetPictureRow() * kRowHeight;
    dc.BitBlt(0, 0, width, 19, SpeedPicture(), left, top, platform::RasterOp::Copy);
}

FGGameTimeControl::FGGameTimeControl(Win32GameDocument& document) : m_document(document) {}

FGGameTimeControl::~FGGameTimeControl() { m_document.GameDocument::Detach(this); }

void FGGameTimeControl::Create(int x, int y, KSContainerControl* parent)
{
    KSStaticTextControl::Create({x, y, x + 64, y + 16}, parent, "", static_cast<std::uint32_t>(-1));
    m_document.GameDocument::Attach(this);
    SetStyle(kStyle_Centred | kStyle_Sunken);
    // Fills the clock at once instead of leaving it empty until the first completed minute.
    UpdateTime();
}

void FGGameTimeControl::UpdateTime()
{
    if (const ScenScenario* scenario = m_document.GetScenario()) {
        const ZRDateTime now = scenario->GetCurrentTime();
        const std::string text = FormatGameDateTime(now);
        // An unchanged text costs no redraw; the tooltip below is set on each call that finds a
        // scenario.
        if (text != GetControlText()) {
            SetControlText(text.c_str());
            Invalidate();
        }
        std::string tip;
        now.GetLongText(tip);
        SetToolTipText(tip.c_str());
    }
}

void FGGameTimeControl::Update(int code, void*)
{
    if (code == GameDocument::kMinuteCompletedAfter)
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
        auto* button = new FGGameSpeedRadioButton();
        button->Create({kSpeedButtonLefts[i], 0, kSpeedButtonLefts[i + 1], 19}, this, "GAMESPEED", "",
                       kFirstSpeedButton + i);
        m_buttons[i] = button;
    }
    m_runUntil = KSButtonControl::New({64, 0, 82, 19}, this, "R", kRunUntilButton);
    m_runUntil->SetToolTipText(kRunUntilTip);
    if (const GNNetwork* network = GetGameNetwork(); network && network->IsMultiplayerGame())
        m_runUntil->Enable(false);
    m_document.GameDocument::Attach(this);
    // Needs the buttons made above. ShowEffectiveSpeed comes second, so its speed is the one left
    // selected.
    SelectSpeedButton(m_requested);
    ShowEffectiveSpeed(m_shown);
}

void FGGameSpeedControl::SelectSpeedButton(int speed)
{
    // The speed is stored as given and the clamp just picks the button: 4 stays 4 but selects
    // index 3, the fourth button.
    m_requested = speed;
    if (FGGameSpeedRadioButton* button = m_buttons[std::clamp(speed, 0, 3)])
        button->Select(true);
}

void FGGameSpeedControl::ShowEffectiveSpeed(int speed)
{
    // All lights go out first so that a single button ends up lit. That button is also selected
    // and the request overwritten, so the requested and the shown speed agree afterwards.
    for (FGGameSpeedRadioButton* button : m_buttons)
        button->SetLit(false);
    FGGameSpeedRadioButton* lit = m_buttons[std::clamp(speed, 0, 3)];
    lit->SetLit(true);
    lit->Select(true);
    m_shown = m_requested = speed;
}

void FGGameSpeedControl::RequestSpeed(int speed)
{
    // Stored before the parent hears of it: when the document later reports this same speed,
    // OnLocalSpeedChanged finds no difference and leaves the selection alone.
    m_requested = speed;
    if (GetParent())
        GetParent()->ReceiveNotification(kFGNotify_GameSpeedRequest, this);
}

void FGGameSpeedControl::ReceiveNotification(int code, KSControl* sender)
{
    // A null sender gets id 0, which matches no button here and falls through to the base class.
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == kKSNotify_RadioButtonClicked && id >= kFirstSpeedButton && id < kFirstSpeedButton + 4) {
        RequestSpeed(platform::IsKeyDown(platform::vk::Shift) ? 4 : static_cast<int>(id - kFirstSpeedButton));
        return;
    }
    if (code == kKSNotify_Command && id == kRunUntilButton) {
        ShowRunUntilDialog();
        return;
    }
    KSContainerControl::ReceiveNotification(code, sender);
}

void FGGameSpeedControl::ShowRunUntilPressed(bool pressed, const std::string& tip)
{
    m_runUntil->SetDepressed(pressed);
    m_runUntil->SetToolTipText(tip.c_str());
    m_runUntil->Invalidate();
}

void FGGameSpeedControl::ShowRunUntilDialog()
{
    FGRunUntilDialog dialog(ZRApplication::GetMainWindow(), m_document);
    if (!dialog.DoModal())
        return;
    std::string tip;
    // The time is read back from the document after OK; a cancelled dialog leaves "R" and its
    // tooltip as they were.
    m_document.GetRunUntil(SpeedControlLocalUser()).GetDateTimeText(tip);
    ShowRunUntilPressed(true, tip);
}

void FGGameSpeedControl::OnLocalSpeedChanged()
{
    // "R" is released first because OnEffectiveSpeedApplied, called last, may press it in again
    // for a run at speed 4. In the other order a run still going on would show a released button.
    ShowRunUntilPressed(false, kRunUntilTip);
    const int local = m_document.GetLocalSpeed();
    if (local != m_requested)
        SelectSpeedButton(local);
    OnEffectiveSpeedApplied();
}

void FGGameSpeedControl::OnEffectiveSpeedApplied()
{
    const int effective = m_document.GetEffectiveSpeed();
    if (effective == 4) {
        const ZRDateTime until = m_document.GetRunUntil(SpeedControlLocalUser());
        // Zero minutes and kUnset both count as no time to run to; "R" then keeps its present
        // state.
        if (until.GetMinutes() != 0 && until.GetMinutes() != ZRDateTime::kUnset)
            ShowRunUntilPressed(true, FormatGameDateTime(until));
    } else {
        ShowRunUntilPressed(false, kRunUntilTip);
    }
    if (effective != m_shown)
        ShowEffectiveSpeed(effective);
}

void FGGameSpeedControl::OnGameStopped()
{
    // The first button is selected and lit before all are disabled, so it keeps row 3 while the
    // other buttons, disabled and not selected, fall to row 4.
    SelectSpeedButton(0);
    ShowEffectiveSpeed(0);
    for (FGGameSpeedRadioButton* button : m_buttons)
        button->Enable(false);
}

void FGGameSpeedControl::Update(int code, void*)
{
    if (code == GameDocument::kLocalSpeedChanged)
        OnLocalSpeedChanged();
    else if (code == GameDocument::kAppliedSpeedChanged)
        OnEffectiveSpeedApplied();
    else if (code == GameDocument::kGameEnded)
        OnGameStopped();
}
