/*
 * Carries the units' watches and the sides' two pictures across a save as one record in the object
 * database. HoldForSave copies them out of the live objects just before the save, Serialise moves
 * the record in either direction, and Restore looks it up after the load, writes it back and drops
 * it. Restore needs the sides' pictures already sized, because a stored picture goes back only
 * onto a grid of the same width and height.
 */
#include "ai/intel/ScenSavedSightings.h"

#include <algorithm>

#include "ai/intel/ScenSideIntel.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenSavedSightings, CPodPersistent)

namespace {

// Flattens the picture layer after layer, so cell i of layer n lands at n * count + i. A 10 x 10
// grid gives 2300 values, with layer 2 starting at 200.
std::vector<uint16_t> LayersOf(const ScenSideIntel& intel)
{
    std::vector<uint16_t> cells;
    const size_t count = size_t(intel.GetCellCount());
    cells.reserve(count * ScenSideIntel::kLayers);
    // A picture without cells has null layers, so the count test keeps null out of the insert.
    for (int layer = 0; layer < ScenSideIntel::kLayers && count > 0; ++layer) {
        const uint16_t* values = intel.GetLayer(layer);
        cells.insert(cells.end(), values, values + count);
    }
    return cells;
}

// An empty list fits only a picture without cells.
bool FitsLayers(const ScenSideIntel& intel, const std::vector<uint16_t>& cells)
{
    return cells.size() == size_t(intel.GetCellCount()) * ScenSideIntel::kLayers;
}

// The list must have passed FitsLayers first, since the copy checks no length and would read past
// a shorter one. Fetching the writable layers also raises the layers revision, so memos of sums
// notice the restored values.
void PutLayers(ScenSideIntel& intel, const std::vector<uint16_t>& cells)
{
    const size_t count = size_t(intel.GetCellCount());
    for (int layer = 0; layer < ScenSideIntel::kLayers && count > 0; ++layer)
        std::copy_n(cells.begin() + std::ptrdiff_t(count * size_t(layer)), count, intel.GetLayer(layer));
}

} // namespace

ScenSavedSightings::ScenSavedSightings() = default;

ScenSavedSightings::~ScenSavedSightings() = default;

// One body serves both directions, so the order of the transfers is the stored format. When
// loading, each count is read first and its list sized to it, so that the loop after it has
// elements to fill; when saving, the same loop writes the existing ones.
void ScenSavedSightings::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    uint32_t count = uint32_t(m_units.size());
    // A unit pointer, a threat count, a point, a flag and a level at the least.
    archive.TransferCount(count, 8 + 4 + 8 + 1 + 4);
    if (archive.IsLoading())
        m_units.assign(count, UnitWatches{});
    for (UnitWatches& watches : m_units) {
        archive.TransferObject(watches.unit);
        uint32_t threats = uint32_t(watches.threats.size());
        archive.TransferCount(threats, 8 + 8 + 4 + 8);
        if (archive.IsLoading())
            watches.threats.assign(threats, ScenUnitThreat(nullptr, nullptr));
        for (ScenUnitThreat& threat : watches.threats)
            archive.TransferObject(threat);
        archive.TransferObject(watches.lastPosition);
        archive.Transfer(watches.lightChanged);
        archive.Transfer(watches.lastLightLevel);
    }
    uint32_t sides = uint32_t(m_pictures.size());
    // A side pointer, the two extents and two cell counts at the least.
    archive.TransferCount(sides, 8 + 4 + 4 + 4 + 4);
    if (archive.IsLoading())
        m_pictures.assign(sides, SidePicture{});
    for (SidePicture& picture : m_pictures) {
        archive.TransferObject(picture.side);
        archive.Transfer(picture.width);
        archive.Transfer(picture.height);
        for (std::vector<uint16_t>* cells : {&picture.read, &picture.building}) {
            uint32_t count = uint32_t(cells->size());
            archive.TransferCount(count, 2);
            if (archive.IsLoading())
                cells->assign(count, 0);
            for (uint16_t& value : *cells)
                archive.Transfer(value);
        }
    }
}

