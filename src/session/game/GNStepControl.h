#pragma once
// The host's pacing of a network game: minutes are granted one at a time, at
// most three ahead of the last minute every user has confirmed, and every
// user's report of a finished minute is compared with the first report of that
// minute.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "session/game/GNSyncSignature.h"

class ScenScenario;

class GNStepControl {
public:
    // How many minutes beyond the first unconfirmed one may be granted.
    static constexpr uint32_t kLead = 3;

    enum class Result {
        Accepted,
        // Another user finished the same minute with other values.
        Mismatch,
        // Not the minute this user must report next, or a minute not granted:
        // no honest peer sends it.
        Invalid,
    };

    struct Pending {
        int32_t count = 0;
        GNSyncSignature signature;
    };

    // The users who must report each minute, all of them from the scenario's
    // clock on.
    void Init(const std::vector<int32_t>& userIds, const ScenScenario& scenario);
    void Init(const std::vector<int32_t>& userIds, const ZRDateTime& clock);
    // One more minute when the first unconfirmed one leaves room for it.
    bool Grant();
    // The report of the minute ending at clock, from that user.
    Result Report(int32_t userId, const GNSyncSignature& signature, const ZRDateTime& clock);

    ZRDateTime GetGranted() const { return ZRDateTime(m_granted); }
    ZRDateTime GetFirstUnconfirmed() const { return ZRDateTime(m_firstUnconfirmed); }
    // True once every user has reported the game's first minute.
    bool AnyMinuteConfirmed() const { return m_firstUnconfirmed != m_firstMinute; }
    const std::deque<Pending>& GetPending() const { return m_pending; }
    // The users that have not reported the first unconfirmed minute while
    // every minute that may be granted is granted and another user has
    // reported them all: the game waits for them alone.
    std::vector<int32_t> GetUsersWaitedFor() const;
    int32_t GetUserCount() const { return static_cast<int32_t>(m_nextReport.size()); }
    bool IsInitialised() const { return m_initialised; }

private:
    uint32_t m_granted = 0;
    uint32_t m_firstUnconfirmed = 0;
    uint32_t m_firstMinute = 0;
    std::deque<Pending> m_pending;
    // Per user, the end of the minute it must report next.
    std::map<int32_t, uint32_t> m_nextReport;
    bool m_initialised = false;
};
