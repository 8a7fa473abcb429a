#pragma once
// The in-memory document of one open scenario or saved game: its scenario,
// establishment and map databases, the cached scenario root and map, and the
// player's plan of game tasks. One document is current at a time; the model,
// the display and the front end reach it through GetCurrent.
//
// The model reaches documents only through this header, and the model library
// cannot link the game library that holds the documents' work. So every
// virtual operation is defined in the class (the class has no key function and
// needs nothing of the game library where it is only called), and the work
// lives in non-virtual operations of the game library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"

class CPodDatabase;
class GameAnimGameTaskHandler;
class GamePlan;
class Map;
class MapSettings;
class SavedGlobals;
class ScenCommand;
class ScenScenario;
class ScenSide;

class ScenarioDocument : public ZRSubject, public ZRObserver {
public:
    // The newest data versions this program reads; saves are at the first.
    static constexpr uint32_t kScenarioDataVersion = 163;
    static constexpr uint32_t kEstabDataVersion = 139;
    static constexpr uint32_t kMapDataVersion = 134;
    static constexpr int kNodeDataSize = 128;

    static constexpr int32_t kScenarioClass = 75;
    static constexpr int32_t kMapClass = 28;
    static constexpr int32_t kHumanPlayerClass = 77;

    // Sent to the document's observers (null argument).
    static constexpr int kDocumentOpened = 345101;
    static constexpr int kUnitSymbolsChanged = 345102;

    // The expected human players of CheckDocumentKind.
    static constexpr int kScenarioKind = 0;
    static constexpr int kSinglePlayerSavedGame = 1;
    static constexpr int kMultiplayerSavedGame = 2;

    using CloseCallback = void (*)(ScenarioDocument& document);

    // Databases closed, a new empty plan; the document becomes the current one.
    ScenarioDocument();
    ScenarioDocument(const ScenarioDocument&) = delete;
    ScenarioDocument& operator=(const ScenarioDocument&) = delete;
    // The current document becomes none; the databases close without saving.
    ~ScenarioDocument() override { Release(); }

    // Notification 345101, the strongest unit type, each side's intelligence grids.
    virtual void InitialiseAfterOpen() { InitialiseOpenedScenario(); }
    // At the current data version: in place when the file has it, else the
    // whole file rewritten. False when the write fails.
    virtual bool Save() { return SaveScenarioDatabase(); }
    virtual bool SaveAs(const std::string& fileName) { return SaveScenarioDatabaseAs(fileName); }
    virtual ScenCommand* GetPlayerCommand() const = 0;
    virtual ScenSide* GetPlayerSide() const = 0;
    // The smallest rectangle around the player side's units on the map and its
    // pictures of enemy units on the map; the null rectangle when none.
    virtual ZRRect<int32_t> GetDisplayExtent() { return ComputeDisplayExtent(); }
    // The close callbacks in order, then the caches and the plan are dropped.
    virtual void Close() { CloseDocument(); }
    // Appends one line per error of the scenario database; true when the list
    // is not empty afterwards.
    virtual bool ValidateScenario(std::vector<std::string>& errors) { return ValidateScenarioDatabase(errors); }
    virtual bool OpenMapDatabase() = 0;
    virtual bool OpenEstabDatabase() = 0;
    virtual void BuildAnimationObjects() = 0;
    virtual bool IsGame() const = 0;
    // A game's plan changed: the game document tells its observers; other
    // documents have no plan to tell of.
    virtual void OnPlanChanged(bool tidyPlan, bool refreshFlag, bool refreshUnits)
    {
        (void)tidyPlan;
        (void)refreshFlag;
        (void)refreshUnits;
    }
    virtual bool IsEditor() const = 0;
    virtual void ApplyMapSettings() = 0;
    // The establishment database the model resolves unit types in: the
    // document's own; a test's document may lend it another.
    virtual CPodDatabase* GetEstabDatabase() { return m_estabDatabase; }

    // The document's own notifications are not observed by it.
    void Update(int, void*) override {}

    static ScenarioDocument* GetCurrent() { return Current(); }
    // Both false while no document is open.
    static bool CurrentIsGame() { return Current() && Current()->IsGame(); }
    static bool CurrentIsEditor() { return Current() && Current()->IsEditor(); }

