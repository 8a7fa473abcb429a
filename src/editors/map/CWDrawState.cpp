/*
 * Turns mouse clicks, keys and menu commands into edits of the map's current layer, and holds the
 * state they share: that layer and its kind, the selected shapes and at most one selected point.
 * Input handlers read this state, build a CWAction and give it to the document, which performs it.
 * The low-level helpers, such as RemoveShape, RestoreShape and the point functions, change shapes
 * directly and record nothing for undo. Shapes are clamped to the map when they leave the
 * selection through deselection, which can itself add actions.
 */
#include "editors/map/CWDrawState.h"

#include <algorithm>
#include <array>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWAction.h"
#include "editors/map/MapCropper.h"
#include "editors/map/MapEditText.h"
#include "editors/map/MapFinder.h"
#include "display/map/MapLayerCtrl.h"
#include "display/map/Win32MapVectorDraw.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/waitcursor.h"

namespace {

// Builds the table from layer code to kind at compile time. Codes that no list names keep the zero
// the array starts with; 58 is the one text code.
constexpr std::array<uint8_t, 61> MakeLayerKinds()
{
    std::array<uint8_t, 61> kinds{};
    for (int code : {3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23})
        kinds[size_t(code)] = CWDrawState::kAreas;
    for (int code = 26; code <= 40; ++code)
        kinds[size_t(code)] = CWDrawState::kAreas;
    for (int code : {42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 55, 56, 60})
        kinds[size_t(code)] = CWDrawState::kLines;
    kinds[58] = CWDrawState::kTexts;
    return kinds;
}

constexpr std::array<uint8_t, 61> kLayerKinds = MakeLayerKinds();

} // namespace

// Codes outside 0 to 60 give kNotEditable instead of reading past the table, so a caller may pass
// a layer's code unchecked.
int CWDrawState::GetLayerKind(int code)
{
    return code >= 0 && code < int(kLayerKinds.size()) ? kLayerKinds[size_t(code)] : kNotEditable;
}

// The counter goes up even when there is no view, so a drop is still counted then.
void CWDrawState::DropCache()
{
    ++m_cacheDrops;
    if (m_view)
        m_view->DropCache();
}

void CWDrawState::DrawSelection(platform::DeviceContext& dc) const
{
    if (!m_view)
        return;
    for (const CPodPtr<MapObj>& shape : m_selection) {
        if (const auto* text = dynamic_cast<const MapText*>(shape.Get())) {
            DrawMapText(dc, *text, m_view->GetShift(), true);
            continue;
        }
        const auto* vector = dynamic_cast<const MapVector*>(shape.Get());
        if (!vector)
            continue;
        // The point index belongs to m_selectedShape alone; other selected shapes get -1, so none
        // of their handles is marked as the selected one.
        const int selected = vector == m_selectedShape ? m_selectedIndex : -1;
        CChartwrightDoc::DrawVectorHandles(dc, selected, *vector, m_view->GetShift(),
                                           dynamic_cast<const MapArea*>(vector) != nullptr);
    }
}

// The old selection is dropped first, so a selection does not carry over to another layer. m_layer
// and m_kind are set together because the input handlers rely on the kind matching the layer. A
// null layer is allowed and makes the kind kNotEditable.
void CWDrawState::SetCurrentLayer(MapContainer* layer)
{
    if (!m_selection.empty()) {
        DeselectAll();
        Repaint();
    }
    m_layer = layer;
    m_kind = layer ? GetLayerKind(layer->GetCode()) : kNotEditable;
}

void CWDrawState::InsertPoint(MapVector* shape, int index, const ZRPoint<int32_t>& point, bool curve)
{
    shape->InsertPoint(index, point, curve);
}

// Removes a point and, in a line layer, keeps the line's ends corner points: if the removed point
// was an end, the point that takes its place is turned into a corner. Areas skip this, and so does
// a shape left with no points.
void CWDrawState::RemovePoint(MapVector* shape, int index)
{
    shape->RemovePoint(index);
    const int count = shape->GetPointCount();
    if (m_kind != kLines || count == 0)
        return;
    // The point type is changed by removing the point and inserting it again at the same index and
    // position with the curve flag off.
    const auto makeCorner = [shape](int at) {
        if (shape->IsCurvePoint(at)) {
            const ZRPoint<int32_t> point = shape->GetPoint(at);
            shape->RemovePoint(at);
            shape->InsertPoint(at, point, false);
        }
    };
    if (index == 0)
        makeCorner(0);
    // The count was taken after the removal, so index equals count just when the last point went:
    // of 4 points, removing index 3 leaves 3, and point 2 is the new end.
    if (index == count)
        makeCorner(count - 1);
}

