#include "support/GameOpening.h"

#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenCommand.h"
#include "support/ScenarioBuilder.h"
#include "support/SilentAnimation.h"

namespace scentest {

namespace {

void LoadEveryObject(CPodDatabase& database)
{
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next())
        if (!it.GetEntry().object.Get())
            database.GetObject(it.GetClassNumber(), it.GetObjectID());
}

// The documents find Maps and Estabs below this folder while the file opens.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const std::string& folder)
        : previous(Win32ScenarioDocument::GetProgramFolder())
    {
        Win32ScenarioDocument::SetProgramFolder(folder);
    }
    ~ProgramFolderScope() { Win32ScenarioDocument::SetProgramFolder(previous); }

private:
    std::string previous;
};

// The human player of the command the local player takes: a new one in a new
// game, the one saved with a saved game; none when the computer plays them all.
ScenHumanPlayer* TakeCommand(CPodDatabase& database, const OpeningOptions& options)
{
    if (options.humanCommandHQ.empty())
        return nullptr;
    for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next()) {
        ScenCommand* command = it.Current();
        if (!command || command->GetHQName() != options.humanCommandHQ)
            continue;
        if (options.savedGame)
            return dynamic_cast<ScenHumanPlayer*>(command->GetPlayer());
        CPtr<ScenHumanPlayer> human(new ScenHumanPlayer());
        database.Add(human.Get());
        human->SetName(options.humanCommandHQ);
        human->SetCommand(command);
        return human.Get();
    }
    return nullptr;
}

} // namespace

std::string FindInProgramFolder(const std::string& programFolder, const std::string& subfolder,
                                const std::string& name)
{
    if (!platform::IsSafePathComponent(name))
        return "";
    return platform::FindCaseInsensitive(programFolder, subfolder + "/" + name).value_or("");
}

OpenedGame::OpenedGame(const std::string& path, const OpeningOptions& options)
{
    RegisterClasses();
    testsupport::UseSilentAnimation();
    {
        ProgramFolderScope folder(options.programFolder);
        if (options.savedGame)
            OpenSavedGame(path);
        else
            OpenScenario(path);
    }
    if (options.validate) {
        std::vector<std::string> errors;
        ValidateScenario(errors);
    }
    InitialiseAfterOpen();
    // Before the preparation, which asks each root force who commands it.
    SetupPlayers(TakeCommand(Database(), options));
    ZRRandom::SetSeed(options.seed);
    ZRRandom::SetFlag(options.randomFlag);
    if (options.start && options.savedGame)
        Root().ResumeSavedGame();
    else if (options.start)
        Root().PrepareNewGame();
    LoadEveryObject(Database());
    LoadEveryObject(*GetEstabDatabase());
    LoadEveryObject(*GetMapDatabase());
    // The game's loading ends with the game running, whoever then plays its
    // minutes: the model asks (a held objective's call for new plans), so the
    // minute driver plays the game the game loop plays.
    SetGameRunning(options.start);
}

bool OpenedGame::SaveAs(const std::string& path)
{
    ScenarioSummary summary;
    summary.FillFrom(Root());
    if (!Win32GameDocument::SaveAs(path))
        return false;
    summary.Write(Database());
    return Database().Save();
}

} // namespace scentest
