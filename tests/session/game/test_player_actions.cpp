// Player actions on the bundled demo: each travels as its message (class id,
// marker, acting player, fields) and is cloned by the single-player session
// into an independent copy; executing applies it to the model, beeping only for
// the local player's reports. An action whose player, unit or objective is not
// in this game does nothing and says so on the debug output.
#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/pod/PodContainers.h"
#include "platform/debug_output.h"
#include "platform/sound.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNActions.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSendOrdersAction.h"
#include "simulation/ScenReport.h"
#include "support/StateDigest.h"

namespace {

class PlayerActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = CreateGameDocumentForScenario(folder.Demo());
        CPodDatabase& database = *document->GetScenarioDatabase();
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current()->GetHQName() == std::string("78th Infantry Division HQ"))
                command = it.Current();
        ASSERT_NE(command, nullptr);
        CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
        database.Add(player.Get());
        player->SetCommand(command);
        human = player.Get();
        document->SetupPlayers(human);
        hq = command->GetHQUnit();
        ASSERT_NE(hq, nullptr);
        previousSink = platform::SetDebugSink([this](const std::string& text) { debug.push_back(text); });
        previousSound = platform::GetSoundBackend();
        platform::SetSoundBackend(platform::SoundBackend::Headless);
    }
    void TearDown() override
    {
        platform::SetDebugSink(previousSink);
        platform::SetSoundBackend(previousSound);
    }

    // Executes the session's clones in order, as the game thread does.
    void ExecuteQueued()
    {
        while (CPtr<GNAction> action = network.PopNextAction())
            action->Execute();
    }
    std::vector<uint8_t> Bytes(GNAction& action)
    {
        std::vector<uint8_t> bytes;
        GNMemoryOutputNetWriteArchive out(bytes);
        int32_t id = action.GetClassId();
        out.Transfer(id);
        action.Serialise(out);
        return bytes;
    }
    static int32_t Word(const std::vector<uint8_t>& bytes, size_t at)
    {
        return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                       uint32_t(bytes[at + 3]) << 24);
    }

    documenttest::ProgramFolder folder;
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    ScenCommand* command = nullptr;
    ScenHumanPlayer* human = nullptr;
    ScenRealForce* hq = nullptr;
    std::vector<std::string> debug;
    platform::DebugSink previousSink;
    platform::SoundBackend previousSound = platform::SoundBackend::None;
};

// Id, marker, the acting player as class 77 and its id, then the fields; the
// staff support is one byte. The two abstract classes cannot be made.
TEST_F(PlayerActions, EachActionTravelsAsItsMessage)
{
    GNChangeStaffSupportAction staff;
    staff.SetActingPlayer();
    staff.staffSupport = 1;
    const std::vector<uint8_t> bytes = Bytes(staff);
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(Word(bytes, 0), 102);
    EXPECT_EQ(uint32_t(Word(bytes, 4)), GNMessage::kMarker);
    EXPECT_EQ(Word(bytes, 8), 77);
    EXPECT_EQ(Word(bytes, 12), human->GetObjectID());
    EXPECT_EQ(bytes[16], 1);

    GNSendObjectiveAchievedReportAction objective;
    objective.unitId = 5;
    objective.objectiveId = 9;
    objective.achieved = true;
    const std::vector<uint8_t> report = Bytes(objective);
    ASSERT_EQ(report.size(), 25u);
    EXPECT_EQ(Word(report, 0), 122);
    EXPECT_EQ(Word(report, 8), -255);
    EXPECT_EQ(Word(report, 12), -1);
    EXPECT_EQ(Word(report, 16), 5);
    EXPECT_EQ(Word(report, 20), 9);
    EXPECT_EQ(report[24], 1);

    const std::vector<std::pair<const NetClass*, int32_t>> ids = {
        {&GNChangeStaffSupportAction::s_netClass, 102},  {&GNRequestStrikeAction::s_netClass, 105},
        {&GNOfferSurrenderAction::s_netClass, 106},      {&GNAcceptSurrenderAction::s_netClass, 107},
        {&GNSendLocationAdjustedReportAction::s_netClass, 120},
        {&GNSendTargetOutOfRangeReportAction::s_netClass, 121},
        {&GNSendObjectiveAchievedReportAction::s_netClass, 122}};
    for (const auto& [descriptor, id] : ids) {
        EXPECT_EQ(descriptor->GetId(), id);
        EXPECT_EQ(descriptor->GetParentId(), 101);
        EXPECT_TRUE(GetNetClassRegistry().IsRegistered(id));
    }
    EXPECT_THROW(GetNetClassRegistry().CreateMessage(100), NetAbstractMessageException);
    EXPECT_THROW(GetNetClassRegistry().CreateMessage(101), NetAbstractMessageException);
}

