#pragma once
// The root of a loaded scenario or saved game: one object per scenario database.
// Exactly one root is current at a time; the model reaches it through Get().
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory_resource>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class CPodDatabase;
class EstabFormationEffects;
class GridLoc;
class Map;
class MapContainer;
class MapMovementTable;
class MapTerrainTable;
class SavedGlobals;
class ScenCommand;
class ScenCrossingPoint;
class ScenRealForce;
class ScenSide;
class ScenUnitGrid;
class ScenWeatherRegion;
struct BombardTarget;

// One pending event. Its due time and ordering value do not change while it
// is queued (a caller that moves an event takes it out first), so the list keeps
// them beside the reference; entries read from a file learn them on first use.
// A scheduled event is held directly; one read from a file by its reference,
// loaded on first use.
struct ScenEventEntry {
    ScenEventEntry() = default;
    explicit ScenEventEntry(ScenEvent* scheduled);
    explicit ScenEventEntry(const CPodIDPtr<ScenEvent>& stored) : reference(stored) {}

    // Null when the event cannot be loaded.
    ScenEvent* GetEvent() const;
    int32_t GetObjectID() const;
    // The stored form's reference.
    CPodIDPtr<ScenEvent> GetReference() const;
    // False when the event cannot be loaded.
    bool Learn() const;

    mutable CPtr<ScenEvent> event;
    CPodIDPtr<ScenEvent> reference;
    int32_t objectId = -1;
    mutable bool known = false;
    mutable ZRDateTime time;
    mutable CPodFloat orderingValue;
};

// The pending events in processing order (time, then ordering value).
using ScenEventList = std::pmr::list<ScenEventEntry>;

class ScenScenario : public CPodPersistent {
    POD_DECLARE_CLASS(ScenScenario)

public:
    static constexpr int kFormationEffectsCount = 13;
    static constexpr int kCombatPowerBandCount = 10;
    // Data version from which the event list is stored as a count and references.
    static constexpr int32_t kEventListVersion = 156;
    // Weather regions of files up to this version hold no sun state or light type.
    static constexpr int32_t kLastVersionWithoutSunState = 110;

    ScenScenario();
    ~ScenScenario() override;
    ScenScenario(const ScenScenario&) = delete;
    ScenScenario& operator=(const ScenScenario&) = delete;

    void Serialise(CPodArchive& archive) override;

    // The program-wide current scenario, or null.
    // The last minute of the four-digit years. The clock and the times events are
    // scheduled at from it wrap at the end of the range, where a rescheduled event
    // would fall due again at once; this leaves some seventy years before it.
    static constexpr uint32_t kLastPlayableMinute = 4258085759u;

    static ScenScenario* Get() { return s_current; }
    static void SaveCurrentScenario(SavedGlobals& table);
    static bool RestoreCurrentScenario(SavedGlobals& table);

    ZRDateTime GetCurrentTime() const { return currentTime; }
    ZRDateTime GetStartTime() const { return startTime; }
    ZRDateTime GetEndTime() const { return endTime; }
    ZRDuration GetDuration() const;
    bool IsGameOver() const { return gameOver; }
    bool IsHiddenFromList() const { return hiddenFromList; }
    int GetAirDay() const { return airDay; }
    int GetWeatherMode() const { return weatherMode; }
    int GetScenarioOption() const { return scenarioOption; }
    CPodFloat GetDelayFactor() const { return delayFactor; }
    CPodFloat GetMaxCombatPower() const { return maxCombatPower; }
    const std::string& GetName() const { return name; }
    const std::string& GetBriefing() const { return briefing; }
    const std::string& GetExtraText1() const { return extraText1; }
    const std::string& GetExtraText2() const { return extraText2; }
    const std::string& GetMapFileName() const { return mapFileName; }
    const std::string& GetEstabFileName() const { return estabFileName; }
    int32_t GetMapSaveStamp() const { return mapSaveStamp; }
    int32_t GetEstabSaveStamp() const { return estabSaveStamp; }
    // The name, or the database's file name without folder and ".hbs".
    std::string GetDisplayName() const;

