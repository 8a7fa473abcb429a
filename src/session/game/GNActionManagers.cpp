/*
 * Sorts incoming messages into actions and the rest, relays them on the host and queues them on
 * the client. The client's queue holds actions and step markers in order of arrival; OnAction and
 * OnStepNextMinute fill it and TakeMinuteActions empties it up to a marker. The queue, the marker
 * count and the minute's totals change together under m_lock. A caller should see HasStepMarker
 * return true before taking a minute, since without a marker the whole queue is drained.
 */
#include "session/game/GNActionManagers.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNClient.h"
#include "session/game/GNClientGameSetup.h"
#include "session/game/PlayerConfigDialog.h"
#include "session/game/GNServer.h"
#include "session/game/GNSessionMessages.h"
#include "session/net/NetConnection.h"

namespace {

constexpr int32_t kLowestSpeed = 0;
constexpr int32_t kHighestSpeed = 4;

bool IsSpeed(int32_t speed) { return speed >= kLowestSpeed && speed <= kHighestSpeed; }

} // namespace

bool GNActionManager::HandleMessage(NetMessage& message)
{
    if (auto* action = dynamic_cast<GNAction*>(&message))
        return OnAction(*action);
    return NetMessageHook::HandleMessage(message);
}

bool GNServerActionManager::OnAction(GNAction& action)
{
    // A joiner must not act for the host's player (orders, a surrender, ...),
    // nor on the host's units, nor without end.
    auto* playerAction = dynamic_cast<GNPlayerAction*>(&action);
    if (!playerAction || !m_server.MayRelay(*playerAction))
        return false;
    m_server.Broadcast(&action);
    return true;
}

bool GNServerActionManager::OnMessage(NetMessage& message)
{
    if (message.GetClassId() == GNChangeGameSpeedMessage::kNetClassId)
        return RelayGameSpeed(static_cast<GNChangeGameSpeedMessage&>(message));
    return false;
}

bool GNServerActionManager::RelayGameSpeed(GNChangeGameSpeedMessage& message)
{
    // Matching the ids is not enough: a claimed id can cast to the same negative number that
    // UserIdOf gives, so negative ids are refused as well.
    if (static_cast<int32_t>(message.userId) != m_server.UserIdOf(message) || m_server.UserIdOf(message) < 0 ||
        !IsSpeed(message.speed))
        return false;
    // The one message goes to several connections in turn, so a reference is held for the whole
    // loop.
    CPtr<NetMessage> hold(&message);
    const std::vector<NetServerConnection*> connections = m_server.GetConnections();
    for (NetServerConnection* connection : connections)
        if (connection != message.GetConnection())
            connection->Send(&message);
    return true;
}

bool GNClientActionManager::OnAction(GNAction& action)
{
    const auto* playerAction = dynamic_cast<const GNPlayerAction*>(&action);
    ThreadResourceLock lock(m_lock, true);
    // Counted before the test, so the 4000th action of a minute is queued and the 4001st refused,
    // as are all later ones until a marker or Clear resets the totals.
    ++m_minuteActions;
    // An action that is not a player action adds to the count but not to the bytes.
    m_minuteBytes += playerAction ? playerAction->GetBodySize() : 0;
    if (m_minuteActions > kMaxMinuteActions || m_minuteBytes > kMaxMinuteActionBytes)
        return false;
    m_queue.push_back({kAction, CPtr<GNAction>(&action)});
    return true;
}

bool GNClientActionManager::OnMessage(NetMessage& message)
{
    switch (message.GetClassId()) {
    case GNStepNextMinuteMessage::kNetClassId:
        OnStepNextMinute();
        return true;
    case GNChangeGameSpeedMessage::kNetClassId:
        OnChangeGameSpeed(static_cast<GNChangeGameSpeedMessage&>(message));
        return true;
    case GNNewPasswordMessage::kNetClassId:
        OnNewPassword(static_cast<GNNewPasswordMessage&>(message));
        return true;
    case GNPasswordChallengeMessage::kNetClassId:
        return OnPasswordChallenge(static_cast<GNPasswordChallengeMessage&>(message));
    case GNPasswordResultMessage::kNetClassId:
        OnPasswordResult(static_cast<GNPasswordResultMessage&>(message));
        return true;
    default:
        return false;
    }
}

