/*
 * Implements the scenario object at the root of a scenario database: its saved settings, its event
 * list and its references to commands, sides and weather regions. Serialise reads or writes the
 * saved part, and an event queue in the old form waits in oldEventQueue until the post-load repair
 * turns it into the event list. Changes to saved data call SetChanged, while the map, terrain
 * table and formation effects are supplied at run time and do not. The unit searches go through
 * the database that holds the scenario, with a cached grid when there are many units. A static
 * pointer names the current scenario.
 */
#include "scenario/model/ScenScenario.h"

#include <algorithm>
#include <cctype>

#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/SavedGlobals.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenUnitGrid.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/BombardTarget.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenEventCompare.h"

POD_IMPLEMENT_CLASS(ScenScenario, CPodPersistent)

namespace {

// Same object when class and id agree; never loads the reference.
template <class T>
bool Names(const CPodIDPtr<T>& reference, const CPodPersistent* object)
{
    // A null object or an unresolved reference matches nothing. The class number is compared as
    // well, so an equal id in another class is no match.
    const CPodObjectHandle& handle = reference.GetHandle();
    return object && handle.IsResolved() && handle.GetObjectID() == object->GetObjectID() &&
           handle.GetClassNumber() == object->GetClassNumber();
}

template <class T>
void ScenarioEraseFirst(CPodVector<CPodIDPtr<T>>& vector, const CPodPersistent* object)
{
    for (auto it = vector.begin(); it != vector.end(); ++it) {
        if (Names(*it, object)) {
            // The erase invalidates the iterator, so the walk ends here; a second reference to the
            // same object would stay.
            vector.erase(it);
            return;
        }
    }
}

bool EndsWithHbs(const std::string& text)
{
    static const char kExtension[] = ".hbs";
    // sizeof counts the closing null character, so n is 4.
    const size_t n = sizeof(kExtension) - 1;
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold for
        // characters outside ASCII; hence the unsigned char.
        const unsigned char c = static_cast<unsigned char>(text[text.size() - n + i]);
        if (std::tolower(c) != kExtension[i])
            return false;
    }
    return true;
}

} // namespace

ScenScenario::ScenScenario()
{
    startTime = ZRDateTime(0);
    endTime = ZRDateTime(0);
    // Building a scenario makes it the current one, so a root created while a database is read is
    // current before the post-load repairs run.
    s_current = this;
    combatPowerBands.fill(0);
}

ScenScenario::~ScenScenario()
{
    s_current = nullptr;
}

void ScenScenario::SaveCurrentScenario(SavedGlobals& table)
{
    table.Store("scenario", s_current);
}

bool ScenScenario::RestoreCurrentScenario(SavedGlobals& table)
{
    void* stored = nullptr;
    // A missing entry clears the current scenario and gives false, whereas a fetched null pointer
    // counts as success.
    if (!table.Fetch("scenario", stored)) {
        s_current = nullptr;
        return false;
    }
    s_current = static_cast<ScenScenario*>(stored);
    return true;
}