// Keeps shape and index in step: a negative index clears both, so there is no selected shape
// without an index of 0 or more.
void CWDrawState::SetSelectedPoint(MapVector* shape, int index)
{
    m_selectedShape = index < 0 ? nullptr : shape;
    m_selectedIndex = index < 0 ? -1 : index;
}

// Creates an empty shape, adds it to the database and then to the given layer, or to the current
// one when layer is null. With neither, the shape is in the database only. An unknown kind gives
// null before anything is added.
MapObj* CWDrawState::NewShape(int kind, MapContainer* layer)
{
    layer = layer ? layer : m_layer;
    MapObj* shape = nullptr;
    switch (kind) {
    case kLines:
        shape = static_cast<MapObj*>(MapLine::StaticClass().Create());
        break;
    case kAreas:
        shape = static_cast<MapObj*>(MapArea::StaticClass().Create());
        break;
    case kTexts:
        shape = static_cast<MapObj*>(MapText::StaticClass().Create());
        break;
    default:
        return nullptr;
    }
    m_document.GetDatabase().Add(shape);
    if (layer)
        layer->AddChild(shape);
    return shape;
}

void CWDrawState::AddToSelection(MapObj* shape, bool flush)
{
    // a shape in the list twice would move twice as far and be deleted twice
    if (!IsSelected(shape))
        m_selection.emplace_back(shape);
    // Selecting a shape gives up the selected point, so the next key acts on whole shapes.
    SetSelectedPoint(nullptr, -1);
    if (flush)
        DropCache();
}

// Drops the shape from the selection without clamping it or adding an action, which makes it
// usable while an action is being applied or undone. The selected point goes too if it was on this
// shape, as m_selectedShape would otherwise still name it.
void CWDrawState::TakeOut(MapObj* shape)
{
    std::erase_if(m_selection, [shape](const CPodPtr<MapObj>& selected) { return selected.Get() == shape; });
    if (m_selectedShape == shape)
        SetSelectedPoint(nullptr, -1);
}

// The user's way of deselecting one shape: unlike TakeOut it first clamps the shape to the map,
// which may add move actions to the undo list.
void CWDrawState::RemoveFromSelection(MapObj* shape)
{
    ClampShapeToMap(m_document, shape);
    TakeOut(shape);
    DropCache();
    SetSelectedPoint(nullptr, -1);
}

// Takes the shape out of the selection, the layer and the database. Returns its index among the
// layer's children, or -1; pass that to RestoreShape to get the old order back.
int CWDrawState::RemoveShape(MapObj* shape, MapContainer* layer)
{
    layer = layer ? layer : m_layer;
    // Holds the shape until the function ends, so it survives being released by the selection,
    // layer and database in turn. A caller that wants to restore it later needs its own reference.
    CPodPtr<MapObj> keep(shape);
    TakeOut(shape);
    const int place = layer ? TakeOutOfLayer(*layer, shape) : -1;
    m_document.GetDatabase().Remove(shape);
    return place;
}

// Reverses RemoveShape and also leaves the shape selected, whether or not it was selected before.
// The layer must be the one it was taken from for place to mean anything.
void CWDrawState::RestoreShape(MapObj* shape, MapContainer* layer, int place)
{
    layer = layer ? layer : m_layer;
    m_document.GetDatabase().Add(shape);
    if (layer)
        PutIntoLayer(*layer, shape, place);
    if (!IsSelected(shape))
        m_selection.emplace_back(shape);
}

bool CWDrawState::IsSelected(const MapObj* shape) const
{
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [shape](const CPodPtr<MapObj>& selected) { return selected.Get() == shape; });
}

