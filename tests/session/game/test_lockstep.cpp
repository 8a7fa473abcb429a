// The lockstep's bookkeeping without sockets: the host's grants and report
// accounting, and the client's queue of actions and grants.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "session/game/GNActionManagers.h"
#include "session/game/GNActions.h"
#include "session/game/GNClient.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNStepControl.h"

namespace {

// All expected clocks are offsets from this start minute, so the first minute to report ends at T
// + 1.
constexpr uint32_t T = 1000;

// Calls with equal seeds give equal signatures; overriding one argument gives a signature that
// differs in that field alone.
GNSyncSignature Signature(int32_t seed, uint32_t objects = 50, uint32_t events = 7)
{
    GNSyncSignature s;
    s.seed = seed;
    s.objectCount = objects;
    s.eventCount = events;
    return s;
}

ZRDateTime At(uint32_t minutes) { return ZRDateTime(minutes); }

// Grant both extends the granted clock and tells whether it did, so this uses up the whole
// allowance. It ends only because unconfirmed minutes limit the grants.
int GrantAll(GNStepControl& control)
{
    int grants = 0;
    while (control.Grant())
        ++grants;
    return grants;
}

using Result = GNStepControl::Result;

TEST(StepControl, FourGrantsAtTheStartThenOnePerConfirmedMinute)
{
    GNStepControl control;
    control.Init({0, 1}, At(T));
    // The last granted minute is at most three past the first unconfirmed one. With T + 1
    // unconfirmed the limit is T + 4, hence four grants; once T + 1 is confirmed, the limit moves
    // to T + 5 and frees one more.
    EXPECT_EQ(GrantAll(control), 4);
    EXPECT_EQ(control.GetGranted().GetMinutes(), T + 4);
    EXPECT_FALSE(control.AnyMinuteConfirmed());

    // one report is not a confirmation
    EXPECT_EQ(control.Report(0, Signature(5), At(T + 1)), Result::Accepted);
    EXPECT_EQ(GrantAll(control), 0);
    EXPECT_EQ(control.Report(1, Signature(5), At(T + 1)), Result::Accepted);
    EXPECT_EQ(control.GetFirstUnconfirmed().GetMinutes(), T + 2);
    EXPECT_TRUE(control.AnyMinuteConfirmed());
    // The second matching report completes the entry for T + 1, which then leaves the pending
    // list.
    EXPECT_TRUE(control.GetPending().empty());
    EXPECT_EQ(GrantAll(control), 1);
    EXPECT_EQ(control.GetGranted().GetMinutes(), T + 5);
}

TEST(StepControl, TheSlowerUsersReportsAnswerTheEntriesTheFasterOneMade)
{
    GNStepControl control;
    control.Init({0, 1}, At(T));
    GrantAll(control);
    for (uint32_t m = 1; m <= 3; ++m)
        EXPECT_EQ(control.Report(1, Signature(int32_t(m)), At(T + m)), Result::Accepted);
    // User 1 is ahead, so each of its three minutes has an entry of its own holding one report.
    ASSERT_EQ(control.GetPending().size(), 3u);
    EXPECT_EQ(control.GetPending().front().count, 1);

    EXPECT_EQ(control.Report(0, Signature(1), At(T + 1)), Result::Accepted);
    // User 0's report completes the front entry rather than adding one, leaving T + 2 and T + 3.
    EXPECT_EQ(control.GetPending().size(), 2u);
    EXPECT_EQ(control.GetFirstUnconfirmed().GetMinutes(), T + 2);
    // the faster user may now run the minute ending at T + 5, no further
    EXPECT_EQ(GrantAll(control), 1);
    EXPECT_EQ(control.Report(1, Signature(4), At(T + 4)), Result::Accepted);
    EXPECT_EQ(control.Report(1, Signature(5), At(T + 5)), Result::Accepted);
    // T + 6 is the next minute in order for user 1, but it lies past the granted T + 5, so the
    // order alone does not make a report valid.
    EXPECT_EQ(control.Report(1, Signature(6), At(T + 6)), Result::Invalid);
}

TEST(StepControl, AnyDifferingFieldIsAMismatchThatChangesNothing)
{
    // Against the reference of seed 5, 50 objects and 7 events, each entry changes one field: the
    // seed, the object count, then the event count.
    const std::vector<GNSyncSignature> others = {Signature(6), Signature(5, 51), Signature(5, 50, 8)};
    for (const GNSyncSignature& other : others) {
        GNStepControl control;
        control.Init({0, 1}, At(T));
        GrantAll(control);
        ASSERT_EQ(control.Report(0, Signature(5), At(T + 1)), Result::Accepted);
        // A mismatch must not count as user 1's report for T + 1; otherwise the true report sent
        // below would be refused as a repeat.
        EXPECT_EQ(control.Report(1, other, At(T + 1)), Result::Mismatch);
        ASSERT_EQ(control.GetPending().size(), 1u);
        EXPECT_EQ(control.GetPending().front().count, 1);
        EXPECT_EQ(control.GetFirstUnconfirmed().GetMinutes(), T + 1);
        // the same user may still send its true report
        EXPECT_EQ(control.Report(1, Signature(5), At(T + 1)), Result::Accepted);
    }
}

// A peer cannot confirm a minute for its opponent, nor grow the list.
TEST(StepControl, ReportsNoHonestPeerSendsAreInvalidAndChangeNothing)
{
    struct Case {
        const char* what;
        int32_t user;
        uint32_t minute;
    };
    // Each case follows user 1's accepted report for T + 1, after which only T + 2 is in order for
    // that user. The last clock is 2^31 minutes past T, where a signed 32-bit difference would
    // turn negative and make it look like the past.
    const std::vector<Case> cases = {
        {"the same minute again", 1, T + 1},
        {"a minute skipped", 1, T + 3},
        {"a minute before the game", 1, T},
        {"an unknown user", 7, T + 2},
        {"a clock far ahead", 1, T + 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh control for each case keeps one refused report from hiding the effect of
        // another.
        GNStepControl control;
        control.Init({0, 1}, At(T));
        GrantAll(control);
        ASSERT_EQ(control.Report(1, Signature(5), At(T + 1)), Result::Accepted);
        EXPECT_EQ(control.Report(c.user, Signature(5), At(c.minute)), Result::Invalid);
        EXPECT_EQ(control.GetPending().size(), 1u);
        EXPECT_EQ(control.GetPending().front().count, 1);
        EXPECT_EQ(control.GetFirstUnconfirmed().GetMinutes(), T + 1);
    }
    // Without Init there are no users and no start minute, so both granting and reporting are
    // refused.
    GNStepControl idle;
    EXPECT_FALSE(idle.Grant());
    EXPECT_EQ(idle.Report(0, Signature(5), At(1)), Result::Invalid);
}

TEST(StepControl, HonestUsersAtAnyPaceStayWithinThreeMinutesAndConfirmEveryMinute)
{
    GNStepControl control;
    control.Init({0, 1}, At(T));
    GrantAll(control);
    // Minutes completed since T, indexed by user id.
    uint32_t done[2] = {0, 0};
    // user 1 runs ahead as far as the grants allow, user 0 one minute at a time
    while (done[0] < 200) {
        // In the first pass user 1 runs to T + 4, user 0 then confirms T + 1 and the grant moves
        // to T + 5. The lead is then 4 - 1 = 3, the most it may be after each pass.
        while (T + done[1] + 1 <= control.GetGranted().GetMinutes()) {
            ++done[1];
            ASSERT_EQ(control.Report(1, Signature(int32_t(done[1])), At(T + done[1])), Result::Accepted);
        }
        ++done[0];
        ASSERT_EQ(control.Report(0, Signature(int32_t(done[0])), At(T + done[0])), Result::Accepted);
        GrantAll(control);
        EXPECT_LE(done[1], done[0] + 3);
        EXPECT_LE(control.GetPending().size(), 4u);
    }
    // User 0 has reported up to T + 200 and user 1 was already past that, so T + 201 is the first
    // minute lacking a report.
    EXPECT_EQ(control.GetFirstUnconfirmed().GetMinutes(), T + 201);
}

// The stamp tells queued actions apart, so a test can check which were taken and in what order.
class StampedAction : public GNChangeStaffSupportAction {
public:
    explicit StampedAction(int stamp) : stamp(stamp) {}
    int stamp;
};

// The cast is unchecked, so every action passed in must be a StampedAction.
std::vector<int> Stamps(const std::vector<CPtr<GNAction>>& actions)
{
    std::vector<int> stamps;
    for (const auto& a : actions)
        stamps.push_back(static_cast<StampedAction&>(*a).stamp);
    return stamps;
}

TEST(ClientActionQueue, AMinuteTakesTheActionsUpToTheFirstMarkerAndLeavesTheRest)
{
    GNClient client;
    // The manager has to be installed before the queue is fetched from the client. The client is
    // never connected in this test.
    client.InstallActionManager();
    GNClientActionManager& queue = *client.GetActionManager();
    EXPECT_FALSE(client.MayStartNextMinute());

    CPtr<GNAction> a(new StampedAction(1));
    CPtr<GNAction> b(new StampedAction(2));
    // an action is handled by the hook path, not by the message table
    EXPECT_TRUE(queue.HandleMessage(*a));
    CPtr<NetMessage> step(new GNStepNextMinuteMessage);
    EXPECT_TRUE(queue.HandleMessage(*step));
    EXPECT_TRUE(queue.HandleMessage(*b));
    // The queue now holds action 1, a marker and action 2. One marker is enough to start a minute,
    // whatever follows it.
    EXPECT_TRUE(client.MayStartNextMinute());

    std::vector<CPtr<GNAction>> taken;
    // Taking the minute also uses up its marker, so action 2 stays queued but cannot start a
    // minute by itself.
    queue.TakeMinuteActions(taken);
    EXPECT_EQ(Stamps(taken), std::vector<int>{1});
    EXPECT_EQ(queue.GetQueuedCount(), 1u);
    EXPECT_FALSE(client.MayStartNextMinute());

    // an empty queue ends the removal; Clear forgets markers too
    queue.OnStepNextMinute();
    queue.OnStepNextMinute();
    taken.clear();
    // The queue is action 2 followed by two markers. Only the first marker is used up, leaving the
    // second to stand for a minute without actions.
    queue.TakeMinuteActions(taken);
    EXPECT_EQ(Stamps(taken), std::vector<int>{2});
    EXPECT_TRUE(queue.HasStepMarker());
    queue.Clear();
    EXPECT_FALSE(queue.HasStepMarker());
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
    taken.clear();
    // With neither actions nor markers queued, the call returns with nothing instead of waiting
    // for a marker.
    queue.TakeMinuteActions(taken);
    EXPECT_TRUE(taken.empty());

    // other messages are left to the client
    CPtr<NetMessage> chat(new GNChatMessage);
    EXPECT_FALSE(queue.HandleMessage(*chat));

    // not connected: no report, but the granted minute is taken all the same,
    // as the other machine takes it
    queue.HandleMessage(*a);
    queue.OnStepNextMinute();
    // Starting the minute takes the queued action and its marker together, so the same grant
    // cannot start a second minute.
    EXPECT_TRUE(client.StartNextMinute(taken));
    EXPECT_EQ(Stamps(taken), std::vector<int>{1});
    EXPECT_FALSE(queue.HasStepMarker());
}

} // namespace
