#pragma once
// The objects of a map tree: containers (the map root and its layers) hold
// references to their children; vectors are the drawn shapes (closed areas and
// open lines) whose points are whole map units.
#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"
#include "map/GridIntPcnt.h"

class MapCode;

class MapObj : public CPodPersistent {
    POD_DECLARE_CLASS(MapObj)

public:
    void Serialise(CPodArchive& archive) override;
    // The container's code; 0 for every object that is not a container.
    virtual int GetCode() const { return 0; }
    virtual void Accept(MapCode& code) = 0;

    MapObj* GetParent() const { return m_parent.Get(); }
    // The reference itself, for what keeps answers worked out from the parent:
    // its handle names the database and class whose stamp keeps the target.
    const CPodIDPtr<MapObj>& GetParentReference() const { return m_parent; }
    void SetParent(MapObj* parent);

    // Moves whenever any map object's parent, any container's code, or any
    // region layer's obstacle height or visibility reductions may have
    // changed (a set or a load), so that figures worked out from a layer and
    // its group can tell they are stale.
    static uint64_t GetTreeStamp() { return s_treeStamp.load(std::memory_order_relaxed); }
    static void MoveTreeStamp() { s_treeStamp.fetch_add(1, std::memory_order_relaxed); }

private:
    CPodIDPtr<MapObj> m_parent;
    static inline std::atomic<uint64_t> s_treeStamp{0};
};

class MapContainer : public MapObj {
    POD_DECLARE_CLASS(MapContainer)

public:
    using ChildList = CPodVector<CPodIDPtr<MapObj>>;

    explicit MapContainer(int code = 0, const char* name = "");

    void Serialise(CPodArchive& archive) override;
    int GetCode() const override { return m_code; }
    void SetCode(int code);
    // Visits the children in order, loading each on first use.
    void Accept(MapCode& code) override;
    // The first child that breaks the layer's rule, after telling the user; null
    // when all are good.
    virtual MapObj* Validate() = 0;

    // The child must already be in this container's database.
    void AddChild(MapObj* child);
    void RemoveChild(MapObj* child);
    ChildList& GetChildren() { return m_children; }
    CPodVectorIterator<ChildList> GetChildIterator() { return CPodVectorIterator<ChildList>(m_children); }

    const std::string& GetName() const { return m_name; }
    void SetName(const char* name);
    bool HasName() const { return !m_name.empty(); }
    void CopyNameTo(MapContainer& other) const;

    // Coverage of the children's outlines per terrain cell (see MapCoverage).
    void ComputeCoverage(int width, int height, int cellSize);
    int GetCoverage(int column, int row) const;
    const CPodVector<GridIntPcnt>& GetCoverageList() const { return m_coverage; }

    // A code read from a map older than data version 14 in today's numbering
    // (-1 for the dropped groups).
    static int RenumberOldCode(int code);

protected:
    void AcceptChildren(MapCode& code);

private:
    ChildList m_children;
    int32_t m_code = 0;
    std::string m_name;
    CPodVector<GridIntPcnt> m_coverage;
};

class MapVector : public MapObj {
    POD_DECLARE_CLASS(MapVector)

public:
    // x shifted left by one with the curve flag in bit 0, and y.
    struct PointRecord {
        uint32_t word0 = 0;
        int32_t word1 = 0;
    };

    void Serialise(CPodArchive& archive) override;

    int GetPointCount() const { return int(m_points.size()); }
    ZRPoint<int32_t> GetPoint(int index) const;
    bool IsCurvePoint(int index) const { return (m_points[size_t(index)].word0 & 1) != 0; }
    // Keeps the point's curve flag.
    void SetPoint(int index, const ZRPoint<int32_t>& point);
    void InsertPoint(int index, const ZRPoint<int32_t>& point, bool curve);
    void AppendPoint(const ZRPoint<int32_t>& point, bool curve);
    void RemovePoint(int index);
    void ClearPoints();
    // Smallest and largest x and y; the shape must have a point.
    ZRRect<int32_t> GetBounds() const;
    bool HasValidPoints() const;
    const std::vector<PointRecord>& GetPointRecords() const { return m_points; }

private:
    static PointRecord Pack(const ZRPoint<int32_t>& point, bool curve);

    std::vector<PointRecord> m_points;
    // Found under the mouse many thousand times a click: known until the points change.
    mutable ZRRect<int32_t> m_bounds;
    mutable bool m_boundsKnown = false;
};

class MapArea : public MapVector {
    POD_DECLARE_CLASS(MapArea)

public:
    void Accept(MapCode& code) override;
};

class MapLine : public MapVector {
    POD_DECLARE_CLASS(MapLine)

public:
    void Serialise(CPodArchive& archive) override;
    void Accept(MapCode& code) override;

    int GetEmbankmentHeight() const { return m_embankmentHeight; }
    void SetEmbankmentHeight(int height);
    // (column, row) of the terrain cells the line crosses; the terrain table
    // clears and refills it.
    CPodVector<ZRPoint<int32_t>>& GetCrossedCells() { return m_crossedCells; }

private:
    int32_t m_embankmentHeight = 0;
    CPodVector<ZRPoint<int32_t>> m_crossedCells;
};

class MapText : public MapObj {
    POD_DECLARE_CLASS(MapText)

public:
    static constexpr int kScales = 7;

    explicit MapText(const char* text = "");

    void Serialise(CPodArchive& archive) override;
    void Accept(MapCode& code) override;

    const std::string& GetText() const { return m_text; }
    void SetText(const char* text);
    const ZRPoint<int32_t>& GetPosition() const { return m_position; }
    void SetPosition(const ZRPoint<int32_t>& position);
    const ZRColor& GetColour() const { return m_colour; }
    void SetColour(const ZRColor& colour);
    int GetLayerCode() const { return m_layerCode; }
    void SetLayerCode(int code);
    // The low 16 bits of the size for scale index 0 to 6; 0 outside.
    short GetPointSize(short scaleIndex) const;
    void SetPointSize(short size, short scaleIndex);
    // 0 "Arial", 1 "Comic Sans MS", 2 "Courier New", 3 "Tahoma",
    // 4 "Times New Roman", 5 "Verdana"
    int GetFont() const { return m_font; }
    void SetFont(int font);
    // bit 0 bold, 1 italic, 2 underline, 3 condensed, 4 extended
    int GetStyle() const { return m_style; }
    void SetStyle(int style);

private:
    std::string m_text;
    ZRPoint<int32_t> m_position;
    ZRColor m_colour;
    int32_t m_layerCode = 58;
    int32_t m_pointSize[kScales] = {9, 9, 9, 9, 9, 9, 9};
    int32_t m_font = 0;
    int32_t m_style = 0;
};