void CWDrawState::DeselectAll()
{
    platform::BeginWaitCursor();
    // The loop walks a copy because clamping runs document actions, and the walk must not depend
    // on the selection staying as it was.
    const CWShapeList selection = m_selection;
    for (const CPodPtr<MapObj>& shape : selection)
        ClampShapeToMap(m_document, shape.Get());
    if (!m_selection.empty())
        DropCache();
    m_selection.clear();
    SetSelectedPoint(nullptr, -1);
    platform::EndWaitCursor();
}

// Appends the points from..to, both included, to target, running backwards when to is below from:
// 3 to 1 appends points 3, 2, 1. The end test comes after the copy, so equal indexes copy one
// point. Both must be valid indexes of source.
void CWDrawState::CopyPoints(int from, const MapVector& source, MapVector& target, int to)
{
    const int step = to >= from ? 1 : -1;
    for (int i = from;; i += step) {
        target.AppendPoint(source.GetPoint(i), source.IsCurvePoint(i));
        if (i == to)
            break;
    }
}

// The index is looked up before the removal, since it cannot be found afterwards. It is -1 when
// the shape is not a child of this layer.
int TakeOutOfLayer(MapContainer& layer, MapObj* shape)
{
    MapContainer::ChildList& children = layer.GetChildren();
    int place = -1;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == shape) {
            place = int(i);
            break;
        }
    layer.RemoveChild(shape);
    return place;
}

void PutIntoLayer(MapContainer& layer, MapObj* shape, int place)
{
    layer.AddChild(shape);
    MapContainer::ChildList& children = layer.GetChildren();
    // Moves the newly added last child to its place and shifts the later ones up: with A, B, C, X
    // and place 1 the order becomes A, X, B, C. A place of -1, or one at or beyond the last index,
    // leaves it at the end.
    if (place >= 0 && size_t(place) + 1 < children.size())
        std::rotate(children.begin() + place, children.end() - 1, children.end());
}

// Adds one undoable move for each point, or for the text position, that lies outside the map; a
// shape inside it adds nothing. The kind comes from the shape's own parent layer, not the current
// one, and a shape with no parent layer is left alone.
void ClampShapeToMap(CChartwrightDoc& document, MapObj* shape)
{
    Map* map = document.GetMap();
    auto* layer = dynamic_cast<MapContainer*>(shape->GetParent());
    if (!map || !layer)
        return;
    const int kind = CWDrawState::GetLayerKind(layer->GetCode());
    if (kind == CWDrawState::kLines || kind == CWDrawState::kAreas) {
        auto* vector = dynamic_cast<MapVector*>(shape);
        if (!vector)
            return;
        for (int i = 0; i < vector->GetPointCount(); ++i) {
            ZRPoint<int32_t> point = vector->GetPoint(i);
            if (ClampPointToMap(*map, point)) {
                // A group byte of 0 means the move starts no step of its own, so undoing the
                // user's step also undoes the clamping.
                uint8_t group = 0;
                document.AddAction(new CWMovePointTo(group, vector, i, point));
            }
        }
    } else if (kind == CWDrawState::kTexts) {
        auto* text = dynamic_cast<MapText*>(shape);
        if (!text)
            return;
        ZRPoint<int32_t> point = text->GetPosition();
        if (ClampPointToMap(*map, point)) {
            uint8_t group = 0;
            document.AddAction(new CWMoveTextTo(group, text, point));
        }
    }
}

