/*
 * Stores the layers' settings, hands the layers to a visitor and checks their shapes. Accept shows
 * a visitor the layer before its children, and region layers are shown once as their concrete kind
 * and once as a region. Setters mark the layer changed; those whose values feed results computed
 * elsewhere also move a stamp. The coefficient stamp is one counter shared by all region layers,
 * so a change in one makes values computed from any of them count as stale.
 */
#include "map/MapLayers.h"

#include <atomic>

#include "foundation/base/ZRAlert.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "map/MapCode.h"

POD_IMPLEMENT_CLASS(MapLayer, MapContainer)
POD_IMPLEMENT_CLASS(MapTextLayer, MapContainer)
POD_IMPLEMENT_CLASS(MapAltitudeLayer, MapContainer)
POD_IMPLEMENT_ABSTRACT_CLASS(MapRegionLayer, MapContainer)
POD_IMPLEMENT_CLASS(MapAreaLayer, MapRegionLayer)
POD_IMPLEMENT_CLASS(MapLineLayer, MapRegionLayer)

namespace {

std::atomic<uint64_t> g_coefficientStamp{1};

// The first child with fewer points than the rule asks, or with a negative
// coordinate (the count is tested first), after telling the user.
MapObj* FirstBadShape(MapContainer& layer, int minPoints, const char* tooFew, const char* illegal)
{
    MapContainer::ChildList& children = layer.GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Children that are not point shapes are skipped, so a null result speaks only for the
        // shapes.
        auto* shape = dynamic_cast<MapVector*>(children[i].Get());
        if (!shape) {
            continue;
        }
        if (shape->GetPointCount() < minPoints) {
            ZRInfo{tooFew};
            return shape;
        }
        if (!shape->HasValidPoints()) {
            ZRInfo{illegal};
            return shape;
        }
    }
    return nullptr;
}

bool LayersInRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

void MapLayer::Accept(MapCode& code)
{
    code.VisitLayer(*this);
    AcceptChildren(code);
}

void MapTextLayer::Accept(MapCode& code)
{
    code.VisitTextLayer(*this);
    AcceptChildren(code);
}

// ---------------------------------------------------------------- altitude band

void MapAltitudeLayer::Serialise(CPodArchive& archive)
{
    MapContainer::Serialise(archive);
    archive.Transfer(m_height);
}

void MapAltitudeLayer::Accept(MapCode& code)
{
    code.VisitAltitudeLayer(*this);
    AcceptChildren(code);
}

MapObj* MapAltitudeLayer::Validate()
{
    return FirstBadShape(*this, 3, "Less than three points for MapAltitude",
                         "There is an illegal point in a MapAltitude");
}

void MapAltitudeLayer::SetHeight(int height)
{
    m_height = height;
    SetChanged();
}

// ---------------------------------------------------------------- region layers

MapRegionLayer::MapRegionLayer(int code, const char* name) : MapContainer(code, name)
{
    for (CPodFloat& f : m_hitEffect) {
        f = CPodFloat(1);
    }
    for (CPodFloat& f : m_movementFactor) {
        f = CPodFloat(1);
    }
}

// The values carry no names or counts here, so changing the order or one of the array sizes shifts
// everything read after it.
void MapRegionLayer::Serialise(CPodArchive& archive)
{
    MapContainer::Serialise(archive);
    archive.Transfer(m_obstacleHeight);
    for (CPodFloat& f : m_hitEffect) {
        archive.Transfer(f);
    }
    for (CPodFloat& f : m_movementFactor) {
        archive.Transfer(f);
    }
    for (CPodFloat& f : m_visibilityReduction) {
        archive.Transfer(f);
    }
    // Loading overwrites the reductions without going through their setter, so the stamps are
    // moved here; saving changes nothing and leaves them.
    if (archive.IsLoading()) {
        ++g_coefficientStamp;
        MoveTreeStamp();
    }
}

void MapRegionLayer::Accept(MapCode& code)
{
    code.VisitRegionLayer(*this);
    AcceptChildren(code);
}

// The coefficient stamp stays, as it stands for the visibility reductions only.
void MapRegionLayer::SetHeight(int height)
{
    m_obstacleHeight = height;
    MoveTreeStamp();
    SetChanged();
}

