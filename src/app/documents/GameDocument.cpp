/*
 * Runs a game on top of an open scenario document: it assigns the players, prepares the scenario,
 * its animation and the plan, then starts an event thread driven by a speed manager. Both notify
 * the document, which passes chosen clock events on to its own observers. What the player orders,
 * requests or reports leaves as an action through the network session instead of changing the
 * scenario here. Stopping takes the thread down before the speed manager it works with, and most
 * speed calls do nothing or give a zero value while there is no manager.
 */
#include "app/documents/GameDocument.h"

#include <cstdint>
#include <string>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/GameSpeedManager.h"
#include "app/documents/GameStartupException.h"
#include "app/orders/GamePlan.h"
#include "app/shell/WindowFactory.h"
#include "app/testing/TestRunHarness.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "foundation/pod/PodClassNumbers.h"
#include "session/game/GNSendOrdersAction.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/model/SideEndGameSummary.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNActions.h"
#include "session/game/GNNetwork.h"
#include "simulation/ScenReinforcement.h"

namespace {

const ZRDateTime kNoTime{0};

// Without a network the local player is number 0, the same id StartGameLoop registers with the
// speed manager in that case.
int32_t LocalUserId()
{
    const GNNetwork* network = GetGameNetwork();
    return network ? network->GetLocalUserId() : 0;
}

// The action goes to every player through the session, which copies it.
void Submit(GNAction& action)
{
    // Without a network the action goes nowhere and the caller is not told.
    if (GNNetwork* network = GetGameNetwork())
        network->SubmitAction(action);
}

// Asks the database for each entry whose object is not in memory yet; a null database is allowed
// and leaves nothing to do.
void LoadEveryObject(CPodDatabase* database)
{
    if (!database)
        return;
    for (CPodEntryIterator it(*database); !it.AtEnd(); it.Next())
        if (!it.GetEntry().object.Get())
            database->GetObject(it.GetClassNumber(), it.GetObjectID());
}

// The first player the class walk yields. The single-player start plays as this one, while the
// multiplayer start uses the result just to check that there is one.
ScenHumanPlayer* FirstHumanPlayer(CPodDatabase& database)
{
    for (CPodClassIterator<ScenHumanPlayer> it(database); !it.AtEnd(); it.Next())
        if (ScenHumanPlayer* player = it.Current())
            return player;
    return nullptr;
}

// A name from a stored option; an option outside the list has none.
template <size_t N>
const char* NameOf(const char* const (&names)[N], int option)
{
    return option >= 0 && static_cast<size_t>(option) < N ? names[option] : "";
}

// Both lists are indexed by the stored option, so their order is part of the saved data's meaning:
// weather option 1 is "Worse Weather", and option 4 gives empty text.
const char* const kWeatherNames[] = {"Better Weather", "Worse Weather", "Seasonal Weather", "Historical Weather"};
const char* const kSupplyNames[] = {"Normal Supply", "More Supply", "Less Supply"};

// Each bound belongs to the band above it: 0.25 is already "Partial", 0.6 is "Regular", and 1.0 or
// more is "Painfully Realistic".
const char* DelayBandName(CPodFloat factor)
{
    if (factor < CPodFloat(0.25))
        return "None";
    if (factor < CPodFloat(0.5))
        return "Partial";
    if (factor < CPodFloat(0.75))
        return "Regular";
    if (factor < CPodFloat(1.0))
        return "Realistic";
    return "Painfully Realistic";
}

// A side without a schedule reads "None", which differs from a schedule with an unknown favour:
// that gives empty text.
std::string ReinforcementText(const ScenSide& side)
{
    const ScenReinforcementSchedule* schedule = side.GetReinforcementSchedule();
    if (!schedule)
        return "None";
    switch (schedule->GetFavour()) {
    case ScenSide::kStandardReinforcements:
        return "Standard";
    case ScenSide::kFavourOwnSide:
        return std::string("Favour ") + side.GetName();
    case ScenSide::kFavourOpposingSide: {
        const ScenSide* opposing = side.GetOpposingSide();
        return std::string("Favour ") + (opposing ? opposing->GetName() : "");
    }
    default:
        return "";
    }
}

// Follows the chain from the side's top force to its command and that command's player; a gap at
// any step gives an empty name.
std::string CommandingPlayerName(const ScenSide& side)
{
    const ScenRealForce* top = side.GetTopForce();
    const ScenCommand* command = top ? top->GetCommand() : nullptr;
    const ScenPlayer* player = command ? command->GetPlayer() : nullptr;
    return player ? player->GetName() : "";
}

} // namespace