// Returns true when the key was used. Nothing happens without a selection in an editable layer.
bool CWDrawState::OnKey(int key)
{
    if (m_kind == kNotEditable || m_selection.empty())
        return false;
    // These are key codes. The local kDelete hides the menu command of the same name within this
    // function.
    constexpr int kBackspace = 8, kKeypadEnter = 12, kEnter = 13, kLeft = 37, kRight = 39, kDelete = 46;
    uint8_t group = 1;
    MapVector* shape = m_selectedShape;
    // The index is checked against the present point count as well, because the shape may have
    // lost points since the point was selected.
    const bool pointSelected = shape && m_selectedIndex >= 0 && m_selectedIndex < shape->GetPointCount();
    switch (key) {
    case kDelete:
    case kBackspace:
        if (!pointSelected)
            DeleteSelection(false);
        else
            DeletePoint();
        return true;
    case kKeypadEnter:
        DeselectAll();
        if (m_view)
            m_view->Invalidate();
        return true;
    case kEnter:
        if (m_kind == kTexts) {
            for (const CPodPtr<MapObj>& selected : m_selection)
                if (auto* text = dynamic_cast<MapText*>(selected.Get())) {
                    MapEditText dialog(*text);
                    dialog.DoModal();
                    if (m_view)
                        m_view->Invalidate();
                    return true;
                }
        }
        // The embankment command goes through the view, since OnCommand here declines it.
        if (m_kind == kLines && m_selection.size() == 1 && m_view) {
            m_view->OnCommand(kLineEmbankment);
            return true;
        }
        return false;
    case kLeft:
    case kRight: {
        if (!pointSelected || (m_kind != kLines && m_kind != kAreas && key == kLeft))
            return false;
        const int count = shape->GetPointCount();
        // Steps around the shape with wrap-around. Adding count before the modulo keeps the left
        // step from going negative: with 5 points, left from 0 gives (0 + 4) % 5 = 4, and right
        // from 4 gives 0.
        SetSelectedPoint(shape, key == kLeft ? (m_selectedIndex + count - 1) % count : (m_selectedIndex + 1) % count);
        if (m_view)
            m_view->Invalidate();
        return true;
    }
    default: break;
    }
    if (key < '1' || key > '9' || key == '5')
        return false;
    // the directions of a numeric keypad, one pixel of the view
    static constexpr int kNudges[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    // One view pixel is 2 to the power of shift map units, so at shift 3 a nudge moves 8 units.
    // Key 8 picks row 7, {0, -1}, which is up because y grows downwards.
    const int step = 1 << (m_view ? m_view->GetShift() : 0);
    const ZRSize<int32_t> offset(kNudges[key - '1'][0] * step, kNudges[key - '1'][1] * step);
    if (pointSelected)
        m_document.AddAction(new CWMovePointBy(group, shape, m_selectedIndex, offset));
    else
        m_document.AddAction(new CWMoveShapesBy(group, m_selection, offset));
    return true;
}

// ------------------------------------------------------------ mouse and commands

void CWDrawState::Repaint()
{
    if (m_view)
        m_view->Invalidate();
}

bool CWDrawState::IsEndPointSelected() const
{
    return m_selectedShape && m_selectedIndex >= 0 &&
           (m_selectedIndex == 0 || m_selectedIndex == m_selectedShape->GetPointCount() - 1);
}

// Tries the uses of a click in order: draw with a drawing tool, grab a point of a selected shape,
// grab a selected shape, and last pick a new shape. Control suspends drawing, and Alt skips the
// two grabs so that the click goes straight to picking.
void CWDrawState::OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags)
{
    if (m_kind == kNotEditable && !m_multiLayer)
        return;
    const bool shift = (flags & kShift) != 0;
    const bool control = (flags & kControl) != 0;
    const bool alt = platform::IsKeyDown(platform::vk::Menu);
    const int tool = CChartwrightDoc::GetCurrentTool();
    const bool drawingTool = tool == CChartwrightDoc::kLineTool || tool == CChartwrightDoc::kFreehandTool;
    const bool freehand = tool == CChartwrightDoc::kFreehandTool;
    const int shiftBits = m_view ? m_view->GetShift() : 0;
    uint8_t group = 1;

    if (drawingTool && !control) {
        // Alt inverts the current point type for this click: with corner points set, holding it
        // gives a control point, and the other way round.
        const bool corner = (m_corner != 0) != alt;
        if (!m_selection.empty() && m_selectedShape && m_selectedIndex >= 0) {
            MapVector* shape = m_selectedShape;
            const int index = m_selectedIndex;
            m_document.AddAction(new CWAddPoint(group, *this, shape, index + 1, point, corner));
            // The mouse action is not stored here because its constructor makes it the view's
            // current one. CWAddPoint has already cleared group, so the trace joins its undo step.
            // The new point is at index + 1, hence tracing goes on at index + 2.
            if (freehand && m_view)
                new CWTracePoints(group, *m_view, point, *this, shape, index + 2, corner);
            return;
        }
        if (!m_selection.empty()) {
            DeselectAll();
            SetSelectedPoint(nullptr, -1);
            Repaint();
        }
        // The kind is tested again because multi-layer selection lets a click get this far with a
        // layer that is not editable.
        if (!m_layer || dynamic_cast<MapLayer*>(m_layer) ||
            (m_kind != kLines && m_kind != kAreas && m_kind != kTexts))
            return;
        auto* create = new CWCreateNewShape(group, *this, point, corner, true);
        m_document.AddAction(create);
        // a text whose dialog was cancelled took its action with it
        const bool made = m_document.GetNewestAction() == create;
        // create may already be deleted here, so it is only used once made has shown that the
        // document kept it. The new shape has its first point at 0, so tracing starts at 1.
        if (made && freehand && m_kind != kTexts && m_view)
            if (auto* shape = dynamic_cast<MapVector*>(create->GetShape()))
                new CWTracePoints(group, *m_view, point, *this, shape, 1, corner);
        return;
    }

    if (!alt) {
        if (m_kind == kLines || m_kind == kAreas) {
            for (const CPodPtr<MapObj>& selected : m_selection) {
                auto* shape = dynamic_cast<MapVector*>(selected.Get());
                int index = -1;
                if (!shape || !FindPointNear(*shape, shiftBits, point, index))
                    continue;
                // Shift-clicking the point that is already selected deselects it; other hits
                // select the point and start dragging it.
                if (shape == m_selectedShape && index == m_selectedIndex && shift) {
                    SetSelectedPoint(nullptr, -1);
                    if (drawingTool)
                        DeselectAll();
                    Repaint();
                } else {
                    SetSelectedPoint(shape, index);
                    Repaint();
                    if (m_view)
                        new CWMovePoint(group, *m_view, point, shape, index);
                }
                // The function must leave here, as DeselectAll may have emptied the list this loop
                // is walking. The shape loop below returns for the same reason after
                // RemoveFromSelection.
                return;
            }
        }
        for (const CPodPtr<MapObj>& selected : m_selection) {
            if (!HitTestShape(*selected.Get(), shiftBits, point))
                continue;
            if (shift) {
                RemoveFromSelection(selected.Get());
                Repaint();
            } else if (m_view) {
                new CWMoveShapes(group, *m_view, point, m_selection);
            }
            return;
        }
    }

    MapObj* found = PickObject(point);
    if (!found) {
        DeselectAll();
        SetSelectedPoint(nullptr, -1);
        Repaint();
        return;
    }
    // Shift extends the selection except for texts, which are selected one at a time. PickObject
    // may already have switched layers and so cleared the selection, and m_kind is then the new
    // layer's kind.
    if (m_kind == kTexts || !shift)
        DeselectAll();
    AddToSelection(found, true);
    Repaint();
    if (m_view)
        new CWMoveShapes(group, *m_view, point, m_selection);
}