void ScenScenario::Serialise(CPodArchive& archive)
{
    // Storing and loading run through the same lines, so the order of the transfers is the file
    // layout. Moving or inserting one makes existing files unreadable unless it is tied to a
    // version test, as the event list is.
    CPodPersistent::Serialise(archive);
    archive.Transfer(hiddenFromList);
    archive.Transfer(gameOver);
    archive.TransferObject(currentTime);
    archive.Transfer(airDay);

    // Storing uses this form whatever the version; the old form below is only ever read.
    if (archive.IsStoring() || archive.GetVersion() >= kEventListVersion) {
        uint32_t count = static_cast<uint32_t>(events.size());
        // The 4 is the least size of one entry, a reference word, just as LoadRecord in the force
        // tree passes 8 for a reference word and a count.
        archive.TransferCount(count, 4);
        if (archive.IsStoring()) {
            for (const ScenEventEntry& entry : events) {
                CPodIDPtr<ScenEvent> reference = entry.GetReference();
                archive.TransferObject(reference);
            }
        } else {
            events.clear();
            // An index made for the former list does not fit the one about to be read.
            eventsIndexed = false;
            for (uint32_t i = 0; i < count; ++i) {
                CPodIDPtr<ScenEvent> event;
                archive.TransferObject(event);
                events.emplace_back(event);
            }
        }
    } else {
        // The old sorted queue: its order compares the events themselves, which
        // are other objects, so it is put in order by the post-load step.
        uint32_t count = 0;
        archive.TransferCount(count, 4);
        events.clear();
        eventsIndexed = false;
        oldEventQueue.clear();
        // The references are made first and then filled in place, in the order of the file.
        oldEventQueue.resize(count);
        for (CPodIDPtr<ScenEvent>& event : oldEventQueue)
            archive.TransferObject(event);
    }

    archive.Transfer(name);
    archive.Transfer(extraText1);
    archive.Transfer(briefing);
    archive.Transfer(extraText2);
    archive.Transfer(mapFileName);
    archive.Transfer(mapSaveStamp);
    archive.Transfer(estabFileName);
    archive.Transfer(estabSaveStamp);
    archive.TransferObject(startTime);
    archive.TransferObject(endTime);
    archive.TransferAsByte(scenarioOption);
    archive.Transfer(delayFactor);
    archive.TransferObject(commands);
    archive.TransferObject(sides);
    archive.TransferObject(weatherRegions);
    archive.TransferObject(defaultWeatherRegion);
    archive.TransferAsByte(weatherMode);
    archive.TransferObject(cellFortification);
    // The combat power bands are not saved; GetCombatPowerBand works them out from this value when
    // first asked.
    archive.Transfer(maxCombatPower);
}

void ScenScenario::ConvertOldEventQueue()
{
    if (oldEventQueue.empty())
        return;
    // The stored order, stably sorted as the old multiset kept it. Units ahead
    // of each other (a damaged file) make the comparison no strict order, which
    // the merge sort bears and a standard ordered container does not.
    std::vector<CPtr<ScenEvent>> loaded;
    loaded.reserve(oldEventQueue.size());
    // The events are fetched once before the sort, so that the comparison works on held objects
    // and does not resolve references at each step.
    for (const CPodIDPtr<ScenEvent>& event : oldEventQueue)
        loaded.emplace_back(event.Get());
    // Positions are sorted in place of the events, so that the references and the loaded objects
    // stay in step. If the third of three events comes first and the other two are equal, order
    // becomes 2, 0, 1.
    std::vector<size_t> order(oldEventQueue.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const ScenEventCompare compare;
    StableMergeSort(order, [&](size_t a, size_t b) { return compare(loaded[a].Get(), loaded[b].Get()); });
    for (size_t i : order)
        events.emplace_back(oldEventQueue[i]);
    eventsIndexed = false;
    // Emptying the queue makes a second run return at the top, so no event is entered twice.
    oldEventQueue.clear();
    SetChanged();
}

void ScenScenario::ConvertOldEventQueue(CPodDatabase&, ScenScenario& scenario, int32_t)
{
    scenario.ConvertOldEventQueue();
}

ZRDuration ScenScenario::GetDuration() const
{
    // The end time itself counts as part of the scenario: with equal start and end the duration is
    // 1, not 0.
    return (endTime + ZRDuration(1)) - startTime;
}

std::string ScenScenario::GetDisplayName() const
{
    if (!name.empty())
        return name;
    // Without a name the database's file name serves: a path such as "saves\Bridge.HBS" gives
    // "Bridge". Without a database the result is empty.
    std::string path;
    if (CPodDatabase* database = GetDatabase())
        path = database->GetFileName();
    // Stored paths use either separator.
    const size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos)
        path.erase(0, cut + 1);
    if (EndsWithHbs(path))
        path.erase(path.size() - 4);
    return path;
}

MapMovementTable* ScenScenario::GetMovementTable(int movementClass, int variant) const
{
    return terrainTable ? terrainTable->GetMovementGrid(movementClass, variant) : nullptr;
}

