/*
 * Lets the player pick a game time and hands it to the current document as the run-until time.
 * Open makes the single instance and attaches it to the document, whose minute events then reach
 * Update and push the shown time forward. The buttons go through OnCommand to StepTime, and each
 * change ends in ShowTime. OK and Cancel end in Close, which deletes the object.
 */
#include "app/shell/RunUntilDialog.h"

#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/shell/GameResources.h"
#include "frontend/DDXDateTime.h"
#include "scenario/model/ScenScenario.h"

namespace {

RunUntilDialog*& TheDialog()
{
    static RunUntilDialog* dialog = nullptr;
    return dialog;
}

const platform::DialogTemplate& RunUntilTemplate()
{
    // The program's module must be in the search chain before the lookup. This runs while the base
    // class is being built, ahead of the constructor's body.
    RegisterGameResources();
    return *platform::FindDialogTemplate(game_resources::kRunUntilDialog);
}

ZRDateTime RunUntilDialogCurrentGameTime()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

} // namespace

RunUntilDialog::RunUntilDialog() : platform::TemplateDialogWindow(RunUntilTemplate()), m_time(RunUntilDialogCurrentGameTime())
{
    TheDialog() = this;
    ShowTime();
}

RunUntilDialog::~RunUntilDialog()
{
    if (TheDialog() == this)
        TheDialog() = nullptr;
}

RunUntilDialog* RunUntilDialog::GetInstance() { return TheDialog(); }

void RunUntilDialog::Open()
{
    if (!TheDialog()) {
        RunUntilDialog* dialog = new RunUntilDialog();
        if (GameDocument* document = GameDocument::GetCurrent())
            document->Attach(dialog);
    }
    TheDialog()->Show();
    TheDialog()->Repaint();
}

void RunUntilDialog::StepTime(int32_t minutes)
{
    if (m_timeValid) {
        // The sign picks the operator because the duration is built from an unsigned count: -10
        // subtracts a duration of 10.
        if (minutes >= 0)
            m_time += ZRDuration(static_cast<uint32_t>(minutes));
        else
            m_time -= ZRDuration(static_cast<uint32_t>(-minutes));
    }
    ShowTime();
}

void RunUntilDialog::OnMinuteAdvanced()
{
    const ZRDateTime now = RunUntilDialogCurrentGameTime();
    // The time moves forward only: 10:00 becomes 10:01 when the clock reads 10:01, but a later
    // chosen time stays.
    if (now > m_time) {
        m_time = now;
        m_timeValid = true;
        ShowTime();
    }
}

void RunUntilDialog::Update(int code, void* argument)
{
    if (code == GameEventThread::kMinuteDoneAfter) {
        OnMinuteAdvanced();
        return;
    }
    ZRObserver::Update(code, argument);
}

void RunUntilDialog::ShowTime()
{
    DDX_DateTimeValid(Dialog(), false, game_resources::kRunUntilTime, m_time, m_timeValid);
    if (IsVisible())
        Repaint();
}

void RunUntilDialog::OnCommand(int id)
{
    using namespace game_resources;
    switch (id) {
    case kPlusOneHour:
        StepTime(60);
        break;
    case kMinusOneHour:
        StepTime(-60);
        break;
    case kPlusTenMinutes:
        StepTime(10);
        break;
    case kMinusTenMinutes:
        StepTime(-10);
        break;
    case kPlusOneMinute:
        StepTime(1);
        break;
    case kMinusOneMinute:
        StepTime(-1);
        break;
    case platform::IDOK: {
        // Copied first, because Close deletes the object and m_time with it.
        const ZRDateTime time = m_time;
        Close();
        if (GameDocument* document = GameDocument::GetCurrent())
            document->SetRunUntil(time);
        break;
    }
    case platform::IDCANCEL:
        Close();
        break;
    default:
        break;
    }
}

void RunUntilDialog::Close()
{
    // Nothing of the object is touched after this: the command's caller
    // returns without it.
    Hide();
    delete this;
}
