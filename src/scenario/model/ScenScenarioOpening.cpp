// Opening a scenario: the checks against the establishment, the map binding
// and the fitting of stored locations to the map.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/intel/GridOffsetTable.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "app/testing/FPDataDump.h"
#include "app/documents/GameStartupException.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "map/MapTerrainTable.h"
#include "platform/sound.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"

namespace {

// Extent computations read entries 0 to 10.
constexpr int kRequiredFormationEffects = 11;

void Snap(ZRPoint<int32_t>& point, int32_t movementClass) { SnapToPassableLocation(point, movementClass, 0); }

bool IsPlayableTime(const ZRDateTime& time) { return time.GetMinutes() <= ScenScenario::kLastPlayableMinute; }

} // namespace

// The current time only has to be playable and is not compared with the other two, which fits
// PrepareNewGame setting it one step before the start.
bool ScenScenario::HasPlayableTimes() const
{
    // Unset times are past the last playable one.
    return IsPlayableTime(startTime) && IsPlayableTime(endTime) && IsPlayableTime(currentTime) &&
           startTime <= endTime;
}

// Formation effects and times are checked at each opening, the units only when the Estab's save
// stamp has changed. A game is refused with an exception, while the editor collects the errors and
// opens the scenario anyway.
void ScenScenario::ValidateForPlay(CPodDatabase& estabDatabase)
{
    CPodDatabase* database = GetDatabase();
    // Formation effects are bound at every opening; the extents of every
    // task read them.
    for (CPodClassIterator<EstabFormationEffects> it(estabDatabase); !it.AtEnd(); it.Next())
        if (EstabFormationEffects* effects = it.Current()) {
            const int index = effects->GetFormationType();
            // A formation type outside the array is ignored. If two records share a type, the one
            // met later replaces the earlier.
            if (index >= 0 && index < kFormationEffectsCount)
                formationEffects[size_t(index)] = effects;
        }
    // Collected rather than thrown at once, because the editor carries on and puts them into its
    // report. Types 0 to 10 must be present.
    std::vector<std::string> missingEffects;
    for (int n = 0; n < kRequiredFormationEffects; ++n)
        if (!formationEffects[size_t(n)].Get())
            missingEffects.push_back(std::string("The Estab has no formation effects for the \"") +
                                     GetFormationTypeText(n) + "\" formation.");
    const bool editor = ScenarioDocument::CurrentIsEditor();
    // The editor keeps a scenario whose times are still to be set.
    if (!editor && !HasPlayableTimes()) {
        platform::Beep();
        throw GameStartupException("The scenario's start, end or current time is not valid.");
    }
    // A game stops at the first missing formation; the complete list is only reported in the
    // editor.
    if (!editor && !missingEffects.empty()) {
        platform::Beep();
        throw GameStartupException(missingEffects.front());
    }

    const int32_t stamp = estabDatabase.GetSaveStamp();
    // An equal stamp means the units were already checked against this state of the Estab, so the
    // slow part is skipped.
    if (stamp == estabSaveStamp || !database)
        return;
    for (CPodClassIterator<ScenSide> it(*database); !it.AtEnd(); it.Next())
        if (ScenSide* side = it.Current())
            side->RebuildEstabPickLists();
    std::vector<std::string> errors = missingEffects;
    // Only the editor hands over a list to fill; a game passes null to both checks below.
    std::vector<std::string>* list = editor ? &errors : nullptr;
    for (CPodClassIterator<ScenRealForce> it(*database); !it.AtEnd(); it.Next())
        if (ScenRealForce* force = it.Current())
            force->ValidateEstab(list);
    for (CPodClassIterator<ScenSide> it(*database); !it.AtEnd(); it.Next())
        if (ScenSide* side = it.Current())
            side->ValidateIntelForces(list);

    // Reached with errors only in the editor: a game with missing effects has thrown above, and it
    // gives the checks no list to add to.
    if (!errors.empty()) {
        const bool written = FPDataDump::WriteErrorReport(name, errors);
        platform::Beep();
        char text[81];
        if (written)
            std::snprintf(text, sizeof text, "%d Errors Found and Report Dumped", int(errors.size()));
        else
            std::snprintf(text, sizeof text, "%d Errors Found; the Report could not be Written", int(errors.size()));
        ZRWarning warning(text);
    }
    // Stored even when errors were reported, so the same Estab is not checked again at the next
    // opening. An exception on the way leaves the old stamp, and the check is repeated.
    estabSaveStamp = stamp;
    SetChanged();
}