CPodFloat ScenScenario::GetMovementFactor(const ZRPoint<int32_t>& point, int movementClass) const
{
    MapMovementTable* table = GetMovementTable(movementClass, 0);
    if (!table)
        return CPodFloat();
    // The table holds hundredths, so 85 gives about 0.85. The conversion comes before the
    // division, as dividing the integers would cut 85 / 100 to 0.
    return CPodFloat(static_cast<int>(table->GetValueAt(point))) / 100;
}

EstabFormationEffects* ScenScenario::GetFormationEffects(int n) const
{
    // An index outside 0 to 10 falls back to entry 1.
    if (n < 0 || n >= 11)
        n = 1;
    return formationEffects[n].Get();
}

ScenWeatherRegion* ScenScenario::LoadDefaultWeatherRegion() const { return defaultWeatherRegion.Get(); }

int ScenScenario::GetCellFortification(const GridLoc& cell) const
{
    if (!terrainTable)
        return 0;
    const int64_t columns = terrainTable->GetColumns();
    // The column needs its own test, since one past the row's end would land in the next row: with
    // 100 columns, column 100 of row 2 has index 300, which is column 0 of row 3.
    if (cell.GetColumn() < 0 || cell.GetColumn() >= columns || cell.GetRow() < 0)
        return 0;
    // The product is formed in 64 bits so that a large row number cannot overflow before the size
    // test.
    const int64_t index = int64_t(cell.GetRow()) * columns + cell.GetColumn();
    // This also bounds the row, and covers a fortification array that has not been sized yet.
    if (index >= int64_t(cellFortification.size()))
        return 0;
    return cellFortification[size_t(index)];
}

void ScenScenario::RaiseCellFortification(const GridLoc& cell, int level)
{
    if (!terrainTable)
        return;
    const int64_t columns = terrainTable->GetColumns();
    if (cell.GetColumn() < 0 || cell.GetColumn() >= columns || cell.GetRow() < 0)
        return;
    const int64_t index = int64_t(cell.GetRow()) * columns + cell.GetColumn();
    if (index >= int64_t(cellFortification.size()))
        return;
    // The level only goes up; an equal or lower one changes nothing and does not mark the scenario
    // as changed.
    if (cellFortification[size_t(index)] < level) {
        cellFortification[size_t(index)] = static_cast<uint8_t>(level);
        SetChanged();
    }
}

int ScenScenario::GetCombatPowerBand(CPodFloat value)
{
    // Band 1 at zero means that the limits have not been worked out since they were last cleared.
    if (combatPowerBands[1] == 0) {
        combatPowerBands[0] = 0;
        const CPodFloat share = maxCombatPower / CPodFloat(90);
        for (int i = 1; i < kCombatPowerBandCount; ++i) {
            // Limit i is 1.8 to the power i times a ninetieth of the greatest power, with a half
            // added before the conversion to int. A greatest power of 900 gives a share of 10 and
            // limits of about 18, 32 and 58 for bands 1 to 3.
            CPodFloat band(1);
            for (int k = 0; k < i; ++k)
                band *= CPodFloat(1.8);
            band *= share;
            band += CPodFloat(0.5);
            combatPowerBands[i] = CPodFloatToInt(band);
        }
    }
    // The limits are whole numbers while the raw value carries 12 fraction bits, so a limit is
    // shifted to the same scale, in 64 bits to avoid overflow. A limit belongs to its own band:
    // with a limit of 18 for band 1, exactly 18 is band 1 and anything just above it is band 2.
    // Zero and negative values give band 0. The last limit is not tested, since whatever passes
    // the others falls in the last band.
    for (int i = 0; i < kCombatPowerBandCount - 1; ++i)
        if ((int64_t(combatPowerBands[i]) << 12) >= value.GetRaw())
            return i;
    return kCombatPowerBandCount - 1;
}

// This and the plain setters after it mark the scenario as changed even when the new value equals
// the old one.
void ScenScenario::SetCurrentTime(const ZRDateTime& time)
{
    currentTime = time;
    SetChanged();
}

void ScenScenario::SetStartTime(const ZRDateTime& time)
{
    startTime = time;
    SetChanged();
}

