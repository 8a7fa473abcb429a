// One player of a network game with nobody at the controls: host or joiner
// through the session's real start, its dialogs answered as a player would
// answer them (name, the host's address, the demo, the sides, a password,
// "Begin Game"), then the game at the top speed with the player's orders at
// set minutes, the state digest of every finished minute written to a file,
// one line each.
//
//   session_peer host|join|solo PORT NAME MINUTES DIGESTS [PASSWORD [OPTION...]]
//
// "solo" plays the demo alone through the single player's session, for a
// comparison of speed (PORT is ignored). After the last minute each role
// writes "play: <ms>", the time from the first minute's end to the last's.
//
// Options: "save=MINUTE:PATH" (host) pauses after that many minutes, saves the
// game at PATH, writes "at save: <digest>" (without the seed) and plays on;
// "open=PATH" (host) chooses that saved game in the lobby in place of the
// demo; "wrongfirst" answers the password check of a saved game wrongly once;
// "ownfolder" plays in the scratch folder, where the files it looks for are
// (the chooser lists the scenarios of its "Scenarios" folder);
// "seed=N" (host) starts the game with that seed, so that two runs play the
// same game; "nodigests" writes only the clock of each finished minute, for a
// timing of the game without this harness's own hash of the whole state (the
// game's own check of the two machines' minutes still runs); "noorders" gives
// none of the player's orders, whose minute depends on the traffic's timing;
// "watched" keeps the units' snapshots whole, as a player's display does,
// where by default the peer, which has none, keeps only what the game reads;
// "hostile=KIND:MINUTE" (joiner) sends, after that many minutes, one message
// no honest peer sends: "action" (the host's player's staff support changed),
// "speed" (user 0's speed), "password" (one for the host's player) or "report"
// (a minute beyond any grant), and writes "sent: KIND after <minutes played>".
//
// The host writes "heard: <what>" for each speed, password and player action
// its own client receives, and each role writes "own player: support=<n>
// password=<0|1>" after the last minute or the halt.
//
// Exit codes: 0 the minutes were played; 2 the start failed; 3 the game was
// halted (the text of the halt is written to standard error and after the
// digests, as "halted: <text>"; then the digest of the halted game, "at halt:
// <digest>", and that of the game it saved reopened as a two-player saved
// game, "reopened: <digest>", both without the seed, which no file keeps); 4
// it took too long; 1 bad arguments.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "SessionDialogSupport.h"
#include "support/RecordingAlerts.h"
#include "support/ScenarioBuilder.h"
#include "support/StateDigest.h"
#include "app/documents/GameDocument.h"
#include "app/documents/Win32GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/testing/FPDataDump.h"
#include "display/animation/GameAnimForceData.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRPlatformServices.h"
#include "frontend/FGSaveInProgress.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSNotification.h"
#include "platform/Profile.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/text.h"
#include "scenario/model/ScenScenario.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "session/game/GNActions.h"
#include "session/game/GNClientGameSetup.h"
#include "session/game/GNMultiPlayerNetwork.h"
#include "session/game/GNNewSelectionDialog.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNSessionResources.h"
#include "session/game/GNStepControl.h"
#include "session/game/MultiplayerGameSetupDialog.h"
#include "session/game/PlayerConfigDialog.h"
#include "session/game/ScenarioSetupDialog.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string DigestWithoutSeed(GameDocument& document)
{
    ScenScenario* scenario = document.GetScenario();
    if (!scenario)
        return "no scenario";
    scentest::StateDigest digest = scentest::ComputeStateDigest(*scenario);
    digest.seed = 0;
    return digest.ToString();
}

