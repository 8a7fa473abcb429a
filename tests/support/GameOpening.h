#pragma once
// The opening of a scenario or saved game for play through the game's
// document: the scenario database and its version and summary checks, the
// establishment and map databases found in the program folder's Estabs and
// Maps without regard to case (with their version checks), the post-load step,
// the binding to the establishment and the map; then, as the game's loading
// does, the strongest unit type, the intelligence grids, computer players for
// commands without one (a human player for the command the local player
// takes), the seed and random flag, PrepareNewGame (a scenario) or
// ResumeSavedGame (a saved game) and every object of the three databases
// loaded. The kind of the file is not checked. Refusals throw
// GameStartupException or the documents' own exceptions.
#include <cstdint>
#include <memory>
#include <string>

#include "app/documents/Win32GameDocument.h"

class CPodDatabase;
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
    // True: the scenario is validated right after it is bound, as the game's
    // check of the file's kind does, its repairs made and its errors ignored.
    bool validate = false;
};

class OpenedGame : public Win32GameDocument {
public:
    // Opens and prepares (or resumes) the file; throws what the documents throw.
    OpenedGame(const std::string& path, const OpeningOptions& options);
    OpenedGame(const OpenedGame&) = delete;
    OpenedGame& operator=(const OpenedGame&) = delete;

    ScenScenario& Root() { return *GetScenario(); }
    CPodDatabase& Database() const { return *GetScenarioDatabase(); }

    // Saves under a new name (".hbs" or ".hbg") at the current data version,
    // with the summary; false when it cannot be written.
    bool SaveAs(const std::string& path) override;
};

// The file of the folder's subfolder with the name, found without regard to
// case; empty when there is none.
std::string FindInProgramFolder(const std::string& programFolder, const std::string& subfolder,
                                const std::string& name);

} // namespace scentest
