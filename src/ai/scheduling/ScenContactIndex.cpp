#include "ai/scheduling/ScenContactIndex.h"

#include <algorithm>
#include <cmath>

#include "ai/intel/DistanceBound.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "map/MapObj.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int32_t kThreatDistance = 3000;
constexpr int32_t kInTouchDistance = 50;
constexpr int32_t kPlacedCheckDistance = 500;

int64_t ContactIndexFloorDiv(int64_t value, int64_t divisor)
{
    const int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

int64_t ContactIndexCellKey(int64_t column, int64_t row)
{
    return (column << 32) ^ (row & 0xffffffff);
}

int64_t ColumnOf(int32_t x) { return ContactIndexFloorDiv(x, ScenContactIndex::kCellSize); }

int64_t CellOf(const ZRPoint<int32_t>& point) { return ContactIndexCellKey(ColumnOf(point.GetX()), ColumnOf(point.GetY())); }

void ContactIndexEraseValue(std::vector<int32_t>& list, int32_t value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

} // namespace

void ScenContactIndex::Cells::File(const ZRPoint<int32_t>& point, int64_t key, int32_t index)
{
    const int64_t column = ColumnOf(point.GetX());
    const int64_t row = ColumnOf(point.GetY());
    if (lastColumn < firstColumn) {
        firstColumn = lastColumn = column;
        firstRow = lastRow = row;
        gridMade = false;
    } else if (column < firstColumn || column > lastColumn || row < firstRow || row > lastRow) {
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        gridMade = false;
    }
    const auto [it, added] = lists.try_emplace(key);
    it->second.push_back(index);
    if (added)
        SetSlot(key, &it->second);
}

void ScenContactIndex::Cells::Erase(int64_t key, int32_t index)
{
    const auto it = lists.find(key);
    if (it != lists.end()) {
        ContactIndexEraseValue(it->second, index);
        if (it->second.empty()) {
            lists.erase(it);
            SetSlot(key, nullptr);
        }
    }
}

void ScenContactIndex::Cells::Clear()
{
    lists.clear();
    firstColumn = firstRow = 0;
    lastColumn = lastRow = -1;
    grid.clear();
    gridMade = false;
    gridUsed = false;
}

// Every key's cell lies within the span: filing widens it first.
void ScenContactIndex::Cells::SetSlot(int64_t key, const std::vector<int32_t>* list)
{
    if (!gridMade || !gridUsed)
        return;
    const int64_t column = key >> 32;
    const int64_t row = int32_t(uint32_t(uint64_t(key)));
    grid[size_t((column - firstColumn) * (lastRow - firstRow + 1) + (row - firstRow))] = list;
}

const std::vector<int32_t>* ScenContactIndex::Cells::Find(int64_t column, int64_t row)
{
    if (!gridMade)
        MakeGrid();
    if (gridUsed)
        return grid[size_t((column - firstColumn) * (lastRow - firstRow + 1) + (row - firstRow))];
    const auto it = lists.find(ContactIndexCellKey(column, row));
    return it != lists.end() ? &it->second : nullptr;
}

void ScenContactIndex::Cells::MakeGrid()
{
    gridMade = true;
    grid.clear();
    const int64_t columns = lastColumn - firstColumn + 1;
    const int64_t rows = lastRow - firstRow + 1;
    gridUsed = columns > 0 && rows > 0 && columns <= kMostGridCells && rows <= kMostGridCells &&
               columns * rows <= kMostGridCells;
    if (!gridUsed)
        return;
    grid.assign(size_t(columns * rows), nullptr);
    for (const auto& [key, list] : lists)
        SetSlot(key, &list);
}

ScenContactIndex::ScenContactIndex(ScenSide* side) : m_side(side)
{
    ScenBaseForce::AddPlacementObserver(this);
}

ScenContactIndex::~ScenContactIndex()
{
    ScenBaseForce::RemovePlacementObserver(this);
}

int32_t ScenContactIndex::GetReach(int32_t visibilityRange, int32_t contactRadius)
{
    return std::max(kThreatDistance, visibilityRange) + contactRadius;
}

void ScenContactIndex::OnPlacementChanged(const ScenBaseForce* force)
{
    if (m_overflow)
        return;
    // An index nobody asks for a while rebuilds rather than keeping every notice.
    if (m_pending.size() > 4 * m_entries.size() + 64) {
        m_overflow = true;
        m_pending.clear();
        return;
    }
    m_pending.push_back(force);
}

void ScenContactIndex::Link(const ScenBaseForce* force, int32_t index)
{
    if (force)
        m_byForce[force].push_back(index);
}

void ScenContactIndex::Unlink(const ScenBaseForce* force, int32_t index)
{
    if (!force)
        return;
    const auto it = m_byForce.find(force);
    if (it == m_byForce.end())
        return;
    ContactIndexEraseValue(it->second, index);
    if (it->second.empty())
        m_byForce.erase(it);
}

void ScenContactIndex::Unfile(int32_t index)
{
    Entry& entry = m_entries[size_t(index)];
    if (entry.known) {
        m_knownCells.Erase(entry.knownCell, index);
        entry.known = false;
    }
    if (entry.filed) {
        RealBand& band = m_realBands[entry.band];
        band.cells.Erase(entry.realCell, index);
        --band.count;
        m_placedCells.Erase(entry.placedCell, index);
    } else {
        ContactIndexEraseValue(m_unfiled, index);
    }
    Unlink(entry.real.Get(), index);
}

// Reads the contact and its real unit afresh. A contact the index cannot bound
// (no contact or real unit, a sighting range not yet worked out, a very long
// reach) is visited by every pass.
void ScenContactIndex::File(int32_t index)
{
    Entry& entry = m_entries[size_t(index)];
    ScenIntelEnemyForce* contact = entry.contact.Get();
    if (contact) {
        entry.knownAt = contact->GetLocation();
        entry.knownCell = CellOf(entry.knownAt);
        entry.known = true;
        m_knownCells.File(entry.knownAt, entry.knownCell, index);
    }
    ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
    entry.real = real;
    Link(real, index);
    CopySighting(index, contact, real);
    const int32_t range = real ? real->GetStoredVisibilityRange() : -1;
    const int32_t radius = contact ? contact->GetEffectiveRadius() : 0;
    const int32_t reach = range < 0 ? 0 : GetReach(range, radius);
    entry.filed = contact && real && range >= 0 && radius >= 0 && reach <= kLongestFiledReach;
    m_spots[size_t(index)] = RealSpot{};
    if (!entry.filed) {
        m_unfiled.push_back(index);
        return;
    }
    entry.reach = reach;
    entry.radius = radius;
    entry.realAt = real->GetLocation();
    entry.placedAt = contact->GetNextLocation();
    entry.realCell = CellOf(entry.realAt);
    entry.placedCell = CellOf(entry.placedAt);
    m_spots[size_t(index)] =
        RealSpot{entry.realAt.GetX(), entry.realAt.GetY(), reach, 1, QuietBeyond(m_sightings[size_t(index)])};
    FileReal(index);
    m_placedCells.File(entry.placedAt, entry.placedCell, index);
    m_maxRadius = std::max(m_maxRadius, radius);
}

int32_t ScenContactIndex::BandOf(const RealSpot& spot, int32_t& key)
{
    key = spot.reach;
    if (spot.quietBeyond < 0)
        return kReachBands - 1;
    if (spot.quietBeyond > 0)
        key = std::min(spot.reach, spot.quietBeyond);
    for (int band = 0; band < kReachBands - 2; ++band)
        if (key <= kBandTops[band])
            return band;
    return kReachBands - 2;
}

// Files the entry's real unit in the cells of its band, its spot made.
void ScenContactIndex::FileReal(int32_t index)
{
    Entry& entry = m_entries[size_t(index)];
    const RealSpot& spot = m_spots[size_t(index)];
    int32_t key = 0;
    entry.band = BandOf(spot, key);
    RealBand& band = m_realBands[entry.band];
    band.cells.File(entry.realAt, entry.realCell, index);
    ++band.count;
    band.maxReach = std::max(band.maxReach, spot.reach);
    band.maxKey = std::max(band.maxKey, key);
}

// Files the entry afresh after a notice. Most notices move a contact or its
// real unit within the cells it is filed in: the cells' lists then stay as they
// are and only the entry's figures change (the order within a cell's list
// matters to no query).
void ScenContactIndex::Refile(int32_t index)
{
    Entry& entry = m_entries[size_t(index)];
    ScenIntelEnemyForce* contact = entry.contact.Get();
    ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
    if (entry.filed && entry.known && real && real == entry.real.Get()) {
        const int32_t range = real->GetStoredVisibilityRange();
        const int32_t radius = contact->GetEffectiveRadius();
        const int32_t reach = range < 0 ? 0 : GetReach(range, radius);
        const ZRPoint<int32_t> knownAt = contact->GetLocation();
        const ZRPoint<int32_t> realAt = real->GetLocation();
        const ZRPoint<int32_t> placedAt = contact->GetNextLocation();
        if (range >= 0 && radius >= 0 && reach <= kLongestFiledReach && CellOf(knownAt) == entry.knownCell &&
            CellOf(realAt) == entry.realCell && CellOf(placedAt) == entry.placedCell) {
            entry.knownAt = knownAt;
            entry.reach = reach;
            entry.radius = radius;
            entry.realAt = realAt;
            entry.placedAt = placedAt;
            m_maxRadius = std::max(m_maxRadius, radius);
            CopySighting(index, contact, real);
            const RealSpot& spot = m_spots[size_t(index)] =
                RealSpot{realAt.GetX(), realAt.GetY(), reach, 1, QuietBeyond(m_sightings[size_t(index)])};
            int32_t key = 0;
            const int32_t within = BandOf(spot, key);
            RealBand& band = m_realBands[entry.band];
            if (within == entry.band) {
                band.maxReach = std::max(band.maxReach, spot.reach);
                band.maxKey = std::max(band.maxKey, key);
            } else {
                band.cells.Erase(entry.realCell, index);
                --band.count;
                FileReal(index);
            }
            return;
        }
    }
    Unfile(index);
    File(index);
}

void ScenContactIndex::CopySighting(int32_t index, const ScenIntelEnemyForce* contact, const ScenRealForce* real)
{
    Sighting& copy = m_sightings[size_t(index)];
    copy = Sighting{};
    if (!contact || !real || m_entries[size_t(index)].shared)
        return;
    const ZRPoint<int32_t> realAt = real->GetLocation();
    const ZRPoint<int32_t> nextAt = contact->GetNextLocation();
    copy.realX = realAt.GetX();
    copy.realY = realAt.GetY();
    copy.nextX = nextAt.GetX();
    copy.nextY = nextAt.GetY();
    const ZRPoint<int32_t> knownAt = contact->GetLocation();
    copy.knownX = knownAt.GetX();
    copy.knownY = knownAt.GetY();
    copy.radius = contact->GetEffectiveRadius();
    copy.range = real->GetStoredVisibilityRange();
    copy.confidence = contact->GetConfidence();
    copy.onMap = real->IsOnMap();
    copy.copied = true;
    // The pass's lines to the real unit start within the observer's radius
    // (the unit's, more when dug in) and end within the real unit's; radii
    // past these figures are left to the pass.
    const int32_t targetRadius = real->GetEffectiveRadius();
    constexpr int32_t kPlainRadius = 1 << 16;
    if (m_sightFigures.table && (copy.nextX != copy.realX || copy.nextY != copy.realY) && targetRadius >= 0 &&
        targetRadius < kPlainRadius && copy.radius >= 0 && copy.radius < kPlainRadius) {
        const int32_t range = m_sightFigures.table->GetMostExposedRangeAt(realAt, m_sightFigures.reach);
        copy.everyRangeFrom =
            std::max(1, ScenBaseForce::kDugInSightBonus + std::max(0, range) + targetRadius - copy.radius + 1);
    }
    copy.quietFrom = QuietSightingFrom(copy);
}

void ScenContactIndex::Rebuild()
{
    m_entries.clear();
    m_entryCount = 0;
    for (RealBand& band : m_realBands) {
        band.cells.Clear();
        band.maxReach = band.maxKey = band.count = 0;
    }
    m_placedCells.Clear();
    m_knownCells.Clear();
    m_unfiled.clear();
    m_byForce.clear();
    m_maxRadius = 0;
    {
        NoticeLock lock;
        m_pending.clear();
        m_overflow = false;
    }
    const ScenSide::IntelForceList& contacts = m_side->GetIntelForces();
    m_entries.resize(contacts.size());
    m_entryCount = m_entries.size();
    m_spots.assign(contacts.size(), RealSpot{});
    m_sightings.assign(contacts.size(), Sighting{});
    m_added.assign((contacts.size() + 63) / 64, 0);
    for (size_t i = 0; i < contacts.size(); ++i) {
        m_entries[i].contact = contacts[i].Get();
        Link(m_entries[i].contact.Get(), int32_t(i));
    }
    // A contact is never a real unit: more than one position under it means
    // the contact stands at each of them.
    for (Entry& entry : m_entries) {
        const auto it = m_byForce.find(entry.contact.Get());
        entry.shared = it != m_byForce.end() && it->second.size() > 1;
    }
    for (size_t i = 0; i < contacts.size(); ++i)
        File(int32_t(i));
    m_revision = m_side->GetIntelForcesRevision();
    m_built = true;
}

void ScenContactIndex::DrainPending()
{
    // The two lists trade buffers at every drain and the dirty list is kept, so
    // that the notices of a minute reuse the memory of the last.
    std::vector<const ScenBaseForce*>& pending = m_draining;
    pending.clear();
    {
        NoticeLock lock;
        if (m_overflow) {
            m_pending.clear();
            m_overflow = false;
            m_built = false;
            return;
        }
        pending.swap(m_pending);
    }
    // Notices only name forces; a force is looked up, never read, until its
    // entry (which keeps it alive) is filed again.
    std::vector<int32_t>& dirty = m_dirty;
    dirty.clear();
    for (const ScenBaseForce* force : pending) {
        const auto it = m_byForce.find(force);
        if (it == m_byForce.end())
            continue;
        for (int32_t index : it->second) {
            if (!m_entries[size_t(index)].dirty) {
                m_entries[size_t(index)].dirty = true;
                dirty.push_back(index);
            }
        }
    }
    for (int32_t index : dirty) {
        m_entries[size_t(index)].dirty = false;
        Refile(index);
    }
}

inline void ScenContactIndex::Add(int32_t index)
{
    m_added[size_t(index) >> 6] |= uint64_t(1) << (index & 63);
}

// Every filed cell that a square of the half side about the point touches (with
// kDisc, a disc of that radius), in the same order whatever the square's size: the walk stays within the span of
// the filed cells, so a huge square costs no more than the filed area.
template <bool kDisc, class Visit>
void ScenContactIndex::ForCellsAround(Cells& cells, const ZRPoint<int32_t>& here, int64_t half, Visit visit)
{
    const int64_t x = here.GetX();
    const int64_t y = here.GetY();
    const int64_t c0 = std::max(ContactIndexFloorDiv(x - half, kCellSize), cells.firstColumn);
    const int64_t c1 = std::min(ContactIndexFloorDiv(x + half, kCellSize), cells.lastColumn);
    const int64_t r0 = std::max(ContactIndexFloorDiv(y - half, kCellSize), cells.firstRow);
    const int64_t r1 = std::min(ContactIndexFloorDiv(y + half, kCellSize), cells.lastRow);
    if (c0 > c1 || r0 > r1)
        return;
    if (!cells.gridMade)
        cells.MakeGrid();
    // A column's rows lie side by side in the grid. One place visits, so that
    // the visit stays inline in the walk.
    const bool flat = cells.gridUsed;
    const std::vector<int32_t>* const* grid = cells.grid.data();
    const int64_t rows = cells.lastRow - cells.firstRow + 1;
    // The disc's square stays in 64 bits for a half side under 2^30; a larger
    // one walks the whole square.
    const bool disc = kDisc && half < (int64_t(1) << 30);
    for (int64_t c = c0; c <= c1; ++c) {
        int64_t first = r0;
        int64_t last = r1;
        if (disc) {
            // The rows whose cells hold a point of the column's cells within
            // the half side: the root is rounded up, so that none is left out.
            const int64_t left = c * kCellSize;
            const int64_t across = x < left ? left - x : x > left + kCellSize - 1 ? x - (left + kCellSize - 1) : 0;
            const int64_t rest = half * half - across * across;
            if (rest < 0)
                continue;
            const int64_t rise = int64_t(std::sqrt(double(rest))) + 1;
            first = std::max(r0, ContactIndexFloorDiv(y - rise, kCellSize));
            last = std::min(r1, ContactIndexFloorDiv(y + rise, kCellSize));
        }
        int64_t slot = (c - cells.firstColumn) * rows + (first - cells.firstRow);
        for (int64_t r = first; r <= last; ++r, ++slot) {
            if (const std::vector<int32_t>* list = flat ? grid[slot] : cells.Find(c, r))
                for (int32_t index : *list)
                    visit(index);
        }
    }
}

namespace {

// The pass passes over a real unit only when it lies certainly beyond its
// reach, with room for the rounding of the distance; this bound is wider.
int64_t ReachBound(int64_t reach)
{
    return reach + reach / 1000 + 16;
}

// The pass's checks of where the side places a contact are box-bounded.
int64_t PlacedCheckHalf(int64_t own, int64_t radius)
{
    return std::max<int64_t>(own + radius + kInTouchDistance, kPlacedCheckDistance) + 1;
}

} // namespace

// Settling by the copy's quiet distance on the figures the pass works with:
// offsets and radii under kPlainExtent, the distance certainly beyond the
// quiet distance less one.
int32_t ScenContactIndex::QuietBeyond(const Sighting& copy)
{
    if (!copy.copied)
        return 0;
    if (!copy.onMap)
        return -1;
    if (copy.quietFrom <= 0 || copy.radius < 0 || copy.radius >= kPlainExtent)
        return 0;
    return copy.quietFrom + copy.radius - 1;
}

void ScenContactIndex::CollectReal(const ZRPoint<int32_t>& here, int64_t own, bool quietTells)
{
    const int64_t x = here.GetX();
    const int64_t y = here.GetY();
    const auto visit = [&](int32_t index) {
        const RealSpot& spot = m_spots[size_t(index)];
        if (quietTells && spot.quietBeyond < 0)
            return;
        const int64_t dx = int64_t(spot.x) - x;
        const int64_t dy = int64_t(spot.y) - y;
        const int64_t bound = ReachBound(spot.reach + own);
        // Beyond the bound along either axis is out of reach; within it the squares
        // of the far ends of the coordinates' range still fit 64 unsigned bits. A
        // filed spot's reach is at least the threat distance, so the bound is
        // above 0 and one unsigned compare tests both ends.
        const uint64_t across = uint64_t(2 * bound);
        if (uint64_t(dx + bound) > across || uint64_t(dy + bound) > across)
            return;
        const uint64_t ax = uint64_t(dx < 0 ? -dx : dx);
        const uint64_t ay = uint64_t(dy < 0 ? -dy : dy);
        const uint64_t square = ax * ax + ay * ay;
        if (square > uint64_t(bound) * uint64_t(bound))
            return;
        // Within a bound under the plain extent both coordinates are plain.
        if (quietTells && spot.quietBeyond > 0 && (bound < kPlainExtent || (IsPlain(dx) && IsPlain(dy))) &&
            IsSquareCertainlyBeyond(int64_t(square), int64_t(spot.quietBeyond) + own))
            return;
        Add(index);
    };
    // No entry of a band keeps beyond its reach, nor, for a pass that settles
    // by the copy, beyond its quiet distance (the visit's test is within the
    // reach's bound of that distance); offsets past the plain extent lie beyond
    // every reach while the reach's bound keeps under it. The band off the map
    // keeps nothing for such a pass. Both tests are of the distance itself, so
    // that the walk keeps to the disc of the half side.
    int64_t halves[kReachBands];
    int64_t cost = 0;
    for (int b = 0; b < kReachBands; ++b) {
        const RealBand& band = m_realBands[b];
        int64_t half = -1;
        if (band.count > 0 && !(quietTells && b == kReachBands - 1)) {
            half = ReachBound(band.maxReach + own);
            if (quietTells && half < kPlainExtent)
                half = std::min(half, ReachBound(band.maxKey + own));
            const int64_t cells = half * 2 / kCellSize + 2;
            cost += cells * cells;
        }
        halves[b] = half;
    }
    // Past about as many cells as entries the entries themselves are cheaper
    // to test than the cells.
    if (cost > int64_t(m_entries.size())) {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_spots[i].filed)
                visit(int32_t(i));
        return;
    }
    for (int b = 0; b < kReachBands; ++b)
        if (halves[b] >= 0)
            ForCellsAround<true>(m_realBands[b].cells, here, halves[b], visit);
}

