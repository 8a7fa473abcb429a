/*
 * Edits the map's points, texts and shapes as steps that can be undone. The actions keep what they
 * need to go back, such as an old position or a removed shape's place in its layer. Where a class
 * has a Do here, that does the first run and builds the new objects, and Apply repeats the edit
 * with them after an Undo. Mouse actions already change the map during the drag. Actions must be
 * undone in reverse order, because their stored indexes and places hold only for the state they
 * left behind.
 */
#include "editors/map/CWAction.h"

#include <algorithm>
#include <cstdlib>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapEditText.h"
#include "map/Map.h"

namespace {

// The point's word written anew with its control bit kept.
void WritePoint(MapVector& shape, int index, const ZRPoint<int32_t>& point)
{
    shape.SetPoint(index, point);
}

// Takes the point out and puts it back at the same index with the new flag; its position has to be
// read before the removal.
void SetControlBit(MapVector& shape, int index, bool curve)
{
    const ZRPoint<int32_t> point = shape.GetPoint(index);
    shape.RemovePoint(index);
    shape.InsertPoint(index, point, curve);
}

} // namespace

void CWAction::Notify(MapObj* object)
{
    if (document)
        document->UpdateViewsForObject(object);
}

// The view gets the pointer while only this base part is built, so it must not call OnMouseMove
// until the derived constructor has finished.
CWMouseAction::CWMouseAction(uint8_t& group, CChartwrightView& view, const ZRPoint<int32_t>& start)
    : CWAction(group), m_start(start), m_view(view)
{
    document = &view.GetDocument();
    view.SetMouseAction(this);
}

// Keeps each axis within 0 and the map's size, both included, and tells whether the point moved.
// On a map of 1000 by 800, (-5, 900) becomes (0, 800) and the result is true.
bool ClampPointToMap(const Map& map, ZRPoint<int32_t>& point)
{
    const ZRSize<int32_t> size = map.GetSize();
    const int32_t x = point.GetX() < 0 ? 0 : std::min(point.GetX(), size.GetX());
    const int32_t y = point.GetY() < 0 ? 0 : std::min(point.GetY(), size.GetY());
    const bool changed = x != point.GetX() || y != point.GetY();
    point = ZRPoint<int32_t>(x, y);
    return changed;
}

// ---------------------------------------------------------------- points

void CWAddPoint::Apply()
{
    m_tool.InsertPoint(m_shape, m_index, m_point, !m_corner);
    m_tool.SetSelectedPoint(m_shape, m_index);
    Notify(m_shape);
}

void CWAddPoint::Undo()
{
    m_tool.RemovePoint(m_shape, m_index);
    m_tool.SetSelectedPoint(m_shape, m_index - 1);
    Notify(m_shape);
}

CWDeletePoint::CWDeletePoint(uint8_t& group, CWDrawState& tool, MapVector* shape, int index)
    : CWAction(group), m_tool(tool), m_shape(shape), m_index(index), m_controlBit(shape->IsCurvePoint(index)),
      m_point(shape->GetPoint(index))
{
}

void CWDeletePoint::Apply()
{
    m_tool.RemovePoint(m_shape, m_index);
    int selected = m_index;
    // The index now names the point after the deleted one, unless the last was deleted. Of five
    // points without index 4, a line selects its new end 3, and other shapes go round to 0.
    if (selected >= m_shape->GetPointCount()) {
        const bool line = m_shape->GetClass().IsKindOf(MapLine::StaticClassNumber());
        selected = line ? m_shape->GetPointCount() - 1 : 0;
    }
    m_tool.SetSelectedPoint(m_shape, selected);
    Notify(m_shape);
}

void CWDeletePoint::Undo()
{
    m_tool.InsertPoint(m_shape, m_index, m_point, m_controlBit != 0);
    m_tool.SetSelectedPoint(m_shape, m_index);
    Notify(m_shape);
}

// m_initial is copied from m_current, so m_current must stay declared before it: members are
// initialised in declaration order.
CWMovePoint::CWMovePoint(uint8_t& group, CChartwrightView& view, const ZRPoint<int32_t>& start, MapVector* shape,
                         int index)
    : CWMouseAction(group, view, start), m_shape(shape), m_index(index), m_current(shape->GetPoint(index)),
      m_initial(m_current)
{
}