void ScenSavedSightings::HoldForSave(CPodDatabase& database)
{
    CPtr<ScenSavedSightings> held(new ScenSavedSightings());
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next()) {
        ScenRealForce* unit = it.Current();
        const ScenVisibleThreats* threats = unit ? unit->GetVisibleThreats() : nullptr;
        // Units skipped here get no entry, and Restore leaves their watches as it finds them.
        if (!threats || threats->IsAsNew())
            continue;
        UnitWatches watches;
        watches.unit = unit;
        watches.threats = threats->GetThreats();
        watches.lastPosition = threats->GetLastPosition();
        watches.lightChanged = threats->IsLightChanged();
        watches.lastLightLevel = threats->GetLastLightLevel();
        held->m_units.push_back(std::move(watches));
    }
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next()) {
        ScenSide* side = it.Current();
        const ScenSideIntel* read = side ? side->GetIntel() : nullptr;
        const ScenSideIntel* building = side ? side->GetPendingIntel() : nullptr;
        if (!read || !building)
            continue;
        SidePicture picture;
        picture.side = side;
        picture.width = read->GetWidth();
        picture.height = read->GetHeight();
        picture.read = LayersOf(*read);
        // Between minutes the next picture is still empty, except before the first.
        picture.building = LayersOf(*building);
        // An all-zero picture is stored as an empty list, which spares 23 layers of zeros; Restore
        // reads the empty list as a cleared picture.
        if (std::all_of(picture.building.begin(), picture.building.end(), [](uint16_t v) { return v == 0; }))
            picture.building.clear();
        held->m_pictures.push_back(std::move(picture));
    }
    // Restore and Release find the record by its class number and this id, so it must be set
    // before the record is added.
    held->SetObjectID(kObjectId);
    database.Add(held.Get());
}

bool ScenSavedSightings::Restore(CPodDatabase& database)
{
    CPtr<ScenSavedSightings> held(
        dynamic_cast<ScenSavedSightings*>(database.GetObject(StaticClassNumber(), kObjectId)));
    // No record under the key, or an object of another class, ends here with nothing changed.
    if (!held)
        return false;
    // Entries whose unit no longer resolves or has no threat list are passed over. The threats are
    // moved out, so the record is spent after this loop.
    for (UnitWatches& watches : held->m_units)
        if (ScenRealForce* unit = watches.unit.Get())
            if (ScenVisibleThreats* threats = unit->GetVisibleThreats())
                threats->Restore(std::move(watches.threats), watches.lastPosition, watches.lightChanged,
                                 watches.lastLightLevel);
    int restored = 0;
    for (const SidePicture& picture : held->m_pictures) {
        ScenSide* side = picture.side.Get();
        ScenSideIntel* read = side ? side->GetIntel() : nullptr;
        ScenSideIntel* building = side ? side->GetPendingIntel() : nullptr;
        // A picture of another grid than the side's is no picture of this game.
        if (!read || !building || picture.width != read->GetWidth() || picture.height != read->GetHeight() ||
            !FitsLayers(*read, picture.read) || !(picture.building.empty() || FitsLayers(*building, picture.building)))
            continue;
        PutLayers(*read, picture.read);
        // Clearing first makes a left-out picture come back as zeros instead of keeping what the
        // side had drawn since loading.
        building->Clear();
        if (!picture.building.empty())
            PutLayers(*building, picture.building);
        ++restored;
    }
    // Counts the sides that have a picture now, to compare with those put back. With two such
    // sides and one stored grid of another size, 1 against 2 gives false, yet the picture that did
    // fit stays restored.
    int sides = 0;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next())
        sides += it.Current() && it.Current()->GetIntel() ? 1 : 0;
    // The record goes even when some pictures were refused, so a second call finds nothing and
    // returns false.
    Release(database);
    return restored == sides;
}

void ScenSavedSightings::Release(CPodDatabase& database)
{
    const CPodObjectHandle handle = database.Find(StaticClassNumber(), kObjectId);
    // Without a record this does nothing, so it may be called at any time.
    if (handle.IsResolved())
        database.RemoveEntry(handle);
}
