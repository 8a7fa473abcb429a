/*
 * Carries the choices for a game between archive, lobby and scenario, and starts the game from
 * them. Each Serialise both loads and saves, so the order of its transfers is the data format. A
 * side's reinforcement choice is an index into the list of codes that side offers; the options and
 * the lobby texts walk the same list, and the side lists keep a place even for a null side, so the
 * indexes agree. For a single-player game PrepareSinglePlayer fills in seed, options and players
 * first; Apply then seeds the generator, sets up the scenario, ties players to commands and starts
 * the document.
 */
#include "session/game/GNGameSettings.h"

#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRException.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/PlayerConfigDialog.h"
#include "session/net/NetHandler.h"
#include "session/game/ScenarioSetupDialog.h"
#include "simulation/ScenReinforcement.h"

namespace {

// A count, then each record; a loaded vector is made afresh.
template <class T>
void TransferRecords(CPodArchive& archive, std::vector<T>& records, size_t minBytesEach)
{
    // When loading, TransferCount replaces this count with the archived one, which is why the
    // vector is sized only after it.
    int32_t count = static_cast<int32_t>(records.size());
    archive.TransferCount(count, minBytesEach);
    if (archive.IsLoading())
        records.assign(static_cast<size_t>(count), T());
    for (T& record : records)
        record.Serialise(archive);
}

void TransferStrings(CPodArchive& archive, std::vector<std::string>& texts)
{
    int32_t count = static_cast<int32_t>(texts.size());
    archive.TransferCount(count, 4);
    if (archive.IsLoading())
        texts.assign(static_cast<size_t>(count), std::string());
    for (std::string& text : texts)
        archive.Transfer(text);
}

// A human player in the database is what marks a saved game here. A new scenario gets its human
// players from GNPlayerSettings::ApplyToScenario, so the answer changes once that has run.
bool HasHumanPlayer(CPodDatabase& database)
{
    CPodClassIterator<ScenHumanPlayer> it(database);
    return !it.AtEnd();
}

int32_t CurrentReinforcementCode(const ScenSide& side)
{
    const ScenReinforcementSchedule* schedule = side.GetReinforcementSchedule();
    // A side without a schedule counts as code 3, which the lobby texts show as no reinforcements.
    return schedule ? schedule->GetFavour() : 3;
}

// Lists a command ahead of its subordinates. In a saved game only commands with a human player are
// listed, but the walk still goes through the others and depth counts them: a human two levels
// below the top is listed with depth 2 even if nothing above it is.
void DescribeCommands(ScenCommand* command, uint32_t depth, bool savedGame, std::vector<GNCommandDescription>& out)
{
    if (!command)
        return;
    if (!savedGame || dynamic_cast<ScenHumanPlayer*>(command->GetPlayer())) {
        GNCommandDescription description;
        const char* name = command->GetHQName();
        description.name = name ? name : "";
        description.commandId = command->GetObjectID();
        description.textColour = command->GetTextColour();
        description.backgroundColour = command->GetBackgroundColour();
        description.selectable = true;
        description.depth = depth;
        out.push_back(description);
    }
    for (const auto& subordinate : command->GetSubordinateCommands())
        DescribeCommands(subordinate.Get(), depth + 1, savedGame, out);
}

} // namespace

void GNPlayerSettings::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(name);
    archive.Transfer(commandId);
    // One byte each, so only 0 to 255 survives the transfer; the client's set-up refuses larger
    // options for that reason.
    archive.TransferAsByte(playerOption);
    archive.TransferAsByte(staffSupport);
    preferences.Serialise(archive);
}

