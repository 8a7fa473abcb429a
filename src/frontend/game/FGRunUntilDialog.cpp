/*
 * Keeps a chosen game time between the scenario's clock and its end, and hands it to the document
 * on OK. The step buttons reach AdjustTime through ReceiveNotification and the step table.
 * Meanwhile the document's minute notices arrive through Update and push the chosen time forward
 * when the clock overtakes it. Both paths finish by rewriting the time text.
 */
#include "frontend/game/FGRunUntilDialog.h"

#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameDocument.h"
#include "app/shell/GameResources.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"

namespace {

// Main thread only.
FGRunUntilDialog* shownRunUntil = nullptr;

// Without a scenario the clock reads 0; AdjustTime then takes that as the end too, so no step can
// leave it.
ZRDateTime RunUntilClock()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

struct RunUntilStep {
    std::uint32_t id;
    int minutes;
};
constexpr RunUntilStep kRunUntilSteps[] = {
    {game_resources::kPlusOneHour, 60},    {game_resources::kMinusOneHour, -60},
    {game_resources::kPlusTenMinutes, 10}, {game_resources::kMinusTenMinutes, -10},
    {game_resources::kPlusOneMinute, 1},   {game_resources::kMinusOneMinute, -1}};

} // namespace

FGRunUntilDialog::FGRunUntilDialog(platform::Window* parent, GameDocument& document)
    : KSDialog(kTemplate, parent), m_document(document), m_chosen(RunUntilClock())
{
    // the template is the game's, shared with the shell's modeless dialog
    RegisterGameResources();
    // Attached until the destructor, so minute notices can arrive before the window exists or
    // after it closes; hence the GetHost tests before Invalidate.
    m_document.GameDocument::Attach(this);
}

FGRunUntilDialog::~FGRunUntilDialog() { m_document.GameDocument::Detach(this); }

FGRunUntilDialog* FGRunUntilDialog::GetShown() { return shownRunUntil; }

bool FGRunUntilDialog::DoModal()
{
    // The previous pointer is put back afterwards, so a dialog run inside another leaves GetShown
    // naming the outer one again.
    FGRunUntilDialog* const outer = shownRunUntil;
    shownRunUntil = this;
    const bool ok = KSDialog::DoModal();
    shownRunUntil = outer;
    return ok;
}

void FGRunUntilDialog::OnInitDialog()
{
    KSDialog::OnInitDialog();
    ShowChosenTime();
}

void FGRunUntilDialog::ShowChosenTime()
{
    if (KSControl* text = GetControl(kTimeText)) {
        text->SetControlText(FormatGameDateTime(m_chosen));
        text->Invalidate();
    }
}

void FGRunUntilDialog::ReceiveNotification(int code, KSControl* sender)
{
    if ((code == kKSNotify_Command || code == kKSNotify_ButtonTriggered) && sender)
        for (const RunUntilStep& step : kRunUntilSteps)
            if (sender->GetControlID() == step.id) {
                AdjustTime(step.minutes);
                return;
            }
    KSDialog::ReceiveNotification(code, sender);
}

// The flag is left as it came; the base class's OnOK is not called.
void FGRunUntilDialog::OnOK(bool&) { Apply(); }

void FGRunUntilDialog::Apply() { m_document.SetRunUntil(m_chosen); }

void FGRunUntilDialog::Close() { CloseCancel(); }

void FGRunUntilDialog::AdjustTime(int minutes)
{
    const ZRDateTime now = RunUntilClock();
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime end = scenario ? scenario->GetEndTime() : now;
    ZRDateTime t = m_chosen;
    if (minutes < 0) {
        // With the clock at 12:00 and 12:05 chosen, a step of -10 compares 12:05 with 12:10, so
        // the time becomes 12:00 with a beep. From 12:10 the same step lands exactly on 12:00 and
        // stays silent.
        const std::uint32_t back = static_cast<std::uint32_t>(-minutes);
        // compared in minutes so that a step before the clock cannot wrap
        const bool early = t.GetMinutes() < now.GetMinutes() + back;
        t = early ? now : t - ZRDuration(back);
        if (early)
            platform::Beep();
    } else {
        t = t + ZRDuration(static_cast<std::uint32_t>(minutes));
        // Landing exactly on the end is allowed without a beep; only a step beyond it is cut back.
        if (t > end) {
            t = end;
            platform::Beep();
        }
    }
    m_chosen = t;
    ShowChosenTime();
    if (GetHost())
        Invalidate();
}

void FGRunUntilDialog::OnMinuteAdvanced()
{
    const ZRDateTime now = RunUntilClock();
    // A time still ahead of the clock is left alone, so the player's choice survives the passing
    // minutes.
    if (now > m_chosen) {
        m_chosen = now;
        if (GetHost())
            Invalidate();
    }
    ShowChosenTime();
}

void FGRunUntilDialog::Update(int code, void* argument)
{
    if (code == GameDocument::kMinuteCompletedAfter) {
        OnMinuteAdvanced();
        return;
    }
    ZRObserver::Update(code, argument);
}