// Works from the initial position and the whole drag, not from the last step, so clamping at the
// map's edge leaves no lasting offset. A point at 100 grabbed at 110 goes to 140 when the mouse is
// at 150.
void CWMovePoint::OnMouseMove(const ZRPoint<int32_t>& point)
{
    m_current = ZRPoint<int32_t>(m_initial.GetX() + point.GetX() - m_start.GetX(),
                                 m_initial.GetY() + point.GetY() - m_start.GetY());
    if (Map* map = m_view.GetMap())
        ClampPointToMap(*map, m_current);
    WritePoint(*m_shape, m_index, m_current);
    m_view.Invalidate();
}

void CWMovePoint::Apply()
{
    WritePoint(*m_shape, m_index, m_current);
    Notify(m_shape);
}

void CWMovePoint::Undo()
{
    WritePoint(*m_shape, m_index, m_initial);
    Notify(m_shape);
}

void CWMovePointTo::Apply()
{
    m_previous = m_shape->GetPoint(m_index);
    WritePoint(*m_shape, m_index, m_target);
    Notify(m_shape);
}

void CWMovePointTo::Undo()
{
    WritePoint(*m_shape, m_index, m_previous);
    Notify(m_shape);
}

// Keeps no old position, since Undo adds the negated offset. A clamp here would break that,
// because a move cut short at the edge could not be reversed.
void CWMovePointBy::MoveBy(int32_t dx, int32_t dy)
{
    const ZRPoint<int32_t> point = m_shape->GetPoint(m_index);
    WritePoint(*m_shape, m_index, ZRPoint<int32_t>(point.GetX() + dx, point.GetY() + dy));
    Notify(m_shape);
}

void CWMovePointBy::Apply() { MoveBy(m_offset.GetX(), m_offset.GetY()); }
void CWMovePointBy::Undo() { MoveBy(-m_offset.GetX(), -m_offset.GetY()); }

void CWTogglePoint::Apply()
{
    SetControlBit(*m_shape, m_index, !m_shape->IsCurvePoint(m_index));
    Notify(m_shape.Get());
}

void CWMoveTextTo::Apply()
{
    m_previous = m_text->GetPosition();
    m_text->SetPosition(m_target);
    Notify(m_text);
}

void CWMoveTextTo::Undo()
{
    m_text->SetPosition(m_previous);
    Notify(m_text);
}

// ---------------------------------------------------------------- shapes

CWCreateNewShape::CWCreateNewShape(uint8_t& group, CWDrawState& tool, const ZRPoint<int32_t>& point, bool corner,
                                   bool editText)
    : CWAction(group), m_tool(tool), m_point(point), m_corner(corner), m_editText(editText), m_layer(tool.GetLayer())
{
}

// Keeps the one shape that Apply and Undo later add and remove. Lines and areas start with one
// point, texts with a placeholder that the optional dialog edits in place; cancelling it gives
// false.
bool CWCreateNewShape::Do()
{
    const int kind = m_tool.GetKind();
    m_shape = m_tool.NewShape(kind, m_layer);
    if (!m_shape)
        return false;
    if (kind == CWDrawState::kLines || kind == CWDrawState::kAreas) {
        auto* vector = static_cast<MapVector*>(m_shape.Get());
        m_tool.AddToSelection(vector, true);
        m_tool.InsertPoint(vector, 0, m_point, !m_corner);
        m_tool.SetSelectedPoint(vector, 0);
    } else if (kind == CWDrawState::kTexts) {
        auto* text = static_cast<MapText*>(m_shape.Get());
        m_tool.AddToSelection(text, true);
        text->SetText("Untitled");
        text->SetPosition(m_point);
        text->SetLayerCode(58);
        if (m_editText) {
            MapEditText dialog(*text);
            if (!dialog.DoModal()) {
                // out again without any correction into the map: no action refers to it
                m_tool.RemoveShape(text, m_layer);
                m_tool.SetSelectedPoint(nullptr, -1);
                return false;
            }
        }
    }
    return true;
}

void CWCreateNewShape::Apply()
{
    document->GetDatabase().Add(m_shape.Get());
    if (m_layer)
        m_layer->AddChild(m_shape.Get());
    Notify(m_shape.Get());
}

