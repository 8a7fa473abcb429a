#include "ai/intel/GridOffsetTable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// A scratch height that no sight line passes under: a cell off the grid is clear.
constexpr int32_t kClearHeight = INT32_MIN;
// An entry's band when it lies inside the footprint or beyond the reach.
constexpr int8_t kFootprintBand = -1;
constexpr int8_t kBeyondReach = -2;
static_assert(EstabForce::kRangeBands <= 8, "a band table keeps eight bands");
// An entry's scratch in a pass: not read yet; its cell's values read; and its
// chain known too.
constexpr uint8_t kUnread = 0;
constexpr uint8_t kRead = 1;
constexpr uint8_t kChained = 2;
// A memo begins a cache line: its inputs take two, the second shared with the
// first adds.
constexpr size_t kMemoAlignment = 64;

int32_t Sign(int32_t v)
{
    return v < 0 ? -1 : 1;
}

CPodFloat ScaledValue(int16_t value, CPodFloat factor)
{
    return CPodFloat(int(value)) * factor;
}

} // namespace

// ---------------------------------------------------------- line stepper

void GridLineStepper::Start(int32_t dx, int32_t dy)
{
    if (std::abs(dy) < std::abs(dx)) {
        m_mainX = Sign(dx);
        m_mainY = 0;
        m_sideX = 0;
        m_sideY = Sign(dy);
        m_long = std::abs(dx);
        m_short = std::abs(dy);
    } else {
        m_mainX = 0;
        m_mainY = Sign(dy);
        m_sideX = Sign(dx);
        m_sideY = 0;
        m_long = std::abs(dy);
        m_short = std::abs(dx);
    }
    m_x = 0;
    m_y = 0;
    m_error = m_long >> 1;
    m_remaining = m_long;
}

void GridLineStepper::Step()
{
    --m_remaining;
    m_x += m_mainX;
    m_y += m_mainY;
    m_error -= m_short;
    if (m_error < 0) {
        m_x += m_sideX;
        m_y += m_sideY;
        m_error += m_long;
    }
}

// ----------------------------------------------------------------- table

GridOffsetTable& GridOffsetTable::Get()
{
    static GridOffsetTable table;
    return table;
}

CPodFloat GridOffsetTable::GetHeightFactor(int32_t firerAboveCell)
{
    if (firerAboveCell >= 4)
        return CPodFloat(1.2);
    return firerAboveCell <= -4 ? CPodFloat(0.8) : CPodFloat(1.0);
}

int32_t GridOffsetTable::GetOffsetDistance(int32_t cellSize, int32_t columnOffset, int32_t rowOffset)
{
    return CPodFloatToInt(CPodFloat::Hypot(CPodFloat(columnOffset * cellSize), CPodFloat(rowOffset * cellSize)));
}

uint32_t GridOffsetTable::Build(int32_t cellSize, int32_t radius)
{
    ++m_entriesVersion;
    m_memos.clear();
    m_entries.clear();
    m_cellSize = cellSize;
    if (cellSize <= 0)
        return 0;
    const int32_t n = std::max(0, (radius + cellSize / 2 - 1) / cellSize);
    for (int32_t i = -n; i <= n; ++i) {
        for (int32_t j = -n; j <= n; ++j) {
            const int32_t d = std::max(0, GetOffsetDistance(cellSize, i, j));
            if (d <= radius) {
                GridOffsetEntry entry;
                entry.column = i;
                entry.row = j;
                entry.distance = d;
                m_entries.push_back(entry);
            }
        }
    }
    // Stable, so that entries of equal distance keep the order of the loops
    // and the parent links are the same on every machine.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const GridOffsetEntry& a, const GridOffsetEntry& b) { return a.IsCloser(b); });
    for (size_t i = 0; i < m_entries.size(); ++i)
        LinkParent(i);
    return uint32_t(m_entries.size());
}

int32_t GridOffsetTable::FindOffset(int32_t columnOffset, int32_t rowOffset) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].column == columnOffset && m_entries[i].row == rowOffset)
            return int32_t(i);
    }
    return 0;
}

void GridOffsetTable::LinkParent(size_t index)
{
    ++m_entriesVersion;
    GridOffsetEntry& entry = m_entries[index];
    if (entry.column == 0 && entry.row == 0)
        return;
    GridLineStepper stepper;
    stepper.Start(entry.column, entry.row);
    stepper.Step();
    entry.parent = FindOffset(entry.column - stepper.GetX(), entry.row - stepper.GetY());
}

