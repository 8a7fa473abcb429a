#pragma once
// The set-up choices of a game: each human player's command and options, the
// scenario options (weather, orders delay, each side's schedules), the random
// seed, and the description of the chosen scenario that the set-up dialogs
// show. The set-up messages carry them between the players; when the game
// starts they are applied to the loaded scenario.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPersistent.h"

class CPodDatabase;
class GameDocument;
class ScenHumanPlayer;
class ScenScenario;

// Writes nothing; applying it changes nothing.
class GNPlayerPreferences : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override { CPodStorable::Serialise(archive); }
};

class GNPlayerSettings : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;
    // The human player that now plays the chosen command (a new one in place of
    // a computer player), or null when the database has no such command.
    ScenHumanPlayer* ApplyToScenario(CPodDatabase& database) const;

    std::string name = "Human";
    int32_t commandId = -1;
    int32_t playerOption = 2;
    int32_t staffSupport = 0;
    GNPlayerPreferences preferences;
};

class GNSideOptions : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    // A position in the side's list of offered reinforcement schedule codes.
    int32_t reinforcementChoice = 0;
    // 0 normal, 1 more, 2 less.
    int32_t supplySchedule = 0;
};

class GNScenarioOptions : public CPodStorable {
public:
    static constexpr const char* kProfileSection = "Scenario Settings";
    static constexpr const char* kProfileKey = "Orders Delay";

    void Serialise(CPodArchive& archive) override;

    // Defaults, one side entry per side, then the orders delay of the profile.
    void InitForNewGame(ScenScenario& scenario);
    // The options as the scenario (a saved game) holds them.
    void ReadFromScenario(ScenScenario& scenario);
    // Options from a peer are taken as they come, within bounds: a choice
    // past a side's list is 0, a supply schedule outside 0 to 2 is 0, a
    // weather outside 0 to 3 is 3, the orders delay lies in 0 to 1, and side
    // entries beyond the scenario's sides are passed over.
    void ApplyToScenario(ScenScenario& scenario) const;
    void LoadOrdersDelay();
    void SaveOrdersDelay() const;

    std::vector<GNSideOptions> sides;
    // 0 better, 1 worse, 2 seasonal, 3 historical.
    int32_t weather = 3;
    CPodFloat ordersDelay;
};

// The orders delay within 0 to 1.
CPodFloat ClampOrdersDelay(CPodFloat delay);

class GNCommandDescription : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    std::string name;
    int32_t commandId = 0;
    ZRColor textColour;
    ZRColor backgroundColour;
    bool selectable = false;
    uint32_t depth = 0;
};

class GNSideDescription : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    std::string name;
    std::vector<std::string> reinforcementTexts;
    // Depth first from the side's top command.
    std::vector<GNCommandDescription> commands;
};

class GNScenarioDetails : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;
    // A saved game offers only the commands that a human player played.
    void ReadFromScenario(ScenScenario& scenario);

    std::string title;
    std::string description;
    ZRDuration duration;
    std::vector<GNSideDescription> sides;
};

class GNGameSettings : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    // The seed from the tick stamp and the options of a new game; for a new
    // game the single-player set-up dialog runs, and anything but OK clears the
    // chooser-busy flag and throws the silent exception.
    static void PrepareSinglePlayer(ScenScenario& scenario, GNGameSettings& settings);
    // Seeds the generator, applies the options to a new game, makes the
    // players and starts the game on the document.
    void Apply(GameDocument& document);

    bool multiplayer = false;
    bool savedGame = false;
    GNScenarioOptions options;
    int32_t randomSeed = 0;
    // In a game that is starting, the local player's entry is the first.
    std::vector<GNPlayerSettings> players;
};

// The platform tick count's low 28 bits.
int32_t GetTickStamp();

// Set while a file choice for a new game is being made or has just been made;
// the caller clears it once it has the result.
bool& GameFileChosenFlag();
