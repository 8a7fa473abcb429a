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

    // The Edit and Draw menus' commands the tool carries out.
    static constexpr int kLayerDataCommand = 2081;
    static constexpr int kCornerPoints = 2083;
    static constexpr int kControlPoints = 2084;
    static constexpr int kTogglePointType = 2085;
    static constexpr int kJoinLines = 2086;
    static constexpr int kSplitShape = 2087;
    static constexpr int kSimplify = 2088;
    static constexpr int kDelete = 2089;
    static constexpr int kSelectAll = 2091;
    static constexpr int kLineEmbankment = 2109;
    static constexpr int kDeselectAll = 2113;
    static constexpr int kMultiLayerSelect = 2114;
    static constexpr int kDuplicate = 2123;
    static constexpr int kCut = 2429;
    static constexpr int kPaste = 2430;

    explicit CWDrawState(CChartwrightDoc& document) : m_document(document) {}
    ~CWDrawState() override = default;

    // Select, line or freehand by the program's tool; Shift from the flags,
    // Alt from the keyboard.
    void OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags) override;
    // The object under the point (Multi-Layer Select: of any layer, with Alt
    // only beneath the current one); another layer found becomes current.
    MapObj* PickObject(const ZRPoint<int32_t>& point);

    // The commands above, whose enabling the tool decides.
    static bool IsToolCommand(int id);
    // Each one undo step; false for another command (and for 2081 and 2109,
    // whose dialogs the view opens).
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    // Every area, line and text of the current layer and those nested in it.
    void SelectAllInLayer();
    void DeletePoint();
    void JoinLines();
    void Simplify();
    bool IsEndPointSelected() const;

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
    void Repaint();
    void DeleteSelection(bool cut);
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