void ScenContactIndex::CollectPlaced(const ZRPoint<int32_t>& here, int64_t own)
{
    const int64_t x = here.GetX();
    const int64_t y = here.GetY();
    const auto half = [own](int64_t radius) { return PlacedCheckHalf(own, radius); };
    ForCellsAround(m_placedCells, here, half(m_maxRadius), [&](int32_t index) {
        const Entry& entry = m_entries[size_t(index)];
        const int64_t dx = int64_t(entry.placedAt.GetX()) - x;
        const int64_t dy = int64_t(entry.placedAt.GetY()) - y;
        const int64_t h = half(entry.radius);
        if (dx >= -h && dx <= h && dy >= -h && dy <= h)
            Add(index);
    });
}

ScenContactIndex::SightFigures ScenContactIndex::CurrentSightFigures()
{
    const ScenBaseForce::RealUnitsSight sight = ScenBaseForce::GetRealUnitsSight();
    SightFigures figures;
    if (!sight.table)
        return figures;
    figures.table = sight.table;
    figures.terrainStamp = sight.table->GetTerrainStamp();
    figures.treeStamp = MapObj::GetTreeStamp();
    figures.light = sight.light;
    figures.weather = sight.weather;
    return figures;
}

void ScenContactIndex::Refresh()
{
    SightFigures figures = CurrentSightFigures();
    if (!figures.SameAs(m_sightFigures)) {
        if (figures.table)
            figures.reach = figures.table->GetSightReach(figures.light, figures.weather);
        m_sightFigures = figures;
        m_built = false;
    }
    if (!m_built || m_revision != m_side->GetIntelForcesRevision() ||
        m_entries.size() != m_side->GetIntelForces().size())
        Rebuild();
    DrainPending();
    if (!m_built)
        Rebuild();
}