void CWCreateNewShape::Undo()
{
    // Deselected first, so no view keeps a selection on a shape that is about to leave the map.
    document->DeselectAllInViews();
    if (m_layer)
        m_layer->RemoveChild(m_shape.Get());
    document->GetDatabase().Remove(m_shape.Get());
    Notify(m_shape.Get());
}

// The layer is taken once, here, so Undo still works on the right one after the tool has moved to
// another layer.
CWDeleteShape::CWDeleteShape(uint8_t& group, CWDrawState& tool, MapObj* shape)
    : CWAction(group), m_tool(tool), m_layer(tool.GetLayer()), m_shape(shape)
{
}

void CWDeleteShape::Apply()
{
    if (m_layer)
        m_place = TakeOutOfLayer(*m_layer, m_shape.Get());
    document->GetDatabase().Remove(m_shape.Get());
    Notify(m_shape.Get());
}

void CWDeleteShape::Undo()
{
    document->GetDatabase().Add(m_shape.Get());
    if (m_layer)
        PutIntoLayer(*m_layer, m_shape.Get(), m_place);
    Notify(m_shape.Get());
}

CWDeleteAllShapes::CWDeleteAllShapes(uint8_t& group, CWDrawState& tool, CWShapeList shapes)
    : CWAction(group), m_shapes(std::move(shapes)), m_tool(tool), m_layer(tool.GetLayer())
{
}

// Each place is the one at the moment of removal, with earlier shapes already gone. If A and B are
// deleted from a layer A, B, C, both get place 0. Without a layer -1 is stored, so the entries
// stay in step with m_shapes.
void CWDeleteAllShapes::TakeOut()
{
    m_places.clear();
    for (const CPodPtr<MapObj>& shape : m_shapes) {
        m_places.push_back(m_layer ? TakeOutOfLayer(*m_layer, shape.Get()) : -1);
        document->GetDatabase().Remove(shape.Get());
        Notify(shape.Get());
    }
}

// For places 0 and 0, B goes back first and then A before it, giving A, B, C; the forward order
// would give B, A, C. Views are told last, when all shapes are in place again.
void CWDeleteAllShapes::PutBack()
{
    for (const CPodPtr<MapObj>& shape : m_shapes)
        document->GetDatabase().Add(shape.Get());
    // back in the reverse order of taking out, so each goes to its old place
    for (size_t i = m_shapes.size(); i-- > 0;)
        if (m_layer)
            PutIntoLayer(*m_layer, m_shapes[i].Get(), i < m_places.size() ? m_places[i] : -1);
    m_places.clear();
    for (const CPodPtr<MapObj>& shape : m_shapes)
        Notify(shape.Get());
}

CWJoinLines::CWJoinLines(uint8_t& group, CWDrawState& tool, MapVector* first, MapVector* second, int firstEnd,
                         int secondEnd)
    : CWAction(group), m_tool(tool), m_first(first), m_second(second), m_firstEnd(firstEnd), m_secondEnd(secondEnd),
      m_layer(tool.GetLayer())
{
}

// Copies the first line so that its joining end comes last, then the second from its joining end
// onwards without that end's own point, as the two meet in one. Lines A0 A1 A2 and B0 B1 B2,
// joined at both zeros, give A2 A1 A0 B1 B2, with the joint A0 selected.
bool CWJoinLines::Do()
{
    m_joined = static_cast<MapVector*>(m_tool.NewShape(m_tool.GetKind(), m_layer));
    if (!m_joined)
        return false;
    MapVector& a = *m_first;
    MapVector& b = *m_second;
    const int nA = a.GetPointCount() - 1;
    if (m_firstEnd == 0)
        CWDrawState::CopyPoints(nA, a, *m_joined, 0);
    else
        CWDrawState::CopyPoints(0, a, *m_joined, nA);
    const int nB = b.GetPointCount();
    if (nB >= 2) {
        if (m_secondEnd == 0)
            CWDrawState::CopyPoints(1, b, *m_joined, nB - 1);
        else
            CWDrawState::CopyPoints(nB - 2, b, *m_joined, 0);
    }
    m_tool.AddToSelection(m_joined.Get(), false);
    m_tool.SetSelectedPoint(m_joined.Get(), a.GetPointCount() - 1);
    m_firstPlace = m_tool.RemoveShape(m_first.Get(), m_layer);
    m_secondPlace = m_tool.RemoveShape(m_second.Get(), m_layer);
    return true;
}

