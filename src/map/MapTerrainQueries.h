#pragma once
// The terrain table's questions about the ground at a point: protection from
// fire, built-up and cover tests, crossings, scores for the planners,
// placement and preparation factors, slope and visibility reductions.
//
// The cell-level rules are plain functions; the queries that walk cells are
// templates over the terrain view of MapSightLine.h, which for these also
// answers:
//
//   TerrainCell GetCell(const ZRPoint<int32_t>&) const;
//   int GetColumns() const; int GetRows() const;
//   int GetMapWidth() const; int GetMapHeight() const;
//   int GetCellHeight(int column, int row) const;
//   int GetDiagonalStepLength() const;
//   void GetCellsInRadius(const ZRPoint<int32_t>&, int radius, std::vector<ZRPoint<int32_t>>&) const;
//   CPodFloat GetLayerMovementFactor(int index, int code) const;
//   CPodFloat GetHitEffect(const Layer&, int kind);
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapSightLine.h"
#include "map/TerrainCell.h"
#include "map/TerrainCodes.h"

namespace TerrainQuery {

constexpr int kDirectFire = 0;
constexpr int kAreaFire = 1;

// Deployment 0 Undeployed .. 5 Fortified; anything else 1.0.
CPodFloat GetAreaFireDeploymentFactor(int deployment);
// The protection table's entry for the deployment, in the row of the first
// strict band the factor lies above.
CPodFloat GetProtectionFactor(int deployment, CPodFloat terrainFactor);
// Layers' hit-effect factors for the kind (null when the cell has none) to
// the factor before the deployment modifier.
CPodFloat CombineHitEffects(int deployment, int formation, const CPodFloat* area, const CPodFloat* vegetation,
                            const CPodFloat* line);

bool IsUrbanCell(const TerrainCell& cell);
bool IsCoverCell(const TerrainCell& cell);
bool IsBridgeOrFerry(const TerrainCell& cell);
bool IsCrossingPoint(const TerrainCell& cell);

// The weights of the two scores: the first code of the list the cell carries,
// and the road weight of its best road (0 when it has none).
CPodFloat GetCloseTerrainWeight(const TerrainCell& cell);
CPodFloat GetRoughGoingWeight(const TerrainCell& cell);
bool GetRoadWeight(const TerrainCell& cell, CPodFloat& weight);
// The sum of weights over n points to the score: / n, / 6, clamped to 0..1.
CPodFloat FinishScore(CPodFloat sum, int count);

CPodFloat GetPlacementFactorA(const TerrainCell& cell);
CPodFloat GetPlacementFactorB(const TerrainCell& cell);
CPodFloat GetPlacementFactorC(const TerrainCell& cell);
CPodFloat GetPreparationTimeFactor(const TerrainCell& cell);
ZRDuration GetDigInTime(const TerrainCell& cell);
ZRDuration GetEntrenchTime(const TerrainCell& cell);

// |rise| per map unit over one step.
inline CPodFloat SlopeOver(int rise, int step)
{
    CPodFloat s(std::abs(rise));
    s.DivideBy(step);
    return s;
}

template <class T>
CPodFloat GetTerrainFactor(const T& terrain, int kind, const ZRPoint<int32_t>& point, int deployment, int formation)
{
    const auto cell = terrain.GetSightCell(point);
    CPodFloat area, vegetation, line;
    if (cell.area) area = terrain.GetHitEffect(*cell.area, kind);
    if (cell.vegetation) vegetation = terrain.GetHitEffect(*cell.vegetation, kind);
    if (cell.line) line = terrain.GetHitEffect(*cell.line, kind);
    const CPodFloat f = CombineHitEffects(deployment, formation, cell.area ? &area : nullptr,
                                          cell.vegetation ? &vegetation : nullptr, cell.line ? &line : nullptr);
    const CPodFloat m = kind == kAreaFire ? GetAreaFireDeploymentFactor(deployment)
                                          : GetProtectionFactor(deployment, f);
    return f * m;
}

// Calls f at the lattice points of a GridLoc cell, or at its centre when the
// terrain cells are not smaller than the grid cells; returns the count.
template <class T, class F>
int ForGridLattice(const T& terrain, const GridLoc& grid, F&& f)
{
    const int g = GridLoc::GetCellSize();
    const int c = terrain.GetCellSize();
    const ZRPoint<int32_t> centre = grid.GetCentre();
    if (c >= g || c <= 0) {
        f(centre);
        return 1;
    }
    const int x0 = centre.GetX() - g / 2 > 0 ? centre.GetX() - g / 2 : 0;
    const int y0 = centre.GetY() - g / 2 > 0 ? centre.GetY() - g / 2 : 0;
    const int xEnd = x0 + g < terrain.GetMapWidth() ? x0 + g : terrain.GetMapWidth();
    const int yEnd = y0 + g < terrain.GetMapHeight() ? y0 + g : terrain.GetMapHeight();
    int count = 0;
    for (int y = y0; y < yEnd; y += c) {
        for (int x = x0; x < xEnd; x += c) {
            f(ZRPoint<int32_t>(x, y));
            ++count;
        }
    }
    return count;
}

template <class T>
CPodFloat GetGridMeanTerrainFactor(const T& terrain, int kind, const GridLoc& grid, int deployment, int formation)
{
    CPodFloat sum;
    const int n = ForGridLattice(terrain, grid, [&](const ZRPoint<int32_t>& p) {
        sum += GetTerrainFactor(terrain, kind, p, deployment, formation);
    });
    if (n > 0) sum.DivideBy(n);
    return sum;
}

template <class T>
CPodFloat GetMeanTerrainFactorInRadius(const T& terrain, int kind, const ZRPoint<int32_t>& point, int deployment,
                                       int formation, int radius)
{
    std::vector<ZRPoint<int32_t>> points;
    terrain.GetCellsInRadius(point, radius, points);
    CPodFloat sum;
    for (const auto& p : points) sum += GetTerrainFactor(terrain, kind, p, deployment, formation);
    if (!points.empty()) sum.DivideBy(int(points.size()));
    return sum;
}

// points: the caller's room for the lattice, so that a loop of tests
// allocates it once.
template <class T, class Test>
bool IsMostlyIn(const T& terrain, const ZRPoint<int32_t>& point, int radius, Test&& test,
                std::vector<ZRPoint<int32_t>>& points)
{
    points.clear();
    terrain.GetCellsInRadius(point, radius, points);
    int count = 0;
    for (const auto& p : points)
        if (test(terrain.GetCell(p))) ++count;
    // More than 0.3 (1229 raw) of the points, the product truncated.
    return count > int((int64_t(points.size()) * 1229) >> 12);
}

template <class T, class Test>
bool IsMostly(const T& terrain, const ZRPoint<int32_t>& point, int radius, Test&& test)
{
    std::vector<ZRPoint<int32_t>> points;
    return IsMostlyIn(terrain, point, radius, test, points);
}

template <class T>
bool IsMostlyUrban(const T& terrain, const ZRPoint<int32_t>& point, int radius)
{
    return IsMostly(terrain, point, radius, IsUrbanCell);
}

template <class T>
bool IsMostlyCover(const T& terrain, const ZRPoint<int32_t>& point, int radius)
{
    return IsMostly(terrain, point, radius, IsCoverCell);
}

template <class T>
CPodFloat GetOpenRingShare(const T& terrain, const ZRPoint<int32_t>& point, int radius)
{
    std::vector<ZRPoint<int32_t>> points;
    terrain.GetCellsInRadius(point, radius + terrain.GetCellSize(), points);
    std::vector<ZRPoint<int32_t>> cellPoints;
    int count = 0;
    for (const auto& p : points)
        if (point.IsFartherThan(p, radius) && !IsMostlyIn(terrain, p, 0, IsCoverCell, cellPoints)) ++count;
    return CPodFloat::Ratio(count, int(points.size()));
}

template <class T>
bool IsFootOnlyLayer(const T& terrain, int code)
{
    return terrain.GetLayerMovementFactor(1, code) > CPodFloat() && terrain.GetLayerMovementFactor(5, code) == CPodFloat();
}

template <class T>
bool IsFootOnlyRiverAt(const T& terrain, const ZRPoint<int32_t>& point)
{
    const TerrainCell cell = terrain.GetCell(point);
    if (cell.Has(TerrainCode::kMinorRiver) && IsFootOnlyLayer(terrain, TerrainCode::kMinorRiver)) return true;
    if (cell.Has(TerrainCode::kStream) && IsFootOnlyLayer(terrain, TerrainCode::kStream)) return true;
    return cell.Has(TerrainCode::kMajorRiver) && IsFootOnlyLayer(terrain, TerrainCode::kMajorRiver);
}

// roadSign: +1 adds the road weight, -1 takes it off.
template <class T, class Weight>
CPodFloat GetScore(const T& terrain, const ZRPoint<int32_t>& point, int radius, int& roadCells, Weight&& weight,
                   int roadSign)
{
    std::vector<ZRPoint<int32_t>> points;
    terrain.GetCellsInRadius(point, radius, points);
    CPodFloat s(1);
    for (const auto& p : points) {
        const TerrainCell cell = terrain.GetCell(p);
        s += weight(cell);
        CPodFloat road;
        if (GetRoadWeight(cell, road)) {
            s += roadSign > 0 ? road : -road;
            ++roadCells;
        }
    }
    return FinishScore(s, int(points.size()));
}

template <class T>
CPodFloat GetCloseTerrainScore(const T& terrain, const ZRPoint<int32_t>& point, int radius, int& roadCells)
{
    return GetScore(terrain, point, radius, roadCells, GetCloseTerrainWeight, +1);
}

template <class T>
CPodFloat GetRoughGoingScore(const T& terrain, const ZRPoint<int32_t>& point, int radius, int& roadCells)
{
    return GetScore(terrain, point, radius, roadCells, GetRoughGoingWeight, -1);
}

template <class T>
CPodFloat GetCellSlope(const T& terrain, int column, int row)
{
    const int h = terrain.GetCellHeight(column, row);
    const int c = terrain.GetCellSize();
    const int diagonal = terrain.GetDiagonalStepLength();
    // Over a step of one length SlopeOver never falls as the rise grows (and
    // is never above 0 for a step of 0 or less), so the steepest rise of each
    // length gives the steepest slope.
    int straight = 0;
    int slanted = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nc = column + dx, nr = row + dy;
            if ((dx == 0 && dy == 0) || nc < 0 || nc > terrain.GetColumns() - 1 || nr < 0 ||
                nr > terrain.GetRows() - 1)
                continue;
            const int rise = std::abs(terrain.GetCellHeight(nc, nr) - h);
            int& steepest = dx != 0 && dy != 0 ? slanted : straight;
            if (rise > steepest) steepest = rise;
        }
    }
    CPodFloat best;
    for (const CPodFloat s : {SlopeOver(straight, c), SlopeOver(slanted, diagonal)})
        if (s > best) best = s;
    return best;
}

