/*
 * Holds the scenario, establishment and map databases with the game plan, and takes a document
 * through opening, saving and closing. CheckDatabases tests versions, opens the two supporting
 * databases, runs repairs and attaches the map; CheckDocumentKind then rejects the wrong sort of
 * file or an invalid scenario; InitialiseOpenedScenario readies the sides. A file that must not be
 * used ends in a GameStartupException, while databases that cannot be opened give false. The
 * scenario refers into the other two databases, so teardown always deals with it first. One
 * document is current for the whole process, and the hooks set up here look it up at each call.
 */
#include "app/documents/ScenarioDocument.h"

#include <algorithm>
#include <cstdio>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameStartupException.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/testing/FPDataDump.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/win32/Win32GameAnimCrossingPoints.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/animation/win32/Win32GameAnimSEPoints.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/SavedGlobals.h"
#include "map/Map.h"
#include "platform/sound.h"
#include "scenario/model/ScenPostLoad.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenRealForce.h"

namespace {

const char* const kNotAScenario = "This is not a valid Halberd scenario!";

// Never destroyed, like the units' placement observers: a document closed while
// the process ends still walks a list that is there.
std::vector<ScenarioDocument::CloseCallback>& CloseCallbacks()
{
    // Built on first use, so a static initialiser elsewhere can register a callback whatever order
    // the program's statics are set up in.
    static auto* callbacks = new std::vector<ScenarioDocument::CloseCallback>;
    return *callbacks;
}

// The map view options tell the current document of the symbol settings.
void ApplyMilitarySymbolsToCurrent(bool militarySymbols)
{
    // Looked up at call time: the hook outlives any one document and does nothing when none is
    // current.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->SetUseMilitarySymbols(militarySymbols);
}

void ApplySymbolTypeToCurrent(int32_t symbolType)
{
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->SetSymbolLabelKind(symbolType);
}

// A scenario's summary, readable and of a version the game plays.
void CheckSummary(CPodDatabase& database)
{
    ScenarioSummary summary;
    if (!summary.Read(database))
        throw GameStartupException(kNotAScenario);
    std::string message;
    if (!summary.CheckPlayable(message))
        throw GameStartupException(message);
}

// The first point makes the rectangle that point; later ones widen it.
void Widen(ZRRect<int32_t>& extent, bool& empty, const ZRPoint<int32_t>& point)
{
    // Without the flag the starting rectangle would count as a point. Points (5, 9) and (2, 12)
    // give first 5, 9, 5, 9 and then 2, 9, 5, 12 as left, top, right, bottom.
    if (empty) {
        extent = ZRRect<int32_t>(point, point);
        empty = false;
        return;
    }
    extent = ZRRect<int32_t>(std::min(extent.GetLeft(), point.GetX()), std::min(extent.GetTop(), point.GetY()),
                             std::max(extent.GetRight(), point.GetX()), std::max(extent.GetBottom(), point.GetY()));
}

} // namespace

// The scenario's objects hold references into the map and the establishment:
// its database goes first.
struct ScenarioDocument::Databases {
    // Members are destroyed in reverse order of declaration, so the scenario must stay last here
    // to be the first to go.
    CPodDatabase estab{CPodClassRegistry::Get()};
    CPodDatabase map{CPodClassRegistry::Get()};
    CPodDatabase scenario{CPodClassRegistry::Get()};
};

// Both deleters are defined where their types are complete; deleting through a merely declared
// type would not run its destructor.
void ScenarioDocument::Deleter::operator()(Databases* databases) const { delete databases; }

void ScenarioDocument::Deleter::operator()(GamePlan* plan) const { delete plan; }