void CWJoinLines::Apply()
{
    m_tool.RestoreShape(m_joined.Get(), m_layer);
    m_firstPlace = m_tool.RemoveShape(m_first.Get(), m_layer);
    m_secondPlace = m_tool.RemoveShape(m_second.Get(), m_layer);
}

void CWJoinLines::Undo()
{
    m_tool.RemoveShape(m_joined.Get(), m_layer);
    // the second went out last, so it goes back first
    m_tool.RestoreShape(m_second.Get(), m_layer, m_secondPlace);
    m_tool.RestoreShape(m_first.Get(), m_layer, m_firstPlace);
}

CWSplitShape::CWSplitShape(uint8_t& group, CWDrawState& tool, MapVector* shape, int index)
    : CWAction(group), m_tool(tool), m_shape(shape), m_index(index), m_layer(tool.GetLayer())
{
}

// The split point is copied into both parts, so they still touch: five points split at index 2
// give 0 to 2 and 2 to 4, three points each.
bool CWSplitShape::Do()
{
    const int kind = m_tool.GetKind();
    m_firstPart = static_cast<MapVector*>(m_tool.NewShape(kind, m_layer));
    m_secondPart = static_cast<MapVector*>(m_tool.NewShape(kind, m_layer));
    if (!m_firstPart || !m_secondPart)
        return false;
    CWDrawState::CopyPoints(0, *m_shape, *m_firstPart, m_index);
    CWDrawState::CopyPoints(m_index, *m_shape, *m_secondPart, m_shape->GetPointCount() - 1);
    m_tool.AddToSelection(m_firstPart.Get(), false);
    m_tool.AddToSelection(m_secondPart.Get(), false);
    m_place = m_tool.RemoveShape(m_shape.Get(), m_layer);
    return true;
}

void CWSplitShape::Apply()
{
    m_tool.RestoreShape(m_firstPart.Get(), m_layer);
    m_tool.RestoreShape(m_secondPart.Get(), m_layer);
    m_place = m_tool.RemoveShape(m_shape.Get(), m_layer);
}

void CWSplitShape::Undo()
{
    m_tool.RemoveShape(m_firstPart.Get(), m_layer);
    m_tool.RemoveShape(m_secondPart.Get(), m_layer);
    m_tool.RestoreShape(m_shape.Get(), m_layer, m_place);
}

CWDuplicateShape::CWDuplicateShape(uint8_t& group, CWDrawState& tool, MapVector* source)
    : CWAction(group), m_tool(tool), m_source(source), m_layer(tool.GetLayer())
{
}

// The copy lies exactly on its source, so the selection passes to the copy, letting a following
// move take it and leave the source.
bool CWDuplicateShape::Do()
{
    m_copy = static_cast<MapVector*>(m_tool.NewShape(m_tool.GetKind(), m_layer));
    if (!m_copy)
        return false;
    CWDrawState::CopyPoints(0, *m_source, *m_copy, m_source->GetPointCount() - 1);
    if (m_tool.IsSelected(m_source.Get()))
        m_tool.RemoveFromSelection(m_source.Get());
    if (!m_tool.IsSelected(m_copy.Get()))
        m_tool.AddToSelection(m_copy.Get(), false);
    return true;
}

void CWDuplicateShape::Apply()
{
    m_tool.RestoreShape(m_copy.Get(), m_layer);
    if (m_tool.IsSelected(m_source.Get()))
        m_tool.RemoveFromSelection(m_source.Get());
}

void CWDuplicateShape::Undo()
{
    if (!m_tool.IsSelected(m_source.Get()))
        m_tool.AddToSelection(m_source.Get(), false);
    m_tool.RemoveShape(m_copy.Get(), m_layer);
}

void CWChangeEmbankment::Apply()
{
    m_previousHeight = m_line->GetEmbankmentHeight();
    m_line->SetEmbankmentHeight(m_newHeight);
    Notify(m_line.Get());
}

void CWChangeEmbankment::Undo()
{
    m_line->SetEmbankmentHeight(m_previousHeight);
    Notify(m_line.Get());
}