void ScenScenario::SetEndTime(const ZRDateTime& time)
{
    endTime = time;
    SetChanged();
}

void ScenScenario::SetHiddenFromList(bool hidden)
{
    hiddenFromList = hidden;
    SetChanged();
}

void ScenScenario::SetAirDay(int day)
{
    airDay = day;
    SetChanged();
}

void ScenScenario::SetName(const std::string& text)
{
    name = text;
    SetChanged();
}

void ScenScenario::SetBriefing(const std::string& text)
{
    briefing = text;
    SetChanged();
}

void ScenScenario::SetExtraText1(const std::string& text)
{
    extraText1 = text;
    SetChanged();
}

void ScenScenario::SetExtraText2(const std::string& text)
{
    extraText2 = text;
    SetChanged();
}

void ScenScenario::SetMapFileName(const std::string& text)
{
    mapFileName = text;
    SetChanged();
}

void ScenScenario::SetEstabFileName(const std::string& text)
{
    estabFileName = text;
    SetChanged();
}

void ScenScenario::SetMapSaveStamp(int32_t stamp)
{
    mapSaveStamp = stamp;
    SetChanged();
}

void ScenScenario::SetEstabSaveStamp(int32_t stamp)
{
    estabSaveStamp = stamp;
    SetChanged();
}

void ScenScenario::SetScenarioOption(int option)
{
    scenarioOption = option;
    SetChanged();
}

void ScenScenario::SetDelayFactor(CPodFloat factor)
{
    delayFactor = factor;
    SetChanged();
}

void ScenScenario::SetWeatherMode(int mode)
{
    weatherMode = mode;
    SetChanged();
}

void ScenScenario::SetDefaultWeatherRegion(ScenWeatherRegion* region)
{
    defaultWeatherRegion = region;
    SetChanged();
}

void ScenScenario::SetMaxCombatPower(CPodFloat power)
{
    maxCombatPower = power;
    // The limits depend on the greatest power; clearing them makes GetCombatPowerBand work them
    // out again.
    combatPowerBands.fill(0);
    SetChanged();
}

void ScenScenario::SetMap(Map* newMap) { map = newMap; }

// The scenario takes over the table and the one it held before is destroyed. GetMovementTable and
// the cell fortification methods cope with having none.
void ScenScenario::SetTerrainTable(std::unique_ptr<MapTerrainTable> table) { terrainTable = std::move(table); }

void ScenScenario::SetFormationEffects(int n, EstabFormationEffects* effects)
{
    // An index out of range is ignored here, unlike in GetFormationEffects, which turns it into
    // entry 1.
    if (n >= 0 && n < kFormationEffectsCount)
        formationEffects[n] = effects;
}

void ScenScenario::ResizeCellFortification(size_t cells)
{
    if (cellFortification.size() != cells) {
        // Levels are kept by index and added cells start at 0. The index depends on the column
        // count, so a level stays with its cell only while that count is the same: index 150 is
        // column 50 of row 1 with 100 columns, but column 30 with 120.
        cellFortification.resize(cells, 0);
        SetChanged();
    }
}

void ScenScenario::AddCommand(ScenCommand* command)
{
    commands.push_back(CPodIDPtr<ScenCommand>(command));
    SetChanged();
}

void ScenScenario::RemoveCommand(ScenCommand* command)
{
    // Only the reference goes; the command itself is not deleted. The scenario is marked as
    // changed even if no reference matched.
    ScenarioEraseFirst(commands, command);
    SetChanged();
}

void ScenScenario::AddSide(ScenSide* side)
{
    sides.push_back(CPodIDPtr<ScenSide>(side));
    SetChanged();
}

void ScenScenario::RemoveSide(ScenSide* side)
{
    ScenarioEraseFirst(sides, side);
    SetChanged();
}

void ScenScenario::DeleteAllSides()
{
    // A side's delete may come back to RemoveSide: walk a copy.
    const std::vector<CPodIDPtr<ScenSide>> copy(sides.begin(), sides.end());
    for (const CPodIDPtr<ScenSide>& reference : copy)
        if (ScenSide* side = reference.Get())
            side->Delete();
    // This drops whatever references the deletes have not already removed.
    sides.clear();
    SetChanged();
}