// The three database pointers are taken from m_databases. Members are initialised in the order the
// class declares them, not in the order of this list, so m_databases has to be declared ahead of
// them.
ScenarioDocument::ScenarioDocument()
    : m_databases(new Databases()), m_scenarioDatabase(&m_databases->scenario),
      m_estabDatabase(&m_databases->estab), m_mapDatabase(&m_databases->map), m_gamePlan(new GamePlan())
{
    ZRMapViewOptions::SetDocumentHooks(&ApplyMilitarySymbolsToCurrent, &ApplySymbolTypeToCurrent);
    GamePlan::Services().updateToolViews = [] { ToolView::UpdateAllViews(); };
    ToolSelections::DocumentHooks& selection = ToolSelections::Hooks();
    selection.isPausedGame = [] {
        // Without a current game the answer is false, so the editor never counts as a paused game.
        const GameDocument* game = GameDocument::GetCurrent();
        return game && game->IsPaused();
    };
    selection.isEditor = [] { return ScenarioDocument::CurrentIsEditor(); };
    selection.refreshPlanFromSide = [](ScenSide* side) {
        if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
            if (GamePlan* plan = document->GetGamePlan(); plan && side)
                plan->RefreshFromSide(*side);
    };
    Win32GameAnimForce::Install();
    Win32GameAnimSEPoints::Install();
    Win32GameAnimCrossingPoints::Install();
    // The newest document takes over as the current one, which is why Release compares before it
    // clears.
    Current() = this;
}

// The document owns a handler until a manager holds it. Passing the handler already stored must
// not delete it, hence the first test; passing null gives the old one up.
void ScenarioDocument::SetGameTaskHandler(GameAnimGameTaskHandler* handler)
{
    // A handler the manager holds is the manager's to delete; it forgets
    // itself here as it goes.
    if (handler != m_gameTaskHandler && m_gameTaskHandler && !m_gameTaskHandler->GetManager())
        delete m_gameTaskHandler;
    m_gameTaskHandler = handler;
}

void ScenarioDocument::Release()
{
    // The current document's animated objects read its units: they go before the databases.
    if (Current() == this && GameAnimManager::HasInstance())
        GameAnimManager::DestroyInstance();
    // Another document may have become current since, and its pointer must survive this one's end.
    if (Current() == this)
        Current() = nullptr;
    m_scenario = nullptr;
    m_map = nullptr;
    // The plan's groups hold references into the scenario.
    m_gamePlan.reset();
    // After the plan: its tasks' markers leave the handler as the tasks go.
    SetGameTaskHandler(nullptr);
    // The three raw database pointers lead into this object, so GetScenario and GetMap must not be
    // called after it is gone.
    m_databases.reset();
}

std::string ScenarioDocument::GetProductName()
{
    // Without an application (a tool, a test) the game's own name.
    const ZRApplication* application = ZRApplication::GetApplication();
    return application ? application->GetApplicationName() : std::string("Halberd");
}

// Fetched on first use and kept. A null result is not kept, so the lookup is tried again once the
// database is open. The kept pointer has to be cleared before the object it names goes away.
ScenScenario* ScenarioDocument::GetScenario()
{
    if (!m_scenario && m_scenarioDatabase->IsOpen())
        m_scenario = dynamic_cast<ScenScenario*>(m_scenarioDatabase->GetObject(kScenarioClass, 1));
    return m_scenario;
}

Map* ScenarioDocument::GetMap()
{
    if (!m_map && m_mapDatabase->IsOpen())
        m_map = dynamic_cast<Map*>(m_mapDatabase->GetObject(kMapClass, 1));
    return m_map;
}