GameDocument::GameDocument()
{
    // This hook and the plan's services belong to the program, not to one document, and
    // constructing a document sets them again. The functions capture nothing, so they hold no
    // pointer to a document that may since have closed.
    ObjectiveReportSubmitter() = [](GameDocument& document, CPodPersistent* force, CPodPersistent* objective,
                                    bool achieved) { document.SubmitObjectiveAchievedReport(force, objective, achieved); };
    // The plan's calls up go to whichever document is current.
    GamePlanServices& services = GamePlan::Services();
    services.isGame = [] { return ScenarioDocument::CurrentIsGame(); };
    services.isGamePaused = [] {
        auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
        return game && game->IsPaused();
    };
    services.sendOrders = [] {
        if (auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()))
            game->SendOrders();
    };
    // With no game open or no human player in it, the answer is true for every unit, so the plan
    // is not restricted.
    services.commandsUnit = [](const ScenRealForce& unit) {
        const GameDocument* game = GameDocument::GetCurrent();
        const ScenHumanPlayer* player = game ? game->GetHumanPlayer() : nullptr;
        return !player || IsUnitOfPlayer(*player, unit);
    };
    services.restAfterBombard = [] {
        const GameDocument* game = GameDocument::GetCurrent();
        return game && game->IsRestAfterBombard();
    };
    services.reportLocationAdjusted = [](ScenBaseForce* force, bool ownOrders) {
        if (auto* game = GameDocument::GetCurrent())
            game->SendLocationAdjustedReport(force, ownOrders);
    };
    services.reportTargetOutOfRange = [](ScenBaseForce* force) {
        if (auto* game = GameDocument::GetCurrent())
            game->SendTargetOutOfRangeReport(force);
    };
    services.playerSide = []() -> ScenSide* {
        ScenarioDocument* document = ScenarioDocument::GetCurrent();
        return document ? document->GetPlayerSide() : nullptr;
    };
}

// Either object is enough to need a stop, which also covers a start that got no further than
// creating the speed manager.
void GameDocument::ReleaseGame()
{
    if (m_eventThread || m_speedManager)
        StopRunningGame();
}

// The scenario database must already be open, as it is used without a check. A missing human
// player is found before the working window appears.
void GameDocument::StartSinglePlayerGame(bool savedGame)
{
    CPodDatabase& database = *GetScenarioDatabase();
    ScenHumanPlayer* human = FirstHumanPlayer(database);
    if (!human)
        throw GameStartupException("No human players found, can't start the game!");
    ZRWorkingWindowDisplay working("Starting Single Player Game", "Please wait while game is initialised");
    LoadGame(human, savedGame);
    ZRWorkingWindowDisplay::SetStatus("Initialisation complete");
}

// The caller chooses the player this machine plays; the database check merely ensures that some
// human player exists. A null player is passed on and leaves this document without a command or
// side.
void GameDocument::StartMultiplayerGame(ScenHumanPlayer* humanPlayer, bool savedGame)
{
    if (!FirstHumanPlayer(*GetScenarioDatabase()))
        throw GameStartupException("No human players found, can't start the game!");
    ZRWorkingWindowDisplay working("Starting Multiplayer Game", "Please wait while game is initialised");
    LoadGame(humanPlayer, savedGame);
    ZRWorkingWindowDisplay::SetStatus("Initialisation complete");
}