// Two submissions of one object queue two independent copies that name the
// same player; the submitted object stays the caller's and unchanged.
TEST_F(PlayerActions, EverySubmissionQueuesItsOwnCopy)
{
    GNRequestStrikeAction strike;
    strike.SetActingPlayer();
    strike.target = ZRPoint<int32_t>(1200, 3400);
    network.SubmitAction(strike);
    strike.target = ZRPoint<int32_t>(10, 20);
    network.SubmitAction(strike);
    EXPECT_EQ(strike.GetReferenceCount(), 0);
    CPtr<GNAction> first = network.PopNextAction();
    CPtr<GNAction> second = network.PopNextAction();
    EXPECT_FALSE(network.PopNextAction());
    auto* a = dynamic_cast<GNRequestStrikeAction*>(first.Get());
    auto* b = dynamic_cast<GNRequestStrikeAction*>(second.Get());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, &strike);
    EXPECT_EQ(a->target, ZRPoint<int32_t>(1200, 3400));
    EXPECT_EQ(b->target, ZRPoint<int32_t>(10, 20));
    EXPECT_EQ(a->GetActingPlayer(), human);
    EXPECT_EQ(b->GetActingPlayer(), human);
}

// The staff support is set on the player; the report actions file their
// reports and beep for the local player only; the objective report never beeps.
TEST_F(PlayerActions, ExecutingAppliesTheActionToTheModel)
{
    document->ChangeStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    document->SendLocationAdjustedReport(hq, true);
    document->SendTargetOutOfRangeReport(hq);
    const size_t reportsBefore = human->GetReports().size();
    ExecuteQueued();
    EXPECT_EQ(human->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
    ASSERT_EQ(human->GetReports().size(), reportsBefore + 2);
    EXPECT_STREQ(human->GetReports()[reportsBefore].Get()->GetText(),
                 "Sir, your orders have been adjusted to the nearest reachable location.");
    EXPECT_EQ(platform::TakeSoundLog().size(), 2u);

    // Another player's report on his own unit files to him, without the beep;
    // one on this player's unit files nothing at all.
    CPtr<ScenHumanPlayer> other(new ScenHumanPlayer());
    document->GetScenarioDatabase()->Add(other.Get());
    ScenCommand* opposing = nullptr;
    for (CPodClassIterator<ScenCommand> it(*document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        if (it.Current()->GetSide() != command->GetSide() && it.Current()->GetHQUnit())
            opposing = it.Current();
    ASSERT_NE(opposing, nullptr);
    other->SetCommand(opposing);
    for (ScenRealForce* unit : {opposing->GetHQUnit(), hq}) {
        GNSendTargetOutOfRangeReportAction remote;
        remote.SetActingPlayer(other.Get());
        remote.unitId = unit->GetObjectID();
        network.SubmitAction(remote);
    }
    ExecuteQueued();
    EXPECT_EQ(other->GetReports().size(), 1u);
    EXPECT_EQ(human->GetReports().size(), reportsBefore + 2);
    EXPECT_TRUE(platform::TakeSoundLog().empty());
    EXPECT_EQ(debug, std::vector<std::string>{"GNSendTargetOutOfRangeReportAction: unit " +
                                              std::to_string(hq->GetObjectID()) +
                                              " is not of the acting player's command."});
}

// A damaged or hostile peer's action: no acting player, or a unit or
// objective that this game does not hold. Nothing happens but a debug line.
TEST_F(PlayerActions, AnActionThatDoesNotResolveDoesNothing)
{
    const int32_t support = human->GetStaffSupport();
    GNChangeStaffSupportAction staff;
    staff.staffSupport = 1 - support;
    network.SubmitAction(staff);
    GNSendLocationAdjustedReportAction adjusted;
    adjusted.SetActingPlayer();
    adjusted.unitId = 987654;
    network.SubmitAction(adjusted);
    GNSendObjectiveAchievedReportAction objective;
    objective.SetActingPlayer();
    objective.unitId = hq->GetObjectID();
    objective.objectiveId = 987654;
    network.SubmitAction(objective);
    GNRequestStrikeAction strike;
    network.SubmitAction(strike);
    GNOfferSurrenderAction offer;
    network.SubmitAction(offer);
    const size_t reports = human->GetReports().size();
    ExecuteQueued();
    EXPECT_EQ(human->GetStaffSupport(), support);
    EXPECT_EQ(human->GetReports().size(), reports);
    EXPECT_TRUE(platform::TakeSoundLog().empty());
    EXPECT_EQ(debug, (std::vector<std::string>{
                         "GNChangeStaffSupportAction: the acting player is not in this game.",
                         "GNSendLocationAdjustedReportAction: no unit with id 987654 in this game.",
                         "GNSendObjectiveAchievedReportAction: no objective with id 987654 in this game.",
                         "GNRequestStrikeAction: the acting player is not in this game.",
                         "GNOfferSurrenderAction: the acting player is not in this game."}));
}

// A received action keeps its body: written again at the version it was read
// with it gives the same bytes, whatever this game holds, and it looks nothing
// up until it executes.
TEST_F(PlayerActions, AReceivedActionKeepsItsBytesAndResolvesWhenItExecutes)
{
    const int32_t support = human->GetStaffSupport();
    GNChangeStaffSupportAction staff;
    staff.SetActingPlayer();
    staff.staffSupport = 1 - support;
    for (int32_t version : {GNMemoryOutputNetWriteArchive::kCloneVersion, NetArchive::kConnectionVersion}) {
        std::vector<uint8_t> bytes;
        GNMemoryOutputNetWriteArchive out(bytes, version);
        CPtr<NetMessage> sent(new GNChangeStaffSupportAction(staff));
        out.TransferMessage(sent);
        // Another player id: not in this game, relayed as it came all the same.
        std::vector<uint8_t> stranger = bytes;
        stranger[12] ^= 0x55;
        for (const std::vector<uint8_t>& input : {bytes, stranger}) {
            GNMemoryInputNetReadArchive in(input, version);
            CPtr<NetMessage> read;
            in.TransferMessage(read);
            auto* received = dynamic_cast<GNChangeStaffSupportAction*>(read.Get());
            ASSERT_NE(received, nullptr);
            EXPECT_TRUE(received->HasBody());
            std::vector<uint8_t> relayed;
            GNMemoryOutputNetWriteArchive again(relayed, version);
            again.TransferMessage(read);
            EXPECT_EQ(relayed, input);
        }
        GNMemoryInputNetReadArchive in(bytes, version);
        CPtr<NetMessage> read;
        in.TransferMessage(read);
        EXPECT_EQ(human->GetStaffSupport(), support);
        dynamic_cast<GNAction&>(*read).Execute();
        EXPECT_EQ(human->GetStaffSupport(), 1 - support);
        human->SetStaffSupport(support);
    }
}

// A copy for the other machine is made at the connections' version: the
// writer thread sends the bytes it keeps as they are, reading nothing of the
// running game and writing nothing of the copy, which other threads read.
TEST_F(PlayerActions, ACopyMadeAtTheConnectionsVersionGoesOutAsTheBytesItKeeps)
{
    GNChangeStaffSupportAction staff;
    staff.SetActingPlayer();
    staff.staffSupport = 1 - human->GetStaffSupport();
    const auto written = [](GNAction& action, int32_t version) {
        std::vector<uint8_t> bytes;
        GNMemoryOutputNetWriteArchive out(bytes, version);
        int32_t id = action.GetClassId();
        out.Transfer(id);
        action.Serialise(out);
        return bytes;
    };
    const std::vector<uint8_t> fresh = written(staff, NetArchive::kConnectionVersion);
    CPtr<GNAction> copy = GNSinglePlayerNetwork::Clone(staff, NetArchive::kConnectionVersion);
    auto* kept = dynamic_cast<GNPlayerAction*>(copy.Get());
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->HasBody());
    // the class id and the marker, then the kept bytes alone
    EXPECT_EQ(fresh.size(), 8 + kept->GetBodySize());
    EXPECT_EQ(written(*copy, NetArchive::kConnectionVersion), fresh);
    EXPECT_EQ(kept->GetActingPlayer(), human);
}

// A received action keeps its bytes and the ids they name, not what reading
// them made: ten thousand queued reports and orders take a few megabytes.
TEST_F(PlayerActions, AReceivedActionHoldsLittleMoreThanItsBytes)
{
    GNSendTargetOutOfRangeReportAction report;
    report.SetActingPlayer();
    report.unitId = hq->GetObjectID();
    GNSendOrdersAction orders;
    orders.SetActingPlayer();
    for (GNPlayerAction* action : std::initializer_list<GNPlayerAction*>{&report, &orders}) {
        const std::vector<uint8_t> bytes = Bytes(*action);
        std::vector<CPtr<NetMessage>> held;
        held.reserve(10000);
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 10000; ++i) {
            GNMemoryInputNetReadArchive in(bytes);
            held.emplace_back();
            in.TransferMessage(held.back());
        }
        const size_t each = (mallinfo2().uordblks - before) / held.size();
        EXPECT_LT(each, 512u + bytes.size()) << action->GetNetClass().GetName();
    }
}

// Bytes that name an object of another class than the action wants, or a
// staff support other than 0 and 1, are refused: nothing in the game changes.
TEST_F(PlayerActions, ActionsNamingTheWrongClassOrAnUnknownValueAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::function<GNPlayerAction*()> make;
    };
    const int32_t commandId = command->GetObjectID();
    auto put = [](std::vector<uint8_t>& bytes, size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    };
    const std::vector<Case> cases = {
        {"player of class 80", [&](auto& b) { put(b, 8, 80), put(b, 12, commandId); },
         [] { auto* a = new GNChangeStaffSupportAction; a->staffSupport = 1; return a; }},
        {"staff support 2", [](auto& b) { b[16] = 2; },
         [] { auto* a = new GNChangeStaffSupportAction; a->staffSupport = 0; return a; }},
        {"unit that is a command", [&](auto& b) { put(b, 16, commandId); },
         [] { auto* a = new GNSendTargetOutOfRangeReportAction; return a; }},
    };
    human->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    const scentest::StateDigest before = scentest::ComputeStateDigest(*document->GetScenario());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPtr<GNPlayerAction> action(c.make());
        action->SetActingPlayer();
        std::vector<uint8_t> bytes = Bytes(*action);
        c.damage(bytes);
        GNMemoryInputNetReadArchive in(bytes);
        CPtr<NetMessage> read;
        in.TransferMessage(read);
        ASSERT_TRUE(read);
        dynamic_cast<GNAction&>(*read).Execute();
    }
    EXPECT_EQ(human->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
    EXPECT_EQ(scentest::ComputeStateDigest(*document->GetScenario()), before);
    EXPECT_EQ(debug.size(), cases.size());
    EXPECT_TRUE(platform::TakeSoundLog().empty());
}

