#include "map/MapRouteFields.h"

#include <algorithm>
#include <utility>

#include "map/MapAStarSearch.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapRouteRequest.h"
#include "map/MapStepCostTable.h"
#include "map/MapTerrainTable.h"

namespace {

// Above this a saturated sum could stand in for a time.
constexpr int32_t kLargestTime = INT32_MAX / 4;

int32_t RouteFieldsSaturatedAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// The open cells of a sweep in buckets of a hundredth of time, a ring of
// them wider than the longest step. No step is quicker than the width, so
// the cells of the lowest bucket are settled in any order.
class BucketQueue {
public:
    static constexpr uint32_t kWidth = 100;

    void Reset(int32_t longestStep)
    {
        size_t count = 1;
        while (count < size_t(longestStep) / kWidth + 2)
            count <<= 1;
        m_buckets.assign(count, {});
        m_mask = count - 1;
        m_current = 0;
        m_size = 0;
    }
    bool IsEmpty() const { return m_size == 0; }
    void Push(uint32_t key, uint32_t value)
    {
        m_buckets[(key / kWidth) & m_mask].emplace_back(key, value);
        ++m_size;
    }
    // No open cell is quicker than this; the queue must not be empty.
    uint32_t GetLowestBound()
    {
        while (m_buckets[m_current & m_mask].empty())
            ++m_current;
        return uint32_t(m_current) * kWidth;
    }
    std::pair<uint32_t, uint32_t> Pop()
    {
        GetLowestBound();
        std::vector<std::pair<uint32_t, uint32_t>>& bucket = m_buckets[m_current & m_mask];
        const std::pair<uint32_t, uint32_t> entry = bucket.back();
        bucket.pop_back();
        --m_size;
        return entry;
    }

private:
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_buckets;
    size_t m_mask = 0;
    size_t m_current = 0;
    size_t m_size = 0;
};

// Rings wider than this are not worth their memory: such legs go to the
// search.
constexpr int32_t kLongestBucketedStep = int32_t(BucketQueue::kWidth) << 16;

} // namespace

struct MapRouteFields::StepTimes {
    const MapMovementTable* grid = nullptr;
    uint64_t gridStamp = 0;
    uint64_t terrainStamp = 0;
    uint64_t layerStamp = 0;
    const uint16_t* exposure = nullptr;
    const uint8_t* control = nullptr;
    const uint32_t* slowdown = nullptr;
    int32_t occupancyOption = 0;
    int32_t occupancyKind = 0;
    // The search's estimate never exceeds the remaining time when no step
    // is quicker than a full-speed one; only then do the costs it keeps
    // equal the sweep's times.
    bool consistent = true;
    int32_t longest = 0;
    // A straight and a diagonal step's time side by side, kImpassable first
    // where the search cannot enter.
    std::vector<std::pair<int32_t, int32_t>> times;
};

// A sweep is taken only as far as its goals need: every cell up to the
// time of the farthest goal asked for so far is settled.
struct MapRouteFields::Field {
    const StepTimes* steps = nullptr;
    int startIndex = 0;
    std::vector<int32_t> times;
    BucketQueue open;
    int offsets[8] = {};
};

MapRouteFields::MapRouteFields() = default;

MapRouteFields::~MapRouteFields() = default;

MapRouteFields::StepTimes& MapRouteFields::FindStepTimes(MapTerrainTable& table, const MapRouteRequest& leg)
{
    const MapMovementTable* grid = leg.GetMainLegGrid();
    const uint64_t gridStamp = grid ? grid->GetChangeStamp() : 0;
    const uint64_t layerStamp = leg.GetOccupancyOption() == 1 ? MapRegionLayer::GetCoefficientStamp() : 0;
    for (const std::unique_ptr<StepTimes>& steps : m_stepTimes) {
        if (steps->grid == grid && steps->gridStamp == gridStamp && steps->terrainStamp == table.GetTerrainStamp() &&
            steps->layerStamp == layerStamp && steps->exposure == leg.GetExposureLayer() &&
            steps->control == leg.GetControlLayer() && steps->slowdown == leg.GetCellSlowdownTable() &&
            steps->occupancyOption == leg.GetOccupancyOption() && steps->occupancyKind == leg.GetOccupancyKind())
            return *steps;
    }
    auto steps = std::make_unique<StepTimes>();
    steps->grid = grid;
    steps->gridStamp = gridStamp;
    steps->terrainStamp = table.GetTerrainStamp();
    steps->layerStamp = layerStamp;
    steps->exposure = leg.GetExposureLayer();
    steps->control = leg.GetControlLayer();
    steps->slowdown = leg.GetCellSlowdownTable();
    steps->occupancyOption = leg.GetOccupancyOption();
    steps->occupancyKind = leg.GetOccupancyKind();
    MapAStarSearchParams reader(table, leg);
    std::vector<int32_t> straight;
    std::vector<int32_t> diagonal;
    reader.FillStepTimes(straight, diagonal);
    steps->times.resize(straight.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        steps->times[i] = {straight[i], diagonal[i]};
        if (straight[i] == MapStepCostTable::kImpassable)
            continue;
        if (straight[i] < 100 || diagonal[i] < 150)
            steps->consistent = false;
        steps->longest = std::max(steps->longest, std::max(straight[i], diagonal[i]));
    }
    m_stepTimes.push_back(std::move(steps));
    return *m_stepTimes.back();
}