CPodFloat MapRegionLayer::GetHitEffect(int index) const
{
    return LayersInRange(index, kHitEffects) ? m_hitEffect[index] : CPodFloat();
}

CPodFloat MapRegionLayer::GetMovementFactor(int index) const
{
    return LayersInRange(index, kMovementFactors) ? m_movementFactor[index] : CPodFloat();
}

CPodFloat MapRegionLayer::GetVisibilityReduction(int index) const
{
    return LayersInRange(index, kVisibilityReductions) ? m_visibilityReduction[index] : CPodFloat();
}

void MapRegionLayer::SetHitEffect(int index, CPodFloat value)
{
    // An index out of range leaves the layer unmarked as well as unchanged. Neither this setter
    // nor the movement one moves a stamp.
    if (LayersInRange(index, kHitEffects)) {
        m_hitEffect[index] = value;
        SetChanged();
    }
}

void MapRegionLayer::SetMovementFactor(int index, CPodFloat value)
{
    if (LayersInRange(index, kMovementFactors)) {
        m_movementFactor[index] = value;
        SetChanged();
    }
}

uint64_t MapRegionLayer::GetCoefficientStamp()
{
    // Relaxed order is enough to compare stamps, but reading one does not synchronise access to
    // the coefficients themselves.
    return g_coefficientStamp.load(std::memory_order_relaxed);
}

void MapRegionLayer::SetVisibilityReduction(int index, CPodFloat value)
{
    if (LayersInRange(index, kVisibilityReductions)) {
        m_visibilityReduction[index] = value;
        // Moved after the store: in the other order, a value recomputed in between would hold the
        // old reduction under the new stamp.
        ++g_coefficientStamp;
        MoveTreeStamp();
        SetChanged();
    }
}

// Writes the other layer's fields directly, so the coefficient stamp moves once instead of once
// for each of the ten reductions. The children are not copied.
void MapRegionLayer::CopyCoefficientsTo(MapRegionLayer& other) const
{
    CopyNameTo(other);
    other.m_obstacleHeight = m_obstacleHeight;
    for (int i = 0; i < kHitEffects; ++i) {
        other.m_hitEffect[i] = m_hitEffect[i];
    }
    for (int i = 0; i < kMovementFactors; ++i) {
        other.m_movementFactor[i] = m_movementFactor[i];
    }
    for (int i = 0; i < kVisibilityReductions; ++i) {
        other.m_visibilityReduction[i] = m_visibilityReduction[i];
    }
    ++g_coefficientStamp;
    MoveTreeStamp();
    other.SetChanged();
}

void MapAreaLayer::Accept(MapCode& code)
{
    code.VisitAreaLayer(*this);
    // The region version also visits the children, so calling AcceptChildren here would visit them
    // twice.
    MapRegionLayer::Accept(code);
}

MapObj* MapAreaLayer::Validate()
{
    return FirstBadShape(*this, 3, "Less than three points for MapArea",
                         "There is an illegal point in a MapArea");
}

void MapLineLayer::Serialise(CPodArchive& archive)
{
    MapRegionLayer::Serialise(archive);
    archive.Transfer(m_flag);
    archive.Transfer(m_value);
    archive.Transfer(m_factor);
}

void MapLineLayer::Accept(MapCode& code)
{
    code.VisitLineLayer(*this);
    MapRegionLayer::Accept(code);
}

MapObj* MapLineLayer::Validate()
{
    return FirstBadShape(*this, 2, "Less than two points for MapLine",
                         "There is an illegal point in a MapLine");
}

void MapLineLayer::CopyCoefficientsTo(MapRegionLayer& other) const
{
    MapRegionLayer::CopyCoefficientsTo(other);
    // An area layer as target has no place for these three and takes only the shared coefficients.
    if (auto* line = dynamic_cast<MapLineLayer*>(&other)) {
        line->m_flag = m_flag;
        line->m_value = m_value;
        line->m_factor = m_factor;
    }
}

// Like the two setters below, this marks the layer changed but moves no stamp, as the value is not
// a visibility reduction.
void MapLineLayer::SetFlag(uint8_t flag)
{
    m_flag = flag;
    SetChanged();
}

void MapLineLayer::SetValue(int32_t value)
{
    m_value = value;
    SetChanged();
}

void MapLineLayer::SetFactor(CPodFloat factor)
{
    m_factor = factor;
    SetChanged();
}