// The order of the steps matters: players, scenario, animation, plan, units, data and last the
// event thread. A failure is thrown as GameStartupException before the loop starts.
void GameDocument::LoadGame(ScenHumanPlayer* humanPlayer, bool savedGame)
{
    // Comes first because later steps read what it sets: RefreshPlan hands the plan the player's
    // side and reads the human player's orders.
    SetupPlayers(humanPlayer);
    InitialiseAfterOpen();
    ScenScenario* scenario = GetScenario();
    if (!scenario)
        throw GameStartupException("This is not a valid Halberd scenario!");
    // A saved game resumes as it stands. A new one must have a readable summary, and a summary
    // without a name takes the scenario's display name, which is written back to the database too.
    if (savedGame) {
        scenario->ResumeSavedGame();
    } else {
        ScenarioSummary summary;
        if (!summary.Read(*GetScenarioDatabase()))
            throw GameStartupException("This is not a valid Halberd scenario!");
        if (summary.name.empty()) {
            scenario->SetName(scenario->GetDisplayName());
            summary.name = scenario->GetDisplayName();
            summary.Write(*GetScenarioDatabase());
        }
        scenario->PrepareNewGame();
    }
    ZRRandom::SetFlag(false);
    BuildAnimationObjects();
    ZRRandom::SetFlag(true);
    Attach(&GameAnimManager::GetInstance());
    // Numbering restarts for the new game, so the tasks in saved player plans get their ids
    // renumbered before RefreshPlan reads them.
    ResetGameTaskIDs();
    if (savedGame)
        for (CPodClassIterator<ScenPlayerPlan> it(*GetScenarioDatabase()); !it.AtEnd(); it.Next())
            if (ScenPlayerPlan* plan = it.Current())
                plan->RenumberGameIds();
    RefreshPlan(false);
    // The units take up what they show and, once the plan holds the sides'
    // trees, their places in the order of battle.
    for (const CPodIDPtr<ScenSide>& side : scenario->GetSides())
        if (GameAnimRealForceHandler* units = side.Get() ? side.Get()->GetRealForceAnimHandler() : nullptr) {
            units->RefreshAllUnits(false);
            units->Regroup(false);
        }
    // The once-a-minute notice expires the plan's fire tasks.
    if (GamePlan* plan = GetGamePlan())
        Attach(plan);
    // The three databases are read into memory before the event thread exists, so this walk over
    // their entries does not run beside the game loop.
    ZRWorkingWindowDisplay::SetStatus("Loading data files");
    LoadEveryObject(GetScenarioDatabase());
    LoadEveryObject(GetEstabDatabase());
    LoadEveryObject(GetMapDatabase());
    StartGameLoop();
}

// Builds for the player's side, so SetupPlayers must have run before it.
void GameDocument::BuildGameAnimation()
{
    GameAnimObjectBuilder builder(GetPlayerSide());
    builder.BuildForSide();
}

// Starting over a running game stops that one first, so there is at most one thread and one speed
// manager. The document attaches itself to both before the thread starts and therefore misses none
// of its notices.
void GameDocument::StartGameLoop()
{
    if (m_eventThread || m_speedManager)
        StopRunningGame();
    m_speedManager = new GameSpeedManager();
    m_speedManager->Attach(this);
    // The speed manager needs an entry for each participant: the session's user ids, or the single
    // id 0 without a network.
    std::vector<int32_t> ids;
    if (const GNNetwork* network = GetGameNetwork())
        network->GetUserIds(ids);
    else
        ids.push_back(0);
    for (int32_t id : ids)
        m_speedManager->AddPlayer(id);
    m_eventThread = new GameEventThread(m_speedManager);
    m_eventThread->Attach(this);
    m_eventThread->Start();
    m_gameRunning = true;
}

