#pragma once
// The terrain view that the sight-line and terrain-query algorithms read: a
// terrain table with its map's layers looked up by code once per view.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "map/CellDivider.h"
#include "map/MapLayers.h"
#include "map/MapSightLine.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCell.h"
#include "map/TerrainCodes.h"

class Map;


class MapTerrainView {
public:
    using Layer = MapRegionLayer;

    // Made for every sight line of the table forms, so it copies only the
    // divider: the map's size is read when asked for.
    explicit MapTerrainView(MapTerrainTable& table)
        : m_table(table), m_map(table.GetMap()), m_divider(table.GetCellDivider())
    {
    }

    int GetCellSize() const { return m_table.GetCellSize(); }
    int GetMeanStepLength() const { return m_table.GetMeanStepLength(); }
    int GetDiagonalStepLength() const { return m_table.GetDiagonalStepLength(); }
    int GetColumns() const { return m_table.GetColumns(); }
    int GetRows() const { return m_table.GetRows(); }
    int GetMapWidth() const;
    int GetMapHeight() const;
    TerrainCell GetCell(const ZRPoint<int32_t>& p) const { return m_table.GetCell(p); }
    int GetCellHeight(int column, int row) const { return m_table.GetHeight(column, row); }

    CPodFloat GetLightVisibilityFactor(int light) const;
    CPodFloat GetWeatherVisibilityFactor(int weather) const;
    bool IsInVisibilityTable(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const;
    CPodFloat GetLayerMovementFactor(int index, int code) const;

    // One cached cell-info lookup per sample, read from its packed word.
    SightCell<Layer> GetSightCell(const ZRPoint<int32_t>& p) const
    {
        SightCell<Layer> s;
        int index = 0;
        if (!CellIndexOf(p, index))
            return s;
        const uint32_t word = m_table.GetSightWord(index);
        s = GetCodeLayers(word >> 11);
        s.height = int(word & 0x7FF);
        return s;
    }
    // The height alone, without looking up the layers.
    int GetSightHeight(const ZRPoint<int32_t>& p) const { return int(GetSightWordAt(p) & 0x7FF); }
    // The point's packed word, 0 off the table (every packed word has a bit
    // set), and a code's layer: the cell without the layers it is not asked for.
    uint32_t GetSightWordAt(const ZRPoint<int32_t>& p) const
    {
        int index = 0;
        return CellIndexOf(p, index) ? m_table.GetSightWord(index) : 0;
    }
    const Layer* GetCodeLayer(int code) const { return m_table.GetCodeLayer(code); }
    bool IsOnTable(const ZRPoint<int32_t>& p) const
    {
        int index = 0;
        return CellIndexOf(p, index);
    }
    // The packed words by cell index and the layers of a word's codes (the
    // word shifted right 11), for the steps of a sight line between two points
    // on the table.
    const uint32_t* GetSightWords() const { return m_table.GetSightWords(); }
    uint32_t ReadSightWord(int index) const { return m_table.GetSightWord(index); }
    SightCell<Layer> GetCodeLayers(uint32_t codes) const
    {
        SightCell<Layer> s;
        s.area = m_table.GetCodeLayer(int(codes & 0x3F));
        s.vegetation = m_table.GetCodeLayer(int(codes >> 6 & 0x3F));
        s.line = m_table.GetCodeLayer(int(codes >> 12 & 0x3F));
        return s;
    }
    // The table's figures of the codes' layers, for a line's runs of cells.
    const SightCodeFigures* GetCodeFigures() const { return m_table.GetSightCodeFigures(); }
    const SightCodeFigures& ReadCodeFigures(int code) const { return m_table.ReadSightCodeFigures(code); }
    void GetCellsInRadius(const ZRPoint<int32_t>& p, int radius, std::vector<ZRPoint<int32_t>>& out) const
    {
        m_table.GetCellsInRadius(p, radius, out);
    }

    static int GetObstacleHeight(const Layer& layer);
    static CPodFloat GetVisibilityReduction(const Layer& layer, int column);
    static CPodFloat GetHitEffect(const Layer& layer, int kind);
    static int GetLayerCode(const Layer& layer) { return layer.GetCode(); }
    // The parent group's code, read from the layer: finding the map's layer
    // of the code again, once per view, costs far more and finds this one.
    static int GetGroupCode(const Layer& layer)
    {
        const MapObj* parent = layer.GetParent();
        return parent ? parent->GetCode() : 0;
    }
    // The table's IsOnTable and GetCellIndex with a multiply for the cell
    // size (a divisor of 0 or less: no point lies on the table).
    static bool CellIndexOf(const MapTerrainTable& table, const CellDivider& divider, const ZRPoint<int32_t>& p,
                            int& index)
    {
        if (divider.GetDivisor() <= 0 || p.GetX() < 0 || p.GetY() < 0)
            return false;
        const int column = divider.Divide(p.GetX());
        const int row = divider.Divide(p.GetY());
        if (column >= table.GetColumns() || row >= table.GetRows())
            return false;
        index = column + row * table.GetColumns();
        return true;
    }

private:
    // With the view's multiply, made for the table's size at the view's making.
    bool CellIndexOf(const ZRPoint<int32_t>& p, int& index) const
    {
        return CellIndexOf(m_table, m_divider, p, index);
    }
    // Null for 1 (none) and for a code the map has no region layer of.
    const Layer* LayerOf(int code) const
    {
        if (code <= TerrainCode::kMap || code >= TerrainCode::kCount) return nullptr;
        if (!(m_resolved >> code & 1)) Resolve(code);
        return m_layers[size_t(code)];
    }
    void Resolve(int code) const;

    MapTerrainTable& m_table;
    Map& m_map;
    // A view lives for one sight line or query: only the bits of the codes
    // looked up are set up at its making, the entries when first looked up.
    static_assert(TerrainCode::kCount <= 64);
    mutable std::array<const Layer*, TerrainCode::kCount> m_layers;
    mutable uint64_t m_resolved = 0;
    // The table's cell size as a multiply, for the point lookups.
    CellDivider m_divider;
};