bool GridOffsetTable::IsInsideGrid(const ScenSideIntel& intel, const GridLoc& cell)
{
    return cell.GetColumn() >= 0 && cell.GetRow() >= 0 && cell.GetColumn() < intel.GetWidth() &&
           cell.GetRow() < intel.GetHeight();
}

void GridOffsetTable::GetFireValues(const ScenBaseForce& unit, int16_t (&antiPersonnel)[8], int16_t (&antiArmour)[8],
                                    int16_t& armour)
{
    unit.GetAntiPersonnelValues(1, antiPersonnel);
    unit.GetAntiArmourValues(1, antiArmour);
    armour = unit.GetArmourValue();
    CPodFloat k = unit.GetAverageCondition();
    const int32_t rout = unit.GetRoutStatus();
    if (rout == 2 || rout == 4)
        k = k / CPodFloat(2);
    auto scale = [k](int16_t& value) {
        if (value > 1)
            value = int16_t(std::max(1, CPodFloatToInt(ScaledValue(value, k))));
    };
    for (int band = 0; band < 8; ++band) {
        scale(antiPersonnel[band]);
        scale(antiArmour[band]);
    }
    scale(armour);
}

void GridOffsetTable::AddEnemyFireCover(const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit)
{
    AddFireCover(map, intel, unit, ScenSideIntel::kEnemyAPerCover);
}

void GridOffsetTable::AddFriendlyFireCover(const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit)
{
    AddFireCover(map, intel, unit, ScenSideIntel::kFriendlyAPerCover);
}