MapRouteFields::Field& MapRouteFields::FindField(MapTerrainTable& table, StepTimes& steps, int startIndex)
{
    for (const std::unique_ptr<Field>& field : m_fields)
        if (field->steps == &steps && field->startIndex == startIndex)
            return *field;
    auto field = std::make_unique<Field>();
    field->steps = &steps;
    field->startIndex = startIndex;
    field->times.assign(steps.times.size(), MapPathCostGrid::kUnreached);
    const int columns = table.GetColumns();
    for (int k = 0; k < 8; ++k)
        field->offsets[k] = kMapSearchNeighbours[k].dc + kMapSearchNeighbours[k].dr * columns;
    field->times[size_t(startIndex)] = 0;
    field->open.Reset(steps.longest);
    field->open.Push(0, uint32_t(startIndex));
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

void MapRouteFields::Sweep(MapTerrainTable& table, Field& field, int goalIndex)
{
    std::vector<int32_t>& times = field.times;
    const std::vector<std::pair<int32_t, int32_t>>& stepTimes = field.steps->times;
    const int columns = table.GetColumns();
    const int rows = table.GetRows();
    BucketQueue& open = field.open;
    // Until the goal is settled and nothing left is as quick as it.
    while (!open.IsEmpty()) {
        const int32_t goalTime = times[size_t(goalIndex)];
        if (goalTime != MapPathCostGrid::kUnreached && open.GetLowestBound() > uint32_t(goalTime))
            break;
        const auto [key, cell] = open.Pop();
        const int32_t time = int32_t(key);
        const int index = int(cell);
        if (time != times[size_t(index)])
            continue;
        const int column = index % columns;
        const int row = index / columns;
        const bool inside = column > 0 && row > 0 && column < columns - 1 && row < rows - 1;
        for (int k = 0; k < 8; ++k) {
            const MapSearchNeighbour& n = kMapSearchNeighbours[k];
            if (!inside && !table.IsCellInTable(column + n.dc, row + n.dr))
                continue;
            const size_t next = size_t(index + field.offsets[k]);
            const std::pair<int32_t, int32_t>& step = stepTimes[next];
            if (step.first == MapStepCostTable::kImpassable)
                continue;
            const int32_t reached = RouteFieldsSaturatedAdd(time, n.weight == 10 ? step.first : step.second);
            int32_t& known = times[next];
            if (known == MapPathCostGrid::kUnreached || reached < known) {
                known = reached;
                open.Push(uint32_t(reached), uint32_t(next));
            }
        }
    }
}

namespace {

// The costs the quickest search keeps, read from a sweep: a cell's time where
// its estimate lies at or below the goal's time. Cells whose estimate equals
// it may or may not be kept by the search.
class FieldView final : public MapPathCostView {
public:
    FieldView(const std::vector<int32_t>& times, int columns, int goalColumn, int goalRow)
        : m_times(times), m_columns(columns), m_goalColumn(goalColumn), m_goalRow(goalRow),
          m_goalTime(times[size_t(goalColumn + goalRow * columns)])
    {
    }

    int32_t GetCost(int column, int row) const override
    {
        const int32_t time = m_times[size_t(column + row * m_columns)];
        if (time == MapPathCostGrid::kUnreached)
            return time;
        return GetEstimate(column, row, time) <= m_goalTime ? time : MapPathCostGrid::kUnreached;
    }

    // The search may leave out a cell whose estimate equals the goal's time.
    bool IsUncertain(int column, int row) const
    {
        if (column == m_goalColumn && row == m_goalRow)
            return false;
        const int32_t time = m_times[size_t(column + row * m_columns)];
        return time != MapPathCostGrid::kUnreached && time != 0 && GetEstimate(column, row, time) == m_goalTime;
    }

    int32_t GetGoalTime() const { return m_goalTime; }

private:
    int32_t GetEstimate(int column, int row, int32_t time) const
    {
        return RouteFieldsSaturatedAdd(MapCellDistance(column, row, m_goalColumn, m_goalRow) * 10, time);
    }

    const std::vector<int32_t>& m_times;
    int m_columns;
    int m_goalColumn;
    int m_goalRow;
    int32_t m_goalTime;
};

} // namespace

bool MapRouteFields::TraceLeg(MapTerrainTable& table, const MapRouteRequest& leg, MapRouteResult& output)
{
    const MapAStarSearchParams search(table, leg);
    MapMovementTable* grid = leg.GetMainLegGrid();
    const int c = table.GetCellSize();
    if (!grid || c <= 0)
        return false;
    const int startColumn = search.GetStartPoint().GetX() / c;
    const int startRow = search.GetStartPoint().GetY() / c;
    const int goalColumn = search.GetEndPoint().GetX() / c;
    const int goalRow = search.GetEndPoint().GetY() / c;
    if (!table.IsCellInTable(startColumn, startRow) || !table.IsCellInTable(goalColumn, goalRow) ||
        !grid->IsPassable(startColumn, startRow) || !grid->IsPassable(goalColumn, goalRow))
        return false;
    StepTimes& steps = FindStepTimes(table, leg);
    if (!steps.consistent || steps.longest > kLongestBucketedStep)
        return false;
    const int columns = table.GetColumns();
    Field& field = FindField(table, steps, startColumn + startRow * columns);
    Sweep(table, field, goalColumn + goalRow * columns);
    const FieldView view(field.times, columns, goalColumn, goalRow);
    if (view.GetGoalTime() == MapPathCostGrid::kUnreached || view.GetGoalTime() > kLargestTime)
        return false;
    table.GetPathCostGrid().TraceRoute(leg, output, search.IsForward(), &view);
    // Every step of the trace chose among cells the search surely kept; a
    // step onto a cell it may have left out could have gone otherwise.
    const CPodVector<ZRPoint<int32_t>>& points = output.GetRoutePoints();
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (view.IsUncertain(points[i].GetX() / c, points[i].GetY() / c)) {
            output.Reset();
            return false;
        }
    }
    ++m_answered;
    return true;
}