// Finds the object under the point, in the current layer or across layers in multi-layer mode. A
// hit in another layer makes that layer current, so later edits work on the layer that holds the
// shape.
MapObj* CWDrawState::PickObject(const ZRPoint<int32_t>& point)
{
    Map* map = m_document.GetMap();
    if (!map || (!m_multiLayer && !m_layer))
        return nullptr;
    const int shift = m_view ? m_view->GetShift() : 0;
    MapObj* found = nullptr;
    if (m_multiLayer) {
        const bool alt = platform::IsKeyDown(platform::vk::Menu);
        found = MapFinder::Find(*map, shift, true, alt, m_layer ? m_layer->GetCode() : 0, point, m_view);
    } else if (m_kind == kLines || m_kind == kAreas || m_kind == kTexts) {
        // m_layer cannot be null here: outside multi-layer mode the check at the top has already
        // returned.
        found = MapFinder::Find(*map, shift, false, false, m_layer->GetCode(), point, m_view);
    }
    if (!found)
        return nullptr;
    auto* owner = dynamic_cast<MapContainer*>(found->GetParent());
    if (owner && owner != m_layer) {
        if (MapLayerCtrl* control = CChartwrightView::GetLayerControl())
            control->SelectCode(owner->GetCode());
        SetCurrentLayer(owner);
    }
    return found;
}

// Appends the layer's objects without looking for duplicates, so the selection must be empty on
// entry; OnCommand calls DeselectAll first.
void CWDrawState::SelectAllInLayer()
{
    DropCache();
    if (m_layer) {
        MapLayerFill fill;
        m_layer->Accept(fill);
        for (CPodPtr<MapObj>& shape : fill.objects)
            m_selection.push_back(std::move(shape));
    }
    SetSelectedPoint(nullptr, -1);
    Repaint();
}

