#pragma once
// The opening of a scenario or saved game for play, at model level, in the
// order the game's documents follow: the scenario database and its version and
// summary checks, the post-load step, the establishment and map databases
// found in the program folder's Estabs and Maps without regard to case (with
// their version checks), the binding to the establishment and the map, the
// strongest unit type, the intelligence grids, computer players for commands
// without one (a human player for the command the local player takes), the
// seed and random flag, then PrepareNewGame (a scenario) or
// ResumeSavedGame (a saved game) and every object of the three databases
// loaded. Refusals throw GameStartupException with the game's messages.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ScenarioDocument.h"

class CPodDatabase;
class GamePlan;
class Map;
class ScenCommand;
class ScenScenario;

namespace scentest {

struct OpeningOptions {
    // The program folder whose Maps and Estabs hold the files the scenario names.
    std::string programFolder;
    bool savedGame = false;
    int32_t seed = 1944;
    // The flag the session sets for the simulation's deterministic work.
    bool randomFlag = true;
    // The name of the HQ unit whose command the local player takes in a new
    // game (a human player of that name); empty: the computer plays them all.
    std::string humanCommandHQ;
    // False: the file is opened and bound but neither prepared nor resumed, so
    // that its stored state can be read as it was written.
    bool start = true;
};

class OpenedGame : public ScenarioDocument {
public:
    // Opens and prepares (or resumes) the file; throws GameStartupException.
    OpenedGame(const std::string& path, const OpeningOptions& options);
    ~OpenedGame() override;
    OpenedGame(const OpenedGame&) = delete;
    OpenedGame& operator=(const OpenedGame&) = delete;

    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
    CPodDatabase* GetEstabDatabase() override { return estab.get(); }
    GamePlan* GetGamePlan() override { return gamePlan.get(); }
    ScenCommand* GetCommand() const override { return command; }

    ScenScenario& Root() const { return *root; }
    CPodDatabase& Database() const { return *scenario; }
    Map& GetMap() const { return *map; }

    // Saves under a new name (".hbs" or ".hbg") at the current data version,
    // with the summary; false when it cannot be written.
    bool SaveAs(const std::string& path);

private:
    std::unique_ptr<CPodDatabase> scenario;
    std::unique_ptr<CPodDatabase> estab;
    std::unique_ptr<CPodDatabase> mapDatabase;
    std::unique_ptr<GamePlan> gamePlan;
    ScenScenario* root = nullptr;
    Map* map = nullptr;
    ScenCommand* command = nullptr;
};

// The file of the folder's subfolder with the name, found without regard to
// case; empty when there is none.
std::string FindInProgramFolder(const std::string& programFolder, const std::string& subfolder,
                                const std::string& name);

} // namespace scentest