// Refuses damaged data with an exception and changes nothing. At least one side and one command
// are required, and neither list may name an object twice.
void ScenScenario::CheckStoredLists() const
{
    if (sides.empty())
        throw CPodBadDataException("the scenario has no sides");
    if (commands.empty())
        throw CPodBadDataException("the scenario has no commands");
    // Compares the stored IDs, so a duplicate is found without resolving the references. Null
    // entries are passed over and may occur more than once.
    const auto once = [](const auto& list, const char* what) {
        std::set<int32_t> seen;
        for (const auto& entry : list)
            if (!entry.IsNull() && !seen.insert(entry.GetStoredObjectID()).second)
                throw CPodBadDataException(std::string("the scenario lists one ") + what + " twice");
    };
    once(sides, "side");
    once(commands, "command");
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    std::set<int32_t> arriving;
    for (CPodClassIterator<ScenReinforcement> it(*database); !it.AtEnd(); it.Next()) {
        const ScenReinforcement* reinforcement = it.Current();
        const int32_t unit = reinforcement ? reinforcement->GetForceID() : -1;
        // Entries with a negative force ID name no unit and do not count as duplicates. A unit in
        // two entries would be placed twice.
        if (unit >= 0 && !arriving.insert(unit).second)
            throw CPodBadDataException("one unit arrives in two reinforcement entries");
    }
}

// Binds a map or, with null, releases the old one together with its terrain table. The table must
// be in place before the crossings are written into it, and the crossings before locations are
// snapped, as each step reads the one before.
void ScenScenario::AttachMap(Map* newMap)
{
    map = newMap;
    terrainTable.reset();
    SetChanged();
    if (!newMap)
        return;
    // The scenario has a table of its own, made from the map's, and the crossings' terrain codes
    // are written into this one. It is stored in the member only once it is fully built.
    auto table = std::make_unique<MapTerrainTable>(newMap->GetTerrainTable());
    table->EnsureBuilt();
    terrainTable = std::move(table);
    ApplyCrossingsToTerrainTable();
    if (CPodDatabase* mapDatabase = newMap->GetDatabase())
        SnapLocationsToMap(*mapDatabase);
}

// Writes the terrain code of each valid crossing into the cells its line passes through. Crossings
// that are not valid are skipped before their map line is used.
void ScenScenario::ApplyCrossingsToTerrainTable()
{
    CPodDatabase* database = GetDatabase();
    MapTerrainTable* table = terrainTable.get();
    if (!database || !table)
        return;
    for (CPodClassIterator<ScenCrossingPoint> it(*database); !it.AtEnd(); it.Next()) {
        ScenCrossingPoint* crossing = it.Current();
        if (!crossing || !crossing->IsValid())
            continue;
        const int code = crossing->GetTerrainCode();
        for (const ZRPoint<int32_t>& cell : crossing->GetMapLine()->GetCrossedCells())
            // A cell off the table would land in another row.
            if (table->IsCellInTable(cell.GetX(), cell.GetY()))
                table->SetCellCode(table->GetCellIndex(cell.GetX(), cell.GetY()), code, 100);
    }
    // The movement tables are derived from the cell codes just changed, so the old ones must go.
    // PrepareNewGame and ResumeSavedGame build them anew.
    table->DropMovementTables();
}

