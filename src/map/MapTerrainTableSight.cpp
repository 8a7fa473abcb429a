/*
 * Answers sight questions about a terrain table by handing SightLine a short-lived view of it, and
 * keeps the figures of each code's layer from one line to the next. GetSightCodeFigures checks
 * that the kept figures still hold and hands out the array; ReadSightCodeFigures fills one entry
 * and notes the parent object it depends on. A line must therefore take the array through
 * GetSightCodeFigures before it relies on a kept entry, since that is where changes are noticed.
 */
#include "foundation/pod/PodDatabase.h"
#include "map/LineOfSightRequest.h"
#include "map/MapLayers.h"
#include "map/MapSightLine.h"
#include "map/MapTerrainTable.h"
#include "map/MapTerrainView.h"

// ReadSightCodeFigures passes the same column number to the entry and to the layer, so the two
// counts must agree.
static_assert(SightCodeFigures::kColumns == MapRegionLayer::kVisibilityReductions);

// Once a line: the live epoch first, so that no gone database is asked for a
// stamp.
const SightCodeFigures* MapTerrainTable::GetSightCodeFigures()
{
    SightCodes& codes = m_sightCodes;
    bool holds = codes.treeStamp == MapObj::GetTreeStamp() && codes.liveEpoch == CPodDatabase::GetLiveEpoch();
    // Testing holds first ends the loop before a database is touched once the epoch or an earlier
    // stamp has failed.
    for (int i = 0; holds && i < codes.parentCount; ++i) {
        const SightCodes::Parent& parent = codes.parents[size_t(i)];
        holds = parent.database->GetObjectStamp(parent.classNumber) == parent.stamp;
    }
    if (!holds) {
        DropSightCodes();
    }
    return codes.figures.data();
}

// Clears only the kept flags and the parent list. The other figures stay as they were, so kept
// must be tested before an entry is read. The present stamps are taken here, so the next check
// passes until something changes again.
void MapTerrainTable::DropSightCodes()
{
    m_sightCodes.treeStamp = MapObj::GetTreeStamp();
    m_sightCodes.liveEpoch = CPodDatabase::GetLiveEpoch();
    m_sightCodes.parentCount = 0;
    for (SightCodeFigures& figures : m_sightCodes.figures) {
        figures.kept = false;
    }
}

// Tells whether figures that depend on this parent may be kept. Layers under one parent share a
// single slot, found by database and class number.
bool MapTerrainTable::NoteSightParent(const CPodObjectHandle& handle)
{
    const CPodDatabase* database = handle.GetDatabase();
    if (!CPodDatabase::IsAlive(database)) {
        return false;
    }
    const int32_t classNumber = handle.GetClassNumber();
    const uint64_t stamp = database->GetObjectStamp(classNumber);
    SightCodes& codes = m_sightCodes;
    for (int i = 0; i < codes.parentCount; ++i) {
        const SightCodes::Parent& parent = codes.parents[size_t(i)];
        if (parent.database == database && parent.classNumber == classNumber) {
            // A stamp moved since it was noted drops every entry at the next line.
            return parent.stamp == stamp;
        }
    }
    // A full list refuses only new parents: the search above has already accepted those listed, so
    // their entries can still be kept.
    if (codes.parentCount == SightCodes::kParents) {
        return false;
    }
    codes.parents[size_t(codes.parentCount++)] = SightCodes::Parent{database, classNumber, stamp};
    return true;
}

// Fills the entry afresh on each call and returns it even when it may not be kept. The code
// indexes the array unchecked, so the caller must pass one within it.
const SightCodeFigures& MapTerrainTable::ReadSightCodeFigures(int code)
{
    SightCodeFigures& figures = m_sightCodes.figures[size_t(code)];
    figures = SightCodeFigures();
    bool keep = code < TerrainCode::kCount;
    if (const MapRegionLayer* layer = GetCodeLayer(code)) {
        figures.present = true;
        // The sum is made in 64 bits so that a large height cannot overflow; the 1 makes the limit
        // the first whole number above height plus clearance.
        figures.limit = int64_t(MapTerrainView::GetObstacleHeight(*layer)) + SightLine::kClearance + 1;
        for (int i = 0; i < SightCodeFigures::kColumns; ++i) {
            figures.reduction[i] = MapTerrainView::GetVisibilityReduction(*layer, i);
        }
        // The stamp is taken before the parent is looked up, which may load it.
        const CPodObjectHandle& handle = layer->GetParentReference().GetHandle();
        if (handle.IsResolved()) {
            // A refusal clears only the kept flag; the figures are still filled in for this call.
            keep = NoteSightParent(handle) && keep;
        }
        figures.urban = MapTerrainView::GetGroupCode(*layer) == TerrainCode::kUrban;
    }
    figures.kept = keep;
    return figures;
}

