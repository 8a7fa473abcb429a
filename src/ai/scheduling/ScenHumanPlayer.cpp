#include "ai/scheduling/ScenHumanPlayer.h"

#include "ai/scheduling/ScenPasswordForm.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_CLASS(ScenHumanPlayer, ScenPlayer)

ScenHumanPlayer::ScenHumanPlayer() = default;

ScenHumanPlayer::~ScenHumanPlayer() = default;

void ScenHumanPlayer::Serialise(CPodArchive& archive)
{
    ScenPlayer::Serialise(archive);
    archive.Transfer(m_password);
    archive.TransferAsByte(m_kind);
    archive.TransferObject(m_reports);
    archive.TransferObject(m_strikeRequests);
    archive.TransferAsByte(m_staffSupport);
    archive.TransferObject(m_playerPlan);
}

void ScenHumanPlayer::SetKind(int32_t kind)
{
    m_kind = kind;
    SetChanged();
}

void ScenHumanPlayer::SetStaffSupport(int32_t support)
{
    m_staffSupport = support;
    SetChanged();
}

void ScenHumanPlayer::SetPassword(std::string text)
{
    std::string form = MakeProtectedPassword(text);
    WipeSecret(text);
    SetProtectedPassword(form);
}

void ScenHumanPlayer::SetProtectedPassword(const std::string& form)
{
    m_password = form;
    SetChanged();
}

bool ScenHumanPlayer::CheckPassword(const std::string& entry) const
{
    return CheckPasswordEntry(m_password, entry);
}

void ScenHumanPlayer::AddReport(ScenReport* report)
{
    if (!report)
        return;
    m_reports.push_back(CPodIDPtr<ScenReport>(report));
    while (m_reports.size() > kMaxReports) {
        if (ScenReport* oldest = m_reports.front().Get())
            oldest->Delete();
        m_reports.erase(m_reports.begin());
    }
    SetChanged();
    Notify(kNotifyReportAdded, report);
}

ScenPlayerPlan* ScenHumanPlayer::GetPlayerPlan() const
{
    return m_playerPlan.Get();
}

void ScenHumanPlayer::SetPlayerPlan(ScenPlayerPlan* plan)
{
    m_playerPlan.Set(plan);
    SetChanged();
}

void ScenHumanPlayer::Initialise(const std::string& name)
{
    SetName(name);
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    CPtr<ScenPlayerPlan> plan(new ScenPlayerPlan());
    database->Add(plan.Get());
    plan->Initialise(this);
    SetPlayerPlan(plan.Get());
}