namespace {

// Moves the stored places of units, tasks, reinforcements and supply entry
// points onto passable ground of the map; with offMapOnly, only those that lie
// off it.
void SnapStoredPlaces(CPodDatabase& database, const Map& map, bool offMapOnly)
{
    // Returns whether the point went through the snapping, so the callers write back only then. A
    // null point means no place was set and stays null. True does not mean that the point has
    // moved.
    const auto fit = [&](ZRPoint<int32_t>& point, int32_t movementClass) {
        if (point.IsNull() || (offMapOnly && map.Contains(point)))
            return false;
        Snap(point, movementClass);
        return true;
    };
    for (CPodClassIterator<ScenTask> it(database); !it.AtEnd(); it.Next()) {
        ScenTask* task = it.Current();
        if (!task)
            continue;
        // Class 1 stands in for a task without a force or force group to take a movement class
        // from.
        int32_t movementClass = 1;
        // Worked out apart from the group's values cache: dated the opening's
        // minute, the cache would pass for that minute's own, and a game resumed
        // from a save would play its first minute on figures from before it.
        if (ScenForceGroup* group = task->GetForce() ? task->GetForceGroup() : nullptr) {
            ForceGroupValues values;
            DetermineForceGroupValues(*group, values);
            movementClass = values.GetMovementClass();
        }
        for (int i = 0; i < task->GetWaypointCount(); ++i) {
            ZRPoint<int32_t> point = task->GetWaypoint(i);
            if (fit(point, movementClass))
                task->SetWaypoint(point, i);
        }
    }
    // Serves real units and contacts alike, through their common base type.
    const auto snapUnit = [&](ScenBaseForce& unit) {
        ZRPoint<int32_t> point = unit.GetLocation();
        if (fit(point, unit.GetMovementClass()))
            unit.SetLocation(point);
    };
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current())
            snapUnit(*unit);
    for (CPodClassIterator<ScenIntelEnemyForce> it(database); !it.AtEnd(); it.Next()) {
        ScenIntelEnemyForce* contact = it.Current();
        if (!contact)
            continue;
        // When everything is fitted, a contact is treated like a unit with one location. Only the
        // off-map check looks at its two places separately.
        if (!offMapOnly) {
            snapUnit(*contact);
            continue;
        }
        // A contact has two places, where the side marks it and where it follows
        // its unit to: either may be stored off the map.
        ZRPoint<int32_t> known = contact->GetKnownLocation();
        if (fit(known, contact->GetMovementClass()))
            contact->SetKnownLocation(known);
        ZRPoint<int32_t> next = contact->GetNextLocation();
        if (fit(next, contact->GetMovementClass()))
            contact->SetLocation(next);
    }
    for (CPodClassIterator<ScenReinforcement> it(database); !it.AtEnd(); it.Next()) {
        ScenReinforcement* reinforcement = it.Current();
        if (!reinforcement)
            continue;
        ZRPoint<int32_t> point = reinforcement->GetLocation();
        const ScenRealForce* unit = reinforcement->GetForce();
        // An entry without a unit is fitted with movement class 1, like a task without a force.
        if (fit(point, unit ? unit->GetMovementClass() : 1))
            reinforcement->SetLocation(point);
    }
    for (CPodClassIterator<ScenSupplyEntryPoint> it(database); !it.AtEnd(); it.Next()) {
        ScenSupplyEntryPoint* entryPoint = it.Current();
        if (!entryPoint)
            continue;
        ZRPoint<int32_t> point = entryPoint->GetLocation();
        const int32_t arrival = entryPoint->GetArrivalType();
        // Supplies that come by air are fitted with class 1, all other arrival types with class 5.
        const bool byAir = arrival == ScenSupplyEntryPoint::kAirDrop || arrival == ScenSupplyEntryPoint::kAirLanding;
        if (fit(point, byAir ? 1 : 5))
            entryPoint->SetLocation(point);
    }
}

} // namespace

// Decides by the map's save stamp between two paths: a scenario already fitted to this map only
// has stray places brought back, while any other has its cells, crossings, places and control
// grids set up afresh.
void ScenScenario::SnapLocationsToMap(CPodDatabase& mapDatabase)
{
    MapTerrainTable* table = terrainTable.get();
    if (!table)
        return;
    // The grid cell size follows the table: a table cell of 100 or 200 gives 300, one of 250 gives
    // 600. It must be set before the offset table, which is built from it.
    GridLoc::SetCellSize(table->GetCellSize() > 200 ? 600 : 300);
    GridOffsetTable::Get().Build(GridLoc::GetCellSize(), GridOffsetTable::kFireCoverRadius);
    CPodDatabase* database = GetDatabase();
    // An empty fortification array means the fitting has not been done yet, whatever the stamp
    // says. On this path the stored fortification, crossings and control are left as they are.
    if (mapDatabase.GetSaveStamp() == mapSaveStamp && !cellFortification.empty()) {
        // A game saved on this map keeps its places; only those off the map (a
        // damaged or hand-made file) are fitted back, as a scenario's are, so that
        // nothing reckons with a place beyond it.
        if (database && map.Get())
            SnapStoredPlaces(*database, *map.Get(), true);
        return;
    }
    // One entry per table cell, all starting at zero. The factors are widened before multiplying
    // so that a large table does not overflow.
    cellFortification.assign(size_t(table->GetColumns()) * size_t(table->GetRows()), 0);
    RebuildCrossingPoints();
    if (database) {
        SnapStoredPlaces(*database, *map.Get(), false);
        const bool game = ScenarioDocument::CurrentIsGame();
        for (CPodClassIterator<ScenSide> it(*database); !it.AtEnd(); it.Next())
            if (ScenSide* side = it.Current()) {
                // The grid has to match the map before control can be computed on it. In the
                // editor it is only resized.
                side->ResizeControlGrid(*map.Get());
                if (game)
                    side->ComputeInitialControl(*map.Get());
            }
    }
    // Recorded after all the fitting is done, so that a break on the way leads to a full fitting
    // next time and not to the short path.
    mapSaveStamp = mapDatabase.GetSaveStamp();
    SetChanged();
}

void ScenScenario::RemoveInvalidCrossings()
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    // Collected first and deleted afterwards, so nothing is removed while the class iterator is
    // still moving over the crossings.
    std::vector<CPtr<ScenCrossingPoint>> invalid;
    for (CPodClassIterator<ScenCrossingPoint> it(*database); !it.AtEnd(); it.Next())
        if (ScenCrossingPoint* crossing = it.Current(); crossing && !crossing->IsValid())
            invalid.emplace_back(crossing);
    for (const CPtr<ScenCrossingPoint>& crossing : invalid)
        crossing->Delete();
}