void GNClientActionManager::OnStepNextMinute()
{
    ThreadResourceLock lock(m_lock, true);
    m_queue.push_back({kStepMarker, CPtr<GNAction>()});
    // Raised under the same lock as the push, so m_markers matches the markers in the queue and
    // HasStepMarker need not search it.
    ++m_markers;
    m_minuteActions = 0;
    m_minuteBytes = 0;
}

void GNClientActionManager::OnChangeGameSpeed(const GNChangeGameSpeedMessage& message)
{
    // An out-of-range speed is ignored, yet OnMessage still reports the message as handled.
    if (!IsSpeed(message.speed))
        return;
    GameDocument* document = m_client.GetGameDocument();
    if (!document)
        document = GameDocument::GetCurrent();
    if (document)
        document->SetPlayerSpeed(static_cast<int32_t>(message.userId), message.speed);
}

void GNClientActionManager::OnNewPassword(const GNNewPasswordMessage& message)
{
    if (ScenHumanPlayer* player = message.GetPlayer())
        player->SetProtectedPassword(message.password);
}

bool GNClientActionManager::OnPasswordChallenge(const GNPasswordChallengeMessage& message)
{
    GameDocument* document = m_client.GetGameDocument();
    if (!document)
        document = GameDocument::GetCurrent();
    ScenHumanPlayer* player = document ? document->GetHumanPlayer() : nullptr;
    // The challenge must name the local player by both class and id before any dialog opens.
    if (!player || message.playerClass != PodClassNo::ScenHumanPlayer || message.playerId != player->GetObjectID() ||
        !IsPasswordSetting(message.setting))
        return false;
    ScenScenario* scenario = document->GetScenario();
    CheckPasswordDialog dialog(player->GetName(), scenario ? scenario->GetDisplayName() : std::string(), nullptr);
    if (!dialog.DoModal()) {
        ZRAlert alert(GNClientGameSetupManager::kGameAbortedText);
        m_client.Shutdown();
        // Cancelling counts as handled: the client has already been shut down here.
        return true;
    }
    const std::string proof = dialog.AnswerChallenge(message.setting, message.challenge, message.playerId);
    // No answer is sent without a proof; the challenge is reported as not handled.
    if (proof.empty())
        return false;
    CPtr<GNPasswordAnswerMessage> answer(new GNPasswordAnswerMessage);
    answer->playerClass = message.playerClass;
    answer->playerId = message.playerId;
    answer->proof = proof;
    m_client.Send(answer.Get());
    return true;
}

void GNClientActionManager::OnPasswordResult(const GNPasswordResultMessage& message)
{
    // Any other result passes without an alert.
    if (message.result == GNPasswordResultMessage::kWrong)
        ZRAlert alert(GNClientGameSetupManager::kInvalidPasswordText);
    else if (message.result == GNPasswordResultMessage::kRefused)
        ZRAlert alert(GNClientGameSetupManager::kGameAbortedText);
}

bool GNClientActionManager::HasStepMarker()
{
    ThreadResourceLock lock(m_lock, true);
    return m_markers > 0;
}

void GNClientActionManager::TakeMinuteActions(std::vector<CPtr<GNAction>>& actions)
{
    ThreadResourceLock lock(m_lock, true);
    // From A, B, marker, C, marker this appends A and B, removes the first marker and leaves C and
    // its marker for the next call. What the caller's vector already held stays in front.
    while (!m_queue.empty()) {
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        if (entry.kind == kStepMarker) {
            --m_markers;
            return;
        }
        actions.push_back(entry.action);
    }
}

void GNClientActionManager::Clear()
{
    ThreadResourceLock lock(m_lock, true);
    m_queue.clear();
    // The marker count must fall with the queue, or HasStepMarker would report a minute that is no
    // longer there.
    m_markers = 0;
    m_minuteActions = 0;
    m_minuteBytes = 0;
}

size_t GNClientActionManager::GetQueuedCount()
{
    ThreadResourceLock lock(m_lock, true);
    return m_queue.size();
}
