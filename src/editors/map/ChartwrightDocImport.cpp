// The document's imports from another open map: its objects, shifted and with
// its altitude bands moved up, as one undo group; and its effect values.
#include <algorithm>

#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/MapImportDialogs.h"
#include "platform/dialogs.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"

namespace {

// A point moved by the offset, kept on the map.
ZRPoint<int32_t> ImportedPoint(const ZRPoint<int32_t>& point, int offsetX, int offsetY, const Map& target)
{
    // The upper bound is held at 0 or more because std::clamp needs its low bound not above its
    // high one, which a map of zero size would break. On a map 1000 wide, x 990 with an offset of
    // 50 gives 1040 and lands on 999. Points pushed past the edge gather on it, so a shape there
    // is flattened and not dropped.
    const ZRSize<int32_t> size = target.GetSize();
    return ZRPoint<int32_t>(std::clamp(point.GetX() + offsetX, 0, std::max(0, size.GetX() - 1)),
                            std::clamp(point.GetY() + offsetY, 0, std::max(0, size.GetY() - 1)));
}

// The create action through the document; null when it made nothing. A
// dropped first action hands the start of the undo step on to the next.
MapObj* CreateThroughAction(CWDrawState& tool, CChartwrightDoc& target, const ZRPoint<int32_t>& point, bool corner,
                            uint8_t& group)
{
    // Kept before the constructor runs, because group is shared by reference with the caller and
    // has to be put back if this action is dropped.
    const uint8_t starting = group;
    auto* action = new CWCreateNewShape(group, tool, point, corner, false);
    target.AddAction(action);
    // Only the pointer values are compared. The document has taken the action over by now, so
    // nothing is read through it until it is known to be the newest one.
    if (target.GetNewestAction() != action) {
        group = starting;
        return nullptr;
    }
    return action->GetShape();
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid for the whole run.
// Codes 25 to 40 are the altitude bands that ImportMap shifts. Codes absent from the list, such as
// 8, 11 or 41, are imported by neither ImportMap nor ImportMapEffects.
const std::vector<int>& CChartwrightDoc::GetImportLayerCodes()
{
    static const std::vector<int> codes = [] {
        std::vector<int> list{3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23};
        for (int band = 25; band <= 40; ++band)
            list.push_back(band);
        for (int code : {42, 43, 44, 45, 46, 47, 48, 49, 50, 52, 53, 55, 56, 58, 60})
            list.push_back(code);
        return list;
    }();
    return codes;
}

// Leaves out this document and those without a map, the same cases that ImportMap and
// ImportMapEffects refuse. The pointers are borrowed and hold only while the documents stay open.
std::vector<CChartwrightDoc*> CChartwrightDoc::GetImportCandidates() const
{
    std::vector<CChartwrightDoc*> candidates;
    for (CChartwrightDoc* document : GetOpenDocuments())
        if (document != this && document->GetMap())
            candidates.push_back(document);
    return candidates;
}

// Copies the vectors and texts of one source layer into one target layer by creating each through
// the tool and then filling in its data. An object that doesn't suit the tool's kind, read while
// the target layer is current, is skipped, as is one whose creation fails. A missing layer on
// either side makes the call do nothing.
void CChartwrightDoc::ImportLayer(CWDrawState& tool, int sourceCode, int targetCode, int offsetX, int offsetY,
                                  CChartwrightDoc& source, CChartwrightDoc& target, uint8_t& group)
{
    MapContainer* from = source.GetMap() ? source.GetMap()->GetLayer(sourceCode) : nullptr;
    MapContainer* to = target.GetMap() ? target.GetMap()->GetLayer(targetCode) : nullptr;
    if (!from || !to || from == to)
        return;
    // The tool's own layer is put back at the end. The early return lies above this line and every
    // later skip is a continue, so each path that changes the layer also restores it.
    MapContainer* previous = tool.GetLayer();
    tool.SetCurrentLayer(to);
    const Map& map = *target.GetMap();
    // the children as they are now: what is made here goes to another map
    std::vector<MapObj*> objects;
    for (auto& child : from->GetChildren())
        if (MapObj* object = child.Get())
            objects.push_back(object);
    for (MapObj* object : objects) {
        if (auto* vector = dynamic_cast<MapVector*>(object)) {
            const bool isLine = dynamic_cast<MapLine*>(vector) != nullptr;
            // A vector without points has no point 0 to start the new shape from.
            if (vector->GetPointCount() == 0 ||
                tool.GetKind() != (isLine ? CWDrawState::kLines : CWDrawState::kAreas))
                continue;
            auto* made = dynamic_cast<MapVector*>(CreateThroughAction(
                tool, target, ImportedPoint(vector->GetPoint(0), offsetX, offsetY, map), !vector->IsCurvePoint(0), group));
            if (!made)
                continue;
            // Creation started the shape from point 0. Clearing it lets the loop add every source
            // point once, each with its own curve flag.
            made->ClearPoints();
            for (int i = 0; i < vector->GetPointCount(); ++i)
                made->AppendPoint(ImportedPoint(vector->GetPoint(i), offsetX, offsetY, map), vector->IsCurvePoint(i));
            // The cast is unchecked and rests on the tool making a MapLine whenever its kind is
            // kLines.
            if (isLine)
                static_cast<MapLine*>(made)->SetEmbankmentHeight(static_cast<MapLine*>(vector)->GetEmbankmentHeight());
        } else if (auto* text = dynamic_cast<MapText*>(object)) {
            if (tool.GetKind() != CWDrawState::kTexts)
                continue;
            auto* made = dynamic_cast<MapText*>(
                CreateThroughAction(tool, target, ImportedPoint(text->GetPosition(), offsetX, offsetY, map), true, group));
            if (!made)
                continue;
            made->SetText(text->GetText().c_str());
            made->SetStyle(text->GetStyle());
            made->SetColour(text->GetColour());
            made->SetFont(text->GetFont());
            made->SetLayerCode(text->GetLayerCode());
            for (short scale = 0; scale < 7; ++scale)
                made->SetPointSize(text->GetPointSize(scale), scale);
        }
    }
    tool.DeselectAll();
    tool.SetCurrentLayer(previous);
}

// Returns false only when the import is refused at the start; true doesn't mean that any object
// was copied. One group variable runs through all the ImportLayer calls, which is what ties their
// actions together.
bool CChartwrightDoc::ImportMap(CChartwrightDoc& source, int offsetX, int offsetY, int baseLayer, CWDrawState& tool)
{
    if (&source == this || !GetMap() || !source.GetMap() || baseLayer < 25 || baseLayer > 40)
        return false;
    uint8_t group = 1;
    for (int code : GetImportLayerCodes()) {
        if (code < 25 || code > 40) {
            ImportLayer(tool, code, code, offsetX, offsetY, source, *this, group);
            continue;
        }
        // source band 25 + k into band base + k, none above the top band
        const int target = baseLayer + (code - 25);
        if (target <= 40)
            ImportLayer(tool, code, target, offsetX, offsetY, source, *this, group);
    }
    // the shapes' points came after their creation: every view draws afresh
    for (CChartwrightView* view : std::vector<CChartwrightView*>(m_views))
        view->OnMapChanged();
    return true;
}

// The source layer's type decides what is copied, and the target layer must be of the same type or
// nothing happens. Codes aren't shifted here, so band 30 always fills band 30.
void CChartwrightDoc::CopyLayerData(int code, CChartwrightDoc& source, CChartwrightDoc& target)
{
    MapContainer* from = source.GetMap() ? source.GetMap()->GetLayer(code) : nullptr;
    MapContainer* to = target.GetMap() ? target.GetMap()->GetLayer(code) : nullptr;
    if (!from || !to)
        return;
    if (auto* region = dynamic_cast<MapRegionLayer*>(from)) {
        if (auto* receiving = dynamic_cast<MapRegionLayer*>(to)) {
            region->CopyCoefficientsTo(*receiving);
            receiving->SetChanged();
        }
    } else if (auto* band = dynamic_cast<MapAltitudeLayer*>(from)) {
        // a band's data: its height and its name
        if (auto* receiving = dynamic_cast<MapAltitudeLayer*>(to)) {
            receiving->SetHeight(band->GetHeight());
            receiving->SetName(band->GetName().c_str());
            receiving->SetChanged();
        }
    }
}

// Writes straight into this map without AddAction, so unlike ImportMap it adds no action to the
// document.
bool CChartwrightDoc::ImportMapEffects(CChartwrightDoc& source)
{
    if (&source == this || !GetMap() || !source.GetMap())
        return false;
    source.GetMap()->CopyFactorsTo(*GetMap());
    GetMap()->SetChanged();
    for (int code : GetImportLayerCodes())
        CopyLayerData(code, source, *this);
    return true;
}

// Needs a view as well as a candidate, because the import works through the draw state of the
// first view. False covers a cancelled dialog, an OK with no map chosen and a refused import
// alike.
bool CChartwrightDoc::OnImportMap(platform::Window* owner)
{
    std::vector<CChartwrightDoc*> candidates = GetImportCandidates();
    if (candidates.empty() || m_views.empty())
        return false;
    ImportMapObjects dialog(std::move(candidates));
    if (dialog.DoModal(owner) != platform::IDOK || !dialog.chosen)
        return false;
    return ImportMap(*dialog.chosen, dialog.offsetX, dialog.offsetY, dialog.baseLayer, m_views.front()->GetDrawState());
}

bool CChartwrightDoc::OnImportMapEffects(platform::Window* owner)
{
    std::vector<CChartwrightDoc*> candidates = GetImportCandidates();
    if (candidates.empty())
        return false;
    ImportLayerData dialog(std::move(candidates));
    if (dialog.DoModal(owner) != platform::IDOK || !dialog.chosen)
        return false;
    return ImportMapEffects(*dialog.chosen);
}