// Brings the crossings into line with the map in three steps: invalid ones go, lines without a
// crossing get one, and the mission plans are registered again with the crossing they use.
void ScenScenario::RebuildCrossingPoints()
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    RemoveInvalidCrossings();
    if (Map* current = map.Get()) {
        // Each pair is a layer code and the kind given to the crossings made from that layer. A
        // map without one of the layers simply yields none of that kind.
        static constexpr int kLayers[][2] = {{46, 4}, {47, 3}, {48, 2}, {49, 1}, {53, 5}};
        for (const auto& [code, kind] : kLayers)
            if (MapContainer* layer = current->GetLayer(code))
                CreateCrossingPointsForLayer(*layer, kind);
    }
    for (CPodClassIterator<ScenMissionPlan> it(*database); !it.AtEnd(); it.Next()) {
        ScenMissionPlan* plan = it.Current();
        if (!plan)
            continue;
        // The crossing is read before the plan's link is cleared, then takes the plan up again
        // through RegisterPlan. A plan whose crossing is gone is left with none.
        ScenCrossingPoint* crossing = plan->GetCrossingPoint();
        plan->SetCrossingPoint(nullptr);
        if (crossing)
            crossing->RegisterPlan(plan);
    }
}

// Gives each line of the layer that has no crossing yet a new one. Existing crossings keep their
// preparation and upgrade work, and a second call adds nothing.
void ScenScenario::CreateCrossingPointsForLayer(MapContainer& layer, int kind)
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    // IDs of lines that already have a crossing, of whatever kind. RebuildCrossingPoints removes
    // the invalid crossings first, so those do not hold on to a line.
    std::vector<int32_t> boundLines;
    for (CPodClassIterator<ScenCrossingPoint> it(*database); !it.AtEnd(); it.Next())
        if (ScenCrossingPoint* crossing = it.Current())
            if (MapLine* line = crossing->GetMapLine())
                boundLines.push_back(line->GetObjectID());
    for (const CPodIDPtr<MapObj>& child : layer.GetChildren()) {
        auto* line = dynamic_cast<MapLine*>(child.Get());
        // Children of the layer that are not lines fail the cast and are skipped here too.
        if (!line || std::find(boundLines.begin(), boundLines.end(), line->GetObjectID()) != boundLines.end())
            continue;
        auto* crossing = static_cast<ScenCrossingPoint*>(ScenCrossingPoint::StaticClass().Create());
        database->Add(crossing);
        crossing->SetMapLine(line);
        crossing->SetKind(kind);
        crossing->SetDemolitionPreparation(0);
        crossing->SetUpgradeWork(0);
        // Noted at once, so that a line listed twice in the layer still gets a single crossing.
        boundLines.push_back(line->GetObjectID());
    }
}

// Finds the highest combat power among the Estab's force types. Without a document or Estab the
// result is the default value of CPodFloat.
void ScenScenario::ComputeMaxCombatPower()
{
    CPodFloat best;
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    CPodDatabase* estab = document ? document->GetEstabDatabase() : nullptr;
    if (estab)
        for (CPodClassIterator<EstabForce> it(*estab); !it.AtEnd(); it.Next()) {
            const EstabForce* type = it.Current();
            if (!type)
                continue;
            // The strongest of three kinds of fire counts, with anti-armour halved: 120
            // anti-armour, 50 anti-personnel and 40 bombardment give max(60, 50, 40) = 60.
            const int power = std::max({type->GetAArmFirepower(1, 0) / 2, int(type->GetAPerFirepower(1, 0)),
                                        type->GetBombardFirepower(1)});
            CPodFloat value(power);
            const int armour = type->GetArmourValue();
            // Armour multiplies the power: 140 gives a factor of 2, 450 gives 3, and anything
            // above stays at 3. A power of 60 with armour 450 becomes 180. Without armour the
            // power is taken as it is.
            if (armour != 0) {
                CPodFloat factor(3);
                if (armour <= 140)
                    factor = CPodFloat::Interpolate(CPodFloat(armour) / 140, CPodFloat(1), CPodFloat(2), 0);
                else if (armour <= 450)
                    factor = CPodFloat::Interpolate(CPodFloat(armour) / 450, CPodFloat(2), CPodFloat(3), 0);
                value = value * factor;
            }
            // A type of the base category counts only half, after the armour factor: 180 becomes
            // 90. The halving precedes the comparison, so such a type seldom sets the maximum.
            if (type->GetCombatClass() == ScenBaseForce::kCategoryBase)
                value.SetRaw(value.GetRaw() / 2);
            if (value > best)
                best = value;
        }
    maxCombatPower = best;
    SetChanged();
}