// Takes the human player's command and side, both null without a player, then gives each command
// that has no player a computer one. Commands that already have a player keep it, as in a saved
// game whose players were stored.
void GameDocument::SetupPlayers(ScenHumanPlayer* humanPlayer)
{
    m_humanPlayer = humanPlayer;
    m_playerCommand = humanPlayer ? humanPlayer->GetCommand() : nullptr;
    m_playerSide = m_playerCommand ? m_playerCommand->GetSide() : nullptr;
    CPodDatabase& database = *GetScenarioDatabase();
    for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next()) {
        ScenCommand* command = it.Current();
        if (!command || command->GetPlayer())
            continue;
        // The smart pointer holds the new player while it is added to the database and set up.
        CPtr<ScenComputerPlayer> player(static_cast<ScenComputerPlayer*>(ScenComputerPlayer::StaticClass().Create()));
        database.Add(player.Get());
        player->SetCommand(command);
        player->SetName("Computer");
    }
}

// Can be called with either object missing, and clears both pointers so that a second call finds
// nothing to delete.
void GameDocument::StopRunningGame()
{
    // The thread was given the speed manager's pointer, so it must be stopped and deleted before
    // the manager is.
    if (m_eventThread) {
        m_eventThread->Stop();
        delete m_eventThread;
        m_eventThread = nullptr;
    }
    delete m_speedManager;
    m_speedManager = nullptr;
    if (GameAnimManager::HasInstance())
        Detach(&GameAnimManager::GetInstance());
    // EndGame makes the same call, so a game that ends and is then stopped reaches the harness
    // twice.
    TestRunHarness::GetInstance().OnGameStopped();
    if (FPAnimation* animation = FPAnimation::GetInstance())
        animation->StopSounds();
    m_gameRunning = false;
}

// Receives the notices of the event thread and the speed manager. The harness and the order
// markers are served before the document's observers are told.
void GameDocument::ForwardNotification(int code, void* argument)
{
    if (code == kMinuteCompletedAfter)
        TestRunHarness::GetInstance().OnMinuteAdvanced();
    // The order markers follow the units once a game minute: the manager's
    // minute walk updates a handler it holds.
    if (code == kMinuteCompleted)
        if (GameAnimGameTaskHandler* handler = GetGameTaskHandler(); handler && !handler->GetManager())
            handler->MinuteUpdate();
    // The listed codes are repeated to this document's observers. The base class still receives
    // all codes, including those dropped here.
    switch (code) {
    case kMinuteCompleted:
    case kMinuteCompletedAfter:
    case kSubStepCompleted:
    case kTickEnded:
    case kAppliedSpeedChanged:
        Notify(code, argument);
        break;
    default:
        break;
    }
    ScenarioDocument::Update(code, argument);
}

// Works once per game: after the first call, or while the document is closing, it returns at once.
// The flag is set before the warning and the notice, so a call made from either of them does
// nothing.
void GameDocument::EndGame(const char* message)
{
    if (m_closing || m_gameEnded)
        return;
    m_gameEnded = true;
    // A player who is leaving gets no warning, and the observers receive a null message.
    if (m_playerLeaving)
        message = nullptr;
    TestRunHarness::GetInstance().OnGameStopped();
    // Goes to the speed manager directly rather than through SetGameSpeed, so the remembered speed
    // stays as it was, and neither the network nor the kLocalSpeedChanged observers are told.
    if (m_speedManager)
        m_speedManager->SetPlayerSpeed(LocalUserId(), 0);
    if (message)
        ZRWarning warning(message);
    Notify(kGameEnded, const_cast<char*>(message));
}

// An alert ends the game too. EndGame gets no message so that the player sees the alert alone; its
// notice goes out before the alert's own.
void GameDocument::ShowAlert(const std::string& text)
{
    if (m_closing)
        return;
    EndGame(nullptr);
    ZRAlert alert(text);
    // The pointer belongs to the caller's string, so an observer that wants to keep the text must
    // copy it during the call.
    Notify(kAlertShown, const_cast<char*>(text.c_str()));
}

// Refused under total staff management, after this document has ended the game, or once the
// scenario itself is over; without a scenario the last test does not refuse.
bool GameDocument::CanGiveOrders() const
{
    if (m_humanPlayer && m_humanPlayer->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement)
        return false;
    if (m_gameEnded)
        return false;
    const ScenScenario* scenario = ScenScenario::Get();
    return !(scenario && scenario->IsGameOver());
}

