/*
 * Builds a small terrain in memory, fills its layer records from TerrainDefaults and then answers
 * the cell, layer and visibility queries of sight-line code. A test first places codes, heights
 * and factors through the setters and afterwards reads through the const queries. GetSightCell
 * joins the two halves: it finds the cell under a point and turns its codes into pointers to layer
 * records, whose coefficients the static accessors then read. Cells with the same code share one
 * record, so a change made through LayerOf shows in each of them at once.
 */
#pragma once
// A small grid terrain for the sight-line and terrain-query tests: real
// TerrainCell records and layers that carry the default coefficients of
// their codes, so hand-checked values follow the shipped defaults.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapSightLine.h"
#include "map/ProximityGrid.h"
#include "map/TerrainCell.h"
#include "map/TerrainCodes.h"
#include "map/TerrainDefaults.h"

struct FakeLayer {
    int code = 0;
    int group = 0;
    int obstacle = 0;
    std::array<CPodFloat, 10> reductions{};
    std::array<CPodFloat, 2> hit{};
    std::array<CPodFloat, 6> movement{};
};

class FakeTerrain {
public:
    using Layer = FakeLayer;

    // Layer records are made for each code from 0 up to kCount, so that a code can index m_layers
    // directly. The cells themselves start as default TerrainCell records.
    FakeTerrain(int columns, int rows, int cellSize = 100)
        : m_columns(columns), m_rows(rows), m_cellSize(cellSize), m_cells(size_t(columns) * rows)
    {
        for (int code = 0; code < TerrainCode::kCount; ++code) {
            FakeLayer& l = m_layers[code];
            l.code = code;
            l.group = GetTerrainCodeGroup(code);
            l.obstacle = TerrainDefaults::GetObstacleHeight(code);
            for (int i = 0; i < TerrainDefaults::kVisibilityReductionCount; ++i)
                l.reductions[i] = TerrainDefaults::GetVisibilityReduction(code, i);
            for (int i = 0; i < 2; ++i) l.hit[i] = TerrainDefaults::GetHitEffect(code, i);
            // Foot and motorised factors go to slots 1 and 5. The other slots keep the default
            // value of the member's initialiser.
            l.movement[1] = TerrainDefaults::GetFootMovement(code);
            l.movement[5] = TerrainDefaults::GetMotorisedMovement(code);
        }
        for (int w = 0; w < TerrainDefaults::kWeatherCount; ++w)
            m_weather[w] = TerrainDefaults::GetWeatherVisibility(w);
        for (int l = 0; l < TerrainDefaults::kLightCount; ++l)
            m_light[l] = TerrainDefaults::GetLightVisibility(l);
    }