// The digest of each finished minute, taken on the game thread where the
// minute ends, the same point on both machines.
class DigestWriter {
public:
    DigestWriter(const std::string& path, int limit, bool digests)
        : m_out(path, std::ios::trunc), m_limit(limit), m_digests(digests)
    {
    }
    bool IsOpen() const { return m_out.is_open(); }
    void Minute(GameDocument* document)
    {
        ScenScenario* scenario = document ? document->GetScenario() : nullptr;
        if (!scenario)
            return;
        scentest::StateDigest digest;
        if (m_digests)
            digest = scentest::ComputeStateDigest(*scenario);
        else
            digest.clock = scenario->GetCurrentTime().GetMinutes();
        std::lock_guard<std::mutex> lock(m_mutex);
        // Either side may play on into the minutes granted while the other ends.
        if (minutes.load() >= m_limit)
            return;
        if (m_digests)
            m_out << digest.ToString() << '\n';
        else
            m_out << digest.clock << '\n';
        m_out.flush();
        lastClock = digest.clock;
        if (minutes.load() == 0)
            first = Clock::now();
        last = Clock::now();
        ++minutes;
    }
    void Line(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_out << text << '\n';
        m_out.flush();
    }
    std::atomic<int> minutes{0};
    std::atomic<uint32_t> lastClock{0};
    Clock::time_point first, last;

private:
    std::mutex m_mutex;
    std::ofstream m_out;
    int m_limit;
    bool m_digests;
};

template <class Session> class Peer : public Session {
public:
    template <class... A> Peer(DigestWriter& writer, A... args) : Session(args...), m_writer(writer) {}
    void OnMinuteCompleted() override
    {
        m_writer.Minute(this->GetGameDocument());
        Session::OnMinuteCompleted();
    }

private:
    DigestWriter& m_writer;
};

// The main window's part for the network: each wake delivers the events.
class WakeWindow : public platform::Window {
public:
    WakeWindow() : platform::Window("peer wake")
    {
        NetEventQueue::PushWakeTarget();
        NetEventQueue::SetWakeTarget(Handle(), NetEventQueue::kMainWindowWakeMessage);
    }
    ~WakeWindow() override { NetEventQueue::PopWakeTarget(); }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam, platform::LParam) override
    {
        if (message == NetEventQueue::kMainWindowWakeMessage)
            NetEventQueue::ProcessEvents();
        return 0;
    }
};

// Runs the next answer once the dialog that asks for it has opened.
struct Answers : platform::Window {
    Answers() : platform::Window("peer answers") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam w, platform::LParam l) override
    {
        if (message == platform::msg::User && !opened.empty()) {
            KSDialog* dialog = opened.front();
            opened.pop_front();
            answer(*dialog);
        }
        return platform::Window::WindowProc(message, w, l);
    }
    std::deque<KSDialog*> opened;
    std::function<void(KSDialog&)> answer;
};

// What the host's own client receives of the game's traffic that a joiner
// could forge; it handles nothing.
class HeardHook : public NetMessageHook {
public:
    explicit HeardHook(DigestWriter& writer) : m_writer(writer) {}
    bool OnMessage(NetMessage& message) override
    {
        if (message.GetClassId() == GNChangeGameSpeedMessage::kNetClassId) {
            const auto& speed = static_cast<GNChangeGameSpeedMessage&>(message);
            m_writer.Line("heard: speed " + std::to_string(speed.userId) + " " + std::to_string(speed.speed));
        } else if (message.GetClassId() == GNNewPasswordMessage::kNetClassId) {
            m_writer.Line("heard: password " + std::to_string(static_cast<GNNewPasswordMessage&>(message).playerId));
        } else if (auto* action = dynamic_cast<GNPlayerAction*>(&message)) {
            m_writer.Line("heard: action " + std::to_string(action->GetActingPlayerId()));
        }
        return false;
    }

private:
    DigestWriter& m_writer;
};

// The other side's human player in this machine's game.
ScenHumanPlayer* OtherHumanPlayer(GameDocument& document)
{
    ScenScenario* scenario = document.GetScenario();
    if (!scenario)
        return nullptr;
    for (CPodClassIterator<ScenHumanPlayer> it(*scenario->GetDatabase()); !it.AtEnd(); it.Next())
        if (ScenHumanPlayer* player = it.Current(); player &&
            player->GetClass().GetNumber() == PodClassNo::ScenHumanPlayer && player != document.GetHumanPlayer())
            return player;
    return nullptr;
}

