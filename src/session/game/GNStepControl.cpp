/*
 * Keeps a window of granted but unconfirmed minutes: Grant extends it at the top, and Report moves
 * its bottom on once every user has sent the same signature for the oldest minute. Both refuse
 * until Init has set the clock and the users. Entry 0 of the pending queue stands for
 * m_firstUnconfirmed, so popping the queue and raising that number must go together.
 */
#include "session/game/GNStepControl.h"

#include "scenario/model/ScenScenario.h"

void GNStepControl::Init(const std::vector<int32_t>& userIds, const ScenScenario& scenario)
{
    Init(userIds, scenario.GetCurrentTime());
}

void GNStepControl::Init(const std::vector<int32_t>& userIds, const ZRDateTime& clock)
{
    m_granted = clock.GetMinutes();
    m_firstUnconfirmed = m_granted + 1;
    m_firstMinute = m_firstUnconfirmed;
    m_pending.clear();
    m_nextReport.clear();
    for (int32_t id : userIds)
        m_nextReport[id] = m_firstUnconfirmed;
    m_initialised = true;
}

bool GNStepControl::Grant()
{
    // After Init at minute 100, minutes 101 to 104 can be granted, the last because 101 + 3 > 103;
    // the next call gives false until 101 is confirmed.
    if (!m_initialised || !(m_firstUnconfirmed + kLead > m_granted))
        return false;
    ++m_granted;
    return true;
}

GNStepControl::Result GNStepControl::Report(int32_t userId, const GNSyncSignature& signature, const ZRDateTime& clock)
{
    auto user = m_nextReport.find(userId);
    const uint32_t t = clock.GetMinutes();
    // A user reports its minutes in order, each once, and none it was not granted.
    if (!m_initialised || user == m_nextReport.end() || t != user->second || t - m_firstUnconfirmed >= kLead + 1 ||
        t > m_granted)
        return Result::Invalid;
    const uint32_t index = t - m_firstUnconfirmed;
    if (index > m_pending.size())
        return Result::Invalid;
    if (index == m_pending.size()) {
        m_pending.push_back({1, signature});
    } else {
        // With two users this is always the oldest entry.
        Pending& entry = m_pending[index];
        if (entry.signature != signature)
            return Result::Mismatch;
        ++entry.count;
    }
    ++user->second;
    while (!m_pending.empty() && m_pending.front().count == GetUserCount()) {
        m_pending.pop_front();
        ++m_firstUnconfirmed;
    }
    return Result::Accepted;
}

std::vector<int32_t> GNStepControl::GetUsersWaitedFor() const
{
    std::vector<int32_t> behind;
    if (!m_initialised || m_granted < m_firstUnconfirmed + kLead)
        return behind;
    bool anyDone = false;
    for (const auto& [user, next] : m_nextReport) {
        // With 104 granted and 101 unconfirmed, a user due to report 105 has done all and one due
        // 101 is behind; one due 103 is neither.
        if (next == m_granted + 1)
            anyDone = true;
        else if (next == m_firstUnconfirmed)
            behind.push_back(user);
    }
    if (!anyDone)
        behind.clear();
    return behind;
}