    // Setting up.
    TerrainCell& Cell(int column, int row) { return m_cells[size_t(column) + size_t(row) * m_columns]; }
    void Put(int column, int row, int code, int percent = 100) { Cell(column, row).Set(code, percent); }
    // Both corners belong to the rectangle: (1, 1) to (2, 3) puts six cells. Corners given in
    // reverse order put none.
    void PutRect(int c0, int r0, int c1, int r1, int code)
    {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) Put(c, r, code);
    }
    void SetHeight(int column, int row, int height) { Cell(column, row).SetHeight(height); }
    FakeLayer& LayerOf(int code) { return m_layers[code]; }
    void SetWeather(int i, CPodFloat f) { m_weather[i] = f; }
    void SetLight(int i, CPodFloat f) { m_light[i] = f; }
    // The bytes are taken over by the terrain. Until this is called the table is empty and its
    // dimensions are 0.
    void SetVisibilityTable(std::vector<uint8_t> bits, int coarseColumns, int coarseCellSize, int bytesPerCell)
    {
        m_visBits = std::move(bits);
        m_visColumns = coarseColumns;
        m_visCellSize = coarseCellSize;
        m_visBytesPerCell = bytesPerCell;
    }

    // The terrain view.
    int GetCellSize() const { return m_cellSize; }
    // 17 / 12 approximates the square root of two in integers: cells of 100 give 1700 / 12 = 141,
    // and the mean step below becomes (100 + 141) / 2 = 120.
    int GetDiagonalStepLength() const { return m_cellSize * 17 / 12; }
    int GetMeanStepLength() const { return (m_cellSize + GetDiagonalStepLength()) / 2; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetMapWidth() const { return m_columns * m_cellSize; }
    int GetMapHeight() const { return m_rows * m_cellSize; }
    // The terrain table's octagonal lattice walk.
    void GetCellsInRadius(const ZRPoint<int32_t>& p, int r, std::vector<ZRPoint<int32_t>>& out) const
    {
        out.clear();
        const int c = m_cellSize;
        // A radius from one cell up to just under one and a half is tested as one and a half: with
        // cells of 100, 120 is tested as 150, while 99 and 150 stay as they are.
        const int test = (c <= r && r < c / 2 + c) ? c / 2 + c : r;
        // Steps back from p in whole cells, so the lattice keeps p's offset within its cell. With
        // p at 250 and cells of 100, a radius of 120 starts at 150; a radius of 300 is cut at the
        // map edge and starts at 50.
        const int x0 = p.GetX() - (p.GetX() - std::max(0, p.GetX() - r)) / c * c;
        const int y0 = p.GetY() - (p.GetY() - std::max(0, p.GetY() - r)) / c * c;
        const int x1 = std::min(GetMapWidth() - 1, p.GetX() + r);
        const int y1 = std::min(GetMapHeight() - 1, p.GetY() + r);
        for (int y = y0; y <= y1; y += c) {
            for (int x = x0; x <= x1; x += c) {
                if (test >= OctagonalDistance(x - p.GetX(), y - p.GetY())) out.push_back(ZRPoint<int32_t>(x, y));
            }
        }
    }
    // Light 6 gives 1 whatever the table holds, so SetLight has no effect on it here.
    CPodFloat GetLightVisibilityFactor(int light) const { return light == 6 ? CPodFloat(1) : m_light[light]; }
    CPodFloat GetWeatherVisibilityFactor(int weather) const
    {
        // A factor of zero or less reads as 0.01, so the result stays above zero.
        return m_weather[weather] <= CPodFloat() ? CPodFloat(0.01) : m_weather[weather];
    }
    bool IsInVisibilityTable(const ZRPoint<int32_t>& p, const ZRPoint<int32_t>& q) const
    {
        return SightLine::IsPairInVisibilityTable(m_visBits.data(), m_visBits.size(), m_visColumns, m_visCellSize,
                                                  m_visBytesPerCell, p, q);
    }
    const TerrainCell& GetCell(const ZRPoint<int32_t>& p) const
    {
        // Integer division picks the cell: with cells of 100, point (250, 130) lies in column 2,
        // row 1. The point must be on the map.
        return m_cells[size_t(p.GetX() / m_cellSize) + size_t(p.GetY() / m_cellSize) * m_columns];
    }
    const TerrainCell& GetCell(int column, int row) const { return m_cells[size_t(column) + size_t(row) * m_columns]; }
    int GetCellHeight(int column, int row) const { return GetCell(column, row).GetHeight(); }
    SightCell<FakeLayer> GetSightCell(const ZRPoint<int32_t>& p) const
    {
        const TerrainCell& c = GetCell(p);
        SightCell<FakeLayer> s;
        s.height = c.GetHeight();
        // The pointers lead into this terrain's own m_layers and hold only as long as it lives.
        s.area = LayerFor(c.GetAreaCode());
        s.vegetation = LayerFor(c.GetVegetationCode());
        s.line = LayerFor(c.GetLineCode());
        return s;
    }
    CPodFloat GetLayerMovementFactor(int index, int code) const { return m_layers[code].movement[index]; }

    static int GetObstacleHeight(const FakeLayer& l) { return l.obstacle; }
    static CPodFloat GetVisibilityReduction(const FakeLayer& l, int column) { return l.reductions[column]; }
    static CPodFloat GetHitEffect(const FakeLayer& l, int kind) { return l.hit[kind]; }
    static int GetLayerCode(const FakeLayer& l) { return l.code; }
    static int GetGroupCode(const FakeLayer& l) { return l.group; }

private:
    // kMap means that the cell has no layer of that kind, which callers see as a null pointer.
    const FakeLayer* LayerFor(int code) const { return code == TerrainCode::kMap ? nullptr : &m_layers[code]; }

    int m_columns, m_rows, m_cellSize;
    std::vector<TerrainCell> m_cells;
    std::array<FakeLayer, TerrainCode::kCount> m_layers{};
    std::array<CPodFloat, 5> m_weather{};
    std::array<CPodFloat, 7> m_light{};
    std::vector<uint8_t> m_visBits;
    int m_visColumns = 0, m_visCellSize = 0, m_visBytesPerCell = 0;
};