void GridOffsetTable::AddFireCover(const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit, int firstLayer)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t g = m_cellSize;
    if (!table || g <= 0 || m_entries.empty() || intel.GetCellCount() == 0)
        return;
    uint16_t* aperLayer = intel.GetLayer(firstLayer);
    uint16_t* aarmLayer = intel.GetLayer(firstLayer + 1);
    uint16_t* armourLayer = intel.GetLayer(firstLayer + 2);

    // Found first, so that the memo's first lines arrive while the inputs
    // are worked out.
    MemoBlock& memo = m_memos[&unit][firstLayer == ScenSideIntel::kEnemyAPerCover ? 0 : 1];
    if (memo) {
        __builtin_prefetch(memo.get());
        __builtin_prefetch(reinterpret_cast<const char*>(memo.get()) + 64);
    }

    int16_t aper[8];
    int16_t aarm[8];
    int16_t armour = 0;
    GetFireValues(unit, aper, aarm, armour);

    // A contact spreads from the place that follows its real unit, not from
    // where its side has it marked.
    const ZRPoint<int32_t> location = unit.IsIntelCopy() ? unit.GetNextLocation() : unit.GetLocation();
    // Only a damaged file places a unit off the ground: it covers nothing.
    if (!table->IsOnTable(location))
        return;
    const int32_t radius = unit.GetEffectiveRadius();

    // Visibility range and the attenuation per cell of distance.
    ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion();
    ScenHourlyWeather hour;
    if (region)
        hour = region->GetCurrentConditions();
    else
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    const int light = ScenWeatherRegion::GetLightLevel(hour, region ? region->GetMoonPhase() : 0);
    const int weather = ScenWeatherRegion::GetObscuration(hour);
    const int32_t range =
        CPodFloatToInt(CPodFloat(9999) * map.GetLightVisibilityFactor(light) * map.GetWeatherVisibilityFactor(weather));
    const int32_t t = table->GetCellSize();
    const GridLoc own(location);
    const int32_t h0 = table->GetHeight(location) + 2;
    // Never below the own cell: a damaged file's negative extents would leave
    // the walk back towards it without an end.
    const int32_t footprint = std::max(0, (radius + g / 2 - 1) / g);
    const int32_t snapped = footprint * g;

    FireCoverInputs inputs;
    inputs.table = table;
    inputs.terrainStamp = table->GetTerrainStamp();
    inputs.map = &map;
    inputs.entriesVersion = m_entriesVersion;
    inputs.gridCellSize = GridLoc::GetCellSize();
    inputs.tableCellSize = t;
    inputs.width = intel.GetWidth();
    inputs.height = intel.GetHeight();
    inputs.column = own.GetColumn();
    inputs.row = own.GetRow();
    inputs.ownHeight = h0;
    inputs.footprint = footprint;
    inputs.range = range;
    std::copy(aper, aper + 8, inputs.values.begin());
    std::copy(aarm, aarm + 8, inputs.values.begin() + 8);
    inputs.values[16] = armour;
    if (memo && memo->inputs == inputs) {
        const FireCoverAdd* a = memo->Adds();
        for (const FireCoverAdd* end = a + memo->addCount; a != end; ++a) {
            ScenSideIntel::AddToCell(aperLayer, a->index, a->values[0]);
            ScenSideIntel::AddToCell(aarmLayer, a->index, a->values[1]);
            ScenSideIntel::AddToCell(armourLayer, a->index, a->values[2]);
        }
        return;
    }
    auto nonNegative = [](int16_t v) { return uint32_t(std::max<int>(0, v)); };
    auto spreadBy = [](int16_t value, CPodFloat factor) -> uint32_t {
        if (value <= 0)
            return 0;
        return uint32_t(std::max(1, CPodFloatToInt(ScaledValue(value, factor))));
    };
    // The bands at which the unit has something to add.
    uint32_t useful = 0;
    for (int band = 0; band < EstabForce::kRangeBands; ++band) {
        if (aper[band] > 0 || aarm[band] > 0 || armour > 0)
            useful |= 1u << band;
    }
    // A pass gathers into the table's scratch and hands the memo an exact
    // copy: one allocation a new unit, not a run of regrowths.
    std::vector<FireCoverAdd>& adds = m_addScratch;
    adds.clear();
    auto add = [&](int32_t index, uint32_t p, uint32_t a, uint32_t w) {
        ScenSideIntel::AddToCell(aperLayer, index, p);
        ScenSideIntel::AddToCell(aarmLayer, index, a);
        ScenSideIntel::AddToCell(armourLayer, index, w);
        if (p != 0 || a != 0 || w != 0)
            adds.push_back(FireCoverAdd{index, {p, a, w}});
    };
    // Only the values moved: the same views take the new values.
    if (memo && SameGround(memo->inputs, inputs) && (memo->unjudgedBands & useful) == 0) {
        memo->inputs = FireCoverInputs{};
        const FireCoverView* views = memo->Views();
        for (const FireCoverView& view : std::span(views, memo->viewCount)) {
            if (view.band < 0)
                add(view.index, nonNegative(aper[0]), nonNegative(aarm[0]), nonNegative(armour));
            else
                add(view.index, spreadBy(aper[view.band], view.factor), spreadBy(aarm[view.band], view.factor),
                    spreadBy(armour, view.factor));
        }
        // As many adds as views at most: the block has room.
        std::copy(adds.begin(), adds.end(), memo->Adds());
        memo->addCount = uint32_t(adds.size());
        memo->inputs = inputs;
        return;
    }
    // A pass left unfinished leaves no memo behind.
    if (memo)
        memo->inputs = FireCoverInputs{};
    std::vector<FireCoverView>& views = m_viewScratch;
    views.clear();

    m_entries[0].height = h0;
    m_entries[0].obstruction = CPodFloat();
    if (IsInsideGrid(intel, own)) {
        views.push_back(FireCoverView{intel.GetCellIndex(own), -1, CPodFloat()});
        add(intel.GetCellIndex(own), nonNegative(aper[0]), nonNegative(aarm[0]), nonNegative(armour));
    }

    // Without any visibility nothing is seen beyond the footprint.
    const bool spreads = range >= 1 && t > 0;
    const CPodFloat attenuation = spreads ? CPodFloat(t) / CPodFloat(range) * CPodFloat(g) / CPodFloat(t) : CPodFloat();

    // Entries past the last of a band with something to add are never
    // judged: the pass ends there, and their bands are kept as unjudged.
    const BandTable& bands = GetBandTable(snapped);
    size_t end = size_t(bands.footprintEnd);
    uint32_t unjudged = 0;
    if (spreads) {
        for (int band = 0; band < EstabForce::kRangeBands; ++band) {
            if (useful & (1u << band))
                end = std::max(end, size_t(bands.ends[size_t(band)]));
        }
        unjudged = bands.present & ~useful;
    }

    // An entry's chain: the sum of the obstructions of it and its ancestors
    // beyond the footprint and the steepest rise among them, known once all
    // of them have their cell's values and none is negative. A view through
    // a known chain is then judged without the walk; the walk's early stops
    // change nothing, as the sight it carries only falls.
    m_ready.assign(m_entries.size(), kUnread);
    m_chains.resize(m_entries.size());
    m_chains[0] = SightChain{};
    m_ready[0] = kChained;
    auto link = [&](size_t i) {
        const GridOffsetEntry& e = m_entries[i];
        if (e.distance <= snapped) {
            m_chains[i] = SightChain{};
            m_ready[i] = kChained;
            return;
        }
        const size_t p = size_t(e.parent);
        if (m_ready[p] != kChained || e.obstruction < CPodFloat()) {
            m_ready[i] = kRead;
            return;
        }
        SightChain chain = m_chains[p];
        chain.obstruction += e.obstruction.GetRaw();
        if (e.height != kClearHeight) {
            const int64_t rise = int64_t(e.height) - h0;
            if (chain.run == 0 || rise * chain.run > chain.rise * e.distance) {
                chain.rise = rise;
                chain.run = e.distance;
            }
        }
        m_chains[i] = chain;
        m_ready[i] = kChained;
    };
    // The cell's height and obstruction of an entry beyond the footprint,
    // worked out once in the pass, when a view first needs them.
    auto prepare = [&](size_t i) -> GridOffsetEntry& {
        GridOffsetEntry& e = m_entries[i];
        if (m_ready[i] == kUnread) {
            const GridLoc target(own.GetColumn() + e.column, own.GetRow() + e.row);
            e.obstruction = table->GetGridMeanVisibilityReduction(target) * CPodFloat(g) / CPodFloat(100);
            e.height = table->GetGridMeanHeight(target);
            link(i);
        }
        return e;
    };
    // Whole distances in the fixed point, as the walk's products need.
    const bool chainsExact = m_entries.back().distance < (1 << 19);

    // Unsigned, so that one test per axis also rejects a negative cell.
    const uint32_t width = uint32_t(std::max(0, intel.GetWidth()));
    const uint32_t height = uint32_t(std::max(0, intel.GetHeight()));
    for (size_t i = 1; i < end; ++i) {
        GridOffsetEntry& e = m_entries[i];
        const int32_t column = own.GetColumn() + e.column;
        const int32_t row = own.GetRow() + e.row;
        if (uint32_t(column) >= width || uint32_t(row) >= height) {
            // Clear, so that no walk reads values left by another unit's pass.
            e.height = kClearHeight;
            e.obstruction = CPodFloat();
            link(i);
            continue;
        }
        const int32_t index = column + row * intel.GetWidth();
        const int band = bands.bands[i];
        if (band == kFootprintBand) {
            e.height = h0;
            e.obstruction = CPodFloat();
            link(i);
            views.push_back(FireCoverView{index, -1, CPodFloat()});
            add(index, nonNegative(aper[0]), nonNegative(aarm[0]), nonNegative(armour));
            continue;
        }
        // Nothing beyond the reach, nothing without visibility, nothing to
        // add at this range: the view need not be judged.
        if (!spreads || band < 0 || !(useful & (1u << band)))
            continue;
        const int32_t ht = prepare(i).height;
        CPodFloat v(1);
        const CPodFloat slope = CPodFloat(ht - h0) / CPodFloat(g / 2 + e.distance);
        int32_t p = e.parent;
        if (m_entries[size_t(p)].distance > snapped) {
            v -= attenuation * CPodFloat(m_entries[size_t(p)].distance) / CPodFloat(100);
            // Through a known chain, when no sum or product of the walk
            // would wrap: blocked where the ground rises above the line
            // somewhere (rise > floor(distance x slope) for whole numbers),
            // else the sight less all the chain's obstructions.
            const SightChain& chain = m_chains[size_t(p)];
            const int64_t left = int64_t(v.GetRaw()) - chain.obstruction;
            const int64_t s64 = slope.GetRaw();
            if (m_ready[size_t(p)] == kChained && chainsExact && left >= INT32_MIN &&
                (s64 < 0 ? -s64 : s64) * e.distance <= INT32_MAX) {
                if (chain.run != 0 && s64 * chain.run < 4096 * chain.rise)
                    v = CPodFloat();
                else
                    v = CPodFloat::FromRaw(left);
                p = 0;  // the walk has nothing left to do
            }
        }
        while (m_entries[size_t(p)].distance > snapped) {
            const GridOffsetEntry& ancestor = prepare(size_t(p));
            const int32_t rise = CPodFloatToInt(CPodFloat(ancestor.distance) * slope);
            if (ancestor.height != kClearHeight && ancestor.height > h0 + rise) {
                v = CPodFloat();
                break;
            }
            v -= ancestor.obstruction;
            if (v <= CPodFloat())
                break;
            p = ancestor.parent;
        }
        if (v <= CPodFloat())
            continue;
        const GridLoc target(column, row);
        const CPodFloat sight = CPodFloat::Interpolate(v, CPodFloat(0.75), CPodFloat(1.0), 0);
        const CPodFloat heightFactor = GetHeightFactor(h0 - ht);
        const CPodFloat terrain = table->GetGridCoverFactor(target);
        const CPodFloat factor = sight * heightFactor * terrain;
        views.push_back(FireCoverView{index, band, factor});
        add(index, spreadBy(aper[band], factor), spreadBy(aarm[band], factor), spreadBy(armour, factor));
    }
    if (KeepPass(memo, adds, views)) {
        memo->unjudgedBands = unjudged;
        memo->inputs = inputs;
    }
}