void CWDrawState::DeleteSelection(bool cut)
{
    uint8_t group = 1;
    // The action gets its own list of references, which keeps the shapes alive for undo after the
    // selection is cleared.
    CWShapeList shapes = m_selection;
    m_selection.clear();
    SetSelectedPoint(nullptr, -1);
    if (cut)
        m_document.AddAction(new CWCutShapes(group, *this, std::move(shapes)));
    else
        m_document.AddAction(new CWDeleteAllShapes(group, *this, std::move(shapes)));
}

// Deleting a shape's only point deletes the whole shape, so no empty shape is left in the layer.
void CWDrawState::DeletePoint()
{
    MapVector* shape = m_selectedShape;
    if (!shape || m_selectedIndex < 0)
        return;
    uint8_t group = 1;
    if (shape->GetPointCount() == 1) {
        // Keeps the shape alive between leaving the selection and being taken over by the delete
        // action.
        const CPodPtr<MapObj> held(shape);
        RemoveFromSelection(shape);
        m_document.AddAction(new CWDeleteShape(group, *this, shape));
    } else {
        m_document.AddAction(new CWDeletePoint(group, *this, shape, m_selectedIndex));
    }
}

// Joins the selected point's line to another selected line with an end close to that point. If
// several qualify, the last in selection order wins, and a line's start is preferred to its end.
void CWDrawState::JoinLines()
{
    MapVector* shape = m_selectedShape;
    if (!shape || m_selectedIndex < 0)
        return;
    const ZRPoint<int32_t> p = shape->GetPoint(m_selectedIndex);
    // The reach is just under 4 view pixels each way: at shift 2, d is 16 and differences up to 15
    // count. The 64-bit type keeps the subtraction of two coordinates from overflowing.
    const int64_t d = int64_t(4) << (m_view ? m_view->GetShift() : 0);
    const auto near = [&p, d](const ZRPoint<int32_t>& q) {
        const int64_t dx = int64_t(q.GetX()) - p.GetX(), dy = int64_t(q.GetY()) - p.GetY();
        return dx > -d && dx < d && dy > -d && dy < d;
    };
    MapVector* partner = nullptr;
    int partnerEnd = 0;
    for (const CPodPtr<MapObj>& selected : m_selection) {
        auto* other = dynamic_cast<MapVector*>(selected.Get());
        if (!other || other == shape || other->GetPointCount() == 0)
            continue;
        if (near(other->GetPoint(0))) {
            partner = other;
            partnerEnd = 0;
        } else if (near(other->GetPoint(other->GetPointCount() - 1))) {
            partner = other;
            partnerEnd = other->GetPointCount() - 1;
        }
    }
    if (!partner)
        return;
    uint8_t group = 1;
    m_document.AddAction(new CWJoinLines(group, *this, shape, partner, m_selectedIndex, partnerEnd));
}

// Removes corner points that lie less than 10 map units from the segment between their neighbours;
// curve points and their neighbours stay. The shared group byte makes the removals in all shapes
// one undo step.
void CWDrawState::Simplify()
{
    uint8_t group = 1;
    const CWShapeList shapes = m_selection;
    for (const CPodPtr<MapObj>& selected : shapes) {
        auto* shape = dynamic_cast<MapVector*>(selected.Get());
        if (!shape)
            continue;
        int n = shape->GetPointCount();
        for (int j = 0; j < n - 2;) {
            const bool corners = !shape->IsCurvePoint(j) && !shape->IsCurvePoint(j + 1) && !shape->IsCurvePoint(j + 2);
            // The limit is squared: a middle point 5 units off gives 25, below 100, and goes. j
            // then stays, so the same start is tested with the next points, while n must drop with
            // each deletion. The first and last points are never removed.
            if (corners && SegmentDistanceSquared(shape->GetPoint(j), shape->GetPoint(j + 2), shape->GetPoint(j + 1)) < 100) {
                m_document.AddAction(new CWDeletePoint(group, *this, shape, j + 1));
                --n;
            } else {
                ++j;
            }
        }
    }
}