// Moves a vector's points or a text's position only if the parent is a layer the editor can
// change; otherwise returns false and moves nothing. No clamp is applied, so the negated offset
// brings each point back exactly.
bool MoveShapeBy(MapObj* shape, int32_t dx, int32_t dy)
{
    auto* layer = dynamic_cast<MapContainer*>(shape->GetParent());
    if (!layer || CWDrawState::GetLayerKind(layer->GetCode()) == CWDrawState::kNotEditable)
        return false;
    if (auto* vector = dynamic_cast<MapVector*>(shape)) {
        for (int i = 0; i < vector->GetPointCount(); ++i) {
            const ZRPoint<int32_t> point = vector->GetPoint(i);
            vector->SetPoint(i, ZRPoint<int32_t>(point.GetX() + dx, point.GetY() + dy));
        }
        return true;
    }
    if (auto* text = dynamic_cast<MapText*>(shape)) {
        const ZRPoint<int32_t> point = text->GetPosition();
        text->SetPosition(ZRPoint<int32_t>(point.GetX() + dx, point.GetY() + dy));
        return true;
    }
    return false;
}

void CWMoveShapesBy::Apply()
{
    for (const CPodPtr<MapObj>& shape : m_shapes) {
        MoveShapeBy(shape.Get(), m_offset.GetX(), m_offset.GetY());
        Notify(shape.Get());
    }
}

void CWMoveShapesBy::Undo()
{
    for (const CPodPtr<MapObj>& shape : m_shapes) {
        MoveShapeBy(shape.Get(), -m_offset.GetX(), -m_offset.GetY());
        Notify(shape.Get());
    }
}

void CWMoveShapes::MoveAll(int32_t dx, int32_t dy)
{
    for (const CPodPtr<MapObj>& shape : m_shapes)
        MoveShapeBy(shape.Get(), dx, dy);
}

// Shapes move by the difference to what was applied before: with a start at 100, mouse positions
// 110 and 125 move them by 10 and then by 15.
void CWMoveShapes::OnMouseMove(const ZRPoint<int32_t>& point)
{
    m_total = ZRSize<int32_t>(point.GetX() - m_start.GetX(), point.GetY() - m_start.GetY());
    MoveAll(m_total.GetX() - m_applied.GetX(), m_total.GetY() - m_applied.GetY());
    m_applied = m_total;
    m_view.Invalidate();
}

// Moves by the whole drag, so it must follow an Undo; straight after the drag it would move the
// shapes twice as far.
void CWMoveShapes::Apply()
{
    MoveAll(m_total.GetX(), m_total.GetY());
    for (const CPodPtr<MapObj>& shape : m_shapes)
        Notify(shape.Get());
}

void CWMoveShapes::Undo()
{
    MoveAll(-m_total.GetX(), -m_total.GetY());
    for (const CPodPtr<MapObj>& shape : m_shapes)
        Notify(shape.Get());
}

// Adds a point only when the mouse is further than the reach from the last one in x or y. The
// reach doubles with each shift step: at shift 2 it is 64, so a step of 64 adds nothing and 65
// does.
void CWTracePoints::OnMouseMove(const ZRPoint<int32_t>& point)
{
    const int32_t reach = 16 << m_view.GetShift();
    if (std::abs(point.GetX() - m_last.GetX()) <= reach && std::abs(point.GetY() - m_last.GetY()) <= reach)
        return;
    const int index = m_startIndex + int(m_traced.size());
    m_tool.InsertPoint(m_shape, index, point, !m_corner);
    m_tool.SetSelectedPoint(m_shape, index);
    m_view.Invalidate();
    m_traced.push_back(point);
    m_last = point;
}

void CWTracePoints::Apply()
{
    Notify(m_shape);
    for (size_t i = 0; i < m_traced.size(); ++i)
        m_tool.InsertPoint(m_shape, m_startIndex + int(i), m_traced[i], !m_corner);
    Notify(m_shape);
}

// Removes at the same index each time, because the following points move down by one. m_traced is
// kept for a later Apply.
void CWTracePoints::Undo()
{
    Notify(m_shape);
    for (size_t i = 0; i < m_traced.size(); ++i)
        m_tool.RemovePoint(m_shape, m_startIndex);
    Notify(m_shape);
}