void ScenScenario::AddWeatherRegion(ScenWeatherRegion* region)
{
    weatherRegions.push_back(CPodIDPtr<ScenWeatherRegion>(region));
    SetChanged();
}

void ScenScenario::RemoveWeatherRegion(ScenWeatherRegion* region)
{
    ScenarioEraseFirst(weatherRegions, region);
    SetChanged();
}

void ScenScenario::DeleteAllWeatherRegions()
{
    // Deleting goes over a copy for the same reason as with the sides: RemoveWeatherRegion erases
    // from the vector and would invalidate an iterator on it.
    const std::vector<CPodIDPtr<ScenWeatherRegion>> copy(weatherRegions.begin(), weatherRegions.end());
    for (const CPodIDPtr<ScenWeatherRegion>& reference : copy)
        if (ScenWeatherRegion* region = reference.Get())
            region->Delete();
    weatherRegions.clear();
    SetChanged();
}

namespace {

// Calls visit with every real unit of the database in object order. Walks the
// class's index directly: the fire doctrine asks this many times a minute.
template <class Visit>
void ForEachRealForce(CPodDatabase& database, Visit visit)
{
    // The index must be loaded before the class map is asked for, as the walk sees only what that
    // map lists.
    database.LoadIndex();
    CPodEntryMap* map = database.GetClassMap(PodClassNo::ScenRealForce);
    if (!map)
        return;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (it->second.IsEmpty())
            continue;
        CPodPersistent* object = it->second.object.Get();
        // An entry whose object is not in memory is fetched through the database, so a walk may
        // load units.
        if (!object)
            object = database.GetObject(PodClassNo::ScenRealForce, it->first);
        // This class's index holds objects of exactly this class.
        if (object)
            visit(static_cast<ScenRealForce*>(object));
    }
}

} // namespace

namespace {

// Databases with fewer units than this are walked whole.
constexpr int kGridFromUnits = 48;

} // namespace

// The grid is a cache, built on first need and kept between calls. Null tells the caller to walk
// the database itself. The scenario owns the grid, and a later call may refill it when units have
// changed.
ScenUnitGrid* ScenScenario::GetUnitGrid(CPodDatabase& database) const
{
    // An entry added changes the count, one removed or losing its object the
    // stamp; while both hold, the walk visits the same units in the same order.
    const int count = database.Count(PodClassNo::ScenRealForce);
    if (count < kGridFromUnits)
        return nullptr;
    if (!unitGrid)
        unitGrid = std::make_unique<ScenUnitGrid>();
    const uint64_t stamp = database.GetObjectStamp(PodClassNo::ScenRealForce);
    if (!unitGrid->IsCurrent(uint64_t(count), stamp)) {
        std::vector<ScenRealForce*> units;
        units.reserve(size_t(count));
        ForEachRealForce(database, [&](ScenRealForce* unit) { units.push_back(unit); });
        // Loading an object on the way would move the stamp: take it afresh.
        unitGrid->Assign(uint64_t(database.Count(PodClassNo::ScenRealForce)),
                         database.GetObjectStamp(PodClassNo::ScenRealForce), std::move(units));
    }
    return unitGrid.get();
}

void ScenScenario::FindUnitsNear(const ZRPoint<int32_t>& point, int32_t distance,
                                 std::vector<CPodPtr<ScenRealForce>>& result) const
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    const auto visit = [&](ScenRealForce* unit) {
        // The grid only narrows the choice, so the exact test is made on both paths. With a
        // distance of 10, a unit offset by 8 and 8 lies in the square but about 11.3 away in a
        // straight line. Matches are appended, and what result already holds stays.
        if (unit->IsOnMap() && !unit->GetLocation().IsFartherThan(point, distance))
            result.emplace_back(unit);
    };
    // A negative distance would turn the square inside out, with its left edge beyond its right,
    // so that case takes the full walk.
    ScenUnitGrid* grid = distance >= 0 ? GetUnitGrid(*database) : nullptr;
    if (!grid) {
        ForEachRealForce(*database, visit);
        return;
    }
    // A unit not farther than the distance lies within its square.
    static thread_local std::vector<int32_t> near;
    // The coordinates are widened so that adding or subtracting the distance cannot overflow 32
    // bits.
    const int64_t x = point.GetX();
    const int64_t y = point.GetY();
    grid->Collect(x - distance, y - distance, x + distance, y + distance, false, near);
    for (const int32_t i : near)
        if (ScenRealForce* unit = grid->GetUnit(i))
            visit(unit);
}