void GridOffsetTable::FreeMemo::operator()(FireCoverMemo* memo) const
{
    memo->~FireCoverMemo();
    ::operator delete(memo, std::align_val_t(kMemoAlignment));
}

bool GridOffsetTable::KeepPass(MemoBlock& memo, const std::vector<FireCoverAdd>& adds,
                               const std::vector<FireCoverView>& views)
{
    static_assert(sizeof(FireCoverMemo) % alignof(FireCoverAdd) == 0 && sizeof(FireCoverAdd) % alignof(FireCoverView) == 0,
                  "the adds and views follow the inputs unpadded");
    if (views.size() >= (size_t(1) << 24) || adds.size() > views.size()) {
        memo.reset();
        return false;
    }
    if (!memo || memo->viewCount < views.size()) {
        memo.reset();
        const size_t bytes = sizeof(FireCoverMemo) + views.size() * (sizeof(FireCoverAdd) + sizeof(FireCoverView));
        memo.reset(new (::operator new(bytes, std::align_val_t(kMemoAlignment))) FireCoverMemo());
    }
    memo->viewCount = uint32_t(views.size()) & ((1u << 24) - 1);
    memo->addCount = uint32_t(adds.size());
    std::uninitialized_copy(adds.begin(), adds.end(), memo->Adds());
    std::uninitialized_copy(views.begin(), views.end(), memo->Views());
    return true;
}

