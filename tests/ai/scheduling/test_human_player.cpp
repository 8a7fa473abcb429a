// The human player: its stored form, its password kept only as a salted hash
// (an old file's plain text taken in once and stored hashed), its reports and
// strike requests, and the staff-support setting outside a running game.
#include <gtest/gtest.h>

#include <sodium.h>

#include "PlayerFixture.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenStrikeRequest.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using namespace schedtest;

class HumanPlayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        AddPlayer();
    }

    // A copy of the player read back from its stored bytes.
    CPtr<ScenHumanPlayer> Reloaded(int32_t version = 163)
    {
        CPtr<ScenHumanPlayer> copy(new ScenHumanPlayer());
        EXPECT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*player, version, &db), version, &db), 0u);
        return copy;
    }
};

class NoticeCounter : public ZRObserver {
public:
    void Update(int code, void*) override { ++counts[code]; }
    std::map<int, int> counts;
};

TEST_F(HumanPlayerTest, TheStoredFormRoundTripsWithItsPlanAndSettings)
{
    ScenPlayerPlan* plan = player->GetPlayerPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetPlayer(), player);
    EXPECT_EQ(plan->GetDatabase(), &db);
    EXPECT_EQ(player->GetName(), "Anna");
    EXPECT_EQ(player->GetKind(), 2);
    EXPECT_EQ(player->GetStaffSupport(), ScenHumanPlayer::kTotalStaffManagement);
    player->SetKind(258); // one byte is stored
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    player->SetPassword("Overlord9");
    auto* report = new ScenReport();
    db.Add(report);
    player->AddReport(report);
    CPtr<ScenHumanPlayer> copy = Reloaded();
    EXPECT_EQ(copy->GetName(), "Anna");
    EXPECT_EQ(copy->GetCommand(), command);
    EXPECT_EQ(copy->GetKind(), 2);
    EXPECT_EQ(copy->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
    EXPECT_EQ(copy->GetPlayerPlan(), plan);
    ASSERT_EQ(copy->GetReports().size(), 1u);
    EXPECT_EQ(copy->GetReports()[0].Get(), report);
    EXPECT_TRUE(copy->CheckPassword("Overlord9"));
}

// The stored text is a hash: typed in, it is refused. A plain text of an old
// file is accepted on an exact match and stored hashed from then on; no
// password leaves the simulation's generator as it was.
TEST_F(HumanPlayerTest, ThePasswordIsKeptHashedAndAnOldPlainTextIsHashedOnceAccepted)
{
    ZRRandom::SetSeed(4711);
    player->SetPassword("Rhine1945");
    EXPECT_EQ(ZRRandom::GetSeed(), 4711);
    CPtr<ScenHumanPlayer> copy = Reloaded();
    std::string stored;
    {
        const std::vector<uint8_t> bytes = podtest::StoreBytes(*player, 163, &db);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find("Rhine1945"), std::string::npos);
        const size_t at = text.find(crypto_pwhash_argon2id_STRPREFIX);
        ASSERT_NE(at, std::string::npos);
        // The hash string is printable; the kind's byte follows it.
        size_t end = at;
        while (end < text.size() && text[end] >= 0x20)
            ++end;
        stored = text.substr(at, end - at);
    }
    EXPECT_TRUE(IsProtectedPasswordForm(stored));
    EXPECT_EQ(crypto_pwhash_str_verify(stored.c_str(), "Rhine1945", 9), 0);
    EXPECT_FALSE(copy->CheckPassword(stored));
    EXPECT_FALSE(copy->CheckPassword("Rhine194"));
    EXPECT_TRUE(copy->CheckPassword("Rhine1945"));

    ScenHumanPlayer old;
    old.SetProtectedPassword("k3y!xyz");
    EXPECT_FALSE(old.CheckPassword("k3y!xy"));
    EXPECT_FALSE(old.CheckPassword("k3y!xyZ"));
    EXPECT_TRUE(old.CheckPassword("k3y!xyz"));
    const std::vector<uint8_t> bytes = podtest::StoreBytes(old, 163);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("k3y!xyz"), std::string::npos);
    CPtr<ScenHumanPlayer> saved(new ScenHumanPlayer());
    ASSERT_EQ(podtest::LoadBytes(*saved, bytes, 163), 0u);
    EXPECT_TRUE(saved->CheckPassword("k3y!xyz"));
    EXPECT_FALSE(saved->CheckPassword("k3y!xy"));
    EXPECT_EQ(ZRRandom::GetSeed(), 4711);
}

TEST_F(HumanPlayerTest, TheThirtyThirdReportDeletesTheOldest)
{
    NoticeCounter counter;
    player->Attach(&counter);
    std::vector<CPtr<ScenReport>> reports;
    for (size_t n = 0; n < ScenHumanPlayer::kMaxReports + 1; ++n) {
        reports.emplace_back(new ScenReport());
        db.Add(reports.back());
        player->AddReport(reports.back());
    }
    ASSERT_EQ(player->GetReports().size(), ScenHumanPlayer::kMaxReports);
    EXPECT_EQ(player->GetReports().front().Get(), reports[1].Get());
    EXPECT_EQ(player->GetReports().back().Get(), reports.back().Get());
    EXPECT_EQ(reports[0]->GetDatabase(), nullptr);
    EXPECT_EQ(counter.counts[ScenHumanPlayer::kNotifyReportAdded], int(ScenHumanPlayer::kMaxReports + 1));
    player->Detach(&counter);
}

TEST_F(HumanPlayerTest, AStrikeRequestIsSubmittedAtOnce)
{
    player->RequestStrike(Point(4000, 4500));
    EXPECT_TRUE(player->GetStrikeRequests().empty());
    player->GetPlayerPlan()->SendOrders(nullptr);
    EXPECT_TRUE(player->GetStrikeRequests().empty());
}

// Outside a running game the setting is stored and nothing is sent; its
// present value changes nothing, and only the local player's change is told.
TEST_F(HumanPlayerTest, TheStaffSupportOutsideARunningGameIsStoredAndTellsNobody)
{
    NoticeCounter counter;
    player->Attach(&counter);
    const int32_t changes = player->GetChangeCounter();
    player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_EQ(player->GetChangeCounter(), changes);
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    EXPECT_EQ(player->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
    EXPECT_GT(player->GetChangeCounter(), changes);
    EXPECT_FALSE(player->IsLocalPlayer());
    EXPECT_EQ(player->GetGamePlan(), nullptr);
    EXPECT_TRUE(counter.counts.empty());
    player->Detach(&counter);
}

} // namespace