// True also covers an open database without a scenario. Skipping the scenario checks leaves out
// only its own version and summary; the establishment and map versions are still tested.
bool ScenarioDocument::CheckDatabases(bool skipScenarioChecks)
{
    const std::string product = GetProductName();
    if (!skipScenarioChecks) {
        // The version word is unsigned in the file.
        if (static_cast<uint32_t>(m_scenarioDatabase->GetDataVersion()) > kScenarioDataVersion)
            throw GameStartupException("The Scenario file requires a newer version of " + product + ".");
        CheckSummary(*m_scenarioDatabase);
    }
    // The map is not tried when the establishment fails to open. The flag stays down afterwards,
    // as nothing in this function raises it again.
    if (!OpenEstabDatabase() || !OpenMapDatabase()) {
        m_databasesUsable = false;
        return false;
    }
    if (static_cast<uint32_t>(m_estabDatabase->GetDataVersion()) > kEstabDataVersion)
        throw GameStartupException("The Establishment file requires a newer version of " + product + ".");
    if (static_cast<uint32_t>(m_mapDatabase->GetDataVersion()) > kMapDataVersion)
        throw GameStartupException("The Map file requires a newer version of " + product + ".");
    // Catches databases marked unusable earlier, even though both opened this time.
    if (!m_databasesUsable)
        return false;
    // The stored lists are checked before the repairs run over the same objects.
    if (const ScenScenario* scenario = GetScenario())
        scenario->CheckStoredLists();
    // Repairs that reach other objects run once everything they may read is open.
    RunPostLoadRepairs(*m_scenarioDatabase);
    ScenScenario* scenario = GetScenario();
    if (!scenario)
        return true;
    // Validation needs the establishment and comes after the repairs, so it judges the repaired
    // scenario.
    if (CPodDatabase* estab = GetEstabDatabase())
        scenario->ValidateForPlay(*estab);
    scenario->AttachMap(GetMap());
    return true;
}

// The expected number of human players doubles as the kind of file: the count of such objects must
// equal it exactly. A value other than the two named ones selects the multiplayer text.
void ScenarioDocument::CheckDocumentKind(int expectedHumanPlayers)
{
    CheckSummary(*m_scenarioDatabase);
    if (m_scenarioDatabase->Count(kHumanPlayerClass) != expectedHumanPlayers) {
        if (expectedHumanPlayers == kScenarioKind)
            throw GameStartupException("This is not a Halberd scenario!");
        if (expectedHumanPlayers == kSinglePlayerSavedGame)
            throw GameStartupException("This is not a Halberd single player saved game!");
        throw GameStartupException("This is not a Halberd multiplayer saved game!");
    }

    const std::vector<std::string> errors = ValidateAndReport();
    if (errors.empty())
        return;
    // In play, any error stops the start. In the editor the document opens all the same, with a
    // warning, so that the errors can be put right there.
    if (!CurrentIsEditor()) {
        std::string text = std::string("This scenario cannot be played for the following ") +
                           (errors.size() == 1 ? "reason:\n" : "reasons:\n");
        // Each error brings its own leading line break, so two errors give the heading, a blank
        // line and then one line for each.
        for (const std::string& error : errors)
            text += "\n" + error;
        throw GameStartupException(text);
    }
    WarnOfValidationErrors(errors.size());
}

std::vector<std::string> ScenarioDocument::ValidateAndReport()
{
    std::vector<std::string> errors;
    // False from the validation means there is nothing to report, and callers read the empty list
    // as a pass. The report and the beep happen only past this point.
    if (!ValidateScenario(errors))
        return {};
    const ScenScenario* scenario = GetScenario();
    // The player reads the report beside the message.
    FPDataDump::WriteErrorReport(scenario ? scenario->GetName() : std::string(), errors);
    platform::Beep();
    return errors;
}

void ScenarioDocument::WarnOfValidationErrors(std::size_t count)
{
    char text[80];
    // The cast makes the argument match %d; a size_t passed there would be undefined. The longest
    // possible text fits well within 80 characters.
    std::snprintf(text, sizeof text, "%d Errors Found and Report Dumped", int(count));
    ZRWarning warning(text);
}

void ScenarioDocument::InitialiseOpenedScenario()
{
    // Observers hear of the opening before combat power and intelligence grids are worked out, so
    // they cannot count on either yet.
    Notify(kDocumentOpened, nullptr);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ComputeMaxCombatPower();
    for (CPodClassIterator<ScenSide> it(*m_scenarioDatabase); !it.AtEnd(); it.Next())
        if (ScenSide* side = it.Current())
            side->InitialiseIntelGrids();
}

// Saving in place is only for a file already in the current version; any other is created anew
// under its own name.
bool ScenarioDocument::SaveScenarioDatabase()
{
    if (static_cast<uint32_t>(m_scenarioDatabase->GetDataVersion()) == kScenarioDataVersion)
        return m_scenarioDatabase->Save();
    // Older files are rewritten whole in the current layout.
    const std::string fileName = m_scenarioDatabase->GetFileName();
    return m_scenarioDatabase->Create(fileName.c_str(), kScenarioDataVersion, kNodeDataSize);
}