// Ties these settings to the command with their id and returns its human player, or null when
// there is no such command. A player already there, as in a saved game, is reused and takes the
// current name and options; otherwise one is made and added to the database.
ScenHumanPlayer* GNPlayerSettings::ApplyToScenario(CPodDatabase& database) const
{
    auto* command = dynamic_cast<ScenCommand*>(database.GetObject(PodClassNo::ScenCommand, commandId));
    // The cast alone would also let derived classes through; the class number demands a plain
    // ScenCommand.
    if (!command || command->GetClass().GetNumber() != PodClassNo::ScenCommand)
        return nullptr;
    auto* player = dynamic_cast<ScenHumanPlayer*>(command->GetPlayer());
    if (!player) {
        CPtr<ScenHumanPlayer> made(new ScenHumanPlayer());
        database.Add(made.Get());
        made->Initialise(name);
        made->SetCommand(command);
        player = made.Get();
    }
    player->SetName(name);
    player->SetKind(playerOption);
    player->SetStaffSupport(staffSupport);
    return player;
}

void GNSideOptions::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(reinforcementChoice);
    archive.TransferAsByte(supplySchedule);
}

void GNScenarioOptions::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    // Five bytes is the least a side's options take: four for the choice and one for the supply
    // schedule.
    TransferRecords(archive, sides, 5);
    archive.TransferAsByte(weather);
    archive.Transfer(ordersDelay);
}

// Limits the delay to 0 to 1, comparing raw fixed-point values.
CPodFloat ClampOrdersDelay(CPodFloat delay)
{
    const int32_t raw = std::clamp(delay.GetRaw(), 0, CPodFloat(1).GetRaw());
    return CPodFloat::FromRaw(raw);
}

void GNScenarioOptions::InitForNewGame(ScenScenario& scenario)
{
    *this = GNScenarioOptions();
    // One default entry for each side. The profile's delay is loaded last, since the reset above
    // would wipe it.
    sides.assign(scenario.GetSides().size(), GNSideOptions());
    LoadOrdersDelay();
}

void GNScenarioOptions::LoadOrdersDelay()
{
    const int32_t value = platform::GetApplicationProfile().GetInt(kProfileSection, kProfileKey, -1);
    // The profile holds a percentage and -1 stands for no entry, which leaves the default. 50
    // becomes raw 2048 and 37 becomes 1515, the fraction being cut off.
    if (value != -1)
        ordersDelay = ClampOrdersDelay(CPodFloat::FromRaw(static_cast<int64_t>(value) * 4096 / 100));
}

void GNScenarioOptions::SaveOrdersDelay() const
{
    // Adding 2048, half of 4096, rounds to the nearest percent and makes up for the cut on
    // loading: raw 1515 gives 37 again, where plain division would give 36. The product is formed
    // in 64 bits so that it cannot overflow.
    const int32_t value = static_cast<int32_t>((static_cast<int64_t>(ordersDelay.GetRaw()) * 100 + 2048) / 4096);
    platform::GetApplicationProfile().WriteInt(kProfileSection, kProfileKey, value);
}

void GNScenarioOptions::ReadFromScenario(ScenScenario& scenario)
{
    weather = scenario.GetWeatherMode();
    ordersDelay = scenario.GetDelayFactor();
    sides.resize(scenario.GetSides().size());
    size_t index = 0;
    for (const auto& entry : scenario.GetSides()) {
        // The index moves on before the null test, so a missing side still uses up its entry and
        // later sides keep theirs.
        GNSideOptions& option = sides[index++];
        const ScenSide* side = entry.Get();
        if (!side)
            continue;
        option.supplySchedule = side->GetSupplyLevel();
        std::vector<int> codes;
        side->GetReinforcementOptions(codes);
        // The position is stored, not the code: with codes 0, 2, 3 and 2 in force the choice is 1,
        // and ApplyToScenario turns 1 back into code 2. A code that is not offered leaves the
        // choice as it was.
        const auto found = std::find(codes.begin(), codes.end(), CurrentReinforcementCode(*side));
        if (found != codes.end())
            option.reinforcementChoice = static_cast<int32_t>(found - codes.begin());
    }
}

