#pragma once
// The draw tool's state as the edit actions need it: the current layer and its
// editing kind, the selection and the selected point, and the primitives that
// change points and move shapes in and out of the map.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "editors/map/CWToolState.h"
#include "map/MapObj.h"

class CChartwrightDoc;
class CChartwrightView;
namespace platform {
class DeviceContext;
}

class CWDrawState : public CWToolState {
public:
    // Editing kinds of a layer.
    static constexpr int kNotEditable = 0;
    static constexpr int kLines = 1;
    static constexpr int kAreas = 2;
    static constexpr int kTexts = 4;

    explicit CWDrawState(CChartwrightDoc& document) : m_document(document) {}
    ~CWDrawState() override = default;

    // The kind of a layer code; a code outside the table (a damaged file's) is not editable.
    static int GetLayerKind(int code);

    CChartwrightDoc& GetDocument() const { return m_document; }
    MapContainer* GetLayer() const { return m_layer; }
    int GetKind() const { return m_kind; }
    // A non-empty selection is dropped first, so the selection stays in the layer.
    void SetCurrentLayer(MapContainer* layer);

    void InsertPoint(MapVector* shape, int index, const ZRPoint<int32_t>& point, bool curve);
    // With a line layer current, the ends of a line stay corner points.
    void RemovePoint(MapVector* shape, int index);
    void SetSelectedPoint(MapVector* shape, int index);
    MapVector* GetSelectedShape() const { return m_selectedShape; }
    int GetSelectedIndex() const { return m_selectedIndex; }

    // A new empty shape of the kind, in the database and the layer (the current one when none is given).
    MapObj* NewShape(int kind, MapContainer* layer = nullptr);
    void AddToSelection(MapObj* shape, bool flush);
    void RemoveFromSelection(MapObj* shape);
    // The shape's place in the layer, so that restoring it keeps the drawing order.
    int RemoveShape(MapObj* shape, MapContainer* layer = nullptr);
    void RestoreShape(MapObj* shape, MapContainer* layer = nullptr, int place = -1);
    bool IsSelected(const MapObj* shape) const;
    void DeselectAll();
    const std::vector<CPodPtr<MapObj>>& GetSelection() const { return m_selection; }
    // New points are corner points (1) or control points (0).
    int GetCorner() const { return m_corner; }
    void SetCorner(int corner) { m_corner = corner; }
    bool IsMultiLayer() const { return m_multiLayer; }
    void SetMultiLayer(bool on) { m_multiLayer = on; }

    // The source's points from index from to index to inclusive, in that
    // direction, appended to the target with their control bits.
    static void CopyPoints(int from, const MapVector& source, MapVector& target, int to);

    // A key the view passes on: Left, Right and Delete from key-downs, and
    // the characters Backspace, Enter (12 for the keypad's) and the digits.
    // True when it did something.
    bool OnKey(int key);

    // The selected shapes' handles over the map, in view pixels of the
    // view's shift (the context's origin at the map's corner).
    void DrawSelection(platform::DeviceContext& dc) const;

    // How often the view's off-screen map was dropped (the view repaints from it).
    int GetCacheDrops() const { return m_cacheDrops; }

private:
    void DropCache();
    void TakeOut(MapObj* shape);

    CChartwrightDoc& m_document;
    MapVector* m_selectedShape = nullptr;
    int32_t m_selectedIndex = -1;
    bool m_multiLayer = false;
    std::vector<CPodPtr<MapObj>> m_selection;
    int32_t m_corner = 1;
    MapContainer* m_layer = nullptr;
    int32_t m_kind = kNotEditable;
    int m_cacheDrops = 0;
};

// A shape out of a layer and back at its place (-1: last), with the parent kept right.
int TakeOutOfLayer(MapContainer& layer, MapObj* shape);
void PutIntoLayer(MapContainer& layer, MapObj* shape, int place);

// Pulls a shape that left the selection back inside the map, through
// actions that join the user step before them.
void ClampShapeToMap(CChartwrightDoc& document, MapObj* shape);