// Preferences arrive from a peer and change nothing.
TEST_F(PlayerActions, APreferencesActionIsAcceptedWithoutEffect)
{
    EXPECT_EQ(GNChangePreferencesAction::s_netClass.GetId(), 108);
    EXPECT_EQ(GNChangePreferencesAction::s_netClass.GetParentId(), 101);
    GNChangePreferencesAction preferences;
    preferences.SetActingPlayer();
    EXPECT_EQ(Bytes(preferences).size(), 16u);
    const scentest::StateDigest before = scentest::ComputeStateDigest(*document->GetScenario());
    network.SubmitAction(preferences);
    ExecuteQueued();
    EXPECT_EQ(scentest::ComputeStateDigest(*document->GetScenario()), before);
    EXPECT_TRUE(debug.empty());
}

} // namespace

namespace {

// The single player's session: one user, id 0, every minute allowed; stopping
// without a game only empties the action list; the session is the program's
// until it goes.
TEST(SinglePlayerSession, HasOneUserAndNeverWaits)
{
    {
        GNSinglePlayerNetwork session(true);
        EXPECT_EQ(GetGameNetwork(), &session);
        EXPECT_TRUE(session.IsSavedGame());
        EXPECT_FALSE(session.IsMultiplayerGame());
        EXPECT_EQ(session.GetLocalUserId(), 0);
        std::vector<int32_t> ids;
        session.GetUserIds(ids);
        EXPECT_EQ(ids, (std::vector<int32_t>{0}));
        EXPECT_TRUE(session.MayStartNextMinute());
        GNOfferSurrenderAction offer;
        session.SubmitAction(offer);
        session.SubmitAction(offer);
        EXPECT_EQ(session.GetQueuedActionCount(), 2u);
        session.Stop();
        EXPECT_EQ(session.GetQueuedActionCount(), 0u);
        EXPECT_FALSE(session.PopNextAction());
        EXPECT_FALSE(session.HasGameDocument());
    }
    EXPECT_EQ(GetGameNetwork(), nullptr);
}

} // namespace