void GNScenarioOptions::ApplyToScenario(ScenScenario& scenario) const
{
    size_t index = 0;
    for (const auto& entry : scenario.GetSides()) {
        // Sides beyond the end of the options keep what the scenario gave them.
        if (index >= sides.size())
            break;
        const GNSideOptions& option = sides[index++];
        ScenSide* side = entry.Get();
        if (!side)
            continue;
        std::vector<int> codes;
        side->GetReinforcementOptions(codes);
        size_t choice = static_cast<size_t>(option.reinforcementChoice);
        // The options may come from another machine, so a choice outside the list falls back to
        // the first code: 5 among three codes becomes 0. A side that offers no codes is left
        // without a choice.
        if (option.reinforcementChoice < 0 || choice >= codes.size())
            choice = 0;
        if (choice < codes.size())
            side->ChooseReinforcementOption(codes[choice]);
        side->SetSupplyLevel(option.supplySchedule >= 0 && option.supplySchedule <= 2 ? option.supplySchedule : 0);
    }
    // An unknown weather value becomes 3, and the delay is clamped again because it may not have
    // come through the profile.
    scenario.SetWeatherMode(weather >= 0 && weather <= 3 ? weather : 3);
    scenario.SetDelayFactor(ClampOrdersDelay(ordersDelay));
}

void GNCommandDescription::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(name);
    archive.Transfer(commandId);
    textColour.Serialise(archive);
    backgroundColour.Serialise(archive);
    archive.Transfer(selectable);
    archive.Transfer(depth);
}

void GNSideDescription::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(name);
    TransferStrings(archive, reinforcementTexts);
    TransferRecords(archive, commands, 25);
}

void GNScenarioDetails::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(title);
    archive.Transfer(description);
    duration.Serialise(archive);
    TransferRecords(archive, sides, 12);
}

void GNScenarioDetails::ReadFromScenario(ScenScenario& scenario)
{
    CPodDatabase* database = scenario.GetDatabase();
    // Decides whether DescribeCommands offers all commands or only those that human players
    // already hold.
    const bool savedGame = database && HasHumanPlayer(*database);
    title = scenario.GetDisplayName();
    description = scenario.GetBriefing();
    duration = scenario.GetDuration();
    sides.clear();
    for (const auto& entry : scenario.GetSides()) {
        ScenSide* side = entry.Get();
        GNSideDescription described;
        if (side) {
            const char* name = side->GetName();
            described.name = name ? name : "";
            const ScenSide* opposing = side->GetOpposingSide();
            const char* opposingName = opposing ? opposing->GetName() : nullptr;
            std::vector<int> codes;
            side->GetReinforcementOptions(codes);
            // One text for each code, in the order of the codes, so a text's position is the
            // reinforcementChoice it stands for.
            for (int code : codes) {
                switch (code) {
                case 0: described.reinforcementTexts.push_back("Standard"); break;
                case 1: described.reinforcementTexts.push_back("Favour " + described.name); break;
                case 2:
                    described.reinforcementTexts.push_back("Favour " + std::string(opposingName ? opposingName : ""));
                    break;
                default: described.reinforcementTexts.push_back("No Reinforcements"); break;
                }
            }
            DescribeCommands(side->GetTopCommand(), 0, savedGame, described.commands);
        }
        // A null side adds an empty description, which keeps this list in step with the sides in
        // the options.
        sides.push_back(std::move(described));
    }
}

void GNGameSettings::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(multiplayer);
    archive.Transfer(savedGame);
    options.Serialise(archive);
    archive.Transfer(randomSeed);
    TransferRecords(archive, players, 10);
}