std::string OwnPlayerLine(GameDocument& document)
{
    ScenHumanPlayer* player = document.GetHumanPlayer();
    if (!player)
        return "own player: none";
    return "own player: support=" + std::to_string(player->GetStaffSupport()) +
           " password=" + std::to_string(player->HasPassword() ? 1 : 0);
}

void PumpOnce()
{
    for (int i = 0; i < 1000 && platform::PumpOneMessage(); ++i) {
    }
    ZRDeferredNotifications::Deliver();
}

// Pumps until the condition holds; false after the time given. Between rounds
// it waits as the program's loop does, for the next message (the game
// thread's queued notifications and the network's events post one), so that
// the game thread waiting for a delivery is not held for a fixed sleep at
// every sub-step; the 1 ms bound still looks at conditions no message marks.
bool PumpUntil(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        PumpOnce();
        if (!condition())
            platform::WaitMessage(1);
    }
    return true;
}

void Type(KSDialog& dialog, std::uint32_t id, const std::string& text)
{
    if (KSControl* field = dialog.GetControl(id)) {
        field->SetControlText(text.c_str());
        dialog.ReceiveNotification(kKSNotify_TextChanged, field);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::cerr << "usage: session_peer host|join PORT NAME MINUTES DIGESTS [PASSWORD]\n";
        return 1;
    }
    const std::string role = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string name = argv[3];
    const int minutes = std::atoi(argv[4]);
    const std::string digests = argv[5];
    const std::string password = argc > 6 ? argv[6] : "";
    int saveMinute = 0;
    std::string savePath, openPath;
    bool wrongFirst = false, ownFolder = false, noOrders = false, fixedSeed = false, writeDigests = true,
         watched = false;
    int32_t seed = 0;
    std::string hostileKind;
    int hostileMinute = 0;
    for (int i = 7; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.rfind("save=", 0) == 0 && option.find(':') != std::string::npos) {
            saveMinute = std::atoi(option.c_str() + 5);
            savePath = option.substr(option.find(':') + 1);
        } else if (option.rfind("open=", 0) == 0) {
            openPath = option.substr(5);
        } else if (option == "wrongfirst") {
            wrongFirst = true;
        } else if (option == "ownfolder") {
            ownFolder = true;
        } else if (option.rfind("seed=", 0) == 0) {
            fixedSeed = true;
            seed = static_cast<int32_t>(std::strtol(option.c_str() + 5, nullptr, 10));
        } else if (option == "nodigests") {
            writeDigests = false;
        } else if (option == "noorders") {
            noOrders = true;
        } else if (option == "watched") {
            watched = true;
        } else if (option.rfind("hostile=", 0) == 0 && option.find(':') != std::string::npos) {
            hostileKind = option.substr(8, option.find(':') - 8);
            hostileMinute = std::atoi(option.c_str() + option.find(':') + 1);
            if (hostileKind != "action" && hostileKind != "speed" && hostileKind != "password" &&
                hostileKind != "report")
                return 1;
        } else {
            return 1;
        }
    }
    const bool hosting = role == "host";
    const bool solo = role == "solo";
    if ((!hosting && !solo && role != "join") || port <= 0 || minutes <= 0 ||
        (!hostileKind.empty() && (role != "join" || hostileMinute <= 0)) || (fixedSeed && !hosting))
        return 1;

    platform::SetTextEngine(platform::CreateFixedTextEngine());
    platform::SetDialogDisplay(platform::DialogDisplay::Headless);
    // Nobody sees the map: the units' snapshots keep only what the game reads,
    // unless asked to keep them whole as a player's display does.
    GameAnimForceData::SetUnwatched(!watched);
    scentest::RegisterClasses();
    // The program folder's demo is the host's; the joiner finds its own copy there too.
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    const std::string scratch = digests + ".d";
    std::filesystem::create_directories(scratch);
    FPDataDump::SetBaseFolder(scratch);
    platform::GetApplicationProfile().SetPath(scratch + "/profile.ini");
    CurrentDirectoryChanger folder(ownFolder ? scratch.c_str() : HALBERD_PROGRAM_DIR);
    if (!openPath.empty())
        SetSavedGameFileChooser([openPath](std::string& path, const std::string&, int) {
            path = openPath;
            return true;
        });

    DigestWriter writer(digests, minutes, writeDigests);
    if (!writer.IsOpen())
        return 1;
    testsupport::RecordingAlerts alerts(ZRAlertKind::Alert);
    // A lost host ends the game with a warning.
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    WakeWindow wake;
    // As the program's application object does: what the game thread queues
    // for this thread's observers wakes it.
    ZRDeferredNotifications::SetWakeThread(platform::CurrentThreadId());
    Answers answers;
    answers.answer = [&](KSDialog& dialog) {
        if (auto* lobby = dynamic_cast<MultiplayerGameSetupDialog*>(&dialog)) {
            if (!hosting)
                return; // the joiner waits for the host to begin
            const auto text = [lobby](std::uint32_t id) { return lobby->GetControl(id)->GetControlText(); };
            if (!PumpUntil([&] { return lobby->GetOpponentUserId() != -1; }, 60)) {
                lobby->CloseCancel();
                return;
            }
            lobby->ReceiveNotification(kKSNotify_ButtonTriggered,
                                       lobby->GetControl(openPath.empty() ? MultiplayerGameSetupDialog::kChooseScenario
                                                                          : MultiplayerGameSetupDialog::kChooseSavedGame));
            if (!PumpUntil([&] { return text(MultiplayerGameSetupDialog::kReadiness) ==
                                        MultiplayerGameSetupDialog::kReadyText; },
                           60)) {
                std::cerr << "not ready: " << text(MultiplayerGameSetupDialog::kReadiness) << '\n';
                lobby->CloseCancel();
                return;
            }
            lobby->ReceiveNotification(kKSNotify_ButtonTriggered,
                                       lobby->GetControl(MultiplayerGameSetupDialog::kBeginGame));
        } else if (auto* chooser = dynamic_cast<GNNewSelectionDialog*>(&dialog)) {
            chooser->ClickLine(0);
            chooser->CloseOK();
        } else if (dynamic_cast<NewPasswordDialog*>(&dialog)) {
            // No password is given by cancelling.
            if (password.empty()) {
                dialog.CloseCancel();
                return;
            }
            Type(dialog, NewPasswordDialog::kPasswordField, password);
            Type(dialog, NewPasswordDialog::kConfirmField, password);
            dialog.CloseOK();
        } else if (dynamic_cast<SinglePlayerSetupDialog*>(&dialog)) {
            dialog.CloseOK();
        } else if (dynamic_cast<CheckPasswordDialog*>(&dialog)) {
            Type(dialog, CheckPasswordDialog::kPasswordField, wrongFirst ? password + "x" : password);
            wrongFirst = false;
            dialog.CloseOK();
        } else if (dynamic_cast<PlayerConfigDialog*>(&dialog)) {
            Type(dialog, PlayerConfigDialog::kNameField, name);
            dialog.CloseOK();
        } else {
            dialog.CloseCancel();
        }
    };
    SetSessionDialogObserver([&](KSDialog& dialog) {
        answers.opened.push_back(&dialog);
        platform::PostMessage(answers.Handle(), platform::msg::User);
    });

    std::unique_ptr<GNNetwork> session;
    if (solo)
        session = std::make_unique<Peer<GNSinglePlayerNetwork>>(writer, false);
    else if (hosting) {
        auto master = std::make_unique<Peer<GNMasterNetwork>>(writer, port);
        if (fixedSeed)
            master->FixStartStamp(seed);
        // First among the client's hooks, so that it sees what the others handle.
        static_cast<GNClient&>(*master).AddHook(std::make_unique<HeardHook>(writer));
        session = std::move(master);
    }
    else
        session = std::make_unique<Peer<GNSlaveNetwork>>(writer, port, std::string("127.0.0.1"));
    // A joiner that comes before the host listens is told so and tries again.
    const auto started = Clock::now();
    bool ok = false;
    for (;;) {
        ok = session->Start();
        if (ok || hosting || solo || Clock::now() - started > std::chrono::seconds(60))
            break;
    }
    // The observer stays: a saved game's password is asked once the game waits
    // for its first minute.
    if (!ok || !session->GetGameDocument()) {
        for (const std::string& text : alerts.texts)
            std::cerr << "alert: " << text << '\n';
        return 2;
    }
    // What the start told the player, such as a wrong password.
    for (const std::string& text : alerts.texts)
        writer.Line("alert: " + text);
    GameDocument* document = session->GetGameDocument();
    const std::string lostSave = scratch + "/lost.hbg";
    std::filesystem::remove(lostSave);
    session->SetLostConnectionSavePath(lostSave);
    session->SetGameActive(true);
    // Looked up while this side's speed still holds the game.
    ScenHumanPlayer* hostsPlayer = hostileKind.empty() ? nullptr : OtherHumanPlayer(*document);
    if (!hostileKind.empty() && !hostsPlayer)
        return 1;
    const int32_t hostsSupport = hostsPlayer ? hostsPlayer->GetStaffSupport() : 0;
    document->SetGameSpeed(4);

    const size_t alertsAtStart = alerts.texts.size();
    const size_t warningsAtStart = warnings.texts.size();
    // The host's check of a saved game's password is answered while the game
    // waits for its first minute: what it tells is no halt.
    const auto haltAlert = [&] {
        for (size_t i = alertsAtStart; i < alerts.texts.size(); ++i)
            if (alerts.texts[i] != GNClientGameSetupManager::kInvalidPasswordText)
                return true;
        return false;
    };
    const auto halted = [&] {
        return haltAlert() || warnings.texts.size() > warningsAtStart || !document->IsGameRunning();
    };
    const auto writePasswordAlerts = [&] {
        for (size_t i = alertsAtStart; i < alerts.texts.size(); ++i)
            if (alerts.texts[i] == GNClientGameSetupManager::kInvalidPasswordText)
                writer.Line("alert: " + alerts.texts[i]);
    };
    // The player's orders at set minutes, each a change of its staff support:
    // they travel through the host and are executed at the same minute's end
    // on both machines, or the digests part.
    std::vector<int> orders = hosting || solo ? std::vector<int>{10, 70, 150} : std::vector<int>{30, 110, 200};
    if (noOrders)
        orders.clear();
    auto* netClient = dynamic_cast<GNClient*>(session.get());
    const auto sendHostile = [&] {
        if (hostileKind == "action") {
            GNChangeStaffSupportAction order;
            order.SetActingPlayer(hostsPlayer);
            order.staffSupport = hostsSupport == 0 ? 1 : 0;
            session->SubmitAction(order);
        } else if (hostileKind == "speed") {
            CPtr<GNChangeGameSpeedMessage> speed(new GNChangeGameSpeedMessage);
            speed->userId = 0;
            speed->speed = 3;
            netClient->Send(speed.Get());
        } else if (hostileKind == "password") {
            CPtr<GNNewPasswordMessage> message(new GNNewPasswordMessage);
            message->SetPlayer(hostsPlayer);
            message->password = "AAAAAAAA";
            netClient->Send(message.Get());
        } else {
            // The host grants at most this many minutes past the first one
            // not yet confirmed, which this side has not yet reported.
            CPtr<GNStartingNextMinuteMessage> report(new GNStartingNextMinuteMessage);
            report->clock = ZRDateTime(writer.lastClock.load() + 2 + GNStepControl::kLead);
            netClient->Send(report.Get());
        }
        writer.Line("sent: " + hostileKind + " after " + std::to_string(writer.minutes.load()));
    };
    const bool played = PumpUntil(
        [&] {
            if (hostileMinute > 0 && writer.minutes.load() >= hostileMinute) {
                hostileMinute = 0;
                sendHostile();
            }
            if (!orders.empty() && writer.minutes.load() >= orders.front()) {
                orders.erase(orders.begin());
                if (ScenHumanPlayer* player = document->GetHumanPlayer()) {
                    GNChangeStaffSupportAction order;
                    order.SetActingPlayer(player);
                    order.staffSupport = player->GetStaffSupport() == 0 ? 1 : 0;
                    session->SubmitAction(order);
                }
            }
            if (saveMinute > 0 && writer.minutes.load() >= saveMinute) {
                saveMinute = 0;
                // As the game window saves: paused (on both machines), saved,
                // then on at the speed it had.
                document->SetGameSpeed(0);
                bool saved = false;
                {
                    FGSaveInProgress::Scope saving;
                    writer.Line("at save: " + DigestWithoutSeed(*document));
                    saved = document->SaveGame(savePath);
                }
                if (!saved)
                    writer.Line("at save: failed");
                document->SetGameSpeed(4);
            }
            return writer.minutes.load() >= minutes || halted();
        },
        600);
    writePasswordAlerts();
    if (writer.minutes.load() < minutes && halted()) {
        // What the halt said, or that the game just ended.
        std::string text = "the game ended";
        if (haltAlert())
            text = alerts.texts.back();
        else if (warnings.texts.size() > warningsAtStart)
            text = warnings.texts.back();
        std::cerr << "halted: " << text << '\n';
        writer.Line("halted: " + text);
        // The halt's own save runs after the text is shown, and a minute the
        // game thread had begun may still be finishing: the halted state is
        // read once the save is written, with the loop held as a save holds it.
        PumpUntil([&] { return std::filesystem::exists(lostSave) && !FGSaveInProgress::IsSet(); }, 30);
        {
            FGSaveInProgress::Scope reading;
            writer.Line("at halt: " + DigestWithoutSeed(*document));
            writer.Line(OwnPlayerLine(*document));
        }
        session->SetGameActive(false);
        session->Stop();
        session.reset();
        try {
            std::unique_ptr<Win32GameDocument> reopened = CreateGameDocumentForSavedGame(lostSave, 2);
            writer.Line("reopened: " + DigestWithoutSeed(*reopened));
        } catch (const std::exception& e) {
            writer.Line(std::string("reopened: failed: ") + e.what());
        }
        return 3;
    }
    if (ScenHumanPlayer* player = document->GetHumanPlayer())
        std::cerr << "staff support at the end: " << player->GetStaffSupport() << '\n';
    writer.Line(OwnPlayerLine(*document));
    // Neither side leaves before both have played the last minute: the host
    // goes once the joiner has reported it, the joiner once the host has gone.
    if (played && hosting) {
        if (auto* server = dynamic_cast<GNServer*>(session.get()))
            PumpUntil([&] { return server->GetStepControl().GetFirstUnconfirmed().GetMinutes() > writer.lastClock; },
                      60);
    } else if (played && !solo) {
        if (auto* client = dynamic_cast<GNClient*>(session.get()))
            PumpUntil([&] { return !client->IsConnected(); }, 60);
    }
    if (played && hosting)
        if (auto* server = dynamic_cast<GNServer*>(session.get()))
            writer.Line("busiest minute: " + std::to_string(server->GetBusiestMinute()));
    if (played)
        writer.Line("play: " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(writer.last - writer.first).count()));
    session->SetGameActive(false);
    session->Stop();
    return played ? 0 : 4;
}