bool GameDocument::HasOpponentOfferedSurrender() const
{
    const ScenSide* opposing = m_playerSide ? m_playerSide->GetOpposingSide() : nullptr;
    return opposing && opposing->GetSurrenderState() == ScenSide::kSurrenderOffered;
}

// The plan's groups are rebuilt before the units regroup, because the units take their places from
// those groups. Observers are told last, whichever steps were asked for.
void GameDocument::OnPlanChanged(bool tidyPlan, bool refreshFlag, bool refreshUnits)
{
    if (tidyPlan)
        if (GamePlan* plan = GetGamePlan())
            plan->RebuildGroups();
    // The player's units take their places in the order of battle the plan now gives.
    if (refreshUnits && m_playerSide)
        if (GameAnimRealForceHandler* units = m_playerSide->GetRealForceAnimHandler())
            units->Regroup(refreshFlag);
    Notify(kPlanChanged, nullptr);
}

// Cleans the plan, captures it in one action and then marks it as unchanged.
void GameDocument::SendPlanOrders()
{
    GamePlan* plan = GetGamePlan();
    if (!plan)
        return;
    // Tasks of lost forces and expired fire tasks must go before CaptureOrders, or they would be
    // sent with the rest; the groups are rebuilt from what remains.
    plan->RemoveTasksOfLostForces();
    plan->ExpireFireTasks();
    plan->RebuildGroups();
    GNSendOrdersAction action;
    action.SetActingPlayer();
    action.CaptureOrders(*plan);
    Submit(action);
    TestRunHarness& harness = TestRunHarness::GetInstance();
    if (harness.IsTestRunActive()) {
        harness.LogLine() << "Plan sent with " << plan->GetTasks().size() << " orders" << std::endl;
        // Each changed order: where its unit stands and where it is sent, so
        // that a play test can tell at the end whether the unit went there.
        for (const GameTask* task : plan->GetTasks()) {
            const ScenRealForce* unit = task ? task->GetForce() : nullptr;
            if (!unit || task->GetChangeLevel() == 0 || task->GetWaypointCount() == 0)
                continue;
            const ZRPoint<int32_t> to = task->GetWaypoint(task->GetWaypointCount() - 1);
            harness.LogLine() << "Order for " << unit->GetName() << " at " << unit->GetLocation().GetX() << ","
                              << unit->GetLocation().GetY() << " to " << to.GetX() << "," << to.GetY() << " move rate "
                              << task->GetMoveRate() << std::endl;
            // and its facing (in 4096ths of a radian) and requested start
            harness.LogLine() << "Order of " << unit->GetName() << " faces "
                              << (task->IsFacingAutomatic() ? std::string("auto")
                                                            : std::to_string(task->GetFacing().GetRaw()))
                              << ", starts at minute " << task->GetStartAtTime().GetMinutes() << std::endl;
        }
    }
    // Has to follow the test log above, which uses the change levels to pick the orders it writes.
    plan->ClearChanges();
}

// A reset just empties the plan. Otherwise the plan takes the player's side first and then the
// human player's stored orders; without a human player it gets the side alone.
void GameDocument::RefreshPlan(bool reset)
{
    GamePlan* plan = GetGamePlan();
    if (!plan)
        return;
    if (reset) {
        plan->RemoveAllTasks(true);
        return;
    }
    plan->SetSide(m_playerSide);
    if (m_humanPlayer)
        plan->RefreshFromPlayerPlan(*m_humanPlayer);
}

// Submits the request and changes nothing here, like the other action methods below.
void GameDocument::RequestStrike(const ZRPoint<int32_t>& target)
{
    GNRequestStrikeAction action;
    action.SetActingPlayer();
    action.target = target;
    Submit(action);
}

void GameDocument::ChangeStaffSupport(int32_t staffSupport)
{
    GNChangeStaffSupportAction action;
    action.SetActingPlayer();
    action.staffSupport = staffSupport;
    Submit(action);
}