void ScenScenario::FindUnitsInRectangle(const ZRRect<int32_t>& rectangle, std::vector<BombardTarget>& result) const
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    const auto visit = [&](ScenRealForce* unit) {
        if (!unit->IsOnMap())
            return;
        int32_t halfX = unit->GetUnitFrontage() / 2;
        int32_t halfY = unit->GetUnitDepth() / 2;
        const ZRPoint<int32_t> at = unit->GetLocation();
        // Whichever way the unit faces, its footprint lies in this square: a
        // unit whose square misses the rectangle is not turned at all.
        if (halfX >= 0 && halfY >= 0) {
            // The longer half covers either orientation: a frontage of 200 and a depth of 50 give
            // halves of 100 and 25 and a reach of 100. Negative halves skip this shortcut and go
            // straight to the footprint test.
            const int32_t reach = std::max(halfX, halfY);
            if (!ZRRect<int32_t>(at.GetX() - reach, at.GetY() - reach, at.GetX() + reach, at.GetY() + reach)
                     .Overlaps(rectangle))
                return;
        }
        const CPodFloat facing = unit->GetFacing();
        // The footprint stays parallel to the axes, so a facing is reduced to one of two
        // orientations. The halves are kept only when the cosine is the larger in size; at
        // equality they are swapped. With a cosine of 0, halves of 100 and 25 become 25 and 100.
        if (!(Abs(CPodFloat::Cosine(facing)) > Abs(CPodFloat::Sine(facing))))
            std::swap(halfX, halfY);
        const ZRRect<int32_t> footprint(at.GetX() - halfX, at.GetY() - halfY, at.GetX() + halfX, at.GetY() + halfY);
        if (footprint.Overlaps(rectangle)) {
            BombardTarget target;
            target.unit = unit;
            target.footprint = footprint;
            result.push_back(target);
        }
    };
    ScenUnitGrid* grid = GetUnitGrid(*database);
    if (!grid) {
        ForEachRealForce(*database, visit);
        return;
    }
    // A unit whose square about it misses the rectangle is passed over by the
    // walk; the grid offers every unit whose square may meet it.
    static thread_local std::vector<int32_t> near;
    // The edges may come in either order, so the lower and higher of each pair are picked before
    // the grid is asked.
    grid->Collect(std::min(rectangle.GetLeft(), rectangle.GetRight()),
                  std::min(rectangle.GetTop(), rectangle.GetBottom()),
                  std::max(rectangle.GetLeft(), rectangle.GetRight()),
                  std::max(rectangle.GetTop(), rectangle.GetBottom()), true, near);
    for (const int32_t i : near)
        if (ScenRealForce* unit = grid->GetUnit(i))
            visit(unit);
}

ScenCrossingPoint* ScenScenario::FindNearestCrossingPoint(const ZRPoint<int32_t>& point) const
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return nullptr;
    ScenCrossingPoint* nearest = nullptr;
    // Only a crossing nearer than 99999 can be found; if there is none the result is null. The
    // strict comparison below keeps the first of several at the same distance.
    int32_t best = 99999;
    for (CPodClassIterator<ScenCrossingPoint> it(*database); !it.AtEnd(); it.Next()) {
        ScenCrossingPoint* crossing = it.Current();
        if (!crossing)
            continue;
        const int32_t distance = crossing->GetLocation().DistanceTo(point);
        if (distance < best) {
            best = distance;
            nearest = crossing;
        }
    }
    return nearest;
}
