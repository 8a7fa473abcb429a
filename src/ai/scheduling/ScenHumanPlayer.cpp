/*
 * Holds what a human player carries through a game: a password form, the newest reports, pending
 * strike requests, the staff support setting and a link to the player's own plan. The setters mark
 * the object changed after each edit, while the observers hear only of a new report or, for the
 * local player, of a new staff support setting. A change of that setting in a running game also
 * passes control of orders between the player plan and the scheduling of its top unit. The plan is
 * a separate database object, made in Initialise and deleted along with the player.
 */
#include "ai/scheduling/ScenHumanPlayer.h"

#include "ai/scheduling/ScenPasswordForm.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/GameDocument.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_CLASS(ScenHumanPlayer, ScenPlayer)

ScenHumanPlayer::ScenHumanPlayer() = default;

ScenHumanPlayer::~ScenHumanPlayer() = default;

void ScenHumanPlayer::Serialise(CPodArchive& archive)
{
    // The base class goes first, and the sequence below is the layout of the stored record, so
    // moving or inserting a transfer changes how existing data is read.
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

void ScenHumanPlayer::Delete()
{
    // Holds a reference to this object so that it outlives the base class call below, which takes
    // the player out of the database.
    CPtr<ScenHumanPlayer> keep(this);
    if (ScenPlayerPlan* plan = m_playerPlan.Get())
        plan->Delete();
    m_playerPlan.Set(nullptr);
    ScenPlayer::Delete();
}

void ScenHumanPlayer::SetStaffSupport(int32_t support)
{
    // Setting the same value again must not resend or clear orders, nor notify anyone.
    if (support == m_staffSupport)
        return;
    const int32_t previous = m_staffSupport;
    m_staffSupport = support;
    const GameDocument* document = GameDocument::GetCurrent();
    ScenPlayerPlan* plan = GetPlayerPlan();
    // Outside a running game, or without a player plan, only the setting changes and no orders
    // move.
    if (document && document->IsGameRunning() && plan) {
        if (previous == kTotalStaffManagement && support == kNoStaffSupport) {
            plan->SendOrders(nullptr);
        } else if (previous == kNoStaffSupport && support == kTotalStaffManagement) {
            plan->ClearOrders();
            const ScenScenario* scenario = ScenScenario::Get();
            const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
            ScenRealForce* sender = nullptr;
            // Looks for the first order in force now, with the start included and the end not: an
            // order from 10:00 to 12:00 counts at 10:00 but no longer at 12:00. A side order ends
            // the search too but leaves the sender null, so the top unit then plans on its own.
            for (const CPodIDPtr<ScenTask>& entry : plan->GetReceivedOrders()) {
                const ScenTask* order = entry.Get();
                if (order && order->GetStartTime() <= now && order->GetEndTime() > now) {
                    if (order->GetTaskClass() != kTaskClassSide)
                        sender = order->GetAssigner();
                    break;
                }
            }
            ScenRealForce* top = plan->GetTopUnit();
            if (ScenPlanScheduling* scheduling = top ? top->GetPlanScheduling() : nullptr) {
                if (sender)
                    scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kSenderPlan, nullptr, sender, 0, 1, nullptr);
                else
                    scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kOwnPlan, nullptr, nullptr, 0, 1, nullptr);
            }
        }
    }
    if (IsLocalPlayer())
        Notify(kNotifyStaffSupportChanged, nullptr);
    SetChanged();
}

bool ScenHumanPlayer::IsLocalPlayer() const
{
    const GameDocument* document = GameDocument::GetCurrent();
    return document && document->GetHumanPlayer() == this;
}

GamePlan* ScenHumanPlayer::GetGamePlan() const
{
    const GameDocument* document = GameDocument::GetCurrent();
    return document ? document->GetGamePlan() : nullptr;
}

void ScenHumanPlayer::SetPassword(std::string text)
{
    std::string form = MakeProtectedPassword(text);
    // The text was taken by value, so this clears the method's own copy once the protected form
    // exists.
    WipeSecret(text);
    SetProtectedPassword(form);
}

void ScenHumanPlayer::SetProtectedPassword(const std::string& form)
{
    m_password = form;
    SetChanged();
}

std::string ScenHumanPlayer::GetPasswordSetting() const { return ::GetPasswordSetting(m_password); }

bool ScenHumanPlayer::CheckPasswordProof(const std::string& challenge, const std::string& proof) const
{
    std::string key;
    // Without a usable stored key the proof is never examined. The object id enters the check,
    // which ties a proof to this player.
    const bool match = GetStoredPasswordKey(m_password, key) && ::CheckPasswordProof(key, challenge, GetObjectID(), proof);
    // The result is kept in a variable so that the key is wiped on a match and on a mismatch
    // alike.
    WipeSecret(key);
    return match;
}

bool ScenHumanPlayer::CheckPassword(const std::string& entry)
{
    if (!CheckPasswordEntry(m_password, entry))
        return false;
    // Conversion waits for a match, because only then is the entry known to be the right text to
    // protect.
    if (!IsProtectedPasswordForm(m_password)) {
        // The next save writes the hash, never the old plain text.
        WipeSecret(m_password);
        SetProtectedPassword(MakeProtectedPassword(entry));
    }
    return true;
}

void ScenHumanPlayer::AddReport(ScenReport* report)
{
    if (!report)
        return;
    m_reports.push_back(CPodIDPtr<ScenReport>(report));
    // A 33rd report pushes out the first. An entry whose report no longer exists is simply erased.
    while (m_reports.size() > kMaxReports) {
        if (ScenReport* oldest = m_reports.front().Get())
            oldest->Delete();
        m_reports.erase(m_reports.begin());
    }
    SetChanged();
    // Sent after the trimming, so observers that read the list find at most 32 reports.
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
    // Without a database the player keeps the new name but gets no plan.
    if (!database)
        return;
    CPtr<ScenPlayerPlan> plan(new ScenPlayerPlan());
    // The plan joins the database before it is initialised and before the player links to it.
    database->Add(plan.Get());
    plan->Initialise(this);
    SetPlayerPlan(plan.Get());
}