// A null force is sent as unit id 0.
void GameDocument::SendLocationAdjustedReport(CPodPersistent* force, bool ownOrders)
{
    GNSendLocationAdjustedReportAction action;
    action.SetActingPlayer();
    action.unitId = force ? force->GetObjectID() : 0;
    action.ownOrders = ownOrders;
    Submit(action);
}

void GameDocument::SendTargetOutOfRangeReport(CPodPersistent* force)
{
    GNSendTargetOutOfRangeReportAction action;
    action.SetActingPlayer();
    action.unitId = force ? force->GetObjectID() : 0;
    Submit(action);
}

void GameDocument::SubmitObjectiveAchievedReport(CPodPersistent* force, CPodPersistent* objective, bool achieved)
{
    // Every machine evaluates every objective; only the machine of the side's
    // own player reports it, or each report would reach that player twice and
    // the other machine's would name units it does not command.
    const auto* unit = dynamic_cast<const ScenRealForce*>(force);
    // A null force, or an object that is not a ScenRealForce, fails the cast and is not reported,
    // as is a unit of another player.
    if (!m_humanPlayer || !unit || !IsUnitOfPlayer(*m_humanPlayer, *unit))
        return;
    GNSendObjectiveAchievedReportAction action;
    action.SetActingPlayer();
    action.unitId = force ? force->GetObjectID() : 0;
    action.objectiveId = objective ? objective->GetObjectID() : 0;
    action.achieved = achieved;
    Submit(action);
}

void GameDocument::OfferSurrender()
{
    GNOfferSurrenderAction action;
    action.SetActingPlayer();
    Submit(action);
}

void GameDocument::AcceptSurrender()
{
    GNAcceptSurrenderAction action;
    action.SetActingPlayer();
    Submit(action);
}

// Appends to the summary and leaves all outputs untouched without a scenario. The two debriefing
// texts are filled just when the player has a side.
void GameDocument::GetGameSummaryText(std::string& first, std::string& second, std::string& summary,
                                      SideEndGameSummary records[2])
{
    ScenScenario* scenario = GetScenario();
    if (!scenario)
        return;
    // The formatter reuses one buffer per thread, so each time is copied into a string in a
    // statement of its own; two calls in one expression could show the same time twice.
    summary += std::string("Start: ") + FormatGameDateTime(scenario->GetStartTime());
    summary += std::string(" End: ") + FormatGameDateTime(scenario->GetEndTime()) + "\n";
    summary += std::string("Weather: ") + NameOf(kWeatherNames, scenario->GetWeatherMode()) + "\n";
    summary += std::string("Orders Delay: ") + DelayBandName(scenario->GetDelayFactor()) + "\n\n";
    summary += std::string("Ended At: ") + FormatGameDateTime(scenario->GetCurrentTime()) + "\n\n";
    if (m_playerSide)
        m_playerSide->GetDebriefing(first, second);
    int index = 0;
    for (const CPodIDPtr<ScenSide>& entry : scenario->GetSides()) {
        ScenSide* side = entry.Get();
        if (!side)
            continue;
        // There is room for two records. A further side would still get its lines of text, and
        // null entries use up no place.
        if (index < 2)
            side->FillEndGameSummary(records[index]);
        ++index;
        summary += std::string(side->GetName()) + ": " + CommandingPlayerName(*side) + "\n";
        summary += "Reinforcements: " + ReinforcementText(*side) + "\n";
        summary += std::string("Supplies: ") + NameOf(kSupplyNames, side->GetSupplyLevel()) + "\n\n";
    }
}