bool ScenContactIndex::CollectPlacedWithin(const ZRPoint<int32_t>& point, int32_t half, std::vector<int32_t>& out)
{
    out.clear();
    if (half < 0)
        return true;
    // Past about as many cells as contacts, the cells cost more than the list.
    const int64_t cells = int64_t(half) * 2 / kCellSize + 2;
    if (cells * cells > int64_t(m_side->GetIntelForces().size()) + 16)
        return false;
    Refresh();
    const int64_t x = point.GetX();
    const int64_t y = point.GetY();
    ForCellsAround(m_knownCells, point, half, [&](int32_t index) {
        const Entry& entry = m_entries[size_t(index)];
        const int64_t dx = int64_t(entry.knownAt.GetX()) - x;
        const int64_t dy = int64_t(entry.knownAt.GetY()) - y;
        if (dx >= -half && dx <= half && dy >= -half && dy <= half)
            out.push_back(index);
    });
    std::sort(out.begin(), out.end());
    return true;
}

void ScenContactIndex::Collect(const ZRPoint<int32_t>& here, int32_t ownRadius, const ScenVisibleThreats* threats,
                               std::vector<int32_t>& out)
{
    out.clear();
    Refresh();
    // Each entry is added at most once: one allocation for the pass's list.
    out.reserve(m_entries.size());

    const int64_t own = std::max(0, ownRadius);
    // The pass settles by the copy only for a radius of these figures.
    const bool quietTells = ownRadius >= 0 && ownRadius < (1 << 18);
    // An unfiled contact whose real unit is off the map concerns a pass only
    // where the side places it, as a filed one does.
    for (int32_t index : m_unfiled) {
        const Sighting& copy = m_sightings[size_t(index)];
        if (copy.copied && !copy.onMap) {
            const int64_t dx = int64_t(copy.nextX) - here.GetX();
            const int64_t dy = int64_t(copy.nextY) - here.GetY();
            const int64_t h = PlacedCheckHalf(own, copy.radius);
            if (dx < -h || dx > h || dy < -h || dy > h)
                continue;
        }
        Add(index);
    }
    CollectReal(here, own, quietTells);
    CollectPlaced(here, own);
    if (threats) {
        for (const ScenUnitThreat& threat : threats->GetThreats()) {
            const auto it = m_byForce.find(threat.GetContact());
            if (it == m_byForce.end())
                continue;
            for (int32_t index : it->second)
                if (m_entries[size_t(index)].contact.Get() == threat.GetContact())
                    Add(index);
        }
    }
    // The marks read word by word give the list in order, and are left clear
    // for the next pass.
    for (size_t w = 0; w < m_added.size(); ++w) {
        for (uint64_t bits = m_added[w]; bits != 0; bits &= bits - 1)
            out.push_back(int32_t(w * 64 + size_t(__builtin_ctzll(bits))));
        m_added[w] = 0;
    }
}