    Map* GetMap() const { return map.Get(); }
    MapTerrainTable* GetTerrainTable() const { return terrainTable.get(); }
    MapMovementTable* GetMovementTable(int movementClass, int variant) const;
    CPodFloat GetMovementFactor(const ZRPoint<int32_t>& point, int movementClass) const;
    // Entry n for 0..10; 11 and above give entry 1.
    EstabFormationEffects* GetFormationEffects(int n) const;

    // Inline while the reference keeps what it found: every sighting asks it.
    ScenWeatherRegion* GetDefaultWeatherRegion() const
    {
        if (ScenWeatherRegion* kept = defaultWeatherRegion.GetKept())
            return kept;
        return LoadDefaultWeatherRegion();
    }
    CPodVector<CPodIDPtr<ScenCommand>>& GetCommands() { return commands; }
    // The scenario's commands in their stored order.
    CPodVectorIterator<CPodVector<CPodIDPtr<ScenCommand>>> GetCommandIterator()
    {
        return CPodVectorIterator<CPodVector<CPodIDPtr<ScenCommand>>>(commands);
    }
    CPodVector<CPodIDPtr<ScenSide>>& GetSides() { return sides; }
    const CPodVector<CPodIDPtr<ScenSide>>& GetSides() const { return sides; }
    CPodVector<CPodIDPtr<ScenWeatherRegion>>& GetWeatherRegions() { return weatherRegions; }
    const CPodVector<CPodIDPtr<ScenWeatherRegion>>& GetWeatherRegions() const { return weatherRegions; }
    CPodVectorIterator<CPodVector<CPodIDPtr<ScenSide>>> GetSideIterator() { return CPodVectorIterator<CPodVector<CPodIDPtr<ScenSide>>>(sides); }
    CPodVectorIterator<CPodVector<CPodIDPtr<ScenWeatherRegion>>> GetWeatherRegionIterator()
    {
        return CPodVectorIterator<CPodVector<CPodIDPtr<ScenWeatherRegion>>>(weatherRegions);
    }
    // The game event thread reads the list through the const form. Changing the
    // list directly (tests of old files) makes the next scheduling re-index it.
    ScenEventList& GetEventList()
    {
        eventsIndexed = false;
        return events;
    }
    const ScenEventList& GetEventList() const { return events; }

    // Cells outside the stored bytes (no map bound, a damaged file) read 0.
    int GetCellFortification(const GridLoc& cell) const;
    void RaiseCellFortification(const GridLoc& cell, int level);
    const std::vector<uint8_t>& GetCellFortifications() const { return cellFortification; }
    int GetCombatPowerBand(CPodFloat value);

    void SetCurrentTime(const ZRDateTime& time);
    void SetStartTime(const ZRDateTime& time);
    void SetEndTime(const ZRDateTime& time);
    void SetHiddenFromList(bool hidden);
    void SetAirDay(int day);
    void SetName(const std::string& text);
    void SetBriefing(const std::string& text);
    void SetExtraText1(const std::string& text);
    void SetExtraText2(const std::string& text);
    void SetMapFileName(const std::string& text);
    void SetEstabFileName(const std::string& text);
    void SetMapSaveStamp(int32_t stamp);
    void SetEstabSaveStamp(int32_t stamp);
    void SetScenarioOption(int option);
    void SetDelayFactor(CPodFloat factor);
    void SetWeatherMode(int mode);
    void SetDefaultWeatherRegion(ScenWeatherRegion* region);
    void SetMaxCombatPower(CPodFloat power);
    // Never cleared; does not mark the scenario changed.
    void SetGameOver() { gameOver = true; }

