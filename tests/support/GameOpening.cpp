#include "support/GameOpening.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/GamePlan.h"
#include "app/GameStartupException.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/system.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenPostLoad.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenCommand.h"
#include "support/ScenarioBuilder.h"

namespace scentest {

namespace {

constexpr int32_t kScenarioVersion = 163;
constexpr int32_t kEstabVersion = 139;
constexpr int32_t kMapVersion = 134;
constexpr int kNodeSize = 128;
const char* const kProduct = "Halberd";

void LoadEveryObject(CPodDatabase& database)
{
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next())
        if (!it.GetEntry().object.Get())
            database.GetObject(it.GetClassNumber(), it.GetObjectID());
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
    : gamePlan(std::make_unique<GamePlan>())
{
    RegisterClasses();
    scenario = std::make_unique<CPodDatabase>();
    if (!scenario->Open(path.c_str(), CPodDatabase::kReadOnly))
        throw GameStartupException("This is not a valid " + std::string(kProduct) + " scenario!");
    if (scenario->GetDataVersion() > kScenarioVersion)
        throw GameStartupException("The Scenario file requires a newer version of " + std::string(kProduct) + ".");
    ScenarioSummary summary;
    if (!summary.Read(*scenario))
        throw GameStartupException("This is not a valid " + std::string(kProduct) + " scenario!");
    std::string message;
    if (!summary.CheckPlayable(message))
        throw GameStartupException(message);

    // The establishment and the map are open before any object is read: the
    // scenario's references into them resolve as the objects load.
    const std::string estabPath = FindInProgramFolder(options.programFolder, "Estabs", summary.estabFileName);
    const std::string mapPath = FindInProgramFolder(options.programFolder, "Maps", summary.mapFileName);
    estab = std::make_unique<CPodDatabase>();
    mapDatabase = std::make_unique<CPodDatabase>();
    if (estabPath.empty() || mapPath.empty() || !estab->Open(estabPath.c_str(), CPodDatabase::kReadOnly) ||
        !mapDatabase->Open(mapPath.c_str(), CPodDatabase::kReadOnly))
        throw GameStartupException("The Estab or Map file of the scenario cannot be opened.");
    if (estab->GetDataVersion() > kEstabVersion)
        throw GameStartupException("The Establishment file requires a newer version of " + std::string(kProduct) +
                                   ".");
    if (mapDatabase->GetDataVersion() > kMapVersion)
        throw GameStartupException("The Map file requires a newer version of " + std::string(kProduct) + ".");

    root = RunPostLoadRepairs(*scenario);
    if (!root)
        throw GameStartupException("This is not a valid " + std::string(kProduct) + " scenario!");
    CPodClassIterator<Map> maps(*mapDatabase);
    map = maps.AtEnd() ? nullptr : maps.Current();
    if (!map)
        throw GameStartupException("The Estab or Map file of the scenario cannot be opened.");

    root->ValidateForPlay(*estab);
    root->AttachMap(map);
    root->ComputeMaxCombatPower();
    for (CPodClassIterator<ScenSide> it(*scenario); !it.AtEnd(); it.Next())
        if (ScenSide* side = it.Current())
            side->InitialiseIntelGrids();
    // Before the preparation, which asks each root force who commands it. A
    // saved game keeps the human player it was saved with.
    for (CPodClassIterator<ScenCommand> it(*scenario); !it.AtEnd(); it.Next()) {
        ScenCommand* taken = it.Current();
        if (options.humanCommandHQ.empty() || !taken || taken->GetHQName() != options.humanCommandHQ)
            continue;
        command = taken;
        if (options.savedGame)
            break;
        CPtr<ScenHumanPlayer> human(new ScenHumanPlayer());
        scenario->Add(human.Get());
        human->SetName(options.humanCommandHQ);
        human->SetCommand(taken);
        break;
    }
    for (CPodClassIterator<ScenCommand> it(*scenario); !it.AtEnd(); it.Next()) {
        ScenCommand* other = it.Current();
        if (!other || other->GetPlayer())
            continue;
        CPtr<ScenComputerPlayer> player(new ScenComputerPlayer());
        scenario->Add(player.Get());
        player->SetCommand(other);
        player->SetName("Computer");
    }
    ZRRandom::SetSeed(options.seed);
    ZRRandom::SetFlag(options.randomFlag);
    if (options.start && options.savedGame)
        root->ResumeSavedGame();
    else if (options.start)
        root->PrepareNewGame();
    LoadEveryObject(*scenario);
    LoadEveryObject(*estab);
    LoadEveryObject(*mapDatabase);
}

OpenedGame::~OpenedGame()
{
    root = nullptr;
    scenario.reset();
    mapDatabase.reset();
    estab.reset();
}

bool OpenedGame::SaveAs(const std::string& path)
{
    ScenarioSummary summary;
    summary.FillFrom(*root);
    if (!scenario->Create(path.c_str(), kScenarioVersion, kNodeSize))
        return false;
    summary.Write(*scenario);
    return scenario->Save();
}

} // namespace scentest
