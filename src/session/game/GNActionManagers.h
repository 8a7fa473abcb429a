#pragma once
// The lockstep's hooks. On the host the server's manager relays every player
// action to every user, the sender included, in the one stream that also
// carries the minute grants, and a speed change to the other users only. On
// every machine the client's manager queues the actions and grants as they
// arrive; the game thread takes one minute's worth at the end of each minute.
#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/base/Thread.h"
#include "foundation/pod/PodPointers.h"
#include "session/game/GNActions.h"
#include "session/net/NetHandler.h"

class GNClient;
class GNServer;
class GNChangeGameSpeedMessage;
class GNNewPasswordMessage;
class GNPasswordChallengeMessage;
class GNPasswordResultMessage;

class GNActionManager : public NetMessageHook {
public:
    // An action goes to OnAction and counts as handled; anything else takes the
    // hook's ordinary path.
    bool HandleMessage(NetMessage& message) override;
    virtual bool OnAction(GNAction& action) = 0;
};

class GNServerActionManager : public GNActionManager {
public:
    // A player's actions, and their bytes, in one game minute at most: far
    // above what the busiest minute of honest play sends, so that only a
    // flood reaches them.
    static constexpr size_t kMaxPlayerActionsPerMinute = 2000;
    static constexpr size_t kMaxPlayerActionBytesPerMinute = 2u << 20;

    explicit GNServerActionManager(GNServer& server) : m_server(server) {}

    // Relayed to every logged-in user when it acts for the sender's own player
    // on what that player commands, within the limits of one minute; any
    // other action is not handled, so its sender is dropped.
    bool OnAction(GNAction& action) override;
    bool OnMessage(NetMessage& message) override;
    // To every other connection, when the sender sets its own speed to 0..4.
    bool RelayGameSpeed(GNChangeGameSpeedMessage& message);

private:
    GNServer& m_server;
};

class GNClientActionManager : public GNActionManager {
public:
    static constexpr int32_t kStepMarker = 0;
    static constexpr int32_t kAction = 1;
    // The actions of both players that one minute may hold, and their bytes;
    // past them the host floods, and its connection is closed.
    static constexpr size_t kMaxMinuteActions = 2 * GNServerActionManager::kMaxPlayerActionsPerMinute;
    static constexpr size_t kMaxMinuteActionBytes = 2 * GNServerActionManager::kMaxPlayerActionBytesPerMinute;

    explicit GNClientActionManager(GNClient& client) : m_client(client) {}

    // Queued, unless the minute being received is full.
    bool OnAction(GNAction& action) override;
    bool OnMessage(NetMessage& message) override;
    void OnStepNextMinute();
    void OnChangeGameSpeed(const GNChangeGameSpeedMessage& message);
    void OnNewPassword(const GNNewPasswordMessage& message);
    // The host asks for the local player's password: the player is asked
    // (cancelling aborts the game here) and the proof goes back. False, so
    // that the connection closes, for another player or a setting this
    // program does not make.
    bool OnPasswordChallenge(const GNPasswordChallengeMessage& message);
    void OnPasswordResult(const GNPasswordResultMessage& message);

    bool HasStepMarker();
    // The entries up to and including the first marker leave the queue; their
    // actions are appended in order.
    void TakeMinuteActions(std::vector<CPtr<GNAction>>& actions);
    void Clear();
    size_t GetQueuedCount();

private:
    struct Entry {
        int32_t kind = kStepMarker;
        CPtr<GNAction> action;
    };

    GNClient& m_client;
    ThreadResource m_lock;
    std::deque<Entry> m_queue;
    size_t m_markers = 0;
    // Received since the last marker.
    size_t m_minuteActions = 0;
    size_t m_minuteBytes = 0;
};