    // ------------------------------------------- clock, game end, scenario days
    // Code the current game document's observers get once the game has ended.
    static constexpr int kGameOverNotice = 9008;
    // One game minute: the clock moves on, every side runs its minute update and
    // its strength status; true when the scenario is over.
    bool StepClock();
    // Once, right after the step in which the scenario became over.
    void ConcludeGame();
    // The scenario day of the date; the start day is day 1.
    int GetDayNumber(const ZRDateTime& date) const;
    // The calendar days the scenario touches, from the start day to the end time.
    int GetDayCount() const;
    // Visibility factors of the default weather region: 1.0 without one.
    CPodFloat GetVisibilityFactor() const;
    CPodFloat GetVisibilityFactorAt(const ZRDateTime& date) const;
    // The hourly mean over [from, to); the factor at from when the span is empty.
    CPodFloat GetAverageVisibilityFactor(const ZRDateTime& from, const ZRDateTime& to) const;
    // How well outdoor work goes in the hour's weather and light, 0 to 1: the
    // visibility factor times the default region's foot movement factor of
    // the hour; 1.0 without a region.
    CPodFloat GetWorkConditionsFactor(const ZRDateTime& time) const;
    // The mean of the hourly factors from start while before end; the factor
    // at start when the span is empty.
    CPodFloat GetMeanWorkConditionsFactor(const ZRDateTime& start, const ZRDateTime& end) const;
    // The first High Sun (Dusk) hour of the current day; the start (end) time
    // when there is none or no default region.
    ZRDateTime GetFirstHighSunTime() const;
    ZRDateTime GetFirstDuskTime() const;

    // ------------------------------------------------ game start, time shift
    // Turns the scenario into a running game once, before the game event
    // thread starts: weather, forces, plans, supply and the first events; the
    // clock ends at the start time. Always true.
    bool PrepareNewGame();
    // A saved game rebuilds only what is not stored. Always true.
    bool ResumeSavedGame();
    // Sets a new span and moves every dated object by the move of the start,
    // clamped into the new span; marks the scenario changed.
    void ShiftTimes(const ZRDateTime& newStart, const ZRDateTime& newEnd);
    // The steps of PrepareNewGame.
    void PrepareForces();
    void StartReinforcementsAwaiting(ScenSide& side);
    void StartReinforcementsDue(ScenSide& side, const ZRDateTime& time);
    void PruneInactiveUnits();
    void DetachFromReinforcementGroup(ScenRealForce* superior, ScenRealForce* unit);
    void SubstituteIntelEstabs();
    void PlaceForcesAtStart();
    void SizeVictoryConditionTasks(ScenSide& side);

    // ------------------------------------------------------------- opening
    // Checks the units and contacts against the establishment once per save
    // of its file (the editor repairs and reports them, the game stops at the
    // first with GameStartupException), then binds the formation effects.
    // The game also refuses times it cannot run: see HasPlayableTimes.
    void ValidateForPlay(CPodDatabase& estabDatabase);
    // Throws CPodBadDataException, saying what is wrong, for lists no program
    // writes: no side or no command, one listed twice, or one unit in two
    // reinforcement entries.
    void CheckStoredLists() const;
    // Start, end and current time set and within the four-digit years, and
    // the start not after the end.
    bool HasPlayableTimes() const;
    // Binds the map (or none) and everything that depends on it.
    void AttachMap(Map* newMap);
    // Every valid crossing's terrain code along its line's cells.
    void ApplyCrossingsToTerrainTable();
    // Fits stored locations to the map once per save of its file.
    void SnapLocationsToMap(CPodDatabase& mapDatabase);
    // One crossing point for each bridge and ferry line of the map.
    void RebuildCrossingPoints();
    // Deletes every crossing point that is not valid on the map.
    void RemoveInvalidCrossings();
    void CreateCrossingPointsForLayer(MapContainer& layer, int kind);
    // The strongest unit type of the current document's establishment.
    void ComputeMaxCombatPower();

    // The map binding (AttachMap) sets these.
    void SetMap(Map* newMap);
    void SetTerrainTable(std::unique_ptr<MapTerrainTable> table);
    void SetFormationEffects(int n, EstabFormationEffects* effects);
    void ResizeCellFortification(size_t cells);

    void AddCommand(ScenCommand* command);
    void RemoveCommand(ScenCommand* command);
    void AddSide(ScenSide* side);
    void RemoveSide(ScenSide* side);
    void DeleteAllSides();
    void AddWeatherRegion(ScenWeatherRegion* region);
    void RemoveWeatherRegion(ScenWeatherRegion* region);
    void DeleteAllWeatherRegions();

