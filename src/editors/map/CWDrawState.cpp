#include "editors/map/CWDrawState.h"

#include <algorithm>
#include <array>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWAction.h"
#include "editors/map/MapEditText.h"
#include "map/Map.h"

namespace {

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

int CWDrawState::GetLayerKind(int code)
{
    return code >= 0 && code < int(kLayerKinds.size()) ? kLayerKinds[size_t(code)] : kNotEditable;
}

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
        const auto* vector = dynamic_cast<const MapVector*>(shape.Get());
        if (!vector)
            continue;
        const int selected = vector == m_selectedShape ? m_selectedIndex : -1;
        CChartwrightDoc::DrawVectorHandles(dc, selected, *vector, m_view->GetShift(),
                                           dynamic_cast<const MapArea*>(vector) != nullptr);
    }
}

void CWDrawState::SetCurrentLayer(MapContainer* layer)
{
    if (!m_selection.empty())
        DeselectAll();
    m_layer = layer;
    m_kind = layer ? GetLayerKind(layer->GetCode()) : kNotEditable;
}

void CWDrawState::InsertPoint(MapVector* shape, int index, const ZRPoint<int32_t>& point, bool curve)
{
    shape->InsertPoint(index, point, curve);
}

void CWDrawState::RemovePoint(MapVector* shape, int index)
{
    shape->RemovePoint(index);
    const int count = shape->GetPointCount();
    if (m_kind != kLines || count == 0)
        return;
    const auto makeCorner = [shape](int at) {
        if (shape->IsCurvePoint(at)) {
            const ZRPoint<int32_t> point = shape->GetPoint(at);
            shape->RemovePoint(at);
            shape->InsertPoint(at, point, false);
        }
    };
    if (index == 0)
        makeCorner(0);
    if (index == count)
        makeCorner(count - 1);
}

void CWDrawState::SetSelectedPoint(MapVector* shape, int index)
{
    m_selectedShape = index < 0 ? nullptr : shape;
    m_selectedIndex = index < 0 ? -1 : index;
}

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
    m_selection.emplace_back(shape);
    SetSelectedPoint(nullptr, -1);
    if (flush)
        DropCache();
}

void CWDrawState::TakeOut(MapObj* shape)
{
    std::erase_if(m_selection, [shape](const CPodPtr<MapObj>& selected) { return selected.Get() == shape; });
    if (m_selectedShape == shape)
        SetSelectedPoint(nullptr, -1);
}

void CWDrawState::RemoveFromSelection(MapObj* shape)
{
    ClampShapeToMap(m_document, shape);
    TakeOut(shape);
    DropCache();
    SetSelectedPoint(nullptr, -1);
}

int CWDrawState::RemoveShape(MapObj* shape, MapContainer* layer)
{
    layer = layer ? layer : m_layer;
    CPodPtr<MapObj> keep(shape);
    TakeOut(shape);
    const int place = layer ? TakeOutOfLayer(*layer, shape) : -1;
    m_document.GetDatabase().Remove(shape);
    return place;
}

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
    const CWShapeList selection = m_selection;
    for (const CPodPtr<MapObj>& shape : selection)
        ClampShapeToMap(m_document, shape.Get());
    if (!m_selection.empty())
        DropCache();
    m_selection.clear();
    SetSelectedPoint(nullptr, -1);
}

void CWDrawState::CopyPoints(int from, const MapVector& source, MapVector& target, int to)
{
    const int step = to >= from ? 1 : -1;
    for (int i = from;; i += step) {
        target.AppendPoint(source.GetPoint(i), source.IsCurvePoint(i));
        if (i == to)
            break;
    }
}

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
    if (place >= 0 && size_t(place) + 1 < children.size())
        std::rotate(children.begin() + place, children.end() - 1, children.end());
}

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

bool CWDrawState::OnKey(int key)
{
    if (m_kind == kNotEditable || m_selection.empty())
        return false;
    constexpr int kBackspace = 8, kKeypadEnter = 12, kEnter = 13, kLeft = 37, kRight = 39, kDelete = 46;
    uint8_t group = 1;
    MapVector* shape = m_selectedShape;
    const bool pointSelected = shape && m_selectedIndex >= 0 && m_selectedIndex < shape->GetPointCount();
    switch (key) {
    case kDelete:
    case kBackspace:
        if (!pointSelected) {
            // the Delete command: the selection goes in one step
            CWShapeList shapes = m_selection;
            m_selection.clear();
            SetSelectedPoint(nullptr, -1);
            m_document.AddAction(new CWDeleteAllShapes(group, *this, std::move(shapes)));
        } else if (shape->GetPointCount() == 1) {
            const CPodPtr<MapObj> held(shape);
            RemoveFromSelection(shape);
            m_document.AddAction(new CWDeleteShape(group, *this, shape));
        } else {
            m_document.AddAction(new CWDeletePoint(group, *this, shape, m_selectedIndex));
        }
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
        // a line's embankment comes with the layer dialogs
        return false;
    case kLeft:
    case kRight: {
        if (!pointSelected || (m_kind != kLines && m_kind != kAreas && key == kLeft))
            return false;
        const int count = shape->GetPointCount();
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
    const int step = 1 << (m_view ? m_view->GetShift() : 0);
    const ZRSize<int32_t> offset(kNudges[key - '1'][0] * step, kNudges[key - '1'][1] * step);
    if (pointSelected)
        m_document.AddAction(new CWMovePointBy(group, shape, m_selectedIndex, offset));
    else
        m_document.AddAction(new CWMoveShapesBy(group, m_selection, offset));
    return true;
}