void GNGameSettings::PrepareSinglePlayer(ScenScenario& scenario, GNGameSettings& settings)
{
    settings.randomSeed = GetTickStamp();
    settings.options.InitForNewGame(scenario);
    // A saved game already has its players in the database, so neither the test harness nor the
    // dialog is used.
    if (settings.savedGame)
        return;
    TestRunHarness& harness = TestRunHarness::GetInstance();
    if (harness.IsTestRunActive()) {
        // A test run plays the harness's random game, with its seed when given.
        if (harness.GetSettings().hasSeed)
            settings.randomSeed = static_cast<int32_t>(harness.GetSettings().seed);
        harness.PrepareRandomGame(scenario, settings);
        return;
    }
    SinglePlayerSetupDialog dialog(scenario, nullptr);
    dialog.SetOptions(settings.options);
    // Cancelling clears the chosen-file flag and leaves by exception, so the caller does not go on
    // to start a game; the player list is still untouched.
    if (!dialog.DoModal()) {
        GameFileChosenFlag() = false;
        throw FPSilentException();
    }
    settings.players.push_back(dialog.GetPlayerSettings());
    settings.options = dialog.GetOptions();
}

void GNGameSettings::Apply(GameDocument& document)
{
    // Seeded before anything below can draw a number, so the same seed gives the same start.
    ZRRandom::SetSeed(randomSeed);
    ZRRandom::SetFlag(true);
    // The destructor clears the flag on every way out, including an exception from one of the
    // start calls.
    struct FlagReset {
        ~FlagReset() { ZRRandom::SetFlag(false); }
    } reset;

    CPodDatabase& database = *document.GetScenarioDatabase();
    // Asked before the loop below, which may add human players and would make a new game look like
    // a saved one.
    const bool saved = HasHumanPlayer(database);
    ScenScenario* scenario = document.GetScenario();
    if (scenario)
        TestRunHarness::GetInstance().OnGameStarting(*scenario, *this);
    // A saved game keeps the weather, delay and side settings it was saved with.
    if (!saved && scenario)
        options.ApplyToScenario(*scenario);

    ScenHumanPlayer* local = nullptr;
    if (scenario) {
        for (auto it = scenario->GetCommandIterator(); !it.AtEnd(); it.Next()) {
            ScenCommand* command = it.Current().Get();
            if (!command)
                continue;
            // In single player the first command found with a human player settles the matter and
            // ends the walk, so a saved game's player is not overwritten from the list.
            if (!multiplayer) {
                if (auto* human = dynamic_cast<ScenHumanPlayer*>(command->GetPlayer())) {
                    local = human;
                    break;
                }
            }
            // Commands that no entry names are passed over; if two entries name the same command,
            // the earlier one wins.
            const auto entry = std::find_if(players.begin(), players.end(), [&](const GNPlayerSettings& player) {
                return player.commandId == command->GetObjectID();
            });
            if (entry == players.end())
                continue;
            ScenHumanPlayer* player = entry->ApplyToScenario(database);
            // The first entry belongs to this machine. If its command cannot be used, local stays
            // null and no password is asked for.
            if (entry == players.begin())
                local = player;
        }
    }

    if (!multiplayer) {
        document.StartSinglePlayerGame(saved);
        return;
    }
    if (saved) {
        document.StartMultiplayerGame(local, true);
        return;
    }
    // Only a new network game asks for a password. Cancelling sends nothing and the game starts
    // all the same. Messages may arrive while the dialog is open, which is why the client installs
    // its action manager before the start.
    if (local) {
        NewPasswordDialog dialog(local->GetName(), nullptr);
        if (dialog.DoModal()) {
            auto* client = dynamic_cast<NetClient*>(GetGameNetwork());
            if (client) {
                CPtr<GNNewPasswordMessage> message(new GNNewPasswordMessage());
                message->SetPlayer(local);
                message->password = dialog.GetStoredPassword();
                client->Send(message.Get());
            }
        }
    }
    document.StartMultiplayerGame(local, false);
}

// Keeping the low 28 bits means the stamp is never negative: it runs from 0 to 268435455, and a
// count of 0x12345678 gives 0x02345678.
int32_t GetTickStamp() { return static_cast<int32_t>(platform::TickCount() & 0x0FFFFFFFu); }

// Returns a reference to one flag shared by all callers, so assigning to the call sets it; it
// begins as false.
bool& GameFileChosenFlag()
{
    static bool chosen = false;
    return chosen;
}