    CPodDatabase* GetScenarioDatabase() const { return m_scenarioDatabase; }
    CPodDatabase* GetMapDatabase() const { return m_mapDatabase; }
    // The root (class 75, id 1), fetched on first use and kept; null when the
    // database holds none.
    ScenScenario* GetScenario();
    // The map (class 28, id 1), fetched on first use and kept.
    Map* GetMap();
    void ClearMap() { m_map = nullptr; }
    MapSettings* GetMapSettings() const { return m_mapSettings; }
    void SetMapSettings(MapSettings* settings) { m_mapSettings = settings; }

    // Run right after the scenario database is opened: versions and summary
    // (unless skipped), the establishment and map databases, the post-load
    // repairs and the binding. False when a database cannot be opened; a
    // refusal throws GameStartupException.
    bool CheckDatabases(bool skipScenarioChecks);
    // The file holds the expected human players and passes validation; the
    // report of a failed validation is dumped first. Throws GameStartupException.
    void CheckDocumentKind(int expectedHumanPlayers);
    // Validation on a new list: with errors, their report is written (and the
    // beep sounds) before they are answered; none: empty.
    std::vector<std::string> ValidateAndReport();
    // The editor's warning of errors found and reported.
    static void WarnOfValidationErrors(std::size_t count);
    bool AreDatabasesUsable() const { return m_databasesUsable; }

    GamePlan* GetGamePlan() const { return m_gamePlan.get(); }
    GameAnimGameTaskHandler* GetGameTaskHandler() const { return m_gameTaskHandler; }
    // The document owns the handler it is given.
    void SetGameTaskHandler(GameAnimGameTaskHandler* handler);

    bool IsDisplayAllPlan() const { return m_displayAllPlan; }
    // Every tool view is refreshed.
    void SetDisplayAllPlan(bool display);
    bool IsUseMilitarySymbols() const { return m_useMilitarySymbols; }
    int32_t GetSymbolLabelKind() const { return m_symbolLabelKind; }
    // Each stores the setting and sends 345102.
    void SetUseMilitarySymbols(bool use);
    void SetSymbolLabelKind(int32_t kind);

    // Called with the closing document, in order of registration, by Close.
    static void AddCloseCallback(CloseCallback callback);

    // The program's current document, Windows document, map and scenario under
    // "ScenarioDocument", "Win32ScenarioDocument", "map" and "scenario";
    // restoring sets each to null when its name is absent.
    static void SaveGlobals(SavedGlobals& globals);
    static void RestoreGlobals(SavedGlobals& globals);

    // Close, the animation manager and the map tool selections released, then
    // the scenario database closed without saving and the other two closed.
    void CloseAll();

    // What the refusals name: the application's product name.
    static std::string GetProductName();

protected:
    void SetDatabasesUsable(bool usable) { m_databasesUsable = usable; }
    void InitialiseOpenedScenario();
    bool SaveScenarioDatabase();
    bool SaveScenarioDatabaseAs(const std::string& fileName);
    ZRRect<int32_t> ComputeDisplayExtent();
    void CloseDocument();
    bool ValidateScenarioDatabase(std::vector<std::string>& errors);

private:
    struct Databases;
    struct Deleter {
        void operator()(Databases* databases) const;
        void operator()(GamePlan* plan) const;
    };

    static ScenarioDocument*& Current()
    {
        static ScenarioDocument* current = nullptr;
        return current;
    }
    void Release();

    bool m_databasesUsable = true;
    std::unique_ptr<Databases, Deleter> m_databases;
    CPodDatabase* m_scenarioDatabase;
    ScenScenario* m_scenario = nullptr;
    CPodDatabase* m_estabDatabase;
    CPodDatabase* m_mapDatabase;
    Map* m_map = nullptr;
    MapSettings* m_mapSettings = nullptr;
    bool m_displayAllPlan = false;
    bool m_useMilitarySymbols = true;
    int32_t m_symbolLabelKind = 3;
    std::unique_ptr<GamePlan, Deleter> m_gamePlan;
    GameAnimGameTaskHandler* m_gameTaskHandler = nullptr;
};