bool CWDrawState::IsToolCommand(int id)
{
    switch (id) {
    case kLayerDataCommand:
    case kCornerPoints:
    case kControlPoints:
    case kTogglePointType:
    case kJoinLines:
    case kSplitShape:
    case kSimplify:
    case kDelete:
    case kSelectAll:
    case kLineEmbankment:
    case kDeselectAll:
    case kMultiLayerSelect:
    case kDuplicate:
    case kCut:
    case kPaste: return true;
    default: return false;
    }
}

bool CWDrawState::IsCommandEnabled(int id) const
{
    const bool selection = !m_selection.empty();
    const bool pointSelected = m_selectedShape && m_selectedIndex >= 0;
    const bool vectors = m_kind == kLines || m_kind == kAreas;
    switch (id) {
    case kDelete:
    case kCut:
    case kDeselectAll: return selection;
    // Paste is offered only while the cut is the newest action. Any later action ends that,
    // including the paste itself, as CWPasteShapes is not a CWCutShapes.
    case kPaste: return dynamic_cast<const CWCutShapes*>(m_document.GetNewestAction()) != nullptr;
    case kDuplicate:
    case kSimplify: return vectors && selection;
    case kSelectAll: return m_kind != kNotEditable;
    case kMultiLayerSelect:
    case kCornerPoints:
    case kControlPoints: return true;
    case kTogglePointType: return pointSelected;
    case kJoinLines: return m_kind == kLines && IsEndPointSelected() && m_selection.size() >= 2;
    case kSplitShape: return vectors && pointSelected && !IsEndPointSelected();
    // Codes 24 to 40 are left out although many are area layers: code 30 is disabled, code 20
    // enabled.
    case kLayerDataCommand: return vectors && m_layer && (m_layer->GetCode() < 24 || m_layer->GetCode() > 40);
    case kLineEmbankment: return m_kind == kLines && m_selection.size() == 1;
    default: return false;
    }
}

bool CWDrawState::IsCommandChecked(int id) const
{
    switch (id) {
    case kMultiLayerSelect: return m_multiLayer;
    case kCornerPoints: return m_corner == 1;
    case kControlPoints: return m_corner == 0;
    default: return false;
    }
}

// False leaves the command to the caller, which covers the layer data and embankment commands. A
// disabled command returns true: it is taken but does nothing.
bool CWDrawState::OnCommand(int id)
{
    if (!IsToolCommand(id) || id == kLayerDataCommand || id == kLineEmbankment)
        return false;
    if (!IsCommandEnabled(id))
        return true;
    uint8_t group = 1;
    switch (id) {
    case kDelete: DeleteSelection(false); break;
    case kCut: DeleteSelection(true); break;
    case kPaste: {
        // The enabled check above has just found this cast to succeed, so cut is not null.
        const auto* cut = dynamic_cast<const CWCutShapes*>(m_document.GetNewestAction());
        const MapContainer* from = cut->GetLayer();
        // Shapes can be pasted only into a layer of the kind they were cut from: areas from code
        // 10 fit code 20 but not the line layer 42.
        if (from && GetLayerKind(from->GetCode()) == m_kind)
            m_document.AddAction(new CWPasteShapes(group, *this, cut->GetShapes()));
        break;
    }
    case kDuplicate: {
        // Walks a copy, so the loop is unaffected if an action changes the selection. All the
        // duplicates share one undo step through group.
        const CWShapeList shapes = m_selection;
        for (const CPodPtr<MapObj>& shape : shapes)
            if (auto* vector = dynamic_cast<MapVector*>(shape.Get()))
                m_document.AddAction(new CWDuplicateShape(group, *this, vector));
        break;
    }
    case kSimplify: Simplify(); break;
    case kSelectAll:
        DeselectAll();
        SelectAllInLayer();
        break;
    case kDeselectAll:
        DeselectAll();
        Repaint();
        break;
    case kTogglePointType: m_document.AddAction(new CWTogglePoint(group, *this, m_selectedShape, m_selectedIndex)); break;
    case kJoinLines: JoinLines(); break;
    case kSplitShape: m_document.AddAction(new CWSplitShape(group, *this, m_selectedShape, m_selectedIndex)); break;
    case kMultiLayerSelect: m_multiLayer = !m_multiLayer; break;
    case kCornerPoints: m_corner = 1; break;
    case kControlPoints: m_corner = 0; break;
    default: break;
    }
    Repaint();
    return true;
}