CPodFloat MapTerrainTable::GetVisibility(const LineOfSightRequest& request, int observerRadius,
                                         int targetRadius, const SightTargetCell* kept)
{
    return SightLine::GetVisibility(MapTerrainView(*this), request, observerRadius, targetRadius, kept);
}

bool MapTerrainTable::IsBeyondEveryRange(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                                         SightTargetCell* kept)
{
    return SightLine::IsBeyondEveryRange(MapTerrainView(*this), request, observerRadius, targetRadius, kept);
}

namespace {

// What the reach test reads of the table, a target's packed word and the
// layers of its codes, as MapTerrainView reads them: a sighting pass asks for
// nearly every target, and a whole view costs more to make than the test.
class HidingCellView {
public:
    using Layer = MapRegionLayer;

    // Copies the divider but refers to the table, so a view must not outlive the table or a change
    // of its cell size.
    explicit HidingCellView(MapTerrainTable& table) : m_table(table), m_divider(table.GetCellDivider()) {}

    uint32_t GetSightWordAt(const ZRPoint<int32_t>& p) const
    {
        int index = 0;
        // The index is set only when the point is on the table, so the word is never read with a
        // stray one.
        return MapTerrainView::CellIndexOf(m_table, m_divider, p, index) ? m_table.GetSightWord(index) : 0;
    }
    const Layer* GetCodeLayer(int code) const { return m_table.GetCodeLayer(code); }
    static int GetLayerCode(const Layer& layer) { return MapTerrainView::GetLayerCode(layer); }
    static int GetGroupCode(const Layer& layer) { return MapTerrainView::GetGroupCode(layer); }

private:
    MapTerrainTable& m_table;
    const CellDivider m_divider;
};

} // namespace

// With the reach figures handed in, the light view is enough; the overload without them makes a
// whole MapTerrainView.
bool MapTerrainTable::IsBeyondEveryRange(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                                         const SightReach& figures, SightTargetCell* kept)
{
    return SightLine::IsBeyondEveryRange(HidingCellView(*this), request, observerRadius, targetRadius, figures, kept);
}

int MapTerrainTable::GetMostExposedRangeAt(const ZRPoint<int32_t>& point, const SightReach& figures)
{
    int height = 0;
    int hiding = 0;
    // The height is filled in because the call demands it; only hiding decides the range.
    SightLine::ReadHidingCell(HidingCellView(*this), point, height, hiding);
    return SightLine::MostExposedRange(hiding, figures);
}

SightReach MapTerrainTable::GetSightReach(int light, int weather)
{
    return SightLine::GetSightReach(MapTerrainView(*this), light, weather);
}

bool MapTerrainTable::IsVisible(const LineOfSightRequest& request, int observerRadius, int targetRadius)
{
    return SightLine::IsVisible(MapTerrainView(*this), request, observerRadius, targetRadius);
}

void MapTerrainTable::GetVisibilityProfile(const LineOfSightRequest& request,
                                           std::vector<VisibilityProfilePoint>& profile, int observerRadius,
                                           int targetRadius)
{
    SightLine::GetVisibilityProfile(MapTerrainView(*this), request, profile, observerRadius, targetRadius);
}

int MapTerrainTable::GetBaseVisualRange(const LineOfSightRequest& request)
{
    return SightLine::GetBaseVisualRange(MapTerrainView(*this), request);
}

// Reads the stored table directly. MapTerrainView::IsInVisibilityTable forwards here, so asking
// through a view would come round in a circle.
bool MapTerrainTable::IsInVisibilityTable(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const
{
    return SightLine::IsPairInVisibilityTable(m_visibilityTable.data(), m_visibilityTable.size(),
                                              m_visibilityParameters[0], m_visibilityParameters[3],
                                              m_visibilityParameters[4], from, to);
}

CPodFloat MapTerrainTable::SampleSightLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                                           std::vector<ZRPoint<int32_t>>& points)
{
    return SightLine::SampleSightLine(MapTerrainView(*this), from, to, points);
}