bool ScenarioDocument::SaveScenarioDatabaseAs(const std::string& fileName)
{
    // A new name gets a complete file in the current version, whatever version was loaded.
    return m_scenarioDatabase->Create(fileName.c_str(), kScenarioDataVersion, kNodeDataSize);
}

// Covers the player side's own units and its picture of the enemy, counting only those with status
// 0. Without a side, or with no such unit, the default rectangle comes back.
ZRRect<int32_t> ScenarioDocument::ComputeDisplayExtent()
{
    ZRRect<int32_t> extent;
    bool empty = true;
    ScenSide* side = GetPlayerSide();
    if (!side)
        return extent;
    for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces())
        if (const ScenRealForce* unit = entry.Get(); unit && unit->GetStatus() == 0)
            Widen(extent, empty, unit->GetLocation());
    for (const CPodIDPtr<ScenIntelEnemyForce>& entry : side->GetIntelForces())
        if (const ScenIntelEnemyForce* picture = entry.Get(); picture && picture->GetStatus() == 0)
            Widen(extent, empty, picture->GetLocation());
    return extent;
}

// The callbacks run first, while the scenario, map and plan can still be reached through the
// document. The databases are not closed here, so a later GetScenario or GetMap on an open one
// would look its root up again.
void ScenarioDocument::CloseDocument()
{
    // By index: a callback may register another, which then runs too.
    for (size_t i = 0; i < CloseCallbacks().size(); ++i)
        CloseCallbacks()[i](*this);
    m_scenario = nullptr;
    m_map = nullptr;
    m_mapSettings = nullptr;
    m_gamePlan.reset();
}

void ScenarioDocument::SetDisplayAllPlan(bool display)
{
    m_displayAllPlan = display;
    ToolView::UpdateAllViews();
}

// The notice goes out even when the value is unchanged. The label kind uses the same notice, so
// observers must read both settings back from the document.
void ScenarioDocument::SetUseMilitarySymbols(bool use)
{
    m_useMilitarySymbols = use;
    Notify(kUnitSymbolsChanged, nullptr);
}

void ScenarioDocument::SetSymbolLabelKind(int32_t kind)
{
    m_symbolLabelKind = kind;
    Notify(kUnitSymbolsChanged, nullptr);
}

// The list serves every document and has no removal: a callback stays for the life of the process,
// and one added twice runs twice per close.
void ScenarioDocument::AddCloseCallback(CloseCallback callback) { CloseCallbacks().push_back(callback); }

void ScenarioDocument::SaveGlobals(SavedGlobals& globals)
{
    // The name is the key RestoreGlobals asks for, so the two must change together.
    globals.Store("ScenarioDocument", Current());
    Win32ScenarioDocument::SaveCurrent(globals);
    Map::SaveCurrentMap(globals);
    ScenScenario::SaveCurrentScenario(globals);
}

void ScenarioDocument::RestoreGlobals(SavedGlobals& globals)
{
    void* stored = nullptr;
    // The cast from void* is right only because a ScenarioDocument pointer was stored. With no
    // stored entry there is no current document.
    Current() = globals.Fetch("ScenarioDocument", stored) ? static_cast<ScenarioDocument*>(stored) : nullptr;
    Win32ScenarioDocument::RestoreCurrent(globals);
    Map::RestoreCurrentMap(globals);
    ScenScenario::RestoreCurrentScenario(globals);
}

// Animated objects and selections go while the databases are still open, and the scenario closes
// before the two it refers to. The databases are only closed here; destroying them is left to
// Release.
void ScenarioDocument::CloseAll()
{
    Close();
    GameAnimManager::DestroyInstance();
    ToolSelections::ReleaseInstance();
    m_scenarioDatabase->Close();
    if (m_estabDatabase->IsOpen())
        m_estabDatabase->Close();
    if (m_mapDatabase->IsOpen())
        m_mapDatabase->Close();
}