// Gathers the texts first, then reveals the enemy, tells the observers and opens the dialog. The
// result is the dialog's, or 1 when there is no window factory or scenario to show it.
int GameDocument::ShowEndGame()
{
    TestRunHarness::GetInstance().OnGameOver();
    std::string first;
    std::string second;
    std::string summary;
    SideEndGameSummary records[2];
    GetGameSummaryText(first, second, summary, records);
    // The player sees where the enemy really stood.
    if (ScenSide* side = GetPlayerSide())
        if (GameAnimEnemyForceHandler* contacts = side->GetEnemyForceAnimHandler()) {
            // Held just for the reveal: the lock is released before the observers are notified and
            // the dialog opens.
            ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
            contacts->RevealAll();
        }
    Notify(kEndGameOpening, nullptr);
    WindowFactory* factory = WindowFactory::GetInstance();
    ScenScenario* scenario = GetScenario();
    if (!factory || !scenario)
        return 1;
    ScenSide* side = m_playerSide;
    const std::string picture = side ? side->GetSignatureImagePath() : "";
    const std::string fallback = side ? side->GetDefaultSignatureImagePath() : "";
    // The dialog receives 0 for an allied player and 1 for any other, including a player without a
    // side.
    return factory->ShowEndGameDialog(scenario->GetDisplayName(), first, second, summary, picture, fallback,
                                      side && side->IsAllied() ? 0 : 1, side ? side->GetVictoryResult() : 0,
                                      records);
}

// Setting the present speed again does nothing, so the remembered speed is not overwritten by
// itself and the session gets no repeated message.
void GameDocument::SetGameSpeed(int32_t speed)
{
    if (!m_speedManager)
        return;
    const int32_t local = LocalUserId();
    const int32_t current = m_speedManager->GetPlayerSpeed(local);
    if (current == speed)
        return;
    // Keeps the speed being left, so a game set from 3 straight to 0 goes back to 3 at the next
    // TogglePause.
    m_rememberedSpeed = current;
    m_speedManager->SetPlayerSpeed(local, speed);
    if (GNNetwork* network = GetGameNetwork())
        network->SetGameSpeed(speed);
    Notify(kLocalSpeedChanged, nullptr);
}

int32_t GameDocument::GetEffectiveSpeed() const { return m_speedManager ? m_speedManager->GetEffectiveSpeed() : 0; }

int32_t GameDocument::GetLocalSpeed() const
{
    return m_speedManager ? m_speedManager->GetPlayerSpeed(LocalUserId()) : 0;
}

// Pausing stores the speed and the run-until time, and resuming puts both back. At speed 2 with a
// run-until time, the first call stores the two and sets 0; the second sets 2 and the same time
// again.
void GameDocument::TogglePause()
{
    if (!m_speedManager)
        return;
    const int32_t local = LocalUserId();
    const int32_t speed = GetLocalSpeed();
    if (speed != 0) {
        // Read before the speed changes, so the stored time is the one in force while the game
        // ran.
        const ZRDateTime runUntil = GetRunUntil(local);
        SetGameSpeed(0);
        m_rememberedSpeed = speed;
        m_rememberedRunUntil = runUntil;
        return;
    }
    ZRDateTime runUntil = kNoTime;
    if (m_rememberedSpeed != 0) {
        SetGameSpeed(m_rememberedSpeed);
        runUntil = m_rememberedRunUntil;
    } else {
        // No speed is remembered, as in a game that has not run yet, so a fixed first speed is
        // used and no run-until time.
        SetGameSpeed(kFirstResumeSpeed);
    }
    // Set after the speed, so that the remembered time is what remains in force.
    RestoreRunUntil(local, runUntil);
    m_rememberedSpeed = 0;
    m_rememberedRunUntil = kNoTime;
}

void GameDocument::SetRunUntil(const ZRDateTime& time)
{
    if (m_speedManager)
        m_speedManager->SetRunUntil(LocalUserId(), time);
}

// Gives the zero time, which here stands for no limit, when no game loop exists.
ZRDateTime GameDocument::GetRunUntil(int32_t playerId) const
{
    return m_speedManager ? m_speedManager->GetRunUntil(playerId) : kNoTime;
}

void GameDocument::RestoreRunUntil(int32_t playerId, const ZRDateTime& time)
{
    if (m_speedManager)
        m_speedManager->SetRunUntil(playerId, time);
}

// Changes one player's entry in the speed manager and nothing else: the remembered speed, the
// session and the observers are left alone, unlike in SetGameSpeed.
void GameDocument::SetPlayerSpeed(int32_t playerId, int32_t speed)
{
    if (m_speedManager)
        m_speedManager->SetPlayerSpeed(playerId, speed);
}