const GridOffsetTable::BandTable& GridOffsetTable::GetBandTable(int32_t snapped)
{
    if (m_bandTablesVersion != m_entriesVersion) {
        m_bandTables.clear();
        m_bandTablesVersion = m_entriesVersion;
    }
    for (const BandTable& table : m_bandTables) {
        if (table.snapped == snapped)
            return table;
    }
    // Units come in a few sizes; a damaged file's many only rebuild more often.
    if (m_bandTables.size() >= 16)
        m_bandTables.clear();
    BandTable& table = m_bandTables.emplace_back();
    table.snapped = snapped;
    table.bands.resize(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int32_t distance = m_entries[i].distance;
        int8_t band = kFootprintBand;
        if (distance > snapped) {
            // Entries farther out lie farther still: nothing beyond the
            // reach is ever walked through.
            const int32_t reach = std::max(0, distance - snapped);
            band = reach > GridOffsetTable::kFireCoverRadius ? kBeyondReach : int8_t(EstabForce::GetRangeBand(reach));
        } else {
            table.footprintEnd = int32_t(i + 1);
        }
        table.bands[i] = band;
        if (band >= 0) {
            table.ends[size_t(band)] = int32_t(i + 1);
            table.present |= 1u << band;
        }
    }
    return table;
}

bool GridOffsetTable::SameGround(const FireCoverInputs& a, const FireCoverInputs& b)
{
    FireCoverInputs ground = a;
    ground.values = b.values;
    return ground == b;
}