    // The event list.
    void ScheduleEvent(ScenEvent* event);
    void RemoveEvent(ScenEvent* event);
    void CancelAllEvents();

    // Unit queries over the on-map real units of the scenario database.
    void FindUnitsNear(const ZRPoint<int32_t>& point, int32_t distance, std::vector<CPodPtr<ScenRealForce>>& result) const;
    void FindUnitsInRectangle(const ZRRect<int32_t>& rectangle, std::vector<BombardTarget>& result) const;
    ScenCrossingPoint* FindNearestCrossingPoint(const ZRPoint<int32_t>& point) const;

    // The events of a file older than kEventListVersion, read but not yet put in
    // order; the post-load step orders and appends them.
    void ConvertOldEventQueue();
    // The post-load repair that does it.
    static void ConvertOldEventQueue(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);
    bool HasOldEventQueue() const { return !oldEventQueue.empty(); }
    // The events of such a queue in their stored order, until they are converted.
    const std::vector<CPodIDPtr<ScenEvent>>& GetOldEventQueue() const { return oldEventQueue; }
    // Before play: every region generates its weather and selects the start; the
    // first weather event falls on the first full hour after the start.
    void ScheduleWeatherEvents();

private:
    static inline ScenScenario* s_current = nullptr;
    ScenWeatherRegion* LoadDefaultWeatherRegion() const;
    CPodPtr<Map> map;
    std::unique_ptr<MapTerrainTable> terrainTable;
    bool hiddenFromList = false;
    bool gameOver = false;
    ZRDateTime currentTime;
    int32_t airDay = 1;
    // Nodes of the event list and of its index come from one pool: thousands
    // come and go every game minute.
    std::pmr::unsynchronized_pool_resource eventNodes;
    ScenEventList events{&eventNodes};
    std::string name;
    std::string extraText1;
    std::string briefing;
    std::string extraText2;
    std::string mapFileName;
    int32_t mapSaveStamp = -1;
    std::string estabFileName;
    int32_t estabSaveStamp = -1;
    ZRDateTime startTime;
    ZRDateTime endTime;
    int32_t scenarioOption = 0;
    CPodFloat delayFactor;
    CPodVector<CPodIDPtr<ScenCommand>> commands;
    CPodVector<CPodIDPtr<ScenSide>> sides;
    CPodVector<CPodIDPtr<ScenWeatherRegion>> weatherRegions;
    CPodIDPtr<ScenWeatherRegion> defaultWeatherRegion;
    int32_t weatherMode = 3;
    CPodVector<uint8_t> cellFortification;
    std::array<CPodPtr<EstabFormationEffects>, kFormationEffectsCount> formationEffects;
    CPodFloat maxCombatPower;
    std::array<int32_t, kCombatPowerBandCount> combatPowerBands{};

    std::vector<CPodIDPtr<ScenEvent>> oldEventQueue;

    // The runs of equally keyed events in the list, by (time, ordering value),
    // so that scheduling finds its place without walking the list. Not stored.
    struct EventKey {
        uint32_t time;
        int32_t value;
        bool operator<(const EventKey& o) const { return time != o.time ? time < o.time : value < o.value; }
    };
    struct EventRun {
        ScenEventList::iterator first;
        ScenEventList::iterator last;
        int32_t count = 0;
    };
    void IndexEvents();
    void IndexEvent(ScenEventList::iterator position);
    void UnindexEvent(ScenEventList::iterator position);
    std::pmr::map<EventKey, EventRun> eventRuns{&eventNodes};
    bool eventsIndexed = false;

    // Where the database's units stand, in its order, for the searches by
    // area; null when the units are few enough to walk. Not stored.
    mutable std::unique_ptr<ScenUnitGrid> unitGrid;
    ScenUnitGrid* GetUnitGrid(CPodDatabase& database) const;
};

// The current scenario's clock; time 0 without a scenario.
inline ZRDateTime ScenarioNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}