template <class T>
CPodFloat GetSlope(const T& terrain, const ZRPoint<int32_t>& point)
{
    const int c = terrain.GetCellSize();
    if (c <= 0) return CPodFloat();
    const int column = point.GetX() / c, row = point.GetY() / c;
    const int h = terrain.GetCell(point).GetHeight();
    const int diagonal = terrain.GetDiagonalStepLength();
    CPodFloat best;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            if ((dx < 0 && column == 0) || (dx > 0 && column == terrain.GetColumns() - 1)) continue;
            if ((dy < 0 && row == 0) || (dy > 0 && row == terrain.GetRows() - 1)) continue;
            const ZRPoint<int32_t> n(point.GetX() + dx * c, point.GetY() + dy * c);
            const CPodFloat s = SlopeOver(terrain.GetCell(n).GetHeight() - h, dx != 0 && dy != 0 ? diagonal : c);
            if (s > best) best = s;
        }
    }
    return best;
}

// The uncached mean over a grid cell of the vegetation's reduction for
// personnel moving, else the area's, else 0.
template <class T>
CPodFloat ComputeGridMeanVisibilityReduction(const T& terrain, const GridLoc& grid)
{
    CPodFloat sum;
    const int n = ForGridLattice(terrain, grid, [&](const ZRPoint<int32_t>& p) {
        const auto cell = terrain.GetSightCell(p);
        if (cell.vegetation) sum += terrain.GetVisibilityReduction(*cell.vegetation, 1);
        else if (cell.area) sum += terrain.GetVisibilityReduction(*cell.area, 1);
    });
    if (n > 0) sum.DivideBy(n);
    return sum;
}

}  // namespace TerrainQuery
